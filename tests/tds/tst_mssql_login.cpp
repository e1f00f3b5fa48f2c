// The SQL Server login through QODBC and FreeTDS against the TDS test server: refused encryption,
// typed values in the connection string, where the password is kept, and the SQL trace.
#include "db/Connection.h"
#include "support/TdsServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace db;

namespace {

// The fields of each login the server saw, from its "LOGIN7 fields {...}" lines.
QList<QJsonObject> logins(const QString& log)
{
    // The prefix is 14 characters long, and what follows it is the JSON. A line whose JSON cannot
    // be parsed still adds an empty object, so the number of logins stays right even then.
    QList<QJsonObject> out;
    for (const QString& l : log.split(u'\n'))
        if (l.startsWith(u"LOGIN7 fields "_qs)) out << QJsonDocument::fromJson(l.mid(14).toUtf8()).object();
    return out;
}

// QJsonObject keeps its keys sorted, so equal logins give equal text whatever order the fields
// were written in. Comparing text instead of objects lets a failed QCOMPARE print both sides.
QString loginText(const QList<QJsonObject>& list)
{
    QStringList out;
    for (const QJsonObject& o : list) out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    return out.join(u'\n');
}

// Every text an ODBC connection of Qt still holds: its connection string and options.
QString qtConnectionTexts()
{
    QString out;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        // The false argument only looks the connection up; with the default, Qt would try to open
        // a closed one, and this function would change what it inspects.
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        out += db.databaseName() + u'\n' + db.connectOptions() + u'\n' + db.password() + u'\n';
    }
    return out;
}

// What a login that must fail ended with: its kind and message; `opened` when it did not fail.
struct Refusal {
    bool opened = false;
    // This starting value equals the kind the tests expect, so it proves nothing by itself: check
    // that `opened` is false before comparing the kind.
    DbError::Kind kind = DbError::Kind::CannotOpen;
    QString message;
};

Refusal refusedLogin(const ConnectionParams& p)
{
    Refusal r;
    Connection c(u"refused"_qs);
    try {
        c.open(p);
    } catch (const DbError& e) {
        r.kind = e.kind();
        r.message = e.message();
    }
    // Read while the connection still exists, since it is local and ends with this function. A
    // login that succeeds by mistake is reported through this flag and is not left open.
    r.opened = c.isOpen();
    return r;
}

}  // namespace

class TstMssqlLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedEncryptionIsNamed_data();
    void refusedEncryptionIsNamed();
    void typedValuesArriveAsTyped_data();
    void typedValuesArriveAsTyped();
    void valuesNeverAddKeywords_data();
    void valuesNeverAddKeywords();
    void passwordIsNotKept_data();
    void passwordIsNotKept();
    void reconnectAsksForThePassword_data();
    void reconnectAsksForThePassword();
    void secondConnectionFromParams();
    void traceAsOnSqlite_data();
    void traceAsOnSqlite();

private:
    QString path(const QString& name) const { return m_dir.path() + u'/' + name; }

    QTemporaryDir m_dir;
    QString m_file;
    QString m_cert, m_key;
    // Long enough not to turn up by chance in the encrypted bytes or in a log.
    const QString m_password = u"Lozinka-SQL-7731"_qs;
    TdsServer m_server;     // no encryption offered
    TdsServer m_tls;        // offers encryption
    TdsServer m_refusing;   // has a certificate and refuses encryption
    TdsServer m_decoy;      // where a value that added a PORT keyword would lead
};

