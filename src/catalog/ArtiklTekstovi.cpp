// The description page of the article card with its HTML toolbar, text files and templates,
// the AI buttons and the notes catalogue.
#include "catalog/Artikl.h"
#include "catalog/Kontrole.h"
#include "catalog/Napomena.h"
#include "catalog/Tekstovi.h"
#include "common/Text.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "taxonomy/GPT.h"
#include "ui/HtmlPregled.h"
#include "ui/HtmlTraka.h"
#include "ui/Kontekst.h"
#include "ui/Vezani.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace catalog {

using db::Dataset;

namespace {

constexpr int kGptOpis = 0, kGptKeywords = 1, kGptTitle = 2, kGptDescription = 3;

// The card's four AI requests.
struct ZahtjevKartice {
    int prompt;
    const char* tabela;
    const char* polje;
    const char* naslov;
};
const ZahtjevKartice kZahtjevi[4] = {
    {1, "Opisi", "Opis", "Generiraj opis"},
    {2, "SEO", "Keywords", "Generiraj SEO ključne riječi"},
    {3, "SEO", "TitleTag", "Generiraj SEO Title"},
    {4, "SEO", "Description", "Generiraj SEO opis"},
};

}  // namespace

TFArtikl::IzborDatoteke& TFArtikl::izborSpremanja()
{
    static IzborDatoteke izbor = [](QWidget* roditelj, const QString& filter) {
        return QFileDialog::getSaveFileName(roditelj, QString(), QString(), filter);
    };
    return izbor;
}

QWidget* TFArtikl::gradiOpis()
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    m_traka = new ui::HtmlTraka(m_g, ui::HtmlPostavke{}, w);
    m_traka->setObjectName(u"HtmlTraka"_qs);
    // The text tools act on the memo being typed in; what they write reaches the rows as typing does.
    m_traka->uredi = [] { return true; };
    m_traka->spremi = [this] { spremiOpise(); };

    // Files in front of the formatting, the preview and the templates after it.
    const auto akcija = [this](const QString& tekst, const QString& ime) {
        auto* a = new QAction(tekst, m_traka);
        a->setObjectName(ime);
        return a;
    };
    QAction* prvi = m_traka->actions().value(0);
    QAction* otvori = akcija(u"Otvori tekst"_qs, u"GOtvoriTekst"_qs);
    QAction* spremi = akcija(u"Spremi tekst"_qs, u"GSpremiTekst"_qs);
    m_traka->insertAction(prvi, otvori);
    m_traka->insertAction(prvi, spremi);
    m_traka->insertSeparator(prvi);
    connect(otvori, &QAction::triggered, this, &TFArtikl::otvoriTekst);
    connect(spremi, &QAction::triggered, this, &TFArtikl::spremiTekst);
    m_traka->addSeparator();
    QAction* pregled = m_traka->addAction(u"HTML pregled"_qs);
    pregled->setObjectName(u"GPregled"_qs);
    connect(pregled, &QAction::triggered, this, &TFArtikl::pregledOpisa);
    // The templates beside the two descriptions' tabs: the bar holds the formatting.
    auto* predlosci = new QWidget;
    auto* pl = new QHBoxLayout(predlosci);
    pl->setContentsMargins(0, 0, 0, 2);
    pl->addWidget(new QLabel(u" Prenesi tekst: "_qs));
    LTekstovi = new QComboBox;
    LTekstovi->setObjectName(u"LTekstovi"_qs);
    LTekstovi->setMaxVisibleItems(7);
    LTekstovi->setFixedWidth(200);
    LTekstovi->setFocusPolicy(Qt::ClickFocus);
    pl->addWidget(LTekstovi);
    const auto gumb = [this, pl](const QString& tekst, const QString& ime, void (TFArtikl::*fn)()) {
        auto* b = new QPushButton(tekst);
        b->setObjectName(ime);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, fn);
        pl->addWidget(b);
        return b;
    };
    gumb(u" Prenesi "_qs, u"GPrenesi"_qs, &TFArtikl::prenesiPredlozak);
    gumb(u" Spremi "_qs, u"GSpremiPredlozak"_qs, &TFArtikl::spremiPredlozak);
    gumb(u" Otvori "_qs, u"GOtvoriPredloske"_qs, &TFArtikl::otvoriPredloske);
    l->addWidget(m_traka);

    m_opisi = new QTabWidget;
    m_opisi->setObjectName(u"PageOpis"_qs);
    for (auto [memo, ime, naslov] : {std::tuple{&Opis, u"Opis"_qs, u"  Opis artikla  "_qs},
                                     std::tuple{&Ostalo, u"Ostalo"_qs, u"  Dodatni opis  "_qs}}) {
        *memo = new ui::VMemo;
        (*memo)->setObjectName(ime);
        m_opisi->addTab(*memo, naslov);
    }
    m_traka->dodajMemo(Ostalo);
    m_traka->dodajMemo(Opis);
    m_opisi->setCornerWidget(predlosci, Qt::TopRightCorner);
    l->addWidget(m_opisi, 1);
    return w;
}

