/*
 * Drives the AI assistant form through its widgets on a demo shop and checks what reaches the
 * database, the datasets and the messages shown. Most tests build a Gpt, seed rows by SQL, open
 * the form with otvori(), act on it and compare. Wrappers installed once by initTestCase() record
 * the chat procedures' calls in the global g_pozivi, which a new Gpt empties, so a test can tell
 * which procedures ran and in what order. One test goes through the main window and its ribbon
 * instead, and the last one repeats the chat work against a TDS server.
 */
#include "taxonomy/GPTPrompts.h"
#include "taxonomy/Taksonomija.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "db/Dataset.h"
#include "db/StoredProc.h"
#include "shell/Ribbon.h"
#include "support/Prijava.h"
#include "support/TdsServer.h"
#include "support/TestKontekst.h"
#include "ui/Vezani.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using taxonomy::TFGPTPrompts;

namespace {

const QString kLozinka = u"Gpt-lozinka-1"_qs;
const QString kDodano = u"Odabrana stavka je dodana u tablicu Odgovori!"_qs;

// The calls of the chat's procedures on the embedded shop, with their inputs ("A_Ai_Chat",
// "A_AiChatDocuments_Update Id=4").
QStringList g_pozivi;

// Puts a recording wrapper in place of a registered procedure, under the same name. The procedure
// must already be registered, because an unknown name ends the whole run through qFatal.
void prati(const QString& ime)
{
    const db::EmbeddedProcedure* p = db::ProcedureRegistry::find(ime);
    if (!p) qFatal("no embedded procedure %s", qPrintable(ime));
    // The wrapper holds a copy rather than `p`: it outlives this function, and add() below
    // registers it under the very name `p` was looked up by.
    const db::EmbeddedProcedure izvorna = *p;
    db::ProcedureRegistry::add(ime, [ime, izvorna](db::Connection& c, db::ProcArgs& a, db::ResultSet& r) {
        QStringList ulazi;
        for (const QString& n : a.inputNames()) ulazi << n + u'=' + a.in(n).toString();
        // Written before the original runs, so a call that then fails is recorded too. trimmed()
        // drops the space left after the name when there are no inputs.
        g_pozivi << (ime + u' ' + ulazi.join(u',')).trimmed();
        izvorna(c, a, r);
    });
}

// A chat procedure left out of this list would run unrecorded, and the checks that compare
// g_pozivi with an exact list or expect it empty would not notice it.
const QStringList kChatProcedure = {u"A_Ai_Chat"_qs, u"A_Ai_Rate"_qs, u"A_Ai_Chat_Documents"_qs,
                                    u"A_Ai_Chat_Document_Insert"_qs, u"A_AiChatDocuments_Update"_qs};

// The demo shop with the test context logged in, the shop's AI chat on or off, the command's
// rights as given and "AI asistent" plugged in.
struct Gpt {
    TestKontekst k;
    // With `prijava` false the login is left to the test, which naSqlServeru needs in order to
    // connect to its own server. Inside the `prikljuci` lambda, `k` is the parameter and not the
    // member of the same name.
    explicit Gpt(int aiChat = 1, ui::Prava prava = {1, 1, 1, 1}, bool prijava = true)
        : k(PostavkeKonteksta{.lozinka = kLozinka,
                              .priprema = {u"UPDATE Parametri SET AiChat = %1"_qs.arg(aiChat)},
                              .prikljuci = [](TestKontekst& k) { taxonomy::prikljuci(k); },
                              .prijava = prijava})
    {
        k.PravaNaredbe = prava;
        // Emptied last, so calls left by an earlier test or made while the context was being set
        // up do not count in this test.
        g_pozivi.clear();
    }
    data::TFData2& d2() { return *k.podaci2(); }
    // "AI asistent" as its command runs it: the form in its tab.
    TFGPTPrompts* otvori()
    {
        k.izvrsiNaredbu(u"BGPT"_qs);
        // value(0) gives a null pointer when no tab was opened, so a refused command ends in the
        // warning and a null result. Callers check the result with QVERIFY before using it.
        QWidget* tab = k.tabovi().value(0);
        auto* f = tab ? tab->findChild<TFGPTPrompts*>() : nullptr;
        if (!f) qWarning() << "not opened:" << k.upozorenja;
        return f;
    }
    // Makes the row whose `Id` is `id` the grid's current one.
    static bool fokus(QTableView* grid, db::Dataset& d, const QVariant& id)
    {
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.valueAt(r, u"Id"_qs) == id) {
                grid->setCurrentIndex(grid->model()->index(r, 0));
                // Reads `Id` back from the dataset's current row, so true means the dataset
                // followed the grid and not merely that a matching row was found. Row numbers of
                // grid and dataset are taken to be the same.
                return d.value(u"Id"_qs) == id;
            }
        return false;
    }
    // Selects the rows of these `Id`s in the grid, and no other.
    static void odaberi(QTableView* grid, db::Dataset& d, const QVariantList& ids)
    {
        // Changing the selection does not move the current row, so the two can differ. An `Id`
        // that is not in the dataset is skipped without notice.
        grid->selectionModel()->clearSelection();
        for (int r = 0; r < d.recordCount(); ++r)
            if (ids.contains(d.valueAt(r, u"Id"_qs)))
                grid->selectionModel()->select(grid->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Stores an active document directly in the database and returns its `Id`, taking the highest
    // one as the newest. Tests call it before otvori(), so the documents page finds the row when
    // it first reads.
    int dokument(const QString& naslov)
    {
        k.execute(u"INSERT INTO AiChatDocuments (Title, Content, Active) VALUES (?, 'Sadržaj', 1)"_qs, {naslov});
        return k.scalar(u"SELECT MAX(Id) FROM AiChatDocuments"_qs).toInt();
    }
    // Reads the table and not the form's dataset, so it shows what was really stored or deleted.
    // Ordering by `Id` keeps the result comparable with a fixed list.
    QStringList naslovi() { return toStrings(k.stupac(u"SELECT Title FROM AiChatDocuments ORDER BY Id"_qs)); }
    static QStringList toStrings(const QVariantList& l)
    {
        QStringList out;
        for (const QVariant& v : l) out << v.toString();
        return out;
    }
};

// What `w` shows and takes: enabled, and for an editor not read-only.
bool uredivo(QWidget* w)
{
    // isEnabled() is also false when a parent is disabled, so a control on a disabled page counts
    // as not editable.
    if (!w->isEnabled()) return false;
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return !m->isReadOnly();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
    // Other widgets, such as the cxActive check box, have no read-only state to ask about, so
    // being enabled is enough.
    return true;
}

// Replaces the text of a memo or edit as typed.
void upisi(QWidget* w, const QString& tekst)
{
    w->setFocus();
    // Goes through key events instead of setting the text, so the form sees a user's edit; the
    // tests rely on this to bring the dataset into its editing state.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    // Letters outside ASCII as a keyboard layout types them.
    for (const QChar ch : tekst) {
        // Key code 0 with the character as the event's text: the editor inserts that text, so
        // letters such as š or ž need no key code of their own.
        QKeyEvent dolje(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &dolje);
        QKeyEvent gore(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &gore);
    }
}

}  // namespace

// QTest runs these slots in the order declared, after initTestCase(), and a slot ending in `_data`
// supplies the rows for the test it is named after. Each test builds its own shop context, so rows
// stored by one are not expected by another.
class TstGptPrompts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void krozVrpcuIPrijavu();
    void stranicePremaAiChat_data();
    void stranicePremaAiChat();
    void potvrdiSpremaUpitISistemskuPoruku();
    void prava_data();
    void prava();
    void losaOcjenaCrveno();
    void dodajUOdgovoreJednom();
    void dokumentDodajSpremiOdustani();
    void brisanjeOdabranih_data();
    void brisanjeOdabranih();
    void brisanjeSveIliNista();
    void naSqlServeru();
};

