#include "shell/WebBrowser.h"

#include "shell/Glavna.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSettings>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace shell {

TFWebBrowser::TFWebBrowser(TFGlavna& glavna, QWidget* parent) : QWidget(parent), m_glavna(glavna)
{
    setObjectName(QStringLiteral("TFWebBrowser"));
    setWindowTitle(QStringLiteral("  Web preglednik  "));
    PocetnaAdresa = glavna.QelIni ? glavna.QelIni->value(QStringLiteral("Cfg/WebUrl")).toString() : QString();

    Stranice = new QToolBar(QStringLiteral("Stranice"), this);
    Stranice->setObjectName(QStringLiteral("Stranice"));
    Stranice->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto akcija = [this](const char* naziv, const char* ime) {
        QAction* a = Stranice->addAction(QString::fromUtf8(naziv));
        a->setObjectName(QLatin1String(ime));
        return a;
    };
    GBack = akcija("Back", "GBack");
    GForward = akcija("Forward", "GForward");
    GRefresh = akcija("Refresh", "GRefresh");
    GCancel = akcija("Stop", "GCancel");
    GHome = akcija("Home", "GHome");
    GBack->setEnabled(false);
    GForward->setEnabled(false);
    GCancel->setEnabled(false);

    EUrl = new QLineEdit(this);
    EUrl->setObjectName(QStringLiteral("EUrl"));
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));

    // A margin of our own: the tab paints (and takes a hand-over) even when the page covers it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(Stranice);
    layout->addWidget(EUrl);
    layout->addWidget(WebBrowser1, 1);

    QWebEnginePage* page = WebBrowser1->page();
    connect(EUrl, &QLineEdit::returnPressed, this, [this] { idiNa(EUrl->text()); });
    // With no history the view goes nowhere.
    connect(GBack, &QAction::triggered, WebBrowser1, &QWebEngineView::back);
    connect(GForward, &QAction::triggered, WebBrowser1, &QWebEngineView::forward);
    connect(GRefresh, &QAction::triggered, WebBrowser1, &QWebEngineView::reload);
    connect(GCancel, &QAction::triggered, WebBrowser1, &QWebEngineView::stop);
    connect(GHome, &QAction::triggered, this, [this] { idiNa(PocetnaAdresa); });

    for (auto [nasa, njegova] : {std::pair{GBack, QWebEnginePage::Back}, std::pair{GForward, QWebEnginePage::Forward}}) {
        QAction* a = page->action(njegova);
        connect(a, &QAction::changed, nasa, [nasa, a] { nasa->setEnabled(a->isEnabled()); });
    }
    connect(page, &QWebEnginePage::loadingChanged, this, &TFWebBrowser::stanjeUcitavanja);
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) { EUrl->setText(url.toString()); });
    connect(page, &QWebEnginePage::loadProgress, this, [this](int posto) { m_glavna.napredak(posto, 100); });
    connect(page, &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { m_glavna.setStatusText(QStringLiteral(" ") + url); });
}

void TFWebBrowser::stanjeUcitavanja(const QWebEngineLoadingInfo& info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        GCancel->setEnabled(true);
        EUrl->setText(info.url().toString());
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        WebBrowser1->stop();
        [[fallthrough]];
    default:
        GCancel->setEnabled(false);
        m_glavna.napredak(0, 0);
        break;
    }
}

bool TFWebBrowser::idiNa(const QString& adresa)
{
    const QString tekst = adresa.trimmed();
    if (tekst.isEmpty())
        return false;
    // Only web pages: a handed-over text must not open local files or run scripts.
    const QUrl url = QUrl::fromUserInput(tekst);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        m_glavna.setStatusText(QStringLiteral(" Preglednik otvara samo web adrese (http ili https)."));
        return false;
    }
    EUrl->setText(url.toString());
    WebBrowser1->load(url);
    return true;
}

void TFWebBrowser::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_glavna.stanje().WebClipboard != 1)
        return;
    // One hand-over opens one page.
    m_glavna.stanje().WebClipboard = 0;
    EUrl->setText(QApplication::clipboard()->text());
    idiNa(EUrl->text());
}

}  // namespace shell
