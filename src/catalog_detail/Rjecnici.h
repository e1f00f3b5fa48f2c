#pragma once
#include "shell/Prijava.h"

class QWidget;

namespace shell {
class TFGlavna;
}

namespace catalog_detail {

// The small lookup tables articles point to by id, and the tax kinds.
enum class Rjecnik { VrstaArtikla, VrstaProdaje, VrstaPakiranja, Mjera, VrijemeIsporuke, Supplier, VrstaPoreza };

// From the article card: KarticaArtikla := 1 first, the card's preparation (refresh, language
// binding), modal over `parent`, freed after; KarticaArtikla is 0 again afterwards.
void otvoriIzKartice(shell::TFGlavna& g, Rjecnik r, QWidget* parent, const shell::Prava& prava);
// From anywhere else (ribbon, the parameter form, the setters): opens its dataset, modal.
void otvori(shell::TFGlavna& g, Rjecnik r, QWidget* parent, const shell::Prava& prava);
// Plugs the ribbon command "Dobavljači" into the window.
void prikljuci(shell::TFGlavna& g);

}  // namespace catalog_detail
