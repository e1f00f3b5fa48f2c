#pragma once
#include "data/Pravila.h"

#include <QString>

namespace data {

class TFData;
struct Session;

// Hangs the article rules on `Artikli` and its satellites:
// - price and margin rules (validation of `Nabavna`, `Marza`, `MarzaVP`; change of `PriceMP`,
//   `PriceVP`) with the guard flags `MijenjamMPCijenu` / `MijenjamVPCijenu` of the session;
// - the session's `OldMP`/`OldVP` on edit, the new-article defaults, `Dodao`/`Obnovio`;
// - `Opisi` (article must be complete, a new article is posted first), `SEO`, `OpisDodatni`,
//   `PopustKolicina`, `Kompleti`, `Napomena`.
void wireArtikli(TFData& d, Session& s, Poruka poruka);

}  // namespace data
