// The embedded procedures of picture assignment between articles.
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

namespace embedded {

namespace {

// The articles that have pictures, one row each: the code, the name of the article's
// subcategory (of its category when it has none), the name, the first picture in display order
// and the id.
void slikeZaPridruzivanje(db::Connection& c, db::ProcArgs&, db::ResultSet& result)
{
    result = c.query(u"SELECT a.sifra, k.KateNaziv, a.artikl, "
                     "(SELECT s.Slika FROM Slike s WHERE s.sifra = a.sifra ORDER BY s.broj, s.id LIMIT 1) AS Slika, a.id "
                     "FROM Artikli a LEFT JOIN Kategorije k ON k.KateId = COALESCE(NULLIF(a.PodKateId, 0), a.KateId) "
                     "WHERE EXISTS (SELECT 1 FROM Slike s WHERE s.sifra = a.sifra) "
                     "ORDER BY a.sifra"_qs);
}

// The article code `sifra` names, as its picture rows carry it: by `sifra`, else by the
// code the list shows (`sifra1`); empty when no article has it.
QString sifraArtikla(db::Connection& c, const QVariant& sifra)
{
    if (sifra.isNull() || sifra.toString().isEmpty()) return {};
    QVariant s = c.scalar(u"SELECT sifra FROM Artikli WHERE sifra = ?"_qs, {sifra});
    if (s.isNull()) s = c.scalar(u"SELECT sifra FROM Artikli WHERE sifra1 = ? ORDER BY id LIMIT 1"_qs, {sifra});
    return s.toString();
}

// Gives the pictures of article `SifraSa` to article `SifraNa`. The receiver keeps its own
// pictures: the giver's rows are appended after them in the giver's order, each as a new row
// naming the same file, except the files the receiver has already (so giving twice, or an
// article to itself, adds nothing). A receiver that got a picture is marked as having one. A
// code that no article has changes nothing.
void pridruziSliku(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    const auto posao = [&] {
        const QString sa = sifraArtikla(c, args.in(u"SifraSa"_qs));
        const QString na = sifraArtikla(c, args.in(u"SifraNa"_qs));
        if (sa.isEmpty() || na.isEmpty()) return;
        const int dano = c.execute(u"INSERT INTO Slike (sifra, Slika, broj, Promo) "
                  "SELECT ?, s.Slika, (SELECT COALESCE(MAX(t.broj), 0) FROM Slike t WHERE t.sifra = ?) "
                  "+ ROW_NUMBER() OVER (ORDER BY s.broj, s.id), s.Promo "
                  "FROM Slike s WHERE s.sifra = ? "
                  "AND NOT EXISTS (SELECT 1 FROM Slike t WHERE t.sifra = ? AND t.Slika = s.Slika) "
                  "ORDER BY s.broj, s.id"_qs,
                  {na, na, sa, na});
        if (dano > 0) c.execute(u"UPDATE Artikli SET Slika = 1 WHERE sifra = ?"_qs, {na});
    };
    if (c.inTransaction()) posao();
    else c.transaction(posao);
    args.returnValue = 0;
}

}  // namespace

void registerPictureProcedures()
{
    db::ProcedureRegistry::add(u"PSliku_Pridruzi"_qs, slikeZaPridruzivanje);
    db::ProcedureRegistry::add(u"P_PridruziSliku"_qs, pridruziSliku);
}

}  // namespace embedded
