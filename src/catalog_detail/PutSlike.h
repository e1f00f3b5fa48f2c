#pragma once
// The one road of a local picture to the shop: staged under its web name in the local folder,
// uploaded over the main FTP session into "slike/obrada/" under PathRoot, then the web
// application's picture API is called for it (data/ApiSlika.h builds the address).
#include <QString>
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

class PutSlike {
public:
    explicit PutSlike(ui::Kontekst& glavna);

    QString webUrl() const;     // the shop parameter WebUrl, without a trailing "/"
    QString pathRoot() const;   // the shop parameter PathRoot, ending in "/"

    // Steps of one local file: status text and busy cursor, the web name (ApiSlika::ImeSlike
    // unless `ime` is given), cd to the processing folder, staging in LokalneVelike (a file
    // already there under that name is sent as it stands), upload with the main window's
    // progress bar, then HttpsGetWait of `adresa(ime)`, `pauzaMs` more wait, and the staged file
    // removed. The FTP session must be open (TFGlavna::SpojiFTP).
    // Returns the web name. Throws PutSlikeGreska.
    QString posalji(const QString& lokalnaDatoteka, const std::function<QString(const QString& ime)>& adresa,
                    int pauzaMs = 0, const QString& ime = {});

private:
    ui::Kontekst& m_g;
};

}  // namespace catalog_detail
