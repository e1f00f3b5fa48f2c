#pragma once
#include "data/Jezici.h"
#include "data/Pravila.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Dataset;
}

namespace data {

class TFData;
class TFData2;
struct Session;

// What the article card does with the shared datasets: opens one article and what the card's
// upper pages show, follows the working language, saves the article with its satellite rows in
// one transaction and closes it all again. The card's window binds to the same datasets.
class KarticaArtikla {
public:
    KarticaArtikla(TFData& d, TFData2& d2, Session& s);

    // Opens the article with key `id` and the lists the card shows; false when there is no
    // such article (the caller then says so).
    bool otvori(const QVariant& id);
    // A new article in the main language: a new row in `Artikli` with its defaults.
    void novi();
    bool jeNovi() const;   // DodajNovi = 1

    // More than one language in the shop, and an existing article: the language can be chosen.
    bool moguJezici() const;
    // The working language becomes `kod` (with its name); the translations follow it.
    void postaviJezik(const QString& kod, const QString& naziv);
    bool glavniJezik() const;   // the working language is the main one

    // The category changed: the subcategory is emptied and only that category's are offered.
    void kategorijaPromijenjena();
    // Filters the subcategories to those of the article's category.
    void filtrirajPodkategorije();

    // The note ids of the article and storing a new list of them (posted at once).
    QStringList napomene() const;
    void spremiNapomene(const QStringList& ids);

    // Posts a pending article edit (the actions that need the stored row).
    void spremiArtikl();
    // How a save ended.
    enum class Spremanje {
        Zapisano,                 // stored
        ZapisanoNakonPrekida,     // the link broke during the commit; the stored rows hold the edits
    };
    // Said after ZapisanoNakonPrekida.
    static QString zapisanoNakonPrekida();
    // Said (DbError, ConnectionLost) when the link broke during the commit and the stored rows
    // do not hold the edits.
    static QString nijeZapisanoNakonPrekida();

    // Article, descriptions, SEO data, search terms, template rows and translations, all in one
    // transaction: a failure leaves the database as it was and every edit pending. When the link
    // breaks during the commit (DbError CommitUnknown) the stored rows are read again by their
    // keys: holding the edits, the edits are dropped for what is stored; not holding them, the
    // edits stay pending and the error says so; when that cannot be told, the error is as it came.
    Spremanje spremi();
    // The article row has unsaved changes (what the close question is about).
    bool imaPromjena() const;
    // Cancels what is pending and closes what the card opened.
    void zatvori();

    // "Kreiraj": the SEO name of the article in the working language, built by the database.
    void kreirajSeoNaziv();
    // The product page on the shop's site.
    QString adresaProizvoda() const;
    // Machine translation is switched on for the shop.
    bool prevodenjeUkljuceno() const;
    // Translates `tekst` from the main into the working language into `stupac` of the current
    // row of the translation dataset `prijevod`; errors of the database go to `log`.
    bool prevedi(db::Dataset& prijevod, const QString& stupac, const QString& tekst, const Poruka& poruka,
                 const Poruka& log);

    // The satellite datasets of the card, in the order they are saved.
    QList<db::Dataset*> skupoviZaSpremanje() const;
    // The translation datasets the card filters to the working language.
    QList<db::Dataset*> prijevodi() const;

private:
    void otvoriPopise();
    void pripremiJezike();

    TFData& m_d;
    TFData2& m_d2;
    Session& m_s;
    int m_dodajNovi = 0;
};

}  // namespace data
