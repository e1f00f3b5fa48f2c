/*
 * Drives the cart tab, the abandoned-cart dialog and the customer picker as a user would, by
 * clicks, keys and menu actions, then checks widgets, database rows and recorded procedure calls.
 * Each test builds its own TestKontekst, which supplies the database and session, takes scripted
 * answers to questions and gathers warnings and notices for comparison. Most tests use embedded
 * procedures, some replaced by a Snimac so that arguments can be checked without touching any
 * cart; the last test repeats the main path against a running TdsServer. Seeding, recorders and
 * scripted answers have to be in place before the action that uses them.
 */
#include "data/Data.h"
#include "data/Data2.h"
#include "db/StoredProc.h"
#include "orders/Kosarice.h"
#include "orders/NapustenaKosarica.h"
#include "orders/NoviKupac.h"
#include "support/TdsServer.h"
#include "support/TestKontekst.h"
#include "ui/ServerModel.h"
#include "ui/TablicaServera.h"
#include "ui/Vezani.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using orders::TabKosarica;
using orders::TFAbandonedCart;
using orders::TFNoKorisnici;

namespace {

// Full rights. The second and fourth places matter most here: bezStavkiIliPrava puts zeros there
// and expects create and delete to be disabled.
const ui::Prava kSvaPrava{1, 1, 1, 1};
// The demo shop's carts: a visitor's (1) and Petra Novak's (2).
const QString kWeb1 = u"w-7f3a9c21e4b8"_qs;
// A cart carries one of the two ids and null for the other, so the procedures are expected to get
// {null, kWeb1} or {kUser2, null}.
const QString kUser2 = u"2d8b5e9a-7c63-4f4d-9e3a-5b3c4d9f1a03"_qs;

// `priprema` holds SQL that seeds the case. `prijava` is false just for the SQL Server test, which
// logs in itself once its server runs.
PostavkeKonteksta postavke(QStringList priprema = {}, bool prijava = true)
{
    PostavkeKonteksta p;
    p.priprema = priprema;
    p.prijava = prijava;
    return p;
}

// Types through key events so that the editor's own signals fire, which setText would not do for
// editingFinished. Delete empties the field even when `tekst` is empty, and Return finishes the
// edit.
void upisi(QLineEdit* e, const QString& tekst)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, tekst);
    QTest::keyClick(e, Qt::Key_Return);
}

// Focuses the row whose first column shows `id` and adds it to the selection.
bool izaberi(QTableView* grid, const QVariant& id, bool dodaj = false)
{
    // Ids are compared as text, so the int 1 matches a cell holding "1" whatever its type. The
    // first match wins; false means no loaded row has the id, and callers wrap the call in QVERIFY
    // to stop there.
    QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data(Qt::EditRole).toString() == id.toString()) {
            // The current row moves in both modes; `dodaj` decides whether earlier rows stay
            // selected. That is how a test gets two selected carts with the focus on the second.
            // The Rows flag selects whole rows, which selectedRows() needs to count them.
            grid->selectionModel()->setCurrentIndex(m->index(r, 0), (dodaj ? QItemSelectionModel::Select
                                                                             : QItemSelectionModel::ClearAndSelect)
                                                                        | QItemSelectionModel::Rows);
            return true;
        }
    return false;
}

// A procedure of the shop replaced by one that records its calls, for the life of the object.
struct Snimac {
    explicit Snimac(const QString& ime) : ime(ime)
    {
        // The existing procedure has to be saved before add() replaces it. If none is registered,
        // `izvorni` stays empty, and the destructor reads that as nothing to restore.
        if (const db::EmbeddedProcedure* p = db::ProcedureRegistry::find(ime)) izvorni = *p;
        // The lambda holds `this`, so the object must stay at its address and outlive every call.
        // It neither touches the connection nor fills the result, so a recorded create or delete
        // leaves the data as it was.
        db::ProcedureRegistry::add(ime, [this](db::Connection&, db::ProcArgs& args, db::ResultSet&) {
            pozivi << QVariantList{args.in(u"User_Id"_qs), args.in(u"WebKorisnikId"_qs)};
        });
    }
    ~Snimac()
    {
        // The registry is shared by all tests in the process, so a recorder left behind would be
        // called by later ones through a dead pointer.
        if (izvorni) db::ProcedureRegistry::add(ime, izvorni);
        else db::ProcedureRegistry::remove(ime);
    }
    QString ime;
    db::EmbeddedProcedure izvorni;
    // One entry per call, oldest first, each as {User_Id, WebKorisnikId}.
    QList<QVariantList> pozivi;
};

