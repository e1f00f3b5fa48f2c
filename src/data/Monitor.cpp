#include "data/Monitor.h"

#include "data/Host.h"

#include <QTcpSocket>
#include <QTimer>

namespace data {

SqlMonitor::SqlMonitor(db::Connection& c, Host& host, std::function<bool()> debugMode)
    : m_conn(c), m_host(host), m_debugMode(std::move(debugMode))
{
}

QString SqlMonitor::prefix(db::TraceKind kind)
{
    switch (kind) {
    case db::TraceKind::Prepare: return QStringLiteral("PREPARE: ");
    case db::TraceKind::Execute: return QStringLiteral("\r\nEXECUTE: ");
    case db::TraceKind::Fetch: return QStringLiteral("FETCH: ");
    case db::TraceKind::Error: return QStringLiteral("ERROR: ");
    case db::TraceKind::Statement: return QStringLiteral("STMT: ");
    case db::TraceKind::Connect: return QStringLiteral("CONNECT: ");
    case db::TraceKind::Transaction: return QStringLiteral("TRANSACT: ");
    case db::TraceKind::Service: return QStringLiteral("SERVICE: ");
    case db::TraceKind::Misc: return QStringLiteral("MISC: ");
    case db::TraceKind::Params: return QStringLiteral("PARAMS: ");
    }
    return {};
}

void SqlMonitor::setActive(bool on)
{
    m_active = on;
    if (!on) {
        m_conn.setTrace({});
        return;
    }
    m_conn.setTrace([this](db::TraceKind kind, const QString& text) {
        if (m_debugMode()) m_host.appendLog(prefix(kind) + text);
    });
}

// ---- the server probe ------------------------------------------------------------------------

ProvjeraServera::ProvjeraServera(QObject* parent) : QObject(parent), m_rok(new QTimer(this))
{
    m_rok->setSingleShot(true);
    connect(m_rok, &QTimer::timeout, this, [this] { zavrsi(false); });
}

ProvjeraServera::~ProvjeraServera()
{
    m_odgovor = {};
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

std::pair<QString, int> ProvjeraServera::adresa(const db::ConnectionParams& params)
{
    QString host = params.server.trimmed();
    int port = params.port;
    if (const qsizetype zarez = host.indexOf(u','); zarez >= 0) {
        bool broj = false;
        const int p = host.mid(zarez + 1).trimmed().toInt(&broj);
        if (broj && p > 0 && p <= 65535) port = p;
        host.truncate(zarez);
    }
    if (const qsizetype kosa = host.indexOf(u'\\'); kosa >= 0) host.truncate(kosa);
    return {host.trimmed(), port};
}

bool ProvjeraServera::pokreni(const QString& host, int port, Odgovor odgovor)
{
    if (m_socket) return false;
    m_odgovor = std::move(odgovor);
    if (host.isEmpty() || port <= 0 || port > 65535) {
        // Nothing to reach: answered as the event loop goes on, like any probe.
        QTimer::singleShot(0, this, [this, o = std::move(m_odgovor)] {
            if (o) o(false);
        });
        m_odgovor = {};
        return true;
    }
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, [this] { zavrsi(true); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { zavrsi(false); });
    m_rok->start(m_cekanjeMs);
    m_socket->connectToHost(host, quint16(port));
    return true;
}

void ProvjeraServera::zavrsi(bool odgovara)
{
    if (!m_socket) return;
    m_rok->stop();
    QTcpSocket* s = std::exchange(m_socket, nullptr);
    s->disconnect(this);
    s->abort();
    s->deleteLater();
    const Odgovor o = std::exchange(m_odgovor, {});
    if (o) o(odgovara);
}

}  // namespace data
