// (k) the article card with 50 pictures against one without, and (l) 20 pictures uploaded, on
// the embedded demo shop with its web site. See bench_slike.h.
#include "bench_slike.h"
#include "bench_proces.h"

#include "../tests/support/PrijavaFtp.h"
#include "../tests/support/PythonServer.h"
#include "catalog/Artikl.h"
#include "catalog/ArtiklSlike.h"
#include "catalog_detail/SlikaDodaj.h"
#include "common/Lozinka.h"
#include "common/Secrets.h"
#include "data/ApiSlika.h"
#include "data/Data.h"
#include "data/Session.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "embedded/EmbeddedShop.h"
#include "net/Ftp.h"
#include "shell/Glavna.h"
#include "shell/Profiles.h"
#include "shell/Settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using bench::Clock;
using bench::Glavna;
using bench::medijan;
using bench::msOd;
using bench::cekaj;

constexpr int kSlika = 50;           // pictures of the article whose card is opened
constexpr int kSlanje = 20;          // pictures uploaded in one go
constexpr int kOstalihRedova = 1000000;   // picture rows of other articles
constexpr double kCiljKartice = 1.5;      // card with pictures / card without
constexpr double kCiljStanke = 100.0;     // longest gap of a 10 ms timer while uploading, ms
const QString kKorisnik = u"admin"_qs;
const QString kLozinka = u"Bench-slike-1"_qs;
const QString kFtpKorisnik = u"web"_qs;
const QString kFtpLozinka = u"Bench-ftp-1"_qs;

void slikaUDatoteku(const QString& datoteka, int w, int h, quint32 sjeme, int kvaliteta)
{
    QImage x(w, h, QImage::Format_RGB32);
    QRandomGenerator r(sjeme);
    for (int y = 0; y < h; ++y) {
        auto* red = reinterpret_cast<QRgb*>(x.scanLine(y));
        for (int i = 0; i < w; ++i) red[i] = r.generate() | 0xff000000u;
    }
    if (!x.save(datoteka, "JPG", kvaliteta)) throw std::runtime_error("cannot write a picture");
}

struct Trgovina {
    QTemporaryDir dir;
    QString file = dir.filePath(u"trgovina.db"_qs);
    QString web = dir.filePath(u"web"_qs);
    PythonServer ftp, app;
    std::unique_ptr<Glavna> g;
    QString webUrl;
    qint64 saSlikama = 0, bezSlika = 0, zaSlanje = 0;   // article ids
    QString sifraSaSlikama, sifraZaSlanje;

    Trgovina()
    {
        embedded::registerProcedures();
        embedded::createDemoShop(file, kKorisnik, common::hashLozinke(kLozinka));
        QDir().mkpath(web + u"/slike/obrada"_qs);
        QDir().mkpath(web + u"/slike/male"_qs);
        QDir().mkpath(web + u"/slike/velike"_qs);
        QString error;
        if (!ftp.start(QStringLiteral(FTP_SERVER_SCRIPT), {u"--root"_qs, web, u"--user"_qs, kFtpKorisnik, u"--password"_qs, kFtpLozinka},
                       error))
            throw std::runtime_error("FTP server: " + error.toStdString());
        if (!app.start(QStringLiteral(WEBAPP_SCRIPT), {u"--root"_qs, web, u"--db"_qs, file}, error))
            throw std::runtime_error("web application: " + error.toStdString());
        webUrl = u"http://127.0.0.1:"_qs + QString::number(app.port());
        {
            db::Connection c(u"BenchSlikePriprema"_qs);
            db::ConnectionParams p;
            p.file = file;
            c.open(p);
            c.execute(u"UPDATE Parametri SET WebUrl = ?, PathRoot = '/'"_qs, {webUrl});
            const db::ResultSet ids = c.query(u"SELECT id, sifra FROM Artikli ORDER BY id LIMIT 3"_qs);
            saSlikama = ids.value(0, 0).toLongLong();
            sifraSaSlikama = ids.value(0, 1).toString();
            bezSlika = ids.value(1, 0).toLongLong();
            zaSlanje = ids.value(2, 0).toLongLong();
            sifraZaSlanje = ids.value(2, 1).toString();
            // The shop's other pictures: the table is large, the card reads its article's.
            c.execute(u"INSERT INTO Slike (sifra, Slika, broj, Promo) "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                      "SELECT 'OSTALO-' || (i / 8), 'ostalo-' || i || '.jpg', i % 8, 0 FROM n"_qs,
                      {kOstalihRedova});
            for (int i = 0; i < kSlika; ++i) {
                const QString ime = u"p%1.jpg"_qs.arg(i, 2, 10, QLatin1Char('0'));
                // The card's gallery shows the big pictures; the small ones are the site's.
                for (const QString& mapa : {u"/slike/velike/"_qs, u"/slike/male/"_qs})
                    slikaUDatoteku(web + mapa + ime, 200, 200, quint32(i + 1), 85);
                c.execute(u"INSERT INTO Slike (sifra, Slika, broj, Promo) VALUES (?, ?, ?, 0)"_qs, {sifraSaSlikama, ime, i + 1});
            }
        }
        g = std::make_unique<Glavna>();
        if (!prijavaSFtpom(*g, u"Bench"_qs, file, ftp.port(), kFtpKorisnik, kFtpLozinka, kKorisnik, kLozinka))
            throw std::runtime_error("login: " + g->poruke.join(u' ').toStdString());
    }
};

