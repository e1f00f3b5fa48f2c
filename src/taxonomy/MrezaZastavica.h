#pragma once
// A grid over a dataset whose 1/0 columns are check boxes, edited in place.
#include "db/DatasetModel.h"

#include <QSet>
#include <QTableView>

namespace taxonomy {

class ZastaviceModel : public db::DatasetModel {
public:
    // `polja` in order with their captions; `zastavice` are shown as check boxes, `uredivo` are
    // edited as text; every other column is read-only.
    ZastaviceModel(db::Dataset* ds, const QList<std::pair<QString, QString>>& polja, const QStringList& zastavice,
                   const QStringList& uredivo, QObject* parent);
    QVariant data(const QModelIndex& i, int role) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;

private:
    QSet<QString> m_zastavice, m_uredivo;   // lower case
};

// A grid of whole rows, several selectable, whose current row follows the dataset's.
QTableView* mrezaZastavica(const QString& ime, ZastaviceModel* model, QWidget* parent);
// The rows selected in `t`, in order.
QList<int> odabraniRedovi(QTableView* t);

}  // namespace taxonomy
