// The order list opened from the ribbon after a real login, on the embedded shop and, for its
// statements, through the TDS test server: the date window and the search, deletion, delivery
// and cancellation over the selection, the bulk status, the rights and the copied addresses.
#include "common/Lozinka.h"
#include "data/Data.h"
#include "data/Narudzbe.h"
#include "db/Dataset.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"
#include "orders/Kartica.h"
#include "orders/ListaNarudzbi.h"
#include "orders/Narudzbe.h"
#include "orders/StatusPostavi.h"
#include "shell/Prijava.h"
#include "support/DemoShop.h"
#include "support/GlavnaTest.h"
#include "support/TdsServer.h"
#include "ui/ServerModel.h"
#include "ui/TablicaServera.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using orders::TFNarudzbe;

namespace {

// The demo shop is created with this password for admin and the login below uses it again, so both
// must stay the same.
const QString kLozinka = u"Narudzbe-lozinka-1"_qs;
const QString kNeMozeIzmjene = u"Narudžba je u statusu u kojem nije moguće raditi izmijene!"_qs;

// The lines of the orders the test server reads, with their unit.
const char* const kProcedureTds = R"json([
  {"name": "TraziMenu", "parameters": [{"name": "Idg"}, {"name": "UserId"}],
   "body": ["SELECT Idg, COALESCE(Ulaz, 0) AS Ulaz, COALESCE(Dodaj, 0) AS Dodaj, COALESCE(Izmjeni, 0) AS Izmjeni, COALESCE(Obrisi, 0) AS Obrisi FROM UserMenu WHERE Idg = :Idg AND UserId = :UserId ORDER BY Id"]},
  {"name": "POrderItem", "parameters": [{"name": "Id"}],
   "body": ["SELECT i.*, m.Mjera AS Mjera FROM OrderItem i LEFT JOIN Mjera m ON m.id = i.MjeraId WHERE i.OrderId = :Id ORDER BY i.id"]}
])json";

// The calls of the order procedures, recorded as "name:OrderId" by stand-ins doing what the
// list relies on.
struct Pozivi {
    QMutex mutex;
    QStringList popis;
    void dodaj(const QString& t)
    {
        QMutexLocker l(&mutex);
        popis << t;
    }
    // Hands over the recorded calls and empties the record under one lock, so each check sees just
    // the calls made since the previous one.
    QStringList uzmi()
    {
        QMutexLocker l(&mutex);
        return std::exchange(popis, {});
    }
};

// The lambdas hold the shared record by value, so it stays alive as long as they are registered,
// even after the fixture that made it is gone. Adding a name again replaces its procedure, which
// otkazivanje() relies on to put in a failing one and to bring this one back.
void zamijeniProcedure(const std::shared_ptr<Pozivi>& p)
{
    db::ProcedureRegistry::add(u"Order_Shipped"_qs, [p](db::Connection& c, db::ProcArgs& a, db::ResultSet& r) {
        p->dodaj(u"Order_Shipped:"_qs + a.in(u"OrderId"_qs).toString() + u":"_qs + a.in(u"Korisnik"_qs).toString());
        c.execute(u"UPDATE OrderHead SET Shipped = 1, ShippedDate = '2024-01-01 00:00:00', Status = 5 WHERE id = ?"_qs, {a.in(u"OrderId"_qs)});
        r = c.query(u"SELECT 10 AS UkupanIznos, 0 AS DodanIznos, 0 AS UkupnoReferralPointa, 0 AS DodanIznosReferralPointa"_qs);
    });
    // Changes no data; the entry serves to show that the call was made and where it stands among
    // the others.
    db::ProcedureRegistry::add(u"SoldNum"_qs, [p](db::Connection&, db::ProcArgs& a, db::ResultSet&) {
        p->dodaj(u"SoldNum:"_qs + a.in(u"OrderId"_qs).toString());
    });
    db::ProcedureRegistry::add(u"Order_Cancel"_qs, [p](db::Connection& c, db::ProcArgs& a, db::ResultSet&) {
        p->dodaj(u"Order_Cancel:"_qs + a.in(u"OrderId"_qs).toString() + u":"_qs + a.in(u"OrderLink"_qs).toString());
        c.execute(u"UPDATE OrderHead SET Canceled = 1, Status = 7 WHERE id = ?"_qs, {a.in(u"OrderId"_qs)});
    });
    // The lines are deleted before their order, so at no point does a line refer to an order that
    // is gone.
    db::ProcedureRegistry::add(u"POrder_Delete"_qs, [p](db::Connection& c, db::ProcArgs& a, db::ResultSet&) {
        p->dodaj(u"POrder_Delete:"_qs + a.in(u"OrderId"_qs).toString());
        c.execute(u"DELETE FROM OrderItem WHERE OrderId = ?"_qs, {a.in(u"OrderId"_qs)});
        c.execute(u"DELETE FROM OrderHead WHERE id = ?"_qs, {a.in(u"OrderId"_qs)});
    });
}

