#include "net/Http.h"

#include "common/System.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace net {

namespace {

// How much of a file's body may wait in memory before the client stops reading the network.
constexpr qint64 kFileReadBuffer = 1 << 20;

QMutex g_handlerLock;
ErrorHandler g_handler;

void callHandler(const QString& text)
{
    ErrorHandler handler;
    {
        QMutexLocker lock(&g_handlerLock);
        handler = g_handler;
    }
    if (handler)
        handler(text);
    else
        qWarning().noquote() << text;
}

enum class Redirects { Follow, None };

// The answer of one GET; `reply` is finished.
struct Answer {
    std::unique_ptr<QNetworkAccessManager> client;
    QNetworkReply* reply = nullptr;   // owned by `client`
    bool finished = false;
    QString badUrl;   // our message when the address is not an http(s) address

    int status() const { return reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0; }
    bool timedOut() const
    {
        // The client ends a stalled transfer as cancelled; nothing else here cancels it.
        return reply
               && (reply->error() == QNetworkReply::OperationCanceledError
                   || reply->error() == QNetworkReply::TimeoutError);
    }
    bool ok2xx() const
    {
        return finished && reply->error() == QNetworkReply::NoError && status() >= 200 && status() < 300;
    }
};

bool isHttpUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// Starts a GET on a new client of the calling thread.
Answer start(const QString& address, Redirects redirects, int timeoutMs)
{
    Answer a;
    const QUrl url(address);
    if (!isHttpUrl(url)) {
        a.badUrl = u"Adresa \u201E"_qs + address + u"\u201C nije ispravna web adresa."_qs;
        return a;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         redirects == Redirects::Follow ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                        : QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"QEL Pro+ "_qs + common::VerzijaPrograma());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);

    a.client = std::make_unique<QNetworkAccessManager>();
    a.reply = a.client->get(request);
    return a;
}

// Waits in a local event loop until the reply ends. When the program quits meanwhile, the
// request is abandoned and counts as failed.
void wait(Answer& a)
{
    if (!a.reply) return;
    if (!a.reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(a.reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    a.finished = a.reply->isFinished();
    if (!a.finished) a.reply->abort();
}

void pause(int ms)
{
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The message for a GET that did not deliver the body.
QString failure(const Answer& a, const QString& url)
{
    if (!a.badUrl.isEmpty()) return a.badUrl;
    if (!a.finished) return u"Zahtjev prema adresi \u201E"_qs + url + u"\u201C je prekinut."_qs;
    if (a.timedOut()) return u"Poslužitelj na adresi \u201E"_qs + url + u"\u201C nije odgovorio na vrijeme."_qs;
    if (a.reply->error() != QNetworkReply::NoError)
        return u"Zahtjev prema poslužitelju nije uspio:\n"_qs + a.reply->errorString();
    // An answer the client takes as no error but that carries no body: a redirect not followed, 304.
    const QString reason = a.reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return u"Poslužitelj na adresi \u201E"_qs + url + u"\u201C nije poslao sadržaj (odgovor "_qs
           + QString::number(a.status()) + (reason.isEmpty() ? QString() : u" "_qs + reason) + u")."_qs;
}

QString decode(const QByteArray& body, const QNetworkReply& reply)
{
    const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString();
    for (const QString& part : type.split(u';')) {
        const QString p = part.trimmed();
        if (!p.startsWith(u"charset="_qs, Qt::CaseInsensitive)) continue;
        QString name = p.mid(8).trimmed();
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) name = name.mid(1, name.size() - 2);
        QStringDecoder decoder(name.toLatin1().constData());
        if (decoder.isValid()) return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

}  // namespace

void setErrorHandler(ErrorHandler handler)
{
    QMutexLocker lock(&g_handlerLock);
    g_handler = std::move(handler);
}

void prikaziGresku(const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        callHandler(text);
    else
        QMetaObject::invokeMethod(app, [text] { callHandler(text); }, Qt::QueuedConnection);
}

bool HttpGetStream(const QString& url, QByteArray& out, int timeoutMs)
{
    out.clear();
    Answer a = start(url, Redirects::Follow, timeoutMs);
    wait(a);
    if (!a.finished || a.reply->error() != QNetworkReply::NoError || a.status() != 200) return false;
    out = a.reply->readAll();
    return true;
}

bool HttpGetFile(const QString& url, const QString& fileName, int timeoutMs)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        prikaziGresku(u"Datoteku \u201E"_qs + fileName + u"\u201C nije moguće stvoriti:\n"_qs + file.errorString());
        return false;
    }
    Answer a = start(url, Redirects::None, timeoutMs);
    bool writeFailed = false;
    if (a.reply) {
        a.reply->setReadBufferSize(kFileReadBuffer);
        // Only the body of a 2xx answer belongs in the file; an error page is read and dropped.
        auto drain = [&] {
            if (!a.reply->isOpen()) return;   // aborted
            const QByteArray piece = a.reply->readAll();
            const int status = a.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (writeFailed || status < 200 || status >= 300 || piece.isEmpty()) return;
            if (file.write(piece) != piece.size()) {
                writeFailed = true;
                a.reply->abort();
            }
        };
        QObject::connect(a.reply, &QNetworkReply::readyRead, a.reply, drain);
        wait(a);
        if (a.finished) drain();
    }
    if (!writeFailed && !file.flush()) writeFailed = true;
    const QString writeError = file.errorString();
    file.close();
    if (writeFailed) {
        prikaziGresku(u"Zapisivanje u datoteku \u201E"_qs + fileName + u"\u201C nije uspjelo:\n"_qs + writeError);
        return false;
    }
    if (!a.ok2xx()) {
        prikaziGresku(failure(a, url));
        return false;
    }
    return true;
}

bool HttpsGetWait(const QString& url, QString& out, QString& error, int pauseMs, int timeoutMs)
{
    out.clear();
    error.clear();
    Answer a = start(url, Redirects::Follow, timeoutMs);
    wait(a);
    if (!a.ok2xx()) {
        error = failure(a, url);
        return false;
    }
    out = decode(a.reply->readAll(), *a.reply);
    pause(pauseMs);
    return true;
}

bool HttpsGetWait(const QString& url, QString& out, int pauseMs, int timeoutMs)
{
    QString error;
    if (HttpsGetWait(url, out, error, pauseMs, timeoutMs)) return true;
    prikaziGresku(error);
    return false;
}

}  // namespace net
