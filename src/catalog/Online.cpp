/*
 * Runs the article list: a model that reads from the server, a proxy for display, a grid with a
 * filter row, and two trees beside it. Tree nodes and search results become the base filter
 * m_osnovni, which primijeniFilter joins with the conditions of the filter row before handing both
 * to the model. Bulk commands put their target into KojaTabela, KojePolje, KeyField and
 * KojaVrijednost, then call MyBatchExec or MyBatchDelete, which copy and clear these before
 * masovno runs the job. Work that has to follow a reload is registered with kadStigne before the
 * reload starts.
 */
#include "catalog/Online.h"

#include "catalog/Artikl.h"
#include "catalog/OnlineIzbornik.h"
#include "catalog/OnlineStupci.h"
#include "catalog_detail/Slika.h"
#include "common/System.h"
#include "data/Data.h"
#include "data/Data4.h"
#include "data/Masovno.h"
#include "data/Pravila.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "data/Session.h"
#include "ui/Kontekst.h"
#include "ui/Odabir.h"
#include "ui/OkvirCekanja.h"
#include "ui/ServerModel.h"
#include "ui/TablicaServera.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QSet>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace catalog {

namespace {

// Groups the digits by the default locale: 10000 reads 10.000 under Croatian settings.
QString brojKao(int n)
{
    return QLocale().toString(n);
}

// Roles on column 0 of the tree nodes. The first pair belongs to cxGrupe and the second to
// cxGManu, so their equal numbers do not meet on one node.
constexpr int kUlogaKateId = Qt::UserRole;
constexpr int kUlogaPodkateId = Qt::UserRole + 1;
constexpr int kUlogaId = Qt::UserRole;
constexpr int kUlogaGlavnaId = Qt::UserRole + 1;

// How the filter row filters each column: numbers by equality, texts by their beginning, check
// boxes ticked or not; the columns marked so, dates and stars do not filter.
QList<ui::VrstaFiltra> vrsteFiltra()
{
    // Columns to be filtered as numbers although their kind does not say so. A text column missing
    // here would be matched by its beginning, so typing 1 would also find 10 and 12.
    static const QSet<QString> brojevi = {u"KateId"_qs,      u"PodKateId"_qs,     u"Skladiste"_qs,    u"MinKolicina"_qs, u"Marza"_qs,
                                          u"Porez"_qs,       u"MarzaVP"_qs,       u"OpcijaFloat1"_qs, u"OpcijaFloat2"_qs, u"MaxBrojRata"_qs,
                                          u"CartMinKolicina"_qs, u"CartMaxKolicina"_qs, u"DispOrd"_qs, u"Rezervirano"_qs, u"PakDuljina"_qs,
                                          u"PakSirina"_qs,   u"PakVisina"_qs,     u"PakTezina"_qs};
    QList<ui::VrstaFiltra> out;
    // Every column gets an entry, also one that does not filter, because the entries are matched
    // to the grid's columns by position.
    for (const StupacArtikla& s : stupciArtikala()) {
        const QString ime = QString::fromUtf8(s.ime);
        // The order of the tests decides: a hidden column gets no filter even if its name is in
        // brojevi, and a listed name wins over the text kind.
        if (!s.filtrira || s.skriven) out << ui::VrstaFiltra::Nema;
        else if (s.vrsta == VrstaStupca::Kvacica) out << ui::VrstaFiltra::Kvacica;
        else if (s.vrsta == VrstaStupca::Novac || s.vrsta == VrstaStupca::UvjetiDostave || brojevi.contains(ime)) out << ui::VrstaFiltra::Broj;
        else if (s.vrsta == VrstaStupca::Tekst) out << ui::VrstaFiltra::Tekst;
        else out << ui::VrstaFiltra::Nema;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- the form

ui::ServerModel* modelArtikala(data::TFData4& d4, QObject* parent)
{
    // Rows are identified by id. Later code relies on this key to find an article again after the
    // list was reloaded.
    auto* m = new ui::ServerModel(d4.ADOConn, d4.ADOArtikliOdabir(), d4.ADOArtikliIzvor(), u"id"_qs, stupciModela(),
                                  data::TFData4::ADOArtikliUvjet(), parent);
    m->postaviIzvorBroja(d4.ADOArtikliGlavna(), u"a."_qs);
    m->postaviPorukuPromjene(u"Popis artikala se promijenio od odabira. Osvježite popis i odaberite ponovno."_qs);
    return m;
}

TFOnline::TFOnline(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : QWidget(parent), m_g(g), m_prava(prava), m_izmjena(prava.Izmjeni == 1)
{
    setObjectName(u"FOnline"_qs);
    setWindowTitle(u"  Pregled artikla  "_qs);

    data::TFData4& d4 = *g.podaci4();
    m_model = modelArtikala(d4, this);
    m_prikaz = new PrikazArtikala(this);
    m_prikaz->setSourceModel(m_model);
    // With the parameters closed, or without this field, the proxy keeps its own default.
    if (db::Dataset* p = g.podaci()->Parametri; p && p->isOpen() && p->hasField(u"UpozoriSkladiste"_qs))
        m_prikaz->upozoriSkladiste = p->value(u"UpozoriSkladiste"_qs).toInt();

    // The grid shows the proxy but is built on the server model. Rows have the same number in
    // both: the commands pass a grid row straight to m_model, so the proxy must not sort or drop
    // rows itself.
    grid = new ui::TablicaServera(m_model);
    grid->setObjectName(u"grid"_qs);
    grid->setModel(m_prikaz);
    grid->postaviBojuTekuceg(PrikazArtikala::kOznaceno);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsMovable(true);
    // Nothing is read until the end of the constructor: one count and one first page.
    m_model->pocniIzmjene();
    // setSortingEnabled sorts at once by the column of the indicator; -1 means there is none, so
    // the list starts in the order of its source.
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setSortingEnabled(true);
    // Unwanted columns are hidden, not left out, so column numbers keep matching stupciArtikala.
    for (int i = 0; i < stupciArtikala().size(); ++i)
        if (stupciArtikala().at(i).skriven) grid->setColumnHidden(i, true);
    grid->postaviRedFiltra(vrsteFiltra());
    connect(grid->redFiltra(), &ui::ZaglavljeFiltra::promijenjeno, this, &TFOnline::primijeniFilter);
    // Lets eventFilter catch Enter before the grid handles it.
    grid->installEventFilter(this);

    // The footer: the number of listed rows under the code, the selected rows beside it.
    cxBroj = new QLabel(u"0"_qs);
    cxBroj->setObjectName(u"cxBroj"_qs);
    cxOdabrano = new QLabel(u"0"_qs);
    cxOdabrano->setObjectName(u"cxOdabrano"_qs);
    auto* podnozje = new QHBoxLayout;
    podnozje->addWidget(new QLabel(u"Artikala:"_qs));
    podnozje->addWidget(cxBroj);
    podnozje->addSpacing(20);
    podnozje->addWidget(new QLabel(u"Odabrano:"_qs));
    podnozje->addWidget(cxOdabrano);
    podnozje->addStretch();

    auto* desno = new QWidget;
    auto* dl = new QVBoxLayout(desno);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(grid, 1);
    dl->addLayout(podnozje);

    m_cekanje = new ui::OkvirCekanja(desno);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(gradiStabla());
    splitter->addWidget(desno);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(gradiTraku());
    layout->addWidget(splitter, 1);

    connect(m_model, &ui::ServerModel::izbrojano, this, &TFOnline::brojIzmijenjen);
    connect(m_model, &ui::ServerModel::greska, this, [this](const QString& poruka) { m_g.upozorenje(poruka); });
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TFOnline::odabirPromijenjen);
    // A reset clears the selection without sending selectionChanged, so the footer and the shared
    // count are updated from here as well.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TFOnline::odabirPromijenjen);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { Izmjena(); });

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // The shortcut works while the focus is inside this form, so other forms can use the same key.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &TFOnline::Osvjezi);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &TFOnline::IskljuciFilter);
    auto* uredi = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E), this);
    uredi->setContext(Qt::WidgetWithChildrenShortcut);
    connect(uredi, &QShortcut::activated, this, &TFOnline::UkljuciUredjivanje);
    // Keys of the whole program while the list exists, for administrators only.
    if (m_g.session().UserAdmin == 1) {
        auto* f8 = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8), this);
        f8->setContext(Qt::ApplicationShortcut);
        connect(f8, &QShortcut::activated, this, &TFOnline::PregledPolja);
        auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
        f4->setContext(Qt::ApplicationShortcut);
        connect(f4, &QShortcut::activated, this, &TFOnline::SlikaArtikla);
    }

    // Rights at creation.
    Unos->setEnabled(prava.Dodaj == 1);
    // The buttons are made by gradiTraku, so the rights can be applied only after the layout above
    // is built.
    IzmjenaBtn->setEnabled(m_izmjena);
    ObrisiBtn->setEnabled(prava.Obrisi == 1);

    m_izbornik = new IzbornikOnline(*this);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // No menu while a bulk job runs: its commands would work on the same selection.
    connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (!m_radi) m_izbornik->PopupMenu1->popup(grid->viewport()->mapToGlobal(p));
    });
    m_izbornik->primijeniPrava();

    napuniKategorije();
    // The category form reads this list again after its changes: the tree follows.
    connect(m_g.podaci()->PrikazKate, &db::Dataset::modelReset, this, &TFOnline::napuniKategorije);
    napuniProizvodace();
    ucitajIzgled();
    m_model->osvjezi();
    // Releases what has been held back since pocniIzmjene: sorting, filter and this refresh end in
    // a single read.
    m_model->zavrsiIzmjene();
}

