#pragma once
#include "data/Host.h"
#include "ui/Dialogs.h"
#include "ui/Prava.h"

#include <QColor>
#include <QString>
#include <functional>
#include <limits>

class QObject;
class QPlainTextEdit;
class QSettings;
class QWidget;

namespace common {
class SecretStore;
}

namespace data {
class TFData;
class TFData2;
class TFData3;
class TFData4;
struct Session;
}

namespace net {
class FtpSession;
}

namespace ui {

// The folders and files of the program and of the user, each folder ending in "/".
struct Mape {
    QString aplikacija;      // program data folder ("QEL.ini", templates)
    QString lokalna;         // the user's data folder
    QString velike, male, images;   // local copies of the pictures
    QString logo;            // the company logo of the prints
};

// What one form sets and another reads where it cannot be passed: both are opened by their own
// commands.
struct ZajednickoStanje {
    // Non-zero while a form borrows the shared category and manufacturer datasets (set by the
    // commands that open such forms, cleared when the article-list tab becomes active): the
    // article list's trees then do not filter.
    int FormaKategorije = 0;
    int FormaOnline = 0;       // 1 while the article-list tab is open
    int OdabranoArtikla = 0;   // rows selected in the article list
    int WebClipboard = 0;      // 1: "GWeb" opens the address on the clipboard
};

// What a screen may use of the program: the session and its data, messages, the status bar,
// the main FTP session, the workspace tabs and the folders. The main window implements it;
// tests give a small one over a temporary shop.
class Kontekst : public data::Host, public Dialogs {
public:
    ~Kontekst() override = default;

    static constexpr int kLogLines = 5000;   // lines a log panel keeps

    // --- session -----------------------------------------------------------------------------
    virtual data::Session& session() = 0;
    virtual ZajednickoStanje& stanje() = 0;
    // Rights of the command being run, for the form it creates.
    virtual Prava pravaNaredbe() const = 0;
    // The data modules: podaci3 lives from the start, the others from the first database command.
    virtual data::TFData* podaci() const = 0;
    virtual data::TFData2* podaci2() const = 0;
    virtual data::TFData3* podaci3() const = 0;
    virtual data::TFData4* podaci4() const = 0;
    // Creates the data modules when they do not exist yet.
    virtual void kreirajDataModule() = 0;

    // --- status bar and notices ----------------------------------------------------------------
    virtual QString statusText() const = 0;
    virtual void progress(int pozicija, int najvise) = 0;
    virtual void clearProgress() = 0;   // empties the bar and the status text
    // A notice of the tray (or of the status bar where the desktop has no tray), withdrawn after
    // `trajanjeMs`.
    virtual void balon(const QString& naslov, const QString& tekst, int trajanjeMs) = 0;
    static constexpr int kTrajanjeBalona = 10000;
    // Flashes the window ten times, one every 2 seconds.
    virtual void pokreniAlarm() = 0;
    // The background checks that run statements (connectivity, keep-alive) pause while `da`.
    virtual void zaustaviProvjere(bool da) = 0;

    // --- windows and tabs ----------------------------------------------------------------------
    // The window dialogs are centred on and parented to.
    virtual QWidget* prozor() = 0;
    // When a tab named `ime` exists it becomes the current one and db::Abort is thrown;
    // otherwise the next OtvoriFormuUTabu names its tab `ime` and false is returned.
    virtual bool FormaVecOtvorena(const QString& ime) = 0;
    // Puts the form into a new tab, captioned with its window title; the tab owns it.
    virtual void OtvoriFormuUTabu(QWidget* forma) = 0;
    // True when the tab holding `forma` is the current one.
    virtual bool trenutniTab(const QWidget* forma) const = 0;
    // Removes the tab holding `forma` at once; the tab and the form go once the running command
    // has returned. False when the form is in no tab.
    virtual bool makniTab(QWidget* forma) = 0;
    // Runs a command of the ribbon as if clicked.
    virtual void izvrsiNaredbu(const QString& stavka) = 0;
    // "GWeb" run to open the address the caller put on the clipboard.
    virtual void otvoriWebIzMeduspremnika() = 0;
    // The database connect dialog; afterwards look at the data module's connection.
    virtual bool PrikaziSpajanje() = 0;