// The demo shop logged in (on the file, or through the TDS test server) with the orders plugged
// into the ribbon.
struct Lista {
    // Must stay the first member: file takes its path from it, and members are destroyed in
    // reverse order, so the folder is removed after everything that works on the database in it.
    QTemporaryDir dir;
    QString file = dir.filePath(u"trgovina.db"_qs);
    std::unique_ptr<TdsServer> server;
    std::unique_ptr<Glavna> g;
    std::shared_ptr<Pozivi> pozivi = std::make_shared<Pozivi>();

    // The order of the steps matters: procedures, then the shop's file, then the main window with
    // its data module and the orders, then the login. With tds the same file is served by the test
    // server and the login goes there instead of opening the file directly.
    explicit Lista(bool tds = false)
    {
        embedded::registerProcedures();
        zamijeniProcedure(pozivi);
        testshop::demo(file, u"admin"_qs, kLozinka);
        g = std::make_unique<Glavna>();
        g->kreirajDataModule();
        orders::prikljuci(*g);
        db::ConnectionParams p;
        p.file = file;
        if (tds) {
            const QString json = dir.filePath(u"procedure.json"_qs);
            QFile jf(json);
            // A failed set-up ends the whole run through qFatal. A QVERIFY here would only leave
            // the constructor, and the test would go on with a half-built fixture.
            if (!jf.open(QIODevice::WriteOnly)) qFatal("procedure file");
            jf.write(kProcedureTds);
            jf.close();
            server = std::make_unique<TdsServer>();
            QString error;
            if (!server->start(file, u"qel"_qs, u"Tds-lozinka-1"_qs, dir.filePath(u"server.log"_qs), {u"--procedures"_qs, json}, error))
                qFatal("tds: %s", qPrintable(error));
            // Replaces the parameters as a whole, so the file path set above no longer takes part
            // in the login.
            p = server->params();
            // As the program's login: the password at hand for the list's own connection.
            p.passwordSource = [password = p.password] { return password; };
        }
        if (!g->prijava()->SpojiSeNaBazu(p, u"admin"_qs, kLozinka)) qFatal("login: %s", qPrintable(g->upozorenja.join(u' ')));
        // Only the orders a test makes.
        execute(u"DELETE FROM OrderItem"_qs);
        execute(u"DELETE FROM OrderHead"_qs);
    }
    // The tabs close while the main window and its connection still exist, then the window goes,
    // and the server stops last, so nothing is left talking to a server that is already down.
    ~Lista()
    {
        g->closeAllTabs();
        g.reset();
        if (server) server->stop();
    }
    db::Connection& baza() { return g->FData->Baza; }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return baza().scalar(sql, v); }
    void execute(const QString& sql, const QVariantList& v = {}) { baza().execute(sql, v); }

    // An order of today: id, customer's name, status, cancelled, delivered.
    void narudzba(int id, const QString& kupac, int status = 1, int canceled = 0, int shipped = 0, int danaPrije = 0)
    {
        // An order is 60 seconds plus its number in seconds old: 12 is 72 seconds old and 1200 is
        // 21 minutes, so lower numbers come first when sorted newest first. danaPrije moves this
        // back by whole days. The total is a fixed 10, which the footer sums build on, and the
        // link is "L" and the number, as in L903.
        execute(u"INSERT INTO OrderHead (id, KorisnikId, PuniNaziv, Datum, Status, Canceled, Shipped, SveUkupno, OrderLink, GroupOn) "
                "VALUES (?, 1, ?, ?, ?, ?, ?, 10, ?, 0)"_qs,
                {id, kupac, QDateTime::currentDateTime().addSecs(-60 - id).addDays(-danaPrije).toString(u"yyyy-MM-dd HH:mm:ss"_qs), status, canceled, shipped,
                 u"L"_qs + QString::number(id)});
    }
    // The quantity is 1 and the total 5 for each line, and the database gives the id, so lines
    // keep the order in which a test adds them. Tests look lines up by sifra alone, so it has to
    // be unique within a test.
    void stavka(int orderId, const QString& sifra, int download, const QString& code, int gift = 0, int active = 1)
    {
        execute(u"INSERT INTO OrderItem (OrderId, Sifra, Artikl, Kolicina, Ukupno, Download, Code, Gift, Active) VALUES (?, ?, ?, 1, 5, ?, ?, ?, ?)"_qs,
                {orderId, sifra, u"Artikl "_qs + sifra, download, code, gift, active});
    }

    // "Narudžbe" from the ribbon; the list with its first rows.
    TFNarudzbe* otvori()
    {
        g->show();
        g->izvrsiNaredbu(u"dxNarudzbe"_qs);
        // The list is looked up by its object name among the pages. If the command was refused
        // there is none: the messages collected by the window are printed and the caller gets
        // null, which it has to check.
        auto* f = g->GPage->findChild<TFNarudzbe*>(u"FNarudzbe"_qs);
        if (!f) {
            qWarning() << "not opened:" << g->obavijesti << g->upozorenja;
            return nullptr;
        }
        cekaj(f);
        return f;
    }
    // Runs the event loop until the model has its rows, nothing is pending and the form is idle,
    // for at most 30 seconds. Call it after whatever reloads the list and before reading rows or
    // statements. On a timeout the macro records a failure and returns from this function only.
    static void cekaj(TFNarudzbe* f)
    {
        QTRY_VERIFY_WITH_TIMEOUT(f->model()->cekaj() && !f->model()->naCekanju() && !f->radi(), 30000);
    }
};

