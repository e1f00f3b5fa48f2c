// (o) a prefix typed in the article list's grid, (p) its search box, (q) Ctrl+A and a bulk set
// of one column, on the real list window over the engine figures' shop. See bench_lista.h.
#include "bench_lista.h"
#include "bench_snimac.h"
#include "bench_proces.h"

#include "catalog/Katalog.h"
#include "catalog/Online.h"
#include "data/Data4.h"
#include "db/Connection.h"
#include "db/Driver.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Prijava.h"
#include "ui/ServerModel.h"
#include "ui/TablicaServera.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Clock;
using bench::cekaj;
using bench::medijan;
using bench::msOd;

constexpr double kCiljTipkeMs = 100.0;   // (o): from the first key to the found row shown
constexpr double kCiljPretrage = 1.5;    // (p): against the same statements on the C API
constexpr double kCiljMasovno = 1.3;     // (q): against the keys read and one UPDATE on the C API
constexpr double kCiljStankeMs = 50.0;   // the longest gap of a 5 ms timer on the interface thread
constexpr int kNajviseMs = 600000;       // what any one wait may take before the figures give up
constexpr int kDugiRuns = 3;             // runs per side at most of a figure whose first run takes
constexpr double kDugiMs = 1000.0;       // over this

// Names begin with one of sixteen nouns; in name order this one is the fourteenth, so its first
// row lies beyond 80 % of the list.
const QString kPrefiks = u"Torba"_qs;
// In an eighth of the names (the search stops at 10,001 hits), and in none.
const QString kRijecMnogo = u"crvena"_qs;
const QString kRijecNista = u"ljubičasta"_qs;
const char* const kStupac = "Izdvajamo";   // what (q) sets, "1" and "0" in turn

double msIzmedju(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }


void provjeri(sqlite3* h, int rc, const std::string& sto)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    throw std::runtime_error(sto.substr(0, 200) + ": " + sqlite3_errmsg(h));
}

// A statement with its values.
struct Naredba {
    std::string sql;
    QVariantList params;
};

Naredba naredba(const QString& sql, const QVariantList& params) { return {sql.toStdString(), params}; }

void vezi(sqlite3_stmt* st, int i, const QVariant& v)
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
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// One value of a row read by the C side.
struct Celija {
    int vrsta = SQLITE_NULL;
    double broj = 0;
    std::string tekst;
};
using Redovi = std::vector<std::vector<Celija>>;

// The statements on a connection of the C API of its own, as the model's on its own: each
// prepared once, bound, stepped to its end in a thread of its own (as the model's worker reads
// them), every value of every row held until all have run.
class Sirovo {
public:
    explicit Sirovo(const QString& file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("the C API does not open the shop");
        sqlite3_busy_timeout(h, 5000);
        izvrsi("PRAGMA foreign_keys = ON");   // as the engine's connections
        izvrsi("PRAGMA synchronous = NORMAL");
    }
    ~Sirovo()
    {
        for (auto& [sql, st] : m_pripremljene) sqlite3_finalize(st);
        sqlite3_close_v2(h);
    }
    Sirovo(const Sirovo&) = delete;
    Sirovo& operator=(const Sirovo&) = delete;

