#include "catalog_detail/SlikaDodaj.h"
#include "catalog_detail/SlikaObradi.h"
#include "common/System.h"
#include "data/Data.h"
#include "db/Dataset.h"
#include "support/WebKontekst.h"
#include "support/WebTrgovina.h"
#include "ui/ColorPick.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

using catalog_detail::TFSlikaDodaj;
using Dijalog = TFSlikaDodaj::Dijalog;
Q_DECLARE_METATYPE(TFSlikaDodaj::Dijalog)

namespace {

constexpr int kCekaj = 60000;   // a batch: 2 s of the web application per picture, and the FTP server
const QString kSpajam = u"Spajam se na FTP. Pričekajte trenutak"_qs;
const QString kGuid = u"%7B[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}%7D"_qs;

// What the dialog is given: the test context, or the main window (whose picture upload the
// watermark sends).
ui::Kontekst& kontekst(WebKontekst& w) { return w.k; }
ui::Kontekst& kontekst(WebTrgovina& w) { return *w.g; }

// The demo shop with its web site; the card's article is the first one.
template <class Web>
struct TrgovinaNa : Web {
    using Web::baza;
    using Web::dir;
    using Web::scalar;
    using Web::zahtjevi;
    using Zahtjev = typename Web::Zahtjev;
    qint64 artiklId = 0;
    QString sifra;
    QString izvor = dir.filePath(u"izvor"_qs);   // the user's pictures

    TrgovinaNa()
    {
        artiklId = scalar(u"SELECT MIN(id) FROM Artikli"_qs).toLongLong();
        sifra = scalar(u"SELECT sifra FROM Artikli WHERE id = ?"_qs, {artiklId}).toString();
        if (!kontekst(*this).podaci()->otvoriArtikl(artiklId)) qFatal("no article");
        QDir().mkpath(izvor);
    }
    // A picture of w × h, in the format its extension names.
    static QString napraviSliku(const QString& putanja, int w = 120, int h = 90, const QColor& boja = QColor(200, 60, 30))
    {
        QDir().mkpath(QFileInfo(putanja).absolutePath());
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(boja);
        const QByteArray format = QFileInfo(putanja).suffix().compare(u"png"_qs, Qt::CaseInsensitive) == 0 ? "PNG" : "JPG";
        if (!img.save(putanja, format.constData())) qFatal("cannot write %s", qPrintable(putanja));
        return putanja;
    }
    // A picture in the user's folder.
    QString slika(const QString& ime, int w = 120, int h = 90) { return napraviSliku(izvor + u'/' + ime, w, h); }
    // A file with a picture's name that holds `sadrzaj` (text by default).
    static QString tekst(const QString& putanja, const QByteArray& sadrzaj = "ovo nije slika\n")
    {
        QDir().mkpath(QFileInfo(putanja).absolutePath());
        QFile f(putanja);
        if (!f.open(QIODevice::WriteOnly) || f.write(sadrzaj) != sadrzaj.size()) qFatal("cannot write %s", qPrintable(putanja));
        return putanja;
    }
    // The first third of a JPEG of varied colour: the decoder gives a picture without a word,
    // grey where the rest is missing.
    static QString odrezaniJpeg(const QString& putanja)
    {
        QImage img(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
        QByteArray jpeg;
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        if (!img.save(&b, "JPG", 90)) qFatal("cannot encode a JPEG");
        return tekst(putanja, jpeg.left(jpeg.size() / 3));
    }
    // A whole PNG whose picture needs more memory than the reader allows (12000 × 12000 grey
    // levels, 137 MB).
    static QString prevelikiPng(const QString& putanja)
    {
        QDir().mkpath(QFileInfo(putanja).absolutePath());
        QImage img(12000, 12000, QImage::Format_Grayscale8);
        img.fill(0x80);
        if (!img.save(putanja, "PNG", 0)) qFatal("cannot write %s", qPrintable(putanja));
        return putanja;
    }
    QStringList ciljevi() const
    {
        QStringList out;
        for (const Zahtjev& z : zahtjevi()) {
            out << z.target;
            if (z.status != 200) qWarning("%s: %d %s", qPrintable(z.target), z.status, qPrintable(z.tekst));
        }
        return out;
    }
    // Pictures of a code in their order.
    QStringList slikeSifre(const QString& s, qint64 odId = 0)
    {
        QStringList out;
        const db::ResultSet rs = baza().query(u"SELECT Slika FROM Slike WHERE sifra = ? AND id > ? ORDER BY id"_qs, {s, odId});
        for (int r = 0; r < rs.size(); ++r) out << rs.value(r, 0).toString();
        return out;
    }
    qint64 zadnjaSlika() { return scalar(u"SELECT COALESCE(MAX(id), 0) FROM Slike"_qs).toLongLong(); }
    QStringList uObradi() const
    {
        return QDir(this->naWebu(u"slike/obrada"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    bool pripremljena(const QString& ime) { return QFile::exists(QDir(kontekst(*this).mape().velike).filePath(ime)); }
};
using Trgovina = TrgovinaNa<WebKontekst>;
using TrgovinaSGlavnom = TrgovinaNa<WebTrgovina>;

// The dialog as the article card shows it, its picture dialogs answered by the test.
struct Prozor {
    std::unique_ptr<TFSlikaDodaj> f;
    QList<QStringList> izbori;                 // the files each picture dialog returns, in turn
    QList<QPair<Dijalog, bool>> dijalozi;      // which dialog was run, allowing several files
    int pregledi = 0;                          // gallery reloads asked for

    template <class Web>
    explicit Prozor(TrgovinaNa<Web>& t, TFSlikaDodaj::Nacin nacin = TFSlikaDodaj::Nacin::Artikl, const QString& sifra = {},
                    const QString& naziv = {})
    {
        f = std::make_unique<TFSlikaDodaj>(kontekst(t), nacin, sifra, naziv);
        f->odaberiDatoteke = [this](Dijalog koji, bool vise) {
            dijalozi.append({koji, vise});
            return izbori.isEmpty() ? QStringList() : izbori.takeFirst();
        };
        f->PregledSlika = [this] { ++pregledi; };
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get())) qFatal("dialog not active");
    }
    template <class W>
    W* nadji(const char* ime) const
    {
        W* w = f->findChild<W*>(QLatin1String(ime));
        if (!w) qFatal("no %s", ime);
        return w;
    }
    // Clicks the grid row of the set named `naziv`.
    void odaberiSet(const QString& naziv)
    {
        QAbstractItemModel* m = f->cxGrid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, 0);
            if (m->data(i).toString() != naziv) continue;
            QTest::mouseClick(f->cxGrid->viewport(), Qt::LeftButton, {}, f->cxGrid->visualRect(i).center());
            return;
        }
        qFatal("no set %s", qPrintable(naziv));
    }
    // Types into an editor as a user does and confirms with Enter.
    void upisi(QWidget* w, const QString& tekst)
    {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->selectAll();
        // Key by key, letters outside Latin-1 too.
        for (const QChar c : tekst) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(w, Qt::Key_Return);
    }
    void izaberi(const char* ime, const QString& tekst)
    {
        auto* c = nadji<QComboBox>(ime);
        const int i = c->findText(tekst);
        if (i < 0) qFatal("%s: no %s", ime, qPrintable(tekst));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
};

// Runs `radnja` on the modal dialog of type D once it is shown.
template <class D>
void kadSeOtvori(std::function<void(D&)> radnja)
{
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, t, [t, radnja] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d) return;
        t->stop();
        t->deleteLater();
        radnja(*d);
    });
    t->start();
}