// The keys come in row order, so comparing the result checks the sorting as well as the content.
QList<qint64> kljucevi(TFNarudzbe* f)
{
    QList<qint64> out;
    for (int r = 0; r < f->model()->rowCount(); ++r) out << f->model()->kljuc(r).toLongLong();
    return out;
}

// Selects the orders in this order; the last one is focused.
void odaberi(TFNarudzbe* f, const QList<int>& ids)
{
    QItemSelectionModel* s = f->head->selectionModel();
    // Removes the earlier selection but not the current row, which moves only with the first
    // setCurrentIndex below.
    s->clearSelection();
    for (int id : ids) {
        const int r = f->model()->red(id);
        // Going on without the row would let the action under test work on other orders than
        // intended, so the run ends here.
        if (r < 0) qFatal("order %d not listed", id);
        const QModelIndex i = f->head->model()->index(r, 0);
        // Select without Clear adds the row to those already selected, while the current index
        // moves along. With {901, 903, 902} all three end up selected and 902 has the focus.
        s->setCurrentIndex(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// The modal dialogs that open while `fn` runs, each handled by `odgovor` (which must close it).
QStringList dijalozi(const std::function<void()>& fn, const std::function<void(QWidget*)>& odgovor = {})
{
    QStringList otvoreni;
    QTimer t;
    t.setInterval(20);
    // A modal dialog holds fn inside its own event loop, and the timer keeps firing in that loop,
    // which is how the dialog can be answered from here at all.
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // Skips a dialog of the class handled last once it is hidden and only on its way out. One
        // that is still visible is recorded and handled again, so an answer that fails to close it
        // shows up as a repeated name.
        if (!w || (!otvoreni.isEmpty() && otvoreni.last() == w->metaObject()->className() && !w->isVisible())) return;
        otvoreni << QString::fromLatin1(w->metaObject()->className());
        // Without odgovor a dialog is rejected, so it is merely noted and closes as if cancelled.
        if (odgovor) odgovor(w);
        else if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    t.start();
    fn();
    t.stop();
    return otvoreni;
}

}  // namespace

// Each test, and each of its data rows, builds its own Lista with a new database and login, so
// rows may run alone or in another order. What they share is the process: the procedure registry,
// the clipboard and the folder below.
class TestListaNarudzbi : public QObject {
    Q_OBJECT
private slots:
    // Set before the first window is made, so on Linux the settings and data folders resolve to
    // the temporary folder rather than to those of the user running the tests.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_dom.filePath(u"config"_qs).toUtf8()); qputenv("XDG_DATA_HOME", m_dom.filePath(u"data"_qs).toUtf8()); }

    void naredbe_data();
    void naredbe();
    void brisanje_data();
    void brisanje();
    void dostavaPreskaceOtkazanu();
    void otkazivanje();
    void skupniStatus_data();
    void skupniStatus();
    void pravaIzmjene_data();
    void pravaIzmjene();
    void kopirajAdresu_data();
    void kopirajAdresu();
    void stavkeFokusiraneNarudzbe();

private:
    // A member rather than a local, because the environment points into this folder until the last
    // test has ended.
    QTemporaryDir m_dom;
};

// ---------------------------------------------------------------- window and search

void TestListaNarudzbi::naredbe_data()
{
    // tablica is the way the table is written in the statement: quoted for the embedded database,
    // bracketed with its schema for SQL Server.
    QTest::addColumn<bool>("tds");
    QTest::addColumn<QString>("tablica");
    QTest::newRow("ugrađena") << false << u"\"OrderHead\" o"_qs;
    QTest::newRow("SQL Server") << true << u"dbo.[OrderHead] o"_qs;
}

// Runs the same steps against both databases and compares the statement text and the bound values
// besides the rows, so a filter that happens to give the right rows through a wrong condition
// still fails.
void TestListaNarudzbi::naredbe()
{
    QFETCH(bool, tds);
    QFETCH(QString, tablica);
    Lista t(tds);
    // The customers are numbered 36, 336 and 3600, none containing 12, so a search for 12 can find
    // these orders by their number only.
    for (int id : {12, 112, 1200}) t.narudzba(id, u"Kupac "_qs + QString::number(id * 3));
    t.narudzba(50, u"Obrt 12 d.o.o."_qs);
    t.narudzba(51, u"Drugi kupac"_qs);
    // This one is 5000 days old, outside the default window but inside the one of 10000 days; the
    // next, at 10010 days, lies outside both.
    t.narudzba(4000, u"Stari kupac"_qs, 5, 0, 1, 5000);
    t.narudzba(4001, u"Najstariji kupac"_qs, 5, 0, 1, 10010);
    TFNarudzbe* f = t.otvori();
    QVERIFY(f);
    // The default window: the last 30 days, newest first (the lower the number, the newer here).
    QCOMPARE(kljucevi(f), (QList<qint64>{12, 50, 51, 112, 1200}));

    const QDate od(2024, 3, 1), doDana(2024, 3, 31);
    f->prikaziRazdoblje(od, doDana);
    Lista::cekaj(f);
    QVariantList p;
    QCOMPARE(f->model()->upitBroja(&p), u"SELECT COUNT(*) FROM "_qs + tablica + u" WHERE o.Datum >= ? AND o.Datum < ?"_qs);
    // The upper bound is the midnight after the last day and is itself excluded, so an order from
    // any hour of 31 March counts and one from 1 April at 00:00 does not.
    const QVariantList prozor{QDateTime(od, QTime(0, 0)), QDateTime(QDate(2024, 4, 1), QTime(0, 0))};
    QCOMPARE(p, prozor);
    QCOMPARE(f->model()->rowCount(), 0);

    // Yesterday belongs to the window because order 1200 is 21 minutes old and carries yesterday's
    // date when the test runs shortly after midnight.
    f->prikaziRazdoblje(QDate::currentDate().addDays(-1), QDate::currentDate());
    f->Trazi->setText(u"12"_qs);
    QTest::keyClick(f->Trazi, Qt::Key_Return);
    Lista::cekaj(f);
    // The number is matched as text with LIKE, like the name, which is why 12 also finds 112 and
    // 1200. The two alternatives stand in brackets; without them the OR would let orders from
    // outside the window through.
    const QString uvjet = u" WHERE o.Datum >= ? AND o.Datum < ? AND (o.PuniNaziv LIKE ? ESCAPE '\\' OR o.id LIKE ? ESCAPE '\\')"_qs;
    QCOMPARE(f->model()->upitBroja(&p), u"SELECT COUNT(*) FROM "_qs + tablica + uvjet);
    const QVariantList dani{QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)), QDateTime(QDate::currentDate().addDays(1), QTime(0, 0))};
    QCOMPARE(p, dani + QVariantList({u"%12%"_qs, u"%12%"_qs}));
    const QString stranica = f->model()->upitStranice(0, &p);
    const QString izvor = tds ? u"dbo.[OrderHead] o LEFT OUTER JOIN dbo.[OrderStatus] s ON s.id = o.Status"_qs
                              : u"\"OrderHead\" o LEFT OUTER JOIN \"OrderStatus\" s ON s.id = o.Status"_qs;
    // The inner query picks just the keys of one page and the outer one reads the columns for
    // them. The sorting is repeated outside because IN keeps no order, and the id settles equal
    // dates, so that rows do not jump between pages.
    const QString kljuceviStranice = tds ? u"SELECT o.id FROM "_qs + tablica + uvjet + u" ORDER BY o.Datum DESC, o.id ASC OFFSET ? ROWS FETCH NEXT ? ROWS ONLY"_qs
                                         : u"SELECT o.id FROM "_qs + tablica + uvjet + u" ORDER BY o.Datum DESC, o.id ASC LIMIT ? OFFSET ?"_qs;
    QCOMPARE(stranica, u"SELECT "_qs + data::odabirNarudzbi() + u" FROM "_qs + izvor + u" WHERE o.id IN ("_qs + kljuceviStranice
                           + u") ORDER BY o.Datum DESC, o.id ASC"_qs);
    // The bound values follow the placeholders of each dialect: SQL Server takes the offset first,
    // 0 then 200, the embedded database the limit first, 200 then 0.
    QCOMPARE(p, dani + QVariantList({u"%12%"_qs, u"%12%"_qs}) + (tds ? QVariantList({0, 200}) : QVariantList({200, 0})));
    // Orders 12, 112 and 1200 by number, 50 by its customer's name; 51 not.
    QCOMPARE(kljucevi(f), (QList<qint64>{12, 50, 112, 1200}));
    // Four orders of 10 each make 40.
    QCOMPARE(f->podnozjeNarudzbi(), u"Narudžbi: 4   Sveukupno: "_qs + QLocale().toString(40.0, 'f', 2));

    // The typed text is taken literally: no character of it is a wildcard.
    f->Trazi->setText(u" a_%[\\ "_qs);
    f->Pretrazi();
    Lista::cekaj(f);
    f->model()->upitBroja(&p);
    // mid(2) skips the two dates. The pattern for the name keeps the outer blanks of the typed
    // text, the one for the number is trimmed. The bracket is escaped as well, since SQL Server
    // would read it as the start of a character set.
    QCOMPARE(p.mid(2), (QVariantList{u"% a\\_\\%\\[\\\\ %"_qs, u"%a\\_\\%\\[\\\\%"_qs}));
    QCOMPARE(f->model()->rowCount(), 0);

    // Esc removes the search and keeps the window.
    QTest::keyClick(f->head, Qt::Key_Escape);
    Lista::cekaj(f);
    QCOMPARE(f->model()->upitBroja(&p), u"SELECT COUNT(*) FROM "_qs + tablica + u" WHERE o.Datum >= ? AND o.Datum < ?"_qs);
    QCOMPARE(p, dani);
    QCOMPARE(kljucevi(f), (QList<qint64>{12, 50, 51, 112, 1200}));

    // "Učitaj sve narudžbe": 10000 days back, not an unbounded window.
    f->UcitajDana(10000);
    Lista::cekaj(f);
    f->model()->upitBroja(&p);
    QCOMPARE(p.value(0).toDateTime(), QDateTime(QDate::currentDate().addDays(-10000), QTime(0, 0)));
    // Order 4000 has come in; 4001 is ten days older than the start of the window and stays out.
    QCOMPARE(kljucevi(f), (QList<qint64>{12, 50, 51, 112, 1200, 4000}));
}

