/*
 * Tests what can be made from orders: PDF, XML, previews, web pages, prints and Excel files, and
 * the menu items users define in CustomProc. Baza opens the demo shop directly or through a TDS
 * test server, for tests of the data reads; Trgovina logs in to it through a TestKontekst, which
 * records questions, warnings and notices for the checks. Modal windows are handled by uModalima,
 * on which pregled builds to read report previews. The procedure registry, the call list of
 * pozivi(), the save chooser and the URL handlers belong to the whole process, so the helpers
 * reset or restore them.
 */
#include "data/Narudzbe.h"
#include "db/Connection.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"
#include "net/Http.h"
#include "izvjestaji/Pregled.h"
#include "orders/Dokumenti.h"
#include "orders/IspisiListe.h"
#include "shell/Start.h"
#include "support/DemoShop.h"
#include "support/PythonServer.h"
#include "support/TdsServer.h"
#include "support/TestKontekst.h"
#include "tablice/Tablica.h"
#include "ui/ServerModel.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

// Lets a db::Backend be the value of a table column in podaciIzBaze_data.
Q_DECLARE_METATYPE(db::Backend)

namespace {

// The goods of orders, and an order in XML, as the test server and the embedded stand-ins give
// them; the goods also echo what reached the procedure.
const QString kSqlRobe =
    u"SELECT i.Sifra AS Sifra, i.Artikl AS Artikl, 1.5 AS Nabavna, i.Supplier AS Supplier, "
    "COALESCE(s.Naziv, 'Bez dobavljača') AS Naziv, SUM(i.Kolicina) AS Kolicina, 0 AS KateId, 'kom' AS Mjera, "
    ":Narudzbe AS Narudzbe, :Naruci AS Naruci FROM OrderItem i LEFT JOIN Supplier s ON s.id = i.Supplier "
    "WHERE i.OrderId IN (SELECT value FROM json_each('[' || :Narudzbe || ']')) "
    "GROUP BY i.Sifra, i.Artikl, i.Supplier, s.Naziv ORDER BY Naziv, i.Sifra"_qs;
// The column must be called XMLExport, the name under which the result is given to the caller. An
// id without an order gives no row at all, not an empty document.
const QString kSqlXml =
    u"SELECT '<Narudzba id=\"' || id || '\"><Kupac>' || PuniNaziv || '</Kupac></Narudzba>' AS XMLExport "
    "FROM OrderHead WHERE id = :OrderId"_qs;

// Writes a text as a JSON string. Backslashes are doubled before the quotes are escaped; in the
// other order the backslash added for a quote would be doubled too. So a"b becomes "a\"b". Other
// characters pass unchanged, so the text must hold no line breaks or control characters, and the
// SQL texts used here have none.
QString jsonTekst(const QString& s)
{
    QString t = s;
    return u"\""_qs + t.replace(u"\\"_qs, u"\\\\"_qs).replace(u"\""_qs, u"\\\""_qs) + u"\""_qs;
}

// The procedures of the TDS test server as JSON: each has a name, its parameters and the
// statements of its body. POrder_Naruci and Export_Order_XML run the same SQL texts as the
// embedded procedures below, so both databases can be held to the same expected results.
QString procedureTestServera()
{
    return u"[{\"name\": \"POrderItem\", \"parameters\": [{\"name\": \"Id\"}], "
           "\"body\": [\"SELECT * FROM OrderItem WHERE OrderId = :Id ORDER BY id\"]},"
           "{\"name\": \"POrder_Naruci\", \"parameters\": [{\"name\": \"Narudzbe\"}, {\"name\": \"Naruci\"}], \"body\": ["_qs
           + jsonTekst(kSqlRobe) + u"]},{\"name\": \"Export_Order_XML\", \"parameters\": [{\"name\": \"OrderId\"}], \"body\": ["_qs
           + jsonTekst(kSqlXml) + u"]}]"_qs;
}

// What the stand-ins of the user procedures and reports were called with.
QStringList& pozivi()
{
    // Created on first use and shared by the whole process. Entries have the form "Name:Id", for
    // example "Oznaci_Placene:12,15,20".
    static QStringList p;
    return p;
}

// The embedded stand-ins of the procedures the shop's database has and the embedded one lacks,
// and of the shop's own user procedures.
void registrirajZamjene()
{
    // The list of orders is bound as one text and opened up by SQLite: "1,2" becomes "[1,2]", from
    // which json_each makes one row per id. Both parameters also come back as columns, so a test
    // can see what arrived.
    db::ProcedureRegistry::add(u"POrder_Naruci"_qs, [](db::Connection& c, db::ProcArgs& a, db::ResultSet& r) {
        r = c.query(kSqlRobe, QVariantMap{{u"Narudzbe"_qs, a.in(u"Narudzbe"_qs)}, {u"Naruci"_qs, a.in(u"Naruci"_qs)}});
    });
    db::ProcedureRegistry::add(u"Export_Order_XML"_qs, [](db::Connection& c, db::ProcArgs& a, db::ResultSet& r) {
        r = c.query(kSqlXml, QVariantMap{{u"OrderId"_qs, a.in(u"OrderId"_qs)}});
    });
    // Both procedures behave alike. The name is copied into the lambda, because the loop variable
    // is gone by the time the procedure runs. The MsgText they set repeats the Id, so the notice
    // shown to the user can be compared with the call.
    for (const char* ime : {"Oznaci_Placene", "Obrada_Sve"}) {
        const QString naziv = QString::fromLatin1(ime);
        db::ProcedureRegistry::add(naziv, [naziv](db::Connection&, db::ProcArgs& a, db::ResultSet&) {
            pozivi() << naziv + u':' + a.in(u"Id"_qs).toString();
            a.setOut(u"MsgText"_qs, u"Obrađeno: "_qs + a.in(u"Id"_qs).toString());
        });
    }
    db::ProcedureRegistry::add(u"Ispis_Kupci"_qs, [](db::Connection& c, db::ProcArgs& a, db::ResultSet& r) {
        pozivi() << u"Ispis_Kupci:"_qs + a.in(u"Id"_qs).toString();
        // Sorted by id, so the rows do not follow the selection: "3,1" gives order 1 before order
        // 3. korisnickiIspis relies on this.
        r = c.query(u"SELECT id, PuniNaziv FROM OrderHead WHERE id IN (SELECT value FROM json_each('[' || ? || ']')) ORDER BY id"_qs,
                    {a.in(u"Id"_qs)});
    });
}

// The demo shop reached straight (the embedded database) or through the TDS test server.
struct Baza {
    // The order of the members matters. The file name needs the folder, and destruction goes
    // backwards: both connections close first, then the server ends, and the folder with the
    // database goes last.
    QTemporaryDir dir;
    QString file = dir.filePath(u"shop.db"_qs);
    std::unique_ptr<TdsServer> server;
    db::Connection c{u"dokumenti"_qs};
    // Always opens the file directly, even when c goes through the server, so a test can change
    // data on one side and read it on the other.
    db::Connection datoteka{u"datoteka"_qs};