QSize velicina(const QString& datoteka)
{
    return QImageReader(datoteka).size();
}

}  // namespace

class TstSlikaDodaj : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void sObradomTriSlike();
    void prekid_data();
    void prekid();
    void bezObrade();
    void zastavicaSlike_data();
    void zastavicaSlike();
    void promo_data();
    void promo();
    void promoPozivNeuspio();
    void jedinstvenaImena();
    void ftpGreska_data();
    void ftpGreska();
    void odustajanje_data();
    void odustajanje();
    void neSlike_data();
    void neSlike();
    void direktnaAdresa_data();
    void direktnaAdresa();
    void uredivac();
    void watermark();
    void noviSet();
    void rasponi_data();
    void rasponi();
    void odustani();
    void obrisi_data();
    void obrisi();
    void trazenje();
    void boja_data();
    void boja();
    void zatvaranjeOdbacujeSliku();
};

void TstSlikaDodaj::sObradomTriSlike()
{
    Trgovina t;
    const qint64 prije = t.zadnjaSlika();
    const QString a = t.slika(u"Moja Slika 1.JPG"_qs, 1200, 900);
    const QString b = t.slika(u"!!!.png"_qs, 1200, 900);
    const QString c = t.slika(u"Čaša za vodu.jpeg"_qs, 400, 1600);
    Prozor p(t);
    p.odaberiSet(u"Artikli"_qs);
    // Changed and not saved: the road saves it first.
    auto* webp = p.nadji<QCheckBox>("Webp");
    QVERIFY(webp->isChecked());
    webp->click();
    p.izbori = {{a, b, c}};
    p.f->cxButton6->click();

    // The first picture has gone; the others follow, the window answering in between.
    QCOMPARE(p.f->cxNapredak->text(), u"Slanje slika: 1 / 3"_qs);
    QVERIFY(p.f->cxNapredak->isVisible());
    QVERIFY(!p.f->cxButton6->isEnabled());
    QVERIFY(p.f->isVisible());
    // The connectivity watch may close the session between two pictures: the next opens it again.
    t.k.ZatvoriFTP();
    QTRY_VERIFY_WITH_TIMEOUT(!p.f->isVisible(), kCekaj);

    QCOMPARE(p.dijalozi, (QList<QPair<Dijalog, bool>>{{Dijalog::OPD, true}}));
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(t.scalar(u"SELECT Webp FROM ParamSlike WHERE id = 1"_qs).toInt(), 0);
    const QStringList z = t.ciljevi();
    QCOMPARE(z.size(), 3);
    const QString obrada = u"/api/images/obrada?artiklid=%1&slika="_qs.arg(t.artiklId);
    QCOMPARE(z[0], obrada + u"moja-slika-1.jpg&imgparam=1&promo=0&webp=0"_qs);
    const QRegularExpression guid(QRegularExpression::anchoredPattern(QRegularExpression::escape(obrada) + u"("_qs + kGuid
                                                                      + u")\\.png&imgparam=1&promo=0&webp=0"_qs));
    const QRegularExpressionMatch m = guid.match(z[1]);
    QVERIFY2(m.hasMatch(), qPrintable(z[1]));
    QCOMPARE(z[2], obrada + u"casa-za-vodu.jpeg&imgparam=1&promo=0&webp=0"_qs);

    const QString guidIme = QUrl::fromPercentEncoding(m.captured(1).toLatin1()) + u".png"_qs;
    QCOMPARE(t.slikeSifre(t.sifra, prije), (QStringList{u"moja-slika-1.jpg"_qs, guidIme, u"casa-za-vodu.jpeg"_qs}));
    // The web application made both sizes of the set: 1000 × 1000 and 300 × 300 at most.
    QCOMPARE(velicina(t.naWebu(u"slike/velike/moja-slika-1.jpg"_qs)), QSize(1000, 750));
    QCOMPARE(velicina(t.naWebu(u"slike/male/moja-slika-1.jpg"_qs)), QSize(300, 225));
    QCOMPARE(velicina(t.naWebu(u"slike/velike/"_qs + guidIme)), QSize(1000, 750));
    QCOMPARE(velicina(t.naWebu(u"slike/velike/casa-za-vodu.jpeg"_qs)), QSize(250, 1000));
    QCOMPARE(velicina(t.naWebu(u"slike/male/casa-za-vodu.jpeg"_qs)), QSize(75, 300));
    QCOMPARE(t.uObradi(), QStringList());
    QVERIFY(!t.pripremljena(u"moja-slika-1.jpg"_qs));
    QVERIFY(!t.pripremljena(guidIme));
    QVERIFY(!t.pripremljena(u"casa-za-vodu.jpeg"_qs));
    QVERIFY(QFile::exists(a) && QFile::exists(b) && QFile::exists(c));

    QCOMPARE(p.pregledi, 1);
    QVERIFY(!t.k.ftpSpojen());
    QCOMPARE(t.k.statusi.count(kSpajam), 3);
    QCOMPARE(t.k.statusi.last(), u"  "_qs);
}

