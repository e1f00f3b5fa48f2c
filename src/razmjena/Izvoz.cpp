// The Export menu: spreadsheets and XML.
#include "razmjena/Razmjena.h"

namespace razmjena {

void prikljuciIzvoz(shell::TFGlavna&) {}

}  // namespace razmjena
