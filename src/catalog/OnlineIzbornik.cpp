/*
 * Builds the popup menu of the article list from one table and keeps its items in step with the
 * user's rights. The constructor has gradi() walk kIzbornik once, while cvor() and list() turn
 * slash-separated paths into submenus and items. A click ends in a call on TFOnline or in a
 * dialog; the flag and clearing items pass through zastava(), which fills the list's bulk inputs
 * and starts the run. kasnije() leaves a mark on an action that omoguci() honours, so later
 * updates of rights or captions cannot switch such an item on.
 */
#include "catalog/OnlineIzbornik.h"

#include "catalog/Online.h"
#include "catalog/OnlineStupci.h"
#include "catalog/SlikuPridruzi.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "data/Session.h"
#include "ui/Kontekst.h"
#include "shell/Ribbon.h"
#include "taxonomy/Proizvodjaci.h"

#include <QAction>
#include <QMenu>

namespace catalog {

namespace {

// Decides how gradi() reads a row of kIzbornik. Its switch handles each value and has no default,
// so a value added here needs a case there or its rows produce nothing.
enum class Vrsta {
    Zastava,         // a submenu of two items: the first sets the column to "1", the second to "0"
    Kasnije,         // items whose dialog or command is not built yet
    Ocisti,          // sets the column to "0" after a question
    Podredeni,       // deletes the selected articles' rows of a table
    ObrisiArtikle,   // deletes the selected articles
    UrediIzbor,
    SpremiIzbor,
    VratiIzgled,
    Obitelj,         // items made at run time from rows: one disabled submenu for now
    Opcije,          // "Opcija 1" .. "Opcija 10", each a pair of flag items on OpcijaN
    OstaleInfo,      // the setters of OpcijaFloat1/2 and OpcijaText1/2, captions from the INI file
    SlikuPridruzi,   // "Pridruži sliku": the pictures of one article to the selected ones
    Proizvodjaci,    // "Postavi proizvođače": one manufacturer on the selected articles
};

// One row of the menu: `put` is the submenu for Zastava, Kasnije, Opcije and OstaleInfo ("" is the
// menu itself), otherwise the item's own path; `stavke` are captions split by "|"; `stupac` is the
// column (Zastava, Ocisti) or the table (Podredeni).
struct Opis {
    // Levels are separated by "/", so no caption may contain one. Several rows may name the same
    // submenu: it is found again and their items are appended to it.
    const char* put;
    Vrsta vrsta;
    const char* stavke = "";
    const char* stupac = "";
};

// The order of the pair carries meaning: with "Dodaj artikl" first, a click on it writes "1" and
// "Makni artikl" writes "0".
constexpr const char* kDodajMakni = "Dodaj artikl|Makni artikl";
// Several rows repeat this path on purpose of order: gradi() appends as it reads, so "Garancija
// artikla" lands between the submenus of the rows before and after it.
constexpr const char* kPodaci = "Podaci za artikl";

// The menu in its order.
const Opis kIzbornik[] = {
    {"Status artikla", Vrsta::Zastava, "Artikl je aktivan|Artikl nije aktivan", "Status"},
    {"Prikaži artikl/Maloprodaja", Vrsta::Zastava, "Dodaj artikl u MP|Makni artikl iz MP", "MP"},
    {"Prikaži artikl/Veleprodaja", Vrsta::Zastava, "Dodaj artikl u VP|Makni artikl iz VP", "VP"},
    {"Izdvajamo iz ponude", Vrsta::Zastava, kDodajMakni, "Izdvajamo"},
    {"Rasprodaja", Vrsta::Zastava, kDodajMakni, "Rasprodaja"},
    {"Promocija", Vrsta::Zastava, "Uključi promociju|Isključi promociju", "Promocija"},
    {"Akcija", Vrsta::Kasnije, "Postavi artikl na akciju (Posebna ponuda)|Obriši artikle sa akcije (Posebna ponuda)"},

    {"Podaci za artikl/Gumb \"Kupi\"", Vrsta::Zastava, "Prikaži gumb|Sakrij gumb", "GumbKupi"},
    {"Podaci za artikl/Prikazivanje cijene", Vrsta::Zastava, "Sakrij cijenu|Prikaži cijenu", "SakrijCijenu"},
    {"Podaci za artikl/Zahtjeva registraciju", Vrsta::Zastava, kDodajMakni, "ZahtjevaRegistraciju"},
    {"Podaci za artikl/Back order", Vrsta::Zastava, kDodajMakni, "BackOrder"},
    {"Podaci za artikl/Prednarudžba", Vrsta::Zastava, kDodajMakni, "PredNarudzba"},
    {"Podaci za artikl/Artikl je certifikat", Vrsta::Zastava, kDodajMakni, "Digital"},
    {"Podaci za artikl/Izračunaj pakiranu količinu u košarici", Vrsta::Zastava, kDodajMakni, "PakKolIzracun"},
    {kPodaci, Vrsta::Kasnije, "Garancija artikla|Postavi porez (PDV)"},
    {"Podaci za artikl/Max broj rata", Vrsta::Kasnije, "Postavi maksimalni broj rata"},
    {kPodaci, Vrsta::Kasnije, "Postavi poredak artikla"},
    {"Podaci za artikl/Ograniči količinu u košarici", Vrsta::Kasnije,
     "Postavi minimalnu količinu u košarici|Postavi maximalnu količinu u košarici"},
    {"Podaci za artikl/Informacije za dostavu/Paketomat", Vrsta::Zastava, "Dodaj|Obriši", "Paketomat"},
    {"Podaci za artikl/Informacije za dostavu/Za ovaj artikl se ne plaća poštarina", Vrsta::Zastava, kDodajMakni, "Shipping"},
    {"Podaci za artikl/Informacije za dostavu/Ne dozvoli plaćanje pouzećem za ovaj artikl", Vrsta::Zastava, kDodajMakni,
     "ZabraniPouzece"},
    {"Podaci za artikl/Informacije za dostavu", Vrsta::Kasnije,
     "Dodatna naknada za dostavu|Duljina|Širina|Visina|Težina|Pakiranje količina|Mjera|Pakiranje mjera|Pretvorba mjere|"
     "Vrijeme isporuke|Vrsta pakiranja|Uvjeti plaćanja i preuzimanja"},
    {"Podaci za artikl/Ostale informacije/Omogući listu dodatnih  opcija u košarici", Vrsta::Zastava, kDodajMakni,
     "CartListOption"},
    {"Podaci za artikl/Ostale informacije", Vrsta::OstaleInfo},
    {"Podaci za artikl/Ostale informacije", Vrsta::Kasnije, "ERP code|Bar kod"},
    {kPodaci, Vrsta::Kasnije, "Promjena šifre artikla|Datum prikazivanja|Napomena artikla|Kompleti"},
    {"Podaci za artikl/Datoteka", Vrsta::Kasnije, "Pridruži datoteku odabranim artiklima"},
    {"Podaci za artikl/Datoteka/Obriši sve datoteke sa označenih artikala", Vrsta::Podredeni, "", "ArtikliDownload"},
    {"Podaci za artikl/Datoteka", Vrsta::Kasnije, "Postavi EPREL oznake na odabrane artikle"},
    {"Podaci za artikl/Slike/Pridruži sliku", Vrsta::SlikuPridruzi},
    {"Podaci za artikl/Slike/Obriši slike izabranih artikala", Vrsta::Podredeni, "", "Slike"},
    {kPodaci, Vrsta::Kasnije, "Pregled izmjena za odabrani artikl"},
    {"Podaci za artikl/Skladište", Vrsta::Kasnije, "Postavi vrstu praćenja skladišta|Postavi stanje skladišta|Minimalna količina"},
    {"Podaci za artikl/Relacija", Vrsta::Kasnije, "Dodaj relacije na odabrane artikle|Postavi relacije sa odabranog artikla"},
    {"Podaci za artikl/Mapping", Vrsta::Kasnije, "Mapirani artikli|Pridruži podkategorije"},
    {"Podaci za artikl/Mapping/Obriši podkategorije", Vrsta::Podredeni, "", "Mapping"},
    {kPodaci, Vrsta::Kasnije, "Ocjena artikla|Vrsta artikla|Vrsta prodaje"},
    {"Podaci za artikl/Dodatne stavke opisa", Vrsta::Kasnije, "Dodaj"},
    {"Podaci za artikl/Dodatne stavke opisa/Obriši", Vrsta::Podredeni, "", "OpisiDodatni"},
    {"Podaci za artikl/GPT", Vrsta::Kasnije, "Kreiraj naziv artikla"},

    {"Izračun cijena", Vrsta::Kasnije,
     "Postavi nabavnu cijenu|Postavi VP cijenu|Postavi MP cijenu|Izračunaj MP iz nabavne cijene|Izračunaj VP iz nabavne cijene|"
     "Izračunaj MP iz već postavljene marže|Izračunaj VP iz već postavljene marže|Postavi marže prema rasponu cijena"},
    {"Izračun cijena/Marža", Vrsta::Kasnije,
     "Postavi MP maržu|Postavi VP maržu|Povećaj ili smanji MP maržu za %|Povećaj ili smanji VP maržu za %"},
    {"Izračun cijena", Vrsta::Kasnije, "Max. popust %"},

    {"Varijante artikla/Varijante 1", Vrsta::Kasnije, "Pregled varijanti artikala|Provjera varijanti"},
    {"Varijante artikla/Varijante 2", Vrsta::Kasnije, "Postavi opcije za izabrane artikle|Obriši sve opcije za izabrane artikle"},
    {"Varijante artikla/Varijante 3/Postavi opcije za izabrane artikle", Vrsta::Kasnije,
     "Postavi opcije|Postavi opcije i generiraj kombinacije"},
    {"Varijante artikla/Varijante 3", Vrsta::Kasnije, "Obriši sve opcije za izabrane artikle"},
    {"Ostale opcije", Vrsta::Opcije},

    {"Proizvođači/Postavi proizvođače", Vrsta::Proizvodjaci},
    {"Proizvođači/Obriši proizvođače", Vrsta::Ocisti, "", "ManufactureId"},
    {"Dobavljači", Vrsta::Kasnije, "Postavi dobavljače"},
    {"Dobavljači/Obriši dobavljače", Vrsta::Ocisti, "", "Supplier"},
    {"Dobavljači", Vrsta::Kasnije, "Poveži dobavljače sa modulima"},
    {"News ticker", Vrsta::Kasnije, "Pregled informacija|Dodaj artikl za prikazivanje"},
    {"SEO", Vrsta::Kasnije, "Title|Keywords|Description|Tag|Generiraj SEO url naziv za odabrane artikle"},
    {"Pretraživanje", Vrsta::Kasnije, "Upišite pojam pretrage|Obriši pojmove pretrage"},
    {"Novosti", Vrsta::Kasnije, "Dodijeli odabrane artikle određenoj novosti"},
    {"Stranice", Vrsta::Kasnije, "Dodijeli odabrane artikle određenoj stranici"},
    {"", Vrsta::Kasnije, "Tehničke specifikacije|Dupliciraj artikl|Traži i zamijeni"},
    {"Ispis deklaracija", Vrsta::Kasnije, "Ispis deklaracija zasebno|Ispis deklaracija na A4 papiru"},

    {"Obrada podataka/Provjeri artikle", Vrsta::Kasnije,
     "Provjeri i označi artikle sa neispravnom kategorijom|Provjeri i označi artikle sa neispravnom podkategorijom"},
    {"Obrada podataka", Vrsta::Kasnije, "Pokreni obradu MP popusta|Provjera podataka|Osvježi bazu"},
    {"Obrada podataka/Brisanje podataka/Obriši dodatne stavke opisa izabranih artikala", Vrsta::Podredeni, "", "OpisiDodatni"},
    {"Obrada podataka/Brisanje podataka/Obriši datoteke za odabrane artikle", Vrsta::Podredeni, "", "ArtikliDownload"},
    {"Obrada podataka/Brisanje podataka/Obriši kombinacije za odabrane artikle", Vrsta::Podredeni, "", "Artikli_Combination"},
    {"Obrada podataka/Brisanje podataka/Obriši opise izabranih artikala", Vrsta::Podredeni, "", "Opisi"},
    {"Obrada podataka/Brisanje podataka/Obriši recenzije za odabrane artikle", Vrsta::Podredeni, "", "ArtikliReview"},
    {"Obrada podataka/Brisanje podataka/Obriši SEO podatke izabranih artikala", Vrsta::Podredeni, "", "SEO"},
    {"Obrada podataka/Brisanje podataka/Obriši slike izabranih artikala", Vrsta::Podredeni, "", "Slike"},

    {"Stickers/Dodaj", Vrsta::Obitelj},
    {"Stickers/Obrisi", Vrsta::Obitelj},
    {"Korisničke procedure", Vrsta::Obitelj},
    {"Izbor kolona/Uredi izbor", Vrsta::UrediIzbor},
    {"Izbor kolona/Spremi izbor", Vrsta::SpremiIzbor},
    {"Izbor kolona/Vrati izvorni izgled", Vrsta::VratiIzgled},
    {"", Vrsta::Kasnije, "Export u Excel filtriranog"},
    {"Obriši označene artikle", Vrsta::ObrisiArtikle},
};

// Name of the dynamic property that kasnije() sets and nijeIzgradjeno() reads; both must use the
// same key.
constexpr char kKasnije[] = "kasnije";

// The option fields whose setters sit in "Ostale informacije".
const QStringList& poljaOstalih()
{
    // The order ties this list to m_ostaleInfo: gradi() appends one action per field in this order
    // and prikazano() pairs them again by index.
    static const QStringList p{u"OpcijaFloat1"_qs, u"OpcijaFloat2"_qs, u"OpcijaText1"_qs, u"OpcijaText2"_qs};
    return p;
}

// Empty parts are dropped, so a row without captions yields an empty list. Long rows are written
// as adjacent literals that the language joins, which is why one ends in "|" before the next
// begins; without it two captions would merge into one.
QStringList dijelovi(const char* s)
{
    return QString::fromUtf8(s).split(u'|', Qt::SkipEmptyParts);
}

// The submenu of `menu` with this caption; null when none.
QMenu* podizbornik(QMenu* menu, const QString& naslov)
{
    // Only actions that own a menu count, so a plain item with the same caption is never taken for
    // a submenu. The comparison is exact, case included.
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == naslov) return a->menu();
    return nullptr;
}

// A submenu follows its menu widget's state, so both are set.
void omoguciAkciju(QAction* a, bool da)
{
    if (QMenu* m = a->menu()) m->setEnabled(da);
    a->setEnabled(da);
}

// Disabling alone would not last, because primijeniPrava() enables the top level again for a user
// with the edit right. The property stays with the action and makes omoguci() refuse; a direct
// call of omoguciAkciju() would bypass it.
void kasnije(QAction* a)
{
    a->setProperty(kKasnije, true);
    omoguciAkciju(a, false);
    a->setStatusTip(shell::Ribbon::nijeDostupno());
}

}  // namespace

