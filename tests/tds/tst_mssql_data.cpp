// The data modules' datasets on the SQL Server path (QODBC -> unixODBC -> FreeTDS -> the TDS test
// server over a copy of the demo shop), beside the same datasets on the embedded database.
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Data3.h"
#include "data/Data4.h"
#include "data/Session.h"
#include "embedded/EmbeddedShop.h"
#include "support/FakeHost.h"
#include "support/TdsServer.h"
#include "support/DemoShop.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace db;

// QFAIL leaves the function the macro stands in, so use it directly in a void test slot: inside a
// helper the calling test would simply go on. One argument may hold several statements joined by
// semicolons, but a comma outside parentheses would split it into two macro arguments.
#define NO_DB_ERROR(expr) \
    do { try { expr; } catch (const DbError& e) { QFAIL(qPrintable(e.message())); } } while (false)

namespace {

// The procedures of the procedure datasets, as the test server knows them: their parameters as the
// datasets pass them, their rows from the shop's tables.
const char* const kProcedures = R"json([
  {"name": "PSifre", "body": ["SELECT sifra, artikl FROM Artikli"]},
  {"name": "TraziMenu", "parameters": [{"name": "Idg"}, {"name": "UserId"}],
   "body": ["SELECT * FROM Menu WHERE Idg = :Idg OR :Idg = 0"]},
  {"name": "A_CustomProc", "body": ["SELECT * FROM CustomProc"]},
  {"name": "PVarijante", "parameters": [{"name": "Sifra"}], "body": ["SELECT * FROM Artikli WHERE sifra = :Sifra"]},
  {"name": "PRabati", "body": ["SELECT * FROM Rabati"]},
  {"name": "PRabatiMP", "body": ["SELECT * FROM Rabati"]},
  {"name": "GenerateBon", "parameters": [{"name": "Koliko"}], "body": ["SELECT 'ABCDEFGH' AS Bon"]},
  {"name": "PMessageForUsers_Delete", "parameters": [{"name": "MessageId"}],
   "body": ["DELETE FROM MessageForUsers WHERE MessageId = :MessageId"]},
  {"name": "POrderHead", "parameters": [{"name": "StartDate"}, {"name": "EndDate"}],
   "body": ["SELECT o.*, s.Naziv AS OrderStatus FROM OrderHead o LEFT JOIN OrderStatus s ON o.Status = s.id ORDER BY o.id"]},
  {"name": "POrderItem", "parameters": [{"name": "Id"}], "body": ["SELECT * FROM OrderItem WHERE OrderId = :Id ORDER BY id"]},
  {"name": "PCartHead", "body": ["SELECT h.*, h.DIme || ' ' || h.DPrezime AS Korisnik, 'Demo trgovina' AS TrgovinaNaziv FROM CartHead h ORDER BY h.id"]},
  {"name": "NewOrder", "parameters": [{"name": "OrderId"}], "body": ["SELECT * FROM OrderHead WHERE id = :OrderId"]},
  {"name": "P_OpcijeSimpleValue", "parameters": [{"name": "Sifra"}], "body": ["SELECT * FROM OpcijeSimpleValue"]},
  {"name": "P_MPRabati", "parameters": [{"name": "Vrsta"}, {"name": "Active"}],
   "body": ["SELECT * FROM MPRabati WHERE Vrsta = :Vrsta AND (Active = 1 OR :Active = 0)"]},
  {"name": "A_Ai_Chat_Documents", "body": ["SELECT * FROM AiChatDocuments"]},
  {"name": "A_Ai_Chat", "body": ["SELECT * FROM AiChat"]},
  {"name": "A_Ai_Rate", "body": ["SELECT * FROM AiRate"]},
  {"name": "A_GPT_Prompt", "parameters": [{"name": "PromptId"}],
   "body": ["SELECT p.Id, p.UserPrefix, p.MaxTokens, s.Temperature, p.Naziv, s.SysMsg, p.SysMsgId FROM GPTPrompts p LEFT JOIN GPTSystemMsg s ON s.Id = p.SysMsgId WHERE p.Id = :PromptId"]},
  {"name": "PSlike", "parameters": [{"name": "kojasifra"}],
   "body": ["SELECT id, sifra, Slika, broj, Promo FROM Slike WHERE sifra = :kojasifra ORDER BY broj, id"]},
  {"name": "PSliku_Pridruzi", "body": ["SELECT a.sifra, a.artikl, a.id FROM Artikli a ORDER BY a.sifra"]},
  {"name": "A_PitanjaCount", "body": ["SELECT 0 AS Akcija, 0 AS AlarmBroj, 0 AS Odgovoreno, 0 AS Revised, 0 AS Rijeseno, 0 AS Recenzija"]},
  {"name": "A_LogInfo_View", "body": ["SELECT 1 AS ID WHERE 1 = 0"]},
  {"name": "Dash_MostViewed", "body": ["SELECT id AS Id, artikl, 0 AS hits FROM Artikli ORDER BY id"]},
  {"name": "Dash_Order", "body": ["SELECT id AS Id, SveUkupno AS Sveukupno, Datum, id AS BrojNarudzbe FROM OrderHead ORDER BY id DESC"]},
  {"name": "Dash_Search", "parameters": [{"name": "OdDatuma"}, {"name": "DoDatuma"}], "body": ["SELECT 1 AS Id, 'x' AS term, 1 AS zbroj WHERE 1 = 0"]},
  {"name": "Dash_LastRegistered", "body": ["SELECT id AS Id FROM Korisnici ORDER BY id DESC"]},
  {"name": "Dash_OrderLast", "body": ["SELECT id AS Id FROM OrderHead ORDER BY id DESC"]},
  {"name": "Dash_Info", "body": ["SELECT 0 AS Korisnici, 0 AS Artikli"]},
  {"name": "Dash_BrojNarudzbi", "parameters": [{"name": "StartDate"}, {"name": "EndDate"}], "body": ["SELECT Datum AS DatumNarudzbe, 1 AS ukupno FROM OrderHead WHERE 1 = 0"]},
  {"name": "Dash_BrojKorisnika", "parameters": [{"name": "StartDate"}, {"name": "EndDate"}], "body": ["SELECT Datum AS DatumNarudzbe, 1 AS ukupno FROM OrderHead WHERE 1 = 0"]},
  {"name": "Dash_ZaradaPoDanima", "parameters": [{"name": "StartDate"}, {"name": "EndDate"}], "body": ["SELECT Datum AS DatumNarudzbe, 1 AS ukupno FROM OrderHead WHERE 1 = 0"]},
  {"name": "Dash_NajKupac", "body": ["SELECT id AS Id FROM Korisnici WHERE 1 = 0"]},
  {"name": "Dash_Review", "parameters": [{"name": "OdDatuma"}, {"name": "DoDatuma"}], "body": ["SELECT * FROM ArtikliReview"]},
  {"name": "Dash_Message", "body": ["SELECT 1 AS id WHERE 1 = 0"]},
  {"name": "Dash_ProdajaPoArtiklu", "body": ["SELECT sifra, artikl FROM Artikli WHERE 1 = 0"]},
  {"name": "Dash_RezultatSearch", "body": ["SELECT 1 AS id WHERE 1 = 0"]},
  {"name": "EPREL_Product_Search", "parameters": [{"name": "searchText"}], "body": ["SELECT 1 AS Id WHERE 0"]}
])json";

