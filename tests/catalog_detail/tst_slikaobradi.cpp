#include "catalog_detail/SlikaObradi.h"
#include "data/Data.h"
#include "db/Dataset.h"
#include "support/TestKontekst.h"
#include "support/WebKontekst.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using catalog_detail::PogledSlike;
using catalog_detail::TFSlikaObradi;

Q_DECLARE_METATYPE(QList<QRgb>)

namespace {

const QString kLozinka = u"Obrada-Lozinka-1"_qs;

// The 4 x 3 fixture picture, row by row.
const QRgb kPikseli[3][4] = {
    {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(100, 150, 200), qRgb(10, 128, 250)},
    {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(128, 128, 128)},
    {qRgb(20, 40, 60), qRgb(200, 100, 50), qRgb(64, 192, 32), qRgb(250, 5, 130)},
};

QImage fiksnaSlika()
{
    QImage s(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) s.setPixel(x, y, kPikseli[y][x]);
    return s;
}

QString boja(QRgb c) { return u"%1,%2,%3"_qs.arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); }

// Pixels compared as "r,g,b" so a difference is readable.
QStringList boje(const QImage& s)
{
    QStringList out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) out << boja(s.pixel(x, y));
    return out;
}

QAction* akcija(QWidget* w, const QString& tekst)
{
    for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == tekst) return a;
    qFatal("no action %s", qPrintable(tekst));
}

template <typename T>
T* dijete(QWidget* w, const QString& ime)
{
    T* d = w->findChild<T*>(ime);
    if (!d) qFatal("no widget %s", qPrintable(ime));
    return d;
}

QString tekst(QWidget* w, const QString& labela) { return dijete<QLabel>(w, labela)->text(); }

// Types `unos` into a box as the user does, replacing what it holds.
void upisi(QLineEdit* e, const QString& unos)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, unos);
}

// Drags the rubber band in the view from picture point `od` to `doo` (the view at 1:1).
void povuci(PogledSlike* v, QPoint od, QPoint doo)
{
    QWidget* vp = v->viewport();
    const QPoint a = v->mapFromScene(QPointF(od)), b = v->mapFromScene(QPointF(doo));
    QTest::mousePress(vp, Qt::LeftButton, {}, a);
    QTest::mouseMove(vp, b);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
}

// The quantisation tables of a baseline JPEG file, each in the order the file holds them.
QList<QList<int>> tabliceKvantizacije(const QByteArray& jpeg)
{
    QList<QList<int>> out;
    const auto b = [&](qsizetype i) { return int(uchar(jpeg.at(i))); };
    qsizetype i = 2;
    while (i + 4 <= jpeg.size() && b(i) == 0xFF) {
        const int oznaka = b(i + 1);
        if (oznaka == 0xDA) break;   // the picture data follows
        const int duljina = (b(i + 2) << 8) | b(i + 3);
        if (oznaka == 0xDB) {
            qsizetype j = i + 4;
            while (j < i + 2 + duljina) {
                const bool sesnaest = (b(j) >> 4) != 0;
                ++j;
                QList<int> t;
                for (int k = 0; k < 64; ++k) {
                    t << (sesnaest ? (b(j) << 8) | b(j + 1) : b(j));
                    j += sesnaest ? 2 : 1;
                }
                out << t;
            }
        }
        i += 2 + duljina;
    }
    return out;
}

