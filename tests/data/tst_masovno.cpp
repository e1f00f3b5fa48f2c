// The bulk engine: one column of the selected articles, or their rows of a table, in one call.
#include "data/Masovno.h"
#include "data/StupciArtikla.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "support/DataShop.h"

#include <QtTest>

using namespace data;

namespace {

const QString kNijeDopustenoIzmjena = u"Ova skupna izmjena nije dopuštena."_qs;
const QString kNijeDopustenoBrisanje = u"Ovo skupno brisanje nije dopušteno."_qs;
const QString kLosOdabir = u"Popis odabranih artikala nije ispravan."_qs;

// The ids of articles A00001.. in order.
QList<qint64> idi(DataShop& s, int koliko)
{
    QList<qint64> x;
    // The number is padded with zeros to five digits, so i = 3 looks up A00003. Articles count
    // from 1 and the list from 0: in the tests svi[0] is A00001 and svi[2] is A00003.
    for (int i = 1; i <= koliko; ++i) x << s.izBaze(u"SELECT id FROM Artikli WHERE sifra = ?"_qs, {u"A%1"_qs.arg(i, 5, 10, QChar(u'0'))}).toLongLong();
    return x;
}

// A fingerprint of what the bulk engine may touch: every article's flags, prices and texts, and
// the number of rows of the tables that hang on articles.
QString stanje(DataShop& s)
{
    QStringList t;
    // COALESCE is needed because joining text with NULL gives NULL and group_concat skips NULL: an
    // article with one NULL field would drop out of the fingerprint whole. Reading through a
    // sorted subquery keeps the articles in the order of their ids, so two calls can be compared
    // as text.
    t << s.izBaze(u"SELECT group_concat(id || ':' || COALESCE(Status, '') || ':' || COALESCE(Porez, '') || ':' || "
                  "COALESCE(OpcijaText1, '') || ':' || COALESCE(Garancija, ''), ';') FROM (SELECT * FROM Artikli ORDER BY id)"_qs)
             .toString();
    // Of these tables only the row count goes in, which shows a deleted row but not a changed one.
    // A table name cannot be bound as a value, so it is placed in the statement; the names come
    // from this list.
    for (const char* tablica : {"Artikli", "Opisi", "SEO", "Slike", "Artikli_Lang", "Opisi_Lang", "SEO_Lang", "Mapping", "ArtikliReview", "Kompleti"})
        t << s.izBaze(u"SELECT COUNT(*) FROM %1"_qs.arg(QLatin1String(tablica))).toString();
    return t.join(u'|');
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data first fills the
// table of rows for the slot named without that ending. The two names must change together. A test
// with rows runs once for each row, and those that touch the database make their own DataShop each
// time.
class TstMasovno : public QObject {
    Q_OBJECT
private slots:
    void tekstOdabira();
    void postavljanje_data();
    void postavljanje();
    void odbijenoPostavljanje_data();
    void odbijenoPostavljanje();
    void bazaSamaOdbija();
    void rasponBrojeva_data();
    void rasponBrojeva();
    void provjeraBroja_data();
    void provjeraBroja();
    void izmjenaBiljeziVrijeme();
    void velikOdabir();
    void brisanjeArtikalaSOvisnima();
    void brisanjeDjeceArtikala();
    void odbijenoBrisanje_data();
    void odbijenoBrisanje();
    void neuspjeloBrisanjeNistaNeMijenja();
    void prekidPriPotvrdi_data();
    void prekidPriPotvrdi();
};

void TstMasovno::tekstOdabira()
{
    // The namespace has to be written out: inside the class the name tekstOdabira means this test
    // slot, which hides the function under test.
    QCOMPARE(data::tekstOdabira({12, 57, 803}), u"12,57,803"_qs);
    QCOMPARE(data::tekstOdabira({7}), u"7"_qs);
}

void TstMasovno::postavljanje_data()
{
    QTest::addColumn<QString>("tablica");
    QTest::addColumn<QString>("stupac");
    QTest::addColumn<QString>("kljuc");
    QTest::addColumn<QString>("vrijednost");
    QTest::addColumn<QVariant>("upisano");
    QTest::newRow("flag on, table and key given") << u"Artikli"_qs << u"Status"_qs << u"Id"_qs << u"1"_qs << QVariant(1);
    // Table and key may be left out; the call then has to behave as with Artikli and Id, since the
    // test reads the result from Artikli by id.
    QTest::newRow("flag, table and key left empty") << QString() << u"Status"_qs << QString() << u"1"_qs << QVariant(1);
    QTest::newRow("name in other letter case") << u"artikli"_qs << u"status"_qs << u"ID"_qs << u"1"_qs << QVariant(1);
    QTest::newRow("decimal number") << u"Artikli"_qs << u"Porez"_qs << u"Id"_qs << u"12.5"_qs << QVariant(12.5);
    QTest::newRow("text") << u"Artikli"_qs << u"OpcijaText1"_qs << u"Id"_qs << u"Crveno; 'plavo' -- zeleno"_qs
                          << QVariant(u"Crveno; 'plavo' -- zeleno"_qs);
    // An empty value is an empty text, never NULL: a number column takes 0, as the server converts it.
    QTest::newRow("empty value in a number column") << u"Artikli"_qs << u"Garancija"_qs << u"Id"_qs << QString() << QVariant(0);
    QTest::newRow("empty value in a NOT NULL column") << u"Artikli"_qs << u"ManufactureId"_qs << u"Id"_qs << QString() << QVariant(0);
    QTest::newRow("empty value in a text column") << u"Artikli"_qs << u"OpcijaText1"_qs << u"Id"_qs << QString() << QVariant(u""_qs);
}

void TstMasovno::postavljanje()
{
    QFETCH(QString, tablica);
    QFETCH(QString, stupac);
    QFETCH(QString, kljuc);
    QFETCH(QString, vrijednost);
    QFETCH(QVariant, upisano);
    DataShop s;
    const QList<qint64> svi = idi(s, 5);
    // Articles 2, 4 and 5 are changed, leaving gaps in the selection. Article 1 stays out, and its
    // value, read before and after the call, shows that an article not selected is left alone.
    const QList<qint64> odabrani{svi[1], svi[3], svi[4]};
    const QString drugi = s.izBaze(u"SELECT COALESCE(%1, 'null') FROM Artikli WHERE id = ?"_qs.arg(stupac), {svi[0]}).toString();
    QStringList izvrseno;
    s.data.Baza.setTrace([&](db::TraceKind k, const QString& t) {
        if (k == db::TraceKind::Execute) izvrseno << t;
    });

    QCOMPARE(postaviStupac(s.data.Baza, data::tekstOdabira(odabrani), tablica, stupac, kljuc, vrijednost), 3);
    for (qint64 id : odabrani) {
        const QVariant v = s.izBaze(u"SELECT %1 FROM Artikli WHERE id = ?"_qs.arg(stupac), {id});
        // NULL is compared apart from the text, because a NULL turns into an empty string and
        // would pass for the empty text that the last row expects.
        QCOMPARE(v.isNull(), upisano.isNull());
        if (!upisano.isNull()) QCOMPARE(v.toString(), upisano.toString());
    }
    // Other articles keep theirs.
    QCOMPARE(s.izBaze(u"SELECT COALESCE(%1, 'null') FROM Artikli WHERE id = ?"_qs.arg(stupac), {svi[0]}).toString(), drugi);
    // The value is bound, never part of the statement.
    QVERIFY2(izvrseno.contains(u"UPDATE Artikli SET \"%1\" = ? WHERE id IN (SELECT value FROM json_each(?))"_qs.arg(
                 s.izBaze(u"SELECT name FROM pragma_table_info('Artikli') WHERE lower(name) = lower(?)"_qs, {stupac}).toString())),
             qPrintable(izvrseno.join(u'\n')));
}

void TstMasovno::odbijenoPostavljanje_data()
{
    QTest::addColumn<QString>("odabir");
    QTest::addColumn<QString>("tablica");
    QTest::addColumn<QString>("stupac");
    QTest::addColumn<QString>("kljuc");
    QTest::addColumn<QString>("vrijednost");
    QTest::addColumn<QString>("poruka");
    const QString ok = u"1,2,3"_qs;
    // The rows go wrong in the table, the column, the key, the selection or the value, and the
    // message tells which check answered: one text for the names, another for the selection, and
    // one that describes the value.
    QTest::newRow("another table") << ok << u"Users"_qs << u"Admin"_qs << u"Id"_qs << u"1"_qs << kNijeDopustenoIzmjena;
    QTest::newRow("the code") << ok << u"Artikli"_qs << u"sifra"_qs << u"Id"_qs << u"X"_qs << kNijeDopustenoIzmjena;
    QTest::newRow("a column that is a statement") << ok << u"Artikli"_qs << u"Status = 1, PriceMP"_qs << u"Id"_qs << u"0"_qs
                                                  << kNijeDopustenoIzmjena;
    QTest::newRow("another key") << ok << u"Artikli"_qs << u"Status"_qs << u"sifra"_qs << u"1"_qs << kNijeDopustenoIzmjena;
    QTest::newRow("selection with a statement") << u"1,2) OR (1=1"_qs << u"Artikli"_qs << u"Status"_qs << u"Id"_qs << u"0"_qs
                                                << kLosOdabir;
    // The form is strict: even a blank after the comma, harmless in SQL, is refused. Callers get
    // the accepted form from tekstOdabira, which joins the ids with bare commas.
    QTest::newRow("selection with blanks") << u"1, 2"_qs << u"Artikli"_qs << u"Status"_qs << u"Id"_qs << u"0"_qs << kLosOdabir;
    // An empty selection is an error, not a change of no articles that quietly returns 0.
    QTest::newRow("empty selection") << QString() << u"Artikli"_qs << u"Status"_qs << u"Id"_qs << u"0"_qs << kLosOdabir;
    QTest::newRow("doubled comma") << u"1,,2"_qs << u"Artikli"_qs << u"Status"_qs << u"Id"_qs << u"0"_qs << kLosOdabir;
    QTest::newRow("leading comma") << u",1,2"_qs << u"Artikli"_qs << u"Status"_qs << u"Id"_qs << u"0"_qs << kLosOdabir;
    // The bad ending comes after a hundred thousand good ids, so a check that looked only at the
    // start of the text, or gave up on a long one, would let it through.
    QList<qint64> mnogo;
    for (int i = 1; i <= 100000; ++i) mnogo << i;
    QTest::newRow("long selection with a statement at its end")
        << data::tekstOdabira(mnogo) + u") OR (1=1"_qs << u"Artikli"_qs << u"Status"_qs << u"Id"_qs << u"0"_qs << kLosOdabir;
    QTest::newRow("letters for a number") << ok << u"Artikli"_qs << u"Porez"_qs << u"Id"_qs << u"25a"_qs
                                          << u"Vrijednost \"25a\" nije broj."_qs;
    QTest::newRow("text longer than its column") << ok << u"Artikli"_qs << u"OpcijaText1"_qs << u"Id"_qs << QString(251, u'x')
                                                 << u"Vrijednost je predugačka: najviše 250 znakova."_qs;
}

void TstMasovno::odbijenoPostavljanje()
{
    QFETCH(QString, odabir);
    QFETCH(QString, tablica);
    QFETCH(QString, stupac);
    QFETCH(QString, kljuc);
    QFETCH(QString, vrijednost);
    QFETCH(QString, poruka);
    DataShop s;
    const QString prije = stanje(s);
    try {
        postaviStupac(s.data.Baza, odabir, tablica, stupac, kljuc, vrijednost);
        QFAIL("accepted");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), poruka);
    }
    QCOMPARE(stanje(s), prije);
}

