#include "ui/Odabir.h"

#include <algorithm>

namespace ui {

QList<QPair<int, int>> odabraniRasponi(const QItemSelection& s)
{
    QList<QPair<int, int>> out;
    QList<QPair<int, int>> pokriveno;   // sorted, disjoint
    for (const QItemSelectionRange& r : s) {
        int od = r.top();
        const int doo = r.bottom();
        for (const auto& [a, b] : pokriveno) {
            if (b < od) continue;
            if (a > doo) break;
            if (a > od) out.append({od, a - 1});
            od = std::max(od, b + 1);
            if (od > doo) break;
        }
        if (od <= doo) out.append({od, doo});
        pokriveno.append({r.top(), r.bottom()});
        std::sort(pokriveno.begin(), pokriveno.end());
        QList<QPair<int, int>> spojeno;
        for (const auto& p : pokriveno) {
            if (!spojeno.isEmpty() && p.first <= spojeno.last().second + 1) spojeno.last().second = std::max(spojeno.last().second, p.second);
            else spojeno << p;
        }
        pokriveno = spojeno;
    }
    return out;
}

}  // namespace ui
