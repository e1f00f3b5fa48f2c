// The article card's pictures, attached files and downloadable product, on the demo shop with
// its web site: the FTP test server and the stand-in of the web application.
#include "catalog/Artikl.h"
#include "catalog/ArtiklSlike.h"
#include "catalog_detail/Slika.h"
#include "catalog_detail/SlikaDodaj.h"
#include "data/Data.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "net/Ftp.h"
#include "support/WebTrgovina.h"
#include "ui/Vezani.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using catalog::GalerijaSlika;
using catalog::Slicica;
using catalog::TFArtikl;

namespace {

const QString kEprelNije = u"EPREL baza podataka nije konfigurirana."_qs;

// The demo shop on its web site, with its first article.
struct Trgovina : WebTrgovina {
    qint64 id = 0;
    QString sifra;

    explicit Trgovina(const QStringList& appArgs = {}) : WebTrgovina(appArgs)
    {
        id = scalar(u"SELECT MIN(id) FROM Artikli"_qs).toLongLong();
        sifra = scalar(u"SELECT sifra FROM Artikli WHERE id = ?"_qs, {id}).toString();
    }

    // A picture of one colour as the web site holds it (big in slike/velike, small in slike/male
    // in another colour), and its row for article `zaSifru` (this article when empty).
    void slika(const QString& ime, const QColor& boja, int broj, const QString& zaSifru = {})
    {
        for (const auto& [mapa, b] : {std::pair{u"velike"_qs, boja}, std::pair{u"male"_qs, QColor(Qt::darkGray)}}) {
            QDir().mkpath(naWebu(u"slike/"_qs + mapa));
            QImage x(40, 30, QImage::Format_RGB32);
            x.fill(b);
            if (!x.save(naWebu(u"slike/"_qs + mapa + u'/' + ime), "PNG")) qFatal("cannot write %s", qPrintable(ime));
        }
        redSlike(ime, broj, zaSifru);
    }
    // Only the row: the site has no such picture.
    void redSlike(const QString& ime, int broj, const QString& zaSifru = {})
    {
        execute(u"INSERT INTO Slike (sifra, Slika, broj, Promo) VALUES (?, ?, ?, 0)"_qs,
                {zaSifru.isEmpty() ? sifra : zaSifru, ime, broj});
    }
    qint64 idSlike(const QString& ime) { return scalar(u"SELECT id FROM Slike WHERE Slika = ?"_qs, {ime}).toLongLong(); }
    // The article's pictures in their order, with their numbers: "a.png=1".
    QStringList poredak()
    {
        QStringList out;
        const db::ResultSet rs = baza().query(u"SELECT Slika, broj FROM Slike WHERE sifra = ? ORDER BY broj, id"_qs, {sifra});
        for (int r = 0; r < rs.size(); ++r) out << rs.value(r, 0).toString() + u'=' + rs.value(r, 1).toString();
        return out;
    }
    void parametar(const char* polje, const QVariant& v)
    {
        execute(u"UPDATE Parametri SET %1 = ?"_qs.arg(QLatin1String(polje)), {v});
        g->FData->Parametri->refresh();
    }
    // The article gets code `kod` (shown and keyed).
    void sifraArtikla(const QString& kod)
    {
        execute(u"UPDATE Artikli SET sifra = ?, sifra1 = ? WHERE id = ?"_qs, {kod, kod, id});
        sifra = kod;
    }

    std::unique_ptr<TFArtikl> kartica()
    {
        auto f = std::make_unique<TFArtikl>(*g, shell::Prava{1, 1, 1, 1});
        if (!f->otvori(id)) qFatal("the article does not open");
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowExposed(f.get())) qFatal("the card is not shown");
        return f;
    }
};

template <class W>
W* nadji(QObject* f, const char* name)
{
    W* w = f->findChild<W*>(QLatin1String(name));
    if (!w) qFatal("no %s", name);
    return w;
}

// Clicks the tab of a lower page as a user does.
void stranica(QWidget* f, const QString& naziv)
{
    auto* t = nadji<QTabWidget>(f, "PageDonji");
    for (int i = 0; i < t->count(); ++i) {
        if (t->tabText(i) != naziv) continue;
        QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
        if (t->currentIndex() != i) qFatal("the page %s is not shown", qPrintable(naziv));
        return;
    }
    qFatal("no page %s", qPrintable(naziv));
}

void klik(QWidget* f, const char* name)
{
    auto* b = nadji<QAbstractButton>(f, name);
    if (!b->isVisible() || !b->isEnabled()) qFatal("%s cannot be clicked", name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types into an edit as a user does and confirms with Enter.
void upisi(QWidget* f, const char* name, const QString& tekst)
{
    auto* e = nadji<QLineEdit>(f, name);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, tekst);
    QTest::keyClick(e, Qt::Key_Return);
}

GalerijaSlika* galerijaKartice(QWidget* f) { return nadji<GalerijaSlika>(f, "ScrollBox1"); }

QStringList imena(GalerijaSlika* g)
{
    QStringList out;
    for (Slicica* s : g->slicice()) out << s->ime();
    return out;
}

QColor bojaSlicice(Slicica* s)
{
    return s->slika().pixelColor(s->slika().width() / 2, s->slika().height() / 2);
}

// Drags thumbnail `izvor` onto `cilj` with the mouse: the events go to the thumbnail the button
// was pressed on, as the window system sends them.
void povuci(Slicica* izvor, Slicica* cilj)
{
    const QPoint p = izvor->rect().center();
    const QPoint na = izvor->mapFromGlobal(cilj->mapToGlobal(cilj->rect().center()));
    QTest::mousePress(izvor, Qt::LeftButton, {}, p);
    QTest::mouseMove(izvor, p + QPoint(QApplication::startDragDistance() + 2, 0));
    QTest::mouseMove(izvor, (p + na) / 2);
    QTest::mouseMove(izvor, na);
    QTest::mouseRelease(izvor, Qt::LeftButton, {}, na);
}

// Chooses `stavka` in the thumbnail's context menu with the mouse.
void izbornik(QWidget* f, Slicica* s, const QString& stavka)
{
    const QPoint p = s->rect().center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, s->mapToGlobal(p));
    QApplication::sendEvent(s, &e);
    auto* m = nadji<QMenu>(f, "PopupSlike");
    QTRY_VERIFY(m->isVisible());
    for (QAction* a : m->actions()) {
        if (a->text() != stavka) continue;
        if (!a->isEnabled()) qFatal("%s is disabled", qPrintable(stavka));
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
        return;
    }
    qFatal("no menu item %s", qPrintable(stavka));
}