void TstGptPrompts::initTestCase()
{
    // Registration has to come first, since prati() looks each procedure up. The wrapping is done
    // once for the whole run; wrapping again for each test would stack wrappers and record one
    // call several times.
    embedded::registerProcedures();
    for (const QString& p : kChatProcedure) prati(p);
}

// The ribbon's "AI asistent", offered to the administrator once "Pregled artikla" opened with the
// shop's AI on, opens the form as a tab once; a second click shows that tab.
void TstGptPrompts::krozVrpcuIPrijavu()
{
    PrijavljenaTrgovina t(kLozinka, [](Glavna& g) {
        taxonomy::prikljuci(g);
        // A blank widget is enough for the article form, because the test needs that command to
        // open and not what it shows.
        g.postaviFormu(u"GArtikli"_qs, [](ui::Kontekst&) -> QWidget* { return new QWidget; });
    });
    t.execute(u"UPDATE Parametri SET GPT = 1, AiChat = 1"_qs);
    // The parameters were changed by SQL after login, so the dataset has to read them again before
    // GArtikli runs and the ribbon decides what to offer.
    t.g->FData->Parametri->refresh();
    t.g->izvrsiNaredbu(u"GArtikli"_qs);
    QAction* ai = t.g->ribbon()->akcija(u"BGPT"_qs);
    QVERIFY(ai->isEnabled());
    // Counted after GArtikli has opened, so its tab is part of the base and the one extra tab
    // below can only be the assistant's.
    const int tabova = t.g->GPage->count();

    ai->trigger();
    QCOMPARE(t.g->GPage->count(), tabova + 1);
    auto* f = t.g->GPage->currentWidget()->findChild<TFGPTPrompts*>();
    QVERIFY2(f, qPrintable(t.g->upozorenja.join(u'\n') + t.g->obavijesti.join(u'\n')));
    QCOMPARE(t.g->GPage->tabText(t.g->GPage->currentIndex()), u"  GPT Upit  "_qs);
    QStringList stranice;
    for (int i = 0; i < f->PageControl->count(); ++i) stranice << f->PageControl->tabText(i);
    // Compared with their padding spaces and in order. stranicePremaAiChat depends on this order
    // when it picks pages by index.
    QCOMPARE(stranice, (QStringList{u"  Upit korisnika  "_qs, u"  Sistemska poruka  "_qs, u"  Ai Chat  "_qs, u"  Ai Rate  "_qs,
                                    u"  Ai Chat Odgovori  "_qs}));
    data::TFData2& d2 = *t.g->FData2;
    QCOMPARE(d2.GPTPromptsTable->recordCount(), t.scalar(u"SELECT COUNT(*) FROM GPTPrompts"_qs).toInt());
    QCOMPARE(d2.GPTSystemMsg->recordCount(), t.scalar(u"SELECT COUNT(*) FROM GPTSystemMsg"_qs).toInt());
    QCOMPARE(f->gridUpit->model()->headerData(2, Qt::Horizontal).toString(), u"Max Tokens"_qs);

    ai->trigger();
    QCOMPARE(t.g->GPage->count(), tabova + 1);
    QVERIFY(t.g->upozorenja.isEmpty());
}

