#include "db/Dataset.h"

#include "db/StoredProc.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace db {

namespace {

bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The number toDouble() gives for the kinds the database reads, without converting.
inline bool readNumber(const QVariant& v, double& out)
{
    switch (v.typeId()) {
    case QMetaType::LongLong: out = double(*static_cast<const qlonglong*>(v.constData())); return true;
    case QMetaType::Double: out = *static_cast<const double*>(v.constData()); return true;
    case QMetaType::Int: out = double(*static_cast<const int*>(v.constData())); return true;
    default: return false;
    }
}

inline double toNumber(const QVariant& v)
{
    double x;
    return readNumber(v, x) ? x : v.toDouble();
}

// -1, 0, 1; nulls sort first. Numbers compare as numbers, everything else as text.
int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
    const bool na = a.isNull(), nb = b.isNull();
    if (na || nb) return na == nb ? 0 : na ? -1 : 1;
    if (isNumeric(a) && isNumeric(b)) {
        const double x = toNumber(a), y = toNumber(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (isNumeric(a) != isNumeric(b)) {
        bool ok1 = false, ok2 = false;
        const double x = a.toString().toDouble(&ok1), y = b.toString().toDouble(&ok2);
        if (ok1 && ok2) return x < y ? -1 : x > y ? 1 : 0;
    }
    return QString::compare(a.toString(), b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool na = a.isNull(), nb = b.isNull();
    if (na || nb) return na && nb;
    if (isNumeric(a) && isNumeric(b)) return toNumber(a) == toNumber(b);
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        if (isNumeric(a) || isNumeric(b)) return false;   // a text typed over a number is a change
        return a.toString() == b.toString();
    }
    return a == b;
}

// The ORDER BY clause at the end of a statement (outside parentheses and quotes), split off.
std::pair<QString, QString> splitOrderBy(const QString& sql)
{
    int depth = 0;
    QChar quote;
    qsizetype at = -1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') quote = c;
        else if (c == u'[') quote = u']';
        else if (c == u'(') ++depth;
        else if (c == u')') --depth;
        else if (depth == 0 && (c == u'o' || c == u'O') && sql.mid(i, 5).compare(u"order"_qs, Qt::CaseInsensitive) == 0
                 && (i == 0 || !sql.at(i - 1).isLetterOrNumber())) {
            static const QRegularExpression by(u"^order\\s+by\\b"_qs, QRegularExpression::CaseInsensitiveOption);
            if (by.match(sql.mid(i, 40)).hasMatch()) at = i;
        }
    }
    if (at < 0) return {sql.trimmed(), QString()};
    QString clause = sql.mid(at).trimmed();
    if (clause.endsWith(u';')) clause.chop(1);
    // Outside the derived table the columns have no table prefix.
    static const QRegularExpression prefix(u"\\b\\w+\\."_qs);
    clause.remove(prefix);
    return {sql.left(at).trimmed(), clause};
}

QString stripSemicolon(QString s)
{
    s = s.trimmed();
    while (s.endsWith(u';')) s.chop(1);
    return s;
}

}  // namespace

Dataset::Dataset(Connection* c, const QString& name, QObject* parent)
    : QObject(parent), m_connHolder(c), m_conn(c), m_name(name)
{
    setObjectName(name);
    if (m_conn) m_conn->attach(this);
}

Dataset::~Dataset()
{
    if (m_conn) m_conn->detach(this);
    if (m_master) m_master->m_details.removeIf([this](const QPointer<Dataset>& p) { return !p || p.data() == this; });
}

// ---------------------------------------------------------------- declaration

Dataset& Dataset::sql(const QString& s)
{
    m_sql = s;
    m_selectValid = false;
    return *this;
}
Dataset& Dataset::table(const QString& t)
{
    m_table = t;
    m_selectValid = false;
    if (m_updateTable.isEmpty()) m_updateTable = t;
    return *this;
}
Dataset& Dataset::procedure(const QString& p) { m_proc = p; return *this; }
Dataset& Dataset::updateTable(const QString& t)
{
    m_updateTable = t;
    m_tableColumns.clear();
    m_posted.clear();
    return *this;
}
Dataset& Dataset::key(const QString& f) { m_key = f; return *this; }
Dataset& Dataset::tag(int t) { m_tag = t; return *this; }
Dataset& Dataset::orderBy(const QString& o)
{
    m_orderBy = o;
    m_selectValid = false;
    return *this;
}
Dataset& Dataset::readOnly(bool ro) { m_readOnly = ro; return *this; }
Dataset& Dataset::refreshSql(const QString& s) { m_refreshSql = s; return *this; }
Dataset& Dataset::calcField(const QString& n)
{
    m_calcFields << n;
    m_posted.clear();
    return *this;
}

Dataset& Dataset::param(const QString& n, const QVariant& v)
{
    for (auto it = m_params.begin(); it != m_params.end(); ++it)
        if (it.key().compare(n, Qt::CaseInsensitive) == 0) { it.value() = v; return *this; }
    m_params.insert(n, v);
    return *this;
}

