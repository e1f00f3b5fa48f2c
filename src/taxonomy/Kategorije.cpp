/*
 * Builds the form that edits shop departments and the two-level tree of categories and
 * subcategories, with dialogs for moving articles and editing mapping codes. Fields are bound to
 * shared datasets through ui::Veze; a button's slot flushes the editors, posts the dataset and
 * lets naredba report errors. Deleting a category, dropping a subcategory on a new parent and
 * moving articles run on a second connection through uPozadini; the first two then refresh the
 * tree's dataset. They also set the session flag PromjeneNaKategorijama, which later makes spremi
 * or the destructor reload PrikazKate and PrikazPodkate.
 */
#include "taxonomy/Kategorije.h"

#include "common/Text.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Kategorije.h"
#include "data/Masovno.h"
#include "data/Parametri.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "data/UpitAI.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "shell/Opcije.h"
#include "taxonomy/KategorijeGPT.h"
#include "taxonomy/KategorijeLang.h"
#include "taxonomy/KategorijeNapomena.h"
#include "taxonomy/KategorijeSlike.h"
#include "taxonomy/KategorijeTehSpec.h"
#include "taxonomy/KateStablo.h"
#include "ui/Gumb.h"
#include "ui/Kontekst.h"
#include "ui/Vezani.h"

#include <QAction>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace taxonomy {

