// The SQL Server path (QODBC -> unixODBC -> FreeTDS -> TCP) against the TDS test server.
#include "db/Batch.h"
#include "db/Connection.h"
#include "support/TdsServer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace db;

// Puts DbError::Kind in the metatype system, so lostLinkDuringBatch_data() can add a column of it
// and QFETCH can take it out again.
Q_DECLARE_METATYPE(db::DbError::Kind)

// What FreeTDS puts before a message of the server, and its text of a link closed under it.
const QString kServerText = u"[FreeTDS][SQL Server]"_qs;
// Compared as the end of the whole message in the lost-link tests, so a change of a single
// character here makes them fail.
const QString kEof = u"Unexpected EOF from the server"_qs;
// The user's first lines of a lost link and of one lost during the commit.
const QString kLinkLost = u"Veza s bazom je prekinuta. Provjerite mrežnu vezu pa ponovite radnju."_qs;
const QString kCommitUnknown = u"Veza je prekinuta tijekom potvrde promjena; nije poznato jesu li promjene zapisane. "
                               "Provjerite podatke prije ponavljanja."_qs;

// A statement that must succeed: its error fails the test with the message instead of aborting.
#define NO_DB_ERROR(expr) \
    do { try { expr; } catch (const DbError& e) { QFAIL(qPrintable(e.message())); } } while (false)

// Runs each test and each data row through a fresh Connection against servers that are started
// once and share one SQLite file. A test looks at up to three places: what the caller gets, what
// the server wrote to its log, and what the file holds. Since the file outlives the tests, rows 7
// and 8 of Artikli, group 1 and member 1 are a fixed stock: a test that adds or changes rows puts
// them back, because later tests compare these values and count these rows.
class TstMssql : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void selectReturnsValues_data();
    void selectReturnsValues();
    void writesReportRowCount_data();
    void writesReportRowCount();
    void insertedTextArrivesIntact();
    void boundParametersArrive_data();
    void boundParametersArrive();
    void parameterTypesAreDeclared_data();
    void parameterTypesAreDeclared();
    void failingStatementKeepsConnection();
    void wrongLoginIsRefused_data();
    void wrongLoginIsRefused();
    void encryptionOfTheLogin_data();
    void encryptionOfTheLogin();
    void batchIsAllOrNothing_data();
    void batchIsAllOrNothing();
    void serverErrorsReachTheCaller_data();
    void serverErrorsReachTheCaller();
    void lostLinkDuringRead();
    void lostLinkDuringWrite();
    void lostLinkDuringBatch_data();
    void lostLinkDuringBatch();
    void slowAnswerStillArrives();
    void connectionOpenedAgainWorks();

private:
    ConnectionParams serverParams() const { return m_server.params(); }
    // Whole text of a log in m_dir; the default is the log of m_server.
    QString serverLog(const QString& name = u"server.log"_qs) const;
    // Lines of server.log after `from` (a size of it taken earlier) that start with `prefix`.
    QStringList serverLines(qsizetype from, const QString& prefix) const;
    // A value read straight from the SQLite file under the server.
    QVariant fileValue(const QString& sql) const;
    // Opens m_c again with the password at hand for a reconnect, as the program's login does.
    void openForReconnect();

    // Holds the database, the certificate and the logs. Members are destroyed in reverse order, so
    // the directory goes after the servers declared below it.
    QTemporaryDir m_dir;
    QString m_file;
    TdsServer m_server;
    // The same server with a self-signed certificate, and one that refuses encryption. Their password
    // is long enough not to turn up by chance in the encrypted bytes.
    static constexpr const char* kTlsPassword = "Tajna-lozinka-za-TLS";
    TdsServer m_tlsServer;
    TdsServer m_refusingServer;
    // Made by init() and dropped by cleanup(), so no link, transaction or signal connection passes
    // from one data row to the next.
    std::unique_ptr<Connection> m_c;
};

// Fills the file through an embedded SQLite connection first and starts the three servers on it
// afterwards, so they find the tables and rows in place.
void TstMssql::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.path() + u"/shop.db"_qs;
    {
        // The inner block ends the life of this connection before any server starts on the same
        // file.
        Connection local(u"setup"_qs);
        ConnectionParams p;
        p.file = m_file;
        p.create = true;
        local.open(p);
        local.execute(u"CREATE TABLE Artikli (id INTEGER PRIMARY KEY, big INTEGER, artikl TEXT, cijena REAL, opis TEXT)"_qs);
        // The two rows cover the awkward values: 5000000000 does not fit 32 bits (the limit is
        // 2147483647), Č is not in code page 1252, opis is NULL in row 7, and row 8 has negative
        // numbers. 12.5 and -0.25 are exact in binary, so they can come back unchanged.
        local.execute(u"INSERT INTO Artikli VALUES (?, ?, ?, ?, ?)"_qs, {7, 5000000000LL, u"Čaša žuta"_qs, 12.5, QVariant()});
        local.execute(u"INSERT INTO Artikli VALUES (?, ?, ?, ?, ?)"_qs, {8, -3, u"Tanjur"_qs, -0.25, u"đak ć"_qs});
        // Keys of each kind, for the server's error numbers.
        local.execute(u"CREATE TABLE Grupe (id INTEGER PRIMARY KEY, naziv TEXT)"_qs);
        // A separate index, not a constraint of the table: a duplicate naziv is expected as error
        // 2601, while the primary key and the UNIQUE column of Clanovi are expected as 2627.
        local.execute(u"CREATE UNIQUE INDEX Grupe_naziv ON Grupe (naziv)"_qs);
        // One table with both a reference and a unique column, so error 547 can be raised from
        // either side: by a member without a group, and by deleting a group that has members.
        local.execute(u"CREATE TABLE Clanovi (id INTEGER PRIMARY KEY, grupa INTEGER REFERENCES Grupe (id), oznaka TEXT UNIQUE)"_qs);
        // One row in each key table; serverErrorsReachTheCaller() counts them afterwards to show
        // that a refused statement left nothing behind and removed nothing.
        local.execute(u"INSERT INTO Grupe VALUES (1, 'Prva')"_qs);
        local.execute(u"INSERT INTO Clanovi VALUES (1, 1, 'A')"_qs);
        local.close();
    }
    QString error;
    // Started with no certificate, which is why this server answers NOT_SUP when a client asks
    // about encryption.
    QVERIFY2(m_server.start(m_file, u"u"_qs, u"p"_qs, m_dir.path() + u"/server.log"_qs, {}, error), qPrintable(error));
    const QString cert = m_dir.path() + u"/cert.pem"_qs;
    const QString key = m_dir.path() + u"/key.pem"_qs;
    QVERIFY2(TdsServer::makeCertificate(cert, key, error), qPrintable(error));
    const QStringList tls = {u"--cert"_qs, cert, u"--key"_qs, key};
    const QString password = QString::fromLatin1(kTlsPassword);
    QVERIFY2(m_tlsServer.start(m_file, u"u"_qs, password, m_dir.path() + u"/tls.log"_qs, tls, error), qPrintable(error));
    // Gets the same certificate as m_tlsServer plus the refusing switch, so the two differ in the
    // answer about encryption and not in what they could offer.
    QVERIFY2(m_refusingServer.start(m_file, u"u"_qs, password, m_dir.path() + u"/refusing.log"_qs,
                                    tls + QStringList{u"--refuse-encryption"_qs}, error),
             qPrintable(error));
}

