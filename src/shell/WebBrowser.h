#pragma once
#include <QString>
#include <QWidget>

class QAction;
class QLineEdit;
class QToolBar;
class QUrl;
class QWebEngineView;
class QWebEngineLoadingInfo;

namespace shell {

class TFGlavna;

// The built-in browser tab: the shop's site and the pages other screens hand over through the
// clipboard (the shared state's WebClipboard = 1, then its "Web Browser" command).
class TFWebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit TFWebBrowser(TFGlavna& glavna, QWidget* parent = nullptr);

    QWebEngineView* WebBrowser1 = nullptr;
    QLineEdit* EUrl = nullptr;
    QToolBar* Stranice = nullptr;
    QAction* GBack = nullptr;
    QAction* GForward = nullptr;
    QAction* GRefresh = nullptr;
    QAction* GCancel = nullptr;   // "Stop"
    QAction* GHome = nullptr;

    // QEL.ini [Cfg] WebUrl, read when the tab is created.
    QString PocetnaAdresa;

    // Loads `adresa` (a web address as typed); false when it is not an http or https address.
    bool idiNa(const QString& adresa);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void stanjeUcitavanja(const QWebEngineLoadingInfo& info);

    TFGlavna& m_glavna;
};

}  // namespace shell
