#include "data/Monitor.h"

#include "data/Host.h"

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

}  // namespace data
