#include "shell/Start.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTranslator>
#include <QWidget>

#include <unistd.h>

namespace shell {

namespace {

const QByteArray kPodigni = QByteArrayLiteral("podigni\n");

QString uzKosuCrtu(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

}  // namespace

QString porukaVecAktivna()
{
    return QStringLiteral("Programska instanca QEL Pro+ Trgovine je već aktivna!");
}

// --- single instance --------------------------------------------------------------------

JednaInstanca::JednaInstanca(const QString& ime, QObject* parent)
    : QObject(parent), m_ime(ime.isEmpty() ? zadanoIme() : ime)
{
    // The runtime folder is private to the user; the temporary folder serves where there is
    // none (the names carry the user id).
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        m_mapa = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (m_mapa.isEmpty() || !QDir().mkpath(m_mapa))
        m_mapa = QDir::tempPath();
}

JednaInstanca::~JednaInstanca()
{
    if (m_server)
        m_server->close();
}

QString JednaInstanca::zadanoIme()
{
    return QLatin1String(kMutex) + QString::number(::getuid());
}

QString JednaInstanca::putanjaUticnice() const
{
    return m_mapa + QLatin1Char('/') + m_ime;
}

bool JednaInstanca::prva()
{
    if (m_server)
        return true;
    m_lock = std::make_unique<QLockFile>(m_mapa + QLatin1Char('/') + m_ime + QLatin1String(".lock"));
    m_lock->setStaleLockTime(0);   // stale only when the holder is gone
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(putanjaUticnice());   // left by a crashed instance
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(kPodigni.trimmed()))
                    emit podizanje();
            });
        }
    });
    // Without the socket the program still runs; a second start then only shows the message.
    m_server->listen(putanjaUticnice());
    return true;
}

bool JednaInstanca::zatraziPodizanje(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(putanjaUticnice());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kPodigni);
    const bool ok = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return ok;
}

void podigniProzor(QWidget* prozor)
{
    if (!prozor)
        return;
    if (prozor->isMinimized())
        prozor->setWindowState(prozor->windowState() & ~Qt::WindowMinimized);
    prozor->show();
    prozor->raise();
    prozor->activateWindow();
}

// --- folders ----------------------------------------------------------------------------

QString programskaMapa()
{
    if (!QStandardPaths::isTestModeEnabled()) {
        const QString dir = QCoreApplication::applicationDirPath();
        if (!dir.isEmpty() && QFileInfo(dir).isWritable())
            return uzKosuCrtu(dir);
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return uzKosuCrtu(config);
}

QString lokalnaMapa()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return uzKosuCrtu(data);
}

QString mapaPrograma()
{
    return lokalnaMapa() + QStringLiteral("programi/");
}

// Local working folders; "InfoListovi" keeps local copies of product information sheets,
// "programi" the outside programs of the user procedures.
const QStringList& radneMape()
{
    static const QStringList mape = {
        QStringLiteral("PDF"),           QStringLiteral("manual"),      QStringLiteral("slike"),
        QStringLiteral("slike/velike"),  QStringLiteral("slike/male"),  QStringLiteral("images"),
        QStringLiteral("language"),      QStringLiteral("webhelp"),     QStringLiteral("news"),
        QStringLiteral("banner"),        QStringLiteral("news/velike"), QStringLiteral("news/male"),
        QStringLiteral("InfoListovi"),   QStringLiteral("TehSpec"),     QStringLiteral("download"),
        QStringLiteral("programi"),
    };
    return mape;
}

void kreirajRadneMape(const QString& korijen)
{
    QDir dir(korijen);
    for (const QString& mapa : radneMape())
        if (!dir.exists(mapa))
            dir.mkdir(mapa);
}

// --- interface language -----------------------------------------------------------------

int lcidIzTeksta(const QString& tekst)
{
    bool ok = false;
    const int lcid = tekst.trimmed().toInt(&ok);
    return ok && lcid > 0 ? lcid : 1050;
}

QLocale lokalZaLcid(int lcid)
{
    switch (lcid) {
    case 1033: return QLocale(QLocale::English, QLocale::UnitedStates);
    case 2057: return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case 1031: return QLocale(QLocale::German, QLocale::Germany);
    case 3079: return QLocale(QLocale::German, QLocale::Austria);
    case 1040: return QLocale(QLocale::Italian, QLocale::Italy);
    case 1060: return QLocale(QLocale::Slovenian, QLocale::Slovenia);
    case 1038: return QLocale(QLocale::Hungarian, QLocale::Hungary);
    case 2074: return QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
    case 5146: return QLocale(QLocale::Bosnian, QLocale::LatinScript, QLocale::BosniaAndHerzegowina);
    default: return QLocale(QLocale::Croatian, QLocale::Croatia);
    }
}

bool postaviJezikSucelja(int lcid)
{
    // The captions are Croatian in the code; there are no translation files of our own. Qt's
    // own texts (standard buttons, context menus) come from its translation of the locale,
    // "qtbase_hr" for 1050, when the system has it.
    const QLocale locale = lokalZaLcid(lcid);
    QLocale::setDefault(locale);

    static QTranslator* translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

}  // namespace shell
