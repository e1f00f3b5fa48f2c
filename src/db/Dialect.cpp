#include "db/Dialect.h"

namespace db {

const Dialect& Dialect::of(Backend b)
{
    static const Dialect sqlite(Backend::Sqlite);
    static const Dialect sqlServer(Backend::SqlServer);
    return b == Backend::SqlServer ? sqlServer : sqlite;
}

QString Dialect::quoteIdent(const QString& name) const
{
    if (isSqlServer()) return u'[' + QString(name).replace(u"]"_qs, u"]]"_qs) + u']';
    return u'"' + QString(name).replace(u"\""_qs, u"\"\""_qs) + u'"';
}

QString Dialect::table(const QString& name) const
{
    return isSqlServer() ? u"dbo."_qs + quoteIdent(name) : quoteIdent(name);
}

QString Dialect::readTable(const QString& name, const QString& alias) const
{
    return alias.isEmpty() ? table(name) : table(name) + u' ' + alias;
}

QStringList Dialect::sessionSetup() const
{
    // Every read of the session, free SQL included, as WITH (NOLOCK) on each table.
    if (isSqlServer()) return {u"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"_qs};
    return {};
}

QString Dialect::selectTop(int n, const QString& rest) const
{
    if (isSqlServer()) return QStringLiteral("SELECT TOP %1 %2").arg(n).arg(rest);
    return QStringLiteral("SELECT %1 LIMIT %2").arg(rest).arg(n);
}

QString Dialect::page(const QString& select, const QString& orderBy, qint64 offset, int count, QVariantList& params) const
{
    if (isSqlServer()) {
        params << offset << count;
        return select + u" ORDER BY "_qs + orderBy + u" OFFSET ? ROWS FETCH NEXT ? ROWS ONLY"_qs;
    }
    params << count << offset;
    return select + u" ORDER BY "_qs + orderBy + u" LIMIT ? OFFSET ?"_qs;
}

QString Dialect::now() const
{
    return isSqlServer() ? u"GETDATE()"_qs : u"datetime('now', 'localtime')"_qs;
}

QString Dialect::concat(const QStringList& parts) const
{
    return parts.join(isSqlServer() ? u" + "_qs : u" || "_qs);
}

QString Dialect::dateLiteral(const QDate& d) const
{
    // SQL Server reads the unseparated form the same under every language setting.
    return isSqlServer() ? u'\'' + d.toString(u"yyyyMMdd"_qs) + u'\'' : u'\'' + d.toString(Qt::ISODate) + u'\'';
}

QString Dialect::dateTimeLiteral(const QDateTime& dt) const
{
    if (isSqlServer()) return u'\'' + dt.toString(u"yyyyMMdd HH:mm:ss"_qs) + u'\'';
    return u'\'' + dt.toString(u"yyyy-MM-dd HH:mm:ss"_qs) + u'\'';
}

static QString datePart(const Dialect& d, const QString& part)
{
    return d.isSqlServer() ? part.toLower() : u'\'' + part.toLower() + u'\'';
}

QString Dialect::dateAdd(const QString& part, const QString& number, const QString& date) const
{
    return u"DATEADD("_qs + datePart(*this, part) + u", "_qs + number + u", "_qs + date + u')';
}

QString Dialect::dateDiff(const QString& part, const QString& start, const QString& end) const
{
    return u"DATEDIFF("_qs + datePart(*this, part) + u", "_qs + start + u", "_qs + end + u')';
}

QString Dialect::truncateTable(const QString& name) const
{
    return isSqlServer() ? u"TRUNCATE TABLE "_qs + table(name) : u"DELETE FROM "_qs + table(name);
}

static QString columnList(const Dialect& d, const QStringList& cols)
{
    QStringList q;
    q.reserve(cols.size());
    for (const QString& c : cols) q << d.quoteIdent(c);
    return q.join(u", "_qs);
}

static QString placeholders(qsizetype n)
{
    QStringList p;
    for (qsizetype i = 0; i < n; ++i) p << u"?"_qs;
    return p.join(u", "_qs);
}

QString Dialect::insertReturning(const QString& tbl, const QStringList& columns, const QString& keyField) const
{
    const QString cols = columns.isEmpty() ? QString() : u" ("_qs + columnList(*this, columns) + u')';
    const QString values = columns.isEmpty() ? u" DEFAULT VALUES"_qs : u" VALUES ("_qs + placeholders(columns.size()) + u')';
    if (isSqlServer()) {
        const QString insert = u"INSERT INTO "_qs + table(tbl) + cols + values;
        if (keyField.isEmpty() || columns.contains(keyField, Qt::CaseInsensitive)) return insert;
        // Only the SELECT gives a result; NOCOUNT is set back for the statements that follow.
        return u"SET NOCOUNT ON; "_qs + insert + u"; SELECT CAST(SCOPE_IDENTITY() AS bigint) AS "_qs + quoteIdent(keyField)
               + u"; SET NOCOUNT OFF"_qs;
    }
    const QString ret = keyField.isEmpty() ? QString() : u" RETURNING "_qs + quoteIdent(keyField);
    return u"INSERT INTO "_qs + table(tbl) + cols + values + ret;
}

QString Dialect::update(const QString& tbl, const QStringList& columns, const QString& keyField) const
{
    QStringList sets;
    for (const QString& c : columns) sets << quoteIdent(c) + u" = ?"_qs;
    return u"UPDATE "_qs + table(tbl) + u" SET "_qs + sets.join(u", "_qs) + u" WHERE "_qs + quoteIdent(keyField) + u" = ?"_qs;
}

QString Dialect::deleteRow(const QString& tbl, const QString& keyField) const
{
    return u"DELETE FROM "_qs + table(tbl) + u" WHERE "_qs + quoteIdent(keyField) + u" = ?"_qs;
}

QString Dialect::selectRow(const QString& tbl, const QString& keyField) const
{
    return u"SELECT * FROM "_qs + readTable(tbl) + u" WHERE "_qs + quoteIdent(keyField) + u" = ?"_qs;
}

QString Dialect::tableColumns() const
{
    if (isSqlServer())
        return u"SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = 'dbo' AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"_qs;
    return u"SELECT name FROM pragma_table_info(?)"_qs;
}

QString Dialect::procedureCall(const QString& name, const QStringList& inputs, const QStringList& outputs) const
{
    // Outputs are declared first (their initial values bound in order), then the inputs are bound
    // in order; the last result set carries the return value and the outputs.
    QString s = u"SET NOCOUNT ON; DECLARE @RETURN_VALUE int"_qs;
    for (const QString& o : outputs) s += u", @"_qs + o + u" nvarchar(max)"_qs;
    s += u"; "_qs;
    for (const QString& o : outputs) s += u"SET @"_qs + o + u" = ?; "_qs;
    QStringList args;
    for (const QString& i : inputs) args << u'@' + i + u" = ?"_qs;
    for (const QString& o : outputs) args << u'@' + o + u" = @"_qs + o + u" OUTPUT"_qs;
    QString proc = name;
    if (!proc.contains(u'.')) proc = u"dbo."_qs + quoteIdent(proc);
    s += u"EXEC @RETURN_VALUE = "_qs + proc + (args.isEmpty() ? QString() : u' ' + args.join(u", "_qs)) + u"; "_qs;
    s += u"SELECT @RETURN_VALUE AS RETURN_VALUE"_qs;
    for (const QString& o : outputs) s += u", @"_qs + o + u" AS "_qs + quoteIdent(o);
    return s;
}

}  // namespace db
