#pragma once
#include "data/Host.h"

#include <QMap>
#include <QSet>
#include <QStringList>

// Records what the data layer and the session routines ask of the main window.
class FakeHost : public data::Host {
public:
    QStringList log, errorLines, statusTexts, languages, messages;
    QMap<QString, QString> reminders;   // tab -> reminder text
    QMap<int, data::Indicator> indicators;
    QMap<QString, bool> commands;
    int tabsClosed = 0, ftpClosed = 0, eventsProcessed = 0;
    QSet<int> rights;         // help-context numbers the user has
    bool allRights = false;
    int dbCommands = -1;      // -1: never set
    bool dbAdmin = false;

    void appendLog(const QString& line) override { log << line; }
    void appendErrorLine(const QString& line) override { errorLines << line; }
    void setStatusText(const QString& text) override { statusTexts << text; }
    void setIndicator(int panel, data::Indicator state) override { indicators[panel] = state; }
    void setCommandEnabled(const QString& command, bool enabled) override { commands[command] = enabled; }
    void closeAllTabs() override { ++tabsClosed; }
    void closeFtpClientSession() override { ++ftpClosed; }
    void processEvents() override { ++eventsProcessed; }
    bool hasRight(int helpContext) override { return allRights || rights.contains(helpContext); }
    void setDatabaseCommandsEnabled(bool enabled, bool administrator) override
    {
        dbCommands = enabled;
        dbAdmin = administrator;
    }
    void setWorkingLanguage(const QString& code) override { languages << code; }
    void showMessage(const QString& text) override { messages << text; }
    void showReminder(const QString& tab, const QString& text) override { reminders[tab] = text; }
};
