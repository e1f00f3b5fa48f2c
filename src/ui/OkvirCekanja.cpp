/*
 * Centres a text box over its parent while something is awaited, without a modal loop. prikazi
 * sets the text before measuring and placing the box, then shows it and changes the parent's
 * cursor; sakrij undoes both. The event filter on the parent centres the box again when the parent
 * is resized.
 */
#include "ui/OkvirCekanja.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace ui {

OkvirCekanja::OkvirCekanja(QWidget* nad) : QFrame(nad)
{
    setObjectName(u"TFLoading"_qs);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_tekst = new QLabel(this);
    m_tekst->setTextFormat(Qt::PlainText);
    m_tekst->setAlignment(Qt::AlignCenter);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(24, 16, 24, 16);
    l->addWidget(m_tekst);
    hide();
    // The parent must not be null: it is watched here and measured in smjesti.
    nad->installEventFilter(this);
}

void OkvirCekanja::prikazi(const QString& tekst)
{
    m_tekst->setText(tekst);
    adjustSize();
    smjesti();
    raise();
    show();
    parentWidget()->setCursor(Qt::BusyCursor);
}

void OkvirCekanja::sakrij()
{
    if (!isVisible()) return;
    hide();
    parentWidget()->unsetCursor();
}

QString OkvirCekanja::tekst() const
{
    return m_tekst->text();
}

void OkvirCekanja::smjesti()
{
    const QSize s = sizeHint();
    move((parentWidget()->width() - s.width()) / 2, (parentWidget()->height() - s.height()) / 2);
    resize(s);
}

bool OkvirCekanja::eventFilter(QObject* o, QEvent* e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize && isVisible()) smjesti();
    return QFrame::eventFilter(o, e);
}

}  // namespace ui