    explicit Baza(db::Backend backend)
    {
        // The procedures are registered before any connection is opened; the shop file is then
        // filled by demo() before it is opened for the first time.
        embedded::registerProcedures();
        registrirajZamjene();
        testshop::demo(file);
        db::ConnectionParams p;
        p.file = file;
        datoteka.open(p);
        if (backend == db::Backend::SqlServer) {
            const QString json = dir.filePath(u"procedures.json"_qs);
            QFile f(json);
            if (!f.open(QIODevice::WriteOnly) || f.write(procedureTestServera().toUtf8()) < 0) qFatal("procedures.json");
            // Closed here so that the text is written out before the server starts and reads it.
            f.close();
            server = std::make_unique<TdsServer>();
            QString error;
            if (!server->start(file, u"qel"_qs, u"Test-lozinka-1"_qs, dir.filePath(u"server.log"_qs),
                               {u"--procedures"_qs, json}, error))
                qFatal("test server: %s", qPrintable(error));
            // From here the parameters are those of the server and no longer the file's. The
            // password is handed over as a function that returns its own copy, so it does not
            // depend on p.
            p = server->params();
            p.passwordSource = [pw = p.password] { return pw; };
        }
        // For the embedded database p still holds only the file, so c and datoteka are two
        // connections to the same file.
        c.open(p);
    }
    ~Baza()
    {
        // Failed checks leave the test function at once, so the failure is already recorded when
        // this destructor runs. The log is printed only then, to keep passing runs quiet.
        if (server && QTest::currentTestFailed()) qWarning().noquote() << server->log();
    }
    // The statements the test server received after `od` characters of its log.
    QStringList poslano(qsizetype od) const
    {
        QStringList out;
        if (!server) return out;
        // Takes the statement out of a log line that starts with "SQL " or "SQL(rpc) " and drops a
        // bracketed list at its end: "SQL SELECT a WHERE id = @P1 [3]" gives "SELECT a WHERE id =
        // @P1". The bracket needs a blank before it and the line's end after it, so a name such as
        // dbo.[OrderHead] stays whole.
        static const QRegularExpression red(u"^SQL(?:\\(rpc\\))? (.*?)(?: \\[.*\\])?$"_qs, QRegularExpression::MultilineOption);
        for (auto it = red.globalMatch(server->log().mid(od)); it.hasNext();) out << it.next().captured(1);
        return out;
    }
    // A mark to be taken before a call: poslano() with this value then returns only what was sent
    // after it. Without a server it is 0 and poslano() is empty.
    qsizetype log() const { return server ? server->log().size() : 0; }
};

// The demo shop logged in, with the shipped templates in its program folder.
struct Trgovina {
    // The k inside the lambda is its parameter and hides the member, which is still being built at
    // this point. QFile::copy never replaces a file that exists, so the first template of a name
    // stays.
    TestKontekst k{PostavkeKonteksta{.prikljuci = [](TestKontekst& k) {
        registrirajZamjene();
        const QDir d(QStringLiteral(PREDLOSCI_DIR));
        for (const QString& ime : d.entryList({u"*.html"_qs}, QDir::Files)) QFile::copy(d.filePath(ime), k.aplikacija + ime);
    }}};
    // The call list outlives the tests, so each new shop starts it afresh; otherwise calls of an
    // earlier row would be compared as well.
    Trgovina() { pozivi().clear(); }
};

// The addresses the desktop was asked to open, of every scheme the commands use.
class Desktop : public QObject {
    Q_OBJECT
public:
    QList<QUrl> otvoreno;
    Desktop()
    {
        // While this object lives, addresses of these schemes come to otvori instead of a browser
        // or viewer. Qt finds the method by its name, so it has to stay a slot that takes a QUrl.
        // "file" is needed for finished exports.
        for (const char* s : {"http", "https", "file"}) QDesktopServices::setUrlHandler(QString::fromLatin1(s), this, "otvori");
    }
    ~Desktop() override
    {
        // The handlers are removed before the object goes, so that no later openUrl reaches a
        // destroyed receiver.
        for (const char* s : {"http", "https", "file"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
    }
public slots:
    void otvori(const QUrl& u) { otvoreno << u; }
};

// Runs `naredba`; each modal window it opens goes to `u` (which closes it or leaves it to be
// rejected). Returns the number of windows seen.
int uModalima(const std::function<void()>& naredba, const std::function<void(QWidget*)>& u)
{
    int vidjeno = 0;
    QTimer t;
    t.setInterval(20);
    // A modal window blocks the command in an event loop of its own, and the timer goes on firing
    // from that loop every 20 ms.
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // The property marks a window as handled, so one that stays open over several ticks is
        // counted once. It is set before u runs, because u may itself process events and let the
        // timer in again.
        if (!w || w->property("tstObraden").toBool()) return;
        w->setProperty("tstObraden", true);
        ++vidjeno;
        u(w);
        // A dialog that u left open is rejected here, otherwise the command would never return.
        // Windows of other kinds have to be closed by u.
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    });
    t.start();
    naredba();
    t.stop();
    return vidjeno;
}

// Answers the exports' save question with `datoteka` while it lives; the name proposed goes to
// `predlozeno`.
struct Spremanje {
    // Member initialisers run before the constructor's body, so this keeps the chooser that was in
    // force before the body replaces it. The destructor puts it back, which also holds when a
    // failed check leaves the test early.
    orders::IzborSpremanja staro = orders::izborSpremanja();
    Spremanje(const QString& datoteka, QString* predlozeno)
    {
        // The chooser returns the given path whatever name is proposed, and asks nothing. The
        // proposed name is kept only if the caller passed a pointer for it.
        orders::izborSpremanja() = [datoteka, predlozeno](QWidget*, const QString&, const QString& p) {
            if (predlozeno) *predlozeno = p;
            return datoteka;
        };
    }
    ~Spremanje() { orders::izborSpremanja() = staro; }
};

// The text of the report preview it opens, of `naredba`; empty when none opened.
QString pregled(const std::function<void()>& naredba, QString* html = nullptr)
{
    QString tekst;
    // The document is read while the window is open, since it may be gone once the command
    // returns; uModalima then rejects the window. Windows that are not previews leave the text
    // empty, and if several previews open, the last one counts.
    uModalima(naredba, [&](QWidget* w) {
        if (auto* p = qobject_cast<izvjestaji::TFPregled*>(w)) {
            tekst = p->dokument()->toPlainText();
            if (html) *html = p->dokument()->toHtml();
        }
    });
    return tekst;
}

QString tekstPdfa(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_qs, {u"-enc"_qs, u"UTF-8"_qs, pdf, u"-"_qs});
    // The tool pdftotext must be installed: without it, or if it fails, the whole run ends here
    // instead of returning an empty text that some checks would accept.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) qFatal("pdftotext: %s", p.readAllStandardError().constData());
    // simplified() turns line breaks and runs of blanks into single blanks, so a code and the name
    // beside it can be searched for as one phrase.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The exact question after an export, with the path in the system's own notation and line breaks
// of the form \r\n. Tests compare it whole.
QString pitanjeDatoteke(const QString& datoteka)
{
    return u"Kreirana je datoteka\r\n"_qs + QDir::toNativeSeparators(datoteka) + u"\r\n\r\nŽelite li otvoriti datoteku?"_qs;
}

QList<QVariantList> procitajTablicu(const QString& datoteka)
{
    QList<QVariantList> out;
    // Reads row after row until the reader reports the end. The row number is not kept, so rows
    // are found by their place in the list, with the captions at index 0.
    std::unique_ptr<tablice::Citac> c = tablice::otvori(datoteka);
    int broj = 0;
    QVariantList celije;
    while (c->sljedeciRed(broj, celije)) out << celije;
    return out;
}

}  // namespace

