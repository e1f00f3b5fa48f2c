#pragma once
#include "data/Host.h"
#include "data/Session.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QWidget;
class QChart;
class QBarSeries;
class QBarCategoryAxis;
class QValueAxis;

namespace data {
class TFData;
class TFData2;
class TFData3;
class TFData4;
}

namespace shell {

class StatusIndicator;

// The main window: workspace tabs, the bottom debug panel, the status bar, and the state
// that forms share through it.
class TFGlavna : public QMainWindow, public data::Host {
    Q_OBJECT
public:
    explicit TFGlavna(QWidget* parent = nullptr);
    ~TFGlavna() override;

    // --- session -------------------------------------------------------------------------
    data::Session& session() { return m_session; }
    const data::Session& session() const { return m_session; }

    QString NazivPrograma;   // window caption with version and computer name

    // --- data modules: TFData3 lives from the start, the others from the first database command.
    data::TFData* FData = nullptr;
    data::TFData2* FData2 = nullptr;
    data::TFData3* FData3 = nullptr;
    data::TFData4* FData4 = nullptr;
    void kreirajDataModule();
    // Connects to the embedded shop in `file`; a missing file becomes a new demo shop first.
    void otvoriUgradenuTrgovinu(const QString& file);
    QColor GrafBoja;         // chart background

    // Dialog-mode fields: the caller sets them before it opens a shared dialog.
    int FormaKategorije = 0;
    int FormaOnline = 0;
    int FormaRabata = 0;
    int IndexSekcije = 0;
    QString IndexSekcijeNaziv;
    int KarticaArtikla = 0;
    int ListaArtikala = 0;
    int DodajNovi = 0;
    int TehSpecSingleArtikl = 0;
    int PromoSlikaDodaj = 0;
    QString PromoSlikaNaziv;
    QString SifraArtikla;
    QString NazivArtikla;
    int MappingMulti = 0;
    int BonoviCategory = 0;
    int BannerCategory = 0;
    int PlacanjeCategory = 0;
    int ColorOpcije = 0;
    int PakKolMjera = 0;
    int PretvorbaMjere = 0;
    int Mjera = 0;
    int PrikaziGPT = 0;
    int WebClipboard = 0;
    int BannerForma = 0;
    // PromjeneNaKategorijama lives in session().

    // --- workspace tabs ------------------------------------------------------------------
    // Name of the tab the current command wants to show or create.
    QString ImeTaba;

    // Sets ImeTaba to name and looks for that tab, last to first. When it exists it becomes
    // the current tab and db::Abort is thrown; otherwise returns false.
    bool FormaVecOtvorena(const QString& name);
    // Puts form into a new tab named ImeTaba, captioned with the form's window title, and
    // makes it current. The tab owns the form from now on.
    void OtvoriFormuUTabu(QWidget* form);

    QTabWidget* GPage = nullptr;

    // --- bottom panel --------------------------------------------------------------------
    QSplitter* cxSplitter1 = nullptr;     // workspace above, Panel1 below
    QWidget* Panel1 = nullptr;
    QTabWidget* cxPageControl1 = nullptr;
    QListWidget* cxStatus = nullptr;      // FTP conversation
    QPlainTextEdit* cxLog = nullptr;      // debug log
    QPlainTextEdit* ImportLines = nullptr;
    QPlainTextEdit* ErrorLines = nullptr;
    QChart* speedChart() const { return m_chart; }

    static constexpr int kLogLines = 5000;

    // Adds a line of the FTP conversation and scrolls to it.
    void FTPStatus(const QString& line);
    // Load-timing rows: id, then baza, artikli, kategorije, sifre, korisnici.
    void setSpeedRows(const QList<QList<double>>& rows);

    // --- status bar ----------------------------------------------------------------------
    QProgressBar* ProgressBar = nullptr;
    QWidget* statusPanel(int panel) const;        // data::Panel::Text ... Keyboard
    QString statusText() const;
    data::Indicator indicator(int panel) const;
    void setWorkingLanguage(const QString& code) override;  // panel 8

    void progress(int position, int maximum);
    void clearProgress();                          // empties the bar and the status text

    // --- commands ------------------------------------------------------------------------
    void registerCommand(const QString& name, QAction* action);
    QAction* command(const QString& name) const { return m_commands.value(name); }

    // --- data::Host ----------------------------------------------------------------------
    void appendLog(const QString& line) override;
    void appendErrorLine(const QString& line) override;
    void setStatusText(const QString& text) override;
    void setIndicator(int panel, data::Indicator state) override;
    void setCommandEnabled(const QString& command, bool enabled) override;
    void closeAllTabs() override;
    void closeFtpClientSession() override;
    void processEvents() override;
    bool hasRight(int helpContext) override;
    void setDatabaseCommandsEnabled(bool enabled, bool administrator) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildWorkspace();
    QWidget* buildBottomPanel();
    QWidget* buildSpeedChart();
    void buildStatusBar();
    void onPageChanged(int index);
    void closeTab(int index);
    void restorePlacement();
    void savePlacement() const;

    data::Session m_session;
    QHash<QString, QAction*> m_commands;
    QList<QWidget*> m_panels;              // status bar panels by index
    QSplitter* m_logSplitter = nullptr;    // cxStatus | cxLog
    QChart* m_chart = nullptr;
    QBarSeries* m_speedSeries = nullptr;
    QBarCategoryAxis* m_speedAxisX = nullptr;
    QValueAxis* m_speedAxisY = nullptr;
};

}  // namespace shell
