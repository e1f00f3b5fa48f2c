/*
 * Drives the category form against a demo shop and checks the result in three places: the database
 * rows, the form's dataset and the tree model. Every test builds its own Kat, which sets up the
 * shop, logs in and opens the form, so no test depends on rows changed by another. Actions go
 * through typed keys, triggered actions or direct calls of the form's methods. Questions are
 * answered from a list put into the context's odgovori beforehand, and the questions and warnings
 * that came up are read back from pitanja and upozorenja. Several tests run twice, on SQLite and
 * through the TDS test server, and expect the same outcome from both.
 */
#include "taxonomy/KateStablo.h"
#include "taxonomy/KategorijeNapomena.h"
#include "taxonomy/KategorijeSlike.h"
#include "taxonomy/KategorijeTehSpec.h"
#include "taxonomy/KategorijeLang.h"
#include "taxonomy/Kategorije.h"
#include "taxonomy/Taksonomija.h"

#include "data/Data.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "support/TdsServer.h"
#include "support/TestKontekst.h"
#include "ui/Vezani.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using taxonomy::TFKategorije;

namespace {

// Replaces the text of an edit as typed.
void upisi(QLineEdit* w, const QString& tekst)
{
    // Real key events are sent because QLineEdit emits textEdited only for user input, not for
    // setText. The old text is selected and deleted first, so an empty tekst leaves the field
    // empty.
    w->setFocus();
    w->selectAll();
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, tekst);
}

// The context is set up with this value and the SQL Server login in Kat sends it again, so both
// places must go on using the same constant.
const QString kLozinka = u"Kate-lozinka-1"_qs;
const QString kPitanjeBrisanja = u"Oprez! Želite li obrisati stavku?"_qs;

// The procedures of the shop database the form calls, for the SQL Server test server.
const char* const kProcedure = R"json([
  {"name": "A_Delete_Table", "parameters": [{"name": "ArtiklIdString"}, {"name": "Table"}, {"name": "KeyField"}],
   "body": ["DELETE FROM SEO WHERE ArtiklId IN (SELECT value FROM json_each('[' || :ArtiklIdString || ']'))",
            "DELETE FROM Artikli WHERE id IN (SELECT value FROM json_each('[' || :ArtiklIdString || ']'))"]},
  {"name": "Artikli_Update_Podkate",
   "parameters": [{"name": "OldKate"}, {"name": "OldPodkate"}, {"name": "NewKate"}, {"name": "NewPodkate"}],
   "body": ["UPDATE Artikli SET KateId = :NewPodkate, PodKateId = :NewKate WHERE KateId = :OldPodkate AND PodKateId = :OldKate"]}
])json";

// The demo shop logged in on the embedded database or, through the TDS test server, as SQL
// Server; "Kategorije" plugged in with the rights given.
struct Kat {
    // Declared before server, so default destruction would take the server down first; the
    // destructor therefore releases k by hand.
    std::unique_ptr<TestKontekst> k;
    std::unique_ptr<TdsServer> server;