void TstSlikaDodaj::prekid_data()
{
    QTest::addColumn<bool>("gumbom");   // the stop button, or closing the window
    QTest::newRow("stop button") << true;
    QTest::newRow("closing the window") << false;
}

void TstSlikaDodaj::prekid()
{
    QFETCH(bool, gumbom);
    Trgovina t;
    const qint64 prije = t.zadnjaSlika();
    Prozor p(t);
    p.izbori = {{t.slika(u"jedan.jpg"_qs), t.slika(u"dva.jpg"_qs), t.slika(u"tri.jpg"_qs)}};
    p.f->cxButton6->click();
    QCOMPARE(p.f->cxNapredak->text(), u"Slanje slika: 1 / 3"_qs);
    if (gumbom) {
        p.f->cxPrekini->click();
    } else {
        QTest::keyClick(p.f.get(), Qt::Key_Escape);
        // Not closed under the road's feet: the road ends it.
        QVERIFY(p.f->isVisible());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!p.f->isVisible(), kCekaj);

    QCOMPARE(t.ciljevi(), QStringList{u"/api/images/obrada?artiklid=%1&slika=jedan.jpg&imgparam=1&promo=0&webp=1"_qs.arg(t.artiklId)});
    QCOMPARE(t.slikeSifre(t.sifra, prije), QStringList{u"jedan.webp"_qs});
    QCOMPARE(t.uObradi(), QStringList());
    QVERIFY(!t.pripremljena(u"dva.jpg"_qs));
    QCOMPARE(p.pregledi, 1);
    QVERIFY(!t.k.ftpSpojen());
    QCOMPARE(t.k.upozorenja, QStringList());
}

void TstSlikaDodaj::bezObrade()
{
    Trgovina t;
    const qint64 prije = t.zadnjaSlika();
    Prozor p(t);
    p.odaberiSet(u"Promo stranice"_qs);
    p.izbori = {{t.slika(u"Prva.JPG"_qs, 1200, 900), t.slika(u"druga.png"_qs)}};
    p.f->cxBezObrade->click();
    QTRY_VERIFY_WITH_TIMEOUT(!p.f->isVisible(), kCekaj);

    QCOMPARE(p.dijalozi, (QList<QPair<Dijalog, bool>>{{Dijalog::OpenPic, true}}));
    const QString obrada = u"/api/images/obrada?artiklid=%1&slika="_qs.arg(t.artiklId);
    QCOMPARE(t.ciljevi(), (QStringList{obrada + u"prva.jpg&imgparam=0&promo=0&resize=0&webp=1"_qs,
                                       obrada + u"druga.png&imgparam=0&promo=0&resize=0&webp=1"_qs}));
    QCOMPARE(t.slikeSifre(t.sifra, prije), (QStringList{u"prva.webp"_qs, u"druga.webp"_qs}));
    QVERIFY(QFile::exists(t.naWebu(u"slike/velike/prva.webp"_qs)));
    QCOMPARE(p.pregledi, 1);
    QVERIFY(!t.k.ftpSpojen());
    QCOMPARE(t.k.upozorenja, QStringList());
}

void TstSlikaDodaj::zastavicaSlike_data()
{
    QTest::addColumn<bool>("promo");
    QTest::addColumn<int>("zastavica");   // the article's Slika afterwards
    QTest::newRow("article picture") << false << 1;
    QTest::newRow("promotional item picture") << true << 0;
}

// The web application marks an article that got a picture as having one; a promotional item's
// picture marks no article, and the other articles keep their flag.
void TstSlikaDodaj::zastavicaSlike()
{
    QFETCH(bool, promo);
    QFETCH(int, zastavica);
    Trgovina t;
    t.execute(u"UPDATE Artikli SET Slika = 0"_qs);
    std::unique_ptr<Prozor> p = promo ? std::make_unique<Prozor>(t, TFSlikaDodaj::Nacin::Promo, u"promo-7-"_qs + t.sifra, u"Promo"_qs)
                                      : std::make_unique<Prozor>(t);
    p->izbori = {{t.slika(u"prva.jpg"_qs)}};
    p->f->cxBezObrade->click();
    QTRY_VERIFY_WITH_TIMEOUT(!p->f->isVisible(), kCekaj);
    QCOMPARE(t.ciljevi().size(), 1);
    QCOMPARE(t.scalar(u"SELECT Slika FROM Artikli WHERE id = ?"_qs, {t.artiklId}).toInt(), zastavica);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Slika <> 0 AND id <> ?"_qs, {t.artiklId}).toInt(), 0);
}

void TstSlikaDodaj::promo_data()
{
    QTest::addColumn<QByteArray>("gumb");
    QTest::addColumn<Dijalog>("dijalog");
    QTest::addColumn<QString>("upit");   // after the item's name and code
    QTest::addColumn<QStringList>("slike");
    QTest::newRow("with processing") << QByteArray("cxButton6") << Dijalog::OPD
                                     << u"&slika=prva.jpg&imgparam=2&promo=1&resize=1&webp=1"_qs
                                     << QStringList{u"prva.webp"_qs};
    QTest::newRow("without processing") << QByteArray("cxBezObrade") << Dijalog::OpenPic
                                        << u"&slika=prva.jpg&imgparam=0&promo=1&resize=0&webp=1"_qs
                                        << QStringList{u"stara-1.jpg"_qs, u"stara-2.jpg"_qs, u"prva.webp"_qs};
}