// The database is written and its connection closed before the servers start on it. The single
// row, ana with Id 1, is what the other tests read back, so a test that changes the table has to
// restore it.
void TstMssqlLogin::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_file = path(u"shop.db"_qs);
    {
        Connection local(u"setup"_qs);
        ConnectionParams p;
        p.file = m_file;
        p.create = true;
        local.open(p);
        local.execute(u"CREATE TABLE Users (Id INTEGER PRIMARY KEY, Naziv TEXT, Lozinka TEXT)"_qs);
        local.execute(u"INSERT INTO Users VALUES (1, 'ana', 'stara')"_qs);
    }
    QString error;
    m_cert = path(u"cert.pem"_qs);
    m_key = path(u"key.pem"_qs);
    // One certificate serves both servers that have encryption set up, so it must exist before
    // either of them starts.
    QVERIFY2(TdsServer::makeCertificate(m_cert, m_key, error), qPrintable(error));
    const QStringList tls = {u"--cert"_qs, m_cert, u"--key"_qs, m_key};
    // All four servers share the file, user and password and differ in their options, port and
    // log. A test can therefore take the parameters of m_server and redirect them by changing the
    // port alone.
    QVERIFY2(m_server.start(m_file, u"u"_qs, m_password, path(u"server.log"_qs), {}, error), qPrintable(error));
    QVERIFY2(m_tls.start(m_file, u"u"_qs, m_password, path(u"tls.log"_qs), tls, error), qPrintable(error));
    QVERIFY2(m_refusing.start(m_file, u"u"_qs, m_password, path(u"refusing.log"_qs), tls + QStringList{u"--refuse-encryption"_qs},
                              error),
             qPrintable(error));
    QVERIFY2(m_decoy.start(m_file, u"u"_qs, m_password, path(u"decoy.log"_qs), {}, error), qPrintable(error));
}

void TstMssqlLogin::cleanupTestCase()
{
    for (TdsServer* s : {&m_server, &m_tls, &m_refusing, &m_decoy}) s->stop();
}

// ------------------------------------------------------------------ refused encryption

void TstMssqlLogin::refusedEncryptionIsNamed_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");   // exact, or "..." + the end of the driver's message
    // Compared as a whole, host address included, so a change to this wording in the connection
    // code has to be repeated here.
    const QString refused = u"SQL Server 127.0.0.1 ne nudi šifriranu vezu, a bez šifriranja lozinka i podaci putovali bi "
                            "mrežom čitljivi, pa se veza ne uspostavlja. Neka administrator uključi šifriranje na SQL "
                            "Serveru ili, samo na zaštićenoj mreži, isključite „Šifrirana veza“ u SQL postavkama konekcije."_qs;
    // The server that refuses despite its certificate and the one that has none must lead to the
    // same explanation.
    QTest::newRow("server refuses encryption") << u"refusing"_qs << m_password << refused;
    QTest::newRow("server without a certificate") << u"plain"_qs << m_password << refused;
    // Other failures keep the driver's own message.
    QTest::newRow("encrypting server, wrong password")
        << u"tls"_qs << u"kriva"_qs << u"...[FreeTDS][SQL Server]Login failed for user 'u'. QODBC: Unable to connect"_qs;
    QTest::newRow("nothing listens") << u"none"_qs << m_password << u"...QODBC: Unable to connect"_qs;
}

void TstMssqlLogin::refusedEncryptionIsNamed()
{
    QFETCH(QString, server);
    QFETCH(QString, password);
    QFETCH(QString, error);
    ConnectionParams p = m_server.params();
    p.encrypt = true;
    p.password = password;
    // The name "plain" matches none of these conditions and keeps the port of m_server.
    if (server == u"refusing") p.port = m_refusing.port();
    if (server == u"tls") p.port = m_tls.port();
    if (server == u"none") {
        // Listening without a port number lets the system choose a free one. The object ends with
        // this block and releases the port, so nothing answers there when the login is tried.
        QTcpServer closed;   // a port known to be free, then closed again
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        p.port = closed.serverPort();
    }
    const qsizetype refusing = m_refusing.log().size(), plain = m_server.log().size();
    const Refusal refused = refusedLogin(p);
    QVERIFY(!refused.opened);
    QCOMPARE(refused.kind, DbError::Kind::CannotOpen);
    const QString message = refused.message;
    if (error.startsWith(u"..."_qs)) {
        // The beginning and the end are checked separately, since the driver's own text in between
        // can vary. mid(3) drops the three dots that mark such an expected value.
        QVERIFY2(message.startsWith(u"Spajanje na SQL Server 127.0.0.1 nije uspjelo: "_qs), qPrintable(message));
        QVERIFY2(message.endsWith(error.mid(3)), qPrintable(message));
    } else {
        QCOMPARE(message, error);
    }
    // No login crossed the wire to a server that does not encrypt.
    QCOMPARE(logins(m_refusing.log().mid(refusing)).size(), 0);
    // Together with the check before it, this shows that the connection was given up before user
    // and password were sent, not after the server had turned them down. In the rows that use
    // another port, both counts are zero as well.
    QCOMPARE(logins(m_server.log().mid(plain)).size(), 0);
}

