#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "data/PravilaCijena.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "support/DataShop.h"

#include <QtTest>

using namespace data;
using db::Dataset;

class TstCijene : public QObject {
    Q_OBJECT
private slots:
    void noviRedovi_data();
    void noviRedovi();
    void datumiNovihRedova();
    void rabat_data();
    void rabat();
    void rabatDatumi();
    void podsjetnik();
    void raspon_data();
    void raspon();
    void noviBon_data();
    void noviBon();
    void iznimkaBona_data();
    void iznimkaBona();
    void popustPlacanja();
    void vremenskaBrisanje();
};

// ------------------------------------------------------------------ defaults of new rows

void TstCijene::noviRedovi_data()
{
    QTest::addColumn<QString>("skup");
    QTest::addColumn<QVariantMap>("ocekivano");
    const auto red = [](const char* name, QVariantMap m) { QTest::newRow(name) << QString::fromLatin1(name) << m; };
    red("Rabati", {{u"Postotak"_qs, 0}, {u"Cijena"_qs, 0}, {u"Kategorija"_qs, 0}, {u"ManufactureId"_qs, 0}});
    red("RabatiMP", {{u"Postotak"_qs, 0}, {u"Cijena"_qs, 0}, {u"Kategorija"_qs, 0}});
    red("MPRabati", {{u"Active"_qs, 1}, {u"Postotak"_qs, 0}, {u"Price"_qs, 0}, {u"Opcija1"_qs, 0}, {u"Opcija2"_qs, 0},
                     {u"Opcija3"_qs, 0}, {u"Counter"_qs, 0}});
    red("MPRabatiItem", {{u"Postotak"_qs, 0}, {u"KolicinaGratis"_qs, 0}});
    red("MarzaPoCijeniHead", {{u"Active"_qs, 1}});
    red("MarPopustHead", {{u"Active"_qs, 1}});
    red("GiftHead", {{u"Active"_qs, 1}});
    red("MarzaPoCijeni", {{u"CijenaOd"_qs, 0}, {u"CijenaDo"_qs, 0}, {u"Postotak"_qs, 0}});
    red("MarPopust", {{u"CijenaOd"_qs, 0}, {u"CijenaDo"_qs, 0}, {u"Postotak"_qs, 0}});
    red("Kartice", {{u"Active"_qs, 1}, {u"MinIznos"_qs, 0}, {u"MaxIznos"_qs, 0}, {u"Koeficijent"_qs, 0},
                    {u"TrosakObrade"_qs, 0}, {u"Popust"_qs, 0}});
    red("Rate", {{u"Active"_qs, 1}, {u"Kamata"_qs, 0}, {u"Popust"_qs, 0}});
    red("Vremenska", {{u"Active"_qs, 1}, {u"Popust"_qs, 0}});
    red("Bonovi", {{u"BonActive"_qs, 1}, {u"NeDozvoliAkcije"_qs, 2}, {u"TrajePuta"_qs, 1}, {u"VisibleToAll"_qs, 0}, {u"MP"_qs, 1}, {u"VP"_qs, 1}});
}

void TstCijene::noviRedovi()
{
    QFETCH(QString, skup);
    QFETCH(QVariantMap, ocekivano);
    DataShop s;
    Dataset* d = &s.skup(skup);
    s.otvoriGospodare(*d);
    d->open();
    d->append();
    for (auto it = ocekivano.begin(); it != ocekivano.end(); ++it)
        QVERIFY2(d->value(it.key()).toDouble() == it.value().toDouble() && !d->value(it.key()).isNull(), qPrintable(it.key()));
    // The defaults are stored as they are.
    d->post();
    for (auto it = ocekivano.begin(); it != ocekivano.end(); ++it) {
        const QVariant u = s.izBaze(u"SELECT %1 FROM %2 WHERE %3 = ?"_qs.arg(it.key(), d->updateTableName().isEmpty() ? skup : d->updateTableName(), d->keyField()),
                                  {d->value(d->keyField())});
        QVERIFY2(!u.isNull() && u.toDouble() == it.value().toDouble(), qPrintable(it.key()));
    }
}