// A selection of a hundred thousand keys is taken whole, to set and to delete.
void TstMasovno::velikOdabir()
{
    DataShop s;
    const QList<qint64> svi = idi(s, 3);
    QList<qint64> odabrani = svi;
    // The added ids start above the largest one in the table: with three real ids the first is
    // najveci + 3, the next najveci + 4, and so on. None belongs to an article, so of the 100,000
    // keys exactly three can match.
    const qint64 najveci = s.izBaze(u"SELECT MAX(id) FROM Artikli"_qs).toLongLong();
    while (odabrani.size() < 100000) odabrani << najveci + odabrani.size();
    const QString odabir = data::tekstOdabira(odabrani);
    // The result counts the articles found, not the keys sent, hence 3. The same text is then used
    // for the delete, which runs second because it removes the rows the first check reads.
    QCOMPARE(postaviStupac(s.data.Baza, odabir, u"Artikli"_qs, u"Garancija"_qs, u"Id"_qs, u"36"_qs), 3);
    for (qint64 id : svi) QCOMPARE(s.izBaze(u"SELECT Garancija FROM Artikli WHERE id = ?"_qs, {id}).toInt(), 36);
    QCOMPARE(obrisiRetke(s.data.Baza, odabir, u"Artikli"_qs, u"Id"_qs), 3);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Artikli WHERE id IN (?, ?, ?)"_qs, {svi[0], svi[1], svi[2]}).toInt(), 0);
}

