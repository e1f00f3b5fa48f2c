// Stored procedures called on the SQL Server path (QODBC -> unixODBC -> FreeTDS -> TCP) against
// procedures the test server is told about.
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/StoredProc.h"
#include "support/TdsServer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace db;

namespace {

// Zbroj (A, B, Poruka in/out): one row with the sum; Poruka says it; returns the product.
// Tiho (Id, Poruka in/out): no result set, Poruka comes back as it went in; returns 7.
// Dodaj (Naziv): stores a row and returns its rows of that name.
const char* const kProcedures = R"json([
  {"name": "Zbroj",
   "parameters": [{"name": "A"}, {"name": "B", "default": 10}, {"name": "Poruka", "output": true, "default": null}],
   "body": ["SELECT :A + :B AS Zbroj, 'ž' AS Slovo"],
   "outputs": {"Poruka": "'Zbroj je ' || (:A + :B)"},
   "return": ":A * :B"},
  {"name": "Tiho",
   "parameters": [{"name": "Id"}, {"name": "Poruka", "output": true, "default": null}],
   "body": ["UPDATE Stavke SET Naziv = Naziv WHERE id = :Id"],
   "return": 7},
  {"name": "Dodaj",
   "parameters": [{"name": "Naziv"}],
   "body": ["INSERT INTO Stavke (Naziv) VALUES (:Naziv)", "SELECT id, Naziv FROM Stavke WHERE Naziv = :Naziv ORDER BY id"]}
])json";

}  // namespace

// The tests share one server, one database file and one connection, so rows stored by one test
// stay for those after it, and a refused call must leave the connection usable.
class TstMssqlProcedure : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void call_data();
    void call();
    void refusedCall_data();
    void refusedCall();
    void variablesBelongToTheirBatch();
    void procedureDatasetOpens();

private:
    QString logSince(qsizetype from) const { return m_server.log().mid(from); }

    // Members are destroyed in reverse order: the connection goes first, then the server, and last
    // the directory that holds the database and the log.
    QTemporaryDir m_dir;
    TdsServer m_server;
    std::unique_ptr<Connection> m_c;
};

// The order matters: the database and the procedure file must exist before the server starts, and
// the server must run before its parameters can open the connection.
void TstMssqlProcedure::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString file = m_dir.path() + u"/shop.db"_qs;
    {
        // The inner block ends this connection before the server is given the same file.
        Connection local(u"setup"_qs);
        ConnectionParams p;
        p.file = file;
        p.create = true;
        local.open(p);
        local.execute(u"CREATE TABLE Stavke (id INTEGER PRIMARY KEY, Naziv TEXT)"_qs);
        // As the first row of an empty table it gets id 1, which the Tiho call passes and
        // refusedCall() looks up.
        local.execute(u"INSERT INTO Stavke (Naziv) VALUES ('prva')"_qs);
    }
    const QString procedures = m_dir.path() + u"/procedures.json"_qs;
    QFile f(procedures);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kProcedures);
    // Closing writes out what is still buffered, so the server finds the complete JSON.
    f.close();
    QString error;
    QVERIFY2(m_server.start(file, u"u"_qs, u"p"_qs, m_dir.path() + u"/server.log"_qs, {u"--procedures"_qs, procedures}, error),
             qPrintable(error));
    m_c = std::make_unique<Connection>(u"mssql"_qs);
    try {
        m_c->open(m_server.params());
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message() + u'\n' + m_server.log()));
    }
}

void TstMssqlProcedure::cleanup()
{
    if (QTest::currentTestFailed()) qWarning().noquote() << m_server.log();
}

