#include "taxonomy/Taksonomija.h"

#include "taxonomy/GPTPrompts.h"
#include "ui/Kontekst.h"

namespace taxonomy {

void prikljuci(ui::Registar& g)
{
    g.postaviFormu(u"BGPT"_qs, [](ui::Kontekst& k) -> QWidget* { return new TFGPTPrompts(k, k.pravaNaredbe()); });
}

}  // namespace taxonomy
