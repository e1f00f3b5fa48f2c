// The article list's layout on the demo shop: "Izgled.ini" kept and restored with the filter,
// "Vrati izvorni izgled", the columns offered to administrators and others, the option captions
// and how the optional columns show their values.
#include "catalog/Online.h"
#include "catalog/OnlineStupci.h"
#include "common/System.h"
#include "support/ListaArtikala.h"
#include "ui/IzgledTablice.h"
#include "ui/ServerModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using catalog::TFOnline;
using namespace lista;

namespace {

// Compared as the whole list of notices, so a second notice or any change of wording fails the
// saving test.
const QString kSpremljeno = u"Korisnički prilagođeni izgled je uspješno spremljen!"_qs;
const QString kOprez =
    u"Oprez! Želite li vratiti izvorni izgled popisa artikala? Izmjene izgleda ovog popisa bit će obrisane, a popis zatvoren."_qs;

// The grid column of a field (or of its layout name when the field has two columns).
int stupac(const char* oznaka)
{
    // The position in stupciArtikala() serves as the logical column index, so it stays right after
    // the user drags columns. Where a header call wants a position on screen, callers pass the
    // result through visualIndex() first.
    const auto& s = catalog::stupciArtikala();
    for (int i = 0; i < s.size(); ++i)
        if (catalog::oznakaStupca(s.at(i)) == QLatin1String(oznaka)) return i;
    // Stops the whole run on a mistyped field name. Returning -1 would instead let the header and
    // model calls go on with an invalid column.
    qFatal("no column %s", oznaka);
}

QString datotekaIzgleda()
{
    // dir() drops the last part of the path: "/home/u/App" gives "/home/u/Izgled.ini", beside the
    // folder and not in it. A trailing slash in the folder's path would change that.
    return QFileInfo(common::AppDataFolder()).dir().filePath(u"Izgled.ini"_qs);
}

QByteArray procitaj(const QString& datoteka)
{
    // A file that can't be opened reads as empty, the same as an empty file, so a caller comparing
    // two readings should first check that the content is there.
    QFile f(datoteka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the grid's layout is: the columns in visual order, which are hidden, a width and the sort.
struct Stanje {
    // Indexed by visual position and holding logical columns: with columns 0, 1, 2 and the last
    // one dragged to the front it is 2, 0, 1. The list of hidden flags below is indexed by logical
    // column instead.
    QList<int> poredak;
    QList<bool> skriveni;
    int sirinaMp = 0;
    int sort = -1;
    Qt::SortOrder smjer = Qt::AscendingOrder;
    // Compares every member, so a field added to this struct tightens all the tests that compare
    // two states.
    bool operator==(const Stanje&) const = default;
};

// Returns a copy that owns its lists, so a state taken from one list window can still be compared
// after that window is closed.
Stanje stanje(TFOnline* f)
{
    const QHeaderView* h = f->grid->horizontalHeader();
    Stanje s;
    for (int v = 0; v < h->count(); ++v) s.poredak << h->logicalIndex(v);
    for (int l = 0; l < h->count(); ++l) s.skriveni << f->grid->isColumnHidden(l);
    // Qt reports 0 for the size of a hidden section, so this width means something only while
    // PriceMP is shown.
    s.sirinaMp = h->sectionSize(stupac("PriceMP"));
    s.sort = h->sortIndicatorSection();
    s.smjer = h->sortIndicatorOrder();
    return s;
}

// Runs fn on the column chooser once it is open (it is modal), then closes it with OK or Cancel.
class Izbor {
public:
    // Construct it before calling UrediIzbor(): that call doesn't return until the dialog closes,
    // and the timer fires from the dialog's own event loop. The object, and anything fn captures
    // by reference, must live until then.
    Izbor(std::function<void(ui::IzborStupaca*)> fn, bool prihvati)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, fn = std::move(fn), prihvati] {
            // Null while no modal window is open or while another kind is on top; the timer then
            // simply tries again 5 ms later.
            auto* d = qobject_cast<ui::IzborStupaca*>(QApplication::activeModalWidget());
            if (!d) return;
            // Stopped before fn runs, so the function is applied once even if it lets events
            // through.
            m_timer.stop();
            fn(d);
            prihvati ? d->accept() : d->reject();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

QStringList ponudjeni(ui::IzborStupaca* d)
{
    QStringList out;
    for (int i = 0; i < d->popis->count(); ++i) out << d->popis->item(i)->text();
    return out;
}

// Finds the first item with exactly this caption, not a field name. The item still belongs to the
// dialog's list, so the pointer is good only while the dialog exists.
QListWidgetItem* stavka(ui::IzborStupaca* d, const QString& naslov)
{
    for (int i = 0; i < d->popis->count(); ++i)
        if (d->popis->item(i)->text() == naslov) return d->popis->item(i);
    qFatal("no item %s", qPrintable(naslov));
}

}  // namespace

// Each test builds its own Trgovina, opens the list with otvori(), changes something through the
// grid or the file, and compares the result with the messages, SQL or layout the program produced.
// Qt Test runs initTestCase() once, then each test once per row of its _data function, with
// cleanup() after every row. All rows share one temporary home folder, so removing the layout file
// between them is what keeps them independent.
class TstOnlineIzgled : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void spremanjeIVracanje_data();
    void spremanjeIVracanje();
    void spremanjeNeuspjelo();
    void sirineStupaca();
    void vratiIzvorniIzgled_data();
    void vratiIzvorniIzgled();
    void stupciAdministratora_data();
    void stupciAdministratora();
    void urediIzbor();
    void nasloviOpcija_data();
    void nasloviOpcija();
    void prikazStupaca_data();
    void prikazStupaca();
    void sortPoSpojenomStupcu_data();
    void sortPoSpojenomStupcu();

private:
    // Deleted with its contents when the test object is destroyed, so it outlasts every test that
    // uses the folder.
    QTemporaryDir m_dom;
};

void TstOnlineIzgled::initTestCase()
{
    QVERIFY(m_dom.isValid());
    korisnikovaMapaU(m_dom);
    // Guards the real user's layout: if the redirection above failed, the tests would write to
    // that file and cleanup() would delete it.
    QVERIFY(datotekaIzgleda().startsWith(m_dom.path()));
}

void TstOnlineIzgled::cleanup()
{
    // Runs after failed rows too. The result is ignored because some tests leave no file; a folder
    // at this path is not removed by this call.
    QFile::remove(datotekaIzgleda());
}

void TstOnlineIzgled::spremanjeIVracanje_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("uvjeti");   // the count's conditions
    QTest::newRow("bez filtra") << QString() << u"Varijanta = 0"_qs;
    // The first value picks the branch in the test that sets the filter; the second is the
    // condition expected in the count statement, with the value left as a bound parameter.
    QTest::newRow("kategorija") << u"kategorija"_qs << u"Varijanta = 0 AND a.KateId = ?"_qs;
    QTest::newRow("pretraga") << u"pretraga"_qs << u"Varijanta = 0 AND a.id IN (SELECT value FROM json_each(?))"_qs;
}

void TstOnlineIzgled::spremanjeIVracanje()
{
    QFETCH(QString, filter);
    QFETCH(QString, uvjeti);
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QCOMPARE(f->datotekaIzgleda(), datotekaIzgleda());
    // Taken before any change, so that the later inequality proves the layout really differs from
    // the default. Without that, a restore that did nothing would pass.
    const Stanje zadano = stanje(f);

    QHeaderView* h = f->grid->horizontalHeader();
    // The steps from here touch every part of Stanje: hidden columns both ways, order, one width
    // and the sort.
    f->grid->setColumnHidden(stupac("KateId"), true);
    f->grid->setColumnHidden(stupac("RatingProsjek"), false);
    h->moveSection(h->visualIndex(stupac("artikl")), 0);
    h->resizeSection(stupac("PriceMP"), 133);
    h->setSortIndicator(stupac("artikl"), Qt::DescendingOrder);
    cekaj(f);
    if (filter == u"kategorija"_qs) {
        klikni(f->cxGrupe, f->cxGrupe->topLevelItem(0));
    } else if (filter == u"pretraga"_qs) {
        // Gives the term to the three articles with the lowest ids among those the list shows, so
        // the search has matches and the row check below holds.
        t.execute(u"INSERT INTO Artikli_Pojmovi (ArtiklId, Pojam) SELECT id, 'izgled-pojam' FROM Artikli WHERE Varijanta = 0 "
                  "ORDER BY id LIMIT 3"_qs);
        f->cxTrazi->setText(u"izgled-pojam"_qs);
        f->Trazi();
    }
    cekaj(f);
    QVariantList p;
    const QString broj = f->model()->upitBroja(&p);
    QCOMPARE(broj, t.upitBroja(uvjeti));
    const int redova = f->model()->rowCount();
    QVERIFY(redova > 0);
    const Stanje spremljeno = stanje(f);
    QVERIFY(!(spremljeno == zadano));

    f->SpremiIzbor();
    QCOMPARE(t.g->obavijesti, QStringList{kSpremljeno});
    QCOMPARE(t.g->upozorenja, QStringList());

    // Closed and opened again: the same columns and sort, read with one count and one page. The
    // filter stays in the file, but showing the list clears the filter: every article is listed.
    t.g->closeAllTabs();
    QVERIFY(!t.g->GPage->findChild<TFOnline*>());
    // Throws away the statements gathered so far, so the comparison below sees just those caused
    // by opening the list.
    t.uzmiNaredbe();
    f = t.otvori();
    QVERIFY(f);
    QVERIFY(stanje(f) == spremljeno);
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0"_qs));
    QVERIFY(!f->filtrirano());
    // Exactly two statements in this order. Applying the stored sort after a first load would show
    // up here as extra queries.
    QCOMPARE(t.uzmiNaredbe(), (QStringList{f->model()->upitBroja(), f->model()->upitStranice(0)}));
    QSettings ini(datotekaIzgleda(), QSettings::IniFormat);
    const std::optional<ui::ServerModel::Filter> uDatoteci = ui::IzgledTablice::ucitajFilter(ini, u"FOnline.grid"_qs);
    // The left side is false both when no filter is stored and when an empty one is, so the row
    // without a filter accepts either.
    QCOMPARE(uDatoteci.has_value() && !uDatoteci->isEmpty(), !filter.isEmpty());
    // Esc without a filter asks nothing.
    f->IskljuciFilter();
    QCOMPARE(t.g->pitanja, QStringList());
}

// The columns start wide enough for their content; the widths the user set come back after the
// list was closed, without "Spremi izbor", and nothing else of the layout does.
void TstOnlineIzgled::sirineStupaca()
{
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QHeaderView* h = f->grid->horizontalHeader();
    const QFontMetrics fm(f->grid->font());
    QVERIFY(h->sectionSize(stupac("artikl")) >= fm.averageCharWidth() * 45);
    for (int i = 0; i < h->count(); ++i) {
        const QString naslov = f->grid->model()->headerData(i, Qt::Horizontal).toString();
        // Strictly wider than the caption, so some room is left around the text. Hidden columns
        // are skipped because their size reads as 0.
        if (!f->grid->isColumnHidden(i)) QVERIFY2(h->sectionSize(i) > fm.horizontalAdvance(naslov), qPrintable(naslov));
    }
    const Stanje zadano = stanje(f);
    // Stanje holds the width of PriceMP alone, so a column the user didn't resize is checked
    // separately.
    const int sifra = h->sectionSize(stupac("sifra1"));

    h->resizeSection(stupac("PriceMP"), 133);
    // This move and the hiding below are made to be lost: without SpremiIzbor() only the width may
    // return.
    h->moveSection(h->visualIndex(stupac("artikl")), 0);
    f->grid->setColumnHidden(stupac("KateId"), true);
    t.g->closeAllTabs();
    // Lets events run until the old list is gone, so the next opening can't be satisfied by the
    // one just closed.
    QTRY_VERIFY(!t.g->GPage->findChild<TFOnline*>());

    f = t.otvori();
    QVERIFY(f);
    // Fetched again because the earlier header went away with the closed list.
    h = f->grid->horizontalHeader();
    // The default state with one width replaced, so a restored order, hidden column or sort fails
    // the comparison.
    Stanje ocekivano = zadano;
    ocekivano.sirinaMp = 133;
    QVERIFY(stanje(f) == ocekivano);
    QCOMPARE(h->sectionSize(stupac("sifra1")), sifra);
    QCOMPARE(t.g->upozorenja, QStringList());
}

void TstOnlineIzgled::spremanjeNeuspjelo()
{
    // A folder where the file should be: nothing can be written, and the user is told so.
    QVERIFY(QDir().mkpath(datotekaIzgleda()));
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    f->SpremiIzbor();
    // Removed before the checks, since a failing check returns at once and cleanup() can't delete
    // a folder. rmdir() succeeds only on an empty folder, so it also shows that nothing was
    // written inside.
    QVERIFY(QDir().rmdir(datotekaIzgleda()));
    QCOMPARE(t.g->obavijesti, QStringList());
    QCOMPARE(t.g->upozorenja.size(), 1);
    // Only the start of the message is fixed; the full text is printed if it differs.
    QVERIFY2(t.g->upozorenja.at(0).startsWith(u"Izgled nije spremljen"_qs), qPrintable(t.g->upozorenja.at(0)));
}

void TstOnlineIzgled::vratiIzvorniIzgled_data()
{
    QTest::addColumn<bool>("odgovor");
    QTest::newRow("ne") << false;
    QTest::newRow("da") << true;
}

void TstOnlineIzgled::vratiIzvorniIzgled()
{
    QFETCH(bool, odgovor);
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const int kat = stupac("KateId");
    f->grid->setColumnHidden(kat, true);
    klikni(f->cxGrupe, f->cxGrupe->topLevelItem(0));
    cekaj(f);
    f->SpremiIzbor();
    {
        // The file's other uses.
        QSettings s(datotekaIzgleda(), QSettings::IniFormat);
        // QSettings writes its changes out when destroyed, so this block must end before the raw
        // bytes are read below.
        s.setValue(u"Data/Putanja"_qs, u"/srv/podaci"_qs);
        s.setValue(u"FNarudzbe.grid/stupci"_qs, QStringList{u"id"_qs, u"Datum"_qs});
    }
    const QByteArray prije = procitaj(datotekaIzgleda());
    QVERIFY(prije.contains("[FOnline.grid]"));

    // Becomes null when the list is deleted, which a plain pointer can't show.
    QPointer<TFOnline> lista(f);
    // Set before the call because the question is asked, and answered, inside it.
    t.g->odgovori = {odgovor};
    f->VratiIzvorniIzgled();
    QCOMPARE(t.g->pitanja, QStringList{kOprez});
    if (!odgovor) {
        // Gives a deferred close time to happen; checked at once, the list would still exist even
        // if it had been scheduled for deletion.
        QTest::qWait(20);
        QVERIFY(lista);
        QCOMPARE(procitaj(datotekaIzgleda()), prije);
        QVERIFY(f->grid->isColumnHidden(kat));
        return;
    }
    // The list's tab closes at once, the list right after; the database stays open.
    QCOMPARE(t.g->GPage->count(), 0);
    QTRY_VERIFY(!lista);
    QVERIFY(t.g->prijavljen());
    {
        QSettings s(datotekaIzgleda(), QSettings::IniFormat);
        // The list's whole group is gone, with its filter, while the groups of other users of the
        // file remain.
        QCOMPARE(s.childGroups(), (QStringList{u"Data"_qs, u"FNarudzbe.grid"_qs}));
        QCOMPARE(s.value(u"Data/Putanja"_qs).toString(), u"/srv/podaci"_qs);
        QCOMPARE(s.value(u"FNarudzbe.grid/stupci"_qs).toStringList(), (QStringList{u"id"_qs, u"Datum"_qs}));
    }
    // Opened again: the default layout, no filter.
    f = t.otvori();
    QVERIFY(f);
    QVERIFY(!f->grid->isColumnHidden(kat));
    QVERIFY(!f->filtrirano());
    QCOMPARE(f->model()->upitBroja(), t.upitBroja(u"Varijanta = 0"_qs));
}

void TstOnlineIzgled::stupciAdministratora_data()
{
    QTest::addColumn<int>("admin");
    QTest::newRow("administrator") << 1;
    QTest::newRow("djelatnik") << 0;
}

void TstOnlineIzgled::stupciAdministratora()
{
    QFETCH(int, admin);
    // A layout stored by an administrator on this computer shows Dodao and Obnovio.
    {
        QSettings s(datotekaIzgleda(), QSettings::IniFormat);
        // The names are in the stored order and the hidden list below is empty, so nothing in the
        // file hides Dodao or Obnovio. If they are hidden, the user's role did it.
        s.setValue(u"FOnline.grid/stupci"_qs, QStringList{u"id"_qs, u"Dodao"_qs, u"Obnovio"_qs, u"sifra1"_qs});
        s.setValue(u"FOnline.grid/skriveni"_qs, QStringList());
    }
    Trgovina t;
    // Both rows use the same user and change its flag before the list is opened; the session check
    // below confirms that the new value was picked up.
    t.execute(u"UPDATE Users SET Admin = ? WHERE Naziv = ?"_qs, {admin, kAdmin});
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QCOMPARE(t.g->session().UserAdmin, admin);
    QCOMPARE(f->grid->isColumnHidden(stupac("Dodao")), admin != 1);
    QCOMPARE(f->grid->isColumnHidden(stupac("Obnovio")), admin != 1);
    QVERIFY(f->grid->isColumnHidden(stupac("ManufactureId")));

    QStringList popis;
    // Closed with Cancel, so reading the captions leaves the layout alone. The list it fills is
    // declared first because the lambda holds a reference to it.
    Izbor izbor([&](ui::IzborStupaca* d) { popis = ponudjeni(d); }, false);
    f->UrediIzbor();
    // Without this, the checks for absent captions would pass even if the chooser had never been
    // read.
    QVERIFY(!popis.isEmpty());
    QCOMPARE(popis.contains(u"Dodao"_qs), admin == 1);
    QCOMPARE(popis.contains(u"Obnovio"_qs), admin == 1);
    for (const QString& nikad : {u"ManufactureId"_qs, u"Redovna"_qs, u"Kartice"_qs, u"kataloski"_qs})
        QVERIFY2(!popis.contains(nikad), qPrintable(nikad));
    for (const QString& da : {u"Id"_qs, u"Šifra"_qs, u"Ocjena"_qs, u"Varijanta"_qs, u"Besplatna dostava"_qs,
                              u"Uvjeti plaćanja i preuzimanja"_qs, u"Pretvorba Mjere"_qs})
        QVERIFY2(popis.contains(da), qPrintable(da));
}

void TstOnlineIzgled::urediIzbor()
{
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const int ocjena = stupac("RatingProsjek"), uvjeti = stupac("Shipping"), kat = stupac("KateId");
    // The starting states are checked first, so each tick set below is a real change and not a
    // confirmation of the default.
    QVERIFY(f->grid->isColumnHidden(ocjena));
    QVERIFY(f->grid->isColumnHidden(uvjeti));
    QVERIFY(!f->grid->isColumnHidden(kat));
    Izbor izbor(
        [](ui::IzborStupaca* d) {
            stavka(d, u"Ocjena"_qs)->setCheckState(Qt::Checked);
            stavka(d, u"Uvjeti plaćanja i preuzimanja"_qs)->setCheckState(Qt::Checked);
            stavka(d, u"Kat"_qs)->setCheckState(Qt::Unchecked);
        },
        true);
    f->UrediIzbor();
    QVERIFY(!f->grid->isColumnHidden(ocjena));
    QVERIFY(!f->grid->isColumnHidden(uvjeti));
    QVERIFY(f->grid->isColumnHidden(kat));
    // The other column over Shipping stays as it was.
    QVERIFY(f->grid->isColumnHidden(stupac("BesplatnaDostava")));

    // The code stays where it is; other columns move.
    QHeaderView* h = f->grid->horizontalHeader();
    const int sifra = stupac("sifra1");
    // Both arguments are visual positions. Whether the header refuses the move or undoes it, the
    // code must end up at position 1.
    h->moveSection(h->visualIndex(sifra), 6);
    QCOMPARE(h->visualIndex(sifra), 1);
    h->moveSection(h->visualIndex(stupac("artikl")), 0);
    QCOMPARE(h->visualIndex(stupac("artikl")), 0);
}

void TstOnlineIzgled::nasloviOpcija_data()
{
    QTest::addColumn<QString>("polje");
    QTest::addColumn<QString>("kljuc");      // in section "Artikli"; empty: not in the file
    QTest::addColumn<QString>("naslov");
    // The key is the field name for the Opcija fields, but the field name with "Titl" added for
    // the number and text ones. The rows without a key expect the built-in caption, such as
    // "Opcija 10".
    QTest::newRow("opcija iz datoteke") << u"Opcija3"_qs << u"Opcija3"_qs << u"Boja"_qs;
    QTest::newRow("opcija bez kljuca") << u"Opcija10"_qs << QString() << u"Opcija 10"_qs;
    QTest::newRow("broj iz datoteke") << u"OpcijaFloat1"_qs << u"OpcijaFloat1Titl"_qs << u"Težina bruto"_qs;
    QTest::newRow("broj bez kljuca") << u"OpcijaFloat2"_qs << QString() << u"Opcija broj 2"_qs;
    QTest::newRow("tekst iz datoteke") << u"OpcijaText2"_qs << u"OpcijaText2Titl"_qs << u"Napomena kupca"_qs;
    QTest::newRow("tekst bez kljuca") << u"OpcijaText1"_qs << QString() << u"Opcija text 1"_qs;
}

void TstOnlineIzgled::nasloviOpcija()
{
    QFETCH(QString, polje);
    QFETCH(QString, kljuc);
    QFETCH(QString, naslov);
    Trgovina t;
    // Replaced before the list is opened, with a file in the shop's own folder, so a caption is
    // found only if the row sets it on the next line.
    t.g->QelIni = std::make_unique<QSettings>(t.dir.filePath(u"qel.ini"_qs), QSettings::IniFormat);
    if (!kljuc.isEmpty()) t.g->QelIni->setValue(u"Artikli/"_qs + kljuc, naslov);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    // The temporary byte array lives until the end of the statement, so the pointer stays valid
    // throughout the call.
    const int c = stupac(polje.toLatin1().constData());
    QCOMPARE(f->grid->model()->headerData(c, Qt::Horizontal).toString(), naslov);
    // The chooser offers it under that caption.
    QStringList popis;
    Izbor izbor([&](ui::IzborStupaca* d) { popis = ponudjeni(d); }, false);
    f->UrediIzbor();
    QVERIFY(popis.contains(naslov));
}

void TstOnlineIzgled::prikazStupaca_data()
{
    QTest::addColumn<QVariant>("shipping");
    QTest::addColumn<QVariant>("ocjena");
    QTest::addColumn<QString>("uvjeti");
    QTest::addColumn<int>("besplatna");   // check state
    QTest::addColumn<QString>("zvjezdice");
    // An invalid QVariant, bound as SQL NULL; it must look different from 0, which still has a
    // text and five empty stars.
    const QVariant null;
    QTest::newRow("0") << QVariant(0) << QVariant(0.0) << u"Plaća se dostava"_qs << int(Qt::Unchecked) << u"☆☆☆☆☆"_qs;
    // The only value of Shipping that ticks the free delivery column. The rating goes to the
    // nearest whole star: 3.6 fills four, and 2.4 further down fills two.
    QTest::newRow("1") << QVariant(1) << QVariant(3.6) << u"Ne plaća se dostava"_qs << int(Qt::Checked) << u"★★★★☆"_qs;
    QTest::newRow("2") << QVariant(2) << QVariant(5.0) << u"Obavezno se plaća dostava"_qs << int(Qt::Unchecked) << u"★★★★★"_qs;
    QTest::newRow("3") << QVariant(3) << QVariant(2.4) << u"Preuzimanje samo u poslovnici"_qs << int(Qt::Unchecked) << u"★★☆☆☆"_qs;
    // A code with no text is shown as the number itself, and a rating above the scale stops at
    // five stars.
    QTest::newRow("izvan raspona") << QVariant(9) << QVariant(7.5) << u"9"_qs << int(Qt::Unchecked) << u"★★★★★"_qs;
    QTest::newRow("prazno") << null << null << QString() << int(Qt::Unchecked) << QString();
}

void TstOnlineIzgled::prikazStupaca()
{
    QFETCH(QVariant, shipping);
    QFETCH(QVariant, ocjena);
    QFETCH(QString, uvjeti);
    QFETCH(int, besplatna);
    QFETCH(QString, zvjezdice);
    Trgovina t;
    // Taken from the articles with Varijanta = 0 because the list shows just those; the values are
    // written before opening so that the loaded page already has them.
    const qint64 id = t.scalar(u"SELECT MIN(id) FROM Artikli WHERE Varijanta = 0"_qs).toLongLong();
    t.execute(u"UPDATE Artikli SET Shipping = ?, RatingProsjek = ? WHERE id = ?"_qs, {shipping, ocjena, id});
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const int r = f->model()->red(id);
    QVERIFY(r >= 0);
    const auto prikaz = [&](const char* s, int role = Qt::DisplayRole) { return f->grid->model()->index(r, stupac(s)).data(role); };
    QCOMPARE(prikaz("Shipping").toString(), uvjeti);
    QCOMPARE(prikaz("BesplatnaDostava", Qt::CheckStateRole).toInt(), besplatna);
    // No text beside the tick box, even though the column reads the same field as the one with the
    // delivery terms.
    QCOMPARE(prikaz("BesplatnaDostava").toString(), QString());
    QCOMPARE(prikaz("RatingProsjek").toString(), zvjezdice);
}

void TstOnlineIzgled::sortPoSpojenomStupcu_data()
{
    QTest::addColumn<QString>("polje");
    QTest::addColumn<QString>("izraz");
    // The second value is the expression expected in ORDER BY: the name column of the joined
    // table, not the grid's field name.
    QTest::newRow("proizvodjac") << u"ManufactureNaziv"_qs << u"m.Naziv"_qs;
    QTest::newRow("vrsta prodaje") << u"VrstaProdajeNaziv"_qs << u"vp.Vrsta"_qs;
    QTest::newRow("pakiranje mjera") << u"PakKolMjeraNaziv"_qs << u"PakKolMjera.Mjera"_qs;
    QTest::newRow("pretvorba mjere") << u"PretvorbaMjereNaziv"_qs << u"PretvorbaMjera.Mjera"_qs;
}

void TstOnlineIzgled::sortPoSpojenomStupcu()
{
    QFETCH(QString, polje);
    QFETCH(QString, izraz);
    Trgovina t;
    TFOnline* f = t.otvori();
    QVERIFY(f);
    const int c = stupac(polje.toLatin1().constData());
    f->grid->setColumnHidden(c, false);
    f->grid->horizontalHeader()->setSortIndicator(c, Qt::DescendingOrder);
    cekaj(f);
    QCOMPARE(t.g->upozorenja, QStringList());
    // The whole statement is compared, here ending for the first row in "ORDER BY m.Naziv DESC,
    // a.id ASC LIMIT ? OFFSET ?". The id breaks ties between equal names, so that rows don't
    // repeat or vanish between pages.
    const QString sql = u"SELECT "_qs + t.g->FData4->ADOArtikliOdabir() + u" FROM "_qs + t.izvor() + u" WHERE Varijanta = 0 ORDER BY "_qs
                        + izraz + u" DESC, a.id ASC LIMIT ? OFFSET ?"_qs;
    QCOMPARE(f->model()->upitStranice(0), sql);
    // The rows in the database's order of that statement.
    const db::ResultSet rs = t.g->FData->Baza.query(sql, {5, 0});
    QCOMPARE(rs.size(), 5);
    for (int r = 0; r < rs.size(); ++r) QCOMPARE(f->model()->kljuc(r).toLongLong(), rs.value(r, u"id"_qs).toLongLong());
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// moc code for a Q_OBJECT class declared in a source file.
QTEST_MAIN(TstOnlineIzgled)
#include "tst_online_izgled.moc"