// A value as both backends give it: a date and time as text, a number as a number.
QVariant comparable(const QVariant& v)
{
    // Nulls are handled before the type is looked at, so nulls of different types are equal to
    // each other and differ from an empty string. Without this a null date and time would turn
    // into empty text in the next line.
    if (v.isNull()) return {};
    // Milliseconds are dropped here, so 10:00:00.500 and 10:00:00 count as equal. A backend that
    // hands over the text "2026-02-14 00:00:00" passes it through the default branch unchanged and
    // matches a date and time value of the same second.
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Bool:
        // Integer, floating and boolean columns meet as double: integer 1, 1.0 and true are all
        // 1.0. Integers above 2^53 lose their last digits in this conversion, so two neighbouring
        // large values could compare equal.
        return v.toDouble();
    default:
        return v.toString();
    }
}

// The data modules on one connection.
struct Modules {
    // The order of these members matters: host and session must exist before data is constructed
    // with them, and data before data2. Destruction runs the other way round, so data2 is gone
    // before the data it was given.
    FakeHost host;
    data::Session session;
    data::TFData data{host, session};
    data::TFData2 data2{data, session};
    data::TFData3 data3;
    data::TFData4 data4{host};

    // The modules are asked in the order data, data2, data3 and the first one that knows the name
    // wins, so a name used twice would hide the later dataset. An unknown name gives nullptr,
    // which the tests check with QVERIFY. Datasets of data4 are not searched.
    Dataset* find(const QString& name) const
    {
        for (const data::DataModule* m : std::initializer_list<const data::DataModule*>{&data, &data2, &data3})
            if (Dataset* d = m->dataset(name)) return d;
        return nullptr;
    }
    // Covers the same three modules as find(), so a name taken from this list can be looked up
    // again in either Modules object.
    QList<Dataset*> all() const { return data.datasets() + data2.datasets() + data3.datasets(); }
};

