#pragma once
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Session.h"
#include "embedded/EmbeddedShop.h"
#include "support/FakeHost.h"

#include <QTemporaryDir>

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
    QTemporaryDir dir;
    QString file;
    db::ConnectionParams params;
    FakeHost host;
    data::Session session;
    data::TFData data{host, session};
    data::TFData2 data2{data, session};
};
