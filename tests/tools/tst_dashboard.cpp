// The dashboard on a temporary demo shop: the ribbon command and its module's login, its panels
// and charts, the date range, F5, the review moderation, the search page link, the automatic
// refresh with the new-order alarm, and a database error while refreshing.
#include "data/Data.h"
#include "data/Session.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/StoredProc.h"
#include "support/Prijava.h"
#include "support/TestKontekst.h"
#include "tools/Alati.h"
#include "tools/DashBoard.h"
#include "tools/DashOsvjezavanje.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <algorithm>

using tools::DashOsvjezavanje;
using tools::TFDashBoard;

namespace {

const QString kLozinka = u"Ploca-lozinka-1"_qs;
constexpr int kKontrolna = 5;   // help-context number of "Kontrolna ploča"
constexpr int kModul = 60;      // the module its login is for

// The dashboard's helpers over a shop logged in through `Osnova`, which gives the context
// (kontekst()), the shop's connection (baza()) and the form the dashboard's command opened
// (otvoriFormu()).
template <class Osnova>
struct PlocaNad : Osnova {
    QStringList izvrseno;       // statements run on the shop connection
    QList<QUrl> adrese;         // pages sent to the browser
    TFDashBoard* f = nullptr;

    PlocaNad()
    {
        this->baza().setTrace([this](db::TraceKind k, const QString& t) {
            if (k == db::TraceKind::Execute) izvrseno << t;
        });
    }
    ~PlocaNad()
    {
        this->baza().setTrace({});
        this->kontekst().closeAllTabs();
    }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return this->baza().scalar(sql, v); }
    void execute(const QString& sql, const QVariantList& v = {}) { this->baza().execute(sql, v); }
    // The first column of a read.
    QVariantList stupac(const QString& sql, const QVariantList& v = {})
    {
        QVariantList out;
        const db::ResultSet rs = this->baza().query(sql, v);
        for (int r = 0; r < rs.size(); ++r) out << rs.value(r, 0);
        return out;
    }
    // The shop parameters of the automatic refresh, as the next login of the dashboard reads them.
    void automatski(int ukljuceno, int sekundi)
    {
        execute(u"UPDATE Parametri SET DashAutoRefresh = ?, DashRefreshInterval = ?"_qs, {ukljuceno, sekundi});
        d().Parametri->refresh();
    }
    // "Kontrolna ploča" as its command runs it, until every panel has its rows.
    TFDashBoard* otvori()
    {
        f = this->otvoriFormu();
        if (!f) return f;
        f->otvoriAdresu = [this](const QUrl& u) { adrese << u; };
        if (!QTest::qWaitFor([this] { return !osvjezavanje().radi(); }, 10000)) qWarning("the panels are still being read");
        return f;
    }
    DashOsvjezavanje& osvjezavanje() { return DashOsvjezavanje::za(this->kontekst()); }
    data::TFData& d() { return *this->kontekst().podaci(); }
    // The review rows as the grid lists them: id and active.
    QList<QPair<int, int>> recenzije()
    {
        QList<QPair<int, int>> out;
        const db::Dataset& s = *d().DashReview;
        for (int r = 0; r < s.recordCount(); ++r) out.append({s.valueAt(r, u"id"_qs).toInt(), s.valueAt(r, u"Active"_qs).toInt()});
        return out;
    }
    void odaberiRecenziju(int id)
    {
        const db::Dataset& s = *d().DashReview;
        for (int r = 0; r < s.recordCount(); ++r)
            if (s.valueAt(r, u"id"_qs).toInt() == id) {
                f->gridReview->selectionModel()->setCurrentIndex(f->gridReview->model()->index(r, 0),
                                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return;
            }
        qWarning("no review %d", id);
    }
    int novaNarudzba(double iznos)
    {
        execute(u"INSERT INTO OrderHead (KorisnikId, SveUkupno, Status, PuniNaziv) VALUES (1, ?, 1, 'Kovačević Ivana')"_qs, {iznos});
        return scalar(u"SELECT MAX(id) FROM OrderHead"_qs).toInt();
    }
};

// The demo shop with the main window logged in, the dashboard plugged into its ribbon command.
struct SGlavnom : PrijavljenaTrgovina {
    SGlavnom() : PrijavljenaTrgovina(kLozinka, [](Glavna& g) { tools::prikljuci(g); }) {}
    ui::Kontekst& kontekst() { return *g; }
    // "Kontrolna ploča" from the ribbon.
    TFDashBoard* otvoriFormu()
    {
        g->show();
        if (!QTest::qWaitForWindowActive(g.get())) qWarning("the main window is not active");
        g->izvrsiNaredbu(u"GKontrolna"_qs);
        auto* f = g->GPage->findChild<TFDashBoard*>(u"FDashBoard"_qs);
        if (!f) qWarning() << "not opened:" << g->upozorenja << g->obavijesti;
        return f;
    }
};

// The demo shop with the test context logged in and the dashboard plugged into its command.
struct SKontekstom {
    TestKontekst k{PostavkeKonteksta{.lozinka = kLozinka, .prikljuci = [](TestKontekst& k) { tools::prikljuci(k); }}};
    ui::Kontekst& kontekst() { return k; }
    db::Connection& baza() { return k.baza(); }
    // "Kontrolna ploča" as its command runs it: the login of its module, the user's rights of the
    // command, the form.
    TFDashBoard* otvoriFormu()
    {
        if (!k.prijaviModul(kModul)) {
            qWarning() << "module login refused:" << k.upozorenja;
            return nullptr;
        }
        k.PravaNaredbe = k.prijava().ProvjeriPravo(kKontrolna, k.session().Iduser);
        k.izvrsiNaredbu(u"GKontrolna"_qs);
        QWidget* tab = k.tabovi().value(0);
        auto* f = tab ? tab->findChild<TFDashBoard*>() : nullptr;
        if (!f) {
            qWarning() << "not opened:" << k.upozorenja << k.obavijesti;
            return f;
        }
        tab->activateWindow();
        if (!QTest::qWaitForWindowActive(tab)) qWarning("the dashboard's window is not active");
        return f;
    }
};

using PlocaSGlavnom = PlocaNad<SGlavnom>;
using Ploca = PlocaNad<SKontekstom>;

QStringList stupac(const db::Dataset& s, const QString& polje)
{
    QStringList out;
    for (int r = 0; r < s.recordCount(); ++r) out << s.valueAt(r, polje).toString();
    return out;
}

QList<qreal> vrijednosti(QChart* c)
{
    QList<qreal> out;
    const auto serije = c->series();
    if (serije.isEmpty()) return out;
    const auto* bar = qobject_cast<QAbstractBarSeries*>(serije.first());
    if (!bar || bar->barSets().isEmpty()) return out;
    const QBarSet* set = bar->barSets().first();
    for (int i = 0; i < set->count(); ++i) out << set->at(i);
    return out;
}

// The points of line `serija` of a daily chart, by day.
QMap<QDate, qreal> poDanima(QChart* c, int serija)
{
    QMap<QDate, qreal> out;
    for (const QPointF& t : qobject_cast<QLineSeries*>(c->series().at(serija))->points())
        out.insert(QDateTime::fromMSecsSinceEpoch(qint64(t.x())).date(), t.y());
    return out;
}

// The texts a chart shows: its title, the axes' labels and the values on its bars.
QStringList natpisi(QChart* c)
{
    QStringList out;
    for (QGraphicsItem* i : c->scene()->items())
        if (auto* t = qgraphicsitem_cast<QGraphicsTextItem*>(i); t && t->isVisible() && c->isAncestorOf(t)) out << t->toPlainText();
    return out;
}

// A procedure of the embedded shop made slow for as long as this lives.
struct SporaProcedura {
    QString ime;
    db::EmbeddedProcedure izvorna;
    SporaProcedura(const QString& naziv, int ms) : ime(naziv), izvorna(*db::ProcedureRegistry::find(naziv))
    {
        db::ProcedureRegistry::add(ime, [p = izvorna, ms](db::Connection& c, db::ProcArgs& a, db::ResultSet& r) {
            QThread::msleep(ms);
            p(c, a, r);
        });
    }
    ~SporaProcedura() { db::ProcedureRegistry::add(ime, izvorna); }
};

// Orders on two days and a registration on a third, within the 30 days the window opens with.
void dvaDanaNarudzbi(Ploca& p)
{
    const QDate danas = QDate::currentDate();
    auto dan = [&](int pomak) { return danas.addDays(pomak).toString(Qt::ISODate) + u" 10:00:00"_qs; };
    p.execute(u"DELETE FROM OrderHead"_qs);
    p.execute(u"UPDATE Korisnici SET RegDate = '2001-01-01 10:00:00'"_qs);
    for (int pomak : {-20, -3})
        p.execute(u"INSERT INTO OrderHead (KorisnikId, SveUkupno, Status, Datum) VALUES (1, 10, 1, ?)"_qs, {dan(pomak)});
    p.execute(u"UPDATE Korisnici SET RegDate = ? WHERE id = (SELECT MIN(id) FROM Korisnici)"_qs, {dan(-10)});
}

}  // namespace

class TstDashboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void otvaranje();
    void prijavaModulaNeCeka();
    void dnevniGrafSvakiDan();
    void osBrojevaCijela();
    void natpisiStupaca_data();
    void natpisiStupaca();
    void kreniJedanDanPaF5();
    void novaNarudzbaJednomAlarm();
    void bezAutomatskogSamoNaZahtjev();
    void moderacija_data();
    void moderacija();
    void brisanjeRecenzije();
    void pravaRecenzija_data();
    void pravaRecenzija();
    void pretraga_data();
    void pretraga();
    void greskaBazePriOsvjezavanju();
    void greskaBazePriOtvaranju();
    void novac_data();
    void novac();
};

void TstDashboard::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
}

// The command logs in for module 60 and shows every panel as its procedure gives it.
void TstDashboard::otvaranje()
{
    PlocaSGlavnom p;
    p.g->GrafBoja = QColor(0xF0, 0xF8, 0xFF);
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    QCOMPARE(p.g->session().flag(60), 1);
    QCOMPARE(p.g->GPage->tabText(p.g->GPage->currentIndex()), u"  Kontrolna ploča  "_qs);
    QCOMPARE(f->OdDatuma->date(), QDate::currentDate().addDays(-30));
    QCOMPARE(f->DoDatuma->date(), QDate::currentDate());
    QCOMPARE(QApplication::focusWidget(), f->OdDatuma);
    QCOMPARE(p.g->upozorenja, QStringList());

    data::TFData& d = p.d();
    const QList<QPair<QTableView*, db::Dataset*>> panels{
        {f->gridSearch, d.DashSearch},           {f->gridMostViewed, d.DashMostViewed},
        {f->gridReview, d.DashReview},           {f->gridProdaja, d.DashProdajaPoArtiklu},
        {f->gridRezultatSearch, d.DashRezultatSearch}, {f->gridOrderLast, d.DashOrderLast},
        {f->gridNajKupac, d.DashNajKupac},       {f->gridLastRegistered, d.DashLastRegistered},
    };
    // The demo shop has something for every panel.
    for (const auto& [grid, skup] : panels) {
        QVERIFY2(skup->recordCount() > 0, qPrintable(skup->name()));
        QCOMPARE(grid->model()->rowCount(), skup->recordCount());
    }
    QStringList najnovije;
    for (int id = 14; id >= 1; --id) najnovije << QString::number(id);
    QCOMPARE(stupac(*d.DashOrderLast, u"Id"_qs), najnovije);
    QCOMPARE(f->gridOrderLast->model()->headerData(1, Qt::Horizontal).toString(), u"Naziv"_qs);
    QCOMPARE(f->gridNajKupac->model()->headerData(6, Qt::Horizontal).toString(), u"Br. nar."_qs);
    // The page of customers' messages is there but not shown.
    QVERIFY(!f->desno->isTabVisible(f->desno->indexOf(f->gridMessage->parentWidget())));

    // Side panel: the shop's totals.
    QCOMPARE(f->info(u"Korisnici"_qs)->text(), p.scalar(u"SELECT COUNT(*) FROM Korisnici"_qs).toString());
    QCOMPARE(f->info(u"Artikli"_qs)->text(), QLocale().toString(p.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt()));
    QCOMPARE(f->info(u"Narudzbe"_qs)->text(), u"14"_qs);
    QCOMPARE(f->info(u"NovaNarudzba"_qs)->text(), u"2"_qs);
    QCOMPARE(f->info(u"KupacOdustao"_qs)->text(), u"2"_qs);

    // Charts: the latest orders oldest first, the daily earnings and the two daily series.
    QList<qreal> iznosi;
    for (const QVariant& v : p.stupac(u"SELECT SveUkupno FROM (SELECT id, SveUkupno FROM OrderHead ORDER BY id DESC LIMIT 10) ORDER BY id"_qs))
        iznosi << v.toDouble();
    QCOMPARE(vrijednosti(f->ChartLastOrder), iznosi);
    QCOMPARE(vrijednosti(f->ChartOrder).size(), d.DashZaradaPoDanima->recordCount());
    QVERIFY(!vrijednosti(f->ChartOrder).isEmpty());
    const auto linije = f->ChartNew->series();
    QCOMPARE(linije.size(), 2);
    QCOMPARE(linije.at(0)->name(), u"Narudzbe"_qs);
    QCOMPARE(linije.at(1)->name(), u"Korisnici"_qs);
    // A point for every day of the range the window opens with.
    for (int serija : {0, 1}) QCOMPARE(poDanima(f->ChartNew, serija).size(), 31);
    for (QChart* c : {f->ChartOrder, f->ChartLastOrder, f->ChartNew}) QCOMPARE(c->backgroundBrush().color(), p.g->GrafBoja);

    // The demo shop does not refresh by itself.
    for (db::Dataset* s : d.dashboard()) QCOMPARE(p.osvjezavanje().interval(s), 0);

    // One instance: the command again shows the same tab.
    const int tabova = p.g->GPage->count();
    p.g->izvrsiNaredbu(u"GKontrolna"_qs);
    QCOMPARE(p.g->GPage->count(), tabova);
}

