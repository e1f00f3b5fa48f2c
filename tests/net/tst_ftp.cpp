#include <QtTest>

#include "net/Ftp.h"
#include "support/PythonServer.h"

#include <curl/curl.h>

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QElapsedTimer>
#include <QTimer>

using namespace net;

namespace {

const QString kUser = QStringLiteral("ivo");
const QString kPassword = QStringLiteral("Tajna-Lozinka-42");

// The FTP test server (ftpserver.py) on 127.0.0.1 serving `root`.
class FtpServer {
public:
    ~FtpServer() { stop(); }

    bool start(const QString& root, const QStringList& extra, QString& error)
    {
        const bool ok = m_server.start(QFINDTESTDATA("ftpserver.py"),
                                       QStringList{QStringLiteral("--root"), root, QStringLiteral("--user"), kUser,
                                                   QStringLiteral("--password"), kPassword}
                                           + extra,
                                       error);
        m_port = ok ? m_server.port() : 0;
        return ok;
    }

    void stop() { m_server.stop(); }

    int port() const { return m_port; }

private:
    PythonServer m_server;
    int m_port = 0;
};


bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes that differ at every position, so a transfer that starts at the wrong offset shows.
QByteArray pattern(int size, int seed = 0)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) b[i] = char((i * 7 + i / 251 + seed) & 0xff);
    return b;
}

// The conversation as the main window's list shows it, and whether a signal was emitted off the
// interface thread (direct connections run on the emitting thread).
struct Conversation {
    QStringList lines;
    QStringList commands;
    bool offInterfaceThread = false;

    explicit Conversation(FtpSession& s)
    {
        QObject::connect(&s, &FtpSession::commandSent, &s, [this](const QString& line) {
            noteThread();
            commands.append(line);
            lines.append(QStringLiteral("->>  ") + line);
        }, Qt::DirectConnection);
        QObject::connect(&s, &FtpSession::responseReceived, &s, [this](const QStringList& reply) {
            noteThread();
            lines += reply;
        }, Qt::DirectConnection);
    }
    void noteThread()
    {
        if (QThread::currentThread() != qApp->thread()) offInterfaceThread = true;
    }
    int count(const QString& command) const
    {
        int n = 0;
        for (const QString& c : commands)
            if (c.startsWith(command + u' ') || c == command) ++n;
        return n;
    }
    bool mentions(const QString& secret) const
    {
        for (const QString& l : lines)
            if (l.contains(secret)) return true;
        return false;
    }
};

enum class Server { Plain, Tls, TlsOtherName, Nothing };

}  // namespace

Q_DECLARE_METATYPE(Server)

