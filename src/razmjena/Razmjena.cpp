#include "razmjena/Razmjena.h"

namespace razmjena {

void prikljuci(ui::Registar& g)
{
    prikljuciIzvoz(g);
    prikljuciUvoz(g);
}

}  // namespace razmjena