// Runs `fn` on the modal window of type W once it is shown (within `radnja`), then closes it.
template <class W>
bool uModalnom(const std::function<void()>& radnja, const std::function<void(W*)>& fn)
{
    bool bio = false;
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w || bio) return;
        bio = true;
        fn(w);
        w->reject();
    });
    t.start();
    radnja();
    return bio;
}

// The file chooser of the card gives `datoteka` while it lives.
struct Izbor {
    TFArtikl::IzborDatoteke staro = TFArtikl::izborDatoteke();
    QStringList filteri;
    explicit Izbor(const QString& datoteka)
    {
        TFArtikl::izborDatoteke() = [this, datoteka](QWidget*, const QString& filter) {
            filteri << filter;
            return datoteka;
        };
    }
    ~Izbor() { TFArtikl::izborDatoteke() = staro; }
};

QByteArray sadrzaj(int n, char pocetak = 'a')
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = char(pocetak + i % 23);
    return b;
}

QString zapisi(const QString& datoteka, const QByteArray& b)
{
    QFile f(datoteka);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size()) qFatal("cannot write %s", qPrintable(datoteka));
    return datoteka;
}

QByteArray procitaj(const QString& datoteka)
{
    QFile f(datoteka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void triggerDodaj(QWidget* f, const QString& stavka)
{
    auto* b = nadji<QToolButton>(f, "DodajDatotekuBtn");
    for (QAction* a : b->menu()->actions()) {
        if (a->text() != stavka) continue;
        if (!a->isEnabled()) qFatal("%s is disabled", qPrintable(stavka));
        a->trigger();
        return;
    }
    qFatal("no item %s", qPrintable(stavka));
}

// Double click on a row of a grid, as a user does.
void dvoklikRed(QTableView* t, int red, int stupac = 0)
{
    const QPoint p = t->visualRect(t->model()->index(red, stupac)).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
}

void odaberiRed(QTableView* t, int red)
{
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(red, 0)).center());
}

}  // namespace

class TstKarticaSlike : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // As the program sets it for the shop's language.
        QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
    }
    void galerija();
    void zatvaranjeTijekomPreuzimanja();
    void ponovnaIzgradnja();
    void vrsteSlika_data();
    void vrsteSlika();
    void premjestanje_data();
    void premjestanje();
    void brisanje_data();
    void brisanje();
    void brisanjeSvih();
    void pregledSlike();
    void dodajSliku();
    void prilog_data();
    void prilog();
    void prilogBezMape();
    void prilogIstogImena();
    void preuzimanje_data();
    void preuzimanje();
    void brisanjePriloga();
    void downloadProduct_data();
    void downloadProduct();
    void downloadProductIstogImena();
    void eprel_data();
    void eprel();
    void velicina_data();
    void velicina();
};

void TstKarticaSlike::galerija()
{
    // Each picture is sent a second late: the card is there before them.
    Trgovina t({u"--delay-ms"_qs, u"1000"_qs});
    const QList<QColor> boje{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, QColor(0x80, 0x40, 0x20)};
    // Stored in the reverse of their order: the numbers decide.
    for (int i = 0; i < boje.size(); ++i) t.slika(u"s%1.png"_qs.arg(i), boje.at(i), 10 - i);
    t.redSlike(u"nema.png"_qs, 20);   // not on the site
    const QString druga = t.scalar(u"SELECT sifra FROM Artikli WHERE id <> ? ORDER BY id LIMIT 1"_qs, {t.id}).toString();
    t.slika(u"tuda.png"_qs, Qt::black, 1, druga);

    auto f = t.kartica();
    for (const char* b : {"DodajSlikuBtn", "PremjestiSlikuBtn", "PregledSlikaBtn"})
        QVERIFY2(!nadji<QWidget>(f.get(), b)->isVisible(), b);
    stranica(f.get(), u"  Pregled slika  "_qs);
    for (const char* b : {"DodajSlikuBtn", "PremjestiSlikuBtn", "PregledSlikaBtn"})
        QVERIFY2(nadji<QWidget>(f.get(), b)->isVisible(), b);
    // Showing the page builds nothing.
    QVERIFY(galerijaKartice(f.get())->slicice().isEmpty());

    klik(f.get(), "PregledSlikaBtn");
    GalerijaSlika* g = galerijaKartice(f.get());
    QCOMPARE(imena(g), (QStringList{u"s6.png"_qs, u"s5.png"_qs, u"s4.png"_qs, u"s3.png"_qs, u"s2.png"_qs, u"s1.png"_qs,
                                    u"s0.png"_qs, u"nema.png"_qs}));
    // The card reads this article's pictures only.
    QCOMPARE(t.g->FData->Slike->recordCount(), 8);
    QCOMPARE(g->gotovih(), 0);
    for (Slicica* s : g->slicice()) {
        QVERIFY(!s->ucitana());
        QCOMPARE(s->size(), QSize(110, 110));
        QCOMPARE(s->toolTip(), s->ime());
        QCOMPARE(s->id().toLongLong(), t.idSlike(s->ime()));
    }
    // Six to a row, 120 apart.
    const QList<QPoint> mjesta{{10, 10}, {130, 10}, {250, 10}, {370, 10}, {490, 10}, {610, 10}, {10, 130}, {130, 130}};
    for (int i = 0; i < mjesta.size(); ++i) QCOMPARE(g->slicice().at(i)->pos(), mjesta.at(i));

    QTRY_COMPARE_WITH_TIMEOUT(g->gotovih(), 8, 30000);
    for (int i = 0; i < 7; ++i) {
        Slicica* s = g->slicice().at(i);
        QVERIFY2(s->ucitana(), qPrintable(s->ime()));
        // The big picture of that very name, drawn in the thumbnail.
        QCOMPARE(bojaSlicice(s), boje.at(6 - i));
        QCOMPARE(s->pixmap().toImage().pixelColor(55, 55), boje.at(6 - i));
    }
    QVERIFY(!g->slicice().at(7)->ucitana());

    // Another page hides the picture buttons.
    stranica(f.get(), u"  Datoteke  "_qs);
    QVERIFY(!nadji<QWidget>(f.get(), "PregledSlikaBtn")->isVisible());
}

