#include "orders/ListaNarudzbi.h"

#include "ui/Kontekst.h"
#include "ui/ServerModel.h"
#include "ui/TablicaServera.h"

namespace orders {

TFNarudzbe::TFNarudzbe(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent) : QWidget(parent), m_g(g), m_prava(prava)
{
    setObjectName(u"FNarudzbe"_qs);
    setWindowTitle(u"  Pregled narudžbi  "_qs);
}

TFNarudzbe::~TFNarudzbe() = default;

void TFNarudzbe::prikaziRazdoblje(const QDate&, const QDate&) {}

}  // namespace orders
