/*
 * Drives the article list's context menu from the outside and checks the results in the database,
 * the menu state and the logged questions and warnings. A case finds an item by its caption path,
 * selects grid rows, triggers the item, waits for the bulk run to end and then compares SQL
 * results with the keys it noted beforehand. Cases that can restore their starting point share one
 * shop opened in initTestCase. Those that alter rights, captions, stickers or the number of
 * articles build their own Trgovina and prepare it before otvori, so the form opens on that state.
 */
#include "catalog/Online.h"
#include "catalog/OnlineIzbornik.h"
#include "shell/Glavna.h"
#include "support/ListaArtikala.h"
#include "ui/ServerModel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <memory>

using catalog::TFOnline;
using namespace lista;

namespace {

// Looks an item up by its slash-separated captions and ends the whole test program if there is
// none. The helper returns a value, so QVERIFY, which leaves with a plain return, cannot be used
// here. Checks that expect a missing item call izbornik()->stavka directly and compare with
// nullptr.
QAction* stavka(TFOnline* f, const QString& put)
{
    QAction* a = f->izbornik()->stavka(put);
    if (!a) qFatal("no item %s", qPrintable(put));
    return a;
}

// Selects these model rows of the grid; the keys of the selected articles, sorted.
QList<qint64> odaberi(TFOnline* f, const QList<int>& redovi)
{
    QItemSelectionModel* sm = f->grid->selectionModel();
    // The shared form keeps its selection from one case to the next, and the Select flag below
    // only adds to it, so old rows have to go first.
    sm->clearSelection();
    QList<qint64> ids;
    for (int r : redovi) {
        // Column 0 stands for the row; the Rows flag widens the selection to all its columns.
        sm->select(f->grid->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ids << f->model()->kljuc(r).toLongLong();
    }
    // Grid order need not be key order. Sorting makes the list comparable with queries that end in
    // ORDER BY id.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Until the bulk run has ended and the list has its rows again.
void dovrsi(TFOnline* f)
{
    // The macro keeps the event loop running while it polls, so a run that depends on events can
    // go on. A timeout is recorded as a failure and leaves this helper before cekaj.
    QTRY_VERIFY_WITH_TIMEOUT(!f->radi(), 30000);
    cekaj(f);
}

// Right click over the grid, as the user opens the menu.
void desniKlik(TFOnline* f)
{
    // The event needs the same point twice: in viewport coordinates and on the screen. It goes to
    // the viewport, the widget that receives mouse input in a scroll area. sendEvent delivers it
    // before returning, so an event on the stack is enough.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), f->grid->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f->grid->viewport(), &e);
}

// Row 2 is left out on purpose: podredeni uses it as the unselected neighbour whose rows must
// survive. A gap also shows that an action works on the selected rows and not on the range from
// the first to the last.
const QList<int> kRedovi{1, 3, 4};

}  // namespace

// QtTest runs the private slots in the order of declaration, with initTestCase first and
// cleanupTestCase last. A slot whose name ends in _data fills the table for the slot of the same
// name, which then runs once per row, so the two names must be changed together.
class TstOnlineIzbornik : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void vrh();
    void zastave_data();
    void zastave();
    void ciscenje_data();
    void ciscenje();
    void podredeni_data();
    void podredeni();
    void obrisiOznacene_data();
    void obrisiOznacene();
    void prava_data();
    void prava();
    void nasloviIzIni();
    void kasnije_data();
    void kasnije();
    void pripremaPriOtvaranju();

private:
    // One shop for the cases that change what they check and set it back.
    std::unique_ptr<Trgovina> m_t;
    // Comes from m_t->otvori() and is not deleted here. Use it only while m_t holds its shop.
    TFOnline* m_f = nullptr;
};

void TstOnlineIzbornik::initTestCase()
{
    // Has to come before the shop is built, so that paths asked of QStandardPaths lead to the test
    // locations and not to the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    m_t = std::make_unique<Trgovina>();
    m_f = m_t->otvori();
    // A failure in initTestCase makes QtTest skip the test functions, so the cases on the shared
    // shop use m_f without checking it again.
    QVERIFY(m_f);
    // The cases select model rows by fixed numbers, the highest being 5, which needs at least six
    // rows.
    QVERIFY(m_f->model()->rowCount() > 5);
}

void TstOnlineIzbornik::cleanupTestCase()
{
    m_t.reset();
}

// The top level of the menu, in its order; "Stickers" stays hidden while there are no stickers.
void TstOnlineIzbornik::vrh()
{
    // actions() also returns hidden entries, so "Stickers" belongs in the expected list even while
    // the user cannot see it.
    QStringList naslovi;
    for (QAction* a : m_f->izbornik()->PopupMenu1->actions())
        if (!a->isSeparator()) naslovi << a->text();
    QCOMPARE(naslovi, (QStringList{u"Status artikla"_qs, u"Prikaži artikl"_qs, u"Izdvajamo iz ponude"_qs, u"Rasprodaja"_qs,
                                   u"Promocija"_qs, u"Akcija"_qs, u"Podaci za artikl"_qs, u"Izračun cijena"_qs,
                                   u"Varijante artikla"_qs, u"Ostale opcije"_qs, u"Proizvođači"_qs, u"Dobavljači"_qs,
                                   u"News ticker"_qs, u"SEO"_qs, u"Pretraživanje"_qs, u"Novosti"_qs, u"Stranice"_qs,
                                   u"Tehničke specifikacije"_qs, u"Dupliciraj artikl"_qs, u"Traži i zamijeni"_qs,
                                   u"Ispis deklaracija"_qs, u"Obrada podataka"_qs, u"Stickers"_qs, u"Korisničke procedure"_qs,
                                   u"Izbor kolona"_qs, u"Export u Excel filtriranog"_qs, u"Obriši označene artikle"_qs}));
    QCOMPARE(m_f->izbornik()->PopupMenu1->objectName(), u"PopupMenu1"_qs);
    // A path can fail in two ways: an unknown caption inside an existing submenu, and a further
    // step below an item that is itself a command. Both must give nullptr, not the nearest match.
    QCOMPARE(m_f->izbornik()->stavka(u"Podaci za artikl/Nema toga"_qs), nullptr);
    QCOMPARE(m_f->izbornik()->stavka(u"Status artikla/Artikl je aktivan/Dalje"_qs), nullptr);
}

void TstOnlineIzbornik::zastave_data()
{
    QTest::addColumn<QString>("put");
    QTest::addColumn<QString>("stupac");
    QTest::addColumn<int>("vrijednost");
    // Makes two rows from one on/off pair. "Status artikla" with "Artikl je aktivan" and "Artikl
    // nije aktivan" gives the path "Status artikla/Artikl je aktivan" expecting 1 in Status, and
    // "Status artikla/Artikl nije aktivan" expecting 0.
    const auto par = [](const QString& izbornik, const QString& ukljuci, const QString& iskljuci, const QString& stupac) {
        QTest::addRow("%s 1", qPrintable(izbornik + u'/' + ukljuci)) << izbornik + u'/' + ukljuci << stupac << 1;
        QTest::addRow("%s 0", qPrintable(izbornik + u'/' + iskljuci)) << izbornik + u'/' + iskljuci << stupac << 0;
    };
    const QString dm1 = u"Dodaj artikl"_qs, dm0 = u"Makni artikl"_qs;
    par(u"Status artikla"_qs, u"Artikl je aktivan"_qs, u"Artikl nije aktivan"_qs, u"Status"_qs);
    par(u"Prikaži artikl/Maloprodaja"_qs, u"Dodaj artikl u MP"_qs, u"Makni artikl iz MP"_qs, u"MP"_qs);
    par(u"Prikaži artikl/Veleprodaja"_qs, u"Dodaj artikl u VP"_qs, u"Makni artikl iz VP"_qs, u"VP"_qs);
    par(u"Izdvajamo iz ponude"_qs, dm1, dm0, u"Izdvajamo"_qs);
    par(u"Rasprodaja"_qs, dm1, dm0, u"Rasprodaja"_qs);
    par(u"Promocija"_qs, u"Uključi promociju"_qs, u"Isključi promociju"_qs, u"Promocija"_qs);
    par(u"Podaci za artikl/Gumb \"Kupi\""_qs, u"Prikaži gumb"_qs, u"Sakrij gumb"_qs, u"GumbKupi"_qs);
    // The column holds the hiding flag: "Sakrij cijenu" writes 1.
    par(u"Podaci za artikl/Prikazivanje cijene"_qs, u"Sakrij cijenu"_qs, u"Prikaži cijenu"_qs, u"SakrijCijenu"_qs);
    par(u"Podaci za artikl/Zahtjeva registraciju"_qs, dm1, dm0, u"ZahtjevaRegistraciju"_qs);
    par(u"Podaci za artikl/Back order"_qs, dm1, dm0, u"BackOrder"_qs);
    par(u"Podaci za artikl/Prednarudžba"_qs, dm1, dm0, u"PredNarudzba"_qs);
    par(u"Podaci za artikl/Artikl je certifikat"_qs, dm1, dm0, u"Digital"_qs);
    par(u"Podaci za artikl/Izračunaj pakiranu količinu u košarici"_qs, dm1, dm0, u"PakKolIzracun"_qs);
    par(u"Podaci za artikl/Informacije za dostavu/Paketomat"_qs, u"Dodaj"_qs, u"Obriši"_qs, u"Paketomat"_qs);
    par(u"Podaci za artikl/Informacije za dostavu/Za ovaj artikl se ne plaća poštarina"_qs, dm1, dm0, u"Shipping"_qs);
    par(u"Podaci za artikl/Informacije za dostavu/Ne dozvoli plaćanje pouzećem za ovaj artikl"_qs, dm1, dm0,
        u"ZabraniPouzece"_qs);
    par(u"Podaci za artikl/Ostale informacije/Omogući listu dodatnih  opcija u košarici"_qs, dm1, dm0, u"CartListOption"_qs);
    // These paths use the default captions, so they hold only for a shop whose INI file renames no
    // option; nasloviIzIni does its renaming in a shop of its own. For n = 3 the menu is "Opcija
    // 3" with a space and the column "Opcija3" without one.
    for (int n = 1; n <= 10; ++n)
        par(u"Ostale opcije/Opcija %1"_qs.arg(n), u"Uključi opciju"_qs, u"Isključi opciju"_qs, u"Opcija%1"_qs.arg(n));
}

// A flag item sets its column of exactly the selected articles, without a question.
void TstOnlineIzbornik::zastave()
{
    QFETCH(QString, put);
    QFETCH(QString, stupac);
    QFETCH(int, vrijednost);
    Trgovina& t = *m_t;
    // The logs belong to the shared shop and still hold what earlier cases produced. Without
    // clearing them the empty-list checks at the end would fail.
    t.g->pitanja.clear();
    t.g->upozorenja.clear();
    // Gives every article the opposite value first, so afterwards only the item can have produced
    // the expected one. For vrijednost 1 all rows start at 0 and just the three selected may
    // become 1. The column name goes in through arg because SQL placeholders bind values, not
    // identifiers.
    t.execute(u"UPDATE Artikli SET \"%1\" = ?"_qs.arg(stupac), {1 - vrijednost});
    const QList<qint64> ids = odaberi(m_f, kRedovi);

    QAction* a = stavka(m_f, put);
    QVERIFY(a->isEnabled());
    a->trigger();
    dovrsi(m_f);

    QCOMPARE(t.ids(u"SELECT id FROM Artikli WHERE \"%1\" = ? ORDER BY id"_qs.arg(stupac), {vrijednost}), ids);
    // The remaining articles must still hold the opposite value. Counting them also catches a row
    // that ended up with something other than 0 or 1, which the query above would miss.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE \"%1\" = ?"_qs.arg(stupac), {1 - vrijednost}).toInt(),
             t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt() - ids.size());
    QCOMPARE(t.g->pitanja, QStringList());
    QCOMPARE(t.g->upozorenja, QStringList());
}