// ---------------------------------------------------------------- delete

void TestListaNarudzbi::brisanje_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<bool>("obrisana");
    QTest::addColumn<bool>("pitano");
    // The answer is set to yes here although no question may come, so the refusal is seen not to
    // depend on it.
    QTest::newRow("status 2: odbijeno") << 2 << true << false << false;
    QTest::newRow("status 5: odbijeno") << 5 << true << false << false;
    QTest::newRow("status 3: Da") << 3 << true << true << true;
    QTest::newRow("status 3: Ne") << 3 << false << false << true;
}

void TestListaNarudzbi::brisanje()
{
    QFETCH(int, status);
    QFETCH(bool, odgovor);
    QFETCH(bool, obrisana);
    QFETCH(bool, pitano);
    Lista t;
    t.narudzba(900, u"Brisanje Ana"_qs, status);
    // Status 3 can be deleted, as the rows above show, so when this order survives it is because
    // it is not focused and not because of its status.
    t.narudzba(901, u"Ostaje Ivo"_qs, 3);
    TFNarudzbe* f = t.otvori();
    QVERIFY(f);
    // Both orders are selected and 900, being last, has the focus; deletion goes by the focus and
    // not by the selection.
    odaberi(f, {901, 900});
    t.g->odgovori = {odgovor};
    f->Obrisi();
    Lista::cekaj(f);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM OrderHead WHERE id = 900"_qs).toInt(), obrisana ? 0 : 1);
    // The other selected order is never touched.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM OrderHead WHERE id = 901"_qs).toInt(), 1);
    // Exactly one of the two lists is filled: either the question was put or the refusal was
    // shown, never both.
    QCOMPARE(t.g->pitanja, pitano ? QStringList{u"Želite li obrisati narudžbu 900 kupca Brisanje Ana?"_qs} : QStringList{});
    QCOMPARE(t.g->upozorenja, pitano ? QStringList{} : QStringList{QString::fromUtf8(data::kNeMozeBrisati)});
    // The deletion has to go through the procedure, once and for this order only; answering no
    // must not reach it.
    QCOMPARE(t.pozivi->uzmi(), obrisana ? QStringList{u"POrder_Delete:900"_qs} : QStringList{});
    QCOMPARE(kljucevi(f).contains(900), !obrisana);
}