namespace {

const QString kKateId = u"KateId"_qs;
// The parent's KateId, held in the same dataset. Zero marks a top category, and the tests for the
// two levels in this code rest on that.
const QString kPodkateId = u"PodkateId"_qs;
const QString kNaziv = u"KateNaziv"_qs;
const QString kRed = u"\n\r"_qs;   // two lines of a message

// The wait cursor while a command works, put back however it ends.
struct Cekanje {
    ui::Kontekst& g;
    // The constructor turns the cursor on and the destructor turns it off, so an early return or
    // an exception inside the guarded block still restores it.
    explicit Cekanje(ui::Kontekst& k) : g(k) { g.cekanje(true); }
    ~Cekanje() { g.cekanje(false); }
};

// The columns of the category tree; the mapping dialog's five codes editable.
QList<KateStabloModel::Stupac> stupciStabla()
{
    // The order matters to the form's constructor, which sets widths by index: 0 is the name, 1 to
    // 4 are the text columns, and the options start at 5.
    QList<KateStabloModel::Stupac> s = {{kNaziv, u"Naziv"_qs}, {u"Active"_qs, u"Aktivan"_qs}, {u"DispOrd"_qs, u"Redoslijed"_qs},
                                        {u"KateLevel"_qs, u"Odjel"_qs}, {u"KateTehFilter"_qs, u"Teh. Filter"_qs}};
    // Headed by the bare number, so Opcija7 shows as "7" and fits the narrow width these ten
    // columns get.
    for (int i = 1; i <= 10; ++i) s.append({u"Opcija%1"_qs.arg(i), QString::number(i)});
    return s;
}

QList<KateStabloModel::Stupac> stupciMapiranja()
{
    QList<KateStabloModel::Stupac> s = {{kNaziv, u"Naziv"_qs}};
    for (int i = 1; i <= 5; ++i) s.append({u"Map%1"_qs.arg(i), QString::number(i), true});
    return s;
}

// The tree's expand and collapse items, on `stablo`'s own menu.
void prosiriSazmi(KateStablo* stablo, QAction*& sve, QAction*& glavne)
{
    // The tree is the parent of both actions and deletes them with itself; the references hand
    // them to a caller that wants to keep them.
    sve = new QAction(u"Prikaži sve"_qs, stablo);
    sve->setObjectName(u"PrikaziSve"_qs);
    glavne = new QAction(u"Samo glavne kategorije"_qs, stablo);
    glavne->setObjectName(u"SamoGlavne"_qs);
    QObject::connect(sve, &QAction::triggered, stablo, &QTreeView::expandAll);
    QObject::connect(glavne, &QAction::triggered, stablo, &QTreeView::collapseAll);
    stablo->addAction(sve);
    stablo->addAction(glavne);
    // With this policy Qt builds the context menu from the widget's own action list, so actions a
    // caller adds later appear in the same menu, below these two.
    stablo->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The number of menu columns shown; the width of one column on a 12-unit grid stored.
class VStupciIzbornika : public QComboBox, public ui::Vezano {
public:
    VStupciIzbornika()
    {
        // The stored width travels as item data: the item shown as "3" carries 4, because three
        // columns of 4 units fill the 12-unit grid.
        for (const auto& [prikaz, vrijednost] : kStupci) addItem(QString::number(prikaz), vrijednost);
        // Adding the first item makes QComboBox select it; clearing the choice keeps "1" from
        // showing before a record has supplied a value.
        setCurrentIndex(-1);
        // activated fires on the user's choice and not on setCurrentIndex, so prikazi can show a
        // value without writing it back to the dataset.
        connect(this, &QComboBox::activated, this, [this](int i) {
            // When upisi refuses the new width, the box returns to the value the dataset still
            // holds, or to blank when it is bound to no dataset.
            if (!upisi(itemData(i))) prikazi(m_veze && m_veze->dataset() ? m_veze->dataset()->value(polje()) : QVariant());
        });
    }
    QWidget* widget() override { return this; }
    // A stored 4 finds the item "3". Null shows blank, and so does a width outside the table, such
    // as 5, because findData then returns -1.
    void prikazi(const QVariant& v) override { setCurrentIndex(v.isNull() ? -1 : findData(v.toInt())); }
    void samoCitanje(bool ro) override { setEnabled(!ro); }

private:
    // Pairs of columns shown and width stored, with a product of 12 in each pair. Five is absent
    // since 12 does not divide by it.
    static constexpr std::pair<int, int> kStupci[] = {{1, 12}, {2, 6}, {3, 4}, {4, 3}, {6, 2}};
};

// A bound field with a disabled "GPT" button beside it.
QWidget* saGpt(QWidget* polje, const QString& imeGumba)
{
    // Returned without a parent; the form layout it is added to takes it over together with the
    // field and the button.
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(polje, 1);
    auto* b = new QPushButton(u"GPT"_qs);
    b->setObjectName(imeGumba);
    b->setEnabled(false);
    // Keeps Enter in the neighbouring field from pressing this button when the form sits inside a
    // dialog.
    b->setAutoDefault(false);
    l->addWidget(b);
    return w;
}

// A widget alone in a box, so that the box can be disabled whatever the widget's binding does.
QWidget* okvir(QWidget* w, const QString& ime)
{
    auto* o = new QWidget;
    o->setObjectName(ime);
    auto* l = new QHBoxLayout(o);
    l->setContentsMargins(0, 0, 0, 0);
    // Qt keeps a child disabled while its parent is, so disabling the box wins even if the binding
    // enables the widget inside it.
    l->addWidget(w);
    return o;
}

// A page of the form built by its own widget, named for what it is.
QWidget* stranica(QWidget* w, const QString& ime)
{
    w->setObjectName(ime);
    return w;
}

// Runs `posao` on a connection of its own off the interface thread, with the wait cursor and,
// when `tekst` is given, the status text and a running progress bar. A database error comes back
// as its message; empty when it went through.
QString uPozadini(ui::Kontekst& g, const QString& tekst, const std::function<void(db::Connection&)>& posao)
{
    // Declared before the scope guard and so destroyed after it: the progress bar is cleared
    // first, then the cursor is restored.
    Cekanje c(g);
    if (!tekst.isEmpty()) {
        g.setStatusText(tekst);
        g.progress(0, 0);
    }
    const auto kraj = qScopeGuard([&] {
        if (!tekst.isEmpty()) g.clearProgress();
    });
    try {
        // Callers pass lambdas that capture their local variables by reference, so this call must
        // not return before posao has finished.
        data::naDrugojVezi(g.podaci()->Baza, posao);
    } catch (const db::Abort&) {
        // An Abort carries nothing to show, so the caller gets the empty string and puts up no
        // warning.
        return {};
    } catch (const db::DbError& e) {
        // An error without text is given a general one, because callers read an empty result as
        // success and would otherwise hide the failure.
        return e.message().isEmpty() ? u"Greška baze podataka."_qs : e.message();
    }
    return {};
}

}  // namespace

// Runs a command and turns database exceptions into a result: true when it ran to its end, false
// after an Abort, which stays silent, or after a DbError, which is shown as a warning. An
// exception skips the rest of the lambda, so a post that fails also stops the insert or refresh
// written after it.
template <class F> bool TFKategorije::naredba(F posao)
{
    try {
        posao();
        return true;
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
    return false;
}

TFKategorije::TFKategorije(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : QWidget(parent), m_g(g), m_prava(prava)
{
    data::TFData& d = *g.podaci();
    // These datasets belong to the data module and are shared with other screens and with the
    // dialogs below, so moving their current row or posting them is seen there too.
    m_kate = d.Kategorije;
    m_odjeli = d.KateLevel;
    // Opened before the tree model, the department lookup and the bindings are built on them.
    for (db::Dataset* x : {d.KateLevel, d.SeoNazivi, d.PrikazKate, d.PrikazPodkate, d.Kategorije, g.podaci2()->TehSpecKate})
        data::otvori(*x);

    setObjectName(u"FKategorije"_qs);
    setWindowTitle(u"  Kategorije i potkategorije  "_qs);
    const bool izmjeni = prava.Izmjeni == 1;
    // Handed to both binding sets, so an error raised while a field is being written reaches the
    // user the same way as one from a button.
    const data::Poruka poruka = [this](const QString& t) { m_g.upozorenje(t); };

    // --- the category tree ----------------------------------------------------------------------
    m_model = new KateStabloModel(*m_kate, stupciStabla(), this);
    // The model leaves the rules of a drop to the form. Both numbers are row numbers in m_kate,
    // not category ids.
    m_model->mozeSpustiti = [this](int izvor, int cilj) { return mozeSpustiti(izvor, cilj); };
    m_model->spusti = [this](int izvor, int cilj) { spusti(izvor, cilj); };
    cxGrupe = new KateStablo(m_model);
    cxGrupe->setObjectName(u"cxGrupe"_qs);
    cxGrupe->setColumnWidth(0, 260);
    // Columns 1 to 4 hold text and get 70 pixels; the ten option columns from index 5 on get 28.
    for (int c = 1; c < m_model->columnCount(); ++c) cxGrupe->setColumnWidth(c, c < 5 ? 70 : 28);
    prosiriSazmi(cxGrupe, PrikaziSve, SamoGlavne);
    PrebaciArtikle = new QAction(u"Prebaci sva artikle iz izabrane podkategorije u novu podkategoriju"_qs, cxGrupe);
    PrebaciArtikle->setObjectName(u"PrebaciArtikle"_qs);
    OsvjeziPrikaz = new QAction(u"Osvježi prikaz"_qs, cxGrupe);
    OsvjeziPrikaz->setObjectName(u"OsvjeziPrikaz"_qs);
    connect(PrebaciArtikle, &QAction::triggered, this, &TFKategorije::prebaciArtikle);
    connect(OsvjeziPrikaz, &QAction::triggered, this, &TFKategorije::osvjeziPrikaz);
    cxGrupe->addAction(PrebaciArtikle);
    cxGrupe->addAction(OsvjeziPrikaz);
    // The rows as they are when the form opens are no focus the user gave.
    connect(cxGrupe, &KateStablo::fokusPromijenjen, this, &TFKategorije::fokusPromijenjen);

    tsKategorije = new QWidget;
    {
        auto* l = new QVBoxLayout(tsKategorije);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(cxGrupe);
    }

    // --- the category editor ----------------------------------------------------------------------
    m_vezeKate = new ui::Veze(*m_kate, poruka, this);
    ui::Veze& vk = *m_vezeKate;
    // One of three small factories that create a widget, bind it to a field through the given Veze
    // and name it. The category editor passes vk and the department editor vo, which decides the
    // dataset a field writes to.
    const auto tekst = [](ui::Veze& v, const QString& ime, const QString& polje, bool ro = false) {
        auto* w = v.veza(new ui::VLineEdit, polje, ro);
        w->setObjectName(ime);
        return w;
    };
    const auto broj = [](ui::Veze& v, const QString& ime, const QString& polje) {
        auto* w = v.veza(new ui::VNumberEdit(0), polje);
        w->setObjectName(ime);
        return w;
    };
    const auto kvacica = [](ui::Veze& v, const QString& ime, const QString& naslov, const QString& polje) {
        auto* w = v.veza(new ui::VCheckBox(naslov), polje);
        w->setObjectName(ime);
        return w;
    };
    // Read-only, since the key identifies the record and is not for the user to change.
    cxKateId = tekst(vk, u"cxKateId"_qs, kKateId, true);
    cxNaziv = tekst(vk, u"cxNaziv"_qs, kNaziv);
    cxActive = kvacica(vk, u"cxActive"_qs, u" Kategorija je aktivna"_qs, u"Active"_qs);
    cxDispOrd = broj(vk, u"cxDispOrd"_qs, u"DispOrd"_qs);
    // Lists the departments from m_odjeli by LevelNaziv and stores the chosen Id in the category's
    // KateLevel.
    cxOdjel = vk.veza(new ui::VLookupCombo(*m_odjeli, u"Id"_qs, u"LevelNaziv"_qs), u"KateLevel"_qs);
    cxOdjel->setObjectName(u"cxOdjel"_qs);
    cxSEOTitle = tekst(vk, u"cxSEOTitle"_qs, u"SEOTitle"_qs);
    cxSEOKeywords = tekst(vk, u"cxSEOKeywords"_qs, u"SEOKeywords"_qs);
    cxSEODescription = tekst(vk, u"cxSEODescription"_qs, u"SEODescription"_qs);
    cxSEOName = tekst(vk, u"cxSEOName"_qs, u"SEOName"_qs);
    cxKateMP = kvacica(vk, u"cxKateMP"_qs, u" Maloprodaja"_qs, u"KateMP"_qs);
    cxKateVP = kvacica(vk, u"cxKateVP"_qs, u" Veleprodaja"_qs, u"KateVP"_qs);
    cxIndexPage = kvacica(vk, u"cxIndexPage"_qs, u"Prikaži na glavnoj stranici"_qs, u"IndexPage"_qs);
    cxKatalog = kvacica(vk, u"cxKatalog"_qs, u"Katalog"_qs, u"Katalog"_qs);
    cxJacina = broj(vk, u"cxJacina"_qs, u"Jacina"_qs);
    cxTemp1 = tekst(vk, u"cxTemp1"_qs, u"Temp1"_qs);
    cxSliderStep = broj(vk, u"cxSliderStep"_qs, u"SliderStep"_qs);
    cxSliderCustomInput = kvacica(vk, u"cxSliderCustomInput"_qs, u"Slider custom input"_qs, u"SliderCustomInput"_qs);
    cxDisableCate = kvacica(vk, u"cxDisableCate"_qs, u"Onemogućeno za obrade"_qs, u"DisableCate"_qs);
    cxShowCategory = kvacica(vk, u"cxShowCategory"_qs, u"Prikaži kategoriju u izborniku"_qs, u"ShowCategory"_qs);
    cxShowSubcate = kvacica(vk, u"cxShowSubcate"_qs, u"Prikaži potkategoriju u izborniku"_qs, u"ShowSubcate"_qs);
    cxErpCode = tekst(vk, u"cxErpCode"_qs, u"ErpCode"_qs);

    Stranica = new QPushButton;
    Stranica->setObjectName(u"Stranica"_qs);
    Stranica->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    Stranica->setToolTip(u"Otvori stranicu kategorije"_qs);
    Stranica->setAutoDefault(false);
    connect(Stranica, &QPushButton::clicked, this, &TFKategorije::otvoriStranicu);
    auto* seoNaziv = new QWidget;
    {
        auto* l = new QHBoxLayout(seoNaziv);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(cxSEOName, 1);
        l->addWidget(Stranica);
    }

    auto* polja = new QFormLayout;
    polja->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    polja->addRow(u"Id:"_qs, cxKateId);
    polja->addRow(u"Naziv kategorije ili podkategorije:"_qs, cxNaziv);
    polja->addRow(QString(), cxActive);
    polja->addRow(u"Redoslijed:"_qs, cxDispOrd);
    // Boxed because fokusPromijenjen switches the box off by its object name while a subcategory
    // is focused; renaming the box would silently end that.
    polja->addRow(u"Odjel trgovine:"_qs, okvir(cxOdjel, u"okvirOdjela"_qs));
    polja->addRow(u"SEO Naslov:"_qs, saGpt(cxSEOTitle, u"GPTKateSEOTitle"_qs));
    polja->addRow(u"SEO Ključne riječi (odvojene zarezom):"_qs, saGpt(cxSEOKeywords, u"GPTKateSEOKeywords"_qs));
    polja->addRow(u"SEO Opis:"_qs, saGpt(cxSEODescription, u"GPTKateSEODescription"_qs));
    polja->addRow(u"SEO url naziv:"_qs, seoNaziv);
    polja->addRow(u"Boost:"_qs, cxJacina);
    polja->addRow(u"Napomena:"_qs, cxTemp1);
    polja->addRow(u"Slider step:"_qs, cxSliderStep);
    polja->addRow(u"Erp code:"_qs, cxErpCode);
    auto* zastavice = new QGridLayout;
    // The position in this list is the grid row, and index 3 is hidden below, so an entry inserted
    // before okvirKatalog means changing that index as well.
    const QList<QWidget*> prve = {cxKateMP, cxKateVP, okvir(cxIndexPage, u"okvirIndexPage"_qs), okvir(cxKatalog, u"okvirKatalog"_qs),
                                  cxSliderCustomInput, cxDisableCate, cxShowCategory, cxShowSubcate};
    for (int i = 0; i < prve.size(); ++i) zastavice->addWidget(prve[i], i, 0);
    prve[3]->hide();   // the catalogue mode is not offered
    for (int i = 1; i <= 10; ++i) {
        const QString p = u"Opcija%1"_qs.arg(i);
        // Options 1 to 5 fill grid column 1 and 6 to 10 column 2. For i = 7 the row is 6 % 5 = 1
        // and the column 1 + 6 / 5 = 2.
        zastavice->addWidget(kvacica(vk, p, u"Opcija "_qs + QString::number(i), p), (i - 1) % 5, 1 + (i - 1) / 5);
    }

    auto* podstranice = new QTabWidget;
    podstranice->setObjectName(u"PageControlKategorije"_qs);
    auto* podaci = new QWidget;
    {
        auto* l = new QVBoxLayout(podaci);
        l->addLayout(polja);
        l->addLayout(zastavice);
        l->addStretch();
    }
    podstranice->addTab(podaci, u"  Podaci  "_qs);
    // The pages are created with no parent because addTab makes the tab widget their owner.
    podstranice->addTab(stranica(new KategorijaSlike(g, prava, nullptr), u"stranicaSlikaKategorije"_qs), u"  Slika  "_qs);
    podstranice->addTab(stranica(new KategorijaDatoteke(g, prava, nullptr), u"stranicaDatotekeKategorije"_qs), u"  Datoteke  "_qs);
    podstranice->addTab(stranica(new KategorijaLink(g, prava, nullptr), u"stranicaLinkKategorije"_qs),
                        u"  Korisnički prilagođen link  "_qs);
    // The whole tab widget counts as the editor: primijeniPrava enables or disables it, and the
    // slots pass it to potvrdiSve to flush its fields before a post.
    editorKategorije = podstranice;

    auto* komande = new QHBoxLayout;
    Unos = ui::gumb(u"&Unos"_qs, u"Unos"_qs, komande);
    auto* unosMeni = new QMenu(Unos);
    UnosKategorija = unosMeni->addAction(u"Kategorija"_qs);
    UnosKategorija->setObjectName(u"UnosKategorija"_qs);
    UnosPodkategorija = unosMeni->addAction(u"Podkategorija"_qs);
    UnosPodkategorija->setObjectName(u"UnosPodkategorija"_qs);
    // With a menu set, a click on the button opens the choice between category and subcategory;
    // the work hangs on the two actions, not on the button.
    Unos->setMenu(unosMeni);
    connect(UnosKategorija, &QAction::triggered, this, &TFKategorije::unosKategorije);
    connect(UnosPodkategorija, &QAction::triggered, this, &TFKategorije::unosPodkategorije);
    Obrisi = ui::gumb(u"&Obriši"_qs, u"Obrisi"_qs, komande);
    komande->addStretch();
    Potvrdi = ui::gumb(u"Potvrdi"_qs, u"Potvrdi"_qs, komande);
    connect(Obrisi, &QPushButton::clicked, this, &TFKategorije::obrisi);
    connect(Potvrdi, &QPushButton::clicked, this, &TFKategorije::potvrdi);

    tsOsnovne = new QWidget;
    {
        auto* l = new QVBoxLayout(tsOsnovne);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(editorKategorije, 1);
    }
    tsTehSpec = stranica(new KategorijaTehSpec(g, prava, nullptr), u"stranicaTehSpec"_qs);
    PageControlDesno = new QTabWidget;
    PageControlDesno->setObjectName(u"PageControlDesno"_qs);
    PageControlDesno->addTab(tsOsnovne, u"  Osnovne informacije  "_qs);
    PageControlDesno->addTab(tsTehSpec, u" Tehničke specifikacije "_qs);

    // --- departments ------------------------------------------------------------------------------
    auto* modelOdjela = new db::DatasetModel(m_odjeli, this);
    modelOdjela->setVisibleFields({u"Id"_qs, u"LevelNaziv"_qs, u"VrstaIzbornika"_qs, u"LevelMP"_qs, u"LevelVP"_qs, u"DispOrd"_qs,
                                   u"Izdvojeno"_qs, u"Active"_qs});
    for (const auto& [p, n] : {std::pair{u"LevelNaziv"_qs, u"Naziv"_qs}, {u"VrstaIzbornika"_qs, u"Vrsta izbornika"_qs},
                               {u"LevelMP"_qs, u"MP"_qs}, {u"LevelVP"_qs, u"VP"_qs}, {u"DispOrd"_qs, u"Redoslijed"_qs},
                               {u"Active"_qs, u"Aktivan"_qs}})
        modelOdjela->setCaption(p, n);
    cxOdjeli = new QTreeView;
    cxOdjeli->setObjectName(u"cxOdjeli"_qs);
    cxOdjeli->setRootIsDecorated(false);
    cxOdjeli->setModel(modelOdjela);
    cxOdjeli->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // First half of a two-way link: a row chosen in the list becomes the model's current row, and
    // the dataset follows the model.
    connect(cxOdjeli->selectionModel(), &QItemSelectionModel::currentRowChanged, modelOdjela,
            [modelOdjela](const QModelIndex& i) { modelOdjela->setCurrentRow(i.row()); });
    connect(modelOdjela, &db::DatasetModel::currentRowChanged, cxOdjeli, [this, modelOdjela](int row) {
        // Second half: a row change coming from the dataset moves the selection. The comparison
        // stops the two handlers from calling each other in turn, and a negative row, meaning no
        // record, leaves the list as it is.
        if (row >= 0 && cxOdjeli->currentIndex().row() != row) cxOdjeli->setCurrentIndex(modelOdjela->index(row, 0));
    });

    m_vezeOdjela = new ui::Veze(*m_odjeli, poruka, this);
    ui::Veze& vo = *m_vezeOdjela;
    cxLevelNaziv = tekst(vo, u"cxLevelNaziv"_qs, u"LevelNaziv"_qs);
    cxLevelDispOrd = broj(vo, u"cxLevelDispOrd"_qs, u"DispOrd"_qs);
    cxVrstaIzbornika = broj(vo, u"cxVrstaIzbornika"_qs, u"VrstaIzbornika"_qs);
    // The custom combo shows a number of columns while the ColumnNo field receives the grid width
    // that belongs to it.
    cxColumnNo = vo.veza(new VStupciIzbornika, u"ColumnNo"_qs);
    cxColumnNo->setObjectName(u"cxColumnNo"_qs);
    cxOpcijaText = tekst(vo, u"cxOpcijaText"_qs, u"OpcijaText"_qs);
    cxLevelErpCode = tekst(vo, u"cxLevelErpCode"_qs, u"ErpCode"_qs);
    cxShowNumber = broj(vo, u"cxShowNumber"_qs, u"ShowNumber"_qs);
    cxLevelNapomena = vo.veza(new ui::VMemo, u"Napomena"_qs);
    cxLevelNapomena->setObjectName(u"cxLevelNapomena"_qs);
    cxLevelSEOTitle = tekst(vo, u"cxLevelSEOTitle"_qs, u"SEOTitle"_qs);
    cxLevelSEOKeywords = tekst(vo, u"cxLevelSEOKeywords"_qs, u"SEOKeywords"_qs);
    cxLevelSEODescription = vo.veza(new ui::VMemo, u"SEODescription"_qs);
    cxLevelSEODescription->setObjectName(u"cxLevelSEODescription"_qs);

    auto* osnovneOdjela = new QWidget;
    {
        auto* f = new QFormLayout;
        f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        f->addRow(u"Naziv:"_qs, cxLevelNaziv);
        f->addRow(u"Redoslijed:"_qs, cxLevelDispOrd);
        f->addRow(u"Vrsta izbornika:"_qs, cxVrstaIzbornika);
        f->addRow(u"Broj stupaca:"_qs, cxColumnNo);
        f->addRow(QString(), kvacica(vo, u"cxIzbornikPosition"_qs, u"Reverse"_qs, u"IzbornikPosition"_qs));
        f->addRow(u"Napomena:"_qs, saGpt(cxLevelNapomena, u"GPTLevelNapomena"_qs));
        f->addRow(u"Opcija text:"_qs, cxOpcijaText);
        auto* z = new QGridLayout;
        for (int i = 1; i <= 3; ++i) {
            const QString p = u"Opcija%1"_qs.arg(i);
            // Named OpcijaOdjela1 to OpcijaOdjela3, because the category editor already uses
            // Opcija1 to Opcija10 and a search by object name covers the whole form.
            z->addWidget(kvacica(vo, u"OpcijaOdjela%1"_qs.arg(i), u"Opcija "_qs + QString::number(i), p), i - 1, 0);
        }
        z->addWidget(kvacica(vo, u"cxLevelActive"_qs, u" Aktivan"_qs, u"Active"_qs), 0, 1);
        z->addWidget(kvacica(vo, u"cxIzdvojeno"_qs, u" Izdvojeno"_qs, u"Izdvojeno"_qs), 1, 1);
        z->addWidget(kvacica(vo, u"cxLevelMP"_qs, u"MP"_qs, u"LevelMP"_qs), 2, 1);
        z->addWidget(kvacica(vo, u"cxLevelVP"_qs, u"VP"_qs, u"LevelVP"_qs), 3, 1);
        z->addWidget(kvacica(vo, u"cxShowMore"_qs, u"Prikaži više"_qs, u"ShowMore"_qs), 3, 0);
        f->addRow(z);
        f->addRow(u"Erp code:"_qs, cxLevelErpCode);
        f->addRow(u"Broj redova"_qs, cxShowNumber);
        osnovneOdjela->setLayout(f);
    }
    auto* seoOdjela = new QWidget;
    {
        auto* f = new QFormLayout(seoOdjela);
        f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        f->addRow(u"Title:"_qs, saGpt(cxLevelSEOTitle, u"GPTLevelSEOTitle"_qs));
        f->addRow(u"Description:"_qs, saGpt(cxLevelSEODescription, u"GPTLevelSEODescription"_qs));
        f->addRow(u"Keywords:"_qs, saGpt(cxLevelSEOKeywords, u"GPTLevelSEOKeywords"_qs));
    }
    PageControlOdjel = new QTabWidget;
    PageControlOdjel->setObjectName(u"PageControlOdjel"_qs);
    PageControlOdjel->addTab(osnovneOdjela, u"  Osnovne informacije  "_qs);
    PageControlOdjel->addTab(seoOdjela, u"  SEO parametri  "_qs);
    PageControlOdjel->addTab(stranica(new OdjelSlike(g, prava, nullptr), u"stranicaSlikaOdjela"_qs), u"  Slika  "_qs);
    PageControlOdjel->addTab(stranica(new OdjelLink(g, prava, nullptr), u"stranicaLinkOdjela"_qs), u"  Korisnički prilagođen link  "_qs);

    // A container of its own, so that the right to edit can switch the three department buttons
    // together, on top of the rights set on single buttons.
    komandeOdjela = new QWidget;
    {
        auto* l = new QHBoxLayout(komandeOdjela);
        l->setContentsMargins(0, 0, 0, 0);
        DodajOdjel = ui::gumb(u"Dodaj"_qs, u"DodajOdjel"_qs, l);
        ObrisiOdjel = ui::gumb(u"&Obriši"_qs, u"ObrisiOdjel"_qs, l);
        l->addStretch();
        PotvrdiOdjel = ui::gumb(u"Potvrdi"_qs, u"PotvrdiOdjel"_qs, l);
    }
    connect(DodajOdjel, &QPushButton::clicked, this, &TFKategorije::dodajOdjel);
    connect(PotvrdiOdjel, &QPushButton::clicked, this, &TFKategorije::potvrdiOdjel);
    connect(ObrisiOdjel, &QPushButton::clicked, this, &TFKategorije::obrisiOdjel);

    tsOdjeli = new QWidget;
    {
        auto* dolje = new QWidget;
        auto* dl = new QVBoxLayout(dolje);
        dl->setContentsMargins(0, 0, 0, 0);
        dl->addWidget(PageControlOdjel, 1);
        dl->addWidget(komandeOdjela);
        auto* s = new QSplitter(Qt::Vertical);
        s->addWidget(cxOdjeli);
        s->addWidget(dolje);
        s->setChildrenCollapsible(false);
        auto* l = new QVBoxLayout(tsOdjeli);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(s);
    }
    tsNapomena = stranica(new KategorijaNapomena(g, prava), u"stranicaNapomena"_qs);

    PageControlLijevo = new QTabWidget;
    PageControlLijevo->setObjectName(u"PageControlLijevo"_qs);
    PageControlLijevo->addTab(tsOdjeli, u"  Odjeli trgovine  "_qs);
    PageControlLijevo->addTab(tsKategorije, u"  Kategorije i potkategorije  "_qs);
    PageControlLijevo->addTab(tsNapomena, u"  Dodatna napomena  za kategorije  "_qs);
    // The starting page is chosen before the signal is connected, so stranicaLijevo first runs
    // from the explicit call at the end of the constructor, when the form is complete.
    PageControlLijevo->setCurrentWidget(tsKategorije);
    connect(PageControlLijevo, &QTabWidget::currentChanged, this, &TFKategorije::stranicaLijevo);

    // --- the bottom row -----------------------------------------------------------------------------
    auto* dno = new QHBoxLayout;
    Spremi = ui::gumb(u"Spremi"_qs, u"Spremi"_qs, dno);
    OsvjeziPodatke = ui::gumb(u"Osvježi podatke"_qs, u"OsvjeziPodatke"_qs, dno);
    Prijevodi = ui::gumb(u"Prijevodi"_qs, u"Prijevodi"_qs, dno);
    dno->addStretch();
    Mapiranje = ui::gumb(u"Mapiranje"_qs, u"Mapiranje"_qs, dno);
    Zatvori = ui::gumb(u"Zatvori"_qs, u"Zatvori"_qs, dno);
    Mapiranje->hide();
    Zatvori->hide();
    // The button opens the translation dialog, which has a use only where langZbroj gives more
    // than 1.
    Prijevodi->setVisible(g.podaci2() && data::langZbroj(*g.podaci2()) > 1);
    connect(Spremi, &QPushButton::clicked, this, &TFKategorije::spremi);
    connect(OsvjeziPodatke, &QPushButton::clicked, this, &TFKategorije::osvjeziPodatke);
    connect(Mapiranje, &QPushButton::clicked, this, &TFKategorije::mapiranje);
    connect(Zatvori, &QPushButton::clicked, this, &TFKategorije::zatvori);
    connect(Prijevodi, &QPushButton::clicked, this, &TFKategorije::prijevodi);

    auto* desno = new QWidget;
    {
        auto* l = new QVBoxLayout(desno);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(PageControlDesno, 1);
        l->addLayout(komande);
    }
    auto* razdjelnik = new QSplitter(Qt::Horizontal);
    razdjelnik->addWidget(PageControlLijevo);
    razdjelnik->addWidget(desno);
    // The editor's long labels need the wider half.
    razdjelnik->setStretchFactor(0, 2);
    razdjelnik->setStretchFactor(1, 3);
    razdjelnik->setChildrenCollapsible(false);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(razdjelnik, 1);
    l->addLayout(dno);

    // The boost of a top category goes to its subcategories.
    m_kate->onValidate(u"Jacina"_qs, [ja = QPointer<TFKategorije>(this)](db::Dataset& x, QVariant& v) {
        if (ja) ja->boost(x, v);
    });

    // These two calls receive the whole form, so they come after its fields and GPT buttons have
    // been created.
    shell::PoveziNaziveOpcija(this, g.postavke(), u"Kategorije"_qs);
    poveziGPTKategorija(g, this);
    primijeniPrava();
    // No page change has been signalled yet, so the state of the right-hand side for the first
    // page is set by hand.
    stranicaLijevo(PageControlLijevo->currentIndex());
    Q_UNUSED(izmjeni);
}

TFKategorije::~TFKategorije()
{
    // Closing: what was not confirmed is dropped; the other screens' category lists are read
    // again when categories changed.
    try {
        // An exception that left a destructor would end the program, so database errors from this
        // closing work are caught here and shown as a warning.
        data::TFData* d = m_g.podaci();
        if (d && d->Baza.isOpen()) {
            // Pending parameter changes are saved, in contrast to the category and department
            // edits below, which are cancelled.
            if (d->Parametri && d->Parametri->isEditing()) d->Parametri->post();
            for (db::Dataset* x : {m_kate.data(), m_odjeli.data()})
                if (x && x->isEditing()) x->cancel();
            if (m_g.session().PromjeneNaKategorijama == 1) {
                for (db::Dataset* x : {d->PrikazKate, d->PrikazPodkate})
                    if (x->isOpen()) x->refresh();
                // Cleared after both lists were read again. If a refresh throws, the flag stays 1
                // and the next save or close tries once more.
                m_g.session().PromjeneNaKategorijama = 0;
            }
        }
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
    // Stands outside the try block so that it runs even when the database work above has failed.
    m_g.stanje().FormaKategorije = 0;
    nastaviCrtanje();
}

void TFKategorije::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Applied again whenever the form is shown, which also takes the right-hand side back to its
    // first tab.
    stranicaLijevo(PageControlLijevo->currentIndex());
}

void TFKategorije::primijeniPrava()
{
    // A right counts as granted at the value 1 alone. The slots that change data test the same
    // flags again, so a disabled button is not their one barrier.
    const bool dodaj = m_prava.Dodaj == 1, izmjeni = m_prava.Izmjeni == 1, obrisi = m_prava.Obrisi == 1;
    Unos->setEnabled(dodaj);
    DodajOdjel->setEnabled(dodaj);
    editorKategorije->setEnabled(izmjeni);
    Potvrdi->setEnabled(izmjeni);
    PageControlLijevo->setTabEnabled(PageControlLijevo->indexOf(tsNapomena), izmjeni);
    PageControlLijevo->setTabEnabled(PageControlLijevo->indexOf(tsOdjeli), izmjeni);
    PageControlOdjel->setEnabled(izmjeni);
    // The department buttons sit inside this container, so they need two rights: with Dodaj 1 and
    // Izmjeni 0, DodajOdjel stays disabled through its parent.
    komandeOdjela->setEnabled(izmjeni);
    Mapiranje->setEnabled(izmjeni);
    Spremi->setEnabled(izmjeni);
    PrebaciArtikle->setEnabled(izmjeni);
    Obrisi->setEnabled(obrisi);
    ObrisiOdjel->setEnabled(obrisi);
}

// Sets the right-hand side for the page chosen on the left. The category page unlocks the editor
// if the user may edit; the other pages lock it.
void TFKategorije::stranicaLijevo(int indeks)
{
    QWidget* s = PageControlLijevo->widget(indeks);
    const bool izmjeni = m_prava.Izmjeni == 1;
    PageControlDesno->setCurrentIndex(0);
    if (s == tsKategorije) {
        PageControlDesno->setEnabled(true);
        // The right has to be applied again here, because leaving this page has disabled both
        // pages whatever the user's rights are.
        tsOsnovne->setEnabled(izmjeni);
        tsTehSpec->setEnabled(izmjeni);
        return;
    }
    tsOsnovne->setEnabled(false);
    tsTehSpec->setEnabled(false);
    // On the department page the tabs can still be switched, though their contents are locked; on
    // the note page the whole control is disabled.
    PageControlDesno->setEnabled(s != tsNapomena);
}

// Adapts the editor to the focused record and remembers its department for a later subcategory.
// With no current record it changes nothing.
void TFKategorije::fokusPromijenjen()
{
    if (!m_kate || !m_kate->isOpen() || m_kate->recNo() < 0) return;
    const bool podkategorija = m_kate->value(kPodkateId).toInt() != 0;
    // Department, front page and catalogue are set on top categories, so their boxes are disabled
    // for a subcategory.
    for (const char* ime : {"okvirOdjela", "okvirIndexPage", "okvirKatalog"})
        if (auto* o = findChild<QWidget*>(QString::fromLatin1(ime))) o->setEnabled(!podkategorija);
    // Keeps the department of the last focused top category. Moving from a category in department
    // 3 to one of its subcategories leaves 3 here, and unosPodkategorije hands that value on.
    if (!podkategorija && !m_kate->isNull(u"KateLevel"_qs)) m_odjel = m_kate->value(u"KateLevel"_qs).toInt();
}

void TFKategorije::nastaviCrtanje()
{
    // Harmless to call repeatedly: it acts when an insert has stopped the tree's painting and
    // otherwise returns at once.
    if (!m_crtanjeStoji) return;
    m_crtanjeStoji = false;
    if (cxGrupe) cxGrupe->setUpdatesEnabled(true);
}

void TFKategorije::unosKategorije()
{
    if (m_prava.Dodaj != 1 || !m_kate) return;
    // A new category receives the first department's Id below, so without a department there would
    // be nothing to give it.
    if (!m_odjeli || !m_odjeli->isOpen() || m_odjeli->isEmpty()) {
        m_g.obavijest(u"Kreirajte prvo osnovni odjel trgovine!"_qs);
        return;
    }
    naredba([this] {
        // Text still in the focused editor has to reach the dataset before the post. If that post
        // fails, the exception leaves the lambda and no new record is started over the old one.
        ui::potvrdiSve(editorKategorije);
        if (m_kate->isEditing()) m_kate->post();
        // Stops the tree from repainting while the new record is unfinished. Confirming, saving,
        // cancelling the insert through obrisi or closing the form starts it again through
        // nastaviCrtanje.
        m_crtanjeStoji = true;
        cxGrupe->setUpdatesEnabled(false);
        cxNaziv->setFocus();
        // Must be set before the insert: the parent is left in the data module and not written to
        // the record here. Zero stands for a top category.
        m_g.podaci()->FParentValue = 0;
        m_kate->insert();
        // Moves the current row of the shared department dataset, so the department page will
        // stand on its first row as well.
        m_odjeli->first();
        m_kate->set(u"KateLevel"_qs, m_odjeli->value(u"Id"_qs));
    });
}

void TFKategorije::unosPodkategorije()
{
    if (m_prava.Dodaj != 1 || !m_kate) return;
    if (!m_kate->isOpen() || m_kate->isEmpty()) {
        m_g.obavijest(u"Kreirajte prvo kategoriju!"_qs);
        return;
    }
    naredba([this] {
        ui::potvrdiSve(editorKategorije);
        if (m_kate->isEditing()) m_kate->post();
        // With nothing focused, the first record serves as the starting point for finding the
        // parent.
        if (m_kate->recNo() < 0) m_kate->first();
        // A subcategory focused: the new one is its sibling.
        const int roditelj = m_kate->value(kPodkateId).toInt() != 0 ? m_kate->value(kPodkateId).toInt() : m_kate->value(kKateId).toInt();
        data::TFData& d = *m_g.podaci();
        // A focused subcategory with KateId 12 and PodkateId 5 gives parent 5, and so does the
        // focused top category 5. Set before the insert, as in unosKategorije.
        d.FParentValue = roditelj;
        // The department is the one fokusPromijenjen remembered, not a value read from the
        // parent's row here.
        d.FKategorijeLevel = m_odjel;
        m_crtanjeStoji = true;
        cxGrupe->setUpdatesEnabled(false);
        cxNaziv->setFocus();
        m_kate->insert();
    });
}

void TFKategorije::potvrdi()
{
    if (m_prava.Izmjeni != 1 || !m_kate) return;
    naredba([this] {
        ui::potvrdiSve(editorKategorije);
        if (m_kate->isEditing()) {
            m_kate->post();
            // Reads the stored record back, so that the form shows what the database holds after
            // the post.
            m_kate->refreshRecord();
        }
        // Reached once the post has succeeded. A rejected record stays open for correction, and
        // the tree remains unpainted until a later confirm, save or cancel.
        nastaviCrtanje();
    });
}

void TFKategorije::obrisi()
{
    if (m_prava.Obrisi != 1 || !m_kate || !m_kate->isOpen() || m_kate->recNo() < 0) return;
    if (!m_g.pitanje(u"Oprez! Želite li obrisati stavku?"_qs)) return;
    db::Dataset& k = *m_kate;
    // A record not yet posted has nothing in the database to delete, so cancelling it is enough
    // and no articles are asked about.
    if (k.state() == db::Dataset::State::Insert) {
        k.cancel();
        nastaviCrtanje();
        return;
    }
    // Pending changes are dropped first, so the id and parent read next are the stored ones.
    if (k.isEditing()) k.cancel();
    const QVariant id = k.value(kKateId);
    const int roditelj = k.value(kPodkateId).toInt();
    bool imaDjece = false;
    // Searches the loaded rows for one whose parent is this id and stops at the first hit, without
    // a query.
    for (int r = 0; r < k.recordCount() && !imaDjece; ++r) imaDjece = k.valueAt(r, kPodkateId) == id;
    // A top category with subcategories is refused; the user has to move or delete them first.
    if (imaDjece && roditelj == 0) {
        m_g.upozorenje(u"Kategorija sadrži podkategorije? Brisanje onemogućeno!"_qs);
        return;
    }
    // What happens to the category's articles is asked before anything is deleted: the
    // category, its children's new parent and the articles go in one transaction. A top
    // category's articles are those of no subcategory left; a subcategory's are its own.
    const bool podkategorija = roditelj > 0;
    // Stays at this value when the category has no articles; the question below is then skipped
    // and no status text is shown.
    data::ArtikliKategorije artikli = data::ArtikliKategorije::Ostaju;
    int brojArtikala = 0;
    // If the count cannot be read the deletion ends here, since the user could not be told what
    // would happen to the articles.
    if (!naredba([&] { brojArtikala = data::brojArtikalaKategorije(*k.connection(), id, roditelj); })) return;
    if (brojArtikala > 0) {
        const bool da = m_g.pitanje(
            (podkategorija ? u"Podkategorija sadrži artikala: %1. Želite li obrisati i artikle u toj podkategoriji?"_qs
                           : u"Kategorija sadrži artikala: %1. Želite li obrisati i artikle u toj kategoriji?"_qs)
                .arg(brojArtikala)
            + kRed + u"Da: artikli se brišu zajedno sa slikama, opisima i ostalim podacima artikla."_qs + kRed
            + u"Ne: artikli ostaju u trgovini, bez kategorije i podkategorije."_qs);
        // Both answers go on to delete the category. No leaves the articles in the shop without a
        // category; it does not cancel the command.
        artikli = da ? data::ArtikliKategorije::Obrisi : data::ArtikliKategorije::Oslobodi;
    }
    const QString greska = uPozadini(m_g,
                                     artikli != data::ArtikliKategorije::Ostaju ? u"Brišem kategoriju i njezine artikle..."_qs
                                                                                : QString(),
                                     [&](db::Connection& c) { data::obrisiKategoriju(c, id, roditelj, artikli); });
    // Records that the category lists of other screens are out of date; spremi or the destructor
    // will reload them.
    if (greska.isEmpty()) m_g.session().PromjeneNaKategorijama = 1;
    else m_g.upozorenje(u"Kategoriju nije moguće obrisati."_qs + kRed + greska);
    // The deletion ran on another connection, so this dataset still holds the old rows. It is read
    // again after a failure too, to show the actual state.
    naredba([&] { k.refresh(); });
}

bool TFKategorije::mozeSpustiti(int izvor, int cilj) const
{
    if (!m_kate || !m_kate->isOpen() || izvor < 0 || cilj < 0 || izvor >= m_kate->recordCount() || cilj >= m_kate->recordCount())
        return false;
    // The source must be a subcategory and the target a top category with an id, other than its
    // present parent. A subcategory of 5 may be dropped on 8, but not on 5 or on another
    // subcategory.
    return m_kate->valueAt(izvor, kPodkateId).toInt() > 0 && m_kate->valueAt(cilj, kPodkateId).toInt() == 0
           && !m_kate->valueAt(cilj, kKateId).isNull() && m_kate->valueAt(izvor, kPodkateId) != m_kate->valueAt(cilj, kKateId);
}

void TFKategorije::spusti(int izvor, int cilj)
{
    // The drop is tested again here, so the rule holds even if spusti is called without the model
    // having asked.
    if (m_prava.Izmjeni != 1 || !mozeSpustiti(izvor, cilj)) return;
    db::Dataset& k = *m_kate;
    // Copied out before the post and the refresh below, which can change the order of rows and so
    // what izvor and cilj point to.
    const QVariant izvorId = k.valueAt(izvor, kKateId), stari = k.valueAt(izvor, kPodkateId);
    const QVariant ciljId = k.valueAt(cilj, kKateId), ciljOdjel = k.valueAt(cilj, u"KateLevel"_qs);
    const QString naziv = k.valueAt(izvor, kNaziv).toString(), ciljNaziv = k.valueAt(cilj, kNaziv).toString();
    if (!m_g.pitanje(u"Želite li prebaciti podkategoriju "_qs + naziv + u" u  "_qs + kRed + kRed + u"Kategoriju: "_qs + ciljNaziv))
        return;
    // Pending edits are stored before the second connection touches the same table. If that fails,
    // the move does not start.
    if (!naredba([&] {
            ui::potvrdiSve(editorKategorije);
            if (k.isEditing()) k.post();
        }))
        return;
    // A parameter decides whether the articles follow their subcategory; it also chooses whether
    // progress is shown and the article list read again.
    const bool saArtiklima = data::polje(*m_g.podaci()->Parametri, u"PrebaciArtikle"_qs).toInt() == 1;
    const QString greska = uPozadini(m_g, saArtiklima ? u"Prebacujem podkategoriju i njezine artikle..."_qs : QString(),
                                     [&](db::Connection& c) {
        data::premjestiPodkategoriju(c, izvorId, stari, ciljId, ciljOdjel, saArtiklima);
    });
    if (greska.isEmpty()) {
        m_g.session().PromjeneNaKategorijama = 1;
        db::Dataset* a = m_g.podaci()->Artikli;
        // The open article list still shows the old category. It is left alone while a record is
        // being edited, so the refresh does not disturb that edit.
        if (saArtiklima && a->isOpen() && !a->isEditing()) naredba([a] { a->refresh(); });
    } else {
        m_g.upozorenje(u"Podkategoriju nije moguće prebaciti."_qs + kRed + greska);
    }
    naredba([&] {
        k.refresh();
        // A refresh can leave the cursor on another row, so the moved subcategory is found again
        // by its id, under its new parent.
        k.locate(kKateId, izvorId);
    });
}

// Called while a new Jacina value is being checked, before it is accepted, so it can still refuse
// the value by throwing.
void TFKategorije::boost(db::Dataset& d, QVariant& v)
{
    // A new record has no subcategories yet, and a subcategory's boost concerns itself alone, so
    // neither leads to a question.
    if (d.state() == db::Dataset::State::Insert || d.value(kPodkateId).toInt() != 0 || d.isNull(kKateId)) return;
    if (!m_g.pitanje(u"Oprez! Na sve podkategorije će se postaviti izabrani boost! Želite li nastaviti?"_qs)) {
        // A refusal drops the whole pending edit of the category, other changed fields included.
        // The Abort then stops the validation without an error message.
        d.cancel();
        throw db::Abort();
    }
    Cekanje c(m_g);
    // Uses the new value v, since the category's own field has not taken it over yet, and works on
    // the dataset's own connection.
    data::boostPodkategorija(*d.connection(), d.value(kKateId), v);
}

void TFKategorije::spremi()
{
    if (m_prava.Izmjeni != 1 || !m_kate) return;
    naredba([this] {
        ui::potvrdiSve(editorKategorije);
        data::TFData& d = *m_g.podaci();
        if (m_kate->isEditing()) m_kate->post();
        // The files page edits a dataset of its own, so its open record is posted here along with
        // the category.
        if (d.KateDatoteke->isEditing()) d.KateDatoteke->post();
        nastaviCrtanje();
        if (m_g.session().PromjeneNaKategorijama == 1) {
            Cekanje c(m_g);
            for (db::Dataset* x : {d.PrikazKate, d.PrikazPodkate}) {
                // A list that was closed is opened here, whereas the destructor leaves closed
                // lists closed.
                if (x->isOpen()) x->refresh();
                else x->open();
            }
            // Reset as the last step, so a refresh that throws keeps the flag at 1 for another
            // attempt.
            m_g.session().PromjeneNaKategorijama = 0;
        }
    });
}

void TFKategorije::osvjeziPodatke()
{
    naredba([this] {
        Cekanje c(m_g);
        data::TFData& d = *m_g.podaci();
        // Reads departments and SEO names as well, while osvjeziPrikaz reads just the categories
        // behind the tree.
        for (db::Dataset* x : {d.SeoNazivi, d.Kategorije, d.KateLevel}) {
            if (x->isOpen()) x->refresh();
            else x->open();
        }
    });
}

void TFKategorije::osvjeziPrikaz()
{
    naredba([this] {
        Cekanje c(m_g);
        if (m_kate->isOpen()) m_kate->refresh();
    });
}

QString TFKategorije::adresaStranice() const
{
    // A record being inserted may have no id yet, and there is no page to address without one; the
    // empty result makes otvoriStranicu do nothing.
    if (!m_kate || !m_kate->isOpen() || m_kate->recNo() < 0 || m_kate->isNull(kKateId)) return {};
    // The slug is cut to 70 characters so that a long SEO name does not stretch the address.
    const QString slug = common::SeoSlug(m_kate->value(u"SEOName"_qs).toString()).left(70).toLower();
    // The slash is added here, so WebUrl is expected without one at its end. The slug "laptopi"
    // with id 12 gives WebUrl followed by /laptopi/12/.
    return m_g.WebUrl() + u'/' + slug + u'/' + m_kate->value(kKateId).toString() + u'/';
}

void TFKategorije::otvoriStranicu()
{
    const QString adresa = adresaStranice();
    if (!adresa.isEmpty()) QDesktopServices::openUrl(QUrl(adresa));
}

void TFKategorije::dodajOdjel()
{
    if (m_prava.Dodaj != 1 || !m_odjeli) return;
    naredba([this] {
        ui::potvrdiSve(PageControlOdjel);
        // The department being edited is stored first; if the post fails, the new one is not
        // begun.
        if (m_odjeli->isEditing()) m_odjeli->post();
        cxLevelNaziv->setFocus();
        m_odjeli->insert();
    });
}

void TFKategorije::potvrdiOdjel()
{
    if (m_prava.Izmjeni != 1 || !m_odjeli) return;
    naredba([this] {
        ui::potvrdiSve(PageControlOdjel);
        if (m_odjeli->isEditing()) m_odjeli->post();
        m_odjeli->refresh();
        // Categories refer to departments through KateLevel, so they are read again together with
        // the department list.
        m_kate->refresh();
    });
}

void TFKategorije::obrisiOdjel()
{
    if (m_prava.Obrisi != 1 || !m_odjeli || !m_odjeli->isOpen() || m_odjeli->recNo() < 0) return;
    db::Dataset& o = *m_odjeli;
    // An unsaved department is just cancelled after one question; the two confirmations below are
    // for stored ones.
    if (o.state() == db::Dataset::State::Insert) {
        if (m_g.pitanje(u"Oprez! Želite li obrisati stavku?"_qs)) o.cancel();
        return;
    }
    // Refuses to delete department 1. A missing Id converts to 0 and is refused as well.
    if (o.value(u"Id"_qs).toInt() < 2) {
        m_g.upozorenje(u"Stavku nije moguće obrisati!"_qs);
        return;
    }
    if (!m_g.pitanje(u"Oprez! Želite li obrisati stavku?"_qs)) return;
    if (!m_g.pitanje(u"Oprez! Jeste li sigurni da želite obrisati kompletnu odjel?"_qs)) return;
    naredba([&o] {
        // An open edit is dropped before the removal, since its changes would have no record left
        // to go to.
        if (o.isEditing()) o.cancel();
        o.remove();
    });
}

void TFKategorije::prebaciArtikle()
{
    if (m_prava.Izmjeni != 1 || !m_kate || !m_kate->isOpen() || m_kate->recNo() < 0) return;
    // The article move runs on another connection, so pending category changes are posted first; a
    // failure ends the command before the dialog opens.
    if (!naredba([this] {
            ui::potvrdiSve(editorKategorije);
            if (m_kate->isEditing()) m_kate->post();
        }))
        return;
    // Remembered now because the dialog's tree works on the same dataset: choosing a target there
    // moves the current row, and the source could no longer be read from it.
    StaraKate = m_kate->value(kKateId).toInt();
    StaraPodkate = m_kate->value(kPodkateId).toInt();
    StaraPodkateNaziv = m_kate->value(kNaziv).toString();
    TFPrebaciArtiklePodkate f(m_g, *this, m_g.prozor());
    f.exec();
}

void TFKategorije::mapiranje()
{
    if (m_prava.Izmjeni != 1) return;
    TFKategorijeMap f(m_g, m_g.prozor());
    f.exec();
}

void TFKategorije::zatvori()
{
    // The unconfirmed category is dropped before the form is taken out of its tab.
    if (m_kate && m_kate->isEditing()) m_kate->cancel();
    // Kept as the last statement, so nothing here uses the form after its tab has been removed.
    m_g.makniTab(this);
}

// ------------------------------------------------------------------------------------------------

TFPrebaciArtiklePodkate::TFPrebaciArtiklePodkate(ui::Kontekst& g, TFKategorije& forma, QWidget* parent)
    : QDialog(parent), m_g(g), m_forma(forma)
{
    setObjectName(u"FPrebaciArtiklePodkate"_qs);
    setWindowTitle(u"Izaberite podkategoriju u koju želite prebacit artikle"_qs);
    // Built on the same Kategorije dataset as the form's tree, which is how prihvati can read the
    // chosen target from the dataset's current row.
    auto* model = new KateStabloModel(*g.podaci()->Kategorije, {{kNaziv, u"Naziv"_qs}}, this);
    cxGrupe = new KateStablo(model);
    cxGrupe->setObjectName(u"cxGrupe"_qs);
    // This tree serves for choosing a target, and its model was given no drop handlers, so
    // dragging is turned off.
    cxGrupe->setDragEnabled(false);
    cxGrupe->setAcceptDrops(false);
    // The tree owns both actions; the pointers exist because prosiriSazmi returns them by
    // reference.
    QAction *sve = nullptr, *glavne = nullptr;
    prosiriSazmi(cxGrupe, sve, glavne);
    // The target must be a subcategory, so the branches are opened at once.
    cxGrupe->expandAll();
    auto* gumbi = new QHBoxLayout;
    gumbi->addStretch();
    Prihvati = ui::gumb(u"Prihvati"_qs, u"Prihvati"_qs, gumbi);
    Odustani = ui::gumb(u"Odustani"_qs, u"Odustani"_qs, gumbi);
    connect(Prihvati, &QPushButton::clicked, this, &TFPrebaciArtiklePodkate::prihvati);
    connect(Odustani, &QPushButton::clicked, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(cxGrupe, 1);
    l->addLayout(gumbi);
    resize(520, 600);
}

void TFPrebaciArtiklePodkate::prihvati()
{
    db::Dataset& k = *m_g.podaci()->Kategorije;
    // A top category has PodkateId 0, so Prihvati does nothing on it and the dialog stays open for
    // another choice.
    if (!k.isOpen() || k.recNo() < 0 || k.value(kPodkateId).toInt() <= 0) return;
    // Both pairs follow one pattern: the first number is the subcategory's own KateId and the
    // second its parent. Source and target must be passed in the same order.
    const QVariant novaKate = k.value(kKateId), novaPodkate = k.value(kPodkateId);
    if (!m_g.pitanje(u"Želite li prebaciti sve artikle u novu podkategoriju?"_qs + kRed
                     + u"Oprez! Koristite li tehničke specifikacije, pripazite da su u jednoj i drugoj podkategoriji identične."_qs
                     + kRed + kRed + m_forma.StaraPodkateNaziv + u"  ->  "_qs + k.value(kNaziv).toString()))
        return;
    const int staraKate = m_forma.StaraKate, staraPodkate = m_forma.StaraPodkate;
    const QString greska = uPozadini(m_g, u"Prebacujem artikle..."_qs, [&](db::Connection& c) {
        db::StoredProc(c, u"Artikli_Update_Podkate"_qs)
            .in(u"OldKate"_qs, staraKate)
            .in(u"OldPodkate"_qs, staraPodkate)
            .in(u"NewKate"_qs, novaKate)
            .in(u"NewPodkate"_qs, novaPodkate)
            .exec();
    });
    if (!greska.isEmpty()) {
        // After an error the dialog stays open, so the user can try again or choose another
        // target.
        m_g.upozorenje(u"Artikle nije moguće prebaciti."_qs + kRed + greska);
        return;
    }
    accept();
}

// ------------------------------------------------------------------------------------------------

TFKategorijeMap::TFKategorijeMap(ui::Kontekst& g, QWidget* parent) : QDialog(parent), m_g(g), m_kate(g.podaci()->Kategorije)
{
    setObjectName(u"FKategorijeMap"_qs);
    setWindowTitle(u"Mapiranje kategorija"_qs);
    auto* model = new KateStabloModel(*m_kate, stupciMapiranja(), this);
    // Cells are edited directly in the tree, so the model reports a rejected value by signal, with
    // no button's slot there to catch the exception.
    connect(model, &KateStabloModel::greska, this, [this](const QString& t) { m_g.upozorenje(t); });
    cxGrupe = new KateStablo(model);
    cxGrupe->setObjectName(u"cxGrupe"_qs);
    cxGrupe->setDragEnabled(false);
    cxGrupe->setAcceptDrops(false);
    // Typing in a cell starts the editor too, which suits entering codes row after row. The name
    // column is not marked editable, so it stays fixed.
    cxGrupe->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    cxGrupe->setColumnWidth(0, 260);
    QAction *sve = nullptr, *glavne = nullptr;
    prosiriSazmi(cxGrupe, sve, glavne);
    auto* osvjezi = new QAction(u"Osvježi prikaz"_qs, cxGrupe);
    connect(osvjezi, &QAction::triggered, this, [this] {
        try {
            Cekanje c(m_g);
            // Checked at the moment of the click, because the dataset belongs to the data module
            // and not to this dialog.
            if (m_kate) m_kate->refresh();
        } catch (const db::DbError& e) {
            m_g.upozorenje(e.message());
        }
    });
    cxGrupe->addAction(osvjezi);
    auto* gumbi = new QHBoxLayout;
    gumbi->addStretch();
    Spremi = ui::gumb(u"Spremi"_qs, u"Spremi"_qs, gumbi);
    Zatvori = ui::gumb(u"Zatvori"_qs, u"Zatvori"_qs, gumbi);
    connect(Spremi, &QPushButton::clicked, this, &TFKategorijeMap::spremi);
    connect(Zatvori, &QPushButton::clicked, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(cxGrupe, 1);
    l->addLayout(gumbi);
    resize(760, 600);
}

TFKategorijeMap::~TFKategorijeMap()
{
    // Closing without Spremi, whether by the button or the window frame, ends here and drops the
    // record still being edited.
    if (m_kate && m_kate->isEditing()) m_kate->cancel();
}

void TFKategorijeMap::spremi()
{
    try {
        // Stores the record being edited and leaves the dialog open for further rows; with nothing
        // pending it does nothing.
        if (m_kate && m_kate->isEditing()) m_kate->post();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
}

// "Prijevodi": the categories and departments in the other languages.
void TFKategorije::prijevodi()
{
    // Pending category and department changes are posted before the language dialog opens. The
    // first failure ends the command, and the dialog is not shown.
    for (db::Dataset* x : {m_kate.data(), m_odjeli.data()})
        if (x && x->isEditing()) {
            try {
                x->post();
            } catch (const db::DbError& e) {
                m_g.upozorenje(e.message());
                return;
            } catch (const db::Abort&) {
                return;
            }
        }
    TFKategorijeLang f(m_g, m_prava, this);
    f.exec();
}

}  // namespace taxonomy