// Both this object and the menu are children of the list and are destroyed with it. The menu must
// exist before gradi(), since cvor(), list() and stavka() start from it. No rights are applied
// here: until primijeniPrava() runs, the items not marked by kasnije() stay enabled.
IzbornikOnline::IzbornikOnline(TFOnline& lista) : QObject(&lista), m_lista(lista)
{
    PopupMenu1 = new QMenu(&lista);
    PopupMenu1->setObjectName(u"PopupMenu1"_qs);
    gradi();
    connect(PopupMenu1, &QMenu::aboutToShow, this, &IzbornikOnline::otvara);
}

// Walks the path from the root, reusing a submenu where the caption exists and adding it where it
// does not, then returns the action of the last one. For "Stickers/Dodaj" the first call makes two
// levels, and a later "Stickers/Obrisi" adds just the second. An empty path would still give one
// empty part and so a submenu without a caption; callers must not pass one.
QAction* IzbornikOnline::cvor(const QString& putanja)
{
    QMenu* menu = PopupMenu1;
    QAction* a = nullptr;
    for (const QString& dio : putanja.split(u'/')) {
        QMenu* sub = podizbornik(menu, dio);
        if (!sub) sub = menu->addMenu(dio);
        a = sub->menuAction();
        menu = sub;
    }
    return a;
}

