#pragma once
#include <QString>

namespace shell {

// The messages and questions of the session routines; the main window shows real boxes,
// tests record them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void upozorenje(const QString& text) = 0;     // warning, button "Close"
    virtual void obavijest(const QString& text) = 0;      // information
    virtual bool pitanje(const QString& text) = 0;        // Yes/No; true on Yes
    virtual void cekanje(bool on) = 0;                    // SQL-wait cursor on/off
};

}  // namespace shell
