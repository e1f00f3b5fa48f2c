#pragma once
// FTP sessions on libcurl: one control connection kept open between commands, plain FTP or
// explicit FTPS, passive or active, binary transfers with resume offsets.
//
// The network work runs on a worker thread that owns the curl handle. The public calls wait
// with a local event loop (the window stays responsive), run one after another in the order
// they were made, and throw net::FtpError with a message for the user. The signals arrive on
// the thread that owns the session (the interface thread), each call's signals before it returns.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace net {

struct FtpPostavke {            // from the connect dialog's profile and the last-used values
    QString host, user, password;
    QString port;               // text holding an integer ("21"); not a number -> error on open
    bool passive = true, tls = false;
};

class FtpError : public std::runtime_error {
public:
    explicit FtpError(const QString& m);
    FtpError(const QString& m, bool cancelled);
    QString message() const;
    bool cancelled() const { return m_cancelled; }   // the transfer was stopped by cancel()

private:
    bool m_cancelled = false;
};

// One entry of a folder listing (LIST), Unix or Windows (IIS) style.
struct FtpStavka {
    enum class Vrsta { Datoteka, Mapa, Veza };
    QString naziv;               // a link's name without its " -> target"
    Vrsta vrsta = Vrsta::Datoteka;
    qint64 velicina = 0;
    QDateTime promjena;          // invalid when the line has no readable date
};

// Nothing for a line that is no entry ("total 12") and for "." and "..". A Unix date without a
// year is taken in the year that puts it no later than tomorrow of `danas`.
std::optional<FtpStavka> parseListLine(const QString& line, const QDate& danas = QDate::currentDate());
QList<FtpStavka> parseListing(const QStringList& lines, const QDate& danas = QDate::currentDate());

class FtpSession : public QObject {
    Q_OBJECT
public:
    explicit FtpSession(QObject* parent = nullptr);
    ~FtpSession() override;

    // Opens the session (login, binary, the login folder); throws FtpError (host unreachable,
    // login refused, certificate problem named, ...) and then stays closed. An open session is
    // closed first.
    void open(const FtpPostavke& p);
    void close() noexcept;                 // errors ignored
    bool isOpen() const;
    bool certificateVerified() const;      // a TLS session whose server certificate passed validation

    // Remote paths: one starting with "/" is absolute, any other is relative to the current folder
    // (the login folder after open; cd changes it once the server accepted the folder).
    // cd("") goes back to the login folder.
    void cd(const QString& dir);
    QString currentDir() const;            // "" = the login folder
    QStringList list(const QString& dir = {});   // the lines of the folder listing (LIST)
    void mkdir(const QString& dir);
    void remove(const QString& file);
    void rmdir(const QString& dir);                // an empty folder
    // Renames a file or folder within its folder; `newName` is a plain name.
    void rename(const QString& path, const QString& newName);
    // The size of a remote file in bytes; -1 when there is no such file (or the server does not say).
    // `missing`, when given, tells the two apart: true only when the server said there is no such file.
    qint64 size(const QString& file, bool* missing = nullptr);
    // The folder the server put the session in at login, as it names it ("/"); "" when it did not say.
    QString entryDir() const;
    // Stops the upload, download or listing that is running or waiting (call it while the caller
    // waits, e.g. from a button): that call throws FtpError with cancelled() true. A download keeps
    // the bytes it has written, an upload leaves on the server what arrived. Later calls are unaffected.
    void cancel();
    // offset > 0: the remote file already holds the first `offset` bytes; the rest is appended.
    void upload(const QString& localFile, const QString& remoteFile, qint64 offset = 0);
    // offset > 0: the local file keeps its first `offset` bytes and the rest is fetched after them;
    // offset 0 replaces the local file. The local file is touched only once the server sends the file.
    void download(const QString& remoteFile, const QString& localFile, qint64 offset = 0);

    // Certificates trusted instead of the system's (a PEM file); empty = the system's store.
    void setCaFile(const QString& path);
    // Seconds to wait for the connection and for each server reply.
    // A transfer or listing that receives or sends no byte for `stallSeconds` fails.
    void setTimeouts(int connectSeconds, int responseSeconds, int stallSeconds = 60);

signals:
    void opened();
    void closed();
    void progress(qint64 done, qint64 total);
    void commandSent(const QString& line);          // the command as sent; PASS shown as "PASS ***"
    void responseReceived(const QStringList& lines);

private:
    struct Worker;
    void run(const std::function<void(Worker&)>& work);
    // One command (`naredba` + " " + the name) sent in the folder of `putanja`; `vrsta` names
    // what failed, `losNaziv` the message for a path without a valid last part. Returns the folder.
    QString uMapi(const QString& putanja, const char* naredba, int vrsta, const QString& losNaziv);
    QString resolve(const QString& path) const;

    QThread m_thread;
    QObject* m_context = nullptr;            // lives on m_thread; the work is queued to it
    std::unique_ptr<Worker> m_worker;        // used on m_thread only
    bool m_open = false;
    bool m_verified = false;
    QString m_cwd;
    QString m_entryDir;
    quint64 m_transfers = 0;                 // transfers started; cancel() stops those up to here
    QString m_caFile;
    int m_connectSeconds = 30;
    int m_responseSeconds = 60;
    int m_stallSeconds = 60;
};

// Opens the session unless it is open; `clearConversation` runs only when it was not open.
void SpojiFTP(FtpSession& s, const FtpPostavke& p, const std::function<void()>& clearConversation);
void ZatvoriFTP(FtpSession& s);   // close, errors ignored

}  // namespace net