void TstKarticaSlike::zatvaranjeTijekomPreuzimanja()
{
    Trgovina t({u"--delay-ms"_qs, u"1500"_qs});
    for (int i = 0; i < 6; ++i) t.slika(u"z%1.png"_qs.arg(i), QColor(40 * i, 0, 0), i + 1);
    {
        auto f = t.kartica();
        stranica(f.get(), u"  Pregled slika  "_qs);
        klik(f.get(), "PregledSlikaBtn");
        QCOMPARE(galerijaKartice(f.get())->slicice().size(), 6);
        QCOMPARE(galerijaKartice(f.get())->gotovih(), 0);
        QVERIFY(GalerijaSlika::bazen()->activeThreadCount() > 0);
        f->close();
        QVERIFY(!t.g->FData->Slike->isOpen());
    }
    // The fetches end after the card is gone and deliver to nobody.
    QTRY_COMPARE_WITH_TIMEOUT(GalerijaSlika::bazen()->activeThreadCount(), 0, 30000);
    QTest::qWait(0);

    auto f = t.kartica();
    stranica(f.get(), u"  Pregled slika  "_qs);
    klik(f.get(), "PregledSlikaBtn");
    QTRY_COMPARE_WITH_TIMEOUT(galerijaKartice(f.get())->gotovih(), 6, 30000);
    for (Slicica* s : galerijaKartice(f.get())->slicice()) QVERIFY(s->ucitana());
}