void TstCijene::datumiNovihRedova()
{
    DataShop s;
    const QDateTime sad = QDateTime::currentDateTime();

    Dataset& rabati = *s.data.Rabati;   // date and time
    rabati.open();
    rabati.append();
    QVERIFY(oko(rabati.value(u"StartDate"_qs), sad));

    Dataset& mp = *s.data.RabatiMP;     // the date only
    mp.open();
    mp.append();
    QCOMPARE(datumVrijeme(mp.value(u"StartDate"_qs)), QDate::currentDate().startOfDay());

    // A retail promotion runs thirty days from the minute it was made.
    Dataset& akcija = *s.data2.MPRabati;
    akcija.open();
    akcija.append();
    const QDateTime od = datumVrijeme(akcija.value(u"StartDate"_qs));
    QVERIFY(oko(od, sad));
    QCOMPARE(datumVrijeme(akcija.value(u"StopDate"_qs)), od.addDays(30));
    akcija.post();
    QCOMPARE(datumVrijeme(s.izBaze(u"SELECT StopDate FROM MPRabati WHERE Id = ?"_qs, {akcija.value(u"Id"_qs)})), od.addDays(30));

    Dataset& vremenska = *s.data.Vremenska;
    vremenska.open();
    vremenska.append();
    QVERIFY(oko(vremenska.value(u"StartDate"_qs), sad));
}

// ------------------------------------------------------------------ customer discounts

void TstCijene::rabat_data()
{
    QTest::addColumn<Koraci>("koraci");
    QTest::addColumn<double>("postotak");
    QTest::addColumn<double>("cijena");
    QTest::addColumn<QStringList>("poruke");
    const QString previse = u"Postotak rabata može biti najviše 99%"_qs;
    QTest::newRow("99.99 is kept") << Koraci{{u"Postotak"_qs, 99.99}} << 99.99 << 0.0 << QStringList{};
    QTest::newRow("100 is reset") << Koraci{{u"Cijena"_qs, 20.0}, {u"Postotak"_qs, 100.0}} << 0.0 << 0.0 << QStringList{previse};
    QTest::newRow("percent clears price") << Koraci{{u"Cijena"_qs, 20.0}, {u"Postotak"_qs, 15.0}} << 15.0 << 0.0 << QStringList{};
    QTest::newRow("price clears percent") << Koraci{{u"Postotak"_qs, 15.0}, {u"Cijena"_qs, 20.0}} << 0.0 << 20.0 << QStringList{};
    QTest::newRow("zero price keeps percent") << Koraci{{u"Postotak"_qs, 15.0}, {u"Cijena"_qs, 0.0}} << 15.0 << 0.0 << QStringList{};
    QTest::newRow("zero percent keeps price") << Koraci{{u"Cijena"_qs, 20.0}, {u"Postotak"_qs, 0.0}} << 0.0 << 20.0 << QStringList{};
}

void TstCijene::rabat()
{
    QFETCH(Koraci, koraci);
    QFETCH(double, postotak);
    QFETCH(double, cijena);
    QFETCH(QStringList, poruke);
    DataShop s;
    Dataset& r = *s.data.Rabati;
    r.open();
    r.append();
    for (const auto& [polje, v] : koraci) r.set(polje, v);
    QCOMPARE(r.value(u"Postotak"_qs).toDouble(), postotak);
    QCOMPARE(r.value(u"Cijena"_qs).toDouble(), cijena);
    QCOMPARE(s.host.messages, poruke);
}

