#include "common/Lozinka.h"
#include "db/Connection.h"
#include "db/Errors.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kMsgText = u"MsgText"_qs;

// A user procedure of the test: marks the articles whose ids it gets as on sale.
void oznaciAkciju(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    const QStringList ids = args.in(u"Id"_qs).toString().split(u',', Qt::SkipEmptyParts);
    for (const QString& id : ids) c.execute(u"UPDATE Artikli SET Akcija = 1 WHERE id = ?"_qs, {id.trimmed().toInt()});
    args.setOut(kMsgText, u"Označeno: %1"_qs.arg(ids.size()));
}

}  // namespace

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

private:
    std::unique_ptr<db::Connection> demoShop();
    QTemporaryDir m_dir;
    int m_n = 0;
};

void TstProcedures::initTestCase()
{
    QVERIFY(m_dir.isValid());
    embedded::registerProcedures();
    db::ProcedureRegistry::add(u"T_Oznaci_Akciju"_qs, oznaciAkciju);
}

std::unique_ptr<db::Connection> TstProcedures::demoShop()
{
    const QString file = m_dir.path() + u"/shop%1.db"_qs.arg(++m_n);
    embedded::createDemoShop(file);
    auto c = std::make_unique<db::Connection>(u"proc-%1"_qs.arg(m_n));
    db::ConnectionParams p;
    p.file = file;
    c->open(p);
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
    QTest::newRow("listed with schema and number") << "dbo.T_Oznaci_Akciju;1" << 1 << "T_Oznaci_Akciju" << "Označeno: 2" << 2;
    QTest::newRow("other letter case") << "t_oznaci_akciju" << 1 << "T_OZNACI_AKCIJU" << "Označeno: 2" << 2;
    QTest::newRow("inactive row") << "T_Oznaci_Akciju" << 0 << "T_Oznaci_Akciju" << "<n/a>" << 0;
    QTest::newRow("not listed") << "" << 1 << "T_Oznaci_Akciju" << "<n/a>" << 0;
    QTest::newRow("listed, not implemented here") << "P_Izvjestaj_Kupaca" << 1 << "P_Izvjestaj_Kupaca" << "<n/a>" << 0;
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
    c->execute(u"UPDATE Artikli SET Akcija = 0"_qs);
    if (!procedura.isEmpty())
        c->execute(u"INSERT INTO CustomProc (Naziv, Procedura, Active, Grupa) VALUES (?, ?, ?, 3)"_qs,
                   {u"Akcija"_qs, procedura, active});

    db::StoredProc proc(*c, u"A_CustomProc"_qs);
    proc.in(u"Naziv"_qs, naziv).in(u"Id"_qs, u"1,3"_qs).inOut(kMsgText);
    proc.exec();

    const QString got = proc.out(kMsgText).toString();
    if (msgText == u"<n/a>") {
        QVERIFY2(got.contains(u"nije dostupna"_qs), qPrintable(got));
        QVERIFY(got.contains(naziv.isEmpty() ? u"A_CustomProc"_qs : naziv));
    } else {
        QCOMPARE(got, msgText);
    }
    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM Artikli WHERE Akcija = 1"_qs).toInt(), akcija);
    if (akcija) QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM Artikli WHERE Akcija = 1 AND id IN (1, 3)"_qs).toInt(), 2);
}

