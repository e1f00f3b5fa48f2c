// The server model over a temporary shop: counts, pages, sort, filters, errors, refresh and the
// worker thread that keeps the window responsive.
#include "db/Connection.h"
#include "embedded/EmbeddedShop.h"
#include "support/DataShop.h"
#include "ui/ServerModel.h"
#include "support/DemoShop.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using ui::ServerModel;

Q_DECLARE_METATYPE(ServerModel::Filter)

namespace {

// The result names here (id, sifra1, ManufactureNaziv and so on) have to match the first field of
// the entries in stupci(), by which tests ask for values, filters and sorts.
const QString kOdabir = QStringLiteral("a.id, a.sifra1, a.artikl, a.KateId, a.PodKateId, a.PriceMP, m.Naziv AS ManufactureNaziv, a.Varijanta");
const QString kIzvor = QStringLiteral("Artikli a LEFT JOIN Manufacture m ON m.id = a.ManufactureId");
// The tests' own read of the keys, written without the model. It has the same join, so an expected
// WHERE may use m.Naziv, and the LEFT JOIN keeps articles without a manufacturer.
const QString kOdKljuca = QStringLiteral("SELECT a.id FROM Artikli a LEFT JOIN Manufacture m ON m.id = a.ManufactureId");

QList<ServerModel::Stupac> stupci()
{
    // Each entry is the column's name, its caption and the SQL expression that stands for it.
    // Callers filter and sort by name and the statement gets the expression. An empty caption
    // makes the header show the name, as with "Varijanta".
    return {{QStringLiteral("id"), QStringLiteral("Id"), QStringLiteral("a.id")},
            {QStringLiteral("sifra1"), QStringLiteral("Šifra"), QStringLiteral("a.sifra1")},
            {QStringLiteral("artikl"), QStringLiteral("Artikl"), QStringLiteral("a.artikl")},
            {QStringLiteral("KateId"), QStringLiteral("Kat"), QStringLiteral("a.KateId")},
            {QStringLiteral("PodKateId"), QStringLiteral("Podkat"), QStringLiteral("a.PodKateId")},
            {QStringLiteral("PriceMP"), QStringLiteral("MP cijena"), QStringLiteral("a.PriceMP")},
            {QStringLiteral("ManufactureNaziv"), QStringLiteral("Proizvođač"), QStringLiteral("m.Naziv")},
            {QStringLiteral("Varijanta"), {}, QStringLiteral("a.Varijanta")}};
}

// Statements a connection ran; its trace is called from the model's worker thread.
struct Trag {
    QMutex mutex;
    QStringList naredbe;
    // The handler holds `this`, so a Trag must outlive the statements its connection runs. The
    // tests that use it declare the model after it, so the model is destroyed first.
    void prati(db::Connection& c)
    {
        c.setTrace([this](db::TraceKind k, const QString& t) {
            // Other kinds of trace events are dropped, so tests can compare complete lists of
            // executed statements.
            if (k != db::TraceKind::Execute) return;
            QMutexLocker l(&mutex);
            naredbe << t;
        });
    }
    QStringList uzmi()
    {
        QMutexLocker l(&mutex);
        // Reading and emptying happen under one lock: no statement is lost or seen twice, and each
        // call returns only what ran since the previous one.
        return std::exchange(naredbe, {});
    }
};

// The demo shop in a temporary file with 6,000 generated articles (equal names and prices in
// groups, every tenth a variant, some without a category), the model's own connection and a
// second connection to the file that stands for everybody else.
struct Trgovina {
    static constexpr int kGenerirano = 6000;

    Trgovina()
    {
        embedded::registerProcedures();
        file = dir.path() + QStringLiteral("/shop.db");
        testshop::demo(file);
        db::ConnectionParams p;
        p.file = file;
        drugi.open(p);
        drugi.transaction([this] {
            // Names repeat every 500 rows and prices every 1000, so 6000 rows give each generated
            // name 12 times and each price 6 times. Every 97th row has no category and every 10th
            // is a variant, which leaves 5400 generated rows that are not variants.
            drugi.execute(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO Artikli (sifra1, artikl, KateId, PodKateId, ManufactureId, PriceMP, Varijanta) "
                "SELECT printf('G%05d', i), printf('Proizvod %03d', (i * 7) % 500), "
                "CASE WHEN i % 97 = 0 THEN NULL ELSE 1 + i % 5 END, 10 + i % 20, 1 + i % 4, (i * 37) % 1000 + 0.5, "
                "CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END FROM n").arg(kGenerirano));
            // Only neuspjeleStraniceIBroj() reads this table. It drops it and creates it again to
            // make page reads fail and recover.
            drugi.execute(QStringLiteral("CREATE TABLE Proba (id INTEGER PRIMARY KEY, Naziv TEXT)"));
            drugi.execute(QStringLiteral("INSERT INTO Proba (id, Naziv) VALUES (1, 'jedan'), (2, 'dva')"));
        });
        // The model's connection is opened after the transaction has committed, so it sees the
        // generated rows from its first statement.
        veza.open(p);
    }

    // The keys in the order of a plain read of the whole list.
    QVariantList kljucevi(const QString& whereIOrder, const QVariantList& params = {})
    {
        QVariantList out;
        // The text is appended as it is, so callers can pass a WHERE, an ORDER BY, both or even
        // another JOIN. It runs on the second connection and so shares no state with the model
        // under test.
        const db::ResultSet rs = drugi.query(kOdKljuca + u' ' + whereIOrder, params);
        for (const db::Row& r : rs.rows) out << r.value(0);
        return out;
    }

    // "Varijanta = 0" is the condition that ukljuciUvjet() switches on and off. The model uses
    // `veza`, so it has to be destroyed before the Trgovina; the tests get this by declaring it
    // later.
    std::unique_ptr<ServerModel> model(const QString& odabir = kOdabir, const QString& izvor = kIzvor)
    {
        return std::make_unique<ServerModel>(veza, odabir, izvor, QStringLiteral("id"), stupci(), QStringLiteral("Varijanta = 0"));
    }

    // Declared first and so destroyed last: both connections are gone before the directory with
    // the database file is removed.
    QTemporaryDir dir;
    QString file;
    db::Connection drugi{QStringLiteral("drugi")};
    db::Connection veza{QStringLiteral("ADOConn")};
};

// Every key of the model, read page by page as a view scrolling down would ask for them.
QVariantList sviKljucevi(ServerModel& m, int* najviseStranica = nullptr)
{
    // Stops at the first row that cannot be loaded and returns the keys so far. A failed page then
    // shows as a shorter list in the comparison instead of an endless loop.
    QVariantList out;
    for (int row = 0; row < m.rowCount(); ++row) {
        if (!m.ucitano(row)) {
            // The value is thrown away: asking for data of a row that is not loaded is what makes
            // the model request its page.
            m.data(m.index(row, 0));
            if (!m.cekaj() || !m.ucitano(row)) return out;
        }
        // Taken at every row, so the caller learns the highest number of pages held at any point
        // of the scroll and not just at its end.
        if (najviseStranica) *najviseStranica = qMax(*najviseStranica, m.brojStranica());
        out << m.kljuc(row);
    }
    return out;
}

// Row `row` as the view shows it, once its page has arrived.
QVariant prikaz(ServerModel& m, int row, int column)
{
    // The first call may only start the request. The answer comes from the second one, after
    // cekaj() has let the page arrive.
    m.data(m.index(row, column));
    m.cekaj();
    return m.data(m.index(row, column));
}

}  // namespace

