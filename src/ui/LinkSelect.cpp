/*
 * Builds the link dialog in code and hands its result back through public members. The button's
 * handler copies the edits into link1, naslov1 and gdje1, sets Prihvati to 1 and then closes the
 * dialog; closing it another way leaves those copies as they were. Each new showing puts Prihvati
 * back to 0, so one dialog object can serve several links without an old confirmation being read
 * as a new one.
 */
#include "ui/LinkSelect.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ui {

TFLinkSelect::TFLinkSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFLinkSelect"));
    setWindowTitle(QStringLiteral("Link"));

    naslov = new QLineEdit(this);
    naslov->setObjectName(QStringLiteral("naslov"));
    linkurl = new QLineEdit(QStringLiteral("http://"), this);
    linkurl->setObjectName(QStringLiteral("linkurl"));
    gdje = new QComboBox(this);
    gdje->setObjectName(QStringLiteral("gdje"));
    gdje->addItems({QStringLiteral("_self"), QStringLiteral("_blank")});
    gdje->setCurrentIndex(0);
    BPotvrdi = new QPushButton(QStringLiteral("Potvrdi"), this);
    BPotvrdi->setObjectName(QStringLiteral("BPotvrdi"));
    BPotvrdi->setDefault(true);

    auto* polja = new QFormLayout;
    polja->addRow(QStringLiteral("Naslov linka:"), naslov);
    polja->addRow(QStringLiteral("URL:"), linkurl);
    polja->addRow(QStringLiteral("Gdje otvoriti:"), gdje);
    auto* gumbi = new QHBoxLayout;
    gumbi->addStretch(1);
    gumbi->addWidget(BPotvrdi);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(polja);
    layout->addLayout(gumbi);
    setMinimumWidth(420);

    connect(BPotvrdi, &QPushButton::clicked, this, [this] {
        link1 = linkurl->text();
        naslov1 = naslov->text();
        gdje1 = gdje->currentText();
        Prihvati = 1;
        accept();
    });
}

void TFLinkSelect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored; the
    // focus must stay where the user left it.
    if (event->spontaneous())
        return;
    Prihvati = 0;
    linkurl->setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
