// The Import menu: spreadsheets into the shop's tables.
#include "razmjena/Razmjena.h"

namespace razmjena {

void prikljuciUvoz(shell::TFGlavna&) {}

}  // namespace razmjena
