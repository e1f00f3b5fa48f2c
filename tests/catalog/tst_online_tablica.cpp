// The article list's grid on the demo shop, opened through the ribbon: typing finds the article in
// the database, the search waits in the background under its wait box, the hits are cut at 10,000,
// and the filter row filters together with the trees until a tree, a search or Esc replaces it.
#include "catalog/Online.h"
#include "catalog/OnlineStupci.h"
#include "common/System.h"
#include "db/StoredProc.h"
#include "support/ListaArtikala.h"
#include "ui/IzgledTablice.h"
#include "ui/OkvirCekanja.h"
#include "ui/ServerModel.h"
#include "ui/TablicaServera.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <memory>
#include <set>

using catalog::TFOnline;
using namespace lista;

namespace {

const QString kPrekinuta = u"Pretraga je prekinuta."_qs;
const QString kCekaj = u"Pretražujem podatke. Pričekajte trenutak!"_qs;
const QString kIskljuci = u"Želite li isključiti filtrirana polja?"_qs;
const QString kPrvih = u"Prikazano je prvih 10.000 pronađenih artikala."_qs;

// The grid column of a field.
int stupac(const char* ime)
{
    const auto& s = catalog::stupciArtikala();
    for (int i = 0; i < s.size(); ++i)
        if (QLatin1String(s.at(i).ime) == QLatin1String(ime)) return i;
    qFatal("no column %s", ime);
}

// The search procedure held at its start until released, then run as it is: the test sees the
// list while the search is under way. Put in after the shop's procedures are registered.
class Zapor {
public:
    Zapor()
    {
        m_izvorna = *db::ProcedureRegistry::find(u"PSearch"_qs);
        db::ProcedureRegistry::add(u"PSearch"_qs, [s = m_stanje, izvorna = m_izvorna](db::Connection& c, db::ProcArgs& a, db::ResultSet& r) {
            ++s->poziva;
            ++s->uTijeku;
            s->pocela.release();
            s->pusti.tryAcquire(1, 60000);
            izvorna(c, a, r);
            --s->uTijeku;
        });
    }
    ~Zapor()
    {
        // The procedure in the registry is not replaced while it runs.
        m_stanje->pusti.release(1000);
        QDeadlineTimer rok(30000);
        while (m_stanje->uTijeku > 0 && !rok.hasExpired()) QThread::msleep(5);
        db::ProcedureRegistry::add(u"PSearch"_qs, m_izvorna);
    }
    // The worker has entered the procedure.
    bool pocela() { return m_stanje->pocela.tryAcquire(1, 30000); }
    void pusti() { m_stanje->pusti.release(); }
    bool radi() const { return m_stanje->uTijeku > 0; }
    int poziva() const { return m_stanje->poziva; }

private:
    struct Stanje {
        QSemaphore pocela, pusti;
        std::atomic<int> poziva{0}, uTijeku{0};
    };
    std::shared_ptr<Stanje> m_stanje = std::make_shared<Stanje>();
    db::EmbeddedProcedure m_izvorna;
};

// Ids and a column of the listed articles in the order of a plain read.
struct Redovi {
    QList<qint64> ids;
    QStringList vrijednosti;
    int prvi(const QString& tekst, int od) const
    {
        for (int i = std::max(od, 0); i < ids.size(); ++i)
            if (vrijednosti.at(i).startsWith(tekst, Qt::CaseInsensitive)) return i;
        for (int i = 0; i < ids.size(); ++i)
            if (vrijednosti.at(i).startsWith(tekst, Qt::CaseInsensitive)) return i;
        return -1;
    }
};

Redovi procitaj(Trgovina& t, const QString& poredak)
{
    Redovi r;
    const db::ResultSet rs = t.baza().query(u"SELECT id, artikl FROM Artikli WHERE Varijanta = 0 ORDER BY "_qs + poredak);
    for (int i = 0; i < rs.size(); ++i) {
        r.ids << rs.value(i, 0).toLongLong();
        r.vrijednosti << rs.value(i, 1).toString();
    }
    return r;
}

// The number of pages the rows the grid shows are on.
qsizetype straniceUPrikazu(TFOnline* f)
{
    const int prvi = f->grid->rowAt(0);
    int zadnji = f->grid->rowAt(f->grid->viewport()->height() - 1);
    if (zadnji < 0) zadnji = f->model()->rowCount() - 1;
    std::set<int> s;
    for (int r = prvi; r >= 0 && r <= zadnji; ++r) s.insert(r / ui::ServerModel::kVelicinaStranice);
    return qsizetype(s.size());
}

ui::OkvirCekanja* okvir(TFOnline* f)
{
    return f->findChild<ui::OkvirCekanja*>(u"TFLoading"_qs);
}

// A main category: its id, and a click on its node in the tree.
qint64 kategorija(Trgovina& t, TFOnline* f, int koja = 0)
{
    const QVariantList k = t.stupac(u"SELECT KateId FROM Kategorije WHERE PodkateId = 0 ORDER BY KateId"_qs);
    const qint64 id = k.value(koja).toLongLong();
    QTreeWidgetItem* cvor = nadjiCvor(f->cxGrupe, t.scalar(u"SELECT KateNaziv FROM Kategorije WHERE KateId = ?"_qs, {id}).toString());
    if (!cvor) qFatal("no category %lld", id);
    klikni(f->cxGrupe, cvor);
    cekaj(f);
    return id;
}

// Types under a column of the filter row and presses Enter.
void upisi(TFOnline* f, const char* ime, const QString& tekst)
{
    auto* e = qobject_cast<QLineEdit*>(f->grid->redFiltra()->urednik(stupac(ime)));
    if (!e) qFatal("no editor under %s", ime);
    QTest::keyClicks(e, tekst);
    QTest::keyClick(e, Qt::Key_Return);
    cekaj(f);
}

QString uFiltru(TFOnline* f, const char* ime)
{
    return f->grid->redFiltra()->tekst(stupac(ime));
}

// While this lives, a modal window that opens (a card) is noted and closed.
class Modalni {
public:
    Modalni()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                otvoreni << QString::fromLatin1(d->metaObject()->className());
                d->reject();
            }
        });
        m_timer.start();
    }
    QStringList otvoreni;

