/*
 * Collects the options of a spreadsheet import and runs it through Uvoznik. PokreniObradu() asks,
 * takes a file and holds the running state; izvrsi() does the work in two steps, first pripremi()
 * and then, unless it is a trial, the importer's own izvrsi(). All of it runs inside the button's
 * slot, so napredak() has to process events, show the waiting lines and pass on a stop. A stop is
 * just the flag m_prekid, answered at the next progress call. The log and the closing procedure
 * come only after a run that was not interrupted.
 */
#include "razmjena/ImportExcel.h"

#include "common/System.h"
#include "data/Data.h"
#include "data/Uvozi.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "ui/Kontekst.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace razmjena {

namespace {


QString odaberiDatoteku(QWidget* roditelj, const QString& filter, bool spremi)
{
    if (!spremi) return QFileDialog::getOpenFileName(roditelj, QString(), QString(), filter);
    QString f = QFileDialog::getSaveFileName(roditelj, QString(), QString(), filter);
    // The ending is added only when the name has none: "spec" becomes "spec.txt", while "spec.map"
    // stays as typed.
    if (!f.isEmpty() && QFileInfo(f).suffix().isEmpty()) f += u".txt"_qs;
    return f;
}

bool zapisi(const QString& datoteka, const QStringList& redovi)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(). A write error
    // makes commit() return false and leaves an earlier file as it was.
    QSaveFile f(datoteka);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    for (const QString& r : redovi) f.write((r + u'\n').toUtf8());
    return f.commit();
}

}  // namespace

TFImportExcel::IzborDatoteke& TFImportExcel::izborDatoteke()
{
    // One chooser shared by all dialogs of the process; it is returned by reference, so an
    // assignment to the result replaces it from then on.
    static IzborDatoteke izbor = odaberiDatoteku;
    return izbor;
}

QStringList TFImportExcel::zadanoMapiranje()
{
    // Each entry has the form field=letters. The editor shows one entry a line and izvrsi() splits
    // the text at the line ends again. Sifra1 is also the key field the dialog starts with.
    return {u"Sifra1=B"_qs,  u"KateId=D"_qs,  u"PodkateId=E"_qs, u"Artikl=F"_qs,    u"PriceMP=G"_qs,
            u"PriceVP=H"_qs, u"Nabavna=L"_qs, u"Kartice=M"_qs,   u"Porez=P"_qs,     u"Skladiste=Q"_qs,
            u"Status=S"_qs,  u"Akcija=T"_qs,  u"Izdvajamo=U"_qs, u"Rasprodaja=V"_qs, u"SKU=AO"_qs};
}

QString TFImportExcel::logDatoteka(Nacin nacin)
{
    const QString mapa = QFileInfo(common::AppDataFolder()).absolutePath();
    // Each mode has its own file, so an update run does not overwrite the log of the last append
    // run.
    return QDir(mapa).filePath(nacin == Nacin::Dodavanje ? u"Import-New.txt"_qs : u"Import-Update.txt"_qs);
}

