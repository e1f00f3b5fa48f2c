// (r) the category form and the manufacturers' form on a large tree. See bench_kategorije.h.
#include "bench_kategorije.h"
#include "bench_proces.h"

#include "common/Lozinka.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Prijava.h"
#include "taxonomy/Taksonomija.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Glavna;
using bench::medijan;
using bench::msOd;

// Also the threshold in stablo(): a tree counts as the category tree once its top level holds at
// least this many rows.
constexpr int kGlavnih = 250;
constexpr int kPodPoGlavnoj = 19;   // 250 + 250 × 19 = 5,000 categories
constexpr int kProizvodjaca = 20000;
constexpr double kCiljMs = 300.0;   // the tree shown after the command
// izgradi() creates the shop with this user and the hash of the password below; every round of
// kategorijeMain() then logs in with the same pair in plain form, so they must stay together.
const QString kKorisnik = u"admin"_qs;
const QString kLozinka = u"Bench-kategorije-1"_qs;

void izvrsi(sqlite3* h, const std::string& sql)
{
    char* greska = nullptr;
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &greska) != SQLITE_OK) {
        // The text is copied into poruka before sqlite3_free() releases it. SQLite may leave the
        // pointer null, hence the "?"; only the first 80 characters of the statement are quoted.
        const std::string poruka = sql.substr(0, 80) + ": " + (greska ? greska : "?");
        sqlite3_free(greska);
        throw std::runtime_error(poruka);
    }
}

// Creates the demo shop, then replaces its categories and adds the manufacturers through a
// separate SQLite connection. All of it is one transaction: if a statement throws, zatvori closes
// the connection before COMMIT and SQLite rolls the changes back.
void izgradi(const QString& file)
{
    embedded::registerProcedures();
    embedded::createDemoShop(file, kKorisnik, common::hashLozinke(kLozinka));
    sqlite3* h = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &h) != SQLITE_OK) throw std::runtime_error("the shop file does not open");
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> zatvori(h, sqlite3_close);
    izvrsi(h, "BEGIN");
    izvrsi(h, "DELETE FROM Kategorije");
    // Left open on purpose: each statement appends its own limit and the closing bracket. With 250
    // appended, n yields 1 to 250.
    const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
    izvrsi(h, "INSERT INTO Kategorije (KateId, PodkateId, KateNaziv, Active, DispOrd, KateLevel, SEOName) " + n
                  + std::to_string(kGlavnih) + ") SELECT i, 0, 'Kategorija ' || i, 1, i, 1, 'kategorija-' || i FROM n");
    // Keys go on after the top categories: i = 1 to 4750 gives KateId 251 to 5000. The integer
    // division hands out parents in blocks of 19: i = 1 to 19 go under 1, i = 20 under 2, i = 4750
    // under 250.
    izvrsi(h, "INSERT INTO Kategorije (KateId, PodkateId, KateNaziv, Active, DispOrd, KateLevel, SEOName) " + n
                  + std::to_string(kGlavnih * kPodPoGlavnoj) + ") SELECT " + std::to_string(kGlavnih)
                  + " + i, 1 + (i - 1) / " + std::to_string(kPodPoGlavnoj) + ", 'Podkategorija ' || i, 1, i, 1, 'podkategorija-' || i FROM n");
    izvrsi(h, "INSERT INTO Manufacture (Naziv, GlavnaId, SEOName) " + n + std::to_string(kProizvodjaca)
                  + ") SELECT 'Proizvođač ' || i, 0, 'proizvodac-' || i FROM n");
    izvrsi(h, "COMMIT");
}

// The rows of a statement read on the C API, every column as text.
double sirovo(const QString& file, const char* sql, int& redova)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("the shop file does not open");
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> zatvori(h, sqlite3_close);
    // The clock starts once the file is open, so the figure covers preparing, stepping and
    // finalizing, not the opening.
    const auto t0 = Clock::now();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(h));
    redova = 0;
    // One string is reused for all values, so the loop pays for copying each text but keeps no
    // rows. NULL columns are skipped.
    std::string v;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (const unsigned char* t = sqlite3_column_text(st, c)) v.assign(reinterpret_cast<const char*>(t));
        ++redova;
    }
    // Must come before zatvori runs: sqlite3_close() refuses to close a connection that still has
    // a statement.
    sqlite3_finalize(st);
    return msOd(t0);
}

// Searches all descendants of the form and tells the category tree from other trees by its size
// alone, as rowCount() without a parent counts top-level rows. Returns null when no tree is that
// full yet.
QTreeView* stablo(QWidget* forma)
{
    for (QTreeView* t : forma->findChildren<QTreeView*>())
        if (t->model() && t->model()->rowCount() >= kGlavnih) return t;
    return nullptr;
}

}  // namespace

void kategorijeFigures(int runs)
{
    bench::uProcesu("--kategorije", runs, "category form");
}