// ---------------------------------------------------------------- deliver and cancel

void TestListaNarudzbi::dostavaPreskaceOtkazanu()
{
    Lista t;
    t.narudzba(901, u"Prva"_qs);
    // The lines cover the cases for the new code: a download with an old code, a line that is not
    // a download, a download without a code, and a download in a cancelled order.
    t.stavka(901, u"D1"_qs, 1, u"STARI"_qs);
    t.stavka(901, u"F1"_qs, 0, u"OSTAJE"_qs);
    t.narudzba(902, u"Druga"_qs);
    t.stavka(902, u"D2"_qs, 1, QString());
    t.narudzba(903, u"Otkazana"_qs, 7, 1);
    t.stavka(903, u"D3"_qs, 1, u"OTKAZANA"_qs);
    TFNarudzbe* f = t.otvori();
    QVERIFY(f);
    // The cancelled order stands between the two open ones, so 902 is reached only if skipping an
    // order does not end the run.
    odaberi(f, {901, 903, 902});

    // No to the question: nothing happens.
    t.g->odgovori = {false};
    f->OznaciDostavljeno();
    Lista::cekaj(f);
    QVERIFY(t.pozivi->uzmi().isEmpty());

    t.g->odgovori = {true};
    f->OznaciDostavljeno();
    Lista::cekaj(f);
    QCOMPARE(t.g->pitanja.last(), u"Oprez! Želite li označiti izabrane narudžbe kao dostavljene?"_qs);
    // The orders are processed in the order of selection, and each is finished with its SoldNum
    // before the next begins. 903 is missing because it is left out before the procedure is
    // called.
    QCOMPARE(t.pozivi->uzmi(), (QStringList{u"Order_Shipped:901:1"_qs, u"SoldNum:901"_qs, u"Order_Shipped:902:1"_qs, u"SoldNum:902"_qs}));
    // The inner query sorts the rows so that the joined text comes out by number. Each part reads
    // number, delivered, cancelled: 903:0:1 is still cancelled and was not delivered.
    QCOMPARE(t.scalar(u"SELECT group_concat(id || ':' || Shipped || ':' || Canceled, ' ') FROM (SELECT * FROM OrderHead WHERE id > 900 ORDER BY id)"_qs)
                 .toString(),
             u"901:1:0 902:1:0 903:0:1"_qs);
    // A new code of 40 characters in each download line of the delivered orders; the others keep theirs.
    const auto kod = [&](const char* sifra) { return t.scalar(u"SELECT Code FROM OrderItem WHERE Sifra = ?"_qs, {QString::fromLatin1(sifra)}).toString(); };
    QCOMPARE(kod("D1").size(), 40);
    QCOMPARE(kod("D2").size(), 40);
    QVERIFY(kod("D1") != kod("D2"));
    QCOMPARE(kod("F1"), u"OSTAJE"_qs);
    QCOMPARE(kod("D3"), u"OTKAZANA"_qs);
    QCOMPARE(t.g->obavijesti, QStringList{u"Nisu mijenjane jer su već otkazane ili dostavljene: 903."_qs});
    QVERIFY(t.g->upozorenja.isEmpty());
    // The last order processed is focused.
    QTRY_COMPARE(f->tekuciId().toInt(), 902);
}

