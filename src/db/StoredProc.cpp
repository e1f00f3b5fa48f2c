/*
 * Runs a named procedure with named arguments against either backend. On SQLite the name is looked
 * up in a process-wide registry of C++ functions; on SQL Server the dialect writes a batch that is
 * prepared, bound and read through the driver. ProcArgs carries values both ways: callers fill it,
 * rows() sends it, and the in/out values and the return value are written back into it for out()
 * and returnValue(). Procedures for SQLite must be registered before rows() or exists() asks for
 * them.
 */
#include "db/StoredProc.h"

#include "db/Connection.h"
#include "db/Driver.h"

#include <QHash>

namespace db {

void ProcArgs::setIn(const QString& name, const QVariant& v)
{
    const QString k = name.toLower();
    // A name already declared in/out only gets its new value here; it does not join the inputs, so
    // it is bound once.
    if (!m_values.contains(k)) m_inNames << name;
    m_values.insert(k, v);
}

void ProcArgs::setInOut(const QString& name, const QVariant& v)
{
    const QString k = name.toLower();
    if (!hasOut(name)) m_outNames << name;
    m_values.insert(k, v);
}

bool ProcArgs::has(const QString& name) const { return m_values.contains(name.toLower()); }

QVariant ProcArgs::in(const QString& name) const { return m_values.value(name.toLower()); }

bool ProcArgs::hasOut(const QString& name) const
{
    for (const QString& n : m_outNames)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void ProcArgs::setOut(const QString& name, const QVariant& v)
{
    if (hasOut(name)) m_values.insert(name.toLower(), v);
}

QVariant ProcArgs::out(const QString& name) const { return hasOut(name) ? m_values.value(name.toLower()) : QVariant(); }

// ---------------------------------------------------------------- registry

static QHash<QString, EmbeddedProcedure>& registry()
{
    static QHash<QString, EmbeddedProcedure> r;
    return r;
}

QString ProcedureRegistry::normalise(const QString& name)
{
    // The suffix goes before the schema is looked for, and the brackets go last:
    // "[dbo].[PSifre];1" becomes "[dbo].[PSifre]", "[PSifre]", "PSifre" and finally "psifre".
    QString n = name.trimmed();
    const qsizetype semi = n.indexOf(u';');
    if (semi >= 0) n.truncate(semi);
    const qsizetype dot = n.lastIndexOf(u'.');
    if (dot >= 0) n = n.mid(dot + 1);
    n.remove(u'[').remove(u']');
    return n.toLower();
}

void ProcedureRegistry::add(const QString& name, EmbeddedProcedure proc) { registry().insert(normalise(name), std::move(proc)); }

void ProcedureRegistry::remove(const QString& name) { registry().remove(normalise(name)); }

// The pointer leads into the hash itself, so it must not be kept across a later add() or remove().
const EmbeddedProcedure* ProcedureRegistry::find(const QString& name)
{
    auto it = registry().constFind(normalise(name));
    return it == registry().cend() ? nullptr : &it.value();
}

// ---------------------------------------------------------------- call

QString nijeDostupnoNaUgradenoj()
{
    return QStringLiteral("Ova radnja nije dostupna na ugrađenoj bazi trgovine.");
}

StoredProc::StoredProc(Connection& c, const QString& name) : m_conn(c), m_name(name) {}

bool StoredProc::exists(Connection& c, const QString& name)
{
    if (c.backend() == Backend::Sqlite) return ProcedureRegistry::find(name) != nullptr;
    QString proc = name.trimmed();
    const qsizetype semi = proc.indexOf(u';');
    if (semi >= 0) proc.truncate(semi);
    if (!proc.contains(u'.')) proc.prepend(u"dbo."_qs);
    return c.scalar(u"SELECT CASE WHEN OBJECT_ID(?, 'P') IS NULL THEN 0 ELSE 1 END"_qs, {proc}).toInt() == 1;
}

ResultSet StoredProc::rows()
{
    ResultSet result;
    if (m_conn.backend() == Backend::Sqlite) {
        const EmbeddedProcedure* proc = ProcedureRegistry::find(m_name);
        if (!proc)
            m_conn.fail(DbError(nijeDostupnoNaUgradenoj(), DbError::Kind::Unavailable));
        m_conn.guard(LossStage::Execute, false, [&] {
            m_conn.trace(TraceKind::Execute, u"EXEC "_qs + m_name);
            result = ResultSet();
            // The procedure works on a copy, so if it throws, m_args still holds what it held
            // before the call.
            ProcArgs args = m_args;
            (*proc)(m_conn, args, result);
            m_args = args;
        });
        return result;
    }

    // SQL Server: outputs first, then inputs, bound in order; the last result set holds the outputs.
    const QStringList inputs = m_args.inputNames();
    const QStringList outputs = m_args.outputNames();
    QString name = m_name;
    const qsizetype semi = name.indexOf(u';');
    if (semi >= 0) name.truncate(semi);
    const QString sql = m_conn.dialect().procedureCall(name, inputs, outputs);
    m_conn.guard(LossStage::Execute, false, [&] {
        m_conn.trace(TraceKind::Execute, sql);
        auto st = m_conn.driver()->prepare(sql);
        int pos = 0;
        for (const QString& n : outputs + inputs) requireFinite(m_args.in(n));
        for (const QString& o : outputs) st->bind(pos++, m_args.in(o));
        for (const QString& i : inputs) st->bind(pos++, m_args.in(i));
        st->exec();
        QList<ResultSet> sets;
        do {
            // In a do-while, continue still evaluates the loop condition, so a result without
            // columns is passed over and the next one is fetched.
            if (st->columnCount() == 0) continue;
            ResultSet rs;
            rs.columns = describeColumns(*st);
            while (st->next()) {
                Row r(st->columnCount());
                for (int c = 0; c < r.size(); ++c) r[c] = st->value(c);
                rs.rows.append(std::move(r));
            }
            sets << rs;
        } while (odbcNextResult(st.get()));
        if (!sets.isEmpty()) {
            // With sets A, B and C, C supplies the outputs, A is returned and B is dropped; a
            // single set is taken as the outputs and the returned rows stay empty.
            const ResultSet last = sets.takeLast();
            if (!last.isEmpty()) {
                m_args.returnValue = last.value(0, u"RETURN_VALUE"_qs).toInt();
                // The values replace those that were sent, so a second rows() on this object sends
                // the outputs of the first as its in/out values.
                for (const QString& o : outputs) m_args.setOut(o, last.value(0, o));
            }
        }
        if (!sets.isEmpty()) result = sets.first();
    });
    return result;
}

}  // namespace db
