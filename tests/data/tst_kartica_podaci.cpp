// The article card's data sequence and the translation rows, on both backends.
#include "data/Jezici.h"
#include "data/KarticaArtikla.h"
#include "db/Errors.h"
#include "support/DataShop.h"

#include <QtTest>

using namespace data;
using db::Dataset;

namespace {

// A demo shop with the languages and parameters read, as after a login.
struct Trgovina : DataShop {
    // The card member is constructed before this body runs, so it is handed modules whose
    // parameters and languages are not read yet. They are open by the time a test uses the card.
    explicit Trgovina(db::Backend b) : DataShop(b)
    {
        for (Dataset* d : {data.Parametri, data2.GlavniJezik, data2.Jezik}) d->open();
    }
    KarticaArtikla kartica{data, data2, session};
    // Looks the id up by article code, so that no test depends on a fixed number.
    qint64 id(const QString& sifra) { return izBaze(u"SELECT id FROM Artikli WHERE sifra = ?"_qs, {sifra}).toLongLong(); }
};

// Shared row source: a test whose _data slot calls this runs once per backend and has to fetch the
// column "baza". Tests without such a slot choose their backend in the body.
void naObjeBaze()
{
    QTest::addColumn<db::Backend>("baza");
    for (const auto& [b, naziv] : kObjeBaze) QTest::newRow(naziv) << b;
}

}  // namespace

class TstKarticaPodaci : public QObject {
    Q_OBJECT
private slots:
    void otvaranjeISpremanje_data() { naObjeBaze(); }
    void otvaranjeISpremanje();
    void neuspjesnoSpremanjeNistaNeMijenja_data() { naObjeBaze(); }
    void neuspjesnoSpremanjeNistaNeMijenja();
    void prekidPriPotvrdi_data();
    void prekidPriPotvrdi();
    void noviArtiklUGlavnomJeziku_data() { naObjeBaze(); }
    void noviArtiklUGlavnomJeziku();
    void prijevodBezRetkaDobivaJezik();
    void prevodenje_data();
    void prevodenje();
    void prijevodKojiBazaOdbijeIdeULog();
    void kategorijaPraziPodkategoriju();
    void seoNaziv();
};

void TstKarticaPodaci::otvaranjeISpremanje()
{
    QFETCH(db::Backend, baza);
    Trgovina t(baza);
    KarticaArtikla& k = t.kartica;
    QVERIFY(k.otvori(t.id(u"A00002"_qs)));
    QVERIFY(!k.jeNovi());
    QVERIFY(k.moguJezici());
    QCOMPARE(t.data.Artikli->recordCount(), 1);
    QCOMPARE(t.data.Opisi->recordCount(), 1);
    QCOMPARE(t.data.SEO->recordCount(), 1);
    QVERIFY(t.data.Manufacture->isFiltered());
    // In the main language the translations are open, filtered to it: no rows.
    QVERIFY(t.data2.ArtikliLang->isOpen());
    QCOMPARE(t.data2.ArtikliLang->recordCount(), 0);

    k.postaviJezik(u"en"_qs, u"English"_qs);
    QVERIFY(!k.glavniJezik());
    // Changing the language only changes the filter on the translations that are already open: no
    // rows for the main language, one for English.
    QCOMPARE(t.data2.ArtikliLang->recordCount(), 1);
    QVERIFY(t.data2.ArtikliLang->value(u"Artikl"_qs).toString().startsWith(u"Monitor "_qs));

    Dataset& a = *t.data.Artikli;
    a.set(u"PriceMP"_qs, 500.0);   // the rules recompute the margin
    QVERIFY(a.value(u"Marza"_qs).toDouble() > 0);
    t.data.Opisi->set(u"opis"_qs, u"<p>Novi opis</p>"_qs);
    t.data2.ArtikliLang->set(u"Artikl"_qs, u"Monitor, new name"_qs);
    k.spremi();
    QCOMPARE(a.state(), Dataset::State::Browse);
    QCOMPARE(t.izBaze(u"SELECT PriceMP FROM Artikli WHERE sifra = 'A00002'"_qs).toDouble(), 500.0);
    // Marza was never typed here, so comparing the stored value with the one in the dataset shows
    // that the recomputed margin is saved along with the price.
    QCOMPARE(t.izBaze(u"SELECT Marza FROM Artikli WHERE sifra = 'A00002'"_qs).toDouble(), a.value(u"Marza"_qs).toDouble());
    QCOMPARE(t.izBaze(u"SELECT opis FROM Opisi WHERE sifra = 'A00002'"_qs).toString(), u"<p>Novi opis</p>"_qs);
    QCOMPARE(t.izBaze(u"SELECT Artikl FROM Artikli_Lang WHERE Sifra = 'A00002' AND Jezik = 'en'"_qs).toString(),
             u"Monitor, new name"_qs);

    // Closing must also undo the filter on Manufacture that opening the card had set, or the next
    // user of that dataset would see a shortened list.
    k.zatvori();
    QVERIFY(!t.data.Opisi->isOpen());
    QVERIFY(!t.data2.ArtikliLang->isOpen());
    QVERIFY(!t.data.Manufacture->isFiltered());
}

