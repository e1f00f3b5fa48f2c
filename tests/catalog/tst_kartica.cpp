/*
 * Drives the article card as a user would, through key strokes, combo choices, button clicks and
 * the close box, and checks both what the card shows and what the database holds afterwards. A
 * test builds its own Trgovina, a fresh demo shop with a logged-in main window g, makes a card
 * with kartica(), calls otvori(id) or novi() on it and shows it before typing. Questions and
 * warnings are read from lists on g: tests fill odgovori before an action that may ask, then
 * compare pitanja and upozorenja with the exact texts expected. SQL run through Trgovina bypasses
 * the card, so it both prepares data and proves what was or was not stored.
 */
#include "catalog/Artikl.h"
#include "catalog/Kontrole.h"
#include "catalog_detail/Rjecnik.h"
#include "common/Lozinka.h"
#include "common/Secrets.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Glavna.h"
#include "shell/Prijava.h"
#include "support/GlavnaTest.h"
#include "support/Prijava.h"
#include "ui/Vezani.h"

#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using catalog::TFArtikl;

namespace {

const QString kAdmin = u"admin"_qs;
const QString kLozinka = u"Kartica-lozinka-1"_qs;
// Compared whole with the question the main window recorded, so a changed letter or space in the
// card's text fails the tests that expect it.
const QString kPitanje = u"Želite li potvrditi promjene koje ste napravili?"_qs;
// The message names all six fields whichever of them is empty. It is compared character by
// character, including the "\n\r" pairs and the order of the names.
const QString kObavezna = u"Niste popunili sve parametre!\n\r\n\rObavezna polja su:\n\rŠifra artikla, Naziv artikla, Porez, "
                          "MP Cijena, Kategorija i Podkategorija"_qs;

// The demo shop in a temporary file with the main window logged in to it.
struct Trgovina : PrijavljenaTrgovina {
    Trgovina() : PrijavljenaTrgovina(kLozinka, {}, kAdmin) {}
    // The first demo article and its code.
    qint64 id() { return scalar(u"SELECT MIN(id) FROM Artikli"_qs).toLongLong(); }
    QString sifra() { return scalar(u"SELECT sifra FROM Artikli WHERE id = ?"_qs, {id()}).toString(); }
    // Makes a card that is not yet loaded: call otvori() or novi() on it next. Cards made from one
    // Trgovina share the main window, its session and its database, so a second card sees what the
    // first one saved. Declare the card after the Trgovina so that it is destroyed first.
    std::unique_ptr<TFArtikl> kartica()
    {
        auto f = std::make_unique<TFArtikl>(*g, shell::Prava{1, 1, 1, 1});
        return f;
    }
};

// Finds a descendant of `f` by type and object name, however deeply nested, and never returns
// null. A missing widget ends the whole run through qFatal, because the QtTest check macros return
// without a value and cannot be used in a function that has a result. With W = QWidget the name
// alone decides.
template <class W>
W* nadji(QWidget* f, const char* name)
{
    W* w = f->findChild<W*>(QLatin1String(name));
    if (!w) qFatal("no %s", name);
    return w;
}

// Types into an edit as a user does and confirms with Enter.
void upisi(QWidget* f, const char* name, const QString& tekst)
{
    auto* e = nadji<QLineEdit>(f, name);
    e->setFocus();
    // The first typed character replaces the selection. An empty `tekst` would therefore leave the
    // old value in place, which is why emptying a field goes through isprazni().
    e->selectAll();
    QTest::keyClicks(e, tekst);
    // Return makes a QLineEdit emit editingFinished while the focus stays in the field, so the
    // value is confirmed without leaving it.
    QTest::keyClick(e, Qt::Key_Return);
}

// Deletes what an edit holds as a user does and confirms with Enter.
void isprazni(QWidget* f, const char* name)
{
    auto* e = nadji<QLineEdit>(f, name);
    e->setFocus();
    e->selectAll();
    // With everything selected one Backspace empties the field; in a field that is already empty
    // it changes nothing.
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Return);
}

// Chooses the item with data `v` (or text `v`) in a combo as a user does.
void odaberi(QWidget* f, const char* name, const QVariant& v, bool poTekstu = false)
{
    auto* c = nadji<QComboBox>(f, name);
    // Item data and item text are different keys: for cxJezik the data is "en" while the text is
    // "English". Callers pass the stored value unless they set `poTekstu`.
    const int i = poTekstu ? c->findText(v.toString()) : c->findData(v);
    if (i < 0) qFatal("%s: no item %s", name, qPrintable(v.toString()));
    c->setCurrentIndex(i);
    // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user, so
    // it is emitted by hand. It goes out even when the item was already current, as when the same
    // language is chosen again.
    emit c->activated(i);
}

// Reads what the user sees, not the stored value: a price of 151.23 comes back as "151,23", and a
// combo gives its item's text. The run ends with qFatal when the widget is missing and also when
// it is of a kind not handled here; qobject_cast of a null pointer gives null, so both cases reach
// the last line.
QString tekst(QWidget* f, const char* name)
{
    QWidget* w = f->findChild<QWidget*>(QLatin1String(name));
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    qFatal("no %s", name);
}

// The mandatory mark has no flag on the widget; it is recognised by the palette's Base colour
// being exactly bojaObaveznog().
bool oznaceno(QWidget* f, const char* name)
{
    return nadji<QWidget>(f, name)->palette().color(QPalette::Base) == ui::bojaObaveznog();
}

// Waits until the window is active. Before that, setFocus() does not deliver focus events, and the
// tests depend on those: the code check runs when ESifra loses the focus, and a memo hands over
// its text in the same way.
void prikazi(QWidget* f)
{
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
}

}  // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data fills a table, and
// the slot of the same name then runs once for each row of it. No state is carried between tests,
// since they build their own Trgovina.
class TstKartica : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests and sends QStandardPaths to separate test locations, so nothing
    // written there mixes with the user's own files. It has to happen before the first Trgovina is
    // built.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void urediCijenuKategorijuIPrijevod();
    void noviSPostojecomSifrom();
    void noviBezObaveznihPolja_data();
    void noviBezObaveznihPolja();
    void noviBezSifre_data();
    void noviBezSifre();
    void opisNepotpunogArtikla();
    void osvjezi_data();
    void osvjezi();
    void oznakePolja();
    void brojIzvanRaspona_data();
    void brojIzvanRaspona();
    void spremanjeBiljeziVrijeme();
    void noviArtiklSpremljen();
    void postojecaSifraNaSpremanju();
    void neuspjeloSpremanje_data();
    void neuspjeloSpremanje();
    void jezici_data();
    void jezici();
    void prijevodOstajePriPromjeniJezika();
    void zatvaranje_data();
    void zatvaranje();
    void napomene();
    void nedostupnoJeOnemoguceno();
    void rjecniciIzKartice_data();
    void rjecniciIzKartice();
};

