#include "support/WebMain.h"
#include "ui/HtmlPregled.h"
#include "shell/Settings.h"
#include "support/PythonServer.h"
#include "support/TestKontekst.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>

using ui::TFHtmlPreview;

namespace {

// The shop's web server: writes the path of every request it gets to the file it is given, one a
// line; answers a stylesheet, a picture, or nothing.
const char* const kServer = R"py(
import base64, http.server, sys
zapis = sys.argv[1]
PNG = base64.b64decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==")
class Rukovatelj(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        with open(zapis, "a") as f:
            f.write(self.path + "\n")
        if self.path.endswith(".css"):
            tijelo, vrsta = b"body { color: #123456; }", "text/css"
        elif self.path.endswith(".png"):
            tijelo, vrsta = PNG, "image/png"
        else:
            self.send_response(404)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", vrsta)
        self.send_header("Content-Length", str(len(tijelo)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(tijelo)
s = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Rukovatelj)
s.daemon_threads = True
print(s.server_address[1], flush=True)
s.serve_forever()
)py";

// The page the preview makes for `fragment` (already with its line breaks made "<br>").
QString ocekivanaStranica(const QString& webUrl, const QString& fragment)
{
    return u"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
           "<html>\n"
           "<head>\n"
           "<meta charset=\"utf-8\">\n"
           "<title></title>\n"
           "<link rel='stylesheet' type='text/css' media='all' href='%1/css/site.css' title='shop' />\n"
           "<style type='text/css'> \n"
           "<!-- \n"
           "body {margin: 0; padding: 0; text-align: left; color: #333; }\n"
           ".pregledpozadina {background-color: #FFFFFF; width: 100%; height: 100%; padding: 0px; margin: 0px; }\n"
           ".pregled {width: 750px; padding: 0px; }\n"
           "--> \n"
           "</style> \n"
           "</head>\n"
           "<body>\n"
           "<div class=\"pregledpozadina\">\n"
           "<div class=\"pregled\">\n"
           "%2\n"
           "</div></div>\n"
           "</body>\n"
           "</html>\n"_qs.arg(webUrl, fragment);
}

QString procitaj(const QString& put)
{
    QFile f(put);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The text of the page the view shows now; "(no answer)" when the view gives none.
QString tekstStranice(QWebEngineView* v)
{
    QString out = u"(no answer)"_qs;
    bool gotovo = false;
    v->page()->toPlainText([&](const QString& t) {
        out = t;
        gotovo = true;
    });
    QElapsedTimer t;
    t.start();
    while (!gotovo && t.elapsed() < 10000) QTest::qWait(20);
    return out;
}

}  // namespace

class TstHtmlPregled : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void stranica_data();
    void stranica();
    void prikazujeDatotekuUMapiKorisnika();
    void skripteNeRade();
    void stilIUdaljeneSlikeSUWebMjesta();
    void dvaPrikazaIstaDatoteka();
    void datotekaSeNeMozeZapisati();

private:
    // Shows a preview of `tekst` and waits for its page; false when the page did not load.
    bool prikazi(TFHtmlPreview& p, const QString& tekst);
    QStringList zahtjevi() const { return procitaj(m_zapis).split(u'\n', Qt::SkipEmptyParts); }

    std::unique_ptr<TestKontekst> m_k;
    QTemporaryDir m_dir;
    PythonServer m_server;
    QString m_zapis;
    QString m_web;
};

void TstHtmlPregled::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile skripta(m_dir.filePath(u"server.py"_qs));
    QVERIFY(skripta.open(QIODevice::WriteOnly));
    skripta.write(kServer);
    skripta.close();
    m_zapis = m_dir.filePath(u"zahtjevi.txt"_qs);
    QString error;
    QVERIFY2(m_server.start(skripta.fileName(), {m_zapis}, error), qPrintable(error));
    m_web = u"http://127.0.0.1:%1"_qs.arg(m_server.port());

