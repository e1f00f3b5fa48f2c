#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

namespace db {

// fn(key in lower case): a short ASCII key is lowered on the stack, without allocating; any other
// through QString::toLower.
template <typename Fn>
auto withLowerKey(const QString& key, Fn fn)
{
    constexpr qsizetype maxLen = 64;
    const qsizetype n = key.size();
    if (n <= maxLen) {
        char16_t lower[maxLen];
        const auto* s = reinterpret_cast<const char16_t*>(key.constData());
        qsizetype i = 0;
        for (; i < n && s[i] < 0x80; ++i) lower[i] = s[i] >= u'A' && s[i] <= u'Z' ? char16_t(s[i] + 32) : s[i];
        if (i == n) return fn(QString::fromRawData(reinterpret_cast<const QChar*>(lower), n));
    }
    return fn(key.toLower());
}

using Row = QVector<QVariant>;

// What the database says a column holds: its declared type ("nvarchar(50)", "decimal(18,2)",
// "int", "money" ...) sorted into what a value set into it must be.
struct ColumnType {
    enum Kind { Unknown, Integer, Number, Text };
    Kind kind = Unknown;
    int length = -1;   // characters a text column takes; -1 without a limit

    // From a declared type as written in CREATE TABLE or named by INFORMATION_SCHEMA
    // (with the length given apart there; -1 for max).
    static ColumnType fromDeclared(const QString& declared, int length = -1);
    bool isNumber() const { return kind == Integer || kind == Number; }
};

// A number as a Croatian user types it: "12,5", "1.234,5", "1 234,5"; "12.5" too. A single
// separator is the decimal one; with both, the last is. False for anything else, and for a
// number that is not finite.
bool parseNumber(const QString& text, double& out);

// Column names looked up without regard to case, as SQL Server does.
class Columns {
public:
    Columns() = default;
    explicit Columns(const QStringList& names) { setNames(names); }
    void setNames(const QStringList& names);
    void append(const QString& name, const ColumnType& type = {});
    void setTypes(const QVector<ColumnType>& types) { m_types = types; m_types.resize(m_names.size()); }
    ColumnType type(int i) const { return m_types.value(i); }
    const QStringList& names() const { return m_names; }
    int count() const { return int(m_names.size()); }
    int indexOf(const QString& name) const;
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    const QString& name(int i) const { return m_names.at(i); }

private:
    QStringList m_names;
    QVector<ColumnType> m_types;
    QHash<QString, int> m_index;
};

// Rows fully read from one statement or procedure.
struct ResultSet {
    Columns columns;
    QVector<Row> rows;

    int size() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    QVariant value(int row, const QString& column) const;
    QVariant value(int row, int column) const { return rows.at(row).value(column); }
    // Row `row` by column name; every row so.
    QVariantMap mapa(int row) const;
    QList<QVariantMap> mape() const;
};

}  // namespace db
