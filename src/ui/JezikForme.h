#pragma once
#include "data/Pravila.h"
#include "ui/Vezani.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace data {
struct Session;
}

namespace ui {

// The language side of a translating form. Its translatable controls show the base rows in the
// main language and the "_Lang" rows of the working language otherwise; the "_Lang" datasets are
// filtered to that language; controls that only make sense on the base rows (adding, deleting)
// are enabled or shown only in the main language. A form declares its controls once and calls
// povezi() whenever the working language changes.
class JezikForme : public QObject {
    Q_OBJECT
public:
    JezikForme(data::Session& s, QObject* parent = nullptr);

    // `w` shows `polje` through `glavne` in the main language and `poljePrijevoda` through
    // `prijevod` in any other.
    void dodaj(Vezano* w, Veze& glavne, const QString& polje, Veze& prijevod, const QString& poljePrijevoda);
    // Enabled (or, with sakrij, visible) only in the main language.
    void samoGlavni(QWidget* w, bool sakrij = false);
    // Called after every rebinding (a grid switching its model, an id column, ...).
    void poslije(std::function<void(bool glavni)> fn) { m_poslije.push_back(std::move(fn)); }

    // The working language is the main one (or none is chosen yet).
    bool glavni() const;
    // Filters the "_Lang" datasets of `skupovi` to the working language.
    void filtriraj(const QList<db::Dataset*>& skupovi) const;
    // Binds every control for the working language.
    void povezi();

private:
    struct Kontrola {
        Vezano* w;
        QPointer<Veze> glavne, prijevod;
        QString polje, poljePrijevoda;
    };
    data::Session& m_s;
    std::vector<Kontrola> m_kontrole;
    std::vector<std::pair<QPointer<QWidget>, bool>> m_samoGlavni;
    std::vector<std::function<void(bool)>> m_poslije;
    int m_povezano = -1;   // -1 never, 0 other language, 1 main
};

}  // namespace ui
