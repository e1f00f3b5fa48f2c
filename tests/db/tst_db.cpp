/*
 * Checks the database layer by running it against real SQLite files and comparing what comes back:
 * rows, written statements, event logs and error texts. A typical test builds a Fixture, a
 * three-article database in a temporary folder, puts one or more Dataset objects on its
 * connection, and then reads the tables straight through that connection to see what really
 * reached the file. The fixture traces executed statements, so a test can clear that list, take
 * one step and count the writes it caused. SQL Server is covered without a server: by the text its
 * dialect produces, by its connection string, by the sentences chosen for its errors and by one
 * login that has to fail. Functions ending in _data supply the rows for the test of the same name.
 */
#include "db/Batch.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Driver.h"
#include "db/StoredProc.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>
#include <atomic>
#include <cmath>
#include <thread>

using namespace db;

// A fresh shop-like database in a temporary folder.
class Fixture {
public:
    // The tables and rows are made first and the trace is installed last, so the setup statements
    // do not show up in executed or params. A test that creates further tables after this point
    // does find those statements in the list and clears it before counting.
    Fixture()
    {
        path = dir.path() + u"/t.db"_qs;
        ConnectionParams p;
        p.file = path;
        p.create = true;
        c.open(p);
        // No constraint keeps sifra unique here; a test that needs a duplicate code to fail adds
        // its own index. Skladiste and Status have defaults and PriceMP has none, so a row
        // inserted with just a code and a name gets 0, 0 and NULL.
        c.execute(u"CREATE TABLE Artikli (Id INTEGER PRIMARY KEY AUTOINCREMENT, sifra TEXT, sifra1 TEXT, artikl TEXT, "
                  "PriceMP REAL, Skladiste REAL DEFAULT 0, Status INTEGER DEFAULT 0)"_qs);
        c.execute(u"CREATE TABLE Opisi (id INTEGER PRIMARY KEY AUTOINCREMENT, sifra TEXT, opis TEXT)"_qs);
        // The three values are code, name and price. The code is bound twice in the insert below,
        // so sifra and sifra1 start out equal, and the rows take the ids 1, 2 and 3 in this order.
        // Other tests rely on those ids, for instance when the next insert is expected to get 4.
        const QList<QVariantList> rows = {{u"A1"_qs, u"Čaša"_qs, 10.0}, {u"A2"_qs, u"Tanjur"_qs, 20.0}, {u"A3"_qs, u"Vilica"_qs, 5.5}};
        for (const auto& r : rows) c.execute(u"INSERT INTO Artikli (sifra, sifra1, artikl, PriceMP) VALUES (?, ?, ?, ?)"_qs, {r[0], r[0], r[1], r[2]});
        // A1 gets two descriptions, A2 one and A3 none. The master and detail tests count on these
        // three cases, the empty one included.
        c.execute(u"INSERT INTO Opisi (sifra, opis) VALUES ('A1', 'prvi'), ('A1', 'drugi'), ('A2', 'treći')"_qs);
        c.setTrace([this](TraceKind k, const QString& t) {
            if (k == TraceKind::Execute) executed << t;
            if (k == TraceKind::Params) params << t;
        });
    }
    // Keeps whatever isReadOnlySql does not recognise as a read, instead of looking for UPDATE or
    // INSERT. An unexpected kind of write therefore also raises the count and fails a test that
    // expects one statement or none.
    QStringList writes() const
    {
        QStringList w;
        for (const QString& s : executed)
            if (!isReadOnlySql(s)) w << s;
        return w;
    }
    // Declared before the connection on purpose: members are destroyed in reverse order, so c goes
    // first and the folder with the database file is removed after it. With the order turned
    // round, the folder would be deleted while the file is still in use.
    QTemporaryDir dir;
    QString path;
    Connection c{u"test"_qs};
    // Filled by the trace in the order of execution. The statement texts still have their "?" in
    // them, which is why the tests can compare them literally; the bound values arrive as separate
    // trace entries and go to the second list.
    QStringList executed, params;
};

// QtTest runs these slots in the order of their declaration and pairs a slot with its _data
// function by name alone, so both have to be renamed together. Every test makes its own database
// objects, and none needs rows left by an earlier one.
class TstDb : public QObject {
    Q_OBJECT
private slots:
    void postWritesOnlyChangedColumns();
    void valuesAreStoredLiterally();
    void insertGetsKeyAndDefaults();
    void masterDetail();
    void filterAndLocate();
    void refreshRecordAndRefresh();
    void columnsFollowTheSchema();
    void eventOrder();
    void handlersSeeTheCurrentRow();
    void detailOfAClosedConnection();
    void insertAfterHandlersChangedTheRows();
    void failedInsertLeavesDatasetAsItWas_data();
    void failedInsertLeavesDatasetAsItWas();
    void detailLinkedByParameters();
    void removeOfANewRowOnlyCancels();
    void cancelOfANewRowUnderAFilter();
    void cancelledNewRowIsGoneWhenTheStateChanges_data();
    void cancelledNewRowIsGoneWhenTheStateChanges();
    void likeFilterCompiledOnce();
    void valuesTheColumnCannotTake_data();
    void valuesTheColumnCannotTake();
    void valuesStoredPastSet();
    void columnTypes_data();
    void columnTypes();
    void foreignFileIsRefusedUntouched();
    void busyFileWaitedForAndReportedInCroatian();
    void validationAndChange();
    void silentAbortLeavesRowUnchanged();
    void postErrorKeepsEditAndTranslates();
    void uniqueViolationNamesItsIndex();
    void errorSentences_data();
    void errorSentences();
    void embeddedErrorsReachTheUserInCroatian_data();
    void embeddedErrorsReachTheUserInCroatian();
    void embeddedLinkLostAtCommitWritesNothing();
    void deleteRow();
    void deleteWithItsDependants();
    void openByTag();
    void batchAllOrNothing();
    void batchClearedAfterExecution();
    void scriptGoesOn();
    void storedProcedures();
    void lostConnection();
    void openFailures_data();
    void openFailures();
    void sqlServerDialect_data();
    void sqlServerDialect();
    void odbcConnectionString();
    void sqlServerFunctionsOnEmbedded();
    void modelFollowsDataset();
};

// Follows one row through set and post. There is no edit() before the first set: changing a field
// of a row in Browse enters the Edit state by itself, and post compares the fields with their old
// values to decide what to send.
void TstDb::postWritesOnlyChangedColumns()
{
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    ds.open();
    QVERIFY(ds.locate(u"sifra"_qs, u"a2"_qs));   // case-insensitive by default
    f.executed.clear();
    ds.set(u"PriceMP"_qs, 21.5);
    ds.set(u"artikl"_qs, u"Tanjur"_qs);   // same value: not a change
    ds.post();
    const QStringList w = f.writes();
    QCOMPARE(w.size(), 1);
    // Two fields were set, but artikl got the text it already had, so PriceMP alone is in the
    // statement. The row is addressed by its key, not by its old values; that is also why a change
    // made elsewhere in the same row would not be overwritten by columns untouched here.
    QCOMPARE(w.first(), u"UPDATE \"Artikli\" SET \"PriceMP\" = ? WHERE \"Id\" = ?"_qs);
    QCOMPARE(f.c.scalar(u"SELECT PriceMP FROM Artikli WHERE sifra = 'A2'"_qs).toDouble(), 21.5);
    // A second row is read as well, since an update with a wrong or missing WHERE would still pass
    // the check of A2.
    QCOMPARE(f.c.scalar(u"SELECT PriceMP FROM Artikli WHERE sifra = 'A1'"_qs).toDouble(), 10.0);
    QCOMPARE(ds.state(), Dataset::State::Browse);

    // Nothing changed: nothing written.
    f.executed.clear();
    // Edit is entered by hand here, so post meets a row in the Edit state without a single changed
    // field. It has to finish the edit without building an UPDATE with an empty SET list.
    ds.edit();
    ds.post();
    QVERIFY(f.writes().isEmpty());

    // A row deleted behind our back: the update touches nothing and is not an error.
    f.c.execute(u"DELETE FROM Artikli WHERE sifra = 'A2'"_qs);
    ds.set(u"PriceMP"_qs, 1.0);
    ds.post();
    QCOMPARE(ds.state(), Dataset::State::Browse);
}

// Sends a text with a quote, a semicolon, a comment mark and double quotes through set and post,
// then reads it back unchanged. The table still having three rows shows that none of it ran as
// SQL.
void TstDb::valuesAreStoredLiterally()
{
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.table(u"Artikli"_qs).key(u"Id"_qs);
    ds.open();
    const QString evil = u"x'; DROP TABLE Artikli; -- \"SELECT\""_qs;
    ds.set(u"artikl"_qs, evil);
    ds.post();
    // The key is taken from the dataset, so the check finds the edited row whichever one came
    // first; the table is opened without an order.
    QCOMPARE(f.c.scalar(u"SELECT artikl FROM Artikli WHERE Id = ?"_qs, {ds.value(u"Id"_qs)}).toString(), evil);
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), 3);
    // The trace shows the value as a parameter, never inside the statement.
    for (const QString& s : f.executed) QVERIFY(!s.contains(u"DROP"_qs));
}

// An insert sends just the fields that were set and leaves the rest to the database. Afterwards
// the dataset has to hold what the database filled in, the key and the column defaults, without
// being refreshed by the caller.
void TstDb::insertGetsKeyAndDefaults()
{
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.sql(u"SELECT * FROM Artikli ORDER BY Id"_qs).key(u"Id"_qs);
    ds.open();
    ds.append();
    QCOMPARE(ds.state(), Dataset::State::Insert);
    // The new row counts as soon as it is appended, before anything is written: three rows of the
    // fixture and the pending one.
    QCOMPARE(ds.recordCount(), 4);
    ds.set(u"sifra"_qs, u"B1"_qs);
    ds.set(u"artikl"_qs, u"Nož"_qs);
    f.executed.clear();
    ds.post();
    QCOMPARE(f.writes().size(), 1);
    // Id, PriceMP and the other fields left alone are missing from the column list. Sending them
    // as NULL would override the defaults of Skladiste and Status. RETURNING brings the generated
    // key back with the insert itself, so no second query has to guess which row was added.
    QCOMPARE(f.writes().first(), u"INSERT INTO \"Artikli\" (\"sifra\", \"artikl\") VALUES (?, ?) RETURNING \"Id\""_qs);
    QCOMPARE(ds.value(u"Id"_qs).toInt(), 4);
    QCOMPARE(ds.value(u"Skladiste"_qs).toDouble(), 0.0);   // read back: the column default
    QCOMPARE(ds.value(u"Status"_qs).toInt(), 0);
    // toInt() also gives 0 for NULL, so the comparison above would pass if the default had not
    // been read back. This line tells the two apart.
    QVERIFY(!ds.value(u"Status"_qs).isNull());

    // A cancelled insert leaves nothing behind.
    ds.insert();
    ds.set(u"sifra"_qs, u"B2"_qs);
    ds.cancel();
    QCOMPARE(ds.recordCount(), 4);
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), 4);
}

// The detail is never moved or reopened by the test: each change of the master's row makes it read
// again for the new link value. The walk over A1, A2 and A3 gives 2, 1 and 0 descriptions.
void TstDb::masterDetail()
{
    Fixture f;
    Dataset art(&f.c, u"Artikli"_qs);
    art.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    Dataset opisi(&f.c, u"Opisi"_qs);
    // In a link pair the master's field comes first and the detail's second. Here they have
    // different names, sifra1 and sifra, so a pair read the wrong way round would fail instead of
    // passing by accident.
    opisi.table(u"Opisi"_qs).key(u"id"_qs).orderBy(u"id"_qs).master(&art, {{u"sifra1"_qs, u"sifra"_qs}});
    art.open();
    opisi.open();
    QCOMPARE(opisi.recordCount(), 2);
    art.next();
    QCOMPARE(art.value(u"sifra"_qs).toString(), u"A2"_qs);
    QCOMPARE(opisi.recordCount(), 1);
    QCOMPARE(opisi.value(u"opis"_qs).toString(), u"treći"_qs);
    art.next();
    QVERIFY(opisi.isEmpty());

    // Insert into the detail: the link field takes the master's value.
    opisi.insert();
    // The link value is in the new row before the user types anything. Without it the posted row
    // would have no code and would disappear from this detail at its next read.
    QCOMPARE(opisi.value(u"sifra"_qs).toString(), u"A3"_qs);
    opisi.set(u"opis"_qs, u"novi"_qs);
    opisi.post();
    QCOMPARE(f.c.scalar(u"SELECT sifra FROM Opisi WHERE opis = 'novi'"_qs).toString(), u"A3"_qs);

    // A query detail linked through the derived table, ORDER BY kept.
    Dataset q(&f.c, u"OpisiQ"_qs);
    // This statement already ends in ORDER BY, so a condition cannot simply be added at its end.
    // The descending order gives the check something to see: of A1's descriptions with ids 1 and
    // 2, "drugi" has to come first.
    q.sql(u"SELECT o.id, o.sifra, o.opis FROM Opisi o ORDER BY o.id DESC"_qs).key(u"id"_qs).master(&art, {{u"sifra1"_qs, u"sifra"_qs}});
    // The master still stands on A3, which got a description above. It goes back to A1 before the
    // detail opens, because open() reads for the row the master is on at that moment.
    art.first();
    q.open();
    QCOMPARE(q.recordCount(), 2);
    QCOMPARE(q.value(u"opis"_qs).toString(), u"drugi"_qs);

    // Closing the master empties the detail.
    art.close();
    QVERIFY(opisi.isEmpty());
}

