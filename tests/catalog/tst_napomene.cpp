/*
 * Drives the notes catalogue, the template catalogue and the template title dialog on a temporary
 * copy of the demo shop, and checks both what they show and what they store. A test first builds a
 * Trgovina, with any SQL that must run before the login, then sets the session's language and the
 * answers to expected questions, and only then builds the dialog and uses its buttons. Afterwards
 * it compares the collected questions and warnings, the database rows and the grid. A note's main
 * text is in Napomena and its other languages in Napomena_Lang, so many checks ask which of the
 * two changed.
 */
#include "catalog/Napomena.h"
#include "catalog/Tekstovi.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "db/StoredProc.h"
#include "support/TestKontekst.h"

#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using catalog::TFNapomena;
using catalog::TFNaslovTeksta;
using catalog::TFTekstovi;

namespace {

// These messages are compared word for word, so a changed wording in the shop has to be changed
// here too. Notes and templates ask the same question before deleting.
const QString kPitanje = u"Oprez! Želite li obrisati stavku?"_qs;
const QString kOdbijeno = u"Ovu napomenu nije moguće obrisati. Napomena se koristi na nekom od artikala"_qs;
const QString kNemaUsluge = u"Strojno prevođenje nije dostupno u ugrađenoj trgovini."_qs;
// The demo shop's two notes.
const QString kNapomena1 = u"Besplatna dostava za narudžbe iznad 50 EUR."_qs;
const QString kNapomena2 = u"Artikl se isporučuje u originalnom pakiranju proizvođača."_qs;
// The flags stand in the order view, add, edit, delete.
const ui::Prava kSvaPrava{1, 1, 1, 1};

// The demo shop in a temporary file with the test context logged in; `priprema` runs on the file
// before the login.
PostavkeKonteksta postavke(const QStringList& priprema)
{
    PostavkeKonteksta p;
    p.priprema = priprema;
    return p;
}

// Owns the context. A test declares it before the dialog, so the dialog is destroyed first and the
// context outlives it.
struct Trgovina {
    explicit Trgovina(const QStringList& priprema = {}) : k(postavke(priprema)) {}
    QVariant izBaze(const QString& sql, const QVariantList& v = {}) { return k.scalar(sql, v); }
    // The notes' texts in a language, "id:text" in id order.
    QStringList jezik(const QString& kod)
    {
        // Each entry has a third part, the Prevedeno flag: "1:Free delivery:0" is a text typed by
        // hand, "1:Free delivery:1" one that the translation wrote.
        QStringList out;
        const db::ResultSet rs = k.baza().query(
            u"SELECT NapomenaId, Napomena, Prevedeno FROM Napomena_Lang WHERE Jezik = ? ORDER BY NapomenaId"_qs, {kod});
        for (int r = 0; r < rs.size(); ++r)
            out << rs.value(r, 0).toString() + u':' + rs.value(r, 1).toString() + u':' + rs.value(r, 2).toString();
        return out;
    }
    QString napomena(int id) { return izBaze(u"SELECT Napomena FROM Napomena WHERE id = ?"_qs, {id}).toString(); }

    TestKontekst k;
};

// Makes the grid row whose first column shows `id` current, as a click does.
template <class D>
bool izaberi(D* d, int id)
{
    // Goes through the view's current index, so the dialog gets the same change of row as from a
    // click. Gives false when no row has the id, which the tests check, as they would otherwise go
    // on with another note.
    QAbstractItemModel* m = d->lista()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toInt() == id) {
            d->lista()->setCurrentIndex(m->index(r, 0));
            return true;
        }
    }
    return false;
}

// Gives the texts as the grid shows them, in its row order; a cell without a value comes out as an
// empty string.
QStringList stupac(QTableView* v, int c)
{
    QStringList s;
    for (int r = 0; r < v->model()->rowCount(); ++r) s << v->model()->index(r, c).data().toString();
    return s;
}