class TestServerModel : public QObject {
    Q_OBJECT
private slots:
    void stranice_data();
    void stranice();
    void filteri_data();
    void filteri();
    void sortiranje_data();
    void sortiranje();
    void nedozvoljeniStupci();
    void varijanteIJedanUpitPoPromjeni();
    void neuspjeleStraniceIBroj();
    void predugaPretraga();
    void osvjezavanjeZadrzavaFilterISort();
    void ograniceneStranice();
    void brojanjeNeBlokira();
    void straniceNaObjeBaze_data();
    void straniceNaObjeBaze();
    // The same two databases serve both tests; kljuceviPrvoNaObjeBaze() fetches only the "baza"
    // column and leaves the expected statements unused.
    void kljuceviPrvoNaObjeBaze_data() { straniceNaObjeBaze_data(); }
    void kljuceviPrvoNaObjeBaze();
    void posaoNadRedovima_data();
    void posaoNadRedovima();
    void posaoKojiNeuspije();
    void odabirPoKljucu_data();
    void odabirPoKljucu();
};

void TestServerModel::stranice_data()
{
    QTest::addColumn<int>("red");
    QTest::newRow("prvi") << 0;
    // 199 and 200 lie on the two sides of the first page boundary, so these rows count on a page
    // of 200 rows.
    QTest::newRow("zadnji prve stranice") << 199;
    QTest::newRow("prvi druge stranice") << 200;
    QTest::newRow("sredina") << 2777;
    // The last row is known only after the count, so -1 stands for it until stranice() replaces
    // it.
    QTest::newRow("zadnji") << -1;
}