private:
    QTimer m_timer;
};

void aktiviraj(Trgovina& t, QWidget* fokus)
{
    t.g->activateWindow();
    if (!QTest::qWaitForWindowActive(t.g.get())) qWarning("the main window is not active");
    fokus->setFocus();
}

}  // namespace

class TstOnlineTablica : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void tipkanje_data();
    void tipkanje();
    void pretragaUPozadini_data();
    void pretragaUPozadini();
    void viseOdDesetTisuca_data();
    void viseOdDesetTisuca();
    void pretragaBezPogotka();
    void redFiltra_data();
    void redFiltra();
    void stabloIPretragaPraznePreFiltra();
    void escBriseSve_data();
    void escBriseSve();
    void prvoPrikazivanjeBriseFilter();

private:
    QTemporaryDir m_dom;
};

void TstOnlineTablica::initTestCase()
{
    QVERIFY(m_dom.isValid());
    korisnikovaMapaU(m_dom);
}

void TstOnlineTablica::cleanup()
{
    QFile::remove(QFileInfo(common::AppDataFolder()).dir().filePath(u"Izgled.ini"_qs));
}

void TstOnlineTablica::tipkanje_data()
{
    QTest::addColumn<bool>("poNazivu");   // sorted by a click on "Artikl" first
    QTest::addColumn<QString>("trazi");
    QTest::addColumn<QString>("broji");
    const QString od = u" FROM \"Artikli\" a WHERE Varijanta = 0 AND a.artikl LIKE ? ESCAPE '\\'"_qs;
    QTest::newRow("po ključu")
        << false
        << u"SELECT k, s FROM (SELECT * FROM (SELECT 0 AS n, a.id AS k, a.id AS s"_qs + od
               + u" AND a.id >= ? ORDER BY a.id ASC LIMIT ? OFFSET ?) g0 UNION ALL SELECT * FROM (SELECT 1 AS n, a.id AS k, a.id AS s"_qs + od
               + u" ORDER BY a.id ASC LIMIT ? OFFSET ?) g1) u ORDER BY n LIMIT 1"_qs
        << u"SELECT COUNT(*) FROM \"Artikli\" a WHERE Varijanta = 0 AND a.id < ?"_qs;
    // By name: after the focused row among equal names, then the names after it, then from the top;
    // placed by the rows without a name, those before it, and those of its name before it.
    const auto grana = [&](int n, const QString& uvjet) {
        return u"SELECT * FROM (SELECT %1 AS n, a.id AS k, a.artikl AS s"_qs.arg(n) + od + uvjet
               + u" ORDER BY a.artikl ASC, a.id ASC LIMIT ? OFFSET ?) g%1"_qs.arg(n);
    };
    const QString broj = u"SELECT COUNT(*) FROM \"Artikli\" a WHERE Varijanta = 0 AND "_qs;
    QTest::newRow("po nazivu")
        << true
        << u"SELECT k, s FROM ("_qs + grana(0, u" AND a.artikl = ? AND a.id >= ?"_qs) + u" UNION ALL "_qs
               + grana(1, u" AND a.artikl > ?"_qs) + u" UNION ALL "_qs + grana(2, QString()) + u") u ORDER BY n LIMIT 1"_qs
        << u"SELECT ("_qs + broj + u"a.artikl IS NULL) + ("_qs + broj + u"a.artikl < ?) + ("_qs + broj + u"a.artikl = ? AND a.id < ?) AS Broj"_qs;
}

