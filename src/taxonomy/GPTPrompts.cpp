#include "taxonomy/GPTPrompts.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "ui/Gumb.h"
#include "ui/Kontekst.h"
#include "ui/Vezani.h"

#include <QAction>
#include <QBrush>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace taxonomy {

namespace {

const QString kGptId = u"Id"_qs;

struct GptStupac {
    QString polje, naslov;
    int sirina;
};

// A page's columns; dates in the Croatian way and, where asked, a bad rating in red.
class GptModel : public db::DatasetModel {
public:
    GptModel(db::Dataset* ds, const QList<GptStupac>& stupci, bool losaOcjenaCrveno, QObject* parent)
        : db::DatasetModel(ds, parent), m_crveno(losaOcjenaCrveno)
    {
        QStringList polja;
        for (const GptStupac& s : stupci) {
            polja << s.polje;
            setCaption(s.polje, s.naslov);
        }
        setVisibleFields(polja);
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || !dataset()) return {};
        const db::Dataset& d = *dataset();
        if (role == Qt::ForegroundRole) {
            if (!m_crveno || !d.hasField(u"Rating"_qs)) return {};
            const QVariant ocjena = d.valueAt(i.row(), u"Rating"_qs);
            return !ocjena.isNull() && ocjena.toInt() == 0 ? QVariant(QBrush(Qt::red)) : QVariant();
        }
        const QString polje = fieldAt(i.column());
        if (role == Qt::DisplayRole
            && (polje.compare(u"DCreated"_qs, Qt::CaseInsensitive) == 0 || polje.compare(u"Created"_qs, Qt::CaseInsensitive) == 0)) {
            const QVariant v = db::DatasetModel::data(i, Qt::EditRole);
            const QDateTime t = data::datumVrijeme(v);
            return t.isValid() ? t.toString(u"dd.MM.yyyy. HH:mm:ss"_qs) : v;
        }
        return db::DatasetModel::data(i, role);
    }

private:
    bool m_crveno;
};

// A read-only grid over `model`; its current row and the dataset's follow each other.
QTableView* gptMreza(GptModel* model, const QList<GptStupac>& stupci, const QString& ime, bool visestruko, QWidget* vlasnik)
{
    auto* grid = new QTableView(vlasnik);
    grid->setObjectName(ime);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(visestruko ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < stupci.size(); ++c) grid->setColumnWidth(c, stupci.at(c).sirina);
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                     [model](const QModelIndex& i) { model->setCurrentRow(i.row()); });
    QObject::connect(model, &db::DatasetModel::currentRowChanged, grid, [grid, model](int row) {
        if (row >= 0 && grid->currentIndex().row() != row)
            grid->setCurrentIndex(model->index(row, qMax(0, grid->currentIndex().column())));
    });
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid, model] {
        const db::Dataset* d = model->dataset();
        if (d && d->isOpen() && d->recNo() >= 0) grid->setCurrentIndex(model->index(d->recNo(), 0));
    });
    return grid;
}

// The grid above, what is below it under the grid.
QSplitter* gptRazdjelnik(QWidget* grid, QWidget* dolje)
{
    auto* s = new QSplitter(Qt::Vertical);
    s->addWidget(grid);
    s->addWidget(dolje);
    s->setStretchFactor(0, 3);
    s->setStretchFactor(1, 2);
    s->setChildrenCollapsible(false);
    return s;
}

// The wait cursor while a command works, put back however it ends.
struct GptCekanje {
    ui::Kontekst& g;
    explicit GptCekanje(ui::Kontekst& k) : g(k) { g.cekanje(true); }
    ~GptCekanje() { g.cekanje(false); }
};

void gptOtvori(db::Dataset& d)
{
    if (d.isOpen()) {
        if (d.isEditing()) d.cancel();
        d.refresh();
    } else {
        d.open();
    }
}

}  // namespace

