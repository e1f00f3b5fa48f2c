#include "db/Connection.h"

#include "db/Dataset.h"
#include "db/Driver.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <unordered_map>

namespace db {

// ---------------------------------------------------------------- parameters

QString ConnectionParams::odbcValue(const QString& v)
{
    // A value in braces may hold ";", "=" and "{". The driver ends it at the first "}" and does
    // not read a doubled one, so a "}" can never be part of it: odbcConnectionString() refuses it.
    return u'{' + v + u'}';
}

QString ConnectionParams::odbcConnectionString() const
{
    // Values typed by the user: one with "}" would end early and could add a keyword.
    const QList<QPair<QString, QString>> typed = {
        {QStringLiteral("Server"), server},   {QStringLiteral("Naziv baze"), database},
        {QStringLiteral("Korisničko ime"), user}, {QStringLiteral("Lozinka"), password},
        {QStringLiteral("Upravljački program"), driver},
    };
    for (const auto& [field, value] : typed)
        if (value.contains(u'}'))
            throw DbError(QStringLiteral("Polje „%1“ ne smije sadržavati znak „}“.").arg(field), DbError::Kind::CannotOpen);

    QStringList parts;
    parts << u"DRIVER="_qs + odbcValue(driver);
    parts << u"SERVER="_qs + odbcValue(server);
    parts << u"PORT="_qs + QString::number(port);
    parts << u"DATABASE="_qs + odbcValue(database);
    parts << u"UID="_qs + odbcValue(user);
    parts << u"PWD="_qs + odbcValue(password);
    parts << u"TDS_Version=7.4"_qs;
    parts << u"ClientCharset=UTF-8"_qs;
    if (!appName.isEmpty()) parts << u"APP="_qs + odbcValue(QString(appName).remove(u'}'));
    if (packetSize > 0) parts << u"PacketSize="_qs + QString::number(packetSize);
    if (encrypt) parts << u"Encryption=require"_qs;
    return parts.join(u';');
}

namespace {

bool isWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

bool isSpaceChar(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// `c` is the lower-case ASCII letter `lower` in any case ("ſ" counts as "s").
bool sameLetter(char16_t c, char16_t lower)
{
    return c == lower || c == lower - 32 || (lower == u's' && c == u'\u017f');
}

// `word` (lower case) stands in `s` as a whole word, in any case.
bool hasWord(QStringView s, QStringView word)
{
    const qsizetype n = s.size(), m = word.size();
    for (qsizetype i = 0; i + m <= n; ++i) {
        if (i > 0 && isWordChar(s[i - 1].unicode())) continue;
        qsizetype k = 0;
        while (k < m && sameLetter(s[i + k].unicode(), word[k].unicode())) ++k;
        if (k == m && (i + m == n || !isWordChar(s[i + m].unicode()))) return true;
    }
    return false;
}

}  // namespace

bool isReadOnlySql(const QString& sql)
{
    // The first word after leading white space and "--" comment lines.
    const QStringView s(sql);
    const qsizetype n = s.size();
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < n && isSpaceChar(s[i].unicode())) ++i;
    };
    skipSpace();
    while (i + 1 < n && s[i] == u'-' && s[i + 1] == u'-') {
        const qsizetype end = s.indexOf(u'\n', i + 2);
        if (end < 0) return false;
        i = end + 1;
        skipSpace();
    }
    qsizetype j = i;
    while (j < n && isWordChar(s[j].unicode())) ++j;
    const QStringView w = s.mid(i, j - i);
    const auto is = [&w](QStringView word) { return w.compare(word, Qt::CaseInsensitive) == 0; };
    if (is(u"select")) return !hasWord(s, u"into");   // SELECT ... INTO writes
    if (is(u"pragma") || is(u"values")) return true;
    if (is(u"with"))
        return !hasWord(s, u"insert") && !hasWord(s, u"update") && !hasWord(s, u"delete") && !hasWord(s, u"merge");
    return false;
}