// ------------------------------------------------------------------ the connection string

void TstMssqlLogin::typedValuesArriveAsTyped_data()
{
    QTest::addColumn<QString>("chars");   // put into the user, password, database and program name
    QTest::newRow(";") << u";"_qs;
    QTest::newRow("{") << u"{"_qs;
    QTest::newRow("=") << u"="_qs;
    // If the semicolons took effect as separators, PORT would send the login to the decoy, and the
    // database and user would change too. Taken as plain text, the whole string is simply part of
    // each value.
    QTest::newRow("keywords") << u";PORT=%1;DATABASE={master;UID=sa"_qs;
    QTest::newRow("spaces and quotes") << u"  ' \" ; "_qs;
    QTest::newRow("Croatian letters") << u"čćđšž ČĆĐŠŽ"_qs;
}

void TstMssqlLogin::typedValuesArriveAsTyped()
{
    QFETCH(QString, chars);
    // The check avoids calling arg() on text without a %1, for which Qt prints a warning.
    chars = chars.contains(u"%1"_qs) ? chars.arg(m_decoy.port()) : chars;
    // The different beginnings keep the values apart, so a value that landed in the wrong field
    // would show in the comparison of logins.
    const QString user = u"u"_qs + chars, password = u"p"_qs + chars, database = u"db"_qs + chars;
    // A server that lets in only this user, password and database.
    TdsServer server;
    QString error;
    // Each row needs a server of its own, because the accepted user, password and database are
    // fixed when it starts.
    QVERIFY2(server.start(m_file, user, password, path(u"odd.log"_qs), {u"--database"_qs, database}, error), qPrintable(error));
    ConnectionParams p = server.params();
    p.database = database;
    p.appName = u"app"_qs + chars;
    const qsizetype decoy = m_decoy.log().size();
    QVariant v;
    {
        // The inner block closes the connection before the log is examined and the server is
        // stopped.
        Connection c(u"odd"_qs);
        try {
            c.open(p);
            v = c.scalar(u"SELECT Naziv FROM Users WHERE Id = 1"_qs);
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.message() + u'\n' + server.log()));
        }
    }
    QCOMPARE(v.toString(), u"ana"_qs);
    const QList<QJsonObject> seen = logins(server.log());
    QCOMPARE(seen.size(), 1);
    // The object names every field of the logged login, so a field that is missing, added or
    // altered by a single character makes the texts differ.
    const QJsonObject expected{{u"server"_qs, u"127.0.0.1"_qs}, {u"user"_qs, user}, {u"password"_qs, password},
                               {u"database"_qs, database}, {u"app"_qs, p.appName}};
    QCOMPARE(loginText(seen), loginText({expected}));
    // Not a single line may have been added, so even a connection attempt that got no further
    // would be noticed if the decoy logged it.
    QCOMPARE(m_decoy.log().mid(decoy), QString());
    server.stop();
    // The next row uses the same file name and must not find this row's login in it, since exactly
    // one is expected.
    QFile::remove(path(u"odd.log"_qs));
}

void TstMssqlLogin::valuesNeverAddKeywords_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");   // %1: the decoy's port
    QTest::addColumn<QString>("error");   // empty: the driver's failure
    // In an ODBC connection string a value in braces ends at the closing brace. A user name
    // "sa};PORT={1500" would become UID={sa};PORT={1500}, a second keyword, so each field is
    // expected to reject that sign with its own label in the message.
    const QString brace = u"Polje „%1“ ne smije sadržavati znak „}“."_qs;
    QTest::newRow("user leads to another port") << u"user"_qs << u"sa};PORT={%1"_qs << brace.arg(u"Korisničko ime"_qs);
    QTest::newRow("password chooses another database")
        << u"password"_qs << u"pw};DATABASE={other"_qs << brace.arg(u"Lozinka"_qs);
    QTest::newRow("database leads to another port") << u"database"_qs << u"shop};PORT={%1"_qs << brace.arg(u"Naziv baze"_qs);
    QTest::newRow("server leads to another port") << u"server"_qs << u"127.0.0.1};PORT={%1"_qs << brace.arg(u"Server"_qs);
    // The host name is taken whole and does not resolve.
    QTest::newRow("server with ; leads nowhere") << u"server"_qs << u"127.0.0.1;PORT=%1"_qs << QString();
}

