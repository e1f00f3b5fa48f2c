#pragma once
#include "db/ResultSet.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
class Dialect;
}

namespace data {

// The statements of the spreadsheet imports. Table and column names are the target table's own
// (checked against it by the caller); every value is a "?" bound by the caller.

// The columns of `tablica` with their declared types, in the table's order; throws DbError.
db::Columns stupciTablice(db::Connection& c, const QString& tablica);

// Whether column `stupac` of `tablica` holds a date (datetime on SQL Server; the embedded
// database keeps it as text, so its declared type does not say).
bool stupacDatuma(const QString& tablica, const QString& stupac);

// One value: 1 when a row of `tablica` has `kljuc` = ?, 0 otherwise.
QString sqlKljucPostoji(const db::Dialect& d, const QString& tablica, const QString& kljuc);
// INSERT INTO tablica (stupci...) VALUES (?, ...).
QString sqlUvozDodaj(const db::Dialect& d, const QString& tablica, const QStringList& stupci);
// UPDATE tablica SET stupac = ?, ... WHERE kljuc = ? (the key's value bound last).
QString sqlUvozObnovi(const db::Dialect& d, const QString& tablica, const QStringList& stupci, const QString& kljuc);
// Clears the "new from the last import" mark of every article.
QString sqlPonistiImportNew(const db::Dialect& d);

// Whether the transaction the connection began is still open on the server (SQL Server ends it
// on some errors); the embedded database keeps it after a refused statement.
bool transakcijaOtvorena(db::Connection& c);

}  // namespace data