void TstOnlineIzbornik::ciscenje_data()
{
    QTest::addColumn<QString>("put");
    QTest::addColumn<QString>("stupac");
    QTest::addColumn<bool>("da");
    for (bool da : {true, false}) {
        QTest::addRow("proizvođači %s", da ? "da" : "ne") << u"Proizvođači/Obriši proizvođače"_qs << u"ManufactureId"_qs << da;
        QTest::addRow("dobavljači %s", da ? "da" : "ne") << u"Dobavljači/Obriši dobavljače"_qs << u"Supplier"_qs << da;
    }
}

// The two clearing items ask first; Yes sets 0 on the selected articles only.
void TstOnlineIzbornik::ciscenje()
{
    QFETCH(QString, put);
    QFETCH(QString, stupac);
    QFETCH(bool, da);
    Trgovina& t = *m_t;
    t.g->pitanja.clear();
    t.g->upozorenja.clear();
    // Any value but 0 would do as a start: the item writes 0, so a cleared article can be told
    // from an untouched one.
    t.execute(u"UPDATE Artikli SET \"%1\" = 7"_qs.arg(stupac));
    const QList<qint64> ids = odaberi(m_f, kRedovi);

    // The answer has to be in place before the trigger, because the question comes up while the
    // item is being handled.
    t.g->odgovori = {da};
    stavka(m_f, put)->trigger();
    dovrsi(m_f);

    QCOMPARE(t.g->pitanja, QStringList{u"Želite li nastaviti?"_qs});
    // After No the list of zeros must be empty, since the update above left 7 in every row. After
    // Yes it must be exactly the selected keys.
    QCOMPARE(t.ids(u"SELECT id FROM Artikli WHERE \"%1\" = 0 ORDER BY id"_qs.arg(stupac)), da ? ids : QList<qint64>());
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE \"%1\" = 7"_qs.arg(stupac)).toInt(),
             t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt() - (da ? ids.size() : 0));
    QCOMPARE(t.g->upozorenja, QStringList());

    // Without a selection nothing is asked.
    t.g->pitanja.clear();
    // This part runs after both answers. The log is emptied first, so the question from the first
    // trigger is not taken for a new one.
    m_f->grid->selectionModel()->clearSelection();
    stavka(m_f, put)->trigger();
    QCOMPARE(t.g->pitanja, QStringList());
}

