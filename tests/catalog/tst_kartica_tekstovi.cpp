// The article card's description page: the HTML toolbar on the two descriptions, text files,
// templates and the preview; the AI buttons, machine translation and the notes catalogue.
#include "support/WebMain.h"
#include "catalog/Artikl.h"
#include "catalog/Kontrole.h"
#include "catalog/Napomena.h"
#include "catalog/Tekstovi.h"
#include "data/Data.h"
#include "data/Session.h"
#include "shell/Settings.h"
#include "support/Prijava.h"
#include "taxonomy/GPT.h"
#include "taxonomy/Proizvodjaci.h"
#include "ui/HtmlPregled.h"
#include "ui/HtmlTraka.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using catalog::TFArtikl;

namespace {

const QString kLozinka = u"Tekstovi-lozinka-1"_qs;

// Built anew by each test, so no test sees what another stored. The helpers query the database
// every time they are called, which lets a test tell what was stored from what a field merely
// shows. The article used throughout is the one with the lowest id, and its sifra leads to its
// rows in Opisi, Opisi_Lang and SEO.
struct Trgovina : PrijavljenaTrgovina {
    Trgovina() : PrijavljenaTrgovina(kLozinka) {}
    qint64 id() { return scalar(u"SELECT MIN(id) FROM Artikli"_qs).toLongLong(); }
    QString sifra() { return scalar(u"SELECT sifra FROM Artikli WHERE id = ?"_qs, {id()}).toString(); }
    // The column name is put into the SQL text with arg(), because a name cannot be bound as a
    // parameter; pass only fixed column names such as opis or ostalo. A NULL column reads as an
    // empty string.
    QString opis(const QString& stupac = u"opis"_qs)
    {
        return scalar(u"SELECT %1 FROM Opisi WHERE sifra = ?"_qs.arg(stupac), {sifra()}).toString();
    }
    // The caller owns the card. The tests declare it after the Trgovina, so it is destroyed first,
    // while the context it was built on still exists. Failures end the program through qFatal, as
    // QVERIFY returns without a value and cannot be used in a function that returns one.
    std::unique_ptr<TFArtikl> kartica()
    {
        auto f = std::make_unique<TFArtikl>(*g, shell::Prava{1, 1, 1, 1});
        if (!f->otvori(id())) qFatal("the card did not open");
        f->show();
        f->activateWindow();
        // Keyboard focus and key clicks need an active window, so the card is handed over only
        // once it is one.
        if (!QTest::qWaitForWindowActive(f.get())) qFatal("the card is not shown");
        return f;
    }
};

// Looks through all the descendants for this object name and this type together; a right name on
// another widget class counts as not found and stops the run, so callers need no null check.
template <class W>
W* nadji(QWidget* f, const char* name)
{
    W* w = f->findChild<W*>(QLatin1String(name));
    if (!w) qFatal("no %s", name);
    return w;
}

// Shows the page (of any tab widget of the card) with this caption.
void stranica(QWidget* f, const QString& naziv)
{
    // The caption must match exactly, with the spaces around it: "  Opis  " and "  Opis artikla  "
    // are different pages. Only the tab widget that holds the caption is switched; for a page
    // nested in another one, the outer page stays as it is.
    for (QTabWidget* t : f->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == naziv) {
                t->setCurrentIndex(i);
                return;
            }
    qFatal("no page %s", qPrintable(naziv));
}

QPlainTextEdit* memo(QWidget* f, const char* name)
{
    auto* m = nadji<QPlainTextEdit>(f, name);
    // The focus is set before the wait, since a window passes the keyboard to its focus widget
    // only when it is active.
    m->setFocus();
    if (!QTest::qWaitForWindowActive(f)) qFatal("the card is not active");
    return m;
}

// Runs `posao` on the modal dialog that `otvori` shows, then closes it if still open.
template <class D>
bool naDijalogu(const std::function<void()>& otvori, const std::function<void(D*)>& posao)
{
    // Set once the dialog of type D has been handled. The tests check the result, as otherwise a
    // dialog that never came would go unnoticed.
    bool vidjen = false;
    // Waits for the dialog: it may run events of its own before it is the modal window.
    QTimer cekaj;
    cekaj.setInterval(20);
    // The lambda refers to locals of this function, which works because the timer is a local too
    // and cannot fire after it has returned.
    QObject::connect(&cekaj, &QTimer::timeout, [&] {
        // Another kind of modal window, such as a message box, casts to null here, and the polling
        // goes on until a D is up.
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        // Stopped before posao runs: its clicks and key presses may process events, and a further
        // tick would then run posao on the same dialog a second time.
        cekaj.stop();
        vidjen = true;
        posao(d);
        // posao may have closed the dialog itself by confirming it. If it is still open it has to
        // be closed here, or the call that opened it would not come back.
        if (d->isVisible()) d->reject();
    });
    cekaj.start();
    // A dialog that did not open must not leave the test waiting.
    QTimer::singleShot(20000, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    // A dialog run modally holds this call until it closes, so the polling timer has to be running
    // by now.
    otvori();
    cekaj.stop();
    return vidjen;
}

}  // namespace

class TstKarticaTekstovi : public QObject {
    Q_OBJECT
private slots:
    // In test mode QStandardPaths points to separate folders, which keeps the tests away from the
    // user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void podebljanoISpremljeno();
    void predlozakUPrikazaniOpis_data();
    void predlozakUPrikazaniOpis();
    void opisKaoPredlozak();
    void tekstIzDatotekeIUDatoteku();
    void pregledPrikazanogTeksta();
    void dostupnostGPT_data();
    void dostupnostGPT();
    void zahtjevGPTNaUgradenojTrgovini();
    void prijevodNaUgradenojTrgovini();
    void napomeneIzKartice();
    void proizvodjaciIzKartice();
};

// Bold on the selected description, then "Spremi": the description is stored with the tags.
void TstKarticaTekstovi::podebljanoISpremljeno()
{
    Trgovina t;
    // The known text goes in before the card opens, so that the memo starts with it.
    t.execute(u"UPDATE Opisi SET opis = 'Lagan i izdržljiv' WHERE sifra = ?"_qs, {t.sifra()});
    auto f = t.kartica();
    stranica(f.get(), u"  Opis artikla  "_qs);
    QPlainTextEdit* m = memo(f.get(), "Opis");
    QTest::keyClick(m, Qt::Key_A, Qt::ControlModifier);
    // Triggering an action leaves the focus and the selection in the memo, so the tags go round
    // the whole text chosen with Ctrl+A.
    nadji<ui::HtmlTraka>(f.get(), "HtmlTraka")->GBold->trigger();
    QCOMPARE(m->toPlainText(), u"<strong>Lagan i izdržljiv</strong>"_qs);
    nadji<QPushButton>(f.get(), "Spremi")->click();
    // Saving closes the card, and the description is read from the database only after that.
    QVERIFY(!f->isVisible());
    QCOMPARE(t.opis(), u"<strong>Lagan i izdržljiv</strong>"_qs);
    // Warnings are collected in this list, so comparing it with an empty list catches one that
    // nobody expected.
    QCOMPARE(t.g->upozorenja, QStringList());
}

void TstKarticaTekstovi::predlozakUPrikazaniOpis_data()
{
    QTest::addColumn<QString>("jezik");
    QTest::addColumn<QString>("stranicaOpisa");
    // Opisi and Opisi_Lang both have this column. The test also picks the memo to check by it:
    // Opis for opis, Ostalo for ostalo.
    QTest::addColumn<QString>("stupac");
    QTest::newRow("main language, description") << u"hr"_qs << u"  Opis artikla  "_qs << u"opis"_qs;
    QTest::newRow("main language, further description") << u"hr"_qs << u"  Dodatni opis  "_qs << u"ostalo"_qs;
    QTest::newRow("English, description") << u"en"_qs << u"  Opis artikla  "_qs << u"opis"_qs;
}

// " Prenesi " puts the chosen template into the description shown, in the language shown, and
// stores it at once; the main description is not overwritten behind a translation.
void TstKarticaTekstovi::predlozakUPrikazaniOpis()
{
    QFETCH(QString, jezik);
    QFETCH(QString, stranicaOpisa);
    QFETCH(QString, stupac);
    Trgovina t;
    const QString predlozak = t.scalar(u"SELECT Tekst FROM Tekstovi WHERE Naziv = 'Jamstvo'"_qs).toString();
    // With an empty template the later comparisons could pass although nothing had been put into
    // the memo.
    QVERIFY(!predlozak.isEmpty());
    const QString glavniPrije = t.opis(stupac);
    auto f = t.kartica();
    // The rows for hr rely on the card opening in that language, so only another one has to be
    // chosen.
    if (jezik != u"hr"_qs) {
        auto* c = nadji<QComboBox>(f.get(), "cxJezik");
        const int i = c->findData(jezik);
        QVERIFY(i >= 0);
        c->setCurrentIndex(i);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
        // user; it is sent by hand so the card reacts as to a real pick.
        emit c->activated(i);
    }
    stranica(f.get(), stranicaOpisa);
    auto* l = nadji<QComboBox>(f.get(), "LTekstovi");
    QCOMPARE(l->currentIndex(), -1);
    // Nothing chosen: nothing happens.
    nadji<QPushButton>(f.get(), "GPrenesi")->click();
    QCOMPARE(t.opis(stupac), glavniPrije);
    // Were the template missing from the list, findText() would give -1, the same as nothing
    // chosen, and the comparison below would fail.
    l->setCurrentIndex(l->findText(u"Jamstvo"_qs));
    nadji<QPushButton>(f.get(), "GPrenesi")->click();

    QCOMPARE(nadji<QPlainTextEdit>(f.get(), stupac == u"opis"_qs ? "Opis" : "Ostalo")->toPlainText(), predlozak);
    if (jezik == u"hr"_qs) {
        QCOMPARE(t.opis(stupac), predlozak);
    } else {
        // "Spremi" has not been clicked, so this row shows that the transfer itself stored the
        // translation.
        QCOMPARE(t.scalar(u"SELECT %1 FROM Opisi_Lang WHERE sifra = ? AND Jezik = ?"_qs.arg(stupac), {t.sifra(), jezik}).toString(),
                 predlozak);
        QCOMPARE(t.opis(stupac), glavniPrije);
    }
    QCOMPARE(t.g->upozorenja, QStringList());
}

// " Spremi " offers the description's first line as the title and stores the whole text.
void TstKarticaTekstovi::opisKaoPredlozak()
{
    Trgovina t;
    auto f = t.kartica();
    stranica(f.get(), u"  Opis artikla  "_qs);
    QPlainTextEdit* m = memo(f.get(), "Opis");
    // With everything selected, the first typed letter replaces the old description, and "Prvi
    // red" becomes its first line.
    m->selectAll();
    QTest::keyClicks(m, u"Prvi red"_qs);
    // The Return starts a new paragraph, which the plain text gives back as "\n"; hence the stored
    // "Prvi red\nDrugi red".
    QTest::keyClick(m, Qt::Key_Return);
    QTest::keyClicks(m, u"Drugi red"_qs);
    QString ponudeno;
    const bool vidjen = naDijalogu<catalog::TFNaslovTeksta>([&] { nadji<QPushButton>(f.get(), "GSpremiPredlozak")->click(); },
                                                            [&](catalog::TFNaslovTeksta* d) {
                                                                // Read before confirming, while the field still
                                                                // holds what the dialog proposed.
                                                                ponudeno = d->cxNaziv->text();
                                                                d->cxPotvrdi->click();
                                                            });
    QVERIFY(vidjen);
    QCOMPARE(ponudeno, u"Prvi red"_qs);
    QCOMPARE(t.scalar(u"SELECT Tekst FROM Tekstovi WHERE Naziv = 'Prvi red'"_qs).toString(), u"Prvi red\nDrugi red"_qs);
    // The same card is still open, so its list has to take up the new template without being
    // reopened.
    QVERIFY(nadji<QComboBox>(f.get(), "LTekstovi")->findText(u"Prvi red"_qs) >= 0);
}

// A Windows-1250 file and a UTF-8 file read into the description shown and stored; the text
// saved to a file as UTF-8.
void TstKarticaTekstovi::tekstIzDatotekeIUDatoteku()
{
    QTemporaryDir dir;
    const QString cp1250 = dir.filePath(u"opis-1250.txt"_qs), utf8 = dir.filePath(u"opis-utf8.htm"_qs),
                  izlaz = dir.filePath(u"spremljeno.txt"_qs);
    {
        // The inner block closes both files at its end, which writes out their contents before the
        // card reads them.
        QFile a(cp1250), b(utf8);
        QVERIFY(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
        // The literal is split because a hex escape takes in every hex digit that follows: "\xC8a"
        // would be one number, not C8 and the letter a. Read as UTF-8 these bytes do not give the
        // expected text, as C8 must be followed by a continuation byte there.
        a.write("\xC8" "a\x9A" "a i \x9E" "lica");   // "Čaša i žlica" in Windows-1250
        b.write(u"<p>Čaša i žlica</p>"_qs.toUtf8());
    }
    Trgovina t;
    auto f = t.kartica();
    QString izabrana;
    // Both functions return a reference to a replaceable function, shared by all cards, that the
    // card asks for a path. The present ones are kept so they can be put back at the end.
    const TFArtikl::IzborDatoteke otvaranje = TFArtikl::izborDatoteke(), spremanje = TFArtikl::izborSpremanja();
    // izabrana is captured by reference: assigning it picks the file for the next trigger, and an
    // empty value stands for a cancelled choice.
    TFArtikl::izborDatoteke() = [&](QWidget*, const QString&) { return izabrana; };
    TFArtikl::izborSpremanja() = [&](QWidget*, const QString&) { return izlaz; };

    stranica(f.get(), u"  Dodatni opis  "_qs);
    izabrana = cp1250;
    // The page shown decides where the file goes: "Dodatni opis" leads to ostalo here, "Opis
    // artikla" to opis further down. Both are read from the database without "Spremi".
    nadji<QAction>(f.get(), "GOtvoriTekst")->trigger();
    QCOMPARE(t.opis(u"ostalo"_qs), u"Čaša i žlica"_qs);
    stranica(f.get(), u"  Opis artikla  "_qs);
    izabrana = utf8;
    nadji<QAction>(f.get(), "GOtvoriTekst")->trigger();
    QCOMPARE(t.opis(), u"<p>Čaša i žlica</p>"_qs);
    // Cancelled: nothing changes.
    izabrana.clear();
    nadji<QAction>(f.get(), "GOtvoriTekst")->trigger();
    QCOMPARE(t.opis(), u"<p>Čaša i žlica</p>"_qs);

    memo(f.get(), "Opis");
    nadji<QAction>(f.get(), "GSpremiTekst")->trigger();
    QFile s(izlaz);
    QVERIFY(s.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(s.readAll()), u"<p>Čaša i žlica</p>"_qs);
    QCOMPARE(t.g->upozorenja, QStringList());
    // The replacements refer to locals of this test, so they must not stay behind for a card
    // opened by a later test.
    TFArtikl::izborDatoteke() = otvaranje;
    TFArtikl::izborSpremanja() = spremanje;
}

// The preview shows the text the memo holds, also what has not been stored yet.
void TstKarticaTekstovi::pregledPrikazanogTeksta()
{
    Trgovina t;
    auto f = t.kartica();
    stranica(f.get(), u"  Dodatni opis  "_qs);
    QPlainTextEdit* m = memo(f.get(), "Ostalo");
    m->selectAll();
    // Typed but not saved, so the database still has the old text and a preview made from there
    // would differ.
    QTest::keyClicks(m, u"<b>Tek upisano</b>"_qs);
    QString tekst, kod;
    const bool vidjen = naDijalogu<ui::TFHtmlPreview>([&] { nadji<QAction>(f.get(), "GPregled")->trigger(); },
                                                      [&](ui::TFHtmlPreview* d) {
                                                          // Both texts are copied out now, because naDijalogu
                                                          // closes the dialog as soon as this function ends.
                                                          tekst = d->Tekst;
                                                          kod = d->Memo->toPlainText();
                                                      });
    QVERIFY(vidjen);
    QCOMPARE(tekst, u"<b>Tek upisano</b>"_qs);
    // The code page shows the page line by line; the page ends with a line break.
    QCOMPARE(kod + u'\n', ui::TFHtmlPreview::stranica(tekst, t.g->WebUrl()));
}

void TstKarticaTekstovi::dostupnostGPT_data()
{
    QTest::addColumn<int>("gpt");
    QTest::addColumn<int>("prikazi");
    QTest::addColumn<bool>("odmah");       // the four buttons when the card opens
    QTest::addColumn<bool>("ctrlF12");     // after Ctrl+F12
    QTest::addColumn<bool>("opisNakon");   // the description's button after leaving and showing its page again
    QTest::newRow("GPT 1") << 1 << 0 << true << true << true;
    QTest::newRow("GPT 0") << 0 << 0 << false << false << false;
    // With PrikaziGPT at 1 the buttons are enabled on opening even with GPT 0, but leaving the
    // page and coming back disables the description's button again.
    QTest::newRow("GPT 0, shown for the run") << 0 << 1 << true << true << false;
    // With GPT 2 the buttons start disabled and Ctrl+F12 enables them, but again not beyond a
    // change of page.
    QTest::newRow("GPT 2") << 2 << 0 << false << true << false;
}

void TstKarticaTekstovi::dostupnostGPT()
{
    QFETCH(int, gpt);
    QFETCH(int, prikazi);
    QFETCH(bool, odmah);
    QFETCH(bool, ctrlF12);
    QFETCH(bool, opisNakon);
    Trgovina t;
    t.execute(u"UPDATE Parametri SET GPT = ?"_qs, {gpt});
    // The UPDATE goes past the open dataset, which would go on showing the old GPT value without a
    // refresh.
    t.g->FData->Parametri->refresh();
    // Set before the card is built, since the first check is about the state the buttons have on
    // opening.
    t.g->session().PrikaziGPT = prikazi;
    auto f = t.kartica();
    const QStringList imena{u"GPTOpis"_qs, u"GPTKeywords"_qs, u"GPTTitle"_qs, u"GPTDescription"_qs};
    for (const QString& ime : imena) QVERIFY2(f->findChild<QPushButton*>(ime)->isEnabled() == odmah, qPrintable(ime));
    QTest::keyClick(f.get(), Qt::Key_F12, Qt::ControlModifier);
    for (const QString& ime : imena) QVERIFY2(f->findChild<QPushButton*>(ime)->isEnabled() == ctrlF12, qPrintable(ime));
    // Only GPT 2 lets the key change the session: PrikaziGPT goes from 0 to 1. In the other rows
    // it keeps its value, so GPT 0 with 0 stays at 0.
    QCOMPARE(t.g->session().PrikaziGPT, gpt == 2 ? 1 : prikazi);
    stranica(f.get(), u"  SEO  "_qs);
    // Away from the description's page the button is disabled in every row, even with GPT 1.
    QVERIFY(!nadji<QPushButton>(f.get(), "GPTOpis")->isEnabled());
    stranica(f.get(), u"  Opis  "_qs);
    QCOMPARE(nadji<QPushButton>(f.get(), "GPTOpis")->isEnabled(), opisNakon);
}

// An AI button on the embedded shop: the request form for the button's target, and the shop's
// answer that it has no AI service; nothing is written.
void TstKarticaTekstovi::zahtjevGPTNaUgradenojTrgovini()
{
    Trgovina t;
    const QString naslov = t.scalar(u"SELECT TitleTag FROM SEO WHERE sifra = ?"_qs, {t.sifra()}).toString();
    auto f = t.kartica();
    // Taken from the card's own fields, because the request is expected to start with what the
    // card shows.
    const QString opis = nadji<QPlainTextEdit>(f.get(), "Opis")->toPlainText();
    const QString artikl = nadji<QLineEdit>(f.get(), "EArtikl")->text();
    stranica(f.get(), u"  SEO  "_qs);
    QString caption, upit, naslovUpita;
    const bool vidjen = naDijalogu<taxonomy::TFGPT>([&] { nadji<QPushButton>(f.get(), "GPTTitle")->click(); },
                                                    [&](taxonomy::TFGPT* d) {
                                                        caption = d->windowTitle();
                                                        upit = d->Upit->toPlainText();
                                                        naslovUpita = d->cxNaslov->text();
                                                        // Everything is read before this click, which sends
                                                        // the request.
                                                        d->cxPitaj->click();
                                                    });
    QVERIFY(vidjen);
    QCOMPARE(caption, u"Generiraj SEO Title"_qs);
    QCOMPARE(upit, opis);
    QCOMPARE(naslovUpita, artikl);
    QCOMPARE(t.g->upozorenja, QStringList{u"AI generiranje sadržaja nije dostupno u ugrađenoj trgovini."_qs});
    // The request leaves its row in GPTTrans under the article's id even though no answer came; it
    // is the title that must stay unchanged.
    QCOMPARE(t.scalar(u"SELECT UpitId FROM GPTTrans"_qs).toLongLong(), t.id());
    QCOMPARE(t.scalar(u"SELECT TitleTag FROM SEO WHERE sifra = ?"_qs, {t.sifra()}).toString(), naslov);
}

// "Prevedi opis" in English on the embedded shop: its answer is shown and nothing is written.
void TstKarticaTekstovi::prijevodNaUgradenojTrgovini()
{
    Trgovina t;
    // The same query runs before and after the command, so the two results can be compared row by
    // row, also when there is no English row at all.
    const auto prijevod = [&] {
        return t.baza().query(u"SELECT opis, Prevedeno FROM Opisi_Lang WHERE sifra = ? AND Jezik = 'en'"_qs, {t.sifra()});
    };
    const db::ResultSet prije = prijevod();
    auto f = t.kartica();
    auto* c = nadji<QComboBox>(f.get(), "cxJezik");
    const int i = c->findData(u"en"_qs);
    c->setCurrentIndex(i);
    emit c->activated(i);
    auto* b = nadji<QToolButton>(f.get(), "PrijevodBtn");
    QVERIFY(b->isEnabled());
    const QList<QAction*> stavke = b->menu()->actions();
    // Taken by its position in the menu, so reordering the menu entries would make this run
    // another command.
    stavke.at(1)->trigger();   // "Prevedi opis"
    QCOMPARE(t.g->upozorenja, QStringList{u"Strojno prevođenje nije dostupno u ugrađenoj trgovini."_qs});
    const db::ResultSet poslije = prijevod();
    // The row counts are compared first, so the loop cannot read a row that poslije lacks.
    QCOMPARE(poslije.size(), prije.size());
    for (int r = 0; r < prije.size(); ++r) {
        QCOMPARE(poslije.value(r, 0), prije.value(r, 0));
        QCOMPARE(poslije.value(r, 1), prije.value(r, 1));
    }
}

// "..." beside the notes opens the notes catalogue; a note added there is offered at once.
void TstKarticaTekstovi::napomeneIzKartice()
{
    Trgovina t;
    auto f = t.kartica();
    const bool vidjen = naDijalogu<catalog::TFNapomena>([&] { nadji<QPushButton>(f.get(), "btnNapomena")->click(); },
                                                        [&](catalog::TFNapomena* d) {
                                                            d->cxDodaj->click();
                                                            QTest::keyClicks(d->cxNaziv, u"Dostava u 24 sata"_qs);
                                                            d->cxSpremi->click();
                                                            // The catalogue closes itself here, so naDijalogu
                                                            // finds it hidden and does not reject it.
                                                            d->cxZatvori->click();
                                                        });
    QVERIFY(vidjen);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Napomena WHERE Napomena = 'Dostava u 24 sata'"_qs).toInt(), 1);
    auto* n = nadji<catalog::NapomeneCombo>(f.get(), "ENapomena");
    QVERIFY(n->findText(u"Dostava u 24 sata"_qs) >= 0);
    QCOMPARE(t.g->upozorenja, QStringList());
}

// "..." beside the manufacturer opens the manufacturers; one added there is offered at once.
void TstKarticaTekstovi::proizvodjaciIzKartice()
{
    Trgovina t;
    auto f = t.kartica();
    const bool vidjen = naDijalogu<taxonomy::TFManufacture>([&] { nadji<QPushButton>(f.get(), "btnManufacture")->click(); },
                                                            [&](taxonomy::TFManufacture* d) {
                                                                d->DodajProizvodjaca->trigger();
                                                                d->cxNaziv->setFocus();
                                                                QTest::keyClicks(d->cxNaziv, u"Nova Tvrtka"_qs);
                                                                d->Spremi->click();
                                                            });
    QVERIFY(vidjen);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Manufacture WHERE Naziv = 'Nova Tvrtka' AND GlavnaId = 0"_qs).toInt(), 1);
    // Looked up in the card that is already open, so its list must have been reloaded after the
    // dialog.
    QVERIFY(nadji<QComboBox>(f.get(), "EManufacture")->findText(u"Nova Tvrtka"_qs) >= 0);
    QCOMPARE(t.g->upozorenja, QStringList());
}

int main(int argc, char** argv)
{
    return webTestMain<TstKarticaTekstovi>(argc, argv);
}

#include "tst_kartica_tekstovi.moc"
