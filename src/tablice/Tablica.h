#pragma once
#include "common/Greska.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

namespace db {
class Connection;
}

namespace tablice {

// A spreadsheet that cannot be read or written; the message is for the user.
using Greska = common::Greska;

// "A" -> 0, "Z" -> 25, "AA" -> 26; -1 for anything that is not a column's letters.
int stupacIzSlova(const QString& slova);
// 0 -> "A", 26 -> "AA".
QString slovaStupca(int stupac);

// A spreadsheet read row by row, never whole: .xlsx, .xls or .csv.
class Citac {
public:
    virtual ~Citac() = default;
    // The sheets' names (a .csv file has one).
    virtual QStringList listovi() const = 0;
    // Reading starts again at the top of sheet `list` (0 is the first).
    virtual void odaberiList(int list) = 0;
    // The next row that has a cell: its number (1 is the sheet's first row) and its cells by
    // column (0 is "A"): numbers as double, dates as QDate or QDateTime, booleans as bool, text as
    // QString, an empty cell as an invalid QVariant. False after the last row.
    virtual bool sljedeciRed(int& broj, QVariantList& celije) = 0;
    // Why the row sljedeciRed() gave last does not fit the file (a text file's bytes that are no
    // text in its encoding), for the user; empty when it fits. Such a row still comes with its
    // cells, U+FFFD in place of what could not be read.
    virtual QString greskaReda() const { return {}; }
};

// An .xlsx file written row by row in constant memory (one sheet). Numbers as numbers (a double
// with "#,##0.00", an integer plain), QDate as "d.m.yyyy", QDateTime as "d.m.yyyy h:mm:ss", bool
// as TRUE/FALSE, text as text (at most 32,767 characters, the rest is cut; "_xHHHH_" in it is kept
// as it is), an invalid or null value as an empty cell. The workbook goes into a temporary file
// beside the target, which takes the target's place only in zatvori(): until then, and after a
// failure, a file that was there stays as it was. Throws Greska.
class Pisac {
public:
    // The file is checked for writing at once; `list` names the sheet.
    explicit Pisac(const QString& datoteka, const QString& list = QStringLiteral("List1"));
    // Without zatvori() nothing is written.
    ~Pisac();
    Pisac(const Pisac&) = delete;
    Pisac& operator=(const Pisac&) = delete;

    void red(const QVariantList& celije);
    qint64 redova() const;
    // Writes the file out; throws Greska when it cannot be written (the target is then untouched).
    void zatvori();
    // Stops without writing anything.
    void odustani();

private:
    struct Stanje;
    std::unique_ptr<Stanje> d;
};

// Opens a spreadsheet, the reader chosen by the file's first bytes, whatever its name: a zip
// package is .xlsx, an OLE2 compound file .xls, text is CSV; throws Greska.
std::unique_ptr<Citac> otvori(const QString& datoteka);

// `citac` read ahead on a thread of its own: the rows (and their greskaReda()) come in the same
// order, an error after the rows read before it. For a long run of rows that the caller also
// works on; the reader given must not be used otherwise.
std::unique_ptr<Citac> citajUnaprijed(std::unique_ptr<Citac> citac);

// The rows of a read into an .xlsx file in constant memory: a title row with the column names,
// then every row (numbers as numbers, dates as dates shown dd.mm.yyyy, text as text). `napredak`
// gets the number of rows written every so often and stops the export by returning false (a
// file that was there stays as it was). Returns the number of rows written, -1 when stopped; throws Greska (also for a database
// error, with its message).
qint64 izvezi(db::Connection& veza, const QString& sql, const QVariantMap& params, const QString& datoteka,
              const std::function<bool(qint64)>& napredak = {});

}  // namespace tablice