void TstOnlineIzbornik::podredeni_data()
{
    QTest::addColumn<QString>("put");
    QTest::addColumn<QString>("tablica");
    QTest::addColumn<QStringList>("veze");   // the columns through which a row names its article
    QTest::addColumn<bool>("da");
    const QString brisanje = u"Obrada podataka/Brisanje podataka/"_qs;
    // The three ways a table can point to its article: by code, by id, or by either. For a table
    // with both columns the test inserts rows of each kind, so an item that deletes through one
    // column alone fails.
    const QStringList sifra{u"sifra"_qs}, id{u"ArtiklId"_qs}, oboje{u"sifra"_qs, u"ArtiklId"_qs};
    const struct {
        QString put, tablica;
        QStringList veze;
    } redovi[] = {
        {u"Podaci za artikl/Mapping/Obriši podkategorije"_qs, u"Mapping"_qs, oboje},
        {u"Podaci za artikl/Dodatne stavke opisa/Obriši"_qs, u"OpisiDodatni"_qs, id},
        {brisanje + u"Obriši dodatne stavke opisa izabranih artikala"_qs, u"OpisiDodatni"_qs, id},
        {u"Podaci za artikl/Datoteka/Obriši sve datoteke sa označenih artikala"_qs, u"ArtikliDownload"_qs, oboje},
        {brisanje + u"Obriši datoteke za odabrane artikle"_qs, u"ArtikliDownload"_qs, oboje},
        {brisanje + u"Obriši kombinacije za odabrane artikle"_qs, u"Artikli_Combination"_qs, sifra},
        {brisanje + u"Obriši opise izabranih artikala"_qs, u"Opisi"_qs, sifra},
        {brisanje + u"Obriši recenzije za odabrane artikle"_qs, u"ArtikliReview"_qs, id},
        {brisanje + u"Obriši SEO podatke izabranih artikala"_qs, u"SEO"_qs, oboje},
        {u"Podaci za artikl/Slike/Obriši slike izabranih artikala"_qs, u"Slike"_qs, sifra},
        {brisanje + u"Obriši slike izabranih artikala"_qs, u"Slike"_qs, sifra},
    };
    // Each of the eleven entries runs with Yes and with No, which makes 22 cases. Tables reached
    // from two menu places are listed twice because each path is an item of its own.
    for (const auto& r : redovi)
        for (bool da : {true, false})
            QTest::addRow("%s %s", qPrintable(r.put), da ? "da" : "ne") << r.put << r.tablica << r.veze << da;
}