// Types `tekst` over what the field shows.
void upisi(QLineEdit* e, const QString& tekst)
{
    e->setFocus();
    e->selectAll();
    // Typing an empty string sends no key at all and would leave the selected old text in place,
    // so the field is emptied with Delete.
    if (tekst.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else QTest::keyClicks(e, tekst);
}

// The translation service as a test stands it in: counts the calls and answers as told; the
// shop's own procedure is back when it goes.
struct Prevoditelj {
    // An empty string in either of these reaches the caller as NULL, not as an empty text.
    QString rezultat, greska;
    // One entry for each call, holding the source language, the target language and the text, in
    // that order.
    QList<QVariantList> pozivi;
    // Empty until postavi() has run, which tells the destructor whether there is anything to put
    // back.
    db::EmbeddedProcedure izvorni;

    Prevoditelj(const QString& r, const QString& g) : rezultat(r), greska(g) {}
    // The registered procedure keeps a pointer to this object, so a copy would neither receive the
    // calls nor own the restoring.
    Prevoditelj(const Prevoditelj&) = delete;
    ~Prevoditelj()
    {
        // Without this the registry would go on calling a procedure whose object is gone. Without
        // the check, an object that never ran postavi() would register an empty procedure.
        if (izvorni) db::ProcedureRegistry::add(u"Lang_Translate"_qs, izvorni);
    }
    void postavi()
    {
        // The original has to be copied before add() replaces it, and Lang_Translate must already
        // be registered at this point.
        izvorni = *db::ProcedureRegistry::find(u"Lang_Translate"_qs);
        db::ProcedureRegistry::add(u"Lang_Translate"_qs, [this](db::Connection& c, db::ProcArgs& args, db::ResultSet& result) {
            // Noted before the answer is made, so calls that end in an error count as well.
            pozivi << QVariantList{args.in(u"source"_qs), args.in(u"target"_qs), args.in(u"translateText"_qs)};
            // The answer is one row with the columns Rezultat and MsgError. The values are bound,
            // so quotes in a text do no harm to the SQL.
            result = c.query(u"SELECT ? AS Rezultat, ? AS MsgError"_qs,
                             {rezultat.isEmpty() ? QVariant() : QVariant(rezultat), greska.isEmpty() ? QVariant() : QVariant(greska)});
        });
    }
};

}  // namespace

// Every data row starts with a shop of its own, so ids and counts can be given as fixed numbers:
// two notes and two templates before the test changes anything.
class TstNapomene : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void dodajIUredi();
    void obrisi_data();
    void obrisi();
    void zatvaranje_data();
    void zatvaranje();
    void prava_data();
    void prava();
    void jezikUredivanja_data();
    void jezikUredivanja();
    void jezikKartice();
    void prevedi_data();
    void prevedi();

    void tekstoviDodajIUredi();
    void tekstoviObrisi_data();
    void tekstoviObrisi();
    void naslovTeksta_data();
    void naslovTeksta();
};

// ---------------------------------------------------------------------------------- notes

void TstNapomene::dodajIUredi()
{
    Trgovina t;
    // The third argument tells whether the article card opened the catalogue; with false the main
    // texts are edited whatever the working language is.
    TFNapomena d(t.k, kSvaPrava, false, nullptr);
    d.show();
    QCOMPARE(d.windowTitle(), u"Napomena artikla"_qs);
    QCOMPARE(stupac(d.lista(), 1), (QStringList{kNapomena1, kNapomena2}));

    d.cxDodaj->click();
    // focusWidget() names the field that has the focus within the dialog even when the window is
    // not active, so no wait is needed.
    QCOMPARE(d.focusWidget(), d.cxNaziv);
    upisi(d.cxNaziv, u"Novo u ponudi"_qs);
    d.cxDatumOd->setDate(QDate(2025, 3, 1));
    d.cxSpremi->click();
    QCOMPARE(t.k.upozorenja, QStringList());
    QVERIFY(d.isVisible());   // "Spremi" keeps the catalogue open
    // The demo shop's notes are 1 and 2, so the new one gets 3. substr() cuts the time off the
    // stored date.
    const db::ResultSet rs = t.k.baza().query(
        u"SELECT Napomena, substr(DatumOd, 1, 10), DatumDo, Opcija1, Opcija2, Active FROM Napomena WHERE id = 3"_qs);
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs.value(0, 0).toString(), u"Novo u ponudi"_qs);
    QCOMPARE(rs.value(0, 1).toString(), u"2025-03-01"_qs);
    // Only the starting date was set; the other must be stored as NULL and not as some default
    // day.
    QVERIFY(rs.value(0, 2).isNull());
    QCOMPARE(rs.value(0, 3).toInt(), 0);
    QCOMPARE(rs.value(0, 4).toInt(), 0);
    QCOMPARE(rs.value(0, 5).toInt(), 1);
    QCOMPARE(stupac(d.lista(), 0), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
    // The grid shows the date by day, month and year, while the database holds it as 2025-03-01;
    // notes without a date have an empty cell.
    QCOMPARE(stupac(d.lista(), 2), (QStringList{QString(), QString(), u"01.03.2025"_qs}));

    // An existing note: its text and a flag.
    QVERIFY(izaberi(&d, 2));
    QCOMPARE(d.cxNaziv->text(), kNapomena2);
    upisi(d.cxNaziv, u"Originalno pakiranje"_qs);
    // The click turns the flag over, from 1 to the 0 checked below.
    d.cxActive->click();
    d.cxSpremi->click();
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(t.napomena(2), u"Originalno pakiranje"_qs);
    QCOMPARE(t.izBaze(u"SELECT Active FROM Napomena WHERE id = 2"_qs).toInt(), 0);
    QCOMPARE(t.napomena(1), kNapomena1);
    // Work on the main texts must not create any row in Napomena_Lang.
    QCOMPARE(t.jezik(u"en"_qs), QStringList());
}