void TstKarticaSlike::ponovnaIzgradnja()
{
    Trgovina t({u"--delay-ms"_qs, u"500"_qs});
    t.slika(u"crvena.png"_qs, Qt::red, 1);
    t.slika(u"zelena.png"_qs, Qt::green, 2);
    auto f = t.kartica();
    stranica(f.get(), u"  Pregled slika  "_qs);
    klik(f.get(), "PregledSlikaBtn");
    // Another user turns the order round while the first pictures are still on their way.
    t.execute(u"UPDATE Slike SET broj = 3 - broj WHERE sifra = ?"_qs, {t.sifra});
    klik(f.get(), "PregledSlikaBtn");
    GalerijaSlika* g = galerijaKartice(f.get());
    QCOMPARE(imena(g), (QStringList{u"zelena.png"_qs, u"crvena.png"_qs}));
    QTRY_COMPARE_WITH_TIMEOUT(g->gotovih(), 2, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(GalerijaSlika::bazen()->activeThreadCount(), 0, 30000);
    QTest::qWait(0);
    // What the first build fetched did not land on the second build's thumbnails.
    QCOMPARE(g->gotovih(), 2);
    QCOMPARE(bojaSlicice(g->slicice().at(0)), QColor(Qt::green));
    QCOMPARE(bojaSlicice(g->slicice().at(1)), QColor(Qt::red));
}

void TstKarticaSlike::vrsteSlika_data()
{
    QTest::addColumn<QString>("ime");
    QTest::addColumn<int>("format");   // QImage::Format of the picture written
    QTest::addColumn<QColor>("boja");
    QTest::newRow("WebP, as the shop stores its pictures") << u"w.webp"_qs << int(QImage::Format_RGB32) << QColor(40, 120, 200);
    QTest::newRow("palette of one bit") << u"p1.png"_qs << int(QImage::Format_Mono) << QColor(0, 128, 0);
    QTest::newRow("palette of eight bits") << u"p8.png"_qs << int(QImage::Format_Indexed8) << QColor(0, 128, 0);
}

// The thumbnail shows the picture's colours whatever its kind.
void TstKarticaSlike::vrsteSlika()
{
    QFETCH(QString, ime);
    QFETCH(int, format);
    QFETCH(QColor, boja);
    Trgovina t;
    QImage x(300, 300, QImage::Format(format));
    if (x.format() == QImage::Format_RGB32) {
        x.fill(boja);
    } else {
        x.setColorCount(2);
        x.setColor(0, boja.rgb());
        x.setColor(1, qRgb(255, 255, 255));
        x.fill(0);
    }
    for (const QString& mapa : {u"slike/velike/"_qs, u"slike/male/"_qs}) {
        QDir().mkpath(t.naWebu(mapa));
        QVERIFY(x.save(t.naWebu(mapa + ime), QFileInfo(ime).suffix().toUpper().toLatin1().constData(), 100));
    }
    t.redSlike(ime, 1);
    auto f = t.kartica();
    stranica(f.get(), u"  Pregled slika  "_qs);
    klik(f.get(), "PregledSlikaBtn");
    GalerijaSlika* g = galerijaKartice(f.get());
    QCOMPARE(g->slicice().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(g->gotovih(), 1, 30000);
    Slicica* s = g->slicice().first();
    QVERIFY(s->ucitana());
    QCOMPARE(s->slika().size(), QSize(300, 300));
    const QImage umanjena = s->pixmap().toImage();
    QCOMPARE(umanjena.size(), QSize(110, 110));
    for (const QPoint& p : {QPoint(55, 55), QPoint(3, 7), QPoint(100, 90)}) {
        const QColor c = umanjena.pixelColor(p);
        QVERIFY2(qAbs(c.red() - boja.red()) <= 3 && qAbs(c.green() - boja.green()) <= 3 && qAbs(c.blue() - boja.blue()) <= 3,
                 qPrintable(c.name()));
    }
}

void TstKarticaSlike::premjestanje_data()
{
    QTest::addColumn<int>("odakle");
    QTest::addColumn<int>("kamo");
    QTest::addColumn<bool>("premjesti");   // "Premjesti sliku" down
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<QString>("pitanje");
    QTest::addColumn<QStringList>("poslije");
    const QString p = u"Želite li sortirati sliku %1?"_qs;
    // a and b share number 2 at first: afterwards every picture has its own number.
    QTest::newRow("zadnja na prvu") << 3 << 0 << true << true << p.arg(u"a.png"_qs)
                                    << QStringList{u"d.png=1"_qs, u"a.png=2"_qs, u"b.png=3"_qs, u"c.png=4"_qs};
    QTest::newRow("prva na treću") << 0 << 2 << true << true << p.arg(u"c.png"_qs)
                                   << QStringList{u"b.png=1"_qs, u"c.png=2"_qs, u"a.png=3"_qs, u"d.png=4"_qs};
    QTest::newRow("druga na treću") << 1 << 2 << true << true << p.arg(u"c.png"_qs)
                                    << QStringList{u"a.png=1"_qs, u"c.png=2"_qs, u"b.png=3"_qs, u"d.png=4"_qs};
    QTest::newRow("odgovor ne") << 3 << 0 << true << false << p.arg(u"a.png"_qs)
                                << QStringList{u"a.png=2"_qs, u"b.png=2"_qs, u"c.png=3"_qs, u"d.png=4"_qs};
    QTest::newRow("na samu sebe") << 1 << 1 << true << true << QString()
                                  << QStringList{u"a.png=2"_qs, u"b.png=2"_qs, u"c.png=3"_qs, u"d.png=4"_qs};
    QTest::newRow("gumb nije pritisnut") << 3 << 0 << false << true << QString()
                                         << QStringList{u"a.png=2"_qs, u"b.png=2"_qs, u"c.png=3"_qs, u"d.png=4"_qs};
}

void TstKarticaSlike::premjestanje()
{
    QFETCH(int, odakle);
    QFETCH(int, kamo);
    QFETCH(bool, premjesti);
    QFETCH(bool, odgovor);
    QFETCH(QString, pitanje);
    QFETCH(QStringList, poslije);
    Trgovina t;
    t.slika(u"a.png"_qs, Qt::red, 2);
    t.slika(u"b.png"_qs, Qt::green, 2);
    t.slika(u"c.png"_qs, Qt::blue, 3);
    t.slika(u"d.png"_qs, Qt::yellow, 4);
    auto f = t.kartica();
    stranica(f.get(), u"  Pregled slika  "_qs);
    klik(f.get(), "PregledSlikaBtn");
    GalerijaSlika* g = galerijaKartice(f.get());
    QCOMPARE(imena(g), (QStringList{u"a.png"_qs, u"b.png"_qs, u"c.png"_qs, u"d.png"_qs}));
    auto* gumb = nadji<QPushButton>(f.get(), "PremjestiSlikuBtn");
    QVERIFY(gumb->isCheckable());
    if (premjesti) klik(f.get(), "PremjestiSlikuBtn");
    QCOMPARE(gumb->isChecked(), premjesti);

    t.g->odgovori = {odgovor};
    povuci(g->slicice().at(odakle), g->slicice().at(kamo));
    if (pitanje.isEmpty()) {
        QTest::qWait(100);
        QVERIFY(t.g->pitanja.isEmpty());
    } else {
        QTRY_COMPARE(t.g->pitanja, QStringList{pitanje});
    }
    QCOMPARE(t.poredak(), poslije);
    if (pitanje.isEmpty() || !odgovor) return;
    // The button is up again and the gallery shows the new order.
    QTRY_VERIFY(!gumb->isChecked());
    QStringList ocekivano;
    for (const QString& s : poslije) ocekivano << s.section(u'=', 0, 0);
    QTRY_COMPARE(imena(galerijaKartice(f.get())), ocekivano);
}

void TstKarticaSlike::brisanje_data()
{
    QTest::addColumn<int>("brisiFtp");
    QTest::addColumn<bool>("odgovor");
    QTest::newRow("s datotekama na FTP-u") << 1 << true;
    QTest::newRow("samo redak") << 0 << true;
    QTest::newRow("odgovor ne") << 1 << false;
}

void TstKarticaSlike::brisanje()
{
    QFETCH(int, brisiFtp);
    QFETCH(bool, odgovor);
    Trgovina t;
    t.parametar("BrisiFTPSlike", brisiFtp);
    t.slika(u"prva.png"_qs, Qt::red, 1);
    t.slika(u"druga.png"_qs, Qt::green, 2);
    // Local copies of the picture being deleted.
    QDir().mkpath(t.g->LokalneVelike);
    QDir().mkpath(t.g->LokalneMale);
    zapisi(t.g->LokalneVelike + u"druga.png"_qs, "v");
    zapisi(t.g->LokalneMale + u"druga.png"_qs, "m");
    auto f = t.kartica();
    stranica(f.get(), u"  Pregled slika  "_qs);
    klik(f.get(), "PregledSlikaBtn");
    GalerijaSlika* g = galerijaKartice(f.get());
    QCOMPARE(g->slicice().size(), 2);

    // Links on a picture belong elsewhere: the item is there, disabled.
    const QList<QAction*> stavke = nadji<QMenu>(f.get(), "PopupSlike")->actions();
    const auto linkovi =
        std::find_if(stavke.begin(), stavke.end(), [](QAction* a) { return a->text() == u"Postavi linkove na sliku"_qs; });
    QVERIFY(linkovi != stavke.end() && !(*linkovi)->isEnabled());

    t.g->odgovori = {odgovor};
    izbornik(f.get(), g->slicice().at(1), u"Obriši označenu sliku"_qs);
    QCOMPARE(t.g->pitanja, QStringList{u"Oprez! Želite li obrisati sliku druga.png?"_qs});
    const bool obrisano = odgovor;
    const bool datoteke = odgovor && brisiFtp == 1;
    QCOMPARE(t.poredak(), (obrisano ? QStringList{u"prva.png=1"_qs} : QStringList{u"prva.png=1"_qs, u"druga.png=2"_qs}));
    for (const char* mapa : {"slike/velike/", "slike/male/"})
        QCOMPARE(QFile::exists(t.naWebu(QLatin1String(mapa) + u"druga.png"_qs)), !datoteke);
    QCOMPARE(QFile::exists(t.g->LokalneVelike + u"druga.png"_qs), !datoteke);
    QCOMPARE(QFile::exists(t.g->LokalneMale + u"druga.png"_qs), !datoteke);
    // The other picture is untouched.
    QVERIFY(QFile::exists(t.naWebu(u"slike/male/prva.png"_qs)));
    QCOMPARE(imena(galerijaKartice(f.get())), (obrisano ? QStringList{u"prva.png"_qs} : QStringList{u"prva.png"_qs, u"druga.png"_qs}));
    QVERIFY(t.g->upozorenja.isEmpty());
}

void TstKarticaSlike::brisanjeSvih()
{
    Trgovina t;
    t.parametar("BrisiFTPSlike", 1);
    t.slika(u"jedan.png"_qs, Qt::red, 1);
    t.slika(u"dva.png"_qs, Qt::green, 2);
    const QString druga = t.scalar(u"SELECT sifra FROM Artikli WHERE id <> ? ORDER BY id LIMIT 1"_qs, {t.id}).toString();
    t.slika(u"tuda.png"_qs, Qt::black, 1, druga);
    auto f = t.kartica();
    stranica(f.get(), u"  Pregled slika  "_qs);
    klik(f.get(), "PregledSlikaBtn");

    t.g->odgovori = {true};
    izbornik(f.get(), galerijaKartice(f.get())->slicice().at(0), u"Obriši sve slike odabranog artikla"_qs);
    QCOMPARE(t.g->pitanja, QStringList{u"Jeste li sigurni da želite obrisati sve slike odabranog artikla?"_qs});
    QVERIFY(t.poredak().isEmpty());
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Slike WHERE sifra = ?"_qs, {druga}).toInt(), 1);
    QVERIFY(galerijaKartice(f.get())->slicice().isEmpty());
    // The files on the web server stay.
    QVERIFY(QFile::exists(t.naWebu(u"slike/male/jedan.png"_qs)));
    QVERIFY(QFile::exists(t.naWebu(u"slike/velike/dva.png"_qs)));
}

void TstKarticaSlike::pregledSlike()
{
    Trgovina t;
    t.slika(u"pogled.png"_qs, Qt::blue, 1);
    const QString naziv = t.scalar(u"SELECT artikl FROM Artikli WHERE id = ?"_qs, {t.id}).toString();
    auto f = t.kartica();
    stranica(f.get(), u"  Pregled slika  "_qs);
    klik(f.get(), "PregledSlikaBtn");
    Slicica* s = galerijaKartice(f.get())->slicice().value(0);
    QVERIFY(s);
    QTRY_VERIFY_WITH_TIMEOUT(s->ucitana(), 30000);
    QString naslov, putanja;
    const bool otvoren = uModalnom<catalog_detail::TFSlika>([&] { QTest::mouseDClick(s, Qt::LeftButton); },
                                                            [&](catalog_detail::TFSlika* w) {
                                                                naslov = w->windowTitle();
                                                                putanja = w->Putanja->text();
                                                            });
    QVERIFY(otvoren);
    QCOMPARE(naslov, naziv);
    QCOMPARE(putanja, t.webUrl + u"/slike/velike/pogled.png"_qs);
    QCOMPARE(t.g->statusText(), u"pogled.png"_qs);
}

void TstKarticaSlike::dodajSliku()
{
    Trgovina t;
    const QString naziv = t.scalar(u"SELECT artikl FROM Artikli WHERE id = ?"_qs, {t.id}).toString();
    auto f = t.kartica();
    stranica(f.get(), u"  Pregled slika  "_qs);
    QString naslov, sifra, nazivUDijalogu;
    bool promo = true;
    const bool otvoren = uModalnom<catalog_detail::TFSlikaDodaj>(
        [&] { klik(f.get(), "DodajSlikuBtn"); },
        [&](catalog_detail::TFSlikaDodaj* w) {
            naslov = w->windowTitle();
            promo = w->nacin() == catalog_detail::TFSlikaDodaj::Nacin::Promo;
            sifra = w->sifraArtikla();
            nazivUDijalogu = w->nazivArtikla();
            // What an upload road of the dialog ends with: the web application stored the
            // picture, and the dialog asks the card for its gallery.
            t.slika(u"nova.png"_qs, Qt::red, 1);
            QVERIFY(w->PregledSlika);
            w->PregledSlika();
        });
    QVERIFY(otvoren);
    QCOMPARE(naslov, u"Dodavanje slika"_qs);
    QCOMPARE(sifra, t.sifra);
    QCOMPARE(nazivUDijalogu, naziv);
    QVERIFY(!promo);
    QVERIFY(t.g->FData->ParamSlike->isOpen());
    QCOMPARE(imena(galerijaKartice(f.get())), QStringList{u"nova.png"_qs});

    // Without a name nothing opens.
    upisi(f.get(), "EArtikl", QString());
    const bool drugi = uModalnom<catalog_detail::TFSlikaDodaj>([&] { klik(f.get(), "DodajSlikuBtn"); },
                                                                [](catalog_detail::TFSlikaDodaj*) {});
    QVERIFY(!drugi);
}

void TstKarticaSlike::prilog_data()
{
    QTest::addColumn<QString>("stavka");
    QTest::addColumn<QString>("lokalno");   // the chosen file's name
    QTest::addColumn<QString>("mapa");
    QTest::addColumn<int>("oznaka");
    QTest::addColumn<QString>("grupa");
    QTest::addColumn<QString>("ime");       // as stored
    QTest::newRow("standardna") << u"Postavi standardnu datoteku"_qs << u"Uputa za uporabu.PDF"_qs << u"Download"_qs << 0
                                << u"Standardna datoteka"_qs << u"AB-12_Uputa-za-uporabu.PDF"_qs;
    QTest::newRow("informacijski list") << u"Postavi informacijski list proizvoda"_qs << u"List (HR).v2.pdf"_qs
                                        << TFArtikl::kMapaListova << 2 << u"Informacijski list"_qs << u"AB-12_List-HRv2.pdf"_qs;
    QTest::newRow("kontrolni znakovi") << u"Postavi standardnu datoteku"_qs << u"upute\u0001nove.t\u0002xt"_qs << u"Download"_qs
                                       << 0 << u"Standardna datoteka"_qs << u"AB-12_uputenove.txt"_qs;
}

void TstKarticaSlike::prilog()
{
    QFETCH(QString, stavka);
    QFETCH(QString, lokalno);
    QFETCH(QString, mapa);
    QFETCH(int, oznaka);
    QFETCH(QString, grupa);
    QFETCH(QString, ime);
    Trgovina t;
    t.sifraArtikla(u"AB-12"_qs);
    QDir().mkpath(t.naWebu(mapa));
    QTemporaryDir izvor;
    const QByteArray bajtovi = sadrzaj(3000000);
    const QString datoteka = zapisi(izvor.filePath(lokalno), bajtovi);
    QFile::remove(t.g->LokalnaMapa + mapa + u'/' + ime);   // left by an earlier run
    auto f = t.kartica();
    stranica(f.get(), u"  Datoteke  "_qs);
    QVERIFY(t.g->FData->ArtikliDown->isOpen());
    Izbor izbor(datoteka);
    triggerDodaj(f.get(), stavka);

    QVERIFY2(t.g->upozorenja.isEmpty(), qPrintable(t.g->upozorenja.join(u'\n')));
    QCOMPARE(procitaj(t.naWebu(mapa + u'/' + ime)), bajtovi);
    QCOMPARE(procitaj(t.g->LokalnaMapa + mapa + u'/' + ime), bajtovi);
    const db::ResultSet rs = t.baza().query(
        u"SELECT sifra, datoteka, Naziv, CompletUrl, velicina, Oznaka, ArtiklId, TehSpecId, TehSpecItemId, datum "
        "FROM ArtikliDownload"_qs);
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs.value(0, 0).toString(), u"AB-12"_qs);
    QCOMPARE(rs.value(0, 1).toString(), ime);
    QCOMPARE(rs.value(0, 2).toString(), ime);
    QCOMPARE(rs.value(0, 3).toString(), t.webUrl + u'/' + mapa + u'/' + ime);
    QCOMPARE(rs.value(0, 4).toString(), u"2,86 MB"_qs);
    QCOMPARE(rs.value(0, 5).toInt(), oznaka);
    QCOMPARE(rs.value(0, 6).toLongLong(), t.id);
    QCOMPARE(rs.value(0, 7).toInt(), 0);
    QCOMPARE(rs.value(0, 8).toInt(), 0);
    QVERIFY(!rs.value(0, 9).isNull());
    // The grid shows the row with its group.
    auto* grid = nadji<QTableView>(f.get(), "gridDatoteke");
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), u"Grupa"_qs);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), grupa);
    QCOMPARE(grid->model()->index(0, 2).data().toString(), t.webUrl + u'/' + mapa + u'/' + ime);
    // Done: the session closed, the bar empty.
    QVERIFY(!t.g->clFtp1->isOpen());
    QCOMPARE(t.g->ProgressBar->value(), 0);
    QCOMPARE(t.g->statusText(), u"  "_qs);
}