// A child-row item asks, then deletes that table's rows of the selected articles only, whichever
// column links a row to its article (the card links files and SEO rows by the code).
void TstOnlineIzbornik::podredeni()
{
    QFETCH(QString, put);
    QFETCH(QString, tablica);
    QFETCH(QStringList, veze);
    QFETCH(bool, da);
    Trgovina& t = *m_t;
    t.g->pitanja.clear();
    t.g->upozorenja.clear();
    const QList<qint64> ids = odaberi(m_f, kRedovi);
    // Row 2 lies between the selected rows 1 and 3. Its key is read now, together with the
    // selected ones, because the list is loaded again after the run.
    const qint64 drugi = m_f->model()->kljuc(2).toLongLong();
    // Gives the value a link column holds for an article: the code read from Artikli for sifra,
    // otherwise the id itself. The lookup still works after the run, since these items leave the
    // articles in place.
    const auto oznaka = [&](qint64 id, const QString& veza) {
        return veza == u"sifra"_qs ? t.scalar(u"SELECT sifra FROM Artikli WHERE id = ?"_qs, {id}) : QVariant(id);
    };
    // Counts the child rows of the given articles. The conditions are joined with OR, so a row
    // whose two columns both name the same article counts once for it.
    const auto broj = [&](const QList<qint64>& artikli) {
        int n = 0;
        for (qint64 id : artikli) {
            QStringList uvjeti;
            QVariantList v;
            for (const QString& veza : veze) {
                uvjeti << u"\"%1\" = ?"_qs.arg(veza);
                v << oznaka(id, veza);
            }
            n += t.scalar(u"SELECT COUNT(*) FROM \"%1\" WHERE "_qs.arg(tablica) + uvjeti.join(u" OR "_qs), v).toInt();
        }
        return n;
    };
    // Adds one row per article and link column, with only that column filled. With both columns
    // this means 4 articles times 2, or 8 rows, 6 of them for the selected articles.
    for (qint64 id : ids + QList<qint64>{drugi})
        for (const QString& veza : veze)
            t.execute(u"INSERT INTO \"%1\" (\"%2\") VALUES (?)"_qs.arg(tablica, veza), {oznaka(id, veza)});
    const int drugiPrije = broj({drugi});
    const int odabraniPrije = broj(ids);
    // The comparison is "at least" because the table may already hold rows for these articles. It
    // proves that there is something to delete, without which the Yes case would pass on an empty
    // table.
    QVERIFY(odabraniPrije >= ids.size() * veze.size());
    const int prijeUkupno = t.scalar(u"SELECT COUNT(*) FROM \"%1\""_qs.arg(tablica)).toInt();

    t.g->odgovori = {da};
    stavka(m_f, put)->trigger();
    dovrsi(m_f);

    QCOMPARE(t.g->pitanja, QStringList{u"Oprez! Želite li nastaviti sa obradom?"_qs});
    QCOMPARE(broj(ids), da ? 0 : odabraniPrije);
    QCOMPARE(broj({drugi}), drugiPrije);
    // The total shows that rows of articles other than the neighbour stayed too: it may drop only
    // by the number counted for the selection.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM \"%1\""_qs.arg(tablica)).toInt(), prijeUkupno - (da ? odabraniPrije : 0));
    QCOMPARE(t.g->upozorenja, QStringList());
}

