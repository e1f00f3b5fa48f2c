#include "data/ApiSlika.h"

#include "common/Text.h"
#include "db/Connection.h"
#include "net/Http.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <algorithm>

namespace data::ApiSlika {

namespace {

QString broj(qint64 n) { return QString::number(n); }

// The part of a file name before its last "." (the whole name when it has no extension).
QString osnovaImena(const QString& ime)
{
    const qsizetype tocka = ime.lastIndexOf(u'.');
    return tocka > 0 ? ime.left(tocka) : ime;
}

// `tekst` as a LIKE pattern that matches it literally ("!" escapes).
QString doslovno(const QString& tekst)
{
    QString out;
    out.reserve(tekst.size());
    for (const QChar c : tekst) {
        if (c == u'!' || c == u'%' || c == u'_' || c == u'[') out += u'!';
        out += c;
    }
    return out;
}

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

QString SlobodnoIme(const QString& ime, const std::function<bool(const QString&)>& zauzeto)
{
    const QString osnova = osnovaImena(ime);
    const QString nastavak = ime.mid(osnova.size());
    const bool imaSlovo = std::any_of(osnova.begin(), osnova.end(), [](QChar c) { return c.isLetterOrNumber(); });
    if (imaSlovo && !zauzeto(ime)) return ime;
    const QString pocetak = imaSlovo ? osnova + u'_' : QString();
    QString novo;
    do {
        novo = pocetak + QUuid::createUuid().toString(QUuid::Id128).left(8) + nastavak;
    } while (zauzeto(novo));
    return novo;
}

bool ImeSlikeZauzeto(db::Connection& baza, const QString& ime)
{
    const QString osnova = osnovaImena(ime);
    return baza.scalar(u"SELECT COUNT(*) FROM Slike WHERE Slika = ? OR Slika LIKE ? ESCAPE '!'"_qs,
                       {osnova, doslovno(osnova) + u".%"_qs})
               .toInt()
           > 0;
}

QString SlobodnoImeSlike(db::Connection& baza, const QString& ime, const QStringList& dana)
{
    return SlobodnoIme(ime, [&](const QString& n) {
        const QString osnova = osnovaImena(n);
        for (const QString& d : dana)
            if (osnovaImena(d).compare(osnova, Qt::CaseInsensitive) == 0) return true;
        return ImeSlikeZauzeto(baza, n);
    });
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

QString BezKljuca(const QString& tekst, const QString& kljuc)
{
    static const QRegularExpression vrijednost(u"([?&]key=)[^&#\\s\"'<>\u201C\u201D]*"_qs,
                                               QRegularExpression::CaseInsensitiveOption);
    QString out = tekst;
    if (!kljuc.isEmpty()) {
        out.replace(kljuc, u"****"_qs);
        out.replace(QString::fromLatin1(QUrl::toPercentEncoding(kljuc)), u"****"_qs);
    }
    out.replace(vrijednost, u"\\1****"_qs);
    return out;
}

bool Pozovi(const QString& adresa, int pauzaMs, const QString& kljuc)
{
    QString odgovor, greska;
    if (net::HttpsGetWait(adresa, odgovor, greska, pauzaMs)) return true;
    net::prikaziGresku(BezKljuca(greska, kljuc));
    return false;
}

}  // namespace data::ApiSlika
