// The embedded database through SQLite's C API: no per-value overhead beyond the QVariant.
#include "db/Driver.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <cstring>
#include <new>
#include <utility>
#include <vector>
#include <sqlite3.h>

namespace db {
namespace {

struct LinkState {
    sqlite3* handle = nullptr;
    bool broken = false;
};

// The unique index of `table` over exactly `cols` (lower case), or empty.
QString uniqueIndex(sqlite3* h, const QString& table, const QStringList& cols)
{
    auto rows = [h](const QString& sql, int col) {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return out;
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
        sqlite3_finalize(st);
        return out;
    };
    const auto quoted = [](const QString& n) { return u'"' + QString(n).replace(u'"', u"\"\""_qs) + u'"'; };
    // index_list: seq, name, unique, origin ("c": made by CREATE INDEX), partial
    sqlite3_stmt* st = nullptr;
    QStringList unique;
    if (sqlite3_prepare_v2(h, ("PRAGMA index_list(" + quoted(table) + ")").toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int(st, 2) == 1 && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)), "c") == 0)
                unique << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
    }
    for (const QString& idx : unique) {
        QStringList c = rows(u"PRAGMA index_info("_qs + quoted(idx) + u')', 2);
        for (QString& n : c) n = n.toLower();
        if (c == cols) return idx;
    }
    return {};
}

bool isBusy(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

QString busyText()
{
    EngineError busy;
    busy.engine = EngineError::Engine::Sqlite;
    busy.native = SQLITE_BUSY;
    return errorSentence(busy);
}

// True when every one of `tables` is a table of the database (read only).
bool hasTables(sqlite3* h, const QStringList& tables)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", -1, &st, nullptr) != SQLITE_OK)
        return false;
    bool all = true;
    for (const QString& t : tables) {
        const QByteArray name = t.toUtf8();
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_ROW) {
            all = false;
            break;
        }
    }
    sqlite3_finalize(st);
    return all;
}

// The embedded database's error `rc` with its sentence for the user before SQLite's text.
[[noreturn]] void throwSqlite(sqlite3* h, int rc)
{
    QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
    // A unique violation names its index, as the server's message does, so that callers can
    // tell one unique rule from another: "UNIQUE constraint failed: T.a, T.b".
    static const QString uniquePrefix = u"UNIQUE constraint failed: "_qs;
    if (h && sqlite3_extended_errcode(h) == SQLITE_CONSTRAINT_UNIQUE && msg.startsWith(uniquePrefix)) {
        QString table;
        QStringList cols;
        for (const QString& part : msg.mid(uniquePrefix.size()).split(u", "_qs)) {
            const int dot = part.indexOf(u'.');
            table = part.left(dot);
            cols << part.mid(dot + 1).toLower();
        }
        const QString idx = uniqueIndex(h, table, cols);
        if (!idx.isEmpty())
            msg = u"Cannot insert duplicate key row in object 'dbo.%1' with unique index '%2'. (%3)"_qs.arg(table, idx, msg);
    }
    EngineError what;
    what.engine = EngineError::Engine::Sqlite;
    what.native = h && (sqlite3_extended_errcode(h) & 0xff) == (rc & 0xff) ? sqlite3_extended_errcode(h) : rc;
    what.text = msg;
    throw engineError(what, DbError::Kind::Statement, QString::number(rc));
}

[[noreturn]] void throwLost()
{
    throw DbError(linkLostSentence(), DbError::Kind::ConnectionLost, QStringLiteral("08S01"));
}

// --- SQL Server functions our statements use, registered on every embedded connection.

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QByteArray s = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs).toUtf8();
    sqlite3_result_text(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    // LEN ignores trailing spaces and counts characters.
    QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    sqlite3_result_int64(ctx, n);
}

QDateTime valueDateTime(sqlite3_value* v)
{
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)));
    QDateTime dt = QDateTime::fromString(s, u"yyyy-MM-dd HH:mm:ss"_qs);
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(s.left(10), Qt::ISODate), QTime(0, 0));
    return dt;
}

