#include "common/Secrets.h"

#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <functional>
#include <qt6keychain/keychain.h>

namespace common {

namespace {

// Long enough for the keyring's own unlock prompt; a missing keyring answers at once.
constexpr int kJobTimeoutMs = 60000;
const QString kProbeKey = QStringLiteral("__qel_probe__");

// Runs one keychain job to its end in a local event loop; `done` sees a job that succeeded.
// A job that does not finish in time counts as failed (it deletes itself when it ends).
QKeychain::Error runJob(QKeychain::Job* job, const std::function<void(QKeychain::Job&)>& done = {})
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);   // never a plain-text file
    QEventLoop loop;
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* j) {
        finished = true;
        error = j->error();
        if (error == QKeychain::NoError && done) done(*j);
        loop.quit();
    });
    QTimer::singleShot(kJobTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return error;
}

}  // namespace

KeychainStore::KeychainStore(const QString& service) : m_service(service) {}

bool KeychainStore::available()
{
    if (m_available >= 0) return m_available == 1;
    m_available = 0;
    const QString probe = QString::number(QRandomGenerator::global()->generate64(), 36);
    auto* w = new QKeychain::WritePasswordJob(m_service);
    w->setKey(kProbeKey);
    w->setTextData(probe);
    if (runJob(w) != QKeychain::NoError) return false;
    QString back;
    auto* r = new QKeychain::ReadPasswordJob(m_service);
    r->setKey(kProbeKey);
    const bool read = runJob(r, [&](QKeychain::Job& j) { back = static_cast<QKeychain::ReadPasswordJob&>(j).textData(); })
                      == QKeychain::NoError;
    auto* d = new QKeychain::DeletePasswordJob(m_service);
    d->setKey(kProbeKey);
    const bool deleted = runJob(d) == QKeychain::NoError;
    m_available = (read && deleted && back == probe) ? 1 : 0;
    return m_available == 1;
}

bool KeychainStore::write(const QString& key, const QString& secret)
{
    if (!available()) return false;
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    return runJob(job) == QKeychain::NoError;
}

std::optional<QString> KeychainStore::read(const QString& key)
{
    if (!available()) return std::nullopt;
    std::optional<QString> result;
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    runJob(job, [&](QKeychain::Job& j) { result = static_cast<QKeychain::ReadPasswordJob&>(j).textData(); });
    return result;
}

bool KeychainStore::remove(const QString& key)
{
    if (!available()) return false;
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const QKeychain::Error e = runJob(job);
    return e == QKeychain::NoError || e == QKeychain::EntryNotFound;   // nothing to delete is no failure
}

bool MemorySecretStore::write(const QString& key, const QString& secret)
{
    if (!m_available) return false;
    m_values.insert(key, secret);
    return true;
}

std::optional<QString> MemorySecretStore::read(const QString& key)
{
    if (!m_available) return std::nullopt;
    const auto it = m_values.constFind(key);
    if (it == m_values.cend()) return std::nullopt;
    return *it;
}

bool MemorySecretStore::remove(const QString& key)
{
    if (!m_available) return false;
    m_values.remove(key);
    return true;
}

}  // namespace common
