/*
 * Drives the datasets through field changes, new rows, posts and deletes, and checks the rules
 * this sets off: recomputed prices and margins, default values, web names, refusals and their
 * messages. Every test prepares its own DataShop, opens the sets it needs, a master before its
 * details, and then acts through the Dataset. Results are read in two places, the row being edited
 * and, by izBaze(), the table behind it, since a rule may get one right and miss the other. The
 * session carries state between the price rules: the two guard flags and the old prices. The host
 * collects the messages, so a silent change can be told from a refusal.
 */
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "data/PravilaArtikla.h"
#include "data/PravilaKataloga.h"
#include "data/StupciArtikla.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "support/DataShop.h"

#include <QtTest>
#include <cmath>

using namespace data;
using db::Dataset;

namespace {

// This order gives the six numbers of every expected list in cijene_data() their meaning; moving a
// name here means moving a number in all those lists.
const QString MarzaFields[] = {u"PriceMP"_qs, u"Marza"_qs, u"IznosMarze"_qs, u"PriceVP"_qs, u"MarzaVP"_qs, u"IznosMarzeVP"_qs};

// The tolerance is absolute. It forgives the last digits lost in percentage sums, but at 1e10
// neighbouring doubles are further apart than 1e-9, so there the match has to be exact. A NaN on
// either side fails, because comparisons with NaN are false.
bool blizu(double a, double b) { return std::abs(a - b) < 1e-9; }

// Article 1 with the given price fields (null where not given), read into `Artikli`.
void postaviArtikl(DataShop& s, const QVariantMap& polja)
{
    // All eight price fields are written, so a field missing from the map becomes null and does
    // not keep the demo shop's value; zastavice() depends on that for PriceVP. The column name is
    // put into the text because SQL can bind values but not names.
    for (const char* f : {"Nabavna", "Marza", "IznosMarze", "Porez", "PriceMP", "MarzaVP", "IznosMarzeVP", "PriceVP"}) {
        const QString name = QString::fromLatin1(f);
        s.data.Baza.execute(u"UPDATE Artikli SET %1 = ? WHERE id = 1"_qs.arg(name), {polja.value(name)});
    }
    QVERIFY(s.data.otvoriArtikl(1));
}

// What the rules told the user.
QStringList poruke(const DataShop& s)
{
    return s.host.messages;
}

}  // namespace

// No test leans on the result of another: every slot starts from a fresh shop, so one can be run
// alone by name or moved without changing the rest.
class TstPravila : public QObject {
    Q_OBJECT
private slots:
    void cijene_data();
    void cijene();
    void zastavice();
    void neuspjehPravila();
    void noviArtikl();
    void staraCijena();
    void opisi();
    void sifraObavezna_data();
    void sifraObavezna();
    void rasponBrojeva_data();
    void rasponBrojeva();
    void oznakeUPorukama_data();
    void oznakeUPorukama();
    void izmjenaBiljeziVrijeme_data();
    void izmjenaBiljeziVrijeme();
    void sateliti();
    void popustKolicinaGreska();
    void seoNaziv_data();
    void seoNaziv();
    void seoNazivDvijeNove();
    void seoNazivKrozKateTemplKate();
    void sifraVarijante();
    void osnovneVrste_data();
    void osnovneVrste();
    void brisanje_data();
    void brisanje();
    void brisanjeUUpotrebi_data();
    void brisanjeUUpotrebi();
    void iskljucivi_data();
    void iskljucivi();
    void boja_data();
    void boja();
    void noviRedovi_data();
    void noviRedovi();
    void noviRedoviVremena();
    void bojaOpcijeOsvjezava();
};

// ------------------------------------------------------------------ price and margin rules

void TstPravila::cijene_data()
{
    QTest::addColumn<QVariantMap>("pocetak");
    QTest::addColumn<QString>("polje");
    QTest::addColumn<double>("vrijednost");
    QTest::addColumn<QList<double>>("ocekivano");   // PriceMP, Marza, IznosMarze, PriceVP, MarzaVP, IznosMarzeVP

    // A start in which the numbers agree: 100 with margin 0 and 25 % tax gives the retail price
    // 125, and 100 with margin 10 gives the wholesale price 110, which carries no tax.
    const QVariantMap n100{{u"Nabavna"_qs, 100}, {u"Porez"_qs, 25}, {u"Marza"_qs, 0}, {u"PriceMP"_qs, 125},
                           {u"MarzaVP"_qs, 10}, {u"PriceVP"_qs, 110}, {u"IznosMarze"_qs, 0}, {u"IznosMarzeVP"_qs, 10}};
    // From margin to retail price: 100 × 1.20 × 1.25 = 150, with 20 as the amount. The three
    // wholesale numbers must stay, as the two sides are computed apart.
    QTest::newRow("marza MP") << n100 << u"Marza"_qs << 20.0 << QList<double>{150, 20, 20, 110, 10, 10};
    QVariantMap m20 = n100;
    m20[u"Marza"_qs] = 20;
    m20[u"PriceMP"_qs] = 150;
    m20[u"IznosMarze"_qs] = 20;
    // From retail price back to margin, taking the tax off first: 125 / 1.25 = 100 leaves a margin
    // of 0. In the next case 162.5 / 1.25 = 130, so both percentage and amount are 30.
    QTest::newRow("cijena MP") << m20 << u"PriceMP"_qs << 125.0 << QList<double>{125, 0, 0, 110, 10, 10};
    QTest::newRow("cijena MP iznad") << m20 << u"PriceMP"_qs << 162.5 << QList<double>{162.5, 30, 30, 110, 10, 10};
    const QVariantMap n80{{u"Nabavna"_qs, 80}, {u"Porez"_qs, 25}, {u"MarzaVP"_qs, 0}, {u"PriceVP"_qs, 80},
                          {u"Marza"_qs, 0}, {u"PriceMP"_qs, 100}, {u"IznosMarze"_qs, 0}, {u"IznosMarzeVP"_qs, 0}};
    // Wholesale works without the tax step: 80 × 1.25 = 100 with the amount 20. The other way
    // round, 120 - 80 = 40, which is 50 % of 80.
    QTest::newRow("marza VP") << n80 << u"MarzaVP"_qs << 25.0 << QList<double>{100, 0, 0, 100, 25, 20};
    QTest::newRow("cijena VP") << n80 << u"PriceVP"_qs << 120.0 << QList<double>{100, 0, 0, 120, 50, 40};
    // Both prices follow the new purchase price; the margins stay.
    QTest::newRow("nabavna") << m20 << u"Nabavna"_qs << 200.0 << QList<double>{300, 20, 40, 220, 10, 20};
    // With 200 above, retail becomes 200 × 1.20 × 1.25 = 300 and wholesale 200 × 1.10 = 220. With
    // 0 here, prices and amounts fall to 0 but the percentages 20 and 10 remain, ready for the
    // next purchase price.
    QTest::newRow("nabavna 0") << m20 << u"Nabavna"_qs << 0.0 << QList<double>{0, 20, 0, 0, 10, 0};
    // Without a purchase price no price changes a margin and no margin a price.
    const QVariantMap n0{{u"Nabavna"_qs, 0}, {u"Porez"_qs, 25}, {u"Marza"_qs, 5}, {u"PriceMP"_qs, 50},
                         {u"MarzaVP"_qs, 7}, {u"PriceVP"_qs, 40}, {u"IznosMarze"_qs, 1}, {u"IznosMarzeVP"_qs, 2}};
    // The start values do not agree with each other (margin 5, amount 1, price 50), so any
    // recalculation would replace them. The untouched 1 and 2 in the expected lists show that no
    // rule did its sums.
    QTest::newRow("N 0, cijena MP") << n0 << u"PriceMP"_qs << 99.0 << QList<double>{99, 5, 1, 40, 7, 2};
    QTest::newRow("N 0, cijena VP") << n0 << u"PriceVP"_qs << 99.0 << QList<double>{50, 5, 1, 99, 7, 2};
    QTest::newRow("N 0, marza MP") << n0 << u"Marza"_qs << 40.0 << QList<double>{50, 40, 1, 40, 7, 2};
    QTest::newRow("N 0, marza VP") << n0 << u"MarzaVP"_qs << 40.0 << QList<double>{50, 5, 1, 40, 40, 2};
    QVariantMap bez = n0;
    bez.remove(u"Nabavna"_qs);
    // Removing the key makes postaviArtikl() write a null, which has to act like a purchase price
    // of 0: the margin 40 is taken and the price stays 50.
    QTest::newRow("N null, marza MP") << bez << u"Marza"_qs << 40.0 << QList<double>{50, 40, 1, 40, 7, 2};

    // A result that is no finite number is a failure of the rule: its margins 0, the entry kept.
    // A tax of -100 % divides the retail price by zero: rule 3 fails and zeroes its margin.
    const QVariantMap porez{{u"Nabavna"_qs, 100}, {u"Porez"_qs, -100}, {u"Marza"_qs, 20}, {u"PriceMP"_qs, 150},
                            {u"IznosMarze"_qs, 20}, {u"MarzaVP"_qs, 10}, {u"PriceVP"_qs, 110}, {u"IznosMarzeVP"_qs, 10}};
    QTest::newRow("porez -100, cijena MP") << porez << u"PriceMP"_qs << 125.0 << QList<double>{125, 0, 0, 110, 10, 10};
    // A purchase price so close to 0 that the margin overflows: rule 5 fails.
    const QVariantMap mala{{u"Nabavna"_qs, 1e-320}, {u"Porez"_qs, 25}, {u"Marza"_qs, 0}, {u"PriceMP"_qs, 0},
                           {u"IznosMarze"_qs, 0}, {u"MarzaVP"_qs, 10}, {u"PriceVP"_qs, 0}, {u"IznosMarzeVP"_qs, 0}};
    // This purchase price is not 0, so the cases without one do not cover it. 120 / 1e-320 lies
    // far beyond the largest double, about 1.8e308, and the wholesale margin goes from 10 to 0
    // instead of keeping its value as it does with a purchase price of 0.
    QTest::newRow("nabavna blizu 0, cijena VP") << mala << u"PriceVP"_qs << 120.0 << QList<double>{0, 0, 0, 120, 0, 0};
    // Prices too large for a number: rules 2, 4 and 1 fail; the prices stay as they were.
    const QVariantMap velika{{u"Nabavna"_qs, 1e300}, {u"Porez"_qs, 25}, {u"Marza"_qs, 20}, {u"PriceMP"_qs, 5},
                             {u"IznosMarze"_qs, 3}, {u"MarzaVP"_qs, 10}, {u"PriceVP"_qs, 6}, {u"IznosMarzeVP"_qs, 4}};
    // The entered margin stays at 1e10 although it belongs to the failing side; what drops to 0 is
    // its amount, 3 for retail here and 4 for wholesale in the next case. The side that was not
    // edited keeps all its numbers.
    QTest::newRow("marza MP prevelika") << velika << u"Marza"_qs << 1e10 << QList<double>{5, 1e10, 0, 6, 10, 4};
    QTest::newRow("marza VP prevelika") << velika << u"MarzaVP"_qs << 1e10 << QList<double>{5, 20, 3, 6, 1e10, 0};
    // A purchase price the column holds whose retail price it does not: the price refuses it and
    // rule 1 fails.
    QVariantMap marze = velika;
    marze[u"Nabavna"_qs] = 1;
    marze[u"Marza"_qs] = 1e10;
    // 1e14 is below the limit of the money column, about 9.2e14, but 1e14 × 100,000,001 × 1.25 is
    // about 1.25e22. Wholesale would have fitted with 1.1e14, yet its margin is zeroed as well:
    // the purchase price rule serves both sides and fails as a whole. Both prices keep their old
    // values, 5 and 6.
    QTest::newRow("nabavna prevelika") << marze << u"Nabavna"_qs << 1e14 << QList<double>{5, 0, 0, 6, 0, 0};
}

