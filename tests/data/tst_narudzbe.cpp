/*
 * Checks what the datasets for customers, orders, messages, banners and promotion pages do by
 * themselves: fill in new rows, tie a detail to its master, compute fields and totals, and turn a
 * failed save or delete into a message. Tests work through a Dataset and then often read the
 * tables with izBaze, so the value shown and the value stored are checked apart. Masters are
 * opened and placed on a row before details are added, because the detail takes its key from them.
 * A refusal comes as a DbError, or as an Abort with the text already in s.host.messages.
 */
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Parametri.h"
#include "data/Pravila.h"
#include "data/PravilaNarudzbi.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "support/DataShop.h"

#include <QtTest>

using namespace data;
using db::Dataset;

namespace {

// A customer with a unique e-mail and user name.
int dodajKupca(DataShop& s, const QString& email, const QString& ime)
{
    s.uBazu(u"INSERT INTO Korisnici (Email, UserName, Ime, Prezime) VALUES (?, ?, 'Test', 'Kupac')"_qs, {email, ime});
    // Read at once after the insert, the largest id is that of the new customer. Both the e-mail
    // and the user name have to be new, as each of the two is unique in the table.
    return s.izBaze(u"SELECT MAX(id) FROM Korisnici"_qs).toInt();
}

}  // namespace

// The tests share no state: each makes its own DataShop, and the order in which they stand here
// does not matter. Fixed ids such as 901 or 902 can therefore be inserted again in each run.
class TstNarudzbe : public QObject {
    Q_OBJECT
private slots:
    void noviRedovi_data();
    void noviRedovi();
    void datumiNovihRedova();
    void poveznice();
    void izracunata_data();
    void izracunata();
    void adresaStranice();
    void ukupnoStavke_data();
    void ukupnoStavke();
    void brisanjePoruke();
    void brisanjeKupca();
    void spremanjeKupca_data();
    void spremanjeKupca();
    void noviKupacIzvanPrvihRedova_data();
    void noviKupacIzvanPrvihRedova();
    void popisKupaca();
    void narudzbaOsvjezena();
};

// ------------------------------------------------------------------ defaults of new rows

