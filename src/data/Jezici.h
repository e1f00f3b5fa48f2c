#pragma once
#include "data/Pravila.h"

#include <QString>

namespace db {
class Connection;
class Dataset;
}

namespace data {

class TFData;
class TFData2;
struct Session;

// The answer of a machine translation.
struct Prijevod {
    QString tekst;        // empty: nothing to write
    bool greska = false;  // the service reported an error (already shown); tekst is the source
};

// Translates `tekst` from language `izvor` into `cilj` (two-letter codes) through the shop's
// translation procedure `Lang_Translate`. Asks nothing and answers empty when the text is empty
// or `cilj` is the main language. An error of the service is shown through `poruka` and the
// source text comes back marked as an error; an empty result gives the source text.
Prijevod TranslateText(db::Connection& baza, const Session& s, const Poruka& poruka, const QString& izvor,
                       const QString& cilj, const QString& tekst);

// The filter of a "_Lang" dataset for a language: Jezik = 'en'.
QString filterJezika(const QString& kod);
// Filters a "_Lang" dataset to language `kod` (filter off, new text, filter on).
void filtrirajJezik(db::Dataset& ds, const QString& kod);

// Writes a translation into column `stupac` of the current row of the "_Lang" dataset `ds`
// (a new row when there is none) and posts it. `Prevedeno` becomes 1 only for a real
// translation. On a database error the row's edit is cancelled and the error goes to the log.
// False when nothing was written.
bool upisiPrijevod(db::Dataset& ds, const QString& stupac, const Prijevod& p, const Poruka& log);

// What every translate button does for one field: `tekst` (the text its editor shows) from the
// main language into the working language, written into `stupac` of the "_Lang" dataset `ds`
// with `Prevedeno` = 1, the answer kept in the session's PrijevodValue. Nothing is written when
// there is nothing to translate or the service reported an error (shown through `poruka`); a
// failed post goes to `log`. A database error of the call itself is thrown (db::DbError).
bool prevediPolje(db::Connection& baza, Session& s, db::Dataset& ds, const QString& stupac, const QString& tekst,
                  const Poruka& poruka, const Poruka& log);

// A new "_Lang" row is in the working language and not yet translated.
void wireJezici(TFData& d, TFData2& d2, Session& s);

}  // namespace data
