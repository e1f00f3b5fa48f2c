// (m) the dashboard's panels against their statements on the SQLite C API and (n) F5 on the
// open dashboard. See bench_dashboard.h.
#include "bench_dashboard.h"
#include "bench_proces.h"

#include "common/Lozinka.h"
#include "common/Secrets.h"
#include "data/Data.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Glavna.h"
#include "shell/Prijava.h"
#include "tools/DashBoard.h"
#include "tools/DashOsvjezavanje.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Glavna;
using bench::medijan;
using bench::msOd;
using bench::cekaj;

constexpr int kNarudzbi = 1000000;
constexpr int kKupaca = 100000;
constexpr int kArtikala = 1000000;
constexpr int kStavki = 2500000;
constexpr int kPregleda = 1000000;
constexpr int kPretraga = 500000;
constexpr int kRecenzija = 100000;
constexpr int kPoruka = 50000;
constexpr double kCiljPanela = 1.5;    // a panel through the program / its statement on the C API
constexpr double kCiljStanke = 100.0;  // longest gap of a 10 ms timer while F5 reads, ms
const QString kKorisnik = u"admin"_qs;
const QString kLozinka = u"Bench-ploca-1"_qs;

void izvrsi(sqlite3* h, const char* sql)
{
    char* greska = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &greska) != SQLITE_OK) {
        const std::string poruka = std::string(sql).substr(0, 80) + ": " + (greska ? greska : "?");
        sqlite3_free(greska);
        throw std::runtime_error(poruka);
    }
}

// The demo shop with its administrator, grown to the sizes above. The rows follow fixed
// formulas, so every build is the same: orders over three years, some customers and articles
// far more often than others, a tenth of the orders cancelled.
void izgradi(const QString& file)
{
    embedded::registerProcedures();
    embedded::createDemoShop(file, kKorisnik, common::hashLozinke(kLozinka));
    sqlite3* h = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &h) != SQLITE_OK) throw std::runtime_error("the shop file does not open");
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> zatvori(h, sqlite3_close);
    izvrsi(h, "PRAGMA journal_mode = WAL");
    izvrsi(h, "PRAGMA synchronous = OFF");
    izvrsi(h, "PRAGMA cache_size = -400000");
    izvrsi(h, "BEGIN");
    const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
    auto sql = [&](const std::string& s) { izvrsi(h, s.c_str()); };
    sql("INSERT INTO Artikli (sifra, sifra1, artikl, Varijanta, Status, KateId, PodKateId, PriceMP) " + n + std::to_string(kArtikala)
        + ") SELECT printf('B%07d', i), printf('B%07d', i), 'Artikl ' || i, 0, 1, 1 + i % 8, 9 + i % 28, 10 + i % 500 FROM n");
    sql("INSERT INTO Korisnici (PuniNaziv, Ime, Prezime, Mjesto, Tel, Grupa, RegDate, Email, UserName) " + n + std::to_string(kKupaca)
        + ") SELECT 'Kupac ' || i, 'Ime' || i, 'Prezime' || i, CASE i % 4 WHEN 0 THEN 'Zagreb' WHEN 1 THEN 'Split' "
          "WHEN 2 THEN 'Rijeka' ELSE 'Osijek' END, '01 ' || i, 1 + i % 2, "
          "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-' || ((" + std::to_string(kKupaca) + " - i) * 1095 / "
        + std::to_string(kKupaca) + ") || ' days', '-' || (i * 7 % 86400) || ' seconds'), "
          "'kupac' || i || '@bench.example', 'kupac' || i FROM n");
    // Customers of the demo (four) come first; these are 5 ... 100,004.
    sql("INSERT INTO OrderHead (KorisnikId, Datum, SveUkupno, Ukupno, Status, PuniNaziv, Mjesto, NazivGrupe) " + n
        + std::to_string(kNarudzbi)
        + ") SELECT 5 + (i * 7919 % 1000003) % (1 + i % " + std::to_string(kKupaca) + "), "
          "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-' || ((" + std::to_string(kNarudzbi) + " - i) * 1095 / "
        + std::to_string(kNarudzbi) + ") || ' days', '-' || (i * 13 % 86400) || ' seconds'), "
          "round(10 + (i * 37 % 49000) / 100.0, 2), round(10 + (i * 37 % 49000) / 100.0, 2), "
          "CASE i % 10 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 3 WHEN 3 THEN 4 WHEN 8 THEN 6 WHEN 9 THEN 7 ELSE 5 END, "
          "'Kupac ' || i, 'Zagreb', '' FROM n");
    sql("INSERT INTO OrderItem (OrderId, Sifra, Artikl, Kolicina, Ukupno) " + n + std::to_string(kStavki)
        + ") SELECT 4 + 1 + i % " + std::to_string(kNarudzbi) + ", printf('B%07d', 1 + (i * 2654435761 % 1000003) % (1 + i % 100000)), "
          "'Artikl', 1 + i % 3, round(5 + (i * 31 % 19500) / 100.0, 2) FROM n");
    sql("INSERT INTO ArtikliClick (ArtiklId, Created) " + n + std::to_string(kPregleda)
        + ") SELECT 336 + 1 + (i * 40503 % 1000003) % (1 + i % 50000), "
          "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-' || (i % 365) || ' days') FROM n");
    sql("INSERT INTO SearchLog (Term, Created, IpAddress, ProductResult, NewsResult, Suggestion) " + n + std::to_string(kPretraga)
        + ") SELECT 'pojam ' || ((i * 48271 % 1000003) % (1 + i % 5000)), "
          "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-' || ((" + std::to_string(kPretraga) + " - i) * 365 / "
        + std::to_string(kPretraga) + ") || ' days'), '192.0.2.' || (i % 250), i % 40, i % 3, '' FROM n");
    sql("INSERT INTO ArtikliReview (Sifra, CustomerId, Rating, ReviewTitle, Review, Active, Created) " + n + std::to_string(kRecenzija)
        + ") SELECT printf('B%07d', 1 + i * 9 % " + std::to_string(kArtikala) + "), 5 + i % " + std::to_string(kKupaca)
        + ", i % 6, 'Naslov ' || i, 'Tekst recenzije ' || i, CASE WHEN i % 3 = 0 THEN 0 ELSE 1 END, "
          "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-' || ((" + std::to_string(kRecenzija) + " - i) * 1095 / "
        + std::to_string(kRecenzija) + ") || ' days') FROM n");
    sql("INSERT INTO MessageUser (CustomerId, Created, Title, Message, Revised) " + n + std::to_string(kPoruka)
        + ") SELECT 5 + i * 31 % " + std::to_string(kKupaca) + ", strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-' || (("
        + std::to_string(kPoruka) + " - i) * 365 / " + std::to_string(kPoruka)
        + ") || ' days'), 'Pitanje ' || i, 'Tekst pitanja ' || i, i % 2 FROM n");
    izvrsi(h, "COMMIT");
    izvrsi(h, "ANALYZE");
}