// The embedded database checks the same whatever calls it.
void TstMasovno::bazaSamaOdbija()
{
    DataShop s;
    const QString prije = stanje(s);
    // The procedures are called by name here, past postaviStupac and obrisiRetke, so checks made
    // in those two functions take no part. The wording is not compared, only that a DbError
    // arrives and that the fingerprint stays the same.
    db::StoredProc p(s.data.Baza, u"A_Update_Table"_qs);
    p.in(u"ArtiklIdString"_qs, u"1,2"_qs).in(u"Table"_qs, u"Users"_qs).in(u"Column"_qs, u"Admin"_qs).in(u"KeyField"_qs, u"Id"_qs).in(u"Value"_qs, u"1"_qs);
    QVERIFY_THROWS_EXCEPTION(db::DbError, p.exec());
    db::StoredProc d(s.data.Baza, u"A_Delete_Table"_qs);
    d.in(u"ArtiklIdString"_qs, u"1); DELETE FROM Artikli; --"_qs).in(u"Table"_qs, u"Opisi"_qs).in(u"KeyField"_qs, u"ArtiklId"_qs);
    QVERIFY_THROWS_EXCEPTION(db::DbError, d.exec());
    QCOMPARE(stanje(s), prije);
}

// A number the column cannot hold on SQL Server is refused naming the card's label, on both
// databases, before anything is sent; negative prices stay allowed.
void TstMasovno::rasponBrojeva_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QString>("stupac");
    QTest::addColumn<QString>("vrijednost");
    QTest::addColumn<QString>("poruka");   // empty: set
    // The limits are those of a 64-bit whole number counted in ten-thousandths:
    // 9223372036854775807 / 10000 = 922337203685477.5807. The first place in the text takes the
    // label on the card, the second the value as it was typed.
    const QString iznos = u"Polje „%1“ prima iznos od -922.337.203.685.477,5808 do 922.337.203.685.477,5807, a upisano je %2."_qs;
    const QString cijeli = u"Polje „%1“ prima cijeli broj od -2.147.483.648 do 2.147.483.647, a upisano je %2."_qs;
    for (const auto& [baza, naziv] : kObjeBaze) {
        QTest::addRow("%s, MP cijena 1e308", naziv) << baza << u"PriceMP"_qs << u"1e308"_qs << iznos.arg(u"MP Cijena"_qs, u"1e308"_qs);
        QTest::addRow("%s, VP cijena -1e308", naziv) << baza << u"PriceVP"_qs << u"-1e308"_qs << iznos.arg(u"VP Cijena"_qs, u"-1e308"_qs);
        // The next whole amount above the limit: 922337203685478 is 0.4193 too much.
        QTest::addRow("%s, naknada iznad granice", naziv) << baza << u"DostavaNaknada"_qs << u"922337203685478"_qs
                                                          << iznos.arg(u"Dodatna naknada za dostavu"_qs, u"922337203685478"_qs);
        QTest::addRow("%s, garancija 99999999999999", naziv) << baza << u"Garancija"_qs << u"99999999999999"_qs
                                                              << cijeli.arg(u"Garancija"_qs, u"99999999999999"_qs);
        QTest::addRow("%s, redoslijed s decimalama", naziv) << baza << u"DispOrd"_qs << u"1.5"_qs
                                                            << u"Polje „Disp ord.“ prima cijeli broj, a „1.5“ nije cijeli broj."_qs;
    }
    // The test server has no bulk procedure of the shop: what is taken is set on the embedded shop.
    const db::Backend ugradena = db::Backend::Sqlite;
    QTest::newRow("negativna MP cijena") << ugradena << u"PriceMP"_qs << u"-12.5"_qs << QString();
    // The highest amount still goes through. Doubles of this size are 0.125 apart, so as a double
    // it is 922337203685477.625; the test turns both the stored and the typed value into doubles
    // and so compares like with like.
    QTest::newRow("najveci iznos") << ugradena << u"PriceVP"_qs << u"922337203685477.5807"_qs << QString();
    QTest::newRow("najveci cijeli broj") << ugradena << u"Garancija"_qs << u"2147483647"_qs << QString();
    QTest::newRow("realni broj 1e308") << ugradena << u"PakTezina"_qs << u"1e308"_qs << QString();
}

