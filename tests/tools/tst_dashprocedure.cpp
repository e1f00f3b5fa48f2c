// The embedded dashboard procedures against the figures of a small shop counted by hand.
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Tablica = QList<QStringList>;   // column names, then the rows

const QDate kDanas = QDate::currentDate();

// A day relative to today, as the shop stores it.
QString dan(int pomak, const char* vrijeme = "12:00:00")
{
    return kDanas.addDays(pomak).toString(Qt::ISODate) + u' ' + QString::fromLatin1(vrijeme);
}

QString datum(int pomak)
{
    return kDanas.addDays(pomak).toString(Qt::ISODate);
}

QString tekst(const QVariant& v)
{
    if (v.isNull()) return u"NULL"_qs;
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 10);
    return v.toString();
}

Tablica tablica(const db::ResultSet& rs)
{
    Tablica t{rs.columns.names()};
    for (const db::Row& r : rs.rows) {
        QStringList red;
        for (const QVariant& v : r) red << tekst(v);
        t << red;
    }
    return t;
}

QString ispis(const Tablica& t)
{
    QStringList redovi;
    for (const QStringList& r : t) redovi << r.join(u" | "_qs);
    return redovi.join(u'\n');
}

}  // namespace

class TstDashProcedure : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void figure_data();
    void figure();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_c;
};

