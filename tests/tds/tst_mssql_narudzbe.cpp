// The order commands (data/Narudzbe) on the SQL Server path: the whole statements the server
// receives for each of them, in order, on a copy of the demo shop behind the TDS test server.
// What they leave in the rows is checked on both databases by tst_procedures_narudzbe.
#include "data/Narudzbe.h"
#include "db/Errors.h"
#include "support/DataShop.h"

#include <QtTest>

#include <functional>

namespace {

// The statements of a piece of the server's log as FreeTDS sent them (parameters as @P1...);
// a prepared one is logged with its values after it, in brackets.
QStringList poslano(const QString& log)
{
    QStringList n;
    for (const QString& redak : log.split(u'\n')) {
        // The statement starts after the nine characters of the prefix. The values are cut at the
        // last " [", not the first, because a statement can hold that pair itself, as in "AS
        // [id]". The position counts from the start of the whole line, hence the second 9: in
        // "SQL(rpc) SELECT 1 [5]" it is 17, so 8 characters, "SELECT 1", remain.
        if (redak.startsWith(u"SQL(rpc) "_qs)) n << redak.mid(9).left(redak.lastIndexOf(u" ["_qs) - 9);
        else if (redak.startsWith(u"SQL "_qs)) n << redak.mid(4);
    }
    return n;
}

// %1 takes the procedure and %2 its argument list, both filled by one arg() call. The closing
// SELECT turns the return value into a row the client can fetch.
const QString kPoziv = u"SET NOCOUNT ON; DECLARE @RETURN_VALUE int; EXEC @RETURN_VALUE = dbo.[%1] %2; SELECT @RETURN_VALUE AS RETURN_VALUE"_qs;

}  // namespace

class TstMssqlNarudzbe : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { embedded::registerProcedures(); }
    void naredbe_data();
    void naredbe();
};

using Naredba = std::function<void(db::Connection&, db::Dataset&)>;
// Lets the function type travel through the test data table, whose columns are handled by meta
// type.
Q_DECLARE_METATYPE(Naredba)

