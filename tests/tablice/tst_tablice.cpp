#include "db/Connection.h"
#include "tablice/Citaci.h"
#include "tablice/Tablica.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tablice;

namespace {

// Runs one of the helper scripts with Debian's python (where openpyxl is); its standard output.
QByteArray python(const QString& skripta, const QStringList& argumenti)
{
    QProcess p;
    p.start(u"/usr/bin/python3"_qs, QStringList{QStringLiteral(PODACI) + u'/' + skripta} + argumenti);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s: %s", qPrintable(skripta), p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

// A cell as "kind:value" so that a wrong type fails as surely as a wrong value.
QString opis(const QVariant& v)
{
    if (!v.isValid()) return u"-"_qs;
    switch (v.typeId()) {
    case QMetaType::Double: return u"broj:"_qs + QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool: return v.toBool() ? u"bool:1"_qs : u"bool:0"_qs;
    case QMetaType::QDate: return u"datum:"_qs + v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return u"vrijeme:"_qs + v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
    case QMetaType::QString: return u"tekst:"_qs + v.toString();
    default: return u"?"_qs + QString::fromLatin1(v.typeName()) + u':' + v.toString();
    }
}

// Every row of the selected sheet: "number| cell| cell ...", and "| !reason" for a row that
// does not fit the file.
QStringList redovi(Citac& c, int koliko = -1)
{
    QStringList out;
    int broj = 0;
    QVariantList celije;
    while ((koliko < 0 || out.size() < koliko) && c.sljedeciRed(broj, celije)) {
        QStringList dijelovi{QString::number(broj)};
        for (const QVariant& v : std::as_const(celije)) dijelovi << opis(v);
        if (!c.greskaReda().isEmpty()) dijelovi << u'!' + c.greskaReda();
        out << dijelovi.join(u"| "_qs);
    }
    return out;
}

void pisi(const QString& datoteka, const QByteArray& bajtovi)
{
    QFile f(datoteka);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bajtovi), bajtovi.size());
}

