/*
 * Runs the embedded shop's database code against real files: procedures called by name through
 * db::StoredProc, the functions that add an administrator, and the constraints that guard
 * customers. initTestCase has to come first, because it fills the procedure registry that the
 * later calls rely on. demoShop and emptyShop then give a test a new database file with its own
 * connection, so what it changes stays out of the other tests. Two fixtures, m_promo and m_orders,
 * are kept instead, and the data rows of their tests share them. Results are checked both through
 * the returned ResultSet or output parameter and by plain SQL on the same connection.
 */
#include "common/Lozinka.h"
#include "db/Connection.h"
#include "db/Errors.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Name of the text parameter that carries the answer back: oznaciAkciju sets it and customProc
// reads it after the call.
const QString kMsgText = u"MsgText"_qs;

// A user procedure of the test: marks the articles whose ids it gets as on sale.
void oznaciAkciju(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    // "1,3" becomes two ids. Empty parts are dropped, so "1,,3" gives the same two updates and the
    // same count.
    const QStringList ids = args.in(u"Id"_qs).toString().split(u',', Qt::SkipEmptyParts);
    for (const QString& id : ids) c.execute(u"UPDATE Artikli SET Akcija = 1 WHERE id = ?"_qs, {id.trimmed().toInt()});
    // Counts the ids passed in, not the rows changed, so an id without an article would still be
    // counted. That is why customProc also counts the marked articles itself.
    args.setOut(kMsgText, u"Označeno: %1"_qs.arg(ids.size()));
}

}  // namespace

// Qt Test runs the private slots as tests in the order they are declared, apart from initTestCase,
// which runs before them, and the slots ending in _data, which supply the rows for the test of the
// same name. The helpers sit in the plain private section so that they are not taken for tests.
class TstProcedures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void customProc_data();
    void customProc();
    void shopFixing();
    void searchIndex();
    void dodajAdministratora();
    void dodajAdministratoraRefuses_data();
    void dodajAdministratoraRefuses();
    void demoShopWithAdministrator();

    void generateBon_data();
    void generateBon();
    void pMPRabati_data();
    void pMPRabati();
    void pRabati();
    void messageForUsersDelete();
    void pOrderHead_data();
    void pOrderHead();
    void orderItemsAndNewOrder();
    void customerWithOrdersStays();
    void customerUniqueLogin_data();
    void customerUniqueLogin();

private:
    // Each call creates another database, and the caller owns the connection to it.
    std::unique_ptr<db::Connection> demoShop();
    std::unique_ptr<db::Connection> emptyShop();   // the schema without the demo data
    // Shared fixtures, built on first use.
    std::unique_ptr<db::Connection> m_promo;    // pMPRabati
    // Filled by the first row of pOrderHead and only read after that, so the rows do not affect
    // each other.
    std::unique_ptr<db::Connection> m_orders;   // pOrderHead
    // Ids looked up while m_promo is built, kept because the later rows skip that step but still
    // need the article.
    QHash<QString, int> m_promoIds;
    QTemporaryDir m_dir;
    // Shared by demoShop and emptyShop and raised on each call, so neither a file name nor a
    // connection name comes up twice.
    int m_n = 0;
};

void TstProcedures::initTestCase()
{
    // A failure here makes Qt Test skip the remaining tests, which could not create their files
    // anyway.
    QVERIFY(m_dir.isValid());
    embedded::registerProcedures();
    // Registered under a name just as the shop's own procedures are, so A_CustomProc can find it.
    // The registry is not tied to a connection, so doing this once serves every shop made later.
    db::ProcedureRegistry::add(u"T_Oznaci_Akciju"_qs, oznaciAkciju);
}

std::unique_ptr<db::Connection> TstProcedures::demoShop()
{
    // The counter goes up here and is used again for the connection name, so the first shop is
    // shop1.db on connection proc-1.
    const QString file = m_dir.path() + u"/shop%1.db"_qs.arg(++m_n);
    // Writes the complete file before the connection below is opened, so unlike emptyShop this one
    // does not ask for the file to be created.
    embedded::createDemoShop(file);
    auto c = std::make_unique<db::Connection>(u"proc-%1"_qs.arg(m_n));
    db::ConnectionParams p;
    p.file = file;
    c->open(p);
    return c;
}

std::unique_ptr<db::Connection> TstProcedures::emptyShop()
{
    const QString file = m_dir.path() + u"/empty%1.db"_qs.arg(++m_n);
    auto c = std::make_unique<db::Connection>(u"proc-%1"_qs.arg(m_n));
    db::ConnectionParams p;
    p.file = file;
    // Nothing exists at this path yet, so opening has to create the file. The schema is then added
    // over the open connection.
    p.create = true;
    c->open(p);
    embedded::createSchema(*c);
    return c;
}