void TstMssqlLogin::valuesNeverAddKeywords()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, error);
    if (value.contains(u"%1"_qs)) value = value.arg(m_decoy.port());
    ConnectionParams p = m_server.params();
    // Keeps the row that reaches the driver with an unusable server name from waiting long.
    p.loginTimeout = 2;
    if (field == u"user") p.user = value;
    if (field == u"password") p.password = value;
    if (field == u"database") p.database = value;
    if (field == u"server") p.server = value;
    const qsizetype decoy = m_decoy.log().size(), server = m_server.log().size();
    const Refusal refused = refusedLogin(p);
    QVERIFY(!refused.opened);
    QCOMPARE(refused.kind, DbError::Kind::CannotOpen);
    const QString message = refused.message;
    if (error.isEmpty()) QVERIFY2(message.startsWith(u"Spajanje na SQL Server "_qs), qPrintable(message));
    else QCOMPARE(message, error);
    QCOMPARE(m_decoy.log().mid(decoy), QString());
    // Neither server may have seen a login: the decoy would mean that a port was added, this one
    // that a shortened value was accepted.
    QCOMPARE(logins(m_server.log().mid(server)).size(), 0);
}

// ------------------------------------------------------------------ the password is not kept

void TstMssqlLogin::passwordIsNotKept_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("opens");
    QTest::newRow("opened") << u"plain"_qs << m_password << true;
    QTest::newRow("opened encrypted") << u"tls"_qs << m_password << true;
    // The wrong password is a text of its own, so finding it later can only come from this
    // attempt. A failed login must leave as little behind as a successful one.
    QTest::newRow("wrong password") << u"plain"_qs << u"Kriva-lozinka-0042"_qs << false;
    QTest::newRow("encryption refused") << u"refusing"_qs << m_password << false;
}

void TstMssqlLogin::passwordIsNotKept()
{
    QFETCH(QString, server);
    QFETCH(QString, password);
    QFETCH(bool, opens);
    ConnectionParams p = m_server.params();
    p.password = password;
    // Encryption is requested for both servers other than the plain one, which offers none and
    // could not be reached with it.
    p.encrypt = server != u"plain";
    if (server == u"tls") p.port = m_tls.port();
    if (server == u"refusing") p.port = m_refusing.port();
    Connection c(u"kept"_qs);
    QStringList trace;
    // Set before open() so that anything traced during the login is also searched for the
    // password.
    c.setTrace([&trace](TraceKind, const QString& t) { trace << t; });
    try {
        c.open(p);
        c.scalar(u"SELECT COUNT(*) FROM Users WHERE Naziv = ?"_qs, {u"ana"_qs});
    } catch (const DbError& e) {
        // The same catch serves both kinds of row: an error is a failure where the login should
        // succeed and the expected course elsewhere. The comparison of isOpen() below catches a
        // login that wrongly succeeds.
        QVERIFY2(!opens, qPrintable(e.message()));
    }
    QCOMPARE(c.isOpen(), opens);
    // The password is cleared while the user stays, so the remaining parameters can still describe
    // the connection.
    QCOMPARE(c.params().password, QString());
    QCOMPARE(c.params().user, u"u"_qs);
    // The connection object is still alive at this point, so its entry in Qt's list, if it has
    // one, is among the texts searched.
    QVERIFY2(!qtConnectionTexts().contains(password), qPrintable(qtConnectionTexts()));
    QVERIFY2(!trace.join(u'\n').contains(password), qPrintable(trace.join(u'\n')));
}

void TstMssqlLogin::reconnectAsksForThePassword_data()
{
    QTest::addColumn<bool>("source");
    QTest::newRow("the owner gives the password") << true;
    QTest::newRow("no source: no login without a password") << false;
}