void TstMasovno::rasponBrojeva()
{
    QFETCH(db::Backend, baza);
    QFETCH(QString, stupac);
    QFETCH(QString, vrijednost);
    QFETCH(QString, poruka);
    DataShop s(baza);
    const QList<qint64> odabrani = idi(s, 3);
    const QString prije = s.izBaze(u"SELECT group_concat(COALESCE(%1, 'null'), ';') FROM Artikli"_qs.arg(stupac)).toString();
    if (poruka.isEmpty()) {
        QCOMPARE(postaviStupac(s.data.Baza, data::tekstOdabira(odabrani), u"Artikli"_qs, stupac, u"Id"_qs, vrijednost), 3);
        for (qint64 id : odabrani)
            QCOMPARE(s.izBaze(u"SELECT %1 FROM Artikli WHERE id = ?"_qs.arg(stupac), {id}).toDouble(), vrijednost.toDouble());
        return;
    }
    QStringList poslano;
    // Here every kind of trace is kept, unlike in postavljanje, because the list has to stay
    // empty: a refused number may not cause traffic of any sort. The trace is set after idi and
    // the first reading, so these cannot fill it.
    s.data.Baza.setTrace([&](db::TraceKind, const QString& t) { poslano << t; });
    try {
        postaviStupac(s.data.Baza, data::tekstOdabira(odabrani), u"Artikli"_qs, stupac, u"Id"_qs, vrijednost);
        QFAIL("accepted");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), poruka);
    }
    QCOMPARE(poslano, QStringList());
    QCOMPARE(s.izBaze(u"SELECT group_concat(COALESCE(%1, 'null'), ';') FROM Artikli"_qs.arg(stupac)).toString(), prije);
}

