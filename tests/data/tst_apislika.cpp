#include "data/ApiSlika.h"
#include "net/Http.h"
#include "support/DataShop.h"
#include "support/PythonServer.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace api = data::ApiSlika;

namespace {
// The shape of a GUID name: "{8-4-4-4-12}" in lower-case hexadecimal digits.
const QString kGuid = u"\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}"_qs;
}  // namespace

class TstApiSlika : public QObject {
    Q_OBJECT
private slots:
    void imeSlike_data();
    void imeSlike();
    void imeSlikeIzAdrese_data();
    void imeSlikeIzAdrese();
    void adrese_data();
    void adrese();
    void slobodnoIme_data();
    void slobodnoIme();
    void slobodnoImeSlike_data();
    void slobodnoImeSlike();
    void bezKljuca_data();
    void bezKljuca();
    void poziv_data();
    void poziv();
};

void TstApiSlika::imeSlike_data()
{
    QTest::addColumn<QString>("datoteka");
    QTest::addColumn<QString>("uzorak");   // the whole name, a regular expression
    QTest::newRow("capitals, spaces, upper-case extension") << u"/home/k/Moja Slika 1.JPG"_qs << u"moja-slika-1\\.jpg"_qs;
    QTest::newRow("Croatian letters") << u"/home/k/Čaša za vodu.jpeg"_qs << u"casa-za-vodu\\.jpeg"_qs;
    QTest::newRow("dots inside the name") << u"/home/k/Slika.Za Web.PNG"_qs << u"slikaza-web\\.png"_qs;
    QTest::newRow("two spaces") << u"/home/k/a  b.webp"_qs << u"a-b\\.webp"_qs;
    QTest::newRow("no extension") << u"/home/k/Bez Nastavka"_qs << u"bez-nastavka"_qs;
    QTest::newRow("slug of nothing") << u"/home/k/!!!.jpg"_qs << kGuid + u"\\.jpg"_qs;
    QTest::newRow("only an extension") << u"/home/k/.JPG"_qs << kGuid + u"\\.jpg"_qs;
}

void TstApiSlika::imeSlike()
{
    QFETCH(QString, datoteka);
    QFETCH(QString, uzorak);
    const QString ime = api::ImeSlike(datoteka);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(uzorak)).match(ime).hasMatch(), qPrintable(ime));
}

void TstApiSlika::imeSlikeIzAdrese_data()
{
    QTest::addColumn<QString>("adresa");
    QTest::addColumn<QString>("ime");
    QTest::newRow("path") << u"https://cdn.example/a/b/Slika 1.JPG"_qs << u"Slika 1.JPG"_qs;
    QTest::newRow("backslash last") << u"https://cdn.example/a/b\\c&d.png"_qs << u"c&d.png"_qs;
    QTest::newRow("query kept") << u"https://cdn.example/a/x.jpg?v=2"_qs << u"x.jpg?v=2"_qs;
    QTest::newRow("ends in a slash") << u"https://cdn.example/a/"_qs << QString();
    QTest::newRow("no slash") << u"slika.jpg"_qs << u"slika.jpg"_qs;
}

void TstApiSlika::imeSlikeIzAdrese()
{
    QFETCH(QString, adresa);
    QFETCH(QString, ime);
    QCOMPARE(api::ImeSlikeIzAdrese(adresa), ime);
}

