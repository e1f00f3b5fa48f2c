#pragma once
#include "db/Connection.h"

#include <QObject>
#include <functional>
#include <utility>

class QTcpSocket;
class QTimer;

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

// Whether the shop's SQL Server answers: a TCP connection to its host and port. The socket layer
// makes the connection while the event loop runs, so nobody waits for it; one probe runs at a
// time and its answer comes as a call of the probe's `odgovor`.
class ProvjeraServera : public QObject {
public:
    using Odgovor = std::function<void(bool odgovara)>;
    static constexpr int kCekanjeMs = 5000;   // no answer within this: the server does not answer

    explicit ProvjeraServera(QObject* parent = nullptr);
    ~ProvjeraServera() override;

    // The host and port the connection reaches: "host\instance" and "host,port" as the driver
    // reads them, otherwise the server and port of `params`.
    static std::pair<QString, int> adresa(const db::ConnectionParams& params);

    // Starts a probe of host:port; false (and nothing started) while the previous one runs.
    bool pokreni(const QString& host, int port, Odgovor odgovor);
    bool radi() const { return m_socket != nullptr; }
    void setCekanjeMs(int ms) { m_cekanjeMs = ms; }

private:
    void zavrsi(bool odgovara);

    QTcpSocket* m_socket = nullptr;
    QTimer* m_rok = nullptr;
    Odgovor m_odgovor;
    int m_cekanjeMs = kCekanjeMs;
};

}  // namespace data
