/*
 * Fills a grid with the articles that have pictures, narrows it by a search, and gives the
 * pictures of the grid's current article to the articles selected in the article list. The
 * constructor ends by starting a background read into a dataset borrowed from the data module; its
 * completion enables the assign button and announces that loading is over. A search only puts a
 * filter function on that same dataset, and grid rows serve directly as dataset rows. While an
 * assignment runs, m_radi turns away searching, viewing, a second assignment and closing, until
 * the result callback clears it.
 */
#include "catalog/SlikuPridruzi.h"

#include "catalog/Online.h"
#include "catalog_detail/Slika.h"
#include "data/Data.h"
#include "data/Session.h"
#include "data/TQThread.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "ui/Kontekst.h"
#include "ui/Odabir.h"
#include "ui/ServerModel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace catalog {

TFSlikuPridruzi::TFSlikuPridruzi(ui::Kontekst& g, TFOnline& lista, QWidget* parent)
    : QDialog(parent), m_g(g), m_lista(lista), m_skup(*g.podaci()->SlikuPridruzi)
{
    setObjectName(u"FSlikuPridruzi"_qs);
    setWindowTitle(u"Pridruži sliku"_qs);

    cxTrazi = new QLineEdit;
    cxTrazi->setObjectName(u"cxTrazi"_qs);
    connect(cxTrazi, &QLineEdit::returnPressed, this, &TFSlikuPridruzi::trazi);
    Trazi = new QPushButton(u"Traži"_qs);
    Trazi->setObjectName(u"Trazi"_qs);
    // An auto-default button in a QDialog is pressed by Enter, so Enter in the search line would
    // act twice; with it off on the three buttons, returnPressed alone starts the search.
    Trazi->setAutoDefault(false);
    connect(Trazi, &QPushButton::clicked, this, &TFSlikuPridruzi::trazi);
    auto* vrh = new QHBoxLayout;
    vrh->addWidget(cxTrazi, 1);
    vrh->addWidget(Trazi);

    m_model = new db::DatasetModel(&m_skup, this);
    m_model->setVisibleFields({u"sifra"_qs, u"KateNaziv"_qs, u"artikl"_qs});
    m_model->setCaption(u"sifra"_qs, u"Šifra"_qs);
    m_model->setCaption(u"KateNaziv"_qs, u"Kategorija"_qs);
    m_model->setCaption(u"artikl"_qs, u"Artikl"_qs);
    grid = new QTableView;
    grid->setObjectName(u"grid"_qs);
    grid->setModel(m_model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 160);
    grid->setColumnWidth(1, 240);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { pogledaj(i.row()); });
    // Keeps the count in step when a filter or a new read resets the model.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TFSlikuPridruzi::prebroji);

    cxBroj = new QLabel(u"0"_qs);
    cxBroj->setObjectName(u"cxBroj"_qs);

    Pridruzi = new QPushButton(u"Pridruži"_qs);
    Pridruzi->setObjectName(u"Pridruzi"_qs);
    Pridruzi->setAutoDefault(false);
    // Stays off until the read has ended with an open dataset, since pridruzi() needs a row to
    // take the pictures from.
    Pridruzi->setEnabled(false);
    connect(Pridruzi, &QPushButton::clicked, this, &TFSlikuPridruzi::pridruzi);
    Zatvori = new QPushButton(u"Zatvori"_qs);
    Zatvori->setObjectName(u"Zatvori"_qs);
    Zatvori->setAutoDefault(false);
    connect(Zatvori, &QPushButton::clicked, this, &QDialog::reject);
    auto* dno = new QHBoxLayout;
    dno->addWidget(cxBroj);
    dno->addStretch();
    dno->addWidget(Pridruzi);
    dno->addWidget(Zatvori);

    auto* l = new QVBoxLayout(this);
    l->addLayout(vrh);
    l->addWidget(grid, 1);
    l->addLayout(dno);
    resize(900, 593);

    // Started last, because it uses the grid, and its completion handler touches the button and
    // the count label made above.
    ucitaj();
}

