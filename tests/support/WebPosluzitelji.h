#pragma once
// The demo shop with its web site: the FTP test server and the stand-in of the web application
// (tests/support/webapp.py) over one temporary web folder. WebUrl points to the stand-in,
// PathRoot is "/". Who logs in to it is the fixture's own (WebTrgovina, WebKontekst).
#include "common/Lozinka.h"
#include "db/Connection.h"
#include "embedded/EmbeddedShop.h"
#include "net/Http.h"
#include "support/PythonServer.h"
#include "support/DemoShop.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

struct WebPosluzitelji {
    QTemporaryDir dir;
    QString file = dir.filePath(u"trgovina.db"_qs);
    QString web = dir.filePath(u"web"_qs);   // the web site's folder = the FTP root
    PythonServer ftp, app;
    QString webUrl;

    static inline const QString kKorisnik = u"admin"_qs;
    static inline const QString kLozinka = u"Slike-lozinka-1"_qs;
    static inline const QString kFtpKorisnik = u"web"_qs;
    static inline const QString kFtpLozinka = u"Ftp-lozinka-1"_qs;
    static inline const QString kApiKljuc = u"0123456789abcdef0123456789abcdef012345678ab"_qs;

    // `appArgs`: more arguments of the stand-in (e.g. "--delay-ms", "300").
    explicit WebPosluzitelji(const QStringList& appArgs = {})
    {
        embedded::registerProcedures();
        testshop::demo(file, kKorisnik, kLozinka);
        QDir().mkpath(web + u"/slike/obrada"_qs);
        QDir().mkpath(web + u"/img"_qs);
        QString error;
        if (!ftp.start(QStringLiteral(FTP_SERVER_SCRIPT),
                       {u"--root"_qs, web, u"--user"_qs, kFtpKorisnik, u"--password"_qs, kFtpLozinka}, error))
            qFatal("FTP server: %s", qPrintable(error));
        if (!app.start(QStringLiteral(WEBAPP_SCRIPT),
                       QStringList{u"--root"_qs, web, u"--db"_qs, file, u"--key"_qs, kApiKljuc} + appArgs, error))
            qFatal("web application: %s", qPrintable(error));
        webUrl = u"http://127.0.0.1:"_qs + QString::number(app.port());
        {
            db::Connection c(u"WebTrgovinaPriprema"_qs);
            db::ConnectionParams p;
            p.file = file;
            c.open(p);
            c.execute(u"UPDATE Parametri SET WebUrl = ?, PathRoot = '/'"_qs, {webUrl});
        }
    }

    // A file of the web folder ("slike/velike/x.jpg").
    QString naWebu(const QString& rel) const { return web + u'/' + rel; }

    struct Zahtjev {
        QString target;   // path?query as received
        int status = 0;
        QString tekst;    // what the stand-in said of it
    };
    // The picture API requests the stand-in received so far.
    QList<Zahtjev> zahtjevi() const
    {
        QByteArray body;
        if (!net::HttpGetStream(webUrl + u"/__zahtjevi"_qs, body)) qFatal("web application: no request list");
        QList<Zahtjev> out;
        for (const QJsonValue v : QJsonDocument::fromJson(body).array()) {
            const QJsonObject o = v.toObject();
            out.append({o[u"target"_qs].toString(), o[u"status"_qs].toInt(), o[u"text"_qs].toString()});
        }
        return out;
    }
};
