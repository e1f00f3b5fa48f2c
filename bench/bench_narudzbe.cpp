// (s) the order list on a million orders. See bench_narudzbe.h.
#include "bench_narudzbe.h"
#include "bench_snimac.h"
#include "bench_proces.h"

#include "common/Lozinka.h"
#include "data/Data4.h"
#include "db/Connection.h"
#include "db/Driver.h"
#include "embedded/EmbeddedShop.h"
#include "orders/ListaNarudzbi.h"
#include "orders/Narudzbe.h"
#include "shell/Prijava.h"
#include "ui/ServerModel.h"
#include "ui/TablicaServera.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Clock;
using bench::cekaj;
using bench::medijan;
using bench::msOd;

// The count also goes into the shop's file name and is what spremna() compares with, so a changed
// value builds a new shop under another name instead of reusing the old one.
constexpr int kNarudzbi = 1000000;
// Spread over the orders this gives 3650 * 86400 / 1000000 = 315.36 seconds between two orders,
// about 274 a day: some 8,200 in a 30-day window and 100,000 in a 365-day one.
constexpr int kDana = 3650;              // ten years
constexpr double kOmjer = 1.5;           // against the same statements on the C API
constexpr double kCiljMs = 100.0;        // and at most this
constexpr double kCiljStankeMs = 50.0;   // the longest gap of a 5 ms timer on the interface thread
constexpr double kCiljMb = 100.0;        // the memory the 365-day window takes
// The limit given to a single wait, ten minutes; a figure that reaches it ends the whole run with
// an exception.
constexpr int kNajviseMs = 600000;
// The same pair is written into the shop by izgradi() and used for the login in narudzbeMain(). A
// shop file kept from an earlier run holds the pair it was built with, and spremna() looks only at
// the number of orders, so after a change here the old file has to be deleted by hand.
const QString kKorisnik = u"admin"_qs;
const QString kLozinka = u"Bench-narudzbe-1"_qs;

// The customer search looks for "Šarić Lucija", so that surname and that first name have to stay
// in these two lists. With 30 surnames and 20 first names a pair comes up once in 600 orders,
// about 167 times in the 365-day window.
const char* const kPrezimena[] = {"Horvat", "Kovačević", "Babić", "Marić", "Jurić", "Novak", "Kovačić", "Knežević",
                                  "Vuković", "Marković", "Petrović", "Matić", "Tomić", "Pavlović", "Kovač", "Božić",
                                  "Blažević", "Grgić", "Pavić", "Radić", "Perić", "Filipović", "Šarić", "Lovrić",
                                  "Vidović", "Perković", "Popović", "Bošnjak", "Jukić", "Barišić"};
const char* const kImena[] = {"Ivan", "Marko", "Ana", "Petra", "Luka", "Marija", "Josip", "Ivana", "Tomislav", "Maja",
                              "Nikola", "Lucija", "Filip", "Katarina", "Ante", "Martina", "Matej", "Sara", "Karlo", "Ema"};
const char* const kMjesta[] = {"Zagreb", "Split", "Rijeka", "Osijek", "Zadar", "Pula", "Varaždin", "Šibenik"};

// Rows and the end of rows count as success, so the result of a step can be passed in as well as
// that of a prepare. The message takes SQLite's last error on this handle, so call it before
// anything else uses the handle. The statement's text is cut to 200 bytes.
void provjeri(sqlite3* h, int rc, const std::string& sto)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    throw std::runtime_error(sto.substr(0, 200) + ": " + sqlite3_errmsg(h));
}

void izvrsi(sqlite3* h, const std::string& sql)
{
    provjeri(h, sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), sql);
}

// The caller owns the statement and has to finalize it. When the prepare fails SQLite leaves the
// pointer null, so the exception leaves nothing behind to free.
sqlite3_stmt* pripremi(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    provjeri(h, sqlite3_prepare_v2(h, sql, -1, &st, nullptr), sql);
    return st;
}

