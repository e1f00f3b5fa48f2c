/*
 * Builds the dialogs for the lookup tables of the article card by configuring the common base
 * TFRjecnik. Each constructor hands the base its dataset, declares the list's columns, adds
 * editors bound to fields and calls gotovo() at the very end, once columns, options and editors
 * are in place. Two of them also supply m_izKartice, which copies a value of the current row into
 * the article being edited. The supplier dialog goes further, with tabs, looked-up values and
 * buttons beside some of its fields.
 */
#include "catalog_detail/Dijalozi.h"

#include "catalog_detail/Rjecnici.h"
#include "data/Data.h"
#include "ui/Kontekst.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace catalog_detail {

namespace {

// The card's article takes `vrijednost` into `polje` (it is put into edit; the card saves it).
void uArtikl(ui::Kontekst& g, const QString& polje, const QVariant& vrijednost)
{
    db::Dataset& a = *g.podaci()->Artikli;
    // A null value, as an empty dictionary may give, must not wipe what the article already has.
    if (!a.isOpen() || a.isEmpty() || vrijednost.isNull()) return;
    // An article already being edited keeps its pending changes; the new value simply joins them
    // and nothing is posted here.
    if (!a.isEditing()) a.edit();
    a.set(polje, vrijednost);
}

// A field with a small button beside it.
QWidget* sGumbom(QWidget* polje, QToolButton* gumb)
{
    // Setting the layout on the new widget makes it the parent of both the field and the button as
    // they are added, so neither needs a parent beforehand.
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    // Without this the field would sit indented and its row would be taller than those of plain
    // fields.
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(polje, 1);
    l->addWidget(gumb);
    return w;
}

// Made without a parent; sGumbom gives it one when it places the button beside its field.
QToolButton* gumb(const QString& ime, const QString& tekst)
{
    auto* b = new QToolButton;
    b->setObjectName(ime);
    b->setText(tekst);
    return b;
}

}  // namespace

TFVrstaArtikla::TFVrstaArtikla(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent, NacinRjecnika nacin)
    : TFRjecnik(g, *g.podaci()->VrstaArtikla, prava, parent, nacin)
{
    setObjectName(u"TFVrstaArtikla"_qs);
    setWindowTitle(u"Vrsta artikla"_qs);
    m_zasticenDo = 4;
    m_ikonaBrisanja = QMessageBox::Warning;
    stupci({{u"id"_qs, u"Id"_qs}, {u"Vrsta"_qs, u"Vrsta"_qs}});
    // Assigned before the editor is made, because the next line passes this member as the name of
    // the field to bind. The other constructors here keep the same order.
    m_poljeNaziva = u"Vrsta"_qs;
    m_naziv = polje(u"Vrsta artikla:"_qs, new ui::VLineEdit, m_poljeNaziva);
    gotovo();
}

TFVrstaProdaje::TFVrstaProdaje(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent, NacinRjecnika nacin)
    : TFRjecnik(g, *g.podaci()->VrstaProdaje, prava, parent, nacin)
{
    setObjectName(u"TFVrstaProdaje"_qs);
    setWindowTitle(u"Vrsta prodaje"_qs);
    m_zasticenDo = 3;
    m_ikonaBrisanja = QMessageBox::Warning;
    // The discount column ("Popust %") is not shown.
    stupci({{u"id"_qs, u"Id"_qs}, {u"Vrsta"_qs, u"Vrsta"_qs}});
    // Names the same field as the second column of the list, so the list and the editor show one
    // value.
    m_poljeNaziva = u"Vrsta"_qs;
    m_naziv = polje(u"Vrsta prodaje:"_qs, new ui::VLineEdit, m_poljeNaziva);
    gotovo();
}

TFVrstaPakiranja::TFVrstaPakiranja(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent, NacinRjecnika nacin)
    : TFRjecnik(g, *g.podaci()->VrstaPakiranja, prava, parent, nacin)
{
    setObjectName(u"TFVrstaPakiranja"_qs);
    setWindowTitle(u"Vrsta pakiranja:"_qs);
    m_ostajeOtvoren = true;
    m_zatvoriJezik = true;
    // The field is "Vrsta" although the user sees it as "Naziv"; bindings must use the field's
    // name, not the caption.
    stupci({{u"id"_qs, u"Id"_qs}, {u"Vrsta"_qs, u"Naziv"_qs}});
    m_poljeNaziva = u"Vrsta"_qs;
    m_naziv = polje(u"Naziv:"_qs, new ui::VLineEdit, m_poljeNaziva);
    m_prvoPolje = m_naziv;
    // The row is read when the function is called, not when it is set, so the article gets the id
    // of the row that is current at that moment.
    m_izKartice = [this] { uArtikl(m_g, u"PakVrsta"_qs, skup().value(u"id"_qs)); };
    gotovo();
}

