#include "shell/StatusIndicator.h"

#include <QPainter>

namespace shell {

StatusIndicator::StatusIndicator(QWidget* parent) : QLabel(parent) {}

void StatusIndicator::setState(data::Indicator state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

QColor StatusIndicator::colorOf(data::Indicator state)
{
    switch (state) {
    case data::Indicator::Green: return QColor(0x00, 0xC0, 0x00);
    case data::Indicator::Yellow: return QColor(0xFF, 0xD8, 0x00);
    case data::Indicator::Red: return QColor(0xE0, 0x00, 0x00);
    case data::Indicator::Off: break;
    }
    return QColor(0xC8, 0xC8, 0xC8);
}

QSize StatusIndicator::sizeHint() const
{
    return {18, 16};
}

void StatusIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = qMin(width(), height()) - 6;
    const QRectF dot((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(colorOf(m_state));
    p.drawEllipse(dot);
}

}  // namespace shell