// Always adds a new item, even when the caption is already there, unlike cvor(). The path is cut
// at its last slash: "Izbor kolona/Uredi izbor" gives the submenu "Izbor kolona" and the item
// "Uredi izbor". Without a slash the index is -1, so the item goes into the root menu and mid(0)
// keeps the whole text.
QAction* IzbornikOnline::list(const QString& putanja)
{
    const qsizetype kosa = putanja.lastIndexOf(u'/');
    QMenu* menu = kosa < 0 ? PopupMenu1 : cvor(putanja.left(kosa))->menu();
    return menu->addAction(putanja.mid(kosa + 1));
}

// Must run once only, because a second pass would append every plain item again. The order of the
// table becomes the order of the menu, with a submenu standing where it is first mentioned.
void IzbornikOnline::gradi()
{
    // An empty path means the root menu. Joining it with a slash would give "/Dupliciraj artikl",
    // which list() would put into a submenu without a caption.
    const auto pod = [](const QString& put, const QString& naslov) { return put.isEmpty() ? naslov : put + u'/' + naslov; };
    // Needs two captions, as both positions are read unchecked. The column is captured by value
    // because the handlers run long after the loop's string is gone. For "SakrijCijenu" the first
    // caption is "Sakrij cijenu", so hiding the price writes "1" and showing it writes "0".
    const auto par = [&](const QString& put, const QStringList& naslovi, const QString& stupac) {
        connect(list(pod(put, naslovi.at(0))), &QAction::triggered, this, [this, stupac] { zastava(stupac, u"1"_qs); });
        connect(list(pod(put, naslovi.at(1))), &QAction::triggered, this, [this, stupac] { zastava(stupac, u"0"_qs); });
    };
    for (const Opis& o : kIzbornik) {
        // Captions hold letters outside ASCII and need UTF-8, whereas the column and table names
        // are plain ASCII.
        const QString put = QString::fromUtf8(o.put);
        const QString stupac = QString::fromLatin1(o.stupac);
        switch (o.vrsta) {
        case Vrsta::Zastava:
            par(put, dijelovi(o.stavke), stupac);
            break;
        case Vrsta::Kasnije:
            for (const QString& n : dijelovi(o.stavke)) kasnije(list(pod(put, n)));
            break;
        case Vrsta::Ocisti:
            connect(list(put), &QAction::triggered, this, [this, stupac] { ocisti(stupac); });
            break;
        case Vrsta::Podredeni:
            connect(list(put), &QAction::triggered, this, [this, stupac] {
                // Just the running check is made here; the question to the user belongs to
                // ObrisiPodredene().
                if (!m_lista.radi()) m_lista.ObrisiPodredene(stupac);
            });
            break;
        case Vrsta::SlikuPridruzi:
            connect(list(put), &QAction::triggered, this, [this] {
                // The right is tested again at the click, in addition to the disabled state that
                // primijeniPrava() gives the top level.
                if (m_lista.radi() || m_lista.prava().Izmjeni != 1) return;
                ui::Kontekst& g = m_lista.glavna();
                // The dialog lives on the stack and exec() returns only after it closes, so the
                // references passed to it stay valid throughout.
                TFSlikuPridruzi f(g, m_lista, g.prozor());
                f.exec();
            });
            break;
        case Vrsta::Proizvodjaci:
            connect(list(put), &QAction::triggered, this, [this] {
                if (m_lista.radi() || m_lista.prava().Izmjeni != 1) return;
                ui::Kontekst& g = m_lista.glavna();
                // This dialog receives the selection and a callback that rereads the list, in
                // place of the list itself.
                taxonomy::TFManufacturePostavi f(g, m_lista.prava(), m_lista.odabir(), [this] { m_lista.OsvjeziListuArtikala(); },
                                                 g.prozor());
                f.exec();
            });
            break;
        case Vrsta::ObrisiArtikle:
            connect(list(put), &QAction::triggered, this, [this] {
                if (!m_lista.radi()) m_lista.Obrisi();
            });
            break;
        case Vrsta::UrediIzbor:
            // The three layout commands are connected straight to the list, with no check for a
            // running bulk change on the menu's side.
            connect(list(put), &QAction::triggered, &m_lista, &TFOnline::UrediIzbor);
            break;
        case Vrsta::SpremiIzbor:
            connect(list(put), &QAction::triggered, &m_lista, &TFOnline::SpremiIzbor);
            break;
        case Vrsta::VratiIzgled:
            connect(list(put), &QAction::triggered, &m_lista, &TFOnline::VratiIzvorniIzgled);
            break;
        case Vrsta::Obitelj: {
            // cvor() is used instead of list() so that the family is a submenu even while it has
            // no items. For "Stickers/Dodaj" the loop below cuts the path to "Stickers", marks
            // that too and stops, as no slash is left. "Korisničke procedure" has no parent and
            // skips the loop.
            QAction* a = cvor(put);
            kasnije(a);
            // The family's parents ("Stickers") go with it.
            for (QString p = put; p.contains(u'/');) {
                p.truncate(p.lastIndexOf(u'/'));
                kasnije(cvor(p));
            }
            break;
        }
        case Vrsta::Opcije:
            for (int n = 1; n <= 10; ++n) {
                const QString opcija = pod(put, u"Opcija %1"_qs.arg(n));
                // For n = 3 this makes "Ostale opcije/Opcija 3" with two items that set Opcija3 to
                // "1" or "0".
                par(opcija, {u"Uključi opciju"_qs, u"Isključi opciju"_qs}, u"Opcija%1"_qs.arg(n));
                // par() has already made the submenu, so cvor() finds it here. The pointer is kept
                // because prikazano() may change the caption, after which the path would no longer
                // lead to it.
                m_opcije << cvor(opcija);
            }
            break;
        case Vrsta::OstaleInfo:
            for (const QString& polje : poljaOstalih()) {
                // No settings are at hand during building, so the caption is taken with a null
                // pointer and replaced in prikazano().
                QAction* a = list(pod(put, naslovOpcije(nullptr, polje)));
                kasnije(a);
                m_ostaleInfo << a;
            }
            break;
        }
    }
    // These lookups need the finished tree, so they come after the loop. The results are kept for
    // the methods that change these items later.
    m_tehSpec = stavka(u"Tehničke specifikacije"_qs);
    m_gpt = stavka(u"Podaci za artikl/GPT"_qs);
    m_stickers = stavka(u"Stickers"_qs);
    // Its item is not there yet.
    kasnije(m_gpt);
}