// Runs `fn` on the next modal dialog once it is shown, then closes it.
void uDijalogu(std::function<void(QWidget*)> fn, bool* vidjen)
{
    // Call this before the click that opens the dialog: a modal dialog blocks the caller in its
    // own event loop, and the timer is what still runs inside it.
    auto* t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, t, [t, fn, vidjen] {
        QWidget* w = QApplication::activeModalWidget();
        // No dialog yet, so the timer keeps polling every 20 ms.
        if (!w) return;
        // Stopped before `fn` runs, so that events processed in there cannot start a second round.
        // Deletion is deferred because the running lambda belongs to the timer's connection.
        t->stop();
        t->deleteLater();
        *vidjen = true;
        fn(w);
        // Reached even when a QVERIFY inside `fn` fails, since that returns from `fn` alone.
        // Without the reject the click that opened the dialog would never return.
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    t->start();
}

// Turns each row into one string with its columns joined by '|', so a whole row compares at once:
// PopustPosto 0 and PopustIznos 10 give "0|10".
QStringList redovi(TestKontekst& k, const QString& sql, const QVariantList& v = {})
{
    QStringList out;
    const db::ResultSet rs = k.baza().query(sql, v);
    for (int r = 0; r < rs.size(); ++r) {
        QStringList red;
        for (int c = 0; c < rs.columns.count(); ++c) red << rs.value(r, c).toString();
        out << red.join(u'|');
    }
    return out;
}

// The test server's declarations of the carts' procedures: the carts, and creating or deleting
// one, which also leaves a trace in CartAbandoned's names.
const char* const kProcedure = R"json([
  {"name": "PCartHead", "parameters": [],
   "body": ["SELECT h.*, COALESCE(k.PuniNaziv, h.DIme || ' ' || h.DPrezime) AS Korisnik, '' AS TrgovinaNaziv FROM CartHead h LEFT JOIN Korisnici k ON k.id = h.CustomerId ORDER BY h.id"]},
  {"name": "CartHead_Kreiraj", "parameters": [{"name": "User_Id"}, {"name": "WebKorisnikId"}],
   "body": ["INSERT INTO CartAbandoned (Naziv) VALUES ('kreiraj ' || COALESCE(:User_Id, '-') || ' ' || COALESCE(:WebKorisnikId, '-'))"]},
  {"name": "CartHead_Brisi", "parameters": [{"name": "User_Id"}, {"name": "WebKorisnikId"}],
   "body": ["DELETE FROM CartHead WHERE User_Id = :User_Id OR WebKorisnikId = :WebKorisnikId"]}
])json";

}  // namespace

// Qt Test runs the private slots in declaration order; a slot named with the suffix _data supplies
// the rows for its namesake, which then runs once per row.
class TstKosarice : public QObject {
    Q_OBJECT
private slots:
    void popis();
    void kreirajNarudzbu();
    void bezStavkiIliPrava();
    void brisanje_data();
    void brisanje();
    void kopiranje();
    void postotakIliIznos_data();
    void postotakIliIznos();
    void pravaNapustene_data();
    void pravaNapustene();
    void trazenjeKupca();
    void novaNarudzbaKupca();
    void naSqlServeru();
};