// One panel: its dataset, and the statement of its figure with the values it binds.
struct Panel {
    const char* ime;
    db::Dataset* data::TFData::*skup;
    const char* sql;
    std::function<std::vector<std::string>()> vrijednosti;
};

const char* const kVazeca = "COALESCE(h.Status, 0) NOT IN (SELECT s.id FROM OrderStatus s WHERE s.ValidOrder = 0)";

std::vector<std::string> zadnjih30()
{
    const QDate danas = QDate::currentDate();
    return {danas.addDays(-30).toString(Qt::ISODate).toStdString(), danas.addDays(1).toString(Qt::ISODate).toStdString()};
}

std::string s(const char* a, const char* b = "", const char* c = "")
{
    std::string t(a);
    const auto zamijeni = [&t](const char* sto, const char* cime) {
        const size_t i = t.find(sto);
        if (i != std::string::npos) t.replace(i, std::strlen(sto), cime);
    };
    zamijeni("%1", b);
    zamijeni("%2", c);
    return t;
}

std::vector<Panel> paneli()
{
    static const std::string najKupac = s(
        "SELECT k.id AS Id, k.PuniNaziv, k.Mjesto, k.Tel, g.Naziv, t.OrderTotal, t.OrderCount "
        "FROM (SELECT h.KorisnikId, SUM(h.SveUkupno) AS OrderTotal, COUNT(*) AS OrderCount "
        "FROM OrderHead h WHERE h.KorisnikId IS NOT NULL AND %1 GROUP BY h.KorisnikId ORDER BY OrderTotal DESC, h.KorisnikId LIMIT 20) t "
        "JOIN Korisnici k ON k.id = t.KorisnikId LEFT JOIN KorisniciGrupa g ON g.id = k.Grupa ORDER BY t.OrderTotal DESC, k.id",
        kVazeca);
    static const std::string zadnjiKupci = s(
        "SELECT k.id AS Id, k.PuniNaziv, k.RegDate, k.Mjesto, k.Tel, g.Naziv, "
        "(SELECT COALESCE(SUM(h.SveUkupno), 0) FROM OrderHead h WHERE h.KorisnikId = k.id AND %1) AS SumOrder "
        "FROM Korisnici k LEFT JOIN KorisniciGrupa g ON g.id = k.Grupa ORDER BY k.RegDate DESC, k.id DESC LIMIT 20",
        kVazeca);
    static const std::string zarada = s(
        "SELECT date(h.Datum) AS DatumNarudzbe, ROUND(SUM(h.SveUkupno), 2) AS ukupno FROM OrderHead h "
        "WHERE h.Datum >= ? AND h.Datum < ? AND %1 GROUP BY date(h.Datum) ORDER BY DatumNarudzbe",
        kVazeca);
    static const std::string prodaja = s(
        "SELECT t.Sifra AS sifra, COALESCE(a.artikl, (SELECT i.Artikl FROM OrderItem i WHERE i.Sifra = t.Sifra LIMIT 1)) AS artikl, "
        "t.Kolicina, t.UkupnaSuma FROM (SELECT i.Sifra, SUM(i.Kolicina) AS Kolicina, SUM(i.Ukupno) AS UkupnaSuma "
        "FROM OrderHead h JOIN OrderItem i ON i.OrderId = h.id WHERE h.Datum >= ? AND h.Datum < ? AND %1 AND i.Sifra IS NOT NULL "
        "GROUP BY i.Sifra ORDER BY UkupnaSuma DESC, i.Sifra LIMIT 20) t LEFT JOIN Artikli a ON a.sifra = t.Sifra "
        "ORDER BY t.UkupnaSuma DESC, t.Sifra",
        kVazeca);
    using D = data::TFData;
    const auto bez = [] { return std::vector<std::string>{}; };
    return {
        {"Dash_Info", &D::DashInfo,
         "SELECT (SELECT COUNT(*) FROM Korisnici) AS Korisnici, (SELECT COUNT(*) FROM Artikli) AS Artikli, "
         "(SELECT COUNT(*) FROM Kategorije WHERE PodkateId = 0) AS Kategorije, "
         "(SELECT COUNT(*) FROM Kategorije WHERE PodkateId <> 0) AS Podkategorije, (SELECT COUNT(*) FROM OrderHead) AS Narudzbe, "
         "(SELECT COUNT(*) FROM OrderHead WHERE Status = 1) AS NovaNarudzba, (SELECT COUNT(*) FROM OrderHead WHERE Status = 3) AS UObradi, "
         "(SELECT COUNT(*) FROM OrderHead WHERE Status IN (4, 5)) AS Rijeseno, "
         "(SELECT COUNT(*) FROM OrderHead WHERE Status = 7) AS KupacOdustao",
         bez},
        {"Dash_Order", &D::DashOrder,
         "SELECT h.id AS Id, h.SveUkupno AS Sveukupno, COALESCE(NULLIF(h.PuniNaziv, ''), k.PuniNaziv) AS Ime, h.Datum, "
         "h.id AS BrojNarudzbe FROM OrderHead h LEFT JOIN Korisnici k ON k.id = h.KorisnikId ORDER BY h.id DESC LIMIT 10",
         bez},
        {"Dash_OrderLast", &D::DashOrderLast,
         "SELECT h.id AS Id, COALESCE(NULLIF(h.PuniNaziv, ''), k.PuniNaziv) AS PuniNaziv, h.Datum, h.Mjesto, "
         "COALESCE(NULLIF(h.NazivGrupe, ''), g.Naziv) AS Naziv, s.Naziv AS StatusNaziv, h.SveUkupno FROM OrderHead h "
         "LEFT JOIN Korisnici k ON k.id = h.KorisnikId LEFT JOIN KorisniciGrupa g ON g.id = k.Grupa "
         "LEFT JOIN OrderStatus s ON s.id = h.Status ORDER BY h.id DESC LIMIT 20",
         bez},
        {"Dash_LastRegistered", &D::DashLastRegistered, zadnjiKupci.c_str(), bez},
        {"Dash_NajKupac", &D::DashNajKupac, najKupac.c_str(), bez},
        {"Dash_MostViewed", &D::DashMostViewed,
         "SELECT a.id AS Id, a.artikl, t.hits FROM (SELECT ArtiklId, COUNT(*) AS hits FROM ArtikliClick "
         "GROUP BY ArtiklId ORDER BY hits DESC, ArtiklId LIMIT 20) t JOIN Artikli a ON a.id = t.ArtiklId ORDER BY t.hits DESC, a.id",
         bez},
        {"Dash_ProdajaPoArtiklu", &D::DashProdajaPoArtiklu, prodaja.c_str(), zadnjih30},
        {"Dash_Search", &D::DashSearch,
         "SELECT ROW_NUMBER() OVER (ORDER BY COUNT(*) DESC, Term) AS Id, Term AS term, COUNT(*) AS zbroj FROM SearchLog "
         "WHERE Created >= ? AND Created < ? AND Term <> '' GROUP BY Term ORDER BY zbroj DESC, term LIMIT 20",
         zadnjih30},
        {"Dash_RezultatSearch", &D::DashRezultatSearch,
         "SELECT id, Term, Created, IpAddress AS ipaddress, ProductResult, NewsResult, Suggestion FROM SearchLog ORDER BY id DESC LIMIT 100",
         bez},
        {"Dash_Review", &D::DashReview,
         "SELECT k.PuniNaziv, a.artikl, r.Rating, r.Created, r.Active, r.Sifra AS sifra, r.id, r.ReviewTitle, r.Review "
         "FROM ArtikliReview r LEFT JOIN Korisnici k ON k.id = r.CustomerId LEFT JOIN Artikli a ON a.sifra = r.Sifra "
         "WHERE r.Created >= ? AND r.Created < ? ORDER BY r.Created DESC, r.id DESC LIMIT 100",
         zadnjih30},
        {"Dash_Message", &D::DashMessage,
         "SELECT m.id, k.PuniNaziv, m.Title, g.Naziv, m.Created, m.Revised, m.Message FROM MessageUser m "
         "LEFT JOIN Korisnici k ON k.id = m.CustomerId LEFT JOIN KorisniciGrupa g ON g.id = k.Grupa ORDER BY m.id DESC LIMIT 100",
         bez},
        {"Dash_BrojNarudzbi", &D::DashBrojNarudzbi,
         "SELECT date(Datum) AS DatumNarudzbe, COUNT(*) AS ukupno FROM OrderHead WHERE Datum >= ? AND Datum < ? "
         "GROUP BY date(Datum) ORDER BY DatumNarudzbe",
         zadnjih30},
        {"Dash_BrojKorisnika", &D::DashBrojKorisnika,
         "SELECT date(RegDate) AS DatumNarudzbe, COUNT(*) AS ukupno FROM Korisnici WHERE RegDate >= ? AND RegDate < ? "
         "GROUP BY date(RegDate) ORDER BY DatumNarudzbe",
         zadnjih30},
        {"Dash_ZaradaPoDanima", &D::DashZaradaPoDanima, zarada.c_str(), zadnjih30},
    };
}

