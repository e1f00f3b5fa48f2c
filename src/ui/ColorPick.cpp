#include "ui/ColorPick.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "ui/Poruka.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

BojaCilj bojaCilj(data::TFData& data, data::TFData2& data2, ColorOpcije mode)
{
    const QString bojaStr = QStringLiteral("BojaStr"), bojaProgram = QStringLiteral("BojaProgram");
    switch (mode) {
    case ColorOpcije::TehSpecItem:
        return {data2.TehSpecItem, bojaStr, bojaProgram, false};
    case ColorOpcije::OpcijeItem:
        return {data2.OpcijeItem, bojaStr, bojaProgram, false};
    case ColorOpcije::KateLevelPozadina:
        return {data.KateLevel, bojaStr, bojaProgram, true};
    case ColorOpcije::KateLevelFont:
        return {data.KateLevel, QStringLiteral("BojaFontStr"), QStringLiteral("BojaFontProgram"), true};
    case ColorOpcije::PromoLandingTemplate:
        return {data2.PromoLandingTemplate, bojaStr, bojaProgram, true};
    case ColorOpcije::KategorijaLink:
        return {data.Kategorije, QStringLiteral("BojaCateStr"), QStringLiteral("BojaCateProgram"), true};
    case ColorOpcije::Sticker:
        return {data2.Stickers, bojaStr, bojaProgram, true};
    case ColorOpcije::Watermark:
        return {data.ParamSlike, QStringLiteral("WatermarkColor"), QStringLiteral("WatermarkColorProgram"), true};
    }
    return {};
}

TFColorPickForm::TFColorPickForm(data::TFData& data, data::TFData2& data2, ColorOpcije mode, QWidget* parent)
    : QDialog(parent), m_cilj(bojaCilj(data, data2, mode))
{
    setObjectName(QStringLiteral("TFColorPickForm"));
    setWindowTitle(QStringLiteral("Color"));

    // The picker sits inside the dialog: no buttons and no window of its own.
    dxColorPicker1 = new QColorDialog(this);
    dxColorPicker1->setObjectName(QStringLiteral("dxColorPicker1"));
    dxColorPicker1->setWindowFlags(Qt::Widget);
    dxColorPicker1->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);

    hex = new QLineEdit(this);
    hex->setObjectName(QStringLiteral("hex"));
    hex->setReadOnly(true);
    hex->setToolTip(QStringLiteral("Broj boje: plava, zelena, crvena"));

    BPostavi = new QPushButton(QStringLiteral("Postavi"), this);
    BPostavi->setObjectName(QStringLiteral("BPostavi"));
    BPostavi->setDefault(true);
    BObrisi = new QPushButton(QStringLiteral("Obriši boju"), this);
    BObrisi->setObjectName(QStringLiteral("BObrisi"));
    BZatvori = new QPushButton(QStringLiteral("Zatvori"), this);
    BZatvori->setObjectName(QStringLiteral("BZatvori"));

    auto* broj = new QFormLayout;
    broj->addRow(QStringLiteral("Hex:"), hex);
    auto* gumbi = new QHBoxLayout;
    gumbi->addStretch(1);
    gumbi->addWidget(BPostavi);
    gumbi->addWidget(BObrisi);
    gumbi->addWidget(BZatvori);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dxColorPicker1);
    layout->addLayout(broj);
    layout->addLayout(gumbi);

    connect(dxColorPicker1, &QColorDialog::currentColorChanged, this, &TFColorPickForm::promjena);
    connect(BPostavi, &QPushButton::clicked, this, [this] { upisi(m_html, QString::number(m_broj)); });
    connect(BObrisi, &QPushButton::clicked, this, [this] { upisi(QVariant(), QVariant()); });
    connect(BZatvori, &QPushButton::clicked, this, &QDialog::reject);

    postaviBoju(QColor::fromRgb(kPocetnaBoja));
    promjena(boja());
}

QColor TFColorPickForm::boja() const
{
    return dxColorPicker1->currentColor();
}

void TFColorPickForm::postaviBoju(const QColor& boja)
{
    dxColorPicker1->setCurrentColor(boja);
}

void TFColorPickForm::promjena(const QColor& boja)
{
    // Alpha dropped; red goes into the lowest byte.
    m_broj = common::winRgb(boja.red(), boja.green(), boja.blue());
    common::WinColor c = m_broj;
    m_html = common::ColorToHtml(c);
    hex->setText(QStringLiteral("$%1").arg(m_broj, 6, 16, QLatin1Char('0')).toUpper());
}

void TFColorPickForm::upisi(const QVariant& tekst, const QVariant& broj)
{
    db::Dataset* d = m_cilj.dataset;
    if (!d)
        return;
    // Without a row the edit would add a new one holding nothing but the colour.
    if (!d->isOpen() || (d->recNo() < 0 && !d->isEditing())) {
        upozori(this, QStringLiteral("Nema odabranog zapisa kojem bi se postavila boja."));
        return;
    }
    try {
        d->edit();
        if (tekst.isNull()) {
            // The number first: where the text follows the number, it is cleared after it.
            d->set(m_cilj.broj, broj);
            d->set(m_cilj.tekst, tekst);
        } else {
            d->set(m_cilj.tekst, tekst);
            d->set(m_cilj.broj, broj);
        }
        d->post();
    } catch (const db::Abort&) {
        return;
    } catch (const db::DbError& e) {
        // The row stays in edit and the dialog open.
        upozori(this, e.message());
        return;
    }
    if (m_cilj.osvjezi) {
        try {
            d->refresh();
        } catch (const db::DbError& e) {
            upozori(this, e.message());
        }
    }
    accept();
}

}  // namespace ui