// Changes one field and then compares all six, so that a rule writing to the wrong side is caught
// along with a wrong sum. No message may appear, even where a rule fails: the user sees the zeroed
// margins and nothing else.
void TstPravila::cijene()
{
    QFETCH(QVariantMap, pocetak);
    QFETCH(QString, polje);
    QFETCH(double, vrijednost);
    QFETCH(QList<double>, ocekivano);
    DataShop s;
    postaviArtikl(s, pocetak);
    Dataset& a = *s.data.Artikli;
    a.set(polje, vrijednost);
    QCOMPARE(a.value(polje).toDouble(), vrijednost);   // the entry itself is kept
    for (int i = 0; i < 6; ++i)
        QVERIFY2(blizu(a.value(MarzaFields[i]).toDouble(), ocekivano.at(i)),
                 qPrintable(MarzaFields[i] + u" = "_qs + a.value(MarzaFields[i]).toString()));
    QVERIFY(poruke(s).isEmpty());
    // Both guards have to be down again after the change, in the failing cases too. One left at 1
    // would make later margins stop moving their price, which is the behaviour zastavice() shows.
    QCOMPARE(s.session.MijenjamMPCijenu, 0);
    QCOMPARE(s.session.MijenjamVPCijenu, 0);
    // Nothing that is not a finite number reaches the database.
    a.post();
    for (const QString& f : a.fieldNames()) {
        const QVariant u = s.izBaze(u"SELECT %1 FROM Artikli WHERE id = 1"_qs.arg(f));
        // The check goes by the type that came back: nulls, texts and whole numbers cannot hold an
        // infinity or a NaN, so the doubles are enough.
        if (u.typeId() == QMetaType::Double) QVERIFY2(std::isfinite(u.toDouble()), qPrintable(f));
    }
}

void TstPravila::zastavice()
{
    // A margin entered while a price rule is rewriting it leaves the price alone.
    DataShop s;
    postaviArtikl(s, {{u"Nabavna"_qs, 100}, {u"Porez"_qs, 25}, {u"Marza"_qs, 20}, {u"PriceMP"_qs, 150}});
    // Raised by hand to put the session in the state it has while a price rule is at work. With
    // the guard down, a margin of 60 would turn 150 into 100 × 1.60 × 1.25 = 200. Retail and
    // wholesale have separate flags, so the second one is raised before the wholesale margin is
    // set.
    s.session.MijenjamMPCijenu = 1;
    s.data.Artikli->set(u"Marza"_qs, 60);
    QCOMPARE(s.data.Artikli->value(u"PriceMP"_qs).toDouble(), 150.0);
    s.session.MijenjamVPCijenu = 1;
    s.data.Artikli->set(u"MarzaVP"_qs, 60);
    // PriceVP was not in the map and so began as null; with the guard up the new margin must not
    // make a price of it, though the purchase price of 100 is known.
    QVERIFY(s.data.Artikli->isNull(u"PriceVP"_qs));
}

void TstPravila::neuspjehPravila()
{
    // A rule that fails zeroes its margins, keeps the entry and leaves the guards down.
    DataShop s;
    postaviArtikl(s, {{u"Nabavna"_qs, 100}, {u"Porez"_qs, 25}, {u"Marza"_qs, 20}, {u"PriceMP"_qs, 150},
                      {u"MarzaVP"_qs, 10}, {u"PriceVP"_qs, 110}, {u"IznosMarze"_qs, 20}, {u"IznosMarzeVP"_qs, 10}});
    Dataset& a = *s.data.Artikli;
    // Makes the failure happen inside the rule: the new purchase price leads to a write of
    // PriceVP, 50 × 1.10 = 55, and this validator throws there. The exception must not reach the
    // caller of set(), since the 50 is a valid entry and has to stay, while the margins of both
    // sides go to 0.
    a.onValidate(u"PriceVP"_qs, [](Dataset&, QVariant&) { throw db::DbError(u"odbijeno"_qs); });
    a.set(u"Nabavna"_qs, 50);
    QCOMPARE(a.value(u"Nabavna"_qs).toDouble(), 50.0);
    for (const char* f : {"Marza", "IznosMarze", "MarzaVP", "IznosMarzeVP"}) QCOMPARE(a.value(QString::fromLatin1(f)).toDouble(), 0.0);
    QCOMPARE(s.session.MijenjamMPCijenu, 0);
    QCOMPARE(s.session.MijenjamVPCijenu, 0);
}

void TstPravila::noviArtikl()
{
    DataShop s;
    s.data.Baza.execute(u"UPDATE Parametri SET Skladiste = ?"_qs, {7});
    s.data.Parametri->open();
    // Set after the settings are opened, because that opening writes the row's own tax rate into
    // the session and would overwrite the 13. The defaults checked below must come from here, from
    // the warehouse 7 in the settings and from the user's name.
    s.session.IznosPDV = 13.0;
    s.session.UserNaziv = u"ana"_qs;
    Dataset& a = *s.data.Artikli;
    QVERIFY(s.data.otvoriArtikl(1));
    // Editing another article first must not leak its prices into the new one.
    a.edit();
    // The edit puts the article's price into the session. Without this check, the zeros expected
    // after append() would prove nothing, as they might have been there all along.
    QVERIFY(s.session.OldMP > 0);
    a.cancel();
    a.append();
    const QList<std::pair<QString, QVariant>> defaults{
        {u"Nabavna"_qs, 0}, {u"PriceVP"_qs, 0}, {u"MarzaVP"_qs, 0}, {u"Porez"_qs, 13}, {u"PriceMP"_qs, 0},
        {u"Marza"_qs, 0}, {u"Kartice"_qs, 0}, {u"Redovna"_qs, 0}, {u"KateId"_qs, 0}, {u"PodKateId"_qs, 0},
        {u"Skladiste"_qs, 7}, {u"MinKolicina"_qs, 0}, {u"VrstaArtikla"_qs, 1}, {u"Dodao"_qs, u"ana"_qs},
        {u"Varijanta"_qs, 0}, {u"VrijemeIsporuke"_qs, 1}, {u"OldMP"_qs, 0}, {u"OldVP"_qs, 0}};
    // Compares QVariants, where numbers of different types are compared by value, so the whole
    // number 13 in the list matches a 13.0 in the row.
    for (const auto& [f, v] : defaults) QVERIFY2(a.value(f) == v, qPrintable(f + u" = "_qs + a.value(f).toString()));
    QCOMPARE(s.session.OldMP, 0.0);
    QCOMPARE(s.session.OldVP, 0.0);

    // Not yet posted: a retail price keeps the margin; a wholesale price does set its margin.
    a.set(u"PriceMP"_qs, 200);
    QCOMPARE(a.value(u"Marza"_qs).toDouble(), 0.0);
    a.set(u"Nabavna"_qs, 100);
    // The 200 typed before is lost here: a purchase price works from the margin, and 100 with
    // margin 0 and 13 % tax gives 113.
    QVERIFY(blizu(a.value(u"PriceMP"_qs).toDouble(), 113));   // recomputed from margin 0
    a.set(u"PriceMP"_qs, 200);   // with a purchase price, still no margin before the first post
    QCOMPARE(a.value(u"Marza"_qs).toDouble(), 0.0);
    a.set(u"PriceVP"_qs, 150);
    // 150 is 50 % above the purchase price of 100. Unlike the retail margin, this one does not
    // wait for the first post.
    QVERIFY(blizu(a.value(u"MarzaVP"_qs).toDouble(), 50));

    a.set(u"sifra"_qs, u"NOVI-1"_qs);
    // A missing manufacturer is to be stored as 0. Both places are checked after the post, because
    // the open row has to show the same 0 as the table.
    a.setRaw(u"ManufactureId"_qs, QVariant());
    a.post();
    QCOMPARE(s.izBaze(u"SELECT Obnovio FROM Artikli WHERE sifra = ?"_qs, {u"NOVI-1"_qs}).toString(), u"ana"_qs);
    QCOMPARE(s.izBaze(u"SELECT ManufactureId FROM Artikli WHERE sifra = ?"_qs, {u"NOVI-1"_qs}).toInt(), 0);
    QCOMPARE(a.value(u"ManufactureId"_qs).toInt(), 0);
}

