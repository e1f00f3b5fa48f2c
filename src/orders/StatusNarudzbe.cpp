/*
 * Two modal dialogs edit the order statuses and the order options, each over a pair of shared
 * datasets: the base rows and their rows in the working language. JezikForme ties the editors to
 * both sides, and after each switch of language jezikPovezan() gives the grid a new model over the
 * side in use. Changing the language first posts pending edits, then refilters the language rows
 * and binds again. Rows are added and deleted only in the main language. Closing by any route
 * passes through done(), which cancels whatever was not posted, so saving must come before it.
 */
#include "orders/StatusNarudzbe.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "data/Jezici.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "db/Errors.h"
#include "ui/Gumb.h"
#include "ui/JezikForme.h"
#include "ui/Kontekst.h"
#include "ui/Odabir.h"
#include "ui/Pokusaj.h"
#include "ui/Popis.h"
#include "ui/Vezani.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders {

using db::Dataset;

namespace {

const QString kNijeMoguceObrisati = QStringLiteral("Status nije moguće obrisati!");
constexpr int kPrviSlobodniStatus = 8;   // statuses 1 to 7 are the shop's own

// The colour as "#RRGGBB", typed or chosen in the colour dialog by "...".
class BojaDelegat : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The editor is a frame holding a text box and a "..." button. Its focus proxy is the text
    // box, so typing can start as soon as the cell is opened.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* okvir = new QWidget(parent);
        okvir->setAutoFillBackground(true);
        auto* l = new QHBoxLayout(okvir);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto* tekst = new QLineEdit(okvir);
        tekst->setObjectName(u"cxBojaTekst"_qs);
        tekst->setMaxLength(10);
        auto* izbor = new QToolButton(okvir);
        izbor->setText(u"..."_qs);
        l->addWidget(tekst, 1);
        l->addWidget(izbor);
        okvir->setFocusProxy(tekst);
        QObject::connect(izbor, &QToolButton::clicked, okvir, [okvir, tekst] {
            // The colour dialog starts from the colour typed so far. Cancelling returns an invalid
            // colour, which leaves the text alone; a choice such as #ff8000 is written as #FF8000.
            const QColor c = QColorDialog::getColor(QColor::fromString(tekst->text()), okvir, u"Boja"_qs);
            if (c.isValid()) tekst->setText(c.name().toUpper());
        });
        return okvir;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The frame has no user property for the default delegate to fill, so the text box is
        // looked up and filled by hand, and read back the same way in setModelData().
        if (auto* t = editor->findChild<QLineEdit*>()) t->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Only outer spaces are removed; the text is not checked to be a colour. One that cannot
        // be parsed is stored as typed and merely gets no colour swatch in StatusModel::data().
        if (auto* t = editor->findChild<QLineEdit*>()) model->setData(index, t->text().trimmed(), Qt::EditRole);
    }
};

// The answer of a step that may fail: shown, and false.
bool korak(ui::Kontekst& g, const std::function<void()>& fn)
{
    return ui::pokusaj(g, fn);
}

// Posts what is pending in the datasets, in one transaction.
void spremiPromjene(const QList<Dataset*>& skupovi)
{
    // Null datasets and those without a pending edit are skipped, so callers can pass both the
    // base and the language dataset without knowing which one was changed.
    QList<Dataset*> uredivani;
    for (Dataset* x : skupovi)
        if (x && x->isEditing()) uredivani << x;
    if (!uredivani.isEmpty()) Dataset::postAll(uredivani);
}

void odustani(const QList<Dataset*>& skupovi)
{
    // A cancel may throw; the done() methods that call this catch it so that the dialog still
    // closes.
    for (Dataset* x : skupovi)
        if (x && x->isEditing()) x->cancel();
}