void TstOnlineIzbornik::obrisiOznacene_data()
{
    QTest::addColumn<int>("izmjeni");
    QTest::addColumn<int>("obrisi");
    // The middle row is the telling one: the edit right is missing, yet the item must stay enabled
    // because the delete right is there.
    QTest::newRow("sva prava") << 1 << 1;
    QTest::newRow("bez izmjene") << 0 << 1;
    QTest::newRow("bez brisanja") << 1 << 0;
}

// "Obriši označene artikle" follows the delete right alone and deletes the selected articles.
void TstOnlineIzbornik::obrisiOznacene()
{
    QFETCH(int, izmjeni);
    QFETCH(int, obrisi);
    // A shop of its own, because this case changes rights and removes articles that the shared
    // cases count on.
    Trgovina t;
    t.execute(u"UPDATE UserMenu SET Izmjeni = ?, Obrisi = ? WHERE Idg = 28"_qs, {izmjeni, obrisi});
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QAction* a = stavka(f, u"Obriši označene artikle"_qs);
    QCOMPARE(a->isEnabled(), obrisi == 1);
    if (obrisi != 1) return;

    const QList<qint64> ids = odaberi(f, {2, 5});
    const int prije = t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
    t.g->odgovori = {true};
    a->trigger();
    dovrsi(f);
    QCOMPARE(t.g->pitanja, QStringList{u"Oprez! Želite li obrisati odabrane stavke?"_qs});
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE id IN (?, ?)"_qs, {ids.at(0), ids.at(1)}).toInt(), 0);
    // Both checks are needed: the one above shows that the two selected articles are gone, this
    // one that no others went with them.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije - 2);
}