void TstApiSlika::adrese_data()
{
    const QString w = u"https://shop.example"_qs;
    QTest::addColumn<QString>("adresa");
    QTest::addColumn<QString>("ocekivano");
    QTest::newRow("processing folder") << api::MapaObrade(u"/public_html/"_qs) << u"/public_html/slike/obrada/"_qs;
    QTest::newRow("obrada, no resize") << api::Obrada(w, 7, u"a b&c=d?.jpg"_qs, 2, -1, 1)
                                       << w + u"/api/images/obrada?artiklid=7&slika=a%20b%26c%3Dd%3F.jpg&imgparam=2&promo=0&webp=1"_qs;
    QTest::newRow("obrada, resize 0") << api::Obrada(w, 7, u"x.jpg"_qs, 0, 0, 0)
                                      << w + u"/api/images/obrada?artiklid=7&slika=x.jpg&imgparam=0&promo=0&resize=0&webp=0"_qs;
    QTest::newRow("obrada, resize 1") << api::Obrada(w, 12, u"Čaša.jpg"_qs, 3, 1, 1)
                                      << w + u"/api/images/obrada?artiklid=12&slika=%C4%8Ca%C5%A1a.jpg&imgparam=3&promo=0&resize=1&webp=1"_qs;
    QTest::newRow("import") << api::ObradaImport(w, 5, u"y.png"_qs, 2, 1, 0, 44)
                            << w + u"/api/images/obrada?artiklid=5&slika=y.png&imgparam=2&promo=0&resize=1&webp=0&slikeimport=1&id=44"_qs;
    QTest::newRow("promo") << api::Promo(w, u"Čaša & tanjur"_qs, u"promo-3-AB+1"_qs, u"p.jpg"_qs, 0, 0, 1)
                           << w + u"/api/images/promo?artikl=%C4%8Ca%C5%A1a%20%26%20tanjur&sifra=promo-3-AB%2B1&slika=p.jpg&imgparam=0&promo=1&resize=0&webp=1"_qs;
    QTest::newRow("banner") << api::Banner(w, 9, u"b.jpg"_qs, false) << w + u"/api/images/banner?id=9&slika=b.jpg"_qs;
    QTest::newRow("landing banner") << api::Banner(w, 9, u"b.jpg"_qs, true) << w + u"/api/images/banner?id=9&slika=b.jpg&promo=1"_qs;
    QTest::newRow("home-page section") << api::IndexSekcija(w, 4, u"s.jpg"_qs) << w + u"/api/images/indexsection?id=4&slika=s.jpg"_qs;
    QTest::newRow("import call") << api::SlikeImport(w, u"k&y=1"_qs) << w + u"/api/images/slikeimport?key=k%26y%3D1"_qs;
    QTest::newRow("db clean-up") << api::SlikeDbObrisi(w, u"abc"_qs) << w + u"/api/images/slike_db_obrisi?key=abc"_qs;
    QTest::newRow("ftp clean-up") << api::SlikeFtpObrisi(w, u"abc"_qs) << w + u"/api/images/slike_ftp_obrisi?key=abc"_qs;
}

void TstApiSlika::adrese()
{
    QFETCH(QString, adresa);
    QFETCH(QString, ocekivano);
    QCOMPARE(adresa, ocekivano);
}

void TstApiSlika::slobodnoIme_data()
{
    QTest::addColumn<QString>("ime");
    QTest::addColumn<QStringList>("zauzeta");
    QTest::addColumn<int>("josZauzetih");   // the next names asked are taken too
    QTest::addColumn<QString>("uzorak");
    const QString kratko = u"[0-9a-f]{8}"_qs;
    QTest::newRow("free") << u"ljetna-haljina.jpg"_qs << QStringList() << 0 << u"ljetna-haljina\\.jpg"_qs;
    QTest::newRow("taken") << u"img_0001.jpg"_qs << QStringList{u"img_0001.jpg"_qs} << 0 << u"img_0001_"_qs + kratko + u"\\.jpg"_qs;
    QTest::newRow("no letters, free") << u"-.jpg"_qs << QStringList() << 0 << kratko + u"\\.jpg"_qs;
    QTest::newRow("only dashes") << u"--_-.png"_qs << QStringList() << 0 << kratko + u"\\.png"_qs;
    QTest::newRow("no extension") << u"upute"_qs << QStringList{u"upute"_qs} << 0 << u"upute_"_qs + kratko;
    QTest::newRow("unique part taken too") << u"a.jpg"_qs << QStringList{u"a.jpg"_qs} << 3 << u"a_"_qs + kratko + u"\\.jpg"_qs;
}

