#pragma once
#include "db/Connection.h"

#include <QVariant>
#include <memory>

namespace db {

// One prepared statement of a driver. Reused: bind, exec, read rows, then bind again.
class Stmt {
public:
    virtual ~Stmt() = default;
    virtual void clearBindings() = 0;
    virtual void bind(int position, const QVariant& v) = 0;          // 0-based
    virtual bool bind(const QString& name, const QVariant& v) = 0;   // ":name"; false when absent
    virtual int parameterCount() const = 0;
    virtual void exec() = 0;                 // runs; a read is positioned before its first row
    virtual bool next() = 0;                 // next row of a read
    virtual int columnCount() const = 0;
    virtual QString columnName(int i) const = 0;
    // The column's type as the database declares it; Unknown for an expression.
    virtual ColumnType columnType(int) const { return {}; }
    // The names and types of the columns (a driver may keep them between runs).
    virtual Columns describe() const;
    virtual QVariant value(int i) const = 0;
    // The first n values of the current row into out[0..n), which hold null values.
    virtual void values(QVariant* out, int n) const
    {
        for (int i = 0; i < n; ++i) out[i] = value(i);
    }
    virtual qint64 rowsAffected() const = 0;
    virtual void finish() = 0;               // done with the rows; ready for the next exec
};

// A database driver: the embedded SQLite (through its C API) or SQL Server (through ODBC).
class Driver {
public:
    virtual ~Driver() = default;
    virtual void open(const ConnectionParams& p) = 0;   // throws DbError(CannotOpen)
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual std::unique_ptr<Stmt> prepare(const QString& sql) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void breakLink() = 0;   // as if the server had gone away
};

// The names and declared types of the columns of an executed statement.
Columns describeColumns(const Stmt& st);

std::unique_ptr<Driver> makeSqliteDriver();
std::unique_ptr<Driver> makeOdbcDriver(const QString& connectionName);

// The embedded database's raw handle (sqlite3*), for registering functions and fast paths.
void* sqliteHandle(Driver* d);

}  // namespace db

namespace db {
// SQL Server: moves to the next result set of a batch; false when there is none.
bool odbcNextResult(Stmt* st);
// ":name" placeholders turned into "?", with the names in order ("" for a plain "?").
QString odbcPositional(const QString& sql, QStringList& names);
}  // namespace db
