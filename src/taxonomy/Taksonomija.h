#pragma once

namespace ui {
class Registar;
}

// Categories, manufacturers, languages, translation and AI texts.
namespace taxonomy {

// Plugs the subsystem's screens into the ribbon's commands.
void prikljuci(ui::Registar& g);

}  // namespace taxonomy