void TstNarudzbe::noviRedovi_data()
{
    QTest::addColumn<QString>("skup");
    QTest::addColumn<QVariantMap>("ocekivano");
    // The name of a test row doubles as the name of the dataset to open, so it must be spelled
    // exactly as s.skup expects it.
    const auto red = [](const char* name, QVariantMap m) { QTest::newRow(name) << QString::fromLatin1(name) << m; };
    red("Korisnici", {{u"CountryId"_qs, 24}, {u"Grupa"_qs, 1}});
    for (const char* n : {"Korisnici_Email", "OrderOpcije", "KateDatoteke", "PlacanjeRateProduct", "PromoLandingTopCategory",
                          "AiChatDocuments"})
        red(n, {{u"Active"_qs, 1}});
    red("Message", {{u"Active"_qs, 1}, {u"CustomerGroup"_qs, 1}});
    red("NewOrder", {{u"DostavaId"_qs, 1}});
    red("Dostava", {{u"Iznos"_qs, 0}, {u"CountryId"_qs, 24}, {u"Active"_qs, 1}, {u"MP"_qs, 1}, {u"VP"_qs, 1},
                    {u"TezinaCheck"_qs, 0}, {u"Ord"_qs, 1}});
    red("DostavaItem", {{u"Koeficijent"_qs, 1.0}});
    red("DostavaZone", {{u"Koeficijent"_qs, 1.0}, {u"ZonaVrsta"_qs, 0}});
    red("Placanje", {{u"PopustPosto"_qs, 0}, {u"online"_qs, 0}, {u"Active"_qs, 1}, {u"MP"_qs, 1}, {u"VP"_qs, 1},
                     {u"Ord"_qs, 1}, {u"Kartice"_qs, 0}, {u"MinIznos"_qs, 0}, {u"Pouzecem"_qs, 0}});
    // lat and long are expected as text: the type of the value given here decides how isto
    // compares, "0" letter by letter and 0 as a number.
    red("Lokacije", {{u"active"_qs, 1}, {u"lat"_qs, u"0"_qs}, {u"long"_qs, u"0"_qs}, {u"vrsta"_qs, 1}, {u"Drzava"_qs, 24},
                     {u"Opcija1"_qs, 0}, {u"Opcija2"_qs, 0}, {u"Opcija3"_qs, 0}});
    for (const char* n : {"LokacijeSlike", "Datoteke", "DatotekeGrupa", "Faq", "FaqCate"})
        red(n, {{u"Active"_qs, 1}, {u"DispOrd"_qs, 1}});
    // Naziv must be an empty text and not NULL; isto refuses NULL before it compares, so the two
    // are told apart.
    red("Banner", {{u"Target"_qs, u"_blank"_qs}, {u"Flash"_qs, 0}, {u"Status"_qs, 1}, {u"ActiveLink"_qs, 0},
                   {u"VideoBanner"_qs, 0}, {u"VideoAutoplay"_qs, 1}, {u"VideoLoop"_qs, 1}, {u"VideoMuted"_qs, 1},
                   {u"VideoControls"_qs, 0}, {u"VideoEmbed"_qs, 0}, {u"SectionId"_qs, 0}, {u"Opcija1"_qs, 0},
                   {u"Opcija2"_qs, 0}, {u"Opcija3"_qs, 0}, {u"MediaSize2"_qs, 0}, {u"Naziv"_qs, u""_qs}, {u"MP"_qs, 1},
                   {u"VP"_qs, 1}});
    red("BannerLink", {{u"Link"_qs, u"http://"_qs}, {u"Target"_qs, u"_blank"_qs}});
    red("Marquee", {{u"Active"_qs, 1}, {u"LinkActive"_qs, 0}, {u"LinkTarget"_qs, u"_self"_qs}, {u"DispOrd"_qs, 0},
                    {u"Izdvajamo"_qs, 0}});
    red("GalleryCate", {{u"Active"_qs, 1}, {u"Opcija1"_qs, 0}, {u"Opcija2"_qs, 0}, {u"Opcija3"_qs, 0}, {u"Opcija4"_qs, 0},
                        {u"Ord"_qs, 1}});
    red("Gallery", {{u"Active"_qs, 1}, {u"Target"_qs, u"_self"_qs}, {u"Opcija1"_qs, 0}, {u"Opcija2"_qs, 0},
                    {u"Opcija3"_qs, 0}, {u"Opcija4"_qs, 0}, {u"Ord"_qs, 1}});
    red("PromoLandingHead", {{u"Active"_qs, 1}, {u"Opcija1"_qs, 0}, {u"Opcija2"_qs, 0}, {u"Opcija3"_qs, 0}});
    red("PromoLandingSection", {{u"Active"_qs, 1}, {u"DispOrd"_qs, 1}, {u"Opcija1"_qs, 0}, {u"Opcija2"_qs, 0},
                                {u"Opcija3"_qs, 0}, {u"ShowTitle"_qs, 0}});
    red("PromoLandingItem", {{u"Active"_qs, 1}, {u"DispOrd"_qs, 1}});
    red("PromoLandingBanner", {{u"MediaSize"_qs, 0}, {u"BannerTemplate"_qs, 0}});
}