QByteArray procitaj(const QString& datoteka)
{
    QFile f(datoteka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nema>");
}

// Every file in a folder, hidden ones too (a temporary file left behind would be one).
QStringList datoteke(const QString& mapa)
{
    return QDir(mapa).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// What openpyxl reads from a workbook: per sheet, its rows of cells ({"v", "t", "f"} or null).
QJsonArray openpyxl(const QString& datoteka)
{
    const QJsonDocument d = QJsonDocument::fromJson(python(u"openpyxl_citaj.py"_qs, {datoteka}));
    return d.object().value(u"sheets").toArray();
}

QString celija(const QJsonValue& c)
{
    if (c.isNull()) return u"-"_qs;
    const QJsonObject o = c.toObject();
    const QJsonValue v = o.value(u"v");
    const QString vrijednost = v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.isBool() ? QString::number(v.toBool()) : v.toString();
    return o.value(u"t").toString() + u':' + vrijednost + u" ["_qs + o.value(u"f").toString() + u']';
}

QStringList redoviJson(const QJsonArray& rows)
{
    QStringList out;
    for (const QJsonValue& r : rows) {
        QStringList dijelovi;
        for (const QJsonValue& c : r.toArray()) dijelovi << celija(c);
        out << dijelovi.join(u"| "_qs);
    }
    return out;
}

// A small database with the kinds of columns the shop has.
struct Baza {
    QTemporaryDir dir;
    db::Connection veza{u"tablice"_qs};
    Baza()
    {
        db::ConnectionParams p;
        p.file = dir.path() + u"/t.db"_qs;
        p.create = true;
        veza.open(p);
        veza.execute(u"CREATE TABLE Artikli (id INTEGER PRIMARY KEY, sifra VARCHAR(30), artikl NVARCHAR(200), PriceMP REAL, "
                     "Iznos DECIMAL(18,2), Skladiste INTEGER, Datum TEXT, Opis TEXT)"_qs);
    }
};

}  // namespace

class TestTablice : public QObject {
    Q_OBJECT

private slots:
    void stupci_data();
    void stupci();
    void xlsxOdOpenpyxl();
    void xlsxRucnoNapravljen();
    void ostecene_data();
    void ostecene();
    void csv_data();
    void csv();
    void citacPoSadrzaju_data();
    void citacPoSadrzaju();
    void formuleBezRezultata();
    void listoviNaDvaNacina_data();
    void listoviNaDvaNacina();
    void citanjeUnaprijed();
    void xls();
    void izvozCitaOpenpyxl();
    void pisacVrste();
    void izvozNapredakIOdustajanje();
    void izvozGreske();
    void izvozCuvaStaruDatoteku_data();
    void izvozCuvaStaruDatoteku();
    void izvozCuvaPodvlake();
};

void TestTablice::stupci_data()
{
    QTest::addColumn<QString>("slova");
    QTest::addColumn<int>("stupac");
    QTest::addColumn<bool>("obratno");   // slovaStupca(stupac) gives the letters back
    QTest::newRow("A") << u"A"_qs << 0 << true;
    QTest::newRow("Z") << u"Z"_qs << 25 << true;
    QTest::newRow("AA") << u"AA"_qs << 26 << true;
    QTest::newRow("AZ") << u"AZ"_qs << 51 << true;
    QTest::newRow("BA") << u"BA"_qs << 52 << true;
    QTest::newRow("ZZ") << u"ZZ"_qs << 701 << true;
    QTest::newRow("AAA") << u"AAA"_qs << 702 << true;
    QTest::newRow("XFD") << u"XFD"_qs << 16383 << true;
    QTest::newRow("mala slova") << u"ab"_qs << 27 << false;
    QTest::newRow("prazno") << QString() << -1 << false;
    QTest::newRow("s brojem") << u"A1"_qs << -1 << false;
    QTest::newRow("četiri slova") << u"AAAA"_qs << -1 << false;
    QTest::newRow("kvačica") << u"Č"_qs << -1 << false;
    QTest::newRow("razmak") << u" A"_qs << -1 << false;
}

void TestTablice::stupci()
{
    QFETCH(QString, slova);
    QFETCH(int, stupac);
    QFETCH(bool, obratno);
    QCOMPARE(stupacIzSlova(slova), stupac);
    if (obratno) QCOMPARE(slovaStupca(stupac), slova);
}

void TestTablice::xlsxOdOpenpyxl()
{
    QTemporaryDir dir;
    const QString datoteka = dir.path() + u"/openpyxl.XLSX"_qs;
    python(u"openpyxl_pisi.py"_qs, {datoteka});
    auto c = otvori(datoteka);
    QCOMPARE(c->listovi(), (QStringList{u"Artikli"_qs, u"Drugi list"_qs, u"Veliki"_qs}));
    const QStringList prvi = {
        u"1| tekst:Šifra| tekst:Naziv| tekst:Cijena| tekst:Datum| tekst:Vrijeme| tekst:Aktivan| tekst:Napomena"_qs,
        u"2| tekst:A-1| tekst:Čaša \"kristal\" <&>| broj:12.5| datum:2024-02-29| vrijeme:2024-03-01 14:30:15| bool:1"_qs,
        u"3| tekst:B-2| -| broj:0| -| -| bool:0| tekst:x"_qs,
        u"5| -| -| -| datum:1999-12-31| -| -| -| broj:-3.25"_qs,
        u"6| -| tekst:#N/A| broj:1234567"_qs,
    };
    QCOMPARE(redovi(*c), prvi);
    c->odaberiList(1);
    QCOMPARE(redovi(*c), (QStringList{u"1| tekst:jedan"_qs, u"2| -| broj:42"_qs,
                                      u"3| -| -| datum:2020-01-02| broj:7.5| broj:8.25| vrijeme:2021-06-07 08:09:00| vrijeme:1899-12-30 18:00:00"_qs}));
    // The big sheet is read as it is unpacked, cell by cell.
    c->odaberiList(2);
    int broj = 0, redova = 0;
    QVariantList celije;
    const QDate pocetak(2020, 1, 1);
    while (c->sljedeciRed(broj, celije)) {
        ++redova;
        QCOMPARE(broj, redova);
        QCOMPARE(celije.size(), 4);
        QCOMPARE(opis(celije[0]), opis(double(redova)));
        QCOMPARE(opis(celije[1]), opis(QStringLiteral("red %1").arg(redova)));
        QCOMPARE(opis(celije[2]), opis(pocetak.addDays(redova % 1000)));
        QCOMPARE(opis(celije[3]), opis(redova * 0.5));
    }
    QCOMPARE(redova, 10000);
    // Back to the first sheet: from its top again.
    c->odaberiList(0);
    QCOMPARE(redovi(*c, 2), prvi.mid(0, 2));
}

void TestTablice::xlsxRucnoNapravljen()
{
    QTemporaryDir dir;
    python(u"rucno_xlsx.py"_qs, {dir.path()});
    auto c = otvori(dir.path() + u"/rucno.xlsx"_qs);
    QCOMPARE(c->listovi(), (QStringList{u"Prvi"_qs, u"Prazan"_qs}));
    QCOMPARE(redovi(*c), (QStringList{
                             u"2| -| tekst:obični <tekst> & \"navodnici\"| -| tekst:bogat "_qs,
                             u"3| tekst:rezultat| broj:3| bool:1| tekst:#DIV/0!"_qs,
                             // The 1904 calendar; a format with "d" only in quotes is a number.
                             u"6| datum:1904-01-01| broj:1.5| tekst:red\ndrugi"_qs,
                         }));
    c->odaberiList(1);
    QCOMPARE(redovi(*c), QStringList());
    QVERIFY_THROWS_EXCEPTION(Greska, c->odaberiList(2));
}

void TestTablice::ostecene_data()
{
    QTest::addColumn<QString>("datoteka");
    QTest::addColumn<QString>("poruka");
    QTest::newRow("zip bez tablice") << u"nije_tablica.xlsx"_qs << u"Datoteka \"%1\" nije ispravna .xlsx tablica (nema dijela \"xl/workbook.xml\")."_qs;
    QTest::newRow("nije zip") << u"nije_zip.xlsx"_qs << u"Datoteka \"%1\" nije ispravna .xlsx tablica."_qs;
    QTest::newRow("odrezan xml") << u"odrezan.xlsx"_qs << u"Tablica \"%1\" je oštećena (dio \"knjiga/listovi/a.xml\", redak 1)."_qs;
    QTest::newRow("niz izvan popisa") << u"los_niz.xlsx"_qs << u"Tablica \"%1\" je oštećena (dio \"knjiga/listovi/a.xml\")."_qs;
    QTest::newRow("nije xls") << u"nije.xls"_qs << u"Datoteka \"%1\" nije ispravna .xls tablica."_qs;
    QTest::newRow("ni tablica ni tekst") << u"tablica.ods"_qs << u"Datoteka \"%1\" nije tablica (.xlsx, .xls ili .csv)."_qs;
    QTest::newRow("ne postoji") << u"nema.csv"_qs << u"Datoteka \"%1\" ne postoji."_qs;
}

void TestTablice::ostecene()
{
    QFETCH(QString, datoteka);
    QFETCH(QString, poruka);
    QTemporaryDir dir;
    python(u"rucno_xlsx.py"_qs, {dir.path()});
    pisi(dir.path() + u"/nije.xls"_qs, QByteArray("\xD0\xCF\x11\xE0 ovo nije tablica", 20));
    pisi(dir.path() + u"/tablica.ods"_qs, QByteArray("\x00\x01binarno\x00", 10));
    const QString put = dir.path() + u'/' + datoteka;
    QString dobivena;
    try {
        auto c = otvori(put);
        for (int l = 0; l < c->listovi().size(); ++l) {
            c->odaberiList(l);
            redovi(*c);
        }
    } catch (const Greska& g) {
        dobivena = g.poruka();
    }
    QCOMPARE(dobivena, poruka.arg(put));
}

void TestTablice::csv_data()
{
    QTest::addColumn<QByteArray>("bajtovi");
    QTest::addColumn<QStringList>("ocekivano");
    QTest::newRow("točka-zarez") << QByteArray("a;b;c\n1;;3\n") << QStringList{u"1| tekst:a| tekst:b| tekst:c"_qs, u"2| tekst:1| -| tekst:3"_qs};
    QTest::newRow("zarez") << QByteArray("a,b;c,d\r\n12,5\r\n") << QStringList{u"1| tekst:a| tekst:b;c| tekst:d"_qs, u"2| tekst:12| tekst:5"_qs};
    QTest::newRow("tabulator") << QByteArray("a\tb,c\td\n") << QStringList{u"1| tekst:a| tekst:b,c| tekst:d"_qs};
    QTest::newRow("navodnici") << QByteArray("\"a;b\";\"rekao je \"\"da\"\"\";\"\"\n")
                               << QStringList{u"1| tekst:a;b| tekst:rekao je \"da\""_qs};
    QTest::newRow("razdjelnik u navodnicima se ne broji") << QByteArray("\"x,y,z\";b\n")
                                                          << QStringList{u"1| tekst:x,y,z| tekst:b"_qs};
    QTest::newRow("prijelom u navodnicima") << QByteArray("\"prvi\nred\";x\r\n\"a\r\nb\";y\nz;w")
                                            << QStringList{u"1| tekst:prvi\nred| tekst:x"_qs, u"2| tekst:a\r\nb| tekst:y"_qs, u"3| tekst:z| tekst:w"_qs};
    QTest::newRow("prazni redovi") << QByteArray("a;b\n\n;;\nc\n") << QStringList{u"1| tekst:a| tekst:b"_qs, u"4| tekst:c"_qs};
    QTest::newRow("UTF-8 s BOM") << QByteArray("\xEF\xBB\xBF\xC4\x8D\xC4\x87;\xC5\xBE\xC5\xA1\xC4\x91\n")
                                 << QStringList{u"1| tekst:čć| tekst:žšđ"_qs};
    QTest::newRow("UTF-8 bez BOM") << QByteArray("\xC4\x8C\xC4\x86\xC5\xBD;\xC5\xA0\xC4\x90\n") << QStringList{u"1| tekst:ČĆŽ| tekst:ŠĐ"_qs};
    QTest::newRow("Windows-1250") << QByteArray("\xE8\xE6\x9E\x9A\xF0;\xC8\xC6\x8E\x8A\xD0;\x80\n")
                                  << QStringList{u"1| tekst:čćžšđ| tekst:ČĆŽŠĐ| tekst:€"_qs};
    // The file decides its encoding; a row that does not fit it is read, marked and reported.
    const QString nijeUtf8 = u"!redak ima bajtove koji nisu ispravan UTF-8, a ostatak datoteke je u UTF-8."_qs;
    QTest::newRow("UTF-8 s jednim neispravnim bajtom")
        << QByteArray("\xC4\x8D\xC4\x87;\xC5\xBE\na\xFF" "b;c\n\xC5\xA1\n")
        << QStringList{u"1| tekst:čć| tekst:ž"_qs, u"2| tekst:a\uFFFDb| tekst:c| "_qs + nijeUtf8, u"3| tekst:š"_qs};
    QTest::newRow("UTF-8 odrezan na kraju") << QByteArray("\xC4\x8D\xC4\x87\n\xC4")
                                           << QStringList{u"1| tekst:čć"_qs, u"2| tekst:\uFFFD| "_qs + nijeUtf8};
    QTest::newRow("UTF-8 s BOM i neispravnim bajtom") << QByteArray("\xEF\xBB\xBF\xE8\xE6\nx\n")
                                                      << QStringList{u"1| tekst:\uFFFD\uFFFD| "_qs + nijeUtf8, u"2| tekst:x"_qs};
    QTest::newRow("Windows-1250 s retkom u UTF-8")
        << QByteArray("\xE8\xE6;\x9E\n\xE8\x9A\n\xC4\x8D\n")
        << QStringList{u"1| tekst:čć| tekst:ž"_qs, u"2| tekst:čš"_qs,
                       u"3| tekst:ÄŤ| !redak je zapisan u UTF-8, a ostatak datoteke u kodnoj stranici Windows-1250."_qs};
    QTest::newRow("Windows-1250 s bajtom izvan kodne stranice")
        << QByteArray("\xE8\x81\n") << QStringList{u"1| tekst:č\uFFFD| !redak ima bajtove kojih nema u kodnoj stranici Windows-1250 u kojoj je datoteka."_qs};
    QTest::newRow("prazna datoteka") << QByteArray() << QStringList();
    QTest::newRow("bez kraja retka") << QByteArray("x") << QStringList{u"1| tekst:x"_qs};
}

void TestTablice::csv()
{
    QFETCH(QByteArray, bajtovi);
    QFETCH(QStringList, ocekivano);
    QTemporaryDir dir;
    const QString datoteka = dir.path() + u"/popis.CSV"_qs;
    pisi(datoteka, bajtovi);
    auto c = otvori(datoteka);
    QCOMPARE(c->listovi(), QStringList{u"popis"_qs});
    QCOMPARE(redovi(*c), ocekivano);
    c->odaberiList(0);
    QCOMPARE(redovi(*c), ocekivano);
}

// The reader is chosen by what the file holds, not by its name.
void TestTablice::citacPoSadrzaju_data()
{
    QTest::addColumn<QString>("ime");
    QTest::addColumn<QString>("sadrzaj");   // xlsx, xls or csv
    QTest::addColumn<QString>("prviRed");
    QTest::newRow("xlsx nazvan .xls") << u"izvoz.xls"_qs << u"xlsx"_qs << u"1| tekst:Šifra| broj:12.5"_qs;
    QTest::newRow("xls nazvan .xlsx") << u"stara.xlsx"_qs << u"xls"_qs << u"1| tekst:Šifra| tekst:Naziv| tekst:Cijena| tekst:Datum"_qs;
    QTest::newRow("CSV nazvan .xls") << u"cjenik.xls"_qs << u"csv"_qs << u"1| tekst:Šifra| tekst:12,5"_qs;
    QTest::newRow("CSV nazvan .txt") << u"cjenik.txt"_qs << u"csv"_qs << u"1| tekst:Šifra| tekst:12,5"_qs;
    QTest::newRow("CSV bez nastavka") << u"cjenik"_qs << u"csv"_qs << u"1| tekst:Šifra| tekst:12,5"_qs;
}

void TestTablice::citacPoSadrzaju()
{
    QFETCH(QString, ime);
    QFETCH(QString, sadrzaj);
    QFETCH(QString, prviRed);
    QTemporaryDir dir;
    const QString datoteka = dir.path() + u'/' + ime;
    if (sadrzaj == u"xlsx") {
        Pisac p(datoteka);
        p.red({u"Šifra"_qs, 12.5});
        p.zatvori();
    } else if (sadrzaj == u"xls") {
        python(u"biff8_xls.py"_qs, {datoteka});
    } else {
        pisi(datoteka, "\xC5\xA0ifra;12,5\n");
    }
    auto c = otvori(datoteka);
    QCOMPARE(redovi(*c, 1), QStringList{prviRed});
}

// A formula without a calculated result is an empty cell, not a damaged workbook.
void TestTablice::formuleBezRezultata()
{
    QTemporaryDir dir;
    python(u"rucno_xlsx.py"_qs, {dir.path()});
    auto c = otvori(dir.path() + u"/formule.xlsx"_qs);
    QCOMPARE(redovi(*c), (QStringList{u"1| -| broj:2"_qs, u"2| tekst:poslije"_qs}));

    // As openpyxl writes a formula.
    const QString datoteka = dir.path() + u"/openpyxl_formula.xlsx"_qs;
    QProcess p;
    p.start(u"/usr/bin/python3"_qs, {u"-c"_qs, u"import sys, openpyxl\n"
                                      "wb = openpyxl.Workbook()\n"
                                      "wb.active.append(['=SUM(B1:C1)', 1, 2])\n"
                                      "wb.active.append(['zadnji'])\n"
                                      "wb.save(sys.argv[1])\n"_qs,
                            datoteka});
    QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
    c = otvori(datoteka);
    QCOMPARE(redovi(*c), (QStringList{u"1| -| broj:1| broj:2"_qs, u"2| tekst:zadnji"_qs}));
}

// A plain sheet is read straight from its bytes, anything else through QXmlStreamReader: both
// give the same rows, and the same error.
void TestTablice::listoviNaDvaNacina_data()
{
    QTest::addColumn<QString>("datoteka");
    QTest::addColumn<bool>("izravno");   // read without QXmlStreamReader
    QTest::newRow("openpyxl") << u"openpyxl.xlsx"_qs << true;
    QTest::newRow("naš izvoz") << u"pisac.xlsx"_qs << true;
    QTest::newRow("ručno, s prefiksima") << u"rucno.xlsx"_qs << true;
    QTest::newRow("formule") << u"formule.xlsx"_qs << true;
    QTest::newRow("komentari, entiteti, CR LF") << u"posebni.xlsx"_qs << true;
    QTest::newRow("CDATA nakon dva reda") << u"cdata.xlsx"_qs << false;
    QTest::newRow("drugo kodiranje") << u"latin2.xlsx"_qs << false;
    QTest::newRow("odrezan") << u"odrezan.xlsx"_qs << false;
    QTest::newRow("niz izvan popisa") << u"los_niz.xlsx"_qs << true;
}

void TestTablice::listoviNaDvaNacina()
{
    QFETCH(QString, datoteka);
    QFETCH(bool, izravno);
    QTemporaryDir dir;
    python(u"rucno_xlsx.py"_qs, {dir.path()});
    python(u"openpyxl_pisi.py"_qs, {dir.path() + u"/openpyxl.xlsx"_qs});
    {
        Pisac p(dir.path() + u"/pisac.xlsx"_qs);
        p.red({u"<&> \"'"_qs, u"_x005F_x0041_"_qs, u"red\r\ndrugi"_qs, 1.5, QDate(2024, 2, 29), true});
        p.red({QVariant(), u"  razmaci  "_qs, QDateTime(QDate(2000, 1, 2), QTime(3, 4, 5)), qint64(-7)});
        p.zatvori();
    }
    const QString put = dir.path() + u'/' + datoteka;
    auto sve = [&](detail::CitanjeListova nacin) {
        QStringList out;
        try {
            auto c = detail::otvoriXlsx(put, nacin);
            for (int l = 0; l < c->listovi().size(); ++l) {
                c->odaberiList(l);
                out += redovi(*c);
            }
        } catch (const Greska& g) {
            out << u"greška: "_qs + g.poruka();
        }
        return out;
    };
    const QStringList xml = sve(detail::CitanjeListova::SamoXml);
    QVERIFY(!xml.isEmpty());
    QCOMPARE(sve(detail::CitanjeListova::Brzo), xml);
    const QStringList brzo = sve(detail::CitanjeListova::SamoBrzo);
    if (izravno) QCOMPARE(brzo, xml);
    else QVERIFY2(brzo != xml, qPrintable(brzo.join(u'\n')));
    if (datoteka == u"posebni.xlsx")
        QCOMPARE(xml, (QStringList{u"1| tekst: a & b <c> \"d\" 'e' | tekst:čćž?| tekst:red\ndrugi\ntreći| broj:2500"_qs,
                                   u"3| -| bool:1| -| tekst:poslije praznog"_qs}));
    if (datoteka == u"cdata.xlsx")
        QCOMPARE(xml, (QStringList{u"1| broj:1"_qs, u"2| broj:2"_qs, u"3| tekst:<treći>"_qs, u"4| broj:4"_qs}));
}

// Read ahead on another thread, a sheet gives the very rows, row errors and error the reader
// itself gives, in the same order; it can be left or started again at any point.
void TestTablice::citanjeUnaprijed()
{
    QTemporaryDir dir;
    python(u"rucno_xlsx.py"_qs, {dir.path()});
    const QString velika = dir.path() + u"/velika.xlsx"_qs;
    python(u"openpyxl_pisi.py"_qs, {velika});
    const QString csv = dir.path() + u"/redovi.csv"_qs;
    pisi(csv, "\xC4\x8D;1\nx\xFFy;2\n\xC5\xA1;3\n");
    // Every row, then the error the reading ended with.
    auto sve = [](Citac& c) {
        QStringList out;
        try {
            for (int l = 0; l < c.listovi().size(); ++l) {
                c.odaberiList(l);
                out += redovi(c);
            }
        } catch (const Greska& g) {
            out << u"greška: "_qs + g.poruka();
        }
        return out;
    };
    for (const QString& ime : {u"velika.xlsx"_qs, u"odrezan.xlsx"_qs, u"redovi.csv"_qs}) {
        const QString datoteka = dir.path() + u'/' + ime;
        auto izravno = otvori(datoteka);
        const QStringList ocekivano = sve(*izravno);
        QVERIFY2(!ocekivano.isEmpty(), qPrintable(ime));
        auto unaprijed = citajUnaprijed(otvori(datoteka));
        QCOMPARE(sve(*unaprijed), ocekivano);
    }
    QVERIFY(sve(*citajUnaprijed(otvori(dir.path() + u"/odrezan.xlsx"_qs))).last().startsWith(u"greška: "_qs));
    // Left after one row of the 10,000 while the reader waits for room: it stops.
    auto c = citajUnaprijed(otvori(velika));
    c->odaberiList(2);
    QCOMPARE(redovi(*c, 1), QStringList{u"1| broj:1| tekst:red 1| datum:2020-01-02| broj:0.5"_qs});
    QTest::qWait(50);
    c.reset();
}

void TestTablice::xls()
{
    QTemporaryDir dir;
    const QString datoteka = dir.path() + u"/stara.xls"_qs;
    python(u"biff8_xls.py"_qs, {datoteka});
    auto c = otvori(datoteka);
    QCOMPARE(c->listovi(), (QStringList{u"Cjenik"_qs, u"Drugi"_qs}));
    QCOMPARE(redovi(*c), (QStringList{
                             u"1| tekst:Šifra| tekst:Naziv| tekst:Cijena| tekst:Datum"_qs,
                             u"2| tekst:A-1| tekst:Čaša \"kristal\"| broj:12.5| datum:2024-02-29"_qs,
                             u"4| tekst:B-2| -| broj:-7| vrijeme:2024-03-01 14:30:00"_qs,
                         }));
    c->odaberiList(1);
    QCOMPARE(redovi(*c), (QStringList{u"1| -| broj:42"_qs}));
}

void TestTablice::izvozCitaOpenpyxl()
{
    Baza b;
    const QString dug = QString(u'ž').repeated(300);
    b.veza.execute(u"INSERT INTO Artikli VALUES (1, 'A-1', ?, 12.5, 10, 3, '2024-02-29 14:30:00', ?)"_qs,
                   {u"Čaša \"kristal\" <&> ]]>"_qs, dug});
    b.veza.execute(u"INSERT INTO Artikli VALUES (2, '2024-01-05', NULL, 1234567.891, 0.1, NULL, '2024-01-05', 'x')"_qs);
    b.veza.execute(u"INSERT INTO Artikli VALUES (3, 'C', '', -2, NULL, -4, 'nije datum', NULL)"_qs);
    QTemporaryDir dir;
    const QString datoteka = dir.path() + u"/Artikli.xlsx"_qs;
    QCOMPARE(izvezi(b.veza, u"SELECT * FROM Artikli WHERE id >= :od ORDER BY id"_qs, {{u"od"_qs, 1}}, datoteka), qint64(3));
    const QJsonArray listovi = openpyxl(datoteka);
    QCOMPARE(listovi.size(), 1);
    const QStringList ocekivano = {
        u"text:id [General]| text:sifra [General]| text:artikl [General]| text:PriceMP [General]| text:Iznos [General]| "
        "text:Skladiste [General]| text:Datum [General]| text:Opis [General]"_qs,
        u"number:1 [General]| text:A-1 [General]| text:Čaša \"kristal\" <&> ]]> [General]| number:12.5 [#,##0.00]| "
        "number:10 [#,##0.00]| number:3 [General]| datetime:2024-02-29 14:30:00 [d.m.yyyy h:mm:ss]| text:%1 [General]"_qs.arg(dug),
        // A code that looks like a date stays text; a date without a time gets the date format.
        u"number:2 [General]| text:2024-01-05 [General]| -| number:1234567.891 [#,##0.00]| number:0.1 [#,##0.00]| -| "
        "datetime:2024-01-05 00:00:00 [d.m.yyyy]| text:x [General]"_qs,
        u"number:3 [General]| text:C [General]| -| number:-2 [#,##0.00]| -| number:-4 [General]| text:nije datum [General]| -"_qs,
    };
    QCOMPARE(redoviJson(listovi[0].toObject().value(u"rows").toArray()), ocekivano);
    // Our own reader finds the same.
    auto c = otvori(datoteka);
    const QStringList nasi = redovi(*c);
    QCOMPARE(nasi.size(), 4);
    QCOMPARE(nasi[1], u"2| broj:1| tekst:A-1| tekst:Čaša \"kristal\" <&> ]]>| broj:12.5| broj:10| broj:3| vrijeme:2024-02-29 14:30:00| tekst:"_qs + dug);
    QCOMPARE(nasi[2], u"3| broj:2| tekst:2024-01-05| -| broj:1234567.891| broj:0.1| -| datum:2024-01-05| tekst:x"_qs);
}

void TestTablice::pisacVrste()
{
    QTemporaryDir dir;
    const QString datoteka = dir.path() + u"/vrste.xlsx"_qs;
    const QString predug = QString(u'a').repeated(32766) + u"😀višak"_qs;
    {
        Pisac p(datoteka, u"Moj/list: [1]"_qs);
        p.red({u"Tekst"_qs, u"Da"_qs, u"Datum"_qs, u"Vrijeme"_qs, u"Sat"_qs, u"Stari"_qs, u"NaN"_qs, u"Cijeli"_qs});
        p.red({predug, true, QDate(2024, 12, 31), QDateTime(QDate(2000, 3, 1), QTime(23, 59, 30)), QTime(6, 30), QDate(1899, 5, 17),
               std::nan(""), qint64(-9007199254740)});
        p.red({QVariant(), false, QDate(), QVariant(QMetaType::fromType<QString>()), QVariant(), QDate(1900, 2, 28)});
        QCOMPARE(p.redova(), qint64(3));
        p.zatvori();
        QVERIFY_THROWS_EXCEPTION(Greska, p.red({1}));
    }
    const QJsonArray listovi = openpyxl(datoteka);
    QCOMPARE(listovi[0].toObject().value(u"name").toString(), u"Moj_list_ _1_"_qs);
    const QStringList r = redoviJson(listovi[0].toObject().value(u"rows").toArray());
    QCOMPARE(r.size(), 3);
    // The text is cut at 32,767 characters, before a character that would be split.
    const QString cijeli = u"text:%1 [General]"_qs.arg(QString(u'a').repeated(32766));
    QVERIFY2(r[1].startsWith(cijeli + u"| "_qs), qPrintable(r[1].mid(32760, 40)));
    QCOMPARE(r[1].mid(cijeli.size() + 2),
             u"bool:1 [General]| datetime:2024-12-31 00:00:00 [d.m.yyyy]| "
             "datetime:2000-03-01 23:59:30 [d.m.yyyy h:mm:ss]| time:06:30:00 [h:mm:ss]| "
             "text:17.5.1899 [General]| -| number:-9007199254740 [General]"_qs);
    QCOMPARE(r[2], u"-| bool:0 [General]| -| -| -| text:28.2.1900 [General]| -| -"_qs);
}

void TestTablice::izvozNapredakIOdustajanje()
{
    Baza b;
    b.veza.execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                   "INSERT INTO Artikli (id, sifra, PriceMP) SELECT i, 'S' || i, i * 1.5 FROM n"_qs);
    QTemporaryDir dir;
    const QString datoteka = dir.path() + u"/svi.xlsx"_qs;
    QList<qint64> javljeno;
    QCOMPARE(izvezi(b.veza, u"SELECT id, sifra, PriceMP FROM Artikli ORDER BY id"_qs, {}, datoteka,
                    [&](qint64 n) { javljeno << n; return true; }),
             qint64(2500));
    QCOMPARE(javljeno, (QList<qint64>{1000, 2000}));
    auto c = otvori(datoteka);
    const QStringList r = redovi(*c);
    QCOMPARE(r.size(), 2501);
    QCOMPARE(r.last(), u"2501| broj:2500| tekst:S2500| broj:3750"_qs);

    // Stopped at the first report: the file written before stays as it was, nothing else is left.
    const QByteArray prije = procitaj(datoteka);
    javljeno.clear();
    QCOMPARE(izvezi(b.veza, u"SELECT * FROM Artikli"_qs, {}, datoteka, [&](qint64 n) { javljeno << n; return false; }), qint64(-1));
    QCOMPARE(javljeno, QList<qint64>{1000});
    QCOMPARE(procitaj(datoteka), prije);
    QCOMPARE(datoteke(dir.path()), QStringList{u"svi.xlsx"_qs});
    // The connection is free for the next statement.
    QCOMPARE(b.veza.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), 2500);
}

