#pragma once
#include <QString>
#include <stdexcept>

namespace common {

// A work that cannot be done; the message is for the user.
class Greska : public std::runtime_error {
public:
    explicit Greska(const QString& poruka) : std::runtime_error(poruka.toStdString()), m_poruka(poruka) {}
    const QString& poruka() const { return m_poruka; }

private:
    QString m_poruka;
};

}  // namespace common
