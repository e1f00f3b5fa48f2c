/*
 * Edits description templates in one dialog and stores a given text as a new template in another.
 * Both work on the same "Tekstovi" dataset of the data module, so neither may leave a
 * half-finished row behind when it closes. Database work started by the user goes through
 * sPorukom, which turns exceptions into a message and a yes or no result. In the first dialog the
 * dataset's state and the user's rights together decide which controls are enabled.
 */
#include "catalog/Tekstovi.h"

#include "catalog_detail/Rjecnik.h"
#include "data/Data.h"
#include "data/Pravila.h"
#include "db/Errors.h"
#include "ui/Popis.h"
#include "ui/Gumb.h"
#include "ui/Kontekst.h"
#include "ui/Odabir.h"
#include "ui/Vezani.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace catalog {

using db::Dataset;

namespace {

const QString kNaziv = u"Naziv"_qs;
const QString kTekst = u"Tekst"_qs;

// Runs `fn` and tells whether it went through. A database error is shown to the user, an Abort
// ends the action without a message, and other exceptions pass on to the caller. Callers use the
// result to decide whether the dialog may close.
template <class Fn>
bool sPorukom(ui::Kontekst& g, Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        g.upozorenje(e.message());
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- templates

TFTekstovi::TFTekstovi(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : QDialog(parent), m_g(g), m_prava(prava), m_ds(g.podaci()->Tekstovi)
{
    setWindowTitle(u"Tekstovi"_qs);
    setModal(true);
    // Opened before the bindings and the list model are built on it.
    data::otvori(*m_ds);
    const data::Poruka poruka = [&g](const QString& t) { g.upozorenje(t); };
    m_veze = new ui::Veze(*m_ds, poruka, this);

    auto* glavni = new QVBoxLayout(this);
    auto* sredina = new QHBoxLayout;
    m_lista = ui::popisRedova(this);
    m_lista->setMinimumWidth(260);
    ui::pratiRed(m_lista, new catalog_detail::RjecnikModel(m_ds, {{u"id"_qs, u"Id"_qs}, {kNaziv, kNaziv}}, this), poruka);
    sredina->addWidget(m_lista, 1);

    m_stranice = new QTabWidget(this);
    m_stranica = new QWidget(m_stranice);
    auto* forma = new QFormLayout(m_stranica);
    cxNaziv = m_veze->veza(new ui::VLineEdit(m_stranica), kNaziv);
    cxNaziv->setObjectName(u"cxNaziv"_qs);
    forma->addRow(u"Naziv:"_qs, cxNaziv);
    cxTekst = m_veze->veza(new ui::VMemo(m_stranica), kTekst);
    cxTekst->setObjectName(u"cxTekst"_qs);
    forma->addRow(cxTekst);
    m_stranice->addTab(m_stranica, u"  Napomena  "_qs);
    m_stranice->setMinimumSize(520, 360);
    sredina->addWidget(m_stranice, 2);
    glavni->addLayout(sredina, 1);

    auto* gumbi = new QHBoxLayout;
    cxDodaj = ui::gumb(u"Dodaj"_qs, u"cxDodaj"_qs, gumbi);
    cxObrisi = ui::gumb(u"Obriši"_qs, u"cxObrisi"_qs, gumbi);
    gumbi->addStretch(1);
    cxSpremi = ui::gumb(u"Spremi"_qs, u"cxSpremi"_qs, gumbi);
    cxZatvori = ui::gumb(u"Zatvori"_qs, u"cxZatvori"_qs, gumbi);
    glavni->addLayout(gumbi);

    connect(cxDodaj, &QPushButton::clicked, this, &TFTekstovi::dodaj);
    connect(cxObrisi, &QPushButton::clicked, this, &TFTekstovi::obrisi);
    connect(cxSpremi, &QPushButton::clicked, this, &TFTekstovi::spremi);
    connect(cxZatvori, &QPushButton::clicked, this, &QDialog::reject);
    // Rights are weighed anew whenever the dataset changes state, since a row being inserted
    // follows other rights than an existing one.
    connect(m_ds, &Dataset::stateChanged, this, &TFTekstovi::stanje);
    connect(m_ds, &Dataset::modelReset, this, &TFTekstovi::stanje);
    stanje();
}

TFTekstovi::~TFTekstovi() = default;

// The editors are open to those who may change rows and, during an insert, to those who may add
// them. With Dodaj = 1 and Izmjeni = 0 the page is enabled while a new row is typed and disabled
// again once it leaves the Insert state.
void TFTekstovi::stanje()
{
    if (!m_ds) return;
    const bool uNovom = m_ds->state() == Dataset::State::Insert;
    cxDodaj->setEnabled(m_prava.Dodaj == 1);
    cxObrisi->setEnabled(m_prava.Obrisi == 1);
    m_stranica->setEnabled(m_prava.Izmjeni == 1 || (uNovom && m_prava.Dodaj == 1));
}

// The button's state stands for the right to add, so a direct call of this public method is held
// to it too.
void TFTekstovi::dodaj()
{
    if (!cxDodaj->isEnabled()) return;
    sPorukom(m_g, [this] { m_ds->append(); });
    // The append may have failed or been aborted, so the state is asked before the focus moves.
    if (m_ds->state() == Dataset::State::Insert) cxNaziv->setFocus();
}

// Without the right, or with no row to delete, it returns before the question is asked.
void TFTekstovi::obrisi()
{
    if (!cxObrisi->isEnabled() || m_ds->isEmpty()) return;
    if (!m_g.pitanje(u"Oprez! Želite li obrisati stavku?"_qs)) return;
    sPorukom(m_g, [this] { m_ds->remove(); });
}

void TFTekstovi::spremi()
{
    // Comes before isEditing() is tested, so that whatever it changes in the dataset is part of
    // the post below.
    ui::potvrdiSve(m_stranica);
    // With nothing in edit there is nothing to post and the dialog just closes. If the post fails
    // it stays open, with the entry still there to correct.
    if (sPorukom(m_g, [this] {
            if (m_ds->isEditing()) m_ds->post();
        }))
        accept();
}

// Accepting, rejecting and closing the window all end here. After a successful spremi() no edit is
// left to cancel; otherwise the unsaved one is dropped. An error is only logged, so it cannot keep
// the dialog from closing.
void TFTekstovi::done(int r)
{
    try {
        if (m_ds && m_ds->isEditing()) m_ds->cancel();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.appendLog(e.message());
    }
    QDialog::done(r);
}

// ---------------------------------------------------------------- save as template

TFNaslovTeksta::TFNaslovTeksta(ui::Kontekst& g, const QString& naslov, const QString& tekst, QWidget* parent)
    : QDialog(parent), m_g(g), m_ds(g.podaci()->Tekstovi)
{
    setWindowTitle(u"Naslov teksta"_qs);
    setModal(true);
    auto* glavni = new QVBoxLayout(this);
    auto* stranice = new QTabWidget(this);
    auto* stranica = new QWidget(stranice);
    auto* forma = new QFormLayout(stranica);
    cxNaziv = new QLineEdit(stranica);
    cxNaziv->setObjectName(u"cxNaziv"_qs);
    cxNaziv->setMaxLength(200);
    cxNaziv->setMinimumWidth(380);
    // Cut to the length the field accepts: a proposed title of 230 characters starts as its first
    // 200.
    cxNaziv->setText(naslov.left(200));
    forma->addRow(u"Naslov:"_qs, cxNaziv);
    cxOpis = new QPlainTextEdit(stranica);
    cxOpis->setObjectName(u"cxOpis"_qs);
    cxOpis->setPlainText(tekst);
    // Never put into the layout; the hidden editor only carries the text until potvrdi() reads it.
    cxOpis->hide();
    stranice->addTab(stranica, u"  Keyword artikla  "_qs);
    glavni->addWidget(stranice);

    auto* gumbi = new QHBoxLayout;
    gumbi->addStretch(1);
    cxPotvrdi = ui::gumb(u"Potvrdi"_qs, u"cxPotvrdi"_qs, gumbi);
    glavni->addLayout(gumbi);
    connect(cxPotvrdi, &QPushButton::clicked, this, &TFNaslovTeksta::potvrdi);
    connect(cxNaziv, &QLineEdit::returnPressed, this, &TFNaslovTeksta::potvrdi);
}

TFNaslovTeksta::~TFNaslovTeksta() = default;

// The title is trimmed first, so one made of spaces counts as empty and is refused.
void TFNaslovTeksta::potvrdi()
{
    const QString naslov = cxNaziv->text().trimmed();
    if (naslov.isEmpty()) {
        // A template without a name could not be told from the others.
        m_g.upozorenje(u"Naslov nije upisan. Upišite naslov predloška u polje \"Naslov:\"."_qs);
        cxNaziv->setFocus();
        return;
    }
    const bool spremljeno = sPorukom(m_g, [&] {
        data::otvori(*m_ds);
        m_ds->append();
        // If a field or the post fails, the new row is cancelled here, because the dataset is
        // shared and would otherwise stay in Insert. The exception is then rethrown so that
        // sPorukom can report it and the dialog stays open for another try.
        try {
            m_ds->set(kNaziv, naslov);
            m_ds->set(kTekst, cxOpis->toPlainText());
            m_ds->post();
        } catch (...) {
            if (m_ds->state() == Dataset::State::Insert) m_ds->cancel();
            throw;
        }
    });
    if (!spremljeno) return;
    // Stored: the dialog closes even when the list cannot be read again now.
    sPorukom(m_g, [this] { m_ds->refresh(); });
    accept();
}

// Only an insert is cancelled, as this dialog appends rows and never edits an existing one. Errors
// go to the log and do not hold up the closing.
void TFNaslovTeksta::done(int r)
{
    try {
        if (m_ds && m_ds->state() == Dataset::State::Insert) m_ds->cancel();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.appendLog(e.message());
    }
    QDialog::done(r);
}

}  // namespace catalog
