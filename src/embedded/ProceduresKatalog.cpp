// The embedded procedures of the article catalogue.
#include "common/Text.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

namespace embedded {

namespace {

// SEO names of articles `ArtiklId` (ids joined by ","; every article with UpdateAll = 1) in
// language `Jezik`: the slug of the name, in the article row for the main language, in its
// translation row for another.
void seoNazivi(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    const QString jezik = args.in(u"Jezik"_qs).toString();
    const bool glavni = c.scalar(u"SELECT COUNT(*) FROM Lang WHERE GlavniJezik = 1 AND TwoLetterISOCode = ?"_qs, {jezik}).toInt() > 0
                        || jezik.isEmpty();
    QVariantList ids;
    if (args.in(u"UpdateAll"_qs).toInt() == 1) {
        const db::ResultSet rs = c.query(u"SELECT id FROM Artikli"_qs);
        for (int r = 0; r < rs.size(); ++r) ids << rs.value(r, 0);
    } else {
        for (const QString& t : args.in(u"ArtiklId"_qs).toString().split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 id = t.trimmed().toLongLong(&ok);
            if (ok) ids << id;
        }
    }
    const auto upisi = [&] {
        for (const QVariant& id : ids) {
            if (glavni) {
                const QString naziv = c.scalar(u"SELECT artikl FROM Artikli WHERE id = ?"_qs, {id}).toString();
                c.execute(u"UPDATE Artikli SET SeoName = ? WHERE id = ?"_qs, {common::SeoSlug(naziv).toLower().left(150), id});
            } else {
                const db::ResultSet rs = c.query(
                    u"SELECT l.id, l.Artikl FROM Artikli_Lang l JOIN Artikli a ON a.sifra = l.Sifra WHERE a.id = ? AND l.Jezik = ?"_qs,
                    {id, jezik});
                for (int r = 0; r < rs.size(); ++r)
                    c.execute(u"UPDATE Artikli_Lang SET SEOName = ? WHERE id = ?"_qs,
                              {common::SeoSlug(rs.value(r, 1).toString()).toLower().left(150), rs.value(r, 0)});
            }
        }
    };
    if (c.inTransaction()) upisi();
    else c.transaction(upisi);
}

}  // namespace

void registerCatalogProcedures()
{
    using db::ProcedureRegistry;

    // There is no translation service behind the embedded shop.
    ProcedureRegistry::add(u"Lang_Translate"_qs, [](db::Connection& c, db::ProcArgs&, db::ResultSet& result) {
        result = c.query(u"SELECT CAST(NULL AS TEXT) AS Rezultat, ? AS MsgError"_qs,
                         {u"Strojno prevođenje nije dostupno u ugrađenoj trgovini."_qs});
    });
    ProcedureRegistry::add(u"A_Update_Artikli_SeoName"_qs, seoNazivi);
    // The pictures of article `kojasifra`, in display order.
    ProcedureRegistry::add(u"PSlike"_qs, [](db::Connection& c, db::ProcArgs& args, db::ResultSet& result) {
        result = c.query(u"SELECT id, sifra, Slika, broj, Promo FROM Slike WHERE sifra = ? ORDER BY broj, id"_qs,
                         {args.in(u"kojasifra"_qs)});
    });
}

}  // namespace embedded