class TstDokumenti : public QObject {
    Q_OBJECT
private slots:
    // Qt's standard paths lead to test folders from here on, so files written through them stay
    // out of the user's own. It is set before the first fixture is built.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void podaciIzBaze_data();
    void podaciIzBaze();
    void naredbeNaSqlServeru();

    void pdfNarudzbe();
    void pregledSKartom();
    void xmlNarudzbe();
    void webPdf_data();
    void webPdf();
    void ispisOdabranih();
    void pregledRobe_data();
    void pregledRobe();
    void izvozUExcel();

    void korisnickiIzbornici();
    void korisnickaProcedura_data();
    void korisnickaProcedura();
    void programNePozivaProceduru();
    void korisnickiIspis();
    void ispisDemoTrgovine();
    void nedopusteniNazivi_data();
    void nedopusteniNazivi();
};

// ---------------------------------------------------------------- reads on both databases

void TstDokumenti::podaciIzBaze_data()
{
    QTest::addColumn<db::Backend>("backend");
    QTest::newRow("ugrađena") << db::Backend::Sqlite;
    QTest::newRow("SQL Server") << db::Backend::SqlServer;
}

// The order with its status and lines, the prefix, the XML and the goods to order read the same
// from both databases; an order that is gone is an error in the user's words.
void TstDokumenti::podaciIzBaze()
{
    QFETCH(db::Backend, backend);
    Baza b(backend);

    const data::Narudzba n = data::procitajNarudzbu(b.c, 3);
    QCOMPARE(n.glava.value(u"id"_qs).toInt(), 3);
    QCOMPARE(n.glava.value(u"PuniNaziv"_qs).toString(), u"Tehno servis d.o.o."_qs);
    QCOMPARE(n.glava.value(u"OrderStatus"_qs).toString(), u"Isporučena"_qs);
    QCOMPARE(n.glava.value(u"BojaStr"_qs).toString(), u"#16A085"_qs);
    // SQLite has no date type of its own, so the type is checked as well: both databases have to
    // deliver a real date and time, not a text.
    QCOMPARE(n.glava.value(u"Datum"_qs).typeId(), QMetaType::QDateTime);
    QStringList sifre;
    for (const QVariantMap& s : n.stavke) sifre << s.value(u"Sifra"_qs).toString();
    QCOMPARE(sifre, (QStringList{u"A00019"_qs, u"A00020"_qs, u"A00021"_qs}));

    // The report's bands.
    const izvjestaji::Izvor izvor = orders::izvorNarudzbe(n);
    // The source is asked by band name and parent row. The head band has no parent and gives one
    // row; the lines band gets the head and gives the three lines.
    QCOMPARE(izvor(u"ROrderHead"_qs, {}).size(), 1);
    QCOMPARE(izvor(u"ROrderItem"_qs, n.glava).size(), 3);

    try {
        data::procitajNarudzbu(b.c, 999);
        QFAIL("an order that is not there was read");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), u"Narudžba 999 nije pronađena. Možda ju je netko obrisao."_qs);
    }

    // Written through the file and read through the tested connection. The blanks around "NAR-"
    // must be trimmed, and once the row is gone the prefix is an empty text and not an error.
    b.datoteka.execute(u"UPDATE Prijevod SET Naziv = ' NAR- ' WHERE Node = 'OrderPrefix'"_qs);
    QCOMPARE(data::prefiksNarudzbe(b.c), u"NAR-"_qs);
    b.datoteka.execute(u"DELETE FROM Prijevod WHERE Node = 'OrderPrefix'"_qs);
    QCOMPARE(data::prefiksNarudzbe(b.c), QString());

    QCOMPARE(data::xmlNarudzbe(b.c, 1), u"<Narudzba id=\"1\"><Kupac>Kovačević Ivana</Kupac></Narudzba>"_qs);

    // The ids travel as the single text "1,2" and true arrives as 1; both are read back from the
    // columns that repeat the parameters.
    const QList<QVariantMap> roba = data::robaZaNarucivanje(b.c, u"1,2"_qs, true);
    QCOMPARE(roba.size(), 5);
    QCOMPARE(roba.first().value(u"Narudzbe"_qs).toString(), u"1,2"_qs);
    QCOMPARE(roba.first().value(u"Naruci"_qs).toInt(), 1);
}

// The statements SQL Server receives: every value bound.
void TstDokumenti::naredbeNaSqlServeru()
{
    Baza b(db::Backend::SqlServer);
    // The mark is taken anew before each call, so opening the connection and the earlier
    // statements are left out of the comparison.
    qsizetype od = b.log();
    data::prefiksNarudzbe(b.c);
    QCOMPARE(b.poslano(od), QStringList{u"SELECT Naziv FROM Prijevod WHERE Node = 'OrderPrefix'"_qs});

    od = b.log();
    data::robaZaNarucivanje(b.c, u"12,15,20"_qs, false);
    // The three ids go as one text in @P1 and the flag in @P2. No value appears in the statement
    // itself, so its text is the same for every selection.
    QCOMPARE(b.poslano(od),
             QStringList{u"SET NOCOUNT ON; DECLARE @RETURN_VALUE int; EXEC @RETURN_VALUE = dbo.[POrder_Naruci] @Narudzbe = @P1, "
                         "@Naruci = @P2; SELECT @RETURN_VALUE AS RETURN_VALUE"_qs});

    od = b.log();
    data::procitajNarudzbu(b.c, 2);
    const QStringList poslano = b.poslano(od);
    // Reading one order takes two statements, of which only the first is compared word for word.
    QCOMPARE(poslano.size(), 2);
    QCOMPARE(poslano.at(0), u"SELECT "_qs + data::odabirNarudzbi() + u" FROM dbo.[OrderHead] o LEFT OUTER JOIN "
                                                                     "dbo.[OrderStatus] s ON s.id = o.Status WHERE o.id = @P1"_qs);
}