void TstNarudzbe::noviRedovi()
{
    QFETCH(QString, skup);
    QFETCH(QVariantMap, ocekivano);
    DataShop s;
    Dataset& d = s.skup(skup);
    s.otvoriGospodare(d);
    if (skup == u"NewOrder"_qs) d.setParam(u"OrderId"_qs, 0);
    d.open();
    d.append();
    const auto isto = [](const QVariant& a, const QVariant& b) {
        // NULL is refused first because it converts to 0 and to an empty text, and would pass for
        // many of the defaults listed. Numbers are compared as doubles, so a stored 1 equals an
        // expected 1.0.
        return !a.isNull() && (b.typeId() == QMetaType::QString ? a.toString() == b.toString() : a.toDouble() == b.toDouble());
    };
    // The first pass reads the defaults straight after append, the second reads the stored row. A
    // default that showed in the dataset but was lost on saving would fail only the second.
    for (auto it = ocekivano.begin(); it != ocekivano.end(); ++it)
        QVERIFY2(isto(d.value(it.key()), it.value()), qPrintable(it.key() + u" = "_qs + d.value(it.key()).toString()));
    // Stored as they are.
    d.post();
    const QString tablica = d.updateTableName().isEmpty() ? skup : d.updateTableName();
    for (auto it = ocekivano.begin(); it != ocekivano.end(); ++it) {
        const QVariant u = s.izBaze(u"SELECT \"%1\" FROM %2 WHERE %3 = ?"_qs.arg(it.key(), tablica, d.keyField()),
                                  {d.value(d.keyField())});
        QVERIFY2(isto(u, it.value()), qPrintable(it.key()));
    }
}

void TstNarudzbe::datumiNovihRedova()
{
    DataShop s;
    const QDateTime sad = QDateTime::currentDateTime();
    const QDate danas = QDate::currentDate();

    Dataset& m = *s.data.Message;
    m.open();
    m.append();
    const QDateTime pocetak = datumVrijeme(m.value(u"DateStart"_qs));
    QVERIFY(oko(pocetak, sad));
    // The end is counted from the start that the dataset set itself, so it can be compared
    // exactly; the start can only be compared with a time taken just before.
    QCOMPARE(datumVrijeme(m.value(u"DateEnd"_qs)), pocetak.addDays(90));

    Dataset& b = *s.data.Banner;
    b.open();
    b.append();
    QCOMPARE(datumVrijeme(b.value(u"StartDate"_qs)), danas.startOfDay());
    QCOMPARE(datumVrijeme(b.value(u"StopDate"_qs)), danas.addDays(30).startOfDay());

    Dataset& q = *s.data.Marquee;
    q.open();
    q.append();
    QVERIFY(oko(q.value(u"StartDate"_qs), sad));
    QCOMPARE(datumVrijeme(q.value(u"EndDate"_qs)), datumVrijeme(q.value(u"StartDate"_qs)).addDays(60));

    Dataset& p = *s.data2.PromoLandingHead;
    p.open();
    p.append();
    QVERIFY(oko(p.value(u"DoDatuma"_qs), sad.addDays(30)));
}

void TstNarudzbe::poveznice()
{
    DataShop s;
    // A message's recipient belongs to the current message.
    s.data.Message->open();
    s.data.Message->append();
    // The message is saved before its recipient is entered: the recipient takes the message's id,
    // and the comparison needs one that exists.
    s.data.Message->post();
    s.data.MessageUsers->open();
    s.data.MessageUsers->append();
    QCOMPARE(s.data.MessageUsers->value(u"MessageId"_qs), s.data.Message->value(u"id"_qs));

    // A clickable area belongs to the current banner and gets a shape id of its own range.
    s.data.Banner->open();
    for (int i = 0; i < 2; ++i) {
        s.data.Banner->append();
        s.data.Banner->post();
    }
    Dataset& link = *s.data2.BannerLink;
    link.open();
    // Fifty new rows test the range of ShapeId, 10000 to 41999, which is 32000 values; a single
    // row could fall inside it by luck. Each row is cancelled, so none is stored.
    for (int i = 0; i < 50; ++i) {
        link.append();
        const int shape = link.value(u"ShapeId"_qs).toInt();
        QVERIFY2(shape >= 10000 && shape <= 41999, qPrintable(QString::number(shape)));
        QCOMPARE(link.value(u"BannerId"_qs), s.data.Banner->value(u"id"_qs));
        link.cancel();
    }

    // A new line of an order belongs to the order it was entered under, and its key stays
    // the database's.
    s.data.Baza.execute(u"INSERT INTO OrderHead (id, Status) VALUES (902, 1)"_qs);
    // The dataset is asked for one order by its Id parameter, which must be set before opening.
    // The line then takes 902 from the order on which the dataset stands, so locate comes before
    // the line is added.
    s.data.OrderHead->setParam(u"Id"_qs, 902);
    s.data.OrderHead->open();
    QVERIFY(s.data.OrderHead->locate(u"id"_qs, 902));
    Dataset& stavke = *s.data.OrderItem;
    stavke.open();
    stavke.append();
    QCOMPARE(stavke.value(u"OrderId"_qs), QVariant(902));
    // The order's id goes into OrderId only. If it also reached the line's own id, the line would
    // claim the key 902; it has to stay NULL until the database gives one on saving.
    QVERIFY(stavke.value(u"id"_qs).isNull());
    stavke.set(u"Price"_qs, 3);
    stavke.set(u"Kolicina"_qs, 2);
    stavke.post();
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM OrderItem WHERE OrderId = 902"_qs).toInt(), 1);
    QVERIFY(stavke.value(u"id"_qs).toInt() != 902);
}

