// The texts of categories and departments: the note's toolbar and text files, the AI buttons
// (their requests on the embedded shop, which has no AI service, and when they are offered),
// and the translation form (binding per language, typing, saving, machine translation).
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Jezici.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "db/StoredProc.h"
#include "support/TestKontekst.h"
#include "taxonomy/GPT.h"
#include "taxonomy/KategorijeGPT.h"
#include "taxonomy/KategorijeLang.h"
#include "taxonomy/KategorijeNapomena.h"
#include "ui/HtmlTraka.h"
#include "ui/Vezani.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {

// gptZahtjevi compares the whole warning list with this text, so the wording must match exactly
// and the warning may appear only once.
const QString kNijeDostupno = u"AI generiranje sadržaja nije dostupno u ugrađenoj trgovini."_qs;
const QString kBezPrijevoda = u"Strojno prevođenje nije dostupno u ugrađenoj trgovini."_qs;

// Wraps the statements so that Trgovina can hand them to its context in the initializer list,
// before its body opens a dataset. The datasets therefore start with the prepared rows.
PostavkeKonteksta postavke(const QStringList& priprema)
{
    PostavkeKonteksta p;
    p.priprema = priprema;
    return p;
}

// The demo shop with the categories and departments open, on category 1 ("Računala i oprema")
// and department 1 ("Tehnika").
struct Trgovina {
    // Opening comes before locating, because the current row of these two datasets is what the
    // forms and the AI buttons work on. A test that needs another row moves it with its own
    // locate().
    explicit Trgovina(const QStringList& priprema = {}) : k(postavke(priprema))
    {
        data::TFData& d = *k.podaci();
        d.Kategorije->open();
        d.KateLevel->open();
        QVERIFY(d.Kategorije->locate(u"KateId"_qs, 1));
        QVERIFY(d.KateLevel->locate(u"Id"_qs, 1));
    }
    // The same dataset the widgets under test use, so value() also shows a pending edit that has
    // not been posted.
    db::Dataset& kategorije() { return *k.podaci()->Kategorije; }
    // Reads past the datasets, straight from the database. Comparing it with kategorije().value()
    // tells a pending edit from a saved one.
    QVariant izBaze(const QString& sql, const QVariantList& v = {}) { return k.scalar(sql, v); }
    // The tests declare their Trgovina before any form, so the forms are destroyed first, while
    // this context still exists.
    TestKontekst k;
};

// Runs `posao` on the modal dialog that `otvori` shows, then closes it if still open.
template <class D>
bool naDijalogu(const std::function<void()>& otvori, const std::function<void(D*)>& posao)
{
    // Stays false when no visible modal dialog of type D came up while `otvori` ran, so callers
    // can check that the dialog appeared at all.
    bool vidjen = false;
    QTimer cekaj;
    cekaj.setInterval(20);
    // `otvori` blocks inside the dialog's own event loop, so the work has to come from a timer
    // that is already running. A modal widget of another type, or one not visible yet, is passed
    // over and looked at again 20 ms later.
    QObject::connect(&cekaj, &QTimer::timeout, [&] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        // Stopped before the work starts, since `posao` may run events itself and a further tick
        // would then enter it a second time for the same dialog.
        cekaj.stop();
        vidjen = true;
        posao(d);
        // Ends the modal loop, so that `otvori` returns. Work that has already closed the dialog,
        // such as the colour dialog's reject(), needs nothing more.
        if (d->isVisible()) d->reject();
    });
    cekaj.start();
    // Last resort after 20 seconds: closes whichever modal widget is active, so an unexpected
    // dialog cannot block the run. The lambda captures nothing, because it may fire long after
    // this function has returned.
    QTimer::singleShot(20000, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    otvori();
    cekaj.stop();
    return vidjen;
}

// Searches all descendants for a child of type W with this object name. A missing child ends the
// whole program with its name in the message, so callers use the result without a null check.
template <class W>
W* nadji(QWidget* w, const char* ime)
{
    W* x = w->findChild<W*>(QString::fromLatin1(ime));
    if (!x) qFatal("no %s", ime);
    return x;
}

// A form holding the AI buttons by name, as the category form holds them.
struct FormaGPT {
    // Creates one button for each entry of gumbiGPTKategorija(), except the names in `bez`, so a
    // button added to that table is covered without a change here.
    explicit FormaGPT(const QStringList& bez = {})
    {
        for (const taxonomy::GumbGPTKategorije& b : taxonomy::gumbiGPTKategorija()) {
            const QString ime = QString::fromLatin1(b.ime);
            if (bez.contains(ime)) continue;
            auto* gumb = new QPushButton(u"GPT"_qs, &w);
            gumb->setObjectName(ime);
            // Starts disabled, so a button found enabled later can only have been enabled by
            // poveziGPTKategorija or by Ctrl+F12.
            gumb->setEnabled(false);
        }
        polje = new QLineEdit(&w);
    }
    // Gives null for a name that was left out through `bez`; gptDostupnost relies on this to skip
    // it.
    QPushButton* gumb(const QString& ime) { return w.findChild<QPushButton*>(ime); }
    QWidget w;
    QLineEdit* polje = nullptr;   // holds the focus
};

// Chooses the language as a user would. setCurrentIndex() alone does not emit activated(), which
// Qt keeps for user choices, so the signal is emitted by hand after the index is set. A code
// missing from the list gives index -1 and is reported by name.
void odaberiJezik(taxonomy::TFKategorijeLang& f, const QString& kod)
{
    const int i = f.cxJezik->findData(kod);
    QVERIFY2(i >= 0, qPrintable(kod));
    f.cxJezik->setCurrentIndex(i);
    emit f.cxJezik->activated(i);
}