// A_CustomProc runs only a user procedure of an active CustomProc row that exists here.
void TstProcedures::customProc_data()
{
    QTest::addColumn<QString>("procedura");   // CustomProc.Procedura of the row ("" no row)
    QTest::addColumn<int>("active");
    QTest::addColumn<QString>("naziv");        // what the menu item passes
    QTest::addColumn<QString>("msgText");      // "<n/a>": the not-available answer naming `naziv`
    QTest::addColumn<int>("akcija");           // articles marked afterwards

    QTest::newRow("listed and active") << "T_Oznaci_Akciju" << 1 << "T_Oznaci_Akciju" << "Označeno: 2" << 2;
    // The row in CustomProc may carry a schema prefix and a number suffix while the menu passes
    // the bare name; the two must still match.
    QTest::newRow("listed with schema and number") << "dbo.T_Oznaci_Akciju;1" << 1 << "T_Oznaci_Akciju" << "Označeno: 2" << 2;
    // Neither spelling has the letter case of the registered name, so both the row lookup and the
    // procedure lookup must ignore case.
    QTest::newRow("other letter case") << "t_oznaci_akciju" << 1 << "T_OZNACI_AKCIJU" << "Označeno: 2" << 2;
    QTest::newRow("inactive row") << "T_Oznaci_Akciju" << 0 << "T_Oznaci_Akciju" << "<n/a>" << 0;
    QTest::newRow("not listed") << "" << 1 << "T_Oznaci_Akciju" << "<n/a>" << 0;
    // An active row is not enough: the procedure must also exist in this database.
    QTest::newRow("listed, not implemented here") << "P_Izvjestaj_Kupaca" << 1 << "P_Izvjestaj_Kupaca" << "<n/a>" << 0;
    // A_CustomProc does exist here, as searchIndex shows, but it must refuse to start itself,
    // otherwise the call would go round in circles.
    QTest::newRow("itself") << "A_CustomProc" << 1 << "A_CustomProc" << "<n/a>" << 0;
    QTest::newRow("no name") << "" << 1 << "" << "<n/a>" << 0;
}

void TstProcedures::customProc()
{
    QFETCH(QString, procedura);
    QFETCH(int, active);
    QFETCH(QString, naziv);
    QFETCH(QString, msgText);
    QFETCH(int, akcija);
    auto c = demoShop();
    // Clears the marks the demo data may have, so that the count at the end shows only what the
    // procedure did.
    c->execute(u"UPDATE Artikli SET Akcija = 0"_qs);
    if (!procedura.isEmpty())
        c->execute(u"INSERT INTO CustomProc (Naziv, Procedura, Active, Grupa) VALUES (?, ?, ?, 3)"_qs,
                   {u"Akcija"_qs, procedura, active});

    db::StoredProc proc(*c, u"A_CustomProc"_qs);
    // Naziv chooses the procedure, while Id and MsgText are for the chosen one: oznaciAkciju
    // splits "1,3" and writes its answer into MsgText.
    proc.in(u"Naziv"_qs, naziv).in(u"Id"_qs, u"1,3"_qs).inOut(kMsgText);
    proc.exec();

    const QString got = proc.out(kMsgText).toString();
    // The placeholder in the data table stands for this one full sentence, which is the same for
    // each refused row.
    if (msgText == u"<n/a>") {
        QCOMPARE(got, u"Ova radnja nije dostupna na ugrađenoj bazi trgovine."_qs);
    } else {
        QCOMPARE(got, msgText);
    }
    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM Artikli WHERE Akcija = 1"_qs).toInt(), akcija);
    // Two marked articles could still be the wrong two, so this checks that they are the ones with
    // ids 1 and 3.
    if (akcija) QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM Artikli WHERE Akcija = 1 AND id IN (1, 3)"_qs).toInt(), 2);
}

// A_Shop_Fixing puts back the variant links; well-formed articles stay as they are.
void TstProcedures::shopFixing()
{
    // Adds seven articles covering broken and sound links, runs the procedure once, and compares
    // the links of the new articles with fixed values and those of the demo articles with their
    // state before.
    auto c = demoShop();
    // Parent holds the sifra of the main article, not its id: M1-A points to the text "M1".
    const QString ins = u"INSERT INTO Artikli (sifra, artikl, Parent, Varijanta, ImaVarijantu) VALUES (?, ?, ?, ?, ?)"_qs;
    // Has a variant but lacks the ImaVarijantu mark, so the procedure must set it: ":0:0" becomes
    // ":0:1".
    c->execute(ins, {u"M1"_qs, u"Glavni bez oznake"_qs, QVariant(), 0, 0});
    c->execute(ins, {u"M1-A"_qs, u"Varijanta"_qs, u"M1"_qs, 1, 0});
    // This pair is already linked correctly and must come out as it went in.
    c->execute(ins, {u"M2"_qs, u"Glavni s oznakom"_qs, QVariant(), 0, 1});
    c->execute(ins, {u"M2-A"_qs, u"Varijanta"_qs, u"M2"_qs, 1, 0});
    // Its Parent names an article that does not exist, so it must end as a standalone article,
    // with the link emptied and Varijanta back to 0.
    c->execute(ins, {u"X-A"_qs, u"Siroče"_qs, u"NEMA"_qs, 1, 0});
    // Marked as a variant but without a parent, which must also end as a standalone article.
    c->execute(ins, {u"Y-A"_qs, u"Bez roditelja"_qs, QVariant(), 1, 0});
    c->execute(ins, {u"S1"_qs, u"Samostalni"_qs, QVariant(), 0, 0});
    // Joins the links of all other articles into one string, to be compared after the run.
    // COALESCE is needed because joining NULL with || gives NULL, and group_concat leaves NULLs
    // out, so an article without a Parent would vanish from the comparison.
    const QString before = c->scalar(u"SELECT group_concat(sifra || ':' || COALESCE(Parent, '') || ':' || Varijanta || ':' || "
                                     "COALESCE(ImaVarijantu, 0), ',') FROM Artikli WHERE sifra NOT IN "
                                     "('M1', 'M1-A', 'M2', 'M2-A', 'X-A', 'Y-A', 'S1')"_qs).toString();

    db::StoredProc(*c, u"A_Shop_Fixing"_qs).exec();

    // Folds the links of one article into "Parent:Varijanta:ImaVarijantu", for example "M1:1:0"
    // for a variant of M1. A NULL Parent and an empty one look the same here.
    auto row = [&](const QString& sifra) {
        const db::ResultSet r = c->query(u"SELECT COALESCE(Parent, ''), Varijanta, COALESCE(ImaVarijantu, 0) FROM Artikli WHERE sifra = ?"_qs, {sifra});
        return u"%1:%2:%3"_qs.arg(r.value(0, 0).toString()).arg(r.value(0, 1).toInt()).arg(r.value(0, 2).toInt());
    };
    QCOMPARE(row(u"M1"_qs), u":0:1"_qs);
    QCOMPARE(row(u"M1-A"_qs), u"M1:1:0"_qs);
    QCOMPARE(row(u"M2"_qs), u":0:1"_qs);
    QCOMPARE(row(u"M2-A"_qs), u"M2:1:0"_qs);
    QCOMPARE(row(u"X-A"_qs), u":0:0"_qs);
    QCOMPARE(row(u"Y-A"_qs), u":0:0"_qs);
    QCOMPARE(row(u"S1"_qs), u":0:0"_qs);
    const QString after = c->scalar(u"SELECT group_concat(sifra || ':' || COALESCE(Parent, '') || ':' || Varijanta || ':' || "
                                    "COALESCE(ImaVarijantu, 0), ',') FROM Artikli WHERE sifra NOT IN "
                                    "('M1', 'M1-A', 'M2', 'M2-A', 'X-A', 'Y-A', 'S1')"_qs).toString();
    QCOMPARE(after, before);
}