// Shows `model` in `grid`, the model shown before going with it.
void pokazi(ui::Kontekst& g, QTableView* grid, db::DatasetModel* model)
{
    QAbstractItemModel* prije = grid->model();
    // The old model is cut off from the grid before the new one is attached, so its late signals
    // no longer reach the view. It is deleted through the event loop, not here, since this may run
    // inside a signal handler.
    if (prije) prije->disconnect(grid);
    ui::pratiRed(grid, model, [&g](const QString& t) { g.upozorenje(t); });
    if (prije && prije != model) prije->deleteLater();
}

// The working language at opening: the main one, the language rows filtered to it.
void glavniJezik(data::TFData2& d2, data::Session& s, Dataset& jezika)
{
    data::otvori(*d2.GlavniJezik);
    s.IzborJezika = s.GlavniJezik;
    s.IzborJezikaNaziv = data::polje(*d2.GlavniJezik, u"Name"_qs).toString();
    data::otvori(*d2.Jezik);
    // The rows may still be open with another language's filter, so they are closed, filtered and
    // opened again in that order. The session's language is set before this because the filter is
    // built from it.
    jezika.close();
    data::filtrirajJezik(jezika, s.IzborJezika);
    jezika.open();
}

// The language rows as they were left (filtered to the working language when they were closed).
void zateceniJezik(data::TFData2& d2, data::Session& s, Dataset& jezika)
{
    data::otvori(*d2.Jezik);
    // Rows that are already open are left untouched with the filter they have; only closed ones
    // are filtered and opened.
    if (!jezika.isOpen()) {
        data::filtrirajJezik(jezika, s.IzborJezika);
        jezika.open();
    }
}

// More than one language in the shop.
bool viseJezika(data::TFData2& d2)
{
    // An empty or missing count converts to 0, so the language box is then disabled just as it is
    // with a single language.
    return data::polje(*d2.Jezik, u"LangZbroj"_qs).toInt() > 1;
}

ui::VLookupCombo* izborJezika(data::TFData2& d2, const data::Session& s, QBoxLayout* l, QWidget* forma)
{
    l->addWidget(new QLabel(u"Izbor jezika:"_qs, forma));
    auto* cx = new ui::VLookupCombo(*d2.Jezik, u"TwoLetterISOCode"_qs, u"Name"_qs, forma);
    cx->setObjectName(u"cxJezik"_qs);
    cx->setMinimumWidth(200);
    cx->prikazi(s.IzborJezika);
    cx->setEnabled(viseJezika(d2));
    l->addWidget(cx);
    l->addStretch(1);
    return cx;
}

// The working language becomes `kod`: what is pending is posted first; false when that failed.
bool promijeniJezik(ui::Kontekst& g, ui::VLookupCombo* cx, ui::JezikForme* jezik, const QString& kod,
                    const QList<Dataset*>& pending, Dataset& jezika, QWidget* forma)
{
    data::Session& s = g.session();
    if (kod.isEmpty()) return false;
    // Runs before the datasets are asked what is pending, so that values still sitting in the
    // editors count as part of the edit to be posted.
    ui::potvrdiSve(forma);
    const bool ok = korak(g, [&] {
        // Posting comes first because filtering replaces the language rows. If it throws, the
        // session still holds the old language, the box is put back to it below, and neither the
        // filter nor the bindings change.
        spremiPromjene(pending);
        QString naziv;
        const int i = cx->findData(kod);
        // The name comes from the box's own list; a code not found there is used as its own name.
        naziv = i >= 0 ? cx->itemText(i) : kod;
        s.IzborJezika = kod;
        s.IzborJezikaNaziv = naziv;
        jezik->filtriraj({&jezika});
    });
    // Reached on success and on failure alike, so the box shows the language the session really
    // holds and not merely the one picked.
    cx->prikazi(s.IzborJezika);
    if (!ok) return false;
    g.setWorkingLanguage(kod);
    jezik->povezi();
    return true;
}

}  // namespace

// ---------------------------------------------------------------- status grid