// An action that was never marked returns an invalid QVariant, which converts to false, so
// unmarked items count as built.
bool IzbornikOnline::nijeIzgradjeno(const QAction* a)
{
    return a->property(kKasnije).toBool();
}

// The gate for enabling after construction. A null action is ignored, so a result of stavka() can
// be passed unchecked. The mark outweighs the request: with da true on a marked action, true &&
// !true leaves it disabled.
void IzbornikOnline::omoguci(QAction* a, bool da)
{
    if (a) omoguciAkciju(a, da && !nijeIzgradjeno(a));
}

// Sets the top level as a whole by the edit right, then corrects single entries, so the order
// matters: the loop would overwrite the corrections if it came last. Deleting depends on its own
// right and may be on while editing is off. Items inside submenus keep their own state and are
// unreachable while their parent is disabled.
void IzbornikOnline::primijeniPrava()
{
    const bool izmjena = m_lista.prava().Izmjeni == 1;
    for (QAction* a : PopupMenu1->actions()) omoguci(a, izmjena);
    omoguci(stavka(u"Obriši označene artikle"_qs), m_lista.prava().Obrisi == 1);
    omoguci(stavka(u"Obrada podataka"_qs), izmjena && m_lista.glavna().session().UserAdmin == 1);
    omoguci(m_tehSpec, izmjena && m_tehSpecDopusten);
}