// A small shop: four customers, five orders (one cancelled, one older than a
// month), three articles, views, searches, reviews and questions.
void TstDashProcedure::initTestCase()
{
    QVERIFY(m_dir.isValid());
    embedded::registerProcedures();
    m_c = std::make_unique<db::Connection>(u"dash-proc"_qs);
    db::ConnectionParams p;
    p.file = m_dir.filePath(u"shop.db"_qs);
    p.create = true;
    m_c->open(p);
    embedded::createSchema(*m_c);
    db::Connection& c = *m_c;

    c.execute(u"INSERT INTO KorisniciGrupa (id, Naziv) VALUES (1, 'Novi korisnici'), (2, 'Veleprodaja')"_qs);
    c.execute(u"INSERT INTO OrderStatus (id, Naziv, ValidOrder) VALUES (1, 'Nova narudžba', 1), (2, 'Plaćena', 1), "
              "(3, 'U obradi', 1), (4, 'Poslana', 1), (5, 'Isporučena', 1), (6, 'Na čekanju', 1), (7, 'Otkazana', 0)"_qs);
    c.execute(u"INSERT INTO Kategorije (KateId, PodkateId, KateNaziv) VALUES (1, 0, 'Računala'), (2, 0, 'Oprema'), "
              "(3, 1, 'Prijenosna'), (4, 2, 'Miševi'), (5, 2, 'Tipkovnice')"_qs);
    c.execute(u"INSERT INTO Artikli (id, sifra, artikl) VALUES (1, 'A1', 'Miš'), (2, 'A2', 'Tipkovnica'), (3, 'A3', 'Monitor')"_qs);
    const QString korisnik = u"INSERT INTO Korisnici (id, PuniNaziv, Mjesto, Tel, Grupa, RegDate, Email, UserName) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_qs;
    c.execute(korisnik, {1, u"Ana Anić"_qs, u"Zagreb"_qs, u"01 111"_qs, 1, dan(-2, "10:00:00"), u"ana@x"_qs, u"ana"_qs});
    c.execute(korisnik, {2, u"Bruno Bić"_qs, u"Split"_qs, u"021 222"_qs, 2, dan(-2, "15:00:00"), u"bruno@x"_qs, u"bruno"_qs});
    c.execute(korisnik, {3, u"Cvita Cvitić"_qs, u"Osijek"_qs, u"031 333"_qs, 1, dan(-40), u"cvita@x"_qs, u"cvita"_qs});
    c.execute(korisnik, {4, u"Dino Dinić"_qs, u"Rijeka"_qs, u"051 444"_qs, 1, dan(0, "08:00:00"), u"dino@x"_qs, u"dino"_qs});
    const QString narudzba =
        u"INSERT INTO OrderHead (id, KorisnikId, Datum, SveUkupno, Status, PuniNaziv, Mjesto, NazivGrupe) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_qs;
    c.execute(narudzba, {1, 1, dan(-35, "09:00:00"), 100.0, 5, u"Ana Anić"_qs, u"Zagreb"_qs, u"Novi korisnici"_qs});
    c.execute(narudzba, {2, 2, dan(-2, "11:00:00"), 250.5, 1, u"Bruno Bić"_qs, u"Split"_qs, u""_qs});
    c.execute(narudzba, {3, 1, dan(-2, "18:30:00"), 40.0, 3, u"Ana Anić"_qs, u"Zagreb"_qs, u""_qs});
    c.execute(narudzba, {4, 3, dan(-1), 80.0, 7, u"Cvita Cvitić"_qs, u"Osijek"_qs, u""_qs});
    c.execute(narudzba, {5, 2, dan(0, "09:15:00"), 19.99, 4, u""_qs, u"Split"_qs, u""_qs});
    const QString stavka = u"INSERT INTO OrderItem (OrderId, Sifra, Artikl, Kolicina, Ukupno) VALUES (?, ?, ?, ?, ?)"_qs;
    c.execute(stavka, {1, u"A1"_qs, u"Miš"_qs, 2, 40.0});
    c.execute(stavka, {1, u"A3"_qs, u"Monitor"_qs, 1, 60.0});
    c.execute(stavka, {2, u"A3"_qs, u"Monitor"_qs, 2, 250.5});
    c.execute(stavka, {3, u"A1"_qs, u"Miš"_qs, 1, 20.0});
    c.execute(stavka, {3, u"A2"_qs, u"Tipkovnica"_qs, 1, 20.0});
    c.execute(stavka, {4, u"A2"_qs, u"Tipkovnica"_qs, 4, 80.0});
    c.execute(stavka, {5, u"A1"_qs, u"Miš"_qs, 1, 19.99});
    // A line of an article that is gone keeps the name it was sold under.
    c.execute(stavka, {5, u"X9"_qs, u"Stari kabel"_qs, 1, 5.0});
    for (int a : {3, 3, 3, 1, 1, 2}) c.execute(u"INSERT INTO ArtikliClick (ArtiklId, Created) VALUES (?, ?)"_qs, {a, dan(-1)});
    const QString pretraga = u"INSERT INTO SearchLog (Term, Created, IpAddress, ProductResult, NewsResult, Suggestion) VALUES (?, ?, ?, ?, ?, ?)"_qs;
    c.execute(pretraga, {u"tipkovnica"_qs, dan(-40), u"192.0.2.1"_qs, 4, 0, u""_qs});
    c.execute(pretraga, {u"miš"_qs, dan(-5), u"192.0.2.2"_qs, 3, 0, u""_qs});
    c.execute(pretraga, {u"monitor"_qs, dan(-1), u"192.0.2.3"_qs, 7, 1, u""_qs});
    c.execute(pretraga, {u"monitor"_qs, dan(0, "07:00:00"), u"192.0.2.4"_qs, 7, 1, u""_qs});
    c.execute(pretraga, {u""_qs, dan(0, "07:30:00"), u"192.0.2.5"_qs, 0, 0, u""_qs});
    const QString recenzija = u"INSERT INTO ArtikliReview (id, Sifra, CustomerId, Rating, Created, Active, ReviewTitle, Review) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_qs;
    c.execute(recenzija, {1, u"A3"_qs, 1, 5, dan(-1), 1, u"Super"_qs, u"Odličan monitor."_qs});
    c.execute(recenzija, {2, u"A1"_qs, 2, 2, dan(0, "06:00:00"), 0, u"Slabo"_qs, u"Kotačić škripi."_qs});
    c.execute(recenzija, {3, u"A2"_qs, 3, 4, dan(-45), 0, u"Dobro"_qs, u"Tipke su tihe."_qs});
    const QString poruka = u"INSERT INTO MessageUser (id, CustomerId, Created, Title, Message, Revised) VALUES (?, ?, ?, ?, ?, ?)"_qs;
    c.execute(poruka, {1, 1, dan(-1), u"Pitanje"_qs, u"Kada stiže?"_qs, 0});
    c.execute(poruka, {2, 4, dan(0), u"Račun"_qs, u"Trebam R1 račun."_qs, 1});
}

