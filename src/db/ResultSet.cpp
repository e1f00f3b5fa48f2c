#include "db/ResultSet.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace db {

ColumnType ColumnType::fromDeclared(const QString& declared, int length)
{
    const QString t = declared.trimmed().toLower();
    const qsizetype paren = t.indexOf(u'(');
    const QString base = (paren < 0 ? t : t.left(paren)).trimmed();
    ColumnType ct;
    if (base.isEmpty()) return ct;
    // The order of SQLite's own type affinity rules, then the SQL Server names they miss.
    if (base.contains(u"int") || base == u"bit") {
        ct.kind = Integer;
    } else if (base.contains(u"char") || base.contains(u"clob") || base.contains(u"text")) {
        ct.kind = Text;
        if (base.contains(u"text") || base.contains(u"clob")) return ct;   // text, ntext: no limit
        int n = length;
        if (paren >= 0) {
            bool ok = false;
            const int declaredLength = t.mid(paren + 1).section(u')', 0, 0).section(u',', 0, 0).trimmed().toInt(&ok);
            n = ok ? declaredLength : -1;   // "max"
        }
        // A driver reports "max" as 0 or as about 2^30 characters.
        ct.length = n > 0 && n < (1 << 30) ? n : -1;
    } else if (base.contains(u"real") || base.contains(u"floa") || base.contains(u"doub") || base.contains(u"decimal")
               || base.contains(u"numeric") || base.contains(u"money")) {
        ct.kind = Number;
    }
    return ct;
}

bool parseNumber(const QString& text, double& out)
{
    QString s = text;
    s.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ').replace(QChar(0x2212), u'-');
    s = s.trimmed();
    QString sign;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        if (s.startsWith(u'-')) sign = u"-"_qs;
        s = s.mid(1);
    }
    if (s.isEmpty()) return false;
    for (const QChar c : std::as_const(s))
        if (!(c >= u'0' && c <= u'9') && c != u'.' && c != u',' && c != u' ') {
            // Only the plain form with an exponent is taken beyond this ("1.5e3", as programs write).
            static const QRegularExpression exponent(u"^\\d+(\\.\\d+)?[eE][+-]?\\d+$"_qs);
            if (!exponent.match(s).hasMatch()) return false;
            bool ok = false;
            const double v = QLocale::c().toDouble(sign + s, &ok);
            if (!ok || !std::isfinite(v)) return false;
            out = v;
            return true;
        }
    const qsizetype dots = s.count(u'.'), commas = s.count(u','), spaces = s.count(u' ');
    QChar decimal, group;
    if (dots && commas) {
        decimal = s.lastIndexOf(u'.') > s.lastIndexOf(u',') ? QChar(u'.') : QChar(u',');
        group = decimal == u'.' ? QChar(u',') : QChar(u'.');
        if (s.count(decimal) != 1 || spaces) return false;
    } else if (dots || commas) {
        const QChar mark = dots ? QChar(u'.') : QChar(u',');
        if (s.count(mark) == 1) {
            decimal = mark;
            group = u' ';
        } else {
            if (spaces) return false;
            group = mark;
        }
    } else {
        group = u' ';
    }
    QString whole = s, fraction;
    if (!decimal.isNull()) {
        const qsizetype at = s.indexOf(decimal);
        whole = s.left(at);
        fraction = s.mid(at + 1);
        if (fraction.isEmpty()) return false;
    }
    if (whole.contains(group)) {
        const QStringList groups = whole.split(group);
        if (groups.first().isEmpty() || groups.first().size() > 3) return false;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups.at(i).size() != 3) return false;
        whole = groups.join(QString());
    }
    if (whole.isEmpty() && decimal.isNull()) return false;
    for (const QString& part : {whole, fraction})
        for (const QChar c : part)
            if (!(c >= u'0' && c <= u'9')) return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(sign + (whole.isEmpty() ? u"0"_qs : whole) + (fraction.isEmpty() ? QString() : u'.' + fraction), &ok);
    if (!ok || !std::isfinite(v)) return false;
    out = v;
    return true;
}

void Columns::setNames(const QStringList& names)
{
    m_names.clear();
    m_types.clear();
    m_index.clear();
    for (const QString& n : names) append(n);
}

void Columns::append(const QString& name, const ColumnType& type)
{
    const QString key = name.toLower();
    if (!m_index.contains(key)) m_index.insert(key, int(m_names.size()));   // first of duplicates wins
    m_names.append(name);
    m_types.append(type);
}

int Columns::indexOf(const QString& name) const
{
    return withLowerKey(name, [this](const QString& key) { return m_index.value(key, -1); });
}

QVariantMap ResultSet::mapa(int row) const
{
    QVariantMap m;
    for (int c = 0; c < columns.count(); ++c) m.insert(columns.name(c), rows.at(row).value(c));
    return m;
}

QList<QVariantMap> ResultSet::mape() const
{
    QList<QVariantMap> out;
    out.reserve(rows.size());
    for (int r = 0; r < size(); ++r) out << mapa(r);
    return out;
}

QVariant ResultSet::value(int row, const QString& column) const
{
    const int c = columns.indexOf(column);
    if (c < 0 || row < 0 || row >= rows.size()) return {};
    return rows.at(row).value(c);
}

}  // namespace db
