#pragma once

namespace shell {
class TFGlavna;
}

namespace izvjestaji {

// Plugs the Print menu's commands and "Uredi ispis" into the main window.
void prikljuci(shell::TFGlavna& g);

}  // namespace izvjestaji