void TstMssqlProcedure::call_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantMap>("inputs");
    // An invalid QVariant leaves the parameter out of the call, while a valid one holding a null
    // string still passes it.
    QTest::addColumn<QVariant>("poruka");          // in/out Poruka sent; invalid: not passed
    QTest::addColumn<QStringList>("rows");          // the result rows, columns joined by "|"; "null" for NULL
    QTest::addColumn<QVariant>("porukaOut");
    QTest::addColumn<int>("returnValue");
    QTest::addColumn<QString>("logged");            // the call as the server saw it

    // With A = 2 and B = 3 the row holds the sum 5 and the return value is the product 6.
    QTest::newRow("inputs, output and return value")
        << u"Zbroj"_qs << QVariantMap{{u"A"_qs, 2}, {u"B"_qs, 3}} << QVariant(u"prije"_qs) << QStringList{u"5|ž"_qs}
        << QVariant(u"Zbroj je 5"_qs) << 6 << u"EXEC Zbroj {\"A\": 2, \"B\": 3, \"Poruka\": \"prije\"}"_qs;
    // B is left out and takes its default 10, giving 4 + 10 = 14 and 4 * 10 = 40. Poruka is not
    // passed, so nothing comes back for it although the procedure computes a text. The server logs
    // the bare name, without schema and version.
    QTest::newRow("a default taken, schema and version in the name")
        << u"dbo.Zbroj;1"_qs << QVariantMap{{u"A"_qs, 4}} << QVariant() << QStringList{u"14|ž"_qs} << QVariant() << 40
        << u"EXEC Zbroj {\"A\": 4, \"B\": 10, \"Poruka\": null}"_qs;
    // A null B makes the sum, the message and the product all NULL; the NULL product is read as
    // return value 0. The null string sent for Poruka reaches the server as an empty text, not as
    // null.
    QTest::newRow("text and null inputs")
        << u"Zbroj"_qs << QVariantMap{{u"A"_qs, u"č"_qs}, {u"B"_qs, QVariant()}} << QVariant(QString()) << QStringList{u"null|ž"_qs}
        << QVariant() << 0 << u"EXEC Zbroj {\"A\": \"č\", \"B\": null, \"Poruka\": \"\"}"_qs;
    // Tiho defines no output expression, so the value sent returns unchanged, and its letters must
    // survive the way there and back.
    QTest::newRow("no result set, in/out value back as sent")
        << u"Tiho"_qs << QVariantMap{{u"Id"_qs, 1}} << QVariant(u"Đurđa"_qs) << QStringList{} << QVariant(u"Đurđa"_qs) << 7
        << u"EXEC Tiho {\"Id\": 1, \"Poruka\": \"Đurđa\"}"_qs;
}

void TstMssqlProcedure::call()
{
    QFETCH(QString, name);
    QFETCH(QVariantMap, inputs);
    QFETCH(QVariant, poruka);
    QFETCH(QStringList, rows);
    QFETCH(QVariant, porukaOut);
    QFETCH(int, returnValue);
    QFETCH(QString, logged);
    const qsizetype before = m_server.log().size();
    StoredProc sp(*m_c, name);
    // The map is walked in key order, so A is always added before B.
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) sp.in(it.key(), it.value());
    if (poruka.isValid()) sp.inOut(u"Poruka"_qs, poruka);
    ResultSet rs;
    try {
        rs = sp.rows();
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QStringList got;
    for (int r = 0; r < rs.size(); ++r) {
        QStringList cols;
        // NULL gets a word of its own, because toString() would make it look like an empty text.
        for (int c = 0; c < rs.columns.count(); ++c) cols << (rs.value(r, c).isNull() ? u"null"_qs : rs.value(r, c).toString());
        got << cols.join(u'|');
    }
    QCOMPARE(got, rows);
    // Column names are compared only where a row is expected, as Tiho has no result set to name.
    if (!rows.isEmpty()) QCOMPARE(rs.columns.names(), (QStringList{u"Zbroj"_qs, u"Slovo"_qs}));
    // Checked apart from the text, since a null and an empty string both give "" below.
    QCOMPARE(sp.out(u"Poruka"_qs).isNull(), porukaOut.isNull());
    QCOMPARE(sp.out(u"Poruka"_qs).toString(), porukaOut.toString());
    QCOMPARE(sp.returnValue(), returnValue);
    QStringList calls;
    // Lines with " returns " also start with EXEC but are not the call itself. What remains must
    // be exactly one line, so a call sent twice fails too.
    for (const QString& l : logSince(before).split(u'\n'))
        if (l.startsWith(u"EXEC "_qs) && !l.contains(u" returns "_qs)) calls << l;
    QCOMPARE(calls, QStringList{logged});
}

