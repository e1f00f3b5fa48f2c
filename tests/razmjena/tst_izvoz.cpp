#include "common/Lozinka.h"
#include "data/Data.h"
#include "data/Izvozi.h"
#include "db/Connection.h"
#include "embedded/EmbeddedShop.h"
#include "razmjena/ExportCustom.h"
#include "razmjena/ExportTable.h"
#include "razmjena/Izvoz.h"
#include "razmjena/IzvozXml.h"
#include "razmjena/Razmjena.h"
#include "support/TdsServer.h"
#include "support/TestKontekst.h"
#include "tablice/Tablica.h"
#include "support/DemoShop.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QString kLozinka = u"Admin-Tajna-1"_qs;

QByteArray procitaj(const QString& datoteka)
{
    QFile f(datoteka);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The rows of the first sheet of an .xlsx file as another program reads them (None as null), with
// Debian's python, where openpyxl is.
QJsonArray xlsxRedovi(const QString& datoteka)
{
    QProcess p;
    p.start(u"/usr/bin/python3"_qs, {u"-c"_qs, u"import json, sys, openpyxl\n"
                                      "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
                                      "print(json.dumps([list(r) for r in ws.iter_rows(values_only=True)], default=str))\n"_qs,
                            datoteka});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning().noquote() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// What the desktop was asked to open.
class Desktop : public QObject {
    Q_OBJECT
public:
    QList<QUrl> otvoreno;
    Desktop() { QDesktopServices::setUrlHandler(u"file"_qs, this, "otvori"); }
    ~Desktop() override { QDesktopServices::unsetUrlHandler(u"file"_qs); }
public slots:
    void otvori(const QUrl& url) { otvoreno << url; }
};

// The save dialog of the exports, answered with `odgovor` (empty: cancelled); what it proposed is kept.
struct Spremanje {
    QString odgovor;
    QStringList predlozeno, filteri;
    Spremanje()
    {
        razmjena::postaviSpremiKao([this](QWidget*, const QString& filter, const QString& ime) {
            predlozeno << ime;
            filteri << filter;
            return odgovor;
        });
    }
    ~Spremanje() { razmjena::postaviSpremiKao({}); }
};

// A demo shop in a temporary file, the test context logged in to it as the administrator with
// the Export menu's commands plugged in. `priprema` runs on the file before the login.
struct Trgovina {
    explicit Trgovina(const QStringList& priprema = {})
        : k(PostavkeKonteksta{.lozinka = kLozinka,
                              .korisnik = u"Admin"_qs,
                              .priprema = priprema,
                              .prikljuci = [](TestKontekst& k) { razmjena::prikljuciIzvoz(k); }})
    {
        k.upozorenja.clear();
        k.obavijesti.clear();
        k.statusi.clear();
    }
    db::Connection& baza() { return k.baza(); }
    QVariant izBaze(const QString& sql, const QVariantList& v = {}) { return k.scalar(sql, v); }
    QString put(const QString& ime) const { return k.dir.path() + u'/' + ime; }

    TestKontekst k;
};

// Runs `radnja` when a modal dialog of class T opens, then closes the dialog.
template <class T>
void kadSeOtvori(const std::function<void(T*)>& radnja, bool& vidjen)
{
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, t, [t, radnja, &vidjen] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d) return;
        t->stop();
        t->deleteLater();
        vidjen = true;
        radnja(d);
        d->reject();
    });
    t->start(5);
}

}  // namespace

class TstIzvoz : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void xmlFileAsWritten_data();
    void xmlFileAsWritten();
    void xmlCancelledOrUnwritableKeepsNoFile();
    void xmlOnSqlServerStreamsTheProcedure();

    void xmlCommandsWriteEveryRowAndOfferToOpen_data();
    void xmlCommandsWriteEveryRowAndOfferToOpen();
    void excelCommandsWriteWholeTables_data();
    void excelCommandsWriteWholeTables();
    void cancelledSaveDialogWritesNothing();
    void cancelInTheProgressWindowStopsTheExport();
    void dialogCommandsOpenTheirDialogs();

    void userTablesComeFromTheCatalogue();
    void tableNotInTheListIsRefused_data();
    void tableNotInTheListIsRefused();
    void tableExportProposesItsName_data();
    void tableExportProposesItsName();
    void tableNeedingDelimitingIsExported_data();
    void tableNeedingDelimitingIsExported();
    void secretColumnsAreNeverExported();
    void tableExportToSpreadsheet();

    void customExportHasCategoryNames();
    void customExportWritesTheRowsShown();
};

// ------------------------------------------------------------------ the XML format

