// The AI request form and the AI service calls: the request row, the service's answer and its
// errors, "Prihvati", picture requests, the free prompt, on the embedded shop (no service there)
// and through the TDS test server (a service of the test's own); the store of an accepted answer
// on the embedded shop.
#include "catalog_detail/Slika.h"
#include "common/System.h"
#include "data/Data2.h"
#include "data/Session.h"
#include "data/UpitAI.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/StoredProc.h"
#include "support/PythonServer.h"
#include "support/TdsServer.h"
#include "support/TestKontekst.h"
#include "taxonomy/GPT.h"
#include "ui/OkvirCekanja.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using taxonomy::TFGPT;
using taxonomy::TFGPTCustom;

namespace {

// These warnings are compared whole with the context's list of warnings, so they must match the
// application's texts character for character.
const QString kNijeDostupno = u"AI generiranje sadržaja nije dostupno u ugrađenoj trgovini."_qs;
const QString kKratkaUputa = u"Upišite odovarajući upit za generiranje slike!"_qs;
// The same text stands in the CASE of A_GPT_API below; the two must be changed together, or the
// error tests compare against a message the service never sends.
const QString kKvar = u"Usluga AI trenutno ne radi (kvar)."_qs;

// The service of the test server: answers "Odgovor: " and the request text of the requester's
// row, or an error for a request that holds "kvar"; the store only records its arguments.
const char* const kGptProcedure = R"json([
  {"name": "A_GPT_Prompt", "parameters": [{"name": "PromptId"}],
   "body": ["SELECT p.Id, p.UserPrefix, p.MaxTokens, s.Temperature, p.Naziv, s.SysMsg, p.SysMsgId FROM GPTPrompts p LEFT JOIN GPTSystemMsg s ON s.Id = p.SysMsgId WHERE p.Id = :PromptId"]},
  {"name": "A_GPT_API",
   "parameters": [{"name": "PromptId"}, {"name": "Jezik"}, {"name": "UserId"}, {"name": "UpitId"}, {"name": "VrstaUpita"}],
   "body": ["SELECT 'Odgovor: ' || t.Upit AS Rezultat, CASE WHEN t.Upit LIKE '%kvar%' THEN 'Usluga AI trenutno ne radi (kvar).' ELSE '' END AS MsgError FROM GPTTrans t WHERE t.UserId = :UserId"]},
  {"name": "A_GPT_Result",
   "parameters": [{"name": "Tabela"}, {"name": "Polje"}, {"name": "Vrijednost"}, {"name": "Kljuc"}, {"name": "Id"}, {"name": "Jezik"}],
   "body": []}
])json";

// The order of these columns is the order of the expected lists in the tests, because `red`
// returns values by position. The one "?" takes the requester, such as "1@pc".
const QString kRedUpita = u"SELECT UpitId, Upit, CustomUpit, UserId, Title, VrstaUpita, OdabirDimenzije, Width, Height, "
                          "ImageStyle, resize, position FROM GPTTrans WHERE UserId = ?"_qs;

// The columns of a result row, in order.
QVariantList red(const db::ResultSet& rs, int r = 0)
{
    // The list is as long as the result has columns, so comparing it with an expected list also
    // notices a column too many or too few. The caller must know that row `r` exists.
    QVariantList out;
    for (int c = 0; c < rs.columns.count(); ++c) out << rs.value(r, c);
    return out;
}

// A connection straight to a shop file, to read back what was stored.
struct Datoteka {
    // Opens by file name alone, as a second connection beside the application's. The checks then
    // read what really reached the file, even when the application wrote it through the test
    // server.
    explicit Datoteka(const QString& file)
    {
        db::ConnectionParams p;
        p.file = file;
        c.open(p);
    }
    db::Connection c{u"gpt-datoteka"_qs};
};

// The demo shop through the TDS test server with the service above, logged in as the
// test context's administrator.
struct TdsTrgovina {
    // Both members exist before this body runs, but the server is started only here because it
    // needs the shop file and the folder of the context. The order is fixed: write the procedures,
    // start the server, then log in.
    TdsTrgovina()
    {
        const QString procedure = k.dir.filePath(u"gpt.json"_qs);
        QFile f(procedure);
        if (!f.open(QIODevice::WriteOnly) || f.write(kGptProcedure) < 0) qFatal("cannot write %s", qPrintable(procedure));
        // Closed before the server starts, so that the buffered text is on disk when the server is
        // given the file's path.
        f.close();
        QString greska;
        if (!server.start(k.file, u"qel"_qs, u"Test-lozinka-1"_qs, k.dir.filePath(u"server.log"_qs),
                          {u"--procedures"_qs, procedure}, greska))
            qFatal("test server: %s", qPrintable(greska));
        db::ConnectionParams p = server.params();
        // The lambda keeps its own copy of the password, so it does not depend on `p`, which ends
        // with the constructor.
        p.passwordSource = [lozinka = p.password] { return lozinka; };
        k.session().NazivKonekcije = u"Test"_qs;
        k.session().UserNaziv = PostavkeKonteksta{}.korisnik;
        // A failed login ends the whole test program with the collected warnings, since no test
        // that uses this shop could tell anything without a connection.
        if (!k.prijava().SpojiSeNaBazu(p, PostavkeKonteksta{}.korisnik, PostavkeKonteksta{}.lozinka))
            qFatal("login: %s", qPrintable(k.upozorenja.join(u' ')));
    }
    // Runs before the members are destroyed, so the server's log can still be read. It is printed
    // after a failed check only, which keeps passing runs short.
    ~TdsTrgovina()
    {
        if (QTest::currentTestFailed()) qWarning().noquote() << server.log();
    }
    // The lines of the server's log that start with `pocetak`.
    QStringList linije(const QString& pocetak) const
    {
        // A line counts when the text occurs anywhere in it, and what stands before the text is
        // cut off. A line "xx EXEC A_GPT_API {...}" gives "EXEC A_GPT_API {...}", so whatever
        // precedes the statement does not disturb the comparison.
        QStringList out;
        for (const QString& l : server.log().split(u'\n'))
            if (l.contains(pocetak)) out << l.mid(l.indexOf(pocetak));
        return out;
    }
    // The opening brace belongs to the search text, so a procedure whose name merely begins the
    // same way is not counted.
    QStringList pozivi() const { return linije(u"EXEC A_GPT_API {"_qs); }
    QStringList spremanja() const { return linije(u"EXEC A_GPT_Result {"_qs); }
    QString korisnik() { return data::korisnikAI(k.session()); }

    TdsServer server;   // outlives the context, which logs out of it
    // The context is made without its own login, because the constructor above logs in through the
    // server instead. Declared after `server`, it is destroyed first.
    TestKontekst k{[] {
        PostavkeKonteksta p;
        p.prijava = false;
        return p;
    }()};
};