// ------------------------------------------------------------------ calculated fields

void TstNarudzbe::izracunata_data()
{
    QTest::addColumn<QString>("skup");
    QTest::addColumn<QString>("sql");   // makes the row to read
    QTest::addColumn<QVariantMap>("ocekivano");
    // The surname comes first: Ime Ana and Prezime Horvat give Horvat Ana.
    QTest::newRow("enquiry name") << u"Upit"_qs << u"INSERT INTO Upit (Ime, Prezime) VALUES ('Ana', 'Horvat')"_qs
                                  << QVariantMap{{u"Naziv"_qs, u"Horvat Ana"_qs}};
    QTest::newRow("order with note and invoice")
        << u"OrderHead"_qs << u"INSERT INTO OrderHead (Status, Napomena, Account) VALUES (1, 'Zvoniti dvaput', 'R-1/2026')"_qs
        << QVariantMap{{u"NapomenaIkona"_qs, 1}, {u"ImaRacun"_qs, 1}};
    // An empty text counts as no note and no invoice, just as NULL does in the next row, and both
    // fields must come out as 0 and not NULL.
    QTest::newRow("order with empty texts") << u"OrderHead"_qs << u"INSERT INTO OrderHead (Status, Napomena, Account) VALUES (1, '', '')"_qs
                                            << QVariantMap{{u"NapomenaIkona"_qs, 0}, {u"ImaRacun"_qs, 0}};
    QTest::newRow("order with nulls") << u"OrderHead"_qs << u"INSERT INTO OrderHead (Status) VALUES (1)"_qs
                                      << QVariantMap{{u"NapomenaIkona"_qs, 0}, {u"ImaRacun"_qs, 0}};
}

void TstNarudzbe::izracunata()
{
    QFETCH(QString, skup);
    QFETCH(QString, sql);
    QFETCH(QVariantMap, ocekivano);
    DataShop s;
    s.data.Baza.execute(sql);
    const QVariant id = s.izBaze(u"SELECT MAX(id) FROM %1"_qs.arg(skup));
    Dataset& d = s.skup(skup);
    if (skup == u"OrderHead"_qs) d.setParam(u"Id"_qs, id);
    d.open();
    QVERIFY(d.locate(u"id"_qs, id));
    for (auto it = ocekivano.begin(); it != ocekivano.end(); ++it)
        QCOMPARE(d.value(it.key()).toString(), it.value().toString());
}