void TstKarticaPodaci::neuspjesnoSpremanjeNistaNeMijenja()
{
    QFETCH(db::Backend, baza);
    Trgovina t(baza);
    // The trigger refuses only the SEO update, so the article and description writes are accepted
    // by the database and have to be rolled back. RAISE is SQLite's trigger function, and the same
    // text is run for both backends.
    t.uBazu(u"CREATE TRIGGER seo_kvar BEFORE UPDATE ON SEO BEGIN SELECT RAISE(ABORT, 'SEO je zaključan'); END"_qs);
    KarticaArtikla& k = t.kartica;
    QVERIFY(k.otvori(t.id(u"A00003"_qs)));
    const double cijena = t.izBaze(u"SELECT PriceMP FROM Artikli WHERE sifra = 'A00003'"_qs).toDouble();
    const QString opis = t.izBaze(u"SELECT opis FROM Opisi WHERE sifra = 'A00003'"_qs).toString();

    t.data.Artikli->set(u"PriceMP"_qs, 999.0);
    t.data.Opisi->set(u"opis"_qs, u"izgubljeno?"_qs);
    t.data.SEO->set(u"TitleTag"_qs, u"Naslov"_qs);
    QVERIFY_THROWS_EXCEPTION(db::DbError, k.spremi());

    // Nothing reached the database, the article row included ...
    QCOMPARE(t.izBaze(u"SELECT PriceMP FROM Artikli WHERE sifra = 'A00003'"_qs).toDouble(), cijena);
    QCOMPARE(t.izBaze(u"SELECT opis FROM Opisi WHERE sifra = 'A00003'"_qs).toString(), opis);
    // ... and every edit is still pending, as typed.
    for (Dataset* d : {t.data.Artikli, t.data.Opisi, t.data.SEO}) QCOMPARE(d->state(), Dataset::State::Edit);
    QCOMPARE(t.data.Artikli->value(u"PriceMP"_qs).toDouble(), 999.0);
    QCOMPARE(t.data.Opisi->value(u"opis"_qs).toString(), u"izgubljeno?"_qs);
    QCOMPARE(t.data.SEO->value(u"TitleTag"_qs).toString(), u"Naslov"_qs);

    // Once the cause is gone the same edits are saved.
    t.uBazu(u"DROP TRIGGER seo_kvar"_qs);
    // Nothing is typed again before this call. It succeeds only if the failed save left all three
    // datasets with their values and still in the edit state.
    k.spremi();
    QCOMPARE(t.izBaze(u"SELECT PriceMP FROM Artikli WHERE sifra = 'A00003'"_qs).toDouble(), 999.0);
    QCOMPARE(t.izBaze(u"SELECT TitleTag FROM SEO WHERE sifra = 'A00003'"_qs).toString(), u"Naslov"_qs);
}

// SQL Server: the link breaks while the save is being committed. The stored article is read again
// by its key and the card says what it found.
void TstKarticaPodaci::prekidPriPotvrdi_data()
{
    QTest::addColumn<QString>("kvar");     // for the test server's control file
    QTest::addColumn<bool>("zapisano");    // the server committed before the link went
    // The client sees a broken link in both rows and cannot tell them apart from the error. Only
    // reading the article again can decide between a save that is done and one that has to be
    // repeated.
    QTest::newRow("after the commit: stored") << u"drop COMMIT"_qs << true;
    QTest::newRow("as the commit arrives: not stored") << u"cut COMMIT"_qs << false;
}

