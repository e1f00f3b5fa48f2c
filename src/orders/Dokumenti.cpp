#include "orders/Dokumenti.h"

#include "data/Data.h"
#include "data/Narudzbe.h"
#include "data/Pravila.h"
#include "db/Connection.h"
#include "db/Errors.h"
#include "izvjestaji/Ispis.h"
#include "ui/Kontekst.h"
#include "ui/Pokusaj.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSettings>
#include <QUrl>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#endif

namespace orders {

namespace {

db::Connection& bazaNarudzbi(ui::Kontekst& g)
{
    return g.podaci()->Baza;
}

// A step of an export: the report's and the database's errors in the user's words.
bool pokusajIzvozaNarudzbe(ui::Kontekst& g, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const izvjestaji::Greska& e) {
        g.upozorenje(e.poruka());
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        g.upozorenje(e.message());
    }
    return false;
}

QString webUrlTrgovine(ui::Kontekst& g)
{
    const QString url = g.WebUrl().trimmed();
    if (url.isEmpty())
        g.upozorenje(u"Adresa web trgovine nije upisana.\nUpišite polje \"WebUrl\" u parametrima trgovine."_qs);
    return url;
}

void otvoriWebAdresu(ui::Kontekst& g, const QString& adresa)
{
    if (!QDesktopServices::openUrl(QUrl(adresa)))
        g.upozorenje(u"Preglednik nije otvoren: sustav nema program za web adrese."_qs);
}

// Why a request failed, without its address (it carries the order's link).
QString razlogGreskeWeba(const QNetworkReply& r, int status)
{
    if (status > 0) return u"Web poslužitelj je odgovorio kodom %1."_qs.arg(status);
    switch (r.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return u"Web poslužitelj je odbio vezu."_qs;
    case QNetworkReply::HostNotFoundError:
        return u"Web poslužitelj nije pronađen."_qs;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return u"Web poslužitelj nije odgovorio na vrijeme."_qs;
    case QNetworkReply::SslHandshakeFailedError:
        return u"Sigurna veza s web poslužiteljem nije uspostavljena."_qs;
    default:
        return u"Veza s web poslužiteljem nije uspjela."_qs;
    }
}

}  // namespace

izvjestaji::Izvor izvorNarudzbe(const Narudzba& n)
{
    return [n](const QString& traka, const QVariantMap&) -> QList<QVariantMap> {
        if (traka == u"ROrderHead"_qs) return {n.glava};
        if (traka == u"ROrderItem"_qs) return n.stavke;
        return {};
    };
}

izvjestaji::Izvor izvorNarudzbe(db::Connection& c, const QVariant& id)
{
    return izvorNarudzbe(data::procitajNarudzbu(c, id));
}

QString adresaKarteNarudzbe(ui::Kontekst& g, const QVariantMap& glava)
{
    QString karta = g.postavke().value(QLatin1String(kKljucKarte)).toString().trimmed();
    if (karta.isEmpty()) karta = QLatin1String(kZadanaKarta);
    return data::adresaKarte(karta, glava.value(u"DAdresa"_qs).toString(), glava.value(u"DPosta"_qs).toString(),
                             glava.value(u"DMjesto"_qs).toString());
}

void zapisiPdfNarudzbe(ui::Kontekst& g, const QVariant& id, const QString& datoteka)
{
    izvjestaji::zapisiPdf(g, QString::fromLatin1(kPredlozakNarudzbe), izvorNarudzbe(bazaNarudzbi(g), id), {}, datoteka);
}

namespace {

QString dijalogSpremanja(QWidget* roditelj, const QString& filter, const QString& predlozeno)
{
    static QString mapa = QDir::homePath();
    if (!QDir(mapa).exists()) mapa = QDir::homePath();   // the last folder may be gone
    QFileDialog d(roditelj, u"Spremi kao"_qs, mapa, filter);
    d.setObjectName(u"SpremiKao"_qs);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    const QString nastavak = QFileInfo(predlozeno).suffix();
    d.setDefaultSuffix(nastavak);
    d.selectFile(predlozeno);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    QString datoteka = d.selectedFiles().constFirst();
    if (QFileInfo(datoteka).suffix().isEmpty() && !nastavak.isEmpty()) datoteka += u'.' + nastavak;
    mapa = QFileInfo(datoteka).absolutePath();
    return datoteka;
}

}  // namespace

IzborSpremanja& izborSpremanja()
{
    static IzborSpremanja izbor = dijalogSpremanja;
    return izbor;
}

QString spremiKao(QWidget* roditelj, const QString& filter, const QString& predlozeno)
{
    return izborSpremanja()(roditelj, filter, predlozeno);
}

void ponudiOtvaranje(ui::Kontekst& g, const QString& datoteka)
{
    if (g.pitanje(u"Kreirana je datoteka\r\n"_qs + QDir::toNativeSeparators(datoteka) + u"\r\n\r\nŽelite li otvoriti datoteku?"_qs))
        QDesktopServices::openUrl(QUrl::fromLocalFile(datoteka));
}

