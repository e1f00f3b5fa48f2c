#pragma once
// The demo shop with its web site (support/WebPosluzitelji.h) and the test context logged in
// to it, its FTP sessions on that FTP server in passive mode without TLS.
#include "data/ApiSlika.h"
#include "support/TestKontekst.h"
#include "support/WebPosluzitelji.h"

struct WebKontekst : WebPosluzitelji {
    TestKontekst k{PostavkeKonteksta{.lozinka = kLozinka, .korisnik = kKorisnik, .datoteka = file, .prijava = false}};

    // `appArgs`: more arguments of the stand-in (e.g. "--delay-ms", "300").
    explicit WebKontekst(const QStringList& appArgs = {}) : WebPosluzitelji(appArgs)
    {
        net::FtpPostavke p;
        p.host = u"127.0.0.1"_qs;
        p.port = QString::number(ftp.port());
        p.user = kFtpKorisnik;
        p.password = kFtpLozinka;
        p.passive = true;
        p.tls = false;
        k.postaviFtpServer(p);
        if (!k.prijavi()) qFatal("login: %s", qPrintable(k.upozorenja.join(u' ')));
        k.secretStore().write(QLatin1String(data::ApiSlika::kKljucTajne), kApiKljuc);
    }

    db::Connection& baza() { return k.baza(); }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return k.scalar(sql, v); }
    void execute(const QString& sql, const QVariantList& v = {}) { k.execute(sql, v); }
};
