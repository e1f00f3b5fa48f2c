// The embedded dashboard procedures: the figures of the dashboard computed from the shop's
// orders, customers, articles, searches and reviews. Lists are bounded: the top and latest lists
// give kVrh rows, the latest-orders chart kZadnje, the logs their newest kDnevnik rows.
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

#include <QDate>
#include <QDateTime>

namespace embedded {

namespace {

constexpr int kVrh = 20;
constexpr int kZadnje = 10;
constexpr int kDnevnik = 100;
// Days a range reaches back when its first day is not given.
constexpr int kDanaUnatrag = 30;

// An order that counts: one whose status is not marked as invalid (a cancelled one is).
const QString kVazeca = u"COALESCE(h.Status, 0) NOT IN (SELECT s.id FROM OrderStatus s WHERE s.ValidOrder = 0)"_qs;

QDate uDatum(const QVariant& v)
{
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return {};
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid()) d = QDateTime::fromString(t, Qt::ISODate).date();
    return d;
}

// A range of whole days as stored dates compare: from its first day up to, not including, the
// day after its last. No last day: today; no first day: kDanaUnatrag days before the last.
// The bounds are plain dates ("2025-03-07"), which sort before every time of their day.
struct Raspon {
    QString od, doIskljucivo;
};

Raspon raspon(QDate prvi, QDate zadnji)
{
    if (!zadnji.isValid()) zadnji = QDate::currentDate();
    if (!prvi.isValid()) prvi = zadnji.addDays(-kDanaUnatrag);
    return {prvi.toString(Qt::ISODate), zadnji.addDays(1).toString(Qt::ISODate)};
}

Raspon raspon(db::ProcArgs& args, const QString& pocetak, const QString& kraj)
{
    return raspon(uDatum(args.in(pocetak)), uDatum(args.in(kraj)));
}

// The customer's name as the order carries it, else as the customer's row has it.
const QString kImeKupca = u"COALESCE(NULLIF(h.PuniNaziv, ''), k.PuniNaziv)"_qs;

// Dash_Info: the shop's totals and the orders by state.
void info(db::Connection& c, db::ProcArgs&, db::ResultSet& result)
{
    static const QString sql = u"SELECT (SELECT COUNT(*) FROM Korisnici) AS Korisnici, "
                                "(SELECT COUNT(*) FROM Artikli) AS Artikli, "
                                "(SELECT COUNT(*) FROM Kategorije WHERE PodkateId = 0) AS Kategorije, "
                                "(SELECT COUNT(*) FROM Kategorije WHERE PodkateId <> 0) AS Podkategorije, "
                                "(SELECT COUNT(*) FROM OrderHead) AS Narudzbe, "
                                "(SELECT COUNT(*) FROM OrderHead WHERE Status = 1) AS NovaNarudzba, "
                                "(SELECT COUNT(*) FROM OrderHead WHERE Status = 3) AS UObradi, "
                                "(SELECT COUNT(*) FROM OrderHead WHERE Status IN (4, 5)) AS Rijeseno, "
                                "(SELECT COUNT(*) FROM OrderHead WHERE Status = 7) AS KupacOdustao"_qs;
    result = c.query(sql);
}

// Dash_Order: the latest orders, newest first; the first row's number tells a new order.
void order(db::Connection& c, db::ProcArgs&, db::ResultSet& result)
{
    static const QString sql = u"SELECT h.id AS Id, h.SveUkupno AS Sveukupno, %1 AS Ime, h.Datum, h.id AS BrojNarudzbe "
                                "FROM OrderHead h LEFT JOIN Korisnici k ON k.id = h.KorisnikId "
                                "ORDER BY h.id DESC LIMIT ?"_qs.arg(kImeKupca);
    result = c.query(sql, {kZadnje});
}

// Dash_OrderLast: the latest orders with the customer, the group and the state.
void orderLast(db::Connection& c, db::ProcArgs&, db::ResultSet& result)
{
    static const QString sql = u"SELECT h.id AS Id, %1 AS PuniNaziv, h.Datum, h.Mjesto, "
                                "COALESCE(NULLIF(h.NazivGrupe, ''), g.Naziv) AS Naziv, s.Naziv AS StatusNaziv, h.SveUkupno "
                                "FROM OrderHead h "
                                "LEFT JOIN Korisnici k ON k.id = h.KorisnikId "
                                "LEFT JOIN KorisniciGrupa g ON g.id = k.Grupa "
                                "LEFT JOIN OrderStatus s ON s.id = h.Status "
                                "ORDER BY h.id DESC LIMIT ?"_qs.arg(kImeKupca);
    result = c.query(sql, {kVrh});
}

// Dash_LastRegistered: the newest customers with what their orders came to.
void lastRegistered(db::Connection& c, db::ProcArgs&, db::ResultSet& result)
{
    static const QString sql = u"SELECT k.id AS Id, k.PuniNaziv, k.RegDate, k.Mjesto, k.Tel, g.Naziv, "
                                "(SELECT COALESCE(SUM(h.SveUkupno), 0) FROM OrderHead h WHERE h.KorisnikId = k.id AND %1) AS SumOrder "
                                "FROM Korisnici k LEFT JOIN KorisniciGrupa g ON g.id = k.Grupa "
                                "ORDER BY k.RegDate DESC, k.id DESC LIMIT ?"_qs.arg(kVazeca);
    result = c.query(sql, {kVrh});
}

// Dash_NajKupac: the customers whose orders came to the most.
void najKupac(db::Connection& c, db::ProcArgs&, db::ResultSet& result)
{
    static const QString sql = u"SELECT k.id AS Id, k.PuniNaziv, k.Mjesto, k.Tel, g.Naziv, t.OrderTotal, t.OrderCount "
                                "FROM (SELECT h.KorisnikId, SUM(h.SveUkupno) AS OrderTotal, COUNT(*) AS OrderCount "
                                "FROM OrderHead h WHERE h.KorisnikId IS NOT NULL AND %1 "
                                "GROUP BY h.KorisnikId ORDER BY OrderTotal DESC, h.KorisnikId LIMIT ?) t "
                                "JOIN Korisnici k ON k.id = t.KorisnikId "
                                "LEFT JOIN KorisniciGrupa g ON g.id = k.Grupa "
                                "ORDER BY t.OrderTotal DESC, k.id"_qs.arg(kVazeca);
    result = c.query(sql, {kVrh});
}

// Dash_MostViewed: the articles whose pages were viewed most.
void mostViewed(db::Connection& c, db::ProcArgs&, db::ResultSet& result)
{
    static const QString sql = u"SELECT a.id AS Id, a.artikl, t.hits "
                                "FROM (SELECT ArtiklId, COUNT(*) AS hits FROM ArtikliClick "
                                "GROUP BY ArtiklId ORDER BY hits DESC, ArtiklId LIMIT ?) t "
                                "JOIN Artikli a ON a.id = t.ArtiklId "
                                "ORDER BY t.hits DESC, a.id"_qs;
    result = c.query(sql, {kVrh});
}

// Dash_ProdajaPoArtiklu: the articles sold for the most by the orders of the last kDanaUnatrag
// days up to today, with the quantity sold; the name is the article's, or the order line's when
// the article is gone. The days bound the lines read: the orders of all time would be read whole.
void prodajaPoArtiklu(db::Connection& c, db::ProcArgs&, db::ResultSet& result)
{
    const Raspon r = raspon(QDate(), QDate());
    static const QString sql = u"SELECT t.Sifra AS sifra, "
                                "COALESCE(a.artikl, (SELECT i.Artikl FROM OrderItem i WHERE i.Sifra = t.Sifra LIMIT 1)) AS artikl, "
                                "t.Kolicina, t.UkupnaSuma "
                                "FROM (SELECT i.Sifra, SUM(i.Kolicina) AS Kolicina, SUM(i.Ukupno) AS UkupnaSuma "
                                "FROM OrderHead h JOIN OrderItem i ON i.OrderId = h.id "
                                "WHERE h.Datum >= ? AND h.Datum < ? AND %1 AND i.Sifra IS NOT NULL "
                                "GROUP BY i.Sifra ORDER BY UkupnaSuma DESC, i.Sifra LIMIT ?) t "
                                "LEFT JOIN Artikli a ON a.sifra = t.Sifra "
                                "ORDER BY t.UkupnaSuma DESC, t.Sifra"_qs.arg(kVazeca);
    result = c.query(sql, {r.od, r.doIskljucivo, kVrh});
}

// Dash_Search (OdDatuma, DoDatuma): the terms searched most in the range.
void search(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const Raspon r = raspon(args, u"OdDatuma"_qs, u"DoDatuma"_qs);
    static const QString sql = u"SELECT ROW_NUMBER() OVER (ORDER BY COUNT(*) DESC, Term) AS Id, Term AS term, COUNT(*) AS zbroj "
                                "FROM SearchLog WHERE Created >= ? AND Created < ? AND Term <> '' "
                                "GROUP BY Term ORDER BY zbroj DESC, term LIMIT ?"_qs;
    result = c.query(sql, {r.od, r.doIskljucivo, kVrh});
}

// Dash_RezultatSearch: the newest searches with what they found.
void rezultatSearch(db::Connection& c, db::ProcArgs&, db::ResultSet& result)
{
    static const QString sql = u"SELECT id, Term, Created, IpAddress AS ipaddress, ProductResult, NewsResult, Suggestion "
                                "FROM SearchLog ORDER BY id DESC LIMIT ?"_qs;
    result = c.query(sql, {kDnevnik});
}

// Dash_Review (OdDatuma, DoDatuma): the newest reviews written in the range.
void review(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const Raspon r = raspon(args, u"OdDatuma"_qs, u"DoDatuma"_qs);
    static const QString sql = u"SELECT k.PuniNaziv, a.artikl, r.Rating, r.Created, r.Active, r.Sifra AS sifra, r.id, "
                                "r.ReviewTitle, r.Review "
                                "FROM ArtikliReview r "
                                "LEFT JOIN Korisnici k ON k.id = r.CustomerId "
                                "LEFT JOIN Artikli a ON a.sifra = r.Sifra "
                                "WHERE r.Created >= ? AND r.Created < ? "
                                "ORDER BY r.Created DESC, r.id DESC LIMIT ?"_qs;
    result = c.query(sql, {r.od, r.doIskljucivo, kDnevnik});
}

// Dash_Message: the newest questions of customers.
void message(db::Connection& c, db::ProcArgs&, db::ResultSet& result)
{
    static const QString sql = u"SELECT m.id, k.PuniNaziv, m.Title, g.Naziv, m.Created, m.Revised, m.Message "
                                "FROM MessageUser m "
                                "LEFT JOIN Korisnici k ON k.id = m.CustomerId "
                                "LEFT JOIN KorisniciGrupa g ON g.id = k.Grupa "
                                "ORDER BY m.id DESC LIMIT ?"_qs;
    result = c.query(sql, {kDnevnik});
}

// Dash_BrojNarudzbi (StartDate, EndDate): the orders placed on each day of the range.
void brojNarudzbi(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const Raspon r = raspon(args, u"StartDate"_qs, u"EndDate"_qs);
    static const QString sql = u"SELECT date(Datum) AS DatumNarudzbe, COUNT(*) AS ukupno FROM OrderHead "
                                "WHERE Datum >= ? AND Datum < ? GROUP BY date(Datum) ORDER BY DatumNarudzbe"_qs;
    result = c.query(sql, {r.od, r.doIskljucivo});
}

// Dash_BrojKorisnika (StartDate, EndDate): the customers registered on each day of the range.
void brojKorisnika(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const Raspon r = raspon(args, u"StartDate"_qs, u"EndDate"_qs);
    static const QString sql = u"SELECT date(RegDate) AS DatumNarudzbe, COUNT(*) AS ukupno FROM Korisnici "
                                "WHERE RegDate >= ? AND RegDate < ? GROUP BY date(RegDate) ORDER BY DatumNarudzbe"_qs;
    result = c.query(sql, {r.od, r.doIskljucivo});
}

// Dash_ZaradaPoDanima (StartDate, EndDate): what the orders of each day of the range came to.
void zaradaPoDanima(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const Raspon r = raspon(args, u"StartDate"_qs, u"EndDate"_qs);
    static const QString sql = u"SELECT date(h.Datum) AS DatumNarudzbe, ROUND(SUM(h.SveUkupno), 2) AS ukupno FROM OrderHead h "
                                "WHERE h.Datum >= ? AND h.Datum < ? AND %1 "
                                "GROUP BY date(h.Datum) ORDER BY DatumNarudzbe"_qs.arg(kVazeca);
    result = c.query(sql, {r.od, r.doIskljucivo});
}

}  // namespace

