/*
 * Lets the user edit and machine-translate the texts of categories and departments, one language
 * at a time. Each editor is registered with two datasets, the main one and its Lang counterpart,
 * and JezikForme binds it according to the session's IzborJezika. After a binding, jezikPovezan
 * points both trees at the same datasets, and StabloSkupa keeps a tree and its dataset's current
 * row in step in both directions. A language change posts pending edits first, then refilters the
 * Lang datasets and binds again. The shared Kategorije dataset is read-only while the dialog is
 * open and is released by done or, failing that, by the destructor.
 */
#include "taxonomy/KategorijeLang.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "data/Jezici.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "ui/Gumb.h"
#include "ui/JezikForme.h"
#include "ui/Kontekst.h"
#include "ui/Vezani.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace taxonomy {

using db::Dataset;

// ---------------------------------------------------------------- tree of a dataset

StabloSkupa::StabloSkupa(ui::Kontekst& g, QWidget* parent) : QTreeWidget(parent), m_g(g)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    // This signal also fires when code moves the selection, so odabrano relies on m_punim to tell
    // a user's choice from a rebuild.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { odabrano(item); });
}

void StabloSkupa::postavi(Dataset* ds, const QString& kljuc, const QString& roditelj, const QStringList& polja)
{
    // The tree changes datasets with the language; without dropping the old connections it would
    // go on refilling on signals from the dataset it has left.
    for (const QMetaObject::Connection& c : std::as_const(m_veze)) disconnect(c);
    m_veze.clear();
    m_ds = ds;
    m_kljuc = kljuc;
    m_roditelj = roditelj;
    m_polja = polja;
    if (ds) {
        const auto ponovo = [this] { napuni(); };
        // A change to the rows or their values rebuilds the whole tree, while a move of the
        // current row only shifts the highlight.
        m_veze << connect(ds, &Dataset::modelReset, this, ponovo) << connect(ds, &Dataset::rowsInserted, this, ponovo)
               << connect(ds, &Dataset::rowsRemoved, this, ponovo) << connect(ds, &Dataset::rowChanged, this, ponovo)
               << connect(ds, &Dataset::currentChanged, this, [this] { oznaci(); });
    }
    napuni();
}

void StabloSkupa::napuni()
{
    // Clearing and filling can change the current item; the flag keeps those changes from moving
    // the dataset while its rows are being read.
    m_punim = true;
    clear();
    if (m_ds && m_ds->isOpen()) {
        const Dataset& d = *m_ds;
        QHash<QString, QTreeWidgetItem*> cvorovi;
        QList<std::pair<QTreeWidgetItem*, QString>> roditelji;
        for (int r = 0; r < d.recordCount(); ++r) {
            auto* item = new QTreeWidgetItem;
            const QVariant k = d.valueAt(r, m_kljuc);
            item->setData(0, Qt::UserRole, k);
            for (int c = 0; c < m_polja.size(); ++c) item->setText(c, d.valueAt(r, m_polja.at(c)).toString());
            cvorovi.insert(k.toString(), item);
            roditelji << std::pair{item, m_roditelj.isEmpty() ? QString() : d.valueAt(r, m_roditelj).toString()};
        }
        // Parents are attached in a second pass because a child may come before its parent: if row
        // 7 names parent 3 and row 3 is read later, the lookup still succeeds. A parent that is
        // empty, "0", unknown or the row itself puts the item at the top level.
        for (const auto& [item, roditelj] : std::as_const(roditelji)) {
            QTreeWidgetItem* gore = roditelj.isEmpty() || roditelj == u"0"_qs ? nullptr : cvorovi.value(roditelj);
            if (gore && gore != item) gore->addChild(item);
            else addTopLevelItem(item);
        }
    }
    m_punim = false;
    oznaci();
}

QTreeWidgetItem* StabloSkupa::cvor(const QVariant& kljuc) const
{
    // Keys are compared as text, so a number and a string with the same digits match. If a key
    // occurs twice, the first node in tree order is returned.
    for (QTreeWidgetItemIterator it(const_cast<StabloSkupa*>(this)); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == kljuc.toString()) return *it;
    return nullptr;
}