// Values of columns holding secrets are not written to the trace.
static bool isSecretColumn(const QString& name)
{
    static const QStringList secret = {u"lozinka"_qs, u"pwd"_qs,  u"fpwd"_qs, u"password"_qs, u"mailpass"_qs,
                                       u"googletranslateapi"_qs, u"userpass"_qs, u"pass"_qs};
    return secret.contains(name.toLower());
}

// The column each placeholder ("?" or ":name", in order) belongs to: the name right before
// "= ?" (or <>, LIKE ...), or its place in the VALUES list of an INSERT with a column list;
// empty when the statement does not say.
static QList<QPair<QString, QString>> placeholderColumns(const QString& sql)
{
    static const QRegularExpression compared(u"[\\[\"]?(\\w+)[\\]\"]?\\s*(?:=|<>|!=|<=|>=|<|>|\\blike)\\s*$"_qs,
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insert(u"insert\\s+into\\s+[^(]*\\(([^)]*)\\)[^(]*?\\bvalues\\s*\\("_qs,
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList insertCols;
    qsizetype valuesAt = -1;
    if (const auto im = insert.match(sql); im.hasMatch()) {
        for (QString c : im.captured(1).split(u','))
            insertCols << c.remove(QRegularExpression(u"[\\[\\]\"\\s]"_qs));
        valuesAt = im.capturedEnd();
    }
    QList<QPair<QString, QString>> out;   // (parameter name or "", column)
    int depth = 0, item = 0;               // inside the VALUES list
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'') { quote = c; continue; }
        if (valuesAt >= 0 && i >= valuesAt) {
            if (c == u'(') ++depth;
            else if (c == u')') --depth;
            else if (c == u',' && depth == 0) ++item;
        }
        QString name;
        qsizetype end = i + 1;
        if (c == u':' && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_')
            && (i == 0 || (sql.at(i - 1) != u':' && !sql.at(i - 1).isLetterOrNumber()))) {
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_')) ++end;
            name = sql.mid(i + 1, end - i - 1);
        } else if (c != u'?') {
            continue;
        }
        QString column;
        if (const auto m = compared.match(QStringView(sql).left(i)); m.hasMatch()) column = m.captured(1);
        else if (valuesAt >= 0 && i >= valuesAt && depth == 0 && item < insertCols.size()) column = insertCols.at(item);
        out.append({name, column});
        i = end - 1;
    }
    return out;
}

// A value is shown unless it belongs to a column holding a secret, or to a column the
// statement does not name while a secret column is in it.
static bool statementHasSecret(const QString& sql)
{
    static const QRegularExpression word(u"\\w+"_qs);
    for (auto it = word.globalMatch(sql); it.hasNext();)
        if (isSecretColumn(it.next().captured())) return true;
    return false;
}

static QString traceValue(const QVariant& v) { return v.isNull() ? u"NULL"_qs : v.toString(); }

static QString traceParams(const QString& sql, const QVariantList& params)
{
    const auto cols = placeholderColumns(sql);
    const bool secretInside = statementHasSecret(sql);
    QStringList out;
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QString col = i < cols.size() ? cols.at(i).second : QString();
        const bool hide = col.isEmpty() ? secretInside : isSecretColumn(col);
        out << (col.isEmpty() ? QString::number(i + 1) : col) + u'=' + (hide ? u"***"_qs : traceValue(params.at(i)));
    }
    return out.join(u", "_qs);
}

static QString traceParams(const QString& sql, const QVariantMap& params)
{
    // A name is hidden when it is a secret's, or when one of its places is a secret column's
    // or a place the statement does not name while a secret column is in it.
    const bool secretInside = statementHasSecret(sql);
    QSet<QString> hidden;
    for (const auto& [name, col] : placeholderColumns(sql))
        if (!name.isEmpty() && (col.isEmpty() ? secretInside : isSecretColumn(col))) hidden.insert(name.toLower());
    QStringList out;
    for (auto it = params.begin(); it != params.end(); ++it) {
        const bool hide = isSecretColumn(it.key()) || hidden.contains(it.key().toLower());
        out << it.key() + u'=' + (hide ? u"***"_qs : traceValue(it.value()));
    }
    return out.join(u", "_qs);
}

