#include "data/Session.h"

#include <QElapsedTimer>

namespace data {

const int Session::ModuleTags[11] = {0, 30, 40, 50, 55, 60, 70, 72, 80, 90, 100};

static qint64 ticks()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void Session::stamp(const QString& field) { Ticks[field] = ticks(); }

qint64 Session::tick(const QString& field) const
{
    const auto it = Ticks.find(field);
    return it == Ticks.end() ? 0 : it->second;
}

void Session::resetModuleFlags()
{
    for (int t : ModuleTags) Flags[t] = 0;
}

int Session::flag(int tag) const
{
    const auto it = Flags.find(tag);
    return it == Flags.end() ? 0 : it->second;
}

}  // namespace data
