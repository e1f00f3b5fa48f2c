#include "orders/Narudzbe.h"

#include "ui/Kontekst.h"

namespace orders {

void prikljuci(ui::Registar& g)
{
    (void)g;
}

}  // namespace orders
