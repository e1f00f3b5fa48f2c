#pragma once
#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace bench {

// What a connection of the engine runs while recording, each statement with its values written
// in (the C side then binds nothing). Set and cleared while that connection is idle.
class Snimac {
public:
    void pocni(sqlite3* h)
    {
        m_h = h;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_sql.clear();
        }
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &Snimac::naNaredbu, this);
    }
    std::vector<std::string> zavrsi()
    {
        sqlite3_trace_v2(m_h, 0, nullptr, nullptr);
        std::lock_guard<std::mutex> l(m_mutex);
        std::vector<std::string> out;
        out.swap(m_sql);
        return out;
    }

private:
    static int naNaredbu(unsigned, void* ja, void* p, void* x)
    {
        const char* sql = static_cast<const char*>(x);   // "-- ..." when a trigger starts
        if (!sql || std::strncmp(sql, "--", 2) == 0) return 0;
        char* puna = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
        auto* s = static_cast<Snimac*>(ja);
        {
            std::lock_guard<std::mutex> l(s->m_mutex);
            s->m_sql.emplace_back(puna ? puna : sql);
        }
        sqlite3_free(puna);
        return 0;
    }
    sqlite3* m_h = nullptr;
    std::mutex m_mutex;
    std::vector<std::string> m_sql;
};

}  // namespace bench