// SQLITE_TRANSIENT makes SQLite take its own copy during the call, so temporaries such as `prezime
// + " " + ime` may be passed. The index counts from 1.
void tekst(sqlite3_stmt* st, int i, const std::string& t) { sqlite3_bind_text(st, i, t.data(), int(t.size()), SQLITE_TRANSIENT); }

// The shop: the demo shop with its administrator, then the orders and their lines, prepared
// inserts in one transaction. The orders are in date order, a tenth of a day apart on average.
void izgradi(const QString& file)
{
    // The shop is built under a temporary name and gets its real one only after the commit, so an
    // interrupted build is not taken for a finished shop. What such a build left behind is removed
    // first.
    const QString privremena = file + u".gradi"_qs;
    QFile::remove(privremena);
    embedded::registerProcedures();
    embedded::createDemoShop(privremena, kKorisnik, common::hashLozinke(kLozinka));
    sqlite3* h = nullptr;
    if (sqlite3_open(privremena.toUtf8().constData(), &h) != SQLITE_OK) throw std::runtime_error("the shop file does not open");
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> zatvori(h, sqlite3_close);
    // No waiting for the disk while a million orders go in. A power cut could damage the file, but
    // it holds generated data only and can be built again.
    izvrsi(h, "PRAGMA synchronous = OFF");

    // The articles are held in memory, so the loop over the order lines picks from a vector
    // instead of running a query for each line.
    struct Artikl {
        std::string sifra, naziv;
        double cijena, porez;
        int mjera;
    };
    std::vector<Artikl> artikli;
    {
        // The fixed order matters: the generator picks articles by position, and the same seed
        // gives the same lines only if the positions stay the same.
        sqlite3_stmt* st = pripremi(h, "SELECT sifra, artikl, PriceMP, Porez, Mjera FROM Artikli WHERE Varijanta = 0 ORDER BY id");
        while (sqlite3_step(st) == SQLITE_ROW)
            artikli.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                               sqlite3_column_double(st, 2), sqlite3_column_double(st, 3), sqlite3_column_int(st, 4)});
        sqlite3_finalize(st);
    }
    // The loop below takes a random number modulo the number of articles, which is undefined for
    // zero.
    if (artikli.empty()) throw std::runtime_error("the demo shop has no articles");

    izvrsi(h, "BEGIN");
    // The demo shop's own orders go first: the ids from 1 up must be free, and the final count has
    // to be exactly kNarudzbi for spremna() to accept the file.
    izvrsi(h, "DELETE FROM OrderItem");
    izvrsi(h, "DELETE FROM UserPoints");
    izvrsi(h, "DELETE FROM OrderHead");
    // 26 parameters, the rest constants. The delivery price 4.99 is written here and added again
    // in the binding of SveUkupno, so the two have to change together.
    sqlite3_stmt* glava = pripremi(h,
        "INSERT INTO OrderHead (id, OrderGUID, KorisnikId, Datum, SveUkupno, Ukupno, PorezOsnovica, PorezIznos, Dostava, DostavaId, "
        "DostavaNaziv, PlacanjeId, PlacanjeNaziv, PlacanjePopust, PlacanjeIznos, Opcija, Bon, CustomerPopust, DodatnaNaknada, Status, "
        "Canceled, CanceledDate, Shipped, ShippedDate, PuniNaziv, Ime, Prezime, Adresa, Posta, Mjesto, Email, Tel, DIme, DPrezime, "
        "DAdresa, DPosta, DMjesto, Napomena, WholeSale, GroupOn, OrderLink, Jezik, WebOrder, TrgovinaNaziv) "
        "VALUES (?, ?, 0, ?, ?, ?, ?, ?, 4.99, 1, 'Dostava kurirskom službom', 2, 'Kartično plaćanje', 0, 0, 0, 0, 0, 0, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '+385 1 555 0000', ?, ?, ?, ?, ?, ?, 0, 0, ?, 'hr', 1, 'Demo trgovina')");
    sqlite3_stmt* linija = pripremi(h,
        "INSERT INTO OrderItem (OrderId, Sifra, Artikl, OpcijeNaziv, Price, Kolicina, Popust, PopustIznos, PorezPosto, PorezOsnovica, "
        "PorezIznos, IznosValuta, Ukupno, Created, WholeSale, Delivered, RealPrice, Komplet, Download, Active, Gift, Napomena, MjeraId) "
        "VALUES (?, ?, ?, '', ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, 0, 1, 0, '', ?)");
    // A fixed seed, so amounts, names and statuses repeat from build to build as long as the
    // articles do. An extra draw anywhere in the loop shifts everything after it. The dates do not
    // repeat, since they are counted back from the present.
    std::mt19937 rng(20240601);
    const qint64 kraj = QDateTime::currentSecsSinceEpoch() - 3600;
    const qint64 raspon = qint64(kDana) * 86400;
    std::string datum, datumDostave;
    for (int i = 1; i <= kNarudzbi; ++i) {
        // Multiplying before dividing keeps the spacing even to the second: order 1 lies 315
        // seconds after the start of the range and the last one exactly at `kraj`. The product
        // reaches about 3.2e14, which needs the 64-bit type.
        const qint64 t = kraj - raspon + raspon * i / kNarudzbi;
        datum = QDateTime::fromSecsSinceEpoch(t).toString(u"yyyy-MM-dd HH:mm:ss"_qs).toStdString();
        const bool staro = t < kraj - 30 * 86400;
        // Orders older than 30 days are finished: one in ten gets status 7, the others 5. Newer
        // ones get any status from 1 to 7. The cancelled and shipped flags follow from the status,
        // so they cannot contradict it.
        const int status = staro ? (rng() % 10 == 0 ? 7 : 5) : int(1 + rng() % 7);
        const bool otkazana = status == 7, dostavljena = status == 5;
        // Three days after the order. The one value serves as the cancelling date or the shipping
        // date, whichever the status calls for.
        datumDostave = QDateTime::fromSecsSinceEpoch(t + 3 * 86400).toString(u"yyyy-MM-dd HH:mm:ss"_qs).toStdString();
        const std::string prezime = kPrezimena[rng() % std::size(kPrezimena)], ime = kImena[rng() % std::size(kImena)];
        const std::string mjesto = kMjesta[rng() % std::size(kMjesta)];
        const int linija0 = 1 + int(rng() % 19);   // 1 to 19: ten on average
        double ukupno = 0, osnovica = 0;
        for (int l = 0; l < linija0; ++l) {
            const Artikl& a = artikli[rng() % artikli.size()];
            const int kolicina = 1 + int(rng() % 3);
            // The article's price includes tax, so the base is worked out backwards and both are
            // rounded to cents. Two pieces at 12.50 with 25 % tax: iznos = 25.00, bez = 25.00 /
            // 1.25 = 20.00, and the tax bound below is the difference, 5.00.
            const double iznos = std::round(a.cijena * kolicina * 100) / 100, bez = std::round(iznos / (1 + a.porez / 100) * 100) / 100;
            ukupno += iznos;
            osnovica += bez;
            sqlite3_bind_int(linija, 1, i);
            tekst(linija, 2, a.sifra);
            tekst(linija, 3, a.naziv);
            sqlite3_bind_double(linija, 4, a.cijena);
            sqlite3_bind_int(linija, 5, kolicina);
            sqlite3_bind_double(linija, 6, a.porez);
            sqlite3_bind_double(linija, 7, bez);
            sqlite3_bind_double(linija, 8, iznos - bez);
            sqlite3_bind_double(linija, 9, iznos);
            sqlite3_bind_double(linija, 10, iznos);
            tekst(linija, 11, datum);
            sqlite3_bind_int(linija, 12, dostavljena ? 1 : 0);
            sqlite3_bind_double(linija, 13, a.cijena);
            sqlite3_bind_int(linija, 14, a.mjera);
            provjeri(h, sqlite3_step(linija), "OrderItem");
            // A statement that has been stepped must be reset before new values can be bound. The
            // reset keeps the old values, which is why every parameter is bound again for each
            // line.
            sqlite3_reset(linija);
        }
        // Adding many rounded amounts in binary leaves tiny remainders; rounding the sums brings
        // them back to whole cents before the totals are derived.
        ukupno = std::round(ukupno * 100) / 100;
        osnovica = std::round(osnovica * 100) / 100;
        char guid[40], link[16];
        // The order number in the last group keeps the value unique even if the random first group
        // repeats. The text is 36 characters long and fits the buffer with its terminator.
        std::snprintf(guid, sizeof guid, "%08x-0000-4000-8000-%012x", unsigned(rng()), unsigned(i));
        std::snprintf(link, sizeof link, "L%09d", i);
        // The bindings run in the order of the question marks in `glava`. A column added to the
        // statement needs its line at the same place here, or every later value lands one column
        // off.
        int k = 1;
        sqlite3_bind_int(glava, k++, i);
        tekst(glava, k++, guid);
        tekst(glava, k++, datum);
        sqlite3_bind_double(glava, k++, std::round((ukupno + 4.99) * 100) / 100);
        sqlite3_bind_double(glava, k++, ukupno);
        sqlite3_bind_double(glava, k++, osnovica);
        sqlite3_bind_double(glava, k++, std::round((ukupno - osnovica) * 100) / 100);
        sqlite3_bind_int(glava, k++, status);
        sqlite3_bind_int(glava, k++, otkazana ? 1 : 0);
        // The null has to be bound explicitly: the reset does not clear parameters, and the date
        // of an earlier cancelled order would otherwise stay in place.
        if (otkazana) tekst(glava, k++, datumDostave); else sqlite3_bind_null(glava, k++);
        sqlite3_bind_int(glava, k++, dostavljena ? 1 : 0);
        if (dostavljena) tekst(glava, k++, datumDostave); else sqlite3_bind_null(glava, k++);
        tekst(glava, k++, prezime + " " + ime);
        tekst(glava, k++, ime);
        tekst(glava, k++, prezime);
        tekst(glava, k++, "Ulica " + std::to_string(1 + i % 200));
        tekst(glava, k++, "10000");
        tekst(glava, k++, mjesto);
        // 50,000 different addresses over the million orders, so each one comes back 20 times.
        tekst(glava, k++, "kupac" + std::to_string(i % 50000) + "@demo.example");
        tekst(glava, k++, ime);
        tekst(glava, k++, prezime);
        tekst(glava, k++, "Ulica " + std::to_string(1 + i % 200));
        tekst(glava, k++, "10000");
        tekst(glava, k++, mjesto);
        tekst(glava, k++, i % 7 == 0 ? "Molim dostavu nakon 16 sati." : "");
        tekst(glava, k++, link);
        provjeri(h, sqlite3_step(glava), "OrderHead");
        sqlite3_reset(glava);
        if (i % 100000 == 0) {
            std::printf("  %d orders\n", i);
            std::fflush(stdout);
        }
    }
    sqlite3_finalize(glava);
    sqlite3_finalize(linija);
    izvrsi(h, "COMMIT");
    // The connection is closed before the rename, so SQLite is done with the file when it gets its
    // final name.
    zatvori.reset();
    if (!QFile::rename(privremena, file)) throw std::runtime_error("the shop file could not be moved into place");
}

