#pragma once
// The demo shop for a test: made once per test program (and per administrator) and copied for
// each test, as making it takes a fifth of a second and hashing the password more.
#include "common/Lozinka.h"
#include "embedded/EmbeddedShop.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

namespace testshop {

// A copy of the demo shop at `file`; with `korisnik`, that administrator has the password `lozinka`.
inline void demo(const QString& file, const QString& korisnik = {}, const QString& lozinka = {})
{
    static QTemporaryDir dir;
    static QHash<QString, QString> uzorci;   // administrator and password -> template file
    const QString kljuc = korisnik + QChar(0) + lozinka;
    QString uzorak = uzorci.value(kljuc);
    if (uzorak.isEmpty()) {
        if (!dir.isValid()) qFatal("no temporary folder");
        uzorak = dir.filePath(QStringLiteral("uzorak-%1.db").arg(uzorci.size()));
        if (korisnik.isEmpty()) embedded::createDemoShop(uzorak);
        else embedded::createDemoShop(uzorak, korisnik, common::hashLozinke(lozinka));
        uzorci.insert(kljuc, uzorak);
    }
    if (!QFile::copy(uzorak, file)) qFatal("cannot copy the demo shop to %s", qPrintable(file));
}

// One hash per password for the program: each hash takes a tenth of a second.
inline QString hash(const QString& lozinka)
{
    static QHash<QString, QString> gotovi;
    auto it = gotovi.find(lozinka);
    if (it == gotovi.end()) it = gotovi.insert(lozinka, common::hashLozinke(lozinka));
    return *it;
}

}   // namespace testshop