void TstIzvoz::xmlFileAsWritten_data()
{
    QTest::addColumn<QString>("tablica");   // CREATE TABLE T ...
    QTest::addColumn<QVariantList>("redovi");   // each a QVariantList for INSERT INTO T VALUES
    QTest::addColumn<QByteArray>("ocekivano");

    const QByteArray bom = "\xEF\xBB\xBF";
    QTest::newRow("mixed-case names") << u"CREATE TABLE T (Sifra TEXT, PriceMP REAL, KateId INTEGER)"_qs
                                      << QVariantList{QVariantList{u"A-1"_qs, 12.5, 7}}
                                      << bom + "<Products>\r\n <Product>\r\n"
                                               "   <sifra><![CDATA[A-1]]></sifra>\r\n"
                                               "   <pricemp><![CDATA[12.5]]></pricemp>\r\n"
                                               "   <kateid><![CDATA[7]]></kateid>\r\n"
                                               " </Product>\r\n</Products>\r\n";
    QTest::newRow("numbers in full") << u"CREATE TABLE T (A REAL, B REAL, C REAL, D INTEGER)"_qs
                                     << QVariantList{QVariantList{1000000.0, 0.000001, -2.5, qint64(12345678901)}}
                                     << bom + "<Products>\r\n <Product>\r\n"
                                              "   <a><![CDATA[1000000]]></a>\r\n"
                                              "   <b><![CDATA[0.000001]]></b>\r\n"
                                              "   <c><![CDATA[-2.5]]></c>\r\n"
                                              "   <d><![CDATA[12345678901]]></d>\r\n"
                                              " </Product>\r\n</Products>\r\n";
    QTest::newRow("]]> inside a value") << u"CREATE TABLE T (Opis TEXT)"_qs
                                        << QVariantList{QVariantList{u"a]]>b]]>"_qs}}
                                        << bom + "<Products>\r\n <Product>\r\n"
                                                 "   <opis><![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]></opis>\r\n"
                                                 " </Product>\r\n</Products>\r\n";
    QTest::newRow("empty and null values") << u"CREATE TABLE T (A TEXT, B TEXT)"_qs
                                           << QVariantList{QVariantList{u""_qs, QVariant()}}
                                           << bom + "<Products>\r\n <Product>\r\n"
                                                    "   <a><![CDATA[]]></a>\r\n"
                                                    "   <b><![CDATA[]]></b>\r\n"
                                                    " </Product>\r\n</Products>\r\n";
    QTest::newRow("no rows") << u"CREATE TABLE T (A TEXT)"_qs << QVariantList{}
                             << bom + "<Products>\r\n</Products>\r\n";
    QTest::newRow("< and & unchanged") << u"CREATE TABLE T (Naziv TEXT)"_qs
                                       << QVariantList{QVariantList{u"<b>R&D</b> &amp;"_qs}}
                                       << bom + "<Products>\r\n <Product>\r\n"
                                                "   <naziv><![CDATA[<b>R&D</b> &amp;]]></naziv>\r\n"
                                                " </Product>\r\n</Products>\r\n";
    QTest::newRow("non-ASCII, two rows in order")
        << u"CREATE TABLE T (Naziv TEXT)"_qs << QVariantList{QVariantList{u"Čaša ćevapi žđš"_qs}, QVariantList{u"€ 5"_qs}}
        << bom + "<Products>\r\n <Product>\r\n"
                 "   <naziv><![CDATA[\xC4\x8C" "a\xC5\xA1" "a \xC4\x87" "evapi \xC5\xBE\xC4\x91\xC5\xA1]]></naziv>\r\n"
                 " </Product>\r\n <Product>\r\n"
                 "   <naziv><![CDATA[\xE2\x82\xAC 5]]></naziv>\r\n"
                 " </Product>\r\n</Products>\r\n";
}

void TstIzvoz::xmlFileAsWritten()
{
    QFETCH(QString, tablica);
    QFETCH(QVariantList, redovi);
    QFETCH(QByteArray, ocekivano);
    QTemporaryDir dir;
    db::ConnectionParams p;
    p.file = dir.path() + u"/t.db"_qs;
    p.create = true;
    db::Connection c(u"xml"_qs);
    c.open(p);
    c.execute(tablica);
    for (const QVariant& r : redovi) {
        const QVariantList v = r.toList();
        c.execute(u"INSERT INTO T VALUES ("_qs + QStringList(v.size(), u"?"_qs).join(u", "_qs) + u')', v);
    }
    const QString datoteka = dir.path() + u"/izvoz.xml"_qs;
    const qint64 n = razmjena::ExportXML(c, {u"SELECT * FROM T ORDER BY rowid"_qs, {}}, u"Products"_qs, u"Product"_qs, datoteka);
    QCOMPARE(n, qint64(redovi.size()));
    QCOMPARE(procitaj(datoteka), ocekivano);
}