template <class F> void TFGPTPrompts::naredba(F posao)
{
    try {
        posao();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
}

TFGPTPrompts::TFGPTPrompts(ui::Kontekst& g, ui::Prava prava, QWidget* parent)
    : QWidget(parent), m_g(g), m_prava(prava)
{
    data::TFData2& d2 = *g.podaci2();
    m_upit = d2.GPTPromptsTable;
    m_sistem = d2.GPTSystemMsg;
    m_chat = d2.AiChat;
    m_rate = d2.AiRate;
    m_dokumenti = d2.AiChatDocuments;
    gptOtvori(*m_sistem);
    gptOtvori(*m_upit);

    setObjectName(u"FGPTPrompts"_qs);
    setWindowTitle(u"  GPT Upit  "_qs);
    const bool izmjeni = prava.Izmjeni == 1;
    const data::Poruka poruka = [this](const QString& t) { m_g.upozorenje(t); };

    // --- prompts and system messages -----------------------------------------------------------
    auto stranicaUpita = [&](db::Dataset* ds, const QList<GptStupac>& stupci, const QString& imeGrida, const QString& memoPolje,
                             ui::VMemo*& memo, const QString& imeMemoa, QPushButton*& potvrdi, QPushButton*& osvjezi,
                             const QString& sufiks) {
        auto* stranica = new QWidget;
        auto* model = new GptModel(ds, stupci, false, stranica);
        QTableView* grid = gptMreza(model, stupci, imeGrida, false, stranica);
        auto* veze = new ui::Veze(*ds, poruka, stranica);
        memo = veze->veza(new ui::VMemo, memoPolje, !izmjeni);
        memo->setObjectName(imeMemoa);
        auto* gumbi = new QHBoxLayout;
        gumbi->addStretch();
        potvrdi = ui::gumb(u"Potvrdi"_qs, u"Potvrdi"_qs + sufiks, gumbi);
        osvjezi = ui::gumb(u"Osvježi"_qs, u"Osvjezi"_qs + sufiks, gumbi);
        connect(potvrdi, &QPushButton::clicked, this, &TFGPTPrompts::potvrdiUpit);
        connect(osvjezi, &QPushButton::clicked, this, &TFGPTPrompts::osvjeziUpit);
        auto* l = new QVBoxLayout(stranica);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(gptRazdjelnik(grid, memo), 1);
        l->addLayout(gumbi);
        return std::pair{stranica, grid};
    };
    std::tie(tsUpit, gridUpit) =
        stranicaUpita(m_upit, {{kGptId, u"Id"_qs, 60}, {u"Naziv"_qs, u"Naziv"_qs, 320}, {u"MaxTokens"_qs, u"Max Tokens"_qs, 100}},
                      u"gridUpit"_qs, u"UserPrefix"_qs, cxUserPrefix, u"cxUserPrefix"_qs, PotvrdiUpit, OsvjeziUpit, u"Upit"_qs);
    std::tie(tsSistem, gridSistem) =
        stranicaUpita(m_sistem, {{kGptId, u"Id"_qs, 60}, {u"Naziv"_qs, u"Naziv"_qs, 320}, {u"Temperature"_qs, u"Temperature"_qs, 100}},
                      u"gridSistem"_qs, u"SysMsg"_qs, cxSysMsg, u"cxSysMsg"_qs, PotvrdiSistem, OsvjeziSistem, u"Sistem"_qs);

    // --- the chat --------------------------------------------------------------------------------
    {
        tsChat = new QWidget;
        const QList<GptStupac> stupci = {{u"VrstaDokumenta"_qs, u"Vrsta upita"_qs, 90}, {u"Term"_qs, u"Upit"_qs, 420},
                                      {u"IpAddress"_qs, u"Ip adresa"_qs, 120}, {u"DCreated"_qs, u"Datum kreiranja"_qs, 140}};
        auto* model = new GptModel(m_chat, stupci, false, tsChat);
        gridChat = gptMreza(model, stupci, u"gridChat"_qs, false, tsChat);
        auto* veze = new ui::Veze(*m_chat, poruka, tsChat);
        cxResponse = veze->veza(new ui::VMemo, u"Response"_qs, true);
        cxResponse->setObjectName(u"cxResponse"_qs);
        OsvjeziChat = new QAction(u"Osvježi prikaz"_qs, gridChat);
        OsvjeziChat->setObjectName(u"OsvjeziChat"_qs);
        connect(OsvjeziChat, &QAction::triggered, this, &TFGPTPrompts::osvjeziChat);
        gridChat->addAction(OsvjeziChat);
        gridChat->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* l = new QVBoxLayout(tsChat);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(gptRazdjelnik(gridChat, cxResponse));
    }

    // --- the ratings -----------------------------------------------------------------------------
    {
        tsRate = new QWidget;
        const QList<GptStupac> stupci = {{u"LastUserContent"_qs, u"Upit korisnika"_qs, 380}, {u"Razlog"_qs, u"Razlog"_qs, 240},
                                      {u"IpAddress"_qs, u"Ip adresa"_qs, 120}, {u"DCreated"_qs, u"Datum kreiranja"_qs, 140}};
        auto* model = new GptModel(m_rate, stupci, true, tsRate);
        gridRate = gptMreza(model, stupci, u"gridRate"_qs, false, tsRate);
        auto* veze = new ui::Veze(*m_rate, poruka, tsRate);
        cxLastAiContent = veze->veza(new ui::VMemo, u"LastAiContent"_qs, true);
        cxLastAiContent->setObjectName(u"cxLastAiContent"_qs);
        DodajUOdgovore = new QAction(u"Dodaj u Ai Chat odgovore"_qs, gridRate);
        DodajUOdgovore->setObjectName(u"DodajUOdgovore"_qs);
        OsvjeziRate = new QAction(u"Osvježi prikaz"_qs, gridRate);
        OsvjeziRate->setObjectName(u"OsvjeziRate"_qs);
        connect(DodajUOdgovore, &QAction::triggered, this, &TFGPTPrompts::dodajUOdgovore);
        connect(OsvjeziRate, &QAction::triggered, this, &TFGPTPrompts::osvjeziRate);
        gridRate->addAction(DodajUOdgovore);
        gridRate->addAction(OsvjeziRate);
        gridRate->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* l = new QVBoxLayout(tsRate);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(gptRazdjelnik(gridRate, cxLastAiContent));
    }

    // --- the documents ---------------------------------------------------------------------------
    {
        tsOdgovori = new QWidget;
        const QList<GptStupac> stupci = {{kGptId, u"Id"_qs, 60}, {u"Title"_qs, u"Title"_qs, 360}, {u"Link"_qs, u"Link"_qs, 240},
                                      {u"TableName"_qs, u"TableName"_qs, 120}, {u"Active"_qs, u"Active"_qs, 60}};
        auto* model = new GptModel(m_dokumenti, stupci, false, tsOdgovori);
        gridOdgovori = gptMreza(model, stupci, u"gridOdgovori"_qs, true, tsOdgovori);
        auto* veze = new ui::Veze(*m_dokumenti, poruka, tsOdgovori);
        cxTitle = veze->veza(new ui::VLineEdit, u"Title"_qs, !izmjeni);
        cxTitle->setObjectName(u"cxTitle"_qs);
        cxLink = veze->veza(new ui::VLineEdit, u"Link"_qs, !izmjeni);
        cxLink->setObjectName(u"cxLink"_qs);
        cxActive = veze->veza(new ui::VCheckBox(u" Active"_qs), u"Active"_qs, !izmjeni);
        cxActive->setObjectName(u"cxActive"_qs);
        cxContent = veze->veza(new ui::VMemo, u"Content"_qs, !izmjeni);
        cxContent->setObjectName(u"cxContent"_qs);

        auto* polja = new QFormLayout;
        polja->addRow(u"Title:"_qs, cxTitle);
        polja->addRow(u"Link:"_qs, cxLink);
        polja->addRow(QString(), cxActive);
        auto* dolje = new QWidget;
        auto* dl = new QVBoxLayout(dolje);
        dl->setContentsMargins(0, 0, 0, 0);
        dl->addLayout(polja);
        dl->addWidget(cxContent, 1);

        auto* gumbi = new QHBoxLayout;
        Dodaj = ui::gumb(u"Dodaj"_qs, u"Dodaj"_qs, gumbi);
        Obrisi = ui::gumb(u"Obriši"_qs, u"Obrisi"_qs, gumbi);
        gumbi->addStretch();
        Potvrdi = ui::gumb(u"Potvrdi"_qs, u"Potvrdi"_qs, gumbi);
        Odustani = ui::gumb(u"Odustani"_qs, u"Odustani"_qs, gumbi);
        Osvjezi = ui::gumb(u"Osvježi"_qs, u"Osvjezi"_qs, gumbi);
        connect(Dodaj, &QPushButton::clicked, this, &TFGPTPrompts::dodaj);
        connect(Obrisi, &QPushButton::clicked, this, &TFGPTPrompts::obrisi);
        connect(Potvrdi, &QPushButton::clicked, this, &TFGPTPrompts::potvrdi);
        connect(Odustani, &QPushButton::clicked, this, &TFGPTPrompts::odustani);
        connect(Osvjezi, &QPushButton::clicked, this, &TFGPTPrompts::osvjezi);

        auto* l = new QVBoxLayout(tsOdgovori);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(gptRazdjelnik(gridOdgovori, dolje), 1);
        l->addLayout(gumbi);
    }

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_qs);
    PageControl->addTab(tsUpit, u"  Upit korisnika  "_qs);
    PageControl->addTab(tsSistem, u"  Sistemska poruka  "_qs);
    PageControl->addTab(tsChat, u"  Ai Chat  "_qs);
    PageControl->addTab(tsRate, u"  Ai Rate  "_qs);
    PageControl->addTab(tsOdgovori, u"  Ai Chat Odgovori  "_qs);
    connect(PageControl, &QTabWidget::currentChanged, this, &TFGPTPrompts::stranicaPrikazana);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(PageControl);

    // Rights.
    Dodaj->setEnabled(prava.Dodaj == 1);
    Potvrdi->setEnabled(izmjeni);
    DodajUOdgovore->setEnabled(izmjeni);
    OsvjeziRate->setEnabled(izmjeni);
    Obrisi->setEnabled(prava.Obrisi == 1);
}

