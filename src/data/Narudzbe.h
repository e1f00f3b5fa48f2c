#pragma once
#include "db/Batch.h"
#include "db/ResultSet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Connection;
class Dataset;
class Dialect;
}

namespace data {

// ---------------------------------------------------------------- states and what they allow

// An order's state as the commands read it.
struct StanjeNarudzbe {
    int Canceled = 0;
    int Shipped = 0;
    int Status = 0;
    int GroupOn = 0;
    bool otvorena() const { return Canceled == 0 && Shipped == 0; }
};

// What may be done with an order in a state; `orderStatusChange` is the shop parameter of that name.
struct DozvoleNarudzbe {
    bool brisanje = false;        // not in status 2 or 5
    bool dostava = false;         // open: neither cancelled nor delivered
    bool otkazListe = false;      // open (the list cancels group-buy orders too)
    bool otkazKartice = false;    // open and not a group-buy order
    bool statusKartice = false;   // the card's status lookup and its "Isporučeno" column are editable
    bool skupniStatus = false;    // the bulk status dialog opens (tested on the focused order)
    bool mailPotvrda = false;     // "Pošalji potvrdu narudžbe": not cancelled
    bool mailOtkaz = false;       // "Pošalji otkazivanje narudžbe": not delivered
    bool mailNeplaceno = false;   // "Pošalji obavijest o neplaćenoj narudžbi": open
};
DozvoleNarudzbe dozvoleNarudzbe(const StanjeNarudzbe& s, bool orderStatusChange);

// The state of an order in a row of the list or of the dataset (missing fields read as 0).
StanjeNarudzbe stanjeIzReda(const QVariantMap& red);
StanjeNarudzbe stanjeIzSkupa(const db::Dataset& d);

// ---------------------------------------------------------------- order mails

enum class MailNarudzbe { Potvrda, Otkaz, Neplaceno, Status };

// One kind of mail the database sends through A_Order_Send_Mail.
struct VrstaMaila {
    MailNarudzbe vrsta;
    QString naziv;       // the menu item; empty for the card's status button
    int VrstaMaila;
    int Status;          // -1: the order's own status
    QString poruka;      // what the program says afterwards; empty: the procedure's MsgText
};
const QList<VrstaMaila>& vrsteMaila();
const VrstaMaila& vrstaMaila(MailNarudzbe v);
// Whether the "Email" menu offers a kind for an order in this state.
bool mailDozvoljen(MailNarudzbe v, const StanjeNarudzbe& s);

// Sends one order mail: A_Order_Send_Mail with the order's id, e-mail, link and language (from
// `red`), the kind and its status. Returns MsgText (null when the procedure gave none).
QVariant posaljiMailNarudzbe(db::Connection& c, const QVariantMap& red, MailNarudzbe v);

// ---------------------------------------------------------------- texts, files and addresses

// The ids of the selected orders in selection order, joined by "," without blanks ("12,15,20").
QString tekstOdabira(const QVariantList& ids);
// "Export_Order_" + id + nastavak (".pdf", ".xml").
QString imeIzvozaNarudzbe(const QVariant& id, const QString& nastavak);
// The language of the order's documents: its own, or "HR" when it has none.
QString jezikDokumenta(const QString& jezik);
// The request that has the web application write the order's PDF.
QString adresaWebPdfa(const QString& webUrl, const QVariant& id, const QString& orderLink, const QString& jezik);
// Where the written PDF is then found: prefix + id + ".pdf" in the order's folder of "accounts".
QString adresaPdfaNaWebu(const QString& webUrl, const QString& orderLink, const QString& prefiks, const QVariant& id);
// The site's printable page of the order.
QString adresaIspisaNaWebu(const QString& webUrl, const QVariant& id, const QString& orderLink);
// The map service's page of the delivery address (`karta`: the service's address, a setting).
QString adresaKarte(const QString& karta, const QString& adresa, const QString& posta, const QString& mjesto);
// The XML file of an order: the UTF-8 byte order mark, then the text in UTF-8.
QByteArray xmlDatoteka(const QString& xml);
// The uploaded invoice's name: the order's GUID in braces (38 characters, upper case) + "." +
// the chosen file's extension (the text after its last "."; none: no dot).
QString imeRacuna(const QString& orderGuid, const QString& datoteka);
// The addresses copied to the clipboard, lines joined by a line feed: the billing address
// (Tvrtka, Ime Prezime, Adresa, Posta, Mjesto, Tel), the delivery address (the same of the D
// fields) and the card's short one (PuniNaziv, Adresa, Posta, Mjesto, Tel).
QString adresaRacuna(const QVariantMap& red);
QString adresaDostave(const QVariantMap& red);
QString adresaKupca(const QVariantMap& red);

// ---------------------------------------------------------------- reads for documents and lists

// One order as its documents show it: the row of the order list (OrderHead with its status's
// name and colour) and its lines (POrderItem); dates as dates. Throws db::DbError, also for an
// order that is not there.
struct Narudzba {
    QVariantMap glava;
    QList<QVariantMap> stavke;
};
Narudzba procitajNarudzbu(db::Connection& c, const QVariant& id);
// The lines of one order as POrderItem gives them (with the unit's name).
db::ResultSet stavkeNarudzbe(db::Connection& c, const QVariant& id);
// The order number's prefix among the site's texts (Prijevod, node OrderPrefix); empty when none.
QString prefiksNarudzbe(db::Connection& c);
// The order as the database writes it in XML (Export_Order_XML, column XMLExport).
QString xmlNarudzbe(db::Connection& c, const QVariant& id);
// The goods of the orders `tekstOdabira` ("12,15,20") as POrder_Naruci gives them; with `naruci`
// the orders are marked ordered as well. Throws db::DbError.
QList<QVariantMap> robaZaNarucivanje(db::Connection& c, const QString& tekstOdabira, bool naruci);
// The rows of a user report's procedure for the orders `tekstOdabira` (the caller checks the name).
QList<QVariantMap> podaciIspisa(db::Connection& c, const QString& procedura, const QString& tekstOdabira);
// The focused cart into an order (CartHead_Kreiraj), or deleted (CartHead_Brisi).
void kosaricaUNarudzbu(db::Connection& c, const QVariant& userId, const QVariant& webKorisnikId);
void obrisiKosaricu(db::Connection& c, const QVariant& userId, const QVariant& webKorisnikId);

// ---------------------------------------------------------------- the order list's source

// The list's statement parts for ui::ServerModel: "SELECT <odabir> FROM <izvor>", key "id", the
// orders under the alias "o" with their status's name (OrderStatus) and colour (BojaStr), and the
// two flags NapomenaIkona and ImaRacun. `glavna` is the orders alone, for the count.
QString odabirNarudzbi();
QString izvorNarudzbi(const db::Dialect& d);
QString glavnaNarudzbi(const db::Dialect& d);
// The first day after `doDana` (the window's end is the whole day), as the list compares Datum.
QVariant granicaDatuma(const QDate& dan);

// The new order's customer picker, the same way: the customers (alias "k") with the name of their
// group (NazivGrupe), key "id"; `glavnaKupaca` the customers alone, for the count.
QString odabirKupaca();
QString izvorKupaca(const db::Dialect& d);
QString glavnaKupaca(const db::Dialect& d);

// ---------------------------------------------------------------- changes of orders

// Bulk status: one statement per order, in selection order, the values bound.
QList<db::Statement> naredbeStatusa(int status, const QVariantList& ids);
// The same as text, as the clipboard gets it (one statement per line).
QString tekstNaredbiStatusa(int status, const QVariantList& ids);
// Sets the status of the orders in one transaction; returns the orders changed.
int postaviStatus(db::Connection& c, int status, const QVariantList& ids);

// The state of an order as the database holds it now; throws db::DbError when it is gone.
StanjeNarudzbe procitajStanje(db::Connection& c, const QVariant& id);

// What marking one order delivered did.
struct IshodDostave {
    bool preskoceno = false;   // it was cancelled or delivered already (maybe by someone else)
    int UkupanIznos = 0, DodanIznos = 0;   // the points the procedure reported
    int kodova = 0;            // download codes written
};
// One transaction: re-reads the order's state (an order no longer open is left alone), runs
// Order_Shipped and SoldNum, and gives each downloadable line a new code (GenerateBon, 40).
IshodDostave dostaviNarudzbu(db::Connection& c, const QVariant& id);
// One transaction: re-reads the order's state and runs Order_Cancel with its link; false when
// the order was no longer open.
bool otkaziNarudzbu(db::Connection& c, const QVariant& id);
// Deletes the order (POrder_Delete) after re-reading its status; throws db::DbError with the
// user's message when the status does not allow it.
void obrisiNarudzbu(db::Connection& c, const QVariant& id);
extern const char* const kNeMozeBrisati;   // "Narudžba je u statusu u kojem se ne može brisati!"

// A new order of the customer typed in the back office (its id, GUID and Rate 0); returns its number.
QVariant novaNarudzba(db::Connection& c, const QVariant& korisnikId, const QString& korisnikGuid);
// A copy of the order (POrder_Clone); returns the new order's number.
QVariant klonirajNarudzbu(db::Connection& c, const QVariant& id);

// The fields of the edited row that someone else changed in the table since the row was read
// (their values in the database differ from what the row was read with). Empty: safe to post.
QStringList promijenjenoUMedjuvremenu(db::Connection& c, const db::Dataset& d, const QString& tablica);
// What the user is told then.
QString porukaPromjene(const QStringList& polja);

}  // namespace data
