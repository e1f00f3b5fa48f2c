#pragma once
#include "db/Dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace db {

// A table model over a dataset for grids. Rows are the dataset's (filtered) rows; the view's
// current row and the dataset's current row are kept in step through setCurrentRow() and
// currentRowChanged().
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset* ds, QObject* parent = nullptr);

    Dataset* dataset() const { return m_ds; }
    // Column captions (by field name); fields not listed show their name.
    void setCaption(const QString& field, const QString& caption) { m_captions.insert(field.toLower(), caption); }
    // Shows only these fields, in this order (all when empty).
    void setVisibleFields(const QStringList& fields);
    QString fieldAt(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public slots:
    // The view moved: the dataset follows (posting a pending edit, as moving off a row does).
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);
    // A post or validation failed while the grid was editing.
    void editFailed(const QString& message);

private:
    bool m_mijenja = false;   // the rows are changing
    int sourceColumn(int column) const;
    QPointer<Dataset> m_ds;
    QStringList m_visible;
    QHash<QString, QString> m_captions;
};

}  // namespace db