// What the spreadsheet import calls for a value it is about to write: the columns of the
// articles by their SQL Server type, other tables and values that are no number left to the
// engine.
void TstMasovno::provjeraBroja_data()
{
    QTest::addColumn<QString>("tablica");
    QTest::addColumn<QString>("stupac");
    QTest::addColumn<QVariant>("vrijednost");
    QTest::addColumn<QString>("poruka");   // empty: passes
    QTest::newRow("price as text") << u"Artikli"_qs << u"PriceMP"_qs << QVariant(u"1e308"_qs)
                                   << u"Polje „MP Cijena“ prima iznos od -922.337.203.685.477,5808 do 922.337.203.685.477,5807, a upisano je 1e308."_qs;
    // Values that are already numbers are written out by the program: a double of -1e308 appears
    // as -1e+308, while the text in the row before is quoted as it was typed. The lower-case names
    // still lead to the label of the card.
    QTest::newRow("price as a number") << u"artikli"_qs << u"pricemp"_qs << QVariant(-1e308)
                                       << u"Polje „MP Cijena“ prima iznos od -922.337.203.685.477,5808 do 922.337.203.685.477,5807, a upisano je -1e+308."_qs;
    QTest::newRow("stock kind as a number") << u"Artikli"_qs << u"PratiSkladiste"_qs << QVariant(qint64(99999999999999LL))
                                            << u"Polje „Praćenje skladišta“ prima cijeli broj od -2.147.483.648 do 2.147.483.647, a upisano je 99.999.999.999.999."_qs;
    QTest::newRow("price not a number") << u"Artikli"_qs << u"Nabavna"_qs << QVariant(u"abc"_qs) << QString();
    QTest::newRow("empty price") << u"Artikli"_qs << u"Nabavna"_qs << QVariant(u""_qs) << QString();
    QTest::newRow("negative price") << u"Artikli"_qs << u"Nabavna"_qs << QVariant(u"-3.5"_qs) << QString();
    QTest::newRow("text column") << u"Artikli"_qs << u"OpcijaText1"_qs << QVariant(u"1e999"_qs) << QString();
    // DispOrd is also a column of the articles, where it is held to whole numbers. The table
    // decides first, so the same name elsewhere is left alone.
    QTest::newRow("another table") << u"Kategorije"_qs << u"DispOrd"_qs << QVariant(u"1e308"_qs) << QString();
}