void TstIzvoz::xmlCancelledOrUnwritableKeepsNoFile()
{
    QTemporaryDir dir;
    db::ConnectionParams p;
    p.file = dir.path() + u"/t.db"_qs;
    p.create = true;
    db::Connection c(u"xml"_qs);
    c.open(p);
    c.execute(u"CREATE TABLE T (A INTEGER)"_qs);
    c.execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) INSERT INTO T SELECT i FROM n"_qs);
    const data::IzvorIzvoza izvor{u"SELECT A FROM T"_qs, {}};

    // Stopped after the first report: the file that was there stays as it was.
    const QString datoteka = dir.path() + u"/izvoz.xml"_qs;
    {
        QFile f(datoteka);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("prije");
    }
    QList<qint64> javljeno;
    const qint64 n = razmjena::ExportXML(c, izvor, u"Items"_qs, u"Item"_qs, datoteka, [&](qint64 k) {
        javljeno << k;
        return false;
    });
    QCOMPARE(n, qint64(-1));
    QCOMPARE(javljeno, QList<qint64>{1000});
    QCOMPARE(procitaj(datoteka), QByteArray("prije"));

    // Run to the end: every report, the last one the total.
    javljeno.clear();
    QCOMPARE(razmjena::ExportXML(c, izvor, u"Items"_qs, u"Item"_qs, datoteka, [&](qint64 k) {
                 javljeno << k;
                 return true;
             }),
             qint64(2500));
    QCOMPARE(javljeno, (QList<qint64>{1000, 2000, 2500}));
    QVERIFY(procitaj(datoteka).endsWith(" <Item>\r\n   <a><![CDATA[2500]]></a>\r\n </Item>\r\n</Items>\r\n"));

    // A folder that does not exist: the exporter's error, no file.
    const QString nigdje = dir.path() + u"/nema/izvoz.xml"_qs;
    QVERIFY_THROWS_EXCEPTION(tablice::Greska, razmjena::ExportXML(c, izvor, u"Items"_qs, u"Item"_qs, nigdje));
    QVERIFY(!QFile::exists(nigdje));
}

// On SQL Server the export reads the shop's procedure itself, row by row.
void TstIzvoz::xmlOnSqlServerStreamsTheProcedure()
{
    QTemporaryDir dir;
    embedded::registerProcedures();
    const QString file = dir.path() + u"/shop.db"_qs;
    testshop::demo(file);
    const QString procedure = dir.path() + u"/procedures.json"_qs;
    {
        QFile f(procedure);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"([{"name": "Export_XML", "parameters": [{"name": "Izbor"}],
                    "body": ["SELECT sifra AS Sifra, artikl AS Artikl FROM Artikli WHERE :Izbor = 1 ORDER BY id"]}])");
    }
    TdsServer server;
    QString greska;
    QVERIFY2(server.start(file, u"qel"_qs, u"Test-lozinka-1"_qs, dir.path() + u"/server.log"_qs, {u"--procedures"_qs, procedure},
                          greska),
             qPrintable(greska));
    db::Connection c(u"mssql"_qs);
    c.open(server.params());

    const data::IzvorIzvoza izvor = data::izvozXml(c, 1);
    QCOMPARE(izvor.sql, u"SET NOCOUNT ON; EXEC dbo.[Export_XML] @Izbor = :Izbor"_qs);
    QCOMPARE(izvor.params, (QVariantMap{{u"Izbor"_qs, 1}}));
    const QString datoteka = dir.path() + u"/izvoz.xml"_qs;
    const qint64 n = razmjena::ExportXML(c, izvor, u"Products"_qs, u"Product"_qs, datoteka);
    const db::ResultSet prvi = c.query(u"SELECT TOP 1 sifra, artikl FROM Artikli ORDER BY id"_qs);
    QCOMPARE(n, c.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toLongLong());
    const QByteArray xml = procitaj(datoteka);
    QVERIFY(xml.startsWith("\xEF\xBB\xBF<Products>\r\n <Product>\r\n   <sifra><![CDATA[" + prvi.value(0, 0).toString().toUtf8()
                           + "]]></sifra>\r\n   <artikl><![CDATA[" + prvi.value(0, 1).toString().toUtf8()
                           + "]]></artikl>\r\n </Product>\r\n"));
    QVERIFY(server.log().contains(u"EXEC Export_XML {\"Izbor\": 1}"_qs));

    // Another choice: the procedure gives no rows, the file only the two tags.
    QCOMPARE(razmjena::ExportXML(c, data::izvozXml(c, 2), u"Customers"_qs, u"Customer"_qs, datoteka), qint64(0));
    QCOMPARE(procitaj(datoteka), QByteArray("\xEF\xBB\xBF<Customers>\r\n</Customers>\r\n"));
}

// ------------------------------------------------------------------ the Export menu

void TstIzvoz::xmlCommandsWriteEveryRowAndOfferToOpen_data()
{
    QTest::addColumn<QString>("naredba");
    QTest::addColumn<QString>("predlozeno");
    QTest::addColumn<QByteArray>("zapis");
    QTest::addColumn<QString>("tablica");
    QTest::addColumn<bool>("otvori");
    QTest::newRow("articles, No") << u"GExportArtikliXml"_qs << u"Export_Product.xml"_qs << QByteArray("Product")
                                  << u"Artikli"_qs << false;
    QTest::newRow("articles, Yes") << u"GExportArtikliXml"_qs << u"Export_Product.xml"_qs << QByteArray("Product")
                                   << u"Artikli"_qs << true;
    QTest::newRow("customers, No") << u"GExportKorisniciXml"_qs << u"Export_Customer.xml"_qs << QByteArray("Customer")
                                   << u"Korisnici"_qs << false;
}

