/*
 * Drives the order card through its own widgets against a demo shop and checks what reaches the
 * database, the dialogs and the card. A test builds a shop context first and the card after it;
 * the context supplies the answers to questions and records questions, warnings and notices. Most
 * order procedures are replaced by short SQL scripts that log their calls in TestPoziv. One list
 * of these scripts is both registered in the process and written as JSON for the TDS server, so
 * the same expectations hold for both backends. Checks often come in pairs: a direct query shows
 * what was saved, the shared datasets show what the card now displays.
 */
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Narudzbe.h"
#include "db/Dataset.h"
#include "db/StoredProc.h"
#include "orders/Kartica.h"
#include "support/TdsServer.h"
#include "support/TestKontekst.h"
#include "support/WebTrgovina.h"
#include "ui/Vezani.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <memory>

using orders::TFNarudzbaKartica;

namespace {

const QString kLozinka = u"Kartica-lozinka-1"_qs;
// Every card here is opened with these same four values, so a control found disabled in one test
// and enabled in another differs because of the order or the shop parameter.
const ui::Prava kPrava{1, 1, 1, 1};
const QString kEmail = u"ivana.kovacevic@demo.example"_qs;
// The questions are compared as whole lists of whole texts, so a reworded, repeated or extra
// question fails a test.
const QString kPitanjeDostave = u"Oprez! Želite li označiti narudžbu kao dostavljenu?"_qs;
const QString kPitanjeOtkaza = u"Oprez! Želite li otkazati narudžbu?"_qs;
const QString kPitanjeStatusa = u"Želite li obavijestiti kupca o promjeni statusa narudžbe?"_qs;

// Stand-ins of the shop's order procedures: each call is written to TestPoziv; Order_Shipped
// reports the points of TestBodovi, A_Order_Send_Mail gives TestMail's text as MsgText.
struct Postupak {
    QString ime;
    // The names double as the bind names in the statements: a parameter "OrderId" is reached as
    // :OrderId.
    QStringList parametri;
    // Run in this order. A statement that begins with SELECT gives the procedure's result set;
    // with several of them the last would win.
    QStringList naredbe;
    QString msgText;            // the expression of MsgText; empty: none
    bool samoPosluzitelj = false;   // the embedded database has its own
};

const QList<Postupak>& postupci()
{
    // A logged call is its parameters joined by commas, so Order_Shipped for order 1 by user 1 is
    // stored as "1,1". The joining uses ||, which yields NULL as soon as one operand is NULL, so a
    // missing parameter shows up as an empty entry, not a partial one.
    static const QList<Postupak> p = {
        {u"POrderItem"_qs, {u"Id"_qs}, {u"SELECT * FROM OrderItem WHERE OrderId = :Id ORDER BY id"_qs}, {}, true},
        {u"Order_Shipped"_qs,
         {u"OrderId"_qs, u"Korisnik"_qs},
         {u"INSERT INTO TestPoziv (Naziv, Podaci) VALUES ('Order_Shipped', :OrderId || ',' || :Korisnik)"_qs,
          u"UPDATE OrderHead SET Shipped = 1, ShippedDate = '2024-05-02 10:00:00' WHERE id = :OrderId"_qs,
          u"SELECT UkupanIznos, DodanIznos, 0 AS UkupnoReferralPointa, 0 AS DodanIznosReferralPointa FROM TestBodovi"_qs},
         {}},
        {u"SoldNum"_qs, {u"OrderId"_qs}, {u"INSERT INTO TestPoziv (Naziv, Podaci) VALUES ('SoldNum', :OrderId)"_qs}, {}},
        {u"GenerateBon"_qs,
         {u"Koliko"_qs},
         {u"INSERT INTO TestPoziv (Naziv, Podaci) VALUES ('GenerateBon', :Koliko)"_qs,
          u"SELECT 'KOD' || (SELECT COUNT(*) FROM TestPoziv WHERE Naziv = 'GenerateBon') AS Bon"_qs},
         {}},
        {u"Order_Cancel"_qs,
         {u"OrderId"_qs, u"OrderLink"_qs},
         {u"INSERT INTO TestPoziv (Naziv, Podaci) VALUES ('Order_Cancel', :OrderId || ',' || :OrderLink)"_qs,
          u"UPDATE OrderHead SET Canceled = 1, CanceledDate = '2024-05-02 10:00:00' WHERE id = :OrderId"_qs},
         {}},
        {u"A_Order_Send_Mail"_qs,
         {u"Id"_qs, u"Email"_qs, u"OrderLink"_qs, u"Status"_qs, u"Jezik"_qs, u"VrstaMaila"_qs},
         {u"INSERT INTO TestPoziv (Naziv, Podaci) VALUES ('A_Order_Send_Mail', :Id || ',' || :Email || ',' || :OrderLink "
          "|| ',' || :Status || ',' || :Jezik || ',' || :VrstaMaila)"_qs},
         u"(SELECT Poruka FROM TestMail)"_qs},
    };
    return p;
}

QByteArray jsonPostupaka()
{
    QJsonArray sve;
    // Unlike registrirajPostupke, this takes the server-only entries too, so POrderItem is defined
    // for the server and nowhere else here.
    for (const Postupak& p : postupci()) {
        QJsonArray parametri;
        for (const QString& n : p.parametri) parametri.append(QJsonObject{{u"name"_qs, n}});
        QJsonObject o{{u"name"_qs, p.ime}, {u"body"_qs, QJsonArray::fromStringList(p.naredbe)}};
        // MsgText is listed after the inputs as an output with a null default, while its
        // expression travels separately in "outputs" under the same name. The two names must
        // agree.
        if (!p.msgText.isEmpty()) {
            parametri.append(QJsonObject{{u"name"_qs, u"MsgText"_qs}, {u"output"_qs, true}, {u"default"_qs, QJsonValue::Null}});
            o.insert(u"outputs"_qs, QJsonObject{{u"MsgText"_qs, p.msgText}});
        }
        // The parameters go in only now because insert stores the array as it is at that moment; a
        // MsgText appended later would not reach the object.
        o.insert(u"parameters"_qs, parametri);
        sve.append(o);
    }
    return QJsonDocument(sve).toJson();
}

void registrirajPostupke()
{
    for (const Postupak& p : postupci()) {
        if (p.samoPosluzitelj) continue;
        // The entry is captured by value, so the registered function carries its own copy of the
        // names and statements.
        db::ProcedureRegistry::add(p.ime, [p](db::Connection& c, db::ProcArgs& a, db::ResultSet& rezultat) {
            QVariantMap v;
            // One map of inputs serves every statement, even those that use only part of it: the
            // UPDATE of Order_Cancel binds OrderId and ignores OrderLink.
            for (const QString& n : p.parametri) v.insert(n, a.in(n));
            for (const QString& sql : p.naredbe) {
                if (sql.startsWith(u"SELECT"_qs)) rezultat = c.query(sql, v);
                else c.execute(sql, v);
            }
            // The message is evaluated after the statements have run, and only when the caller
            // asked for that output. TestMail holds one row, so the first cell is the whole
            // answer; a NULL there means no text.
            if (!p.msgText.isEmpty() && a.hasOut(u"MsgText"_qs))
                a.setOut(u"MsgText"_qs, c.query(u"SELECT "_qs + p.msgText, v).value(0, 0));
        });
    }
}

// Runs before a test's own statements. TestBodovi and TestMail get exactly one row here, which the
// tests then change with a plain UPDATE; OrderStatusChange starts at 0 so that only tests that set
// it see the other rules.
const QStringList kPriprema = {
    u"CREATE TABLE TestPoziv (id INTEGER PRIMARY KEY AUTOINCREMENT, Naziv TEXT, Podaci TEXT)"_qs,
    u"CREATE TABLE TestBodovi (UkupanIznos INTEGER, DodanIznos INTEGER)"_qs,
    u"INSERT INTO TestBodovi VALUES (0, 0)"_qs,
    u"CREATE TABLE TestMail (Poruka TEXT)"_qs,
    u"INSERT INTO TestMail VALUES (NULL)"_qs,
    u"UPDATE Parametri SET OrderStatusChange = 0"_qs,
};

// The demo shop logged in on the embedded database or, through the TDS test server, as SQL Server.
struct Trgovina {
    std::unique_ptr<TestKontekst> k;
    std::unique_ptr<TdsServer> server;