// Follows one article through a whole edit: price, category and English name on a first card, the
// database after saving, then a second card that must show the same values.
void TstKartica::urediCijenuKategorijuIPrijevod()
{
    Trgovina t;
    const qint64 id = t.id();
    const QString sifra = t.sifra();
    const QString hrNaziv = t.scalar(u"SELECT artikl FROM Artikli WHERE id = ?"_qs, {id}).toString();
    const QString enNaziv = t.scalar(u"SELECT Artikl FROM Artikli_Lang WHERE Sifra = ? AND Jezik = 'en'"_qs, {sifra}).toString();
    // The test tells the languages apart by the article's name, so the demo data must hold an
    // English name that differs from the Croatian one.
    QVERIFY(!enNaziv.isEmpty() && enNaziv != hrNaziv);
    const int kateId = t.scalar(u"SELECT KateId FROM Artikli WHERE id = ?"_qs, {id}).toInt();
    // A main category has PodkateId 0, and a subcategory carries its parent's KateId there. The
    // lowest main category other than the article's present one is taken, so choosing it is a real
    // change.
    const int novaKate = t.scalar(u"SELECT MIN(KateId) FROM Kategorije WHERE PodkateId = 0 AND KateId <> ?"_qs, {kateId}).toInt();
    const QString novaPodNaziv =
        t.scalar(u"SELECT KateNaziv FROM Kategorije WHERE PodkateId = ? ORDER BY KateId DESC LIMIT 1"_qs, {novaKate}).toString();
    const int novaPod = t.scalar(u"SELECT KateId FROM Kategorije WHERE KateNaziv = ?"_qs, {novaPodNaziv}).toInt();
    QStringList podkategorije;
    // scalar() gives one value, so the names are read one at a time, the offset walking through
    // the rows in name order. The count is read once, when the loop starts.
    for (int i = 0, n = t.scalar(u"SELECT COUNT(*) FROM Kategorije WHERE PodkateId = ?"_qs, {novaKate}).toInt(); i < n; ++i)
        podkategorije << t.scalar(u"SELECT KateNaziv FROM Kategorije WHERE PodkateId = ? ORDER BY KateNaziv LIMIT 1 OFFSET ?"_qs,
                                  {novaKate, i})
                             .toString();
    // With a single subcategory the later comparison would say little about which ones the combo
    // offers.
    QVERIFY(podkategorije.size() > 1);

    {
        auto f = t.kartica();
        QVERIFY(f->otvori(id));
        prikazi(f.get());
        // An existing article opens with the focus in its code although the code is read-only
        // there.
        QCOMPARE(QApplication::focusWidget(), nadji<QWidget>(f.get(), "ESifra"));
        QVERIFY(nadji<QLineEdit>(f.get(), "ESifra")->isReadOnly());
        QVERIFY(f->windowTitle().startsWith(hrNaziv + u" - Obnova: "_qs));
        QCOMPARE(tekst(f.get(), "EArtikl"), hrNaziv);
        QVERIFY(!f->noviArtikl());

        // The price: the rules recompute the margins, shown with at most two decimals.
        upisi(f.get(), "EPdv", u"25"_qs);
        upisi(f.get(), "ENabavna", u"100"_qs);
        upisi(f.get(), "EMPCijena", u"151,23"_qs);
        QVERIFY2(f->isVisible(), "Enter in an edit must not close the card");
        // 151.23 with 25 % tax is 151.23 / 1.25 = 120.984 without it. Less the purchase price of
        // 100 this leaves 20.984, and since the purchase price is 100 the percentage is the same
        // number. The fields show 20,98; the column keeps the third decimal, as checked after the
        // save.
        QCOMPARE(tekst(f.get(), "EMarza"), u"20,98"_qs);
        QCOMPARE(tekst(f.get(), "EIznosMarze"), u"20,98"_qs);
        QVERIFY(nadji<QLineEdit>(f.get(), "EIznosMarze")->isReadOnly());

        // The category: the subcategory is emptied and only the new category's are offered.
        odaberi(f.get(), "EKategorije", novaKate);
        QCOMPARE(tekst(f.get(), "EPodkategorije"), QString());
        auto* pod = nadji<QComboBox>(f.get(), "EPodkategorije");
        QStringList ponudjene;
        for (int i = 0; i < pod->count(); ++i) ponudjene << pod->itemText(i);
        // Both lists are compared in name order, so the order in which the combo offers its items
        // does not matter here.
        ponudjene.sort();
        QCOMPARE(ponudjene, podkategorije);
        odaberi(f.get(), "EPodkategorije", novaPod);

        // The English name.
        QVERIFY(nadji<QComboBox>(f.get(), "cxJezik")->isEnabled());
        odaberi(f.get(), "cxJezik", u"en"_qs);
        // Choosing a language re-reads the text fields from the translation's row, so the same
        // EArtikl edit now shows and writes Artikli_Lang.
        QCOMPARE(tekst(f.get(), "EArtikl"), enNaziv);
        upisi(f.get(), "EArtikl", u"Renamed laptop"_qs);

        nadji<QPushButton>(f.get(), "Spremi")->click();
        // The card hides itself only after a successful save; the tests use isVisible() as the
        // sign of success or refusal.
        QVERIFY(!f->isVisible());
        QCOMPARE(t.g->upozorenja, QStringList());
    }
    QCOMPARE(t.scalar(u"SELECT PriceMP FROM Artikli WHERE id = ?"_qs, {id}).toDouble(), 151.23);
    // Rounded in SQL to three decimals because the stored margin is a computed floating-point
    // number: 20.984, not the 20,98 shown.
    QCOMPARE(t.scalar(u"SELECT ROUND(Marza, 3) FROM Artikli WHERE id = ?"_qs, {id}).toDouble(), 20.984);
    QCOMPARE(t.scalar(u"SELECT KateId FROM Artikli WHERE id = ?"_qs, {id}).toInt(), novaKate);
    QCOMPARE(t.scalar(u"SELECT PodKateId FROM Artikli WHERE id = ?"_qs, {id}).toInt(), novaPod);
    // The name typed in English must not touch the Croatian one, which lives in Artikli itself.
    QCOMPARE(t.scalar(u"SELECT artikl FROM Artikli WHERE id = ?"_qs, {id}).toString(), hrNaziv);
    QCOMPARE(t.scalar(u"SELECT Artikl FROM Artikli_Lang WHERE Sifra = ? AND Jezik = 'en'"_qs, {sifra}).toString(), u"Renamed laptop"_qs);

    // Reopened: every value as saved, in the working language chosen last.
    auto f = t.kartica();
    QVERIFY(f->otvori(id));
    prikazi(f.get());
    // The language chosen on the first card stays in the session, so a new card of the same
    // Trgovina starts in it. That is why the name below is the translation until "hr" is chosen
    // again.
    QCOMPARE(tekst(f.get(), "cxJezik"), u"English"_qs);
    QCOMPARE(tekst(f.get(), "EArtikl"), u"Renamed laptop"_qs);
    QCOMPARE(tekst(f.get(), "EMPCijena"), u"151,23"_qs);
    QCOMPARE(tekst(f.get(), "EMarza"), u"20,98"_qs);
    QCOMPARE(tekst(f.get(), "EPodkategorije"), novaPodNaziv);
    odaberi(f.get(), "cxJezik", u"hr"_qs);
    QCOMPARE(tekst(f.get(), "EArtikl"), hrNaziv);
    nadji<QPushButton>(f.get(), "Zatvori")->click();
    QVERIFY(!f->isVisible());
}

// The code is checked when its field loses the focus, not at the save. Moving the focus to EArtikl
// triggers the check, and a refused code pulls the focus back to ESifra.
void TstKartica::noviSPostojecomSifrom()
{
    Trgovina t;
    auto f = t.kartica();
    f->novi();
    prikazi(f.get());
    QVERIFY(f->noviArtikl());
    QVERIFY(!nadji<QLineEdit>(f.get(), "ESifra")->isReadOnly());

    // An empty code.
    nadji<QWidget>(f.get(), "EArtikl")->setFocus();
    QCOMPARE(t.g->upozorenja, QStringList{u"Upišite šifru"_qs});
    QCOMPARE(QApplication::focusWidget(), nadji<QWidget>(f.get(), "ESifra"));

    // A code of another article, in other letters' case: said, and the user may go on.
    t.g->upozorenja.clear();
    // Typed without selecting first, since the field is still empty. The lower-case form must
    // still be recognised as the existing code.
    QTest::keyClicks(nadji<QLineEdit>(f.get(), "ESifra"), t.sifra().toLower());
    nadji<QWidget>(f.get(), "EArtikl")->setFocus();
    QCOMPARE(t.g->upozorenja, QStringList{u"Šifra već postoji u bazi!"_qs});
    QCOMPARE(QApplication::focusWidget(), nadji<QWidget>(f.get(), "ESifra"));

    // A new code is not questioned.
    t.g->upozorenja.clear();
    // upisi() selects all first, so the new code replaces the refused one instead of being added
    // to it.
    upisi(f.get(), "ESifra", u"NOVA-SIFRA-1"_qs);
    nadji<QWidget>(f.get(), "EArtikl")->setFocus();
    QCOMPARE(t.g->upozorenja, QStringList());
    QCOMPARE(QApplication::focusWidget(), nadji<QWidget>(f.get(), "EArtikl"));
    nadji<QPushButton>(f.get(), "Zatvori")->click();
    // After closing, the card no longer counts as holding a new article, even though nothing was
    // saved.
    QVERIFY(!f->noviArtikl());
}

