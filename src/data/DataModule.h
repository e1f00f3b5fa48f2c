#pragma once
#include "db/Dataset.h"

#include <QHash>
#include <QObject>

namespace data {

// A container of shared datasets, each declared once with its source, key, tag and links.
class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(QObject* parent = nullptr) : QObject(parent) {}
    db::Dataset* dataset(const QString& name) const { return m_byName.value(name.toLower()); }
    const QList<db::Dataset*>& datasets() const { return m_list; }

protected:
    db::Dataset& add(db::Connection& c, const QString& name);

private:
    QList<db::Dataset*> m_list;
    QHash<QString, db::Dataset*> m_byName;
};

}  // namespace data