    void izvrsi(const std::string& sql) { provjeri(h, sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), sql); }

    sqlite3_stmt* pripremi(const Naredba& n)
    {
        sqlite3_stmt*& st = m_pripremljene[n.sql];
        if (!st) provjeri(h, sqlite3_prepare_v2(h, n.sql.c_str(), int(n.sql.size()), &st, nullptr), n.sql);
        for (int i = 0; i < int(n.params.size()); ++i) vezi(st, i + 1, n.params.at(i));
        return st;
    }
    static void vrati(sqlite3_stmt* st)
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }

    // Runs them in a thread of its own; returns the rows read.
    long long citaj(const std::vector<Naredba>& naredbe)
    {
        long long redova = 0;
        std::exception_ptr greska;
        std::thread radnik([&] {
            try {
                std::vector<Redovi> drzani;
                for (const Naredba& n : naredbe) {
                    sqlite3_stmt* st = pripremi(n);
                    Redovi redovi;
                    const int stupaca = sqlite3_column_count(st);
                    int rc;
                    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                        std::vector<Celija> red(static_cast<size_t>(stupaca));
                        for (int i = 0; i < stupaca; ++i) {
                            Celija& c = red[size_t(i)];
                            c.vrsta = sqlite3_column_type(st, i);
                            if (c.vrsta == SQLITE_INTEGER || c.vrsta == SQLITE_FLOAT) c.broj = sqlite3_column_double(st, i);
                            else if (c.vrsta != SQLITE_NULL)
                                c.tekst.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), size_t(sqlite3_column_bytes(st, i)));
                        }
                        redovi.push_back(std::move(red));
                    }
                    vrati(st);
                    provjeri(h, rc, n.sql);
                    redova += qint64(redovi.size());
                    drzani.push_back(std::move(redovi));
                }
            } catch (...) {
                greska = std::current_exception();
            }
        });
        radnik.join();
        if (greska) std::rethrow_exception(greska);
        return redova;
    }

    // The first value of the first row.
    QVariant vrijednost(const Naredba& n)
    {
        sqlite3_stmt* st = pripremi(n);
        QVariant v;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: v = qint64(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: v = sqlite3_column_double(st, 0); break;
            case SQLITE_NULL: break;
            default: v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            }
        }
        vrati(st);
        provjeri(h, rc, n.sql);
        return v;
    }

    void plan(const Naredba& n)
    {
        sqlite3_stmt* st = nullptr;
        const std::string sql = "EXPLAIN QUERY PLAN " + n.sql;
        provjeri(h, sqlite3_prepare_v2(h, sql.c_str(), int(sql.size()), &st, nullptr), sql);
        for (int i = 0; i < int(n.params.size()); ++i) vezi(st, i + 1, n.params.at(i));
        std::string kratko = n.sql;
        if (kratko.size() > 400) kratko = kratko.substr(0, 250) + " ... " + kratko.substr(kratko.size() - 140);
        std::printf("    %s\n", kratko.c_str());
        while (sqlite3_step(st) == SQLITE_ROW)
            std::printf("      %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
    }

    sqlite3* h = nullptr;

private:
    std::map<std::string, sqlite3_stmt*> m_pripremljene;
};

// What the engine's connection ran, as statements the C side replays.
class Snimac {
public:
    void pocni(sqlite3* h) { m_snimac.pocni(h); }
    std::vector<Naredba> zavrsi()
    {
        std::vector<Naredba> out;
        for (std::string& s : m_snimac.zavrsi()) out.push_back({std::move(s), {}});
        return out;
    }

private:
    bench::Snimac m_snimac;
};

// One figure: both sides' times, its goal and the longest gap of the interface thread.
struct Brojka {
    std::string ime;
    std::vector<double> program, sirovo, dio;   // dio: until the found row is focused, in (o)
    double stanka = 0;
    double programMs() const { return medijan(program); }
    double sirovoMs() const { return medijan(sirovo); }
};

// Both sides `runs` times, alternating which goes first; `prije` runs untimed before each side.
void mjeri(Brojka& b, int runs, const std::function<void()>& prije, const std::function<double(int)>& program,
           const std::function<double(int)>& sirovo)
{
    static int broj = 0;
    for (int k = 0; k < runs; ++k)
        for (int strana = 0; strana < 2; ++strana) {
            const bool jeProgram = (strana == 0) == (k % 2 == 0);
            prije();
            const int run = ++broj;
            if (jeProgram) b.program.push_back(program(run));
            else b.sirovo.push_back(sirovo(run));
        }
}

void ispisiRunove(const char* oznaka, const std::vector<double>& v, const char* dio = nullptr, const std::vector<double>* dijelovi = nullptr)
{
    std::printf("    %-8s", oznaka);
    for (double x : v) std::printf(" %9.1f", x);
    std::printf("   median %9.1f", medijan(v));
    if (dio && dijelovi && !dijelovi->empty()) std::printf("   (%s %.1f)", dio, medijan(*dijelovi));
    std::printf("\n");
}