    // On the embedded database the context logs in by itself. For SQL Server it is created without
    // a login, the server is started on the context's database file, and the login then goes
    // through that server.
    explicit Trgovina(db::Backend baza = db::Backend::Sqlite, const QStringList& priprema = {})
    {
        const bool tds = baza == db::Backend::SqlServer;
        // The test's statements are appended after the common ones, since they update tables and
        // rows the common ones create.
        k = std::make_unique<TestKontekst>(PostavkeKonteksta{.lozinka = kLozinka, .priprema = kPriprema + priprema, .prijava = !tds});
        // Done before the early return, so the registration takes place for both backends.
        registrirajPostupke();
        if (!tds) return;
        const QString json = k->dir.filePath(u"procedure.json"_qs);
        QFile jf(json);
        if (!jf.open(QIODevice::WriteOnly)) qFatal("procedure file");
        jf.write(jsonPostupaka());
        // The file has to be closed before the server gets its path; until then part of the JSON
        // may still sit in the write buffer.
        jf.close();
        // Setup failures end the run with qFatal. QVERIFY would only return from this constructor
        // and let the test go on with a shop that is half built.
        server = std::make_unique<TdsServer>();
        QString error;
        if (!server->start(k->file, u"qel"_qs, u"Tds-lozinka-1"_qs, k->dir.filePath(u"server.log"_qs), {u"--procedures"_qs, json}, error))
            qFatal("tds: %s", qPrintable(error));
        // The context skipped its own login for this backend, so the connection and user names are
        // put into the session by hand before connecting.
        k->session().NazivKonekcije = u"Test"_qs;
        k->session().UserNaziv = u"admin"_qs;
        if (!k->prijava().SpojiSeNaBazu(server->params(), u"admin"_qs, kLozinka)) qFatal("login: %s", qPrintable(k->upozorenja.join(u' ')));
    }
    ~Trgovina()
    {
        // A failed check returns from the test function and this destructor runs on the way out,
        // so currentTestFailed already tells the outcome of the current row. The log is printed
        // only then and is read before the server stops.
        if (server && QTest::currentTestFailed()) qWarning().noquote() << server->log();
        // The server goes first: it writes into the folder the context removes.
        if (server) server->stop();
        k.reset();
    }
    data::TFData& d() { return *k->podaci(); }
    // The head and line datasets are the ones the card itself works on, so tests can watch its
    // edit mode and re-reads through them.
    db::Dataset& glava() { return *d().OrderHead; }
    db::Dataset& linije() { return *d().OrderItem; }
    // Reads the row with a query of its own, past the card's dataset, and so tells what was really
    // saved. The column is pasted into the SQL text, which lets a caller pass an expression such
    // as COALESCE(Invoice, '').
    QVariant polje(const QString& stupac, int id = 1)
    {
        return k->scalar(u"SELECT "_qs + stupac + u" FROM OrderHead WHERE id = ?"_qs, {id});
    }
    // What the stand-in of `naziv` was called with, in order.
    QStringList pozivi(const QString& naziv)
    {
        // A procedure that was not called gives an empty list, which the tests use as proof that a
        // command stopped in time.
        QStringList out;
        for (const QVariant& v : k->stupac(u"SELECT Podaci FROM TestPoziv WHERE Naziv = ? ORDER BY id"_qs, {naziv})) out << v.toString();
        return out;
    }
};

// The names are plain C strings because they fill the %s of addRow.
const QList<QPair<db::Backend, const char*>> kBaze{{db::Backend::Sqlite, "ugradena"}, {db::Backend::SqlServer, "sql server"}};

// Replaces the text of an edit as typed.
void upisi(QLineEdit* w, const QString& tekst)
{
    // Goes through key events rather than setText, because only real typing makes the edit emit
    // textEdited. The old text is selected and deleted first, so the new one replaces it instead
    // of being added to it.
    w->setFocus();
    w->selectAll();
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, tekst);
}