void TstMssql::cleanupTestCase()
{
    for (TdsServer* server : {&m_server, &m_tlsServer, &m_refusingServer}) server->stop();
}

// Reads the file anew at each call and gives an empty text when it cannot be opened. Sizes of the
// result count UTF-16 units of the decoded text, not bytes of the file, so an offset for mid() has
// to come from an earlier call of this method.
QString TstMssql::serverLog(const QString& name) const
{
    QFile f(m_dir.path() + u"/"_qs + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Callers take `from` just before the action they watch, which keeps the lines of init() and of
// earlier tests out of the count.
QStringList TstMssql::serverLines(qsizetype from, const QString& prefix) const
{
    QStringList out;
    for (const QString& l : serverLog().mid(from).split(u'\n'))
        if (l.startsWith(prefix)) out << l;
    return out;
}

// Goes around the SQL Server path with a connection of its own, so it sees what is committed and
// not what an open transaction of m_c holds. That is what lets the batch tests tell a stored
// change from a rolled-back one. A DbError is not caught here.
QVariant TstMssql::fileValue(const QString& sql) const
{
    Connection local(u"file"_qs);
    ConnectionParams p;
    p.file = m_file;
    local.open(p);
    return local.scalar(sql);
}

void TstMssql::openForReconnect()
{
    ConnectionParams p = serverParams();
    // The lambda carries its own copy of the password, so it still works when the connection calls
    // it after p is gone.
    p.passwordSource = [password = p.password] { return password; };
    // A failure returns from this helper alone: the test is marked as failed, but the caller's
    // next lines still run.
    NO_DB_ERROR(m_c->open(p));
}

// QtTest calls this before each data row too, so every row costs a login on m_server.
void TstMssql::init()
{
    m_c = std::make_unique<Connection>(u"mssql"_qs);
    try {
        m_c->open(serverParams());
    } catch (const DbError& e) {
        // A failed login is often explained on the server's side, so its log goes into the
        // message.
        QFAIL(qPrintable(e.message() + u"\n"_qs + serverLog()));
    }
}

// Runs after failed tests as well. The log is printed while it still ends with the failed test,
// then the link is closed, and the control file is emptied last.
void TstMssql::cleanup()
{
    if (QTest::currentTestFailed()) qWarning().noquote() << serverLog();
    m_c.reset();
    m_server.control(QString());   // a command a failed test left unused goes with it
}

void TstMssql::selectReturnsValues_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("int") << 7 << u"id"_qs << QVariant(7);
    QTest::newRow("bigint") << 7 << u"big"_qs << QVariant(5000000000LL);
    QTest::newRow("negative int") << 8 << u"big"_qs << QVariant(-3);
    QTest::newRow("text č ž") << 7 << u"artikl"_qs << QVariant(u"Čaša žuta"_qs);
    QTest::newRow("text đ ć") << 8 << u"opis"_qs << QVariant(u"đak ć"_qs);
    QTest::newRow("float") << 7 << u"cijena"_qs << QVariant(12.5);
    QTest::newRow("negative float") << 8 << u"cijena"_qs << QVariant(-0.25);
    QTest::newRow("null") << 7 << u"opis"_qs << QVariant();
}

// Sends the id as part of the SQL text, so this covers statements without parameters;
// boundParametersArrive() covers the others.
void TstMssql::selectReturnsValues()
{
    QFETCH(int, id);
    QFETCH(QString, column);
    QFETCH(QVariant, expected);
    ResultSet rs;
    NO_DB_ERROR(rs = m_c->query(u"SELECT id, big, artikl, cijena, opis FROM Artikli WHERE id = %1"_qs.arg(id)));
    QCOMPARE(rs.columns.names(), QStringList({u"id"_qs, u"big"_qs, u"artikl"_qs, u"cijena"_qs, u"opis"_qs}));
    QCOMPARE(rs.size(), 1);
    const QVariant v = rs.value(0, column);
    // NULL is settled first, because a NULL converts to 0 or an empty text and would pass for a
    // real value in the comparisons below.
    QCOMPARE(v.isNull(), expected.isNull());
    if (expected.isNull()) return;
    // The expected type picks the conversion, as the driver may return another type of number than
    // the row names: the expected int 7 and 5000000000 are both compared as 64-bit values.
    if (expected.typeId() == QMetaType::QString) {
        QCOMPARE(v.toString(), expected.toString());
    } else if (expected.typeId() == QMetaType::Double) {
        QCOMPARE(v.toDouble(), expected.toDouble());
    } else {
        QCOMPARE(v.toLongLong(), expected.toLongLong());
    }
}

// The rows build on each other: "delete" counts 1 because "insert" stored id 100 before it, so
// "delete" run alone would count 0.
void TstMssql::writesReportRowCount_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("count");
    QTest::newRow("insert") << u"INSERT INTO Artikli (id, big, artikl, cijena) VALUES (100, 1, N'Novi', 1.0)"_qs << 1;
    // Assigns each value to itself: the count is of matched rows, so it is 2 although no value
    // changes.
    QTest::newRow("update two") << u"UPDATE Artikli SET big = big WHERE id IN (7, 8)"_qs << 2;
    QTest::newRow("update none") << u"UPDATE Artikli SET big = 0 WHERE id = -1"_qs << 0;
    QTest::newRow("delete") << u"DELETE FROM Artikli WHERE id = 100"_qs << 1;
}

