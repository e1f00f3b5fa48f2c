/*
 * Tests the login routines, the closing of the database, command rights, load timing, message
 * boxes and the QELConf.ini settings. Shop builds a demo shop in a temporary file and joins the
 * data modules to the Prijava under test, while FakeHost and FakeDialogs record what window and
 * user would be told. Tests log in through Shop::login, then compare session, datasets and
 * recordings, and read the file over a separate connection. Where the real command path matters,
 * Glavna, a main window that records its messages, takes the place of Prijava and the fakes.
 * main() sets a private home before the application object is built.
 */
#include "common/Lozinka.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Data4.h"
#include "data/Host.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Connect.h"
#include "shell/Dialogs.h"
#include "shell/Glavna.h"
#include "shell/Naredbe.h"
#include "shell/Prijava.h"
#include "shell/Settings.h"
#include "common/Secrets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include "support/FakeHost.h"
#include "support/Spajanje.h"
#include "support/TdsServer.h"
#include "support/DemoShop.h"

#include <QtTest>

#include <memory>
#include <stdexcept>

// Lets the test tables carry a db::Backend in a column and QFETCH read it back.
Q_DECLARE_METATYPE(db::Backend)

using data::Session;
using shell::Prava;
using shell::Prijava;

namespace {

// Expected when the row of the user already logged in has vanished by the next module's login. A
// first login with an unknown name gets kPogresno instead, so it does not tell which names exist.
const QString kNePostoji = u"Korisnik ne postoji!"_qs;
const QString kPogresno = u"Upisali ste pogrešno korisničko ime i/ili lozinku!"_qs;
const QString kNemaPrava = u"Nemate pravo pristupa! Kontaktirajte administratora."_qs;
const QString kSpajam = u"Spajam se na bazu. Molim pričekajte trenutak!"_qs;
const QString kPrikupljam = u"Prikupljam podatke za prikaz. Molim pričekajte trenutak!"_qs;
// The leading blank belongs to the text, which is compared exactly.
const QString kZatvaram = u" Zatvaram bazu. Molim pričekajte trenutak!"_qs;

const QString kAdminLozinka = u"Admin-Tajna-1"_qs;
const QString kAnaLozinka = u"Ana-lozinka-2"_qs;   // stored plain, from before hashing
const QString kIvoLozinka = u"Ivo-lozinka-3"_qs;   // inactive user, hashed
const QString kIvaLozinka = u"Iva-lozinka-4"_qs;   // inactive user, stored plain


// Keeps each call in order and never opens a box, so no test blocks on one. pitanje() answers with
// odgovor, which a test sets beforehand; the default is no.
class FakeDialogs : public shell::Dialogs {
public:
    QStringList upozorenja, obavijesti, pitanja;
    QList<bool> cekanja;
    bool odgovor = false;
    void upozorenje(const QString& text) override { upozorenja << text; }
    void obavijest(const QString& text) override { obavijesti << text; }
    bool pitanje(const QString& text) override
    {
        pitanja << text;
        return odgovor;
    }
    void cekanje(bool on) override { cekanja << on; }
    void napredak(int pozicija, int najvise) override { napredci << QPair<int, int>(pozicija, najvise); }
    // Only the last switch counts: on then off is normal, a single on is not. No call at all is
    // normal too.
    bool kursorNormalan() const { return cekanja.isEmpty() || !cekanja.last(); }
    QList<QPair<int, int>> napredci;   // progress bar: position, maximum
};

// A demo shop in a temporary file with its users, the data modules and the login routines;
// on SQL Server the login goes through the TDS test server in front of the file.
struct Shop {
    // nocase: user names compare without regard to case, as on SQL Server.
    explicit Shop(bool nocase = false, db::Backend backend = db::Backend::Sqlite)
    {
        embedded::registerProcedures();
        testshop::demo(file);
        params.file = file;
        execute([nocase](db::Connection& c) {
            if (nocase) {
                // Dropping the table takes its rows with it, so it is made again before the users
                // below are added.
                c.execute(u"DROP TABLE Users"_qs);
                c.execute(u"CREATE TABLE Users (Id INTEGER PRIMARY KEY AUTOINCREMENT, Naziv TEXT NOT NULL COLLATE NOCASE, "
                          "PuniNaziv TEXT, Lozinka TEXT, Neprestaje INTEGER, Datumprestanka TEXT, Mjenjalozinku INTEGER, "
                          "Datum TEXT, DatumIzm TEXT, Admin INTEGER, Active INTEGER)"_qs);
            }
            embedded::dodajAdministratora(c, u"Admin"_qs, testshop::hash(kAdminLozinka));
            // Each user stands for one case: ana is active with a plain password, ivo inactive
            // with a hash, iva inactive with a plain password, and bez active with a null
            // password. With Admin, active and hashed, that makes five rows, a number
            // usersDatasetHoldsNoPasswords relies on.
            const QString sql = u"INSERT INTO Users (Naziv, PuniNaziv, Lozinka, Admin, Active) VALUES (?, ?, ?, ?, ?)"_qs;
            c.execute(sql, {u"ana"_qs, u"Ana Anić"_qs, kAnaLozinka, 0, 1});
            c.execute(sql, {u"ivo"_qs, u"Ivo Ivić"_qs, testshop::hash(kIvoLozinka), 0, 0});
            c.execute(sql, {u"iva"_qs, u"Iva Ivić"_qs, kIvaLozinka, 0, 0});
            c.execute(sql, {u"bez"_qs, u"Bez lozinke"_qs, QVariant(), 0, 1});
        });
        prijava = params;
        if (backend == db::Backend::SqlServer) {
            // The login is encrypted, as by default: the server offers a certificate made once per run.
            static QTemporaryDir certDir;
            // Static, so all shops of a run share one certificate and the folder lasts until the
            // program ends. A constructor cannot fail a test by return value, so errors here stop
            // the run with qFatal.
            static const QString cert = certDir.path() + u"/cert.pem"_qs, key = certDir.path() + u"/key.pem"_qs;
            QString error;
            if (!QFile::exists(cert) && !TdsServer::makeCertificate(cert, key, error)) qFatal("certificate: %s", qPrintable(error));
            // The server works on the same file that execute() and scalar() open directly, so a
            // test can compare what a login over the server left in it.
            if (!server.start(file, u"qel"_qs, u"Test-lozinka-1"_qs, dir.path() + u"/server.log"_qs,
                              {u"--cert"_qs, cert, u"--key"_qs, key}, error))
                qFatal("test server: %s", qPrintable(error));
            prijava = server.params();
            prijava.encrypt = true;
        }
    }
    ~Shop()
    {
        // The server's log is printed only after a failed test, and only when a server was started
        // for this shop.
        if (server.port() && QTest::currentTestFailed()) qWarning().noquote() << server.log();
    }

    // Runs fn on a connection of its own (the shop's may be closed).
    void execute(const std::function<void(db::Connection&)>& fn)
    {
        // Each call gets a name of its own, seed-1, seed-2 and so on, so these connections do not
        // share one with each other. It is closed again before the test goes on.
        static int n = 0;
        db::Connection c(u"seed-%1"_qs.arg(++n));
        c.open(params);
        fn(c);
        c.close();
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        QVariant v;
        execute([&](db::Connection& c) { v = c.scalar(sql, values); });
        return v;
    }
    int userId(const QString& naziv) { return scalar(u"SELECT Id FROM Users WHERE Naziv = ?"_qs, {naziv}).toInt(); }
    QString storedPassword(const QString& naziv) { return scalar(u"SELECT Lozinka FROM Users WHERE Naziv = ?"_qs, {naziv}).toString(); }

