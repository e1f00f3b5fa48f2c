#pragma once
// The AI text and picture service as the program sees it: one request row in GPTTrans per user
// and computer, the service procedure A_GPT_API that answers it, and A_GPT_Result that stores an
// accepted answer.
#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace data {

struct Session;

// The kinds of a request (GPTTrans.VrstaUpita).
namespace VrstaUpita {
constexpr int Tekst = 1;             // an article's or a search term's text
constexpr int TekstKategorije = 2;   // a category's or a department's text
constexpr int Slika = 3;             // a picture under "/other/" of the site
constexpr int Banner = 4;            // a banner picture under "/banner/" of the site
}  // namespace VrstaUpita

// The request row the service procedure reads.
struct RedUpitaAI {
    QString upitId;       // key of the row the request is about
    QString upit;         // the request text
    QString customUpit;   // the user's own instruction
    QString title;        // the item's name; for pictures the file name to produce
    int vrsta = VrstaUpita::Tekst;
    // The picture options: indexes of the lists counted from 0, the dimensions as typed. Without
    // them (a free prompt) their columns stay empty.
    bool opcijeSlike = true;
    int odabirDimenzije = 0;
    QString width, height;
    int imageStyle = 0, resize = 0, position = 0;
};

// What the service procedure answered: the generated text, or its error (empty on success).
struct OdgovorAI {
    QString rezultat;
    QString greska;
};

// Where an accepted answer goes: table, column, key column and the key's value.
struct CiljAI {
    QString tabela, polje, kljuc, id;
};

// The requester of GPTTrans: the user's id, "@" and the computer name, cut to 50 characters, so
// that two users of one computer never share a request row.
QString korisnikAI(int userId, const QString& racunalo);
QString korisnikAI(const Session& s);   // this user on this computer

// Replaces the requester's GPTTrans rows with `red`, in one transaction, every value bound.
void zapisiUpitAI(db::Connection& c, const QString& korisnik, const RedUpitaAI& red);
// Asks the service (A_GPT_API) for the request row of `korisnik`.
OdgovorAI pozoviAI(db::Connection& c, int promptId, const QString& jezik, const QString& korisnik, const QString& upitId,
                   int vrsta);
// Both, in order: the request row written, then the service asked.
OdgovorAI posaljiUpitAI(db::Connection& c, int promptId, const QString& jezik, const QString& korisnik,
                        const RedUpitaAI& red);
// Stores an accepted answer through A_GPT_Result, for language `jezik`.
void spremiOdgovorAI(db::Connection& c, const CiljAI& cilj, const QString& vrijednost, const QString& jezik);

// Runs `posao` on a connection of its own to the database of `c`, in a worker thread, while this
// thread waits in a local event loop: the window repaints and its timers run, user input waits.
// Where another connection would not see what `c` sees (a database in memory, an open
// transaction) or when not called on the interface thread, `posao` runs on `c` itself. An
// exception of `posao` is thrown again here.
void naDrugojVezi(db::Connection& c, const std::function<void(db::Connection&)>& posao);

}  // namespace data