void TstMssql::writesReportRowCount()
{
    QFETCH(QString, sql);
    QFETCH(int, count);
    // Starts at -1, so a count that was not filled in cannot pass for the 0 that "update none"
    // expects.
    int n = -1;
    NO_DB_ERROR(n = m_c->execute(sql));
    QCOMPARE(n, count);
}

void TstMssql::insertedTextArrivesIntact()
{
    int n = -1;
    NO_DB_ERROR(n = m_c->execute(u"INSERT INTO Artikli (id, artikl) VALUES (200, N'Žlica čajna')"_qs));
    QCOMPARE(n, 1);
    // Read back through the embedded file itself, so both directions of the text are checked.
    Connection local(u"check"_qs);
    ConnectionParams p;
    p.file = m_file;
    local.open(p);
    QCOMPARE(local.scalar(u"SELECT artikl FROM Artikli WHERE id = 200"_qs).toString(), u"Žlica čajna"_qs);
    // Takes the row out again, because parameterTypesAreDeclared() expects exactly two rows in
    // Artikli.
    local.execute(u"DELETE FROM Artikli WHERE id = 200"_qs);
}

// Each text is used twice: as a value to store and as a key to find the row by.
void TstMssql::boundParametersArrive_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters of code page 1252") << u"Šalica ž"_qs;
    QTest::newRow("č outside code page 1252") << u"Čaša č"_qs;
    QTest::newRow("đ ć Đ Ć") << u"Đurđa Ćić"_qs;
}

// Binds one value of each common kind in a single INSERT and finds the row again by bound values.
// The text is not selected; the row comes back only if the bound key equals what was stored.
void TstMssql::boundParametersArrive()
{
    QFETCH(QString, text);
    int n = -1;
    QString error;
    try {
        // 6000000000 needs 64 bits, and the bare QVariant() is a NULL that brings no type with it.
        n = m_c->execute(u"INSERT INTO Artikli (id, big, artikl, cijena, opis) VALUES (?, ?, ?, ?, ?)"_qs,
                         {300, 6000000000LL, text, 2.75, QVariant()});
    } catch (const DbError& e) {
        error = e.message();
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(n, 1);
    ResultSet rs;
    NO_DB_ERROR(rs = m_c->query(u"SELECT big, cijena, opis FROM Artikli WHERE id = ? AND artikl = ?"_qs, {300, text}));
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs.value(0, 0).toLongLong(), 6000000000LL);
    QCOMPARE(rs.value(0, 1).toDouble(), 2.75);
    QVERIFY(rs.value(0, 2).isNull());
    NO_DB_ERROR(n = m_c->execute(u"DELETE FROM Artikli WHERE id = ?"_qs, {300}));
    QCOMPARE(n, 1);
}

// The declared type follows from the value alone. Lengths count characters for text and bytes for
// binary data: "Čaša č" has six characters, so NVARCHAR(6), and "ab" gives VARBINARY(2).
void TstMssql::parameterTypesAreDeclared_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("declared");
    QTest::newRow("text") << QVariant(u"Čaša č"_qs) << u"@P1 NVARCHAR(6)"_qs;
    QTest::newRow("empty text") << QVariant(u""_qs) << u"@P1 NVARCHAR(1)"_qs;
    QTest::newRow("int") << QVariant(7) << u"@P1 INT"_qs;
    QTest::newRow("bigint") << QVariant(5000000000LL) << u"@P1 BIGINT"_qs;
    QTest::newRow("float") << QVariant(2.5) << u"@P1 FLOAT"_qs;
    QTest::newRow("bit") << QVariant(true) << u"@P1 BIT"_qs;
    QTest::newRow("bytes") << QVariant(QByteArray("ab")) << u"@P1 VARBINARY(2)"_qs;
    // NVARCHAR(n) ends at 4000 characters, so a text of 5000 has to be declared as MAX.
    QTest::newRow("long text") << QVariant(QString(5000, u'ž')) << u"@P1 NVARCHAR(MAX)"_qs;
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << u"@P1 DATE"_qs;
    QTest::newRow("datetime") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7, 250))) << u"@P1 DATETIME2"_qs;
    // SQL Server does not convert a VARBINARY, even a NULL one, to a float, decimal or datetime column.
    QTest::newRow("NULL of no type") << QVariant() << u"@P1 NVARCHAR(1)"_qs;
    // A null that still knows its type keeps it in the declaration, unlike the untyped one above.
    QTest::newRow("NULL float") << QVariant(QMetaType::fromType<double>()) << u"@P1 FLOAT"_qs;
    QTest::newRow("NULL int") << QVariant(QMetaType::fromType<int>()) << u"@P1 INT"_qs;
}