// The statement on the C API: prepared once (as the program keeps its statements), every
// column of every row read as the program reads it. Returns the rows and the time of one run.
struct Sirovo {
    sqlite3* h = nullptr;
    sqlite3_stmt* st = nullptr;
    Sirovo(const QString& file, const char* sql)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("the shop file does not open");
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(h));
    }
    ~Sirovo()
    {
        sqlite3_finalize(st);
        sqlite3_close(h);
    }
    int citaj(const std::vector<std::string>& vrijednosti, std::string& prviRed)
    {
        for (size_t i = 0; i < vrijednosti.size(); ++i)
            sqlite3_bind_text(st, int(i + 1), vrijednosti[i].data(), int(vrijednosti[i].size()), SQLITE_TRANSIENT);
        int redova = 0;
        prviRed.clear();
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int stupaca = sqlite3_column_count(st);
            for (int c = 0; c < stupaca; ++c) {
                std::string v;
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: v = std::to_string(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: v = std::to_string(sqlite3_column_double(st, c)); break;
                case SQLITE_NULL: break;
                default: v = reinterpret_cast<const char*>(sqlite3_column_text(st, c)); break;
                }
                if (redova == 0) prviRed += v + '|';
            }
            ++redova;
        }
        sqlite3_reset(st);
        return redova;
    }
};