// The tab opens the carts once shown; the footers count and sum them.
void TstKosarice::popis()
{
    TestKontekst k;
    TabKosarica tab(k, kSvaPrava);
    // Building the tab must not query yet; the carts load in prikazan().
    QVERIFY(!k.podaci()->CartHead->isOpen());
    tab.prikazan();
    QCOMPARE(tab.head->model()->rowCount(), 2);
    QCOMPARE(tab.cxBroj->text(), u"2"_qs);
    const double sve = k.scalar(u"SELECT SUM(SveUkupno) FROM CartHead"_qs).toDouble();
    // The footer is expected in Croatian format with two decimals, so the sum is formatted the
    // same way instead of being compared as a number.
    QCOMPARE(tab.cxSveukupno->text(), QLocale(QLocale::Croatian, QLocale::Croatia).toString(sve, 'f', 2));
    QVERIFY(izaberi(tab.head, 1));
    // The articles follow the focused cart: two for cart 1, then one once the focus moves to cart
    // 2.
    QCOMPARE(tab.item->model()->rowCount(), 2);
    QCOMPARE(tab.cxBrojStavki->text(), u"2"_qs);
    QVERIFY(izaberi(tab.head, 2));
    QCOMPARE(tab.item->model()->rowCount(), 1);
    QCOMPARE(tab.head->model()->headerData(6, Qt::Horizontal).toString(), u"Telefon"_qs);
    QVERIFY(tab.head->isColumnHidden(14));
    QCOMPARE(k.upozorenja, QStringList());
}

// Only the focused cart becomes an order, however many are selected; the list hears of it.
void TstKosarice::kreirajNarudzbu()
{
    Snimac kreiraj(u"CartHead_Kreiraj"_qs);
    TestKontekst k;
    TabKosarica tab(k, kSvaPrava);
    QSignalSpy kreirana(&tab, &TabKosarica::narudzbaKreirana);
    tab.prikazan();
    QVERIFY(izaberi(tab.head, 1));
    // Cart 1 stays selected while cart 2 takes the focus, so a loop over the selection would
    // record two calls where one is expected.
    QVERIFY(izaberi(tab.head, 2, true));
    QCOMPARE(tab.head->selectionModel()->selectedRows().size(), 2);
    tab.cxKreiraj->click();
    QCOMPARE(kreiraj.pozivi, (QList<QVariantList>{{kUser2, QVariant()}}));
    QCOMPARE(kreirana.count(), 1);
    QCOMPARE(k.obavijesti, QStringList{u"Narudžba je kreirana!"_qs});

    QVERIFY(izaberi(tab.head, 1));
    // The menu action has to take the same path as the button: one more call and one more signal,
    // this time with the visitor's id in second place.
    tab.KreirajNarudzbu->trigger();
    QCOMPARE(kreiraj.pozivi.last(), (QVariantList{QVariant(), kWeb1}));
    QCOMPARE(kreirana.count(), 2);
    QCOMPARE(k.upozorenja, QStringList());
}

// A cart without articles, no selection or no right to add: nothing is created.
void TstKosarice::bezStavkiIliPrava()
{
    Snimac kreiraj(u"CartHead_Kreiraj"_qs);
    // Cart 3 gets a head and no articles, the state in which creating an order has to be declined.
    TestKontekst k(postavke({u"INSERT INTO CartHead (id, WebKorisnikId, DIme, DPrezime) VALUES (3, 'w-prazna', 'Ana', 'Prazna')"_qs}));
    TabKosarica tab(k, kSvaPrava);
    tab.prikazan();
    QVERIFY(izaberi(tab.head, 3));
    QCOMPARE(tab.item->model()->rowCount(), 0);
    tab.kreirajNarudzbu();
    tab.head->clearSelection();
    QVERIFY(izaberi(tab.head, 1));
    // Clearing the selection leaves row 1 current, so kreirajNarudzbu() has to look at the
    // selection and not just at the current index.
    tab.head->selectionModel()->clearSelection();
    tab.kreirajNarudzbu();

    TabKosarica bez(k, {1, 0, 1, 0});
    QVERIFY(!bez.cxKreiraj->isEnabled());
    QVERIFY(!bez.KreirajNarudzbu->isEnabled());
    QVERIFY(!bez.cxObrisi->isEnabled());
    QVERIFY(izaberi(bez.head, 1));
    // Called directly, past the disabled button and action, so the method itself has to check the
    // right to add.
    bez.kreirajNarudzbu();
    // One check covers all three attempts: the empty cart, the missing selection and the missing
    // right.
    QCOMPARE(kreiraj.pozivi, QList<QVariantList>());
    QCOMPARE(k.obavijesti, QStringList());
}