// Runs the filter language over three rows with the prices 10, 20 and 5.5 and compares the codes
// that stay visible, then tests locate and a filter written as a function. Both work on rows the
// dataset already holds.
void TstDb::filterAndLocate()
{
    Fixture f;
    // One NULL is needed to tell SQL's comparison rules from plain inequality: with it, sifra1 <>
    // 'A1' must give A2 alone, not A2 and A3.
    f.c.execute(u"UPDATE Artikli SET sifra1 = NULL WHERE sifra = 'A3'"_qs);
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    ds.open();
    struct Case {
        QString filter;
        QStringList codes;
    };
    // The expected codes follow the dataset's order by sifra, not the order of the conditions.
    // Texts are compared without regard to case, so 'tanjur' meets "Tanjur" and 'a1' meets "A1".
    // In LIKE, "_" takes exactly one character: '_i%a' fits "Vilica", where "i" is second and "a"
    // last.
    const QList<Case> cases = {
        {u"PriceMP > 6"_qs, {u"A1"_qs, u"A2"_qs}},
        {u"PriceMP >= 5.5 AND PriceMP < 20"_qs, {u"A1"_qs, u"A3"_qs}},
        {u"PriceMP <= 10"_qs, {u"A1"_qs, u"A3"_qs}},
        {u"PriceMP<=5.5"_qs, {u"A3"_qs}},
        {u"artikl <> 'tanjur'"_qs, {u"A1"_qs, u"A3"_qs}},
        {u"sifra != 'A1' AND PriceMP <> 20"_qs, {u"A3"_qs}},
        {u"sifra1 <> 'A1'"_qs, {u"A2"_qs}},   // NULL is not unequal, as in SQL
        {u"artikl LIKE 't%'"_qs, {u"A2"_qs}},
        {u"artikl LIKE '_i%a'"_qs, {u"A3"_qs}},
        {u"artikl LIKE '%.%'"_qs, {}},        // "." is no wildcard
        {u"sifra = 'A3' OR sifra = 'a1'"_qs, {u"A1"_qs, u"A3"_qs}},
        {u"artikl = 'O''Brien'"_qs, {}},
        {u"sifra1 IS NULL"_qs, {u"A3"_qs}},
        {u"sifra1 is null OR PriceMP = 20"_qs, {u"A2"_qs, u"A3"_qs}},
        {u"sifra1 IS NOT NULL"_qs, {u"A1"_qs, u"A2"_qs}},
        {u"artikl IS NOT NULL"_qs, {u"A1"_qs, u"A2"_qs, u"A3"_qs}},
    };
    // From the second pass on, the new filter is set while the previous one is still active, so
    // the visible rows also have to be worked out anew when just the text changes.
    for (const Case& c : cases) {
        ds.setFilter(c.filter);
        ds.setFiltered(true);
        QStringList got;
        for (ds.first(); !ds.eof(); ds.next()) got << ds.value(u"sifra"_qs).toString();
        QVERIFY2(got == c.codes, qPrintable(c.filter + u" -> "_qs + got.join(u", "_qs)));
    }
    // A comparison without its right side is refused when the filter is set, not later when the
    // first row is tested. The caller can thus report it where the text was typed.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.setFilter(u"PriceMP >"_qs));
    ds.setFiltered(false);
    QCOMPARE(ds.recordCount(), 3);
    QVERIFY(ds.locate(u"artikl"_qs, u"VILICA"_qs));
    // Record numbers start at 0, so the third row in the order of sifra is 2.
    QCOMPARE(ds.recNo(), 2);
    // The last argument asks for an exact match of case, and the stored text is "Vilica".
    QVERIFY(!ds.locate(u"artikl"_qs, u"VILICA"_qs, false));
    // With several fields the values must match in the same row. The whole number 10 also has to
    // match the stored 10.0, although the two have different types.
    QVERIFY(ds.locate({u"sifra"_qs, u"PriceMP"_qs}, {u"A1"_qs, 10}));
    QCOMPARE(ds.recNo(), 0);
    // A filter function hides rows too.
    ds.setFilter(QString());
    // The function gets the row and the columns, and finds its field by name, so it does not
    // depend on the order of the SELECT. Of the three prices just 20 is above 15. The filter text
    // was emptied first, so that this function alone decides.
    ds.setFilterFunction([](const Row& r, const Columns& c) { return r.value(c.indexOf(u"PriceMP"_qs)).toDouble() > 15; });
    ds.setFiltered(true);
    QCOMPARE(ds.recordCount(), 1);
}

// A statement read again after its table changed shows the table as it is now, and a dataset
// read again takes the new columns and their limits.
void TstDb::columnsFollowTheSchema()
{
    Fixture f;
    Dataset ds(&f.c, u"Opisi"_qs);
    ds.sql(u"SELECT * FROM Opisi ORDER BY id"_qs).key(u"id"_qs);
    ds.open();
    QCOMPARE(ds.fieldNames(), (QStringList{u"id"_qs, u"sifra"_qs, u"opis"_qs}));
    ds.refresh();   // the same columns: the dataset goes on as before
    QCOMPARE(ds.value(u"opis"_qs).toString(), u"prvi"_qs);

    f.c.execute(u"ALTER TABLE Opisi ADD COLUMN Naslov VARCHAR(5)"_qs);
    f.c.execute(u"UPDATE Opisi SET Naslov = 'kratk'"_qs);
    ds.refresh();
    QCOMPARE(ds.fieldNames(), (QStringList{u"id"_qs, u"sifra"_qs, u"opis"_qs, u"Naslov"_qs}));
    QCOMPARE(ds.value(u"Naslov"_qs).toString(), u"kratk"_qs);
    // The limit comes from the VARCHAR(5) that was added after the dataset was opened: "predugo"
    // has seven characters, while the stored "kratk" has five and just fits. SQLite itself would
    // take the longer text.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.set(u"Naslov"_qs, u"predugo"_qs));   // the new column's length holds

    // After a rename the number of columns is the same as before. A check that compared counts
    // would miss the change and go on using the old name.
    f.c.execute(u"ALTER TABLE Opisi RENAME COLUMN Naslov TO Podnaslov"_qs);
    ds.refresh();
    QCOMPARE(ds.fieldNames().last(), u"Podnaslov"_qs);
    // The same text is run on the connection as well, so the fresh names must come from there and
    // not just from the dataset's own handling of refresh.
    QCOMPARE(f.c.query(u"SELECT * FROM Opisi ORDER BY id"_qs).columns.names().last(), u"Podnaslov"_qs);
}

// Compares the two ways of reading again: refreshRecord for the current row, and refresh for the
// whole result while keeping the place by key. Rows are changed behind the dataset's back each
// time, so old and new values can be told apart.
void TstDb::refreshRecordAndRefresh()
{
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    ds.open();
    ds.locate(u"sifra"_qs, u"A2"_qs);
    f.c.execute(u"UPDATE Artikli SET PriceMP = 99, artikl = 'Zdjela' WHERE sifra = 'A2'"_qs);
    f.c.execute(u"UPDATE Artikli SET PriceMP = 77 WHERE sifra = 'A1'"_qs);
    ds.refreshRecord();
    QCOMPARE(ds.value(u"PriceMP"_qs).toDouble(), 99.0);
    QCOMPARE(ds.valueAt(0, u"PriceMP"_qs).toDouble(), 10.0);   // only the one row is read
    // refresh reads everything and stays on the same key
    f.c.execute(u"INSERT INTO Artikli (sifra, artikl) VALUES ('A0', 'Prvi')"_qs);
    ds.refresh();
    QCOMPARE(ds.value(u"sifra"_qs).toString(), u"A2"_qs);
    // A0 sorts before A1, so A2 has moved from 1 to 2. A refresh that kept the record number
    // instead of the key would now stand on A1.
    QCOMPARE(ds.recNo(), 2);
    QCOMPARE(ds.valueAt(1, u"PriceMP"_qs).toDouble(), 77.0);
    // A row gone from the database leaves the dataset when it is refreshed.
    f.c.execute(u"DELETE FROM Artikli WHERE sifra = 'A2'"_qs);
    ds.refreshRecord();
    // Four rows after A0 was added, less the deleted A2. The current place then falls to the row
    // that followed it, A3.
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.value(u"sifra"_qs).toString(), u"A3"_qs);

    // A declared refresh statement, as for a row with joined columns.
    Dataset j(&f.c, u"ArtikliJ"_qs);
    // The two statements differ in one constant, so the value of Extra shows which of them
    // produced the row: 'x' from the opening read, 'y' from the declared refresh. The "?" of the
    // refresh statement takes the key of the current row.
    j.sql(u"SELECT a.*, 'x' AS Extra FROM Artikli a"_qs).key(u"Id"_qs).refreshSql(u"SELECT a.*, 'y' AS Extra FROM Artikli a WHERE a.Id = ?"_qs);
    j.open();
    j.refreshRecord();
    QCOMPARE(j.value(u"Extra"_qs).toString(), u"y"_qs);
}

// Records the name of each event as it fires and compares the full list after every step. An
// additional, missing or swapped event fails the test, which matters because handlers elsewhere
// depend on what has already happened when they run.
void TstDb::eventOrder()
{
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.table(u"Artikli"_qs).key(u"Id"_qs);
    QStringList log;
    const QList<std::pair<Dataset::Event, QString>> names = {
        {Dataset::Event::BeforeOpen, u"BeforeOpen"_qs},     {Dataset::Event::AfterOpen, u"AfterOpen"_qs},
        {Dataset::Event::BeforeClose, u"BeforeClose"_qs},   {Dataset::Event::AfterClose, u"AfterClose"_qs},
        {Dataset::Event::BeforeInsert, u"BeforeInsert"_qs}, {Dataset::Event::AfterInsert, u"AfterInsert"_qs},
        {Dataset::Event::BeforeEdit, u"BeforeEdit"_qs},     {Dataset::Event::AfterEdit, u"AfterEdit"_qs},
        {Dataset::Event::BeforePost, u"BeforePost"_qs},     {Dataset::Event::AfterPost, u"AfterPost"_qs},
        {Dataset::Event::BeforeCancel, u"BeforeCancel"_qs}, {Dataset::Event::AfterCancel, u"AfterCancel"_qs},
        {Dataset::Event::BeforeDelete, u"BeforeDelete"_qs}, {Dataset::Event::AfterDelete, u"AfterDelete"_qs},
        {Dataset::Event::AfterScroll, u"AfterScroll"_qs},   {Dataset::Event::NewRecord, u"NewRecord"_qs},
        {Dataset::Event::AfterRefresh, u"AfterRefresh"_qs},
    };
    // The name is copied by an init capture, since a structured binding cannot be captured
    // directly in C++17. The log is shared by reference, so the handlers of every event write into
    // one list.
    for (const auto& [e, n] : names) ds.on(e, [&log, n = n](Dataset&) { log << n; });
    ds.onValidate(u"artikl"_qs, [&](Dataset&, QVariant&) { log << u"Validate"_qs; });
    ds.onChange(u"artikl"_qs, [&](Dataset&) { log << u"Change"_qs; });

    struct Step {
        std::function<void()> run;
        QStringList expected;
    };
    // The steps form one session and cannot be reordered: post needs the edit that set began,
    // cancel needs the insert before it, and remove then works on an existing row. In the second
    // step the edit events come before the validation, since the field can change only after the
    // row is in Edit.
    const QList<Step> steps = {
        {[&] { ds.open(); }, {u"BeforeOpen"_qs, u"AfterOpen"_qs, u"AfterScroll"_qs}},
        {[&] { ds.set(u"artikl"_qs, u"x"_qs); }, {u"BeforeEdit"_qs, u"AfterEdit"_qs, u"Validate"_qs, u"Change"_qs}},
        {[&] { ds.post(); }, {u"BeforePost"_qs, u"AfterPost"_qs}},
        {[&] { ds.next(); }, {u"AfterScroll"_qs}},
        {[&] { ds.insert(); }, {u"BeforeInsert"_qs, u"NewRecord"_qs, u"AfterInsert"_qs, u"AfterScroll"_qs}},
        {[&] { ds.cancel(); }, {u"BeforeCancel"_qs, u"AfterCancel"_qs, u"AfterScroll"_qs}},
        {[&] { ds.remove(); }, {u"BeforeDelete"_qs, u"AfterDelete"_qs, u"AfterScroll"_qs}},
        {[&] { ds.refresh(); }, {u"AfterRefresh"_qs, u"AfterScroll"_qs}},
        {[&] { ds.close(); }, {u"BeforeClose"_qs, u"AfterClose"_qs}},
    };
    for (const Step& s : steps) {
        log.clear();
        s.run();
        QCOMPARE(log, s.expected);
    }
}

// Within a handler the dataset already has a current row. After opening that is the first one, A1;
// after a refresh it is the old place, A3, so the position has to be restored before AfterRefresh
// runs. If it came later, the second entry would be something other than A3.
void TstDb::handlersSeeTheCurrentRow()
{
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    QStringList seen;
    ds.on(Dataset::Event::AfterOpen, [&](Dataset& d) { seen << d.value(u"sifra"_qs).toString(); });
    ds.on(Dataset::Event::AfterRefresh, [&](Dataset& d) { seen << d.value(u"sifra"_qs).toString(); });
    ds.open();
    ds.locate(u"sifra"_qs, u"A3"_qs);
    ds.refresh();
    QCOMPARE(seen, (QStringList{u"A1"_qs, u"A3"_qs}));
}

// Closes in the awkward order: the connection, then the master, then the detail. Closing a master
// normally makes its detail follow, but here that must end in an empty detail without a query,
// since there is no connection left to run it on.
void TstDb::detailOfAClosedConnection()
{
    Fixture f;
    Dataset art(&f.c, u"Artikli"_qs);
    art.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    Dataset opisi(&f.c, u"Opisi"_qs);
    opisi.table(u"Opisi"_qs).key(u"id"_qs).master(&art, {{u"sifra"_qs, u"sifra"_qs}});
    art.open();
    opisi.open();
    QCOMPARE(opisi.recordCount(), 2);
    // Closing everything after the connection is gone reads nothing and throws nothing.
    f.c.close();
    art.close();
    QVERIFY(opisi.isEmpty());
    opisi.close();
    QVERIFY(!opisi.isOpen());
}

