/*
 * Drives the article list form as a user would, by clicks, keys and selections, and checks the SQL
 * it runs, the rows it shows, the database and the messages it gives. Tests set up their data in a
 * fresh Trgovina, usually before otvori(), since the form takes its rights and first page at
 * opening. After an action cekaj() lets the list finish reading; batch commands go on after their
 * call returns, so radi() must be false before results are read. Statement checks depend on
 * uzmiNaredbe() emptying the record just before the measured step. Selection tests compare article
 * keys, not row numbers, because rows shift when the data changes.
 */
#include "catalog/Artikl.h"
#include "catalog/Katalog.h"
#include "catalog/Online.h"
#include "catalog/OnlineStupci.h"
#include "common/Lozinka.h"
#include "common/Secrets.h"
#include "data/Data.h"
#include "data/Data4.h"
#include "db/Dataset.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Glavna.h"
#include "shell/Prijava.h"
#include "support/GlavnaTest.h"
#include "support/ListaArtikala.h"
#include "ui/ServerModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using catalog::TFOnline;
using namespace lista;

namespace {

// The card is modal: while this lives, a card that opens is looked at and closed unsaved.
class Kartica {
public:
    // The call that opens the card does not return until the card closes, so the test cannot act
    // on it from the next line. A timer started beforehand fires inside the card's own event loop
    // and hands the card to fn.
    explicit Kartica(std::function<void(catalog::TFArtikl*)> fn)
    {
        // Polling every 5 ms finds the card soon after it opens; a tick with no article card as
        // the active modal window does nothing.
        m_timer.setInterval(5);
        // The lambda holds this, which is sound because the connection ends with m_timer, a member
        // of the same object. QTimer cannot be copied, so a Kartica cannot be copied away from the
        // captured address either.
        QObject::connect(&m_timer, &QTimer::timeout, [this, fn = std::move(fn)] {
            auto* k = qobject_cast<catalog::TFArtikl*>(QApplication::activeModalWidget());
            // A modal window of another type fails the cast and is left alone, so a test that
            // opens one must answer it in some other way.
            if (!k || m_radi) return;
            m_radi = true;
            fn(k);
            // If fn has already closed the card, for example by saving it, there is nothing left
            // to reject. Otherwise the rejection ends the modal loop and lets the blocked click in
            // the test return.
            if (k->isVisible()) static_cast<QDialog*>(k)->reject();
            m_radi = false;
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    // Typing into the card from fn can run the event loop, and a timer tick there would call fn a
    // second time on the same card. The flag makes such nested ticks return at once.
    bool m_radi = false;   // the answer may wait for events itself
};

// Makes the row of `id` the focused and only selected one.
int oznaci(TFOnline* f, qint64 id)
{
    // A negative row means the model does not hold the key, so the id must belong to a page
    // already read. The process is aborted then, since a wrong row would make the following checks
    // meaningless.
    const int r = f->model()->red(id);
    if (r < 0) qFatal("row %lld not loaded", id);
    f->grid->selectionModel()->setCurrentIndex(f->grid->model()->index(r, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The returned row holds only while the list keeps its order; a sort, filter or deletion can
    // put another article there.
    return r;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name without the ending. A new test must be declared
// here to run at all.
class TstOnline : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test and sends the standard paths to test locations, so that a
    // run does not read or write the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void otvaranjeIzRibbona();
    void boje_data();
    void boje();
    void stabla();
    void pretraga_data();
    void pretraga();
    void pretragaUListi();
    void varijante();
    void otvaranjeKartice_data();
    void otvaranjeKartice();
    void izmjenaOsvjezavaRed();
    void prava_data();
    void prava();
    void brisanje_data();
    void brisanje();
    void greskaModela();
    void masovnaIzmjena_data();
    void masovnaIzmjena();
    void ulaziSePraznePoslijeSvakogRada();
    void brisanjePodredenih();
    void uredjivanjeUTablici_data();
    void uredjivanjeUTablici();
    void uredjivanjeUkljuciIskljuci();
    void tipkeAdministratora_data();
    void tipkeAdministratora();
    void stablaBrojeviIModeli();
    void odabirPoKljucu_data();
    void odabirPoKljucu();
    void zastarjeliOdabir_data();
    void zastarjeliOdabir();
    void ponovniOdabirPoKljucu();
    void cuvariOstavljajuUlaze();
};

// Follows the list from opening to closing: the shared state, the statements read, columns,
// formats, sorting, the single tab and the selection counter. The parts build on each other, as
// the sort check runs on the list that was refreshed before it.
void TstOnline::otvaranjeIzRibbona()
{
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QCOMPARE(f->objectName(), u"FOnline"_qs);
    QCOMPARE(t.g->GPage->currentWidget()->objectName(), u"FOnline"_qs);
    QCOMPARE(t.g->GPage->currentWidget()->findChild<TFOnline*>(), f);
    QCOMPARE(f->windowTitle(), u"  Pregled artikla  "_qs);
    QCOMPARE(t.g->GPage->tabText(t.g->GPage->currentIndex()), u"  Pregled artikla  "_qs);
    QCOMPARE(t.g->stanje().FormaOnline, 1);
    QCOMPARE(t.g->obavijesti, QStringList());
    QCOMPARE(t.g->upozorenja, QStringList());

    // Variants are left out of the list by default, so the expected number counts only the
    // articles with Varijanta = 0.
    const int broj = t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Varijanta = 0"_qs).toInt();
    QVERIFY(broj > 0);
    QCOMPARE(f->model()->rowCount(), broj);
    QCOMPARE(f->findChild<QLabel*>(u"cxBroj"_qs)->text(), QLocale().toString(broj));
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0"_qs));
    // Opening reads one count and one first page.
    const QStringList run = t.uzmiNaredbe();
    // The COUNT that the test itself ran through t.scalar is not in the record, otherwise there
    // would be three statements here. A third one would mean that opening the form reads something
    // twice.
    QCOMPARE(run.size(), 2);
    QCOMPARE(run.at(0), t.upitBroja(u"Varijanta = 0"_qs));

    // The default columns and their captions, in order.
    QStringList naslovi;
    // Hidden columns are skipped, so a column added to the model but hidden by default does not
    // disturb this list.
    for (int c = 0; c < f->grid->model()->columnCount(); ++c)
        if (!f->grid->isColumnHidden(c)) naslovi << f->grid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(naslovi, (QStringList{u"Id"_qs, u"Šifra"_qs, u"Var"_qs, u"Kat"_qs, u"Podkat"_qs, u"Artikl"_qs, u"MP cijena"_qs,
                                   u"VP cijena"_qs, u"Skladište"_qs, u"Min. kol."_qs, u"Izmjena"_qs, u"Status"_qs, u"Akcija"_qs,
                                   u"Izdvajamo"_qs, u"Rasprodaja"_qs, u"Slika"_qs, u"Seo"_qs, u"Vrsta popusta"_qs,
                                   u"Teh. spec."_qs, u"Download"_qs}));
    QCOMPARE(f->grid->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(f->grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(f->grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Money with two decimals, the change time as a date, check boxes as ticks.
    const qint64 id = t.scalar(u"SELECT MIN(id) FROM Artikli WHERE Varijanta = 0"_qs).toLongLong();
    // Akcija and Status get opposite values, so a column that ignored its data would fail one of
    // the two tick checks below. The time 15:42:10 is there to show that only the date is
    // displayed, and 12.5 must gain its second decimal.
    t.execute(u"UPDATE Artikli SET PriceMP = 12.5, DModified = '2024-03-07 15:42:10', Akcija = 1, Status = 0 WHERE id = ?"_qs, {id});
    // The update went straight to the database, past the model, so the list shows the old values
    // until it is read again.
    gumb(f, "GRefresh")->click();
    cekaj(f);
    const int r = f->model()->red(id);
    QVERIFY(r >= 0);
    // The column numbers follow the caption order checked above, counted from 0: 6 is the MP
    // price, 10 the change date, 11 Status and 12 Akcija.
    const auto prikaz = [&](int col, int role = Qt::DisplayRole) { return f->grid->model()->index(r, col).data(role); };
    QCOMPARE(prikaz(6).toString(), QLocale().toString(12.5, 'f', 2));
    QCOMPARE(prikaz(10).toString(), u"07.03.2024"_qs);
    QCOMPARE(prikaz(12, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(prikaz(11, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // A tick column must give empty text besides its check state, or the cell would show a 0 or 1
    // next to the box.
    QCOMPARE(prikaz(12).toString(), QString());

    // Sorting by a header click runs in SQL.
    QTest::mouseClick(f->grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(f->grid->horizontalHeader()->sectionViewportPosition(5) + 5, 5));
    cekaj(f);
    QCOMPARE(f->grid->horizontalHeader()->sortIndicatorSection(), 5);
    // The direction is read from the header, so the check holds whichever way the first click
    // sorts.
    const QString smjer = f->grid->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder ? u"ASC"_qs : u"DESC"_qs;
    // The page's keys are found on the articles alone, the lookups joined for those rows only.
    const QString redoslijed = u"ORDER BY a.artikl "_qs + smjer + u", a.id ASC"_qs;
    // The ORDER BY stands twice because IN says nothing about order: the inner one decides which
    // ids belong to the page, the outer one arranges the rows. The a.id tie-breaker gives articles
    // with equal names a fixed place, without which one could appear on two pages or on none.
    QCOMPARE(f->model()->upitStranice(0), u"SELECT "_qs + t.g->FData4->ADOArtikliOdabir() + u" FROM "_qs + t.izvor()
                                              + u" WHERE a.id IN (SELECT a.id FROM \"Artikli\" a WHERE Varijanta = 0 "_qs + redoslijed
                                              + u" LIMIT ? OFFSET ?) "_qs + redoslijed);
    QCOMPARE(f->model()->vrijednost(0, u"artikl"_qs).toString(),
             t.scalar(u"SELECT artikl FROM Artikli WHERE Varijanta = 0 ORDER BY artikl "_qs + smjer + u", id LIMIT 1"_qs).toString());

    // One instance: the command again shows the same tab.
    const int tabova = t.g->GPage->count();
    t.g->izvrsiNaredbu(u"GArtikli"_qs);
    QCOMPARE(t.g->GPage->count(), tabova);
    QCOMPARE(t.g->GPage->currentWidget()->findChild<TFOnline*>(), f);

    // The footer counts the selected rows.
    f->grid->selectionModel()->select(QItemSelection(f->grid->model()->index(0, 0), f->grid->model()->index(2, 0)),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Row 1 is already inside the range 0 to 2, so selecting it again must leave the count at 3
    // and not make it 4.
    f->grid->selectionModel()->select(f->grid->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(t.g->stanje().OdabranoArtikla, 3);
    QCOMPARE(f->findChild<QLabel*>(u"cxOdabrano"_qs)->text(), u"3"_qs);

    // Closing the tab must put the shared flag back to 0, as it was set to 1 by opening the form.
    t.g->closeAllTabs();
    QCOMPARE(t.g->stanje().FormaOnline, 0);
}

// Gives each colour rule alone and then the pairs where two rules meet, so the rows also fix which
// rule wins. An invalid QVariant stands for no colour from the model, which leaves the cell to the
// view's own palette.
void TstOnline::boje_data()
{
    QTest::addColumn<QString>("promjena");
    QTest::addColumn<QVariant>("tekst");
    QTest::addColumn<QVariant>("pozadina");
    QTest::addColumn<int>("upozori");   // the shop's stock warning level
    const QVariant nista;
    const QVariant crveno = QColor(0xFF, 0, 0), bijelo = QColor(Qt::white), narancasto = QColor(0xD0, 0x48, 0x22),
                   zeleno = QColor(0x7B, 0xB7, 0x8A);
    QTest::newRow("obican") << u"Skladiste = 10, MinKolicina = 2"_qs << nista << nista << 0;
    // Stock 3 equals both the minimum and the warning level and stays uncoloured, so both
    // comparisons are strictly below. The next two rows cross one limit each: 1 is under the
    // minimum 3 with the warning at 0, and 4 is under the warning 5 with the minimum at 0.
    QTest::newRow("na minimumu") << u"Skladiste = 3, MinKolicina = 3"_qs << nista << nista << 3;
    QTest::newRow("ispod minimuma") << u"Skladiste = 1, MinKolicina = 3"_qs << crveno << nista << 0;
    QTest::newRow("ispod upozorenja") << u"Skladiste = 4, MinKolicina = 0"_qs << crveno << nista << 5;
    // Stock 1 under minimum 3 would be red by itself, but the missing category takes precedence
    // and gives white on orange.
    QTest::newRow("bez kategorije") << u"Skladiste = 1, MinKolicina = 3, KateId = NULL"_qs << bijelo << narancasto << 0;
    QTest::newRow("bez podkategorije") << u"Skladiste = 10, PodKateId = NULL"_qs << bijelo << narancasto << 0;
    // The same low stock again, and here the variant's green wins over the red.
    QTest::newRow("varijanta") << u"Skladiste = 1, MinKolicina = 3, Varijanta = 1"_qs << zeleno << nista << 0;
}

void TstOnline::boje()
{
    QFETCH(QString, promjena);
    QFETCH(QVariant, tekst);
    QFETCH(QVariant, pozadina);
    QFETCH(int, upozori);
    Trgovina t;
    t.execute(u"UPDATE Parametri SET UpozoriSkladiste = ?"_qs, {upozori});
    // The article is chosen while it is still an ordinary one; the varijanta row turns it into a
    // variant only afterwards.
    const qint64 id = t.scalar(u"SELECT MIN(id) FROM Artikli WHERE Varijanta = 0"_qs).toLongLong();
    // Brings the article to a state that no rule colours, so promjena needs to name only the
    // fields its case depends on.
    t.execute(u"UPDATE Artikli SET Skladiste = 10, MinKolicina = 0, KateId = 1, PodKateId = 2 WHERE id = ?"_qs, {id});
    t.execute(u"UPDATE Artikli SET "_qs + promjena + u" WHERE id = ?"_qs, {id});
    // The warning level was changed directly in the table, and the Parametri dataset must be read
    // again before the list takes its colours from it.
    t.g->FData->Parametri->refresh();
    TFOnline* f = t.otvori();
    QVERIFY(f);
    // With variants loaded, the row can be found in the varijanta case too; the default list would
    // leave it out and red() would find nothing.
    f->ucitajVarijante->setChecked(true);
    cekaj(f);
    const int r = f->model()->red(id);
    QVERIFY(r >= 0);
    const QModelIndex i = f->grid->model()->index(r, 5);
    QCOMPARE(i.data(Qt::ForegroundRole), tekst);
    QCOMPARE(i.data(Qt::BackgroundRole), pozadina);
}

// Clicks through both trees and checks after each click the SQL, its bound value and the row
// count. Each click replaces the filter left by the one before, so the order of the steps matters
// to the later checks.
void TstOnline::stabla()
{
    Trgovina t;
    const qint64 proizvodac = t.scalar(u"SELECT MIN(id) FROM Manufacture WHERE GlavnaId = 0"_qs).toLongLong();
    // A row of Manufacture with GlavnaId 0 is a manufacturer, and one whose GlavnaId holds a
    // manufacturer's id is a model below it. The row is inserted and the dataset refreshed before
    // opening, so the tree is built with a child node.
    t.execute(u"INSERT INTO Manufacture (GlavnaId, Naziv, Active) VALUES (?, 'Model X1', 1)"_qs, {proizvodac});
    t.g->FData->Manufacture->refresh();
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const int sve = f->model()->rowCount();

    // A main category filters KateId.
    const qint64 kate = t.scalar(u"SELECT MIN(KateId) FROM Kategorije WHERE PodkateId = 0"_qs).toLongLong();
    const QString kateNaziv = t.scalar(u"SELECT KateNaziv FROM Kategorije WHERE KateId = ?"_qs, {kate}).toString();
    QTreeWidgetItem* glavna = nadjiCvor(f->cxGrupe, kateNaziv);
    QVERIFY(glavna && !glavna->parent());
    klikni(f->cxGrupe, glavna);
    cekaj(f);
    QVariantList p;
    QCOMPARE(f->model()->upitBroja(&p), t.upitBroja(u"Varijanta = 0 AND a.KateId = ?"_qs));
    // The id travels as a bound value and not inside the SQL text, so both the text and the list
    // of values have to be compared.
    QCOMPARE(p, QVariantList{kate});
    QCOMPARE(f->model()->rowCount(), t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Varijanta = 0 AND KateId = ?"_qs, {kate}).toInt());
    QVERIFY(f->model()->rowCount() < sve);

    // A subcategory filters PodKateId.
    QVERIFY(glavna->childCount() > 0);
    QTreeWidgetItem* pod = glavna->child(0);
    // Subcategories are rows of the same table whose PodkateId holds the parent's KateId. The
    // parent is part of the condition because the same name may stand under several main
    // categories.
    const qint64 podId = t.scalar(u"SELECT KateId FROM Kategorije WHERE KateNaziv = ? AND PodkateId = ?"_qs, {pod->text(0), kate}).toLongLong();
    // A child of a collapsed node takes up no place in the view, so the parent must be open before
    // the child can be clicked.
    f->cxGrupe->expandItem(glavna);
    klikni(f->cxGrupe, pod);
    cekaj(f);
    QCOMPARE(f->model()->upitBroja(&p), t.upitBroja(u"Varijanta = 0 AND a.PodKateId = ?"_qs));
    QCOMPARE(p, QVariantList{podId});
    QCOMPARE(f->model()->rowCount(),
             t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Varijanta = 0 AND PodKateId = ?"_qs, {podId}).toInt());

    // A manufacturer filters by its id; a model leaves the filter.
    f->findChild<QTabWidget*>(u"cxManu"_qs)->setCurrentIndex(1);
    const QString manuNaziv = t.scalar(u"SELECT Naziv FROM Manufacture WHERE id = ?"_qs, {proizvodac}).toString();
    QTreeWidgetItem* manu = nadjiCvor(f->cxGManu, manuNaziv);
    QVERIFY(manu);
    QCOMPARE(manu->childCount(), 1);
    QVERIFY(manu->isExpanded());
    klikni(f->cxGManu, manu);
    cekaj(f);
    QCOMPARE(f->model()->upitBroja(&p), t.upitBroja(u"Varijanta = 0 AND a.ManufactureId = ?"_qs));
    QCOMPARE(p, QVariantList{proizvodac});
    const int poProizvodacu =
        t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Varijanta = 0 AND ManufactureId = ?"_qs, {proizvodac}).toInt();
    QVERIFY(poProizvodacu > 0);
    QCOMPARE(f->model()->rowCount(), poProizvodacu);
    // Emptied here so that the empty record after the click proves that choosing a model runs no
    // statement at all, not even a repeat of the same filter.
    t.uzmiNaredbe();
    klikni(f->cxGManu, manu->child(0));
    cekaj(f);
    QCOMPARE(f->model()->upitBroja(&p), t.upitBroja(u"Varijanta = 0 AND a.ManufactureId = ?"_qs));
    QCOMPARE(t.uzmiNaredbe(), QStringList());

    // While the category form uses the tree, the trees filter nothing.
    t.g->stanje().FormaKategorije = 1;
    f->findChild<QTabWidget*>(u"cxManu"_qs)->setCurrentIndex(0);
    klikni(f->cxGrupe, glavna);
    cekaj(f);
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0 AND a.ManufactureId = ?"_qs));
    t.g->stanje().FormaKategorije = 0;

    // Esc with a filter asks; No keeps it, Yes clears it.
    t.g->odgovori = {false, true};
    // The key has to arrive at a focused grid in an active window, so the test waits for
    // activation before it presses Esc.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.g.get()));
    f->grid->setFocus();
    QTest::keyClick(f->grid, Qt::Key_Escape);
    QCOMPARE(t.g->pitanja, QStringList{u"Želite li isključiti filtrirana polja?"_qs});
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0 AND a.ManufactureId = ?"_qs));
    QTest::keyClick(f->grid, Qt::Key_Escape);
    cekaj(f);
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0"_qs));
    QCOMPARE(f->model()->rowCount(), sve);
    // Without a filter Esc asks nothing.
    QTest::keyClick(f->grid, Qt::Key_Escape);
    // Still two questions after three presses of Esc, so the third one found no filter and did not
    // ask.
    QCOMPARE(t.g->pitanja.size(), 2);
}

// SIFRA and NAZIV are not search texts but marks that the test replaces with a piece of the first
// article's code or name. An empty ocekivano makes the test work out the expected ids by itself.
void TstOnline::pretraga_data()
{
    QTest::addColumn<QString>("pojam");     // a search term added to the first article first
    QTest::addColumn<QString>("upit");
    QTest::addColumn<QString>("ocekivano");   // SQL giving the expected ids; "prvi" alone: the first article
    QTest::newRow("sifra") << QString() << u"SIFRA"_qs << QString();
    QTest::newRow("dio naziva") << QString() << u"NAZIV"_qs << QString();
    // The stored term is in small letters, while the query has a capital and spaces around it, so
    // this row covers trimming and letter case together.
    QTest::newRow("pojam") << u"zlatna ribica"_qs << u"  Ribica "_qs << u"prvi"_qs;
    // As a LIKE wildcard, the percent sign would let 0% match every text that contains a 0; taken
    // literally it needs the two characters side by side, as in "popust 100%". The underscore in
    // the next row would likewise match any text with at least one character.
    QTest::newRow("postotak doslovno") << u"popust 100%"_qs << u"0%"_qs << u"prvi"_qs;
    QTest::newRow("podvlaka doslovno") << u"a_b"_qs << u"_"_qs << u"prvi"_qs;
    // Placed unquoted in the SQL this text would close the string and make the condition true for
    // every article. Bound as a value it matches none.
    QTest::newRow("navodnik") << QString() << u"x' OR '1'='1"_qs << u"nista"_qs;
}

// The embedded search finds articles by code, name and search term, its text taken literally.
void TstOnline::pretraga()
{
    QFETCH(QString, pojam);
    QFETCH(QString, upit);
    QFETCH(QString, ocekivano);
    Trgovina t;
    const qint64 prvi = t.scalar(u"SELECT MIN(id) FROM Artikli"_qs).toLongLong();
    if (!pojam.isEmpty()) t.execute(u"INSERT INTO Artikli_Pojmovi (ArtiklId, Pojam) VALUES (?, ?)"_qs, {prvi, pojam});
    // A code and a name part taken from the demo data.
    if (upit == u"SIFRA"_qs) upit = t.scalar(u"SELECT sifra1 FROM Artikli WHERE id = ?"_qs, {prvi}).toString().mid(1, 4);
    if (upit == u"NAZIV"_qs) upit = t.scalar(u"SELECT artikl FROM Artikli WHERE id = ?"_qs, {prvi}).toString().left(5).toLower();
    QVERIFY(!upit.trimmed().isEmpty());

    // Calls the procedure directly, without the form, so a failure here points at the search
    // itself and not at the list's filter.
    db::StoredProc p(t.g->FData->Baza, u"PSearch"_qs);
    p.in(u"Upit"_qs, upit);
    const db::ResultSet rs = p.rows();
    QCOMPARE(rs.columns.names(), QStringList{u"Id"_qs});
    QList<qint64> nadjeni;
    for (int r = 0; r < rs.size(); ++r) nadjeni << rs.value(r, 0).toLongLong();

    QList<qint64> ocekivani;
    if (ocekivano == u"prvi"_qs) ocekivani = {prvi};
    else if (ocekivano.isEmpty())
        ocekivani = t.ids(u"SELECT id FROM Artikli WHERE instr(lower(sifra1), lower(?)) > 0 OR instr(lower(sifra), lower(?)) > 0 "
                          "OR instr(lower(artikl), lower(?)) > 0 ORDER BY id"_qs,
                          {upit.trimmed(), upit.trimmed(), upit.trimmed()});
    // Keeps a row from passing on two empty lists; only the row that expects nothing may have no
    // expected ids.
    QVERIFY(ocekivano == u"nista"_qs || !ocekivani.isEmpty());
    // Lists and not sets are compared, so the procedure must also return the ids in rising order
    // and without duplicates.
    QCOMPARE(nadjeni, ocekivani);
}

// Begins with a category filter, because only an existing filter can show whether an empty or
// unsuccessful search keeps it and a successful one replaces it.
void TstOnline::pretragaUListi()
{
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const qint64 kate = t.scalar(u"SELECT MIN(KateId) FROM Kategorije WHERE PodkateId = 0"_qs).toLongLong();
    klikni(f->cxGrupe, nadjiCvor(f->cxGrupe, t.scalar(u"SELECT KateNaziv FROM Kategorije WHERE KateId = ?"_qs, {kate}).toString()));
    cekaj(f);
    const QString kategorija = f->model()->upitBroja();
    const int broj = f->model()->rowCount();

    // An empty box does nothing.
    f->cxTrazi->setText(u"   "_qs);
    gumb(f, "Trazi")->click();
    QCOMPARE(t.g->obavijesti, QStringList());

    // No hits: the message with the trimmed text, the filter kept.
    f->cxTrazi->setText(u"  nema-takvog-artikla  "_qs);
    gumb(f, "Trazi")->click();
    cekaj(f);
    QCOMPARE(t.g->obavijesti, QStringList{u"Nije pronađen niti jedan artikl za upit \"nema-takvog-artikla\"!"_qs});
    QCOMPARE(f->model()->upitBroja(), kategorija);
    QCOMPARE(f->model()->rowCount(), broj);

    // Hits replace the filter by their ids (variants stay out); Enter in the box searches too.
    const qint64 varijanta = t.scalar(u"SELECT MAX(id) FROM Artikli"_qs).toLongLong();
    t.execute(u"UPDATE Artikli SET Varijanta = 1 WHERE id = ?"_qs, {varijanta});
    // Three articles carry the term: the first, the one with the next id and the last, which has
    // just become a variant. The search finds all three and the list's own Varijanta condition
    // drops the last one.
    t.execute(u"INSERT INTO Artikli_Pojmovi (ArtiklId, Pojam) SELECT id, 'trazeni-pojam' FROM Artikli WHERE id IN (?, ?, ?)"_qs,
              {t.scalar(u"SELECT MIN(id) FROM Artikli"_qs), t.scalar(u"SELECT MIN(id) + 1 FROM Artikli"_qs), varijanta});
    f->cxTrazi->setText(u"trazeni-pojam "_qs);
    f->cxTrazi->setFocus();
    QTest::keyClick(f->cxTrazi, Qt::Key_Return);
    cekaj(f);
    QVariantList p;
    // The hits go in as one JSON array in a single bound value that json_each unpacks, so the SQL
    // text is the same for two hits or two thousand.
    QCOMPARE(f->model()->upitBroja(&p), t.upitBroja(u"Varijanta = 0 AND a.id IN (SELECT value FROM json_each(?))"_qs));
    QCOMPARE(f->model()->rowCount(), 2);
    // The variant's id is among the hits although only two rows are shown, which proves that the
    // list left it out and not the search.
    QVERIFY(p.value(0).toString().contains(QString::number(varijanta)));
    // Still only the message of the earlier search without hits; a search that finds something
    // gives none.
    QCOMPARE(t.g->obavijesti.size(), 1);

    // "Učitaj sve artikle" clears the filter.
    gumb(f, "cxButton1")->click();
    cekaj(f);
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0"_qs));
    QCOMPARE(f->model()->rowCount(), t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Varijanta = 0"_qs).toInt());
}

// Makes one article a variant and switches the box on and off, checking each time that the
// condition is really added to or removed from the statements.
void TstOnline::varijante()
{
    Trgovina t;
    t.execute(u"UPDATE Artikli SET Varijanta = 1 WHERE id = (SELECT MAX(id) FROM Artikli)"_qs);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const int bez = t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Varijanta = 0"_qs).toInt();
    const int sve = t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
    QVERIFY(sve > bez);
    QCOMPARE(f->model()->rowCount(), bez);

    t.uzmiNaredbe();
    f->ucitajVarijante->click();
    cekaj(f);
    QCOMPARE(f->model()->rowCount(), sve);
    QStringList run = t.uzmiNaredbe();
    // The loop below would pass on an empty record, so it is first made sure that the click read
    // the list again.
    QVERIFY(!run.isEmpty());
    // With the box on, the condition is gone altogether; it is not turned into one that accepts
    // both values.
    for (const QString& s : run) QVERIFY2(!s.contains(u"Varijanta"_qs), qPrintable(s));

    f->ucitajVarijante->click();
    cekaj(f);
    QCOMPARE(f->model()->rowCount(), bez);
    run = t.uzmiNaredbe();
    QCOMPARE(run.size(), 2);   // one count and one first page
    QCOMPARE(run.at(0), t.upitBroja(u"Varijanta = 0"_qs));
    // The condition appears once per statement: in the page query it stands only in the inner
    // selection of keys and is not repeated outside.
    for (const QString& s : run) QCOMPARE(s.count(u"WHERE Varijanta = 0"_qs), 1);
}

void TstOnline::otvaranjeKartice_data()
{
    QTest::addColumn<int>("nacin");   // 0 "Izmjena", 1 double click, 2 Enter
    QTest::addColumn<int>("izmjeni");
    QTest::newRow("gumb") << 0 << 1;
    QTest::newRow("dvoklik") << 1 << 1;
    QTest::newRow("enter") << 2 << 1;
    QTest::newRow("gumb bez prava") << 0 << 0;
    QTest::newRow("dvoklik bez prava") << 1 << 0;
    QTest::newRow("enter bez prava") << 2 << 0;
}

// Tries the three ways to open the card with and without the edit right. Without it none of them
// may open a card, and they must stay silent about it.
void TstOnline::otvaranjeKartice()
{
    QFETCH(int, nacin);
    QFETCH(int, izmjeni);
    Trgovina t;
    // The right is changed before the form opens, because the tool bar is set up from it at
    // creation.
    t.execute(u"UPDATE UserMenu SET Izmjeni = ? WHERE Idg = 28"_qs, {izmjeni});
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QCOMPARE(gumb(f, "Izmjena")->isEnabled(), izmjeni == 1);
    QVERIFY(gumb(f, "Unos")->isEnabled());
    QVERIFY(gumb(f, "Obrisi")->isEnabled());

    // The third article, so that a command working on the first row instead of the focused one
    // would open the wrong card and fail.
    const qint64 id = t.scalar(u"SELECT id FROM Artikli WHERE Varijanta = 0 ORDER BY id LIMIT 1 OFFSET 2"_qs).toLongLong();
    const int r = oznaci(f, id);
    QVariant otvoren;
    // Notes which article the card was opened on. If no card opens the callback never runs and
    // otvoren stays invalid, which is the expected value when the right is missing.
    Kartica straza([&](catalog::TFArtikl*) { otvoren = t.g->FData->Artikli->value(u"id"_qs); });
    switch (nacin) {
    case 0: gumb(f, "Izmjena")->click(); break;
    case 1: {
        const QRect rect = f->grid->visualRect(f->grid->model()->index(r, 5));
        // As the window system delivers it: a click, then the second press as a double click.
        QTest::mouseClick(f->grid->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(f->grid->viewport(), Qt::LeftButton, {}, rect.center());
        break;
    }
    default: QTest::keyClick(f->grid, Qt::Key_Return); break;
    }
    QCOMPARE(otvoren, izmjeni == 1 ? QVariant(id) : QVariant());
    QCOMPARE(t.g->upozorenja, QStringList());
}

// Saves a new price from the card and checks that the list shows it in the same row without a
// click on refresh.
void TstOnline::izmjenaOsvjezavaRed()
{
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const qint64 id = t.scalar(u"SELECT MIN(id) FROM Artikli WHERE Varijanta = 0"_qs).toLongLong();
    const int r = oznaci(f, id);
    // The new price is typed with two decimals and later compared exactly, so the stored price may
    // not have more than two decimals itself.
    const double nova = t.scalar(u"SELECT PriceMP FROM Artikli WHERE id = ?"_qs, {id}).toDouble() + 11.5;
    bool spremljeno = false;
    {
        Kartica straza([&](catalog::TFArtikl* k) {
            auto* e = k->findChild<QLineEdit*>(u"EMPCijena"_qs);
            // Without the field spremljeno stays false and the check after the block reports it,
            // while the card is still closed by the timer.
            if (!e) return;
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QLocale().toString(nova, 'f', 2));
            // Enter is pressed in the field before spremi(), which ends the typing as a user would
            // end it.
            QTest::keyClick(e, Qt::Key_Return);
            spremljeno = k->spremi();
        });
        gumb(f, "Izmjena")->click();
    }
    QVERIFY(spremljeno);
    cekaj(f);
    QCOMPARE(t.scalar(u"SELECT PriceMP FROM Artikli WHERE id = ?"_qs, {id}).toDouble(), nova);
    // Row r is still valid because the list is not sorted by price, so the change cannot move the
    // article.
    QCOMPARE(f->model()->vrijednost(r, u"PriceMP"_qs).toDouble(), nova);
    QCOMPARE(f->grid->model()->index(r, 6).data().toString(), QLocale().toString(nova, 'f', 2));
}

void TstOnline::prava_data()
{
    QTest::addColumn<QList<int>>("prava");   // Dodaj, Izmjeni, Obrisi of "Pregled artikla"
    QTest::newRow("sva") << QList<int>{1, 1, 1};
    QTest::newRow("bez dodavanja") << QList<int>{0, 1, 1};
    QTest::newRow("bez izmjene") << QList<int>{1, 0, 1};
    QTest::newRow("bez brisanja") << QList<int>{1, 1, 0};
}

// The tool bar follows the rights at creation; "Dodaj" opens the card for a new article.
void TstOnline::prava()
{
    QFETCH(QList<int>, prava);
    Trgovina t;
    // The values go to the one UserMenu row with Idg = 28 before the form is opened; a later
    // change would not be what this test measures.
    t.execute(u"UPDATE UserMenu SET Dodaj = ?, Izmjeni = ?, Obrisi = ? WHERE Idg = 28"_qs, {prava[0], prava[1], prava[2]});
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QCOMPARE(gumb(f, "Unos")->isEnabled(), prava[0] == 1);
    QCOMPARE(gumb(f, "Izmjena")->isEnabled(), prava[1] == 1);
    QCOMPARE(gumb(f, "Obrisi")->isEnabled(), prava[2] == 1);
    // With adding switched off the button is disabled, so there is no card to check.
    if (prava[0] != 1) return;

    const int broj = f->model()->rowCount();
    // Stays -1 if no card opens at all, and 0 means a card for an existing article, so a failure
    // tells the two cases apart.
    int novi = -1;
    {
        Kartica straza([&](catalog::TFArtikl* k) { novi = k->noviArtikl() ? 1 : 0; });
        gumb(f, "Unos")->click();
    }
    cekaj(f);
    QCOMPARE(novi, 1);
    // The card was closed unsaved, so the count is as before, and the focus has gone to the last
    // row, with index broj - 1.
    QCOMPARE(f->model()->rowCount(), broj);
    QCOMPARE(f->grid->currentIndex().row(), broj - 1);
    QCOMPARE(t.g->upozorenja, QStringList());
}

void TstOnline::brisanje_data()
{
    QTest::addColumn<bool>("da");
    QTest::newRow("da") << true;
    QTest::newRow("ne") << false;
}

// Deletes two selected articles or declines to, and checks the question, the rows left and where
// the focus ends up.
void TstOnline::brisanje()
{
    QFETCH(bool, da);
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const int prije = f->model()->rowCount();
    // The fourth and fifth article of the list, so rows before and after them exist and a shift
    // can be seen.
    const QList<qint64> ids = t.ids(u"SELECT id FROM Artikli WHERE Varijanta = 0 ORDER BY id LIMIT 2 OFFSET 3"_qs);
    const int r = oznaci(f, ids.at(1));
    // Select without Clear adds the row and leaves the focus where oznaci() put it, on the fifth
    // article.
    f->grid->selectionModel()->select(f->grid->model()->index(f->model()->red(ids.at(0)), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The fifth article comes before the fourth, so the keys are not given in row order.
    QCOMPARE(f->odabraniKljucevi(), (QList<qint64>{ids.at(1), ids.at(0)}));

    t.g->odgovori = {da};
    gumb(f, "Obrisi")->click();
    cekaj(f);
    QCOMPARE(t.g->pitanja, QStringList{u"Oprez! Želite li obrisati odabrane stavke?"_qs});
    QCOMPARE(t.g->upozorenja, QStringList());
    const int ostalo = t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE id IN (?, ?)"_qs, {ids.at(0), ids.at(1)}).toInt();
    QCOMPARE(ostalo, da ? 0 : 2);
    QCOMPARE(f->model()->rowCount(), da ? prije - 2 : prije);
    QCOMPARE(t.g->statusi.contains(u"Obrisano artikala: 2"_qs), da);
    // The focused row is selected again: the same article after No, the same row index after Yes.
    QCOMPARE(f->grid->currentIndex().row(), r);
    QCOMPARE(t.g->stanje().OdabranoArtikla, 1);
    QCOMPARE(f->model()->kljuc(r).toLongLong(),
             da ? t.scalar(u"SELECT id FROM Artikli WHERE Varijanta = 0 ORDER BY id LIMIT 1 OFFSET ?"_qs, {r}).toLongLong() : ids.at(1));
}

// Breaks the list's query by renaming a table it joins, then restores it. The failure must give
// exactly one warning that names the table, and the next refresh must fill the list as if nothing
// had happened.
void TstOnline::greskaModela()
{
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const int broj = f->model()->rowCount();
    t.execute(u"ALTER TABLE Moduli RENAME TO Moduli_x"_qs);
    gumb(f, "GRefresh")->click();
    cekaj(f);
    QCOMPARE(t.g->upozorenja.size(), 1);
    QVERIFY2(t.g->upozorenja.first().contains(u"Moduli"_qs), qPrintable(t.g->upozorenja.first()));
    t.execute(u"ALTER TABLE Moduli_x RENAME TO Moduli"_qs);
    gumb(f, "GRefresh")->click();
    cekaj(f);
    QCOMPARE(f->model()->rowCount(), broj);
    // The count is still 1, so the successful refresh neither repeats the old warning nor adds
    // another.
    QCOMPARE(t.g->upozorenja.size(), 1);
}


namespace {

using Rasponi = QList<QPair<int, int>>;

// One column of every article, by key.
QHash<qint64, QVariant> stupac(Trgovina& t, const QString& ime)
{
    // Reads the table directly and not through the model, so the values show what was stored,
    // including articles the list has not read. The column name becomes part of the SQL text and
    // must therefore be a fixed name from the tests.
    QHash<qint64, QVariant> out;
    const db::ResultSet rs = t.g->FData->Baza.query(u"SELECT id, "_qs + ime + u" FROM Artikli"_qs);
    for (int r = 0; r < rs.size(); ++r) out.insert(rs.value(r, 0).toLongLong(), rs.value(r, 1));
    return out;
}

QSet<qint64> odabrani(TFOnline* f)
{
    // A row without a readable key would turn into 0, and several such rows would fall together in
    // the set. Callers load the selected rows first when these may lie outside the pages already
    // read.
    QSet<qint64> out;
    for (const QModelIndex& i : f->grid->selectionModel()->selectedRows()) out << f->model()->kljuc(i.row()).toLongLong();
    return out;
}

}  // namespace

// The macro specialises a Qt template and has to stand outside every namespace, so the unnamed
// namespace is closed before it and opened again after it. Its purpose is to let a test column
// carry the list of ranges.
Q_DECLARE_METATYPE(Rasponi)

namespace {

// 700 more articles, so that the list has rows beyond its first pages; every article has a review.
void viseArtikala(Trgovina& t)
{
    // The recursion starts at 1 and adds a row while i is below 700, so the last number is 700.
    // Padding to four digits makes the order by name equal to the order by number: 'Odabir 0009'
    // comes before 'Odabir 0010'.
    t.execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
              "INSERT INTO Artikli (sifra, sifra1, artikl, KateId, PodKateId, Varijanta, Izdvajamo) "
              "SELECT printf('OD%04d', i), printf('OD%04d', i), printf('Odabir %04d', i), 1, 2, 0, 0 FROM n"_qs);
    // Everything starts at 0, so that later Izdvajamo = 1 marks exactly the articles a command has
    // changed.
    t.execute(u"UPDATE Artikli SET Izdvajamo = 0"_qs);
    // With a review for every article, a missing one afterwards marks an article that the
    // child-row deletion reached.
    t.execute(u"INSERT INTO ArtikliReview (Sifra, ArtiklId, Active) SELECT sifra, id, 1 FROM Artikli"_qs);
}

// The list of those articles sorted by name, as a click on the header sorts it.
TFOnline* otvoriPoNazivu(Trgovina& t)
{
    // The articles are added before the form opens, so its first count already includes them.
    viseArtikala(t);
    TFOnline* f = t.otvori();
    if (!f) return nullptr;
    f->grid->sortByColumn(5, Qt::AscendingOrder);
    cekaj(f);
    return f;
}

QList<qint64> redoslijedPoNazivu(Trgovina& t)
{
    // Repeats the list's own order, name and then id, so position n here is row n in the list. It
    // must be taken before the test changes any data, because the list goes on showing the older
    // order.
    return t.ids(u"SELECT id FROM Artikli WHERE Varijanta = 0 ORDER BY artikl, id"_qs);
}

QSet<qint64> skup(const QList<qint64>& l)
{
    return QSet<qint64>(l.cbegin(), l.cend());
}

// Runs one of the list's commands over its selection and waits for its end.
void izvrsiNaredbu(Trgovina& t, TFOnline* f, const QString& koja)
{
    // Both deletions ask first and need a prepared Yes, while the change of a column asks nothing
    // and needs its inputs set instead.
    if (koja == u"obriši"_qs) {
        t.g->odgovori = {true};
        f->Obrisi();
    } else if (koja == u"postavi"_qs) {
        f->KojePolje = u"Izdvajamo"_qs;
        f->KojaVrijednost = u"1"_qs;
        f->MyBatchExec();
    } else {
        t.g->odgovori = {true};
        f->ObrisiPodredene(u"ArtikliReview"_qs);
    }
    // When the time runs out the macro leaves only this helper; the test is marked as failed, but
    // its next lines still run.
    QTRY_VERIFY_WITH_TIMEOUT(!f->radi(), 30000);
    cekaj(f);
}

// The articles the command reached.
QSet<qint64> dosegnuti(Trgovina& t, const QString& koja, const QSet<qint64>& prije)
{
    // Each command leaves a different trace: a vanished article, a 1 in Izdvajamo or a missing
    // review. The set prije must be read after the other user's change and before the command, or
    // articles deleted by somebody else would count as reached here.
    if (koja == u"obriši"_qs) return prije - skup(t.ids(u"SELECT id FROM Artikli"_qs));
    if (koja == u"postavi"_qs) return skup(t.ids(u"SELECT id FROM Artikli WHERE Izdvajamo = 1"_qs));
    return prije - skup(t.ids(u"SELECT ArtiklId FROM ArtikliReview"_qs));
}

}  // namespace

// Three commands with eight rows each make 24 cases: three kinds of change for loaded and for
// unread rows, and two more with everything selected.
void TstOnline::odabirPoKljucu_data()
{
    QTest::addColumn<QString>("naredba");
    QTest::addColumn<Rasponi>("rasponi");   // {-1, -1}: every row (Ctrl+A)
    QTest::addColumn<bool>("ucitano");      // the rows' pages were read before they were selected
    QTest::addColumn<QString>("promjena");  // what somebody else does between the selection and the command
    const Rasponi tri{{400, 402}}, jedanaest{{400, 410}}, sve{{-1, -1}};
    for (const QString& n : {u"obriši"_qs, u"postavi"_qs, u"podređeni"_qs}) {
        for (const QString& p : {u"brisanje"_qs, u"umetanje"_qs, u"redoslijed"_qs}) {
            QTest::addRow("%s, vidljivi redovi, %s", qPrintable(n), qPrintable(p)) << n << tri << true << p;
            QTest::addRow("%s, neučitani redovi, %s", qPrintable(n), qPrintable(p)) << n << jedanaest << false << p;
        }
        QTest::addRow("%s, svi redovi, umetanje", qPrintable(n)) << n << sve << false << u"umetanje"_qs;
        QTest::addRow("%s, svi redovi, brisanje", qPrintable(n)) << n << sve << false << u"brisanje"_qs;
    }
}

// Whatever somebody else changes between the selection and the command, the command reaches the
// articles the user selected, as the list showed them, and no other.
void TstOnline::odabirPoKljucu()
{
    QFETCH(QString, naredba);
    QFETCH(Rasponi, rasponi);
    QFETCH(bool, ucitano);
    QFETCH(QString, promjena);
    Trgovina t;
    TFOnline* f = otvoriPoNazivu(t);
    QVERIFY(f);
    // Taken before the other change, since it says which article the user saw in each row.
    const QList<qint64> redoslijed = redoslijedPoNazivu(t);
    QCOMPARE(f->model()->rowCount(), redoslijed.size());
    QSet<qint64> odabrano;
    QItemSelection s;
    for (auto [a, b] : rasponi) {
        // The pair {-1, -1} becomes the whole list, from row 0 to the last one.
        if (a < 0) a = 0, b = int(redoslijed.size()) - 1;
        if (ucitano) {
            f->model()->ucitajRedove({a, b});
            cekaj(f);
            // Only the two ends are checked, and this guards the case itself: the rows have to be
            // known to the list before they are selected.
            QVERIFY(f->model()->ucitano(a) && f->model()->ucitano(b));
        } else {
            // Makes sure that the case really covers unread rows; if the pages grew to include row
            // b it would quietly test the other situation.
            QVERIFY(!f->model()->ucitano(b));
        }
        for (int r = a; r <= b; ++r) odabrano << redoslijed.at(r);
        s.select(f->grid->model()->index(a, 0), f->grid->model()->index(b, 0));
    }
    f->grid->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    cekaj(f);

    // The first two articles of the list go, three new ones come first, or five move to the end.
    const QList<qint64> prvi = redoslijed.mid(0, 5);
    if (promjena == u"brisanje"_qs) {
        // Every later row moves up by two, so row 400 on the server now holds the article the list
        // showed in row 402. A command that used positions would miss its first two articles and
        // take two wrong ones.
        t.execute(u"DELETE FROM Artikli WHERE id IN (?, ?)"_qs, {prvi.at(0), prvi.at(1)});
    } else if (promjena == u"umetanje"_qs) {
        // The leading spaces put the new names first, so every old row moves down by three and
        // server row 400 holds what the list showed in 397.
        t.execute(u"INSERT INTO Artikli (sifra, sifra1, artikl, Varijanta, Izdvajamo) VALUES "
                  "('N1', 'N1', '  Novi 1', 0, 0), ('N2', 'N2', '  Novi 2', 0, 0), ('N3', 'N3', '  Novi 3', 0, 0)"_qs);
        // The new articles get reviews as well, otherwise the missing ones would make them look
        // reached by the child-row deletion.
        t.execute(u"INSERT INTO ArtikliReview (Sifra, ArtiklId, Active) SELECT sifra, id, 1 FROM Artikli WHERE sifra LIKE 'N_'"_qs);
    } else {
        // The five renamed articles go to the end and the rest move up by five, although the
        // number of rows stays the same. A check of the count alone would not notice this change.
        for (qint64 id : prvi) t.execute(u"UPDATE Artikli SET artikl = 'zzz ' || artikl WHERE id = ?"_qs, {id});
    }
    const QSet<qint64> postoje = skup(t.ids(u"SELECT id FROM Artikli"_qs));

    izvrsiNaredbu(t, f, naredba);
    QCOMPARE(t.g->upozorenja, QStringList());
    // Selected articles that somebody else has deleted cannot be reached any more, so they are
    // taken out of the expected set. This matters when every row is selected and the first two are
    // gone.
    QCOMPARE(dosegnuti(t, naredba, postoje), odabrano & postoje);
}

void TstOnline::zastarjeliOdabir_data()
{
    QTest::addColumn<QString>("naredba");
    for (const QString& n : {u"obriši"_qs, u"postavi"_qs, u"podređeni"_qs}) QTest::newRow(qPrintable(n)) << n;
}

// The list changed on the server after it was read and before rows not read yet were selected:
// the command says so and changes nothing. Rows the list shows are taken as shown.
void TstOnline::zastarjeliOdabir()
{
    QFETCH(QString, naredba);
    Trgovina t;
    TFOnline* f = otvoriPoNazivu(t);
    QVERIFY(f);
    const QList<qint64> redoslijed = redoslijedPoNazivu(t);
    // Comes after the list was read and before anything is selected, so the keys for the unread
    // rows can only come from a list that no longer matches the one shown.
    t.execute(u"DELETE FROM Artikli WHERE id IN (?, ?)"_qs, {redoslijed.at(0), redoslijed.at(1)});
    const QSet<qint64> postoje = skup(t.ids(u"SELECT id FROM Artikli"_qs));

    // From a row the list shows into rows it has not read.
    QVERIFY(f->model()->ucitano(150) && !f->model()->ucitano(250));
    f->grid->selectionModel()->select(QItemSelection(f->grid->model()->index(150, 0), f->grid->model()->index(250, 0)),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    cekaj(f);
    izvrsiNaredbu(t, f, naredba);
    QCOMPARE(t.g->upozorenja, QStringList{u"Popis artikala se promijenio od odabira. Osvježite popis i odaberite ponovno."_qs});
    QCOMPARE(dosegnuti(t, naredba, postoje), QSet<qint64>());
    // Confirms that no article was deleted, whichever command was run; the previous check looks
    // only at the trace of the command itself.
    QCOMPARE(skup(t.ids(u"SELECT id FROM Artikli"_qs)), postoje);

    // Rows it shows: the articles it shows there, though the list may be out of date.
    t.g->upozorenja.clear();
    // The keys are taken from the model before the command, which may change what these rows hold.
    // Two articles above them are gone on the server, so row 10 shows the article that is now in
    // server row 8.
    const QSet<qint64> pokazani{f->model()->kljuc(10).toLongLong(), f->model()->kljuc(11).toLongLong(), f->model()->kljuc(12).toLongLong()};
    // A 0 would mean a row without a key, and then this half would not be testing rows the list
    // shows.
    QVERIFY(!pokazani.contains(0));
    f->grid->selectionModel()->select(QItemSelection(f->grid->model()->index(10, 0), f->grid->model()->index(12, 0)),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    cekaj(f);
    izvrsiNaredbu(t, f, naredba);
    QCOMPARE(t.g->upozorenja, QStringList());
    QCOMPARE(dosegnuti(t, naredba, postoje), pokazani);
}

// After a change of fewer than 20 rows the same articles are selected again where the change
// moved them (the list sorted by the changed column).
void TstOnline::ponovniOdabirPoKljucu()
{
    Trgovina t;
    viseArtikala(t);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    f->grid->sortByColumn(13, Qt::AscendingOrder);   // Izdvajamo
    cekaj(f);
    QCOMPARE(f->grid->model()->headerData(13, Qt::Horizontal).toString(), u"Izdvajamo"_qs);
    // All values are 0 at this point, so the order comes from the id alone until the three
    // articles change.
    const QList<qint64> redoslijed = t.ids(u"SELECT id FROM Artikli WHERE Varijanta = 0 ORDER BY Izdvajamo, id"_qs);
    const QSet<qint64> kljucevi{redoslijed.at(3), redoslijed.at(4), redoslijed.at(7)};
    QItemSelection s;
    // Rows 3, 4 and 7 are not next to each other, so the selection is put together from separate
    // ranges.
    for (int r : {3, 4, 7}) s.select(f->grid->model()->index(r, 0), f->grid->model()->index(r, 0));
    f->grid->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    f->KojePolje = u"Izdvajamo"_qs;
    f->KojaVrijednost = u"1"_qs;
    f->MyBatchExec();
    QTRY_VERIFY_WITH_TIMEOUT(!f->radi(), 30000);
    cekaj(f);
    // The three went to the end of the list; they are selected there and nothing else is.
    const int n = f->model()->rowCount();
    QSet<int> redovi;
    for (const QModelIndex& i : f->grid->selectionModel()->selectedRows()) redovi << i.row();
    QCOMPARE(redovi, (QSet<int>{n - 3, n - 2, n - 1}));
    // The end of the list may not have been read yet, and odabrani() needs the keys of these rows.
    f->model()->ucitajRedove({n - 3, n - 1});
    cekaj(f);
    QCOMPARE(odabrani(f), kljucevi);
}

// A call its guards stop leaves everything as it was, the caller's inputs included.
void TstOnline::cuvariOstavljajuUlaze()
{
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    // The empty selection is what stops the call; the other inputs are all filled in.
    f->grid->clearSelection();
    f->KojaTabela = u"Artikli"_qs;
    f->KojePolje = u"Status"_qs;
    f->KeyField = u"Id"_qs;
    f->KojaVrijednost = u"0"_qs;
    // Starts at a value other than -1, so the later check also proves that the callback was
    // called. It must have run inside the call, as nothing waits for it here.
    int broj = 0;
    f->MyBatchExec([&broj](int n) { broj = n; });
    QCOMPARE(broj, -1);
    QCOMPARE((QStringList{f->KojaTabela, f->KojePolje, f->KeyField, f->KojaVrijednost}),
             (QStringList{u"Artikli"_qs, u"Status"_qs, u"Id"_qs, u"0"_qs}));
    QVERIFY(!f->radi());
}

// The rows cover both sides of the limit for selecting again, rows that leave the filter, unread
// rows and three kinds of refusal. In the cases that change nothing, ponovnoOdabrano is not
// compared.
void TstOnline::masovnaIzmjena_data()
{
    QTest::addColumn<Rasponi>("rasponi");   // {-1, -1}: every row (Ctrl+A)
    QTest::addColumn<bool>("samoAktivni");  // the list filtered on Status = 1
    QTest::addColumn<QString>("tablica");
    QTest::addColumn<QString>("polje");
    QTest::addColumn<QString>("vrijednost");
    QTest::addColumn<bool>("izmijenjeno");
    QTest::addColumn<int>("ponovnoOdabrano");   // -1: the same rows as before
    const QString s = u"Status"_qs;
    // Rows 10 to 20 are eleven and 40 to 47 are eight, together 19, just under the limit. The next
    // case has 10 to 29, exactly 20, and selects nothing again.
    QTest::newRow("19 redaka odabrano ponovno") << Rasponi{{10, 20}, {40, 47}} << false << QString() << s << u"0"_qs << true << -1;
    QTest::newRow("20 redaka: odabir ostaje tablici") << Rasponi{{10, 29}} << false << QString() << s << u"0"_qs << true << 0;
    // The list shows only Status = 1 and the change sets it to 0, so the six articles leave the
    // list and there is nothing to select again.
    QTest::newRow("redovi koji napuste filter") << Rasponi{{0, 5}} << true << QString() << s << u"0"_qs << true << 0;
    QTest::newRow("svi redovi, i neučitani") << Rasponi{{-1, -1}} << false << u"Artikli"_qs << u"Izdvajamo"_qs << u"1"_qs << true << 0;
    QTest::newRow("stupac izvan popisa") << Rasponi{{1, 3}} << false << QString() << u"sifra"_qs << u"X"_qs << false << -1;
    QTest::newRow("tablica izvan popisa") << Rasponi{{1, 3}} << false << u"Korisnici"_qs << s << u"0"_qs << false << -1;
    QTest::newRow("baza odbije vrijednost") << Rasponi{{1, 3}} << false << QString() << u"Porez"_qs << u"abc"_qs << false << -1;
}

// The set engine over the grid's selection: the rows changed, the message, the rows selected again.
void TstOnline::masovnaIzmjena()
{
    QFETCH(Rasponi, rasponi);
    QFETCH(bool, samoAktivni);
    QFETCH(QString, tablica);
    QFETCH(QString, polje);
    QFETCH(QString, vrijednost);
    QFETCH(bool, izmijenjeno);
    QFETCH(int, ponovnoOdabrano);
    Trgovina t;
    // In SQLite a comparison gives 0 or 1, so id 9 gets Status 0 and id 10 gets Status 1. The mix
    // gives the filtered case something to leave out.
    t.execute(u"UPDATE Artikli SET Status = 1 - (id % 3 = 0), Izdvajamo = 0"_qs);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    if (samoAktivni) {
        f->model()->postaviFilter(ui::ServerModel::Filter().jednako(u"Status"_qs, 1));
        cekaj(f);
    }
    const QList<qint64> redoslijed = t.ids(u"SELECT id FROM Artikli WHERE Varijanta = 0"_qs
                                           + (samoAktivni ? u" AND Status = 1"_qs : QString()) + u" ORDER BY id"_qs);
    QCOMPARE(f->model()->rowCount(), redoslijed.size());
    QSet<qint64> kljucevi;
    QItemSelection s;
    for (auto [a, b] : rasponi) {
        if (a < 0) a = 0, b = int(redoslijed.size()) - 1;
        for (int r = a; r <= b; ++r) kljucevi << redoslijed.at(r);
        s.select(f->grid->model()->index(a, 0), f->grid->model()->index(b, 0));
    }
    f->grid->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(t.g->stanje().OdabranoArtikla, kljucevi.size());
    const QString stupacBaze = polje == u"sifra"_qs ? u"sifra"_qs : polje;
    // Taken before the run for every article, selected or not, so that a change to an unselected
    // one is noticed too.
    const QHash<qint64, QVariant> prije = stupac(t, stupacBaze);

    f->KojaTabela = tablica;
    f->KojePolje = polje;
    f->KojaVrijednost = vrijednost;
    // Starts at -2 to tell a callback that was never called from one that reports failure with -1.
    int broj = -2;
    f->MyBatchExec([&broj](int n) { broj = n; });
    // The work has only been started when the call returns, and the form stays disabled until it
    // ends. This also holds for the values that are refused later.
    QVERIFY(f->radi());
    QVERIFY(!f->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!f->radi(), 30000);
    cekaj(f);
    QVERIFY(f->isEnabled());
    // The inputs are emptied after a refused run as well as after a successful one, so the next
    // command cannot inherit them.
    QVERIFY(f->KojaTabela.isEmpty() && f->KojePolje.isEmpty() && f->KeyField.isEmpty() && f->KojaVrijednost.isEmpty());

    const QHash<qint64, QVariant> poslije = stupac(t, stupacBaze);
    // Goes through all articles and compares as text, since the value to set is given as text
    // whatever the column's type.
    for (auto it = prije.cbegin(); it != prije.cend(); ++it) {
        const bool treba = izmijenjeno && kljucevi.contains(it.key());
        QCOMPARE(poslije.value(it.key()).toString(), treba ? vrijednost : it.value().toString());
    }
    QCOMPARE(broj, izmijenjeno ? int(kljucevi.size()) : -1);
    QCOMPARE(t.g->upozorenja.isEmpty(), izmijenjeno);
    if (izmijenjeno) {
        QCOMPARE(t.g->statusi.last(), u"Izmijenjeno redaka: %1"_qs.arg(QLocale().toString(int(kljucevi.size()))));
        QCOMPARE(odabrani(f), ponovnoOdabrano < 0 ? kljucevi : QSet<qint64>());
    }
}

// Each run empties the inputs: a second run with only the column and value set changes the
// articles by key again.
void TstOnline::ulaziSePraznePoslijeSvakogRada()
{
    Trgovina t;
    t.execute(u"UPDATE Artikli SET Izdvajamo = 0, Rasprodaja = 0"_qs);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const qint64 id = t.scalar(u"SELECT id FROM Artikli WHERE Varijanta = 0 ORDER BY id LIMIT 1 OFFSET 4"_qs).toLongLong();
    oznaci(f, id);
    // The first run names the table and the key field, the second leaves both empty and must still
    // change Rasprodaja of the same article.
    for (const auto& [tablica, polje] : {std::pair(u"Artikli"_qs, u"Izdvajamo"_qs), std::pair(QString(), u"Rasprodaja"_qs)}) {
        f->KojaTabela = tablica;
        if (!tablica.isEmpty()) f->KeyField = u"Id"_qs;
        f->KojePolje = polje;
        f->KojaVrijednost = u"1"_qs;
        f->MyBatchExec();
        QTRY_VERIFY_WITH_TIMEOUT(!f->radi(), 30000);
        cekaj(f);
        QVERIFY(f->KojaTabela.isEmpty() && f->KeyField.isEmpty());
    }
    // The two flags are joined as text, so "11" means that both runs reached this article. The
    // count of 1 in the next check means that they reached no other.
    QCOMPARE(t.scalar(u"SELECT Izdvajamo || Rasprodaja FROM Artikli WHERE id = ?"_qs, {id}).toString(), u"11"_qs);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Izdvajamo = 1 OR Rasprodaja = 1"_qs).toInt(), 1);
    QCOMPARE(t.g->upozorenja, QStringList());
}

// A child-row deletion asks, deletes the selected articles' rows of that table only and does not
// read the list again.
void TstOnline::brisanjePodredenih()
{
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const QList<qint64> ids = t.ids(u"SELECT id FROM Artikli WHERE Varijanta = 0 ORDER BY id LIMIT 3"_qs);
    t.execute(u"DELETE FROM ArtikliReview"_qs);   // only the reviews below
    // The first three articles get a review each and the last one gets the fourth, while only the
    // first two will be selected.
    for (qint64 id : ids) t.execute(u"INSERT INTO ArtikliReview (ArtiklId, Ocjena, Komentar) VALUES (?, 5, 'dobro')"_qs, {id});
    const qint64 drugi = t.scalar(u"SELECT MAX(id) FROM Artikli"_qs).toLongLong();
    t.execute(u"INSERT INTO ArtikliReview (ArtiklId, Ocjena, Komentar) VALUES (?, 5, 'dobro')"_qs, {drugi});
    QItemSelection s(f->grid->model()->index(0, 0), f->grid->model()->index(1, 0));
    f->grid->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    t.g->odgovori = {false};
    f->ObrisiPodredene(u"ArtikliReview"_qs);
    // After No the command must not have started, so there is nothing to wait for and all four
    // reviews are still there.
    QVERIFY(!f->radi());
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM ArtikliReview"_qs).toInt(), 4);

    t.g->odgovori = {true};
    // Emptied just before the command, so that the loop over the statements below sees only what
    // the command itself ran.
    t.uzmiNaredbe();
    f->ObrisiPodredene(u"ArtikliReview"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(!f->radi(), 30000);
    cekaj(f);
    QCOMPARE(t.g->pitanja, QStringList(2, u"Oprez! Želite li nastaviti sa obradom?"_qs));
    // The reviews left are those of the third article, next to the selection, and of the last one,
    // far from it.
    QCOMPARE(t.ids(u"SELECT ArtiklId FROM ArtikliReview ORDER BY ArtiklId"_qs), (QList<qint64>{ids.at(2), drugi}));
    QCOMPARE(t.g->statusi.last(), u"Obrisano redaka: 2"_qs);
    // No count or page was asked for.
    for (const QString& n : t.uzmiNaredbe()) QVERIFY2(!n.contains(u"COUNT(*)"_qs), qPrintable(n));
    // The list was not read again, so the two rows stay selected without any step to restore them.
    QCOMPARE(t.g->stanje().OdabranoArtikla, 2);
}

int stupacGrida(TFOnline* f, const QString& ime)
{
    // The position in the catalogue's column list is used as the grid's column number. An unknown
    // name ends the process, which is why no value is returned after the loop.
    for (int i = 0; i < catalog::stupciArtikala().size(); ++i)
        if (QString::fromUtf8(catalog::stupciArtikala().at(i).ime) == ime) return i;
    qFatal("no column %s", qPrintable(ime));
}

// An empty uBazi means that the cell must refuse the entry, and the test derives its expected
// flags, result and stored value from that.
void TstOnline::uredjivanjeUTablici_data()
{
    QTest::addColumn<int>("izmjeni");
    QTest::addColumn<bool>("ukljuci");     // Ctrl+Alt+E pressed
    QTest::addColumn<QString>("stupac");
    QTest::addColumn<QVariant>("unos");    // as the editor or the check box gives it
    QTest::addColumn<QString>("uBazi");    // what the database holds after; empty: unchanged
    QTest::newRow("kvačica") << 1 << true << u"Izdvajamo"_qs << QVariant::fromValue(Qt::Checked) << u"1"_qs;
    QTest::newRow("cijena") << 1 << true << u"PriceMP"_qs << QVariant(12.5) << u"12.5"_qs;
    QTest::newRow("naziv se ne uređuje u tablici") << 1 << true << u"artikl"_qs << QVariant(u"Novi naziv"_qs) << QString();
    QTest::newRow("bez Ctrl+Alt+E") << 1 << false << u"PriceMP"_qs << QVariant(12.5) << QString();
    QTest::newRow("bez prava izmjene") << 0 << true << u"PriceMP"_qs << QVariant(12.5) << QString();
}

// Ctrl+Alt+E: the columns the set engine may change are edited in place and written at once;
// nothing else is, and nothing without the edit right.
void TstOnline::uredjivanjeUTablici()
{
    QFETCH(int, izmjeni);
    QFETCH(bool, ukljuci);
    QFETCH(QString, stupac);
    QFETCH(QVariant, unos);
    QFETCH(QString, uBazi);
    Trgovina t;
    t.execute(u"UPDATE UserMenu SET Izmjeni = ? WHERE Idg = 28"_qs, {izmjeni});
    // Gives all articles the same values, so a single count afterwards finds a change in any of
    // them: 1 for an accepted entry and 0 for a refused one.
    t.execute(u"UPDATE Artikli SET Izdvajamo = 0, PriceMP = 10"_qs);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const qint64 id = t.scalar(u"SELECT id FROM Artikli WHERE Varijanta = 0 ORDER BY id LIMIT 1 OFFSET 3"_qs).toLongLong();
    const int r = oznaci(f, id);
    const QString prije = t.scalar(u"SELECT "_qs + stupac + u" FROM Artikli WHERE id = ?"_qs, {id}).toString();
    f->grid->setFocus();
    if (ukljuci) QTest::keyClick(f->grid, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    const QModelIndex i = f->grid->model()->index(r, stupacGrida(f, stupac));
    // Either flag counts as editable, since a tick column is changed through its check box and a
    // price through an editor.
    const bool uredivo = f->grid->model()->flags(i) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    QCOMPARE(uredivo, !uBazi.isEmpty());
    // A check state must be handed over under its own role, as a view does when a box is clicked;
    // everything else goes in as edited text or number.
    const int uloga = unos.typeId() == qMetaTypeId<Qt::CheckState>() ? Qt::CheckStateRole : Qt::EditRole;
    // The value is given to the model directly, without opening an editor. The returned result
    // says only whether the entry was accepted; the writing follows in the background and is
    // waited for below.
    QCOMPARE(f->grid->model()->setData(i, unos, uloga), !uBazi.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!f->radi(), 30000);
    cekaj(f);
    QCOMPARE(t.scalar(u"SELECT "_qs + stupac + u" FROM Artikli WHERE id = ?"_qs, {id}).toString(), uBazi.isEmpty() ? prije : uBazi);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Izdvajamo = 1 OR PriceMP <> 10"_qs).toInt(), uBazi.isEmpty() ? 0 : 1);
    if (!uBazi.isEmpty()) {
        // The edited cell stays in view: its row and its column, not the column focused before.
        QCOMPARE(f->grid->currentIndex().row(), r);
        QCOMPARE(f->grid->currentIndex().column(), i.column());
    }
    QCOMPARE(t.g->upozorenja, QStringList());
}

// Ctrl+Alt+E switches in-place editing on and, pressed again, off.
void TstOnline::uredjivanjeUkljuciIskljuci()
{
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const QModelIndex i = f->grid->model()->index(0, stupacGrida(f, u"PriceMP"_qs));
    f->grid->setFocus();
    // Reads the flags anew at each call, so the same cell can be asked after every press of the
    // keys.
    const auto uredivo = [&] { return bool(f->grid->model()->flags(i) & Qt::ItemIsEditable); };
    QVERIFY(!uredivo());
    QTest::keyClick(f->grid, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(uredivo());
    QCOMPARE(t.g->statusText(), u"Uređivanje u tablici je uključeno."_qs);
    QTest::keyClick(f->grid, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(!uredivo());
    // Switching off must also put back the edit triggers, or the grid would still try to open
    // editors.
    QCOMPARE(f->grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(t.g->statusText(), u"Uređivanje u tablici je isključeno."_qs);
    QTest::keyClick(f->grid, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(uredivo());
}

void TstOnline::tipkeAdministratora_data()
{
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<bool>("slika");
    QTest::newRow("administrator, bez slike") << true << false;
    QTest::newRow("administrator, sa slikom") << true << true;
    QTest::newRow("službenik") << false << true;
}

// F4 and Ctrl+F8 answer administrators only, from anywhere in the program while the list exists.
void TstOnline::tipkeAdministratora()
{
    QFETCH(bool, administrator);
    QFETCH(bool, slika);
    Trgovina t;
    // Removes the right from every user before the form opens, so it does not matter which of them
    // the test is signed in as.
    if (!administrator) t.execute(u"UPDATE Users SET Admin = 0"_qs);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const qint64 id = t.scalar(u"SELECT id FROM Artikli WHERE Varijanta = 0 ORDER BY id LIMIT 1"_qs).toLongLong();
    const QString sifra = t.scalar(u"SELECT sifra1 FROM Artikli WHERE id = ?"_qs, {id}).toString();
    // Pictures are tied to an article by its sifra1 code. Removing what the demo data holds leaves
    // the slika column of the case to decide whether there is one.
    t.execute(u"DELETE FROM Slike WHERE sifra = ?"_qs, {sifra});
    if (slika) t.execute(u"INSERT INTO Slike (sifra, Slika, broj) VALUES (?, 'a.jpg', 1)"_qs, {sifra});
    oznaci(f, id);
    t.g->activateWindow();
    // The keys are sent to the main window and not to the grid, which shows that they work without
    // the list having the focus.
    QTest::keyClick(t.g.get(), Qt::Key_F4);
    QTest::keyClick(t.g.get(), Qt::Key_F8, Qt::ControlModifier);
    // Built in the order of the key presses, F4 before Ctrl+F8. For the clerk it stays empty, so
    // neither key may give a message.
    QStringList ocekivano;
    if (administrator) {
        // With a picture F4 fetches it from the shop's site (none here) and says nothing.
        if (!slika) ocekivano << u"Ovaj proizvod nema sliku ili sliku nije moguće učitat!"_qs;
        ocekivano << u"Pregled svih polja artikla još nije dostupan u ovoj verziji programa."_qs;
    }
    QCOMPARE(t.g->obavijesti, ocekivano);
}

// The trees count their nodes; a double click on a model, not on a manufacturer, answers, and
// the models' procedure lists the articles tied to a model.
void TstOnline::stablaBrojeviIModeli()
{
    Trgovina t;
    const qint64 proizvodac = t.scalar(u"SELECT MIN(id) FROM Manufacture WHERE GlavnaId = 0"_qs).toLongLong();
    t.execute(u"INSERT INTO Manufacture (Naziv, GlavnaId, Active) VALUES ('Model X', ?, 1)"_qs, {proizvodac});
    // The highest id is that of the model inserted just above, and the articles below are tied to
    // it through Modeli.
    const qint64 model = t.scalar(u"SELECT MAX(id) FROM Manufacture"_qs).toLongLong();
    const QList<qint64> ids = t.ids(u"SELECT id FROM Artikli ORDER BY id DESC LIMIT 2"_qs);
    for (qint64 id : ids) t.execute(u"INSERT INTO Modeli (ManufactureId, Sifra, ArtiklId) SELECT ?, sifra, id FROM Artikli WHERE id = ?"_qs, {model, id});
    // The trees and their counters are filled from the dataset when the form opens, so it has to
    // know the new model by then.
    t.g->FData->Manufacture->refresh();
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const auto broj = [&](const char* ime) { return f->findChild<QLabel*>(QLatin1String(ime))->text(); };
    QCOMPARE(broj("cxGrupeBroj"), QLocale().toString(t.scalar(u"SELECT COUNT(*) FROM Kategorije"_qs).toInt()));
    QCOMPARE(broj("cxGManuBroj"), QLocale().toString(t.scalar(u"SELECT COUNT(*) FROM Manufacture"_qs).toInt()));

    const QString nazivProizvodaca = t.scalar(u"SELECT Naziv FROM Manufacture WHERE id = ?"_qs, {proizvodac}).toString();
    // Qt signals are public functions, so the double click is raised directly and the result does
    // not depend on where the node is drawn.
    f->cxGManu->itemDoubleClicked(nadjiCvor(f->cxGManu, nazivProizvodaca), 0);
    QCOMPARE(t.g->obavijesti, QStringList());
    f->cxGManu->itemDoubleClicked(nadjiCvor(f->cxGManu, u"Model X"_qs), 0);
    QCOMPARE(t.g->obavijesti, QStringList{u"Popis artikala modela još nije dostupan u ovoj verziji programa."_qs});

    db::StoredProc p(t.g->FData->Baza, u"P_Modeli"_qs);
    p.in(u"ManufactureId"_qs, model);
    const db::ResultSet rs = p.rows();
    // The names are compared with their order, so a column moved or added in the procedure fails
    // here.
    QCOMPARE(rs.columns.names(), (QStringList{u"id"_qs, u"sifra1"_qs, u"artikl"_qs, u"PriceMP"_qs, u"PriceVP"_qs, u"Redovna"_qs, u"Nabavna"_qs,
                                      u"Status"_qs, u"Akcija"_qs, u"Izdvajamo"_qs, u"sifra"_qs, u"Skladiste"_qs, u"ModelId"_qs}));
    QList<qint64> dobiveni;
    for (int r = 0; r < rs.size(); ++r) dobiveni << rs.value(r, 0).toLongLong();
    // The procedure's row order is not part of this check, and ids was read from the highest down,
    // so both lists are sorted before they are compared.
    std::sort(dobiveni.begin(), dobiveni.end());
    QList<qint64> ocekivani = ids;
    std::sort(ocekivani.begin(), ocekivani.end());
    QCOMPARE(dobiveni, ocekivani);
}

// Creates the QApplication the widgets need and runs the slots. The moc output is included below
// because a class with Q_OBJECT defined in a source file needs its meta-object code in the same
// translation unit.
QTEST_MAIN(TstOnline)
#include "tst_online.moc"