// The user picks the status `id` in the lookup.
bool odaberiStatus(TFNarudzbaKartica& w, int id)
{
    // The entry is found by the id stored with it, not by its position, so the order of the
    // statuses in the list doesn't matter.
    for (int i = 0; i < w.cxStatus->count(); ++i) {
        if (w.cxStatus->itemData(i).toInt() != id) continue;
        w.cxStatus->setCurrentIndex(i);
        // Setting the index from code does not emit activated, the signal of a choice made by the
        // user, so it is sent by hand.
        emit w.cxStatus->activated(i);
        return true;
    }
    return false;
}

// Finds a column by its caption, so moving columns doesn't break the tests. A missing caption
// gives -1, which leads to an invalid index and empty data, and the comparison that follows fails.
int stupac(const QAbstractItemModel* m, const QString& naslov)
{
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == naslov) return c;
    return -1;
}

// Looks only at the menu's own entries, not into its submenus; callers check for null before they
// trigger the result.
QAction* stavka(QMenu* m, const QString& tekst)
{
    for (QAction* a : m->actions())
        if (a->text() == tekst) return a;
    return nullptr;
}

}  // namespace

// Needed for using the backend as a column type of the data tables; the macro has to stand outside
// all namespaces.
Q_DECLARE_METATYPE(db::Backend)

class TstKartica : public QObject {
    Q_OBJECT
public slots:
    // Public on purpose: Qt Test runs the private slots as tests, while the URL handler needs a
    // slot it can call by name.
    void zabiljeziAdresu(const QUrl& u) { m_adrese << u.toString(); }

private slots:
    void initTestCase();
    // The handler points at this object, so it is removed before the object goes away.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(u"mailto"_qs); }
    void prikaz();
    void pravila_data();
    void pravila();
    void dostava_data();
    void dostava();
    void tudjaPromjenaStanja_data();
    void tudjaPromjenaStanja();
    void otkazivanje_data();
    void otkazivanje();
    void statusKupcu_data();
    void statusKupcu();
    void mailoviIzbornika_data();
    void mailoviIzbornika();
    void spremi_data();
    void spremi();
    void zatvaranjeOdbacuje();
    void racun_data();
    void racun();
    void mailIAdresa();

private:
    // Shared by the whole test object, so a test that counts addresses must clear it first.
    QStringList m_adrese;
};

void TstKartica::initTestCase()
{
    // Sends the standard paths to test locations, so that files kept there don't mix with those of
    // the user running the tests.
    QStandardPaths::setTestModeEnabled(true);
    // The expected amounts are written with a decimal comma, such as 4,99, which must not depend
    // on the machine's settings.
    QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
    QDesktopServices::setUrlHandler(u"mailto"_qs, this, "zabiljeziAdresu");
}

