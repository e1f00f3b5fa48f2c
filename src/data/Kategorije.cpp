#include "data/Kategorije.h"

#include "data/Masovno.h"
#include "db/Connection.h"
#include "db/ResultSet.h"

#include <QList>

namespace data {

namespace {

// The condition that names a category's articles, and its values.
std::pair<QString, QVariantList> uvjetArtikala(const QVariant& id, int roditelj)
{
    if (roditelj > 0) return {u"KateId = ? AND PodKateId = ?"_qs, {roditelj, id}};
    return {u"KateId = ?"_qs, {id}};
}

}  // namespace

int brojArtikalaKategorije(db::Connection& c, const QVariant& id, int roditelj)
{
    const auto [uvjet, vrijednosti] = uvjetArtikala(id, roditelj);
    return c.scalar(u"SELECT COUNT(*) FROM Artikli WHERE "_qs + uvjet, vrijednosti).toInt();
}

void obrisiKategoriju(db::Connection& c, const QVariant& id, int roditelj, ArtikliKategorije artikli)
{
    const auto [uvjet, vrijednosti] = uvjetArtikala(id, roditelj);
    c.transaction([&] {
        if (roditelj > 0) c.execute(u"UPDATE Kategorije SET PodkateId = ? WHERE PodkateId = ?"_qs, {roditelj, id});
        c.execute(u"DELETE FROM Kategorije WHERE KateId = ?"_qs, {id});
        if (artikli == ArtikliKategorije::Obrisi) {
            QList<qint64> kljucevi;
            const db::ResultSet rs = c.query(u"SELECT id FROM Artikli WHERE "_qs + uvjet, vrijednosti);
            kljucevi.reserve(rs.size());
            for (int r = 0; r < rs.size(); ++r) kljucevi << rs.value(r, 0).toLongLong();
            if (!kljucevi.isEmpty()) obrisiRetke(c, tekstOdabira(kljucevi), u"Artikli"_qs, u"Id"_qs);
        } else if (artikli == ArtikliKategorije::Oslobodi) {
            c.execute(u"UPDATE Artikli SET KateId = NULL, PodKateId = NULL WHERE "_qs + uvjet, vrijednosti);
        }
    });
}

void premjestiPodkategoriju(db::Connection& c, const QVariant& izvor, const QVariant& stari, const QVariant& cilj,
                            const QVariant& odjel, bool saArtiklima)
{
    c.transaction([&] {
        c.execute(u"UPDATE Kategorije SET PodkateId = ?, KateLevel = ? WHERE KateId = ? AND PodkateId = ?"_qs,
                  {cilj, odjel, izvor, stari});
        if (saArtiklima) c.execute(u"UPDATE Artikli SET KateId = ? WHERE PodKateId = ? AND KateId = ?"_qs, {cilj, izvor, stari});
    });
}

void boostPodkategorija(db::Connection& c, const QVariant& kategorija, const QVariant& boost)
{
    c.execute(u"UPDATE Kategorije SET Jacina = ? WHERE PodkateId = ?"_qs,
              {boost.isNull() ? QVariant() : QVariant(boost.toInt()), kategorija});
}

}  // namespace data
