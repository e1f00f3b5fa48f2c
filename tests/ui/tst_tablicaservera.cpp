// The grid over the server model: typing finds a row in the database (one statement that finds it
// and one count that places it, on the embedded database and on SQL Server), keys placed under the
// current filter and sort, the focused row's colours and the filter row's conditions.
#include "db/Connection.h"
#include "support/DataShop.h"
#include "ui/ServerModel.h"
#include "ui/TablicaServera.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>
#include <set>

using ui::ServerModel;
using ui::TablicaServera;
using ui::VrstaFiltra;

Q_DECLARE_METATYPE(ServerModel::Filter)

namespace {

const QString kOdabir = u"a.id, a.sifra1, a.artikl, a.KateId, a.PriceMP, a.Akcija, m.Naziv AS ManufactureNaziv"_qs;

QList<ServerModel::Stupac> stupci()
{
    return {{u"id"_qs, u"Id"_qs, u"a.id"_qs},
            {u"sifra1"_qs, u"Šifra"_qs, u"a.sifra1"_qs},
            {u"artikl"_qs, u"Artikl"_qs, u"a.artikl"_qs},
            {u"KateId"_qs, u"Kat"_qs, u"a.KateId"_qs},
            {u"PriceMP"_qs, u"MP cijena"_qs, u"a.PriceMP"_qs},
            {u"Akcija"_qs, {}, u"a.Akcija"_qs},
            {u"ManufactureNaziv"_qs, u"Proizvođač"_qs, u"m.Naziv"_qs}};
}

int stupac(const QString& ime)
{
    const auto s = stupci();
    for (int i = 0; i < s.size(); ++i)
        if (s.at(i).ime == ime) return i;
    qFatal("no column %s", qPrintable(ime));
}

QString izraz(const QString& ime)
{
    return stupci().at(stupac(ime)).izraz;
}

// Statements a connection ran, with the values of each; its trace is called from the model's
// worker thread.
struct Trag {
    QMutex mutex;
    QStringList naredbe, vrijednosti;
    void prati(db::Connection& c)
    {
        c.setTrace([this](db::TraceKind k, const QString& t) {
            QMutexLocker l(&mutex);
            if (k == db::TraceKind::Execute) {
                naredbe << t;
                vrijednosti << QString();
            } else if (k == db::TraceKind::Params && !vrijednosti.isEmpty()) {
                vrijednosti.last() = t;
            }
        });
    }
    // The statements since the last call; `vrijednosti` gets their values as the trace gives them.
    QStringList uzmi(QStringList* vrijednostiNaredbi = nullptr)
    {
        QMutexLocker l(&mutex);
        if (vrijednostiNaredbi) *vrijednostiNaredbi = vrijednosti;
        vrijednosti.clear();
        return std::exchange(naredbe, {});
    }
};

// The page a page statement read, from its last value (the offset).
int stranica(const QString& vrijednosti)
{
    return vrijednosti.mid(vrijednosti.lastIndexOf(u'=') + 1).toInt() / ServerModel::kVelicinaStranice;
}

// A listed row as a plain read gives it: the key, the searched column's value and the sort value.
struct Red {
    QVariant kljuc, trazeni, sort;
};

// The demo shop on either database with articles whose names or categories are missing, names
// with the characters LIKE treats specially (each after a row that an unescaped pattern would
// match first) and every tenth generated article a variant; the model's own connection.
struct Baza {
    Baza(db::Backend backend, int generirano) : shop(backend)
    {
        shop.uBazu(u"INSERT INTO Artikli (sifra1, artikl, KateId, PriceMP, Akcija, ManufactureId, Varijanta) VALUES "
                   "('S0001', '500 grama', 1, 1.5, 0, 1, 0), ('S0002', '50% popust', NULL, 2.5, 0, 1, 0), "
                   "('S0003', 'axb', 1, 3.5, 0, 1, 0), ('S0004', 'a_b', 1, 4.5, 0, 1, 0), "
                   "('S0005', 'C:temp', 1, 5.5, 0, 1, 0), ('S0006', 'C:\\temp', 1, 6.5, 0, 1, 0), "
                   "('S0007', 'x zagrada', 1, 7.5, 0, 1, 0), ('S0008', '[x] zagrada', 1, 8.5, 0, 1, 0)"_qs);
        shop.uBazu(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   "INSERT INTO Artikli (sifra1, artikl, KateId, PriceMP, Akcija, ManufactureId, Varijanta) "
                   "SELECT printf('T%05d', i), CASE WHEN i % 37 = 0 THEN NULL ELSE printf('Proizvod %03d', (i * 7) % 400) END, "
                   "CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + i % 5 END, (i * 37) % 1000 + 0.5, i % 2, 1 + i % 4, "
                   "CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END FROM n"_qs.arg(generirano));
        db::ConnectionParams p = shop.params;
        // The model's worker logs in again in its own thread.
        p.passwordSource = [lozinka = shop.params.password] { return lozinka; };
        veza.open(p);
        trag.prati(veza);
    }

    // As the article list makes it: the joins for the pages, the count on the articles alone.
    std::unique_ptr<ServerModel> model(const QString& sort = {}, Qt::SortOrder smjer = Qt::AscendingOrder,
                                       const ServerModel::Filter& filter = {})
    {
        const db::Dialect& d = veza.dialect();
        const QString glavna = d.readTable(u"Artikli"_qs, u"a"_qs);
        auto m = std::make_unique<ServerModel>(veza, kOdabir,
                                               glavna + u" LEFT OUTER JOIN "_qs + d.readTable(u"Manufacture"_qs, u"m"_qs)
                                                   + u" ON m.id = a.ManufactureId"_qs,
                                               u"id"_qs, stupci(), u"Varijanta = 0"_qs);
        m->postaviIzvorBroja(glavna, u"a."_qs);
        m->pocniIzmjene();
        if (!sort.isEmpty()) m->postaviSort(sort, smjer);
        m->postaviFilter(filter);
        m->zavrsiIzmjene();
        if (!m->cekaj()) qFatal("the list did not load");
        trag.uzmi();
        return m;
    }