// A name another file has, or one without a letter, gets a short unique part; the result is
// never a name the check calls taken.
void TstApiSlika::slobodnoIme()
{
    QFETCH(QString, ime);
    QFETCH(QStringList, zauzeta);
    QFETCH(int, josZauzetih);
    QFETCH(QString, uzorak);
    QStringList pitano;
    const QString novo = api::SlobodnoIme(ime, [&](const QString& n) {
        pitano << n;
        if (zauzeta.contains(n)) return true;
        return n != ime && josZauzetih-- > 0;
    });
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(uzorak)).match(novo).hasMatch(), qPrintable(novo));
    QCOMPARE(pitano.last(), novo);
    QCOMPARE(pitano.count(novo), 1);
}

void TstApiSlika::slobodnoImeSlike_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QString>("ime");
    QTest::addColumn<QStringList>("dana");
    QTest::addColumn<bool>("slobodno");
    const struct {
        const char* naziv;
        QString ime;
        QStringList dana;
        bool slobodno;
    } slucajevi[] = {
        {"another article's picture", u"img_0001.jpg"_qs, {}, false},
        {"the same base, another extension", u"img_0001.png"_qs, {}, false},
        {"stored as WebP by the web application", u"more.jpg"_qs, {}, false},
        {"capitals", u"IMG_0001.jpg"_qs, {}, false},
        {"underscore is no wildcard", u"axb.jpg"_qs, {}, true},
        {"percent is no wildcard", u"50%.jpg"_qs, {}, true},
        {"a longer base", u"morem.jpg"_qs, {}, true},
        {"a shorter base", u"mor.jpg"_qs, {}, true},
        {"given earlier on the road", u"nova.png"_qs, {u"nova.jpg"_qs}, false},
        {"free", u"nova.jpg"_qs, {u"stara.jpg"_qs}, true},
    };
    for (const auto& [baza, imeBaze] : kObjeBaze)
        for (const auto& c : slucajevi)
            QTest::addRow("%s, %s", imeBaze, c.naziv) << baza << c.ime << c.dana << c.slobodno;
}

// The shop's pictures decide whether a name is taken, on the embedded database and on SQL Server.
void TstApiSlika::slobodnoImeSlike()
{
    QFETCH(db::Backend, baza);
    QFETCH(QString, ime);
    QFETCH(QStringList, dana);
    QFETCH(bool, slobodno);
    DataShop s(baza);
    s.uBazu(u"DELETE FROM Slike"_qs);
    for (const auto& [sifra, slika] : {std::pair{u"A-1"_qs, u"img_0001.jpg"_qs}, std::pair{u"A-2"_qs, u"more.webp"_qs},
                                       std::pair{u"A-2"_qs, u"a_b.jpg"_qs}, std::pair{u"A-3"_qs, u"50x.jpg"_qs}})
        s.uBazu(u"INSERT INTO Slike (sifra, Slika, broj, Promo) VALUES (?, ?, 1, 0)"_qs, {sifra, slika});
    const QString novo = api::SlobodnoImeSlike(s.data.Baza, ime, dana);
    if (slobodno) {
        QCOMPARE(novo, ime);
        return;
    }
    const QString osnova = ime.section(u'.', 0, -2), nastavak = ime.section(u'.', -1);
    const QRegularExpression uzorak(QRegularExpression::anchoredPattern(QRegularExpression::escape(osnova)
                                                                        + u"_[0-9a-f]{8}\\."_qs + nastavak));
    QVERIFY2(uzorak.match(novo).hasMatch(), qPrintable(novo));
    QVERIFY(!api::ImeSlikeZauzeto(s.data.Baza, novo));
}

