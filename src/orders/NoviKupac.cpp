#include "orders/NoviKupac.h"

#include "ui/Kontekst.h"

namespace orders {

TFNoKorisnici::TFNoKorisnici(ui::Kontekst& g, QWidget* parent) : QDialog(parent), m_g(g)
{
    setObjectName(u"FNoKorisnici"_qs);
}

TFNoKorisnici::~TFNoKorisnici() = default;

}  // namespace orders