    explicit Kat(db::Backend baza = db::Backend::Sqlite, ui::Prava prava = {1, 1, 1, 1}, const QStringList& priprema = {})
    {
        // With SQL Server the context is created without logging in (prijava is false), because
        // the login has to go through a server that doesn't run yet at this point.
        const bool tds = baza == db::Backend::SqlServer;
        k = std::make_unique<TestKontekst>(PostavkeKonteksta{.lozinka = kLozinka,
                                                             .priprema = priprema,
                                                             .prikljuci = [](TestKontekst& x) { taxonomy::prikljuci(x); },
                                                             .prijava = !tds});
        // Set before any test calls otvori(), so the form is opened under these rights.
        k->PravaNaredbe = prava;
        // On SQLite the context has logged in by itself and setup ends here. The rest is needed
        // only for the TDS route.
        if (!tds) return;
        const QString json = k->dir.filePath(u"procedure.json"_qs);
        QFile jf(json);
        if (!jf.open(QIODevice::WriteOnly)) qFatal("procedure file");
        jf.write(kProcedure);
        // QFile buffers its writes. Closing it puts the whole JSON on disk before the server is
        // given the path.
        jf.close();
        server = std::make_unique<TdsServer>();
        QString error;
        // The server is started on the context's own database file, so the SQLite statements in
        // priprema, triggers included, prepare the data for both backends. A failure here ends the
        // run through qFatal, since no later check would mean anything.
        if (!server->start(k->file, u"qel"_qs, u"Tds-lozinka-1"_qs, k->dir.filePath(u"server.log"_qs), {u"--procedures"_qs, json}, error))
            qFatal("tds: %s", qPrintable(error));
        k->session().NazivKonekcije = u"Test"_qs;
        k->session().UserNaziv = u"admin"_qs;
        // The last setup step: it needs the running server's params() and the session names set
        // just above.
        if (!k->prijava().SpojiSeNaBazu(server->params(), u"admin"_qs, kLozinka)) qFatal("login: %s", qPrintable(k->upozorenja.join(u' ')));
    }
    ~Kat()
    {
        // The context goes first, while the server is still running, so that whatever it holds
        // open on the server can be closed normally. Stopping the server first would cut those
        // connections off.
        k.reset();
        if (server) server->stop();
    }
    data::TFData& d() { return *k->podaci(); }
    db::Dataset& kate() { return *d().Kategorije; }
    // "Kategorije" as the ribbon runs it: the form in its tab.
    TFKategorije* otvori()
    {
        // Runs the command by name and takes the first tab, which may be the form itself or a page
        // that contains it. Without a form the warnings are printed and null is returned, so
        // callers check the result before using it.
        k->izvrsiNaredbu(u"GKategorije"_qs);
        QWidget* tab = k->tabovi().value(0);
        auto* f = tab ? (qobject_cast<TFKategorije*>(tab) ? qobject_cast<TFKategorije*>(tab) : tab->findChild<TFKategorije*>()) : nullptr;
        if (!f) qWarning() << "not opened:" << k->upozorenja;
        return f;
    }
    // The user focuses the node of category `id` in the tree.
    static bool fokus(TFKategorije* f, int id)
    {
        // Besides moving the tree's current index, this confirms that the dataset followed to the
        // same KateId. False means either that the tree has no such category or that tree and
        // dataset disagree, and callers wrap it in QVERIFY.
        const QModelIndex i = f->cxGrupe->stablo()->indeksKljuca(id);
        if (!i.isValid()) return false;
        f->cxGrupe->setCurrentIndex(i);
        return f->cxGrupe->stablo()->dataset()->value(u"KateId"_qs).toInt() == id;
    }
    // The dataset position of category `id`.
    int red(int id)
    {
        // Gives a row number, not an id, for calls such as spusti() that take dataset positions.
        // An id that isn't loaded gives -1.
        for (int r = 0; r < kate().recordCount(); ++r)
            if (kate().valueAt(r, u"KateId"_qs).toInt() == id) return r;
        return -1;
    }
    // A null or non-numeric result becomes 0, so use it for counts and not to tell a null from a
    // zero.
    int broj(const QString& sql, const QVariantList& v = {}) { return k->scalar(sql, v).toInt(); }
    // Returns the first row only, as a list in the order of the SELECT. No row gives an empty
    // list, so a comparison with expected values fails instead of reading past the result.
    QVariantList red(const QString& sql, const QVariantList& v = {})
    {
        const db::ResultSet rs = k->baza().query(sql, v);
        QVariantList out;
        if (!rs.isEmpty())
            for (int c = 0; c < rs.columns.count(); ++c) out << rs.value(0, c);
        return out;
    }
};

// Pairs each backend with the label that starts its data row names. Tests that loop over it run on
// both; rows added outside the loop name SQLite directly.
const QList<QPair<db::Backend, const char*>> kBaze{{db::Backend::Sqlite, "ugradena"}, {db::Backend::SqlServer, "sql server"}};

}  // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first, to fill the
// table for the slot of the same name. The two names must stay matched, and the column names must
// equal the variable names in QFETCH.
class TstKategorije : public QObject {
    Q_OBJECT
private slots:
    void krozVrpcu();
    void velikoStablo();
    void unos_data();
    void unos();
    void dvijeNoveIstogNaziva();
    void brisanje_data();
    void brisanje();
    void spustanje_data();
    void spustanje();
    void neuspjeloSpustanje_data();
    void neuspjeloSpustanje();
    void boost_data();
    void boost();
    void prebaciArtikle_data();
    void prebaciArtikle();
    void brisanjeOdjela_data();
    void brisanjeOdjela();
    void prava_data();
    void prava();
    void spremiOsvjezavaPopise();
};

