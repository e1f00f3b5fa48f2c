#include "tools/Alati.h"

#include "ui/Kontekst.h"
#include "tools/DashBoard.h"
#include "tools/DashOsvjezavanje.h"
#include "tools/FtpKlijent.h"
#include "tools/LogInfo.h"
#include "tools/Obavijesti.h"
#include "tools/Tvrtka.h"

namespace tools {

void prikljuci(ui::Registar& g)
{
    prikljuciObavijesti(g);
    // Ready before the login of the dashboard's module, which leaves it the opening of its datasets.
    ui::Kontekst& k = g.kontekst();
    g.nakonParametara(k.prozor(), [&k] { DashOsvjezavanje::za(k); });
    g.postaviFormu(u"GKontrolna"_qs, [](ui::Kontekst& gl) -> QWidget* { return new TFDashBoard(gl); });
    g.postaviFormu(u"BLogInfo"_qs, [](ui::Kontekst& gl) -> QWidget* { return new TFLogInfo(gl); });
    g.postaviFormu(u"GTvrtka"_qs, [](ui::Kontekst& gl) -> QWidget* { return new TFTvrtka(gl); });
    g.postaviFormu(u"BFtp"_qs, [](ui::Kontekst& gl) -> QWidget* { return new TFFTP2(gl); });
}

}  // namespace tools