// The masters of `d` open, each on a row (a new one, posted, when it has none).
void openMasters(Dataset& d)
{
    // The recursion climbs to the topmost master first and opens on the way back down, so a master
    // that is itself a detail already has its own master's row when it opens. The dataset passed
    // in by the test is left closed. The chain must end in a dataset without a master.
    Dataset* m = d.masterDataset();
    if (!m) return;
    openMasters(*m);
    m->open();
    // The article and order datasets read one row by its key: the first demo article or order.
    if (m->isEmpty() && (m->name() == u"Artikli"_qs || m->name() == u"OrderHead"_qs)) {
        // The parameter is set after the first open, because only the empty result shows that no
        // key was given. The refresh then reads again with Id 1.
        m->setParam(u"Id"_qs, 1);
        m->refresh();
    }
    // The posted row goes into the database file that both backends use, so it stays there for
    // later tests. When the embedded side calls openMasters after the SQL Server side, it finds
    // that row and adds none, which keeps the two results comparable.
    if (m->isEmpty()) {
        m->append();
        m->post();
    }
}

}  // namespace

class TstMssqlData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void everyDatasetOpens_data();
    void everyDatasetOpens();
    void statementsAsSent_data();
    void statementsAsSent();
    void sessionReadsUncommitted();
    void insertEditDelete_data();
    void insertEditDelete();
    void outputWithoutIntoOnTriggerTable();
    void dateFunctions_data();
    void dateFunctions();

private:
    // The log only has to grow for this to work: a test notes its length first and later reads
    // what came after that point. If nothing was written in between, the result is empty.
    QString logSince(qsizetype from) const { return m_server.log().mid(from); }

    // Declared first and therefore destroyed last: the directory is removed with its contents, and
    // the database, the procedure file and the server log all live in it.
    QTemporaryDir m_dir;
    QString m_file;
    TdsServer m_server;
    // Created in initTestCase rather than with the test object, because connecting needs the
    // running server. Until then both pointers are null.
    std::unique_ptr<Modules> m_ms;    // on SQL Server
    std::unique_ptr<Modules> m_lite;  // on the same file, embedded
};

