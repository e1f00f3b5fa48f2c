// The embedded procedures of the order list and card: delete, cancel, deliver (with loyalty
// points), the order mails, the XML export, the goods to order from suppliers, carts turned into
// orders, copies of orders and the demo shop's own user procedures of the order list.
#include "db/Connection.h"
#include "db/Errors.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

#include <QRandomGenerator>
#include <QUuid>
#include <QXmlStreamWriter>

#include <cmath>
#include <functional>

namespace embedded {

// Named, not unnamed: in a unity build this file shares a translation unit with the others.
namespace narudzbe {

using db::DbError;

const QString kSada = QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')");

void uTransakciji(db::Connection& c, const std::function<void()>& fn)
{
    if (c.inTransaction())
        fn();
    else
        c.transaction(fn);
}

qlonglong brojNarudzbe(const db::ProcArgs& args, const QString& ime = QStringLiteral("OrderId"))
{
    bool ok = false;
    const qlonglong id = args.in(ime).toLongLong(&ok);
    if (!ok) throw DbError(QStringLiteral("Broj narudžbe nije zadan."));
    return id;
}

// The order numbers of a text such as "12,15,20" as a JSON array ("[12,15,20]") that a statement
// reads through json_each(?): the text itself never becomes SQL. Blanks and empty pieces are
// skipped; anything else than a whole number is refused.
QString popisBrojeva(const QString& tekst)
{
    QStringList brojevi;
    for (const QString& dio : tekst.split(u',', Qt::SkipEmptyParts)) {
        const QString t = dio.trimmed();
        if (t.isEmpty()) continue;
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok) throw DbError(QStringLiteral("Popis narudžbi nije ispravan: \"%1\" nije broj narudžbe.").arg(t));
        brojevi << QString::number(n);
    }
    return u'[' + brojevi.join(u',') + u']';
}

// The columns of one of our tables in their order.
QStringList stupciTablice(db::Connection& c, const QString& tablica)
{
    const db::ResultSet info = c.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tablica});
    QStringList imena;
    for (int r = 0; r < info.size(); ++r) imena << info.value(r, 0).toString();
    return imena;
}

QString noviGuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A new web link key of an order: ten letters and digits that no order holds yet.
QString noviLink(db::Connection& c)
{
    static const QString znakovi = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QRandomGenerator* rng = QRandomGenerator::system();
    for (int pokusaj = 0; pokusaj < 100; ++pokusaj) {
        QString link;
        for (int i = 0; i < 10; ++i) link += znakovi.at(int(rng->bounded(quint32(znakovi.size()))));
        if (c.scalar(QStringLiteral("SELECT count(*) FROM OrderHead WHERE OrderLink = ?"), {link}).toInt() == 0) return link;
    }
    throw DbError(QStringLiteral("Nije pronađena slobodna poveznica narudžbe."));
}

// POrder_Delete (OrderId): the order and its lines.
void orderDelete(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    const qlonglong id = brojNarudzbe(args);
    uTransakciji(c, [&] {
        c.execute(QStringLiteral("DELETE FROM OrderItem WHERE OrderId = ?"), {id});
        c.execute(QStringLiteral("DELETE FROM OrderHead WHERE id = ?"), {id});
    });
}

// Order_Cancel (OrderId, OrderLink): cancelled now, status 7. A link that is given must be the
// order's own.
void orderCancel(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    const qlonglong id = brojNarudzbe(args);
    const QString link = args.in(QStringLiteral("OrderLink")).toString();
    c.execute(QStringLiteral("UPDATE OrderHead SET Canceled = 1, CanceledDate = %1, Status = 7 "
                             "WHERE id = ? AND (? = '' OR COALESCE(OrderLink, '') = ?)")
                  .arg(kSada),
              {id, link, link});
}