void TstKarticaSlike::prilogBezMape()
{
    Trgovina t;
    t.sifraArtikla(u"AB-12"_qs);
    QTemporaryDir izvor;
    const QString datoteka = zapisi(izvor.filePath(u"list.pdf"_qs), sadrzaj(1000));
    auto f = t.kartica();
    stranica(f.get(), u"  Datoteke  "_qs);
    Izbor izbor(datoteka);
    // The web site has no folder for product information sheets.
    triggerDodaj(f.get(), u"Postavi informacijski list proizvoda"_qs);
    QCOMPARE(t.g->upozorenja.size(), 1);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM ArtikliDownload"_qs).toInt(), 0);
    QVERIFY(!t.g->FData->ArtikliDown->isEditing());
    QCOMPARE(nadji<QTableView>(f.get(), "gridDatoteke")->model()->rowCount(), 0);
    QVERIFY(!t.g->clFtp1->isOpen());
    QCOMPARE(t.g->ProgressBar->value(), 0);
}

void TstKarticaSlike::prilogIstogImena()
{
    Trgovina t;
    t.sifraArtikla(u"AB-12"_qs);
    QDir().mkpath(t.naWebu(u"Download"_qs));
    QTemporaryDir izvor;
    const QString datoteka = izvor.filePath(u"upute.pdf"_qs);
    auto f = t.kartica();
    stranica(f.get(), u"  Datoteke  "_qs);
    Izbor izbor(datoteka);
    zapisi(datoteka, "prva verzija");
    triggerDodaj(f.get(), u"Postavi standardnu datoteku"_qs);
    zapisi(datoteka, "druga verzija");
    triggerDodaj(f.get(), u"Postavi standardnu datoteku"_qs);
    QVERIFY2(t.g->upozorenja.isEmpty(), qPrintable(t.g->upozorenja.join(u'\n')));

    // The second upload does not replace the first row's file.
    const QStringList imena =
        t.scalar(u"SELECT group_concat(datoteka, '|') FROM (SELECT datoteka FROM ArtikliDownload ORDER BY id)"_qs).toString().split(u'|');
    QCOMPARE(imena.size(), 2);
    QCOMPARE(imena.at(0), u"AB-12_upute.pdf"_qs);
    QVERIFY2(QRegularExpression(u"^AB-12_upute_[0-9a-f]{8}\\.pdf$"_qs).match(imena.at(1)).hasMatch(), qPrintable(imena.at(1)));
    QCOMPARE(procitaj(t.naWebu(u"Download/"_qs + imena.at(0))), QByteArray("prva verzija"));
    QCOMPARE(procitaj(t.naWebu(u"Download/"_qs + imena.at(1))), QByteArray("druga verzija"));
    QCOMPARE(t.scalar(u"SELECT CompletUrl FROM ArtikliDownload WHERE datoteka = ?"_qs, {imena.at(1)}).toString(),
             t.webUrl + u"/Download/"_qs + imena.at(1));
}