// The node of the dataset's current row.
void StabloSkupa::oznaci()
{
    // Without a current row there is nothing to point at, and the selection is left as it is.
    if (!m_ds || !m_ds->isOpen() || m_ds->isEmpty() || m_ds->recNo() < 0) return;
    QTreeWidgetItem* item = cvor(m_ds->value(m_kljuc));
    if (!item || item == currentItem()) return;
    // The dataset is already on this row, so the selection change must not be sent back to it
    // through odabrano.
    m_punim = true;
    setCurrentItem(item);
    m_punim = false;
}

void StabloSkupa::odabrano(QTreeWidgetItem* item)
{
    if (m_punim || !item || !m_ds || !m_ds->isOpen()) return;
    const QVariant k = item->data(0, Qt::UserRole);
    // Choosing the row the dataset already stands on ends here, so no needless locate is run.
    if (m_ds->recNo() >= 0 && m_ds->value(m_kljuc).toString() == k.toString()) return;
    try {
        m_ds->locate(m_kljuc, k);
    } catch (const db::Abort&) {
        // The move was refused, so the highlight returns to the row the dataset is on; otherwise
        // the tree would show one row and the editors another.
        oznaci();
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
        oznaci();
    }
}

// ---------------------------------------------------------------- form

namespace {

template <class W>
W* ime(W* w, const QString& naziv)
{
    w->setObjectName(naziv);
    return w;
}

}  // namespace