StatusModel::StatusModel(Dataset* ds, Dataset* osnova, QObject* parent) : db::DatasetModel(ds, parent), m_ds(ds), m_osnova(osnova)
{
    // The same dataset passed twice means the main language. With two different ones the key
    // column is OrderStatusId instead of id, and a change in any base row repaints the colour and
    // flag columns of all rows, because the row positions of the two datasets need not agree.
    const bool jezik = ds != osnova;
    setVisibleFields({jezik ? u"OrderStatusId"_qs : u"id"_qs, u"Naziv"_qs, u"WebNaziv"_qs, u"BojaStr"_qs, u"ValidSend"_qs});
    // The base row's colour and flag change with it.
    if (jezik && osnova)
        connect(osnova, &Dataset::rowChanged, this, [this] {
            if (rowCount() > 0) emit dataChanged(index(0, Boja), index(rowCount() - 1, SaljiStatus));
        });
}

int StatusModel::columnCount(const QModelIndex& parent) const
{
    // Fixed at five to match the headings in headerData(), since in a translated view the colour
    // and the flag are read from the base row. Child indexes have no columns, as a flat table
    // requires.
    return parent.isValid() ? 0 : 5;
}

QVariant StatusModel::izOsnove(int row, const QString& polje) const
{
    // In the main language the row is its own base row. Otherwise the base rows are searched for
    // the matching id: a language row with OrderStatusId 9 takes its colour from the base row with
    // id 9, wherever that stands. No match, or a closed base, gives an empty value.
    if (!uJeziku()) return m_ds->valueAt(row, polje);
    if (!m_osnova || !m_osnova->isOpen()) return {};
    const QVariant id = m_ds->valueAt(row, u"OrderStatusId"_qs);
    for (int r = 0; r < m_osnova->recordCount(); ++r)
        if (m_osnova->valueAt(r, u"id"_qs) == id) return m_osnova->valueAt(r, polje);
    return {};
}

QVariant StatusModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_ds) return {};
    const int c = index.column();
    if (c == SaljiStatus) {
        // Only the value 1 is checked; null converts to 0 and shows unchecked. The other roles
        // return nothing, so the cell holds a box without the number beside it.
        if (role == Qt::CheckStateRole) return izOsnove(index.row(), u"ValidSend"_qs).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (c == Boja) {
        const QVariant v = izOsnove(index.row(), u"BojaStr"_qs);
        if (role == Qt::DisplayRole || role == Qt::EditRole) return v;
        if (role == Qt::DecorationRole) {
            // The swatch appears only when the text parses as a colour; otherwise the cell still
            // shows the text, without decoration.
            const QColor boja = QColor::fromString(v.toString());
            if (boja.isValid()) return boja;
        }
        return {};
    }
    return db::DatasetModel::data(index, role);
}

bool StatusModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // A translated view is read only, because its colour and flag belong to the base row. In the
    // main language only cells that flags() marks editable or checkable get through.
    if (!index.isValid() || uJeziku() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    if (index.column() == SaljiStatus) {
        if (role != Qt::CheckStateRole) return false;
        // The view sends a Qt::CheckState, in which checked is 2, while the field holds 1 or 0: 2
        // is stored as 1, anything else as 0.
        return db::DatasetModel::setData(index, value.toInt() == Qt::Checked ? 1 : 0, Qt::EditRole);
    }
    return db::DatasetModel::setData(index, value, role);
}

QVariant StatusModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return db::DatasetModel::headerData(section, orientation, role);
    static const QStringList naslovi{u"Id"_qs, u"Naziv"_qs, u"Naziv za web stranicu"_qs, u"Boja"_qs, u"Šalji status"_qs};
    return naslovi.value(section);
}

Qt::ItemFlags StatusModel::flags(const QModelIndex& index) const
{
    // Starts from the plain table flags and not from DatasetModel's, so no column is editable
    // unless it is added below.
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || uJeziku()) return f;
    // The names are typed in the editors under the grid; the colour and the flag in the grid.
    if (index.column() == Boja) f |= Qt::ItemIsEditable;
    if (index.column() == SaljiStatus) f |= Qt::ItemIsUserCheckable;
    return f;
}

// ---------------------------------------------------------------- statuses

