#pragma once
// A login to a shop file through a profile that names a local FTP server, reached in passive
// mode without TLS. Call QStandardPaths::setTestModeEnabled(true) first: the last-used FTP mode
// is written to the settings.
#include "db/Connection.h"
#include "shell/Glavna.h"
#include "shell/Profiles.h"
#include "shell/Settings.h"

#include <QSettings>

inline bool prijavaSFtpom(shell::TFGlavna& g, const QString& profil, const QString& datoteka, int ftpPort,
                          const QString& ftpKorisnik, const QString& ftpLozinka, const QString& korisnik,
                          const QString& lozinka)
{
    QSettings s = shell::placementSettings();
    s.beginGroup(QLatin1String(shell::kSettingsGroup));
    s.beginGroup(QStringLiteral("Zadnji"));
    s.setValue(QStringLiteral("FPassive"), 1);
    s.setValue(QStringLiteral("FTls"), 0);
    s.sync();

    g.kreirajDataModule();
    shell::Profil pr;
    pr.naziv = profil;
    pr.baza = db::Backend::Sqlite;
    pr.datoteka = datoteka;
    pr.fhost = QStringLiteral("127.0.0.1");
    pr.fuser = ftpKorisnik;
    pr.fpwd = ftpLozinka;
    pr.fport = QString::number(ftpPort);
    return g.spojiProfil(pr, korisnik, lozinka);
}