// The text an editor shows.
QString prikazano(QWidget* w)
{
    // `w` must be a QLineEdit or a QPlainTextEdit: whatever is not the first is taken for the
    // second, and the result of that cast is used unchecked.
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return qobject_cast<QPlainTextEdit*>(w)->toPlainText();
}

// Distinct texts in both languages, category 1 with no short note in English.
const QStringList kTekstovi{
    u"UPDATE Kategorije SET SEOKeywords = 'HR ključne ' || KateId, SEODescription = 'HR opis ' || KateId, "
    "Temp = 'HR napomena ' || KateId, Temp1 = 'HR kratko ' || KateId"_qs,
    u"UPDATE Kategorije_Lang SET KateNaziv = 'EN ' || KateNaziv, SEOTitle = 'EN naslov ' || KateId, "
    "SEOKeywords = 'EN keywords ' || KateId, SEODescription = 'EN description ' || KateId, SEOName = 'en-' || SEOName, "
    "Temp = 'EN note ' || KateId, Temp1 = CASE WHEN KateId = 1 THEN NULL ELSE 'EN short ' || KateId END"_qs,
    u"UPDATE KateLevel SET Napomena = 'HR napomena odjela ' || Id, SEOTitle = 'HR naslov odjela ' || Id, "
    "SEOKeywords = 'HR ključne odjela ' || Id, SEODescription = 'HR opis odjela ' || Id"_qs,
    u"UPDATE KateLevel_Lang SET LevelNaziv = 'EN ' || LevelNaziv, Napomena = 'EN department note ' || LevelId, "
    "SEOTitle = 'EN department title ' || LevelId, SEOKeywords = 'EN department keywords ' || LevelId, "
    "SEODescription = 'EN department description ' || LevelId"_qs,
};

}  // namespace

// Qt Test runs a slot once per row of the slot with the same name and the suffix _data. Each run
// builds its own Trgovina with its own preparatory statements, so a row does not build on the
// edits of the one before.
class TstKategorijeTekstovi : public QObject {
    Q_OBJECT
private slots:
    void napomenaTraka_data();
    void napomenaTraka();
    void napomenaSlijediRed();
    void napomenaIzDatoteke_data();
    void napomenaIzDatoteke();
    void napomenaUDatoteku();
    void gptZahtjevi_data();
    void gptZahtjevi();
    void gptOsvjezavaJezikForme_data();
    void gptOsvjezavaJezikForme();
    void gptDostupnost_data();
    void gptDostupnost();
    void prijevodVezanjePoJeziku_data();
    void prijevodVezanjePoJeziku();
    void prijevodPrevedi_data();
    void prijevodPrevedi();
};

// ------------------------------------------------------------------ the note

void TstKategorijeTekstovi::napomenaTraka_data()
{
    // napomenaTraka tells three forms apart: "h" with a number is an index in the heading list,
    // "boja" opens the colour dialog, and anything else is the object name of a QAction.
    QTest::addColumn<QString>("naredba");
    QTest::addColumn<QString>("ocekivano");
    QTest::newRow("podebljano") << u"GBold"_qs << u"<strong>Uvod</strong>"_qs;
    QTest::newRow("lijevo, kao atribut") << u"GALeft"_qs << u"<p align=\"left\">Uvod</p>"_qs;
    QTest::newRow("desno, kao atribut") << u"GARight"_qs << u"<p align=\"right\">Uvod</p>"_qs;
    QTest::newRow("naslov h2") << u"h2"_qs << u"<h2>Uvod</h2>"_qs;
    // Index 0 of the heading list leaves the text without a tag, so this is the row where the note
    // stays unchanged.
    QTest::newRow("prazan naslov") << u"h0"_qs << u"Uvod"_qs;
    // Cancelling the colour dialog is still expected to wrap the selection, with the colour
    // #000000.
    QTest::newRow("boja, odustao") << u"boja"_qs << u"<span style=\"color:#000000\">Uvod</span>"_qs;
}

// The bar's commands on the note of the current category: the row goes into edit and takes the
// text; nothing is saved.
void TstKategorijeTekstovi::napomenaTraka()
{
    QFETCH(QString, naredba);
    QFETCH(QString, ocekivano);
    Trgovina t({u"UPDATE Kategorije SET Temp = 'Uvod' WHERE KateId = 1"_qs});
    taxonomy::KategorijaNapomena w(t.k, ui::Prava{1, 1, 1, 1});
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.cxDodatna->toPlainText(), u"Uvod"_qs);
    QCOMPARE(w.naslovHeading->text(), u"  Heading tag:  "_qs);
    // The commands work on the selection, so the whole note is selected; that is why the expected
    // tags enclose all of "Uvod".
    w.cxDodatna->setFocus();
    w.cxDodatna->selectAll();
    // For "h2", mid(1) gives "2" and so index 2. As with the language list, activated() has to be
    // emitted by hand.
    if (naredba.startsWith(u'h')) {
        const int i = naredba.mid(1).toInt();
        QVERIFY(w.traka->CHeading);
        w.traka->CHeading->setCurrentIndex(i);
        emit w.traka->CHeading->activated(i);
    } else if (naredba == u"boja"_qs) {
        // Triggering the action blocks until the colour dialog closes, so it goes through
        // naDijalogu, which also proves that the dialog was shown.
        QVERIFY(naDijalogu<QColorDialog>([&] { w.traka->GColor->trigger(); }, [](QColorDialog* d) { d->reject(); }));
    } else {
        nadji<QAction>(&w, qPrintable(naredba))->trigger();
    }
    ui::potvrdiSve(&w);
    // The dataset must hold the new text while the database still holds "Uvod"; together the two
    // checks show that a command edits the row without posting it.
    QCOMPARE(t.kategorije().value(u"Temp"_qs).toString(), ocekivano);
    QCOMPARE(t.izBaze(u"SELECT Temp FROM Kategorije WHERE KateId = 1"_qs).toString(), u"Uvod"_qs);
    // The row goes into edit only if the text changed: true for "h2", false for "h0", whose result
    // equals the stored "Uvod".
    QCOMPARE(t.kategorije().isEditing(), ocekivano != u"Uvod"_qs);
}

