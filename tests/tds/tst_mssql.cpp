// The SQL Server path (QODBC -> unixODBC -> FreeTDS -> TCP) against the TDS test server.
#include "db/Connection.h"
#include "support/TdsServer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace db;

// A statement that must succeed: its error fails the test with the message instead of aborting.
#define NO_DB_ERROR(expr) \
    do { try { expr; } catch (const DbError& e) { QFAIL(qPrintable(e.message())); } } while (false)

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

private:
    ConnectionParams serverParams() const { return m_server.params(); }
    QString serverLog(const QString& name = u"server.log"_qs) const;

    QTemporaryDir m_dir;
    QString m_file;
    TdsServer m_server;
    // The same server with a self-signed certificate, and one that refuses encryption. Their password
    // is long enough not to turn up by chance in the encrypted bytes.
    static constexpr const char* kTlsPassword = "Tajna-lozinka-za-TLS";
    TdsServer m_tlsServer;
    TdsServer m_refusingServer;
    std::unique_ptr<Connection> m_c;
};

void TstMssql::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.path() + u"/shop.db"_qs;
    {
        Connection local(u"setup"_qs);
        ConnectionParams p;
        p.file = m_file;
        p.create = true;
        local.open(p);
        local.execute(u"CREATE TABLE Artikli (id INTEGER PRIMARY KEY, big INTEGER, artikl TEXT, cijena REAL, opis TEXT)"_qs);
        local.execute(u"INSERT INTO Artikli VALUES (?, ?, ?, ?, ?)"_qs, {7, 5000000000LL, u"Čaša žuta"_qs, 12.5, QVariant()});
        local.execute(u"INSERT INTO Artikli VALUES (?, ?, ?, ?, ?)"_qs, {8, -3, u"Tanjur"_qs, -0.25, u"đak ć"_qs});
        local.close();
    }
    QString error;
    QVERIFY2(m_server.start(m_file, u"u"_qs, u"p"_qs, m_dir.path() + u"/server.log"_qs, {}, error), qPrintable(error));
    const QString cert = m_dir.path() + u"/cert.pem"_qs;
    const QString key = m_dir.path() + u"/key.pem"_qs;
    QVERIFY2(TdsServer::makeCertificate(cert, key, error), qPrintable(error));
    const QStringList tls = {u"--cert"_qs, cert, u"--key"_qs, key};
    const QString password = QString::fromLatin1(kTlsPassword);
    QVERIFY2(m_tlsServer.start(m_file, u"u"_qs, password, m_dir.path() + u"/tls.log"_qs, tls, error), qPrintable(error));
    QVERIFY2(m_refusingServer.start(m_file, u"u"_qs, password, m_dir.path() + u"/refusing.log"_qs,
                                    tls + QStringList{u"--refuse-encryption"_qs}, error),
             qPrintable(error));
}

void TstMssql::cleanupTestCase()
{
    for (TdsServer* server : {&m_server, &m_tlsServer, &m_refusingServer}) server->stop();
}

QString TstMssql::serverLog(const QString& name) const
{
    QFile f(m_dir.path() + u"/"_qs + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TstMssql::init()
{
    m_c = std::make_unique<Connection>(u"mssql"_qs);
    try {
        m_c->open(serverParams());
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message() + u"\n"_qs + serverLog()));
    }
}

void TstMssql::cleanup()
{
    if (QTest::currentTestFailed()) qWarning().noquote() << serverLog();
    m_c.reset();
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
    QCOMPARE(v.isNull(), expected.isNull());
    if (expected.isNull()) return;
    if (expected.typeId() == QMetaType::QString) {
        QCOMPARE(v.toString(), expected.toString());
    } else if (expected.typeId() == QMetaType::Double) {
        QCOMPARE(v.toDouble(), expected.toDouble());
    } else {
        QCOMPARE(v.toLongLong(), expected.toLongLong());
    }
}

void TstMssql::writesReportRowCount_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("count");
    QTest::newRow("insert") << u"INSERT INTO Artikli (id, big, artikl, cijena) VALUES (100, 1, N'Novi', 1.0)"_qs << 1;
    QTest::newRow("update two") << u"UPDATE Artikli SET big = big WHERE id IN (7, 8)"_qs << 2;
    QTest::newRow("update none") << u"UPDATE Artikli SET big = 0 WHERE id = -1"_qs << 0;
    QTest::newRow("delete") << u"DELETE FROM Artikli WHERE id = 100"_qs << 1;
}

void TstMssql::writesReportRowCount()
{
    QFETCH(QString, sql);
    QFETCH(int, count);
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
    local.execute(u"DELETE FROM Artikli WHERE id = 200"_qs);
}

void TstMssql::boundParametersArrive_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters of code page 1252") << u"Šalica ž"_qs;
    QTest::newRow("č outside code page 1252") << u"Čaša č"_qs;
    QTest::newRow("đ ć Đ Ć") << u"Đurđa Ćić"_qs;
}

