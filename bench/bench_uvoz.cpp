/*
 * Measures how fast an .xlsx sheet updates existing articles and compares it with a raw prepared
 * UPDATE loop on the same SQLite connection. Each pass exports the current rows with price and
 * stock raised by one, times the import of that sheet, reads the table back and times the loop on
 * values raised once more. The medians of both sides decide whether the goal is printed as met.
 */
#include "bench_uvoz.h"

#include "db/Connection.h"
#include "db/Driver.h"
#include "razmjena/Uvoznik.h"
#include "tablice/Tablica.h"

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kUvozRedova = 100000;
// The goal has two parts: at least 20,000 updated rows per second, and at most twice the time of
// the raw loop.
constexpr double kUvozUSekundi = 20000.0;
constexpr double kUvozOmjer = 2.0;

double msOd(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper of the
// two middle values: {1, 2, 3, 4} gives 3. An empty list gives 0.
double medijan(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void izvrsiC(sqlite3* h, const char* sql)
{
    char* greska = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &greska) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before sqlite3_free and the throw.
        std::string poruka = greska ? greska : "?";
        sqlite3_free(greska);
        throw std::runtime_error(poruka);
    }
}

struct Vrijednosti {
    std::vector<std::string> sifre;
    std::vector<double> cijene, zalihe;
};

// The same rows the sheet holds, read straight from the table, for the raw loop.
Vrijednosti procitajVrijednosti(sqlite3* h, int n, double pomak)
{
    Vrijednosti v;
    sqlite3_stmt* st = nullptr;
    // The same order and limit as the export query, so both sides write the same articles.
    sqlite3_prepare_v2(h, "SELECT sifra1, PriceMP, Skladiste FROM Artikli ORDER BY id LIMIT ?", -1, &st, nullptr);
    sqlite3_bind_int(st, 1, n);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Copied at once, because the pointer is valid only until the next step of the statement.
        v.sifre.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        v.cijene.push_back(sqlite3_column_double(st, 1) + pomak);
        v.zalihe.push_back(sqlite3_column_double(st, 2) + pomak);
    }
    sqlite3_finalize(st);
    return v;
}

// A prepared UPDATE by the article code, one per row, in one transaction.
double obnoviC(sqlite3* h, const Vrijednosti& v)
{
    // The clock also covers preparing the statement and the commit.
    const auto t0 = std::chrono::steady_clock::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "UPDATE Artikli SET PriceMP = ?, Skladiste = ? WHERE sifra1 = ?", -1, &st, nullptr);
    izvrsiC(h, "BEGIN");
    for (size_t i = 0; i < v.sifre.size(); ++i) {
        sqlite3_bind_double(st, 1, v.cijene[i]);
        sqlite3_bind_double(st, 2, v.zalihe[i]);
        // SQLITE_STATIC makes SQLite read the string in place; v outlives the step.
        sqlite3_bind_text(st, 3, v.sifre[i].data(), int(v.sifre[i].size()), SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(h));
        sqlite3_reset(st);
    }
    izvrsiC(h, "COMMIT");
    sqlite3_finalize(st);
    return msOd(t0);
}

}  // namespace

void uvozFigures(const QString& dbFile, int articles, int runs)
{
    QTemporaryDir dir;
    db::Connection veza(QStringLiteral("bench-uvoz"));
    db::ConnectionParams p;
    p.file = dbFile;
    veza.open(p);
    auto* h = static_cast<sqlite3*>(db::sqliteHandle(veza.driver()));
    if (!h) throw std::runtime_error("the connection has no SQLite handle");
    const int n = std::min(articles, kUvozRedova);

    std::printf("\nSpreadsheet import against the SQLite C API (%d articles, %d runs per side; times in ms)\n", articles, runs);
    std::printf("  %-56s %10s %10s %7s  %s\n", "work", "engine", "C API", "ratio", "goal");
    std::printf("  %s\n", std::string(120, '-').c_str());

    std::vector<double> motor, capi;
    int obnovljeno = 0;
    bool greska = false;
    // Runs one pass more than asked: runs = 5 makes six passes and keeps five.
    for (int run = 0; run <= runs; ++run) {
        // Each run brings new prices and stock, so every row is really written.
        const QString ulaz = dir.filePath(QStringLiteral("Uvoz.xlsx"));
        tablice::izvezi(veza,
                        QStringLiteral("SELECT sifra1, PriceMP + 1 AS PriceMP, Skladiste + 1 AS Skladiste FROM Artikli "
                                       "ORDER BY id LIMIT :n"),
                        {{QStringLiteral("n"), n}}, ulaz);
        // Empties the write-ahead log, so that the timed import does not start with the export's
        // or the previous pass's pages in it.
        izvrsiC(h, "PRAGMA wal_checkpoint(TRUNCATE)");

        QStringList redovi;   // what the dialog shows and keeps for the log
        razmjena::Uvoznik u(veza);
        u.tablica = QStringLiteral("Artikli");
        u.datoteka = ulaz;
        u.prviRed = 2;   // under the title row
        u.mapiranje = {QStringLiteral("Sifra1=A"), QStringLiteral("PriceMP=B"), QStringLiteral("Skladiste=C")};
        u.kljuc = QStringLiteral("Sifra1");
        u.nacin = razmjena::Nacin::Obnavljanje;
        u.naRedak = [&redovi](const QString& r) { redovi << r; };
        u.naGresku = [&greska](const QString&) { greska = true; };
        const auto t0 = std::chrono::steady_clock::now();
        u.pripremi();
        obnovljeno = u.izvrsi().obnovljeno;
        const double ms = msOd(t0);

        // A price of 10 is 11 after the import, so the loop writes 12 and also changes each row.
        const Vrijednosti v = procitajVrijednosti(h, n, 1);
        izvrsiC(h, "PRAGMA wal_checkpoint(TRUNCATE)");
        const double msC = obnoviC(h, v);
        if (run > 0) {   // the first run warms the cache and the statements
            motor.push_back(ms);
            capi.push_back(msC);
        }
    }
    const double m = medijan(motor), c = medijan(capi);
    const double uSekundi = obnovljeno / (m / 1000.0);
    char cilj[120];
    std::snprintf(cilj, sizeof cilj, "%.0f rows/s >= %.0f rows/s, ratio <= %.1f", uSekundi, kUvozUSekundi, kUvozOmjer);
    char posao[96];
    std::snprintf(posao, sizeof posao, "(ii) import of %d rows from .xlsx, update by code", obnovljeno);
    // An error in any pass, the warm-up included, fails the goal. With 100,000 rows, 4000 ms
    // against 2500 ms gives 25,000 rows/s and a ratio of 1.6: met. The test c > 0 comes before the
    // division.
    const bool ispunjen = !greska && obnovljeno == n && uSekundi >= kUvozUSekundi && c > 0 && m / c <= kUvozOmjer;
    std::printf("  %-56s %7.1f ms %7.1f ms %7.2f  %s: %s\n", posao, m, c, c > 0 ? m / c : 0.0, cilj, ispunjen ? "met" : "NOT met");
}
