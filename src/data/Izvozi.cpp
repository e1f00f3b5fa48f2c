/*
 * Supplies the reads for the exports, mostly as SQL text with bound values that the caller runs,
 * so large results need not be held here. Where the backends differ, the text is chosen by the
 * connection's backend. A single table's export first checks the name against the database's own
 * table list, then builds the column list without the secret columns.
 */
#include "data/Izvozi.h"

#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/StoredProc.h"
#include "embedded/ProceduresIzvoz.h"

namespace data {

IzvorIzvoza izvozArtikala(const db::Dialect& d)
{
    return {u"SELECT * FROM "_qs + d.readTable(u"Artikli"_qs) + u" ORDER BY id"_qs, {}};
}

IzvorIzvoza izvozKorisnika(const db::Dialect& d)
{
    return {u"SELECT * FROM "_qs + d.readTable(u"Korisnici"_qs) + u" ORDER BY id"_qs, {}};
}

IzvorIzvoza izvozKategorija(const db::Dialect& d)
{
    return {u"SELECT * FROM "_qs + d.readTable(u"Kategorije"_qs) + u" ORDER BY PodkateId, DispOrd, KateNaziv"_qs, {}};
}

IzvorIzvoza izvozXml(const db::Connection& veza, int izbor)
{
    // NOCOUNT suppresses the row-count messages that could otherwise come ahead of the procedure's
    // result set.
    if (veza.backend() == db::Backend::SqlServer)
        return {u"SET NOCOUNT ON; EXEC dbo.[Export_XML] @Izbor = :Izbor"_qs, {{u"Izbor"_qs, izbor}}};
    // The embedded procedure's own read, streamed instead of held whole.
    const QString upit = embedded::exportXmlUpit(izbor);
    // An `izbor` without a query still gets a valid statement, one that returns no rows, so the
    // caller needs no special case.
    return {upit.isEmpty() ? u"SELECT 1 AS Prazno WHERE 0 = 1"_qs : upit, {}};
}

// Unlike the reads above, this runs the procedure at once and returns the rows in memory.
db::ResultSet izvozPoMjeri(db::Connection& veza)
{
    return db::StoredProc(veza, u"Export_Custom_XLS"_qs).rows();
}

QStringList korisnickeTablice(db::Connection& veza)
{
    // In LIKE an underscore matches any character, so it is escaped to leave out just the names
    // that begin with "sqlite_".
    const QString sql = veza.backend() == db::Backend::SqlServer
                            ? u"SELECT name FROM sys.tables WHERE is_ms_shipped = 0 AND SCHEMA_NAME(schema_id) = 'dbo' "
                              "ORDER BY name"_qs
                            : u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                              "ORDER BY name COLLATE NOCASE"_qs;
    QStringList imena;
    for (const db::Row& r : veza.query(sql).rows) imena << r.value(0).toString();
    return imena;
}

// Both names are compared without regard to case, so "users" and "LOZINKA" match too. A new column
// with a password or key must be added to this list, or izvozTablice() will export it.
bool tajniStupac(const QString& tablica, const QString& stupac)
{
    static const QList<std::pair<QString, QString>> tajni{
        {u"Users"_qs, u"Lozinka"_qs},
        {u"ParamMail"_qs, u"MailPass"_qs},
        {u"Parametri"_qs, u"GoogleTranslateApi"_qs},
        {u"Eprel"_qs, u"Username"_qs},
        {u"Eprel"_qs, u"Password"_qs},
    };
    for (const auto& [t, s] : tajni)
        if (t.compare(tablica, Qt::CaseInsensitive) == 0 && s.compare(stupac, Qt::CaseInsensitive) == 0) return true;
    return false;
}

IzvorIzvoza izvozTablice(db::Connection& veza, const QString& tablica)
{
    QString ime;
    // Takes the database's own spelling of the name; the caller's text never gets into the SQL.
    for (const QString& t : korisnickeTablice(veza))
        if (t.compare(tablica, Qt::CaseInsensitive) == 0) ime = t;
    if (ime.isEmpty()) return {};
    const db::Dialect& d = veza.dialect();
    QStringList stupci;
    for (const db::Row& r : veza.query(d.tableColumns(), {ime}).rows) {
        const QString s = r.value(0).toString();
        if (!tajniStupac(ime, s)) stupci << d.quoteIdent(s);
    }
    // With every column left out, the text would be an invalid SELECT without columns.
    if (stupci.isEmpty()) return {};
    return {u"SELECT "_qs + stupci.join(u", "_qs) + u" FROM "_qs + d.readTable(ime), {}};
}

}  // namespace data