void TstMssqlNarudzbe::naredbe_data()
{
    QTest::addColumn<Naredba>("naredba");
    QTest::addColumn<QStringList>("ocekivano");

    // Delivering, cancelling and deleting read this first. A row that expects nothing else is one
    // where the command stops after the check and writes nothing.
    const QString stanje = u"SELECT Canceled, Shipped, Status, GroupOn FROM OrderHead WHERE id = @P1"_qs;
    // The lines with Download = 1 are looked up only after both procedures have run. The single
    // GenerateBon and UPDATE pair belongs to the one such line of order 5.
    QTest::newRow("deliver an order with a downloadable line")
        << Naredba([](db::Connection& c, db::Dataset&) { data::dostaviNarudzbu(c, 5); })
        << QStringList{stanje, u"SELECT KorisnikId FROM OrderHead WHERE id = @P1"_qs,
                       kPoziv.arg(u"Order_Shipped"_qs, u"@OrderId = @P1, @Korisnik = @P2"_qs), kPoziv.arg(u"SoldNum"_qs, u"@OrderId = @P1"_qs),
                       u"SELECT id FROM OrderItem WHERE OrderId = @P1 AND Download = 1 ORDER BY id"_qs,
                       kPoziv.arg(u"GenerateBon"_qs, u"@Koliko = @P1"_qs), u"UPDATE OrderItem SET Code = @P1 WHERE id = @P2"_qs};
    QTest::newRow("deliver a cancelled order")
        << Naredba([](db::Connection& c, db::Dataset&) { data::dostaviNarudzbu(c, 4); }) << QStringList{stanje};
    QTest::newRow("cancel")
        << Naredba([](db::Connection& c, db::Dataset&) { data::otkaziNarudzbu(c, 1); })
        << QStringList{stanje, u"SELECT OrderLink FROM OrderHead WHERE id = @P1"_qs,
                       kPoziv.arg(u"Order_Cancel"_qs, u"@OrderId = @P1, @OrderLink = @P2"_qs)};
    QTest::newRow("delete")
        << Naredba([](db::Connection& c, db::Dataset&) { data::obrisiNarudzbu(c, 2); })
        << QStringList{stanje, kPoziv.arg(u"POrder_Delete"_qs, u"@OrderId = @P1"_qs)};
    QTest::newRow("delete refused") << Naredba([](db::Connection& c, db::Dataset&) {
        // A DbError from the refusal has to end here, because naredbe() fails the row on one that
        // escapes.
        try {
            data::obrisiNarudzbu(c, 3);
        } catch (const db::DbError&) {
        }
    }) << QStringList{stanje};
    // Two ids give two UPDATEs, one for each, and the state of the orders is not read first.
    QTest::newRow("bulk status")
        << Naredba([](db::Connection& c, db::Dataset&) { data::postaviStatus(c, 6, {14, 1}); })
        << QStringList{u"UPDATE OrderHead SET Status = @P1 WHERE id = @P2"_qs, u"UPDATE OrderHead SET Status = @P1 WHERE id = @P2"_qs};
    // The new id is read in the same batch as the INSERT, since SCOPE_IDENTITY() sees only
    // identities made in its own scope.
    QTest::newRow("new order")
        << Naredba([](db::Connection& c, db::Dataset&) { data::novaNarudzba(c, 2, u"9e3f5a21-2c4d-4b6e-9f7a-8b9c0d1e2f02"_qs); })
        << QStringList{u"SET NOCOUNT ON; INSERT INTO dbo.[OrderHead] ([KorisnikGUID], [KorisnikId], [Rate]) VALUES (@P1, @P2, @P3); "
                       "SELECT CAST(SCOPE_IDENTITY() AS bigint) AS [id]; SET NOCOUNT OFF"_qs};
    QTest::newRow("copy") << Naredba([](db::Connection& c, db::Dataset&) { data::klonirajNarudzbu(c, 9); })
                          << QStringList{kPoziv.arg(u"POrder_Clone"_qs, u"@OrderId = @P1"_qs)};
    // The mail's values come from the record already loaded in the dataset, so the procedure call
    // is the only statement.
    QTest::newRow("status mail") << Naredba([](db::Connection& c, db::Dataset& d) {
        QVariantMap red;
        for (const QString& f : d.fieldNames()) red.insert(f, d.value(f));
        data::posaljiMailNarudzbe(c, red, data::MailNarudzbe::Status);
    }) << QStringList{u"SET NOCOUNT ON; DECLARE @RETURN_VALUE int, @MsgText nvarchar(max); SET @MsgText = @P1; "
                      "EXEC @RETURN_VALUE = dbo.[A_Order_Send_Mail] @Id = @P2, @Email = @P3, @OrderLink = @P4, @Status = @P5, "
                      "@Jezik = @P6, @VrstaMaila = @P7, @MsgText = @MsgText OUTPUT; "
                      "SELECT @RETURN_VALUE AS RETURN_VALUE, @MsgText AS [MsgText]"_qs};
    // Only the edited field is read back from the table. The SELECT with WHERE 1 = 0 before it can
    // return columns but no rows.
    QTest::newRow("changed meanwhile") << Naredba([](db::Connection& c, db::Dataset& d) {
        d.edit();
        d.set(u"Carrier"_qs, u"Druga pošta d.o.o."_qs);
        data::promijenjenoUMedjuvremenu(c, d, u"OrderHead"_qs);
        d.cancel();
    }) << QStringList{u"SELECT * FROM OrderHead WHERE 1 = 0"_qs, u"SELECT Carrier FROM OrderHead WHERE id = @P1"_qs};
}

// Each row builds its own shop, so an order deleted or cancelled by one row is still there for the
// next.
void TstMssqlNarudzbe::naredbe()
{
    QFETCH(Naredba, naredba);
    QFETCH(QStringList, ocekivano);
    DataShop s(db::Backend::SqlServer);
    db::Dataset& d = *s.data.OrderHead;
    d.setParam(u"Id"_qs, 6);
    try {
        d.open();
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    // Taken after the dataset is open, so that the statements which loaded order 6 stay out of the
    // comparison.
    const qsizetype od = s.server->log().size();
    try {
        naredba(s.data.Baza, d);
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    const QString log = s.server->log().mid(od);
    QVERIFY2(!log.contains(u"REFUSED"_qs), qPrintable(log));
    // Compares order and number as well as text; the parameter values were cut off by poslano().
    QCOMPARE(poslano(log), ocekivano);
}

QTEST_GUILESS_MAIN(TstMssqlNarudzbe)
#include "tst_mssql_narudzbe.moc"