void registerDashboardProcedures()
{
    using db::ProcedureRegistry;
    ProcedureRegistry::add(u"Dash_MostViewed"_qs, mostViewed);
    ProcedureRegistry::add(u"Dash_Order"_qs, order);
    ProcedureRegistry::add(u"Dash_Search"_qs, search);
    ProcedureRegistry::add(u"Dash_LastRegistered"_qs, lastRegistered);
    ProcedureRegistry::add(u"Dash_OrderLast"_qs, orderLast);
    ProcedureRegistry::add(u"Dash_Info"_qs, info);
    ProcedureRegistry::add(u"Dash_BrojNarudzbi"_qs, brojNarudzbi);
    ProcedureRegistry::add(u"Dash_BrojKorisnika"_qs, brojKorisnika);
    ProcedureRegistry::add(u"Dash_ZaradaPoDanima"_qs, zaradaPoDanima);
    ProcedureRegistry::add(u"Dash_NajKupac"_qs, najKupac);
    ProcedureRegistry::add(u"Dash_Review"_qs, review);
    ProcedureRegistry::add(u"Dash_Message"_qs, message);
    ProcedureRegistry::add(u"Dash_ProdajaPoArtiklu"_qs, prodajaPoArtiklu);
    ProcedureRegistry::add(u"Dash_RezultatSearch"_qs, rezultatSearch);
}

}  // namespace embedded