    // Every listed row read plainly in the order the list gives (`uvjet` adds to the WHERE).
    QList<Red> poredak(const QString& trazeni, const QString& sort, Qt::SortOrder smjer, const QString& uvjet = {})
    {
        const QString s = sort.isEmpty() ? u"a.id"_qs : izraz(sort);
        const QString dir = smjer == Qt::DescendingOrder ? u" DESC"_qs : QString();
        const QString order = sort.isEmpty() ? u"a.id"_qs : s == u"a.id"_qs ? s + dir : s + dir + u", a.id"_qs;
        const db::ResultSet rs = shop.datoteka().query(u"SELECT a.id, "_qs + izraz(trazeni) + u", "_qs + s
                                                       + u" FROM Artikli a LEFT JOIN Manufacture m ON m.id = a.ManufactureId "
                                                         "WHERE a.Varijanta = 0"_qs
                                                       + uvjet + u" ORDER BY "_qs + order);
        QList<Red> out;
        for (const db::Row& r : rs.rows) out.append({r.value(0), r.value(1), r.value(2)});
        return out;
    }

    DataShop shop;
    Trag trag;   // outlives the connection that calls it
    db::Connection veza{u"ADOConn"_qs};
};

int mjesto(const QList<Red>& redovi, const QVariant& kljuc)
{
    for (int i = 0; i < redovi.size(); ++i)
        if (redovi.at(i).kljuc.toLongLong() == kljuc.toLongLong()) return i;
    return -1;
}

// The first row from `od` on (after it when `iza`; from the top without one) whose value starts
// with the text, else the first from the top; -1 when none does.
int prvi(const QList<Red>& redovi, const QString& tekst, int od, bool iza)
{
    const auto pocinje = [&](int i) {
        const QVariant& v = redovi.at(i).trazeni;
        return !v.isNull() && v.toString().startsWith(tekst, Qt::CaseInsensitive);
    };
    for (int i = od < 0 ? 0 : od + (iza ? 1 : 0); i < redovi.size(); ++i)
        if (pocinje(i)) return i;
    for (int i = 0; i < redovi.size(); ++i)
        if (pocinje(i)) return i;
    return -1;
}

// The row's page, read as a view showing it would ask for it.
void ucitaj(ServerModel& m, int red)
{
    m.data(m.index(red, 0));
    m.cekaj();
}

// Until the grid has asked for every row it shows and they have come.
void smiri(ServerModel& m)
{
    QTRY_VERIFY_WITH_TIMEOUT(m.cekaj() && !m.naCekanju(), 30000);
}

// The pages of the rows the grid shows.
std::set<int> straniceUPrikazu(const TablicaServera& grid)
{
    const int prvi = grid.rowAt(0);
    int zadnji = grid.rowAt(grid.viewport()->height() - 1);
    if (zadnji < 0) zadnji = grid.model()->rowCount() - 1;
    std::set<int> out;
    for (int r = prvi; r >= 0 && r <= zadnji; ++r) out.insert(r / ServerModel::kVelicinaStranice);
    return out;
}

// The smallest channel of the brightest pixel inside `r` (margins left out): near 255 only
// where something white is drawn.
int najsvjetliji(const QImage& slika, const QRect& r)
{
    int najvise = 0;
    for (int y = r.top() + 3; y <= r.bottom() - 3; ++y)
        for (int x = r.left() + 3; x <= r.right() - 3; ++x) {
            const QColor c = slika.pixelColor(x, y);
            najvise = std::max(najvise, std::min({c.red(), c.green(), c.blue()}));
        }
    return najvise;
}

}  // namespace

class TestTablicaServera : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void cleanupTestCase();
    void traziPocetak_data();
    void traziPocetak();
    void nadjiRedove_data();
    void nadjiRedove();
    void upitiPretrage_data();
    void upitiPretrage();
    void tipkanje_data();
    void tipkanje();
    void bojaTekucegReda();
    void redFiltra_data();
    void redFiltra();

private:
    // One shop per database for the cases that only read (started at the first use).
    Baza& baza(db::Backend b, int generirano = 1200)
    {
        auto& p = m_baze[{int(b), generirano}];
        if (!p) p = std::make_unique<Baza>(b, generirano);
        return *p;
    }
    std::map<std::pair<int, int>, std::unique_ptr<Baza>> m_baze;
    int m_interval = QApplication::keyboardInputInterval();
};

void TestTablicaServera::cleanup()
{
    QApplication::setKeyboardInputInterval(m_interval);
}

void TestTablicaServera::cleanupTestCase()
{
    m_baze.clear();
}