// A letter typed in the grid finds the first article after the focused one whose name starts with
// it: one statement on the articles alone and one count place it, then only the pages in view are
// read; the article is focused and selected.
void TstOnlineTablica::tipkanje()
{
    QFETCH(bool, poNazivu);
    QFETCH(QString, trazi);
    QFETCH(QString, broji);
    Trgovina t;
    t.execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
              "INSERT INTO Artikli (sifra1, artikl, KateId, PodKateId, Varijanta) SELECT printf('G%05d', i), "
              "CASE WHEN i % 700 = 0 THEN printf('Quadro %04d', i) ELSE printf('Generirani %04d', i) END, 1, 9, 0 FROM n"_qs);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const int artikl = stupac("artikl");
    if (poNazivu) {
        QHeaderView* h = f->grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(artikl) + 5, 5));
        cekaj(f);
        QCOMPARE(h->sortIndicatorSection(), artikl);
        QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);
    }
    const Redovi redovi = procitaj(t, poNazivu ? u"artikl, id"_qs : u"id"_qs);
    QCOMPARE(f->model()->rowCount(), redovi.ids.size());
    aktiviraj(t, f->grid);
    f->grid->setCurrentIndex(f->grid->model()->index(0, artikl));
    cekaj(f);
    const int ocekivano = redovi.prvi(u"q"_qs, 0);
    QVERIFY(ocekivano > 0);
    // The article is further down than anything read so far.
    QVERIFY(!f->model()->ucitano(ocekivano));
    t.uzmiNaredbe();

    QSignalSpy pretrazeno(f->grid, &ui::TablicaServera::pretrazeno);
    QTest::keyClicks(f->grid, u"q"_qs);
    QTRY_COMPARE_WITH_TIMEOUT(pretrazeno.size(), 1, 30000);
    cekaj(f);
    QCOMPARE(pretrazeno.at(0).at(0).toInt(), ocekivano);
    QCOMPARE(f->grid->currentIndex().row(), ocekivano);
    QCOMPARE(f->grid->currentIndex().column(), artikl);
    QCOMPARE(f->model()->kljuc(ocekivano).toLongLong(), redovi.ids.at(ocekivano));
    QCOMPARE(f->odabraniKljucevi(), QList<qint64>{redovi.ids.at(ocekivano)});
    QCOMPARE(f->findChild<QLabel*>(u"cxOdabrano"_qs)->text(), u"1"_qs);
    QCOMPARE(t.g->stanje().OdabranoArtikla, 1);

    const QStringList naredbe = t.uzmiNaredbe();
    QVERIFY2(naredbe.size() >= 3, qPrintable(naredbe.join(u'\n')));
    QCOMPARE(naredbe.mid(0, 2), (QStringList{trazi, broji}));
    // Then pages, no more of them than the grid shows.
    const QStringList stranice = naredbe.mid(2);
    QVERIFY2(stranice.size() <= straniceUPrikazu(f), qPrintable(stranice.join(u'\n')));
    for (const QString& s : stranice) QCOMPARE(s, f->model()->upitStranice(0));
    QCOMPARE(t.g->upozorenja, QStringList());
}

