#pragma once
// The columns of an article as the user sees them: the label the article card gives each one,
// and the range of numbers its SQL Server type holds.
#include <QString>
#include <QVariant>

namespace db {
class Dataset;
}

namespace data {

// What a number column of `Artikli` is on SQL Server.
enum class VrstaBroja {
    Cijeli,   // int: -2,147,483,648 to 2,147,483,647
    Iznos,    // money: ±922,337,203,685,477.5807
    Realni,   // float: any finite number
};

// The label of column `stupac` of `Artikli` as the article card shows it, without the colon
// ("PriceMP" -> "MP Cijena"); the column's own name for a column the card does not show.
QString oznakaStupcaArtikla(const QString& stupac);

// The SQL Server type of a number column of `Artikli`; false for a column that holds no number.
bool vrstaStupcaArtikla(const QString& stupac, VrstaBroja& vrsta);

// Refuses with a DbError that names the column's label a number that column `stupac` of
// `tablica` cannot hold on SQL Server (only `Artikli` is known; other tables pass). The value
// is a number, or a text with "." as the decimal separator (as the bulk engine and the
// spreadsheet import hand it over); NULL, an empty text and a text that is no number pass, for
// the engine to judge.
void provjeriBroj(const QString& tablica, const QString& stupac, const QVariant& vrijednost);

// Gives a dataset over the columns of `Artikli` the card's labels (the engine's messages name
// them) and the range checks above, before any other rule of a column runs.
void pratiStupceArtikla(db::Dataset& ds);

}  // namespace data
