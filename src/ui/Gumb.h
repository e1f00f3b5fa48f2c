#pragma once
// A push button of a dialog's button row.
#include <QBoxLayout>
#include <QPushButton>

namespace ui {

// A button with `tekst`, named `ime`, added to `l`; Enter in the dialog does not press it.
inline QPushButton* gumb(const QString& tekst, const QString& ime, QBoxLayout* l)
{
    auto* b = new QPushButton(tekst);
    b->setObjectName(ime);
    b->setAutoDefault(false);
    l->addWidget(b);
    return b;
}

}  // namespace ui