void TstKategorijeTekstovi::napomenaSlijediRed()
{
    // Gives each category a different note, so a text left over from the previous row would be
    // noticed.
    Trgovina t({u"UPDATE Kategorije SET Temp = 'Napomena ' || KateId"_qs});
    taxonomy::KategorijaNapomena w(t.k, ui::Prava{1, 1, 1, 1});
    QCOMPARE(w.cxDodatna->toPlainText(), u"Napomena 1"_qs);
    // Only the dataset moves here and the widget is not told, so the new text can reach the editor
    // only through its binding.
    QVERIFY(t.kategorije().locate(u"KateId"_qs, 10));
    QCOMPARE(w.cxDodatna->toPlainText(), u"Napomena 10"_qs);
    // Without the edit right the note cannot be changed.
    taxonomy::KategorijaNapomena samoCitanje(t.k, ui::Prava{1, 1, 0, 1});
    // Of the four flags only the third differs from the other tests, so it alone must make the
    // editor read only and disable the bar.
    QVERIFY(samoCitanje.cxDodatna->isReadOnly());
    QVERIFY(!samoCitanje.traka->isEnabled());
}

void TstKategorijeTekstovi::napomenaIzDatoteke_data()
{
    QTest::addColumn<QString>("datoteka");   // "postoji", "nema", or empty: cancelled
    QTest::addColumn<QString>("spremljeno");
    QTest::addColumn<bool>("poruka");
    // The letters outside ASCII show that the file is decoded as UTF-8, the encoding the test
    // writes it in.
    QTest::newRow("datoteka") << u"postoji"_qs << u"<p>Iz datoteke: čćž</p>"_qs << false;
    QTest::newRow("odustao, upisano se sprema") << QString() << u"Upisano"_qs << false;
    QTest::newRow("datoteke nema") << u"nema"_qs << u"Staro"_qs << true;
}

// "GOpen": the file replaces the note and the category is saved, also when no file was chosen;
// a file that cannot be read ends with its message and the note as it was.
void TstKategorijeTekstovi::napomenaIzDatoteke()
{
    QFETCH(QString, datoteka);
    QFETCH(QString, spremljeno);
    QFETCH(bool, poruka);
    Trgovina t({u"UPDATE Kategorije SET Temp = 'Staro' WHERE KateId = 1"_qs});
    const QString put = t.k.dir.filePath(u"napomena.txt"_qs);
    QFile f(put);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(u"<p>Iz datoteke: čćž</p>"_qs.toUtf8());
    // Closing writes the buffered text to disk, so that "GOpen" finds the complete file.
    f.close();
    // "nema" gives a path that is never created, so reading it fails. The empty datoteka gives an
    // empty path, which is how a cancelled choice looks to the caller.
    const QString izbor = datoteka == u"postoji"_qs ? put : datoteka == u"nema"_qs ? t.k.dir.filePath(u"nema.txt"_qs) : QString();
    // A reference to the replaceable file chooser shared by the bars, so the assignment below acts
    // outside this test. The previous function is copied first and put back once the widget is
    // gone.
    auto& otvori = ui::HtmlTraka::izborDatoteke();
    const auto prije = otvori;
    otvori = [&](QWidget*, const QString&, const QString&) { return izbor; };
    {
        taxonomy::KategorijaNapomena w(t.k, ui::Prava{1, 1, 1, 1});
        // Only the cancelled row types something. The selection makes "Upisano" replace "Staro",
        // and typing needs an active window with the focus in the editor.
        if (datoteka.isEmpty()) {
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.cxDodatna->setFocus();
            w.cxDodatna->selectAll();
            QTest::keyClicks(w.cxDodatna, u"Upisano"_qs);
        }
        w.GOpen->trigger();
    }
    otvori = prije;
    // Nothing in this test posts the row itself, so the text found in the database must have been
    // saved by "GOpen".
    QCOMPARE(t.izBaze(u"SELECT Temp FROM Kategorije WHERE KateId = 1"_qs).toString(), spremljeno);
    QCOMPARE(!t.k.upozorenja.isEmpty(), poruka);
    if (poruka) QVERIFY(t.k.upozorenja.first().startsWith(u"Datoteku „"_qs));
    else QVERIFY(!t.kategorije().isEditing());
}

void TstKategorijeTekstovi::napomenaUDatoteku()
{
    Trgovina t({u"UPDATE Kategorije SET Temp = '<p>Napomena č</p>' WHERE KateId = 1"_qs});
    const QString put = t.k.dir.filePath(u"spremljeno.txt"_qs);
    // Replaces the save chooser in the same way as napomenaIzDatoteke replaces the open one, so no
    // dialog waits for a user.
    auto& spremi = taxonomy::KategorijaNapomena::izborSpremanja();
    const auto prije = spremi;
    spremi = [&](QWidget*, const QString&) { return put; };
    taxonomy::KategorijaNapomena w(t.k, ui::Prava{1, 1, 1, 1});
    w.GSave->trigger();
    // Put back before the checks, because a failing check leaves the function at once.
    spremi = prije;
    QFile f(put);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The whole content is compared, so an added line break or a wrong encoding of "č" would fail.
    QCOMPARE(QString::fromUtf8(f.readAll()), u"<p>Napomena č</p>"_qs);
    QVERIFY(t.k.upozorenja.isEmpty());
}