    bool login(const QString& korisnik, const QString& lozinka) { return p.SpojiSeNaBazu(prijava, korisnik, lozinka); }
    bool bothOpen() const { return d.Baza.isOpen() && d4.ADOConn.isOpen() && d4.ADONarudzbe.isOpen(); }
    // This is not the opposite of bothOpen(): with one connection open and another closed both
    // give false, so a login or closing that stops halfway fails either check.
    bool bothClosed() const { return !d.Baza.isOpen() && !d4.ADOConn.isOpen() && !d4.ADONarudzbe.isOpen(); }
    QStringList openDatasets() const
    {
        QStringList open;
        for (db::Dataset* ds : d.Baza.datasets())
            if (ds->isOpen()) open << ds->name();
        return open;
    }

    // The order of these members matters. They are built from top to bottom, so the folder exists
    // before the paths in it, and host, session and modules exist before the Prijava that refers
    // to them. They are destroyed the other way round, with the folder last.
    QTemporaryDir dir;
    QString file = dir.path() + u"/shop.db"_qs;
    db::ConnectionParams params;    // the file itself
    TdsServer server;
    db::ConnectionParams prijava;   // what the login connects to
    FakeHost host;
    FakeDialogs dialogs;
    Session session;
    QSettings conf{dir.path() + u"/QELConf.ini"_qs, QSettings::IniFormat};
    data::TFData d{host, session};
    data::TFData2 d2{d, session};
    data::TFData4 d4{host};
    Prijava p{d, d2, d4, session, host, dialogs, conf};
};

// The main window with its messages recorded instead of shown.
class Glavna : public shell::TFGlavna {
public:
    QStringList upozorenja, obavijesti;
    Glavna() { setSecretStore(&store); }
    void upozorenje(const QString& t) override { upozorenja << t; }
    void obavijest(const QString& t) override { obavijesti << t; }
    // Questions are answered yes without a box, so a command that asks one does not block the
    // test.
    bool pitanje(const QString&) override { return true; }
    void cekanje(bool) override {}
    common::MemorySecretStore store;
};

// A form for a command, counting how often it was made: a plain one for a tab, a dialog that
// closes itself once shown for a modal command.
shell::FormaFactory probnaForma(int* napravljeno, bool modalna = false)
{
    return [napravljeno, modalna](ui::Kontekst&) -> QWidget* {
        ++*napravljeno;
        if (!modalna) return new QWidget;
        auto* d = new QDialog;
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    };
}


// The fastest of a few runs, in microseconds: a busy machine only ever adds time.
template <typename Fn>
qint64 najbrze(Fn&& fn)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, t.nsecsElapsed() / 1000);
    }
    return best;
}

}  // namespace

// QTest runs the slots in the order they are declared and calls a _data slot first to build the
// rows for the test of that name. Each test makes its own shop, window or ini file, so a new one
// may be added anywhere.
class TstPrijava : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void login_data();
    void login();
    void refusalsTakeTheTimeOfAPasswordCheck_data();
    void refusalsTakeTheTimeOfAPasswordCheck();
    void usersDatasetHoldsNoPasswords();
    void legacyPasswordReplacedByHash();
    void connectionFailure();
    void nextModuleLogin_data();
    void nextModuleLogin();
    void rights_data();
    void rights();
    void failedRightsCheckLeavesNoRights();
    void zatvaranjeBaze_data();
    void zatvaranjeBaze();
    void zatvoriBazu_data();
    void zatvoriBazu();
    void progressDuringLoginAndClosing();
    void zapisiBrzinu_data();
    void zapisiBrzinu();
    void zapisBrzineJednomPoPrijavi_data();
    void zapisBrzineJednomPoPrijavi();
    void loginReadsNoArticleList_data();
    void loginReadsNoArticleList();
    void messagesShowDataAsPlainText_data();
    void messagesShowDataAsPlainText();
    void osvjeziSveTabele();
    void qelConf_data();
    void qelConf();
};

void TstPrijava::initTestCase()
{
    // The main window's settings and folders go to the private home set up by main().
    QStandardPaths::setTestModeEnabled(true);
    // Proves that the private home is in use. When this fails QTest runs none of the tests, so
    // nothing is written to the user's real settings.
    QVERIFY(shell::placementFilePath().startsWith(QDir::homePath() + QLatin1Char('/')));
}

// ---------------------------------------------------------------------------------- login

void TstPrijava::login_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QString>("korisnik");
    QTest::addColumn<QString>("lozinka");   // "<hash>": the user's stored hash typed as the password
    QTest::addColumn<QString>("poruka");    // empty: logged in
    QTest::addColumn<int>("admin");
    QTest::addColumn<bool>("nocase");   // names compared without regard to case by the database

    // Every case runs against both databases, the embedded file and the test server: 16 cases make
    // 32 logins.
    for (const auto& [baza, naziv] : {std::pair{db::Backend::Sqlite, "ugrađena"}, std::pair{db::Backend::SqlServer, "SQL Server"}}) {
        QTest::addRow("%s, right name and password", naziv) << baza << "Admin" << kAdminLozinka << "" << 1 << false;
        QTest::addRow("%s, right name, case-insensitive database", naziv) << baza << "Admin" << kAdminLozinka << "" << 1 << true;
        QTest::addRow("%s, plain stored password", naziv) << baza << "ana" << kAnaLozinka << "" << 0 << false;
        QTest::addRow("%s, name in other letter case", naziv) << baza << "admin" << kAdminLozinka << kPogresno << 0 << false;
        // Here the database does find the row of "Admin" for "admin", so the refusal has to come
        // from an exact comparison in the program.
        QTest::addRow("%s, name in other letter case, case-insensitive database", naziv) << baza << "admin" << kAdminLozinka << kPogresno << 0 << true;
        QTest::addRow("%s, plain password, other name case, case-insensitive database", naziv) << baza << "ANA" << kAnaLozinka << kPogresno << 0 << true;
        // SQL Server ignores trailing blanks when it compares strings, so a query by name alone
        // could accept this one.
        QTest::addRow("%s, name with trailing blank", naziv) << baza << "Admin " << kAdminLozinka << kPogresno << 0 << false;
        QTest::addRow("%s, unknown user", naziv) << baza << "nitko" << kAdminLozinka << kPogresno << 0 << false;
        QTest::addRow("%s, wrong password", naziv) << baza << "Admin" << "Admin-Tajna-2" << kPogresno << 0 << false;
        QTest::addRow("%s, password in other letter case", naziv) << baza << "Admin" << kAdminLozinka.toUpper() << kPogresno << 0 << false;
        QTest::addRow("%s, empty password", naziv) << baza << "Admin" << "" << kPogresno << 0 << false;
        // Whoever has read the Users table must not get in with what is written there.
        QTest::addRow("%s, stored hash typed as password", naziv) << baza << "Admin" << "<hash>" << kPogresno << 0 << false;
        QTest::addRow("%s, plain password in other case", naziv) << baza << "ana" << kAnaLozinka.toUpper() << kPogresno << 0 << false;
        QTest::addRow("%s, inactive user, right password", naziv) << baza << "ivo" << kIvoLozinka << kPogresno << 0 << false;
        QTest::addRow("%s, inactive user, plain password", naziv) << baza << "iva" << kIvaLozinka << kPogresno << 0 << false;
        // An empty text must not count as equal to a null password.
        QTest::addRow("%s, user without password, empty typed", naziv) << baza << "bez" << "" << kPogresno << 0 << false;
    }
}

