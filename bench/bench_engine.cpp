// Engine against the SQLite C API on the same embedded shop: a batch of updates by key, a
// dataset of rows opened and walked, the login and the article card's opening and saving, the
// article list over the second connection and the bulk engine. The article list window itself,
// in a process of its own on the same shop while it still has every article (bench_lista.cpp):
// (o) a prefix typed in the grid sorted by name, its first row beyond 80 % of the list, until that row is focused and its page read: at most 100 ms;
// (p) Enter in the search box with a word of many hits and one of none, until the count and first page or the message: within 1.5x the same statements;
// (q) Ctrl+A in the grid, then one column of every listed article set by the bulk engine: within 1.3x the keys read and one UPDATE;
// each of them with the longest gap of the interface thread's event loop at most 50 ms;
// (r) the category form on 5,000 categories and 20,000 manufacturers (bench_kategorije.cpp): the tree shown within 300 ms.
// (s) the order list on 1,000,000 orders (bench_narudzbe.cpp; --narudzbe runs it alone): windows, last row, searches and
// the focused order's lines within 1.5x their statements and 100 ms, 50 ms tick gaps, the 365-day window in 100 MB.
// Prints absolute times, the ratios and whether each figure meets its goal. Always exits 0
// unless the setup itself fails.
// Options: --runs N (per side, default 7), --articles N (default 1,000,000), --cold-heap,
// --statements (lists the statements the login and the card ran), --plans (the query plans of
// the list's statements, the window's too), --scroll-pages N (pages the scroll reads, default 150),
// --engine-card (only (a) to (f): the engine, the login and the card).
#include "common/Lozinka.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Data4.h"
#include "data/Host.h"
#include "data/KarticaArtikla.h"
#include "data/Masovno.h"
#include "data/Session.h"
#include "db/Batch.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Driver.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Dialogs.h"
#include "shell/Prijava.h"
#include "bench_dashboard.h"
#include "bench_kategorije.h"
#include "bench_lista.h"
#include "bench_narudzbe.h"
#include "bench_proces.h"
#include "bench_slike.h"
#include "bench_tablice.h"
#include "bench_uvoz.h"
#include "catalog/Online.h"
#include "ui/ServerModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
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

// What the article card reads beside the article row: its description and SEO row, and its
// name, description and SEO row in the second language.
struct Satellites {
    sqlite3_stmt *opisi, *seo, *lang, *opisiLang, *seoLang;
    std::vector<sqlite3_stmt*> all() const { return {opisi, seo, lang, opisiLang, seoLang}; }
};

Satellites prepareSatellites(sqlite3* h)
{
    return {prepare(h, "INSERT INTO Opisi (sifra, opis, ostalo) VALUES (?, ?, '')"),
            prepare(h, "INSERT INTO SEO (sifra, ArtiklId, TitleTag, Keywords, Description, Tagovi) VALUES (?, ?, ?, ?, ?, '')"),
            prepare(h, "INSERT INTO Artikli_Lang (Sifra, Jezik, Prevedeno, Artikl, SEOName) VALUES (?, 'en', 1, ?, ?)"),
            prepare(h, "INSERT INTO Opisi_Lang (sifra, Jezik, Prevedeno, opis, ostalo) VALUES (?, 'en', 1, ?, '')"),
            prepare(h, "INSERT INTO SEO_Lang (sifra, Jezik, Prevedeno, TitleTag, Keywords, Description, Tagovi)"
                       " VALUES (?, 'en', 1, ?, ?, ?, '')")};
}

void addSatellites(const Satellites& s, int id, const std::string& sifra, const std::string& name)
{
    auto step = [](sqlite3_stmt* st) {
        check(sqlite3_db_handle(st), sqlite3_step(st), "satellite row");
        sqlite3_reset(st);
    };
    const std::string en = "Item " + std::to_string(id);
    bindText(s.opisi, 1, sifra);
    bindText(s.opisi, 2, "<p><strong>" + name + "</strong></p><p>Kvalitetan izbor, jamstvo 24 mjeseca.</p>");
    step(s.opisi);
    bindText(s.seo, 1, sifra);
    sqlite3_bind_int(s.seo, 2, id);
    bindText(s.seo, 3, name);
    bindText(s.seo, 4, "odjeća, obuća");
    bindText(s.seo, 5, name + " u Demo trgovini.");
    step(s.seo);
    bindText(s.lang, 1, sifra);
    bindText(s.lang, 2, en);
    bindText(s.lang, 3, "item-" + std::to_string(id));
    step(s.lang);
    bindText(s.opisiLang, 1, sifra);
    bindText(s.opisiLang, 2, "<p><strong>" + en + "</strong></p><p>A fine choice, 24 months warranty.</p>");
    step(s.opisiLang);
    bindText(s.seoLang, 1, sifra);
    bindText(s.seoLang, 2, en);
    bindText(s.seoLang, 3, "clothes, shoes");
    bindText(s.seoLang, 4, en + " in the demo shop.");
    step(s.seoLang);
}

// Categories, manufacturers and `articles` rows of Artikli with their descriptions, SEO rows
// and translations, through the C API in one transaction, in place of the demo shop's catalogue.
void fillShop(sqlite3* h, int articles)
{
    exec(h, "PRAGMA synchronous = OFF");
    exec(h, "BEGIN IMMEDIATE");
    for (const char* t : {"Artikli", "Kategorije", "Manufacture", "Opisi", "SEO", "Artikli_Lang", "Opisi_Lang", "SEO_Lang"})
        exec(h, ("DELETE FROM " + std::string(t)).c_str());
    const Satellites sat = prepareSatellites(h);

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
        bindText(art, ++i, sifra);   // the code typed; the card's descriptions follow it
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
        addSatellites(sat, id, sifra, name);
    }
    sqlite3_finalize(art);
    for (sqlite3_stmt* st : sat.all()) sqlite3_finalize(st);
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


// ------------------------------------------------------------------ statements the engine ran

// The statements SQLite runs while recording, with their values written in, in order, and the
// connection each ran on (the login opens two). Trigger bodies are not separate statements.
struct Recorded {
    int link = 0;
    std::string sql;
};

struct Recording {
    bool on = false;
    std::vector<sqlite3*> links;
    std::vector<Recorded> statements;
} gRec;

int onStatement(unsigned, void*, void* p, void* x)
{
    if (!gRec.on) return 0;
    auto* st = static_cast<sqlite3_stmt*>(p);
    const char* raw = static_cast<const char*>(x);   // "-- TRIGGER ..." when a trigger starts
    if (!raw || std::strncmp(raw, "--", 2) == 0) return 0;
    sqlite3* h = sqlite3_db_handle(st);
    auto it = std::find(gRec.links.begin(), gRec.links.end(), h);
    const int link = int(it - gRec.links.begin());
    if (it == gRec.links.end()) gRec.links.push_back(h);
    char* expanded = sqlite3_expanded_sql(st);
    gRec.statements.push_back({link, expanded ? expanded : raw});
    sqlite3_free(expanded);
    return 0;
}

