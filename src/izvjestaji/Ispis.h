#pragma once
#include "data/Ispisi.h"
#include "izvjestaji/Predlozak.h"

#include <QString>
#include <QVariantMap>
#include <memory>

class QPrinter;

namespace db {
class Connection;
}

namespace ui {
class Kontekst;
}

namespace izvjestaji {

// Template file of the two article lists of the Print menu.
inline constexpr auto kPredlozakArtikala = "artikli.html";

// Shows a report: template `predlozak` read from the program folder (`aplikacija`), the variable
// Logo set to the company logo (`RepLogo`) beside `varijable`, filled from `izvor`, in the preview,
// modally. A template that is missing or not valid gives a message and nothing is shown. The
// report stays at hand for "Uredi ispis".
void prikaziIzvjestaj(ui::Kontekst& g, const QString& predlozak, const Izvor& izvor, const QVariantMap& varijable = {});

// The filled HTML of `predlozak` as prikaziIzvjestaj shows it; throws Greska.
QString popuniIzvjestaj(ui::Kontekst& g, const QString& predlozak, const Izvor& izvor, const QVariantMap& varijable = {});

// The filled report written to a PDF file (A4, the preview's margins) without showing it; throws
// Greska.
void zapisiPdf(ui::Kontekst& g, const QString& predlozak, const Izvor& izvor, const QVariantMap& varijable,
               const QString& datoteka);

// The default printer, set up as the preview's (A4, its margins); throws Greska when the system
// has none.
std::unique_ptr<QPrinter> zadaniPisac();
// Prints filled reports on `pisac` without a dialog, as one job: each report starts on a new page.
// Throws Greska when the printer cannot be used.
void ispisiNaPisac(QPrinter& pisac, const QStringList& html);

// The data of an article list: band "frxIspisi" the category tree, band "frxIspisArtikli" the
// articles of the band's category, each with its state in words (StatusNaziv). Only the categories that have listed articles, or whose
// subcategories have, are in the tree. Everything is read at once.
Izvor izvorIspisaArtikala(db::Connection& baza, data::IspisArtikala vrsta);

// The data and variables of the last report shown from `predlozak` in this window; false when
// the last report came from another template or none was shown.
bool zadnjiIzvjestaj(ui::Kontekst& g, const QString& predlozak, Izvor& izvor, QVariantMap& varijable);

}  // namespace izvjestaji