TFNarudzbeStatus::TFNarudzbeStatus(ui::Kontekst& g, bool sJezikom, QWidget* parent) : QDialog(parent), m_g(g)
{
    setObjectName(u"FNarudzbeStatus"_qs);
    setWindowTitle(u"Status narudžbe"_qs);
    setModal(true);
    resize(760, 560);
    g.kreirajDataModule();
    data::TFData& d = *g.podaci();
    data::TFData2& d2 = *g.podaci2();
    data::Session& s = g.session();
    const data::Poruka poruka = [&g](const QString& t) { g.upozorenje(t); };

    // A failed open is shown by korak() and the dialog is still built. With sJezikom the dialog
    // starts in the main language; without it, it keeps the working language the session already
    // has.
    korak(g, [&] {
        data::otvori(*d.OrderStatus);
        if (sJezikom) glavniJezik(d2, s, *d2.OrderStatusLang);
        else zateceniJezik(d2, s, *d2.OrderStatusLang);
    });
    if (sJezikom) g.setWorkingLanguage(s.IzborJezika);

    m_veze = new ui::Veze(*d.OrderStatus, poruka, this);
    m_vezeJezika = new ui::Veze(*d2.OrderStatusLang, poruka, this);
    m_jezik = new ui::JezikForme(s, this);

    auto* vrh = new QHBoxLayout;
    cxJezik = izborJezika(d2, s, vrh, this);
    // activated fires only on a choice by the user, so calling prikazi() from code to correct the
    // box does not start another language change.
    connect(cxJezik, &QComboBox::activated, this, [this](int i) { odaberiJezik(cxJezik->itemData(i).toString()); });

    stranice = new QTabWidget(this);
    stranice->setObjectName(u"stranice"_qs);
    auto* pregled = new QWidget;
    grid = ui::popisRedova(pregled);
    grid->setObjectName(u"grid"_qs);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    grid->setSortingEnabled(false);
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->setItemDelegateForColumn(StatusModel::Boja, new BojaDelegat(grid));
    cxNaziv = new ui::VLineEdit;
    cxNaziv->setObjectName(u"cxNaziv"_qs);
    cxWebNaziv = new ui::VLineEdit;
    cxWebNaziv->setObjectName(u"cxWebNaziv"_qs);
    // Each name editor is registered with a field on both sides, and JezikForme decides which one
    // it edits. The template further down is bound to the base dataset alone, so it is one text
    // for all languages.
    m_jezik->dodaj(cxNaziv, *m_veze, u"Naziv"_qs, *m_vezeJezika, u"Naziv"_qs);
    m_jezik->dodaj(cxWebNaziv, *m_veze, u"WebNaziv"_qs, *m_vezeJezika, u"WebNaziv"_qs);
    auto* napomena = new QLabel(u"(pažljivo ispuniti)"_qs);
    napomena->setStyleSheet(u"color: red;"_qs);
    auto* web = new QHBoxLayout;
    web->addWidget(cxWebNaziv, 1);
    web->addWidget(napomena);
    auto* forma = new QFormLayout;
    forma->addRow(u"Naziv:"_qs, cxNaziv);
    forma->addRow(u"Naziv za web stranicu:"_qs, web);
    auto* lp = new QVBoxLayout(pregled);
    lp->addWidget(grid, 1);
    lp->addLayout(forma);
    stranice->addTab(pregled, u"  Pregled statusa  "_qs);

    auto* predlozak = new QWidget;
    cxTemplate = m_veze->veza(new ui::VMemo, u"Template"_qs);
    cxTemplate->setObjectName(u"cxTemplate"_qs);
    auto* lt = new QVBoxLayout(predlozak);
    lt->addWidget(cxTemplate);
    stranice->addTab(predlozak, u"  Email template  "_qs);

    auto* dno = new QHBoxLayout;
    cxDodaj = ui::gumb(u"Dodaj"_qs, u"cxDodaj"_qs, dno);
    cxObrisi = ui::gumb(u"Obriši"_qs, u"cxObrisi"_qs, dno);
    dno->addStretch(1);
    cxSpremi = ui::gumb(u"Spremi"_qs, u"cxSpremi"_qs, dno);
    cxZatvori = ui::gumb(u"Zatvori"_qs, u"cxZatvori"_qs, dno);
    connect(cxDodaj, &QPushButton::clicked, this, &TFNarudzbeStatus::dodaj);
    connect(cxObrisi, &QPushButton::clicked, this, &TFNarudzbeStatus::obrisi);
    connect(cxSpremi, &QPushButton::clicked, this, &TFNarudzbeStatus::spremi);
    connect(cxZatvori, &QPushButton::clicked, this, &QDialog::reject);
    m_jezik->samoGlavni(cxDodaj);
    m_jezik->samoGlavni(cxObrisi);

    auto* l = new QVBoxLayout(this);
    l->addLayout(vrh);
    l->addWidget(stranice, 1);
    l->addLayout(dno);

    // The base row follows the language row: the template is the focused status's.
    connect(d2.OrderStatusLang, &Dataset::currentChanged, this, &TFNarudzbeStatus::slijediJezik);
    // The callback is registered before the first povezi(), because jezikPovezan() is what gives
    // the grid its model; the constructor sets none itself.
    m_jezik->poslije([this](bool glavni) { jezikPovezan(glavni); });
    m_jezik->povezi();
}