// The module's login does not wait for the dashboard's figures: they are read off the
// interface thread, the window stays responsive, and each panel fills when its rows come.
void TstDashboard::prijavaModulaNeCeka()
{
    Ploca p;
    SporaProcedura spora(u"Dash_ProdajaPoArtiklu"_qs, 2500);
    data::TFData& d = p.d();
    // The longest the event loop goes without turning, from the login on.
    qint64 najduza = 0;
    QElapsedTimer od;
    QTimer otkucaj;
    otkucaj.setInterval(10);
    connect(&otkucaj, &QTimer::timeout, [&] {
        najduza = qMax(najduza, od.restart());
    });
    od.start();
    otkucaj.start();

    QVERIFY(p.k.prijaviModul(kModul));
    QVERIFY(!d.DashProdajaPoArtiklu->isOpen());
    p.k.izvrsiNaredbu(u"GKontrolna"_qs);
    QWidget* tab = p.k.tabovi().value(0);
    TFDashBoard* f = tab ? tab->findChild<TFDashBoard*>() : nullptr;
    QVERIFY(f);
    QVERIFY(f->radi());
    QCOMPARE(f->gridProdaja->model()->rowCount(), 0);

    QSignalSpy osvjezeno(&p.osvjezavanje(), &DashOsvjezavanje::osvjezeno);
    QTRY_VERIFY_WITH_TIMEOUT(!f->radi(), 20000);
    otkucaj.stop();
    QVERIFY2(najduza < 1000, qPrintable(u"the event loop stood still for %1 ms"_qs.arg(najduza)));
    for (db::Dataset* s : d.dashboard()) QVERIFY2(s->isOpen(), qPrintable(s->name()));
    QVERIFY(d.DashProdajaPoArtiklu->recordCount() > 0);
    QCOMPARE(f->gridProdaja->model()->rowCount(), d.DashProdajaPoArtiklu->recordCount());
    QVERIFY(std::any_of(osvjezeno.cbegin(), osvjezeno.cend(),
                        [&](const QList<QVariant>& a) { return a.at(0).value<db::Dataset*>() == d.DashProdajaPoArtiklu; }));
    QCOMPARE(d.NarudzbaPrije, 14);
    QCOMPARE(p.k.upozorenja, QStringList());
}

