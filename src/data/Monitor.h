#pragma once
#include "db/Connection.h"

#include <functional>

namespace data {

class Host;

// The SQL trace: while active, every traced event of the connection is appended to the debug
// memo with its prefix, as long as the shop's debug mode is still on.
class SqlMonitor {
public:
    SqlMonitor(db::Connection& c, Host& host, std::function<bool()> debugMode);
    void setActive(bool on);
    bool isActive() const { return m_active; }
    static QString prefix(db::TraceKind kind);

private:
    db::Connection& m_conn;
    Host& m_host;
    std::function<bool()> m_debugMode;
    bool m_active = false;
};

}  // namespace data
