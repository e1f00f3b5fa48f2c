#include "data/ApiSlika.h"

#include <QRegularExpression>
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

QTEST_GUILESS_MAIN(TstApiSlika)
#include "tst_apislika.moc"