// What the card shows of an order: caption, status, the amounts built of several fields, the
// note tab only with a note, the lines in their colours.
void TstKartica::prikaz()
{
    Trgovina t(db::Backend::Sqlite,
               {u"UPDATE OrderHead SET Ukupno = 200, PlacanjePopust = 3 WHERE id = 2"_qs,
                u"UPDATE OrderItem SET Gift = 1 WHERE OrderId = 1 AND Sifra = 'A00007'"_qs,
                u"UPDATE OrderItem SET Active = 0, Download = 1 WHERE OrderId = 1 AND Sifra = 'A00008'"_qs});
    // The lookup is closed beforehand, so the seven statuses expected below can't be owed to a
    // dataset that was left open.
    t.d().OrderStatus->close();
    {
        // Each card lives in its own block, so the first is destroyed before the second opens on
        // the same datasets.
        TFNarudzbaKartica w(*t.k, kPrava, 1);
        QCOMPARE(w.windowTitle(), u"1 : Kovačević Ivana"_qs);
        QCOMPARE(w.cxStatus->count(), 7);
        QCOMPARE(w.cxStatus->currentText(), u"Nova narudžba"_qs);
        // The amount with its sign is padded to nine characters: "4,99", a no-break space and the
        // euro sign make six, so three spaces lead.
        QCOMPARE(w.cxDostava->text(), u"   4,99\u00A0€  Dostava kurirskom službom"_qs);
        QVERIFY(w.cxDonje->isTabVisible(w.cxDonje->indexOf(w.TabNapomenaNarudzbe)));

        const QAbstractItemModel* m = w.item->model();
        QCOMPARE(m->rowCount(), 3);
        const int sifra = stupac(m, u"Šifra"_qs);
        QCOMPARE(m->index(1, sifra).data().toString(), u"A00007"_qs);
        // Row 0 has the focus and takes the selection colours. Row 1 was given Gift and is green;
        // row 2 was made both inactive and downloadable and is red.
        QCOMPARE(m->index(0, sifra).data(Qt::BackgroundRole).value<QColor>(), QColor(u"#316AC5"_qs));
        QCOMPARE(m->index(0, sifra).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(m->index(1, sifra).data(Qt::ForegroundRole).value<QColor>(), QColor(u"#008000"_qs));
        QCOMPARE(m->index(2, sifra).data(Qt::ForegroundRole).value<QColor>(), QColor(u"#FF0000"_qs));
        // Only "Isporučeno" and Gift can be changed in the grid.
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString naslov = m->headerData(c, Qt::Horizontal).toString();
            // Either flag counts as changeable, because a check box column reports
            // ItemIsUserCheckable and a text column ItemIsEditable.
            const bool uredivo = m->flags(m->index(0, c)) & (Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
            QCOMPARE(uredivo, naslov == u"Isporučeno"_qs || naslov == u"Gift"_qs);
        }
        // The focus moves: the colours follow.
        t.linije().moveTo(1);
        // An empty value means the model gives row 0 no background of its own any more. Row 1 now
        // has the focus, and its white text takes precedence over the green of Gift.
        QCOMPARE(m->index(0, sifra).data(Qt::BackgroundRole), QVariant());
        QCOMPARE(m->index(1, sifra).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    }
    {
        TFNarudzbaKartica w(*t.k, kPrava, 2);
        QCOMPARE(w.item->model()->rowCount(), 2);
        QVERIFY(!w.cxDonje->isTabVisible(w.cxDonje->indexOf(w.TabNapomenaNarudzbe)));
        // The payment discount: −(200 × 3 / 100), nine characters wide, then the method.
        QCOMPARE(w.cxPlacanje->text(), u"  \u22126,00\u00A0€  Virmansko plaćanje"_qs);
        QCOMPARE(w.cxOpcija->text(), u"   2,00\u00A0€  Poklon pakiranje"_qs);
    }
}

// The order's state (Canceled, Shipped, GroupOn) and the shop parameter OrderStatusChange decide
// what the card lets the user do.
void TstKartica::pravila_data()
{
    QTest::addColumn<int>("canceled");
    QTest::addColumn<int>("shipped");
    QTest::addColumn<int>("groupOn");
    QTest::addColumn<int>("promjena");
    QTest::addColumn<QString>("ocekivano");   // status, Isporučeno, Otkaži, mails: potvrda, otkaz, neplaćeno
    //                                                    C  S  G  OSC    s i o p x n
    QTest::newRow("otvorena") << 0 << 0 << 0 << 0 << u"1 1 1 1 1 1"_qs;
    QTest::newRow("grupna kupnja") << 0 << 0 << 1 << 0 << u"1 1 0 1 1 1"_qs;
    // The two closed states differ in the mails: a delivered order keeps only the confirmation, a
    // cancelled one only the cancellation notice.
    QTest::newRow("dostavljena") << 0 << 1 << 0 << 0 << u"0 0 0 1 0 0"_qs;
    // With OrderStatusChange at 1 the status and "Isporučeno" open up again, but cancelling and
    // the mails stay as they were for the closed order.
    QTest::newRow("dostavljena, promjena dopuštena") << 0 << 1 << 0 << 1 << u"1 1 0 1 0 0"_qs;
    QTest::newRow("otkazana") << 1 << 0 << 0 << 0 << u"0 0 0 0 1 0"_qs;
    QTest::newRow("otkazana, promjena dopuštena") << 1 << 0 << 0 << 1 << u"1 1 0 0 1 0"_qs;
}

void TstKartica::pravila()
{
    QFETCH(int, canceled);
    QFETCH(int, shipped);
    QFETCH(int, groupOn);
    QFETCH(int, promjena);
    QFETCH(QString, ocekivano);
    Trgovina t(db::Backend::Sqlite, {u"UPDATE OrderHead SET Canceled = %1, Shipped = %2, GroupOn = %3 WHERE id = 1"_qs.arg(canceled).arg(shipped).arg(groupOn),
                                     u"UPDATE Parametri SET OrderStatusChange = %1"_qs.arg(promjena)});
    TFNarudzbaKartica w(*t.k, kPrava, 1);
    const QAbstractItemModel* m = w.item->model();
    const int isporuceno = stupac(m, u"Isporučeno"_qs);
    // The menu is never really opened here, so its signal is sent by hand before the states of the
    // mail actions are read.
    emit w.MenuMail->aboutToShow();
    // The order of this list must match the positions in the expected string.
    const QList<bool> sve = {w.cxStatus->isEnabled(), bool(m->flags(m->index(0, isporuceno)) & Qt::ItemIsUserCheckable),
                             w.cxOtkazi->isEnabled(), w.MailPotvrda->isEnabled(), w.MailOtkaz->isEnabled(),
                             w.MailNeplaceno->isEnabled()};
    // Joined into one string, so a failure shows all six states at once instead of stopping at the
    // first wrong one.
    QStringList dobiveno;
    for (bool b : sve) dobiveno << (b ? u"1"_qs : u"0"_qs);
    QCOMPARE(dobiveno.join(u' '), ocekivano);

    // A closed order is neither delivered nor cancelled again, without a question.
    if (canceled || shipped) {
        // The methods are called directly because a click on a disabled button does nothing and
        // would prove nothing about their own check of the order's state.
        w.oznaciDostavljeno();
        w.otkazi();
        QVERIFY(t.k->pitanja.isEmpty());
        QVERIFY(t.pozivi(u"Order_Shipped"_qs).isEmpty());
        QVERIFY(t.pozivi(u"Order_Cancel"_qs).isEmpty());
    }
}

// Delivering: the procedures with the order's numbers, a code for the downloadable line, the
// order re-read, the status locked, and the points message only for a retail order that got points.
void TstKartica::dostava_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<bool>("da");
    QTest::addColumn<int>("veleprodaja");
    QTest::addColumn<int>("dodano");
    QTest::addColumn<QStringList>("obavijesti");
    // The numbers come from TestBodovi: 15 points added and a total of 240. A wholesale order gets
    // no message even with 15 points, and neither does a retail order with 0.
    const QStringList bodovi = {u"Na račun korisnika Kovačević Ivana dodano je 15 bodova\n\rUkupan iznos bodova na računu je: 240"_qs};
    for (const auto& [baza, ime] : kBaze) {
        QTest::addRow("%s: maloprodaja s bodovima", ime) << baza << true << 0 << 15 << bodovi;
        QTest::addRow("%s: veleprodaja", ime) << baza << true << 1 << 15 << QStringList();
        QTest::addRow("%s: bez bodova", ime) << baza << true << 0 << 0 << QStringList();
    }
    // One backend is enough here, as the refusal is expected to stop before any procedure is
    // called.
    QTest::addRow("odgovor ne") << db::Backend::Sqlite << false << 0 << 15 << QStringList();
}

void TstKartica::dostava()
{
    QFETCH(db::Backend, baza);
    QFETCH(bool, da);
    QFETCH(int, veleprodaja);
    QFETCH(int, dodano);
    QFETCH(QStringList, obavijesti);
    // Only line A00007 is made downloadable, so exactly one code is expected, on the second of the
    // three lines.
    Trgovina t(baza, {u"UPDATE TestBodovi SET UkupanIznos = 240, DodanIznos = %1"_qs.arg(dodano),
                      u"UPDATE OrderHead SET WholeSale = %1 WHERE id = 1"_qs.arg(veleprodaja),
                      u"UPDATE OrderItem SET Download = 1 WHERE OrderId = 1 AND Sifra = 'A00007'"_qs});
    // Declared after the shop, so the card is destroyed first, while the context it was given
    // still exists.
    TFNarudzbaKartica w(*t.k, kPrava, 1);
    // The answer has to be in place before the click, since the question is asked while the click
    // is being handled.
    t.k->odgovori = {da};
    w.cxDostavljeno->click();

    QCOMPARE(t.k->pitanja, QStringList{kPitanjeDostave});
    QCOMPARE(t.k->upozorenja, QStringList());
    QCOMPARE(t.k->obavijesti, obavijesti);
    if (!da) {
        QVERIFY(t.pozivi(u"Order_Shipped"_qs).isEmpty());
        QCOMPARE(t.polje(u"Shipped"_qs).toInt(), 0);
        QVERIFY(w.cxStatus->isEnabled());
        return;
    }
    QCOMPARE(t.pozivi(u"Order_Shipped"_qs), QStringList{u"1,1"_qs});
    QCOMPARE(t.pozivi(u"SoldNum"_qs), QStringList{u"1"_qs});
    QCOMPARE(t.pozivi(u"GenerateBon"_qs), QStringList{u"40"_qs});
    // COALESCE turns a missing code into an empty text, so lines without a code compare equal to
    // the expected empty strings.
    QCOMPARE(t.k->stupac(u"SELECT COALESCE(Code, '') FROM OrderItem WHERE OrderId = 1 ORDER BY id"_qs),
             (QVariantList{u""_qs, u"KOD1"_qs, u""_qs}));
    // The card shows the order and its lines as they are now.
    QCOMPARE(t.glava().value(u"Shipped"_qs).toInt(), 1);
    QCOMPARE(t.linije().valueAt(1, u"Code"_qs).toString(), u"KOD1"_qs);
    QVERIFY(!w.cxStatus->isEnabled());
    // A delivered order is still confirmed, not cancelled or reminded of payment.
    emit w.MenuMail->aboutToShow();
    QVERIFY(w.MailPotvrda->isEnabled());
    QVERIFY(!w.MailOtkaz->isEnabled());
    QVERIFY(!w.MailNeplaceno->isEnabled());
}

// Another user delivered or cancelled the order after the card was opened: the card's command
// leaves it alone, says so and shows the order as it is.
void TstKartica::tudjaPromjenaStanja_data()
{
    QTest::addColumn<db::Backend>("baza");
    // Chooses the button pressed. In both cases the other user's change is a cancellation.
    QTest::addColumn<bool>("dostava");
    for (const auto& [baza, ime] : kBaze) {
        QTest::addRow("%s: dostava", ime) << baza << true;
        QTest::addRow("%s: otkaz", ime) << baza << false;
    }
}

void TstKartica::tudjaPromjenaStanja()
{
    QFETCH(db::Backend, baza);
    QFETCH(bool, dostava);
    Trgovina t(baza);
    TFNarudzbaKartica w(*t.k, kPrava, 1);
    // Comes after the card has read the order, so the card still believes it is open; made
    // earlier, the change would just show a closed order with disabled buttons.
    t.k->execute(u"UPDATE OrderHead SET Canceled = 1 WHERE id = 1"_qs);
    // The answer is yes, so the missing procedure calls can't be explained by a refusal.
    t.k->odgovori = {true};
    if (dostava) w.cxDostavljeno->click();
    else w.cxOtkazi->click();
    QVERIFY(t.pozivi(u"Order_Shipped"_qs).isEmpty());
    QVERIFY(t.pozivi(u"Order_Cancel"_qs).isEmpty());
    QCOMPARE(t.polje(u"Shipped"_qs).toInt(), 0);
    QCOMPARE(t.k->obavijesti.size(), 1);
    QVERIFY(t.k->obavijesti.first().contains(u"drugi korisnik"_qs));
    // The dataset now has the other user's value, so the card has read the order again.
    QCOMPARE(t.glava().value(u"Canceled"_qs).toInt(), 1);
    QVERIFY(!w.cxStatus->isEnabled());
}

void TstKartica::otkazivanje_data()
{
    QTest::addColumn<db::Backend>("baza");
    for (const auto& [baza, ime] : kBaze) QTest::newRow(ime) << baza;
}

void TstKartica::otkazivanje()
{
    QFETCH(db::Backend, baza);
    Trgovina t(baza);
    TFNarudzbaKartica w(*t.k, kPrava, 1);
    t.k->odgovori = {true};
    w.cxOtkazi->click();
    QCOMPARE(t.k->pitanja, QStringList{kPitanjeOtkaza});
    QCOMPARE(t.k->upozorenja, QStringList());
    // The logged call is the order's id followed by its OrderLink.
    QCOMPARE(t.pozivi(u"Order_Cancel"_qs), QStringList{u"1,k7Qm2xP9aR"_qs});
    QCOMPARE(t.polje(u"Canceled"_qs).toInt(), 1);
    QCOMPARE(t.glava().value(u"Canceled"_qs).toInt(), 1);
    QVERIFY(!w.cxStatus->isEnabled());
    QVERIFY(!w.cxOtkazi->isEnabled());
}

// The status chosen is saved before the question, whatever the answer; the customer's mail is
// the status kind with the order's new status, and a text the procedure gives is shown.
void TstKartica::statusKupcu_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<bool>("da");
    // A null text stands for a procedure that returns no message; it becomes NULL in TestMail.
    QTest::addColumn<QString>("poruka");
    for (const auto& [baza, ime] : kBaze) {
        QTest::addRow("%s: ne", ime) << baza << false << QString();
        QTest::addRow("%s: da", ime) << baza << true << QString();
        QTest::addRow("%s: da, s porukom", ime) << baza << true << u"Mail je poslan kupcu."_qs;
    }
}

