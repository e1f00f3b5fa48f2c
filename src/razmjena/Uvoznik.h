#pragma once
#include "common/Greska.h"
#include "data/StupciArtikla.h"
#include "db/Batch.h"
#include "db/ResultSet.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <stdexcept>

namespace db {
class Connection;
}

namespace razmjena {

// An import that cannot start (mapping, key field, file); the message is for the user.
using GreskaUvoza = common::Greska;

// "Dodavanje": only rows whose key is not in the table are added; "Obnavljanje": only rows whose
// key is there are changed.
enum class Nacin { Dodavanje, Obnavljanje };

// Spreadsheet rows into one table. `pripremi` reads the file and turns each row into a statement
// (shown readably, with the values written in, through `naRedak`); `izvrsi` runs them with bound
// values in one transaction, a refused row logged and the others written.
class Uvoznik {
public:
    explicit Uvoznik(db::Connection& veza) : m_veza(veza) {}

    QString tablica;
    QString datoteka;
    int prviRed = 1;          // first spreadsheet row read (1 is the sheet's first)
    QStringList mapiranje;    // "Polje=Stupac" lines; empty lines are ignored
    QString kljuc;            // the key field
    Nacin nacin = Nacin::Dodavanje;
    // Fields set to the same value in every statement ("ImportNew" = 1).
    QList<QPair<QString, QVariant>> stalne;

    std::function<void(const QString&)> naRedak;    // each statement, readably, ending in ";"
    std::function<void(const QString&)> naGresku;   // a row skipped, refused, or a stopped run
    // Rows read (while reading) or written (while writing); false stops the run.
    std::function<bool(int procitano, int ukupno)> napredak;
    int korakNapretka = 100;

    struct Rezultat {
        int procitano = 0;     // spreadsheet rows read
        int dodano = 0;        // rows added (planned, before izvrsi)
        int obnovljeno = 0;    // statements that changed rows (planned, before izvrsi)
        int preskoceno = 0;    // rows that did not convert
        int odbijeno = 0;      // statements the database refused
        bool prekinuto = false;   // stopped: nothing written, or (poruka says) not all of it
        // When the link broke while the rows were being committed: what the rows in the database
        // showed after reconnecting, for the user. Empty otherwise.
        QString poruka;
    };

    // Checks the mapping and the key against the table's columns (GreskaUvoza naming the line,
    // before anything is read), reads the spreadsheet and plans a statement per row. False when
    // stopped through `napredak`.
    bool pripremi();
    int brojNaredbi() const { return int(m_plan.size()); }
    const Rezultat& rezultat() const { return m_rez; }

    // Runs `prije` and then the planned statements in one transaction. A stopped run, or a
    // transaction the server ended, is rolled back and said so through `naGresku`. When the link
    // breaks during the commit the rows are looked for in the database again and what was found
    // is said through `naGresku` and `poruka`: all there, the run counts as written.
    const Rezultat& izvrsi(const QVector<db::Statement>& prije = {});

    // A value converted for a column by the import's rules (numbers with "." for thousands and
    // "," for decimals); false (with the reason) when it does not convert.
    static bool pretvori(const QVariant& celija, const db::ColumnType& tip, QVariant& out, QString& zasto);
    // The same for a date column: a date, a text "d.M.yyyy" (a time "H:mm" or "H:mm:ss" may
    // follow) or nothing; anything else does not convert.
    static bool pretvoriDatum(const QVariant& celija, QVariant& out, QString& zasto);
    // A value written as a literal for reading ('text' with quotes doubled, NULL).
    static QString literal(const QVariant& v);

private:
    struct Polje {
        QString ime;       // the table's own name of the column
        int stupac = -1;   // spreadsheet column; -1 for a fixed value
        QVariant stalna;
        db::ColumnType tip;
        bool datum = false;
        bool provjeraBroja = false;   // a number column of Artikli: its range is checked
        data::VrstaBroja vrstaBroja = data::VrstaBroja::Realni;
    };
    struct Stavka {
        int red = 0;
        bool dodaj = false;
        QVariantList vrijednosti;
    };
    void pripremiPolja();
    QString citljivo(const Stavka& s) const;
    // How many of `izvrsene` (indices into the plan) the database holds as written: an added
    // row by its key, a changed one by its values; -1 when that cannot be told.
    int zapisanih(const QVector<int>& izvrsene);

    db::Connection& m_veza;
    QVector<Polje> m_polja;     // in mapping order, fixed values last
    int m_kljucPolje = -1;      // index into m_polja; -1: key not mapped
    db::ColumnType m_kljucTip;
    QString m_kljucIme;
    QString m_sqlDodaj, m_sqlObnovi;
    QStringList m_dodajStupci, m_obnoviStupci;
    QString m_dodajStupciTekst;   // the columns of an insert as the readable lines show them
    QVector<Stavka> m_plan;
    Rezultat m_rez;
};

}  // namespace razmjena