void TstOnlineTablica::pretragaUPozadini_data()
{
    QTest::addColumn<bool>("prekini");   // Esc while the search runs
    QTest::newRow("odgovor stigne") << false;
    QTest::newRow("Esc prekida čekanje") << true;
}

// The search runs in the background under the wait box; the window is free meanwhile. Its answer
// replaces the filter; after Esc the answer that comes late changes nothing.
void TstOnlineTablica::pretragaUPozadini()
{
    QFETCH(bool, prekini);
    Trgovina t;
    t.execute(u"INSERT INTO Artikli_Pojmovi (ArtiklId, Pojam) SELECT id, 'pozadinski-pojam' FROM Artikli "
              "WHERE Varijanta = 0 ORDER BY id LIMIT 3"_qs);
    Zapor zapor;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const qint64 kate = kategorija(t, f);
    QVariantList prijeParams;
    const QString prije = f->model()->upitBroja(&prijeParams);
    QCOMPARE(prije, t.upitBroja(u"Varijanta = 0 AND a.KateId = ?"_qs));
    QCOMPARE(prijeParams, QVariantList{kate});
    const int broj = f->model()->rowCount();
    ui::OkvirCekanja* o = okvir(f);
    QVERIFY(o);
    QVERIFY(!o->isVisible());

    aktiviraj(t, f->cxTrazi);
    f->cxTrazi->setText(u"pozadinski-pojam"_qs);
    QTest::keyClick(f->cxTrazi, Qt::Key_Return);
    // Enter has returned; the procedure runs in the worker and has not answered.
    QVERIFY(zapor.pocela());
    QVERIFY(zapor.radi());
    QVERIFY(f->trazi());
    QVERIFY(o->isVisible());
    QCOMPARE(o->tekst(), kCekaj);
    QCOMPARE(o->findChild<QLabel*>()->text(), kCekaj);
    QCOMPARE(o->parentWidget()->cursor().shape(), Qt::BusyCursor);
    QVERIFY(o->parentWidget()->isAncestorOf(f->grid));
    // The window takes input meanwhile; a second search waits for the first.
    QTest::keyClicks(f->cxTrazi, u" x"_qs);
    QCOMPARE(f->cxTrazi->text(), u"pozadinski-pojam x"_qs);
    gumb(f, "Trazi")->click();
    QCOMPARE(f->model()->upitBroja(), prije);

    if (prekini) {
        QTest::keyClick(f->cxTrazi, Qt::Key_Escape);
        QVERIFY(!f->trazi());
        QVERIFY(!o->isVisible());
        QCOMPARE(o->parentWidget()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(t.g->statusi.last(), kPrekinuta);
        QCOMPARE(t.g->pitanja, QStringList());
        t.uzmiNaredbe();
    }
    zapor.pusti();
    QTRY_VERIFY_WITH_TIMEOUT(!zapor.radi(), 30000);
    cekaj(f);
    QCOMPARE(zapor.poziva(), 1);
    QVERIFY(!o->isVisible());
    QVERIFY(!f->trazi());
    QCOMPARE(t.g->obavijesti, QStringList());
    QCOMPARE(t.g->upozorenja, QStringList());
    QVariantList p;
    if (prekini) {
        // Nothing was read again for the late answer: the list is as it was.
        const QStringList naredbe = t.uzmiNaredbe();
        QVERIFY2(!naredbe.contains(prije) && !naredbe.contains(f->model()->upitStranice(0)), qPrintable(naredbe.join(u'\n')));
        QCOMPARE(f->model()->upitBroja(&p), prije);
        QCOMPARE(p, prijeParams);
        QCOMPARE(f->model()->rowCount(), broj);
        QVERIFY(f->filtrirano());
        // The category's filter is still on: Esc now asks about it.
        QTest::keyClick(f->cxTrazi, Qt::Key_Escape);
        QCOMPARE(t.g->pitanja, QStringList{kIskljuci});
        QCOMPARE(f->model()->upitBroja(), prije);
    } else {
        QCOMPARE(f->model()->upitBroja(&p), t.upitBroja(u"Varijanta = 0 AND a.id IN (SELECT value FROM json_each(?))"_qs));
        QCOMPARE(f->model()->filter().kljuceviFiltra().size(), 3);
        QCOMPARE(f->model()->rowCount(), 3);
        QCOMPARE(t.g->statusi.contains(kPrekinuta), false);
    }
}

void TstOnlineTablica::viseOdDesetTisuca_data()
{
    QTest::addColumn<int>("pogodaka");
    QTest::addColumn<bool>("poPojmu");   // found by a search term, else by the name
    QTest::newRow("točno 10.000") << 10000 << false;
    QTest::newRow("10.001 po nazivu") << 10001 << false;
    QTest::newRow("12.000 po pojmu") << 12000 << true;
}

// More hits than 10,000: the first 10,000 by id are listed and the user is told.
void TstOnlineTablica::viseOdDesetTisuca()
{
    QFETCH(int, pogodaka);
    QFETCH(bool, poPojmu);
    Trgovina t;
    t.execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
              "INSERT INTO Artikli (sifra1, artikl, KateId, PodKateId, Varijanta) "
              "SELECT printf('M%05d', i), printf(?, i), 1, 9, 0 FROM n"_qs,
              {pogodaka, poPojmu ? u"Obicni %05d"_qs : u"Masovni %05d"_qs});
    if (poPojmu) t.execute(u"INSERT INTO Artikli_Pojmovi (ArtiklId, Pojam) SELECT id, 'masovni-pojam' FROM Artikli WHERE sifra1 LIKE 'M%'"_qs);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    f->cxTrazi->setText(u"masovni"_qs);
    gumb(f, "Trazi")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f->trazi(), 60000);
    cekaj(f);

    const int prikazano = std::min(pogodaka, TFOnline::kNajviseNadjenih);
    const QList<qint64> prvi = t.ids(u"SELECT id FROM Artikli WHERE sifra1 LIKE 'M%' ORDER BY id LIMIT ?"_qs, {prikazano});
    QCOMPARE(prvi.size(), prikazano);
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0 AND a.id IN (SELECT value FROM json_each(?))"_qs));
    QList<qint64> kljucevi;
    for (const QVariant& k : f->model()->filter().kljuceviFiltra()) kljucevi << k.toLongLong();
    QCOMPARE(kljucevi, prvi);
    QCOMPARE(f->model()->rowCount(), prikazano);
    QCOMPARE(f->findChild<QLabel*>(u"cxBroj"_qs)->text(), QLocale().toString(prikazano));
    QCOMPARE(t.g->obavijesti, pogodaka > TFOnline::kNajviseNadjenih ? QStringList{kPrvih} : QStringList());
    QCOMPARE(t.g->upozorenja, QStringList());
}