void TstSlikaDodaj::promo()
{
    QFETCH(QByteArray, gumb);
    QFETCH(Dijalog, dijalog);
    QFETCH(QString, upit);
    QFETCH(QStringList, slike);
    Trgovina t;
    const QString kod = u"promo-7-"_qs + t.sifra;
    t.execute(u"INSERT INTO Slike (sifra, Slika, broj, Promo) VALUES (?, 'stara-1.jpg', 1, 1), (?, 'stara-2.jpg', 2, 1)"_qs, {kod, kod});
    Prozor p(t, TFSlikaDodaj::Nacin::Promo, kod, u"Čaša & tanjur"_qs);
    QVERIFY(!p.f->cxButton5->isEnabled());
    QVERIFY(!p.f->cxWebImg->isEnabled());
    p.odaberiSet(u"Promo stranice"_qs);
    p.izbori = {{t.slika(u"prva.jpg"_qs), t.slika(u"druga.jpg"_qs)}};
    p.nadji<QAbstractButton>(gumb.constData())->click();
    QTRY_VERIFY_WITH_TIMEOUT(!p.f->isVisible(), kCekaj);

    QCOMPARE(p.dijalozi, (QList<QPair<Dijalog, bool>>{{dijalog, true}}));
    // One picture only: the first chosen.
    QCOMPARE(t.ciljevi(), QStringList{u"/api/images/promo?artikl=%C4%8Ca%C5%A1a%20%26%20tanjur&sifra="_qs + kod + upit});
    QCOMPARE(t.slikeSifre(kod), slike);
    QVERIFY(p.f->promoPoslana());
    QCOMPARE(p.pregledi, 0);
    QCOMPARE(t.k.upozorenja, QStringList());
}

// The web application does not take the promotional item's picture: the item keeps its old
// picture rows and is not reported as uploaded.
void TstSlikaDodaj::promoPozivNeuspio()
{
    Trgovina t;
    const QString kod = u"promo-9-"_qs + t.sifra;
    t.execute(u"INSERT INTO Slike (sifra, Slika, broj, Promo) VALUES (?, 'stara.jpg', 1, 1)"_qs, {kod});
    Prozor p(t, TFSlikaDodaj::Nacin::Promo, kod, u"Akcija"_qs);
    p.izbori = {{t.slika(u"nova.jpg"_qs)}};
    t.app.stop();   // the FTP server takes the file, nobody answers the call
    p.f->cxButton6->click();
    QTRY_VERIFY_WITH_TIMEOUT(!p.f->isVisible(), kCekaj);

    QCOMPARE(t.k.upozorenja.size(), 1);
    QVERIFY2(t.k.upozorenja.first().startsWith(u"Zahtjev prema poslužitelju nije uspio:"_qs), qPrintable(t.k.upozorenja.first()));
    QCOMPARE(t.slikeSifre(kod), QStringList{u"stara.jpg"_qs});
    QVERIFY(!p.f->promoPoslana());
    QVERIFY(!t.k.ftpSpojen());
    QCOMPARE(t.k.statusi.last(), u"  "_qs);
}

// Every picture gets a name no other picture of the shop has: the same file name chosen for two
// articles, and names whose letters a slug drops.
void TstSlikaDodaj::jedinstvenaImena()
{
    Trgovina t;
    t.execute(u"UPDATE ParamSlike SET Webp = 0"_qs);
    const qint64 drugi = t.scalar(u"SELECT MIN(id) FROM Artikli WHERE id > ?"_qs, {t.artiklId}).toLongLong();
    const QString drugaSifra = t.scalar(u"SELECT sifra FROM Artikli WHERE id = ?"_qs, {drugi}).toString();
    const qint64 prije = t.zadnjaSlika();

    const QString prva = Trgovina::napraviSliku(t.izvor + u"/prvi/IMG_0001.JPG"_qs, 120, 90, Qt::red);
    Prozor a(t);
    a.izbori = {{prva}};
    a.f->cxButton6->click();
    QTRY_VERIFY_WITH_TIMEOUT(!a.f->isVisible(), kCekaj);

    QVERIFY(t.k.podaci()->otvoriArtikl(drugi));
    Prozor b(t);
    b.izbori = {{Trgovina::napraviSliku(t.izvor + u"/drugi/IMG_0001.JPG"_qs, 120, 90, Qt::blue),
                 Trgovina::napraviSliku(t.izvor + u"/Фото Море.jpg"_qs, 120, 90, Qt::green),
                 Trgovina::napraviSliku(t.izvor + u"/Вид Моря.jpg"_qs, 120, 90, Qt::yellow)}};
    b.f->cxButton6->click();
    QTRY_VERIFY_WITH_TIMEOUT(!b.f->isVisible(), kCekaj);
    QCOMPARE(t.k.upozorenja, QStringList());

    QCOMPARE(t.slikeSifre(t.sifra, prije), QStringList{u"img_0001.jpg"_qs});
    const QStringList druge = t.slikeSifre(drugaSifra, prije);
    QCOMPARE(druge.size(), 3);
    QVERIFY2(QRegularExpression(u"^img_0001_[0-9a-f]{8}\\.jpg$"_qs).match(druge.at(0)).hasMatch(), qPrintable(druge.at(0)));
    for (const QString& ime : {druge.at(1), druge.at(2)})
        QVERIFY2(QRegularExpression(u"^[0-9a-f]{8}\\.jpg$"_qs).match(ime).hasMatch(), qPrintable(ime));
    QVERIFY(druge.at(1) != druge.at(2));
    // Each row's picture on the site is its own.
    const auto boja = [&t](const QString& ime) {
        const QImage x(t.naWebu(u"slike/velike/"_qs + ime));
        return x.isNull() ? QColor() : x.pixelColor(x.width() / 2, x.height() / 2);
    };
    const QList<QPair<QString, QColor>> ocekivano{
        {u"img_0001.jpg"_qs, Qt::red}, {druge.at(0), Qt::blue}, {druge.at(1), Qt::green}, {druge.at(2), Qt::yellow}};
    for (const auto& [ime, b] : ocekivano) {
        const QColor c = boja(ime);
        QVERIFY2(c.isValid() && qAbs(c.red() - b.red()) < 16 && qAbs(c.green() - b.green()) < 16 && qAbs(c.blue() - b.blue()) < 16,
                 qPrintable(ime + u": "_qs + c.name()));
    }
}

