#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// Ends the current command without any message (the caller has already told the user).
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

// A database failure with the server's (or our own) message.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Statement,       // the statement failed; the connection is fine
        ConnectionLost,  // the link to the server broke
        NotOpen,         // there is no open connection
        CannotOpen,      // the database could not be opened
        Unavailable,     // the operation does not exist on this database
    };
    explicit DbError(const QString& message, Kind kind = Kind::Statement, const QString& nativeCode = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind), m_native(nativeCode) {}
    const QString& message() const { return m_message; }
    Kind kind() const { return m_kind; }
    const QString& nativeCode() const { return m_native; }

private:
    QString m_message;
    Kind m_kind;
    QString m_native;
};

}  // namespace db
