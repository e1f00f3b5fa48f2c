#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {

using Row = QVector<QVariant>;

// Column names looked up without regard to case, as SQL Server does.
class Columns {
public:
    Columns() = default;
    explicit Columns(const QStringList& names) { setNames(names); }
    void setNames(const QStringList& names);
    void append(const QString& name);
    const QStringList& names() const { return m_names; }
    int count() const { return int(m_names.size()); }
    int indexOf(const QString& name) const;
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    const QString& name(int i) const { return m_names.at(i); }

private:
    QStringList m_names;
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
};

}  // namespace db