// Renews the captions that depend on the settings. Position 0 of m_opcije belongs to Opcija1,
// hence n + 1. The fixed captions looked up below are not among those renamed, so their paths
// still work.
void IzbornikOnline::prikazano(QSettings* ini)
{
    for (int n = 0; n < m_opcije.size(); ++n) m_opcije.at(n)->setText(naslovOpcije(ini, u"Opcija%1"_qs.arg(n + 1)));
    for (int i = 0; i < m_ostaleInfo.size(); ++i) m_ostaleInfo.at(i)->setText(naslovOpcije(ini, poljaOstalih().at(i)));
    omoguci(stavka(u"Podaci za artikl/Artikl je certifikat"_qs), true);
    omoguci(stavka(u"Podaci za artikl/Kompleti"_qs), true);
    omoguci(stavka(u"Promocija"_qs), m_lista.prava().Izmjeni == 1);
}

// Remembers the permission as well as applying it, because primijeniPrava() recomputes this item
// and would otherwise lose the answer. The edit right is required in both places.
void IzbornikOnline::tehnickeSpecifikacije(bool omoguceno)
{
    m_tehSpecDopusten = omoguceno;
    omoguci(m_tehSpec, omoguceno && m_lista.prava().Izmjeni == 1);
}

// Runs before each showing of the root menu, so parameters and stickers are judged by their
// present state; opening a submenu does not trigger it.
void IzbornikOnline::otvara()
{
    ui::Kontekst& g = m_lista.glavna();
    const bool izmjena = m_lista.prava().Izmjeni == 1;
    db::Dataset* p = g.podaci() ? g.podaci()->Parametri : nullptr;
    // Each test protects the next: a missing dataset, a closed one or one without the field gives
    // false before value() is reached. Only the number 1 counts as on.
    const bool gpt = p && p->isOpen() && p->hasField(u"GPT"_qs) && p->value(u"GPT"_qs).toInt() == 1;
    omoguci(m_gpt, gpt && izmjena);
    // Shown only when there are stickers to choose from.
    bool stickers = false;
    if (db::Dataset* s = g.podaci2() ? g.podaci2()->Stickers : nullptr) {
        // An open dataset is read again so that stickers added since the last opening are counted.
        // A database error leaves the flag false: the entry is hidden and the menu still opens.
        try {
            if (s->isOpen()) s->refresh();
            else s->open();
            stickers = s->recordCount() > 0;
        } catch (const db::DbError&) {
        }
    }
    m_stickers->setVisible(stickers);
}