// ---------------------------------------------------------------- statement cache

namespace {
struct CacheEntry {
    std::unique_ptr<Stmt> stmt;
    bool busy = false;
};
}  // namespace

struct StmtCache {
    std::unordered_map<QString, CacheEntry> entries;
    void clear() { entries.clear(); }
};

// A statement from the cache, marked busy while in use; a busy one is prepared afresh.
class Lease {
public:
    Lease(Driver* d, StmtCache& cache, const QString& sql)
    {
        auto it = cache.entries.find(sql);
        if (it != cache.entries.end() && !it->second.busy) {
            m_entry = &it->second;
            m_entry->busy = true;
            m_stmt = m_entry->stmt.get();
            m_stmt->clearBindings();
            return;
        }
        auto st = d->prepare(sql);
        if (it == cache.entries.end()) {
            if (cache.entries.size() > 200) cache.entries.clear();
            auto& e = cache.entries[sql];
            e.stmt = std::move(st);
            e.busy = true;
            m_entry = &e;
            m_stmt = e.stmt.get();
        } else {
            m_own = std::move(st);
            m_stmt = m_own.get();
        }
    }
    ~Lease()
    {
        if (m_stmt) m_stmt->finish();
        if (m_entry) m_entry->busy = false;
    }
    Stmt& operator*() { return *m_stmt; }
    Stmt* operator->() { return m_stmt; }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

private:
    CacheEntry* m_entry = nullptr;
    std::unique_ptr<Stmt> m_own;
    Stmt* m_stmt = nullptr;
};

// ---------------------------------------------------------------- connection

Connection::Connection(const QString& name, QObject* parent)
    : QObject(parent), m_name(name), m_cache(std::make_unique<StmtCache>())
{
}

Connection::~Connection()
{
    for (const auto& d : std::as_const(m_datasets))
        if (d) d->m_conn = nullptr;
    m_cache->clear();
    if (m_driver) m_driver->close();
}

// The parameters of one login: the password given, else the one its source gives now.
static ConnectionParams withPassword(const ConnectionParams& params)
{
    ConnectionParams login = params;
    if (login.password.isEmpty() && login.passwordSource) login.password = login.passwordSource();
    return login;
}

void Connection::open(const ConnectionParams& params)
{
    if (isOpen()) close();
    // The password lives only in `login`, for this call; params() never holds it.
    const ConnectionParams login = withPassword(params);
    m_params = params;
    m_params.password.clear();
    m_loginHadPassword = !login.password.isEmpty();
    emit beforeConnect();
    auto drv = params.backend == Backend::Sqlite ? makeSqliteDriver() : makeOdbcDriver(m_name);
    try {
        drv->open(login);
    } catch (const DbError& e) {
        trace(TraceKind::Error, e.message());
        emit error(e.message());
        throw;
    }
    m_cache->clear();
    m_driver = std::move(drv);
    m_wantOpen = true;
    m_inTransaction = false;
    trace(TraceKind::Connect, params.backend == Backend::Sqlite ? params.file : params.server + u'/' + params.database);
    emit afterConnect();
}

void Connection::close()
{
    const bool was = m_wantOpen;
    m_wantOpen = false;
    m_cache->clear();
    if (m_driver) {
        if (m_inTransaction) {
            try { m_driver->rollback(); } catch (const DbError&) {}
        }
        m_driver->close();
    }
    m_inTransaction = false;
    if (was) emit afterDisconnect();
}

bool Connection::isOpen() const { return m_driver && m_wantOpen && m_driver->isOpen(); }

bool Connection::reconnect()
{
    if (!m_driver) return false;
    m_cache->clear();
    m_inTransaction = false;
    try {
        m_driver->close();
        const ConnectionParams login = withPassword(m_params);
        // Without its password the login would only be refused (and counted by the server).
        if (m_loginHadPassword && login.password.isEmpty())
            throw DbError(QStringLiteral("Veza s bazom nije ponovno uspostavljena: lozinka za prijavu nije dostupna."),
                          DbError::Kind::CannotOpen);
        m_driver->open(login);
        trace(TraceKind::Connect, u"reconnect"_qs);
        return true;
    } catch (const DbError& e) {
        trace(TraceKind::Error, e.message());
        return false;
    }
}