TFMjera::TFMjera(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent, NacinRjecnika nacin)
    : TFRjecnik(g, *g.podaci()->Mjera, prava, parent, nacin)
{
    setObjectName(u"TFMjera"_qs);
    setWindowTitle(u"Mjere"_qs);
    // The null dataset and the two empty names fill the places where a looked-up column gives its
    // source, key and shown field, as the last column of TFSupplier does; they are needed here
    // only to reach the final argument.
    stupci({{u"id"_qs, u"Id"_qs}, {u"Mjera"_qs, u"Mjera"_qs}, {u"KomadnaProdaja"_qs, u"Komadna prodaja"_qs, nullptr, {}, {}, true}});
    m_poljeNaziva = u"Mjera"_qs;
    m_naziv = polje(u"Mjera:"_qs, new ui::VLineEdit, m_poljeNaziva);
    cxKomadna = new ui::VCheckBox(u" Komadna prodaja"_qs);
    // The check box carries its own caption, so it is bound and added as a row separately instead
    // of through polje(), which takes a label.
    veze().veza(cxKomadna, u"KomadnaProdaja"_qs);
    dodajRed(cxKomadna);
    m_prvoPolje = m_naziv;
    gotovo();
}

// Only the check box is hidden; the name editor stays for the translated text.
void TFMjera::jezikVezan()
{
    // The language list has no such column; the flag belongs to the base row.
    cxKomadna->hide();
}

TFVrijemeIsporuke::TFVrijemeIsporuke(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent, NacinRjecnika nacin)
    : TFRjecnik(g, *g.podaci()->VrijemeIsporuke, prava, parent, nacin)
{
    setObjectName(u"TFVrijemeIsporuke"_qs);
    setWindowTitle(u"Vrijeme isporuke"_qs);
    m_ostajeOtvoren = true;
    // Every field in this list except the id also has an editor below, so a column added here
    // needs its own editor if users are to fill it in.
    stupci({{u"id"_qs, u"Id"_qs},
            {u"Naziv"_qs, u"Naziv"_qs},
            {u"DanaOd"_qs, u"Dana od"_qs},
            {u"DanaDo"_qs, u"Dana do"_qs},
            {u"Active"_qs, u"Active"_qs, nullptr, {}, {}, true}});
    m_poljeNaziva = u"Naziv"_qs;
    m_naziv = polje(u"Naziv:"_qs, new ui::VLineEdit, m_poljeNaziva);
    polje(u"Dana od:"_qs, new ui::VNumberEdit(0), u"DanaOd"_qs);
    polje(u"Dana do:"_qs, new ui::VNumberEdit(0), u"DanaDo"_qs);
    auto* aktivno = new ui::VCheckBox(u" Active"_qs);
    veze().veza(aktivno, u"Active"_qs);
    dodajRed(aktivno);
    m_prvoPolje = m_naziv;
    gotovo();
}