void TstPrijava::login()
{
    QFETCH(db::Backend, baza);
    QFETCH(QString, korisnik);
    QFETCH(QString, lozinka);
    QFETCH(QString, poruka);
    QFETCH(int, admin);
    QFETCH(bool, nocase);
    Shop s(nocase, baza);
    // The hash exists only once the shop is built, so the table holds a marker that is replaced
    // here.
    if (lozinka == u"<hash>") lozinka = s.storedPassword(korisnik);

    const bool ok = s.login(korisnik, lozinka);

    // An empty poruka means that the login should succeed. If it does not, the recorded warnings
    // are printed with the failure.
    QVERIFY2(ok == poruka.isEmpty(), qPrintable(s.dialogs.upozorenja.join(u"\n"_qs)));
    QVERIFY(s.dialogs.kursorNormalan());
    QCOMPARE(s.host.statusTexts.value(0), kSpajam);
    // A refusal gives exactly one warning and leaves nothing behind: no connection, no open
    // dataset and no user in the session.
    if (!ok) {
        QCOMPARE(s.dialogs.upozorenja, QStringList{poruka});
        QVERIFY(s.bothClosed());
        QCOMPARE(s.openDatasets(), QStringList());
        QCOMPARE(s.session.Iduser, 0);
        QCOMPARE(s.host.dbCommands, -1);
        return;
    }
    QCOMPARE(s.dialogs.upozorenja, QStringList());
    QVERIFY(s.bothOpen());
    QCOMPARE(s.session.Iduser, s.userId(korisnik));
    // The session takes the name as typed, which equals the stored one, since other letter case is
    // refused.
    QCOMPARE(s.session.UserNaziv, korisnik);
    QCOMPARE(s.session.UserAdmin, admin);
    QCOMPARE(s.session.UcitaneSveTabele, 1);
    // Shared datasets, then the tag-0 ones; the shop parameters enabled the commands.
    for (db::Dataset* ds : {s.d2.KorisniciRole, s.d.UserMenu, s.d.Menu, s.d.Parametri, s.d2.GlavniJezik, s.d2.Jezik, s.d.Artikli, s.d.Kategorije})
        QVERIFY2(ds->isOpen(), qPrintable(ds->name()));
    QVERIFY(!s.d.Sifre->isOpen());   // FlagSifra = 0
    // Every user is read, none of the password hashes.
    QCOMPARE(s.d.Users->recordCount(), s.scalar(u"SELECT COUNT(*) FROM Users"_qs).toInt());
    QVERIFY(!s.d.Users->hasField(u"Lozinka"_qs));
    QVERIFY(!s.d.Tvrtka->isOpen());  // tag 777
    QCOMPARE(s.host.dbCommands, 1);
    QCOMPARE(s.host.dbAdmin, admin == 1);
    // value() gives an empty text for an empty list, so the comparison fails instead of stopping
    // the program.
    QCOMPARE(s.host.languages.value(s.host.languages.size() - 1), u"hr"_qs);
    QVERIFY(s.host.statusTexts.contains(kPrikupljam));
    QCOMPARE(s.host.statusTexts.last(), u" "_qs);
    QVERIFY(s.host.eventsProcessed > 0);
}

// A refused login takes as long as a wrong password of a user with a hash, so that the time
// tells neither which names exist nor whose password is still stored plain.
void TstPrijava::refusalsTakeTheTimeOfAPasswordCheck_data()
{
    QTest::addColumn<QString>("korisnik");
    QTest::addColumn<QString>("lozinka");
    QTest::addColumn<bool>("nocase");
    QTest::addColumn<QString>("poruka");

    QTest::newRow("unknown user") << "nitko" << kAdminLozinka << false << kPogresno;
    QTest::newRow("name in other letter case") << "admin" << kAdminLozinka << false << kPogresno;
    QTest::newRow("name in other letter case, case-insensitive database") << "admin" << kAdminLozinka << true << kPogresno;
    QTest::newRow("plain stored password, wrong one") << "ana" << "Ana-lozinka-9" << false << kPogresno;
    QTest::newRow("user without password") << "bez" << "" << false << kPogresno;
}

void TstPrijava::refusalsTakeTheTimeOfAPasswordCheck()
{
    QFETCH(QString, korisnik);
    QFETCH(QString, lozinka);
    QFETCH(bool, nocase);
    QFETCH(QString, poruka);
    Shop s(nocase);
    // The baseline: Admin has a stored hash, so a wrong password goes through the whole check.
    // QVERIFY inside the lambda leaves only the lambda, but the failure is still recorded for the
    // test.
    const qint64 pogresna = najbrze([&] { QVERIFY(!s.login(u"Admin"_qs, u"Admin-Tajna-2"_qs)); });
    // The test below sets only a lower limit, a third of the baseline. Against 90,000 us a refusal
    // in 30,000 us passes, while one in 29,000 us fails, as 87,000 is less than 90,000.
    const qint64 odbijen = najbrze([&] { QVERIFY(!s.login(korisnik, lozinka)); });

    // Two measurements of three runs each, with one warning for every refused login.
    QCOMPARE(s.dialogs.upozorenja.size(), 6);
    QCOMPARE(s.dialogs.upozorenja.last(), poruka);
    // The same work, give or take what a busy machine adds.
    QVERIFY2(odbijen * 3 >= pogresna, qPrintable(u"%1 us against %2 us"_qs.arg(odbijen).arg(pogresna)));
}

void TstPrijava::usersDatasetHoldsNoPasswords()
{
    Shop s;
    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    db::Dataset& users = *s.d.Users;
    QVERIFY(users.isOpen());
    // The exact list is compared, so a new column of Users has to be added here as well. Lozinka
    // must stay out of it.
    QCOMPARE(users.fieldNames(), (QStringList{u"Id"_qs, u"Naziv"_qs, u"PuniNaziv"_qs, u"Neprestaje"_qs, u"Datumprestanka"_qs,
                                              u"Mjenjalozinku"_qs, u"Datum"_qs, u"DatumIzm"_qs, u"Admin"_qs, u"Active"_qs}));
    QCOMPARE(users.recordCount(), 5);

    // A user saved through it keeps the password as stored, and logs in with it.
    const QString hash = s.storedPassword(u"ivo"_qs);
    QVERIFY(users.locate(u"Naziv"_qs, u"ivo"_qs));
    users.edit();
    users.set(u"PuniNaziv"_qs, u"Ivo Ivić ml."_qs);
    // ivo is inactive at first and would be refused even with the right password; the login at the
    // end depends on this change.
    users.set(u"Active"_qs, 1);
    users.post();
    QCOMPARE(s.storedPassword(u"ivo"_qs), hash);
    QCOMPARE(s.scalar(u"SELECT PuniNaziv FROM Users WHERE Naziv = 'ivo'"_qs).toString(), u"Ivo Ivić ml."_qs);
    // Closing ends the session, so the login that follows has to check name and password from the
    // beginning.
    s.p.ZatvaranjeBaze();
    QVERIFY(s.login(u"ivo"_qs, kIvoLozinka));
}