void TstKartica::statusKupcu()
{
    QFETCH(db::Backend, baza);
    QFETCH(bool, da);
    QFETCH(QString, poruka);
    Trgovina t(baza, {poruka.isNull() ? u"UPDATE TestMail SET Poruka = NULL"_qs : u"UPDATE TestMail SET Poruka = '%1'"_qs.arg(poruka)});
    TFNarudzbaKartica w(*t.k, kPrava, 1);
    QVERIFY(odaberiStatus(w, 4));
    // Choosing a status only puts the order into edit mode. That the database holds 4 later is
    // therefore the work of the button, whichever answer was given.
    QVERIFY(t.glava().isEditing());
    t.k->odgovori = {da};
    w.cxStatusMail->click();
    QCOMPARE(t.k->pitanja, QStringList{kPitanjeStatusa});
    QCOMPARE(t.k->upozorenja, QStringList());
    QCOMPARE(t.polje(u"Status"_qs).toInt(), 4);
    // The name belonging to status 4 is in the dataset too, so the card doesn't go on showing the
    // name of the old status.
    QCOMPARE(t.glava().value(u"OrderStatus"_qs).toString(), u"Poslana"_qs);
    // The logged fields are id, e-mail, OrderLink, status 4, language and kind 1; the order mails
    // of the menu use kind 0.
    QCOMPARE(t.pozivi(u"A_Order_Send_Mail"_qs), da ? QStringList{u"1,"_qs + kEmail + u",k7Qm2xP9aR,4,hr,1"_qs} : QStringList());
    QCOMPARE(t.k->obavijesti, poruka.isNull() || !da ? QStringList() : QStringList{poruka});
}

