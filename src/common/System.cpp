#include "common/System.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QStandardPaths>
#include <QStringList>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>
#include <atomic>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace common {

QString AppDataFolder()
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString NazivRacunala()
{
    return QSysInfo::machineHostName();
}

QString NazivKorisnikaWindows()
{
    long bufSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (bufSize <= 0)
        bufSize = 16384;
    std::vector<char> buf(static_cast<size_t>(bufSize));
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name
        && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);

    const QString env = qEnvironmentVariable("USER");
    return env.isEmpty() ? QStringLiteral("Unknown") : env;
}

QString VerzijaPrograma()
{
#ifdef QEL_VERSION_TEXT
    QStringList parts = QStringLiteral(QEL_VERSION_TEXT).split(QLatin1Char('.'), Qt::SkipEmptyParts);
#else
    QStringList parts;
#endif
    if (parts.isEmpty())
        return {};
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

QString NazivProgramaSVerzijom(const QString& caption)
{
    const QString version = VerzijaPrograma();
    if (version.isEmpty())
        return {};
    return caption + QStringLiteral("  v ") + version + QStringLiteral(" - PC: ") + NazivRacunala();
}

qint64 DohvatiVelicinuDatoteke(const QString& fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw FileError(fileName, QStringLiteral("Datoteku \"%1\" nije moguće otvoriti: %2")
                                      .arg(fileName, file.errorString()));
    return file.size();
}

QString ObrisiAkoPostoji(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        return {};
    QFile file(fileName);
    if (file.remove())
        return {};
    return file.errorString();
}

namespace {

void trimUPozadini()
{
#if defined(__GLIBC__)
    // After a large free the trim can take long: it runs beside the window, one at a time.
    static std::atomic<bool> radi{false};
    if (radi.exchange(true)) return;
    std::thread([] {
        malloc_trim(0);
        radi = false;
    }).detach();
#endif
}

}  // namespace

void OslobodiMemoriju()
{
    // The trim locks the allocator's arenas while it walks them, so it waits until the
    // window has been quiet a while: calls in a row give one trim after the last.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        trimUPozadini();
        return;
    }
    static QPointer<QTimer> odgoda;
    if (!odgoda) {
        odgoda = new QTimer(app);
        odgoda->setSingleShot(true);
        odgoda->setInterval(std::chrono::seconds(2));
        QObject::connect(odgoda, &QTimer::timeout, app, &trimUPozadini);
    }
    odgoda->start();
}

namespace {

bool anyInterfaceUp()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& ni : interfaces) {
        const auto flags = ni.flags();
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning)
            && !(flags & QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

}  // namespace

bool ImaInterneta()
{
    // The system's connectivity backend (NetworkManager and the like) when one loads;
    // otherwise any running non-loopback interface counts as a connection.
    if (QCoreApplication::instance()
        && QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (QNetworkInformation* info = QNetworkInformation::instance()) {
            const auto r = info->reachability();
            if (r != QNetworkInformation::Reachability::Unknown)
                return r == QNetworkInformation::Reachability::Online;
        }
    }
    return anyInterfaceUp();
}

}  // namespace common
