/*
 * Drives the data modules through a test shop and checks the traces their event handlers leave.
 * Each test body builds its own Shop, acts on the connection s.data.Baza or on a dataset, and then
 * reads the outcome from s.host (lights, commands, log, status texts), from s.session (ticks,
 * flags, counters) or from the database through a query. The checks follow the triggering call
 * directly, so they count on the handlers having finished by the time it returns. Nothing is
 * shared between tests, and each holds in whatever order they run.
 */
#include "common/System.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Data3.h"
#include "data/Data4.h"
#include "data/Host.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "embedded/EmbeddedShop.h"
#include "support/DataShop.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace data;


using Shop = DataShop;

// Qt Test pairs a slot with the one of the same name plus _data, which fills the rows before the
// test runs once for each of them. There is no init or cleanup slot: the local Shop of a test
// carries its state.
class TstData : public QObject {
    Q_OBJECT
private slots:
    void connectionEvents();
    void openByTagOpensOnlyThatTag();
    void databaseErrorIsLoggedAndThrown();
    void lostConnectionCauses_data();
    void lostConnectionCauses();
    void monitorFollowsDebugMode();
    void myBatchAndUpdateScript();
    void afterDisconnect();
    void masterDetailLinks();
    void datasetEvents();
    void languagesAndCodeList();
};

void TstData::connectionEvents()
{
    // What each connection event leaves, seen at the next event: before connecting only the
    // BPBaza stamp and the application name; after connecting the BBaza stamp, the green
    // database light and the two commands.
    Shop s;
    // Closing the connection and emptying the stamps, lights and commands gives the next connect a
    // blank start. Anything left from setting up the shop would otherwise satisfy the checks below
    // even if the handlers did nothing.
    s.data.Baza.close();
    s.session.Ticks.clear();
    s.host.indicators.clear();
    s.host.commands.clear();
    struct Pogled {
        bool bpBaza = false, bBaza = false, zeleno = false, naredbe = false;
        QString aplikacija;
    };
    // An empty optional means the event never fired, which is a different failure from an event
    // that saw the wrong state. The QVERIFY on both also leaves the test before the dereferences
    // that follow it.
    std::optional<Pogled> prije, poslije;
    // Copies the state by value at the moment of the call, since later events change the same
    // maps. The stamps count as present whatever their tick is, and naredbe needs both commands
    // enabled.
    const auto pogled = [&s] {
        return Pogled{s.session.Ticks.count(u"BPBaza"_qs) == 1, s.session.Ticks.count(u"BBaza"_qs) == 1,
                      s.host.indicators.value(Panel::Database) == Indicator::Green,
                      s.host.commands.value(u"GExportTable"_qs) && s.host.commands.value(u"BNadogradnja"_qs),
                      s.data.Baza.params().appName};
    };
    // Connected after the data module's own handlers, so they see what those have done.
    QObject::connect(&s.data.Baza, &db::Connection::beforeConnect, [&] { prije = pogled(); });
    QObject::connect(&s.data.Baza, &db::Connection::afterConnect, [&] { poslije = pogled(); });
    s.session.stamp(u"prije"_qs);
    s.data.spojiBazu(s.params);
    s.session.stamp(u"poslije"_qs);

    const QString ime = u"QEL Pro+ "_qs + common::NazivRacunala();
    QVERIFY(prije && poslije);
    QVERIFY(prije->bpBaza);
    QVERIFY(!prije->bBaza);
    QVERIFY(!prije->zeleno);
    QVERIFY(!prije->naredbe);
    QCOMPARE(prije->aplikacija, ime);
    QVERIFY(poslije->bBaza);
    QVERIFY(poslije->zeleno);
    QVERIFY(poslije->naredbe);
    QCOMPARE(s.data.Baza.params().appName, ime);
    // The stamps are ticks of the session's clock, taken while connecting.
    QVERIFY(s.session.tick(u"prije"_qs) <= s.session.tick(u"BPBaza"_qs));
    QVERIFY(s.session.tick(u"BBaza"_qs) <= s.session.tick(u"poslije"_qs));
}