void TestTablice::izvozGreske()
{
    Baza b;
    QTemporaryDir dir;
    const QString nemaMape = dir.path() + u"/nema/a.xlsx"_qs;
    try {
        izvezi(b.veza, u"SELECT * FROM Artikli"_qs, {}, nemaMape);
        QFAIL("no error for a folder that does not exist");
    } catch (const Greska& g) {
        QCOMPARE(g.poruka(), u"U datoteku \"%1\" se ne može pisati."_qs.arg(nemaMape));
    }
    QVERIFY_THROWS_EXCEPTION(Greska, Pisac(dir.path()));
    const QString datoteka = dir.path() + u"/a.xlsx"_qs;
    try {
        izvezi(b.veza, u"SELECT nema_stupca FROM Artikli"_qs, {}, datoteka);
        QFAIL("no error for a wrong statement");
    } catch (const Greska& g) {
        QVERIFY2(g.poruka().startsWith(u"Izvoz nije uspio: "_qs), qPrintable(g.poruka()));
        QVERIFY2(g.poruka().contains(u"nema_stupca"_qs), qPrintable(g.poruka()));
    }
    QVERIFY(!QFile::exists(datoteka));
    QCOMPARE(datoteke(dir.path()), QStringList());
    // A writer given up leaves nothing behind.
    {
        Pisac p(datoteka);
        p.red({1, 2});
    }
    QCOMPARE(datoteke(dir.path()), QStringList());
}

