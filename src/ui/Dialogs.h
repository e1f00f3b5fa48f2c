#pragma once
#include <QMessageBox>
#include <QString>

namespace ui {

// The messages and questions a screen asks; the main window shows real boxes, tests record them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void upozorenje(const QString& text) = 0;     // warning, button "Close"
    virtual void obavijest(const QString& text) = 0;      // information
    virtual bool pitanje(const QString& text) = 0;        // Yes/No; true on Yes
    virtual void cekanje(bool on) = 0;                    // SQL-wait cursor on/off
    // The progress bar at `pozicija` of 0 ... `najvise`; (0, 0) empties it.
    virtual void napredak(int pozicija, int najvise)
    {
        Q_UNUSED(pozicija);
        Q_UNUSED(najvise);
    }
};

// A message box whose text is shown as it stands: names, addresses and texts from the
// database may hold markup, which must not be rendered. Returns the button chosen.
inline QMessageBox::StandardButton porukaKaoTekst(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                  const QString& text, QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

}  // namespace ui