void TstData::openByTagOpensOnlyThatTag()
{
    Shop s;
    s.data.Baza.openByTag(0);
    // Comparing the two conditions checks both directions: a dataset with tag 0 left closed fails,
    // and so does one with another tag that was opened.
    for (db::Dataset* d : s.data.Baza.datasets()) QCOMPARE(d->isOpen(), d->tagValue() == 0);
    QCOMPARE(s.data.Artikli->recordCount(), 0);   // read one article at a time
    QVERIFY(s.data2.Jezik->isOpen());
    // A second module's tag opens its own datasets only; the open ones stay as they are.
    QVERIFY(s.data.otvoriArtiklPoSifri(u"A00005"_qs));
    s.data.Baza.openByTag(75);
    QVERIFY(s.data.Menu->isOpen());
    QVERIFY(s.data.KateLevel->isOpen());
    QVERIFY(!s.data.Parametri->isOpen());
    // Keeping the row shows that Artikli was not opened again: opening it by tag 0 gave no rows,
    // so a second opening would have lost A00005.
    QCOMPARE(s.data.Artikli->value(u"sifra"_qs).toString(), u"A00005"_qs);
}

void TstData::databaseErrorIsLoggedAndThrown()
{
    Shop s;
    QVERIFY_THROWS_EXCEPTION(db::DbError, s.data.Baza.execute(u"UPDATE NePostoji SET x = 1"_qs));
    QCOMPARE(s.host.log.size(), 1);
    QVERIFY(s.host.log.first().startsWith(u"BazaError: "_qs));
    QVERIFY(s.host.log.first().contains(u"NePostoji"_qs));
    // The last status text is an empty one although the statement threw, so a failed statement
    // does not leave its text in the status bar.
    QCOMPARE(s.host.statusTexts.last(), QString());
}

// The line column is a complete log entry, because the test looks it up in a string list, where a
// partial match does not count. The refresh row therefore expects the bare prefix with its
// trailing space and no cause after it.
void TstData::lostConnectionCauses_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("line");
    QTest::newRow("open") << "open" << "Veza izgubljena - tijekom otvaranja upita";
    QTest::newRow("refresh") << "refresh" << "Veza izgubljena - ";
    QTest::newRow("execute") << "execute" << "Veza izgubljena - tijekom SQL izvršenja";
    QTest::newRow("post") << "post" << "Veza izgubljena - tijekom ažuriranja podataka";
    QTest::newRow("transaction") << "transaction" << "Veza izgubljena - tijekom transakcije";
}

void TstData::lostConnectionCauses()
{
    QFETCH(QString, operation);
    QFETCH(QString, line);
    Shop s;
    db::Dataset* p = s.data.Parametri;
    // For the open row the dataset must still be closed when the link goes, so that opening is
    // what meets the loss. The other rows need it open beforehand, and post also needs a pending
    // edit to send.
    if (operation != u"open") p->open();
    if (operation == u"post") p->set(u"WebTitle"_qs, u"Novi naslov"_qs);
    s.data.Baza.simulateLinkLoss();
    // Both outcomes are accepted: an operation that recovers simply returns, one that gives up
    // throws DbError. An exception of another type still fails the test.
    try {
        if (operation == u"open") p->open();
        else if (operation == u"refresh") p->refresh();
        else if (operation == u"execute") s.data.Baza.execute(u"UPDATE Parametri SET WebTitle = 'x'"_qs);
        else if (operation == u"post") p->post();
        else s.data.Baza.begin();
    } catch (const db::DbError&) {
        // writes are not run again; the line is what counts here
    }
    QVERIFY2(s.host.log.contains(line), qPrintable(s.host.log.join(u" | "_qs)));
    QVERIFY(s.data.Baza.isOpen());
    // In the transaction row begin() may have succeeded on the new link, and that transaction must
    // not stay open when the shop is torn down.
    if (s.data.Baza.inTransaction()) s.data.Baza.rollback();
}