void TstNapomene::obrisi_data()
{
    QTest::addColumn<QString>("napomene");   // Artikli.Napomena of one article
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<bool>("obrisana");
    QTest::addColumn<QStringList>("poruke");

    QTest::newRow("unused, Yes") << "" << true << true << QStringList{};
    QTest::newRow("unused, No") << "" << false << false << QStringList{};
    QTest::newRow("named alone") << "1" << true << false << QStringList{kOdbijeno};
    // An article keeps its notes as a comma-separated text, so note 1 has to be found behind a
    // space as well.
    QTest::newRow("named in a list with spaces") << "2, 1" << true << false << QStringList{kOdbijeno};
    QTest::newRow("named first in a list") << "1,2" << true << false << QStringList{kOdbijeno};
    // 11, 21 and 10 all contain the digit 1, but none of them is note 1. A plain search for "1" in
    // the text would refuse this delete, while comparing whole ids lets it through.
    QTest::newRow("only other ids that hold its digit") << "11,21,10" << true << true << QStringList{};
}

void TstNapomene::obrisi()
{
    QFETCH(QString, napomene);
    QFETCH(bool, odgovor);
    QFETCH(bool, obrisana);
    QFETCH(QStringList, poruke);
    // Gives note 1 an English text, so the test can see whether it goes together with the note.
    // Prevedeno is not given and reads as 0 below.
    QStringList priprema{u"INSERT INTO Napomena_Lang (NapomenaId, Jezik, Napomena) VALUES (1, 'en', 'Free delivery')"_qs};
    if (!napomene.isEmpty())
        priprema << u"UPDATE Artikli SET Napomena = '%1' WHERE id = (SELECT MIN(id) FROM Artikli)"_qs.arg(napomene);
    Trgovina t(priprema);
    // The answer is laid ready before the click, because the question comes up while the click is
    // being handled.
    t.k.odgovori = {odgovor};

    TFNapomena d(t.k, kSvaPrava, false, nullptr);
    QVERIFY(izaberi(&d, 1));
    d.cxObrisi->click();

    // The question is expected in every row, also where the answer is Yes and the delete is then
    // refused because an article uses the note.
    QCOMPARE(t.k.pitanja, QStringList{kPitanje});
    QCOMPARE(t.k.upozorenja, poruke);
    QCOMPARE(t.izBaze(u"SELECT COUNT(*) FROM Napomena WHERE id = 1"_qs).toInt(), obrisana ? 0 : 1);
    QCOMPARE(t.izBaze(u"SELECT COUNT(*) FROM Napomena WHERE id = 2"_qs).toInt(), 1);
    // Its texts in the other languages go with it, and only then.
    QCOMPARE(t.jezik(u"en"_qs), obrisana ? QStringList() : QStringList{u"1:Free delivery:0"_qs});
    QCOMPARE(stupac(d.lista(), 0), obrisana ? QStringList{u"2"_qs} : (QStringList{u"1"_qs, u"2"_qs}));
    // After a refusal or a No the editor still shows the same note.
    if (!obrisana) QCOMPARE(d.cxNaziv->text(), kNapomena1);
}

void TstNapomene::zatvaranje_data()
{
    QTest::addColumn<bool>("jezik");
    QTest::addColumn<bool>("zatvori");   // "Zatvori", else the window's close
    QTest::newRow("a note, Zatvori") << false << true;
    QTest::newRow("a note, window closed") << false << false;
    QTest::newRow("a translation, Zatvori") << true << true;
    QTest::newRow("a translation, window closed") << true << false;
}

