#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {

enum class Backend { Sqlite, SqlServer };

// The few things whose SQL text differs between SQL Server and the embedded SQLite database.
class Dialect {
public:
    static const Dialect& of(Backend b);
    Backend backend() const { return m_backend; }
    bool isSqlServer() const { return m_backend == Backend::SqlServer; }

    QString quoteIdent(const QString& name) const;
    // A table as written in generated statements ("dbo.[T]" / "\"T\"").
    QString table(const QString& name) const;
    // A table read in a SELECT, with its alias when given: "dbo.[T] a" / "\"T\" a". Reads do not
    // wait for the web shop's locks: the SQL Server session reads uncommitted (sessionSetup).
    QString readTable(const QString& name, const QString& alias = {}) const;
    // What a new connection runs once before anything else.
    QStringList sessionSetup() const;
    // "SELECT TOP n <rest>" / "SELECT <rest> LIMIT n"; rest starts after SELECT.
    QString selectTop(int n, const QString& rest) const;
    // One page of `select` (a SELECT without ORDER BY) in the order `orderBy`, which must name a
    // unique key last: "... ORDER BY o LIMIT ? OFFSET ?" / "... ORDER BY o OFFSET ? ROWS FETCH NEXT
    // ? ROWS ONLY". The two values are appended to `params` in the order the text binds them.
    QString page(const QString& select, const QString& orderBy, qint64 offset, int count, QVariantList& params) const;
    QString now() const;
    QString concat(const QStringList& parts) const;
    QString dateLiteral(const QDate& d) const;
    QString dateTimeLiteral(const QDateTime& dt) const;
    // DATEADD/DATEDIFF with a date part ("day", "month", ...): SQL Server takes the part as a bare
    // word, the embedded database's function as a text.
    QString dateAdd(const QString& part, const QString& number, const QString& date) const;
    QString dateDiff(const QString& part, const QString& start, const QString& end) const;
    QString truncateTable(const QString& name) const;

    // Statements that the dataset engine generates. Placeholders are "?".
    // The insert gives the new row's key as its result when the key is not among the columns
    // written: SQLite by RETURNING, SQL Server by SCOPE_IDENTITY() (an OUTPUT clause without INTO
    // is refused on a table with an insert trigger). A key that is written is not read back.
    QString insertReturning(const QString& table, const QStringList& columns, const QString& keyField) const;
    QString update(const QString& table, const QStringList& columns, const QString& keyField) const;
    QString deleteRow(const QString& table, const QString& keyField) const;
    QString selectRow(const QString& table, const QString& keyField) const;
    // The column names of a table, one row each; one "?" for the table name.
    QString tableColumns() const;

    // SQL Server: the batch that calls a procedure with bound inputs and reads back its return
    // value and output parameters as a last result set. Not used on SQLite (procedures run in C++).
    QString procedureCall(const QString& name, const QStringList& inputs, const QStringList& outputs) const;

private:
    explicit Dialect(Backend b) : m_backend(b) {}
    Backend m_backend;
};

}  // namespace db
