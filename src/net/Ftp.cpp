#include "net/Ftp.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace net {

FtpError::FtpError(const QString& m) : std::runtime_error(m.toStdString()) {}

FtpError::FtpError(const QString& m, bool cancelled) : std::runtime_error(m.toStdString()), m_cancelled(cancelled) {}

QString FtpError::message() const { return QString::fromStdString(what()); }

namespace {

[[noreturn]] void fail(const QString& m) { throw FtpError(m); }

// A CR, LF or NUL would end an FTP command early and start another one.
bool hasControlBreak(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0));
}

void checkRemoteName(const QString& path)
{
    if (hasControlBreak(path))
        fail(QStringLiteral("Naziv \"%1\" na poslužitelju sadrži nedopušten znak.").arg(path.simplified()));
}

// "a/./b/../c" -> "a/c"; ".." above a relative start is kept (the login folder may have a parent).
QString cleanPath(const QString& path)
{
    const bool absolute = path.startsWith(u'/');
    QStringList out;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u'.') continue;
        if (part == QLatin1String("..")) {
            if (!out.isEmpty() && out.last() != QLatin1String("..")) out.removeLast();
            else if (!absolute) out.append(part);
            continue;
        }
        out.append(part);
    }
    return (absolute ? QStringLiteral("/") : QString()) + out.join(u'/');
}

// The last component of a cleaned path and the folder holding it.
void splitPath(const QString& path, QString& folder, QString& name)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) {
        folder.clear();
        name = path;
    } else {
        folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
        name = path.mid(slash + 1);
    }
}

QString hostForUrl(const QString& host)
{
    return host.contains(u':') && !host.startsWith(u'[') ? u'[' + host + u']' : host;
}

// libcurl 7.87 and 7.88 open the data connection of active mode without TLS, which a TLS server
// refuses (fixed in 8.0).
bool activeTlsWorks()
{
    const unsigned v = curl_version_info(CURLVERSION_NOW)->version_num;
    return v < 0x075700 || v >= 0x080000;
}

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString certificateProblem(long verifyResult, const char* curlText, const QString& host)
{
    QString why;
    if (QByteArray(curlText).contains("host name")) verifyResult = 62;   // the name check failed
    switch (verifyResult) {
    case 0:    // the chain was trusted; the name check failed
    case 62:   // X509_V_ERR_HOSTNAME_MISMATCH
    case 64:   // X509_V_ERR_IP_ADDRESS_MISMATCH
        why = QStringLiteral("Certifikat FTP poslužitelja ne glasi na adresu %1").arg(host);
        break;
    case 2:    // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT
    case 18:   // X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT
    case 19:   // X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN
    case 20:   // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY
    case 21:   // X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE
        why = QStringLiteral("Certifikat FTP poslužitelja nije izdao pouzdan izdavač");
        break;
    case 9:    // X509_V_ERR_CERT_NOT_YET_VALID
        why = QStringLiteral("Certifikat FTP poslužitelja još ne vrijedi");
        break;
    case 10:   // X509_V_ERR_CERT_HAS_EXPIRED
        why = QStringLiteral("Certifikat FTP poslužitelja je istekao");
        break;
    case 23:   // X509_V_ERR_CERT_REVOKED
        why = QStringLiteral("Certifikat FTP poslužitelja je opozvan");
        break;
    default:
        why = QStringLiteral("Certifikat FTP poslužitelja nije prošao provjeru (greška %1)").arg(verifyResult);
        break;
    }
    return why + QStringLiteral("; veza nije uspostavljena.");
}

}  // namespace

// Everything here runs on the session's worker thread.
struct FtpSession::Worker {
    enum class Op { Open, Folder, Upload, Download, MakeFolder, Remove, RemoveFolder, Rename, Size };

    FtpSession* session = nullptr;
    CURL* h = nullptr;
    CURLM* multi = nullptr;   // holds the session's connection between requests
    bool quiet = false;
    // The server did not name its login folder: a connection kept between requests could not go
    // back to it, so every request logs in afresh and starts there.
    bool freshEach = false;

    QString host;
    int port = 21;
    QByteArray base;   // "ftp://host:port/"
    QByteArray user, password;
    bool passive = true, tls = false;
    QByteArray caFile;
    long connectSeconds = 30, responseSeconds = 60;
    long stallSeconds = 60;   // a transfer or listing with no byte for this long fails

    char error[CURL_ERROR_SIZE] = {};
    QStringList reply;       // lines of the reply being received
    QString lastReply;       // final line of the last complete reply
    curl_slist* commands = nullptr;