// The detail's own before-insert handler posts the master, which makes the detail read its rows in
// the middle of its append. The new row must be placed by the rows as they are after the handler,
// not by a position worked out before it.
void TstDb::insertAfterHandlersChangedTheRows()
{
    Fixture f;
    Dataset art(&f.c, u"Artikli"_qs);
    art.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    Dataset opisi(&f.c, u"Opisi"_qs);
    opisi.table(u"Opisi"_qs).key(u"id"_qs).master(&art, {{u"sifra"_qs, u"sifra"_qs}});
    // A new master is saved before its first detail row: the detail reads its rows again.
    opisi.on(Dataset::Event::BeforeInsert, [&art](Dataset&) {
        // The state is asked first because this handler runs for every new detail row, while the
        // master needs saving just once, before the first of them.
        if (art.state() == Dataset::State::Insert) art.post();
    });
    art.open();
    opisi.open();
    art.append();
    art.set(u"sifra"_qs, u"A9"_qs);
    opisi.append();
    QCOMPARE(art.state(), Dataset::State::Browse);
    QCOMPARE(opisi.state(), Dataset::State::Insert);
    // A9 has no descriptions yet, so the pending row is alone. A count above 1 would mean that
    // rows of another article were still in the list when the new one was added.
    QCOMPARE(opisi.recordCount(), 1);
    QCOMPARE(opisi.value(u"sifra"_qs).toString(), u"A9"_qs);
    opisi.set(u"opis"_qs, u"novi"_qs);
    opisi.post();
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Opisi WHERE sifra = 'A9'"_qs).toInt(), 1);
}

void TstDb::failedInsertLeavesDatasetAsItWas_data()
{
    // The event travels through the data table as an int and is cast back to the enum in the test.
    QTest::addColumn<int>("failingEvent");
    QTest::addColumn<bool>("appending");
    const QList<std::pair<const char*, Dataset::Event>> events = {
        {"before insert", Dataset::Event::BeforeInsert},
        {"new record", Dataset::Event::NewRecord},
        {"after insert", Dataset::Event::AfterInsert},
    };
    // Three events, each with insert and append, make six rows. The two calls place the new row
    // differently, before the current row or at the end, so both have to be undone.
    for (const auto& [name, e] : events) {
        QTest::addRow("insert, %s", name) << int(e) << false;
        QTest::addRow("append, %s", name) << int(e) << true;
    }
}

// After a failed insert the dataset must look as if the call had not been made: same state, rows,
// position and values, and nothing left for a later post to write.
void TstDb::failedInsertLeavesDatasetAsItWas()
{
    // As when the voucher code cannot be made: the handler throws, the new row must go.
    QFETCH(int, failingEvent);
    QFETCH(bool, appending);
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    // The model is attached before the failure so that its row count can be checked too. A grid
    // that was told of the new row and not of its removal would show one row too many.
    DatasetModel m(&ds);
    ds.on(Dataset::Event(failingEvent), [](Dataset& d) {
        // Before the insert there may be no new row yet, and the text would then land in A2, hence
        // the test of the state. Once the new row exists it gets a half-filled value, so the test
        // also shows that such a row is dropped and not kept.
        if (d.state() == Dataset::State::Insert) d.setRaw(u"artikl"_qs, u"napola"_qs);
        throw DbError(u"Kod bona se ne može napraviti."_qs);
    });
    ds.open();
    QVERIFY(ds.locate(u"sifra"_qs, u"A2"_qs));
    QVERIFY_THROWS_EXCEPTION(DbError, appending ? ds.append() : ds.insert());
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(ds.recNo(), 1);
    QCOMPARE(ds.value(u"sifra"_qs).toString(), u"A2"_qs);
    QCOMPARE(ds.value(u"artikl"_qs).toString(), u"Tanjur"_qs);
    // An append goes to the end of the rows, so a place that was not restored could leave the
    // dataset at its end although A2 is current.
    QVERIFY(!ds.eof());
    // A later post has nothing to store; the rows are those of the database.
    f.executed.clear();
    ds.post();
    QVERIFY(f.writes().isEmpty());
    QStringList codes;
    for (ds.first(); !ds.eof(); ds.next()) codes << ds.value(u"sifra"_qs).toString();
    QCOMPARE(codes, (QStringList{u"A1"_qs, u"A2"_qs, u"A3"_qs}));
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), 3);
}

void TstDb::detailLinkedByParameters()
{
    // Order lines follow their order through the procedure's parameter Id; a new line takes
    // the order's id into OrderId, never into its own key.
    Fixture f;
    f.c.execute(u"CREATE TABLE Narudzbe (id INTEGER PRIMARY KEY AUTOINCREMENT, Broj TEXT)"_qs);
    f.c.execute(u"CREATE TABLE Stavke (id INTEGER PRIMARY KEY AUTOINCREMENT, OrderId INTEGER, Artikl nvarchar(20), Kolicina REAL)"_qs);
    f.c.execute(u"INSERT INTO Narudzbe (Broj) VALUES ('N1'), ('N2')"_qs);
    f.c.execute(u"INSERT INTO Stavke (OrderId, Artikl, Kolicina) VALUES (1, 'Čaša', 2)"_qs);
    // The procedure is registered by name with a function that stands in for it on the embedded
    // database. It hands back the result through its last argument and reads the order's id from
    // the parameter Id, which the link below fills.
    ProcedureRegistry::add(u"TestStavke"_qs, [](Connection& c, ProcArgs& a, ResultSet& r) {
        r = c.query(u"SELECT * FROM Stavke WHERE OrderId = ? ORDER BY id"_qs, {a.in(u"Id"_qs)});
    });
    Dataset head(&f.c, u"Narudzbe"_qs);
    head.table(u"Narudzbe"_qs).key(u"id"_qs).orderBy(u"id"_qs);
    Dataset items(&f.c, u"Stavke"_qs);
    // The link pair here names a field of the master and a parameter of the procedure, which is
    // what the last argument of master() selects. A parameter is not a column, so linkOnInsert
    // says separately which column of a new row takes the master's id. The table to write to is
    // named too, since a procedure call does not reveal it.
    items.procedure(u"TestStavke"_qs).updateTable(u"Stavke"_qs).key(u"id"_qs)
        .master(&head, {{u"id"_qs, u"Id"_qs}}, true).linkOnInsert(u"id"_qs, u"OrderId"_qs);
    head.open();
    items.open();
    QCOMPARE(items.recordCount(), 1);
    head.next();
    QVERIFY(items.isEmpty());
    items.append();
    QCOMPARE(items.value(u"OrderId"_qs).toInt(), 2);
    // The check has to be made before the post. Afterwards the line's own key and the order's id
    // are both 2, because it is the second line and the second order, so a link value wrongly put
    // into the key would go unnoticed.
    QVERIFY(items.value(u"id"_qs).isNull());
    items.set(u"Artikl"_qs, u"Vilica"_qs);
    items.set(u"Kolicina"_qs, u"2,5"_qs);   // the procedure's rows carry the table's column types
    f.executed.clear();
    items.post();
    // The key is absent from the columns and comes back through RETURNING, while OrderId is
    // present although the test did not set it. It came from the link.
    QCOMPARE(f.writes(), QStringList{u"INSERT INTO \"Stavke\" (\"OrderId\", \"Artikl\", \"Kolicina\") VALUES (?, ?, ?) RETURNING \"id\""_qs});
    const ResultSet rs = f.c.query(u"SELECT id, OrderId, Kolicina FROM Stavke WHERE Artikl = 'Vilica'"_qs);
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs.value(0, u"id"_qs).toInt(), 2);
    QCOMPARE(rs.value(0, u"OrderId"_qs).toInt(), 2);
    QCOMPARE(rs.value(0, u"Kolicina"_qs).toDouble(), 2.5);
    QCOMPARE(items.value(u"id"_qs).toInt(), 2);
}

// Removing a row that was never saved has nothing to delete in the database, so remove() acts as a
// cancel: no statement is sent, and the row that was current before the insert is current again. A
// DELETE here would have no key to work with.
void TstDb::removeOfANewRowOnlyCancels()
{
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    ds.open();
    QVERIFY(ds.locate(u"sifra"_qs, u"A2"_qs));
    ds.insert();
    ds.set(u"sifra"_qs, u"B1"_qs);
    f.executed.clear();
    ds.remove();
    QVERIFY(f.writes().isEmpty());
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.value(u"sifra"_qs).toString(), u"A2"_qs);
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), 3);
}

void TstDb::cancelOfANewRowUnderAFilter()
{
    // Only A3 passes the filter; A1 and A2 stand before it in the rows, hidden.
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    ds.open();
    ds.setFilter(u"PriceMP < 8"_qs);
    ds.setFiltered(true);
    QCOMPARE(ds.recordCount(), 1);
    // Insert and append put the new row at different places among the stored rows, and the hidden
    // ones count there. Both are tried, since an index into the visible rows used on the full list
    // would remove A1 or A2 instead.
    for (const bool appending : {false, true}) {
        appending ? ds.append() : ds.insert();
        // The new row has no price yet and still shows, although it does not pass PriceMP < 8. The
        // user has to see the row being filled in.
        QCOMPARE(ds.recordCount(), 2);
        ds.cancel();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.value(u"sifra"_qs).toString(), u"A3"_qs);
        // With the filter off, the hidden rows can be compared as well. The count under the filter
        // alone would not reveal that a wrong row was taken out. The filter is switched on again
        // at the end for the second pass.
        ds.setFiltered(false);
        QStringList codes;
        for (ds.first(); !ds.eof(); ds.next()) codes << ds.value(u"sifra"_qs).toString();
        QCOMPARE(codes, (QStringList{u"A1"_qs, u"A2"_qs, u"A3"_qs}));
        ds.setFiltered(true);
    }
}

void TstDb::cancelledNewRowIsGoneWhenTheStateChanges_data()
{
    QTest::addColumn<bool>("neuspio");   // the new row's handler fails, instead of a cancel
    QTest::newRow("cancel") << false;
    QTest::newRow("failed new row") << true;
}

// Whoever hears that a new row is gone (cancelled, or its insert failed) reads the rows without
// it (a form's widgets show the current row then).
void TstDb::cancelledNewRowIsGoneWhenTheStateChanges()
{
    QFETCH(bool, neuspio);
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    ds.open();
    // The handler fails while the new row exists but before append() returns, so the row is taken
    // back by the dataset itself and not by a cancel of the caller.
    if (neuspio) ds.on(Dataset::Event::NewRecord, [](Dataset&) { throw Abort(); });
    QList<int> redova;
    QList<QVariant> vrijednosti;
    connect(&ds, &Dataset::stateChanged, this, [&](Dataset::State s) {
        // The change into Insert is passed over; what counts is what a listener reads at the
        // moment the dataset says it is back in Browse.
        if (s != Dataset::State::Browse) return;
        redova << ds.recordCount();
        vrijednosti << ds.value(u"sifra"_qs);
    });
    if (neuspio) {
        QVERIFY_THROWS_EXCEPTION(Abort, ds.append());
    } else {
        ds.append();
        ds.set(u"sifra"_qs, u"B1"_qs);
        ds.cancel();
    }
    // One entry means that the return to Browse was announced once, and its value 3 that the new
    // row was already gone from the count by then.
    QCOMPARE(redova, QList<int>{3});
    // The new row stood last, so its place holds no row once it is gone, and value() gives an
    // empty variant. The text "B1" here would mean that listeners were still shown the cancelled
    // row.
    QCOMPARE(vrijednosti, QList<QVariant>{QVariant()});
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.state(), Dataset::State::Browse);
}

void TstDb::likeFilterCompiledOnce()
{
    // A LIKE filter costs about what "=" costs, not a pattern compiled for every row.
    Fixture f;
    f.c.execute(u"CREATE TABLE Mnogo (id INTEGER PRIMARY KEY, Naziv TEXT)"_qs);
    // The recursive query makes 60,000 rows in one statement, which is far quicker than as many
    // inserts and enough for a cost per row to show in the timing.
    f.c.execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                "INSERT INTO Mnogo (id, Naziv) SELECT i, 'artikl ' || i FROM n"_qs);
    Dataset ds(&f.c, u"Mnogo"_qs);
    ds.table(u"Mnogo"_qs).key(u"id"_qs);
    ds.open();
    // Takes the best of three runs, because other work on the machine can make a run slower but
    // not faster. The filter is set while filtering is off, so that the timed call is the one that
    // goes through the rows.
    auto fastest = [&ds](const QString& filter) {
        qint64 best = std::numeric_limits<qint64>::max();
        for (int k = 0; k < 3; ++k) {
            ds.setFiltered(false);
            ds.setFilter(filter);
            QElapsedTimer t;
            t.start();
            ds.setFiltered(true);
            best = std::min(best, t.nsecsElapsed());
        }
        return best;
    };
    const qint64 equal = fastest(u"Naziv = 'artikl 4711'"_qs);
    QCOMPARE(ds.recordCount(), 1);
    // The underscore stands for the "a", so the same single row matches as with "=", and the two
    // timings cover the same rows and the same result. 'artikl 47110' does not match, since the
    // pattern has no "%" at its end.
    const qint64 like = fastest(u"Naziv LIKE '_rtikl 4711'"_qs);
    QCOMPARE(ds.recordCount(), 1);
    // The factor 20 leaves wide room for a slow or busy machine; preparing the pattern anew for
    // each of 60,000 rows would go far beyond it. The times are divided by a million to show
    // nanoseconds as milliseconds.
    QVERIFY2(like < 20 * equal, qPrintable(u"LIKE %1 ms, = %2 ms"_qs.arg(like / 1e6).arg(equal / 1e6)));
}