// Builds one shop in a temporary folder and measures it in repeated rounds, each with a new main
// window and login. Any exception ends the figures with exit code 2.
int kategorijeMain(int argc, char** argv)
{
    bench::bezZaslona();
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int runs = bench::brojPonavljanja(argc, argv);
    try {
        QTemporaryDir dir;
        if (!dir.isValid()) throw std::runtime_error("no temporary folder");
        const QString file = dir.filePath(u"kategorije.db"_qs);
        std::printf("\n(r) The category form: %d categories (%d top categories), %d manufacturers\n",
                    kGlavnih * (1 + kPodPoGlavnoj), kGlavnih, kProizvodjaca);
        izgradi(file);

        std::vector<double> otvori, stanke, osvjezi, sir, proizvodjaci, sirP;
        int redova = 0, redovaP = 0;
        // One round more than asked for: round 0 warms up and its times are dropped below, so runs
        // = 5 makes six rounds and five figures.
        for (int run = 0; run <= runs; ++run) {
            Glavna g;
            g.kreirajDataModule();
            taxonomy::prikljuci(g);
            db::ConnectionParams p;
            p.file = file;
            if (!g.prijava()->SpojiSeNaBazu(p, kKorisnik, kLozinka))
                throw std::runtime_error("login: " + g.poruke.join(u' ').toStdString());
            g.resize(1400, 900);
            g.show();
            // Handles the events that showing the window queued, so they do not fall into the
            // first measurement.
            QCoreApplication::processEvents();

            // The command until the tree holds every top category and has been painted.
            bench::Otkucaji otkucaji;
            otkucaji.pocni();
            auto t0 = Clock::now();
            g.izvrsiNaredbu(u"GKategorije"_qs);
            QWidget* forma = g.GPage->currentWidget();
            QTreeView* t = forma ? stablo(forma) : nullptr;
            if (!t) throw std::runtime_error("the category tree did not open: " + g.poruke.join(u' ').toStdString());
            // repaint() paints at once, where update() would only queue it, so the painting is
            // inside the measured time.
            t->viewport()->repaint();
            const double otvoreno = msOd(t0);
            const double stanka = otkucaji.stani();

            // "Osvježi podatke" on the open form.
            QPushButton* osvjeziGumb = nullptr;
            // The button is found by its visible text, so a changed label has to be changed here
            // too.
            for (QPushButton* b : forma->findChildren<QPushButton*>())
                if (b->text() == u"Osvježi podatke"_qs) osvjeziGumb = b;
            double osvjezeno = 0;
            if (osvjeziGumb) {
                t0 = Clock::now();
                osvjeziGumb->click();
                // The view found before the click is used again, so the refresh has to keep the
                // same QTreeView.
                t->viewport()->repaint();
                osvjezeno = msOd(t0);
            }

            // The manufacturers' form (modal): until it shows, then closed.
            double proizvodjacaMs = 0;
            // Queued before the command because the modal dialog holds izvrsiNaredbu() until it
            // closes; the timer fires in the dialog's own event loop. t0 is captured by reference,
            // so the lambda sees the start time set after this call. reject() lets the command
            // return.
            QTimer::singleShot(0, [&] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    proizvodjacaMs = msOd(t0);
                    d->reject();
                }
            });
            t0 = Clock::now();
            g.izvrsiNaredbu(u"GManufacture"_qs);

            const double s = sirovo(file, "SELECT * FROM Kategorije", redova);
            const double sp = sirovo(file, "SELECT * FROM Manufacture", redovaP);
            if (run > 0) {
                otvori.push_back(otvoreno);
                stanke.push_back(stanka);
                osvjezi.push_back(osvjezeno);
                sir.push_back(s);
                proizvodjaci.push_back(proizvodjacaMs);
                sirP.push_back(sp);
            }
            // Logs out before the window is destroyed and the next round opens the same file.
            g.prijava()->ZatvaranjeBaze();
        }
        const double o = medijan(otvori);
        std::printf("  %-56s %10s %10s\n", "work", "program", "C API");
        std::printf("  %-56s %7.1f ms %7.1f ms  <= %.0f ms: %s\n", "\"Kategorije\" until the tree shows", o, medijan(sir), kCiljMs,
                    o <= kCiljMs ? "met" : "NOT met");
        std::printf("  %-56s %7.1f ms\n", "    longest stall of the event loop meanwhile", medijan(stanke));
        // The C API column repeats the figure of the first row: opening and refreshing are both
        // set beside the same full read of Kategorije.
        std::printf("  %-56s %7.1f ms %7.1f ms  (%d rows)\n", "\"Osvježi podatke\" on the open form", medijan(osvjezi), medijan(sir),
                    redova);
        std::printf("  %-56s %7.1f ms %7.1f ms  (%d rows)\n", "\"Proizvođači\" until the form shows", medijan(proizvodjaci),
                    medijan(sirP), redovaP);
        // redova is the row count of the last raw read, so the line reports what the table held,
        // not the constants.
        std::printf("Goal (the category tree of %d categories in at most %.0f ms): %s\n", redova, kCiljMs,
                    o <= kCiljMs ? "met" : "not met");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error in the category figures: %s\n", e.what());
        return 2;
    }
    return 0;
}
