#pragma once

namespace ui {
class Kontekst;
class Registar;
}

namespace catalog {

// Plugs the catalogue's ribbon commands ("Pregled artikla") into the main window.
void prikljuci(ui::Registar& g);

}  // namespace catalog