void TstKosarice::brisanje_data()
{
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<int>("poziva");
    QTest::newRow("yes") << true << 1;
    QTest::newRow("no") << false << 0;
}

// Deleting asks first, naming the buyer; Yes deletes the focused cart.
void TstKosarice::brisanje()
{
    QFETCH(bool, odgovor);
    Snimac brisi(u"CartHead_Brisi"_qs);
    TestKontekst k;
    TabKosarica tab(k, kSvaPrava);
    tab.prikazan();
    QVERIFY(izaberi(tab.head, 2));
    // The answer is queued before the trigger because the question is asked and answered within
    // that call.
    k.odgovori = {odgovor};
    tab.ObrisiNarudzbu->trigger();
    QCOMPARE(k.pitanja, QStringList{u"Želite li obrisati narudžbu kupca Novak Petra?"_qs});
    // QTEST compares with the column of the same name and needs the same type, hence the cast from
    // qsizetype to the column's int.
    QTEST(int(brisi.pozivi.size()), "poziva");
    // After No the list is empty and first() would be invalid, so the arguments are checked for
    // Yes alone.
    if (odgovor) QCOMPARE(brisi.pozivi.first(), (QVariantList{kUser2, QVariant()}));
}

void TstKosarice::kopiranje()
{
    TestKontekst k;
    TabKosarica tab(k, kSvaPrava);
    tab.prikazan();
    QVERIFY(izaberi(tab.head, 1));
    const QList<QPair<QString, QString>> slucajevi{{u"Kopiraj Email adresu"_qs, u"tomislav.juric@demo.example"_qs},
                                                   {u"Kopiraj naziv korisnika"_qs, u"Tomislav Jurić"_qs},
                                                   {u"Kopiraj broj telefona"_qs, u"+385 51 555 0605"_qs}};
    for (const auto& [stavka, ocekivano] : slucajevi) {
        QAction* a = nullptr;
        for (QAction* x : tab.izbornik->actions())
            if (x->text() == stavka) a = x;
        QVERIFY2(a, qPrintable(stavka));
        // Cleared each time, so that text left by the previous item cannot pass for a fresh copy.
        QGuiApplication::clipboard()->clear();
        a->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), ocekivano);
    }
    QCOMPARE(k.obavijesti, QStringList());
}

// Leaving the amount with a number above zero clears the percent, and the other way round;
// zero written in any way clears nothing.
void TstKosarice::postotakIliIznos_data()
{
    QTest::addColumn<bool>("iznos");   // the amount is typed (else the percent)
    QTest::addColumn<QString>("upisano");
    QTest::addColumn<QString>("ocekivano");   // PopustPosto|PopustIznos in the database
    // Amount rows start from 5|0. Typing 10 sets the amount and clears the percent, giving 0|10; a
    // typed zero leaves 5|0.
    QTest::newRow("amount 10") << true << u"10"_qs << u"0|10"_qs;
    QTest::newRow("amount 0") << true << u"0"_qs << u"5|0"_qs;
    QTest::newRow("amount 0,0") << true << u"0,0"_qs << u"5|0"_qs;
    QTest::newRow("amount 00") << true << u"00"_qs << u"5|0"_qs;
    QTest::newRow("amount 0,5") << true << u"0,5"_qs << u"0|0.5"_qs;
    // The percent row starts from 0|20, so 15 has to clear the amount and give 15|0.
    QTest::newRow("percent 15 on an amount") << false << u"15"_qs << u"15|0"_qs;
}