// The order is fixed by what each step reads: the database and its trigger are finished and the
// setup connection is closed before the server starts on the file, and the modules connect last. A
// QVERIFY that fails here ends the setup, and Qt Test then skips the test functions.
void TstMssqlData::initTestCase()
{
    QVERIFY(m_dir.isValid());
    embedded::registerProcedures();
    m_file = m_dir.path() + u"/shop.db"_qs;
    testshop::demo(m_file);
    {
        // An insert trigger that writes a row of its own into another table (another identity).
        Connection c(u"setup"_qs);
        ConnectionParams p;
        p.file = m_file;
        c.open(p);
        c.execute(u"INSERT INTO Users (Naziv, Admin, Active) VALUES ('admin', 1, 1)"_qs);
        c.execute(u"CREATE TABLE DostavaZapis (id INTEGER PRIMARY KEY AUTOINCREMENT, DostavaId INTEGER)"_qs);
        // The high id keeps the trigger's numbers far from those of Dostava: AUTOINCREMENT goes on
        // above the largest id, so the first row the trigger writes gets 5001. Code that took the
        // last identity of the session instead of the table's own would return such a number, and
        // the key check in insertEditDelete would fail.
        c.execute(u"INSERT INTO DostavaZapis (id, DostavaId) VALUES (5000, NULL)"_qs);
        c.execute(u"CREATE TRIGGER Dostava_zapis AFTER INSERT ON Dostava BEGIN "
                  "INSERT INTO DostavaZapis (DostavaId) VALUES (NEW.id); END"_qs);
    }
    const QString procedures = m_dir.path() + u"/procedures.json"_qs;
    QFile f(procedures);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kProcedures);
    // Closing flushes the buffered text to disk, so the server finds the complete JSON when it is
    // started with this path.
    f.close();
    QString error;
    QVERIFY2(m_server.start(m_file, u"qel"_qs, u"Lozinka-1"_qs, m_dir.path() + u"/server.log"_qs,
                            {u"--procedures"_qs, procedures}, error),
             qPrintable(error));

    m_ms = std::make_unique<Modules>();
    m_lite = std::make_unique<Modules>();
    ConnectionParams lite;
    lite.file = m_file;
    try {
        // The three SQL Server calls are separate logins, and sessionReadsUncommitted later finds
        // them in the log. The embedded side makes the one spojiBazu call, on the same file, so
        // its Baza sees what the server has written.
        m_ms->data.spojiBazu(m_server.params());
        m_ms->data3.BazaEprel.open(m_server.params());
        m_ms->data4.spoji(m_server.params());
        m_lite->data.spojiBazu(lite);
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message() + u'\n' + m_server.log()));
    }
}

void TstMssqlData::cleanupTestCase()
{
    // The modules go first so that their connections close while the server is still there to
    // answer.
    m_ms.reset();
    m_lite.reset();
    m_server.stop();
}

// Qt Test runs this after each test function and, for a function with data, after each of its
// rows, also when the row failed halfway.
void TstMssqlData::cleanup()
{
    if (QTest::currentTestFailed()) qWarning().noquote() << m_server.log().right(6000);
    for (Modules* m : {m_ms.get(), m_lite.get()})
        for (Dataset* d : m->all()) {
            // A test that failed between append or edit and post leaves its dataset in edit mode,
            // so the change is cancelled before closing. Starting from closed datasets also lets
            // the next row's open() send its statement inside the part of the log that row
            // examines.
            if (d->isEditing()) d->cancel();
            d->close();
        }
}

void TstMssqlData::everyDatasetOpens_data()
{
    QTest::addColumn<QString>("name");
    // The rows come from the modules themselves, so a dataset added to one of them is tested
    // without a change here. This relies on initTestCase having run before the data function, as
    // Qt Test does.
    for (Dataset* d : m_ms->all()) QTest::newRow(qPrintable(d->name())) << d->name();
}

