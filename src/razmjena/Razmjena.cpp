#include "razmjena/Razmjena.h"

namespace razmjena {

void prikljuci(shell::TFGlavna& g)
{
    prikljuciIzvoz(g);
    prikljuciUvoz(g);
}

}  // namespace razmjena