void traceOn(sqlite3* h) { sqlite3_trace_v2(h, SQLITE_TRACE_STMT, onStatement, nullptr); }
void traceOff(sqlite3* h) { sqlite3_trace_v2(h, 0, nullptr, nullptr); }

int traceNewLink(sqlite3* h, const char**, const sqlite3_api_routines*)
{
    traceOn(h);
    return SQLITE_OK;
}

// What fn runs on the connections opened meanwhile (newLinks) or on `h`. The literals in
// `markers` (as SQLite writes them: 'text', 12.5) become the parameters ?1, ?2, ... wherever
// they stand, so that a replay writes values of its own: SQLite skips writing a row whose
// new values equal the stored ones.
std::vector<Recorded> record(const std::function<void()>& fn, sqlite3* h, bool newLinks = false,
                             const std::vector<std::string>& markers = {})
{
    gRec = Recording{};
    if (h) traceOn(h);
    if (newLinks) sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceNewLink));
    gRec.on = true;
    try {
        fn();
    } catch (...) {
        gRec.on = false;
        if (newLinks) sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceNewLink));
        if (h) traceOff(h);
        throw;
    }
    gRec.on = false;
    if (newLinks) sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceNewLink));
    if (h) traceOff(h);
    for (size_t m = 0; m < markers.size(); ++m) {
        const std::string param = "?" + std::to_string(m + 1);
        bool found = false;
        for (Recorded& r : gRec.statements) {
            for (size_t at; (at = r.sql.find(markers[m])) != std::string::npos; found = true)
                r.sql.replace(at, markers[m].size(), param);
        }
        if (!found) throw std::runtime_error("the recorded statements do not hold " + markers[m]);
    }
    return gRec.statements;
}

// One value of a row read by the C side.
struct Cell {
    int type = SQLITE_NULL;
    double number = 0;
    std::string text;
};
using Rows = std::vector<std::vector<Cell>>;

long long gReplayRows = 0;   // rows read by the C side, kept so the work cannot be dropped

// Steps one statement to its end, holding every row it gives as the datasets do.
void stepAll(sqlite3* h, sqlite3_stmt* st, std::vector<Rows>& held)
{
    Rows rows;
    int rc;
    const int n = sqlite3_column_count(st);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<Cell> row(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            Cell& c = row[size_t(i)];
            c.type = sqlite3_column_type(st, i);
            if (c.type == SQLITE_INTEGER || c.type == SQLITE_FLOAT) c.number = sqlite3_column_double(st, i);
            else if (c.type != SQLITE_NULL) c.text = textAt(st, i);
        }
        rows.push_back(std::move(row));
    }
    check(h, rc, sqlite3_sql(st));
    gReplayRows += qint64(rows.size());
    held.push_back(std::move(rows));
}

// A value bound in place of a marker.
struct Value {
    std::string text;
    double number = 0;
    bool isText = true;
    Value(std::string t) : text(std::move(t)) {}
    Value(double n) : number(n), isText(false) {}
};

// The recorded statements through the C API on `h`: each prepared once, as the engine keeps its
// statements, then bound (?1, ?2, ... = `values`), stepped to its end and reset.
struct Replay {
    std::vector<Recorded> statements;
    std::vector<sqlite3_stmt*> prepared;

    void run(sqlite3* h, const std::vector<Value>& values, size_t from = 0, size_t to = SIZE_MAX)
    {
        prepared.resize(statements.size(), nullptr);
        std::vector<Rows> held;
        for (size_t i = from; i < std::min(to, statements.size()); ++i) {
            sqlite3_stmt*& st = prepared[i];
            if (!st) st = prepare(h, statements[i].sql.c_str());
            const int n = std::min(sqlite3_bind_parameter_count(st), int(values.size()));
            for (int k = 0; k < n; ++k) {
                const Value& v = values[size_t(k)];
                if (v.isText) bindText(st, k + 1, v.text);
                else sqlite3_bind_double(st, k + 1, v.number);
            }
            stepAll(h, st, held);
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    }
    ~Replay()
    {
        for (sqlite3_stmt* st : prepared) sqlite3_finalize(st);
    }
};

// ------------------------------------------------------------------ (c) the login

// The main window's part in the login, doing nothing: no window in the benchmark.
class NoHost : public data::Host {
public:
    void appendLog(const QString&) override {}
    void appendErrorLine(const QString&) override {}
    void setStatusText(const QString&) override {}
    void setIndicator(int, data::Indicator) override {}
    void setCommandEnabled(const QString&, bool) override {}
    void closeAllTabs() override {}
    void closeFtpClientSession() override {}
    void processEvents() override {}
    bool hasRight(int) override { return true; }
    void setDatabaseCommandsEnabled(bool, bool) override {}
    void setWorkingLanguage(const QString&) override {}
    void showMessage(const QString& text) override { messages << text; }
    void showReminder(const QString&, const QString&) override {}
    QStringList messages;
};

class NoDialogs : public shell::Dialogs {
public:
    void upozorenje(const QString& text) override { warnings << text; }
    void obavijest(const QString&) override {}
    bool pitanje(const QString&) override { return true; }
    void cekanje(bool) override {}
    QStringList warnings;
};

constexpr double kLoginGoalMs = 1000.0;
constexpr double kLoginGoalMb = 150.0;
constexpr double kCardGoal = 1.5;
constexpr int kCardSaves = 20;   // saves per run: one takes well under a millisecond
const char* const kAdmin = "admin";
const char* const kAdminPassword = "Bench-Lozinka-1";

// Kilobytes of the process's resident memory (VmRSS) or its peak (VmHWM).
long statusKb(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
    std::fclose(f);
    return kb;
}

// Bytes the heap has handed out and not had back.
double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

constexpr double kMb = 1024.0 * 1024.0;

// The data modules and the login routines, as the main window holds them.
struct BackOffice {
    NoHost host;
    NoDialogs dialogs;
    data::Session session;
    QSettings conf;
    data::TFData d{host, session};
    data::TFData2 d2{d, session};
    data::TFData4 d4{host};
    shell::Prijava prijava{d, d2, d4, session, host, dialogs, conf};
    db::ConnectionParams params;

    BackOffice(const QString& file, const QString& ini) : conf(ini, QSettings::IniFormat)
    {
        params = embedded::shopConnection(file);
        params.password = QString::fromLatin1(kAdminPassword);
    }

