#include "catalog_detail/PutSlike.h"

#include "common/System.h"
#include "data/ApiSlika.h"
#include "data/Data.h"
#include "db/Connection.h"
#include "db/Errors.h"
#include "net/Ftp.h"
#include "net/Http.h"
#include "ui/Kontekst.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QThreadPool>
#include <QTimer>
#include <exception>
#include <limits>
#include <memory>

namespace catalog_detail {

PutSlikeGreska::PutSlikeGreska(const QString& poruka) : std::runtime_error(poruka.toStdString()) {}

QString PutSlikeGreska::poruka() const { return QString::fromStdString(what()); }

namespace {

// Busy cursor for the length of one file.
struct Cekanje {
    ui::Kontekst& g;
    explicit Cekanje(ui::Kontekst& glavna) : g(glavna) { g.cekanje(true); }
    ~Cekanje() { g.cekanje(false); }
};

void pauza(int ms)
{
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// True when the JPEG data ends as a JPEG ends: the segments follow each other whole and the
// end-of-image marker comes after the last scan.
bool cijeliJpeg(const QByteArray& b)
{
    const auto u = [&b](qsizetype i) { return uchar(b.at(i)); };
    if (b.size() < 4 || u(0) != 0xFF || u(1) != 0xD8) return false;
    qsizetype i = 2;
    for (;;) {
        // The next marker; bytes that are none (a sloppy writer's) are passed over as a decoder does.
        i = b.indexOf('\xFF', i);
        if (i < 0) return false;
        while (i < b.size() && u(i) == 0xFF) ++i;
        if (i >= b.size()) return false;
        const uchar oznaka = u(i++);
        if (oznaka == 0xD9) return true;
        if (oznaka == 0x00 || oznaka == 0x01 || (oznaka >= 0xD0 && oznaka <= 0xD7)) continue;   // no length
        if (i + 2 > b.size()) return false;
        const qsizetype duljina = (qsizetype(u(i)) << 8) | u(i + 1);
        if (duljina < 2 || i + duljina > b.size()) return false;
        i += duljina;
        if (oznaka != 0xDA) continue;
        // The scan's coded data runs to the first marker that is neither a stuffed 0xFF nor a restart.
        for (;;) {
            i = b.indexOf('\xFF', i);
            if (i < 0 || i + 1 >= b.size()) return false;
            const uchar sljedeci = u(i + 1);
            if (sljedeci == 0x00 || (sljedeci >= 0xD0 && sljedeci <= 0xD7)) {
                i += 2;
                continue;
            }
            if (sljedeci == 0xFF) {
                ++i;
                continue;
            }
            break;
        }
    }
}

}  // namespace

ProvjeraSlike ProvjeriSliku(const QString& datoteka, const QString& naziv)
{
    const QString ime = naziv.isEmpty() ? QDir::toNativeSeparators(datoteka) : naziv;
    ProvjeraSlike p;
    QFile f(datoteka);
    if (!f.open(QIODevice::ReadOnly)) {
        p.poruka = u"Datoteka „%1“ ne može se pročitati i neće biti poslana:\n%2"_qs.arg(ime, f.errorString());
        return p;
    }
    QByteArray bajtovi = f.readAll();
    f.close();
    QBuffer izvor(&bajtovi);
    izvor.open(QIODevice::ReadOnly);
    QImageReader citac(&izvor);
    const QByteArray format = citac.format();
    if (format.isEmpty()) {
        p.poruka = u"Datoteka „%1“ nije slika i neće biti poslana."_qs.arg(ime);
        return p;
    }
    p.prepoznata = true;
    const QSize velicina = citac.size();
    if (citac.read().isNull()) {
        const qint64 granica = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        if (granica > 0 && velicina.isValid() && qint64(velicina.width()) * velicina.height() * 4 > granica)
            p.poruka = u"Slika „%1“ je prevelika (%2 × %3 px) i neće biti poslana."_qs.arg(ime)
                           .arg(velicina.width())
                           .arg(velicina.height());
        else
            p.poruka = u"Slika „%1“ je oštećena ili nepotpuna i neće biti poslana."_qs.arg(ime);
        return p;
    }
    if (format == "jpeg" && !cijeliJpeg(bajtovi)) {
        p.poruka = u"Slika „%1“ je oštećena ili nepotpuna i neće biti poslana."_qs.arg(ime);
        return p;
    }
    p.slika = true;
    return p;
}

void uPozadini(const std::function<void()>& posao)
{
    struct Stanje {
        bool gotovo = false;
        std::exception_ptr greska;
    };
    auto stanje = std::make_shared<Stanje>();
    QObject ovdje;   // the answer comes back to this thread
    QEventLoop petlja;
    QThreadPool::globalInstance()->start([&posao, &ovdje, &petlja, stanje] {
        std::exception_ptr greska;
        try {
            posao();
        } catch (...) {
            greska = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &ovdje,
            [&petlja, stanje, greska] {
                stanje->gotovo = true;
                stanje->greska = greska;
                petlja.quit();
            },
            Qt::QueuedConnection);
    });
    while (!stanje->gotovo) petlja.exec(QEventLoop::ExcludeUserInputEvents);
    if (stanje->greska) std::rethrow_exception(stanje->greska);
}

PutSlike::PutSlike(ui::Kontekst& glavna) : m_g(glavna) {}

QString PutSlike::webUrl() const
{
    return m_g.WebUrl();
}

QString PutSlike::pathRoot() const
{
    return m_g.PathRoot();
}

QString PutSlike::imeZa(const QString& lokalnaDatoteka)
{
    return slobodno(data::ApiSlika::ImeSlike(lokalnaDatoteka));
}

QString PutSlike::slobodno(const QString& ime)
{
    QString novo;
    try {
        novo = data::ApiSlika::SlobodnoImeSlike(m_g.podaci()->Baza, ime, m_dana);
    } catch (const db::DbError& e) {
        throw PutSlikeGreska(e.message());
    }
    m_dana << novo;
    return novo;
}

PutSlike::Poslana PutSlike::posalji(const QString& lokalnaDatoteka, const std::function<QString(const QString&)>& adresa,
                                    int pauzaMs, const QString& ime)
{
    m_g.setStatusText(u"Spajam se na FTP. Pričekajte trenutak"_qs);
    Cekanje c(m_g);
    const QString naziv = ime.isEmpty() ? imeZa(lokalnaDatoteka) : ime;
    const QString mapa = data::ApiSlika::MapaObrade(pathRoot());
    if (!m_g.ftp().isOpen())
        throw PutSlikeGreska(u"Veza s FTP serverom nije otvorena, slika „%1“ nije poslana."_qs.arg(naziv));
    try {
        m_g.ftp().cd(mapa);
    } catch (const net::FtpError& e) {
        throw PutSlikeGreska(u"Mapa za obradu slika „%1“ na FTP serveru nije dostupna:\n%2"_qs.arg(mapa, e.message()));
    }
    const QString velike = m_g.mape().velike;
    const QString staged = QDir(velike).filePath(naziv);
    // A file already in the staging folder under its web name (a downloaded picture) stays as it is.
    if (QFileInfo(lokalnaDatoteka).absoluteFilePath() != QFileInfo(staged).absoluteFilePath()) {
        bool kopirano = false;
        uPozadini([&] {
            QDir().mkpath(velike);
            common::ObrisiAkoPostoji(staged);
            kopirano = QFile::copy(lokalnaDatoteka, staged);
        });
        if (!kopirano)
            throw PutSlikeGreska(u"Slika „%1“ ne može se pripremiti za slanje u mapi „%2“."_qs.arg(
                QDir::toNativeSeparators(lokalnaDatoteka), QDir::toNativeSeparators(velike)));
    }
    try {
        m_g.progress(0, int(std::min<qint64>(common::DohvatiVelicinuDatoteke(staged), std::numeric_limits<int>::max())));
        m_g.ftp().upload(staged, naziv);
    } catch (const net::FtpError& e) {
        m_g.progress(0, 0);
        throw PutSlikeGreska(u"Slanje slike „%1“ na FTP server nije uspjelo:\n%2"_qs.arg(naziv, e.message()));
    } catch (const common::FileError& e) {
        throw PutSlikeGreska(e.message());
    }
    Poslana p;
    p.ime = naziv;
    p.prihvacena = data::ApiSlika::Pozovi(adresa(naziv), net::kHttpsGetWaitPauseMs);
    pauza(pauzaMs);
    common::ObrisiAkoPostoji(staged);
    m_g.progress(0, 0);
    return p;
}

}  // namespace catalog_detail
