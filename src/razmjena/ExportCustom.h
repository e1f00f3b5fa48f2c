#pragma once
#include "db/ResultSet.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace ui {
class Kontekst;
}

namespace razmjena {

// "Export podataka": the rows of the shop's own export procedure in a grid that can be sorted
// and filtered; the rows shown go to a spreadsheet as they are shown.
class TFExportCustom : public QDialog {
    Q_OBJECT
public:
    TFExportCustom(ui::Kontekst& g, db::ResultSet rezultat, QWidget* parent = nullptr);

    QLineEdit* cxFilter = nullptr;
    QTableView* Grid = nullptr;
    QPushButton* bExport = nullptr;
    QPushButton* bZatvori = nullptr;
    QSortFilterProxyModel* filtar() const { return m_filtar; }

    // "Export filtriranih artikala": the rows passing the filter, in the grid's order, its visible
    // columns in their visible order.
    void izvezi();

private:
    ui::Kontekst& m_g;
    QSortFilterProxyModel* m_filtar = nullptr;
};

}  // namespace razmjena