void TstKategorije::krozVrpcu()
{
    Kat t;
    // The new name means "deleted". The tree check further down still expects category 36 under
    // category 8, so a name like this must not take a category out of the tree.
    t.k->execute(u"UPDATE Kategorije SET KateNaziv = 'Obrisan' WHERE KateId = 36"_qs);
    TFKategorije* f = t.otvori();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"  Kategorije i potkategorije  "_qs);
    QStringList lijevo, desno;
    for (int i = 0; i < f->PageControlLijevo->count(); ++i) lijevo << f->PageControlLijevo->tabText(i);
    for (int i = 0; i < f->PageControlDesno->count(); ++i) desno << f->PageControlDesno->tabText(i);
    // The labels are compared exactly, with their leading, trailing and doubled spaces.
    QCOMPARE(lijevo, (QStringList{u"  Odjeli trgovine  "_qs, u"  Kategorije i potkategorije  "_qs, u"  Dodatna napomena  za kategorije  "_qs}));
    QCOMPARE(desno, (QStringList{u"  Osnovne informacije  "_qs, u" Tehničke specifikacije "_qs}));
    // The pages of pictures, files, links, technical data and the note.
    QVERIFY(qobject_cast<taxonomy::KategorijaSlike*>(f->findChild<QWidget*>(u"stranicaSlikaKategorije"_qs)));
    // qobject_cast passes null through, so each of these checks fails both when no widget has that
    // object name and when the widget is of another class.
    QVERIFY(qobject_cast<taxonomy::KategorijaDatoteke*>(f->findChild<QWidget*>(u"stranicaDatotekeKategorije"_qs)));
    QVERIFY(qobject_cast<taxonomy::KategorijaLink*>(f->findChild<QWidget*>(u"stranicaLinkKategorije"_qs)));
    QVERIFY(qobject_cast<taxonomy::OdjelSlike*>(f->findChild<QWidget*>(u"stranicaSlikaOdjela"_qs)));
    QVERIFY(qobject_cast<taxonomy::OdjelLink*>(f->findChild<QWidget*>(u"stranicaLinkOdjela"_qs)));
    QVERIFY(qobject_cast<taxonomy::KategorijaTehSpec*>(f->findChild<QWidget*>(u"stranicaTehSpec"_qs)));
    QVERIFY(qobject_cast<taxonomy::KategorijaNapomena*>(f->findChild<QWidget*>(u"stranicaNapomena"_qs)));
    // The demo shop offers AI: all twelve "GPT" buttons are there and on.
    for (const char* ime : {"GPTKateSEOTitle", "GPTKateSEOKeywords", "GPTKateSEODescription", "GPTKateTemp", "GPTKateLogo",
                            "GPTKateLogo2", "GPTLevelSEOTitle", "GPTLevelSEOKeywords", "GPTLevelSEODescription", "GPTLevelNapomena",
                            "GPTLevelBanner", "GPTLevelBanner2"}) {
        auto* b = f->findChild<QPushButton*>(QString::fromLatin1(ime));
        QVERIFY2(b && b->isEnabled(), ime);
    }
    // Two levels: 8 top categories, the subcategories under their parents.
    taxonomy::KateStabloModel* m = f->cxGrupe->stablo();
    QCOMPARE(m->rowCount(), 8);
    const QModelIndex racunala = m->indeksKljuca(1);
    QCOMPARE(m->rowCount(racunala), 4);
    // Children keep their display order: row 1 under category 1 is its second subcategory,
    // category 10.
    QCOMPARE(m->data(m->index(1, 0, racunala)).toString(), u"Monitori"_qs);
    QCOMPARE(m->indeksKljuca(36).parent(), m->indeksKljuca(8));
    // Typing finds a subcategory by its first letters.
    f->cxGrupe->keyboardSearch(u"Slag"_qs);
    // Read from the dataset and not from the tree, so this also proves that a keyboard search
    // moves the current record.
    QCOMPARE(t.kate().value(u"KateId"_qs).toInt(), 35);
    // The page address of the focused category.
    QVERIFY(Kat::fokus(f, 10));
    // The address is built from the shop's base address, the SEO name and the id, here "monitori"
    // and 10.
    QCOMPARE(f->adresaStranice(), t.k->WebUrl() + u"/monitori/10/"_qs);
    // "Prijevodi" (the demo shop has two languages) opens the translations.
    QVERIFY(f->Prijevodi->isVisibleTo(f));
    // The click doesn't return while the modal dialog is open, so the code that closes the dialog
    // must already be waiting in a timer before the click.
    bool prijevodi = false;
    QTimer cekaj;
    // Polls every 20 ms until the translations dialog is the active modal widget, notes that it
    // was seen and rejects it, which lets click() return.
    cekaj.setInterval(20);
    QObject::connect(&cekaj, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<taxonomy::TFKategorijeLang*>(QApplication::activeModalWidget())) {
            prijevodi = true;
            cekaj.stop();
            d->reject();
        }
    });
    cekaj.start();
    // A way out if some other modal window opens: after 20 seconds it is closed, and the test
    // fails at the check below instead of hanging.
    QTimer::singleShot(20000, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    f->Prijevodi->click();
    QVERIFY(prijevodi);
}

// The recursive query numbers rows 1 to 5000 and makes each row with i % 50 = 1 a top category.
// For i = 52 the parent is 1052 - (51 % 50) = 1051, which is the row i = 51 and itself a top
// category.
void TstKategorije::velikoStablo()
{
    // 5,000 categories: 100 top categories with 49 subcategories each.
    Kat t(db::Backend::Sqlite, {1, 1, 1, 1},
          {u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
           "INSERT INTO Kategorije (KateId, PodkateId, KateNaziv, KateLevel, DispOrd, SEOName) "
           "SELECT 1000 + i, CASE WHEN i % 50 = 1 THEN 0 ELSE 1000 + i - ((i - 1) % 50) END, 'K' || i, 1, i, 'k-' || i FROM n"_qs});
    // Reads the categories again so that the dataset holds the generated rows before the form
    // builds its tree from it.
    t.kate().refresh();
    // How fast it opens is a figure of scripts/bench.sh.
    TFKategorije* f = t.otvori();
    QVERIFY(f);
    // 100 generated top categories plus the 8 of the demo shop.
    QCOMPARE(f->cxGrupe->stablo()->rowCount(), 108);
    // Category 1001 is the row i = 1; its children are 1002 to 1050, which makes 49.
    QCOMPARE(f->cxGrupe->stablo()->rowCount(f->cxGrupe->stablo()->indeksKljuca(1001)), 49);
}