class TstFtp : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    FtpServer m_plain, m_tls, m_tlsOtherName, m_slow;
    QString m_plainRoot, m_tlsRoot, m_slowRoot;
    QString m_ca;
    int m_nothingPort = 0;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    FtpPostavke settings(Server server, bool passive = true) const
    {
        FtpPostavke p;
        p.host = QStringLiteral("127.0.0.1");
        p.user = kUser;
        p.password = kPassword;
        p.passive = passive;
        p.tls = server == Server::Tls || server == Server::TlsOtherName;
        int port = m_nothingPort;
        if (server == Server::Plain) port = m_plain.port();
        if (server == Server::Tls) port = m_tls.port();
        if (server == Server::TlsOtherName) port = m_tlsOtherName.port();
        p.port = QString::number(port);
        return p;
    }

    // A server certificate for `altNames`, signed by the test's CA.
    bool makeServerCertificate(const QString& name, const QString& altNames, QString& error)
    {
        const QString ext = path(name + QStringLiteral(".ext"));
        if (!writeFile(ext, QStringLiteral("basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=%1\n")
                                 .arg(altNames).toUtf8()))
            return false;
        return runOpenssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                        QStringLiteral("/CN=") + name, QStringLiteral("-keyout"), path(name + QStringLiteral(".key")),
                        QStringLiteral("-out"), path(name + QStringLiteral(".csr"))},
                       error)
               && runOpenssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                           path(name + QStringLiteral(".csr")), QStringLiteral("-CA"), m_ca, QStringLiteral("-CAkey"),
                           path(QStringLiteral("ca.key")), QStringLiteral("-CAcreateserial"), QStringLiteral("-days"),
                           QStringLiteral("2"), QStringLiteral("-extfile"), ext, QStringLiteral("-out"),
                           path(name + QStringLiteral(".crt"))},
                          error);
    }

    QString newRoot(const QString& name)
    {
        const QString root = path(name);
        QDir().mkpath(root);
        return root;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString error;
        m_ca = path(QStringLiteral("ca.crt"));
        QVERIFY2(runOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                          QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                          QStringLiteral("-subj"), QStringLiteral("/CN=Test CA"), QStringLiteral("-days"),
                          QStringLiteral("2"), QStringLiteral("-keyout"), path(QStringLiteral("ca.key")),
                          QStringLiteral("-out"), m_ca},
                         error),
                 qPrintable(error));
        QVERIFY2(makeServerCertificate(QStringLiteral("server"), QStringLiteral("IP:127.0.0.1,DNS:localhost"), error),
                 qPrintable(error));
        QVERIFY2(makeServerCertificate(QStringLiteral("other"), QStringLiteral("DNS:other.example"), error),
                 qPrintable(error));

        m_plainRoot = newRoot(QStringLiteral("plain"));
        m_tlsRoot = newRoot(QStringLiteral("tls"));
        m_slowRoot = newRoot(QStringLiteral("slow"));
        QVERIFY2(m_plain.start(m_plainRoot, {}, error), qPrintable(error));
        QVERIFY2(m_tls.start(m_tlsRoot,
                             {QStringLiteral("--cert"), path(QStringLiteral("server.crt")), QStringLiteral("--key"),
                              path(QStringLiteral("server.key"))},
                             error),
                 qPrintable(error));
        QVERIFY2(m_tlsOtherName.start(newRoot(QStringLiteral("other")),
                                      {QStringLiteral("--cert"), path(QStringLiteral("other.crt")), QStringLiteral("--key"),
                                       path(QStringLiteral("other.key"))},
                                      error),
                 qPrintable(error));
        QVERIFY2(m_slow.start(m_slowRoot, {QStringLiteral("--send-delay"), QStringLiteral("10")}, error),
                 qPrintable(error));

        QTcpServer probe;   // a port nothing listens on
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        m_nothingPort = probe.serverPort();
        probe.close();
    }

    // ---- opening ---------------------------------------------------------------------------

    void openFails_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("port");   // "*" = the server's
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("trustTestCa");
        QTest::addColumn<QString>("message");

        const QString any = QStringLiteral("*");
        QTest::newRow("wrong password") << Server::Plain << kUser << QStringLiteral("Kriva-Lozinka") << any << false
                                        << false << QStringLiteral("FTP poslužitelj je odbio prijavu korisnika \"ivo\".");
        QTest::newRow("unknown user") << Server::Plain << QStringLiteral("nitko") << kPassword << any << false << false
                                      << QStringLiteral("FTP poslužitelj je odbio prijavu korisnika \"nitko\".");
        QTest::newRow("nothing listening") << Server::Nothing << kUser << kPassword << any << false << false
                                           << QStringLiteral("FTP poslužitelj 127.0.0.1 nije dostupan na vratima");
        QTest::newRow("port is a word") << Server::Plain << kUser << kPassword << QStringLiteral("dvadeset") << false
                                        << false << QStringLiteral("upisano je \"dvadeset\"");
        QTest::newRow("port empty") << Server::Plain << kUser << kPassword << QString() << false << false
                                    << QStringLiteral("Vrata FTP poslužitelja moraju biti broj");
        QTest::newRow("port with letters") << Server::Plain << kUser << kPassword << QStringLiteral("21a") << false
                                           << false << QStringLiteral("upisano je \"21a\"");
        QTest::newRow("port out of range") << Server::Plain << kUser << kPassword << QStringLiteral("70000") << false
                                           << false << QStringLiteral("upisano je \"70000\"");
        QTest::newRow("port zero") << Server::Plain << kUser << kPassword << QStringLiteral("0") << false << false
                                   << QStringLiteral("upisano je \"0\"");
        QTest::newRow("password with a line break") << Server::Plain << kUser << kPassword + QStringLiteral("\r\nDELE x")
                                                    << any << false << false << QStringLiteral("nedopušten znak");
        QTest::newRow("TLS asked of a plain server") << Server::Plain << kUser << kPassword << any << true << false
                                                     << QStringLiteral("ne podržava šifriranu vezu (TLS)");
        QTest::newRow("certificate from an untrusted issuer")
            << Server::Tls << kUser << kPassword << any << true << false
            << QStringLiteral("Certifikat FTP poslužitelja nije izdao pouzdan izdavač; veza nije uspostavljena.");
        QTest::newRow("certificate for another host")
            << Server::TlsOtherName << kUser << kPassword << any << true << true
            << QStringLiteral("Certifikat FTP poslužitelja ne glasi na adresu 127.0.0.1; veza nije uspostavljena.");
    }

    void openFails()
    {
        QFETCH(Server, server);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, port);
        QFETCH(bool, tls);
        QFETCH(bool, trustTestCa);
        QFETCH(QString, message);

        FtpSession s;
        if (trustTestCa) s.setCaFile(m_ca);
        Conversation talk(s);
        QSignalSpy opened(&s, &FtpSession::opened);
        FtpPostavke p = settings(server);
        p.user = user;
        p.password = password;
        p.tls = tls;
        if (port != u'*') p.port = port;

        QString error;
        try {
            s.open(p);
        } catch (const FtpError& e) {
            error = e.message();
        }
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(!s.isOpen());
        QVERIFY(!s.certificateVerified());
        QCOMPARE(opened.count(), 0);
        QVERIFY(!talk.mentions(password));
        QVERIFY(!talk.offInterfaceThread);
        QVERIFY_THROWS_EXCEPTION(FtpError, s.list());   // nothing half open is used afterwards
    }

    // Open, send, list, fetch back and close on one control connection, in each mode.
    void session_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<bool>("passive");

        QTest::newRow("plain, passive") << Server::Plain << true;
        QTest::newRow("plain, active") << Server::Plain << false;
        QTest::newRow("TLS, passive") << Server::Tls << true;
        QTest::newRow("TLS, active") << Server::Tls << false;
    }

    void session()
    {
        QFETCH(Server, server);
        QFETCH(bool, passive);
        const bool tls = server == Server::Tls;
        const QString root = tls ? m_tlsRoot : m_plainRoot;
        const QString name = QStringLiteral("session-%1.bin").arg(QTest::currentDataTag()).replace(u' ', u'_').remove(u',');
        const QByteArray data = pattern(70000);
        QVERIFY(writeFile(path(name), data));

        FtpSession s;
        s.setCaFile(m_ca);
        Conversation talk(s);
        QSignalSpy opened(&s, &FtpSession::opened);
        QSignalSpy closed(&s, &FtpSession::closed);

        const unsigned curlVersion = curl_version_info(CURLVERSION_NOW)->version_num;
        if (tls && !passive && curlVersion >= 0x075700 && curlVersion < 0x080000) {
            // This libcurl sends the data of active mode unencrypted: refused before connecting.
            QString error;
            try {
                s.open(settings(server, passive));
            } catch (const FtpError& e) {
                error = e.message();
            }
            QVERIFY2(error.contains(QStringLiteral("uključite pasivni način rada")), qPrintable(error));
            QVERIFY(!s.isOpen());
            QVERIFY(talk.commands.isEmpty());
            return;
        }

        s.open(settings(server, passive));
        QVERIFY(s.isOpen());
        QCOMPARE(s.certificateVerified(), tls);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(s.currentDir(), QString());

        s.upload(path(name), name);
        QCOMPARE(readFile(root + u'/' + name), data);
        const QStringList listing = s.list();
        QVERIFY2(std::any_of(listing.cbegin(), listing.cend(), [&](const QString& l) { return l.endsWith(u' ' + name); }),
                 qPrintable(listing.join(u'\n')));
        s.download(name, path(name + QStringLiteral(".back")));
        QCOMPARE(readFile(path(name + QStringLiteral(".back"))), data);

        QCOMPARE(talk.count(QStringLiteral("USER")), 1);   // one login for every command
        QCOMPARE(talk.count(QStringLiteral("PASS")), 1);
        QVERIFY(talk.commands.contains(QStringLiteral("PASS ***")));
        QVERIFY(talk.commands.contains(QStringLiteral("TYPE I")));
        QCOMPARE(talk.count(QStringLiteral("AUTH")), tls ? 1 : 0);
        QCOMPARE(talk.count(passive ? QStringLiteral("EPRT") : QStringLiteral("EPSV")), 0);
        QVERIFY(talk.count(passive ? QStringLiteral("EPSV") : QStringLiteral("EPRT")) > 0);
        QVERIFY(!talk.mentions(kPassword));
        QVERIFY(talk.lines.contains(QStringLiteral("230 Login successful.")));
        QVERIFY(!talk.offInterfaceThread);

        s.close();
        QVERIFY(!s.isOpen());
        QVERIFY(!s.certificateVerified());
        QCOMPARE(closed.count(), 1);
        s.close();   // closing a closed session does nothing
        QCOMPARE(closed.count(), 1);

        s.open(settings(server, passive));   // a new login: the old connection is gone
        QCOMPARE(talk.count(QStringLiteral("USER")), 2);
        QCOMPARE(s.list().size(), listing.size());
        QCOMPARE(s.certificateVerified(), tls);
    }

    void spojiFtpOpensOnce()
    {
        FtpSession s;
        Conversation talk(s);
        QSignalSpy opened(&s, &FtpSession::opened);
        int cleared = 0;
        const auto clear = [&] {
            ++cleared;
            talk.lines.clear();
        };

        SpojiFTP(s, settings(Server::Plain), clear);
        SpojiFTP(s, settings(Server::Plain), clear);
        QVERIFY(s.isOpen());
        QCOMPARE(cleared, 1);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(talk.count(QStringLiteral("USER")), 1);
        QVERIFY(!talk.lines.isEmpty());   // the second call kept the conversation

        ZatvoriFTP(s);
        QVERIFY(!s.isOpen());
        FtpPostavke bad = settings(Server::Plain);
        bad.port = QStringLiteral("ftp");
        QVERIFY_THROWS_EXCEPTION(FtpError, SpojiFTP(s, bad, clear));
        QCOMPARE(cleared, 2);
        QVERIFY(!s.isOpen());
    }

    // ---- resume -----------------------------------------------------------------------------

    void downloadResume_data()
    {
        QTest::addColumn<QByteArray>("localBefore");   // null = no local file
        QTest::addColumn<qint64>("offset");

        const QByteArray remote = pattern(900);
        QTest::newRow("new local file") << QByteArray() << qint64(0);
        QTest::newRow("longer local file replaced") << QByteArray(2000, 'x') << qint64(0);
        QTest::newRow("resume after 300 bytes") << remote.left(300) << qint64(300);
        QTest::newRow("bytes past the offset dropped") << remote.left(300) + QByteArray(800, 'x') << qint64(300);
        QTest::newRow("already complete") << remote << qint64(900);
    }

    void downloadResume()
    {
        QFETCH(QByteArray, localBefore);
        QFETCH(qint64, offset);
        const QByteArray remote = pattern(900);
        QVERIFY(writeFile(m_plainRoot + QStringLiteral("/resume-down.bin"), remote));
        const QString local = path(QStringLiteral("resume-down.local"));
        QFile::remove(local);
        if (!localBefore.isNull()) QVERIFY(writeFile(local, localBefore));

        FtpSession s;
        Conversation talk(s);
        s.open(settings(Server::Plain));
        s.download(QStringLiteral("resume-down.bin"), local, offset);
        QCOMPARE(readFile(local), remote);
        QCOMPARE(talk.count(QStringLiteral("RETR")), offset < remote.size() ? 1 : 0);
    }

    void downloadRefused_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QByteArray>("localBefore");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("message");

        QTest::newRow("no such remote file") << QStringLiteral("nema.bin") << QByteArray("keep me") << qint64(0)
                                             << QStringLiteral("Datoteka \"nema.bin\" ne postoji na poslužitelju");
        QTest::newRow("local shorter than the offset") << QStringLiteral("refused.bin") << QByteArray(100, 'a')
                                                       << qint64(300) << QStringLiteral("lokalna datoteka je kraća");
        QTest::newRow("offset past the remote end") << QStringLiteral("refused.bin") << QByteArray(1000, 'a')
                                                    << qint64(1000) << QStringLiteral("na poslužitelju je kraća");
    }

    void downloadRefused()
    {
        QFETCH(QString, remote);
        QFETCH(QByteArray, localBefore);
        QFETCH(qint64, offset);
        QFETCH(QString, message);
        QVERIFY(writeFile(m_plainRoot + QStringLiteral("/refused.bin"), pattern(900)));
        const QString local = path(QStringLiteral("refused.local"));
        QVERIFY(writeFile(local, localBefore));

        FtpSession s;
        s.open(settings(Server::Plain));
        QString error;
        try {
            s.download(remote, local, offset);
        } catch (const FtpError& e) {
            error = e.message();
        }
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(readFile(local), localBefore);   // left as it was
        QVERIFY(s.isOpen());
    }

    void uploadResume_data()
    {
        QTest::addColumn<QByteArray>("remoteBefore");   // null = no remote file
        QTest::addColumn<qint64>("offset");

        const QByteArray local = pattern(900, 3);
        QTest::newRow("new remote file") << QByteArray() << qint64(0);
        QTest::newRow("longer remote file replaced") << QByteArray(2000, 'x') << qint64(0);
        QTest::newRow("300 of 900 bytes there") << local.left(300) << qint64(300);
        QTest::newRow("already complete") << local << qint64(900);
    }

    void uploadResume()
    {
        QFETCH(QByteArray, remoteBefore);
        QFETCH(qint64, offset);
        const QByteArray local = pattern(900, 3);
        const QString localFile = path(QStringLiteral("resume-up.local"));
        QVERIFY(writeFile(localFile, local));
        const QString remoteFile = m_plainRoot + QStringLiteral("/resume-up.bin");
        QFile::remove(remoteFile);
        if (!remoteBefore.isNull()) QVERIFY(writeFile(remoteFile, remoteBefore));

        FtpSession s;
        QSignalSpy progress(&s, &FtpSession::progress);
        s.open(settings(Server::Plain));
        s.upload(localFile, QStringLiteral("resume-up.bin"), offset);
        QCOMPARE(readFile(remoteFile), local);
        if (offset < local.size()) {
            QVERIFY(!progress.isEmpty());
            QCOMPARE(progress.last().at(0).toLongLong(), qint64(local.size()));
            QCOMPARE(progress.last().at(1).toLongLong(), qint64(local.size()));
        }
    }

    void uploadRefused_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("message");

        QTest::newRow("no local file") << QStringLiteral("nema.local") << QStringLiteral("x.bin") << qint64(0)
                                       << QStringLiteral("se ne može otvoriti");
        QTest::newRow("offset past the local end") << QStringLiteral("up.local") << QStringLiteral("x.bin")
                                                   << qint64(901) << QStringLiteral("lokalna datoteka je kraća");
        QTest::newRow("remote folder missing") << QStringLiteral("up.local") << QStringLiteral("nema/x.bin") << qint64(0)
                                               << QStringLiteral("Mapa \"nema\" ne postoji na poslužitelju");
    }

    void uploadRefused()
    {
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(qint64, offset);
        QFETCH(QString, message);
        QVERIFY(writeFile(path(QStringLiteral("up.local")), pattern(900)));
        QFile::remove(m_plainRoot + QStringLiteral("/x.bin"));

        FtpSession s;
        s.open(settings(Server::Plain));
        QString error;
        try {
            s.upload(path(local), remote, offset);
        } catch (const FtpError& e) {
            error = e.message();
        }
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(!QFile::exists(m_plainRoot + QStringLiteral("/x.bin")));
        QVERIFY(s.isOpen());
    }

    // ---- folders ----------------------------------------------------------------------------

    void foldersAndListing()
    {
        const QString root = newRoot(QStringLiteral("plain/site"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/img")));
        QVERIFY(writeFile(root + QStringLiteral("/index.html"), "<p>"));
        QVERIFY(writeFile(root + QStringLiteral("/img/a.jpg"), "jpg"));
        QVERIFY(writeFile(path(QStringLiteral("b.jpg")), "b"));

        FtpSession s;
        s.open(settings(Server::Plain));

        QStringList listing = s.list(QStringLiteral("site"));
        QCOMPARE(listing.size(), 2);
        QVERIFY2(std::any_of(listing.cbegin(), listing.cend(),
                             [](const QString& l) { return l.startsWith(u'd') && l.endsWith(QLatin1String(" img")); }),
                 qPrintable(listing.join(u'\n')));
        QVERIFY(std::any_of(listing.cbegin(), listing.cend(),
                            [](const QString& l) { return l.startsWith(u'-') && l.endsWith(QLatin1String(" index.html")); }));

        // A folder that does not exist: the error names it, the session and the current folder stay.
        QString error;
        try {
            s.list(QStringLiteral("site/nema"));
        } catch (const FtpError& e) {
            error = e.message();
        }
        QVERIFY2(error.startsWith(QStringLiteral("Mapa \"site/nema\" ne postoji na poslužitelju")), qPrintable(error));
        QVERIFY_THROWS_EXCEPTION(FtpError, s.cd(QStringLiteral("nema")));
        QVERIFY(s.isOpen());
        QCOMPARE(s.currentDir(), QString());

        // Relative names follow cd; an absolute one does not.
        s.cd(QStringLiteral("site/img"));
        QCOMPARE(s.currentDir(), QStringLiteral("site/img"));
        s.upload(path(QStringLiteral("b.jpg")), QStringLiteral("b.jpg"));
        QCOMPARE(readFile(root + QStringLiteral("/img/b.jpg")), QByteArray("b"));
        QCOMPARE(s.list().size(), 2);
        s.cd(QStringLiteral(".."));
        QCOMPARE(s.currentDir(), QStringLiteral("site"));
        s.mkdir(QStringLiteral("novo"));
        QVERIFY(QFileInfo(root + QStringLiteral("/novo")).isDir());
        s.upload(path(QStringLiteral("b.jpg")), QStringLiteral("/site/novo/c.jpg"));
        QCOMPARE(readFile(root + QStringLiteral("/novo/c.jpg")), QByteArray("b"));
        s.cd(QStringLiteral("//site/novo"));
        QCOMPARE(s.currentDir(), QStringLiteral("/site/novo"));
        s.remove(QStringLiteral("c.jpg"));
        QVERIFY(!QFile::exists(root + QStringLiteral("/novo/c.jpg")));
        s.remove(QStringLiteral("../img/a.jpg"));
        QVERIFY(!QFile::exists(root + QStringLiteral("/img/a.jpg")));

        error.clear();
        try {
            s.mkdir(QStringLiteral("/site/img"));
        } catch (const FtpError& e) {
            error = e.message();
        }
        QVERIFY2(error.startsWith(QStringLiteral("Mapa \"/site/img\" se ne može napraviti na poslužitelju.")), qPrintable(error));
        error.clear();
        try {
            s.remove(QStringLiteral("nema.jpg"));
        } catch (const FtpError& e) {
            error = e.message();
        }
        QVERIFY2(error.startsWith(QStringLiteral("Datoteka \"/site/novo/nema.jpg\" se ne može obrisati")), qPrintable(error));
        QVERIFY(error.contains(QStringLiteral("Poslužitelj je odgovorio: 550")));
    }

    // Names the URL or the command line would read differently travel as they are.
    void awkwardNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << QStringLiteral("slika 1 (nova).jpg");
        QTest::newRow("hash and question mark") << QStringLiteral("a#b?c.jpg");
        QTest::newRow("percent") << QStringLiteral("50%25 off.jpg");
        QTest::newRow("semicolon type") << QStringLiteral("x.jpg;type=a");
        QTest::newRow("croatian letters") << QStringLiteral("čaša-žuta.jpg");
    }

    void awkwardNames()
    {
        QFETCH(QString, name);
        const QByteArray data = pattern(3000, 5);   // a text-mode transfer would change it
        QVERIFY(writeFile(path(QStringLiteral("awkward.local")), data));

        FtpSession s;
        s.open(settings(Server::Plain));
        s.upload(path(QStringLiteral("awkward.local")), name);
        QCOMPARE(readFile(m_plainRoot + u'/' + name), data);
        s.download(name, path(QStringLiteral("awkward.back")));
        QCOMPARE(readFile(path(QStringLiteral("awkward.back"))), data);
        s.remove(name);
        QVERIFY(!QFile::exists(m_plainRoot + u'/' + name));
    }

    void lineBreakInANameSendsNoCommand()
    {
        QVERIFY(writeFile(m_plainRoot + QStringLiteral("/stays.txt"), "x"));
        FtpSession s;
        Conversation talk(s);
        s.open(settings(Server::Plain));
        QVERIFY_THROWS_EXCEPTION(FtpError, s.remove(QStringLiteral("nema.txt\r\nDELE stays.txt")));
        QVERIFY_THROWS_EXCEPTION(FtpError, s.mkdir(QStringLiteral("a\nRMD site")));
        QVERIFY(QFile::exists(m_plainRoot + QStringLiteral("/stays.txt")));
        QCOMPARE(talk.count(QStringLiteral("DELE")), 0);
    }

    // ---- listings, renames, folders, sizes ----------------------------------------------------

    void listingLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");   // FtpStavka::Vrsta
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QDateTime>("modified");

        const int file = int(FtpStavka::Vrsta::Datoteka), folder = int(FtpStavka::Vrsta::Mapa),
                  link = int(FtpStavka::Vrsta::Veza);
        // "today" is 2024-03-10
        QTest::newRow("unix file, this year") << QStringLiteral("-rw-r--r--   1 web      web          900 Mar 05 10:30 a.bin")
                                              << true << QStringLiteral("a.bin") << file << qint64(900)
                                              << QDateTime(QDate(2024, 3, 5), QTime(10, 30));
        QTest::newRow("unix date after tomorrow is last year")
            << QStringLiteral("-rw-r--r--   1 web      web           12 Dec 24 08:05 b.txt") << true << QStringLiteral("b.txt")
            << file << qint64(12) << QDateTime(QDate(2023, 12, 24), QTime(8, 5));
        QTest::newRow("unix folder with a year") << QStringLiteral("drwxr-xr-x   2 web      web         4096 Jan 02  2019 www")
                                                 << true << QStringLiteral("www") << folder << qint64(4096)
                                                 << QDateTime(QDate(2019, 1, 2), QTime(0, 0));
        QTest::newRow("unix link") << QStringLiteral("lrwxrwxrwx   1 web      web           11 Mar 01 09:00 site -> /data/site")
                                   << true << QStringLiteral("site") << link << qint64(11)
                                   << QDateTime(QDate(2024, 3, 1), QTime(9, 0));
        QTest::newRow("unix without a group") << QStringLiteral("-rw-r--r-- 1 ftp 5000000000 Feb 29 23:59 velika datoteka.zip")
                                              << true << QStringLiteral("velika datoteka.zip") << file << qint64(5000000000)
                                              << QDateTime(QDate(2024, 2, 29), QTime(23, 59));
        QTest::newRow("unix name with leading space") << QStringLiteral("-rw-r--r--   1 1000     1000          3 Mar 01 09:00  razmak")
                                                      << true << QStringLiteral(" razmak") << file << qint64(3)
                                                      << QDateTime(QDate(2024, 3, 1), QTime(9, 0));
        QTest::newRow("windows folder") << QStringLiteral("01-05-24  10:30AM       <DIR>          wwwroot") << true
                                        << QStringLiteral("wwwroot") << folder << qint64(0)
                                        << QDateTime(QDate(2024, 1, 5), QTime(10, 30));
        QTest::newRow("windows file after noon") << QStringLiteral("12-31-2023  12:15PM               1234 index.html") << true
                                                 << QStringLiteral("index.html") << file << qint64(1234)
                                                 << QDateTime(QDate(2023, 12, 31), QTime(12, 15));
        QTest::newRow("windows file at midnight") << QStringLiteral("03-01-24  12:05AM                 7 noc.txt") << true
                                                  << QStringLiteral("noc.txt") << file << qint64(7)
                                                  << QDateTime(QDate(2024, 3, 1), QTime(0, 5));
        QTest::newRow("total line") << QStringLiteral("total 12") << false << QString() << 0 << qint64(0) << QDateTime();
        QTest::newRow("dot") << QStringLiteral("drwxr-xr-x   2 web      web         4096 Mar 05 10:30 .") << false
                             << QString() << 0 << qint64(0) << QDateTime();
        QTest::newRow("dot dot") << QStringLiteral("drwxr-xr-x   2 web      web         4096 Mar 05 10:30 ..") << false
                                 << QString() << 0 << qint64(0) << QDateTime();
    }

    void listingLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, entry);
        const std::optional<FtpStavka> e = parseListLine(line, QDate(2024, 3, 10));
        QCOMPARE(e.has_value(), entry);
        if (!entry) return;
        QTEST(e->naziv, "name");
        QTEST(int(e->vrsta), "kind");
        QTEST(e->velicina, "size");
        QTEST(e->promjena, "modified");
    }

    // What the server lists is what the parser reads.
    void listingOfTheServer()
    {
        const QString root = newRoot(QStringLiteral("plain/popis"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/mapa s razmakom")));
        QVERIFY(writeFile(root + QStringLiteral("/a b.txt"), pattern(1234)));
        FtpSession s;
        s.open(settings(Server::Plain));
        QList<FtpStavka> e = parseListing(s.list(QStringLiteral("popis")));
        std::sort(e.begin(), e.end(), [](const FtpStavka& a, const FtpStavka& b) { return a.naziv < b.naziv; });
        QCOMPARE(e.size(), 2);
        QCOMPARE(e[0].naziv, QStringLiteral("a b.txt"));
        QCOMPARE(e[0].vrsta, FtpStavka::Vrsta::Datoteka);
        QCOMPARE(e[0].velicina, qint64(1234));
        QVERIFY(e[0].promjena.isValid());
        QCOMPARE(e[1].naziv, QStringLiteral("mapa s razmakom"));
        QCOMPARE(e[1].vrsta, FtpStavka::Vrsta::Mapa);
        QCOMPARE(s.entryDir(), QStringLiteral("/"));
        s.close();
        QCOMPARE(s.entryDir(), QString());
    }

    void renameRemoveFolderAndSize()
    {
        const QString root = newRoot(QStringLiteral("plain/rn"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/prazna")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/puna")));
        QVERIFY(writeFile(root + QStringLiteral("/puna/x.txt"), "x"));
        QVERIFY(writeFile(root + QStringLiteral("/stara.bin"), pattern(900)));

        FtpSession s;
        Conversation talk(s);
        s.open(settings(Server::Plain));
        s.cd(QStringLiteral("/rn"));
        QCOMPARE(s.size(QStringLiteral("stara.bin")), qint64(900));
        QCOMPARE(s.size(QStringLiteral("nema.bin")), qint64(-1));

        s.rename(QStringLiteral("stara.bin"), QStringLiteral("nova ime.bin"));
        QVERIFY(!QFile::exists(root + QStringLiteral("/stara.bin")));
        QCOMPARE(readFile(root + QStringLiteral("/nova ime.bin")), pattern(900));
        QVERIFY(talk.commands.contains(QStringLiteral("RNFR stara.bin")));
        QVERIFY(talk.commands.contains(QStringLiteral("RNTO nova ime.bin")));
        s.rename(QStringLiteral("/rn/prazna"), QStringLiteral("prazna2"));
        QVERIFY(QFileInfo(root + QStringLiteral("/prazna2")).isDir());

        s.rmdir(QStringLiteral("prazna2"));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/prazna2")));

        const auto error = [&](const std::function<void()>& f) {
            try {
                f();
            } catch (const FtpError& e) {
                return e.message();
            }
            return QString();
        };
        QString m = error([&] { s.rmdir(QStringLiteral("puna")); });
        QVERIFY2(m.startsWith(QStringLiteral("Mapa \"/rn/puna\" se ne može obrisati na poslužitelju.")), qPrintable(m));
        QVERIFY(QFile::exists(root + QStringLiteral("/puna/x.txt")));
        m = error([&] { s.rename(QStringLiteral("nema.bin"), QStringLiteral("x.bin")); });
        QVERIFY2(m.startsWith(QStringLiteral("\"/rn/nema.bin\" se ne može preimenovati na poslužitelju.")), qPrintable(m));
        // A new name that would move the file, or start another command, is refused before anything is sent.
        const int before = talk.commands.size();
        QVERIFY(!error([&] { s.rename(QStringLiteral("nova ime.bin"), QStringLiteral("../van.bin")); }).isEmpty());
        QVERIFY(!error([&] { s.rename(QStringLiteral("nova ime.bin"), QStringLiteral("..")); }).isEmpty());
        QVERIFY(!error([&] { s.rename(QStringLiteral("nova ime.bin"), QStringLiteral("a\r\nDELE b")); }).isEmpty());
        QCOMPARE(talk.commands.size(), before);
        QVERIFY(QFile::exists(root + QStringLiteral("/nova ime.bin")));
        QVERIFY(s.isOpen());
    }

    // cancel() stops the running transfer; the bytes fetched so far stay, and the session goes on.
    void cancelStopsTheTransfer()
    {
        const QByteArray data = pattern(200000, 4);
        QVERIFY(writeFile(m_slowRoot + QStringLiteral("/stop.bin"), data));
        const QString local = path(QStringLiteral("stop.local"));
        QFile::remove(local);

        FtpSession s;
        FtpPostavke p = settings(Server::Plain);
        p.port = QString::number(m_slow.port());
        s.open(p);
        s.cancel();   // nothing runs: the next transfer is not affected
        connect(&s, &FtpSession::progress, this, [&](qint64 done, qint64) {
            if (done > 0) s.cancel();
        });
        QString error;
        bool cancelled = false;
        try {
            s.download(QStringLiteral("stop.bin"), local);
        } catch (const FtpError& e) {
            error = e.message();
            cancelled = e.cancelled();
        }
        QVERIFY(cancelled);
        QCOMPARE(error, QStringLiteral("Prijenos datoteke \"stop.bin\" je prekinut."));
        const qint64 kept = QFileInfo(local).size();
        QVERIFY2(kept > 0 && kept < data.size(), qPrintable(QString::number(kept)));
        QCOMPARE(readFile(local), data.left(kept));
        QVERIFY(s.isOpen());

        disconnect(&s, &FtpSession::progress, this, nullptr);
        s.download(QStringLiteral("stop.bin"), local, kept);
        QCOMPARE(readFile(local), data);
    }

    // The link breaks in the middle of a download: the message says so, the bytes that arrived stay
    // and the next request logs in again.
    void lostLinkMidTransfer()
    {
        const QString root = newRoot(QStringLiteral("drop"));
        FtpServer server;
        QString error;
        QVERIFY2(server.start(root, {QStringLiteral("--drop-after"), QStringLiteral("60000")}, error), qPrintable(error));
        const QByteArray data = pattern(300000, 6);
        QVERIFY(writeFile(root + QStringLiteral("/velika.bin"), data));
        const QString local = path(QStringLiteral("velika.local"));
        QFile::remove(local);

        FtpSession s;
        Conversation talk(s);
        FtpPostavke p = settings(Server::Plain);
        p.port = QString::number(server.port());
        s.open(p);
        bool cancelled = true;
        try {
            s.download(QStringLiteral("velika.bin"), local);
        } catch (const FtpError& e) {
            error = e.message();
            cancelled = e.cancelled();
        }
        QVERIFY(!cancelled);
        QVERIFY2(error == QStringLiteral("Prijenos datoteke \"velika.bin\" nije dovršen.")
                     || error == QStringLiteral("Veza s FTP poslužiteljem 127.0.0.1 je prekinuta."),
                 qPrintable(error));
        const qint64 kept = QFileInfo(local).size();
        QVERIFY2(kept <= 60000, qPrintable(QString::number(kept)));
        QCOMPARE(readFile(local), data.left(kept));
        QVERIFY(s.isOpen());

        s.download(QStringLiteral("velika.bin"), local, kept);
        QCOMPARE(readFile(local), data);
        QCOMPARE(talk.count(QStringLiteral("USER")), 2);
    }

    // A server that sends a little and then nothing, its link left open: the download and the
    // listing fail after the stall time with their own message, and closing does not wait.
    void stalledLink_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("bytes");
        QTest::newRow("download after 100 bytes") << u"download"_qs << 100;
        QTest::newRow("listing") << u"list"_qs << 0;
    }

    void stalledLink()
    {
        QFETCH(QString, what);
        QFETCH(int, bytes);
        const QString root = newRoot(u"stall-"_qs + what);
        FtpServer server;
        QString error;
        QVERIFY2(server.start(root, {u"--stall-after"_qs, QString::number(bytes)}, error), qPrintable(error));
        QVERIFY(writeFile(root + u"/velika.bin"_qs, pattern(50000, 3)));
        const QString local = path(u"zastoj.local"_qs);
        QFile::remove(local);

        FtpSession s;
        s.setTimeouts(10, 10, 2);
        FtpPostavke p = settings(Server::Plain);
        p.port = QString::number(server.port());
        s.open(p);
        QElapsedTimer sat;
        sat.start();
        QString poruka;
        try {
            if (what == u"download"_qs) s.download(u"velika.bin"_qs, local);
            else s.list(u"/"_qs);
        } catch (const FtpError& e) {
            poruka = e.message();
        }
        QCOMPARE(poruka, u"Prijenos s FTP poslužiteljem 127.0.0.1 je zastao: 2 s nije stigao niti jedan bajt."_qs);
        QVERIFY2(sat.elapsed() < 9000, qPrintable(QString::number(sat.elapsed())));
        if (what == u"download"_qs) QCOMPARE(QFileInfo(local).size(), qint64(bytes));
    }

    // cancel() stops a listing as it stops a transfer, and close() ends what runs.
    void cancelAndCloseStopAListing_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("cancel") << false;
        QTest::newRow("close") << true;
    }

    void cancelAndCloseStopAListing()
    {
        QFETCH(bool, closing);
        const QString root = newRoot(closing ? u"stall-close"_qs : u"stall-cancel"_qs);
        FtpServer server;
        QString error;
        QVERIFY2(server.start(root, {u"--stall-after"_qs, u"0"_qs}, error), qPrintable(error));
        QVERIFY(writeFile(root + u"/a.txt"_qs, "a"));
        FtpSession s;
        s.setTimeouts(10, 60, 60);
        FtpPostavke p = settings(Server::Plain);
        p.port = QString::number(server.port());
        s.open(p);
        // Stopped from the event loop while the listing waits, as a button or the window's close would.
        QTimer::singleShot(300, &s, [&s, closing] {
            if (closing) s.close();
            else s.cancel();
        });
        QElapsedTimer sat;
        sat.start();
        bool prekinuto = false;
        QString poruka;
        try {
            s.list(u"/"_qs);
        } catch (const FtpError& e) {
            prekinuto = e.cancelled();
            poruka = e.message();
        }
        QVERIFY(prekinuto);
        QCOMPARE(poruka, u"Čitanje sadržaja mape \"/\" je prekinuto."_qs);
        QVERIFY2(sat.elapsed() < 10000, qPrintable(QString::number(sat.elapsed())));
        QCOMPARE(s.isOpen(), !closing);
    }

    // A server that does not name its login folder (PWD refused): every path stays relative to
    // that folder, however the session moved before.
    void withoutLoginFolderPathsStayRelative()
    {
        const QString root = newRoot(u"bez-pwd"_qs);
        QVERIFY(writeFile(root + u"/vrh.txt"_qs, "vrh"));
        QVERIFY(QDir().mkpath(root + u"/www"_qs));
        QVERIFY(QDir().mkpath(root + u"/prijava/www/sub"_qs));
        QVERIFY(writeFile(root + u"/prijava/login.txt"_qs, "login"));
        QVERIFY(writeFile(root + u"/prijava/www/unutra.txt"_qs, "unutra"));
        QVERIFY(writeFile(root + u"/prijava/www/sub/duboko.txt"_qs, "duboko"));
        FtpServer server;
        QString error;
        QVERIFY2(server.start(root, {u"--no-pwd"_qs, u"--login-dir"_qs, u"prijava"_qs}, error), qPrintable(error));
        FtpSession s;
        FtpPostavke p = settings(Server::Plain);
        p.port = QString::number(server.port());
        s.open(p);
        QCOMPARE(s.entryDir(), QString());
        const auto names = [&s] {
            QStringList out;
            for (const FtpStavka& e : parseListing(s.list())) out << e.naziv;
            out.sort();
            return out;
        };
        QCOMPARE(names(), (QStringList{u"login.txt"_qs, u"www"_qs}));
        s.cd(u"www"_qs);
        QCOMPARE(names(), (QStringList{u"sub"_qs, u"unutra.txt"_qs}));
        s.cd(u"sub"_qs);
        QCOMPARE(s.currentDir(), u"www/sub"_qs);
        QCOMPARE(names(), QStringList{u"duboko.txt"_qs});
        s.cd(u".."_qs);
        QCOMPARE(names(), (QStringList{u"sub"_qs, u"unutra.txt"_qs}));
        s.cd(u".."_qs);
        QCOMPARE(s.currentDir(), QString());
        QCOMPARE(names(), (QStringList{u"login.txt"_qs, u"www"_qs}));
        QCOMPARE(s.size(u"www/unutra.txt"_qs), qint64(6));
        const QString local = path(u"nova.txt"_qs);
        QVERIFY(writeFile(local, "nova"));
        s.cd(u"www/sub"_qs);
        s.upload(local, u"nova.txt"_qs);
        QCOMPARE(readFile(root + u"/prijava/www/sub/nova.txt"_qs), QByteArray("nova"));
        s.cd(QString());   // back to the login folder
        QCOMPARE(s.currentDir(), QString());
        QCOMPARE(names(), (QStringList{u"login.txt"_qs, u"www"_qs}));
    }

    // SIZE tells a missing file from a server that gives no sizes: only the first is "missing".
    void sizeSaysWhetherTheFileIsMissing_data()
    {
        QTest::addColumn<bool>("sizeAnswered");
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("missing");
        QTest::newRow("a file") << true << u"ima.bin"_qs << qint64(900) << false;
        QTest::newRow("no such file") << true << u"nema.bin"_qs << qint64(-1) << true;
        QTest::newRow("no SIZE: a file") << false << u"ima.bin"_qs << qint64(-1) << false;
        QTest::newRow("no SIZE: no such file") << false << u"nema.bin"_qs << qint64(-1) << false;
    }

    void sizeSaysWhetherTheFileIsMissing()
    {
        QFETCH(bool, sizeAnswered);
        QFETCH(QString, file);
        QFETCH(qint64, size);
        QFETCH(bool, missing);
        const QString root = newRoot(sizeAnswered ? u"size-yes"_qs : u"size-no"_qs);
        QVERIFY(writeFile(root + u"/ima.bin"_qs, pattern(900)));
        FtpServer server;
        QString error;
        QVERIFY2(server.start(root, sizeAnswered ? QStringList() : QStringList{u"--no-size"_qs}, error), qPrintable(error));
        FtpSession s;
        Conversation talk(s);
        FtpPostavke p = settings(Server::Plain);
        p.port = QString::number(server.port());
        s.open(p);
        bool said = !missing;   // the call must set it either way
        QCOMPARE(s.size(file, &said), size);
        QCOMPARE(said, missing);
        QCOMPARE(talk.count(u"SIZE"_qs), 1);
    }

    // ---- waiting ----------------------------------------------------------------------------

    // A slow download: the caller's thread keeps handling events while it waits, and the progress
    // reaches it in order, all before the call returns.
    void waitKeepsTheWindowResponsive()
    {
        const QByteArray data = pattern(100000, 9);
        QVERIFY(writeFile(m_slowRoot + QStringLiteral("/slow.bin"), data));

        FtpSession s;
        QList<qint64> done;
        qint64 total = -1;
        bool offThread = false;
        connect(&s, &FtpSession::progress, this, [&](qint64 d, qint64 t) {
            if (QThread::currentThread() != qApp->thread()) offThread = true;
            done.append(d);
            total = t;
        }, Qt::DirectConnection);
        FtpPostavke p = settings(Server::Plain);
        p.port = QString::number(m_slow.port());
        s.open(p);
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start(10);
        QElapsedTimer clock;
        clock.start();
        s.download(QStringLiteral("slow.bin"), path(QStringLiteral("slow.local")));
        const int ticksDuring = ticks;
        timer.stop();

        QCOMPARE(readFile(path(QStringLiteral("slow.local"))), data);
        QVERIFY2(clock.elapsed() > 200, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(ticksDuring >= 10, qPrintable(QString::number(ticksDuring)));
        QVERIFY(done.size() > 2);
        QVERIFY(std::is_sorted(done.cbegin(), done.cend()));
        QCOMPARE(done.last(), qint64(data.size()));
        QCOMPARE(total, qint64(data.size()));
        QVERIFY(!offThread);
    }
};

QTEST_MAIN(TstFtp)
#include "tst_ftp.moc"