void TstProcedures::searchIndex()
{
    // The embedded shop has no search index: the procedure is not there, so the command that
    // builds the index can say so before it asks anything.
    auto c = demoShop();
    QVERIFY(!db::StoredProc::exists(*c, u"A_Search_Index_Postavi"_qs));
    // The existence check takes the same loose spellings as a call: schema prefix, number suffix
    // and, on the next line, other letter case.
    QVERIFY(db::StoredProc::exists(*c, u"dbo.A_Shop_Fixing;1"_qs));
    QVERIFY(db::StoredProc::exists(*c, u"a_customproc"_qs));
}

void TstProcedures::dodajAdministratora()
{
    auto c = demoShop();
    // Contains both kinds of quote, so the name only comes back intact if it is handled as a value
    // and not pasted into the SQL text.
    const QString naziv = u"O'Brien \"admin\""_qs;
    const QString hash = common::hashLozinke(u"Prva-lozinka-1"_qs);
    // Datum is stored in whole seconds, so it can lie slightly before the moment of the call:
    // 10:00:05.700 is stored as 10:00:05. Starting the window a second early allows for that.
    const QDateTime prije = QDateTime::currentDateTime().addSecs(-1);

    embedded::dodajAdministratora(*c, naziv, hash);

    // Reads the whole table on purpose: a size of 1 also shows that the demo shop had no users of
    // its own.
    const db::ResultSet u = c->query(u"SELECT Id, Naziv, PuniNaziv, Lozinka, Admin, Active, Datum FROM Users"_qs);
    QCOMPARE(u.size(), 1);
    QCOMPARE(u.value(0, "Naziv").toString(), naziv);
    QCOMPARE(u.value(0, "PuniNaziv").toString(), naziv);
    QCOMPARE(u.value(0, "Lozinka").toString(), hash);
    QCOMPARE(u.value(0, "Admin").toInt(), 1);
    QCOMPARE(u.value(0, "Active").toInt(), 1);
    const QDateTime datum = QDateTime::fromString(u.value(0, "Datum").toString(), u"yyyy-MM-dd HH:mm:ss"_qs);
    QVERIFY(datum.isValid());
    QVERIFY(datum >= prije && datum <= QDateTime::currentDateTime().addSecs(1));

    // One row per command of the catalogue, copied, with every right.
    const int id = u.value(0, "Id").toInt();
    // Equal counts alone could hide a wrong copy, so the next query also looks for commands
    // without a matching row. Together they rule out both missing and surplus rows.
    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM UserMenu WHERE UserId = ?"_qs, {id}).toInt(),
             c->scalar(u"SELECT COUNT(*) FROM Menu"_qs).toInt());
    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM Menu m WHERE NOT EXISTS (SELECT 1 FROM UserMenu u WHERE u.UserId = ? AND "
                       "u.Idg = m.Idg AND u.Idp = m.Idp AND u.Naziv = m.Naziv)"_qs, {id}).toInt(), 0);
    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM UserMenu WHERE UserId = ? AND NOT (Ulaz = 1 AND Dodaj = 1 AND Izmjeni = 1 AND Obrisi = 1)"_qs,
                       {id}).toInt(), 0);
    // The rights check finds them, administrator-only commands included.
    for (int idg : {1, 4, 28, 43}) {
        // Asks through the procedure instead of the table, so the copied rows must also be usable:
        // exactly one row for each command, with the right to change.
        db::StoredProc t(*c, u"TraziMenu"_qs);
        t.in(u"Idg"_qs, idg).in(u"UserId"_qs, id);
        const db::ResultSet r = t.rows();
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.value(0, "Izmjeni").toInt(), 1);
    }
}