    // the current transfer
    QFile* source = nullptr;
    std::function<bool(const char*, qint64)> sink;
    qint64 progressOffset = 0;
    qint64 uploadTotal = -1;     // >= 0 while uploading
    qint64 lastDone = -1, lastTotal = -1;

    // cancel(): every transfer numbered up to cancelUpTo stops; `transfer` is the running one's
    // number (0 for requests that cannot be stopped).
    std::atomic<quint64> cancelUpTo{0};
    quint64 transfer = 0;
    bool reportProgress = true;
    bool stopped() const { return transfer != 0 && cancelUpTo.load() >= transfer; }

    ~Worker() { cleanup(); }

    template<class F>
    void post(F f)
    {
        if (!quiet) QMetaObject::invokeMethod(session, std::move(f), Qt::QueuedConnection);
    }

    void cleanup()
    {
        if (multi) curl_multi_cleanup(multi);   // says QUIT on a live connection
        if (h) curl_easy_cleanup(h);
        multi = nullptr;
        h = nullptr;
        flushReply();
    }

    // ---- the conversation ----------------------------------------------------------------

    void commandOut(const char* data, size_t size)
    {
        QString line = QString::fromUtf8(data, qsizetype(size));
        while (line.endsWith(u'\n') || line.endsWith(u'\r')) line.chop(1);
        if (line.startsWith(QLatin1String("PASS"), Qt::CaseInsensitive)
            && (line.size() == 4 || line.at(4) == u' '))
            line = QStringLiteral("PASS ***");
        post([s = session, line] { emit s->commandSent(line); });
    }