void TstGptPrompts::stranicePremaAiChat_data()
{
    QTest::addColumn<int>("aiChat");
    QTest::newRow("chat off") << 0;
    QTest::newRow("chat on") << 1;
}

// The chat's three pages follow the shop parameter AiChat; each reads its rows the first time it
// is shown, and with the chat off no chat procedure runs.
void TstGptPrompts::stranicePremaAiChat()
{
    QFETCH(int, aiChat);
    Gpt t(aiChat);
    TFGPTPrompts* f = t.otvori();
    QVERIFY(f);
    for (QWidget* s : {f->tsUpit, f->tsSistem}) QVERIFY(f->PageControl->isTabEnabled(f->PageControl->indexOf(s)));
    for (QWidget* s : {f->tsChat, f->tsRate, f->tsOdgovori})
        QCOMPARE(f->PageControl->isTabEnabled(f->PageControl->indexOf(s)), aiChat == 1);
    // Opening the form must not read any chat data by itself, whether the chat is on or off.
    QVERIFY(g_pozivi.isEmpty());

    // Goes twice through the three chat pages (2, 3, 4) and back to the first. The second round
    // must add no calls, so with the chat on exactly three remain, one for each page.
    for (int krug = 0; krug < 2; ++krug)
        for (int i : {2, 3, 4, 0}) f->PageControl->setCurrentIndex(i);
    if (aiChat == 0) {
        QVERIFY(g_pozivi.isEmpty());
        // Stricter than the empty call list: the datasets must not have been opened in any other
        // way either.
        for (db::Dataset* d : {t.d2().AiChat, t.d2().AiRate, t.d2().AiChatDocuments}) QVERIFY(!d->isOpen());
        return;
    }
    QCOMPARE(g_pozivi, (QStringList{u"A_Ai_Chat"_qs, u"A_Ai_Rate"_qs, u"A_Ai_Chat_Documents"_qs}));
    QCOMPARE(f->gridChat->model()->rowCount(), t.k.scalar(u"SELECT COUNT(*) FROM AiChat"_qs).toInt());
    QCOMPARE(f->gridRate->model()->rowCount(), t.k.scalar(u"SELECT COUNT(*) FROM AiRate"_qs).toInt());
    // The focused conversation's answer, its columns as captioned.
    f->PageControl->setCurrentWidget(f->tsChat);
    QVERIFY(Gpt::fokus(f->gridChat, *t.d2().AiChat, 2));
    QCOMPARE(f->cxResponse->toPlainText(), u"Dostava na otoke traje 3 do 5 radnih dana."_qs);
    QStringList naslovi;
    for (int c = 0; c < f->gridChat->model()->columnCount(); ++c)
        naslovi << f->gridChat->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(naslovi, (QStringList{u"Vrsta upita"_qs, u"Upit"_qs, u"Ip adresa"_qs, u"Datum kreiranja"_qs}));
    // data() gives the text as displayed, so this checks the date format of column 3 and not only
    // the stored moment.
    QCOMPARE(f->gridChat->model()->index(f->gridChat->currentIndex().row(), 3).data().toString(), u"14.01.2025. 10:40:00"_qs);
}