void TstKategorije::unos_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QList<int>>("fokusi");   // categories focused in turn before the add
    QTest::addColumn<bool>("podkategorija");
    QTest::addColumn<int>("roditelj");
    QTest::addColumn<int>("odjel");
    for (const auto& [baza, naziv] : kBaze) {
        // Department 2 of "Kućanski aparati" (4) is remembered only once a top category was focused.
        QTest::addRow("%s, prva podkategorija, odjel 1", naziv) << baza << QList<int>{21} << true << 4 << 1;
        // Category 4 is focused itself, so the new row becomes its child and takes its department,
        // 2.
        QTest::addRow("%s, uz glavnu", naziv) << baza << QList<int>{4} << true << 4 << 2;
        // The last focus is on 21, a subcategory of 4. The tree has only two levels, so the new
        // row goes beside 21 under 4, and it keeps department 2 from the earlier focus on 4.
        QTest::addRow("%s, uz podkategoriju je sestra", naziv) << baza << QList<int>{7, 4, 21} << true << 4 << 2;
        // A new top category ignores the focused branch: its parent is 0 and it falls into
        // department 1.
        QTest::addRow("%s, kategorija, prvi odjel", naziv) << baza << QList<int>{21} << false << 0 << 1;
    }
}

void TstKategorije::unos()
{
    QFETCH(db::Backend, baza);
    QFETCH(QList<int>, fokusi);
    QFETCH(bool, podkategorija);
    QFETCH(int, roditelj);
    QFETCH(int, odjel);
    Kat t(baza);
    TFKategorije* f = t.otvori();
    QVERIFY(f);
    for (int id : fokusi) QVERIFY(Kat::fokus(f, id));
    (podkategorija ? f->UnosPodkategorija : f->UnosKategorija)->trigger();
    // The action only opens a new record. Nothing is stored until potvrdi(), so the name has to be
    // typed in between.
    QCOMPARE(t.kate().state(), db::Dataset::State::Insert);
    upisi(f->cxNaziv, u"Nova Grana"_qs);
    f->potvrdi();
    QVERIFY2(t.k->upozorenja.isEmpty(), qPrintable(t.k->upozorenja.join(u'\n')));
    // Reads the stored row, not the dataset. FilterSuggest must be an actual 0, and the SEO name
    // is derived from the typed name: "Nova Grana" gives "nova-grana".
    QCOMPARE(t.red(u"SELECT PodkateId, KateLevel, SEOName, FilterSuggest FROM Kategorije WHERE KateNaziv = 'Nova Grana'"_qs),
             (QVariantList{roditelj, odjel, u"nova-grana"_qs, 0}));
    // The new row is in the tree under its parent.
    const QModelIndex i = f->cxGrupe->stablo()->indeksKljuca(t.kate().value(u"KateId"_qs));
    QVERIFY(i.isValid());
    // A top category has no parent node, which the model expresses as an invalid index, hence the
    // empty QModelIndex for roditelj 0.
    QCOMPARE(i.parent(), roditelj ? f->cxGrupe->stablo()->indeksKljuca(roditelj) : QModelIndex());
    // If repainting is switched off while the tree is rebuilt, it must be on again afterwards, or
    // the user would see a frozen tree.
    QVERIFY(f->cxGrupe->updatesEnabled());
}

void TstKategorije::dvijeNoveIstogNaziva()
{
    Kat t;
    TFKategorije* f = t.otvori();
    QVERIFY(f);
    for (int n = 0; n < 2; ++n) {
        // Focused again in each round because the first round leaves the dataset on the newly
        // added row.
        QVERIFY(Kat::fokus(f, 4));
        f->UnosPodkategorija->trigger();
        upisi(f->cxNaziv, u"Monitori"_qs);   // taken by category 10
        f->potvrdi();
    }
    // Names may repeat but SEO names may not. "monitori" belongs to category 10, so the counter
    // starts at 2 and the second new row moves on to 3.
    QCOMPARE(t.k->stupac(u"SELECT SEOName FROM Kategorije WHERE PodkateId = 4 AND KateNaziv = 'Monitori' ORDER BY KateId"_qs),
             (QVariantList{u"monitori-2"_qs, u"monitori-3"_qs}));
}

void TstKategorije::brisanje_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<int>("id");
    // The first answer is for the delete question, the second for what happens to the articles:
    // true deletes them, false leaves them without a category.
    QTest::addColumn<QList<bool>>("odgovori");
    QTest::addColumn<bool>("obrisana");
    QTest::addColumn<QString>("artikli");   // what became of the articles: ostali, obrisani, slobodni
    QTest::addColumn<QString>("poruka");
    const QString sadrzi = u"Kategorija sadrži podkategorije? Brisanje onemogućeno!"_qs;
    for (const auto& [baza, naziv] : kBaze) {
        QTest::addRow("%s, ne", naziv) << baza << 10 << QList<bool>{false} << false << u"ostali"_qs << QString();
        // The user says yes, yet the subcategories block the delete. The question about articles
        // is not reached, so one answer is enough.
        QTest::addRow("%s, glavna s podkategorijama", naziv) << baza << 1 << QList<bool>{true} << false << u"ostali"_qs << sadrzi;
        QTest::addRow("%s, podkategorija, artikli obrisani", naziv) << baza << 10 << QList<bool>{true, true} << true << u"obrisani"_qs << QString();
        QTest::addRow("%s, podkategorija, artikli slobodni", naziv) << baza << 10 << QList<bool>{true, false} << true << u"slobodni"_qs << QString();
        // A top category without subcategories whose articles point at it: the same question, so
        // no article is left pointing at a category that is gone.
        QTest::addRow("%s, glavna bez podkategorija, artikli obrisani", naziv) << baza << 99 << QList<bool>{true, true} << true
                                                                             << u"obrisani"_qs << QString();
        QTest::addRow("%s, glavna bez podkategorija, artikli slobodni", naziv) << baza << 99 << QList<bool>{true, false} << true
                                                                             << u"slobodni"_qs << QString();
    }
}