TFKategorijeLang::TFKategorijeLang(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : QDialog(parent), m_g(g), m_prava(prava)
{
    setObjectName(u"TFKategorijeLang"_qs);
    setWindowTitle(u"Kategorije i podkategorije"_qs);
    setModal(true);
    resize(1000, 640);
    g.kreirajDataModule();
    data::TFData& d = *g.podaci();
    data::TFData2& d2 = *g.podaci2();
    data::Session& s = g.session();
    const data::Poruka poruka = [&g](const QString& t) { g.upozorenje(t); };

    // The form starts in the main language; the categories are edited in their own form only.
    try {
        // GlavniJezik has to be open before its Name is read below. An error in this block is
        // reported and the form is still built, with the datasets opened so far.
        data::otvori(*d2.GlavniJezik);
        data::otvori(*d2.Jezik);
        data::otvori(*d.Kategorije);
        data::otvori(*d.KateLevel);
        // Kategorije is shared with the rest of the program through podaci(), so this state
        // outlasts the dialog unless it is lifted on closing.
        d.Kategorije->readOnly(true);
        s.IzborJezika = s.GlavniJezik;
        s.IzborJezikaNaziv = data::polje(*d2.GlavniJezik, u"Name"_qs).toString();
        for (Dataset* x : {d2.KategorijeLang, d2.KateLevelLang}) {
            // The language filter is set while the dataset is closed, so the reopening loads the
            // rows for the chosen language.
            x->close();
            data::filtrirajJezik(*x, s.IzborJezika);
            x->open();
        }
    } catch (const db::DbError& e) {
        g.upozorenje(e.message());
    }
    g.setWorkingLanguage(s.IzborJezika);

    m_vKategorije = new ui::Veze(*d.Kategorije, poruka, this);
    m_vKategorijeLang = new ui::Veze(*d2.KategorijeLang, poruka, this);
    m_vOdjel = new ui::Veze(*d.KateLevel, poruka, this);
    m_vOdjelLang = new ui::Veze(*d2.KateLevelLang, poruka, this);
    m_jezik = new ui::JezikForme(s, this);

    // Top: the language.
    auto* vrh = new QHBoxLayout;
    vrh->addWidget(new QLabel(u"Izbor jezika:"_qs));
    cxJezik = ime(new ui::VLookupCombo(*d2.Jezik, u"TwoLetterISOCode"_qs, u"Name"_qs), u"cxJezik"_qs);
    cxJezik->setMinimumWidth(200);
    cxJezik->prikazi(s.IzborJezika);
    vrh->addWidget(cxJezik);
    vrh->addStretch(1);
    // activated fires on a user's choice only, so resetting the box with prikazi after a failed
    // change does not start odaberiJezik again.
    connect(cxJezik, &QComboBox::activated, this, &TFKategorijeLang::odaberiJezik);

    // Left: departments, categories, the extra note.
    const auto dodaj = [this](auto* w, ui::Veze& glavne, ui::Veze& prijevod, const QString& polje) {
        // The same column name is used for both datasets, so a text must have equal column names
        // in the main table and its Lang counterpart.
        m_jezik->dodaj(w, glavne, polje, prijevod, polje);
        return w;
    };
    stranice = ime(new QTabWidget, u"stranice"_qs);

    stranicaOdjeli = new QWidget;
    cxOdjeli = ime(new StabloSkupa(g), u"cxOdjeli"_qs);
    cxOdjeli->setHeaderLabels({u"Naziv"_qs});
    cxLevelNaziv = ime(dodaj(new ui::VLineEdit, *m_vOdjel, *m_vOdjelLang, u"LevelNaziv"_qs), u"cxLevelNaziv"_qs);
    cxLevelNapomena = ime(dodaj(new ui::VMemo, *m_vOdjel, *m_vOdjelLang, u"Napomena"_qs), u"cxLevelNapomena"_qs);
    cxLevelTitle = ime(dodaj(new ui::VLineEdit, *m_vOdjel, *m_vOdjelLang, u"SEOTitle"_qs), u"cxLevelTitle"_qs);
    cxLevelKeywords = ime(dodaj(new ui::VLineEdit, *m_vOdjel, *m_vOdjelLang, u"SEOKeywords"_qs), u"cxLevelKeywords"_qs);
    cxLevelDescription = ime(dodaj(new ui::VMemo, *m_vOdjel, *m_vOdjelLang, u"SEODescription"_qs), u"cxLevelDescription"_qs);
    PrevediOdjel = ime(new QPushButton(u"Prevedi odjel"_qs), u"PrevediOdjel"_qs);
    // Push buttons in a dialog are auto-default; without this, Enter in a line edit could start a
    // translation.
    PrevediOdjel->setAutoDefault(false);
    auto* odjel = new QTabWidget;
    auto* osnovno = new QWidget;
    auto* fo = new QFormLayout(osnovno);
    fo->addRow(u"Naziv:"_qs, cxLevelNaziv);
    fo->addRow(u"Napomena:"_qs, cxLevelNapomena);
    fo->addRow(QString(), PrevediOdjel);
    auto* seo = new QWidget;
    auto* fs = new QFormLayout(seo);
    fs->addRow(u"Title:"_qs, cxLevelTitle);
    fs->addRow(u"Keywords:"_qs, cxLevelKeywords);
    fs->addRow(u"Description:"_qs, cxLevelDescription);
    odjel->addTab(osnovno, u"Osnovne informacije  "_qs);
    odjel->addTab(seo, u"  SEO parametri  "_qs);
    auto* lo = new QVBoxLayout(stranicaOdjeli);
    lo->addWidget(cxOdjeli, 1);
    lo->addWidget(odjel);

    stranicaKategorije = new QWidget;
    cxGrupe = ime(new StabloSkupa(g), u"cxGrupe"_qs);
    cxGrupe->setHeaderLabels({u"Naziv"_qs, u"SEO Nazivi"_qs});
    cxGrupe->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrupe, &QWidget::customContextMenuRequested, this, &TFKategorijeLang::izbornikStabla);
    auto* lk = new QVBoxLayout(stranicaKategorije);
    lk->addWidget(cxGrupe);

    stranicaNapomena = new QWidget;
    // This note belongs to the current category, not to a department, although it sits among the
    // left pages; it follows the row chosen in cxGrupe.
    cxDodatna = ime(dodaj(new ui::VMemo, *m_vKategorije, *m_vKategorijeLang, u"Temp"_qs), u"cxDodatna"_qs);
    auto* ln = new QVBoxLayout(stranicaNapomena);
    ln->addWidget(cxDodatna);

    stranice->addTab(stranicaOdjeli, u"  Odjeli trgovine  "_qs);
    stranice->addTab(stranicaKategorije, u"  Kategorije i podkategorije  "_qs);
    stranice->addTab(stranicaNapomena, u"  Dodatna napomena za kategorije  "_qs);
    connect(stranice, &QTabWidget::currentChanged, this, &TFKategorijeLang::stranica);

    // Right: the category's texts.
    urednikKategorije = ime(new QWidget, u"urednikKategorije"_qs);
    cxKateNaziv = ime(dodaj(new ui::VLineEdit, *m_vKategorije, *m_vKategorijeLang, u"KateNaziv"_qs), u"cxKateNaziv"_qs);
    cxSEOTitle = ime(dodaj(new ui::VLineEdit, *m_vKategorije, *m_vKategorijeLang, u"SEOTitle"_qs), u"cxSEOTitle"_qs);
    cxSEODescription = ime(dodaj(new ui::VMemo, *m_vKategorije, *m_vKategorijeLang, u"SEODescription"_qs), u"cxSEODescription"_qs);
    cxSEOKeywords = ime(dodaj(new ui::VLineEdit, *m_vKategorije, *m_vKategorijeLang, u"SEOKeywords"_qs), u"cxSEOKeywords"_qs);
    cxSEOName = ime(dodaj(new ui::VLineEdit, *m_vKategorije, *m_vKategorijeLang, u"SEOName"_qs), u"cxSEOName"_qs);
    cxTemp1 = ime(dodaj(new ui::VLineEdit, *m_vKategorije, *m_vKategorijeLang, u"Temp1"_qs), u"cxTemp1"_qs);
    PrevediKategoriju = ime(new QPushButton(u"Prevedi kategoriju"_qs), u"PrevediKategoriju"_qs);
    PrevediKategoriju->setAutoDefault(false);
    auto* fk = new QFormLayout(urednikKategorije);
    fk->setRowWrapPolicy(QFormLayout::WrapAllRows);
    fk->addRow(u"Naziv kategorije ili podkategorije:"_qs, cxKateNaziv);
    fk->addRow(u"SEO Naslov:"_qs, cxSEOTitle);
    fk->addRow(u"SEO Opis:"_qs, cxSEODescription);
    fk->addRow(u"SEO Ključne riječi (odvojene zarezom):"_qs, cxSEOKeywords);
    fk->addRow(u"SEO url naziv:"_qs, cxSEOName);
    fk->addRow(u"Napomena:"_qs, cxTemp1);
    fk->addRow(QString(), PrevediKategoriju);

    auto* sredina = new QSplitter;
    sredina->addWidget(stranice);
    sredina->addWidget(urednikKategorije);
    sredina->setStretchFactor(0, 3);
    sredina->setStretchFactor(1, 2);

    // Bottom.
    auto* dno = new QHBoxLayout;
    dno->addStretch(1);
    btnZatvori = ui::gumb(u"Zatvori"_qs, u"btnZatvori"_qs, dno);
    btnSpremi = ui::gumb(u"Spremi"_qs, u"btnSpremi"_qs, dno);
    btnOsvjezi = ui::gumb(u"Osvježi podatke"_qs, u"btnOsvjezi"_qs, dno);
    connect(btnZatvori, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSpremi, &QPushButton::clicked, this, &TFKategorijeLang::spremi);
    connect(btnOsvjezi, &QPushButton::clicked, this, &TFKategorijeLang::osvjezi);
    connect(PrevediKategoriju, &QPushButton::clicked, this, &TFKategorijeLang::prevediKategoriju);
    connect(PrevediOdjel, &QPushButton::clicked, this, &TFKategorijeLang::prevediOdjel);

    auto* l = new QVBoxLayout(this);
    l->addLayout(vrh);
    l->addWidget(sredina, 1);
    l->addLayout(dno);

    // Machine translation only where the shop offers it.
    const bool prevodi = data::polje(*d.Parametri, u"GoogleTranslate"_qs).toInt() == 1;
    PrevediKategoriju->setVisible(prevodi);
    PrevediOdjel->setVisible(prevodi);
    // The buttons are only greyed here; spremi and the two translate methods test the same right
    // again before they do anything.
    if (prava.Izmjeni != 1) {
        for (QWidget* w : {static_cast<QWidget*>(btnSpremi), static_cast<QWidget*>(PrevediKategoriju),
                           static_cast<QWidget*>(PrevediOdjel)})
            w->setEnabled(false);
    }

    // The callback is registered before the first povezi, so that binding can already fill the
    // trees.
    m_jezik->poslije([this](bool glavni) { jezikPovezan(glavni); });
    m_jezik->povezi();
    // The pages were added before currentChanged was connected, so the starting state of the
    // category editors has to be set by hand.
    stranica();
}