void TestTablicaServera::traziPocetak_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QString>("sort");        // the sort column; empty: by the key
    QTest::addColumn<Qt::SortOrder>("smjer");
    QTest::addColumn<int>("kategorija");      // a filter on KateId; 0: none
    QTest::addColumn<QString>("trazeni");     // the column searched
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("od");          // the key of the current row; empty: none
    QTest::addColumn<bool>("ucitan");         // its page is loaded
    QTest::addColumn<bool>("iza");
    // Where the row found is: "prvi" the first match of the list, "isti" the current row,
    // "dalje" after it, "vrh" from the top again, "nema" none.
    QTest::addColumn<QString>("gdje");

    const auto sifra = [](const char* s) { return u"SELECT id FROM Artikli WHERE sifra1 = '%1'"_qs.arg(QLatin1String(s)); };
    const QString bezNaziva = u"SELECT %1(id) FROM Artikli WHERE artikl IS NULL AND Varijanta = 0"_qs;
    const auto A = Qt::AscendingOrder, D = Qt::DescendingOrder;
    for (const auto& [baza, ime] : kObjeBaze) {
        const auto red = [baza = baza, ime = ime](const char* naziv) -> QTestData& { return QTest::addRow("%s, %s", ime, naziv) << baza; };
        red("ključ, od vrha") << QString() << A << 0 << u"sifra1"_qs << u"T001"_qs << QString() << true << false << u"prvi"_qs;
        red("ključ, od tekućeg retka") << QString() << A << 0 << u"artikl"_qs << u"Proizvod 01"_qs << sifra("T00601") << true << false << u"dalje"_qs;
        red("ključ, tekući odgovara") << QString() << A << 0 << u"sifra1"_qs << u"T006"_qs << sifra("T00601") << true << false << u"isti"_qs;
        red("ključ, iza tekućeg") << QString() << A << 0 << u"sifra1"_qs << u"T006"_qs << sifra("T00601") << true << true << u"dalje"_qs;
        red("ključ silazno, ponovo od vrha") << u"id"_qs << D << 0 << u"sifra1"_qs << u"T011"_qs << sifra("T00601") << true << false << u"vrh"_qs;
        const QString naziv25 = u"SELECT id FROM Artikli WHERE Varijanta = 0 AND artikl LIKE 'Proizvod 25%' ORDER BY artikl, id LIMIT 1 OFFSET 2"_qs;
        red("naziv uzlazno, tekući odgovara") << u"artikl"_qs << A << 0 << u"artikl"_qs << u"Proizvod 2"_qs << naziv25 << true << false << u"isti"_qs;
        red("naziv uzlazno, iza tekućeg") << u"artikl"_qs << A << 0 << u"artikl"_qs << u"Proizvod 2"_qs << naziv25 << true << true << u"dalje"_qs;
        red("naziv silazno, ponovo od vrha") << u"artikl"_qs << D << 0 << u"artikl"_qs << u"Proizvod 39"_qs << sifra("T00005") << true << false << u"vrh"_qs;
        // Names missing: first going up, last going down; the key orders them.
        red("naziv uzlazno, od retka bez naziva") << u"artikl"_qs << A << 0 << u"sifra1"_qs << u"T"_qs << bezNaziva.arg(u"MIN"_qs) << true << true << u"dalje"_qs;
        red("naziv uzlazno, pogodak bez naziva") << u"artikl"_qs << A << 0 << u"sifra1"_qs << u"T00074"_qs << sifra("T00601") << true << false << u"vrh"_qs;
        red("naziv uzlazno, s retka bez naziva na imenovani") << u"artikl"_qs << A << 0 << u"sifra1"_qs << u"T00601"_qs << bezNaziva.arg(u"MIN"_qs) << true << true << u"dalje"_qs;
        red("naziv silazno, od retka bez naziva") << u"artikl"_qs << D << 0 << u"sifra1"_qs << u"T"_qs << bezNaziva.arg(u"MIN"_qs) << true << true << u"dalje"_qs;
        red("naziv silazno, iza zadnjeg retka") << u"artikl"_qs << D << 0 << u"sifra1"_qs << u"T0"_qs << bezNaziva.arg(u"MAX"_qs) << true << true << u"vrh"_qs;
        red("naziv silazno, pogodak bez naziva") << u"artikl"_qs << D << 0 << u"sifra1"_qs << u"T00074"_qs << sifra("T00601") << true << false << u"dalje"_qs;
        red("kategorija uzlazno") << u"KateId"_qs << A << 0 << u"artikl"_qs << u"Proizvod 1"_qs << sifra("T00501") << true << false << u"dalje"_qs;
        red("kategorija uzlazno, od retka bez kategorije") << u"KateId"_qs << A << 0 << u"sifra1"_qs << u"T006"_qs << sifra("T00011") << true << false << u"dalje"_qs;
        red("kategorija silazno, od retka bez kategorije") << u"KateId"_qs << D << 0 << u"sifra1"_qs << u"T00"_qs << sifra("T00011") << true << true << u"dalje"_qs;
        red("kategorija silazno, pogodak bez kategorije") << u"KateId"_qs << D << 0 << u"sifra1"_qs << u"T00022"_qs << sifra("T00601") << true << false << u"dalje"_qs;
        red("nema pogotka") << QString() << A << 0 << u"artikl"_qs << u"Nepostojeci"_qs << sifra("T00601") << true << false << u"nema"_qs;
        red("varijanta nije na popisu") << QString() << A << 0 << u"sifra1"_qs << u"T00010"_qs << QString() << true << false << u"nema"_qs;
        // The text is taken literally: an unescaped pattern would find the row before.
        red("postotak doslovno") << QString() << A << 0 << u"artikl"_qs << u"50%"_qs << QString() << true << false << u"prvi"_qs;
        red("podvlaka doslovno") << QString() << A << 0 << u"artikl"_qs << u"a_b"_qs << QString() << true << false << u"prvi"_qs;
        red("obrnuta kosa crta doslovno") << QString() << A << 0 << u"artikl"_qs << u"C:\\t"_qs << QString() << true << false << u"prvi"_qs;
        red("uglata zagrada doslovno") << QString() << A << 0 << u"artikl"_qs << u"[x]"_qs << QString() << true << false << u"prvi"_qs;
        red("uz filtar") << u"artikl"_qs << A << 2 << u"artikl"_qs << u"Proizvod 00"_qs << QString() << true << false << u"prvi"_qs;
        red("pogodak samo izvan filtra") << u"artikl"_qs << A << 2 << u"artikl"_qs << u"50%"_qs << QString() << true << false << u"nema"_qs;
        // A current row not loaded: from the top (a match follows it and another comes before).
        red("tekući redak nije učitan") << QString() << A << 0 << u"artikl"_qs << u"Proizvod 01"_qs << sifra("T01101") << false << false << u"prvi"_qs;
    }
}

