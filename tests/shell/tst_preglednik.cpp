#include "support/WebMain.h"
#include "shell/Glavna.h"
#include "shell/Settings.h"
#include "shell/Start.h"
#include "shell/WebBrowser.h"
#include "ui/HtmlPregled.h"
#include "support/PythonServer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

using shell::TFGlavna;
using shell::TFWebBrowser;

namespace {

// A web server on 127.0.0.1 over a folder; "/sporo" sends a little and then waits, so the page
// stays loading until it is stopped.
const char* const kServer = R"py(
import http.server, os, sys, time
class Rukovatelj(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        if self.path != "/sporo":
            return super().do_GET()
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", "100000")
        self.end_headers()
        self.wfile.write(b"<html><body>")
        self.wfile.flush()
        time.sleep(60)
os.chdir(sys.argv[1])
s = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Rukovatelj)
s.daemon_threads = True
print(s.server_address[1], flush=True)
s.serve_forever()
)py";

// The tests tell by the title which page was loaded. The charset tag matters because the files are
// written as UTF-8 and a title such as "Početna" would otherwise depend on the engine's guess.
QString stranica(const QString& naslov, const QString& tijelo = QString())
{
    return u"<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>%2</body></html>"_qs.arg(naslov, tijelo);
}

// Matches the tab page by its object name, then looks for the browser among that page's children.
// The result is null when no such tab is open, so the tests check it before use.
TFWebBrowser* preglednik(TFGlavna& g)
{
    for (int i = 0; i < g.GPage->count(); ++i)
        if (g.GPage->widget(i)->objectName() == u"FWebBrowser"_qs)
            return g.GPage->widget(i)->findChild<TFWebBrowser*>();
    return nullptr;
}

}  // namespace

class TstPreglednik : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void otvaraSeUTabuIIdeNaPocetnu();
    void stopSamoDokSeUcitava();
    void natragBezPovijestiNeRadiNista();
    void adresaSIzmjenjivaca();
    void izmjenjivacSamoWebAdrese_data();
    void izmjenjivacSamoWebAdrese();

private:
    QString adresa(const QString& put) const { return u"http://127.0.0.1:%1/%2"_qs.arg(m_port).arg(put); }
    // Loads through the tab's own route and waits for the page.
    bool ucitano(TFWebBrowser& b, QSignalSpy& gotovo);

    // Members are destroyed in reverse order, so the folder outlives the server object that works
    // in it.
    QTemporaryDir m_stranice;
    PythonServer m_server;
    int m_port = 0;
};

void TstPreglednik::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_stranice.isValid());
    const QList<QPair<QString, QString>> datoteke{
        {u"pocetna.html"_qs, stranica(u"Početna"_qs)},
        {u"prva.html"_qs, stranica(u"Prva"_qs, u"<a href=\"druga.html\">dalje</a>"_qs)},
        {u"druga.html"_qs, stranica(u"Druga"_qs)},
        {u"server.py"_qs, QString::fromUtf8(kServer)},
    };
    for (const auto& [ime, sadrzaj] : datoteke) {
        // The file object closes at the end of each round, so the pages and the script are
        // complete on disk before the server is started below.
        QFile f(m_stranice.filePath(ime));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(sadrzaj.toUtf8());
    }
    QString error;
    // The folder is the script's first argument and becomes its working directory. The script
    // binds port 0, which lets the system pick a free port, and prints the number it got.
    QVERIFY2(m_server.start(m_stranice.filePath(u"server.py"_qs), {m_stranice.path()}, error), qPrintable(error));
    m_port = m_server.port();
    QVERIFY(m_port > 0);

    // The home page comes from QEL.ini [Cfg] WebUrl.
    QSettings ini(shell::programskaMapa() + u"QEL.ini"_qs, QSettings::IniFormat);
    ini.setValue(u"Cfg/WebUrl"_qs, adresa(u"pocetna.html"_qs));
    ini.sync();
}

void TstPreglednik::cleanupTestCase()
{
    m_server.stop();
    QFile::remove(shell::programskaMapa() + u"QEL.ini"_qs);
}

// wait() needs a loadFinished that arrives after the call, so call this right after starting a
// load. It fails after 20 seconds, when the page reports failure, or when "Stop" is still on.
// last() is used because one spy may serve several loads.
bool TstPreglednik::ucitano(TFWebBrowser& b, QSignalSpy& gotovo)
{
    if (!gotovo.wait(20000))
        return false;
    return gotovo.last().at(0).toBool() && !b.GCancel->isEnabled();
}