void TstKategorije::brisanje()
{
    QFETCH(db::Backend, baza);
    QFETCH(int, id);
    QFETCH(QList<bool>, odgovori);
    QFETCH(bool, obrisana);
    QFETCH(QString, artikli);
    QFETCH(QString, poruka);
    Kat t(baza, {1, 1, 1, 1},
          {u"INSERT INTO Kategorije (KateId, PodkateId, KateNaziv, KateLevel, SEOName) VALUES (99, 0, 'Prazna', 1, 'prazna')"_qs,
           u"UPDATE Artikli SET KateId = 99, PodKateId = 0 WHERE PodKateId = 11"_qs,
           u"INSERT INTO SEO (ArtiklId, sifra, TitleTag) SELECT id, sifra, 'naslov' FROM Artikli WHERE PodKateId = 10 OR KateId = 99"_qs});
    // An article holds its top category in KateId and its subcategory in PodKateId. Category 99 is
    // a top category that was given the articles of subcategory 11, so its articles are found by
    // KateId, those of 10 by PodKateId.
    const QString uvjet = id == 99 ? u"KateId = 99"_qs : u"PodKateId = 10"_qs;
    const int artikala = t.broj(u"SELECT COUNT(*) FROM Artikli WHERE "_qs + uvjet);
    const int ukupno = t.broj(u"SELECT COUNT(*) FROM Artikli"_qs);
    // With no articles in the category the later counts would match without proving anything.
    QVERIFY(artikala > 0);
    TFKategorije* f = t.otvori();
    QVERIFY(f);
    QVERIFY(Kat::fokus(f, id));
    t.k->odgovori = odgovori;
    f->obrisi();
    QCOMPARE(t.k->upozorenja, poruka.isEmpty() ? QStringList{} : QStringList{poruka});
    QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Kategorije WHERE KateId = ?"_qs, {id}), obrisana ? 0 : 1);
    // The dataset must agree with the table: a deleted category can't be located any more, a kept
    // one still can.
    QCOMPARE(t.kate().locate(u"KateId"_qs, id), !obrisana);
    if (odgovori.size() == 2) {
        // The question says how many articles the category holds and what each answer does.
        QCOMPARE(t.k->pitanja.size(), 2);
        QVERIFY2(t.k->pitanja.at(1).contains(QString::number(artikala)), qPrintable(t.k->pitanja.at(1)));
        QVERIFY(t.k->pitanja.at(1).contains(u"Da:"_qs) && t.k->pitanja.at(1).contains(u"Ne:"_qs));
    }
    if (artikli == u"ostali"_qs) {
        QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Artikli WHERE "_qs + uvjet), artikala);
    } else if (artikli == u"obrisani"_qs) {
        // The total falls by exactly this category's articles, so articles of other categories
        // were not touched.
        QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Artikli"_qs), ukupno - artikala);
        // Nothing left hanging: no SEO row of an article that is gone.
        QCOMPARE(t.broj(u"SELECT COUNT(*) FROM SEO WHERE TitleTag = 'naslov' AND ArtiklId NOT IN (SELECT id FROM Artikli)"_qs), 0);
    } else {
        // Freed articles have both columns null and still exist. The count equals artikala only if
        // no other article lost its category.
        QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Artikli WHERE KateId IS NULL AND PodKateId IS NULL"_qs), artikala);
        QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Artikli"_qs), ukupno);
    }
    // The flag is raised by a completed delete only, not by a refused or cancelled one.
    QCOMPARE(t.k->session().PromjeneNaKategorijama, obrisana ? 1 : 0);
}

void TstKategorije::spustanje_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<int>("izvor");
    QTest::addColumn<int>("cilj");
    QTest::addColumn<int>("prebaci");   // the shop parameter PrebaciArtikle
    QTest::addColumn<bool>("prihvaceno");
    for (const auto& [baza, naziv] : kBaze) {
        // Without PrebaciArtikle only the category moves, and its articles keep the old KateId.
        // The next row sets the parameter to 1, and the articles follow to the new top category.
        QTest::addRow("%s, podkategorija na glavnu", naziv) << baza << 10 << 4 << 0 << true;
        QTest::addRow("%s, s artiklima", naziv) << baza << 10 << 4 << 1 << true;
    }
    // Categories 1 and 4 are top categories, 10 and 21 subcategories. The three rows from here
    // cover the refused combinations; only a subcategory dropped on a top category is accepted.
    QTest::newRow("glavna na glavnu") << db::Backend::Sqlite << 1 << 4 << 1 << false;
    QTest::newRow("podkategorija na podkategoriju") << db::Backend::Sqlite << 10 << 21 << 1 << false;
    QTest::newRow("glavna na podkategoriju") << db::Backend::Sqlite << 1 << 21 << 1 << false;
}