// A prompt's prefix and a system message edited in their memos are stored by "Potvrdi": the
// prompt the AI request loads by its number carries both.
void TstGptPrompts::potvrdiSpremaUpitISistemskuPoruku()
{
    Gpt t;
    TFGPTPrompts* f = t.otvori();
    QVERIFY(f);
    data::TFData2& d2 = t.d2();
    QVERIFY(Gpt::fokus(f->gridUpit, *d2.GPTPromptsTable, 3));
    QCOMPARE(f->cxUserPrefix->toPlainText(), u"Napiši SEO naslov do 60 znakova za:"_qs);
    upisi(f->cxUserPrefix, u"Napiši kratki SEO naslov (do 55 znakova) za:"_qs);
    // Typing alone starts the edit and stores nothing yet. The edit is left pending while the test
    // moves to the other page.
    QVERIFY(d2.GPTPromptsTable->isEditing());

    f->PageControl->setCurrentWidget(f->tsSistem);
    QVERIFY(Gpt::fokus(f->gridSistem, *d2.GPTSystemMsg, 2));
    upisi(f->cxSysMsg, u"Ti si SEO stručnjak. Bez uvoda."_qs);
    // One click has to store both pending edits, the prompt's from the previous page as well as
    // the system message's, which is why both datasets are checked afterwards.
    QTest::mouseClick(f->PotvrdiSistem, Qt::LeftButton);
    QVERIFY(!d2.GPTPromptsTable->isEditing());
    QVERIFY(!d2.GPTSystemMsg->isEditing());
    QVERIFY(t.k.upozorenja.isEmpty());

    // GPTPrompts is a separate dataset that loads one prompt by number. Prompt 3 must bring its
    // new prefix and, in SysMsg, the text just typed into system message 2.
    d2.GPTPrompts->setParam(u"PromptId"_qs, 3);
    d2.GPTPrompts->open();
    QCOMPARE(d2.GPTPrompts->value(u"UserPrefix"_qs).toString(), u"Napiši kratki SEO naslov (do 55 znakova) za:"_qs);
    QCOMPARE(d2.GPTPrompts->value(u"SysMsg"_qs).toString(), u"Ti si SEO stručnjak. Bez uvoda."_qs);
    // The neighbouring prompt keeps its text, which shows that the update touched only the focused
    // row.
    QCOMPARE(t.k.scalar(u"SELECT UserPrefix FROM GPTPrompts WHERE Id = 4"_qs).toString(), u"Napiši SEO opis do 155 znakova za:"_qs);

    // "Osvježi" reads what another computer stored.
    t.k.execute(u"UPDATE GPTPrompts SET Naziv = 'SEO naslov (novo)' WHERE Id = 3"_qs);
    QTest::mouseClick(f->OsvjeziUpit, Qt::LeftButton);
    // Read without focusing the row again, so the refresh must also leave prompt 3 as the current
    // one.
    QCOMPARE(d2.GPTPromptsTable->value(u"Naziv"_qs).toString(), u"SEO naslov (novo)"_qs);
}

void TstGptPrompts::prava_data()
{
    QTest::addColumn<int>("dodaj");
    QTest::addColumn<int>("izmjeni");
    QTest::addColumn<int>("obrisi");
    QTest::newRow("all") << 1 << 1 << 1;
    QTest::newRow("view only") << 0 << 0 << 0;
    QTest::newRow("add only") << 1 << 0 << 0;
    QTest::newRow("edit only") << 0 << 1 << 0;
    QTest::newRow("delete only") << 0 << 0 << 1;
}

