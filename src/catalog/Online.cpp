#include "catalog/Online.h"

#include "catalog/Artikl.h"
#include "common/System.h"
#include "data/Data.h"
#include "data/Data4.h"
#include "data/Masovno.h"
#include "data/Pravila.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "shell/Glavna.h"
#include "ui/ServerModel.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace catalog {

namespace {

enum class Vrsta { Tekst, Kvacica, Novac, Datum };

struct Kolona {
    const char* ime;
    const char* naslov;   // the name when empty
    Vrsta vrsta = Vrsta::Tekst;
    bool skrivena = false;
};

// The grid's columns in their order; the hidden ones are read for the row colours and filters.
const QList<Kolona>& kolone()
{
    static const QList<Kolona> k = {
        {"id", "Id"},
        {"sifra1", "Šifra"},
        {"ImaVarijantu", "Var", Vrsta::Kvacica},
        {"KateId", "Kat"},
        {"PodKateId", "Podkat"},
        {"artikl", "Artikl"},
        {"PriceMP", "MP cijena", Vrsta::Novac},
        {"PriceVP", "VP cijena", Vrsta::Novac},
        {"Skladiste", "Skladište"},
        {"MinKolicina", "Min. kol."},
        {"DModified", "Izmjena", Vrsta::Datum},
        {"Status", "", Vrsta::Kvacica},
        {"Akcija", "", Vrsta::Kvacica},
        {"Izdvajamo", "", Vrsta::Kvacica},
        {"Rasprodaja", "", Vrsta::Kvacica},
        {"Slika", "", Vrsta::Kvacica},
        {"Seo", "", Vrsta::Kvacica},
        {"RabatNaziv", "Vrsta popusta"},
        {"ImaTemplate", "Teh. spec.", Vrsta::Kvacica},
        {"Download", "", Vrsta::Kvacica},
        {"Varijanta", "", Vrsta::Tekst, true},
        {"ManufactureId", "", Vrsta::Tekst, true},
    };
    return k;
}

QList<ui::ServerModel::Stupac> stupci()
{
    QList<ui::ServerModel::Stupac> out;
    for (const Kolona& k : kolone()) {
        const QString ime = QString::fromUtf8(k.ime);
        out.append({ime, QString::fromUtf8(k.naslov), u"a."_qs + ime});
    }
    return out;
}

QDate datum(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    const QString s = v.toString();
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QString brojKao(int n)
{
    return QLocale().toString(n);
}

constexpr int kUlogaKateId = Qt::UserRole;
constexpr int kUlogaPodkateId = Qt::UserRole + 1;
constexpr int kUlogaId = Qt::UserRole;
constexpr int kUlogaGlavnaId = Qt::UserRole + 1;

}  // namespace

// Stored as blue-green-red: $0000FF, $002248D0, $008AB77B, $00C56A31.
const QColor PrikazArtikala::kCrveno(0xFF, 0x00, 0x00);
const QColor PrikazArtikala::kBezKategorije(0xD0, 0x48, 0x22);
const QColor PrikazArtikala::kVarijanta(0x7B, 0xB7, 0x8A);
const QColor PrikazArtikala::kOznaceno(0x31, 0x6A, 0xC5);

QVariant PrikazArtikala::vrijednost(int row, const QString& stupac) const
{
    const auto* m = qobject_cast<const ui::ServerModel*>(sourceModel());
    return m ? m->vrijednost(row, stupac) : QVariant();
}

QVariant PrikazArtikala::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= kolone().size()) return QIdentityProxyModel::data(index, role);
    const Kolona& k = kolone().at(index.column());
    const auto* m = qobject_cast<const ui::ServerModel*>(sourceModel());
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = QIdentityProxyModel::data(index, role);
        if (v.isNull()) return v;
        switch (k.vrsta) {
        case Vrsta::Kvacica: return {};
        case Vrsta::Novac: return QLocale().toString(v.toDouble(), 'f', 2);
        case Vrsta::Datum: {
            const QDate d = datum(v);
            return d.isValid() ? QVariant(d.toString(u"dd.MM.yyyy"_qs)) : v;
        }
        case Vrsta::Tekst: return v;
        }
        return v;
    }
    case Qt::CheckStateRole: {
        if (k.vrsta != Vrsta::Kvacica || !m || !m->ucitano(index.row())) return {};
        return QIdentityProxyModel::data(index, Qt::DisplayRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        if (!m || !m->ucitano(index.row())) return {};
        const int r = index.row();
        QVariant tekst, pozadina;
        const int skladiste = vrijednost(r, u"Skladiste"_qs).toInt();
        if (skladiste < vrijednost(r, u"MinKolicina"_qs).toInt() || skladiste < upozoriSkladiste) tekst = kCrveno;
        if (vrijednost(r, u"KateId"_qs).isNull() || vrijednost(r, u"PodKateId"_qs).isNull()) {
            pozadina = kBezKategorije;
            tekst = QColor(Qt::white);
        }
        if (vrijednost(r, u"Varijanta"_qs).toInt() == 1) tekst = kVarijanta;
        return role == Qt::ForegroundRole ? tekst : pozadina;
    }
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

// ---------------------------------------------------------------- the form

ui::ServerModel* modelArtikala(data::TFData4& d4, QObject* parent)
{
    auto* m = new ui::ServerModel(d4.ADOConn, d4.ADOArtikliOdabir(), d4.ADOArtikliIzvor(), u"id"_qs, stupci(),
                                  data::TFData4::ADOArtikliUvjet(), parent);
    m->postaviIzvorBroja(d4.ADOArtikliGlavna(), u"a."_qs);
    return m;
}

TFOnline::TFOnline(shell::TFGlavna& g, const shell::Prava& prava, QWidget* parent)
    : QWidget(parent), m_g(g), m_prava(prava), m_izmjena(prava.Izmjeni == 1)
{
    setObjectName(u"FOnline"_qs);
    setWindowTitle(u"  Pregled artikla  "_qs);

    data::TFData4& d4 = *g.FData4;
    m_model = modelArtikala(d4, this);
    m_prikaz = new PrikazArtikala(this);
    m_prikaz->setSourceModel(m_model);
    if (db::Dataset* p = g.FData->Parametri; p && p->isOpen() && p->hasField(u"UpozoriSkladiste"_qs))
        m_prikaz->upozoriSkladiste = p->value(u"UpozoriSkladiste"_qs).toInt();

    grid = new QTableView;
    grid->setObjectName(u"grid"_qs);
    grid->setModel(m_prikaz);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsMovable(true);
    // Nothing is read until the end of the constructor: one count and one first page.
    m_model->pocniIzmjene();
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setSortingEnabled(true);
    for (int i = 0; i < kolone().size(); ++i)
        if (kolone().at(i).skrivena) grid->setColumnHidden(i, true);
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Highlight, PrikazArtikala::kOznaceno);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    grid->setPalette(pal);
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
    connect(m_model, &QAbstractItemModel::modelReset, this, &TFOnline::odabirPromijenjen);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { Izmjena(); });

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &TFOnline::Osvjezi);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &TFOnline::IskljuciFilter);

    // Rights at creation.
    Unos->setEnabled(prava.Dodaj == 1);
    IzmjenaBtn->setEnabled(m_izmjena);
    ObrisiBtn->setEnabled(prava.Obrisi == 1);

    napuniKategorije();
    napuniProizvodace();
    m_model->osvjezi();
    m_model->zavrsiIzmjene();
}