// The daily counts: every day of the range has its point, 0 on a day without orders or
// registrations.
void TstDashboard::dnevniGrafSvakiDan()
{
    Ploca p;
    dvaDanaNarudzbi(p);
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    const QDate danas = QDate::currentDate();
    QMap<QDate, qreal> narudzbe, korisnici;
    for (int pomak = -30; pomak <= 0; ++pomak) {
        narudzbe.insert(danas.addDays(pomak), pomak == -20 || pomak == -3 ? 1 : 0);
        korisnici.insert(danas.addDays(pomak), pomak == -10 ? 1 : 0);
    }
    QCOMPARE(poDanima(f->ChartNew, 0), narudzbe);
    QCOMPARE(poDanima(f->ChartNew, 1), korisnici);
}

// The count axis of the daily chart is marked at whole numbers only.
void TstDashboard::osBrojevaCijela()
{
    Ploca p;
    dvaDanaNarudzbi(p);
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    f->window()->resize(1600, 1000);
    // The labels of the count axis are the only texts of the chart that are plain numbers.
    static const QRegularExpression broj(u"^\\d+$"_qs);
    auto brojevi = [&] {
        QStringList b = natpisi(f->ChartNew).filter(broj);
        std::sort(b.begin(), b.end(), [](const QString& a, const QString& c) { return a.toInt() < c.toInt(); });
        return b;
    };
    QTRY_COMPARE(brojevi(), (QStringList{u"0"_qs, u"1"_qs, u"2"_qs}));
}

void TstDashboard::natpisiStupaca_data()
{
    QTest::addColumn<QList<double>>("iznosi");
    QTest::addColumn<QStringList>("natpisi");
    QTest::addColumn<bool>("unutra");
    QTest::newRow("every bar holds its value") << QList<double>{800, 1000} << QStringList{u"800"_qs, u"1.000"_qs} << true;
    QTest::newRow("decimals as the tables write them")
        << QList<double>{1234.56, 1200} << QStringList{u"1.234,56"_qs, u"1.200"_qs} << true;
    QTest::newRow("a bar too low for its value") << QList<double>{1000, 2.5} << QStringList{u"1.000"_qs, u"2,5"_qs} << false;
}

// The values on the bars of the latest orders: written as the tables write numbers; white inside
// the bars while every bar holds its value, else above the bars in a dark colour.
void TstDashboard::natpisiStupaca()
{
    QFETCH(QList<double>, iznosi);
    QFETCH(QStringList, natpisi);
    QFETCH(bool, unutra);
    Ploca p;
    p.execute(u"DELETE FROM OrderHead"_qs);
    for (double iznos : iznosi) p.novaNarudzba(iznos);
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    f->window()->resize(1600, 1000);
    QCOMPARE(vrijednosti(f->ChartLastOrder), iznosi);

    auto* serija = qobject_cast<QAbstractBarSeries*>(f->ChartLastOrder->series().first());
    QBarSet* set = serija->barSets().first();
    QTRY_COMPARE(serija->labelsPosition(), unutra ? QAbstractBarSeries::LabelsInsideEnd : QAbstractBarSeries::LabelsOutsideEnd);
    if (unutra) QCOMPARE(set->labelColor().rgba(), QColor(Qt::white).rgba());
    else QVERIFY2(set->labelColor().lightness() < 100, qPrintable(set->labelColor().name()));
    QTRY_VERIFY2(std::all_of(natpisi.cbegin(), natpisi.cend(), [&](const QString& n) { return ::natpisi(f->ChartLastOrder).contains(n); }),
                 qPrintable(::natpisi(f->ChartLastOrder).join(u" | "_qs)));
}