// The command opens the tab; Home loads the address of QEL.ini; "Stop" is on only while loading.
void TstPreglednik::otvaraSeUTabuIIdeNaPocetnu()
{
    TFGlavna g;
    g.izvrsiNaredbu(u"GWeb"_qs);
    TFWebBrowser* b = preglednik(g);
    QVERIFY(b);
    QCOMPARE(g.GPage->count(), 1);
    QCOMPARE(g.GPage->tabText(0), u"  Web preglednik  "_qs);
    QCOMPARE(b->PocetnaAdresa, adresa(u"pocetna.html"_qs));
    // Before the first load there is no history and nothing to stop, so only Refresh and Home are
    // on.
    QCOMPARE((QList<bool>{b->GBack->isEnabled(), b->GForward->isEnabled(), b->GRefresh->isEnabled(),
                          b->GCancel->isEnabled(), b->GHome->isEnabled()}),
             (QList<bool>{false, false, true, false, true}));

    // The state of "Stop" is sampled inside the signal, since it is off again once the load has
    // finished. Comparing with a list of one true also shows that Home started exactly one load.
    QList<bool> stopPriPocetku;
    connect(b->WebBrowser1->page(), &QWebEnginePage::loadingChanged, b, [&](const QWebEngineLoadingInfo& i) {
        if (i.status() == QWebEngineLoadingInfo::LoadStartedStatus) stopPriPocetku << b->GCancel->isEnabled();
    });
    // The bar ends at 0, where it may also have begun, so only the recorded changes show that it
    // moved.
    QSignalSpy napredak(g.ProgressBar, &QProgressBar::valueChanged);
    QSignalSpy gotovo(b->WebBrowser1, &QWebEngineView::loadFinished);
    b->GHome->trigger();
    QVERIFY(ucitano(*b, gotovo));
    QCOMPARE(stopPriPocetku, QList<bool>{true});
    QCOMPARE(b->WebBrowser1->title(), u"Početna"_qs);
    QCOMPARE(b->EUrl->text(), adresa(u"pocetna.html"_qs));
    QVERIFY(!napredak.isEmpty());
    QCOMPARE(g.ProgressBar->value(), 0);   // emptied when the page is there

    // A second use of the command shows the same tab.
    g.izvrsiNaredbu(u"GWeb"_qs);
    QCOMPARE(g.GPage->count(), 1);
}