TFSupplier::TFSupplier(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent, NacinRjecnika nacin)
    : TFRjecnik(g, *g.podaci()->Supplier, prava, parent, nacin)
{
    setObjectName(u"TFSupplier"_qs);
    setWindowTitle(u"Dobavljači"_qs);
    m_ikonaBrisanja = QMessageBox::Warning;
    m_ostajeOtvoren = true;
    data::TFData& d = *g.podaci();
    // The list and the combo boxes below look names up in these three datasets, so they are opened
    // before anything is built on them.
    for (db::Dataset* x : {d.Country, d.Moduli, d.VrijemeIsporuke}) data::otvori(*x);

    // The country column ("Država") is not shown.
    stupci({{u"Maticni"_qs, u"Porezni broj"_qs},
            {u"Naziv"_qs, u"Dobavljač"_qs},
            {u"Mjesto"_qs, u"Mjesto"_qs},
            {u"VrijemeIsporuke"_qs, u"Vrijeme Isporuke"_qs, d.VrijemeIsporuke, u"id"_qs, u"Naziv"_qs}});
    // Here the tax number, not the name, is taken as the first field, unlike in the dialogs above
    // that set m_prvoPolje.
    m_prvoPolje = polje(u"Porezni broj:"_qs, new ui::VLineEdit, u"Maticni"_qs);
    m_poljeNaziva = u"Naziv"_qs;
    m_naziv = polje(u"Naziv:"_qs, new ui::VLineEdit, m_poljeNaziva);
    polje(u"Logo:"_qs, new ui::VLineEdit, u"Logo"_qs);
    polje(u"Mjesto:"_qs, new ui::VLineEdit, u"Mjesto"_qs);
    polje(u"Pošta:"_qs, new ui::VLineEdit, u"Posta"_qs);
    polje(u"Adresa:"_qs, new ui::VLineEdit, u"Adresa"_qs);
    // The first name is the key matched with the supplier's "Country", the second the text shown
    // for it.
    polje(u"Država:"_qs, new ui::VLookupCombo(*d.Country, u"CountryID"_qs, u"Name"_qs), u"Country"_qs);
    polje(u"Telefon:"_qs, new ui::VLineEdit, u"Tel"_qs);
    polje(u"Fax:"_qs, new ui::VLineEdit, u"Fax"_qs);
    polje(u"Mobitel:"_qs, new ui::VLineEdit, u"Mobi"_qs);

    // Bound through veze() and not polje(), because the editor has to share its row with a button;
    // the pair is then added as one widget.
    auto* email = veze().veza(new ui::VLineEdit, u"Email"_qs);
    cxEmail = gumb(u"cxEmail"_qs, u"@"_qs);
    dodajRed(u"Email adresa:"_qs, sGumbom(email, cxEmail));
    auto* link = veze().veza(new ui::VLineEdit, u"Link"_qs);
    cxWeb = gumb(u"cxWeb"_qs, u"www"_qs);
    dodajRed(u"Web adresa (http://):"_qs, sGumbom(link, cxWeb));
    polje(u"Žiro račun:"_qs, new ui::VLineEdit, u"ZiroRacun"_qs);
    polje(u"Modul:"_qs, new ui::VLookupCombo(*d.Moduli, u"Id"_qs, u"Naziv"_qs), u"Modul"_qs);
    auto* vrijeme = veze().veza(new ui::VLookupCombo(*d.VrijemeIsporuke, u"id"_qs, u"Naziv"_qs), u"VrijemeIsporuke"_qs);
    cxVrijeme = gumb(u"cxVrijeme"_qs, u"..."_qs);
    dodajRed(u"Vrijeme isporuke"_qs, sGumbom(vrijeme, cxVrijeme));

    // The fields on the first page, the note on the second.
    cxStranice = new QTabWidget(panel());
    cxStranice->setObjectName(u"cxStranice"_qs);
    // The basic fields already sit in the panel's layout. They are taken out before becoming a
    // page of the tabs, and the tab widget then takes their place in the panel.
    panelLayout()->removeWidget(osnovno());
    cxStranice->addTab(osnovno(), u"  Osnovne informacije  "_qs);
    auto* napomena = veze().veza(new ui::VMemo, u"Opis"_qs);
    cxStranice->addTab(napomena, u"  Napomena  "_qs);
    panelLayout()->addWidget(cxStranice);

    connect(cxEmail, &QToolButton::clicked, this, &TFSupplier::posaljiEmail);
    connect(cxWeb, &QToolButton::clicked, this, &TFSupplier::otvoriWeb);
    // Opens the delivery times over this dialog with the same rights the user has for suppliers.
    connect(cxVrijeme, &QToolButton::clicked, this, [this] { otvori(m_g, Rjecnik::VrijemeIsporuke, this, m_prava); });
    gotovo();
}

// The address comes from the current row of the dataset, trimmed; a null or blank one does
// nothing. The mail program is whatever the system has set for "mailto:".
void TFSupplier::posaljiEmail()
{
    const QString email = skup().value(u"Email"_qs).toString().trimmed();
    if (email.isEmpty()) return;
    QDesktopServices::openUrl(QUrl(u"mailto:"_qs + email));
}

void TFSupplier::otvoriWeb()
{
    const QString link = skup().value(u"Link"_qs).toString().trimmed();
    if (link.isEmpty()) return;
    // Taken out of the dialog so that the delayed call captures the context alone; a captured
    // `this` could point to a dialog already freed. Tying the timer to the main window also drops
    // the call if that window goes first.
    ui::Kontekst& g = m_g;
    // The link travels by the clipboard, so it has to be there before the delayed call runs. It
    // replaces whatever the user had copied before.
    QGuiApplication::clipboard()->setText(link);
    reject();
    // After this click has been handled: the dialog is freed once it has closed, and the browser's
    // tab must not be opened under the button still being released.
    QTimer::singleShot(0, g.prozor(), [&g] { g.otvoriWebIzMeduspremnika(); });
}

TFVrstaPoreza::TFVrstaPoreza(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent, NacinRjecnika nacin)
    : TFRjecnik(g, *g.podaci()->VrstaPoreza, prava, parent, nacin)
{
    setObjectName(u"TFVrstaPoreza"_qs);
    setWindowTitle(u"Vrsta poreza"_qs);
    stupci({{u"id"_qs, u"Id"_qs}, {u"Vrsta"_qs, u"Vrsta"_qs}, {u"Porez"_qs, u"Porez"_qs}});
    m_poljeNaziva = u"Vrsta"_qs;
    m_naziv = polje(u"Vrsta poreza:"_qs, new ui::VLineEdit, m_poljeNaziva);
    polje(u"Porez:"_qs, new ui::VNumberEdit, u"Porez"_qs);
    // Copies the rate itself and not the id, unlike the packaging dialog: a row with id 2 and
    // Porez 25 puts 25 into the article. Changing the rate in this table afterwards does not alter
    // that copied value by itself.
    m_izKartice = [this] { uArtikl(m_g, u"Porez"_qs, skup().value(u"Porez"_qs)); };
    gotovo();
}

}  // namespace catalog_detail
