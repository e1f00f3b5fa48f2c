/*
 * Lets the user enter a picture's size and choose its alignment, keeping the two sizes in
 * proportion. Leaving an edit reaches napusteno through the event filter; it reads the number with
 * uzmiBroj and writes the other edit with razmjerno. The confirm button runs the same check on the
 * edit that has the focus, then accepts. The m_poruka flag keeps the focus change caused by a
 * message box from starting the check again.
 */
#include "ui/Resize.h"

#include "ui/Poruka.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

namespace ui {

// The product is made in 64 bits, since two ints can overflow an int. For example 100 × 3 ÷ 8 is
// 37.5 and gives 38, and -100 × 3 ÷ 8 gives -38.
std::optional<int> razmjerno(int vrijednost, int brojnik, int nazivnik)
{
    if (nazivnik <= 0)
        return std::nullopt;
    // Exact in a double for every int operand; std::llround rounds halves away from zero.
    const double tocno = double(qint64(vrijednost) * brojnik) / nazivnik;
    const long long r = std::llround(tocno);
    if (r < INT_MIN || r > INT_MAX)
        return std::nullopt;
    return int(r);
}

// The numbers are the positions of the entries in kud, so the two orders must change together.
// Position 3, no alignment, falls to the default and gives an empty string.
QString TFResize::poravnanjeZa(int stavka)
{
    switch (stavka) {
    case 0:
        return QStringLiteral("style=\"float:left; padding-right:10px\"");
    case 1:
        return QStringLiteral("style=\"float:right; padding-left: 10px\"");
    case 2:
        return QStringLiteral("style=\"text-align:center\"");
    default:
        return QString();
    }
}

TFResize::TFResize(const QSize& slika, QWidget* parent) : QDialog(parent), m_slika(slika)
{
    setObjectName(QStringLiteral("TFResize"));
    setWindowTitle(QStringLiteral("Resize image"));

    // Skipped by the Tab key.
    EWidth = new QLineEdit(this);
    EWidth->setObjectName(QStringLiteral("EWidth"));
    EWidth->setFocusPolicy(Qt::ClickFocus);
    EHeight = new QLineEdit(this);
    EHeight->setObjectName(QStringLiteral("EHeight"));
    EHeight->setFocusPolicy(Qt::ClickFocus);
    CCons = new QCheckBox(QStringLiteral("Constrain proportions"), this);
    CCons->setObjectName(QStringLiteral("CCons"));
    CCons->setChecked(true);
    kud = new QComboBox(this);
    kud->setObjectName(QStringLiteral("kud"));
    kud->addItems({QStringLiteral("Lijevo"), QStringLiteral("Desno"), QStringLiteral("Sredina"),
                   QStringLiteral("Bez poravnanja")});
    kud->setCurrentIndex(0);
    BPotvrdi = new QPushButton(QStringLiteral("Potvrdi"), this);
    BPotvrdi->setObjectName(QStringLiteral("BPotvrdi"));

    auto* polja = new QFormLayout;
    polja->addRow(QStringLiteral("Širina:"), EWidth);
    polja->addRow(QStringLiteral("Visina:"), EHeight);
    polja->addRow(QString(), CCons);
    polja->addRow(QStringLiteral("Poravnaj sliku:"), kud);
    auto* gumbi = new QHBoxLayout;
    gumbi->addStretch(1);
    gumbi->addWidget(BPotvrdi);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(polja);
    layout->addLayout(gumbi);

    EWidth->installEventFilter(this);
    EHeight->installEventFilter(this);
    // Connected after the index was set, so the starting choice sends no signal here; showEvent
    // fills Poravnanje for it.
    connect(kud, &QComboBox::currentIndexChanged, this, [this](int i) { Poravnanje = poravnanjeZa(i); });
    connect(BPotvrdi, &QPushButton::clicked, this, [this] {
        // The edit being left is checked first: a wrong number keeps the dialog open.
        if (EWidth->hasFocus() && !napusteno(EWidth)) return;
        if (EHeight->hasFocus() && !napusteno(EHeight)) return;
        accept();
    });
}

void TFResize::showEvent(QShowEvent* event)
{
    Poravnanje = poravnanjeZa(kud->currentIndex());
    QDialog::showEvent(event);
}

bool TFResize::eventFilter(QObject* watched, QEvent* event)
{
    // While uzmiBroj has its message up, m_poruka blocks a second check, which would open another
    // message on top of the first.
    if (event->type() == QEvent::FocusOut && (watched == EWidth || watched == EHeight) && !m_poruka) {
        // Going to another window (or to our own message box) is not leaving the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            napusteno(static_cast<QLineEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

// toInt fails on empty text, on a fraction such as 12.5 and on a number too large for an int;
// these get the same message as zero or a negative number.
bool TFResize::uzmiBroj(QLineEdit* edit, int& broj)
{
    bool ok = false;
    broj = edit->text().trimmed().toInt(&ok);
    if (ok && broj > 0)
        return true;
    m_poruka = true;
    upozori(this, edit == EWidth ? QStringLiteral("Širina slike mora biti cijeli broj veći od nule.")
                                 : QStringLiteral("Visina slike mora biti cijeli broj veći od nule."));
    m_poruka = false;
    // Back to the edit once the focus change that left it is over.
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
    return false;
}

// With CCons unchecked nothing is read and leaving succeeds. Otherwise, for a picture of 800 by
// 600, a width of 400 sets the height to 400 × 600 ÷ 800 = 300. The size of the picture is the
// base each time, not the last values shown, so rounding does not build up over several edits.
bool TFResize::napusteno(QLineEdit* edit)
{
    if (!CCons->isChecked())
        return true;
    int broj = 0;
    if (!uzmiBroj(edit, broj))
        return false;
    const bool sirina = edit == EWidth;
    const std::optional<int> drugi = sirina ? razmjerno(broj, m_slika.height(), m_slika.width())
                                            : razmjerno(broj, m_slika.width(), m_slika.height());
    // Without a result, as for a picture with no width or one too large for an int, the other edit
    // keeps its text.
    if (drugi)
        (sirina ? EHeight : EWidth)->setText(QString::number(*drugi));
    return true;
}

}  // namespace ui