TFOnline::~TFOnline()
{
    // Runs while the grid still exists, since Qt deletes the child widgets after this body.
    spremiSirine();
    m_g.stanje().FormaOnline = 0;
}

// Builds the toolbar and sets the button members, so the constructor must call it before it
// touches them. Buttons that need no later change are reachable by object name alone.
QWidget* TFOnline::gradiTraku()
{
    auto* traka = new QWidget;
    auto* l = new QHBoxLayout(traka);
    l->setContentsMargins(0, 0, 0, 0);
    const auto gumb = [&](const QString& ime, const QString& tekst, void (TFOnline::*fn)()) {
        auto* b = new QToolButton;
        b->setObjectName(ime);
        b->setText(tekst);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(b, &QToolButton::clicked, this, fn);
        l->addWidget(b);
        return b;
    };
    Unos = gumb(u"Unos"_qs, u"Dodaj"_qs, &TFOnline::Dodaj);
    IzmjenaBtn = gumb(u"Izmjena"_qs, u"Izmjena"_qs, &TFOnline::Izmjena);
    ObrisiBtn = gumb(u"Obrisi"_qs, u"Obriši"_qs, &TFOnline::Obrisi);
    l->addSpacing(12);
    cxTrazi = new QLineEdit;
    cxTrazi->setObjectName(u"cxTrazi"_qs);
    cxTrazi->setMinimumWidth(220);
    connect(cxTrazi, &QLineEdit::returnPressed, this, &TFOnline::Trazi);
    l->addWidget(cxTrazi);
    gumb(u"Trazi"_qs, u"Traži"_qs, &TFOnline::Trazi);
    l->addSpacing(12);
    gumb(u"GRefresh"_qs, u"Osvježi prikaz"_qs, &TFOnline::Osvjezi);
    QToolButton* sve = gumb(u"cxButton1"_qs, u"Učitaj sve artikle"_qs, &TFOnline::UcitajSve);
    QFont bold = sve->font();
    bold.setBold(true);
    sve->setFont(bold);
    ucitajVarijante = new QCheckBox(u" Prikaži varijante"_qs);
    ucitajVarijante->setObjectName(u"ucitajVarijante"_qs);
    connect(ucitajVarijante, &QCheckBox::toggled, this, &TFOnline::varijante);
    l->addWidget(ucitajVarijante);
    l->addStretch();
    return traka;
}

