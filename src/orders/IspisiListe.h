#pragma once
#include "izvjestaji/Predlozak.h"
#include "ui/Prava.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QMenu;
class QPrinter;
class QTableView;

namespace db {
class Connection;
}

namespace ui {
class Kontekst;
class ServerModel;
}

namespace orders {

// Template of the goods to order from suppliers.
inline constexpr auto kPredlozakNarucivanja = "naruci.html";

// Prints every selected order, in selection order, on the default printer without a dialog.
void ispisiOdabrane(ui::Kontekst& g, const QVariantList& ids);
// The same on `pisac`: one job, each order from a new page. False when nothing was printed
// (the user has been told why).
bool ispisiOdabrane(ui::Kontekst& g, const QVariantList& ids, QPrinter& pisac);

// Their report: band "Dobavljaci" one row per supplier (Supplier, Naziv) in the order they first
// come, band "frxOrderNaruci" the supplier's goods.
izvjestaji::Izvor izvorNarucivanja(const QList<QVariantMap>& roba);

// The goods of the selected orders to order from suppliers (POrder_Naruci, "naruci.html") in the
// preview; with `naruci` the orders are marked ordered as well (asked first by the caller).
// False when the procedure failed (the user has been told); the caller re-reads its orders.
bool pregledRobe(ui::Kontekst& g, const QVariantList& ids, bool naruci);

// The list's rows as the grid shows them (its filter, its visible columns in their order) into an
// .xlsx file the user names, read off the interface thread.
void izvozUExcel(ui::Kontekst& g, ui::ServerModel& model, QTableView& grid);
// The same into `datoteka`, without the save dialog; the question to open it comes at the end.
void izvozUExcel(ui::Kontekst& g, ui::ServerModel& model, QTableView& grid, const QString& datoteka);

// A procedure or report name from CustomProc that may be run: ^[A-Za-z_][A-Za-z0-9_.]*$.
bool dopustenNazivProcedure(const QString& naziv);

// The rows a user report's procedure gives for the orders `tekstOdabira`; the name is checked
// first (db::DbError when it is not allowed, or the procedure fails).
QList<QVariantMap> podaciKorisnickogIspisa(db::Connection& c, const QString& procedura, const QString& tekstOdabira);

// The user procedures (with the edit right) and user reports of the order list, rebuilt from
// CustomProc each time the menu opens. `odabir` gives the selected orders' ids in selection order;
// `nakonProcedure` runs after a procedure that succeeded (the list re-reads the focused order).
void napuniKorisnickeIzbornike(ui::Kontekst& g, const ui::Prava& prava, QMenu* procedure, QMenu* ispisi,
                               std::function<QVariantList()> odabir, std::function<void()> nakonProcedure);

// What a click on a user procedure item does: the row `id` of CustomProc for these orders.
void pokreniKorisnickuProceduru(ui::Kontekst& g, int id, const QVariantList& ids, const std::function<void()>& nakonProcedure);
// What a click on a user report item does: the row `id` of CustomProc for these orders.
void pokreniKorisnickiIspis(ui::Kontekst& g, int id, const QVariantList& ids);

}  // namespace orders
