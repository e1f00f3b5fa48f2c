/*
 * Lists the carts that have not become orders, with the articles of the focused cart below, and
 * turns a cart into an order or deletes it. Both grids are read-only models over the shared
 * CartHead and CartItem datasets, and the commands act on CartHead's current record, however many
 * rows are selected. The datasets are opened by prikazan or osvjezi, not by the constructor. Work
 * on the carts runs through ui::pokusaj between cekanje(true) and cekanje(false); the refreshed
 * datasets then signal podnozje, which recounts the footer. The abandoned-cart dialog gets rights
 * of its own, read when it is opened.
 */
#include "orders/Kosarice.h"

#include "data/Data.h"
#include "data/Narudzbe.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "db/DatasetModel.h"
#include "db/Errors.h"
#include "orders/NapustenaKosarica.h"
#include "shell/Alati.h"
#include "ui/Kontekst.h"
#include "ui/Odabir.h"
#include "ui/Pokusaj.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace orders {

using db::Dataset;

namespace {

// One grid column. polje is the dataset field and the key for caption and value; a column is shown
// unless skriven is given as true.
struct StupacKosarice {
    const char* polje;
    const char* naslov;
    bool skriven = false;
};

// The carts' columns: shown, then those the grid hides.
const QList<StupacKosarice>& stupciKosarica()
{
    // The position in this list is also the grid column number: the constructor hides column i by
    // the skriven flag of entry i. A hidden column therefore still has to be among the model's
    // visible fields.
    static const QList<StupacKosarice> s{
        {"id", "Id"}, {"TrgovinaNaziv", "Trgovina"}, {"Created", "Datum narudžbe"}, {"WholeSale", "Vele"},
        {"Korisnik", "Korisnik"}, {"Email", "Email"}, {"DTel", "Telefon"}, {"Ukupno", "Ukupno"},
        {"CustomerPopust", "Popust"}, {"Dostava", "Iznos dostave"}, {"DostavaNaziv", "Dostava"}, {"Opcija", "Iznos opcije"},
        {"PlacanjeNaziv", "Vrsta plaćanja"}, {"SveUkupno", "Sveukupno"},
        {"PorezOsnovica", "Osnovica poreza", true}, {"PorezIznos", "Iznos poreza", true}, {"Bon", "Popust bon", true},
        {"Points", "Bodovi", true}, {"OpcijaNaziv", "Opcija narudžbe", true}, {"PlacanjePopust", "Pl. popust", true},
        {"UkupnaTezina", "Težina pak.", true}, {"TipRacuna", "R1", true}, {"Digital", "Digital", true}, {"Rate", "Rate", true}};
    return s;
}

const QList<StupacKosarice>& stupciStavki()
{
    // These columns leave out skriven, so all of them are shown.
    static const QList<StupacKosarice> s{{"Created", "Datum"},       {"Sifra", "Šifra"},         {"Artikl", "Artikl"},
                                 {"Price", "Cijena"},        {"Kolicina", "Količina"},   {"Popust", "Popust"},
                                 {"Ukupno", "Ukupno"},       {"PorezPosto", "Porez %"},  {"PorezIznos", "Porez Iznos"},
                                 {"PorezOsnovica", "Osnovica"}};
    return s;
}

// A read-only grid of the dataset's columns with their captions; the dates and money as the
// user reads them.
class KosaricaModel : public db::DatasetModel {
public:
    KosaricaModel(Dataset* ds, const QList<StupacKosarice>& stupci, QObject* parent) : db::DatasetModel(ds, parent)
    {
        // The field list is passed on in the order of the table above, which keeps column numbers
        // and table positions the same.
        QStringList polja;
        for (const StupacKosarice& s : stupci) {
            polja << QString::fromUtf8(s.polje);
            setCaption(QString::fromUtf8(s.polje), QString::fromUtf8(s.naslov));
        }
        setVisibleFields(polja);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // For display the raw edit value is fetched instead of the base model's text, because the
        // tests below need the real type: a number already turned into text would miss the
        // two-decimal format. Other roles pass through untouched.
        const QVariant v = db::DatasetModel::data(index, role == Qt::DisplayRole ? Qt::EditRole : role);
        if (role != Qt::DisplayRole || v.isNull()) return v;
        const QString polje = fieldAt(index.column());
        if (polje == u"Created"_qs) {
            const QDateTime t = data::datumVrijeme(v);
            // A value that cannot be read as a date is shown as it came, so bad data stays visible
            // instead of leaving an empty cell.
            return t.isValid() ? t.toString(u"dd.MM.yyyy HH:mm"_qs) : v;
        }
        // Money follows Croatian rules whatever the system locale is: 1234.5 is shown as 1.234,50.
        // The choice rests on the value's type, so whole-number fields such as an id keep their
        // plain form.
        if (v.typeId() == QMetaType::Double) return QLocale(QLocale::Croatian, QLocale::Croatia).toString(v.toDouble(), 'f', 2);
        return v;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override { return db::DatasetModel::flags(index) & ~Qt::ItemIsEditable; }
};

// Shared setup of both grids: whole rows are selected, cells are not edited and sorting is off, so
// a click on a header does not reorder the rows.
QTableView* gridKosarica(QWidget* roditelj, const QString& ime)
{
    auto* t = new QTableView(roditelj);
    t->setObjectName(ime);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->setSortingEnabled(false);
    return t;
}

// Sums a field by row number without moving the dataset's current record, on which the commands
// depend. A closed dataset or a missing field gives 0, and a null value adds 0.
double zbrojPolja(const Dataset& ds, const QString& polje)
{
    double z = 0;
    if (!ds.isOpen() || !ds.hasField(polje)) return z;
    for (int r = 0; r < ds.recordCount(); ++r) z += ds.valueAt(r, polje).toDouble();
    return z;
}

// The same format as the money cells of the grid, so a footer total reads like its column: 0
// becomes 0,00.
QString iznosKosarice(double v)
{
    return QLocale(QLocale::Croatian, QLocale::Croatia).toString(v, 'f', 2);
}

}  // namespace

TabKosarica::TabKosarica(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent) : QWidget(parent), m_g(g), m_prava(prava)
{
    setObjectName(u"TabKosarica"_qs);
    setWindowTitle(u"  Pregled nezavršenih narudžbi  "_qs);
    // The data module has to exist before podaci() is dereferenced on the next line.
    g.kreirajDataModule();
    data::TFData& d = *g.podaci();

    auto* traka = new QHBoxLayout;
    const auto gumb = [this, traka](const QString& tekst, const QString& ime) {
        auto* b = new QPushButton(tekst, this);
        b->setObjectName(ime);
        // Without this the button could react to Enter as the default button when the tab sits in
        // a dialog.
        b->setAutoDefault(false);
        traka->addWidget(b);
        return b;
    };
    cxKreiraj = gumb(u"Kreiraj narudžbu"_qs, u"cxKreiraj"_qs);
    cxObrisi = gumb(u"Obriši"_qs, u"cxObrisi"_qs);
    cxOsvjezi = gumb(u"Osvježi prikaz"_qs, u"cxOsvjezi"_qs);
    cxNapustena = gumb(u"Napuštena košarica"_qs, u"cxNapustena"_qs);
    traka->addStretch(1);
    connect(cxKreiraj, &QPushButton::clicked, this, &TabKosarica::kreirajNarudzbu);
    connect(cxObrisi, &QPushButton::clicked, this, &TabKosarica::obrisi);
    connect(cxOsvjezi, &QPushButton::clicked, this, &TabKosarica::osvjezi);
    connect(cxNapustena, &QPushButton::clicked, this, &TabKosarica::napustenaKosarica);

    head = gridKosarica(this, u"head"_qs);
    head->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* mHead = new KosaricaModel(d.CartHead, stupciKosarica(), this);
    // The commands read the focused cart from CartHead itself, so they rely on this link between
    // the grid's row and the dataset's record. The callback shows the error texts it is given as
    // warnings.
    ui::pratiRed(head, mHead, [&g](const QString& t) { g.upozorenje(t); });
    // Done after the model is attached, since the header has no sections to hide before that.
    for (int i = 0; i < stupciKosarica().size(); ++i) head->setColumnHidden(i, stupciKosarica().at(i).skriven);

    item = gridKosarica(this, u"item"_qs);
    item->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* mItem = new KosaricaModel(d.CartItem, stupciStavki(), this);
    ui::pratiRed(item, mItem, [&g](const QString& t) { g.upozorenje(t); });

    const auto oznaka = [this](const QString& ime) {
        auto* l = new QLabel(u"0"_qs, this);
        l->setObjectName(ime);
        return l;
    };
    cxBroj = oznaka(u"cxBroj"_qs);
    cxSveukupno = oznaka(u"cxSveukupno"_qs);
    cxBrojStavki = oznaka(u"cxBrojStavki"_qs);
    cxUkupnoStavki = oznaka(u"cxUkupnoStavki"_qs);
    const auto podnozjeGrida = [this](QTableView* t, QLabel* broj, const QString& oznakaZbroja, QLabel* zbroj) {
        auto* w = new QWidget(this);
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(t, 1);
        auto* p = new QHBoxLayout;
        p->addWidget(new QLabel(u"Broj:"_qs, w));
        p->addWidget(broj);
        p->addSpacing(20);
        p->addWidget(new QLabel(oznakaZbroja, w));
        p->addWidget(zbroj);
        p->addStretch(1);
        l->addLayout(p);
        return w;
    };
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(podnozjeGrida(head, cxBroj, u"Sveukupno:"_qs, cxSveukupno));
    split->addWidget(podnozjeGrida(item, cxBrojStavki, u"Ukupno:"_qs, cxUkupnoStavki));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addLayout(traka);
    l->addWidget(split, 1);

    // The menu of the rows and of the grid.
    izbornik = new QMenu(this);
    izbornik->setObjectName(u"PopKosarica"_qs);
    connect(izbornik->addAction(u"Kopiraj Email adresu"_qs), &QAction::triggered, this, [this] { kopiraj(u"Email"_qs); });
    connect(izbornik->addAction(u"Kopiraj naziv korisnika"_qs), &QAction::triggered, this, [this] { kopiraj(u"Korisnik"_qs); });
    connect(izbornik->addAction(u"Kopiraj broj telefona"_qs), &QAction::triggered, this, [this] { kopiraj(u"DTel"_qs); });
    izbornik->addSeparator();
    KreirajNarudzbu = izbornik->addAction(u"Kreiraj narudžbu"_qs);
    ObrisiNarudzbu = izbornik->addAction(u"Obriši narudžbu"_qs);
    izbornik->addSeparator();
    connect(izbornik->addAction(u"Osvježi prikaz"_qs), &QAction::triggered, this, &TabKosarica::osvjezi);
    connect(KreirajNarudzbu, &QAction::triggered, this, &TabKosarica::kreirajNarudzbu);
    connect(ObrisiNarudzbu, &QAction::triggered, this, &TabKosarica::obrisi);
    head->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, because the table is a scroll area; mapping it
    // from the table itself would shift the menu by the header's size.
    connect(head, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { izbornik->popup(head->viewport()->mapToGlobal(p)); });

    // Button and menu item share one right. The commands test it again themselves, so a call from
    // elsewhere is bound by it too.
    cxKreiraj->setEnabled(prava.Dodaj == 1);
    KreirajNarudzbu->setEnabled(prava.Dodaj == 1);
    cxObrisi->setEnabled(prava.Obrisi == 1);
    ObrisiNarudzbu->setEnabled(prava.Obrisi == 1);

    // Opening, refreshing, inserting and removing rows in either dataset changes the footer. One
    // slot recounts both halves, so it does not matter which dataset sent the signal.
    for (Dataset* x : {d.CartHead, d.CartItem}) {
        connect(x, &Dataset::modelReset, this, &TabKosarica::podnozje);
        connect(x, &Dataset::rowsRemoved, this, &TabKosarica::podnozje);
        connect(x, &Dataset::rowsInserted, this, &TabKosarica::podnozje);
    }
    podnozje();
}

TabKosarica::~TabKosarica() = default;

// Closed datasets count as 0 rows and 0,00, which is what the constructor's first call shows
// before the tab has been opened.
void TabKosarica::podnozje()
{
    const data::TFData* d = m_g.podaci();
    if (!d) return;
    const Dataset& h = *d->CartHead;
    const Dataset& i = *d->CartItem;
    cxBroj->setText(QString::number(h.isOpen() ? h.recordCount() : 0));
    cxSveukupno->setText(iznosKosarice(zbrojPolja(h, u"SveUkupno"_qs)));
    cxBrojStavki->setText(QString::number(i.isOpen() ? i.recordCount() : 0));
    cxUkupnoStavki->setText(iznosKosarice(zbrojPolja(i, u"Ukupno"_qs)));
}

// Does nothing once the carts are open, so a later call keeps the focused row. The carts are
// opened before their articles, and an error ends the attempt inside pokusaj, so the wait state is
// switched off in either case.
void TabKosarica::prikazan()
{
    data::TFData& d = *m_g.podaci();
    if (d.CartHead->isOpen()) return;
    m_g.cekanje(true);
    ui::pokusaj(m_g, [&] {
        d.CartHead->open();
        data::otvori(*d.CartItem);
    });
    m_g.cekanje(false);
    head->resizeColumnsToContents();
    item->resizeColumnsToContents();
}

// A dataset that is still closed is opened instead of refreshed, so this also works before
// prikazan or after an attempt that failed halfway.
void TabKosarica::osvjezi()
{
    data::TFData& d = *m_g.podaci();
    m_g.cekanje(true);
    ui::pokusaj(m_g, [&] {
        if (d.CartHead->isOpen()) d.CartHead->refresh();
        else d.CartHead->open();
        if (d.CartItem->isOpen()) d.CartItem->refresh();
        else d.CartItem->open();
    });
    m_g.cekanje(false);
}

// Both sides have to agree: the dataset needs a current record and the grid a selection. A record
// can be current with nothing selected, and then the commands do nothing.
bool TabKosarica::imaOdabranu() const
{
    const Dataset& h = *m_g.podaci()->CartHead;
    return h.isOpen() && !h.isEmpty() && h.recNo() >= 0 && head->selectionModel() && head->selectionModel()->hasSelection();
}

void TabKosarica::kreirajNarudzbu()
{
    if (m_prava.Dodaj != 1 || !imaOdabranu()) return;
    data::TFData& d = *m_g.podaci();
    // A cart without articles is refused, so no order without lines is made from it.
    if (!d.CartItem->isOpen() || d.CartItem->isEmpty()) return;
    // The focused cart only, however many are selected.
    const QVariant userId = d.CartHead->value(u"User_Id"_qs);
    // Both ids are read before the work starts, because the refresh inside it reloads CartHead and
    // the current record may then be another cart.
    const QVariant webId = d.CartHead->value(u"WebKorisnikId"_qs);
    m_g.cekanje(true);
    const bool ok = ui::pokusaj(m_g, [&] {
        data::kosaricaUNarudzbu(d.Baza, userId, webId);
        d.CartHead->refresh();
        // The order datasets are refreshed when some form has them open; closed ones are left
        // closed.
        if (d.OrderHead->isOpen()) d.OrderHead->refresh();
        if (d.OrderItem->isOpen()) d.OrderItem->refresh();
    });
    m_g.cekanje(false);
    if (!ok) return;
    // Reached only after the whole block succeeded, so the order list is not told of an order that
    // was not created.
    emit narudzbaKreirana();
    m_g.obavijest(u"Narudžba je kreirana!"_qs);
}

void TabKosarica::obrisi()
{
    if (m_prava.Obrisi != 1 || !imaOdabranu()) return;
    data::TFData& d = *m_g.podaci();
    // The ids are taken before the question, so the cart that is deleted is the one the question
    // names.
    const QVariant userId = d.CartHead->value(u"User_Id"_qs);
    const QVariant webId = d.CartHead->value(u"WebKorisnikId"_qs);
    if (!m_g.pitanje(u"Želite li obrisati narudžbu kupca "_qs + d.CartHead->value(u"Korisnik"_qs).toString() + u'?')) return;
    m_g.cekanje(true);
    ui::pokusaj(m_g, [&] {
        data::obrisiKosaricu(d.Baza, userId, webId);
        d.CartHead->refresh();
    });
    m_g.cekanje(false);
}

// Copies the field as plain text; a null field puts an empty text on the clipboard.
void TabKosarica::kopiraj(const QString& polje)
{
    if (!imaOdabranu()) return;
    QGuiApplication::clipboard()->setText(m_g.podaci()->CartHead->value(polje).toString());
}

ui::Prava TabKosarica::pravaNapustene(ui::Kontekst& g)
{
    ui::Prava p;
    Dataset& t = *g.podaci()->TraziMenu;
    // TraziMenu is shared, so it is closed before the parameters are changed and closed again
    // after the read. When no row is found, p keeps its initial values.
    t.close();
    t.setParam(u"Idg"_qs, kPomocNapustene);
    t.setParam(u"UserId"_qs, g.session().Iduser);
    t.open();
    if (!t.isEmpty()) {
        t.first();
        p.Ulaz = t.value(u"Ulaz"_qs).toInt();
        p.Dodaj = t.value(u"Dodaj"_qs).toInt();
        p.Izmjeni = t.value(u"Izmjeni"_qs).toInt();
        p.Obrisi = t.value(u"Obrisi"_qs).toInt();
    }
    t.close();
    return p;
}

void TabKosarica::napustenaKosarica()
{
    // The rules have rights of their own; they go to this dialog only.
    ui::Prava p;
    // Three steps in order: read the rights, check Ulaz, open the rules. A failure at any of them
    // ends the command before the dialog is built.
    if (!ui::pokusaj(m_g, [&] { p = pravaNapustene(m_g); })) return;
    if (p.Ulaz != 1) {
        m_g.upozorenje(shell::NemaPravaTekst());
        return;
    }
    if (!ui::pokusaj(m_g, [&] { data::otvori(*m_g.podaci2()->AbandonedCart); })) return;
    TFAbandonedCart dlg(m_g, p, this);
    dlg.exec();
}

}  // namespace orders