// The menu's order mails: the kind and status each passes, and its fixed message.
void TstKartica::mailoviIzbornika_data()
{
    QTest::addColumn<QString>("stavka");
    // The tail of the logged call. Language and kind are the same in all three rows, so the status
    // alone (1, 0 or 2) tells the mails apart.
    QTest::addColumn<QString>("poziv");   // Status, Jezik, VrstaMaila
    QTest::addColumn<QString>("poruka");
    QTest::newRow("potvrda") << u"Pošalji potvrdu narudžbe"_qs << u"1,hr,0"_qs << u"Korisniku je poslan mail sa narudžbom!"_qs;
    QTest::newRow("otkaz") << u"Pošalji otkazivanje narudžbe"_qs << u"0,hr,0"_qs
                           << u"Korisniku je poslan mail sa otkazivanjem narudžbom!"_qs;
    QTest::newRow("neplaćena") << u"Pošalji obavijest o neplaćenoj narudžbi"_qs << u"2,hr,0"_qs
                               << u"Korisniku je poslan mail sa informacijom o neplaćenoj narudžbi!"_qs;
}

void TstKartica::mailoviIzbornika()
{
    QFETCH(QString, stavka);
    QFETCH(QString, poziv);
    QFETCH(QString, poruka);
    // TestMail keeps its NULL here, so the notice expected below is the card's own text and not
    // one from the procedure.
    Trgovina t;
    TFNarudzbaKartica w(*t.k, kPrava, 1);
    QMenu* narudzba = w.MenuMail->findChild<QMenu*>(u"MenuNarudzbaMail"_qs);
    QVERIFY(narudzba);
    emit w.MenuMail->aboutToShow();
    // The fetched variable of the same name hides the helper function, hence the leading colons.
    QAction* a = ::stavka(narudzba, stavka);
    // Triggering a disabled action does nothing, so this check separates a locked entry from one
    // that fails to send.
    QVERIFY(a && a->isEnabled());
    a->trigger();
    const QString ocekivano = u"1,"_qs + kEmail + u",k7Qm2xP9aR,"_qs + poziv;
    QCOMPARE(t.pozivi(u"A_Order_Send_Mail"_qs), QStringList{ocekivano});
    QCOMPARE(t.k->obavijesti, QStringList{poruka});
}

