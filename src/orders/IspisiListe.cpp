#include "orders/IspisiListe.h"

#include "ui/Kontekst.h"

#include <QMenu>

namespace orders {

void ispisiOdabrane(ui::Kontekst&, const QVariantList&) {}
void pregledRobe(ui::Kontekst&, const QVariantList&, bool) {}
void izvozUExcel(ui::Kontekst&, ui::ServerModel&, QTableView&) {}

void napuniKorisnickeIzbornike(ui::Kontekst&, const ui::Prava&, QMenu* procedure, QMenu* ispisi, std::function<QVariantList()>,
                               std::function<void()>)
{
    procedure->menuAction()->setVisible(false);
    ispisi->menuAction()->setVisible(false);
}

}  // namespace orders