void TstPrijava::legacyPasswordReplacedByHash()
{
    Shop s;
    // Makes sure that the shop starts with the plain text; otherwise the replacement below would
    // prove nothing.
    QCOMPARE(s.storedPassword(u"ana"_qs), kAnaLozinka);

    // Accepted once as it is, then stored as a hash.
    QVERIFY(s.login(u"ana"_qs, kAnaLozinka));
    // Kept to show that the second login leaves the stored value alone and to try it as a password
    // further down.
    const QString hash = s.storedPassword(u"ana"_qs);
    QVERIFY(common::jeHashLozinke(hash));
    QVERIFY(!hash.contains(kAnaLozinka));
    s.p.ZatvaranjeBaze();

    // The same password still logs in, against the hash, which is not written again.
    QVERIFY(s.login(u"ana"_qs, kAnaLozinka));
    QCOMPARE(s.storedPassword(u"ana"_qs), hash);
    s.p.ZatvaranjeBaze();

    // The stored text itself is no password.
    QVERIFY(!s.login(u"ana"_qs, hash));
    // One entry in the list also shows that the two accepted logins before it gave no warning.
    QCOMPARE(s.dialogs.upozorenja, QStringList{kPogresno});

    // A refused login leaves a plain password as it is.
    QVERIFY(!s.login(u"iva"_qs, kIvaLozinka));
    // The password typed was right and the user was refused as inactive, so the hash may be
    // written only after every check has passed.
    QCOMPARE(s.storedPassword(u"iva"_qs), kIvaLozinka);
}

void TstPrijava::connectionFailure()
{
    Shop s;
    // The folder "nema" does not exist, and SQLite creates a database file but not the folder
    // around it, so opening fails.
    s.prijava.file = s.dir.path() + u"/nema/shop.db"_qs;
    QVERIFY(!s.login(u"Admin"_qs, kAdminLozinka));
    QCOMPARE(s.dialogs.upozorenja.size(), 1);
    // The wording is left open; there only has to be exactly one message with some text in it.
    QVERIFY(!s.dialogs.upozorenja.first().isEmpty());
    QVERIFY(s.bothClosed());
    QVERIFY(s.dialogs.kursorNormalan());
    QCOMPARE(s.session.Iduser, 0);
}

// The login of the next module while the database stays open.
void TstPrijava::nextModuleLogin_data()
{
    QTest::addColumn<QString>("meanwhile");   // what happens between the two logins
    QTest::addColumn<QString>("korisnik");
    QTest::addColumn<QString>("lozinka");
    QTest::addColumn<QString>("poruka");

    QTest::newRow("same session, no name") << "" << "" << "" << "";
    QTest::newRow("same session, same name") << "" << "ana" << "" << "";
    QTest::newRow("same user with password") << "" << "ana" << kAnaLozinka << "";
    // No name is typed here, yet the user is looked up again, so a change made while the database
    // was open takes effect at the next module.
    QTest::newRow("user deactivated") << "deactivate" << "" << "" << kPogresno;
    QTest::newRow("user deleted") << "delete" << "" << "" << kNePostoji;
    QTest::newRow("other user without password") << "" << "Admin" << "" << kPogresno;
    // Reconnecting alone is not a login. The session still names ana, but the new connection has
    // checked nobody, so an empty password is refused.
    QTest::newRow("database closed and reopened") << "reopen" << "ana" << "" << kPogresno;
    QTest::newRow("after closing the database") << "close" << "ana" << "" << kPogresno;
}

void TstPrijava::nextModuleLogin()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, korisnik);
    QFETCH(QString, lozinka);
    QFETCH(QString, poruka);
    Shop s;
    QVERIFY(s.login(u"ana"_qs, kAnaLozinka));
    const int anaId = s.session.Iduser;
    // Puts Artikli on one article. If the second login opened the dataset again, this position
    // would be lost and the counter below would rise.
    QVERIFY(s.d.otvoriArtiklPoSifri(u"A00005"_qs));
    int artikliOpened = 0;
    s.d.Artikli->on(db::Dataset::Event::BeforeOpen, [&](db::Dataset&) { ++artikliOpened; });

    if (meanwhile == u"deactivate") s.d.Baza.execute(u"UPDATE Users SET Active = 0 WHERE Id = ?"_qs, {anaId});
    if (meanwhile == u"delete") s.d.Baza.execute(u"DELETE FROM Users WHERE Id = ?"_qs, {anaId});
    // Goes round the login routine on purpose: the connection is replaced while the session keeps
    // its user.
    if (meanwhile == u"reopen") {
        s.d.Baza.close();
        s.d.spojiBazu(s.params);
    }
    if (meanwhile == u"close") s.p.ZatvaranjeBaze();

    // The tag chooses which datasets the next login opens, here those with tag value 75.
    s.session.KojiTag = 75;
    const bool ok = s.login(korisnik, lozinka);
    QCOMPARE(ok, poruka.isEmpty());
    if (!ok) {
        QCOMPARE(s.dialogs.upozorenja, QStringList{poruka});
        // A refusal closes the database even though the first login had opened it properly.
        QVERIFY(s.bothClosed());
        return;
    }
    QCOMPARE(s.dialogs.upozorenja, QStringList());
    QCOMPARE(s.session.Iduser, anaId);
    // Only the datasets of the new tag were opened; those of tag 0 stayed as they were.
    for (db::Dataset* ds : s.d.Baza.datasets())
        if (ds->tagValue() == 75) QVERIFY2(ds->isOpen(), qPrintable(ds->name()));
    QVERIFY(!s.d.Tvrtka->isOpen());
    QCOMPARE(artikliOpened, 0);
    QCOMPARE(s.d.Artikli->value(u"sifra"_qs).toString(), u"A00005"_qs);
    QCOMPARE(s.session.UcitaneSveTabele, 1);
}

// ---------------------------------------------------------------------------------- rights

// The rights of a command as the program decides them: the rows TraziMenu finds for the user
// and the command, and the prologue of the command that refuses or runs it.
void TstPrijava::rights_data()
{
    QTest::addColumn<QString>("stavka");    // the command
    QTest::addColumn<QString>("korisnik");
    QTest::addColumn<QStringList>("rows");  // UserMenu rows in order: "user command Ulaz Dodaj Izmjeni Obrisi";
                                            // command "+" is this one, "x" another one; "-" = null
    QTest::addColumn<QList<int>>("prava");  // what the form gets when it opens
    QTest::addColumn<bool>("dopusteno");

    // "Reklame" asks for the entry right, "Kategorije" for entry and change, "Parametri
    // trgovine" for entry, change and an administrator.
    QTest::newRow("no row") << "GBanneri" << "ana" << QStringList{} << QList<int>{} << false;
    QTest::newRow("entry only") << "GBanneri" << "ana" << QStringList{u"ana + 1 0 0 0"_qs} << QList<int>{1, 0, 0, 0} << true;
    QTest::newRow("every right") << "GBanneri" << "ana" << QStringList{u"ana + 1 1 1 1"_qs} << QList<int>{1, 1, 1, 1} << true;
    QTest::newRow("null rights") << "GBanneri" << "ana" << QStringList{u"ana + - - - -"_qs} << QList<int>{} << false;
    // Only the first row counts and rights are not merged: 0 0 0 0 followed by 1 1 1 1 is refused.
    // The next case turns the order round and gets 1 0 0 0, without the rights of the second row.
    QTest::newRow("first of two rows refuses")
        << "GBanneri" << "ana" << QStringList{u"ana + 0 0 0 0"_qs, u"ana + 1 1 1 1"_qs} << QList<int>{} << false;
    QTest::newRow("first of two rows allows")
        << "GBanneri" << "ana" << QStringList{u"ana + 1 0 0 0"_qs, u"ana + 0 1 1 1"_qs} << QList<int>{1, 0, 0, 0} << true;
    QTest::newRow("row of another user") << "GBanneri" << "ana" << QStringList{u"Admin + 1 1 1 1"_qs} << QList<int>{} << false;
    QTest::newRow("row of another command") << "GBanneri" << "ana" << QStringList{u"ana x 1 1 1 1"_qs} << QList<int>{} << false;
    // The numbers stand for Ulaz, Dodaj, Izmjeni and Obrisi, so 1 1 0 1 lacks only the change
    // right, which this command needs.
    QTest::newRow("entry without change where change is needed")
        << "GKategorije" << "ana" << QStringList{u"ana + 1 1 0 1"_qs} << QList<int>{} << false;
    QTest::newRow("entry and change") << "GKategorije" << "ana" << QStringList{u"ana + 1 0 1 0"_qs} << QList<int>{1, 0, 1, 0} << true;
    QTest::newRow("change without entry") << "GKategorije" << "ana" << QStringList{u"ana + 0 1 1 1"_qs} << QList<int>{} << false;
    QTest::newRow("every right, not an administrator")
        << "GParametri" << "ana" << QStringList{u"ana + 1 1 1 1"_qs} << QList<int>{} << false;
    // No row is listed because Admin keeps those the shop came with; the delete in rights() spares
    // that user.
    QTest::newRow("new administrator, rows of the new shop") << "GParametri" << "Admin" << QStringList{} << QList<int>{1, 1, 1, 1} << true;
}

