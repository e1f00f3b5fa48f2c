#pragma once
#include "db/ResultSet.h"

#include <QString>
#include <QVariantMap>
#include <functional>

namespace db {

class Connection;

// The arguments a procedure receives: inputs, and the in/out values (MsgText, ...) it may set.
// Names are matched without regard to case.
class ProcArgs {
public:
    void setIn(const QString& name, const QVariant& v);
    void setInOut(const QString& name, const QVariant& v);
    bool has(const QString& name) const;
    QVariant in(const QString& name) const;          // an input or in/out value, null when absent
    bool hasOut(const QString& name) const;
    void setOut(const QString& name, const QVariant& v);  // only names declared in/out
    QVariant out(const QString& name) const;
    QStringList inputNames() const { return m_inNames; }
    QStringList outputNames() const { return m_outNames; }
    int returnValue = 0;

private:
    QStringList m_inNames;     // as given, in order
    QStringList m_outNames;
    QVariantMap m_values;      // key: lower-case name
};

// A procedure of the embedded database, done in C++: reads args, may set in/out values,
// fills `result` with its result set (if it has one).
using EmbeddedProcedure = std::function<void(Connection& c, ProcArgs& args, ResultSet& result)>;

class ProcedureRegistry {
public:
    // Name without schema prefix or ";1" suffix; matched without regard to case.
    static void add(const QString& name, EmbeddedProcedure proc);
    static const EmbeddedProcedure* find(const QString& name);
    static QString normalise(const QString& name);   // "dbo.PSifre;1" -> "psifre"
    static void remove(const QString& name);
};

// What the embedded database answers for a procedure it does not have (no internal name).
QString nijeDostupnoNaUgradenoj();

// A named procedure with inputs, in/out values and result rows. On SQL Server an EXEC batch;
// on the embedded database the registered C++ procedure.
class StoredProc {
public:
    StoredProc(Connection& c, const QString& name);
    StoredProc& in(const QString& name, const QVariant& v) { m_args.setIn(name, v); return *this; }
    StoredProc& inOut(const QString& name, const QVariant& v = {}) { m_args.setInOut(name, v); return *this; }
    // Runs the procedure; returns its result rows (empty when it has none).
    ResultSet rows();
    void exec() { rows(); }
    QVariant out(const QString& name) const { return m_args.out(name); }
    int returnValue() const { return m_args.returnValue; }
    const QString& name() const { return m_name; }
    // True when the database has the procedure: registered on the embedded database, a stored
    // procedure of the database on SQL Server.
    static bool exists(Connection& c, const QString& name);
    ProcArgs& args() { return m_args; }

private:
    Connection& m_conn;
    QString m_name;
    ProcArgs m_args;
};

}  // namespace db
