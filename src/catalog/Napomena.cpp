/*
 * Edits the article notes in a list over a panel of fields bound to the current row. When opened
 * for a working language other than the main one, the text box is bound to the language dataset
 * instead, while the other fields stay on the note. Moving to another note then runs pratiJezik,
 * which settles the pending language row and finds or prepares the row for the new note. A
 * prepared row whose text is still empty is held back from storing by prazanNoviRed. Both datasets
 * come from the context, so done has to leave them without pending edits.
 */
#include "catalog/Napomena.h"

#include "catalog_detail/Rjecnik.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Jezici.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "db/Errors.h"
#include "ui/Popis.h"
#include "ui/Gumb.h"
#include "ui/Kontekst.h"
#include "ui/Odabir.h"
#include "ui/Vezani.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace catalog {

using db::Dataset;

namespace {

const QString kId = u"id"_qs;
const QString kNapomena = u"Napomena"_qs;
const QString kNapomenaId = u"NapomenaId"_qs;
// What a new row of a language takes over from its note.
const QStringList kOdNapomene{u"DatumOd"_qs, u"DatumDo"_qs, u"Opcija1"_qs, u"Opcija2"_qs, u"Active"_qs};

// The constructor caps the width of column 1, the note text in this order; a column put before it
// would take the cap instead.
QList<catalog_detail::Stupac> stupciNapomena()
{
    return {{kId, u"Id"_qs},
            {kNapomena, kNapomena},
            {u"DatumOd"_qs, u"Datum od"_qs},
            {u"DatumDo"_qs, u"Datum do"_qs},
            {u"Opcija1"_qs, u"Opcija 1"_qs, nullptr, {}, {}, true},
            {u"Opcija2"_qs, u"Opcija 2"_qs, nullptr, {}, {}, true},
            {u"Active"_qs, u"Active"_qs, nullptr, {}, {}, true}};
}

}  // namespace

// The list of the notes; in the working language its note column shows that language's texts.
class NapomeneModel : public catalog_detail::RjecnikModel {
public:
    NapomeneModel(Dataset* ds, QObject* parent) : catalog_detail::RjecnikModel(ds, stupciNapomena(), parent) {}

    // Call it once for a model: the connections are to a lambda, which Qt cannot recognise as a
    // duplicate, so a second call would repeat every repaint.
    void prijevodi(Dataset* lang)
    {
        m_lang = lang;
        const auto promjena = [this] {
            const int c = stupac(kNapomena);
            // A language row is matched to its note by id, not by position, so any change repaints
            // the whole text column. With no rows there is no last index to name.
            if (c >= 0 && rowCount() > 0) emit dataChanged(index(0, c), index(rowCount() - 1, c));
        };
        connect(lang, &Dataset::rowChanged, this, promjena);
        connect(lang, &Dataset::rowsInserted, this, promjena);
        connect(lang, &Dataset::rowsRemoved, this, promjena);
        connect(lang, &Dataset::modelReset, this, promjena);
        promjena();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the displayed text is changed here; edit values and check states come from the base
        // model.
        if (role != Qt::DisplayRole || !index.isValid()) return catalog_detail::RjecnikModel::data(index, role);
        const QString f = fieldAt(index.column());
        // Covers DatumOd and DatumDo by their common beginning. The time is dropped, so 5 March
        // 2024 14:30 shows as 05.03.2024, and an invalid date leaves the cell empty.
        if (f.startsWith(u"Datum"_qs, Qt::CaseInsensitive)) {
            const QDateTime t = data::datumVrijeme(catalog_detail::RjecnikModel::data(index, Qt::EditRole));
            return t.isValid() ? QVariant(t.date().toString(u"dd.MM.yyyy"_qs)) : QVariant();
        }
        if (m_lang && f.compare(kNapomena, Qt::CaseInsensitive) == 0) {
            if (!m_lang->isOpen() || !dataset()) return {};
            // A note without a row in this language gives an empty cell, not the main text. The
            // null test matters because a null id converts to 0 and would match a language row
            // whose NapomenaId is null too.
            const QVariant id = dataset()->valueAt(index.row(), kId);
            for (int r = 0; r < m_lang->recordCount(); ++r)
                if (!id.isNull() && m_lang->valueAt(r, kNapomenaId).toLongLong() == id.toLongLong())
                    return m_lang->valueAt(r, kNapomena);
            return {};
        }
        return catalog_detail::RjecnikModel::data(index, role);
    }

private:
    int stupac(const QString& polje) const
    {
        for (int c = 0; c < columnCount(); ++c)
            if (fieldAt(c).compare(polje, Qt::CaseInsensitive) == 0) return c;
        return -1;
    }
    QPointer<Dataset> m_lang;
};

