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

int Columns::indexOf(const QString& name) const
{
    // An ASCII name is lower-cased on the stack, without allocating; any other as it always was.
    constexpr qsizetype maxLen = 64;
    const qsizetype n = name.size();
    if (n <= maxLen) {
        char16_t lower[maxLen];
        const auto* s = reinterpret_cast<const char16_t*>(name.constData());
        qsizetype i = 0;
        for (; i < n && s[i] < 0x80; ++i) lower[i] = s[i] >= u'A' && s[i] <= u'Z' ? char16_t(s[i] + 32) : s[i];
        if (i == n) return m_index.value(QString::fromRawData(reinterpret_cast<const QChar*>(lower), n), -1);
    }
    return m_index.value(name.toLower(), -1);
}

QVariant ResultSet::value(int row, const QString& column) const
{
    const int c = columns.indexOf(column);
    if (c < 0 || row < 0 || row >= rows.size()) return {};
    return rows.at(row).value(c);
}

}  // namespace db