void TstPrijava::rights()
{
    QFETCH(QString, stavka);
    QFETCH(QString, korisnik);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, prava);
    QFETCH(bool, dopusteno);
    Shop s;
    Glavna w;
    const shell::Naredba* n = w.naredbe().nadji(stavka);
    // nadji() may give null, and pomoc is the number that goes into UserMenu.Idg, so both are
    // checked before the rows are built.
    QVERIFY(n && n->pomoc > 0);
    s.execute([&](db::Connection& c) {
        // Rows the demo shop holds for other users would mix with the listed ones, so they go
        // first.
        c.execute(u"DELETE FROM UserMenu WHERE UserId IN (SELECT Id FROM Users WHERE Naziv <> 'Admin')"_qs);
        for (const QString& r : rows) {
            const QStringList f = r.split(u' ');
            // "ana x 1 1 1 1" splits into six parts. The "x" stores pomoc + 1000, so for a command
            // with pomoc 28 the row gets Idg 1028 and must not be found. The rights follow, and
            // the user's Id comes last, as in the column list of the INSERT.
            QVariantList v{f.at(1) == u"+" ? n->pomoc : n->pomoc + 1000};
            for (int i = 2; i < 6; ++i) v << (f.at(i) == u"-" ? QVariant() : QVariant(f.at(i).toInt()));
            v << c.scalar(u"SELECT Id FROM Users WHERE Naziv = ?"_qs, {f.at(0)});
            c.execute(u"INSERT INTO UserMenu (Idg, Ulaz, Dodaj, Izmjeni, Obrisi, UserId) VALUES (?, ?, ?, ?, ?, ?)"_qs, v);
        }
    });
    int napravljeno = 0;
    // A command with no tab name is a modal one and gets the dialog that closes itself; otherwise
    // the form is a plain widget for a tab.
    w.postaviFormu(stavka, probnaForma(&napravljeno, n->tab.isEmpty()));

    // Connected and logged in as the connect dialog does it, then the command.
    Spajanje sp(s.file, korisnik, korisnik == u"Admin" ? kAdminLozinka : kAnaLozinka);
    w.PrikaziSpajanje();
    QVERIFY(w.prijavljen());
    w.izvrsiNaredbu(stavka);

    // The form is counted when it is made, so a refusal has to come before that and not merely
    // hide the form.
    QCOMPARE(napravljeno, dopusteno ? 1 : 0);
    QCOMPARE(w.upozorenja, dopusteno ? QStringList() : QStringList{kNemaPrava});
    if (dopusteno) {
        // The same four numbers are kept twice, in the window and in the session, and the two must
        // agree.
        const shell::Prava& p = w.PravaNaredbe;
        QCOMPARE((QList<int>{p.Ulaz, p.Dodaj, p.Izmjeni, p.Obrisi}), prava);
        const data::Session& ss = w.session();
        QCOMPARE((QList<int>{ss.VUlaz, ss.VDodaj, ss.VIzmjeni, ss.VObrisi}), prava);
    }
    QVERIFY(w.prijavljen());   // a refusal leaves the session as it was
}

void TstPrijava::failedRightsCheckLeavesNoRights()
{
    Shop s;
    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    QCOMPARE(s.p.ProvjeriPravo(28, s.session.Iduser).Ulaz, 1);
    QCOMPARE(s.session.VUlaz, 1);
    s.p.ZatvaranjeBaze();
    // The query cannot run on a closed database and throws. The entry right found by the check
    // above must not outlive the failure, or a form could open on old rights.
    QVERIFY_THROWS_EXCEPTION(db::DbError, s.p.ProvjeriPravo(28, s.session.Iduser));
    QCOMPARE((QList<int>{s.session.VUlaz, s.session.VDodaj, s.session.VIzmjeni, s.session.VObrisi}), (QList<int>{0, 0, 0, 0}));
}

// ---------------------------------------------------------------------------------- closing

void TstPrijava::zatvaranjeBaze_data()
{
    QTest::addColumn<bool>("greske");   // the hooks and a dataset fail while closing
    QTest::newRow("clean") << false;
    QTest::newRow("errors while closing") << true;
}

void TstPrijava::zatvaranjeBaze()
{
    QFETCH(bool, greske);
    Shop s;
    // Even with this flag set the login leaves the code list closed, as the check after it shows.
    s.session.FlagSifra = 1;
    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    QVERIFY(!s.d.Sifre->isOpen());
    s.session.KojiTag = 75;
    // A second login without a name opens the datasets of tag 75 as well, so the closing has more
    // than one module's datasets to deal with.
    QVERIFY(s.login(QString(), QString()));
    for (int t : Session::ModuleTags) s.session.Flags[t] = 1;
    // An unsaved edit is dropped, not written.
    QVERIFY(s.d.otvoriArtiklPoSifri(u"A00001"_qs));
    const QString naziv = s.d.Artikli->value(u"artikl"_qs).toString();
    // The value is set but never posted; the comparison with naziv near the end reads the file to
    // show that it was not written.
    s.d.Artikli->set(u"artikl"_qs, u"Nespremljeno"_qs);

    int hooks = 0;
    // Throws something other than a database error, so the closing has to cope with any failure of
    // the hook and still go on.
    s.p.prijeZatvaranja = [&] {
        ++hooks;
        if (greske) throw std::runtime_error("FTP");
    };
    if (greske)
        s.d.Menu->on(db::Dataset::Event::BeforeClose, [](db::Dataset&) { throw db::DbError(u"zatvaranje"_qs); });
    // Clears what the two logins recorded, so the checks below see only the closing.
    s.host.tabsClosed = 0;
    s.host.commands.clear();
    s.host.statusTexts.clear();
    s.dialogs.cekanja.clear();
    // The customer list of the discounts form and the order the order card showed.
    s.d.Korisnici->setParam(u"Koliko"_qs, 1000000);
    s.d.OrderHead->setParam(u"Id"_qs, 3);

    s.p.ZatvaranjeBaze();
    // Closing puts the parameters back: Koliko goes from 1000000 to 1000 and the order Id from 3
    // to null. Otherwise the next module would start with the values of the last form.
    QCOMPARE(s.d.Korisnici->paramValue(u"Koliko"_qs).toInt(), 1000);
    QVERIFY(s.d.OrderHead->paramValue(u"Id"_qs).isNull());

    QCOMPARE(hooks, 1);
    QVERIFY(s.bothClosed());
    // The dataset whose BeforeClose threw still counts as open, yet it is the only one, and both
    // modules' connections are closed in spite of it.
    QCOMPARE(s.openDatasets(), greske ? QStringList{u"Menu"_qs} : QStringList());
    for (int t : Session::ModuleTags) QCOMPARE(s.session.flag(t), 0);
    QCOMPARE(s.session.FlagSifra, 0);
    QCOMPARE(s.session.KojiTag, 0);
    QVERIFY(s.host.tabsClosed >= 1);
    QCOMPARE(s.host.dbCommands, 0);
    QCOMPARE(s.host.dbAdmin, false);
    // The default of true makes the check fail for a command that was never switched at all.
    for (const char* c : {"GumbExporti", "GumbImporti", "GSlikeUrl", "GExportTable"})
        QCOMPARE(s.host.commands.value(QString::fromLatin1(c), true), false);
    QCOMPARE(s.host.statusTexts.value(0), kZatvaram);
    QCOMPARE(s.host.statusTexts.last(), u" "_qs);
    QCOMPARE(s.dialogs.cekanja.value(0), true);
    QVERIFY(s.dialogs.kursorNormalan());
    QCOMPARE(s.dialogs.upozorenja, QStringList());
    QCOMPARE(s.scalar(u"SELECT artikl FROM Artikli WHERE sifra = 'A00001'"_qs).toString(), naziv);

    // The next module logs in again and opens its datasets.
    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    QVERIFY(s.d.Artikli->isOpen());
    QCOMPARE(s.host.dbCommands, 1);
}

