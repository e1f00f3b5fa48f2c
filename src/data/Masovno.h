#pragma once
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace data {

// The selection text of the keys of the selected rows: "12,57,803".
QString tekstOdabira(const QList<qint64>& kljucevi);

// A column of the articles the set engine may change, one article at a time too.
bool smijeUrediti(const QString& stupac);

// The set engine: column `stupac` of `tablica` (empty: "Artikli") takes `vrijednost` (text, "."
// as the decimal separator) in every row whose `kljuc` (empty: "Id") is in the selection text
// `odabir`. A table, column or key the engine may not touch, or a selection text that is not
// keys, or a number the column cannot hold (provjeriBroj, StupciArtikla.h), is refused with a
// message (DbError) and nothing is sent. All or nothing; returns the
// number of rows changed.
int postaviStupac(db::Connection& baza, const QString& odabir, QString tablica, const QString& stupac, QString kljuc,
                  const QString& vrijednost);

// The delete engine: the rows of `tablica` (empty: "Artikli") whose `kljuc` (empty: "ArtiklId")
// is in the selection; the articles themselves go with every row that hangs on them. Refused
// as above; all or nothing; returns the number of rows deleted (articles, for the articles).
int obrisiRetke(db::Connection& baza, const QString& odabir, QString tablica, QString kljuc);

}  // namespace data