void TstOnlineIzbornik::prava_data()
{
    QTest::addColumn<int>("izmjeni");
    QTest::addColumn<int>("admin");
    QTest::newRow("administrator") << 1 << 1;
    QTest::newRow("bez izmjene") << 0 << 1;
    QTest::newRow("nije administrator") << 1 << 0;
    QTest::newRow("nije administrator, bez izmjene") << 0 << 0;
}

// Without the edit right every top-level item is off but the deletion; "Obrada podataka" needs
// an administrator with the edit right.
void TstOnlineIzbornik::prava()
{
    QFETCH(int, izmjeni);
    QFETCH(int, admin);
    Trgovina t;
    t.execute(u"UPDATE UserMenu SET Izmjeni = ?, Obrisi = 1 WHERE Idg = 28"_qs, {izmjeni});
    t.execute(u"UPDATE Users SET Admin = ?"_qs, {admin});
    // The administrator flag is set in the Users table and in the session alike. The comparison
    // after otvori makes sure that opening the form left the session value as the case needs it.
    t.g->session().UserAdmin = admin;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QCOMPARE(t.g->session().UserAdmin, admin);

    const auto* iz = f->izbornik();
    QStringList ukljuceni;
    for (QAction* a : iz->PopupMenu1->actions())
        if (a->isEnabled()) ukljuceni << a->text();
    // Items whose commands are not built stay off for everyone.
    QStringList izgradjeni;
    // The expected list starts from the items that have commands, so building another item later
    // needs no change here. With izmjeni 0 only the deletion remains; with izmjeni 1 and admin 0
    // everything built remains except "Obrada podataka".
    for (QAction* a : iz->PopupMenu1->actions())
        if (!catalog::IzbornikOnline::nijeIzgradjeno(a)) izgradjeni << a->text();
    QStringList ocekivani;
    for (const QString& n : izgradjeni) {
        if (n == u"Obriši označene artikle"_qs) ocekivani << n;
        else if (n == u"Obrada podataka"_qs) {
            if (izmjeni == 1 && admin == 1) ocekivani << n;
        } else if (izmjeni == 1) {
            ocekivani << n;
        }
    }
    QCOMPARE(ukljuceni, ocekivani);
    // The expectation comes from nijeIzgradjeno itself. If that reported too many items as not
    // built, the lists could still agree, so two items that must be built are named outright.
    QVERIFY(izgradjeni.contains(u"Obrada podataka"_qs));
    QVERIFY(izgradjeni.contains(u"Status artikla"_qs));
    QCOMPARE(stavka(f, u"Status artikla"_qs)->isEnabled(), izmjeni == 1);
    QCOMPARE(stavka(f, u"Promocija"_qs)->isEnabled(), izmjeni == 1);
    QCOMPARE(stavka(f, u"Izbor kolona"_qs)->isEnabled(), izmjeni == 1);
    QCOMPARE(stavka(f, u"Obrada podataka"_qs)->isEnabled(), izmjeni == 1 && admin == 1);

    // A flag item reached anyway changes nothing without the edit right.
    t.execute(u"UPDATE Artikli SET Status = 0"_qs);
    odaberi(f, kRedovi);
    // Triggers the item by its path without opening the menu above it, so the right has to hold
    // for the item as well. With izmjeni 1 three articles change, otherwise none.
    stavka(f, u"Status artikla/Artikl je aktivan"_qs)->trigger();
    dovrsi(f);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Status = 1"_qs).toInt(), izmjeni == 1 ? kRedovi.size() : 0);
}