// Opened on SQL Server with the statement the engine builds, nothing refused, the same rows as
// on the embedded database (procedure datasets: rows of the test's procedures).
void TstMssqlData::everyDatasetOpens()
{
    QFETCH(QString, name);
    Dataset* ms = m_ms->find(name);
    QVERIFY(ms);
    // Noted before the masters are opened, so a refused statement of a master also fails the row
    // of its detail.
    const qsizetype from = m_server.log().size();
    try {
        openMasters(*ms);
        ms->open();
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    const QString log = logSince(from);
    QVERIFY2(!log.contains(u"REFUSED"_qs), qPrintable(log));
    QVERIFY(ms->isOpen());
    // Procedure datasets read the test's procedures here: tables and queries are compared.
    static const QStringList procedures = {u"Sifre"_qs, u"TraziMenu"_qs, u"CustomProcedura"_qs, u"Varijante"_qs,
                                           u"Rabati"_qs, u"RabatiMP"_qs, u"GenerateBon"_qs, u"MessageUsersDelete"_qs,
                                           u"CartHead"_qs, u"OrderItem"_qs, u"NewOrder"_qs, u"OpcijeSimpleValue"_qs,
                                           u"MPRabati"_qs, u"AiChatDocuments"_qs, u"AiChat"_qs, u"AiRate"_qs, u"ProductSearch"_qs,
                                           u"Slike"_qs, u"SlikuPridruzi"_qs, u"PitanjaCount"_qs, u"LogInfo"_qs};
    if (name.startsWith(u"Dash"_qs)) return;
    // The names are those of the datasets, which can differ from the procedure they call: Sifre
    // stands for PSifre. A dataset listed here is only checked for opening without a refusal; one
    // left out is compared with the embedded database row by row.
    if (procedures.contains(name)) return;
    Dataset* lite = m_lite->find(name);
    QVERIFY(lite);
    // The embedded side opens second on purpose: any master row that openMasters had to add
    // through SQL Server is already in the file by now.
    NO_DB_ERROR(openMasters(*lite); lite->open());
    QCOMPARE(ms->fieldNames(), lite->fieldNames());
    // Equal field lists and row counts are settled before the loops, so the indexes taken from the
    // SQL Server result are also valid for the embedded one. Rows are matched by position, so both
    // backends must return them in the same order.
    QCOMPARE(ms->recordCount(), lite->recordCount());
    for (int r = 0; r < ms->recordCount(); ++r)
        for (int c = 0; c < ms->fieldNames().size(); ++c)
            QVERIFY2(comparable(ms->valueAt(r, c)) == comparable(lite->valueAt(r, c)),
                     qPrintable(u"%1 row %2: %3 / %4"_qs.arg(ms->fieldNames().at(c)).arg(r)
                                    .arg(ms->valueAt(r, c).toString(), lite->valueAt(r, c).toString())));
}

void TstMssqlData::statementsAsSent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("statement");
    QTest::newRow("table") << u"Moduli"_qs << u"SELECT * FROM dbo.[Moduli] d"_qs;
    QTest::newRow("table ordered") << u"Menu"_qs << u"SELECT * FROM dbo.[Menu] d ORDER BY Idg"_qs;
    QTest::newRow("table detail by field") << u"UserMenu"_qs << u"SELECT * FROM dbo.[UserMenu] d WHERE d.[UserId] = @P1 ORDER BY Naziv"_qs;
    QTest::newRow("free SQL") << u"Kategorije"_qs << u"SELECT * FROM Kategorije ORDER BY PodkateId, DispOrd, KateNaziv"_qs;
    // A free query may already have its own WHERE or ORDER BY, so the link is not appended to it:
    // the query becomes the derived table d and the condition is put on d. For Opisi the master's
    // key arrives as @P1.
    QTest::newRow("free SQL detail by field")
        << u"Opisi"_qs << u"SELECT * FROM (SELECT * FROM Opisi) d WHERE d.[sifra] = @P1"_qs;
    QTest::newRow("free SQL by key parameter") << u"Artikli"_qs << u"SELECT * FROM Artikli WHERE Id = @P1"_qs;
    QTest::newRow("first rows") << u"Korisnici"_qs << u"SELECT TOP 1000 * FROM dbo.[Korisnici] ORDER BY id"_qs;
    QTest::newRow("last rows") << u"Brzina"_qs << u"SELECT TOP 8 * FROM Brzina ORDER BY id DESC"_qs;
    // NOCOUNT ON stops the row count messages that statements inside the procedure would otherwise
    // send between results. The return value is fetched by the last SELECT and so arrives as an
    // ordinary result set after the procedure's rows.
    QTest::newRow("procedure detail by parameter")
        << u"OrderItem"_qs
        << u"SET NOCOUNT ON; DECLARE @RETURN_VALUE int; EXEC @RETURN_VALUE = dbo.POrderItem @Id = @P1; "
           "SELECT @RETURN_VALUE AS RETURN_VALUE"_qs;
}