// ------------------------------------------------------------------ AI buttons

void TstKategorijeTekstovi::gptZahtjevi_data()
{
    QTest::addColumn<QString>("gumb");
    QTest::addColumn<int>("prompt");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("polje");
    QTest::addColumn<QString>("kljuc");
    // "2" in the rows that fill a text column, "3" in those for a picture.
    QTest::addColumn<QString>("vrsta");
    QTest::addColumn<QString>("naslov");
    // True if the request form must open with the row's SEODescription as its question; otherwise
    // the question must be empty.
    QTest::addColumn<bool>("opisUUpit");
    QTest::addColumn<QString>("slika");
    const QString seoTitle = u"Generiraj SEO Title"_qs, seoKljucne = u"Generiraj SEO ključne riječi"_qs,
                  seoOpis = u"Generiraj SEO opis"_qs, slika = u"Generiraj sliku"_qs;
    // The button's name is also the row's tag, so a failure names the button and a single one can
    // be run by that name.
    const auto red = [](const char* ime, int prompt, const char* tabela, const char* polje, const char* kljuc, const char* vrsta,
                        const QString& naslov, bool opis, const QString& slikaNaziv) {
        QTest::newRow(ime) << QString::fromLatin1(ime) << prompt << QString::fromLatin1(tabela) << QString::fromLatin1(polje)
                           << QString::fromLatin1(kljuc) << QString::fromLatin1(vrsta) << naslov << opis << slikaNaziv;
    };
    red("GPTKateSEOTitle", 3, "Kategorije", "SEOTitle", "KateId", "2", seoTitle, true, {});
    red("GPTKateSEOKeywords", 2, "Kategorije", "SEOKeywords", "KateId", "2", seoKljucne, true, {});
    red("GPTKateSEODescription", 4, "Kategorije", "SEODescription", "KateId", "2", seoOpis, true, {});
    red("GPTKateTemp", 24, "Kategorije", "Temp", "KateId", "2", seoOpis, false, {});
    // The file name comes from the row's name: "Računala i oprema" becomes "racunala-i-oprema", in
    // lower case, without accents and with hyphens. The suffix is _1 for KateLogo and _2 for
    // KateLogo2. The prompt number is the same as for the SEO title, so only vrsta tells the two
    // apart.
    red("GPTKateLogo", 3, "Kategorije", "KateLogo", "KateId", "3", slika, false, u"racunala-i-oprema_1.webp"_qs);
    red("GPTKateLogo2", 3, "Kategorije", "KateLogo2", "KateId", "3", slika, false, u"racunala-i-oprema_2.webp"_qs);
    red("GPTLevelSEOTitle", 3, "KateLevel", "SEOTitle", "Id", "2", seoTitle, true, {});
    red("GPTLevelSEOKeywords", 2, "KateLevel", "SEOKeywords", "Id", "2", seoKljucne, true, {});
    red("GPTLevelSEODescription", 4, "KateLevel", "SEODescription", "Id", "2", seoOpis, true, {});
    red("GPTLevelNapomena", 24, "KateLevel", "Napomena", "Id", "2", seoOpis, false, {});
    red("GPTLevelBanner", 3, "KateLevel", "LevelBanner", "Id", "3", slika, false, u"tehnika_1.webp"_qs);
    red("GPTLevelBanner2", 3, "KateLevel", "LevelBanner2", "Id", "3", slika, false, u"tehnika_2.webp"_qs);
}