void TstKosarice::postotakIliIznos()
{
    QFETCH(bool, iznos);
    QFETCH(QString, upisano);
    // The field that is not typed into starts above zero; otherwise there would be nothing to see
    // cleared.
    TestKontekst k(postavke({iznos ? u"UPDATE CartAbandoned SET PopustPosto = 5, PopustIznos = 0"_qs
                                   : u"UPDATE CartAbandoned SET PopustPosto = 0, PopustIznos = 20"_qs}));
    TFAbandonedCart f(k, kSvaPrava);
    upisi(iznos ? f.cxPopustIznos : f.cxPopustPosto, upisano);
    f.cxPotvrdi->click();
    // value(0) yields an empty string if the table has no row, so the comparison fails instead of
    // reading past the end.
    QTEST(redovi(k, u"SELECT PopustPosto, PopustIznos FROM CartAbandoned"_qs).value(0), "ocekivano");
    QCOMPARE(k.upozorenja, QStringList());
}

// The rules' own rights (help number 54): without entry the dialog is refused; with it the
// dialog applies them; the rights of the tab and of the session stay as they were.
void TstKosarice::pravaNapustene_data()
{
    // An empty list stands for no UserMenu row at all, which has to be refused just like Ulaz = 0.
    QTest::addColumn<QList<int>>("prava");   // Ulaz, Dodaj, Izmjeni, Obrisi of number 54
    QTest::addColumn<bool>("otvoren");
    QTest::newRow("no entry") << QList<int>{0, 1, 1, 1} << false;
    QTest::newRow("no row") << QList<int>() << false;
    QTest::newRow("entry only") << QList<int>{1, 0, 0, 0} << true;
    QTest::newRow("all") << QList<int>{1, 1, 1, 1} << true;
}

void TstKosarice::pravaNapustene()
{
    QFETCH(QList<int>, prava);
    QFETCH(bool, otvoren);
    // Any existing row for 54 goes first, so the case runs with exactly the rights it inserts, or
    // with none.
    QStringList priprema{u"DELETE FROM UserMenu WHERE Idg = 54"_qs};
    if (!prava.isEmpty())
        priprema << u"INSERT INTO UserMenu (Idg, Naziv, Ulaz, Dodaj, Izmjeni, Obrisi, UserId) SELECT 54, 'Napuštena košarica', %1, %2, %3, %4, Id "
                    "FROM Users WHERE Naziv = 'admin'"_qs.arg(prava[0]).arg(prava[1]).arg(prava[2]).arg(prava[3]);
    TestKontekst k(postavke(priprema));
    TabKosarica tab(k, kSvaPrava);
    tab.prikazan();
    data::Session& s = k.session();
    // All session rights are set to 1, so a dialog that wrote its own rights into the session
    // would show in the comparison at the end.
    s.VUlaz = s.VDodaj = s.VIzmjeni = s.VObrisi = 1;

    bool vidjen = false;
    QList<bool> stanje;
    uDijalogu([&](QWidget* w) {
        auto* f = qobject_cast<TFAbandonedCart*>(w);
        QVERIFY(f);
        stanje = {f->cxDodaj->isEnabled(), f->urednici->isEnabled(), f->cxObrisi->isEnabled()};
    }, &vidjen);
    tab.cxNapustena->click();
    // A refused click returns at once. 60 ms gives the 20 ms poll about three ticks to notice a
    // dialog that should not be there.
    if (!otvoren) QTest::qWait(60);
    QCOMPARE(vidjen, otvoren);
    if (otvoren) {
        // Ulaz decides whether the dialog opens; the other three map to the add button, the
        // editors and the delete button. "entry only" therefore expects all three disabled.
        // Indexing `prava` is valid here because each row that opens has four values.
        QCOMPARE(stanje, (QList<bool>{prava[1] == 1, prava[2] == 1, prava[3] == 1}));
        QCOMPARE(k.upozorenja, QStringList());
    } else {
        QCOMPARE(k.upozorenja, QStringList{u"Nemate pravo pristupa! Kontaktirajte administratora."_qs});
    }
    // Nothing else lost its rights.
    QCOMPARE((QList<int>{s.VUlaz, s.VDodaj, s.VIzmjeni, s.VObrisi}), (QList<int>{1, 1, 1, 1}));
    QVERIFY(tab.cxKreiraj->isEnabled());
    QVERIFY(tab.cxObrisi->isEnabled());
}