// "Kreni" with a range of one day reads the dated figures of that day only; F5 reads all
// fourteen again and keeps the range.
void TstDashboard::kreniJedanDanPaF5()
{
    Ploca p;
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    data::TFData& d = p.d();
    // The day of the newest review, which has an order and a search as well.
    const QDate dan = QDate::fromString(p.scalar(u"SELECT date(MAX(Created)) FROM ArtikliReview"_qs).toString(), Qt::ISODate);
    QVERIFY(dan.isValid());
    const QStringList ostali = stupac(*d.DashRezultatSearch, u"id"_qs);
    const QStringList narudzbe = stupac(*d.DashOrderLast, u"Id"_qs);

    QSignalSpy osvjezeno(&p.osvjezavanje(), &DashOsvjezavanje::osvjezeno);
    f->OdDatuma->setDate(dan);
    f->DoDatuma->setDate(dan);
    // Enter in a date does what "Kreni" does.
    f->DoDatuma->setFocus();
    QTest::keyClick(f->DoDatuma, Qt::Key_Return);
    QTRY_VERIFY(!f->radi());
    QCOMPARE(osvjezeno.size(), 5);
    QCOMPARE(osvjezeno.at(0).at(0).value<db::Dataset*>(), d.DashSearch);
    QCOMPARE(osvjezeno.at(4).at(0).value<db::Dataset*>(), d.DashReview);

    const QDateTime od(dan, QTime(0, 0)), doDatuma(dan, QTime(23, 59, 59));
    QCOMPARE(d.DashSearch->paramValue(u"OdDatuma"_qs).toDateTime(), od);
    QCOMPARE(d.DashReview->paramValue(u"DoDatuma"_qs).toDateTime(), doDatuma);
    QCOMPARE(d.DashZaradaPoDanima->paramValue(u"StartDate"_qs).toDateTime(), od);
    const QString danTekst = dan.toString(Qt::ISODate);
    QStringList pojmovi;
    for (const QVariant& v : p.stupac(u"SELECT DISTINCT Term FROM SearchLog WHERE date(Created) = ? ORDER BY Term"_qs, {danTekst}))
        pojmovi << v.toString();
    QVERIFY(!pojmovi.isEmpty());
    QStringList trazeni = stupac(*d.DashSearch, u"term"_qs);
    trazeni.sort();
    QCOMPARE(trazeni, pojmovi);
    QStringList recenzije;
    for (const QVariant& v : p.stupac(u"SELECT id FROM ArtikliReview WHERE date(Created) = ? ORDER BY Created DESC, id DESC"_qs, {danTekst}))
        recenzije << v.toString();
    QCOMPARE(stupac(*d.DashReview, u"id"_qs), recenzije);
    QCOMPARE(stupac(*d.DashBrojNarudzbi, u"DatumNarudzbe"_qs), QStringList{danTekst});
    QCOMPARE(stupac(*d.DashZaradaPoDanima, u"DatumNarudzbe"_qs), QStringList{danTekst});
    QCOMPARE(vrijednosti(f->ChartOrder).size(), 1);
    QCOMPARE(qobject_cast<QLineSeries*>(f->ChartNew->series().at(0))->count(), 1);
    // The other lists do not depend on the dates.
    QCOMPARE(stupac(*d.DashRezultatSearch, u"id"_qs), ostali);
    QCOMPARE(stupac(*d.DashOrderLast, u"Id"_qs), narudzbe);

    // F5 anywhere in the window: all fourteen, the range kept.
    p.execute(u"INSERT INTO SearchLog (Term, Created, IpAddress, ProductResult, NewsResult, Suggestion) "
              "VALUES ('zvučnik', ?, '192.0.2.9', 3, 0, '')"_qs,
              {danTekst + u" 10:00:00"_qs});
    osvjezeno.clear();
    f->gridOrderLast->setFocus();
    QTest::keyClick(f->gridOrderLast, Qt::Key_F5);
    QTRY_VERIFY(!f->radi());
    QCOMPARE(osvjezeno.size(), 14);
    QCOMPARE(d.DashSearch->paramValue(u"OdDatuma"_qs).toDateTime(), od);
    QVERIFY(stupac(*d.DashSearch, u"term"_qs).contains(u"zvučnik"_qs));
    QCOMPARE(stupac(*d.DashRezultatSearch, u"Term"_qs).first(), u"zvučnik"_qs);
    QCOMPARE(stupac(*d.DashBrojNarudzbi, u"DatumNarudzbe"_qs), QStringList{danTekst});
    QCOMPARE(p.k.upozorenja, QStringList());
}

