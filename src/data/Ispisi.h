#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
class Dialect;
}

namespace data {

// The two article lists of the Print menu.
enum class IspisArtikala { Neaktivni, NemaNaSkladistu };

// The articles of one category (bound `kateid`) for list `vrsta`: sifra, artikl, pricemp,
// skladiste, status.
QString upitIspisaArtikala(const db::Dialect& dialekt, IspisArtikala vrsta);

// One category of the tree as the reports see it: RecId (its place in the walk, from 1), KateId,
// PodkateId, KateNaziv, Razina (0 for a top category) and ImaPodkategorije (bool).
using RedakKategorije = QVariantMap;

// The category tree walked from root 0 in the order of the category list (DispOrd, KateNaziv),
// each category followed by its subcategories. A category whose parent is missing is not reached.
QList<RedakKategorije> stabloKategorija(db::Connection& baza);

// The rows of `upitIspisaArtikala` for category `kateId`.
QList<QVariantMap> artikliZaIspis(db::Connection& baza, IspisArtikala vrsta, qint64 kateId);

}  // namespace data