// Each button: the row's pending edit saved, the request form for its column of the current
// row, the shop's answer that there is no AI service, and the row read again afterwards.
void TstKategorijeTekstovi::gptZahtjevi()
{
    QFETCH(QString, gumb);
    QFETCH(int, prompt);
    QFETCH(QString, tabela);
    QFETCH(QString, polje);
    QFETCH(QString, kljuc);
    QFETCH(QString, vrsta);
    QFETCH(QString, naslov);
    QFETCH(bool, opisUUpit);
    QFETCH(QString, slika);
    Trgovina t({u"UPDATE Parametri SET GPT = 1"_qs});
    const bool odjel = tabela == u"KateLevel"_qs;
    db::Dataset& red = odjel ? *t.k.podaci()->KateLevel : t.kategorije();
    QVERIFY(red.locate(kljuc, 1));
    const QString naziv = red.value(odjel ? u"LevelNaziv"_qs : u"KateNaziv"_qs).toString();
    // Leaves an edit pending on purpose: the click has to save it before the request form opens,
    // which is checked from inside the dialog.
    red.edit();
    red.set(u"SEODescription"_qs, u"Opis iz urednika"_qs);
    FormaGPT f;
    taxonomy::poveziGPTKategorija(t.k, &f.w);
    QVERIFY(f.gumb(gumb)->isEnabled());

    // The dialog's values are copied out and compared after it has closed. A failing QCOMPARE
    // inside the lambda would leave only the lambda, not the test.
    QString sTabela, sPolje, sKljuc, sId, sVrsta, sNaslov, sUpit, sNaziv, sCaption, sOpisUBazi;
    int sPrompt = -1;
    // For GPTKateSEOTitle this reads UPDATE Kategorije SET SEOTitle = 'osvježeno' WHERE KateId =
    // 1. It changes the row behind the dataset's back.
    const QString osvjezi = u"UPDATE %1 SET %2 = 'osvježeno' WHERE %3 = 1"_qs.arg(tabela, polje, kljuc);
    const bool vidjen = naDijalogu<taxonomy::TFGPT>([&] { f.gumb(gumb)->click(); }, [&](taxonomy::TFGPT* d) {
        sTabela = d->Tabela;
        sPolje = d->Polje;
        sKljuc = d->Kljuc;
        sId = d->Id;
        sVrsta = d->vrstaUpita;
        sNaslov = d->cxNaslov->text();
        sUpit = d->Upit->toPlainText();
        sNaziv = d->Naziv;
        sCaption = d->windowTitle();
        sPrompt = t.k.podaci2()->GPTPrompts->paramValue(u"PromptId"_qs).toInt();
        // Read while the dialog is still open, so a save that came only after the request would
        // not pass.
        sOpisUBazi = t.izBaze(u"SELECT SEODescription FROM %1 WHERE %2 = 1"_qs.arg(tabela, kljuc)).toString();
        d->CustomInput->setPlainText(u"Fotografija na bijeloj podlozi"_qs);
        d->cxPitaj->click();
        // Runs after the request and before the dialog closes, so the dataset can show 'osvježeno'
        // only if it is read again afterwards.
        t.k.execute(osvjezi);
    });
    QVERIFY(vidjen);
    QCOMPARE(sOpisUBazi, u"Opis iz urednika"_qs);
    QCOMPARE(sPrompt, prompt);
    QCOMPARE(sTabela, tabela);
    QCOMPARE(sPolje, polje);
    QCOMPARE(sKljuc, kljuc);
    QCOMPARE(sId, u"1"_qs);
    QCOMPARE(sVrsta, vrsta);
    QCOMPARE(sCaption, naslov);
    QCOMPARE(sNaslov, naziv);
    QCOMPARE(sUpit, opisUUpit ? u"Opis iz urednika"_qs : QString());
    QCOMPARE(sNaziv, slika);
    QCOMPARE(t.k.upozorenja, QStringList{kNijeDostupno});
    // A row is expected in GPTTrans even though the service gave no answer. Its Title is the
    // picture's file name, empty for the text buttons.
    QCOMPARE(t.izBaze(u"SELECT UpitId FROM GPTTrans"_qs).toString(), u"1"_qs);
    QCOMPARE(t.izBaze(u"SELECT Title FROM GPTTrans"_qs).toString(), slika);
    // The row shows what the database holds now.
    QVERIFY(!red.isEditing());
    // Reading again must also keep the position: the current row is still the one with key 1.
    QCOMPARE(red.value(kljuc).toInt(), 1);
    QCOMPARE(red.value(polje).toString(), u"osvježeno"_qs);
}

void TstKategorijeTekstovi::gptOsvjezavaJezikForme_data()
{
    QTest::addColumn<QString>("gumb");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("langTabela");
    QTest::addColumn<QString>("langKljuc");
    // The language tables have their own key columns: Kategorije_Lang keeps the name KateId, while
    // KateLevel's Id is called LevelId in KateLevel_Lang.
    QTest::newRow("kategorija") << u"GPTKateSEOTitle"_qs << u"Kategorije"_qs << u"Kategorije_Lang"_qs << u"KateId"_qs;
    QTest::newRow("odjel") << u"GPTLevelSEOTitle"_qs << u"KateLevel"_qs << u"KateLevel_Lang"_qs << u"LevelId"_qs;
}

// In another working language the language rows are read again after a request, not the main ones.
void TstKategorijeTekstovi::gptOsvjezavaJezikForme()
{
    QFETCH(QString, gumb);
    QFETCH(QString, tabela);
    QFETCH(QString, langTabela);
    QFETCH(QString, langKljuc);
    Trgovina t({u"UPDATE Parametri SET GPT = 1"_qs});
    data::TFData2& d2 = *t.k.podaci2();
    // Set before the click, since the working language decides which dataset is read again after
    // the request.
    t.k.session().IzborJezika = u"en"_qs;
    db::Dataset& lang = tabela == u"Kategorije"_qs ? *d2.KategorijeLang : *d2.KateLevelLang;
    db::Dataset& glavni = tabela == u"Kategorije"_qs ? t.kategorije() : *t.k.podaci()->KateLevel;
    // The same key occurs once per language, so the filter must be in place before locate() for
    // key 1 to mean the English row.
    data::filtrirajJezik(lang, u"en"_qs);
    lang.open();
    QVERIFY(lang.locate(langKljuc, 1));
    const QString prije = glavni.value(u"SEOTitle"_qs).toString();
    FormaGPT f;
    taxonomy::poveziGPTKategorija(t.k, &f.w);
    QVERIFY(naDijalogu<taxonomy::TFGPT>([&] { f.gumb(gumb)->click(); }, [&](taxonomy::TFGPT*) {
        t.k.execute(u"UPDATE %1 SET SEOTitle = 'EN novo' WHERE %2 = 1 AND Jezik = 'en'"_qs.arg(langTabela, langKljuc));
        // The main table is changed as well, so that the unchanged value checked below proves its
        // dataset was not read again.
        t.k.execute(u"UPDATE %1 SET SEOTitle = 'HR novo'"_qs.arg(tabela));
    }));
    QCOMPARE(lang.value(u"SEOTitle"_qs).toString(), u"EN novo"_qs);
    QCOMPARE(glavni.value(u"SEOTitle"_qs).toString(), prije);
}