void TstNapomene::zatvaranje()
{
    QFETCH(bool, jezik);
    QFETCH(bool, zatvori);
    Trgovina t;
    // A translation is edited only when the working language differs from the main one, so the
    // other rows set the main language explicitly.
    t.k.session().IzborJezika = jezik ? u"en"_qs : t.k.session().GlavniJezik;
    // The datasets belong to the context and not to the dialog, so what the dialog leaves in them
    // can be looked at after it has closed.
    data::TFData& p = *t.k.podaci();
    data::TFData2& p2 = *t.k.podaci2();

    TFNapomena d(t.k, kSvaPrava, jezik, nullptr);
    d.show();
    QVERIFY(izaberi(&d, 1));
    upisi(d.cxNaziv, u"Nespremljeno"_qs);
    // A flag is changed besides the text, because in a translation the two belong to different
    // places: the text to the language's row, the flag to the note.
    d.cxOpcija1->click();
    if (zatvori) d.cxZatvori->click();
    else d.close();

    QVERIFY(!d.isVisible());
    QCOMPARE(t.k.upozorenja, QStringList());
    // The dataset outlives the dialog, so an edit left open in it could still be stored by whoever
    // uses it next.
    QVERIFY(!p.Napomena->isEditing());
    QVERIFY(!p2.NapomenaLang->isOpen());
    QCOMPARE(t.napomena(1), kNapomena1);
    QCOMPARE(t.izBaze(u"SELECT Opcija1 FROM Napomena WHERE id = 1"_qs).toInt(), 0);
    QCOMPARE(t.jezik(u"en"_qs), QStringList());
    // Checks the record in memory too, which could still hold the typed text although the database
    // has the old one.
    QCOMPARE(p.Napomena->value(u"Napomena"_qs).toString(), kNapomena1);
}

void TstNapomene::prava_data()
{
    QTest::addColumn<int>("dodaj");
    QTest::addColumn<int>("izmjeni");
    QTest::addColumn<int>("obrisi");
    QTest::newRow("every right") << 1 << 1 << 1;
    QTest::newRow("view only") << 0 << 0 << 0;
    QTest::newRow("add only") << 1 << 0 << 0;
    QTest::newRow("edit only") << 0 << 1 << 0;
    QTest::newRow("delete only") << 0 << 0 << 1;
}

void TstNapomene::prava()
{
    QFETCH(int, dodaj);
    QFETCH(int, izmjeni);
    QFETCH(int, obrisi);
    // The translate button depends on this parameter; with it switched on, only the rights decide
    // whether the button is enabled.
    Trgovina t({u"UPDATE Parametri SET GoogleTranslate = 1"_qs});
    // With a Yes ready, nothing but the missing right can stop the delete below.
    t.k.odgovori = {true};

    TFNapomena d(t.k, ui::Prava{1, dodaj, izmjeni, obrisi}, false, nullptr);
    QCOMPARE(d.cxDodaj->isEnabled(), dodaj == 1);
    QCOMPARE(d.cxObrisi->isEnabled(), obrisi == 1);
    QCOMPARE(d.panel()->isEnabled(), izmjeni == 1);
    QCOMPARE(d.cxPrevedi->isEnabled(), izmjeni == 1);

    // The commands themselves check the rights, not only the buttons.
    QVERIFY(izaberi(&d, 1));
    d.obrisi();
    // Called directly, past the disabled button: one of the two notes goes if deleting is allowed,
    // otherwise both stay.
    QCOMPARE(t.izBaze(u"SELECT COUNT(*) FROM Napomena"_qs).toInt(), obrisi == 1 ? 1 : 2);
    d.dodaj();
    QCOMPARE(t.k.podaci()->Napomena->state() == db::Dataset::State::Insert, dodaj == 1);
    // A new note can be written by whoever may add it.
    QCOMPARE(d.panel()->isEnabled(), izmjeni == 1 || dodaj == 1);
}

// ---------------------------------------------------------------------------------- languages

void TstNapomene::jezikUredivanja_data()
{
    QTest::addColumn<bool>("jezik");        // opened from the article card
    QTest::addColumn<QString>("izbor");     // the working language
    QTest::addColumn<bool>("prijevod");     // the text goes to the language's rows

    QTest::newRow("article card, English") << true << "en" << true;
    QTest::newRow("article card, the main language") << true << "hr" << false;
    // The same working language as in the first row, yet the text goes to the note itself, because
    // the catalogue was not opened from the article card.
    QTest::newRow("another opener, English") << false << "en" << false;
}