// The whole statement the server receives for a dataset (a parameterised one as FreeTDS sends it).
void TstMssqlData::statementsAsSent()
{
    QFETCH(QString, name);
    QFETCH(QString, statement);
    Dataset* d = m_ms->find(name);
    QVERIFY(d);
    NO_DB_ERROR(openMasters(*d));
    // Noted after the masters are open, so the statements collected below belong to the opening of
    // this dataset and not to its masters.
    const qsizetype from = m_server.log().size();
    NO_DB_ERROR(d->open());
    const QString log = logSince(from);
    QStringList sent;
    // Captures the statement without the "SQL" or "SQL(rpc)" mark and without a bracketed list at
    // the end. A line "SQL(rpc) SELECT * FROM Artikli WHERE Id = @P1 [1]" gives "SELECT * FROM
    // Artikli WHERE Id = @P1". The brackets in dbo.[Moduli] stay, because the cut needs a space
    // before the bracket and the line's end after it.
    static const QRegularExpression line(u"^SQL(?:\\(rpc\\))? (.*?)(?: \\[.*\\])?$"_qs, QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(log); it.hasNext();) sent << it.next().captured(1);
    // The list is searched for an equal element, not for a part of one, so the whole text must
    // agree to the last space. Other statements may surround it.
    QVERIFY2(sent.contains(statement), qPrintable(sent.join(u'\n')));
    QVERIFY2(!log.contains(u"REFUSED"_qs), qPrintable(log));
}

// Reads do not wait for the web shop's locks: every SQL Server connection of the program reads
// uncommitted from its first statement on.
void TstMssqlData::sessionReadsUncommitted()
{
    // The whole log is read, since the connections were opened in initTestCase, long before this
    // test.
    const QString log = m_server.log();
    const QStringList lines = log.split(u'\n');
    int logins = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The longer prefix counts a login once, because the server also writes a "LOGIN7 fields"
        // line for it.
        if (!lines.at(i).startsWith(u"LOGIN7 version"_qs)) continue;
        ++logins;
        // The next line starting with SQL is taken as the first statement of this login. That
        // holds while connections are opened one after another; logins that overlap would mix
        // their lines.
        qsizetype j = i + 1;
        while (j < lines.size() && !lines.at(j).startsWith(u"SQL"_qs)) ++j;
        QVERIFY2(j < lines.size(), qPrintable(log));
        QCOMPARE(lines.at(j), u"SQL SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"_qs);
    }
    // Baza, BazaEprel and ADOConn.
    QVERIFY2(logins >= 3, qPrintable(log));
}

void TstMssqlData::insertEditDelete_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("inserted");
    QTest::addColumn<QVariant>("edited");
    // The letters outside ASCII in these rows check that text survives the way through the driver
    // in both directions.
    QTest::newRow("table with an insert trigger") << u"Dostava"_qs << u"Dostava"_qs << u"id"_qs << u"Naziv"_qs
                                                  << QVariant(u"Dostava čž"_qs) << QVariant(u"Dostava đš"_qs);
    QTest::newRow("query") << u"Supplier"_qs << u"Supplier"_qs << u"Id"_qs << u"Naziv"_qs << QVariant(u"Dobavljač"_qs)
                           << QVariant(u"Dobavljač 2"_qs);
    // 1.5 and 2.25 have exact binary forms, so they can be compared for equality after the round
    // trip without a tolerance.
    QTest::newRow("detail by field") << u"DostavaItem"_qs << u"DostavaItem"_qs << u"Id"_qs << u"Koeficijent"_qs
                                     << QVariant(1.5) << QVariant(2.25);
    QTest::newRow("procedure") << u"OrderHead"_qs << u"OrderHead"_qs << u"id"_qs << u"Ime"_qs << QVariant(u"Ana"_qs)
                               << QVariant(u"Iva"_qs);
    QTest::newRow("procedure detail by parameter") << u"OrderItem"_qs << u"OrderItem"_qs << u"id"_qs << u"Artikl"_qs
                                                   << QVariant(u"Šalica"_qs) << QVariant(u"Čaša"_qs);
    QTest::newRow("date and time") << u"Message"_qs << u"Message"_qs << u"id"_qs << u"DateStart"_qs
                                   << QVariant(u"2026-03-01 10:00:00"_qs) << QVariant(u"2026-04-02 11:30:00"_qs);
}