void TstMasovno::provjeraBroja()
{
    QFETCH(QString, tablica);
    QFETCH(QString, stupac);
    QFETCH(QVariant, vrijednost);
    QFETCH(QString, poruka);
    if (poruka.isEmpty()) {
        provjeriBroj(tablica, stupac, vrijednost);
        return;
    }
    try {
        provjeriBroj(tablica, stupac, vrijednost);
        QFAIL("passed");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), poruka);
    }
}

// A bulk change stamps DModified of the articles it changed, and of no other.
void TstMasovno::izmjenaBiljeziVrijeme()
{
    DataShop s;
    // All articles get the same old time first, so a new stamp stands out. Articles 1 and 3 are
    // then changed and must be near the present, while article 2 must keep the old text to the
    // second.
    s.uBazu(u"UPDATE Artikli SET DModified = '2001-02-03 04:05:06'"_qs);
    const QList<qint64> svi = idi(s, 3);
    QCOMPARE(postaviStupac(s.data.Baza, data::tekstOdabira({svi[0], svi[2]}), u"Artikli"_qs, u"Status"_qs, u"Id"_qs, u"0"_qs), 2);
    for (qint64 id : {svi[0], svi[2]})
        QVERIFY(oko(s.izBaze(u"SELECT DModified FROM Artikli WHERE id = ?"_qs, {id}), QDateTime::currentDateTime()));
    QCOMPARE(s.izBaze(u"SELECT DModified FROM Artikli WHERE id = ?"_qs, {svi[1]}).toString(), u"2001-02-03 04:05:06"_qs);
}

