#include "data/Narudzbe.h"

#include <QTest>

using data::DozvoleNarudzbe;
using data::MailNarudzbe;
using data::StanjeNarudzbe;

Q_DECLARE_METATYPE(StanjeNarudzbe)

// The order rules that do not need a database: what a state allows, the mail kinds, and the
// texts, names and addresses the commands build.
class TstNarudzbePravila : public QObject {
    Q_OBJECT
private slots:
    void dozvole_data();
    void dozvole();
    void vrsteMaila();
    void naredbeStatusa();
    void adrese_data();
    void adrese();
    void xmlDatoteka();
    void imeRacuna_data();
    void imeRacuna();
    void adreseZaMeduspremnik();
};

// Canceled, Shipped, Status, GroupOn and OrderStatusChange → every permission, in the order
// brisanje, dostava, otkazListe, otkazKartice, statusKartice, skupniStatus, mailPotvrda, mailOtkaz,
// mailNeplaceno.
void TstNarudzbePravila::dozvole_data()
{
    QTest::addColumn<StanjeNarudzbe>("stanje");
    QTest::addColumn<bool>("promjenaStatusa");
    QTest::addColumn<QString>("ocekivano");
    const auto red = [](const char* ime, int canceled, int shipped, int status, int groupOn, bool promjena, const char* o) {
        QTest::newRow(ime) << StanjeNarudzbe{canceled, shipped, status, groupOn} << promjena << QString::fromLatin1(o);
    };
    //                                       C  S  St G  OSC    b d o k s u p x n
    red("new order",                         0, 0, 1, 0, false, "1 1 1 1 1 1 1 1 1");
    red("paid order is not deleted",         0, 0, 2, 0, false, "0 1 1 1 1 1 1 1 1");
    red("status 5 is not deleted",           0, 0, 5, 0, false, "0 1 1 1 1 1 1 1 1");
    red("status 3 is deleted",               0, 0, 3, 0, false, "1 1 1 1 1 1 1 1 1");
    red("group-buy: list cancels, card not", 0, 0, 1, 1, false, "1 1 1 0 1 1 1 1 1");
    red("delivered",                         0, 1, 4, 0, false, "1 0 0 0 0 0 1 0 0");
    red("delivered, status change allowed",  0, 1, 4, 0, true,  "1 0 0 0 1 1 1 0 0");
    red("cancelled",                         1, 0, 7, 0, false, "1 0 0 0 0 0 0 1 0");
    red("cancelled, status change allowed",  1, 0, 7, 0, true,  "1 0 0 0 1 1 0 1 0");
    red("cancelled group-buy in status 5",   1, 0, 5, 1, false, "0 0 0 0 0 0 0 1 0");
}

void TstNarudzbePravila::dozvole()
{
    QFETCH(StanjeNarudzbe, stanje);
    QFETCH(bool, promjenaStatusa);
    QFETCH(QString, ocekivano);
    const DozvoleNarudzbe d = data::dozvoleNarudzbe(stanje, promjenaStatusa);
    const QList<bool> sve = {d.brisanje,      d.dostava,      d.otkazListe, d.otkazKartice, d.statusKartice,
                             d.skupniStatus, d.mailPotvrda, d.mailOtkaz,  d.mailNeplaceno};
    QStringList dobiveno;
    for (bool b : sve) dobiveno << (b ? u"1"_qs : u"0"_qs);
    QCOMPARE(dobiveno.join(u' '), ocekivano);
}

