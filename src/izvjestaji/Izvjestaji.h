#pragma once

namespace ui {
class Kontekst;
class Registar;
}

namespace izvjestaji {

// Plugs the Print menu's commands and "Uredi ispis" into the main window.
void prikljuci(ui::Registar& g);

}  // namespace izvjestaji