void TstData::monitorFollowsDebugMode()
{
    Shop s;
    // Debug mode off: the monitor is not switched on and nothing is traced.
    s.data.Parametri->open();
    QVERIFY(!s.data.Monitor.isActive());
    s.data.Baza.query(u"SELECT 1"_qs);
    QVERIFY(s.host.log.isEmpty());
    // Switched on by the parameters: statements and their values are traced with prefixes.
    s.data.Parametri->set(u"DebugMode"_qs, 1);
    s.data.Parametri->post();
    QVERIFY(s.data.Monitor.isActive());
    // Posting DebugMode can itself be traced, so the log is emptied to leave only the entries of
    // the next query.
    s.host.log.clear();
    s.data.Baza.query(u"SELECT sifra FROM Artikli WHERE id = ?"_qs, {1});
    QVERIFY(s.host.log.contains(u"\r\nEXECUTE: SELECT sifra FROM Artikli WHERE id = ?"_qs));
    // The statement has a bare placeholder, so the name comes from the SQL text: "WHERE id = ?"
    // with the value 1 is written as id=1.
    QVERIFY(s.host.log.contains(u"PARAMS: id=1"_qs));
    // A secret is never written out.
    s.data.Baza.execute(u"UPDATE Users SET Lozinka = ? WHERE Id = ?"_qs, {u"tajna123"_qs, 1});
    QVERIFY(!s.host.log.join(u"\n"_qs).contains(u"tajna123"_qs));
    QVERIFY(s.host.log.contains(u"PARAMS: Lozinka=***, Id=1"_qs));
    // Debug mode off again: the monitor stays on but writes nothing.
    s.data.Parametri->set(u"DebugMode"_qs, 0);
    s.data.Parametri->post();
    s.host.log.clear();
    s.data.Baza.query(u"SELECT 2"_qs);
    // An active monitor with an empty log shows that writing depends on DebugMode and not on
    // isActive() alone.
    QVERIFY(s.data.Monitor.isActive());
    QVERIFY(s.host.log.isEmpty());
    QCOMPARE(SqlMonitor::prefix(db::TraceKind::Transaction), u"TRANSACT: "_qs);
    QCOMPARE(SqlMonitor::prefix(db::TraceKind::Connect), u"CONNECT: "_qs);
}