// A search without a hit says so and leaves the filter, the filter row's text included.
void TstOnlineTablica::pretragaBezPogotka()
{
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const qint64 kate = kategorija(t, f);
    upisi(f, "Skladiste", u"5"_qs);
    QVariantList prijeParams;
    const QString prije = f->model()->upitBroja(&prijeParams);
    QCOMPARE(prije, t.upitBroja(u"Varijanta = 0 AND a.KateId = ? AND a.Skladiste = ?"_qs));
    QCOMPARE(prijeParams, (QVariantList{kate, qint64(5)}));
    const int broj = f->model()->rowCount();
    t.uzmiNaredbe();

    f->cxTrazi->setText(u"  nema-takvog-artikla "_qs);
    gumb(f, "Trazi")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f->trazi(), 30000);
    cekaj(f);
    QCOMPARE(t.g->obavijesti, QStringList{u"Nije pronađen niti jedan artikl za upit \"nema-takvog-artikla\"!"_qs});
    QVariantList p;
    QCOMPARE(f->model()->upitBroja(&p), prije);
    QCOMPARE(p, prijeParams);
    QCOMPARE(f->model()->rowCount(), broj);
    QCOMPARE(uFiltru(f, "Skladiste"), u"5"_qs);
    QVERIFY(f->filtrirano());
    QVERIFY(!t.uzmiNaredbe().contains(prije));
}