// Reads the declaration from the PARAMS line the server logs, since the result of the query does
// not show how a parameter was typed.
void TstMssql::parameterTypesAreDeclared()
{
    QFETCH(QVariant, value);
    QFETCH(QString, declared);
    const qsizetype before = serverLog().size();
    QVariant n;
    // The parameter is compared with no column, so nothing but the value can decide its type. The
    // condition is the same for every row: a NULL counts both rows of Artikli, anything else
    // counts 0.
    NO_DB_ERROR(n = m_c->scalar(u"SELECT COUNT(*) FROM Artikli WHERE ? IS NULL"_qs, {value}));
    QCOMPARE(n.toInt(), value.isNull() ? 2 : 0);
    // FreeTDS sends the statement with its parameters named @P1...
    const QString sent = u"SELECT COUNT(*) FROM Artikli WHERE @P1 IS NULL"_qs;
    QString line;
    // The declarations stand between the two fixed ends of the line. Without a match, line stays
    // empty and the comparison below fails.
    for (const QString& l : serverLog().mid(before).split(u'\n'))
        if (l.startsWith(u"PARAMS "_qs) && l.endsWith(u" FOR "_qs + sent)) line = l;
    QCOMPARE(line, u"PARAMS %1 FOR %2"_qs.arg(declared, sent));
}

// An error in a statement must come as Kind::Statement and leave the link usable: the second query
// runs on the same Connection with no new open().
void TstMssql::failingStatementKeepsConnection()
{
    try {
        m_c->query(u"SELECT x FROM NemaTablice"_qs);
        QFAIL("a statement on a missing table succeeded");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Statement);
        QVERIFY2(e.message().contains(u"no such table: NemaTablice"_qs), qPrintable(e.message()));
    }
    QVariant v;
    NO_DB_ERROR(v = m_c->scalar(u"SELECT artikl FROM Artikli WHERE id = 8"_qs));
    QCOMPARE(v.toString(), u"Tanjur"_qs);
}

// Each row breaks one thing about the valid login u / p; the last shows that the password is
// compared with case.
void TstMssql::wrongLoginIsRefused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << u"u"_qs << u"krivo"_qs;
    QTest::newRow("wrong user") << u"netko"_qs << u"p"_qs;
    QTest::newRow("password differs in case") << u"u"_qs << u"P"_qs;
}

void TstMssql::wrongLoginIsRefused()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    ConnectionParams p = serverParams();
    p.user = user;
    p.password = password;
    // A connection of its own, so that the refused login does not touch the one init() opened.
    Connection other(u"other"_qs);
    try {
        other.open(p);
        QFAIL("a wrong login was accepted");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::CannotOpen);
        QVERIFY2(e.message().contains(u"Login failed for user '%1'."_qs.arg(user)), qPrintable(e.message()));
    }
    // After a failed open() the object must not count as open.
    QVERIFY(!other.isOpen());
}

void TstMssql::encryptionOfTheLogin_data()
{
    QTest::addColumn<QString>("server");   // log file of the server the row connects to
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<QStringList>("logLines");   // lines the server logs for the connection, in order
    QTest::addColumn<QString>("error");          // empty: the login succeeds
    // The server's own verdict on whether the password could be read in the bytes that came in;
    // the rows expect it after the LOGIN7 line.
    const QString hidden = u"password on the wire: not readable"_qs;
    const QString readable = u"password on the wire: readable"_qs;
    const QString select = u"SQL(rpc) SELECT artikl FROM Artikli WHERE id = 8 []"_qs;
    // The certificate is self-signed and names "localhost", not 127.0.0.1: FreeTDS checks neither
    // unless a server section of freetds.conf gives it a "ca file".
    QTest::newRow("required, server with certificate: everything encrypted")
        << u"tls.log"_qs << true
        << QStringList{u"ENCRYPTION client=ON server=ON"_qs, u"TLS handshake done"_qs, u"LOGIN7 over TLS"_qs, hidden,
                       select}
        << QString();
    // FreeTDS asks for encryption of the login by itself when it is not required.
    QTest::newRow("not required, server with certificate: only the login encrypted")
        << u"tls.log"_qs << false
        << QStringList{u"ENCRYPTION client=OFF server=OFF"_qs, u"TLS handshake done"_qs, u"LOGIN7 over TLS"_qs,
                       u"TLS off after LOGIN7"_qs, hidden, select}
        << QString();
    // This server has no certificate, while the one in the next row has one and declines to use
    // it; the client must end up the same way in both.
    QTest::newRow("not required, server without encryption: login in clear")
        << u"server.log"_qs << false
        << QStringList{u"ENCRYPTION client=OFF server=NOT_SUP"_qs, u"LOGIN7 in clear"_qs, readable, select} << QString();
    QTest::newRow("not required, server refuses encryption: login in clear")
        << u"refusing.log"_qs << false
        << QStringList{u"ENCRYPTION client=OFF server=NOT_SUP"_qs, u"LOGIN7 in clear"_qs, readable, select} << QString();
    // FreeTDS closes the link after the pre-login answer without naming encryption; a second
    // pre-login of the program's own asks the server and the message says what happened.
    QTest::newRow("required, server refuses encryption: no login")
        << u"refusing.log"_qs << true
        << QStringList{u"ENCRYPTION client=ON server=NOT_SUP"_qs, u"ENCRYPTION client=ON server=NOT_SUP"_qs}
        << u"SQL Server 127.0.0.1 ne nudi šifriranu vezu, a bez šifriranja lozinka i podaci putovali bi mrežom čitljivi, "
           "pa se veza ne uspostavlja. Neka administrator uključi šifriranje na SQL Serveru ili, samo na zaštićenoj "
           "mreži, isključite „Šifrirana veza“ u SQL postavkama konekcije."_qs;
}