void TstNapomene::jezikUredivanja()
{
    QFETCH(bool, jezik);
    QFETCH(QString, izbor);
    QFETCH(bool, prijevod);
    Trgovina t;
    // The rows name hr as the main language, so this has to hold before they mean anything.
    QCOMPARE(t.k.session().GlavniJezik, u"hr"_qs);
    t.k.session().IzborJezika = izbor;

    TFNapomena d(t.k, kSvaPrava, jezik, nullptr);
    QCOMPARE(d.uJeziku(), prijevod);
    // Adding and deleting concern the note itself, so both are off while a translation is being
    // edited.
    QCOMPARE(d.cxDodaj->isEnabled(), !prijevod);
    QCOMPARE(d.cxObrisi->isEnabled(), !prijevod);
    QVERIFY(izaberi(&d, 2));
    upisi(d.cxNaziv, u"Packed by the maker"_qs);
    d.cxSpremi->click();

    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(t.napomena(2), prijevod ? kNapomena2 : u"Packed by the maker"_qs);
    // For hr this also shows that the main language gets no row in Napomena_Lang. The 0 at the end
    // marks the English text as typed, not machine translated.
    QCOMPARE(t.jezik(izbor), prijevod ? QStringList{u"2:Packed by the maker:0"_qs} : QStringList());
}

// From the card in English: the list and the editor show the English texts, a note without one
// gets its row only when one is typed, and the row takes the note's period and flags.
void TstNapomene::jezikKartice()
{
    // Note 2 has an English text and note 1 only a German one. That lets the test see an empty
    // English text for note 1, and later that the German row is left alone.
    Trgovina t({u"INSERT INTO Napomena_Lang (NapomenaId, Jezik, Napomena, Prevedeno) VALUES (2, 'en', 'Original packaging', 1)"_qs,
                u"INSERT INTO Napomena_Lang (NapomenaId, Jezik, Napomena) VALUES (1, 'de', 'Kostenloser Versand')"_qs,
                u"UPDATE Napomena SET DatumOd = '2025-01-01 00:00:00', Opcija2 = 1 WHERE id = 1"_qs});
    t.k.session().IzborJezika = u"en"_qs;

    TFNapomena d(t.k, kSvaPrava, true, nullptr);
    d.show();
    d.activateWindow();
    // The dialog has to be active, as the last part depends on the focus really leaving the text
    // field.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(stupac(d.lista(), 1), (QStringList{QString(), u"Original packaging"_qs}));
    QVERIFY(izaberi(&d, 2));
    QCOMPARE(d.cxNaziv->text(), u"Original packaging"_qs);
    QVERIFY(izaberi(&d, 1));
    QCOMPARE(d.cxNaziv->text(), QString());
    QCOMPARE(d.cxDatumOd->date(), QDate(2025, 1, 1));   // the note's own fields still show
    // Looking at notes writes nothing.
    QVERIFY(izaberi(&d, 2));
    QVERIFY(izaberi(&d, 1));
    // Saving with nothing typed must not give note 1 an empty English row.
    d.cxSpremi->click();
    QCOMPARE(t.jezik(u"en"_qs), QStringList{u"2:Original packaging:1"_qs});

    upisi(d.cxNaziv, u"Free delivery"_qs);
    d.cxSpremi->click();
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(t.jezik(u"en"_qs), (QStringList{u"1:Free delivery:0"_qs, u"2:Original packaging:1"_qs}));
    QCOMPARE(t.jezik(u"de"_qs), QStringList{u"1:Kostenloser Versand:0"_qs});
    // The date is followed by Opcija1, Opcija2 and Active: note 1 was prepared with Opcija2 set,
    // and its other two flags are 0 and 1, which makes 011.
    QCOMPARE(t.izBaze(u"SELECT substr(DatumOd, 1, 10) || '/' || Opcija1 || Opcija2 || Active FROM Napomena_Lang "
                      "WHERE NapomenaId = 1 AND Jezik = 'en'"_qs)
                 .toString(),
             u"2025-01-01/011"_qs);
    QCOMPARE(t.napomena(1), kNapomena1);
    QCOMPARE(stupac(d.lista(), 1), (QStringList{u"Free delivery"_qs, u"Original packaging"_qs}));

    // Moving to another note stores what was typed, as moving off a note does.
    QVERIFY(izaberi(&d, 2));
    upisi(d.cxNaziv, u"Maker's packaging"_qs);
    // Changing the current row from code does not move the focus by itself, so this step is needed
    // for the typed text to be taken over.
    d.lista()->setFocus();   // a click into the list leaves the field first
    QVERIFY(izaberi(&d, 1));
    QCOMPARE(d.cxNaziv->text(), u"Free delivery"_qs);
    // Typing over a machine translation leaves its Prevedeno at 1, while the other English row is
    // untouched.
    QCOMPARE(t.jezik(u"en"_qs), (QStringList{u"1:Free delivery:0"_qs, u"2:Maker's packaging:1"_qs}));
    QCOMPARE(t.napomena(2), kNapomena2);
}