QWidget* TFOnline::gradiStabla()
{
    auto* tabovi = new QTabWidget;
    tabovi->setObjectName(u"cxManu"_qs);

    const auto stablo = [](const QString& ime, const QString& naslov) {
        auto* t = new QTreeWidget;
        t->setObjectName(ime);
        t->setColumnCount(2);
        t->setHeaderLabels({naslov, u"Aktivan"_qs});
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setContextMenuPolicy(Qt::ActionsContextMenu);
        t->header()->setStretchLastSection(false);
        t->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        return t;
    };
    // The tree's ActionsContextMenu policy turns the actions added here into its context menu, so
    // no menu object is needed.
    const auto izbornik = [](QTreeWidget* t, const QString& sve, const QString& skupi) {
        auto* a = new QAction(sve, t);
        QObject::connect(a, &QAction::triggered, t, &QTreeWidget::expandAll);
        t->addAction(a);
        auto* b = new QAction(skupi, t);
        QObject::connect(b, &QAction::triggered, t, &QTreeWidget::collapseAll);
        t->addAction(b);
    };

    // The focused node shows the arrow, every other node nothing.
    const auto oznaka = [this](QTreeWidget* t) {
        connect(t, &QTreeWidget::currentItemChanged, t, [t](QTreeWidgetItem* novi, QTreeWidgetItem* stari) {
            if (stari) stari->setIcon(0, {});
            if (novi) novi->setIcon(0, t->style()->standardIcon(QStyle::SP_ArrowRight));
        });
    };
    // The tree above the number of its nodes.
    const auto stranica = [](QTreeWidget* t, QLabel*& broj) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        l->addWidget(t, 1);
        broj = new QLabel(u"0"_qs);
        broj->setObjectName(t->objectName() + u"Broj"_qs);
        l->addWidget(broj);
        return w;
    };

    cxGrupe = stablo(u"cxGrupe"_qs, u"Popis kategorija"_qs);
    izbornik(cxGrupe, u"Prikaži sve"_qs, u"Samo glavne kategorije"_qs);
    oznaka(cxGrupe);
    // Reacts to the current node, so moving with the arrow keys filters too, while clicking the
    // node that is already current does nothing.
    connect(cxGrupe, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { kategorijaOdabrana(item); });
    tabovi->addTab(stranica(cxGrupe, cxGrupeBroj), u"  Kategorije i podkategorije  "_qs);

    cxGManu = stablo(u"cxGManu"_qs, u"Popis proizvođača i modela"_qs);
    izbornik(cxGManu, u"Prikaži sve"_qs, u"Prikaži samo proizvođače"_qs);
    oznaka(cxGManu);
    // Reacts to clicks instead, so clicking the same manufacturer again puts its filter back after
    // the list was filtered otherwise.
    connect(cxGManu, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { proizvodacKliknut(item); });
    // Qt sends itemClicked before the double click as well; for a model proizvodacKliknut ignores
    // it, and for a manufacturer ModelOtvoren does.
    connect(cxGManu, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ModelOtvoren(item); });
    tabovi->addTab(stranica(cxGManu, cxGManuBroj), u"  Proizvođači  "_qs);
    return tabovi;
}

