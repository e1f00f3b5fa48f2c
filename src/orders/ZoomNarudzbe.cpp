/*
 * Shows a list of name and value pairs as a one-column table, the names as row headers. The
 * constructor does all the work and puts the values in as text, so later changes to the row are
 * not seen.
 */
#include "orders/ZoomNarudzbe.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders {

TFZoomNarudzbe::TFZoomNarudzbe(const QString& naslov, const QList<QPair<QString, QVariant>>& vrijednosti, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"FZoomOrder"_qs);
    setWindowTitle(naslov);
    setWindowFlag(Qt::Tool);
    setModal(true);
    polja = new QTableWidget(int(vrijednosti.size()), 1);
    polja->setObjectName(u"polja"_qs);
    polja->setHorizontalHeaderLabels({u"Vrijednost"_qs});
    polja->setEditTriggers(QAbstractItemView::NoEditTriggers);
    polja->setWordWrap(true);
    polja->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < vrijednosti.size(); ++r) {
        const auto& [ime, v] = vrijednosti.at(r);
        polja->setVerticalHeaderItem(r, new QTableWidgetItem(ime));
        QString tekst = v.toString();
        // A date with a time gets a fixed day-first form with seconds; other types keep the text
        // QVariant gives them.
        if (v.typeId() == QMetaType::QDateTime) tekst = v.toDateTime().toString(u"dd.MM.yyyy HH:mm:ss"_qs);
        auto* cell = new QTableWidgetItem(tekst);
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        polja->setItem(r, 0, cell);
    }
    // Heights are measured from the cell texts, so this comes after the filling loop.
    polja->resizeRowsToContents();
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(polja);
    resize(520, 600);
}

}  // namespace orders