TFNarudzbeStatus::~TFNarudzbeStatus() = default;

void TFNarudzbeStatus::jezikPovezan(bool glavni)
{
    m_uJeziku = !glavni;
    data::TFData& d = *m_g.podaci();
    data::TFData2& d2 = *m_g.podaci2();
    // In the main language both arguments are the base dataset, which is how the model recognises
    // that case. A new model is built on every switch, and pokazi() disposes of the previous one.
    m_model = new StatusModel(glavni ? d.OrderStatus : d2.OrderStatusLang, d.OrderStatus, this);
    pokazi(m_g, grid, m_model);
    grid->resizeColumnsToContents();
    slijediJezik();
}

void TFNarudzbeStatus::slijediJezik()
{
    Dataset* lang = m_g.podaci2()->OrderStatusLang;
    Dataset* osnova = m_g.podaci()->OrderStatus;
    // In the main language the grid already moves the base row itself. An empty language set or
    // one without a current row leaves the base row where it is.
    if (!m_uJeziku || lang->isEmpty() || lang->recNo() < 0) return;
    const QVariant id = lang->value(u"OrderStatusId"_qs);
    // Skips the locate when the base row is already the right one, so repeated signals for the
    // same row do not move the dataset.
    if (osnova->value(u"id"_qs) == id) return;
    korak(m_g, [&] { osnova->locate(u"id"_qs, id); });
}

void TFNarudzbeStatus::odaberiJezik(const QString& kod)
{
    promijeniJezik(m_g, cxJezik, m_jezik, kod, {m_g.podaci()->OrderStatus, m_g.podaci2()->OrderStatusLang},
                   *m_g.podaci2()->OrderStatusLang, this);
}

void TFNarudzbeStatus::dodaj()
{
    if (m_uJeziku) return;
    Dataset& ds = *m_g.podaci()->OrderStatus;
    if (korak(m_g, [&] { ds.append(); })) {
        // The name editor is on the first page, and a widget on a hidden page cannot take the
        // focus, so the page is switched first.
        stranice->setCurrentIndex(0);
        cxNaziv->setFocus();
    }
}

void TFNarudzbeStatus::spremi()
{
    ui::potvrdiSve(this);
    Dataset& ds = *m_g.podaci()->OrderStatus;
    // A name typed for another language is kept too.
    if (!korak(m_g, [&] {
            spremiPromjene({&ds, m_g.podaci2()->OrderStatusLang});
            m_g.cekanje(true);
            ds.refresh();
            m_g.cekanje(false);
        })) {
        m_g.cekanje(false);
        return;
    }
    // accept() goes through done(), which cancels open edits; nothing is lost, as everything
    // pending was posted above. After a failed save this line is not reached and the dialog stays
    // open with the edits.
    accept();
}