// Each menu mail passes its kind and status; the status button passes the order's own status.
void TstNarudzbePravila::vrsteMaila()
{
    struct Ocekivano {
        MailNarudzbe vrsta;
        const char* naziv;
        int VrstaMaila, Status;
        const char* poruka;
    };
    const Ocekivano tablica[] = {
        {MailNarudzbe::Potvrda, "Pošalji potvrdu narudžbe", 0, 1, "Korisniku je poslan mail sa narudžbom!"},
        {MailNarudzbe::Otkaz, "Pošalji otkazivanje narudžbe", 0, 0, "Korisniku je poslan mail sa otkazivanjem narudžbom!"},
        {MailNarudzbe::Neplaceno, "Pošalji obavijest o neplaćenoj narudžbi", 0, 2,
         "Korisniku je poslan mail sa informacijom o neplaćenoj narudžbi!"},
        {MailNarudzbe::Status, "", 1, -1, ""},
    };
    QCOMPARE(data::vrsteMaila().size(), qsizetype(std::size(tablica)));
    for (const Ocekivano& o : tablica) {
        const data::VrstaMaila& m = data::vrstaMaila(o.vrsta);
        QCOMPARE(m.naziv, QString::fromUtf8(o.naziv));
        QCOMPARE(m.VrstaMaila, o.VrstaMaila);
        QCOMPARE(m.Status, o.Status);
        QCOMPARE(m.poruka, QString::fromUtf8(o.poruka));
    }
}

// One statement per order in selection order, the values bound; the clipboard's text names them.
void TstNarudzbePravila::naredbeStatusa()
{
    const QVariantList ids = {20, 12, 15};
    const QList<db::Statement> n = data::naredbeStatusa(4, ids);
    QCOMPARE(n.size(), 3);
    const QVariantList redom[] = {{4, 20}, {4, 12}, {4, 15}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(n.at(i).sql, u"UPDATE OrderHead SET Status = ? WHERE id = ?"_qs);
        QCOMPARE(n.at(i).params.size(), 2);
        QCOMPARE(n.at(i).params.at(0).toInt(), redom[i].at(0).toInt());
        QCOMPARE(n.at(i).params.at(1).toLongLong(), redom[i].at(1).toLongLong());
    }
    QCOMPARE(data::tekstNaredbiStatusa(4, ids),
             u"UPDATE dbo.OrderHead SET Status = '4' WHERE Id = '20';\n"
             "UPDATE dbo.OrderHead SET Status = '4' WHERE Id = '12';\n"
             "UPDATE dbo.OrderHead SET Status = '4' WHERE Id = '15';"_qs);
    QCOMPARE(data::tekstOdabira({12, 15, 20}), u"12,15,20"_qs);
    QCOMPARE(data::tekstOdabira({}), QString());
}

void TstNarudzbePravila::adrese_data()
{
    QTest::addColumn<QString>("dobiveno");
    QTest::addColumn<QString>("ocekivano");
    const QString web = u"https://trgovina.example"_qs;
    QTest::newRow("web PDF, empty language")
        << data::adresaWebPdfa(web, 1043, u"k7Qm2xP9aR"_qs, QString())
        << u"https://trgovina.example/api/pdf/order/?id=1043&order=k7Qm2xP9aR&status=1&lang=HR"_qs;
    QTest::newRow("web PDF, the order's language")
        << data::adresaWebPdfa(web, 7, u"abc"_qs, u"en"_qs) << u"https://trgovina.example/api/pdf/order/?id=7&order=abc&status=1&lang=en"_qs;
    QTest::newRow("web PDF, a link that would change the query")
        << data::adresaWebPdfa(web, 7, u"a&b=c"_qs, u"hr"_qs)
        << u"https://trgovina.example/api/pdf/order/?id=7&order=a%26b%3Dc&status=1&lang=hr"_qs;
    QTest::newRow("the written PDF")
        << data::adresaPdfaNaWebu(web, u"k7Qm2xP9aR"_qs, u"WEB-"_qs, 1043) << u"https://trgovina.example/accounts/k7Qm2xP9aR/WEB-1043.pdf"_qs;
    QTest::newRow("printable page")
        << data::adresaIspisaNaWebu(web, 12, u"B4nT8vL2wE"_qs) << u"https://trgovina.example/print/order/?id=12&order=B4nT8vL2wE&print=1"_qs;
    QTest::newRow("map of the delivery address")
        << data::adresaKarte(u"https://karte.example/"_qs, u"Ilica 45"_qs, u"10000"_qs, u"Zagreb"_qs)
        << u"https://karte.example/maps/place/Ilica%2045%2C%2010000%20Zagreb"_qs;
    QTest::newRow("PDF file") << data::imeIzvozaNarudzbe(1043, u".pdf"_qs) << u"Export_Order_1043.pdf"_qs;
    QTest::newRow("XML file") << data::imeIzvozaNarudzbe(7, u".xml"_qs) << u"Export_Order_7.xml"_qs;
}