void TstNarudzbe::adresaStranice()
{
    DataShop s;
    s.data.Baza.execute(u"UPDATE Parametri SET WebUrl = 'https://trgovina.hr/'"_qs);
    // The parameters are opened before the pages, whose address begins with WebUrl. WebUrl already
    // ends in a slash; promo, the id and a closing slash follow.
    s.data.Parametri->open();
    s.data.Baza.execute(u"INSERT INTO PromoLandingHead (id, Active) VALUES (12, 1)"_qs);
    Dataset& p = *s.data2.PromoLandingHead;
    p.open();
    QVERIFY(p.locate(u"id"_qs, 12));
    QCOMPARE(p.value(u"Url"_qs).toString(), u"https://trgovina.hr/promo/12/"_qs);
    // A new page has no address until it has an id.
    p.append();
    QCOMPARE(p.value(u"Url"_qs).toString(), QString());
    p.post();
    QCOMPARE(p.value(u"Url"_qs).toString(), u"https://trgovina.hr/promo/%1/"_qs.arg(p.value(u"id"_qs).toInt()));

    // Order lines mark their notes too.
    s.data.Baza.execute(u"INSERT INTO OrderHead (id, Status) VALUES (900, 1)"_qs);
    s.data.Baza.execute(u"INSERT INTO OrderItem (OrderId, Napomena, Price, Kolicina) VALUES (900, 'bez vrpce', 1, 1), (900, NULL, 1, 1)"_qs);
    s.data.OrderHead->setParam(u"Id"_qs, 900);
    s.data.OrderHead->open();
    QVERIFY(s.data.OrderHead->locate(u"id"_qs, 900));
    Dataset& st = *s.data.OrderItem;
    st.open();
    QCOMPARE(st.recordCount(), 2);
    QList<int> ikone;
    for (st.first(); !st.eof(); st.next()) ikone << st.value(u"NapomenaIkona"_qs).toInt();
    // The order in which the lines are read is not part of the rule, so the marks are sorted
    // first: one line with a note and one without give 0 and 1.
    std::sort(ikone.begin(), ikone.end());
    QCOMPARE(ikone, (QList<int>{0, 1}));
}

// ------------------------------------------------------------------ order lines

void TstNarudzbe::ukupnoStavke_data()
{
    QTest::addColumn<Koraci>("koraci");
    QTest::addColumn<double>("ukupno");
    QTest::addColumn<bool>("zadnjiOdbijen");   // the last step is refused and changes nothing
    // Ten times 3 is 30, less 10 percent is 27. Later rows change one field on top of this: 4
    // pieces give 40 - 4 = 36, a price of 20 gives 60 - 6 = 54, and without a discount 30 remains.
    const Koraci osnova{{u"Price"_qs, 10.0}, {u"Kolicina"_qs, 3.0}, {u"Popust"_qs, 10.0}};
    QTest::newRow("discount entered") << osnova << 27.0 << false;
    QTest::newRow("quantity changed after") << (osnova + Koraci{{u"Kolicina"_qs, 4.0}}) << 36.0 << false;
    QTest::newRow("price changed after") << (osnova + Koraci{{u"Price"_qs, 20.0}}) << 54.0 << false;
    QTest::newRow("discount removed") << (osnova + Koraci{{u"Popust"_qs, 0.0}}) << 30.0 << false;
    // Popust is never entered here and must count as no discount: 2.5 * 4 = 10.
    QTest::newRow("no discount yet") << Koraci{{u"Price"_qs, 2.5}, {u"Kolicina"_qs, 4.0}} << 10.0 << false;
    // A total beyond any number: the entry is refused, the line keeps its values.
    QTest::newRow("quantity too large") << (osnova + Koraci{{u"Kolicina"_qs, 1e308}}) << 27.0 << true;
    QTest::newRow("price too large") << (osnova + Koraci{{u"Price"_qs, 1e307}}) << 27.0 << true;
}

void TstNarudzbe::ukupnoStavke()
{
    QFETCH(Koraci, koraci);
    QFETCH(double, ukupno);
    QFETCH(bool, zadnjiOdbijen);
    DataShop s;
    s.data.Baza.execute(u"INSERT INTO OrderHead (id, Status) VALUES (901, 1)"_qs);
    s.data.NewOrder->setParam(u"OrderId"_qs, 901);
    s.data.NewOrder->open();
    QCOMPARE(s.data.NewOrder->value(u"id"_qs).toInt(), 901);
    Dataset& st = *s.data.NewOrderItem;
    st.open();
    st.append();
    // The steps are entered in the order given, since the total has to follow a later change of
    // any of the three fields. A step that is to be refused is left for the block below.
    for (qsizetype i = 0; i < koraci.size() - (zadnjiOdbijen ? 1 : 0); ++i) st.set(koraci[i].first, koraci[i].second);
    if (zadnjiOdbijen) {
        const auto& [polje, v] = koraci.last();
        // A quantity of 1e308 at a price of 10 would make 1e309, above the largest double, about
        // 1.8e308. The refusal must leave the old quantity in place, and the total checked below
        // is still the 27 from before the step.
        const QVariant prije = st.value(polje);
        QVERIFY_THROWS_EXCEPTION(db::DbError, st.set(polje, v));
        QCOMPARE(st.value(polje), prije);
    }
    // The total is compared before saving, which shows that entering a field is enough to compute
    // it, and again from the table after post.
    QCOMPARE(st.value(u"Ukupno"_qs).toDouble(), ukupno);
    st.post();
    QCOMPARE(s.izBaze(u"SELECT Ukupno FROM OrderItem WHERE OrderId = 901"_qs).toDouble(), ukupno);
    QCOMPARE(data::ukupnoStavke(10, 3, 10), 27.0);
}