void TstKarticaPodaci::prekidPriPotvrdi()
{
    QFETCH(QString, kvar);
    QFETCH(bool, zapisano);
    Trgovina t(db::Backend::SqlServer);
    KarticaArtikla& k = t.kartica;
    QVERIFY(k.otvori(t.id(u"A00002"_qs)));
    const double cijena = t.izBaze(u"SELECT PriceMP FROM Artikli WHERE sifra = 'A00002'"_qs).toDouble();
    const QString opis = t.izBaze(u"SELECT opis FROM Opisi WHERE sifra = 'A00002'"_qs).toString();
    Dataset& a = *t.data.Artikli;
    a.set(u"PriceMP"_qs, 512.5);
    t.data.Opisi->set(u"opis"_qs, u"<p>Opis nakon prekida</p>"_qs);
    // Armed only after the article is open and edited, so the first COMMIT the server meets is the
    // one sent by the save.
    t.server->control(kvar);
    if (zapisano) {
        // Starts with the ordinary outcome, which is not the expected one, so the comparison below
        // passes only if spremi() returned the special value.
        KarticaArtikla::Spremanje ishod = KarticaArtikla::Spremanje::Zapisano;
        try {
            ishod = k.spremi();
        } catch (const db::DbError& e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(ishod, KarticaArtikla::Spremanje::ZapisanoNakonPrekida);
        // Nothing is pending: the card shows what is stored.
        QCOMPARE(a.state(), Dataset::State::Browse);
        QCOMPARE(t.data.Opisi->state(), Dataset::State::Browse);
        QVERIFY(!k.imaPromjena());
        QCOMPARE(a.value(u"PriceMP"_qs).toDouble(), 512.5);
        QCOMPARE(t.data.Opisi->value(u"opis"_qs).toString(), u"<p>Opis nakon prekida</p>"_qs);
        QCOMPARE(t.izBaze(u"SELECT PriceMP FROM Artikli WHERE sifra = 'A00002'"_qs).toDouble(), 512.5);
    } else {
        try {
            k.spremi();
            // QFAIL records the failure and returns from the test; it does not throw, so the
            // handler below is not entered by it.
            QFAIL("a save whose commit did not arrive was reported as done");
        } catch (const db::DbError& e) {
            QCOMPARE(e.kind(), db::DbError::Kind::ConnectionLost);
            // The message is built from two lines: the card's own sentence first, then the
            // driver's text unchanged. The kind stays ConnectionLost, so a caller can still tell
            // this from a write the database refused.
            QCOMPARE(e.message(), KarticaArtikla::nijeZapisanoNakonPrekida() + u"\n[FreeTDS][SQL Server]Unexpected EOF from the server"_qs);
        }
        // The edits are pending as typed, the database as it was.
        QCOMPARE(a.state(), Dataset::State::Edit);
        QCOMPARE(a.value(u"PriceMP"_qs).toDouble(), 512.5);
        QCOMPARE(t.data.Opisi->value(u"opis"_qs).toString(), u"<p>Opis nakon prekida</p>"_qs);
        QCOMPARE(t.izBaze(u"SELECT PriceMP FROM Artikli WHERE sifra = 'A00002'"_qs).toDouble(), cijena);
        QCOMPARE(t.izBaze(u"SELECT opis FROM Opisi WHERE sifra = 'A00002'"_qs).toString(), opis);
        // Saved again, on the new link.
        QCOMPARE(k.spremi(), KarticaArtikla::Spremanje::Zapisano);
        // The fault hit one commit only. The repeated save therefore ends as a plain Zapisano and
        // the price goes from the old value to 512.5.
        QCOMPARE(t.izBaze(u"SELECT PriceMP FROM Artikli WHERE sifra = 'A00002'"_qs).toDouble(), 512.5);
    }
    QCOMPARE(t.izBaze(u"SELECT opis FROM Opisi WHERE sifra = 'A00002'"_qs).toString(), u"<p>Opis nakon prekida</p>"_qs);
    // Proves that the server really received the fault command, so the outcome above belongs to
    // the break that was asked for.
    QVERIFY(t.server->log().contains(u"CONTROL "_qs + kvar));
}

void TstKarticaPodaci::noviArtiklUGlavnomJeziku()
{
    QFETCH(db::Backend, baza);
    Trgovina t(baza);
    // Starts from a language other than the main one, so that the switch to hr made by novi() can
    // be seen.
    t.session.IzborJezika = u"en"_qs;
    KarticaArtikla& k = t.kartica;
    k.novi();
    QVERIFY(k.jeNovi());
    QVERIFY(!k.moguJezici());
    QCOMPARE(t.session.IzborJezika, u"hr"_qs);
    QCOMPARE(t.session.IzborJezikaNaziv, u"Hrvatski"_qs);
    Dataset& a = *t.data.Artikli;
    QCOMPARE(a.state(), Dataset::State::Insert);
    QCOMPARE(a.value(u"VrstaArtikla"_qs).toInt(), 1);   // the new-article defaults

    // A save that fails leaves no row and the new article still being typed.
    t.uBazu(u"CREATE TRIGGER novi_kvar BEFORE INSERT ON Artikli WHEN NEW.sifra1 = 'KVAR' "
            "BEGIN SELECT RAISE(ABORT, 'odbijeno'); END"_qs);
    const qint64 prije = t.izBaze(u"SELECT COUNT(*) FROM Artikli"_qs).toLongLong();
    // This code matches the WHEN clause of the trigger, so just this insert is refused. Typing
    // NOVI-7 later lets the same pending article through while the trigger is still in place.
    a.set(u"sifra1"_qs, u"KVAR"_qs);
    a.set(u"artikl"_qs, u"Novi artikl"_qs);
    QVERIFY_THROWS_EXCEPTION(db::DbError, k.spremi());
    QCOMPARE(t.izBaze(u"SELECT COUNT(*) FROM Artikli"_qs).toLongLong(), prije);
    QCOMPARE(a.state(), Dataset::State::Insert);
    QCOMPARE(a.value(u"artikl"_qs).toString(), u"Novi artikl"_qs);

    a.set(u"sifra1"_qs, u"NOVI-7"_qs);
    k.spremi();
    // The database gives the new article its code from the one typed.
    QCOMPARE(t.izBaze(u"SELECT sifra FROM Artikli WHERE sifra1 = 'NOVI-7'"_qs).toString(), u"NOVI-7"_qs);
    // The typed field is sifra1, while sifra and id are filled by the database. Finding them in
    // the dataset shows that the saved row was read back after the insert.
    QCOMPARE(a.value(u"sifra"_qs).toString(), u"NOVI-7"_qs);
    QVERIFY(a.value(u"id"_qs).toLongLong() > 0);
}

// Typing a translation of a language the article has no row for starts a row of that language,
// and saving keeps it.
void TstKarticaPodaci::prijevodBezRetkaDobivaJezik()
{
    Trgovina t(db::Backend::Sqlite);
    t.uBazu(u"INSERT INTO Lang (id, Name, TwoLetterISOCode, ThreeLetterISOCode, Active, GlavniJezik) VALUES (3, 'Deutsch', 'de', 'deu', 1, 0)"_qs);
    // Trgovina has already read the languages, so the one inserted behind the dataset's back is
    // unknown until it is read again.
    t.data2.Jezik->refresh();
    KarticaArtikla& k = t.kartica;
    QVERIFY(k.otvori(t.id(u"A00004"_qs)));
    k.postaviJezik(u"de"_qs, u"Deutsch"_qs);
    Dataset& l = *t.data2.ArtikliLang;
    QVERIFY(l.isEmpty());
    // There is no row to edit, so this begins a new one. The test sets only the name; the language
    // has to come from the one chosen on the card.
    l.edit();
    l.set(u"Artikl"_qs, u"Kabelloser Schrauber"_qs);
    k.spremi();
    // One string checks three columns at once: the language, the Prevedeno mark of 0 for a text
    // typed by hand, and the name. A row saved without a language would give no result or start
    // with a bare slash.
    QCOMPARE(t.izBaze(u"SELECT Jezik || '/' || Prevedeno || '/' || Artikl FROM Artikli_Lang WHERE Sifra = 'A00004' AND Jezik <> 'en'"_qs)
                 .toString(),
             u"de/0/Kabelloser Schrauber"_qs);
}

void TstKarticaPodaci::prevodenje_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QString>("jezik");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("upisano");    // the name stored afterwards
    QTest::addColumn<int>("prevedeno");
    QTest::addColumn<QString>("poruka");     // shown to the user
    const QString staro = u"Monitor"_qs;     // the row's text starts so: checked by prefix below
    // The test service answers with the language code in front of the text, so Monitor comes back
    // as en:Monitor and can be told from the name stored before.
    QTest::newRow("SQL Server: translated") << db::Backend::SqlServer << u"en"_qs << u"Monitor"_qs << u"en:Monitor"_qs << 1
                                            << QString();
    // The text being translated selects the answer of the test service: this word brings an error,
    // and the one in the next row an error together with a text. In both cases the old name must
    // stay.
    QTest::newRow("SQL Server: service error changes nothing")
        << db::Backend::SqlServer << u"en"_qs << u"kvar"_qs << staro << 1 << u"Usluga prevođenja trenutno ne radi."_qs;
    QTest::newRow("SQL Server: service error with a text changes nothing")
        << db::Backend::SqlServer << u"en"_qs << u"djelomicno"_qs << staro << 1 << u"Prijevod je djelomičan."_qs;
    QTest::newRow("embedded: no service") << db::Backend::Sqlite << u"en"_qs << u"Monitor"_qs << staro << 1
                                          << u"Strojno prevođenje nije dostupno u ugrađenoj trgovini."_qs;
    // A null upisano means that no row is expected for the language. The test then returns early,
    // so the -1 is never compared.
    QTest::newRow("main language: nothing asked") << db::Backend::SqlServer << u"hr"_qs << u"Monitor"_qs << QString() << -1
                                                  << QString();
    QTest::newRow("empty text: nothing asked") << db::Backend::SqlServer << u"en"_qs << QString() << staro << 1 << QString();
}

