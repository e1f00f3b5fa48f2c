#include "db/ResultSet.h"

namespace db {

void Columns::setNames(const QStringList& names)
{
    m_names.clear();
    m_index.clear();
    for (const QString& n : names) append(n);
}

void Columns::append(const QString& name)
{
    const QString key = name.toLower();
    if (!m_index.contains(key)) m_index.insert(key, int(m_names.size()));   // first of duplicates wins
    m_names.append(name);
}

QVariant ResultSet::value(int row, const QString& column) const
{
    const int c = columns.indexOf(column);
    if (c < 0 || row < 0 || row >= rows.size()) return {};
    return rows.at(row).value(c);
}

}  // namespace db