// The moment `uvjet` first holds, looked at whenever the model or the grid hands something over:
// the time the list has what was waited for, without the repaint that follows in the same turn
// of the event loop.
class Trenutak {
public:
    Trenutak(ui::ServerModel& m, ui::TablicaServera* grid, std::function<bool()> uvjet) : m_uvjet(std::move(uvjet))
    {
        const auto gledaj = [this] { pogledaj(); };
        QObject::connect(&m, &ui::ServerModel::izbrojano, &m_kontekst, gledaj);
        QObject::connect(&m, &ui::ServerModel::stranicaStigla, &m_kontekst, gledaj);
        QObject::connect(&m, &ui::ServerModel::mirno, &m_kontekst, gledaj);
        QObject::connect(grid, &ui::TablicaServera::pretrazeno, &m_kontekst, gledaj);
    }
    // Until it holds: the time from t0 to that moment.
    double cekaj(Clock::time_point t0, const char* sto)
    {
        if (!bench::cekaj([this] { return pogledaj(); }, kNajviseMs)) throw std::runtime_error(std::string(sto) + " did not end in time");
        return msIzmedju(t0, m_kada);
    }

private:
    bool pogledaj()
    {
        if (!m_stiglo && m_uvjet()) {
            m_kada = Clock::now();
            m_stiglo = true;
        }
        return m_stiglo;
    }
    std::function<bool()> m_uvjet;
    QObject m_kontekst;
    Clock::time_point m_kada;
    bool m_stiglo = false;
};

// The list window as the user has it: the main window logged in, "Pregled artikla" from the ribbon.
struct Prozor {
    bench::Glavna g;
    catalog::TFOnline* f = nullptr;

    ui::ServerModel& model() const { return *f->model(); }
    // Until nothing is pending: no search, no bulk run, no read.
    void mirno() const
    {
        if (!cekaj([this] { return !f->trazi() && !f->radi() && !f->model()->naCekanju(); }, kNajviseMs))
            throw std::runtime_error("the list did not settle");
    }
    int stupac(const QString& ime) const
    {
        const auto& s = model().stupci();
        for (int i = 0; i < s.size(); ++i)
            if (s.at(i).ime.compare(ime, Qt::CaseInsensitive) == 0) return i;
        throw std::runtime_error("the list has no column " + ime.toStdString());
    }
    // The unfiltered list in key order from its top, as it opens.
    void cijeli()
    {
        f->grid->scrollToTop();
        f->grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        f->UcitajSve();
        mirno();
        g.poruke.clear();
    }
};

void odmori(int ms)
{
    const auto t0 = Clock::now();
    cekaj([&] { return msOd(t0) >= ms; }, ms + 1000);
}

}  // namespace

void listaFigures(const QString& file, const QString& korisnik, const QString& lozinka, int runs, bool plans, bool coldHeap)
{
    QProcessEnvironment okolina = QProcessEnvironment::systemEnvironment();
    okolina.insert(u"BENCH_LISTA_KORISNIK"_qs, korisnik);
    okolina.insert(u"BENCH_LISTA_LOZINKA"_qs, lozinka);
    QStringList dodatno{u"--shop"_qs, file};
    if (plans) dodatno << u"--plans"_qs;
    if (coldHeap) dodatno << u"--cold-heap"_qs;
    bench::uProcesu("--lista", runs, "article list window", dodatno, okolina);
}

