#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {

// The link dialog shown before the selected part of an HTML text is made a link: its
// address, title and target. The caller puts the selected text into `naslov` and reads the
// public fields afterwards; `Prihvati` is 1 only when the user confirmed.
class TFLinkSelect : public QDialog {
    Q_OBJECT
public:
    explicit TFLinkSelect(QWidget* parent = nullptr);

    QLineEdit* naslov = nullptr;    // "Naslov linka:"
    QLineEdit* linkurl = nullptr;   // "URL:"
    QComboBox* gdje = nullptr;      // "Gdje otvoriti:"
    QPushButton* BPotvrdi = nullptr;

    QString link1;
    QString naslov1;
    QString gdje1;
    int Prihvati = 0;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace ui