void TstKartica::noviBezObaveznihPolja_data()
{
    QTest::addColumn<QByteArray>("prazno");   // the one mandatory field left empty
    for (const char* polje : {"ESifra", "EArtikl", "EPdv", "EMPCijena", "EKategorije", "EPodkategorije"}) QTest::newRow(polje) << QByteArray(polje);
}

// Each of the six mandatory fields left empty alone stops the save with one message, all six
// marked, nothing stored and everything typed still there.
void TstKartica::noviBezObaveznihPolja()
{
    QFETCH(QByteArray, prazno);
    Trgovina t;
    // The lowest PodkateId other than 0 is a category that surely has a subcategory, so `pod`
    // below always finds a row.
    const int kate = t.scalar(u"SELECT MIN(PodkateId) FROM Kategorije WHERE PodkateId <> 0"_qs).toInt();
    const int pod = t.scalar(u"SELECT MIN(KateId) FROM Kategorije WHERE PodkateId = ?"_qs, {kate}).toInt();
    const int prije = t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
    auto f = t.kartica();
    f->novi();
    prikazi(f.get());
    // The fields are typed in this order, and the texts are written just as the fields show them
    // again ("99,90"), so they can be compared unchanged after the refused save.
    const QList<std::pair<QByteArray, QString>> upisano{
        {"ESifra", u"NOVA-2"_qs}, {"EArtikl", u"Novi artikl"_qs}, {"EPdv", u"25"_qs}, {"EMPCijena", u"99,90"_qs}};
    for (const auto& [polje, vrijednost] : upisano) {
        if (polje != prazno) upisi(f.get(), polje.constData(), vrijednost);
        else isprazni(f.get(), polje.constData());   // the tax and the price have defaults
    }
    // When the category is the empty field the subcategory stays empty too, because its choices
    // depend on the category.
    if (prazno != "EKategorije") odaberi(f.get(), "EKategorije", kate);
    if (prazno != "EKategorije" && prazno != "EPodkategorije") odaberi(f.get(), "EPodkategorije", pod);
    // Makes sure the field under test is really empty before saving, whatever default the new
    // article gave it.
    QCOMPARE(tekst(f.get(), prazno.constData()), QString());
    // Passing through an empty code field gives its own warning. It is dropped here so that the
    // list holds just what "Spremi" says.
    t.g->upozorenja.clear();
    nadji<QPushButton>(f.get(), "Spremi")->click();

    QCOMPARE(t.g->upozorenja, QStringList{kObavezna});
    for (const char* name : {"ESifra", "EArtikl", "EPdv", "EMPCijena", "EKategorije", "EPodkategorije"})
        QVERIFY2(oznaceno(f.get(), name), name);
    // A field that is not mandatory must stay unmarked; without this check, marking every field
    // would pass too.
    QVERIFY(!oznaceno(f.get(), "ESKU"));
    QVERIFY(f->isVisible());
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije);
    for (const auto& [polje, vrijednost] : upisano)
        if (polje != prazno) QCOMPARE(tekst(f.get(), polje.constData()), vrijednost);

    // The close box: the article row has changes, the answer Yes saves, which fails the same way.
    t.g->upozorenja.clear();
    t.g->statusi.clear();
    // Answers the question the close box is about to ask. The answer has to be in place before
    // close(), which asks and saves before it returns.
    t.g->odgovori = {true};
    f->close();
    QCOMPARE(t.g->pitanja, QStringList{kPitanje});
    QCOMPARE(t.g->upozorenja, QStringList{kObavezna});
    // A failed save also cancels the closing, so the typed data is not lost.
    QVERIFY(f->isVisible());
    QCOMPARE(t.g->statusi.value(0), u"Molim pričekajte trenutak!"_qs);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije);
}

void TstKartica::noviBezSifre_data()
{
    QTest::addColumn<QString>("put");       // what posts the new article before "Spremi"
    QTest::addColumn<QString>("sifra");     // typed code; empty: none
    for (const char* put : {"stranica SEO", "popis napomena", "Kreiraj"}) QTest::newRow(put) << QString::fromLatin1(put) << QString();
    // With its code the same roads store the new article (without the other mandatory fields).
    QTest::newRow("stranica SEO, sa sifrom") << u"stranica SEO"_qs << u"NOVA-SEO"_qs;
    QTest::newRow("popis napomena, sa sifrom") << u"popis napomena"_qs << u"NOVA-NAP"_qs;
}

// Every road that posts a new article before "Spremi" stops without a code: "Upišite šifru",
// the focus in the code edit, nothing stored.
void TstKartica::noviBezSifre()
{
    QFETCH(QString, put);
    QFETCH(QString, sifra);
    Trgovina t;
    // The notes list needs at least one entry, since that road ticks item 0.
    t.execute(u"INSERT INTO Napomena (Napomena) VALUES ('Prva napomena')"_qs);
    const int prije = t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
    auto f = t.kartica();
    f->novi();
    prikazi(f.get());
    if (!sifra.isEmpty()) upisi(f.get(), "ESifra", sifra);
    upisi(f.get(), "EArtikl", u"Bez sifre"_qs);
    // Leaving the code empty has its own warning when the focus moves on; clearing the list leaves
    // just the message of the road under test.
    t.g->upozorenja.clear();
    if (put == u"stranica SEO") {
        auto* donje = nadji<QTabWidget>(f.get(), "PageDonji");
        for (int i = 0; i < donje->count(); ++i)
            if (donje->tabText(i) == u"  SEO  "_qs) donje->setCurrentIndex(i);
        // Proves that the page was found by its caption, spaces included, and that it is the
        // current one. This holds in the refused case as well: the page turns, but the article is
        // not stored.
        QCOMPARE(donje->tabText(donje->currentIndex()), u"  SEO  "_qs);
    } else if (put == u"popis napomena") {
        auto* n = nadji<catalog::NapomeneCombo>(f.get(), "ENapomena");
        n->showPopup();
        // Ticking the item changes just the list; closing the list is what hands the choice to the
        // article and so posts it.
        static_cast<QStandardItemModel*>(n->model())->item(0)->setCheckState(Qt::Checked);
        n->hidePopup();
    } else {
        nadji<QPushButton>(f.get(), "KreirajBtn")->click();
    }

    // With a code the road stores the article at once, so the row exists before "Spremi" and
    // closing the card afterwards is a plain exit.
    if (!sifra.isEmpty()) {
        QCOMPARE(t.g->upozorenja, QStringList());
        QCOMPARE(t.scalar(u"SELECT artikl FROM Artikli WHERE sifra = ?"_qs, {sifra}).toString(), u"Bez sifre"_qs);
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije + 1);
        nadji<QPushButton>(f.get(), "Zatvori")->click();
        return;
    }
    QCOMPARE(t.g->upozorenja, QStringList{u"Upišite šifru"_qs});
    QCOMPARE(QApplication::focusWidget(), nadji<QWidget>(f.get(), "ESifra"));
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije);
    // Looks for a half-made row as well: the count alone would not show that a row was added with
    // a null code or with the typed name.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra IS NULL OR artikl = 'Bez sifre'"_qs).toInt(), 0);
    QVERIFY(f->noviArtikl());
    QCOMPARE(tekst(f.get(), "EArtikl"), u"Bez sifre"_qs);
    nadji<QPushButton>(f.get(), "Zatvori")->click();
    // "Zatvori" drops the new article, so the number of rows is the same as before it was started.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije);
}

