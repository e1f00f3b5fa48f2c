#pragma once

namespace shell {
class TFGlavna;
}

namespace catalog {

// Plugs the catalogue's ribbon commands ("Pregled artikla") into the main window.
void prikljuci(shell::TFGlavna& g);

}  // namespace catalog