ui::VMemo* TFArtikl::prikazaniOpis() const { return m_opisi->currentWidget() == Ostalo ? Ostalo : Opis; }

void TFArtikl::spremiOpise()
{
    potvrdiUnose();
    greska([this] { Dataset::postAll({m_g.podaci()->Opisi, m_g.podaci2()->OpisiLang}); });
}

void TFArtikl::otvoriTekst()
{
    const QString datoteka = izborDatoteke()(this, u"Tekst (*.txt *.htm *.html);;Sve datoteke (*)"_qs);
    if (datoteka.isEmpty()) return;
    QFile f(datoteka);
    if (!f.open(QIODevice::ReadOnly)) {
        m_g.upozorenje(u"Datoteku „%1“ nije moguće otvoriti: %2"_qs.arg(datoteka, f.errorString()));
        return;
    }
    // Through the memo shown, so the text reaches its row (main or working language) as typed text does.
    ui::VMemo* m = prikazaniOpis();
    m->setFocus();
    m->setPlainText(common::TekstDatoteke(f.readAll()));
    spremiOpise();
}

void TFArtikl::spremiTekst()
{
    QPlainTextEdit* m = m_traka->GetMemo();
    if (!m) m = prikazaniOpis();
    const QString datoteka = izborSpremanja()(this, u"Tekst (*.txt);;HTML (*.htm *.html);;Sve datoteke (*)"_qs);
    if (datoteka.isEmpty()) return;
    QSaveFile f(datoteka);
    if (!f.open(QIODevice::WriteOnly) || f.write(m->toPlainText().toUtf8()) < 0 || !f.commit())
        m_g.upozorenje(u"Datoteku „%1“ nije moguće spremiti: %2"_qs.arg(datoteka, f.errorString()));
}

void TFArtikl::napuniPredloske()
{
    const QVariant prije = LTekstovi->currentData();
    LTekstovi->clear();
    greska([this] {
        Dataset& t = *m_g.podaci()->Tekstovi;
        data::otvori(t);
        for (int r = 0; r < t.recordCount(); ++r) LTekstovi->addItem(t.valueAt(r, u"Naziv"_qs).toString(), t.valueAt(r, u"id"_qs));
    });
    LTekstovi->setCurrentIndex(prije.isValid() ? LTekstovi->findData(prije) : -1);
}

void TFArtikl::prenesiPredlozak()
{
    const QVariant id = LTekstovi->currentData();
    if (!id.isValid()) return;
    Dataset& t = *m_g.podaci()->Tekstovi;
    QString tekst;
    for (int r = 0; r < t.recordCount(); ++r)
        if (t.valueAt(r, u"id"_qs) == id) tekst = t.valueAt(r, u"Tekst"_qs).toString();
    // Into the description shown, in the language shown.
    ui::VMemo* m = prikazaniOpis();
    m->setFocus();
    m->setPlainText(tekst);
    spremiOpise();
}

void TFArtikl::spremiPredlozak()
{
    QPlainTextEdit* m = m_traka->GetMemo();
    if (!m) m = prikazaniOpis();
    const QString tekst = m->toPlainText();
    if (tekst.isEmpty()) return;
    TFNaslovTeksta f(m_g, tekst.section(u'\n', 0, 0), tekst, this);
    f.exec();
    napuniPredloske();
}