// Insert, edit, post and delete on SQL Server: the new row's key is the one the table gave it,
// what was posted is in the table, the deleted row is gone; the server refused nothing.
void TstMssqlData::insertEditDelete()
{
    QFETCH(QString, name);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, field);
    QFETCH(QVariant, inserted);
    QFETCH(QVariant, edited);
    Dataset* d = m_ms->find(name);
    QVERIFY(d);
    // A second view of the same file that bypasses the server and the driver, so the checks do not
    // depend on what the dataset itself believes it has written.
    Connection& file = m_lite->data.Baza;
    const qsizetype from = m_server.log().size();
    try {
        openMasters(*d);
        d->open();
        const int before = d->recordCount();
        d->append();
        d->set(field, inserted);
        d->post();
        QCOMPARE(d->recordCount(), before + 1);
        const QVariant newKey = d->value(key);
        QVERIFY(!newKey.isNull());
        // The row just inserted has the highest key of its table, which makes MAX the expected
        // value. For Dostava this also tells the table's key from the one its trigger produced.
        QCOMPARE(newKey.toLongLong(), file.scalar(u"SELECT MAX(%1) FROM %2"_qs.arg(key, table)).toLongLong());
        QCOMPARE(comparable(d->value(field)), comparable(inserted));
        QCOMPARE(comparable(file.scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_qs.arg(field, table, key), {newKey})),
                 comparable(inserted));
        if (Dataset* m = d->masterDataset()) {
            const auto link = d->links().isEmpty() ? Dataset::Link() : d->links().first();
            // A link pairs a master field with what it feeds in the detail. For OrderItem that is
            // the procedure's parameter Id and not a column, so the column holding the order's key
            // is named here.
            const QString detailField = name == u"OrderItem" ? u"OrderId"_qs : link.second;
            QCOMPARE(file.scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_qs.arg(detailField, table, key), {newKey}).toLongLong(),
                     m->value(link.first).toLongLong());
        }

        d->edit();
        d->set(field, edited);
        d->post();
        QCOMPARE(comparable(file.scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_qs.arg(field, table, key), {newKey})),
                 comparable(edited));

        // The cursor is put back on the new row by its key before the removal, so that remove()
        // cannot hit one of the demo rows if the edit left another row current.
        QVERIFY(d->locate(key, newKey));
        d->remove();
        QCOMPARE(file.scalar(u"SELECT COUNT(*) FROM %1 WHERE %2 = ?"_qs.arg(table, key), {newKey}).toInt(), 0);
        QCOMPARE(d->recordCount(), before);
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    const QString log = logSince(from);
    QVERIFY2(!log.contains(u"REFUSED"_qs), qPrintable(log));
}