struct Kartica {
    double prikazana = 0;   // ms until the card is shown with its gallery built
    double sveSlike = 0;    // ms until every thumbnail is in
};

// Opens the card of article `id`, shows its pictures page and clicks "Pregled slika".
Kartica otvoriKarticu(Glavna& g, qint64 id, int slika)
{
    Kartica k;
    const auto t0 = Clock::now();
    auto f = std::make_unique<catalog::TFArtikl>(g, shell::Prava{1, 1, 1, 1});
    if (!f->otvori(id)) throw std::runtime_error("the article does not open");
    f->show();
    auto* stranice = f->findChild<QTabWidget*>(u"PageDonji"_qs);
    for (int i = 0; i < stranice->count(); ++i)
        if (stranice->tabText(i) == u"  Pregled slika  "_qs) stranice->setCurrentIndex(i);
    f->findChild<QPushButton*>(u"PregledSlikaBtn"_qs)->click();
    QCoreApplication::processEvents();
    k.prikazana = msOd(t0);
    catalog::GalerijaSlika* gal = f->galerija();
    if (gal->slicice().size() != slika) throw std::runtime_error("the gallery does not hold the article's pictures");
    if (!cekaj([gal, slika] { return gal->gotovih() == slika; }, 120000)) throw std::runtime_error("the thumbnails did not arrive");
    k.sveSlike = msOd(t0);
    for (catalog::Slicica* s : gal->slicice())
        if (!s->ucitana()) throw std::runtime_error("a thumbnail has no picture");
    f->close();
    f.reset();
    cekaj([] { return catalog::GalerijaSlika::bazen()->activeThreadCount() == 0; }, 60000);
    return k;
}

// The card's picture query alone, on the C API.
double sirovoPSlike(const QString& file, const QString& sifra)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("the shop file does not open");
    sqlite3_stmt* st = nullptr;
    const char* sql = "SELECT id, sifra, Slika, broj, Promo FROM Slike WHERE sifra = ? ORDER BY broj, id";
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(h));
    const QByteArray s = sifra.toUtf8();
    std::vector<double> v;
    for (int run = 0; run < 21; ++run) {
        const auto t0 = Clock::now();
        sqlite3_bind_text(st, 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        int n = 0;
        std::vector<std::string> imena;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sqlite3_column_int64(st, 0);
            imena.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            sqlite3_column_int(st, 3);
            ++n;
        }
        sqlite3_reset(st);
        if (n != kSlika) throw std::runtime_error("the C API read another number of pictures");
        if (run > 0) v.push_back(msOd(t0));
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return medijan(v);
}

struct Slanje {
    double ms = 0;
    int napredaka = 0;         // progress updates of the bar
    double najduzaStanka = 0;  // longest gap between ticks of a 10 ms timer
    int spremljeno = 0;        // pictures the web application stored
};

