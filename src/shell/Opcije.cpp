/*
 * Lets users rename option captions on forms and run entries defined in the database. A right
 * click on a label or check box whose object name starts with Opcija asks for a new caption and
 * stores it in the settings file, under a section chosen for the form. Rows of the CustomProc
 * dataset fill a menu, and the chosen id leads either to a program in the program folder or to the
 * stored procedure A_CustomProc. Programs go through the same name and path checks whether or not
 * the caller waits for them.
 */
#include "shell/Opcije.h"

#include "common/System.h"
#include "data/Data.h"
#include "data/Host.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "shell/Alati.h"
#include "shell/Dialogs.h"
#include "shell/Start.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>

#include <optional>

namespace shell {

// ------------------------------------------------------------------ captions

QString SekcijaOpcija(const QString& formClass)
{
    // An unlisted class gives an empty section, which the functions below treat as nothing to do.
    // TFArtikl and TFMarIzvjestaji share Artikli, so equally named controls on both forms share
    // one caption.
    static const QHash<QString, QString> sections = {
        {u"TFArtikl"_qs, u"Artikli"_qs},
        {u"TFMarIzvjestaji"_qs, u"Artikli"_qs},
        {u"TFKategorije"_qs, u"Kategorije"_qs},
        {u"TFManufacture"_qs, u"Manufacture"_qs},
        {u"TFBanner"_qs, u"Banner"_qs},
        {u"TFMPRabatiKartica"_qs, u"MPRabati"_qs},
        {u"TFPromoLanding"_qs, u"PromoLanding"_qs},
        {u"TFPromoLandingSection"_qs, u"PromoLandingSection"_qs},
        {u"TFPromoLandingTemplateSection"_qs, u"PromoLandingTemplate"_qs},
        {u"TFVrstaPlacanja"_qs, u"Placanje"_qs},
        {u"TFKorisniciUnos"_qs, u"Korisnici"_qs},
        {u"TFDostava"_qs, u"Dostava"_qs},
        {u"TFLokacije"_qs, u"Lokacije"_qs},
        {u"TFDatoteke"_qs, u"Datoteke"_qs},
        {u"TFGallery"_qs, u"Gallery"_qs},
        {u"TFGalleryKartica"_qs, u"GalleryItem"_qs},
    };
    return sections.value(formClass);
}

QString SekcijaOpcija(const QWidget* form)
{
    if (!form)
        return {};
    // The class name includes namespaces: in ui::TFArtikl the last colons are at 2, and mid(4)
    // leaves TFArtikl.
    QString cls = QString::fromLatin1(form->metaObject()->className());
    const qsizetype colons = cls.lastIndexOf(u"::"_qs);
    if (colons >= 0)
        cls = cls.mid(colons + 2);
    // The object name helps when the class is not listed, for example a subclass without its own
    // Q_OBJECT, which reports its base class.
    const QString section = SekcijaOpcija(cls);
    return section.isEmpty() ? SekcijaOpcija(form->objectName()) : section;
}

namespace {

// The prefix is case-sensitive. A further control type would have to be added here and in both
// naslov and postaviNaslov.
bool jeOpcija(const QObject* o)
{
    return o && o->objectName().startsWith(u"Opcija"_qs)
           && (qobject_cast<const QLabel*>(o) || qobject_cast<const QCheckBox*>(o));
}

QString naslov(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* c = qobject_cast<const QCheckBox*>(w))
        return c->text();
    return {};
}

void postaviNaslov(QWidget* w, const QString& text)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setText(text);
}

QString kljuc(const QString& section, const QString& name)
{
    return section + QLatin1Char('/') + name;
}

// An unquoted INI value with commas is read back as a list; a caption is one text.
QString procitajNaslov(QSettings& ini, const QString& key, const QString& designed)
{
    // A missing key is invalid and keeps the designed caption, while a stored empty text is valid
    // and replaces it.
    const QVariant v = ini.value(key);
    if (!v.isValid())
        return designed;
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u", "_qs);
    return v.toString();
}

bool unosDijalogom(QWidget* parent, const QString& title, const QString& prompt, QString& text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &ok);
    if (ok)
        text = answer;
    return ok;
}

