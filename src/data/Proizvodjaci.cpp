/*
 * Counts, deletes, moves and assigns manufacturers with plain SQL, treating a manufacturer and the
 * models under it as one group. Functions that take a connection run their statements at once, the
 * changing ones inside a transaction; those that take a batch only add a statement, and nothing
 * changes until the caller runs it. The link functions insert only what is not there yet, so
 * repeating them does no harm.
 */
#include "data/Proizvodjaci.h"

#include "db/Batch.h"
#include "db/Connection.h"

namespace data {

namespace {

// The rows a manufacturer stands for: itself and its models (`?`, `?` = its id twice).
const QString kSkupProizvodjaca = u"(ManufactureId = ? OR ManufactureId IN (SELECT id FROM Manufacture WHERE GlavnaId = ?))"_qs;

}  // namespace

KoristenjeProizvodjaca koristenjeProizvodjaca(db::Connection& c, const QVariant& id)
{
    KoristenjeProizvodjaca k;
    // The group condition stands twice and takes the id twice each time, hence four values. One
    // count over both conditions counts an article once, even if it is tied to the group both
    // directly and through `Modeli`.
    k.artikala = c.scalar(u"SELECT COUNT(*) FROM Artikli WHERE "_qs + kSkupProizvodjaca
                              + u" OR id IN (SELECT ArtiklId FROM Modeli WHERE "_qs + kSkupProizvodjaca + u')',
                          {id, id, id, id})
                     .toInt();
    // A main row may name itself in `GlavnaId`; the second condition keeps it from counting as its
    // own model.
    k.modela = c.scalar(u"SELECT COUNT(*) FROM Manufacture WHERE GlavnaId = ? AND id <> ?"_qs, {id, id}).toInt();
    return k;
}

void obrisiProizvodjaca(db::Connection& c, const QVariant& id)
{
    c.transaction([&] {
        // The group is looked up through the model rows, so articles and links must be handled
        // while those rows still exist. Deleting the models first would leave their articles
        // pointing at nothing. Articles stay, with manufacturer 0.
        c.execute(u"UPDATE Artikli SET ManufactureId = 0 WHERE "_qs + kSkupProizvodjaca, {id, id});
        c.execute(u"DELETE FROM Modeli WHERE "_qs + kSkupProizvodjaca, {id, id});
        c.execute(u"DELETE FROM Manufacture WHERE GlavnaId = ? AND id <> ?"_qs, {id, id});
        c.execute(u"DELETE FROM Manufacture WHERE id = ?"_qs, {id});
    });
}

void premjestiModel(db::Batch& b, const QVariant& model, const QVariant& proizvodjac)
{
    // Only the parent changes; articles keep pointing at the model. The values follow the
    // statement, so the new parent comes first.
    b.add(u"UPDATE Manufacture SET GlavnaId = ? WHERE id = ?"_qs, {proizvodjac, model});
}

int postaviProizvodjaca(db::Connection& c, const QVariantList& artikli, const QVariant& proizvodjac)
{
    int n = 0;
    c.transaction([&] {
        // Adds up the rows changed: an unknown id adds 0, an id listed twice counts twice, an
        // empty list gives 0.
        for (const QVariant& a : artikli) n += c.execute(u"UPDATE Artikli SET ManufactureId = ? WHERE id = ?"_qs, {proizvodjac, a});
    });
    return n;
}

void dodajVezuProizvodjaca(db::Batch& b, VezaProizvodjaca koja, const QVariant& vlasnik, const QVariant& proizvodjac)
{
    // The kind decides which table is written and what the owner's id means: a banner, a payment
    // method or a voucher.
    switch (koja) {
    case VezaProizvodjaca::Banner:
        b.add(u"INSERT INTO BannerManufacture (BannerId, ManufactureId) SELECT ?, ? WHERE NOT EXISTS "
              "(SELECT 1 FROM BannerManufacture WHERE BannerId = ? AND ManufactureId = ?)"_qs,
              {vlasnik, proizvodjac, vlasnik, proizvodjac});
        break;
    case VezaProizvodjaca::Placanje:
        // The test looks at payment method and manufacturer only, so an existing row for the pair
        // blocks the insert even if its zone or coefficient differs.
        b.add(u"INSERT INTO PlacanjeItem (PlacanjeId, ZonaId, KateId, ArtiklId, Koeficijent, ManufactureId) "
              "SELECT ?, 0, 0, 0, 1, ? WHERE NOT EXISTS "
              "(SELECT 1 FROM PlacanjeItem WHERE PlacanjeId = ? AND ManufactureId = ?)"_qs,
              {vlasnik, proizvodjac, vlasnik, proizvodjac});
        break;
    case VezaProizvodjaca::Bon:
        b.add(u"INSERT INTO BonoviManufacture (BonId, ManufactureId) SELECT ?, ? WHERE NOT EXISTS "
              "(SELECT 1 FROM BonoviManufacture WHERE BonId = ? AND ManufactureId = ?)"_qs,
              {vlasnik, proizvodjac, vlasnik, proizvodjac});
        break;
    }
}

void dodajOdjelBannera(db::Batch& b, const QVariant& banner, const QVariant& odjel)
{
    // Each id is bound twice, first for the new row and then for the test that the pair is
    // missing.
    b.add(u"INSERT INTO BannerLevel (BannerId, LevelId) SELECT ?, ? WHERE NOT EXISTS "
          "(SELECT 1 FROM BannerLevel WHERE BannerId = ? AND LevelId = ?)"_qs,
          {banner, odjel, banner, odjel});
}

}  // namespace data