TFNapomena::TFNapomena(ui::Kontekst& g, const ui::Prava& prava, bool jezik, QWidget* parent)
    : QDialog(parent), m_g(g), m_prava(prava), m_ds(g.podaci()->Napomena), m_lang(g.podaci2()->NapomenaLang)
{
    setWindowTitle(u"Napomena artikla"_qs);
    setModal(true);
    data::otvori(*m_ds);
    // Holds the context by reference, so the context must outlive the dialog and the bindings that
    // keep this callback.
    const data::Poruka poruka = [&g](const QString& t) { g.upozorenje(t); };
    m_veze = new ui::Veze(*m_ds, poruka, this);

    auto* glavni = new QVBoxLayout(this);
    m_lista = ui::popisRedova(this);
    glavni->addWidget(m_lista, 1);

    m_panel = new QWidget(this);
    m_panel->setObjectName(u"cxPanel"_qs);
    auto* forma = new QFormLayout(m_panel);
    // Left unbound here, unlike the fields below: its dataset depends on the mode, which is
    // settled further down.
    cxNaziv = new ui::VLineEdit(m_panel);
    cxNaziv->setObjectName(u"cxNaziv"_qs);
    cxNaziv->setMinimumWidth(420);
    forma->addRow(u"Napomena:"_qs, cxNaziv);
    cxDatumOd = m_veze->veza(new ui::VDateEdit(m_panel), u"DatumOd"_qs);
    cxDatumOd->setObjectName(u"cxDatumOd"_qs);
    forma->addRow(u"Datum prikazivanja od:"_qs, cxDatumOd);
    cxDatumDo = m_veze->veza(new ui::VDateEdit(m_panel), u"DatumDo"_qs);
    cxDatumDo->setObjectName(u"cxDatumDo"_qs);
    forma->addRow(u"Datum prikazivanja do:"_qs, cxDatumDo);
    cxOpcija1 = m_veze->veza(new ui::VCheckBox(u" Opcija 1"_qs, m_panel), u"Opcija1"_qs);
    cxOpcija2 = m_veze->veza(new ui::VCheckBox(u" Opcija 2"_qs, m_panel), u"Opcija2"_qs);
    cxActive = m_veze->veza(new ui::VCheckBox(u" Active"_qs, m_panel), u"Active"_qs);
    forma->addRow(cxOpcija1);
    forma->addRow(cxOpcija2);
    forma->addRow(cxActive);
    glavni->addWidget(m_panel);
    connect(cxNaziv, &QLineEdit::returnPressed, this, &TFNapomena::spremi);

    auto* gumbi = new QHBoxLayout;
    cxDodaj = ui::gumb(u"Dodaj"_qs, u"cxDodaj"_qs, gumbi);
    cxObrisi = ui::gumb(u"Obriši"_qs, u"cxObrisi"_qs, gumbi);
    cxPrevedi = ui::gumb(u"Prevedi"_qs, u"cxPrevedi"_qs, gumbi);
    gumbi->addStretch(1);
    cxSpremi = ui::gumb(u"Spremi"_qs, u"cxSpremi"_qs, gumbi);
    cxZatvori = ui::gumb(u"Zatvori"_qs, u"cxZatvori"_qs, gumbi);
    glavni->addLayout(gumbi);
    cxPrevedi->setVisible(data::polje(*g.podaci()->Parametri, u"GoogleTranslate"_qs).toInt() == 1);

    connect(cxDodaj, &QPushButton::clicked, this, &TFNapomena::dodaj);
    connect(cxObrisi, &QPushButton::clicked, this, &TFNapomena::obrisi);
    connect(cxPrevedi, &QPushButton::clicked, this, &TFNapomena::prevedi);
    connect(cxSpremi, &QPushButton::clicked, this, &TFNapomena::spremi);
    connect(cxZatvori, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ds, &Dataset::stateChanged, this, &TFNapomena::stanje);
    connect(m_ds, &Dataset::modelReset, this, &TFNapomena::stanje);

    m_model = new NapomeneModel(m_ds, this);
    ui::pratiRed(m_lista, m_model, poruka);

    // Must be set before the closing call of stanje, which uses it to switch off adding and
    // deleting.
    m_uJeziku = jezik && !glavniJezik();
    if (m_uJeziku) {
        // The note text is that of the working language; the rest stays the note's own.
        otvoriJezik();
        m_vezeJezika = new ui::Veze(*m_lang, poruka, this);
        m_vezeJezika->veza(cxNaziv, kNapomena);
        m_model->prijevodi(m_lang);
        connect(m_ds, &Dataset::currentChanged, this, &TFNapomena::pratiJezik);
        // The note that is already current sends no currentChanged, so its language row is fetched
        // by hand.
        pratiJezik();
    } else {
        m_veze->veza(cxNaziv, kNapomena);
    }

    m_lista->resizeColumnsToContents();
    m_lista->setColumnWidth(1, qMin(m_lista->columnWidth(1), 420));
    m_lista->setMinimumSize(760, 260);
    stanje();
}

