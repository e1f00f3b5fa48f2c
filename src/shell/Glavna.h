#pragma once
#include "data/Host.h"
#include "data/Session.h"
#include "shell/Dialogs.h"
#include "shell/Naredbe.h"
#include "shell/Prijava.h"
#include "shell/Profiles.h"
#include "ui/Kontekst.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QSettings>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QTimer;
class QMenu;
class QSystemTrayIcon;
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
class ProvjeraServera;
}

namespace common {
class SecretStore;
}

namespace net {
class FtpSession;
struct FtpPostavke;
}

namespace shell {

class Ribbon;
class StatusIndicator;

// The main window: the ribbon and its commands, workspace tabs, the bottom debug panel, the
// status bar, and the state that forms share through it. It shows the messages of the session
// routines (Dialogs) and owns the login (Prijava) once the data modules exist.
class TFGlavna : public QMainWindow, public ui::Kontekst, public ui::Registar {
    Q_OBJECT
public:
    explicit TFGlavna(QWidget* parent = nullptr);
    ~TFGlavna() override;

    // --- session -------------------------------------------------------------------------
    data::Session& session() override { return m_session; }
    const data::Session& session() const { return m_session; }

    QString NazivPrograma;   // window caption with version and computer name

    // --- settings and folders, set at creation ---------------------------------------------
    QString aplikacija;                     // program data folder ("QEL.ini", "QELConf.ini"), ends in "/"
    std::unique_ptr<QSettings> QelIni;      // "QEL.ini"
    std::unique_ptr<QSettings> QelConfig;   // "QELConf.ini"
    QString RepLogo;                        // [Tvrtka] "Logo"
    QString JezikDatoteka;                  // [Lang] "Language" in the program folder
    int LCID = 1050;                        // [Lang] "LCID"
    QString LokalnaMapa;                    // user's data folder, ends in "/"
    QString LokalneVelike, LokalneMale, LokalneImages;

    // --- data modules: TFData3 lives from the start, the others from the first database command.
    data::TFData* FData = nullptr;
    data::TFData2* FData2 = nullptr;
    data::TFData3* FData3 = nullptr;
    data::TFData4* FData4 = nullptr;
    // Creates TFData, TFData2, TFData4 and the login when they do not exist yet.
    void kreirajDataModule() override;
    Prijava* prijava() const { return m_prijava.get(); }
    QColor GrafBoja;         // chart background

    // --- ribbon and commands ---------------------------------------------------------------
    Ribbon* ribbon() const { return m_ribbon; }
    const Naredbe& naredbe() const { return m_naredbe; }
    // Plugs a screen (or a work without a form) into a command and enables it when wanted.
    bool postaviFormu(const QString& stavka, FormaFactory forma) override;
    bool postaviAkciju(const QString& stavka, AkcijaFn akcija) override;
    // Runs a command: the module prologue (connect, log in once per tag, rights), then its form
    // in a tab or modally. A silent abort ends it quietly; a database error is shown.
    void izvrsiNaredbu(const QString& stavka) override;
    void izvrsiNaredbu(const Naredba& naredba);
    // Rights of the command being run, for the form it creates.
    Prava PravaNaredbe;

    // --- connecting and login --------------------------------------------------------------
    // The connect dialog; afterwards look at Baza, not at the result.
    bool PrikaziSpajanje() override;
    // Closes the database and leaves the program as before login (no data modules: nothing).
    void ZatvaranjeBaze();
    bool prijavljen() const;   // Baza open and a user logged in
    // Where passwords of the profiles are kept; nullptr: the desktop keyring. Not owned.
    void setSecretStore(common::SecretStore* store) { m_secretStore = store; }
    common::SecretStore& secretStore() override;
    // Logs in with profile `p` (its database and FTP server) as the connect dialog does.
    bool spojiProfil(const Profil& p, const QString& korisnik, const QString& lozinka);
    // The embedded demo shop offered to a new user.
    static QString demoDatoteka();
    // The profile of the open connection; it holds no back-office password, and its other
    // passwords are dropped when the database closes.
    const Profil& AktivniProfil() const { return m_profil; }

    // --- Dialogs ---------------------------------------------------------------------------
    void upozorenje(const QString& text) override;
    void obavijest(const QString& text) override;
    bool pitanje(const QString& text) override;
    void cekanje(bool on) override;
    void napredak(int pozicija, int najvise) override;   // the status bar's ProgressBar

    // What forms share through the main window (each field says who sets it and who reads it).
    ui::ZajednickoStanje& stanje() override { return m_stanje; }
    // The shared state back to its start (and the session's PromjeneNaKategorijama): the forms
    // that set it are gone once the database closes.
    void ponistiNacineDijaloga();

    // --- workspace tabs ------------------------------------------------------------------
    // Name of the tab the current command wants to show or create.
    QString ImeTaba;