// With the automatic refresh on, an order placed between two refreshes raises the alarm and
// the balloon once.
void TstDashboard::novaNarudzbaJednomAlarm()
{
    Ploca p;
    p.automatski(1, 1);
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    data::TFData& d = p.d();
    for (db::Dataset* s : d.dashboard()) QCOMPARE(p.osvjezavanje().interval(s), 1000);
    QCOMPARE(d.NarudzbaPrije, 14);

    QSignalSpy osvjezeno(&p.osvjezavanje(), &DashOsvjezavanje::osvjezeno);
    auto narudzbeOsvjezene = [&] {
        int n = 0;
        for (const QList<QVariant>& s : osvjezeno) n += s.at(0).value<db::Dataset*>() == d.DashOrder;
        return n;
    };
    // A refresh without a new order shows nothing.
    QTRY_VERIFY_WITH_TIMEOUT(narudzbeOsvjezene() >= 1, 10000);
    QVERIFY(p.k.baloni.isEmpty());
    QCOMPARE(p.k.alarmi, 0);

    const int broj = p.novaNarudzba(123.45);
    QTRY_COMPARE_WITH_TIMEOUT(p.k.baloni.size(), 1, 10000);
    QCOMPARE(p.k.baloni.first().first, u"Nova narudžba!"_qs);
    QCOMPARE(p.k.baloni.first().second,
             u"Broj narudžbe: %1\r\nKorisnik: Kovačević Ivana\r\nIznos narudžbe :  123,45\u00A0€"_qs.arg(broj));
    QCOMPARE(p.k.alarmi, 1);
    QCOMPARE(d.NarudzbaPrije, broj);
    QCOMPARE(d.NarudzbaPoslije, broj);
    QTRY_COMPARE(d.DashOrder->recNo(), 0);
    QCOMPARE(vrijednosti(f->ChartLastOrder).last(), 123.45);

    // Two more refreshes of the same orders: still one balloon.
    const int vec = narudzbeOsvjezene();
    QTRY_VERIFY_WITH_TIMEOUT(narudzbeOsvjezene() >= vec + 2, 10000);
    QCOMPARE(p.k.baloni.size(), 1);
    QCOMPARE(p.k.upozorenja, QStringList());

    // Closing the datasets ends the automatic refresh.
    p.k.ZatvaranjeBaze();
    QCOMPARE(p.osvjezavanje().interval(d.DashOrder), 0);
}

// Without the automatic refresh orders arriving raise nothing until the user refreshes.
void TstDashboard::bezAutomatskogSamoNaZahtjev()
{
    Ploca p;
    p.automatski(0, 1);
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    QSignalSpy osvjezeno(&p.osvjezavanje(), &DashOsvjezavanje::osvjezeno);
    const int broj = p.novaNarudzba(10);
    p.novaNarudzba(20);
    QTest::qWait(2500);
    QCOMPARE(osvjezeno.size(), 0);
    QVERIFY(p.k.baloni.isEmpty());

    f->osvjeziSve();
    QTRY_VERIFY(!f->radi());
    QCOMPARE(p.k.baloni.size(), 1);
    QVERIFY(p.k.baloni.first().second.startsWith(u"Broj narudžbe: %1\r\n"_qs.arg(broj + 1)));
    QCOMPARE(p.d().NarudzbaPrije, broj + 1);
}

void TstDashboard::moderacija_data()
{
    QTest::addColumn<int>("prije");
    QTest::addColumn<bool>("odobri");
    QTest::addColumn<int>("poslije");
    QTest::addColumn<QString>("naredba");
    const QString da = u"UPDATE ArtikliReview SET Active = 1 WHERE sifra = ? AND Id = ?"_qs;
    const QString ne = u"UPDATE ArtikliReview SET Active = 0 WHERE sifra = ? AND Id = ?"_qs;
    QTest::newRow("approve a waiting review") << 0 << true << 1 << da;
    QTest::newRow("approve an approved review") << 1 << true << 1 << da;
    QTest::newRow("hide an approved review") << 1 << false << 0 << ne;
    QTest::newRow("hide a hidden review") << 0 << false << 0 << ne;
}

