#pragma once

namespace shell {
class TFGlavna;
}

namespace razmjena {

// Plugs the export and import commands of the main window's menus into it.
void prikljuci(shell::TFGlavna& g);
void prikljuciIzvoz(shell::TFGlavna& g);
void prikljuciUvoz(shell::TFGlavna& g);

}  // namespace razmjena
