#pragma once
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QTableWidget;

namespace orders {

// Every field of one row, read only, one field a line, cells growing with their text: the raw
// view of an order ("Narudžba") or of an order line ("Artikl").
class TFZoomNarudzbe : public QDialog {
    Q_OBJECT
public:
    TFZoomNarudzbe(const QString& naslov, const QList<QPair<QString, QVariant>>& polja, QWidget* parent = nullptr);

    QTableWidget* polja = nullptr;
};

}  // namespace orders