// The picker's search: the name holds the typed text, each character literal; Esc lists all.
void TstKosarice::trazenjeKupca()
{
    TestKontekst k;
    TFNoKorisnici p(k);
    // The model loads in the background, so each load or search is followed by cekaj() before rows
    // are counted.
    QVERIFY(p.model()->cekaj());
    QCOMPARE(p.model()->rowCount(), 4);
    QCOMPARE(p.cxBroj->text(), u"4"_qs);
    QVERIFY(!p.cxNoviKorisnik->isEnabled());
    QVERIFY(p.grid->isColumnHidden(3));
    QCOMPARE(p.model()->headerData(2, Qt::Horizontal).toString(), u"Grupa korisnika"_qs);

    p.cxTrazi->setText(u"50%_x"_qs);
    QTest::keyClick(p.cxTrazi, Qt::Key_Return);
    QVERIFY(p.model()->cekaj());
    QVariantList params;
    // The inner query filters and pages the ids; the outer one joins the group name for that page.
    // The order is repeated outside because IN keeps none.
    QCOMPARE(p.model()->upitStranice(0, &params),
             u"SELECT k.id, k.PuniNaziv, g.Naziv AS NazivGrupe, k.CustomerGUID FROM \"Korisnici\" k LEFT OUTER JOIN "
             "\"KorisniciGrupa\" g ON g.id = k.Grupa WHERE k.id IN (SELECT k.id FROM \"Korisnici\" k WHERE k.PuniNaziv LIKE ? "
             "ESCAPE '\\' ORDER BY k.id DESC LIMIT ? OFFSET ?) ORDER BY k.id DESC"_qs);
    // "50%_x" becomes %50\%\_x%: the outer percent signs mean "contains", the escaped ones match
    // literally. Then come the page size, 200, and the offset, 0.
    QCOMPARE(params, (QVariantList{u"%50\\%\\_x%"_qs, 200, 0}));
    QCOMPARE(p.model()->rowCount(), 0);

    p.cxTrazi->setText(u"novak"_qs);
    p.cxTraziGumb->click();
    QVERIFY(p.model()->cekaj());
    QCOMPARE(p.model()->rowCount(), 1);
    QCOMPARE(p.model()->vrijednost(0, u"PuniNaziv"_qs).toString(), u"Novak Petra"_qs);

    QTest::keyClick(&p, Qt::Key_Escape);
    // Esc with a search clears it and leaves the picker open.
    QVERIFY(p.model()->filter().isEmpty());
    QCOMPARE(p.result(), 0);
    QVERIFY(p.model()->cekaj());
    QCOMPARE(p.model()->rowCount(), 4);

    // An empty box searches nothing.
    p.cxTrazi->clear();
    p.trazi();
    QVERIFY(p.model()->filter().isEmpty());
}