// The old price is the one from before the edit, not from before the last change. Retail goes 150,
// 175, 180 and must store 150; keeping the previous value at each step would store 175. Wholesale
// goes from 110 to 120 and stores 110, on its own, and the post also records who made the change.
void TstPravila::staraCijena()
{
    DataShop s;
    postaviArtikl(s, {{u"Nabavna"_qs, 100}, {u"Porez"_qs, 25}, {u"Marza"_qs, 20}, {u"PriceMP"_qs, 150},
                      {u"MarzaVP"_qs, 10}, {u"PriceVP"_qs, 110}});
    s.session.UserNaziv = u"ivo"_qs;
    Dataset& a = *s.data.Artikli;
    a.set(u"PriceMP"_qs, 175);
    a.set(u"PriceVP"_qs, 120);
    a.set(u"PriceMP"_qs, 180);   // a second change still remembers the price from before the edit
    a.post();
    QCOMPARE(s.izBaze(u"SELECT OldMP FROM Artikli WHERE id = 1"_qs, {}).toDouble(), 150.0);
    QCOMPARE(s.izBaze(u"SELECT OldVP FROM Artikli WHERE id = 1"_qs, {}).toDouble(), 110.0);
    QCOMPARE(s.izBaze(u"SELECT Obnovio FROM Artikli WHERE id = 1"_qs, {}).toString(), u"ivo"_qs);
}

// Adds a description to an article that is itself still unsaved. A description hangs on the
// article's stored code, so the append has to post the article first, and when that is impossible
// neither of the two may go ahead.
void TstPravila::opisi()
{
    DataShop s;
    s.session.IznosPDV = 25.0;
    QList<TFData::Nedostaje> nedostaje;
    // The callback says what kind of data is missing, separately from the message text. Collecting
    // the calls in a list shows both the reason and how often it was reported.
    s.data.nepotpunArtikl = [&](TFData::Nedostaje n) { nedostaje << n; };
    Dataset& a = *s.data.Artikli;
    a.open();
    s.data.Opisi->open();
    a.append();   // kind, prices and tax come from the defaults; name and categories are missing
    // The card writes the typed code into sifra1; the database fills sifra from it.
    a.set(u"sifra1"_qs, u"OP-1"_qs);
    // What was typed into the description waits in its field: the rule says so by its kind of abort.
    QVERIFY_THROWS_EXCEPTION(ZadrziUpisano, s.data.Opisi->append());
    QCOMPARE(s.host.messages, QStringList{PorukaObaveznihPolja});
    QCOMPARE(nedostaje, QList<TFData::Nedostaje>{TFData::Nedostaje::ObaveznaPolja});
    // After the refusal the description set has no half-made row, while the article stays in
    // Insert with everything typed so far; the lines below fill in the rest and try again on the
    // same row.
    QCOMPARE(s.data.Opisi->state(), Dataset::State::Browse);
    QCOMPARE(a.state(), Dataset::State::Insert);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Artikli WHERE sifra1 = ?"_qs, {u"OP-1"_qs}).toInt(), 0);

    a.set(u"artikl"_qs, u"Opisani"_qs);
    a.set(u"KateId"_qs, 1);
    a.set(u"PodKateId"_qs, 9);
    // The new article is posted first; the description row then starts on its (empty) list,
    // under the article's code.
    s.data.Opisi->append();
    QCOMPARE(a.state(), Dataset::State::Browse);
    QCOMPARE(s.data.Opisi->recordCount(), 1);
    QCOMPARE(s.data.Opisi->value(u"sifra"_qs).toString(), u"OP-1"_qs);
    QCOMPARE(s.izBaze(u"SELECT sifra FROM Artikli WHERE sifra1 = ?"_qs, {u"OP-1"_qs}).toString(), u"OP-1"_qs);
    QCOMPARE(s.data.Opisi->state(), Dataset::State::Insert);
    s.data.Opisi->set(u"opis"_qs, u"Opis novog artikla"_qs);
    s.data.Opisi->post();
    QCOMPARE(s.izBaze(u"SELECT opis FROM Opisi WHERE sifra = ?"_qs, {u"OP-1"_qs}).toString(), u"Opis novog artikla"_qs);
    // Still the one message and the one callback from the refused attempt: the second attempt,
    // with the fields filled in, has to pass silently.
    QCOMPARE(s.host.messages.size(), 1);
    QCOMPARE(nedostaje.size(), 1);
    // For a posted article the insert simply goes on.
    s.data.Opisi->append();
    QCOMPARE(s.data.Opisi->state(), Dataset::State::Insert);
}

// No new article is stored without its code, whatever posts it; the database refuses one too.
void TstPravila::sifraObavezna_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QVariant>("sifra1");
    QTest::addColumn<bool>("spremljen");
    for (const auto& [baza, naziv] : kObjeBaze) {
        QTest::addRow("%s, bez sifre", naziv) << baza << QVariant() << false;
        // Blanks are not null, yet they count as no code and must be refused in the same way.
        QTest::addRow("%s, samo razmaci", naziv) << baza << QVariant(u"   "_qs) << false;
        QTest::addRow("%s, sa sifrom", naziv) << baza << QVariant(u"BEZ-NAZIVA"_qs) << true;
    }
}

void TstPravila::sifraObavezna()
{
    QFETCH(db::Backend, baza);
    QFETCH(QVariant, sifra1);
    QFETCH(bool, spremljen);
    DataShop s(baza);
    QList<TFData::Nedostaje> nedostaje;
    s.data.nepotpunArtikl = [&](TFData::Nedostaje n) { nedostaje << n; };
    // Counted at run time, so the test does not depend on how many articles the demo shop has: a
    // stored row shows as one more, a refused one as the same number.
    const int prije = s.izBaze(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
    Dataset& a = *s.data.Artikli;
    a.open();
    a.append();
    a.set(u"sifra1"_qs, sifra1);
    if (spremljen) {
        // The code alone is enough to store the row (the card's other posts need no more).
        a.post();
        QCOMPARE(s.host.messages, QStringList());
        QCOMPARE(s.izBaze(u"SELECT sifra FROM Artikli WHERE sifra1 = ?"_qs, {sifra1}).toString(), sifra1.toString());
        QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije + 1);
        return;
    }
    QVERIFY_THROWS_EXCEPTION(db::Abort, a.post());
    QCOMPARE(s.host.messages, QStringList{u"Upišite šifru"_qs});
    QCOMPARE(nedostaje, QList<TFData::Nedostaje>{TFData::Nedostaje::Sifra});
    // The row stays in Insert after the refusal, so the user can type the code and post again
    // without losing the other fields.
    QCOMPARE(a.state(), Dataset::State::Insert);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije);
    // The database itself takes no article without a code, in the server's words.
    try {
        // Goes round the dataset and its rules straight to the table, so the refusal tested here
        // is the database's own.
        s.data.Baza.execute(u"INSERT INTO Artikli (artikl) VALUES ('Bez šifre')"_qs);
        QFAIL("stored");
    } catch (const db::DbError& e) {
        // Both databases have to answer with the same sentence, so code and users meet one
        // wording. The server's driver puts its own prefix in front, which the other database does
        // not have.
        QCOMPARE(e.detail(), (s.sqlServer() ? u"[FreeTDS][SQL Server]"_qs : QString())
                                 + u"Cannot insert the value NULL into column 'sifra', table 'Artikli'; column does not allow "
                                   "nulls. INSERT fails."_qs);
    }
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Artikli WHERE sifra IS NULL"_qs).toInt(), 0);
}

