#pragma once
// Statements of the category form: deleting a category with its articles, moving a
// subcategory, the boost of a top category.
#include <QVariant>

namespace db {
class Connection;
}

namespace data {

// The articles of a category: a subcategory's own (`roditelj` its top category), or, for a top
// category (`roditelj` 0), those that point at it.
int brojArtikalaKategorije(db::Connection& c, const QVariant& id, int roditelj);

// What becomes of the deleted category's articles.
enum class ArtikliKategorije { Ostaju, Obrisi, Oslobodi };

// Deletes category `id` in one transaction: a subcategory's children go to `roditelj`; its
// articles are deleted with their dependent rows, released (no category) or left alone.
void obrisiKategoriju(db::Connection& c, const QVariant& id, int roditelj, ArtikliKategorije artikli);

// Moves subcategory `izvor` from top category `stari` under `cilj` (department `odjel`) in one
// transaction, its articles with it when `saArtiklima`.
void premjestiPodkategoriju(db::Connection& c, const QVariant& izvor, const QVariant& stari, const QVariant& cilj,
                            const QVariant& odjel, bool saArtiklima);

// The boost of top category `kategorija` given to all its subcategories.
void boostPodkategorija(db::Connection& c, const QVariant& kategorija, const QVariant& boost);

}  // namespace data