void TstApiSlika::bezKljuca_data()
{
    const QString k = u"0123456789abcdef0123456789abcdef012345678ab"_qs;
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("kljuc");
    QTest::addColumn<QString>("ocekivano");
    QTest::newRow("address") << api::SlikeImport(u"https://shop.example"_qs, k) << k
                             << u"https://shop.example/api/images/slikeimport?key=****"_qs;
    QTest::newRow("error text of the HTTP client")
        << u"Zahtjev prema poslužitelju nije uspio:\nError transferring https://shop.example/api/images/slike_db_obrisi?key="_qs + k
               + u" - server replied: Forbidden"_qs
        << k
        << u"Zahtjev prema poslužitelju nije uspio:\nError transferring https://shop.example/api/images/slike_db_obrisi?key=**** "
           "- server replied: Forbidden"_qs;
    QTest::newRow("quoted address") << u"Poslužitelj na adresi „https://shop.example/api/images/slike_ftp_obrisi?key="_qs + k
                                           + u"“ nije odgovorio na vrijeme."_qs
                                    << k
                                    << u"Poslužitelj na adresi „https://shop.example/api/images/slike_ftp_obrisi?key=****“ "
                                       "nije odgovorio na vrijeme."_qs;
    QTest::newRow("key not known to the caller") << u"https://shop.example/x?a=1&KEY=tajna&b=2"_qs << QString()
                                                 << u"https://shop.example/x?a=1&KEY=****&b=2"_qs;
    QTest::newRow("percent-encoded key") << api::SlikeImport(u"https://s"_qs, u"k&y=1"_qs) + u" ili k&y=1"_qs << u"k&y=1"_qs
                                         << u"https://s/api/images/slikeimport?key=**** ili ****"_qs;
    QTest::newRow("the key alone") << u"Ključ "_qs + k + u" nije ispravan."_qs << k << u"Ključ **** nije ispravan."_qs;
    QTest::newRow("nothing to hide") << u"https://s/api/images/obrada?artiklid=1&slika=monkey=1.jpg"_qs << k
                                     << u"https://s/api/images/obrada?artiklid=1&slika=monkey=1.jpg"_qs;
}

void TstApiSlika::bezKljuca()
{
    QFETCH(QString, tekst);
    QFETCH(QString, kljuc);
    QFETCH(QString, ocekivano);
    QCOMPARE(api::BezKljuca(tekst, kljuc), ocekivano);
}

void TstApiSlika::poziv_data()
{
    QTest::addColumn<QString>("kljuc");
    QTest::addColumn<bool>("radi");      // the web application is running
    QTest::addColumn<bool>("uspjeh");
    const QString pravi = u"0123456789abcdef0123456789abcdef012345678ab"_qs;
    QTest::newRow("taken") << pravi << true << true;
    QTest::newRow("wrong key refused") << u"fedcba9876543210fedcba9876543210fedcba98765"_qs << true << false;
    QTest::newRow("no web application") << pravi << false << false;
}

// A call of the picture API through the HTTP client: what the user is shown of a failure never
// holds the key.
void TstApiSlika::poziv()
{
    QFETCH(QString, kljuc);
    QFETCH(bool, radi);
    QFETCH(bool, uspjeh);
    QTemporaryDir dir;
    PythonServer app;
    QString error;
    QVERIFY2(app.start(QStringLiteral(WEBAPP_SCRIPT),
                       {u"--root"_qs, dir.path(), u"--db"_qs, dir.filePath(u"nema.db"_qs), u"--key"_qs,
                        u"0123456789abcdef0123456789abcdef012345678ab"_qs},
                       error),
             qPrintable(error));
    const QString webUrl = u"http://127.0.0.1:"_qs + QString::number(app.port());
    if (!radi) app.stop();
    QStringList poruke;
    net::setErrorHandler([&poruke](const QString& t) { poruke << t; });
    const bool ok = api::Pozovi(api::SlikeDbObrisi(webUrl, kljuc), 0, kljuc);
    net::setErrorHandler({});
    QCOMPARE(ok, uspjeh);
    QCOMPARE(poruke.size(), uspjeh ? 0 : 1);
    if (uspjeh) return;
    QVERIFY2(!poruke.first().contains(kljuc), qPrintable(poruke.first()));
    QVERIFY2(!poruke.first().contains(kljuc.left(12)), qPrintable(poruke.first()));
}

QTEST_GUILESS_MAIN(TstApiSlika)
#include "tst_apislika.moc"
