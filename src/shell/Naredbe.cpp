/*
 * Builds the table of ribbon and quick-access commands, plus the tabs that list them by item name.
 * Small helpers create each row and wrap it with the settings that differ from the defaults. The
 * item name is the only link between rows, tabs and menus, so a renamed item has to change in
 * every place that spells it. Rows start without a form or a work; postaviFormu and postaviAkciju
 * attach these later, and dostupna then reports the command as usable. No command is run here and
 * no rights are checked.
 */
#include "shell/Naredbe.h"

namespace shell {

namespace {

// The values are positional: ulaz, izmjeni, admin. UA thus asks for entry and administrator, but
// not for the right to change.
constexpr TrazenaPrava U{true, false, false};
constexpr TrazenaPrava UI{true, true, false};
constexpr TrazenaPrava UIA{true, true, true};
constexpr TrazenaPrava UA{true, false, true};
constexpr TrazenaPrava A{false, false, true};
constexpr TrazenaPrava Nista{};

// These captions go into both Naredba::kartica and Kartica::naziv, so the two match exactly,
// including the spaces around kInformacije.
const QString kParametri = QStringLiteral("Parametri programa");
const QString kTrgovina = QStringLiteral("Internet trgovina");
const QString kAlati = QStringLiteral("Dodatni alati");
const QString kInformacije = QStringLiteral("  Informacije  ");
const QString kOProgramu = QStringLiteral("O programu");

// A module command shown in a tab.
Naredba tab(const char* naziv, const char* stavka, int pomoc, std::optional<int> tag, TrazenaPrava prava,
            const char* klasa, const char* tabIme, const QString& kartica)
{
    // Fields not passed in keep their defaults: a plain row runs as Tok::Modul, belongs to
    // Skupina::Baza and has neither forma nor akcija.
    Naredba n;
    // Captions contain letters such as č and ž, hence UTF-8; the other names are plain ASCII.
    n.naziv = QString::fromUtf8(naziv);
    n.stavka = QString::fromLatin1(stavka);
    n.pomoc = pomoc;
    n.tag = tag;
    n.prava = prava;
    n.klasa = QString::fromLatin1(klasa);
    n.tab = QString::fromLatin1(tabIme);
    n.kartica = kartica;
    return n;
}

// A module command shown modally.
Naredba modal(const char* naziv, const char* stavka, int pomoc, std::optional<int> tag, TrazenaPrava prava,
              const char* klasa, const QString& kartica)
{
    // The empty tab name alone makes the command modal.
    return tab(naziv, stavka, pomoc, tag, prava, klasa, "", kartica);
}

// This and the next two helpers take the command by value and return the changed copy, so they can
// be nested inside the initializer list.
Naredba sFlagSifra(Naredba n)
{
    n.flagSifra = true;
    return n;
}

// A value of 0, as for GArtikli, is not the same as unset: the optional is filled and
// FormaKategorije becomes 0.
Naredba sFormaKategorije(Naredba n, int v)
{
    n.formaKategorije = v;
    return n;
}

// Both fields are overwritten, so leaving out the group puts the command into Skupina::Baza even
// if it had another one before.
Naredba sTokom(Naredba n, Tok tok, Skupina skupina = Skupina::Baza)
{
    n.tok = tok;
    n.skupina = skupina;
    return n;
}

// The argument izbornik must equal the item name of a menu row, or no menu lists the command.
// GSlikeUrl asks for entry under number 46, the same number as its menu GumbImporti; the other
// items pass -1 and require either nothing or an administrator.
Naredba stavkaIzbornika(const char* naziv, const char* stavka, int pomoc, TrazenaPrava prava, const char* izbornik,
                        Skupina skupina)
{
    Naredba n = modal(naziv, stavka, pomoc, std::nullopt, prava, "", QString());
    n.tok = Tok::SamoPrava;
    n.skupina = skupina;
    n.izbornik = QString::fromLatin1(izbornik);
    return n;
}

// A menu row keeps no list of its commands; they are found through their own izbornik field. That
// field stays empty here, so menus do not nest.
Naredba izbornik(const char* naziv, const char* stavka, int pomoc, Skupina skupina)
{
    Naredba n = modal(naziv, stavka, pomoc, std::nullopt, Nista, "", QString());
    n.tok = Tok::Izbornik;
    n.skupina = skupina;
    return n;
}

}  // namespace

// Row order matters for menus, which are listed as they stand in the table, while tabs bring their
// own order. Item names must be unique, since a lookup stops at the first match.
Naredbe::Naredbe()
{
    // Module commands: the prologue, then the form in a tab or modally.
    m_naredbe = {
        sFormaKategorije(sTokom(sFlagSifra(tab("Pregled artikla", "GArtikli", 28, 0, U, "TFOnline", "FOnline", kTrgovina)),
                                Tok::Modul, Skupina::Pocetna),
                         0),
        sFormaKategorije(sFlagSifra(tab("Kategorije", "GKategorije", 29, 0, UI, "TFKategorije", "FKategorije", kTrgovina)), 1),
        tab("Korisnici", "dxKorisnici", 3, 50, U, "TFKorisnici", "FKorisnici", kTrgovina),
        tab("Narudžbe", "dxNarudzbe", 2, 55, U, "TFNarudzbe", "FNarudzbe", kTrgovina),
        tab("Kontrolna ploča", "GKontrolna", 5, 60, U, "TFDashBoard", "FDashBoard", kTrgovina),
        tab("Stickers", "GStickers", 51, 30, U, "TFStickers", "FStickers", kTrgovina),
        tab("Sekcije", "GSekcije", 55, 30, U, "TFIndexSection", "FIndexSection", kTrgovina),
        tab("Prijevod", "GPrijevod", 15, 30, U, "TFPrijevod", "FPrijevod", kParametri),
        tab("Recenzije", "BRecenzija", 11, 50, U, "TFRecenzija", "FRecenzija", kAlati),
        tab("Upiti za proizvod", "GPitanja", 9, 50, U, "TFArtikliPitanje", "FArtikliPitanja", kAlati),
        tab("Rabati", "BRabati", 7, 72, U, "TFRabati", "FRabati", kAlati),
        tab("MP Popusti", "BMPPopusti", 8, 70, U, "TFMPRabati", "FMPRabati", kAlati),
        sFlagSifra(tab("Redirekcije", "BRedirekcije", 35, 0, U, "TFUrlRedirect", "FUrlRedirect", kAlati)),
        tab("Informacije o artiklima", "GMarArtikli", 52, 90, U, "TFMarArtikli", "FMarArtikli", kInformacije),
        tab("Pregled pretraživanja", "GMarPretrazivanje", 25, 90, U, "TFMarSearch", "FMarSearch", kInformacije),
        tab("Newsletter korisnici", "GMarNewsletter", 24, std::nullopt, U, "TFMarNewsLetter", "FMarNewsLetter",
            kInformacije),
        modal("Podaci o tvrtki", "GTvrtka", 43, 0, UIA, "TFTvrtka", kParametri),
        modal("Parametri trgovine", "GParametri", 4, 0, UIA, "TFParametri", kParametri),
        modal("Administracija korisnika", "dxAdminUser", 1, 0, UIA, "TFUsers", kParametri),
        modal("Proizvođači", "GManufacture", 30, 0, U, "TFManufacture", kTrgovina),
        modal("Dobavljači", "GDobavljaci", 31, 0, U, "TFSupplier", kTrgovina),
        modal("Poklon artikli", "BGift", 48, 0, U, "TFGift", kInformacije),
        sFormaKategorije(modal("Reklame", "GBanneri", 32, 30, U, "TFBanner", kTrgovina), 1),
        modal("Bonovi", "BBonovi", 18, 30, U, "TFBonovi", kTrgovina),
        modal("Upiti za ponudu", "GPonuda", 50, 30, U, "TFProductPonuda", kAlati),
        modal("Lokacije", "BLokacije", 41, 30, U, "TFLokacije", kAlati),
        modal("Alarm", "BAlarm", 42, 30, U, "TFAlarmWeb", kInformacije),
        sFormaKategorije(modal("Kreiranje izvještaja", "GMarIzvjestaji", 26, 30, U, "TFMarIzvjestaji", kInformacije), 1),
        modal("Datoteke", "BDatoteke", 38, 50, U, "TFDatoteke", kAlati),
        modal("News ticker", "BNewsTicker", 40, 50, U, "TFMarquee", kAlati),
        modal("Parametri", "GMarParametri", 23, 90, UI, "TFMarBodovi", kInformacije),
        modal("Promo Landing Page", "BPromoLanding", 47, 90, U, "TFPromoLanding", kInformacije),
        modal("Galerija", "BGalerija", 49, 80, U, "TFGallery", kInformacije),
        modal("Web Script", "BSEO", 36, 100, U, "TFGoogleTools", kAlati),
    };
    // This has to follow the batch that adds GMarNewsletter, because trazi returns nullptr for an
    // item not yet in the table.
    trazi(QStringLiteral("GMarNewsletter"))->prijavaUvijek = true;

    // Commands without the prologue.
    m_naredbe += {
        sTokom(modal("Uredi ispis", "GReport", 34, std::nullopt, UA, "", kAlati), Tok::SamoPrava),
        sTokom(tab("FTP Client", "BFtp", 12, std::nullopt, UA, "TFFTP2", "FFTP2", kAlati), Tok::SamoPrava),
        sTokom(tab("AI asistent", "BGPT", 56, std::nullopt, U, "TFGPTPrompts", "FGPTPrompts", kInformacije),
               Tok::SamoPrava, Skupina::AiAsistent),
        sTokom(modal(" Email template ", "btnEmailTemplate", 53, std::nullopt, U, "TFEmailTemplate", kInformacije),
               Tok::SamoPrava),
        // Shown to administrators only, so the command asks for an administrator as well.
        sTokom(tab("Log Info", "BLogInfo", -1, std::nullopt, A, "TFLogInfo", "FLogInfo", kInformacije),
               Tok::SamoPrava, Skupina::LogInfo),
        sTokom(tab("Web Browser", "GWeb", -1, std::nullopt, Nista, "TFWebBrowser", "FWebBrowser", QString()),
               Tok::BezProvjere, Skupina::Skrivena),
        // Enabled while a database is open only.
        sTokom(modal("Zatvori bazu", "GCloseDB", -1, std::nullopt, Nista, "", kTrgovina), Tok::ZatvoriBazu),
        sTokom(modal("Nadogradnja programa", "BNadogradnja", -1, std::nullopt, Nista, "", kOProgramu),
               Tok::BezProvjere),
        sTokom(modal("Pomoć", "BPomoc", -1, std::nullopt, Nista, "", kOProgramu), Tok::BezProvjere, Skupina::Pocetna),
    };
    // Help sits both on a ribbon tab and in a menu. The GumbPomoc row is added only in the next
    // batch, which is fine because the link is a name resolved on lookup.
    trazi(QStringLiteral("BPomoc"))->izbornik = QStringLiteral("GumbPomoc");

    // Quick-access menus and their commands.
    m_naredbe += {
        izbornik("Export artikla", "GumbExporti", 45, Skupina::Artikli),
        stavkaIzbornika("Export artikla u Excel", "GExportArtikliXls", -1, Nista, "GumbExporti", Skupina::Artikli),
        stavkaIzbornika("Export korisnika u Excel", "GExportKorisniciXls", -1, Nista, "GumbExporti", Skupina::Artikli),
        stavkaIzbornika("Export kategorija u Excel", "GExportKategorijeXls", -1, Nista, "GumbExporti", Skupina::Artikli),
        stavkaIzbornika("Export artikla u XML", "GExportArtikliXml", -1, Nista, "GumbExporti", Skupina::Artikli),
        stavkaIzbornika("Export korisnika u XML", "GExportKorisniciXml", -1, Nista, "GumbExporti", Skupina::Artikli),
        stavkaIzbornika("Korisnički prilagođen export", "GExportCustom", -1, Nista, "GumbExporti", Skupina::Artikli),
        stavkaIzbornika("Export ostalih tabela", "GExportTable", -1, Nista, "GumbExporti", Skupina::Baza),
        izbornik("Import podataka", "GumbImporti", 46, Skupina::Artikli),
        stavkaIzbornika("Import artikla iz Excela", "GImportArtikli", -1, Nista, "GumbImporti", Skupina::Artikli),
        stavkaIzbornika("Import kategorija iz Excela", "GImportKategorije", -1, Nista, "GumbImporti", Skupina::Artikli),
        stavkaIzbornika("Import naziva slika iz Excela", "GImportSlike", -1, Nista, "GumbImporti", Skupina::Artikli),
        stavkaIzbornika("Import opisa artikla iz Excela", "GImportOpisi", -1, Nista, "GumbImporti", Skupina::Artikli),
        stavkaIzbornika("Import SEO artikla iz Excela", "GImportSEO", -1, Nista, "GumbImporti", Skupina::Artikli),
        stavkaIzbornika("Import Newsletter korisnika", "GImportNewsletter", -1, Nista, "GumbImporti", Skupina::Artikli),
        stavkaIzbornika("Dodavanje slika putem URL-a", "GSlikeUrl", 46, U, "GumbImporti", Skupina::Artikli),
        izbornik("Ispis", "GumbIspis", -1, Skupina::Pocetna),
        stavkaIzbornika("Ispis neaktivnih artikala", "IspisNeaktivnih", -1, Nista, "GumbIspis", Skupina::Artikli),
        stavkaIzbornika("Ispis artikala kojih nema na skladištu", "IspisNemaSkladista", -1, Nista, "GumbIspis",
                        Skupina::Artikli),
        izbornik("Alati", "GumbAlati", -1, Skupina::Pocetna),
        // Maintenance of the whole shop database: administrators only.
        stavkaIzbornika("Obriši cache komponenti", "BObrisiCache", -1, A, "GumbAlati", Skupina::Baza),
        stavkaIzbornika("Obrada podataka", "BObradaPodataka", -1, A, "GumbAlati", Skupina::Baza),
        stavkaIzbornika("Kreiraj index pretrage", "BIndexPretrage", -1, A, "GumbAlati", Skupina::Baza),
        izbornik("Pomoć", "GumbPomoc", -1, Skupina::Pocetna),
    };

    // Each list sets the order of items on its tab, independently of the table. A new ribbon
    // command needs both its kartica value and an entry here. Menu-only items and GWeb have an
    // empty kartica and are in no list.
    m_kartice = {
        {kParametri, QStringLiteral("Parametri programa"),
         {QStringLiteral("GTvrtka"), QStringLiteral("GParametri"), QStringLiteral("GPrijevod"),
          QStringLiteral("dxAdminUser")}},
        {kTrgovina, QStringLiteral("Online baza"),
         {QStringLiteral("GKontrolna"), QStringLiteral("GArtikli"), QStringLiteral("GKategorije"),
          QStringLiteral("GStickers"), QStringLiteral("GManufacture"), QStringLiteral("GSekcije"),
          QStringLiteral("GDobavljaci"), QStringLiteral("GBanneri"), QStringLiteral("BBonovi"),
          QStringLiteral("dxKorisnici"), QStringLiteral("dxNarudzbe"), QStringLiteral("GCloseDB")}},
        {kAlati, QStringLiteral("Alati"),
         {QStringLiteral("GReport"), QStringLiteral("BFtp"), QStringLiteral("BRedirekcije"), QStringLiteral("BSEO"),
          QStringLiteral("BRecenzija"), QStringLiteral("BDatoteke"), QStringLiteral("GPitanja"),
          QStringLiteral("GPonuda"), QStringLiteral("BNewsTicker"), QStringLiteral("BRabati"),
          QStringLiteral("BMPPopusti"), QStringLiteral("BLokacije")}},
        {kInformacije, QStringLiteral("Marketing"),
         {QStringLiteral("GMarArtikli"), QStringLiteral("GMarParametri"), QStringLiteral("GMarNewsletter"),
          QStringLiteral("BAlarm"), QStringLiteral("GMarPretrazivanje"), QStringLiteral("BPromoLanding"),
          QStringLiteral("BGift"), QStringLiteral("BGalerija"), QStringLiteral("btnEmailTemplate"),
          QStringLiteral("BGPT"), QStringLiteral("BLogInfo"), QStringLiteral("GMarIzvjestaji")}},
        {kOProgramu, QStringLiteral("O programu"), {QStringLiteral("BNadogradnja"), QStringLiteral("BPomoc")}},
    };
}

const Naredba* Naredbe::nadji(const QString& stavka) const
{
    // The comparison is exact and case-sensitive. The returned pointer leads into m_naredbe, so it
    // holds only while the table exists and no row is added or removed.
    for (const Naredba& n : m_naredbe)
        if (n.stavka == stavka)
            return &n;
    return nullptr;
}

Naredba* Naredbe::trazi(const QString& stavka)
{
    return const_cast<Naredba*>(nadji(stavka));
}

// Tells only whether there is something to run. Rights and skupina are not looked at, so they have
// to be checked separately.
bool Naredbe::dostupna(const QString& stavka) const
{
    const Naredba* n = nadji(stavka);
    if (!n)
        return false;
    switch (n->tok) {
    case Tok::ZatvoriBazu:
        return true;
    case Tok::Izbornik:
        // One usable item is enough: GumbIspis becomes available once IspisNeaktivnih or
        // IspisNemaSkladista gets its work. The recursion stops after one level, as menu rows are
        // not items of a menu.
        for (const QString& s : stavkeIzbornika(stavka))
            if (dostupna(s))
                return true;
        return false;
    default:
        return bool(n->forma) || bool(n->akcija);
    }
}

Naredba* Naredbe::zaRad(const QString& stavka)
{
    // Menus and "Zatvori bazu" do their own work; every other command takes a form or a work.
    Naredba* n = trazi(stavka);
    // Built-in commands give nullptr just like unknown items, so both setters below refuse them
    // with false.
    return n && n->tok != Tok::Izbornik && n->tok != Tok::ZatvoriBazu ? n : nullptr;
}

bool Naredbe::postaviFormu(const QString& stavka, FormaFactory forma)
{
    // A later call replaces the earlier form. An empty factory removes it and still returns true,
    // because only the item is checked. akcija is not touched, so a command can hold both.
    Naredba* n = zaRad(stavka);
    if (n) n->forma = std::move(forma);
    return n;
}

bool Naredbe::postaviAkciju(const QString& stavka, AkcijaFn akcija)
{
    // Giving BPomoc a work here, for example, makes both BPomoc and its menu GumbPomoc available.
    Naredba* n = zaRad(stavka);
    if (n) n->akcija = std::move(akcija);
    return n;
}

QStringList Naredbe::izbornici() const
{
    // Menus without a usable item are included; the caller has to ask dostupna about each.
    QStringList out;
    for (const Naredba& n : m_naredbe)
        if (n.tok == Tok::Izbornik)
            out.append(n.stavka);
    return out;
}

QStringList Naredbe::stavkeIzbornika(const QString& izbornik) const
{
    // An unknown menu gives an empty list, but an empty name matches all commands that belong to
    // no menu, including the menu rows themselves.
    QStringList out;
    for (const Naredba& n : m_naredbe)
        if (n.izbornik == izbornik)
            out.append(n.stavka);
    return out;
}

}  // namespace shell
