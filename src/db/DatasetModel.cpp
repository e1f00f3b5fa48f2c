#include "db/DatasetModel.h"

namespace db {

DatasetModel::DatasetModel(Dataset* ds, QObject* parent) : QAbstractTableModel(parent), m_ds(ds)
{
    // While rows come and go a view moves its current row by itself: that is not a row chosen
    // (it would post a row the dataset is just cancelling), so setCurrentRow ignores it.
    connect(ds, &Dataset::modelReset, this, [this] {
        m_mijenja = true;
        beginResetModel();
        endResetModel();
        m_mijenja = false;
    });
    connect(ds, &Dataset::rowChanged, this, [this](int row) {
        if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(ds, &Dataset::rowsAboutToBeInserted, this, [this](int row) {
        m_mijenja = true;
        beginInsertRows({}, row, row);
    });
    connect(ds, &Dataset::rowsInserted, this, [this](int) {
        endInsertRows();
        m_mijenja = false;
    });
    connect(ds, &Dataset::rowsAboutToBeRemoved, this, [this](int row) {
        m_mijenja = true;
        beginRemoveRows({}, row, row);
    });
    connect(ds, &Dataset::rowsRemoved, this, [this](int) {
        endRemoveRows();
        m_mijenja = false;
    });
    connect(ds, &Dataset::currentChanged, this, &DatasetModel::currentRowChanged);
}

void DatasetModel::setVisibleFields(const QStringList& fields)
{
    beginResetModel();
    m_visible = fields;
    endResetModel();
}

int DatasetModel::sourceColumn(int column) const
{
    if (!m_ds) return -1;
    if (m_visible.isEmpty()) return column;
    return column < m_visible.size() ? m_ds->columns().indexOf(m_visible.at(column)) : -1;
}

QString DatasetModel::fieldAt(int column) const
{
    const int c = sourceColumn(column);
    return c < 0 ? QString() : m_ds->columns().name(c);
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_ds || !m_ds->isOpen() ? 0 : m_ds->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_ds) return 0;
    return m_visible.isEmpty() ? m_ds->columns().count() : int(m_visible.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_ds || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const int c = sourceColumn(index.column());
    return c < 0 ? QVariant() : m_ds->valueAt(index.row(), c);
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !m_ds || role != Qt::EditRole) return false;
    const QString field = fieldAt(index.column());
    if (field.isEmpty()) return false;
    try {
        m_ds->moveTo(index.row());
        m_ds->set(field, value);
        return true;
    } catch (const Abort&) {
        return false;
    } catch (const DbError& e) {
        emit editFailed(e.message());
        return false;
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    const QString f = fieldAt(section);
    return m_captions.value(f.toLower(), f);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_ds && !m_ds->isReadOnly() && !m_ds->isCalcField(fieldAt(index.column()))) f |= Qt::ItemIsEditable;
    return f;
}

void DatasetModel::setCurrentRow(int row)
{
    if (m_mijenja || !m_ds || !m_ds->isOpen() || row == m_ds->recNo()) return;
    try {
        m_ds->moveTo(row);
    } catch (const Abort&) {
    } catch (const DbError& e) {
        emit editFailed(e.message());
    }
}

}  // namespace db