void TstNapomene::prevedi_data()
{
    QTest::addColumn<int>("google");             // the shop parameter GoogleTranslate
    QTest::addColumn<bool>("jezik");             // opened from the article card
    QTest::addColumn<QString>("izbor");          // the working language
    QTest::addColumn<bool>("zamjena");           // a stand-in answers instead of the shop's procedure
    QTest::addColumn<QString>("rezultat");       // the stand-in's answer
    QTest::addColumn<QString>("greska");         // the stand-in's error
    QTest::addColumn<QStringList>("priprema");
    QTest::addColumn<bool>("vidljiv");
    QTest::addColumn<int>("poziva");             // calls of the stand-in
    QTest::addColumn<QStringList>("engleski");   // the English rows afterwards
    QTest::addColumn<QStringList>("poruke");

    // For the rows where an English text is already there, either to survive an error or to be
    // written over.
    const QStringList postojeci{u"INSERT INTO Napomena_Lang (NapomenaId, Jezik, Napomena) VALUES (1, 'en', 'Old text')"_qs};
    QTest::newRow("GoogleTranslate 0: no button")
        << 0 << true << "en" << true << "Free delivery" << "" << QStringList{} << false << 0 << QStringList{} << QStringList{};
    // Translating works on the language's row whoever opened the catalogue, so the same six cases
    // run for both openers; with the row above that makes 13.
    for (bool jezik : {true, false}) {
        const char* nacin = jezik ? "article card" : "another opener";
        // The working language is the main one, so there is nothing to translate into and the
        // procedure must not be called.
        QTest::addRow("%s, main language: nothing asked, nothing written", nacin)
            << 1 << jezik << "hr" << true << "Free delivery" << "" << QStringList{} << true << 0 << QStringList{} << QStringList{};
        // Here the shop's own procedure answers with its error, so the counter of the test's
        // procedure stays at 0.
        QTest::addRow("%s, the shop's service error: nothing written", nacin)
            << 1 << jezik << "en" << false << "" << "" << QStringList{} << true << 0 << QStringList{} << QStringList{kNemaUsluge};
        QTest::addRow("%s, the shop's service error: the row kept untranslated", nacin)
            << 1 << jezik << "en" << false << "" << "" << postojeci << true << 0 << QStringList{u"1:Old text:0"_qs}
            << QStringList{kNemaUsluge};
        // The answer has both a text and an error. The error wins: its message is shown and the
        // text is thrown away.
        QTest::addRow("%s, an error with a text: nothing written", nacin)
            << 1 << jezik << "en" << true << "Free delivery" << "Kvota je potrošena" << QStringList{} << true << 1 << QStringList{}
            << QStringList{u"Kvota je potrošena"_qs};
        QTest::addRow("%s, translated into a new row", nacin)
            << 1 << jezik << "en" << true << "Free delivery" << "" << QStringList{} << true << 1 << QStringList{u"1:Free delivery:1"_qs}
            << QStringList{};
        QTest::addRow("%s, translated over the row", nacin)
            << 1 << jezik << "en" << true << "Free delivery" << "" << postojeci << true << 1 << QStringList{u"1:Free delivery:1"_qs}
            << QStringList{};
    }
}