void ispisiNarudzbu(ui::Kontekst& g, const QVariant& id)
{
    Narudzba n;
    if (!ui::pokusaj(g, [&] { n = data::procitajNarudzbu(bazaNarudzbi(g), id); })) return;
    const QString karta = adresaKarteNarudzbe(g, n.glava);
    const izvjestaji::Izvor narudzba = izvorNarudzbe(n);
    // The link shows only where the map address is set: band "Karta" has its one row then.
    const izvjestaji::Izvor izvor = [narudzba, karta](const QString& traka, const QVariantMap& nad) -> QList<QVariantMap> {
        if (traka == u"Karta"_qs) {
            QVariantMap r;
            r.insert(u"QRAdresa"_qs, karta);
            return {r};
        }
        return narudzba(traka, nad);
    };
    izvjestaji::prikaziIzvjestaj(g, QString::fromLatin1(kPredlozakNarudzbe), izvor,
                                 {{u"QRAdresa"_qs, karta}, {u"Naslov"_qs, u"Narudžba "_qs + QString::number(id.toLongLong())}});
}

void ispisiAdresuDostave(ui::Kontekst& g, const QVariant& id)
{
    izvjestaji::Izvor izvor;
    if (!ui::pokusaj(g, [&] { izvor = izvorNarudzbe(bazaNarudzbi(g), id); })) return;
    izvjestaji::prikaziIzvjestaj(g, QString::fromLatin1(kPredlozakAdrese), izvor,
                                 {{u"Naslov"_qs, u"Adresa dostave - narudžba "_qs + QString::number(id.toLongLong())}});
}

void izveziPdf(ui::Kontekst& g, const QVariant& id)
{
    const QString datoteka = spremiKao(g.prozor(), u"PDF (*.pdf)"_qs, data::imeIzvozaNarudzbe(id, u".pdf"_qs));
    if (datoteka.isEmpty()) return;
    g.cekanje(true);
    const bool gotovo = pokusajIzvozaNarudzbe(g, [&] { zapisiPdfNarudzbe(g, id, datoteka); });
    g.cekanje(false);
    if (gotovo) ponudiOtvaranje(g, datoteka);
}

void izveziXml(ui::Kontekst& g, const QVariant& id)
{
    const QString datoteka = spremiKao(g.prozor(), u"XML (*.xml)"_qs, data::imeIzvozaNarudzbe(id, u".xml"_qs));
    if (datoteka.isEmpty()) return;
    QString xml;
    g.cekanje(true);
    const bool procitano = ui::pokusaj(g, [&] { xml = data::xmlNarudzbe(bazaNarudzbi(g), id); });
    g.cekanje(false);
    if (!procitano) return;
    QSaveFile f(datoteka);
    const QByteArray bajtovi = data::xmlDatoteka(xml);
    if (!f.open(QIODevice::WriteOnly) || f.write(bajtovi) != bajtovi.size() || !f.commit()) {
        g.upozorenje(u"Datoteka nije zapisana: \"%1\".\n%2"_qs.arg(QDir::toNativeSeparators(datoteka), f.errorString()));
        return;
    }
    ponudiOtvaranje(g, datoteka);
}

void webPdf(ui::Kontekst& g, const QVariantMap& red)
{
    const QString url = webUrlTrgovine(g);
    if (url.isEmpty()) return;
    const QVariant id = red.value(u"id"_qs);
    const QString orderLink = red.value(u"OrderLink"_qs).toString();
    QString prefiks;
    if (!ui::pokusaj(g, [&] { prefiks = data::prefiksNarudzbe(bazaNarudzbi(g)); })) return;
    const QString pdf = data::adresaPdfaNaWebu(url, orderLink, prefiks, id);

    QNetworkRequest zahtjev{QUrl(data::adresaWebPdfa(url, id, orderLink, red.value(u"Jezik"_qs).toString()))};
    zahtjev.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    zahtjev.setTransferTimeout(kCekanjeWebPdfaMs);
#if QT_CONFIG(ssl)
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    zahtjev.setSslConfiguration(tls);
#endif
    // The manager lives with the window: a window that closes meanwhile drops the answer.
    auto* mreza = new QNetworkAccessManager(g.prozor());
    QNetworkReply* odgovor = mreza->get(zahtjev);
    g.setStatusText(u"Web aplikacija izrađuje PDF narudžbe %1. Pričekajte trenutak!"_qs.arg(id.toLongLong()));
    QObject::connect(odgovor, &QNetworkReply::finished, mreza, [&g, mreza, odgovor, pdf, id] {
        odgovor->deleteLater();
        mreza->deleteLater();
        g.setStatusText(QString());
        const int status = odgovor->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (odgovor->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            g.upozorenje(u"PDF narudžbe %1 nije izrađen na webu.\n%2"_qs.arg(id.toLongLong()).arg(razlogGreskeWeba(*odgovor, status)));
            return;
        }
        otvoriWebAdresu(g, pdf);
    });
}

void ispisNaWebu(ui::Kontekst& g, const QVariantMap& red)
{
    const QString url = webUrlTrgovine(g);
    if (url.isEmpty()) return;
    otvoriWebAdresu(g, data::adresaIspisaNaWebu(url, red.value(u"id"_qs), red.value(u"OrderLink"_qs).toString()));
}

}  // namespace orders