void TstMssql::boundParametersArrive()
{
    QFETCH(QString, text);
    int n = -1;
    QString error;
    try {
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
    QTest::newRow("long text") << QVariant(QString(5000, u'ž')) << u"@P1 NVARCHAR(MAX)"_qs;
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << u"@P1 DATE"_qs;
    QTest::newRow("datetime") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7, 250))) << u"@P1 DATETIME2"_qs;
    // SQL Server does not convert a VARBINARY, even a NULL one, to a float, decimal or datetime column.
    QTest::newRow("NULL of no type") << QVariant() << u"@P1 NVARCHAR(1)"_qs;
    QTest::newRow("NULL float") << QVariant(QMetaType::fromType<double>()) << u"@P1 FLOAT"_qs;
    QTest::newRow("NULL int") << QVariant(QMetaType::fromType<int>()) << u"@P1 INT"_qs;
}

void TstMssql::parameterTypesAreDeclared()
{
    QFETCH(QVariant, value);
    QFETCH(QString, declared);
    const qsizetype before = serverLog().size();
    QVariant n;
    NO_DB_ERROR(n = m_c->scalar(u"SELECT COUNT(*) FROM Artikli WHERE ? IS NULL"_qs, {value}));
    QCOMPARE(n.toInt(), value.isNull() ? 2 : 0);
    // FreeTDS sends the statement with its parameters named @P1...
    const QString sent = u"SELECT COUNT(*) FROM Artikli WHERE @P1 IS NULL"_qs;
    QString line;
    for (const QString& l : serverLog().mid(before).split(u'\n'))
        if (l.startsWith(u"PARAMS "_qs) && l.endsWith(u" FOR "_qs + sent)) line = l;
    QCOMPARE(line, u"PARAMS %1 FOR %2"_qs.arg(declared, sent));
}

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
    Connection other(u"other"_qs);
    try {
        other.open(p);
        QFAIL("a wrong login was accepted");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::CannotOpen);
        QVERIFY2(e.message().contains(u"Login failed for user '%1'."_qs.arg(user)), qPrintable(e.message()));
    }
    QVERIFY(!other.isOpen());
}

void TstMssql::encryptionOfTheLogin_data()
{
    QTest::addColumn<QString>("server");   // log file of the server the row connects to
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<QStringList>("logLines");   // lines the server logs for the connection, in order
    QTest::addColumn<QString>("error");          // empty: the login succeeds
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
    QTest::newRow("not required, server without encryption: login in clear")
        << u"server.log"_qs << false
        << QStringList{u"ENCRYPTION client=OFF server=NOT_SUP"_qs, u"LOGIN7 in clear"_qs, readable, select} << QString();
    QTest::newRow("not required, server refuses encryption: login in clear")
        << u"refusing.log"_qs << false
        << QStringList{u"ENCRYPTION client=OFF server=NOT_SUP"_qs, u"LOGIN7 in clear"_qs, readable, select} << QString();
    // FreeTDS closes the link after the pre-login answer; its message does not name encryption.
    QTest::newRow("required, server refuses encryption: no login")
        << u"refusing.log"_qs << true << QStringList{u"ENCRYPTION client=ON server=NOT_SUP"_qs}
        << u"Spajanje na SQL Server 127.0.0.1 nije uspjelo: [FreeTDS][SQL Server]Unable to connect to data source "
           "[FreeTDS][SQL Server]Adaptive Server connection failed QODBC: Unable to connect"_qs;
}

void TstMssql::encryptionOfTheLogin()
{
    QFETCH(QString, server);
    QFETCH(bool, encrypt);
    QFETCH(QStringList, logLines);
    QFETCH(QString, error);
    ConnectionParams p = serverParams();
    p.port = server == u"tls.log"_qs ? m_tlsServer.port() : server == u"refusing.log"_qs ? m_refusingServer.port() : m_server.port();
    p.encrypt = encrypt;
    if (server != u"server.log"_qs) p.password = QString::fromLatin1(kTlsPassword);
    const qsizetype before = serverLog(server).size();
    QString message;
    QVariant v;
    {
        Connection other(u"other"_qs);
        try {
            other.open(p);
            v = other.scalar(u"SELECT artikl FROM Artikli WHERE id = 8"_qs);
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::CannotOpen);
            message = e.message();
        }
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
        if (std::none_of(events.begin(), events.end(), [&](const QString& e) { return l.startsWith(e); })) continue;
        seen << (l.startsWith(u"TLS handshake done ("_qs) ? u"TLS handshake done"_qs : l);   // without the version
    }
    QVERIFY2(seen == logLines, qPrintable(log));
    if (!error.isEmpty()) QVERIFY2(!log.contains(u"LOGIN7"_qs), qPrintable(log));
}

QTEST_GUILESS_MAIN(TstMssql)
#include "tst_mssql.moc"
