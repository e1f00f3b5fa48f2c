// The embedded procedures of the exports.
#include "embedded/ProceduresIzvoz.h"

#include "db/Connection.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

namespace embedded {

// The number only picks between fixed texts without placeholders, so the query runs with no bound
// values.
QString exportXmlUpit(int izbor)
{
    switch (izbor) {
    case 1:
        // Kategorija is the name found through PodKateId here, while exportCustomUpit fills that
        // column through KateId. The subquery takes the description with the lowest id, so several
        // Opisi rows do not repeat the article.
        return u"SELECT a.sifra AS Sifra, a.artikl AS Artikl, a.Barcode AS Barcode, a.Manufacture AS Proizvodjac, "
               "k.KateNaziv AS Kategorija, a.PriceMP AS PriceMP, a.PriceVP AS PriceVP, a.Porez AS Porez, "
               "a.Skladiste AS Skladiste, a.Status AS Status, "
               "(SELECT o.opis FROM Opisi o WHERE o.sifra = a.sifra ORDER BY o.id LIMIT 1) AS Opis "
               "FROM Artikli a LEFT JOIN Kategorije k ON k.KateId = a.PodKateId ORDER BY a.id"_qs;
    case 2:
        return u"SELECT id AS Id, Ime, Prezime, Email, Tvrtka, PDVBroj, Adresa, Posta, Mjesto, Tel, Mobi, "
               "Newsletter, RegDate FROM Korisnici ORDER BY id"_qs;
    default:
        return {};
    }
}

QString exportCustomUpit()
{
    // Kategorije is joined once per level; both are left joins, so an article lacking either match
    // stays, with NULL for that name.
    return u"SELECT a.sifra AS Sifra, a.artikl AS Artikl, a.Nabavna AS Nabavna, a.PriceMP AS PriceMP, "
           "a.PriceVP AS PriceVP, a.Porez AS Porez, a.Skladiste AS Skladiste, k.KateNaziv AS Kategorija, "
           "p.KateNaziv AS Podkategorija, a.Manufacture AS Proizvodjac, a.Status AS Status "
           "FROM Artikli a LEFT JOIN Kategorije k ON k.KateId = a.KateId "
           "LEFT JOIN Kategorije p ON p.KateId = a.PodKateId ORDER BY a.id"_qs;
}

namespace {

void exportXml(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const QString upit = exportXmlUpit(args.in(u"Izbor"_qs).toInt());
    // An Izbor that is not a number converts to 0 and, like 3, yields the empty text: `result`
    // stays untouched and no error is raised.
    if (!upit.isEmpty()) result = c.query(upit);
}

void exportCustom(db::Connection& c, db::ProcArgs&, db::ResultSet& result)
{
    // No argument is read, so nothing narrows the articles.
    result = c.query(exportCustomUpit());
}

}  // namespace

void registerExportProcedures()
{
    db::ProcedureRegistry::add(u"Export_XML"_qs, exportXml);
    db::ProcedureRegistry::add(u"Export_Custom_XLS"_qs, exportCustom);
}

}  // namespace embedded