namespace {

QTreeWidgetItem* cvor(const db::Dataset& x, int r, const QString& naziv)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, x.valueAt(r, naziv).toString());
    // Without ItemIsUserCheckable the box in the second column shows Active but cannot be ticked
    // by the user.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (x.hasField(u"Active"_qs)) item->setCheckState(1, x.valueAt(r, u"Active"_qs).toInt() == 1 ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Builds a tree from rows that name their parent; rows whose parent is missing go to the top.
// Returns the number of nodes.
int napuni(QTreeWidget* t, db::Dataset& x, const QString& kljuc, const QString& roditelj, const QString& naziv, int ulogaKljuca,
            int ulogaRoditelja)
{
    // Works in two passes, because a row may come before its parent: the first makes the nodes and
    // notes the wanted parents, the second attaches them.
    data::otvori(x);
    t->clear();
    QHash<qint64, QTreeWidgetItem*> cvorovi;
    QList<QPair<qint64, QTreeWidgetItem*>> djeca;
    QList<QTreeWidgetItem*> vrh;
    for (int r = 0; r < x.recordCount(); ++r) {
        QTreeWidgetItem* item = cvor(x, r, naziv);
        const qint64 k = x.valueAt(r, kljuc).toLongLong();
        const qint64 p = x.valueAt(r, roditelj).toLongLong();
        item->setData(0, ulogaKljuca, k);
        item->setData(0, ulogaRoditelja, p);
        // If a key comes twice, the later node receives the children and the key counts once in
        // the result.
        cvorovi.insert(k, item);
        // A null parent converts to 0 and so also means a top node.
        if (p == 0) vrh << item;
        else djeca.append({p, item});
    }
    // With rows (key 1, parent 0), (5, 1) and (7, 9), node 5 goes under 1, and 7 goes to the top
    // since no key is 9. A row that names itself as parent also goes to the top, as a node cannot
    // hold itself.
    for (const auto& [p, item] : djeca) {
        if (QTreeWidgetItem* r = cvorovi.value(p); r && r != item) r->addChild(item);
        else vrh << item;
    }
    t->addTopLevelItems(vrh);
    return int(cvorovi.size());
}

}  // namespace

void TFOnline::napuniKategorije()
{
    // Clearing and refilling changes the current node; unblocked, that would reach
    // kategorijaOdabrana and replace the user's filter. The list's filter therefore stays as it
    // was when the tree is rebuilt.
    const QSignalBlocker b(cxGrupe);
    cxGrupeBroj->setText(brojKao(
        napuni(cxGrupe, *m_g.podaci()->Kategorije, u"KateId"_qs, u"PodkateId"_qs, u"KateNaziv"_qs, kUlogaKateId, kUlogaPodkateId)));
}

void TFOnline::napuniProizvodace()
{
    const QSignalBlocker b(cxGManu);
    cxGManuBroj->setText(brojKao(napuni(cxGManu, *m_g.podaci()->Manufacture, u"id"_qs, u"GlavnaId"_qs, u"Naziv"_qs, kUlogaId, kUlogaGlavnaId)));
    cxGManu->expandAll();
}

void TFOnline::kategorijaOdabrana(QTreeWidgetItem* item)
{
    // While FormaKategorije is 1, choosing a node leaves the article list alone.
    if (!item || m_g.stanje().FormaKategorije == 1) return;
    const QVariant kateId = item->data(0, kUlogaKateId);
    const bool podkategorija = item->data(0, kUlogaPodkateId).toLongLong() != 0;
    // The node's own key is used in both cases, against a different column: node 5 under node 1
    // gives PodKateId = 5, node 1 itself gives KateId = 1.
    zamijeniFilter(ui::ServerModel::Filter().jednako(podkategorija ? u"PodKateId"_qs : u"KateId"_qs, kateId));
    m_izbornik->tehnickeSpecifikacije(podkategorija);
}

void TFOnline::proizvodacKliknut(QTreeWidgetItem* item)
{
    if (!item || m_g.stanje().FormaKategorije == 1) return;
    // A model is not a filter.
    if (item->data(0, kUlogaGlavnaId).toLongLong() != 0) return;
    zamijeniFilter(ui::ServerModel::Filter().jednako(u"ManufactureId"_qs, item->data(0, kUlogaId)));
}

// Starts a new filter instead of narrowing the old one. The base is stored before the filter row
// is cleared, so if clearing triggers primijeniFilter, it already works with the new base.
void TFOnline::zamijeniFilter(const ui::ServerModel::Filter& filter)
{
    m_osnovni = filter;
    grid->redFiltra()->ocisti();
    primijeniFilter();
}

void TFOnline::primijeniFilter()
{
    // Works on a copy, so m_osnovni stays free of the filter row's conditions. With KateId = 3 as
    // base and a text typed above a column, both apply; deleting the text brings back all of
    // category 3.
    ui::ServerModel::Filter f = m_osnovni;
    grid->dodajUvjete(f);
    m_model->postaviFilter(f);
    m_filtrirano = !f.isEmpty();
}