// Judges each connection by the order of events in the server's log, because a successful login
// alone does not tell whether it was encrypted.
void TstMssql::encryptionOfTheLogin()
{
    QFETCH(QString, server);
    QFETCH(bool, encrypt);
    QFETCH(QStringList, logLines);
    QFETCH(QString, error);
    ConnectionParams p = serverParams();
    // The log name also selects the server, so a row cannot connect to one server and read the log
    // of another.
    p.port = server == u"tls.log"_qs ? m_tlsServer.port() : server == u"refusing.log"_qs ? m_refusingServer.port() : m_server.port();
    p.encrypt = encrypt;
    // The two servers with a certificate were started with the long password; m_server keeps the
    // one from serverParams().
    if (server != u"server.log"_qs) p.password = QString::fromLatin1(kTlsPassword);
    const qsizetype before = serverLog(server).size();
    QString message;
    QVariant v;
    {
        // The block destroys the connection before the log is read for the comparison.
        Connection other(u"other"_qs);
        try {
            other.open(p);
            v = other.scalar(u"SELECT artikl FROM Artikli WHERE id = 8"_qs);
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::CannotOpen);
            message = e.message();
        }
        // One check for both outcomes: open when no error is expected, closed when one is.
        QVERIFY2(other.isOpen() == error.isEmpty(), qPrintable(message + u"\n"_qs + serverLog(server).mid(before)));
    }
    const QString log = serverLog(server).mid(before);
    QCOMPARE(message, error);
    if (error.isEmpty()) QCOMPARE(v.toString(), u"Tanjur"_qs);
    // The lines of the log that tell how the connection went, in the order they came.
    static const QStringList events = {u"ENCRYPTION "_qs, u"TLS "_qs, u"LOGIN7 over TLS"_qs, u"LOGIN7 in clear"_qs,
                                       u"password on the wire: "_qs, u"SQL(rpc) SELECT artikl "_qs};
    QStringList seen;
    for (const QString& l : log.split(u'\n')) {
        // Drops the lines that say nothing about encryption, so the rest can be compared as a
        // whole list, order and repeats included.
        if (std::none_of(events.begin(), events.end(), [&](const QString& e) { return l.startsWith(e); })) continue;
        seen << (l.startsWith(u"TLS handshake done ("_qs) ? u"TLS handshake done"_qs : l);   // without the version
    }
    QVERIFY2(seen == logLines, qPrintable(log));
    // Without encryption nothing of a login may have been sent, neither the name nor the password.
    if (!error.isEmpty()) QVERIFY2(!log.contains(u"LOGIN7"_qs), qPrintable(log));
}

void TstMssql::batchIsAllOrNothing_data()
{
    QTest::addColumn<QString>("failing");   // the third of four statements
    QTest::addColumn<QString>("command");   // for the server's control file
    QTest::addColumn<QString>("code");      // empty: the batch succeeds
    QTest::addColumn<QString>("text");
    QTest::newRow("duplicate key") << u"INSERT INTO Grupe (id, naziv) VALUES (2, N'Prva')"_qs << QString() << u"2601"_qs
                                   << u"Cannot insert duplicate key row in object 'dbo.Grupe' with unique index 'Grupe_naziv'."_qs;
    QTest::newRow("missing table") << u"UPDATE NemaTablice SET x = 1"_qs << QString() << u"50000"_qs
                                   << u"no such table: NemaTablice"_qs;
    // The statement is the same as in "no failure" and valid by itself; the control command alone
    // makes the server answer it with a deadlock.
    QTest::newRow("deadlock victim") << u"UPDATE Grupe SET naziv = N'Prva' WHERE id = 1"_qs << u"deadlock UPDATE Grupe"_qs
                                     << u"1205"_qs << u"chosen as the deadlock victim. Rerun the transaction."_qs;
    // Sets the name group 1 already has, so the batch succeeds without changing the stock.
    QTest::newRow("no failure") << u"UPDATE Grupe SET naziv = N'Prva' WHERE id = 1"_qs << QString() << QString() << QString();
}