void Connection::simulateLinkLoss()
{
    if (m_driver) m_driver->breakLink();
}

void Connection::ensureOpen() const
{
    if (!m_driver || !m_wantOpen) throw DbError(QStringLiteral("Veza s bazom nije otvorena. Spojite se na bazu pa ponovite radnju."), DbError::Kind::NotOpen);
    if (!m_driver->isOpen()) throw DbError(linkLostSentence(), DbError::Kind::ConnectionLost);
}

void Connection::fail(const DbError& e)
{
    trace(TraceKind::Error, e.message());
    emit error(e.message());
    throw e;
}

bool Connection::commitsOnServer() const { return m_params.backend == Backend::SqlServer; }

void Connection::guard(LossStage stage, bool retryable, const std::function<void()>& fn)
{
    bool sent = false;
    try {
        ensureOpen();
        sent = true;
        fn();
        return;
    } catch (const DbError& e) {
        if (!e.linkLost()) fail(e);
        const bool hadTransaction = m_inTransaction;
        emit connectionLost(stage);
        const bool back = reconnect();
        // Outside a transaction the server commits a write as it runs it: when the link went
        // after it was sent, the write may be stored.
        if (!retryable && !hadTransaction && sent && e.kind() == DbError::Kind::ConnectionLost && commitsOnServer())
            fail(commitUnknown(e));
        // Inside a transaction the earlier statements are gone with it: the owner of the
        // transaction decides. A write may have reached the server: it is not run again.
        if (!back || !retryable || hadTransaction) fail(e);
    }
    try {
        fn();
    } catch (const DbError& e2) {
        fail(e2);
    }
}

static QString traceOf(const QString& sql, const QVariantList& p) { return traceParams(sql, p); }
static QString traceOf(const QString& sql, const QVariantMap& p) { return traceParams(sql, p); }

template <typename P>
void Connection::run(const QString& sql, const P& params, const std::function<void(Stmt&)>& consume)
{
    ensureOpen();
    trace(TraceKind::Execute, sql);
    if (!params.isEmpty() && tracing()) trace(TraceKind::Params, traceOf(sql, params));
    Lease st(m_driver.get(), *m_cache, sql);
    bindAll(*st, params);
    st->exec();
    if (consume) consume(*st);
}

int Connection::executeRaw(const QString& sql, const QVariantList& params)
{
    int n = 0;
    run(sql, params, [&n](Stmt& st) { n = int(st.rowsAffected()); });
    return n;
}

void requireFinite(const QVariant& v)
{
    const int id = v.typeId();
    if ((id == QMetaType::Double || id == QMetaType::Float) && !std::isfinite(v.toDouble()))
        throw DbError(QStringLiteral("Naredba nije izvršena: jedna od vrijednosti nije ispravan broj."));
}

void Connection::bindAll(Stmt& st, const QVariantList& params)
{
    for (const QVariant& v : params) requireFinite(v);
    for (qsizetype i = 0; i < params.size(); ++i) st.bind(int(i), params.at(i));
}

void Connection::bindAll(Stmt& st, const QVariantMap& params)
{
    for (const QVariant& v : params) requireFinite(v);
    for (auto it = params.begin(); it != params.end(); ++it) st.bind(it.key(), it.value());
}

int Connection::execute(const QString& sql, const QVariantList& params, LossStage stage)
{
    int n = 0;
    guard(stage, isReadOnlySql(sql), [&] { n = executeRaw(sql, params); });
    return n;
}

int Connection::execute(const QString& sql, const QVariantMap& params)
{
    int n = 0;
    guard(LossStage::Execute, isReadOnlySql(sql),
          [&] { run(sql, params, [&n](Stmt& st) { n = int(st.rowsAffected()); }); });
    return n;
}