int listaMain(int argc, char** argv)
{
    bench::bezZaslona();
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int runs = bench::brojPonavljanja(argc, argv);
    QString file;
    bool plans = false, hladno = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shop") == 0 && i + 1 < argc) file = QString::fromLocal8Bit(argv[i + 1]);
        if (std::strcmp(argv[i], "--plans") == 0) plans = true;
        if (std::strcmp(argv[i], "--cold-heap") == 0) hladno = true;
    }
    if (!hladno) {
        // As in the engine figures: freed memory stays in the process.
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, INT_MAX);
    }
    try {
        if (file.isEmpty()) throw std::runtime_error("no shop given (--shop)");
        embedded::registerProcedures();
        Prozor p;
        p.g.kreirajDataModule();
        catalog::prikljuci(p.g);
        db::ConnectionParams cp;
        cp.file = file;
        if (!p.g.prijava()->SpojiSeNaBazu(cp, qEnvironmentVariable("BENCH_LISTA_KORISNIK"), qEnvironmentVariable("BENCH_LISTA_LOZINKA")))
            throw std::runtime_error("login: " + p.g.poruke.join(u' ').toStdString());
        p.g.resize(1400, 900);
        p.g.show();
        auto t0 = Clock::now();
        p.g.izvrsiNaredbu(u"GArtikli"_qs);
        p.f = p.g.GPage->findChild<catalog::TFOnline*>(u"FOnline"_qs);
        if (!p.f) throw std::runtime_error("the list did not open: " + p.g.poruke.join(u' ').toStdString());
        p.mirno();
        const double otvaranje = msOd(t0);
        if (!p.f->izmjenaDopustena()) throw std::runtime_error("the list opened without the edit right");
        catalog::TFOnline* f = p.f;
        ui::ServerModel& m = p.model();
        auto* hRadnik = static_cast<sqlite3*>(db::sqliteHandle(p.g.FData4->ADOConn.driver()));
        if (!hRadnik) throw std::runtime_error("the list's connection has no SQLite handle");
        Sirovo c(file);
        bench::Otkucaji otkucaji;
        std::vector<std::pair<std::string, std::vector<Naredba>>> planovi;
        const int svih = m.rowCount();

        // ---- (o) a prefix typed in the grid sorted by name, from the top row of the name column
        const int naziv = p.stupac(u"artikl"_qs);
        Brojka tipka{"(o) window: a prefix typed in the grid sorted by name", {}, {}, {}, 0};
        f->grid->sortByColumn(naziv, Qt::AscendingOrder);
        p.mirno();
        // Every run from the top, no page but the first read, the typing of the run before ended.
        int nadjeni = -1;
        auto naVrh = [&] {
            f->grid->scrollToTop();
            m.osvjezi();
            p.mirno();
            f->grid->setFocus();
            f->grid->setCurrentIndex(f->grid->model()->index(0, naziv));
            odmori(QApplication::keyboardInputInterval() + 50);
            p.mirno();
            if (!m.ucitano(0) || (nadjeni >= 0 && m.ucitano(nadjeni))) throw std::runtime_error("the list did not start from its top page alone");
        };
        auto utipkaj = [&](int) {
            int red = -2;
            Clock::time_point fokus;
            QObject kontekst;
            QObject::connect(f->grid, &ui::TablicaServera::pretrazeno, &kontekst, [&](int r) {
                red = r;
                fokus = Clock::now();
            });
            Trenutak stiglo(m, f->grid, [&] { return red >= 0 ? m.ucitano(red) : red == -1; });
            otkucaji.pocni();
            const auto t = Clock::now();
            QTest::keyClicks(f->grid, kPrefiks);
            const double ms = stiglo.cekaj(t, "the typed prefix");
            tipka.stanka = std::max(tipka.stanka, otkucaji.stani());
            tipka.dio.push_back(msIzmedju(t, fokus));
            if (red < 0) throw std::runtime_error("the typed prefix found no row");
            if (f->grid->currentIndex().row() != red || !m.vrijednost(red, u"artikl"_qs).toString().startsWith(kPrefiks))
                throw std::runtime_error("the typed prefix focused another row");
            nadjeni = red;
            return ms;
        };
        // The statements of the last search (the prefix from the top row's key and name), the count
        // that places its row, and the page of that row.
        naVrh();
        const QVariant kljucVrha = m.kljuc(0), nazivVrha = m.vrijednost(0, u"artikl"_qs);
        const int tipkaRuns = utipkaj(0) > kDugiMs ? std::min(runs, kDugiRuns) : runs;
        std::vector<Naredba> tipkaC;
        {
            QVariantList pn, pp, ps;
            const QString nadji = m.upitPocetka(naziv, kPrefiks, nazivVrha, kljucVrha, true, &pn);
            const QString prije = m.upitPolozaja(m.vrijednost(nadjeni, u"artikl"_qs), m.kljuc(nadjeni), &pp);
            const QString stranica = m.upitStranice(nadjeni / ui::ServerModel::kVelicinaStranice, &ps);
            tipkaC = {naredba(nadji, pn), naredba(prije, pp), naredba(stranica, ps)};
            if (c.vrijednost(tipkaC[0]) != m.kljuc(nadjeni) || c.vrijednost(tipkaC[1]).toLongLong() != nadjeni)
                throw std::runtime_error("the C API finds another row for the prefix");
        }
        c.citaj(tipkaC);
        mjeri(tipka, tipkaRuns, [] {}, [&](int run) { naVrh(); return utipkaj(run); },
              [&](int) {
                  const auto t = Clock::now();
                  c.citaj(tipkaC);
                  return msOd(t);
              });
        planovi.emplace_back(tipka.ime, tipkaC);

        // ---- (p) the search box: Enter in it with a word of many hits, then with one of none
        p.cijeli();
        const auto trazi = [&](const QString& rijec, Brojka& b, bool pogodci) {
            f->cxTrazi->setText(rijec);
            const qsizetype poruka = p.g.poruke.size();
            Trenutak stiglo(m, f->grid, [&] {
                return pogodci ? !f->trazi() && m.filter().imaKljuceve() && !m.naCekanju() && m.ucitano(0)
                               : !f->trazi() && p.g.poruke.size() > poruka;
            });
            otkucaji.pocni();
            const auto t = Clock::now();
            QTest::keyClick(f->cxTrazi, Qt::Key_Return);
            const double ms = stiglo.cekaj(t, "the search");
            b.stanka = std::max(b.stanka, otkucaji.stani());
            if (!pogodci && !p.g.poruke.constLast().startsWith(u"Nije pronađen"_qs))
                throw std::runtime_error("the search without hits said: " + p.g.poruke.constLast().toStdString());
            if (pogodci && m.rowCount() <= 0) throw std::runtime_error("the search listed nothing");
            return ms;
        };
        // The statements the list's connection ran for one search, recorded, the C side's replay.
        const auto snimi = [&](const QString& rijec, bool pogodci) {
            p.cijeli();
            Snimac s;
            s.pocni(hRadnik);
            Brojka prazna;
            trazi(rijec, prazna, pogodci);
            p.mirno();
            std::vector<Naredba> n = s.zavrsi();
            if (n.empty()) throw std::runtime_error("the search ran no statement");
            return n;
        };
        Brojka mnogo{"(p) window: search a word of many hits", {}, {}, {}, 0};
        Brojka nista{"(p) window: search a word of no hit", {}, {}, {}, 0};
        const std::vector<Naredba> mnogoC = snimi(kRijecMnogo, true);
        const int pogodaka = m.rowCount();
        const std::vector<Naredba> nistaC = snimi(kRijecNista, false);
        const auto pretraga = [&](Brojka& b, const QString& rijec, const std::vector<Naredba>& n, bool pogodci) {
            c.citaj(n);
            mjeri(b, runs, [&] { p.cijeli(); }, [&](int) { return trazi(rijec, b, pogodci); },
                  [&](int) {
                      const auto t = Clock::now();
                      c.citaj(n);
                      return msOd(t);
                  });
            planovi.emplace_back(b.ime, n);
        };
        pretraga(mnogo, kRijecMnogo, mnogoC, true);
        pretraga(nista, kRijecNista, nistaC, false);

        // ---- (q) Ctrl+A in the grid, then one column of every selected article set by the bulk engine
        p.cijeli();
        const int redova = m.rowCount();
        Naredba kljucevi;
        kljucevi.sql = m.upitKljuceva(0, redova, &kljucevi.params).toStdString();
        const std::string update = std::string("UPDATE Artikli SET \"") + kStupac + "\" = ? WHERE id IN (SELECT value FROM json_each(?))";
        char ime[96];
        std::snprintf(ime, sizeof ime, "(q) window: Ctrl+A, %s of all %d rows set", kStupac, redova);
        Brojka masovno{ime, {}, {}, {}, 0};
        // The column as it was, put back at the end.
        c.izvrsi("CREATE TEMP TABLE bench_stupac (id INTEGER PRIMARY KEY, v)");
        c.izvrsi(std::string("INSERT INTO temp.bench_stupac SELECT id, \"") + kStupac + "\" FROM Artikli");
        // Checkpoints between the runs on both sides, never inside one.
        const auto autocheckpoint = [&](int stranica) {
            c.izvrsi("PRAGMA wal_autocheckpoint = " + std::to_string(stranica));
            m.uPozadini([stranica](db::Connection& veza) {
                veza.execute(u"PRAGMA wal_autocheckpoint = %1"_qs.arg(stranica));
                return QVariant();
            }, f, {});
            p.mirno();
        };
        const auto checkpoint = [&] { sqlite3_exec(c.h, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr); };
        // Every run on either side writes the value the run before did not.
        int upisa = 0;
        const auto vrijednost = [&upisa] { return ++upisa % 2 ? "1" : "0"; };
        autocheckpoint(0);
        const auto masovnoProgram = [&](int) {
            f->grid->setFocus();
            int n = -2;
            Clock::time_point kraj;
            otkucaji.pocni();
            const auto t = Clock::now();
            QTest::keyClick(f->grid, Qt::Key_A, Qt::ControlModifier);
            f->KojePolje = QString::fromLatin1(kStupac);
            f->KojaVrijednost = QString::fromLatin1(vrijednost());
            f->MyBatchExec([&](int x) {
                n = x;
                kraj = Clock::now();
            });
            if (!cekaj([&] { return n != -2; }, kNajviseMs)) throw std::runtime_error("the bulk set did not end in time");
            masovno.stanka = std::max(masovno.stanka, otkucaji.stani());
            if (n != redova)
                throw std::runtime_error("the bulk set changed " + std::to_string(n) + " rows of " + std::to_string(redova) + ": "
                                         + p.g.poruke.join(u' ').toStdString());
            p.mirno();
            return msIzmedju(t, kraj);
        };
        const auto masovnoSirovo = [&](int) {
            const auto t = Clock::now();
            std::vector<qint64> k;
            k.reserve(size_t(redova));
            sqlite3_stmt* st = c.pripremi(kljucevi);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) k.push_back(sqlite3_column_int64(st, 0));
            Sirovo::vrati(st);
            provjeri(c.h, rc, kljucevi.sql);
            std::string json = "[";
            for (qint64 x : k) {
                if (json.size() > 1) json += ',';
                json += std::to_string(x);
            }
            json += ']';
            c.izvrsi("BEGIN IMMEDIATE");
            sqlite3_stmt* u = c.pripremi({update, {QString::fromLatin1(vrijednost()).toInt()}});
            sqlite3_bind_text(u, 2, json.data(), int(json.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(u);
            Sirovo::vrati(u);
            provjeri(c.h, rc, update);
            const int n = sqlite3_changes(c.h);
            c.izvrsi("COMMIT");
            const double ms = msOd(t);
            if (n != redova) throw std::runtime_error("the C API changed " + std::to_string(n) + " rows");
            return ms;
        };
        checkpoint();
        const int masovnoRuns = masovnoProgram(0) > kDugiMs ? std::min(runs, kDugiRuns) : runs;   // warm, untimed
        checkpoint();
        mjeri(masovno, masovnoRuns, checkpoint, masovnoProgram, masovnoSirovo);
        autocheckpoint(1000);
        c.izvrsi(std::string("UPDATE Artikli SET \"") + kStupac + "\" = t.v FROM temp.bench_stupac t WHERE t.id = Artikli.id");
        c.izvrsi("DROP TABLE temp.bench_stupac");
        checkpoint();
        planovi.emplace_back(masovno.ime, std::vector<Naredba>{kljucevi, {update, {1, QString()}}});

        // ---- report
        std::printf("\nArticle list window against the SQLite C API (%d articles listed, %d runs per side; times in ms)\n", svih, runs);
        std::printf("The window opened from the ribbon of the logged-in main window (%.0f ms), offscreen. (o) \"%s\" typed in the grid\n"
                    "sorted by name, from the top row: until the found row (%d) is focused and its page read; the C side runs the\n"
                    "last search's statement, the count that places its row and the row's page. (p) Enter in the search box:\n"
                    "until the list has its count and first page (%d listed), or until the message of no hit; the C side runs\n"
                    "what the list's connection ran (recorded once, values written in). (q) from Ctrl+A to the bulk engine's\n"
                    "answer; the C side reads the same keys and runs one UPDATE ... WHERE id IN (json list) in a transaction.\n"
                    "A figure whose first (untimed) run takes over %.0f ms runs at most %d times per side.\n\n",
                    otvaranje, qPrintable(kPrefiks), nadjeni, pogodaka, kDugiMs, kDugiRuns);
        const std::vector<const Brojka*> sve = {&tipka, &mnogo, &nista, &masovno};
        for (const Brojka* b : sve) {
            std::printf("  %s\n", b->ime.c_str());
            ispisiRunove("engine", b->program, b == &tipka ? "until focused" : nullptr, &b->dio);
            ispisiRunove("C API", b->sirovo);
        }
        std::printf("\n  %-56s %10s %10s %7s  %-24s %s\n", "work", "engine", "C API", "ratio", "goal", "longest tick gap (<= 50 ms)");
        std::printf("  %s\n", std::string(120, '-').c_str());
        bool sviCiljevi = true;
        std::vector<bool> promaseni;
        for (const Brojka* b : sve) {
            const double e = b->programMs(), s = b->sirovoMs();
            const bool apsolutno = b == &tipka;
            const double cilj = apsolutno ? kCiljTipkeMs : b == &masovno ? kCiljMasovno : kCiljPretrage;
            const bool ok = apsolutno ? e <= cilj : e / s <= cilj;
            const bool stankaOk = b->stanka <= kCiljStankeMs;
            sviCiljevi = sviCiljevi && ok && stankaOk;
            promaseni.push_back(!ok);
            char ciljTekst[64];
            if (apsolutno) std::snprintf(ciljTekst, sizeof ciljTekst, "<= %.0f ms: %s", cilj, ok ? "met" : "NOT met");
            else std::snprintf(ciljTekst, sizeof ciljTekst, "<= %.2f: %s", cilj, ok ? "met" : "NOT met");
            std::printf("  %-56s %7.1f ms %7.1f ms %7.2f  %-24s %6.1f ms: %s\n", b->ime.c_str(), e, s, e / s, ciljTekst, b->stanka,
                        stankaOk ? "met" : "NOT met");
        }
        std::printf("\nGoal (the prefix's row within %.0f ms, the search within %.2fx, the bulk set within %.2fx, 50 ms tick gaps): %s\n",
                    kCiljTipkeMs, kCiljPretrage, kCiljMasovno, sviCiljevi ? "met" : "not met");
        // The plans of a figure that missed its goal, of all with --plans.
        bool naslov = false;
        for (size_t i = 0; i < planovi.size(); ++i) {
            if (!plans && !promaseni[i]) continue;
            if (!naslov) std::printf("\n  Query plans (EXPLAIN QUERY PLAN):\n");
            naslov = true;
            std::printf("  %s\n", planovi[i].first.c_str());
            for (const Naredba& n : planovi[i].second) c.plan(n);
        }
        std::fflush(stdout);
        p.g.closeAllTabs();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error in the article list window figures: %s\n", e.what());
        return 2;
    }
    return 0;
}