TFGPTPrompts::~TFGPTPrompts()
{
    // Closing the form drops what was not stored.
    for (db::Dataset* d : {m_upit.data(), m_sistem.data(), m_chat.data(), m_rate.data(), m_dokumenti.data()}) {
        if (!d) continue;
        if (d->isEditing()) d->cancel();
        d->close();
    }
}

void TFGPTPrompts::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    const db::Dataset* par = m_g.podaci() ? m_g.podaci()->Parametri : nullptr;
    const bool chat = par && data::polje(*par, u"AiChat"_qs).toInt() == 1;
    for (QWidget* s : {tsChat, tsRate, tsOdgovori}) PageControl->setTabEnabled(PageControl->indexOf(s), chat);
    if (!PageControl->isTabEnabled(PageControl->currentIndex())) PageControl->setCurrentIndex(0);
    stranicaPrikazana(PageControl->currentIndex());
}

void TFGPTPrompts::stranicaPrikazana(int indeks)
{
    if (indeks < 0 || !PageControl->isTabEnabled(indeks)) return;
    QWidget* s = PageControl->widget(indeks);
    db::Dataset* d = s == tsChat ? m_chat.data() : s == tsRate ? m_rate.data() : s == tsOdgovori ? m_dokumenti.data() : nullptr;
    if (!d || d->isOpen()) return;
    naredba([d] { d->open(); });
}

