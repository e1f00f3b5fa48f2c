#pragma once
// The demo shop with its web site (support/WebPosluzitelji.h) and the recording main window
// logged in with a profile that names that FTP server.
// Call QStandardPaths::setTestModeEnabled(true) first: the fixture writes the last-used FTP mode.
#include "data/ApiSlika.h"
#include "data/Data.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "support/GlavnaTest.h"
#include "support/PrijavaFtp.h"
#include "shell/Profiles.h"
#include "shell/Settings.h"
#include "support/WebPosluzitelji.h"

#include <QFile>
#include <memory>

struct WebTrgovina : WebPosluzitelji {
    std::unique_ptr<Glavna> g;

    // `appArgs`: more arguments of the stand-in (e.g. "--delay-ms", "300").
    explicit WebTrgovina(const QStringList& appArgs = {}) : WebPosluzitelji(appArgs)
    {
        g = std::make_unique<Glavna>();
        if (!prijavaSFtpom(*g, u"Web"_qs, file, ftp.port(), kFtpKorisnik, kFtpLozinka, kKorisnik, kLozinka))
            qFatal("login: %s", qPrintable(g->upozorenja.join(u' ')));
        g->secretStore().write(QLatin1String(data::ApiSlika::kKljucTajne), kApiKljuc);
    }

    db::Connection& baza() { return g->FData->Baza; }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return baza().scalar(sql, v); }
    void execute(const QString& sql, const QVariantList& v = {}) { baza().execute(sql, v); }
};
