/*
 * Runs the three download calls HttpGetStream, HttpGetFile and HttpsGetWait against a local Python
 * server with three ports: plain HTTP, HTTPS with a certificate the run trusts, and HTTPS with one
 * it does not. initTestCase makes both certificates, adds the first to the default TLS
 * configuration, starts the server and installs an error handler. That handler notes each message
 * with its thread in m_shown, which init empties before a row and cleanup checks after it. The
 * tables name addresses in a short form, and address() turns them into URLs with the ports of this
 * run.
 */
#include "net/Http.h"
#include "support/PythonServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <sys/resource.h>

namespace {

// The letters outside ASCII take two bytes each in UTF-8, so the text is 42 bytes long and a body
// decoded with the wrong character set fails the comparison.
const QString kBody = QStringLiteral("Pozdrav iz trgovine: čćžšđ ČĆŽŠĐ");   // httpserver.py's BODY

// A table column in slowAnswer_data, so that one test body can put the same time-out to each of
// the three calls.
enum class Routine { Stream, File, Wait };

// A self-signed certificate for 127.0.0.1 that the run trusts (or not) by itself (no name lookup:
// a minimal machine may have no /etc/hosts).
bool makeCertificate(const QString& cert, const QString& key, QString& error)
{
    return runOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-days"), QStringLiteral("1"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert},
                      error);
}

// Peak resident memory of this process in bytes.
qint64 peakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in units of 1024 bytes. It is a high-water mark that never falls, so
    // the difference of two readings shows only growth above the highest use so far.
    return qint64(usage.ru_maxrss) * 1024;
}

}  // namespace

class TstHttp : public QObject {
    Q_OBJECT

private:
    // One call of the error handler: the message and the thread the handler ran on. The thread
    // pointer is only compared, never followed, so it may outlive its thread.
    struct Shown {
        QString text;
        QThread* thread;
    };

    // Declared before the server, so it is destroyed after it: the certificate files stay in place
    // for as long as the server object lives.
    QTemporaryDir m_dir;
    PythonServer m_server;
    int m_http = 0, m_https = 0, m_untrusted = 0;
    QList<Shown> m_shown;
    QMutex m_shownLock;   // a faulty handler call from another thread must not break the record

    QString http(const QString& path) const { return u"http://127.0.0.1:%1%2"_qs.arg(m_http).arg(path); }
    QString https(const QString& path) const { return u"https://127.0.0.1:%1%2"_qs.arg(m_https).arg(path); }
    QString untrusted(const QString& path) const { return u"https://127.0.0.1:%1%2"_qs.arg(m_untrusted).arg(path); }
    QString redirect(const QString& to) const
    {
        return u"/redirect?to="_qs + QString::fromLatin1(QUrl::toPercentEncoding(to));
    }
    QString target() const { return m_dir.filePath(QStringLiteral("preuzeto.bin")); }

    // Addresses named in the tables: "http:PATH", "https:PATH", "untrusted:PATH", "http>https:PATH"
    // (http redirected to https), "https>http:PATH", or any other address as it stands.
    QString address(const QString& what) const
    {
        const qsizetype colon = what.indexOf(u':');
        const QString kind = what.left(colon), path = what.mid(colon + 1);
        if (kind == u"http") return http(path);
        if (kind == u"https") return https(path);
        if (kind == u"untrusted") return untrusted(path);
        // The inner call builds the final address, the outer one the address that is asked first
        // and answers with the redirect.
        if (kind == u"http>https") return http(redirect(https(path)));
        if (kind == u"https>http") return https(redirect(http(path)));
        return what;
    }

