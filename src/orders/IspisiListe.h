#pragma once
#include "ui/Prava.h"

#include <QVariant>
#include <QVariantList>
#include <functional>

class QMenu;
class QTableView;

namespace ui {
class Kontekst;
class ServerModel;
}

namespace orders {

// Prints every selected order, in selection order, on the default printer without a dialog.
void ispisiOdabrane(ui::Kontekst& g, const QVariantList& ids);
// The goods of the selected orders to order from suppliers (POrder_Naruci, "naruci.html") in the
// preview; with `naruci` the orders are marked ordered as well (asked first by the caller).
void pregledRobe(ui::Kontekst& g, const QVariantList& ids, bool naruci);
// The list's rows as the grid shows them (its filter, its visible columns in their order) into an
// .xlsx file the user names, read off the interface thread.
void izvozUExcel(ui::Kontekst& g, ui::ServerModel& model, QTableView& grid);

// The user procedures (with the edit right) and user reports of the order list, rebuilt from
// CustomProc each time the menu opens. `odabir` gives the selected orders' ids in selection order;
// `nakonProcedure` runs after a procedure that succeeded (the list re-reads the focused order).
void napuniKorisnickeIzbornike(ui::Kontekst& g, const ui::Prava& prava, QMenu* procedure, QMenu* ispisi,
                               std::function<QVariantList()> odabir, std::function<void()> nakonProcedure);

}  // namespace orders