// The request of the article card's SEO title for article `id`.
void zaSeoNaslov(TFGPT& f, int id)
{
    // The prompt number, the target and the kind set here come back in the log: PromptId 3 and
    // VrstaUpita 1 in the service call, and SEO, TitleTag and ArtiklId in the store call. Changing
    // a value here means changing the expected lines too.
    f.ucitajPrompt(3);
    f.Tabela = u"SEO"_qs;
    f.Polje = u"TitleTag"_qs;
    f.Kljuc = u"ArtiklId"_qs;
    f.Id = QString::number(id);
    f.vrstaUpita = u"1"_qs;
}

QString json(const QString& ime, const QString& tijelo)
{
    // Builds a log line as the server writes it, for comparison as plain text. The caller must
    // give the parameters in alphabetical order with the log's spacing, and quotes only around
    // text: "PromptId": 3 but "UpitId": "42".
    return u"EXEC "_qs + ime + u" {"_qs + tijelo + u'}';
}

}  // namespace

// Qt Test runs the private slots in this order and repeats a test for the rows of its `_data`
// slot. Tests that need a shop build their own context, so they share no rows or settings and can
// be run singly. The names starting with "sqlServer" go through the test server; the two-user test
// runs on both databases.
class TstGpt : public QObject {
    Q_OBJECT
private slots:
    void requesterIsUserAtComputer();
    void twoUsersOnOneComputerKeepTheirRows_data();
    void twoUsersOnOneComputerKeepTheirRows();
    void embeddedShopWritesTheRequestAndSaysTheServiceIsMissing();
    void promptComboPostsTheSystemMessage();
    void pictureInstructionNeedsTenCharacters_data();
    void pictureInstructionNeedsTenCharacters();
    void settingsAreReadAndWritten();
    void embeddedResultStoresOnlyListedTargets_data();
    void embeddedResultStoresOnlyListedTargets();

    void sqlServerRequestRowAndServiceCall();
    void sqlServerAcceptStoresLongerAnswersOnly_data();
    void sqlServerAcceptStoresLongerAnswersOnly();
    void sqlServerServiceErrorShownAndNothingStored();
    void sqlServerWindowStaysResponsiveWhileServiceWorks();
    void sqlServerAutomaticStartRunsOnce();
    void sqlServerPictureIsShownAndItsNameAccepted_data();
    void sqlServerPictureIsShownAndItsNameAccepted();
    void sqlServerFreePromptIsATextRequest();
};

// ------------------------------------------------------------------ the request row

void TstGpt::requesterIsUserAtComputer()
{
    QCOMPARE(data::korisnikAI(7, u"racunalo"_qs), u"7@racunalo"_qs);
    // Cut to the column's 50 characters.
    const QString dugo = QString(60, u'r');
    // "12@" takes 3 characters, which leaves 47 of the 60 for the computer name. The cut falls on
    // the name, so the user's number stays whole.
    QCOMPARE(data::korisnikAI(12, dugo), u"12@"_qs + QString(47, u'r'));
    data::Session s;
    s.Iduser = 3;
    // The session form takes the number from Iduser and the name from this machine. The expected
    // value is cut as well, because the test computer's own name may be long.
    QCOMPARE(data::korisnikAI(s), (u"3@"_qs + common::NazivRacunala()).left(50));
}

void TstGpt::twoUsersOnOneComputerKeepTheirRows_data()
{
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("ugrađena") << false;
    QTest::newRow("SQL Server") << true;
}

// Each request replaces the requester's own row only; values go as they are, apostrophes too.
void TstGpt::twoUsersOnOneComputerKeepTheirRows()
{
    QFETCH(bool, sqlServer);
    // Just one of the two is filled, and `k` refers to the context inside it. Both pointers are
    // declared outside the `if` so that the context lives to the end of the test.
    std::unique_ptr<TdsTrgovina> tds;
    std::unique_ptr<TestKontekst> ugradena;
    if (sqlServer) tds = std::make_unique<TdsTrgovina>();
    else ugradena = std::make_unique<TestKontekst>();
    TestKontekst& k = sqlServer ? tds->k : *ugradena;
    db::Connection& c = k.baza();

    data::RedUpitaAI prvi;
    prvi.upitId = u"11"_qs;
    // Single and doubled apostrophes must come back exactly as typed. Values pasted into the SQL
    // text would break the statement or lose one of a doubled pair.
    prvi.upit = u"Naslov L'Oréal 'x'"_qs;
    prvi.customUpit = u"Kratko, bez ''uvoda''"_qs;
    prvi.title = u"l'oreal_1.webp"_qs;
    prvi.vrsta = 3;
    prvi.odabirDimenzije = 2;
    prvi.width = u"800"_qs;
    // An apostrophe in a field meant for a number shows that the dimensions travel as text
    // parameters too.
    prvi.height = u"60'0"_qs;
    prvi.imageStyle = 1;
    prvi.resize = 5;
    prvi.position = 8;
    data::zapisiUpitAI(c, u"1@pc"_qs, prvi);
    data::RedUpitaAI drugi;
    drugi.upitId = u"22"_qs;
    drugi.upit = u"Drugi"_qs;
    // Without picture options the six columns from OdabirDimenzije to position are stored as NULL,
    // not as zeros.
    drugi.opcijeSlike = false;
    data::zapisiUpitAI(c, u"2@pc"_qs, drugi);
    // The same requester asks again with number 12 in place of 11. Three writes by two requesters
    // must leave two rows, and the other requester's row must survive the replacement.
    prvi.upitId = u"12"_qs;
    data::zapisiUpitAI(c, u"1@pc"_qs, prvi);

    Datoteka d(k.file);
    QCOMPARE(d.c.scalar(u"SELECT COUNT(*) FROM GPTTrans"_qs).toInt(), 2);
    QCOMPARE(red(d.c.query(kRedUpita, {u"1@pc"_qs})),
             (QVariantList{u"12"_qs, u"Naslov L'Oréal 'x'"_qs, u"Kratko, bez ''uvoda''"_qs, u"1@pc"_qs, u"l'oreal_1.webp"_qs,
                           u"3"_qs, u"2"_qs, u"800"_qs, u"60'0"_qs, u"1"_qs, u"5"_qs, u"8"_qs}));
    // `drugi` never sets its kind, so the stored "1" is the default of the request row. The six
    // null values at the end come from `opcijeSlike` being false.
    QCOMPARE(red(d.c.query(kRedUpita, {u"2@pc"_qs})),
             (QVariantList{u"22"_qs, u"Drugi"_qs, QString(), u"2@pc"_qs, QString(), u"1"_qs, QVariant(), QVariant(), QVariant(),
                           QVariant(), QVariant(), QVariant()}));
    if (sqlServer) {
        // The statements as the server received them, every value a parameter.
        QVERIFY(tds->linije(u" FOR "_qs).contains(u" FOR DELETE FROM GPTTrans WHERE UserId = @P1"_qs));
        QVERIFY(tds->linije(u" FOR "_qs).contains(
            u" FOR INSERT INTO GPTTrans (UpitId, Upit, CustomUpit, UserId, Title, VrstaUpita, OdabirDimenzije, Width, Height, "
            "ImageStyle, resize, position) VALUES (@P1, @P2, @P3, @P4, @P5, @P6, @P7, @P8, @P9, @P10, @P11, @P12)"_qs));
    }
}