// ---------------------------------------------------------------- documents of one order

// The PDF written without a preview: the order's number, customer and lines, and no map link.
void TstDokumenti::pdfNarudzbe()
{
    Trgovina t;
    Desktop desktop;
    const QString pdf = t.k.dir.filePath(u"narudzba.pdf"_qs);
    QString predlozeno;
    // Answers yes to the question whether to open the file, which is why the desktop must then be
    // asked for exactly this PDF.
    t.k.odgovori = {true};
    {
        // The chooser is replaced only inside this block. After it the usual one is back, so the
        // cancelled export further down meets a real dialog.
        Spremanje s(pdf, &predlozeno);
        orders::izveziPdf(t.k, 1);
    }
    QCOMPARE(predlozeno, u"Export_Order_1.pdf"_qs);
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(t.k.pitanja, QStringList{pitanjeDatoteke(pdf)});
    QCOMPARE(desktop.otvoreno, QList<QUrl>{QUrl::fromLocalFile(pdf)});

    const QString tekst = tekstPdfa(pdf);
    QVERIFY2(tekst.contains(u"Narudžba br. 1"_qs), qPrintable(tekst));
    QVERIFY2(tekst.contains(u"Ivana Kovačević"_qs), qPrintable(tekst));
    const QString artikl = t.k.scalar(u"SELECT artikl FROM Artikli WHERE sifra = 'A00005'"_qs).toString();
    QVERIFY2(tekst.contains(u"A00005 "_qs + artikl), qPrintable(tekst));
    QVERIFY2(!tekst.contains(u"na karti"_qs), qPrintable(tekst));

    // Cancelled: no file, no question.
    t.k.pitanja.clear();
    const QString druga = t.k.dir.filePath(u"druga.pdf"_qs);
    uModalima([&] { orders::izveziPdf(t.k, 1); }, [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    QVERIFY(!QFile::exists(druga));
    QCOMPARE(t.k.pitanja, QStringList());
}

// The preview links the delivery address on the map service of the settings; the label shows
// the delivery address.
void TstDokumenti::pregledSKartom()
{
    Trgovina t;
    t.k.postavke().setValue(u"Narudzbe/KartaAdresa"_qs, u"https://karte.example/"_qs);
    QString html;
    const QString tekst = pregled([&] { orders::ispisiNarudzbu(t.k, 2); }, &html);
    QVERIFY2(tekst.contains(u"Adresa dostave na karti"_qs), qPrintable(tekst));
    // The link is the address from the settings, then "maps/place/", then the delivery address in
    // percent-encoded UTF-8: "č" becomes %C4%8D and the comma %2C.
    QVERIFY2(html.contains(u"href=\"https://karte.example/maps/place/Polji%C4%8Dka%20cesta%2018%2C%2021000%20Split\""_qs),
             qPrintable(html));   // the document writes the blanks as %20

    const QString adresa = pregled([&] { orders::ispisiAdresuDostave(t.k, 2); });
    QVERIFY2(adresa.contains(u"Marko Babić"_qs) && adresa.contains(u"Poljička cesta 18"_qs) && adresa.contains(u"21000 Split"_qs),
             qPrintable(adresa));

    // An order someone deleted meanwhile.
    QCOMPARE(pregled([&] { orders::ispisiNarudzbu(t.k, 999); }), QString());
    // No preview opened, so pregled returned an empty text, and the reason came as a single
    // warning.
    QCOMPARE(t.k.upozorenja, QStringList{u"Narudžba 999 nije pronađena. Možda ju je netko obrisao."_qs});
}

// The XML file: the byte order mark, then the procedure's XML in UTF-8.
void TstDokumenti::xmlNarudzbe()
{
    Trgovina t;
    const QString xml = t.k.dir.filePath(u"narudzba.xml"_qs);
    QString predlozeno;
    {
        Spremanje s(xml, &predlozeno);
        orders::izveziXml(t.k, 1);
    }
    QCOMPARE(predlozeno, u"Export_Order_1.xml"_qs);
    QFile f(xml);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Opened without the Text flag, so the three bytes of the mark and everything after them are
    // compared exactly as they lie on the disk.
    QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF") + u"<Narudzba id=\"1\"><Kupac>Kovačević Ivana</Kupac></Narudzba>"_qs.toUtf8());
    QCOMPARE(t.k.pitanja, QStringList{pitanjeDatoteke(xml)});
}

void TstDokumenti::webPdf_data()
{
    QTest::addColumn<QString>("putanja");       // appended to the stand-in's address as WebUrl
    QTest::addColumn<bool>("ugasen");           // the web server is not running
    QTest::addColumn<QString>("jezik");
    QTest::addColumn<QString>("zahtjev");       // what the web application received
    QTest::addColumn<QString>("otvoreno");      // after WebUrl; empty: nothing opened
    QTest::addColumn<QString>("upozorenje");
    QTest::newRow("no language asks for HR")
        << QString() << false << QString() << u"/api/pdf/order/?id=1043&order=Ab12&status=1&lang=HR"_qs
        << u"/accounts/Ab12/WEB-1043.pdf"_qs << QString();
    QTest::newRow("the order's language")
        << QString() << false << u"en"_qs << u"/api/pdf/order/?id=1043&order=Ab12&status=1&lang=en"_qs
        << u"/accounts/Ab12/WEB-1043.pdf"_qs << QString();
    QTest::newRow("the server refuses the request")
        << u"/nema"_qs << false << QString() << QString() << QString()
        << u"PDF narudžbe 1043 nije izrađen na webu.\nWeb poslužitelj je odgovorio kodom 404."_qs;
    QTest::newRow("no server")
        << QString() << true << QString() << QString() << QString()
        << u"PDF narudžbe 1043 nije izrađen na webu.\nWeb poslužitelj je odbio vezu."_qs;
}

// The web application is asked for the order's PDF, then the browser gets the file; a failed
// request is told and opens nothing.
void TstDokumenti::webPdf()
{
    QFETCH(QString, putanja);
    QFETCH(bool, ugasen);
    QFETCH(QString, jezik);
    QFETCH(QString, zahtjev);
    QFETCH(QString, otvoreno);
    QFETCH(QString, upozorenje);

    Trgovina t;
    // The prefix is replaced by a known one, so the name of the finished file can be foretold:
    // "WEB-" and 1043 give WEB-1043.pdf.
    t.k.execute(u"DELETE FROM Prijevod WHERE Node = 'OrderPrefix'"_qs);
    t.k.execute(u"INSERT INTO Prijevod (Node, Naziv) VALUES ('OrderPrefix', 'WEB-')"_qs);
    QTemporaryDir web;
    PythonServer app;
    QString error;
    // The web application works on the same database file as the shop, so it sees the prefix that
    // was just set.
    QVERIFY2(app.start(QStringLiteral(WEBAPP_SCRIPT), {u"--root"_qs, web.path(), u"--db"_qs, t.k.file}, error), qPrintable(error));
    const QString adresa = u"http://127.0.0.1:"_qs + QString::number(app.port());
    // The port is read before the server stops, so the address stays well formed but nobody
    // answers there, and the connection is refused.
    if (ugasen) app.stop();
    t.k.session().WebUrl = adresa + putanja;

    Desktop desktop;
    orders::webPdf(t.k, {{u"id"_qs, 1043}, {u"OrderLink"_qs, u"Ab12"_qs}, {u"Jezik"_qs, jezik}});
    // The call may return before the web has answered. Either a page is opened or a warning is
    // given, so waiting for one of them covers all the rows.
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.otvoreno.isEmpty() || !t.k.upozorenja.isEmpty(), 15000);
    QTest::qWait(50);   // nothing more comes
    QCOMPARE(desktop.otvoreno, otvoreno.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(adresa + otvoreno)});
    QCOMPARE(t.k.upozorenja, upozorenje.isEmpty() ? QStringList() : QStringList{upozorenje});
    QCOMPARE(t.k.statusText(), QString());
    // Asks the application itself which requests it recorded, to see the exact target with its
    // parameters. The row with the wrong path expects no entry.
    if (!ugasen) {
        QByteArray body;
        QVERIFY(net::HttpGetStream(adresa + u"/__zahtjevi"_qs, body));
        const QJsonArray z = QJsonDocument::fromJson(body).array();
        QCOMPARE(z.size(), zahtjev.isEmpty() ? 0 : 1);
        if (!zahtjev.isEmpty()) {
            QCOMPARE(z.at(0).toObject().value(u"target"_qs).toString(), zahtjev);
            QCOMPARE(z.at(0).toObject().value(u"status"_qs).toInt(), 200);
        }
    }

    // The printable page.
    desktop.otvoreno.clear();
    // This address is opened without asking the server first, so it must come out the same way in
    // every row, even with the server stopped. The result is there at once and needs no waiting.
    orders::ispisNaWebu(t.k, {{u"id"_qs, 1043}, {u"OrderLink"_qs, u"Ab12"_qs}});
    QCOMPARE(desktop.otvoreno, QList<QUrl>{QUrl(adresa + putanja + u"/print/order/?id=1043&order=Ab12&print=1"_qs)});
}