// Each row gives a field, what is typed into it and either the stored value or part of the
// refusal, never both. An empty refusal tells the test to expect success.
void TstDb::valuesTheColumnCannotTake_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("stored");   // what the database then holds
    QTest::addColumn<QString>("refusal");   // the message when the value is refused
    const QVariant none;
    QTest::newRow("decimal comma") << "Cijena" << QVariant(u"12,5"_qs) << QVariant(12.5) << QString();
    QTest::newRow("decimal point") << "Cijena" << QVariant(u"12.5"_qs) << QVariant(12.5) << QString();
    // A comma settles the reading: it is the decimal sign, and dots before it group thousands, so
    // "1.234,5" is 1234.5. Without a comma a single dot is decimal, so "1.234" is 1.234, while
    // several dots can only be groups and "1.234.567" is 1234567.
    QTest::newRow("thousands and comma") << "Cijena" << QVariant(u"1.234,5"_qs) << QVariant(1234.5) << QString();
    QTest::newRow("thousands by spaces") << "Cijena" << QVariant(u" 1 234,50 "_qs) << QVariant(1234.5) << QString();
    QTest::newRow("several dots group") << "Cijena" << QVariant(u"1.234.567"_qs) << QVariant(1234567.0) << QString();
    QTest::newRow("one dot is decimal") << "Cijena" << QVariant(u"1.234"_qs) << QVariant(1.234) << QString();
    QTest::newRow("negative") << "Cijena" << QVariant(u"-0,75"_qs) << QVariant(-0.75) << QString();
    QTest::newRow("empty is null") << "Cijena" << QVariant(u"  "_qs) << none << QString();
    QTest::newRow("a number stays") << "Cijena" << QVariant(3.25) << QVariant(3.25) << QString();
    QTest::newRow("money column") << "Popust" << QVariant(u"0,5"_qs) << QVariant(0.5) << QString();
    QTest::newRow("whole number") << "Kolicina" << QVariant(u"7"_qs) << QVariant(qint64(7)) << QString();
    QTest::newRow("text is no number") << "Cijena" << QVariant(u"dvanaest"_qs) << none
                                       << u"Polje „Cijena“ prima broj, a „dvanaest“ nije broj."_qs;
    QTest::newRow("two commas") << "Cijena" << QVariant(u"12,5,3"_qs) << none << u"„12,5,3“ nije broj"_qs;
    // The dots must stand before groups of three digits. In "1.23.4,5" they do not, and the value
    // is refused instead of being read as 1234.5, which the user may not have meant.
    QTest::newRow("bad grouping") << "Cijena" << QVariant(u"1.23.4,5"_qs) << none << u"nije broj"_qs;
    QTest::newRow("fraction in whole") << "Kolicina" << QVariant(u"2,5"_qs) << none
                                       << u"Polje „Kolicina“ prima cijeli broj, a „2,5“ nije cijeli broj."_qs;
    QTest::newRow("not a number") << "Cijena" << QVariant(std::nan("")) << none << u"Polje „Cijena“: vrijednost nije ispravan broj."_qs;
    QTest::newRow("infinity") << "Popust" << QVariant(HUGE_VAL) << none << u"Polje „Popust“: vrijednost nije ispravan broj."_qs;
    QTest::newRow("text at its length") << "Naziv" << QVariant(u"Čaša 12345"_qs) << QVariant(u"Čaša 12345"_qs) << QString();
    // Length is counted in characters: four letters, a space and six digits make 11, one over the
    // limit. The accented letters take two bytes each in UTF-8, so a count of bytes would already
    // refuse the ten characters of the row above.
    QTest::newRow("text too long") << "Naziv" << QVariant(u"Čaša 123456"_qs) << none
                                   << u"Polje „Naziv“ prima najviše 10 znakova, a upisano je 11."_qs;
    // The message for a limit of 3 says "znaka" and the one for 10 says "znakova": the noun has to
    // follow the number as Croatian grammar asks.
    QTest::newRow("varchar too long") << "Kod" << QVariant(u"ABCD"_qs) << none
                                      << u"Polje „Kod“ prima najviše 3 znaka, a upisano je 4."_qs;
    QTest::newRow("ntext has no limit") << "Opis" << QVariant(QString(5000, u'x')) << QVariant(QString(5000, u'x')) << QString();
}

// Takes one of two paths. An accepted value is posted and then read both from the database and
// from the dataset, which must agree. A refused one is tried twice, from Browse and during an
// edit, and must leave no trace either time.
void TstDb::valuesTheColumnCannotTake()
{
    QFETCH(QString, field);
    QFETCH(QVariant, input);
    QFETCH(QVariant, stored);
    QFETCH(QString, refusal);
    Fixture f;
    // SQLite accepts these type names but enforces neither the lengths nor the number types, so a
    // refusal has to come from the dataset. The COLLATE clause, the space before "(3)" and the
    // inner space in "(18, 2)" are variations that the reading of the declared type must cope
    // with.
    f.c.execute(u"CREATE TABLE Cjenik (id INTEGER PRIMARY KEY, Naziv nvarchar(10) COLLATE NOCASE, Kod varchar (3), "
                "Cijena decimal(18, 2), Kolicina int, Popust money, Opis ntext)"_qs);
    f.c.execute(u"INSERT INTO Cjenik (Naziv, Kod, Cijena, Kolicina, Popust, Opis) VALUES ('Prije', 'P', 1, 1, 1, 'prije')"_qs);
    Dataset ds(&f.c, u"Cjenik"_qs);
    ds.sql(u"SELECT c.* FROM Cjenik c ORDER BY c.id"_qs).key(u"id"_qs);
    ds.open();
    const QVariant before = ds.value(field);
    if (refusal.isEmpty()) {
        ds.set(field, input);
        ds.post();
        // A column name cannot be bound as a parameter, so it is joined into the text; it comes
        // from the table of test rows above.
        const QVariant got = f.c.scalar(u"SELECT "_qs + field + u" FROM Cjenik"_qs);
        QCOMPARE(got, stored);
        QCOMPARE(ds.value(field), stored);
        return;
    }
    try {
        ds.set(field, input);
        QFAIL("the value was taken");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
    }
    // The refused value must not leave the row in Edit. The check comes before the state changes,
    // or at least the change is undone, so the user is not asked to save an edit that holds
    // nothing.
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QCOMPARE(ds.value(field), before);
    // The same while editing: the row keeps its values.
    ds.set(u"Naziv"_qs, u"Poslije"_qs);
    QVERIFY_THROWS_EXCEPTION(DbError, ds.set(field, input));
    QCOMPARE(ds.state(), Dataset::State::Edit);
    // For Naziv the value to keep is the "Poslije" set just before, not the one from the database:
    // a refused value undoes itself, not the earlier changes of the same edit.
    QCOMPARE(ds.value(field), field == u"Naziv" ? QVariant(u"Poslije"_qs) : before);
    ds.cancel();
    QCOMPARE(f.c.scalar(u"SELECT "_qs + field + u" FROM Cjenik"_qs), before);
}

// setRaw puts a value in the row without the checks that set makes, so post has to make them
// before it writes. The test also covers the last barrier, statements run directly on the
// connection or in a batch.
void TstDb::valuesStoredPastSet()
{
    Fixture f;
    f.c.execute(u"CREATE TABLE Cjenik (id INTEGER PRIMARY KEY, Naziv nvarchar(10), Cijena decimal(18, 2))"_qs);
    f.c.execute(u"INSERT INTO Cjenik (Naziv, Cijena) VALUES ('Prije', 1)"_qs);
    Dataset ds(&f.c, u"Cjenik"_qs);
    ds.table(u"Cjenik"_qs).key(u"id"_qs).caption(u"Naziv"_qs, u"Naziv artikla"_qs);
    ds.open();
    // A text stored without the field events is read as a number when the row is saved.
    ds.edit();
    ds.setRaw(u"Cijena"_qs, u"12,5"_qs);
    ds.post();
    // typeof tells a number from a text that merely looks like one. A plain store of "12,5" would
    // give "text:12,5", which sums and comparisons in SQL would not treat as 12.5.
    QCOMPARE(f.c.scalar(u"SELECT typeof(Cijena) || ':' || Cijena FROM Cjenik"_qs).toString(), u"real:12.5"_qs);
    // What the column cannot take is not written; the edit stays for the user to mend.
    for (const auto& [field, value, message] : {
             // Covers a text of 16 characters for a field of 10, an infinite number and a text
             // that is no number. The first message uses the caption given to the dataset; Cijena
             // has no caption, so its field name stands there.
             std::tuple{u"Naziv"_qs, QVariant(u"Predugačak naziv"_qs), u"Polje „Naziv artikla“ prima najviše 10 znakova, a upisano je 16."_qs},
             std::tuple{u"Cijena"_qs, QVariant(std::numeric_limits<double>::infinity()), u"Polje „Cijena“: vrijednost nije ispravan broj."_qs},
             std::tuple{u"Cijena"_qs, QVariant(u"x"_qs), u"Polje „Cijena“ prima broj, a „x“ nije broj."_qs},
         }) {
        ds.edit();
        ds.setRaw(field, value);
        f.executed.clear();
        try {
            ds.post();
            QFAIL("post stored what the column cannot take");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), message);
        }
        // The refusal comes before any statement is sent, so this does not depend on the database
        // rejecting the value or on a rollback.
        QVERIFY(f.writes().isEmpty());
        QCOMPARE(ds.state(), Dataset::State::Edit);
        ds.cancel();
    }
    // No statement stores a number that is not finite.
    QVERIFY_THROWS_EXCEPTION(DbError, f.c.execute(u"UPDATE Cjenik SET Cijena = ?"_qs, {std::nan("")}));
    // The same rule with named parameters, which are passed as a map and not as a list, and with a
    // negative infinity.
    QVERIFY_THROWS_EXCEPTION(DbError, f.c.execute(u"UPDATE Cjenik SET Cijena = :c"_qs, QVariantMap{{u"c"_qs, -HUGE_VAL}}));
    // The first statement of the batch is a good one. It must not stay in the database when the
    // second is refused, which the check of "Prije" below shows; 12.5 is the price left by the
    // first post of this test.
    Batch b(f.c);
    b.add(u"UPDATE Cjenik SET Naziv = 'Batch'"_qs);
    b.add(u"UPDATE Cjenik SET Cijena = ?"_qs, {std::numeric_limits<double>::infinity()});
    QVERIFY_THROWS_EXCEPTION(DbError, b.execute());
    QCOMPARE(f.c.scalar(u"SELECT Naziv || ':' || Cijena FROM Cjenik"_qs).toString(), u"Prije:12.5"_qs);
}

// Pairs a declared type with the kind and the length limit expected from it. The length stands
// either inside the type, as in "nvarchar(50)", or in the separate argument, and -1 means that
// there is none.
void TstDb::columnTypes_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<int>("length");   // given apart, as INFORMATION_SCHEMA does
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("limit");
    QTest::newRow("nvarchar(50)") << "nvarchar(50)" << -1 << int(ColumnType::Text) << 50;
    QTest::newRow("NVARCHAR (max)") << "NVARCHAR (max)" << -1 << int(ColumnType::Text) << -1;
    QTest::newRow("varchar from schema") << "varchar" << 30 << int(ColumnType::Text) << 30;
    QTest::newRow("nvarchar max from schema") << "nvarchar" << -1 << int(ColumnType::Text) << -1;
    // ntext is reported with a huge length, and that must come out as no limit instead of being
    // used as a number to check against.
    QTest::newRow("ntext") << "ntext" << 1073741823 << int(ColumnType::Text) << -1;
    QTest::newRow("TEXT") << "TEXT" << -1 << int(ColumnType::Text) << -1;
    QTest::newRow("int") << "int" << -1 << int(ColumnType::Integer) << -1;
    QTest::newRow("INTEGER") << "INTEGER" << -1 << int(ColumnType::Integer) << -1;
    QTest::newRow("bit") << "bit" << -1 << int(ColumnType::Integer) << -1;
    QTest::newRow("decimal(18,2)") << "decimal(18,2)" << -1 << int(ColumnType::Number) << -1;
    QTest::newRow("money") << "money" << -1 << int(ColumnType::Number) << -1;
    QTest::newRow("REAL") << "REAL" << -1 << int(ColumnType::Number) << -1;
    QTest::newRow("float") << "float" << -1 << int(ColumnType::Number) << -1;
    QTest::newRow("datetime") << "datetime" << -1 << int(ColumnType::Unknown) << -1;
    // A length is given here, but the type is not one the layer treats as text, so the 36 is
    // dropped and -1 results. Values for such columns are then not measured.
    QTest::newRow("uniqueidentifier") << "uniqueidentifier" << 36 << int(ColumnType::Unknown) << -1;
    QTest::newRow("none") << "" << -1 << int(ColumnType::Unknown) << -1;
}

void TstDb::columnTypes()
{
    QFETCH(QString, declared);
    QFETCH(int, length);
    QFETCH(int, kind);
    QFETCH(int, limit);
    const ColumnType t = ColumnType::fromDeclared(declared, length);
    QCOMPARE(int(t.kind), kind);
    QCOMPARE(t.length, limit);
}