void TstSlikaDodaj::ftpGreska_data()
{
    QTest::addColumn<bool>("promo");
    QTest::addColumn<QString>("zauzeto");    // made a folder in slike/obrada: its upload fails
    QTest::addColumn<bool>("bezObrade");     // slike/obrada is not there at all
    QTest::addColumn<QString>("poruka");     // the message's first line
    QTest::addColumn<QStringList>("poslano");
    QTest::addColumn<QString>("ostaje");     // the staged file left behind
    QTest::newRow("no processing folder") << false << QString() << true
                                          << u"Mapa za obradu slika „/slike/obrada/“ na FTP serveru nije dostupna:"_qs
                                          << QStringList() << QString();
    QTest::newRow("second upload refused") << false << u"druga.jpg"_qs << false
                                           << u"Slanje slike „druga.jpg“ na FTP server nije uspjelo:"_qs
                                           << QStringList{u"prva.webp"_qs} << u"druga.jpg"_qs;
    QTest::newRow("promo upload refused") << true << u"prva.jpg"_qs << false
                                          << u"Slanje slike „prva.jpg“ na FTP server nije uspjelo:"_qs << QStringList()
                                          << u"prva.jpg"_qs;
}

void TstSlikaDodaj::ftpGreska()
{
    QFETCH(bool, promo);
    QFETCH(QString, zauzeto);
    QFETCH(bool, bezObrade);
    QFETCH(QString, poruka);
    QFETCH(QStringList, poslano);
    QFETCH(QString, ostaje);
    Trgovina t;
    const qint64 prije = t.zadnjaSlika();
    const QString kod = u"promo-8-"_qs + t.sifra;
    if (promo) {
        t.execute(u"INSERT INTO Slike (sifra, Slika, broj, Promo) VALUES (?, 'stara.jpg', 1, 1)"_qs, {kod});
    }
    if (!zauzeto.isEmpty()) QVERIFY(QDir().mkpath(t.naWebu(u"slike/obrada/"_qs + zauzeto)));
    if (bezObrade) QVERIFY(QDir().rename(t.naWebu(u"slike/obrada"_qs), t.naWebu(u"slike/obrada-nije"_qs)));
    Prozor p(t, promo ? TFSlikaDodaj::Nacin::Promo : TFSlikaDodaj::Nacin::Artikl, promo ? kod : QString(),
             promo ? u"Akcija"_qs : QString());
    p.izbori = {{t.slika(u"prva.jpg"_qs), t.slika(u"druga.jpg"_qs)}};
    p.f->cxButton6->click();
    QTRY_COMPARE_WITH_TIMEOUT(t.k.upozorenja.size(), 1, kCekaj);

    QCOMPARE(t.k.upozorenja.first().section(u'\n', 0, 0), poruka);
    QVERIFY(p.f->isVisible());
    QVERIFY(p.f->cxButton6->isEnabled());
    QVERIFY(!p.f->cxNapredak->isVisible());
    QCOMPARE(t.slikeSifre(t.sifra, prije), poslano);
    QCOMPARE(t.ciljevi().size(), poslano.size());
    if (!ostaje.isEmpty()) QVERIFY(t.pripremljena(ostaje));
    if (promo) {
        QCOMPARE(t.slikeSifre(kod), QStringList{u"stara.jpg"_qs});
        QVERIFY(!p.f->promoPoslana());
    }
    QCOMPARE(p.pregledi, poslano.isEmpty() ? 0 : 1);
    QVERIFY(!t.k.ftpSpojen());
    QCOMPARE(t.k.statusi.last(), u"  "_qs);
    common::ObrisiAkoPostoji(QDir(t.k.LokalneVelike).filePath(ostaje));
}

void TstSlikaDodaj::odustajanje_data()
{
    QTest::addColumn<QByteArray>("gumb");
    QTest::addColumn<bool>("zatvoren");
    QTest::newRow("with processing") << QByteArray("cxButton6") << true;
    QTest::newRow("without processing") << QByteArray("cxBezObrade") << false;
    QTest::newRow("local editor") << QByteArray("cxButton5") << false;
    QTest::newRow("watermark picture") << QByteArray("cxWatermarkSlika") << false;
}

void TstSlikaDodaj::odustajanje()
{
    QFETCH(QByteArray, gumb);
    QFETCH(bool, zatvoren);
    Trgovina t;
    Prozor p(t);
    p.nadji<QAbstractButton>(gumb.constData())->click();
    QCOMPARE(p.dijalozi.size(), 1);
    QCOMPARE(p.f->isVisible(), !zatvoren);
    QCOMPARE(p.pregledi, zatvoren ? 1 : 0);
    QCOMPARE(t.ciljevi(), QStringList());
    QVERIFY(!t.k.statusi.contains(kSpajam));
    QCOMPARE(t.k.upozorenja, QStringList());
}

