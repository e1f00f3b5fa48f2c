#pragma once
#include <QItemSelection>
#include <QList>
#include <QPair>

namespace ui {

// The rows selected in a grid as ranges in the order they were selected, each row once.
QList<QPair<int, int>> odabraniRasponi(const QItemSelection& s);

}  // namespace ui