void TstMasovno::brisanjeArtikalaSOvisnima()
{
    DataShop s;
    const QList<qint64> svi = idi(s, 4);
    // Rows of every kind that hang on articles 2 and 3, and on article 1 as well.
    for (qint64 id : svi) {
        const QString sifra = s.izBaze(u"SELECT sifra FROM Artikli WHERE id = ?"_qs, {id}).toString();
        s.uBazu(u"INSERT INTO Slike (sifra, Slika, broj) VALUES (?, 'a.jpg', 1)"_qs, {sifra});
        s.uBazu(u"INSERT INTO Mapping (Sifra, KateId, PodkateId, ArtiklId) VALUES (?, 1, 9, ?)"_qs, {sifra, id});
        s.uBazu(u"INSERT INTO ArtikliReview (ArtiklId, Ocjena) VALUES (?, 5)"_qs, {id});
        s.uBazu(u"INSERT INTO Modeli (ManufactureId, Sifra, ArtiklId) VALUES (7, ?, ?)"_qs, {sifra, id});
    }
    // Article 1 is the head of the kit and stays, article 2 is the part and goes. The line has to
    // vanish although its main article survives.
    s.uBazu(u"INSERT INTO Kompleti (GlavnaSifra, Sifra, GlavniArtiklId, ArtiklId) VALUES ('A00001', 'A00002', ?, ?)"_qs, {svi[0], svi[1]});
    const auto broj = [&](const char* tablica, const QString& uvjet) {
        return s.izBaze(u"SELECT COUNT(*) FROM %1 WHERE %2"_qs.arg(QLatin1String(tablica), uvjet)).toInt();
    };
    const QString ostali = u"(SELECT sifra FROM Artikli WHERE id IN (%1, %2))"_qs.arg(svi[0]).arg(svi[3]);
    const int ostaliOpisi = broj("Opisi", u"sifra IN "_qs + ostali);
    // Without this check the comparison after the delete could pass with 0 = 0 and prove nothing.
    QVERIFY(ostaliOpisi > 0);

    QCOMPARE(obrisiRetke(s.data.Baza, data::tekstOdabira({svi[1], svi[2]}), u"Artikli"_qs, u"Id"_qs), 2);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Artikli WHERE sifra IN ('A00002', 'A00003')"_qs).toInt(), 0);
    // These tables are checked by the article's code, the next group by its id. Both were fixed
    // before the delete, as the deleted articles can no longer be asked for them.
    for (const char* tablica : {"Opisi", "Slike", "Artikli_Lang", "Opisi_Lang", "SEO_Lang"}) {
        const QString stupac = QLatin1String(tablica) == u"Artikli_Lang"_qs ? u"Sifra"_qs : u"sifra"_qs;
        QCOMPARE(broj(tablica, stupac + u" IN ('A00002', 'A00003')"_qs), 0);
    }
    for (const char* tablica : {"SEO", "Mapping", "ArtikliReview", "Modeli"})
        QCOMPARE(broj(tablica, u"ArtiklId IN (%1, %2)"_qs.arg(svi[1]).arg(svi[2])), 0);
    QCOMPARE(broj("Kompleti", u"1 = 1"_qs), 0);   // a kit line of a deleted component goes too
    // The others keep theirs.
    QCOMPARE(broj("Opisi", u"sifra IN "_qs + ostali), ostaliOpisi);
    for (const char* tablica : {"Mapping", "ArtikliReview", "Modeli"})
        QCOMPARE(broj(tablica, u"ArtiklId IN (%1, %2)"_qs.arg(svi[0]).arg(svi[3])), 2);
}

void TstMasovno::brisanjeDjeceArtikala()
{
    DataShop s;
    const QList<qint64> svi = idi(s, 3);
    const int opisa = s.izBaze(u"SELECT COUNT(*) FROM Opisi"_qs).toInt();
    // Opisi keeps only the article's code: found through the article.
    QCOMPARE(obrisiRetke(s.data.Baza, data::tekstOdabira({svi[0], svi[2]}), u"Opisi"_qs, QString()), 2);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Opisi"_qs).toInt(), opisa - 2);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Opisi WHERE sifra = 'A00002'"_qs).toInt(), 1);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Artikli WHERE id IN (?, ?)"_qs, {svi[0], svi[2]}).toInt(), 2);
    // SEO keeps the article's id.
    QCOMPARE(obrisiRetke(s.data.Baza, data::tekstOdabira({svi[1]}), u"SEO"_qs, u"ArtiklId"_qs), 1);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM SEO WHERE ArtiklId = ?"_qs, {svi[1]}).toInt(), 0);
}

void TstMasovno::odbijenoBrisanje_data()
{
    QTest::addColumn<QString>("odabir");
    QTest::addColumn<QString>("tablica");
    QTest::addColumn<QString>("kljuc");
    QTest::addColumn<QString>("poruka");
    QTest::newRow("another table") << u"1"_qs << u"Users"_qs << u"Id"_qs << kNijeDopustenoBrisanje;
    // Articles may be deleted by their own id alone. With KateId accepted, the selection 1 would
    // mean a whole category.
    QTest::newRow("articles by another key") << u"1"_qs << u"Artikli"_qs << u"KateId"_qs << kNijeDopustenoBrisanje;
    QTest::newRow("a child by its own id") << u"1"_qs << u"Opisi"_qs << u"id"_qs << kNijeDopustenoBrisanje;
    QTest::newRow("a statement as the table") << u"1"_qs << u"Opisi; DELETE FROM Artikli"_qs << u"ArtiklId"_qs << kNijeDopustenoBrisanje;
    QTest::newRow("selection with a statement") << u"1) OR (1=1"_qs << u"Artikli"_qs << u"Id"_qs << kLosOdabir;
}