// The insert form the datasets do not use: OUTPUT without INTO, refused on a table with an
// insert trigger as SQL Server refuses it.
void TstMssqlData::outputWithoutIntoOnTriggerTable()
{
    Connection& c = m_ms->data.Baza;
    try {
        // Sent directly on the connection, because the datasets build a different insert. Reaching
        // the next line means no error was raised, and that is the failure.
        c.query(u"INSERT INTO dbo.[Dostava] ([Naziv]) OUTPUT INSERTED.[id] VALUES (?)"_qs, {u"x"_qs});
        QFAIL("OUTPUT without INTO was accepted on a table with a trigger");
    } catch (const DbError& e) {
        QCOMPARE(e.nativeCode(), u"334"_qs);
        QVERIFY2(e.message().contains(u"The target table 'dbo.Dostava' of the DML statement cannot have any enabled triggers "
                                      "if the statement contains an OUTPUT clause without INTO clause."_qs),
                 qPrintable(e.message()));
    }
    // Declared outside NO_DB_ERROR, whose body is a block of its own: a variable declared inside
    // it would be gone before the checks.
    ResultSet rs;
    // The same form on a table without a trigger is accepted and returns the new id, which ties
    // the refusal above to the trigger. The inserted row stays in Supplier.
    NO_DB_ERROR(rs = c.query(u"INSERT INTO dbo.[Supplier] ([Naziv]) OUTPUT INSERTED.[id] VALUES (?)"_qs, {u"bez okidača"_qs}));
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs.value(0, 0).toLongLong(), m_lite->data.Baza.scalar(u"SELECT MAX(id) FROM Supplier"_qs).toLongLong());
}

void TstMssqlData::dateFunctions_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("added");
    QTest::addColumn<int>("diff");
    // Counted by days, 15 January plus 30 is 14 February, and up to 1 March there are 16 + 28 + 1
    // = 45.
    QTest::newRow("day") << u"day"_qs << u"30"_qs << u"2026-01-15"_qs << u"2026-03-01"_qs << u"2026-02-14 00:00:00"_qs << 45;
    // 31 January plus one month is cut to the last day of February. The difference counts month
    // boundaries crossed, not full months: 31 January to 1 March is 29 days but crosses two.
    QTest::newRow("month to a shorter one") << u"month"_qs << u"1"_qs << u"2026-01-31"_qs << u"2026-03-01"_qs
                                            << u"2026-02-28 00:00:00"_qs << 2;
    QTest::newRow("year back") << u"year"_qs << u"-1"_qs << u"2024-02-29"_qs << u"2026-01-01"_qs << u"2023-02-28 00:00:00"_qs << 2;
    // Two minutes pass between 10:59 and 11:01, yet the difference is 1 because one full hour is
    // crossed. The minute row does the same with a single second.
    QTest::newRow("hour boundary") << u"hour"_qs << u"2"_qs << u"2026-01-01 10:59:00"_qs << u"2026-01-01 11:01:00"_qs
                                   << u"2026-01-01 12:59:00"_qs << 1;
    QTest::newRow("minute boundary") << u"minute"_qs << u"-5"_qs << u"2026-01-01 10:00:59"_qs << u"2026-01-01 10:01:00"_qs
                                     << u"2026-01-01 09:55:59"_qs << 1;
    // Weeks are counted by the Sundays reached, so one day from Saturday to Sunday already gives
    // 1.
    QTest::newRow("week from Saturday to Sunday") << u"week"_qs << u"1"_qs << u"2026-02-28"_qs << u"2026-03-01"_qs
                                                  << u"2026-03-07 00:00:00"_qs << 1;
}

// DATEADD and DATEDIFF through the dialect: the same results on both backends.
void TstMssqlData::dateFunctions()
{
    QFETCH(QString, part);
    QFETCH(QString, number);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, added);
    QFETCH(int, diff);
    for (Connection* c : {&m_lite->data.Baza, &m_ms->data.Baza}) {
        const Dialect& d = c->dialect();
        QVariant a, n;
        // The number becomes part of the SQL text, while the dates are bound to the "?" marks by
        // position. In dateDiff the start must therefore come first in the list, as it does in the
        // call.
        NO_DB_ERROR(a = c->scalar(u"SELECT "_qs + d.dateAdd(part, number, u"?"_qs), {start}));
        NO_DB_ERROR(n = c->scalar(u"SELECT "_qs + d.dateDiff(part, u"?"_qs, u"?"_qs), {start, end}));
        QVERIFY2(comparable(a) == QVariant(added), qPrintable(c->name() + u": "_qs + a.toString()));
        QVERIFY2(n.toInt() == diff, qPrintable(c->name() + u": "_qs + n.toString()));
    }
}

QTEST_GUILESS_MAIN(TstMssqlData)
#include "tst_mssql_data.moc"
