#include "common/Lozinka.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Data4.h"
#include "data/Host.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Dialogs.h"
#include "shell/Prijava.h"

#include <QTemporaryDir>
#include "support/FakeHost.h"

#include <QtTest>

#include <memory>
#include <stdexcept>

using data::Session;
using shell::Prava;
using shell::Prijava;

namespace {

const QString kNePostoji = u"Korisnik ne postoji!"_qs;
const QString kPogresno = u"Upisali ste pogrešno korisničko ime i/ili lozinku!"_qs;
const QString kNemaPrava = u"Nemate pravo pristupa! Kontaktirajte administratora."_qs;
const QString kSpajam = u"Spajam se na bazu. Molim pričekajte trenutak!"_qs;
const QString kPrikupljam = u"Prikupljam podatke za prikaz. Molim pričekajte trenutak!"_qs;
const QString kZatvaram = u" Zatvaram bazu. Molim pričekajte trenutak!"_qs;

const QString kAdminLozinka = u"Admin-Tajna-1"_qs;
const QString kAnaLozinka = u"Ana-lozinka-2"_qs;   // stored plain, from before hashing
const QString kIvoLozinka = u"Ivo-lozinka-3"_qs;   // inactive user, hashed
const QString kIvaLozinka = u"Iva-lozinka-4"_qs;   // inactive user, stored plain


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
    bool kursorNormalan() const { return cekanja.isEmpty() || !cekanja.last(); }
};

// A demo shop in a temporary file with its users, the data modules and the login routines.
struct Shop {
    // nocase: user names compare without regard to case, as on SQL Server.
    explicit Shop(bool nocase = false)
    {
        embedded::registerProcedures();
        embedded::createDemoShop(file);
        params.file = file;
        execute([nocase](db::Connection& c) {
            if (nocase) {
                c.execute(u"DROP TABLE Users"_qs);
                c.execute(u"CREATE TABLE Users (Id INTEGER PRIMARY KEY AUTOINCREMENT, Naziv TEXT NOT NULL COLLATE NOCASE, "
                          "PuniNaziv TEXT, Lozinka TEXT, Neprestaje INTEGER, Datumprestanka TEXT, Mjenjalozinku INTEGER, "
                          "Datum TEXT, DatumIzm TEXT, Admin INTEGER, Active INTEGER)"_qs);
            }
            embedded::dodajAdministratora(c, u"Admin"_qs, common::hashLozinke(kAdminLozinka));
            const QString sql = u"INSERT INTO Users (Naziv, PuniNaziv, Lozinka, Admin, Active) VALUES (?, ?, ?, ?, ?)"_qs;
            c.execute(sql, {u"ana"_qs, u"Ana Anić"_qs, kAnaLozinka, 0, 1});
            c.execute(sql, {u"ivo"_qs, u"Ivo Ivić"_qs, common::hashLozinke(kIvoLozinka), 0, 0});
            c.execute(sql, {u"iva"_qs, u"Iva Ivić"_qs, kIvaLozinka, 0, 0});
            c.execute(sql, {u"bez"_qs, u"Bez lozinke"_qs, QVariant(), 0, 1});
        });
    }

    // Runs fn on a connection of its own (the shop's may be closed).
    void execute(const std::function<void(db::Connection&)>& fn)
    {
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

    bool login(const QString& korisnik, const QString& lozinka) { return p.SpojiSeNaBazu(params, korisnik, lozinka); }
    bool bothOpen() const { return d.Baza.isOpen() && d4.ADOConn.isOpen(); }
    bool bothClosed() const { return !d.Baza.isOpen() && !d4.ADOConn.isOpen(); }
    QStringList openDatasets() const
    {
        QStringList open;
        for (db::Dataset* ds : d.Baza.datasets())
            if (ds->isOpen()) open << ds->name();
        return open;
    }

    QTemporaryDir dir;
    QString file = dir.path() + u"/shop.db"_qs;
    db::ConnectionParams params;
    FakeHost host;
    FakeDialogs dialogs;
    Session session;
    QSettings conf{dir.path() + u"/QELConf.ini"_qs, QSettings::IniFormat};
    data::TFData d{host, session};
    data::TFData2 d2{d, session};
    data::TFData4 d4{host};
    Prijava p{d, d2, d4, session, host, dialogs, conf};
};

}  // namespace

