/*
 * Switches a form's controls between the base rows and the translation rows. dodaj() and
 * samoGlavni() collect the controls, povezi() applies the current language to them and then runs
 * the callbacks, and m_povezano remembers which side was bound last.
 */
#include "ui/JezikForme.h"

#include "data/Jezici.h"
#include "data/Session.h"

namespace ui {

JezikForme::JezikForme(data::Session& s, QObject* parent) : QObject(parent), m_s(s) {}

void JezikForme::dodaj(Vezano* w, Veze& glavne, const QString& polje, Veze& prijevod, const QString& poljePrijevoda)
{
    m_kontrole.push_back(Kontrola{w, &glavne, &prijevod, polje, poljePrijevoda});
    // After the first povezi() a new control is bound at once, to the side the others are on, even
    // if the working language has changed since.
    if (m_povezano >= 0) {
        const Kontrola& k = m_kontrole.back();
        if (m_povezano == 1) k.glavne->veza(k.w, k.polje);
        else k.prijevod->veza(k.w, k.poljePrijevoda);
    }
}

void JezikForme::samoGlavni(QWidget* w, bool sakrij) { m_samoGlavni.emplace_back(w, sakrij); }

bool JezikForme::glavni() const
{
    // No working language chosen yet is the main one.
    return m_s.IzborJezika.isEmpty() || m_s.IzborJezika.compare(m_s.GlavniJezik, Qt::CaseInsensitive) == 0;
}

void JezikForme::filtriraj(const QList<db::Dataset*>& skupovi) const
{
    for (db::Dataset* x : skupovi) data::filtrirajJezik(*x, m_s.IzborJezika);
}

void JezikForme::povezi()
{
    const bool g = glavni();
    for (const Kontrola& k : m_kontrole) {
        // Both sides let go first, so a control is not left bound to the old one. A destroyed Veze
        // reads as null and is skipped.
        if (k.glavne) k.glavne->odvezi(k.w);
        if (k.prijevod) k.prijevod->odvezi(k.w);
        if (g && k.glavne) k.glavne->veza(k.w, k.polje);
        else if (!g && k.prijevod) k.prijevod->veza(k.w, k.poljePrijevoda);
    }
    for (const auto& [w, sakrij] : m_samoGlavni) {
        if (!w) continue;
        if (sakrij) w->setVisible(g);
        else w->setEnabled(g);
    }
    m_povezano = g ? 1 : 0;
    // Run last, so a control added by a callback already gets the new side.
    for (const auto& fn : m_poslije) fn(g);
}

}  // namespace ui