// The command's rights gate the controls, and the commands themselves.
void TstGptPrompts::prava()
{
    QFETCH(int, dodaj);
    QFETCH(int, izmjeni);
    QFETCH(int, obrisi);
    // The first right is 1 in every case, because the form has to open before anything can be
    // checked. The others are ints so that they can also serve as expected row counts further
    // down.
    Gpt t(1, ui::Prava{1, dodaj, izmjeni, obrisi});
    const int id = t.dokument(u"Postojeći"_qs);
    TFGPTPrompts* f = t.otvori();
    QVERIFY(f);
    // Each chat page reads its rows when it is first shown, and fokus() below needs the ratings
    // loaded.
    for (QWidget* s : {f->tsChat, f->tsRate, f->tsOdgovori}) f->PageControl->setCurrentWidget(s);
    QVERIFY(Gpt::fokus(f->gridRate, *t.d2().AiRate, 1));

    QCOMPARE(f->Dodaj->isEnabled(), dodaj == 1);
    QCOMPARE(f->Obrisi->isEnabled(), obrisi == 1);
    QCOMPARE(f->Potvrdi->isEnabled(), izmjeni == 1);
    QCOMPARE(f->DodajUOdgovore->isEnabled(), izmjeni == 1);
    QCOMPARE(f->OsvjeziRate->isEnabled(), izmjeni == 1);
    // The list type is written out because the controls are of different classes and a common
    // pointer type could not be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{f->cxUserPrefix, f->cxSysMsg, f->cxContent, f->cxTitle, f->cxLink, f->cxActive})
        QVERIFY2(uredivo(w) == (izmjeni == 1), qPrintable(w->objectName()));
    // The chat's memos show rows that are the web shop's: never edited here.
    for (QWidget* w : std::initializer_list<QWidget*>{f->cxResponse, f->cxLastAiContent})
        QVERIFY2(!uredivo(w), qPrintable(w->objectName()));
    for (QPushButton* b : {f->PotvrdiUpit, f->OsvjeziUpit, f->Odustani, f->Osvjezi}) QVERIFY(b->isEnabled());

    // Run as commands, whatever the buttons show.
    f->dodaj();
    QCOMPARE(t.d2().AiChatDocuments->state() == db::Dataset::State::Insert, dodaj == 1);
    // Drops the row that dodaj() may have started, so a pending insert does not get in the way of
    // the steps below.
    f->odustani();
    f->dodajUOdgovore();
    // The expected count is the edit right itself. This command follows the right to edit and not
    // the right to add: "add only" expects 0 rows and "edit only" expects 1.
    QCOMPARE(t.k.scalar(u"SELECT COUNT(*) FROM AiChatDocuments WHERE TableName = 'AiRate'"_qs).toInt(), izmjeni);
    t.k.odgovori = {true};
    Gpt::odaberi(f->gridOdgovori, *t.d2().AiChatDocuments, {id});
    f->obrisi();
    QCOMPARE(t.k.scalar(u"SELECT COUNT(*) FROM AiChatDocuments WHERE Id = ?"_qs, {id}).toInt(), 1 - obrisi);
    // Without the delete right the user is not even asked, so the answer queued above stays
    // unused; with it there is exactly one question.
    QCOMPARE(t.k.pitanja.size(), obrisi);
}

// A bad rating (0) is drawn in red; any other rating, or none, as usual.
void TstGptPrompts::losaOcjenaCrveno()
{
    Gpt t;
    // Adds a missing rating and a good one before the form reads the table, so that bad, good and
    // absent ratings are all covered.
    t.k.execute(u"INSERT INTO AiRate (Rating, LastUserContent, DCreated) VALUES (NULL, 'Bez ocjene', '2025-01-16 08:00:00'), "
                "(5, 'Pet', '2025-01-16 09:00:00')"_qs);
    TFGPTPrompts* f = t.otvori();
    QVERIFY(f);
    f->PageControl->setCurrentWidget(f->tsRate);
    const db::Dataset& d = *t.d2().AiRate;
    // The shop's three ratings and the two added above.
    QCOMPARE(d.recordCount(), 5);
    for (int r = 0; r < d.recordCount(); ++r) {
        const QVariant ocjena = d.valueAt(r, u"Rating"_qs);
        // A null rating also converts to 0, so without the isNull() test a missing rating would be
        // taken for a bad one.
        const bool losa = !ocjena.isNull() && ocjena.toInt() == 0;
        for (int c = 0; c < f->gridRate->model()->columnCount(); ++c) {
            const QVariant boja = f->gridRate->model()->index(r, c).data(Qt::ForegroundRole);
            // All cells of a bad row must be red. In other rows the model must give no colour at
            // all, leaving the choice to the view; any explicit colour fails, not just red.
            QVERIFY2(losa ? boja.value<QBrush>().color() == QColor(Qt::red) : !boja.isValid(),
                     qPrintable(u"row %1 rating %2"_qs.arg(r).arg(ocjena.toString())));
        }
    }
}

// "Dodaj u Ai Chat odgovore" makes the focused rating's conversation a document once, and the
// open documents show it.
void TstGptPrompts::dodajUOdgovoreJednom()
{
    Gpt t;
    TFGPTPrompts* f = t.otvori();
    QVERIFY(f);
    // The documents page is shown first so that its dataset is already open when the rating is
    // added; the row count at the end then proves that the open grid was refreshed.
    f->PageControl->setCurrentWidget(f->tsOdgovori);
    f->PageControl->setCurrentWidget(f->tsRate);
    QVERIFY(Gpt::fokus(f->gridRate, *t.d2().AiRate, 2));
    QCOMPARE(f->cxLastAiContent->toPlainText(), u"Dostava na otoke traje 3 do 5 radnih dana."_qs);
    f->DodajUOdgovore->trigger();
    // The second trigger shows the same message again but must not add a second row.
    f->DodajUOdgovore->trigger();
    QCOMPARE(t.k.obavijesti, (QStringList{kDodano, kDodano}));
    QVERIFY(g_pozivi.contains(u"A_Ai_Chat_Document_Insert RateId=2"_qs));

    const db::ResultSet rs = t.k.baza().query(u"SELECT Title, Content, Idd, TableName, Active FROM AiChatDocuments"_qs);
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs.value(0, 0).toString(), u"Koliko traje dostava na otoke?"_qs);
    QCOMPARE(rs.value(0, 1).toString(), u"Dostava na otoke traje 3 do 5 radnih dana."_qs);
    // Idd and TableName together say where the document came from: here row 2 of AiRate.
    QCOMPARE(rs.value(0, 2).toInt(), 2);
    QCOMPARE(rs.value(0, 3).toString(), u"AiRate"_qs);
    QCOMPARE(rs.value(0, 4).toInt(), 1);
    QCOMPARE(f->gridOdgovori->model()->rowCount(), 1);
}

