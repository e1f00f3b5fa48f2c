/*
 * Hooks the GArtikli command to a lambda that builds the article list form.
 */
#include "catalog/Katalog.h"

#include "catalog/Online.h"
#include "ui/Kontekst.h"

namespace catalog {

void prikljuci(ui::Registar& g)
{
    g.postaviFormu(u"GArtikli"_qs, [](ui::Kontekst& glavna) -> QWidget* { return new TFOnline(glavna, glavna.pravaNaredbe()); });
}

}  // namespace catalog