class TstPrijava : public QObject {
    Q_OBJECT
private slots:
    void login_data();
    void login();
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
    void zapisiBrzinu_data();
    void zapisiBrzinu();
    void zapisBrzineNakonSifri();
    void osvjeziSveTabele();
    void qelConf_data();
    void qelConf();
};

// ---------------------------------------------------------------------------------- login

void TstPrijava::login_data()
{
    QTest::addColumn<QString>("korisnik");
    QTest::addColumn<QString>("lozinka");   // "<hash>": the user's stored hash typed as the password
    QTest::addColumn<QString>("poruka");    // empty: logged in
    QTest::addColumn<int>("admin");
    QTest::addColumn<bool>("nocase");   // names compared without regard to case by the database

    QTest::newRow("right name and password") << "Admin" << kAdminLozinka << "" << 1 << false;
    QTest::newRow("right name, case-insensitive database") << "Admin" << kAdminLozinka << "" << 1 << true;
    QTest::newRow("plain stored password") << "ana" << kAnaLozinka << "" << 0 << false;
    QTest::newRow("name in other letter case") << "admin" << kAdminLozinka << kNePostoji << 0 << false;
    QTest::newRow("name in other letter case, case-insensitive database") << "admin" << kAdminLozinka << kNePostoji << 0 << true;
    QTest::newRow("plain password, other name case, case-insensitive database") << "ANA" << kAnaLozinka << kNePostoji << 0 << true;
    QTest::newRow("name with trailing blank") << "Admin " << kAdminLozinka << kNePostoji << 0 << false;
    QTest::newRow("unknown user") << "nitko" << kAdminLozinka << kNePostoji << 0 << false;
    QTest::newRow("wrong password") << "Admin" << "Admin-Tajna-2" << kPogresno << 0 << false;
    QTest::newRow("password in other letter case") << "Admin" << kAdminLozinka.toUpper() << kPogresno << 0 << false;
    QTest::newRow("empty password") << "Admin" << "" << kPogresno << 0 << false;
    QTest::newRow("stored hash typed as password") << "Admin" << "<hash>" << kPogresno << 0 << false;
    QTest::newRow("plain password in other case") << "ana" << kAnaLozinka.toUpper() << kPogresno << 0 << false;
    QTest::newRow("inactive user, right password") << "ivo" << kIvoLozinka << kPogresno << 0 << false;
    QTest::newRow("inactive user, plain password") << "iva" << kIvaLozinka << kPogresno << 0 << false;
    QTest::newRow("user without password, empty typed") << "bez" << "" << kPogresno << 0 << false;
}

void TstPrijava::login()
{
    QFETCH(QString, korisnik);
    QFETCH(QString, lozinka);
    QFETCH(QString, poruka);
    QFETCH(int, admin);
    QFETCH(bool, nocase);
    Shop s(nocase);
    if (lozinka == u"<hash>") lozinka = s.storedPassword(korisnik);

    const bool ok = s.login(korisnik, lozinka);

    QCOMPARE(ok, poruka.isEmpty());
    QVERIFY(s.dialogs.kursorNormalan());
    QCOMPARE(s.host.statusTexts.value(0), kSpajam);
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
    QCOMPARE(s.session.UserNaziv, korisnik);
    QCOMPARE(s.session.UserAdmin, admin);
    QCOMPARE(s.session.UcitaneSveTabele, 1);
    // Shared datasets, then the tag-0 ones; the shop parameters enabled the commands.
    for (db::Dataset* ds : {s.d2.KorisniciRole, s.d.UserMenu, s.d.Menu, s.d.Parametri, s.d2.GlavniJezik, s.d2.Jezik, s.d.Artikli, s.d.Kategorije})
        QVERIFY2(ds->isOpen(), qPrintable(ds->name()));
    QVERIFY(!s.d.Sifre->isOpen());   // FlagSifra = 0
    QVERIFY(!s.d.Tvrtka->isOpen());  // tag 777
    QCOMPARE(s.host.dbCommands, 1);
    QCOMPARE(s.host.dbAdmin, admin == 1);
    QCOMPARE(s.host.languages.value(s.host.languages.size() - 1), u"hr"_qs);
    QVERIFY(s.host.statusTexts.contains(kPrikupljam));
    QCOMPARE(s.host.statusTexts.last(), u" "_qs);
    QVERIFY(s.host.eventsProcessed > 0);
}