    void replyIn(const char* data, size_t size)
    {
        static const QRegularExpression finalLine(QStringLiteral("^\\d{3}( |$)"));
        const QString text = QString::fromUtf8(data, qsizetype(size));
        for (QString line : text.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.endsWith(u'\r')) line.chop(1);
            reply.append(line);
            if (finalLine.match(line).hasMatch()) {
                lastReply = line;
                flushReply();
            }
        }
    }

    void flushReply()
    {
        if (reply.isEmpty()) return;
        post([s = session, lines = reply] { emit s->responseReceived(lines); });
        reply.clear();
    }

    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
    {
        auto* w = static_cast<Worker*>(user);
        if (type == CURLINFO_HEADER_OUT) w->commandOut(data, size);
        else if (type == CURLINFO_HEADER_IN) w->replyIn(data, size);
        return 0;
    }

    // ---- transfers -----------------------------------------------------------------------

    static size_t onWrite(char* data, size_t size, size_t count, void* user)
    {
        auto* w = static_cast<Worker*>(user);
        const size_t n = size * count;
        if (w->stopped()) return 0;
        return w->sink && w->sink(data, qint64(n)) ? n : 0;
    }

    static size_t onRead(char* buffer, size_t size, size_t count, void* user)
    {
        auto* w = static_cast<Worker*>(user);
        if (w->stopped()) return CURL_READFUNC_ABORT;
        const qint64 n = w->source->read(buffer, qint64(size * count));
        return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
    }

    static int onSeek(void* user, curl_off_t offset, int origin)
    {
        auto* w = static_cast<Worker*>(user);
        return origin == SEEK_SET && w->source->seek(offset) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
    }

    static int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t ulNow)
    {
        auto* w = static_cast<Worker*>(user);
        qint64 done, total;
        if (w->uploadTotal >= 0) {
            done = w->progressOffset + ulNow;
            total = w->uploadTotal;
        } else {
            done = w->progressOffset + dlNow;
            total = dlTotal > 0 ? w->progressOffset + dlTotal : 0;
        }
        if (w->reportProgress && (done != w->lastDone || total != w->lastTotal)) {
            w->lastDone = done;
            w->lastTotal = total;
            w->post([s = w->session, done, total] { emit s->progress(done, total); });
        }
        return w->stopped() ? 1 : 0;
    }

    // ---- requests ------------------------------------------------------------------------

    // The settings every request of the session shares; the connection matches them and is reused.
    void prepare(const QByteArray& url)
    {
        curl_easy_reset(h);
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &Worker::onDebug);
        curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, connectSeconds);
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, responseSeconds);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallSeconds);
        curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, freshEach ? 1L : 0L);
        curl_easy_setopt(h, CURLOPT_FORBID_REUSE, freshEach ? 1L : 0L);
        curl_easy_setopt(h, CURLOPT_MAXAGE_CONN, 24L * 3600L);   // an idle session stays open
        curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);           // binary
        if (tls) {
            curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));   // the minimum
            curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
        }
        if (passive) {
            curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
            curl_easy_setopt(h, CURLOPT_FTP_SKIP_PASV_IP, 1L);
        } else {
            curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
        }
        source = nullptr;
        sink = nullptr;
        uploadTotal = -1;
        progressOffset = 0;
        lastDone = lastTotal = -1;
        transfer = 0;
    }

    void addCommand(const QString& command)
    {
        commands = curl_slist_append(commands, command.toUtf8().constData());
    }

    // `report`: the session's progress signal follows the transfer (a listing only watches for cancel()).
    void watchProgress(bool report = true)
    {
        reportProgress = report;
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Worker::onProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    }

    // Runs the request on the multi handle. The wait is capped at 20 ms: after a passive reply
    // libcurl may start the data connection without waking a longer wait (up to a second lost).
    CURLcode drive()
    {
        if (curl_multi_add_handle(multi, h) != CURLM_OK) return CURLE_FAILED_INIT;
        CURLcode rc = CURLE_OK;
        for (bool done = false; !done;) {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                rc = CURLE_FAILED_INIT;
                break;
            }
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg == CURLMSG_DONE && m->easy_handle == h) {
                    rc = m->data.result;
                    done = true;
                }
            }
            if (!done && running == 0) break;
            if (!done) curl_multi_poll(multi, nullptr, 0, 20, nullptr);
        }
        curl_multi_remove_handle(multi, h);
        return rc;
    }

    CURLcode perform()
    {
        error[0] = 0;
        lastReply.clear();
        const CURLcode rc = drive();
        flushReply();
        curl_slist_free_all(commands);
        commands = nullptr;
        sink = nullptr;
        source = nullptr;
        return rc;
    }

    QString serverSaid() const
    {
        return lastReply.size() > 4 && (lastReply.startsWith(u'4') || lastReply.startsWith(u'5'))
                   ? QStringLiteral(" Poslužitelj je odgovorio: %1").arg(lastReply)
                   : QString();
    }

    // The user's message for a failed request; `subject` is the remote path or local file concerned.
    QString message(CURLcode rc, Op op, const QString& subject) const
    {
        switch (rc) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral("Adresa FTP poslužitelja %1 nije pronađena.").arg(host);
        case CURLE_COULDNT_CONNECT:
            return QStringLiteral("FTP poslužitelj %1 nije dostupan na vratima %2.").arg(host).arg(port);
        case CURLE_OPERATION_TIMEDOUT:
            if (std::strstr(error, "too slow"))
                return QStringLiteral("Prijenos s FTP poslužiteljem %1 je zastao: %2 s nije stigao niti jedan bajt.")
                    .arg(host)
                    .arg(stallSeconds);
            return QStringLiteral("FTP poslužitelj %1 ne odgovara.").arg(host);
        case CURLE_LOGIN_DENIED:
            return QStringLiteral("FTP poslužitelj je odbio prijavu korisnika \"%1\".").arg(QString::fromUtf8(user));
        case CURLE_USE_SSL_FAILED:
            return QStringLiteral("FTP poslužitelj %1 ne podržava šifriranu vezu (TLS).").arg(host);
        case CURLE_PEER_FAILED_VERIFICATION: {
            long verify = 0;
            curl_easy_getinfo(h, CURLINFO_SSL_VERIFYRESULT, &verify);
            return certificateProblem(verify, error, host);
        }
        case CURLE_SSL_CACERT_BADFILE:
            return QStringLiteral("Popis pouzdanih izdavača certifikata se ne može pročitati; veza nije uspostavljena.");
        case CURLE_SSL_CONNECT_ERROR:
            return QStringLiteral("Šifrirana veza s FTP poslužiteljem %1 nije uspostavljena.").arg(host);
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return QStringLiteral("Veza s FTP poslužiteljem %1 je prekinuta.").arg(host);
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_ACCEPT_TIMEOUT:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_PORT_FAILED:
            return QStringLiteral("Podatkovna veza s FTP poslužiteljem nije uspostavljena"
                                  " (pokušajte s drugim načinom rada: pasivnim ili aktivnim).");
        case CURLE_REMOTE_ACCESS_DENIED: {
            QString folder = subject, name;
            if (op != Op::Folder) splitPath(subject, folder, name);
            return QStringLiteral("Mapa \"%1\" ne postoji na poslužitelju ili pristup nije dopušten.%2")
                .arg(folder, serverSaid());
        }
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
            return QStringLiteral("Datoteka \"%1\" ne postoji na poslužitelju ili se ne može preuzeti.%2")
                .arg(subject, serverSaid());
        case CURLE_UPLOAD_FAILED:
            return QStringLiteral("Poslužitelj nije primio datoteku \"%1\".%2").arg(subject, serverSaid());
        case CURLE_QUOTE_ERROR:
            if (op == Op::MakeFolder)
                return QStringLiteral("Mapa \"%1\" se ne može napraviti na poslužitelju.%2").arg(subject, serverSaid());
            if (op == Op::Remove)
                return QStringLiteral("Datoteka \"%1\" se ne može obrisati na poslužitelju.%2").arg(subject, serverSaid());
            if (op == Op::RemoveFolder)
                return QStringLiteral("Mapa \"%1\" se ne može obrisati na poslužitelju.%2").arg(subject, serverSaid());
            if (op == Op::Rename)
                return QStringLiteral("\"%1\" se ne može preimenovati na poslužitelju.%2").arg(subject, serverSaid());
            break;
        case CURLE_BAD_DOWNLOAD_RESUME:
            return QStringLiteral("Preuzimanje datoteke \"%1\" se ne može nastaviti: na poslužitelju je kraća"
                                  " od dijela koji je već preuzet.").arg(subject);
        case CURLE_WRITE_ERROR:
            return QStringLiteral("Lokalna datoteka \"%1\" se ne može zapisati.").arg(subject);
        case CURLE_READ_ERROR:
        case CURLE_ABORTED_BY_CALLBACK:
            return QStringLiteral("Lokalna datoteka \"%1\" se ne može pročitati.").arg(subject);
        case CURLE_PARTIAL_FILE:
            return QStringLiteral("Prijenos datoteke \"%1\" nije dovršen.").arg(subject);
        default:
            break;
        }
        return QStringLiteral("Greška u FTP vezi s poslužiteljem %1 (%2).%3").arg(host).arg(int(rc)).arg(serverSaid());
    }

    void check(CURLcode rc, Op op, const QString& subject) const
    {
        if (rc != CURLE_OK && stopped())
            throw FtpError(op != Op::Folder ? QStringLiteral("Prijenos datoteke \"%1\" je prekinut.").arg(subject)
                           : subject.isEmpty()  ? QStringLiteral("Čitanje sadržaja početne mape je prekinuto.")
                                                : QStringLiteral("Čitanje sadržaja mape \"%1\" je prekinuto.").arg(subject),
                           true);
        if (rc != CURLE_OK) fail(message(rc, op, subject));
    }

    // ---- URLs ----------------------------------------------------------------------------

    // A cleaned path as a URL path: "%2F" marks an absolute path, anything else is relative to
    // the login folder.
    QByteArray url(const QString& path, bool folder) const
    {
        QByteArray u = base;
        if (path.startsWith(u'/')) u += "%2F";
        QByteArrayList parts;
        for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) parts.append(QUrl::toPercentEncoding(part));
        u += parts.join('/');
        if (folder && !parts.isEmpty()) u += '/';
        return u;
    }
};