void TstKategorijeTekstovi::gptDostupnost_data()
{
    QTest::addColumn<int>("gpt");
    QTest::addColumn<int>("prikazi");
    QTest::newRow("GPT 0") << 0 << 0;
    QTest::newRow("GPT 0, prikazani") << 0 << 1;
    QTest::newRow("GPT 1") << 1 << 0;
    QTest::newRow("GPT 1, prikazani") << 1 << 1;
    QTest::newRow("GPT 2") << 2 << 0;
    QTest::newRow("GPT 2, prikazani") << 2 << 1;
}

// When the buttons are offered, and what Ctrl+F12 unlocks: with GPT = 2 the six SEO buttons and
// the two department pictures, never the category pictures or the notes. A button the form
// lacks is skipped.
void TstKategorijeTekstovi::gptDostupnost()
{
    QFETCH(int, gpt);
    QFETCH(int, prikazi);
    Trgovina t({u"UPDATE Parametri SET GPT = %1"_qs.arg(gpt)});
    t.k.session().PrikaziGPT = prikazi;
    // The second department picture is left out to check that connecting a form without one of the
    // buttons works.
    FormaGPT f({u"GPTLevelBanner2"_qs});
    taxonomy::poveziGPTKategorija(t.k, &f.w);
    // With GPT 1 or PrikaziGPT 1 every button is enabled from the start. With GPT 2 and PrikaziGPT
    // 0 all begin disabled, and Ctrl+F12 then enables those whose ctrlF12 flag is set. With GPT 0
    // and PrikaziGPT 0 the key changes nothing.
    const bool odmah = gpt == 1 || prikazi == 1;
    const auto provjeri = [&](bool nakonCtrlF12) {
        for (const taxonomy::GumbGPTKategorije& b : taxonomy::gumbiGPTKategorija()) {
            QPushButton* gumb = f.gumb(QString::fromLatin1(b.ime));
            if (!gumb) continue;
            const bool ocekivano = odmah || (nakonCtrlF12 && gpt == 2 && b.ctrlF12);
            QVERIFY2(gumb->isEnabled() == ocekivano, b.ime);
        }
    };
    provjeri(false);
    f.w.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.w));
    f.polje->setFocus();
    // The key goes to the line edit and not to the form, as it would while someone is typing, so
    // the form has to catch it from a child that holds the focus.
    QTest::keyClick(f.polje, Qt::Key_F12, Qt::ControlModifier);
    provjeri(true);
    // Ctrl+F12 stores PrikaziGPT 1 in the session only with GPT 2; with 0 or 1 the value stays as
    // the row set it.
    QCOMPARE(t.k.session().PrikaziGPT, gpt == 2 ? 1 : prikazi);
}

// ------------------------------------------------------------------ translations

void TstKategorijeTekstovi::prijevodVezanjePoJeziku_data()
{
    QTest::addColumn<QString>("urednik");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("kljuc");
    QTest::addColumn<QString>("langTabela");
    QTest::addColumn<QString>("langKljuc");
    QTest::addColumn<QString>("stupac");
    // The two lambdas fix the table and key names, so a row below needs only the editor's object
    // name and its column.
    const auto kategorija = [](const char* urednik, const char* stupac) {
        QTest::newRow(urednik) << QString::fromLatin1(urednik) << u"Kategorije"_qs << u"KateId"_qs << u"Kategorije_Lang"_qs
                               << u"KateId"_qs << QString::fromLatin1(stupac);
    };
    const auto odjel = [](const char* urednik, const char* stupac) {
        QTest::newRow(urednik) << QString::fromLatin1(urednik) << u"KateLevel"_qs << u"Id"_qs << u"KateLevel_Lang"_qs
                               << u"LevelId"_qs << QString::fromLatin1(stupac);
    };
    kategorija("cxKateNaziv", "KateNaziv");
    kategorija("cxSEOTitle", "SEOTitle");
    kategorija("cxSEODescription", "SEODescription");
    kategorija("cxSEOKeywords", "SEOKeywords");
    kategorija("cxSEOName", "SEOName");
    kategorija("cxTemp1", "Temp1");
    // cxDodatna shows Temp, not Temp1; the shorter note has its own editor, cxTemp1.
    kategorija("cxDodatna", "Temp");
    odjel("cxLevelNaziv", "LevelNaziv");
    odjel("cxLevelNapomena", "Napomena");
    odjel("cxLevelTitle", "SEOTitle");
    odjel("cxLevelKeywords", "SEOKeywords");
    odjel("cxLevelDescription", "SEODescription");
}