Columns describeColumns(const Stmt& st)
{
    return st.describe();
}

Columns Stmt::describe() const
{
    const Stmt& st = *this;
    Columns cols;
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) cols.append(st.columnName(i), st.columnType(i));
    return cols;
}

// The current row of a read, `n` values wide.
static Row currentRow(const Stmt& st, int n)
{
    Row r(n);
    st.values(r.data(), n);
    return r;
}

static ResultSet collect(Stmt& st)
{
    ResultSet rs;
    const int n = st.columnCount();
    rs.columns = describeColumns(st);
    while (st.next()) rs.rows.append(currentRow(st, n));
    return rs;
}

ResultSet Connection::query(const QString& sql, const QVariantList& params)
{
    return query(sql, params, isReadOnlySql(sql) ? LossStage::Open : LossStage::Execute);
}

ResultSet Connection::query(const QString& sql, const QVariantList& params, LossStage stage)
{
    ResultSet rs;
    guard(stage, isReadOnlySql(sql), [&] { run(sql, params, [&rs](Stmt& st) { rs = collect(st); }); });
    return rs;
}

ResultSet Connection::query(const QString& sql, const QVariantMap& params)
{
    const bool ro = isReadOnlySql(sql);
    ResultSet rs;
    guard(ro ? LossStage::Open : LossStage::Execute, ro, [&] { run(sql, params, [&rs](Stmt& st) { rs = collect(st); }); });
    return rs;
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    const ResultSet rs = query(sql, params);
    return rs.isEmpty() || rs.columns.count() == 0 ? QVariant() : rs.rows.first().value(0);
}

void Connection::read(const QString& sql, const QVariantMap& params, const std::function<void(const Columns&)>& columns,
                      const std::function<void(Row&&)>& row, LossStage stage)
{
    auto consume = [&](Stmt& st) {
        const int n = st.columnCount();
        columns(describeColumns(st));
        while (st.next()) row(currentRow(st, n));
        if (tracing()) trace(TraceKind::Fetch, sql);
    };
    guard(stage, isReadOnlySql(sql), [&] { run(sql, params, consume); });
}

void Connection::begin()
{
    guard(LossStage::Transaction, true, [&] {
        if (m_inTransaction) throw DbError(QStringLiteral("Transakcija je već započeta."));
        trace(TraceKind::Transaction, u"BEGIN"_qs);
        m_driver->begin();
        m_inTransaction = true;
    });
}

void Connection::commit()
{
    guard(LossStage::Transaction, false, [&] {
        trace(TraceKind::Transaction, u"COMMIT"_qs);
        try {
            m_driver->commit();
        } catch (const DbError& e) {
            // The COMMIT went out and its answer did not come back: the server may have committed.
            if (e.kind() == DbError::Kind::ConnectionLost && commitsOnServer()) throw commitUnknown(e);
            throw;
        }
        m_inTransaction = false;
    });
}

void Connection::rollback()
{
    m_inTransaction = false;
    if (!m_driver) return;
    trace(TraceKind::Transaction, u"ROLLBACK"_qs);
    try {
        m_driver->rollback();
    } catch (const DbError& e) {
        trace(TraceKind::Error, e.message());
    }
}

void Connection::transaction(const std::function<void()>& fn)
{
    begin();
    try {
        fn();
    } catch (...) {
        rollback();
        throw;
    }
    commit();
}

QList<Dataset*> Connection::datasets() const
{
    QList<Dataset*> out;
    for (const auto& d : m_datasets)
        if (d) out << d.data();
    return out;
}

int Connection::openByTag(int tag)
{
    int n = 0;
    for (Dataset* d : datasets()) {
        if (d->tagValue() != tag || d->isOpen()) continue;
        d->open();
        ++n;
    }
    return n;
}

void Connection::attach(Dataset* ds) { m_datasets.append(ds); }

void Connection::detach(Dataset* ds)
{
    m_datasets.removeIf([ds](const QPointer<Dataset>& p) { return !p || p.data() == ds; });
}

}  // namespace db