void TstKarticaSlike::preuzimanje_data()
{
    QTest::addColumn<QString>("datoteka");
    QTest::addColumn<bool>("spremljeno");
    QTest::newRow("obična") << u"AB-12_upute.pdf"_qs << true;
    QTest::newRow("izvan mape") << u"../izvan.pdf"_qs << false;
    QTest::newRow("obrnuta kosa crta") << u"..\\izvan.pdf"_qs << false;
}

void TstKarticaSlike::preuzimanje()
{
    QFETCH(QString, datoteka);
    QFETCH(bool, spremljeno);
    Trgovina t;
    QDir().mkpath(t.naWebu(u"Download"_qs));
    const QByteArray bajtovi = sadrzaj(700000, 'k');
    zapisi(t.naWebu(u"Download/na-webu.pdf"_qs), bajtovi);
    const QString adresa = t.webUrl + u"/Download/na-webu.pdf"_qs;
    t.execute(u"INSERT INTO ArtikliDownload (sifra, datoteka, Naziv, CompletUrl, Oznaka, ArtiklId) VALUES (?, ?, 'Upute', ?, 0, ?)"_qs,
              {t.sifra, datoteka, adresa, t.id});
    QTemporaryDir radna;
    QDir().mkpath(radna.filePath(u"mapa"_qs));
    const QString prije = QDir::currentPath();
    QDir::setCurrent(radna.filePath(u"mapa"_qs));
    auto f = t.kartica();
    stranica(f.get(), u"  Datoteke  "_qs);
    auto* grid = nadji<QTableView>(f.get(), "gridDatoteke");
    QCOMPARE(grid->model()->rowCount(), 1);
    dvoklikRed(grid, 0, 2);
    QDir::setCurrent(prije);

    QCOMPARE(t.g->statusText(), adresa);
    QCOMPARE(t.g->ProgressBar->value(), 0);
    if (spremljeno) {
        QVERIFY2(t.g->upozorenja.isEmpty(), qPrintable(t.g->upozorenja.join(u'\n')));
        QCOMPARE(procitaj(radna.filePath(u"mapa/"_qs + datoteka)), bajtovi);
    } else {
        QCOMPARE(t.g->upozorenja, QStringList{u"Datoteka se ne može spremiti pod nazivom \""_qs + datoteka + u"\"."_qs});
        QVERIFY(!QFile::exists(radna.filePath(u"izvan.pdf"_qs)));
        QVERIFY(QDir(radna.filePath(u"mapa"_qs)).isEmpty());
    }
}