    static QByteArray readFile(const QString& name)
    {
        QFile f(name);
        // A file that cannot be opened gives a text of its own, so that it differs from an empty
        // file, which is what file() expects after a failed download.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString cert = m_dir.filePath(QStringLiteral("cert.pem")), key = m_dir.filePath(QStringLiteral("key.pem"));
        const QString other = m_dir.filePath(QStringLiteral("other.pem")),
                      otherKey = m_dir.filePath(QStringLiteral("other-key.pem"));
        QString error;
        QVERIFY2(makeCertificate(cert, key, error), qPrintable(error));
        QVERIFY2(makeCertificate(other, otherKey, error), qPrintable(error));

        // Trust the first certificate for this run only; the other stays unknown.
        QFile pem(cert);
        QVERIFY(pem.open(QIODevice::ReadOnly));
        // A self-signed certificate is its own issuer, so putting it among the authorities is
        // enough for the chain to verify. The count check catches a file that held no readable
        // certificate.
        const QList<QSslCertificate> trusted = QSslCertificate::fromData(pem.readAll());
        QCOMPARE(trusted.size(), 1);
        // The current default is extended and set back, so the authorities already in it are kept.
        // This comes before the first request of the run.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(trusted);
        QSslConfiguration::setDefaultConfiguration(tls);

        QVERIFY2(m_server.start(QStringLiteral(HTTP_SERVER_SCRIPT),
                                {QStringLiteral("--cert"), cert, QStringLiteral("--key"), key,
                                 QStringLiteral("--other-cert"), other, QStringLiteral("--other-key"), otherKey},
                                error),
                 qPrintable(error));
        // The ports are taken by position, in the order plain, trusted, untrusted. Swapping two of
        // them would turn the expected results of the tables around.
        m_http = m_server.port(0);
        m_https = m_server.port(1);
        m_untrusted = m_server.port(2);
        QVERIFY(m_http > 0 && m_https > 0 && m_untrusted > 0);

        // The handler captures this object, so it stays valid only until cleanupTestCase replaces
        // it with an empty one.
        net::setErrorHandler([this](const QString& text) {
            QMutexLocker lock(&m_shownLock);
            m_shown.append({text, QThread::currentThread()});
        });
    }

    void cleanupTestCase()
    {
        net::setErrorHandler({});
        m_server.stop();
    }

    // The tests compare the size of m_shown with 0 or 1, which holds only if each row starts with
    // an empty record.
    void init() { m_shown.clear(); }

    // Every message, wherever the call ran, reaches the handler on this (the interface) thread.
    void cleanup()
    {
        for (const Shown& s : m_shown) QVERIFY2(s.thread == QThread::currentThread(), qPrintable(s.text));
    }

