#pragma once
// A test server written in Python, run with Debian's own interpreter (not another python3 found
// first on PATH). It prints how to reach it (its port or ports) as the first line of stdout.
#include <QProcess>
#include <QStringList>

class PythonServer {
public:
    ~PythonServer() { stop(); }

    // Starts `script` with `args`; true once the server has printed its first line.
    bool start(const QString& script, const QStringList& args, QString& error)
    {
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments(QStringList{script} + args);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(5000)) {
            error = m_process.errorString();
            return false;
        }
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000)) {
                error = QStringLiteral("the test server %1 did not report its port").arg(script);
                return false;
            }
        }
        m_line = QString::fromUtf8(m_process.readLine()).trimmed();
        error = QStringLiteral("the test server %1 reported no port: %2").arg(script, m_line);
        return port() > 0;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    const QString& firstLine() const { return m_line; }
    // The i-th number of the first line (0 when there is none).
    int port(int i = 0) const { return m_line.split(u' ', Qt::SkipEmptyParts).value(i).toInt(); }

private:
    QProcess m_process;
    QString m_line;
};

// Runs openssl with `args` (certificates for the test servers); false with its output in `error`.
inline bool runOpenssl(const QStringList& args, QString& error)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok) error = p.errorString() + u'\n' + QString::fromLocal8Bit(p.readAll());
    return ok;
}