// Puts the failing statement third of four. The two before it must be undone and the one after it
// must not be sent, or, with no failure, all must be stored.
void TstMssql::batchIsAllOrNothing()
{
    QFETCH(QString, failing);
    QFETCH(QString, command);
    QFETCH(QString, code);
    QFETCH(QString, text);
    const qsizetype before = serverLog().size();
    // Given before the batch runs, so that the command is waiting when its statement arrives.
    if (!command.isEmpty()) m_server.control(command);
    Batch batch(*m_c);
    batch.add(u"INSERT INTO Artikli (id, artikl) VALUES (?, ?)"_qs, {500, u"Prvi u paketu"_qs});
    batch.add(u"UPDATE Artikli SET opis = ? WHERE id = 7"_qs, {u"u paketu"_qs});
    batch.add(failing);
    batch.add(u"INSERT INTO Artikli (id, artikl) VALUES (?, ?)"_qs, {501, u"Zadnji u paketu"_qs});
    QString error;
    try {
        batch.execute();
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Statement);
        QCOMPARE(e.nativeCode(), code);
        error = e.message();
    }
    // The second half catches a batch that should have failed but returned normally: the catch
    // block is then skipped and error stays empty although a code is expected.
    QVERIFY2(error.contains(text) && error.isEmpty() == code.isEmpty(), qPrintable(error));
    const QString log = serverLog().mid(before);
    QVERIFY2(log.contains(u"TRANSACTION BEGIN"_qs), qPrintable(log));
    // Read from the file and not through m_c, whose own transaction could show rows that are not
    // committed.
    const int rows = fileValue(u"SELECT COUNT(*) FROM Artikli WHERE id IN (500, 501)"_qs).toInt();
    const QVariant opis = fileValue(u"SELECT opis FROM Artikli WHERE id = 7"_qs);
    if (code.isEmpty()) {
        QCOMPARE(rows, 2);
        QCOMPARE(opis.toString(), u"u paketu"_qs);
        // Restores the stock: opis of row 7 must be NULL again for the next data rows and tests.
        NO_DB_ERROR(m_c->execute(u"DELETE FROM Artikli WHERE id IN (500, 501)"_qs));
        NO_DB_ERROR(m_c->execute(u"UPDATE Artikli SET opis = NULL WHERE id = 7"_qs));
    } else {
        QCOMPARE(rows, 0);
        QVERIFY(opis.isNull());
        QVERIFY2(!log.contains(u"Zadnji u paketu"_qs), qPrintable(log));   // nothing after the failure was sent
    }
    // The connection goes on outside a transaction.
    QVariant v;
    NO_DB_ERROR(v = m_c->scalar(u"SELECT artikl FROM Artikli WHERE id = 8"_qs));
    QCOMPARE(v.toString(), u"Tanjur"_qs);
    QVERIFY(!m_c->inTransaction());
}

// Each row breaks exactly one key. The ids 5 and 6 are free, so "unique index" can fail on the
// name alone, and "primary key" uses a free name so that it fails on id 1.
void TstMssql::serverErrorsReachTheCaller_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("sentence");   // the user's first line
    QTest::addColumn<QString>("text");       // the server's, on the next line
    const QString duplicate = u"Zapis s istom vrijednošću već postoji u bazi. Promijenite vrijednost koja se ponavlja pa spremite ponovo."_qs;
    QTest::newRow("unique index")
        << u"INSERT INTO Grupe (id, naziv) VALUES (5, N'Prva')"_qs << QVariantList() << QString() << u"2601"_qs << duplicate
        << u"Cannot insert duplicate key row in object 'dbo.Grupe' with unique index 'Grupe_naziv'. The duplicate key value is (Prva)."_qs;
    // The same collision with bound values must give the same number and the same text as the
    // literal one.
    QTest::newRow("unique index, bound values")
        << u"INSERT INTO Grupe (id, naziv) VALUES (?, ?)"_qs << QVariantList{6, u"Prva"_qs} << QString() << u"2601"_qs << duplicate
        << u"Cannot insert duplicate key row in object 'dbo.Grupe' with unique index 'Grupe_naziv'. The duplicate key value is (Prva)."_qs;
    QTest::newRow("primary key")
        << u"INSERT INTO Grupe (id, naziv) VALUES (1, N'Nova')"_qs << QVariantList() << QString() << u"2627"_qs << duplicate
        << u"Violation of PRIMARY KEY constraint 'PK_Grupe'. Cannot insert duplicate key in object 'dbo.Grupe'. The duplicate key value is (1)."_qs;
    QTest::newRow("unique constraint")
        << u"INSERT INTO Clanovi (id, grupa, oznaka) VALUES (5, 1, N'A')"_qs << QVariantList() << QString() << u"2627"_qs << duplicate
        << u"Violation of UNIQUE KEY constraint 'UQ_Clanovi_oznaka'. Cannot insert duplicate key in object 'dbo.Clanovi'. The duplicate key value is (A)."_qs;
    QTest::newRow("foreign key, child without parent")
        << u"INSERT INTO Clanovi (id, grupa, oznaka) VALUES (?, ?, ?)"_qs << QVariantList{6, 99, u"B"_qs} << QString()
        << u"547"_qs << u"Zapis se poziva na podatak koji ne postoji u bazi. Odaberite postojeću vrijednost pa spremite ponovo."_qs
        << u"The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_Clanovi_Grupe\". The conflict occurred in database \"shop\", table \"dbo.Grupe\", column 'id'."_qs;
    // The number is 547 as in the row above, but the user needs other advice, so the number alone
    // is not enough to choose the sentence.
    QTest::newRow("foreign key, parent with children")
        << u"DELETE FROM Grupe WHERE id = 1"_qs << QVariantList() << QString() << u"547"_qs
        << u"Zapis se ne može obrisati jer ga koriste drugi podaci. Najprije uklonite ili promijenite te podatke."_qs
        << u"The DELETE statement conflicted with the REFERENCE constraint \"FK_Clanovi_Grupe\". The conflict occurred in database \"shop\", table \"dbo.Clanovi\", column 'grupa'."_qs;
    QTest::newRow("deadlock")
        << u"UPDATE Grupe SET naziv = N'Prva' WHERE id = 1"_qs << QVariantList() << u"deadlock UPDATE Grupe"_qs << u"1205"_qs
        << u"Baza je prekinula radnju jer se sudarila s radom drugog korisnika; ništa od nje nije zapisano. Ponovite radnju."_qs
        << u"Transaction (Process ID 51) was deadlocked on lock resources with another process and has been chosen as the deadlock victim. Rerun the transaction."_qs;
}

