/*
 * Binds the command dxNarudzbe to a factory that builds the orders screen with its rights.
 */
#include "orders/Narudzbe.h"

#include "orders/ListaNarudzbi.h"
#include "ui/Kontekst.h"

namespace orders {

void prikljuci(ui::Registar& g)
{
    g.postaviFormu(u"dxNarudzbe"_qs, [](ui::Kontekst& k) -> QWidget* { return new TFNarudzbe(k, k.pravaNaredbe()); });
}

}  // namespace orders