TFOnline::~TFOnline()
{
    m_g.FormaOnline = 0;
}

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
        t->setHeaderLabels({naslov, u"Active"_qs});
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setContextMenuPolicy(Qt::ActionsContextMenu);
        t->header()->setStretchLastSection(false);
        t->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        return t;
    };
    const auto izbornik = [](QTreeWidget* t, const QString& sve, const QString& skupi) {
        auto* a = new QAction(sve, t);
        QObject::connect(a, &QAction::triggered, t, &QTreeWidget::expandAll);
        t->addAction(a);
        auto* b = new QAction(skupi, t);
        QObject::connect(b, &QAction::triggered, t, &QTreeWidget::collapseAll);
        t->addAction(b);
    };

    cxGrupe = stablo(u"cxGrupe"_qs, u"Popis kategorija"_qs);
    izbornik(cxGrupe, u"Prikaži sve"_qs, u"Samo glavne kategorije"_qs);
    connect(cxGrupe, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { kategorijaOdabrana(item); });
    tabovi->addTab(cxGrupe, u"  Kategorije i podkategorije  "_qs);

    cxGManu = stablo(u"cxGManu"_qs, u"Popis proizvođača i modela"_qs);
    izbornik(cxGManu, u"Prikaži sve"_qs, u"Prikaži samo proizvođače"_qs);
    connect(cxGManu, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { proizvodacKliknut(item); });
    tabovi->addTab(cxGManu, u"  Proizvođači  "_qs);
    return tabovi;
}