void TstIzvoz::xmlCommandsWriteEveryRowAndOfferToOpen()
{
    QFETCH(QString, naredba);
    QFETCH(QString, predlozeno);
    QFETCH(QByteArray, zapis);
    QFETCH(QString, tablica);
    QFETCH(bool, otvori);
    // More customers than the customer list holds, and an article with every kind of value.
    Trgovina t({u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
                "INSERT INTO Korisnici (UserName, Email, Ime, Prezime) SELECT 'kupac' || i, 'kupac' || i || '@primjer.hr', "
                "'Ime', 'Prezime' FROM n"_qs,
                u"INSERT INTO Artikli (sifra, sifra1, artikl, Barcode, Manufacture, PodKateId, PriceMP, PriceVP, Porez, "
                "Skladiste, Status) VALUES ('XML-1', 'XML-1', 'Kabel <HDMI> & ]]> Č', '', 'Proizvođač', 1, 19.9, 15, 25, 3, 1)"_qs,
                u"INSERT INTO Opisi (sifra, opis) VALUES ('XML-1', '<p>Opis</p>')"_qs});
    Spremanje spremanje;
    spremanje.odgovor = t.put(u"izvoz"_qs);   // no extension typed: the format's is added
    const QString datoteka = t.put(u"izvoz.xml"_qs);
    Desktop desktop;
    t.k.odgovori = {otvori};
    // The link check and the keep-alive run no statement while the export reads: paused for it,
    // and running again after.
    QCOMPARE(t.k.provjere, QList<bool>());
    QList<QList<bool>> provjereZaIzvoza;
    QTimer::singleShot(0, t.k.prozor(), [&] { provjereZaIzvoza << t.k.provjere; });
    t.k.izvrsiNaredbu(naredba);
    QCOMPARE(provjereZaIzvoza, QList<QList<bool>>{QList<bool>{true}});
    QCOMPARE(t.k.provjere, (QList<bool>{true, false}));

    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(spremanje.predlozeno, QStringList{predlozeno});
    QCOMPARE(spremanje.filteri, QStringList{u"XML (*.xml)"_qs});
    QCOMPARE(t.k.statusi, (QStringList{u" Exportiram podatke. Pričekajte trenutak! "_qs, QString()}));
    QCOMPARE(t.k.pitanja, QStringList{u"Kreirana je datoteka\n"_qs + datoteka + u"\n\nŽelite li otvoriti datoteku?"_qs});
    QCOMPARE(desktop.otvoreno, otvori ? QList<QUrl>{QUrl::fromLocalFile(datoteka)} : QList<QUrl>());

    const QByteArray xml = procitaj(datoteka);
    QVERIFY(xml.startsWith("\xEF\xBB\xBF<" + zapis + "s>\r\n <" + zapis + ">\r\n"));
    QVERIFY(xml.endsWith(" </" + zapis + ">\r\n</" + zapis + "s>\r\n"));
    const int redova = t.izBaze(u"SELECT COUNT(*) FROM "_qs + tablica).toInt();
    if (tablica == u"Korisnici"_qs) QVERIFY(redova > 1000);   // more than the customer list holds
    QCOMPARE(int(xml.count(" <" + zapis + ">\r\n")), redova);
    if (tablica == u"Artikli"_qs) {
        QVERIFY(xml.contains(" <Product>\r\n"
                             "   <sifra><![CDATA[XML-1]]></sifra>\r\n"
                             "   <artikl><![CDATA[Kabel <HDMI> & ]]]]><![CDATA[> \xC4\x8C]]></artikl>\r\n"
                             "   <barcode><![CDATA[]]></barcode>\r\n"
                             "   <proizvodjac><![CDATA[Proizvo\xC4\x91\x61\xC4\x8D]]></proizvodjac>\r\n"
                             "   <kategorija><![CDATA[Ra\xC4\x8Dunala i oprema]]></kategorija>\r\n"
                             "   <pricemp><![CDATA[19.9]]></pricemp>\r\n"
                             "   <pricevp><![CDATA[15]]></pricevp>\r\n"
                             "   <porez><![CDATA[25]]></porez>\r\n"
                             "   <skladiste><![CDATA[3]]></skladiste>\r\n"
                             "   <status><![CDATA[1]]></status>\r\n"
                             "   <opis><![CDATA[<p>Opis</p>]]></opis>\r\n"
                             " </Product>\r\n"));
    } else {
        QVERIFY(xml.contains("   <email><![CDATA[kupac1100@primjer.hr]]></email>\r\n"));
        QVERIFY(!xml.contains("<lozinka>"));
    }
}

void TstIzvoz::excelCommandsWriteWholeTables_data()
{
    QTest::addColumn<QString>("naredba");
    QTest::addColumn<QString>("tablica");
    QTest::newRow("articles") << u"GExportArtikliXls"_qs << u"Artikli"_qs;
    QTest::newRow("customers") << u"GExportKorisniciXls"_qs << u"Korisnici"_qs;
    QTest::newRow("categories") << u"GExportKategorijeXls"_qs << u"Kategorije"_qs;
}