// ---------------------------------------------------------------- prints and exports of the list

// The selected orders in selection order, each from a new page, without a dialog; the progress
// ends empty. Without a default printer the user is told.
void TstDokumenti::ispisOdabranih()
{
    Trgovina t;
    const QString pdf = t.k.dir.filePath(u"ispis.pdf"_qs);
    // Prints into a PDF file, so the pages can be read back as text and no real printer is needed.
    QPrinter pisac(QPrinter::HighResolution);
    pisac.setOutputFormat(QPrinter::PdfFormat);
    pisac.setOutputFileName(pdf);
    bool ispisano = false;
    // Order 3 is given twice and has to be printed twice, in its places. The 0 says that no modal
    // window appeared during the print.
    QCOMPARE(uModalima([&] { ispisano = orders::ispisiOdabrane(t.k, {3, 1, 2, 4, 3}, pisac); }, [](QWidget*) {}), 0);
    QVERIFY(ispisano);
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(t.k.pozicijaNapretka(), 0);
    QCOMPARE(t.k.cekanja(), 0);
    const QString tekst = tekstPdfa(pdf);
    QList<int> redoslijed;
    static const QRegularExpression broj(u"Narudžba br. (\\d+)"_qs);
    // Every printed order carries this heading, so the numbers in the order of the text are the
    // order of printing.
    for (auto it = broj.globalMatch(tekst); it.hasNext();) redoslijed << it.next().captured(1).toInt();
    QCOMPARE(redoslijed, (QList<int>{3, 1, 2, 4, 3}));

    // An order that is gone stops the print with the reason.
    QVERIFY(!orders::ispisiOdabrane(t.k, {1, 999}, pisac));
    QCOMPARE(t.k.upozorenja, QStringList{u"Narudžbe nisu ispisane.\nNarudžba 999 nije pronađena. Možda ju je netko obrisao."_qs});

    // With a default printer this call would really print on it, so the warning is checked only on
    // machines that have none.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        t.k.upozorenja.clear();
        orders::ispisiOdabrane(t.k, {1});
        QCOMPARE(t.k.upozorenja, QStringList{u"Ispis nije moguć: na ovom računalu nije postavljen zadani pisač.\n"
                                             "Postavite zadani pisač u postavkama sustava."_qs});
    }
}

void TstDokumenti::pregledRobe_data()
{
    QTest::addColumn<bool>("naruci");
    QTest::newRow("only listed") << false;
    QTest::newRow("marked ordered") << true;
}

// The selection text reaches POrder_Naruci; the preview groups the goods by supplier and shows
// the orders in single quotes.
void TstDokumenti::pregledRobe()
{
    QFETCH(bool, naruci);
    Trgovina t;
    QList<QVariantMap> primljeno;
    // Takes the place of the shared procedure for this test, to record the exact parameters and to
    // return fixed rows. The lambda refers to the local list primljeno, so it must not stay
    // registered after the test.
    db::ProcedureRegistry::add(u"POrder_Naruci"_qs, [&primljeno](db::Connection&, db::ProcArgs& a, db::ResultSet& r) {
        primljeno << QVariantMap{{u"Narudzbe"_qs, a.in(u"Narudzbe"_qs)}, {u"Naruci"_qs, a.in(u"Naruci"_qs)}};
        r.columns = db::Columns({u"Sifra"_qs, u"Artikl"_qs, u"Nabavna"_qs, u"Supplier"_qs, u"Naziv"_qs, u"Kolicina"_qs,
                                 u"KateId"_qs, u"Mjera"_qs});
        // The suppliers come mixed, Beta, Alfa, Beta, so the report itself has to bring the two
        // Beta rows together. Beta stands first because it appears first, although Alfa comes
        // before it in the alphabet.
        r.rows = {{u"S1"_qs, u"Miš"_qs, 5.0, 2, u"Beta d.o.o."_qs, 3.0, 1, u"kom"_qs},
                  {u"S2"_qs, u"Kabel"_qs, 1.0, 1, u"Alfa d.o.o."_qs, 10.0, 1, u"m"_qs},
                  {u"S3"_qs, u"Tipkovnica"_qs, 9.0, 2, u"Beta d.o.o."_qs, 1.0, 1, u"kom"_qs}};
    });
    bool ok = false;
    const QString tekst = pregled([&] { ok = orders::pregledRobe(t.k, {12, 15, 20}, naruci); });
    // The shared procedures return before the first check, since a failed check leaves the
    // function and would keep the registry pointing at a local that is gone.
    registrirajZamjene();
    QVERIFY(ok);
    QCOMPARE(primljeno, (QList<QVariantMap>{{{u"Narudzbe"_qs, u"12,15,20"_qs}, {u"Naruci"_qs, naruci ? 1 : 0}}}));
    QVERIFY2(tekst.contains(u"Narudžbe: '12,15,20'"_qs), qPrintable(tekst));
    const QStringList redovi = tekst.split(u'\n');
    // The index of the first line of the preview that contains the text, or -1 if none does.
    // Comparing these indexes gives the order on the page.
    const auto gdje = [&](const QString& s) {
        for (int i = 0; i < redovi.size(); ++i)
            if (redovi.at(i).contains(s)) return i;
        return -1;
    };
    // Beta's goods together under Beta, Alfa's under Alfa.
    QVERIFY2(gdje(u"Beta d.o.o."_qs) < gdje(u"Miš"_qs) && gdje(u"Miš"_qs) < gdje(u"Tipkovnica"_qs)
                 && gdje(u"Tipkovnica"_qs) < gdje(u"Alfa d.o.o."_qs) && gdje(u"Alfa d.o.o."_qs) < gdje(u"Kabel"_qs),
             qPrintable(tekst));
}

