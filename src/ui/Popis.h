#pragma once
#include <QHeaderView>
#include <QTableView>

namespace ui {

// The list of a small catalogue's rows beside its editors: read-only, one row chosen at a
// time, no row numbers, the last column taking the rest of the width.
inline QTableView* popisRedova(QWidget* roditelj)
{
    auto* t = new QTableView(roditelj);
    t->setObjectName(QStringLiteral("cxLista"));
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

}  // namespace ui
