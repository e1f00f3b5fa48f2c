#include "common/Paths.h"

#include "common/System.h"

#include <QDir>

namespace common {

QString KorisnickaMapa()
{
    const QString folder = AppDataFolder();
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace common