// Typing a description of a new article that lacks mandatory fields: one message, the six
// fields marked, the text kept; once the fields are filled, "Spremi" stores it all.
void TstKartica::opisNepotpunogArtikla()
{
    Trgovina t;
    const int kate = t.scalar(u"SELECT MIN(PodkateId) FROM Kategorije WHERE PodkateId <> 0"_qs).toInt();
    const int pod = t.scalar(u"SELECT MIN(KateId) FROM Kategorije WHERE PodkateId = ?"_qs, {kate}).toInt();
    auto f = t.kartica();
    f->novi();
    prikazi(f.get());
    upisi(f.get(), "ESifra", u"NOVA-OPIS"_qs);
    auto* opis = nadji<QPlainTextEdit>(f.get(), "Opis");
    opis->setFocus();
    // The refusal comes while typing, not on leaving the field. All the characters must still
    // arrive, and the message must appear once, not once for each key.
    QTest::keyClicks(opis, u"Kratak opis"_qs);
    QCOMPARE(t.g->upozorenja, QStringList{kObavezna});
    QCOMPARE(opis->toPlainText(), u"Kratak opis"_qs);
    for (const char* name : {"ESifra", "EArtikl", "EPdv", "EMPCijena", "EKategorije", "EPodkategorije"})
        QVERIFY2(oznaceno(f.get(), name), name);
    // Leaving the description and typing on does not ask again.
    nadji<QWidget>(f.get(), "ESKU")->setFocus();
    opis->setFocus();
    // The cursor is still at the end of the memo after the focus returns, so the full stop
    // completes the text to "Kratak opis.".
    QTest::keyClicks(opis, u"."_qs);
    QCOMPARE(t.g->upozorenja, QStringList{kObavezna});
    // The refused description has not pushed an incomplete article into the database.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra1 = 'NOVA-OPIS'"_qs).toInt(), 0);

    upisi(f.get(), "EArtikl", u"Opisani artikl"_qs);
    upisi(f.get(), "EPdv", u"25"_qs);
    upisi(f.get(), "EMPCijena", u"10,00"_qs);
    odaberi(f.get(), "EKategorije", kate);
    odaberi(f.get(), "EPodkategorije", pod);
    QCOMPARE(opis->toPlainText(), u"Kratak opis."_qs);
    nadji<QPushButton>(f.get(), "Spremi")->click();
    // Still the one message from the typing: the save itself added none.
    QCOMPARE(t.g->upozorenja, QStringList{kObavezna});
    QVERIFY(!f->isVisible());
    QCOMPARE(t.scalar(u"SELECT artikl FROM Artikli WHERE sifra = 'NOVA-OPIS'"_qs).toString(), u"Opisani artikl"_qs);
    // The text typed while the article was incomplete, before and after the refusal, reaches its
    // own table under the article's code together with the save.
    QCOMPARE(t.scalar(u"SELECT opis FROM Opisi WHERE sifra = 'NOVA-OPIS'"_qs).toString(), u"Kratak opis."_qs);
}

void TstKartica::osvjezi_data()
{
    QTest::addColumn<bool>("mijenjaj");   // the price is changed on the card first
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<bool>("procitan");   // the row is read again
    // `odgovor` plays no part in this row, because without changes no question is asked.
    QTest::newRow("no changes: read at once") << false << false << true;
    QTest::newRow("changes dropped: Yes") << true << true << true;
    QTest::newRow("changes kept: No") << true << false << false;
}

// "Osvježi" reads the article again; with unsaved changes it asks first.
void TstKartica::osvjezi()
{
    QFETCH(bool, mijenjaj);
    QFETCH(bool, odgovor);
    QFETCH(bool, procitan);
    Trgovina t;
    const qint64 id = t.id();
    auto f = t.kartica();
    QVERIFY(f->otvori(id));
    prikazi(f.get());
    // Both are taken as shown on the card, before any change, to be compared with what the same
    // fields show after the refresh.
    const QString cijena = tekst(f.get(), "EMPCijena");
    const QString naziv = tekst(f.get(), "EArtikl");
    if (mijenjaj) upisi(f.get(), "EMPCijena", u"321,00"_qs);
    // Someone else renames the article meanwhile.
    t.execute(u"UPDATE Artikli SET artikl = 'Promijenjen drugdje' WHERE id = ?"_qs, {id});
    t.g->odgovori = {odgovor};
    // The card still shows the old name at this point, since the update went straight to the
    // database; only reading the row again can bring the new one.
    nadji<QPushButton>(f.get(), "Osvjezi")->click();

    QCOMPARE(t.g->pitanja, mijenjaj ? QStringList{TFArtikl::pitanjeOsvjezi()} : QStringList());
    QCOMPARE(t.g->upozorenja, QStringList());
    QVERIFY(f->isVisible());
    QCOMPARE(tekst(f.get(), "EArtikl"), procitan ? u"Promijenjen drugdje"_qs : naziv);
    if (procitan) {
        // Reading again drops the typed 321,00 and shows the stored price, and the row no longer
        // counts as changed.
        QCOMPARE(tekst(f.get(), "EMPCijena"), cijena);
        QVERIFY(!f->kartica().imaPromjena());
        QVERIFY(f->windowTitle().startsWith(u"Promijenjen drugdje - Obnova: "_qs));
    } else {
        // After the answer No the card keeps both the typed price and the old name: nothing has
        // been read.
        QCOMPARE(tekst(f.get(), "EMPCijena"), u"321,00"_qs);
        QVERIFY(f->kartica().imaPromjena());
    }
    nadji<QPushButton>(f.get(), "Zatvori")->click();

    // A new article not yet saved has nothing to read again: said, nothing asked.
    t.g->pitanja.clear();
    auto n = t.kartica();
    n->novi();
    prikazi(n.get());
    upisi(n.get(), "ESifra", u"NOVA-OSVJEZI"_qs);
    nadji<QPushButton>(n.get(), "Osvjezi")->click();
    QCOMPARE(t.g->pitanja, QStringList());
    QCOMPARE(t.g->upozorenja, QStringList{TFArtikl::porukaNijeSpremljen()});
    QCOMPARE(tekst(n.get(), "ESifra"), u"NOVA-OSVJEZI"_qs);
    nadji<QPushButton>(n.get(), "Zatvori")->click();
}

// A field's label on the card is the name the data layer's messages give it.
void TstKartica::oznakePolja()
{
    Trgovina t;
    auto f = t.kartica();
    QVERIFY(f->otvori(t.id()));
    prikazi(f.get());
    const db::Dataset& a = *t.g->FData->Artikli;
    QStringList provjereno;
    for (QLabel* l : f->findChildren<QLabel*>()) {
        // Vezano is not a QObject, so qobject_cast cannot reach it; dynamic_cast crosses from the
        // buddy widget to its other base class. A label without a buddy, or with an unbound one,
        // gives null and is passed over.
        auto* v = dynamic_cast<ui::Vezano*>(l->buddy());
        if (!v || !a.hasField(v->polje())) continue;
        // A label reads like "MP Cijena:" on the card while the message uses "MP Cijena", so outer
        // spaces and one closing colon are taken off.
        QString oznaka = l->text().trimmed();
        if (oznaka.endsWith(u':')) oznaka.chop(1);
        QCOMPARE(a.fieldCaption(v->polje()), oznaka);
        provjereno << v->polje();
    }
    // A check box carries its caption itself and is found by its type instead of through a label.
    for (auto* c : f->findChildren<ui::VCheckBox*>()) {
        if (!a.hasField(c->polje())) continue;
        QCOMPARE(a.fieldCaption(c->polje()), c->text());
        provjereno << c->polje();
    }
    // The loops skip whatever they cannot match, so they could pass without comparing anything.
    // This list makes sure that known fields were really reached. Case is ignored because the name
    // a widget was bound with may be written differently.
    for (const char* polje : {"sifra1", "PriceMP", "Nabavna", "Marza", "Garancija", "Mjera", "DostavaNaknada", "SeoName", "Status", "Opcija1"})
        QVERIFY2(provjereno.contains(QString::fromLatin1(polje), Qt::CaseInsensitive), polje);
    nadji<QPushButton>(f.get(), "Zatvori")->click();
}