// The form opens in the main language on the base rows (categories read only); English binds
// each editor to its language row, where typing and "Spremi" change that row alone; the main
// language again shows the base rows.
void TstKategorijeTekstovi::prijevodVezanjePoJeziku()
{
    QFETCH(QString, urednik);
    QFETCH(QString, tabela);
    QFETCH(QString, kljuc);
    QFETCH(QString, langTabela);
    QFETCH(QString, langKljuc);
    QFETCH(QString, stupac);
    Trgovina t(kTekstovi);
    // Set to English beforehand, so the check for "hr" after construction proves that the form
    // resets the working language itself.
    t.k.session().IzborJezika = u"en"_qs;
    // Both helpers read row 2 from the database, although Trgovina starts on row 1, so the form
    // passes only if choosing the tree node really moves the dataset.
    const auto glavni = [&] { return t.izBaze(u"SELECT %1 FROM %2 WHERE %3 = 2"_qs.arg(stupac, tabela, kljuc)).toString(); };
    const auto prijevod = [&] {
        return t.izBaze(u"SELECT %1 FROM %2 WHERE %3 = 2 AND Jezik = 'en'"_qs.arg(stupac, langTabela, langKljuc)).toString();
    };
    const QString bazno = glavni();
    const bool kategorija = tabela == u"Kategorije"_qs;
    {
        taxonomy::TFKategorijeLang f(t.k, ui::Prava{1, 1, 1, 1});
        QCOMPARE(t.k.session().IzborJezika, u"hr"_qs);
        QVERIFY(t.kategorije().isReadOnly());
        QCOMPARE(t.k.podaci2()->KategorijeLang->filterText(), u"Jezik = 'hr'"_qs);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // An editor can take the focus and typed keys only on the visible page, so the page that
        // holds it is brought forward first.
        f.stranice->setCurrentWidget(urednik == u"cxDodatna"_qs ? f.stranicaNapomena
                                     : kategorija                ? f.stranicaKategorije
                                                                 : f.stranicaOdjeli);
        QVERIFY(f.urednikKategorije->isEnabled() == (f.stranice->currentWidget() == f.stranicaKategorije));
        taxonomy::StabloSkupa* stablo = kategorija ? f.cxGrupe : f.cxOdjeli;
        QTreeWidgetItem* cvor = stablo->cvor(2);
        QVERIFY(cvor);
        stablo->setCurrentItem(cvor);
        auto* w = nadji<QWidget>(&f, qPrintable(urednik));
        QCOMPARE(prikazano(w), bazno);
        if (kategorija) QCOMPARE(cvor->text(0), t.izBaze(u"SELECT KateNaziv FROM Kategorije WHERE KateId = 2"_qs).toString());

        odaberiJezik(f, u"en"_qs);
        QCOMPARE(t.k.session().IzborJezika, u"en"_qs);
        QCOMPARE(t.k.jezici.last(), u"en"_qs);
        // The tree lists the language rows; the node of the row is chosen again.
        stablo = kategorija ? f.cxGrupe : f.cxOdjeli;
        // After the switch, category nodes are still found by KateId, while department nodes are
        // found by the language row's own id, which has to be looked up.
        const QVariant langId = kategorija ? QVariant(2)
                                           : t.izBaze(u"SELECT id FROM KateLevel_Lang WHERE LevelId = 2 AND Jezik = 'en'"_qs);
        // The tree now lists other rows, so the node is looked up afresh and the earlier pointer
        // is not used again.
        cvor = stablo->cvor(langId);
        QVERIFY(cvor);
        stablo->setCurrentItem(cvor);
        if (kategorija)
            QCOMPARE(cvor->text(0), t.izBaze(u"SELECT KateNaziv FROM Kategorije_Lang WHERE KateId = 2 AND Jezik = 'en'"_qs).toString());
        QCOMPARE(prikazano(w), prijevod());
        w->setFocus();
        // With everything selected the typed text replaces the old one, so the column must equal
        // exactly "Upisano" after saving.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        else qobject_cast<QPlainTextEdit*>(w)->selectAll();
        QTest::keyClicks(w, u"Upisano"_qs);
        f.btnSpremi->click();
        QCOMPARE(prijevod(), u"Upisano"_qs);
        QCOMPARE(glavni(), bazno);

        odaberiJezik(f, u"hr"_qs);
        QCOMPARE(prikazano(w), bazno);
        f.reject();
    }
    // The form made the categories read only while it was open; once it is gone they must accept
    // edits again.
    QVERIFY(!t.kategorije().isReadOnly());
    QVERIFY(t.k.upozorenja.isEmpty());
}

void TstKategorijeTekstovi::prijevodPrevedi_data()
{
    QTest::addColumn<QString>("jezik");
    QTest::addColumn<bool>("zamjena");      // a translation service of the test
    QTest::addColumn<QStringList>("priprema");
    QTest::addColumn<QStringList>("neprevedeno");   // category columns the post of which fails
    // Refuses an update only when the new title starts with "[en]", the mark the test's service
    // puts in front of its answers. Brackets are plain characters in SQLite's LIKE. Updates that
    // do not set SEOTitle never reach the trigger.
    const QString zabrana = u"CREATE TRIGGER NaslovZabrana BEFORE UPDATE OF SEOTitle ON Kategorije_Lang "
                            "WHEN NEW.SEOTitle LIKE '[en]%' BEGIN SELECT RAISE(ABORT, 'Naslov zaključan'); END"_qs;
    QTest::newRow("ugrađena trgovina") << u"en"_qs << false << QStringList{} << QStringList{};
    QTest::newRow("zamjenska usluga") << u"en"_qs << true << QStringList{} << QStringList{};
    QTest::newRow("jedan stupac se ne spremi") << u"en"_qs << true << QStringList{zabrana} << QStringList{u"SEOTitle"_qs};
    QTest::newRow("glavni jezik") << u"hr"_qs << true << QStringList{} << QStringList{};
}