TFKategorijeLang::~TFKategorijeLang()
{
    // Covers a dialog destroyed without passing through done; after done the flag is set and
    // nothing is released twice.
    if (!m_zatvoren)
        if (data::TFData* d = m_g.podaci()) d->Kategorije->readOnly(false);
}

// The trees show the rows the editors edit.
void TFKategorijeLang::jezikPovezan(bool glavni)
{
    data::TFData& d = *m_g.podaci();
    data::TFData2& d2 = *m_g.podaci2();
    if (glavni) {
        // KateId and PodkateId give the category tree its two levels. Departments get an empty
        // parent column, which makes every row a top-level node.
        cxGrupe->postavi(d.Kategorije, u"KateId"_qs, u"PodkateId"_qs, {u"KateNaziv"_qs, u"SEOName"_qs});
        cxOdjeli->postavi(d.KateLevel, u"Id"_qs, QString(), {u"LevelNaziv"_qs});
    } else {
        cxGrupe->postavi(d2.KategorijeLang, u"KateId"_qs, u"PodkateId"_qs, {u"KateNaziv"_qs, u"SEOName"_qs});
        cxOdjeli->postavi(d2.KateLevelLang, u"id"_qs, QString(), {u"LevelNaziv"_qs});
    }
    cxGrupe->collapseAll();
}

