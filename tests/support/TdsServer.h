#pragma once
// The TDS test server (tests/tds/tdsserver.py) run by a test: a SQL Server stand-in over a
// SQLite file, reached through the real client stack (QODBC, unixODBC, FreeTDS).
#include "db/Connection.h"

#include <QFile>
#include <QProcess>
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
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments(QStringList{QStringLiteral(TDS_SERVER_SCRIPT), QStringLiteral("--db"), dbFile,
                                           QStringLiteral("--user"), user, QStringLiteral("--password"), password,
                                           QStringLiteral("--log"), log, QStringLiteral("--control"), controlFile()}
                               + extra);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(5000)) {
            error = m_process.errorString();
            return false;
        }
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000)) {
                error = QStringLiteral("the test server did not report its port");
                return false;
            }
        }
        bool ok = false;
        m_port = m_process.readLine().trimmed().toInt(&ok);
        error = QStringLiteral("the test server reported no port");
        return ok && m_port > 0;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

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
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                       QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-keyout"), key,
                       QStringLiteral("-out"), cert});
        const bool ok = openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit
                        && openssl.exitCode() == 0;
        if (!ok) error = openssl.errorString() + u'\n' + QString::fromLocal8Bit(openssl.readAll());
        return ok;
    }

private:
    QProcess m_process;
    QString m_log;
    QString m_user;
    QString m_password;
    int m_port = 0;
};