void TstMssqlLogin::reconnectAsksForThePassword()
{
    QFETCH(bool, source);
    ConnectionParams p = m_server.params();
    int asked = 0;
    if (source)
        p.passwordSource = [&] {
            ++asked;
            return m_password;
        };
    const qsizetype before = m_server.log().size();
    Connection c(u"again"_qs);
    QVariant v;
    QString message;
    try {
        c.open(p);
        QCOMPARE(asked, 0);   // the password given is used first
        c.simulateLinkLoss();
        // The lost link is noticed by this statement, which then has to log in again before it can
        // run. With a source it must still return its row, so the caller sees no error.
        v = c.scalar(u"SELECT Naziv FROM Users WHERE Id = ?"_qs, {1});
    } catch (const DbError& e) {
        message = e.message();
    }
    QStringList seen;
    for (const QJsonObject& o : logins(m_server.log().mid(before))) seen << o.value(u"password"_qs).toString();
    if (source) {
        QCOMPARE(message, QString());
        QCOMPARE(v.toString(), u"ana"_qs);
        QCOMPARE(asked, 1);
        // The first entry is the login with the password given in the parameters, the second the
        // one that asked the source.
        QCOMPARE(seen, QStringList({m_password, m_password}));
    } else {
        QVERIFY(!message.isEmpty());
        // The statement fails without a further attempt. One entry more would mean that a login
        // with an empty password had been sent.
        QCOMPARE(seen, QStringList{m_password});   // no second login with an empty password
    }
    QCOMPARE(c.params().password, QString());
}

void TstMssqlLogin::secondConnectionFromParams()
{
    // The second connection is opened with the first one's parameters, as the login does.
    ConnectionParams p = m_server.params();
    p.passwordSource = [this] { return m_password; };
    const qsizetype before = m_server.log().size();
    Connection first(u"first"_qs), second(u"second"_qs);
    QVariant v;
    try {
        first.open(p);
        // first.params() no longer holds the password after the login, so this works only because
        // passwordSource is carried along in the parameters and supplies it again.
        second.open(first.params());
        v = second.scalar(u"SELECT Naziv FROM Users WHERE Id = 1"_qs);
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(v.toString(), u"ana"_qs);
    // Two logins show that the second object made a connection of its own instead of using the
    // first.
    QCOMPARE(logins(m_server.log().mid(before)).size(), 2);
    QCOMPARE(second.params().password, QString());
}

// ------------------------------------------------------------------ the SQL trace

void TstMssqlLogin::traceAsOnSqlite_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("params");   // a QVariantList ("?") or a QVariantMap (":name")
    QTest::addColumn<QString>("shown");     // the PARAMS line
    const QString secret = u"Nova-tajna-55"_qs;
    QTest::newRow("? after the column") << u"UPDATE Users SET Lozinka = ? WHERE Id = ?"_qs
                                        << QVariant(QVariantList{secret, 1}) << u"Lozinka=***, Id=1"_qs;
    // QVariantMap is sorted by its keys, which is why id is shown before x although the statement
    // has them the other way round.
    QTest::newRow(":x after the column") << u"UPDATE Users SET Lozinka = :x WHERE Id = :id"_qs
                                         << QVariant(QVariantMap{{u"x"_qs, secret}, {u"id"_qs, 1}}) << u"id=1, x=***"_qs;
    // A marker inside a function call is not matched with a column and is shown by its position,
    // here 2. Its value is masked all the same, because the statement touches the password column.
    QTest::newRow("? inside a function") << u"UPDATE Users SET Naziv = ?, Lozinka = LOWER(?) WHERE Id = ?"_qs
                                         << QVariant(QVariantList{u"ana"_qs, secret, 1}) << u"Naziv=ana, 2=***, Id=1"_qs;
    // The unmatched parameter 1 holds only a name, yet it is masked too: in a statement with
    // Lozinka, a value without a known column could be the password. Id is matched with its column
    // and stays readable.
    QTest::newRow("? before the password's") << u"UPDATE Users SET Naziv = UPPER(?), Lozinka = ? WHERE Id = ?"_qs
                                             << QVariant(QVariantList{u"ana"_qs, secret, 1})
                                             << u"1=***, Lozinka=***, Id=1"_qs;
    // In an INSERT the values are matched with the column list by position, so the third one
    // belongs to Lozinka.
    QTest::newRow("INSERT with ?") << u"INSERT INTO Users (Id, Naziv, Lozinka) VALUES (?, ?, ?)"_qs
                                   << QVariant(QVariantList{2, u"ivo"_qs, secret}) << u"Id=2, Naziv=ivo, Lozinka=***"_qs;
    QTest::newRow("INSERT with :x") << u"INSERT INTO Users (Id, Naziv, Lozinka) VALUES (:i, :n, :p)"_qs
                                    << QVariant(QVariantMap{{u"i"_qs, 3}, {u"n"_qs, u"eva"_qs}, {u"p"_qs, secret}})
                                    << u"i=3, n=eva, p=***"_qs;
    QTest::newRow("named after the column") << u"UPDATE Users SET Lozinka = :Lozinka WHERE Id = :Id"_qs
                                            << QVariant(QVariantMap{{u"Lozinka"_qs, secret}, {u"Id"_qs, 1}})
                                            << u"Id=1, Lozinka=***"_qs;
    // Nothing here concerns a password, so the unmatched second parameter is shown in clear as
    // 2=1.
    QTest::newRow("no secret in the statement") << u"SELECT COUNT(*) FROM Users WHERE Naziv = ? OR Id IN (?)"_qs
                                                << QVariant(QVariantList{u"ana"_qs, 1}) << u"Naziv=ana, 2=1"_qs;
    // The question mark between quotes is text, not a parameter. Counting it would shift the
    // single value away from Lozinka.
    QTest::newRow("\"?\" in a literal") << u"SELECT COUNT(*) FROM Users WHERE Naziv <> '?' AND Lozinka = ?"_qs
                                        << QVariant(QVariantList{secret}) << u"Lozinka=***"_qs;
}