// Picking a customer while another customer's order is focused makes a new order for the one
// picked and leaves the other order as it was.
void TstKosarice::novaNarudzbaKupca()
{
    TestKontekst k;
    const QString stupci = u"id, KorisnikId, KorisnikGUID, Status, SveUkupno, Rate"_qs;
    db::Dataset& head = *k.podaci()->OrderHead;
    head.setParam(u"Id"_qs, 5);
    head.open();
    const QVariant kupacNarudzbe = head.value(u"KorisnikId"_qs);
    // Customer 2 is picked below, so order 5 has to belong to someone else; otherwise an
    // overwritten customer would go unnoticed.
    QVERIFY(kupacNarudzbe.toInt() != 2);
    // The row is kept as text before the pick and compared column by column afterwards.
    const QStringList prije = redovi(k, u"SELECT "_qs + stupci + u" FROM OrderHead WHERE id = 5"_qs);
    const int narudzbi = k.scalar(u"SELECT COUNT(*) FROM OrderHead"_qs).toInt();

    TFNoKorisnici p(k);
    QVERIFY(p.model()->cekaj());
    const int red = p.model()->red(2);
    QVERIFY(red >= 0);
    p.grid->setCurrentIndex(p.model()->index(red, 1));
    p.cxDodaj->click();
    QCOMPARE(p.result(), int(QDialog::Accepted));
    QVERIFY(p.novaNarudzba().toInt() > 0);
    QCOMPARE(k.scalar(u"SELECT COUNT(*) FROM OrderHead"_qs).toInt(), narudzbi + 1);
    QCOMPARE(redovi(k, u"SELECT KorisnikId, KorisnikGUID, Rate FROM OrderHead WHERE id = ?"_qs, {p.novaNarudzba()}),
             QStringList{u"2|9e3f5a21-2c4d-4b6e-9f7a-8b9c0d1e2f02|0"_qs});
    QCOMPARE(redovi(k, u"SELECT "_qs + stupci + u" FROM OrderHead WHERE id = 5"_qs), prije);
    // The open dataset is checked apart from the table: a pending edit on the focused order would
    // not show in the query above.
    QCOMPARE(head.value(u"KorisnikId"_qs), kupacNarudzbe);
    QCOMPARE(k.upozorenja, QStringList());

    // A refused insert keeps the picker open.
    k.execute(u"CREATE TRIGGER bez_narudzbi BEFORE INSERT ON OrderHead BEGIN SELECT RAISE(ABORT, 'Nema novih narudžbi'); END"_qs);
    TFNoKorisnici druga(k);
    QVERIFY(druga.model()->cekaj());
    // Emits the grid's signal directly, which covers the double-click route to the same insert.
    druga.grid->doubleClicked(druga.grid->currentIndex());
    QCOMPARE(druga.result(), 0);
    QVERIFY(!druga.novaNarudzba().isValid());
    // No warning had been raised up to here, so a size of 1 means the refusal was reported exactly
    // once.
    QCOMPARE(k.upozorenja.size(), 1);
}

