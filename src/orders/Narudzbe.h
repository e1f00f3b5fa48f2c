#pragma once

namespace ui {
class Registar;
}

// Orders: the list with its lines and unfinished carts, the order card, states and options,
// documents, mails and prints.
namespace orders {

// Plugs the subsystem's screens into the ribbon's commands.
void prikljuci(ui::Registar& g);

}  // namespace orders