void TstKarticaSlike::brisanjePriloga()
{
    Trgovina t;
    QDir().mkpath(t.naWebu(u"Download"_qs));
    zapisi(t.naWebu(u"Download/a.pdf"_qs), "a");
    for (const char* ime : {"a.pdf", "b.pdf", "c.pdf"})
        t.execute(u"INSERT INTO ArtikliDownload (sifra, datoteka, Naziv, Oznaka, ArtiklId) VALUES (?, ?, ?, 0, ?)"_qs,
                  {t.sifra, QString::fromLatin1(ime), QString::fromLatin1(ime), t.id});
    auto f = t.kartica();
    stranica(f.get(), u"  Datoteke  "_qs);
    auto* grid = nadji<QTableView>(f.get(), "gridDatoteke");
    QCOMPARE(grid->model()->rowCount(), 3);
    odaberiRed(grid, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, grid->visualRect(grid->model()->index(2, 0)).center());
    t.g->odgovori = {true};
    klik(f.get(), "ObrisiDatotekuBtn");
    QCOMPARE(t.g->pitanja, QStringList{u"Jeste li sigurni da želite obrisati označeno?"_qs});
    QCOMPARE(t.scalar(u"SELECT group_concat(datoteka) FROM ArtikliDownload"_qs).toString(), u"b.pdf"_qs);
    QCOMPARE(grid->model()->rowCount(), 1);
    // The file stays on the web server.
    QVERIFY(QFile::exists(t.naWebu(u"Download/a.pdf"_qs)));
}

void TstKarticaSlike::downloadProduct_data()
{
    QTest::addColumn<int>("vrsta");
    QTest::addColumn<bool>("postoji");       // the article has its file already
    QTest::addColumn<QString>("lokalno");
    QTest::addColumn<QString>("poruka");      // empty: uploaded
    QTest::newRow("nije download") << 1 << false << u"program.zip"_qs
                                   << u"Da bi ste dodali datoteku, prvo postavite Vrstu artikla na \"Download\""_qs;
    QTest::newRow("već postoji") << 3 << true << u"program.zip"_qs
                                 << u"Datoteka za ovaj artikl već postoji.\n\rUkoliko želite dodati novu, prvo obrišite postojeću datoteku!"_qs;
    QTest::newRow("postavljena") << 3 << false << u"Program v2.zip"_qs << QString();
    QTest::newRow("kontrolni znak") << 3 << false << u"pro\u0001gram.zip"_qs
                                    << u"Datoteka se ne može postaviti pod nazivom \"pro\u0001gram.zip\"."_qs;
}

void TstKarticaSlike::downloadProduct()
{
    QFETCH(int, vrsta);
    QFETCH(bool, postoji);
    QFETCH(QString, lokalno);
    QFETCH(QString, poruka);
    Trgovina t;
    t.execute(u"UPDATE Artikli SET VrstaArtikla = ? WHERE id = ?"_qs, {vrsta, t.id});
    if (postoji)
        t.execute(u"INSERT INTO DownloadProduct (Sifra, FileName, Velicina) VALUES (?, 'staro.zip', '1,00 MB')"_qs, {t.sifra});
    QDir().mkpath(t.naWebu(u"download"_qs));
    QTemporaryDir izvor;
    const QByteArray bajtovi = sadrzaj(2 * 1048576, 'p');
    const QString datoteka = zapisi(izvor.filePath(lokalno), bajtovi);
    QFile::remove(t.g->LokalnaMapa + u"download/"_qs + lokalno);   // left by an earlier run
    auto f = t.kartica();
    stranica(f.get(), u"  Download product  "_qs);
    QVERIFY(t.g->FData->DownloadProduct->isOpen());
    Izbor izbor(datoteka);
    klik(f.get(), "DodajDownloadBtn");

    const auto obojeno = [&] { return nadji<QWidget>(f.get(), "cxVrstaArtikla")->palette().color(QPalette::Base) == ui::bojaObaveznog(); };
    QCOMPARE(obojeno(), vrsta != 3);
    const int redova = t.scalar(u"SELECT COUNT(*) FROM DownloadProduct WHERE Sifra = ?"_qs, {t.sifra}).toInt();
    if (!poruka.isEmpty()) {
        QCOMPARE(t.g->upozorenja, QStringList{poruka});
        QCOMPARE(redova, postoji ? 1 : 0);
        QVERIFY(QDir(t.naWebu(u"download"_qs)).isEmpty());
        return;
    }
    QVERIFY2(t.g->upozorenja.isEmpty(), qPrintable(t.g->upozorenja.join(u'\n')));
    QCOMPARE(procitaj(t.naWebu(u"download/"_qs + lokalno)), bajtovi);
    QCOMPARE(procitaj(t.g->LokalnaMapa + u"download/"_qs + lokalno), bajtovi);
    QCOMPARE(redova, 1);
    QCOMPARE(t.scalar(u"SELECT FileName FROM DownloadProduct"_qs).toString(), lokalno);
    QCOMPARE(t.scalar(u"SELECT Velicina FROM DownloadProduct"_qs).toString(), u"2,00 MB"_qs);
    QVERIFY(!t.scalar(u"SELECT DInsert FROM DownloadProduct"_qs).isNull());
    auto* grid = nadji<QTableView>(f.get(), "gridDownload");
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), lokalno);
    QCOMPARE(t.g->ProgressBar->value(), 0);
    // The session stays open until the card closes.
    QVERIFY(t.g->clFtp1->isOpen());

    // A second file is refused; the first can be deleted.
    klik(f.get(), "DodajDownloadBtn");
    QCOMPARE(t.g->upozorenja.size(), 1);
    QVERIFY(t.g->upozorenja.at(0).startsWith(u"Datoteka za ovaj artikl već postoji."_qs));
    odaberiRed(grid, 0);
    t.g->odgovori = {true};
    klik(f.get(), "ObrisiDownloadBtn");
    QCOMPARE(t.g->pitanja, QStringList{u"Jeste li sigurni da želite obrisati označeno?"_qs});
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM DownloadProduct"_qs).toInt(), 0);
    QCOMPARE(grid->model()->rowCount(), 0);
    f->close();
    QVERIFY(!t.g->clFtp1->isOpen());
}