void TstProcedures::dodajAdministratoraRefuses_data()
{
    QTest::addColumn<QString>("naziv");
    QTest::addColumn<QString>("lozinka");   // "<hash>": a real hash
    // The test adds this name first, so a second attempt with it must clash.
    QTest::newRow("name taken") << "Admin" << "<hash>";
    // Two spaces, not an empty string: a name made only of blanks has to count as empty.
    QTest::newRow("empty name") << "  " << "<hash>";
    // The function expects a finished hash. Plain text must be refused, or the password would be
    // stored readable.
    QTest::newRow("plain password") << "Novi" << "Prva-lozinka-1";
    QTest::newRow("no password") << "Novi" << "";
}

// Nothing is left behind by a refused administrator.
void TstProcedures::dodajAdministratoraRefuses()
{
    QFETCH(QString, naziv);
    QFETCH(QString, lozinka);
    auto c = demoShop();
    const QString hash = common::hashLozinke(u"Prva-lozinka-1"_qs);
    // This one must succeed. It takes the name for the "name taken" row and leaves both tables
    // filled, so the counts below start from a shop that already has an administrator.
    embedded::dodajAdministratora(*c, u"Admin"_qs, hash);
    const int users = c->scalar(u"SELECT COUNT(*) FROM Users"_qs).toInt();
    const int rows = c->scalar(u"SELECT COUNT(*) FROM UserMenu"_qs).toInt();

    QVERIFY_THROWS_EXCEPTION(db::DbError, embedded::dodajAdministratora(*c, naziv, lozinka == u"<hash>" ? hash : lozinka));

    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM Users"_qs).toInt(), users);
    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM UserMenu"_qs).toInt(), rows);
    // The refusal must also end its transaction, otherwise later statements on this connection
    // would run inside it.
    QVERIFY(!c->inTransaction());
}

void TstProcedures::demoShopWithAdministrator()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    // This form of createDemoShop adds the administrator as it builds the shop, and like
    // dodajAdministratora it takes the hash, not the password.
    embedded::createDemoShop(file, QStringLiteral("admin"), common::hashLozinke(QStringLiteral("Admin-1")));
    db::Connection c(QStringLiteral("demo-admin-check"));
    db::ConnectionParams p;
    p.file = file;
    c.open(p);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE Naziv = 'admin' AND Admin = 1")).toInt(), 1);
    // Checks the plain password against the stored hash, so this fails if the hash was altered on
    // its way into the table.
    QVERIFY(common::provjeriLozinku(QStringLiteral("Admin-1"),
                                    c.scalar(QStringLiteral("SELECT Lozinka FROM Users WHERE Naziv = 'admin'")).toString()));
    c.close();
    // An administrator that cannot be added leaves no shop behind.
    const QString other = dir.filePath(QStringLiteral("other.db"));
    // The text is not a hash, so the administrator is refused. The error must reach the caller and
    // the half-made file must be gone.
    QVERIFY_THROWS_EXCEPTION(db::DbError, embedded::createDemoShop(other, QStringLiteral("admin"), QStringLiteral("plain")));
    QVERIFY(!QFileInfo::exists(other));
}

// ---------------------------------------------------------------------------
// Discounts, promotions, vouchers
// ---------------------------------------------------------------------------

void TstProcedures::generateBon_data()
{
    // A QVariant, because one row passes null, which an int column could not hold.
    QTest::addColumn<QVariant>("koliko");
    QTest::addColumn<int>("length");
    QTest::newRow("shop default") << QVariant(8) << 8;
    QTest::newRow("shortest allowed") << QVariant(4) << 4;
    QTest::newRow("download code") << QVariant(40) << 40;
    // A length below 4 is not raised to 4 but replaced by the default of 8, as are zero and null.
    QTest::newRow("too short") << QVariant(3) << 8;
    QTest::newRow("zero") << QVariant(0) << 8;
    QTest::newRow("null") << QVariant() << 8;
    // At the other end the length is capped instead: 80 gives 50, not the default.
    QTest::newRow("longer than the column") << QVariant(80) << 50;
}

// A new code of the asked length in capitals and digits, not held by any voucher.
void TstProcedures::generateBon()
{
    QFETCH(QVariant, koliko);
    QFETCH(int, length);
    auto c = emptyShop();
    c->execute(u"INSERT INTO Bonovi (BonCode) VALUES ('POPUST10'), ('zima2024')"_qs);

    db::StoredProc proc(*c, u"GenerateBon"_qs);
    proc.in(u"Koliko"_qs, koliko);
    const db::ResultSet rs = proc.rows();
    QCOMPARE(rs.size(), 1);
    const QString bon = rs.value(0, "Bon").toString();
    QCOMPARE(bon.size(), length);
    QVERIFY2(QRegularExpression(u"^[A-Z0-9]+$"_qs).match(bon).hasMatch(), qPrintable(bon));
    QCOMPARE(c->scalar(u"SELECT count(*) FROM Bonovi WHERE BonCode = ?"_qs, {bon}).toInt(), 0);
}