TFImportExcel::TFImportExcel(ui::Kontekst& g, Vrsta vrstaUvoza, QWidget* parent)
    : QDialog(parent ? parent : g.prozor()), m_g(g), m_vrsta(vrstaUvoza), m_nakonUvoza(vrstaUvoza == Vrsta::Seo)
{
    setObjectName(u"FImportExcel"_qs);
    setWindowTitle(u"Import podataka iz Excela"_qs);

    auto* vrsta = new QGroupBox(u"Vrsta obrade"_qs);
    auto* vl = new QGridLayout(vrsta);
    cxDodavanje = new QRadioButton(u"Dodavanje"_qs);
    cxDodavanje->setObjectName(u"cxDodavanje"_qs);
    cxDodavanje->setChecked(true);
    cxObnavljanje = new QRadioButton(u"Obnavljanje"_qs);
    cxObnavljanje->setObjectName(u"cxObnavljanje"_qs);
    Red = new QSpinBox;
    Red->setObjectName(u"Red"_qs);
    Red->setRange(0, 1048576);
    Red->setValue(1);
    cxSifra = new QLineEdit(u"Sifra1"_qs);
    cxSifra->setObjectName(u"cxSifra"_qs);
    Proba = new QCheckBox(u" Proba importa"_qs);
    Proba->setObjectName(u"Proba"_qs);
    BPokreni = new QPushButton(u"Pokreni obradu"_qs);
    BPokreni->setObjectName(u"BPokreni"_qs);
    vl->addWidget(cxDodavanje, 0, 0);
    vl->addWidget(cxObnavljanje, 0, 1);
    vl->addWidget(new QLabel(u"Prvi red za import:"_qs), 1, 0);
    vl->addWidget(Red, 1, 1);
    vl->addWidget(new QLabel(u"Ključno polje:"_qs), 2, 0);
    vl->addWidget(cxSifra, 2, 1);
    vl->addWidget(Proba, 3, 0, 1, 2);
    vl->addWidget(BPokreni, 4, 0, 1, 2);

    auto* poljaGrupa = new QGroupBox(u"Specifikacija polja"_qs);
    auto* sl = new QVBoxLayout(poljaGrupa);
    Mapiranje = new QPlainTextEdit;
    Mapiranje->setObjectName(u"Mapiranje"_qs);
    Mapiranje->setPlainText(zadanoMapiranje().join(u'\n'));
    BSpremi = new QPushButton(u"Spremi specifikaciju"_qs);
    BSpremi->setObjectName(u"BSpremi"_qs);
    BUcitaj = new QPushButton(u"Učitaj specifikaciju"_qs);
    BUcitaj->setObjectName(u"BUcitaj"_qs);
    sl->addWidget(Mapiranje);
    auto* sg = new QHBoxLayout;
    sg->addWidget(BSpremi);
    sg->addWidget(BUcitaj);
    sl->addLayout(sg);

    Obrada = new QLabel;
    Obrada->setObjectName(u"Obrada"_qs);
    BPrekini = new QPushButton(u"Prekini"_qs);
    BPrekini->setObjectName(u"BPrekini"_qs);
    BPrekini->setEnabled(false);
    BZatvori = new QPushButton(u"Zatvori"_qs);
    BZatvori->setObjectName(u"BZatvori"_qs);

    auto* gore = new QHBoxLayout;
    gore->addWidget(vrsta);
    gore->addWidget(poljaGrupa, 1);
    auto* dolje = new QHBoxLayout;
    dolje->addWidget(Obrada, 1);
    dolje->addWidget(BPrekini);
    dolje->addWidget(BZatvori);
    auto* l = new QVBoxLayout(this);
    l->addLayout(gore);
    l->addLayout(dolje);

    connect(BPokreni, &QPushButton::clicked, this, &TFImportExcel::PokreniObradu);
    connect(BSpremi, &QPushButton::clicked, this, &TFImportExcel::SpremiSpecifikaciju);
    connect(BUcitaj, &QPushButton::clicked, this, &TFImportExcel::UcitajSpecifikaciju);
    // Only raises the flag; the run goes on until napredak() next returns false.
    connect(BPrekini, &QPushButton::clicked, this, [this] { m_prekid = true; });
    connect(BZatvori, &QPushButton::clicked, this, &QDialog::reject);
}

TFImportExcel::~TFImportExcel() = default;

void TFImportExcel::done(int r)
{
    // A running import is stopped first; the dialog closes once it has ended.
    if (m_radi) {
        // Escape can arrive here during a run although the close button is disabled. This call
        // just returns, so the dialog stays open and has to be closed again after the run.
        m_prekid = true;
        return;
    }
    QDialog::done(r);
}