namespace {

QTreeWidgetItem* cvor(const db::Dataset& x, int r, const QString& naziv)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, x.valueAt(r, naziv).toString());
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (x.hasField(u"Active"_qs)) item->setCheckState(1, x.valueAt(r, u"Active"_qs).toInt() == 1 ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Builds a tree from rows that name their parent; rows whose parent is missing go to the top.
void napuni(QTreeWidget* t, db::Dataset& x, const QString& kljuc, const QString& roditelj, const QString& naziv, int ulogaKljuca,
            int ulogaRoditelja)
{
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
        cvorovi.insert(k, item);
        if (p == 0) vrh << item;
        else djeca.append({p, item});
    }
    for (const auto& [p, item] : djeca) {
        if (QTreeWidgetItem* r = cvorovi.value(p); r && r != item) r->addChild(item);
        else vrh << item;
    }
    t->addTopLevelItems(vrh);
}

}  // namespace

void TFOnline::napuniKategorije()
{
    const QSignalBlocker b(cxGrupe);
    napuni(cxGrupe, *m_g.FData->Kategorije, u"KateId"_qs, u"PodkateId"_qs, u"KateNaziv"_qs, kUlogaKateId, kUlogaPodkateId);
}

void TFOnline::napuniProizvodace()
{
    const QSignalBlocker b(cxGManu);
    napuni(cxGManu, *m_g.FData->Manufacture, u"id"_qs, u"GlavnaId"_qs, u"Naziv"_qs, kUlogaId, kUlogaGlavnaId);
    cxGManu->expandAll();
}

void TFOnline::kategorijaOdabrana(QTreeWidgetItem* item)
{
    if (!item || m_g.FormaKategorije == 1) return;
    const QVariant kateId = item->data(0, kUlogaKateId);
    const bool podkategorija = item->data(0, kUlogaPodkateId).toLongLong() != 0;
    m_model->postaviFilter(ui::ServerModel::Filter().jednako(podkategorija ? u"PodKateId"_qs : u"KateId"_qs, kateId));
    m_filtrirano = true;
}

void TFOnline::proizvodacKliknut(QTreeWidgetItem* item)
{
    if (!item || m_g.FormaKategorije == 1) return;
    // A model is not a filter.
    if (item->data(0, kUlogaGlavnaId).toLongLong() != 0) return;
    m_model->postaviFilter(ui::ServerModel::Filter().jednako(u"ManufactureId"_qs, item->data(0, kUlogaId)));
    m_filtrirano = true;
}

// ---------------------------------------------------------------- selection and footer

namespace {

// The selected rows, each once, in the order the ranges were selected.
QList<int> odabraniRedovi(const QItemSelection& s)
{
    QList<int> out;
    QList<QPair<int, int>> vec;   // ranges already taken
    for (const QItemSelectionRange& r : s) {
        for (int row = r.top(); row <= r.bottom(); ++row) {
            bool bio = false;
            for (const auto& [a, b] : vec)
                if (row >= a && row <= b) {
                    bio = true;
                    break;
                }
            if (!bio) out << row;
        }
        vec.append({r.top(), r.bottom()});
    }
    return out;
}

// The number of selected rows without listing them.
int brojOdabranih(const QItemSelection& s)
{
    QList<QPair<int, int>> r;
    for (const QItemSelectionRange& x : s) r.append({x.top(), x.bottom()});
    std::sort(r.begin(), r.end());
    int n = 0, kraj = -1;
    for (const auto& [a, b] : r) {
        if (b <= kraj) continue;
        n += b - std::max(a, kraj + 1) + 1;
        kraj = b;
    }
    return n;
}

}  // namespace

void TFOnline::odabirPromijenjen()
{
    OdabranoArtikla = brojOdabranih(grid->selectionModel()->selection());
    cxOdabrano->setText(brojKao(OdabranoArtikla));
}

void TFOnline::brojIzmijenjen()
{
    cxBroj->setText(brojKao(m_model->rowCount()));
}

QList<qint64> TFOnline::odabraniKljucevi(bool* sviUcitani) const
{
    QList<qint64> out;
    bool svi = true;
    for (int row : odabraniRedovi(grid->selectionModel()->selection())) {
        const QVariant k = m_model->kljuc(row);
        if (!k.isValid()) {
            svi = false;
            continue;
        }
        out << k.toLongLong();
    }
    if (sviUcitani) *sviUcitani = svi;
    if (!svi) out.clear();
    return out;
}

