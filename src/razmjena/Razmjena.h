#pragma once

namespace ui {
class Kontekst;
class Registar;
}

namespace razmjena {

// Plugs the export and import commands of the main window's menus into it.
void prikljuci(ui::Registar& g);
void prikljuciIzvoz(ui::Registar& g);
void prikljuciUvoz(ui::Registar& g);

}  // namespace razmjena