// The dataset outlives the dialog, so the filter has to come off here as well as the rows; the
// constructor does not clear it, and the next dialog would start with the old search still
// applied.
TFSlikuPridruzi::~TFSlikuPridruzi()
{
    // The rows are read for one showing only.
    m_skup.setFilterFunction({});
    m_skup.setFiltered(false);
    m_skup.close();
}

void TFSlikuPridruzi::ucitaj()
{
    m_skup.close();
    grid->setCursor(Qt::BusyCursor);
    // The procedure gives every article that has pictures: read on a connection of its own, the
    // window stays responsive meanwhile.
    auto* nit = new data::TQThread(m_skup);
    // Turns null once the dialog is destroyed. The dataset pointer is taken separately, because
    // m_skup cannot be reached through a dialog that is gone.
    QPointer<TFSlikuPridruzi> ja(this);
    db::Dataset* skup = &m_skup;
    // The thread object, not the dialog, is the context of this connection. With the dialog as
    // context Qt would drop the connection on its destruction, and rows arriving late would stay
    // in the dataset.
    connect(nit, &data::TQThread::zavrseno, nit, [ja, skup](bool ucitano, const QString& greska) {
        if (!ja) {
            // Rows that came after the dialog went are not kept.
            if (ucitano) skup->close();
            return;
        }
        ja->grid->unsetCursor();
        ja->m_ucitano = true;
        // A failed read also counts as finished, so the button follows the dataset and not the
        // m_ucitano flag.
        ja->Pridruzi->setEnabled(skup->isOpen());
        ja->prebroji();
        if (!greska.isEmpty()) ja->m_g.upozorenje(greska);
        emit ja->ucitavanjeZavrseno();
    });
}

// Counts the rows whose "sifra" is not null; a closed dataset or a missing field gives 0. The
// number is written with the locale's digit grouping, so 1234 may appear as "1.234".
void TFSlikuPridruzi::prebroji()
{
    int n = 0;
    if (m_skup.isOpen() && m_skup.hasField(u"sifra"_qs))
        for (int r = 0; r < m_skup.recordCount(); ++r)
            if (!m_skup.valueAt(r, u"sifra"_qs).isNull()) ++n;
    cxBroj->setText(QLocale().toString(n));
}

void TFSlikuPridruzi::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    cxTrazi->setFocus();
}

void TFSlikuPridruzi::ocistiFilter()
{
    m_filtrirano = false;
    m_skup.setFiltered(false);
    m_skup.setFilterFunction({});
}

// The old filter is removed before the search runs, so a search that fails or finds nothing leaves
// the full list on show. The text is passed on as typed, neither trimmed nor checked for being
// empty.
void TFSlikuPridruzi::trazi()
{
    if (m_radi) return;
    ocistiFilter();
    const QString upit = cxTrazi->text();
    db::ResultSet rs;
    m_g.cekanje(true);
    try {
        rs = db::StoredProc(m_g.podaci()->Baza, u"PSearch"_qs).in(u"Upit"_qs, upit).rows();
    } catch (const db::DbError& e) {
        m_g.cekanje(false);
        m_g.upozorenje(e.message());
        return;
    }
    m_g.cekanje(false);
    if (rs.isEmpty()) {
        m_g.obavijest(u"Nije pronađen niti jedan artikl za upit \""_qs + upit + u"\"!"_qs);
        return;
    }
    // The ids are the first column of the result. A set drops duplicates and keeps the test per
    // row quick: a result of 5, 9, 5 becomes {5, 9}, and of the listed articles 9 and 12 only 9
    // remains.
    QSet<qint64> ids;
    ids.reserve(rs.size());
    for (int r = 0; r < rs.size(); ++r) ids.insert(rs.value(r, 0).toLongLong());
    // The set is captured by value because the dataset keeps calling the function after trazi()
    // has returned. Without an "id" column indexOf gives -1 and no row passes.
    m_skup.setFilterFunction([ids](const db::Row& row, const db::Columns& stupci) {
        const int c = stupci.indexOf(u"id"_qs);
        return c >= 0 && ids.contains(row.value(c).toLongLong());
    });
    m_skup.setFiltered(true);
    m_filtrirano = true;
}