QString datePart(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v))).trimmed().toLower();
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[2]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const QString part = datePart(argv[0]);
    const qint64 n = sqlite3_value_int64(argv[1]);
    QDateTime dt = valueDateTime(argv[2]);
    if (!dt.isValid()) { sqlite3_result_null(ctx); return; }
    if (part == u"day" || part == u"dd" || part == u"d") dt = dt.addDays(n);
    else if (part == u"month" || part == u"mm" || part == u"m") dt = dt.addMonths(int(n));
    else if (part == u"year" || part == u"yyyy" || part == u"yy") dt = dt.addYears(int(n));
    else if (part == u"hour" || part == u"hh") dt = dt.addSecs(n * 3600);
    else if (part == u"minute" || part == u"mi" || part == u"n") dt = dt.addSecs(n * 60);
    else if (part == u"second" || part == u"ss" || part == u"s") dt = dt.addSecs(n);
    else if (part == u"week" || part == u"wk" || part == u"ww") dt = dt.addDays(7 * n);
    else { sqlite3_result_error(ctx, "DATEADD: unknown date part", -1); return; }
    const QByteArray s = dt.toString(u"yyyy-MM-dd HH:mm:ss"_qs).toUtf8();
    sqlite3_result_text(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
}

// Seconds from a fixed day, the clock read as written (no time zone or daylight saving).
qint64 secsFromEpoch(const QDateTime& t)
{
    return t.date().toJulianDay() * 86400 + t.time().msecsSinceStartOfDay() / 1000;
}

void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString part = datePart(argv[0]);
    const QDateTime a = valueDateTime(argv[1]), b = valueDateTime(argv[2]);
    qint64 r;
    if (part == u"day" || part == u"dd" || part == u"d") r = a.date().daysTo(b.date());
    else if (part == u"month" || part == u"mm" || part == u"m")
        r = (b.date().year() - a.date().year()) * 12 + b.date().month() - a.date().month();
    else if (part == u"year" || part == u"yyyy" || part == u"yy") r = b.date().year() - a.date().year();
    // As SQL Server: the boundaries crossed (10:59 to 11:01 is one hour; weeks start on Sunday).
    else if (part == u"week" || part == u"wk" || part == u"ww") r = (b.date().toJulianDay() + 1) / 7 - (a.date().toJulianDay() + 1) / 7;
    else if (part == u"hour" || part == u"hh") r = secsFromEpoch(b) / 3600 - secsFromEpoch(a) / 3600;
    else if (part == u"minute" || part == u"mi" || part == u"n") r = secsFromEpoch(b) / 60 - secsFromEpoch(a) / 60;
    else if (part == u"second" || part == u"ss" || part == u"s") r = secsFromEpoch(b) - secsFromEpoch(a);
    else { sqlite3_result_error(ctx, "DATEDIFF: unknown date part", -1); return; }
    sqlite3_result_int64(ctx, r);
}