// Order_Shipped (OrderId, Korisnik): delivered now, status 5. A retail order of a customer earns
// one loyalty point per whole 10 of its grand total, booked on the customer with a UserPoints row;
// a wholesale order, an order without a customer and an order delivered before earn none.
// One row: the customer's points after it (UkupanIznos), those added (DodanIznos), the customer's
// referral points (UkupnoReferralPointa) and those added (DodanIznosReferralPointa, none here).
void orderShipped(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const qlonglong id = brojNarudzbe(args);
    const qlonglong korisnik = args.in(QStringLiteral("Korisnik")).toLongLong();
    qlonglong ukupno = 0, dodano = 0, referral = 0;
    uTransakciji(c, [&] {
        const db::ResultSet n = c.query(
            QStringLiteral("SELECT COALESCE(Shipped, 0), COALESCE(WholeSale, 0), COALESCE(SveUkupno, 0) FROM OrderHead WHERE id = ?"),
            {id});
        if (n.isEmpty()) throw DbError(QStringLiteral("Narudžba %1 više ne postoji.").arg(id));
        const bool vecDostavljena = n.value(0, 0).toInt() != 0;
        const bool veleprodaja = n.value(0, 1).toInt() == 1;
        c.execute(QStringLiteral("UPDATE OrderHead SET Shipped = 1, ShippedDate = %1, Status = 5 WHERE id = ?").arg(kSada), {id});
        const db::ResultSet k =
            c.query(QStringLiteral("SELECT COALESCE(Points, 0), COALESCE(ReferralPoints, 0) FROM Korisnici WHERE id = ?"), {korisnik});
        if (k.isEmpty()) return;
        if (!vecDostavljena && !veleprodaja) {
            dodano = qlonglong(std::floor(n.value(0, 2).toDouble() / 10.0));
            if (dodano > 0) {
                c.execute(QStringLiteral("UPDATE Korisnici SET Points = COALESCE(Points, 0) + ? WHERE id = ?"), {dodano, korisnik});
                c.execute(QStringLiteral("INSERT INTO UserPoints (KorisnikId, Grupa, GrupaNaziv, Code, Points, OrderId) "
                                         "VALUES (?, 1, 'Narudžba', '', ?, ?)"),
                          {korisnik, dodano, id});
            } else {
                dodano = 0;
            }
        }
        ukupno = qlonglong(std::floor(k.value(0, 0).toDouble())) + dodano;
        referral = qlonglong(std::floor(k.value(0, 1).toDouble()));
    });
    result = c.query(QStringLiteral("SELECT ? AS UkupanIznos, ? AS DodanIznos, ? AS UkupnoReferralPointa, 0 AS DodanIznosReferralPointa"),
                     {ukupno, dodano, referral});
}

// A_Order_Send_Mail (Id, Email, OrderLink, Status, Jezik, VrstaMaila, MsgText in/out): the shop's
// mail goes out through the web application; here it is recorded in OrderMail and the order is
// marked as mailed. A status mail (VrstaMaila 1) of a status the customer is not told of sends
// nothing and says so.
void orderSendMail(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    const qlonglong id = brojNarudzbe(args, QStringLiteral("Id"));
    const int vrsta = args.in(QStringLiteral("VrstaMaila")).toInt();
    const int status = args.in(QStringLiteral("Status")).toInt();
    const QString email = args.in(QStringLiteral("Email")).toString().trimmed();
    auto poruka = [&args](const QString& t) {
        if (args.hasOut(QStringLiteral("MsgText"))) args.setOut(QStringLiteral("MsgText"), t);
    };
    if (c.scalar(QStringLiteral("SELECT count(*) FROM OrderHead WHERE id = ?"), {id}).toInt() == 0) {
        poruka(QStringLiteral("Mail nije poslan: narudžba %1 više ne postoji.").arg(id));
        return;
    }
    if (vrsta == 1
        && c.scalar(QStringLiteral("SELECT COALESCE(ValidSend, 0) FROM OrderStatus WHERE id = ?"), {status}).toInt() != 1) {
        poruka(QStringLiteral("Status narudžbe se ne šalje kupcu."));
        return;
    }
    if (email.isEmpty()) {
        poruka(QStringLiteral("Mail nije poslan: narudžba nema e-mail adresu kupca."));
        return;
    }
    uTransakciji(c, [&] {
        c.execute(QStringLiteral("INSERT INTO OrderMail (OrderId, Email, OrderLink, Status, Jezik, VrstaMaila) VALUES (?, ?, ?, ?, ?, ?)"),
                  {id, email, args.in(QStringLiteral("OrderLink")).toString(), status, args.in(QStringLiteral("Jezik")).toString(), vrsta});
        c.execute(QStringLiteral("UPDATE OrderHead SET EmailSend = 1, EmailSendDate = %1 WHERE id = ?").arg(kSada), {id});
    });
    if (vrsta == 1) poruka(QStringLiteral("Kupcu je poslan mail o statusu narudžbe."));
}