void TFGPTPrompts::potvrdiUpit()
{
    naredba([this] {
        ui::potvrdiSve(tsUpit);
        ui::potvrdiSve(tsSistem);
        for (db::Dataset* d : {m_upit.data(), m_sistem.data()}) {
            if (!d || !d->isEditing()) continue;
            d->post();
            d->refresh();
        }
    });
}

void TFGPTPrompts::osvjeziUpit()
{
    naredba([this] {
        for (db::Dataset* d : {m_upit.data(), m_sistem.data()})
            if (d && d->isOpen()) d->refresh();
    });
}

void TFGPTPrompts::osvjeziChat()
{
    naredba([this] {
        if (m_chat && m_chat->isOpen()) m_chat->refresh();
    });
}

void TFGPTPrompts::osvjeziRate()
{
    if (m_prava.Izmjeni != 1) return;
    naredba([this] {
        if (m_rate && m_rate->isOpen()) m_rate->refresh();
    });
}

void TFGPTPrompts::dodajUOdgovore()
{
    if (m_prava.Izmjeni != 1 || !m_rate || !m_rate->isOpen() || m_rate->recNo() < 0) return;
    naredba([this] {
        db::StoredProc(*m_rate->connection(), u"A_Ai_Chat_Document_Insert"_qs).in(u"RateId"_qs, m_rate->value(kGptId)).exec();
        if (m_dokumenti && m_dokumenti->isOpen()) m_dokumenti->refresh();
        m_g.obavijest(u"Odabrana stavka je dodana u tablicu Odgovori!"_qs);
    });
}