void TstKarticaPodaci::prevodenje()
{
    QFETCH(db::Backend, baza);
    QFETCH(QString, jezik);
    QFETCH(QString, tekst);
    QFETCH(QString, upisano);
    QFETCH(int, prevedeno);
    QFETCH(QString, poruka);
    Trgovina t(baza);
    // Set to 1 beforehand so that a refused translation which reset the mark to 0 would be
    // noticed.
    t.uBazu(u"UPDATE Artikli_Lang SET Prevedeno = 1 WHERE Sifra = 'A00002'"_qs);
    KarticaArtikla& k = t.kartica;
    QVERIFY(k.otvori(t.id(u"A00002"_qs)));
    k.postaviJezik(jezik, jezik);
    QStringList poruke, log;
    const bool upisao = k.prevedi(*t.data2.ArtikliLang, u"Artikl"_qs, tekst, [&](const QString& p) { poruke << p; },
                                  [&](const QString& p) { log << p; });
    // With no messages the join gives an empty string, which compares equal to the null value in
    // the rows that expect silence.
    QCOMPARE(poruke.join(u"|"_qs), poruka);
    QVERIFY(log.isEmpty());
    const QString stored = t.izBaze(u"SELECT Artikl FROM Artikli_Lang WHERE Sifra = 'A00002' AND Jezik = ?"_qs, {jezik}).toString();
    // isNull() and not isEmpty(): null is the marker used by the main-language row, whose text is
    // never stored as a translation.
    if (upisano.isNull()) {
        QVERIFY(!upisao);
        QVERIFY(stored.isEmpty());
        return;
    }
    QCOMPARE(upisao, upisano.startsWith(u"en:"_qs));
    // The old name is only known by its beginning. The added space demands "Monitor " at the
    // start, which en:Monitor does not meet.
    if (upisao) QCOMPARE(stored, upisano);
    else QVERIFY(stored.startsWith(upisano + u' '));
    QCOMPARE(t.izBaze(u"SELECT Prevedeno FROM Artikli_Lang WHERE Sifra = 'A00002' AND Jezik = 'en'"_qs).toInt(), prevedeno);
    // The session keeps the result when it was stored, otherwise the text that was sent: Monitor
    // leaves en:Monitor, kvar leaves kvar, and an empty text leaves nothing.
    QCOMPARE(t.session.PrijevodValue, tekst.isEmpty() ? QString() : (upisao ? upisano : tekst));
}