    m_k = std::make_unique<TestKontekst>();
    m_k->session().WebUrl = m_web;
}

void TstHtmlPregled::cleanupTestCase()
{
    m_k.reset();
    m_server.stop();
}

bool TstHtmlPregled::prikazi(TFHtmlPreview& p, const QString& tekst)
{
    p.Tekst = tekst;
    QSignalSpy gotovo(p.WebBrowser, &QWebEngineView::loadFinished);
    p.show();
    return gotovo.wait(20000) && gotovo.last().at(0).toBool();
}

void TstHtmlPregled::stranica_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("line breaks") << u"<p>Prvi red\nDrugi red</p>\n"_qs << u"<p>Prvi red<br>Drugi red</p><br>"_qs;
    QTest::newRow("Windows line breaks") << u"a\r\nb\r\n\r\nc"_qs << u"a<br>b<br><br>c"_qs;
    QTest::newRow("own <br> kept") << u"<b>Jedan</b><br>Dva<BR/>Tri"_qs << u"<b>Jedan</b><br>Dva<BR/>Tri"_qs;
    QTest::newRow("outside any code page") << u"Čćžšđ € 日本 😀"_qs << u"Čćžšđ € 日本 😀"_qs;
}

// The whole page, line by line, for the fragment and the shop's address.
void TstHtmlPregled::stranica()
{
    QFETCH(QString, tekst);
    QFETCH(QString, fragment);
    QCOMPARE(TFHtmlPreview::stranica(tekst, u"https://trgovina.example"_qs),
             ocekivanaStranica(u"https://trgovina.example"_qs, fragment));
}

// The page goes to "TempPage.htm" of the user's data folder as UTF-8 and the view opens it; the
// code page shows the same text; the status text and the wait cursor are back when it is done.
void TstHtmlPregled::prikazujeDatotekuUMapiKorisnika()
{
    TestKontekst& k = *m_k;
    k.statusi.clear();
    TFHtmlPreview p(k, k.prozor());
    QCOMPARE(p.windowTitle(), u"HTML Prewiev"_qs);
    QCOMPARE(p.PageControl->tabText(0), u"  HTML Preview  "_qs);
    QCOMPARE(p.PageControl->tabText(1), u"  HTML Code  "_qs);
    QVERIFY(p.isModal());
    QVERIFY(p.Memo->isReadOnly());
    const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(p.width() <= ekran.width() && p.height() <= ekran.height());

    const QString tekst = u"<p>Šifra: Čaša 日本</p>\nnovi red"_qs;
    QVERIFY(prikazi(p, tekst));
    const QString put = k.LokalnaMapa + u"TempPage.htm"_qs;
    QCOMPARE(TFHtmlPreview::datoteka(k.mape().lokalna), put);
    QVERIFY(!QFile::exists(k.aplikacija + u"TempPage.htm"_qs));
    const QString ocekivano = ocekivanaStranica(m_web, u"<p>Šifra: Čaša 日本</p><br>novi red"_qs);
    QCOMPARE(procitaj(put), ocekivano);
    QCOMPARE(p.Memo->toPlainText() + u'\n', ocekivano);   // the lines of the page
    QCOMPARE(p.WebBrowser->url(), QUrl::fromLocalFile(put));
    QCOMPARE(tekstStranice(p.WebBrowser).simplified(), u"Šifra: Čaša 日本 novi red"_qs);

    QCOMPARE(k.statusi, (QStringList{u" Generiram prikaz. Molim pričekajte trenutak!"_qs, u" "_qs}));
    QCOMPARE(k.cekanja(), 0);
}