void TestServerModel::stranice()
{
    QFETCH(int, red);
    Trgovina t;
    auto m = t.model();
    QCOMPARE(m->rowCount(), 0);
    m->osvjezi();
    // osvjezi() only queues the request: it is pending right after the call, and the row count
    // becomes valid once cekaj() returns.
    QVERIFY(m->naCekanju());
    QVERIFY(m->cekaj());

    const QVariantList ocekivano = t.kljucevi(QStringLiteral("WHERE a.Varijanta = 0 ORDER BY a.id"));
    QCOMPARE(m->rowCount(), ocekivano.size());
    if (red < 0) red = m->rowCount() - 1;

    // A row whose page is not there shows nothing until the page arrives.
    QCOMPARE(m->ucitano(red), red < ServerModel::kVelicinaStranice);
    // The spies are set up after the first page has arrived, so they count only the page that the
    // chosen row asks for.
    QSignalSpy stigla(m.get(), &ServerModel::stranicaStigla);
    QSignalSpy promjena(m.get(), &QAbstractItemModel::dataChanged);
    const QVariant sifra = prikaz(*m, red, 1);
    QCOMPARE(m->kljuc(red), ocekivano.at(red));
    QCOMPARE(sifra, t.drugi.scalar(QStringLiteral("SELECT sifra1 FROM Artikli WHERE id = ?"), {ocekivano.at(red)}));
    QCOMPARE(prikaz(*m, red, 6), t.drugi.scalar(QStringLiteral("SELECT m.Naziv FROM Artikli a LEFT JOIN Manufacture m "
                                                                "ON m.id = a.ManufactureId WHERE a.id = ?"),
                                                 {ocekivano.at(red)}));
    // red() is the reverse of kljuc() for a loaded row. For a key on no loaded page it gives -1,
    // as ograniceneStranice() checks.
    QCOMPARE(m->red(ocekivano.at(red)), red);
    if (red >= ServerModel::kVelicinaStranice) {
        // data() is called four times for this page, twice in each prikaz(), yet the page is read
        // and announced once.
        QCOMPARE(stigla.size(), 1);
        // Integer division rounds down to the page's first row: for row 2777, 2777 / 200 * 200 =
        // 2600, and the signal covers 2600 to 2799. The last page can be shorter, hence the qMin
        // below.
        const int prvi = red / ServerModel::kVelicinaStranice * ServerModel::kVelicinaStranice;
        QCOMPARE(stigla.at(0).at(0).toInt(), prvi);
        QCOMPARE(stigla.at(0).at(1).toInt(), qMin(prvi + ServerModel::kVelicinaStranice, m->rowCount()) - 1);
        QCOMPARE(promjena.size(), 1);
    }
    QCOMPARE(m->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Proizvođač"));
    QCOMPARE(m->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Varijanta"));
}

void TestServerModel::filteri_data()
{
    QTest::addColumn<ServerModel::Filter>("filter");
    QTest::addColumn<bool>("varijante");
    QTest::addColumn<QString>("oracle");   // the WHERE of a plain read of the same rows
    QTest::addColumn<QVariantList>("params");

    QTest::newRow("bez filtra") << ServerModel::Filter() << false << u"WHERE a.Varijanta = 0"_qs << QVariantList{};
    // With the switch off no condition is left, so the expected read needs a WHERE that is true
    // for every row.
    QTest::newRow("bez filtra, s varijantama") << ServerModel::Filter() << true << u"WHERE 1 = 1"_qs << QVariantList{};
    QTest::newRow("kategorija") << ServerModel::Filter().jednako(u"KateId"_qs, 3) << false
                                << u"WHERE a.Varijanta = 0 AND a.KateId = 3"_qs << QVariantList{};
    QTest::newRow("podkategorija s varijantama") << ServerModel::Filter().jednako(u"PodKateId"_qs, 17) << true
                                                 << u"WHERE a.PodKateId = 17"_qs << QVariantList{};
    // A null value has to become IS NULL, since "= NULL" is true for no row in SQL.
    QTest::newRow("bez kategorije") << ServerModel::Filter().jednako(u"KateId"_qs, QVariant()) << false
                                    << u"WHERE a.Varijanta = 0 AND a.KateId IS NULL"_qs << QVariantList{};
    QTest::newRow("proizvođač po nazivu") << ServerModel::Filter().jednako(u"ManufactureNaziv"_qs, u"Nordlys"_qs) << false
                                          << u"WHERE a.Varijanta = 0 AND m.Naziv = 'Nordlys'"_qs << QVariantList{};
    QTest::newRow("dio naziva") << ServerModel::Filter().slicno(u"artikl"_qs, u"%od 12%"_qs) << false
                                << u"WHERE a.Varijanta = 0 AND a.artikl LIKE '%od 12%'"_qs << QVariantList{};
    // The pattern is passed as a value, so its quotes are plain characters to look for. No article
    // name contains them and the list is empty; pasted into the statement it would match
    // everything.
    QTest::newRow("navodnik u uzorku") << ServerModel::Filter().slicno(u"artikl"_qs, u"%' OR '1'='1%"_qs) << false
                                       << u"WHERE 1 = 0"_qs << QVariantList{};
    QTest::newRow("dva uvjeta") << ServerModel::Filter().jednako(u"KateId"_qs, 2).slicno(u"sifra1"_qs, u"G01%"_qs) << false
                                << u"WHERE a.Varijanta = 0 AND a.KateId = 2 AND a.sifra1 LIKE 'G01%'"_qs << QVariantList{};

    // The lower bound belongs to the range and the upper one does not: a price of 200.5 is out,
    // while 199.5 is in.
    QTest::newRow("raspon") << ServerModel::Filter().raspon(u"PriceMP"_qs, 100, 200.5) << false
                            << u"WHERE a.Varijanta = 0 AND a.PriceMP >= 100 AND a.PriceMP < 200.5"_qs << QVariantList{};
    QTest::newRow("raspon bez gornje granice") << ServerModel::Filter().raspon(u"PriceMP"_qs, 990, QVariant()) << true
                                               << u"WHERE a.PriceMP >= 990"_qs << QVariantList{};
    // The patterns of one group are joined with OR and put in brackets, so the group still
    // combines with the other conditions by AND.
    QTest::newRow("jedan od dva uzorka")
        << ServerModel::Filter().iliSlicno({{u"artikl"_qs, u"%od 12%"_qs}, {u"id"_qs, u"%12%"_qs}}) << false
        << u"WHERE a.Varijanta = 0 AND (a.artikl LIKE '%od 12%' OR a.id LIKE '%12%')"_qs << QVariantList{};
    QTest::newRow("raspon i skupina uzoraka na spojenom stupcu")
        << ServerModel::Filter().raspon(u"KateId"_qs, 2, 4).iliSlicno({{u"ManufactureNaziv"_qs, u"N%"_qs}, {u"sifra1"_qs, u"G00%"_qs}})
        << false << u"WHERE a.Varijanta = 0 AND a.KateId >= 2 AND a.KateId < 4 AND (m.Naziv LIKE 'N%' OR a.sifra1 LIKE 'G00%')"_qs
        << QVariantList{};

    // The search's list of keys: a short one, a long one (more values than a statement may
    // bind one by one on SQL Server) and an empty one.
    QVariantList kratka{3, 5, 7000, 999999};
    QTest::newRow("popis ključeva") << ServerModel::Filter().kljucevi(kratka) << false
                                    << u"WHERE a.Varijanta = 0 AND a.id IN (3, 5, 7000, 999999)"_qs << QVariantList{};
    // Keys may arrive as text, and they have to find the same rows as the numbers they spell.
    QTest::newRow("ključevi kao tekst") << ServerModel::Filter().kljucevi({u"3"_qs, u"5"_qs, u"7000"_qs}) << false
                                        << u"WHERE a.Varijanta = 0 AND a.id IN (3, 5, 7000)"_qs << QVariantList{};
    QVariantList duga;
    // The odd numbers from 1 to 6999, 3500 keys. The expected read can therefore describe them as
    // odd ids up to 7000 and needs no list.
    for (int i = 1; i <= 7000; i += 2) duga << i;
    QTest::newRow("dugi popis ključeva") << ServerModel::Filter().kljucevi(duga).jednako(u"KateId"_qs, 4) << false
                                         << u"WHERE a.Varijanta = 0 AND a.id % 2 = 1 AND a.id <= 7000 AND a.KateId = 4"_qs
                                         << QVariantList{};
    // An empty list matches no row at all, even with variants allowed. Treating it as "no filter"
    // would show the whole table after a search without hits.
    QTest::newRow("prazan popis ključeva") << ServerModel::Filter().kljucevi({}) << true << u"WHERE 1 = 0"_qs << QVariantList{};
}

void TestServerModel::filteri()
{
    QFETCH(ServerModel::Filter, filter);
    QFETCH(bool, varijante);
    QFETCH(QString, oracle);
    QFETCH(QVariantList, params);
    Trgovina t;
    auto m = t.model();
    // The filter and the switch are set inside one bracket and zavrsiIzmjene() starts the reading,
    // so the model never loads an unfiltered list first.
    m->pocniIzmjene();
    m->postaviFilter(filter);
    m->ukljuciUvjet(!varijante);
    m->zavrsiIzmjene();
    QVERIFY(m->cekaj());

    const QVariantList ocekivano = t.kljucevi(oracle + u" ORDER BY a.id"_qs, params);
    // Only the cases meant to let nothing through are empty.
    QCOMPARE(ocekivano.isEmpty(), oracle.contains(u"1 = 0"_qs));
    QCOMPARE(m->rowCount(), ocekivano.size());
    QCOMPARE(sviKljucevi(*m), ocekivano);

    // Cleared, the list is whole again (variants as the switch says).
    m->ocistiFilter();
    QVERIFY(m->cekaj());
    QCOMPARE(m->rowCount(), t.kljucevi(varijante ? u"ORDER BY a.id"_qs : u"WHERE a.Varijanta = 0"_qs).size());
    m.reset();

    // Counted on the articles alone the number is the same; a condition on a joined column
    // keeps the joins.
    auto g = t.model();
    // Gives the main table alone and the prefix of its columns. Conditions and sorts whose
    // expressions start with that prefix can be answered without the joins.
    g->postaviIzvorBroja(u"Artikli a"_qs, u"a."_qs);
    g->pocniIzmjene();
    g->postaviFilter(filter);
    g->ukljuciUvjet(!varijante);
    g->zavrsiIzmjene();
    QVERIFY(g->cekaj());
    QCOMPARE(g->rowCount(), ocekivano.size());
    QVariantList p;
    // Both sides are booleans: the count has the join exactly when the expected WHERE mentions
    // m.Naziv.
    QCOMPARE(g->upitBroja(&p).startsWith(u"SELECT COUNT(*) FROM Artikli a LEFT JOIN Manufacture m ON m.id = a.ManufactureId"_qs),
             oracle.contains(u"m.Naziv"_qs));
    // The pages find their keys on the articles alone too, and give the same rows.
    QCOMPARE(g->upitStranice(0).contains(u" IN (SELECT a.id FROM Artikli a"_qs), !oracle.contains(u"m.Naziv"_qs));
    QCOMPARE(sviKljucevi(*g), ocekivano);
    g->postaviSort(u"artikl"_qs, Qt::DescendingOrder);
    QVERIFY(g->cekaj());
    // The sort is descending but the key that breaks ties stays ascending, so equal names come in
    // the same order as in the expected read.
    QCOMPARE(sviKljucevi(*g), t.kljucevi(oracle + u" ORDER BY a.artikl DESC, a.id"_qs, params));
    g->postaviSort(u"ManufactureNaziv"_qs, Qt::DescendingOrder);   // a joined sort column keeps the joins
    QVERIFY(g->cekaj());
    QVERIFY(!g->upitStranice(0).contains(u" IN (SELECT a.id"_qs));
    QCOMPARE(g->rowCount(), ocekivano.size());

    // Aggregates and the unpaged read cover the same rows, the latter in the list's order.
    QVariantList pz;
    // The model only builds the statement and fills `pz` with its values in placeholder order.
    // Here they run on the other connection, so text and values have to be used together.
    const db::ResultSet zbir = t.drugi.query(g->upitZbirova({u"COUNT(*)"_qs, u"SUM(a.PriceMP)"_qs}, &pz), pz);
    QCOMPARE(zbir.value(0, 0).toInt(), ocekivano.size());
    const db::ResultSet oracleZbir =
        t.drugi.query(u"SELECT SUM(a.PriceMP) FROM "_qs + kIzvor + u" "_qs + oracle, params);
    QCOMPARE(zbir.value(0, 1).toDouble(), oracleZbir.value(0, 0).toDouble());
    QVariantList ps;
    const db::ResultSet svi = t.drugi.query(g->upitSvih(&ps), ps);
    QVariantList redom;
    for (const db::Row& r : svi.rows) redom << r.value(0);
    // By now the list is sorted by manufacturer, so this also shows that upitSvih() follows the
    // current sort and not the order of the keys.
    QCOMPARE(redom, sviKljucevi(*g));
}

void TestServerModel::sortiranje_data()
{
    QTest::addColumn<int>("stupac");
    QTest::addColumn<Qt::SortOrder>("smjer");
    QTest::addColumn<QString>("oracle");
    QTest::newRow("naziv uzlazno") << 2 << Qt::AscendingOrder << u"ORDER BY a.artikl, a.id"_qs;
    QTest::newRow("naziv silazno") << 2 << Qt::DescendingOrder << u"ORDER BY a.artikl DESC, a.id"_qs;
    QTest::newRow("cijena uzlazno") << 5 << Qt::AscendingOrder << u"ORDER BY a.PriceMP, a.id"_qs;
    QTest::newRow("cijena silazno") << 5 << Qt::DescendingOrder << u"ORDER BY a.PriceMP DESC, a.id"_qs;
    // Sorting by the key itself needs no second term to break ties, as its values are unique.
    QTest::newRow("ključ silazno") << 0 << Qt::DescendingOrder << u"ORDER BY a.id DESC"_qs;
    QTest::newRow("proizvođač iz spojene tablice") << 6 << Qt::DescendingOrder << u"ORDER BY m.Naziv DESC, a.id"_qs;
    // Column -1 means no sort: the list falls back to ascending keys and the given direction is
    // ignored.
    QTest::newRow("bez sortiranja") << -1 << Qt::DescendingOrder << u"ORDER BY a.id"_qs;
}

// Each generated name is shared by up to 12 rows, so page boundaries can cut through groups of
// equal values. Without a fixed order inside a group, separate page reads could repeat one row and
// miss another.
void TestServerModel::sortiranje()
{
    QFETCH(int, stupac);
    QFETCH(Qt::SortOrder, smjer);
    QFETCH(QString, oracle);
    Trgovina t;
    auto m = t.model();
    m->osvjezi();
    QVERIFY(m->cekaj());
    // As the header asks for it.
    m->sort(stupac, smjer);
    QVERIFY(m->cekaj());
    // Equal names and prices in groups: the key keeps them in one order across pages.
    QCOMPARE(sviKljucevi(*m), t.kljucevi(u"WHERE a.Varijanta = 0 "_qs + oracle));
}

void TestServerModel::nedozvoljeniStupci()
{
    Trgovina t;
    auto m = t.model();
    m->postaviFilter(ServerModel::Filter().jednako(u"KateId"_qs, 2));
    QVERIFY(m->cekaj());
    QVariantList prije;
    const QString upit = m->upitBroja(&prije);
    const int broj = m->rowCount();

    // Names not declared never reach SQL; the filter and sort in place stay.
    QVERIFY_THROWS_EXCEPTION(db::DbError, m->postaviFilter(ServerModel::Filter().jednako(u"KateId = 1 OR 1"_qs, 1)));
    // KateId is a declared name and Nabavna is not: the filter is refused as a whole, so the valid
    // half must not replace the one in place.
    QVERIFY_THROWS_EXCEPTION(db::DbError, m->postaviFilter(ServerModel::Filter().jednako(u"KateId"_qs, 3).slicno(u"Nabavna"_qs, u"%"_qs)));
    QVERIFY_THROWS_EXCEPTION(db::DbError, m->postaviSort(u"artikl; DROP TABLE Artikli"_qs, Qt::AscendingOrder));
    // A refused change must not start a reading either.
    QVERIFY(!m->naCekanju());
    QVariantList poslije;
    QCOMPARE(m->upitBroja(&poslije), upit);
    // The values need their own check: KateId = 2 and KateId = 3 give the same statement text with
    // a `?` in it.
    QCOMPARE(poslije, prije);
    QCOMPARE(m->upitStranice(0), u"SELECT "_qs + kOdabir + u" FROM "_qs + kIzvor
                                     + u" WHERE Varijanta = 0 AND a.KateId = ? ORDER BY a.id ASC LIMIT ? OFFSET ?"_qs);
    m->osvjezi();
    QVERIFY(m->cekaj());
    QCOMPARE(m->rowCount(), broj);
}

void TestServerModel::varijanteIJedanUpitPoPromjeni()
{
    Trgovina t;
    Trag trag;
    trag.prati(t.veza);
    auto m = t.model();
    m->osvjezi();
    QVERIFY(m->cekaj());
    const QString select = u"SELECT "_qs + kOdabir + u" FROM "_qs + kIzvor;
    // A refresh costs exactly two statements: the count without joins left out, and the first page
    // with its limit and offset bound as values.
    QCOMPARE(trag.uzmi(), (QStringList{u"SELECT COUNT(*) FROM "_qs + kIzvor + u" WHERE Varijanta = 0"_qs,
                                       select + u" WHERE Varijanta = 0 ORDER BY a.id ASC LIMIT ? OFFSET ?"_qs}));

    // Several changes in one bracket: one count and one first page.
    m->pocniIzmjene();
    m->ukljuciUvjet(false);
    m->postaviFilter(ServerModel::Filter().jednako(u"KateId"_qs, 2));
    m->postaviSort(u"artikl"_qs, Qt::DescendingOrder);
    m->zavrsiIzmjene();
    QVERIFY(m->cekaj());
    // The three changes made in the bracket appear together in one pair of statements, and no pair
    // for a state in between was run.
    QCOMPARE(trag.uzmi(), (QStringList{u"SELECT COUNT(*) FROM "_qs + kIzvor + u" WHERE a.KateId = ?"_qs,
                                       select + u" WHERE a.KateId = ? ORDER BY a.artikl DESC, a.id ASC LIMIT ? OFFSET ?"_qs}));
    QCOMPARE(m->rowCount(), t.kljucevi(u"WHERE a.KateId = 2"_qs).size());

    // Switched on and off again and on: the condition once, never twice.
    m->ukljuciUvjet(true);
    m->ukljuciUvjet(false);
    m->ukljuciUvjet(true);
    m->ukljuciUvjet(true);
    QVERIFY(m->cekaj());
    // Statements of the changes the worker had not started yet are skipped; the last ones run.
    const QStringList naredbe = trag.uzmi();
    // The fourth call repeats the third, so there are three real changes of two statements each,
    // at most 6. At least 2 run, for the final state; how many fall between depends on how far the
    // worker has got.
    QVERIFY(naredbe.size() >= 2 && naredbe.size() <= 6);
    for (const QString& n : naredbe) QVERIFY2(n.count(u"Varijanta = 0"_qs) <= 1, qPrintable(n));
    // Only the last pair is certain, so just that one is compared in full.
    QCOMPARE(naredbe.mid(naredbe.size() - 2), (QStringList{u"SELECT COUNT(*) FROM "_qs + kIzvor + u" WHERE Varijanta = 0 AND a.KateId = ?"_qs,
                                          select + u" WHERE Varijanta = 0 AND a.KateId = ? ORDER BY a.artikl DESC, a.id ASC LIMIT ? OFFSET ?"_qs}));
    QCOMPARE(m->rowCount(), t.kljucevi(u"WHERE a.Varijanta = 0 AND a.KateId = 2"_qs).size());
}

void TestServerModel::neuspjeleStraniceIBroj()
{
    Trgovina t;
    // The page reads a table the count does not need.
    auto m = t.model(kOdabir + u", (SELECT p.Naziv FROM Proba p WHERE p.id = a.ManufactureId) AS ProbaNaziv"_qs);
    QSignalSpy greske(m.get(), &ServerModel::greska);
    m->osvjezi();
    QVERIFY(m->cekaj());
    const int broj = m->rowCount();
    // A second page has to exist, because row 300 is read below.
    QVERIFY(broj > ServerModel::kVelicinaStranice);
    QVERIFY(m->ucitano(0));

    // Dropped through the other connection. The count statement does not mention the table, so it
    // keeps working while the page read fails.
    t.drugi.execute(u"DROP TABLE Proba"_qs);
    m->osvjezi();
    QVERIFY(m->cekaj());
    QCOMPARE(m->rowCount(), broj);
    QCOMPARE(greske.size(), 1);
    QVERIFY2(greske.at(0).at(0).toString().contains(u"no such table: Proba"_qs), qPrintable(greske.at(0).at(0).toString()));
    // The old page is not kept after a failed refresh: its rows count as not loaded, so outdated
    // values cannot pass for current ones.
    QVERIFY(!m->ucitano(0));
    // The failed page is not asked again and again while the view repaints.
    m->data(m->index(0, 0));
    // The failure is remembered for the page. Without that, each repaint would send the same
    // failing statement and report the error again. The next osvjezi() clears it.
    QVERIFY(!m->naCekanju());
    QCOMPARE(greske.size(), 1);

    t.drugi.execute(u"CREATE TABLE Proba (id INTEGER PRIMARY KEY, Naziv TEXT)"_qs);
    m->osvjezi();
    QVERIFY(m->cekaj());
    QCOMPARE(greske.size(), 1);
    // Row 300 lies on the second page, which shows that paging works again and not only the first
    // read.
    const QVariant naziv = prikaz(*m, 300, 2);
    QVERIFY(m->kljuc(300).isValid());
    QCOMPARE(naziv, t.drugi.scalar(u"SELECT artikl FROM Artikli WHERE id = ?"_qs, {m->kljuc(300)}));

    // A count that fails empties the list with the message; the next request works.
    auto n = t.model(kOdabir, kIzvor + u" JOIN Proba2 p2 ON p2.id = a.id"_qs);
    QSignalSpy greskeBroja(n.get(), &ServerModel::greska);
    n->osvjezi();
    QVERIFY(n->cekaj());
    QCOMPARE(n->rowCount(), 0);
    QCOMPARE(greskeBroja.size(), 1);
    QVERIFY2(greskeBroja.at(0).at(0).toString().contains(u"no such table: Proba2"_qs), qPrintable(greskeBroja.at(0).at(0).toString()));
    t.drugi.execute(u"CREATE TABLE Proba2 (id INTEGER PRIMARY KEY)"_qs);
    t.drugi.execute(u"INSERT INTO Proba2 (id) SELECT id FROM Artikli WHERE id <= 50"_qs);
    // Later checks compare with this number, so an error reported by the working refresh would be
    // noticed.
    const int prijeGresaka = int(greskeBroja.size());
    n->osvjezi();
    QVERIFY(n->cekaj());
    QCOMPARE(greskeBroja.size(), prijeGresaka);
    // The join with Proba2 limits the list to the first 50 ids, and the variants among them are
    // left out by the fixed condition.
    QCOMPARE(n->rowCount(), t.kljucevi(u"JOIN Proba2 p2 ON p2.id = a.id WHERE a.Varijanta = 0"_qs).size());
    QVERIFY(n->ucitano(0));
}

// A search longer than the embedded database takes: the list says so in Croatian, the
// database's text on the next line, and the next search works.
void TestServerModel::predugaPretraga()
{
    Trgovina t;
    auto m = t.model();
    QSignalSpy greske(m.get(), &ServerModel::greska);
    // The pattern has 60002 characters, more than the 50000 bytes SQLite accepts for LIKE by
    // default, so the database itself refuses the statement.
    m->postaviFilter(ServerModel::Filter().slicno(u"artikl"_qs, u"%"_qs + QString(60000, u'x') + u'%'));
    QVERIFY(m->cekaj());
    QCOMPARE(m->rowCount(), 0);
    QCOMPARE(greske.size(), 1);
    QCOMPARE(greske.at(0).at(0).toString(),
             u"Tekst pretrage je predug ili presložen. Skratite ga pa pokušajte ponovo.\nLIKE or GLOB pattern too complex"_qs);
    m->postaviFilter(ServerModel::Filter().slicno(u"artikl"_qs, u"Proizvod 12%"_qs));
    QVERIFY(m->cekaj());
    QCOMPARE(m->rowCount(), t.kljucevi(u"WHERE a.Varijanta = 0 AND a.artikl LIKE 'Proizvod 12%'"_qs).size());
    // Still the one error from before: the shorter search reported nothing.
    QCOMPARE(greske.size(), 1);
}

void TestServerModel::osvjezavanjeZadrzavaFilterISort()
{
    Trgovina t;
    auto m = t.model();
    m->pocniIzmjene();
    m->postaviFilter(ServerModel::Filter().jednako(u"KateId"_qs, 3).slicno(u"artikl"_qs, u"Proizvod 1%"_qs));
    m->sort(5, Qt::DescendingOrder);
    m->zavrsiIzmjene();
    QVERIFY(m->cekaj());
    // Filter and sort are not set again after the refresh, so this same read has to describe the
    // list both before and after the other connection's changes.
    const QString oracle = u"WHERE a.Varijanta = 0 AND a.KateId = 3 AND a.artikl LIKE 'Proizvod 1%' ORDER BY a.PriceMP DESC, a.id"_qs;
    QCOMPARE(sviKljucevi(*m), t.kljucevi(oracle));

    // Someone else changes a listed row, moves one into the filter and one out of it.
    const QVariant promijenjen = m->kljuc(5);
    // Row 0 leaves the filter and row 5 gets the highest price, so under the descending sort the
    // latter has to move to the top.
    const QVariant izlazi = m->kljuc(0);
    QCOMPARE(prikaz(*m, 0, 3).toInt(), 3);
    t.drugi.execute(u"UPDATE Artikli SET artikl = 'Proizvod 1 novi', PriceMP = 5000 WHERE id = ?"_qs, {promijenjen});
    t.drugi.execute(u"UPDATE Artikli SET KateId = 4 WHERE id = ?"_qs, {izlazi});
    // G00002 is already in category 3 (1 + 2 % 5). What keeps it out is its name, "Proizvod 014";
    // as "Proizvod 100" it matches the pattern and enters the list.
    t.drugi.execute(u"UPDATE Artikli SET KateId = 3, artikl = 'Proizvod 100' WHERE sifra1 = 'G00002'"_qs);
    m->osvjezi();
    QVERIFY(m->cekaj());
    const QVariantList poslije = t.kljucevi(oracle);
    QCOMPARE(sviKljucevi(*m), poslije);
    QCOMPARE(m->red(promijenjen), 0);
    QCOMPARE(prikaz(*m, 0, 2).toString(), u"Proizvod 1 novi"_qs);
    // The key is no longer in the list, so red() finds no row for it.
    QCOMPARE(m->red(izlazi), -1);
    QVERIFY(poslije.contains(t.drugi.scalar(u"SELECT id FROM Artikli WHERE sifra1 = 'G00002'"_qs)));
}

void TestServerModel::ograniceneStranice()
{
    Trgovina t;
    auto m = t.model();
    m->ukljuciUvjet(false);
    QVERIFY(m->cekaj());
    const int stranica = ServerModel::kVelicinaStranice;
    // The list must be longer than the pages the model may hold, or nothing would be dropped.
    QVERIFY(m->rowCount() > stranica * (ServerModel::kNajviseStranica + 2));
    int najvise = 0;
    QCOMPARE(sviKljucevi(*m, &najvise), t.kljucevi(u"ORDER BY a.id"_qs));
    // The limit is reached and never exceeded during the whole scroll.
    QCOMPARE(najvise, ServerModel::kNajviseStranica);
    QCOMPARE(m->brojStranica(), ServerModel::kNajviseStranica);

    // The first pages went, the last ones stay.
    const int stranica0 = (m->rowCount() - 1) / stranica + 1 - ServerModel::kNajviseStranica;
    // stranica0 is the first page still held: the number of pages, rounded up, less the limit.
    // With 31 pages and a limit of 8, for example, it would be 23, and pages 23 to 30 remain.
    QVERIFY(!m->ucitano(0));
    QVERIFY(!m->ucitano(stranica0 * stranica - 1));
    QVERIFY(m->ucitano(stranica0 * stranica));
    QVERIFY(m->ucitano(m->rowCount() - 1));
    // red() looks only at loaded pages. The row with this key exists in the list, but its page has
    // been dropped.
    QCOMPARE(m->red(t.kljucevi(u"ORDER BY a.id"_qs).at(10)), -1);
    // The least recently used page goes first: the oldest page, just shown again, stays.
    QVERIFY(m->data(m->index(stranica0 * stranica, 0)).isValid());
    // Loading page 0 makes one page too many. The data() call just above counted as a use of page
    // stranica0, so the next one, stranica0 + 1, has to go instead.
    QCOMPARE(prikaz(*m, 0, 0), t.drugi.scalar(u"SELECT MIN(id) FROM Artikli"_qs));
    QCOMPARE(m->brojStranica(), ServerModel::kNajviseStranica);
    QVERIFY(m->ucitano(stranica0 * stranica));
    QVERIFY(!m->ucitano((stranica0 + 1) * stranica));
}

void TestServerModel::brojanjeNeBlokira()
{
    Trgovina t;
    // A count over a large cross join takes a while.
    auto m = t.model(u"a.id, a.sifra1"_qs, kIzvor + u" CROSS JOIN (SELECT id FROM Artikli LIMIT 3000) b"_qs);
    int otkucajaDokCeka = 0;
    QTimer sat;
    sat.setInterval(5);
    // The timer can only tick if this thread's event loop runs. Ticks counted while the request is
    // pending show that cekaj() keeps events going and that the count runs elsewhere.
    connect(&sat, &QTimer::timeout, this, [&] {
        if (m->naCekanju()) ++otkucajaDokCeka;
    });
    sat.start();
    m->osvjezi();
    // Nothing has been read yet: the call only asked.
    QVERIFY(m->naCekanju());
    QCOMPARE(m->rowCount(), 0);
    // The limit is in milliseconds and generous, since the count goes over millions of joined
    // rows.
    QVERIFY(m->cekaj(120000));
    sat.stop();
    QVERIFY2(otkucajaDokCeka >= 3, qPrintable(QString::number(otkucajaDokCeka)));
    // The cross join repeats every article 3000 times, so the expected number can be had from a
    // cheap count and a multiplication.
    QCOMPARE(m->rowCount(), t.drugi.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Varijanta = 0"_qs).toInt() * 3000);
    QVERIFY(m->ucitano(0));
}

void TestServerModel::straniceNaObjeBaze_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QString>("broj");
    QTest::addColumn<QString>("stranica");
    for (const auto& [baza, ime] : kObjeBaze) {
        const bool ss = baza == db::Backend::SqlServer;
        const QString od = ss ? u"dbo.[Artikli] a"_qs : u"\"Artikli\" a"_qs;
        // The two paging forms take their values in opposite order: offset then row count on SQL
        // Server, row count then offset on the other. The model has to bind them accordingly,
        // which the key comparisons in the test confirm.
        QTest::newRow(ime) << baza << u"SELECT COUNT(*) FROM "_qs + od + u" WHERE Varijanta = 0 AND a.artikl LIKE ? ESCAPE '\\'"_qs
                           << u"SELECT a.id, a.artikl FROM "_qs + od + u" WHERE Varijanta = 0 AND a.artikl LIKE ? ESCAPE '\\' ORDER BY a.artikl DESC, a.id ASC "_qs
                                  + (ss ? u"OFFSET ? ROWS FETCH NEXT ? ROWS ONLY"_qs : u"LIMIT ? OFFSET ?"_qs);
    }
}

void TestServerModel::straniceNaObjeBaze()
{
    QFETCH(db::Backend, baza);
    QFETCH(QString, broj);
    QFETCH(QString, stranica);
    DataShop shop(baza);
    // Of 450 rows every ninth is a variant, 50 in all, which leaves 400: exactly two full pages.
    // Names repeat every 150 rows, so the key decides among equal names on both databases.
    shop.uBazu(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450) "
               "INSERT INTO Artikli (sifra1, artikl, Varijanta) SELECT printf('G%03d', i), printf('Proizvod %03d', i % 150), "
               "CASE WHEN i % 9 = 0 THEN 1 ELSE 0 END FROM n"_qs);
    db::Connection veza(u"ADOConn"_qs);
    db::ConnectionParams params = shop.params;
    // The model's worker logs in again in its own thread.
    params.passwordSource = [p = shop.params.password] { return p; };
    veza.open(params);
    Trag trag;
    trag.prati(veza);
    const db::Dialect& d = veza.dialect();
    // The source comes from the dialect, so the same test code gives each database its own way of
    // naming the table.
    ServerModel m(veza, u"a.id, a.artikl"_qs, d.readTable(u"Artikli"_qs, u"a"_qs), u"id"_qs,
                  {{u"id"_qs, {}, u"a.id"_qs}, {u"artikl"_qs, {}, u"a.artikl"_qs}}, u"Varijanta = 0"_qs);
    QSignalSpy greske(&m, &ServerModel::greska);
    m.pocniIzmjene();
    m.postaviFilter(ServerModel::Filter().slicno(u"artikl"_qs, u"Proizvod%"_qs));
    m.postaviSort(u"artikl"_qs, Qt::DescendingOrder);
    m.zavrsiIzmjene();
    QVERIFY(m.cekaj());
    // Row 203 lies on the second page, which is where the second page statement in the expected
    // list comes from.
    m.data(m.index(ServerModel::kVelicinaStranice + 3, 0));
    QVERIFY(m.cekaj());

    QStringList naredbe = trag.uzmi();
    // Logging in can run statements of its own, which are not under test; only the reads are
    // compared.
    naredbe.removeIf([](const QString& s) { return !s.startsWith(u"SELECT"_qs); });
    QCOMPARE(naredbe, (QStringList{broj, stranica, stranica}));
    const int ocekivano = shop.izBaze(u"SELECT COUNT(*) FROM Artikli WHERE Varijanta = 0 AND artikl LIKE 'Proizvod%'"_qs).toInt();
    // Checks the test data itself: the rows 199, 200 and 399 used below are page edges only with
    // 400 rows.
    QCOMPARE(ocekivano, 400);
    QCOMPARE(m.rowCount(), ocekivano);
    QVERIFY2(greske.isEmpty(), qPrintable(greske.isEmpty() ? QString() : greske.at(0).at(0).toString()));
    const db::ResultSet oracle = shop.datoteka().query(
        u"SELECT id FROM Artikli WHERE Varijanta = 0 AND artikl LIKE 'Proizvod%' ORDER BY artikl DESC, id"_qs);
    for (int red : {0, 199, 200, 399}) {
        m.data(m.index(red, 0));
        QVERIFY(m.cekaj());
        QCOMPARE(m.kljuc(red), oracle.value(red, 0));
    }
    // The search's key list, bound as one value.
    m.postaviFilter(ServerModel::Filter().kljucevi({oracle.value(5, 0), oracle.value(1, 0), oracle.value(300, 0)}));
    QVERIFY(m.cekaj());
    m.data(m.index(0, 0));
    QVERIFY(m.cekaj());
    QVERIFY2(greske.isEmpty(), qPrintable(greske.isEmpty() ? QString() : greske.at(0).at(0).toString()));
    QCOMPARE(m.rowCount(), 3);
    // The keys were given in the order 5, 1, 300 and come back as 1, 5, 300: the list keeps its
    // own sort and the order of the key list does not matter.
    for (int red = 0; red < 3; ++red) QCOMPARE(m.kljuc(red), oracle.value(QList<int>{1, 5, 300}.at(red), 0));
}

// A page that finds its keys on the main table first gives the same rows on both databases.
void TestServerModel::kljuceviPrvoNaObjeBaze()
{
    QFETCH(db::Backend, baza);
    DataShop shop(baza);
    db::Connection veza(u"ADOConn"_qs);
    db::ConnectionParams params = shop.params;
    params.passwordSource = [p = shop.params.password] { return p; };
    veza.open(params);
    Trag trag;
    trag.prati(veza);
    const db::Dialect& d = veza.dialect();
    // The same text serves as the start of the full source and as the source for counting, so both
    // read the table under the alias "a".
    const QString glavna = d.readTable(u"Artikli"_qs, u"a"_qs);
    ServerModel m(veza, u"a.id, a.artikl, m.Naziv AS ManufactureNaziv"_qs,
                  glavna + u" LEFT OUTER JOIN "_qs + d.readTable(u"Manufacture"_qs, u"m"_qs) + u" ON m.id = a.ManufactureId"_qs, u"id"_qs,
                  {{u"id"_qs, {}, u"a.id"_qs}, {u"artikl"_qs, {}, u"a.artikl"_qs}, {u"ManufactureNaziv"_qs, {}, u"m.Naziv"_qs}},
                  u"Varijanta = 0"_qs);
    m.postaviIzvorBroja(glavna, u"a."_qs);
    QSignalSpy greske(&m, &ServerModel::greska);
    m.postaviSort(u"artikl"_qs, Qt::DescendingOrder);
    QVERIFY(m.cekaj());
    m.data(m.index(ServerModel::kVelicinaStranice + 7, 0));
    QVERIFY(m.cekaj());
    QVERIFY2(greske.isEmpty(), qPrintable(greske.isEmpty() ? QString() : greske.at(0).at(0).toString()));
    // The inner SELECT chooses the page's keys on the main table alone, already sorted and
    // limited, and the join is then made just for those rows.
    QVERIFY(trag.uzmi().join(u'\n').contains(u" WHERE a.id IN (SELECT a.id FROM "_qs + glavna + u" WHERE Varijanta = 0 ORDER BY"_qs));
    const db::ResultSet oracle =
        shop.datoteka().query(u"SELECT a.id, m.Naziv FROM Artikli a LEFT JOIN Manufacture m ON m.id = a.ManufactureId "
                              "WHERE a.Varijanta = 0 ORDER BY a.artikl DESC, a.id"_qs);
    QCOMPARE(m.rowCount(), oracle.size());
    for (int red : {0, 5, ServerModel::kVelicinaStranice, ServerModel::kVelicinaStranice + 7}) {
        QCOMPARE(m.kljuc(red), oracle.value(red, 0));
        // The joined name is checked too, since it is read outside the inner key query and has to
        // stay with the right article.
        QCOMPARE(m.vrijednost(red, u"ManufactureNaziv"_qs), oracle.value(red, 1));
    }
    // Work over rows partly not loaded reads their keys in the dialect's paging form.
    const int zadnji = std::min(oracle.size(), 3 * ServerModel::kVelicinaStranice) - 1;
    QVariantList kljucevi;
    // Starts as "-" so that the later comparison with an empty text also proves that the callback
    // was called.
    QString greska = u"-"_qs;
    QObject kontekst;
    m.izvrsiNadOdabirom(m.snimiOdabir({{10, zadnji}}), [](db::Connection&, const QVariantList& k) { return QVariant(int(k.size())); }, &kontekst,
                        [&](const QVariant&, const QVariantList& k, const QString& g) {
                            kljucevi = k;
                            greska = g;
                        });
    QVERIFY(m.cekaj());
    QCOMPARE(greska, QString());
    QCOMPARE(kljucevi.size(), zadnji - 10 + 1);
    // Compared as numbers, so only the key's value counts and not the type in which each
    // connection returns it.
    for (int i = 0; i < kljucevi.size(); ++i) QCOMPARE(kljucevi.at(i).toLongLong(), oracle.value(10 + i, 0).toLongLong());
}

void TestServerModel::posaoNadRedovima_data()
{
    QTest::addColumn<int>("sortStupac");
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<bool>("ucitajDrugu");
    QTest::newRow("po ključu, ništa osim prve stranice") << -1 << u"WHERE a.Varijanta = 0 ORDER BY a.id"_qs << false;
    QTest::newRow("po nazivu, druga stranica učitana") << 2 << u"WHERE a.Varijanta = 0 ORDER BY a.artikl, a.id"_qs << true;
    // Sorting by a joined column means that the keys of rows not loaded have to be read with the
    // join as well.
    QTest::newRow("po spojenoj tablici") << 6 << u"WHERE a.Varijanta = 0 ORDER BY m.Naziv, a.id"_qs << false;
}

// The keys handed to the work are those of the chosen rows under the current sort, whether the
// rows were loaded or not, in the order of the ranges; the work runs off this thread.
void TestServerModel::posaoNadRedovima()
{
    QFETCH(int, sortStupac);
    QFETCH(QString, oracle);
    QFETCH(bool, ucitajDrugu);
    Trgovina t;
    auto m = t.model();
    m->sort(sortStupac, Qt::AscendingOrder);
    QVERIFY(m->cekaj());
    // Runs the same ranges with one more page in memory, so keys from loaded pages and keys read
    // from the database have to fit together.
    if (ucitajDrugu) {
        m->data(m->index(ServerModel::kVelicinaStranice, 0));
        QVERIFY(m->cekaj());
    }
    const QVariantList svi = t.kljucevi(oracle);
    QCOMPARE(m->rowCount(), svi.size());
    const int n = m->rowCount();
    // A later range first, one inside the first page, one across pages, one beyond the end.
    const QList<QPair<int, int>> rasponi = {{1000, 1009}, {3, 5}, {190, 410}, {n - 2, n + 50}};
    QVariantList ocekivano;
    // Ranges include both ends and are cut at the last row: {n - 2, n + 50} gives 2 keys, and the
    // four ranges give 10 + 3 + 221 + 2 = 236.
    for (const auto& [a, b] : rasponi)
        for (int r = a; r <= std::min(b, n - 1); ++r) ocekivano << svi.at(r);

    // Written by the work on the worker thread and read here only after cekaj() has returned, as
    // is `predani`.
    Qt::HANDLE nit = nullptr;
    QVariantList dobiveni, predani;
    QVariant rezultat;
    QString greska = u"-"_qs;
    QObject kontekst;
    m->izvrsiNadOdabirom(
        m->snimiOdabir(rasponi),
        [&nit, &predani](db::Connection&, const QVariantList& k) {
            nit = QThread::currentThreadId();
            predani = k;
            return QVariant(int(k.size()));
        },
        &kontekst,
        [&](const QVariant& r, const QVariantList& k, const QString& g) {
            rezultat = r;
            dobiveni = k;
            greska = g;
        });
    QVERIFY(m->naCekanju());
    QVERIFY(m->cekaj());
    QCOMPARE(greska, QString());
    // A null handle would mean that the work never ran, so both halves are needed.
    QVERIFY(nit && nit != QThread::currentThreadId());
    QCOMPARE(predani, ocekivano);
    // The callback gets the same keys as the work, so a caller can tell which rows a result
    // belongs to.
    QCOMPARE(dobiveni, ocekivano);
    QCOMPARE(rezultat.toInt(), int(ocekivano.size()));
}

// A failing work gives its message and no result; a gone context gets nothing; the model goes on.
void TestServerModel::posaoKojiNeuspije()
{
    Trgovina t;
    auto m = t.model();
    m->osvjezi();
    QVERIFY(m->cekaj());
    // Starts with a valid value, so an invalid one at the end shows that the callback replaced it.
    QVariant rezultat = 1;
    QString greska;
    QObject kontekst;
    // The query throws inside the work, on the worker thread. The exception has to end there and
    // reach the callback as a message.
    m->izvrsiNadOdabirom(m->snimiOdabir({{0, 2}}), [](db::Connection& c, const QVariantList&) { return c.scalar(u"SELECT nema FROM NemaTablice"_qs); },
                         &kontekst, [&](const QVariant& r, const QVariantList&, const QString& g) {
                             rezultat = r;
                             greska = g;
                         });
    QVERIFY(m->cekaj());
    QVERIFY(!greska.isEmpty());
    QVERIFY(!rezultat.isValid());

    bool pozvan = false;
    auto* prolazni = new QObject;
    m->izvrsiNadOdabirom(m->snimiOdabir({{0, 2}}), [](db::Connection&, const QVariantList&) { return QVariant(1); }, prolazni,
                         [&](const QVariant&, const QVariantList&, const QString&) { pozvan = true; });
    // Deleted before this thread handles any further events, so the callback cannot have been
    // delivered yet. It captures locals of this test by reference, which shows why a gone context
    // must silence it.
    delete prolazni;
    QVERIFY(m->cekaj());
    QVERIFY(!pozvan);
    // A page read after the failed and the abandoned work shows that the worker still takes
    // requests.
    m->data(m->index(ServerModel::kVelicinaStranice, 0));
    QVERIFY(m->cekaj());
    QVERIFY(m->ucitano(ServerModel::kVelicinaStranice));
}

void TestServerModel::odabirPoKljucu_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<int>("prvi");
    QTest::addColumn<int>("zadnji");
    QTest::addColumn<bool>("ucitano");       // the rows' pages were read before they were selected
    QTest::addColumn<QString>("promjena");   // what another connection does
    QTest::addColumn<bool>("prijeOdabira");  // ... before the selection (else between it and the work)
    QTest::addColumn<bool>("zastario");      // the work is refused
    for (const auto& [baza, ime] : kObjeBaze)
        for (const QString& p : {u"brisanje"_qs, u"umetanje"_qs, u"redoslijed"_qs}) {
            QTest::addRow("%s, vidljivi, %s poslije", ime, qPrintable(p)) << baza << 400 << 402 << true << p << false << false;
            QTest::addRow("%s, neučitani, %s poslije", ime, qPrintable(p)) << baza << 400 << 410 << false << p << false << false;
            // 9999 lies beyond the list and is cut to its last row in the test, so this selection
            // covers every row, most of them on pages not loaded.
            QTest::addRow("%s, svi, %s poslije", ime, qPrintable(p)) << baza << 0 << 9999 << false << p << false << false;
            // A change before the selection does no harm here: the rows were loaded, so their keys
            // are known as they were shown.
            QTest::addRow("%s, vidljivi, %s prije", ime, qPrintable(p)) << baza << 400 << 402 << true << p << true << false;
            // Rows 150 to 199 are on the loaded first page and 200 to 250 are not. After the
            // change the missing keys can no longer be matched to what was shown, so the whole
            // work is refused and not just a part.
            QTest::addRow("%s, djelomično učitani, %s prije", ime, qPrintable(p)) << baza << 150 << 250 << false << p << true << true;
        }
}