    // "Pregled artikla" logging in: the article-code list wanted, the tag-0 datasets.
    void login()
    {
        session.KojiTag = 0;
        session.FlagSifra = 1;
        if (!prijava.SpojiSeNaBazu(params, QString::fromLatin1(kAdmin), QString::fromLatin1(kAdminPassword)))
            throw std::runtime_error("login refused: " + dialogs.warnings.join(u" / "_qs).toStdString());
        session.FlagSifra = 0;
    }
};

// Memory of the login runs: what the heap holds more after it, and the resident growth.
struct LoginMemory {
    std::vector<double> heapMb, rssMb, peakMb;
};

Timing loginEngine(BackOffice& s, LoginMemory& mem)
{
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {   // the peak starts from here
        std::fputs("5", f);
        std::fclose(f);
    }
    const double heap0 = heapInUse();
    const long rss0 = statusKb("VmRSS");
    const auto t0 = Clock::now();
    s.login();
    const double ms = msSince(t0);
    mem.heapMb.push_back((heapInUse() - heap0) / kMb);
    mem.rssMb.push_back(double(statusKb("VmRSS") - rss0) / 1024.0);
    mem.peakMb.push_back(double(statusKb("VmHWM") - rss0) / 1024.0);
    s.prijava.ZatvaranjeBaze();
    if (s.d.Baza.isOpen()) throw std::runtime_error("the database stayed open after closing");
    return {ms, {}};
}

// The same statements on connections of its own: the user row, the datasets' reads, the
// connection's own settings and checks.
Timing loginC(const std::string& file, const std::vector<Recorded>& statements)
{
    const auto t0 = Clock::now();
    std::vector<sqlite3*> links;
    std::vector<Rows> held;
    try {
        for (const Recorded& r : statements) {
            while (int(links.size()) <= r.link) {
                sqlite3* h = nullptr;
                if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                    throw std::runtime_error("C API: cannot open " + file);
                sqlite3_busy_timeout(h, 5000);
                links.push_back(h);
            }
            sqlite3* h = links[size_t(r.link)];
            sqlite3_stmt* st = prepare(h, r.sql.c_str());
            stepAll(h, st, held);
            sqlite3_finalize(st);
        }
    } catch (...) {
        for (sqlite3* h : links) sqlite3_close_v2(h);
        throw;
    }
    held.clear();
    for (sqlite3* h : links) sqlite3_close_v2(h);
    return {msSince(t0), {}};
}

// ------------------------------------------------------------------ (d) (e) (f) the article card

// The engine's side of the card: the card's data sequence on the logged-in data modules.
struct Card {
    Card(BackOffice& o, qint64 id) : s(o), article(id) {}
    BackOffice& s;
    data::KarticaArtikla k{s.d, s.d2, s.session};
    qint64 article;

    void inEnglish()
    {
        s.session.IzborJezika = u"en"_qs;
        s.session.IzborJezikaNaziv = u"English"_qs;
    }
    void open()
    {
        inEnglish();
        if (!k.otvori(article)) throw std::runtime_error("the card found no article " + std::to_string(article));
    }
    // A price (the rules recompute the margins), the description and the English name.
    void edit(double price, const std::string& opis, const std::string& name)
    {
        db::Dataset& a = *s.d.Artikli;
        if (s.d.Opisi->isEmpty() || s.d2.ArtikliLang->isEmpty()) throw std::runtime_error("the card has no description or translation");
        a.set(u"PriceMP"_qs, price);
        s.d.Opisi->set(u"opis"_qs, QString::fromStdString(opis));
        s.d2.ArtikliLang->set(u"Artikl"_qs, QString::fromStdString(name));
    }
    void startNew() { k.novi(); }
    void typeNew(const QString& code)
    {
        db::Dataset& a = *s.d.Artikli;
        a.set(u"sifra1"_qs, code);
        a.set(u"artikl"_qs, u"Novi artikl "_qs + code);
        a.set(u"Nabavna"_qs, 40.0);
        a.set(u"PriceMP"_qs, 80.0);
    }
};

// The values the save writes in run `run`: price, description, English name.
std::vector<Value> saveValues(const char* side, int run)
{
    return {Value(100.25 + run), Value("<p>Opis " + std::string(side) + std::to_string(run) + "</p>"),
            Value("Item, " + std::string(side) + std::to_string(run))};
}

std::string newCode(const char* side, int run)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "NEW-%s-%06d", side, run);
    return buf;
}

// ------------------------------------------------------------------ (g) the article list

constexpr double kListGoal = 1.5;        // engine against the raw paged query
constexpr double kListGoalMs = 100.0;    // where the raw query itself takes less
constexpr double kScrollGoalMb = 100.0;
constexpr double kGapGoalMs = 50.0;
constexpr double kBulkSetGoal = 1.3, kBulkDeleteGoal = 1.5;
constexpr int kBulkSetRows = 100000, kBulkDeleteRows = 10000;


// A statement the model ran, with its values.
struct Statement {
    std::string sql;
    QVariantList params;
};

std::vector<Statement> countAndFirstPage(const ui::ServerModel& m)
{
    QVariantList pc, pp;
    const QString count = m.upitBroja(&pc);
    const QString page = m.upitStranice(0, &pp);
    return {{count.toStdString(), pc}, {page.toStdString(), pp}};
}

Statement pageOf(const ui::ServerModel& m, int page)
{
    QVariantList p;
    const QString sql = m.upitStranice(page, &p);
    return {sql.toStdString(), p};
}

void bindVariant(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(st, i, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    default:
        bindText(st, i, v.toString().toStdString());
    }
}

// The list's statements through the C API on a connection of its own, as the model's: each
// prepared once, bound, stepped to its end in a thread of its own, as the model's worker reads
// them; the rows of each page held as the model holds them.
struct ListC {
    sqlite3* h;
    std::map<std::string, sqlite3_stmt*> prepared;
    std::deque<std::vector<Rows>> pages;   // at most as many as the model keeps

    explicit ListC(sqlite3* handle) : h(handle) {}
    ~ListC()
    {
        for (auto& [sql, st] : prepared) sqlite3_finalize(st);
    }
    void run(const std::vector<Statement>& statements)
    {
        std::vector<Rows> held;
        std::exception_ptr failed;
        std::thread worker([&] {
            try {
                for (const Statement& s : statements) {
                    sqlite3_stmt*& st = prepared[s.sql];
                    if (!st) st = prepare(h, s.sql.c_str());
                    for (int i = 0; i < int(s.params.size()); ++i) bindVariant(st, i + 1, s.params.at(i));
                    stepAll(h, st, held);
                    sqlite3_reset(st);
                    sqlite3_clear_bindings(st);
                }
            } catch (...) {
                failed = std::current_exception();
            }
        });
        worker.join();
        if (failed) std::rethrow_exception(failed);
        pages.push_back(std::move(held));
        while (pages.size() > size_t(ui::ServerModel::kNajviseStranica)) pages.pop_front();
    }
    void plan(const Statement& s) const
    {
        sqlite3_stmt* st = prepare(h, ("EXPLAIN QUERY PLAN " + s.sql).c_str());
        for (int i = 0; i < int(s.params.size()); ++i) bindVariant(st, i + 1, s.params.at(i));
        std::string sql = s.sql;
        if (sql.size() > 160) sql = sql.substr(0, 70) + " ... " + sql.substr(sql.size() - 85);
        std::printf("    %s\n", sql.c_str());
        while (sqlite3_step(st) == SQLITE_ROW) std::printf("      %s\n", textAt(st, 3).c_str());
        sqlite3_finalize(st);
    }
};

// The engine's side of the list: the model over the second connection, as the list opens it.
struct ListEngine {
    data::TFData4& d4;
    std::unique_ptr<ui::ServerModel> model;