// Compares the whole message: the sentence for the user, then each message of the server on its
// own line with the FreeTDS prefix. A deadlock has one such line, a broken key has two.
void TstMssql::serverErrorsReachTheCaller()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(QString, command);
    QFETCH(QString, code);
    QFETCH(QString, sentence);
    QFETCH(QString, text);
    // A statement ended by a key: the server says so after its reason.
    const QString terminated = code == u"1205" ? QString() : u'\n' + kServerText + u"The statement has been terminated."_qs;
    if (!command.isEmpty()) m_server.control(command);
    QString error;
    try {
        // There is no QFAIL for a statement that wrongly succeeds: error then stays empty and the
        // comparison below fails.
        m_c->execute(sql, params);
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Statement);
        QCOMPARE(e.nativeCode(), code);
        error = e.message();
    }
    QCOMPARE(error, sentence + u'\n' + kServerText + text + terminated);
    // The counts are still 1 in both tables, so no refused row got in and the DELETE removed no
    // group.
    QCOMPARE(fileValue(u"SELECT COUNT(*) FROM Grupe"_qs).toInt(), 1);
    QCOMPARE(fileValue(u"SELECT COUNT(*) FROM Clanovi"_qs).toInt(), 1);
}

// A read changes nothing, so the connection may log in again and repeat it; the caller gets the
// value and sees no error. Compare lostLinkDuringWrite(), where repeating is not allowed.
void TstMssql::lostLinkDuringRead()
{
    openForReconnect();
    QList<LossStage> losses;
    connect(m_c.get(), &Connection::connectionLost, this, [&losses](LossStage s) { losses << s; });
    // Taken after openForReconnect(), whose login would otherwise be counted together with the one
    // after the loss.
    const qsizetype before = serverLog().size();
    const QString sql = u"SELECT artikl FROM Artikli WHERE id = 8"_qs;
    m_server.control(u"drop "_qs + sql);
    QVariant v;
    NO_DB_ERROR(v = m_c->scalar(sql));
    QCOMPARE(v.toString(), u"Tanjur"_qs);
    // A repeated read is reported with stage Open, a lost write with stage Execute.
    QCOMPARE(losses, QList<LossStage>{LossStage::Open});
    QCOMPARE(serverLines(before, u"CONTROL drop"_qs).size(), 1);
    QCOMPARE(serverLines(before, u"SQL(rpc) "_qs + sql).size(), 2);   // again on the new link
    QCOMPARE(serverLines(before, u"LOGIN7 version"_qs).size(), 1);
    NO_DB_ERROR(v = m_c->scalar(u"SELECT artikl FROM Artikli WHERE id = 7"_qs));
    QCOMPARE(v.toString(), u"Čaša žuta"_qs);
}

// The opposite of the read: the loss goes to the caller, the statement is sent once, and only the
// next statement brings a new login.
void TstMssql::lostLinkDuringWrite()
{
    openForReconnect();
    QList<LossStage> losses;
    connect(m_c.get(), &Connection::connectionLost, this, [&losses](LossStage s) { losses << s; });
    const qsizetype before = serverLog().size();
    m_server.control(u"drop UPDATE Artikli SET opis"_qs);
    try {
        m_c->execute(u"UPDATE Artikli SET opis = ? WHERE id = 7"_qs, {u"poslano"_qs});
        QFAIL("a write whose answer was lost was reported as done");
    } catch (const DbError& e) {
        // Outside a transaction the server commits the write as it runs it: whether it did is not known.
        QCOMPARE(e.kind(), DbError::Kind::CommitUnknown);
        QCOMPARE(e.message(), kCommitUnknown + u'\n' + kServerText + kEof);
    }
    QCOMPARE(losses, QList<LossStage>{LossStage::Execute});
    // The server had run it before the link went: it is not sent a second time.
    QCOMPARE(serverLines(before, u"SQL(rpc) UPDATE Artikli SET opis"_qs).size(), 1);
    // The value is in the file although the caller got an error, which is why the message says the
    // outcome is unknown and not that the write failed.
    QCOMPARE(fileValue(u"SELECT opis FROM Artikli WHERE id = 7"_qs).toString(), u"poslano"_qs);
    // The next statement runs on a new link.
    QVariant v;
    NO_DB_ERROR(v = m_c->scalar(u"SELECT artikl FROM Artikli WHERE id = 8"_qs));
    QCOMPARE(v.toString(), u"Tanjur"_qs);
    QCOMPARE(serverLines(before, u"LOGIN7 version"_qs).size(), 1);
    // Puts back the NULL that selectReturnsValues() and batchIsAllOrNothing() expect in row 7.
    NO_DB_ERROR(m_c->execute(u"UPDATE Artikli SET opis = NULL WHERE id = 7"_qs));
    QCOMPARE(losses.size(), 1);
}

// The place of the loss decides what may follow. Before the commit a batch can be repeated once in
// full; from the commit on it cannot. `sent` tells the cases apart: 1 when the link goes at BEGIN,
// before the first INSERT, and 2 when it goes at the UPDATE, after the INSERT was already sent
// once.
void TstMssql::lostLinkDuringBatch_data()
{
    QTest::addColumn<QString>("commands");   // lines of the control file
    QTest::addColumn<QString>("error");      // the whole message; empty when the batch succeeds
    QTest::addColumn<DbError::Kind>("kind");
    QTest::addColumn<bool>("done");          // the batch's rows are in the database
    QTest::addColumn<int>("sent");           // times its first statement reached the server
    // Fills the column in rows that expect no error; kind is compared in the catch block alone, so
    // its value does not matter there.
    const auto ok = DbError::Kind::Statement;
    // The server rolls back an open transaction whose link is gone: the batch runs once more.
    QTest::newRow("lost at the begin: begun again") << u"drop BEGIN"_qs << QString() << ok << true << 1;
    QTest::newRow("lost at a statement: run again") << u"drop UPDATE Grupe"_qs << QString() << ok << true << 2;
    QTest::newRow("lost again on the new link: fails, nothing done")
        << u"drop UPDATE Grupe\ndrop UPDATE Grupe"_qs << kLinkLost + u'\n' + kServerText + kEof << DbError::Kind::ConnectionLost
        << false << 2;
    // Whether the commit arrived is not known: the caller is told so, nothing runs twice.
    QTest::newRow("lost after the commit: stored, not known, not run again")
        << u"drop COMMIT"_qs << kCommitUnknown + u'\n' + kServerText + kEof << DbError::Kind::CommitUnknown << true << 1;
    // Differs from the row above in the outcome alone: after "drop COMMIT" the rows are in the
    // file, after "cut COMMIT" they are not. The caller gets the same message for both, as it
    // cannot tell them apart.
    QTest::newRow("lost as the commit arrives: rolled back, not known, not run again")
        << u"cut COMMIT"_qs << kCommitUnknown + u'\n' + kServerText + kEof << DbError::Kind::CommitUnknown << false << 1;
}