void TstDb::foreignFileIsRefusedUntouched()
{
    // Another program's SQLite file: refused before anything is written to it.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tudja.db"_qs);
    {
        // The inner block matters: the connection is destroyed at its end, so the file is complete
        // and closed before its bytes are read for the comparison.
        Connection other(u"other"_qs);
        ConnectionParams p;
        p.file = path;
        p.create = true;
        other.open(p);
        // In this journal mode committed data is in the main file and no "-wal" file stays beside
        // it. Otherwise a comparison of the main file alone could miss a change.
        other.execute(u"PRAGMA journal_mode = DELETE"_qs);
        other.execute(u"CREATE TABLE Biljeske (id INTEGER PRIMARY KEY, tekst TEXT)"_qs);
        other.execute(u"INSERT INTO Biljeske (tekst) VALUES ('moje')"_qs);
    }
    // Gives an empty array when the file cannot be opened. The check for a non-empty start is
    // therefore needed; without it two failed reads would compare as equal.
    auto bytes = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    QVERIFY(!before.isEmpty());
    ConnectionParams p;
    p.file = path;
    // One of the two tables does exist in the file. A single missing table is enough for a
    // refusal, and the test would not notice a check that was content with any match.
    p.requiredTables = {u"Users"_qs, u"Biljeske"_qs};
    Connection c(u"c"_qs);
    try {
        c.open(p);
        QFAIL("a file without the tables was opened");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::CannotOpen);
        QCOMPARE(e.message(), u"Datoteka %1 nije baza ovog programa. Odaberite datoteku baze trgovine."_qs.arg(QDir::toNativeSeparators(path)));
    }
    QVERIFY(!c.isOpen());
    QCOMPARE(bytes(), before);
    // This file would appear if the connection had switched the journal mode or begun to write
    // before looking for the tables.
    QVERIFY(!QFile::exists(path + u"-wal"_qs));
    // With its tables it opens (names as the database writes them or not).
    p.requiredTables = {u"biljeske"_qs};
    // The same Connection object is used again, so the failed attempt must have left it fit for
    // another open.
    c.open(p);
    QCOMPARE(c.scalar(u"SELECT tekst FROM Biljeske"_qs).toString(), u"moje"_qs);
}

// Two cases of a locked file: a lock of 300 ms that ends while the connection waits, and one of
// 1500 ms that outlasts a wait of 100 ms. The first must pass unnoticed, the second must give a
// readable message.
void TstDb::busyFileWaitedForAndReportedInCroatian()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"zauzeta.db"_qs);
    {
        Connection make(u"make"_qs);
        ConnectionParams p;
        p.file = path;
        p.create = true;
        make.open(p);
        // The mode decides whether the test works: with a rollback journal an exclusive
        // transaction keeps readers out too, while in WAL mode they could go on reading and
        // nothing would have to wait.
        make.execute(u"PRAGMA journal_mode = DELETE"_qs);
        make.execute(u"CREATE TABLE T (id INTEGER PRIMARY KEY)"_qs);
    }
    // Another program holds the file exclusively for a while.
    auto holdFor = [&path](int ms, std::atomic<bool>& holding) {
        // Uses the SQLite library directly, so the lock is held by a handle that shares nothing
        // with the class under test. The flag is passed by reference and has to outlive the
        // thread, which is why each caller joins before leaving its block.
        return std::thread([&path, ms, &holding] {
            sqlite3* h = nullptr;
            sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            // Set after BEGIN EXCLUSIVE has returned. The main thread spins on this flag, and a
            // flag set earlier would let it reach the file before the lock is there.
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(h);
        });
    };
    // Opening waits for it from the first statement on.
    {
        std::atomic<bool> holding = false;
        std::thread other = holdFor(300, holding);
        while (!holding) std::this_thread::yield();
        Connection c(u"waits"_qs);
        ConnectionParams p;
        p.file = path;
        p.readOnly = true;
        try {
            c.open(p);
        } catch (const DbError& e) {
            // QFAIL returns from the test. A std::thread that is still joinable when it is
            // destroyed ends the whole program, so it has to be joined first.
            other.join();
            QFAIL(qPrintable(e.message()));
        }
        other.join();
        QCOMPARE(c.scalar(u"SELECT COUNT(*) FROM T"_qs).toInt(), 0);
    }
    // Longer than a statement waits: the user reads why in Croatian.
    {
        Connection c(u"busy"_qs);
        ConnectionParams p;
        p.file = path;
        p.readOnly = true;
        p.busyTimeout = 100;
        // Opened before the other thread takes the lock, so that the failure belongs to the
        // statement below and not to the opening.
        c.open(p);
        std::atomic<bool> holding = false;
        std::thread other = holdFor(1500, holding);
        while (!holding) std::this_thread::yield();
        // The message is kept and compared after the join, because a failing QCOMPARE returns and
        // would leave the thread unjoined.
        QString message;
        try {
            c.scalar(u"SELECT COUNT(*) FROM T"_qs);
        } catch (const DbError& e) {
            message = e.message();
        }
        other.join();
        QCOMPARE(message, u"Baza je zauzeta: drugi program upravo radi s njom. Pokušajte ponovo za nekoliko trenutaka.\n"
                          "database is locked"_qs);
    }
}

void TstDb::validationAndChange()
{
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.table(u"Artikli"_qs).key(u"Id"_qs);
    // The validator sees the new value before it is stored and may change it; the change
    // handler sees it stored and may set other fields.
    ds.onValidate(u"PriceMP"_qs, [](Dataset& d, QVariant& v) {
        // Inside a lambda a failing QCOMPARE leaves just the lambda; the test is marked as failed
        // but runs on. The dataset still gives the old 10.0 here, since the new value has not been
        // stored yet and exists only as the argument.
        QCOMPARE(d.value(u"PriceMP"_qs).toDouble(), 10.0);
        // The value is changed through the reference, and the changed one is stored: 12.345 times
        // 100 is 1234.5, rounded to 1235, which gives 12.35.
        v = qRound(v.toDouble() * 100) / 100.0;
    });
    // Sets a second field from inside the change of the first. It works with the rounded value, so
    // Skladiste becomes 24.7 and not 24.69. A handler that set its own field here would call
    // itself again.
    ds.onChange(u"PriceMP"_qs, [](Dataset& d) { d.set(u"Skladiste"_qs, d.value(u"PriceMP"_qs).toDouble() * 2); });
    ds.open();
    ds.set(u"PriceMP"_qs, 12.345);
    QCOMPARE(ds.value(u"PriceMP"_qs).toDouble(), 12.35);
    QCOMPARE(ds.value(u"Skladiste"_qs).toDouble(), 24.7);
    // The old value is the one from before the edit, although the field has passed through the
    // validator since.
    QCOMPARE(ds.oldValue(u"PriceMP"_qs).toDouble(), 10.0);
    QVERIFY(ds.isModified(u"Skladiste"_qs));
    QVERIFY(!ds.isModified(u"sifra"_qs));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.set(u"NoSuchField"_qs, 1));
}

// A handler stops an action by throwing Abort, a type apart from DbError, so a caller can tell a
// quiet refusal from an error worth showing. Refusing a value keeps the old one; refusing a post
// keeps the edit with its changes, which a cancel can then undo.
void TstDb::silentAbortLeavesRowUnchanged()
{
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.table(u"Artikli"_qs).key(u"Id"_qs);
    ds.onValidate(u"PriceMP"_qs, [](Dataset&, QVariant& v) {
        if (v.toDouble() < 0) throw Abort();
    });
    ds.on(Dataset::Event::BeforePost, [](Dataset& d) {
        if (d.value(u"artikl"_qs).toString().isEmpty()) throw Abort();
    });
    ds.open();
    // A refused value is not stored.
    QVERIFY_THROWS_EXCEPTION(Abort, ds.set(u"PriceMP"_qs, -1));
    QCOMPARE(ds.value(u"PriceMP"_qs).toDouble(), 10.0);
    // A refused post writes nothing and keeps the edit.
    ds.set(u"artikl"_qs, QString());
    QVERIFY_THROWS_EXCEPTION(Abort, ds.post());
    QCOMPARE(ds.state(), Dataset::State::Edit);
    QCOMPARE(f.c.scalar(u"SELECT artikl FROM Artikli WHERE Id = 1"_qs).toString(), u"Čaša"_qs);
    ds.cancel();
    QCOMPARE(ds.value(u"artikl"_qs).toString(), u"Čaša"_qs);
}

// The error of a failed post passes through a handler that may replace it. The handler throws its
// own sentence for a duplicate e-mail; for other errors it returns, and the original one is left
// to go on.
void TstDb::postErrorKeepsEditAndTranslates()
{
    Fixture f;
    f.c.execute(u"CREATE TABLE Korisnici (id INTEGER PRIMARY KEY, email TEXT UNIQUE)"_qs);
    f.c.execute(u"INSERT INTO Korisnici (email) VALUES ('a@b.hr')"_qs);
    Dataset ds(&f.c, u"Korisnici"_qs);
    ds.table(u"Korisnici"_qs).key(u"id"_qs);
    ds.onPostError([](Dataset&, const DbError& e) {
        if (e.message().contains(u"UNIQUE"_qs)) throw DbError(u"E-mail se već koristi u bazi!"_qs);
    });
    QSignalSpy errors(&f.c, &Connection::error);
    ds.open();
    ds.append();
    ds.set(u"email"_qs, u"a@b.hr"_qs);
    try {
        ds.post();
        QFAIL("post should fail");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), u"E-mail se već koristi u bazi!"_qs);
    }
    // The dataset stays in Insert with the typed values, so the user can mend the address and post
    // again. Going back to Browse would lose the row.
    QCOMPARE(ds.state(), Dataset::State::Insert);
    QCOMPARE(errors.size(), 1);   // the connection reported the server's error once
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Korisnici"_qs).toInt(), 1);
}

void TstDb::deleteWithItsDependants()
{
    // A before-delete handler removes the descriptions; a refused delete keeps them.
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    ds.on(Dataset::Event::BeforeDelete, [&f](Dataset& d) {
        // This delete goes through the same connection before the article's own one. Both
        // therefore have to be in one transaction, opened by remove() itself when the caller has
        // none.
        f.c.execute(u"DELETE FROM Opisi WHERE sifra = ?"_qs, {d.value(u"sifra"_qs)});
    });
    ds.open();
    QVERIFY(ds.locate(u"sifra"_qs, u"A1"_qs));
    // The trigger refuses A1 after the handler has already deleted its two descriptions. That they
    // are there again afterwards can only come from a rollback, so the trigger is what makes the
    // test meaningful.
    f.c.execute(u"CREATE TRIGGER Artikli_cuvaj BEFORE DELETE ON Artikli WHEN OLD.sifra = 'A1' "
                "BEGIN SELECT RAISE(ABORT, 'A1 ostaje'); END"_qs);
    QVERIFY_THROWS_EXCEPTION(DbError, ds.remove());
    QVERIFY(!f.c.inTransaction());
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Opisi WHERE sifra = 'A1'"_qs).toInt(), 2);
    QCOMPARE(ds.value(u"sifra"_qs).toString(), u"A1"_qs);

    QVERIFY(ds.locate(u"sifra"_qs, u"A2"_qs));
    ds.remove();
    QVERIFY(!f.c.inTransaction());
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Opisi WHERE sifra = 'A2'"_qs).toInt(), 0);
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra = 'A2'"_qs).toInt(), 0);

    // Inside the caller's transaction the caller decides.
    QVERIFY(ds.locate(u"sifra"_qs, u"A3"_qs));
    // With a transaction already open, remove() joins it and must neither commit nor end it. The
    // rollback then brings A3 back, which it could not do if the delete had been committed on its
    // own.
    f.c.begin();
    ds.remove();
    QVERIFY(f.c.inTransaction());
    f.c.rollback();
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra = 'A3'"_qs).toInt(), 1);
}

// SQLite's own message for a duplicate lists columns and not the index, while SQL Server names the
// index. The connection adds the name in SQL Server's wording, so one search for an index name
// works with both.
void TstDb::uniqueViolationNamesItsIndex()
{
    Fixture f;
    f.c.execute(u"CREATE TABLE Kupci (id INTEGER PRIMARY KEY, Email TEXT, Ime TEXT, Grad TEXT, Sifra TEXT UNIQUE)"_qs);
    f.c.execute(u"CREATE UNIQUE INDEX Kupci_email ON Kupci (Email)"_qs);
    f.c.execute(u"CREATE UNIQUE INDEX Kupci_ime_grad ON Kupci (Ime, Grad)"_qs);
    f.c.execute(u"INSERT INTO Kupci (Email, Ime, Grad, Sifra) VALUES ('a@b.hr', 'Ana', 'Split', 'K1')"_qs);
    // Each insert breaks exactly one rule. The second repeats Ana and Split with a new address and
    // so meets the index over two columns; the first shares just the town, which is no duplicate
    // there. The third meets the UNIQUE written in the column itself, for which no name may be
    // invented.
    const struct {
        const char* sql;
        QString index;   // empty: a constraint without a name of its own
    } cases[] = {
        {"INSERT INTO Kupci (Email, Ime, Grad) VALUES ('a@b.hr', 'Iva', 'Split')", u"Kupci_email"_qs},
        {"INSERT INTO Kupci (Email, Ime, Grad) VALUES ('c@b.hr', 'Ana', 'Split')", u"Kupci_ime_grad"_qs},
        {"INSERT INTO Kupci (Email, Ime, Grad, Sifra) VALUES ('d@b.hr', 'Eva', 'Zadar', 'K1')", QString()},
    };
    for (const auto& c : cases) {
        try {
            f.c.execute(QString::fromUtf8(c.sql));
            QFAIL(c.sql);
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(u"UNIQUE constraint failed"_qs), qPrintable(e.message()));
            if (c.index.isEmpty())
                QVERIFY2(!e.message().contains(u"unique index"_qs), qPrintable(e.message()));
            else
                QVERIFY2(e.message().contains(u"with unique index '"_qs + c.index + u"'"_qs), qPrintable(e.message()));
        }
    }
}

