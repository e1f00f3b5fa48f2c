#include "data/Narudzbe.h"

#include "common/Text.h"
#include "data/Pravila.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Dialect.h"
#include "db/Errors.h"
#include "db/StoredProc.h"

#include <QDate>
#include <QDateTime>
#include <QUuid>

namespace data {

const char* const kNeMozeBrisati = "Narudžba je u statusu u kojem se ne može brisati!";

// ---------------------------------------------------------------- states

DozvoleNarudzbe dozvoleNarudzbe(const StanjeNarudzbe& s, bool orderStatusChange)
{
    DozvoleNarudzbe d;
    const bool otvorena = s.otvorena();
    d.brisanje = s.Status != 2 && s.Status != 5;
    d.dostava = otvorena;
    d.otkazListe = otvorena;
    d.otkazKartice = otvorena && s.GroupOn != 1;
    d.statusKartice = otvorena || orderStatusChange;
    d.skupniStatus = otvorena || orderStatusChange;
    d.mailPotvrda = mailDozvoljen(MailNarudzbe::Potvrda, s);
    d.mailOtkaz = mailDozvoljen(MailNarudzbe::Otkaz, s);
    d.mailNeplaceno = mailDozvoljen(MailNarudzbe::Neplaceno, s);
    return d;
}

StanjeNarudzbe stanjeIzReda(const QVariantMap& red)
{
    StanjeNarudzbe s;
    s.Canceled = red.value(u"Canceled"_qs).toInt();
    s.Shipped = red.value(u"Shipped"_qs).toInt();
    s.Status = red.value(u"Status"_qs).toInt();
    s.GroupOn = red.value(u"GroupOn"_qs).toInt();
    return s;
}

StanjeNarudzbe stanjeIzSkupa(const db::Dataset& d)
{
    QVariantMap red;
    for (const QString& polje : {u"Canceled"_qs, u"Shipped"_qs, u"Status"_qs, u"GroupOn"_qs})
        if (d.hasField(polje)) red.insert(polje, d.value(polje));
    return stanjeIzReda(red);
}

// ---------------------------------------------------------------- mails

const QList<VrstaMaila>& vrsteMaila()
{
    static const QList<VrstaMaila> v = {
        {MailNarudzbe::Potvrda, u"Pošalji potvrdu narudžbe"_qs, 0, 1, u"Korisniku je poslan mail sa narudžbom!"_qs},
        {MailNarudzbe::Otkaz, u"Pošalji otkazivanje narudžbe"_qs, 0, 0, u"Korisniku je poslan mail sa otkazivanjem narudžbom!"_qs},
        {MailNarudzbe::Neplaceno, u"Pošalji obavijest o neplaćenoj narudžbi"_qs, 0, 2,
         u"Korisniku je poslan mail sa informacijom o neplaćenoj narudžbi!"_qs},
        {MailNarudzbe::Status, QString(), 1, -1, QString()},
    };
    return v;
}

const VrstaMaila& vrstaMaila(MailNarudzbe v)
{
    for (const VrstaMaila& m : vrsteMaila())
        if (m.vrsta == v) return m;
    return vrsteMaila().first();
}

bool mailDozvoljen(MailNarudzbe v, const StanjeNarudzbe& s)
{
    switch (v) {
    case MailNarudzbe::Potvrda: return s.Canceled == 0;
    case MailNarudzbe::Otkaz: return s.Shipped == 0;
    case MailNarudzbe::Neplaceno: return s.otvorena();
    case MailNarudzbe::Status: return true;
    }
    return false;
}

QVariant posaljiMailNarudzbe(db::Connection& c, const QVariantMap& red, MailNarudzbe v)
{
    const VrstaMaila& m = vrstaMaila(v);
    db::StoredProc p(c, u"A_Order_Send_Mail"_qs);
    p.in(u"Id"_qs, red.value(u"id"_qs))
        .in(u"Email"_qs, red.value(u"Email"_qs).toString())
        .in(u"OrderLink"_qs, red.value(u"OrderLink"_qs).toString())
        .in(u"Status"_qs, m.Status < 0 ? red.value(u"Status"_qs).toInt() : m.Status)
        .in(u"Jezik"_qs, red.value(u"Jezik"_qs).toString())
        .in(u"VrstaMaila"_qs, m.VrstaMaila)
        .inOut(u"MsgText"_qs, QVariant());
    p.exec();
    return p.out(u"MsgText"_qs);
}

// ---------------------------------------------------------------- texts, files and addresses

QString tekstOdabira(const QVariantList& ids)
{
    QStringList t;
    t.reserve(ids.size());
    for (const QVariant& id : ids) t << QString::number(id.toLongLong());
    return t.join(u',');
}

QString imeIzvozaNarudzbe(const QVariant& id, const QString& nastavak)
{
    return u"Export_Order_"_qs + QString::number(id.toLongLong()) + nastavak;
}

QString jezikDokumenta(const QString& jezik)
{
    return jezik.trimmed().isEmpty() ? u"HR"_qs : jezik;
}

QString adresaWebPdfa(const QString& webUrl, const QVariant& id, const QString& orderLink, const QString& jezik)
{
    return webUrl + u"/api/pdf/order/?id="_qs + QString::number(id.toLongLong()) + u"&order="_qs + common::UrlEncodeNet(orderLink)
           + u"&status=1&lang="_qs + common::UrlEncodeNet(jezikDokumenta(jezik));
}

QString adresaPdfaNaWebu(const QString& webUrl, const QString& orderLink, const QString& prefiks, const QVariant& id)
{
    return webUrl + u"/accounts/"_qs + common::UrlEncodeNet(orderLink) + u"/"_qs + common::UrlEncodeNet(prefiks)
           + QString::number(id.toLongLong()) + u".pdf"_qs;
}

QString adresaIspisaNaWebu(const QString& webUrl, const QVariant& id, const QString& orderLink)
{
    return webUrl + u"/print/order/?id="_qs + QString::number(id.toLongLong()) + u"&order="_qs + common::UrlEncodeNet(orderLink)
           + u"&print=1"_qs;
}

QString adresaKarte(const QString& karta, const QString& adresa, const QString& posta, const QString& mjesto)
{
    QString baza = karta;
    while (baza.endsWith(u'/')) baza.chop(1);
    return baza + u"/maps/place/"_qs + common::UrlEncodeNet(adresa + u", "_qs + posta + u" "_qs + mjesto);
}

QByteArray xmlDatoteka(const QString& xml)
{
    return QByteArray("\xEF\xBB\xBF", 3) + xml.toUtf8();
}

QString imeRacuna(const QString& orderGuid, const QString& datoteka)
{
    const QUuid u(orderGuid);
    const QString guid = (u.isNull() ? orderGuid : u.toString(QUuid::WithBraces)).toUpper();
    const QString ime = datoteka.section(u'/', -1);
    const qsizetype tocka = ime.lastIndexOf(u'.');
    return tocka < 0 ? guid : guid + u"."_qs + ime.mid(tocka + 1);
}

namespace {

QString polje(const QVariantMap& red, const char* ime)
{
    return red.value(QString::fromLatin1(ime)).toString();
}

}  // namespace

QString adresaRacuna(const QVariantMap& red)
{
    return QStringList{polje(red, "Tvrtka"), polje(red, "Ime") + u" "_qs + polje(red, "Prezime"), polje(red, "Adresa"),
                       polje(red, "Posta") + u", "_qs + polje(red, "Mjesto"), polje(red, "Tel")}
        .join(u'\n');
}

QString adresaDostave(const QVariantMap& red)
{
    return QStringList{polje(red, "DTvrtka"), polje(red, "DIme") + u" "_qs + polje(red, "DPrezime"), polje(red, "DAdresa"),
                       polje(red, "DPosta") + u", "_qs + polje(red, "DMjesto"), polje(red, "DTel")}
        .join(u'\n');
}

QString adresaKupca(const QVariantMap& red)
{
    return QStringList{polje(red, "PuniNaziv"), polje(red, "Adresa"), polje(red, "Posta") + u", "_qs + polje(red, "Mjesto"),
                       polje(red, "Tel")}
        .join(u'\n');
}

// ---------------------------------------------------------------- reads

namespace {

// Text dates of the embedded database read as dates, so that a report shows them as such.
void datumi(QVariantMap& m, std::initializer_list<const char*> polja)
{
    for (const char* p : polja) {
        auto it = m.find(QString::fromLatin1(p));
        if (it == m.end() || it->isNull()) continue;
        const QDateTime t = datumVrijeme(*it);
        if (t.isValid()) *it = t;
    }
}

}  // namespace

Narudzba procitajNarudzbu(db::Connection& c, const QVariant& id)
{
    const qlonglong broj = id.toLongLong();
    const db::ResultSet glava =
        c.query(u"SELECT "_qs + odabirNarudzbi() + u" FROM "_qs + izvorNarudzbi(c.dialect()) + u" WHERE o.id = ?"_qs, {broj});
    if (glava.isEmpty()) throw db::DbError(u"Narudžba %1 nije pronađena. Možda ju je netko obrisao."_qs.arg(broj));
    Narudzba n;
    n.glava = glava.mapa(0);
    datumi(n.glava, {"Datum", "CanceledDate", "ShippedDate", "InvoiceDate", "EmailSendDate"});
    n.stavke = stavkeNarudzbe(c, broj).mape();
    for (QVariantMap& s : n.stavke) datumi(s, {"Created", "StopDate", "DModified"});
    return n;
}

db::ResultSet stavkeNarudzbe(db::Connection& c, const QVariant& id)
{
    return db::StoredProc(c, u"POrderItem"_qs).in(u"Id"_qs, id.toLongLong()).rows();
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

QList<QVariantMap> robaZaNarucivanje(db::Connection& c, const QString& tekstOdabira, bool naruci)
{
    return db::StoredProc(c, u"POrder_Naruci"_qs).in(u"Narudzbe"_qs, tekstOdabira).in(u"Naruci"_qs, naruci ? 1 : 0).rows().mape();
}

QList<QVariantMap> podaciIspisa(db::Connection& c, const QString& procedura, const QString& tekstOdabira)
{
    return db::StoredProc(c, procedura).in(u"Id"_qs, tekstOdabira).rows().mape();
}

void kosaricaUNarudzbu(db::Connection& c, const QVariant& userId, const QVariant& webKorisnikId)
{
    db::StoredProc(c, u"CartHead_Kreiraj"_qs).in(u"User_Id"_qs, userId).in(u"WebKorisnikId"_qs, webKorisnikId).exec();
}

void obrisiKosaricu(db::Connection& c, const QVariant& userId, const QVariant& webKorisnikId)
{
    db::StoredProc(c, u"CartHead_Brisi"_qs).in(u"User_Id"_qs, userId).in(u"WebKorisnikId"_qs, webKorisnikId).exec();
}

// ---------------------------------------------------------------- the list's source

QString odabirNarudzbi()
{
    return u"o.*, s.Naziv AS OrderStatus, s.BojaStr AS BojaStr, "
           "CASE WHEN o.Napomena IS NULL OR o.Napomena = '' THEN 0 ELSE 1 END AS NapomenaIkona, "
           "CASE WHEN o.Account IS NULL OR o.Account = '' THEN 0 ELSE 1 END AS ImaRacun"_qs;
}

QString izvorNarudzbi(const db::Dialect& d)
{
    return d.readTable(u"OrderHead"_qs, u"o"_qs) + u" LEFT OUTER JOIN "_qs + d.readTable(u"OrderStatus"_qs, u"s"_qs)
           + u" ON s.id = o.Status"_qs;
}

QString glavnaNarudzbi(const db::Dialect& d)
{
    return d.readTable(u"OrderHead"_qs, u"o"_qs);
}

QString odabirKupaca()
{
    return u"k.id, k.PuniNaziv, g.Naziv AS NazivGrupe, k.CustomerGUID"_qs;
}

QString izvorKupaca(const db::Dialect& d)
{
    return d.readTable(u"Korisnici"_qs, u"k"_qs) + u" LEFT OUTER JOIN "_qs + d.readTable(u"KorisniciGrupa"_qs, u"g"_qs)
           + u" ON g.id = k.Grupa"_qs;
}

QString glavnaKupaca(const db::Dialect& d)
{
    return d.readTable(u"Korisnici"_qs, u"k"_qs);
}

QVariant granicaDatuma(const QDate& dan)
{
    return dan.isValid() ? QVariant(dan.startOfDay()) : QVariant();
}

// ---------------------------------------------------------------- changes

QList<db::Statement> naredbeStatusa(int status, const QVariantList& ids)
{
    QList<db::Statement> n;
    n.reserve(ids.size());
    for (const QVariant& id : ids) n.append({u"UPDATE OrderHead SET Status = ? WHERE id = ?"_qs, {status, id.toLongLong()}});
    return n;
}

QString tekstNaredbiStatusa(int status, const QVariantList& ids)
{
    QStringList t;
    for (const QVariant& id : ids)
        t << u"UPDATE dbo.OrderHead SET Status = '%1' WHERE Id = '%2';"_qs.arg(status).arg(id.toLongLong());
    return t.join(u'\n');
}

int postaviStatus(db::Connection& c, int status, const QVariantList& ids)
{
    int n = 0;
    c.transaction([&] {
        for (const db::Statement& s : naredbeStatusa(status, ids)) n += c.execute(s.sql, s.params);
    });
    return n;
}

StanjeNarudzbe procitajStanje(db::Connection& c, const QVariant& id)
{
    const db::ResultSet rs =
        c.query(u"SELECT Canceled, Shipped, Status, GroupOn FROM OrderHead WHERE id = ?"_qs, {id.toLongLong()});
    if (rs.isEmpty()) throw db::DbError(u"Narudžba %1 više ne postoji."_qs.arg(id.toLongLong()));
    StanjeNarudzbe s;
    s.Canceled = rs.value(0, 0).toInt();
    s.Shipped = rs.value(0, 1).toInt();
    s.Status = rs.value(0, 2).toInt();
    s.GroupOn = rs.value(0, 3).toInt();
    return s;
}

IshodDostave dostaviNarudzbu(db::Connection& c, const QVariant& id)
{
    IshodDostave ishod;
    const qlonglong broj = id.toLongLong();
    c.transaction([&] {
        if (!procitajStanje(c, broj).otvorena()) {
            ishod.preskoceno = true;
            return;
        }
        const QVariant korisnik = c.scalar(u"SELECT KorisnikId FROM OrderHead WHERE id = ?"_qs, {broj});
        db::StoredProc dostava(c, u"Order_Shipped"_qs);
        dostava.in(u"OrderId"_qs, broj).in(u"Korisnik"_qs, korisnik.toInt());
        const db::ResultSet bodovi = dostava.rows();
        if (!bodovi.isEmpty()) {
            ishod.UkupanIznos = bodovi.value(0, u"UkupanIznos"_qs).toInt();
            ishod.DodanIznos = bodovi.value(0, u"DodanIznos"_qs).toInt();
        }
        db::StoredProc(c, u"SoldNum"_qs).in(u"OrderId"_qs, broj).exec();
        const db::ResultSet linije = c.query(u"SELECT id FROM OrderItem WHERE OrderId = ? AND Download = 1 ORDER BY id"_qs, {broj});
        for (int r = 0; r < linije.size(); ++r) {
            db::StoredProc bon(c, u"GenerateBon"_qs);
            bon.in(u"Koliko"_qs, 40);
            const db::ResultSet kod = bon.rows();
            if (kod.isEmpty()) throw db::DbError(u"Kod za preuzimanje nije dobiven."_qs);
            c.execute(u"UPDATE OrderItem SET Code = ? WHERE id = ?"_qs, {kod.value(0, 0).toString(), linije.value(r, 0)});
            ++ishod.kodova;
        }
    });
    return ishod;
}

bool otkaziNarudzbu(db::Connection& c, const QVariant& id)
{
    bool otkazana = false;
    const qlonglong broj = id.toLongLong();
    c.transaction([&] {
        if (!procitajStanje(c, broj).otvorena()) return;
        const QVariant link = c.scalar(u"SELECT OrderLink FROM OrderHead WHERE id = ?"_qs, {broj});
        db::StoredProc(c, u"Order_Cancel"_qs).in(u"OrderId"_qs, broj).in(u"OrderLink"_qs, link.toString()).exec();
        otkazana = true;
    });
    return otkazana;
}

void obrisiNarudzbu(db::Connection& c, const QVariant& id)
{
    const qlonglong broj = id.toLongLong();
    c.transaction([&] {
        if (!dozvoleNarudzbe(procitajStanje(c, broj), false).brisanje) throw db::DbError(QString::fromUtf8(kNeMozeBrisati));
        db::StoredProc(c, u"POrder_Delete"_qs).in(u"OrderId"_qs, broj).exec();
    });
}

QVariant novaNarudzba(db::Connection& c, const QVariant& korisnikId, const QString& korisnikGuid)
{
    const db::ResultSet rs = c.query(c.dialect().insertReturning(u"OrderHead"_qs, {u"KorisnikGUID"_qs, u"KorisnikId"_qs, u"Rate"_qs},
                                                                 u"id"_qs),
                                     {korisnikGuid, korisnikId.toLongLong(), 0});
    if (rs.isEmpty()) throw db::DbError(u"Nova narudžba nije upisana."_qs);
    return rs.value(0, 0);
}

QVariant klonirajNarudzbu(db::Connection& c, const QVariant& id)
{
    db::StoredProc p(c, u"POrder_Clone"_qs);
    p.in(u"OrderId"_qs, id.toLongLong());
    const db::ResultSet rs = p.rows();
    if (rs.isEmpty()) throw db::DbError(u"Kopija narudžbe nije napravljena."_qs);
    return rs.value(0, u"OrderId"_qs);
}

QStringList promijenjenoUMedjuvremenu(db::Connection& c, const db::Dataset& d, const QString& tablica)
{
    QStringList izmijenjena;
    for (const QString& f : d.fieldNames())
        if (d.isModified(f) && f.compare(u"id"_qs, Qt::CaseInsensitive) != 0) izmijenjena << f;
    if (izmijenjena.isEmpty() || d.isEmpty()) return {};
    const QVariant kljuc = d.oldValue(u"id"_qs).isValid() ? d.oldValue(u"id"_qs) : d.value(u"id"_qs);
    // Only columns of the table: a joined or calculated field is not written.
    QStringList stupci;
    const db::ResultSet prazno = c.query(u"SELECT * FROM "_qs + tablica + u" WHERE 1 = 0"_qs);
    for (const QString& f : izmijenjena)
        if (prazno.columns.contains(f)) stupci << prazno.columns.name(prazno.columns.indexOf(f));
    if (stupci.isEmpty()) return {};
    const db::ResultSet sada = c.query(u"SELECT "_qs + stupci.join(u", "_qs) + u" FROM "_qs + tablica + u" WHERE id = ?"_qs, {kljuc});
    if (sada.isEmpty()) return stupci;
    QStringList promijenjena;
    for (int i = 0; i < stupci.size(); ++i) {
        const QVariant a = sada.value(0, i), b = d.oldValue(stupci.at(i));
        const bool isto = (a.isNull() && b.isNull()) || (!a.isNull() && !b.isNull() && a.toString() == b.toString());
        if (!isto) promijenjena << stupci.at(i);
    }
    return promijenjena;
}

QString porukaPromjene(const QStringList& polja)
{
    return u"Narudžbu je u međuvremenu promijenio drugi korisnik (%1). Podaci su ponovno učitani; upišite izmjene ponovno."_qs.arg(
        polja.join(u", "_qs));
}

}  // namespace data