TFNapomena::~TFNapomena() = default;

// No chosen language counts as the main one; otherwise the two codes are compared without regard
// to case.
bool TFNapomena::glavniJezik() const
{
    const data::Session& s = m_g.session();
    return s.IzborJezika.isEmpty() || s.IzborJezika.compare(s.GlavniJezik, Qt::CaseInsensitive) == 0;
}

// An open dataset is read again unless a row is being edited. The language filter is set on either
// path, since the dataset may have been filtered for another language before.
void TFNapomena::otvoriJezik()
{
    if (!m_lang->isOpen()) m_lang->open();
    else if (!m_lang->isEditing()) m_lang->refresh();
    data::filtrirajJezik(*m_lang, m_g.session().IzborJezika);
}

// Tells a row that was merely prepared from one whose text was cleared by the user: the latter is
// in edit, not insert, and is stored with its empty text.
bool TFNapomena::prazanNoviRed() const
{
    return m_lang && m_lang->state() == Dataset::State::Insert && m_lang->value(kNapomena).toString().isEmpty();
}

// Leaves the language dataset out of editing, by storing the row or by dropping it. When storing
// fails the typed text is lost and a database error is shown, so that redJezika can go on to the
// next note.
void TFNapomena::zavrsiJezik()
{
    // A language row that was only prepared for typing is not stored.
    if (!m_lang || !m_lang->isEditing()) return;
    if (prazanNoviRed()) {
        m_lang->cancel();
        return;
    }
    try {
        m_lang->post();
    } catch (const db::Abort&) {
        m_lang->cancel();
    } catch (const db::DbError& e) {
        m_lang->cancel();
        m_g.upozorenje(e.message());
    }
}

void TFNapomena::redJezika()
{
    // The working language's row of the current note, a new one when it has none.
    const QVariant id = m_ds->value(kId);
    // The row already being edited belongs to this note: keep it, or text not yet stored would be
    // posted or dropped halfway.
    if (m_lang->isEditing() && !m_lang->value(kNapomenaId).isNull()
        && m_lang->value(kNapomenaId).toLongLong() == id.toLongLong())
        return;
    // The pending row belongs to another note and has to be settled before locate or append moves
    // away from it.
    zavrsiJezik();
    if (m_lang->locate(kNapomenaId, id)) return;
    m_lang->append();
    m_lang->set(kNapomenaId, id);
    for (const QString& f : kOdNapomene) m_lang->set(f, m_ds->value(f));
}