// Right clicks on the "Opcija" controls of one form.
class OpcijaHook : public QObject {
public:
    // Keeps the file name and format instead of the caller's QSettings, which may be gone when a
    // click comes. The form is the parent, so the hook is destroyed with it.
    OpcijaHook(QObject* parent, QString file, QSettings::Format format, QString section, UnosNaziva unos)
        : QObject(parent), m_file(std::move(file)), m_format(format), m_section(std::move(section)),
          m_unos(std::move(unos))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::RightButton) {
                QSettings ini(m_file, m_format);
                // The cast holds because the filter is installed on widgets only. The press is
                // swallowed even when the rename is cancelled.
                PromijeniNazivOpcije(static_cast<QWidget*>(watched), me->button(), ini, m_section, m_unos);
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu) {
            return true;   // the right click renames; no other menu
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_file;
    QSettings::Format m_format;
    QString m_section;
    UnosNaziva m_unos;
};

}  // namespace

void UcitajNaziveOpcija(QWidget* form, QSettings& qelIni, const QString& section)
{
    if (!form || section.isEmpty())
        return;
    // Nested children are searched too. The present caption is the default, so a control without a
    // stored name stays as it is.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (jeOpcija(w))
            postaviNaslov(w, procitajNaslov(qelIni, kljuc(section, w->objectName()), naslov(w)));
    }
}

void UcitajNaziveOpcija(QWidget* form, QSettings& qelIni)
{
    UcitajNaziveOpcija(form, qelIni, SekcijaOpcija(form));
}

// Returns true only when a new caption was set and handed to the settings. A wrong button, an
// unsuitable control, an empty section, a cancelled dialog or a blank answer changes nothing.
bool PromijeniNazivOpcije(QWidget* control, Qt::MouseButton button, QSettings& qelIni, const QString& section,
                          const UnosNaziva& unos)
{
    if (button != Qt::RightButton || !jeOpcija(control) || section.isEmpty())
        return false;
    const QString current = naslov(control);
    const bool checkBox = qobject_cast<QCheckBox*>(control) != nullptr;
    const QString prompt = u"Unesi novi naziv za "_qs + current + (checkBox ? u":"_qs : QString());
    QString text = current;
    const bool ok = unos ? unos(control->window(), u"Promijeni naziv"_qs, prompt, text)
                         : unosDijalogom(control->window(), u"Promijeni naziv"_qs, prompt, text);
    if (!ok || text.trimmed().isEmpty())
        return false;
    // Trimming served only the blank test, so the text is kept as typed. The sync call writes it
    // out at once.
    postaviNaslov(control, text);
    qelIni.setValue(kljuc(section, control->objectName()), text);
    qelIni.sync();
    return true;
}

void PoveziNaziveOpcija(QWidget* form, QSettings& qelIni, const QString& section, const UnosNaziva& unos)
{
    if (!form || section.isEmpty())
        return;
    UcitajNaziveOpcija(form, qelIni, section);
    // A second call replaces the hook of the first.
    delete form->findChild<QObject*>(u"OpcijaHook"_qs, Qt::FindDirectChildrenOnly);
    auto* hook = new OpcijaHook(form, qelIni.fileName(), qelIni.format(), section, unos);
    hook->setObjectName(u"OpcijaHook"_qs);
    // Only controls that exist now get the filter; after adding more, call again. Deleting the old
    // hook also detached it from its controls, so a click is not handled twice.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (jeOpcija(w))
            w->installEventFilter(hook);
    }
}

// ------------------------------------------------------------------ user procedures

namespace {

KorisnickaStavka stavka(const db::Dataset& ds, int row)
{
    KorisnickaStavka s;
    s.id = ds.valueAt(row, u"id"_qs).toInt();
    s.Naziv = ds.valueAt(row, u"Naziv"_qs).toString();
    s.Procedura = ds.valueAt(row, u"Procedura"_qs).toString();
    s.FrPrint = ds.valueAt(row, u"FrPrint"_qs).toString();
    s.Program = ds.valueAt(row, u"Program"_qs).toString();
    s.Param = ds.valueAt(row, u"Param"_qs).toString();
    s.Grupa = ds.valueAt(row, u"Grupa"_qs).toInt();
    return s;
}

bool aktivna(const db::Dataset& ds, int row)
{
    return ds.valueAt(row, u"Active"_qs).toInt() == 1;
}

// The dataset is shared through TFData, and a filter left on it could hide rows from the scans. It
// stays open and unfiltered afterwards; an open one is not opened again.
void otvoriBezFiltra(db::Dataset& ds)
{
    if (ds.isFiltered())
        ds.setFiltered(false);
    if (!ds.isOpen())
        ds.open();
}

std::optional<KorisnickaStavka> nadiStavku(data::TFData& d, int id)
{
    db::Dataset& ds = *d.CustomProc;
    otvoriBezFiltra(ds);
    // An inactive row counts as not found, so an id still held by a menu cannot start an entry
    // since marked inactive in the dataset.
    for (int r = 0; r < ds.recordCount(); ++r) {
        if (ds.valueAt(r, u"id"_qs).toInt() == id && aktivna(ds, r))
            return stavka(ds, r);
    }
    return std::nullopt;
}

}  // namespace

