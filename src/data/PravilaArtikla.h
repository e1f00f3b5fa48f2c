#pragma once
#include "data/Pravila.h"

#include <QString>

namespace data {

class TFData;
struct Session;

// Hangs the article rules on `Artikli` and its satellites:
// - price and margin rules (validation of `Nabavna`, `Marza`, `MarzaVP`; change of `PriceMP`,
//   `PriceVP`) with the guard flags `MijenjamMPCijenu` / `MijenjamVPCijenu` of the session;
// - the labels and value ranges of the columns (StupciArtikla.h);
// - the session's `OldMP`/`OldVP` on edit, the new-article defaults, `Dodao`/`Obnovio`; no new
//   article is posted without its code ("Upišite šifru");
// - `Opisi` (article must be complete, a new article is posted first), `SEO`, `OpisDodatni`,
//   `PopustKolicina`, `Kompleti`, `Napomena`.
void wireArtikli(TFData& d, Session& s, Poruka poruka);

// What the user is told when an article lacks one of its mandatory fields.
inline const QString PorukaObaveznihPolja = u"Niste popunili sve parametre!\n\r\n\rObavezna polja su:\n\rŠifra artikla, "
                                            "Naziv artikla, Porez, MP Cijena, Kategorija i Podkategorija"_qs;

}  // namespace data