// The option captions come from section "Artikli" of the program's INI file when the list shows.
void TstOnlineIzbornik::nasloviIzIni()
{
    Trgovina t;
    // The settings must be in place before otvori, as the captions are read when the list shows.
    // The file lies in the shop's own directory, so no real QEL.ini is touched.
    t.g->QelIni = std::make_unique<QSettings>(t.dir.filePath(u"QEL.ini"_qs), QSettings::IniFormat);
    t.g->QelIni->setValue(u"Artikli/Opcija3"_qs, u"Boja"_qs);
    t.g->QelIni->setValue(u"Artikli/OpcijaText1Titl"_qs, u"Materijal"_qs);
    t.g->QelIni->setValue(u"Artikli/OpcijaFloat2Titl"_qs, u"Snaga"_qs);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const auto* iz = f->izbornik();

    QStringList opcije;
    for (QAction* a : stavka(f, u"Ostale opcije"_qs)->menu()->actions()) opcije << a->text();
    QCOMPARE(opcije, (QStringList{u"Opcija 1"_qs, u"Opcija 2"_qs, u"Boja"_qs, u"Opcija 4"_qs, u"Opcija 5"_qs, u"Opcija 6"_qs,
                                  u"Opcija 7"_qs, u"Opcija 8"_qs, u"Opcija 9"_qs, u"Opcija 10"_qs}));
    QStringList ostale;
    // Entries that open a submenu are skipped; the comparison covers only the direct items, two of
    // which carry captions from the INI file.
    for (QAction* a : stavka(f, u"Podaci za artikl/Ostale informacije"_qs)->menu()->actions())
        if (!a->menu()) ostale << a->text();
    QCOMPARE(ostale, (QStringList{u"Opcija broj 1"_qs, u"Snaga"_qs, u"Materijal"_qs, u"Opcija text 2"_qs, u"ERP code"_qs,
                                  u"Bar kod"_qs}));
    // Paths follow the visible caption, so after the renaming the default name no longer finds
    // anything.
    QCOMPARE(iz->stavka(u"Ostale opcije/Opcija 3"_qs), nullptr);

    // The renamed option still sets its own column.
    t.execute(u"UPDATE Artikli SET Opcija3 = 0"_qs);
    const QList<qint64> ids = odaberi(f, kRedovi);
    stavka(f, u"Ostale opcije/Boja/Uključi opciju"_qs)->trigger();
    dovrsi(f);
    QCOMPARE(t.ids(u"SELECT id FROM Artikli WHERE Opcija3 = 1 ORDER BY id"_qs), ids);
}