QList<KorisnickaStavka> KorisnickeStavke(data::TFData& d, int grupa)
{
    db::Dataset& ds = *d.CustomProc;
    otvoriBezFiltra(ds);
    QList<KorisnickaStavka> out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        if (aktivna(ds, r) && ds.valueAt(r, u"Grupa"_qs).toInt() == grupa)
            out << stavka(ds, r);
    }
    return out;
}

int NapuniKorisnickiIzbornik(QMenu* menu, data::TFData& d, int grupa, bool ispisi,
                             const std::function<void(int id)>& odabrano)
{
    if (!menu)
        return 0;
    // Clearing first allows repeated calls. If reading the entries then throws, the exception
    // reaches the caller and the menu stays empty.
    menu->clear();
    const QList<KorisnickaStavka> stavke = KorisnickeStavke(d, grupa);
    for (const KorisnickaStavka& s : stavke) {
        QString caption = ispisi ? s.FrPrint : s.Naziv;
        // Qt reads a single ampersand as a shortcut mark, so R&D must become R&&D to appear
        // correctly.
        QAction* a = menu->addAction(caption.replace(u'&', u"&&"_qs));
        a->setData(s.id);
        a->setToolTip(s.Procedura);
        a->setStatusTip(s.Procedura);
        // The lambda runs after the list is gone, so it captures a copy of the number.
        const int id = s.id;
        QObject::connect(a, &QAction::triggered, menu, [odabrano, id] {
            if (odabrano)
                odabrano(id);
        });
    }
    menu->menuAction()->setVisible(!stavke.isEmpty());
    return int(stavke.size());
}

// Returns true only when the stored procedure ran to its end. Starting a program returns false
// even on success, as do an unknown id, a declined question and an error, so false alone does not
// mean failure.
bool KorisnickaProcedura(data::TFData& d, data::Host& host, Dialogs& dialogs, QWidget* parent,
                         const QString& programFolder, int id, const QStringList& oznaceniId,
                         PokretanjePrograma nacin)
{
    host.setStatusText(u"Molim pričekajte trenutak! Obrada podataka u tijeku."_qs);
    // Clears the status text on every way out, early returns and exceptions included.
    const auto clearStatus = qScopeGuard([&host] { host.setStatusText(QString()); });

    std::optional<KorisnickaStavka> s;
    try {
        s = nadiStavku(d, id);
    } catch (const db::DbError& e) {
        dialogs.upozorenje(e.message());
        return false;
    }
    if (!s)
        return false;

    // A filled Program takes precedence over Procedura and starts without the question below.
    if (!s->Program.trimmed().isEmpty()) {
        if (nacin == PokretanjePrograma::Cekaj)
            OtvoriCustomProc(dialogs, programFolder, s->Program, s->Param);
        else
            RunApplication(dialogs, programFolder, s->Program, s->Param);
        return false;
    }

    if (!dialogs.pitanje(u"Želite li pokrenuti obradu podataka?"_qs))
        return false;

    QVariant msgText;
    QString error;
    bool ok = false;
    {
        Cekanje wait(parent);
        db::StoredProc proc(d.Baza, u"A_CustomProc"_qs);
        // When Param is 1, the procedure gets -1 instead of the selection. Otherwise the marked
        // ids go in as one text, such as 4,9 for ids 4 and 9, or an empty text when none are
        // marked.
        proc.in(u"Naziv"_qs, s->Procedura)
            .in(u"Id"_qs, s->Param.trimmed() == u"1"_qs ? u"-1"_qs : oznaceniId.join(u','))
            .inOut(u"MsgText"_qs, QVariant());
        // An Abort ends quietly with ok still false; a DbError is kept and shown after the block,
        // once proc and wait are destroyed.
        try {
            proc.exec();
            ok = true;
        } catch (const db::Abort&) {
        } catch (const db::DbError& e) {
            error = e.message();
        }
        // Read after a failure too, so the procedure's own message can appear before the error.
        msgText = proc.out(u"MsgText"_qs);
        common::OslobodiMemoriju();
    }
    if (!msgText.isNull() && !msgText.toString().isEmpty())
        dialogs.obavijest(msgText.toString());
    if (!error.isEmpty())
        dialogs.upozorenje(error);
    return ok;
}