namespace {
using Engine = EngineError::Engine;
// The sentences needed in more than one place stand here once; the others are written in the row
// that expects them. They are compared in full, so a change of wording in the program has to be
// repeated here.
const QString kDuplicate = u"Zapis s istom vrijednošću već postoji u bazi. Promijenite vrijednost koja se ponavlja pa spremite ponovo."_qs;
// More specific than the general duplicate sentence above, and expected where the error text names
// the index Artikli_sifra. The error number alone would not do, since it is the same for other
// tables.
const QString kArticleCode = u"Šifra već postoji u bazi! Upišite drugu šifru pa pokušajte ponovo."_qs;
const QString kLinkLost = u"Veza s bazom je prekinuta. Provjerite mrežnu vezu pa ponovite radnju."_qs;
const QString kRule = u"Baza je odbila promjenu jer krši njezino pravilo. Ispravite podatke pa pokušajte ponovo."_qs;
const QString kOther = u"Baza nije izvršila radnju. Pokušajte ponovo; ako se greška ponavlja, javite je administratoru s tekstom ispod."_qs;
const QString kPattern = u"Tekst pretrage je predug ili presložen. Skratite ga pa pokušajte ponovo."_qs;
const QString kRequired = u"Obavezno polje nije popunjeno. Popunite ga pa spremite ponovo."_qs;
const QString kReference = u"Promjena bi prekinula vezu s drugim podacima u bazi. Provjerite povezane podatke pa pokušajte ponovo."_qs;
}  // namespace

// Each class of engine errors gets its own Croatian sentence: by a known text first, then by
// the error's number, SQLSTATE or result code.
void TstDb::errorSentences_data()
{
    // Engine and number are ints, and the number's meaning depends on the engine: an SQL Server
    // error number, a FreeTDS one or an SQLite result code. The state stays empty for the embedded
    // database.
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("native");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sentence");
    const int ms = int(Engine::SqlServer), lite = int(Engine::Sqlite);
    QTest::newRow("deadlock victim")
        << ms << 1205 << u"40001"_qs
        << u"Transaction (Process ID 51) was deadlocked on lock resources with another process and has been chosen as the deadlock victim. Rerun the transaction."_qs
        << u"Baza je prekinula radnju jer se sudarila s radom drugog korisnika; ništa od nje nije zapisano. Ponovite radnju."_qs;
    QTest::newRow("lock time-out") << ms << 1222 << u"HYT00"_qs << u"Lock request time out period exceeded."_qs
                                   << u"Podaci su zauzeti radom drugog korisnika. Pokušajte ponovo za nekoliko trenutaka."_qs;
    QTest::newRow("duplicate article code, unique index")
        << ms << 2601 << u"23000"_qs
        << u"Cannot insert duplicate key row in object 'dbo.Artikli' with unique index 'Artikli_sifra'. The duplicate key value is (A1)."_qs
        << kArticleCode;
    // This is the text after the index name has been added, with SQLite's own message in brackets.
    // It shows that the embedded database reaches the same sentence as SQL Server does.
    QTest::newRow("duplicate article code, embedded")
        << lite << 2067 << QString()
        << u"Cannot insert duplicate key row in object 'dbo.Artikli' with unique index 'Artikli_sifra'. (UNIQUE constraint failed: Artikli.sifra)"_qs
        << kArticleCode;
    QTest::newRow("duplicate key of another table")
        << ms << 2627 << u"23000"_qs
        << u"Violation of UNIQUE KEY constraint 'UQ_Korisnici'. Cannot insert duplicate key in object 'dbo.Korisnici'."_qs << kDuplicate;
    // This row and the next two share the number 547 and the state 23000, yet each needs different
    // advice. The wording decides: REFERENCE for a row in use, FOREIGN KEY for a missing target
    // and CHECK for a broken rule.
    QTest::newRow("delete of a row in use")
        << ms << 547 << u"23000"_qs << u"The DELETE statement conflicted with the REFERENCE constraint \"OrderHead_fk\"."_qs
        << u"Zapis se ne može obrisati jer ga koriste drugi podaci. Najprije uklonite ili promijenite te podatke."_qs;
    QTest::newRow("reference to a missing row")
        << ms << 547 << u"23000"_qs << u"The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_X\"."_qs
        << u"Zapis se poziva na podatak koji ne postoji u bazi. Odaberite postojeću vrijednost pa spremite ponovo."_qs;
    QTest::newRow("check constraint") << ms << 547 << u"23000"_qs << u"The UPDATE statement conflicted with the CHECK constraint \"CK\"."_qs
                                      << kRule;
    QTest::newRow("NULL into a required column")
        << ms << 515 << u"23000"_qs << u"Cannot insert the value NULL into column 'sifra', table 'shop.dbo.Artikli'."_qs << kRequired;
    QTest::newRow("text too long") << ms << 8152 << u"22001"_qs << u"String or binary data would be truncated."_qs
                                   << u"Upisani tekst je predug za polje u bazi. Skratite ga pa spremite ponovo."_qs;
    QTest::newRow("conversion") << ms << 245 << u"22018"_qs << u"Conversion failed when converting the varchar value 'x' to data type int."_qs
                                << u"Vrijednost nije u obliku ili rasponu koji polje u bazi prima. Ispravite je pa pokušajte ponovo."_qs;
    QTest::newRow("permission") << ms << 229 << u"42000"_qs << u"The SELECT permission was denied on the object 'Users'."_qs
                                << u"Korisnik baze nema dopuštenje za ovu radnju. Obratite se administratoru baze."_qs;
    QTest::newRow("missing procedure") << ms << 2812 << u"42000"_qs << u"Could not find stored procedure 'A_Nova'."_qs
                                       << u"U bazi nema tablice, stupca ili procedure koju program traži. "
                                          "Provjerite je li baza nadograđena za ovu verziju programa."_qs;
    QTest::newRow("FreeTDS: end of the link") << ms << 20017 << u"01000"_qs << u"Unexpected EOF from the server"_qs << kLinkLost;
    // The three rows for a lost link each leave a different clue. The text of this one is not a
    // known phrase, so the number has to decide; in the next one the number is 0 and the SQLSTATE
    // is all there is.
    QTest::newRow("FreeTDS: link by its number only") << ms << 20004 << u"01000"_qs << u"Read from the server failed"_qs << kLinkLost;
    QTest::newRow("link by SQLSTATE only") << ms << 0 << u"08S01"_qs << u"Link gone"_qs << kLinkLost;
    QTest::newRow("FreeTDS: time-out")
        << ms << 20003 << u"HYT00"_qs << u"Adaptive Server connection timed out"_qs
        << u"SQL Server nije odgovorio na vrijeme. Pokušajte ponovo za nekoliko trenutaka."_qs;
    QTest::newRow("FreeTDS: no server")
        << ms << 20009 << u"08001"_qs << u"Unable to connect: Adaptive Server is unavailable or does not exist"_qs
        << u"Spajanje na SQL Server nije uspjelo. Provjerite adresu servera i mrežnu vezu pa pokušajte ponovo."_qs;
    // The text of such an error is written by the procedure for the user, so the sentence points
    // to it instead of calling the failure unknown. The text itself follows in the message.
    QTest::newRow("a procedure's own error")
        << ms << 50000 << u"42000"_qs << u"Artikl je zaključan."_qs
        << u"Baza je odbila radnju; razlog je naveden ispod. Ispravite podatke pa pokušajte ponovo."_qs;
    QTest::newRow("unknown number") << ms << 102 << u"42000"_qs << u"Incorrect syntax near 'x'."_qs << kOther;
    // The code is the general SQLITE_ERROR, the same as for the syntax error in the last row. Just
    // the text can separate the two, which is why known texts are looked at before codes.
    QTest::newRow("embedded: long search pattern") << lite << SQLITE_ERROR << QString() << u"LIKE or GLOB pattern too complex"_qs
                                                   << kPattern;
    QTest::newRow("embedded: duplicate") << lite << SQLITE_CONSTRAINT_UNIQUE << QString() << u"UNIQUE constraint failed: T.a"_qs
                                         << kDuplicate;
    // A text of "x" matches nothing, so this row shows that the code is enough by itself.
    QTest::newRow("embedded: NOT NULL by its code") << lite << SQLITE_CONSTRAINT_NOTNULL << QString() << u"x"_qs << kRequired;
    QTest::newRow("embedded: foreign key") << lite << SQLITE_CONSTRAINT_FOREIGNKEY << QString() << u"FOREIGN KEY constraint failed"_qs
                                           << kReference;
    QTest::newRow("embedded: a trigger's refusal") << lite << SQLITE_CONSTRAINT_TRIGGER << QString() << u"Zapis je zaključan."_qs << kRule;
    QTest::newRow("embedded: busy")
        << lite << SQLITE_BUSY << QString() << u"database is locked"_qs
        << u"Baza je zauzeta: drugi program upravo radi s njom. Pokušajte ponovo za nekoliko trenutaka."_qs;
    QTest::newRow("embedded: disk full") << lite << SQLITE_FULL << QString() << u"database or disk is full"_qs
                                         << u"Na disku nema mjesta pa promjene nisu zapisane. Oslobodite prostor pa pokušajte ponovo."_qs;
    QTest::newRow("embedded: read-only")
        << lite << SQLITE_READONLY << QString() << u"attempt to write a readonly database"_qs
        << u"Baza je otvorena samo za čitanje pa se promjene ne mogu zapisati. Provjerite dopuštenja nad datotekom baze."_qs;
    QTest::newRow("embedded: syntax") << lite << SQLITE_ERROR << QString() << u"near \"x\": syntax error"_qs << kOther;
}

// Builds the error by hand and tests two stages: the choice of the sentence, and the exception
// made from it.
void TstDb::errorSentences()
{
    QFETCH(int, engine);
    QFETCH(int, native);
    QFETCH(QString, state);
    QFETCH(QString, text);
    QFETCH(QString, sentence);
    EngineError e;
    e.engine = Engine(engine);
    e.native = native;
    e.sqlState = state;
    e.text = text;
    QCOMPARE(errorSentence(e), sentence);
    // The user's message: the sentence, then the engine's text.
    const DbError thrown = engineError(e, DbError::Kind::Statement, QString::number(native));
    // The engine's text stays in the message for whoever has to look into the problem, and is
    // given separately as the detail, without the sentence.
    QCOMPARE(thrown.message(), sentence + u'\n' + text);
    QCOMPARE(thrown.detail(), text);
}

// Statements the embedded database refuses: the whole message the user reads.
void TstDb::embeddedErrorsReachTheUserInCroatian_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QString>("message");
    // The pattern has 60,000 letters and a "%" at each end, more than the 50,000 bytes SQLite
    // allows in a LIKE pattern by default. It is refused when the statement runs, not when it is
    // prepared.
    QTest::newRow("a long search in the article list")
        << u"SELECT COUNT(*) FROM Artikli WHERE artikl LIKE ?"_qs << QVariantList{u"%"_qs + QString(60000, u'a') + u'%'}
        << kPattern + u"\nLIKE or GLOB pattern too complex"_qs;
    QTest::newRow("a second article with the same code")
        << u"INSERT INTO Artikli (sifra, sifra1, artikl) VALUES (?, ?, ?)"_qs << QVariantList{u"A1"_qs, u"A1"_qs, u"Novi"_qs}
        << kArticleCode
               + u"\nCannot insert duplicate key row in object 'dbo.Artikli' with unique index 'Artikli_sifra'. "
                 "(UNIQUE constraint failed: Artikli.sifra)"_qs;
    QTest::newRow("a required value left out")
        << u"INSERT INTO Obavezno (naziv) VALUES (NULL)"_qs << QVariantList() << kRequired + u"\nNOT NULL constraint failed: Obavezno.naziv"_qs;
    // SQLite leaves foreign keys unchecked unless a connection turns them on, and this test does
    // not do so itself. The row therefore also shows that an opened Connection has them on.
    QTest::newRow("a reference to a missing row")
        << u"INSERT INTO Stavke (ArtiklId) VALUES (999)"_qs << QVariantList() << kReference + u"\nFOREIGN KEY constraint failed"_qs;
}

void TstDb::embeddedErrorsReachTheUserInCroatian()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(QString, message);
    Fixture f;
    // The index has to carry exactly this name, since the sentence about the article code depends
    // on it. The other two tables serve one row each: a required column and a reference.
    f.c.execute(u"CREATE UNIQUE INDEX Artikli_sifra ON Artikli (sifra)"_qs);
    f.c.execute(u"CREATE TABLE Obavezno (id INTEGER PRIMARY KEY, naziv TEXT NOT NULL)"_qs);
    f.c.execute(u"CREATE TABLE Stavke (id INTEGER PRIMARY KEY, ArtiklId INTEGER REFERENCES Artikli (Id))"_qs);
    QSignalSpy errors(&f.c, &Connection::error);
    try {
        // The inserts go through query() as well, so one call serves both the SELECT and the
        // writes.
        f.c.query(sql, params);
        QFAIL("the statement was taken");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Statement);
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(errors.size(), 1);
    // Listeners of the signal get the same complete message as the caller who catches the
    // exception, and get it once.
    QCOMPARE(errors.first().first().toString(), message);
}

// The embedded database commits on this side: a link lost at the commit leaves nothing written,
// and the caller is told that the link is gone, not that the outcome is unknown.
void TstDb::embeddedLinkLostAtCommitWritesNothing()
{
    Fixture f;
    f.c.begin();
    f.c.execute(u"UPDATE Artikli SET PriceMP = 99"_qs);
    // The update has already run inside the transaction, so the link goes exactly between the
    // change and its commit.
    f.c.simulateLinkLoss();
    try {
        f.c.commit();
        QFAIL("a commit on a lost link succeeded");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
        QCOMPARE(e.message(), kLinkLost);
    }
    QVERIFY(!f.c.inTransaction());
    // The uncommitted change went away with the old link. This read also shows that the connection
    // can be used again right after the failure, without the test opening it.
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Artikli WHERE PriceMP = 99"_qs).toInt(), 0);
    // A write outside a transaction is not run on a lost link, and says the same.
    f.c.simulateLinkLoss();
    try {
        f.c.execute(u"UPDATE Artikli SET PriceMP = 98"_qs);
        QFAIL("a write on a lost link succeeded");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
        QCOMPARE(e.message(), kLinkLost);
    }
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Artikli WHERE PriceMP = 98"_qs).toInt(), 0);
}

