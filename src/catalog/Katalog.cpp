#include "catalog/Katalog.h"

#include "catalog/Online.h"
#include "shell/Glavna.h"

namespace catalog {

void prikljuci(shell::TFGlavna& g)
{
    g.postaviFormu(u"GArtikli"_qs, [](shell::TFGlavna& glavna) -> QWidget* { return new TFOnline(glavna, glavna.PravaNaredbe); });
}

}  // namespace catalog