void TstIzvoz::excelCommandsWriteWholeTables()
{
    QFETCH(QString, naredba);
    QFETCH(QString, tablica);
    // More customers than the customer list holds.
    Trgovina t({u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
                "INSERT INTO Korisnici (UserName, Email) SELECT 'kupac' || i, 'kupac' || i || '@primjer.hr' FROM n"_qs});
    Spremanje spremanje;
    spremanje.odgovor = t.put(tablica + u".xlsx"_qs);
    Desktop desktop;
    t.k.odgovori = {true};
    t.k.izvrsiNaredbu(naredba);
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(spremanje.predlozeno, QStringList{tablica + u".xlsx"_qs});
    QCOMPARE(spremanje.filteri, QStringList{u"Excel (*.xlsx)"_qs});
    QCOMPARE(t.k.statusi, (QStringList{u" Exportiram podatke. Pričekajte trenutak! "_qs, QString()}));
    QCOMPARE(t.k.pitanja, QStringList{u"Kreirana je datoteka\n"_qs + spremanje.odgovor + u"\n\nŽelite li otvoriti datoteku?"_qs});
    QCOMPARE(desktop.otvoreno, QList<QUrl>{QUrl::fromLocalFile(spremanje.odgovor)});

    const QJsonArray redovi = xlsxRedovi(spremanje.odgovor);
    QCOMPARE(redovi.size(), t.izBaze(u"SELECT COUNT(*) FROM "_qs + tablica).toInt() + 1);
    QStringList stupci;
    for (const db::Row& r : t.baza().query(u"SELECT name FROM pragma_table_info(?)"_qs, {tablica}).rows) stupci << r.value(0).toString();
    QStringList naslovi;
    for (const QJsonValue& v : redovi.at(0).toArray()) naslovi << v.toString();
    QCOMPARE(naslovi, stupci);
}

void TstIzvoz::cancelledSaveDialogWritesNothing()
{
    Trgovina t;
    Spremanje spremanje;   // cancelled
    Desktop desktop;
    for (const QString& n : {u"GExportArtikliXml"_qs, u"GExportKorisniciXml"_qs, u"GExportArtikliXls"_qs,
                             u"GExportKorisniciXls"_qs, u"GExportKategorijeXls"_qs})
        t.k.izvrsiNaredbu(n);
    QCOMPARE(spremanje.predlozeno, (QStringList{u"Export_Product.xml"_qs, u"Export_Customer.xml"_qs, u"Artikli.xlsx"_qs,
                                                u"Korisnici.xlsx"_qs, u"Kategorije.xlsx"_qs}));
    QCOMPARE(spremanje.filteri, (QStringList{u"XML (*.xml)"_qs, u"XML (*.xml)"_qs, u"Excel (*.xlsx)"_qs,
                                             u"Excel (*.xlsx)"_qs, u"Excel (*.xlsx)"_qs}));
    QCOMPARE(t.k.statusi, QStringList());
    QCOMPARE(t.k.pitanja, QStringList());
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(QDir(t.k.dir.path()).entryList({u"*.xml"_qs, u"*.xlsx"_qs}), QStringList());
}

