#include "izvjestaji/Izvjestaji.h"

namespace izvjestaji {

void prikljuci(shell::TFGlavna&) {}

}  // namespace izvjestaji
