#pragma once
#include "db/Dialect.h"
#include "db/Errors.h"
#include "db/ResultSet.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

namespace db {

class Dataset;
class Driver;
class Stmt;

// Where in the work a lost connection was noticed; the data modules turn it into a text.
enum class LossStage { Unknown, Execute, Open, ApplyUpdates, ServiceInfo, Transaction, ApplySettings, Connect, Refresh };

// What the SQL trace reports.
enum class TraceKind { Prepare, Execute, Fetch, Error, Statement, Connect, Transaction, Service, Misc, Params };

struct ConnectionParams {
    Backend backend = Backend::Sqlite;
    // Embedded database
    QString file;
    bool readOnly = false;
    bool create = false;   // create the file when missing
    int busyTimeout = 5000;   // ms a statement waits while another program holds the file
    // Tables the file must have to be opened; checked before anything is written to it.
    QStringList requiredTables;
    // SQL Server (ODBC + FreeTDS)
    QString server;
    int port = 1433;
    QString database;
    QString user;
    QString password;   // used by open() for the login and not kept (see passwordSource)
    // Where the password comes from when the login is made again (reconnect, a second
    // connection opened with params()): asked at that moment, set by the owner of the password.
    std::function<QString()> passwordSource;
    QString appName;
    QString driver = QStringLiteral("FreeTDS");
    bool encrypt = true;   // the login and the data travel encrypted unless turned off explicitly
    int packetSize = 4096;
    int loginTimeout = 15;

    // The ODBC connection string, every value quoted as ODBC requires ({...}, "}" doubled).
    QString odbcConnectionString() const;
    static QString odbcValue(const QString& v);
};

// One open database: the embedded SQLite file or the shop's SQL Server.
// Every value reaches SQL as a bound parameter. Errors are thrown as DbError after the
// error() signal; a lost connection is reconnected and the operation run again only when
// it cannot have taken effect.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(const QString& name, QObject* parent = nullptr);
    ~Connection() override;

    const QString& name() const { return m_name; }
    void open(const ConnectionParams& params);   // throws DbError (CannotOpen) with a clear message
    void close();
    bool isOpen() const;
    bool reconnect();
    // What the connection was opened with, without the password.
    const ConnectionParams& params() const { return m_params; }
    const Dialect& dialect() const { return Dialect::of(m_params.backend); }
    Backend backend() const { return m_params.backend; }

    // Statements. Positional "?" or named ":name" placeholders.
    int execute(const QString& sql, const QVariantList& params = {}, LossStage stage = LossStage::Execute);
    int execute(const QString& sql, const QVariantMap& params);
    ResultSet query(const QString& sql, const QVariantList& params = {});
    ResultSet query(const QString& sql, const QVariantList& params, LossStage stage);
    ResultSet query(const QString& sql, const QVariantMap& params);
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Streams the rows of a read to `row`; `columns` is called once before the first row.
    void read(const QString& sql, const QVariantMap& params,
              const std::function<void(const Columns&)>& columns,
              const std::function<void(Row&&)>& row, LossStage stage = LossStage::Open);

    // Transactions (not nested). A link lost during the commit on SQL Server fails as
    // CommitUnknown (the server may have committed); on the embedded database as ConnectionLost.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Runs fn inside one transaction; rolls back and rethrows on any exception.
    void transaction(const std::function<void()>& fn);

    // SQL trace: called for every traced event while set.
    void setTrace(std::function<void(TraceKind, const QString&)> trace) { m_trace = std::move(trace); }
    bool tracing() const { return bool(m_trace); }
    void trace(TraceKind kind, const QString& text) const { if (m_trace) m_trace(kind, text); }

    // Datasets on this connection, in the order they were created.
    QList<Dataset*> datasets() const;
    // Opens every dataset whose module tag is `tag`, in that order; returns how many it opened.
    int openByTag(int tag);

    // Raw access for the embedded procedure layer and the engine's own fast paths.
    Driver* driver() const { return m_driver.get(); }

    // Lets a test break the link as a server would: the next statement finds it gone.
    void simulateLinkLoss();

    // Runs fn with this connection's error handling: an error is traced, signalled and thrown;
    // a lost link is reported, reconnected and fn run once more when `retryable` (it cannot
    // have taken effect) and no transaction was open. On SQL Server a write outside a
    // transaction whose link went after it was sent fails as CommitUnknown: the server may
    // have committed it.
    void guard(LossStage stage, bool retryable, const std::function<void()>& fn);
    // A statement without that handling, for owners of a transaction (Batch).
    int executeRaw(const QString& sql, const QVariantList& params);
    [[noreturn]] void fail(const DbError& e);

signals:
    void beforeConnect();
    void afterConnect();
    void afterDisconnect();
    void error(const QString& message);
    void connectionLost(db::LossStage stage);

private:
    friend class Dataset;
    void attach(Dataset* ds);
    void detach(Dataset* ds);
    void ensureOpen() const;
    // The server commits on its side: a link lost after the work was sent leaves its fate unknown.
    bool commitsOnServer() const;
    // Traces, binds and executes one statement; `consume` reads what it gave.
    template <typename P> void run(const QString& sql, const P& params, const std::function<void(Stmt&)>& consume);
    void bindAll(Stmt& st, const QVariantList& params);
    void bindAll(Stmt& st, const QVariantMap& params);

    QString m_name;
    std::unique_ptr<struct StmtCache> m_cache;
    ConnectionParams m_params;
    std::unique_ptr<Driver> m_driver;
    std::function<void(TraceKind, const QString&)> m_trace;
    QList<QPointer<Dataset>> m_datasets;
    bool m_inTransaction = false;
    bool m_wantOpen = false;
    bool m_loginHadPassword = false;   // a reconnect without one would only be refused
};

// Throws DbError for a number that is not finite (NaN, infinity): no statement gets one.
void requireFinite(const QVariant& v);

// True for statements that only read (SELECT, WITH ... SELECT): safe to run again.
bool isReadOnlySql(const QString& sql);

}  // namespace db
