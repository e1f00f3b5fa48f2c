#pragma once
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "embedded/EmbeddedShop.h"
#include "support/FakeHost.h"
#include "support/TdsServer.h"
#include "support/DemoShop.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>
#include <memory>

// The procedures the test server knows for the shop's datasets, with the contracts of the
// embedded ones. GenerateBon (Koliko): a voucher code of Koliko upper-case letters and digits
// (8 when Koliko is missing or below 4, at most 50) that no voucher holds yet.
// Lang_Translate (source, target, translateText): "target:text" as the translation; the text
// "kvar" gets the service's error instead, "djelomicno" the error with a translation as well.
// A_Update_Table (ArtiklIdString, Table, Column, KeyField, Value): the bulk change, here only of
// the articles' Garancija by Id (what the tests change); Broj: the rows changed.
inline const char* const kTestProcedures = R"json([
  {"name": "A_Update_Table",
   "parameters": [{"name": "ArtiklIdString"}, {"name": "Table"}, {"name": "Column"}, {"name": "KeyField"}, {"name": "Value"}],
   "body": ["UPDATE Artikli SET Garancija = :Value WHERE :Table = 'Artikli' AND :Column = 'Garancija' AND :KeyField = 'Id' AND id IN (SELECT value FROM json_each('[' || :ArtiklIdString || ']'))",
            "SELECT changes() AS Broj"]},
  {"name": "Lang_Translate",
   "parameters": [{"name": "source"}, {"name": "target"}, {"name": "translateText"}],
   "body": ["SELECT CASE WHEN :translateText = 'kvar' THEN '' ELSE :target || ':' || :translateText END AS Rezultat, CASE :translateText WHEN 'kvar' THEN 'Usluga prevođenja trenutno ne radi.' WHEN 'djelomicno' THEN 'Prijevod je djelomičan.' ELSE '' END AS MsgError"]},
  {"name": "GenerateBon",
   "parameters": [{"name": "Koliko", "default": null}],
   "body": ["WITH RECURSIVE duljina(n) AS (SELECT CASE WHEN :Koliko IS NULL OR :Koliko < 4 THEN 8 WHEN :Koliko > 50 THEN 50 ELSE CAST(:Koliko AS INTEGER) END), pokusaj(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM pokusaj WHERE i < 100), kod(Bon) AS (SELECT substr(upper(hex(randomblob(25))), 1, (SELECT n FROM duljina)) FROM pokusaj) SELECT Bon FROM kod WHERE Bon NOT IN (SELECT BonCode FROM Bonovi WHERE BonCode IS NOT NULL) LIMIT 1"]}
])json";

// A demo shop in a temporary file with the data modules connected to it: straight to the file
// (the embedded database), or through the TDS test server over the same file (SQL Server).
struct DataShop {
    explicit DataShop(db::Backend backend = db::Backend::Sqlite)
    {
        embedded::registerProcedures();
        file = dir.path() + QStringLiteral("/shop.db");
        testshop::demo(file);
        params.file = file;
        if (backend == db::Backend::SqlServer) {
            const QString procedures = dir.path() + QStringLiteral("/procedures.json");
            QFile f(procedures);
            if (!f.open(QIODevice::WriteOnly) || f.write(kTestProcedures) < 0) qFatal("cannot write %s", qPrintable(procedures));
            f.close();
            server = std::make_unique<TdsServer>();
            QString error;
            if (!server->start(file, QStringLiteral("qel"), QStringLiteral("Test-lozinka-1"), dir.path() + QStringLiteral("/server.log"),
                               {QStringLiteral("--procedures"), procedures}, error))
                qFatal("test server: %s", qPrintable(error));
            params = server->params();
            // As the program's login: the password at hand for a reconnect.
            params.passwordSource = [password = params.password] { return password; };
        }
        data.spojiBazu(params);
    }
    ~DataShop()
    {
        // What the server saw, for a failed test on SQL Server.
        if (server && QTest::currentTestFailed()) qWarning().noquote() << server->log();
    }
    bool sqlServer() const { return server != nullptr; }
    // The shop file itself, beside the connection under test: for arranging rows and reading
    // back what was stored.
    db::Connection& datoteka()
    {
        if (!m_datoteka.isOpen()) {
            db::ConnectionParams p;
            p.file = file;
            m_datoteka.open(p);
        }
        return m_datoteka;
    }
    // A value read straight from the shop database.
    QVariant izBaze(const QString& sql, const QVariantList& params = {}) { return datoteka().scalar(sql, params); }
    // A statement run straight on the shop database.
    void uBazu(const QString& sql, const QVariantList& params = {}) { datoteka().execute(sql, params); }
    // A dataset of either data module by name.
    db::Dataset& skup(const QString& name)
    {
        db::Dataset* d = data.dataset(name);
        if (!d) d = data2.dataset(name);
        if (!d) qFatal("no dataset %s", qPrintable(name));
        return *d;
    }

    // The master chain of `d` open, each master with a current row (a new posted one when empty).
    void otvoriGospodare(db::Dataset& d)
    {
        db::Dataset* m = d.masterDataset();
        if (!m) return;
        otvoriGospodare(*m);
        m->open();
        if (m->isEmpty()) {
            m->append();
            m->post();
        }
    }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TdsServer> server;   // SQL Server: the test server in front of `file`
    db::ConnectionParams params;
    db::Connection m_datoteka{QStringLiteral("datoteka")};
    FakeHost host;
    data::Session session;
    data::TFData data{host, session};
    data::TFData2 data2{data, session};
};

Q_DECLARE_METATYPE(db::Backend)

// The two backends a table of cases runs on, with the name their rows carry.
inline const QList<QPair<db::Backend, const char*>> kObjeBaze{{db::Backend::Sqlite, "ugrađena"},
                                                              {db::Backend::SqlServer, "SQL Server"}};

// Assignments made one after another: field and value.
using Koraci = QList<QPair<QString, QVariant>>;

// A date-and-time value is `ocekivano` give or take the few seconds a test step takes.
inline bool oko(const QVariant& v, const QDateTime& ocekivano)
{
    const QDateTime t = data::datumVrijeme(v);
    return t.isValid() && qAbs(t.secsTo(ocekivano)) <= 5;
}
