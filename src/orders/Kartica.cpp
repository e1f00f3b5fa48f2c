#include "orders/Kartica.h"

#include "ui/Kontekst.h"

namespace orders {

TFNarudzbaKartica::TFNarudzbaKartica(ui::Kontekst& g, const ui::Prava& prava, const QVariant& id, QWidget* parent)
    : QDialog(parent), m_g(g), m_prava(prava), m_id(id)
{
    setObjectName(u"FNarudzbaKartica"_qs);
}

TFNarudzbaKartica::~TFNarudzbaKartica() = default;

}  // namespace orders
