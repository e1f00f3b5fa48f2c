/*
 * Builds the page where a category's long note is edited: an HTML toolbar over a memo bound to
 * Temp of the shared Kategorije row. Loading a file puts the row into edit through uredi, replaces
 * Temp and posts through spremiRed, and the memo follows through its binding. Writing a file goes
 * from the memo's text straight to disk and leaves the row alone. Database errors met while
 * editing or posting the row end as a warning, while an Abort ends the action without a message.
 */
#include "taxonomy/KategorijeNapomena.h"

#include "common/Text.h"
#include "data/Data.h"
#include "data/Pravila.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "ui/HtmlTraka.h"
#include "ui/Kontekst.h"
#include "ui/Vezani.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace taxonomy {

using db::Dataset;

namespace {

const QString kFilter = u"Tekst (*.txt *.htm *.html);;Sve datoteke (*)"_qs;

}  // namespace

// Returns a reference to one function kept for the whole run, so assigning to it replaces the save
// dialog for every later call.
KategorijaNapomena::IzborDatoteke& KategorijaNapomena::izborSpremanja()
{
    static IzborDatoteke izbor = [](QWidget* roditelj, const QString& filter) {
        return QFileDialog::getSaveFileName(roditelj, QString(), QString(), filter);
    };
    return izbor;
}

KategorijaNapomena::KategorijaNapomena(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent) : QWidget(parent), m_g(g)
{
    setObjectName(u"KategorijaNapomena"_qs);
    g.kreirajDataModule();
    Dataset& kategorije = *g.podaci()->Kategorije;

    ui::HtmlPostavke p;
    p.naslovi = true;   // the heading combo; alignment as an attribute
    traka = new ui::HtmlTraka(g, p, this);
    // The bar gets uredi as its way to ask for an editable row; false means there is no row it may
    // change.
    traka->uredi = [this] { return uredi(); };

    // The files in front of the formatting.
    QAction* prvi = traka->actions().value(0);
    GOpen = new QAction(u"Otvori"_qs, traka);
    GOpen->setObjectName(u"GOpen"_qs);
    GOpen->setToolTip(u"Učitaj napomenu iz datoteke"_qs);
    GSave = new QAction(u"Spremi"_qs, traka);
    GSave->setObjectName(u"GSave"_qs);
    GSave->setToolTip(u"Spremi napomenu u datoteku"_qs);
    // Both go in before the same first action, so the order becomes Otvori, Spremi, separator,
    // then the formatting.
    traka->insertAction(prvi, GOpen);
    traka->insertAction(prvi, GSave);
    traka->insertSeparator(prvi);
    connect(GOpen, &QAction::triggered, this, &KategorijaNapomena::otvoriTekst);
    connect(GSave, &QAction::triggered, this, &KategorijaNapomena::spremiTekst);

    // The heading combo under its label.
    naslovHeading = new QLabel(u"  Heading tag:  "_qs);
    naslovHeading->setObjectName(u"naslovHeading"_qs);
    for (QAction* a : traka->actions())
        if (traka->widgetForAction(a) == traka->CHeading) {
            traka->insertWidget(a, naslovHeading);
            break;
        }

    GPTKateTemp = new QPushButton(u"GPT"_qs);
    GPTKateTemp->setObjectName(u"GPTKateTemp"_qs);
    GPTKateTemp->setToolTip(u"Generiraj SEO opis"_qs);
    GPTKateTemp->setEnabled(false);
    traka->addSeparator();
    traka->addWidget(GPTKateTemp);

    cxDodatna = new ui::VMemo;
    cxDodatna->setObjectName(u"cxDodatna"_qs);
    traka->dodajMemo(cxDodatna);
    // The note has the memo's own editing menu, not the bar's.
    cxDodatna->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_veze = new ui::Veze(kategorije, [&g](const QString& t) { g.upozorenje(t); }, this);
    m_veze->veza(cxDodatna, u"Temp"_qs);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(traka);
    l->addWidget(cxDodatna, 1);

    // Without the right to change, the memo is read only rather than disabled, so its text can
    // still be selected and copied.
    if (prava.Izmjeni != 1) {
        traka->setEnabled(false);
        cxDodatna->setReadOnly(true);
    }
}

// The current category into edit before a change; false when it cannot be.
bool KategorijaNapomena::uredi()
{
    Dataset& k = *m_g.podaci()->Kategorije;
    if (!k.isOpen() || k.isEmpty()) return false;
    try {
        // A row already being edited is left as it is, with the changes made so far.
        if (!k.isEditing()) k.edit();
        return true;
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
    return false;
}

void KategorijaNapomena::spremiRed()
{
    Dataset& k = *m_g.podaci()->Kategorije;
    try {
        // Runs before the state is asked, so a row that this step puts into edit is posted too.
        ui::potvrdiSve(this);
        if (k.isEditing()) k.post();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
}

void KategorijaNapomena::otvoriTekst()
{
    ui::potvrdiSve(this);
    if (!uredi()) return;
    const QString datoteka = ui::HtmlTraka::izborDatoteke()(this, u"Otvori tekst"_qs, kFilter);
    if (!datoteka.isEmpty()) {
        QFile f(datoteka);
        if (!f.open(QIODevice::ReadOnly)) {
            m_g.upozorenje(u"Datoteku „%1“ nije moguće otvoriti: %2"_qs.arg(datoteka, f.errorString()));
            return;
        }
        const QString tekst = common::TekstDatoteke(f.readAll());
        try {
            m_g.podaci()->Kategorije->set(u"Temp"_qs, tekst);
        } catch (const db::Abort&) {
            return;
        } catch (const db::DbError& e) {
            m_g.upozorenje(e.message());
            return;
        }
    }
    // Chosen or not, the category is saved.
    spremiRed();
}

void KategorijaNapomena::spremiTekst()
{
    const QString datoteka = izborSpremanja()(this, u"Tekst (*.txt);;HTML (*.htm *.html);;Sve datoteke (*)"_qs);
    if (datoteka.isEmpty()) return;
    QSaveFile f(datoteka);
    // QSaveFile replaces the target only in commit, so a failed write leaves a file already there
    // untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(cxDodatna->toPlainText().toUtf8()) < 0 || !f.commit())
        m_g.upozorenje(u"Datoteku „%1“ nije moguće spremiti: %2"_qs.arg(datoteka, f.errorString()));
}

}  // namespace taxonomy