void TFGPTPrompts::dodaj()
{
    if (m_prava.Dodaj != 1 || !m_dokumenti) return;
    naredba([this] {
        db::Dataset& d = *m_dokumenti;
        if (!d.isOpen()) d.open();
        d.insert();
        d.set(u"Active"_qs, 1);
        cxTitle->setFocus();
    });
}

void TFGPTPrompts::potvrdi()
{
    if (m_prava.Izmjeni != 1 || !m_dokumenti || !m_dokumenti->isOpen()) return;
    naredba([this] {
        db::Dataset& d = *m_dokumenti;
        ui::potvrdiSve(tsOdgovori);
        if (!d.isEditing()) return;
        GptCekanje cekanje(m_g);
        d.post();
        db::StoredProc(*d.connection(), u"A_AiChatDocuments_Update"_qs).in(kGptId, d.value(kGptId)).exec();
        d.refresh();
    });
}

void TFGPTPrompts::odustani()
{
    naredba([this] {
        if (m_dokumenti && m_dokumenti->isEditing()) m_dokumenti->cancel();
    });
}

void TFGPTPrompts::obrisi()
{
    if (m_prava.Obrisi != 1 || !m_dokumenti || !m_dokumenti->isOpen() || m_dokumenti->isEmpty()) return;
    db::Dataset& d = *m_dokumenti;
    // The keys of the rows chosen now: the rows may move while they go.
    QVariantList kljucevi;
    const QModelIndexList odabrani = gridOdgovori->selectionModel()->selectedRows();
    for (const QModelIndex& i : odabrani) {
        const QVariant k = d.valueAt(i.row(), kGptId);
        if (!k.isNull()) kljucevi << k;
    }
    if (kljucevi.isEmpty()) return;
    if (!m_g.pitanje(u"Oprez! Želite li obrisati odabrane stavke (%1)?"_qs.arg(kljucevi.size()))) return;
    naredba([&] {
        if (d.isEditing()) d.cancel();
        GptCekanje cekanje(m_g);
        gridOdgovori->setUpdatesEnabled(false);
        const auto nastavi = qScopeGuard([this] { gridOdgovori->setUpdatesEnabled(true); });
        try {
            d.connection()->transaction([&] {
                for (const QVariant& k : kljucevi)
                    if (d.locate(kGptId, k)) d.remove();
            });
        } catch (...) {
            // Nothing was deleted: the rows are read again as the database keeps them.
            try {
                d.refresh();
            } catch (const db::DbError&) {
            }
            throw;
        }
    });
}

void TFGPTPrompts::osvjezi()
{
    naredba([this] {
        if (!m_dokumenti) return;
        if (m_dokumenti->isOpen()) m_dokumenti->refresh();
        else m_dokumenti->open();
    });
}

}  // namespace taxonomy
