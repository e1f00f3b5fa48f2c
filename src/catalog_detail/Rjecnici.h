#pragma once
#include "shell/Prijava.h"

class QWidget;

namespace ui {
class Kontekst;
class Registar;
}

namespace catalog_detail {

// The small lookup tables articles point to by id, and the tax kinds.
enum class Rjecnik { VrstaArtikla, VrstaProdaje, VrstaPakiranja, Mjera, VrijemeIsporuke, Supplier, VrstaPoreza };

// From the article card, in the card's mode: the card's preparation (refresh, language
// binding), modal over `parent`, freed after.
void otvoriIzKartice(ui::Kontekst& g, Rjecnik r, QWidget* parent, const ui::Prava& prava);
// From anywhere else (ribbon, the parameter form, the setters): opens its dataset, modal.
void otvori(ui::Kontekst& g, Rjecnik r, QWidget* parent, const ui::Prava& prava);
// Plugs the ribbon command "Dobavljači" into the window.
void prikljuci(ui::Registar& g);

}  // namespace catalog_detail