void TFNarudzbeStatus::obrisi()
{
    if (m_uJeziku) return;
    Dataset& ds = *m_g.podaci()->OrderStatus;
    if (!ds.isOpen() || ds.isEmpty()) return;
    // A row not saved yet only goes.
    if (ds.state() == Dataset::State::Insert) {
        korak(m_g, [&] { ds.cancel(); });
        return;
    }
    // With the limit at 8, a status with id 7 is refused and one with id 8 goes on to the
    // question. An empty id converts to 0 and is refused as well.
    if (ds.value(u"id"_qs).toInt() < kPrviSlobodniStatus) {
        m_g.upozorenje(kNijeMoguceObrisati);
        return;
    }
    if (!korak(m_g, [&] {
            if (ds.isEditing()) ds.cancel();
            // Any edit is dropped and the record read again before the user is asked, so the
            // question concerns the row as the database holds it. A failure here ends the deletion
            // without a question.
            ds.refreshRecord();
        }))
        return;
    if (!m_g.pitanje(u"Jeste li sigurni da želite obrisati označeno?"_qs)) return;
    korak(m_g, [&] { ds.remove(); });
}

void TFNarudzbeStatus::done(int r)
{
    try {
        // Both buttons and Esc end here. An error while cancelling must not keep the dialog open,
        // so an Abort is passed over silently and a database error only goes to the log.
        odustani({m_g.podaci()->OrderStatus, m_g.podaci2()->OrderStatusLang});
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.appendLog(e.message());
    }
    QDialog::done(r);
}

// ---------------------------------------------------------------- options