// ------------------------------------------------------------------ the embedded shop

void TstGpt::embeddedShopWritesTheRequestAndSaysTheServiceIsMissing()
{
    TestKontekst k;
    const int id = k.scalar(u"SELECT MIN(id) FROM Artikli"_qs).toInt();
    // Counted before the request, so that the later check does not depend on how many SEO rows the
    // demo shop has.
    const QVariant seoPrije = k.scalar(u"SELECT COUNT(*) FROM SEO"_qs);
    TFGPT f(k);
    zaSeoNaslov(f, id);
    f.cxNaslov->setText(u"Kabel"_qs);
    f.Upit->setPlainText(u"Opis za L'Oréal"_qs);
    f.CustomInput->setPlainText(u"Bez 'navodnika'"_qs);
    // An old answer is put in first; an answer box emptied or overwritten by the failed request
    // would show up below.
    f.Odgovor->setPlainText(u"staro"_qs);
    f.KreirajUpit();

    QCOMPARE(k.upozorenja, QStringList{kNijeDostupno});
    const QString korisnik = data::korisnikAI(k.session());
    // The row is written before the missing service is reported, so it exists in spite of the
    // warning. Upit is the title, a space and the text: "Kabel" and "Opis za L'Oréal" give "Kabel
    // Opis za L'Oréal". The picture options of this form are stored as "0" even for a text
    // request.
    QCOMPARE(red(k.baza().query(kRedUpita, {korisnik})),
             (QVariantList{QString::number(id), u"Kabel Opis za L'Oréal"_qs, u"Bez 'navodnika'"_qs, korisnik, QString(), u"1"_qs,
                           u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
    // Nothing shown or stored; the wait box and the busy cursor are gone.
    QCOMPARE(f.Odgovor->toPlainText(), u"staro"_qs);
    QCOMPARE(f.stranice->currentWidget(), f.stranicaOpis);
    QCOMPARE(k.scalar(u"SELECT COUNT(*) FROM SEO"_qs), seoPrije);
    QVERIFY(!f.cekanje()->isVisible());
    // The count must return to zero on this path too; one left over would keep the busy cursor on
    // after the request has ended.
    QCOMPARE(k.cekanja(), 0);

    // Too little to ask about: nothing is sent.
    k.execute(u"DELETE FROM GPTTrans"_qs);
    f.cxNaslov->clear();
    // With no title and two characters in each box, the request is dropped. It is dropped
    // silently: the number of warnings stays at the 1 from the first request.
    f.Upit->setPlainText(u"ab"_qs);
    f.CustomInput->setPlainText(u"cd"_qs);
    f.KreirajUpit();
    QCOMPARE(k.scalar(u"SELECT COUNT(*) FROM GPTTrans"_qs).toInt(), 0);
    QCOMPARE(k.upozorenja.size(), 1);

    // A database error of the request is the message; the wait box and the cursor are gone.
    k.execute(u"DROP TABLE GPTTrans"_qs);
    // Four characters are enough to be sent, so the request gets past the length check and reaches
    // the database.
    f.Upit->setPlainText(u"Opis"_qs);
    f.KreirajUpit();
    QCOMPARE(k.upozorenja.size(), 2);
    QVERIFY2(k.upozorenja.last().contains(u"GPTTrans"_qs), qPrintable(k.upozorenja.last()));
    QVERIFY(!f.cekanje()->isVisible());
    QCOMPARE(k.cekanja(), 0);
}

// Choosing a system message in "Vrsta upita" makes it the prompt's.
void TstGpt::promptComboPostsTheSystemMessage()
{
    TestKontekst k;
    TFGPT f(k);
    f.ucitajPrompt(3);
    QCOMPARE(f.cxVrsta->count(), 2);
    QCOMPARE(f.cxVrsta->currentText(), u"SEO"_qs);
    // This dataset belongs to the shared data module, not to the form, so it can still be examined
    // after the form has closed.
    db::Dataset& p = *k.podaci2()->GPTPrompts;
    QCOMPARE(p.value(u"Temperature"_qs).toDouble(), 0.3);

    f.cxVrsta->setCurrentIndex(0);
    // QComboBox sends `activated` only for a choice made by the user. Setting the index from code
    // does not, so the test sends the signal itself; without it nothing would be posted.
    emit f.cxVrsta->activated(0);
    QCOMPARE(k.scalar(u"SELECT SysMsgId FROM GPTPrompts WHERE Id = 3"_qs).toInt(), 1);
    // The other prompts keep theirs.
    QCOMPARE(k.scalar(u"SELECT COUNT(*) FROM GPTPrompts WHERE SysMsgId = 2"_qs).toInt(), 3);
    // The row read again: the new message's text and temperature.
    QCOMPARE(p.value(u"SysMsg"_qs).toString(), k.scalar(u"SELECT SysMsg FROM GPTSystemMsg WHERE Id = 1"_qs).toString());
    // The temperature comes from the chosen message, not from the prompt: 0.3 under the old one
    // and 0.7 under message 1. The new value shows that the joined row was read again after
    // posting.
    QCOMPARE(p.value(u"Temperature"_qs).toDouble(), 0.7);
    QVERIFY(k.upozorenja.isEmpty());

    // Closing the form closes the prompt's datasets.
    f.reject();
    QVERIFY(!p.isOpen());
    QVERIFY(!k.podaci2()->GPTSystemMsg->isOpen());

    // Open already (the AI assistant's tab): read again, and still open after the form.
    db::Dataset& poruke = *k.podaci2()->GPTSystemMsg;
    // Opened before the form is made, as another window would have it. The form must then leave it
    // open on closing and close only what it opened itself.
    poruke.open();
    // Inserted after the dataset was opened, so its loaded rows do not include it. The count of 3
    // in the combo proves that loading the prompt reads the messages again.
    k.execute(u"INSERT INTO GPTSystemMsg (Naziv, SysMsg, Temperature) VALUES ('Kratko', 'Odgovaraj kratko.', 0.1)"_qs);
    TFGPT g(k);
    g.ucitajPrompt(1);
    QCOMPARE(g.cxVrsta->count(), 3);
    g.reject();
    QVERIFY(poruke.isOpen());
    QVERIFY(!p.isOpen());
}

void TstGpt::pictureInstructionNeedsTenCharacters_data()
{
    QTest::addColumn<int>("vrsta");
    QTest::addColumn<QString>("uputa");
    QTest::addColumn<bool>("poslano");
    QTest::newRow("slika, 9 znakova") << 3 << u"123456789"_qs << false;
    QTest::newRow("slika, 10 znakova") << 3 << u"1234567890"_qs << true;
    // "Plavo nebo" has 10 characters including the space. Cut to 9 it is refused and whole it is
    // accepted, so the limit lies at exactly 10 for banners as for pictures.
    QTest::newRow("banner, 9 znakova") << 4 << u"Plavo nebo"_qs.left(9) << false;
    QTest::newRow("banner, 10 znakova") << 4 << u"Plavo nebo"_qs << true;
}

void TstGpt::pictureInstructionNeedsTenCharacters()
{
    QFETCH(int, vrsta);
    QFETCH(QString, uputa);
    QFETCH(bool, poslano);
    TestKontekst k;
    TFGPT f(k);
    f.ucitajPrompt(23);
    f.Tabela = u"Banner"_qs;
    f.Polje = u"BannerSlika"_qs;
    f.Kljuc = u"Id"_qs;
    f.Id = u"5"_qs;
    f.vrstaUpita = QString::number(vrsta);
    // The file name is made from the title in lower case, with a hyphen for the space, then the
    // suffix and the extension: "Ljetna Akcija" and "_1" give "ljetna-akcija_1.webp".
    f.Naziv = taxonomy::nazivSlikeAI(u"Ljetna Akcija"_qs, u"_1"_qs);
    QCOMPARE(f.Naziv, u"ljetna-akcija_1.webp"_qs);
    // Turns the form into a picture request: the button's text changes, the instruction page comes
    // to the front, and the description and answer pages are disabled.
    f.pripremiZaSliku();
    QCOMPARE(f.cxPitaj->text(), u"Generiraj sliku"_qs);
    QCOMPARE(f.stranice->currentWidget(), f.stranicaKorisnicki);
    QVERIFY(!f.stranice->isTabEnabled(f.stranice->indexOf(f.stranicaOpis)));
    QVERIFY(!f.stranice->isTabEnabled(f.stranice->indexOf(f.stranicaOdgovor)));
    // The form is never shown in this test, so `isVisible` would be false for its children in any
    // case. `isHidden` tells whether a control was hidden on purpose.
    QVERIFY(f.btnKorisnicki->isHidden());
    QVERIFY(!f.opcijeSlike->isHidden());

    f.cxNaslov->setText(u"Ljetna akcija"_qs);
    f.CustomInput->setPlainText(uputa);
    f.cxSirina->setText(u"800"_qs);
    f.cxVisina->setText(u"600"_qs);
    f.cxVelicina->setCurrentIndex(2);
    f.cxStil->setCurrentIndex(1);
    f.cxResize->setCurrentIndex(2);
    f.cxPozicija->setCurrentIndex(8);
    f.KreirajUpit();

    const db::ResultSet rs = k.baza().query(kRedUpita, {data::korisnikAI(k.session())});
    if (!poslano) {
        // An instruction that is too short is refused before the row is written: the only trace is
        // the warning, and the table has no row for this requester.
        QCOMPARE(k.upozorenja, QStringList{kKratkaUputa});
        QCOMPARE(rs.size(), 0);
        return;
    }
    // The warning about the missing service means that the length check was passed and the request
    // went as far as the service step.
    QCOMPARE(k.upozorenja, QStringList{kNijeDostupno});
    // Upit ends in a space because the title is joined with an empty text. The combo boxes are
    // stored as indexes, such as 8 for the position, and not as their captions.
    QCOMPARE(red(rs), (QVariantList{u"5"_qs, u"Ljetna akcija "_qs, uputa, data::korisnikAI(k.session()), u"ljetna-akcija_1.webp"_qs,
                                    QString::number(vrsta), u"2"_qs, u"800"_qs, u"600"_qs, u"1"_qs, u"2"_qs, u"8"_qs}));
}

// [GPT] of "QEL.ini": the dimensions and the two indexes, read when the form is made and kept
// when it closes; resize and position always start at the first entry.
void TstGpt::settingsAreReadAndWritten()
{
    TestKontekst k;
    {
        TFGPT f(k);
        // A new context has no saved settings, so these are the form's defaults: dimension "0" and
        // the first entry.
        QCOMPARE(f.cxSirina->text(), u"0"_qs);
        QCOMPARE(f.cxVelicina->currentIndex(), 0);
        f.cxSirina->setText(u"1200"_qs);
        f.cxVisina->setText(u"630"_qs);
        f.cxVelicina->setCurrentIndex(1);
        f.cxStil->setCurrentIndex(1);
        f.cxResize->setCurrentIndex(3);
        f.cxPozicija->setCurrentIndex(4);
        // Closing with `reject` is enough to save; the settings do not depend on an accepted
        // answer. The block then destroys this form before the second one reads them.
        f.reject();
    }
    QSettings& p = k.postavke();
    QCOMPARE(p.value(u"GPT/Width"_qs).toString(), u"1200"_qs);
    QCOMPARE(p.value(u"GPT/Height"_qs).toString(), u"630"_qs);
    QCOMPARE(p.value(u"GPT/Dimenzija"_qs).toString(), u"1"_qs);
    QCOMPARE(p.value(u"GPT/Style"_qs).toString(), u"1"_qs);
    TFGPT f(k);
    QCOMPARE(f.cxSirina->text(), u"1200"_qs);
    QCOMPARE(f.cxVisina->text(), u"630"_qs);
    QCOMPARE(f.cxVelicina->currentIndex(), 1);
    QCOMPARE(f.cxStil->currentIndex(), 1);
    QCOMPARE(f.cxResize->currentText(), u"Pad"_qs);
    QCOMPARE(f.cxPozicija->currentText(), u"Center"_qs);
}

void TstGpt::embeddedResultStoresOnlyListedTargets_data()
{
    // The call, then the value read back with `provjera` (one "?" for the key) and what it must
    // hold; `kljuc` names the key's value: an article's id, the first category, department,
    // banner or synonym.
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("polje");
    QTest::addColumn<QString>("kljucStupac");
    QTest::addColumn<QString>("kljuc");
    QTest::addColumn<QString>("jezik");
    QTest::addColumn<QString>("provjera");
    QTest::addColumn<bool>("spremljeno");
    // The main tables are joined on the article's `sifra1`, while the language tables below are
    // joined on `sifra`. A mix-up would read another row or none.
    const QString opis = u"SELECT o.opis FROM Opisi o JOIN Artikli a ON a.sifra1 = o.sifra WHERE a.id = ?"_qs;
    // Joins the text and the Prevedeno flag into one value, so a single comparison checks both:
    // "text|0".
    const QString opisEn = u"SELECT o.opis || '|' || o.Prevedeno FROM Opisi_Lang o JOIN Artikli a ON a.sifra = o.sifra "
                           "WHERE a.id = ? AND o.Jezik = 'en'"_qs;
    const QString seo = u"SELECT s.TitleTag FROM SEO s JOIN Artikli a ON a.sifra1 = s.sifra WHERE a.id = ?"_qs;
    const QString seoEn = u"SELECT s.Keywords || '|' || s.Prevedeno FROM SEO_Lang s JOIN Artikli a ON a.sifra = s.sifra "
                          "WHERE a.id = ? AND s.Jezik = 'en'"_qs;
    QTest::newRow("opis, glavni jezik") << u"Opisi"_qs << u"Opis"_qs << u"ArtiklId"_qs << u"artikl"_qs << u"hr"_qs << opis << true;
    QTest::newRow("opis, engleski") << u"Opisi"_qs << u"Opis"_qs << u"ArtiklId"_qs << u"artikl"_qs << u"en"_qs << opisEn << true;
    // The language is given in capitals here and must still count as the main one, so the answer
    // goes into SEO and not into SEO_Lang.
    QTest::newRow("SEO naslov, glavni jezik") << u"SEO"_qs << u"TitleTag"_qs << u"ArtiklId"_qs << u"artikl"_qs << u"HR"_qs << seo
                                              << true;
    QTest::newRow("SEO ključne riječi, engleski") << u"SEO"_qs << u"Keywords"_qs << u"ArtiklId"_qs << u"artikl"_qs << u"en"_qs
                                                  << seoEn << true;
    QTest::newRow("kategorija, SEO opis") << u"Kategorije"_qs << u"SEODescription"_qs << u"KateId"_qs << u"kategorija"_qs
                                          << u"hr"_qs << u"SELECT SEODescription FROM Kategorije WHERE KateId = ?"_qs << true;
    // A category's or department's text in another language goes into its language row (the
    // category's is made; the department's exists in the demo shop).
    QTest::newRow("kategorija, SEO opis na engleskom")
        << u"Kategorije"_qs << u"SEODescription"_qs << u"KateId"_qs << u"kategorija"_qs << u"en"_qs
        << u"SELECT SEODescription || '|' || Prevedeno FROM Kategorije_Lang WHERE KateId = ? AND Jezik = 'en'"_qs << true;
    QTest::newRow("odjel, napomena na engleskom")
        << u"KateLevel"_qs << u"Napomena"_qs << u"Id"_qs << u"odjel"_qs << u"en"_qs
        << u"SELECT Napomena || '|' || Prevedeno FROM KateLevel_Lang WHERE LevelId = ? AND Jezik = 'en'"_qs << true;
    // No category has this key, so no language row may be made for it; the count stays 0 before
    // and after.
    QTest::newRow("kategorija koje nema, na engleskom")
        << u"Kategorije"_qs << u"SEOTitle"_qs << u"KateId"_qs << u"nepostojeca"_qs << u"en"_qs
        << u"SELECT COUNT(*) FROM Kategorije_Lang WHERE KateId = ?"_qs << false;
    // A picture column has one value for the languages together. Although the call says "en", the
    // main table is read back and must hold the answer.
    QTest::newRow("kategorija, logo na engleskom") << u"Kategorije"_qs << u"KateLogo2"_qs << u"KateId"_qs << u"kategorija"_qs
                                                   << u"en"_qs << u"SELECT KateLogo2 FROM Kategorije WHERE KateId = ?"_qs << true;
    QTest::newRow("odjel, napomena") << u"KateLevel"_qs << u"Napomena"_qs << u"Id"_qs << u"odjel"_qs << u"hr"_qs
                                     << u"SELECT Napomena FROM KateLevel WHERE Id = ?"_qs << true;
    QTest::newRow("odjel, slika") << u"KateLevel"_qs << u"LevelBanner"_qs << u"Id"_qs << u"odjel"_qs << u"en"_qs
                                  << u"SELECT LevelBanner FROM KateLevel WHERE Id = ?"_qs << true;
    QTest::newRow("banner, slika") << u"Banner"_qs << u"BannerSlika"_qs << u"Id"_qs << u"banner"_qs << u"hr"_qs
                                   << u"SELECT BannerSlika FROM Banner WHERE id = ?"_qs << true;
    QTest::newRow("sinonimi") << u"Synonym"_qs << u"Synonyms"_qs << u"Id"_qs << u"sinonim"_qs << u"hr"_qs
                              << u"SELECT Synonyms FROM Synonym WHERE Id = ?"_qs << true;
    // Off the list: nothing changes.
    QTest::newRow("naziv artikla") << u"Artikli"_qs << u"artikl"_qs << u"id"_qs << u"artikl"_qs << u"hr"_qs
                                   << u"SELECT artikl FROM Artikli WHERE id = ?"_qs << false;
    // The table and its key are accepted in other rows, but not this column, so the check must
    // cover the column as well as the table.
    QTest::newRow("naziv kategorije") << u"Kategorije"_qs << u"KateNaziv"_qs << u"KateId"_qs << u"kategorija"_qs << u"hr"_qs
                                      << u"SELECT KateNaziv FROM Kategorije WHERE KateId = ?"_qs << false;
    // The table and column are listed, but the key column is not the expected one, and this alone
    // must stop the store.
    QTest::newRow("drugi ključ") << u"KateLevel"_qs << u"Napomena"_qs << u"LevelNaziv"_qs << u"odjel"_qs << u"hr"_qs
                                 << u"SELECT Napomena FROM KateLevel WHERE Id = ?"_qs << false;
    // The table name carries SQL of its own. Placed into an UPDATE it would set Active to 0; the
    // row is inserted with 1, so an unchanged value shows that the name was refused.
    QTest::newRow("tablica s dodatkom") << u"Synonym SET Active = 0 --"_qs << u"Synonyms"_qs << u"Id"_qs << u"sinonim"_qs
                                        << u"hr"_qs << u"SELECT Active FROM Synonym WHERE Id = ?"_qs << false;
}

void TstGpt::embeddedResultStoresOnlyListedTargets()
{
    QFETCH(QString, tabela);
    QFETCH(QString, polje);
    QFETCH(QString, kljucStupac);
    QFETCH(QString, kljuc);
    QFETCH(QString, jezik);
    QFETCH(QString, provjera);
    QFETCH(bool, spremljeno);
    TestKontekst k;
    // The test adds a synonym and a banner of its own, so that MIN(Id) below finds a row to store
    // into.
    k.execute(u"INSERT INTO Synonym (Synonyms, Active) VALUES ('kabel, žica', 1)"_qs);
    k.execute(u"INSERT INTO Banner (Naziv, BannerSlika, Status) VALUES ('Ljeto', 'staro.webp', 1)"_qs);
    // Keys are looked up when the test runs, because the data rows only name the kind of record.
    // The last entry takes one more than the highest category number, a key that surely does not
    // exist.
    const QHash<QString, QString> kljucevi{{u"artikl"_qs, u"SELECT MIN(id) FROM Artikli"_qs},
                                           {u"kategorija"_qs, u"SELECT MIN(KateId) FROM Kategorije"_qs},
                                           {u"odjel"_qs, u"SELECT MIN(Id) FROM KateLevel"_qs},
                                           {u"banner"_qs, u"SELECT MIN(id) FROM Banner"_qs},
                                           {u"sinonim"_qs, u"SELECT MIN(Id) FROM Synonym"_qs},
                                           {u"nepostojeca"_qs, u"SELECT MAX(KateId) + 1 FROM Kategorije"_qs}};
    const QVariant id = k.scalar(kljucevi.value(kljuc));
    // MIN of an empty table is NULL. Stopping here prevents a row from passing only because there
    // was nothing to change.
    QVERIFY(!id.isNull());
    // Needed for article targets, whose language rows are keyed by `sifra`. For the other kinds
    // the value is not used in the final checks.
    const QString sifra = k.scalar(u"SELECT sifra FROM Artikli WHERE id = ?"_qs, {id}).toString();
    // The article has no translation rows yet: the store makes them.
    k.execute(u"DELETE FROM Opisi_Lang WHERE sifra = ?"_qs, {sifra});
    k.execute(u"DELETE FROM SEO_Lang WHERE sifra = ?"_qs, {sifra});
    // Only the category's language row is removed, so that case tests making a row. The department
    // keeps its row and tests changing one.
    if (kljuc == u"kategorija"_qs) k.execute(u"DELETE FROM Kategorije_Lang WHERE KateId = ?"_qs, {id});
    const QVariant prije = k.scalar(provjera, {id});

    // Twice: a row made by the first call is changed by the second.
    for (const QString& v : {u"Prvi odgovor"_qs, u"Odgovor s 'navodnicima'"_qs})
        data::spremiOdgovorAI(k.baza(), {tabela, polje, kljucStupac, id.toString()}, v, jezik);

    const QVariant poslije = k.scalar(provjera, {id});
    if (!spremljeno) {
        QCOMPARE(poslije, prije);
        return;
    }
    // The query used for checking decides the rest: if it reads a "_Lang" table, the answer was
    // meant for a translation and the expected value ends in "|0".
    const bool poJeziku = provjera.contains(u"_Lang"_qs);
    QCOMPARE(poslije.toString(), poJeziku ? u"Odgovor s 'navodnicima'|0"_qs : u"Odgovor s 'navodnicima'"_qs);
    if (poJeziku) {
        // One row of the language; the main row as it was.
        const QString lang = tabela + u"_Lang"_qs;
        // The language tables have different key columns: KateId for categories, LevelId for
        // departments and `sifra` for an article's description and SEO. The value to search for
        // changes with the column.
        const QString langKljuc = tabela == u"Kategorije"_qs ? u"KateId"_qs : tabela == u"KateLevel"_qs ? u"LevelId"_qs : u"sifra"_qs;
        const QVariant langId = langKljuc == u"sifra"_qs ? QVariant(sifra) : id;
        QCOMPARE(k.scalar(u"SELECT COUNT(*) FROM "_qs + lang + u" WHERE "_qs + langKljuc + u" = ? AND Jezik = 'en'"_qs, {langId}).toInt(), 1);
        const QString glavni = tabela == u"Opisi"_qs ? u"opis"_qs : polje;
        // Searches the whole main table for the start of the last answer, so a translation written
        // into any main row is found, not only one in the row of this key.
        QVERIFY(k.scalar(u"SELECT COUNT(*) FROM "_qs + tabela + u" WHERE "_qs + glavni + u" LIKE 'Odgovor%'"_qs).toInt() == 0);
    }
}

// ------------------------------------------------------------------ through SQL Server

void TstGpt::sqlServerRequestRowAndServiceCall()
{
    TdsTrgovina t;
    TestKontekst& k = t.k;
    // Checked first, because on the embedded database the rest of the test would examine the wrong
    // path.
    QCOMPARE(k.baza().backend(), db::Backend::SqlServer);
    TFGPT f(k);
    zaSeoNaslov(f, 42);
    f.cxNaslov->setText(u"Kabel HDMI"_qs);
    f.Upit->setPlainText(u"Za L'Oréal"_qs);
    f.KreirajUpit();

    QVERIFY2(k.upozorenja.isEmpty(), qPrintable(k.upozorenja.join(u'\n')));
    const QString korisnik = t.korisnik();
    Datoteka d(k.file);
    QCOMPARE(red(d.c.query(kRedUpita, {korisnik})),
             (QVariantList{u"42"_qs, u"Kabel HDMI Za L'Oréal"_qs, QString(), korisnik, QString(), u"1"_qs, u"0"_qs, u"0"_qs,
                           u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
    // One call and no more. UpitId is passed as text and the kind as a number, although the form
    // holds both as strings.
    QCOMPARE(t.pozivi(), QStringList{json(u"A_GPT_API"_qs, u"\"Jezik\": \"hr\", \"PromptId\": 3, \"UpitId\": \"42\", \"UserId\": \""_qs
                                                             + korisnik + u"\", \"VrstaUpita\": 1"_qs)});
    // The answer, on its page; nothing stored yet.
    QCOMPARE(f.Odgovor->toPlainText(), u"Odgovor: Kabel HDMI Za L'Oréal"_qs);
    QCOMPARE(f.stranice->currentWidget(), f.stranicaOdgovor);
    QVERIFY(t.spremanja().isEmpty());
    QVERIFY(!f.cekanje()->isVisible());
    QCOMPARE(k.cekanja(), 0);

    // The next request replaces this user's row.
    f.Upit->setPlainText(u"Drugi upit"_qs);
    f.KreirajUpit();
    QCOMPARE(d.c.scalar(u"SELECT COUNT(*) FROM GPTTrans"_qs).toInt(), 1);
    // The title box was not cleared, so "Kabel HDMI" is joined to the new text as well.
    QCOMPARE(d.c.scalar(u"SELECT Upit FROM GPTTrans"_qs).toString(), u"Kabel HDMI Drugi upit"_qs);
}

void TstGpt::sqlServerAcceptStoresLongerAnswersOnly_data()
{
    QTest::addColumn<QString>("vrsta");
    QTest::addColumn<QString>("odgovor");
    QTest::addColumn<bool>("spremljeno");
    // Three characters are refused and four are stored. In the third row the apostrophe counts as
    // one of the four and must arrive unchanged.
    QTest::newRow("tekst, 3 znaka") << u"1"_qs << u"abc"_qs << false;
    QTest::newRow("tekst, 4 znaka") << u"1"_qs << u"abcd"_qs << true;
    QTest::newRow("kategorija, 4 znaka") << u"2"_qs << u"ab'd"_qs << true;
    QTest::newRow("banner, prazno") << u"4"_qs << QString() << false;
}

// "Prihvati" stores an answer of more than 3 characters for the working language and closes.
void TstGpt::sqlServerAcceptStoresLongerAnswersOnly()
{
    QFETCH(QString, vrsta);
    QFETCH(QString, odgovor);
    QFETCH(bool, spremljeno);
    TdsTrgovina t;
    // Set before the form is made. It must appear as "Jezik": "en" in the store call, which shows
    // that the answer goes to the working language.
    t.k.session().IzborJezika = u"en"_qs;
    TFGPT f(t.k);
    zaSeoNaslov(f, 42);
    f.vrstaUpita = vrsta;
    f.show();
    // The answer is typed in directly, so this test depends only on "Prihvati" and not on a
    // service call.
    f.Odgovor->setPlainText(odgovor);
    QTest::mouseClick(f.btnPrihvati, Qt::LeftButton);

    if (!spremljeno) {
        QVERIFY(t.spremanja().isEmpty());
        // A refused answer leaves the window open and `Vrijednost` empty, so the user can go on
        // and a caller does not take the text as accepted.
        QVERIFY(f.isVisible());
        QVERIFY(f.Vrijednost.isEmpty());
        return;
    }
    // The form keeps its Id as text, but it reaches the procedure as the number 42.
    QCOMPARE(t.spremanja(),
             QStringList{json(u"A_GPT_Result"_qs, u"\"Id\": 42, \"Jezik\": \"en\", \"Kljuc\": \"ArtiklId\", \"Polje\": \"TitleTag\", "
                                                  "\"Tabela\": \"SEO\", \"Vrijednost\": \""_qs
                                                      + odgovor + u"\""_qs)});
    QCOMPARE(f.Vrijednost, odgovor);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(t.k.cekanja(), 0);
}

// The service's error is shown as it comes; the answer and the target stay as they were.
void TstGpt::sqlServerServiceErrorShownAndNothingStored()
{
    TdsTrgovina t;
    TFGPT f(t.k);
    zaSeoNaslov(f, 42);
    // The word "kvar" makes the service fill MsgError. It returns an answer text in the same row,
    // so the form must look at the error before it shows anything.
    f.Upit->setPlainText(u"Ovo je kvar"_qs);
    f.Odgovor->setPlainText(u"prijašnji odgovor"_qs);
    f.KreirajUpit();
    QCOMPARE(t.k.upozorenja, QStringList{kKvar});
    QCOMPARE(t.pozivi().size(), 1);
    QCOMPARE(f.Odgovor->toPlainText(), u"prijašnji odgovor"_qs);
    QCOMPARE(f.stranice->currentWidget(), f.stranicaOpis);
    QVERIFY(!f.cekanje()->isVisible());
    QCOMPARE(t.k.cekanja(), 0);
    QVERIFY(t.spremanja().isEmpty());
}

// A slow service: the wait box shows its text and the window's timers keep running.
void TstGpt::sqlServerWindowStaysResponsiveWhileServiceWorks()
{
    TdsTrgovina t;
    TFGPT f(t.k);
    zaSeoNaslov(f, 42);
    f.show();
    f.Upit->setPlainText(u"Polagani upit"_qs);
    // Delays only the service procedure, by 600 milliseconds, so that the other statements of the
    // request run at normal speed.
    t.server.control(u"slow 600 A_GPT_API"_qs);
    int otkucaji = 0;
    QStringList okvir;
    QTimer sat;
    sat.setInterval(20);
    // These ticks can come only while `KreirajUpit` is running, since the timer is stopped right
    // after it. They prove that events are handled during the wait.
    QObject::connect(&sat, &QTimer::timeout, &f, [&] {
        ++otkucaji;
        if (f.cekanje()->isVisible()) okvir << f.cekanje()->tekst();
    });
    sat.start();
    QElapsedTimer trajanje;
    trajanje.start();
    f.KreirajUpit();
    sat.stop();
    // Makes sure that the delay really took effect; with a fast answer the tick count below would
    // say nothing.
    QVERIFY(trajanje.elapsed() >= 600);
    // A tick every 20 ms gives about 30 in 600 ms. Asking for 10 leaves room for a slow computer
    // but still fails if the window is blocked.
    QVERIFY2(otkucaji >= 10, qPrintable(QString::number(otkucaji)));
    QVERIFY(!okvir.isEmpty());
    QCOMPARE(okvir.first(), u"Generiram sadržaj. Pričekajte trenutak!"_qs);
    // Two spaces are right here: one ends the service's "Odgovor: ", the other is put between the
    // empty title and the text.
    QCOMPARE(f.Odgovor->toPlainText(), u"Odgovor:  Polagani upit"_qs);
    QVERIFY(!f.cekanje()->isVisible());
}

// The search-synonym request starts by itself once when the form shows, not again when it
// repaints or shows again; its answer is accepted through pitajGPT.
void TstGpt::sqlServerAutomaticStartRunsOnce()
{
    TdsTrgovina t;
    {
        TFGPT f(t.k);
        zaSeoNaslov(f, 42);
        f.cxNaslov->setText(u"punjač"_qs);
        // Set before `show`, because showing the form is what starts the request. The form puts it
        // back to 0, which keeps the later show and repaint from starting another.
        f.PokreniUpit = 1;
        f.show();
        QVERIFY(QTest::qWaitFor([&] { return !f.Odgovor->toPlainText().isEmpty(); }, 10000));
        QCOMPARE(f.PokreniUpit, 0);
        f.hide();
        f.show();
        f.repaint();
        // Gives a wrongly repeated request time to reach the server before the calls are counted.
        QTest::qWait(100);
        QCOMPARE(t.pozivi().size(), 1);
        f.reject();
    }

    QStringList poziviDok;
    // A failed check inside the lambda leaves only the lambda, not the test. This flag is set
    // after those checks, so the test can tell whether they were reached.
    bool ponovljeno = false;
    // A failed check below leaves the form open: closed here so that the test ends.
    QTimer::singleShot(20000, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    // `pitajGPT` does not return until its window closes, so the checks are queued beforehand and
    // run inside the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TFGPT*>(QApplication::activeModalWidget());
        QVERIFY(f);
        QVERIFY(QTest::qWaitFor([&] { return !f->Odgovor->toPlainText().isEmpty(); }, 10000));
        QCOMPARE(f->stranice->currentWidget(), f->stranicaOdgovor);
        f->repaint();
        QTest::qWait(50);
        // The first call in the log belongs to the form in the block above and is skipped, leaving
        // those made through `pitajGPT`.
        poziviDok = t.pozivi().mid(1);
        ponovljeno = true;
        // Must come last: the click stores the answer and closes the window, after which
        // `pitajGPT` returns and `f` may no longer be used.
        QTest::mouseClick(f->btnPrihvati, Qt::LeftButton);
    });
    taxonomy::ZahtjevGPT z;
    z.promptId = 10;
    z.tabela = u"Synonym"_qs;
    z.polje = u"Synonyms"_qs;
    z.kljuc = u"Id"_qs;
    z.id = u"10"_qs;
    z.naslov = u"punjač"_qs;
    z.naslovProzora = u"Generiraj SEO Title"_qs;
    z.pokreni = true;
    // True means that the answer was accepted. The request has no kind of its own set, and the log
    // below shows it going out as kind 1.
    QVERIFY(taxonomy::pitajGPT(t.k, z, t.k.prozor()));
    QVERIFY(ponovljeno);
    const QString korisnik = t.korisnik();
    QCOMPARE(poziviDok, QStringList{json(u"A_GPT_API"_qs, u"\"Jezik\": \"hr\", \"PromptId\": 10, \"UpitId\": \"10\", \"UserId\": \""_qs
                                                               + korisnik + u"\", \"VrstaUpita\": 1"_qs)});
    // The stored value keeps the space after "punjač", because the title was joined with an empty
    // text and the answer is not trimmed.
    QCOMPARE(t.spremanja(),
             QStringList{json(u"A_GPT_Result"_qs, u"\"Id\": 10, \"Jezik\": \"hr\", \"Kljuc\": \"Id\", \"Polje\": \"Synonyms\", "
                                                  "\"Tabela\": \"Synonym\", \"Vrijednost\": \"Odgovor: punjač \""_qs)});
    QCOMPARE(t.pozivi().size(), 2);
}

void TstGpt::sqlServerPictureIsShownAndItsNameAccepted_data()
{
    QTest::addColumn<int>("vrsta");
    QTest::addColumn<QString>("mapa");
    QTest::addColumn<bool>("spremljeno");
    // The kind decides the folder on the shop's site: "other" for a picture of kind 3 and "banner"
    // for kind 4. The test puts the file only into the folder that should be asked.
    QTest::newRow("slika") << 3 << u"other"_qs << true;
    QTest::newRow("banner") << 4 << u"banner"_qs << false;
}

// A picture request: the picture made by the service is downloaded from the shop's site and
// shown; "Prihvati" stores the picture's name for kind 3, nothing for a banner without an answer.
void TstGpt::sqlServerPictureIsShownAndItsNameAccepted()
{
    QFETCH(int, vrsta);
    QFETCH(QString, mapa);
    QFETCH(bool, spremljeno);
    TdsTrgovina t;
    const QString web = t.k.dir.filePath(u"web"_qs);
    QVERIFY(QDir().mkpath(web + u'/' + mapa));
    // An unusual size, so that the 8 by 6 found in the picture window can only come from this
    // file.
    QImage slika(8, 6, QImage::Format_RGB32);
    slika.fill(Qt::red);
    // The format is given explicitly, since QImage would otherwise choose it from the extension.
    // The file name is in lower case, unlike the name given to the form.
    QVERIFY(slika.save(web + u'/' + mapa + u"/ljeto_1.webp"_qs, "PNG"));
    PythonServer app;
    QString greska;
    QVERIFY2(app.start(QStringLiteral(WEBAPP_SCRIPT), {u"--root"_qs, web, u"--db"_qs, t.k.file}, greska), qPrintable(greska));
    // The port is known only after the site has started, so the address is put into the session
    // here, before the form asks for a picture.
    t.k.session().WebUrl = u"http://127.0.0.1:"_qs + QString::number(app.port());

    TFGPT f(t.k);
    f.ucitajPrompt(3);
    f.Tabela = u"KateLevel"_qs;
    f.Polje = u"LevelBanner"_qs;
    f.Kljuc = u"Id"_qs;
    f.Id = u"2"_qs;
    f.vrstaUpita = QString::number(vrsta);
    f.Naziv = u"Ljeto_1.webp"_qs;
    f.pripremiZaSliku();
    f.show();
    f.CustomInput->setPlainText(u"Sunce i more"_qs);

    QString naslov, putanja;
    QSize velicina;
    QTimer pazi;
    pazi.setInterval(20);
    // The picture window opens while `KreirajUpit` is still running. The timer notes what it shows
    // and closes it, so that the call can return.
    QObject::connect(&pazi, &QTimer::timeout, &f, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* s = qobject_cast<catalog_detail::TFSlika*>(w);
            // The list of top-level widgets also holds hidden ones; without this check a window
            // not yet shown could be read too early.
            if (!s || !s->isVisible()) continue;
            naslov = s->windowTitle();
            putanja = s->Putanja->text();
            velicina = s->Image1->pixmap().size();
            s->reject();
        }
    });
    pazi.start();
    f.KreirajUpit();
    pazi.stop();
    QVERIFY2(t.k.upozorenja.isEmpty(), qPrintable(t.k.upozorenja.join(u'\n')));
    const QString adresa = t.k.session().WebUrl + u'/' + mapa + u"/ljeto_1.webp"_qs;
    QCOMPARE(naslov, u"Ljeto_1.webp"_qs);
    // The window's title keeps the capital letter of "Ljeto_1.webp", while the address is in lower
    // case to match the file on the site.
    QCOMPARE(putanja, adresa);
    QCOMPARE(velicina, QSize(8, 6));
    // The service does return a text, but a picture request must not put it into the answer box.
    // That empty box is why accepting a banner stores nothing.
    QVERIFY(f.Odgovor->toPlainText().isEmpty());

    QTest::mouseClick(f.btnPrihvati, Qt::LeftButton);
    // Kind 3 needs no text, because the picture's name is the value. A banner without an answer is
    // refused and the window stays open.
    if (!spremljeno) {
        QVERIFY(t.spremanja().isEmpty());
        QVERIFY(f.isVisible());
        return;
    }
    QCOMPARE(t.spremanja(),
             QStringList{json(u"A_GPT_Result"_qs, u"\"Id\": 2, \"Jezik\": \"hr\", \"Kljuc\": \"Id\", \"Polje\": \"LevelBanner\", "
                                                  "\"Tabela\": \"KateLevel\", \"Vrijednost\": \"Ljeto_1.webp\""_qs)});
    QVERIFY(!f.isVisible());
}

// "Korisnički unos": a free prompt with prompt 8, a text request with no target.
void TstGpt::sqlServerFreePromptIsATextRequest()
{
    TdsTrgovina t;
    TFGPTCustom f(t.k);
    QCOMPARE(f.windowTitle(), u"GPT Upit"_qs);
    // Two characters are too few, and the refusal is silent: the last warning check of this test
    // finds only the service's error.
    f.Upit->setPlainText(u"ab"_qs);
    f.KreirajUpit();
    QVERIFY(t.pozivi().isEmpty());

    f.Upit->setPlainText(u"Što je L'Oréal?"_qs);
    f.KreirajUpit();
    const QString korisnik = t.korisnik();
    Datoteka d(t.k.file);
    // There is no target, so UpitId is empty, and the picture columns are NULL where TFGPT writes
    // zeros. Upit is the typed text alone, with no title or space before it.
    QCOMPARE(red(d.c.query(kRedUpita, {korisnik})),
             (QVariantList{QString(), u"Što je L'Oréal?"_qs, QString(), korisnik, QString(), u"1"_qs, QVariant(), QVariant(),
                           QVariant(), QVariant(), QVariant(), QVariant()}));
    QCOMPARE(t.pozivi(), QStringList{json(u"A_GPT_API"_qs, u"\"Jezik\": \"hr\", \"PromptId\": 8, \"UpitId\": \"\", \"UserId\": \""_qs
                                                             + korisnik + u"\", \"VrstaUpita\": 1"_qs)});
    QCOMPARE(f.Odgovor->toPlainText(), u"Odgovor: Što je L'Oréal?"_qs);
    QCOMPARE(f.stranice->currentWidget(), f.stranicaOdgovor);
    QVERIFY(!f.cekanje()->isVisible());

    // The service's error: shown, the answer page untouched.
    f.Upit->setPlainText(u"kvar"_qs);
    f.KreirajUpit();
    QCOMPARE(t.k.upozorenja, QStringList{kKvar});
    // The first answer is still there after the failed request, so the user does not lose it to an
    // error.
    QCOMPARE(f.Odgovor->toPlainText(), u"Odgovor: Što je L'Oréal?"_qs);
}

// Makes the QApplication that the windows need and runs the slots. The moc file is included after
// it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TstGpt)
#include "tst_gpt.moc"
