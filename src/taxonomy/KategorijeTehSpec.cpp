/*
 * Attaches technical-specification groups to the current category, and removes, copies and flags
 * them through shared datasets and stored procedures. The tab reads the category from Kategorije
 * and shows its groups from TehSpecKate. For adding and copying it first opens the needed dataset,
 * then runs a modal dialog over it. The group dialog hands the chosen ids back to the tab, which
 * stores them, while the tree dialog calls the copying procedure itself. A PodkateId above 0 marks
 * a subcategory, and that test decides which operations are allowed.
 */
#include "taxonomy/KategorijeTehSpec.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "taxonomy/MrezaZastavica.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace taxonomy {

namespace {

const QString kSamoPodkategorija = QStringLiteral(
    "Greška! Tehničku specifikaciju možete dodati jedino na podkategoriju!\n\r\n\rIzaberite podkategoriju sa lijeve strane.");

// Both roles are stored in column 0 of each tree item, so that accepting a node needs only the
// item and not the dataset row it came from.
constexpr int kUlogaKateId = Qt::UserRole + 1;
constexpr int kUlogaPodkateId = Qt::UserRole + 2;

// The SQL-wait cursor of the context for a scope.
class Cekanje {
public:
    explicit Cekanje(ui::Kontekst& g) : m_g(g) { m_g.cekanje(true); }
    ~Cekanje() { m_g.cekanje(false); }
    // A copy would switch the cursor off a second time when destroyed, so one object stands for
    // one on/off pair.
    Cekanje(const Cekanje&) = delete;
    Cekanje& operator=(const Cekanje&) = delete;

private:
    ui::Kontekst& m_g;
};

// An empty dataset still counts as having a row while it is being edited, which covers the first
// row being typed in. Callers test this before they read a field.
bool imaRed(const db::Dataset& ds)
{
    return ds.isOpen() && (!ds.isEmpty() || ds.isEditing());
}

// A null or closed dataset is skipped, so a refresh never opens one. Errors from refresh go to the
// caller, which therefore calls this inside its own try block.
void osvjeziAkoOtvoren(db::Dataset* ds)
{
    if (ds && ds->isOpen()) ds->refresh();
}

}  // namespace

// ------------------------------------------------------------------------------------- the tab