void TstSlikaDodaj::neSlike_data()
{
    QTest::addColumn<QByteArray>("gumb");
    QTest::addColumn<QString>("vrsta");   // what the file chosen is
    QTest::addColumn<bool>("iSlika");     // a picture is chosen too
    QTest::addColumn<QString>("poruka");  // %1: the file
    const QString nije = u"Datoteka „%1“ nije slika i neće biti poslana."_qs;
    const QString ostecena = u"Slika „%1“ je oštećena ili nepotpuna i neće biti poslana."_qs;
    QTest::newRow("with processing") << QByteArray("cxButton6") << u"tekst"_qs << false << nije;
    QTest::newRow("without processing") << QByteArray("cxBezObrade") << u"tekst"_qs << false << nije;
    QTest::newRow("watermark picture") << QByteArray("cxWatermarkSlika") << u"tekst"_qs << false << nije;
    QTest::newRow("one of two") << QByteArray("cxBezObrade") << u"tekst"_qs << true << nije;
    QTest::newRow("cut-off JPEG") << QByteArray("cxButton6") << u"odrezan"_qs << false << ostecena;
    QTest::newRow("cut-off JPEG, one of two") << QByteArray("cxBezObrade") << u"odrezan"_qs << true << ostecena;
    QTest::newRow("WebP header, then junk") << QByteArray("cxButton6") << u"webp"_qs << false << ostecena;
    QTest::newRow("too large to read") << QByteArray("cxButton6") << u"velik"_qs << false
                                       << u"Slika „%1“ je prevelika (12000 × 12000 px) i neće biti poslana."_qs;
}

// A file that is no whole picture is named to the user and not sent; the pictures chosen with
// it are.
void TstSlikaDodaj::neSlike()
{
    QFETCH(QByteArray, gumb);
    QFETCH(QString, vrsta);
    QFETCH(bool, iSlika);
    QFETCH(QString, poruka);
    Trgovina t;
    const qint64 prije = t.zadnjaSlika();
    QString los;
    if (vrsta == u"tekst") los = Trgovina::tekst(t.izvor + u"/opis.jpg"_qs);
    else if (vrsta == u"odrezan") los = Trgovina::odrezaniJpeg(t.izvor + u"/odrezana.jpg"_qs);
    else if (vrsta == u"webp") los = Trgovina::tekst(t.izvor + u"/smece.webp"_qs, QByteArray("RIFF\x24\0\0\0WEBPVP8 \x18\0\0\0", 20) + QByteArray(24, 'x'));
    else los = Trgovina::prevelikiPng(t.izvor + u"/velika.png"_qs);
    Prozor p(t);
    p.izbori = {iSlika ? QStringList{los, t.slika(u"prava.jpg"_qs)} : QStringList{los}};
    p.nadji<QAbstractButton>(gumb.constData())->click();
    QCOMPARE(t.k.upozorenja, QStringList{poruka.arg(QDir::toNativeSeparators(los))});
    if (iSlika) {
        QTRY_VERIFY_WITH_TIMEOUT(!p.f->isVisible(), kCekaj);
        QCOMPARE(t.ciljevi(),
                 QStringList{u"/api/images/obrada?artiklid=%1&slika=prava.jpg&imgparam=0&promo=0&resize=0&webp=1"_qs.arg(t.artiklId)});
        QCOMPARE(t.slikeSifre(t.sifra, prije), QStringList{u"prava.webp"_qs});
        return;
    }
    QVERIFY(p.f->isVisible());
    QVERIFY(p.f->cxButton6->isEnabled());
    QCOMPARE(t.ciljevi(), QStringList());
    QCOMPARE(t.uObradi(), QStringList());
    QVERIFY(!t.k.statusi.contains(kSpajam));
    QCOMPARE(t.scalar(u"SELECT WatermarkImage FROM ParamSlike WHERE id = 1"_qs).toString(), QString());
    QCOMPARE(QDir(t.naWebu(u"img"_qs)).entryList(QDir::Files), QStringList());
}

void TstSlikaDodaj::direktnaAdresa_data()
{
    QTest::addColumn<QString>("put");        // after the shop's address
    QTest::addColumn<QString>("datoteka");   // put into the web folder: a picture, or text
    QTest::addColumn<bool>("slika");
    QTest::addColumn<QString>("poruka");     // the whole message; "*" = the download's own
    QTest::addColumn<QString>("upit");       // the API call after "&slika=", empty: none
    QTest::addColumn<bool>("zatvoren");
    QTest::newRow("picture, name with & and accents")
        << u"/izvor/a&b čaša.jpg"_qs << u"izvor/a&b čaša.jpg"_qs << true << QString()
        << u"a%26b%20%C4%8Da%C5%A1a.jpg&imgparam=1&promo=0&resize=1&webp=1"_qs << true;
    QTest::newRow("not found") << u"/izvor/nema.jpg"_qs << QString() << false << u"*"_qs << QString() << true;
    QTest::newRow("not a picture") << u"/izvor/opis.jpg"_qs << u"izvor/opis.jpg"_qs << false
                                   << u"Na adresi „%1/izvor/opis.jpg“ nije slika."_qs << QString() << true;
    QTest::newRow("no file name") << u"/izvor/"_qs << QString() << false << u"Adresa „%1/izvor/“ ne završava imenom slike."_qs
                                  << QString() << false;
}

void TstSlikaDodaj::direktnaAdresa()
{
    QFETCH(QString, put);
    QFETCH(QString, datoteka);
    QFETCH(bool, slika);
    QFETCH(QString, poruka);
    QFETCH(QString, upit);
    QFETCH(bool, zatvoren);
    Trgovina t;
    const qint64 prije = t.zadnjaSlika();
    if (!datoteka.isEmpty() && slika) Trgovina::napraviSliku(t.naWebu(datoteka));
    if (!datoteka.isEmpty() && !slika) Trgovina::tekst(t.naWebu(datoteka));
    Prozor p(t);
    p.upisi(p.f->cxUrl, u"  "_qs + t.webUrl + put + u" "_qs);
    p.f->cxWebImg->click();

    QCOMPARE(p.f->isVisible(), !zatvoren);
    QCOMPARE(p.pregledi, zatvoren ? 1 : 0);
    if (poruka.isEmpty()) QCOMPARE(t.k.upozorenja, QStringList());
    else if (poruka == u"*") QCOMPARE(t.k.upozorenja.size(), 1);
    else QCOMPARE(t.k.upozorenja, QStringList{poruka.arg(t.webUrl)});
    const QString ime = put.section(u'/', -1);
    if (upit.isEmpty()) {
        QCOMPARE(t.ciljevi(), QStringList());
        QCOMPARE(t.slikeSifre(t.sifra, prije), QStringList());
    } else {
        QCOMPARE(t.ciljevi(), QStringList{u"/api/images/obrada?artiklid=%1&slika="_qs.arg(t.artiklId) + upit});
        QCOMPARE(t.slikeSifre(t.sifra, prije), QStringList{QFileInfo(ime).completeBaseName() + u".webp"_qs});
    }
    QCOMPARE(t.uObradi(), QStringList());
    if (!ime.isEmpty()) QVERIFY(!t.pripremljena(ime));
    QVERIFY(!t.k.ftpSpojen());
}