void TFOnline::ModelOtvoren(QTreeWidgetItem* item)
{
    if (!item || m_g.stanje().FormaKategorije == 1 || item->data(0, kUlogaGlavnaId).toLongLong() <= 0) return;
    m_g.obavijest(u"Popis artikala modela još nije dostupan u ovoj verziji programa."_qs);
}

// ---------------------------------------------------------------- selection and footer

namespace {

// The number of selected rows without listing them.
int brojOdabranih(const QItemSelection& s)
{
    int n = 0;
    // The ranges include both ends: rows 0 to 4 and row 10 give 5 + 1 = 6.
    for (const auto& [a, b] : ui::odabraniRasponi(s)) n += b - a + 1;
    return n;
}

}  // namespace

void TFOnline::odabirPromijenjen()
{
    // The count also goes to the shared state, where MyBatchExec reads it to decide whether to
    // select the rows again.
    m_g.stanje().OdabranoArtikla = brojOdabranih(grid->selectionModel()->selection());
    cxOdabrano->setText(brojKao(m_g.stanje().OdabranoArtikla));
}

void TFOnline::brojIzmijenjen()
{
    cxBroj->setText(brojKao(m_model->rowCount()));
}

ui::OdabirServera* TFOnline::odabir() const
{
    return grid->odabir();
}

// The caller can pass a pointer to learn whether all the keys are known. When it comes back false,
// the returned list must not be taken for the whole selection.
QList<qint64> TFOnline::odabraniKljucevi(bool* sviUcitani) const
{
    bool poznati = false;
    const QVariantList k = grid->odabir()->trenutni()->kljucevi(&poznati);
    if (sviUcitani) *sviUcitani = poznati;
    QList<qint64> out;
    out.reserve(k.size());
    for (const QVariant& v : k) out << v.toLongLong();
    return out;
}

void TFOnline::kadStigne(std::function<void()> fn)
{
    // Runs fn once, at the model's next mirno signal. Call it before starting the reload, or that
    // signal could be missed. The connection lives on the heap because the lambda needs it to
    // disconnect itself; with the form as context, Qt drops the call if the form is gone.
    auto* veza = new QMetaObject::Connection;
    *veza = connect(m_model, &ui::ServerModel::mirno, this, [veza, fn = std::move(fn)] {
        // Disconnected before fn runs, so a reload started by fn does not call it a second time.
        QObject::disconnect(*veza);
        delete veza;
        fn();
    });
}

void TFOnline::postaviRed(int row)
{
    // Callers may pass -1 or a row past the end, for instance after the list became empty; the
    // selection is then left alone.
    if (row < 0 || row >= m_model->rowCount()) return;
    const QModelIndex i = m_prikaz->index(row, 0);
    grid->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(i);
}

// ---------------------------------------------------------------- commands

void TFOnline::OsvjeziListuArtikala()
{
    m_model->osvjezi();
}

void TFOnline::Osvjezi()
{
    OsvjeziListuArtikala();
    common::OslobodiMemoriju();
}

void TFOnline::UcitajSve()
{
    m_filtrirano = false;
    // Emptied before the filter row is cleared, so that a filter rebuilt by that clearing starts
    // from nothing.
    m_osnovni = {};
    grid->redFiltra()->ocisti();
    // Dropping the filter and refreshing are held together, so they cause one read instead of two.
    m_model->pocniIzmjene();
    m_model->ocistiFilter();
    m_model->osvjezi();
    m_model->zavrsiIzmjene();
    common::OslobodiMemoriju();
}

void TFOnline::varijante(bool prikazi)
{
    // The model's extra condition, given to it in modelArtikala, holds while the box is clear,
    // hence the negation.
    m_model->ukljuciUvjet(!prikazi);
}

// Esc has two uses: during a search it stops the waiting, otherwise it offers to remove the
// filter. One press does not do both.
void TFOnline::IskljuciFilter()
{
    if (m_trazim) {
        // The answer of the search is not waited for any more; the list stays as it was.
        zavrsiTrazenje();
        m_g.setStatusText(u"Pretraga je prekinuta."_qs);
        return;
    }
    if (!m_filtrirano) return;
    if (!m_g.pitanje(u"Želite li isključiti filtrirana polja?"_qs)) return;
    m_filtrirano = false;
    m_osnovni = {};
    grid->redFiltra()->ocisti();
    m_model->ocistiFilter();
    cxTrazi->clear();
    cxTrazi->setFocus();
}

void TFOnline::zavrsiTrazenje()
{
    // Raising the number makes an answer that is still on its way stale; the query itself is not
    // stopped.
    ++m_pretraga;
    m_trazim = false;
    m_cekanje->sakrij();
}

