/*
 * Edits the abandoned cart rules in a modal dialog. A read-only grid and a column of bound editors
 * work on one dataset, AbandonedCart, which belongs to the shared data module and not to the
 * dialog. Adding, confirming and deleting act on that dataset's current row, and its state changes
 * decide whether the editors are enabled. A new or changed row is written only by the confirm
 * button; closing the dialog cancels what is still pending.
 */
#include "orders/NapustenaKosarica.h"

#include "data/Data2.h"
#include "data/Pravila.h"
#include "db/DatasetModel.h"
#include "db/Errors.h"
#include "ui/Gumb.h"
#include "ui/Kontekst.h"
#include "ui/Odabir.h"
#include "ui/Pokusaj.h"
#include "ui/Popis.h"
#include "ui/Vezani.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orders {

using db::Dataset;

namespace {

// The rules' grid: read only, "Popust" as a check mark.
class PravilaModel : public db::DatasetModel {
public:
    PravilaModel(Dataset* ds, QObject* parent) : db::DatasetModel(ds, parent)
    {
        // The order here fixes the column numbers: data() recognises "Popust" by its position, 3,
        // so inserting or moving an entry before it means changing that number too.
        const QList<std::pair<QString, QString>> stupci{
            {u"Id"_qs, u"Id"_qs},           {u"Naziv"_qs, u"Naziv"_qs},           {u"Hour"_qs, u"Broj sati"_qs},
            {u"Popust"_qs, u"Popust"_qs},   {u"PopustPosto"_qs, u"Popust posto %"_qs}, {u"PopustIznos"_qs, u"Popust iznos"_qs},
            {u"PopustDana"_qs, u"Broj dana"_qs}, {u"Created"_qs, u"Created"_qs}};
        QStringList polja;
        for (const auto& [polje, naslov] : stupci) {
            polja << polje;
            setCaption(polje, naslov);
        }
        setVisibleFields(polja);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() == 3) {
            // Only a stored 1 counts as checked; null or any other number shows an empty box. The
            // other roles return nothing, so the raw number is not drawn beside the mark.
            if (role == Qt::CheckStateRole) return db::DatasetModel::data(index, Qt::EditRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        return db::DatasetModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override { return db::DatasetModel::flags(index) & ~Qt::ItemIsEditable; }
};

}  // namespace

TFAbandonedCart::TFAbandonedCart(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : QDialog(parent), m_g(g), m_prava(prava)
{
    setObjectName(u"FAbandonedCart"_qs);
    setWindowTitle(u"Napuštena košarica"_qs);
    setModal(true);
    resize(820, 640);
    // Must come before the first podaci2() call, whose AbandonedCart is dereferenced at once.
    g.kreirajDataModule();
    Dataset& ds = *g.podaci2()->AbandonedCart;
    ui::pokusaj(g, [&] { data::otvori(ds); });
    m_veze = new ui::Veze(ds, [&g](const QString& t) { g.upozorenje(t); }, this);

    grid = ui::popisRedova(this);
    grid->setObjectName(u"grid"_qs);
    ui::pratiRed(grid, new PravilaModel(&ds, this), [&g](const QString& t) { g.upozorenje(t); });

    // One parent for all the editors, so they can be enabled together and potvrdi() can hand them
    // over in a single call.
    urednici = new QWidget(this);
    urednici->setObjectName(u"cxUrednici"_qs);
    const auto ime = [](auto* w, const QString& n) {
        w->setObjectName(n);
        return w;
    };
    cxNaziv = ime(m_veze->veza(new ui::VLineEdit, u"Naziv"_qs), u"cxNaziv"_qs);
    cxSati = ime(m_veze->veza(new ui::VNumberEdit(0), u"Hour"_qs), u"cxSati"_qs);
    cxPopust = ime(m_veze->veza(new ui::VCheckBox(u" Uključi popust za ovaj email"_qs), u"Popust"_qs), u"cxPopust"_qs);
    cxPopustPosto = ime(m_veze->veza(new ui::VNumberEdit, u"PopustPosto"_qs), u"cxPopustPosto"_qs);
    cxPopustIznos = ime(m_veze->veza(new ui::VNumberEdit, u"PopustIznos"_qs), u"cxPopustIznos"_qs);
    cxDana = ime(m_veze->veza(new ui::VNumberEdit(0), u"PopustDana"_qs), u"cxDana"_qs);
    cxNaslov = ime(m_veze->veza(new ui::VMemo, u"Naslov"_qs), u"cxNaslov"_qs);
    cxTekst = ime(m_veze->veza(new ui::VMemo, u"Content"_qs), u"cxTekst"_qs);
    cxNaslov->setMaximumHeight(60);
    cxTekst->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // After the edit's own hand-over to the row.
    connect(cxPopustIznos, &QLineEdit::editingFinished, this, &TFAbandonedCart::napustenIznos);
    connect(cxPopustPosto, &QLineEdit::editingFinished, this, &TFAbandonedCart::napustenPosto);
    auto* forma = new QFormLayout(urednici);
    forma->addRow(u"Naziv:"_qs, cxNaziv);
    forma->addRow(u"Pošalji email nakon broja sati:"_qs, cxSati);
    forma->addRow(QString(), cxPopust);
    forma->addRow(u"Popust %"_qs, cxPopustPosto);
    forma->addRow(u"Popust iznos:"_qs, cxPopustIznos);
    forma->addRow(u"Trajanje popusta u danima:"_qs, cxDana);
    forma->addRow(u"Naslov:"_qs, cxNaslov);
    forma->addRow(u"Tekst:"_qs, cxTekst);

    auto* dno = new QHBoxLayout;
    cxDodaj = ui::gumb(u"Dodaj"_qs, u"cxDodaj"_qs, dno);
    cxObrisi = ui::gumb(u"Obriši"_qs, u"cxObrisi"_qs, dno);
    dno->addStretch(1);
    cxPotvrdi = ui::gumb(u"Potvrdi"_qs, u"cxPotvrdi"_qs, dno);
    cxZatvori = ui::gumb(u"Zatvori"_qs, u"cxZatvori"_qs, dno);
    connect(cxDodaj, &QPushButton::clicked, this, &TFAbandonedCart::dodaj);
    connect(cxObrisi, &QPushButton::clicked, this, &TFAbandonedCart::obrisi);
    connect(cxPotvrdi, &QPushButton::clicked, this, &TFAbandonedCart::potvrdi);
    connect(cxZatvori, &QPushButton::clicked, this, &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    l->addWidget(grid, 1);
    l->addWidget(urednici);
    l->addLayout(dno);

    cxDodaj->setEnabled(prava.Dodaj == 1);
    cxObrisi->setEnabled(prava.Obrisi == 1);
    // With the add right but not the edit right, the editors open only while a new row is being
    // inserted and lock again once the dataset leaves Insert.
    const auto stanje = [this, &ds] {
        urednici->setEnabled(m_prava.Izmjeni == 1 || (ds.state() == Dataset::State::Insert && m_prava.Dodaj == 1));
    };
    connect(&ds, &Dataset::stateChanged, this, stanje);
    // Sets the initial state, since the signal reports only later changes.
    stanje();
}

TFAbandonedCart::~TFAbandonedCart() = default;

// Keeps the two discounts exclusive, the field just left winning. With PopustPosto at 10, entering
// 5 in PopustIznos sets PopustPosto to 0; entering 0 there leaves the 10 alone.
void TFAbandonedCart::iskljuci(const QString& postavljeno, const QString& brisano)
{
    Dataset& ds = *m_g.podaci2()->AbandonedCart;
    if (!ds.isOpen() || ds.isEmpty() || ds.recNo() < 0) return;
    // The stored numbers are compared: "0,0" or "00" is no discount.
    if (ds.value(postavljeno).toDouble() > 0 && ds.value(brisano).toDouble() != 0)
        ui::pokusaj(m_g, [&] { ds.set(brisano, 0); });
}

void TFAbandonedCart::napustenIznos()
{
    iskljuci(u"PopustIznos"_qs, u"PopustPosto"_qs);
}

void TFAbandonedCart::napustenPosto()
{
    iskljuci(u"PopustPosto"_qs, u"PopustIznos"_qs);
}

void TFAbandonedCart::dodaj()
{
    if (m_prava.Dodaj != 1) return;
    Dataset& ds = *m_g.podaci2()->AbandonedCart;
    // The append goes first because the Insert state may be what enables the editors, and a
    // disabled field cannot take the focus. If it fails, the focus stays where it is.
    if (ui::pokusaj(m_g, [&] { ds.append(); })) cxNaziv->setFocus();
}

void TFAbandonedCart::potvrdi()
{
    // Runs before the post, which writes the row as it stands at that moment.
    ui::potvrdiSve(urednici);
    Dataset& ds = *m_g.podaci2()->AbandonedCart;
    ui::pokusaj(m_g, [&] {
        // With no edit or insert under way there is nothing to post, and the button does nothing
        // more.
        if (ds.isEditing()) ds.post();
    });
}

void TFAbandonedCart::obrisi()
{
    if (m_prava.Obrisi != 1) return;
    Dataset& ds = *m_g.podaci2()->AbandonedCart;
    if (!ds.isOpen() || ds.isEmpty()) return;
    if (!m_g.pitanje(u"Oprez! Želite li obrisati stavku?"_qs)) return;
    ui::pokusaj(m_g, [&] {
        // A row still being inserted is not stored yet, so cancelling it is the whole deletion.
        // Going on to remove() would delete whichever row became current afterwards.
        if (ds.state() == Dataset::State::Insert) {
            ds.cancel();
            return;
        }
        // Pending changes are dropped first, so that the removal starts from a row that is not
        // being edited.
        if (ds.isEditing()) ds.cancel();
        ds.remove();
    });
}

// Close button, Esc and the window's own close all end here. The dataset outlives the dialog, so
// an open edit is cancelled rather than left for its next user. A database error is only logged
// and an Abort ignored, so neither can keep the dialog open.
void TFAbandonedCart::done(int r)
{
    Dataset& ds = *m_g.podaci2()->AbandonedCart;
    try {
        if (ds.isEditing()) ds.cancel();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.appendLog(e.message());
    }
    QDialog::done(r);
}

}  // namespace orders