void TstPreglednik::stopSamoDokSeUcitava()
{
    TFGlavna g;
    g.izvrsiNaredbu(u"GWeb"_qs);
    TFWebBrowser* b = preglednik(g);
    QVERIFY(b);
    QSignalSpy gotovo(b->WebBrowser1, &QWebEngineView::loadFinished);
    b->EUrl->setText(adresa(u"sporo"_qs));
    // The server promises 100000 bytes for this address, sends a few and sleeps for 60 seconds.
    // The load therefore cannot complete by itself within the 20 second waits.
    QTest::keyClick(b->EUrl, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(b->GCancel->isEnabled(), 20000);
    QVERIFY(gotovo.isEmpty());
    b->GCancel->trigger();
    QVERIFY(gotovo.wait(20000));
    QVERIFY(!b->GCancel->isEnabled());
}

// "Back" with nothing behind goes nowhere and says nothing; after two pages it goes back.
void TstPreglednik::natragBezPovijestiNeRadiNista()
{
    TFGlavna g;
    g.izvrsiNaredbu(u"GWeb"_qs);
    TFWebBrowser* b = preglednik(g);
    QVERIFY(b);
    QSignalSpy pocetak(b->WebBrowser1, &QWebEngineView::loadStarted);
    const QString status = g.statusText();
    b->GBack->trigger();
    // The action is off at this point, so triggering it alone would prove little. The view's own
    // back() is called as well to reach past the action.
    b->WebBrowser1->back();
    QCoreApplication::processEvents();
    QVERIFY(pocetak.isEmpty());
    QCOMPARE(g.statusText(), status);
    QVERIFY(b->EUrl->text().isEmpty());

    QSignalSpy gotovo(b->WebBrowser1, &QWebEngineView::loadFinished);
    QVERIFY(b->idiNa(adresa(u"prva.html"_qs)));
    QVERIFY(ucitano(*b, gotovo));
    QVERIFY(!b->GBack->isEnabled());
    QVERIFY(b->idiNa(adresa(u"druga.html"_qs)));
    QVERIFY(ucitano(*b, gotovo));
    // Back and Forward are polled rather than read once, so they may change a little after
    // loadFinished.
    QTRY_VERIFY(b->GBack->isEnabled());
    QVERIFY(!b->GForward->isEnabled());
    b->GBack->trigger();
    QVERIFY(ucitano(*b, gotovo));
    QCOMPARE(b->WebBrowser1->title(), u"Prva"_qs);
    QCOMPARE(b->EUrl->text(), adresa(u"prva.html"_qs));
    QTRY_VERIFY(b->GForward->isEnabled());
}

// Another screen puts an address on the clipboard, sets WebClipboard and runs the command: the
// open tab shows that page once, and later paints leave it alone.
void TstPreglednik::adresaSIzmjenjivaca()
{
    TFGlavna g;
    g.izvrsiNaredbu(u"GWeb"_qs);
    TFWebBrowser* b = preglednik(g);
    QVERIFY(b);
    // Another tab in front of it.
    auto* drugi = new QWidget;
    drugi->setWindowTitle(u"Drugi"_qs);
    g.ImeTaba = u"FDrugi"_qs;
    g.OtvoriFormuUTabu(drugi);
    // The browser takes the clipboard address while it paints, so the window has to be really on
    // screen.
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));

    QSignalSpy pocetak(b->WebBrowser1, &QWebEngineView::loadStarted);
    QSignalSpy gotovo(b->WebBrowser1, &QWebEngineView::loadFinished);
    // The text goes to the clipboard before WebClipboard is set, because the next paint with the
    // flag on uses whatever is there.
    QApplication::clipboard()->setText(adresa(u"druga.html"_qs));
    g.stanje().WebClipboard = 1;
    g.izvrsiNaredbu(u"GWeb"_qs);
    QCOMPARE(g.GPage->currentWidget()->objectName(), u"FWebBrowser"_qs);
    QTRY_COMPARE(g.stanje().WebClipboard, 0);
    QVERIFY(ucitano(*b, gotovo));
    QCOMPARE(b->WebBrowser1->title(), u"Druga"_qs);
    QCOMPARE(b->EUrl->text(), adresa(u"druga.html"_qs));

    // WebClipboard is 0 again by now, so a new address on the clipboard must not start a second
    // load, however often the tab is painted.
    QApplication::clipboard()->setText(adresa(u"prva.html"_qs));
    b->repaint();
    b->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(pocetak.count(), 1);
    QCOMPARE(b->WebBrowser1->title(), u"Druga"_qs);
}

void TstPreglednik::izmjenjivacSamoWebAdrese_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::newRow("datoteka") << u"file:///etc/passwd"_qs;
    QTest::newRow("skripta") << u"javascript:alert(1)"_qs;
    QTest::newRow("prazno") << QString();
}

// Only http and https addresses are opened from the clipboard.
void TstPreglednik::izmjenjivacSamoWebAdrese()
{
    QFETCH(QString, tekst);
    TFGlavna g;
    g.izvrsiNaredbu(u"GWeb"_qs);
    TFWebBrowser* b = preglednik(g);
    QVERIFY(b);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy pocetak(b->WebBrowser1, &QWebEngineView::loadStarted);
    QApplication::clipboard()->setText(tekst);
    g.stanje().WebClipboard = 1;
    // repaint() paints before it returns, so the flag can be compared at once. It is cleared for
    // refused texts too, otherwise each later paint would try them again.
    b->repaint();
    QCOMPARE(g.stanje().WebClipboard, 0);
    QCoreApplication::processEvents();
    QVERIFY(pocetak.isEmpty());
    QVERIFY(b->WebBrowser1->url().isEmpty());
    // The row with empty text checks only that nothing is loaded; the status message is compared
    // for the two refused addresses.
    if (!tekst.isEmpty())
        QCOMPARE(g.statusText(), u" Preglednik otvara samo web adrese (http ili https)."_qs);
}

int main(int argc, char** argv)
{
    return webTestMain<TstPreglednik>(argc, argv);
}

#include "tst_preglednik.moc"