void TstProcedures::pMPRabati_data()
{
    QTest::addColumn<int>("vrsta");
    QTest::addColumn<int>("active");
    QTest::addColumn<QStringList>("expected");   // Naziv of the rows, in order

    QTest::newRow("kind 1, active only") << 1 << 1 << QStringList{"Artikl aktivni"};
    // With Active 0 the filter is off; it does not ask for the inactive rows. So kind 1 gives both
    // of its rows here and one in the row above.
    QTest::newRow("kind 1, all") << 1 << 0 << QStringList{"Artikl aktivni", "Artikl istekli"};
    QTest::newRow("flash sale, active only") << 20 << 1 << QStringList{"Ljetna akcija"};
    QTest::newRow("category, all") << 30 << 0 << QStringList{"Monitori"};
    // The only row of this kind is inactive, so asking for active ones gives an empty list.
    QTest::newRow("manufacturer, inactive only row") << 40 << 1 << QStringList{};
    QTest::newRow("manufacturer, all") << 40 << 0 << QStringList{"Nordlys"};
    // An unknown kind gives an empty result, not an error.
    QTest::newRow("no such kind") << 50 << 0 << QStringList{};
}

// P_MPRabati lists one kind, all rows or the active ones, with the names of what it names.
void TstProcedures::pMPRabati()
{
    QFETCH(int, vrsta);
    QFETCH(int, active);
    QFETCH(QStringList, expected);

    // The first data row to run builds the fixture and the others reuse it. This works because the
    // rest of the function only reads from it.
    if (!m_promo) {
        m_promo = demoShop();
        const QString ins = u"INSERT INTO MPRabati (Naziv, Vrsta, Active, ArtiklId, KategorijaId, ManufactureId, Postotak) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"_qs;
        const int artikl = m_promo->scalar(u"SELECT id FROM Artikli WHERE sifra = 'A00002'"_qs).toInt();
        // The demo shop's own promotions would otherwise appear among the expected names.
        m_promo->execute(u"DELETE FROM MPRabati"_qs);
        // Sets a known value, which the check for kind 1 below expects back as 15.
        m_promo->execute(u"UPDATE Artikli SET MaxPopust = 15 WHERE id = ?"_qs, {artikl});
        m_promo->execute(ins, {u"Artikl aktivni"_qs, 1, 1, artikl, 0, 0, 10});
        m_promo->execute(ins, {u"Artikl istekli"_qs, 1, 0, artikl, 0, 0, 20});
        m_promo->execute(ins, {u"Ljetna akcija"_qs, 20, 1, 0, 0, 0, 15});
        m_promo->execute(ins, {u"Zimska akcija"_qs, 20, 0, 0, 0, 0, 25});
        // Names both a category and a manufacturer, so one row covers both name lookups.
        m_promo->execute(ins, {u"Monitori"_qs, 30, 1, 0, 10, 2, 5});
        m_promo->execute(ins, {u"Nordlys"_qs, 40, 0, 0, 0, 3, 7});
        m_promoIds.insert(u"artikl"_qs, artikl);
    }

    db::StoredProc proc(*m_promo, u"P_MPRabati"_qs);
    proc.in(u"Vrsta"_qs, vrsta).in(u"Active"_qs, active);
    const db::ResultSet rs = proc.rows();

    QStringList got;
    for (int r = 0; r < rs.size(); ++r)
        got << rs.value(r, "Naziv").toString();
    QCOMPARE(got, expected);
    // Checked for each data row, also where nothing is listed: an empty result must still have its
    // full set of columns.
    for (const char* col : {"Id", "Vrsta", "Active", "ArtiklId", "Postotak", "Price", "StopDate", "Counter", "artikl",
                            "KateNaziv", "ManufactureNaziv", "Sifra", "PriceMP", "MaxPopust"})
        QVERIFY2(rs.columns.contains(QLatin1String(col)), col);

    for (int r = 0; r < rs.size(); ++r) {
        QCOMPARE(rs.value(r, "Vrsta").toInt(), vrsta);
        // Both rows of kind 1 name the same article, so one stored id is enough to compare them.
        if (vrsta == 1) {
            const db::ResultSet a = m_promo->query(u"SELECT sifra, artikl, PriceMP FROM Artikli WHERE id = ?"_qs,
                                                   {m_promoIds.value(u"artikl"_qs)});
            QCOMPARE(rs.value(r, "Sifra").toString(), a.value(0, "sifra").toString());
            QCOMPARE(rs.value(r, "artikl").toString(), a.value(0, "artikl").toString());
            QCOMPARE(rs.value(r, "PriceMP").toDouble(), a.value(0, "PriceMP").toDouble());
            QCOMPARE(rs.value(r, "MaxPopust").toDouble(), 15.0);
        }
        if (vrsta == 30) {
            QCOMPARE(rs.value(r, "KateNaziv").toString(), u"Monitori"_qs);
            QCOMPARE(rs.value(r, "ManufactureNaziv").toString(), u"Tehnoplus"_qs);
        }
        if (vrsta == 40)
            QCOMPARE(rs.value(r, "ManufactureNaziv").toString(), u"Nordlys"_qs);
    }
}