// A number the SQL Server column cannot hold is refused naming the card's label; the row keeps
// what it had and no rule runs on it. Negative prices stay allowed.
void TstPravila::rasponBrojeva_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QString>("polje");
    QTest::addColumn<QVariant>("vrijednost");   // as the card hands it over (text) or code sets it
    QTest::addColumn<QString>("poruka");        // empty: taken
    QTest::addColumn<double>("upisano");        // what the row then holds
    // The limits are those of SQL Server's money and int types, written the Croatian way with dots
    // between thousands and a decimal comma. The first place takes the card's label, the second
    // the entered number; arg() with two texts fills both in one pass, so a label with a percent
    // sign is not read as a place.
    const QString iznos = u"Polje „%1“ prima iznos od -922.337.203.685.477,5808 do 922.337.203.685.477,5807, a upisano je %2."_qs;
    const QString cijeli = u"Polje „%1“ prima cijeli broj od -2.147.483.648 do 2.147.483.647, a upisano je %2."_qs;
    for (const auto& [baza, naziv] : kObjeBaze) {
        QTest::addRow("%s, MP cijena 1e308", naziv) << baza << u"PriceMP"_qs << QVariant(u"1e308"_qs)
                                                    << iznos.arg(u"MP Cijena"_qs, u"1e+308"_qs) << 0.0;
        QTest::addRow("%s, MP cijena -1e308", naziv) << baza << u"PriceMP"_qs << QVariant(u"-1e308"_qs)
                                                     << iznos.arg(u"MP Cijena"_qs, u"-1e+308"_qs) << 0.0;
        QTest::addRow("%s, VP cijena kao broj", naziv) << baza << u"PriceVP"_qs << QVariant(1e308)
                                                       << iznos.arg(u"VP Cijena"_qs, u"1e+308"_qs) << 0.0;
        // Less than one half above the limit, so the check has to compare with the exact bound and
        // not with a rounded one.
        QTest::addRow("%s, nabavna malo iznad granice", naziv) << baza << u"Nabavna"_qs << QVariant(u"922.337.203.685.478"_qs)
                                                               << iznos.arg(u"Nabavna cijena"_qs, u"922.337.203.685.478"_qs) << 0.0;
        // At this size doubles lie 0.125 apart, and the nearest one to the limit ends in 477.625,
        // a little above it. The limit itself must be taken all the same, while the number ending
        // in 478 in the case above is refused.
        QTest::addRow("%s, najveci iznos", naziv) << baza << u"PriceMP"_qs << QVariant(u"922.337.203.685.477,5807"_qs) << QString()
                                                  << 922337203685477.5807;
        QTest::addRow("%s, najmanji iznos", naziv) << baza << u"PriceVP"_qs << QVariant(u"-922.337.203.685.477,5808"_qs)
                                                   << QString() << -922337203685477.5808;
        QTest::addRow("%s, negativna cijena", naziv) << baza << u"PriceMP"_qs << QVariant(u"-5,25"_qs) << QString() << -5.25;
        // This number would fit a price column; it is refused because Garancija holds whole
        // numbers of 32 bits. The range goes with the column, not with the card.
        QTest::addRow("%s, garancija 99.999.999.999.999", naziv) << baza << u"Garancija"_qs << QVariant(u"99.999.999.999.999"_qs)
                                                                  << cijeli.arg(u"Garancija"_qs, u"99.999.999.999.999"_qs) << 0.0;
        // The first number past the upper end, 2,147,483,647 + 1. It is passed as a 64-bit
        // integer, since an int could not carry it to the check.
        QTest::addRow("%s, redoslijed 2147483648", naziv) << baza << u"DispOrd"_qs << QVariant(qint64(2147483648LL))
                                                         << cijeli.arg(u"Disp ord."_qs, u"2.147.483.648"_qs) << 0.0;
        QTest::addRow("%s, najveci cijeli broj", naziv) << baza << u"DispOrd"_qs << QVariant(u"2147483647"_qs) << QString()
                                                        << 2147483647.0;
        QTest::addRow("%s, najmanji cijeli broj", naziv) << baza << u"Garancija"_qs << QVariant(u"-2147483648"_qs) << QString()
                                                         << -2147483648.0;
        // A floating-point column has no such range: the same 1e308 that a price refuses is an
        // ordinary double, below the largest one of about 1.8e308.
        QTest::addRow("%s, realni broj 1e308", naziv) << baza << u"PakTezina"_qs << QVariant(u"1e308"_qs) << QString() << 1e308;
    }
}

void TstPravila::rasponBrojeva()
{
    QFETCH(db::Backend, baza);
    QFETCH(QString, polje);
    QFETCH(QVariant, vrijednost);
    QFETCH(QString, poruka);
    QFETCH(double, upisano);
    DataShop s(baza);
    // The fields under test start at 0, so a refused value shows as a 0 that is still there. The
    // margins start at 20 and 10 and not at 0, because a failing price rule writes zeros and would
    // otherwise go unnoticed.
    const QString prazno = u"UPDATE Artikli SET Nabavna = 0, PriceMP = 0, PriceVP = 0, Garancija = 0, DispOrd = 0, PakTezina = 0, "
                           "Marza = 20, MarzaVP = 10 WHERE id = 1"_qs;
    s.uBazu(prazno);
    Dataset& a = *s.data.Artikli;
    QVERIFY(s.data.otvoriArtikl(1));
    if (poruka.isEmpty()) {
        a.set(polje, vrijednost);
        QCOMPARE(a.value(polje).toDouble(), upisano);
        a.post();
        QCOMPARE(s.izBaze(u"SELECT %1 FROM Artikli WHERE id = 1"_qs.arg(polje)).toDouble(), upisano);
        return;
    }
    try {
        a.set(polje, vrijednost);
        QFAIL("taken");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), poruka);
    }
    QCOMPARE(a.value(polje).toDouble(), upisano);
    // No rule ran on it: the margins are as they were.
    QCOMPARE(a.value(u"Marza"_qs).toDouble(), 20.0);
    QCOMPARE(a.value(u"MarzaVP"_qs).toDouble(), 10.0);
    // The refused change may have left the row open for editing or not; the test accepts both. If
    // it is open, posting it must still store the old value.
    if (a.isEditing()) a.post();
    QCOMPARE(s.izBaze(u"SELECT %1 FROM Artikli WHERE id = 1"_qs.arg(polje)).toDouble(), upisano);
}

// A value the engine refuses is named by the label the card shows, not by the column.
void TstPravila::oznakeUPorukama_data()
{
    // The cases cover three sorts of refusal: text where a number belongs, a fraction in a
    // whole-number field, and a text that is too long.
    QTest::addColumn<QString>("skup");
    QTest::addColumn<QString>("polje");
    QTest::addColumn<QVariant>("vrijednost");
    QTest::addColumn<QString>("poruka");
    QTest::newRow("MP cijena") << u"Artikli"_qs << u"PriceMP"_qs << QVariant(u"abc"_qs)
                               << u"Polje „MP Cijena“ prima broj, a „abc“ nije broj."_qs;
    QTest::newRow("garancija") << u"Artikli"_qs << u"Garancija"_qs << QVariant(u"1,5"_qs)
                               << u"Polje „Garancija“ prima cijeli broj, a „1,5“ nije cijeli broj."_qs;
    // In the length cases the text is one character over what the column holds: 121 for 120, 31
    // for 30 and 151 for 150. A limit that is off by one would let it through.
    QTest::newRow("SKU") << u"Artikli"_qs << u"SKU"_qs << QVariant(QString(121, u'x'))
                         << u"Polje „SKU“ prima najviše 120 znakova, a upisano je 121."_qs;
    QTest::newRow("bar kod") << u"Artikli"_qs << u"Barcode"_qs << QVariant(QString(31, u'7'))
                             << u"Polje „Bar kod“ prima najviše 30 znakova, a upisano je 31."_qs;
    QTest::newRow("marza") << u"Artikli"_qs << u"Marza"_qs << QVariant(u"x"_qs) << u"Polje „Marža MP %“ prima broj, a „x“ nije broj."_qs;
    // From here on the dataset is not the article itself. The label belongs to the dataset and the
    // field together, so these two sets need labels of their own.
    QTest::newRow("SEO naslov") << u"SEO"_qs << u"TitleTag"_qs << QVariant(QString(151, u'x'))
                                << u"Polje „Naslov“ prima najviše 150 znakova, a upisano je 151."_qs;
    QTest::newRow("prevedeni naziv") << u"ArtikliLang"_qs << u"SEOName"_qs << QVariant(QString(151, u'x'))
                                     << u"Polje „SEO url naziv“ prima najviše 150 znakova, a upisano je 151."_qs;
}

void TstPravila::oznakeUPorukama()
{
    QFETCH(QString, skup);
    QFETCH(QString, polje);
    QFETCH(QVariant, vrijednost);
    QFETCH(QString, poruka);
    DataShop s;
    QVERIFY(s.data.otvoriArtikl(1));
    Dataset& d = s.skup(skup);
    // Artikli is open already from the call above; the other sets are opened here, after it, so
    // that they start out with a current article.
    if (!d.isOpen()) d.open();
    try {
        d.set(polje, vrijednost);
        QFAIL("taken");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), poruka);
    }
}

// Every stored change of an article stamps DModified with the time of the change.
void TstPravila::izmjenaBiljeziVrijeme_data()
{
    QTest::addColumn<db::Backend>("baza");
    for (const auto& [baza, naziv] : kObjeBaze) QTest::addRow("%s", naziv) << baza;
}

void TstPravila::izmjenaBiljeziVrijeme()
{
    QFETCH(db::Backend, baza);
    DataShop s(baza);
    // Gives two articles the same old time. The second is the control: after article 1 is posted
    // its stamp must still read 2001, which shows that the change touched a single row.
    s.uBazu(u"UPDATE Artikli SET DModified = '2001-02-03 04:05:06' WHERE id IN (1, 2)"_qs);
    Dataset& a = *s.data.Artikli;
    QVERIFY(s.data.otvoriArtikl(1));
    a.set(u"artikl"_qs, u"Promijenjen"_qs);
    a.post();
    QVERIFY2(oko(s.izBaze(u"SELECT DModified FROM Artikli WHERE id = 1"_qs), QDateTime::currentDateTime()),
             qPrintable(s.izBaze(u"SELECT DModified FROM Artikli WHERE id = 1"_qs).toString()));
    QCOMPARE(s.izBaze(u"SELECT DModified FROM Artikli WHERE id = 2"_qs).toString(), u"2001-02-03 04:05:06"_qs);
}

