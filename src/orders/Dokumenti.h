#pragma once
#include "izvjestaji/Predlozak.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace ui {
class Kontekst;
}

namespace orders {

// Template files of the order documents in the program folder.
inline constexpr auto kPredlozakNarudzbe = "order.html";
inline constexpr auto kPredlozakAdrese = "order-adresa.html";

// The order report's data: band "ROrderHead" the order (one row), band "ROrderItem" its lines.
izvjestaji::Izvor izvorNarudzbe(db::Connection& c, const QVariant& id);

// The printed order in the preview, with the logo and the map address of the delivery address.
void ispisiNarudzbu(ui::Kontekst& g, const QVariant& id);
// The delivery-address label in the preview.
void ispisiAdresuDostave(ui::Kontekst& g, const QVariant& id);
// The order as a PDF file the user names ("Export_Order_" + id + ".pdf" proposed), then offered to open.
void izveziPdf(ui::Kontekst& g, const QVariant& id);
// The order as an XML file (Export_Order_XML), UTF-8 with its byte order mark, then offered to open.
void izveziXml(ui::Kontekst& g, const QVariant& id);
// Has the web application write the order's PDF, then opens it in the browser.
void webPdf(ui::Kontekst& g, const QVariantMap& red);
// Opens the site's printable page of the order.
void ispisNaWebu(ui::Kontekst& g, const QVariantMap& red);

}  // namespace orders