// "Dodaj" starts a row with Active on and the focus in "Title:"; "Potvrdi" stores it and has the
// server compute it; "Odustani" drops an edit.
void TstGptPrompts::dokumentDodajSpremiOdustani()
{
    Gpt t;
    TFGPTPrompts* f = t.otvori();
    QVERIFY(f);
    QWidget* tab = t.k.tabovi().value(0);
    // A widget has keyboard focus only in an active window, so without this the hasFocus() check
    // below could not succeed.
    tab->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tab));
    f->PageControl->setCurrentWidget(f->tsOdgovori);
    db::Dataset& d = *t.d2().AiChatDocuments;

    QTest::mouseClick(f->Dodaj, Qt::LeftButton);
    QCOMPARE(d.state(), db::Dataset::State::Insert);
    // Retries for a while, because the focus may arrive only after the event loop has run.
    QTRY_VERIFY(f->cxTitle->hasFocus());
    QVERIFY(f->cxActive->isChecked());
    upisi(f->cxTitle, u"Povrat robe"_qs);
    upisi(f->cxLink, u"https://demo.example/povrat"_qs);
    upisi(f->cxContent, u"Robu možete vratiti u 14 dana."_qs);
    // Emptied here so that the list compared below holds only what "Potvrdi" itself caused.
    g_pozivi.clear();
    QTest::mouseClick(f->Potvrdi, Qt::LeftButton);
    QVERIFY2(t.k.upozorenja.isEmpty(), qPrintable(t.k.upozorenja.join(u'\n')));
    QCOMPARE(d.state(), db::Dataset::State::Browse);
    const int id = t.k.scalar(u"SELECT MAX(Id) FROM AiChatDocuments"_qs).toInt();
    const db::ResultSet rs = t.k.baza().query(u"SELECT Title, Link, Content, Active FROM AiChatDocuments WHERE Id = ?"_qs, {id});
    QCOMPARE(rs.size(), 1);
    QCOMPARE((QVariantList{rs.value(0, 0).toString(), rs.value(0, 1).toString(), rs.value(0, 2).toString(), rs.value(0, 3).toInt()}),
             (QVariantList{u"Povrat robe"_qs, u"https://demo.example/povrat"_qs, u"Robu možete vratiti u 14 dana."_qs, 1}));
    // The order matters: the row is stored first, since the update procedure needs its new `Id`,
    // and only then are the documents read again, so the form gets what the server computed.
    QCOMPARE(g_pozivi, (QStringList{u"A_AiChatDocuments_Update Id=%1"_qs.arg(id), u"A_Ai_Chat_Documents"_qs}));
    // The new document must still be the current row after that second read.
    QCOMPARE(d.value(u"Id"_qs).toInt(), id);
    QCOMPARE(t.k.cekanja(), 0);

    // "Potvrdi" with nothing pending does nothing.
    g_pozivi.clear();
    QTest::mouseClick(f->Potvrdi, Qt::LeftButton);
    QVERIFY(g_pozivi.isEmpty());

    upisi(f->cxTitle, u"Promijenjeno"_qs);
    QCOMPARE(d.state(), db::Dataset::State::Edit);
    QTest::mouseClick(f->Odustani, Qt::LeftButton);
    QCOMPARE(d.state(), db::Dataset::State::Browse);
    // The editor must return to the stored title, and the query below shows that the abandoned
    // text never reached the table.
    QCOMPARE(f->cxTitle->text(), u"Povrat robe"_qs);
    QCOMPARE(t.k.scalar(u"SELECT Title FROM AiChatDocuments WHERE Id = ?"_qs, {id}).toString(), u"Povrat robe"_qs);
}

