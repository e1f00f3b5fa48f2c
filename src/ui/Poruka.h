#pragma once
#include <QString>

class QWidget;

namespace ui {

// A warning box over `parent`; the text is shown as it stands (no markup).
void upozori(QWidget* parent, const QString& text);

}  // namespace ui
