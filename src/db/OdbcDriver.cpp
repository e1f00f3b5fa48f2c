// SQL Server through Qt's ODBC driver and FreeTDS.
#include "db/Driver.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTcpSocket>

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <deque>

namespace db {
namespace {

// Qt's ODBC driver binds a QString as narrow VARCHAR whenever the ODBC driver is FreeTDS, and FreeTDS
// then converts it to the server's single-byte code page ("č" fails). The parameters are therefore
// bound on the statement's own handle (OdbcStmt::bindAll): text as NVARCHAR, a NULL with the type
// of its value.

// One diagnostic record of an ODBC handle: its SQLSTATE, the server's (or FreeTDS's) number and text.
struct Diag {
    QString state;
    int native = 0;
    QString text;
};

// The records the failed call left on the handle; Qt's error keeps only the texts and the last number.
QList<Diag> diagnostics(SQLSMALLINT type, const QVariant& handle)
{
    QList<Diag> out;
    if (handle.typeId() != QMetaType::VoidStar) return out;
    const SQLHANDLE h = *static_cast<const SQLHANDLE*>(handle.constData());
    if (!h) return out;
    for (SQLSMALLINT i = 1; i <= 16; ++i) {
        SQLWCHAR state[6] = {};
        QVector<SQLWCHAR> text(1024);
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, h, i, state, &native, text.data(), SQLSMALLINT(text.size()), &len))) break;
        if (len >= text.size()) {   // longer than the buffer: read it again whole
            text.resize(len + 1);
            if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, h, i, state, &native, text.data(), SQLSMALLINT(text.size()), &len))) break;
        }
        out.append({QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5), int(native),
                    QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData()), qMin<qsizetype>(len, text.size() - 1))});
    }
    return out;
}

// A link that is gone: SQLSTATE class 08, HYT01 connection timeout, or one of FreeTDS's own numbers,
// which it reports with SQLSTATE 01000: 20004 "Read from the server failed", 20006 "Write to the
// server failed", 20009 "Unable to connect", 20017 "Unexpected EOF from the server", 20047 "DBPROCESS
// is dead or not enabled".
bool isLinkError(const QSqlError& e, const QList<Diag>& diags)
{
    static const QList<int> freeTdsLink = {20004, 20006, 20009, 20017, 20047};
    for (const Diag& d : diags)
        if (d.state.startsWith(u"08") || d.state == u"HYT01" || freeTdsLink.contains(d.native)) return true;
    const QString code = e.nativeErrorCode();
    return code.startsWith(u"08") || code == u"HYT01" || e.text().contains(u"Communication link failure", Qt::CaseInsensitive);
}

// Throws `e` as a DbError with the Croatian sentence of its kind before the server's text: a lost link
// as ConnectionLost (and `lost` set), any other with the number of the server's first message (a
// statement ended by a key is followed by 3621 "The statement has been terminated.").
[[noreturn]] void throwSql(const QSqlError& e, SQLSMALLINT type, const QVariant& handle, bool& lost)
{
    const QList<Diag> diags = diagnostics(type, handle);
    // The server's messages, one a line.
    QStringList texts;
    for (const Diag& d : diags)
        if (!d.text.trimmed().isEmpty()) texts << d.text.trimmed();
    QString msg = texts.join(u'\n');
    if (msg.isEmpty()) msg = e.databaseText().trimmed();
    if (msg.isEmpty()) msg = e.text().trimmed();
    EngineError what;
    what.engine = EngineError::Engine::SqlServer;
    what.text = msg;
    if (!diags.isEmpty()) {
        what.native = diags.first().native;
        what.sqlState = diags.first().state;
    } else {
        what.sqlState = e.nativeErrorCode();
    }
    if (isLinkError(e, diags)) {
        lost = true;
        throw engineError(what, DbError::Kind::ConnectionLost,
                          diags.isEmpty() ? e.nativeErrorCode() : QString::number(diags.first().native));
    }
    const QString native = !diags.isEmpty() && diags.first().native ? QString::number(diags.first().native) : e.nativeErrorCode();
    throw engineError(what, DbError::Kind::Statement, native);
}

