#pragma once
#include <QFrame>

class QLabel;

namespace ui {

// A wait box over a widget that does not block it: a text in a frame in the middle of the widget,
// with the busy cursor over the widget while it shows.
class OkvirCekanja : public QFrame {
    Q_OBJECT
public:
    explicit OkvirCekanja(QWidget* nad);
    void prikazi(const QString& tekst);
    void sakrij();
    QString tekst() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void smjesti();
    QLabel* m_tekst;
};

}  // namespace ui