void TFSlikuPridruzi::iskljuciFilter()
{
    if (!m_filtrirano || m_radi) return;
    if (!m_g.pitanje(u"Želite li isključiti filtrirana polja?"_qs)) return;
    ocistiFilter();
    cxTrazi->clear();
    cxTrazi->setFocus();
}

void TFSlikuPridruzi::pogledaj(int red)
{
    if (m_radi || red < 0 || red >= m_skup.recordCount()) return;
    const QString slika = m_skup.valueAt(red, u"Slika"_qs).toString();
    // Only the address is lower-cased: "Foto1.JPG" is requested as "/slike/velike/foto1.jpg",
    // while the viewer is given the name as stored.
    const QString adresa = m_g.session().WebUrl + u"/slike/velike/"_qs + slika.toLower();
    // The wait cursor stays until the viewer is closed.
    m_g.cekanje(true);
    // A null pixmap skips the viewer, and the wait cursor is then taken off on the same path.
    const QPixmap p = catalog_detail::TFSlika::preuzmi(adresa);
    if (!p.isNull()) catalog_detail::TFSlika::prikazi(this, p, slika, adresa);
    m_g.cekanje(false);
}

void TFSlikuPridruzi::pridruzi()
{
    if (m_radi || !m_skup.isOpen()) return;
    // The grid allows several selected rows, but only the current one is the source of the
    // pictures.
    const QModelIndex tekuci = grid->currentIndex();
    if (!tekuci.isValid()) return;
    const QString sifraSa = m_skup.valueAt(tekuci.row(), u"sifra"_qs).toString();
    if (!m_g.pitanje(u"Jeste li sigurni da želite nastaviti?"_qs)) return;

    // Set after the question, so that a refusal leaves the dialog usable. The flag is needed
    // besides setEnabled(false), because closeEvent() relies on it.
    m_radi = true;
    setEnabled(false);
    m_g.cekanje(true);
    // The list's selection by key, rows not read yet included; every call in one transaction, so
    // that a failure leaves no article half done.
    m_lista.odabir()->izvrsi(
        [sifraSa](db::Connection& veza, const QVariantList& kljucevi) -> QVariant {
            int n = 0;
            // With nothing selected no transaction is opened.
            if (kljucevi.isEmpty()) return n;
            veza.transaction([&] {
                for (const QVariant& k : kljucevi) {
                    // The selection holds ids while PridruziSliku works with article codes, so
                    // each id is translated first. Of three keys with one article gone, two are
                    // handled.
                    const QVariant sifraNa = veza.scalar(u"SELECT sifra1 FROM Artikli WHERE id = ?"_qs, {k});
                    if (sifraNa.isNull()) continue;   // deleted meanwhile
                    data::TFData::PridruziSliku(veza, sifraSa, sifraNa.toString());
                    ++n;
                }
            });
            return n;
        },
        this,
        [this](const QVariant&, const QVariantList&, const QString& greska) {
            // Undone before the outcome is looked at: after an error the dialog stays open and
            // usable for another attempt, and only success refreshes the list and closes it.
            m_g.cekanje(false);
            setEnabled(true);
            m_radi = false;
            if (!greska.isEmpty()) {
                m_g.upozorenje(greska);
                return;
            }
            m_lista.OsvjeziListuArtikala();
            accept();
        });
}

void TFSlikuPridruzi::keyPressEvent(QKeyEvent* e)
{
    // Esc clears a filter; it does not close the dialog.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        iskljuciFilter();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Closing is refused during an assignment, as its callback still has to restore and then close
// this dialog.
void TFSlikuPridruzi::closeEvent(QCloseEvent* e)
{
    if (m_radi) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

}  // namespace catalog