void TFOnline::kadStigne(std::function<void()> fn)
{
    auto* veza = new QMetaObject::Connection;
    *veza = connect(m_model, &ui::ServerModel::mirno, this, [veza, fn = std::move(fn)] {
        QObject::disconnect(*veza);
        delete veza;
        fn();
    });
}

void TFOnline::postaviRed(int row)
{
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
    m_model->pocniIzmjene();
    m_model->ocistiFilter();
    m_model->osvjezi();
    m_model->zavrsiIzmjene();
    common::OslobodiMemoriju();
}

void TFOnline::varijante(bool prikazi)
{
    m_model->ukljuciUvjet(!prikazi);
}

void TFOnline::IskljuciFilter()
{
    if (!m_filtrirano) return;
    if (!m_g.pitanje(u"Želite li isključiti filtrirana polja?"_qs)) return;
    m_filtrirano = false;
    m_model->ocistiFilter();
    cxTrazi->clear();
    cxTrazi->setFocus();
}

void TFOnline::Trazi()
{
    const QString upit = cxTrazi->text().trimmed();
    if (upit.isEmpty()) return;
    m_g.cekanje(true);
    try {
        db::StoredProc p(m_g.FData->Baza, u"PSearch"_qs);
        p.in(u"Upit"_qs, upit);
        const db::ResultSet rs = p.rows();
        m_g.cekanje(false);
        if (rs.rows.isEmpty()) {
            m_g.obavijest(u"Nije pronađen niti jedan artikl za upit \""_qs + upit + u"\"!"_qs);
            return;
        }
        QVariantList ids;
        ids.reserve(rs.rows.size());
        for (int r = 0; r < rs.size(); ++r) ids << rs.value(r, 0).toLongLong();
        m_model->postaviFilter(ui::ServerModel::Filter().kljucevi(ids));
        m_filtrirano = true;
    } catch (const db::DbError& e) {
        m_g.cekanje(false);
        m_g.upozorenje(e.message());
    }
}

void TFOnline::Dodaj()
{
    if (m_prava.Dodaj != 1) return;
    try {
        m_g.PravaNaredbe = m_prava;
        TFArtikl::dodajArtikl(m_g, this);
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
    kadStigne([this] { postaviRed(m_model->rowCount() - 1); });
    OsvjeziListuArtikala();
}

void TFOnline::Izmjena()
{
    if (!m_izmjena) return;
    const QModelIndex tekuci = grid->currentIndex();
    if (!tekuci.isValid() || !grid->selectionModel()->hasSelection()) return;
    const QVariant id = m_model->kljuc(tekuci.row());
    if (!id.isValid()) return;
    try {
        if (!m_g.FData->imaArtikala()) return;
        m_g.PravaNaredbe = m_prava;
        TFArtikl::urediArtikl(m_g, id, this);
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
    // Gone or changed: the list shows it as the database has it now.
    OsvjeziListuArtikala();
}

void TFOnline::Obrisi()
{
    if (m_prava.Obrisi != 1 || !grid->selectionModel()->hasSelection()) return;
    bool svi = true;
    const QList<qint64> kljucevi = odabraniKljucevi(&svi);
    if (!svi) {
        m_g.upozorenje(u"Nisu učitani svi odabrani artikli. Pričekajte da se prikažu pa pokušajte ponovno."_qs);
        return;
    }
    if (kljucevi.isEmpty()) return;
    const int red = grid->currentIndex().isValid() ? grid->currentIndex().row() : odabraniRedovi(grid->selectionModel()->selection()).value(0);
    const QVariant zapamceni = m_model->kljuc(red);
    grid->setFocus();
    if (m_g.pitanje(u"Oprez! Želite li obrisati odabrane stavke?"_qs)) {
        try {
            m_g.cekanje(true);
            const int n = data::obrisiRetke(m_g.FData->Baza, data::tekstOdabira(kljucevi), u"Artikli"_qs, u"Id"_qs);
            m_g.cekanje(false);
            m_g.setStatusText(u"Obrisano artikala: %1"_qs.arg(n));
        } catch (const db::DbError& e) {
            m_g.cekanje(false);
            m_g.upozorenje(e.message());
        }
    }
    // Whatever the answer: back to the remembered article, else to the same row.
    kadStigne([this, red, zapamceni] {
        const int r = m_model->red(zapamceni);
        postaviRed(r >= 0 ? r : std::min(red, m_model->rowCount() - 1));
    });
    OsvjeziListuArtikala();
}

bool TFOnline::eventFilter(QObject* o, QEvent* e)
{
    if (o == grid && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Izmjena();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace catalog
