#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;
class QToolButton;

namespace ui {
class Kontekst;
}

namespace orders {

// "Status narudžbe": the status to set on the selected orders. "Potvrdi" with a status chosen asks
// once more and closes: accepted on Yes, rejected on No; without a status it does nothing.
class TFNarudzbeStatusPostavi : public QDialog {
    Q_OBJECT
public:
    explicit TFNarudzbeStatusPostavi(ui::Kontekst& g, QWidget* parent = nullptr);
    ~TFNarudzbeStatusPostavi() override;

    // The chosen status's id; -1 none.
    int status() const;
    // Reads the statuses again (after the status editor), keeping the choice when it is still there.
    void napuniStatuse();

    QComboBox* cxStatus = nullptr;
    QToolButton* Statusi = nullptr;   // "...": the status editor
    QPushButton* Potvrdi = nullptr;

private:
    void potvrdi();

    ui::Kontekst& m_g;
};

}  // namespace orders