// ------------------------------------------------------------------ messages and customers

void TstNarudzbe::brisanjePoruke()
{
    DataShop s;
    s.data.Baza.execute(u"INSERT INTO Message (id, Title) VALUES (501, 'Prva'), (502, 'Druga')"_qs);
    s.data.Baza.execute(u"INSERT INTO MessageForUsers (MessageId, CustomerId) VALUES (501, 1), (501, 2), (502, 1)"_qs);
    Dataset& m = *s.data.Message;
    m.open();
    s.data.MessageUsers->open();
    QVERIFY(m.locate(u"id"_qs, 501));
    // The recipients follow the current message: of the three rows two belong to 501.
    QCOMPARE(s.data.MessageUsers->recordCount(), 2);
    m.remove();
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Message WHERE id = 501"_qs).toInt(), 0);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM MessageForUsers WHERE MessageId = 501"_qs).toInt(), 0);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM MessageForUsers WHERE MessageId = 502"_qs).toInt(), 1);
    QVERIFY(!s.data.MessageUsersDelete->isOpen());

    // A message the database refuses to delete keeps its recipients.
    QVERIFY(m.locate(u"id"_qs, 502));
    // The trigger guards the message but not its recipients. Should they be removed first, the
    // failure has to bring the recipient of 502 back; no transaction may stay open, and the
    // dataset must still stand on 502.
    s.data.Baza.execute(u"CREATE TRIGGER Message_cuvaj BEFORE DELETE ON Message BEGIN SELECT RAISE(ABORT, 'poruka se čuva'); END"_qs);
    QVERIFY_THROWS_EXCEPTION(db::DbError, m.remove());
    QVERIFY(!s.data.Baza.inTransaction());
    QCOMPARE(m.value(u"id"_qs).toInt(), 502);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM MessageForUsers WHERE MessageId = 502"_qs).toInt(), 1);
}

void TstNarudzbe::brisanjeKupca()
{
    DataShop s;
    const int sNarudzbom = dodajKupca(s, u"ana@primjer.hr"_qs, u"ana"_qs);
    const int bez = dodajKupca(s, u"ivo@primjer.hr"_qs, u"ivo"_qs);
    s.data.Baza.execute(u"INSERT INTO OrderHead (KorisnikId, Status) VALUES (?, 1)"_qs, {sNarudzbom});
    Dataset& k = *s.data.Korisnici;
    k.open();
    const int prije = k.recordCount();

    // A customer with orders stays, and the user is told why.
    QVERIFY(k.locate(u"id"_qs, sNarudzbom));
    // Abort, not DbError: the user has already been told through the host, so the caller has only
    // to stop and needs no second message.
    QVERIFY_THROWS_EXCEPTION(db::Abort, k.remove());
    QCOMPARE(s.host.messages, QStringList{u"Greška:\r\nKorisniku je pridružena narudžba i nije ga moguće obrisati!"_qs});
    QCOMPARE(k.recordCount(), prije);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Korisnici WHERE id = ?"_qs, {sNarudzbom}).toInt(), 1);

    // Another refusal is told in the database's words.
    s.host.messages.clear();
    QVERIFY(k.locate(u"id"_qs, bez));
    // query_only makes SQLite refuse writes, which gives a failure that has nothing to do with
    // orders. It has to be switched off again before the last delete, which would otherwise fail
    // too.
    s.data.Baza.execute(u"PRAGMA query_only = 1"_qs);
    QVERIFY_THROWS_EXCEPTION(db::Abort, k.remove());
    s.data.Baza.execute(u"PRAGMA query_only = 0"_qs);
    QCOMPARE(s.host.messages.size(), 1);
    QVERIFY2(s.host.messages.first().contains(u"readonly"_qs, Qt::CaseInsensitive), qPrintable(s.host.messages.first()));
    QCOMPARE(k.recordCount(), prije);

    // One without orders goes.
    k.remove();
    QCOMPARE(k.recordCount(), prije - 1);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Korisnici WHERE id = ?"_qs, {bez}).toInt(), 0);
}