void TstSlikaDodaj::uredivac()
{
    Trgovina t;
    Prozor p(t);
    const QString a = t.slika(u"uredi.jpg"_qs), b = t.slika(u"druga.jpg"_qs);
    p.izbori = {{a, b}};
    QString ucitana;
    kadSeOtvori<catalog_detail::TFSlikaObradi>([&](catalog_detail::TFSlikaObradi& u) {
        ucitana = u.UcitanaSlika;
        u.reject();
    });
    p.f->cxButton5->click();
    QCOMPARE(ucitana, a);
    QCOMPARE(p.dijalozi, (QList<QPair<Dijalog, bool>>{{Dijalog::OPD, true}}));
    QVERIFY(!p.f->isVisible());
    QCOMPARE(p.pregledi, 1);
}

void TstSlikaDodaj::watermark()
{
    TrgovinaSGlavnom t;
    Prozor p(t);
    p.f->cxDodaj->click();
    QCOMPARE(QApplication::focusWidget(), p.f->Naziv);
    p.upisi(p.f->Naziv, u"Vrlo Dugačak Naziv Seta Za Watermark Slike Trgovine"_qs);
    p.f->cxSpremi->click();
    QCOMPARE(t.scalar(u"SELECT id FROM ParamSlike WHERE Naziv LIKE 'Vrlo%'"_qs).toInt(), 3);

    const QString logo = t.slika(u"Logo.PNG"_qs);
    p.izbori = {{logo}};
    p.f->cxWatermarkSlika->click();

    const QString ime = u"vrlo-dugacak-naziv-seta-za-watermark-sli_3.PNG"_qs;
    QCOMPARE(t.g->upozorenja, QStringList());
    QCOMPARE(p.dijalozi, (QList<QPair<Dijalog, bool>>{{Dijalog::OpenPic, false}}));
    QCOMPARE(t.scalar(u"SELECT WatermarkImage FROM ParamSlike WHERE id = 3"_qs).toString(), ime);
    QCOMPARE(p.nadji<QLineEdit>("WatermarkImage")->text(), ime);
    QFile izvor(logo), naWebu(t.naWebu(u"img/"_qs + ime)), lokalno(QDir(t.g->LokalneImages).filePath(ime));
    QVERIFY(izvor.open(QIODevice::ReadOnly) && naWebu.open(QIODevice::ReadOnly) && lokalno.open(QIODevice::ReadOnly));
    const QByteArray bajtovi = izvor.readAll();
    QCOMPARE(naWebu.readAll(), bajtovi);
    QCOMPARE(lokalno.readAll(), bajtovi);
    // Only the picture went, and the dialog stays.
    QCOMPARE(t.ciljevi(), QStringList());
    QVERIFY(p.f->isVisible());
    QVERIFY(p.f->cxWatermarkSlika->isEnabled());
    QCOMPARE(t.g->DalijeSpojenFTP, 0);
    QVERIFY(t.g->statusi.contains(kSpajam));
    QCOMPARE(t.g->statusi.last(), u"  "_qs);
    lokalno.remove();
}

void TstSlikaDodaj::noviSet()
{
    Trgovina t;
    Prozor p(t);
    p.f->cxDodaj->click();
    QCOMPARE(QApplication::focusWidget(), p.f->Naziv);
    p.upisi(p.f->Naziv, u"Galerija"_qs);
    p.nadji<QCheckBox>("Webp")->click();
    p.nadji<QCheckBox>("WatermarkEnable")->click();
    p.izaberi("WatermarkPosition", u"Sredina"_qs);
    p.izaberi("WatermarkTransparent", u"10%"_qs);
    p.izaberi("WatermarkImageSize", u"2"_qs);
    p.upisi(p.nadji<QLineEdit>("WatermarkText"), u"demo"_qs);
    p.upisi(p.nadji<QLineEdit>("WatermarkFontSize"), u"18"_qs);
    p.f->cxSpremi->click();
    QCOMPARE(t.k.upozorenja, QStringList());

    const db::ResultSet rs = t.baza().query(
        u"SELECT Webp, SlikaVW, SlikaVH, SlikaMW, SlikaMH, WatermarkEnable, WatermarkPosition, WatermarkTransparent, "
        "WatermarkImageSize, WatermarkText, WatermarkFontSize FROM ParamSlike WHERE Naziv = 'Galerija'"_qs);
    QCOMPARE(rs.size(), 1);
    QVariantList red;
    for (int c = 0; c < 11; ++c) red << rs.value(0, c).toString();
    // The sizes shown on a new set are what it keeps; the lists store their values, not their texts.
    QCOMPARE(red, (QVariantList{u"1"_qs, u"300"_qs, u"300"_qs, u"60"_qs, u"60"_qs, u"1"_qs, u"5"_qs, u"9"_qs, u"8"_qs,
                                u"demo"_qs, u"18"_qs}));
    QCOMPARE(p.f->cxGrid->model()->rowCount(), 3);
}

void TstSlikaDodaj::rasponi_data()
{
    QTest::addColumn<QByteArray>("polje");
    QTest::addColumn<QString>("upisano");
    QTest::addColumn<int>("spremljeno");
    // The first set: 1000, 1000, 300, 300.
    QTest::newRow("big width below 300") << QByteArray("SlikaVW") << u"299"_qs << 1000;
    QTest::newRow("big width above 1600") << QByteArray("SlikaVW") << u"1601"_qs << 1000;
    QTest::newRow("big width 1600") << QByteArray("SlikaVW") << u"1600"_qs << 1600;
    QTest::newRow("big height 300") << QByteArray("SlikaVH") << u"300"_qs << 300;
    QTest::newRow("small width below 60") << QByteArray("SlikaMW") << u"59"_qs << 300;
    QTest::newRow("small width 60") << QByteArray("SlikaMW") << u"60"_qs << 60;
    // The key that would pass 1600 is refused: what was typed before it stays.
    QTest::newRow("small height above 1600") << QByteArray("SlikaMH") << u"1700"_qs << 170;
}