void TstPrijava::zatvoriBazu_data()
{
    QTest::addColumn<bool>("otvorena");
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<int>("pitanja");
    QTest::addColumn<bool>("zatvoreno");
    QTest::newRow("yes") << true << true << 1 << true;
    QTest::newRow("no") << true << false << 1 << false;
    QTest::newRow("database not open") << false << true << 0 << false;
}

void TstPrijava::zatvoriBazu()
{
    QFETCH(bool, otvorena);
    QFETCH(bool, odgovor);
    QFETCH(int, pitanja);
    QFETCH(bool, zatvoreno);
    Shop s;
    if (otvorena) QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    // A mark that only a real closing resets. It stays 1 when the user says no or when there was
    // nothing to close.
    s.session.Flags[0] = 1;
    s.host.tabsClosed = 0;
    s.dialogs.odgovor = odgovor;

    // The return value tells whether the database was closed by this call, so it is false when it
    // was not open to begin with, and no question is asked then.
    QCOMPARE(s.p.ZatvoriBazu(), zatvoreno);

    QCOMPARE(s.dialogs.pitanja.size(), pitanja);
    if (pitanja) QCOMPARE(s.dialogs.pitanja.first(), u"Želite li zatvoriti bazu?"_qs);
    QCOMPARE(s.d.Baza.isOpen(), otvorena && !zatvoreno);
    QCOMPARE(s.d4.ADOConn.isOpen(), otvorena && !zatvoreno);
    QCOMPARE(s.session.flag(0), zatvoreno ? 0 : 1);
    if (otvorena && !zatvoreno) {
        QCOMPARE(s.host.tabsClosed, 0);
        QVERIFY(s.d.Artikli->isOpen());
    }
    QVERIFY(s.dialogs.kursorNormalan());
}

// The progress bar follows the datasets: the login moves it to each dataset it opens, at the
// dataset's place in the connection, the closing to every dataset; both leave it empty.
void TstPrijava::progressDuringLoginAndClosing()
{
    Shop s;
    const QList<db::Dataset*> skupovi = s.d.Baza.datasets();
    // Positions count from 0, so the maximum is the last index: with 40 datasets it is 39.
    const int najvise = int(skupovi.size()) - 1;
    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));

    QList<QPair<int, int>> prijava;
    for (int i = 0; i < skupovi.size(); ++i)
        if (skupovi.at(i) == s.d.Artikli || skupovi.at(i) == s.d.Kategorije || skupovi.at(i) == s.d.Manufacture)
            prijava << QPair<int, int>(i, najvise);
    for (const QPair<int, int>& korak : prijava) QVERIFY(s.dialogs.napredci.contains(korak));
    // Leaves out the last entry, which is the reset. The positions before it must rise strictly,
    // so the login goes through the datasets in the order of the connection and visits none twice.
    for (int k = 1; k + 1 < s.dialogs.napredci.size(); ++k) {
        QCOMPARE(s.dialogs.napredci.at(k).second, najvise);
        QVERIFY(s.dialogs.napredci.at(k).first > s.dialogs.napredci.at(k - 1).first);
    }
    QCOMPARE(s.dialogs.napredci.last(), (QPair<int, int>(0, 0)));

    s.dialogs.napredci.clear();
    s.p.ZatvaranjeBaze();
    // The closing empties the bar, visits every index and empties it again. For three datasets
    // that is (0,0), (0,2), (1,2), (2,2), (0,0).
    QList<QPair<int, int>> zatvaranje{{0, 0}};
    for (int i = 0; i <= najvise; ++i) zatvaranje << QPair<int, int>(i, najvise);
    zatvaranje << QPair<int, int>(0, 0);
    QCOMPARE(s.dialogs.napredci, zatvaranje);

    // A refused login leaves it empty too.
    s.dialogs.napredci.clear();
    QVERIFY(!s.login(u"Admin"_qs, u"kriva"_qs));
    // value() gives (0,0) for an empty list, so a refused login that never touched the bar passes
    // as well.
    QCOMPARE(s.dialogs.napredci.value(s.dialogs.napredci.size() - 1), (QPair<int, int>(0, 0)));
}

// ---------------------------------------------------------------------------------- load timing

void TstPrijava::zapisiBrzinu_data()
{
    QTest::addColumn<int>("debugMode");
    QTest::addColumn<int>("ucitane");
    QTest::addColumn<bool>("zapis");
    // A record needs debug mode and UcitaneSveTabele equal to exactly 1; both 0 and 2 prevent it.
    QTest::newRow("debug, login done") << 1 << 1 << true;
    QTest::newRow("no debug") << 0 << 1 << false;
    QTest::newRow("login not done") << 1 << 0 << false;
    QTest::newRow("code list loaded after the login") << 1 << 2 << false;
}