void TstMasovno::odbijenoBrisanje()
{
    QFETCH(QString, odabir);
    QFETCH(QString, tablica);
    QFETCH(QString, kljuc);
    QFETCH(QString, poruka);
    DataShop s;
    const QString prije = stanje(s);
    try {
        obrisiRetke(s.data.Baza, odabir, tablica, kljuc);
        QFAIL("accepted");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), poruka);
    }
    QCOMPARE(stanje(s), prije);
}

// A delete the database refuses half-way leaves every row where it was.
void TstMasovno::neuspjeloBrisanjeNistaNeMijenja()
{
    DataShop s;
    const QList<qint64> svi = idi(s, 3);
    // The trigger refuses article 3 only, so the delete can get under way before it fails. ABORT
    // undoes just the statement that met it; rows removed by earlier statements come back only if
    // the whole call runs in one transaction.
    s.uBazu(u"CREATE TRIGGER artikl_zasticen BEFORE DELETE ON Artikli WHEN OLD.sifra = 'A00003' "
            "BEGIN SELECT RAISE(ABORT, 'zaštićen'); END"_qs);
    const QString prije = stanje(s);
    QVERIFY_THROWS_EXCEPTION(db::DbError, obrisiRetke(s.data.Baza, data::tekstOdabira(svi), u"Artikli"_qs, u"Id"_qs));
    QCOMPARE(stanje(s), prije);
}

// SQL Server commits the bulk change as it runs it: a link that breaks after that leaves the
// change stored and its fate unknown to the program, which says so.
void TstMasovno::prekidPriPotvrdi_data()
{
    QTest::addColumn<QString>("kvar");     // for the test server's control file; empty: none
    QTest::addColumn<QString>("poruka");   // the whole message; empty: done
    QTest::newRow("no failure") << QString() << QString();
    // The server drops the link when it meets the commit. The expected text has two parts, the
    // program's own warning and, after the line break, the words of the driver.
    QTest::newRow("lost after the commit")
        << u"drop COMMIT"_qs
        << u"Veza je prekinuta tijekom potvrde promjena; nije poznato jesu li promjene zapisane. Provjerite podatke prije "
           "ponavljanja.\n[FreeTDS][SQL Server]Unexpected EOF from the server"_qs;
}

void TstMasovno::prekidPriPotvrdi()
{
    QFETCH(QString, kvar);
    QFETCH(QString, poruka);
    DataShop s(db::Backend::SqlServer);
    const QList<qint64> svi = idi(s, 3);
    // The fault is set only after the ids are read, so that it meets the bulk change and not the
    // preparation.
    if (!kvar.isEmpty()) s.server->control(kvar);
    QString greska;
    // -1 is no possible count of rows. If the call throws, n keeps it, which shows that no result
    // was handed over.
    int n = -1;
    try {
        n = postaviStupac(s.data.Baza, data::tekstOdabira(svi), u"Artikli"_qs, u"Garancija"_qs, u"Id"_qs, u"24"_qs);
    } catch (const db::DbError& e) {
        QCOMPARE(e.kind(), db::DbError::Kind::CommitUnknown);
        greska = e.message();
    }
    QCOMPARE(greska, poruka);
    QCOMPARE(n, poruka.isEmpty() ? 3 : -1);
    // The new value is expected in both rows: after the lost link the change is stored too, even
    // though the call ended in an error.
    for (qint64 id : svi) QCOMPARE(s.izBaze(u"SELECT Garancija FROM Artikli WHERE id = ?"_qs, {id}).toInt(), 24);
    // The connection goes on, on a new link.
    QCOMPARE(s.data.Baza.scalar(u"SELECT Garancija FROM Artikli WHERE id = ?"_qs, {svi[0]}).toInt(), 24);
}

QTEST_GUILESS_MAIN(TstMasovno)
#include "tst_masovno.moc"