void TstKarticaPodaci::prijevodKojiBazaOdbijeIdeULog()
{
    Trgovina t(db::Backend::SqlServer);
    // The service translates the text and only the write is refused, so this reaches the path
    // where a finished translation cannot be stored.
    t.uBazu(u"CREATE TRIGGER lang_kvar BEFORE UPDATE ON Artikli_Lang BEGIN SELECT RAISE(ABORT, 'zaključano'); END"_qs);
    KarticaArtikla& k = t.kartica;
    QVERIFY(k.otvori(t.id(u"A00002"_qs)));
    k.postaviJezik(u"en"_qs, u"English"_qs);
    const QString prije = t.data2.ArtikliLang->value(u"Artikl"_qs).toString();
    QStringList poruke, log;
    QVERIFY(!k.prevedi(*t.data2.ArtikliLang, u"Artikl"_qs, u"Monitor"_qs, [&](const QString& p) { poruke << p; },
                       [&](const QString& p) { log << p; }));
    QVERIFY(poruke.isEmpty());
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.first().contains(u"zaključano"_qs), qPrintable(log.first()));
    // The refused translation is dropped: the row is back in browsing with its old name. This
    // differs from a failed spremi(), which keeps the edits pending.
    QCOMPARE(t.data2.ArtikliLang->state(), Dataset::State::Browse);
    QCOMPARE(t.data2.ArtikliLang->value(u"Artikl"_qs).toString(), prije);
}