// "Spremi" of the card and of the customer tab: what the user typed is saved, unless another user
// changed the same field since the card read the order: then nothing of it is written, the user is
// told and sees the other user's value. Another user's change of a field not typed in stays.
void TstKartica::spremi_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<bool>("kupac");
    QTest::addColumn<QString>("tudje");   // the field another user changes meanwhile
    for (const auto& [baza, ime] : kBaze) {
        QTest::addRow("%s: narudžba", ime) << baza << false << QString();
        QTest::addRow("%s: narudžba, tuđa izmjena istog polja", ime) << baza << false << u"Invoice"_qs;
        QTest::addRow("%s: narudžba, tuđa izmjena drugog polja", ime) << baza << false << u"Carrier"_qs;
        QTest::addRow("%s: kupac", ime) << baza << true << QString();
        QTest::addRow("%s: kupac, tuđa izmjena istog polja", ime) << baza << true << u"DIme"_qs;
    }
}

void TstKartica::spremi()
{
    QFETCH(db::Backend, baza);
    QFETCH(bool, kupac);
    QFETCH(QString, tudje);
    Trgovina t(baza);
    TFNarudzbaKartica w(*t.k, kPrava, 1);
    // Whether the card stays visible or closes is part of the result, so it has to be shown first.
    w.show();
    QString polje = u"Invoice"_qs;
    QLineEdit* e = w.cxInvoice;
    if (kupac) {
        w.cxStranice->setCurrentWidget(w.TabKupac);
        polje = u"DIme"_qs;
        e = w.TabKupac->findChild<QLineEdit*>(u"cxKupacDIme"_qs);
        QVERIFY(e);
        // Makes sure the customer's data are already in the field, so the text typed next replaces
        // a value that was read.
        QCOMPARE(e->text(), u"Ivana"_qs);
    }
    upisi(e, u"F-2024-77"_qs);
    // Happens after the card has read the order and before it saves, the moment at which two users
    // collide.
    if (!tudje.isEmpty()) t.k->execute(u"UPDATE OrderHead SET "_qs + tudje + u" = 'tuđe' WHERE id = 1"_qs);
    if (kupac) w.cxSpremiKupca->click();
    else w.cxSpremi->click();

    // With no foreign change the name is empty and can't match, so only a change of the very field
    // typed in comes this way.
    if (tudje == polje) {
        QCOMPARE(t.k->upozorenja, QStringList{data::porukaPromjene({polje})});
        QCOMPARE(t.polje(polje).toString(), u"tuđe"_qs);
        QCOMPARE(e->text(), u"tuđe"_qs);
        QVERIFY(w.isVisible());
        // Neither dataset may stay in edit mode, or the rejected text could still be written by a
        // later save.
        QVERIFY(!t.glava().isEditing());
        QVERIFY(!t.k->podaci2()->NarudzbaHead->isEditing());
        return;
    }
    QCOMPARE(t.k->upozorenja, QStringList());
    QCOMPARE(t.polje(polje).toString(), u"F-2024-77"_qs);
    // The foreign value of Carrier survives while Invoice takes the typed text: saving must not
    // write back the old Carrier the card had read.
    if (!tudje.isEmpty()) QCOMPARE(t.polje(tudje).toString(), u"tuđe"_qs);
    if (kupac) {
        // The order shows the saved copy; the card stays open.
        QVERIFY(w.isVisible());
        QCOMPARE(t.glava().value(u"DIme"_qs).toString(), u"F-2024-77"_qs);
    } else {
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
}

// Esc closes the card and drops what was not saved: the order's fields, a line's "Isporučeno" and
// the customer's data.
void TstKartica::zatvaranjeOdbacuje()
{
    Trgovina t;
    TFNarudzbaKartica w(*t.k, kPrava, 1);
    w.show();
    upisi(w.cxInvoice, u"F-1"_qs);
    w.cxStranice->setCurrentWidget(w.TabKupac);
    upisi(w.TabKupac->findChild<QLineEdit*>(u"cxKupacDIme"_qs), u"Iva"_qs);
    ui::potvrdiSve(&w);
    QAbstractItemModel* m = w.item->model();
    // Ticks the box the way the grid does, through the check state; false would mean that the
    // model refused the change.
    QVERIFY(m->setData(m->index(0, stupac(m, u"Isporučeno"_qs)), Qt::Checked, Qt::CheckStateRole));
    // All three datasets must hold unsaved changes before Esc is pressed; otherwise the checks
    // below would pass with nothing to drop.
    QVERIFY(t.glava().isEditing() && t.linije().isEditing() && t.k->podaci2()->NarudzbaHead->isEditing());

    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QVERIFY(!t.glava().isEditing());
    QVERIFY(!t.linije().isEditing());
    // The customer's dataset is closed altogether, whereas the head and the lines stay open and
    // are read again below.
    QVERIFY(!t.k->podaci2()->NarudzbaHead->isOpen());
    QCOMPARE(t.polje(u"COALESCE(Invoice, '')"_qs).toString(), QString());
    QCOMPARE(t.polje(u"DIme"_qs).toString(), u"Ivana"_qs);
    QCOMPARE(t.k->stupac(u"SELECT Delivered FROM OrderItem WHERE OrderId = 1 ORDER BY id"_qs), (QVariantList{0, 0, 0}));
    QCOMPARE(t.glava().value(u"Invoice"_qs).toString(), QString());
    QCOMPARE(t.linije().valueAt(0, u"Delivered"_qs).toInt(), 0);
}

// "Postavi račun": the file goes to the site's "accounts" under the order's braced GUID, Account
// names it only after the upload, a copy stays in the user's "accounts" (one already there is
// kept), and the FTP session is closed however it ends.
void TstKartica::racun_data()
{
    // Without the folder the upload has nowhere to go, which is how the failing case is produced.
    QTest::addColumn<bool>("mapaNaServeru");
    QTest::addColumn<bool>("kopijaPostoji");
    QTest::newRow("postavljen") << true << false;
    QTest::newRow("lokalna kopija postoji") << true << true;
    QTest::newRow("nema mape na serveru") << false << false;
}

void TstKartica::racun()
{
    QFETCH(bool, mapaNaServeru);
    QFETCH(bool, kopijaPostoji);
    WebTrgovina t;
    if (mapaNaServeru) QDir().mkpath(t.naWebu(u"accounts"_qs));
    const QString izvor = t.dir.filePath(u"Racun 17.03.pdf"_qs);
    {
        // The inner block closes the file when it ends, so its content is on disk before the card
        // reads it.
        QFile f(izvor);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 racun");
    }
    const QString mapa = t.g->mape().lokalna + u"accounts/"_qs;
    const QString kopija = mapa + u"Racun 17.03.pdf"_qs;
    // The removal at the end is reached only when every check before it passes, so a copy left by
    // an earlier run is cleared here too; it would be kept and spoil the comparison.
    QFile::remove(kopija);
    if (kopijaPostoji) {
        QDir().mkpath(mapa);
        QFile f(kopija);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The text differs from the new invoice, so the final comparison can tell a kept copy from
        // an overwritten one.
        f.write("stara kopija");
    }
    const TFNarudzbaKartica::IzborDatoteke stari = TFNarudzbaKartica::izborRacuna();
    // The chooser is shared by all cards and its replacement refers to local variables of this
    // test. The guard puts the old one back on every way out, also when a check returns early.
    const auto vrati = qScopeGuard([stari] { TFNarudzbaKartica::izborRacuna() = stari; });
    QString filter;
    // Takes the place of the file dialog: it notes the filter offered and returns the prepared
    // file at once.
    TFNarudzbaKartica::izborRacuna() = [&](QWidget*, const QString& f) {
        filter = f;
        return izvor;
    };

    TFNarudzbaKartica w(*t.g, kPrava, 1);
    w.cxPostaviRacun->click();

    const QString ime = u"{C16C8D54-5F70-4E91-8CAD-1E2F3A4B5C01}.pdf"_qs;
    QVERIFY(filter.contains(u"*.pdf"_qs));
    // These checks stand before the branch because they hold for success and failure alike:
    // session closed, waiting cursor gone, status text replaced by blanks.
    QVERIFY(!t.g->ftp().isOpen());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(t.g->statusi.contains(u"Spajam se na FTP. Pričekajte trenutak"_qs));
    QCOMPARE(t.g->statusi.last(), u"  "_qs);
    // A file that can't be opened reads as empty, so a missing upload or copy fails the
    // comparison.
    const auto procitaj = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    if (!mapaNaServeru) {
        QCOMPARE(t.g->upozorenja.size(), 1);
        // After a failed upload the order must not name a file that isn't on the site, neither in
        // the database nor on the card.
        QVERIFY(t.scalar(u"SELECT COALESCE(Account, '') FROM OrderHead WHERE id = 1"_qs).toString().isEmpty());
        QVERIFY(w.cxAccount->text().isEmpty());
        return;
    }
    QCOMPARE(t.g->upozorenja, QStringList());
    QCOMPARE(procitaj(t.naWebu(u"accounts/"_qs + ime)), QByteArray("%PDF-1.4 racun"));
    QCOMPARE(t.scalar(u"SELECT Account FROM OrderHead WHERE id = 1"_qs).toString(), ime);
    QCOMPARE(w.cxAccount->text(), ime);
    // Account has been posted and isn't left as a pending change in the order.
    QVERIFY(!t.g->FData->OrderHead->isEditing());
    QCOMPARE(procitaj(kopija), kopijaPostoji ? QByteArray("stara kopija") : QByteArray("%PDF-1.4 racun"));
    QFile::remove(kopija);
}

// The e-mail label, "Email poslan:" and "Pošalji mail korisniku" write to the customer in the
// desktop's mail program; the address goes to the clipboard from " Ispis "; the customer link
// does nothing yet.
void TstKartica::mailIAdresa()
{
    Trgovina t;
    TFNarudzbaKartica w(*t.k, kPrava, 1);
    w.show();
    // Mouse clicks are delivered to widgets on screen, so the window has to be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    m_adrese.clear();
    QTest::mouseClick(w.cxEmail, Qt::LeftButton);
    QTest::mouseClick(w.cxEmailPoslan, Qt::LeftButton);
    w.MailKorisniku->trigger();
    const QString mailto = u"mailto:"_qs + kEmail;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(m_adrese, (QStringList{mailto, mailto, mailto}));
    QVERIFY(!w.cxKorisnikId->isEnabled());

    QAction* kopiraj = stavka(w.cxIspis->menu(), u"Kopiraj adresu u međuspremnik"_qs);
    QVERIFY(kopiraj);
    kopiraj->trigger();
    // The address is plain text of four lines: name, street, postal code with town, phone.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"Kovačević Ivana\nIlica 45\n10000, Zagreb\n+385 1 555 0201"_qs);
    QCOMPARE(t.k->obavijesti, QStringList{u"Adresa je kopirana u međuspremnik!"_qs});
}

// Starts the tests with a QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TstKartica)
#include "tst_kartica_narudzbe.moc"