void TFNapomena::pratiJezik()
{
    // m_pratim stops the method from entering itself if the work below makes the notes report a
    // new current row.
    if (m_pratim || !m_lang || !m_lang->isOpen() || !m_ds) return;
    m_pratim = true;
    try {
        // Without a stored note there is no id for NapomenaId, so a pending row is settled and no
        // new one is prepared.
        if (m_ds->recNo() < 0 || m_ds->isEmpty() || m_ds->value(kId).isNull()) zavrsiJezik();
        else redJezika();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
    m_pratim = false;
}

void TFNapomena::stanje()
{
    if (!m_ds) return;
    const bool uNovom = m_ds->state() == Dataset::State::Insert;
    cxDodaj->setEnabled(m_prava.Dodaj == 1 && !m_uJeziku);
    cxObrisi->setEnabled(m_prava.Obrisi == 1 && !m_uJeziku);
    cxPrevedi->setEnabled(m_prava.Izmjeni == 1);
    // A user who may add but not change gets the panel just while the new note is in insert state;
    // once it is stored, the stateChanged signal locks the panel again.
    m_panel->setEnabled(m_prava.Izmjeni == 1 || (uNovom && m_prava.Dodaj == 1));
}

void TFNapomena::dodaj()
{
    // The method is public, so it asks the button, which carries the rights and the mode as stanje
    // last set them.
    if (!cxDodaj->isEnabled()) return;
    try {
        m_ds->append();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
    // The append may have been refused, so the state is checked before the cursor moves to the
    // text.
    if (m_ds->state() == Dataset::State::Insert) cxNaziv->setFocus();
}

void TFNapomena::spremi()
{
    // Comes before the edit states are read, so that the panel's fields have been confirmed when
    // the list of datasets is made.
    ui::potvrdiSve(m_panel);
    try {
        QList<Dataset*> skupovi;
        // Remembered now because storing ends the edit state, and the refresh below depends on it.
        const bool napomena = m_ds->isEditing();
        if (napomena) skupovi << m_ds.data();
        if (prazanNoviRed()) {
            // Nothing typed for this language: no row for it.
        } else if (m_lang && m_lang->isEditing()) {
            skupovi << m_lang.data();
        }
        // A changed note and a typed language text go in one call. If the language row is new and
        // empty, the note goes alone; with neither pending, nothing is stored.
        if (!skupovi.isEmpty()) Dataset::postAll(skupovi);
        if (napomena) m_ds->refresh();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
}

void TFNapomena::obrisi()
{
    if (!cxObrisi->isEnabled() || m_ds->isEmpty()) return;
    if (!m_g.pitanje(u"Oprez! Želite li obrisati stavku?"_qs)) return;
    try {
        m_ds->remove();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        // The database keeps a note that articles still name.
        m_g.cekanje(false);
        // The log keeps the database's own message, while the user gets the fixed explanation for
        // any database error here.
        m_g.appendLog(e.message());
        m_g.upozorenje(u"Ovu napomenu nije moguće obrisati. Napomena se koristi na nekom od artikala"_qs);
    }
}

void TFNapomena::prevedi()
{
    if (!cxPrevedi->isVisible() || !cxPrevedi->isEnabled() || m_ds->isEmpty() || m_ds->recNo() < 0) return;
    // Into the main language there is nothing to translate.
    if (glavniJezik()) return;
    ui::potvrdiSve(m_panel);
    // The note's text in the main language is the source, whichever language the editor shows.
    const QString tekst = m_ds->value(kNapomena).toString();
    if (tekst.isEmpty() || m_ds->value(kId).isNull()) return;
    try {
        // In language mode the constructor has opened and filtered these rows; when the notes
        // themselves are edited, they are opened on demand.
        if (!m_uJeziku) otvoriJezik();
        redJezika();
        data::prevediPolje(m_g.podaci()->Baza, m_g.session(), *m_lang, kNapomena, tekst,
                           [this](const QString& t) { m_g.upozorenje(t); }, [this](const QString& t) { m_g.appendLog(t); });
        // A row made for the translation goes again when nothing was written.
        if (prazanNoviRed() && !m_uJeziku) m_lang->cancel();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        // In language mode the row stays, as the text box is bound to it.
        if (m_lang->isEditing() && !m_uJeziku) m_lang->cancel();
        m_g.upozorenje(e.message());
    }
    // A failed post dropped the row the editor showed: the note's row is shown again.
    if (m_uJeziku) pratiJezik();
}

// Closing through reject or accept ends here too, as QDialog sends both through done. Edits are
// cancelled before the language dataset is closed, and a database error is just logged, so it
// cannot keep the dialog open.
void TFNapomena::done(int r)
{
    try {
        if (m_ds && m_ds->isEditing()) m_ds->cancel();
        if (m_lang && m_lang->isEditing()) m_lang->cancel();
        if (m_lang) m_lang->close();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.appendLog(e.message());
    }
    QDialog::done(r);
}

}  // namespace catalog