// Every column of the discount table comes out under its own name, with the names the
// discount list shows; PRabatiMP adds the retail price.
void TstProcedures::pRabati()
{
    auto c = demoShop();
    const db::ResultSet a = c->query(u"SELECT id, sifra, artikl, PriceMP, PriceVP FROM Artikli WHERE sifra = 'A00003'"_qs);
    // Fills in customer, group, article, category and manufacturer, so that each name column has
    // something to find.
    c->execute(u"INSERT INTO Rabati (Vrsta, KorisnikId, GrupaRabat, Sifra, ArtiklId, Kategorija, ManufactureId, "
               "StartDate, Postotak, Cijena) VALUES (2, 4, 1, ?, ?, 11, 1, '2025-01-01 00:00:00', 7.5, 0)"_qs,
               {a.value(0, "sifra"), a.value(0, "id")});
    // The opposite case: zeros and an empty Sifra match nothing, yet the row must still be listed.
    // The size check of 2 below fails if a missing name drops it.
    c->execute(u"INSERT INTO Rabati (Vrsta, KorisnikId, GrupaRabat, Sifra, ArtiklId, Kategorija, ManufactureId, Postotak, "
               "Cijena) VALUES (1, 0, 0, '', 0, 0, 0, 3, 0)"_qs);
    // Takes the column names from the database itself, so a column added to Rabati is checked
    // without changing this test.
    const db::ResultSet table = c->query(u"SELECT name FROM pragma_table_info('Rabati')"_qs);
    // Guards the loop over the columns, which would pass without checking anything if this list
    // came back empty.
    QVERIFY(table.size() >= 12);

    for (const QString& proc : {u"PRabati"_qs, u"PRabatiMP"_qs}) {
        const db::ResultSet rs = db::StoredProc(*c, proc).rows();
        QCOMPARE(rs.size(), 2);
        for (int r = 0; r < table.size(); ++r)
            QVERIFY2(rs.columns.contains(table.value(r, 0).toString()), qPrintable(proc + u' ' + table.value(r, 0).toString()));
        QCOMPARE(rs.columns.contains(u"PriceMP"_qs), proc == u"PRabatiMP");

        // The test does not assume an order of the rows. It finds the filled one by Vrsta 2, and
        // as there are exactly two, the other is at 1 - row: 1 for 0 and 0 for 1.
        int row = -1;
        for (int r = 0; r < rs.size(); ++r)
            if (rs.value(r, "Vrsta").toInt() == 2)
                row = r;
        QVERIFY(row >= 0);
        QCOMPARE(rs.value(row, "NazivKorisnika").toString(), u"Tehno servis d.o.o."_qs);
        QCOMPARE(rs.value(row, "NazivGrupe").toString(), u"Partneri"_qs);
        QCOMPARE(rs.value(row, "NazivKate").toString(), u"Tipkovnice i miševi"_qs);
        QCOMPARE(rs.value(row, "ManufactureNaziv").toString(), u"Adria Tech"_qs);
        QCOMPARE(rs.value(row, "NazivArtikla").toString(), a.value(0, "artikl").toString());
        QCOMPARE(rs.value(row, "PriceVP").toDouble(), a.value(0, "PriceVP").toDouble());
        QCOMPARE(rs.value(row, "Postotak").toDouble(), 7.5);
        if (proc == u"PRabatiMP")
            QCOMPARE(rs.value(row, "PriceMP").toDouble(), a.value(0, "PriceMP").toDouble());
        // The discount for all wholesale customers names nobody.
        QVERIFY(rs.value(1 - row, "NazivKorisnika").isNull());
        QVERIFY(rs.value(1 - row, "NazivArtikla").isNull());
    }
}

// ---------------------------------------------------------------------------
// Messages and orders
// ---------------------------------------------------------------------------

void TstProcedures::messageForUsersDelete()
{
    auto c = emptyShop();
    c->execute(u"INSERT INTO Message (id, Title, CustomerGroup, Active) VALUES (1, 'Akcija', 1, 1), (2, 'Novosti', 1, 1)"_qs);
    // Customer 10 has both messages, so a delete that went by customer would show: only the row of
    // message 2 may remain for that customer.
    c->execute(u"INSERT INTO MessageForUsers (MessageId, CustomerId) VALUES (1, 10), (1, 11), (2, 10), (2, 12)"_qs);

    db::StoredProc proc(*c, u"PMessageForUsers_Delete"_qs);
    proc.in(u"MessageId"_qs, 1);
    proc.exec();

    QCOMPARE(c->scalar(u"SELECT count(*) FROM MessageForUsers WHERE MessageId = 1"_qs).toInt(), 0);
    QCOMPARE(c->scalar(u"SELECT group_concat(CustomerId) FROM MessageForUsers WHERE MessageId = 2 ORDER BY CustomerId"_qs)
                 .toString(),
             u"10,12"_qs);
    // The message itself is deleted by its dataset afterwards.
    QCOMPARE(c->scalar(u"SELECT count(*) FROM Message"_qs).toInt(), 2);
}

void TstProcedures::pOrderHead_data()
{
    QTest::addColumn<QVariant>("od");
    QTest::addColumn<QVariant>("doDatuma");
    QTest::addColumn<QList<int>>("expected");   // order ids, newest first

    // A null limit leaves that side of the window open.
    const QVariant nema;
    QTest::newRow("no limits") << nema << nema << QList<int>{4, 3, 2, 1};
    QTest::newRow("from a date") << QVariant(QDate(2024, 3, 5)) << nema << QList<int>{4, 3};
    // Order 3 was placed at 15:30 on this day. An end date without a time must reach to the end of
    // the day, otherwise the order would be lost.
    QTest::newRow("up to a date: its whole day") << nema << QVariant(QDate(2024, 3, 5)) << QList<int>{3, 2, 1};
    QTest::newRow("one day") << QVariant(QDate(2024, 3, 5)) << QVariant(QDate(2024, 3, 5)) << QList<int>{3};
    // With a time the limit is exact: order 3 at 15:30 is before 16:00 and drops out, which leaves
    // order 4.
    QTest::newRow("from a moment") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(16, 0))) << nema << QList<int>{4};
    // Fixed moments keep the result independent of the day the test runs. 365 days before 20 March
    // 2024 is 21 March 2023, because 29 February lies between, so order 1 of January 2023 falls
    // outside.
    QTest::newRow("a year back from now")
        << QVariant(QDateTime(QDate(2024, 3, 20), QTime(12, 0)).addDays(-365)) << QVariant(QDateTime(QDate(2024, 3, 20), QTime(12, 0)))
        << QList<int>{4, 3, 2};
    QTest::newRow("window without orders") << QVariant(QDate(2024, 3, 6)) << QVariant(QDate(2024, 3, 9)) << QList<int>{};
}