void TstPravila::sateliti()
{
    DataShop s;
    Dataset& a = *s.data.Artikli;
    // Article 2 and not the first one: a link filled with a fixed 1, or with the first row of the
    // set, would be noticed in the checks of ArtiklId and Sifra below.
    QVERIFY(s.data.otvoriArtikl(2));
    s.data.SEO->open();
    s.data.SEO->append();
    QCOMPARE(s.data.SEO->value(u"ArtiklId"_qs).toInt(), 2);

    s.data.OpisDodatni->open();
    s.data.OpisDodatni->append();
    for (const auto& [f, v] : QList<std::pair<QString, int>>{{u"Active"_qs, 1}, {u"ArtiklId"_qs, 2}, {u"DispOrd"_qs, 1},
                                                             {u"Opcija1"_qs, 0}, {u"Opcija2"_qs, 0}, {u"Opcija3"_qs, 0}})
        QCOMPARE(s.data.OpisDodatni->value(f).toInt(), v);
    // Posted without typing anything, so the defaults alone have to make a row that the table
    // accepts.
    s.data.OpisDodatni->post();

    s.data.PopustKolicina->open();
    s.data.PopustKolicina->append();
    // This table is tied to the article twice, by code and by id, and a new row has to carry both.
    QCOMPARE(s.data.PopustKolicina->value(u"Sifra"_qs).toString(), u"A00002"_qs);
    QCOMPARE(s.data.PopustKolicina->value(u"ArtiklId"_qs).toInt(), 2);
    QCOMPARE(s.data.PopustKolicina->value(u"KolicinaOd"_qs).toInt(), 0);
    QCOMPARE(s.data.PopustKolicina->value(u"PopustKol"_qs).toInt(), 0);

    s.data.Napomena->open();
    s.data.Napomena->append();
    QCOMPARE(s.data.Napomena->value(u"Opcija1"_qs).toInt(), 0);
    QCOMPARE(s.data.Napomena->value(u"Opcija2"_qs).toInt(), 0);
    QCOMPARE(s.data.Napomena->value(u"Active"_qs).toInt(), 1);

    // Kit line total = quantity x the component's retail price, also after the quantity changes.
    s.data.Baza.execute(u"INSERT INTO Kompleti (GlavnaSifra, Sifra, Kolicina, GlavniArtiklId, ArtiklId) VALUES (?, ?, ?, ?, ?)"_qs,
                        {u"A00001"_qs, u"A00002"_qs, 3, 1, 2});
    s.data.Kompleti->open();
    // The component of the kit line is article 2, which is also the current article, so its price
    // can be read from the row that is already open.
    const double mp = a.value(u"PriceMP"_qs).toDouble();
    QVERIFY(blizu(s.data.Kompleti->value(u"Ukupno"_qs).toDouble(), 3 * mp));
    s.data.Kompleti->set(u"Kolicina"_qs, 4);
    QVERIFY(blizu(s.data.Kompleti->value(u"Ukupno"_qs).toDouble(), 4 * mp));
    s.data.Kompleti->post();
    QCOMPARE(s.izBaze(u"SELECT Kolicina FROM Kompleti"_qs, {}).toInt(), 4);
    // A total beyond any number is shown empty.
    s.data.Kompleti->set(u"Kolicina"_qs, 1e308);
    // 1e308 times the price passes the largest double as soon as the price is above about 1.8. The
    // product would be infinite, and the field is left null instead.
    QVERIFY(s.data.Kompleti->isNull(u"Ukupno"_qs));
}

void TstPravila::popustKolicinaGreska()
{
    DataShop s;
    s.data.Artikli->open();
    s.data.PopustKolicina->open();
    s.data.PopustKolicina->append();
    // This SQLite switch makes all writes fail while reading goes on, which gives a real database
    // error without damaging a table. It is set after append(), so the failure comes at the post.
    s.data.Baza.execute(u"PRAGMA query_only = 1"_qs);
    QVERIFY_THROWS_EXCEPTION(db::Abort, s.data.PopustKolicina->post());
    QCOMPARE(poruke(s).size(), 1);
    QVERIFY(poruke(s).first().contains(u"readonly"_qs, Qt::CaseInsensitive));   // the database's own text
    // The database error arrives as one message and an Abort, and the new row remains in Insert:
    // what was typed is not lost and can be posted again.
    QCOMPARE(s.data.PopustKolicina->state(), Dataset::State::Insert);
}

// ------------------------------------------------------------------ catalogue names

void TstPravila::seoNaziv_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QString>("skup");
    QTest::addColumn<QStringList>("stranice");   // web names of content pages
    QTest::addColumn<int>("redak");              // key of the renamed row; 0: a new row
    QTest::addColumn<QString>("naziv");
    QTest::addColumn<QString>("ocekivano");

    for (const auto& [baza, naziv] : kObjeBaze) {
        // The plain case: capitals become small letters and the blank becomes a hyphen.
        QTest::addRow("%s, slobodan", naziv) << baza << u"Manufacture"_qs << QStringList{} << 3 << u"Novi Brend"_qs << u"novi-brend"_qs;
        // A taken name gets the first free number from 2 on.
        QTest::addRow("%s, stranica, druga velicina slova", naziv) << baza << u"Kategorije"_qs << QStringList{u"Akcija"_qs} << 0 << u"akcija"_qs << u"akcija-2"_qs;
        // Both "akcija" and "AKCIJA-2" are taken, whatever their letter case, so the search goes
        // past 2 and ends at 3. The name is free again only when the whole of it, number included,
        // is.
        QTest::addRow("%s, zauzet i sufiks", naziv) << baza << u"Kategorije"_qs << QStringList{u"akcija"_qs, u"AKCIJA-2"_qs} << 5 << u"Akcija"_qs << u"akcija-3"_qs;
        // Pages, manufacturers and categories share one set of web names. A category may therefore
        // not take the name of a manufacturer, and the case with "Alati" below checks the opposite
        // direction.
        QTest::addRow("%s, ime proizvodjaca", naziv) << baza << u"Kategorije"_qs << QStringList{} << 0 << u"Adria Tech"_qs << u"adria-tech-2"_qs;
        QTest::addRow("%s, ime druge kategorije", naziv) << baza << u"Kategorije"_qs << QStringList{} << 9 << u"Monitori"_qs << u"monitori-2"_qs;
        QTest::addRow("%s, drugi proizvodjac", naziv) << baza << u"Manufacture"_qs << QStringList{} << 2 << u"Adria Tech"_qs << u"adria-tech-2"_qs;
        // A row's own stored web name is not taken by another row: its page keeps its address.
        QTest::addRow("%s, vlastito ime ostaje", naziv) << baza << u"Kategorije"_qs << QStringList{} << 10 << u"MONITORI"_qs << u"monitori"_qs;
        QTest::addRow("%s, naziv kategorije", naziv) << baza << u"Manufacture"_qs << QStringList{} << 0 << u"Alati"_qs << u"alati-2"_qs;
        // The column holds the single-byte Central-European code page: its letters stay, others
        // lose their accents, and what it cannot hold is left out, never written as "?".
        QTest::addRow("%s, madjarsko slovo", naziv) << baza << u"Manufacture"_qs << QStringList{} << 3 << u"Győr"_qs << u"győr"_qs;
        // In the expected result ł, ó, ź and ř stay as they are, while ž turns into a plain z.
        QTest::addRow("%s, poljska i ceska slova", naziv) << baza << u"Manufacture"_qs << QStringList{} << 3 << u"Łódź Řež"_qs << u"łódź-řez"_qs;
        // The code page has é, which stays, but not è, û or à, which become e, u and a. One name
        // shows both treatments.
        QTest::addRow("%s, francuska slova", naziv) << baza << u"Kategorije"_qs << QStringList{} << 10 << u"Crème brûlée à la"_qs << u"creme-brulée-a-la"_qs;
        // Leaving out the Cyrillic word puts two blanks side by side, and they must give one
        // hyphen and not two.
        QTest::addRow("%s, cirilica u nazivu", naziv) << baza << u"Kategorije"_qs << QStringList{} << 10 << u"Hotel Москва centar"_qs << u"hotel-centar"_qs;
        QTest::addRow("%s, samo cirilica, slobodno", naziv) << baza << u"Manufacture"_qs << QStringList{} << 3 << u"Москва"_qs << u""_qs;
        // Taken names are compared after the folding.
        QTest::addRow("%s, slovo bez naglaska zauzeto", naziv) << baza << u"Manufacture"_qs << QStringList{u"smorrebrod"_qs} << 0 << u"Smørrebrød"_qs << u"smorrebrod-2"_qs;
        // 100 characters, the column's length: the suffix takes the end of a taken name.
        const QString sto = QString(100, u'a');
        // The number may not make the name longer than the column: "-2" needs two places, so 98 of
        // the 100 letters remain. The shortened name must be looked up again, and the next case
        // has it taken already, which leads to "-3" at the same length.
        QTest::addRow("%s, najdulji naziv, zauzet", naziv) << baza << u"Kategorije"_qs << QStringList{sto} << 0 << sto << QString(98, u'a') + u"-2"_qs;
        QTest::addRow("%s, najdulji naziv, skraceni zauzet", naziv) << baza << u"Kategorije"_qs << QStringList{sto, QString(98, u'a') + u"-2"_qs} << 0 << sto << QString(98, u'a') + u"-3"_qs;
    }
}