void TstOnlineTablica::redFiltra_data()
{
    QTest::addColumn<bool>("stablo");          // a main category clicked first
    QTest::addColumn<QStringList>("unosi");    // "field=text", Enter after each
    QTest::addColumn<QString>("uvjeti");       // the count's conditions; "?" of the tree first
    QTest::addColumn<QVariantList>("params");  // without the tree's
    QTest::addColumn<QString>("oracle");       // the rows in a plain read, "%1" the category
    QTest::newRow("skladište") << false << QStringList{u"Skladiste=5"_qs} << u"Varijanta = 0 AND a.Skladiste = ?"_qs
                               << QVariantList{qint64(5)} << u"Skladiste = 5"_qs;
    QTest::newRow("kat") << false << QStringList{u"KateId=3"_qs} << u"Varijanta = 0 AND a.KateId = ?"_qs << QVariantList{qint64(3)}
                         << u"KateId = 3"_qs;
    QTest::newRow("skladište uz kategoriju") << true << QStringList{u"Skladiste=5"_qs}
                                             << u"Varijanta = 0 AND a.KateId = ? AND a.Skladiste = ?"_qs << QVariantList{qint64(5)}
                                             << u"KateId = %1 AND Skladiste = 5"_qs;
    QTest::newRow("skladište decimalno uz kategoriju") << true << QStringList{u"Skladiste=5,0"_qs}
                                                       << u"Varijanta = 0 AND a.KateId = ? AND a.Skladiste = ?"_qs << QVariantList{5.0}
                                                       << u"KateId = %1 AND Skladiste = 5"_qs;
    QTest::newRow("kat i skladište uz kategoriju") << true << QStringList{u"KateId=1"_qs, u"Skladiste=5"_qs}
                                                   << u"Varijanta = 0 AND a.KateId = ? AND a.KateId = ? AND a.Skladiste = ?"_qs
                                                   << QVariantList{qint64(1), qint64(5)} << u"KateId = %1 AND KateId = 1 AND Skladiste = 5"_qs;
    QTest::newRow("nije broj uz kategoriju") << true << QStringList{u"Skladiste=pet"_qs} << u"Varijanta = 0 AND a.KateId = ?"_qs
                                             << QVariantList{} << u"KateId = %1"_qs;
    QTest::newRow("nije broj") << false << QStringList{u"KateId=x"_qs} << u"Varijanta = 0"_qs << QVariantList{} << u"1 = 1"_qs;
}

