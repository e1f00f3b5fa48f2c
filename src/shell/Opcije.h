#pragma once
#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

namespace data {
class Host;
class TFData;
}

namespace ui {
class Dialogs;
}

namespace shell {

using Dialogs = ui::Dialogs;

// --- captions of the "Opcija" controls ---------------------------------------------------------

// The caption section of a form class ("TFArtikl" -> "Artikli"); empty when the form has none.
QString SekcijaOpcija(const QString& formClass);
// The same for a form: its class name without namespace, else its object name.
QString SekcijaOpcija(const QWidget* form);

// Every label and check box of the form (at any depth) whose object name begins with "Opcija"
// takes the value of key = its name in `section` of the INI file; a missing key keeps its caption.
void UcitajNaziveOpcija(QWidget* form, QSettings& qelIni, const QString& section);
// As above, with the section of the form's class (nothing happens when it has none).
void UcitajNaziveOpcija(QWidget* form, QSettings& qelIni);

// Asks for a new text: title, prompt and the preset answer in `text`. False when cancelled.
using UnosNaziva = std::function<bool(QWidget* parent, const QString& title, const QString& prompt, QString& text)>;

// The rename of one "Opcija" control: only the right button asks "Promijeni naziv"; a non-blank
// answer becomes the caption and is written under `section`, key = the control's name.
// Returns true when the caption was changed. `unos` defaults to an input dialog.
bool PromijeniNazivOpcije(QWidget* control, Qt::MouseButton button, QSettings& qelIni, const QString& section,
                          const UnosNaziva& unos = {});

// Loads the captions and hooks a right click on each "Opcija" control to the rename. The hook
// writes to the file of `qelIni` through its own settings object, so `qelIni` need not outlive it.
void PoveziNaziveOpcija(QWidget* form, QSettings& qelIni, const QString& section, const UnosNaziva& unos = {});

// --- user procedures (table CustomProc) --------------------------------------------------------

// One active row of CustomProc.
struct KorisnickaStavka {
    int id = 0;
    QString Naziv, Procedura, FrPrint, Program, Param;
    int Grupa = 0;
};

// The active rows of `grupa` in the order of the shared dataset `CustomProc` (opened when closed;
// its client filter is switched off).
QList<KorisnickaStavka> KorisnickeStavke(data::TFData& d, int grupa);

// Replaces the items of `menu` with one item per active row of `grupa` (caption `Naziv`, or
// `FrPrint` when `ispisi`), hides the menu when there are none; returns the number of items.
// A chosen item calls `odabrano` with the row's id.
int NapuniKorisnickiIzbornik(QMenu* menu, data::TFData& d, int grupa, bool ispisi,
                             const std::function<void(int id)>& odabrano);

// How the program of a user-procedure row is started.
enum class PokretanjePrograma {
    Cekaj,       // OtvoriCustomProc: waits until the program ends (order and customer lists)
    BezCekanja,  // RunApplication: returns once it runs (article list)
};

// A chosen user-procedure item (row `id` of CustomProc). With no `Program`: asks, then runs
// A_CustomProc with Naziv = the row's `Procedura` and Id = the selected ids joined by "," ("-1"
// when `Param` is "1") under the wait box, and shows a non-empty MsgText (also when the call
// failed; the error follows). With a `Program`: starts it from `programFolder` with `Param`.
// Returns true when A_CustomProc ran without error (the caller re-reads its list).
bool KorisnickaProcedura(data::TFData& d, data::Host& host, Dialogs& dialogs, QWidget* parent,
                         const QString& programFolder, int id, const QStringList& oznaceniId,
                         PokretanjePrograma nacin = PokretanjePrograma::Cekaj);
// The same as the program's menus run it: programs only from the user's program folder
// (mapaPrograma()).
bool KorisnickaProcedura(data::TFData& d, data::Host& host, Dialogs& dialogs, QWidget* parent, int id,
                         const QStringList& oznaceniId, PokretanjePrograma nacin = PokretanjePrograma::Cekaj);

// A chosen report item: reports are not available yet; says so and does nothing else.
void KorisnickiIspis(const QString& frPrint, Dialogs& dialogs);

// --- outside programs --------------------------------------------------------------------------

// True for a plain file name: not empty, no "/", "\" or "..", no control characters.
bool DopustenNazivPrograma(const QString& name);

// The program `name` from `programFolder`, started with `param` split into arguments (no shell),
// with the program folder as its working folder. Waits until it ends, the window repainting
// meanwhile; returns early only when the application quits. False, with a message, when the name
// is not a plain file name, the file is missing (" Modul " + name + " nije pronađen! ") or it
// does not start.
bool OtvoriCustomProc(Dialogs& dialogs, const QString& programFolder, const QString& name, const QString& param);

// Starts the program like OtvoriCustomProc but does not wait for it to end; returns its process
// id, or 0 (with the same messages) when it cannot be started.
qint64 RunApplication(Dialogs& dialogs, const QString& programFolder, const QString& name, const QString& param);

// Both from the user's program folder (mapaPrograma()), the only folder the program itself
// starts outside programs from.
bool OtvoriCustomProc(Dialogs& dialogs, const QString& name, const QString& param);
qint64 RunApplication(Dialogs& dialogs, const QString& name, const QString& param);

}  // namespace shell