// Turns ":name" placeholders into "?" (outside quotes and brackets) and remembers their order.
QString positional(const QString& sql, QStringList& names)
{
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') { quote = c; out += c; continue; }
        if (c == u'[') { quote = u']'; out += c; continue; }
        if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            const qsizetype e = sql.indexOf(u'\n', i);
            const qsizetype end = e < 0 ? sql.size() : e;
            out += sql.mid(i, end - i);
            i = end - 1;
            continue;
        }
        if (c == u':' && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_')
            && (i == 0 || sql.at(i - 1) != u':')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_')) ++j;
            names << sql.mid(i + 1, j - i - 1);
            out += u'?';
            i = j - 1;
            continue;
        }
        if (c == u'?') names << QString();
        out += c;
    }
    return out;
}

class OdbcStmt final : public Stmt {
public:
    // `lost` is the driver's: set when a call finds the link gone.
    OdbcStmt(const QSqlDatabase& db, const QString& sql, std::shared_ptr<bool> lost) : m_q(db), m_lost(std::move(lost))
    {
        m_q.setForwardOnly(true);
        const QString text = positional(sql, m_names);
        if (!m_q.prepare(text)) fail();
        m_values.resize(m_names.size());
    }
    void clearBindings() override { std::fill(m_values.begin(), m_values.end(), QVariant()); }
    void bind(int pos, const QVariant& v) override
    {
        if (pos >= 0 && pos < m_values.size()) m_values[pos] = v;
    }
    bool bind(const QString& name, const QVariant& v) override
    {
        bool found = false;
        for (qsizetype i = 0; i < m_names.size(); ++i)
            if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0) { m_values[i] = v; found = true; }
        return found;
    }
    int parameterCount() const override { return int(m_names.size()); }
    void exec() override
    {
        bindAll();
        if (!m_q.exec()) fail();
        m_record = m_q.record();
    }
    bool next() override
    {
        if (!m_q.isSelect()) return false;
        if (m_q.next()) return true;
        if (m_q.lastError().isValid()) fail();
        return false;
    }
    int columnCount() const override { return m_record.count(); }
    QString columnName(int i) const override { return m_record.fieldName(i); }
    ColumnType columnType(int i) const override
    {
        // The driver's description of the result column (SQLDescribeCol): its type and size.
        const QSqlField f = m_record.field(i);
        ColumnType t;
        switch (f.metaType().id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
            t.kind = ColumnType::Integer;
            break;
        case QMetaType::Double: case QMetaType::Float:
            t.kind = ColumnType::Number;
            break;
        case QMetaType::QString:
            t = ColumnType::fromDeclared(u"nvarchar"_qs, f.length());
            break;
        default:
            break;
        }
        return t;
    }
    QVariant value(int i) const override { return m_q.value(i); }
    qint64 rowsAffected() const override { return m_q.numRowsAffected(); }
    void finish() override { m_q.finish(); }
    bool nextResult() { const bool ok = m_q.nextResult(); if (ok) m_record = m_q.record(); return ok; }

