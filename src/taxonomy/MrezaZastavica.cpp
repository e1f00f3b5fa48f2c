/*
 * Shows a dataset in a grid where chosen 1/0 fields act as check boxes and chosen others are
 * edited as text. The model translates between a stored 1 or 0 and Qt's check state and leaves the
 * rest to its base class. The grid function then ties the view's current row to the dataset's in
 * both directions.
 */
#include "taxonomy/MrezaZastavica.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>

namespace taxonomy {

ZastaviceModel::ZastaviceModel(db::Dataset* ds, const QList<std::pair<QString, QString>>& polja,
                               const QStringList& zastavice, const QStringList& uredivo, QObject* parent)
    : db::DatasetModel(ds, parent)
{
    QStringList vidljiva;
    for (const auto& [polje, naslov] : polja) {
        vidljiva << polje;
        setCaption(polje, naslov);
    }
    setVisibleFields(vidljiva);
    // Stored in lower case because data, setData and flags lower the field name before each
    // lookup.
    for (const QString& z : zastavice) m_zastavice.insert(z.toLower());
    for (const QString& u : uredivo) m_uredivo.insert(u.toLower());
}

QVariant ZastaviceModel::data(const QModelIndex& i, int role) const
{
    if (i.isValid() && m_zastavice.contains(fieldAt(i.column()).toLower())) {
        // Only 1 is checked; 0 and null are unchecked. The base is asked for EditRole because this
        // class answers that role with nothing.
        if (role == Qt::CheckStateRole)
            return db::DatasetModel::data(i, Qt::EditRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        // Keeps the number from being drawn beside the box.
        if (role == Qt::DisplayRole || role == Qt::EditRole) return {};
    }
    return db::DatasetModel::data(i, role);
}

bool ZastaviceModel::setData(const QModelIndex& i, const QVariant& v, int role)
{
    if (i.isValid() && role == Qt::CheckStateRole && m_zastavice.contains(fieldAt(i.column()).toLower()))
        return db::DatasetModel::setData(i, v.toInt() == Qt::Checked ? 1 : 0, Qt::EditRole);
    return db::DatasetModel::setData(i, v, role);
}

Qt::ItemFlags ZastaviceModel::flags(const QModelIndex& i) const
{
    // Editing is first taken from every column and then given back by list. A field in both lists
    // is a check box only.
    Qt::ItemFlags f = db::DatasetModel::flags(i) & ~Qt::ItemIsEditable;
    const QString polje = fieldAt(i.column()).toLower();
    if (m_zastavice.contains(polje)) f |= Qt::ItemIsUserCheckable;
    else if (m_uredivo.contains(polje)) f |= Qt::ItemIsEditable;
    return f;
}

QTableView* mrezaZastavica(const QString& ime, ZastaviceModel* model, QWidget* parent)
{
    auto* t = new QTableView(parent);
    t->setObjectName(ime);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->setModel(model);
    // Must come after setModel, which gives the view a new selection model.
    QObject::connect(t->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                     [model](const QModelIndex& i) { model->setCurrentRow(i.row()); });
    QObject::connect(model, &db::DatasetModel::currentRowChanged, t, [t, model](int row) {
        const QModelIndex sada = t->selectionModel()->currentIndex();
        // Ends the echo between the two connections once both sides are on the same row.
        if (row < 0 || (sada.isValid() && sada.row() == row)) return;
        // NoUpdate moves the current row without touching the rows the user has selected.
        t->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::NoUpdate);
    });
    return t;
}

QList<int> odabraniRedovi(QTableView* t)
{
    QList<int> redovi;
    for (const QModelIndex& i : t->selectionModel()->selectedRows()) redovi << i.row();
    // selectedRows promises no particular order.
    std::sort(redovi.begin(), redovi.end());
    return redovi;
}

}  // namespace taxonomy