void TstKarticaSlike::downloadProductIstogImena()
{
    Trgovina t;
    t.execute(u"UPDATE Artikli SET VrstaArtikla = 3 WHERE id = ?"_qs, {t.id});
    // Another article delivers a file of the same name.
    const QString druga = t.scalar(u"SELECT sifra FROM Artikli WHERE id <> ? ORDER BY id LIMIT 1"_qs, {t.id}).toString();
    t.execute(u"INSERT INTO DownloadProduct (Sifra, FileName, Velicina) VALUES (?, 'program.zip', '0,00 MB')"_qs, {druga});
    QDir().mkpath(t.naWebu(u"download"_qs));
    zapisi(t.naWebu(u"download/program.zip"_qs), "tudi");
    QTemporaryDir izvor;
    const QString datoteka = zapisi(izvor.filePath(u"program.zip"_qs), "moj");
    auto f = t.kartica();
    stranica(f.get(), u"  Download product  "_qs);
    Izbor izbor(datoteka);
    klik(f.get(), "DodajDownloadBtn");
    QVERIFY2(t.g->upozorenja.isEmpty(), qPrintable(t.g->upozorenja.join(u'\n')));
    const QString ime = t.scalar(u"SELECT FileName FROM DownloadProduct WHERE Sifra = ?"_qs, {t.sifra}).toString();
    QVERIFY2(QRegularExpression(u"^program_[0-9a-f]{8}\\.zip$"_qs).match(ime).hasMatch(), qPrintable(ime));
    QCOMPARE(procitaj(t.naWebu(u"download/"_qs + ime)), QByteArray("moj"));
    QCOMPARE(procitaj(t.naWebu(u"download/program.zip"_qs)), QByteArray("tudi"));
}

void TstKarticaSlike::eprel_data()
{
    QTest::addColumn<QString>("kod");
    QTest::addColumn<bool>("redak");   // the shop has the EPREL database's row
    QTest::addColumn<QStringList>("poruke");
    QTest::newRow("bez koda") << QString() << true << QStringList{};
    QTest::newRow("bez postavki") << u"123456"_qs << false << QStringList{kEprelNije};
    QTest::newRow("ugrađena trgovina") << u"123456"_qs << true << QStringList{kEprelNije};
}

void TstKarticaSlike::eprel()
{
    QFETCH(QString, kod);
    QFETCH(bool, redak);
    QFETCH(QStringList, poruke);
    Trgovina t;
    if (redak) t.execute(u"INSERT INTO Eprel (Server, Username, Password, Database) VALUES ('eprel.local', 'u', 'p', 'EPREL')"_qs);
    t.execute(u"INSERT INTO ArtikliDownload (sifra, datoteka, Naziv, Oznaka, ArtiklId) VALUES (?, 'x.pdf', 'x', 0, ?)"_qs,
              {t.sifra, t.id});
    auto f = t.kartica();
    stranica(f.get(), u"  Datoteke  "_qs);
    QVERIFY(!nadji<QWidget>(f.get(), "EprelTraziBtn")->isEnabled());
    upisi(f.get(), "cxEprelCode", kod);
    klik(f.get(), "PreuzmiOznakuBtn");
    QCOMPARE(t.g->upozorenja, poruke);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM ArtikliDownload"_qs).toInt(), 1);
    // A code typed before the command is stored.
    if (!kod.isEmpty()) QCOMPARE(t.scalar(u"SELECT EprelCode FROM Artikli WHERE id = ?"_qs, {t.id}).toString(), kod);
}

void TstKarticaSlike::velicina_data()
{
    QTest::addColumn<qint64>("bajtova");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("prazna") << qint64(0) << u"0,00 MB"_qs;
    QTest::newRow("mala") << qint64(4000) << u"0,00 MB"_qs;
    QTest::newRow("pola") << qint64(524288) << u"0,50 MB"_qs;
    QTest::newRow("zaokruženo") << qint64(3000000) << u"2,86 MB"_qs;
    QTest::newRow("bez točke tisućica") << qint64(1048576) * 2500 << u"2500,00 MB"_qs;
    QTest::newRow("sedam znamenki") << qint64(1048576) * 1234567 + 900000 << u"1234568,00 MB"_qs;
}

void TstKarticaSlike::velicina()
{
    QFETCH(qint64, bajtova);
    QFETCH(QString, tekst);
    QCOMPARE(TFArtikl::velicinaTekst(bajtova), tekst);
}

QTEST_MAIN(TstKarticaSlike)
#include "tst_kartica_slike.moc"