private:
    // One bound value: the buffer SQLExecute reads and its length/NULL indicator.
    struct Param {
        QByteArray data;
        SQLLEN ind = 0;
    };

    [[noreturn]] void fail()
    {
        throwSql(m_q.lastError(), SQL_HANDLE_STMT, m_q.result() ? m_q.result()->handle() : QVariant(), *m_lost);
    }

    void bindAll()
    {
        m_params.clear();
        if (m_values.isEmpty()) return;
        const QVariant h = m_q.result() ? m_q.result()->handle() : QVariant();
        if (h.typeId() != QMetaType::VoidStar)
            throw DbError(QStringLiteral("ODBC upravljački program ne dopušta vezanje parametara."), DbError::Kind::Statement);
        const SQLHSTMT stmt = *static_cast<const SQLHSTMT*>(h.constData());
        SQLFreeStmt(stmt, SQL_RESET_PARAMS);
        for (qsizetype i = 0; i < m_values.size(); ++i) {
            Param& p = m_params.emplace_back();   // a deque: the buffers stay where they are
            const QVariant& v = m_values.at(i);
            SQLSMALLINT cType = SQL_C_WCHAR, sqlType = SQL_WVARCHAR, digits = 0;
            SQLULEN size = 1;
            const bool null = v.isNull();
            auto raw = [&p](const auto& x) { p.data = QByteArray(reinterpret_cast<const char*>(&x), sizeof(x)); };
            switch (v.typeId()) {
            case QMetaType::Bool:
                cType = SQL_C_BIT, sqlType = SQL_BIT;
                raw(static_cast<unsigned char>(v.toBool()));
                break;
            case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char:
            case QMetaType::SChar: case QMetaType::UChar:
                cType = SQL_C_SLONG, sqlType = SQL_INTEGER;
                raw(static_cast<SQLINTEGER>(v.toInt()));
                break;
            case QMetaType::UInt: case QMetaType::Long: case QMetaType::LongLong: case QMetaType::ULong:
            case QMetaType::ULongLong:
                cType = SQL_C_SBIGINT, sqlType = SQL_BIGINT;
                raw(static_cast<SQLBIGINT>(v.toLongLong()));
                break;
            case QMetaType::Double: case QMetaType::Float:
                cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE;
                raw(v.toDouble());
                break;
            case QMetaType::QByteArray:
                cType = SQL_C_BINARY;
                p.data = v.toByteArray();
                size = std::max<SQLULEN>(1, p.data.size());
                sqlType = size > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
                break;
            case QMetaType::QDate: {
                cType = SQL_C_TYPE_DATE, sqlType = SQL_TYPE_DATE, size = 10;
                const QDate d = v.toDate();
                raw(SQL_DATE_STRUCT{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())});
                break;
            }
            case QMetaType::QDateTime: {
                cType = SQL_C_TYPE_TIMESTAMP, sqlType = SQL_TYPE_TIMESTAMP, size = 23, digits = 3;
                const QDateTime dt = v.toDateTime();
                const QDate d = dt.date();
                const QTime t = dt.time();
                raw(SQL_TIMESTAMP_STRUCT{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day()),
                                         SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()), SQLUSMALLINT(t.second()),
                                         SQLUINTEGER(t.msec()) * 1000000u});
                break;
            }
            default: {   // text, and a NULL of no known type: NVARCHAR converts to any column but binary
                const QString text = v.toString();
                p.data = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
                size = std::max<SQLULEN>(1, text.size());
                sqlType = size > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
                break;
            }
            }
            p.ind = null ? SQL_NULL_DATA : SQLLEN(p.data.size());
            if (p.data.isEmpty()) p.data = QByteArray(2, '\0');   // a valid pointer for an empty value
            const SQLRETURN r = SQLBindParameter(stmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, cType, sqlType, size,
                                                  digits, p.data.data(), p.data.size(), &p.ind);
            if (!SQL_SUCCEEDED(r))
                throw DbError(QStringLiteral("Parametar %1 nije moguće vezati.").arg(i + 1), DbError::Kind::Statement);
        }
    }

    QSqlQuery m_q;
    std::shared_ptr<bool> m_lost;
    QStringList m_names;
    QVector<QVariant> m_values;
    std::deque<Param> m_params;
    QSqlRecord m_record;
};

// Asks the server's pre-login whether it encrypts: true only when it answers ENCRYPT_NOT_SUP.
bool serverRefusesEncryption(const QString& host, int port, int timeoutMs)
{
    if (host.contains(u'\\') || host.contains(u',') || port <= 0 || port > 65535) return false;   // a named instance
    QDeadlineTimer deadline(timeoutMs);
    QTcpSocket s;
    s.connectToHost(host, quint16(port));
    if (!s.waitForConnected(int(deadline.remainingTime()))) return false;
    // PRELOGIN: VERSION (6 bytes) and ENCRYPTION = ENCRYPT_ON, as the driver sends them.
    constexpr char kEncryptOn = 0x01, kEncryptNotSup = 0x02;
    QByteArray body = QByteArray::fromHex("00000b0006" "0100110001" "ff" "000000000000");
    body.append(kEncryptOn);
    QByteArray packet = QByteArray::fromHex("1201");
    const int length = 8 + int(body.size());
    packet.append(char(length >> 8)).append(char(length & 0xFF)).append(QByteArray::fromHex("00000100")).append(body);
    s.write(packet);
    auto read = [&](qsizetype n, QByteArray& out) {
        while (s.bytesAvailable() < n)
            if (deadline.hasExpired() || !s.waitForReadyRead(int(deadline.remainingTime()))) return false;
        out = s.read(n);
        return true;
    };
    QByteArray head, answer;
    if (!read(8, head) || quint8(head.at(0)) != 0x04) return false;
    const int size = (quint8(head.at(2)) << 8 | quint8(head.at(3))) - 8;
    if (size <= 0 || !read(size, answer)) return false;
    // Options: token, offset, length (big-endian), up to 0xFF; ENCRYPTION is token 1.
    for (qsizetype at = 0; at + 5 <= answer.size() && quint8(answer.at(at)) != 0xFF; at += 5) {
        const int offset = quint8(answer.at(at + 1)) << 8 | quint8(answer.at(at + 2));
        const int len = quint8(answer.at(at + 3)) << 8 | quint8(answer.at(at + 4));
        if (answer.at(at) == 0x01 && len >= 1 && offset < answer.size()) return answer.at(offset) == kEncryptNotSup;
    }
    return false;
}