void TstIzvoz::cancelInTheProgressWindowStopsTheExport()
{
    Trgovina t({u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                "INSERT INTO Korisnici (UserName, Email) SELECT 'kupac' || i, 'kupac' || i || '@primjer.hr' FROM n"_qs});
    Spremanje spremanje;
    spremanje.odgovor = t.put(u"kupci.xml"_qs);
    int prozora = 0;
    // "Odustani" as soon as the export lets the window breathe.
    QTimer::singleShot(0, t.k.prozor(), [&] {
        for (QProgressDialog* d : t.k.prozor()->findChildren<QProgressDialog*>()) {
            ++prozora;
            d->cancel();
        }
    });
    t.k.izvrsiNaredbu(u"GExportKorisniciXml"_qs);
    QCOMPARE(prozora, 1);
    QCOMPARE(t.k.obavijesti, QStringList{u"Izvoz je prekinut. Datoteka nije kreirana."_qs});
    QCOMPARE(t.k.pitanja, QStringList());
    QCOMPARE(t.k.statusi, (QStringList{u" Exportiram podatke. Pričekajte trenutak! "_qs, QString()}));
    QVERIFY(!QFile::exists(spremanje.odgovor));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TstIzvoz::dialogCommandsOpenTheirDialogs()
{
    Trgovina t;
    bool vidjen = false;
    QStringList tablice;
    kadSeOtvori<razmjena::TFExportTable>(
        [&](razmjena::TFExportTable* d) {
            for (int i = 0; i < d->cxIzbor->count(); ++i) tablice << d->cxIzbor->itemText(i);
            QVERIFY(d->rbXls->isChecked());
            QCOMPARE(d->windowTitle(), u"Export podataka"_qs);
        },
        vidjen);
    t.k.izvrsiNaredbu(u"GExportTable"_qs);
    QVERIFY(vidjen);
    QCOMPARE(tablice, data::korisnickeTablice(t.baza()));

    vidjen = false;
    int redova = -1;
    kadSeOtvori<razmjena::TFExportCustom>([&](razmjena::TFExportCustom* d) { redova = d->Grid->model()->rowCount(); }, vidjen);
    t.k.izvrsiNaredbu(u"GExportCustom"_qs);
    QVERIFY(vidjen);
    QCOMPARE(redova, t.izBaze(u"SELECT COUNT(*) FROM Artikli"_qs).toInt());
    QCOMPARE(t.k.upozorenja, QStringList());
}

// ------------------------------------------------------------------ TFExportTable

void TstIzvoz::userTablesComeFromTheCatalogue()
{
    Trgovina t({u"CREATE TABLE \"Moja tablica\" (Id INTEGER PRIMARY KEY AUTOINCREMENT, Naziv TEXT)"_qs});
    const QStringList tablice = data::korisnickeTablice(t.baza());
    for (const QString& ime : {u"Artikli"_qs, u"Users"_qs, u"Parametri"_qs, u"Moja tablica"_qs})
        QVERIFY2(tablice.contains(ime), qPrintable(ime));
    for (const QString& ime : tablice) QVERIFY2(!ime.startsWith(u"sqlite_"_qs), qPrintable(ime));
    QStringList poredano = tablice;
    std::sort(poredano.begin(), poredano.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(tablice, poredano);
    QCOMPARE(tablice.size(), t.izBaze(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"_qs).toInt());
}

void TstIzvoz::tableNotInTheListIsRefused_data()
{
    QTest::addColumn<QString>("upisano");
    QTest::newRow("unknown") << u"Nepostojeca"_qs;
    QTest::newRow("internal table") << u"sqlite_sequence"_qs;
    QTest::newRow("statement text") << u"Artikli; DROP TABLE Artikli"_qs;
    QTest::newRow("empty") << QString();
}

void TstIzvoz::tableNotInTheListIsRefused()
{
    QFETCH(QString, upisano);
    Trgovina t;
    Spremanje spremanje;
    spremanje.odgovor = t.put(u"t.xml"_qs);
    razmjena::TFExportTable d(t.k, data::korisnickeTablice(t.baza()));
    d.cxIzbor->setEditText(upisano);
    d.rbXml->setChecked(true);
    d.bExport->click();
    QCOMPARE(t.k.upozorenja, QStringList{u"Izaberite tabelu s popisa!"_qs});
    QCOMPARE(spremanje.predlozeno, QStringList());
    QVERIFY(!QFile::exists(spremanje.odgovor));
    QVERIFY(t.izBaze(u"SELECT COUNT(*) FROM Artikli"_qs).toInt() > 0);
}

void TstIzvoz::tableExportProposesItsName_data()
{
    QTest::addColumn<QString>("upisano");
    QTest::addColumn<bool>("xls");
    QTest::addColumn<QString>("predlozeno");
    QTest::addColumn<QString>("filter");
    QTest::newRow("Parametri, Xls") << u"Parametri"_qs << true << u"Parametri.xlsx"_qs << u"Excel (*.xlsx)"_qs;
    QTest::newRow("Parametri, Xml") << u"Parametri"_qs << false << u"Parametri.xml"_qs << u"XML (*.xml)"_qs;
    QTest::newRow("typed in other case") << u"parametri"_qs << true << u"Parametri.xlsx"_qs << u"Excel (*.xlsx)"_qs;
}

void TstIzvoz::tableExportProposesItsName()
{
    QFETCH(QString, upisano);
    QFETCH(bool, xls);
    QFETCH(QString, predlozeno);
    QFETCH(QString, filter);
    Trgovina t;
    Spremanje spremanje;   // cancelled: nothing is read or written
    razmjena::TFExportTable d(t.k, data::korisnickeTablice(t.baza()));
    d.cxIzbor->setEditText(upisano);
    (xls ? d.rbXls : d.rbXml)->setChecked(true);
    d.bExport->click();
    QCOMPARE(spremanje.predlozeno, QStringList{predlozeno});
    QCOMPARE(spremanje.filteri, QStringList{filter});
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(t.k.pitanja, QStringList());
}

void TstIzvoz::tableNeedingDelimitingIsExported_data()
{
    QTest::addColumn<QString>("tablica");
    QTest::addColumn<QString>("upit");
    QTest::newRow("space") << u"Moja tablica"_qs << u"SELECT \"Id\", \"Naziv\", \"Select\" FROM \"Moja tablica\""_qs;
    QTest::newRow("reserved word") << u"Order"_qs << u"SELECT \"Id\", \"Naziv\", \"Select\" FROM \"Order\""_qs;
    QTest::newRow("quote in the name") << u"Tab\"la"_qs << u"SELECT \"Id\", \"Naziv\", \"Select\" FROM \"Tab\"\"la\""_qs;
}

void TstIzvoz::tableNeedingDelimitingIsExported()
{
    QFETCH(QString, tablica);
    QFETCH(QString, upit);
    const QString ident = u'"' + QString(tablica).replace(u"\""_qs, u"\"\""_qs) + u'"';
    Trgovina t({u"CREATE TABLE "_qs + ident + u" (Id INTEGER PRIMARY KEY, Naziv TEXT, \"Select\" INTEGER)"_qs,
                u"INSERT INTO "_qs + ident + u" VALUES (1, 'R&D <b>', 5), (2, NULL, NULL)"_qs});
    QCOMPARE(data::izvozTablice(t.baza(), tablica).sql, upit);

    Spremanje spremanje;
    spremanje.odgovor = t.put(u"tablica.xml"_qs);
    razmjena::TFExportTable d(t.k, data::korisnickeTablice(t.baza()));
    d.cxIzbor->setEditText(tablica);
    d.rbXml->setChecked(true);
    d.bExport->click();
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(spremanje.predlozeno, QStringList{tablica + u".xml"_qs});
    QCOMPARE(t.k.pitanja.size(), 1);
    QCOMPARE(procitaj(spremanje.odgovor), QByteArray("\xEF\xBB\xBF<Items>\r\n"
                                                     " <Item>\r\n"
                                                     "   <id><![CDATA[1]]></id>\r\n"
                                                     "   <naziv><![CDATA[R&D <b>]]></naziv>\r\n"
                                                     "   <select><![CDATA[5]]></select>\r\n"
                                                     " </Item>\r\n"
                                                     " <Item>\r\n"
                                                     "   <id><![CDATA[2]]></id>\r\n"
                                                     "   <naziv><![CDATA[]]></naziv>\r\n"
                                                     "   <select><![CDATA[]]></select>\r\n"
                                                     " </Item>\r\n"
                                                     "</Items>\r\n"));
}

void TstIzvoz::secretColumnsAreNeverExported()
{
    Trgovina t({u"INSERT INTO Eprel (Server, Username, Password, Database) VALUES ('eprel.example', 'eprel-korisnik', 'eprel-tajna', 'baza')"_qs,
                u"UPDATE Parametri SET GoogleTranslateApi = 'kljuc-prevodenja'"_qs,
                u"INSERT INTO ParamMail (MailHost, MailUser, MailPass) VALUES ('smtp.example', 'posta', 'posta-tajna')"_qs});
    QCOMPARE(data::izvozTablice(t.baza(), u"Eprel"_qs).sql, u"SELECT \"Id\", \"Server\", \"Database\" FROM \"Eprel\""_qs);
    const QString lozinka = t.izBaze(u"SELECT Lozinka FROM Users WHERE Naziv = 'Admin'"_qs).toString();
    QVERIFY(!lozinka.isEmpty());

    struct Slucaj {
        QString tablica, tajna, vidljivo;
    };
    for (const Slucaj& s : {Slucaj{u"Users"_qs, lozinka, u"<naziv><![CDATA[Admin]]></naziv>"_qs},
                            Slucaj{u"Eprel"_qs, u"eprel-tajna"_qs, u"<server><![CDATA[eprel.example]]></server>"_qs},
                            Slucaj{u"Parametri"_qs, u"kljuc-prevodenja"_qs, u"<weburl>"_qs},
                            Slucaj{u"ParamMail"_qs, u"posta-tajna"_qs, u"<mailhost><![CDATA[smtp.example]]></mailhost>"_qs}}) {
        Spremanje spremanje;
        spremanje.odgovor = t.put(s.tablica + u".xml"_qs);
        razmjena::TFExportTable d(t.k, data::korisnickeTablice(t.baza()));
        d.cxIzbor->setEditText(s.tablica);
        d.rbXml->setChecked(true);
        d.bExport->click();
        const QString xml = QString::fromUtf8(procitaj(spremanje.odgovor));
        QVERIFY2(xml.contains(s.vidljivo), qPrintable(s.tablica));
        QVERIFY2(!xml.contains(s.tajna), qPrintable(s.tablica));
    }
    const QString users = QString::fromUtf8(procitaj(t.put(u"Users.xml"_qs)));
    QVERIFY(!users.contains(u"<lozinka>"_qs));
    const QString eprel = QString::fromUtf8(procitaj(t.put(u"Eprel.xml"_qs)));
    QVERIFY(!eprel.contains(u"eprel-korisnik"_qs) && !eprel.contains(u"<password>"_qs));
    QVERIFY(!QString::fromUtf8(procitaj(t.put(u"Parametri.xml"_qs))).contains(u"<googletranslateapi>"_qs));
    QCOMPARE(t.k.upozorenja, QStringList());
}

void TstIzvoz::tableExportToSpreadsheet()
{
    Trgovina t({u"CREATE TABLE \"Order\" (Id INTEGER PRIMARY KEY, Naziv TEXT)"_qs,
                u"INSERT INTO \"Order\" VALUES (1, 'Prvi <&>'), (2, 'Drugi')"_qs});
    Spremanje spremanje;
    Desktop desktop;
    for (const QString& tablica : {u"Order"_qs, u"Users"_qs}) {
        spremanje.odgovor = t.put(tablica + u".xlsx"_qs);
        razmjena::TFExportTable d(t.k, data::korisnickeTablice(t.baza()));
        d.cxIzbor->setEditText(tablica);
        d.bExport->click();
    }
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(t.k.pitanja.size(), 2);
    QCOMPARE(xlsxRedovi(t.put(u"Order.xlsx"_qs)),
             QJsonArray({QJsonArray{u"Id"_qs, u"Naziv"_qs}, QJsonArray{1, u"Prvi <&>"_qs}, QJsonArray{2, u"Drugi"_qs}}));
    const QJsonArray users = xlsxRedovi(t.put(u"Users.xlsx"_qs));
    QVERIFY(users.size() >= 2);
    const QJsonArray naslovi = users.at(0).toArray();
    QVERIFY(naslovi.contains(u"Naziv"_qs));
    QVERIFY(!naslovi.contains(u"Lozinka"_qs));
}

// ------------------------------------------------------------------ TFExportCustom

void TstIzvoz::customExportHasCategoryNames()
{
    Trgovina t({u"INSERT INTO Kategorije (KateId, PodkateId, KateNaziv) VALUES (901, 1, 'Kabeli')"_qs,
                u"INSERT INTO Artikli (sifra, sifra1, artikl, KateId, PodKateId, PriceMP, Skladiste) "
                "VALUES ('KAT-1', 'KAT-1', 'Kabel', 1, 901, 9.5, 4)"_qs});
    const db::ResultSet r = data::izvozPoMjeri(t.baza());
    QCOMPARE(r.columns.names(), (QStringList{u"Sifra"_qs, u"Artikl"_qs, u"Nabavna"_qs, u"PriceMP"_qs, u"PriceVP"_qs, u"Porez"_qs,
                                             u"Skladiste"_qs, u"Kategorija"_qs, u"Podkategorija"_qs, u"Proizvodjac"_qs, u"Status"_qs}));
    QCOMPARE(r.size(), t.izBaze(u"SELECT COUNT(*) FROM Artikli"_qs).toInt());
    const int zadnji = r.size() - 1;
    QCOMPARE(r.value(zadnji, u"Sifra"_qs).toString(), u"KAT-1"_qs);
    QCOMPARE(r.value(zadnji, u"Kategorija"_qs).toString(), u"Računala i oprema"_qs);
    QCOMPARE(r.value(zadnji, u"Podkategorija"_qs).toString(), u"Kabeli"_qs);
    QCOMPARE(r.value(zadnji, u"PriceMP"_qs).toDouble(), 9.5);
}

void TstIzvoz::customExportWritesTheRowsShown()
{
    Trgovina t({u"INSERT INTO Artikli (sifra, sifra1, artikl, PriceMP) VALUES "
                "('F-2', 'F-2', 'Filtar Zeleni', 2), ('F-1', 'F-1', 'Filtar Plavi', 1), ('F-3', 'F-3', 'filtar crveni', 3), "
                "('G-1', 'G-1', 'Drugo', 4)"_qs});
    razmjena::TFExportCustom d(t.k, data::izvozPoMjeri(t.baza()));
    d.cxFilter->setText(u"filtar"_qs);
    QCOMPARE(d.Grid->model()->rowCount(), 3);
    QHeaderView* h = d.Grid->horizontalHeader();
    const auto stupac = [&](const QString& ime) {
        for (int i = 0; i < d.Grid->model()->columnCount(); ++i)
            if (d.Grid->model()->headerData(i, Qt::Horizontal).toString() == ime) return i;
        return -1;
    };
    d.Grid->sortByColumn(stupac(u"Sifra"_qs), Qt::DescendingOrder);
    // Only Artikl, Sifra and PriceMP shown, Artikl first.
    for (int i = 0; i < h->count(); ++i) h->setSectionHidden(i, true);
    for (const QString& ime : {u"Sifra"_qs, u"Artikl"_qs, u"PriceMP"_qs}) h->setSectionHidden(stupac(ime), false);
    h->moveSection(h->visualIndex(stupac(u"Artikl"_qs)), 0);

    Spremanje spremanje;
    spremanje.odgovor = t.put(u"export.xlsx"_qs);
    Desktop desktop;
    d.bExport->click();
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(spremanje.predlozeno, QStringList{u"Export.xlsx"_qs});
    QCOMPARE(t.k.pitanja, QStringList{u"Kreirana je datoteka\n"_qs + spremanje.odgovor + u"\n\nŽelite li otvoriti datoteku?"_qs});
    QVERIFY(d.isEnabled());
    QCOMPARE(xlsxRedovi(spremanje.odgovor), QJsonArray({QJsonArray{u"Artikl"_qs, u"Sifra"_qs, u"PriceMP"_qs},
                                                         QJsonArray{u"filtar crveni"_qs, u"F-3"_qs, 3},
                                                         QJsonArray{u"Filtar Zeleni"_qs, u"F-2"_qs, 2},
                                                         QJsonArray{u"Filtar Plavi"_qs, u"F-1"_qs, 1}}));
}

QTEST_MAIN(TstIzvoz)
#include "tst_izvoz.moc"