void TstNarudzbe::spremanjeKupca_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("korisnik");
    QTest::addColumn<bool>("samoCitanje");
    QTest::addColumn<QString>("poruka");   // empty: saved
    // The duplicate is told from the database's own error text, which names the unique index.
    for (const auto& [baza, naziv] : kObjeBaze) {
        QTest::addRow("%s, e-mail taken", naziv) << baza << u"ana@primjer.hr"_qs << u"nova"_qs << false
                                                 << u"Greška:\r\nE-mail adresa se već koristi u bazi!"_qs;
        // The address differs from the stored one in letter case only; the unique index has to
        // treat the two as equal on both databases.
        QTest::addRow("%s, e-mail taken in other case", naziv) << baza << u"ANA@primjer.hr"_qs << u"nova"_qs << false
                                                               << u"Greška:\r\nE-mail adresa se već koristi u bazi!"_qs;
        QTest::addRow("%s, user name taken", naziv) << baza << u"nova@primjer.hr"_qs << u"ana"_qs << false
                                                    << u"Greška:\r\nKorisničko ime se već koristi u bazi!"_qs;
        QTest::addRow("%s, both free", naziv) << baza << u"nova@primjer.hr"_qs << u"nova"_qs << false << QString();
    }
    // Only for the embedded database, since query_only is a command of SQLite. The expected text
    // is just a fragment, which the test looks for inside the message in any letter case.
    QTest::newRow("ugrađena, other failure") << db::Backend::Sqlite << u"nova@primjer.hr"_qs << u"nova"_qs << true << u"readonly"_qs;
}

void TstNarudzbe::spremanjeKupca()
{
    QFETCH(db::Backend, baza);
    QFETCH(QString, email);
    QFETCH(QString, korisnik);
    QFETCH(bool, samoCitanje);
    QFETCH(QString, poruka);
    DataShop s(baza);
    dodajKupca(s, u"ana@primjer.hr"_qs, u"ana"_qs);
    const int prije = s.izBaze(u"SELECT COUNT(*) FROM Korisnici"_qs).toInt();
    Dataset& k = *s.data.Korisnici;
    k.open();
    k.append();
    k.set(u"Email"_qs, email);
    k.set(u"UserName"_qs, korisnik);
    if (samoCitanje) s.data.Baza.execute(u"PRAGMA query_only = 1"_qs);
    if (poruka.isEmpty()) {
        k.post();
        QVERIFY(s.host.messages.isEmpty());
        QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Korisnici"_qs).toInt(), prije + 1);
        QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Korisnici WHERE Email = ? AND UserName = ?"_qs, {email, korisnik}).toInt(), 1);
        return;
    }
    QVERIFY_THROWS_EXCEPTION(db::Abort, k.post());
    if (samoCitanje) s.data.Baza.execute(u"PRAGMA query_only = 0"_qs);
    QCOMPARE(s.host.messages.size(), 1);
    if (samoCitanje)
        QVERIFY2(s.host.messages.first().contains(poruka, Qt::CaseInsensitive), qPrintable(s.host.messages.first()));
    else
        QCOMPARE(s.host.messages.first(), poruka);
    // The row stays in edit with what was typed; nothing is written.
    QCOMPARE(k.state(), Dataset::State::Insert);
    QCOMPARE(k.value(u"Email"_qs).toString(), email);
    QCOMPARE(k.value(u"UserName"_qs).toString(), korisnik);
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM Korisnici"_qs).toInt(), prije);
}