QVariant Dataset::paramValue(const QString& n) const
{
    for (auto it = m_params.begin(); it != m_params.end(); ++it)
        if (it.key().compare(n, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

Dataset& Dataset::linkOnInsert(const QString& masterField, const QString& detailField)
{
    m_insertLinks << Link{masterField, detailField};
    return *this;
}

Dataset& Dataset::master(Dataset* m, const QList<Link>& links, bool linkByParams)
{
    if (m_master) m_master->m_details.removeIf([this](const QPointer<Dataset>& p) { return !p || p.data() == this; });
    m_master = m;
    m_links = links;
    m_linkByParams = linkByParams;
    m_selectValid = false;
    if (m) m->m_details.append(this);
    return *this;
}

bool Dataset::isCalcField(const QString& f) const { return m_calcFields.contains(f, Qt::CaseInsensitive); }

const QVector<bool>& Dataset::postedColumns()
{
    if (m_posted.size() != m_columns.count()) {
        QSet<QString> table;
        for (const QString& t : std::as_const(m_tableColumns)) table.insert(t.toLower());
        m_posted.resize(m_columns.count());
        for (int c = 0; c < m_columns.count(); ++c) {
            const QString& n = m_columns.name(c);
            m_posted[c] = !isCalcField(n) && table.contains(n.toLower());
        }
    }
    return m_posted;
}

// ---------------------------------------------------------------- helpers

namespace {

// The same UTF-16 text (memo names are at most 24 units).
inline bool sameText(const char16_t* a, const QChar* b, qsizetype n)
{
    const auto* x = reinterpret_cast<const char*>(a);
    const auto* y = reinterpret_cast<const char*>(b);
    size_t bytes = size_t(n) * sizeof(char16_t);
    for (; bytes >= 8; bytes -= 8, x += 8, y += 8) {
        quint64 u, v;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        if (u != v) return false;
    }
    if (bytes >= 4) {
        quint32 u, v;
        std::memcpy(&u, x, 4);
        std::memcpy(&v, y, 4);
        if (u != v) return false;
        bytes -= 4, x += 4, y += 4;
    }
    if (bytes) {
        quint16 u, v;
        std::memcpy(&u, x, 2);
        std::memcpy(&v, y, 2);
        if (u != v) return false;
    }
    return true;
}

}  // namespace

inline int Dataset::col(const QString& field) const
{
    // Fields are mostly read in the same order row after row: the entry after the last one
    // found is tried first.
    constexpr int memoSize = int(std::tuple_size_v<decltype(m_columnMemo)>);
    static_assert((memoSize & (memoSize - 1)) == 0);
    const ColumnMemo& m = m_columnMemo[size_t(m_columnMemoHint)];
    const QChar* at = field.constData();
    if (m.where == at && m.length == field.size() && sameText(m.text, at, m.length)) {
        m_columnMemoHint = (m_columnMemoHint + 1) & (memoSize - 1);
        return m.column;
    }
    const int c = columnLookup(field);
    if (c < 0) throw DbError(QStringLiteral("%1: polje '%2' ne postoji.").arg(m_name, field));
    return c;
}

int Dataset::findColumn(const QString& field) const
{
    constexpr int memoSize = int(std::tuple_size_v<decltype(m_columnMemo)>);
    const ColumnMemo& m = m_columnMemo[size_t(m_columnMemoHint)];
    const QChar* at = field.constData();
    if (m.where == at && m.length == field.size() && sameText(m.text, at, m.length)) {
        m_columnMemoHint = (m_columnMemoHint + 1) & (memoSize - 1);
        return m.column;
    }
    return columnLookup(field);
}

int Dataset::columnLookup(const QString& field) const
{
    const QChar* at = field.constData();
    const qsizetype n = field.size();
    constexpr int memoSize = int(std::tuple_size_v<decltype(m_columnMemo)>);
    ColumnMemo* slot = nullptr;
    for (int i = 0; i < memoSize; ++i) {
        ColumnMemo& m = m_columnMemo[size_t(i)];
        if (m.where != at) continue;
        if (m.length == n && sameText(m.text, at, n)) {
            m_columnMemoHint = (i + 1) & (memoSize - 1);
            return m.column;
        }
        slot = &m;   // the same place holds other text now
        break;
    }
    const int c = m_columns.indexOf(field);
    if (c >= 0 && n <= qsizetype(std::size(m_columnMemo[0].text))) {
        if (!slot) {
            slot = &m_columnMemo[size_t(m_columnMemoNext)];
            m_columnMemoNext = (m_columnMemoNext + 1) % int(m_columnMemo.size());
        }
        slot->where = at;
        slot->length = int(n);
        slot->column = c;
        std::memcpy(slot->text, at, size_t(n) * sizeof(QChar));
    }
    return c;
}

void Dataset::requireOpen() const
{
    if (m_state == State::Inactive) throw DbError(QStringLiteral("%1: skup podataka nije otvoren.").arg(m_name));
}

void Dataset::requireWritable() const
{
    requireOpen();
    if (m_readOnly) throw DbError(QStringLiteral("%1: skup podataka je samo za čitanje.").arg(m_name));
}

QString Dataset::targetTable() const
{
    if (!m_updateTable.isEmpty()) return m_updateTable;
    if (!m_table.isEmpty()) return m_table;
    if (m_sql.isEmpty()) return {};
    // The first table of the FROM clause.
    static const QRegularExpression from(u"\\bfrom\\s+(?:dbo\\.)?\\[?(\\w+)\\]?"_qs, QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(m_sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

Row* Dataset::rowFor(int rowIdx)
{
    if (m_calcRow) return m_calcRow;
    if (rowIdx < 0) return nullptr;
    if (isEditing() && rowIdx == rowIndex()) return &m_buffer;
    return &m_rows[rowIdx];
}

inline const Row* Dataset::rowFor(int rowIdx) const
{
    // Reading shares the rows: no detach.
    if (m_calcRow) return m_calcRow;
    if (rowIdx < 0) return nullptr;
    if (isEditing() && rowIdx == rowIndex()) return &m_buffer;
    return &m_rows.at(rowIdx);
}

QList<QVariant> Dataset::linkValues() const
{
    QList<QVariant> out;
    if (!m_master) return out;
    const bool has = m_master->isOpen() && (m_master->recNo() >= 0);
    for (const auto& [mf, df] : m_links) out << (has && m_master->hasField(mf) ? m_master->value(mf) : QVariant());
    return out;
}

void Dataset::fire(Event e)
{
    auto it = m_handlers.find(e);
    if (it == m_handlers.end()) return;
    for (auto& h : it->second) h(*this);
}

void Dataset::fireChange(const QString& field)
{
    if (m_changes.empty()) return;
    auto it = withLowerKey(field, [this](const QString& key) { return m_changes.find(key); });
    if (it == m_changes.end()) return;
    for (auto& h : it->second) h(*this);
}

void Dataset::setState(State s)
{
    if (m_state == s) return;
    m_state = s;
    emit stateChanged(s);
}

// ---------------------------------------------------------------- reading

QString Dataset::selectText(QVariantMap& params) const
{
    params = m_params;
    const QList<QVariant> link = linkValues();
    if (m_master && m_linkByParams) {
        for (qsizetype i = 0; i < m_links.size(); ++i) params.insert(m_links.at(i).second, link.value(i));
    }
    const bool byFields = m_master && !m_linkByParams;
    if (byFields) {
        for (qsizetype i = 0; i < m_links.size(); ++i) params.insert(u"__m"_qs + QString::number(i), link.value(i));
    }
    const Dialect& d = m_conn->dialect();
    if (m_selectValid && m_selectBackend == d.backend() && m_selectWithMaster == byFields) return m_selectText;
    QStringList where;
    if (byFields) {
        for (qsizetype i = 0; i < m_links.size(); ++i)
            where << u"d."_qs + d.quoteIdent(m_links.at(i).second) + u" = :__m"_qs + QString::number(i);
    }
    QString text;
    if (!m_sql.isEmpty()) {
        if (where.isEmpty()) {
            text = m_sql;
        } else {
            const auto [body, order] = splitOrderBy(stripSemicolon(m_sql));
            text = u"SELECT * FROM ("_qs + body + u") d WHERE "_qs + where.join(u" AND "_qs) + (order.isEmpty() ? QString() : u' ' + order);
        }
    } else {
        text = u"SELECT * FROM "_qs + d.readTable(m_table, u"d"_qs);
        if (!where.isEmpty()) text += u" WHERE "_qs + where.join(u" AND "_qs);
        if (!m_orderBy.isEmpty()) text += u" ORDER BY "_qs + m_orderBy;
    }
    m_selectText = text;
    m_selectBackend = d.backend();
    m_selectWithMaster = byFields;
    m_selectValid = true;
    return text;
}

QString Dataset::rowText(QVariantMap& params, const QVariant& key) const
{
    params = m_params;
    params.insert(u"__key"_qs, key);
    const Dialect& d = m_conn->dialect();
    if (!m_refreshSql.isEmpty()) {
        QString s = m_refreshSql;
        const qsizetype q = s.indexOf(u'?');
        if (q >= 0) s.replace(q, 1, u":__key"_qs);
        else s.replace(QRegularExpression(u":key\\b"_qs, QRegularExpression::CaseInsensitiveOption), u":__key"_qs);
        return s;
    }
    if (!m_sql.isEmpty()) {
        const auto [body, order] = splitOrderBy(stripSemicolon(m_sql));
        Q_UNUSED(order);
        return u"SELECT * FROM ("_qs + body + u") d WHERE d."_qs + d.quoteIdent(m_key) + u" = :__key"_qs;
    }
    if (!m_table.isEmpty()) return u"SELECT * FROM "_qs + d.readTable(m_table) + u" WHERE "_qs + d.quoteIdent(m_key) + u" = :__key"_qs;
    return {};
}

void Dataset::readRows(const QString& sqlText, const QVariantMap& params, bool replaceColumns, QVector<Row>& out)
{
    const int calcCount = int(m_calcFields.size());
    QVector<int> map;   // source column -> our column (when not replacing)
    int width = 0;
    m_conn->read(
        sqlText, params,
        [&](const Columns& cols) {
            if (replaceColumns) {
                // The same columns as before (a dataset read again) keep what was learnt of them.
                bool same = m_columns.count() == cols.count() + calcCount;
                for (int i = 0; same && i < cols.count(); ++i) {
                    const ColumnType a = m_columns.type(i), b = cols.type(i);
                    same = a.kind == b.kind && a.length == b.length && m_columns.name(i) == cols.name(i);
                }
                if (!same) {
                    m_columns = cols;
                    for (const QString& n : std::as_const(m_calcFields)) m_columns.append(n);
                    forgetColumnMemo();
                }
                width = m_columns.count();
            } else {
                width = m_columns.count();
                map.resize(cols.count());
                // A column named as ours at the same place maps where our own name does.
                if (m_firstOfName.size() != m_columns.count()) {
                    m_firstOfName.resize(m_columns.count());
                    for (int i = 0; i < m_columns.count(); ++i) m_firstOfName[i] = m_columns.indexOf(m_columns.name(i));
                }
                for (int i = 0; i < cols.count(); ++i)
                    map[i] = i < m_columns.count() && cols.name(i) == m_columns.name(i) ? m_firstOfName.at(i)
                                                                                         : m_columns.indexOf(cols.name(i));
            }
        },
        [&](Row&& r) {
            if (replaceColumns) {
                if (calcCount) r.resize(width);
                out.append(std::move(r));
            } else {
                Row mapped(width);
                for (int i = 0; i < r.size() && i < map.size(); ++i)
                    if (map[i] >= 0) mapped[map[i]] = std::move(r[i]);
                out.append(std::move(mapped));
            }
        },
        replaceColumns && m_state == State::Inactive ? LossStage::Open : LossStage::Refresh);
}

void Dataset::load(bool keepPosition)
{
    Q_UNUSED(keepPosition);
    if (!m_conn) throw DbError(QStringLiteral("%1: nema veze s bazom.").arg(m_name), DbError::Kind::NotOpen);
    if (!m_proc.isEmpty()) {
        adopt(Read{m_proc, {}, procParams()}.run(*m_conn));
    } else {
        QVariantMap params;
        const QString text = selectText(params);
        QVector<Row> rows;
        readRows(text, params, true, rows);
        m_rows = std::move(rows);
    }
    rowsIn();
}

QVariantMap Dataset::procParams() const
{
    QVariantMap params = m_params;
    if (m_master && m_linkByParams) {
        const QList<QVariant> link = linkValues();
        for (qsizetype i = 0; i < m_links.size(); ++i) params.insert(m_links.at(i).second, link.value(i));
    }
    return params;
}

void Dataset::rowsIn()
{
    m_insertRow = -1;
    if (!m_calc.empty())
        for (int i = 0; i < m_rows.size(); ++i) computeCalc(i);
    m_lastLink = linkValues();
    rebuildView();
}

void Dataset::adopt(ResultSet&& rs)
{
    m_columns = std::move(rs.columns);
    for (const QString& n : std::as_const(m_calcFields)) m_columns.append(n);
    forgetColumnMemo();
    m_rows = std::move(rs.rows);
    if (!m_calcFields.isEmpty())
        for (Row& r : m_rows) r.resize(m_columns.count());
}

void Dataset::computeCalc(int rowIdx)
{
    if (m_calc.empty() || rowIdx < 0) return;
    Row* target = (isEditing() && rowIdx == rowIndex()) ? &m_buffer : &m_rows[rowIdx];
    Row* saved = m_calcRow;
    m_calcRow = target;
    try {
        for (auto& h : m_calc) h(*this);
    } catch (...) {
        m_calcRow = saved;
        throw;
    }
    m_calcRow = saved;
}

bool Dataset::passes(int rowIdx) const
{
    if (rowIdx == m_insertRow) return true;
    if (!m_filtered) return true;
    const Row& r = m_rows.at(rowIdx);
    if (m_filterFn && !m_filterFn(r, m_columns)) return false;
    if (m_filterTerms.empty()) return true;
    static const QVariant none;
    for (const auto& conj : m_filterTerms) {
        bool all = true;
        for (const FilterTerm& t : conj) {
            const QVariant& v = t.column >= 0 && t.column < r.size() ? r.at(t.column) : none;
            bool ok;
            switch (t.op) {
            case FilterTerm::IsNull: ok = v.isNull(); break;
            case FilterTerm::NotNull: ok = !v.isNull(); break;
            case FilterTerm::Like: ok = !v.isNull() && t.like.match(v.toString()).hasMatch(); break;
            default: {
                if (v.isNull()) {
                    ok = false;
                    break;
                }
                const int cmp = compareValues(v, t.value, true);
                ok = t.op == FilterTerm::Eq ? cmp == 0 : t.op == FilterTerm::Ne ? cmp != 0 : t.op == FilterTerm::Lt ? cmp < 0
                   : t.op == FilterTerm::Gt ? cmp > 0 : t.op == FilterTerm::Le ? cmp <= 0 : cmp >= 0;
            }
            }
            if (!ok) { all = false; break; }
        }
        if (all) return true;
    }
    return false;
}

void Dataset::rebuildView()
{
    // Each filter field's column, found once for the whole pass.
    for (const auto& conj : m_filterTerms)
        for (const FilterTerm& t : conj) t.column = m_columns.indexOf(t.field);
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        if (passes(i)) m_view.append(i);
}

// ---------------------------------------------------------------- open, close, refresh

void Dataset::open()
{
    if (isOpen()) return;
    fire(Event::BeforeOpen);
    load(false);
    opened();
}

Dataset::Read Dataset::beginOpen()
{
    if (!m_conn) throw DbError(QStringLiteral("%1: nema veze s bazom.").arg(m_name), DbError::Kind::NotOpen);
    fire(Event::BeforeOpen);
    Read r;
    if (m_proc.isEmpty()) {
        r.sql = selectText(r.params);
        return r;
    }
    r.procedure = m_proc;
    r.params = procParams();
    return r;
}

ResultSet Dataset::Read::run(Connection& c) const
{
    if (procedure.isEmpty()) return c.query(sql, params);
    StoredProc sp(c, procedure);
    for (auto it = params.begin(); it != params.end(); ++it) sp.in(it.key(), it.value());
    return sp.rows();
}

void Dataset::finishOpen(ResultSet rows)
{
    if (isOpen()) return;
    if (!m_conn) throw DbError(QStringLiteral("%1: nema veze s bazom.").arg(m_name), DbError::Kind::NotOpen);
    adopt(std::move(rows));
    rowsIn();
    opened();
}

void Dataset::opened()
{
    setState(State::Browse);
    emit modelReset();
    // The handlers after opening already see the first row.
    m_cur = m_view.isEmpty() ? -1 : 0;
    m_bof = m_eof = m_view.isEmpty();
    fire(Event::AfterOpen);
    setCurrent(m_cur, true);
}

void Dataset::close()
{
    if (!isOpen()) return;
    fire(Event::BeforeClose);
    if (isEditing()) cancel();
    m_rows.clear();
    m_view.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    setState(State::Inactive);
    emit modelReset();
    fire(Event::AfterClose);
    for (const auto& d : std::as_const(m_details))
        if (d) d->masterMoved();
}

void Dataset::refresh()
{
    requireOpen();
    if (isEditing()) post();
    const QVariant key = (!m_key.isEmpty() && m_cur >= 0 && hasField(m_key)) ? value(m_key) : QVariant();
    const int oldCur = m_cur;
    load(true);
    emit modelReset();
    int target = viewIndexOfKey(key);
    if (target < 0 && !m_view.isEmpty()) target = qBound(0, oldCur, int(m_view.size()) - 1);
    m_cur = target;
    m_bof = m_eof = m_view.isEmpty();
    fire(Event::AfterRefresh);
    setCurrent(target, true);
}

Dataset::Read Dataset::beginRefresh() const
{
    requireOpen();
    Read r;
    if (m_proc.isEmpty()) {
        r.sql = selectText(r.params);
        return r;
    }
    r.procedure = m_proc;
    r.params = procParams();
    return r;
}

void Dataset::finishRefresh(ResultSet rows)
{
    requireOpen();
    if (isEditing()) post();
    const QVariant key = (!m_key.isEmpty() && m_cur >= 0 && hasField(m_key)) ? value(m_key) : QVariant();
    const int oldCur = m_cur;
    adopt(std::move(rows));
    rowsIn();
    emit modelReset();
    int target = viewIndexOfKey(key);
    if (target < 0 && !m_view.isEmpty()) target = qBound(0, oldCur, int(m_view.size()) - 1);
    m_cur = target;
    m_bof = m_eof = m_view.isEmpty();
    fire(Event::AfterRefresh);
    setCurrent(target, true);
}

void Dataset::refreshRecord()
{
    requireOpen();
    const int idx = rowIndex();
    if (idx < 0 || m_key.isEmpty() || isEditing()) return;
    QVariantMap params;
    const QString text = rowText(params, value(m_key));
    if (text.isEmpty()) return;
    QVector<Row> rows;
    readRows(text, params, false, rows);
    if (rows.isEmpty()) {
        // The row is gone from the database.
        const int at = dropRow(idx);
        setCurrent(m_view.isEmpty() ? -1 : qMin(at, int(m_view.size()) - 1), true);
        return;
    }
    m_rows[idx] = rows.first();
    computeCalc(idx);
    emit rowChanged(m_cur);
    for (const auto& d : std::as_const(m_details))
        if (d) d->masterMoved();
}

// ---------------------------------------------------------------- navigation

void Dataset::setCurrent(int row, bool fireScroll)
{
    if (row >= m_view.size()) row = int(m_view.size()) - 1;
    m_cur = row;
    m_bof = m_eof = m_view.isEmpty();
    emit currentChanged(m_cur);
    if (fireScroll) fire(Event::AfterScroll);
    for (const auto& d : std::as_const(m_details))
        if (d) d->masterMoved();
}

void Dataset::moveTo(int row)
{
    requireOpen();
    if (m_view.isEmpty()) { m_bof = m_eof = true; return; }
    row = qBound(0, row, int(m_view.size()) - 1);
    if (row == m_cur) { m_bof = m_eof = false; return; }
    if (isEditing()) post();
    if (row >= m_view.size()) row = int(m_view.size()) - 1;
    setCurrent(row, true);
}

void Dataset::first()
{
    requireOpen();
    moveTo(0);
    m_bof = true;
    m_eof = m_view.isEmpty();
}

void Dataset::last()
{
    requireOpen();
    moveTo(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.isEmpty();
}

void Dataset::next()
{
    requireOpen();
    if (m_cur + 1 < m_view.size()) {
        moveTo(m_cur + 1);
        m_bof = false;
    } else {
        if (isEditing()) post();
        m_eof = true;
    }
}

void Dataset::prior()
{
    requireOpen();
    if (m_cur > 0) {
        moveTo(m_cur - 1);
        m_eof = false;
    } else {
        if (isEditing()) post();
        m_bof = true;
    }
}

bool Dataset::locate(const QString& field, const QVariant& value, bool caseInsensitive)
{
    return locate(QStringList{field}, QVariantList{value}, caseInsensitive);
}

bool Dataset::locate(const QStringList& fields, const QVariantList& values, bool caseInsensitive)
{
    requireOpen();
    QVector<int> cols;
    for (const QString& f : fields) cols << col(f);
    for (int i = 0; i < m_view.size(); ++i) {
        const Row& r = (isEditing() && i == m_cur) ? m_buffer : m_rows.at(m_view.at(i));
        bool all = true;
        for (qsizetype k = 0; k < cols.size() && all; ++k) all = compareValues(r.value(cols.at(k)), values.value(k), caseInsensitive) == 0;
        if (all) {
            moveTo(i);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- values

QVariant Dataset::value(const QString& field) const
{
    const int c = col(field);
    const Row* r = rowFor(rowIndex());
    return r && c < r->size() ? r->at(c) : QVariant();
}

QVariant Dataset::oldValue(const QString& field) const
{
    const int c = col(field);
    if (m_state == State::Edit) return m_original.value(c);
    if (m_state == State::Insert) return {};
    const int idx = rowIndex();
    return idx < 0 ? QVariant() : m_rows.at(idx).value(c);
}

QVariant Dataset::valueAt(int row, int column) const
{
    if (row < 0 || row >= m_view.size()) return {};
    const Row& r = (isEditing() && row == m_cur) ? m_buffer : m_rows.at(m_view.at(row));
    return column >= 0 && column < r.size() ? r.at(column) : QVariant();
}

QVariant Dataset::valueAt(int row, const QString& field) const { return valueAt(row, col(field)); }

void Dataset::setRaw(const QString& field, const QVariant& v)
{
    const int c = col(field);
    Row* r = rowFor(rowIndex());
    if (!r) throw DbError(QStringLiteral("%1: nema tekućeg zapisa.").arg(m_name));
    (*r)[c] = v;
    if (!m_calcRow) emit rowChanged(m_cur);
}

QString Dataset::fieldCaption(const QString& field) const
{
    if (m_captions.isEmpty()) return field;
    const QString caption = withLowerKey(field, [this](const QString& key) { return m_captions.value(key); });
    return caption.isEmpty() ? field : caption;
}

namespace {

QString charactersWord(int n)
{
    if (n % 10 == 1 && n % 100 != 11) return u"znak"_qs;
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return u"znaka"_qs;
    return u"znakova"_qs;
}

}  // namespace

void Dataset::checkValue(int c, QVariant& v) const
{
    if (v.isNull()) return;
    const ColumnType type = m_columns.type(c);
    const auto caption = [&] { return fieldCaption(m_columns.name(c)); };
    const int id = v.typeId();
    if ((id == QMetaType::Double || id == QMetaType::Float) && !std::isfinite(v.toDouble()))
        throw DbError(QStringLiteral("Polje „%1“: vrijednost nije ispravan broj.").arg(caption()));
    if (type.isNumber() && id == QMetaType::QString) {
        const QString text = v.toString();
        if (text.trimmed().isEmpty()) {
            v = QVariant();
            return;
        }
        double number = 0;
        if (!parseNumber(text, number))
            throw DbError(QStringLiteral("Polje „%1“ prima broj, a „%2“ nije broj.").arg(caption(), text.trimmed()));
        if (type.kind == ColumnType::Integer) {
            if (number != std::trunc(number) || std::abs(number) > 9.0e15)
                throw DbError(QStringLiteral("Polje „%1“ prima cijeli broj, a „%2“ nije cijeli broj.").arg(caption(), text.trimmed()));
            v = qint64(number);
        } else {
            v = number;
        }
        return;
    }
    if (type.kind == ColumnType::Text && type.length > 0 && id == QMetaType::QString) {
        const qsizetype n = v.toString().size();
        if (n > type.length)
            throw DbError(QStringLiteral("Polje „%1“ prima najviše %2 %3, a upisano je %4.")
                              .arg(caption()).arg(type.length).arg(charactersWord(type.length)).arg(n));
    }
}

void Dataset::set(const QString& field, const QVariant& v)
{
    const int c = col(field);
    if (isCalcField(field)) { setRaw(field, v); return; }
    requireWritable();
    QVariant val = v;
    // A value the column cannot take is refused before anything changes.
    checkValue(c, val);
    if (!isEditing()) edit();
    auto it = m_validators.empty() ? m_validators.end()
                                   : withLowerKey(field, [this](const QString& key) { return m_validators.find(key); });
    if (it != m_validators.end()) {
        for (auto& h : it->second) h(*this, val);
        checkValue(c, val);
    }
    m_buffer[c] = val;
    computeCalc(rowIndex());
    emit rowChanged(m_cur);
    fireChange(field);
}

bool Dataset::isModified(const QString& field) const
{
    const int c = col(field);
    if (m_state == State::Edit) return !sameValue(m_buffer.value(c), m_original.value(c));
    if (m_state == State::Insert) return !m_buffer.value(c).isNull();
    return false;
}

// ---------------------------------------------------------------- editing

void Dataset::edit()
{
    requireWritable();
    if (isEditing()) return;
    if (m_view.isEmpty()) { insert(); return; }
    fire(Event::BeforeEdit);
    m_original = m_rows.at(rowIndex());
    m_buffer = m_original;
    setState(State::Edit);
    fire(Event::AfterEdit);
}

void Dataset::insert()
{
    requireWritable();
    if (isEditing()) post();
    // The handlers before inserting may change the rows (a master posted, a detail read again):
    // the new row's place is taken after them.
    fire(Event::BeforeInsert);
    const int viewPos = m_cur < 0 ? 0 : m_cur;
    beginNewRow(m_view.isEmpty() ? int(m_rows.size()) : m_view.at(viewPos), viewPos);
}

void Dataset::append()
{
    requireWritable();
    if (isEditing()) post();
    fire(Event::BeforeInsert);
    beginNewRow(int(m_rows.size()), int(m_view.size()));
}

void Dataset::beginNewRow(int rowIdx, int viewPos)
{
    const int oldCur = m_cur;
    const bool oldBof = m_bof, oldEof = m_eof;
    emit rowsAboutToBeInserted(viewPos);
    m_rows.insert(rowIdx, Row(m_columns.count()));
    m_insertRow = rowIdx;
    rebuildView();
    m_buffer = Row(m_columns.count());
    m_original = m_buffer;
    m_cur = int(m_view.indexOf(rowIdx));
    m_bof = m_eof = false;
    setState(State::Insert);
    emit rowsInserted(m_cur);
    emit currentChanged(m_cur);
    try {
        // The detail side of a link takes the master's value. A link by parameters names
        // parameters, not fields: there the fields are those declared by linkOnInsert().
        if (m_master) {
            const bool has = m_master->isOpen() && m_master->recNo() >= 0;
            if (!m_linkByParams) {
                const QList<QVariant> link = linkValues();
                for (qsizetype i = 0; i < m_links.size(); ++i)
                    if (hasField(m_links.at(i).second)) m_buffer[col(m_links.at(i).second)] = link.value(i);
            }
            for (const auto& [mf, df] : std::as_const(m_insertLinks))
                if (hasField(df)) m_buffer[col(df)] = has && m_master->hasField(mf) ? m_master->value(mf) : QVariant();
        }
        fire(Event::NewRecord);
        computeCalc(rowIdx);
        fire(Event::AfterInsert);
    } catch (...) {
        // A failed insert leaves the rows, the current row and the state as they were.
        if (m_state == State::Insert && m_insertRow >= 0) {
            const int at = m_cur;
            emit rowsAboutToBeRemoved(at);
            m_rows.remove(m_insertRow);
            m_insertRow = -1;
            m_buffer.clear();
            m_original.clear();
            rebuildView();
            setState(State::Browse);
            emit rowsRemoved(at);
            m_cur = oldCur;
            m_bof = oldBof;
            m_eof = oldEof;
            emit currentChanged(m_cur);
        }
        throw;
    }
    fire(Event::AfterScroll);
}

void Dataset::post()
{
    requireOpen();
    if (!isEditing()) return;
    fire(Event::BeforePost);
    const QString tbl = targetTable();
    if (tbl.isEmpty()) throw DbError(QStringLiteral("%1: nema tablice u koju se zapis sprema.").arg(m_name));
    if (m_key.isEmpty() && m_state == State::Edit) throw DbError(QStringLiteral("%1: nema ključnog polja.").arg(m_name));
    const Dialect& d = m_conn->dialect();
    loadTableColumns(tbl);
    const int idx = rowIndex();
    QStringList cols;
    QVariantList values;
    const QVector<bool>& posted = postedColumns();
    for (int c = 0; c < m_columns.count(); ++c) {
        if (!posted.at(c)) continue;
        static const QVariant nema;
        const QVariant& novo = c < m_buffer.size() ? m_buffer.at(c) : nema;
        const QVariant& staro = c < m_original.size() ? m_original.at(c) : nema;
        const bool changed = m_state == State::Insert ? !novo.isNull() : !sameValue(novo, staro);
        if (!changed) continue;
        // Values stored past set() (setRaw) are held to the same rules.
        checkValue(c, m_buffer[c]);
        cols << m_columns.name(c);
        values << m_buffer.at(c);
    }
    const bool inserting = m_state == State::Insert;
    // The statement of the last post is used again while it would be built the same.
    const auto text = [&](PostText& memo, const QString& key) -> const QString& {
        if (!memo.valid || memo.backend != d.backend() || memo.table != tbl || memo.key != key || memo.columns != cols) {
            memo.text = inserting ? d.insertReturning(tbl, cols, key) : d.update(tbl, cols, key);
            memo.backend = d.backend();
            memo.table = tbl;
            memo.key = key;
            memo.columns = cols;
            memo.valid = true;
        }
        return memo.text;
    };
    try {
        if (!inserting) {
            if (!cols.isEmpty()) {
                values << m_original.value(col(m_key));
                m_conn->execute(text(m_updateText, m_key), values, LossStage::ApplyUpdates);   // no row touched is not an error
            }
        } else {
            const bool returnsKey = !m_key.isEmpty() && m_tableColumns.contains(m_key, Qt::CaseInsensitive);
            const ResultSet rs = m_conn->query(text(m_insertText, returnsKey ? m_key : QString()), values, LossStage::ApplyUpdates);
            if (returnsKey && !rs.isEmpty() && hasField(m_key)) m_buffer[col(m_key)] = rs.value(0, 0);
        }
    } catch (const DbError& e) {
        for (auto& h : m_postErrors) h(*this, e);
        throw;
    }
    m_rows[idx] = m_buffer;
    m_insertRow = -1;
    setState(State::Browse);
    if (inserting && !m_key.isEmpty()) {
        // Read the new row back for the values the database filled in.
        QVariantMap params;
        const QString text = rowText(params, m_rows.at(idx).value(col(m_key)));
        if (!text.isEmpty()) {
            QVector<Row> rows;
            try {
                readRows(text, params, false, rows);
            } catch (const DbError&) {
                rows.clear();
            }
            if (!rows.isEmpty()) {
                Row& r = rows.first();
                for (int c = 0; c < r.size(); ++c)
                    if (r.at(c).isNull() && !m_rows.at(idx).at(c).isNull()) r[c] = m_rows.at(idx).at(c);
                m_rows[idx] = r;
            }
        }
    }
    computeCalc(idx);
    if (m_filtered) {
        rebuildView();
        m_cur = int(m_view.indexOf(idx));
        emit modelReset();
    }
    emit rowChanged(m_cur);
    fire(Event::AfterPost);
    for (const auto& det : std::as_const(m_details))
        if (det) det->masterMoved();
}

void Dataset::loadTableColumns(const QString& table)
{
    if (!m_tableColumns.isEmpty()) return;
    const ResultSet rs = m_conn->query(m_conn->dialect().tableColumns(), {table}, LossStage::ApplyUpdates);
    for (const Row& r : rs.rows) m_tableColumns << r.value(0).toString();
    m_posted.clear();
}

bool sameStoredValue(const QVariant& stored, const QVariant& sent)
{
    if (sameValue(stored, sent)) return true;
    if (stored.isNull() || sent.isNull()) return false;
    const auto isTime = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
    };
    if (isTime(stored) || isTime(sent)) {
        const auto time = [](const QVariant& v) {
            if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
            QDateTime t = v.toDateTime();
            if (!t.isValid()) t = QDateTime::fromString(v.toString(), Qt::ISODate);
            return t;
        };
        const QDateTime a = time(stored), b = time(sent);
        return a.isValid() && b.isValid() && qAbs(a.msecsTo(b)) < 1000;
    }
    bool ok1 = false, ok2 = false;
    const double x = stored.toString().toDouble(&ok1), y = sent.toString().toDouble(&ok2);
    return ok1 && ok2 && qAbs(x - y) <= 1e-9 * qMax(1.0, qAbs(y));
}

std::optional<bool> Dataset::storedHasEdit()
{
    if (m_state != State::Edit || !m_conn || m_key.isEmpty() || !hasField(m_key)) return std::nullopt;
    const QString tbl = targetTable();
    if (tbl.isEmpty()) return std::nullopt;
    loadTableColumns(tbl);
    const QVector<bool>& posted = postedColumns();
    QList<int> changed;
    for (int c = 0; c < m_columns.count(); ++c)
        if (posted.at(c) && !sameValue(m_buffer.value(c), m_original.value(c))) changed << c;
    if (changed.isEmpty()) return std::nullopt;
    QVariantMap params;
    const QString text = rowText(params, m_original.value(col(m_key)));
    if (text.isEmpty()) return std::nullopt;
    QVector<Row> rows;
    readRows(text, params, false, rows);
    if (rows.isEmpty()) return std::nullopt;
    for (int c : std::as_const(changed))
        if (!sameStoredValue(rows.first().value(c), m_buffer.value(c))) return false;
    return true;
}

Dataset::Snapshot Dataset::snapshot() const
{
    return {m_rows, m_view, m_cur, m_bof, m_eof, m_state, m_buffer, m_original, m_insertRow, m_params, m_lastLink};
}

void Dataset::restore(const Snapshot& s)
{
    m_rows = s.rows;
    m_view = s.view;
    m_cur = s.cur;
    m_bof = s.bof;
    m_eof = s.eof;
    m_buffer = s.buffer;
    m_original = s.original;
    m_insertRow = s.insertRow;
    m_params = s.params;
    m_lastLink = s.lastLink;
    emit modelReset();
    setState(s.state);
    emit currentChanged(m_cur);
}

void Dataset::postAll(const QList<Dataset*>& datasets)
{
    QList<Dataset*> editing;
    for (Dataset* d : datasets)
        if (d && d->isEditing()) editing << d;
    if (editing.isEmpty()) return;
    Connection* c = editing.first()->connection();
    // Everything a post may touch: the datasets and the details that follow them.
    QList<Dataset*> all;
    for (Dataset* d : datasets) {
        if (!d || !d->isOpen() || all.contains(d)) continue;
        all << d;
        for (const QPointer<Dataset>& x : d->m_details)
            if (x && x->isOpen() && !all.contains(x.data())) all << x.data();
    }
    std::vector<Snapshot> before;
    before.reserve(all.size());
    for (Dataset* d : all) before.push_back(d->snapshot());
    const auto postaj = [&] {
        for (Dataset* d : editing)
            if (d->isEditing()) d->post();
    };
    try {
        if (c->inTransaction()) postaj();
        else c->transaction(postaj);
    } catch (...) {
        for (qsizetype i = all.size() - 1; i >= 0; --i) all.at(i)->restore(before.at(size_t(i)));
        throw;
    }
}

void Dataset::cancel()
{
    if (!isEditing()) return;
    fire(Event::BeforeCancel);
    if (m_state == State::Insert) {
        const int at = m_cur;
        emit rowsAboutToBeRemoved(at);
        m_rows.remove(m_insertRow);
        m_insertRow = -1;
        // The view drops the row before anyone hears of the new state and reads the current row.
        rebuildView();
        setState(State::Browse);
        emit rowsRemoved(at);
        m_cur = -1;
        setCurrent(m_view.isEmpty() ? -1 : qMin(at, int(m_view.size()) - 1), false);
    } else {
        setState(State::Browse);
        emit rowChanged(m_cur);
    }
    m_buffer.clear();
    fire(Event::AfterCancel);
    fire(Event::AfterScroll);
}

void Dataset::remove()
{
    requireWritable();
    if (m_state == State::Insert) { cancel(); return; }
    if (m_state == State::Edit) cancel();
    const int idx = rowIndex();
    if (idx < 0) return;
    const QString tbl = targetTable();
    if (tbl.isEmpty() || m_key.isEmpty()) throw DbError(QStringLiteral("%1: zapis se ne može obrisati.").arg(m_name));
    // What the before-delete handlers write (rows that go with this one) and the delete
    // itself are one unit: a refused delete leaves those rows too.
    const auto before = m_handlers.find(Event::BeforeDelete);
    const bool ownTransaction = before != m_handlers.end() && !before->second.empty() && !m_conn->inTransaction();
    try {
        if (ownTransaction) m_conn->begin();
        fire(Event::BeforeDelete);
        m_conn->execute(m_conn->dialect().deleteRow(tbl, m_key), {m_rows.at(idx).value(col(m_key))}, LossStage::ApplyUpdates);
    } catch (const DbError& e) {
        if (ownTransaction && m_conn->inTransaction()) m_conn->rollback();
        for (auto& h : m_deleteErrors) h(*this, e);
        throw;
    } catch (...) {
        if (ownTransaction && m_conn->inTransaction()) m_conn->rollback();
        throw;
    }
    if (ownTransaction) m_conn->commit();
    const int at = dropRow(idx);
    fire(Event::AfterDelete);
    setCurrent(m_view.isEmpty() ? -1 : qMin(at, int(m_view.size()) - 1), true);
}

// ---------------------------------------------------------------- master-detail

void Dataset::masterMoved()
{
    if (!isOpen()) return;
    const QList<QVariant> link = linkValues();
    if (link.size() == m_lastLink.size()) {
        bool same = true;
        for (qsizetype i = 0; i < link.size() && same; ++i) same = sameValue(link.at(i), m_lastLink.at(i));
        if (same) return;
    }
    if (isEditing()) post();
    if (!m_master || !m_master->isOpen() || !m_conn || !m_conn->isOpen()) {
        // Nothing to follow (or nothing to read with): the detail is empty.
        m_rows.clear();
        m_view.clear();
        m_insertRow = -1;
        m_lastLink = link;
    } else {
        load(false);
    }
    emit modelReset();
    m_cur = -1;
    setCurrent(m_view.isEmpty() ? -1 : 0, true);
}

// ---------------------------------------------------------------- filter

void Dataset::setFilter(const QString& expression)
{
    // field op value [AND|OR field op value ...]; AND binds tighter than OR.
    static const QRegularExpression term(
        u"^\\s*\\[?(\\w+)\\]?\\s*(=|<>|!=|<=|>=|<|>|\\bLIKE\\b|\\bIS\\s+NOT\\s+NULL\\b|\\bIS\\s+NULL\\b)\\s*('(?:[^']|'')*'|-?\\d+(?:\\.\\d+)?|NULL)?\\s*"_qs,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression joiner(u"^(AND|OR)\\b"_qs, QRegularExpression::CaseInsensitiveOption);
    if (expression == m_filterText) {
        // The same text reads the same.
        if (m_filtered && isOpen()) setFiltered(true);
        return;
    }
    std::vector<std::vector<FilterTerm>> terms;
    if (!expression.trimmed().isEmpty()) {
        terms.emplace_back();
        QString rest = expression;
        for (;;) {
            const auto m = term.match(rest);
            if (!m.hasMatch()) throw DbError(QStringLiteral("%1: neispravan filter '%2'.").arg(m_name, expression));
            FilterTerm t;
            t.field = m.captured(1);
            QString op = m.captured(2).toUpper().simplified();
            const QString lit = m.captured(3);
            if (op == u"!=") op = u"<>"_qs;
            if (op == u"IS NULL" || (op == u"=" && lit.compare(u"NULL"_qs, Qt::CaseInsensitive) == 0)) op = u"ISNULL"_qs;
            else if (op == u"IS NOT NULL" || (op == u"<>" && lit.compare(u"NULL"_qs, Qt::CaseInsensitive) == 0)) op = u"NOTNULL"_qs;
            else if (lit.isEmpty()) throw DbError(QStringLiteral("%1: neispravan filter '%2'.").arg(m_name, expression));
            static const QHash<QString, FilterTerm::Op> ops = {
                {u"="_qs, FilterTerm::Eq},     {u"<>"_qs, FilterTerm::Ne},         {u"<"_qs, FilterTerm::Lt},
                {u">"_qs, FilterTerm::Gt},     {u"<="_qs, FilterTerm::Le},         {u">="_qs, FilterTerm::Ge},
                {u"LIKE"_qs, FilterTerm::Like}, {u"ISNULL"_qs, FilterTerm::IsNull}, {u"NOTNULL"_qs, FilterTerm::NotNull}};
            t.op = ops.value(op);
            if (lit.startsWith(u'\'')) t.value = lit.mid(1, lit.size() - 2).replace(u"''"_qs, u"'"_qs);
            else if (lit.contains(u'.')) t.value = lit.toDouble();
            else if (!lit.isEmpty() && lit.compare(u"NULL"_qs, Qt::CaseInsensitive) != 0) t.value = lit.toLongLong();
            if (t.op == FilterTerm::Like) {
                // Compiled once here, not for every row.
                QString pattern;
                for (const QChar ch : t.value.toString())
                    pattern += ch == u'%' ? u".*"_qs : ch == u'_' ? u"."_qs : QRegularExpression::escape(QString(ch));
                t.like = QRegularExpression(u'^' + pattern + u'$', QRegularExpression::CaseInsensitiveOption |
                                                                       QRegularExpression::DotMatchesEverythingOption);
                t.like.optimize();
            }
            terms.back().push_back(t);
            rest = rest.mid(m.capturedLength());
            if (rest.trimmed().isEmpty()) break;
            const auto j = joiner.match(rest);
            if (!j.hasMatch()) throw DbError(QStringLiteral("%1: neispravan filter '%2'.").arg(m_name, expression));
            if (j.captured(1).compare(u"OR"_qs, Qt::CaseInsensitive) == 0) terms.emplace_back();
            rest = rest.mid(j.capturedLength());
        }
    }
    m_filterTerms = std::move(terms);
    m_filterText = expression;
    if (m_filtered && isOpen()) setFiltered(true);
}

void Dataset::setFilterFunction(FilterFn fn)
{
    m_filterFn = std::move(fn);
    if (m_filtered && isOpen()) setFiltered(true);
}

int Dataset::dropRow(int rowIdx)
{
    const int at = m_cur;
    emit rowsAboutToBeRemoved(at);
    m_rows.remove(rowIdx);
    rebuildView();
    emit rowsRemoved(at);
    m_cur = -1;
    return at;
}

int Dataset::viewIndexOfKey(const QVariant& key) const
{
    const int kc = m_key.isEmpty() ? -1 : m_columns.indexOf(m_key);
    if (key.isNull() || kc < 0) return -1;
    for (int i = 0; i < m_view.size(); ++i)
        if (sameValue(m_rows.at(m_view.at(i)).value(kc), key)) return i;
    return -1;
}

void Dataset::setFiltered(bool on)
{
    if (isEditing()) post();
    const QVariant key = (!m_key.isEmpty() && m_cur >= 0 && hasField(m_key)) ? value(m_key) : QVariant();
    m_filtered = on;
    if (!isOpen()) return;
    rebuildView();
    emit modelReset();
    int target = viewIndexOfKey(key);
    if (target < 0 && !m_view.isEmpty()) target = 0;
    m_cur = -1;
    setCurrent(target, true);
}

}  // namespace db
