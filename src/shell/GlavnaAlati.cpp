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
    postaviAkciju(QStringLiteral("BPomoc"), [this](ui::Kontekst&) { Pomoc(*QelIni, *this, webUrl()); });
    if (QAction* pomoc = command(QStringLiteral("BPomoc"))) pomoc->setShortcut(QKeySequence::HelpContents);

    postaviAkciju(QStringLiteral("BNadogradnja"), [this](ui::Kontekst&) {
        if (FData) NadogradnjaPrograma(*FData, *this);
    });
    postaviAkciju(QStringLiteral("BObrisiCache"), [this](ui::Kontekst&) { ObrisiCacheKomponenti(*FData, session(), *this); });
    postaviAkciju(QStringLiteral("BObradaPodataka"), [this](ui::Kontekst&) { ObradaPodataka(*FData, session(), *this, this); });
    postaviAkciju(QStringLiteral("BIndexPretrage"), [this](ui::Kontekst&) { KreirajIndexPretrage(*FData, session(), *this, this); });

    // The article list is the entry to the shop: until it is built, the command still connects,
    // logs in and checks the right, then says that the list itself is not there yet.
    postaviAkciju(QStringLiteral("GArtikli"), [this](ui::Kontekst&) {
        obavijest(QStringLiteral("Spojeni ste na bazu. Pregled artikala još nije dostupan u ovoj verziji programa."));
    });
}

}  // namespace shell
