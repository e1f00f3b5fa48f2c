#include "data/ApiSlika.h"

#include "common/Text.h"

#include <QFileInfo>
#include <QUrl>

namespace data::ApiSlika {

namespace {
QString broj(qint64 n) { return QString::number(n); }
}  // namespace

QString MapaObrade(const QString& pathRoot) { return pathRoot + u"slike/obrada/"_qs; }

QString ImeSlike(const QString& lokalnaDatoteka)
{
    const QFileInfo fi(lokalnaDatoteka);
    const QString ext = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix().toLower();
    return common::SeoSlugGuid(fi.completeBaseName().toLower()) + ext;
}

QString ImeSlikeIzAdrese(const QString& adresa)
{
    const qsizetype i = std::max(adresa.lastIndexOf(u'/'), adresa.lastIndexOf(u'\\'));
    return adresa.mid(i + 1);
}

QString Adresa(const QString& webUrl, const QString& putanja, const Upit& upit)
{
    QString out = webUrl + putanja;
    for (qsizetype i = 0; i < upit.size(); ++i) {
        out += i == 0 ? u'?' : u'&';
        out += QString::fromLatin1(QUrl::toPercentEncoding(upit[i].first)) + u'='
               + QString::fromLatin1(QUrl::toPercentEncoding(upit[i].second));
    }
    return out;
}

QString Obrada(const QString& webUrl, qint64 artiklId, const QString& slika, qint64 imgparam, int resize, int webp)
{
    Upit u{{u"artiklid"_qs, broj(artiklId)}, {u"slika"_qs, slika}, {u"imgparam"_qs, broj(imgparam)}, {u"promo"_qs, u"0"_qs}};
    if (resize >= 0) u.append({u"resize"_qs, broj(resize)});
    u.append({u"webp"_qs, broj(webp)});
    return Adresa(webUrl, u"/api/images/obrada"_qs, u);
}

QString ObradaImport(const QString& webUrl, qint64 artiklId, const QString& slika, qint64 imgparam, int resize,
                     int webp, qint64 importId)
{
    return Adresa(webUrl, u"/api/images/obrada"_qs,
                  {{u"artiklid"_qs, broj(artiklId)}, {u"slika"_qs, slika}, {u"imgparam"_qs, broj(imgparam)},
                   {u"promo"_qs, u"0"_qs}, {u"resize"_qs, broj(resize)}, {u"webp"_qs, broj(webp)},
                   {u"slikeimport"_qs, u"1"_qs}, {u"id"_qs, broj(importId)}});
}

QString Promo(const QString& webUrl, const QString& artikl, const QString& sifra, const QString& slika,
              qint64 imgparam, int resize, int webp)
{
    return Adresa(webUrl, u"/api/images/promo"_qs,
                  {{u"artikl"_qs, artikl}, {u"sifra"_qs, sifra}, {u"slika"_qs, slika}, {u"imgparam"_qs, broj(imgparam)},
                   {u"promo"_qs, u"1"_qs}, {u"resize"_qs, broj(resize)}, {u"webp"_qs, broj(webp)}});
}

QString Banner(const QString& webUrl, qint64 id, const QString& slika, bool promo)
{
    Upit u{{u"id"_qs, broj(id)}, {u"slika"_qs, slika}};
    if (promo) u.append({u"promo"_qs, u"1"_qs});
    return Adresa(webUrl, u"/api/images/banner"_qs, u);
}

QString IndexSekcija(const QString& webUrl, qint64 id, const QString& slika)
{
    return Adresa(webUrl, u"/api/images/indexsection"_qs, {{u"id"_qs, broj(id)}, {u"slika"_qs, slika}});
}

QString SlikeImport(const QString& webUrl, const QString& kljuc)
{
    return Adresa(webUrl, u"/api/images/slikeimport"_qs, {{u"key"_qs, kljuc}});
}

QString SlikeDbObrisi(const QString& webUrl, const QString& kljuc)
{
    return Adresa(webUrl, u"/api/images/slike_db_obrisi"_qs, {{u"key"_qs, kljuc}});
}

QString SlikeFtpObrisi(const QString& webUrl, const QString& kljuc)
{
    return Adresa(webUrl, u"/api/images/slike_ftp_obrisi"_qs, {{u"key"_qs, kljuc}});
}

}  // namespace data::ApiSlika