void TstPravila::seoNaziv()
{
    QFETCH(db::Backend, baza);
    QFETCH(QString, skup);
    QFETCH(QStringList, stranice);
    QFETCH(int, redak);
    QFETCH(QString, naziv);
    QFETCH(QString, ocekivano);
    DataShop s(baza);
    // The pages are stored before the dataset is opened, so the names are taken from the start;
    // seoNazivKrozKateTemplKate() covers names that appear later.
    for (const QString& p : stranice) s.uBazu(u"INSERT INTO Pages (SEOName) VALUES (?)"_qs, {p});
    Dataset& d = *s.data.dataset(skup);
    const QString nazivPolje = skup == u"Kategorije"_qs ? u"KateNaziv"_qs : u"Naziv"_qs;
    d.open();
    // Both ways to a web name are covered by the same steps: a new row, marked by key 0, and an
    // existing one whose stored name may stay its own.
    if (redak == 0)
        d.append();
    else
        QVERIFY(d.locate(d.keyField(), redak));
    d.set(nazivPolje, naziv);
    QCOMPARE(d.value(u"SEOName"_qs).toString(), ocekivano);
    d.post();
    const QString tablica = skup == u"Kategorije"_qs ? u"Kategorije"_qs : u"Manufacture"_qs;
    // Exactly one row may carry the name after the post. A count of 0 would mean that the web name
    // was not stored, a count of 2 that another row of the table has it as well.
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM %1 WHERE SEOName = ?"_qs.arg(tablica), {ocekivano}).toInt(), 1);
}

void TstPravila::seoNazivDvijeNove()
{
    // Two new categories of one name, without reading the name list again in between, get two
    // web names: a web name is the address of the category's page on the shop's site, and the
    // site could reach only one of two categories sharing it.
    DataShop s;
    Dataset& k = *s.data.Kategorije;
    k.open();
    // The list of names is read here, before the first category is stored, and not again. If the
    // rule looked only at this list, "novo" would seem free for the second category too.
    s.data.SeoNazivi->open();
    k.append();
    k.set(u"KateNaziv"_qs, u"Novo"_qs);
    k.post();
    k.append();
    k.set(u"KateNaziv"_qs, u"Novo"_qs);
    k.post();
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Kategorije WHERE SEOName = ?"_qs, {u"novo"_qs}).toInt(), 1);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Kategorije WHERE SEOName = ?"_qs, {u"novo-2"_qs}).toInt(), 1);
    k.append();
    k.set(u"KateNaziv"_qs, u"Novo"_qs);
    // The third name is ready as soon as the field is set, before any post, and counts the two
    // rows stored just above.
    QCOMPARE(k.value(u"SEOName"_qs).toString(), u"novo-3"_qs);
}

void TstPravila::seoNazivKrozKateTemplKate()
{
    // A category renamed through the second category query is checked against what the
    // database holds now: names stored after both queries were read are taken too.
    DataShop s;
    s.data.Kategorije->open();
    Dataset& t = *s.data.KateTemplKate;
    t.open();
    s.data.Baza.execute(u"INSERT INTO Pages (SEOName) VALUES ('akcija')"_qs);
    // The page above takes "akcija" and this row takes "akcija-2", both after the two sets were
    // opened. Names from the time of the opening would give "akcija"; what the tables hold now
    // gives "akcija-3".
    s.data.Baza.execute(u"INSERT INTO Kategorije (KateNaziv, PodkateId, SEOName) VALUES ('Akcija 2', 0, 'akcija-2')"_qs);
    QVERIFY(t.locate(u"KateId"_qs, 5));
    t.set(u"KateNaziv"_qs, u"Akcija"_qs);
    QCOMPARE(t.value(u"SEOName"_qs).toString(), u"akcija-3"_qs);
    t.post();
    QCOMPARE(s.izBaze(u"SELECT SEOName FROM Kategorije WHERE KateId = 5"_qs).toString(), u"akcija-3"_qs);
}

void TstPravila::sifraVarijante()
{
    DataShop s;
    s.data.Sifre->open();
    Dataset& v = *s.data.Varijante;
    // The query runs with this parameter, so it has to be there before the open.
    v.setParam(u"Sifra"_qs, u"A00001"_qs);
    v.open();
    v.append();
    QVERIFY_THROWS_EXCEPTION(db::Abort, v.set(u"Sifra"_qs, u"a00007"_qs));   // any letter case
    QCOMPARE(poruke(s), QStringList{u"Šifra već postoji u bazi!"_qs});
    // The refused code must not stay in the field, where a later post could store it. The free
    // code that follows is taken without a second message.
    QVERIFY(v.isNull(u"Sifra"_qs));
    v.set(u"Sifra"_qs, u"VAR-1"_qs);
    QCOMPARE(v.value(u"Sifra"_qs).toString(), u"VAR-1"_qs);
    QCOMPARE(poruke(s).size(), 1);
}

// ------------------------------------------------------------------ built-in kinds and deletes

void TstPravila::osnovneVrste_data()
{
    QTest::addColumn<QString>("skup");
    QTest::addColumn<int>("redak");   // 0: a new row
    QTest::addColumn<bool>("odbijeno");
    for (const QString& skup : {u"VrstaArtikla"_qs, u"VrstaProdaje"_qs}) {
        // Keys 1 and 3 refuse a new name and key 4 accepts one, which puts the border between 3
        // and 4. A new row has no stored key yet and must be free to take its name.
        QTest::addRow("%s 1", qPrintable(skup)) << skup << 1 << true;
        QTest::addRow("%s 3", qPrintable(skup)) << skup << 3 << true;
        QTest::addRow("%s 4", qPrintable(skup)) << skup << 4 << false;
        QTest::addRow("%s novi", qPrintable(skup)) << skup << 0 << false;
    }
}

void TstPravila::osnovneVrste()
{
    QFETCH(QString, skup);
    QFETCH(int, redak);
    QFETCH(bool, odbijeno);
    DataShop s;
    // Adds a row with key 4 for the case just past the built-in ones. It is there in the refused
    // cases too and does not affect them.
    s.data.Baza.execute(u"INSERT INTO %1 (id, Vrsta) VALUES (4, ?)"_qs.arg(skup), {u"Četvrta"_qs});
    Dataset& d = *s.data.dataset(skup);
    d.open();
    if (redak == 0)
        d.append();
    else
        QVERIFY(d.locate(u"id"_qs, redak));
    const QVariant prije = d.value(u"Vrsta"_qs);
    if (odbijeno) {
        QVERIFY_THROWS_EXCEPTION(db::Abort, d.set(u"Vrsta"_qs, u"Preimenovano"_qs));
        QCOMPARE(s.host.messages, QStringList{u"Osnovne parametre nije moguće mijenjati!"_qs});
        // No edit may stay open after the refusal, or a later post would go on with a row that
        // must not change.
        QCOMPARE(d.state(), Dataset::State::Browse);
        QCOMPARE(d.value(u"Vrsta"_qs), prije);
    } else {
        d.set(u"Vrsta"_qs, u"Preimenovano"_qs);
        d.post();
        QVERIFY(s.host.messages.isEmpty());
    }
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM %1 WHERE Vrsta = ?"_qs.arg(skup), {u"Preimenovano"_qs}).toInt(), odbijeno ? 0 : 1);
}

void TstPravila::brisanje_data()
{
    QTest::addColumn<QString>("skup");
    QTest::addColumn<int>("redak");
    QTest::addColumn<bool>("bazaOdbija");   // the database refuses every write
    QTest::addColumn<QString>("poruka");    // empty: the row is deleted

    const QString stavka = u"Greška! Stavka se koristi i nije ju moguće obrisat!"_qs;
    const QString vrsta = u"Greška! Vrstu nije moguće obrisati."_qs;
    QTest::newRow("odjel u upotrebi") << u"KateLevel"_qs << 1 << false << stavka;
    // Row 4 is not in use, as the next case shows by deleting it; here the database refuses the
    // write for another reason. The user is told the same sentence in both situations.
    QTest::newRow("odjel, baza odbija") << u"KateLevel"_qs << 4 << true << stavka;
    QTest::newRow("odjel slobodan") << u"KateLevel"_qs << 4 << false << QString();
    QTest::newRow("vrsta artikla u upotrebi") << u"VrstaArtikla"_qs << 1 << false << vrsta;
    QTest::newRow("vrsta artikla slobodna") << u"VrstaArtikla"_qs << 2 << false << QString();
    QTest::newRow("vrsta prodaje u upotrebi") << u"VrstaProdaje"_qs << 1 << false << vrsta;
    QTest::newRow("vrsta prodaje, baza odbija") << u"VrstaProdaje"_qs << 3 << true << vrsta;
    QTest::newRow("pakiranje u upotrebi") << u"VrstaPakiranja"_qs << 1 << false << vrsta;
    QTest::newRow("porez, baza odbija") << u"VrstaPoreza"_qs << 4 << true << vrsta;
    QTest::newRow("porez slobodan") << u"VrstaPoreza"_qs << 4 << false << QString();
}