// Work over a selection gets the keys of the rows selected, as the list showed them, whatever
// another connection changes meanwhile; a list that had changed before rows it had not read were
// selected makes the work refused, and it runs nothing.
void TestServerModel::odabirPoKljucu()
{
    QFETCH(db::Backend, baza);
    QFETCH(int, prvi);
    QFETCH(int, zadnji);
    QFETCH(bool, ucitano);
    QFETCH(QString, promjena);
    QFETCH(bool, prijeOdabira);
    QFETCH(bool, zastario);
    DataShop shop(baza);
    shop.uBazu(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
               "INSERT INTO Artikli (sifra1, artikl, Varijanta) SELECT printf('OD%04d', i), printf('Odabir %04d', i), 0 FROM n"_qs);
    db::Connection veza(u"ADOConn"_qs);
    db::ConnectionParams params = shop.params;
    params.passwordSource = [p = shop.params.password] { return p; };
    veza.open(params);
    const db::Dialect& d = veza.dialect();
    ServerModel m(veza, u"a.id, a.artikl"_qs, d.readTable(u"Artikli"_qs, u"a"_qs), u"id"_qs,
                  {{u"id"_qs, {}, u"a.id"_qs}, {u"artikl"_qs, {}, u"a.artikl"_qs}}, u"Varijanta = 0"_qs);
    m.postaviSort(u"artikl"_qs, Qt::AscendingOrder);
    QVERIFY(m.cekaj());
    const auto redoslijed = [&shop] {
        QVariantList out;
        const db::ResultSet rs = shop.datoteka().query(u"SELECT id FROM Artikli WHERE Varijanta = 0 ORDER BY artikl, id"_qs);
        for (const db::Row& r : rs.rows) out << r.value(0);
        return out;
    };
    // The order before any change. Expected keys are taken from this copy, because a later read
    // would already contain the other connection's changes.
    const QVariantList prikazani = redoslijed();
    QCOMPARE(m.rowCount(), prikazani.size());
    zadnji = std::min(zadnji, int(prikazani.size()) - 1);
    if (ucitano) {
        m.ucitajRedove({prvi, zadnji});
        QVERIFY(m.cekaj());
    }
    // Checks the premise of the row: whether the end of the selection was really in memory before
    // anything changes.
    QCOMPARE(m.ucitano(zadnji), ucitano);

    // The first two rows go, three new ones come first, or five move to the end.
    const auto promijeni = [&] {
        if (promjena == u"brisanje"_qs) {
            // Everything moves up by two places, so reading by position after this would give the
            // rows once at 402 to 404 for a selection of 400 to 402.
            shop.uBazu(u"DELETE FROM Artikli WHERE id IN (?, ?)"_qs, {prikazani.at(0), prikazani.at(1)});
        } else if (promjena == u"umetanje"_qs) {
            shop.uBazu(u"INSERT INTO Artikli (sifra1, artikl, Varijanta) VALUES ('N1', '  Novi 1', 0), ('N2', '  Novi 2', 0), "
                       "('N3', '  Novi 3', 0)"_qs);
        } else {
            // The number of rows stays the same here, so this change cannot be noticed from the
            // count alone.
            for (int i = 0; i < 5; ++i) shop.uBazu(u"UPDATE Artikli SET artikl = 'zzz ' || artikl WHERE id = ?"_qs, {prikazani.at(i)});
        }
    };
    if (prijeOdabira) promijeni();
    const ServerModel::OdabirPtr odabir = m.snimiOdabir({{prvi, zadnji}});
    // For rows not loaded the keys still have to be read. Waiting here completes that before the
    // other connection changes the table in the "poslije" cases.
    QVERIFY(m.cekaj());
    if (!prijeOdabira) promijeni();

    bool radio = false;
    QVariantList dobiveni;
    QString greska = u"-"_qs;
    QObject kontekst;
    m.izvrsiNadOdabirom(odabir, [&radio](db::Connection&, const QVariantList& k) {
        radio = true;
        return QVariant(int(k.size()));
    }, &kontekst, [&](const QVariant&, const QVariantList& k, const QString& g) {
        dobiveni = k;
        greska = g;
    });
    QVERIFY(m.cekaj());
    if (zastario) {
        // A refusal comes through the same callback as other errors, with the model's own message
        // and an empty key list, and `radio` shows that the work was not started.
        QCOMPARE(greska, m.porukaPromjene());
        QVERIFY(!radio);
        QCOMPARE(dobiveni, QVariantList());
    } else {
        QCOMPARE(greska, QString());
        // Both ends are selected, hence the + 1: 400 to 402 are three keys.
        QCOMPARE(dobiveni, prikazani.mid(prvi, zadnji - prvi + 1));
    }
}

QTEST_MAIN(TestServerModel)
#include "tst_servermodel.moc"