// Enter under "Skladište" or "Kat" filters the list, with the tree's condition when there is one.
void TstOnlineTablica::redFiltra()
{
    QFETCH(bool, stablo);
    QFETCH(QStringList, unosi);
    QFETCH(QString, uvjeti);
    QFETCH(QVariantList, params);
    QFETCH(QString, oracle);
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QVERIFY(f->grid->redFiltra()->prazno());
    // The focused article, which Enter in the grid opens and Enter under a column must not.
    Modalni modalni;
    aktiviraj(t, f->grid);
    f->grid->setCurrentIndex(f->grid->model()->index(0, 0));
    QVERIFY(f->grid->selectionModel()->hasSelection());
    qint64 kate = 0;
    if (stablo) {
        kate = kategorija(t, f);
        params.prepend(kate);
    }
    for (const QString& unos : std::as_const(unosi)) {
        const qsizetype jednako = unos.indexOf(u'=');
        const QByteArray polje = unos.left(jednako).toLatin1();
        upisi(f, polje.constData(), unos.mid(jednako + 1));
        QCOMPARE(uFiltru(f, polje.constData()), unos.mid(jednako + 1));
    }
    // Enter filtered and nothing else: no card opened, no message.
    QCOMPARE(modalni.otvoreni, QStringList());
    QCOMPARE(t.g->obavijesti, QStringList());
    QCOMPARE(t.g->upozorenja, QStringList());
    QVariantList p;
    QCOMPARE(f->model()->upitBroja(&p), t.upitBroja(uvjeti));
    QCOMPARE(p, params);
    QCOMPARE(f->model()->rowCount(),
             t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Varijanta = 0 AND "_qs + (stablo ? oracle.arg(kate) : oracle)).toInt());
    QCOMPARE(f->filtrirano(), !params.isEmpty());
}

// A tree click or a search replaces the whole filter and empties the filter row.
void TstOnlineTablica::stabloIPretragaPraznePreFiltra()
{
    Trgovina t;
    t.execute(u"INSERT INTO Artikli_Pojmovi (ArtiklId, Pojam) SELECT id, 'red-filtra-pojam' FROM Artikli "
              "WHERE Varijanta = 0 ORDER BY id LIMIT 4"_qs);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    kategorija(t, f, 0);
    upisi(f, "Skladiste", u"5"_qs);
    upisi(f, "KateId", u"1"_qs);
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0 AND a.KateId = ? AND a.KateId = ? AND a.Skladiste = ?"_qs));

    const qint64 druga = kategorija(t, f, 1);
    QVERIFY(f->grid->redFiltra()->prazno());
    QVariantList p;
    QCOMPARE(f->model()->upitBroja(&p), t.upitBroja(u"Varijanta = 0 AND a.KateId = ?"_qs));
    QCOMPARE(p, QVariantList{druga});
    QCOMPARE(f->model()->rowCount(), t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Varijanta = 0 AND KateId = ?"_qs, {druga}).toInt());

    upisi(f, "Skladiste", u"5"_qs);
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0 AND a.KateId = ? AND a.Skladiste = ?"_qs));
    f->cxTrazi->setText(u"red-filtra-pojam"_qs);
    gumb(f, "Trazi")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f->trazi(), 30000);
    cekaj(f);
    QVERIFY(f->grid->redFiltra()->prazno());
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0 AND a.id IN (SELECT value FROM json_each(?))"_qs));
    QCOMPARE(f->model()->rowCount(), 4);

    // The filter row then narrows the search's rows.
    const qint64 prvi = t.scalar(u"SELECT MIN(id) FROM Artikli WHERE Varijanta = 0"_qs).toLongLong();
    const int kat = t.scalar(u"SELECT KateId FROM Artikli WHERE id = ?"_qs, {prvi}).toInt();
    upisi(f, "KateId", QString::number(kat));
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0 AND a.KateId = ? AND a.id IN (SELECT value FROM json_each(?))"_qs));
    QCOMPARE(f->model()->rowCount(),
             t.scalar(u"SELECT COUNT(*) FROM Artikli a WHERE a.Varijanta = 0 AND a.KateId = ? AND a.id IN "
                      "(SELECT ArtiklId FROM Artikli_Pojmovi WHERE Pojam = 'red-filtra-pojam')"_qs,
                      {kat})
                 .toInt());
}

void TstOnlineTablica::escBriseSve_data()
{
    QTest::addColumn<bool>("stablo");
    QTest::addColumn<bool>("pretraga");
    QTest::newRow("samo red filtra") << false << false;
    QTest::newRow("stablo i red filtra") << true << false;
    QTest::newRow("pretraga i red filtra") << false << true;
}

// Esc with a filter asks; No keeps everything, Yes clears the filter, the filter row and the search box.
void TstOnlineTablica::escBriseSve()
{
    QFETCH(bool, stablo);
    QFETCH(bool, pretraga);
    Trgovina t;
    t.execute(u"INSERT INTO Artikli_Pojmovi (ArtiklId, Pojam) SELECT id, 'esc-pojam' FROM Artikli WHERE Varijanta = 0 ORDER BY id LIMIT 5"_qs);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const int sve = f->model()->rowCount();
    if (stablo) kategorija(t, f);
    if (pretraga) {
        f->cxTrazi->setText(u"esc-pojam"_qs);
        gumb(f, "Trazi")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f->trazi(), 30000);
        cekaj(f);
    }
    upisi(f, "Skladiste", u"5"_qs);
    QVERIFY(f->filtrirano());
    const QString filtrirano = f->model()->upitBroja();
    QVERIFY(filtrirano != t.upitBroja(u"Varijanta = 0"_qs));

    t.g->odgovori = {false, true};
    aktiviraj(t, f->grid);
    QTest::keyClick(f->grid, Qt::Key_Escape);
    QCOMPARE(t.g->pitanja, QStringList{kIskljuci});
    QCOMPARE(f->model()->upitBroja(), filtrirano);
    QCOMPARE(uFiltru(f, "Skladiste"), u"5"_qs);

    QTest::keyClick(f->grid, Qt::Key_Escape);
    cekaj(f);
    QCOMPARE(t.g->pitanja.size(), 2);
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0"_qs));
    QCOMPARE(f->model()->rowCount(), sve);
    QVERIFY(f->grid->redFiltra()->prazno());
    QCOMPARE(f->cxTrazi->text(), QString());
    QVERIFY(f->cxTrazi->hasFocus());
    QVERIFY(!f->filtrirano());
    QTest::keyClick(f->cxTrazi, Qt::Key_Escape);
    QCOMPARE(t.g->pitanja.size(), 2);
}