void TstPravila::brisanje()
{
    QFETCH(QString, skup);
    QFETCH(int, redak);
    QFETCH(bool, bazaOdbija);
    QFETCH(QString, poruka);
    DataShop s;
    // Supplies department 4, which nothing refers to, for the two cases that need a free one.
    if (skup == u"KateLevel"_qs) s.data.Baza.execute(u"INSERT INTO KateLevel (Id, LevelNaziv) VALUES (4, ?)"_qs, {u"Prazan"_qs});
    Dataset& d = *s.data.dataset(skup);
    d.open();
    QVERIFY(d.locate(d.keyField(), redak));
    const int prije = d.recordCount();
    if (bazaOdbija) s.data.Baza.execute(u"PRAGMA query_only = 1"_qs);
    if (poruka.isEmpty()) {
        d.remove();
        QCOMPARE(d.recordCount(), prije - 1);
        QVERIFY(s.host.messages.isEmpty());
    } else {
        QVERIFY_THROWS_EXCEPTION(db::Abort, d.remove());
        QCOMPARE(poruke(s), QStringList{poruka});
        // A refused delete must leave the row in the open set as well as in the table, so the user
        // does not see it vanish until the next refresh.
        QCOMPARE(d.recordCount(), prije);
    }
    s.data.Baza.execute(u"PRAGMA query_only = 0"_qs);
    const QString tablica = skup;
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM %1 WHERE %2 = ?"_qs.arg(tablica, d.keyField()), {redak}).toInt(),
             poruka.isEmpty() ? 0 : 1);
}

// The rows articles and suppliers point at are kept by the database on both; each refusal is
// told in its table's words (for units, suppliers and the other registers: a Croatian sentence
// and the database's text on the next line).
void TstPravila::brisanjeUUpotrebi_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QString>("skup");
    QTest::addColumn<int>("redak");
    QTest::addColumn<QString>("priprema");   // run on the shop file first; empty: nothing
    QTest::addColumn<QString>("poruka");     // empty: the row is deleted

    const QString vrsta = u"Greška! Vrstu nije moguće obrisati."_qs;
    for (const auto& [baza, naziv] : kObjeBaze) {
        // The database's text, as the driver hands it over.
        const QString posluzitelj = baza == db::Backend::SqlServer ? u"[FreeTDS][SQL Server]"_qs : QString();
        // Builds the two-line message for a row in use: the Croatian sentence, then the database's
        // own text with the constraint, table and column. It refers to the prefix of the current
        // pass through the loop, so it must not be kept beyond that pass.
        const auto koristi = [&posluzitelj](const char* ogranicenje, const char* tablica, const char* stupac) {
            return u"Stavku nije moguće obrisati jer se koristi.\n"_qs + posluzitelj
                   + u"The DELETE statement conflicted with the REFERENCE constraint \"%1\". The conflict occurred in table \"%2\", "
                     "column '%3'."_qs.arg(QLatin1String(ogranicenje), QLatin1String(tablica), QLatin1String(stupac));
        };
        // Unit 1 has the demo's 336 articles, supplier 1 has 132.
        QTest::addRow("%s, mjera artikala", naziv) << baza << u"Mjera"_qs << 1 << QString()
                                                    << koristi("FK_Artikli_Mjera", "Artikli", "Mjera");
        // Articles refer to a unit through two columns. Unit 4 is unused until the preparation
        // puts it into PakKolMjera of one article, and then that second key has to hold it;
        // without the preparation, in the next case, the same unit can be deleted.
        QTest::addRow("%s, mjera pakiranja", naziv) << baza << u"Mjera"_qs << 4 << u"UPDATE Artikli SET PakKolMjera = 4 WHERE id = 3"_qs
                                                     << koristi("FK_Artikli_PakKolMjera", "Artikli", "PakKolMjera");
        QTest::addRow("%s, mjera bez artikala", naziv) << baza << u"Mjera"_qs << 4 << QString() << QString();
        QTest::addRow("%s, dobavljac artikala", naziv) << baza << u"Supplier"_qs << 1 << QString()
                                                        << koristi("FK_Artikli_Supplier", "Artikli", "Supplier");
        // Moves the articles of supplier 3 to supplier 1 first, after which nothing points at
        // supplier 3 and the delete goes through.
        QTest::addRow("%s, dobavljac bez artikala", naziv) << baza << u"Supplier"_qs << 3
                                                            << u"UPDATE Artikli SET Supplier = 1 WHERE Supplier = 3"_qs << QString();
        // A delivery time only a supplier has.
        QTest::addRow("%s, vrijeme isporuke dobavljaca", naziv) << baza << u"VrijemeIsporuke"_qs << 4
                                                                 << u"UPDATE Supplier SET VrijemeIsporuke = 4 WHERE id = 2"_qs
                                                                 << u"Stavku nije moguće obrisati!"_qs;
        // Delivery times have their own short sentence without the database's text, whether an
        // article or, as in the case above, a supplier refers to them.
        QTest::addRow("%s, vrijeme isporuke artikla", naziv) << baza << u"VrijemeIsporuke"_qs << 3 << QString()
                                                              << u"Stavku nije moguće obrisati!"_qs;
        QTest::addRow("%s, vrijeme isporuke slobodno", naziv) << baza << u"VrijemeIsporuke"_qs << 4 << QString() << QString();
        QTest::addRow("%s, vrsta artikla", naziv) << baza << u"VrstaArtikla"_qs << 1 << QString() << vrsta;
        QTest::addRow("%s, vrsta prodaje", naziv) << baza << u"VrstaProdaje"_qs << 1 << QString() << vrsta;
        QTest::addRow("%s, vrsta pakiranja", naziv) << baza << u"VrstaPakiranja"_qs << 1 << QString() << vrsta;
        QTest::addRow("%s, proizvodjac", naziv) << baza << u"Manufacture"_qs << 2 << QString()
                                                 << koristi("FK_Artikli_Manufacture", "Artikli", "ManufactureId");
        QTest::addRow("%s, modul", naziv) << baza << u"Moduli"_qs << 1 << QString() << koristi("FK_Artikli_Moduli", "Artikli", "Modul");
        QTest::addRow("%s, pracenje skladista", naziv) << baza << u"SkladisteVrsta"_qs << 2 << QString()
                                                        << koristi("FK_Artikli_SkladisteVrsta", "Artikli", "PratiSkladiste");
        // The one case here whose constraint lies in Supplier, so the message has to name that
        // table and not Artikli.
        QTest::addRow("%s, drzava dobavljaca", naziv) << baza << u"Country"_qs << 24 << QString()
                                                       << koristi("FK_Supplier_Country", "Supplier", "Country");
    }
}

void TstPravila::brisanjeUUpotrebi()
{
    QFETCH(db::Backend, baza);
    QFETCH(QString, skup);
    QFETCH(int, redak);
    QFETCH(QString, priprema);
    QFETCH(QString, poruka);
    DataShop s(baza);
    // The preparation runs before the dataset is opened, so the set and the table agree when the
    // delete starts.
    if (!priprema.isEmpty()) s.uBazu(priprema);
    Dataset& d = *s.data.dataset(skup);
    d.open();
    QVERIFY(d.locate(d.keyField(), redak));
    const int prije = d.recordCount();
    if (poruka.isEmpty()) {
        d.remove();
        QCOMPARE(d.recordCount(), prije - 1);
        QCOMPARE(s.host.messages, QStringList());
    } else {
        // The refusal has to hold on both databases with the same outcome: one message, the Abort,
        // and the row still in the set and in the table.
        QVERIFY_THROWS_EXCEPTION(db::Abort, d.remove());
        QCOMPARE(s.host.messages, QStringList{poruka});
        QCOMPARE(d.recordCount(), prije);
    }
    // Each of these datasets is named after its table.
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM %1 WHERE %2 = ?"_qs.arg(skup, d.keyField()), {redak}).toInt(), poruka.isEmpty() ? 0 : 1);
}

// ------------------------------------------------------------------ pairs and colours

void TstPravila::iskljucivi_data()
{
    QTest::addColumn<QString>("polje");
    QTest::addColumn<double>("vrijednost");
    QTest::addColumn<double>("postotak");
    QTest::addColumn<double>("prilagodba");
    // Start: Postotak 5, PrilagodbaCijene 8.
    QTest::newRow("postotak 10") << u"Postotak"_qs << 10.0 << 10.0 << 0.0;
    // A value above 0 clears the partner, as 10 did with the 8 in the case before. Both 0 and,
    // below, -3 leave the 8 alone.
    QTest::newRow("postotak 0") << u"Postotak"_qs << 0.0 << 0.0 << 8.0;
    QTest::newRow("postotak negativan") << u"Postotak"_qs << -3.0 << -3.0 << 8.0;
    // The same the other way round: 2.5 sets Postotak from 5 to 0. That write puts a 0 into the
    // partner field, and because a 0 clears nothing, the rule does not come back and wipe out the
    // 2.5 just entered.
    QTest::newRow("prilagodba 2.5") << u"PrilagodbaCijene"_qs << 2.5 << 0.0 << 2.5;
    QTest::newRow("prilagodba 0") << u"PrilagodbaCijene"_qs << 0.0 << 5.0 << 0.0;
}