FtpSession::FtpSession(QObject* parent)
    : QObject(parent), m_worker(std::make_unique<Worker>())
{
    initCurl();
    m_worker->session = this;
    m_thread.setObjectName(QStringLiteral("ftp"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

FtpSession::~FtpSession()
{
    m_thread.quit();
    m_thread.wait();
    delete m_context;
    m_worker->quiet = true;
    m_worker->cleanup();
}

void FtpSession::run(const std::function<void(Worker&)>& work)
{
    struct State {
        bool done = false;
        QString error;
        bool cancelled = false;
        QEventLoop* loop = nullptr;
    };
    auto state = std::make_shared<State>();
    QObject here;   // the caller's thread: the answer comes back to it
    Worker* w = m_worker.get();
    QMetaObject::invokeMethod(
        m_context,
        [w, work, state, target = &here] {
            QString error;
            bool cancelled = false;
            try {
                work(*w);
            } catch (const FtpError& e) {
                error = e.message();
                cancelled = e.cancelled();
            } catch (const std::exception&) {
                error = QStringLiteral("Greška u FTP vezi.");
            }
            QMetaObject::invokeMethod(
                target,
                [state, error, cancelled] {
                    state->done = true;
                    state->error = error;
                    state->cancelled = cancelled;
                    if (state->loop) state->loop->quit();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    QEventLoop loop;
    state->loop = &loop;
    while (!state->done) loop.exec();
    state->loop = nullptr;
    if (!state->error.isEmpty()) throw FtpError(state->error, state->cancelled);
}

void FtpSession::open(const FtpPostavke& p)
{
    if (m_open) close();
    m_verified = false;
    m_cwd.clear();

    const QString host = p.host.trimmed();
    static const QRegularExpression hostChars(QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[\\w.:-]+)$"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    if (host.isEmpty()) fail(QStringLiteral("Adresa FTP poslužitelja nije upisana."));
    if (!hostChars.match(host).hasMatch())
        fail(QStringLiteral("Adresa FTP poslužitelja \"%1\" nije valjana.").arg(host.simplified()));
    bool isNumber = false;
    const int port = p.port.trimmed().toInt(&isNumber, 10);
    if (!isNumber || port < 1 || port > 65535)
        fail(QStringLiteral("Vrata FTP poslužitelja moraju biti broj od 1 do 65535, a upisano je \"%1\".")
                 .arg(p.port.simplified()));
    if (hasControlBreak(p.user) || hasControlBreak(p.password))
        fail(QStringLiteral("Korisničko ime ili lozinka za FTP sadrže nedopušten znak."));
    if (p.tls && !p.passive && !activeTlsWorks())
        fail(QStringLiteral("Aktivni način rada sa šifriranom vezom (TLS) ova inačica biblioteke libcurl ne podržava;"
                            " uključite pasivni način rada."));

    bool verified = false;
    QString entry;
    const QString caFile = m_caFile;
    const long connectSeconds = m_connectSeconds, responseSeconds = m_responseSeconds, stallSeconds = m_stallSeconds;
    run([&](Worker& w) {
        w.cleanup();
        w.freshEach = false;
        w.host = host;
        w.port = port;
        w.base = "ftp://" + hostForUrl(host).toUtf8() + ':' + QByteArray::number(port) + '/';
        w.user = p.user.toUtf8();
        w.password = p.password.toUtf8();
        w.passive = p.passive;
        w.tls = p.tls;
        w.caFile = QFile::encodeName(caFile);
        w.connectSeconds = connectSeconds;
        w.responseSeconds = responseSeconds;
        w.stallSeconds = stallSeconds;
        w.h = curl_easy_init();
        w.multi = curl_multi_init();
        if (!w.h || !w.multi) fail(QStringLiteral("FTP veza se ne može pripremiti."));
        w.prepare(w.base);
        curl_easy_setopt(w.h, CURLOPT_NOBODY, 1L);
        w.addCommand(QStringLiteral("TYPE I"));
        curl_easy_setopt(w.h, CURLOPT_QUOTE, w.commands);
        const CURLcode rc = w.perform();
        if (rc != CURLE_OK) {
            const QString m = w.message(rc, Worker::Op::Open, QString());
            w.cleanup();
            fail(m);
        }
        long verify = -1;
        curl_easy_getinfo(w.h, CURLINFO_SSL_VERIFYRESULT, &verify);
        verified = p.tls && verify == 0;
        const char* path = nullptr;
        if (curl_easy_getinfo(w.h, CURLINFO_FTP_ENTRY_PATH, &path) == CURLE_OK && path)
            entry = QString::fromUtf8(path);
        if (entry.isEmpty()) {
            // The login's connection would stay in the folder of the next request.
            curl_multi_cleanup(w.multi);
            w.multi = curl_multi_init();
            w.freshEach = true;
            if (!w.multi) fail(QStringLiteral("FTP veza se ne može pripremiti."));
        }
    });
    m_verified = verified;
    m_entryDir = entry;
    m_open = true;
    emit opened();
}

void FtpSession::close() noexcept
{
    // What runs now stops first: closing never waits behind a stalled transfer.
    m_worker->cancelUpTo.store(m_transfers);
    try {
        run([](Worker& w) { w.cleanup(); });
    } catch (...) {
    }
    m_verified = false;
    m_cwd.clear();
    m_entryDir.clear();
    if (m_open) {
        m_open = false;
        emit closed();
    }
}

bool FtpSession::isOpen() const { return m_open; }

bool FtpSession::certificateVerified() const { return m_verified; }

QString FtpSession::currentDir() const { return m_cwd; }

QString FtpSession::entryDir() const { return m_entryDir; }

void FtpSession::cancel() { m_worker->cancelUpTo.store(m_transfers); }

void FtpSession::setCaFile(const QString& path) { m_caFile = path; }

void FtpSession::setTimeouts(int connectSeconds, int responseSeconds, int stallSeconds)
{
    m_connectSeconds = qMax(1, connectSeconds);
    m_responseSeconds = qMax(1, responseSeconds);
    m_stallSeconds = qMax(1, stallSeconds);
}

QString FtpSession::resolve(const QString& path) const
{
    checkRemoteName(path);
    if (path.startsWith(u'/') || m_cwd.isEmpty()) return cleanPath(path);
    return cleanPath(m_cwd + u'/' + path);
}

namespace {
void needOpen(bool open)
{
    if (!open) fail(QStringLiteral("Veza s FTP poslužiteljem nije otvorena."));
}
}  // namespace

void FtpSession::cd(const QString& dir)
{
    needOpen(m_open);
    const QString target = dir.isEmpty() ? QString() : resolve(dir);
    run([&](Worker& w) {
        w.prepare(w.url(target, true));
        curl_easy_setopt(w.h, CURLOPT_NOBODY, 1L);
        w.check(w.perform(), Worker::Op::Folder, target);
    });
    m_cwd = target;
}

QStringList FtpSession::list(const QString& dir)
{
    needOpen(m_open);
    const QString target = resolve(dir);
    QByteArray listing;
    // Numbered as a transfer: cancel() stops a listing too.
    const quint64 transfer = ++m_transfers;
    run([&](Worker& w) {
        w.prepare(w.url(target, true));
        w.transfer = transfer;
        w.watchProgress(false);
        w.sink = [&listing](const char* data, qint64 n) {
            listing.append(data, n);
            return true;
        };
        curl_easy_setopt(w.h, CURLOPT_WRITEFUNCTION, &Worker::onWrite);
        curl_easy_setopt(w.h, CURLOPT_WRITEDATA, &w);
        w.check(w.perform(), Worker::Op::Folder, target);
    });
    QStringList lines;
    for (QString line : QString::fromUtf8(listing).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (!line.isEmpty()) lines.append(line);
    }
    return lines;
}

void FtpSession::mkdir(const QString& dir)
{
    uMapi(dir, "MKD", int(Worker::Op::MakeFolder), QStringLiteral("Naziv mape \"%1\" nije valjan.").arg(dir));
}

QString FtpSession::uMapi(const QString& putanja, const char* naredba, int vrsta, const QString& losNaziv)
{
    needOpen(m_open);
    const QString target = resolve(putanja);
    QString folder, name;
    splitPath(target, folder, name);
    if (name.isEmpty() || name == QLatin1String(".."))
        fail(losNaziv);
    run([&](Worker& w) {
        w.prepare(w.url(folder, true));
        curl_easy_setopt(w.h, CURLOPT_NOBODY, 1L);
        w.addCommand(QLatin1String(naredba) + u' ' + name);   // after the change to `folder`
        curl_easy_setopt(w.h, CURLOPT_POSTQUOTE, w.commands);
        w.check(w.perform(), Worker::Op(vrsta), target);
    });
    return folder;
}

void FtpSession::remove(const QString& file)
{
    uMapi(file, "DELE", int(Worker::Op::Remove), QStringLiteral("Naziv datoteke \"%1\" nije valjan.").arg(file));
}

void FtpSession::rmdir(const QString& dir)
{
    const QString folder =
        uMapi(dir, "RMD", int(Worker::Op::RemoveFolder), QStringLiteral("Naziv mape \"%1\" nije valjan.").arg(dir));
    const QString target = resolve(dir);
    if (m_cwd == target || m_cwd.startsWith(target + u'/')) m_cwd = folder;
}

void FtpSession::rename(const QString& path, const QString& newName)
{
    needOpen(m_open);
    const QString target = resolve(path);
    QString folder, name;
    splitPath(target, folder, name);
    checkRemoteName(newName);
    if (name.isEmpty() || name == QLatin1String(".."))
        fail(QStringLiteral("Naziv \"%1\" nije valjan.").arg(path));
    if (newName.isEmpty() || newName.contains(u'/') || newName == QLatin1String(".") || newName == QLatin1String(".."))
        fail(QStringLiteral("Novi naziv \"%1\" nije valjan.").arg(newName));
    run([&](Worker& w) {
        w.prepare(w.url(folder, true));
        curl_easy_setopt(w.h, CURLOPT_NOBODY, 1L);
        w.addCommand(QStringLiteral("RNFR ") + name);
        w.addCommand(QStringLiteral("RNTO ") + newName);
        curl_easy_setopt(w.h, CURLOPT_POSTQUOTE, w.commands);
        w.check(w.perform(), Worker::Op::Rename, target);
    });
}

qint64 FtpSession::size(const QString& file, bool* missing)
{
    if (missing) *missing = false;
    needOpen(m_open);
    const QString target = resolve(file);
    if (target.isEmpty() || target.endsWith(u'/'))
        fail(QStringLiteral("Naziv datoteke na poslužitelju nije upisan."));
    qint64 bytes = -1;
    run([&](Worker& w) {
        w.prepare(w.url(target, false));
        curl_easy_setopt(w.h, CURLOPT_NOBODY, 1L);   // SIZE, no transfer
        w.sink = [](const char*, qint64) { return true; };   // the size comes as a header line: not wanted
        curl_easy_setopt(w.h, CURLOPT_WRITEFUNCTION, &Worker::onWrite);
        curl_easy_setopt(w.h, CURLOPT_WRITEDATA, &w);
        curl_easy_setopt(w.h, CURLOPT_HEADERFUNCTION, &Worker::onWrite);
        curl_easy_setopt(w.h, CURLOPT_HEADERDATA, &w);
        const CURLcode rc = w.perform();
        if (rc == CURLE_REMOTE_FILE_NOT_FOUND) {
            if (missing) *missing = true;
            return;
        }
        w.check(rc, Worker::Op::Size, target);
        curl_off_t length = -1;
        if (curl_easy_getinfo(w.h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
            bytes = qint64(length);
    });
    return bytes;
}

void FtpSession::upload(const QString& localFile, const QString& remoteFile, qint64 offset)
{
    needOpen(m_open);
    const QString target = resolve(remoteFile);
    if (target.isEmpty() || target.endsWith(u'/'))
        fail(QStringLiteral("Naziv datoteke na poslužitelju nije upisan."));
    const quint64 transfer = ++m_transfers;
    run([&](Worker& w) {
        QFile file(localFile);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("Lokalna datoteka \"%1\" se ne može otvoriti.").arg(localFile));
        const qint64 size = file.size();
        if (offset < 0 || offset > size)
            fail(QStringLiteral("Slanje datoteke \"%1\" se ne može nastaviti: lokalna datoteka je kraća od"
                                " dijela koji je već poslan.").arg(localFile));
        w.prepare(w.url(target, false));
        w.transfer = transfer;
        w.source = &file;
        w.uploadTotal = size;
        w.progressOffset = offset;
        curl_easy_setopt(w.h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(w.h, CURLOPT_READFUNCTION, &Worker::onRead);
        curl_easy_setopt(w.h, CURLOPT_READDATA, &w);
        curl_easy_setopt(w.h, CURLOPT_SEEKFUNCTION, &Worker::onSeek);
        curl_easy_setopt(w.h, CURLOPT_SEEKDATA, &w);
        curl_easy_setopt(w.h, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
        // Resuming skips the first `offset` bytes of the file and appends the rest (APPE).
        if (offset > 0) curl_easy_setopt(w.h, CURLOPT_RESUME_FROM_LARGE, curl_off_t(offset));
        w.watchProgress();
        const CURLcode rc = w.perform();
        const bool localFault = (rc == CURLE_READ_ERROR || rc == CURLE_ABORTED_BY_CALLBACK) && !w.stopped();
        w.check(rc, Worker::Op::Upload, localFault ? localFile : target);
    });
}

void FtpSession::download(const QString& remoteFile, const QString& localFile, qint64 offset)
{
    needOpen(m_open);
    const QString target = resolve(remoteFile);
    if (target.isEmpty() || target.endsWith(u'/'))
        fail(QStringLiteral("Naziv datoteke na poslužitelju nije upisan."));
    if (offset < 0 || (offset > 0 && QFileInfo(localFile).size() < offset))
        fail(QStringLiteral("Preuzimanje datoteke \"%1\" se ne može nastaviti: lokalna datoteka je kraća od"
                            " dijela koji je već preuzet.").arg(localFile));
    const quint64 transfer = ++m_transfers;
    run([&](Worker& w) {
        QFile file(localFile);
        // Opened at the first byte (or at the end when there is none), so that a request the server
        // refuses leaves the local file as it was.
        auto openTarget = [&file, offset] {
            if (file.isOpen()) return true;
            if (offset == 0) return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            return file.open(QIODevice::ReadWrite) && file.resize(offset) && file.seek(offset);
        };
        w.prepare(w.url(target, false));
        w.transfer = transfer;
        w.progressOffset = offset;
        w.sink = [&](const char* data, qint64 n) { return openTarget() && file.write(data, n) == n; };
        curl_easy_setopt(w.h, CURLOPT_WRITEFUNCTION, &Worker::onWrite);
        curl_easy_setopt(w.h, CURLOPT_WRITEDATA, &w);
        if (offset > 0) curl_easy_setopt(w.h, CURLOPT_RESUME_FROM_LARGE, curl_off_t(offset));
        w.watchProgress();
        const CURLcode rc = w.perform();
        w.check(rc, Worker::Op::Download, rc == CURLE_WRITE_ERROR && !w.stopped() ? localFile : target);
        if (!openTarget() || !file.flush())
            fail(QStringLiteral("Lokalna datoteka \"%1\" se ne može zapisati.").arg(localFile));
    });
}

// ---- listings ------------------------------------------------------------------------------

std::optional<FtpStavka> parseListLine(const QString& line, const QDate& danas)
{
    // "drwxr-xr-x   2 owner group      4096 Jan 05 10:30 name" (the group may be missing)
    static const QRegularExpression unixLine(QStringLiteral(
        "^([-dlbcps])\\S{9}\\S*\\s+\\d+\\s+(?:\\S+\\s+){1,2}?(\\d+)\\s+([A-Za-z]{3})\\s+(\\d{1,2})\\s+"
        "(\\d{1,2}:\\d{2}|\\d{4})\\s(.*)$"));
    // "01-05-24  10:30AM       <DIR>          name" or "...   1234 name"
    static const QRegularExpression windows(QStringLiteral(
        "^(\\d{1,2})-(\\d{1,2})-(\\d{2}|\\d{4})\\s+(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])?\\s+(<DIR>|\\d+)\\s+(.*)$"));
    static const QStringList months = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                       QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                       QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                       QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    FtpStavka e;
    if (const auto m = unixLine.match(line); m.hasMatch()) {
        const QChar kind = m.captured(1).at(0);
        e.vrsta = kind == u'd' ? FtpStavka::Vrsta::Mapa : kind == u'l' ? FtpStavka::Vrsta::Veza : FtpStavka::Vrsta::Datoteka;
        e.velicina = m.captured(2).toLongLong();
        e.naziv = m.captured(6);
        if (e.vrsta == FtpStavka::Vrsta::Veza) {
            const qsizetype arrow = e.naziv.indexOf(QLatin1String(" -> "));
            if (arrow > 0) e.naziv.truncate(arrow);
        }
        const int month = int(months.indexOf(m.captured(3).toLower())) + 1;
        const int day = m.captured(4).toInt();
        const QString yearOrTime = m.captured(5);
        if (month > 0) {
            if (yearOrTime.contains(u':')) {
                const QTime t = QTime::fromString(yearOrTime.rightJustified(5, u'0'), QStringLiteral("hh:mm"));
                QDate d(danas.year(), month, day);
                if (d.isValid() && d > danas.addDays(1)) d = QDate(danas.year() - 1, month, day);
                if (d.isValid() && t.isValid()) e.promjena = QDateTime(d, t);
            } else {
                const QDate d(yearOrTime.toInt(), month, day);
                if (d.isValid()) e.promjena = QDateTime(d, QTime(0, 0));
            }
        }
    } else if (const auto w = windows.match(line); w.hasMatch()) {
        const bool folder = w.captured(7) == QLatin1String("<DIR>");
        e.vrsta = folder ? FtpStavka::Vrsta::Mapa : FtpStavka::Vrsta::Datoteka;
        e.velicina = folder ? 0 : w.captured(7).toLongLong();
        e.naziv = w.captured(8);
        int year = w.captured(3).toInt();
        if (w.captured(3).size() == 2) year += year < 70 ? 2000 : 1900;
        int hour = w.captured(4).toInt();
        const QString half = w.captured(6).toUpper();
        if (half == QLatin1String("PM") && hour < 12) hour += 12;
        if (half == QLatin1String("AM") && hour == 12) hour = 0;
        const QDate d(year, w.captured(1).toInt(), w.captured(2).toInt());
        const QTime t(hour, w.captured(5).toInt());
        if (d.isValid() && t.isValid()) e.promjena = QDateTime(d, t);
    } else {
        return std::nullopt;
    }
    if (e.naziv.isEmpty() || e.naziv == u'.' || e.naziv == QLatin1String("..")) return std::nullopt;
    return e;
}

QList<FtpStavka> parseListing(const QStringList& lines, const QDate& danas)
{
    QList<FtpStavka> out;
    for (const QString& line : lines)
        if (auto e = parseListLine(line, danas)) out.append(*e);
    return out;
}

void SpojiFTP(FtpSession& s, const FtpPostavke& p, const std::function<void()>& clearConversation)
{
    if (s.isOpen()) return;
    if (clearConversation) clearConversation();
    s.open(p);
}

void ZatvoriFTP(FtpSession& s) { s.close(); }

}  // namespace net
