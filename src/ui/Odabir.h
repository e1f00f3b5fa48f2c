#pragma once
#include <QItemSelection>
#include <QList>
#include <QPair>
#include <functional>

class QAbstractItemView;

namespace db {
class DatasetModel;
}

namespace ui {

// The rows selected in a grid as ranges in the order they were selected, each row once.
QList<QPair<int, int>> odabraniRasponi(const QItemSelection& s);

// Shows `model` in `pogled` with the view's current row and the dataset's kept together: a row
// chosen in the view becomes the dataset's current row, and a move the dataset refused goes
// back. `greska` shows what a failed edit in the view says. Every connection is made on
// `pogled`, so disconnecting the model from it undoes them.
void pratiRed(QAbstractItemView* pogled, db::DatasetModel* model, std::function<void(const QString&)> greska);

}  // namespace ui