// The chosen review, found by its code and id as bound values (a quote in the code is data),
// and re-read in the list.
void TstDashboard::moderacija()
{
    QFETCH(int, prije);
    QFETCH(bool, odobri);
    QFETCH(int, poslije);
    QFETCH(QString, naredba);
    Ploca p;
    p.execute(u"INSERT INTO ArtikliReview (Sifra, CustomerId, Rating, ReviewTitle, Review, Active) "
              "VALUES ('X''1'' OR ''1''=''1', 1, 4, 'Naslov', 'Tekst recenzije', ?)"_qs,
              {prije});
    const int id = p.scalar(u"SELECT MAX(id) FROM ArtikliReview"_qs).toInt();
    const QVariantList ostali = p.stupac(u"SELECT Active FROM ArtikliReview WHERE id <> ? ORDER BY id"_qs, {id});
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    p.odaberiRecenziju(id);
    QCOMPARE(f->ReviewTitle->text(), u"Naslov"_qs);
    QCOMPARE(f->Review->toPlainText(), u"Tekst recenzije"_qs);
    QVERIFY(f->Odobri->isEnabled() && f->Zabrani->isEnabled() && f->Obrisi->isEnabled());

    p.izvrseno.clear();
    (odobri ? f->Odobri : f->Zabrani)->trigger();
    QVERIFY2(p.izvrseno.contains(naredba), qPrintable(p.izvrseno.join(u'\n')));
    QCOMPARE(p.scalar(u"SELECT Active FROM ArtikliReview WHERE id = ?"_qs, {id}).toInt(), poslije);
    QCOMPARE(p.stupac(u"SELECT Active FROM ArtikliReview WHERE id <> ? ORDER BY id"_qs, {id}), ostali);
    QVERIFY(p.recenzije().contains(qMakePair(id, poslije)));
    QCOMPARE(p.d().DashReview->value(u"id"_qs).toInt(), id);
    QCOMPARE(p.k.upozorenja, QStringList());
}

// Deleting asks first; on Yes the review goes from the shop and from the list.
void TstDashboard::brisanjeRecenzije()
{
    Ploca p;
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    const int id = p.d().DashReview->valueAt(0, u"id"_qs).toInt();
    const int prije = p.d().DashReview->recordCount();
    p.odaberiRecenziju(id);

    p.k.odgovori = {false};
    f->Obrisi->trigger();
    QCOMPARE(p.k.pitanja, QStringList{u"Jeste li sigurni da želite obrisati označeno?"_qs});
    QCOMPARE(p.scalar(u"SELECT COUNT(*) FROM ArtikliReview WHERE id = ?"_qs, {id}).toInt(), 1);

    p.izvrseno.clear();
    p.k.odgovori = {true};
    f->Obrisi->trigger();
    QVERIFY2(p.izvrseno.contains(u"DELETE FROM ArtikliReview WHERE id = ?"_qs), qPrintable(p.izvrseno.join(u'\n')));
    QCOMPARE(p.scalar(u"SELECT COUNT(*) FROM ArtikliReview WHERE id = ?"_qs, {id}).toInt(), 0);
    QTRY_VERIFY(!f->radi());
    QCOMPARE(p.d().DashReview->recordCount(), prije - 1);
    QVERIFY(!stupac(*p.d().DashReview, u"id"_qs).contains(QString::number(id)));
}

void TstDashboard::pravaRecenzija_data()
{
    QTest::addColumn<int>("izmjeni");
    QTest::addColumn<int>("obrisi");
    QTest::newRow("enter only") << 0 << 0;
    QTest::newRow("change") << 1 << 0;
    QTest::newRow("delete") << 0 << 1;
}

// The moderation follows the user's rights for the command, whatever calls it.
void TstDashboard::pravaRecenzija()
{
    QFETCH(int, izmjeni);
    QFETCH(int, obrisi);
    Ploca p;
    p.execute(u"UPDATE UserMenu SET Izmjeni = ?, Obrisi = ? WHERE Idg = ?"_qs, {izmjeni, obrisi, kKontrolna});
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    // Nothing chosen: nothing to moderate.
    QVERIFY(!f->Odobri->isEnabled() && !f->Zabrani->isEnabled() && !f->Obrisi->isEnabled());

    const int id = p.scalar(u"SELECT MIN(id) FROM ArtikliReview WHERE Active = 0"_qs).toInt();
    p.odaberiRecenziju(id);
    QCOMPARE(f->Odobri->isEnabled(), izmjeni == 1);
    QCOMPARE(f->Zabrani->isEnabled(), izmjeni == 1);
    QCOMPARE(f->Obrisi->isEnabled(), obrisi == 1);

    p.k.odgovori = {true};
    f->odobri();
    QCOMPARE(p.scalar(u"SELECT Active FROM ArtikliReview WHERE id = ?"_qs, {id}).toInt(), izmjeni);
    f->obrisiRecenziju();
    QCOMPARE(p.scalar(u"SELECT COUNT(*) FROM ArtikliReview WHERE id = ?"_qs, {id}).toInt(), 1 - obrisi);
    QTRY_VERIFY(!f->radi());
}

void TstDashboard::pretraga_data()
{
    QTest::addColumn<QString>("pojam");
    QTest::addColumn<QString>("upit");
    QTest::newRow("spaces") << u"usb kabel"_qs << u"usb%20kabel"_qs;
    QTest::newRow("letters and an ampersand") << u"miš & tipkovnica"_qs << u"mi%C5%A1%20%26%20tipkovnica"_qs;
    QTest::newRow("plus, hash, another parameter") << u"a+b#c&x=1"_qs << u"a%2Bb%23c%26x%3D1"_qs;
}

