#pragma once
#include "data/Narudzbe.h"
#include "izvjestaji/Predlozak.h"

#include <QList>
#include <QString>
#include <functional>
#include <QVariant>
#include <QVariantMap>

class QWidget;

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

// The map service whose place page the printed order links to: [Narudzbe] KartaAdresa in "QEL.ini".
inline constexpr auto kKljucKarte = "Narudzbe/KartaAdresa";
inline constexpr auto kZadanaKarta = "https://www.google.com";
// How long the web application may take to write the order's PDF, in milliseconds without a byte.
inline constexpr int kCekanjeWebPdfaMs = 30000;

using data::Narudzba;

// The order report's data: band "ROrderHead" the order (one row), band "ROrderItem" its lines.
// Read at once; throws db::DbError.
izvjestaji::Izvor izvorNarudzbe(db::Connection& c, const QVariant& id);
izvjestaji::Izvor izvorNarudzbe(const Narudzba& n);

// The map service's page of the order's delivery address (the service from the settings).
QString adresaKarteNarudzbe(ui::Kontekst& g, const QVariantMap& glava);


// The printed order written to a PDF file without a preview: with Logo, without QRAdresa.
// Throws izvjestaji::Greska or db::DbError.
void zapisiPdfNarudzbe(ui::Kontekst& g, const QVariant& id, const QString& datoteka);

// The save dialog of the exports: `predlozeno` in the last folder used, `filter` as "PDF (*.pdf)";
// the filter's extension is added to a name typed without one. Empty when cancelled.
QString spremiKao(QWidget* roditelj, const QString& filter, const QString& predlozeno);
// What spremiKao asks (the dialog; tests answer it).
using IzborSpremanja = std::function<QString(QWidget* roditelj, const QString& filter, const QString& predlozeno)>;
IzborSpremanja& izborSpremanja();
// "Kreirana je datoteka ... Želite li otvoriti datoteku?"; on Yes the file opens with the desktop.
void ponudiOtvaranje(ui::Kontekst& g, const QString& datoteka);

// The printed order in the preview, with the logo and the map address of the delivery address.
void ispisiNarudzbu(ui::Kontekst& g, const QVariant& id);
// The delivery-address label in the preview.
void ispisiAdresuDostave(ui::Kontekst& g, const QVariant& id);
// The order as a PDF file the user names ("Export_Order_" + id + ".pdf" proposed), then offered to open.
void izveziPdf(ui::Kontekst& g, const QVariant& id);
// The order as an XML file (Export_Order_XML), UTF-8 with its byte order mark, then offered to open.
void izveziXml(ui::Kontekst& g, const QVariant& id);
// Has the web application write the order's PDF, then opens it in the browser. The request runs
// in the background; a failed one is shown and opens nothing. `red` holds id, OrderLink, Jezik.
void webPdf(ui::Kontekst& g, const QVariantMap& red);
// Opens the site's printable page of the order.
void ispisNaWebu(ui::Kontekst& g, const QVariantMap& red);

}  // namespace orders
