#pragma once
// The demo shop in a temporary file with the recording main window logged in to it.
#include "common/Lozinka.h"
#include "data/Data.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Prijava.h"
#include "support/GlavnaTest.h"
#include "support/DemoShop.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

struct PrijavljenaTrgovina {
    QTemporaryDir dir;
    QString file = dir.filePath(u"trgovina.db"_qs);
    std::unique_ptr<Glavna> g;

    // `prikljuci` plugs into the main window what the test needs, before the login.
    explicit PrijavljenaTrgovina(const QString& lozinka, const std::function<void(Glavna&)>& prikljuci = {},
                                 const QString& korisnik = u"admin"_qs)
    {
        embedded::registerProcedures();
        testshop::demo(file, korisnik, lozinka);
        g = std::make_unique<Glavna>();
        g->kreirajDataModule();
        if (prikljuci) prikljuci(*g);
        db::ConnectionParams p;
        p.file = file;
        if (!g->prijava()->SpojiSeNaBazu(p, korisnik, lozinka)) qFatal("login: %s", qPrintable(g->upozorenja.join(u' ')));
    }
    db::Connection& baza() { return g->FData->Baza; }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return baza().scalar(sql, v); }
    void execute(const QString& sql, const QVariantList& v = {}) { baza().execute(sql, v); }
    // The first column of a read.
    QVariantList stupac(const QString& sql, const QVariantList& v = {})
    {
        QVariantList out;
        const db::ResultSet rs = baza().query(sql, v);
        for (int r = 0; r < rs.size(); ++r) out << rs.value(r, 0);
        return out;
    }
};