    // Sets ImeTaba to name and looks for that tab, last to first. When it exists it becomes
    // the current tab and db::Abort is thrown; otherwise returns false.
    bool FormaVecOtvorena(const QString& name) override;
    // Puts form into a new tab named ImeTaba, captioned with the form's window title, and
    // makes it current. The tab owns the form from now on.
    void OtvoriFormuUTabu(QWidget* form) override;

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


    // Adds a line of the FTP conversation and scrolls to it.
    void FTPStatus(const QString& line);
    // Load-timing rows: id, then baza, artikli, kategorije, sifre, korisnici.
    void setSpeedRows(const QList<QList<double>>& rows);

    // --- status bar ----------------------------------------------------------------------
    QProgressBar* ProgressBar = nullptr;
    QWidget* statusPanel(int panel) const;        // data::Panel::Text ... Keyboard
    QString statusText() const override;
    data::Indicator indicator(int panel) const;
    void setWorkingLanguage(const QString& code) override;  // panel 8

    void progress(int position, int maximum) override;
    void clearProgress() override;                         // empties the bar and the status text

    // --- timers, connectivity and the tray ------------------------------------------------
    // There is no responsiveness timer: the window system's "not responding" check is answered
    // by Qt's event loop, and peeking at the queue from a timer answers nothing more.
    QTimer* Internet = nullptr;   // connectivity watch, every second from the start
    QTimer* Memorija = nullptr;   // memory trim and keep-alive, every 30 seconds from the start
    QTimer* TAlarm = nullptr;     // window flashing, every 2 seconds while an alarm runs
    qint64 LastTick = 0;          // tick (ms) of the user's last key press or mouse click
    int AlarmCount = 0;           // flashes of the running alarm
    static constexpr int kAlarmFlashes = 10;
    static constexpr int kIdleTrimSeconds = 120;
    static constexpr int kIdleKeepAliveSeconds = 720;
    // Shown only where the desktop has a tray; the program works without it.
    QSystemTrayIcon* TrayIcon1 = nullptr;
    QMenu* TrayMenu = nullptr;    // "Prikaži QEL Trgovinu", "Sakrij QEL Trgovinu", "Zatvori program"
    // Starts the alarm: ten flashes, one every 2 seconds.
    void PokreniAlarm();
    // A notice of the tray icon (information icon, 10 seconds); where the desktop has no tray
    // it goes to the status bar.
    void balon(const QString& naslov, const QString& tekst, int trajanjeMs) override;
    // Where the connectivity and the tick come from (the system's unless set).
    void setIzvorVeze(std::function<bool()> izvor) { m_imaVeze = std::move(izvor); }
    // How often the watch asks a SQL Server that answered, while the system's network stays as it
    // was (a change of the network asks at once).
    static constexpr int kRazmakProvjereServeraMs = 60000;
    void setRazmakProvjereServera(int ms) { m_razmakProvjereServeraMs = ms; }
    void setSat(std::function<qint64()> sat) { m_sat = std::move(sat); }
    qint64 sada() const { return m_sat(); }

    // --- FTP sessions ----------------------------------------------------------------------
    // The main session, which carries the uploads to the shop's web server, and the FTP client
    // form's session. Host, user, password and port come from the profile of the open
    // connection; passive mode and TLS from the last-used values.
    net::FtpSession* clFtp1 = nullptr;
    net::FtpSession* clFTP = nullptr;
    int DalijeSpojenFTP = 0;              // 1 while a session is open
    bool FCertificateVerified = false;    // the server certificate of the last session opened was validated
    // Open the session when it is not open yet; throw net::FtpError when it cannot be opened.
    void SpojiFTP() override;
    void SpojiFTPKlijent();
    // The FTP client form's session with the FTP server of `p` (the connect dialog's profile).
    void SpojiFTPKlijent(const Profil& p);
    // 1 while the FTP client form asks for its FTP server (ui::TFFtpSpajanje); back to 0 when
    // that dialog closes.
    int FTPSpajanje = 0;
    // The shop parameters WebUrl (without a trailing "/") and PathRoot (ending in "/").
    QString WebUrl() const override;
    QString PathRoot() const override;
    // The open main session changes to PathRoot + `podmapa`; throws net::FtpError naming the
    // folder when it cannot.
    void uMapuFTP(const QString& podmapa) override;
    // Keeps a copy of the picture `datoteka` in LokalneImages as `ime` (an older one of that name
    // replaced) and sends it as `ime` into PathRoot + `podmapa` over the main session, opened when
    // needed. False when something failed; the user has been told what.
    bool posaljiSlikuUMapu(const QString& datoteka, const QString& podmapa, const QString& ime) override;
    // Close the session; an error while closing is ignored.
    void ZatvoriFTP() noexcept override;
    void ZatvoriFTPKlijent() noexcept override;

