#pragma once
#include <QSettings>
#include <QStandardPaths>
#include <QString>

namespace shell {

// Organisation name of the program and the settings group that takes the place of the
// registry key "Software\QelAdministracijaSQL" (placement now, connection profiles later).
inline constexpr char kOrganisation[] = "QelAdministracijaSQL";
inline constexpr char kSettingsGroup[] = "Software/QelAdministracijaSQL";

// <user config folder>/QelAdministracijaSQL/QelAdministracijaSQL.ini
inline QString placementFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + QLatin1String(kOrganisation) + QLatin1Char('/') + QLatin1String(kOrganisation) + QLatin1String(".ini");
}

// The per-user settings file. The path is computed on every call, so a test that switches
// QStandardPaths to test mode gets its own file.
inline QSettings placementSettings()
{
    return QSettings(placementFilePath(), QSettings::IniFormat);
}

}  // namespace shell