// "Prevedi kategoriju" and "Prevedi odjel": field by field from the text shown, each answer
// written with Prevedeno 1; an empty field and a refused post leave their columns (the refusal
// goes to the log); the embedded shop's missing service and the main language write nothing.
void TstKategorijeTekstovi::prijevodPrevedi()
{
    QFETCH(QString, jezik);
    QFETCH(bool, zamjena);
    QFETCH(QStringList, priprema);
    QFETCH(QStringList, neprevedeno);
    // GoogleTranslate = 1 is what the visibility check of PrevediKategoriju below depends on. The
    // row's own statements run last, after the texts are in place.
    Trgovina t(kTekstovi + QStringList{u"UPDATE Parametri SET GoogleTranslate = 1"_qs} + priprema);
    int pozivi = 0;
    // Answers with the target language in brackets before the text: "EN keywords 1" becomes "[en]
    // EN keywords 1". An empty MsgError reports success. The counter is raised for each call,
    // whatever happens to the answer later.
    if (zamjena)
        db::ProcedureRegistry::add(u"Lang_Translate"_qs, [&](db::Connection& c, db::ProcArgs& args, db::ResultSet& result) {
            ++pozivi;
            result = c.query(u"SELECT ? AS Rezultat, '' AS MsgError"_qs,
                             {u"["_qs + args.in(u"target"_qs).toString() + u"] "_qs + args.in(u"translateText"_qs).toString()});
        });
    // The order matters: the expected values are matched to these names by index, with Prevedeno
    // following as one more value at the end.
    const QStringList stupciKategorije{u"KateNaziv"_qs, u"SEOTitle"_qs, u"SEOKeywords"_qs, u"SEODescription"_qs, u"Temp1"_qs, u"Temp"_qs};
    const QStringList stupciOdjela{u"LevelNaziv"_qs, u"Napomena"_qs, u"SEOTitle"_qs, u"SEOKeywords"_qs, u"SEODescription"_qs};
    // Reads the English row with key 1 as a list, the named columns first and Prevedeno last, so
    // last() is the translated mark in each list made here.
    const auto red = [&](const QString& tabela, const QString& kljuc, const QStringList& stupci) {
        const db::ResultSet rs = t.k.baza().query(
            u"SELECT %1, Prevedeno FROM %2 WHERE %3 = 1 AND Jezik = 'en'"_qs.arg(stupci.join(u", "_qs), tabela, kljuc));
        QVariantList out;
        for (int c = 0; c < rs.columns.count(); ++c) out << rs.value(0, c);
        return out;
    };
    const QVariantList kategorijaPrije = red(u"Kategorije_Lang"_qs, u"KateId"_qs, stupciKategorije);
    const QVariantList odjelPrije = red(u"KateLevel_Lang"_qs, u"LevelId"_qs, stupciOdjela);
    {
        taxonomy::TFKategorijeLang f(t.k, ui::Prava{1, 1, 1, 1});
        QVERIFY(f.PrevediKategoriju->isVisibleTo(&f));
        // The form already opens in the main language, so the "hr" row chooses nothing.
        if (jezik != u"hr"_qs) odaberiJezik(f, jezik);
        QVERIFY(f.cxGrupe->skup()->locate(u"KateId"_qs, 1));
        // The department tree stands on the base table in the main language and on the language
        // table otherwise, hence the two key names.
        QVERIFY(f.cxOdjeli->skup()->locate(jezik == u"hr"_qs ? u"Id"_qs : u"LevelId"_qs, 1));
        f.stranice->setCurrentWidget(f.stranicaKategorije);
        f.PrevediKategoriju->click();
        // The department page is not in front here; click() needs an enabled button, not a visible
        // one.
        f.PrevediOdjel->click();
    }
    // The expectation starts as "nothing changed" and is altered only when there is a service and
    // another language.
    QVariantList kategorijaOcekivano = kategorijaPrije, odjelOcekivano = odjelPrije;
    if (zamjena && jezik != u"hr"_qs) {
        for (int i = 0; i < stupciKategorije.size(); ++i) {
            const QVariant v = kategorijaPrije.at(i);
            // Temp1 of category 1 is NULL in English, so it counts as empty and stays NULL. A
            // column whose post is refused keeps its old text too.
            if (!v.toString().isEmpty() && !neprevedeno.contains(stupciKategorije.at(i)))
                kategorijaOcekivano[i] = u"[en] "_qs + v.toString();
        }
        // The mark is 1 even when SEOTitle was refused, because the other fields are posted one by
        // one and set it themselves.
        kategorijaOcekivano.last() = 1;
        // No check for empty texts is needed, since kTekstovi gives the department a text in all
        // five columns.
        for (int i = 0; i < stupciOdjela.size(); ++i) odjelOcekivano[i] = u"[en] "_qs + odjelPrije.at(i).toString();
        odjelOcekivano.last() = 1;
    }
    QCOMPARE(red(u"Kategorije_Lang"_qs, u"KateId"_qs, stupciKategorije), kategorijaOcekivano);
    QCOMPARE(red(u"KateLevel_Lang"_qs, u"LevelId"_qs, stupciOdjela), odjelOcekivano);
    if (!zamjena) {
        // Once per field with a text: five of the category, five of the department.
        QCOMPARE(t.k.upozorenja, QStringList(10, kBezPrijevoda));
    } else {
        QVERIFY2(t.k.upozorenja.isEmpty(), qPrintable(t.k.upozorenja.join(u'\n')));
        // Ten calls also when the title is refused: its translation is fetched before the post
        // fails. In the main language the service is not called at all.
        QCOMPARE(pozivi, jezik == u"hr"_qs ? 0 : 10);
        // The refused post is in the log (the engine's error line and the form's), nowhere else.
        const QString log = t.k.log.join(u'\n');
        // The log must be empty exactly when no column was expected to fail, so an unexpected
        // error line fails the other rows too.
        QVERIFY2(log.isEmpty() == neprevedeno.isEmpty(), qPrintable(log));
        if (!neprevedeno.isEmpty()) QVERIFY2(log.contains(u"Naslov zaključan"_qs), qPrintable(log));
    }
}

// Creates the QApplication that widgets need and runs the slots. The .moc include after it is
// required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TstKategorijeTekstovi)
#include "tst_kategorije_tekstovi.moc"