void TstKartica::brojIzvanRaspona_data()
{
    QTest::addColumn<QByteArray>("polje");
    QTest::addColumn<QString>("upis");
    QTest::addColumn<QString>("poruka");
    // The two-argument arg() fills %1 and %2 in one step. The amount appears as the number is
    // printed by the message, so 1e308 becomes "1e+308" and 1.000.000.000.000.000 becomes "1e+15".
    const QString iznos = u"Polje „%1“ prima iznos od -922.337.203.685.477,5808 do 922.337.203.685.477,5807, a upisano je %2."_qs;
    QTest::newRow("MP cijena 1e308") << QByteArray("EMPCijena") << u"1e308"_qs << iznos.arg(u"MP Cijena"_qs, u"1e+308"_qs);
    QTest::newRow("MP cijena -1e308") << QByteArray("EMPCijena") << u"-1e308"_qs << iznos.arg(u"MP Cijena"_qs, u"-1e+308"_qs);
    // 1.000.000.000.000.000 is 10^15, just above the upper limit of about 9.22 × 10^14; an
    // ordinary-looking number can be refused, not just one written with an exponent.
    QTest::newRow("nabavna iznad granice") << QByteArray("ENabavna") << u"1.000.000.000.000.000"_qs
                                           << iznos.arg(u"Nabavna cijena"_qs, u"1e+15"_qs);
    QTest::newRow("garancija") << QByteArray("EKataloski") << u"99.999.999.999.999"_qs
                               << u"Polje „Garancija“ prima cijeli broj od -2.147.483.648 do 2.147.483.647, a upisano je 99.999.999.999.999."_qs;
    // Text that is not a number gets a different message from a number out of range.
    QTest::newRow("MP cijena nije broj") << QByteArray("EMPCijena") << u"abc"_qs << u"Polje „MP Cijena“ prima broj, a „abc“ nije broj."_qs;
}

// A number the column cannot hold is refused by its label; the field shows the stored value again
// and no margin changes.
void TstKartica::brojIzvanRaspona()
{
    QFETCH(QByteArray, polje);
    QFETCH(QString, upis);
    QFETCH(QString, poruka);
    Trgovina t;
    const qint64 id = t.id();
    // The figures agree with each other: 100 plus a margin of 20 % is 120, and with 25 % tax 150.
    // Any recomputation caused by the refused value would therefore show as a difference.
    t.execute(u"UPDATE Artikli SET Nabavna = 100, Porez = 25, Marza = 20, PriceMP = 150, IznosMarze = 20 WHERE id = ?"_qs, {id});
    auto f = t.kartica();
    QVERIFY(f->otvori(id));
    prikazi(f.get());
    const QString prije = tekst(f.get(), polje.constData());
    upisi(f.get(), polje.constData(), upis);
    QCOMPARE(t.g->upozorenja, QStringList{poruka});
    // The refused text is replaced by the row's value, unlike a refused description, which stays
    // in its field.
    QCOMPARE(tekst(f.get(), polje.constData()), prije);
    QCOMPARE(tekst(f.get(), "EMarza"), u"20"_qs);
    QCOMPARE(tekst(f.get(), "EMPCijena"), u"150,00"_qs);
    nadji<QPushButton>(f.get(), "Spremi")->click();
    QVERIFY(!f->isVisible());
    // Joining the columns with || compares three values at once; SQLite writes a real number with
    // its decimal point, hence 150.0 and not 150.
    QCOMPARE(t.scalar(u"SELECT PriceMP || '|' || Marza || '|' || Nabavna FROM Artikli WHERE id = ?"_qs, {id}).toString(),
             u"150.0|20.0|100.0"_qs);
}

// Saving the card stamps the article's DModified.
void TstKartica::spremanjeBiljeziVrijeme()
{
    Trgovina t;
    const qint64 id = t.id();
    // A date far in the past makes a missing stamp obvious; the demo article's own value might be
    // recent.
    t.execute(u"UPDATE Artikli SET DModified = '2001-02-03 04:05:06' WHERE id = ?"_qs, {id});
    auto f = t.kartica();
    QVERIFY(f->otvori(id));
    prikazi(f.get());
    upisi(f.get(), "EMPCijena", u"200,00"_qs);
    nadji<QPushButton>(f.get(), "Spremi")->click();
    QVERIFY(!f->isVisible());
    const QDateTime d = QDateTime::fromString(t.scalar(u"SELECT DModified FROM Artikli WHERE id = ?"_qs, {id}).toString(),
                                              u"yyyy-MM-dd HH:mm:ss"_qs);
    // Five seconds allow for the time between the save and this line. The stored text has no time
    // zone and is read as local time, like currentDateTime().
    QVERIFY2(d.isValid() && qAbs(d.secsTo(QDateTime::currentDateTime())) <= 5, qPrintable(d.toString()));
}

void TstKartica::noviArtiklSpremljen()
{
    Trgovina t;
    // The session starts in English on purpose: a new article must switch the card to Croatian
    // whatever the working language was.
    t.g->session().IzborJezika = u"en"_qs;
    const int kate = t.scalar(u"SELECT MIN(PodkateId) FROM Kategorije WHERE PodkateId <> 0"_qs).toInt();
    const int pod = t.scalar(u"SELECT MIN(KateId) FROM Kategorije WHERE PodkateId = ?"_qs, {kate}).toInt();
    auto f = t.kartica();
    f->novi();
    prikazi(f.get());
    // A new article is written in the main language only.
    QVERIFY(!nadji<QComboBox>(f.get(), "cxJezik")->isEnabled());
    QCOMPARE(tekst(f.get(), "cxJezik"), u"Hrvatski"_qs);
    QVERIFY(f->windowTitle().endsWith(u" - "_qs + QDate::currentDate().toString(u"dd.MM.yyyy."_qs)));
    upisi(f.get(), "ESifra", u"NOVA-3"_qs);
    upisi(f.get(), "EArtikl", u"Novi artikl tri"_qs);
    upisi(f.get(), "EPdv", u"25"_qs);
    upisi(f.get(), "EMPCijena", u"99,90"_qs);
    odaberi(f.get(), "EKategorije", kate);
    odaberi(f.get(), "EPodkategorije", pod);
    nadji<QPushButton>(f.get(), "Spremi")->click();
    QCOMPARE(t.g->upozorenja, QStringList());
    QVERIFY(!f->isVisible());
    // Once saved, the article is no longer a new one.
    QVERIFY(!f->noviArtikl());
    // SQLite writes the stored 99.90 as 99.9, so the expected text has one decimal although the
    // card shows two.
    QCOMPARE(t.scalar(u"SELECT artikl || '|' || PriceMP || '|' || KateId || '|' || PodKateId FROM Artikli WHERE sifra1 = 'NOVA-3'"_qs)
                 .toString(),
             u"Novi artikl tri|99.9|%1|%2"_qs.arg(kate).arg(pod));
}

