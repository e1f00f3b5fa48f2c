#pragma once
// The one road of a local picture to the shop: staged under its web name in the local folder,
// uploaded over the main FTP session into "slike/obrada/" under PathRoot, then the web
// application's picture API is called for it (data/ApiSlika.h builds the address).
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace ui {
class Kontekst;
}

namespace catalog_detail {

// A step of the road failed; the message names the step for the user. The staged file is kept
// and nothing was sent to the web application.
class PutSlikeGreska : public std::runtime_error {
public:
    explicit PutSlikeGreska(const QString& poruka);
    QString poruka() const;
};

// A picture file read whole, as the web application will read it. It is a picture when it decodes
// completely within the reader's allocation limit (QImageReader::allocationLimit, left as Qt sets
// it); a JPEG must also end as a JPEG ends (a cut-off one decodes without an error, grey where its
// end is missing). Safe on any thread.
struct ProvjeraSlike {
    bool slika = false;        // it decodes whole
    bool prepoznata = false;   // its content is of a picture format this program reads
    QString poruka;            // why it is no picture, for the user, naming it as `naziv`
};
ProvjeraSlike ProvjeriSliku(const QString& datoteka, const QString& naziv = {});

// Runs `posao` on a thread of the pool while the calling (interface) thread waits in a local
// event loop: the window repaints and its timers run; user input waits until it is done. An
// exception of `posao` is thrown again here.
void uPozadini(const std::function<void()>& posao);

class PutSlike {
public:
    explicit PutSlike(ui::Kontekst& glavna);

    QString webUrl() const;     // the shop parameter WebUrl, without a trailing "/"
    QString pathRoot() const;   // the shop parameter PathRoot, ending in "/"

    // `ime` made a name no other picture of the shop has, nor one this road gave before
    // (ApiSlika::SlobodnoImeSlike). Throws PutSlikeGreska.
    QString slobodno(const QString& ime);
    // The web name of a local picture: slobodno(ApiSlika::ImeSlike(lokalnaDatoteka)).
    QString imeZa(const QString& lokalnaDatoteka);

    struct Poslana {
        QString ime;            // the web name
        bool prihvacena = false;   // the web application took the API call
    };
    // Steps of one local file: status text and busy cursor, the web name (imeZa unless `ime` is
    // given), cd to the processing folder, staging in LokalneVelike (off the interface thread; a
    // file already there under that name is sent as it stands), upload with the main window's
    // progress bar, then the API call `adresa(ime)` (ApiSlika::Pozovi: a failure is shown and the
    // road goes on), `pauzaMs` more wait, and the staged file removed. The FTP session must be
    // open (TFGlavna::SpojiFTP); the caller has checked the picture (ProvjeriSliku).
    // Throws PutSlikeGreska.
    Poslana posalji(const QString& lokalnaDatoteka, const std::function<QString(const QString& ime)>& adresa,
                    int pauzaMs = 0, const QString& ime = {});

private:
    ui::Kontekst& m_g;
    QStringList m_dana;   // names given on this road
};

}  // namespace catalog_detail