void TestTablicaServera::traziPocetak()
{
    QFETCH(db::Backend, baza);
    QFETCH(QString, sort);
    QFETCH(Qt::SortOrder, smjer);
    QFETCH(int, kategorija);
    QFETCH(QString, trazeni);
    QFETCH(QString, tekst);
    QFETCH(QString, od);
    QFETCH(bool, ucitan);
    QFETCH(bool, iza);
    QFETCH(QString, gdje);
    Baza& b = this->baza(baza);
    const ServerModel::Filter filter = kategorija ? ServerModel::Filter().jednako(u"KateId"_qs, kategorija) : ServerModel::Filter();
    auto m = b.model(sort, smjer, filter);
    const QList<Red> redovi = b.poredak(trazeni, sort, smjer, kategorija ? u" AND a.KateId = %1"_qs.arg(kategorija) : QString());
    QCOMPARE(m->rowCount(), redovi.size());

    int odReda = -1;
    if (!od.isEmpty()) {
        odReda = mjesto(redovi, b.shop.izBaze(od));
        QVERIFY(odReda >= 0);
        if (ucitan) ucitaj(*m, odReda);
        QCOMPARE(m->ucitano(odReda), ucitan);
        if (ucitan) QCOMPARE(m->kljuc(odReda).toLongLong(), redovi.at(odReda).kljuc.toLongLong());
    }
    const int tekuci = ucitan ? odReda : -1;
    const int ocekivano = prvi(redovi, tekst, tekuci, iza);
    // The case is what its name says.
    if (gdje == u"prvi"_qs) QCOMPARE(ocekivano, prvi(redovi, tekst, -1, false));
    if (gdje == u"isti"_qs) QCOMPARE(ocekivano, odReda);
    if (gdje == u"dalje"_qs) QVERIFY(ocekivano > odReda);
    if (gdje == u"vrh"_qs) QVERIFY(ocekivano >= 0 && ocekivano < odReda);
    QCOMPARE(ocekivano < 0, gdje == u"nema"_qs);
    if (gdje == u"prvi"_qs && odReda >= 0) QVERIFY(prvi(redovi, tekst, odReda, iza) != ocekivano);

    b.trag.uzmi();
    int nadjen = -2;
    QObject kontekst;
    m->traziPocetak(stupac(trazeni), tekst, odReda, iza, &kontekst, [&](int r) { nadjen = r; });
    QVERIFY(m->naCekanju());
    QVERIFY(m->cekaj());
    QCOMPARE(nadjen, ocekivano);

    // One statement finds the row, one count places it; no page is read.
    const QVariant kljuc = tekuci >= 0 ? redovi.at(tekuci).kljuc : QVariant();
    const QVariant vrijednost = tekuci >= 0 ? (sort.isEmpty() ? kljuc : redovi.at(tekuci).sort) : QVariant();
    QStringList naredbe{m->upitPocetka(stupac(trazeni), tekst, vrijednost, kljuc, !iza)};
    if (ocekivano >= 0) naredbe << m->upitPolozaja(redovi.at(ocekivano).sort, redovi.at(ocekivano).kljuc);
    QCOMPARE(b.trag.uzmi(), naredbe);
    QCOMPARE(m->brojStranica(), 1 + int(ucitan && odReda >= ServerModel::kVelicinaStranice));
}

void TestTablicaServera::nadjiRedove_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<Qt::SortOrder>("smjer");
    QTest::addColumn<ServerModel::Filter>("filter");
    QTest::addColumn<QString>("uvjet");   // the same filter in a plain read
    const auto A = Qt::AscendingOrder, D = Qt::DescendingOrder;
    for (const auto& [baza, ime] : kObjeBaze) {
        const auto red = [baza = baza, ime = ime](const char* naziv) -> QTestData& { return QTest::addRow("%s, %s", ime, naziv) << baza; };
        red("po ključu") << QString() << A << ServerModel::Filter() << QString();
        red("ključ silazno") << u"id"_qs << D << ServerModel::Filter() << QString();
        red("naziv uzlazno") << u"artikl"_qs << A << ServerModel::Filter() << QString();
        red("naziv silazno") << u"artikl"_qs << D << ServerModel::Filter() << QString();
        red("kategorija uzlazno") << u"KateId"_qs << A << ServerModel::Filter() << QString();
        red("kategorija silazno, naziv počinje") << u"KateId"_qs << D << ServerModel::Filter().pocinje(u"artikl"_qs, u"Proizvod 1"_qs)
                                                 << u" AND a.artikl LIKE 'Proizvod 1%'"_qs;
        red("naziv silazno, kategorija 2") << u"artikl"_qs << D << ServerModel::Filter().jednako(u"KateId"_qs, 2) << u" AND a.KateId = 2"_qs;
    }
}