void TstPrijava::zapisiBrzinu()
{
    QFETCH(int, debugMode);
    QFETCH(int, ucitane);
    QFETCH(bool, zapis);
    Shop s;
    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    // Set after the login, which writes these session values itself.
    s.session.DebugMode = debugMode;
    s.session.UcitaneSveTabele = ucitane;
    s.d.Monitor.setActive(debugMode == 1);
    // Names with BP hold the start and those with B the end. The record gets 1250 - 1000 = 250 for
    // the database, 2400 - 2000 = 400 for articles and 3010 - 3000 = 10 for categories. The 777
    // between the Sifre stamps must not show up, and korisnici has no stamps, so it is 0.
    s.session.Ticks = {{u"BPBaza"_qs, 1000}, {u"BBaza"_qs, 1250}, {u"BPArtikli"_qs, 2000}, {u"BArtikli"_qs, 2400},
                       {u"BPKategorije"_qs, 3000}, {u"BKategorije"_qs, 3010}, {u"BPSifre"_qs, 4000}, {u"BSifre"_qs, 4777}};
    // Replaces the real computer, user and version. The quotes and the SQL text inside would break
    // a statement put together from strings, so they arrive unchanged only if passed as values.
    s.p.okruzenje = [] { return Prijava::Okruzenje{u"PC-O'Brien"_qs, u"o'neil\"; DROP TABLE Brzina; --"_qs, u"1.0.0.1"_qs}; };
    // The check on the INSERT searches this log, so it must hold only what ZapisiBrzinu() adds.
    s.host.log.clear();

    s.p.ZapisiBrzinu();

    const int count = s.scalar(u"SELECT COUNT(*) FROM Brzina"_qs).toInt();
    QCOMPARE(count, zapis ? 1 : 0);
    if (!zapis) return;
    // Stored as given, the writing itself not traced, the trace back on, the chart reloaded.
    // The login reads no code list: its duration is 0 whatever stamps an earlier load left.
    s.execute([](db::Connection& c) {
        const db::ResultSet r = c.query(u"SELECT baza, artikli, kategorije, sifre, korisnici, Comp, CompUser, ProgVer FROM Brzina"_qs);
        QCOMPARE(r.value(0, 0).toInt(), 250);
        QCOMPARE(r.value(0, 1).toInt(), 400);
        QCOMPARE(r.value(0, 2).toInt(), 10);
        QCOMPARE(r.value(0, 3).toInt(), 0);
        QCOMPARE(r.value(0, 4).toInt(), 0);
        QCOMPARE(r.value(0, 5).toString(), u"PC-O'Brien"_qs);
        QCOMPARE(r.value(0, 6).toString(), u"o'neil\"; DROP TABLE Brzina; --"_qs);
        QCOMPARE(r.value(0, 7).toString(), u"1.0.0.1"_qs);
    });
    QCOMPARE(s.session.tick(u"BGSifre"_qs), 0);
    QVERIFY(!s.host.log.join(u'\n').contains(u"INSERT INTO Brzina"_qs));
    QVERIFY(s.d.Monitor.isActive());
    QVERIFY(s.d.Brzina->isOpen());
    QCOMPARE(s.d.Brzina->recordCount(), 1);
    QVERIFY(s.d.MyBatch.isEmpty());
}

// The record is written once per login, by the login that connected and checked the user, as
// the program runs it: through the connect dialog, then another module on the same connection.
// No command's login reads the article-code list.
void TstPrijava::zapisBrzineJednomPoPrijavi_data()
{
    QTest::addColumn<int>("debugMode");
    QTest::addColumn<QStringList>("naredbe");   // run one after the other
    QTest::addColumn<QList<int>>("zapisa");      // records after each

    // The counts are totals after each command: 1, 1 means that the second command added no
    // record. The last case swaps the commands to show that the record does not depend on which
    // one comes first.
    QTest::newRow("Pregled artikla first") << 1 << QStringList{u"GArtikli"_qs, u"GKontrolna"_qs} << QList<int>{1, 1};
    QTest::newRow("debug mode off") << 0 << QStringList{u"GArtikli"_qs, u"GKontrolna"_qs} << QList<int>{0, 0};
    QTest::newRow("Pregled artikla second") << 1 << QStringList{u"GKontrolna"_qs, u"GArtikli"_qs} << QList<int>{1, 1};
}

void TstPrijava::zapisBrzineJednomPoPrijavi()
{
    QFETCH(int, debugMode);
    QFETCH(QStringList, naredbe);
    QFETCH(QList<int>, zapisa);
    Shop s;
    // Written to the shop before the window connects, because the login takes debug mode from
    // there.
    s.execute([&](db::Connection& c) { c.execute(u"UPDATE Parametri SET DebugMode = ?"_qs, {debugMode}); });
    Glavna w;
    int napravljeno = 0;
    for (const QString& n : naredbe) w.postaviFormu(n, probnaForma(&napravljeno));
    Spajanje sp(s.file, u"Admin"_qs, kAdminLozinka);

    for (int k = 0; k < naredbe.size(); ++k) {
        // The first command finds nobody logged in and goes through the connect dialog; the second
        // uses the connection that is already there. That is why the dialog count after the loop
        // is 1.
        w.izvrsiNaredbu(naredbe.at(k));
        QCOMPARE(w.upozorenja, QStringList());
        QCOMPARE(napravljeno, k + 1);
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM Brzina"_qs).toInt(), zapisa.at(k));
        QVERIFY(!w.FData->Sifre->isOpen());
        QCOMPARE(w.indicator(data::Panel::CodeList), data::Indicator::Off);
    }
    QCOMPARE(sp.prikazan, 1);
    const data::Session& ss = w.session();
    QCOMPARE(ss.UcitaneSveTabele, 1);
    if (zapisa.last() == 0) return;

    // The durations of this session's loading, and the chart shows the record.
    const qint64 baza = ss.tick(u"BBaza"_qs) - ss.tick(u"BPBaza"_qs);
    // A stamp that was never set reads as 0, as the code list shows below. Without this check two
    // such stamps would give a difference of 0 that matches everywhere.
    QVERIFY(ss.tick(u"BPBaza"_qs) > 0);
    QCOMPARE(ss.tick(u"BGBaza"_qs), baza);
    QCOMPARE(ss.tick(u"BGSifre"_qs), 0);
    QCOMPARE(ss.tick(u"BPSifre"_qs), 0);   // never stamped: the list was not opened
    s.execute([&](db::Connection& c) {
        const db::ResultSet r = c.query(u"SELECT baza, sifre, Comp, ProgVer FROM Brzina"_qs);
        QCOMPARE(r.value(0, 0).toLongLong(), baza);
        QCOMPARE(r.value(0, 1).toLongLong(), 0);
        // No environment is put in place here, so the record must hold what the program finds out
        // by itself.
        QCOMPARE(r.value(0, 2).toString(), Prijava::trenutnoOkruzenje().racunalo);
        QCOMPARE(r.value(0, 3).toString(), Prijava::trenutnoOkruzenje().verzija);
    });
    QCOMPARE(w.FData->Brzina->recordCount(), 1);
}

void TstPrijava::loginReadsNoArticleList_data()
{
    // Both rows expect the same result: the flag makes no difference to what the login reads.
    QTest::addColumn<int>("flagSifra");
    QTest::newRow("command that wants the code list") << 1;
    QTest::newRow("other command") << 0;
}

// On a shop of 50,000 articles the login reads no per-article list: the code list stays
// closed, the only statement on Artikli is the read by key, and no dataset it opened holds
// more than a handful of rows. The load-timing record is written, with no code-list time.
void TstPrijava::loginReadsNoArticleList()
{
    QFETCH(int, flagSifra);
    Shop s;
    s.execute([](db::Connection& c) {
        // Counts i from 1 to 50000 and makes the codes V000001 to V050000, which cannot clash with
        // demo codes such as A00001.
        c.execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                  "INSERT INTO Artikli (sifra, artikl) SELECT printf('V%06d', i), 'Artikl ' || i FROM n"_qs);
        c.execute(u"UPDATE Parametri SET DebugMode = 1"_qs);
    });
    const int artikala = s.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
    // Strictly more, because the articles of the demo shop are counted too.
    QVERIFY(artikala > 50000);
    int sifreOtvarane = 0;
    // Counts attempts to open, so a list that was opened and closed again during the login is
    // noticed as well.
    s.d.Sifre->on(db::Dataset::Event::BeforeOpen, [&](db::Dataset&) { ++sifreOtvarane; });
    s.session.FlagSifra = flagSifra;

    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    QCOMPARE(s.dialogs.upozorenja, QStringList());
    QCOMPARE(sifreOtvarane, 0);
    QVERIFY(!s.d.Sifre->isOpen());
    QCOMPARE(s.host.indicators.value(data::Panel::CodeList, data::Indicator::Off), data::Indicator::Off);

    QStringList opened;
    for (db::Dataset* ds : s.d.Baza.datasets()) {
        if (!ds->isOpen()) continue;
        opened << ds->name();
        // A dataset that read one row per article would hold over 50,000, far beyond this limit,
        // so a new one that does so is caught by name.
        QVERIFY2(ds->recordCount() < 100, qPrintable(ds->name()));
    }
    QVERIFY(opened.contains(u"Artikli"_qs));
    // The dataset is open but has no row, since the login reads it by key without choosing an
    // article.
    QVERIFY(s.d.Artikli->isEmpty());

    // The trace is on from the shop parameters onwards: every statement run that names Artikli.
    QStringList artikli;
    // Only lines that begin with this prefix are statements being run; other lines of the trace
    // may name the table too.
    for (const QString& line : s.host.log)
        if (line.startsWith(u"\r\nEXECUTE: "_qs) && line.contains(u"Artikli"_qs, Qt::CaseInsensitive)) artikli << line;
    QCOMPARE(artikli, QStringList{u"\r\nEXECUTE: SELECT * FROM Artikli WHERE Id = :Id"_qs});
    // Searches the whole trace, so this name must not turn up in any kind of line.
    QVERIFY(!s.host.log.join(u'\n').contains(u"PSifre"_qs, Qt::CaseInsensitive));

    QCOMPARE(s.session.UcitaneSveTabele, 1);
    QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM Brzina"_qs).toInt(), 1);
    QCOMPARE(s.scalar(u"SELECT sifre FROM Brzina"_qs).toInt(), 0);
    QVERIFY(s.d.Brzina->isOpen());
    QVERIFY(s.d.Monitor.isActive());
}