KategorijaTehSpec::KategorijaTehSpec(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : QWidget(parent), m_g(g), m_prava(prava), m_kat(*g.podaci()->Kategorije), m_ds(*g.podaci2()->TehSpecKate)
{
    // Both datasets are bound as references in the initialiser list, so they must exist before the
    // tab is built and outlive it.
    setObjectName(QStringLiteral("KategorijaTehSpec"));
    auto* l = new QVBoxLayout(this);
    // The same names serve as field names, as column titles and as the model's flag list. A flag
    // added here gets its column through the loop below.
    const QStringList zastavice{QStringLiteral("Filter"), QStringLiteral("Active"), QStringLiteral("Tag"),
                                QStringLiteral("Show"), QStringLiteral("Opcija1"), QStringLiteral("Opcija2")};
    QList<std::pair<QString, QString>> stupci{{QStringLiteral("Naziv"), QStringLiteral("Naziv")}};
    for (const QString& z : zastavice) stupci.append({z, z});
    // DispOrd is added after the loop because it is not one of the flags; the model gets it in a
    // list of its own.
    stupci.append({QStringLiteral("DispOrd"), QStringLiteral("Disp Ord")});
    auto* model = new ZastaviceModel(&m_ds, stupci, zastavice, {QStringLiteral("DispOrd")}, this);
    grid = mrezaZastavica(QStringLiteral("TehSpecKate"), model, this);
    connect(model, &db::DatasetModel::editFailed, this, [this](const QString& t) { m_g.upozorenje(t); });
    l->addWidget(grid, 1);

    auto* gumbi = new QHBoxLayout;
    Dodaj = new QPushButton(QStringLiteral("Dodaj"), this);
    Dodaj->setObjectName(QStringLiteral("Dodaj"));
    Obrisi = new QPushButton(QStringLiteral("Obriši"), this);
    Obrisi->setObjectName(QStringLiteral("Obrisi"));
    Obrade = new QPushButton(QStringLiteral("Obrade"), this);
    Obrade->setObjectName(QStringLiteral("Obrade"));
    menu = new QMenu(Obrade);
    Kopiraj = menu->addAction(QStringLiteral("Postavi Teh. Spec. iz druge podkategorije"));
    UkljuciFilter = menu->addAction(QStringLiteral("Uključi filter Teh. spec za ovu kategoriju"));
    IskljuciFilter = menu->addAction(QStringLiteral("Isključi filter Teh. spec za ovu kategoriju"));
    menu->addSeparator();
    PostaviTag = menu->addAction(QStringLiteral("Postavi Tag za čitavu kategoriju sa označene potkategorije"));
    PostaviShow = menu->addAction(QStringLiteral("Postavi Show za čitavu kategoriju sa označene potkategorije"));
    PostaviFilter = menu->addAction(QStringLiteral("Postavi Filter Teh. spec za čitavu kategoriju sa označene potkategorije"));
    Obrade->setMenu(menu);
    gumbi->addWidget(Dodaj);
    gumbi->addWidget(Obrisi);
    gumbi->addWidget(Obrade);
    gumbi->addStretch(1);
    l->addLayout(gumbi);

    // The filter items are worked out at each opening of the menu, since the current category can
    // change while the tab exists.
    connect(menu, &QMenu::aboutToShow, this, &KategorijaTehSpec::obradeOtvorene);
    connect(Dodaj, &QPushButton::clicked, this, &KategorijaTehSpec::dodaj);
    connect(Obrisi, &QPushButton::clicked, this, &KategorijaTehSpec::obrisi);
    connect(Kopiraj, &QAction::triggered, this, &KategorijaTehSpec::kopiraj);
    connect(UkljuciFilter, &QAction::triggered, this, [this] { filter(true); });
    connect(IskljuciFilter, &QAction::triggered, this, [this] { filter(false); });
    connect(PostaviTag, &QAction::triggered, this, [this] { zaCijeluKategoriju(Zastavica::Tag); });
    connect(PostaviShow, &QAction::triggered, this, [this] { zaCijeluKategoriju(Zastavica::Show); });
    connect(PostaviFilter, &QAction::triggered, this, [this] { zaCijeluKategoriju(Zastavica::Filter); });

    // Only the value 1 grants a right. Obrade carries the whole menu, so without the right to
    // change, none of its items can be reached from the button.
    Dodaj->setEnabled(prava.Dodaj == 1);
    Obrisi->setEnabled(prava.Obrisi == 1);
    grid->setEnabled(prava.Izmjeni == 1);
    Obrade->setEnabled(prava.Izmjeni == 1);
}

void KategorijaTehSpec::obradeOtvorene()
{
    // The row test comes first, so PodkateId is not read without a row. A PodkateId of 0 enables
    // both items; 12 disables them.
    const bool glavna = imaRed(m_kat) && data::polje(m_kat, QStringLiteral("PodkateId")).toInt() <= 0;
    UkljuciFilter->setEnabled(glavna);
    IskljuciFilter->setEnabled(glavna);
}

// A row with KateId 57 and PodkateId 12 gives 57. With PodkateId 0 the user is warned and the
// result is 0; with no row the result is 0 without a message. Callers treat 0 as a reason to stop.
int KategorijaTehSpec::podkategorija()
{
    if (!imaRed(m_kat)) return 0;
    if (data::polje(m_kat, QStringLiteral("PodkateId")).toInt() <= 0) {
        m_g.upozorenje(kSamoPodkategorija);
        return 0;
    }
    return data::polje(m_kat, QStringLiteral("KateId")).toInt();
}

void KategorijaTehSpec::dodaj()
{
    // The right is tested first, so a user without it does not get the subcategory warning.
    if (m_prava.Dodaj != 1 || podkategorija() <= 0) return;
    db::Dataset* grupe = m_g.podaci2()->TehSpecQuery;
    try {
        // The cursor object lives only inside the try block, so the wait cursor is gone before the
        // dialog runs.
        Cekanje c(m_g);
        if (!grupe->isOpen()) grupe->open();
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
        return;
    }
    TFTehSpecOdabir f(m_g, *this, window());
    // The result of the dialog is not needed: its button has already stored the groups through
    // postaviGrupe.
    f.exec();
}

bool KategorijaTehSpec::postaviGrupe(const QList<int>& grupe)
{
    const int kateId = podkategorija();
    if (kateId <= 0 || grupe.isEmpty()) return false;
    bool ok = true;
    {
        Cekanje c(m_g);
        try {
            // All groups or none.
            m_kat.connection()->transaction([&] {
                // An exception from one call leaves the loop and the transaction. With groups 3, 5
                // and 8 and a failure at 5, group 8 is not tried and 3 is not kept.
                for (const int grupa : grupe)
                    db::StoredProc(*m_kat.connection(), QStringLiteral("P_TehSpec_Kate_Insert"))
                        .in(QStringLiteral("KateId"), kateId)
                        .in(QStringLiteral("TehSpecId"), grupa)
                        .exec();
            });
        } catch (const db::DbError& e) {
            m_g.upozorenje(e.message());
            ok = false;
        }
        // The lists are read again after a failure too. A refresh error is reported but leaves
        // `ok` alone, because the result tells only whether the groups were stored.
        try {
            osvjeziAkoOtvoren(&m_ds);
            osvjeziAkoOtvoren(m_g.podaci2()->TehSpecQuery);
        } catch (const db::DbError& e) {
            m_g.upozorenje(e.message());
        }
    }
    return ok;
}

void KategorijaTehSpec::obrisi()
{
    // The right is checked here as well as on the button, since this method is public and can be
    // called without it.
    if (m_prava.Obrisi != 1 || !m_ds.isOpen() || m_ds.isEmpty()) return;
    const QList<int> redovi = odabraniRedovi(grid);
    if (redovi.isEmpty()) return;
    const QString pitanje = redovi.size() == 1
                                ? QStringLiteral("Oprez! Želite li obrisati stavku?")
                                : QStringLiteral("Oprez! Želite li obrisati odabrane stavke (%1)?").arg(redovi.size());
    if (!m_g.pitanje(pitanje)) return;
    // The rows by their keys: what is selected, not where it stands once rows go.
    const QString kljuc = m_ds.keyField();
    QVariantList kljucevi;
    // Say the rows at 1 and 2 have keys 20 and 30: once 20 is removed, 30 stands at 1, and index 2
    // would mean another row.
    for (const int r : redovi) kljucevi << m_ds.valueAt(r, kljuc);
    Cekanje c(m_g);
    // A database error is shown and an Abort ends the deletion without a message. In both cases
    // control goes on to the refresh below.
    try {
        if (m_ds.isEditing()) m_ds.cancel();
        m_ds.connection()->transaction([&] {
            for (const QVariant& k : kljucevi)
                if (m_ds.locate(kljuc, k)) m_ds.remove();
        });
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    } catch (const db::Abort&) {
    }
    // This has its own try block so that the grid is reloaded whether or not the deletion
    // succeeded.
    try {
        m_ds.refresh();
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
}

void KategorijaTehSpec::kopiraj()
{
    const int kateId = podkategorija();
    if (kateId <= 0) return;
    db::Dataset& templ = *m_g.podaci()->KateTemplKate;
    m_g.stanje().FormaKategorije = 1;
    // The guard covers the early return as well as the normal end. It is declared before the
    // dialog, so the dialog is destroyed first and the dataset it was built from is closed
    // afterwards.
    const auto kraj = qScopeGuard([this, &templ] {
        m_g.stanje().FormaKategorije = 0;
        templ.close();
    });
    try {
        Cekanje c(m_g);
        // The dialog fills its tree in its constructor, so the rows must be loaded, and reloaded
        // if already open, before it is created.
        if (templ.isOpen()) templ.refresh();
        else templ.open();
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
        return;
    }
    TFKateTemplPopisKate f(m_g, kateId, window());
    f.exec();
}

void KategorijaTehSpec::filter(bool ukljuci)
{
    // This is the reverse of podkategorija(): only a top category passes, and a subcategory is
    // left without a message. Only switching on asks for confirmation.
    if (!imaRed(m_kat) || data::polje(m_kat, QStringLiteral("PodkateId")).toInt() > 0) return;
    if (ukljuci && !m_g.pitanje(QStringLiteral("Oprez! Želite li uključiti filter tehničkih specifikacija na kategoriji?")))
        return;
    try {
        m_kat.set(QStringLiteral("KateTehFilter"), ukljuci ? 1 : 0);
        // If post throws, the record is not read again; an Abort ends here silently, a database
        // error is shown.
        m_kat.post();
        m_kat.refreshRecord();
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    } catch (const db::Abort&) {
    }
}

void KategorijaTehSpec::zaCijeluKategoriju(Zastavica z)
{
    if (!imaRed(m_kat)) return;
    const QString koja = z == Zastavica::Tag ? QStringLiteral("Tag") : z == Zastavica::Show ? QStringLiteral("Show")
                                                                                             : QStringLiteral("Filtere Teh. spec");
    if (!m_g.pitanje(QStringLiteral("Želite li postaviti %1 sa odabrane potkategorije, na kompletnu kategoriju?").arg(koja)))
        return;
    Cekanje c(m_g);
    try {
        db::StoredProc(*m_kat.connection(), QStringLiteral("A_Category_Tag_Show_Filter"))
            .in(QStringLiteral("KateId"), data::polje(m_kat, QStringLiteral("KateId")).toInt())
            .in(QStringLiteral("Tag"), z == Zastavica::Tag ? 1 : 0)
            .in(QStringLiteral("Show"), z == Zastavica::Show ? 1 : 0)
            .in(QStringLiteral("Filter"), z == Zastavica::Filter ? 1 : 0)
            .exec();
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
}

// ------------------------------------------------------------------------------------- the picker

TFKateTemplPopisKate::TFKateTemplPopisKate(ui::Kontekst& g, int novaKate, QWidget* parent)
    : QDialog(parent), NovaKate(novaKate), m_g(g)
{
    setObjectName(QStringLiteral("TFKateTemplPopisKate"));
    setWindowTitle(QStringLiteral("Kategorije"));
    resize(420, 560);
    auto* l = new QVBoxLayout(this);
    tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("cxGrupe"));
    tree->setHeaderLabels({QStringLiteral("Naziv"), QStringLiteral("Aktivan")});
    // With this policy Qt builds the context menu from the actions added to the tree, so no menu
    // object or slot is needed.
    tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* sve = new QAction(QStringLiteral("Prikaži sve"), tree);
    auto* glavne = new QAction(QStringLiteral("Samo glavne kategorije"), tree);
    tree->addAction(sve);
    tree->addAction(glavne);
    connect(sve, &QAction::triggered, tree, &QTreeWidget::expandAll);
    connect(glavne, &QAction::triggered, tree, &QTreeWidget::collapseAll);
    l->addWidget(tree, 1);
    auto* gumbi = new QHBoxLayout;
    Prihvati = new QPushButton(QStringLiteral("Prihvati"), this);
    Odustani = new QPushButton(QStringLiteral("Odustani"), this);
    gumbi->addStretch(1);
    gumbi->addWidget(Prihvati);
    gumbi->addWidget(Odustani);
    l->addLayout(gumbi);
    connect(Prihvati, &QPushButton::clicked, this, &TFKateTemplPopisKate::prihvati);
    connect(Odustani, &QPushButton::clicked, this, &QDialog::reject);
    // The slot ignores the clicked item passed by the signal and reads the current one. A double
    // click on a top category therefore copies nothing.
    connect(tree, &QTreeWidget::itemDoubleClicked, this, &TFKateTemplPopisKate::prihvati);

    // Top categories first, their subcategories under them.
    const db::Dataset& ds = *g.podaci()->KateTemplKate;
    // Two passes are needed because a subcategory may come before its parent. For the rows (5
    // under 2) and (2, top), the first pass notes 5 and places 2; the second hangs 5 under 2.
    QHash<int, QTreeWidgetItem*> cvorovi;
    QList<int> djeca;
    for (int r = 0; r < ds.recordCount(); ++r) {
        const int kateId = ds.valueAt(r, QStringLiteral("KateId")).toInt();
        const int podkateId = ds.valueAt(r, QStringLiteral("PodkateId")).toInt();
        auto* item = new QTreeWidgetItem({ds.valueAt(r, QStringLiteral("KateNaziv")).toString(),
                                          ds.valueAt(r, QStringLiteral("Active")).toInt() == 1 ? QStringLiteral("Da")
                                                                                                : QStringLiteral("Ne")});
        item->setData(0, kUlogaKateId, kateId);
        item->setData(0, kUlogaPodkateId, podkateId);
        cvorovi.insert(kateId, item);
        // A noted item has no owner until the second pass gives it to a parent or to the tree, so
        // that pass must place each of them.
        if (podkateId > 0) djeca << kateId;
        else tree->addTopLevelItem(item);
    }
    for (const int k : djeca) {
        QTreeWidgetItem* item = cvorovi.value(k);
        // A parent that is not among the rows gives a null pointer, and the item then goes to the
        // top level. It keeps its PodkateId, so it can still be accepted as a subcategory.
        QTreeWidgetItem* roditelj = cvorovi.value(item->data(0, kUlogaPodkateId).toInt());
        if (roditelj) roditelj->addChild(item);
        else tree->addTopLevelItem(item);
    }
    tree->expandAll();
}

void TFKateTemplPopisKate::prihvati()
{
    QTreeWidgetItem* item = tree->currentItem();
    // With nothing selected, or with a top category, the dialog stays open and nothing is copied.
    if (!item || item->data(0, kUlogaPodkateId).toInt() <= 0) return;
    {
        Cekanje c(m_g);
        try {
            // The direction matters: with NovaKate 57 and node 31 chosen, 57 goes in as the new id
            // and 31 as the old one, the source.
            db::StoredProc(m_g.podaci()->Baza, QStringLiteral("P_TehSpec_Kate_Clone"))
                .in(QStringLiteral("KateIdNew"), NovaKate)
                .in(QStringLiteral("KateIdOld"), item->data(0, kUlogaKateId).toInt())
                .exec();
            osvjeziAkoOtvoren(m_g.podaci2()->TehSpecKate);
        } catch (const db::DbError& e) {
            m_g.upozorenje(e.message());
            return;
        }
    }
    accept();
}

// ------------------------------------------------------------------------------------- the groups

TFTehSpecOdabir::TFTehSpecOdabir(ui::Kontekst& g, KategorijaTehSpec& kartica, QWidget* parent)
    : QDialog(parent), m_g(g), m_kartica(kartica), m_ds(*g.podaci2()->TehSpecQuery)
{
    setObjectName(QStringLiteral("TFTehSpec"));
    setWindowTitle(QStringLiteral("Tehničke specifikacije"));
    resize(420, 520);
    auto* l = new QVBoxLayout(this);
    auto* model = new ZastaviceModel(&m_ds, {{QStringLiteral("Naziv"), QStringLiteral("Naziv")}}, {}, {}, this);
    grid = mrezaZastavica(QStringLiteral("TehSpec"), model, this);
    // The list serves only for choosing, so clicks and keys must not start editing a group's name.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(grid, 1);
    auto* gumbi = new QHBoxLayout;
    Postavi = new QPushButton(QStringLiteral("Postavi"), this);
    Zatvori = new QPushButton(QStringLiteral("Zatvori"), this);
    gumbi->addStretch(1);
    gumbi->addWidget(Postavi);
    gumbi->addWidget(Zatvori);
    l->addLayout(gumbi);
    connect(Postavi, &QPushButton::clicked, this, &TFTehSpecOdabir::postavi);
    connect(Zatvori, &QPushButton::clicked, this, &QDialog::reject);
}

void TFTehSpecOdabir::postavi()
{
    QList<int> grupe;
    // Row numbers are turned into keys before the call, because postaviGrupe refreshes the very
    // dataset this grid shows.
    for (const int r : odabraniRedovi(grid)) grupe << m_ds.valueAt(r, m_ds.keyField()).toInt();
    if (grupe.isEmpty()) return;
    // The dialog closes only when the groups were stored; after a failure it stays open for
    // another try.
    if (m_kartica.postaviGrupe(grupe)) accept();
}

}  // namespace taxonomy
