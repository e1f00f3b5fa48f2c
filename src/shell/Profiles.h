#pragma once
#include "common/Secrets.h"
#include "db/Dialect.h"

#include <QSettings>
#include <QStringList>
#include <optional>

namespace shell {

// One connection profile: the shop database (SQL Server or an embedded shop file), the FTP
// server of the web shop and, optionally, the back-office user.
struct Profil {
    QString naziv;                 // as typed; stored under the trimmed name
    db::Backend baza = db::Backend::SqlServer;
    QString datoteka;              // embedded shop file
    QString host, user, pwd, database, port;
    bool sifriranje = true;        // SQL Server: the login and data encrypted; off only when turned off
    QString fhost, fuser, fpwd, fport = QStringLiteral("21"), ftproot;
    QString korisnik, lozinka;     // back-office user; lozinka only when zapamti
    bool zapamti = false;
    bool fpassive = true, ftls = false, fnoop = false;
};

// The profiles in the settings under "Konekcija" and the values used last under "Zadnji",
// with the value names of the old registry layout. Passwords ("pwd", "Fpwd", "Lozinka") live
// in the secret store only; a plain value found in an old settings file is read once and
// moved to the store at the next save (or dropped from the file when no store answers).
class ConnectionProfiles {
public:
    ConnectionProfiles(QSettings& settings, common::SecretStore& secrets);

    QStringList nazivi() const;                          // the list, as typed, sorted
    std::optional<Profil> ucitaj(const QString& naziv) const;
    std::optional<Profil> zadnji() const;                // the last-used values
    void spremi(const Profil& p);                        // profile + last used + list entry
    void odabran(const Profil& fromFields);              // a profile chosen: last-used values
    void obrisi(const QString& naziv);                   // profile, list entry, last used
    // "Ftproot" (the FTP client's root folder) of the profile `naziv` and of the last-used values.
    void spremiFtproot(const QString& naziv, const QString& ftproot);
    // The FTP server of `ftp` ("Fhost", "Fuser", "Fpwd", "FPort", "FPassive", "FTls") into the
    // profile `naziv` (when it exists) and into the last-used values; the rest stays.
    void spremiFtp(const QString& naziv, const Profil& ftp);

    // The access key of the web application's picture API: one for the program, in the secret
    // store only (never in the settings). It is never read back to be shown.
    bool imaApiKljuc() const;
    // Stores the key; false when no store answers.
    bool spremiApiKljuc(const QString& kljuc);
    // The key as typed, made plain (surrounding spaces dropped, lower case); empty when it is not
    // 43 hexadecimal characters.
    static QString ispravanApiKljuc(const QString& upisano);
    bool pamtiLozinke() const;                           // false: passwords are not remembered

private:
    QSettings& m_settings;
    common::SecretStore& m_secrets;
};

}  // namespace shell
