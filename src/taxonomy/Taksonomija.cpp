#include "taxonomy/Taksonomija.h"

#include "ui/Kontekst.h"

namespace taxonomy {

void prikljuci(ui::Registar& g)
{
    Q_UNUSED(g);
}

}  // namespace taxonomy