// After a delete the row that followed becomes current, here A3. The second half uses a dataset
// declared read-only: it refuses to delete and even to begin an edit, so a user cannot type into a
// row that could not be saved.
void TstDb::deleteRow()
{
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.sql(u"SELECT * FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    ds.open();
    ds.locate(u"sifra"_qs, u"A2"_qs);
    ds.remove();
    QCOMPARE(ds.recordCount(), 2);
    QCOMPARE(ds.value(u"sifra"_qs).toString(), u"A3"_qs);
    QCOMPARE(f.c.scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra = 'A2'"_qs).toInt(), 0);
    Dataset ro(&f.c, u"ro"_qs);
    ro.sql(u"SELECT * FROM Artikli"_qs).key(u"Id"_qs).readOnly();
    ro.open();
    QVERIFY_THROWS_EXCEPTION(DbError, ro.remove());
    QVERIFY_THROWS_EXCEPTION(DbError, ro.edit());
}

void TstDb::openByTag()
{
    Fixture f;
    // Constructing a dataset on a connection is enough for the connection to know it, which is
    // what lets openByTag find these three without being given a list.
    Dataset a(&f.c, u"a"_qs), b(&f.c, u"b"_qs), c(&f.c, u"c"_qs);
    a.table(u"Artikli"_qs).tag(0);
    b.table(u"Opisi"_qs).tag(50);
    c.table(u"Opisi"_qs).tag(0);
    QStringList order;
    for (Dataset* d : {&a, &b, &c}) d->on(Dataset::Event::AfterOpen, [&order](Dataset& x) { order << x.name(); });
    // The result is the number of datasets opened by this call: a and c have the tag 0, while b
    // with 50 is left closed. Those already open do not count, so the second call gives 0.
    QCOMPARE(f.c.openByTag(0), 2);
    QCOMPARE(order, (QStringList{u"a"_qs, u"c"_qs}));
    QVERIFY(!b.isOpen());
    QCOMPARE(f.c.openByTag(0), 0);   // already open
    // The order is that of construction, and the closed dataset is in the list as well.
    QCOMPARE(f.c.datasets(), (QList<Dataset*>{&a, &b, &c}));
}

// Places the failing statement third, with two good ones before it and one after. The first two
// have to be undone and the last must not run, so all three prices are compared with those of the
// fixture.
void TstDb::batchAllOrNothing()
{
    Fixture f;
    Batch batch(f.c);
    batch.add(u"UPDATE Artikli SET PriceMP = ? WHERE sifra = ?"_qs, {1.0, u"A1"_qs});
    batch.add(u"UPDATE Artikli SET PriceMP = ? WHERE sifra = ?"_qs, {2.0, u"A2"_qs});
    batch.add(u"UPDATE NoSuchTable SET x = 1"_qs);
    batch.add(u"UPDATE Artikli SET PriceMP = ? WHERE sifra = ?"_qs, {3.0, u"A3"_qs});
    QSignalSpy errors(&f.c, &Connection::error);
    QVERIFY_THROWS_EXCEPTION(DbError, batch.execute());
    QCOMPARE(errors.size(), 1);
    const ResultSet rs = f.c.query(u"SELECT PriceMP FROM Artikli ORDER BY sifra"_qs);
    QCOMPARE(rs.value(0, 0).toDouble(), 10.0);
    QCOMPARE(rs.value(1, 0).toDouble(), 20.0);
    QCOMPARE(rs.value(2, 0).toDouble(), 5.5);
    QVERIFY(!f.c.inTransaction());
}

void TstDb::batchClearedAfterExecution()
{
    Fixture f;
    Batch batch(f.c);
    // The same statement with the same values is added twice on purpose. Both must run, giving 10
    // and not 5; a batch that merged equal entries would lose a change.
    batch.add(u"UPDATE Artikli SET Skladiste = Skladiste + ? WHERE sifra = ?"_qs, {5, u"A1"_qs});
    batch.add(u"UPDATE Artikli SET Skladiste = Skladiste + ? WHERE sifra = ?"_qs, {5, u"A1"_qs});
    // The number counts changed rows, not statements. Here the two agree, but in the test of the
    // lost connection a single statement over three articles gives 3.
    QCOMPARE(batch.execute(), 2);
    QVERIFY(batch.isEmpty());
    QCOMPARE(batch.execute(), 0);   // a second execute runs nothing again
    QCOMPARE(f.c.scalar(u"SELECT Skladiste FROM Artikli WHERE sifra = 'A1'"_qs).toDouble(), 10.0);
    batch.add(u"UPDATE NoSuchTable SET x = 1"_qs);
    QVERIFY_THROWS_EXCEPTION(DbError, batch.execute());
    QVERIFY(batch.isEmpty());   // cleared after a failure too
}

// The counterpart of the batch: a script has no common transaction, so a failing statement is
// reported and skipped while those before and after it take effect.
void TstDb::scriptGoesOn()
{
    Fixture f;
    Script s(f.c);
    s.add(u"UPDATE Artikli SET PriceMP = 1 WHERE sifra = 'A1'"_qs);
    s.add(u"UPDATE Artikli SET NoSuchColumn = 1"_qs);
    s.add(u"UPDATE Artikli SET PriceMP = ? WHERE sifra = ?"_qs, {3, u"A3"_qs});
    QStringList reported;
    const auto failures = s.execute([&](const Script::Failure& fl) { reported << fl.message; });
    QCOMPARE(failures.size(), 1);
    // The index counts from 0, so 1 is the second statement. The caller gets the failure twice,
    // through the callback while the script is still running and in the list at the end.
    QCOMPARE(failures.first().index, 1);
    QVERIFY(failures.first().message.contains(u"NoSuchColumn"_qs));
    QCOMPARE(reported.size(), 1);
    QCOMPARE(f.c.scalar(u"SELECT PriceMP FROM Artikli WHERE sifra = 'A1'"_qs).toDouble(), 1.0);
    QCOMPARE(f.c.scalar(u"SELECT PriceMP FROM Artikli WHERE sifra = 'A3'"_qs).toDouble(), 3.0);
}

void TstDb::storedProcedures()
{
    Fixture f;
    ProcedureRegistry::add(u"TestCijena"_qs, [](Connection& c, ProcArgs& a, ResultSet& r) {
        r = c.query(u"SELECT sifra, PriceMP FROM Artikli WHERE PriceMP >= ? ORDER BY sifra"_qs, {a.in(u"Od"_qs)});
        // Two articles cost at least 10, so the output parameter becomes "2 artikla". Rows, output
        // parameter and return value are three separate ways back to the caller, and each is
        // checked below.
        a.setOut(u"MsgText"_qs, QStringLiteral("%1 artikla").arg(r.size()));
        a.returnValue = 7;
    });
    // The procedure was registered without a schema or number. "dbo." in front and ";1" behind
    // must be ignored in the search, so that calls written for SQL Server also work here.
    StoredProc sp(f.c, u"dbo.TestCijena;1"_qs);
    // The parameter is written "od" here and "Od" in the registered function, and the output is
    // asked for as "msgtext" below: names are matched without regard to case. An inOut parameter
    // without a value still has to be declared, or there would be nothing to read back.
    sp.in(u"od"_qs, 10).inOut(u"MsgText"_qs);
    const ResultSet rs = sp.rows();
    QCOMPARE(rs.size(), 2);
    QCOMPARE(rs.value(1, u"SIFRA"_qs).toString(), u"A2"_qs);
    QCOMPARE(sp.out(u"msgtext"_qs).toString(), u"2 artikla"_qs);
    QCOMPARE(sp.returnValue(), 7);
    // A dataset over a procedure.
    Dataset ds(&f.c, u"Cijene"_qs);
    // A dataset passes its parameters by the same route. With a lower bound of 6 the prices 10 and
    // 20 remain.
    ds.procedure(u"TestCijena"_qs).param(u"Od"_qs, 6);
    ds.open();
    QCOMPARE(ds.recordCount(), 2);
    // An unknown procedure says so through the error, without its internal name.
    StoredProc none(f.c, u"NePostoji"_qs);
    try {
        none.exec();
        QFAIL("expected an error");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Unavailable);
        QCOMPARE(e.message(), u"Ova radnja nije dostupna na ugrađenoj bazi trgovine."_qs);
    }
}

// Goes through the kinds of work that can meet a lost link and shows which of them are repeated. A
// read can be, since it changes nothing; a single write cannot; a batch can, as long as its commit
// had not begun.
void TstDb::lostConnection()
{
    Fixture f;
    QList<LossStage> losses;
    connect(&f.c, &Connection::connectionLost, [&](LossStage s) { losses << s; });
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.table(u"Artikli"_qs).key(u"Id"_qs);

    // A read is run again on a new link.
    f.c.simulateLinkLoss();
    // The simulated loss shows itself at the next statement, which here is the one that open()
    // sends. The stage tells listeners what was being done at that moment.
    ds.open();
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(losses, QList<LossStage>{LossStage::Open});

    // A refresh loses the link: its own stage, and the read runs again.
    losses.clear();
    f.c.simulateLinkLoss();
    ds.refresh();
    QCOMPARE(losses, QList<LossStage>{LossStage::Refresh});

    // A write is not run a second time: the caller sees the error.
    losses.clear();
    f.c.simulateLinkLoss();
    // The statement adds 1 to a stored value, so running it twice would count twice. After a loss
    // the program cannot in general know whether the first run took effect, and so the decision is
    // left to the caller.
    QVERIFY_THROWS_EXCEPTION(DbError, f.c.execute(u"UPDATE Artikli SET Skladiste = Skladiste + 1"_qs));
    QCOMPARE(losses, QList<LossStage>{LossStage::Execute});
    QCOMPARE(f.c.scalar(u"SELECT SUM(Skladiste) FROM Artikli"_qs).toDouble(), 0.0);
    QVERIFY(f.c.isOpen());   // reconnected for the next command

    // A batch lost before its commit was rolled back by the server: it runs again, once.
    losses.clear();
    Batch b(f.c);
    b.add(u"UPDATE Artikli SET Skladiste = Skladiste + 1"_qs);
    f.c.simulateLinkLoss();
    // Three articles were changed, and the sum below is 3. A sum of 6 would mean that both runs of
    // the batch had been kept.
    QCOMPARE(b.execute(), 3);
    QCOMPARE(f.c.scalar(u"SELECT SUM(Skladiste) FROM Artikli"_qs).toDouble(), 3.0);
    // At least one loss must be reported; unlike above, the test does not fix the stage or the
    // number.
    QVERIFY(!losses.isEmpty());
}

void TstDb::openFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing file") << "missing" << "ne postoji";
    QTest::newRow("read-only file") << "readonly" << "samo za čitanje";
    QTest::newRow("not a database") << "garbage" << "se ne može otvoriti";
    QTest::newRow("no SQL Server") << "server" << "";
}

// Each kind prepares a different obstacle, then one piece of code expects the same outcome: a
// CannotOpen error with a message, a single error signal and a connection that stays closed.
void TstDb::openFailures()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    ConnectionParams p;
    // For the missing file nothing more is prepared: the path leads nowhere, and p.create is left
    // unset, so the connection must complain instead of making a new database.
    p.file = dir.path() + u"/x.db"_qs;
    if (kind == u"readonly" || kind == u"garbage") {
        QFile file(p.file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4096 bytes of "x" do not begin with SQLite's file header. The read-only case gets an
        // empty file, since its permissions and not its contents are what stop the opening.
        file.write(kind == u"garbage" ? QByteArray(4096, 'x') : QByteArray());
        file.close();
        if (kind == u"readonly") {
            QFile::setPermissions(p.file, QFile::ReadOwner);
            // An administrator account can write in spite of the permissions, and then there would
            // be nothing to refuse. The test is skipped in that case instead of failing.
            if (QFileInfo(p.file).isWritable()) QSKIP("running as a user that can write any file");
        }
    }
    if (kind == u"server") {
        p.backend = Backend::SqlServer;
        p.server = u"127.0.0.1"_qs;
        p.port = 1;   // nothing listens there
        // Keeps the test short should the system swallow the attempt instead of refusing it at
        // once.
        p.loginTimeout = 2;
    }
    Connection c(u"fail"_qs);
    QSignalSpy errors(&c, &Connection::error);
    try {
        c.open(p);
        QFAIL("open should fail");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::CannotOpen);
        QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        QVERIFY(!e.message().isEmpty());
    }
    QCOMPARE(errors.size(), 1);
    QVERIFY(!c.isOpen());
    // A connection that was never opened answers a query with an error; it does not try to open
    // itself.
    QVERIFY_THROWS_EXCEPTION(DbError, c.query(u"SELECT 1"_qs));
}