// A double click in the search results opens the shop's search page for the row's term.
void TstDashboard::pretraga()
{
    QFETCH(QString, pojam);
    QFETCH(QString, upit);
    Ploca p;
    p.execute(u"INSERT INTO SearchLog (Term, IpAddress, ProductResult, NewsResult, Suggestion) VALUES (?, '192.0.2.7', 0, 0, '')"_qs,
              {pojam});
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    p.f->lijevo->setCurrentWidget(f->gridRezultatSearch);
    QCOMPARE(f->gridRezultatSearch->model()->index(0, 1).data().toString(), pojam);
    const QRect red = f->gridRezultatSearch->visualRect(f->gridRezultatSearch->model()->index(0, 1));
    // As the window system delivers it: a click, then the second press as a double click.
    QTest::mouseClick(f->gridRezultatSearch->viewport(), Qt::LeftButton, {}, red.center());
    QTest::mouseDClick(f->gridRezultatSearch->viewport(), Qt::LeftButton, {}, red.center());
    QCOMPARE(p.adrese.size(), 1);
    QCOMPARE(p.adrese.first().toString(QUrl::FullyEncoded), u"https://demo.example/search.asp?upit="_qs + upit);
}

// A failed refresh is shown; the panels keep what they showed and the next refresh works.
void TstDashboard::greskaBazePriOsvjezavanju()
{
    Ploca p;
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    data::TFData& d = p.d();
    const QStringList prije = stupac(*d.DashRezultatSearch, u"id"_qs);
    p.execute(u"ALTER TABLE SearchLog RENAME TO SearchLogStari"_qs);
    f->osvjeziSve();
    QTRY_VERIFY(!f->radi());
    QCOMPARE(p.k.upozorenja.size(), 1);
    QVERIFY2(p.k.upozorenja.first().contains(u"SearchLog"_qs), qPrintable(p.k.upozorenja.first()));
    QCOMPARE(stupac(*d.DashRezultatSearch, u"id"_qs), prije);
    QCOMPARE(f->gridRezultatSearch->model()->rowCount(), prije.size());

    p.execute(u"ALTER TABLE SearchLogStari RENAME TO SearchLog"_qs);
    QSignalSpy osvjezeno(&p.osvjezavanje(), &DashOsvjezavanje::osvjezeno);
    f->osvjeziSve();
    QTRY_VERIFY(!f->radi());
    QCOMPARE(osvjezeno.size(), 14);
    QCOMPARE(p.k.upozorenja.size(), 1);
}

// A figure that cannot be read at the module's login is told once; the login goes on, the other
// panels open, and F5 opens the missing ones once they can be read.
void TstDashboard::greskaBazePriOtvaranju()
{
    Ploca p;
    p.execute(u"ALTER TABLE SearchLog RENAME TO SearchLogStari"_qs);
    TFDashBoard* f = p.otvori();
    QVERIFY(f);
    data::TFData& d = p.d();
    QCOMPARE(p.k.upozorenja.size(), 1);
    QVERIFY2(p.k.upozorenja.first().contains(u"SearchLog"_qs), qPrintable(p.k.upozorenja.first()));
    for (db::Dataset* s : d.dashboard())
        QVERIFY2(s->isOpen() == (s != d.DashSearch && s != d.DashRezultatSearch), qPrintable(s->name()));
    QCOMPARE(f->gridRezultatSearch->model()->rowCount(), 0);

    p.execute(u"ALTER TABLE SearchLogStari RENAME TO SearchLog"_qs);
    f->osvjeziSve();
    QTRY_VERIFY(!f->radi());
    for (db::Dataset* s : d.dashboard()) QVERIFY2(s->isOpen(), qPrintable(s->name()));
    QVERIFY(d.DashRezultatSearch->recordCount() > 0);
    QCOMPARE(f->gridRezultatSearch->model()->rowCount(), d.DashRezultatSearch->recordCount());
    QCOMPARE(p.k.upozorenja.size(), 1);
}

void TstDashboard::novac_data()
{
    QTest::addColumn<double>("iznos");
    QTest::addColumn<QString>("tekst");
    // Croatian separators; the sign after a space that does not break.
    QTest::newRow("short, padded to nine") << 5.0 << u"   5,00\u00A0€"_qs;
    QTest::newRow("thousands") << 1234.5 << u"1.234,50\u00A0€"_qs;
    QTest::newRow("rounded") << 19.999 << u"  20,00\u00A0€"_qs;
}

// The amount of the new-order balloon: money with two decimals, at least nine wide.
void TstDashboard::novac()
{
    QFETCH(double, iznos);
    QFETCH(QString, tekst);
    QCOMPARE(DashOsvjezavanje::novac(iznos), tekst);
}

QTEST_MAIN(TstDashboard)
#include "tst_dashboard.moc"