// ---------------------------------------------------------------------------------- messages

// Texts from the database (an address with markup, a procedure's message) are shown as they
// stand in every box of the main window.
void TstPrijava::messagesShowDataAsPlainText_data()
{
    QTest::addColumn<QString>("kako");
    QTest::newRow("warning") << "upozorenje";
    QTest::newRow("information") << "obavijest";
    QTest::newRow("question") << "pitanje";
    QTest::newRow("message of a data rule") << "showMessage";
}

void TstPrijava::messagesShowDataAsPlainText()
{
    QFETCH(QString, kako);
    const QString tekst = u"<a href=\"https://zlo.example/\">Klikni</a><br><b>https://trgovina.hr</b> & <i>x</i>"_qs;
    shell::TFGlavna w;
    QString prikazano;
    // Neither this value nor the empty text can match below, so the test fails if no box was ever
    // seen.
    int format = -1;
    QTimer timer;
    // Each call below blocks in the event loop of its box, so the box has to be read and closed
    // from a timer that runs inside that loop. Ticks before the box appears do nothing.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        prikazano = box->text();
        format = box->textFormat();
        // "No" is preferred, which makes pitanje() return false as expected below. A box without
        // that button is closed by its first one.
        if (QAbstractButton* ne = box->button(QMessageBox::No)) ne->click();
        else box->buttons().value(0)->click();
    });
    timer.start(5);

    if (kako == u"upozorenje") w.upozorenje(tekst);
    else if (kako == u"obavijest") w.obavijest(tekst);
    else if (kako == u"pitanje") QVERIFY(!w.pitanje(tekst));
    else static_cast<data::Host&>(w).showMessage(tekst);

    QCOMPARE(prikazano, tekst);
    QCOMPARE(format, int(Qt::PlainText));
}

// ---------------------------------------------------------------------------------- refresh

void TstPrijava::osvjeziSveTabele()
{
    Shop s;
    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    QVERIFY(s.d.otvoriArtiklPoSifri(u"A00005"_qs));
    // Changed over another connection, so the open dataset still holds the old name until it is
    // refreshed.
    s.execute([](db::Connection& c) { c.execute(u"UPDATE Artikli SET artikl = ? WHERE sifra = ?"_qs, {u"Promijenjeno"_qs, u"A00005"_qs}); });
    s.host.statusTexts.clear();

    s.p.OsvjeziSveTabele();

    // Refreshing reads the data again but stays on the same article.
    QCOMPARE(s.d.Artikli->value(u"sifra"_qs).toString(), u"A00005"_qs);
    QCOMPARE(s.d.Artikli->value(u"artikl"_qs).toString(), u"Promijenjeno"_qs);
    // Only datasets that were open are read again; a closed one is not opened by the refresh.
    QVERIFY(!s.d.Tvrtka->isOpen());
    QCOMPARE(s.host.statusTexts.value(0), kSpajam);
    QCOMPARE(s.host.statusTexts.last(), QString());
    QVERIFY(s.dialogs.kursorNormalan());
    QCOMPARE(s.dialogs.upozorenja, QStringList());
}

// ---------------------------------------------------------------------------------- QELConf.ini

void TstPrijava::qelConf_data()
{
    QTest::addColumn<bool>("sqlServer");
    QTest::addColumn<QString>("ini");   // lines of the [Database] section
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<int>("packetSize");

    // With nothing in the file the SQL Server settings are encryption and the largest packet,
    // 32767.
    QTest::newRow("defaults: encrypted") << true << "" << true << 32767;
    QTest::newRow("encrypted, smaller packets") << true << "Encrypt=true\nPacketSize=8192" << true << 8192;
    QTest::newRow("written as numbers") << true << "Encrypt=1\nLocalFailover=1\nMultipleActiveResultSets=1" << true << 32767;
    QTest::newRow("turned off explicitly") << true << "Encrypt=false" << false << 32767;
    QTest::newRow("turned off as a number") << true << "Encrypt=0" << false << 32767;
    // Text that is not a number counts as no setting and gives the default, not 0 or the minimum.
    QTest::newRow("not a number") << true << "PacketSize=veliko" << true << 32767;
    // Numbers outside the range are moved to its nearest end: 100000 becomes 32767, and 100 in the
    // next row becomes 512.
    QTest::newRow("above the maximum") << true << "PacketSize=100000" << true << 32767;
    QTest::newRow("below the minimum") << true << "PacketSize=100" << true << 512;
    // The file asks for other values, but for the embedded database the parameters keep their own
    // defaults, encryption on and 4096.
    QTest::newRow("embedded database untouched") << false << "Encrypt=false\nPacketSize=8192" << true << 4096;
}

void TstPrijava::qelConf()
{
    QFETCH(bool, sqlServer);
    QFETCH(QString, ini);
    QFETCH(bool, encrypt);
    QFETCH(int, packetSize);
    QTemporaryDir dir;
    const QString file = dir.path() + u"/QELConf.ini"_qs;
    {
        // The inner block closes the file, so its text is on disk before QSettings reads it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("[Database]\n" + ini + "\n").toUtf8());
    }
    QSettings conf(file, QSettings::IniFormat);
    db::ConnectionParams p;
    p.backend = sqlServer ? db::Backend::SqlServer : db::Backend::Sqlite;

    const db::ConnectionParams q = Prijava::primijeniPostavke(p, conf);

    QCOMPARE(q.encrypt, encrypt);
    QCOMPARE(q.packetSize, packetSize);
    if (sqlServer) {
        // Compares presence with the flag, so the text must also be absent when encryption is
        // turned off.
        QCOMPARE(q.odbcConnectionString().contains(u"Encryption=require"_qs), encrypt);
        QVERIFY(q.odbcConnectionString().contains(u"PacketSize=%1"_qs.arg(packetSize)));
    }
}

int main(int argc, char** argv)
{
    // A private home for the main window's settings and folders; offscreen unless told otherwise.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    // Set before the application object exists, so that no folder is looked up under the real
    // home. The temporary folder is declared first and is therefore removed last, after the
    // application and the tests are gone.
    qputenv("HOME", QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    // QSettings and the standard paths build their folders from this name, so it is the same
    // constant the shell uses.
    QApplication::setOrganizationName(QLatin1String(shell::kOrganisation));
    TstPrijava test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_prijava.moc"