class OdbcDriver final : public Driver {
public:
    // Each driver has a Qt connection of its own: a connection opened again makes a new driver
    // while the old one still exists, and the old one removes its Qt connection when it goes.
    explicit OdbcDriver(const QString& name) : m_name(u"qel-odbc-%1-%2"_qs.arg(name).arg(++s_count)) {}
    ~OdbcDriver() override
    {
        close();
        if (QSqlDatabase::contains(m_name)) QSqlDatabase::removeDatabase(m_name);
    }

    void open(const ConnectionParams& p) override
    {
        if (!QSqlDatabase::isDriverAvailable(u"QODBC"_qs))
            throw DbError(QStringLiteral("ODBC upravljački program (QODBC) nije instaliran."), DbError::Kind::CannotOpen);
        QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                         : QSqlDatabase::addDatabase(u"QODBC"_qs, m_name);
        db.setDatabaseName(p.odbcConnectionString());
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(p.loginTimeout));
        const bool opened = db.open();
        db.setDatabaseName(QString());   // the connection string holds the password
        if (!opened) {
            const QSqlError e = db.lastError();
            // The driver does not say that the server refused encryption: its pre-login answer does.
            if (p.encrypt && serverRefusesEncryption(p.server, p.port, std::min(p.loginTimeout, 3) * 1000))
                throw DbError(QStringLiteral("SQL Server %1 ne nudi šifriranu vezu, a bez šifriranja lozinka i podaci "
                                             "putovali bi mrežom čitljivi, pa se veza ne uspostavlja. Neka administrator "
                                             "uključi šifriranje na SQL Serveru ili, samo na zaštićenoj mreži, isključite "
                                             "„Šifrirana veza“ u SQL postavkama konekcije.")
                                  .arg(p.server),
                              DbError::Kind::CannotOpen, e.nativeErrorCode());
            throw DbError(QStringLiteral("Spajanje na SQL Server %1 nije uspjelo: %2").arg(p.server, e.text().trimmed()),
                          DbError::Kind::CannotOpen, e.nativeErrorCode());
        }
        // The session's settings (reads that do not wait for the web shop's locks).
        for (const QString& s : Dialect::of(Backend::SqlServer).sessionSetup()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);   // a plain statement, not a server cursor
            if (!q.exec(s)) {
                const QSqlError e = q.lastError();
                db.close();
                throw DbError(QStringLiteral("Spajanje na SQL Server %1 nije uspjelo: %2").arg(p.server, e.text().trimmed()),
                              DbError::Kind::CannotOpen, e.nativeErrorCode());
            }
        }
        m_broken = false;
    }
    void close() override
    {
        if (QSqlDatabase::contains(m_name)) QSqlDatabase::database(m_name, false).close();
        *m_lost = false;   // the handle that found the link gone is closed: a new one can be made
    }
    bool isOpen() const override
    {
        return !m_broken && !*m_lost && QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
    }
    std::unique_ptr<Stmt> prepare(const QString& sql) override
    {
        if (!isOpen()) throw DbError(linkLostSentence(), DbError::Kind::ConnectionLost, u"08003"_qs);
        return std::make_unique<OdbcStmt>(QSqlDatabase::database(m_name, false), sql, m_lost);
    }
    void begin() override { check(db().transaction()); }
    void commit() override { check(db().commit()); }
    // A transaction whose link is gone ended on the server with it.
    void rollback() override { if (isOpen()) db().rollback(); }
    void breakLink() override { m_broken = true; close(); }

private:
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    void check(bool ok)
    {
        if (!ok) throwSql(db().lastError(), SQL_HANDLE_DBC, db().driver()->handle(), *m_lost);
    }
    static inline std::atomic<int> s_count = 0;   // drivers are made on worker threads too
    QString m_name;
    bool m_broken = false;
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

}  // namespace

std::unique_ptr<Driver> makeOdbcDriver(const QString& connectionName) { return std::make_unique<OdbcDriver>(connectionName); }

bool odbcNextResult(Stmt* st)
{
    auto* o = dynamic_cast<OdbcStmt*>(st);
    return o && o->nextResult();
}

QString odbcPositional(const QString& sql, QStringList& names) { return positional(sql, names); }

}  // namespace db