    explicit ListEngine(data::TFData4& d) : d4(d) {}
    void open()
    {
        model.reset(catalog::modelArtikala(d4));   // as the list window sets it up
        model->osvjezi();
        wait();
    }
    void wait()
    {
        if (!model->cekaj(600000)) throw std::runtime_error("the list's model did not answer");
    }
    // The row's first column asked, as the grid asks when it shows the row.
    void show(int row)
    {
        model->data(model->index(row, 0));
        wait();
        if (!model->ucitano(row)) throw std::runtime_error("the list did not read row " + std::to_string(row));
    }
};

// One figure of the list: both sides, and the longest gaps of the interface thread.
struct ListResult {
    Result r;
    double gapMs = 0;
};

// The figures of the list and of the bulk engine, printed beside their raw counterparts and goals.
// The scroll reads at most `scrollPages` pages, spread from the top to the bottom when the list
// has more.
void listFigures(BackOffice& office, sqlite3* hb, int articles, int runs, bool plans, int scrollPages)
{
    db::Connection listLink(QStringLiteral("bench-list"));
    listLink.open(office.params);
    auto* hl = static_cast<sqlite3*>(db::sqliteHandle(listLink.driver()));
    if (!hl) throw std::runtime_error("the list's C connection has no SQLite handle");
    ListC c(hl);
    ListEngine list(office.d4);
    bench::Otkucaji ticker;
    auto nothing = [] {};
    std::vector<ListResult> results;
    std::vector<std::pair<const char*, std::vector<Statement>>> planned;

    // One figure: `setup` untimed before each engine run, `act` timed; the C side runs the
    // statements the model ran for `act`, taken once after a first, untimed, run.
    auto figure = [&](const char* name, const std::function<void()>& setup, const std::function<void()>& act,
                      const std::function<std::vector<Statement>()>& ran) {
        setup();
        act();
        const std::vector<Statement> statements = ran();
        c.run(statements);
        planned.emplace_back(name, statements);
        ListResult lr;
        lr.r = measure(
            name, {}, runs, nothing,
            [&](int) {
                setup();
                ticker.pocni();
                const auto t0 = Clock::now();
                act();
                const double ms = msSince(t0);
                lr.gapMs = std::max(lr.gapMs, ticker.stani());
                return Timing{ms, {}};
            },
            [&](int) {
                const auto t0 = Clock::now();
                c.run(statements);
                return Timing{msSince(t0), {}};
            });
        results.push_back(lr);
    };
    auto model = [&]() -> ui::ServerModel& { return *list.model; };
    using Filter = ui::ServerModel::Filter;

    figure("(g) list: open to the first rows shown", [&] { list.model.reset(); }, [&] { list.open(); },
           [&] { return countAndFirstPage(model()); });
    const int rows = model().rowCount();
    if (rows <= 0) throw std::runtime_error("the list shows no rows");
    auto fresh = [&] {
        model().osvjezi();
        list.wait();
    };
    figure("(g) list: jump to the last row", fresh, [&] { list.show(model().rowCount() - 1); },
           [&] { return std::vector<Statement>{pageOf(model(), (model().rowCount() - 1) / ui::ServerModel::kVelicinaStranice)}; });
    figure(
        "(g) list: sort by name",
        [&] {
            model().sort(-1);
            list.wait();
        },
        [&] {
            model().postaviSort(u"artikl"_qs, Qt::AscendingOrder);
            list.wait();
        },
        [&] { return countAndFirstPage(model()); });
    model().sort(-1);
    list.wait();

    // A main category in the middle of the tree and its subcategory that holds articles.
    const int kategorija = kCategories / 2;
    const int kate = (kategorija - 1) * (kSubcategories + 1) + 1, podKate = kate + 1 + (kategorija - 1) % kSubcategories;
    auto unfiltered = [&] {
        model().ocistiFilter();
        list.wait();
    };
    auto byCategory = [&] {
        model().postaviFilter(Filter().jednako(u"KateId"_qs, kate));
        list.wait();
    };
    figure("(g) list: filter by a category", unfiltered, byCategory, [&] { return countAndFirstPage(model()); });
    figure(
        "(g) list: filter by a subcategory", unfiltered,
        [&] {
            model().postaviFilter(Filter().jednako(u"PodKateId"_qs, podKate));
            list.wait();
        },
        [&] { return countAndFirstPage(model()); });

    // The search's ids, from the shop's search procedure where it has one, else from a LIKE on
    // the name; the figure is the model filtered on them.
    const QString word = u"crvena XL"_qs;
    QVariantList ids;
    const auto tSearch = Clock::now();
    const bool procedure = db::ProcedureRegistry::find(u"PSearch"_qs) != nullptr;
    const db::ResultSet found = procedure
                                    ? db::StoredProc(office.d.Baza, u"PSearch"_qs).in(u"Upit"_qs, word).rows()
                                    : office.d.Baza.query(u"SELECT id FROM Artikli WHERE artikl LIKE ? ORDER BY id"_qs,
                                                          {u"%"_qs + word + u"%"_qs});
    const double searchMs = msSince(tSearch);
    for (int r = 0; r < found.size(); ++r) ids << found.value(r, 0);
    if (ids.isEmpty()) throw std::runtime_error("the search found nothing");
    figure(
        "(g) list: search a word (the key-list filter)", unfiltered,
        [&] {
            model().postaviFilter(Filter().kljucevi(ids));
            list.wait();
        },
        [&] { return countAndFirstPage(model()); });
    figure("(g) list: clear the filter", byCategory, unfiltered, [&] { return countAndFirstPage(model()); });

    // Scrolling from the top to the bottom, page by page, once per side.
    unfiltered();
    const int pages = (model().rowCount() + ui::ServerModel::kVelicinaStranice - 1) / ui::ServerModel::kVelicinaStranice;
    std::vector<int> scrolled;
    const int wanted = std::min(scrollPages, pages);
    for (int i = 0; i < wanted; ++i) scrolled.push_back(wanted == 1 ? 0 : int(qint64(i) * (pages - 1) / (wanted - 1)));
    std::vector<Statement> scrollStatements;
    for (int p : scrolled) scrollStatements.push_back(pageOf(model(), p));
    double scrollGap = 0, scrollHeapMb = 0, scrollRssMb = 0, scrollPeakMb = 0;
    const Result scroll = measure(
        "(g) list: scroll from the top to the bottom, page by page", {}, 1, nothing,
        [&](int) {
            fresh();
            if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
                std::fputs("5", f);
                std::fclose(f);
            }
            const double heap0 = heapInUse();
            const long rss0 = statusKb("VmRSS");
            ticker.pocni();
            const auto t0 = Clock::now();
            for (int p : scrolled) list.show(p * ui::ServerModel::kVelicinaStranice);
            const double ms = msSince(t0);
            scrollGap = ticker.stani();
            scrollHeapMb = (heapInUse() - heap0) / kMb;
            scrollRssMb = double(statusKb("VmRSS") - rss0) / 1024.0;
            scrollPeakMb = double(statusKb("VmHWM") - rss0) / 1024.0;
            if (model().brojStranica() > ui::ServerModel::kNajviseStranica) throw std::runtime_error("the model kept too many pages");
            return Timing{ms, {}};
        },
        [&](int) {
            const auto t0 = Clock::now();
            for (const Statement& s : scrollStatements) c.run({s});
            return Timing{msSince(t0), {}};
        });
    c.pages.clear();
    list.model.reset();

    // (h) The bulk engine as the list runs it: the selected rows' keys and the procedure in the
    // model's worker on the second connection, the interface thread free meanwhile; the C side on
    // its handle with the same keys. Last, and put back where it can be: the statuses are
    // restored, the deleted articles are read by no other figure.
    auto checkpoint = [hb] { exec(hb, "PRAGMA wal_checkpoint(TRUNCATE)"); };
    auto keyList = [](const std::vector<qint64>& keys) {
        std::string s;
        for (qint64 k : keys) {
            if (!s.empty()) s += ',';
            s += std::to_string(k);
        }
        return s;
    };
    // Runs `job` over rows 0..count-1 of the list's model as the engine does; its keys in `keys`.
    auto overRows = [&](int count, ui::ServerModel::Posao job, std::vector<qint64>* keys) {
        int n = -1;
        QString error;
        QObject ctx;
        list.model->izvrsiNadOdabirom(list.model->snimiOdabir({{0, count - 1}}), std::move(job), &ctx,
                                      [&](const QVariant& r, const QVariantList& k, const QString& e) {
                                          n = r.toInt();
                                          error = e;
                                          if (keys) {
                                              keys->clear();
                                              for (const QVariant& v : k) keys->push_back(v.toLongLong());
                                          }
                                      });
        list.wait();
        if (!error.isEmpty()) throw std::runtime_error("bulk: " + error.toStdString());
        return n;
    };
    list.open();
    std::vector<qint64> setKeys;
    double setGap = 0, deleteGap = 0;
    // Checkpoints between the runs on both sides, never inside one.
    const auto autocheckpoint = [&](int pages) {
        exec(hb, ("PRAGMA wal_autocheckpoint = " + std::to_string(pages)).c_str());
        overRows(0, [pages](db::Connection& c, const QVariantList&) {
            c.execute(u"PRAGMA wal_autocheckpoint = %1"_qs.arg(pages));
            return QVariant(0);
        }, nullptr);
    };
    autocheckpoint(0);
    const Result bulkSet = measure(
        "(h) bulk: set Status of 100,000 selected articles", {}, runs, checkpoint,
        [&](int run) {
            const QString value = run % 2 ? u"0"_qs : u"1"_qs;
            ticker.pocni();
            const auto t0 = Clock::now();
            const int n = overRows(
                kBulkSetRows,
                [value](db::Connection& c, const QVariantList& k) {
                    QList<qint64> keys;
                    keys.reserve(k.size());
                    for (const QVariant& v : k) keys << v.toLongLong();
                    return QVariant(data::postaviStupac(c, data::tekstOdabira(keys), u"Artikli"_qs, u"Status"_qs, u"Id"_qs, value));
                },
                &setKeys);
            const double ms = msSince(t0);
            setGap = std::max(setGap, ticker.stani());
            if (n != kBulkSetRows) throw std::runtime_error("bulk set: rows changed " + std::to_string(n));
            return Timing{ms, {}};
        },
        [&](int run) {
            const auto t0 = Clock::now();
            sqlite3_stmt* st = prepare(hb, ("UPDATE Artikli SET Status = ? WHERE id IN (" + keyList(setKeys) + ")").c_str());
            sqlite3_bind_int(st, 1, run % 2 ? 0 : 1);
            check(hb, sqlite3_step(st), "raw bulk set");
            const int n = sqlite3_changes(hb);
            sqlite3_finalize(st);
            const double ms = msSince(t0);
            if (n != kBulkSetRows) throw std::runtime_error("raw bulk set: rows changed " + std::to_string(n));
            return Timing{ms, {}};
        });
    exec(hb, ("UPDATE Artikli SET Status = CASE WHEN id % 10 = 0 THEN 0 ELSE 1 END WHERE id IN (" + keyList(setKeys) + ")").c_str());

    // Deletes: a block of articles of their own for every run, from the top of the catalogue.
    const int deleteRuns = std::max(1, std::min(runs, (articles / kBulkDeleteRows - 1) / 2));
    int block = 0;
    auto nextBlock = [&] {
        std::vector<qint64> keys(kBulkDeleteRows);
        const qint64 first = qint64(articles) - qint64(block + 1) * kBulkDeleteRows + 1;
        for (int i = 0; i < kBulkDeleteRows; ++i) keys[size_t(i)] = first + i;
        ++block;
        return keys;
    };
    // The block found (a key list, as a search finds it; not timed), then every listed row
    // selected and deleted as the list deletes it.
    auto findBlock = [&](const std::vector<qint64>& keys) {
        QVariantList k;
        for (qint64 v : keys) k << v;
        list.model->postaviFilter(ui::ServerModel::Filter().kljucevi(k));
        list.wait();
        if (list.model->rowCount() != int(keys.size())) throw std::runtime_error("bulk delete: the block is not listed whole");
    };
    auto deleteEngine = [&] {
        const int n = overRows(
            kBulkDeleteRows,
            [](db::Connection& c, const QVariantList& k) {
                QList<qint64> keys;
                keys.reserve(k.size());
                for (const QVariant& v : k) keys << v.toLongLong();
                return QVariant(data::obrisiRetke(c, data::tekstOdabira(keys), u"Artikli"_qs, u"Id"_qs));
            },
            nullptr);
        if (n != kBulkDeleteRows) throw std::runtime_error("bulk delete: articles deleted " + std::to_string(n));
    };
    // The deletes the engine ran, recorded once, its key list made a parameter.
    const std::vector<qint64> recorded = nextBlock();
    std::vector<Recorded> deletes;
    // The procedure's statements are the same on every connection: recorded on the data module's.
    const auto recordedDelete = [&] {
        const int n = data::obrisiRetke(office.d.Baza, data::tekstOdabira(QList<qint64>(recorded.begin(), recorded.end())), u"Artikli"_qs,
                                        u"Id"_qs);
        if (n != kBulkDeleteRows) throw std::runtime_error("recorded delete: articles deleted " + std::to_string(n));
    };
    for (const Recorded& r : record(recordedDelete, hb, false, {"'[" + keyList(recorded) + "]'"}))
        if (r.sql.compare(0, 7, "DELETE ") == 0) deletes.push_back(r);
    for (const Recorded& r : deletes)
        if (r.sql.find("json_each(?1)") == std::string::npos) throw std::runtime_error("a recorded delete has no key list: " + r.sql);
    const Result bulkDelete = measure(
        "(h) bulk: delete 10,000 selected articles with their rows", {}, deleteRuns, checkpoint,
        [&](int) {
            findBlock(nextBlock());
            ticker.pocni();
            const auto t0 = Clock::now();
            deleteEngine();
            const double ms = msSince(t0);
            deleteGap = std::max(deleteGap, ticker.stani());
            return Timing{ms, {}};
        },
        [&](int) {
            const std::vector<qint64> keys = nextBlock();
            const auto t0 = Clock::now();
            const std::string json = "[" + keyList(keys) + "]";
            exec(hb, "BEGIN IMMEDIATE");
            int n = 0;
            for (const Recorded& r : deletes) {
                sqlite3_stmt* st = prepare(hb, r.sql.c_str());
                bindText(st, 1, json);
                check(hb, sqlite3_step(st), "raw delete");
                n = sqlite3_changes(hb);
                sqlite3_finalize(st);
            }
            exec(hb, "COMMIT");
            const double ms = msSince(t0);
            if (n != kBulkDeleteRows) throw std::runtime_error("raw delete: articles deleted " + std::to_string(n));
            return Timing{ms, {}};
        });
    autocheckpoint(1000);
    // Neither side left a row of a deleted article behind.
    {
        char lo[32], hi[32];
        std::snprintf(lo, sizeof lo, "ART-%07d", articles - block * kBulkDeleteRows + 1);
        std::snprintf(hi, sizeof hi, "ART-%07d", articles);
        for (const char* t : {"Artikli", "Opisi", "SEO", "Artikli_Lang", "Opisi_Lang", "SEO_Lang"}) {
            const QString sifra = QString::fromLatin1(std::strcmp(t, "Artikli_Lang") == 0 ? "Sifra" : "sifra");
            const qint64 left = office.d.Baza
                                    .scalar(u"SELECT COUNT(*) FROM %1 WHERE %2 BETWEEN ? AND ?"_qs.arg(QLatin1String(t), sifra),
                                            {QString::fromLatin1(lo), QString::fromLatin1(hi)})
                                    .toLongLong();
            if (left != 0) throw std::runtime_error(std::string("rows of deleted articles left in ") + t);
        }
    }

    // ---- report
    std::printf("\nArticle list and bulk engine against the SQLite C API (%d articles, %d rows listed, %d runs per side; times in ms)\n",
                articles, rows, runs);
    std::printf("The list: the model over the second connection, the engine's statements (its count and pages) through the C API\n"
                "on a connection of its own, prepared once, every row held as the model holds it. Search: %zu ids of \"%s\" from %s\n"
                "(%.1f ms, not in the figure). Bulk: the engine's procedures against one raw UPDATE ... WHERE id IN (...) and\n"
                "the deletes they ran (recorded once), the keys bound as one JSON list, in one transaction.\n\n",
                size_t(ids.size()), qPrintable(word), procedure ? "PSearch" : "a LIKE on the name through the engine", searchMs);
    for (const ListResult& lr : results) {
        std::printf("  %s\n", lr.r.name);
        printRuns("engine", lr.r.engine, {});
        printRuns("C API", lr.r.c, {});
    }
    for (const Result* r : {&scroll, &bulkSet, &bulkDelete}) {
        std::printf("  %s\n", r->name);
        printRuns("engine", r->engine, {});
        printRuns("C API", r->c, {});
    }
    std::printf("\n  %-56s %10s %10s %7s  %-24s %s\n", "work", "engine", "C API", "ratio", "goal", "longest tick gap (<= 50 ms)");
    std::printf("  %s\n", std::string(120, '-').c_str());
    bool all = true;
    auto line = [&](const char* name, double e, double cMs, double goal, bool msGoal, double gap) {
        const bool ratioOk = e / cMs <= goal;
        const bool msOk = !msGoal || cMs >= kListGoalMs || e <= kListGoalMs;
        const bool gapOk = gap <= kGapGoalMs;
        all = all && ratioOk && msOk && gapOk;
        char goalText[64];
        std::snprintf(goalText, sizeof goalText, "<= %.2f%s: %s", goal, msGoal ? (cMs < kListGoalMs ? ", <= 100 ms" : ", raw >= 100 ms") : "",
                      ratioOk && msOk ? "met" : "NOT met");
        std::printf("  %-56s %7.1f ms %7.1f ms %7.2f  %-24s %6.1f ms: %s\n", name, e, cMs, e / cMs, goalText, gap,
                    gapOk ? "met" : "NOT met");
    };
    for (const ListResult& lr : results) line(lr.r.name, lr.r.engineMs(), lr.r.cMs(), kListGoal, true, lr.gapMs);
    const double perPageE = scroll.engineMs() / double(scrolled.size()), perPageC = scroll.cMs() / double(scrolled.size());
    char scrollName[96];
    std::snprintf(scrollName, sizeof scrollName, "(g) list: scroll, per page (%zu of %d pages read)", scrolled.size(), pages);
    line(scrollName, perPageE, perPageC, kListGoal, false, scrollGap);
    const bool memOk = std::max({scrollHeapMb, scrollRssMb, scrollPeakMb}) <= kScrollGoalMb;
    all = all && memOk;
    std::printf("  %-56s %7.1f MB held, %.1f MB resident, %.1f MB resident peak growth  <= %.0f MB: %s\n", "    memory growth of the scroll",
                scrollHeapMb, scrollRssMb, scrollPeakMb, kScrollGoalMb, memOk ? "met" : "NOT met");
    std::printf("  %-56s %7.1f s  %7.1f s\n", "    the whole scroll", scroll.engineMs() / 1000.0, scroll.cMs() / 1000.0);
    line(bulkSet.name, bulkSet.engineMs(), bulkSet.cMs(), kBulkSetGoal, false, setGap);
    line(bulkDelete.name, bulkDelete.engineMs(), bulkDelete.cMs(), kBulkDeleteGoal, false, deleteGap);
    std::printf("\nGoal (every list and bulk figure within its ratio, 100 ms and 50 ms tick gaps, 100 MB): %s\n", all ? "met" : "not met");
    if (plans) {
        std::printf("\n  Query plans of the list's statements (EXPLAIN QUERY PLAN):\n");
        for (const auto& [name, statements] : planned) {
            std::printf("  %s\n", name);
            for (const Statement& s : statements) c.plan(s);
        }
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (hasArg(argc, argv, "--slike")) return slikeMain(argc, argv);   // the picture figures' own process
    if (hasArg(argc, argv, "--dashboard")) return dashboardMain(argc, argv);   // the dashboard figures' own process
    if (hasArg(argc, argv, "--kategorije")) return kategorijeMain(argc, argv);   // the category form's own process
    if (hasArg(argc, argv, "--lista")) return listaMain(argc, argv);   // the list window's figures' own process
    if (hasArg(argc, argv, "--narudzbe")) return narudzbeMain(argc, argv);   // the order list's own process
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
        embedded::loadDemoData(conn);   // parameters, languages, dictionaries; its catalogue is replaced
        embedded::dodajAdministratora(conn, QString::fromLatin1(kAdmin), common::hashLozinke(QString::fromLatin1(kAdminPassword)));
        auto* h = static_cast<sqlite3*>(db::sqliteHandle(conn.driver()));
        if (!h) throw std::runtime_error("the connection has no SQLite handle");
        fillShop(h, articles);
        std::printf("  built in %.1f s, file %.1f MB\n\n", msSince(tBuild) / 1000.0,
                    double(QFileInfo(file).size()) / (1024.0 * 1024.0));
        if (hasArg(argc, argv, "--uvoz")) {   // the import figure alone
            conn.close();
            uvozFigures(file, articles, runs);
            return 0;
        }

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
        std::printf("\n");
        std::fflush(stdout);

        // ---- the login and the article card, on data modules of their own as the program holds them
        embedded::registerProcedures();
        const std::string fileC = file.toStdString();
        BackOffice office(file, dir.filePath(QStringLiteral("QELConf.ini")));

        // The first login in the process, recorded: its statements are what the C side runs.
        const double heapFirst = heapInUse();
        const long rssFirst = statusKb("VmRSS");
        const auto tFirst = Clock::now();
        const std::vector<Recorded> loginSql = record([&] { office.login(); }, nullptr, true);
        const double firstMs = msSince(tFirst);
        const double firstHeapMb = (heapInUse() - heapFirst) / kMb;
        const double firstRssMb = double(statusKb("VmRSS") - rssFirst) / 1024.0;
        if (office.d.Sifre->isOpen()) throw std::runtime_error("the login read the article-code list");
        office.prijava.ZatvaranjeBaze();
        loginC(fileC, loginSql);

        // The password check alone (a memory-hard hash, by design the slow part of a login).
        const QString storedHash =
            conn.scalar(u"SELECT Lozinka FROM Users WHERE Naziv = ?"_qs, {QString::fromLatin1(kAdmin)}).toString();
        std::vector<double> checks;
        for (int i = 0; i < 3; ++i) {
            const auto t0 = Clock::now();
            if (!common::provjeriLozinku(QString::fromLatin1(kAdminPassword), storedHash)) throw std::runtime_error("password check");
            checks.push_back(msSince(t0));
        }
        const double passwordMs = median(checks);

        LoginMemory mem;
        const Result login = measure("(c) login: connect, the user, every dataset it opens", {}, runs, nothing,
                                     [&](int) { return loginEngine(office, mem); },
                                     [&](int) { return loginC(fileC, loginSql); });

        // The card on an article in the middle of the catalogue, logged in as for "Pregled artikla".
        office.login();
        auto* hb = static_cast<sqlite3*>(db::sqliteHandle(office.d.Baza.driver()));
        if (!hb) throw std::runtime_error("the data module's connection has no SQLite handle");
        Card card(office, articles / 2);
        std::vector<Result> cardResults;

        // (d) opening: warmed once, then recorded.
        card.open();
        card.k.zatvori();
        Replay openC{record([&] { card.open(); }, hb), {}};
        card.k.zatvori();
        openC.run(hb, {});
        cardResults.push_back(measure(
            "(d) card: open an article", {}, runs, nothing,
            [&](int) {
                const auto t0 = Clock::now();
                card.open();
                const double ms = msSince(t0);
                card.k.zatvori();
                return Timing{ms, {}};
            },
            [&](int) {
                const auto t0 = Clock::now();
                openC.run(hb, {});
                return Timing{msSince(t0), {}};
            }));

        // (e) a new article: the card opened for it, then typed and saved (INSERT).
        static const char* const kNewParts[] = {"open", "save"};
        auto newEngine = [&](const std::string& code, bool rec, std::vector<Recorded>* opened, std::vector<Recorded>* saved) {
            const auto t0 = Clock::now();
            if (rec) *opened = record([&] { card.startNew(); }, hb);
            else card.startNew();
            const auto t1 = Clock::now();
            auto save = [&] {
                card.typeNew(QString::fromStdString(code));
                card.k.spremi();
            };
            if (rec) *saved = record(save, hb, false, {"'" + code + "'"});
            else save();
            const auto t2 = Clock::now();
            card.k.zatvori();
            return Timing{msBetween(t0, t2), {msBetween(t0, t1), msBetween(t1, t2)}};
        };
        newEngine(newCode("W", 0), false, nullptr, nullptr);
        std::vector<Recorded> newOpened, newSaved;
        newEngine(newCode("R", 0), true, &newOpened, &newSaved);
        const size_t newSplit = newOpened.size();
        Replay newC{newOpened, {}};
        newC.statements.insert(newC.statements.end(), newSaved.begin(), newSaved.end());
        newC.run(hb, {Value(newCode("CW", 0))});
        int newEngineRuns = 0;
        cardResults.push_back(measure(
            "(e) card: 20 new articles, each opened and saved", {std::begin(kNewParts), std::end(kNewParts)}, runs, nothing,
            [&](int run) {
                Timing sum{0, {0, 0}};
                for (int i = 0; i < kCardSaves; ++i) {
                    ++newEngineRuns;
                    const Timing t = newEngine(newCode("E", run * kCardSaves + i), false, nullptr, nullptr);
                    sum.total += t.total;
                    sum.parts[0] += t.parts[0];
                    sum.parts[1] += t.parts[1];
                }
                return sum;
            },
            [&](int run) {
                Timing sum{0, {0, 0}};
                for (int i = 0; i < kCardSaves; ++i) {
                    const std::string code = newCode("C", run * kCardSaves + i);
                    const auto t0 = Clock::now();
                    newC.run(hb, {Value(code)}, 0, newSplit);
                    const auto t1 = Clock::now();
                    newC.run(hb, {Value(code)}, newSplit);
                    const auto t2 = Clock::now();
                    sum.total += msBetween(t0, t2);
                    sum.parts[0] += msBetween(t0, t1);
                    sum.parts[1] += msBetween(t1, t2);
                }
                return sum;
            }));

        // (f) saving an article: a price (the rules run), the description and the English name.
        static const char* const kSaveParts[] = {"edit", "save"};
        auto saveEngine = [&](int run, std::vector<Recorded>* saved) {
            card.open();
            const auto t0 = Clock::now();
            // Recorded with marker values, which the C side replaces with its own.
            const std::vector<Value> v = saved ? std::vector<Value>{Value(12345.5), Value("OPIS-MARKER"), Value("NAME-MARKER")}
                                               : saveValues("E", run);
            card.edit(v[0].number, v[1].text, v[2].text);
            const auto t1 = Clock::now();
            if (saved) *saved = record([&] { card.k.spremi(); }, hb, false, {"12345.5", "'OPIS-MARKER'", "'NAME-MARKER'"});
            else card.k.spremi();
            const auto t2 = Clock::now();
            card.k.zatvori();
            return Timing{msBetween(t0, t2), {msBetween(t0, t1), msBetween(t1, t2)}};
        };
        saveEngine(-1, nullptr);
        std::vector<Recorded> saved;
        saveEngine(-2, &saved);
        Replay saveC{saved, {}};
        saveC.run(hb, saveValues("C", -3));
        cardResults.push_back(measure(
            "(f) card: 20 saves of an article (price, description, name)", {std::begin(kSaveParts), std::end(kSaveParts)},
            runs, nothing,
            [&](int run) {
                Timing sum{0, {0, 0}};
                for (int i = 0; i < kCardSaves; ++i) {
                    const Timing t = saveEngine(run * kCardSaves + i, nullptr);
                    sum.total += t.total;
                    sum.parts[0] += t.parts[0];
                    sum.parts[1] += t.parts[1];
                }
                return sum;
            },
            [&](int run) {
                double ms = 0;
                for (int i = 0; i < kCardSaves; ++i) {
                    const std::vector<Value> v = saveValues("C", run * kCardSaves + i);
                    openC.run(hb, {});   // what the engine's card reads before each save, untimed
                    const auto t0 = Clock::now();
                    saveC.run(hb, v);
                    ms += msSince(t0);
                }
                return Timing{ms, {0.0, ms}};
            }));

        // What the engine's saves left in the database.
        const long long newRows =
            office.d.Baza.scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra LIKE 'NEW-E-%'"_qs).toLongLong();
        if (newRows != newEngineRuns) throw std::runtime_error("the new articles were not all stored");
        if (office.d.Baza.scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra LIKE 'NEW-C-%'"_qs).toInt() != runs * kCardSaves)
            throw std::runtime_error("the C side did not store its new articles");

        std::printf("Login and article card against the SQLite C API (%d articles, %d runs per side, alternating; times in ms)\n",
                    articles, runs);
        std::printf("The C API runs the very statements the engine ran (recorded once, values written in), prepared once\n"
                    "where the engine keeps its statements; every row read is held, as the datasets hold it.\n\n");
        auto kinds = [](const std::vector<Recorded>& v) {
            std::map<std::string, int> n;
            for (const Recorded& r : v) n[r.sql.substr(0, r.sql.find_first_of(" \n"))]++;
            std::string out;
            for (const auto& [k, c] : n) out += (out.empty() ? "" : ", ") + k + " " + std::to_string(c);
            return std::to_string(v.size()) + " (" + out + ")";
        };
        std::printf("  %s\n", login.name);
        printRuns("engine", login.engine, login.partNames);
        printRuns("C API", login.c, login.partNames);
        std::printf("    statements %s on %zu connections\n", kinds(loginSql).c_str(),
                    size_t(std::max_element(loginSql.begin(), loginSql.end(), [](const Recorded& a, const Recorded& b) {
                               return a.link < b.link;
                           })->link + 1));
        std::printf("    first login in the process (recorded): %.1f ms\n\n", firstMs);
        const std::vector<std::pair<const Result*, std::vector<Recorded>>> listed = {
            {&cardResults[0], openC.statements}, {&cardResults[1], newC.statements}, {&cardResults[2], saved}};
        for (const auto& [r, sql] : listed) {
            std::printf("  %s\n", r->name);
            printRuns("engine", r->engine, r->partNames);
            printRuns("C API", r->c, r->partNames);
            std::printf("    statements %s\n\n", kinds(sql).c_str());
        }
        if (hasArg(argc, argv, "--statements")) {
            // Each with the time the C API takes for it alone (the login's: not run again).
            int listed = 0;
            auto list = [&](const char* what, const std::vector<Recorded>& v, bool run, bool save) {
                std::printf("  Statements of %s%s:\n", what, run ? " (ms through the C API)" : "");
                for (const Recorded& r : v) {
                    double ms = 0;
                    if (run) {
                        Replay one{{r}, {}};
                        const auto t0 = Clock::now();
                        ++listed;
                        one.run(hb, save ? saveValues("S", listed) : std::vector<Value>{Value(newCode("S", listed))});
                        ms = msSince(t0);
                    }
                    std::printf("    [%d] %7.3f  %s\n", r.link, ms, r.sql.c_str());
                }
            };
            list("the login", loginSql, false, false);
            list("opening the card", openC.statements, true, false);
            list("a new article", newC.statements, true, false);
            list("saving the card", saved, true, true);
            std::printf("\n");
        }

        const double heapMb = median(mem.heapMb), peakMb = median(mem.peakMb);
        const bool loginTime = login.engineMs() <= kLoginGoalMs;
        const bool heapOk = std::max(heapMb, firstHeapMb) <= kLoginGoalMb, peakOk = peakMb <= kLoginGoalMb;
        const bool loginMem = heapOk && peakOk;
        std::printf("  %-56s %10s %10s %7s  %s\n", "work", "engine", "C API", "ratio", "goal");
        std::printf("  %s\n", std::string(100, '-').c_str());
        std::printf("  %-56s %7.1f ms %7.1f ms %7.2f  <= %.0f ms: %s\n", "(c) login", login.engineMs(), login.cMs(), login.ratio(),
                    kLoginGoalMs, loginTime ? "met" : "NOT met");
        std::printf("  %-56s %7.1f ms\n", "    of which the password check alone", passwordMs);
        std::printf("  %-56s %7.1f MB %10s %7s  <= %.0f MB: %s\n", "    memory held after the login (heap, median)", heapMb, "", "",
                    kLoginGoalMb, heapOk ? "met" : "NOT met");
        std::printf("  %-56s %7.1f MB %10s %7s  <= %.0f MB: %s\n", "    resident peak growth during the login (median)", peakMb, "",
                    "", kLoginGoalMb, peakOk ? "met" : "NOT met");
        std::printf("  %-56s %7.1f MB held, %.1f MB resident growth\n", "    the first login in the process", firstHeapMb, firstRssMb);
        bool cardAll = true;
        for (const Result& r : cardResults) {
            std::printf("  %-56s %7.1f ms %7.1f ms %7.2f  <= %.2f: %s\n", r.name, r.engineMs(), r.cMs(), r.ratio(), kCardGoal,
                        r.ratio() <= kCardGoal ? "met" : "NOT met");
            cardAll = cardAll && r.ratio() <= kCardGoal;
        }
        std::printf("\n");
        std::printf("Goal (login at most %.0f ms and %.0f MB): %s\n", kLoginGoalMs, kLoginGoalMb,
                    loginTime && loginMem ? "met" : "not met");
        std::printf("Goal (every card ratio at or below %.2f): %s\n", kCardGoal, cardAll ? "met" : "not met");
        if (hasArg(argc, argv, "--engine-card")) {
            office.prijava.ZatvaranjeBaze();
            conn.close();
            return 0;
        }

        // ---- (o) (p) (q) the article list window, while the shop still has every article
        listaFigures(file, QString::fromLatin1(kAdmin), QString::fromLatin1(kAdminPassword), runs, hasArg(argc, argv, "--plans"), gColdHeap);
        // ---- (g) the article list on the second connection, (h) the bulk engine
        listFigures(office, hb, articles, runs, hasArg(argc, argv, "--plans"), argValue(argc, argv, "--scroll-pages", 150));
        office.prijava.ZatvaranjeBaze();
        conn.close();

        // ---- (i) spreadsheets: the whole catalogue exported, a large sheet read
        tabliceFigures(file, articles, std::min(runs, 2));
        // ---- (j) the spreadsheet import in update mode
        uvozFigures(file, articles, runs);
        // ---- (k) the article card's gallery, (l) uploading pictures
        slikeFigures(runs);
        // ---- (m) the dashboard's panels, (n) F5 on the open dashboard
        dashboardFigures(runs);
        // ---- (r) the category form on a large tree
        kategorijeFigures(runs);
        // ---- (s) the order list on a million orders
        narudzbeFigures(runs);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "Database error: %s\n", qPrintable(e.message()));
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 2;
    }
    return 0;
}