// A filter stored beside the layout is not put back: the first show lists every article.
void TstOnlineTablica::prvoPrikazivanjeBriseFilter()
{
    Trgovina t;
    const QString datoteka = QFileInfo(common::AppDataFolder()).dir().filePath(u"Izgled.ini"_qs);
    QVERIFY(datoteka.startsWith(m_dom.path()));
    QVERIFY(QDir().mkpath(QFileInfo(datoteka).absolutePath()));
    {
        QSettings ini(datoteka, QSettings::IniFormat);
        ui::IzgledTablice::spremiFilter(ini, u"FOnline.grid"_qs,
                                        ui::ServerModel::Filter().jednako(u"Skladiste"_qs, 5).pocinje(u"artikl"_qs, u"Monitor"_qs));
        ini.sync();
        QCOMPARE(ini.status(), QSettings::NoError);
    }
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0"_qs));
    QCOMPARE(f->model()->rowCount(), t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Varijanta = 0"_qs).toInt());
    QVERIFY(f->grid->redFiltra()->prazno());
    QVERIFY(!f->filtrirano());
    aktiviraj(t, f->grid);
    QTest::keyClick(f->grid, Qt::Key_Escape);
    QCOMPARE(t.g->pitanja, QStringList());
    // The stored filter is left in the file.
    QSettings ini(datoteka, QSettings::IniFormat);
    const auto spremljen = ui::IzgledTablice::ucitajFilter(ini, u"FOnline.grid"_qs);
    QVERIFY(spremljen.has_value() && !spremljen->isEmpty());
}

QTEST_MAIN(TstOnlineTablica)
#include "tst_online_tablica.moc"