void TstMssqlProcedure::refusedCall_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantMap>("inputs");
    QTest::addColumn<QStringList>("inOut");
    QTest::addColumn<QString>("error");   // SQL Server's own text
    // The name is given without a schema, yet the error shows dbo, which the call adds.
    QTest::newRow("unknown procedure") << u"Nepostojeca"_qs << QVariantMap{} << QStringList{}
                                       << u"Could not find stored procedure 'dbo.Nepostojeca'."_qs;
    QTest::newRow("unknown schema") << u"web.Zbroj"_qs << QVariantMap{{u"A"_qs, 1}} << QStringList{}
                                    << u"Could not find stored procedure 'web.Zbroj'."_qs;
    // Only B is given; A has no default to fall back on.
    QTest::newRow("required input missing") << u"Zbroj"_qs << QVariantMap{{u"B"_qs, 1}} << QStringList{}
                                            << u"Procedure or function 'Zbroj' expects parameter '@A', which was not supplied."_qs;
    QTest::newRow("input it does not have") << u"Zbroj"_qs << QVariantMap{{u"A"_qs, 1}, {u"C"_qs, 1}} << QStringList{}
                                            << u"@C is not a parameter for procedure Zbroj."_qs;
    // B exists and has a default but is not declared as output, so asking for its value back is
    // what gets refused.
    QTest::newRow("in/out value it does not give back")
        << u"Zbroj"_qs << QVariantMap{{u"A"_qs, 1}} << QStringList{u"B"_qs}
        << u"The formal parameter \"@B\" was not declared as an OUTPUT parameter, but the actual parameter passed in requested output."_qs;
}

void TstMssqlProcedure::refusedCall()
{
    QFETCH(QString, name);
    QFETCH(QVariantMap, inputs);
    QFETCH(QStringList, inOut);
    QFETCH(QString, error);
    StoredProc sp(*m_c, name);
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) sp.in(it.key(), it.value());
    for (const QString& o : inOut) sp.inOut(o, 1);
    try {
        sp.exec();
        // QFAIL returns from the test without throwing, so the handler below sees only errors of
        // the call.
        QFAIL("the call succeeded");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Statement);
        // Looks for the server's text inside the message, which leaves room for what the driver
        // puts around it.
        QVERIFY2(e.message().contains(error), qPrintable(e.message()));
    }
    // The connection goes on.
    QCOMPARE(m_c->scalar(u"SELECT COUNT(*) FROM Stavke WHERE id = 1"_qs).toInt(), 1);
}

void TstMssqlProcedure::variablesBelongToTheirBatch()
{
    // A variable declared by one call's batch is unknown to the next batch, as on SQL Server.
    StoredProc sp(*m_c, u"Zbroj"_qs);
    // Passing Poruka as in/out is what makes the call's batch declare a variable of that name.
    sp.in(u"A"_qs, 1).inOut(u"Poruka"_qs, u"x"_qs);
    sp.exec();
    try {
        // Runs on the same connection, so the failure shows that the variable ends with its batch,
        // not with the session.
        m_c->query(u"SELECT @Poruka AS Poruka"_qs);
        QFAIL("a variable of another batch was read");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains(u"Must declare the scalar variable \"@Poruka\"."_qs), qPrintable(e.message()));
    }
}

void TstMssqlProcedure::procedureDatasetOpens()
{
    // A procedure dataset opens with the procedure's first result set; its parameters go in by name.
    Dataset ds(m_c.get(), u"Dodane"_qs);
    // Name, parameter and read-only mode are all set before open() makes the call.
    ds.procedure(u"Dodaj"_qs).param(u"Naziv"_qs, u"Čep"_qs).readOnly();
    try {
        ds.open();
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    // Dodaj inserts before it selects, so the one row found is its own; the INSERT must not count
    // as the first result set.
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.value(u"Naziv"_qs).toString(), u"Čep"_qs);
    // The new row has the highest id in the table: 2, after the first row's 1.
    QCOMPARE(ds.value(u"id"_qs).toInt(), m_c->scalar(u"SELECT MAX(id) FROM Stavke"_qs).toInt());
}

QTEST_GUILESS_MAIN(TstMssqlProcedure)
#include "tst_mssql_procedure.moc"