// POrderHead lists the orders of the window with the customer's name and the status.
void TstProcedures::pOrderHead()
{
    QFETCH(QVariant, od);
    QFETCH(QVariant, doDatuma);
    QFETCH(QList<int>, expected);

    if (!m_orders) {
        m_orders = emptyShop();
        db::Connection& c = *m_orders;
        c.execute(u"INSERT INTO OrderStatus (id, Naziv, BojaStr) VALUES (1, 'Nova narudžba', '#2E86DE'), "
                  "(5, 'Isporučena', '#16A085')"_qs);
        c.execute(u"INSERT INTO Korisnici (id, PuniNaziv, Email) VALUES (1, 'Horvat Ana', 'ana@demo.example')"_qs);
        const QString ins = u"INSERT INTO OrderHead (id, KorisnikId, Datum, Status, PuniNaziv) VALUES (?, ?, ?, ?, ?)"_qs;
        c.execute(ins, {1, 1, u"2023-01-15 09:00:00"_qs, 5, u"Horvat Ana"_qs});
        // One second before midnight, so it must stay out of a window that starts on 5 March. The
        // missing name makes the procedure take the customer's.
        c.execute(ins, {2, 1, u"2024-03-04 23:59:59"_qs, 5, QString()});
        c.execute(ins, {3, 1, u"2024-03-05 15:30:00"_qs, 1, u"Tvrtka d.o.o."_qs});
        // Customer 0 does not exist and the status is null, so the order is only listed if neither
        // lookup is required to succeed.
        c.execute(ins, {4, 0, u"2024-03-10 08:00:00"_qs, QVariant(), u"Gost Kupac"_qs});
    }

    db::StoredProc proc(*m_orders, u"POrderHead"_qs);
    proc.in(u"StartDate"_qs, od).in(u"EndDate"_qs, doDatuma);
    const db::ResultSet rs = proc.rows();

    QList<int> got;
    for (int r = 0; r < rs.size(); ++r)
        got << rs.value(r, "id").toInt();
    // Compares the order as well as the content, so this also checks that the newest comes first.
    QCOMPARE(got, expected);
    for (const char* col : {"id", "KorisnikId", "Datum", "Status", "Napomena", "Account", "SveUkupno", "PuniNaziv",
                            "OrderStatus", "BojaStr"})
        QVERIFY2(rs.columns.contains(QLatin1String(col)), col);

    for (int r = 0; r < rs.size(); ++r) {
        // Only orders inside the window of the current data row reach these checks; order 1 has
        // none of its own.
        switch (rs.value(r, "id").toInt()) {
        case 2:   // no name of its own: the customer's
            QCOMPARE(rs.value(r, "PuniNaziv").toString(), u"Horvat Ana"_qs);
            QCOMPARE(rs.value(r, "OrderStatus").toString(), u"Isporučena"_qs);
            QCOMPARE(rs.value(r, "BojaStr").toString(), u"#16A085"_qs);
            break;
        case 3:   // the order's own name wins
            QCOMPARE(rs.value(r, "PuniNaziv").toString(), u"Tvrtka d.o.o."_qs);
            QCOMPARE(rs.value(r, "OrderStatus").toString(), u"Nova narudžba"_qs);
            break;
        case 4:   // a guest without a status is still listed
            QCOMPARE(rs.value(r, "PuniNaziv").toString(), u"Gost Kupac"_qs);
            QVERIFY(rs.value(r, "OrderStatus").isNull());
            break;
        }
    }
}

// POrderItem gives the lines of one order; NewOrder the head of one order.
void TstProcedures::orderItemsAndNewOrder()
{
    auto c = demoShop();
    const int order = 3;
    const int lines = c->scalar(u"SELECT count(*) FROM OrderItem WHERE OrderId = ?"_qs, {order}).toInt();
    // These two guards give the test its meaning: without lines the size check would compare zero
    // with zero, and without lines of other orders a procedure that ignored Id would pass too.
    QVERIFY(lines > 0);
    QVERIFY(c->scalar(u"SELECT count(*) FROM OrderItem WHERE OrderId <> ?"_qs, {order}).toInt() > 0);

    db::StoredProc items(*c, u"POrderItem"_qs);
    items.in(u"Id"_qs, order);
    const db::ResultSet rs = items.rows();
    QCOMPARE(rs.size(), lines);
    for (int r = 0; r < rs.size(); ++r) {
        QCOMPARE(rs.value(r, "OrderId").toInt(), order);
        QCOMPARE(rs.value(r, "Mjera").toString(), u"kom"_qs);
    }
    for (const char* col : {"id", "Sifra", "Artikl", "Price", "Kolicina", "Popust", "Ukupno", "Napomena", "Delivered",
                            "Gift", "Code", "StopDate", "Active", "DownNum"})
        QVERIFY2(rs.columns.contains(QLatin1String(col)), col);

    db::StoredProc head(*c, u"NewOrder"_qs);
    head.in(u"OrderId"_qs, order);
    const db::ResultSet h = head.rows();
    QCOMPARE(h.size(), 1);
    QCOMPARE(h.value(0, "id").toInt(), order);
    // The head must have as many columns as the OrderHead table, so leaving one out or adding one
    // is noticed.
    QCOMPARE(h.columns.count(), c->query(u"SELECT name FROM pragma_table_info('OrderHead')"_qs).size());
    db::StoredProc none(*c, u"NewOrder"_qs);
    // An order that does not exist gives an empty result, not an error.
    none.in(u"OrderId"_qs, 999);
    QCOMPARE(none.rows().size(), 0);
}