void pisiRed(QXmlStreamWriter& w, const db::ResultSet& rs, int r)
{
    for (int i = 0; i < rs.columns.count(); ++i) {
        const QVariant v = rs.value(r, i);
        if (v.isNull()) continue;
        w.writeTextElement(rs.columns.name(i), v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString());
    }
}

// Export_Order_XML (OrderId): one row XMLExport, the order and its lines as an XML document:
// <Narudzba> with the order's columns as elements and <Stavke> with one <Stavka> per line (empty
// columns left out).
void exportOrderXml(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const qlonglong id = brojNarudzbe(args);
    const db::ResultSet glava = c.query(
        QStringLiteral("SELECT h.*, s.Naziv AS OrderStatus FROM OrderHead h LEFT JOIN OrderStatus s ON s.id = h.Status WHERE h.id = ?"),
        {id});
    if (glava.isEmpty()) throw DbError(QStringLiteral("Narudžba %1 ne postoji.").arg(id));
    const db::ResultSet stavke = c.query(QStringLiteral("SELECT * FROM OrderItem WHERE OrderId = ? ORDER BY id"), {id});
    QString xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Narudzba"));
    pisiRed(w, glava, 0);
    w.writeStartElement(QStringLiteral("Stavke"));
    for (int r = 0; r < stavke.size(); ++r) {
        w.writeStartElement(QStringLiteral("Stavka"));
        pisiRed(w, stavke, r);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    result = c.query(QStringLiteral("SELECT ? AS XMLExport"), {xml});
}

// POrder_Naruci (Narudzbe, Naruci): the goods of the orders whose numbers the text lists, summed
// per article, with the article's purchase price, supplier and unit; Naruci = 1 also marks those
// orders as ordered (naruceno = 1).
void orderNaruci(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const QString popis = popisBrojeva(args.in(QStringLiteral("Narudzbe")).toString());
    const bool naruci = args.in(QStringLiteral("Naruci")).toInt() == 1;
    uTransakciji(c, [&] {
        result = c.query(QStringLiteral(
                             "SELECT i.Sifra AS Sifra, MAX(i.Artikl) AS Artikl, a.Nabavna AS Nabavna, "
                             "COALESCE(a.Supplier, MAX(i.Supplier)) AS Supplier, s.Naziv AS Naziv, SUM(i.Kolicina) AS Kolicina, "
                             "a.KateId AS KateId, m.Mjera AS Mjera "
                             "FROM OrderItem i "
                             "LEFT JOIN Artikli a ON a.sifra = i.Sifra "
                             "LEFT JOIN Supplier s ON s.id = COALESCE(a.Supplier, i.Supplier) "
                             "LEFT JOIN Mjera m ON m.id = COALESCE(a.Mjera, i.MjeraId) "
                             "WHERE i.OrderId IN (SELECT value FROM json_each(?)) "
                             "GROUP BY i.Sifra "
                             "ORDER BY s.Naziv, i.Sifra"),
                         {popis});
        if (naruci) c.execute(QStringLiteral("UPDATE OrderHead SET naruceno = 1 WHERE id IN (SELECT value FROM json_each(?))"), {popis});
    });
}

// The cart of a logged-in user (User_Id) or else of a visitor (WebKorisnikId): the condition on
// CartHead and Cart and its value; empty when neither is given.
struct Kosarica {
    QString uvjet;
    QString kljuc;
};

Kosarica kosarica(const db::ProcArgs& args)
{
    const QString user = args.in(QStringLiteral("User_Id")).toString().trimmed();
    if (!user.isEmpty()) return {QStringLiteral("User_Id = ?"), user};
    const QString web = args.in(QStringLiteral("WebKorisnikId")).toString().trimmed();
    if (!web.isEmpty()) return {QStringLiteral("WebKorisnikId = ?"), web};
    throw DbError(QStringLiteral("Košarica nije zadana."));
}

// CartHead_Kreiraj (User_Id, WebKorisnikId): an order of the cart's data and lines, for the
// customer of User_Id or for the visitor, with a new GUID and link, status 1; the cart and its
// lines are then removed. One row OrderId.
void cartKreiraj(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const Kosarica k = kosarica(args);
    qlonglong orderId = 0;
    uTransakciji(c, [&] {
        const db::ResultSet glava =
            c.query(QStringLiteral("SELECT * FROM CartHead WHERE %1 ORDER BY id DESC LIMIT 1").arg(k.uvjet), {k.kljuc});
        if (glava.isEmpty()) throw DbError(QStringLiteral("Košarica više ne postoji."));
        if (c.scalar(QStringLiteral("SELECT count(*) FROM Cart WHERE %1").arg(k.uvjet), {k.kljuc}).toInt() == 0)
            throw DbError(QStringLiteral("Košarica nema artikala."));
        const auto h = [&](const char* polje) { return glava.value(0, QString::fromLatin1(polje)); };

        // The customer: the user's, else the one the cart names; a visitor has none.
        const QString user = args.in(QStringLiteral("User_Id")).toString().trimmed();
        db::ResultSet kupac;
        if (!user.isEmpty()) kupac = c.query(QStringLiteral("SELECT * FROM Korisnici WHERE User_Id = ?"), {user});
        if (kupac.isEmpty() && h("CustomerId").toLongLong() > 0)
            kupac = c.query(QStringLiteral("SELECT * FROM Korisnici WHERE id = ?"), {h("CustomerId")});
        const bool imaKupca = !kupac.isEmpty();
        const auto kp = [&](const char* polje, const char* dostava) {
            return imaKupca ? kupac.value(0, QString::fromLatin1(polje)) : h(dostava);
        };
        const QString dIme = h("DIme").toString(), dPrezime = h("DPrezime").toString();
        const QString puniNaziv =
            imaKupca ? kupac.value(0, QStringLiteral("PuniNaziv")).toString() : (dPrezime + u' ' + dIme).trimmed();
        const QString guid = noviGuid();
        const double ukupno = h("Ukupno").toDouble(), popust = h("PlacanjePopust").toDouble();

        const QStringList stupci = {
            QStringLiteral("OrderGUID"), QStringLiteral("KorisnikGUID"), QStringLiteral("KorisnikId"), QStringLiteral("SveUkupno"),
            QStringLiteral("Ukupno"), QStringLiteral("CustomerPopust"), QStringLiteral("PorezOsnovica"), QStringLiteral("PorezIznos"),
            QStringLiteral("Dostava"), QStringLiteral("DostavaNaziv"), QStringLiteral("DostavaId"), QStringLiteral("Opcija"),
            QStringLiteral("OpcijaNaziv"), QStringLiteral("OpcijaId"), QStringLiteral("PlacanjeNaziv"), QStringLiteral("PlacanjeId"),
            QStringLiteral("PlacanjePopust"), QStringLiteral("PlacanjeIznos"), QStringLiteral("Bon"), QStringLiteral("BonCode"),
            QStringLiteral("Points"), QStringLiteral("Status"), QStringLiteral("Canceled"), QStringLiteral("Shipped"),
            QStringLiteral("PuniNaziv"), QStringLiteral("Ime"), QStringLiteral("Prezime"), QStringLiteral("Tvrtka"),
            QStringLiteral("Adresa"), QStringLiteral("Posta"), QStringLiteral("Mjesto"), QStringLiteral("Tel"), QStringLiteral("Email"),
            QStringLiteral("Maticni"), QStringLiteral("DIme"), QStringLiteral("DPrezime"), QStringLiteral("DTvrtka"),
            QStringLiteral("DAdresa"), QStringLiteral("DPosta"), QStringLiteral("DMjesto"), QStringLiteral("DTel"),
            QStringLiteral("DDrzava"), QStringLiteral("Referral"), QStringLiteral("WholeSale"), QStringLiteral("GroupOn"),
            QStringLiteral("OrderLink"), QStringLiteral("UkupnaTezina"), QStringLiteral("naruceno"), QStringLiteral("TipRacuna"),
            QStringLiteral("Digital"), QStringLiteral("Rate"), QStringLiteral("Kartica"), QStringLiteral("Tecaj"),
            QStringLiteral("WebOrder"), QStringLiteral("EmailSend"), QStringLiteral("Prioritet"), QStringLiteral("DodatnaNaknada"),
            QStringLiteral("Opcija1"), QStringLiteral("Opcija2"), QStringLiteral("Opcija3"), QStringLiteral("Opcija4"),
            QStringLiteral("Opcija5")};
        const QVariantList vrijednosti = {
            guid, imaKupca ? kupac.value(0, QStringLiteral("CustomerGUID")) : QVariant(),
            imaKupca ? kupac.value(0, QStringLiteral("id")) : QVariant(0), h("SveUkupno"), h("Ukupno"),
            h("CustomerPopust").isNull() ? QVariant(0) : h("CustomerPopust"), h("PorezOsnovica"), h("PorezIznos"),
            h("Dostava").isNull() ? QVariant(0) : h("Dostava"), h("DostavaNaziv"), h("DostavaId"),
            h("Opcija").isNull() ? QVariant(0) : h("Opcija"), h("OpcijaNaziv"), h("OpcijaId"), h("PlacanjeNaziv"),
            h("PlacanjeId"), popust, std::round(ukupno * popust) / 100.0, h("Bon").isNull() ? QVariant(0) : h("Bon"), h("BonCode"),
            h("Points").isNull() ? QVariant(0) : h("Points"), 1, 0, 0, puniNaziv, kp("Ime", "DIme"), kp("Prezime", "DPrezime"),
            kp("Tvrtka", "DTvrtka"), kp("Adresa", "DAdresa"), kp("Posta", "DPosta"), kp("Mjesto", "DMjesto"), kp("Tel", "DTel"),
            imaKupca ? kupac.value(0, QStringLiteral("Email")) : h("Email"), imaKupca ? kupac.value(0, QStringLiteral("Maticni")) : QVariant(),
            dIme, dPrezime, h("DTvrtka"), h("DAdresa"), h("DPosta"), h("DMjesto"), h("DTel"), h("DDrzava"), h("Referral"),
            h("WholeSale").isNull() ? QVariant(0) : h("WholeSale"), 0, noviLink(c), h("UkupnaTezina"), 0, h("TipRacuna"), h("Digital"),
            h("Rate"), h("Kartica"), h("Tecaj"), 1, 0, 0, 0, 0, 0, 0, 0, 0};
        QStringList upitnici;
        for (qsizetype i = 0; i < stupci.size(); ++i) upitnici << QStringLiteral("?");
        c.execute(QStringLiteral("INSERT INTO OrderHead (%1) VALUES (%2)").arg(stupci.join(QStringLiteral(", ")), upitnici.join(QStringLiteral(", "))),
                  vrijednosti);
        orderId = c.scalar(QStringLiteral("SELECT id FROM OrderHead WHERE OrderGUID = ?"), {guid}).toLongLong();

        // The lines; a downloadable one as many downloads and days as the shop allows.
        c.execute(QStringLiteral(
                      "INSERT INTO OrderItem (OrderId, OrderGUID, KorisnikId, Sifra, Artikl, OpcijeNaziv, Price, Kolicina, Popust, "
                      "PopustIznos, PorezPosto, PorezOsnovica, PorezIznos, IznosValuta, Ukupno, WholeSale, Delivered, VrstaArtikla, "
                      "RealPrice, SumPopust, Komplet, Download, DownNum, StopDate, Preuzeto, Active, VremenskiPopust, Supplier, "
                      "Digital, PakTezina, ErpCode, UkupnoRealPrice, Gift, Admin, MjeraId) "
                      "SELECT ?, ?, ?, c.Sifra, c.Artikl, '', c.Price, c.Kolicina, COALESCE(c.Popust, 0), "
                      "round(COALESCE(c.Price, 0) * COALESCE(c.Kolicina, 0) - COALESCE(c.Ukupno, 0), 2), c.PorezPosto, "
                      "c.PorezOsnovica, c.PorezIznos, c.Ukupno, c.Ukupno, c.WholeSale, 0, c.VrstaArtikla, c.RealPrice, c.SumPopust, "
                      "c.Komplet, c.Download, "
                      "CASE WHEN c.Download = 1 THEN (SELECT DownNum FROM Parametri LIMIT 1) END, "
                      "CASE WHEN c.Download = 1 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', "
                      "'+' || COALESCE((SELECT DownDateNum FROM Parametri LIMIT 1), 30) || ' days') END, "
                      "0, CASE WHEN c.Download = 1 THEN 1 ELSE 0 END, c.VremenskiPopust, c.Supplier, c.Digital, c.PakTezina, "
                      "c.ErpCode, round(COALESCE(c.RealPrice, c.Price, 0) * COALESCE(c.Kolicina, 0), 2), 0, 0, a.Mjera "
                      "FROM Cart c LEFT JOIN Artikli a ON a.sifra = c.Sifra WHERE c.%1 ORDER BY c.id")
                      .arg(k.uvjet),
                  {orderId, guid, imaKupca ? kupac.value(0, QStringLiteral("id")) : QVariant(0), k.kljuc});
        c.execute(QStringLiteral("DELETE FROM Cart WHERE %1").arg(k.uvjet), {k.kljuc});
        c.execute(QStringLiteral("DELETE FROM CartHead WHERE %1").arg(k.uvjet), {k.kljuc});
    });
    result = c.query(QStringLiteral("SELECT ? AS OrderId"), {orderId});
}

// CartHead_Brisi (User_Id, WebKorisnikId): the cart and its lines.
void cartBrisi(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    const Kosarica k = kosarica(args);
    uTransakciji(c, [&] {
        c.execute(QStringLiteral("DELETE FROM Cart WHERE %1").arg(k.uvjet), {k.kljuc});
        c.execute(QStringLiteral("DELETE FROM CartHead WHERE %1").arg(k.uvjet), {k.kljuc});
    });
}

// POrder_Clone (OrderId): a copy of the order and its lines as a new open order of today in
// status 1, with a new GUID and link and without the invoice, delivery, cancellation and mail of
// the original; the lines undelivered, without download codes. One row OrderId.
void orderClone(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const qlonglong id = brojNarudzbe(args);
    qlonglong novi = 0;
    uTransakciji(c, [&] {
        if (c.scalar(QStringLiteral("SELECT count(*) FROM OrderHead WHERE id = ?"), {id}).toInt() == 0)
            throw DbError(QStringLiteral("Narudžba %1 više ne postoji.").arg(id));
        const QString guid = noviGuid();
        const QHash<QString, QString> glava = {
            {QStringLiteral("orderguid"), QStringLiteral("?")},
            {QStringLiteral("orderlink"), QStringLiteral("?")},
            {QStringLiteral("datum"), kSada},
            {QStringLiteral("status"), QStringLiteral("1")},
            {QStringLiteral("canceled"), QStringLiteral("0")},
            {QStringLiteral("canceleddate"), QStringLiteral("NULL")},
            {QStringLiteral("shipped"), QStringLiteral("0")},
            {QStringLiteral("shippeddate"), QStringLiteral("NULL")},
            {QStringLiteral("emailsend"), QStringLiteral("0")},
            {QStringLiteral("emailsenddate"), QStringLiteral("NULL")},
            {QStringLiteral("invoice"), QStringLiteral("NULL")},
            {QStringLiteral("invoicedate"), QStringLiteral("NULL")},
            {QStringLiteral("carrierslip"), QStringLiteral("NULL")},
            {QStringLiteral("account"), QStringLiteral("NULL")},
            {QStringLiteral("naruceno"), QStringLiteral("0")},
        };
        QStringList cilj, izvor;
        QVariantList vrijednosti;
        const QHash<QString, QVariant> nove = {{QStringLiteral("orderguid"), guid}, {QStringLiteral("orderlink"), noviLink(c)}};
        for (const QString& s : stupciTablice(c, QStringLiteral("OrderHead"))) {
            if (s.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0) continue;
            cilj << s;
            izvor << glava.value(s.toLower(), s);
            if (nove.contains(s.toLower())) vrijednosti << nove.value(s.toLower());
        }
        vrijednosti << id;
        c.execute(QStringLiteral("INSERT INTO OrderHead (%1) SELECT %2 FROM OrderHead WHERE id = ?")
                      .arg(cilj.join(QStringLiteral(", ")), izvor.join(QStringLiteral(", "))),
                  vrijednosti);
        novi = c.scalar(QStringLiteral("SELECT id FROM OrderHead WHERE OrderGUID = ?"), {guid}).toLongLong();

        const QHash<QString, QString> stavka = {
            {QStringLiteral("orderid"), QStringLiteral("?")},
            {QStringLiteral("orderguid"), QStringLiteral("?")},
            {QStringLiteral("created"), kSada},
            {QStringLiteral("dmodified"), QStringLiteral("NULL")},
            {QStringLiteral("delivered"), QStringLiteral("0")},
            {QStringLiteral("code"), QStringLiteral("NULL")},
            {QStringLiteral("preuzeto"), QStringLiteral("0")},
        };
        const QHash<QString, QVariant> noveStavke = {{QStringLiteral("orderid"), novi}, {QStringLiteral("orderguid"), guid}};
        cilj.clear();
        izvor.clear();
        vrijednosti.clear();
        for (const QString& s : stupciTablice(c, QStringLiteral("OrderItem"))) {
            if (s.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0) continue;
            cilj << s;
            izvor << stavka.value(s.toLower(), s);
            if (noveStavke.contains(s.toLower())) vrijednosti << noveStavke.value(s.toLower());
        }
        vrijednosti << id;
        c.execute(QStringLiteral("INSERT INTO OrderItem (%1) SELECT %2 FROM OrderItem WHERE OrderId = ? ORDER BY id")
                      .arg(cilj.join(QStringLiteral(", ")), izvor.join(QStringLiteral(", "))),
                  vrijednosti);
    });
    result = c.query(QStringLiteral("SELECT ? AS OrderId"), {novi});
}

// The demo shop's user procedure of the order list (CustomProc, group 3): the orders of Id
// ("12,15,20"; "-1" none) get the highest priority.
void demoHitno(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    const QString popis = popisBrojeva(args.in(QStringLiteral("Id")).toString());
    int n = 0;
    uTransakciji(c, [&] {
        n = c.execute(QStringLiteral("UPDATE OrderHead SET Prioritet = 3 WHERE id IN (SELECT value FROM json_each(?))"), {popis});
    });
    if (args.hasOut(QStringLiteral("MsgText")))
        args.setOut(QStringLiteral("MsgText"), QStringLiteral("Narudžbi označenih kao hitne: %1.").arg(n));
}

// The demo shop's user report of the order list (CustomProc, group 4): the orders of Id with
// their customer, status and totals.
void demoIspis(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const QString popis = popisBrojeva(args.in(QStringLiteral("Id")).toString());
    result = c.query(QStringLiteral("SELECT h.id, h.Datum, h.PuniNaziv, h.Mjesto, s.Naziv AS OrderStatus, h.Ukupno, h.Dostava, "
                                    "h.SveUkupno FROM OrderHead h LEFT JOIN OrderStatus s ON s.id = h.Status "
                                    "WHERE h.id IN (SELECT value FROM json_each(?)) ORDER BY h.id"),
                     {popis});
}

}  // namespace narudzbe