namespace {

// The options grid: read only, "Aktivno" as a check mark.
class OpcijeModel : public db::DatasetModel {
public:
    OpcijeModel(Dataset* ds, bool jezik, QObject* parent) : db::DatasetModel(ds, parent)
    {
        // Column 3 in data() is the fourth field of this list, so the two must change together.
        // Unlike the status grid, price and active flag are read from the language row itself.
        setVisibleFields({jezik ? u"OrderOpcijeId"_qs : u"id"_qs, u"Naziv"_qs, u"Price"_qs, u"Active"_qs});
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() == 3) {
            if (role == Qt::CheckStateRole) return db::DatasetModel::data(index, Qt::EditRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        return db::DatasetModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return db::DatasetModel::headerData(section, orientation, role);
        static const QStringList naslovi{u"Id"_qs, u"Naziv"_qs, u"Cijena"_qs, u"Aktivno"_qs};
        return naslovi.value(section);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Rows are edited only in the editors under the grid, so the editable flag is removed
        // whatever the base class allows.
        return db::DatasetModel::flags(index) & ~Qt::ItemIsEditable;
    }
};

}  // namespace

TFOrderOpcije::TFOrderOpcije(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent) : QDialog(parent), m_g(g), m_prava(prava)
{
    setObjectName(u"FOrderOpcije"_qs);
    setWindowTitle(u"Opcije narudžbe"_qs);
    setModal(true);
    resize(640, 480);
    g.kreirajDataModule();
    data::TFData& d = *g.podaci();
    data::TFData2& d2 = *g.podaci2();
    data::Session& s = g.session();
    const data::Poruka poruka = [&g](const QString& t) { g.upozorenje(t); };

    korak(g, [&] {
        data::otvori(*d.OrderOpcije);
        // This dialog opens in the main language every time, whatever language was in use before.
        glavniJezik(d2, s, *d2.OrderOpcijeLang);
    });
    g.setWorkingLanguage(s.IzborJezika);

    m_veze = new ui::Veze(*d.OrderOpcije, poruka, this);
    m_vezeJezika = new ui::Veze(*d2.OrderOpcijeLang, poruka, this);
    m_jezik = new ui::JezikForme(s, this);

    auto* vrh = new QHBoxLayout;
    cxJezik = izborJezika(d2, s, vrh, this);
    connect(cxJezik, &QComboBox::activated, this, [this](int i) { odaberiJezik(cxJezik->itemData(i).toString()); });

    grid = ui::popisRedova(this);
    grid->setObjectName(u"grid"_qs);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_urednici = new QWidget(this);
    m_urednici->setObjectName(u"cxUrednici"_qs);
    cxNaziv = new ui::VLineEdit;
    cxNaziv->setObjectName(u"cxNaziv"_qs);
    cxCijena = new ui::VMoneyEdit;
    cxCijena->setObjectName(u"cxCijena"_qs);
    cxAktivno = new ui::VCheckBox(u"Aktivno"_qs);
    cxAktivno->setObjectName(u"cxAktivno"_qs);
    m_jezik->dodaj(cxNaziv, *m_veze, u"Naziv"_qs, *m_vezeJezika, u"Naziv"_qs);
    m_jezik->dodaj(cxCijena, *m_veze, u"Price"_qs, *m_vezeJezika, u"Price"_qs);
    m_jezik->dodaj(cxAktivno, *m_veze, u"Active"_qs, *m_vezeJezika, u"Active"_qs);
    auto* forma = new QFormLayout(m_urednici);
    forma->addRow(u"Naziv opcije:"_qs, cxNaziv);
    forma->addRow(u"Cijena:"_qs, cxCijena);
    forma->addRow(QString(), cxAktivno);

    auto* dno = new QHBoxLayout;
    cxDodaj = ui::gumb(u"Dodaj"_qs, u"cxDodaj"_qs, dno);
    cxObrisi = ui::gumb(u"Obriši"_qs, u"cxObrisi"_qs, dno);
    cxPrevedi = ui::gumb(u"Prevedi"_qs, u"cxPrevedi"_qs, dno);
    dno->addStretch(1);
    cxSpremi = ui::gumb(u"Spremi"_qs, u"cxSpremi"_qs, dno);
    cxZatvori = ui::gumb(u"Zatvori"_qs, u"cxZatvori"_qs, dno);
    connect(cxDodaj, &QPushButton::clicked, this, &TFOrderOpcije::dodaj);
    connect(cxObrisi, &QPushButton::clicked, this, &TFOrderOpcije::obrisi);
    connect(cxPrevedi, &QPushButton::clicked, this, &TFOrderOpcije::prevedi);
    connect(cxSpremi, &QPushButton::clicked, this, &TFOrderOpcije::spremi);
    connect(cxZatvori, &QPushButton::clicked, this, &QDialog::reject);
    // The parameter only decides whether the button is shown; whether it can be pressed is decided
    // in stanje().
    cxPrevedi->setVisible(data::polje(*d.Parametri, u"GoogleTranslate"_qs).toInt() == 1);

    auto* l = new QVBoxLayout(this);
    l->addLayout(vrh);
    l->addWidget(grid, 1);
    l->addWidget(m_urednici);
    l->addLayout(dno);

    // Entering or leaving a new row changes which editors are allowed, so the rights are applied
    // again on every change of the dataset's state.
    connect(d.OrderOpcije, &Dataset::stateChanged, this, &TFOrderOpcije::stanje);
    m_jezik->poslije([this](bool glavni) { jezikPovezan(glavni); });
    m_jezik->povezi();
}

TFOrderOpcije::~TFOrderOpcije() = default;

void TFOrderOpcije::stanje()
{
    const Dataset* ds = m_g.podaci()->OrderOpcije;
    const bool uNovom = ds->state() == Dataset::State::Insert;
    cxDodaj->setEnabled(m_prava.Dodaj == 1 && !m_uJeziku);
    cxObrisi->setEnabled(m_prava.Obrisi == 1 && !m_uJeziku);
    // With the right to add but not to change, the editors are locked until dodaj() puts the
    // dataset in Insert, and lock again once the row is posted. With the right to change they are
    // open throughout.
    m_urednici->setEnabled(m_prava.Izmjeni == 1 || (uNovom && m_prava.Dodaj == 1));
    cxSpremi->setEnabled(m_prava.Izmjeni == 1 || m_prava.Dodaj == 1);
    cxPrevedi->setEnabled(m_prava.Izmjeni == 1 && m_uJeziku);
}

void TFOrderOpcije::jezikPovezan(bool glavni)
{
    m_uJeziku = !glavni;
    data::TFData& d = *m_g.podaci();
    data::TFData2& d2 = *m_g.podaci2();
    auto* model = new OpcijeModel(glavni ? d.OrderOpcije : d2.OrderOpcijeLang, !glavni, this);
    pokazi(m_g, grid, model);
    grid->resizeColumnsToContents();
    // Comes after m_uJeziku is set, since the add, delete and translate buttons depend on it.
    stanje();
}

void TFOrderOpcije::odaberiJezik(const QString& kod)
{
    promijeniJezik(m_g, cxJezik, m_jezik, kod, {m_g.podaci()->OrderOpcije, m_g.podaci2()->OrderOpcijeLang},
                   *m_g.podaci2()->OrderOpcijeLang, this);
}

void TFOrderOpcije::dodaj()
{
    // The button's enabled state carries both the rights and the language rule, so a direct call
    // of this method obeys them too. The other actions begin with the same test.
    if (!cxDodaj->isEnabled()) return;
    Dataset& ds = *m_g.podaci()->OrderOpcije;
    // The append changes the dataset's state, which lets stanje() enable the editors; a disabled
    // editor could not take the focus.
    if (korak(m_g, [&] { ds.append(); })) cxNaziv->setFocus();
}

void TFOrderOpcije::spremi()
{
    if (!cxSpremi->isEnabled()) return;
    ui::potvrdiSve(this);
    // Posts without closing, so several options can be edited in one sitting; a failure is shown
    // and the edits stay pending.
    korak(m_g, [&] { spremiPromjene({m_g.podaci()->OrderOpcije, m_g.podaci2()->OrderOpcijeLang}); });
}

void TFOrderOpcije::obrisi()
{
    if (!cxObrisi->isEnabled()) return;
    Dataset& ds = *m_g.podaci()->OrderOpcije;
    if (!ds.isOpen() || ds.isEmpty()) return;
    if (!m_g.pitanje(u"Oprez! Želite li obrisati stavku?"_qs)) return;
    korak(m_g, [&] {
        // A row not saved yet only goes; an edit is dropped before the row is deleted.
        if (ds.state() == Dataset::State::Insert) {
            ds.cancel();
            return;
        }
        // Inside the same step as the deletion, so if the cancel throws, the row is not removed.
        if (ds.isEditing()) ds.cancel();
        ds.remove();
    });
}

void TFOrderOpcije::prevedi()
{
    if (!cxPrevedi->isEnabled() || !m_uJeziku) return;
    ui::potvrdiSve(this);
    Dataset& lang = *m_g.podaci2()->OrderOpcijeLang;
    if (!lang.isOpen() || lang.isEmpty() || lang.recNo() < 0) return;   // the database makes the language rows
    m_g.cekanje(true);
    korak(m_g, [&] {
        // Only the name is translated, starting from the text now in the editor; the price and the
        // active flag of the language row are left alone. Messages go to the user and details to
        // the log.
        data::prevediPolje(m_g.podaci()->Baza, m_g.session(), lang, u"Naziv"_qs, cxNaziv->text(),
                           [this](const QString& t) { m_g.upozorenje(t); }, [this](const QString& t) { m_g.appendLog(t); });
    });
    m_g.cekanje(false);
}

void TFOrderOpcije::done(int r)
{
    try {
        // Unsaved edits of both datasets are dropped, since the data module shares them with other
        // users of the session's data and they outlive this dialog.
        odustani({m_g.podaci()->OrderOpcije, m_g.podaci2()->OrderOpcijeLang});
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.appendLog(e.message());
    }
    QDialog::done(r);
}

}  // namespace orders
