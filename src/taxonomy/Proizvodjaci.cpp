/*
 * Edits manufacturers and their models, which share one table and are told apart by GlavnaId, and
 * edits the series that models refer to. The main dialog mirrors the dataset in a two-level tree:
 * dataset signals rebuild or refresh the items, and choosing an item saves the pending edit and
 * moves the dataset. Bound editors work on the current row, and leaving a row or adding one posts
 * it first. A further dialog assigns one entry to the articles chosen in a list, using that list's
 * worker. The datasets are shared through TFData, so closing an editor cancels an edit still
 * pending there.
 */
#include "taxonomy/Proizvodjaci.h"

#include "catalog_detail/Slika.h"
#include "common/Text.h"
#include "data/Data.h"
#include "data/Proizvodjaci.h"
#include "data/Session.h"
#include "db/Batch.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Errors.h"
#include "ui/Pokusaj.h"
#include "ui/Gumb.h"
#include "ui/Kontekst.h"
#include "ui/Odabir.h"
#include "ui/Vezani.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDrag>
#include <QDragMoveEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

namespace taxonomy {

using db::Dataset;

namespace {

const QString kManId = u"id"_qs;
const QString kManGlavna = u"GlavnaId"_qs;
const QString kManOprez = u"Oprez! Želite li obrisati stavku?"_qs;
const QString kManSpajam = u"Spajam se na FTP. Pričekajte trenutak"_qs;
// Two lines of a message.
const QString kManRed = u"\n\r"_qs;

// The three roles sit on column 0 of each item. The last one holds the dataset's row number, which
// is right only until rows are inserted or removed; the tree is rebuilt then.
constexpr int kManUlogaId = Qt::UserRole;
constexpr int kManUlogaGlavna = Qt::UserRole + 1;
constexpr int kManUlogaRed = Qt::UserRole + 2;

// Null and 0 both mean a manufacturer; another number is the id of the manufacturer the model
// belongs to. A new row whose GlavnaId is still null therefore counts as a manufacturer.
bool jeModelProizvodjaca(const QVariant& glavna)
{
    return !glavna.isNull() && glavna.toLongLong() != 0;
}

// Only 1 gives a tick. Null, 0 and other numbers give empty text.
QString kvacicaProizvodjaca(const QVariant& v)
{
    return !v.isNull() && v.toInt() == 1 ? u"✓"_qs : QString();
}

// The columns of the tree for row `r`: "Id", "Naziv", "Logo", "Sekcija", "Redoslijed", "Aktivan", "1".."3".
void popuniStavkuProizvodjaca(QTreeWidgetItem* i, const Dataset& x, int r)
{
    // Fills texts and keys but not the row number, which gradiStablo sets. osvjeziStavku can
    // therefore use it again on an item that stays in its row.
    const QVariant id = x.valueAt(r, kManId);
    i->setData(0, kManUlogaId, id);
    i->setData(0, kManUlogaGlavna, x.valueAt(r, kManGlavna));
    i->setText(0, id.toString());
    i->setText(1, x.valueAt(r, u"Naziv"_qs).toString());
    i->setText(2, x.valueAt(r, u"Logo"_qs).toString());
    i->setText(3, x.valueAt(r, u"NazivSection"_qs).toString());
    i->setText(4, x.valueAt(r, u"DispOrd"_qs).toString());
    i->setText(5, kvacicaProizvodjaca(x.valueAt(r, u"Active"_qs)));
    // Opcija1 to Opcija3 go to columns 6 to 8, right after the tick for Active in column 5.
    for (int n = 1; n <= 3; ++n) i->setText(5 + n, kvacicaProizvodjaca(x.valueAt(r, u"Opcija%1"_qs.arg(n))));
}

// A link target: "_blank" or "_self", bound to `Otvori`.
class VCiljCombo : public QComboBox, public ui::Vezano {
public:
    VCiljCombo()
    {
        addItems({u"_blank"_qs, u"_self"_qs});
        // activated comes only from the user's choice, not from setCurrentIndex, so showing a row
        // never writes to it. When upisi refuses the value, the last one shown is put back.
        connect(this, &QComboBox::activated, this, [this](int i) {
            if (!upisi(itemText(i))) prikazi(m_vrijednost);
        });
    }
    QWidget* widget() override { return this; }
    void prikazi(const QVariant& v) override
    {
        m_vrijednost = v;
        const QSignalBlocker b(this);
        // A value not in the list, such as null, gives index -1 and leaves the box blank.
        setCurrentIndex(findText(v.toString()));
    }
    // A combo box has no read-only mode, so it is disabled instead.
    void samoCitanje(bool ro) override { setEnabled(!ro); }

private:
    QVariant m_vrijednost;
};

}  // namespace

// Builds a file name from the name, the id and the chosen file's last extension. With the slug
// "alfa", id 12 and the file "logo.v2.png" the result is "alfa_12.png"; a file without an
// extension gives "alfa_12". The id keeps two manufacturers with equal slugs apart.
QString imeLogotipa(const QString& naziv, const QVariant& id, const QString& datoteka)
{
    // The cut at 40 characters can fall right after a hyphen, so hyphens at the end are removed
    // after it, not before.
    QString slug = common::SeoSlug(naziv).toLower().left(40);
    while (slug.endsWith(u'-')) slug.chop(1);
    const QString sufiks = QFileInfo(datoteka).suffix();
    return slug + u'_' + id.toString() + (sufiks.isEmpty() ? QString() : u'.' + sufiks);
}

// Joins the site address, the slug cut to 70 characters, the id and a fixed ending. The slug
// "alfa" with id 12 gives the path "/alfa/12/manufacture/". webUrl is expected without a slash at
// its end, as one is added here.
QString adresaProizvodjaca(const QString& webUrl, const QString& naziv, const QVariant& id)
{
    return webUrl + u'/' + common::SeoSlug(naziv).toLower().left(70) + u'/' + id.toString() + u"/manufacture/"_qs;
}

// ---------------------------------------------------------------- the tree

StabloProizvodjaca::StabloProizvodjaca(QWidget* parent) : QTreeWidget(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// A model may go onto a manufacturer and nowhere else. GlavnaId 7 onto 0 is allowed; 7 onto 3
// would nest models, and 0 onto 0 would nest manufacturers, so both are refused. A model's present
// manufacturer is not ruled out as a target.
bool StabloProizvodjaca::mozeSpustiti(const QVariant& vuceniGlavna, const QVariant& ciljGlavna)
{
    return jeModelProizvodjaca(vuceniGlavna) && !jeModelProizvodjaca(ciljGlavna);
}

void StabloProizvodjaca::startDrag(Qt::DropActions akcije)
{
    // Only a model is dragged.
    QTreeWidgetItem* i = currentItem();
    // A row without an id has not been saved yet and could not be named in the update that moves
    // it.
    if (!i || !jeModelProizvodjaca(i->data(0, kManUlogaGlavna)) || i->data(0, kManUlogaId).isNull()) return;
    // Set only while the base class runs the drag, which returns after the drop. The drag and drop
    // handlers read it to know what is being dragged, and null makes them refuse.
    m_vuceni = i;
    QTreeWidget::startDrag(akcije);
    m_vuceni = nullptr;
}

void StabloProizvodjaca::dragEnterEvent(QDragEnterEvent* e)
{
    // Drags from other widgets or programs are refused, even if their data would suit a tree
    // widget.
    if (e->source() == this && m_vuceni) e->acceptProposedAction();
    else e->ignore();
}

void StabloProizvodjaca::dragMoveEvent(QDragMoveEvent* e)
{
    QTreeWidgetItem* cilj = itemAt(e->position().toPoint());
    if (!m_vuceni || e->source() != this || !cilj) {
        e->ignore();
        return;
    }
    // Marks the target under the pointer. This also raises currentItemChanged, so in TFManufacture
    // the dataset moves along with the drag.
    setCurrentItem(cilj);
    // The target needs an id as well, since that id becomes the model's new GlavnaId.
    if (mozeSpustiti(m_vuceni->data(0, kManUlogaGlavna), cilj->data(0, kManUlogaGlavna)) && !cilj->data(0, kManUlogaId).isNull())
        e->acceptProposedAction();
    else
        e->ignore();
}

void StabloProizvodjaca::dropEvent(QDropEvent* e)
{
    QTreeWidgetItem* cilj = itemAt(e->position().toPoint());
    // The tree is rebuilt from the table; the view itself moves nothing.
    e->setDropAction(Qt::IgnoreAction);
    // Accepted with IgnoreAction, so the drag does not end as a move. After a move
    // QAbstractItemView would remove the dragged row from the tree by itself.
    e->accept();
    if (!m_vuceni || !cilj || !mozeSpustiti(m_vuceni->data(0, kManUlogaGlavna), cilj->data(0, kManUlogaGlavna))) return;
    // The owner asks the user and changes the table. The handler may rebuild the tree, so neither
    // item may be used after this call.
    if (spusteno) spusteno(m_vuceni, cilj);
}

// ---------------------------------------------------------------- TFManufacture

TFManufacture::TFManufacture(ui::Kontekst& g, const ui::Prava& prava, int mod, QWidget* parent)
    : QDialog(parent ? parent : g.prozor()), m_g(g), m_prava(prava), m_mod(mod)
{
    setObjectName(u"TFManufacture"_qs);
    setWindowTitle(u"Proizvođači i modeli"_qs);
    resize(900, 700);
    data::TFData& dm = *g.podaci();
    // The lists the editor looks up; the country list is needed by its lookup whoever opens the form.
    for (Dataset* x : {dm.SeoNazivi, dm.ManufactureSection, dm.Country, dm.Manufacture})
        pokusaj([x] {
            if (!x->isOpen()) x->open();
        });
    // Without the main table there is nothing to bind. The dialog then stays without widgets or
    // connections, which is why the tree methods test cxTree.
    if (!d().isOpen()) return;

    const data::Poruka poruka = [this](const QString& t) { m_g.upozorenje(t); };
    m_veze = new ui::Veze(d(), poruka, this);

    auto* l = new QVBoxLayout(this);
    cxTree = new StabloProizvodjaca(this);
    cxTree->setObjectName(u"cxTree"_qs);
    cxTree->setHeaderLabels({u"Id"_qs, u"Naziv"_qs, u"Logo"_qs, u"Sekcija"_qs, u"Redoslijed"_qs, u"Aktivan"_qs, u"1"_qs, u"2"_qs,
                             u"3"_qs});
    cxTree->header()->resizeSection(1, 260);
    l->addWidget(cxTree, 3);

    Uredivanje = new QWidget(this);
    Uredivanje->setObjectName(u"Uredivanje"_qs);
    auto* ul = new QVBoxLayout(Uredivanje);
    ul->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(Uredivanje);
    ul->addWidget(PageControl);
    l->addWidget(Uredivanje, 2);

    // Names a widget and returns it with its own type, so it can be created, named and bound in
    // one expression.
    const auto ime = [](auto* w, const QString& n) {
        w->setObjectName(n);
        return w;
    };
    ui::Veze& v = *m_veze;
    // "  Osnovne informacije  "
    auto* osnovne = new QWidget;
    auto* f = new QFormLayout(osnovne);
    cxNaziv = v.veza(ime(new ui::VLineEdit, u"cxNaziv"_qs), u"Naziv"_qs);
    f->addRow(u"Naziv:"_qs, cxNaziv);
    {
        auto* red = new QHBoxLayout;
        cxLink = v.veza(ime(new ui::VLineEdit, u"cxLink"_qs), u"Link"_qs);
        WebBtn = ime(new QToolButton, u"WebBtn"_qs);
        WebBtn->setText(u"🌐"_qs);
        WebBtn->setToolTip(u"Otvori adresu u pregledniku programa"_qs);
        red->addWidget(cxLink);
        red->addWidget(WebBtn);
        f->addRow(u"Web adresa (http://):"_qs, red);
    }
    auto* cilj = new VCiljCombo;
    cxOtvori = v.veza(ime(cilj, u"cxOtvori"_qs), u"Otvori"_qs);
    f->addRow(u"Otvori:"_qs, cxOtvori);
    {
        auto* red = new QHBoxLayout;
        cxLogo = v.veza(ime(new ui::VLineEdit, u"cxLogo"_qs), u"Logo"_qs);
        PostaviSliku = ime(new QPushButton(u"Postavi sliku"_qs), u"PostaviSliku"_qs);
        // Push buttons in a QDialog are auto-default, so Enter in a text field could otherwise
        // press this one and open the file picker.
        PostaviSliku->setAutoDefault(false);
        PogledajSliku = ime(new QPushButton(u"Pogledaj sliku"_qs), u"PogledajSliku"_qs);
        PogledajSliku->setAutoDefault(false);
        red->addWidget(cxLogo);
        red->addWidget(PostaviSliku);
        red->addWidget(PogledajSliku);
        f->addRow(u"Logo:"_qs, red);
    }
    {
        auto* red = new QHBoxLayout;
        cxSerija = v.veza(ime(new ui::VLookupCombo(*dm.ManufactureSection, u"Id"_qs, u"Naziv"_qs), u"cxSerija"_qs), u"SerijaId"_qs);
        SerijaBtn = ime(new QToolButton, u"SerijaBtn"_qs);
        SerijaBtn->setText(u" ... "_qs);
        red->addWidget(cxSerija, 1);
        red->addWidget(SerijaBtn);
        f->addRow(u"Serija:"_qs, red);
    }
    cxDrzava = v.veza(ime(new ui::VLookupCombo(*dm.Country, u"CountryID"_qs, u"Name"_qs), u"cxDrzava"_qs), u"CountryId"_qs);
    f->addRow(u"Država:"_qs, cxDrzava);
    f->addRow(u"Redoslijed:"_qs, v.veza(ime(new ui::VNumberEdit(0), u"cxDispOrd"_qs), u"DispOrd"_qs));
    {
        auto* red = new QHBoxLayout;
        red->addWidget(v.veza(ime(new ui::VCheckBox(u"Aktivan"_qs), u"cxActive"_qs), u"Active"_qs));
        // The options' captions come from "QEL.ini" and are renamed with a right click.
        for (int i = 0; i < 3; ++i) {
            const QString polje = u"Opcija%1"_qs.arg(i + 1);
            // Read under the same key that preimenujOpciju writes. Without a stored caption the
            // first box is called "Opcija 1".
            const QString naslov = m_g.postavke().value(u"Manufacture/"_qs + polje, u"Opcija %1"_qs.arg(i + 1)).toString();
            Opcije[i] = v.veza(ime(new ui::VCheckBox(naslov), u"cx"_qs + polje), polje);
            Opcije[i]->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(Opcije[i], &QWidget::customContextMenuRequested, this, [this, i] { preimenujOpciju(i); });
            red->addWidget(Opcije[i]);
        }
        red->addStretch();
        f->addRow(QString(), red);
    }
    PageControl->addTab(osnovne, u"  Osnovne informacije  "_qs);
    auto* napomena = new QWidget;
    (new QVBoxLayout(napomena))->addWidget(v.veza(ime(new ui::VMemo, u"cxOpis"_qs), u"Opis"_qs));
    PageControl->addTab(napomena, u"  Napomena  "_qs);
    auto* seo = new QWidget;
    auto* sf = new QFormLayout(seo);
    sf->addRow(u"Naslov:"_qs, v.veza(ime(new ui::VLineEdit, u"cxSEOTitle"_qs), u"SEOTitle"_qs));
    sf->addRow(u"Ključne riječi:"_qs, v.veza(ime(new ui::VLineEdit, u"cxSEOKeywords"_qs), u"SEOKeywords"_qs));
    sf->addRow(u"Opis:"_qs, v.veza(ime(new ui::VLineEdit, u"cxSEODescription"_qs), u"SEODescription"_qs));
    PageControl->addTab(seo, u"  SEO  "_qs);

    auto* dno = new QHBoxLayout;
    Zatvori = ui::gumb(u"Zatvori"_qs, u"Zatvori"_qs, dno);
    Spremi = ui::gumb(u"Spremi"_qs, u"Spremi"_qs, dno);
    Dodaj = ui::gumb(u"Dodaj"_qs, u"Dodaj"_qs, dno);
    auto* meni = new QMenu(Dodaj);
    DodajProizvodjaca = meni->addAction(u"Proizvođača"_qs);
    DodajModel = meni->addAction(u"Model"_qs);
    // With a menu set, pressing the button opens it, so only the two actions are connected.
    Dodaj->setMenu(meni);
    Obrisi = ui::gumb(u"Obriši"_qs, u"Obrisi"_qs, dno);
    Osvjezi = ui::gumb(u"Osvježi prikaz"_qs, u"Osvjezi"_qs, dno);
    StranicaBtn = ui::gumb(QString(), u"StranicaBtn"_qs, dno);
    StranicaBtn->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    StranicaBtn->setToolTip(u"Stranica proizvođača"_qs);
    dno->addStretch();
    l->addLayout(dno);

    // A right is granted only by the value 1. Disabling the Uredivanje panel locks all the editors
    // in it at once.
    Dodaj->setEnabled(prava.Dodaj == 1);
    Obrisi->setEnabled(prava.Obrisi == 1);
    Uredivanje->setEnabled(prava.Izmjeni == 1);

    connect(Zatvori, &QPushButton::clicked, this, &TFManufacture::reject);
    connect(Spremi, &QPushButton::clicked, this, &TFManufacture::spremi);
    connect(DodajProizvodjaca, &QAction::triggered, this, &TFManufacture::dodajProizvodjaca);
    connect(DodajModel, &QAction::triggered, this, &TFManufacture::dodajModel);
    connect(Obrisi, &QPushButton::clicked, this, &TFManufacture::obrisi);
    connect(Osvjezi, &QPushButton::clicked, this, &TFManufacture::osvjezi);
    connect(StranicaBtn, &QPushButton::clicked, this, &TFManufacture::otvoriStranicu);
    connect(WebBtn, &QToolButton::clicked, this, &TFManufacture::otvoriWeb);
    connect(PostaviSliku, &QPushButton::clicked, this, &TFManufacture::postaviSliku);
    connect(PogledajSliku, &QPushButton::clicked, this, &TFManufacture::pogledajSliku);
    connect(SerijaBtn, &QToolButton::clicked, this, &TFManufacture::otvoriSerije);

    // The tree follows the rows, the rows follow the tree.
    for (auto signal : {&Dataset::modelReset})
        connect(&d(), signal, this, &TFManufacture::gradiStablo);
    // Each item carries its row number. A row added or removed shifts the numbers after it, so the
    // whole tree is built anew.
    for (auto signal : {&Dataset::rowsInserted, &Dataset::rowsRemoved})
        connect(&d(), signal, this, &TFManufacture::gradiStablo);
    connect(&d(), &Dataset::rowChanged, this, &TFManufacture::osvjeziStavku);
    connect(&d(), &Dataset::currentChanged, this, &TFManufacture::oznaciTekuci);
    connect(cxTree, &QTreeWidget::currentItemChanged, this, &TFManufacture::stabloUDataset);
    // A click on the row already focused focuses it too.
    connect(cxTree, &QTreeWidget::itemPressed, this, [this] { fokusPromijenjen(); });
    // Runs while the drag is still in progress. The ids are copied into the arguments before
    // premjesti starts, because its refresh can rebuild the tree and delete both items.
    cxTree->spusteno = [this](QTreeWidgetItem* model, QTreeWidgetItem* cilj) {
        const QString pitanje = u"Želite li prebaciti model "_qs + model->text(1) + u" u  "_qs + kManRed + kManRed + u"Kategoriju: "_qs
                              + cilj->text(1);
        if (!m_g.pitanje(pitanje)) return;
        premjesti(model->data(0, kManUlogaId), cilj->data(0, kManUlogaId));
    };

    // Ends in fokusPromijenjen, which may already remember the current row's manufacturer; hence
    // the reset below. Until a manufacturer is focused again, dodajModel stops at its notice.
    gradiStablo();
    // None remembered when the form opens.
    m_proizvodjac = QVariant();
}

TFManufacture::~TFManufacture() = default;

Dataset& TFManufacture::d() const
{
    return *m_g.podaci()->Manufacture;
}

// The result tells a caller whether fn got to its end. Steps that depend on each other share one
// call or test the result, and steps that must run regardless get calls of their own.
bool TFManufacture::pokusaj(const std::function<void()>& fn)
{
    return ui::pokusaj(m_g, fn);
}

void TFManufacture::gradiStablo()
{
    // m_gradim keeps signals that arrive during the build from starting another one or moving the
    // dataset.
    if (m_gradim || !cxTree) return;
    m_gradim = true;
    // Clearing the tree and choosing the current item would otherwise raise currentItemChanged and
    // reach stabloUDataset.
    const QSignalBlocker b(cxTree);
    cxTree->clear();
    const Dataset& x = d();
    QHash<qint64, QTreeWidgetItem*> proizvodjaci;
    QList<int> modeli;
    QTreeWidgetItem* tekuci = nullptr;
    // Makes the item for row r and notes it if it is the dataset's current row, so the focus can
    // be restored once the tree is complete.
    const auto stavka = [&](int r) {
        auto* i = new QTreeWidgetItem;
        i->setData(0, kManUlogaRed, r);
        popuniStavkuProizvodjaca(i, x, r);
        if (r == x.recNo()) tekuci = i;
        return i;
    };
    if (x.isOpen()) {
        // Manufacturers are placed first and models only collected, since a model may come before
        // its manufacturer in the table. With rows 0 = model of 5 and 1 = manufacturer 5, row 0
        // waits in modeli until 5 is in the hash.
        for (int r = 0; r < x.recordCount(); ++r) {
            if (jeModelProizvodjaca(x.valueAt(r, kManGlavna))) {
                modeli << r;
                continue;
            }
            QTreeWidgetItem* i = stavka(r);
            cxTree->addTopLevelItem(i);
            // A manufacturer not saved yet may have no id. It is shown, but no model can be
            // attached to it.
            if (!x.valueAt(r, kManId).isNull()) proizvodjaci.insert(x.valueAt(r, kManId).toLongLong(), i);
        }
        // A model whose manufacturer is gone stays in sight at the top.
        for (int r : modeli) {
            QTreeWidgetItem* roditelj = proizvodjaci.value(x.valueAt(r, kManGlavna).toLongLong());
            QTreeWidgetItem* i = stavka(r);
            if (roditelj) roditelj->addChild(i);
            else cxTree->addTopLevelItem(i);
        }
    }
    cxTree->expandAll();
    if (tekuci) cxTree->setCurrentItem(tekuci);
    m_gradim = false;
    // The editors have to match the row now current, and the blocked tree signals did not see to
    // that.
    fokusPromijenjen();
}

// Walks the whole tree, children included, and returns null if no item carries this row number.
QTreeWidgetItem* TFManufacture::stavkaReda(int red) const
{
    for (QTreeWidgetItemIterator it(cxTree); *it; ++it)
        if ((*it)->data(0, kManUlogaRed).toInt() == red) return *it;
    return nullptr;
}

// Refreshes one item in place, so an ordinary edit does not rebuild the tree.
void TFManufacture::osvjeziStavku(int red)
{
    if (m_gradim || !cxTree) return;
    const Dataset& x = d();
    QTreeWidgetItem* i = stavkaReda(red);
    const QVariant glavna = x.valueAt(red, kManGlavna);
    const QVariant roditelj = i && i->parent() ? i->parent()->data(0, kManUlogaId) : QVariant();
    // A row that changed its place in the tree is placed again with all.
    if (!i || jeModelProizvodjaca(glavna) != (i->parent() != nullptr)
        || (i->parent() && roditelj.toLongLong() != glavna.toLongLong())) {
        gradiStablo();
        return;
    }
    popuniStavkuProizvodjaca(i, x, red);
    fokusPromijenjen();
}

// Brings the tree to the dataset's current row. Signals are blocked meanwhile, so the move is not
// sent back to the dataset as a user's choice.
void TFManufacture::oznaciTekuci()
{
    if (m_gradim || !cxTree) return;
    if (QTreeWidgetItem* i = stavkaReda(d().recNo()); i && i != cxTree->currentItem()) {
        const QSignalBlocker b(cxTree);
        cxTree->setCurrentItem(i);
    }
    fokusPromijenjen();
}

void TFManufacture::stabloUDataset()
{
    if (m_gradim) return;
    QTreeWidgetItem* i = cxTree->currentItem();
    if (!i) return;
    const int red = i->data(0, kManUlogaRed).toInt();
    Dataset& x = d();
    // Already in step, so nothing is saved or moved. A click on the current row thus leaves its
    // edit open.
    if (red == x.recNo()) return;
    ui::potvrdiSve(this);
    // Leaving a row saves its edit, as in a grid; a refused save keeps the row.
    if (!pokusaj([&] {
            // If post fails, moveTo is skipped and the dataset stays on the edited row.
            // gradiStablo then puts the tree's focus back on that row.
            if (x.isEditing()) x.post();
            x.moveTo(red);
        }))
        gradiStablo();
}

// Sets which editors suit the current row: link, target, logo and page belong to manufacturers,
// the series to models. With no row at all both groups are disabled.
void TFManufacture::fokusPromijenjen()
{
    if (!cxTree) return;
    const Dataset& x = d();
    const bool ima = x.isOpen() && !x.isEmpty();
    const bool model = ima && jeModelProizvodjaca(x.value(kManGlavna));
    for (QWidget* w : std::initializer_list<QWidget*>{cxOtvori, cxLink, cxLogo, PostaviSliku, PogledajSliku, WebBtn, StranicaBtn})
        w->setEnabled(ima && !model);
    cxSerija->setEnabled(model);
    SerijaBtn->setEnabled(model);
    // Remembers the last saved manufacturer in focus as the parent for dodajModel. Moving on to a
    // model leaves it unchanged.
    if (ima && !model && !x.value(kManId).isNull()) m_proizvodjac = x.value(kManId);
}

void TFManufacture::dodajProizvodjaca()
{
    if (m_prava.Dodaj != 1) return;
    ui::potvrdiSve(this);
    Dataset& x = d();
    // A refused save stops here, so the row being edited is not abandoned for a new one.
    if (!pokusaj([&] {
            if (x.isEditing()) x.post();
        }))
        return;
    // Focus moves before the insert, so whatever an editor does on losing it still applies to the
    // old row.
    cxNaziv->setFocus();
    pokusaj([&] {
        x.insert();
        // GlavnaId 0 is what makes the new row a manufacturer.
        x.set(kManGlavna, 0);
    });
    fokusPromijenjen();
}

void TFManufacture::dodajModel()
{
    if (m_prava.Dodaj != 1) return;
    // A model cannot exist without a manufacturer, so one must have been focused since the form
    // opened.
    if (m_proizvodjac.isNull()) {
        m_g.obavijest(u"Model možete dodati samo na proizvođača!"_qs);
        return;
    }
    ui::potvrdiSve(this);
    Dataset& x = d();
    // Copied because post and insert raise signals that can lead to fokusPromijenjen, which may
    // change m_proizvodjac before it is used.
    const QVariant glavna = m_proizvodjac;
    if (!pokusaj([&] {
            if (x.isEditing()) x.post();
        }))
        return;
    cxNaziv->setFocus();
    pokusaj([&] {
        x.insert();
        x.set(kManGlavna, glavna);
    });
    fokusPromijenjen();
}

void TFManufacture::spremi()
{
    ui::potvrdiSve(this);
    Dataset& x = d();
    data::TFData& dm = *m_g.podaci();
    pokusaj([&] {
        if (!x.isEditing()) return;
        // Has to be asked before post, which ends the edit that the answer is about.
        const bool serija = x.isModified(u"SerijaId"_qs);
        x.post();
        // The series' name comes with the row.
        if (serija) x.refreshRecord();
    });
    // A separate attempt, so SeoNazivi is read again even if the post failed or nothing was being
    // edited.
    pokusaj([&] {
        if (dm.SeoNazivi->isOpen()) dm.SeoNazivi->refresh();
        else dm.SeoNazivi->open();
    });
}

void TFManufacture::obrisi()
{
    if (m_prava.Obrisi != 1) return;
    Dataset& x = d();
    if (!x.isOpen() || x.isEmpty()) return;
    // A row not saved yet only goes.
    if (x.state() == Dataset::State::Insert) {
        x.cancel();
        return;
    }
    const QVariant id = x.value(kManId);
    const QString naziv = x.value(u"Naziv"_qs).toString();
    const bool model = jeModelProizvodjaca(x.value(kManGlavna));
    data::KoristenjeProizvodjaca k;
    // Without the counts the user could not be told what the deletion affects, so a failed count
    // ends it.
    if (!pokusaj([&] { k = data::koristenjeProizvodjaca(*x.connection(), id); })) return;
    // An unused entry needs only the short question and is removed through the dataset itself. One
    // article or one model is enough to take the longer way below.
    if (k.artikala == 0 && k.modela == 0) {
        if (!m_g.pitanje(kManOprez)) return;
        pokusaj([&] {
            // A pending edit is dropped first, as its row is about to go.
            if (x.isEditing()) x.cancel();
            x.remove();
        });
        return;
    }
    QString tekst = (model ? u"Model „%1“ se koristi: artikala %2."_qs.arg(naziv).arg(k.artikala)
                           : u"Proizvođač „%1“ se koristi: artikala %2, modela %3."_qs.arg(naziv).arg(k.artikala).arg(k.modela));
    // The two cases have different effects, so the text names the one that applies. A manufacturer
    // with 12 articles and 3 models is told both numbers; a model only has articles.
    tekst += kManRed + (model ? u"Obrisani model se briše i s artikala."_qs
                           : u"Njegovi modeli se brišu, a artikli ostaju bez proizvođača."_qs);
    tekst += kManRed + u"Želite li ga ipak obrisati?"_qs;
    if (!m_g.pitanje(tekst)) return;
    m_g.cekanje(true);
    pokusaj([&] {
        if (x.isEditing()) x.cancel();
        // Works on the connection, past the dataset, because articles and models are affected too.
        // The dataset learns of it only through the refresh that follows.
        data::obrisiProizvodjaca(*x.connection(), id);
    });
    // In its own attempt, so the list is read again even when the deletion failed.
    pokusaj([&] { x.refresh(); });
    m_g.cekanje(false);
}

void TFManufacture::osvjezi()
{
    Dataset& x = d();
    pokusaj([&] { x.refresh(); });
}

// Gives the model a new manufacturer, both passed as ids. Everything is one attempt: if the
// pending edit cannot be posted, the batch does not run, and if the batch fails, nothing is
// refreshed.
void TFManufacture::premjesti(const QVariant& model, const QVariant& cilj)
{
    data::TFData& dm = *m_g.podaci();
    m_g.cekanje(true);
    pokusaj([&] {
        Dataset& x = d();
        if (x.isEditing()) x.post();
        // The batch is shared through TFData and may still hold another user's statements.
        dm.MyBatch.clear();
        data::premjestiModel(dm.MyBatch, model, cilj);
        dm.MyBatch.execute();
        x.refresh();
    });
    m_g.cekanje(false);
}

void TFManufacture::postaviSliku()
{
    Dataset& x = d();
    // Logos belong to manufacturers only. The button is disabled for models as well, but the
    // method can be called without it.
    if (m_prava.Izmjeni != 1 || !x.isOpen() || x.isEmpty() || jeModelProizvodjaca(x.value(kManGlavna))) return;
    QString datoteka;
    // If set, odaberiSliku supplies the file in place of the dialog. An empty name from either one
    // means the user gave up.
    if (odaberiSliku) datoteka = odaberiSliku();
    else
        datoteka = QFileDialog::getOpenFileName(this, u"Odaberite sliku"_qs, QString(),
                                                u"Slike (*.jpg *.jpeg *.png *.gif *.webp *.svg *.bmp)"_qs);
    if (datoteka.isEmpty()) return;
    ui::potvrdiSve(this);
    // The name carries the id: a new row is saved first.
    if (!pokusaj([&] {
            if (x.isEditing()) x.post();
        }))
        return;
    // Built after the post, so it uses the saved name and id.
    const QString ime = imeLogotipa(x.value(u"Naziv"_qs).toString(), x.value(kManId), datoteka);
    m_g.setStatusText(kManSpajam);
    m_g.cekanje(true);
    const bool poslano = m_g.posaljiSlikuUMapu(datoteka, u"manufacture/"_qs, ime);
    // Logo is written only once the file has been sent, so a failed transfer leaves the old name
    // in the row.
    if (poslano)
        pokusaj([&] {
            x.edit();
            x.set(u"Logo"_qs, ime);
            x.post();
        });
    // The connection, progress, status text and wait state are cleaned up whether or not the
    // transfer worked.
    m_g.ZatvoriFTP();
    m_g.clearProgress();
    m_g.setStatusText(u"  "_qs);
    m_g.cekanje(false);
}

void TFManufacture::pogledajSliku()
{
    const Dataset& x = d();
    if (!x.isOpen() || x.isEmpty()) return;
    const QString logo = x.value(u"Logo"_qs).toString().trimmed();
    if (logo.isEmpty()) return;
    // The same folder that postaviSliku sends to. Logo holds just the file name, so "alfa_12.png"
    // is looked for under "/manufacture/alfa_12.png".
    const QString adresa = m_g.WebUrl() + u"/manufacture/"_qs + logo;
    m_g.cekanje(true);
    const QPixmap p = catalog_detail::TFSlika::preuzmi(adresa);
    // Ended before the result is examined, so neither the warning nor the picture opens in the
    // wait state.
    m_g.cekanje(false);
    if (p.isNull()) {
        m_g.upozorenje(u"Slika „%1“ nije preuzeta s adrese %2."_qs.arg(logo, adresa));
        return;
    }
    catalog_detail::TFSlika::prikazi(this, p, logo, adresa);
}

void TFManufacture::otvoriStranicu()
{
    const Dataset& x = d();
    // The page address contains the id, so a row not saved yet has no page.
    if (!x.isOpen() || x.isEmpty() || x.value(kManId).isNull()) return;
    const QUrl url(adresaProizvodjaca(m_g.WebUrl(), x.value(u"Naziv"_qs).toString(), x.value(kManId)));
    // If set, otvoriAdresu receives the address instead of the system's browser.
    if (otvoriAdresu) otvoriAdresu(url);
    else QDesktopServices::openUrl(url);
}

// Takes the address from the editor, so text not saved yet is used too. Whatever the clipboard
// held is replaced.
void TFManufacture::otvoriWeb()
{
    QApplication::clipboard()->setText(cxLink->text());
    // Taken out before reject closes the dialog, so that no member is needed afterwards. reject
    // also cancels a pending edit.
    ui::Kontekst& g = m_g;
    reject();
    g.otvoriWebIzMeduspremnika();
}

void TFManufacture::otvoriSerije()
{
    TFManufactureSection f(m_g, m_prava, this);
    f.exec();
    // The series may have changed in the dialog. The list is filled first and the row shown after
    // it, so its series is looked up among the new entries.
    cxSerija->napuni();
    m_veze->prikazi();
}

void TFManufacture::preimenujOpciju(int i)
{
    bool ok = false;
    const QString naslov = QInputDialog::getText(this, u"Naziv opcije"_qs, u"Naziv:"_qs, QLineEdit::Normal, Opcije[i]->text(), &ok);
    // Cancelling or entering only blanks keeps the old caption.
    if (!ok || naslov.trimmed().isEmpty()) return;
    Opcije[i]->setText(naslov.trimmed());
    // Index 0 is stored as Opcija1, the key the constructor reads. Only the check box takes the
    // new caption; the tree's headers stay 1, 2 and 3.
    m_g.postavke().setValue(u"Manufacture/Opcija%1"_qs.arg(i + 1), naslov.trimmed());
}

// Reached by the close button, Escape and the window's own close. The dataset outlives the dialog,
// so an edit left open would still be pending for its next user. The dialog closes even if the
// cancel fails.
void TFManufacture::reject()
{
    Dataset& x = d();
    if (x.isOpen() && x.isEditing()) pokusaj([&] { x.cancel(); });
    QDialog::reject();
}

// ---------------------------------------------------------------- TFManufactureSection

TFManufactureSection::TFManufactureSection(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : QDialog(parent ? parent : g.prozor()), m_g(g)
{
    setObjectName(u"TFManufactureSection"_qs);
    setWindowTitle(u"Serija"_qs);
    resize(520, 480);
    Dataset& s = *g.podaci()->ManufactureSection;
    pokusaj([&] {
        if (!s.isOpen()) s.open();
    });
    auto* l = new QVBoxLayout(this);
    grid = new QTableView(this);
    grid->setObjectName(u"grid"_qs);
    // Owned by the grid, while the dataset it shows is the shared one that also feeds the series
    // lookup in TFManufacture.
    auto* model = new db::DatasetModel(&s, grid);
    model->setVisibleFields({u"Id"_qs, u"Naziv"_qs, u"DispOrd"_qs});
    model->setCaption(u"DispOrd"_qs, u"Disp Ord"_qs);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    ui::pratiRed(grid, model, [this](const QString& t) { m_g.upozorenje(t); });
    l->addWidget(grid);

    auto* veze = new ui::Veze(s, [this](const QString& t) { m_g.upozorenje(t); }, this);
    auto* f = new QFormLayout;
    cxNaziv = veze->veza(new ui::VLineEdit, u"Naziv"_qs);
    cxNaziv->setObjectName(u"cxNaziv"_qs);
    f->addRow(u"Naziv serije:"_qs, cxNaziv);
    auto* disp = veze->veza(new ui::VNumberEdit(0), u"DispOrd"_qs);
    disp->setObjectName(u"cxDispOrd"_qs);
    f->addRow(u"Disp. ord."_qs, disp);
    l->addLayout(f);

    auto* dno = new QHBoxLayout;
    Dodaj = ui::gumb(u"Dodaj"_qs, u"Dodaj"_qs, dno);
    Obrisi = ui::gumb(u"Obriši"_qs, u"Obrisi"_qs, dno);
    Osvjezi = ui::gumb(u"Osvježi"_qs, u"Osvjezi"_qs, dno);
    dno->addStretch();
    Zatvori = ui::gumb(u"Zatvori"_qs, u"Zatvori"_qs, dno);
    Spremi = ui::gumb(u"Spremi"_qs, u"Spremi"_qs, dno);
    l->addLayout(dno);
    Dodaj->setEnabled(prava.Dodaj == 1);
    Obrisi->setEnabled(prava.Obrisi == 1);
    // Either right is enough, because the same button saves both a changed series and a new one.
    Spremi->setEnabled(prava.Izmjeni == 1 || prava.Dodaj == 1);

    connect(Dodaj, &QPushButton::clicked, this, &TFManufactureSection::dodaj);
    connect(Obrisi, &QPushButton::clicked, this, &TFManufactureSection::obrisi);
    connect(Osvjezi, &QPushButton::clicked, this, &TFManufactureSection::osvjezi);
    connect(Zatvori, &QPushButton::clicked, this, &TFManufactureSection::reject);
    connect(Spremi, &QPushButton::clicked, this, &TFManufactureSection::spremi);
}

bool TFManufactureSection::pokusaj(const std::function<void()>& fn)
{
    return ui::pokusaj(m_g, fn);
}

void TFManufactureSection::dodaj()
{
    Dataset& s = *m_g.podaci()->ManufactureSection;
    ui::potvrdiSve(this);
    pokusaj([&] {
        // In one attempt with append: if the current series cannot be saved, no new row is added.
        if (s.isEditing()) s.post();
        s.append();
    });
    cxNaziv->setFocus();
}

void TFManufactureSection::obrisi()
{
    Dataset& s = *m_g.podaci()->ManufactureSection;
    if (!s.isOpen() || s.isEmpty()) return;
    // A series not saved yet is dropped without a question, as for manufacturers.
    if (s.state() == Dataset::State::Insert) {
        s.cancel();
        return;
    }
    if (!m_g.pitanje(kManOprez)) return;
    pokusaj([&] {
        if (s.isEditing()) s.cancel();
        s.remove();
    });
}

void TFManufactureSection::osvjezi()
{
    Dataset& s = *m_g.podaci()->ManufactureSection;
    pokusaj([&] { s.refresh(); });
}

void TFManufactureSection::spremi()
{
    Dataset& s = *m_g.podaci()->ManufactureSection;
    ui::potvrdiSve(this);
    pokusaj([&] {
        if (s.isEditing()) s.post();
    });
}

void TFManufactureSection::reject()
{
    Dataset& s = *m_g.podaci()->ManufactureSection;
    // The series dataset is shared too, so it must not be left in edit mode. Closing goes on
    // whatever the result.
    if (s.isEditing()) pokusaj([&] { s.cancel(); });
    QDialog::reject();
}

// ---------------------------------------------------------------- TFManufacturePostavi

TFManufacturePostavi::TFManufacturePostavi(ui::Kontekst& g, const ui::Prava& prava, ui::OdabirServera* odabir,
                                           std::function<void()> osvjezi, QWidget* parent)
    : QDialog(parent ? parent : g.prozor()), m_g(g), m_prava(prava), m_odabir(odabir), m_osvjezi(std::move(osvjezi))
{
    setObjectName(u"TFManufacturePostavi"_qs);
    setWindowTitle(u"Proizvođači"_qs);
    auto* l = new QVBoxLayout(this);
    auto* red = new QHBoxLayout;
    red->addWidget(new QLabel(u"Proizvođači:"_qs));
    cxProizvodjac = new QComboBox(this);
    cxProizvodjac->setObjectName(u"cxProizvodjac"_qs);
    cxProizvodjac->setMinimumWidth(320);
    red->addWidget(cxProizvodjac, 1);
    DodajBtn = new QToolButton(this);
    DodajBtn->setObjectName(u"DodajBtn"_qs);
    DodajBtn->setText(u"..."_qs);
    red->addWidget(DodajBtn);
    l->addLayout(red);
    auto* dno = new QHBoxLayout;
    dno->addStretch();
    Potvrdi = ui::gumb(u"Potvrdi"_qs, u"Potvrdi"_qs, dno);
    l->addLayout(dno);
    // The articles are changed only with the list's edit right.
    Potvrdi->setEnabled(prava.Izmjeni == 1);
    connect(Potvrdi, &QPushButton::clicked, this, &TFManufacturePostavi::potvrdi);
    connect(DodajBtn, &QToolButton::clicked, this, &TFManufacturePostavi::otvoriProizvodjace);
    // Called last, since it fills the combo box created above.
    napuni();
}

// Fills the list from the shared dataset and keeps the user's choice. If the table cannot be
// opened, the present list stays.
void TFManufacturePostavi::napuni()
{
    Dataset& m = *m_g.podaci()->Manufacture;
    try {
        if (!m.isOpen()) m.open();
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
        return;
    }
    // Read before the list is cleared; on the first call there is no choice and the value is
    // invalid.
    const QVariant prije = cxProizvodjac->currentData();
    // A first pass collects the manufacturers' names by id, because a model can come before its
    // manufacturer in the table.
    QHash<qint64, QString> proizvodjaci;
    for (int r = 0; r < m.recordCount(); ++r)
        if (!jeModelProizvodjaca(m.valueAt(r, kManGlavna)))
            proizvodjaci.insert(m.valueAt(r, kManId).toLongLong(), m.valueAt(r, u"Naziv"_qs).toString());
    QList<QPair<QString, QVariant>> stavke;
    for (int r = 0; r < m.recordCount(); ++r) {
        const QVariant id = m.valueAt(r, kManId);
        if (id.isNull()) continue;
        QString naziv = m.valueAt(r, u"Naziv"_qs).toString();
        const QVariant glavna = m.valueAt(r, kManGlavna);
        if (jeModelProizvodjaca(glavna)) {
            // Model "X1" of "Alfa" in series "Pro" becomes "Alfa / X1 (Pro)". The prefix makes
            // models sort by their manufacturer's name. If the manufacturer is gone, the part
            // before the slash is empty.
            naziv = proizvodjaci.value(glavna.toLongLong()) + u" / "_qs + naziv;
            const QString serija = m.valueAt(r, u"NazivSection"_qs).toString();
            if (!serija.isEmpty()) naziv += u" ("_qs + serija + u')';
        }
        stavke.append({naziv, id});
    }
    std::sort(stavke.begin(), stavke.end(), [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
    const QSignalBlocker b(cxProizvodjac);
    cxProizvodjac->clear();
    for (const auto& [naziv, id] : stavke) cxProizvodjac->addItem(naziv, id);
    // Adding the first item to an empty combo box selects it, so -1 is set explicitly when there
    // was no choice. findData also gives -1 when the former entry no longer exists. Either way
    // potvrdi waits for a new choice.
    cxProizvodjac->setCurrentIndex(prije.isValid() ? cxProizvodjac->findData(prije) : -1);
}

void TFManufacturePostavi::otvoriProizvodjace()
{
    if (m_radi) return;
    TFManufacture f(m_g, m_g.pravaNaredbe(), TFManufacture::IzPostavljanja, this);
    f.exec();
    // The dialog worked on the same dataset, so its additions, renames and deletions are picked up
    // from there.
    napuni();
}

void TFManufacturePostavi::potvrdi()
{
    if (m_radi || m_prava.Izmjeni != 1) return;
    const QVariant proizvodjac = cxProizvodjac->currentData();
    // With nothing chosen the dialog simply stays open.
    if (!proizvodjac.isValid() || proizvodjac.isNull()) return;
    // A refusal closes the dialog without a change, and so does a missing m_odabir, though only
    // after the question.
    if (!m_g.pitanje(u"Jeste li sigurni da želite nastaviti?"_qs) || !m_odabir) {
        accept();
        return;
    }
    // Set before the work starts. While it is true, potvrdi, otvoriProizvodjace and reject do
    // nothing.
    m_radi = true;
    setEnabled(false);
    m_g.cekanje(true);
    // By the list's keys, in the list's worker; all or nothing.
    m_odabir->izvrsi(
        [proizvodjac](db::Connection& veza, const QVariantList& kljucevi) -> QVariant {
            return data::postaviProizvodjaca(veza, kljucevi, proizvodjac);
        },
        this,
        [this](const QVariant& n, const QVariantList&, const QString& greska) {
            // The dialog is made usable again before the result is examined, so after an error it
            // stays open and the user can try once more.
            m_g.cekanje(false);
            setEnabled(true);
            m_radi = false;
            if (!greska.isEmpty()) {
                m_g.upozorenje(greska);
                return;
            }
            m_g.setStatusText(u"Izmijenjeno redaka: %1"_qs.arg(n.toInt()));
            // The caller's list is read again only after success, and before the dialog closes.
            if (m_osvjezi) m_osvjezi();
            accept();
        });
}

void TFManufacturePostavi::reject()
{
    // Escape and the window's close button are ignored during the work, because the completion
    // handler still uses this dialog.
    if (m_radi) return;
    QDialog::reject();
}

}  // namespace taxonomy
