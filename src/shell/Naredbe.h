#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ui/Kontekst.h"

class QWidget;

namespace shell {

// Creates a command's form; nullptr ends the command without showing anything.
using FormaFactory = ui::FormaFactory;
// The work of a command that opens no form (help, program update, menu items).
using AkcijaFn = ui::AkcijaFn;

// How a command runs.
enum class Tok {
    Modul,        // module prologue: connect, log in once per tag, rights, then the form
    SamoPrava,    // needs a logged-in session; rights check only, then the form or the work
    BezProvjere,  // no rights check
    ZatvoriBazu,  // "Zatvori bazu"
    Izbornik,     // a quick-access menu holding other commands
};

// When a command is enabled.
enum class Skupina {
    Pocetna,     // from the start and after the database closes
    Baza,        // after the shop parameters are read at login; disabled when the database closes
    LogInfo,     // as Baza, and shown to administrators only
    AiAsistent,  // enabled and shown by "Pregled artikla"; disabled and hidden when the database closes
    Artikli,     // enabled by the data modules when the article dataset opens; disabled on close
    Skrivena,    // in no visible ribbon tab
};

// Rights a command requires; every one asked for must be 1.
struct TrazenaPrava {
    bool ulaz = false;     // VUlaz
    bool izmjeni = false;  // VIzmjeni
    bool admin = false;    // UserAdmin
};

// One ribbon or quick-access command.
struct Naredba {
    QString naziv;                       // caption
    QString stavka;                      // item name, the key of the command
    int pomoc = -1;                      // help-context number (key of the rights row); -1: none
    std::optional<int> tag;              // KojiTag it sets; none: leaves KojiTag alone
    bool flagSifra = false;              // the login opens the article-code list
    bool prijavaUvijek = false;          // logs in on every use ("Newsletter korisnici")
    TrazenaPrava prava;
    QString tab;                         // tab name; empty: shown modally
    QString klasa;                       // class of the form
    Tok tok = Tok::Modul;
    Skupina skupina = Skupina::Baza;
    std::optional<int> formaKategorije;  // FormaKategorije set before the form is created
    QString kartica;                     // ribbon tab caption; empty: not on a ribbon tab
    QString izbornik;                    // item of the quick-access menu it belongs to
    FormaFactory forma;
    AkcijaFn akcija;
};

// A ribbon tab with its one group.
struct Kartica {
    QString naziv;
    QString grupa;
    QStringList stavke;   // in order
};

// The command table of the ribbon and of the quick-access toolbar, as data. A command whose
// form or work is not built yet has neither and is never available.
class Naredbe {
public:
    Naredbe();

    const QList<Naredba>& sve() const { return m_naredbe; }
    const Naredba* nadji(const QString& stavka) const;
    // True when the command can do its work: it has a form or a work of its own, or is built in
    // ("Zatvori bazu"); a menu is available when one of its commands is.
    bool dostupna(const QString& stavka) const;

    // Plugs a screen or a work into a command; false for an unknown item.
    bool postaviFormu(const QString& stavka, FormaFactory forma);
    bool postaviAkciju(const QString& stavka, AkcijaFn akcija);

    // Ribbon tabs in order (the hidden "Moduli programa" is not among them).
    const QList<Kartica>& kartice() const { return m_kartice; }
    // Quick-access menus in order, and the commands of one menu.
    QStringList izbornici() const;
    QStringList stavkeIzbornika(const QString& izbornik) const;

private:
    Naredba* trazi(const QString& stavka);
    Naredba* zaRad(const QString& stavka);
    QList<Naredba> m_naredbe;
    QList<Kartica> m_kartice;
};

}  // namespace shell
