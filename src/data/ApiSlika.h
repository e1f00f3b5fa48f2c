#pragma once
// The shop web application's picture API: every address the program sends under "/api/images/",
// and the names under which pictures travel to it. Each query value is percent-encoded on its
// own, so a value holding "&", "=" or "?" stays one value.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

namespace data::ApiSlika {

// The secret-store entry of the picture API access key (never kept in a plain file).
inline constexpr const char* kKljucTajne = "ApiSlikaKljuc";

// The processing folder under the FTP root of the web site ("PathRoot", ending in "/").
QString MapaObrade(const QString& pathRoot);   // pathRoot + "slike/obrada/"

// Name of a local picture file on its way to the web: the slug of the lower-cased base name
// (a GUID name when that slugs to nothing) followed by the lower-cased extension with its dot.
QString ImeSlike(const QString& lokalnaDatoteka);
// Name of a picture given by a web address: everything after the last "/" or "\".
QString ImeSlikeIzAdrese(const QString& adresa);

// A name that no other file has: `ime` when `zauzeto` says it is free and its base (the part before
// the last ".") holds a letter or a digit; otherwise the base, "_" and a short unique part before the
// extension (only the unique part when the base has no letter or digit).
QString SlobodnoIme(const QString& ime, const std::function<bool(const QString&)>& zauzeto);
// True when one of the shop's pictures (table Slike) has the base of `ime`, with any extension or
// none: the web application may store a picture under another extension (WebP).
bool ImeSlikeZauzeto(db::Connection& baza, const QString& ime);
// `ime` made a name no other picture of the shop has, nor one of `dana` (names already given to
// pictures still on their way).
QString SlobodnoImeSlike(db::Connection& baza, const QString& ime, const QStringList& dana = {});

// webUrl + path + "?" + key=value&... in the given order, each key and value percent-encoded.
using Upit = QList<QPair<QString, QString>>;
QString Adresa(const QString& webUrl, const QString& putanja, const Upit& upit);

// "/api/images/obrada" of an article picture. resize < 0 leaves the key out (upload with processing).
QString Obrada(const QString& webUrl, qint64 artiklId, const QString& slika, qint64 imgparam, int resize, int webp);
// "/api/images/obrada" of the picture import (slikeimport = 1 and the import row's id).
QString ObradaImport(const QString& webUrl, qint64 artiklId, const QString& slika, qint64 imgparam, int resize,
                     int webp, qint64 importId);
// "/api/images/promo": artikl, sifra, slika, imgparam, promo = 1, resize, webp.
QString Promo(const QString& webUrl, const QString& artikl, const QString& sifra, const QString& slika,
              qint64 imgparam, int resize, int webp);
// "/api/images/banner" (promo adds promo = 1) and "/api/images/indexsection".
QString Banner(const QString& webUrl, qint64 id, const QString& slika, bool promo);
QString IndexSekcija(const QString& webUrl, qint64 id, const QString& slika);
// The keyed calls: "slikeimport", "slike_db_obrisi", "slike_ftp_obrisi".
QString SlikeImport(const QString& webUrl, const QString& kljuc);
QString SlikeDbObrisi(const QString& webUrl, const QString& kljuc);
QString SlikeFtpObrisi(const QString& webUrl, const QString& kljuc);

// `tekst` (a message, a log line) with the access key hidden: the value of every "key=" of an
// address and the key itself wherever it stands, as written or percent-encoded.
QString BezKljuca(const QString& tekst, const QString& kljuc = {});
// Sends one call of the picture API with HttpsGetWait and `pauzaMs` after it. A failure is shown
// to the user (net::prikaziGresku) with the key hidden. True when the web application took the call.
bool Pozovi(const QString& adresa, int pauzaMs, const QString& kljuc = {});

}  // namespace data::ApiSlika