void TFOnline::Trazi()
{
    const QString upit = cxTrazi->text().trimmed();
    if (upit.isEmpty() || m_trazim) return;
    m_trazim = true;
    // The answer is accepted if this number is still current. Search 1 stopped with Esc raises it
    // to 2 and the next search to 3, so the late answer of search 1 is dropped.
    const quint64 pretraga = ++m_pretraga;
    m_cekanje->prikazi(u"Pretražujem podatke. Pričekajte trenutak!"_qs);
    // In the model's worker, in turn with its reads: the window stays free and Esc stops waiting.
    m_model->uPozadini(
        [upit](db::Connection& veza) -> QVariant {
            // This part runs on the worker's connection and captures just the text by value, so it
            // must not touch the form or its widgets.
            db::StoredProc p(veza, u"PSearch"_qs);
            p.in(u"Upit"_qs, upit);
            const db::ResultSet rs = p.rows();
            QVariantList ids;
            // One id more than the limit is read, to tell a full result from a cut one. With a
            // limit of 10,000, 12,000 hits yield 10,001 ids, which are cut to 10,000 and reported;
            // exactly 10,000 hits pass without a message.
            ids.reserve(std::min(rs.size(), kNajviseNadjenih + 1));
            for (int r = 0; r < rs.size() && r <= kNajviseNadjenih; ++r) ids << rs.value(r, 0).toLongLong();
            return ids;
        },
        this,
        [this, upit, pretraga](const QVariant& rezultat, const QString& greska) {
            if (pretraga != m_pretraga) return;
            zavrsiTrazenje();
            if (!greska.isEmpty()) {
                m_g.upozorenje(greska);
                return;
            }
            QVariantList ids = rezultat.toList();
            // Without a hit, the current filter and list stay in place.
            if (ids.isEmpty()) {
                m_g.obavijest(u"Nije pronađen niti jedan artikl za upit \""_qs + upit + u"\"!"_qs);
                return;
            }
            const bool odrezano = ids.size() > kNajviseNadjenih;
            if (odrezano) ids.resize(kNajviseNadjenih);
            zamijeniFilter(ui::ServerModel::Filter().kljucevi(ids));
            if (odrezano) m_g.obavijest(u"Prikazano je prvih 10.000 pronađenih artikala."_qs);
        });
}

