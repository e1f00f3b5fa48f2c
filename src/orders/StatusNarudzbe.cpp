#include "orders/StatusNarudzbe.h"

#include "ui/Kontekst.h"

namespace orders {

TFNarudzbeStatus::TFNarudzbeStatus(ui::Kontekst& g, bool, QWidget* parent) : QDialog(parent), m_g(g)
{
    setObjectName(u"FNarudzbeStatus"_qs);
}

TFNarudzbeStatus::~TFNarudzbeStatus() = default;

TFOrderOpcije::TFOrderOpcije(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent) : QDialog(parent), m_g(g), m_prava(prava)
{
    setObjectName(u"FOrderOpcije"_qs);
}

TFOrderOpcije::~TFOrderOpcije() = default;

}  // namespace orders