// A new article saved with the code of another one: the database refuses it and the card says so
// in Croatian, the database's text after it; the card stays open with what was typed.
void TstKartica::postojecaSifraNaSpremanju()
{
    Trgovina t;
    const int kate = t.scalar(u"SELECT MIN(PodkateId) FROM Kategorije WHERE PodkateId <> 0"_qs).toInt();
    const int pod = t.scalar(u"SELECT MIN(KateId) FROM Kategorije WHERE PodkateId = ?"_qs, {kate}).toInt();
    const int prije = t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
    const QString sifra = t.sifra();
    auto f = t.kartica();
    f->novi();
    prikazi(f.get());
    upisi(f.get(), "ESifra", sifra);
    upisi(f.get(), "EArtikl", u"Drugi s istom sifrom"_qs);
    upisi(f.get(), "EPdv", u"25"_qs);
    upisi(f.get(), "EMPCijena", u"10,00"_qs);
    odaberi(f.get(), "EKategorije", kate);
    odaberi(f.get(), "EPodkategorije", pod);
    // Leaving the field with an existing code has already warned without stopping the user. That
    // warning is cleared, since the test is about the refusal at the save.
    t.g->upozorenja.clear();
    nadji<QPushButton>(f.get(), "Spremi")->click();
    QCOMPARE(t.g->upozorenja,
             QStringList{u"Šifra već postoji u bazi! Upišite drugu šifru pa pokušajte ponovo.\n"
                         "Cannot insert duplicate key row in object 'dbo.Artikli' with unique index 'Artikli_sifra'. "
                         "(UNIQUE constraint failed: Artikli.sifra)"_qs});
    QVERIFY(f->isVisible());
    QCOMPARE(tekst(f.get(), "EArtikl"), u"Drugi s istom sifrom"_qs);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije);
}

void TstKartica::neuspjeloSpremanje_data()
{
    QTest::addColumn<QString>("okidac");   // the table whose updates fail
    QTest::addColumn<QString>("jezik");
    QTest::addColumn<QByteArray>("polje");  // what is typed besides the price
    QTest::addColumn<QString>("citaj");     // the stored value of that field
    // `citaj` takes the article's code as its one parameter, so the same statement reads the field
    // before the save, after the failure and after the success.
    QTest::newRow("SEO") << u"SEO"_qs << u"hr"_qs << QByteArray("SeoTitle")
                         << u"SELECT TitleTag FROM SEO WHERE sifra = ?"_qs;
    QTest::newRow("Opisi_Lang") << u"Opisi_Lang"_qs << u"en"_qs << QByteArray("Opis")
                                << u"SELECT opis FROM Opisi_Lang WHERE sifra = ? AND Jezik = 'en'"_qs;
}

void TstKartica::neuspjeloSpremanje()
{
    QFETCH(QString, okidac);
    QFETCH(QString, jezik);
    QFETCH(QByteArray, polje);
    QFETCH(QString, citaj);
    Trgovina t;
    const qint64 id = t.id();
    const QString sifra = t.sifra();
    // The trigger aborts each update of the chosen table, so the save fails partway for a reason
    // the card cannot foresee. Just updates are stopped, so the article must already have its row
    // in that table.
    t.execute(u"CREATE TRIGGER ne_mijenjaj BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'Zapis je zaključan.'); END"_qs.arg(okidac));
    const double cijena = t.scalar(u"SELECT PriceMP FROM Artikli WHERE id = ?"_qs, {id}).toDouble();
    const QString prijeDModified = t.scalar(u"SELECT DModified FROM Artikli WHERE id = ?"_qs, {id}).toString();
    const QString prije = t.scalar(citaj, {sifra}).toString();

    auto f = t.kartica();
    QVERIFY(f->otvori(id));
    prikazi(f.get());
    // The language decides which table the text goes to: with "en" the Opis field writes
    // Opisi_Lang, the table blocked in that row of the data.
    odaberi(f.get(), "cxJezik", jezik);
    upisi(f.get(), "EMPCijena", u"777,77"_qs);
    QWidget* w = nadji<QWidget>(f.get(), polje.constData());
    // A widget on a hidden page cannot take the focus. Every tab widget that holds it is turned to
    // its page, including nested ones; the first comparison covers a page that is the widget
    // itself.
    for (QTabWidget* stranice : f->findChildren<QTabWidget*>())
        for (int i = 0; i < stranice->count(); ++i)
            if (stranice->widget(i) == w || stranice->widget(i)->isAncestorOf(w)) stranice->setCurrentIndex(i);
    w->setFocus();
    QTest::keyClicks(w, u"Novi tekst"_qs);
    // The field may have held text already, so its whole content is kept for the later comparisons
    // and not just the words typed.
    const QString upisano = tekst(f.get(), polje.constData());
    nadji<QPushButton>(f.get(), "Spremi")->click();

    // Nothing was stored, the card is open with everything typed.
    QCOMPARE(t.g->upozorenja.size(), 1);
    QVERIFY2(t.g->upozorenja.first().contains(u"Zapis je zaključan."_qs), qPrintable(t.g->upozorenja.first()));
    QVERIFY(f->isVisible());
    // The price belongs to a table the trigger does not touch, yet it must be unchanged: the save
    // stores all the tables or none. The same goes for the time stamp.
    QCOMPARE(t.scalar(u"SELECT PriceMP FROM Artikli WHERE id = ?"_qs, {id}).toDouble(), cijena);
    QCOMPARE(t.scalar(u"SELECT DModified FROM Artikli WHERE id = ?"_qs, {id}).toString(), prijeDModified);
    QCOMPARE(t.scalar(citaj, {sifra}).toString(), prije);
    QCOMPARE(tekst(f.get(), "EMPCijena"), u"777,77"_qs);
    QCOMPARE(tekst(f.get(), polje.constData()), upisano);
    // The card must still know that it has unsaved changes, or the second "Spremi" would have
    // nothing to store.
    QVERIFY(f->kartica().imaPromjena());

    // Once the table takes updates again, the same card saves it all.
    t.execute(u"DROP TRIGGER ne_mijenjaj"_qs);
    t.g->upozorenja.clear();
    nadji<QPushButton>(f.get(), "Spremi")->click();
    QCOMPARE(t.g->upozorenja, QStringList());
    QVERIFY(!f->isVisible());
    QCOMPARE(t.scalar(u"SELECT PriceMP FROM Artikli WHERE id = ?"_qs, {id}).toDouble(), 777.77);
    QCOMPARE(t.scalar(citaj, {sifra}).toString(), upisano);
}

void TstKartica::jezici_data()
{
    QTest::addColumn<bool>("novi");
    QTest::addColumn<QStringList>("izbor");   // languages chosen in turn
    QTest::addColumn<bool>("prijevod");       // the controls show the "_Lang" rows
    QTest::addColumn<bool>("izborOmogucen");
    QTest::newRow("main language") << false << QStringList{u"hr"_qs} << false << true;
    QTest::newRow("other language") << false << QStringList{u"en"_qs} << true << true;
    QTest::newRow("switching back") << false << QStringList{u"en"_qs, u"hr"_qs} << false << true;
    QTest::newRow("switching to other") << false << QStringList{u"hr"_qs, u"en"_qs} << true << true;
    // `izbor` is empty because the combo is disabled; the session is still expected to end in
    // "hr", although the test starts it in "en".
    QTest::newRow("new article, locked") << true << QStringList() << false << false;
}