std::string prviRedSkupa(const db::Dataset& d)
{
    std::string t;
    if (d.isEmpty()) return t;
    for (int c = 0; c < d.columns().count(); ++c) {
        const QVariant v = d.valueAt(0, c);
        std::string x;
        if (v.isNull()) x.clear();
        else if (v.typeId() == QMetaType::Double) x = std::to_string(v.toDouble());
        else x = v.toString().toStdString();
        t += x + '|';
    }
    return t;
}

}  // namespace

void dashboardFigures(int runs)
{
    bench::uProcesu("--dashboard", runs, "dashboard");
}

int dashboardMain(int argc, char** argv)
{
    bench::bezZaslona();
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int runs = bench::brojPonavljanja(argc, argv);
    try {
        QTemporaryDir dir;
        if (!dir.isValid()) throw std::runtime_error("no temporary folder");
        const QString file = dir.filePath(u"ploca.db"_qs);
        std::printf("\nBuilding the dashboard shop: %d orders with %d lines, %d customers, %d articles, %d page views, "
                    "%d searches, %d reviews, %d questions\n",
                    kNarudzbi, kStavki, kKupaca, kArtikala, kPregleda, kPretraga, kRecenzija, kPoruka);
        std::fflush(stdout);
        const auto tGradnja = Clock::now();
        izgradi(file);
        std::printf("  built in %.1f s\n", msOd(tGradnja) / 1000.0);
        std::fflush(stdout);

        Glavna g;
        g.kreirajDataModule();
        db::ConnectionParams p;
        p.file = file;
        if (!g.prijava()->SpojiSeNaBazu(p, kKorisnik, kLozinka))
            throw std::runtime_error("login: " + g.poruke.join(u' ').toStdString());
        g.postaviFormu(u"GKontrolna"_qs, [](ui::Kontekst& gl) -> QWidget* { return new tools::TFDashBoard(gl); });
        g.resize(1400, 900);
        g.show();
        data::TFData& d = *g.FData;

        // The login of the dashboard's module: how long it holds the interface thread, how long
        // until every panel has its rows (read off that thread), and the longest the event loop
        // stood still meanwhile.
        tools::DashOsvjezavanje& citac = tools::DashOsvjezavanje::za(g);
        bench::Otkucaji otkucajiPrijave;
        otkucajiPrijave.pocni();
        auto t0 = Clock::now();
        g.session().KojiTag = 60;
        if (!g.prijava()->SpojiSeNaBazu(p, QString(), QString()))
            throw std::runtime_error("module login: " + g.poruke.join(u' ').toStdString());
        const double prijava = msOd(t0);
        if (!cekaj([&] { return !citac.radi(); }, 600000)) throw std::runtime_error("the panels were not read");
        const double otvaranje = msOd(t0);
        const double stankaPrijave = otkucajiPrijave.stani();
        for (db::Dataset* skup : d.dashboard())
            if (!skup->isOpen()) throw std::runtime_error(skup->name().toStdString() + " did not open");

        // (m) each panel: what the program does to read it again (the procedure on a connection
        // of its own, the rows into the dataset) against its statement on the C API; later the
        // same with the window taking the rows (grid, text, chart drawn again).
        db::Connection drugi(u"BenchPloca"_qs);
        drugi.open(p);
        struct Ishod {
            const char* ime;
            db::Dataset* skup;
            double program, sirovo, prikazano;
            bool isto;
        };
        const auto procitaj = [&drugi](db::Dataset& skup) {
            const auto t = Clock::now();
            const db::Dataset::Read citaj = skup.beginRefresh();
            skup.finishRefresh(citaj.run(drugi));
            return msOd(t);
        };
        std::vector<Ishod> ishodi;
        for (const Panel& panel : paneli()) {
            db::Dataset& skup = *(d.*panel.skup);
            Sirovo sirovo(file, panel.sql);
            std::vector<double> prog, sir;
            std::string prviSirovo;
            int redovaSirovo = 0;
            for (int run = 0; run <= runs; ++run) {
                const double a = procitaj(skup);
                t0 = Clock::now();
                redovaSirovo = sirovo.citaj(panel.vrijednosti(), prviSirovo);
                const double b = msOd(t0);
                if (run > 0) {
                    prog.push_back(a);
                    sir.push_back(b);
                }
            }
            const bool isto = redovaSirovo == skup.recordCount() && prviSirovo == prviRedSkupa(skup);
            ishodi.push_back({panel.ime, &skup, medijan(prog), medijan(sir), 0, isto});
        }

        // The command on the open datasets: the window built over them.
        t0 = Clock::now();
        g.izvrsiNaredbu(u"GKontrolna"_qs);
        QCoreApplication::processEvents();
        const double prozor = msOd(t0);
        auto* f = g.GPage->findChild<tools::TFDashBoard*>(u"FDashBoard"_qs);
        if (!f) throw std::runtime_error("the dashboard did not open: " + g.poruke.join(u' ').toStdString());
        for (Ishod& i : ishodi) {
            std::vector<double> prik;
            for (int run = 0; run <= runs; ++run) {
                const double c = procitaj(*i.skup);
                if (run > 0) prik.push_back(c);
            }
            i.prikazano = medijan(prik);
        }

        // (n) F5 on the open dashboard: all fourteen read off the interface thread while a 10 ms
        // timer measures how long the event loop stalls.
        std::vector<double> f5, stanke;
        for (int run = 0; run < std::max(1, runs / 2); ++run) {
            double najduza = 0;
            QElapsedTimer od;
            QTimer otkucaj;
            otkucaj.setInterval(10);
            QObject::connect(&otkucaj, &QTimer::timeout, [&] {
                najduza = std::max(najduza, double(od.nsecsElapsed()) / 1e6);
                od.restart();
            });
            const auto t0 = Clock::now();
            od.start();
            otkucaj.start();
            f->osvjeziSve();
            if (!cekaj([f] { return !f->radi(); }, 600000)) throw std::runtime_error("F5 did not finish");
            otkucaj.stop();
            f5.push_back(msOd(t0));
            stanke.push_back(najduza);
        }
        const double stanka = *std::max_element(stanke.begin(), stanke.end());

        std::printf("\nDashboard on %d orders and %d customers (%d runs, medians; times in ms)\n", kNarudzbi, kKupaca, runs);
        std::printf("  %-44s %10s %10s %7s  %-15s %s\n", "panel read again", "program", "C API", "ratio", "goal", "shown");
        std::printf("  %s\n", std::string(100, '-').c_str());
        bool sviPaneli = true;
        for (const Ishod& i : ishodi) {
            const double omjer = i.program / i.sirovo;
            const bool ok = omjer <= kCiljPanela && i.isto;
            sviPaneli = sviPaneli && ok;
            std::printf("  (m) %-40s %7.2f ms %7.2f ms %7.2f  <= %.2f: %-7s %7.2f ms%s\n", i.ime, i.program, i.sirovo, omjer,
                        kCiljPanela, ok ? "met" : "NOT met", i.prikazano, i.isto ? "" : " (the C API read other rows)");
        }
        std::printf("  %-56s %7.1f ms\n", "the module's login on the interface thread", prijava);
        std::printf("  %-56s %7.1f ms\n", "    until the fourteen are open (read off that thread)", otvaranje);
        std::printf("  %-56s %7.1f ms %21s  < %.0f ms: %s\n", "    longest gap of the event loop (5 ms timer)", stankaPrijave, "",
                    kCiljStanke, stankaPrijave < kCiljStanke ? "met" : "NOT met");
        std::printf("  %-56s %7.1f ms\n", "the window built over them", prozor);
        std::printf("  %-56s %7.1f ms\n", "(n) F5: all fourteen read again and shown", medijan(f5));
        std::printf("  %-56s %7.1f ms %21s  < %.0f ms: %s\n", "    longest gap of the event loop (10 ms timer)", stanka, "", kCiljStanke,
                    stanka < kCiljStanke ? "met" : "NOT met");
        if (!g.poruke.isEmpty()) std::printf("  messages: %s\n", qPrintable(g.poruke.join(u" | "_qs)));
        std::printf("Goal (every panel at most %.2fx its C API statement, the window responsive while the login and F5 read): %s\n",
                    kCiljPanela, sviPaneli && stanka < kCiljStanke && stankaPrijave < kCiljStanke ? "met" : "not met");
        std::fflush(stdout);
        g.closeAllTabs();
        drugi.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error in the dashboard figures: %s\n", e.what());
        return 2;
    }
    return 0;
}