void fnNewId(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QByteArray s = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toUtf8();
    sqlite3_result_text(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
}

void fnDatePartOf(sqlite3_context* ctx, sqlite3_value* v, int which)
{
    if (sqlite3_value_type(v) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const QDate d = valueDateTime(v).date();
    sqlite3_result_int(ctx, which == 0 ? d.year() : which == 1 ? d.month() : d.day());
}
void fnYear(sqlite3_context* c, int, sqlite3_value** a) { fnDatePartOf(c, a[0], 0); }
void fnMonth(sqlite3_context* c, int, sqlite3_value** a) { fnDatePartOf(c, a[0], 1); }
void fnDay(sqlite3_context* c, int, sqlite3_value** a) { fnDatePartOf(c, a[0], 2); }

void registerFunctions(sqlite3* h)
{
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "GETDATE", 0, SQLITE_UTF8, nullptr, fnGetDate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "LEN", 1, det, nullptr, fnLen, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "DATEADD", 3, det, nullptr, fnDateAdd, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "DATEDIFF", 3, det, nullptr, fnDateDiff, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "NEWID", 0, SQLITE_UTF8, nullptr, fnNewId, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "YEAR", 1, det, nullptr, fnYear, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "MONTH", 1, det, nullptr, fnMonth, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "DAY", 1, det, nullptr, fnDay, nullptr, nullptr, nullptr);
}

class SqliteStmt final : public Stmt {
public:
    SqliteStmt(std::shared_ptr<LinkState> link, sqlite3_stmt* st) : m_link(std::move(link)), m_st(st) {}
    ~SqliteStmt() override { sqlite3_finalize(m_st); }

    void clearBindings() override
    {
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        m_state = Idle;
    }

    void bind(int pos, const QVariant& v) override
    {
        if (m_state != Idle) { sqlite3_reset(m_st); m_state = Idle; }
        const int i = pos + 1;
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_st, i);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(m_st, i, v.toLongLong());
                break;
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(m_st, i, qint64(v.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_st, i, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(m_st, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate:
                rc = bindText(i, v.toDate().toString(Qt::ISODate));
                break;
            case QMetaType::QDateTime:
                rc = bindText(i, v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs));
                break;
            default:
                rc = bindText(i, v.toString());
            }
        }
        if (rc != SQLITE_OK) throwSqlite(m_link->handle, rc);
    }

    bool bind(const QString& name, const QVariant& v) override
    {
        // The places of the names met before: the statement's parameters do not change.
        for (const auto& [known, idx] : m_places)
            if (known == name) {
                if (idx == 0) return false;
                bind(idx - 1, v);
                return true;
            }
        const int idx = place(name);
        if (m_places.size() >= 64) m_places.clear();
        m_places.emplace_back(name, idx);
        if (idx == 0) return false;
        bind(idx - 1, v);
        return true;
    }

    // The 1-based place of the parameter ":name" (the name in any case); 0 when absent.
    int place(const QString& name) const
    {
        const QByteArray n = (u':' + name).toUtf8();
        int idx = sqlite3_bind_parameter_index(m_st, n.constData());
        if (idx == 0) {
            // the name as written in the statement may differ in case
            for (int k = 1; k <= sqlite3_bind_parameter_count(m_st); ++k) {
                const char* pn = sqlite3_bind_parameter_name(m_st, k);
                if (pn && QString::fromUtf8(pn).compare(QString::fromUtf8(n), Qt::CaseInsensitive) == 0) {
                    idx = k;
                    break;
                }
            }
        }
        return idx;
    }

    int parameterCount() const override { return sqlite3_bind_parameter_count(m_st); }

    void exec() override
    {
        if (m_link->broken || !m_link->handle) throwLost();
        if (m_state != Idle) sqlite3_reset(m_st);
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW) {
            m_state = Pending;
        } else if (rc == SQLITE_DONE) {
            m_state = Done;
            m_changes = sqlite3_changes64(m_link->handle);
        } else {
            m_state = Idle;
            sqlite3_reset(m_st);
            throwSqlite(m_link->handle, rc);
        }
        if (sqlite3_stmt_readonly(m_st)) m_changes = 0;
    }

    bool next() override
    {
        if (m_state == Pending) { m_state = OnRow; return true; }
        if (m_state != OnRow) return false;
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) {
            m_state = Done;
            return false;
        }
        m_state = Idle;
        sqlite3_reset(m_st);
        throwSqlite(m_link->handle, rc);
    }

    int columnCount() const override { return sqlite3_column_count(m_st); }
    // Kept while the statement is not prepared again (after a change of the schema).
    Columns describe() const override
    {
        const int prepared = sqlite3_stmt_status(m_st, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (!m_opisan || m_pripremljen != prepared || m_stupci.count() != columnCount()) {
            m_stupci = Stmt::describe();
            m_pripremljen = prepared;
            m_opisan = true;
        }
        return m_stupci;
    }
    QString columnName(int i) const override { return QString::fromUtf8(sqlite3_column_name(m_st, i)); }
    ColumnType columnType(int i) const override
    {
        const char* t = sqlite3_column_decltype(m_st, i);
        return t ? ColumnType::fromDeclared(QString::fromUtf8(t)) : ColumnType();
    }

    QVariant value(int i) const override
    {
        QVariant out;
        read(sqlite3_column_value(m_st, i), &out);
        return out;
    }

    void values(QVariant* out, int n) const override
    {
        for (int i = 0; i < n; ++i) read(sqlite3_column_value(m_st, i), out + i);
    }

    qint64 rowsAffected() const override { return m_changes; }

    void finish() override
    {
        sqlite3_reset(m_st);
        m_state = Idle;
    }

private:
    // Text as SQLite keeps it (UTF-8): plain ASCII is widened directly.
    static QString text(const char* t, int n)
    {
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            quint64 w;
            std::memcpy(&w, t + i, 8);
            if (w & 0x8080808080808080ull) return QString::fromUtf8(t, n);
        }
        for (; i < n; ++i)
            if (static_cast<unsigned char>(t[i]) >= 0x80) return QString::fromUtf8(t, n);
        return QString::fromLatin1(t, n);
    }

    // One value of the row, read on this thread right away, over the null value at `out`
    // (a null QVariant holds nothing to release).
    static void read(sqlite3_value* v, QVariant* out)
    {
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            new (out) QVariant(qint64(sqlite3_value_int64(v)));
            break;
        case SQLITE_FLOAT:
            new (out) QVariant(sqlite3_value_double(v));
            break;
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
            new (out) QVariant(text(t, sqlite3_value_bytes(v)));
            break;
        }
        case SQLITE_BLOB: {
            const auto* b = static_cast<const char*>(sqlite3_value_blob(v));
            new (out) QVariant(QByteArray(b, sqlite3_value_bytes(v)));
            break;
        }
        default:
            break;
        }
    }

    std::vector<std::pair<QString, int>> m_places;
    mutable Columns m_stupci;
    mutable int m_pripremljen = -1;
    mutable bool m_opisan = false;
    int bindText(int i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        return sqlite3_bind_text64(m_st, i, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    enum State { Idle, Pending, OnRow, Done };
    std::shared_ptr<LinkState> m_link;
    sqlite3_stmt* m_st;
    State m_state = Idle;
    qint64 m_changes = 0;
};

class SqliteDriver final : public Driver {
public:
    ~SqliteDriver() override { close(); }

    void open(const ConnectionParams& p) override
    {
        close();
        const QFileInfo fi(p.file);
        const bool memory = p.file == u":memory:" || p.file.isEmpty();
        if (!memory && !fi.exists() && !p.create)
            throw DbError(QStringLiteral("Datoteka baze ne postoji: %1").arg(p.file), DbError::Kind::CannotOpen);
        if (!memory && fi.exists() && !p.readOnly && !fi.isWritable())
            throw DbError(QStringLiteral("Datoteka baze je samo za čitanje: %1").arg(p.file), DbError::Kind::CannotOpen);
        int flags = p.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        if (p.create && !p.readOnly) flags |= SQLITE_OPEN_CREATE;
        sqlite3* h = nullptr;
        const QByteArray path = (memory ? u":memory:"_qs : p.file).toUtf8();
        int rc = sqlite3_open_v2(path.constData(), &h, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString why = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close_v2(h);
            throw DbError(QStringLiteral("Baza %1 se ne može otvoriti: %2").arg(p.file, why), DbError::Kind::CannotOpen);
        }
        // Another program writing the file is waited for, from the first statement on.
        sqlite3_busy_timeout(h, p.busyTimeout);
        // A file that is not a database is found out by the first read.
        rc = sqlite3_exec(h, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const QString why = isBusy(rc) ? busyText()
                              : (rc & 0xff) == SQLITE_NOTADB ? QStringLiteral("datoteka nije baza podataka.")
                                                             : QString::fromUtf8(sqlite3_errmsg(h));
            sqlite3_close_v2(h);
            throw DbError(QStringLiteral("Baza %1 se ne može otvoriti: %2").arg(p.file, why), DbError::Kind::CannotOpen);
        }
        // A database of another program is refused before anything is written to it.
        if (!p.requiredTables.isEmpty() && !hasTables(h, p.requiredTables)) {
            sqlite3_close_v2(h);
            throw DbError(QStringLiteral("Datoteka %1 nije baza ovog programa. Odaberite datoteku baze trgovine.")
                              .arg(QDir::toNativeSeparators(p.file)),
                          DbError::Kind::CannotOpen);
        }
        sqlite3_exec(h, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        if (!p.readOnly && !memory) {
            sqlite3_exec(h, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
            sqlite3_exec(h, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        }
        registerFunctions(h);
        m_link = std::make_shared<LinkState>();
        m_link->handle = h;
    }

    void close() override
    {
        for (sqlite3_stmt*& st : m_control) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        if (m_link && m_link->handle) sqlite3_close_v2(m_link->handle);   // statements finalize later
        if (m_link) m_link->handle = nullptr;
        m_link.reset();
    }

    bool isOpen() const override { return m_link && m_link->handle && !m_link->broken; }

    std::unique_ptr<Stmt> prepare(const QString& sql) override
    {
        if (!m_link || !m_link->handle || m_link->broken) throwLost();
        const QByteArray s = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(m_link->handle, s.constData(), int(s.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
        if (rc != SQLITE_OK) throwSqlite(m_link->handle, rc);
        if (!st) throw DbError(QStringLiteral("Prazna naredba."));
        if (tail && *tail) {
            // Only one statement per call: the rest would silently not run.
            const QString rest = QString::fromUtf8(tail).trimmed();
            if (!rest.isEmpty() && rest != u";") {
                sqlite3_finalize(st);
                throw DbError(QStringLiteral("Naredba smije sadržavati samo jedan SQL izraz: %1").arg(rest.left(80)));
            }
        }
        return std::make_unique<SqliteStmt>(m_link, st);
    }

    void begin() override { run(Begin); }
    void commit() override { run(Commit); }
    void rollback() override
    {
        if (m_link && m_link->handle && !m_link->broken && !sqlite3_get_autocommit(m_link->handle)) run(Rollback);
    }

    void breakLink() override
    {
        if (!m_link) return;
        if (m_link->handle && !sqlite3_get_autocommit(m_link->handle))
            sqlite3_exec(m_link->handle, "ROLLBACK", nullptr, nullptr, nullptr);   // the server drops it too
        m_link->broken = true;
    }

    sqlite3* handle() const { return m_link ? m_link->handle : nullptr; }

private:
    // The transaction statements, each prepared once per connection.
    enum Control { Begin, Commit, Rollback };
    void run(Control which)
    {
        if (!m_link || !m_link->handle || m_link->broken) throwLost();
        static const char* const text[] = {"BEGIN IMMEDIATE", "COMMIT", "ROLLBACK"};
        sqlite3_stmt*& st = m_control[which];
        int rc = st ? SQLITE_OK : sqlite3_prepare_v3(m_link->handle, text[which], -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc == SQLITE_DONE) return;
        }
        throwSqlite(m_link->handle, rc);
    }

    std::shared_ptr<LinkState> m_link;
    sqlite3_stmt* m_control[3] = {nullptr, nullptr, nullptr};
};

}  // namespace

std::unique_ptr<Driver> makeSqliteDriver() { return std::make_unique<SqliteDriver>(); }

void* sqliteHandle(Driver* d)
{
    auto* s = dynamic_cast<SqliteDriver*>(d);
    return s ? s->handle() : nullptr;
}

}  // namespace db