void TstKartica::jezici()
{
    QFETCH(bool, novi);
    QFETCH(QStringList, izbor);
    QFETCH(bool, prijevod);
    QFETCH(bool, izborOmogucen);
    Trgovina t;
    const qint64 id = t.id();
    const QString sifra = t.sifra();
    // The card starts in the working language of the session.
    t.g->session().IzborJezika = u"en"_qs;
    auto f = t.kartica();
    if (novi) f->novi();
    else QVERIFY(f->otvori(id));
    prikazi(f.get());
    for (const QString& kod : izbor) odaberi(f.get(), "cxJezik", kod);
    QCOMPARE(nadji<QComboBox>(f.get(), "cxJezik")->isEnabled(), izborOmogucen);
    // The choice is written to the session, not just to the card. For a new article, novi() alone
    // brings it back to Croatian.
    QCOMPARE(t.g->session().IzborJezika, prijevod ? u"en"_qs : u"hr"_qs);

    if (!novi) {
        const QVariantList k{sifra};
        // The translation tables hold a row for each language, so the code alone does not pick
        // one; the main tables are read by the code alone.
        const QString uvjet = prijevod ? u" WHERE sifra = ? AND Jezik = 'en'"_qs : u" WHERE sifra = ?"_qs;
        const QString artikli = prijevod ? u"Artikli_Lang"_qs : u"Artikli"_qs;
        const QString seo = prijevod ? u"SEO_Lang"_qs : u"SEO"_qs;
        const QString opisi = prijevod ? u"Opisi_Lang"_qs : u"Opisi"_qs;
        // The fields come from three tables, and all of them must follow the language together:
        // name and SeoName from one, the description from another, title and SEO text from the
        // third.
        QCOMPARE(tekst(f.get(), "EArtikl"), t.scalar(u"SELECT artikl FROM "_qs + artikli + uvjet, k).toString());
        QCOMPARE(tekst(f.get(), "cxSeoName"), t.scalar(u"SELECT SeoName FROM "_qs + artikli + uvjet, k).toString());
        QCOMPARE(tekst(f.get(), "Opis"), t.scalar(u"SELECT opis FROM "_qs + opisi + uvjet, k).toString());
        QCOMPARE(tekst(f.get(), "SeoTitle"), t.scalar(u"SELECT TitleTag FROM "_qs + seo + uvjet, k).toString());
        QCOMPARE(tekst(f.get(), "SeoOpis"), t.scalar(u"SELECT Description FROM "_qs + seo + uvjet, k).toString());
    }
    // What is typed reaches the row of the language shown, and only that row.
    const QString naziv = t.g->FData->Artikli->value(u"artikl"_qs).toString();
    upisi(f.get(), "EArtikl", u"Upisani naziv"_qs);
    if (prijevod) {
        QCOMPARE(t.g->FData2->ArtikliLang->value(u"Artikl"_qs).toString(), u"Upisani naziv"_qs);
        QCOMPARE(t.g->FData2->ArtikliLang->value(u"Jezik"_qs).toString(), u"en"_qs);
        // The Croatian row, read before typing, must be untouched by the translation.
        QCOMPARE(t.g->FData->Artikli->value(u"artikl"_qs).toString(), naziv);
    } else {
        QCOMPARE(t.g->FData->Artikli->value(u"artikl"_qs).toString(), u"Upisani naziv"_qs);
        // The translations may never have been opened when the card shows the main language;
        // isEditing() is asked only of an open dataset.
        QVERIFY(!t.g->FData2->ArtikliLang->isOpen() || !t.g->FData2->ArtikliLang->isEditing());
    }
    nadji<QPushButton>(f.get(), "Zatvori")->click();
}

void TstKartica::prijevodOstajePriPromjeniJezika()
{
    Trgovina t;
    const QString sifra = t.sifra();
    const QString hrNaziv = t.scalar(u"SELECT artikl FROM Artikli WHERE sifra = ?"_qs, {sifra}).toString();
    auto f = t.kartica();
    QVERIFY(f->otvori(t.id()));
    prikazi(f.get());
    odaberi(f.get(), "cxJezik", u"en"_qs);
    upisi(f.get(), "EArtikl", u"Typed before switching"_qs);
    // Leaving a language stores its typed text at once, without "Spremi". The text is there when
    // the language is chosen again, and the query below finds it in the database.
    odaberi(f.get(), "cxJezik", u"hr"_qs);
    QCOMPARE(tekst(f.get(), "EArtikl"), hrNaziv);
    odaberi(f.get(), "cxJezik", u"en"_qs);
    QCOMPARE(tekst(f.get(), "EArtikl"), u"Typed before switching"_qs);
    QCOMPARE(t.scalar(u"SELECT Artikl FROM Artikli_Lang WHERE Sifra = ? AND Jezik = 'en'"_qs, {sifra}).toString(),
             u"Typed before switching"_qs);
    nadji<QPushButton>(f.get(), "Zatvori")->click();
}

void TstKartica::zatvaranje_data()
{
    QTest::addColumn<QString>("nacin");     // "close box", "Zatvori", "Esc"
    QTest::addColumn<QByteArray>("polje");  // what is changed
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<bool>("pita");
    QTest::addColumn<bool>("spremljeno");
    // The close box asks when the article's own row has changed, while "Zatvori" and Esc drop the
    // changes without a question. Where nothing is asked, `odgovor` is mostly true, so a question
    // asked by mistake would also save and be noticed.
    QTest::newRow("close box, price, No") << u"close box"_qs << QByteArray("EMPCijena") << false << true << false;
    QTest::newRow("close box, price, Yes") << u"close box"_qs << QByteArray("EMPCijena") << true << true << true;
    QTest::newRow("Zatvori, price") << u"Zatvori"_qs << QByteArray("EMPCijena") << true << false << false;
    QTest::newRow("Esc, price") << u"Esc"_qs << QByteArray("EMPCijena") << true << false << false;
    // The description lies in a table of its own and the article's row is unchanged, so the close
    // box neither asks nor saves.
    QTest::newRow("close box, description only") << u"close box"_qs << QByteArray("Opis") << true << false << false;
}

void TstKartica::zatvaranje()
{
    QFETCH(QString, nacin);
    QFETCH(QByteArray, polje);
    QFETCH(bool, odgovor);
    QFETCH(bool, pita);
    QFETCH(bool, spremljeno);
    Trgovina t;
    const qint64 id = t.id();
    const QString sifra = t.sifra();
    const double cijena = t.scalar(u"SELECT PriceMP FROM Artikli WHERE id = ?"_qs, {id}).toDouble();
    const QString opis = t.scalar(u"SELECT opis FROM Opisi WHERE sifra = ?"_qs, {sifra}).toString();
    auto f = t.kartica();
    QVERIFY(f->otvori(id));
    prikazi(f.get());
    if (polje == "EMPCijena") {
        upisi(f.get(), "EMPCijena", u"321,00"_qs);
    } else {
        auto* m = nadji<QWidget>(f.get(), "Opis");
        m->setFocus();
        QTest::keyClicks(m, u"Dodano."_qs);
        nadji<QWidget>(f.get(), "ESKU")->setFocus();   // the memo hands its text to the row
    }
    t.g->odgovori = {odgovor};
    if (nacin == u"close box") f->close();
    else if (nacin == u"Zatvori") nadji<QPushButton>(f.get(), "Zatvori")->click();
    else QTest::keyClick(nadji<QWidget>(f.get(), "ESKU"), Qt::Key_Escape);

    QVERIFY(!f->isVisible());
    QCOMPARE(t.g->pitanja, pita ? QStringList{kPitanje} : QStringList());
    // The price is 321 only where the question was asked and answered Yes; the description stays
    // as it was in every row of the data.
    QCOMPARE(t.scalar(u"SELECT PriceMP FROM Artikli WHERE id = ?"_qs, {id}).toDouble(), spremljeno ? 321.0 : cijena);
    QCOMPARE(t.scalar(u"SELECT opis FROM Opisi WHERE sifra = ?"_qs, {sifra}).toString(), opis);
    QCOMPARE(t.g->statusText(), QString());
    // The datasets belong to the main window and outlive the card. Closing has to end the editing
    // and close the descriptions, or the next card would begin with this one's state.
    QVERIFY(!t.g->FData->Artikli->isEditing());
    QVERIFY(!t.g->FData->Opisi->isOpen());
    if (spremljeno) QVERIFY(t.g->statusi.contains(u"Molim pričekajte trenutak!"_qs));
}

