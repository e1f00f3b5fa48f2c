#pragma once
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>

namespace db {

class Connection;

// One statement with its bound values.
struct Statement {
    QString sql;
    QVariantList params;
};

// Statements collected and executed once, in one transaction: all or nothing.
// Cleared after every execution, successful or not, so the next caller starts empty.
class Batch {
public:
    explicit Batch(Connection& c) : m_conn(c) {}
    void clear() { m_items.clear(); }
    void add(const QString& sql, const QVariantList& params = {}) { m_items.append({sql, params}); }
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    QString text() const;   // the statements, one per line (for logs)
    // Returns the rows affected in all. A lost link before the commit was sent rolls the
    // work back on the server; it is then run once more on a new link.
    int execute();

private:
    Connection& m_conn;
    QVector<Statement> m_items;
};

// Statements run one by one, each on its own; a failing one is reported and the rest go on.
class Script {
public:
    struct Failure {
        int index;
        QString sql;
        QString message;
    };
    explicit Script(Connection& c) : m_conn(c) {}
    void clear() { m_items.clear(); }
    void add(const QString& sql, const QVariantList& params = {}) { m_items.append({sql, params}); }
    int size() const { return int(m_items.size()); }
    // Runs every statement; returns the failures in order. onFailure is called as they happen.
    QVector<Failure> execute(const std::function<void(const Failure&)>& onFailure = {});

private:
    Connection& m_conn;
    QVector<Statement> m_items;
};

}  // namespace db