void TstPravila::iskljucivi()
{
    QFETCH(QString, polje);
    QFETCH(double, vrijednost);
    QFETCH(double, postotak);
    QFETCH(double, prilagodba);
    DataShop s;
    s.data.Baza.execute(u"INSERT INTO ArtikliOpcije (id, Sifra) VALUES (1, 'A00001')"_qs);
    s.data.Baza.execute(u"INSERT INTO ArtikliOpcijeItem (id, ArtikliOpcijaId, Postotak, PrilagodbaCijene) VALUES (1, 1, 5, 8)"_qs);
    s.data2.ArtikliOpcije->open();
    Dataset& d = *s.data2.ArtikliOpcijeItem;
    d.open();
    // Makes sure that the item was found under its option; without a current row the checks below
    // would say nothing about the rule.
    QCOMPARE(d.recordCount(), 1);
    d.set(polje, vrijednost);
    QCOMPARE(d.value(u"Postotak"_qs).toDouble(), postotak);
    QCOMPARE(d.value(u"PrilagodbaCijene"_qs).toDouble(), prilagodba);
}

void TstPravila::boja_data()
{
    QTest::addColumn<QString>("skup");
    QTest::addColumn<QVariant>("program");
    QTest::addColumn<QString>("html");   // "x": refused, BojaStr unchanged
    for (const char* skup : {"OpcijeItem", "TehSpecItem"}) {
        const auto red = [skup](const char* naziv, const QVariant& program, const QString& html) {
            QTest::addRow("%s %s", skup, naziv) << QString::fromLatin1(skup) << program << html;
        };
        // The number keeps red in its lowest byte, the web colour has it first, so the bytes
        // change places. 255 is red alone, 16711680 = 0xFF0000 is blue alone. In 0x123456 red is
        // 56, green 34 and blue 12, which gives #563412; three different bytes reveal any wrong
        // swap.
        red("crvena", u"255"_qs, u"#FF0000"_qs);
        red("plava", u"16711680"_qs, u"#0000FF"_qs);
        red("mijesana", u"1193046"_qs, u"#563412"_qs);   // 0x123456
        red("obrisana", u""_qs, u""_qs);
        // A null has to clear the web colour just as an emptied field does.
        red("null", QVariant(), u""_qs);
        red("nije broj", u"plavo"_qs, u"x"_qs);
    }
}

void TstPravila::boja()
{
    QFETCH(QString, skup);
    QFETCH(QVariant, program);
    QFETCH(QString, html);
    DataShop s;
    s.data.Baza.execute(u"INSERT INTO Opcije (id, Naziv) VALUES (1, 'Boja')"_qs);
    s.data.Baza.execute(u"INSERT INTO OpcijeItem (id, OpcijaId, Naziv) VALUES (1, 1, 'Plava')"_qs);
    s.data.Baza.execute(u"INSERT INTO TehSpecItem (id, TehSpecId, Naziv) VALUES (1, 1, 'Plava')"_qs);
    s.data2.Opcije->open();
    Dataset& d = *s.data2.dataset(skup);
    d.open();
    QCOMPARE(d.recordCount(), 1);
    // A start value that no case expects as a result of its own. A cleared colour has to replace
    // it and a refused one has to leave it, so neither outcome can be mistaken for a rule that did
    // nothing.
    d.setRaw(u"BojaStr"_qs, u"#ABCDEF"_qs);
    if (html == u"x"_qs) {
        QVERIFY_THROWS_EXCEPTION(db::DbError, d.set(u"BojaProgram"_qs, program));
        QCOMPARE(d.value(u"BojaStr"_qs).toString(), u"#ABCDEF"_qs);
    } else {
        d.set(u"BojaProgram"_qs, program);
        QCOMPARE(d.value(u"BojaStr"_qs).toString(), html);
    }
}

// ------------------------------------------------------------------ new rows

void TstPravila::noviRedovi_data()
{
    QTest::addColumn<QString>("skup");
    QTest::addColumn<QVariantMap>("ocekivano");
    // The 2 and the 5 are the level and the parent that noviRedovi() puts into the data module.
    // The second category query below must give the same defaults.
    QTest::newRow("Kategorije") << u"Kategorije"_qs
                                << QVariantMap{{u"KateLevel"_qs, 2}, {u"PodkateId"_qs, 5}, {u"FilterSuggest"_qs, 0}};
    QTest::newRow("KateTemplKate") << u"KateTemplKate"_qs
                                   << QVariantMap{{u"KateLevel"_qs, 2}, {u"PodkateId"_qs, 5}, {u"FilterSuggest"_qs, 0}};
    QTest::newRow("Manufacture") << u"Manufacture"_qs
                                 << QVariantMap{{u"Active"_qs, 1}, {u"Otvori"_qs, u"_blank"_qs}, {u"Opcija1"_qs, 0},
                                                {u"Opcija2"_qs, 0}, {u"Opcija3"_qs, 0}};
    // Unlike the other registers in this list with an Active field, a new department starts
    // switched off.
    QTest::newRow("KateLevel") << u"KateLevel"_qs << QVariantMap{{u"Active"_qs, 0}, {u"DispOrd"_qs, 1}};
    QTest::newRow("VrijemeIsporuke") << u"VrijemeIsporuke"_qs << QVariantMap{{u"Active"_qs, 1}};
    for (const char* n : {"Opcije", "OpcijeItem", "OpcijeSimpleHead", "OpcijeSimpleItem", "OpcijeSimpleValue"})
        QTest::newRow(n) << QString::fromLatin1(n) << QVariantMap{{u"Active"_qs, 1}, {u"DispOrd"_qs, 1}};
    QTest::newRow("TehSpecQuery") << u"TehSpecQuery"_qs
                                  << QVariantMap{{u"Boja"_qs, 0}, {u"Datoteka"_qs, 0}, {u"Opcija1"_qs, 0}, {u"Opcija2"_qs, 0}};
    QTest::newRow("Stickers") << u"Stickers"_qs << QVariantMap{{u"Active"_qs, 1}, {u"UrlActive"_qs, 0}, {u"Target"_qs, u"_self"_qs}};
    QTest::newRow("SlikeLink") << u"SlikeLink"_qs
                               << QVariantMap{{u"Sifra"_qs, u"A00001"_qs}, {u"Link"_qs, u"http://"_qs}, {u"Target"_qs, u"_blank"_qs}};
    QTest::newRow("SlikeImport") << u"SlikeImport"_qs << QVariantMap{{u"New"_qs, 1}, {u"NotFound"_qs, 0}};
    QTest::newRow("Synonym") << u"Synonym"_qs << QVariantMap{{u"Active"_qs, 1}};
}

void TstPravila::noviRedovi()
{
    QFETCH(QString, skup);
    QFETCH(QVariantMap, ocekivano);
    DataShop s;
    // The parent and the level of a new category come from these two values, so they have to be
    // set before append() fills in the row.
    s.data.FParentValue = 5;
    s.data.FKategorijeLevel = 2;
    // A picture link belongs to the current article.
    QVERIFY(s.data.otvoriArtiklPoSifri(u"A00001"_qs));
    Dataset* d = &s.skup(skup);
    s.otvoriGospodare(*d);
    d->open();
    d->append();
    // Checked right after append(), with no post, as the defaults have to be there when the user
    // first sees the row. Fields not named in the map are left out of the comparison.
    for (auto it = ocekivano.cbegin(); it != ocekivano.cend(); ++it)
        QVERIFY2(d->value(it.key()) == it.value(), qPrintable(it.key() + u" = "_qs + d->value(it.key()).toString()));
}

void TstPravila::noviRedoviVremena()
{
    DataShop s;
    s.data.Artikli->open();
    Dataset& st = *s.data2.Stickers;
    st.open();
    st.append();
    QVERIFY(oko(st.value(u"StartDate"_qs), QDateTime::currentDateTime()));
    Dataset& link = *s.data2.SlikeLink;
    link.open();
    // One value inside the range would prove little if the number differs from row to row, so
    // fifty new rows are tried. The bounds include both ends and leave room for 32,000 values.
    // Each row is cancelled, so nothing is stored and the next append starts afresh.
    for (int i = 0; i < 50; ++i) {
        link.append();
        const int shape = link.value(u"ShapeId"_qs).toInt();
        QVERIFY2(shape >= 10000 && shape <= 41999, qPrintable(QString::number(shape)));
        link.cancel();
    }
}

void TstPravila::bojaOpcijeOsvjezava()
{
    // A changed colour flag of an option reads its values again.
    DataShop s;
    s.data.Baza.execute(u"INSERT INTO Opcije (id, Naziv, Boja) VALUES (1, 'Boja', 0)"_qs);
    s.data.Baza.execute(u"INSERT INTO OpcijeItem (id, OpcijaId, Naziv) VALUES (1, 1, 'Plava')"_qs);
    s.data2.Opcije->open();
    s.data2.OpcijeItem->open();
    QCOMPARE(s.data2.OpcijeItem->recordCount(), 1);
    // Stored past the open OpcijeItem set, which still shows one row. The count can reach 2 only
    // if the set is read again, and that has to happen at the change of the flag itself, since the
    // option is never posted here.
    s.data.Baza.execute(u"INSERT INTO OpcijeItem (id, OpcijaId, Naziv) VALUES (2, 1, 'Crvena')"_qs);
    s.data2.Opcije->set(u"Boja"_qs, 1);
    QCOMPARE(s.data2.OpcijeItem->recordCount(), 2);
}

QTEST_GUILESS_MAIN(TstPravila)
#include "tst_pravila.moc"