void TstKategorije::spustanje()
{
    QFETCH(db::Backend, baza);
    QFETCH(int, izvor);
    QFETCH(int, cilj);
    QFETCH(int, prebaci);
    QFETCH(bool, prihvaceno);
    Kat t(baza, {1, 1, 1, 1}, {u"UPDATE Parametri SET PrebaciArtikle = %1"_qs.arg(prebaci)});
    TFKategorije* f = t.otvori();
    QVERIFY(f);
    const int artikala = t.broj(u"SELECT COUNT(*) FROM Artikli WHERE PodKateId = ?"_qs, {izvor});
    const QVariantList prije = t.red(u"SELECT PodkateId, KateLevel FROM Kategorije WHERE KateId = ?"_qs, {izvor});
    taxonomy::KateStabloModel* m = f->cxGrupe->stablo();
    // mimeData() hands over a new object that the caller owns, so it is deleted below once the
    // drop is done.
    QMimeData* mime = m->mimeData({m->indeksKljuca(izvor)});
    // Row and column -1 mean a drop onto the target node itself, not between two of its children.
    QCOMPARE(m->canDropMimeData(mime, Qt::MoveAction, -1, -1, m->indeksKljuca(cilj)), prihvaceno);
    t.k->odgovori = {true};
    // Called even when canDropMimeData() said no. A view would stop there, but here the model has
    // to refuse by itself, without a question and without changing the row.
    m->dropMimeData(mime, Qt::MoveAction, -1, -1, m->indeksKljuca(cilj));
    delete mime;
    QVERIFY2(t.k->upozorenja.isEmpty(), qPrintable(t.k->upozorenja.join(u'\n')));
    if (!prihvaceno) {
        QVERIFY(t.k->pitanja.isEmpty());
        QCOMPARE(t.red(u"SELECT PodkateId, KateLevel FROM Kategorije WHERE KateId = ?"_qs, {izvor}), prije);
        return;
    }
    QCOMPARE(t.k->pitanja, QStringList{u"Želite li prebaciti podkategoriju Monitori u  \n\r\n\rKategoriju: Kućanski aparati"_qs});
    // The category takes both the new parent and that parent's department: 10 goes from parent 1
    // and department 1 to parent 4 and department 2.
    QCOMPARE(t.red(u"SELECT PodkateId, KateLevel FROM Kategorije WHERE KateId = ?"_qs, {izvor}), (QVariantList{cilj, 2}));
    // The expected KateId is 4 when articles move along and 1, the old parent, when they don't.
    // The number of articles must be the same as before in both cases.
    QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Artikli WHERE PodKateId = ? AND KateId = ?"_qs, {izvor, prebaci == 1 ? cilj : 1}), artikala);
    QCOMPARE(f->cxGrupe->stablo()->indeksKljuca(izvor).parent(), f->cxGrupe->stablo()->indeksKljuca(cilj));
}

void TstKategorije::neuspjeloSpustanje_data()
{
    QTest::addColumn<db::Backend>("baza");
    for (const auto& [baza, naziv] : kBaze) QTest::newRow(naziv) << baza;
}

void TstKategorije::neuspjeloSpustanje()
{
    // The articles cannot be moved: the subcategory stays where it was, and the user is told.
    QFETCH(db::Backend, baza);
    Kat t(baza, {1, 1, 1, 1},
          {u"UPDATE Parametri SET PrebaciArtikle = 1"_qs,
           u"CREATE TRIGGER ne_artikli BEFORE UPDATE OF KateId ON Artikli BEGIN SELECT RAISE(ABORT, 'artikli zakljucani'); END"_qs});
    TFKategorije* f = t.otvori();
    QVERIFY(f);
    const int artikala = t.broj(u"SELECT COUNT(*) FROM Artikli WHERE PodKateId = 10 AND KateId = 1"_qs);
    t.k->odgovori = {true};
    // Calls the move directly, without drag and drop. The arguments are dataset positions, so the
    // ids 10 and 4 are translated by red().
    f->spusti(t.red(10), t.red(4));
    QCOMPARE(t.k->upozorenja.size(), 1);
    QVERIFY2(t.k->upozorenja.first().startsWith(u"Podkategoriju nije moguće prebaciti."_qs), qPrintable(t.k->upozorenja.first()));
    QVERIFY2(t.k->upozorenja.first().contains(u"artikli zakljucani"_qs), qPrintable(t.k->upozorenja.first()));
    // Category and articles move together or not at all: after the trigger aborts the article
    // update, the category row must still show parent 1 and department 1.
    QCOMPARE(t.red(u"SELECT PodkateId, KateLevel FROM Kategorije WHERE KateId = 10"_qs), (QVariantList{1, 1}));
    QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Artikli WHERE PodKateId = 10 AND KateId = 1"_qs), artikala);
    // Must read 0 although the move ended in an error, so the failure path has to finish what it
    // began as well.
    QCOMPARE(t.k->cekanja(), 0);
    QCOMPARE(f->cxGrupe->stablo()->indeksKljuca(10).parent(), f->cxGrupe->stablo()->indeksKljuca(1));
}