void TstKartica::napomene()
{
    Trgovina t;
    // The demo shop's own notes are removed, so the positions and ids below refer to these three.
    t.execute(u"DELETE FROM Napomena"_qs);
    for (const QString& n : {u"Prva napomena"_qs, u"Druga napomena"_qs, QString(120, u'x')})
        t.execute(u"INSERT INTO Napomena (Napomena) VALUES (?)"_qs, {n});
    const QString a = t.scalar(u"SELECT MIN(id) FROM Napomena"_qs).toString();
    const QString c = t.scalar(u"SELECT MAX(id) FROM Napomena"_qs).toString();
    const qint64 id = t.id();
    // The article keeps its notes as ids joined by commas; here the first and the third are chosen
    // and the second is not.
    t.execute(u"UPDATE Artikli SET Napomena = ? WHERE id = ?"_qs, {a + u',' + c, id});

    auto f = t.kartica();
    QVERIFY(f->otvori(id));
    prikazi(f.get());
    auto* n = nadji<catalog::NapomeneCombo>(f.get(), "ENapomena");
    QCOMPARE(n->count(), 3);
    // The 120-character note is cut to 100 characters in the list.
    QCOMPARE(n->itemText(2), QString(100, u'x'));
    QCOMPARE(n->maxVisibleItems(), 18);
    QCOMPARE(n->tekst(), a + u',' + c);
    // The ticks are set when the list opens, so before that there are none although the ids are
    // already held as text.
    QCOMPARE(n->oznaceni(), QStringList());

    n->showPopup();
    QCOMPARE(n->oznaceni(), (QStringList{a, c}));
    // Takes away the first note, which leaves the id of the third without a comma.
    static_cast<QStandardItemModel*>(n->model())->item(0)->setCheckState(Qt::Unchecked);
    n->hidePopup();
    // Stored at once.
    QCOMPARE(t.scalar(u"SELECT Napomena FROM Artikli WHERE id = ?"_qs, {id}).toString(), c);
    QCOMPARE(n->tekst(), c);

    n->showPopup();
    n->oznaci({});
    n->hidePopup();
    // No notes at all are stored as NULL, not as an empty text.
    QVERIFY(t.scalar(u"SELECT Napomena FROM Artikli WHERE id = ?"_qs, {id}).isNull());
    QCOMPARE(n->tekst(), QString());
    QCOMPARE(t.g->upozorenja, QStringList());
}

void TstKartica::nedostupnoJeOnemoguceno()
{
    Trgovina t;
    auto f = t.kartica();
    QVERIFY(f->otvori(t.id()));
    prikazi(f.get());
    auto* donje = nadji<QTabWidget>(f.get(), "PageDonji");
    QStringList dostupne;
    for (int i = 0; i < donje->count(); ++i) {
        // A disabled page must say why in its tool tip. The enabled ones are gathered and compared
        // as a whole, so enabling a further page means extending the list below.
        if (donje->isTabEnabled(i)) dostupne << donje->tabText(i);
        else QCOMPARE(donje->tabToolTip(i), u"Još nije dostupno"_qs);
    }
    QCOMPARE(dostupne, (QStringList{u"  Opis  "_qs, u"  SEO  "_qs, u"  Pregled slika  "_qs, u"  Datoteke  "_qs,
                                    u"  Download product  "_qs}));
    for (const char* name : {"TehSpecBtn", "btnRezervirano"})
        QVERIFY2(!nadji<QWidget>(f.get(), name)->isEnabled(), name);
    // Machine translation is offered in the demo shop (its service answers that there is none).
    QVERIFY(nadji<QToolButton>(f.get(), "PrijevodBtn")->isEnabled());
    // The upper pages are not squeezed below what their controls need.
    auto* gornje = nadji<QTabWidget>(f.get(), "PageGornji");
    for (int i = 0; i < gornje->count(); ++i) {
        // A page gets its real size only once it is the current one, so each is turned to and
        // waited for before it is measured.
        gornje->setCurrentIndex(i);
        QWidget* p = gornje->widget(i);
        QTRY_VERIFY(p->isVisible());
        QVERIFY2(p->size().height() >= p->minimumSizeHint().height() && p->size().width() >= p->minimumSizeHint().width(),
                 qPrintable(u"%1: %2x%3 < %4x%5"_qs.arg(gornje->tabText(i)).arg(p->width()).arg(p->height())
                                .arg(p->minimumSizeHint().width()).arg(p->minimumSizeHint().height())));
    }
}

void TstKartica::rjecniciIzKartice_data()
{
    QTest::addColumn<QString>("gumb");
    QTest::addColumn<QString>("naslov");     // of the dictionary that opens
    QTest::addColumn<QString>("polje");      // the article's field the choice may reach
    QTest::addColumn<int>("redak");          // the dictionary row chosen, by id
    QTest::addColumn<QVariant>("upisano");   // the field afterwards (null: unchanged)
    // The packaging kind stores the id of the chosen row, 3. The tax stores the rate of the chosen
    // row, so row 2 gives 13. For the unit the choice is not taken over, and the null QVariant
    // says that the field keeps its value.
    QTest::newRow("packaging kind is taken") << u"btnPakVrsta"_qs << u"Vrsta pakiranja:"_qs << u"PakVrsta"_qs << 3 << QVariant(3);
    QTest::newRow("tax kind is taken") << u"btnPorez"_qs << u"Vrsta poreza"_qs << u"Porez"_qs << 2 << QVariant(13.0);
    QTest::newRow("unit is not") << u"btnMjera"_qs << u"Mjere"_qs << u"Mjera"_qs << 4 << QVariant();
}

// The "..." buttons open their dictionary over the card; what it hands back shows at once and
// is saved with the article, not by the dictionary.
void TstKartica::rjecniciIzKartice()
{
    QFETCH(QString, gumb);
    QFETCH(QString, naslov);
    QFETCH(QString, polje);
    QFETCH(int, redak);
    QFETCH(QVariant, upisano);
    Trgovina t;
    auto f = t.kartica();
    QVERIFY(f->otvori(t.id()));
    prikazi(f.get());
    const QVariant prije = t.g->FData->Artikli->value(polje);
    QString vidjen;
    // Stays -1 if the timer never meets the dictionary, which tells that case apart from one
    // opened in another mode (0).
    int karticaArtikla = -1;
    QTimer poll;
    // The button's click() returns only when the modal dictionary is closed. The timer keeps
    // firing inside the dialog's event loop and does there what the user would do.
    connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<catalog_detail::TFRjecnik*>(QApplication::activeModalWidget());
        // Ticks before the dictionary appears are passed over. The property marks a dialog already
        // handled, since the timer can fire again while the click below is still running.
        if (!d || d->property("tstVidjen").toBool()) return;
        d->setProperty("tstVidjen", true);
        vidjen = d->windowTitle();
        karticaArtikla = d->nacin() == catalog_detail::NacinRjecnika::IzKartice ? 1 : 0;
        QVERIFY(d->skup().locate(u"id"_qs, redak));
        d->cxSpremi->click();
        // Closes the dictionary if the button left it open; otherwise the click that opened it
        // would never return and the test would hang.
        if (d->isVisible()) d->reject();
    });
    poll.start(5);
    // Blocks until the dictionary is closed, so the timer has to be running before this line.
    nadji<QPushButton>(f.get(), qPrintable(gumb))->click();
    poll.stop();
    QCOMPARE(vidjen, naslov);
    QCOMPARE(karticaArtikla, 1);
    db::Dataset& a = *t.g->FData->Artikli;
    QCOMPARE(a.value(polje), upisano.isValid() ? upisano : prije);
    // The article goes into edit exactly when a value was taken over; a dictionary that hands back
    // nothing must not leave the card with changes.
    QCOMPARE(a.isEditing(), upisano.isValid());
    // Nothing reached the database before "Spremi" of the card.
    QCOMPARE(t.scalar(u"SELECT %1 FROM Artikli WHERE id = ?"_qs.arg(polje), {t.id()}), prije);
    if (!upisano.isValid()) return;
    // The combo shows the text that belongs to the stored id: 3 is "Paleta".
    if (polje == u"PakVrsta"_qs) QCOMPARE(tekst(f.get(), "cxPakVrsta"), u"Paleta"_qs);
    QVERIFY(f->spremi());
    QCOMPARE(t.scalar(u"SELECT %1 FROM Artikli WHERE id = ?"_qs.arg(polje), {t.id()}), upisano);
}

// Creates the application object and runs the tests. The class is declared in a .cpp file, so the
// code moc generates for it has to be included below, after the declaration.
QTEST_MAIN(TstKartica)
#include "tst_kartica.moc"