void TstMssqlLogin::traceAsOnSqlite()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, params);
    QFETCH(QString, shown);
    // Index 0 holds the lines of the embedded database and index 1 those of SQL Server.
    QStringList lines[2];
    for (int i = 0; i < 2; ++i) {
        ConnectionParams p = m_server.params();
        if (i == 0) {
            p = ConnectionParams();
            p.file = m_file;
        }
        Connection c(i == 0 ? u"trace-sqlite"_qs : u"trace-mssql"_qs);
        QStringList& out = lines[i];
        try {
            c.open(p);
            // Set after open() and removed before the restoring statements, so the lines hold the
            // tested statement and nothing else.
            c.setTrace([&out](TraceKind kind, const QString& t) {
                if (kind == TraceKind::Execute) out << u"EXECUTE "_qs + t;
                if (kind == TraceKind::Params) out << u"PARAMS "_qs + t;
                if (kind == TraceKind::Error) out << u"ERROR "_qs + t;
            });
            // The type of the data decides the overload: a map is bound by name, a list by
            // position.
            if (params.typeId() == QMetaType::QVariantMap) c.execute(sql, params.toMap());
            else c.execute(sql, params.toList());
            c.setTrace({});
            // Both backends work on the same file: each starts from the same rows.
            c.execute(u"DELETE FROM Users WHERE Id > 1"_qs);
            // Only the row with Id 1 is left after the DELETE, so an UPDATE without a condition is
            // enough to restore it.
            c.execute(u"UPDATE Users SET Naziv = 'ana', Lozinka = 'stara'"_qs);
        } catch (const DbError& e) {
            QFAIL(qPrintable((i == 0 ? u"SQLite: "_qs : u"SQL Server: "_qs) + e.message()));
        }
    }
    // Exactly two lines are expected, so an ERROR line would fail the comparison as well. The
    // statement must appear as it was written, with its own markers, whatever form the driver
    // received.
    QCOMPARE(lines[1], (QStringList{u"EXECUTE "_qs + sql, u"PARAMS "_qs + shown}));
    QCOMPARE(lines[1], lines[0]);
}

QTEST_GUILESS_MAIN(TstMssqlLogin)
#include "tst_mssql_login.moc"
