// The order commands of the program (data/Narudzbe) on the demo shop, on the embedded database
// and on SQL Server (the test server in front of the same file), the rows checked afterwards; the
// embedded order procedures the commands and the screens call; the demo shop's orders.
#include "data/Narudzbe.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "support/DataShop.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

using db::Backend;

namespace {

// One row of the shop file as name -> value.
QVariantMap red(DataShop& s, const QString& sql, const QVariantList& params = {})
{
    // The row is read through s.datoteka(), the shop file itself, whichever database the command
    // under test ran on. Only the first row is used, so the query should name a single record.
    const db::ResultSet rs = s.datoteka().query(sql, params);
    QVariantMap m;
    // An empty map means that no row was found. Callers test it with isEmpty(), for instance to
    // prove that no mail was recorded.
    if (rs.isEmpty()) return m;
    for (int c = 0; c < rs.columns.count(); ++c) m.insert(rs.columns.name(c), rs.value(0, c));
    return m;
}

// Reads one number, usually a count. toInt() turns NULL and text that is no number into 0, so a
// result of 0 does not tell a missing value from a real zero.
int broj(DataShop& s, const QString& sql, const QVariantList& params = {})
{
    return s.izBaze(sql, params).toInt();
}

// For tests whose rows differ only by the database. The column has to exist before the caller's
// first addRow(), because QTest fills columns in the order they were added.
void dodajRedoveBaza()
{
    QTest::addColumn<Backend>("baza");
}

}  // namespace

// QTest runs each slot with the rows of its _data partner, if it has one. Every test builds its
// own DataShop, and the expected values count on untouched demo data: order 8 is delivered in one
// test and cancelled in another, and cart 1 is used up by two rows of the same test. Sharing one
// shop between rows would make the results depend on the order of running.
class TstProceduresNarudzbe : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The procedures must be registered by then, since the tests
    // reach them by name through db::StoredProc.
    void initTestCase() { embedded::registerProcedures(); }

    void demoOrders();

    // The program's commands, on both databases.
    void dostava_data();
    void dostava();
    void otkaz_data();
    void otkaz();
    void brisanje_data();
    void brisanje();
    void skupniStatus_data();
    void skupniStatus();
    void mail_data();
    void mail();
    void novaIKopija_data();
    void novaIKopija();
    void uMedjuvremenu_data();
    void uMedjuvremenu();

    // The embedded procedures of the screens.
    void kopijaCijela();
    void xmlIzvoz();
    void narucivanje_data();
    void narucivanje();
    void kosarice_data();
    void kosarice();
    void korisnickaProcedura();
    void kodPreuzimanja();
};

// The demo shop shows an order in every state the list and the card tell apart.
void TstProceduresNarudzbe::demoOrders()
{
    DataShop s;
    // The status is passed as the failure message, so a gap in the demo data names the status that
    // is missing.
    for (int status = 1; status <= 7; ++status)
        QVERIFY2(broj(s, u"SELECT count(*) FROM OrderHead WHERE Status = ?"_qs, {status}) >= 1, qPrintable(QString::number(status)));
    // Each pair is a label for the failure message and a condition that is put after WHERE as it
    // stands. The other tests pick their orders by fixed id, so demo data edited without care
    // shows up here first.
    const QList<QPair<const char*, QString>> slucajevi = {
        {"delivered", u"Shipped = 1 AND ShippedDate IS NOT NULL"_qs},
        {"cancelled", u"Canceled = 1 AND CanceledDate IS NOT NULL"_qs},
        {"open", u"Canceled = 0 AND Shipped = 0"_qs},
        {"group buy", u"GroupOn = 1"_qs},
        {"wholesale", u"WholeSale = 1"_qs},
        {"uploaded invoice", u"Account <> ''"_qs},
        {"empty language", u"COALESCE(Jezik, '') = ''"_qs},
        {"customer's note", u"Napomena <> ''"_qs},
        {"older than 30 days", u"Datum < datetime('now', 'localtime', '-30 days')"_qs},
        {"open downloadable line", u"Shipped = 0 AND id IN (SELECT OrderId FROM OrderItem WHERE Download = 1 AND Active = 1 "
                                   "AND DownNum > 0 AND StopDate IS NOT NULL)"_qs},
        {"gift line", u"id IN (SELECT OrderId FROM OrderItem WHERE Gift = 1)"_qs},
    };
    // At least one match is enough; one order may satisfy several conditions, for example a
    // delivered group buy.
    for (const auto& [naziv, uvjet] : slucajevi)
        QVERIFY2(broj(s, u"SELECT count(*) FROM OrderHead WHERE "_qs + uvjet) >= 1, naziv);
    // Every order is of the last year.
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderHead WHERE Datum < datetime('now', 'localtime', '-365 days')"_qs), 0);
    // A delivered downloadable line has its code; an open one gets it on delivery.
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderItem i JOIN OrderHead h ON h.id = i.OrderId "
                     "WHERE i.Download = 1 AND (h.Shipped = 1) <> (length(i.Code) = 40)"_qs),
             0);
}

// ------------------------------------------------------------------ delivery

void TstProceduresNarudzbe::dostava_data()
{
    QTest::addColumn<Backend>("baza");
    QTest::addColumn<int>("id");
    // True when the command must leave the order alone and report that instead of throwing.
    QTest::addColumn<bool>("preskoceno");
    QTest::addColumn<bool>("bodovi");   // a point per whole 10 of the total for the customer
    // How many download codes the delivery must report: one for each line that is downloadable, so
    // 0 for orders without such lines.
    QTest::addColumn<int>("kodova");
    for (const auto& [baza, ime] : kObjeBaze) {
        QTest::addRow("%s: retail, a downloadable line", ime) << baza << 5 << false << true << 1;
        QTest::addRow("%s: group buy", ime) << baza << 8 << false << true << 0;
        QTest::addRow("%s: wholesale earns no points", ime) << baza << 10 << false << false << 0;
        // Orders 4 and 3 are the two reasons for skipping, cancelled and already delivered.
        // Neither may earn points, or a repeated delivery would credit the customer twice.
        QTest::addRow("%s: cancelled", ime) << baza << 4 << true << false << 0;
        QTest::addRow("%s: delivered before", ime) << baza << 3 << true << false << 0;
    }
}

