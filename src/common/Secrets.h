#pragma once
#include <QHash>
#include <QString>
#include <optional>

namespace common {

// Where passwords are kept: the desktop keyring. Never a settings file.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual bool available() = 0;   // false: nothing can be remembered
    virtual bool write(const QString& key, const QString& secret) = 0;
    virtual std::optional<QString> read(const QString& key) = 0;
    virtual bool remove(const QString& key) = 0;
};

// The desktop keyring through QtKeychain (Secret Service, KWallet), service "QelAdministracijaSQL".
class KeychainStore : public SecretStore {
public:
    explicit KeychainStore(const QString& service = QStringLiteral("QelAdministracijaSQL"));
    bool available() override;
    bool write(const QString& key, const QString& secret) override;
    std::optional<QString> read(const QString& key) override;
    bool remove(const QString& key) override;

private:
    QString m_service;
    int m_available = -1;   // not yet probed
};

// Secrets in memory only (tests, or a session without a keyring where nothing is stored).
class MemorySecretStore : public SecretStore {
public:
    explicit MemorySecretStore(bool available = true) : m_available(available) {}
    bool available() override { return m_available; }
    bool write(const QString& key, const QString& secret) override;
    std::optional<QString> read(const QString& key) override;
    bool remove(const QString& key) override;

private:
    bool m_available;
    QHash<QString, QString> m_values;
};

}  // namespace common
