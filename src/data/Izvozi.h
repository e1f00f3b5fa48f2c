#pragma once
#include "db/ResultSet.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class Dialect;
}

namespace data {

// A read for an exporter: its text and bound values.
struct IzvorIzvoza {
    QString sql;
    QVariantMap params;
};

// Every article, every customer and every category, for the Excel exports of the Export menu.
IzvorIzvoza izvozArtikala(const db::Dialect& d);
IzvorIzvoza izvozKorisnika(const db::Dialect& d);
IzvorIzvoza izvozKategorija(const db::Dialect& d);

// The rows of Export_XML for `izbor` (1 = articles, 2 = customers) as a read that can be streamed.
IzvorIzvoza izvozXml(const db::Connection& veza, int izbor);

// The result of Export_Custom_XLS.
db::ResultSet izvozPoMjeri(db::Connection& veza);

// The database's user tables by name, in ascending order.
QStringList korisnickeTablice(db::Connection& veza);

// Columns that hold passwords and keys: never exported.
bool tajniStupac(const QString& tablica, const QString& stupac);

// All rows of `tablica`, every column but the secret ones, the names delimited. Empty when the
// table is not one of korisnickeTablice() (nothing is to be read then).
IzvorIzvoza izvozTablice(db::Connection& veza, const QString& tablica);

}  // namespace data
