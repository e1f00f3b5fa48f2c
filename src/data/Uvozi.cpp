#include "data/Uvozi.h"

#include "db/Connection.h"
#include "db/Dialect.h"

#include <QHash>
#include <QSet>

namespace data {

db::Columns stupciTablice(db::Connection& c, const QString& tablica)
{
    db::Columns out;
    c.read(u"SELECT * FROM "_qs + c.dialect().table(tablica) + u" WHERE 1 = 0"_qs, {},
           [&out](const db::Columns& cols) { out = cols; }, [](db::Row&&) {});
    return out;
}

bool stupacDatuma(const QString& tablica, const QString& stupac)
{
    // The date columns of the tables the Import menu writes into.
    static const QHash<QString, QSet<QString>> datumi{
        {u"artikli"_qs, {u"startdate"_qs, u"stopdate"_qs, u"dinsert"_qs, u"dmodified"_qs}},
        {u"kategorije"_qs, {u"startdate"_qs, u"stopdate"_qs}},
    };
    return datumi.value(tablica.toLower()).contains(stupac.toLower());
}

QString sqlKljucPostoji(const db::Dialect& d, const QString& tablica, const QString& kljuc)
{
    return u"SELECT CASE WHEN EXISTS (SELECT 1 FROM "_qs + d.table(tablica) + u" WHERE "_qs + d.quoteIdent(kljuc)
           + u" = ?) THEN 1 ELSE 0 END"_qs;
}

QString sqlUvozDodaj(const db::Dialect& d, const QString& tablica, const QStringList& stupci)
{
    QStringList imena, mjesta;
    for (const QString& s : stupci) {
        imena << d.quoteIdent(s);
        mjesta << u"?"_qs;
    }
    return u"INSERT INTO "_qs + d.table(tablica) + u" ("_qs + imena.join(u", "_qs) + u") VALUES ("_qs
           + mjesta.join(u", "_qs) + u')';
}

QString sqlUvozObnovi(const db::Dialect& d, const QString& tablica, const QStringList& stupci, const QString& kljuc)
{
    QStringList set;
    for (const QString& s : stupci) set << d.quoteIdent(s) + u" = ?"_qs;
    return u"UPDATE "_qs + d.table(tablica) + u" SET "_qs + set.join(u", "_qs) + u" WHERE "_qs + d.quoteIdent(kljuc)
           + u" = ?"_qs;
}

QString sqlPonistiImportNew(const db::Dialect& d)
{
    return u"UPDATE "_qs + d.table(u"Artikli"_qs) + u" SET ImportNew = 0"_qs;
}

bool transakcijaOtvorena(db::Connection& c)
{
    if (!c.dialect().isSqlServer()) return c.inTransaction();
    return c.scalar(u"SELECT @@TRANCOUNT"_qs).toInt() > 0;
}

}  // namespace data
