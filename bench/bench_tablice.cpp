#include "bench_tablice.h"

#include "db/Connection.h"
#include "tablice/Tablica.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <vector>
#include <xlsxwriter.h>
#include <zip.h>

namespace {

constexpr int kCitanjeRedova = 100000;
constexpr double kMemorijaMb = 200.0;
constexpr double kRedovaUSekundi = 20000.0;

double msOd(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Resident memory of the process in MB.
double rssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double medijan(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The same export straight on the C APIs: every column of every row into a constant-memory sheet.
double izvozCApi(const QString& dbFile, const QString& cilj, double& porast)
{
    const auto t0 = std::chrono::steady_clock::now();
    const double prije = rssMb();
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(dbFile).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT * FROM Artikli", -1, &st, nullptr);
    lxw_workbook_options o{};
    o.constant_memory = LXW_TRUE;
    o.use_zip64 = LXW_TRUE;
    const QByteArray put = QFile::encodeName(cilj);
    lxw_workbook* wb = workbook_new_opt(put.constData(), &o);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* novac = workbook_add_format(wb);
    format_set_num_format(novac, "#,##0.00");
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), sqlite3_column_name(st, c), nullptr);
    lxw_row_t r = 1;
    porast = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: worksheet_write_number(ws, r, lxw_col_t(c), double(sqlite3_column_int64(st, c)), nullptr); break;
            case SQLITE_FLOAT: worksheet_write_number(ws, r, lxw_col_t(c), sqlite3_column_double(st, c), novac); break;
            case SQLITE_TEXT:
                worksheet_write_string(ws, r, lxw_col_t(c), reinterpret_cast<const char*>(sqlite3_column_text(st, c)), nullptr);
                break;
            default: break;
            }
        }
        if (r++ % 1000 == 0) porast = std::max(porast, rssMb() - prije);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    workbook_close(wb);
    porast = std::max(porast, rssMb() - prije);
    return msOd(t0);
}

// The unpacking floor of reading a sheet: its bytes inflated, nothing parsed.
double raspakiranje(const QString& datoteka)
{
    const auto t0 = std::chrono::steady_clock::now();
    zip_t* z = zip_open(QFile::encodeName(datoteka).constData(), ZIP_RDONLY, nullptr);
    zip_file_t* f = z ? zip_fopen(z, "xl/worksheets/sheet1.xml", 0) : nullptr;
    std::vector<char> buf(1 << 16);
    qint64 ukupno = 0;
    while (f) {
        const zip_int64_t n = zip_fread(f, buf.data(), buf.size());
        if (n <= 0) break;
        ukupno += n;
    }
    if (f) zip_fclose(f);
    if (z) zip_discard(z);
    return ukupno > 0 ? msOd(t0) : 0;
}

void redak(const char* posao, double motor, double capi, const char* cilj, bool ispunjen)
{
    std::printf("  %-56s %7.1f ms %7.1f ms %7.2f  %s: %s\n", posao, motor, capi, capi > 0 ? motor / capi : 0.0, cilj,
                ispunjen ? "met" : "NOT met");
}

}  // namespace

void tabliceFigures(const QString& dbFile, int articles, int runs)
{
    QTemporaryDir dir;
    db::Connection veza(QStringLiteral("bench-tablice"));
    db::ConnectionParams p;
    p.file = dbFile;
    p.readOnly = true;
    veza.open(p);

    std::printf("\nSpreadsheets against the C APIs (%d articles, %d runs per side; times in ms)\n", articles, runs);
    std::printf("  %-56s %10s %10s %7s  %s\n", "work", "engine", "C API", "ratio", "goal");
    std::printf("  %s\n", std::string(120, '-').c_str());

    // (i) every article exported; the memory the export adds, sampled at each progress report.
    std::vector<double> motor, capi;
    double porast = 0, porastC = 0;
    qint64 redova = 0;
    // Earlier figures may have deleted articles: every article still there is the goal.
    const qint64 ukupno = veza.scalar(QStringLiteral("SELECT COUNT(*) FROM Artikli")).toLongLong();
    for (int i = 0; i < runs; ++i) {
        const QString cilj = dir.filePath(QStringLiteral("Artikli.xlsx"));
        const double prije = rssMb();
        const auto t0 = std::chrono::steady_clock::now();
        redova = tablice::izvezi(veza, QStringLiteral("SELECT * FROM Artikli"), {}, cilj, [&](qint64) {
            porast = std::max(porast, rssMb() - prije);
            return true;
        });
        motor.push_back(msOd(t0));
        porast = std::max(porast, rssMb() - prije);
        QFile::remove(cilj);
        double pc = 0;
        capi.push_back(izvozCApi(dbFile, dir.filePath(QStringLiteral("c.xlsx")), pc));
        porastC = std::max(porastC, pc);
        QFile::remove(dir.filePath(QStringLiteral("c.xlsx")));
    }
    char cilj[96];
    std::snprintf(cilj, sizeof cilj, "memory +%.0f MB (C API +%.0f MB) <= %.0f MB", porast, porastC, kMemorijaMb);
    char posao[96];
    std::snprintf(posao, sizeof posao, "(i) export of %lld articles to .xlsx", static_cast<long long>(redova));
    redak(posao, medijan(motor), medijan(capi), cilj, redova == ukupno && porast <= kMemorijaMb);

    // (ii) a 100,000-row sheet read back as the import reads it.
    const QString ulaz = dir.filePath(QStringLiteral("Uvoz.xlsx"));
    const int n = std::min(articles, kCitanjeRedova);
    tablice::izvezi(veza, QStringLiteral("SELECT sifra1, artikl, PriceMP, Skladiste, Status FROM Artikli ORDER BY id LIMIT :n"),
                    {{QStringLiteral("n"), n}}, ulaz);
    motor.clear();
    capi.clear();
    int procitano = 0;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        auto c = tablice::otvori(ulaz);
        int broj = 0;
        QVariantList celije;
        procitano = 0;
        while (c->sljedeciRed(broj, celije)) ++procitano;
        motor.push_back(msOd(t0));
        capi.push_back(raspakiranje(ulaz));
    }
    const double uSekundi = procitano / (medijan(motor) / 1000.0);
    std::snprintf(cilj, sizeof cilj, "%.0f rows/s >= %.0f rows/s", uSekundi, kRedovaUSekundi);
    std::snprintf(posao, sizeof posao, "(i) read of a %d-row .xlsx (C API: unpacking only)", procitano);
    redak(posao, medijan(motor), medijan(capi), cilj, procitano == n + 1 && uSekundi >= kRedovaUSekundi);
}