bool KorisnickaProcedura(data::TFData& d, data::Host& host, Dialogs& dialogs, QWidget* parent, int id,
                         const QStringList& oznaceniId, PokretanjePrograma nacin)
{
    return KorisnickaProcedura(d, host, dialogs, parent, mapaPrograma(), id, oznaceniId, nacin);
}

void KorisnickiIspis(const QString& frPrint, Dialogs& dialogs)
{
    dialogs.obavijest(u"Ispis \""_qs + frPrint + u"\" još nije dostupan u ovoj verziji programa."_qs);
}

// ------------------------------------------------------------------ outside programs

bool DopustenNazivPrograma(const QString& name)
{
    // Requires a bare file name: obrada.exe passes, alati/obrada.exe does not. Two dots in a row
    // are refused anywhere, so a..b.exe fails as well.
    if (name.trimmed().isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(u".."_qs))
        return false;
    for (QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

namespace {

// The checked full path of a program of the program folder, or empty after a message.
QString putanjaPrograma(Dialogs& dialogs, const QString& programFolder, const QString& name)
{
    // An empty folder is refused because QDir would take it as the current directory.
    if (!DopustenNazivPrograma(name) || programFolder.isEmpty()) {
        dialogs.upozorenje(u"Naziv programa \""_qs + name
                           + u"\" nije dopušten! Program se pokreće samo iz mape programa, naveden samo nazivom datoteke."_qs);
        return {};
    }
    const QString path = QDir(programFolder).absoluteFilePath(name);
    if (!QFileInfo(path).isFile()) {
        dialogs.upozorenje(u" Modul "_qs + name + u" nije pronađen! "_qs);
        return {};
    }
    return path;
}

void pripremi(QProcess& p, const QString& path, const QString& programFolder, const QString& param)
{
    p.setProgram(path);
    // Spaces separate arguments and double quotes keep text together: -a "dva dijela" gives two,
    // -a and dva dijela.
    p.setArguments(QProcess::splitCommand(param));
    p.setWorkingDirectory(QDir(programFolder).absolutePath());
    // With null devices the program finds no input, and its output is discarded instead of piling
    // up in QProcess.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
}

void nijePokrenut(Dialogs& dialogs, const QString& name, const QString& reason)
{
    dialogs.upozorenje(u"Program \""_qs + name + u"\" nije moguće pokrenuti: "_qs + reason);
}

}  // namespace

bool OtvoriCustomProc(Dialogs& dialogs, const QString& programFolder, const QString& name, const QString& param)
{
    // An empty path means the user has already seen a message. The final true says the program
    // started, not that it succeeded, as its exit code is not read.
    const QString path = putanjaPrograma(dialogs, programFolder, name);
    if (path.isEmpty())
        return false;

    // Without a parent: when the application quits during the wait, the program keeps running.
    auto* proc = new QProcess;
    pripremi(*proc, path, programFolder, param);
    // The loop ends when the program finishes, reports an error or the application quits. A quit
    // sent before exec has no effect, so the state is tested first; otherwise a program that ended
    // during waitForStarted would leave the loop waiting.
    QEventLoop loop;
    QObject::connect(proc, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(proc, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    proc->start();
    if (!proc->waitForStarted(10000)) {
        nijePokrenut(dialogs, name, proc->errorString());
        delete proc;
        return false;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Repaints go on; clicks wait, so no other command starts while the program runs.
    if (proc->state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();

    // The QProcess destructor kills a program that is still running, so deletion is then put off
    // until finished arrives.
    if (proc->state() == QProcess::NotRunning)
        delete proc;
    else
        QObject::connect(proc, &QProcess::finished, proc, &QObject::deleteLater);
    return true;
}

qint64 RunApplication(Dialogs& dialogs, const QString& programFolder, const QString& name, const QString& param)
{
    const QString path = putanjaPrograma(dialogs, programFolder, name);
    if (path.isEmpty())
        return 0;
    // A local object is enough, because a detached program does not depend on it. Only a failed
    // start is reported, with 0 in place of the process id.
    QProcess proc;
    pripremi(proc, path, programFolder, param);
    qint64 pid = 0;
    if (!proc.startDetached(&pid) || pid <= 0) {
        nijePokrenut(dialogs, name, proc.errorString());
        return 0;
    }
    return pid;
}

// This and the next overload take the folder from mapaPrograma() and leave the checks to the full
// versions.
bool OtvoriCustomProc(Dialogs& dialogs, const QString& name, const QString& param)
{
    return OtvoriCustomProc(dialogs, mapaPrograma(), name, param);
}

qint64 RunApplication(Dialogs& dialogs, const QString& name, const QString& param)
{
    return RunApplication(dialogs, mapaPrograma(), name, param);
}

}  // namespace shell