void TFImportExcel::closeEvent(QCloseEvent* e)
{
    if (m_radi) {
        m_prekid = true;
        // Without ignore() the window would close under the running import, which still uses its
        // widgets.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFImportExcel::SpremiSpecifikaciju()
{
    const QString f = izborDatoteke()(this, u"Tekst (*.txt)"_qs, true);
    if (f.isEmpty()) return;
    if (!zapisi(f, Mapiranje->toPlainText().split(u'\n')))
        m_g.upozorenje(QStringLiteral("Datoteku %1 nije moguće zapisati.").arg(QDir::toNativeSeparators(f)));
}

void TFImportExcel::UcitajSpecifikaciju()
{
    const QString f = izborDatoteke()(this, u"Tekst (*.txt);;Sve datoteke (*)"_qs, false);
    if (f.isEmpty()) return;
    QFile d(f);
    if (!d.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_g.upozorenje(QStringLiteral("Datoteku %1 nije moguće pročitati.").arg(QDir::toNativeSeparators(f)));
        return;
    }
    QString tekst = QString::fromUtf8(d.readAll());
    // zapisi() ends the last line with a line break too. Dropping one here keeps a saved and
    // reloaded specification from growing by an empty line each time.
    if (tekst.endsWith(u'\n')) tekst.chop(1);
    Mapiranje->setPlainText(tekst);
}

void TFImportExcel::PokreniObradu()
{
    // napredak() processes events during a run, so a second start could come in before the first
    // has ended.
    if (m_radi) return;
    if (!m_g.pitanje(u"Želite li pokrenuti obradu podataka?"_qs)) return;
    const QString datoteka =
        izborDatoteke()(this, u"Tablice (*.xlsx *.xls *.csv);;Sve datoteke (*)"_qs, false);
    if (datoteka.isEmpty()) return;
    // Set only after the question and the file choice, so cancelling either leaves nothing to
    // undo.
    m_radi = true;
    // Clears a stop left from an earlier run, which would otherwise end this one at its first
    // progress call.
    m_prekid = false;
    BPokreni->setEnabled(false);
    BZatvori->setEnabled(false);
    BPrekini->setEnabled(true);
    // Both kinds of error end as a warning here, so the lines below still run and the buttons and
    // m_radi return to their idle state.
    try {
        izvrsi(datoteka);
    } catch (const GreskaUvoza& e) {
        m_g.upozorenje(e.poruka());
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
    // Lines gathered since the last progress call are still waiting, also after an error, and are
    // shown now.
    isprazniRedove();
    m_g.progress(0, 1);
    m_radi = false;
    BPokreni->setEnabled(true);
    BZatvori->setEnabled(true);
    BPrekini->setEnabled(false);
}

void TFImportExcel::isprazniRedove()
{
    // Appending an empty text would add a blank line. The waiting lines go in as one joined block,
    // which costs one update of the view and not one for each line.
    if (m_naCekanju.isEmpty()) return;
    m_g.redoviUvoza()->appendPlainText(m_naCekanju.join(u'\n'));
    m_naCekanju.clear();
}

bool TFImportExcel::napredak(int broj, int ukupno)
{
    isprazniRedove();
    m_g.progress(broj, ukupno);
    // A total of 0 stands for a count not known yet, so the label shows the rows read so far.
    if (ukupno == 0) Obrada->setText(QStringLiteral("Pročitano redova: %1").arg(broj));
    // Events are processed before the flag is read, so a click on the stop button that is already
    // waiting counts in this very call.
    m_g.processEvents();
    return !m_prekid;
}

void TFImportExcel::izvrsi(const QString& datoteka)
{
    db::Connection& baza = m_g.podaci()->Baza;
    // Everything left from the previous run is cleared first; otherwise its lines would end up in
    // this log and its errors would bring up the import view at the end.
    m_g.redoviUvoza()->clear();
    m_g.greskeUvoza()->clear();
    m_redovi.clear();
    m_naCekanju.clear();
    m_g.prikaziUvoz(false);

    const Nacin nacin = cxObnavljanje->isChecked() ? Nacin::Obnavljanje : Nacin::Dodavanje;
    const bool artikli = m_vrsta == Vrsta::Artikli;
    Uvoznik u(baza);
    u.tablica = TablicaUvoza;
    u.datoteka = datoteka;
    u.prviRed = Red->value();
    u.mapiranje = Mapiranje->toPlainText().split(u'\n');
    u.kljuc = cxSifra->text();
    u.nacin = nacin;
    // Fixed fields are added only when they apply: CountryId when a country is set, ImportNew with
    // 1 when articles are appended.
    if (PopisMjesta > 0) u.stalne.append({u"CountryId"_qs, PopisMjesta});
    if (nacin == Nacin::Dodavanje && artikli) u.stalne.append({u"ImportNew"_qs, 1});
    // Each line goes to two lists: m_redovi keeps all of them for the log, while m_naCekanju is
    // emptied whenever lines are shown.
    u.naRedak = [this](const QString& r) {
        m_redovi << r;
        m_naCekanju << r;
    };
    u.naGresku = [this](const QString& r) { m_g.appendErrorLine(r); };
    u.napredak = [this](int broj, int ukupno) { return napredak(broj, ukupno); };

    const bool procitano = u.pripremi();
    isprazniRedove();
    // Used twice, after the preparation and after the writing; it asks for the result anew each
    // time, so the second call shows the final counts.
    auto statistika = [&] {
        m_g.clearProgress();
        m_g.setStatusText(QStringLiteral(" Dodano stavaka: %1 -- Obnovljeno stavaka: %2")
                              .arg(u.rezultat().dodano)
                              .arg(u.rezultat().obnovljeno));
    };
    if (!procitano) {
        Obrada->clear();
        m_g.prikaziUvoz(true);
        m_g.upozorenje(u"Uvoz je prekinut; ništa nije zapisano."_qs);
        return;
    }
    statistika();
    // A trial run ends with the statements shown: nothing is written, no log is kept.
    if (Proba->isChecked()) {
        Obrada->clear();
        return;
    }

    // Statements handed to the importer along with its own. For appended articles it gets the one
    // that clears the old marks, but only from two prepared statements up; with 0 or 1 it stays
    // empty.
    QVector<db::Statement> prije;
    // Only the articles of this run stay marked as new.
    if (nacin == Nacin::Dodavanje && artikli && u.brojNaredbi() > 1)
        prije.append({data::sqlPonistiImportNew(baza.dialect()), {}});
    Obrada->setText(u"Obrada podataka. Pričekajte trenutak!"_qs);
    // Lets the label be painted before the call below takes over the thread.
    m_g.processEvents();
    const Uvoznik::Rezultat& rez = u.izvrsi(prije);
    statistika();
    Obrada->clear();
    // Returning here skips the log, the closing message and the stored procedure. The general text
    // is used only when the importer gave no message of its own.
    if (rez.prekinuto) {
        m_g.prikaziUvoz(true);
        m_g.upozorenje(rez.poruka.isEmpty() ? u"Uvoz je prekinut; ništa nije zapisano."_qs : rez.poruka);
        return;
    }
    // The link broke during the commit and the rows were found written: said, then the usual end.
    if (!rez.poruka.isEmpty()) m_g.upozorenje(rez.poruka);

    const QString log = logDatoteka(nacin);
    QDir().mkpath(QFileInfo(log).absolutePath());
    // Replaces the last log of this mode. A log that cannot be written gives a warning only, as
    // the import itself is already done.
    if (!zapisi(log, m_redovi))
        m_g.upozorenje(QStringLiteral("Datoteku %1 nije moguće zapisati.").arg(QDir::toNativeSeparators(log)));

    m_g.obavijest(u"Obrada podataka završena!"_qs);
    if (m_nakonUvoza) {
        db::StoredProc(baza, u"A_Update_After_Import_XLS"_qs).exec();
        // Cleared after exec() has returned: should it throw, the flag stays set and the next
        // import in this dialog tries the procedure again. Once it has run, later imports here
        // skip it.
        m_nakonUvoza = false;
    }
    // Rows can be reported as faulty in a run that still finishes, so the import view is brought
    // up when error lines were gathered.
    if (!m_g.greskeUvoza()->toPlainText().isEmpty()) m_g.prikaziUvoz(true);
}

}  // namespace razmjena
