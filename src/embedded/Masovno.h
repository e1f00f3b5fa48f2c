#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace embedded {

// What the bulk engine may touch: a column of a table set for the rows whose key column is in a
// list, and the rows of a table deleted by a key column. Names are matched without regard to
// case; anything not listed is refused.
bool smijePostaviti(const QString& tablica, const QString& stupac, const QString& kljuc);
bool smijeBrisati(const QString& tablica, const QString& kljuc);

// The keys of a selection text ("12,57,803"): digits and commas only, at least one key;
// nothing for any other text.
std::optional<QList<qint64>> kljuceviOdabira(const QString& tekst);

}  // namespace embedded
