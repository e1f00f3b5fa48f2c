#pragma once
#include "common/Colors.h"

#include <QColor>
#include <QDialog>

class QColorDialog;
class QLineEdit;
class QPushButton;

namespace data {
class TFData;
class TFData2;
}

namespace db {
class Dataset;
}

namespace ui {

// Which colour of which row the colour picker sets. Each mode names a dataset, its text
// column ("#RRGGBB"), its number column (the decimal Windows colour number) and whether the
// dataset is read again after the post.
enum class ColorOpcije {
    TehSpecItem = 0,           // value of an article's technical data
    OpcijeItem = 1,            // value of a product option
    KateLevelPozadina = 2,     // department background
    KateLevelFont = 3,         // department font
    PromoLandingTemplate = 4,  // template background
    KategorijaLink = 5,        // a category's own link
    Sticker = 6,               // sticker background
    Watermark = 7,             // watermark text of the picture parameters
};

// Where a mode writes.
struct BojaCilj {
    db::Dataset* dataset = nullptr;
    QString tekst;    // "#RRGGBB"
    QString broj;     // decimal Windows colour number
    bool osvjezi = false;
};

// The target of `mode`; no dataset for a value outside the modes.
BojaCilj bojaCilj(data::TFData& data, data::TFData2& data2, ColorOpcije mode);

// The colour picker: writes the chosen colour, or clears it, straight into the current row of
// the mode's dataset. The caller positions the dataset first; the picker opens at its own
// default colour.
class TFColorPickForm : public QDialog {
    Q_OBJECT
public:
    TFColorPickForm(data::TFData& data, data::TFData2& data2, ColorOpcije mode, QWidget* parent = nullptr);

    static constexpr QRgb kPocetnaBoja = 0xFF000000;   // black

    QColor boja() const;
    void postaviBoju(const QColor& boja);
    common::WinColor brojBoje() const { return m_broj; }   // 0x00BBGGRR of the current colour
    QString htmlBoje() const { return m_html; }            // "#RRGGBB" of the current colour

    QColorDialog* dxColorPicker1 = nullptr;
    QLineEdit* hex = nullptr;            // the colour number in "$BBGGRR" notation
    QPushButton* BPostavi = nullptr;     // "Postavi"
    QPushButton* BObrisi = nullptr;      // "Obriši boju"
    QPushButton* BZatvori = nullptr;     // "Zatvori"

private:
    void promjena(const QColor& boja);
    // Edit, write, post and refresh as the mode says; closes the dialog when it went through.
    void upisi(const QVariant& tekst, const QVariant& broj);

    BojaCilj m_cilj;
    common::WinColor m_broj = 0;
    QString m_html;
};

}  // namespace ui