void registerOrderProcedures()
{
    using db::ProcedureRegistry;
    ProcedureRegistry::add(QStringLiteral("POrder_Delete"), narudzbe::orderDelete);
    ProcedureRegistry::add(QStringLiteral("Order_Cancel"), narudzbe::orderCancel);
    ProcedureRegistry::add(QStringLiteral("Order_Shipped"), narudzbe::orderShipped);
    // The articles keep no sold count here: nothing to update.
    ProcedureRegistry::add(QStringLiteral("SoldNum"), [](db::Connection&, db::ProcArgs&, db::ResultSet&) {});
    ProcedureRegistry::add(QStringLiteral("A_Order_Send_Mail"), narudzbe::orderSendMail);
    ProcedureRegistry::add(QStringLiteral("Export_Order_XML"), narudzbe::exportOrderXml);
    ProcedureRegistry::add(QStringLiteral("POrder_Naruci"), narudzbe::orderNaruci);
    ProcedureRegistry::add(QStringLiteral("CartHead_Kreiraj"), narudzbe::cartKreiraj);
    ProcedureRegistry::add(QStringLiteral("CartHead_Brisi"), narudzbe::cartBrisi);
    ProcedureRegistry::add(QStringLiteral("POrder_Clone"), narudzbe::orderClone);
    ProcedureRegistry::add(QStringLiteral("A_Narudzbe_Hitno"), narudzbe::demoHitno);
    ProcedureRegistry::add(QStringLiteral("A_Narudzbe_Ispis"), narudzbe::demoIspis);
}

}  // namespace embedded
