/*
 * Shows a modal warning with a Close button and returns once it is closed.
 */
#include "ui/Poruka.h"

#include <QMessageBox>

namespace ui {

void upozori(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Upozorenje"), text, QMessageBox::Close, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace ui
