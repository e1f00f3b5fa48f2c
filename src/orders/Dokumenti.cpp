#include "orders/Dokumenti.h"

#include "data/Data.h"
#include "data/Narudzbe.h"
#include "data/Pravila.h"
#include "db/Connection.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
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

QVariantMap redakNarudzbe(const db::ResultSet& rs, int r)
{
    QVariantMap m;
    for (int c = 0; c < rs.columns.count(); ++c) m.insert(rs.columns.name(c), rs.value(r, c));
    return m;
}

// Text dates of the embedded database read as dates, so that the report shows them as such.
void datumiNarudzbe(QVariantMap& m, std::initializer_list<const char*> polja)
{
    for (const char* p : polja) {
        const QString ime = QString::fromLatin1(p);
        auto it = m.find(ime);
        if (it == m.end() || it->isNull()) continue;
        const QDateTime t = data::datumVrijeme(*it);
        if (t.isValid()) *it = t;
    }
}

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

Narudzba procitajNarudzbu(db::Connection& c, const QVariant& id)
{
    const qlonglong broj = id.toLongLong();
    const db::ResultSet glava = c.query(u"SELECT "_qs + data::odabirNarudzbi() + u" FROM "_qs + data::izvorNarudzbi(c.dialect())
                                            + u" WHERE o.id = ?"_qs,
                                        {broj});
    if (glava.isEmpty()) throw db::DbError(u"Narudžba %1 nije pronađena. Možda ju je netko obrisao."_qs.arg(broj));
    Narudzba n;
    n.glava = redakNarudzbe(glava, 0);
    datumiNarudzbe(n.glava, {"Datum", "CanceledDate", "ShippedDate", "InvoiceDate", "EmailSendDate"});
    const db::ResultSet stavke = db::StoredProc(c, u"POrderItem"_qs).in(u"Id"_qs, broj).rows();
    for (int r = 0; r < stavke.size(); ++r) {
        QVariantMap s = redakNarudzbe(stavke, r);
        datumiNarudzbe(s, {"Created", "StopDate", "DModified"});
        n.stavke << s;
    }
    return n;
}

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
    return izvorNarudzbe(procitajNarudzbu(c, id));
}

QString adresaKarteNarudzbe(ui::Kontekst& g, const QVariantMap& glava)
{
    QString karta = g.postavke().value(QLatin1String(kKljucKarte)).toString().trimmed();
    if (karta.isEmpty()) karta = QLatin1String(kZadanaKarta);
    return data::adresaKarte(karta, glava.value(u"DAdresa"_qs).toString(), glava.value(u"DPosta"_qs).toString(),
                             glava.value(u"DMjesto"_qs).toString());
}

QString prefiksNarudzbe(db::Connection& c)
{
    return c.scalar(u"SELECT Naziv FROM Prijevod WHERE Node = 'OrderPrefix'"_qs).toString().trimmed();
}

QString xmlNarudzbe(db::Connection& c, const QVariant& id)
{
    const db::ResultSet rs = db::StoredProc(c, u"Export_Order_XML"_qs).in(u"OrderId"_qs, id.toLongLong()).rows();
    if (rs.isEmpty() || !rs.columns.contains(u"XMLExport"_qs))
        throw db::DbError(u"Baza nije vratila XML narudžbe %1."_qs.arg(id.toLongLong()));
    return rs.value(0, u"XMLExport"_qs).toString();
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
    if (!ui::pokusaj(g, [&] { n = procitajNarudzbu(bazaNarudzbi(g), id); })) return;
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
    const bool procitano = ui::pokusaj(g, [&] { xml = xmlNarudzbe(bazaNarudzbi(g), id); });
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
    if (!ui::pokusaj(g, [&] { prefiks = prefiksNarudzbe(bazaNarudzbi(g)); })) return;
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