// Keys are placed where the list has them now: rows with the sort value missing included, rows the
// filter or the variants switch leaves out and keys that do not exist at -1.
void TestTablicaServera::nadjiRedove()
{
    QFETCH(db::Backend, baza);
    QFETCH(QString, sort);
    QFETCH(Qt::SortOrder, smjer);
    QFETCH(ServerModel::Filter, filter);
    QFETCH(QString, uvjet);
    Baza& b = this->baza(baza);
    auto m = b.model(sort, smjer, filter);
    const QList<Red> redovi = b.poredak(u"sifra1"_qs, sort, smjer, uvjet);
    QCOMPARE(m->rowCount(), redovi.size());

    QVariantList kljucevi;
    for (const QString& sql : {u"SELECT MIN(id) FROM Artikli WHERE artikl IS NULL AND Varijanta = 0"_qs,
                               u"SELECT MAX(id) FROM Artikli WHERE artikl IS NULL AND Varijanta = 0"_qs,
                               u"SELECT MIN(id) FROM Artikli WHERE KateId IS NULL AND Varijanta = 0"_qs,
                               u"SELECT MAX(id) FROM Artikli WHERE KateId IS NULL AND artikl LIKE 'Proizvod 1%' AND Varijanta = 0"_qs,
                               u"SELECT id FROM Artikli WHERE sifra1 = 'T00601'"_qs,
                               u"SELECT MIN(id) FROM Artikli WHERE KateId = 2 AND artikl LIKE 'Proizvod 1%' AND Varijanta = 0"_qs,
                               u"SELECT id FROM Artikli WHERE sifra1 = 'T00010'"_qs,   // a variant
                               u"SELECT id FROM Artikli WHERE sifra1 = 'A00001'"_qs,
                               u"SELECT MAX(id) + 1000 FROM Artikli"_qs})
        kljucevi << b.shop.izBaze(sql);
    QList<int> ocekivano;
    QStringList naredbe;
    for (const QVariant& k : std::as_const(kljucevi)) {
        ocekivano << mjesto(redovi, k);
        naredbe << m->upitReda(k);
        if (ocekivano.last() >= 0) naredbe << m->upitPolozaja(redovi.at(ocekivano.last()).sort, k);
    }
    QCOMPARE(ocekivano.at(6), -1);
    QCOMPARE(ocekivano.at(8), -1);
    QVERIFY(ocekivano.count(-1) >= (uvjet.isEmpty() ? 2 : 3));
    QVERIFY(ocekivano.count(-1) <= kljucevi.size() - 2);

    QList<int> nadjeni;
    bool pozvan = false;
    QObject kontekst;
    m->nadjiRedove(kljucevi, &kontekst, [&](const QList<int>& r) {
        nadjeni = r;
        pozvan = true;
    });
    QVERIFY(m->cekaj());
    QVERIFY(pozvan);
    QCOMPARE(nadjeni, ocekivano);
    // One read per key and one count per listed key; no page.
    QCOMPARE(b.trag.uzmi(), naredbe);
    QCOMPARE(m->brojStranica(), 1);
}

void TestTablicaServera::upitiPretrage_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QString>("pocetak");         // from the current row
    QTest::addColumn<QVariantList>("pocetakParams");
    QTest::addColumn<QString>("odVrha");          // without one
    QTest::addColumn<QVariantList>("odVrhaParams");
    QTest::addColumn<QString>("polozaj");         // rows before a row with a name
    QTest::addColumn<QString>("polozajNule");     // rows before a row without one
    QTest::addColumn<QString>("red");             // the sort value of a key
    const QString uzorak = u"T\\%\\_\\[\\\\%"_qs;
    const QString v = u"Proizvod 010"_qs;
    for (const auto& [baza, ime] : kObjeBaze) {
        const bool ss = baza == db::Backend::SqlServer;
        const QString od = ss ? u"dbo.[Artikli] a"_qs : u"\"Artikli\" a"_qs;
        const QString stranica = ss ? u"OFFSET ? ROWS FETCH NEXT ? ROWS ONLY"_qs : u"LIMIT ? OFFSET ?"_qs;
        const QVariantList jedan = ss ? QVariantList{0, 1} : QVariantList{1, 0};
        const QString uvjeti = u" WHERE Varijanta = 0 AND a.KateId = ? AND a.sifra1 LIKE ? ESCAPE '\\'"_qs;
        const QString redoslijed = u" ORDER BY a.artikl DESC, a.id ASC "_qs + stranica;
        // After the current row going down: the rows with its name after it, those with a name below
        // it, those without one (last going down), then from the top again; each part one range.
        const auto grana = [&](int n, const QString& uvjet) {
            return u"SELECT * FROM (SELECT %1 AS n, a.id AS k, a.artikl AS s FROM "_qs.arg(n) + od + uvjeti + uvjet + redoslijed
                   + u") g%1"_qs.arg(n);
        };
        const QString sve = QStringList{grana(0, u" AND a.artikl = ? AND a.id > ?"_qs), grana(1, u" AND a.artikl < ?"_qs),
                                        grana(2, u" AND a.artikl IS NULL"_qs), grana(3, QString())}
                                .join(u" UNION ALL "_qs);
        const QString broj = u"SELECT COUNT(*) FROM "_qs + od + u" WHERE Varijanta = 0 AND a.KateId = ? AND "_qs;
        QTest::newRow(ime) << baza
                           << (ss ? u"SELECT TOP 1 k, s FROM ("_qs + sve + u") u ORDER BY n"_qs
                                  : u"SELECT k, s FROM ("_qs + sve + u") u ORDER BY n LIMIT 1"_qs)
                           << QVariantList{2, uzorak, v, 600} + jedan + QVariantList{2, uzorak, v} + jedan + QVariantList{2, uzorak} + jedan
                                  + QVariantList{2, uzorak} + jedan
                           << u"SELECT k, s FROM "_qs + grana(0, QString()).mid(14)
                           << QVariantList{2, uzorak} + jedan
                           << u"SELECT ("_qs + broj + u"a.artikl > ?) + ("_qs + broj + u"a.artikl = ? AND a.id < ?) AS Broj"_qs
                           << u"SELECT ("_qs + broj + u"a.artikl IS NOT NULL) + ("_qs + broj + u"a.artikl IS NULL AND a.id < ?) AS Broj"_qs
                           << u"SELECT a.artikl FROM "_qs + od + u" WHERE Varijanta = 0 AND a.KateId = ? AND a.id = ?"_qs;
    }
}

