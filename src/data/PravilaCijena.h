#pragma once
#include "data/PravilaArtikla.h"

#include <QString>

namespace data {

class TFData;
class TFData2;
struct Session;

// Text of the reminder that discounts must be processed again after a change.
inline const QString PodsjetnikObrade = QStringLiteral("Nakon izmjene podataka obavezno pokrenite obradu!");

// Hangs the rules of prices, discounts, vouchers and payment cards on their datasets:
// - new-row defaults of every dataset of that group;
// - `Rabati`: a discount is a percentage (at most 99.99) or a fixed price, not both; a
//   discount may not stop before it starts; a post shows the reminder on the open "FRabati" tab;
// - `MPRabati`: a post shows the reminder on the open "FMPRabati" tab;
// - `MarzaPoCijeni`, `MarPopust`: a range must not end below its start; a saved range reads
//   its own and its head's row again;
// - `Bonovi`: a new voucher gets a fresh code from `GenerateBon`;
// - `BonoviArtikliException`: a percentage or an amount, a non-zero entry clears the other;
// - `Kartice`, `Rate`: a new row takes the discount of the current payment method.
void wireCijene(TFData& d, TFData2& d2, Session& s, Poruka poruka);

}  // namespace data
