#pragma once
#include "data/PravilaArtikla.h"

#include <QString>

#include <functional>

namespace db {
class Connection;
class Dataset;
}

namespace data {

class TFData;
class TFData2;
struct Session;

// Hangs the naming and uniqueness rules on the catalogue datasets:
// - `Kategorije`, `KateTemplKate`, `Manufacture`: a changed name gives a unique `SEOName`;
// - new-row defaults of categories, manufacturers, departments and delivery times;
// - `VrstaArtikla`, `VrstaProdaje`: rows 1 to 3 keep their names;
// - refused deletes of departments, the dictionaries and registers of the articles, with their
//   messages.
void wireKatalog(TFData& d, TFData2& d2, Session& s, Poruka poruka);

// Length of the `SEOName` columns.
constexpr int SeoNazivDuljina = 100;

// The lower-case slug of `naziv` in the single-byte code page of the web side
// (`common::Jednobajtni1250`), cut to SeoNazivDuljina.
QString slugSeoNaziva(const QString& naziv);

// `SEOName` of a category or a manufacturer named `naziv` (the row being edited in `edited`, a
// dataset over table `tablica`, "Kategorije" or "Manufacture"), unique against what the
// database holds now (the web names of categories, pages and manufacturers, without regard to
// case) and against the other rows of `edited`: the slug, or else slug-2, slug-3, ... the first
// free one. The row's own stored name is not taken. Cut to SeoNazivDuljina, the suffix kept
// whole.
QString seoNazivReda(db::Connection& c, const QString& naziv, const db::Dataset& edited, const QString& tablica);

// A new code assigned to `sifraField` of `varijante` is refused when `postoji` finds it.
void wireSifraVarijante(db::Dataset& varijante, const QString& sifraField, std::function<bool(const QString&)> postoji,
                        Poruka poruka);

// `strField` := the "#RRGGBB" form of the colour number in `programField` when that changes;
// an empty number empties it; a non-number is refused with a conversion error.
void wireBoja(db::Dataset& ds, const QString& programField, const QString& strField);

// Which values entered into one of two exclusive fields clear the other.
enum class Brise { Pozitivan, NijeNula };
// A value validated into one of the fields clears the other (a positive one, or any but 0).
void wireIskljucivi(db::Dataset& ds, const QString& a, const QString& b, Brise kada = Brise::Pozitivan);

// A delete the database refuses shows `poruka` text and ends silently; with `koristiSql`
// (one "?" for the row's key; a count of the rows that use it) a row still in use is
// refused the same way before the delete is sent.
void wireBrisanje(db::Dataset& ds, const QString& tekst, Poruka poruka, const QString& koristiSql = {});

// A delete the database refuses is told as "Stavku nije moguće obrisati jer se koristi." (a row
// still points at it) or "Stavku nije moguće obrisati.", then on the next line the database's
// text; it ends silently.
void wireBrisanjeUzRazlog(db::Dataset& ds, Poruka poruka);

}  // namespace data
