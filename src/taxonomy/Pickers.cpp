/*
 * Two dialogs let the user select rows in a read-only grid and link them to one row of the caller.
 * The helpers open the shared dataset, build the grid, collect the selected ids and run the batch.
 * Accepting clears the shared MyBatch, adds one link per selected id and executes it. A database
 * error is shown as a warning, and the dialog closes all the same.
 */
#include "taxonomy/Pickers.h"

#include "data/Data.h"
#include "data/Proizvodjaci.h"
#include "db/Batch.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Errors.h"
#include "ui/Gumb.h"
#include "ui/Kontekst.h"
#include "ui/Odabir.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

namespace taxonomy {

using db::Dataset;

namespace {

// A read-only grid over `d` with these columns, several rows selectable.
QTableView* mrezaBiraca(QWidget* vlasnik, Dataset& d, const QList<QPair<QString, QString>>& stupci, ui::Kontekst& g)
{
    auto* grid = new QTableView(vlasnik);
    grid->setObjectName(u"grid"_qs);
    // The grid owns the model, so both go together with the dialog.
    auto* model = new db::DatasetModel(&d, grid);
    QStringList polja;
    for (const auto& [polje, naslov] : stupci) {
        polja << polje;
        model->setCaption(polje, naslov);
    }
    model->setVisibleFields(polja);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // The lambda keeps a reference to g, which has to outlive the grid.
    ui::pratiRed(grid, model, [&g](const QString& t) { g.upozorenje(t); });
    return grid;
}

// The values of `polje` in the rows selected in `grid`, in the order they were selected.
QVariantList odabraniBiraca(QTableView* grid, const Dataset& d, const QString& polje)
{
    QVariantList out;
    // Each range includes both ends: one from 2 to 4 reads rows 2, 3 and 4. Rows are read by
    // number through a const dataset, so its current row stays where it is. A row with a null id
    // gives nothing to link and is left out.
    for (const auto& [od, dokle] : ui::odabraniRasponi(grid->selectionModel()->selection()))
        for (int r = od; r <= dokle; ++r) {
            const QVariant v = d.valueAt(r, polje);
            if (!v.isNull()) out << v;
        }
    return out;
}

// Opens the dataset only if it is closed, so rows already loaded are kept. Both dialogs go on
// after a false result and show their grid over the closed dataset.
bool otvoriBiraca(ui::Kontekst& g, Dataset& d)
{
    try {
        if (!d.isOpen()) d.open();
        return true;
    } catch (const db::DbError& e) {
        g.upozorenje(e.message());
        return false;
    }
}

// Runs the batch once; its error is shown.
void izvrsiBiraca(ui::Kontekst& g, db::Batch& b)
{
    // With nothing selected no statement is sent.
    if (b.isEmpty()) return;
    // Lets waiting events such as repaints through before execute holds up the thread.
    QCoreApplication::processEvents();
    try {
        b.execute();
    } catch (const db::DbError& e) {
        g.upozorenje(u"Veze nisu upisane.\n"_qs + e.message());
    }
}

}  // namespace

// ---------------------------------------------------------------- TFPopisManufacture

TFPopisManufacture::TFPopisManufacture(ui::Kontekst& g, int kojaForma, const QVariant& vlasnik, QWidget* parent)
    : QDialog(parent ? parent : g.prozor()), m_g(g), m_koja(kojaForma), m_vlasnik(vlasnik)
{
    setObjectName(u"TFPopisManufacture"_qs);
    setWindowTitle(u"Proizvođači"_qs);
    resize(480, 560);
    Dataset& m = *g.podaci()->Manufacture;
    otvoriBiraca(g, m);
    auto* l = new QVBoxLayout(this);
    grid = mrezaBiraca(this, m, {{u"id"_qs, u"Id"_qs}, {u"Naziv"_qs, u"Proizvođač"_qs}}, g);
    l->addWidget(grid);
    auto* dno = new QHBoxLayout;
    dno->addStretch();
    Prihvati = ui::gumb(u"Prihvati"_qs, u"Prihvati"_qs, dno);
    Zatvori = ui::gumb(u"Zatvori"_qs, u"Zatvori"_qs, dno);
    l->addLayout(dno);
    connect(Prihvati, &QPushButton::clicked, this, &TFPopisManufacture::prihvati);
    connect(Zatvori, &QPushButton::clicked, this, &TFPopisManufacture::reject);
}

void TFPopisManufacture::prihvati()
{
    data::TFData& d = *m_g.podaci();
    // m_koja comes in as a plain int and is cast to an enum below, so values outside 1 to 3 stop
    // here, before the batch is touched and with the dialog still open.
    if (m_koja < Banner || m_koja > Bon) return;
    m_g.cekanje(true);
    // MyBatch belongs to the shared data object; statements left by an earlier user would
    // otherwise run with these.
    d.MyBatch.clear();
    for (const QVariant& id : odabraniBiraca(grid, *d.Manufacture, u"id"_qs))
        data::dodajVezuProizvodjaca(d.MyBatch, static_cast<data::VezaProizvodjaca>(m_koja), m_vlasnik, id);
    // The error is caught inside, so the signal, the end of the wait state and the closing follow
    // in either case.
    izvrsiBiraca(m_g, d.MyBatch);
    emit osvjezi();
    m_g.cekanje(false);
    accept();
}

// ---------------------------------------------------------------- TFKateLevel

TFKateLevel::TFKateLevel(ui::Kontekst& g, const QVariant& banner, QWidget* parent)
    : QDialog(parent ? parent : g.prozor()), m_g(g), m_banner(banner)
{
    setObjectName(u"TFKateLevel"_qs);
    setWindowTitle(u"Odjeli trgovine"_qs);
    resize(480, 420);
    Dataset& k = *g.podaci()->KateLevel;
    otvoriBiraca(g, k);
    auto* l = new QVBoxLayout(this);
    grid = mrezaBiraca(this, k, {{u"Id"_qs, u"Id"_qs}, {u"LevelNaziv"_qs, u"Naziv"_qs}, {u"Active"_qs, u"Aktivan"_qs}}, g);
    l->addWidget(grid);
    auto* dno = new QHBoxLayout;
    dno->addStretch();
    Zatvori = ui::gumb(u"Zatvori"_qs, u"Zatvori"_qs, dno);
    Prihvati = ui::gumb(u"Prihvati"_qs, u"Prihvati"_qs, dno);
    l->addLayout(dno);
    connect(Prihvati, &QPushButton::clicked, this, &TFKateLevel::prihvati);
    connect(Zatvori, &QPushButton::clicked, this, &TFKateLevel::reject);
}

void TFKateLevel::prihvati()
{
    data::TFData& d = *m_g.podaci();
    // Emptied first for the same reason as in the manufacturer dialog: the batch is shared.
    d.MyBatch.clear();
    for (const QVariant& id : odabraniBiraca(grid, *d.KateLevel, u"Id"_qs)) data::dodajOdjelBannera(d.MyBatch, m_banner, id);
    m_g.cekanje(true);
    // Returns normally even when the batch fails, so the wait state is ended and the dialog
    // closes.
    izvrsiBiraca(m_g, d.MyBatch);
    m_g.cekanje(false);
    accept();
}

}  // namespace taxonomy