void TstNarudzbePravila::adrese()
{
    QFETCH(QString, dobiveno);
    QFETCH(QString, ocekivano);
    QCOMPARE(dobiveno, ocekivano);
}

void TstNarudzbePravila::xmlDatoteka()
{
    const QByteArray b = data::xmlDatoteka(u"<Narudzba id=\"1\"><Kupac>Kovačević</Kupac></Narudzba>"_qs);
    QCOMPARE(b.left(3), QByteArray("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(b.mid(3)), u"<Narudzba id=\"1\"><Kupac>Kovačević</Kupac></Narudzba>"_qs);
}

void TstNarudzbePravila::imeRacuna_data()
{
    QTest::addColumn<QString>("guid");
    QTest::addColumn<QString>("datoteka");
    QTest::addColumn<QString>("ocekivano");
    const QString g = u"c16c8d54-5f70-4e91-8cad-1e2f3a4b5c01"_qs;
    const QString s = u"{C16C8D54-5F70-4E91-8CAD-1E2F3A4B5C01}"_qs;
    QTest::newRow("dots in the name") << g << u"/home/ana/Racun 17.03.pdf"_qs << s + u".pdf"_qs;
    QTest::newRow("braced GUID as stored") << s << u"racun.PDF"_qs << s + u".PDF"_qs;
    QTest::newRow("no extension") << g << u"/tmp/racun"_qs << s;
    QTest::newRow("dot in the folder only") << g << u"/tmp/v1.2/racun"_qs << s;
}

void TstNarudzbePravila::imeRacuna()
{
    QFETCH(QString, guid);
    QFETCH(QString, datoteka);
    QFETCH(QString, ocekivano);
    QCOMPARE(data::imeRacuna(guid, datoteka), ocekivano);
    QCOMPARE(data::imeRacuna(guid, datoteka).section(u'.', 0, 0).size(), 38);
}

void TstNarudzbePravila::adreseZaMeduspremnik()
{
    const QVariantMap red = {{u"Tvrtka"_qs, u"Tehno servis d.o.o."_qs}, {u"Ime"_qs, u"Luka"_qs},      {u"Prezime"_qs, u"Horvat"_qs},
                             {u"Adresa"_qs, u"Zagrebačka 120"_qs},      {u"Posta"_qs, u"42000"_qs},    {u"Mjesto"_qs, u"Varaždin"_qs},
                             {u"Tel"_qs, u"+385 42 555 0504"_qs},       {u"DTvrtka"_qs, QString()},    {u"DIme"_qs, u"Ana"_qs},
                             {u"DPrezime"_qs, u"Horvat"_qs},            {u"DAdresa"_qs, u"Trg 1"_qs},  {u"DPosta"_qs, u"10000"_qs},
                             {u"DMjesto"_qs, u"Zagreb"_qs},             {u"DTel"_qs, u"01 555"_qs},    {u"PuniNaziv"_qs, u"Tehno servis d.o.o."_qs}};
    QCOMPARE(data::adresaRacuna(red), u"Tehno servis d.o.o.\nLuka Horvat\nZagrebačka 120\n42000, Varaždin\n+385 42 555 0504"_qs);
    QCOMPARE(data::adresaDostave(red), u"\nAna Horvat\nTrg 1\n10000, Zagreb\n01 555"_qs);
    QCOMPARE(data::adresaKupca(red), u"Tehno servis d.o.o.\nZagrebačka 120\n42000, Varaždin\n+385 42 555 0504"_qs);
}

QTEST_GUILESS_MAIN(TstNarudzbePravila)
#include "tst_narudzbe_pravila.moc"
