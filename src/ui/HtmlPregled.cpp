#include "ui/HtmlPregled.h"

#include "ui/Kontekst.h"

#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <unistd.h>

namespace ui {

void pripremiPreglednik()
{
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

namespace {

// Opens only the preview's own file: a link or a refresh in the fragment goes nowhere.
class StranicaPregleda : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QUrl dopusteno;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !isMainFrame || url == dopusteno;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

// The status text and the wait cursor while the page is made, put back however it ends.
struct CekanjePregleda {
    Kontekst& g;
    explicit CekanjePregleda(Kontekst& k) : g(k)
    {
        g.cekanje(true);
        g.setStatusText(u" Generiram prikaz. Molim pričekajte trenutak!"_qs);
    }
    ~CekanjePregleda()
    {
        g.setStatusText(u" "_qs);
        g.cekanje(false);
    }
};

}  // namespace

TFHtmlPreview::TFHtmlPreview(Kontekst& g, QWidget* parent) : QDialog(parent), m_g(g)
{
    setObjectName(u"FHtmlPreview"_qs);
    setWindowTitle(u"HTML Prewiev"_qs);
    setModal(true);

    WebBrowser = new QWebEngineView(this);
    WebBrowser->setObjectName(u"WebBrowser"_qs);
    auto* stranica = new StranicaPregleda(WebBrowser);
    QWebEngineSettings* s = stranica->settings();
    // What a user pastes or a file brings must not run against the program.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // The page is a local file: without this the site's stylesheet and pictures are not read.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    stranica->setWebChannel(nullptr);
    WebBrowser->setPage(stranica);
    WebBrowser->setContextMenuPolicy(Qt::NoContextMenu);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(u"Memo"_qs);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_qs);
    PageControl->addTab(WebBrowser, u"  HTML Preview  "_qs);
    PageControl->addTab(Memo, u"  HTML Code  "_qs);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(PageControl);

    // The page's 750 pixels and some room, within the screen.
    QScreen* ekran = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect mjesto = ekran ? ekran->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(qMin(900, mjesto.width() * 9 / 10), qMin(700, mjesto.height() * 9 / 10));
}

QString TFHtmlPreview::stranica(const QString& tekst, const QString& webUrl)
{
    const auto q = [](const QString& v) { return u'\'' + v + u'\''; };
    QString fragment = tekst;
    fragment.replace(u"\r\n"_qs, u"<br>"_qs).replace(u'\n', u"<br>"_qs).replace(u'\r', u"<br>"_qs);
    const QStringList redovi = {
        u"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"_qs,
        u"<html>"_qs,
        u"<head>"_qs,
        u"<meta charset=\"utf-8\">"_qs,
        u"<title></title>"_qs,
        u"<link rel="_qs + q(u"stylesheet"_qs) + u" type="_qs + q(u"text/css"_qs) + u" media="_qs + q(u"all"_qs)
            + u" href="_qs + q(webUrl + u"/css/site.css"_qs) + u" title="_qs + q(u"shop"_qs) + u" />"_qs,
        u"<style type="_qs + q(u"text/css"_qs) + u"> "_qs,
        u"<!-- "_qs,
        u"body {margin: 0; padding: 0; text-align: left; color: #333; }"_qs,
        u".pregledpozadina {background-color: #FFFFFF; width: 100%; height: 100%; padding: 0px; margin: 0px; }"_qs,
        u".pregled {width: 750px; padding: 0px; }"_qs,
        u"--> "_qs,
        u"</style> "_qs,
        u"</head>"_qs,
        u"<body>"_qs,
        u"<div class=\"pregledpozadina\">"_qs,
        u"<div class=\"pregled\">"_qs,
        fragment,
        u"</div></div>"_qs,
        u"</body>"_qs,
        u"</html>"_qs,
    };
    return redovi.join(u'\n') + u'\n';
}

QString TFHtmlPreview::datoteka(const QString& lokalnaMapa)
{
    return lokalnaMapa + u"TempPage.htm"_qs;
}

void TFHtmlPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    prikazi();
}

void TFHtmlPreview::prikazi()
{
    CekanjePregleda cekanje(m_g);
    m_g.processEvents();

    const QString tekst = stranica(Tekst, m_g.WebUrl());
    Memo->setPlainText(tekst.chopped(1));   // its lines, without an empty one after the last

    const QString put = datoteka(m_g.mape().lokalna);
    QFile f(put);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(tekst.toUtf8()) < 0 || !f.flush()) {
        m_g.upozorenje(u"Prikaz nije spremljen u datoteku %1: %2"_qs.arg(put, f.errorString()));
        return;
    }
    f.close();
    m_g.processEvents();

    const QUrl url = QUrl::fromLocalFile(put);
    static_cast<StranicaPregleda*>(WebBrowser->page())->dopusteno = url;
    // The same address again must read the new file.
    if (WebBrowser->url() == url) WebBrowser->reload();
    else WebBrowser->load(url);
}

}  // namespace ui