// The statements of a search under a filter, sorted down by a column of the articles: on the
// articles alone, every value bound, the characters LIKE treats specially escaped.
void TestTablicaServera::upitiPretrage()
{
    QFETCH(db::Backend, baza);
    QFETCH(QString, pocetak);
    QFETCH(QVariantList, pocetakParams);
    QFETCH(QString, odVrha);
    QFETCH(QVariantList, odVrhaParams);
    QFETCH(QString, polozaj);
    QFETCH(QString, polozajNule);
    QFETCH(QString, red);
    Baza& b = this->baza(baza);
    auto m = b.model(u"artikl"_qs, Qt::DescendingOrder, ServerModel::Filter().jednako(u"KateId"_qs, 2));
    const QString v = u"Proizvod 010"_qs;
    QVariantList p;
    QCOMPARE(m->upitPocetka(stupac(u"sifra1"_qs), u"T%_[\\"_qs, v, 600, false, &p), pocetak);
    QCOMPARE(p, pocetakParams);
    QCOMPARE(m->upitPocetka(stupac(u"sifra1"_qs), u"T%_[\\"_qs, {}, {}, true, &p), odVrha);
    QCOMPARE(p, odVrhaParams);
    QCOMPARE(m->upitPolozaja(v, 600, &p), polozaj);
    QCOMPARE(p, (QVariantList{2, v, 2, v, 600}));
    QCOMPARE(m->upitPolozaja(QVariant(), 600, &p), polozajNule);
    QCOMPARE(p, (QVariantList{2, 2, 600}));
    QCOMPARE(m->upitReda(600, &p), red);
    QCOMPARE(p, (QVariantList{2, 600}));
}

void TestTablicaServera::tipkanje_data()
{
    QTest::addColumn<int>("interval");          // ms within which typing goes on
    QTest::addColumn<QStringList>("udarci");    // each typed at once, its answer awaited before the next
    QTest::addColumn<QString>("tekst");         // what the last search looks for
    QTest::addColumn<bool>("odNadjenog");       // from the row the one before found, else from the first
    QTest::addColumn<bool>("iza");
    QTest::newRow("jedno slovo") << 60000 << QStringList{u"t"_qs} << u"t"_qs << false << false;
    QTest::newRow("slova se nadovezuju") << 60000 << QStringList{u"t0060"_qs} << u"t0060"_qs << false << false;
    QTest::newRow("nastavak od nađenog") << 60000 << QStringList{u"t"_qs, u"0060"_qs} << u"t0060"_qs << true << false;
    QTest::newRow("isto slovo opet") << 0 << QStringList{u"t"_qs, u"T"_qs} << u"T"_qs << true << true;
    QTest::newRow("novo slovo, ponovo od vrha") << 0 << QStringList{u"t"_qs, u"a"_qs} << u"a"_qs << true << false;
}

