#pragma once
// "HTML Prewiev": an HTML fragment as the shop's site shows it, beside the page made for it.
#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QTabWidget;
class QWebEngineView;

namespace ui {

class Kontekst;

// Chromium will not start as root with its sandbox: for root only, the browser runs without it.
// Call before the application object exists.
void pripremiPreglednik();

// The caller sets `Tekst` and shows the dialog modally. Each showing writes the page to
// "TempPage.htm" in the user's data folder and opens it; scripts of the fragment do not run and
// the page reaches no local file, while the site's stylesheet and remote pictures load.
class TFHtmlPreview : public QDialog {
    Q_OBJECT
public:
    explicit TFHtmlPreview(Kontekst& g, QWidget* parent = nullptr);

    QString Tekst;   // the HTML fragment to show

    QTabWidget* PageControl = nullptr;
    QWebEngineView* WebBrowser = nullptr;   // "  HTML Preview  "
    QPlainTextEdit* Memo = nullptr;         // "  HTML Code  ": the page as written

    // The page for `tekst` in the site's frame: its stylesheet from `webUrl`, 750 pixels wide,
    // every line break of `tekst` made "<br>"; one line each, each ending in "\n".
    static QString stranica(const QString& tekst, const QString& webUrl);
    // Where the page is written: `lokalnaMapa` (ending in "/") + "TempPage.htm".
    static QString datoteka(const QString& lokalnaMapa);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void prikazi();

    Kontekst& m_g;
};

}  // namespace ui