// The grid's rows as it lists them (its filter and sort, all of them) with its visible columns in
// its order and captions; the grid waits meanwhile, and the question comes at the end.
void TstDokumenti::izvozUExcel()
{
    Trgovina t;
    // The model gets a connection of its own. It is declared before the model and so outlives it.
    std::unique_ptr<db::Connection> veza = t.k.podaci4()->novaVeza(u"IzvozNarudzbi"_qs);
    // Each column names its field, its caption and the SQL expression behind it. Their indexes, 0
    // for Broj to 4 for Status, are used below for sorting, moving and hiding.
    ui::ServerModel model(*veza, data::odabirNarudzbi(), data::izvorNarudzbi(veza->dialect()), u"id"_qs,
                          {{u"id"_qs, u"Broj"_qs, u"o.id"_qs},
                           {u"PuniNaziv"_qs, u"Kupac"_qs, u"o.PuniNaziv"_qs},
                           {u"SveUkupno"_qs, u"Iznos"_qs, u"o.SveUkupno"_qs},
                           {u"Datum"_qs, u"Datum"_qs, u"o.Datum"_qs},
                           {u"OrderStatus"_qs, u"Status"_qs, u"s.Naziv"_qs}});
    // The filter and the sort are set as one group of changes. Column 2 is Iznos, so the three
    // orders come with the highest amount first; cekaj() then waits until the rows are there.
    model.pocniIzmjene();
    model.postaviFilter(ui::ServerModel::Filter().kljucevi({1, 2, 3}));
    model.sort(2, Qt::DescendingOrder);
    model.zavrsiIzmjene();
    QVERIFY(model.cekaj());
    QTableView grid;
    grid.setModel(&model);
    // Moves only the place on the screen: the model still has Broj at 0 and Kupac at 1. With
    // Status hidden, the file must have Kupac, Broj, Iznos, Datum.
    grid.horizontalHeader()->moveSection(1, 0);   // Kupac first
    grid.setColumnHidden(4, true);

    const QString xlsx = t.k.dir.filePath(u"narudzbe.xlsx"_qs);
    // Returns while the export is still going on, so the disabled grid and the status text can be
    // checked right away, before any events are processed.
    orders::izvozUExcel(t.k, model, grid, xlsx);
    QVERIFY(!grid.isEnabled());
    QCOMPARE(t.k.statusText(), u" Exportiram podatke. Pričekajte trenutak! "_qs);
    QTRY_VERIFY_WITH_TIMEOUT(!t.k.pitanja.isEmpty(), 15000);
    QCOMPARE(t.k.pitanja, QStringList{pitanjeDatoteke(xlsx)});
    QVERIFY(grid.isEnabled());
    QCOMPARE(t.k.statusText(), QString());
    QCOMPARE(t.k.upozorenja, QStringList());

    const QList<QVariantList> redovi = procitajTablicu(xlsx);
    // One row of captions and three orders, so the order at r of the query stands at r + 1 in the
    // file.
    QCOMPARE(redovi.size(), 4);
    QCOMPARE(redovi.at(0), (QVariantList{u"Kupac"_qs, u"Broj"_qs, u"Iznos"_qs, u"Datum"_qs}));
    // The expected order and values come from the database with the same sort and not through the
    // model, so a mistake in the model would show.
    const db::ResultSet ocekivano =
        t.k.baza().query(u"SELECT PuniNaziv, id, SveUkupno FROM OrderHead WHERE id IN (1, 2, 3) ORDER BY SveUkupno DESC"_qs);
    for (int r = 0; r < 3; ++r) {
        const QVariantList& red = redovi.at(r + 1);
        QCOMPARE(red.size(), 4);
        QCOMPARE(red.at(0).toString(), ocekivano.value(r, 0).toString());
        QCOMPARE(red.at(1).toInt(), ocekivano.value(r, 1).toInt());
        QCOMPARE(red.at(2).toDouble(), ocekivano.value(r, 2).toDouble());
        // A reader may give a date with or without its time, so both types pass; a text or a
        // number in this cell does not.
        QVERIFY2(red.at(3).typeId() == QMetaType::QDateTime || red.at(3).typeId() == QMetaType::QDate, red.at(3).typeName());
    }

    // A file that cannot be written is told, and the grid works again.
    t.k.pitanja.clear();
    // The folders "nema/mape" do not exist, so the file cannot be created. The grid must be
    // enabled again on this path too, and no question may follow.
    orders::izvozUExcel(t.k, model, grid, t.k.dir.filePath(u"nema/mape/narudzbe.xlsx"_qs));
    QTRY_VERIFY_WITH_TIMEOUT(!t.k.upozorenja.isEmpty(), 15000);
    QVERIFY2(t.k.upozorenja.first().startsWith(u"Izvoz u Excel nije uspio.\n"_qs), qPrintable(t.k.upozorenja.first()));
    QVERIFY(grid.isEnabled());
    QCOMPARE(t.k.pitanja, QStringList());
}

// ---------------------------------------------------------------- user procedures and reports

