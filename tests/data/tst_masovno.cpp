// The bulk engine: one column of the selected articles, or their rows of a table, in one call.
#include "data/Masovno.h"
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
    for (int i = 1; i <= koliko; ++i) x << s.izBaze(u"SELECT id FROM Artikli WHERE sifra = ?"_qs, {u"A%1"_qs.arg(i, 5, 10, QChar(u'0'))}).toLongLong();
    return x;
}

// A fingerprint of what the bulk engine may touch: every article's flags, prices and texts, and
// the number of rows of the tables that hang on articles.
QString stanje(DataShop& s)
{
    QStringList t;
    t << s.izBaze(u"SELECT group_concat(id || ':' || COALESCE(Status, '') || ':' || COALESCE(Porez, '') || ':' || "
                  "COALESCE(OpcijaText1, '') || ':' || COALESCE(Garancija, ''), ';') FROM (SELECT * FROM Artikli ORDER BY id)"_qs)
             .toString();
    for (const char* tablica : {"Artikli", "Opisi", "SEO", "Slike", "Artikli_Lang", "Opisi_Lang", "SEO_Lang", "Mapping", "ArtikliReview", "Kompleti"})
        t << s.izBaze(u"SELECT COUNT(*) FROM %1"_qs.arg(QLatin1String(tablica))).toString();
    return t.join(u'|');
}

}  // namespace

class TstMasovno : public QObject {
    Q_OBJECT
private slots:
    void tekstOdabira();
    void postavljanje_data();
    void postavljanje();
    void odbijenoPostavljanje_data();
    void odbijenoPostavljanje();
    void bazaSamaOdbija();
    void velikOdabir();
    void brisanjeArtikalaSOvisnima();
    void brisanjeDjeceArtikala();
    void odbijenoBrisanje_data();
    void odbijenoBrisanje();
    void neuspjeloBrisanjeNistaNeMijenja();
};

void TstMasovno::tekstOdabira()
{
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
    const QList<qint64> odabrani{svi[1], svi[3], svi[4]};
    const QString drugi = s.izBaze(u"SELECT COALESCE(%1, 'null') FROM Artikli WHERE id = ?"_qs.arg(stupac), {svi[0]}).toString();
    QStringList izvrseno;
    s.data.Baza.setTrace([&](db::TraceKind k, const QString& t) {
        if (k == db::TraceKind::Execute) izvrseno << t;
    });

    QCOMPARE(postaviStupac(s.data.Baza, data::tekstOdabira(odabrani), tablica, stupac, kljuc, vrijednost), 3);
    for (qint64 id : odabrani) {
        const QVariant v = s.izBaze(u"SELECT %1 FROM Artikli WHERE id = ?"_qs.arg(stupac), {id});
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
    QTest::newRow("another table") << ok << u"Users"_qs << u"Admin"_qs << u"Id"_qs << u"1"_qs << kNijeDopustenoIzmjena;
    QTest::newRow("the code") << ok << u"Artikli"_qs << u"sifra"_qs << u"Id"_qs << u"X"_qs << kNijeDopustenoIzmjena;
    QTest::newRow("a column that is a statement") << ok << u"Artikli"_qs << u"Status = 1, PriceMP"_qs << u"Id"_qs << u"0"_qs
                                                  << kNijeDopustenoIzmjena;
    QTest::newRow("another key") << ok << u"Artikli"_qs << u"Status"_qs << u"sifra"_qs << u"1"_qs << kNijeDopustenoIzmjena;
    QTest::newRow("selection with a statement") << u"1,2) OR (1=1"_qs << u"Artikli"_qs << u"Status"_qs << u"Id"_qs << u"0"_qs
                                                << kLosOdabir;
    QTest::newRow("selection with blanks") << u"1, 2"_qs << u"Artikli"_qs << u"Status"_qs << u"Id"_qs << u"0"_qs << kLosOdabir;
    QTest::newRow("empty selection") << QString() << u"Artikli"_qs << u"Status"_qs << u"Id"_qs << u"0"_qs << kLosOdabir;
    QTest::newRow("doubled comma") << u"1,,2"_qs << u"Artikli"_qs << u"Status"_qs << u"Id"_qs << u"0"_qs << kLosOdabir;
    QTest::newRow("leading comma") << u",1,2"_qs << u"Artikli"_qs << u"Status"_qs << u"Id"_qs << u"0"_qs << kLosOdabir;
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
    const qint64 najveci = s.izBaze(u"SELECT MAX(id) FROM Artikli"_qs).toLongLong();
    while (odabrani.size() < 100000) odabrani << najveci + odabrani.size();
    const QString odabir = data::tekstOdabira(odabrani);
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
    db::StoredProc p(s.data.Baza, u"A_Update_Table"_qs);
    p.in(u"ArtiklIdString"_qs, u"1,2"_qs).in(u"Table"_qs, u"Users"_qs).in(u"Column"_qs, u"Admin"_qs).in(u"KeyField"_qs, u"Id"_qs).in(u"Value"_qs, u"1"_qs);
    QVERIFY_THROWS_EXCEPTION(db::DbError, p.exec());
    db::StoredProc d(s.data.Baza, u"A_Delete_Table"_qs);
    d.in(u"ArtiklIdString"_qs, u"1); DELETE FROM Artikli; --"_qs).in(u"Table"_qs, u"Opisi"_qs).in(u"KeyField"_qs, u"ArtiklId"_qs);
    QVERIFY_THROWS_EXCEPTION(db::DbError, d.exec());
    QCOMPARE(stanje(s), prije);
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
    s.uBazu(u"INSERT INTO Kompleti (GlavnaSifra, Sifra, GlavniArtiklId, ArtiklId) VALUES ('A00001', 'A00002', ?, ?)"_qs, {svi[0], svi[1]});
    const auto broj = [&](const char* tablica, const QString& uvjet) {
        return s.izBaze(u"SELECT COUNT(*) FROM %1 WHERE %2"_qs.arg(QLatin1String(tablica), uvjet)).toInt();
    };
    const QString ostali = u"(SELECT sifra FROM Artikli WHERE id IN (%1, %2))"_qs.arg(svi[0]).arg(svi[3]);
    const int ostaliOpisi = broj("Opisi", u"sifra IN "_qs + ostali);
    QVERIFY(ostaliOpisi > 0);

    QCOMPARE(obrisiRetke(s.data.Baza, data::tekstOdabira({svi[1], svi[2]}), u"Artikli"_qs, u"Id"_qs), 2);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Artikli WHERE sifra IN ('A00002', 'A00003')"_qs).toInt(), 0);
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
    s.uBazu(u"CREATE TRIGGER artikl_zasticen BEFORE DELETE ON Artikli WHEN OLD.sifra = 'A00003' "
            "BEGIN SELECT RAISE(ABORT, 'zaštićen'); END"_qs);
    const QString prije = stanje(s);
    QVERIFY_THROWS_EXCEPTION(db::DbError, obrisiRetke(s.data.Baza, data::tekstOdabira(svi), u"Artikli"_qs, u"Id"_qs));
    QCOMPARE(stanje(s), prije);
}

QTEST_GUILESS_MAIN(TstMasovno)
#include "tst_masovno.moc"
