#pragma once
// The TDS test server (tests/tds/tdsserver.py) run by a test: a SQL Server stand-in over a
// SQLite file, reached through the real client stack (QODBC, unixODBC, FreeTDS).
#include "db/Connection.h"
#include "support/PythonServer.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

class TdsServer {
public:
    ~TdsServer() { stop(); }

    // Starts the server on `dbFile`; `log` is the file it writes what it sees to. The server takes
    // its commands for the next statements (drop the link, answer slowly) from `log` + ".control".
    bool start(const QString& dbFile, const QString& user, const QString& password, const QString& log,
               const QStringList& extra, QString& error)
    {
        m_log = log;
        m_user = user;
        m_password = password;
        QFile::remove(controlFile());
        const bool ok = m_server.start(QStringLiteral(TDS_SERVER_SCRIPT),
                                       QStringList{QStringLiteral("--db"), dbFile, QStringLiteral("--user"), user,
                                                   QStringLiteral("--password"), password, QStringLiteral("--log"), log,
                                                   QStringLiteral("--control"), controlFile()}
                                           + extra,
                                       error);
        m_port = ok ? m_server.port() : 0;
        return ok;
    }

    void stop() { m_server.stop(); }

    int port() const { return m_port; }
    QString controlFile() const { return m_log + QStringLiteral(".control"); }

    // Tells the server what to do with the next statements (see tdsserver.py, --control).
    void control(const QString& command) const
    {
        QFile f(controlFile());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(command.toUtf8());
    }

    // Everything the server logged so far.
    QString log() const
    {
        QFile f(m_log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The statements the server received from log position `od` on, without their values (a
    // statement with parameters is logged with them, "[2]", after it); with `iPozivi` also the
    // procedure calls ("EXEC ...").
    QStringList naredbe(qsizetype od, bool iPozivi = false) const
    {
        static const QRegularExpression redak(QStringLiteral("^(?:SQL\\(rpc\\) (.*) \\[[^\\[\\]]*\\]|SQL (.*)|(EXEC .*))$"),
                                              QRegularExpression::MultilineOption);
        QStringList out;
        for (auto it = redak.globalMatch(log().mid(od)); it.hasNext();) {
            const auto m = it.next();
            if (!m.captured(3).isEmpty() && !iPozivi) continue;
            out << m.captured(1) + m.captured(2) + m.captured(3);
        }
        return out;
    }

    // Connection parameters for this server, encryption off (the plain server offers none).
    db::ConnectionParams params() const
    {
        db::ConnectionParams p;
        p.backend = db::Backend::SqlServer;
        p.server = QStringLiteral("127.0.0.1");
        p.port = m_port;
        p.database = QStringLiteral("shop");
        p.user = m_user;
        p.password = m_password;
        p.encrypt = false;
        p.loginTimeout = 5;
        return p;
    }

    // A self-signed certificate for "localhost" and its key, for a server that offers encryption.
    static bool makeCertificate(const QString& cert, const QString& key, QString& error)
    {
        return runOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                           QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                           QStringLiteral("/CN=localhost"), QStringLiteral("-days"), QStringLiteral("1"),
                           QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert},
                          error);
    }

private:
    PythonServer m_server;
    QString m_log;
    QString m_user;
    QString m_password;
    int m_port = 0;
};