// Looks a path up without creating anything, unlike cvor(), and also finds plain items. The first
// action with the caption wins at each level.
QAction* IzbornikOnline::stavka(const QString& putanja) const
{
    QMenu* menu = PopupMenu1;
    QAction* nadjena = nullptr;
    for (const QString& dio : putanja.split(u'/')) {
        // The previous part was a plain item without a menu, so the rest of the path cannot exist.
        if (!menu) return nullptr;
        // Cleared at each level so that a miss returns null and not the parent found a step
        // earlier.
        nadjena = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == dio) {
                nadjena = a;
                break;
            }
        if (!nadjena) return nullptr;
        menu = nadjena->menu();
    }
    return nadjena;
}

// The running check comes before the assignments, so a click during a run leaves the shared inputs
// alone. All four are set each time because the list empties them after a run. zastava("Opcija3",
// "0") thus writes "0" into Opcija3 of "Artikli" for the rows whose Id is selected.
void IzbornikOnline::zastava(const QString& stupac, const QString& vrijednost)
{
    if (m_lista.radi()) return;
    m_lista.KojaTabela = u"Artikli"_qs;
    m_lista.KeyField = u"Id"_qs;
    m_lista.KojePolje = stupac;
    m_lista.KojaVrijednost = vrijednost;
    m_lista.MyBatchExec();
}

// The selection is tested first so that no question appears when there is nothing to change.
// zastava() checks for a running change once more after the answer. The column is set to "0", not
// to null.
void IzbornikOnline::ocisti(const QString& stupac)
{
    if (m_lista.radi() || !m_lista.imaOdabir()) return;
    if (!m_lista.glavna().pitanje(u"Želite li nastaviti?"_qs)) return;
    zastava(stupac, u"0"_qs);
}

}  // namespace catalog