void TFOnline::Dodaj()
{
    if (m_prava.Dodaj != 1) return;
    try {
        // pravaNaredbe is a single value shared through the context, so this form's own rights are
        // put there before the card opens.
        m_g.pravaNaredbe() = m_prava;
        TFArtikl::dodajArtikl(m_g, this);
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
    // Registered ahead of the reload, because the row count is right only after it. For an empty
    // list this gives -1, which postaviRed ignores.
    kadStigne([this] { postaviRed(m_model->rowCount() - 1); });
    OsvjeziListuArtikala();
}

void TFOnline::Izmjena()
{
    if (!m_izmjena) return;
    const QModelIndex tekuci = grid->currentIndex();
    // A current cell can remain after the selection was cleared, so both are required.
    if (!tekuci.isValid() || !grid->selectionModel()->hasSelection()) return;
    const QVariant id = m_model->kljuc(tekuci.row());
    if (!id.isValid()) return;
    try {
        if (!m_g.podaci()->imaArtikala()) return;
        m_g.pravaNaredbe() = m_prava;
        TFArtikl::urediArtikl(m_g, id, this);
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
    // Gone or changed: the list shows it as the database has it now.
    OsvjeziListuArtikala();
}

void TFOnline::Obrisi()
{
    if (m_radi || m_prava.Obrisi != 1 || !imaOdabir()) return;
    grid->setFocus();
    // The focused row is remembered, or the first row of the first selected range when no cell is
    // current.
    const int red = grid->currentIndex().isValid() ? grid->currentIndex().row()
                                                   : ui::odabraniRasponi(grid->selectionModel()->selection()).value(0).first;
    // Read before anything is deleted, as afterwards the same row number may stand for another
    // article.
    const QVariant zapamceni = m_model->kljuc(red);
    // Whatever the answer: the list read again, back to the remembered article, else to the same row.
    const auto osvjezi = [this, red, zapamceni](int) {
        kadStigne([this, red, zapamceni] {
            const int r = m_model->red(zapamceni);
            // When the last of ten rows, number 9, is deleted, nine remain and min(9, 8) puts the
            // cursor on the new last row.
            postaviRed(r >= 0 ? r : std::min(red, m_model->rowCount() - 1));
        });
        OsvjeziListuArtikala();
    };
    if (!m_g.pitanje(u"Oprez! Želite li obrisati odabrane stavke?"_qs)) {
        osvjezi(0);
        return;
    }
    // Filled right before the call, since the engine takes its target from these members and
    // empties them.
    KojaTabela = u"Artikli"_qs;
    KeyField = u"Id"_qs;
    MyBatchDelete(osvjezi);
}

void TFOnline::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Later shows, such as a return to this tab, keep the filter and the cursor where they were.
    if (m_prikazana) return;
    // The first show: the option captions, the engine's table, no filter, the cursor in the search box.
    m_prikazana = true;
    KojaTabela.clear();
    ucitajNaslove();
    m_izbornik->prikazano(&m_g.postavke());
    if (m_filtrirano) {
        m_osnovni = {};
        grid->redFiltra()->ocisti();
        m_filtrirano = false;
        m_model->ocistiFilter();
    }
    cxTrazi->setFocus();
}

bool TFOnline::eventFilter(QObject* o, QEvent* e)
{
    if (o == grid && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Izmjena();
            // Reported as handled, so the grid does not react to Enter as well.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace catalog

namespace catalog {

// ---------------------------------------------------------------- the bulk engine

namespace {

QList<qint64> brojevi(const QVariantList& kljucevi)
{
    QList<qint64> out;
    out.reserve(kljucevi.size());
    for (const QVariant& k : kljucevi) out << k.toLongLong();
    return out;
}

}  // namespace

bool TFOnline::imaOdabir() const
{
    return grid->selectionModel()->hasSelection() && m_g.podaci()->imaArtikala();
}

// Keeps the target of one command from being carried over into the next.
void TFOnline::isprazniUlaze()
{
    KojaTabela.clear();
    KojePolje.clear();
    KeyField.clear();
    KojaVrijednost.clear();
}

void TFOnline::masovno(const ui::ServerModel::OdabirPtr& odabir, ui::ServerModel::Posao posao,
                       std::function<void(int, const QVariantList&)> gotovo)
{
    // The form is disabled until the answer comes, but shortcuts of the whole program and menus
    // can still call in, so the commands check m_radi too.
    m_radi = true;
    setEnabled(false);
    m_g.cekanje(true);
    m_model->izvrsiNadOdabirom(odabir, std::move(posao), this,
                               [this, gotovo = std::move(gotovo)](const QVariant& n, const QVariantList& kljucevi, const QString& greska) {
                                   m_g.cekanje(false);
                                   // The form is usable again before gotovo runs, because the
                                   // callbacks set the focus and start a reload, and may start
                                   // another job. They get the number of changed rows, or -1 after
                                   // an error that has already been shown.
                                   setEnabled(true);
                                   m_radi = false;
                                   if (!greska.isEmpty()) m_g.upozorenje(greska);
                                   gotovo(greska.isEmpty() ? n.toInt() : -1, kljucevi);
                               });
}

void TFOnline::MyBatchExec(std::function<void(int)> gotovo)
{
    // A call the guards stop changes nothing, its inputs included.
    if (m_radi || !m_izmjena || !imaOdabir()) {
        if (gotovo) gotovo(-1);
        return;
    }
    // Copied because the job runs later, when the members are already empty; the lambda captures
    // these copies, not the form.
    const QString tablica = KojaTabela, stupac = KojePolje, kljuc = KeyField, vrijednost = KojaVrijednost;
    isprazniUlaze();
    // Decided now, since the reload clears the selection and with it the shared count. Large
    // selections are not restored, which spares looking up all their rows.
    const bool ponovo = m_g.stanje().OdabranoArtikla < kPonovniOdabir;
    masovno(
        grid->odabir()->trenutni(),
        [=](db::Connection& veza, const QVariantList& kljucevi) {
            return data::postaviStupac(veza, data::tekstOdabira(brojevi(kljucevi)), tablica, stupac, kljuc, vrijednost);
        },
        [this, ponovo, gotovo](int n, const QVariantList& kljucevi) {
            if (n >= 0) m_g.setStatusText(u"Izmijenjeno redaka: %1"_qs.arg(brojKao(n)));
            if (ponovo && n >= 0) {
                m_ponovniOdabir = kljucevi;
                // Must precede the refresh below, whose end triggers it. After a failed job the
                // selection is not restored, but the list is still read again.
                kadStigne([this] { ponovoOdaberi(); });
            }
            OsvjeziListuArtikala();
            common::OslobodiMemoriju();
            if (gotovo) gotovo(n);
        });
}

void TFOnline::ponovoOdaberi()
{
    // Where the rows are now, found by key: a row the change moved is selected where it went,
    // one that left the list is skipped.
    m_model->nadjiRedove(m_ponovniOdabir, this, [this](const QList<int>& redovi) {
        grid->setFocus();
        QItemSelection s;
        int prvi = -1;
        // Rows not found are skipped, and the first one that remains becomes the current row.
        for (int r : redovi) {
            if (r < 0 || r >= m_model->rowCount()) continue;
            if (prvi < 0) prvi = r;
            s.select(m_prikaz->index(r, 0), m_prikaz->index(r, m_prikaz->columnCount() - 1));
        }
        // The whole selection is set in one step, so the footer is recounted once and not for
        // every row.
        grid->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (prvi >= 0) {
            // NoUpdate moves the current cell without touching the selection just made.
            grid->selectionModel()->setCurrentIndex(m_prikaz->index(prvi, 0), QItemSelectionModel::NoUpdate);
            grid->scrollTo(m_prikaz->index(prvi, 0));
        }
    });
}

// Does not reload the list itself; a caller that deletes articles does so in gotovo, as Obrisi
// does. A call stopped by the guard still answers with -1 and leaves the inputs as they are.
void TFOnline::MyBatchDelete(std::function<void(int)> gotovo)
{
    if (m_radi || !grid->selectionModel()->hasSelection()) {
        if (gotovo) gotovo(-1);
        return;
    }
    const QString tablica = KojaTabela, kljuc = KeyField;
    isprazniUlaze();
    masovno(
        grid->odabir()->trenutni(),
        [=](db::Connection& veza, const QVariantList& kljucevi) {
            return data::obrisiRetke(veza, data::tekstOdabira(brojevi(kljucevi)), tablica, kljuc);
        },
        [this, gotovo, artikli = tablica.isEmpty() || tablica.compare(u"Artikli"_qs, Qt::CaseInsensitive) == 0](int n, const QVariantList&) {
            if (n >= 0) m_g.setStatusText((artikli ? u"Obrisano artikala: %1"_qs : u"Obrisano redaka: %1"_qs).arg(brojKao(n)));
            if (gotovo) gotovo(n);
        });
}

void TFOnline::PregledPolja()
{
    // The shortcut reaches the whole program, so the command checks that this form is the current
    // tab.
    if (!m_izmjena || !m_g.trenutniTab(this)) return;
    const QModelIndex i = grid->currentIndex();
    if (!i.isValid() || !m_model->kljuc(i.row()).isValid()) return;
    m_g.obavijest(u"Pregled svih polja artikla još nije dostupan u ovoj verziji programa."_qs);
}

void TFOnline::SlikaArtikla()
{
    // One picture window at a time; the key does nothing while it is open.
    if (catalog_detail::TFSlika::otvoren()) return;
    const QModelIndex i = grid->currentIndex();
    const QVariant sifra = i.isValid() ? m_model->vrijednost(i.row(), u"sifra1"_qs) : QVariant();
    if (!sifra.isValid()) return;
    QString slika;
    // Waiting is switched off on each way out: after an error, without a picture, and once the
    // download has ended.
    m_g.cekanje(true);
    try {
        db::StoredProc p(m_g.podaci()->Baza, u"PSlike"_qs);
        p.in(u"kojasifra"_qs, sifra.toString());
        const db::ResultSet rs = p.rows();
        if (!rs.isEmpty()) slika = rs.value(0, u"Slika"_qs).toString();
    } catch (const db::DbError& e) {
        m_g.cekanje(false);
        m_g.upozorenje(e.message());
        return;
    }
    if (slika.isEmpty()) {
        m_g.cekanje(false);
        m_g.obavijest(u"Ovaj proizvod nema sliku ili sliku nije moguće učitat!"_qs);
        return;
    }
    // The first picture, big; a failed download shows nothing.
    const QString adresa = m_g.session().WebUrl + u"/slike/velike/"_qs + slika.toLower();
    // The file name is asked for in small letters, so AB1.JPG becomes ab1.jpg.
    const QPixmap p = catalog_detail::TFSlika::preuzmi(adresa);
    m_g.cekanje(false);
    if (!p.isNull()) catalog_detail::TFSlika::prikazi(m_g.prozor(), p, slika, adresa);
}

void TFOnline::UkljuciUredjivanje()
{
    if (!m_izmjena) return;
    // The same keys switch it off again.
    if (m_prikaz->uredjivanje) {
        m_prikaz->uredjivanje = false;
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_g.setStatusText(u"Uređivanje u tablici je isključeno."_qs);
        return;
    }
    m_prikaz->uredjivanje = true;
    // The proxy hands over an edited cell here, and it is stored by the same path as a bulk
    // change. The job gets a snapshot of this single row, so other selected rows keep their
    // values.
    m_prikaz->upis = [this](int row, int stupac, const QString& polje, const QString& vrijednost) {
        if (m_radi) return;
        masovno(
            m_model->snimiOdabir({{row, row}}),
            [=](db::Connection& veza, const QVariantList& kljucevi) {
                return data::postaviStupac(veza, data::tekstOdabira(brojevi(kljucevi)), u"Artikli"_qs, polje, u"Id"_qs, vrijednost);
            },
            // The edited cell stays in view: the grid keeps its column, not the one focused before.
            [this, row, stupac](int, const QVariantList&) {
                // Waits for the reload, which follows a failed write too, so the cell shows what
                // the database holds.
                kadStigne([this, row, stupac] { grid->setCurrentIndex(m_prikaz->index(row, stupac)); });
                OsvjeziListuArtikala();
            });
    };
    grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_g.setStatusText(u"Uređivanje u tablici je uključeno."_qs);
}

// Deletes rows of a dependent table whose ArtiklId is among the selected articles; the articles
// themselves stay. No callback is passed, so the list is not read again.
void TFOnline::ObrisiPodredene(const QString& tablica)
{
    if (m_radi || !imaOdabir()) return;
    if (!m_g.pitanje(u"Oprez! Želite li nastaviti sa obradom?"_qs)) return;
    KojaTabela = tablica;
    KeyField = u"ArtiklId"_qs;
    MyBatchDelete();
}

}  // namespace catalog