// The category's editors only beside the category tree.
void TFKategorijeLang::stranica()
{
    urednikKategorije->setEnabled(stranice->currentWidget() == stranicaKategorije);
}

void TFKategorijeLang::izbornikStabla(const QPoint& pos)
{
    // The menu can live on the stack because exec returns only once it has closed.
    QMenu menu(this);
    menu.setObjectName(u"PopKategorije"_qs);
    connect(menu.addAction(u"Prikaži sve"_qs), &QAction::triggered, cxGrupe, &QTreeWidget::expandAll);
    connect(menu.addAction(u"Samo glavne kategorije"_qs), &QAction::triggered, cxGrupe, &QTreeWidget::collapseAll);
    menu.addSeparator();
    connect(menu.addAction(u"Osvježi prikaz"_qs), &QAction::triggered, this, [this] {
        m_g.cekanje(true);
        try {
            m_g.podaci2()->KategorijeLang->refresh();
        } catch (const db::DbError& e) {
            m_g.upozorenje(e.message());
        }
        m_g.cekanje(false);
    });
    menu.exec(cxGrupe->viewport()->mapToGlobal(pos));
}

void TFKategorijeLang::odaberiJezik(int index)
{
    data::Session& s = m_g.session();
    const QString kod = cxJezik->itemData(index).toString();
    if (kod.isEmpty()) return;
    data::TFData2& d2 = *m_g.podaci2();
    // What was typed in the language being left is kept.
    ui::potvrdiSve(this);
    try {
        // Edits are posted before the filter changes, because the filter replaces the rows they
        // belong to. Only datasets in edit state are collected, and they go to postAll as one
        // group.
        QList<Dataset*> uredivani;
        for (Dataset* x : {d2.KategorijeLang, d2.KateLevelLang, m_g.podaci()->KateLevel})
            if (x->isEditing()) uredivani << x;
        if (!uredivani.isEmpty()) Dataset::postAll(uredivani);
        // The session takes the new language only after the post has succeeded, so a refused post
        // leaves the old code there for prikazi to restore in the box.
        s.IzborJezika = kod;
        s.IzborJezikaNaziv = cxJezik->itemText(index);
        m_jezik->filtriraj({d2.KategorijeLang, d2.KateLevelLang});
    } catch (const db::Abort&) {
        cxJezik->prikazi(s.IzborJezika);
        return;
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
        cxJezik->prikazi(s.IzborJezika);
        return;
    }
    m_g.setWorkingLanguage(kod);
    // Binding comes last, when session and filter agree, so editors and trees are attached to the
    // rows of the new language.
    m_jezik->povezi();
}

