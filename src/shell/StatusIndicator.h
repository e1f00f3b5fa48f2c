#pragma once
#include "data/Host.h"
#include <QColor>
#include <QLabel>

namespace shell {

// A status bar panel that shows a small round lamp: grey when off, else green, yellow or red.
class StatusIndicator : public QLabel {
public:
    explicit StatusIndicator(QWidget* parent = nullptr);

    data::Indicator state() const { return m_state; }
    void setState(data::Indicator state);

    static QColor colorOf(data::Indicator state);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    data::Indicator m_state = data::Indicator::Off;
};

}  // namespace shell