// The carts and the picker on SQL Server, through the real client stack.
void TstKosarice::naSqlServeru()
{
    TestKontekst k(postavke({}, false));
    const QString procedure = k.dir.filePath(u"procedures.json"_qs);
    QFile f(procedure);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kProcedure) > 0);
    // Closing flushes the JSON to disk before the server is told to read it.
    f.close();
    TdsServer server;
    QString error;
    QVERIFY2(server.start(k.file, u"qel"_qs, u"Tds-lozinka-1"_qs, k.dir.filePath(u"server.log"_qs),
                          {u"--procedures"_qs, procedure}, error),
             qPrintable(error));
    k.session().NazivKonekcije = u"Test"_qs;
    k.session().UserNaziv = u"admin"_qs;
    // As the program's login: the password at hand for the picker's own connection.
    db::ConnectionParams cp = server.params();
    // The lambda keeps its own copy of the password, so it works after `cp` is gone.
    cp.passwordSource = [lozinka = cp.password] { return lozinka; };
    QVERIFY2(k.prijava().SpojiSeNaBazu(cp, u"admin"_qs, PostavkeKonteksta().lozinka), qPrintable(k.upozorenja.join(u'\n')));
    // Marks the log's end after login, so the checks below see just what the carts and the picker
    // sent.
    const qsizetype od = server.log().size();

    {
        TabKosarica tab(k, kSvaPrava);
        tab.prikazan();
        QCOMPARE(tab.head->model()->rowCount(), 2);
        QVERIFY(izaberi(tab.head, 1));
        QCOMPARE(tab.item->model()->rowCount(), 2);
        tab.cxKreiraj->click();
        QVERIFY(izaberi(tab.head, 2));
        k.odgovori = {true};
        tab.cxObrisi->click();
        // The declared CartHead_Brisi really deletes. Petra's cart matches by User_Id; the null
        // WebKorisnikId equals nothing in SQL, so the visitor's cart remains.
        QCOMPARE(tab.head->model()->rowCount(), 1);
    }
    // The trace left by CartHead_Kreiraj writes '-' for a null argument, so the visitor's cart
    // gives "kreiraj - w-7f3a9c21e4b8". It shows that both arguments arrived, null included.
    QCOMPARE(k.scalar(u"SELECT COUNT(*) FROM CartAbandoned WHERE Naziv = ?"_qs, {u"kreiraj - "_qs + kWeb1}).toInt(), 1);
    QVariant nova;
    {
        TFNoKorisnici p(k);
        QVERIFY(p.model()->cekaj());
        QCOMPARE(p.model()->rowCount(), 4);
        p.cxTrazi->setText(u"Babić"_qs);
        p.trazi();
        QVERIFY(p.model()->cekaj());
        QCOMPARE(p.model()->rowCount(), 1);
        QVariantList params;
        // SQL Server's form of the page query takes the offset before the row count, the reverse
        // of the LIMIT ? OFFSET ? order checked in trazenjeKupca.
        QCOMPARE(p.model()->upitStranice(0, &params),
                 u"SELECT k.id, k.PuniNaziv, g.Naziv AS NazivGrupe, k.CustomerGUID FROM dbo.[Korisnici] k LEFT OUTER JOIN "
                 "dbo.[KorisniciGrupa] g ON g.id = k.Grupa WHERE k.id IN (SELECT k.id FROM dbo.[Korisnici] k WHERE k.PuniNaziv "
                 "LIKE ? ESCAPE '\\' ORDER BY k.id DESC OFFSET ? ROWS FETCH NEXT ? ROWS ONLY) ORDER BY k.id DESC"_qs);
        p.grid->setCurrentIndex(p.model()->index(0, 1));
        p.dodaj();
        // Copied out because the picker is destroyed at the end of this block, while the order is
        // checked after it.
        nova = p.novaNarudzba();
    }
    QVERIFY(nova.toInt() > 0);
    QCOMPARE(k.scalar(u"SELECT KorisnikId FROM OrderHead WHERE id = ?"_qs, {nova}).toInt(), 2);
    QCOMPARE(k.upozorenja, QStringList());
    const QString log = server.log().mid(od);
    QVERIFY2(!log.contains(u"REFUSED"_qs), qPrintable(log));
    QVERIFY2(log.contains(u"EXEC CartHead_Kreiraj"_qs) && log.contains(u"EXEC CartHead_Brisi"_qs), qPrintable(log));
    const QStringList s = server.naredbe(od);
    // contains() on a list needs one entry equal to the whole text, so a changed column, order or
    // condition in the articles query fails here. The log checks above look for a substring.
    QVERIFY2(s.contains(u"SELECT id, CartGuid, CustomerId, WebKorisnikId, User_Id, Sifra, Artikl, Price, Kolicina, Popust, Ukupno, "
                        "PorezPosto, PorezIznos, PorezOsnovica, Created, Slika, WholeSale, VrstaArtikla, Shipping, Supplier, "
                        "PoljeXML, RealPrice, VremenskiPopust, SumPopust, Komplet, Download, PakTezina, CartPakTezina, ErpCode, "
                        "Digital, ShopUserId FROM Cart WHERE WebKorisnikId = @P1 OR User_Id = @P2"_qs),
             qPrintable(s.join(u'\n')));
}

// Supplies main() with an application object, which the widgets and the clipboard need. The moc
// include below it is required because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(TstKosarice)
#include "tst_kosarice.moc"
