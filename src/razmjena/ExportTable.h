#pragma once
#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace ui {
class Kontekst;
}

namespace razmjena {

// "Export podataka": one user table of the shop database, all its rows and columns but the
// secret ones, to a spreadsheet or to XML.
class TFExportTable : public QDialog {
    Q_OBJECT
public:
    TFExportTable(ui::Kontekst& g, const QStringList& tablice, QWidget* parent = nullptr);

    QComboBox* cxIzbor = nullptr;
    QRadioButton* rbXls = nullptr;
    QRadioButton* rbXml = nullptr;
    QPushButton* bExport = nullptr;

    // "Export": the chosen table, only when it is one of the list.
    void izvezi();

private:
    ui::Kontekst& m_g;
    QStringList m_tablice;
};

}  // namespace razmjena