void TstKarticaPodaci::kategorijaPraziPodkategoriju()
{
    Trgovina t(db::Backend::Sqlite);
    KarticaArtikla& k = t.kartica;
    QVERIFY(k.otvori(t.id(u"A00001"_qs)));
    Dataset& pod = *t.data.PrikazPodkate;
    const int kate = t.data.Artikli->value(u"KateId"_qs).toInt();
    for (int r = 0; r < pod.recordCount(); ++r) QCOMPARE(pod.valueAt(r, u"PodkateId"_qs).toInt(), kate);
    // The loop above passes on an empty list, so the list must also be shown to have rows.
    QVERIFY(pod.recordCount() > 0);

    t.data.Artikli->set(u"KateId"_qs, 5);
    // Called after KateId has its new value, because the subcategory list is narrowed to that
    // value. The old subcategory would not belong to category 5, so it must become null.
    k.kategorijaPromijenjena();
    QVERIFY(t.data.Artikli->isNull(u"PodKateId"_qs));
    QVERIFY(pod.recordCount() > 0);
    for (int r = 0; r < pod.recordCount(); ++r) QCOMPARE(pod.valueAt(r, u"PodkateId"_qs).toInt(), 5);
}

void TstKarticaPodaci::seoNaziv()
{
    Trgovina t(db::Backend::Sqlite);
    KarticaArtikla& k = t.kartica;
    QVERIFY(k.otvori(t.id(u"A00001"_qs)));
    // Covers the steps of building the name: letters with diacritics become plain, capitals become
    // small and spaces become hyphens, giving casa-zuta-2.
    t.data.Artikli->set(u"artikl"_qs, u"Čaša Žuta 2"_qs);
    k.kreirajSeoNaziv();   // posts the pending name first
    QCOMPARE(t.data.Artikli->value(u"SeoName"_qs).toString(), u"casa-zuta-2"_qs);
    QCOMPARE(t.izBaze(u"SELECT SeoName FROM Artikli WHERE sifra = 'A00001'"_qs).toString(), u"casa-zuta-2"_qs);

    k.postaviJezik(u"en"_qs, u"English"_qs);
    t.data2.ArtikliLang->set(u"Artikl"_qs, u"Yellow Glass"_qs);
    t.data2.ArtikliLang->post();
    // With English chosen the name is built from the translation and written to its row. The
    // article's own SeoName must stay as it was.
    k.kreirajSeoNaziv();
    QCOMPARE(t.data2.ArtikliLang->value(u"SEOName"_qs).toString(), u"yellow-glass"_qs);
    QCOMPARE(t.izBaze(u"SELECT SeoName FROM Artikli WHERE sifra = 'A00001'"_qs).toString(), u"casa-zuta-2"_qs);

    t.session.WebUrl = u"https://demo.example"_qs;
    // English is still the current language here, yet the address carries the article's own
    // SeoName, followed by its id.
    QCOMPARE(k.adresaProizvoda(), u"https://demo.example/casa-zuta-2/%1/product/"_qs.arg(t.id(u"A00001"_qs)));
}

QTEST_GUILESS_MAIN(TstKarticaPodaci)
#include "tst_kartica_podaci.moc"
