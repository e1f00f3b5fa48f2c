// Engine against the SQLite C API on the same embedded shop: a batch of updates by key and
// a dataset of rows opened and walked. Prints absolute times, the ratios and whether each
// ratio meets the goal. Always exits 0 unless the setup itself fails.
// Options: --runs N (per side, default 7), --articles N (default 1,000,000), --cold-heap.
#include "db/Batch.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Driver.h"
#include "embedded/EmbeddedShop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoal = 1.3;
constexpr int kWorkRows = 100000;   // updates in the batch, rows in the dataset

double msBetween(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double msSince(Clock::time_point t0) { return msBetween(t0, Clock::now()); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// One run of one side: its total time and, where the work has parts, the time of each part.
struct Timing {
    double total = 0;
    std::vector<double> parts;
};

void check(sqlite3* h, int rc, const char* what)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(h));
}

void exec(sqlite3* h, const char* sql)
{
    check(h, sqlite3_exec(h, sql, nullptr, nullptr, nullptr), sql);
}

sqlite3_stmt* prepare(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    check(h, sqlite3_prepare_v2(h, sql, -1, &st, nullptr), sql);
    return st;
}

void bindText(sqlite3_stmt* st, int i, const std::string& s)
{
    sqlite3_bind_text(st, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

// ------------------------------------------------------------------ building the shop

constexpr int kCategories = 20, kSubcategories = 10, kManufacturers = 50;

const char* const kNouns[] = {"Majica", "Hlače", "Jakna", "Tenisice", "Kapa", "Šal", "Torba", "Sat",
                              "Naočale", "Remen", "Čarape", "Košulja", "Haljina", "Suknja", "Džemper", "Rukavice"};
const char* const kAdjectives[] = {"crvena", "plava", "zelena", "crna", "bijela", "siva", "smeđa", "žuta"};
const char* const kSizes[] = {"XS", "S", "M", "L", "XL", "XXL", "36", "38", "40", "42", "44"};

// Categories, manufacturers and `articles` rows of Artikli, through the C API in one transaction.
void fillShop(sqlite3* h, int articles)
{
    exec(h, "PRAGMA synchronous = OFF");
    exec(h, "BEGIN IMMEDIATE");

    sqlite3_stmt* kat = prepare(h, "INSERT INTO Kategorije (KateId, PodkateId, KateNaziv, GlavnaId, Active, DispOrd, KateLevel)"
                                   " VALUES (?, ?, ?, ?, 1, ?, ?)");
    int kateId = 0;
    for (int k = 1; k <= kCategories; ++k) {
        const int main = ++kateId;
        sqlite3_bind_int(kat, 1, main);
        sqlite3_bind_int(kat, 2, 0);
        bindText(kat, 3, "Kategorija " + std::to_string(k));
        sqlite3_bind_int(kat, 4, 0);
        sqlite3_bind_int(kat, 5, k);
        sqlite3_bind_int(kat, 6, 1);
        check(h, sqlite3_step(kat), "Kategorije");
        sqlite3_reset(kat);
        for (int s = 1; s <= kSubcategories; ++s) {
            sqlite3_bind_int(kat, 1, ++kateId);
            sqlite3_bind_int(kat, 2, main);
            bindText(kat, 3, "Podkategorija " + std::to_string(k) + "." + std::to_string(s));
            sqlite3_bind_int(kat, 4, main);
            sqlite3_bind_int(kat, 5, s);
            sqlite3_bind_int(kat, 6, 2);
            check(h, sqlite3_step(kat), "Kategorije");
            sqlite3_reset(kat);
        }
    }
    sqlite3_finalize(kat);

    sqlite3_stmt* man = prepare(h, "INSERT INTO Manufacture (id, GlavnaId, Sifra, Naziv) VALUES (?, 0, ?, ?)");
    for (int m = 1; m <= kManufacturers; ++m) {
        sqlite3_bind_int(man, 1, m);
        bindText(man, 2, std::to_string(1000 + m));
        bindText(man, 3, "Proizvođač " + std::to_string(m));
        check(h, sqlite3_step(man), "Manufacture");
        sqlite3_reset(man);
    }
    sqlite3_finalize(man);

    sqlite3_stmt* art = prepare(
        h,
        "INSERT INTO Artikli (id, sifra, sifra1, artikl, SKU, ErpCode, Barcode, SeoName,"
        " Nabavna, Marza, IznosMarze, Porez, PriceMP, OldMP, MarzaVP, IznosMarzeVP, PriceVP, OldVP, Redovna,"
        " KateId, PodKateId, ManufactureId, Manufacture, Supplier, VrstaArtikla,"
        " Skladiste, MinKolicina, Rezervirano, PratiSkladiste, Mjera, PakKol, PakTezina,"
        " DispOrd, Garancija, Status, VP, MP, Akcija, Izdvajamo, Slika, DInsert, DModified, Dodao)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int> cents(199, 99999);
    std::uniform_int_distribution<int> stock(0, 500);
    constexpr int nNouns = sizeof kNouns / sizeof *kNouns, nAdj = sizeof kAdjectives / sizeof *kAdjectives,
                  nSizes = sizeof kSizes / sizeof *kSizes;
    char buf[64];
    for (int id = 1; id <= articles; ++id) {
        const int cat = 1 + id % kCategories;
        const int sub = 1 + id % kSubcategories;
        const int kate = (cat - 1) * (kSubcategories + 1) + 1;   // the main category's id
        const int podKate = kate + sub;
        const int manId = 1 + id % kManufacturers;
        const double nabavna = cents(rng) / 100.0;
        const double marza = 25.0 + id % 20;
        const double iznosMarze = nabavna * marza / 100.0;
        const double vp = nabavna + iznosMarze;
        const double mp = vp * 1.25;
        std::snprintf(buf, sizeof buf, "ART-%07d", id);
        const std::string sifra = buf;
        const std::string name = std::string(kNouns[id % nNouns]) + ' ' + kAdjectives[(id / nNouns) % nAdj] + ' '
                               + kSizes[(id / 7) % nSizes] + " model " + std::to_string(id);
        std::snprintf(buf, sizeof buf, "385%010d", id);
        const std::string barcode = buf;
        int i = 0;
        sqlite3_bind_int(art, ++i, id);
        bindText(art, ++i, sifra);
        bindText(art, ++i, "S" + std::to_string(id));
        bindText(art, ++i, name);
        bindText(art, ++i, "SKU" + std::to_string(100000 + id));
        bindText(art, ++i, "ERP" + std::to_string(id));
        bindText(art, ++i, barcode);
        bindText(art, ++i, "artikl-" + std::to_string(id));
        sqlite3_bind_double(art, ++i, nabavna);
        sqlite3_bind_double(art, ++i, marza);
        sqlite3_bind_double(art, ++i, iznosMarze);
        sqlite3_bind_double(art, ++i, 25.0);
        sqlite3_bind_double(art, ++i, mp);
        sqlite3_bind_double(art, ++i, mp);
        sqlite3_bind_double(art, ++i, marza);
        sqlite3_bind_double(art, ++i, iznosMarze);
        sqlite3_bind_double(art, ++i, vp);
        sqlite3_bind_double(art, ++i, vp);
        sqlite3_bind_double(art, ++i, mp);
        sqlite3_bind_int(art, ++i, kate);
        sqlite3_bind_int(art, ++i, podKate);
        sqlite3_bind_int(art, ++i, manId);
        bindText(art, ++i, "Proizvođač " + std::to_string(manId));
        sqlite3_bind_int(art, ++i, 1 + id % 7);
        sqlite3_bind_int(art, ++i, 1);
        sqlite3_bind_double(art, ++i, stock(rng));
        sqlite3_bind_double(art, ++i, 1.0);
        sqlite3_bind_double(art, ++i, 0.0);
        sqlite3_bind_int(art, ++i, 1);
        sqlite3_bind_int(art, ++i, 1);
        sqlite3_bind_double(art, ++i, 1.0);
        sqlite3_bind_double(art, ++i, 0.25 + (id % 40) / 10.0);
        sqlite3_bind_int(art, ++i, id);
        sqlite3_bind_int(art, ++i, 24);
        sqlite3_bind_int(art, ++i, id % 10 == 0 ? 0 : 1);
        sqlite3_bind_int(art, ++i, 1);
        sqlite3_bind_int(art, ++i, 1);
        sqlite3_bind_int(art, ++i, id % 13 == 0);
        sqlite3_bind_int(art, ++i, id % 17 == 0);
        sqlite3_bind_int(art, ++i, 1);
        bindText(art, ++i, "2024-06-01 08:00:00");
        bindText(art, ++i, "2024-06-01 08:00:00");
        bindText(art, ++i, "admin");
        check(h, sqlite3_step(art), "Artikli");
        sqlite3_reset(art);
    }
    sqlite3_finalize(art);
    exec(h, "COMMIT");
    exec(h, "PRAGMA synchronous = NORMAL");   // what the engine's connection uses
    exec(h, "PRAGMA wal_checkpoint(TRUNCATE)");
    exec(h, "ANALYZE");
}

// ------------------------------------------------------------------ (a) batch of updates

// The keys updated in every run: 1..kWorkRows in key order, the same for both sides. In key
// order SQLite's own work is smallest, so the engine's share shows most.
std::vector<qint64> updateKeys()
{
    std::vector<qint64> keys(kWorkRows);
    for (int i = 0; i < kWorkRows; ++i) keys[i] = i + 1;
    return keys;
}

// Values that differ from run to run, so every run really writes.
double priceFor(int run, int i) { return 10.0 + run * 0.01 + (i % 1000) * 0.5; }
double stockFor(int run, int i) { return double((run * 7 + i) % 1000); }

const char* const kUpdateSql = "UPDATE Artikli SET PriceMP = ?, Skladiste = ? WHERE Id = ?";

Timing updatesEngine(db::Connection& c, const std::vector<qint64>& keys, int run)
{
    const auto t0 = Clock::now();
    const QString sql = QString::fromLatin1(kUpdateSql);
    db::Batch b(c);
    for (int i = 0; i < kWorkRows; ++i) b.add(sql, {priceFor(run, i), stockFor(run, i), keys[i]});
    const int n = b.execute();
    const double ms = msSince(t0);
    if (n != kWorkRows) throw std::runtime_error("engine batch: rows affected " + std::to_string(n));
    return {ms, {}};
}

Timing updatesC(sqlite3* h, const std::vector<qint64>& keys, int run)
{
    const auto t0 = Clock::now();
    exec(h, "BEGIN IMMEDIATE");
    sqlite3_stmt* st = prepare(h, kUpdateSql);
    long long changed = 0;
    for (int i = 0; i < kWorkRows; ++i) {
        sqlite3_bind_double(st, 1, priceFor(run, i));
        sqlite3_bind_double(st, 2, stockFor(run, i));
        sqlite3_bind_int64(st, 3, keys[i]);
        check(h, sqlite3_step(st), "update");
        changed += sqlite3_changes(h);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(h, "COMMIT");
    const double ms = msSince(t0);
    if (changed != kWorkRows) throw std::runtime_error("C batch: rows affected " + std::to_string(changed));
    return {ms, {}};
}

// ------------------------------------------------------------------ (b) dataset open and walk

// The columns an article list shows.
const char* const kListSql =
    "SELECT Id, sifra, artikl, PriceMP, PriceVP, Skladiste, KateId, PodKateId, Manufacture, Status"
    " FROM Artikli WHERE Id <= 100000 ORDER BY Id";

// What both sides add up: numbers as numbers, texts by their length.
struct Sum {
    double numbers = 0;
    long long text = 0;
    long long rows = 0;
};

Sum gEngineSum, gCSum;   // results kept so the work cannot be dropped

// Parts of a dataset run: reading the rows, walking them, releasing them.
const char* const kDatasetParts[] = {"open", "walk", "release"};

Timing datasetEngine(db::Connection& c)
{
    const auto t0 = Clock::now();
    Clock::time_point opened, walked;
    Sum s;
    {
        db::Dataset ds(&c, QStringLiteral("Artikli"));
        ds.sql(QString::fromLatin1(kListSql));
        ds.open();
        opened = Clock::now();
        for (ds.first(); !ds.eof(); ds.next()) {
            s.numbers += double(ds.value(QStringLiteral("Id")).toLongLong());
            s.text += ds.value(QStringLiteral("sifra")).toString().size();
            s.text += ds.value(QStringLiteral("artikl")).toString().size();
            s.numbers += ds.value(QStringLiteral("PriceMP")).toDouble();
            s.numbers += ds.value(QStringLiteral("PriceVP")).toDouble();
            s.numbers += ds.value(QStringLiteral("Skladiste")).toDouble();
            s.numbers += double(ds.value(QStringLiteral("KateId")).toLongLong());
            s.numbers += double(ds.value(QStringLiteral("PodKateId")).toLongLong());
            s.text += ds.value(QStringLiteral("Manufacture")).toString().size();
            s.numbers += double(ds.value(QStringLiteral("Status")).toLongLong());
            ++s.rows;
        }
        walked = Clock::now();
    }
    const double ms = msSince(t0);
    gEngineSum = s;
    return {ms, {msBetween(t0, opened), msBetween(opened, walked), msSince(walked)}};
}

struct ArticleRow {
    qint64 id = 0;
    std::string sifra, artikl;
    double priceMP = 0, priceVP = 0, skladiste = 0;
    qint64 kateId = 0, podKateId = 0;
    std::string manufacture;
    qint64 status = 0;
};

std::string textAt(sqlite3_stmt* st, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return t ? std::string(t, size_t(sqlite3_column_bytes(st, i))) : std::string();
}

Timing datasetC(sqlite3* h)
{
    const auto t0 = Clock::now();
    Clock::time_point opened, walked;
    Sum s;
    {
        std::vector<ArticleRow> rows;
        sqlite3_stmt* st = prepare(h, kListSql);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ArticleRow r;
            r.id = sqlite3_column_int64(st, 0);
            r.sifra = textAt(st, 1);
            r.artikl = textAt(st, 2);
            r.priceMP = sqlite3_column_double(st, 3);
            r.priceVP = sqlite3_column_double(st, 4);
            r.skladiste = sqlite3_column_double(st, 5);
            r.kateId = sqlite3_column_int64(st, 6);
            r.podKateId = sqlite3_column_int64(st, 7);
            r.manufacture = textAt(st, 8);
            r.status = sqlite3_column_int64(st, 9);
            rows.push_back(std::move(r));
        }
        check(h, rc, "select");
        sqlite3_finalize(st);
        opened = Clock::now();
        for (const ArticleRow& r : rows) {
            s.numbers += double(r.id);
            s.text += qint64(r.sifra.size());
            s.text += qint64(r.artikl.size());
            s.numbers += r.priceMP;
            s.numbers += r.priceVP;
            s.numbers += r.skladiste;
            s.numbers += double(r.kateId);
            s.numbers += double(r.podKateId);
            s.text += qint64(r.manufacture.size());
            s.numbers += double(r.status);
            ++s.rows;
        }
        walked = Clock::now();
    }
    const double ms = msSince(t0);
    gCSum = s;
    return {ms, {msBetween(t0, opened), msBetween(opened, walked), msSince(walked)}};
}

// ------------------------------------------------------------------ running and reporting

// Cold heap: free memory goes back to the system before every run, so each run pays for
// touching fresh pages. Warm heap (default): freed memory stays in the process.
bool gColdHeap = false;

struct Result {
    const char* name;
    std::vector<const char*> partNames;
    std::vector<Timing> engine, c;

    static std::vector<double> totals(const std::vector<Timing>& t)
    {
        std::vector<double> v;
        for (const Timing& x : t) v.push_back(x.total);
        return v;
    }
    static double partMedian(const std::vector<Timing>& t, size_t part)
    {
        std::vector<double> v;
        for (const Timing& x : t) v.push_back(part < x.parts.size() ? x.parts[part] : 0.0);
        return median(v);
    }
    double engineMs() const { return median(totals(engine)); }
    double cMs() const { return median(totals(c)); }
    double ratio() const { return engineMs() / cMs(); }
};

// Runs both sides `runs` times each, alternating which goes first; `before` runs untimed ahead of each.
Result measure(const char* name, std::vector<const char*> partNames, int runs, const std::function<void()>& before,
               const std::function<Timing(int)>& engine, const std::function<Timing(int)>& cApi)
{
    Result r{name, std::move(partNames), {}, {}};
    static int runNo = 0;
    for (int k = 0; k < runs; ++k) {
        const bool engineFirst = k % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            const bool isEngine = (side == 0) == engineFirst;
            before();
            if (gColdHeap) malloc_trim(0);   // every run starts without memory another run left behind
            const int run = ++runNo;
            (isEngine ? r.engine : r.c).push_back(isEngine ? engine(run) : cApi(run));
        }
    }
    return r;
}

void printRuns(const char* label, const std::vector<Timing>& t, const std::vector<const char*>& partNames)
{
    const std::vector<double> v = Result::totals(t);
    std::printf("    %-8s", label);
    for (double x : v) std::printf(" %9.1f", x);
    std::printf("   median %9.1f", median(v));
    for (size_t p = 0; p < partNames.size(); ++p)
        std::printf("%s%s %.1f", p ? ", " : "   (", partNames[p], Result::partMedian(t, p));
    std::printf("%s\n", partNames.empty() ? "" : ")");
}

bool hasArg(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

int argValue(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int articles = std::max(kWorkRows, argValue(argc, argv, "--articles", 1000000));
    const int runs = std::max(1, argValue(argc, argv, "--runs", 7));
    gColdHeap = hasArg(argc, argv, "--cold-heap");
    if (!gColdHeap) {
        // Freed memory is kept for the next run: neither side then pays for the other's page
        // faults, which on a virtual machine can cost far more than the work measured.
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, INT_MAX);
    }

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "No temporary folder: %s\n", qPrintable(dir.errorString()));
        return 2;
    }
    const QString file = dir.filePath(QStringLiteral("shop.db"));

    try {
        db::Connection conn(QStringLiteral("bench"));
        db::ConnectionParams p;
        p.backend = db::Backend::Sqlite;
        p.file = file;
        p.create = true;

        std::printf("Building the embedded shop: schema and %d articles in %s\n", articles, qPrintable(file));
        std::fflush(stdout);
        const auto tBuild = Clock::now();
        conn.open(p);
        embedded::createSchema(conn);
        auto* h = static_cast<sqlite3*>(db::sqliteHandle(conn.driver()));
        if (!h) throw std::runtime_error("the connection has no SQLite handle");
        fillShop(h, articles);
        std::printf("  built in %.1f s, file %.1f MB\n\n", msSince(tBuild) / 1000.0,
                    double(QFileInfo(file).size()) / (1024.0 * 1024.0));

        // Both sides use the connection's own SQLite handle: same file, pragmas and page cache.
        const std::vector<qint64> keys = updateKeys();
        auto checkpoint = [h] { exec(h, "PRAGMA wal_checkpoint(TRUNCATE)"); };
        auto nothing = [] {};

        // Warm-up: the table pages in the cache, the statements prepared once.
        updatesC(h, keys, 0);
        datasetC(h);
        updatesEngine(conn, keys, 0);
        datasetEngine(conn);

        // The WAL is checkpointed before every update run, outside the timing, instead of by
        // whichever commit crosses the threshold: each run starts from an empty WAL.
        std::vector<Result> results;
        exec(h, "PRAGMA wal_autocheckpoint = 0");
        results.push_back(measure("(a) batch of 100,000 updates by key", {}, runs, checkpoint,
                                  [&](int run) { return updatesEngine(conn, keys, run); },
                                  [&](int run) { return updatesC(h, keys, run); }));
        exec(h, "PRAGMA wal_autocheckpoint = 1000");
        checkpoint();
        results.push_back(measure("(b) dataset of 100,000 rows x 10 columns, open + walk",
                                  {std::begin(kDatasetParts), std::end(kDatasetParts)}, runs, nothing,
                                  [&](int) { return datasetEngine(conn); }, [&](int) { return datasetC(h); }));

        // Texts are counted in UTF-16 units on one side and bytes on the other: only numbers compare.
        if (gEngineSum.rows != gCSum.rows || std::abs(gEngineSum.numbers - gCSum.numbers) > 1e-6 * std::abs(gCSum.numbers))
            throw std::runtime_error("the two sides of (b) read different values");

        std::printf("Engine against the SQLite C API (%d articles, %d runs per side, alternating, %s heap; times in ms)\n\n",
                    articles, runs, gColdHeap ? "cold" : "warm");
        for (const Result& r : results) {
            std::printf("  %s\n", r.name);
            printRuns("engine", r.engine, r.partNames);
            printRuns("C API", r.c, r.partNames);
            std::printf("\n");
        }
        std::printf("  %-56s %10s %10s %7s  %s\n", "work", "engine ms", "C API ms", "ratio", "goal <= 1.30");
        std::printf("  %s\n", std::string(100, '-').c_str());
        for (const Result& r : results)
            std::printf("  %-56s %10.1f %10.1f %7.2f  %s\n", r.name, r.engineMs(), r.cMs(), r.ratio(),
                        r.ratio() <= kGoal ? "met" : "NOT met");
        std::printf("\n");
        bool all = true;
        for (const Result& r : results) all = all && r.ratio() <= kGoal;
        std::printf("Goal (every ratio at or below %.2f): %s\n", kGoal, all ? "met" : "not met");
        conn.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "Database error: %s\n", qPrintable(e.message()));
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 2;
    }
    return 0;
}
