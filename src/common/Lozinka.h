#pragma once
#include <QString>

namespace common {

// Back-office passwords are stored as salted Argon2id hashes in a text that fits a
// 50-character column: "$A1$" + base64(16-byte salt + 16-byte hash) = 48 characters.
// "A1" names the hash parameters, so that stronger ones can come later as "A2".
QString hashLozinke(const QString& lozinka);
bool jeHashLozinke(const QString& stored);
// True when `lozinka` matches `stored`, a hash or (from before hashing) the plain password.
// Both kinds are compared in constant time; `bioObican` tells the caller to store a hash now.
bool provjeriLozinku(const QString& lozinka, const QString& stored, bool* bioObican = nullptr);

}  // namespace common
