#pragma once
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "embedded/EmbeddedShop.h"
#include "support/FakeHost.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <QtGlobal>

// A demo shop in a temporary file with the data modules connected to it.
struct DataShop {
    DataShop()
    {
        embedded::registerProcedures();
        file = dir.path() + QStringLiteral("/shop.db");
        embedded::createDemoShop(file);
        params.file = file;
        data.spojiBazu(params);
    }
    // A value read straight from the shop database.
    QVariant izBaze(const QString& sql, const QVariantList& params = {}) { return data.Baza.scalar(sql, params); }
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
    db::ConnectionParams params;
    FakeHost host;
    data::Session session;
    data::TFData data{host, session};
    data::TFData2 data2{data, session};
};

// Assignments made one after another: field and value.
using Koraci = QList<QPair<QString, QVariant>>;

// A date-and-time value is `ocekivano` give or take the few seconds a test step takes.
inline bool oko(const QVariant& v, const QDateTime& ocekivano)
{
    const QDateTime t = data::datumVrijeme(v);
    return t.isValid() && qAbs(t.secsTo(ocekivano)) <= 5;
}
