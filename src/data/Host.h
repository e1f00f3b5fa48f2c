#pragma once
#include <QString>

namespace data {

// Status bar indicator colours.
enum class Indicator { Off, Green, Yellow, Red };

// Status bar panels by index.
namespace Panel {
constexpr int Text = 0, Internet = 1, Database = 2, Ftp = 3, CodeList = 4, Unused = 5, Articles = 6,
              Progress = 7, Language = 8, Keyboard = 9;
}

// What the data modules need of the main window. The main window implements it; tests
// use a recording fake. Keeps the data layer free of any window code.
class Host {
public:
    virtual ~Host() = default;
    virtual void appendLog(const QString& line) = 0;          // debug memo cxLog
    virtual void appendErrorLine(const QString& line) = 0;    // import error memo ErrorLines
    virtual void setStatusText(const QString& text) = 0;      // panel 0
    virtual void setIndicator(int panel, Indicator state) = 0;
    virtual void setCommandEnabled(const QString& command, bool enabled) = 0;
    virtual void closeAllTabs() = 0;                          // every GPage tab, last to first
    virtual void closeFtpClientSession() = 0;                 // FTP client form's session, if open
    virtual void processEvents() = 0;                         // let the window repaint
    virtual bool hasRight(int helpContext) = 0;               // rights check for enabling menus
    // The ribbon's database commands: enabled after the shop parameters are read at login,
    // disabled when the database closes ("Log Info" shown only to administrators).
    virtual void setDatabaseCommandsEnabled(bool enabled, bool administrator) = 0;
    virtual void setWorkingLanguage(const QString& code) = 0; // status panel 8
    virtual void showMessage(const QString& text) = 0;        // a data rule's message box
    // The reminder label `cxPromjena` of the open tab `tab` shows `text`; nothing when that
    // tab is not open.
    virtual void showReminder(const QString& tab, const QString& text) = 0;
};

}  // namespace data