// A fragment's scripts, inline or in an event attribute, do not run. With scripts allowed in the
// same view they would: the check can fail.
void TstHtmlPregled::skripteNeRade()
{
    TFHtmlPreview p(*m_k, m_k->prozor());
    const QString tekst = u"<p id=\"p\">prije</p>"
                          "<script>document.title = 'skripta'; document.getElementById('p').textContent = 'poslije';</script>"
                          "<img src=\"nema.png\" onerror=\"document.body.textContent = 'onerror'\">"_qs;
    QVERIFY(prikazi(p, tekst));
    QCOMPARE(tekstStranice(p.WebBrowser).trimmed(), u"prije"_qs);
    QVERIFY(!p.WebBrowser->title().contains(u"skripta"_qs));

    p.WebBrowser->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    QSignalSpy gotovo(p.WebBrowser, &QWebEngineView::loadFinished);
    p.WebBrowser->reload();
    QVERIFY(gotovo.wait(20000));
    QTRY_COMPARE_WITH_TIMEOUT(p.WebBrowser->title(), u"skripta"_qs, 10000);
}

// The site's stylesheet comes from the shop's WebUrl, and a remote picture of the fragment loads.
void TstHtmlPregled::stilIUdaljeneSlikeSUWebMjesta()
{
    QFile::remove(m_zapis);
    TFHtmlPreview p(*m_k, m_k->prozor());
    QVERIFY(prikazi(p, u"<p>Slika:</p><img src=\"%1/slike/velike/proba.png\">"_qs.arg(m_web)));
    // The browser asks for the two side by side, in either order.
    const auto poRedu = [this] {
        QStringList z = zahtjevi();
        z.sort();
        return z;
    };
    QTRY_COMPARE_WITH_TIMEOUT(poRedu(), (QStringList{u"/css/site.css"_qs, u"/slike/velike/proba.png"_qs}), 10000);
}

// Two previews in a row write the same file: it holds the second page only.
void TstHtmlPregled::dvaPrikazaIstaDatoteka()
{
    const QString put = m_k->LokalnaMapa + u"TempPage.htm"_qs;
    {
        TFHtmlPreview prvi(*m_k, m_k->prozor());
        QVERIFY(prikazi(prvi, u"Prvi pregled s dužim tekstom nego drugi"_qs));
        QCOMPARE(procitaj(put), ocekivanaStranica(m_web, u"Prvi pregled s dužim tekstom nego drugi"_qs));
    }
    TFHtmlPreview drugi(*m_k, m_k->prozor());
    QVERIFY(prikazi(drugi, u"Drugi"_qs));
    QCOMPARE(procitaj(put), ocekivanaStranica(m_web, u"Drugi"_qs));
    QCOMPARE(tekstStranice(drugi.WebBrowser).trimmed(), u"Drugi"_qs);
    QCOMPARE(QDir(m_k->LokalnaMapa).entryList({u"TempPage*"_qs}, QDir::Files), QStringList{u"TempPage.htm"_qs});
}

// A page file that cannot be written is told to the user; the status text and the cursor are
// put back all the same.
void TstHtmlPregled::datotekaSeNeMozeZapisati()
{
    TestKontekst& k = *m_k;
    const QString put = k.LokalnaMapa + u"TempPage.htm"_qs;
    QFile::remove(put);
    QVERIFY(QDir().mkdir(put));   // a folder where the file goes: no user may write it
    k.statusi.clear();
    k.upozorenja.clear();
    {
        TFHtmlPreview p(k, k.prozor());
        p.Tekst = u"x"_qs;
        p.show();
        QCoreApplication::processEvents();
        QCOMPARE(k.upozorenja.size(), 1);
        QVERIFY2(k.upozorenja.at(0).startsWith(u"Prikaz nije spremljen u datoteku %1"_qs.arg(put)), qPrintable(k.upozorenja.at(0)));
        QVERIFY(p.WebBrowser->url().isEmpty());
    }
    QCOMPARE(k.statusi.last(), u" "_qs);
    QCOMPARE(k.cekanja(), 0);
    QVERIFY(QDir().rmdir(put));
}

int main(int argc, char** argv)
{
    return webTestMain<TstHtmlPregled>(argc, argv);
}

#include "tst_htmlpregled.moc"