// The base tables of the JPEG standard (Annex K), row by row, and the zig-zag order a file
// stores a table in.
const int kSvjetlina[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const int kBoja[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
                       99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                       99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
const int kCikCak[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                         41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                         30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A base table scaled for `kvaliteta` (50..100) as a JPEG encoder scales it, in file order.
QList<int> ocekivanaTablica(const int (&osnovna)[64], int kvaliteta)
{
    const int mjerilo = 200 - 2 * kvaliteta;
    QList<int> t;
    for (int k = 0; k < 64; ++k) t << qBound(1, (osnovna[kCikCak[k]] * mjerilo + 50) / 100, 255);
    return t;
}

// The editor over the demo shop with the fixture picture loaded, shown at 1:1.
struct Urednik {
    TestKontekst k{PostavkeKonteksta{.lozinka = kLozinka}};
    QTemporaryDir dir;
    QString datoteka = dir.filePath(u"Fiksna Slika.png"_qs);
    std::unique_ptr<TFSlikaObradi> d;

    Urednik()
    {
        if (!fiksnaSlika().save(datoteka)) qFatal("fixture picture");
        d = std::make_unique<TFSlikaObradi>(k, nullptr);
        if (!d->ucitajSliku(datoteka)) qFatal("fixture picture not loaded");
        d->show();
        if (!QTest::qWaitForWindowExposed(d.get())) qFatal("editor not shown");
        akcija(d.get(), u"Actual size"_qs)->trigger();
    }
    QWidget* w() const { return d.get(); }
};

}  // namespace

class TstSlikaObradi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ucitavanje();
    void webpSlika();
    void svjetlina_data();
    void svjetlina();
    void kontrast_data();
    void kontrast();
    void poljaVrijednosti_data();
    void poljaVrijednosti();
    void izrezivanje_data();
    void izrezivanje();
    void izborBezPiksela();
    void ponistavanje();
    void otvoriNovuSliku();
    void zoom_data();
    void zoom();
    void greskaSlanjaIKvalitetaJpeg_data();
    void greskaSlanjaIKvalitetaJpeg();
    void slanjeNaWeb();
};

void TstSlikaObradi::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

void TstSlikaObradi::ucitavanje()
{
    Urednik u;
    QCOMPARE(u.d->windowTitle(), u"Obradi sliku"_qs);
    QCOMPARE(u.d->UcitanaSlika, u.datoteka);
    QCOMPARE(tekst(u.w(), u"cxSlika"_qs), u"Širina: 4 px  Visina: 3 px"_qs);
    QCOMPARE(tekst(u.w(), u"cxCrop"_qs), QString());
    QCOMPARE(boje(u.d->slika()), boje(fiksnaSlika()));
    // Nothing is selected yet: no crop command.
    QVERIFY(!akcija(u.w(), u"Izreži sliku na izabranu veličinu"_qs)->isEnabled());
    QVERIFY(!dijete<QPushButton>(u.w(), u"Obradisliku2"_qs)->isEnabled());
    QVERIFY(!dijete<QWidget>(u.w(), u"cxBright"_qs)->isVisible());
    QVERIFY(!dijete<QWidget>(u.w(), u"cxContr"_qs)->isVisible());

    // A file that is no picture: a message, and the picture loaded before stays.
    const QString nijeSlika = u.dir.filePath(u"opis.png"_qs);
    QFile f(nijeSlika);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("ovo nije slika");
    f.close();
    QVERIFY(!u.d->ucitajSliku(nijeSlika));
    QCOMPARE(u.k.upozorenja.size(), 1);
    QVERIFY2(u.k.upozorenja.first().startsWith(u"Slika \"%1\" ne može se otvoriti:"_qs.arg(nijeSlika)),
             qPrintable(u.k.upozorenja.first()));
    QCOMPARE(u.d->UcitanaSlika, u.datoteka);
    QCOMPARE(boje(u.d->slika()), boje(fiksnaSlika()));
    QCOMPARE(tekst(u.w(), u"cxSlika"_qs), u"Širina: 4 px  Visina: 3 px"_qs);
}

// Pixels (0,0) black, (1,0) white, (2,0) 100,150,200 and (3,0) 10,128,250 after the change.
// The shop's pictures are WebP: the editor opens one like any other picture.
void TstSlikaObradi::webpSlika()
{
    TestKontekst k{PostavkeKonteksta{.lozinka = kLozinka}};
    QTemporaryDir dir;
    const QString datoteka = dir.filePath(u"Proizvod.webp"_qs);
    QImage izvor(30, 20, QImage::Format_RGB32);
    izvor.fill(qRgb(20, 160, 90));
    QVERIFY(izvor.save(datoteka, "WEBP", 100));
    TFSlikaObradi d(k, nullptr);
    QVERIFY2(d.ucitajSliku(datoteka), qPrintable(k.upozorenja.join(u'\n')));
    QCOMPARE(d.slika().size(), QSize(30, 20));
    const QRgb p = d.slika().pixel(15, 10);
    QVERIFY2(qAbs(qRed(p) - 20) <= 4 && qAbs(qGreen(p) - 160) <= 4 && qAbs(qBlue(p) - 90) <= 4, qPrintable(boja(p)));
    d.show();
    QCOMPARE(tekst(&d, u"cxSlika"_qs), u"Širina: 30 px  Visina: 20 px"_qs);
}

void TstSlikaObradi::svjetlina_data()
{
    QTest::addColumn<QString>("unos");
    QTest::addColumn<QStringList>("red");
    QTest::newRow("-40") << u"-40"_qs << QStringList{u"0,0,0"_qs, u"153,153,153"_qs, u"0,48,98"_qs, u"0,26,148"_qs};
    QTest::newRow("0") << u"0"_qs << QStringList{u"0,0,0"_qs, u"255,255,255"_qs, u"100,150,200"_qs, u"10,128,250"_qs};
    QTest::newRow("+20") << u"+20"_qs
                         << QStringList{u"51,51,51"_qs, u"255,255,255"_qs, u"151,201,251"_qs, u"61,179,255"_qs};
    QTest::newRow("100") << u"100"_qs
                         << QStringList{u"255,255,255"_qs, u"255,255,255"_qs, u"255,255,255"_qs, u"255,255,255"_qs};
    QTest::newRow("-100") << u"-100"_qs << QStringList{u"0,0,0"_qs, u"0,0,0"_qs, u"0,0,0"_qs, u"0,0,0"_qs};
}

void TstSlikaObradi::svjetlina()
{
    QFETCH(QString, unos);
    QFETCH(QStringList, red);
    Urednik u;
    akcija(u.w(), u"Brightness"_qs)->trigger();
    QVERIFY(dijete<QWidget>(u.w(), u"cxBright"_qs)->isVisible());
    QVERIFY(!dijete<QWidget>(u.w(), u"cxContr"_qs)->isVisible());
    upisi(dijete<QLineEdit>(u.w(), u"cxBr"_qs), unos);
    QTest::mouseClick(dijete<QPushButton>(u.w(), u"cxBrightPrimjeni"_qs), Qt::LeftButton);
    QCOMPARE(boje(u.d->slika()).mid(0, 4), red);
    QCOMPARE(u.d->slika().size(), QSize(4, 3));
}

void TstSlikaObradi::kontrast_data()
{
    QTest::addColumn<QString>("unos");
    QTest::addColumn<QStringList>("red");
    QTest::newRow("0 = unchanged") << u"0"_qs
                                   << QStringList{u"0,0,0"_qs, u"255,255,255"_qs, u"100,150,200"_qs, u"10,128,250"_qs};
    QTest::newRow("+50") << u"+50"_qs << QStringList{u"0,0,0"_qs, u"255,255,255"_qs, u"86,161,236"_qs, u"0,128,255"_qs};
    QTest::newRow("100") << u"100"_qs << QStringList{u"0,0,0"_qs, u"255,255,255"_qs, u"72,172,255"_qs, u"0,128,255"_qs};
    QTest::newRow("-40") << u"-40"_qs
                         << QStringList{u"51,51,51"_qs, u"204,204,204"_qs, u"111,141,171"_qs, u"57,128,201"_qs};
    QTest::newRow("-100") << u"-100"_qs
                          << QStringList{u"128,128,128"_qs, u"128,128,128"_qs, u"128,128,128"_qs, u"128,128,128"_qs};
}

void TstSlikaObradi::kontrast()
{
    QFETCH(QString, unos);
    QFETCH(QStringList, red);
    Urednik u;
    akcija(u.w(), u"Contrast"_qs)->trigger();
    QVERIFY(dijete<QWidget>(u.w(), u"cxContr"_qs)->isVisible());
    QVERIFY(!dijete<QWidget>(u.w(), u"cxBright"_qs)->isVisible());
    upisi(dijete<QLineEdit>(u.w(), u"cxBr2"_qs), unos);
    QTest::mouseClick(dijete<QPushButton>(u.w(), u"cxContrPrimjeni"_qs), Qt::LeftButton);
    QCOMPARE(boje(u.d->slika()).mid(0, 4), red);
}

// What a typed text leaves in the box and where it puts the track bar.
void TstSlikaObradi::poljaVrijednosti_data()
{
    QTest::addColumn<QString>("polje");
    QTest::addColumn<QString>("traka");
    QTest::addColumn<QString>("unos");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("pozicija");
    const std::pair<QString, QString> polja[] = {{u"cxBr"_qs, u"TrackBright"_qs}, {u"cxBr2"_qs, u"TrackContr"_qs}};
    for (const auto& [polje, traka] : polja) {
        const auto red = [&](const char* naziv, const QString& unos, const QString& tekst, int pozicija) {
            QTest::addRow("%s %s", qPrintable(polje), naziv) << polje << traka << unos << tekst << pozicija;
        };
        red("negative", u"-40"_qs, u"-40"_qs, -40);
        red("plus sign", u"+100"_qs, u"+100"_qs, 100);
        red("above range", u"150"_qs, u"15"_qs, 15);
        red("below range", u"-101"_qs, u"-10"_qs, -10);
        red("letters", u"abc"_qs, QString(), 0);
        red("letter inside", u"7x"_qs, u"7"_qs, 7);
        red("two signs", u"--5"_qs, u"-5"_qs, -5);
        red("decimal", u"2,5"_qs, u"25"_qs, 25);
    }
}

void TstSlikaObradi::poljaVrijednosti()
{
    QFETCH(QString, polje);
    QFETCH(QString, traka);
    QFETCH(QString, unos);
    QFETCH(QString, tekst);
    QFETCH(int, pozicija);
    Urednik u;
    akcija(u.w(), polje == u"cxBr"_qs ? u"Brightness"_qs : u"Contrast"_qs)->trigger();
    QLineEdit* e = dijete<QLineEdit>(u.w(), polje);
    upisi(e, unos);
    QCOMPARE(e->text(), tekst);
    QCOMPARE(dijete<QSlider>(u.w(), traka)->value(), pozicija);
}

void TstSlikaObradi::izrezivanje_data()
{
    QTest::addColumn<QPoint>("od");
    QTest::addColumn<QPoint>("doo");
    QTest::addColumn<QRect>("izbor");
    QTest::addColumn<QString>("crop");
    QTest::newRow("down right") << QPoint(1, 1) << QPoint(3, 3) << QRect(1, 1, 2, 2)
                                << u"Left: 1 px   Top: 1 px   Right: 3 px   Bottom: 3 px"_qs;
    QTest::newRow("up left") << QPoint(3, 2) << QPoint(1, 0) << QRect(1, 0, 2, 2)
                             << u"Left: 1 px   Top: 0 px   Right: 3 px   Bottom: 2 px"_qs;
    QTest::newRow("past the edge") << QPoint(2, 1) << QPoint(9, 7) << QRect(2, 1, 2, 2)
                                   << u"Left: 2 px   Top: 1 px   Right: 4 px   Bottom: 3 px"_qs;
    QTest::newRow("whole picture") << QPoint(0, 0) << QPoint(4, 3) << QRect(0, 0, 4, 3)
                                   << u"Left: 0 px   Top: 0 px   Right: 4 px   Bottom: 3 px"_qs;
    QTest::newRow("one column") << QPoint(0, 0) << QPoint(1, 3) << QRect(0, 0, 1, 3)
                                << u"Left: 0 px   Top: 0 px   Right: 1 px   Bottom: 3 px"_qs;
}

void TstSlikaObradi::izrezivanje()
{
    QFETCH(QPoint, od);
    QFETCH(QPoint, doo);
    QFETCH(QRect, izbor);
    QFETCH(QString, crop);
    Urednik u;
    QAction* meni = akcija(u.w(), u"Izreži sliku na izabranu veličinu"_qs);
    QPushButton* gumb = dijete<QPushButton>(u.w(), u"Obradisliku2"_qs);

    povuci(u.d->pogled(), od, doo);
    QCOMPARE(u.d->pogled()->izbor(), izbor);
    QCOMPARE(tekst(u.w(), u"cxCrop"_qs), crop);
    QVERIFY(meni->isEnabled());
    QVERIFY(gumb->isEnabled());

    QTest::mouseClick(gumb, Qt::LeftButton);
    QCOMPARE(boje(u.d->slika()), boje(fiksnaSlika().copy(izbor)));
    QCOMPARE(tekst(u.w(), u"cxSlika"_qs),
             u"Širina: %1 px  Visina: %2 px"_qs.arg(izbor.width()).arg(izbor.height()));
    QCOMPARE(tekst(u.w(), u"cxCrop"_qs), QString());

    // A second crop waits for a new selection.
    QVERIFY(!meni->isEnabled());
    QVERIFY(!gumb->isEnabled());
    QTest::mouseClick(gumb, Qt::LeftButton);
    QCOMPARE(boje(u.d->slika()), boje(fiksnaSlika().copy(izbor)));

    povuci(u.d->pogled(), QPoint(0, 0), QPoint(1, 1));
    QCOMPARE(tekst(u.w(), u"cxCrop"_qs), u"Left: 0 px   Top: 0 px   Right: 1 px   Bottom: 1 px"_qs);
    QVERIFY(meni->isEnabled());
    QVERIFY(gumb->isEnabled());
    meni->trigger();
    QCOMPARE(boje(u.d->slika()), boje(fiksnaSlika().copy(izbor).copy(0, 0, 1, 1)));
    QVERIFY(!meni->isEnabled());
    QVERIFY(!gumb->isEnabled());
}

// A click without dragging selects no pixel: the button is enabled, but cropping keeps the picture.
void TstSlikaObradi::izborBezPiksela()
{
    Urednik u;
    QAction* meni = akcija(u.w(), u"Izreži sliku na izabranu veličinu"_qs);
    QPushButton* gumb = dijete<QPushButton>(u.w(), u"Obradisliku2"_qs);

    povuci(u.d->pogled(), QPoint(0, 0), QPoint(0, 0));
    QCOMPARE(tekst(u.w(), u"cxCrop"_qs), u"Left: 0 px   Top: 0 px   Right: 0 px   Bottom: 0 px"_qs);
    QVERIFY(!meni->isEnabled());
    QVERIFY(gumb->isEnabled());
    QTest::mouseClick(gumb, Qt::LeftButton);
    QCOMPARE(boje(u.d->slika()), boje(fiksnaSlika()));

    povuci(u.d->pogled(), QPoint(2, 1), QPoint(2, 1));
    QCOMPARE(tekst(u.w(), u"cxCrop"_qs), u"Left: 2 px   Top: 1 px   Right: 2 px   Bottom: 1 px"_qs);
    QVERIFY(meni->isEnabled());
    meni->trigger();
    QCOMPARE(boje(u.d->slika()), boje(fiksnaSlika()));
    QCOMPARE(tekst(u.w(), u"cxSlika"_qs), u"Širina: 4 px  Visina: 3 px"_qs);
}

void TstSlikaObradi::ponistavanje()
{
    Urednik u;
    QAction* undo = akcija(u.w(), u"Undo"_qs);
    // Nothing to undo yet.
    undo->trigger();
    QCOMPARE(boje(u.d->slika()), boje(fiksnaSlika()));

    akcija(u.w(), u"Brightness"_qs)->trigger();
    upisi(dijete<QLineEdit>(u.w(), u"cxBr"_qs), u"20"_qs);
    QTest::mouseClick(dijete<QPushButton>(u.w(), u"cxBrightPrimjeni"_qs), Qt::LeftButton);
    const QStringList posvijetljena = boje(u.d->slika());
    QCOMPARE(posvijetljena.at(0), u"51,51,51"_qs);

    akcija(u.w(), u"Contrast"_qs)->trigger();
    upisi(dijete<QLineEdit>(u.w(), u"cxBr2"_qs), u"-100"_qs);
    QTest::mouseClick(dijete<QPushButton>(u.w(), u"cxContrPrimjeni"_qs), Qt::LeftButton);
    QCOMPARE(boje(u.d->slika()).at(0), u"128,128,128"_qs);

    undo->trigger();
    QCOMPARE(boje(u.d->slika()), posvijetljena);
    QCOMPARE(dijete<QSlider>(u.w(), u"TrackBright"_qs)->value(), 0);
    QCOMPARE(dijete<QSlider>(u.w(), u"TrackContr"_qs)->value(), 0);
    QCOMPARE(dijete<QLineEdit>(u.w(), u"cxBr"_qs)->text(), u"0"_qs);
    QCOMPARE(dijete<QLineEdit>(u.w(), u"cxBr2"_qs)->text(), u"0"_qs);

    // One level only: the brightness change stays.
    undo->trigger();
    QCOMPARE(boje(u.d->slika()), posvijetljena);

    // A crop is undone with its size.
    povuci(u.d->pogled(), QPoint(1, 1), QPoint(3, 2));
    QTest::mouseClick(dijete<QPushButton>(u.w(), u"Obradisliku2"_qs), Qt::LeftButton);
    QCOMPARE(tekst(u.w(), u"cxSlika"_qs), u"Širina: 2 px  Visina: 1 px"_qs);
    undo->trigger();
    QCOMPARE(boje(u.d->slika()), posvijetljena);
    QCOMPARE(tekst(u.w(), u"cxSlika"_qs), u"Širina: 4 px  Visina: 3 px"_qs);
}

void TstSlikaObradi::otvoriNovuSliku()
{
    Urednik u;
    QImage druga(5, 2, QImage::Format_RGB32);
    druga.fill(qRgb(9, 99, 199));
    const QString drugaDatoteka = u.dir.filePath(u"Druga.jpeg"_qs);
    QVERIFY(druga.save(drugaDatoteka, "PNG"));   // the contents decide, not the extension
    QString izbor;
    int pitanja = 0;
    u.d->OdaberiSliku = [&] {
        ++pitanja;
        return izbor;
    };
    QAction* otvori = akcija(u.w(), u"Otvori novu sliku"_qs);

    akcija(u.w(), u"Brightness"_qs)->trigger();
    upisi(dijete<QLineEdit>(u.w(), u"cxBr"_qs), u"30"_qs);
    QTest::mouseClick(dijete<QPushButton>(u.w(), u"cxBrightPrimjeni"_qs), Qt::LeftButton);
    const QStringList posvijetljena = boje(u.d->slika());

    // Cancelled choice: nothing changes.
    otvori->trigger();
    QCOMPARE(pitanja, 1);
    QCOMPARE(u.d->UcitanaSlika, u.datoteka);
    QCOMPARE(boje(u.d->slika()), posvijetljena);
    QVERIFY(dijete<QWidget>(u.w(), u"cxBright"_qs)->isVisible());
    QCOMPARE(dijete<QLineEdit>(u.w(), u"cxBr"_qs)->text(), u"30"_qs);

    izbor = drugaDatoteka;
    otvori->trigger();
    QCOMPARE(pitanja, 2);
    QCOMPARE(u.d->UcitanaSlika, drugaDatoteka);
    QCOMPARE(boje(u.d->slika()), boje(druga));
    QCOMPARE(tekst(u.w(), u"cxSlika"_qs), u"Širina: 5 px  Visina: 2 px"_qs);
    QVERIFY(!dijete<QWidget>(u.w(), u"cxBright"_qs)->isVisible());
    QVERIFY(!dijete<QWidget>(u.w(), u"cxContr"_qs)->isVisible());
    QCOMPARE(dijete<QLineEdit>(u.w(), u"cxBr"_qs)->text(), u"0"_qs);
    QCOMPARE(dijete<QSlider>(u.w(), u"TrackBright"_qs)->value(), 0);
    // The change made to the other picture is not undone into this one.
    akcija(u.w(), u"Undo"_qs)->trigger();
    QCOMPARE(boje(u.d->slika()), boje(druga));
}

enum class Prikaz { JedanPremaJedan, Cijela, Sirina, Visina };
Q_DECLARE_METATYPE(Prikaz)

void TstSlikaObradi::zoom_data()
{
    QTest::addColumn<QSize>("velicina");
    QTest::addColumn<QString>("nacin");
    QTest::addColumn<Prikaz>("prikaz");
    const QSize mala(40, 30), siroka(3000, 500), visoka(300, 2400);
    for (const QSize& v : {mala, siroka, visoka}) {
        const QByteArray n = QByteArray::number(v.width()) + 'x' + QByteArray::number(v.height());
        QTest::addRow("%s actual", n.constData()) << v << u"Actual size"_qs << Prikaz::JedanPremaJedan;
        QTest::addRow("%s fit to page", n.constData()) << v << u"Fit to page"_qs << Prikaz::Cijela;
        QTest::addRow("%s fit width", n.constData()) << v << u"Fit width"_qs << Prikaz::Sirina;
        QTest::addRow("%s fit height", n.constData()) << v << u"Fit height"_qs << Prikaz::Visina;
    }
    // Full page shows the whole picture but never enlarges it.
    QTest::newRow("small full page") << mala << u"Full page"_qs << Prikaz::JedanPremaJedan;
    QTest::newRow("wide full page") << siroka << u"Full page"_qs << Prikaz::Cijela;
    QTest::newRow("tall full page") << visoka << u"Full page"_qs << Prikaz::Cijela;
}

void TstSlikaObradi::zoom()
{
    QFETCH(QSize, velicina);
    QFETCH(QString, nacin);
    QFETCH(Prikaz, prikaz);
    Urednik u;
    QImage s(velicina, QImage::Format_RGB32);
    s.fill(Qt::darkCyan);
    const QString f = u.dir.filePath(u"zoom.png"_qs);
    QVERIFY(s.save(f));
    u.d->resize(900, 700);
    QTRY_COMPARE(u.d->size(), QSize(900, 700));
    QVERIFY(u.d->ucitajSliku(f));
    akcija(u.w(), nacin)->trigger();
    PogledSlike* v = u.d->pogled();
    // What is wrong with the view; empty once it shows the picture as the mode wants.
    const auto greska = [&]() -> QString {
        const QRect vp = v->viewport()->rect();
        const QPoint a = v->mapFromScene(QPointF(0, 0)), b = v->mapFromScene(QPointF(velicina.width(), velicina.height()));
        const QRect slika(a, QSize(b.x() - a.x(), b.y() - a.y()));
        const QString opis = u"picture %1x%2 at %3,%4 in view %5x%6"_qs.arg(slika.width())
                                 .arg(slika.height())
                                 .arg(slika.x())
                                 .arg(slika.y())
                                 .arg(vp.width())
                                 .arg(vp.height());
        const auto blizu = [](int a, int b) { return qAbs(a - b) <= 1; };
        bool ok = false;
        switch (prikaz) {
        case Prikaz::JedanPremaJedan: ok = v->mjerilo() == 1.0 && slika.size() == velicina; break;
        case Prikaz::Cijela:
            ok = vp.adjusted(-1, -1, 1, 1).contains(slika)
                 && (blizu(slika.width(), vp.width()) || blizu(slika.height(), vp.height()));
            break;
        case Prikaz::Sirina: ok = blizu(slika.width(), vp.width()); break;
        case Prikaz::Visina: ok = blizu(slika.height(), vp.height()); break;
        }
        return ok ? QString() : opis;
    };
    QTRY_VERIFY2(greska().isEmpty(), qPrintable(greska()));
}

// "Postavi sliku" that fails keeps the editor open with the saved picture; once the server is
// right again the same editor uploads it. The saved file is a JPEG of quality 70.
void TstSlikaObradi::greskaSlanjaIKvalitetaJpeg_data()
{
    QTest::addColumn<bool>("bezFtpa");
    QTest::addColumn<QString>("poruka");   // how the message begins (%1: the FTP server's port)
    QTest::newRow("no processing folder") << false
                                          << u"Mapa za obradu slika „/slike/obrada/“ na FTP serveru nije dostupna:\n"_qs;
    QTest::newRow("no FTP server") << true << u"FTP poslužitelj 127.0.0.1 nije dostupan na vratima %1."_qs;
}

void TstSlikaObradi::greskaSlanjaIKvalitetaJpeg()
{
    QFETCH(bool, bezFtpa);
    QFETCH(QString, poruka);
    WebKontekst w;
    QVERIFY(w.k.podaci()->otvoriArtikl(w.scalar(u"SELECT MIN(id) FROM Artikli"_qs)));
    QTemporaryDir dir;
    QImage izvor(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) izvor.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    const QString datoteka = dir.filePath(u"Proba.png"_qs);
    QVERIFY(izvor.save(datoteka));
    const QString obrada = w.naWebu(u"slike/obrada"_qs), skrivena = w.naWebu(u"slike/skriveno"_qs);
    if (bezFtpa) poruka = poruka.arg(w.ftp.port());
    if (bezFtpa)
        w.ftp.stop();
    else
        QVERIFY(QDir().rename(obrada, skrivena));

    TFSlikaObradi d(w.k, nullptr);
    QVERIFY(d.ucitajSliku(datoteka));
    d.show();
    QTest::mouseClick(dijete<QPushButton>(&d, u"cxPostavi"_qs), Qt::LeftButton);

    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(w.k.upozorenja.size(), 1);
    QVERIFY2(w.k.upozorenja.first().startsWith(poruka), qPrintable(w.k.upozorenja.first()));
    // The session is closed again and the status bar no longer says it is connecting.
    QVERIFY(!w.k.ftpSpojen());
    QVERIFY(!w.k.ftp().isOpen());
    QCOMPARE(w.k.statusi.last(), u"  "_qs);
    QVERIFY(w.zahtjevi().isEmpty());
    // Nothing of it is left in the staging folder.
    QCOMPARE(QDir(w.k.LokalneVelike).entryList(QDir::Files), QStringList());

    // The saved picture: the edited one, written as a JPEG of quality 70.
    QVERIFY(!d.SpremljenaSlika.isEmpty());
    QVERIFY(!d.SpremljenaSlika.startsWith(QCoreApplication::applicationDirPath()));
    QFile f(d.SpremljenaSlika);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray jpeg = f.readAll();
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    const QList<QList<int>> tablice = tabliceKvantizacije(jpeg);
    QCOMPARE(tablice.size(), 2);
    QCOMPARE(tablice.at(0), ocekivanaTablica(kSvjetlina, 70));
    QCOMPARE(tablice.at(1), ocekivanaTablica(kBoja, 70));
    QCOMPARE(QImage::fromData(jpeg).size(), QSize(64, 48));

    if (bezFtpa) return;
    // The folder is back: the same editor uploads and closes.
    QVERIFY(QDir().rename(skrivena, obrada));
    w.k.upozorenja.clear();
    const QString spremljena = d.SpremljenaSlika;
    QTest::mouseClick(dijete<QPushButton>(&d, u"cxPostavi"_qs), Qt::LeftButton);
    QVERIFY2(w.k.upozorenja.isEmpty(), qPrintable(w.k.upozorenja.join(u"\n"_qs)));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
    QCOMPARE(w.zahtjevi().size(), 1);
    QCOMPARE(w.zahtjevi().first().status, 200);
    QVERIFY(!QFile::exists(spremljena));
}

// The whole road: edit, choose the set, "Postavi sliku"; the web application makes the shop's
// pictures of the edited file for the current article. Each upload has a name of its own.
void TstSlikaObradi::slanjeNaWeb()
{
    WebKontekst w;
    w.execute(u"INSERT INTO ParamSlike (id, Naziv, SlikaVW, SlikaVH, SlikaMW, SlikaMH, Quality, Webp, WatermarkEnable) "
              "VALUES (3, 'Bez webp', 500, 400, 20, 20, 80, 0, 0)"_qs);
    if (w.k.podaci()->ParamSlike->isOpen()) w.k.podaci()->ParamSlike->refresh();
    const qint64 artiklId = w.scalar(u"SELECT MAX(id) FROM Artikli"_qs).toLongLong();
    const QString sifra = w.scalar(u"SELECT sifra FROM Artikli WHERE id = ?"_qs, {artiklId}).toString();
    QVERIFY(w.k.podaci()->otvoriArtikl(artiklId));
    const int slikaPrije = w.scalar(u"SELECT COUNT(*) FROM Slike WHERE sifra = ?"_qs, {sifra}).toInt();

    QTemporaryDir dir;
    QImage izvor(60, 40, QImage::Format_RGB32);
    izvor.fill(qRgb(40, 80, 120));
    const QString datoteka = dir.filePath(u"Ljetna Haljina.PNG"_qs);
    QVERIFY(izvor.save(datoteka, "PNG"));

    struct Slanje {
        int set;
        int webp;
        bool izrezi;   // crop to 40 x 30 and brighten by 50 before the upload
    };
    // The web name of the loaded file as a JPEG; taken by the first upload, the second gets a
    // unique part.
    const QRegularExpression uzorak(u"^/api/images/obrada\\?artiklid=%1&slika=(ljetna-haljina(_[0-9a-f]{8})?\\.jpg)&"_qs.arg(artiklId));
    QStringList imena;
    for (const Slanje& s : {Slanje{3, 0, true}, Slanje{1, 1, false}}) {
        TFSlikaObradi d(w.k, nullptr);
        QVERIFY(d.ucitajSliku(datoteka));
        d.show();
        akcija(&d, u"Actual size"_qs)->trigger();
        if (s.izrezi) {
            povuci(d.pogled(), QPoint(10, 5), QPoint(50, 35));
            QTest::mouseClick(dijete<QPushButton>(&d, u"Obradisliku2"_qs), Qt::LeftButton);
            akcija(&d, u"Brightness"_qs)->trigger();
            upisi(dijete<QLineEdit>(&d, u"cxBr"_qs), u"50"_qs);
            QTest::mouseClick(dijete<QPushButton>(&d, u"cxBrightPrimjeni"_qs), Qt::LeftButton);
        }
        // Focus the set in the grid.
        QTableView* grid = dijete<QTableView>(&d, u"cxGridParamSlike"_qs);
        db::Dataset* ps = w.k.podaci()->ParamSlike;
        int red = -1;
        for (int r = 0; r < ps->recordCount(); ++r)
            if (ps->valueAt(r, u"id"_qs).toInt() == s.set) red = r;
        QVERIFY(red >= 0);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), u"Slika VW"_qs);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(red, 1)).center());
        QCOMPARE(ps->value(u"id"_qs).toInt(), s.set);

        w.k.statusi.clear();
        QTest::mouseClick(dijete<QPushButton>(&d, u"cxPostavi"_qs), Qt::LeftButton);
        QVERIFY2(w.k.upozorenja.isEmpty(), qPrintable(w.k.upozorenja.join(u"\n"_qs)));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        QCOMPARE(w.k.statusi.first(), u"Spajam se na FTP. Pričekajte trenutak"_qs);
        QCOMPARE(w.k.statusi.last(), u"  "_qs);
        QVERIFY(!w.k.ftpSpojen());

        const auto zahtjevi = w.zahtjevi();
        QCOMPARE(zahtjevi.size(), imena.size() + 1);
        const WebKontekst::Zahtjev z = zahtjevi.last();
        const QRegularExpressionMatch m = uzorak.match(z.target);
        QVERIFY2(m.hasMatch(), qPrintable(z.target));
        const QString ime = m.captured(1);
        QCOMPARE(z.target, u"/api/images/obrada?artiklid=%1&slika=%2&imgparam=%3&promo=0&resize=1&webp=%4"_qs.arg(artiklId)
                               .arg(ime)
                               .arg(s.set)
                               .arg(s.webp));
        QCOMPARE(z.status, 200);
        QCOMPARE(m.captured(2).isEmpty(), imena.isEmpty());
        QVERIFY(!imena.contains(ime));
        imena << ime;

        // What the web application made of it.
        const QString naWebu = s.webp ? ime.chopped(4) + u".webp"_qs : ime;
        QCOMPARE(w.scalar(u"SELECT COUNT(*) FROM Slike WHERE sifra = ? AND Slika = ?"_qs, {sifra, naWebu}).toInt(), 1);
        if (s.webp) {
            for (const QString& mapa : {u"slike/velike/"_qs, u"slike/male/"_qs}) {
                QFile f(w.naWebu(mapa + naWebu));
                QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(mapa + naWebu));
                const QByteArray zaglavlje = f.read(12);
                QVERIFY(zaglavlje.startsWith("RIFF") && zaglavlje.endsWith("WEBP"));
            }
            // This program reads the shop's WebP pictures.
            QCOMPARE(QImage(w.naWebu(u"slike/velike/"_qs + naWebu)).size(), izvor.size());
        } else {
            const QImage velika(w.naWebu(u"slike/velike/"_qs + naWebu)), mala(w.naWebu(u"slike/male/"_qs + naWebu));
            QVERIFY2(!velika.isNull(), qPrintable(naWebu));
            QVERIFY(!mala.isNull());
            QCOMPARE(velika.size(), s.izrezi ? QSize(40, 30) : izvor.size());
            if (s.izrezi) {
                QCOMPARE(mala.size(), QSize(20, 15));
                // 40,80,120 brightened by half the range, within what JPEG keeps.
                const QRgb p = velika.pixel(20, 15);
                QVERIFY2(qAbs(qRed(p) - 168) <= 4 && qAbs(qGreen(p) - 208) <= 4 && qAbs(qBlue(p) - 248) <= 4,
                         qPrintable(boja(p)));
            }
        }
        QVERIFY(!QFile::exists(w.naWebu(u"slike/obrada/"_qs + ime)));
        QVERIFY(!QFile::exists(QDir(w.k.LokalneVelike).filePath(ime)));
    }
    QCOMPARE(w.scalar(u"SELECT COUNT(*) FROM Slike WHERE sifra = ?"_qs, {sifra}).toInt(), slikaPrije + 2);
}

QTEST_MAIN(TstSlikaObradi)
#include "tst_slikaobradi.moc"