    // Only status 200 counts as success here: 206 gives false, although HttpGetFile accepts it. A
    // redirect may go from http to https but not back.
    void stream_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("ok");
        QTest::newRow("200") << "http:/body" << true;
        QTest::newRow("200 https") << "https:/body" << true;
        QTest::newRow("304") << "http:/status/304" << false;
        QTest::newRow("206") << "http:/status/206" << false;
        QTest::newRow("404") << "http:/status/404" << false;
        QTest::newRow("500") << "https:/status/500" << false;
        QTest::newRow("http to https followed") << "http>https:/body" << true;
        QTest::newRow("https to http refused") << "https>http:/body" << false;
        QTest::newRow("untrusted certificate") << "untrusted:/body" << false;
        QTest::newRow("not a web address") << "file:///etc/hostname" << false;
        QTest::newRow("nobody listening") << "http://127.0.0.1:1/body" << false;
    }

    void stream()
    {
        QFETCH(QString, url);
        QFETCH(bool, ok);
        // The buffer starts filled, so a failed call passes only if it empties it; leaving the old
        // bytes there would fail the next comparison.
        QByteArray out("left over");
        QCOMPARE(net::HttpGetStream(address(url), out), ok);
        QCOMPARE(out, ok ? kBody.toUtf8() : QByteArray());
        QCOMPARE(m_shown.size(), 0);   // never a message
    }

    void file_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");   // a piece of the message; empty: none
        QTest::newRow("200") << "http:/body" << true << kBody.toUtf8() << QString();
        QTest::newRow("200 https") << "https:/body" << true << kBody.toUtf8() << QString();
        // A partial answer is accepted for a file. The first seven bytes are "Pozdrav", all ASCII,
        // so the cut does not fall inside a two-byte letter.
        QTest::newRow("206") << "http:/status/206" << true << kBody.toUtf8().left(7) << QString();
        QTest::newRow("304") << "http:/status/304" << false << QByteArray() << "odgovor 304";
        QTest::newRow("404") << "http:/status/404" << false << QByteArray() << "Not Found";
        QTest::newRow("500") << "https:/status/500" << false << QByteArray() << "Internal Server Error";
        // Unlike the other two calls, this one stops at the redirect, so the status 302 itself
        // turns up in the message.
        QTest::newRow("http to https not followed") << "http>https:/body" << false << QByteArray() << "odgovor 302";
        QTest::newRow("untrusted certificate") << "untrusted:/body" << false << QByteArray() << "certificate";
        QTest::newRow("not a web address") << "file:///etc/hostname" << false << QByteArray()
                                           << "nije ispravna web adresa";
    }

    void file()
    {
        QFETCH(QString, url);
        QFETCH(bool, ok);
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        {
            // The old text has 43 bytes and the body 42, so a file written over without being cut
            // first would keep one byte too many. The block closes the file before the download
            // opens it.
            QFile old(target());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older, longer file that must not survive");
        }
        QCOMPARE(net::HttpGetFile(address(url), target()), ok);
        QCOMPARE(readFile(target()), content);   // overwritten; after a failure left behind empty
        if (shown.isEmpty()) {
            QCOMPARE(m_shown.size(), 0);
        } else {
            QCOMPARE(m_shown.size(), 1);
            QVERIFY2(m_shown[0].text.contains(shown), qPrintable(m_shown[0].text));
        }
    }

    void fileCannotBeCreated()
    {
        // The folder "nema" does not exist in the temporary folder, so opening the file for
        // writing fails whatever the server answers.
        const QString name = m_dir.filePath(QStringLiteral("nema/mape.bin"));
        QVERIFY(!net::HttpGetFile(http(u"/body"_qs), name));
        QVERIFY(!QFile::exists(name));
        QCOMPARE(m_shown.size(), 1);
        QVERIFY2(m_shown[0].text.contains(u"nije moguće stvoriti"_qs), qPrintable(m_shown[0].text));
    }

    // A body far bigger than the memory the download may take goes to the file piece by piece.
    void bigFileNotHeldInMemory()
    {
        // Holding the whole body would raise the peak by about 128 MiB, four times the limit,
        // while buffers of ordinary size stay far below 32 MiB.
        constexpr qint64 mib = 1 << 20, size = 128 * mib, limit = 32 * mib;
        const qint64 before = peakMemory();
        QVERIFY(net::HttpGetFile(http(u"/big?mib=128"_qs), target()));
        const qint64 grown = peakMemory() - before;
        QVERIFY2(grown < limit, qPrintable(u"peak memory grew by %1 MiB"_qs.arg(grown / mib)));
        QCOMPARE(m_shown.size(), 0);

        QFile f(target());
        QCOMPARE(f.size(), size);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The body repeats the bytes 0 to 255. Its size, 134217728, is a multiple of 256, so the
        // last block starts at 134217472 and must equal the first; a lost or doubled piece in
        // between would shift it or change the size.
        QByteArray pattern(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i) pattern[i] = char(i);
        QCOMPARE(f.read(256), pattern);
        QVERIFY(f.seek(size - 256));
        QCOMPARE(f.read(256), pattern);
        f.close();
        QFile::remove(target());
    }

    void getWait_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("200") << "https:/body" << kBody << QString();
        QTest::newRow("http to https followed") << "http>https:/body" << kBody << QString();
        QTest::newRow("https to http refused") << "https>http:/body" << QString() << "Insecure redirect";
        QTest::newRow("404") << "https:/status/404" << QString() << "Not Found";
        QTest::newRow("500") << "http:/status/500" << QString() << "Internal Server Error";
        QTest::newRow("304") << "http:/status/304" << QString() << "odgovor 304";
        QTest::newRow("untrusted certificate") << "untrusted:/body" << QString() << "certificate";
    }

    // The pause follows a completed request only, and the window keeps working through it.
    void getWait()
    {
        QFETCH(QString, url);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        constexpr int pauseMs = 400;
        bool ticked = false;
        // Fires after 100 ms, but only if events are processed while the call is still running,
        // which shows that the pause does not block the window.
        QTimer::singleShot(pauseMs / 4, this, [&] { ticked = true; });
        QElapsedTimer clock;
        clock.start();
        QString out = QStringLiteral("left over");
        net::HttpsGetWait(address(url), out, pauseMs);
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(out, text);
        if (shown.isEmpty()) {
            QCOMPARE(m_shown.size(), 0);
            QVERIFY2(elapsed >= pauseMs, qPrintable(QString::number(elapsed)));
            QVERIFY(ticked);
        } else {
            QCOMPARE(m_shown.size(), 1);
            QVERIFY2(m_shown[0].text.contains(shown), qPrintable(m_shown[0].text));
        }
    }

    void slowAnswer_data()
    {
        QTest::addColumn<Routine>("routine");
        QTest::newRow("HttpGetStream") << Routine::Stream;
        QTest::newRow("HttpGetFile") << Routine::File;
        QTest::newRow("HttpsGetWait") << Routine::Wait;
    }

    // An answer slower than the time-out ends the call early; the window works while it waits.
    void slowAnswer()
    {
        QFETCH(Routine, routine);
        // The call should end near 300 ms, while the answer needs 8000. The limit checked below is
        // 4000 ms, which leaves room for a slow machine and still proves that the answer was not
        // awaited.
        constexpr int timeoutMs = 300, answerMs = 8000;
        const QString url = https(u"/slow?ms=%1"_qs.arg(answerMs));
        bool ticked = false;
        QTimer::singleShot(timeoutMs / 4, this, [&] { ticked = true; });
        QElapsedTimer clock;
        clock.start();
        QByteArray body;
        QString text;
        bool ok = true;
        switch (routine) {
        case Routine::Stream: ok = net::HttpGetStream(url, body, timeoutMs); break;
        case Routine::File: ok = net::HttpGetFile(url, target(), timeoutMs); break;
        case Routine::Wait:
            // The result is judged by the text, since an empty one means failure. The pause is 0,
            // so the time measured comes from the request alone.
            net::HttpsGetWait(url, text, 0, timeoutMs);
            ok = !text.isEmpty();
            break;
        }
        QVERIFY(!ok);
        QVERIFY2(clock.elapsed() < answerMs / 2, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(ticked);
        if (routine == Routine::Stream) {
            QCOMPARE(m_shown.size(), 0);
        } else {
            QCOMPARE(m_shown.size(), 1);
            QVERIFY2(m_shown[0].text.contains(u"nije odgovorio na vrijeme"_qs), qPrintable(m_shown[0].text));
        }
    }

    // Calls from a worker thread work there; their error reaches the interface thread (checked in cleanup).
    void fromWorkerThread()
    {
        QString good, bad = QStringLiteral("left over");
        QByteArray picture;
        bool pictureOk = false;
        // The lambda writes to locals of this function. They are read only after wait() has
        // returned, so they need no lock.
        std::unique_ptr<QThread> worker(QThread::create([&] {
            net::HttpsGetWait(https(u"/body"_qs), good, 0);
            pictureOk = net::HttpGetStream(https(u"/body"_qs), picture);
            net::HttpsGetWait(https(u"/status/404"_qs), bad, 0);
        }));
        worker->start();
        // wait() blocks this thread without running its event loop, so the calls in the worker
        // have to finish without any help from the interface thread.
        QVERIFY(worker->wait(30000));
        QCOMPARE(good, kBody);
        QVERIFY(pictureOk);
        QCOMPARE(picture, kBody.toUtf8());
        QCOMPARE(bad, QString());
        // The message is delivered through this thread's event loop, which QTRY_COMPARE runs until
        // the record holds it; a plain comparison could come too early.
        QTRY_COMPARE(m_shown.size(), 1);
        QVERIFY2(m_shown[0].text.contains(u"Not Found"_qs), qPrintable(m_shown[0].text));
        QVERIFY(m_shown[0].thread == QThread::currentThread());
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its generated moc
// code is included right below.
QTEST_MAIN(TstHttp)
#include "tst_http.moc"