void TstDashProcedure::figure_data()
{
    QTest::addColumn<QString>("procedura");
    QTest::addColumn<QVariantMap>("ulaz");
    QTest::addColumn<Tablica>("ocekivano");

    const QVariantMap bez;
    const QStringList dnevno{u"DatumNarudzbe"_qs, u"ukupno"_qs};
    auto raspon = [](const char* od, const char* doDatuma, const QVariant& a, const QVariant& b) {
        return QVariantMap{{QString::fromLatin1(od), a}, {QString::fromLatin1(doDatuma), b}};
    };
    // The window passes whole days: the first day's start and the last day's end.
    auto dani = [&](const char* od, const char* doDatuma, int a, int b) {
        return raspon(od, doDatuma, QDateTime(kDanas.addDays(a), QTime(0, 0)), QDateTime(kDanas.addDays(b), QTime(23, 59, 59)));
    };

    QTest::newRow("Info") << u"Dash_Info"_qs << bez
                          << Tablica{{u"Korisnici"_qs, u"Artikli"_qs, u"Kategorije"_qs, u"Podkategorije"_qs, u"Narudzbe"_qs,
                                      u"NovaNarudzba"_qs, u"UObradi"_qs, u"Rijeseno"_qs, u"KupacOdustao"_qs},
                                     {u"4"_qs, u"3"_qs, u"2"_qs, u"3"_qs, u"5"_qs, u"1"_qs, u"1"_qs, u"2"_qs, u"1"_qs}};
    QTest::newRow("Order: newest first, the customer's name where the order has none")
        << u"Dash_Order"_qs << bez
        << Tablica{{u"Id"_qs, u"Sveukupno"_qs, u"Ime"_qs, u"Datum"_qs, u"BrojNarudzbe"_qs},
                   {u"5"_qs, u"19.99"_qs, u"Bruno Bić"_qs, dan(0, "09:15:00"), u"5"_qs},
                   {u"4"_qs, u"80"_qs, u"Cvita Cvitić"_qs, dan(-1), u"4"_qs},
                   {u"3"_qs, u"40"_qs, u"Ana Anić"_qs, dan(-2, "18:30:00"), u"3"_qs},
                   {u"2"_qs, u"250.5"_qs, u"Bruno Bić"_qs, dan(-2, "11:00:00"), u"2"_qs},
                   {u"1"_qs, u"100"_qs, u"Ana Anić"_qs, dan(-35, "09:00:00"), u"1"_qs}};
    QTest::newRow("OrderLast: group of the order, else of the customer")
        << u"Dash_OrderLast"_qs << bez
        << Tablica{{u"Id"_qs, u"PuniNaziv"_qs, u"Datum"_qs, u"Mjesto"_qs, u"Naziv"_qs, u"StatusNaziv"_qs, u"SveUkupno"_qs},
                   {u"5"_qs, u"Bruno Bić"_qs, dan(0, "09:15:00"), u"Split"_qs, u"Veleprodaja"_qs, u"Poslana"_qs, u"19.99"_qs},
                   {u"4"_qs, u"Cvita Cvitić"_qs, dan(-1), u"Osijek"_qs, u"Novi korisnici"_qs, u"Otkazana"_qs, u"80"_qs},
                   {u"3"_qs, u"Ana Anić"_qs, dan(-2, "18:30:00"), u"Zagreb"_qs, u"Novi korisnici"_qs, u"U obradi"_qs, u"40"_qs},
                   {u"2"_qs, u"Bruno Bić"_qs, dan(-2, "11:00:00"), u"Split"_qs, u"Veleprodaja"_qs, u"Nova narudžba"_qs, u"250.5"_qs},
                   {u"1"_qs, u"Ana Anić"_qs, dan(-35, "09:00:00"), u"Zagreb"_qs, u"Novi korisnici"_qs, u"Isporučena"_qs, u"100"_qs}};
    QTest::newRow("LastRegistered: a cancelled order adds nothing")
        << u"Dash_LastRegistered"_qs << bez
        << Tablica{{u"Id"_qs, u"PuniNaziv"_qs, u"RegDate"_qs, u"Mjesto"_qs, u"Tel"_qs, u"Naziv"_qs, u"SumOrder"_qs},
                   {u"4"_qs, u"Dino Dinić"_qs, dan(0, "08:00:00"), u"Rijeka"_qs, u"051 444"_qs, u"Novi korisnici"_qs, u"0"_qs},
                   {u"2"_qs, u"Bruno Bić"_qs, dan(-2, "15:00:00"), u"Split"_qs, u"021 222"_qs, u"Veleprodaja"_qs, u"270.49"_qs},
                   {u"1"_qs, u"Ana Anić"_qs, dan(-2, "10:00:00"), u"Zagreb"_qs, u"01 111"_qs, u"Novi korisnici"_qs, u"140"_qs},
                   {u"3"_qs, u"Cvita Cvitić"_qs, dan(-40), u"Osijek"_qs, u"031 333"_qs, u"Novi korisnici"_qs, u"0"_qs}};
    QTest::newRow("NajKupac: valid orders only")
        << u"Dash_NajKupac"_qs << bez
        << Tablica{{u"Id"_qs, u"PuniNaziv"_qs, u"Mjesto"_qs, u"Tel"_qs, u"Naziv"_qs, u"OrderTotal"_qs, u"OrderCount"_qs},
                   {u"2"_qs, u"Bruno Bić"_qs, u"Split"_qs, u"021 222"_qs, u"Veleprodaja"_qs, u"270.49"_qs, u"2"_qs},
                   {u"1"_qs, u"Ana Anić"_qs, u"Zagreb"_qs, u"01 111"_qs, u"Novi korisnici"_qs, u"140"_qs, u"2"_qs}};
    QTest::newRow("MostViewed") << u"Dash_MostViewed"_qs << bez
                                << Tablica{{u"Id"_qs, u"artikl"_qs, u"hits"_qs},
                                           {u"3"_qs, u"Monitor"_qs, u"3"_qs},
                                           {u"1"_qs, u"Miš"_qs, u"2"_qs},
                                           {u"2"_qs, u"Tipkovnica"_qs, u"1"_qs}};
    QTest::newRow("ProdajaPoArtiklu: valid orders of the last 30 days, a gone article by its line's name")
        << u"Dash_ProdajaPoArtiklu"_qs << bez
        << Tablica{{u"sifra"_qs, u"artikl"_qs, u"Kolicina"_qs, u"UkupnaSuma"_qs},
                   {u"A3"_qs, u"Monitor"_qs, u"2"_qs, u"250.5"_qs},
                   {u"A1"_qs, u"Miš"_qs, u"2"_qs, u"39.99"_qs},
                   {u"A2"_qs, u"Tipkovnica"_qs, u"1"_qs, u"20"_qs},
                   {u"X9"_qs, u"Stari kabel"_qs, u"1"_qs, u"5"_qs}};
    QTest::newRow("RezultatSearch: newest first")
        << u"Dash_RezultatSearch"_qs << bez
        << Tablica{{u"id"_qs, u"Term"_qs, u"Created"_qs, u"ipaddress"_qs, u"ProductResult"_qs, u"NewsResult"_qs, u"Suggestion"_qs},
                   {u"5"_qs, u""_qs, dan(0, "07:30:00"), u"192.0.2.5"_qs, u"0"_qs, u"0"_qs, u""_qs},
                   {u"4"_qs, u"monitor"_qs, dan(0, "07:00:00"), u"192.0.2.4"_qs, u"7"_qs, u"1"_qs, u""_qs},
                   {u"3"_qs, u"monitor"_qs, dan(-1), u"192.0.2.3"_qs, u"7"_qs, u"1"_qs, u""_qs},
                   {u"2"_qs, u"miš"_qs, dan(-5), u"192.0.2.2"_qs, u"3"_qs, u"0"_qs, u""_qs},
                   {u"1"_qs, u"tipkovnica"_qs, dan(-40), u"192.0.2.1"_qs, u"4"_qs, u"0"_qs, u""_qs}};
    QTest::newRow("Message: newest first")
        << u"Dash_Message"_qs << bez
        << Tablica{{u"id"_qs, u"PuniNaziv"_qs, u"Title"_qs, u"Naziv"_qs, u"Created"_qs, u"Revised"_qs, u"Message"_qs},
                   {u"2"_qs, u"Dino Dinić"_qs, u"Račun"_qs, u"Novi korisnici"_qs, dan(0), u"1"_qs, u"Trebam R1 račun."_qs},
                   {u"1"_qs, u"Ana Anić"_qs, u"Pitanje"_qs, u"Novi korisnici"_qs, dan(-1), u"0"_qs, u"Kada stiže?"_qs}};

    // Dated figures: no dates are the last 30 days up to today.
    const QStringList trazeno{u"Id"_qs, u"term"_qs, u"zbroj"_qs};
    QTest::newRow("Search, no dates") << u"Dash_Search"_qs << raspon("OdDatuma", "DoDatuma", {}, {})
                                      << Tablica{trazeno, {u"1"_qs, u"monitor"_qs, u"2"_qs}, {u"2"_qs, u"miš"_qs, u"1"_qs}};
    QTest::newRow("Search, one day") << u"Dash_Search"_qs << dani("OdDatuma", "DoDatuma", -1, -1)
                                     << Tablica{trazeno, {u"1"_qs, u"monitor"_qs, u"1"_qs}};
    QTest::newRow("Search, 50 days as dates")
        << u"Dash_Search"_qs << raspon("OdDatuma", "DoDatuma", kDanas.addDays(-50), kDanas)
        << Tablica{trazeno, {u"1"_qs, u"monitor"_qs, u"2"_qs}, {u"2"_qs, u"miš"_qs, u"1"_qs}, {u"3"_qs, u"tipkovnica"_qs, u"1"_qs}};
    QTest::newRow("Search, first day after the last") << u"Dash_Search"_qs << dani("OdDatuma", "DoDatuma", 0, -5) << Tablica{trazeno};

    const QStringList recenzija{u"PuniNaziv"_qs, u"artikl"_qs, u"Rating"_qs, u"Created"_qs, u"Active"_qs,
                                u"sifra"_qs, u"id"_qs, u"ReviewTitle"_qs, u"Review"_qs};
    const QStringList r1{u"Ana Anić"_qs, u"Monitor"_qs, u"5"_qs, dan(-1), u"1"_qs, u"A3"_qs, u"1"_qs, u"Super"_qs, u"Odličan monitor."_qs};
    const QStringList r2{u"Bruno Bić"_qs, u"Miš"_qs, u"2"_qs, dan(0, "06:00:00"), u"0"_qs, u"A1"_qs, u"2"_qs, u"Slabo"_qs, u"Kotačić škripi."_qs};
    const QStringList r3{u"Cvita Cvitić"_qs, u"Tipkovnica"_qs, u"4"_qs, dan(-45), u"0"_qs, u"A2"_qs, u"3"_qs, u"Dobro"_qs, u"Tipke su tihe."_qs};
    QTest::newRow("Review, no dates") << u"Dash_Review"_qs << raspon("OdDatuma", "DoDatuma", {}, {}) << Tablica{recenzija, r2, r1};
    QTest::newRow("Review, one day") << u"Dash_Review"_qs << dani("OdDatuma", "DoDatuma", -1, -1) << Tablica{recenzija, r1};
    QTest::newRow("Review, dates as text")
        << u"Dash_Review"_qs << raspon("OdDatuma", "DoDatuma", datum(-50), datum(0)) << Tablica{recenzija, r2, r1, r3};

    QTest::newRow("BrojNarudzbi, no dates") << u"Dash_BrojNarudzbi"_qs << raspon("StartDate", "EndDate", {}, {})
                                            << Tablica{dnevno, {datum(-2), u"2"_qs}, {datum(-1), u"1"_qs}, {datum(0), u"1"_qs}};
    QTest::newRow("BrojNarudzbi, one day") << u"Dash_BrojNarudzbi"_qs << dani("StartDate", "EndDate", -2, -2)
                                           << Tablica{dnevno, {datum(-2), u"2"_qs}};
    QTest::newRow("BrojNarudzbi, only the first day")
        << u"Dash_BrojNarudzbi"_qs << raspon("StartDate", "EndDate", QDateTime(kDanas.addDays(-40), QTime(0, 0)), {})
        << Tablica{dnevno, {datum(-35), u"1"_qs}, {datum(-2), u"2"_qs}, {datum(-1), u"1"_qs}, {datum(0), u"1"_qs}};
    QTest::newRow("BrojKorisnika, no dates") << u"Dash_BrojKorisnika"_qs << raspon("StartDate", "EndDate", {}, {})
                                             << Tablica{dnevno, {datum(-2), u"2"_qs}, {datum(0), u"1"_qs}};
    QTest::newRow("BrojKorisnika, one day") << u"Dash_BrojKorisnika"_qs << dani("StartDate", "EndDate", 0, 0)
                                            << Tablica{dnevno, {datum(0), u"1"_qs}};
    QTest::newRow("ZaradaPoDanima, no dates: a cancelled order earns nothing")
        << u"Dash_ZaradaPoDanima"_qs << raspon("StartDate", "EndDate", {}, {})
        << Tablica{dnevno, {datum(-2), u"290.5"_qs}, {datum(0), u"19.99"_qs}};
    QTest::newRow("ZaradaPoDanima, one day") << u"Dash_ZaradaPoDanima"_qs << dani("StartDate", "EndDate", -35, -35)
                                             << Tablica{dnevno, {datum(-35), u"100"_qs}};
}

void TstDashProcedure::figure()
{
    QFETCH(QString, procedura);
    QFETCH(QVariantMap, ulaz);
    QFETCH(Tablica, ocekivano);
    db::StoredProc p(*m_c, procedura);
    for (auto it = ulaz.cbegin(); it != ulaz.cend(); ++it) p.in(it.key(), it.value());
    const Tablica dobiveno = tablica(p.rows());
    QVERIFY2(dobiveno == ocekivano, qPrintable(u"\n"_qs + ispis(dobiveno) + u"\n--- expected:\n"_qs + ispis(ocekivano)));
}

QTEST_GUILESS_MAIN(TstDashProcedure)
#include "tst_dashprocedure.moc"
