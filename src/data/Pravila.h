#pragma once
// What the dataset rules share.
#include "db/Dataset.h"
#include "db/Errors.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>

namespace data {

// Tells the user something (a message box in the main window); the rule then aborts silently.
using Poruka = std::function<void(const QString& text)>;

// A rule has refused a change for now and told the user why: what was typed stays in its field
// and is handed to the row again when the form saves.
class ZadrziUpisano : public db::Abort {};

// A column of the current row, or of the first row while the dataset has not yet placed its
// cursor (during its after-open and after-refresh events); null when there is no row or the
// dataset is closed.
inline QVariant polje(const db::Dataset& d, const QString& field)
{
    if (!d.isOpen() || d.isEmpty() || !d.hasField(field)) return {};
    return d.valueAt(d.recNo() >= 0 ? d.recNo() : 0, field);
}

// Stores the values of a new row's defaults, field by field.
inline void postavi(db::Dataset& x, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    for (const auto& [f, v] : values) x.set(QString::fromLatin1(f), v);
}

// A list a rule looks values up in is read when it is not open yet.
inline void otvori(db::Dataset& x)
{
    if (!x.isOpen()) x.open();
}

// Filters `x` by `izraz` (filter off, new text, filter on); nothing to do when it is filtered so
// already.
inline void filtriraj(db::Dataset& x, const QString& izraz)
{
    if (x.isFiltered() && x.filterText() == izraz) return;
    x.setFiltered(false);
    x.setFilter(izraz);
    x.setFiltered(true);
}

// Now, to the second (what a date-and-time column keeps).
inline QDateTime sada()
{
    const QDateTime t = QDateTime::currentDateTime();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

// The shape id of a new clickable area on a picture or banner: 10000 to 41999.
inline int novaOblikId()
{
    return int(QRandomGenerator::global()->bounded(10000, 42000));
}

// A date or date-and-time value as the database returns it (a date type, or text in the form
// "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd" or ISO 8601); invalid when null or unreadable.
inline QDateTime datumVrijeme(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return {};
    QDateTime t = QDateTime::fromString(s.left(19), u"yyyy-MM-dd HH:mm:ss"_qs);
    if (!t.isValid()) t = QDateTime::fromString(s, Qt::ISODate);
    if (!t.isValid()) t = QDate::fromString(s.left(10), Qt::ISODate).startOfDay();
    return t;
}

}  // namespace data