// Typing in the grid finds the row in the database and focuses it: the statements are the search,
// its count and the pages of the rows in view, never the rows between.
void TestTablicaServera::tipkanje()
{
    QFETCH(int, interval);
    QFETCH(QStringList, udarci);
    QFETCH(QString, tekst);
    QFETCH(bool, odNadjenog);
    QFETCH(bool, iza);
    QApplication::setKeyboardInputInterval(interval);
    Baza& b = baza(db::Backend::Sqlite, 6000);
    auto m = b.model();
    const QList<Red> redovi = b.poredak(u"sifra1"_qs, {}, Qt::AscendingOrder);
    QCOMPARE(m->rowCount(), redovi.size());
    QVERIFY(m->rowCount() > 20 * ServerModel::kVelicinaStranice);

    TablicaServera grid(m.get());
    grid.setModel(m.get());
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.resize(800, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    smiri(*m);
    grid.setFocus();
    grid.setCurrentIndex(m->index(0, stupac(u"sifra1"_qs)));
    smiri(*m);
    QSignalSpy pretrazeno(&grid, &TablicaServera::pretrazeno);

    int nadjen = 0;
    for (int i = 0; i < udarci.size(); ++i) {
        const bool zadnji = i == udarci.size() - 1;
        const int od = nadjen;
        const int ocekivano = prvi(redovi, tekst, odNadjenog ? od : 0, iza);
        const bool bioUcitan = ocekivano >= 0 && m->ucitano(ocekivano);
        b.trag.uzmi();
        pretrazeno.clear();
        QTest::keyClicks(&grid, udarci.at(i));
        QTRY_COMPARE_WITH_TIMEOUT(pretrazeno.size(), 1, 30000);
        smiri(*m);
        nadjen = pretrazeno.at(0).at(0).toInt();
        QVERIFY(nadjen >= 0);
        QCOMPARE(grid.currentIndex().row(), nadjen);
        QCOMPARE(grid.currentIndex().column(), stupac(u"sifra1"_qs));
        QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(grid.selectionModel()->selectedRows().at(0).row(), nadjen);
        QVERIFY(m->ucitano(nadjen));
        if (!zadnji) continue;

        QCOMPARE(nadjen, ocekivano);
        QCOMPARE(m->kljuc(nadjen).toLongLong(), redovi.at(nadjen).kljuc.toLongLong());
        QCOMPARE(m->vrijednost(nadjen, u"sifra1"_qs).toString().startsWith(tekst, Qt::CaseInsensitive), true);

        const QVariant k = redovi.at(od).kljuc;
        const QString trazi = m->upitPocetka(stupac(u"sifra1"_qs), tekst, k, k, !iza);
        const QString broji = m->upitPolozaja(redovi.at(nadjen).sort, redovi.at(nadjen).kljuc);
        QStringList vrijednosti;
        const QStringList sve = b.trag.uzmi(&vrijednosti);
        QStringList naredbe;
        QList<int> procitane;
        for (qsizetype n = 0; n < sve.size(); ++n) {
            if (sve.at(n) == m->upitStranice(0)) procitane << stranica(vrijednosti.at(n));
            else naredbe << sve.at(n);
        }
        // Only pages in view, each once; the found row's among them.
        const std::set<int> uPrikazu = straniceUPrikazu(grid);
        QVERIFY(uPrikazu.count(nadjen / ServerModel::kVelicinaStranice));
        for (int p : std::as_const(procitane)) QVERIFY2(uPrikazu.count(p), qPrintable(QString::number(p)));
        QCOMPARE(QSet<int>(procitane.cbegin(), procitane.cend()).size(), procitane.size());
        QCOMPARE(procitane.contains(nadjen / ServerModel::kVelicinaStranice), !bioUcitan);
        if (udarci.at(i).size() == 1) {
            QCOMPARE(naredbe, (QStringList{trazi, broji}));
        } else {
            // Letters typed at once: an earlier search may have started before the next letter came,
            // each of them the same statement with its own text.
            QVERIFY2(naredbe.size() >= 2 && naredbe.size() <= 2 * udarci.at(i).size(), qPrintable(naredbe.join(u'\n')));
            QCOMPARE(naredbe.mid(naredbe.size() - 2), (QStringList{trazi, broji}));
            for (const QString& s : std::as_const(naredbe)) QVERIFY2(s == trazi || s == broji, qPrintable(s));
        }
    }
}

// The focused row in its own colours with white text, the other selected rows in the
// selection's, a line under every row.
void TestTablicaServera::bojaTekucegReda()
{
    Baza& b = baza(db::Backend::Sqlite, 6000);
    auto m = b.model();
    TablicaServera grid(m.get());
    grid.setModel(m.get());
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    const QColor tekuci(0xC5, 0x6A, 0x31), odabrani(30, 160, 30), crta(20, 40, 200);
    grid.postaviBojuTekuceg(tekuci);
    QCOMPARE(grid.bojaTekuceg(), tekuci);
    QPalette pal = grid.palette();
    for (const auto g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Highlight, odabrani);
        pal.setColor(g, QPalette::HighlightedText, Qt::black);
        pal.setColor(g, QPalette::Base, Qt::white);
        pal.setColor(g, QPalette::Text, Qt::black);
        pal.setColor(g, QPalette::Mid, crta);
    }
    grid.setPalette(pal);
    grid.resize(800, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    smiri(*m);
    grid.setColumnWidth(stupac(u"KateId"_qs), 160);
    grid.selectionModel()->select(QItemSelection(m->index(1, 0), m->index(3, 0)), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid.selectionModel()->setCurrentIndex(m->index(2, stupac(u"sifra1"_qs)), QItemSelectionModel::NoUpdate);
    smiri(*m);

    const auto slika = [&] { return grid.viewport()->grab().toImage(); };
    const auto boja = [&](const QImage& s, int red) {
        const QRect r = grid.visualRect(m->index(red, stupac(u"KateId"_qs)));
        return s.pixelColor(r.right() - 6, r.center().y());
    };
    const auto svijetlo = [&](const QImage& s, int red) { return najsvjetliji(s, grid.visualRect(m->index(red, stupac(u"sifra1"_qs)))); };
    QImage s = slika();
    QCOMPARE(boja(s, 2), tekuci);
    QCOMPARE(boja(s, 1), odabrani);
    QCOMPARE(boja(s, 3), odabrani);
    QCOMPARE(boja(s, 5), QColor(Qt::white));
    // White text only in the focused row.
    QVERIFY2(svijetlo(s, 2) > 200, qPrintable(QString::number(svijetlo(s, 2))));
    QVERIFY2(svijetlo(s, 1) < 100, qPrintable(QString::number(svijetlo(s, 1))));
    const QRect r5 = grid.visualRect(m->index(5, stupac(u"KateId"_qs)));
    QCOMPARE(s.pixelColor(r5.right() - 6, r5.bottom()), crta);

    // The focus moves; the colour goes with it and the selection stays.
    grid.selectionModel()->setCurrentIndex(m->index(5, stupac(u"sifra1"_qs)), QItemSelectionModel::NoUpdate);
    QTRY_COMPARE(boja(slika(), 5), tekuci);
    s = slika();
    QCOMPARE(boja(s, 2), odabrani);
    QCOMPARE(boja(s, 1), odabrani);
    QCOMPARE(boja(s, 4), QColor(Qt::white));
}

void TestTablicaServera::redFiltra_data()
{
    QTest::addColumn<QStringList>("unosi");     // "column=text" typed under the column, Enter after each
    QTest::addColumn<bool>("enter");            // else the typing pauses
    QTest::addColumn<QString>("uvjeti");        // what the count adds to the fixed condition
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QString>("oracle");        // the same rows in a plain read
    QTest::newRow("tekst") << QStringList{u"artikl=Proizvod 01"_qs} << true << u" AND a.artikl LIKE ? ESCAPE '\\'"_qs
                           << QVariantList{u"Proizvod 01%"_qs} << u"substr(a.artikl, 1, 11) = 'Proizvod 01'"_qs;
    QTest::newRow("tekst nakon stanke") << QStringList{u"artikl=Proizvod 01"_qs} << false << u" AND a.artikl LIKE ? ESCAPE '\\'"_qs
                                        << QVariantList{u"Proizvod 01%"_qs} << u"substr(a.artikl, 1, 11) = 'Proizvod 01'"_qs;
    QTest::newRow("tekst doslovno") << QStringList{u"artikl=50%"_qs} << true << u" AND a.artikl LIKE ? ESCAPE '\\'"_qs
                                    << QVariantList{u"50\\%%"_qs} << u"substr(a.artikl, 1, 3) = '50%'"_qs;
    QTest::newRow("spojeni stupac") << QStringList{u"ManufactureNaziv=Nord"_qs} << true << u" AND m.Naziv LIKE ? ESCAPE '\\'"_qs
                                    << QVariantList{u"Nord%"_qs} << u"m.Naziv = 'Nordlys'"_qs;
    QTest::newRow("cijeli broj") << QStringList{u"KateId= 3 "_qs} << true << u" AND a.KateId = ?"_qs << QVariantList{qint64(3)}
                                 << u"a.KateId = 3"_qs;
    QTest::newRow("decimalni zarez") << QStringList{u"PriceMP=12,5"_qs} << true << u" AND a.PriceMP = ?"_qs << QVariantList{12.5}
                                     << u"a.PriceMP = 12.5"_qs;
    QTest::newRow("nije broj") << QStringList{u"PriceMP=12a"_qs} << true << QString() << QVariantList{} << u"1 = 1"_qs;
    QTest::newRow("samo razmaci") << QStringList{u"artikl=   "_qs} << true << QString() << QVariantList{} << u"1 = 1"_qs;
    QTest::newRow("kvačica Da") << QStringList{u"Akcija=Da"_qs} << true << u" AND a.Akcija = ?"_qs << QVariantList{1} << u"a.Akcija = 1"_qs;
    QTest::newRow("kvačica Ne") << QStringList{u"Akcija=Ne"_qs} << true << u" AND a.Akcija = ?"_qs << QVariantList{0} << u"a.Akcija = 0"_qs;
    QTest::newRow("tri stupca") << QStringList{u"artikl=Proizvod 1"_qs, u"KateId=2"_qs, u"Akcija=Da"_qs} << true
                                << u" AND a.KateId = ? AND a.Akcija = ? AND a.artikl LIKE ? ESCAPE '\\'"_qs
                                << QVariantList{qint64(2), 1, u"Proizvod 1%"_qs}
                                << u"a.KateId = 2 AND a.Akcija = 1 AND substr(a.artikl, 1, 10) = 'Proizvod 1'"_qs;
}

// What is typed under the columns becomes the count's conditions, every value bound.
void TestTablicaServera::redFiltra()
{
    QFETCH(QStringList, unosi);
    QFETCH(bool, enter);
    QFETCH(QString, uvjeti);
    QFETCH(QVariantList, params);
    QFETCH(QString, oracle);
    Baza& b = baza(db::Backend::Sqlite, 6000);
    auto m = b.model();
    TablicaServera grid(m.get());
    grid.setModel(m.get());
    grid.postaviRedFiltra({VrstaFiltra::Nema, VrstaFiltra::Tekst, VrstaFiltra::Tekst, VrstaFiltra::Broj, VrstaFiltra::Broj,
                           VrstaFiltra::Kvacica, VrstaFiltra::Tekst});
    // As a list applies it.
    QObject::connect(grid.redFiltra(), &ui::ZaglavljeFiltra::promijenjeno, &grid, [&] {
        ServerModel::Filter f;
        grid.dodajUvjete(f);
        m->postaviFilter(f);
    });
    grid.resize(900, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    smiri(*m);
    QVERIFY(grid.redFiltra()->prazno());
    QVERIFY(!grid.redFiltra()->urednik(stupac(u"id"_qs)));
    QSignalSpy promijenjeno(grid.redFiltra(), &ui::ZaglavljeFiltra::promijenjeno);
    // Enter under a column is the filter's, not the grid's (which activates its focused row).
    grid.setCurrentIndex(m->index(0, 0));
    QSignalSpy aktiviran(&grid, &QAbstractItemView::activated);

    for (const QString& unos : std::as_const(unosi)) {
        const qsizetype jednako = unos.indexOf(u'=');
        const int s = stupac(unos.left(jednako));
        const QString tekst = unos.mid(jednako + 1);
        QWidget* urednik = grid.redFiltra()->urednik(s);
        QVERIFY(urednik && urednik->isVisible());
        qsizetype ocekivano = promijenjeno.size() + 1;
        if (auto* c = qobject_cast<QComboBox*>(urednik)) {
            // Every choice filters: "Ne" comes after "Da".
            const int koraka = tekst == u"Da"_qs ? 1 : 2;
            for (int i = 0; i < koraka; ++i) QTest::keyClick(c, Qt::Key_Down);
            QCOMPARE(c->currentText(), tekst);
            ocekivano += koraka - 1;
        } else {
            auto* e = qobject_cast<QLineEdit*>(urednik);
            QVERIFY(e);
            QTest::keyClicks(e, tekst);
            QCOMPARE(e->text(), tekst);
            // Not at every letter: once, on Enter or when the typing pauses.
            QCOMPARE(promijenjeno.size(), ocekivano - 1);
            if (enter) QTest::keyClick(e, Qt::Key_Return);
            else QVERIFY(promijenjeno.wait());
            double d = 0;
            const bool broj = grid.redFiltra()->vrsta(s) == VrstaFiltra::Broj;
            QCOMPARE(e->toolTip(), broj && !db::parseNumber(tekst, d) ? u"Upišite broj."_qs : QString());
        }
        QCOMPARE(promijenjeno.size(), ocekivano);
        QVERIFY(m->cekaj());
    }
    QVariantList p;
    // A condition on the joined column keeps the join; the others count the articles alone.
    const QString izvor = uvjeti.contains(u"m.Naziv"_qs) ? u"\"Artikli\" a LEFT OUTER JOIN \"Manufacture\" m ON m.id = a.ManufactureId"_qs
                                                         : u"\"Artikli\" a"_qs;
    QCOMPARE(m->upitBroja(&p), u"SELECT COUNT(*) FROM "_qs + izvor + u" WHERE Varijanta = 0"_qs + uvjeti);
    QCOMPARE(p, params);
    QCOMPARE(aktiviran.size(), 0);
    const int broj = b.shop.izBaze(u"SELECT COUNT(*) FROM Artikli a LEFT JOIN Manufacture m ON m.id = a.ManufactureId "
                                   "WHERE a.Varijanta = 0 AND "_qs + oracle).toInt();
    QVERIFY(broj > 0);
    QCOMPARE(m->rowCount(), broj);
    bool prazno = true;
    for (const QString& unos : std::as_const(unosi)) prazno = prazno && unos.mid(unos.indexOf(u'=') + 1).trimmed().isEmpty();
    QCOMPARE(grid.redFiltra()->prazno(), prazno);

    // Emptied, the list is whole again.
    grid.redFiltra()->ocisti();
    QVERIFY(grid.redFiltra()->prazno());
    ServerModel::Filter f;
    grid.dodajUvjete(f);
    QVERIFY(f.isEmpty());
}

QTEST_MAIN(TestTablicaServera)
#include "tst_tablicaservera.moc"
