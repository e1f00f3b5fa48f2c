#include "catalog_detail/Slika.h"
#include "support/PythonServer.h"

#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <memory>

using catalog_detail::TFSlika;

namespace {

// The web application stand-in serving the files of a temporary web folder; pictures under
// "slike/male/" and "slike/velike/" come with a delay.
struct Web {
    QTemporaryDir dir;
    PythonServer server;
    QString url;

    Web()
    {
        QString error;
        if (!server.start(QStringLiteral(WEBAPP_SCRIPT),
                          {u"--root"_qs, dir.path(), u"--db"_qs, dir.filePath(u"nema.db"_qs), u"--delay-ms"_qs, u"1500"_qs}, error))
            qFatal("web application: %s", qPrintable(error));
        url = u"http://127.0.0.1:"_qs + QString::number(server.port());
    }
    // A picture of this size at `rel` ("slike/velike/a.png"), in the format its extension names;
    // its address.
    QString slika(const QString& rel, const QSize& velicina)
    {
        const QString datoteka = dir.filePath(rel);
        QDir().mkpath(QFileInfo(datoteka).path());
        QImage img(velicina, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        if (!img.save(datoteka, QFileInfo(datoteka).suffix().toUpper().toLatin1().constData()))
            qFatal("cannot save %s", qPrintable(datoteka));
        return url + u'/' + rel;
    }
};

// Takes the addresses the desktop would open.
class Preglednik : public QObject {
    Q_OBJECT
public:
    QList<QUrl> otvoreno;
    Preglednik()
    {
        for (const char* s : {"http", "https", "file", "javascript", "ftp"}) QDesktopServices::setUrlHandler(QString::fromLatin1(s), this, "otvori");
    }
    ~Preglednik() override
    {
        for (const char* s : {"http", "https", "file", "javascript", "ftp"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
    }
public slots:
    void otvori(const QUrl& url) { otvoreno << url; }
};

}  // namespace

class TstSlika : public QObject {
    Q_OBJECT
private slots:
    void velicina_data();
    void velicina();
    void ucitavanjeSaWeba_data();
    void ucitavanjeSaWeba();
    void zatvorenPrijeSlike();
    void web_data();
    void web();
};

void TstSlika::velicina_data()
{
    QTest::addColumn<QSize>("slika");
    QTest::addColumn<QSize>("prozor");
    QTest::newRow("1000 x 800") << QSize(1000, 800) << QSize(1040, 870);
    QTest::newRow("2400 x 1600, pola") << QSize(2400, 1600) << QSize(1240, 870);
    QTest::newRow("točno 1200, cijela") << QSize(1200, 301) << QSize(1240, 371);
    QTest::newRow("1201 x 301, polovine na parni") << QSize(1201, 301) << QSize(640, 220);
    QTest::newRow("2403 x 1603, polovine na parni") << QSize(2403, 1603) << QSize(1242, 872);
    QTest::newRow("mala") << QSize(16, 9) << QSize(56, 79);
}

// Shown, the window takes its size from the picture, centred on its parent; the picture keeps
// its own size (a wide one is cut at the edges).
void TstSlika::velicina()
{
    QFETCH(QSize, slika);
    QFETCH(QSize, prozor);
    QWidget glavni;
    glavni.setGeometry(100, 80, 1600, 1000);
    glavni.show();
    TFSlika f(&glavni);
    QPixmap p(slika);
    p.fill(Qt::red);
    f.postaviSliku(p);
    f.postaviPutanju(u"https://trgovina.hr/slike/velike/a.jpg"_qs);
    f.show();
    QCOMPARE(f.size(), prozor);
    QCOMPARE(f.Image1->pixmap().size(), slika);
    QCOMPARE(f.geometry().center(), glavni.geometry().center());
    QCOMPARE(f.windowTitle(), u"Slika"_qs);
    QCOMPARE(f.Putanja->text(), u"https://trgovina.hr/slike/velike/a.jpg"_qs);
}

void TstSlika::ucitavanjeSaWeba_data()
{
    QTest::addColumn<QString>("ime");
    QTest::addColumn<QSize>("slika");    // empty: nothing at the address
    QTest::addColumn<QSize>("prozor");
    QTest::newRow("široka slika, bez polovljenja") << u"w.png"_qs << QSize(1300, 100) << QSize(1340, 170);
    QTest::newRow("mala slika") << u"w.png"_qs << QSize(200, 150) << QSize(240, 220);
    QTest::newRow("WebP, kako ih trgovina sprema") << u"w.webp"_qs << QSize(320, 240) << QSize(360, 310);
    QTest::newRow("nema slike") << u"nema.png"_qs << QSize() << QSize(400, 430);
}

// A web load leaves the window usable meanwhile and sizes it to the picture when it arrives;
// a failed one shows nothing.
void TstSlika::ucitavanjeSaWeba()
{
    QFETCH(QString, ime);
    QFETCH(QSize, slika);
    QFETCH(QSize, prozor);
    Web w;
    const QString adresa = slika.isValid() ? w.slika(u"slike/velike/"_qs + ime, slika) : w.url + u"/slike/velike/"_qs + ime;
    TFSlika f;
    f.show();
    QSignalSpy ucitano(&f, &TFSlika::ucitano);
    f.ucitajSaWeba(adresa);
    QVERIFY(f.ucitava());
    QTRY_COMPARE_WITH_TIMEOUT(ucitano.size(), 1, 30000);
    QVERIFY(!f.ucitava());
    const QPixmap stigla = ucitano.at(0).at(0).value<QPixmap>();
    QCOMPARE(stigla.isNull(), !slika.isValid());
    QCOMPARE(f.Image1->pixmap().isNull(), !slika.isValid());
    if (slika.isValid()) {
        QCOMPARE(stigla.size(), slika);
        QCOMPARE(f.Image1->pixmap().size(), slika);
    }
    QCOMPARE(f.size(), prozor);
}

// A viewer closed before its picture arrives is simply gone; another viewer loads as usual.
void TstSlika::zatvorenPrijeSlike()
{
    Web w;
    const QString adresa = w.slika(u"slike/male/sporo.png"_qs, QSize(30, 20));
    auto prvi = std::make_unique<TFSlika>();
    prvi->show();
    prvi->ucitajSaWeba(adresa);
    prvi.reset();
    TFSlika drugi;
    QSignalSpy ucitano(&drugi, &TFSlika::ucitano);
    drugi.ucitajSaWeba(adresa);
    QTRY_COMPARE_WITH_TIMEOUT(ucitano.size(), 1, 30000);
    QCOMPARE(drugi.Image1->pixmap().size(), QSize(30, 20));
}

void TstSlika::web_data()
{
    QTest::addColumn<QString>("putanja");
    QTest::addColumn<QString>("otvoreno");   // empty: nothing opened
    QTest::newRow("web adresa") << u"http://127.0.0.1:8080/slike/velike/prva slika.jpg"_qs
                                << u"http://127.0.0.1:8080/slike/velike/prva%20slika.jpg"_qs;
    QTest::newRow("https") << u"https://trgovina.hr/slike/velike/a.jpg"_qs << u"https://trgovina.hr/slike/velike/a.jpg"_qs;
    QTest::newRow("lokalna datoteka") << u"file:///etc/passwd"_qs << QString();
    QTest::newRow("skripta") << u"javascript:alert(1)"_qs << QString();
    QTest::newRow("relativna adresa") << u"/slike/velike/a.jpg"_qs << QString();
    QTest::newRow("prazno") << QString() << QString();
}

// "web" opens the address of the bottom bar in the browser, web addresses only.
void TstSlika::web()
{
    QFETCH(QString, putanja);
    QFETCH(QString, otvoreno);
    Preglednik p;
    TFSlika f;
    f.postaviPutanju(putanja);
    f.show();
    QTest::mouseClick(f.web, Qt::LeftButton);
    QList<QUrl> ocekivano;
    if (!otvoreno.isEmpty()) ocekivano << QUrl(otvoreno);
    QCOMPARE(p.otvoreno, ocekivano);
    if (!otvoreno.isEmpty()) QCOMPARE(p.otvoreno.first().toString(QUrl::FullyEncoded), otvoreno);
}

QTEST_MAIN(TstSlika)
#include "tst_slika.moc"