void TstDb::sqlServerDialect_data()
{
    QTest::addColumn<QString>("sqlServer");
    QTest::addColumn<QString>("sqlite");
    const Dialect& ms = Dialect::of(Backend::SqlServer);
    const Dialect& lite = Dialect::of(Backend::Sqlite);
    // Runs one function with both dialects, so a row cannot compare two different calls by
    // mistake. The name is also the key into the table of expected texts in the test itself, so a
    // new row needs an entry there.
    auto row = [&](const char* name, auto fn) { QTest::newRow(name) << fn(ms) << fn(lite); };
    row("top", [](const Dialect& d) { return d.selectTop(8, u"* FROM Brzina ORDER BY id DESC"_qs); });
    row("now", [](const Dialect& d) { return d.now(); });
    row("concat", [](const Dialect& d) { return d.concat({u"a"_qs, u"'-'"_qs, u"b"_qs}); });
    row("date", [](const Dialect& d) { return d.dateLiteral(QDate(2026, 1, 31)); });
    row("datetime", [](const Dialect& d) { return d.dateTimeLiteral(QDateTime(QDate(2026, 1, 31), QTime(13, 5, 9))); });
    row("read table", [](const Dialect& d) { return d.readTable(u"Artikli"_qs); });
    row("read table with alias", [](const Dialect& d) { return d.readTable(u"Users"_qs, u"d"_qs); });
    row("truncate", [](const Dialect& d) { return d.truncateTable(u"Cache"_qs); });
    // On SQL Server the insert and the question for the new key go in one text, with NOCOUNT on so
    // that the row count of the insert is not taken for a result. The embedded database does the
    // same with RETURNING.
    row("insert", [](const Dialect& d) { return d.insertReturning(u"Artikli"_qs, {u"sifra"_qs, u"artikl"_qs}, u"Id"_qs); });
    // The key is "Id" in the columns and "id" as the key, and still has to be recognised as given.
    // SQL Server then gets a plain INSERT, because a key supplied by the caller is not found with
    // SCOPE_IDENTITY.
    row("insert with its key", [](const Dialect& d) { return d.insertReturning(u"Artikli"_qs, {u"Id"_qs, u"artikl"_qs}, u"id"_qs); });
    row("insert of defaults", [](const Dialect& d) { return d.insertReturning(u"Artikli"_qs, {}, u"Id"_qs); });
    row("date add", [](const Dialect& d) { return d.dateAdd(u"DAY"_qs, u"-(:BrojDana)"_qs, d.now()); });
    row("date diff", [](const Dialect& d) { return d.dateDiff(u"hour"_qs, u"Created"_qs, u"?"_qs); });
    row("session", [](const Dialect& d) { return d.sessionSetup().join(u"; "_qs); });
    row("update", [](const Dialect& d) { return d.update(u"Artikli"_qs, {u"PriceMP"_qs}, u"Id"_qs); });
    row("delete", [](const Dialect& d) { return d.deleteRow(u"Artikli"_qs, u"Id"_qs); });
    // The name holds the closing sign of both kinds of quoting. Each dialect doubles just its own:
    // "]" within brackets and the double quote within double quotes.
    row("quote", [](const Dialect& d) { return d.quoteIdent(u"a]b\"c"_qs); });
    row("columns", [](const Dialect& d) { return d.tableColumns(); });
}

void TstDb::sqlServerDialect()
{
    QFETCH(QString, sqlServer);
    QFETCH(QString, sqlite);
    // In each pair SQL Server's text comes first. Dates show a difference that is easy to break:
    // SQL Server gets them without hyphens, a form that does not depend on the language of the
    // login, and SQLite gets them with hyphens, as its date functions expect.
    static const QMap<QString, QPair<QString, QString>> expected = {
        {u"top"_qs, {u"SELECT TOP 8 * FROM Brzina ORDER BY id DESC"_qs, u"SELECT * FROM Brzina ORDER BY id DESC LIMIT 8"_qs}},
        {u"now"_qs, {u"GETDATE()"_qs, u"datetime('now', 'localtime')"_qs}},
        {u"concat"_qs, {u"a + '-' + b"_qs, u"a || '-' || b"_qs}},
        {u"date"_qs, {u"'20260131'"_qs, u"'2026-01-31'"_qs}},
        {u"datetime"_qs, {u"'20260131 13:05:09'"_qs, u"'2026-01-31 13:05:09'"_qs}},
        {u"read table"_qs, {u"dbo.[Artikli]"_qs, u"\"Artikli\""_qs}},
        {u"read table with alias"_qs, {u"dbo.[Users] d"_qs, u"\"Users\" d"_qs}},
        {u"truncate"_qs, {u"TRUNCATE TABLE dbo.[Cache]"_qs, u"DELETE FROM \"Cache\""_qs}},
        {u"insert"_qs, {u"SET NOCOUNT ON; INSERT INTO dbo.[Artikli] ([sifra], [artikl]) VALUES (?, ?); "
                        "SELECT CAST(SCOPE_IDENTITY() AS bigint) AS [Id]; SET NOCOUNT OFF"_qs,
                        u"INSERT INTO \"Artikli\" (\"sifra\", \"artikl\") VALUES (?, ?) RETURNING \"Id\""_qs}},
        {u"insert with its key"_qs, {u"INSERT INTO dbo.[Artikli] ([Id], [artikl]) VALUES (?, ?)"_qs,
                                     u"INSERT INTO \"Artikli\" (\"Id\", \"artikl\") VALUES (?, ?) RETURNING \"id\""_qs}},
        {u"insert of defaults"_qs, {u"SET NOCOUNT ON; INSERT INTO dbo.[Artikli] DEFAULT VALUES; "
                                    "SELECT CAST(SCOPE_IDENTITY() AS bigint) AS [Id]; SET NOCOUNT OFF"_qs,
                                    u"INSERT INTO \"Artikli\" DEFAULT VALUES RETURNING \"Id\""_qs}},
        {u"date add"_qs, {u"DATEADD(day, -(:BrojDana), GETDATE())"_qs, u"DATEADD('day', -(:BrojDana), datetime('now', 'localtime'))"_qs}},
        {u"date diff"_qs, {u"DATEDIFF(hour, Created, ?)"_qs, u"DATEDIFF('hour', Created, ?)"_qs}},
        {u"session"_qs, {u"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"_qs, QString()}},
        {u"update"_qs, {u"UPDATE dbo.[Artikli] SET [PriceMP] = ? WHERE [Id] = ?"_qs, u"UPDATE \"Artikli\" SET \"PriceMP\" = ? WHERE \"Id\" = ?"_qs}},
        {u"delete"_qs, {u"DELETE FROM dbo.[Artikli] WHERE [Id] = ?"_qs, u"DELETE FROM \"Artikli\" WHERE \"Id\" = ?"_qs}},
        {u"quote"_qs, {u"[a]]b\"c]"_qs, u"\"a]b\"\"c\""_qs}},
        {u"columns"_qs, {u"SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = 'dbo' AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"_qs,
                         u"SELECT name FROM pragma_table_info(?)"_qs}},
    };
    // A row name without an entry gives a pair of empty texts, so a forgotten entry makes the
    // comparison fail for a dialect that returned something.
    const auto e = expected.value(QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(sqlServer, e.first);
    QCOMPARE(sqlite, e.second);
}

void TstDb::odbcConnectionString()
{
    ConnectionParams p;
    p.backend = Backend::SqlServer;
    p.server = u"db.shop.hr"_qs;
    p.database = u"Trgovina"_qs;
    p.user = u"sa"_qs;
    // The semicolon, the opening brace and the equals sign have a meaning in a connection string.
    // Inside braces they are plain characters, so this password must come through unchanged.
    p.password = u"a;b{c=d"_qs;
    // The application's name is treated differently from typed fields: its "}" is left out without
    // an error, so "PC}1" arrives as "PC1".
    p.appName = u"QEL Pro+ PC}1"_qs;
    p.encrypt = true;
    p.packetSize = 32767;
    // No port was set above, so 1433 is the default of the parameters. The whole string is
    // compared, including the order of its parts.
    QCOMPARE(p.odbcConnectionString(), u"DRIVER={FreeTDS};SERVER={db.shop.hr};PORT=1433;DATABASE={Trgovina};UID={sa};"
                                       "PWD={a;b{c=d};TDS_Version=7.4;ClientCharset=UTF-8;APP={QEL Pro+ PC1};"
                                       "PacketSize=32767;Encryption=require"_qs);
    // The driver ends a braced value at its first "}" and reads no doubled one: a typed "}" is
    // refused, naming the field, so that no value can add a keyword.
    const QList<QPair<QString ConnectionParams::*, QString>> fields = {
        {&ConnectionParams::server, u"Server"_qs}, {&ConnectionParams::database, u"Naziv baze"_qs},
        {&ConnectionParams::user, u"Korisničko ime"_qs}, {&ConnectionParams::password, u"Lozinka"_qs}};
    for (const auto& [field, caption] : fields) {
        // Works on a copy, so each pass has one bad field and three good ones, and the caption in
        // the message can only come from the field under test. The value would end its braces
        // early and add a second PORT.
        ConnectionParams q = p;
        q.*field = u"sa};PORT={14331"_qs;
        try {
            q.odbcConnectionString();
            QFAIL(qPrintable(caption + u" with } was accepted"_qs));
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::CannotOpen);
            QCOMPARE(e.message(), u"Polje „%1“ ne smije sadržavati znak „}“."_qs.arg(caption));
        }
    }
    // The procedure call binds every value; nothing of the values is in the text.
    const QString call = Dialect::of(Backend::SqlServer).procedureCall(u"A_CustomProc"_qs, {u"Naziv"_qs, u"Id"_qs}, {u"MsgText"_qs});
    // The values have to be bound in the order of the question marks: MsgText first, since it is
    // set before the call, then Naziv and Id. The return value and the output parameter come back
    // as the single row of the last SELECT.
    QCOMPARE(call, u"SET NOCOUNT ON; DECLARE @RETURN_VALUE int, @MsgText nvarchar(max); SET @MsgText = ?; "
                   "EXEC @RETURN_VALUE = dbo.[A_CustomProc] @Naziv = ?, @Id = ?, @MsgText = @MsgText OUTPUT; "
                   "SELECT @RETURN_VALUE AS RETURN_VALUE, @MsgText AS [MsgText]"_qs);
    QStringList names;
    // The ":x" stands inside a quoted text and is left alone. The names are collected in the order
    // of their places, without the colon, so that the caller can line up the values with the
    // question marks.
    QCOMPARE(odbcPositional(u"SELECT * FROM t WHERE a = :Od AND b = ':x' AND c = :do"_qs, names),
             u"SELECT * FROM t WHERE a = ? AND b = ':x' AND c = ?"_qs);
    QCOMPARE(names, (QStringList{u"Od"_qs, u"do"_qs}));
}

// Runs functions that SQL Server has and plain SQLite lacks, so that statements written for the
// server also work on the embedded database. LEN leaves trailing spaces out, which is why 'abc'
// with two of them gives 3.
void TstDb::sqlServerFunctionsOnEmbedded()
{
    Fixture f;
    QCOMPARE(f.c.scalar(u"SELECT LEN('abc  ')"_qs).toInt(), 3);
    const Dialect& d = f.c.dialect();
    // Sixteen days are left in January after the 15th, so 30 days lead to 14 February. The result
    // carries a time although the input had none.
    QCOMPARE(f.c.scalar(u"SELECT "_qs + d.dateAdd(u"day"_qs, u"30"_qs, u"'2026-01-15'"_qs)).toString(), u"2026-02-14 00:00:00"_qs);
    // January has 31 days and February 2026 has 28, together 59.
    QCOMPARE(f.c.scalar(u"SELECT "_qs + d.dateDiff(u"day"_qs, u"'2026-01-01'"_qs, u"'2026-03-01'"_qs)).toInt(), 59);
    // Boundaries crossed, as on SQL Server.
    QCOMPARE(f.c.scalar(u"SELECT "_qs + d.dateDiff(u"hour"_qs, u"'2026-01-01 10:59:00'"_qs, u"'2026-01-01 11:01:00'"_qs)).toInt(), 1);
    // The two dates are one day apart, a Saturday and the Sunday after it. Weeks begin on Sunday
    // here, so a boundary lies between them and the difference is 1, where a division by seven
    // would give 0.
    QCOMPARE(f.c.scalar(u"SELECT "_qs + d.dateDiff(u"week"_qs, u"'2026-02-28'"_qs, u"'2026-03-01'"_qs)).toInt(), 1);
    QCOMPARE(f.c.scalar(u"SELECT YEAR('2026-12-17 10:00:00')"_qs).toInt(), 2026);
    // Just the date is compared, since the time moves on between the two calls. It also shows that
    // GETDATE gives local time, as QDate::currentDate does.
    QVERIFY(f.c.scalar(u"SELECT GETDATE()"_qs).toString().startsWith(QDate::currentDate().toString(Qt::ISODate)));
}

// The model and the dataset share one current row and one set of rows. The test goes in both
// directions: the grid's moves and edits must reach the dataset, and rows added to or taken from
// the dataset must be announced to the grid.
void TstDb::modelFollowsDataset()
{
    Fixture f;
    Dataset ds(&f.c, u"Artikli"_qs);
    ds.sql(u"SELECT Id, sifra, artikl FROM Artikli ORDER BY sifra"_qs).key(u"Id"_qs);
    DatasetModel m(&ds);
    m.setCaption(u"artikl"_qs, u"Naziv"_qs);
    ds.open();
    QCOMPARE(m.rowCount(), 3);
    // Columns follow the order of the SELECT, so artikl is number 2. The caption was set before
    // the dataset was opened and has to survive the arrival of the columns.
    QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), u"Naziv"_qs);
    QSignalSpy current(&m, &DatasetModel::currentRowChanged);
    m.setCurrentRow(2);
    QCOMPARE(ds.recNo(), 2);
    QCOMPARE(current.size(), 1);
    // Editing through the grid posts when the row changes.
    QVERIFY(m.setData(m.index(2, 2), u"Žlica"_qs));
    // The change is in the dataset but not yet in the database. It is moving to another row below
    // that posts it, so a user's typing is saved on leaving the row, without a separate command.
    QCOMPARE(ds.state(), Dataset::State::Edit);
    m.setCurrentRow(0);
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QCOMPARE(f.c.scalar(u"SELECT artikl FROM Artikli WHERE sifra = 'A3'"_qs).toString(), u"Žlica"_qs);
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    ds.append();
    // The row must be announced as an insertion. A reset of the whole model would give the same
    // count, but views would lose their selection and scroll position.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(m.rowCount(), 4);
    ds.cancel();
    QCOMPARE(m.rowCount(), 3);
}

// Starts a QCoreApplication without a user interface, so the tests also run where there is no
// display. The class is declared in a source file, so the output of moc has to be included at its
// end.
QTEST_GUILESS_MAIN(TstDb)
#include "tst_db.moc"
