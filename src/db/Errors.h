#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// Ends the current command without any message (the caller has already told the user).
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

// A database failure with a message for the user: our own text, or, for an error of the
// database engine, a Croatian sentence (engineError()) with the engine's text on the next line.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Statement,       // the statement failed; the connection is fine
        ConnectionLost,  // the link to the server broke before the work was committed: nothing of it is stored
        CommitUnknown,   // the link broke while the server was committing: the work may or may not be stored
        NotOpen,         // there is no open connection
        CannotOpen,      // the database could not be opened
        Unavailable,     // the operation does not exist on this database
    };
    // `detail` (the engine's own text) goes on the line after `message`.
    explicit DbError(const QString& message, Kind kind = Kind::Statement, const QString& nativeCode = {},
                     const QString& detail = {})
        : std::runtime_error(joined(message, detail).toStdString()), m_message(joined(message, detail)), m_kind(kind),
          m_native(nativeCode), m_detail(detail)
    {
    }
    const QString& message() const { return m_message; }
    Kind kind() const { return m_kind; }
    const QString& nativeCode() const { return m_native; }
    // The engine's own text; empty for a message of this program.
    const QString& detail() const { return m_detail; }
    // The link to the server is gone (whatever became of the work).
    bool linkLost() const { return m_kind == Kind::ConnectionLost || m_kind == Kind::CommitUnknown; }

private:
    static QString joined(const QString& message, const QString& detail)
    {
        return detail.isEmpty() ? message : message + u'\n' + detail;
    }
    QString m_message;
    Kind m_kind;
    QString m_native;
    QString m_detail;
};

// What a database engine reported.
struct EngineError {
    enum class Engine { SqlServer, Sqlite };
    Engine engine = Engine::SqlServer;
    int native = 0;     // SQL Server's (or FreeTDS's) message number; SQLite's extended result code
    QString sqlState;   // ODBC's SQLSTATE
    QString text;       // the engine's own text
};

// The first sentence of the user's message for an engine's error, in Croatian: what happened and
// what to do. Chosen by known texts, then the error's number, SQLSTATE or result code.
QString errorSentence(const EngineError& e);

// The engine's error as thrown to the caller: the sentence (for a lost link always the one of a
// lost link), then the engine's text.
DbError engineError(const EngineError& e, DbError::Kind kind, const QString& nativeCode);

// The sentence of a lost link (nothing of the unfinished work is stored).
QString linkLostSentence();

// The sentence of a link lost while the server was committing.
QString commitUnknownSentence();

// `lost` (a link lost while the work was being committed) as a CommitUnknown error.
DbError commitUnknown(const DbError& lost);

}  // namespace db