void TestListaNarudzbi::otkazivanje()
{
    Lista t;
    t.narudzba(901, u"Prva"_qs);
    t.narudzba(902, u"Dostavljena"_qs, 5, 0, 1);
    t.narudzba(903, u"Treća"_qs);
    TFNarudzbe* f = t.otvori();
    QVERIFY(f);
    odaberi(f, {903, 902, 901});
    // The second order fails on the server: the first stays cancelled, the third is not touched.
    db::ProcedureRegistry::add(u"Order_Cancel"_qs, [p = t.pozivi](db::Connection& c, db::ProcArgs& a, db::ResultSet&) {
        // Recorded before the error is thrown, so the failed attempt appears in the record too.
        p->dodaj(u"Order_Cancel:"_qs + a.in(u"OrderId"_qs).toString() + u":"_qs + a.in(u"OrderLink"_qs).toString());
        // Thrown before the UPDATE, so 901 keeps Canceled at 0. It is the second call to arrive,
        // since the delivered 902 is skipped without one.
        if (a.in(u"OrderId"_qs).toInt() == 901) throw db::DbError(u"Veza je prekinuta."_qs);
        c.execute(u"UPDATE OrderHead SET Canceled = 1, Status = 7 WHERE id = ?"_qs, {a.in(u"OrderId"_qs)});
    });
    // Added after the list was loaded and left out of the selection, so it must come through the
    // cancellation unchanged.
    t.narudzba(904, u"Četvrta"_qs);
    odaberi(f, {903, 902, 901});
    t.g->odgovori = {true};
    f->OtkaziNarudzbe();
    Lista::cekaj(f);
    // The registry belongs to the whole process, so the failing procedure is taken out again
    // before the checks.
    zamijeniProcedure(t.pozivi);
    QCOMPARE(t.g->pitanja.last(), u"Oprez! Želite li otkazati označene narudžbe?"_qs);
    QCOMPARE(t.pozivi->uzmi(), (QStringList{u"Order_Cancel:903:L903"_qs, u"Order_Cancel:901:L901"_qs}));
    QCOMPARE(t.scalar(u"SELECT group_concat(id || ':' || Canceled, ' ') FROM (SELECT * FROM OrderHead WHERE id > 900 ORDER BY id)"_qs).toString(),
             u"901:0 902:0 903:1 904:0"_qs);
    // One message sums up the run: the error, the cancelled orders, those not processed and those
    // skipped. It comes as a warning because an order failed; in dostavaPreskaceOtkazanu(), where
    // orders are only skipped, it is a notice.
    QCOMPARE(t.g->upozorenja,
             QStringList{u"Narudžba 901 nije obrađena: Veza je prekinuta.\n\rOtkazane: 903.\n\rNeobrađene narudžbe: 901.\n\r"
                         "Nisu mijenjane jer su već otkazane ili dostavljene: 902."_qs});
}

// ---------------------------------------------------------------- bulk status

void TestListaNarudzbi::skupniStatus_data()
{
    QTest::addColumn<int>("orderStatusChange");
    QTest::addColumn<int>("fokusirana");   // the order focused last
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<bool>("otvoren");     // the dialog opened
    QTest::addColumn<QString>("statusi");  // 901 (open), 902 (delivered) afterwards
    QTest::newRow("0, dostavljena fokusirana") << 0 << 902 << true << false << u"1 5"_qs;
    QTest::newRow("1, dostavljena fokusirana") << 1 << 902 << true << true << u"4 4"_qs;
    // With the parameter at 0 only the focused order decides whether the dialog opens. Once it is
    // open the status goes to the whole selection, so the delivered 902 changes from 5 to 4 as
    // well.
    QTest::newRow("0, otvorena fokusirana") << 0 << 901 << true << true << u"4 4"_qs;
    QTest::newRow("0, otvorena, Ne") << 0 << 901 << false << true << u"1 5"_qs;
}

