#pragma once
#include "data/PravilaArtikla.h"

#include <QString>

namespace data {

class TFData;
class TFData2;
struct Session;

// Hangs the rules of customers, orders, delivery and site content on their datasets:
// - new-row defaults of every dataset of that group;
// - calculated fields: `Upit.Naziv`, `OrderHead.NapomenaIkona`/`ImaRacun`,
//   `OrderItem.NapomenaIkona`, `PromoLandingHead.Url`;
// - `NewOrderItem.Ukupno` follows `Price`, `Kolicina` and `Popust`;
// - `Message`: its recipients are removed before the message;
// - `Korisnici`: a refused delete or post is told in the user's words.
void wireNarudzbe(TFData& d, TFData2& d2, Session& s, Poruka poruka);

// The line total of an order item: price × quantity less the discount percentage.
double ukupnoStavke(double price, double kolicina, double popust);

}  // namespace data
