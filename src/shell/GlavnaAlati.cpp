// The commands of the main window that open no module form: help, maintenance, update check,
// and the entry command while the article list is not built yet.
#include "data/Data.h"
#include "shell/Alati.h"
#include "shell/Glavna.h"
#include "shell/Ribbon.h"

#include <QAction>
#include <QKeySequence>

namespace shell {

QString TFGlavna::webUrl() const
{
    if (!FData || !FData->Parametri->isOpen() || FData->Parametri->isEmpty()) return {};
    return FData->Parametri->value(QStringLiteral("WebUrl")).toString();
}

void TFGlavna::postaviAlate()
{
    postaviAkciju(QStringLiteral("BPomoc"), [](TFGlavna& g) { Pomoc(*g.QelIni, g, g.webUrl()); });
    if (QAction* pomoc = command(QStringLiteral("BPomoc"))) pomoc->setShortcut(QKeySequence::HelpContents);

    postaviAkciju(QStringLiteral("BNadogradnja"), [](TFGlavna& g) {
        if (g.FData) NadogradnjaPrograma(*g.FData, g);
    });
    postaviAkciju(QStringLiteral("BObrisiCache"), [](TFGlavna& g) { ObrisiCacheKomponenti(*g.FData, g.session(), g); });
    postaviAkciju(QStringLiteral("BObradaPodataka"), [](TFGlavna& g) { ObradaPodataka(*g.FData, g.session(), g, &g); });
    postaviAkciju(QStringLiteral("BIndexPretrage"), [](TFGlavna& g) { KreirajIndexPretrage(*g.FData, g.session(), g, &g); });

    // The article list is the entry to the shop: until it is built, the command still connects,
    // logs in and checks the right, then says that the list itself is not there yet.
    postaviAkciju(QStringLiteral("GArtikli"), [](TFGlavna& g) {
        g.obavijest(QStringLiteral("Spojeni ste na bazu. Pregled artikala još nije dostupan u ovoj verziji programa."));
    });
}

}  // namespace shell