void TstCijene::rabatDatumi()
{
    DataShop s;
    Dataset& r = *s.data.Rabati;
    r.open();
    const int prije = s.izBaze(u"SELECT COUNT(*) FROM Rabati"_qs).toInt();
    r.append();
    r.set(u"Postotak"_qs, 10);
    r.set(u"StartDate"_qs, QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    r.set(u"StopDate"_qs, QDateTime(QDate(2026, 11, 30), QTime(8, 0)));
    QVERIFY_THROWS_EXCEPTION(db::Abort, r.post());
    QCOMPARE(s.host.messages, QStringList{u"Datum završetka rabata ne smije biti prije datuma početka!"_qs});
    QCOMPARE(r.state(), Dataset::State::Insert);
    QCOMPARE(r.value(u"Postotak"_qs).toInt(), 10);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Rabati"_qs).toInt(), prije);
    // The same day is a discount of one moment; an open end is no end.
    r.set(u"StopDate"_qs, QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    r.post();
    r.append();
    r.set(u"StopDate"_qs, QVariant());
    r.post();
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Rabati"_qs).toInt(), prije + 2);
}

void TstCijene::podsjetnik()
{
    DataShop s;
    s.data.Rabati->open();
    s.data.Rabati->append();
    QVERIFY(s.host.reminders.isEmpty());
    s.data.Rabati->post();
    QCOMPARE(s.host.reminders, (QMap<QString, QString>{{u"FRabati"_qs, PodsjetnikObrade}}));

    s.data2.MPRabati->open();
    s.data2.MPRabati->append();
    s.data2.MPRabati->post();
    QCOMPARE(s.host.reminders.value(u"FMPRabati"_qs), PodsjetnikObrade);
}

// ------------------------------------------------------------------ price ranges

void TstCijene::raspon_data()
{
    QTest::addColumn<QString>("glava");
    QTest::addColumn<QString>("skup");
    QTest::addColumn<double>("od");
    QTest::addColumn<double>("doo");
    QTest::addColumn<bool>("sprema");
    for (const auto& [glava, skup] : {std::pair{"MarzaPoCijeniHead", "MarzaPoCijeni"}, std::pair{"MarPopustHead", "MarPopust"}}) {
        const auto red = [&](const char* naziv, double od, double doo, bool sprema) {
            QTest::addRow("%s %s", skup, naziv) << QString::fromLatin1(glava) << QString::fromLatin1(skup) << od << doo << sprema;
        };
        red("100 to 50", 100, 50, false);
        red("50 to 50", 50, 50, true);
        red("10 to 20", 10, 20, true);
        red("0.01 below", 50.01, 50, false);
    }
}

void TstCijene::raspon()
{
    QFETCH(QString, glava);
    QFETCH(QString, skup);
    QFETCH(double, od);
    QFETCH(double, doo);
    QFETCH(bool, sprema);
    DataShop s;
    Dataset* h = &s.skup(glava);
    Dataset* r = &s.skup(skup);
    h->open();
    h->append();
    h->post();
    r->open();
    r->append();
    r->set(u"CijenaOd"_qs, od);
    r->set(u"CijenaDo"_qs, doo);
    r->set(u"Postotak"_qs, 12.5);
    const QString broj = u"SELECT COUNT(*) FROM %1 WHERE HeadId = ?"_qs.arg(skup);
    if (!sprema) {
        QVERIFY_THROWS_EXCEPTION(db::Abort, r->post());
        QCOMPARE(s.host.messages, QStringList{u"Početna cijena ne smije biti veća od krajnje!"_qs});
        QCOMPARE(r->state(), Dataset::State::Insert);
        QCOMPARE(r->value(u"CijenaOd"_qs).toDouble(), od);
        QCOMPARE(r->value(u"CijenaDo"_qs).toDouble(), doo);
        QCOMPARE(s.izBaze(broj, {h->value(u"id"_qs)}).toInt(), 0);
        return;
    }
    r->post();
    QVERIFY(s.host.messages.isEmpty());
    QCOMPARE(s.izBaze(broj, {h->value(u"id"_qs)}).toInt(), 1);
    // The saved range and its head are read again and stay current.
    QCOMPARE(r->state(), Dataset::State::Browse);
    QCOMPARE(r->value(u"Postotak"_qs).toDouble(), 12.5);
    QCOMPARE(r->value(u"HeadId"_qs), h->value(u"id"_qs));
    QCOMPARE(h->value(u"Active"_qs).toInt(), 1);
}

// ------------------------------------------------------------------ vouchers

void TstCijene::noviBon_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QVariant>("bonKod");   // the shop's `BonKod`; invalid: the parameters not read
    QTest::addColumn<int>("duljina");
    for (const auto& [baza, naziv] : kObjeBaze) {
        QTest::addRow("%s, BonKod 10", naziv) << baza << QVariant(10) << 10;
        QTest::addRow("%s, BonKod 60", naziv) << baza << QVariant(60) << 50;
        QTest::addRow("%s, BonKod 3", naziv) << baza << QVariant(3) << 8;
        // With the shop parameters not read, the procedure picks its own length.
        QTest::addRow("%s, parametri nisu pročitani", naziv) << baza << QVariant() << 8;
    }
}

void TstCijene::noviBon()
{
    QFETCH(db::Backend, baza);
    QFETCH(QVariant, bonKod);
    QFETCH(int, duljina);
    DataShop s(baza);
    if (bonKod.isValid()) {
        s.uBazu(u"UPDATE Parametri SET BonKod = ?"_qs, {bonKod});
        s.data.Parametri->open();
    }
    Dataset& b = *s.data.Bonovi;
    b.open();
    QSet<QString> kodovi;
    for (int i = 0; i < 3; ++i) {
        const QDateTime sad = QDateTime::currentDateTime();
        b.append();
        const QString kod = b.value(u"BonCode"_qs).toString();
        QCOMPARE(kod.size(), duljina);
        QVERIFY2(QRegularExpression(u"^[A-Z0-9]+$"_qs).match(kod).hasMatch(), qPrintable(kod));
        QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Bonovi WHERE BonCode = ?"_qs, {kod}).toInt(), 0);
        // Ten days from now, time of day included; usable once.
        QVERIFY(oko(b.value(u"ExpirationDate"_qs), sad.addDays(10)));
        QCOMPARE(b.value(u"TrajePuta"_qs).toInt(), 1);
        QVERIFY(!s.data.GenerateBon->isOpen());
        b.post();
        kodovi.insert(kod);
        // A new voucher can be used: active in the row it sends, so a table without a default
        // for the column stores it active too; and active as read back.
        QCOMPARE(s.izBaze(u"SELECT BonActive FROM Bonovi WHERE BonCode = ?"_qs, {kod}).toInt(), 1);
        QCOMPARE(b.value(u"BonActive"_qs).toInt(), 1);
    }
    QCOMPARE(kodovi.size(), 3);
    // On SQL Server each code came from the server's procedure, called with the shop's length.
    if (s.sqlServer()) {
        const QString poziv = u"EXEC GenerateBon {\"Koliko\": %1}"_qs.arg(bonKod.isValid() ? bonKod.toString() : u"null"_qs);
        QCOMPARE(s.server->log().count(poziv), 3);
    }
}

void TstCijene::iznimkaBona_data()
{
    QTest::addColumn<Koraci>("koraci");
    QTest::addColumn<double>("posto");
    QTest::addColumn<double>("iznos");
    QTest::newRow("percent clears amount") << Koraci{{u"PopustIznos"_qs, 5.0}, {u"PopustPosto"_qs, 10.0}} << 10.0 << 0.0;
    QTest::newRow("amount clears percent") << Koraci{{u"PopustPosto"_qs, 10.0}, {u"PopustIznos"_qs, 5.0}} << 0.0 << 5.0;
    QTest::newRow("a negative entry clears too") << Koraci{{u"PopustIznos"_qs, 5.0}, {u"PopustPosto"_qs, -3.0}} << -3.0 << 0.0;
    QTest::newRow("zero keeps the other") << Koraci{{u"PopustIznos"_qs, 5.0}, {u"PopustPosto"_qs, 0.0}} << 0.0 << 5.0;
}

void TstCijene::iznimkaBona()
{
    QFETCH(Koraci, koraci);
    QFETCH(double, posto);
    QFETCH(double, iznos);
    DataShop s;
    s.data.Bonovi->open();
    s.data.Bonovi->append();
    s.data.Bonovi->post();
    Dataset& e = *s.data.BonoviArtikliException;
    e.open();
    e.append();
    QCOMPARE(e.value(u"BonId"_qs), s.data.Bonovi->value(u"id"_qs));
    for (const auto& [polje, v] : koraci) e.set(polje, v);
    QCOMPARE(e.value(u"PopustPosto"_qs).toDouble(), posto);
    QCOMPARE(e.value(u"PopustIznos"_qs).toDouble(), iznos);
}

// ------------------------------------------------------------------ payment cards

void TstCijene::popustPlacanja()
{
    DataShop s;
    s.data.Baza.execute(u"DELETE FROM Placanje"_qs);
    s.data.Baza.execute(u"INSERT INTO Placanje (id, Naziv, PopustPosto, Ord) VALUES (1, 'Kartica', 5, 1), (2, 'Virman', 3, 2)"_qs);
    Dataset& k = *s.data.Kartice;
    k.open();
    // No payment method read: no discount.
    k.append();
    QCOMPARE(k.value(u"Popust"_qs).toDouble(), 0.0);
    k.cancel();

    s.data.Placanje->open();
    QVERIFY(s.data.Placanje->locate(u"id"_qs, 1));
    k.append();
    QCOMPARE(k.value(u"Popust"_qs).toDouble(), 5.0);
    k.post();

    // The method current at that moment counts.
    QVERIFY(s.data.Placanje->locate(u"id"_qs, 2));
    Dataset& r = *s.data.Rate;
    r.open();
    r.append();
    QCOMPARE(r.value(u"Popust"_qs).toDouble(), 3.0);
    QCOMPARE(r.value(u"Kartica"_qs), k.value(u"id"_qs));
}

void TstCijene::vremenskaBrisanje()
{
    DataShop s;
    Dataset& v = *s.data.Vremenska;
    v.open();
    v.append();
    v.post();
    const int prije = v.recordCount();
    s.data.Baza.execute(u"PRAGMA query_only = 1"_qs);
    QVERIFY_THROWS_EXCEPTION(db::Abort, v.remove());
    s.data.Baza.execute(u"PRAGMA query_only = 0"_qs);
    QCOMPARE(s.host.messages, QStringList{u"Greška! Vrstu nije moguće obrisati."_qs});
    QCOMPARE(v.recordCount(), prije);
}

QTEST_GUILESS_MAIN(TstCijene)
#include "tst_cijene.moc"