void TstKategorije::boost_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<bool>>("odgovori");
    QTest::addColumn<QVariantList>("ocekivano");   // Jacina of categories 1, 9 .. 12 after "Potvrdi"
    // Yes passes the value on to the whole branch, category 1 and its subcategories 9 to 12. No
    // leaves everything at 0, even the category that was edited.
    QTest::newRow("glavna, da") << 1 << QList<bool>{true} << QVariantList{7, 7, 7, 7, 7};
    QTest::newRow("glavna, ne") << 1 << QList<bool>{false} << QVariantList{0, 0, 0, 0, 0};
    // A subcategory has nothing below it, so no question is expected and only category 10, third
    // in the list, changes.
    QTest::newRow("podkategorija") << 10 << QList<bool>{} << QVariantList{0, 0, 7, 0, 0};
}

void TstKategorije::boost()
{
    QFETCH(int, id);
    QFETCH(QList<bool>, odgovori);
    QFETCH(QVariantList, ocekivano);
    Kat t;
    TFKategorije* f = t.otvori();
    QVERIFY(f);
    QVERIFY(Kat::fokus(f, id));
    t.k->odgovori = odgovori;
    upisi(f->cxJacina, u"7"_qs);
    // Two steps in this order: the field confirms the typed 7, then the form stores the record.
    f->cxJacina->potvrdi();
    f->potvrdi();
    // For the subcategory the answer list is empty, so this also checks that no question was
    // asked.
    QCOMPARE(t.k->pitanja.size(), odgovori.size());
    QCOMPARE(t.k->stupac(u"SELECT Jacina FROM Kategorije WHERE KateId IN (1, 9, 10, 11, 12) ORDER BY KateId"_qs), ocekivano);
}

void TstKategorije::prebaciArtikle_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<int>("odabrana");
    QTest::addColumn<bool>("prebaceno");
    for (const auto& [baza, naziv] : kBaze) QTest::addRow("%s, podkategorija", naziv) << baza << 21 << true;
    // Articles can't be moved to a top category: the dialog asks nothing, warns of nothing and is
    // not accepted.
    QTest::newRow("glavna se ne prima") << db::Backend::Sqlite << 4 << false;
}

void TstKategorije::prebaciArtikle()
{
    QFETCH(db::Backend, baza);
    QFETCH(int, odabrana);
    QFETCH(bool, prebaceno);
    Kat t(baza);
    TFKategorije* f = t.otvori();
    QVERIFY(f);
    QVERIFY(Kat::fokus(f, 10));
    const int artikala = t.broj(u"SELECT COUNT(*) FROM Artikli WHERE KateId = 1 AND PodKateId = 10"_qs);
    // The target already has articles of its own, so its expected count after the move is tamo +
    // artikala.
    const int tamo = t.broj(u"SELECT COUNT(*) FROM Artikli WHERE KateId = 4 AND PodKateId = 21"_qs);
    // StaraKate holds the subcategory's own id and StaraPodkate its parent's, the same way round
    // as in Artikli_Update_Podkate, where OldKate is compared with PodKateId and OldPodkate with
    // KateId.
    f->StaraKate = 10;
    f->StaraPodkate = 1;
    f->StaraPodkateNaziv = u"Monitori"_qs;
    taxonomy::TFPrebaciArtiklePodkate dijalog(*t.k, *f);
    // The target is chosen by focusing it in the form's tree after the source was recorded, so
    // this must come before prihvati().
    QVERIFY(Kat::fokus(f, odabrana));
    t.k->odgovori = {true};
    dijalog.prihvati();
    QVERIFY2(t.k->upozorenja.isEmpty(), qPrintable(t.k->upozorenja.join(u'\n')));
    QCOMPARE(t.k->pitanja.size(), prebaceno ? 1 : 0);
    if (prebaceno) QVERIFY(t.k->pitanja.first().endsWith(u"Monitori  ->  Kuhinjski aparati"_qs));
    // A QDialog's result is Rejected until it is accepted, so the refused case proves that
    // prihvati() didn't accept.
    QCOMPARE(dijalog.result(), prebaceno ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Artikli WHERE KateId = 4 AND PodKateId = 21"_qs), prebaceno ? tamo + artikala : tamo);
    QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Artikli WHERE KateId = 1 AND PodKateId = 10"_qs), prebaceno ? 0 : artikala);
}

void TstKategorije::brisanjeOdjela_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("obrisan");
    QTest::addColumn<QStringList>("poruke");
    // Department 1 is refused with a message of its own. Department 2 is refused because it is in
    // use, for instance by category 4, and 4 is the unused one added for this test.
    QTest::newRow("prvi odjel") << 1 << false << QStringList{u"Stavku nije moguće obrisati!"_qs};
    QTest::newRow("u upotrebi") << 2 << false << QStringList{u"Greška! Stavka se koristi i nije ju moguće obrisat!"_qs};
    QTest::newRow("slobodan") << 4 << true << QStringList{};
}

