#include "db/Batch.h"

#include "db/Connection.h"

namespace db {

QString Batch::text() const
{
    QStringList lines;
    for (const Statement& i : m_items) lines << i.sql;
    return lines.join(u'\n');
}

int Batch::execute()
{
    QVector<Statement> items;
    items.swap(m_items);   // cleared whatever happens
    if (items.isEmpty()) return 0;
    for (int attempt = 0;; ++attempt) {
        bool committing = false;
        int total = 0;
        try {
            if (!m_conn.isOpen() && attempt == 0) m_conn.guard(LossStage::Transaction, true, [] {});
            m_conn.begin();
            for (const Statement& i : items) total += m_conn.executeRaw(i.sql, i.params);
            committing = true;
            m_conn.commit();
            return total;
        } catch (const DbError& e) {
            m_conn.rollback();
            // Lost before the commit went out: the server rolled everything back.
            if (e.kind() == DbError::Kind::ConnectionLost && !committing && attempt == 0) {
                emit m_conn.connectionLost(LossStage::Execute);
                if (m_conn.reconnect()) continue;
            }
            if (committing) throw;   // commit() has reported it already
            m_conn.fail(e);
        }
    }
}

QVector<Script::Failure> Script::execute(const std::function<void(const Failure&)>& onFailure)
{
    QVector<Failure> failures;
    QVector<Statement> items;
    items.swap(m_items);
    for (int i = 0; i < items.size(); ++i) {
        try {
            m_conn.execute(items.at(i).sql, items.at(i).params);
        } catch (const DbError& e) {
            Failure f{i, items.at(i).sql, e.message()};
            failures.append(f);
            if (onFailure) onFailure(f);
        }
    }
    return failures;
}

}  // namespace db
