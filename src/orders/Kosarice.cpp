#include "orders/Kosarice.h"

#include "ui/Kontekst.h"

namespace orders {

TabKosarica::TabKosarica(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent) : QWidget(parent), m_g(g), m_prava(prava)
{
    setObjectName(u"TabKosarica"_qs);
}

TabKosarica::~TabKosarica() = default;

void TabKosarica::prikazan() {}
void TabKosarica::osvjezi() {}

}  // namespace orders