namespace {

// Plays the part of the list window: its two menus, its selection and, in nakon, how often it was
// told to read its data again. The callbacks given to the menus hold a pointer to this object, so
// it must not be copied or moved after napuni.
struct Izbornici {
    QMenu procedure, ispisi;
    QVariantList odabir;
    int nakon = 0;
    void napuni(TestKontekst& k, int izmjeni)
    {
        // Of the four rights only the third, the one to edit, changes between tests. The selection
        // is handed out by a function, so the value of odabir counts at the moment it is called.
        orders::napuniKorisnickeIzbornike(k, ui::Prava{1, 1, izmjeni, 1}, &procedure, &ispisi, [this] { return odabir; },
                                          [this] { ++nakon; });
    }
    static QStringList stavke(QMenu& m)
    {
        QStringList out;
        for (QAction* a : m.actions()) out << a->text();
        return out;
    }
    // Finds an item by its exact text. A missing one ends the run, so callers can use the result
    // without checking it.
    static QAction* stavka(QMenu& m, const QString& tekst)
    {
        for (QAction* a : m.actions())
            if (a->text() == tekst) return a;
        qFatal("no menu item %s", qPrintable(tekst));
    }
};

void dodajKorisnickeStavke(TestKontekst& k)
{
    // The demo shop has rows of its own, which would turn up in the menus, so the table is emptied
    // first.
    k.execute(u"DELETE FROM CustomProc"_qs);
    const QList<QVariantList> redovi = {
        {u"Označi plaćene"_qs, u"Oznaci_Placene"_qs, 1, 3, QVariant(), QVariant(), QVariant()},
        {u"Obradi sve"_qs, u"Obrada_Sve"_qs, 1, 3, QVariant(), QVariant(), u"1"_qs},
        {u"Vanjski program"_qs, u"Oznaci_Placene"_qs, 1, 3, QVariant(), u"zapisi.sh"_qs, u"prvi drugi"_qs},
        {u"Neaktivna"_qs, u"Oznaci_Placene"_qs, 0, 3, QVariant(), QVariant(), QVariant()},
        {u"Kupci"_qs, u"Ispis_Kupci"_qs, 1, 4, u"kupci.html"_qs, QVariant(), QVariant()},
        {u"Artikli"_qs, u"Oznaci_Placene"_qs, 1, 1, QVariant(), QVariant(), QVariant()},
    };
    // The cells follow the order of the columns in the statement. Group 3 fills the procedures
    // menu and group 4 the reports menu; the row of group 1 and the one with Active 0 must show up
    // in neither.
    for (const QVariantList& r : redovi)
        k.execute(u"INSERT INTO CustomProc (Naziv, Procedura, Active, Grupa, FrPrint, Program, Param) VALUES (?, ?, ?, ?, ?, ?, ?)"_qs, r);
    // The rows were added with plain SQL, past the CustomProc data set, so it is closed to make
    // its next use read the table again.
    k.podaci()->CustomProc->close();
}

}  // namespace

// Procedures only with the edit right, reports always; inactive rows and other lists' rows never.
void TstDokumenti::korisnickiIzbornici()
{
    Trgovina t;
    dodajKorisnickeStavke(t.k);
    Izbornici m;
    m.napuni(t.k, 0);
    // Without any item the menu disappears as a whole, not only its contents.
    QVERIFY(!m.procedure.menuAction()->isVisible());
    QCOMPARE(Izbornici::stavke(m.procedure), QStringList());
    QVERIFY(m.ispisi.menuAction()->isVisible());
    // A report is listed under the name of its template, "kupci.html", and not under its Naziv,
    // "Kupci".
    QCOMPARE(Izbornici::stavke(m.ispisi), QStringList{u"kupci.html"_qs});

    m.napuni(t.k, 1);
    QVERIFY(m.procedure.menuAction()->isVisible());
    // The items are sorted by name: "Obradi sve" was inserted second but comes first.
    QCOMPARE(Izbornici::stavke(m.procedure), (QStringList{u"Obradi sve"_qs, u"Označi plaćene"_qs, u"Vanjski program"_qs}));
    QCOMPARE(Izbornici::stavke(m.ispisi), QStringList{u"kupci.html"_qs});

    // Rebuilt on each opening: the right taken away hides the procedures again.
    m.napuni(t.k, 0);
    QCOMPARE(Izbornici::stavke(m.procedure), QStringList());
    QVERIFY(!m.procedure.menuAction()->isVisible());
}

void TstDokumenti::korisnickaProcedura_data()
{
    QTest::addColumn<QString>("stavka");
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<QString>("poziv");   // empty: not called
    QTest::newRow("the selection") << u"Označi plaćene"_qs << true << u"Oznaci_Placene:12,15,20"_qs;
    // With Param "1" the selection 12, 15, 20 is left aside and the procedure gets "-1".
    QTest::newRow("Param 1 works on all orders") << u"Obradi sve"_qs << true << u"Obrada_Sve:-1"_qs;
    QTest::newRow("the user says no") << u"Označi plaćene"_qs << false << QString();
}

// A_CustomProc runs the row's procedure for the selection (or "-1"), its MsgText is shown and the
// list re-reads its order afterwards.
void TstDokumenti::korisnickaProcedura()
{
    QFETCH(QString, stavka);
    QFETCH(bool, odgovor);
    QFETCH(QString, poziv);
    Trgovina t;
    dodajKorisnickeStavke(t.k);
    Izbornici m;
    m.odabir = {12, 15, 20};
    m.napuni(t.k, 1);
    t.k.odgovori = {odgovor};
    Izbornici::stavka(m.procedure, stavka)->trigger();
    QCOMPARE(t.k.pitanja, QStringList{u"Želite li pokrenuti obradu podataka?"_qs});
    QCOMPARE(pozivi(), poziv.isEmpty() ? QStringList() : QStringList{poziv});
    // Everything after the first colon of the call is the Id: "Oznaci_Placene:12,15,20" gives
    // "12,15,20", so the notice must read "Obrađeno: 12,15,20".
    QCOMPARE(t.k.obavijesti, poziv.isEmpty() ? QStringList() : QStringList{u"Obrađeno: "_qs + poziv.section(u':', 1)});
    // The list is refreshed once after the procedure has run, and not at all when the user said
    // no.
    QCOMPARE(m.nakon, poziv.isEmpty() ? 0 : 1);
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(t.k.statusText(), QString());
}

// A row with a program starts it from the user's program folder with its parameters and never
// calls A_CustomProc.
void TstDokumenti::programNePozivaProceduru()
{
    Trgovina t;
    dodajKorisnickeStavke(t.k);
    const QString mapa = shell::mapaPrograma();
    QVERIFY(QDir().mkpath(mapa));
    const QString program = mapa + u"zapisi.sh"_qs;
    // A file left by an earlier run would pass the check below even if the program had never
    // started.
    QFile::remove(mapa + u"pokrenut.txt"_qs);
    {
        // The block closes the script before it is started, because Linux refuses to run a file
        // that is still open for writing.
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script writes to a relative path, so finding the file in the program folder also
        // shows that this was its working folder.
        f.write("#!/bin/sh\necho \"$@\" > pokrenut.txt\n");
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Izbornici m;
    m.odabir = {1};
    m.napuni(t.k, 1);
    t.k.odgovori = {true};
    Izbornici::stavka(m.procedure, u"Vanjski program"_qs)->trigger();
    // The row names the procedure Oznaci_Placene as well, so an empty call list proves that the
    // program took its place. The question is not asked either, and the list is not refreshed.
    QCOMPARE(pozivi(), QStringList());
    QCOMPARE(t.k.pitanja, QStringList());
    QCOMPARE(m.nakon, 0);
    // Read right after trigger() returns, without waiting, so the program must have finished by
    // then.
    QFile f(mapa + u"pokrenut.txt"_qs);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().trimmed(), QByteArray("prvi drugi"));
    QFile::remove(program);
}

