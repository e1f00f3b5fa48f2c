#include "taxonomy/Taksonomija.h"

#include "taxonomy/GPTPrompts.h"
#include "taxonomy/Kategorije.h"
#include "taxonomy/Proizvodjaci.h"
#include "ui/Kontekst.h"

namespace taxonomy {

void prikljuci(ui::Registar& g)
{
    g.postaviFormu(u"GManufacture"_qs, [](ui::Kontekst& k) -> QWidget* { return new TFManufacture(k, k.pravaNaredbe(), TFManufacture::IzVrpce); });
    g.postaviFormu(u"GKategorije"_qs, [](ui::Kontekst& k) -> QWidget* { return new TFKategorije(k, k.pravaNaredbe()); });
    g.postaviFormu(u"BGPT"_qs, [](ui::Kontekst& k) -> QWidget* { return new TFGPTPrompts(k, k.pravaNaredbe()); });
}

}  // namespace taxonomy