void TstData::myBatchAndUpdateScript()
{
    Shop s;
    // Zeroing both columns first makes the final counts depend on this test only, whatever the
    // demo articles hold.
    s.data.Baza.execute(u"UPDATE Artikli SET Akcija = 0, Izdvajamo = 0"_qs);
    s.data.MyBatch.add(u"UPDATE Artikli SET Akcija = ? WHERE sifra = ?"_qs, {1, u"A00001"_qs});
    s.data.MyBatch.add(u"UPDATE Artikli SET Akcija = ? WHERE sifra = ?"_qs, {1, u"A00002"_qs});
    QCOMPARE(s.data.MyBatch.execute(), 2);
    QVERIFY(s.data.MyBatch.isEmpty());
    QCOMPARE(s.data.Baza.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Akcija = 1"_qs).toInt(), 2);

    s.data.UpdateScript.add(u"UPDATE Artikli SET Izdvajamo = 1 WHERE sifra = 'A00001'"_qs);
    // The failing statement stands between two good ones on purpose. The final count of 2 (A00001
    // and A00003) proves both that the script goes on after a failure and that the earlier update
    // is kept.
    s.data.UpdateScript.add(u"UPDATE Artikli SET NePostoji = 1"_qs);
    s.data.UpdateScript.add(u"UPDATE Artikli SET Izdvajamo = 1 WHERE sifra = 'A00003'"_qs);
    const auto failures = s.data.izvrsiUpdateScript();
    QCOMPARE(failures.size(), 1);
    QCOMPARE(s.host.errorLines.size(), 1);
    QVERIFY(s.host.errorLines.first().contains(u"NePostoji"_qs));
    QCOMPARE(s.data.Baza.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Izdvajamo = 1"_qs).toInt(), 2);
}

void TstData::afterDisconnect()
{
    Shop s;
    s.data.Baza.openByTag(0);
    s.data.Parametri->open();
    for (int t : Session::ModuleTags) s.session.Flags[t] = 1;
    // Reset here so that only the closing is counted. The expected number is the size of the whole
    // dataset list, so events are processed once per dataset, whether or not it was open.
    s.host.eventsProcessed = 0;
    s.data.Baza.close();
    for (db::Dataset* d : s.data.Baza.datasets()) QVERIFY2(!d->isOpen(), qPrintable(d->name()));
    QCOMPARE(s.host.indicators.value(Panel::Database), Indicator::Off);
    QCOMPARE(s.host.indicators.value(Panel::CodeList), Indicator::Off);
    QCOMPARE(s.host.indicators.value(Panel::Articles), Indicator::Off);
    QCOMPARE(s.host.tabsClosed, 1);
    QCOMPARE(s.host.ftpClosed, 1);
    QCOMPARE(s.host.eventsProcessed, int(s.data.Baza.datasets().size()));
    for (int t : Session::ModuleTags) QCOMPARE(s.session.flag(t), 0);
    // The default of true makes a command that was never written fail the comparison: closing has
    // to disable each of these explicitly.
    for (const char* c : {"GAuction", "BBonovi", "BPoklonKartice", "GPitanjaKorisnika", "GVodeni", "GSql"})
        QCOMPARE(s.host.commands.value(QString::fromLatin1(c), true), false);
    QCOMPARE(s.host.statusTexts.last(), u" "_qs);
    // The next use opens the datasets again.
    s.data.spojiBazu(s.params);
    QCOMPARE(s.data.Baza.openByTag(0), 9);
}

void TstData::masterDetailLinks()
{
    Shop s;
    // The test relies on the ids being given in order, ana 1 and ivo 2. The rights rows copied
    // from Menu go to user 2, which leaves ana with none.
    s.data.Baza.execute(u"INSERT INTO Users (Naziv, Admin, Active) VALUES ('ana', 1, 1), ('ivo', 0, 1)"_qs);
    s.data.Baza.execute(u"INSERT INTO UserMenu (Idg, Naziv, Ulaz, UserId) SELECT Idg, Naziv, 1, 2 FROM Menu WHERE Idg < 5"_qs);
    s.data.Baza.openByTag(0);
    // Opened while no article is current, so the rows seen in the loop can only come from
    // following the master. The second code then shows that they move with it and do not stay on
    // the first.
    s.data.Opisi->open();
    s.data.SEO->open();
    // Descriptions and SEO rows follow the current article.
    for (const QString& code : {u"A00001"_qs, u"A00007"_qs}) {
        QVERIFY(s.data.otvoriArtiklPoSifri(code));
        QCOMPARE(s.data.Opisi->recordCount(), 1);
        QCOMPARE(s.data.Opisi->value(u"sifra"_qs).toString(), code);
        QCOMPARE(s.data.SEO->value(u"sifra"_qs).toString(), code);
    }
    // The rights rows follow the user.
    QVERIFY(s.data.Users->locate(u"Naziv"_qs, u"ana"_qs));
    QVERIFY(s.data.UserMenu->isEmpty());
    QVERIFY(s.data.Users->locate(u"Naziv"_qs, u"ivo"_qs));
    QVERIFY(s.data.UserMenu->recordCount() > 0);
    // A new rights row takes the user's id.
    s.data.UserMenu->append();
    QCOMPARE(s.data.UserMenu->value(u"UserId"_qs).toInt(), 2);
    s.data.UserMenu->cancel();
}

void TstData::datasetEvents()
{
    Shop s;
    // Set before the dataset is opened, because opening it is what enables or disables the
    // commands by these rights. With PravoExport alone the export command is on and the import
    // command must be explicitly off.
    s.host.rights = {PravoExport};
    s.data.Artikli->open();
    QCOMPARE(s.host.indicators.value(Panel::Articles), Indicator::Green);
    QVERIFY(s.host.commands.value(u"GumbExporti"_qs));
    QVERIFY(s.host.commands.value(u"GumbCjenik"_qs));
    QVERIFY(!s.host.commands.value(u"GumbImporti"_qs, true));
    QVERIFY(s.host.commands.value(u"GSlikeUrl"_qs));
    QCOMPARE(s.session.ZbrojArtikala, 1);
    s.data.Artikli->append();
    s.data.Artikli->set(u"sifra"_qs, u"Z1"_qs);
    s.data.Artikli->post();
    QCOMPARE(s.session.ZbrojArtikala, 2);
    s.data.Artikli->remove();
    QCOMPARE(s.session.ZbrojArtikala, 1);
    QVERIFY(s.session.tick(u"BArtikli"_qs) >= s.session.tick(u"BPArtikli"_qs));

    // Categories: saving marks the category lists as changed.
    s.data.Kategorije->open();
    QVERIFY(s.host.commands.value(u"GExportKategorijaXLS"_qs));
    QCOMPARE(s.session.PromjeneNaKategorijama, 0);
    s.data.Kategorije->set(u"KateNaziv"_qs, u"Nova"_qs);
    s.data.Kategorije->post();
    QCOMPARE(s.session.PromjeneNaKategorijama, 1);
    // The second query over the categories marks them the same way.
    s.session.PromjeneNaKategorijama = 0;
    // Emptied so that the command checked next can only come from opening KateTemplKate, not from
    // Kategorije above.
    s.host.commands.clear();
    s.data.KateTemplKate->open();
    QVERIFY(s.host.commands.value(u"GImportKategorijaXLS"_qs));
    s.data.KateTemplKate->set(u"KateNaziv"_qs, u"Druga"_qs);
    s.data.KateTemplKate->post();
    QCOMPARE(s.session.PromjeneNaKategorijama, 1);

    // A saved user refreshes its rights rows.
    s.data.Baza.execute(u"INSERT INTO Users (Naziv, Admin, Active) VALUES ('ana', 1, 1)"_qs);
    s.data.Users->open();
    s.data.UserMenu->open();
    // This insert goes straight to the database, past the open UserMenu, which keeps showing no
    // rows until the post of the user makes it read again.
    s.data.Baza.execute(u"INSERT INTO UserMenu (Idg, Naziv, Ulaz, UserId) VALUES (3, 'x', 1, 1)"_qs);
    QVERIFY(s.data.UserMenu->isEmpty());
    s.data.Users->set(u"PuniNaziv"_qs, u"Ana Anić"_qs);
    s.data.Users->post();
    QCOMPARE(s.data.UserMenu->recordCount(), 1);

    // The chart reads the last eight load-timing rows, newest first.
    for (int i = 1; i <= 10; ++i) s.data.Baza.execute(u"INSERT INTO Brzina (baza) VALUES (?)"_qs, {i});
    s.data.Brzina->open();
    QCOMPARE(s.data.Brzina->recordCount(), 8);
    QCOMPARE(s.data.Brzina->value(u"baza"_qs).toInt(), 10);
}

void TstData::languagesAndCodeList()
{
    Shop s;
    s.data.Baza.execute(u"INSERT INTO Lang (Name, TwoLetterISOCode, Active, GlavniJezik) VALUES ('Deutsch', 'de', 0, 0)"_qs);
    s.data2.Jezik->open();
    QCOMPARE(s.data2.Jezik->recordCount(), 2);   // the inactive language is hidden
    QCOMPARE(s.data2.Jezik->value(u"LangZbroj"_qs).toInt(), 3);   // but counted
    s.data2.GlavniJezik->open();
    QCOMPARE(s.data2.GlavniJezik->value(u"TwoLetterISOCode"_qs).toString(), u"hr"_qs);

    int loaded = 0;
    // Assigned before the open because the callback runs during it. Counting the calls, where a
    // flag would do for one, also catches a second call.
    s.data.onSifreUcitane = [&] { ++loaded; };
    s.data.Sifre->open();
    QCOMPARE(loaded, 1);
    QCOMPARE(s.session.UcitaneSveTabele, 1);
    QCOMPARE(s.host.indicators.value(Panel::CodeList), Indicator::Yellow);
    // Unlike Artikli, which is read one article at a time, the code list must hold every article
    // in the table.
    QCOMPARE(s.data.Sifre->recordCount(), s.data.Baza.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt());
}

QTEST_GUILESS_MAIN(TstData)
#include "tst_data.moc"