void TstNapomene::prevedi()
{
    QFETCH(int, google);
    QFETCH(bool, jezik);
    QFETCH(QString, izbor);
    QFETCH(bool, zamjena);
    QFETCH(QString, rezultat);
    QFETCH(QString, greska);
    QFETCH(QStringList, priprema);
    QFETCH(bool, vidljiv);
    QFETCH(int, poziva);
    QFETCH(QStringList, engleski);
    QFETCH(QStringList, poruke);
    // The parameter is set before the login, together with the rows the case needs.
    Trgovina t(QStringList{u"UPDATE Parametri SET GoogleTranslate = %1"_qs.arg(google)} + priprema);
    // Declared between the shop and the dialog, so its procedure is in place for as long as the
    // dialog lives and is taken out before the shop goes.
    Prevoditelj p(rezultat, greska);
    if (zamjena) p.postavi();
    t.k.session().IzborJezika = izbor;

    TFNapomena d(t.k, kSvaPrava, jezik, nullptr);
    d.show();
    // A widget in a window that is not shown counts as invisible, so the check only means
    // something after show().
    QCOMPARE(d.cxPrevedi->isVisible(), vidljiv);
    QVERIFY(izaberi(&d, 1));
    // Hidden, the command itself still refuses (as a shortcut would run it).
    if (vidljiv) d.cxPrevedi->click();
    else d.prevedi();

    QCOMPARE(p.pozivi.size(), poziva);
    // The main text is sent for translation even when an English one exists, so "Old text" must
    // never turn up here.
    for (const QVariantList& poziv : p.pozivi) QCOMPARE(poziv, (QVariantList{u"hr"_qs, u"en"_qs, kNapomena1}));
    QCOMPARE(t.k.upozorenja, poruke);
    QCOMPARE(t.jezik(u"en"_qs), engleski);
    QCOMPARE(t.jezik(u"hr"_qs), QStringList());
    QCOMPARE(t.napomena(1), kNapomena1);
    // Only in a translation does the editor show the English text. section() takes the middle
    // part, "Free delivery" from "1:Free delivery:1", which works because these texts contain no
    // colon.
    if (jezik && izbor == u"en"_qs) QCOMPARE(d.cxNaziv->text(), engleski.isEmpty() ? QString() : engleski.first().section(u':', 1, 1));
}

// ---------------------------------------------------------------------------------- templates