namespace {

// One translated field: the text its editor shows and the column it goes into.
using Polje = std::pair<std::function<QString()>, QString>;

std::function<QString()> tekst(ui::VLineEdit* e)
{
    // The text is read when the function is called, not when the list is built, so it includes
    // what potvrdiSve has just committed. The editor must still exist by then.
    return [e] { return e->text(); };
}
std::function<QString()> tekst(ui::VMemo* m)
{
    return [m] { return m->toPlainText(); };
}

// The calling pattern of a translate button over the current row of `ds`.
void prevedi(ui::Kontekst& g, QWidget* forma, Dataset& ds, const QList<Polje>& polja)
{
    // Commits what is still being typed, before the editors' texts are read as the source for
    // translation.
    ui::potvrdiSve(forma);
    if (!ds.isOpen() || ds.isEmpty() || ds.recNo() < 0) return;   // this form makes no language rows
    const data::Poruka poruka = [&g](const QString& t) { g.upozorenje(t); };
    const data::Poruka log = [&g](const QString& t) { g.appendLog(t); };
    try {
        // Fields are translated one after another in list order; a database error ends the loop,
        // and the fields after it are not tried.
        for (const auto& [tekstPolja, stupac] : polja)
            data::prevediPolje(g.podaci()->Baza, g.session(), ds, stupac, tekstPolja(), poruka, log);
    } catch (const db::DbError& e) {
        g.upozorenje(e.message());
    }
}

}  // namespace

void TFKategorijeLang::prevediKategoriju()
{
    if (m_prava.Izmjeni != 1) return;
    // The result goes to the Lang row, and the source is whatever the editors show. SEOName is not
    // in the list, so the url name is left to be typed by hand.
    prevedi(m_g, this, *m_g.podaci2()->KategorijeLang,
            {{tekst(cxKateNaziv), u"KateNaziv"_qs},
             {tekst(cxSEOTitle), u"SEOTitle"_qs},
             {tekst(cxSEOKeywords), u"SEOKeywords"_qs},
             {tekst(cxSEODescription), u"SEODescription"_qs},
             {tekst(cxTemp1), u"Temp1"_qs},
             {tekst(cxDodatna), u"Temp"_qs}});
}

void TFKategorijeLang::prevediOdjel()
{
    if (m_prava.Izmjeni != 1) return;
    // The five pairs cover all the department editors of this form, on both of its inner pages.
    prevedi(m_g, this, *m_g.podaci2()->KateLevelLang,
            {{tekst(cxLevelNaziv), u"LevelNaziv"_qs},
             {tekst(cxLevelNapomena), u"Napomena"_qs},
             {tekst(cxLevelTitle), u"SEOTitle"_qs},
             {tekst(cxLevelKeywords), u"SEOKeywords"_qs},
             {tekst(cxLevelDescription), u"SEODescription"_qs}});
}

void TFKategorijeLang::spremi()
{
    if (m_prava.Izmjeni != 1) return;
    ui::potvrdiSve(this);
    data::TFData2& d2 = *m_g.podaci2();
    // The departments' own rows too: in the main language their editors edit them.
    QList<Dataset*> uredivani;
    // Kategorije is left out because it is read-only here. With no dataset in edit state the list
    // stays empty and postAll is not called.
    for (Dataset* x : {d2.KategorijeLang, d2.KateLevelLang, m_g.podaci()->KateLevel})
        if (x->isEditing()) uredivani << x;
    try {
        if (!uredivani.isEmpty()) Dataset::postAll(uredivani);
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
}

void TFKategorijeLang::osvjezi()
{
    data::TFData& d = *m_g.podaci();
    data::TFData2& d2 = *m_g.podaci2();
    m_g.cekanje(true);
    try {
        // SeoNazivi is reread along with the translations, but a closed dataset is skipped rather
        // than opened.
        if (d.SeoNazivi->isOpen()) d.SeoNazivi->refresh();
        for (Dataset* x : {d2.KategorijeLang, d2.KateLevelLang})
            if (x->isOpen()) x->refresh();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
    // Reached after success as well as after a caught error, so the waiting state set above is
    // switched off again.
    m_g.cekanje(false);
}

void TFKategorijeLang::done(int r)
{
    // Pending edits stay as they are; the categories are editable again.
    if (!m_zatvoren) {
        // Close button, Escape and the window's own close all end up here through reject. Setting
        // the flag keeps the destructor from releasing again later, when another form may have
        // made the categories read-only for itself.
        m_zatvoren = true;
        if (data::TFData* d = m_g.podaci()) d->Kategorije->readOnly(false);
    }
    QDialog::done(r);
}

}  // namespace taxonomy