void TstOnlineIzbornik::kasnije_data()
{
    QTest::addColumn<QString>("put");
    // One sample for each kind of unfinished item, not a full list. When one of them gets its
    // command, its row has to go or be replaced by another of the same kind.
    QTest::newRow("postavljač") << u"Podaci za artikl/Garancija artikla"_qs;
    QTest::newRow("postavljač opcije") << u"Podaci za artikl/Ostale informacije/Opcija text 1"_qs;
    QTest::newRow("dijalog") << u"Podaci za artikl/Informacije za dostavu/Mjera"_qs;
    QTest::newRow("dijalog omogućen pri prikazu") << u"Podaci za artikl/Kompleti"_qs;
    QTest::newRow("dijalog drugog dijela") << u"SEO/Title"_qs;
    QTest::newRow("naredba") << u"Dupliciraj artikl"_qs;
    QTest::newRow("naredba u podizborniku") << u"Obrada podataka/Provjeri artikle/Provjeri i označi artikle sa neispravnom kategorijom"_qs;
    QTest::newRow("umjetna inteligencija") << u"Podaci za artikl/GPT"_qs;
    QTest::newRow("tehničke specifikacije") << u"Tehničke specifikacije"_qs;
    QTest::newRow("korisničke procedure") << u"Korisničke procedure"_qs;
    QTest::newRow("stickers") << u"Stickers"_qs;
}

// Items whose work comes later are there, off, and say so.
void TstOnlineIzbornik::kasnije()
{
    QFETCH(QString, put);
    QAction* a = stavka(m_f, put);
    QVERIFY(!a->isEnabled());
    QCOMPARE(a->statusTip(), u"Još nije dostupno"_qs);
    // prava filters the menu with this same function, so it must agree with the disabled state and
    // the status tip the user sees.
    QVERIFY(catalog::IzbornikOnline::nijeIzgradjeno(a));
}

// Opening the menu over the grid tests the stickers and the AI parameter again.
void TstOnlineIzbornik::pripremaPriOtvaranju()
{
    Trgovina t;
    // Starts with no stickers and the AI parameter on, so the first opening must hide "Stickers",
    // while "GPT" has to stay off although its parameter allows it.
    t.execute(u"DELETE FROM Stickers"_qs);
    t.execute(u"UPDATE Parametri SET GPT = 1"_qs);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QMenu* menu = f->izbornik()->PopupMenu1;
    QAction* stickers = stavka(f, u"Stickers"_qs);

    desniKlik(f);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!stickers->isVisible());
    // Closes the menu so that the next isVisible check proves a second opening and not the first
    // one still showing.
    menu->hide();

    // The row is added while the form is already open. "Stickers" can appear only if the table is
    // queried again at the next opening.
    t.execute(u"INSERT INTO Stickers (Naziv, Active) VALUES ('Novo', 1)"_qs);
    desniKlik(f);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(stickers->isVisible());
    // Having stickers makes the item visible but not usable, because its commands are not built.
    QVERIFY(!stickers->isEnabled());
    QVERIFY(!stavka(f, u"Podaci za artikl/GPT"_qs)->isEnabled());
    menu->hide();
    QCOMPARE(t.g->upozorenja, QStringList());

    // Clicking a subcategory does not enable an item whose dialog is not there.
    QTreeWidgetItem* pod = nullptr;
    // Takes the first child of the first top-level group that has children; the loop ends as soon
    // as one is found. If no group has any, the check below stops the case before a null item is
    // used.
    for (int i = 0; i < f->cxGrupe->topLevelItemCount() && !pod; ++i)
        if (f->cxGrupe->topLevelItem(i)->childCount() > 0) pod = f->cxGrupe->topLevelItem(i)->child(0);
    QVERIFY(pod);
    f->cxGrupe->setCurrentItem(pod);
    // Lets the list settle after the change of category, so the item is tested in its final state
    // and not before the form has reacted.
    cekaj(f);
    QVERIFY(!stavka(f, u"Tehničke specifikacije"_qs)->isEnabled());
}

// Supplies main() with the application object the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstOnlineIzbornik)
#include "tst_online_izbornik.moc"