void TFArtikl::otvoriPredloske()
{
    TFTekstovi f(m_g, m_prava, this);
    f.exec();
    napuniPredloske();
}

void TFArtikl::pregledOpisa()
{
    // What the memo shows, also what has not reached the row yet.
    ui::TFHtmlPreview f(m_g, this);
    f.Tekst = prikazaniOpis()->toPlainText();
    f.exec();
}

// ---------------------------------------------------------------- AI texts

QWidget* TFArtikl::gumbGPT(int koji)
{
    static const char* const imena[4] = {"GPTOpis", "GPTKeywords", "GPTTitle", "GPTDescription"};
    auto* b = new QPushButton(u"GPT"_qs);
    b->setObjectName(QString::fromLatin1(imena[koji]));
    b->setToolTip(QString::fromUtf8(kZahtjevi[koji].naslov));
    b->setEnabled(false);
    connect(b, &QPushButton::clicked, this, [this, koji] { pitajAI(koji); });
    m_gpt[koji] = b;
    return b;
}

int TFArtikl::parametarGPT() const { return data::polje(*m_g.podaci()->Parametri, u"GPT"_qs).toInt(); }

void TFArtikl::pripremiGPT()
{
    const bool da = parametarGPT() == 1 || m_g.session().PrikaziGPT == 1;
    for (QPushButton* b : m_gpt) b->setEnabled(da);
    auto* ctrlF12 = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), this);
    connect(ctrlF12, &QShortcut::activated, this, [this] {
        if (parametarGPT() != 2) return;
        for (QPushButton* b : m_gpt) b->setEnabled(true);
        m_g.session().PrikaziGPT = 1;
    });
}

void TFArtikl::stranicaOpisa(int index)
{
    // The description's AI button follows its page.
    const bool opis = m_donje->widget(index) == m_opisStranica;
    if (!opis) m_gpt[kGptOpis]->setEnabled(false);
    else if (parametarGPT() == 1) m_gpt[kGptOpis]->setEnabled(true);
}

void TFArtikl::pitajAI(int koji)
{
    if (!m_otvoren || m_gotovo || !potvrdiUnose()) return;
    data::TFData& d = *m_g.podaci();
    data::TFData2& d2 = *m_g.podaci2();
    const bool opis = koji == kGptOpis;
    Dataset* glavni = opis ? d.Opisi : d.SEO;
    Dataset* prijevod = opis ? d2.OpisiLang : d2.SEOLang;
    bool gotovo = false;
    greska([&] {
        // The request is about the stored article; what was typed in the target's rows is kept.
        if (d.Artikli->isEditing()) {
            d.Artikli->post();
            d.Artikli->refreshRecord();
        }
        data::otvori(*glavni);
        Dataset::postAll({glavni, prijevod});
        gotovo = true;
    });
    if (!gotovo) return;

    const ZahtjevKartice& k = kZahtjevi[koji];
    taxonomy::ZahtjevGPT z;
    z.promptId = k.prompt;
    z.tabela = QString::fromLatin1(k.tabela);
    z.polje = QString::fromLatin1(k.polje);
    z.kljuc = u"ArtiklId"_qs;
    z.id = d.Artikli->value(u"id"_qs).toString();
    z.vrsta = 1;
    z.upit = Opis->toPlainText();
    z.naslov = EArtikl->text();
    z.naslovProzora = QString::fromUtf8(k.naslov);
    if (!taxonomy::pitajGPT(m_g, z, this)) return;
    // The accepted answer as the card shows it.
    greska([&] { (m_kartica.glavniJezik() ? glavni : prijevod)->refresh(); });
}

// ---------------------------------------------------------------- notes

void TFArtikl::urediNapomene()
{
    if (!m_otvoren || m_gotovo) return;
    potvrdiUnose();
    {
        TFNapomena f(m_g, m_prava, true, this);
        f.exec();
    }
    greska([this] {
        Dataset& n = *m_g.podaci()->Napomena;
        n.refresh();
        ENapomena->napuni(n);
    });
    sifraOsvjezena();
}

}  // namespace catalog