void TstProceduresNarudzbe::dostava()
{
    QFETCH(Backend, baza);
    QFETCH(int, id);
    QFETCH(bool, preskoceno);
    QFETCH(bool, bodovi);
    QFETCH(int, kodova);
    DataShop s(baza);
    // The whole row is kept, not only the columns delivery writes, so that a skipped order can be
    // compared column by column at the end.
    const QVariantMap prije = red(s, u"SELECT * FROM OrderHead WHERE id = ?"_qs, {id});
    const int kupac = prije.value(u"KorisnikId"_qs).toInt();
    // COALESCE makes a customer who has no points yet start from 0, so the sum below works for
    // them too.
    const double bodoviPrije = s.izBaze(u"SELECT COALESCE(Points, 0) FROM Korisnici WHERE id = ?"_qs, {kupac}).toDouble();
    const int zapisaPrije = broj(s, u"SELECT count(*) FROM UserPoints"_qs);
    // group_concat leaves out NULLs, so a line without a code is written as '-'. A code added to
    // or lost from any line then changes the text.
    const QString kodovi = u"SELECT group_concat(COALESCE(Code, '-'), '|') FROM OrderItem WHERE OrderId = ?"_qs;
    const QString kodoviPrije = s.izBaze(kodovi, {id}).toString();

    data::IshodDostave ishod;
    // A database error becomes a test failure with its own message. QFAIL returns from the test,
    // so the checks below run only after a command that succeeded.
    try {
        ishod = data::dostaviNarudzbu(s.data.Baza, id);
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(ishod.preskoceno, preskoceno);
    QCOMPARE(ishod.kodova, kodova);
    const QVariantMap poslije = red(s, u"SELECT * FROM OrderHead WHERE id = ?"_qs, {id});
    // Part tens are dropped: a total of 259.90 gives 25.99, floored to 25 points. Where bodovi is
    // false the expected gain is 0, and the same checks then prove that the balance did not move.
    const int dodano = bodovi ? int(std::floor(prije.value(u"SveUkupno"_qs).toDouble() / 10.0)) : 0;
    // Guards the demo data: an order under 10 would earn 0 points, and a delivery that forgot the
    // points would pass unnoticed.
    QVERIFY(!bodovi || dodano > 0);
    QCOMPARE(s.izBaze(u"SELECT COALESCE(Points, 0) FROM Korisnici WHERE id = ?"_qs, {kupac}).toDouble(), bodoviPrije + dodano);
    // The points record grows by one row only if points were earned; a wholesale or skipped order
    // must not leave a record of zero points.
    QCOMPARE(broj(s, u"SELECT count(*) FROM UserPoints"_qs), zapisaPrije + (dodano > 0 ? 1 : 0));
    if (preskoceno) {
        // The full comparison also catches a refreshed ShippedDate, which a check of Shipped and
        // Status alone would miss on an order delivered before.
        QCOMPARE(poslije, prije);
        QCOMPARE(s.izBaze(kodovi, {id}).toString(), kodoviPrije);
        return;
    }
    QCOMPARE(poslije.value(u"Shipped"_qs).toInt(), 1);
    QCOMPARE(poslije.value(u"Status"_qs).toInt(), 5);
    // The time is checked against now with oko() and not for equality, as the clock has moved on
    // since the command wrote it.
    QVERIFY(oko(poslije.value(u"ShippedDate"_qs), QDateTime::currentDateTime()));
    QCOMPARE(ishod.DodanIznos, dodano);
    // The reported total is the new balance in whole points: with 40 before and 25 added the
    // command must return 65, matching what was stored for the customer above.
    QCOMPARE(ishod.UkupanIznos, int(bodoviPrije) + dodano);
    if (dodano > 0)
        QCOMPARE(broj(s, u"SELECT Points FROM UserPoints WHERE OrderId = ? AND KorisnikId = ?"_qs, {id, kupac}), dodano);
    // Each downloadable line got a code of 40 letters and digits; the others kept none.
    const db::ResultSet linije = s.datoteka().query(u"SELECT Download, Code FROM OrderItem WHERE OrderId = ?"_qs, {id});
    // Static, so the expression is compiled once and not again for every data row.
    static const QRegularExpression kod(u"^[A-Z0-9]{40}$"_qs);
    for (int r = 0; r < linije.size(); ++r) {
        // The code is tied to the Download flag line by line; the count in ishod.kodova alone
        // would not show a code that landed on the wrong line.
        if (linije.value(r, 0).toInt() == 1)
            QVERIFY2(kod.match(linije.value(r, 1).toString()).hasMatch(), qPrintable(linije.value(r, 1).toString()));
        else
            QVERIFY(linije.value(r, 1).isNull());
    }
}

// ------------------------------------------------------------------ cancellation, deletion, status

void TstProceduresNarudzbe::otkaz_data()
{
    QTest::addColumn<Backend>("baza");
    QTest::addColumn<int>("id");
    // The value otkaziNarudzbu must return. False is the answer for an order that cannot be
    // cancelled; it is not an error and must not throw.
    QTest::addColumn<bool>("otkazana");
    for (const auto& [baza, ime] : kObjeBaze) {
        QTest::addRow("%s: open", ime) << baza << 1 << true;
        // A group buy is cancelled like any other open order; this is the same order that the
        // delivery test ships in its own shop.
        QTest::addRow("%s: group buy, from the list", ime) << baza << 8 << true;
        QTest::addRow("%s: delivered", ime) << baza << 3 << false;
        QTest::addRow("%s: cancelled before", ime) << baza << 4 << false;
    }
}

void TstProceduresNarudzbe::otkaz()
{
    QFETCH(Backend, baza);
    QFETCH(int, id);
    QFETCH(bool, otkazana);
    DataShop s(baza);
    const QVariantMap prije = red(s, u"SELECT * FROM OrderHead WHERE id = ?"_qs, {id});
    // Starts as false, the refused value, so an expected cancellation passes only if the command
    // really returned true.
    bool ishod = false;
    try {
        ishod = data::otkaziNarudzbu(s.data.Baza, id);
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(ishod, otkazana);
    const QVariantMap poslije = red(s, u"SELECT * FROM OrderHead WHERE id = ?"_qs, {id});
    // For a refused order the whole row must be as before. On the order cancelled earlier this
    // also keeps its first CanceledDate.
    if (!otkazana) {
        QCOMPARE(poslije, prije);
        return;
    }
    QCOMPARE(poslije.value(u"Canceled"_qs).toInt(), 1);
    // Cancelling sets the flag, the status and the date together; the list and the conditions in
    // the demo data look at Canceled as well as Status, so none of them may lag behind.
    QCOMPARE(poslije.value(u"Status"_qs).toInt(), 7);
    QVERIFY(oko(poslije.value(u"CanceledDate"_qs), QDateTime::currentDateTime()));
    // Cancelling must not touch the delivery flag.
    QCOMPARE(poslije.value(u"Shipped"_qs), prije.value(u"Shipped"_qs));
}

void TstProceduresNarudzbe::brisanje_data()
{
    QTest::addColumn<Backend>("baza");
    QTest::addColumn<int>("id");
    // Whether the order may be deleted, which goes by its status in these rows: 3 and 7 go, 2 and
    // 5 stay.
    QTest::addColumn<bool>("obrisana");
    for (const auto& [baza, ime] : kObjeBaze) {
        QTest::addRow("%s: status 3", ime) << baza << 2 << true;
        QTest::addRow("%s: status 7", ime) << baza << 4 << true;
        QTest::addRow("%s: status 2 stays", ime) << baza << 5 << false;
        QTest::addRow("%s: status 5 stays", ime) << baza << 3 << false;
    }
}

void TstProceduresNarudzbe::brisanje()
{
    QFETCH(Backend, baza);
    QFETCH(int, id);
    QFETCH(bool, obrisana);
    DataShop s(baza);
    const int narudzbi = broj(s, u"SELECT count(*) FROM OrderHead"_qs);
    const int linija = broj(s, u"SELECT count(*) FROM OrderItem"_qs);
    // Counted before the deletion, since afterwards the order's own lines can no longer be told
    // from lines that never existed.
    const int svojih = broj(s, u"SELECT count(*) FROM OrderItem WHERE OrderId = ?"_qs, {id});
    QString poruka;
    try {
        data::obrisiNarudzbu(s.data.Baza, id);
    } catch (const db::DbError& e) {
        // The message is kept and not failed on, because for half of the rows the refusal is the
        // expected result.
        poruka = e.message();
    }
    // Deletion refuses by throwing, unlike cancellation, which returns false. The text must be
    // exactly kNeMozeBrisati; an empty text stands for success, so any other database error fails
    // here too.
    QCOMPARE(poruka, obrisana ? QString() : QString::fromUtf8(data::kNeMozeBrisati));
    // The total and the single id are checked together: the total shows that no other order went,
    // the id that the right one did.
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderHead"_qs), narudzbi - (obrisana ? 1 : 0));
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderHead WHERE id = ?"_qs, {id}), obrisana ? 0 : 1);
    // An order of two lines must lower the total by exactly two: fewer would leave lines without
    // an order, more would take them from another one.
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderItem"_qs), linija - (obrisana ? svojih : 0));
}

void TstProceduresNarudzbe::skupniStatus_data()
{
    dodajRedoveBaza();
    for (const auto& [baza, ime] : kObjeBaze) QTest::addRow("%s", ime) << baza;
}

// The chosen orders, delivered ones too, get the status; the others keep theirs.
void TstProceduresNarudzbe::skupniStatus()
{
    QFETCH(Backend, baza);
    DataShop s(baza);
    // Writes all orders into one text such as "1:1 2:3 3:5 4:7". The inner ORDER BY fixes the
    // sequence, so the texts from before and after can be compared directly.
    const QString statusi = u"SELECT group_concat(id || ':' || Status, ' ') FROM (SELECT id, Status FROM OrderHead ORDER BY id)"_qs;
    QString ocekivano = s.izBaze(statusi).toString();
    // The replacements below do nothing when their text is absent. This check makes changed demo
    // statuses fail here with a clear cause.
    for (const char* promjena : {"1:1", "3:5", "14:3"})
        QVERIFY(ocekivano.contains(QString::fromLatin1(promjena)));
    // Blanks mark off the entries. Order 1 opens the text, so it has no blank in front, and order
    // 14 may close it, so none is asked for behind. Every other entry is left as read, which is
    // what proves that the other orders kept their status.
    ocekivano.replace(u"1:1 "_qs, u"1:6 "_qs).replace(u" 3:5 "_qs, u" 3:6 "_qs).replace(u" 14:3"_qs, u" 14:6"_qs);
    int n = 0;
    try {
        // The ids are given out of order on purpose; the result may not depend on the sequence in
        // which orders were picked.
        n = data::postaviStatus(s.data.Baza, 6, {14, 1, 3});
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    // The returned number is that of the orders changed, here all three, the delivered order 3
    // included.
    QCOMPARE(n, 3);
    QCOMPARE(s.izBaze(statusi).toString(), ocekivano);
}

// ------------------------------------------------------------------ mails

void TstProceduresNarudzbe::mail_data()
{
    QTest::addColumn<Backend>("baza");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("vrsta");        // data::MailNarudzbe
    // The mail kind stored in OrderMail, which is not the value of vrsta: confirmation,
    // cancellation and unpaid are all recorded as 0, and only the status mail as 1.
    QTest::addColumn<int>("vrstaMaila");   // recorded; -1 nothing sent
    // The status stored with the mail, not always the order's own: the cancellation of order 4 is
    // recorded with 0 although that order has status 7, and the unpaid mail of order 14 with 2
    // although it has status 3.
    QTest::addColumn<int>("status");       // recorded
    QTest::addColumn<QVariant>("msgText");
    // A null variant stands for a command that returns no message, which is kept apart from an
    // empty text.
    const QVariant nista;
    for (const auto& [baza, ime] : kObjeBaze) {
        QTest::addRow("%s: confirmation", ime) << baza << 1 << int(data::MailNarudzbe::Potvrda) << 0 << 1 << nista;
        QTest::addRow("%s: cancellation", ime) << baza << 4 << int(data::MailNarudzbe::Otkaz) << 0 << 0 << nista;
        QTest::addRow("%s: unpaid", ime) << baza << 14 << int(data::MailNarudzbe::Neplaceno) << 0 << 2 << nista;
        QTest::addRow("%s: status told to the customer", ime)
            << baza << 6 << int(data::MailNarudzbe::Status) << 1 << 4 << QVariant(u"Kupcu je poslan mail o statusu narudžbe."_qs);
        // Here the command sends nothing and says so in its answer; it is neither an error nor a
        // silent skip.
        QTest::addRow("%s: status not told", ime)
            << baza << 2 << int(data::MailNarudzbe::Status) << -1 << 3 << QVariant(u"Status narudžbe se ne šalje kupcu."_qs);
    }
}

void TstProceduresNarudzbe::mail()
{
    QFETCH(Backend, baza);
    QFETCH(int, id);
    QFETCH(int, vrsta);
    QFETCH(int, vrstaMaila);
    QFETCH(int, status);
    QFETCH(QVariant, msgText);
    DataShop s(baza);
    // Clears what the demo data may already hold, so a set flag or a date found later can come
    // only from this command.
    s.uBazu(u"UPDATE OrderHead SET EmailSend = 0, EmailSendDate = NULL WHERE id = ?"_qs, {id});
    // Read after the clearing, because the command takes the order as a row and not as an id; a
    // row from before would hand it the old mail flag.
    const QVariantMap narudzba = red(s, u"SELECT * FROM OrderHead WHERE id = ?"_qs, {id});
    QVariant odgovor;
    try {
        odgovor = data::posaljiMailNarudzbe(s.data.Baza, narudzba, data::MailNarudzbe(vrsta));
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    // First whether there is a message at all, then its text. Comparing texts alone would let a
    // null answer pass as an empty one.
    QCOMPARE(odgovor.isNull(), msgText.isNull());
    if (!msgText.isNull()) QCOMPARE(odgovor.toString(), msgText.toString());
    const QVariantMap poslije = red(s, u"SELECT EmailSend, EmailSendDate FROM OrderHead WHERE id = ?"_qs, {id});
    const QVariantMap poslano = red(s, u"SELECT * FROM OrderMail WHERE OrderId = ?"_qs, {id});
    // Nothing sent means no record and no mark on the order. Marking it would claim a mail the
    // customer never got.
    if (vrstaMaila < 0) {
        QVERIFY(poslano.isEmpty());
        QCOMPARE(poslije.value(u"EmailSend"_qs).toInt(), 0);
        return;
    }
    // Counts the whole table, so a second mail or one recorded for another order fails as well.
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderMail"_qs), 1);
    QCOMPARE(poslano.value(u"VrstaMaila"_qs).toInt(), vrstaMaila);
    QCOMPARE(poslano.value(u"Status"_qs).toInt(), status);
    // The recorded address and link must be those of the order, since they are what the customer
    // was sent.
    QCOMPARE(poslano.value(u"Email"_qs), narudzba.value(u"Email"_qs));
    QCOMPARE(poslano.value(u"OrderLink"_qs), narudzba.value(u"OrderLink"_qs));
    QCOMPARE(poslije.value(u"EmailSend"_qs).toInt(), 1);
    QVERIFY(oko(poslije.value(u"EmailSendDate"_qs), QDateTime::currentDateTime()));
}

// ------------------------------------------------------------------ new orders

void TstProceduresNarudzbe::novaIKopija_data()
{
    dodajRedoveBaza();
    for (const auto& [baza, ime] : kObjeBaze) QTest::addRow("%s", ime) << baza;
}

// A new order belongs to the picked customer; a copy is a new open order of today with the
// original's lines, the original left as it was.
void TstProceduresNarudzbe::novaIKopija()
{
    QFETCH(Backend, baza);
    DataShop s(baza);
    const QString guid = s.izBaze(u"SELECT CustomerGUID FROM Korisnici WHERE id = 2"_qs).toString();
    // The highest id before anything is added. The new order is expected right after it and the
    // copy after that, so the two commands below must stay in this sequence.
    const int najveci = broj(s, u"SELECT max(id) FROM OrderHead"_qs);
    QVariant nova, kopija;
    try {
        nova = data::novaNarudzba(s.data.Baza, 2, guid);
        kopija = data::klonirajNarudzbu(s.data.Baza, 9);
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(nova.toInt(), najveci + 1);
    const QVariantMap n = red(s, u"SELECT KorisnikId, KorisnikGUID, Rate FROM OrderHead WHERE id = ?"_qs, {nova});
    QCOMPARE(n.value(u"KorisnikId"_qs).toInt(), 2);
    QCOMPARE(n.value(u"KorisnikGUID"_qs).toString(), guid);
    QCOMPARE(n.value(u"Rate"_qs).toInt(), 0);

    QCOMPARE(kopija.toInt(), najveci + 2);
    // The original is read after the copying, so the checks on it at the end show whether copying
    // changed it.
    const QVariantMap o = red(s, u"SELECT * FROM OrderHead WHERE id = 9"_qs);
    const QVariantMap k = red(s, u"SELECT * FROM OrderHead WHERE id = ?"_qs, {kopija});
    QCOMPARE(k.value(u"Status"_qs).toInt(), 1);
    QCOMPARE(k.value(u"Canceled"_qs).toInt(), 0);
    QCOMPARE(k.value(u"Shipped"_qs).toInt(), 0);
    QVERIFY(k.value(u"ShippedDate"_qs).isNull());
    // Only the day is compared; the time of the copy cannot be known exactly.
    QCOMPARE(data::datumVrijeme(k.value(u"Datum"_qs)).date(), QDate::currentDate());
    for (const char* isto : {"KorisnikId", "KorisnikGUID", "PuniNaziv", "Email", "SveUkupno", "Ukupno", "DostavaId", "PlacanjeId"})
        QCOMPARE(k.value(QString::fromLatin1(isto)), o.value(QString::fromLatin1(isto)));
    // These two identify an order, so the copy needs its own. A shared OrderLink would lead to two
    // orders.
    for (const char* novo : {"OrderGUID", "OrderLink"}) {
        QVERIFY(!k.value(QString::fromLatin1(novo)).toString().isEmpty());
        QVERIFY(k.value(QString::fromLatin1(novo)) != o.value(QString::fromLatin1(novo)));
    }
    // Puts the lines into one text of article, quantity and total in the order of their ids, so a
    // missing, doubled or reordered line shows up in one comparison.
    const QString linije = u"SELECT group_concat(Sifra || ' ' || Kolicina || ' ' || Ukupno, '|') FROM "
                           "(SELECT * FROM OrderItem WHERE OrderId = ? ORDER BY id)"_qs;
    QCOMPARE(s.izBaze(linije, {kopija}).toString(), s.izBaze(linije, {9}).toString());
    // Codes and delivery marks belong to the original's delivery; the copy is open and has to earn
    // its own.
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderItem WHERE OrderId = ? AND (Code IS NOT NULL OR Delivered <> 0)"_qs, {kopija}), 0);
    // The lines that carry the copy's new GUID must be as many as the original has, so none was
    // left with the old GUID.
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderItem WHERE OrderId = ? AND OrderGUID = ?"_qs, {kopija, k.value(u"OrderGUID"_qs)}),
             broj(s, u"SELECT count(*) FROM OrderItem WHERE OrderId = 9"_qs));
    QCOMPARE(o.value(u"Shipped"_qs).toInt(), 1);
    // Shows that the original still has its code, and with it that the check for codes on the copy
    // had something to find.
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderItem WHERE OrderId = 9 AND Code IS NOT NULL"_qs), 1);
}

// ------------------------------------------------------------------ changed meanwhile

void TstProceduresNarudzbe::uMedjuvremenu_data()
{
    QTest::addColumn<Backend>("baza");
    QTest::addColumn<QString>("drugi");        // what someone else did meanwhile
    // The fields the command must report: those edited here that no longer hold in the database
    // what was loaded.
    QTest::addColumn<QStringList>("polja");
    for (const auto& [baza, ime] : kObjeBaze) {
        QTest::addRow("%s: nobody", ime) << baza << QString() << QStringList{};
        QTest::addRow("%s: the same field", ime) << baza << u"UPDATE OrderHead SET Carrier = 'Drugi prijevoznik' WHERE id = 1"_qs
                                                 << QStringList{u"Carrier"_qs};
        // Someone else's change to a field that is not edited here is no conflict, so the list
        // stays empty.
        QTest::addRow("%s: another field", ime) << baza << u"UPDATE OrderHead SET Status = 2 WHERE id = 1"_qs << QStringList{};
        // With the row gone every edited field is reported, both Carrier and CarrierSlip, as there
        // is nothing left to save them into.
        QTest::addRow("%s: the order deleted", ime) << baza << u"DELETE FROM OrderHead WHERE id = 1"_qs
                                                    << QStringList{u"Carrier"_qs, u"CarrierSlip"_qs};
    }
}

void TstProceduresNarudzbe::uMedjuvremenu()
{
    QFETCH(Backend, baza);
    QFETCH(QString, drugi);
    QFETCH(QStringList, polja);
    DataShop s(baza);
    db::Dataset& d = *s.data.OrderHead;
    // The parameter has to be set before open(), which runs the query with it.
    d.setParam(u"Id"_qs, 1);
    QStringList promijenjeno;
    try {
        d.open();
        QVERIFY(d.locate(u"id"_qs, 1));
        d.edit();
        d.set(u"Carrier"_qs, u"Brza pošta d.o.o."_qs);
        d.set(u"CarrierSlip"_qs, u"BP000111HR"_qs);
        // The other change comes after the row was loaded and edited but before anything is
        // posted. Done earlier, it would already be part of the loaded values and no conflict
        // could arise.
        if (!drugi.isEmpty()) s.uBazu(drugi);
        promijenjeno = data::promijenjenoUMedjuvremenu(s.data.Baza, d, u"OrderHead"_qs);
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(promijenjeno, polja);
    // Drops the pending edits, so the shop is not closed with a row still in editing.
    d.cancel();
}

// ------------------------------------------------------------------ the embedded procedures

// The embedded copy takes every column of the order and its lines, not only the main ones.
void TstProceduresNarudzbe::kopijaCijela()
{
    DataShop s;
    // Fills columns that must come out blank or zero in the copy. Were they empty in the original
    // too, the checks below would pass even if they had been copied.
    s.uBazu(u"UPDATE OrderHead SET Invoice = 'WEB-7', CarrierSlip = 'BP1', Account = 'r.pdf', naruceno = 1 WHERE id = 7"_qs);
    db::StoredProc p(s.data.Baza, u"POrder_Clone"_qs);
    p.in(u"OrderId"_qs, 7);
    const int kopija = p.rows().value(0, u"OrderId"_qs).toInt();
    // What the original's history was is not copied.
    const QStringList nova = {u"id"_qs, u"OrderGUID"_qs, u"OrderLink"_qs, u"Datum"_qs, u"Status"_qs};
    // These must be NULL in the copy, since they tell of the original's invoice, shipment and
    // mail.
    const QStringList prazna = {u"EmailSendDate"_qs, u"Invoice"_qs, u"CarrierSlip"_qs, u"Account"_qs};
    const QVariantMap o = red(s, u"SELECT * FROM OrderHead WHERE id = 7"_qs), k = red(s, u"SELECT * FROM OrderHead WHERE id = ?"_qs, {kopija});
    // Goes through the columns the table really has and not through a fixed list. A column added
    // to OrderHead later is therefore expected to be copied unless it is named in one of the
    // exceptions.
    for (auto it = o.cbegin(); it != o.cend(); ++it) {
        if (nova.contains(it.key())) continue;
        if (prazna.contains(it.key())) QVERIFY2(k.value(it.key()).isNull(), qPrintable(it.key()));
        else if (it.key() == u"EmailSend"_qs || it.key() == u"naruceno"_qs) QCOMPARE(k.value(it.key()).toInt(), 0);
        else QVERIFY2(k.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    // The gift mark and the note stand for the less used columns of a line; exactly one line of
    // the copy must have both as in order 7.
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderItem WHERE OrderId = ? AND Gift = 1 AND Napomena = "
                     "(SELECT Napomena FROM OrderItem WHERE OrderId = 7 AND Gift = 1)"_qs,
                  {kopija}),
             1);
    // A missing order is refused, nothing is added.
    const int narudzbi = broj(s, u"SELECT count(*) FROM OrderHead"_qs);
    db::StoredProc nema(s.data.Baza, u"POrder_Clone"_qs);
    nema.in(u"OrderId"_qs, 999);
    // Must throw, and the count that follows shows that no half-made order was left behind.
    QVERIFY_THROWS_EXCEPTION(db::DbError, nema.exec());
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderHead"_qs), narudzbi);
}

// The XML of an order: its columns and lines as elements, texts escaped.
void TstProceduresNarudzbe::xmlIzvoz()
{
    DataShop s;
    // Holds characters with a meaning in XML, both kinds of quotes, the end mark of a CDATA
    // section and Croatian letters, so either way of writing text is put to the test.
    const QString napomena = u"<b>\"Hitno\" & 'odmah'</b> ]]> čćž"_qs;
    // Passed as a parameter, since the apostrophes in the note would end an SQL text.
    s.uBazu(u"UPDATE OrderHead SET Napomena = ? WHERE id = 14"_qs, {napomena});
    db::StoredProc p(s.data.Baza, u"Export_Order_XML"_qs);
    p.in(u"OrderId"_qs, 14);
    const db::ResultSet rs = p.rows();
    QCOMPARE(rs.size(), 1);
    const QString xml = rs.value(0, u"XMLExport"_qs).toString();

    QXmlStreamReader r(xml);
    // put is the stack of open elements. Its joined path tells the order's own id from an element
    // of the same name deeper down, such as inside a line.
    QStringList put, sifre;
    QString procitana, id, status;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            put << r.name().toString();
            const QString staza = put.join(u'/');
            // readElementText() reads on to the closing tag of the element and stops there, so the
            // text is taken whole even if the parser meets it in pieces.
            if (staza == u"Narudzba/Napomena"_qs) procitana = r.readElementText();
            else if (staza == u"Narudzba/id"_qs) id = r.readElementText();
            else if (staza == u"Narudzba/OrderStatus"_qs) status = r.readElementText();
            else if (staza == u"Narudzba/Stavke/Stavka/Sifra"_qs) sifre << r.readElementText();
            // After one of the reads above the reader already stands on the closing tag, and the
            // next readNext() moves past it. The name has to come off the stack here; left on, the
            // next element would be looked up as Narudzba/id/... and match nothing.
            if (r.isEndElement()) put.removeLast();
        } else if (r.isEndElement()) {
            put.removeLast();
        }
    }
    // The loop also ends when the XML is malformed, because atEnd() is true after an error.
    // Without this check a broken tail of the document could go unseen.
    QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
    QCOMPARE(procitana, napomena);
    QCOMPARE(id, u"14"_qs);
    // The export holds the name of the status, not its number; order 14 has status 3 in the demo
    // data.
    QCOMPARE(status, u"U obradi"_qs);
    QCOMPARE(sifre, (QStringList{u"A00008"_qs, u"A00170"_qs}));

    db::StoredProc nema(s.data.Baza, u"Export_Order_XML"_qs);
    nema.in(u"OrderId"_qs, 999);
    QVERIFY_THROWS_EXCEPTION(db::DbError, nema.exec());
}

void TstProceduresNarudzbe::narucivanje_data()
{
    QTest::addColumn<QString>("narudzbe");
    QTest::addColumn<int>("naruci");
    QTest::addColumn<bool>("odbijeno");
    // The rows are joined with | after sorting, so the values here must be written in sorted
    // order.
    QTest::addColumn<QString>("robe");        // Sifra Kolicina per row
    QTest::addColumn<QList<int>>("naruceno"); // orders marked afterwards (besides those marked before)
    // With naruci 0 the goods are listed and no order is marked, so the same list can be looked at
    // as often as needed.
    QTest::newRow("list only") << u"1,14"_qs << 0 << false << u"A00005 1|A00007 1|A00008 3|A00170 1"_qs << QList<int>{};
    QTest::newRow("list and mark") << u"14,1"_qs << 1 << false << u"A00005 1|A00007 1|A00008 3|A00170 1"_qs << QList<int>{1, 14};
    // Blanks around a number and empty pieces are passed over: " 2 , ,6" means orders 2 and 6.
    QTest::newRow("blanks and empty pieces") << u" 2 , ,6"_qs << 1 << false << u"A00002 1|A00012 1|A00015 2|A00023 1"_qs << QList<int>{2, 6};
    // One piece that is not a number refuses the whole call, so order 1 is not marked either,
    // although its own piece is valid.
    QTest::newRow("not a number") << u"1,14) OR (1=1"_qs << 1 << true << QString() << QList<int>{};
    // An empty selection is no error: no rows come back and nothing is marked, even when marking
    // is asked for.
    QTest::newRow("nothing selected") << QString() << 1 << false << QString() << QList<int>{};
}

// The goods of the chosen orders summed per article with their purchase price, supplier and unit.
void TstProceduresNarudzbe::narucivanje()
{
    QFETCH(QString, narudzbe);
    QFETCH(int, naruci);
    QFETCH(bool, odbijeno);
    QFETCH(QString, robe);
    QFETCH(QList<int>, naruceno);
    DataShop s;
    // The orders marked as ordered, by id. Some may be marked in the demo data already, so the
    // text is taken before and after.
    const QString oznaceni = u"SELECT group_concat(id) FROM (SELECT id FROM OrderHead WHERE naruceno = 1 ORDER BY id)"_qs;
    const QString prije = s.izBaze(oznaceni).toString();
    db::StoredProc p(s.data.Baza, u"POrder_Naruci"_qs);
    p.in(u"Narudzbe"_qs, narudzbe).in(u"Naruci"_qs, naruci);
    db::ResultSet rs;
    QString greska;
    try {
        rs = p.rows();
    } catch (const db::DbError& e) {
        greska = e.message();
    }
    if (odbijeno) {
        QVERIFY2(greska.contains(u"nije broj narudžbe"_qs), qPrintable(greska));
        QCOMPARE(s.izBaze(oznaceni).toString(), prije);
        return;
    }
    QCOMPARE(greska, QString());
    QStringList dobiveno;
    for (int r = 0; r < rs.size(); ++r) {
        // Going through double writes a whole quantity without decimals, so 3.0 becomes "3" as in
        // the expected text.
        dobiveno << rs.value(r, u"Sifra"_qs).toString() + u' ' + QString::number(rs.value(r, u"Kolicina"_qs).toDouble());
        // The expected details are read straight from the article. The LEFT JOINs keep an article
        // without a supplier or unit, whose name is then NULL on both sides.
        const QVariantMap a = red(s, u"SELECT a.artikl, a.Nabavna, a.Supplier, a.KateId, d.Naziv, m.Mjera FROM Artikli a "
                                     "LEFT JOIN Supplier d ON d.id = a.Supplier LEFT JOIN Mjera m ON m.id = a.Mjera WHERE a.sifra = ?"_qs,
                                  {rs.value(r, u"Sifra"_qs)});
        QCOMPARE(rs.value(r, u"Artikl"_qs), a.value(u"artikl"_qs));
        QCOMPARE(rs.value(r, u"Nabavna"_qs), a.value(u"Nabavna"_qs));
        QCOMPARE(rs.value(r, u"Supplier"_qs), a.value(u"Supplier"_qs));
        QCOMPARE(rs.value(r, u"Naziv"_qs), a.value(u"Naziv"_qs));
        QCOMPARE(rs.value(r, u"KateId"_qs), a.value(u"KateId"_qs));
        QCOMPARE(rs.value(r, u"Mjera"_qs), a.value(u"Mjera"_qs));
    }
    // The sequence of the rows is not part of what is checked here.
    dobiveno.sort();
    QCOMPARE(dobiveno.join(u'|'), robe);
    // The expected marks are those from before plus the chosen orders, each once. With 3 and 9
    // marked before and 14 and 1 chosen, the text must be "1,3,9,14"; marks from before must not
    // be lost.
    QStringList ocekivano = prije.split(u',', Qt::SkipEmptyParts);
    for (int id : naruceno)
        if (!ocekivano.contains(QString::number(id))) ocekivano << QString::number(id);
    // Sorted as numbers to match the query's ORDER BY id; sorted as text, 14 would come before 3.
    std::sort(ocekivano.begin(), ocekivano.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QCOMPARE(s.izBaze(oznaceni).toString(), ocekivano.join(u','));
}

void TstProceduresNarudzbe::kosarice_data()
{
    QTest::addColumn<QString>("procedura");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("web");
    QTest::addColumn<int>("kosarica");      // CartHead.id that goes; 0 refused
    // 0 is an order of a visitor who is not a registered customer, -1 a call that makes no order
    // at all.
    QTest::addColumn<int>("kupac");         // KorisnikId of the new order; -1 no order
    QTest::addColumn<QString>("puniNaziv");
    // A cart is found by one of two keys: the customer's in User_Id or the visitor's in
    // WebKorisnikId. Each row gives one and leaves the other empty, and the last row gives
    // neither.
    const QString petra = u"2d8b5e9a-7c63-4f4d-9e3a-5b3c4d9f1a03"_qs, gost = u"w-7f3a9c21e4b8"_qs;
    QTest::newRow("visitor's cart to an order") << u"CartHead_Kreiraj"_qs << QString() << gost << 1 << 0 << u"Jurić Tomislav"_qs;
    QTest::newRow("customer's cart to an order") << u"CartHead_Kreiraj"_qs << petra << QString() << 2 << 3 << u"Novak Petra"_qs;
    QTest::newRow("visitor's cart deleted") << u"CartHead_Brisi"_qs << QString() << gost << 1 << -1 << QString();
    QTest::newRow("customer's cart deleted") << u"CartHead_Brisi"_qs << petra << QString() << 2 << -1 << QString();
    QTest::newRow("unknown cart") << u"CartHead_Kreiraj"_qs << u"nepoznat"_qs << QString() << 0 << -1 << QString();
    QTest::newRow("no cart given") << u"CartHead_Brisi"_qs << QString() << QString() << 0 << -1 << QString();
}

// A cart turned into an order or deleted goes with its lines; the other cart stays.
void TstProceduresNarudzbe::kosarice()
{
    QFETCH(QString, procedura);
    QFETCH(QString, user);
    QFETCH(QString, web);
    QFETCH(int, kosarica);
    QFETCH(int, kupac);
    QFETCH(QString, puniNaziv);
    DataShop s;
    const int narudzbi = broj(s, u"SELECT count(*) FROM OrderHead"_qs);
    const QString glava = kosarica ? u"SELECT * FROM CartHead WHERE id = %1"_qs.arg(kosarica) : QString();
    // Taken before the call, as the cart is gone afterwards and the new order has to be compared
    // with it.
    const QVariantMap k = kosarica ? red(s, glava) : QVariantMap();
    // A line belongs to the cart by either key. If the cart has NULL in one of them, that
    // comparison is never true in SQL, so it brings in no foreign lines.
    const QString linijeKosarice = u"SELECT group_concat(Sifra || ' ' || Kolicina || ' ' || Ukupno, '|') FROM "
                                   "(SELECT * FROM Cart WHERE WebKorisnikId = ? OR User_Id = ? ORDER BY id)"_qs;
    const QString robe = s.izBaze(linijeKosarice, {k.value(u"WebKorisnikId"_qs), k.value(u"User_Id"_qs)}).toString();
    const int kosarica2 = kosarica == 1 ? 2 : 1;
    // The lines of the other cart, found by the cart's GUID and not by the keys the procedure is
    // called with, to see later that none of them went along.
    const QString ostala = s.izBaze(u"SELECT group_concat(id) FROM Cart WHERE CartGuid = (SELECT CartHaedGuid FROM CartHead WHERE id = ?)"_qs,
                                    {kosarica2}).toString();

    db::StoredProc p(s.data.Baza, procedura);
    p.in(u"User_Id"_qs, user).in(u"WebKorisnikId"_qs, web);
    db::ResultSet rs;
    QString greska;
    try {
        rs = p.rows();
    } catch (const db::DbError& e) {
        greska = e.message();
    }
    // An unknown or missing key must raise an error and leave both demo carts and the orders as
    // they were; an empty key may not be taken to mean every cart.
    if (!kosarica) {
        QVERIFY(!greska.isEmpty());
        QCOMPARE(broj(s, u"SELECT count(*) FROM CartHead"_qs), 2);
        QCOMPARE(broj(s, u"SELECT count(*) FROM OrderHead"_qs), narudzbi);
        return;
    }
    QCOMPARE(greska, QString());
    QCOMPARE(broj(s, u"SELECT count(*) FROM CartHead WHERE id = ?"_qs, {kosarica}), 0);
    // group_concat gives NULL over no rows, so NULL here means that the lines were deleted
    // together with the cart head.
    QVERIFY(s.izBaze(linijeKosarice, {k.value(u"WebKorisnikId"_qs), k.value(u"User_Id"_qs)}).isNull());
    QCOMPARE(broj(s, u"SELECT count(*) FROM CartHead WHERE id = ?"_qs, {kosarica2}), 1);
    QCOMPARE(s.izBaze(u"SELECT group_concat(id) FROM Cart WHERE CartGuid = (SELECT CartHaedGuid FROM CartHead WHERE id = ?)"_qs,
                      {kosarica2}).toString(),
             ostala);
    // The deleting rows end here: the cart is gone and no order may have come from it.
    if (kupac < 0) {
        QCOMPARE(broj(s, u"SELECT count(*) FROM OrderHead"_qs), narudzbi);
        return;
    }
    const int id = rs.value(0, u"OrderId"_qs).toInt();
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderHead"_qs), narudzbi + 1);
    const QVariantMap o = red(s, u"SELECT * FROM OrderHead WHERE id = ?"_qs, {id});
    QCOMPARE(o.value(u"KorisnikId"_qs).toInt(), kupac);
    QCOMPARE(o.value(u"PuniNaziv"_qs).toString(), puniNaziv);
    QCOMPARE(o.value(u"Status"_qs).toInt(), 1);
    // Neither flag may be set, so the new order starts open.
    QCOMPARE(o.value(u"Canceled"_qs).toInt() + o.value(u"Shipped"_qs).toInt(), 0);
    QCOMPARE(o.value(u"Email"_qs), k.value(u"Email"_qs));
    QCOMPARE(o.value(u"SveUkupno"_qs), k.value(u"SveUkupno"_qs));
    QCOMPARE(o.value(u"DostavaNaziv"_qs), k.value(u"DostavaNaziv"_qs));
    QCOMPARE(o.value(u"DAdresa"_qs), k.value(u"DAdresa"_qs));
    QVERIFY(oko(o.value(u"Datum"_qs), QDateTime::currentDateTime()));
    QVERIFY(!o.value(u"OrderGUID"_qs).toString().isEmpty());
    QCOMPARE(o.value(u"OrderLink"_qs).toString().size(), 10);
    // Only a registered customer has a GUID to compare; for a visitor kupac is 0 and there is no
    // customer row to read.
    if (kupac > 0)
        QCOMPARE(o.value(u"KorisnikGUID"_qs), s.izBaze(u"SELECT CustomerGUID FROM Korisnici WHERE id = ?"_qs, {kupac}));
    // Built the same way as the text of the cart lines, so articles, quantities, totals and their
    // sequence must all have been carried over.
    QCOMPARE(s.izBaze(u"SELECT group_concat(Sifra || ' ' || Kolicina || ' ' || Ukupno, '|') FROM "
                      "(SELECT * FROM OrderItem WHERE OrderId = ? ORDER BY id)"_qs,
                      {id}).toString(),
             robe);
    QCOMPARE(broj(s, u"SELECT count(*) FROM OrderItem WHERE OrderId = ? AND (OrderGUID <> ? OR KorisnikId <> ?)"_qs,
                  {id, o.value(u"OrderGUID"_qs), kupac}),
             0);
}

// The demo shop's user procedure of the order list runs through A_CustomProc on the selected
// orders only.
void TstProceduresNarudzbe::korisnickaProcedura()
{
    DataShop s;
    db::StoredProc p(s.data.Baza, u"A_CustomProc"_qs);
    // The procedure's name is read from the CustomProc table, so the test follows the demo data.
    // MsgText goes in as NULL and comes back with the procedure's message.
    p.in(u"Naziv"_qs, s.izBaze(u"SELECT Procedura FROM CustomProc WHERE Grupa = 3 AND Active = 1"_qs))
        .in(u"Id"_qs, u"2,14"_qs)
        .inOut(u"MsgText"_qs, QVariant());
    p.exec();
    QCOMPARE(p.out(u"MsgText"_qs).toString(), u"Narudžbi označenih kao hitne: 2."_qs);
    // Exactly the two selected orders have the priority; one more id would mean that the procedure
    // went beyond the selection.
    QCOMPARE(s.izBaze(u"SELECT group_concat(id) FROM (SELECT id FROM OrderHead WHERE Prioritet = 3 ORDER BY id)"_qs).toString(),
             u"2,14"_qs);

    // This one is called by its own name and returns rows, where the one above answers with a
    // message.
    db::StoredProc ispis(s.data.Baza, s.izBaze(u"SELECT Procedura FROM CustomProc WHERE Grupa = 4 AND Active = 1"_qs).toString());
    ispis.in(u"Id"_qs, u"9,3"_qs);
    const db::ResultSet rs = ispis.rows();
    QCOMPARE(rs.size(), 2);
    // Order 3 comes first although the selection names 9 before it, so the rows do not follow the
    // sequence of the ids given.
    QCOMPARE(rs.value(0, u"id"_qs).toInt(), 3);
    QCOMPARE(rs.value(1, u"OrderStatus"_qs).toString(), u"Isporučena"_qs);
}

// The download codes of 40 characters are unique letters and digits.
void TstProceduresNarudzbe::kodPreuzimanja()
{
    DataShop s;
    QSet<QString> kodovi;
    static const QRegularExpression kod(u"^[A-Z0-9]{40}$"_qs);
    // A set keeps equal codes once, so 20 calls leave 20 entries only if no code was repeated.
    for (int i = 0; i < 20; ++i) {
        db::StoredProc p(s.data.Baza, u"GenerateBon"_qs);
        p.in(u"Koliko"_qs, 40);
        const QString k = p.rows().value(0, u"Bon"_qs).toString();
        QVERIFY2(kod.match(k).hasMatch(), qPrintable(k));
        kodovi.insert(k);
    }
    QCOMPARE(kodovi.size(), 20);
}

// Starts the tests with a QCoreApplication, so they run without a display.
QTEST_GUILESS_MAIN(TstProceduresNarudzbe)
#include "tst_procedures_narudzbe.moc"