void TstPrijava::legacyPasswordReplacedByHash()
{
    Shop s;
    QCOMPARE(s.storedPassword(u"ana"_qs), kAnaLozinka);

    // Accepted once as it is, then stored as a hash.
    QVERIFY(s.login(u"ana"_qs, kAnaLozinka));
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
    QCOMPARE(s.dialogs.upozorenja, QStringList{kPogresno});

    // A refused login leaves a plain password as it is.
    QVERIFY(!s.login(u"iva"_qs, kIvaLozinka));
    QCOMPARE(s.storedPassword(u"iva"_qs), kIvaLozinka);
}

void TstPrijava::connectionFailure()
{
    Shop s;
    s.params.file = s.dir.path() + u"/nema/shop.db"_qs;
    QVERIFY(!s.login(u"Admin"_qs, kAdminLozinka));
    QCOMPARE(s.dialogs.upozorenja.size(), 1);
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
    QTest::newRow("user deactivated") << "deactivate" << "" << "" << kPogresno;
    QTest::newRow("user deleted") << "delete" << "" << "" << kNePostoji;
    QTest::newRow("other user without password") << "" << "Admin" << "" << kPogresno;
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
    QVERIFY(s.d.Artikli->locate(u"sifra"_qs, u"A00005"_qs));
    int artikliOpened = 0;
    s.d.Artikli->on(db::Dataset::Event::BeforeOpen, [&](db::Dataset&) { ++artikliOpened; });

    if (meanwhile == u"deactivate") s.d.Baza.execute(u"UPDATE Users SET Active = 0 WHERE Id = ?"_qs, {anaId});
    if (meanwhile == u"delete") s.d.Baza.execute(u"DELETE FROM Users WHERE Id = ?"_qs, {anaId});
    if (meanwhile == u"reopen") {
        s.d.Baza.close();
        s.d.spojiBazu(s.params);
    }
    if (meanwhile == u"close") s.p.ZatvaranjeBaze();

    s.session.KojiTag = 75;
    const bool ok = s.login(korisnik, lozinka);
    QCOMPARE(ok, poruka.isEmpty());
    if (!ok) {
        QCOMPARE(s.dialogs.upozorenja, QStringList{poruka});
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

void TstPrijava::rights_data()
{
    QTest::addColumn<QString>("korisnik");
    QTest::addColumn<int>("idg");
    QTest::addColumn<bool>("trebaIzmjena");   // the command needs the change right too
    QTest::addColumn<QStringList>("rows");    // UserMenu rows in order: "user idg Ulaz Dodaj Izmjeni Obrisi", "-" = null
    QTest::addColumn<QList<int>>("prava");
    QTest::addColumn<bool>("dopusteno");

    QTest::newRow("no row") << "ana" << 28 << false << QStringList{} << QList<int>{0, 0, 0, 0} << false;
    QTest::newRow("entry only") << "ana" << 28 << false << QStringList{u"ana 28 1 0 0 0"_qs} << QList<int>{1, 0, 0, 0} << true;
    QTest::newRow("every right") << "ana" << 28 << false << QStringList{u"ana 28 1 1 1 1"_qs} << QList<int>{1, 1, 1, 1} << true;
    QTest::newRow("entry without change where change is needed")
        << "ana" << 29 << true << QStringList{u"ana 29 1 1 0 1"_qs} << QList<int>{1, 1, 0, 1} << false;
    QTest::newRow("entry and change") << "ana" << 29 << true << QStringList{u"ana 29 1 0 1 0"_qs} << QList<int>{1, 0, 1, 0} << true;
    QTest::newRow("change without entry") << "ana" << 29 << true << QStringList{u"ana 29 0 1 1 1"_qs} << QList<int>{0, 1, 1, 1} << false;
    QTest::newRow("null rights") << "ana" << 28 << false << QStringList{u"ana 28 - - - -"_qs} << QList<int>{0, 0, 0, 0} << false;
    QTest::newRow("first of two rows refuses")
        << "ana" << 28 << false << QStringList{u"ana 28 0 0 0 0"_qs, u"ana 28 1 1 1 1"_qs} << QList<int>{0, 0, 0, 0} << false;
    QTest::newRow("first of two rows allows")
        << "ana" << 28 << false << QStringList{u"ana 28 1 0 0 0"_qs, u"ana 28 0 1 1 1"_qs} << QList<int>{1, 0, 0, 0} << true;
    QTest::newRow("row of another user") << "ana" << 28 << false << QStringList{u"ivo 28 1 1 1 1"_qs} << QList<int>{0, 0, 0, 0} << false;
    QTest::newRow("row of another command") << "ana" << 28 << false << QStringList{u"ana 30 1 1 1 1"_qs} << QList<int>{0, 0, 0, 0} << false;
    QTest::newRow("new administrator") << "Admin" << 4 << true << QStringList{} << QList<int>{1, 1, 1, 1} << true;
}

void TstPrijava::rights()
{
    QFETCH(QString, korisnik);
    QFETCH(int, idg);
    QFETCH(bool, trebaIzmjena);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, prava);
    QFETCH(bool, dopusteno);
    Shop s;
    s.execute([&](db::Connection& c) {
        c.execute(u"DELETE FROM UserMenu WHERE UserId IN (SELECT Id FROM Users WHERE Naziv <> 'Admin')"_qs);
        for (const QString& r : rows) {
            const QStringList f = r.split(u' ');
            QVariantList v{f.at(1).toInt()};
            for (int i = 2; i < 6; ++i) v << (f.at(i) == u"-" ? QVariant() : QVariant(f.at(i).toInt()));
            v << c.scalar(u"SELECT Id FROM Users WHERE Naziv = ?"_qs, {f.at(0)});
            c.execute(u"INSERT INTO UserMenu (Idg, Ulaz, Dodaj, Izmjeni, Obrisi, UserId) VALUES (?, ?, ?, ?, ?, ?)"_qs, v);
        }
    });
    QVERIFY(s.login(u"ana"_qs, kAnaLozinka));
    s.session.VUlaz = s.session.VDodaj = s.session.VIzmjeni = s.session.VObrisi = 7;   // from an earlier check

    // The command prologue: the check, then the refusal when a needed right is missing.
    const Prava p = s.p.ProvjeriPravo(idg, s.userId(korisnik));
    bool abort = false;
    try {
        if (p.Ulaz != 1 || (trebaIzmjena && p.Izmjeni != 1)) s.p.NemaPrava();
    } catch (const db::Abort&) {
        abort = true;
    }

    QCOMPARE((QList<int>{p.Ulaz, p.Dodaj, p.Izmjeni, p.Obrisi}), prava);
    QCOMPARE((QList<int>{s.session.VUlaz, s.session.VDodaj, s.session.VIzmjeni, s.session.VObrisi}), prava);
    QCOMPARE(abort, !dopusteno);
    QCOMPARE(s.dialogs.upozorenja, dopusteno ? QStringList() : QStringList{kNemaPrava});
}

void TstPrijava::failedRightsCheckLeavesNoRights()
{
    Shop s;
    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    QCOMPARE(s.p.ProvjeriPravo(28, s.session.Iduser).Ulaz, 1);
    QCOMPARE(s.session.VUlaz, 1);
    s.p.ZatvaranjeBaze();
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
    s.session.FlagSifra = 1;
    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    QVERIFY(s.d.Sifre->isOpen());
    s.session.KojiTag = 75;
    QVERIFY(s.login(QString(), QString()));
    for (int t : Session::ModuleTags) s.session.Flags[t] = 1;
    // An unsaved edit is dropped, not written.
    QVERIFY(s.d.Artikli->locate(u"sifra"_qs, u"A00001"_qs));
    const QString naziv = s.d.Artikli->value(u"artikl"_qs).toString();
    s.d.Artikli->set(u"artikl"_qs, u"Nespremljeno"_qs);

    int hooks = 0;
    s.p.prijeZatvaranja = [&] {
        ++hooks;
        if (greske) throw std::runtime_error("FTP");
    };
    if (greske)
        s.d.Menu->on(db::Dataset::Event::BeforeClose, [](db::Dataset&) { throw db::DbError(u"zatvaranje"_qs); });
    s.host.tabsClosed = 0;
    s.host.commands.clear();
    s.host.statusTexts.clear();
    s.dialogs.cekanja.clear();
    // The customer list of the discounts form and an order period of the order list.
    s.d.Korisnici->setParam(u"Koliko"_qs, 1000000);
    s.d.OrderHead->setParam(u"StartDate"_qs, QDate(2026, 1, 1));
    s.d.OrderHead->setParam(u"EndDate"_qs, QDate(2026, 12, 31));

    s.p.ZatvaranjeBaze();
    QCOMPARE(s.d.Korisnici->paramValue(u"Koliko"_qs).toInt(), 1000);
    QVERIFY(s.d.OrderHead->paramValue(u"StartDate"_qs).isNull());
    QVERIFY(s.d.OrderHead->paramValue(u"EndDate"_qs).isNull());

    QCOMPARE(hooks, 1);
    QVERIFY(s.bothClosed());
    QCOMPARE(s.openDatasets(), greske ? QStringList{u"Menu"_qs} : QStringList());
    for (int t : Session::ModuleTags) QCOMPARE(s.session.flag(t), 0);
    QCOMPARE(s.session.FlagSifra, 0);
    QCOMPARE(s.session.KojiTag, 0);
    QVERIFY(s.host.tabsClosed >= 1);
    QCOMPARE(s.host.dbCommands, 0);
    QCOMPARE(s.host.dbAdmin, false);
    for (const char* c : {"GumbExporti", "GumbImporti", "GSlikeUrl", "ExportOstalih"})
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
    s.session.Flags[0] = 1;
    s.host.tabsClosed = 0;
    s.dialogs.odgovor = odgovor;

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

// ---------------------------------------------------------------------------------- load timing

void TstPrijava::zapisiBrzinu_data()
{
    QTest::addColumn<int>("debugMode");
    QTest::addColumn<int>("ucitane");
    QTest::addColumn<bool>("zapis");
    QTest::newRow("debug, login and code list done") << 1 << 2 << true;
    QTest::newRow("no debug") << 0 << 2 << false;
    QTest::newRow("code list not loaded yet") << 1 << 1 << false;
    QTest::newRow("loaded once more") << 1 << 3 << false;
}

void TstPrijava::zapisiBrzinu()
{
    QFETCH(int, debugMode);
    QFETCH(int, ucitane);
    QFETCH(bool, zapis);
    Shop s;
    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    s.session.DebugMode = debugMode;
    s.session.UcitaneSveTabele = ucitane;
    s.d.Monitor.setActive(debugMode == 1);
    s.session.Ticks = {{u"BPBaza"_qs, 1000}, {u"BBaza"_qs, 1250}, {u"BPArtikli"_qs, 2000}, {u"BArtikli"_qs, 2400},
                       {u"BPKategorije"_qs, 3000}, {u"BKategorije"_qs, 3010}, {u"BPSifre"_qs, 4000}, {u"BSifre"_qs, 4777}};
    s.p.okruzenje = [] { return Prijava::Okruzenje{u"PC-O'Brien"_qs, u"o'neil\"; DROP TABLE Brzina; --"_qs, u"1.0.0.1"_qs}; };
    s.host.log.clear();

    s.p.ZapisiBrzinu();

    const int count = s.scalar(u"SELECT COUNT(*) FROM Brzina"_qs).toInt();
    QCOMPARE(count, zapis ? 1 : 0);
    if (!zapis) return;
    // Stored as given, the writing itself not traced, the trace back on, the chart reloaded.
    s.execute([](db::Connection& c) {
        const db::ResultSet r = c.query(u"SELECT baza, artikli, kategorije, sifre, korisnici, Comp, CompUser, ProgVer FROM Brzina"_qs);
        QCOMPARE(r.value(0, 0).toInt(), 250);
        QCOMPARE(r.value(0, 1).toInt(), 400);
        QCOMPARE(r.value(0, 2).toInt(), 10);
        QCOMPARE(r.value(0, 3).toInt(), 777);
        QCOMPARE(r.value(0, 4).toInt(), 0);
        QCOMPARE(r.value(0, 5).toString(), u"PC-O'Brien"_qs);
        QCOMPARE(r.value(0, 6).toString(), u"o'neil\"; DROP TABLE Brzina; --"_qs);
        QCOMPARE(r.value(0, 7).toString(), u"1.0.0.1"_qs);
    });
    QCOMPARE(s.session.tick(u"BGSifre"_qs), 777);
    QVERIFY(!s.host.log.join(u'\n').contains(u"INSERT INTO Brzina"_qs));
    QVERIFY(s.d.Monitor.isActive());
    QVERIFY(s.d.Brzina->isOpen());
    QCOMPARE(s.d.Brzina->recordCount(), 1);
    QVERIFY(s.d.MyBatch.isEmpty());
}

// The record follows the article-code list that completes the session's loading.
void TstPrijava::zapisBrzineNakonSifri()
{
    Shop s;
    s.execute([](db::Connection& c) { c.execute(u"UPDATE Parametri SET DebugMode = ?"_qs, {1}); });
    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    QCOMPARE(s.session.DebugMode, 1);
    QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM Brzina"_qs).toInt(), 0);
    s.d.Sifre->open();
    QCOMPARE(s.session.UcitaneSveTabele, 2);
    QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM Brzina"_qs).toInt(), 1);
}

// ---------------------------------------------------------------------------------- refresh

void TstPrijava::osvjeziSveTabele()
{
    Shop s;
    QVERIFY(s.login(u"Admin"_qs, kAdminLozinka));
    QVERIFY(s.d.Artikli->locate(u"sifra"_qs, u"A00005"_qs));
    s.execute([](db::Connection& c) { c.execute(u"UPDATE Artikli SET artikl = ? WHERE sifra = ?"_qs, {u"Promijenjeno"_qs, u"A00005"_qs}); });
    s.host.statusTexts.clear();

    s.p.OsvjeziSveTabele();

    QCOMPARE(s.d.Artikli->value(u"sifra"_qs).toString(), u"A00005"_qs);
    QCOMPARE(s.d.Artikli->value(u"artikl"_qs).toString(), u"Promijenjeno"_qs);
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

    QTest::newRow("defaults") << true << "" << false << 32767;
    QTest::newRow("encrypted, smaller packets") << true << "Encrypt=true\nPacketSize=8192" << true << 8192;
    QTest::newRow("written as numbers") << true << "Encrypt=1\nLocalFailover=1\nMultipleActiveResultSets=1" << true << 32767;
    QTest::newRow("not a number") << true << "PacketSize=veliko" << false << 32767;
    QTest::newRow("above the maximum") << true << "PacketSize=100000" << false << 32767;
    QTest::newRow("below the minimum") << true << "PacketSize=100" << false << 512;
    QTest::newRow("embedded database untouched") << false << "Encrypt=true\nPacketSize=8192" << false << 4096;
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
        QCOMPARE(q.odbcConnectionString().contains(u"Encryption=require"_qs), encrypt);
        QVERIFY(q.odbcConnectionString().contains(u"PacketSize=%1"_qs.arg(packetSize)));
    }
}

QTEST_GUILESS_MAIN(TstPrijava)
#include "tst_prijava.moc"