void TestListaNarudzbi::skupniStatus()
{
    QFETCH(int, orderStatusChange);
    QFETCH(int, fokusirana);
    QFETCH(bool, odgovor);
    QFETCH(bool, otvoren);
    QFETCH(QString, statusi);
    Lista t;
    t.execute(u"UPDATE Parametri SET OrderStatusChange = ?"_qs, {orderStatusChange});
    // The parameters were read before the UPDATE, so without a refresh the list would work with
    // the old value.
    t.g->FData->Parametri->refresh();
    t.narudzba(901, u"Otvorena"_qs, 1);
    t.narudzba(902, u"Dostavljena"_qs, 5, 0, 1);
    TFNarudzbe* f = t.otvori();
    QVERIFY(f);
    odaberi(f, {fokusirana == 901 ? 902 : 901, fokusirana});
    // An earlier data row leaves its statements on the clipboard, and the empty text expected when
    // nothing is set could not be told from them.
    QApplication::clipboard()->clear();
    t.g->odgovori = {odgovor};
    bool praznoPotvrdeno = false;
    const QStringList d = dijalozi([&] { f->PostaviStatus(); }, [&](QWidget* w) {
        auto* s = qobject_cast<orders::TFNarudzbeStatusPostavi*>(w);
        // An unexpected dialog is closed so that the call can return; its class name then fails
        // the comparison below.
        if (!s) return static_cast<QDialog*>(w)->reject();
        // Without a status "Potvrdi" does nothing.
        s->Potvrdi->click();
        // Noted in a variable and checked after the call, where it must equal otvoren: it stays
        // false if the dialog never opened.
        praznoPotvrdeno = s->isVisible() && t.g->pitanja.isEmpty();
        s->cxStatus->setCurrentIndex(s->cxStatus->findData(4));
        s->Potvrdi->click();
    });
    Lista::cekaj(f);
    // One name also means that the dialog closed after the second click whatever the answer, since
    // the timer would have recorded an open one again.
    QCOMPARE(d, otvoren ? QStringList{u"orders::TFNarudzbeStatusPostavi"_qs} : QStringList{});
    QCOMPARE(praznoPotvrdeno, otvoren);
    QCOMPARE(t.g->upozorenja, otvoren ? QStringList{} : QStringList{kNeMozeIzmjene});
    QCOMPARE(t.scalar(u"SELECT group_concat(Status, ' ') FROM (SELECT Status FROM OrderHead WHERE id > 900 ORDER BY id)"_qs).toString(), statusi);
    const bool postavljeno = otvoren && odgovor;
    const QString prva = QString::number(fokusirana == 901 ? 902 : 901), druga = QString::number(fokusirana);
    // One statement for each order in the order of selection, the focused one last: with 901
    // focused, 902 comes first. A refusal or a no leaves the clipboard empty.
    QCOMPARE(QApplication::clipboard()->text(),
             postavljeno ? u"UPDATE dbo.OrderHead SET Status = '4' WHERE Id = '%1';\nUPDATE dbo.OrderHead SET Status = '4' WHERE Id = '%2';"_qs.arg(prva, druga)
                         : QString());
}

// ---------------------------------------------------------------- rights

void TestListaNarudzbi::pravaIzmjene_data()
{
    QTest::addColumn<int>("izmjena");
    QTest::newRow("bez prava izmjene") << 0;
    QTest::newRow("s pravom izmjene") << 1;
}

// Tries Enter, a double click and the direct call, and expects the same from all three: the
// order's card with the right to change, no dialog without it.
void TestListaNarudzbi::pravaIzmjene()
{
    QFETCH(int, izmjena);
    Lista t;
    t.narudzba(907, u"Kartica"_qs);
    // The command's rights as the user's menu rights give them.
    t.execute(u"UPDATE UserMenu SET Izmjeni = ? WHERE Idg = 2"_qs, {izmjena});
    // The double click below aims at the middle of a cell in column 3, which has to lie in the
    // visible part of the table.
    t.g->resize(1400, 900);
    TFNarudzbe* f = t.otvori();
    QVERIFY(f);
    QVERIFY(f->model()->rowCount() > 0);
    const QStringList karta = izmjena ? QStringList{u"orders::TFNarudzbaKartica"_qs} : QStringList{};
    // Each way in on order 1, the list settled after the last.
    const auto pokusaj = [&](const std::function<void()>& fn) {
        // The previous attempt may have left the list loading, so it settles first and the order
        // is then selected anew.
        Lista::cekaj(f);
        odaberi(f, {907});
        f->head->setFocus();
        return dijalozi(fn);
    };
    QCOMPARE(pokusaj([&] { QTest::keyClick(f->head, Qt::Key_Return); }), karta);
    QCOMPARE(pokusaj([&] {
                 // Measured inside the attempt, after the selection, because selecting a row can
                 // scroll the table.
                 const QRect r = f->head->visualRect(f->head->model()->index(f->model()->red(907), 3));
                 // As the window system delivers it: a click, then the second press as a double click.
                 QTest::mouseClick(f->head->viewport(), Qt::LeftButton, {}, r.center());
                 QTest::mouseDClick(f->head->viewport(), Qt::LeftButton, {}, r.center());
             }),
             karta);
    auto* gumb = f->findChild<QToolButton*>(u"Izmjena"_qs);
    QVERIFY(gumb);
    QCOMPARE(gumb->isEnabled(), izmjena == 1);
    // Calls the method past the disabled button, so the right has to be checked in the method and
    // not just shown by the button.
    QCOMPARE(pokusaj([&] { f->Izmjena(); }), karta);
    Lista::cekaj(f);
}