void TstGptPrompts::brisanjeOdabranih_data()
{
    QTest::addColumn<bool>("da");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// "Obriši" asks, naming how many are selected, and deletes exactly the selected documents.
void TstGptPrompts::brisanjeOdabranih()
{
    QFETCH(bool, da);
    Gpt t;
    const int a = t.dokument(u"A"_qs), b = t.dokument(u"B"_qs), c = t.dokument(u"C"_qs);
    Q_UNUSED(b);
    TFGPTPrompts* f = t.otvori();
    QVERIFY(f);
    f->PageControl->setCurrentWidget(f->tsOdgovori);
    db::Dataset& d = *t.d2().AiChatDocuments;
    QVERIFY(Gpt::fokus(f->gridOdgovori, d, a));
    // Only A and C are selected, so the question names 2. B is in the table but not selected, and
    // must be the one left after "yes".
    Gpt::odaberi(f->gridOdgovori, d, {a, c});
    t.k.odgovori = {da};
    QTest::mouseClick(f->Obrisi, Qt::LeftButton);
    QCOMPARE(t.k.pitanja, QStringList{u"Oprez! Želite li obrisati odabrane stavke (2)?"_qs});
    const QStringList ostaju = da ? QStringList{u"B"_qs} : QStringList{u"A"_qs, u"B"_qs, u"C"_qs};
    QCOMPARE(t.naslovi(), ostaju);
    QCOMPARE(f->gridOdgovori->model()->rowCount(), ostaju.size());
    QCOMPARE(t.k.cekanja(), 0);
    // The grid must be repainting again after either answer, including "no", where nothing was
    // deleted.
    QVERIFY(f->gridOdgovori->updatesEnabled());
}

// A delete the database refuses for one of the selected documents deletes none of them.
void TstGptPrompts::brisanjeSveIliNista()
{
    Gpt t;
    const int a = t.dokument(u"A"_qs), b = t.dokument(u"zaključan"_qs);
    // The trigger refuses only the document with this title. A could be deleted on its own, so
    // finding A still there afterwards proves that the whole deletion was rolled back.
    t.k.execute(u"CREATE TRIGGER AiChatDocuments_zakljucan BEFORE DELETE ON AiChatDocuments WHEN OLD.Title = 'zaključan' "
                "BEGIN SELECT RAISE(ABORT, 'Dokument je zaključan.'); END"_qs);
    TFGPTPrompts* f = t.otvori();
    QVERIFY(f);
    f->PageControl->setCurrentWidget(f->tsOdgovori);
    Gpt::odaberi(f->gridOdgovori, *t.d2().AiChatDocuments, {a, b});
    t.k.odgovori = {true};
    f->obrisi();
    QCOMPARE(t.k.upozorenja.size(), 1);
    QVERIFY2(t.k.upozorenja.at(0).contains(u"Dokument je zaključan."_qs), qPrintable(t.k.upozorenja.at(0)));
    QCOMPARE(t.naslovi(), (QStringList{u"A"_qs, u"zaključan"_qs}));
    QCOMPARE(f->gridOdgovori->model()->rowCount(), 2);
    // The failed deletion must also close its transaction, or later work on this connection would
    // run inside it.
    QVERIFY(!t.k.baza().inTransaction());
    QCOMPARE(t.k.cekanja(), 0);
    QVERIFY(f->gridOdgovori->updatesEnabled());
}

// The chat pages' statements on SQL Server (the TDS test server over the same shop): each
// procedure called as the server expects it, the document rows written through the result set.
void TstGptPrompts::naSqlServeru()
{
    // The context is created without logging in, because the login below goes to the TDS server
    // instead.
    Gpt t(1, {1, 1, 1, 1}, false);
    // Gives the test server a body for each chat procedure, as the wrapped embedded ones are not
    // what it runs. The names after the colons have to match the declared parameters.
    const char* const procedure = R"json([
      {"name": "A_Ai_Chat", "body": ["SELECT * FROM AiChat ORDER BY Id DESC"]},
      {"name": "A_Ai_Rate", "body": ["SELECT * FROM AiRate ORDER BY Id DESC"]},
      {"name": "A_Ai_Chat_Documents", "body": ["SELECT * FROM AiChatDocuments ORDER BY Id DESC"]},
      {"name": "A_Ai_Chat_Document_Insert", "parameters": [{"name": "RateId"}],
       "body": ["INSERT INTO AiChatDocuments (Title, Content, Idd, TableName, Active) SELECT LastUserContent, LastAiContent, Id, 'AiRate', 1 FROM AiRate WHERE Id = :RateId"]},
      {"name": "A_AiChatDocuments_Update", "parameters": [{"name": "Id"}],
       "body": ["UPDATE AiChatDocuments SET EmbeddingVector = 'izracunato' WHERE Id = :Id"]}
    ])json";
    const QString json = t.k.dir.filePath(u"procedure.json"_qs);
    QFile jf(json);
    QVERIFY(jf.open(QIODevice::WriteOnly));
    jf.write(procedure);
    jf.close();
    TdsServer server;
    QString error;
    QVERIFY2(server.start(t.k.file, u"qel"_qs, u"Tds-lozinka-1"_qs, t.k.dir.filePath(u"server.log"_qs), {u"--procedures"_qs, json}, error),
             qPrintable(error));
    t.k.session().NazivKonekcije = u"Test"_qs;
    t.k.session().UserNaziv = u"admin"_qs;
    QVERIFY2(t.k.prijava().SpojiSeNaBazu(server.params(), u"admin"_qs, kLozinka), qPrintable(t.k.upozorenja.join(u'\n')));
    // Makes sure the rest really runs against the server; without this check a connection to the
    // embedded shop could let the form steps pass for the wrong reason.
    QCOMPARE(t.k.baza().backend(), db::Backend::SqlServer);

    TFGPTPrompts* f = t.otvori();
    QVERIFY(f);
    // Remembers where the log ends now, so the traffic of login and of opening the form is left
    // out of the checks below.
    const qsizetype od = server.log().size();
    for (QWidget* s : {f->tsChat, f->tsRate, f->tsOdgovori}) f->PageControl->setCurrentWidget(s);
    f->PageControl->setCurrentWidget(f->tsRate);
    QVERIFY(Gpt::fokus(f->gridRate, *t.d2().AiRate, 2));
    f->DodajUOdgovore->trigger();
    f->PageControl->setCurrentWidget(f->tsOdgovori);
    f->dodaj();
    // The dash lies outside ASCII, so this also checks that such text survives the way to the
    // server and back.
    upisi(f->cxTitle, u"Dostava – otoci"_qs);
    f->potvrdi();
    QCOMPARE(t.k.scalar(u"SELECT Title FROM AiChatDocuments WHERE Id = (SELECT MAX(Id) FROM AiChatDocuments)"_qs).toString(),
             u"Dostava – otoci"_qs);
    // Taken before the deletion, because this `Id` is also part of one of the statements expected
    // in the log.
    const int novi = t.k.scalar(u"SELECT MAX(Id) FROM AiChatDocuments"_qs).toInt();
    QVERIFY(Gpt::fokus(f->gridOdgovori, *t.d2().AiChatDocuments, novi));
    Gpt::odaberi(f->gridOdgovori, *t.d2().AiChatDocuments, {novi});
    t.k.odgovori = {true};
    f->obrisi();
    QVERIFY2(t.k.upozorenja.isEmpty(), qPrintable(t.k.upozorenja.join(u'\n') + u'\n' + server.log().mid(od)));

    const QString log = server.log().mid(od);
    QVERIFY2(!log.contains(u"REFUSED"_qs), qPrintable(log));
    const QStringList poslano = server.naredbe(od, true);
    // Builds the exact batch expected for a procedure call. The arguments bring their own leading
    // space, so A_Ai_Rate without any gives `dbo.[A_Ai_Rate];` and with RateId the name is
    // followed by ` @RateId = @P1;`.
    const auto poziv = [](const QString& ime, const QString& argumenti) {
        return u"SET NOCOUNT ON; DECLARE @RETURN_VALUE int; EXEC @RETURN_VALUE = dbo.[%1]%2; SELECT @RETURN_VALUE AS RETURN_VALUE"_qs
            .arg(ime, argumenti);
    };
    // Checks only that each statement was sent, not in which order. The INSERT names just Title
    // and Active, the two fields filled in on the new row; fields left untouched are not sent.
    for (const QString& s : {poziv(u"A_Ai_Chat"_qs, {}), poziv(u"A_Ai_Rate"_qs, {}), poziv(u"A_Ai_Chat_Documents"_qs, {}),
                             poziv(u"A_Ai_Chat_Document_Insert"_qs, u" @RateId = @P1"_qs),
                             poziv(u"A_AiChatDocuments_Update"_qs, u" @Id = @P1"_qs),
                             u"EXEC A_Ai_Chat_Document_Insert {\"RateId\": 2}"_qs,
                             u"EXEC A_AiChatDocuments_Update {\"Id\": %1}"_qs.arg(novi),
                             u"SET NOCOUNT ON; INSERT INTO dbo.[AiChatDocuments] ([Title], [Active]) VALUES (@P1, @P2); "
                             "SELECT CAST(SCOPE_IDENTITY() AS bigint) AS [Id]; SET NOCOUNT OFF"_qs,
                             u"DELETE FROM dbo.[AiChatDocuments] WHERE [Id] = @P1"_qs})
        if (!poslano.contains(s)) {
            qWarning().noquote() << poslano.join(u'\n');
            QFAIL(qPrintable(u"not sent: "_qs + s));
        }

    // The typed document has been deleted again, so only the one made from rating 2 remains.
    QCOMPARE(t.naslovi(), QStringList{u"Koliko traje dostava na otoke?"_qs});
    QCOMPARE(t.k.scalar(u"SELECT COUNT(*) FROM AiChatDocuments WHERE Idd = 2 AND TableName = 'AiRate'"_qs).toInt(), 1);
    server.stop();
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstGptPrompts)
#include "tst_gptprompts.moc"