// A_Shop_Fixing puts back the variant links; well-formed articles stay as they are.
void TstProcedures::shopFixing()
{
    auto c = demoShop();
    const QString ins = u"INSERT INTO Artikli (sifra, artikl, Parent, Varijanta, ImaVarijantu) VALUES (?, ?, ?, ?, ?)"_qs;
    c->execute(ins, {u"M1"_qs, u"Glavni bez oznake"_qs, QVariant(), 0, 0});
    c->execute(ins, {u"M1-A"_qs, u"Varijanta"_qs, u"M1"_qs, 1, 0});
    c->execute(ins, {u"M2"_qs, u"Glavni s oznakom"_qs, QVariant(), 0, 1});
    c->execute(ins, {u"M2-A"_qs, u"Varijanta"_qs, u"M2"_qs, 1, 0});
    c->execute(ins, {u"X-A"_qs, u"Siroče"_qs, u"NEMA"_qs, 1, 0});
    c->execute(ins, {u"Y-A"_qs, u"Bez roditelja"_qs, QVariant(), 1, 0});
    c->execute(ins, {u"S1"_qs, u"Samostalni"_qs, QVariant(), 0, 0});
    const QString before = c->scalar(u"SELECT group_concat(sifra || ':' || COALESCE(Parent, '') || ':' || Varijanta || ':' || "
                                     "COALESCE(ImaVarijantu, 0), ',') FROM Artikli WHERE sifra NOT IN "
                                     "('M1', 'M1-A', 'M2', 'M2-A', 'X-A', 'Y-A', 'S1')"_qs).toString();

    db::StoredProc(*c, u"A_Shop_Fixing"_qs).exec();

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
    auto c = demoShop();
    db::StoredProc proc(*c, u"A_Search_Index_Postavi"_qs);
    proc.inOut(kMsgText);
    proc.exec();
    const QVariant msg = proc.out(kMsgText);
    QVERIFY(!msg.isNull());
    QVERIFY(msg.toString().contains(u"A_Search_Index_Postavi"_qs));
}

void TstProcedures::dodajAdministratora()
{
    auto c = demoShop();
    const QString naziv = u"O'Brien \"admin\""_qs;
    const QString hash = common::hashLozinke(u"Prva-lozinka-1"_qs);
    const QDateTime prije = QDateTime::currentDateTime().addSecs(-1);

    embedded::dodajAdministratora(*c, naziv, hash);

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
    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM UserMenu WHERE UserId = ?"_qs, {id}).toInt(),
             c->scalar(u"SELECT COUNT(*) FROM Menu"_qs).toInt());
    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM Menu m WHERE NOT EXISTS (SELECT 1 FROM UserMenu u WHERE u.UserId = ? AND "
                       "u.Idg = m.Idg AND u.Idp = m.Idp AND u.Naziv = m.Naziv)"_qs, {id}).toInt(), 0);
    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM UserMenu WHERE UserId = ? AND NOT (Ulaz = 1 AND Dodaj = 1 AND Izmjeni = 1 AND Obrisi = 1)"_qs,
                       {id}).toInt(), 0);
    // The rights check finds them, administrator-only commands included.
    for (int idg : {1, 4, 28, 43}) {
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
    QTest::newRow("name taken") << "Admin" << "<hash>";
    QTest::newRow("empty name") << "  " << "<hash>";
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
    embedded::dodajAdministratora(*c, u"Admin"_qs, hash);
    const int users = c->scalar(u"SELECT COUNT(*) FROM Users"_qs).toInt();
    const int rows = c->scalar(u"SELECT COUNT(*) FROM UserMenu"_qs).toInt();

    QVERIFY_THROWS_EXCEPTION(db::DbError, embedded::dodajAdministratora(*c, naziv, lozinka == u"<hash>" ? hash : lozinka));

    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM Users"_qs).toInt(), users);
    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM UserMenu"_qs).toInt(), rows);
    QVERIFY(!c->inTransaction());
}

void TstProcedures::demoShopWithAdministrator()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    embedded::createDemoShop(file, QStringLiteral("admin"), common::hashLozinke(QStringLiteral("Admin-1")));
    db::Connection c(QStringLiteral("demo-admin-check"));
    db::ConnectionParams p;
    p.file = file;
    c.open(p);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE Naziv = 'admin' AND Admin = 1")).toInt(), 1);
    QVERIFY(common::provjeriLozinku(QStringLiteral("Admin-1"),
                                    c.scalar(QStringLiteral("SELECT Lozinka FROM Users WHERE Naziv = 'admin'")).toString()));
    c.close();
    // An administrator that cannot be added leaves no shop behind.
    const QString other = dir.filePath(QStringLiteral("other.db"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, embedded::createDemoShop(other, QStringLiteral("admin"), QStringLiteral("plain")));
    QVERIFY(!QFileInfo::exists(other));
}

QTEST_GUILESS_MAIN(TstProcedures)
#include "tst_procedures.moc"
