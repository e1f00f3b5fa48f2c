#pragma once
#include <QByteArray>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

namespace data {
class TFData;
struct Session;
}

namespace ui {
class Dialogs;
}

namespace shell {

using Dialogs = ui::Dialogs;

// The wait box ("TFLoading") with a busy cursor while a long call runs; the window repaints
// when it is shown and again when it closes. Closed by the destructor, also after an error.
class Cekanje {
public:
    explicit Cekanje(QWidget* parent, const QString& text = QStringLiteral("Obrada podataka. Pričekajte trenutak!"),
                     int width = 0);
    ~Cekanje();
    Cekanje(const Cekanje&) = delete;
    Cekanje& operator=(const Cekanje&) = delete;

private:
    QPointer<QWidget> m_box;
};

// "Nemate pravo pristupa! Kontaktirajte administratora."
QString NemaPravaTekst();

// --- help --------------------------------------------------------------------------------------

// The online help address: QEL.ini [Cfg] "HelpUrl"; when empty, the shop's site + "/help" (the
// `webUrl` given, else [Cfg] "WebUrl"). Only http and https addresses; invalid when there is none.
QUrl AdresaPomoci(QSettings& qelIni, const QString& webUrl = {});
// "Pomoć": opens the online help address in the default browser. False (with a message) when
// there is no usable address or no browser takes it.
bool Pomoc(QSettings& qelIni, Dialogs& dialogs, const QString& webUrl = {});

// --- maintenance (administrators only; others get NemaPravaTekst()) ---------------------------

// "Obriši cache komponenti": empties table Cache through MyBatch, then "Obrada završena!".
bool ObrisiCacheKomponenti(data::TFData& d, const data::Session& s, Dialogs& dialogs);
// "Obrada podataka": asks, then runs A_Shop_Fixing under the wait box and says when it is done.
bool ObradaPodataka(data::TFData& d, const data::Session& s, Dialogs& dialogs, QWidget* parent);
// "Kreiraj index pretrage": nothing when the shop has no articles; asks, then runs
// A_Search_Index_Postavi under the wait box and shows its MsgText as returned when not null.
// Both say so, without asking, when the database does not have their procedure.
bool KreirajIndexPretrage(data::TFData& d, const data::Session& s, Dialogs& dialogs, QWidget* parent);

// --- program update check ----------------------------------------------------------------------

// The descriptor "qel.inf": INI-style lines "key=value" ("[section]" headers, ";" and "#"
// comments and blank lines are skipped; keys ignore case). "Version" (or "Verzija") is required:
// one to four whole numbers joined by "."; "Url" (or "Download") is the download page.
struct OpisNadogradnje {
    QString verzija;
    QString adresa;
};
std::optional<OpisNadogradnje> ProcitajOpisNadogradnje(const QByteArray& text);

// Compares versions of one to four numbers ("1.2" == "1.2.0.0"); <0, 0, >0 like strcmp.
// An unreadable version counts as 0.0.0.0.
int UsporediVerzije(const QString& a, const QString& b);

// How the descriptor may be read. The program reads it over HTTPS only; tests may allow http.
struct PravilaNadogradnje {
    bool dopustiHttp = false;   // false: an "http://" address is upgraded to https
    int timeoutMs = 10000;
    qint64 najvecaVelicina = 64 * 1024;
};

// The descriptor address for a shop site: `webUrl` + "/qel/qel.inf". "http://" becomes
// "https://" unless http is allowed; a site without scheme gets "https://". Invalid (with the
// reason in `greska`) when the site is empty or uses another scheme.
QUrl AdresaOpisaNadogradnje(const QString& webUrl, const PravilaNadogradnje& pravila, QString* greska = nullptr);

struct RezultatNadogradnje {
    enum Stanje { Nova, NemaNove, Neispravan, Greska };
    Stanje stanje = Greska;
    QString verzija;   // announced version
    QString adresa;    // where to get it
    QString poruka;    // what the user is told
};

// Reads the descriptor (event loop, the window repaints; user input waits) and compares its
// version with `trenutnaVerzija`. Never downloads or runs anything else.
RezultatNadogradnje ProvjeriNadogradnju(const QString& webUrl, const QString& trenutnaVerzija,
                                        const PravilaNadogradnje& pravila = {});

// "Nadogradnja programa": checks the shop parameter WebUrl against common::VerzijaPrograma()
// and tells the user the result.
RezultatNadogradnje NadogradnjaPrograma(data::TFData& d, Dialogs& dialogs, const PravilaNadogradnje& pravila = {});

}  // namespace shell