void TstSlikaDodaj::rasponi()
{
    QFETCH(QByteArray, polje);
    QFETCH(QString, upisano);
    QFETCH(int, spremljeno);
    Trgovina t;
    Prozor p(t);
    p.odaberiSet(u"Artikli"_qs);
    auto* s = p.nadji<QSpinBox>(polje.constData());
    p.upisi(s, upisano);
    p.f->cxSpremi->click();
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(t.scalar(u"SELECT %1 FROM ParamSlike WHERE id = 1"_qs.arg(QString::fromLatin1(polje))).toInt(), spremljeno);
    QCOMPARE(s->value(), spremljeno);
}

void TstSlikaDodaj::odustani()
{
    Trgovina t;
    Prozor p(t);
    p.odaberiSet(u"Promo stranice"_qs);
    p.upisi(p.f->Naziv, u"Promijenjeno"_qs);
    QVERIFY(t.k.podaci()->ParamSlike->isEditing());
    p.f->cxOdustani->click();
    QVERIFY(!t.k.podaci()->ParamSlike->isEditing());
    QCOMPARE(p.f->Naziv->text(), u"Promo stranice"_qs);
    QCOMPARE(t.scalar(u"SELECT Naziv FROM ParamSlike WHERE id = 2"_qs).toString(), u"Promo stranice"_qs);
}

void TstSlikaDodaj::obrisi_data()
{
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<QStringList>("setovi");
    QTest::newRow("no") << false << QStringList{u"Artikli"_qs, u"Promo stranice"_qs};
    QTest::newRow("yes") << true << QStringList{u"Artikli"_qs};
}

void TstSlikaDodaj::obrisi()
{
    QFETCH(bool, odgovor);
    QFETCH(QStringList, setovi);
    Trgovina t;
    Prozor p(t);
    p.odaberiSet(u"Promo stranice"_qs);
    t.k.odgovori = {odgovor};
    p.f->cxObrisi->click();
    QCOMPARE(t.k.pitanja, QStringList{u"Oprez! Želite li obrisati stavku?"_qs});
    QStringList imena;
    const db::ResultSet rs = t.baza().query(u"SELECT Naziv FROM ParamSlike ORDER BY id"_qs);
    for (int r = 0; r < rs.size(); ++r) imena << rs.value(r, 0).toString();
    QCOMPARE(imena, setovi);
    QCOMPARE(p.f->cxGrid->model()->rowCount(), setovi.size());
    QCOMPARE(p.f->Naziv->text(), setovi.last());
}

void TstSlikaDodaj::trazenje()
{
    Trgovina t;
    Prozor p(t);
    QCOMPARE(p.f->Naziv->text(), u"Artikli"_qs);
    p.f->cxGrid->setFocus();
    QTest::keyClicks(p.f->cxGrid, u"pro"_qs);
    QCOMPARE(t.k.podaci()->ParamSlike->value(u"Naziv"_qs).toString(), u"Promo stranice"_qs);
    QCOMPARE(p.f->Naziv->text(), u"Promo stranice"_qs);
    QCOMPARE(p.nadji<QSpinBox>("SlikaVW")->value(), 1600);
}

void TstSlikaDodaj::boja_data()
{
    QTest::addColumn<QString>("zapisano");
    QTest::addColumn<QColor>("prikazano");   // on show; invalid = no colour
    QTest::newRow("colour") << u"#FF0000"_qs << QColor(255, 0, 0);
    QTest::newRow("no number sign") << u"crvena"_qs << QColor();
    QTest::newRow("broken colour") << u"#12"_qs << QColor(255, 255, 255);
}

void TstSlikaDodaj::boja()
{
    QFETCH(QString, zapisano);
    QFETCH(QColor, prikazano);
    Trgovina t;
    t.execute(u"UPDATE ParamSlike SET WatermarkColor = ? WHERE id = 1"_qs, {zapisano});
    Prozor p(t);
    QCOMPARE(p.f->bojaFonta(), prikazano);

    kadSeOtvori<ui::TFColorPickForm>([](ui::TFColorPickForm& f) {
        f.postaviBoju(QColor(0, 128, 255));
        f.BPostavi->click();
    });
    p.f->BFont->click();
    QCOMPARE(t.scalar(u"SELECT WatermarkColor || '|' || WatermarkColorProgram FROM ParamSlike WHERE id = 1"_qs).toString(),
             u"#0080FF|16744448"_qs);
    QCOMPARE(p.f->bojaFonta(), QColor(0, 128, 255));
    QCOMPARE(t.scalar(u"SELECT WatermarkColor FROM ParamSlike WHERE id = 2"_qs).toString(), u"#FFFFFF"_qs);
}

void TstSlikaDodaj::zatvaranjeOdbacujeSliku()
{
    Trgovina t;
    db::Dataset& slike = *t.k.podaci()->Slike;
    slike.setParam(u"kojasifra"_qs, t.sifra);
    slike.open();
    slike.append();
    slike.set(u"sifra"_qs, t.sifra);
    const int prije = t.scalar(u"SELECT COUNT(*) FROM Slike"_qs).toInt();
    Prozor p(t);
    QTest::keyClick(p.f.get(), Qt::Key_Escape);
    QVERIFY(!p.f->isVisible());
    QCOMPARE(slike.state(), db::Dataset::State::Browse);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Slike"_qs).toInt(), prije);
    QCOMPARE(p.pregledi, 0);
}

QTEST_MAIN(TstSlikaDodaj)
#include "tst_slikadodaj.moc"