// The file the user already had stays as it was when the export fails or is given up.
void TestTablice::izvozCuvaStaruDatoteku_data()
{
    QTest::addColumn<QString>("nacin");
    QTest::newRow("greška baze usred izvoza") << u"baza"_qs;
    QTest::newRow("pogrešna naredba") << u"naredba"_qs;
    QTest::newRow("pisac napušten") << u"napusten"_qs;
    QTest::newRow("pisac odustao") << u"odustao"_qs;
    QTest::newRow("dovršen izvoz") << u"gotov"_qs;
}

void TestTablice::izvozCuvaStaruDatoteku()
{
    QFETCH(QString, nacin);
    Baza b;
    b.veza.execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                   "INSERT INTO Artikli (id, sifra) SELECT i, 'S' || i FROM n"_qs);
    QTemporaryDir dir;
    const QString datoteka = dir.path() + u"/Artikli.xlsx"_qs;
    pisi(datoteka, "stara tablica");
    bool greska = false;
    try {
        if (nacin == u"baza") {
            // Past the first rows written the database fails (an integer overflow).
            izvezi(b.veza, u"SELECT id, CASE WHEN id > 1200 THEN abs(-9223372036854775807 - 1) ELSE id END FROM Artikli ORDER BY id"_qs,
                   {}, datoteka);
        } else if (nacin == u"naredba") {
            izvezi(b.veza, u"SELECT nema_stupca FROM Artikli"_qs, {}, datoteka);
        } else if (nacin == u"napusten") {
            Pisac p(datoteka);
            p.red({1, u"novi"_qs});
        } else if (nacin == u"odustao") {
            Pisac p(datoteka);
            p.red({1, u"novi"_qs});
            p.odustani();
            QVERIFY_THROWS_EXCEPTION(Greska, p.zatvori());
        } else {
            QCOMPARE(izvezi(b.veza, u"SELECT sifra FROM Artikli ORDER BY id"_qs, {}, datoteka), qint64(1500));
        }
    } catch (const Greska&) {
        greska = true;
    }
    QCOMPARE(greska, nacin == u"baza" || nacin == u"naredba");
    QCOMPARE(datoteke(dir.path()), QStringList{u"Artikli.xlsx"_qs});
    if (nacin != u"gotov") {
        QCOMPARE(procitaj(datoteka), QByteArray("stara tablica"));
        return;
    }
    auto c = otvori(datoteka);
    const QStringList r = redovi(*c);
    QCOMPARE(r.size(), 1501);
    QCOMPARE(r.last(), u"1501| tekst:S1500"_qs);
    // A file the workbook replaces keeps the permissions it had; a new one gets the usual ones.
    QVERIFY(QFileInfo(datoteka).permissions() & QFileDevice::ReadOther);
}

// A text that looks like Excel's escape "_xHHHH_" comes back as it was written.
void TestTablice::izvozCuvaPodvlake()
{
    QTemporaryDir dir;
    const QString datoteka = dir.path() + u"/tekst.xlsx"_qs;
    const QStringList tekstovi{u"x_x0041_y"_qs, u"_x005F_"_qs, u"a_X00e9_b_x0041_"_qs, u"_x004G_ i _x41_"_qs,
                               u"kontrolni \x01 znak"_qs, u"red\ndrugi"_qs};
    {
        Pisac p(datoteka);
        for (const QString& t : tekstovi) p.red({t});
        p.zatvori();
    }
    auto c = otvori(datoteka);
    QStringList procitano;
    for (const QString& r : redovi(*c)) procitano << r.section(u"| tekst:"_qs, 1);
    QCOMPARE(procitano, tekstovi);
}

QTEST_GUILESS_MAIN(TestTablice)
#include "tst_tablice.moc"