Slanje posaljiSlike(Trgovina& t)
{
    QTemporaryDir izvor;
    QStringList datoteke;
    for (int i = 0; i < kSlanje; ++i) {
        const QString d = izvor.filePath(u"Slika broj %1.JPG"_qs.arg(i + 1));
        slikaUDatoteku(d, 640, 480, quint32(1000 + i), 95);
        datoteke << d;
    }
    Glavna& g = *t.g;
    data::TFData& d = *g.FData;
    if (!d.otvoriArtikl(t.zaSlanje)) throw std::runtime_error("the article does not open");

    // The road a user takes: the add-picture dialog, "upload with processing", the 20 files chosen.
    catalog_detail::TFSlikaDodaj f(g, catalog_detail::TFSlikaDodaj::Nacin::Artikl, t.sifraZaSlanje, u"Bench"_qs);
    f.odaberiDatoteke = [&datoteke](catalog_detail::TFSlikaDodaj::Dijalog, bool) { return datoteke; };
    f.show();
    QCoreApplication::processEvents();

    Slanje s;
    QObject kontekst;
    QObject::connect(g.clFtp1, &net::FtpSession::progress, &kontekst, [&s] { ++s.napredaka; });
    QElapsedTimer od;
    QTimer otkucaj;
    otkucaj.setInterval(10);
    QObject::connect(&otkucaj, &QTimer::timeout, &kontekst, [&] {
        s.najduzaStanka = std::max(s.najduzaStanka, double(od.nsecsElapsed()) / 1e6);
        od.restart();
    });
    const auto t0 = Clock::now();
    od.start();
    otkucaj.start();
    f.sObradom();
    if (!cekaj([&f] { return !f.saljem() && !f.isVisible(); }, 600000)) throw std::runtime_error("the upload did not end");
    otkucaj.stop();
    s.najduzaStanka = std::max(s.najduzaStanka, double(od.nsecsElapsed()) / 1e6);
    s.ms = msOd(t0);
    s.spremljeno = d.Baza.scalar(u"SELECT COUNT(*) FROM Slike WHERE sifra = ?"_qs, {t.sifraZaSlanje}).toInt();
    return s;
}

}  // namespace

void slikeFigures(int runs)
{
    bench::uProcesu("--slike", runs, "picture");
}

int slikeMain(int argc, char** argv)
{
    bench::bezZaslona();
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int runs = bench::brojPonavljanja(argc, argv);
    try {
        std::printf("\nBuilding the demo shop with %d picture rows and its web site (FTP server, web application)\n",
                    kOstalihRedova + kSlika);
        std::fflush(stdout);
        Trgovina t;

        // (k) warmed once each, then alternating.
        otvoriKarticu(*t.g, t.saSlikama, kSlika);
        otvoriKarticu(*t.g, t.bezSlika, 0);
        std::vector<double> sa, bez, sveSlike;
        for (int run = 0; run < runs; ++run) {
            const Kartica k = otvoriKarticu(*t.g, t.saSlikama, kSlika);
            sa.push_back(k.prikazana);
            sveSlike.push_back(k.sveSlike);
            bez.push_back(otvoriKarticu(*t.g, t.bezSlika, 0).prikazana);
        }
        const double sirovo = sirovoPSlike(t.file, t.sifraSaSlikama);
        const double omjer = medijan(sa) / medijan(bez);

        // (l)
        const Slanje s = posaljiSlike(t);

        std::printf("\nArticle card pictures (%d runs, medians; times in ms)\n", runs);
        std::printf("  %-56s %10s %10s %7s  %s\n", "work", "with", "without", "ratio", "goal");
        std::printf("  %s\n", std::string(100, '-').c_str());
        std::printf("  %-56s %7.1f ms %7.1f ms %7.2f  <= %.2f: %s\n", "(k) card shown with its gallery, 50 pictures / none",
                    medijan(sa), medijan(bez), omjer, kCiljKartice, omjer <= kCiljKartice ? "met" : "NOT met");
        std::printf("  %-56s %7.3f ms\n", "    the picture query alone on the SQLite C API", sirovo);
        std::printf("  %-56s %7.1f ms\n", "    until all 50 thumbnails are in (from opening)", medijan(sveSlike));
        std::printf("  %-56s %7.1f s  %d progress updates, %d of %d stored\n", "(l) 20 pictures through the add-picture dialog",
                    s.ms / 1000.0, s.napredaka, s.spremljeno, kSlanje);
        std::printf("  %-56s %7.1f ms %21s  < %.0f ms: %s\n", "    longest gap of the event loop (10 ms timer)", s.najduzaStanka, "",
                    kCiljStanke, s.najduzaStanka < kCiljStanke ? "met" : "NOT met");
        if (!t.g->poruke.isEmpty()) std::printf("  messages: %s\n", qPrintable(t.g->poruke.join(u" | "_qs)));
        std::printf("Goal (card with pictures at most %.2fx, the window responsive while uploading): %s\n", kCiljKartice,
                    omjer <= kCiljKartice && s.najduzaStanka < kCiljStanke ? "met" : "not met");
        std::fflush(stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error in the picture figures: %s\n", e.what());
        return 2;
    }
    return 0;
}