// A customer with orders cannot be deleted, and the refusal names OrderHead_fk; one without
// orders can.
void TstProcedures::customerWithOrdersStays()
{
    auto c = emptyShop();
    c->execute(u"INSERT INTO Korisnici (id, PuniNaziv, Email) VALUES (1, 'S narudžbom', 'a@demo.example'), "
               "(2, 'Bez narudžbe', 'b@demo.example')"_qs);
    c->execute(u"INSERT INTO OrderHead (KorisnikId, PuniNaziv) VALUES (1, 'S narudžbom')"_qs);

    try {
        c->execute(u"DELETE FROM Korisnici WHERE id = 1"_qs);
        // QFAIL records the failure and leaves the function. The handler below takes only database
        // errors and checks that the text names the constraint.
        QFAIL("a customer with orders was deleted");
    } catch (const db::DbError& e) {
        QVERIFY2(e.message().contains(u"OrderHead_fk"_qs), qPrintable(e.message()));
    }
    QCOMPARE(c->scalar(u"SELECT count(*) FROM Korisnici WHERE id = 1"_qs).toInt(), 1);

    c->execute(u"DELETE FROM Korisnici WHERE id = 2"_qs);
    QCOMPARE(c->scalar(u"SELECT count(*) FROM Korisnici WHERE id = 2"_qs).toInt(), 0);

    // Once its orders are gone, the customer can go too.
    c->execute(u"DELETE FROM OrderHead WHERE KorisnikId = 1"_qs);
    c->execute(u"DELETE FROM Korisnici WHERE id = 1"_qs);
    QCOMPARE(c->scalar(u"SELECT count(*) FROM Korisnici"_qs).toInt(), 0);
}

void TstProcedures::customerUniqueLogin_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("index");   // named in the refusal; "" = accepted

    // Ends inside the VALUES list, so each row supplies its own values together with the closing
    // bracket.
    const QString ins = u"INSERT INTO Korisnici (UserName, Email) VALUES ("_qs;
    QTest::newRow("same e-mail") << ins + u"'drugi', 'ana@demo.example')"_qs << u"Korisnici_email"_qs;
    // E-mail addresses that differ only in letter case count as the same.
    QTest::newRow("e-mail in capitals") << ins + u"'drugi', 'ANA@Demo.Example')"_qs << u"Korisnici_email"_qs;
    QTest::newRow("same user name") << ins + u"'ana', 'drugi@demo.example')"_qs << u"Korisnici_username"_qs;
    QTest::newRow("changed to a taken e-mail")
        << u"UPDATE Korisnici SET Email = 'ana@demo.example' WHERE UserName = 'marko'"_qs << u"Korisnici_email"_qs;
    QTest::newRow("new e-mail and user name") << ins + u"'drugi', 'drugi@demo.example')"_qs << QString();
    // The fixture already has a customer without a user name. A unique index does not treat NULLs
    // as equal, so a second one must be accepted.
    QTest::newRow("no user name twice") << ins + u"NULL, 'treci@demo.example')"_qs << QString();
}

// E-mail and user name are unique; the refusal names the index the program looks for.
void TstProcedures::customerUniqueLogin()
{
    QFETCH(QString, sql);
    QFETCH(QString, index);
    auto c = emptyShop();
    c->execute(u"INSERT INTO Korisnici (UserName, Email) VALUES ('ana', 'ana@demo.example'), "
               "('marko', 'marko@demo.example'), (NULL, 'bez.imena@demo.example')"_qs);
    const int before = c->scalar(u"SELECT count(*) FROM Korisnici"_qs).toInt();

    // The accepted statements are both inserts, so the number of customers must grow, from 3 to 4.
    if (index.isEmpty()) {
        c->execute(sql);
        QVERIFY(c->scalar(u"SELECT count(*) FROM Korisnici"_qs).toInt() > before);
        return;
    }
    try {
        c->execute(sql);
        QFAIL("a duplicate was accepted");
    } catch (const db::DbError& e) {
        QVERIFY2(e.message().contains(index), qPrintable(e.message()));
    }
    QCOMPARE(c->scalar(u"SELECT count(*) FROM Korisnici"_qs).toInt(), before);
    // The count alone would miss the row that runs an UPDATE, as that adds no customer, so this
    // checks that the old address is still there.
    QCOMPARE(c->scalar(u"SELECT Email FROM Korisnici WHERE UserName = 'marko'"_qs).toString(), u"marko@demo.example"_qs);
}

// Supplies a main function with a QCoreApplication, so the tests run without a display. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TstProcedures)
#include "tst_procedures.moc"