void TstKategorije::brisanjeOdjela()
{
    QFETCH(int, id);
    QFETCH(bool, obrisan);
    QFETCH(QStringList, poruke);
    Kat t(db::Backend::Sqlite, {1, 1, 1, 1}, {u"INSERT INTO KateLevel (Id, LevelNaziv, Active, DispOrd) VALUES (4, 'Prazan', 0, 4)"_qs});
    TFKategorije* f = t.otvori();
    QVERIFY(f);
    f->PageControlLijevo->setCurrentWidget(f->tsOdjeli);
    // Moves the department dataset to the row that obrisiOdjel() is to act on.
    QVERIFY(t.d().KateLevel->locate(u"Id"_qs, id));
    // Two answers are queued for all rows; how many of them are used is not checked here.
    t.k->odgovori = {true, true};
    f->obrisiOdjel();
    QCOMPARE(t.k->upozorenja, poruke);
    QCOMPARE(t.broj(u"SELECT COUNT(*) FROM KateLevel WHERE Id = ?"_qs, {id}), obrisan ? 0 : 1);
}

void TstKategorije::prava_data()
{
    QTest::addColumn<ui::Prava>("prava");
    // After the first value, which stays 1 in all rows, the order is add, edit, delete. Each
    // further row takes away one right.
    QTest::newRow("sva") << ui::Prava{1, 1, 1, 1};
    QTest::newRow("bez dodavanja") << ui::Prava{1, 0, 1, 1};
    QTest::newRow("bez izmjene") << ui::Prava{1, 1, 0, 1};
    QTest::newRow("bez brisanja") << ui::Prava{1, 1, 1, 0};
}

void TstKategorije::prava()
{
    QFETCH(ui::Prava, prava);
    Kat t(db::Backend::Sqlite, prava);
    TFKategorije* f = t.otvori();
    QVERIFY(f);
    const bool d = prava.Dodaj == 1, i = prava.Izmjeni == 1, o = prava.Obrisi == 1;
    QCOMPARE(f->Unos->isEnabled(), d);
    // The department's command row goes with the edit right.
    QCOMPARE(f->DodajOdjel->isEnabled(), d && i);
    QCOMPARE(f->Obrisi->isEnabled(), o);
    QCOMPARE(f->ObrisiOdjel->isEnabled(), o && i);
    QCOMPARE(f->Spremi->isEnabled(), i);
    QCOMPARE(f->editorKategorije->isEnabled(), i);
    QCOMPARE(f->PrebaciArtikle->isEnabled(), i);
    QCOMPARE(f->PageControlLijevo->isTabEnabled(f->PageControlLijevo->indexOf(f->tsOdjeli)), i);
    QCOMPARE(f->PageControlLijevo->isTabEnabled(f->PageControlLijevo->indexOf(f->tsNapomena)), i);
    // The command refuses the delete itself, whatever the button shows.
    QVERIFY(Kat::fokus(f, 12));
    // Yes to the delete, no to deleting the articles. Without the delete right, category 12 must
    // survive even with a yes waiting.
    t.k->odgovori = {true, false};
    f->obrisi();
    QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Kategorije WHERE KateId = 12"_qs), o ? 0 : 1);
}

void TstKategorije::spremiOsvjezavaPopise()
{
    Kat t;
    TFKategorije* f = t.otvori();
    QVERIFY(f);
    QVERIFY(Kat::fokus(f, 4));
    f->UnosKategorija->trigger();
    upisi(f->cxNaziv, u"Nova glavna"_qs);
    // Unlike the potvrdi() and zatvori() route below, spremi() refreshes the lists at once, so
    // PrikazKate finds the new name and the change flag reads 0.
    f->spremi();
    QVERIFY(t.d().PrikazKate->locate(u"KateNaziv"_qs, u"Nova glavna"_qs));
    QCOMPARE(t.k->session().PromjeneNaKategorijama, 0);
    // Closing after a change reads the lists again.
    t.k->execute(u"UPDATE Kategorije SET KateNaziv = 'Izvana' WHERE KateId = 2"_qs);
    // A change to another category gives closing a reason to reload. "Izvana" was written straight
    // to the table, so only a fresh read can bring it into PrikazKate.
    QVERIFY(Kat::fokus(f, 3));
    upisi(f->cxNaziv, u"TV"_qs);
    f->potvrdi();
    f->zatvori();
    // Deferred deletions are normally handled by the event loop, which isn't running here.
    // Delivering them by hand destroys a form that closes through deleteLater() before the checks
    // below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(t.d().PrikazKate->locate(u"KateNaziv"_qs, u"Izvana"_qs));
    QCOMPARE(t.k->stanje().FormaKategorije, 0);
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstKategorije)
#include "tst_kategorije.moc"
