#include "catalog_detail/PutSlike.h"

#include "common/System.h"
#include "data/ApiSlika.h"
#include "data/Data.h"
#include "db/Dataset.h"
#include "net/Ftp.h"
#include "net/Http.h"
#include "ui/Kontekst.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <limits>

namespace catalog_detail {

PutSlikeGreska::PutSlikeGreska(const QString& poruka) : std::runtime_error(poruka.toStdString()) {}

QString PutSlikeGreska::poruka() const { return QString::fromStdString(what()); }

PutSlike::PutSlike(ui::Kontekst& glavna) : m_g(glavna) {}

QString PutSlike::webUrl() const
{
    return m_g.WebUrl();
}

QString PutSlike::pathRoot() const
{
    return m_g.PathRoot();
}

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

}  // namespace

QString PutSlike::posalji(const QString& lokalnaDatoteka, const std::function<QString(const QString&)>& adresa,
                          int pauzaMs, const QString& ime)
{
    m_g.setStatusText(u"Spajam se na FTP. Pričekajte trenutak"_qs);
    Cekanje c(m_g);
    const QString naziv = ime.isEmpty() ? data::ApiSlika::ImeSlike(lokalnaDatoteka) : ime;
    const QString mapa = data::ApiSlika::MapaObrade(pathRoot());
    if (!m_g.ftp().isOpen())
        throw PutSlikeGreska(u"Veza s FTP serverom nije otvorena, slika „%1“ nije poslana."_qs.arg(naziv));
    try {
        m_g.ftp().cd(mapa);
    } catch (const net::FtpError& e) {
        throw PutSlikeGreska(u"Mapa za obradu slika „%1“ na FTP serveru nije dostupna:\n%2"_qs.arg(mapa, e.message()));
    }
    QDir().mkpath(m_g.mape().velike);
    const QString staged = QDir(m_g.mape().velike).filePath(naziv);
    // A file already in the staging folder under its web name (a downloaded picture) stays as it is.
    if (QFileInfo(lokalnaDatoteka).absoluteFilePath() != QFileInfo(staged).absoluteFilePath()) {
        common::ObrisiAkoPostoji(staged);
        if (!QFile::copy(lokalnaDatoteka, staged))
            throw PutSlikeGreska(u"Slika „%1“ ne može se pripremiti za slanje u mapi „%2“."_qs.arg(
                QDir::toNativeSeparators(lokalnaDatoteka), QDir::toNativeSeparators(m_g.mape().velike)));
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
    QString odgovor;
    net::HttpsGetWait(adresa(naziv), odgovor);
    pauza(pauzaMs);
    common::ObrisiAkoPostoji(staged);
    m_g.progress(0, 0);
    return naziv;
}

}  // namespace catalog_detail
