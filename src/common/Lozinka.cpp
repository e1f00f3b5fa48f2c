#include "common/Lozinka.h"

#include <QByteArray>
#include <sodium.h>
#include <stdexcept>

namespace common {

namespace {

constexpr const char* kPrefix = "$A1$";
constexpr int kSalt = crypto_pwhash_SALTBYTES;   // 16
constexpr int kHash = 16;

void init()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}

QByteArray derive(const QByteArray& password, const unsigned char* salt)
{
    QByteArray out(kHash, '\0');
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(out.data()), kHash, password.constData(), quint64(password.size()), salt,
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

// Equal-length digests of both texts, so that the comparison takes the same time whatever they hold.
bool sameText(const QByteArray& a, const QByteArray& b)
{
    unsigned char da[32], db[32];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(a.constData()), quint64(a.size()), nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(b.constData()), quint64(b.size()), nullptr, 0);
    return sodium_memcmp(da, db, sizeof da) == 0;
}

}  // namespace

QString hashLozinke(const QString& lozinka)
{
    init();
    unsigned char salt[kSalt];
    randombytes_buf(salt, sizeof salt);
    QByteArray raw(reinterpret_cast<const char*>(salt), kSalt);
    raw += derive(lozinka.toUtf8(), salt);
    return QString::fromLatin1(kPrefix) + QString::fromLatin1(raw.toBase64());
}

bool jeHashLozinke(const QString& stored)
{
    if (!stored.startsWith(QLatin1String(kPrefix)) || stored.size() != 48) return false;
    return QByteArray::fromBase64(stored.mid(4).toLatin1()).size() == kSalt + kHash;
}

bool provjeriLozinku(const QString& lozinka, const QString& stored, bool* bioObican)
{
    if (bioObican) *bioObican = false;
    if (jeHashLozinke(stored)) {
        init();
        const QByteArray raw = QByteArray::fromBase64(stored.mid(4).toLatin1());
        const QByteArray expected = raw.mid(kSalt);
        const QByteArray got = derive(lozinka.toUtf8(), reinterpret_cast<const unsigned char*>(raw.constData()));
        return sodium_memcmp(expected.constData(), got.constData(), kHash) == 0;
    }
    init();
    const bool ok = !stored.isEmpty() && sameText(lozinka.toUtf8(), stored.toUtf8());
    if (ok && bioObican) *bioObican = true;
    return ok;
}

}  // namespace common