void TstNarudzbe::popisKupaca()
{
    DataShop s;
    for (int i = 0; i < 5; ++i) dodajKupca(s, u"k%1@primjer.hr"_qs.arg(i), u"k%1"_qs.arg(i));
    const int svi = s.izBaze(u"SELECT COUNT(*) FROM Korisnici"_qs).toInt();
    const int prvi = s.izBaze(u"SELECT MIN(id) FROM Korisnici"_qs).toInt();
    Dataset& k = *s.data.Korisnici;
    k.setParam(u"Koliko"_qs, 2);
    k.open();
    QCOMPARE(k.recordCount(), 2);
    QCOMPARE(k.valueAt(0, u"id"_qs).toInt(), prvi);
    QCOMPARE(s.host.commands.value(u"GExportKorisnikaXLS"_qs), true);
    k.close();
    // Reading the shop parameters at login sets the list back to a thousand.
    s.data.Parametri->open();
    k.open();
    QCOMPARE(k.recordCount(), std::min(svi, 1000));
}

void TstNarudzbe::narudzbaOsvjezena()
{
    DataShop s;
    s.data.OrderHead->setParam(u"Id"_qs, 1);
    s.data.OrderHead->open();
    QVERIFY(!s.data.OrderHead->isEmpty());
    Dataset& o = *s.data.OrderHead;
    const QVariant id = o.value(u"id"_qs);
    // The change is made straight in the table, behind the open dataset. refreshRecord has to
    // bring in the row and with it what depends on it: the computed mark of the note and the name
    // of the status, which must match OrderStatus.
    s.data.Baza.execute(u"UPDATE OrderHead SET Napomena = 'Hitno', Status = 2 WHERE id = ?"_qs, {id});
    o.refreshRecord();
    QCOMPARE(o.value(u"id"_qs), id);
    QCOMPARE(o.value(u"Napomena"_qs).toString(), u"Hitno"_qs);
    QCOMPARE(o.value(u"NapomenaIkona"_qs).toInt(), 1);
    QCOMPARE(o.value(u"OrderStatus"_qs).toString(), s.izBaze(u"SELECT Naziv FROM OrderStatus WHERE id = 2"_qs).toString());
}


void TstNarudzbe::noviKupacIzvanPrvihRedova_data()
{
    QTest::addColumn<db::Backend>("baza");
    for (const auto& [baza, naziv] : kObjeBaze) QTest::addRow("%s", naziv) << baza;
}

// The list shows the first `Koliko` customers; one added after them stays in it when read again.
void TstNarudzbe::noviKupacIzvanPrvihRedova()
{
    QFETCH(db::Backend, baza);
    DataShop s(baza);
    // Two customers come first so that a limit of 1 leaves someone out. The later customer is
    // therefore outside the first row, and a plain second reading with that limit would lose it.
    dodajKupca(s, u"ana@primjer.hr"_qs, u"ana"_qs);
    dodajKupca(s, u"iva@primjer.hr"_qs, u"iva"_qs);
    Dataset& k = *s.data.Korisnici;
    k.param(u"Koliko"_qs, 1);
    k.open();
    QCOMPARE(k.recordCount(), 1);
    k.append();
    k.set(u"Email"_qs, u"novi@primjer.hr"_qs);
    k.set(u"UserName"_qs, u"novi"_qs);
    k.post();
    const QVariant id = k.value(u"id"_qs);
    QCOMPARE(id.toInt(), s.izBaze(u"SELECT MAX(id) FROM Korisnici"_qs).toInt());
    k.refreshRecord();
    // One row within the limit and the new customer beside it make 2.
    QCOMPARE(k.recordCount(), 2);
    QCOMPARE(k.value(u"id"_qs).toInt(), id.toInt());
    QCOMPARE(k.value(u"Email"_qs).toString(), u"novi@primjer.hr"_qs);
}

QTEST_GUILESS_MAIN(TstNarudzbe)
#include "tst_narudzbe.moc"