// A report item: its procedure with the selection, its template from the program folder.
void TstDokumenti::korisnickiIspis()
{
    Trgovina t;
    dodajKorisnickeStavke(t.k);
    QFile f(t.k.aplikacija + u"kupci.html"_qs);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The part between the two "frxKorisnickiIspisi" marks is repeated for each row of the
    // procedure. {{Narudzbe}} stands outside it and is filled once, with the selection.
    f.write("<html><body><p>Narudzbe {{Narudzbe}}</p><!-- traka: frxKorisnickiIspisi --><p>{{id}}: {{PuniNaziv}}</p>"
            "<!-- kraj: frxKorisnickiIspisi --></body></html>");
    f.close();
    Izbornici m;
    m.odabir = {3, 1};
    m.napuni(t.k, 0);
    const QString tekst = pregled([&] { Izbornici::stavka(m.ispisi, u"kupci.html"_qs)->trigger(); });
    // The procedure gets the ids in the order of selection, "3,1", while the printed rows follow
    // its own sort and begin with order 1.
    QCOMPARE(pozivi(), QStringList{u"Ispis_Kupci:3,1"_qs});
    QCOMPARE(tekst.split(u'\n'), (QStringList{u"Narudzbe 3,1"_qs, u"1: Kovačević Ivana"_qs, u"3: Tehno servis d.o.o."_qs}));
}

// The demo shop's own report: its row, its procedure and the template shipped with the program.
void TstDokumenti::ispisDemoTrgovine()
{
    Trgovina t;
    const QString izvor = QFINDTESTDATA("../../src/izvjestaji/predlosci/narudzbe-pregled.html");
    QVERIFY(!izvor.isEmpty());
    // Removed first because QFile::copy does not overwrite, and setting up the shop may already
    // have put a template of this name there.
    QFile::remove(t.k.aplikacija + u"narudzbe-pregled.html"_qs);
    QVERIFY(QFile::copy(izvor, t.k.aplikacija + u"narudzbe-pregled.html"_qs));
    Izbornici m;
    m.odabir = {3, 1};
    m.napuni(t.k, 0);
    QAction* stavka = Izbornici::stavka(m.ispisi, u"narudzbe-pregled.html"_qs);
    QVERIFY(stavka);
    const QString tekst = pregled([&] { stavka->trigger(); });
    QVERIFY2(tekst.contains(u"Pregled odabranih narudžbi"_qs), qPrintable(tekst));
    QVERIFY2(tekst.contains(u"Kovačević Ivana"_qs) && tekst.contains(u"Tehno servis d.o.o."_qs), qPrintable(tekst));
    // The customer of order 2 was not selected, so the name must be missing: the report is limited
    // to the selection.
    QVERIFY2(!tekst.contains(u"Babić Marko"_qs), qPrintable(tekst));
}

void TstDokumenti::nedopusteniNazivi_data()
{
    QTest::addColumn<int>("grupa");
    QTest::addColumn<QString>("procedura");
    QTest::addColumn<QString>("frPrint");
    QTest::addColumn<QString>("upozorenje");
    // The rule that ends each message about a procedure name; the message about a template has a
    // text of its own.
    const QString pravilo = u"\nNaziv procedure smije sadržavati samo slova, brojke, \"_\" i \".\", a počinje slovom ili \"_\"."_qs;
    QTest::newRow("procedure with a blank") << 3 << u"Oznaci Placene"_qs << QString()
                                            << u"\"Loša\" nije pokrenuto: naziv procedure \"Oznaci Placene\" nije dopušten."_qs + pravilo;
    QTest::newRow("procedure with ;") << 3 << u"Oznaci_Placene;DROP TABLE Artikli"_qs << QString()
                                      << u"\"Loša\" nije pokrenuto: naziv procedure \"Oznaci_Placene;DROP TABLE Artikli\" nije dopušten."_qs + pravilo;
    QTest::newRow("procedure starting with a digit") << 3 << u"1Oznaci"_qs << QString()
                                                     << u"\"Loša\" nije pokrenuto: naziv procedure \"1Oznaci\" nije dopušten."_qs + pravilo;
    QTest::newRow("report procedure with ;") << 4 << u"Ispis_Kupci;--"_qs << u"kupci.html"_qs
                                             << u"\"kupci.html\" nije pokrenuto: naziv procedure \"Ispis_Kupci;--\" nije dopušten."_qs + pravilo;
    // The path leads out of the program folder with "../". The procedure name in this row is
    // allowed, so only the template can be the reason for the refusal.
    QTest::newRow("report template outside the program folder")
        << 4 << u"Ispis_Kupci"_qs << u"../kupci.html"_qs
        << u"Ispis nije napravljen: predložak \"../kupci.html\" mora biti datoteka u mapi programa, navedena samo nazivom."_qs;
}

// Names from the table that could carry more than a name are refused before anything runs.
void TstDokumenti::nedopusteniNazivi()
{
    QFETCH(int, grupa);
    QFETCH(QString, procedura);
    QFETCH(QString, frPrint);
    QFETCH(QString, upozorenje);
    Trgovina t;
    t.k.execute(u"DELETE FROM CustomProc"_qs);
    // An empty frPrint is stored as NULL, as in a row that is no report. The values are bound, so
    // even the name with ";" reaches the table unchanged.
    t.k.execute(u"INSERT INTO CustomProc (Naziv, Procedura, Active, Grupa, FrPrint) VALUES ('Loša', ?, 1, ?, ?)"_qs,
                {procedura, grupa, frPrint.isEmpty() ? QVariant() : QVariant(frPrint)});
    t.k.podaci()->CustomProc->close();
    Izbornici m;
    m.odabir = {1};
    m.napuni(t.k, 1);
    // A yes is kept ready, so the run would go on if the question were asked; the empty list of
    // questions shows that the refusal comes before it.
    t.k.odgovori = {true};
    QMenu& izbornik = grupa == 3 ? m.procedure : m.ispisi;
    // The row is still listed in its menu: the names are checked when the item is used, not when
    // the menu is filled.
    QCOMPARE(izbornik.actions().size(), 1);
    // No window may open, neither a preview nor a dialog; the refusal reaches the user only as the
    // recorded warning.
    QCOMPARE(uModalima([&] { izbornik.actions().first()->trigger(); }, [](QWidget*) {}), 0);
    QCOMPARE(t.k.upozorenja, QStringList{upozorenje});
    QCOMPARE(t.k.pitanja, QStringList());
    QCOMPARE(pozivi(), QStringList());
}

// Menus, grids and previews need a QApplication, which this macro creates when the test is built
// with Qt Widgets.
QTEST_MAIN(TstDokumenti)
#include "tst_dokumenti.moc"