// Checks the message, how often the batch was sent and what the file holds, then that the
// connection can go on.
void TstMssql::lostLinkDuringBatch()
{
    openForReconnect();
    QFETCH(QString, commands);
    QFETCH(QString, error);
    QFETCH(DbError::Kind, kind);
    QFETCH(bool, done);
    QFETCH(int, sent);
    const qsizetype before = serverLog().size();
    m_server.control(commands);
    Batch batch(*m_c);
    batch.add(u"INSERT INTO Grupe (id, naziv) VALUES (?, ?)"_qs, {10, u"Deseta"_qs});
    batch.add(u"UPDATE Grupe SET naziv = ? WHERE id = ?"_qs, {u"Deseta grupa"_qs, 10});
    batch.add(u"INSERT INTO Clanovi (id, grupa, oznaka) VALUES (?, ?, ?)"_qs, {10, 10, u"D"_qs});
    QString message;
    try {
        batch.execute();
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), kind);
        message = e.message();
    }
    QCOMPARE(message, error);
    // One log line for each command, so a planned loss that did not happen fails the test: the row
    // with two commands has one line break and expects 2.
    QCOMPARE(serverLines(before, u"CONTROL "_qs).size(), int(commands.count(u'\n') + 1));
    QCOMPARE(serverLines(before, u"SQL(rpc) INSERT INTO Grupe"_qs).size(), sent);
    // The name comes from the second statement of the batch, so finding it shows that the UPDATE
    // was stored too and not just the INSERT.
    QCOMPARE(fileValue(u"SELECT naziv FROM Grupe WHERE id = 10"_qs).toString(), done ? u"Deseta grupa"_qs : QString());
    QCOMPARE(fileValue(u"SELECT COUNT(*) FROM Clanovi WHERE id = 10"_qs).toInt(), done ? 1 : 0);
    // The next statement runs on a new link, outside a transaction.
    QVariant v;
    NO_DB_ERROR(v = m_c->scalar(u"SELECT artikl FROM Artikli WHERE id = 8"_qs));
    QCOMPARE(v.toString(), u"Tanjur"_qs);
    QVERIFY(!m_c->inTransaction());
    // The member goes first, because it refers to group 10 and deleting the group before it would
    // break the foreign key. Where the batch was rolled back, both statements match no row and
    // still succeed.
    NO_DB_ERROR(m_c->execute(u"DELETE FROM Clanovi WHERE id = 10"_qs));
    NO_DB_ERROR(m_c->execute(u"DELETE FROM Grupe WHERE id = 10"_qs));
}

// A late answer is not a lost link: the connection must wait for it and not log in again.
void TstMssql::slowAnswerStillArrives()
{
    const qsizetype before = serverLog().size();
    const QString sql = u"SELECT artikl FROM Artikli WHERE id = 7"_qs;
    m_server.control(u"slow 300 "_qs + sql);
    QElapsedTimer timer;
    timer.start();
    QVariant v;
    NO_DB_ERROR(v = m_c->scalar(sql));
    QCOMPARE(v.toString(), u"Čaša žuta"_qs);
    // Shows that the delay of 300 ms really took place; without it the test would pass on a fast
    // answer and prove nothing.
    QVERIFY2(timer.elapsed() >= 300, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(serverLines(before, u"CONTROL slow 300"_qs).size(), 1);
    QCOMPARE(serverLines(before, u"LOGIN7 version"_qs).size(), 0);
}

// The first rounds call open() on a connection that is already open, the last one after an
// explicit close(); both must leave it fit for reads and writes.
void TstMssql::connectionOpenedAgainWorks()
{
    // Closing the database and logging in again opens the same connection once more.
    for (int i = 0; i < 3; ++i) {
        NO_DB_ERROR(m_c->open(serverParams()));
        QVariant v;
        // Alternates between the rows, 8, 7, 8 for i = 0, 1, 2, so a value left from the round
        // before would not match.
        NO_DB_ERROR(v = m_c->scalar(u"SELECT artikl FROM Artikli WHERE id = ?"_qs, {8 - i % 2}));
        QCOMPARE(v.toString(), i % 2 ? u"Čaša žuta"_qs : u"Tanjur"_qs);
    }
    m_c->close();
    NO_DB_ERROR(m_c->open(serverParams()));
    int n = -1;
    NO_DB_ERROR(n = m_c->execute(u"UPDATE Artikli SET big = big WHERE id = 8"_qs));
    QCOMPARE(n, 1);
}

// Gives a main() with QCoreApplication, so the test has an event loop but needs no display.
QTEST_GUILESS_MAIN(TstMssql)
#include "tst_mssql.moc"