    // --- the bottom panel: the statements and errors of an import ---------------------------------
    virtual QPlainTextEdit* redoviUvoza() = 0;
    virtual QPlainTextEdit* greskeUvoza() = 0;
    // Shows the panel's page of the import's statements, or of its errors.
    virtual void prikaziUvoz(bool greske) = 0;

    // --- folders and settings --------------------------------------------------------------------
    virtual const Mape mape() const = 0;
    virtual QSettings& postavke() = 0;   // "QEL.ini"
    // The company logo for prints from now on, kept in "QEL.ini"; false when that file cannot be
    // written (nothing is shown).
    virtual bool postaviLogo(const QString& datoteka) = 0;
    virtual QColor bojaGrafa() const = 0;   // chart background; invalid: the default
    virtual common::SecretStore& secretStore() = 0;

    // --- the main FTP session: uploads to the shop's web server ------------------------------------
    virtual net::FtpSession& ftp() = 0;
    // The shared flag of an open FTP session (either session sets it; the FTP client also clears
    // it when it disconnects).
    virtual bool ftpSpojen() const = 0;
    virtual void postaviFtpSpojen(bool da) = 0;
    // Opens the session when it is not open yet; throws net::FtpError when it cannot.
    virtual void SpojiFTP() = 0;
    virtual void ZatvoriFTP() noexcept = 0;
    // The shop parameters WebUrl (without a trailing "/") and PathRoot (ending in "/").
    virtual QString WebUrl() const = 0;
    virtual QString PathRoot() const = 0;
    // The open session changes to PathRoot + `podmapa`; throws net::FtpError naming the folder.
    virtual void uMapuFTP(const QString& podmapa) = 0;
    // Keeps a copy of the picture as `ime` in the local pictures and sends it into
    // PathRoot + `podmapa`. False when something failed; the user has been told what.
    virtual bool posaljiSlikuUMapu(const QString& datoteka, const QString& podmapa, const QString& ime) = 0;

    // --- the FTP client's own session ----------------------------------------------------------------
    virtual net::FtpSession& ftpKlijent() = 0;
    // Asks for the FTP server to connect the client's session to (ui::TFFtpSpajanje) and opens
    // the session; false when the user cancelled or it did not open.
    virtual bool spojiFtpKlijent() = 0;
    virtual void ZatvoriFTPKlijent() noexcept = 0;
};

// The progress bar for a count of bytes (large counts in kilobytes, so they fit).
inline void napredakBajtova(Kontekst& g, qint64 gotovo, qint64 ukupno)
{
    while (ukupno > std::numeric_limits<int>::max()) {
        gotovo /= 1024;
        ukupno /= 1024;
    }
    g.progress(int(gotovo), int(ukupno));
}

// A screen of a command, created when the command runs.
using FormaFactory = std::function<QWidget*(Kontekst&)>;
// A command's work without a form.
using AkcijaFn = std::function<void(Kontekst&)>;

// Where the subsystems plug their screens and works into the ribbon's commands.
class Registar {
public:
    virtual ~Registar() = default;
    virtual Kontekst& kontekst() = 0;
    // Plugs a screen (or a work without a form) into a command and enables it when wanted.
    virtual bool postaviFormu(const QString& stavka, FormaFactory forma) = 0;
    virtual bool postaviAkciju(const QString& stavka, AkcijaFn akcija) = 0;
    // Calls `posao` each time the shop parameters have been read at a login, while `primatelj` lives.
    virtual void nakonParametara(QObject* primatelj, std::function<void()> posao) = 0;
};

}  // namespace ui