void TstNapomene::tekstoviDodajIUredi()
{
    Trgovina t;
    {
        // The block destroys the dialog before the next one opens on the same context.
        TFTekstovi d(t.k, kSvaPrava, nullptr);
        d.show();
        QCOMPARE(d.windowTitle(), u"Tekstovi"_qs);
        QCOMPARE(d.stranice()->tabText(0), u"  Napomena  "_qs);
        QCOMPARE(stupac(d.lista(), 1), (QStringList{u"Jamstvo"_qs, u"Održavanje"_qs}));
        d.cxDodaj->click();
        upisi(d.cxNaziv, u"Dostava"_qs);
        d.cxTekst->setFocus();
        QTest::keyClicks(d.cxTekst, u"<p>Saljemo u 24 sata.</p>"_qs);
        d.cxSpremi->click();
        QCOMPARE(t.k.upozorenja, QStringList());
        // Unlike in the notes catalogue, saving closes this dialog, and with Accepted, so its
        // opener can tell it from a plain close.
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QCOMPARE(t.izBaze(u"SELECT Tekst FROM Tekstovi WHERE Naziv = 'Dostava'"_qs).toString(), u"<p>Saljemo u 24 sata.</p>"_qs);

    // Editing one and closing without "Spremi" stores nothing.
    {
        TFTekstovi d(t.k, kSvaPrava, nullptr);
        QVERIFY(izaberi(&d, 1));
        upisi(d.cxNaziv, u"Jamstvo 3 godine"_qs);
        d.cxZatvori->click();
        // Closing has to cancel the edit and not just hide the window, or the shared dataset would
        // carry the new name into the next dialog.
        QVERIFY(!t.k.podaci()->Tekstovi->isEditing());
    }
    QCOMPARE(t.izBaze(u"SELECT Naziv FROM Tekstovi WHERE id = 1"_qs).toString(), u"Jamstvo"_qs);

    // The same edit saved.
    {
        TFTekstovi d(t.k, kSvaPrava, nullptr);
        QVERIFY(izaberi(&d, 1));
        upisi(d.cxNaziv, u"Jamstvo 3 godine"_qs);
        d.cxSpremi->click();
    }
    QCOMPARE(t.izBaze(u"SELECT Naziv FROM Tekstovi WHERE id = 1"_qs).toString(), u"Jamstvo 3 godine"_qs);
    // The demo shop's two and "Dostava"; the edit changed a row and added none.
    QCOMPARE(t.izBaze(u"SELECT COUNT(*) FROM Tekstovi"_qs).toInt(), 3);
}

void TstNapomene::tekstoviObrisi_data()
{
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<QStringList>("ostali");
    QTest::newRow("Yes") << true << QStringList{u"Održavanje"_qs};
    QTest::newRow("No") << false << QStringList{u"Jamstvo"_qs, u"Održavanje"_qs};
}

void TstNapomene::tekstoviObrisi()
{
    QFETCH(bool, odgovor);
    QFETCH(QStringList, ostali);
    Trgovina t;
    t.k.odgovori = {odgovor};
    TFTekstovi d(t.k, kSvaPrava, nullptr);
    QVERIFY(izaberi(&d, 1));
    d.cxObrisi->click();
    QCOMPARE(t.k.pitanja, QStringList{kPitanje});
    QCOMPARE(t.k.upozorenja, QStringList());
    QStringList uBazi;
    // Read past the dialog's dataset, so the database and the grid are checked separately against
    // the same list.
    for (const QVariant& v : t.k.stupac(u"SELECT Naziv FROM Tekstovi ORDER BY id"_qs)) uBazi << v.toString();
    QCOMPARE(uBazi, ostali);
    QCOMPARE(stupac(d.lista(), 1), ostali);
}

void TstNapomene::naslovTeksta_data()
{
    QTest::addColumn<QString>("naslov");    // proposed by the caller
    // A null string and an empty one differ here: the test types over the field only when the
    // value is not null.
    QTest::addColumn<QString>("upisano");   // typed over it; null: left as it is
    QTest::addColumn<QString>("spremljeno");   // the stored name; empty: nothing stored
    QTest::addColumn<QStringList>("poruke");

    const QStringList prazan{u"Naslov nije upisan. Upišite naslov predloška u polje \"Naslov:\"."_qs};
    QTest::newRow("the proposed title") << "Upute za pranje" << QString() << "Upute za pranje" << QStringList{};
    QTest::newRow("a typed title") << "Upute za pranje" << "Pranje" << "Pranje" << QStringList{};
    QTest::newRow("an empty first line") << "" << QString() << "" << prazan;
    // A title of spaces only counts as no title, the same as an empty field.
    QTest::newRow("only spaces typed") << "Upute" << "   " << "" << prazan;
}

void TstNapomene::naslovTeksta()
{
    QFETCH(QString, naslov);
    QFETCH(QString, upisano);
    QFETCH(QString, spremljeno);
    QFETCH(QStringList, poruke);
    Trgovina t;
    // The proposed title is also the text's first line. The text is stored whole even under
    // another title: "Pranje" still begins with "Upute za pranje".
    const QString opis = naslov + u"\n<p>Prati na 30 °C.</p>"_qs;
    db::Dataset& tekstovi = *t.k.podaci()->Tekstovi;
    // Open before the dialog starts, so the rows and the state it leaves behind can be checked on
    // this same dataset.
    tekstovi.open();

    TFNaslovTeksta d(t.k, naslov, opis, nullptr);
    d.show();
    QCOMPARE(d.windowTitle(), u"Naslov teksta"_qs);
    QVERIFY(!d.cxOpis->isVisible());
    QCOMPARE(d.cxNaziv->text(), naslov);
    if (!upisano.isNull()) upisi(d.cxNaziv, upisano);
    d.cxPotvrdi->click();

    QCOMPARE(t.k.upozorenja, poruke);
    QCOMPARE(t.izBaze(u"SELECT COUNT(*) FROM Tekstovi"_qs).toInt(), spremljeno.isEmpty() ? 2 : 3);
    // A refused title must not leave a half-made record waiting in the dataset.
    QVERIFY(!tekstovi.isEditing());
    if (spremljeno.isEmpty()) {
        // Refused: the dialog stays for a title; closing it then stores nothing.
        QVERIFY(d.isVisible());
        QCOMPARE(d.focusWidget(), d.cxNaziv);
        d.close();
        QCOMPARE(t.izBaze(u"SELECT COUNT(*) FROM Tekstovi"_qs).toInt(), 2);
        return;
    }
    QVERIFY(!d.isVisible());
    QCOMPARE(t.izBaze(u"SELECT Tekst FROM Tekstovi WHERE Naziv = ?"_qs, {spremljeno}).toString(), opis);
    // The list the toolbar offers has it.
    QCOMPARE(tekstovi.recordCount(), 3);
    // Found in the dataset that was open all along, without reading it again here.
    QVERIFY(tekstovi.locate(u"Naziv"_qs, spremljeno));
}

QTEST_MAIN(TstNapomene)
#include "tst_napomene.moc"