// ---------------------------------------------------------------- addresses

void TestListaNarudzbi::kopirajAdresu_data()
{
    QTest::addColumn<bool>("dostave");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("računa") << false << u"Tvrtka d.o.o.\nAna Anić\nIlica 1\n10000, Zagreb\n01 111"_qs;
    // The delivery company is empty and still takes its line, so the text begins with a line break
    // and the name stays on the second line.
    QTest::newRow("dostave") << true << u"\nBoris Borić\nRiva 2\n21000, Split\n021 222"_qs;
}

void TestListaNarudzbi::kopirajAdresu()
{
    QFETCH(bool, dostave);
    QFETCH(QString, tekst);
    Lista t;
    t.narudzba(905, u"Anić Ana"_qs);
    // Every billing value differs from its delivery counterpart, so a single field taken from the
    // wrong address changes the copied text.
    t.execute(u"UPDATE OrderHead SET Tvrtka = 'Tvrtka d.o.o.', Ime = 'Ana', Prezime = 'Anić', Adresa = 'Ilica 1', Posta = '10000', "
              "Mjesto = 'Zagreb', Tel = '01 111', DTvrtka = '', DIme = 'Boris', DPrezime = 'Borić', DAdresa = 'Riva 2', DPosta = '21000', "
              "DMjesto = 'Split', DTel = '021 222' WHERE id = 905"_qs);
    TFNarudzbe* f = t.otvori();
    QVERIFY(f);
    odaberi(f, {905});
    if (dostave) f->KopirajAdresuDostave();
    else f->KopirajAdresuRacuna();
    QCOMPARE(QApplication::clipboard()->text(), tekst);
    QCOMPARE(t.g->obavijesti, QStringList{u"Adresa je kopirana u međuspremnik!"_qs});
}

// ---------------------------------------------------------------- lines

void TestListaNarudzbi::stavkeFokusiraneNarudzbe()
{
    Lista t;
    t.narudzba(906, u"Stavke"_qs);
    t.stavka(906, u"A"_qs, 0, QString());
    t.stavka(906, u"B"_qs, 1, QString(), 0, 0);   // a download not enabled: red
    t.stavka(906, u"C"_qs, 1, QString(), 1, 0);   // also a gift: green wins
    t.execute(u"UPDATE OrderItem SET Napomena = 'Zamotati' WHERE Sifra = 'A'"_qs);
    TFNarudzbe* f = t.otvori();
    QVERIFY(f);
    // Added after the list opened, when 906 was the only order. Moving the focus here first and
    // waiting for the signal means that the three lines checked later come from focusing 906 again
    // and are not left over from the opening.
    t.narudzba(905, u"Prije"_qs);
    QSignalSpy spy(f, &TFNarudzbe::stavkeUcitane);
    f->Osvjezi();
    Lista::cekaj(f);
    odaberi(f, {905});
    QTRY_VERIFY(!spy.isEmpty());
    QAbstractItemModel* m = f->item->model();
    odaberi(f, {906});
    // The lines arrive some time after the focus moves, so the count is awaited before any cell is
    // read.
    QTRY_COMPARE(m->rowCount(), 3);
    QCOMPARE(m->index(0, 0).data().toString(), u"A"_qs);
    QCOMPARE(m->index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(m->index(2, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0x80, 0));
    // Three lines of 5 each make 15; the line not enabled and the gift are counted too.
    QCOMPARE(f->podnozjeStavki(), u"Stavki: 3   Ukupno: "_qs + QLocale().toString(15.0, 'f', 2));
    QCOMPARE(f->findChild<QPlainTextEdit*>(u"NapomenaArtikl"_qs)->toPlainText(), u"Zamotati"_qs);
    // The focus leaving every order empties the lines.
    f->prikaziRazdoblje(QDate(2000, 1, 1), QDate(2000, 1, 2));
    Lista::cekaj(f);
    // m was taken before the window changed, so it is the same model that has to be emptied, not a
    // new one put in its place.
    QTRY_COMPARE(m->rowCount(), 0);
}

// Creates the QApplication that the widgets, the clipboard and the modal dialogs need. The moc
// file is included after it because the class with Q_OBJECT is declared in a source file and not
// in a header.
QTEST_MAIN(TestListaNarudzbi)
#include "tst_lista_narudzbi.moc"