    // --- ui::Kontekst and ui::Registar ----------------------------------------------------
    ui::Prava pravaNaredbe() const override { return PravaNaredbe; }
    data::TFData* podaci() const override { return FData; }
    data::TFData2* podaci2() const override { return FData2; }
    data::TFData3* podaci3() const override { return FData3; }
    data::TFData4* podaci4() const override { return FData4; }
    void pokreniAlarm() override { PokreniAlarm(); }
    void zaustaviProvjere(bool da) override;
    QWidget* prozor() override { return this; }
    bool trenutniTab(const QWidget* forma) const override;
    bool makniTab(QWidget* forma) override;
    QPlainTextEdit* redoviUvoza() override { return ImportLines; }
    QPlainTextEdit* greskeUvoza() override { return ErrorLines; }
    void prikaziUvoz(bool greske) override;
    const ui::Mape mape() const override;
    QSettings& postavke() override { return *QelIni; }
    bool postaviLogo(const QString& datoteka) override;
    QColor bojaGrafa() const override { return GrafBoja; }
    net::FtpSession& ftp() override { return *clFtp1; }
    bool ftpSpojen() const override { return DalijeSpojenFTP == 1; }
    void postaviFtpSpojen(bool da) override { DalijeSpojenFTP = da ? 1 : 0; }
    net::FtpSession& ftpKlijent() override { return *clFTP; }
    bool spojiFtpKlijent() override;
    void otvoriWebIzMeduspremnika() override;
    ui::Kontekst& kontekst() override { return *this; }
    void nakonParametara(QObject* primatelj, std::function<void()> posao) override;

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
    void showMessage(const QString& text) override;
    void showReminder(const QString& tab, const QString& text) override;

signals:
    // The login is about to run for module tag `tag`.
    void prijavaPokrenuta(int tag);
    // The shop parameters have been read at a login (the notification pass starts here).
    void parametriProcitani();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Flashes the caption and the task-bar entry once.
    virtual void bljesni();

private:
    void postaviFtp();
    net::FtpPostavke ftpPostavke() const;
    net::FtpPostavke ftpPostavke(const Profil& profil) const;
    void spojiSesiju(net::FtpSession& sesija);
    void spojiSesiju(net::FtpSession& sesija, const net::FtpPostavke& postavke);
    void zatvoriSesiju(net::FtpSession& sesija) noexcept;
    void stanjeFtpa();   // the FTP light and DalijeSpojenFTP follow the sessions
    void postaviTajmere();
    void postaviTray();
    void provjeriVezu();       // Internet
    // The SQL Server at host:port did not answer the watch: the database is closed.
    void serverNeOdgovara(const QString& host, int port);
    void provjeriMemoriju();   // Memorija
    void alarm();              // TAlarm
    void klikNaTray();
    void prikaziIzTraya();
    void sakrijUTray();
    void postaviAlate();
    QString webUrl() const;   // the shop's address once the parameters are read
    QWidget* buildWorkspace();
    QWidget* buildBottomPanel();
    QWidget* buildSpeedChart();
    void buildStatusBar();
    void onPageChanged(int index);
    void closeTab(int index);
    void restorePlacement();
    void savePlacement() const;
    void procitajPostavke();
    void pokreni(const Naredba& n);
    void provjeriPrava(const Naredba& n);
    void izvedi(const Naredba& n);
    void prikaziModalno(QWidget* form);
    bool prijavi();
    void zaboraviLozinke();

    data::Session m_session;
    ui::ZajednickoStanje m_stanje;
    Naredbe m_naredbe;
    Ribbon* m_ribbon = nullptr;
    std::unique_ptr<Prijava> m_prijava;
    common::SecretStore* m_secretStore = nullptr;
    std::unique_ptr<common::SecretStore> m_keychain;
    Profil m_profil;   // without the back-office password; the others go when the database closes
    bool m_spojenUDijalogu = false;   // the connect dialog logged in during this command
    bool m_uPrologu = false;          // a command is connecting or logging in
    int m_cekanje = 0;
    QHash<QString, QAction*> m_commands;
    QList<QWidget*> m_panels;              // status bar panels by index
    QSplitter* m_logSplitter = nullptr;    // cxStatus | cxLog
    QChart* m_chart = nullptr;
    QBarSeries* m_speedSeries = nullptr;
    QBarCategoryAxis* m_speedAxisX = nullptr;
    QValueAxis* m_speedAxisY = nullptr;
    std::function<bool()> m_imaVeze;
    data::ProvjeraServera* m_provjeraServera = nullptr;   // whether the SQL Server answers
    QElapsedTimer m_odProvjereServera;    // since the server was last asked
    bool m_mrezaPriProvjeri = true;       // what the system said of the network then
    int m_razmakProvjereServeraMs = kRazmakProvjereServeraMs;
    std::function<qint64()> m_sat;
    bool m_provjeraVeze = false;   // a connectivity tick is running
};

}  // namespace shell
