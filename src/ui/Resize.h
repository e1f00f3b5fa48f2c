#pragma once
#include <QDialog>
#include <QSize>
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {

// `vrijednost` × `brojnik` ÷ `nazivnik`, rounded to the nearest integer with halves away from
// zero; nothing when the divisor is not positive or the result does not fit an int.
std::optional<int> razmjerno(int vrijednost, int brojnik, int nazivnik);

// The picture-size dialog shown before a picture goes into HTML text: a width and a height,
// with or without kept proportions, and the alignment style of the element around it.
// `slika` is the size of the picture being inserted. There is no cancel: closing the window
// leaves the values as they are shown.
class TFResize : public QDialog {
    Q_OBJECT
public:
    explicit TFResize(const QSize& slika, QWidget* parent = nullptr);

    QLineEdit* EWidth = nullptr;
    QLineEdit* EHeight = nullptr;
    QCheckBox* CCons = nullptr;      // "Constrain proportions"
    QComboBox* kud = nullptr;        // "Poravnaj sliku:"
    QPushButton* BPotvrdi = nullptr;

    // The style attribute of the element that wraps the picture; empty: no wrapping element.
    QString Poravnanje;

    static QString poravnanjeZa(int stavka);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Leaving one edit with CCons checked sets the other; false (with a message) when the
    // edit does not hold a whole number above zero.
    bool napusteno(QLineEdit* edit);
    bool uzmiBroj(QLineEdit* edit, int& broj);

    QSize m_slika;
    bool m_poruka = false;   // a message box is up; its focus change is not a leave
};

}  // namespace ui