// Tells whether the shop can be reused. Anything that goes wrong, such as a file that does not
// open or a missing table, leaves the answer at false, and the caller then builds the shop. The
// file is opened read-only so that the check cannot change it.
bool spremna(const QString& file)
{
    if (!QFileInfo::exists(file)) return false;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when the open fails, and it has to be closed all
        // the same.
        sqlite3_close(h);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    int n = 0;
    if (sqlite3_prepare_v2(h, "SELECT count(*) FROM OrderHead", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return n == kNarudzbi;
}

// A statement with its values written in, as the list's connection ran it.
using Naredbe = std::vector<std::string>;

using bench::Snimac;

// The statements on a C API connection of its own, in a thread of its own (as the list's worker
// reads them), every value of every row held until all have run.
class Sirovo {
public:
    explicit Sirovo(const QString& file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("the C API does not open the shop");
    }
    ~Sirovo() { sqlite3_close_v2(h); }
    // Runs the statements one after another and returns the elapsed milliseconds. The clock covers
    // starting and joining the thread as well as storing the rows and freeing them, since `drzano`
    // is gone before the thread ends. No parameters are bound, so the statements must carry their
    // values in the text.
    double citaj(const Naredbe& naredbe)
    {
        // An exception leaving a thread's function would end the program, so it is carried over
        // and thrown again in the calling thread after the join.
        std::exception_ptr greska;
        const auto t0 = Clock::now();
        std::thread radnik([&] {
            try {
                std::vector<std::vector<std::string>> drzano;
                for (const std::string& n : naredbe) {
                    sqlite3_stmt* st = nullptr;
                    provjeri(h, sqlite3_prepare_v2(h, n.c_str(), int(n.size()), &st, nullptr), n);
                    const int stupaca = sqlite3_column_count(st);
                    int rc;
                    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                        // Each value is fetched as text, numbers included, so SQLite has to
                        // produce all of them. A NULL comes back as a null pointer and stays an
                        // empty string.
                        std::vector<std::string> red(static_cast<size_t>(stupaca));
                        for (int i = 0; i < stupaca; ++i)
                            if (const unsigned char* t = sqlite3_column_text(st, i)) red[size_t(i)].assign(reinterpret_cast<const char*>(t));
                        drzano.push_back(std::move(red));
                    }
                    sqlite3_finalize(st);
                    // The loop ends on anything but a row, so `rc` is either the normal end or the
                    // error that stopped the reading.
                    provjeri(h, rc, n);
                }
            } catch (...) {
                greska = std::current_exception();
            }
        });
        radnik.join();
        if (greska) std::rethrow_exception(greska);
        return msOd(t0);
    }
    // Prints the query plan without running the statement itself; one that cannot be prepared is
    // passed over. Over 300 bytes only the first 180 and the last 110 are shown, which keeps both
    // the start and the closing clauses in sight.
    void plan(const std::string& n)
    {
        sqlite3_stmt* st = nullptr;
        const std::string sql = "EXPLAIN QUERY PLAN " + n;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return;
        std::string kratko = n.size() > 300 ? n.substr(0, 180) + " ... " + n.substr(n.size() - 110) : n;
        std::printf("    %s\n", kratko.c_str());
        while (sqlite3_step(st) == SQLITE_ROW) std::printf("      %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
    }
    sqlite3* h = nullptr;
};

// Resident memory of this process. The second number in statm counts pages, so 25,600 pages of
// 4096 bytes give 100 MB. Without a readable file the result is 0.
double rssMb()
{
    QFile f(u"/proc/self/statm"_qs);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> dijelovi = f.readAll().split(' ');
    return dijelovi.size() > 1 ? double(dijelovi.at(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// One line of the report. `program` and `sirovo` get one time each per measured run, while
// `naredbe` comes from the unmeasured first pass alone.
struct Brojka {
    std::string ime;
    std::vector<double> program, sirovo;
    // The longest gap over all passes, the unmeasured first one included.
    double stanka = 0;
    Naredbe naredbe;
};

}  // namespace

void narudzbeFigures(int runs)
{
    bench::uProcesu("--narudzbe", runs, "order list");
}

// Returns 0 once the figures have been printed, whether or not the goals are met, and 2 if an
// exception ended the run.
int narudzbeMain(int argc, char** argv)
{
    // Has to come before QApplication, which chooses its platform plugin while it is being
    // constructed.
    bench::bezZaslona();
    QApplication app(argc, argv);
    // Sends Qt's standard paths to test locations, so the run does not read or write the user's
    // own settings there.
    QStandardPaths::setTestModeEnabled(true);
    const int runs = bench::brojPonavljanja(argc, argv);
    bool plans = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--plans") == 0) plans = true;
    try {
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(u"narudzbe-%1.db"_qs.arg(kNarudzbi));
        std::printf("\n(s) The order list: %d orders over %d days, ten lines each on average\n", kNarudzbi, kDana);
        if (!spremna(file)) {
            std::printf("  building %s\n", qPrintable(file));
            std::fflush(stdout);
            const auto t0 = Clock::now();
            izgradi(file);
            std::printf("  built in %.1f s, %.0f MB\n", msOd(t0) / 1000.0, double(QFileInfo(file).size()) / (1024.0 * 1024.0));
        } else {
            std::printf("  reusing %s\n", qPrintable(file));
        }
        // When the shop is reused izgradi() has not run in this process, so the registration it
        // makes is needed here too.
        embedded::registerProcedures();
        {
            // As the login does for a shop of an earlier version: what the schema has since gained.
            db::Connection dopuna(u"DopunaSheme"_qs);
            dopuna.open(embedded::shopConnection(file));
            const QStringList dodano = embedded::dopuniShemu(dopuna);
            if (!dodano.isEmpty()) std::printf("  added to the shop: %s\n", qPrintable(dodano.join(u", "_qs)));
        }

        bench::Glavna g;
        g.kreirajDataModule();
        orders::prikljuci(g);
        db::ConnectionParams cp;
        cp.file = file;
        if (!g.prijava()->SpojiSeNaBazu(cp, kKorisnik, kLozinka)) throw std::runtime_error("login: " + g.poruke.join(u' ').toStdString());
        g.resize(1400, 900);
        g.show();
        QCoreApplication::processEvents();
        // Taken with the main window already shown but the order list not yet opened, so the
        // memory figure covers the list window as well as its rows.
        const double rssPrije = rssMb();
        g.izvrsiNaredbu(u"dxNarudzbe"_qs);
        auto* f = g.GPage->findChild<orders::TFNarudzbe*>();
        if (!f) throw std::runtime_error("the order list did not open: " + g.poruke.join(u' ').toStdString());
        ui::ServerModel& m = *f->model();
        // The connection the list itself reads through. The recorder is attached to this handle,
        // so the statements it collects are the ones run there.
        auto* hListe = static_cast<sqlite3*>(db::sqliteHandle(g.FData4->ADONarudzbe.driver()));
        if (!hListe) throw std::runtime_error("the list's connection has no SQLite handle");
        // Waits until the model has nothing outstanding and the window reports no work, so that
        // one step's reading does not run into the next.
        const auto mirno = [&] {
            if (!cekaj([&] { return !m.naCekanju() && !f->radi(); }, kNajviseMs)) throw std::runtime_error("the list did not settle");
        };
        // A window or a search is in once its count has come after the command and its first page is read.
        bool izbrojano = false;
        QObject::connect(&m, &ui::ServerModel::izbrojano, &m, [&] { izbrojano = true; });
        // Needs at least one row, so it would never come true for a window without orders; waiting
        // for one of those has to do without it. `izbrojano` must be cleared before the command,
        // or an earlier count would pass for the new one.
        const auto stranicaGotova = [&] { return izbrojano && !m.naCekanju() && m.rowCount() > 0 && m.ucitano(0); };
        mirno();

        Sirovo c(file);
        bench::Otkucaji otkucaji;
        const QDate danas = QDate::currentDate();
        // The orders end an hour before the build at the latest, so a date ten days ahead has
        // none. Passing through it makes the list read the measured window anew each time.
        const QDate prazno = danas.addDays(10);   // a window without orders, between the runs

        // One figure: `prije` untimed, then `radnja` until `gotovo`; the first run records what
        // the list's connection ran, the C side then replays it.
        const auto mjeri = [&](Brojka& b, const std::function<void()>& prije, const std::function<void()>& radnja,
                               const std::function<bool()>& gotovo) {
            // One pass more than asked for: with 5 runs there are 6 passes. Pass 0 records the
            // statements and warms both sides, the other 5 are timed.
            for (int run = 0; run <= runs; ++run) {
                prije();
                mirno();
                Snimac s;
                // Recording is limited to pass 0, so its cost does not enter the timed ones.
                if (run == 0) s.pocni(hListe);
                // Cleared only now, because `prije` may have brought a count of its own.
                izbrojano = false;
                otkucaji.pocni();
                const auto t0 = Clock::now();
                radnja();
                if (!cekaj(gotovo, kNajviseMs)) throw std::runtime_error(b.ime + ": did not end in time");
                const double ms = msOd(t0);
                b.stanka = std::max(b.stanka, otkucaji.stani());
                // What ran up to that moment; the focused order's lines read afterwards are not part of it.
                if (run == 0) b.naredbe = s.zavrsi();
                // The list has to be idle before the C side starts, or its remaining reads would
                // compete with the replay and slow it down.
                mirno();
                if (run == 0) {
                    c.citaj(b.naredbe);   // warm
                    continue;
                }
                b.program.push_back(ms);
                // The replay follows each timed run directly, so both sides are measured under
                // much the same load on the machine.
                b.sirovo.push_back(c.citaj(b.naredbe));
            }
        };

        Brojka mjesec{"30-day window until its count and first page", {}, {}, 0, {}};
        mjeri(mjesec, [&] { f->prikaziRazdoblje(prazno, prazno); }, [&] { f->prikaziRazdoblje(danas.addDays(-30), danas); }, stranicaGotova);
        // The last pass ended on the 30-day window, so the model still holds its rows.
        const int redovaMjesec = m.rowCount();

        Brojka godina{"365-day window until its count and first page", {}, {}, 0, {}};
        double rssGodina = 0;
        mjeri(godina, [&] { f->prikaziRazdoblje(prazno, prazno); }, [&] { f->prikaziRazdoblje(danas.addDays(-365), danas); },
              stranicaGotova);
        const int redovaGodina = m.rowCount();

        Brojka zadnji{"jump to the last row of the 365-day window", {}, {}, 0, {}};
        mjeri(zadnji,
              [&] {
                  // The flag is cleared before each of the two changes, so the count of the empty
                  // window cannot be taken for that of the 365-day one. Each jump then starts from
                  // a newly opened window scrolled to its top.
                  izbrojano = false;
                  f->prikaziRazdoblje(prazno, prazno);
                  cekaj([&] { return izbrojano && !m.naCekanju(); }, kNajviseMs);
                  izbrojano = false;
                  f->prikaziRazdoblje(danas.addDays(-365), danas);
                  cekaj(stranicaGotova, kNajviseMs);
                  f->head->scrollToTop();
              },
              [&] {
                  const QModelIndex i = f->head->model()->index(m.rowCount() - 1, 0);
                  f->head->setCurrentIndex(i);
                  f->head->scrollTo(i);
              },
              [&] { return m.rowCount() > 0 && m.ucitano(m.rowCount() - 1) && !m.naCekanju(); });
        // Read after the jump, so the first and the last rows of the window have been fetched. It
        // is the growth since before the list was opened, and so includes what the figures up to
        // here have left in memory.
        rssGodina = rssMb() - rssPrije;

        // An order number and a customer's name of the window.
        const QString broj = m.kljuc(m.rowCount() - 1).toString();   // read by the jump
        if (broj.isEmpty()) throw std::runtime_error("the last row of the window was not read");
        const QString kupac = u"Šarić Lucija"_qs;
        const auto trazi = [&](const QString& t) {
            f->Trazi->setText(t);
            f->Pretrazi();
        };
        // Ends the search and restores the 365-day window, so every pass searches the same set of
        // rows from the same state.
        const auto bezTrazenja = [&] {
            f->IskljuciPretragu();
            f->prikaziRazdoblje(danas.addDays(-365), danas);
        };
        Brojka poBroju{"search an order number in the 365-day window", {}, {}, 0, {}};
        mjeri(poBroju, bezTrazenja, [&] { trazi(broj); }, stranicaGotova);
        Brojka poKupcu{"search a customer's name in the 365-day window", {}, {}, 0, {}};
        mjeri(poKupcu, bezTrazenja, [&] { trazi(kupac); }, stranicaGotova);
        // Read before the search is switched off, which would change the number of rows.
        const int pogodaka = m.rowCount();
        f->IskljuciPretragu();
        mirno();

        // The focused order switched until its lines show.
        bool stavke = false;
        // The connection lives as long as this object. Declared after `stavke`, it is destroyed
        // before it, so the handler cannot write to a variable that is gone.
        QObject veza;
        QObject::connect(f, &orders::TFNarudzbe::stavkeUcitane, &veza, [&] { stavke = true; });
        int red = 0;
        Brojka fokus{"switch the focused order until its lines show", {}, {}, 0, {}};
        mjeri(fokus,
              [&] {
                  cekaj([&] { return !m.naCekanju(); }, kNajviseMs);
                  // Steps through rows 7, 14, 21, 28, 35, 2, 9 and so on. The row always differs
                  // from the one before, since setting the same row again would not change the
                  // focus and no lines would be read.
                  red = (red + 7) % 40;
                  stavke = false;
              },
              [&] { f->head->setCurrentIndex(f->head->model()->index(red, 0)); },
              [&] { return stavke && f->tekuciId() == m.kljuc(red); });

        std::printf("  the window opened from the ribbon of the logged-in main window, offscreen; %d orders in 30 days, %d in 365, "
                    "%d of \"%s\"\n  the C side replays what the list's connection ran (recorded once, values written in), "
                    "in a thread of its own; times in ms, median of %d runs\n\n",
                    redovaMjesec, redovaGodina, pogodaka, qPrintable(kupac), runs);
        std::printf("  %-52s %9s %9s %6s  %-26s %s\n", "work", "program", "C API", "ratio", "goal", "longest tick gap (<= 50 ms)");
        bool sve = true;
        std::vector<const Brojka*> promaseni;
        for (const Brojka* b : {&mjesec, &godina, &zadnji, &poBroju, &poKupcu, &fokus}) {
            const double e = medijan(b->program), s = medijan(b->sirovo);
            // Both limits must hold, with the ratio limit never under 1 ms, where timer noise
            // would decide. For a C side of 0.4 ms the limit is 1.0 instead of 0.6; for 40 ms it
            // is 60; for 80 ms the ratio would allow 120, but the 100 ms goal stops it.
            const bool ok = e <= kCiljMs && e <= std::max(s * kOmjer, 1.0);
            const bool stankaOk = b->stanka <= kCiljStankeMs;
            sve = sve && ok && stankaOk;
            // Figures that missed a time goal get their query plans printed; with --plans all of
            // them do. A tick gap that is too long does not by itself put a figure here, though it
            // does fail the overall goal.
            if (!ok || plans) promaseni.push_back(b);
            std::printf("  %-52s %9.1f %9.1f %6.2f  <= %.1fx, <= %.0f ms: %-7s %6.1f ms: %s\n", b->ime.c_str(), e, s, s > 0 ? e / s : 0.0,
                        kOmjer, kCiljMs, ok ? "met" : "NOT met", b->stanka, stankaOk ? "met" : "NOT met");
        }
        const bool memOk = rssGodina <= kCiljMb;
        std::printf("  %-52s %9.1f MB  <= %.0f MB: %s\n", "memory taken by the 365-day window (resident)", rssGodina, kCiljMb,
                    memOk ? "met" : "NOT met");
        std::printf("Goal (each figure within %.1fx its statements and %.0f ms, 50 ms tick gaps, %.0f MB): %s\n", kOmjer, kCiljMs, kCiljMb,
                    sve && memOk ? "met" : "not met");
        if (!promaseni.empty()) std::printf("\n  Query plans (EXPLAIN QUERY PLAN):\n");
        for (const Brojka* b : promaseni) {
            std::printf("  %s\n", b->ime.c_str());
            // The plans are made on the C side's connection, from the statements recorded in pass
            // 0.
            for (const std::string& n : b->naredbe) c.plan(n);
        }
        std::fflush(stdout);
        g.closeAllTabs();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error in the order list figures: %s\n", e.what());
        return 2;
    }
    return 0;
}
