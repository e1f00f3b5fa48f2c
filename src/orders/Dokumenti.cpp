#include "orders/Dokumenti.h"

#include "ui/Kontekst.h"

namespace orders {

izvjestaji::Izvor izvorNarudzbe(db::Connection&, const QVariant&)
{
    return {};
}

void ispisiNarudzbu(ui::Kontekst&, const QVariant&) {}
void ispisiAdresuDostave(ui::Kontekst&, const QVariant&) {}
void izveziPdf(ui::Kontekst&, const QVariant&) {}
void izveziXml(ui::Kontekst&, const QVariant&) {}
void webPdf(ui::Kontekst&, const QVariantMap&) {}
void ispisNaWebu(ui::Kontekst&, const QVariantMap&) {}

}  // namespace orders
