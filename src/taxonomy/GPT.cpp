#include "taxonomy/GPT.h"

#include "catalog_detail/Slika.h"
#include "common/Text.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Session.h"
#include "data/UpitAI.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "ui/Gumb.h"
#include "ui/Kontekst.h"
#include "ui/OkvirCekanja.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace taxonomy {

namespace {

const QString kCekanje = u"Generiram sadržaj. Pričekajte trenutak!"_qs;
const QString kKratkaUputa = u"Upišite odovarajući upit za generiranje slike!"_qs;
constexpr int kNajkracaUputaSlike = 10;

QPlainTextEdit* memo(const QString& ime)
{
    auto* m = new QPlainTextEdit;
    m->setObjectName(ime);
    return m;
}

QComboBox* popis(const QString& ime, const QStringList& stavke)
{
    auto* c = new QComboBox;
    c->setObjectName(ime);
    c->addItems(stavke);
    return c;
}

// A page of the form holding one widget.
QWidget* stranica(QWidget* sadrzaj)
{
    auto* s = new QWidget;
    auto* l = new QVBoxLayout(s);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(sadrzaj);
    return s;
}

// Writes the request and asks the service, off the interface thread, with the wait box over
// `forma`. A database error is shown; false then.
bool posalji(ui::Kontekst& g, ui::OkvirCekanja* okvir, int promptId, const data::RedUpitaAI& red, data::OdgovorAI& odgovor)
{
    g.kreirajDataModule();
    data::Session& s = g.session();
    const QString korisnik = data::korisnikAI(s);
    const QString jezik = s.IzborJezika;
    okvir->prikazi(kCekanje);
    g.cekanje(true);
    QString greska;
    try {
        data::naDrugojVezi(g.podaci()->Baza, [&](db::Connection& veza) {
            odgovor = data::posaljiUpitAI(veza, promptId, jezik, korisnik, red);
        });
    } catch (const db::DbError& e) {
        greska = e.message();
    }
    okvir->sakrij();
    g.cekanje(false);
    if (!greska.isEmpty()) {
        g.upozorenje(greska);
        return false;
    }
    return true;
}

int indeks(QSettings& p, const QString& kljuc, int najvise)
{
    const int i = p.value(kljuc, u"0"_qs).toString().toInt();
    return i >= 0 && i < najvise ? i : 0;
}

}  // namespace

const QStringList& velicineSlikeAI()
{
    static const QStringList l{u"1024 x 1024"_qs, u"1024 x 1792"_qs, u"1792 x 1024"_qs};
    return l;
}

const QStringList& stiloviSlikeAI()
{
    static const QStringList l{u"Natural"_qs, u"Vivid"_qs};
    return l;
}

const QStringList& resizeSlikeAI()
{
    static const QStringList l{u"Pad"_qs, u"BoxPad"_qs, u"Crop"_qs, u"Max"_qs, u"Min"_qs, u"Stretch"_qs};
    return l;
}

const QStringList& pozicijeSlikeAI()
{
    static const QStringList l{u"Center"_qs, u"Bottom"_qs, u"BottomLeft"_qs, u"BottomRight"_qs, u"Left"_qs,
                               u"Right"_qs,  u"Top"_qs,    u"TopLeft"_qs,    u"TopRight"_qs};
    return l;
}

QString nazivSlikeAI(const QString& naziv, const QString& sufiks)
{
    return common::SeoSlug(naziv).toLower().left(40) + sufiks + u".webp"_qs;
}

// ---------------------------------------------------------------- TFGPT

TFGPT::TFGPT(ui::Kontekst& g, QWidget* parent) : QDialog(parent), m_g(g)
{
    setObjectName(u"FGPT"_qs);
    setWindowTitle(u"GPT"_qs);
    resize(820, 560);

    cxNaslov = new QLineEdit;
    cxNaslov->setObjectName(u"cxNaslov"_qs);
    cxNaslov->setReadOnly(true);
    cxVrsta = new QComboBox;
    cxVrsta->setObjectName(u"cxVrsta"_qs);
    connect(cxVrsta, &QComboBox::activated, this, &TFGPT::vrstaOdabrana);
    auto* vrh = new QFormLayout;
    vrh->addRow(u"Naslov:"_qs, cxNaslov);
    vrh->addRow(u"Vrsta upita:"_qs, cxVrsta);

    Upit = memo(u"Upit"_qs);
    CustomInput = memo(u"CustomInput"_qs);
    Odgovor = memo(u"Odgovor"_qs);

    QSettings& p = g.postavke();
    cxSirina = new QLineEdit(p.value(u"GPT/Width"_qs, u"0"_qs).toString());
    cxSirina->setObjectName(u"cxSirina"_qs);
    cxVisina = new QLineEdit(p.value(u"GPT/Height"_qs, u"0"_qs).toString());
    cxVisina->setObjectName(u"cxVisina"_qs);
    cxVelicina = popis(u"cxVelicina"_qs, velicineSlikeAI());
    cxVelicina->setCurrentIndex(indeks(p, u"GPT/Dimenzija"_qs, cxVelicina->count()));
    cxStil = popis(u"cxStil"_qs, stiloviSlikeAI());
    cxStil->setCurrentIndex(indeks(p, u"GPT/Style"_qs, cxStil->count()));
    cxResize = popis(u"cxResize"_qs, resizeSlikeAI());
    cxPozicija = popis(u"cxPozicija"_qs, pozicijeSlikeAI());

    opcijeSlike = new QGroupBox;
    opcijeSlike->setObjectName(u"opcijeSlike"_qs);
    auto* dimenzije = new QHBoxLayout;
    dimenzije->addWidget(new QLabel(u"Širina:"_qs));
    dimenzije->addWidget(cxSirina);
    dimenzije->addWidget(new QLabel(u"Visina:"_qs));
    dimenzije->addWidget(cxVisina);
    auto* o = new QFormLayout(opcijeSlike);
    o->addRow(new QLabel(u"Obradi sliku na slijedeće dimenzije:"_qs));
    o->addRow(dimenzije);
    o->addRow(u"Veličina generirane slike:"_qs, cxVelicina);
    o->addRow(u"Stil prikaza:"_qs, cxStil);
    o->addRow(u"Resize:"_qs, cxResize);
    o->addRow(u"Pozicija:"_qs, cxPozicija);
    opcijeSlike->hide();

    stranicaOpis = stranica(Upit);
    stranicaKorisnicki = new QWidget;
    auto* k = new QVBoxLayout(stranicaKorisnicki);
    k->setContentsMargins(4, 4, 4, 4);
    k->addWidget(CustomInput, 1);
    k->addWidget(opcijeSlike);
    stranicaOdgovor = stranica(Odgovor);
    stranice = new QTabWidget;
    stranice->setObjectName(u"stranice"_qs);
    stranice->addTab(stranicaOpis, u"  Opis  "_qs);
    stranice->addTab(stranicaKorisnicki, u"  Korisnički upit  "_qs);
    stranice->addTab(stranicaOdgovor, u"  Odgovor  "_qs);

    auto* gumbi = new QHBoxLayout;
    btnKorisnicki = ui::gumb(u"Korisnički unos"_qs, u"btnKorisnicki"_qs, gumbi);
    gumbi->addStretch(1);
    cxPitaj = ui::gumb(u"Kreiraj upit"_qs, u"cxPitaj"_qs, gumbi);
    btnPrihvati = ui::gumb(u"Prihvati"_qs, u"btnPrihvati"_qs, gumbi);
    btnZatvori = ui::gumb(u"Zatvori"_qs, u"btnZatvori"_qs, gumbi);
    connect(cxPitaj, &QPushButton::clicked, this, &TFGPT::KreirajUpit);
    connect(btnPrihvati, &QPushButton::clicked, this, &TFGPT::prihvati);
    connect(btnZatvori, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnKorisnicki, &QPushButton::clicked, this, &TFGPT::otvoriKorisnicki);

    auto* l = new QVBoxLayout(this);
    l->addLayout(vrh);
    l->addWidget(stranice, 1);
    l->addLayout(gumbi);

    m_cekanje = new ui::OkvirCekanja(this);
}

TFGPT::~TFGPT() = default;

void TFGPT::ucitajPrompt(int promptId)
{
    m_g.kreirajDataModule();
    data::TFData2& d2 = *m_g.podaci2();
    m_promptId = promptId;
    d2.GPTPrompts->close();
    d2.GPTPrompts->setParam(u"PromptId"_qs, promptId);
    d2.GPTPrompts->open();
    // The system messages may be open for the AI assistant's tab: read again, and left open.
    m_zatvoriPoruke = !d2.GPTSystemMsg->isOpen();
    if (m_zatvoriPoruke) d2.GPTSystemMsg->open();
    else d2.GPTSystemMsg->refresh();

    cxVrsta->clear();
    db::Dataset& s = *d2.GPTSystemMsg;
    for (int r = 0; r < s.recordCount(); ++r)
        cxVrsta->addItem(s.valueAt(r, u"Naziv"_qs).toString(), s.valueAt(r, u"Id"_qs));
    const QVariant sysMsg = d2.GPTPrompts->isEmpty() ? QVariant() : d2.GPTPrompts->value(u"SysMsgId"_qs);
    cxVrsta->setCurrentIndex(sysMsg.isNull() ? -1 : cxVrsta->findData(sysMsg.toInt()));
}

int TFGPT::promptId() const
{
    const db::Dataset* p = m_g.podaci2() ? m_g.podaci2()->GPTPrompts : nullptr;
    if (p && p->isOpen() && !p->isEmpty() && !p->value(u"Id"_qs).isNull()) return p->value(u"Id"_qs).toInt();
    return m_promptId;
}

void TFGPT::pripremiZaSliku()
{
    stranice->setTabEnabled(stranice->indexOf(stranicaOpis), false);
    stranice->setTabEnabled(stranice->indexOf(stranicaOdgovor), false);
    cxPitaj->setText(u"Generiraj sliku"_qs);
    opcijeSlike->show();
    btnKorisnicki->hide();
    stranice->setCurrentWidget(stranicaKorisnicki);
}

// The chosen system message becomes the prompt's.
void TFGPT::vrstaOdabrana(int index)
{
    db::Dataset* p = m_g.podaci2() ? m_g.podaci2()->GPTPrompts : nullptr;
    if (!p || !p->isOpen() || p->isEmpty() || index < 0) return;
    const QVariant id = cxVrsta->itemData(index);
    if (p->value(u"SysMsgId"_qs).toInt() == id.toInt() && !p->value(u"SysMsgId"_qs).isNull()) return;
    try {
        p->edit();
        p->set(u"SysMsgId"_qs, id);
        p->post();
        p->refresh();
    } catch (const db::DbError& e) {
        if (p->isEditing()) p->cancel();
        m_g.upozorenje(e.message());
    } catch (const db::Abort&) {
        if (p->isEditing()) p->cancel();
    }
}

void TFGPT::KreirajUpit()
{
    if (m_radi) return;
    const QString upit = Upit->toPlainText();
    const QString naslov = cxNaslov->text();
    const QString korisnicki = CustomInput->toPlainText();
    if (upit.size() <= 2 && naslov.isEmpty() && korisnicki.size() <= 2) return;
    if (vrstaUpita.trimmed().isEmpty()) vrstaUpita = u"1"_qs;
    const int vrsta = vrstaUpita.trimmed().toInt();
    const bool slika = vrsta == data::VrstaUpita::Slika || vrsta == data::VrstaUpita::Banner;
    if (slika && korisnicki.size() < kNajkracaUputaSlike) {
        m_g.upozorenje(kKratkaUputa);
        return;
    }

    data::RedUpitaAI red;
    red.upitId = Id;
    // The texts go as they are, apostrophes too: they are bound, never spliced.
    red.upit = naslov + u' ' + upit;
    red.customUpit = korisnicki;
    red.title = Naziv;
    red.vrsta = vrsta;
    red.odabirDimenzije = cxVelicina->currentIndex();
    red.width = cxSirina->text();
    red.height = cxVisina->text();
    red.imageStyle = cxStil->currentIndex();
    red.resize = cxResize->currentIndex();
    red.position = cxPozicija->currentIndex();

    m_radi = true;
    data::OdgovorAI odgovor;
    const bool ok = posalji(m_g, m_cekanje, promptId(), red, odgovor);
    m_radi = false;
    if (!ok) return;
    if (!odgovor.greska.isEmpty()) {
        m_g.upozorenje(odgovor.greska);
        return;
    }
    if (slika) {
        prikaziSliku(vrsta);
        return;
    }
    stranice->setCurrentWidget(stranicaOdgovor);
    Odgovor->setPlainText(odgovor.rezultat);
}

// The picture the service made, from the shop's site; nothing when it cannot be had.
void TFGPT::prikaziSliku(int vrsta)
{
    const QString mapa = vrsta == data::VrstaUpita::Banner ? u"/banner/"_qs : u"/other/"_qs;
    const QString adresa = m_g.WebUrl() + mapa + Naziv.toLower();
    const QPixmap slika = catalog_detail::TFSlika::preuzmi(adresa);
    if (slika.isNull()) return;
    catalog_detail::TFSlika::prikazi(this, slika, Naziv, adresa);
}

bool TFGPT::spremi(const QString& vrijednost)
{
    m_g.kreirajDataModule();
    m_g.cekanje(true);
    QString greska;
    try {
        data::spremiOdgovorAI(m_g.podaci()->Baza, {Tabela, Polje, Kljuc, Id}, vrijednost, m_g.session().IzborJezika);
    } catch (const db::DbError& e) {
        greska = e.message();
    }
    m_g.cekanje(false);
    if (!greska.isEmpty()) {
        m_g.upozorenje(greska);
        return false;
    }
    m_spremljeno = true;
    return true;
}

void TFGPT::prihvati()
{
    if (m_radi) return;
    // A picture: its file name is what is stored.
    if (vrstaUpita.trimmed() == u"3"_qs) {
        if (spremi(Naziv)) accept();
        return;
    }
    const QString odgovor = Odgovor->toPlainText();
    if (odgovor.size() <= 3) return;
    Vrijednost = odgovor;
    if (spremi(odgovor)) accept();
}

void TFGPT::otvoriKorisnicki()
{
    TFGPTCustom f(m_g, this);
    f.exec();
}

void TFGPT::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (PokreniUpit != 1) return;
    PokreniUpit = 0;
    QTimer::singleShot(0, this, &TFGPT::pokreniAutomatski);
}

void TFGPT::pokreniAutomatski()
{
    stranice->setCurrentWidget(stranicaOdgovor);
    KreirajUpit();
}

void TFGPT::done(int r)
{
    if (m_radi) return;   // closes when the service has answered
    QSettings& p = m_g.postavke();
    p.setValue(u"GPT/Width"_qs, cxSirina->text());
    p.setValue(u"GPT/Height"_qs, cxVisina->text());
    p.setValue(u"GPT/Dimenzija"_qs, QString::number(cxVelicina->currentIndex()));
    p.setValue(u"GPT/Style"_qs, QString::number(cxStil->currentIndex()));
    if (data::TFData2* d2 = m_g.podaci2()) {
        d2->GPTPrompts->close();
        if (m_zatvoriPoruke) d2->GPTSystemMsg->close();
    }
    QDialog::done(r == QDialog::Accepted && !m_spremljeno ? QDialog::Rejected : r);
}

// ---------------------------------------------------------------- TFGPTCustom

TFGPTCustom::TFGPTCustom(ui::Kontekst& g, QWidget* parent) : QDialog(parent), m_g(g)
{
    setObjectName(u"FGPTCustom"_qs);
    setWindowTitle(u"GPT Upit"_qs);
    resize(700, 480);

    Upit = memo(u"Upit"_qs);
    Odgovor = memo(u"Odgovor"_qs);
    stranicaUpit = stranica(Upit);
    stranicaOdgovor = stranica(Odgovor);
    stranice = new QTabWidget;
    stranice->setObjectName(u"stranice"_qs);
    stranice->addTab(stranicaUpit, u"  Upit  "_qs);
    stranice->addTab(stranicaOdgovor, u"  Odgovor  "_qs);

    auto* gumbi = new QHBoxLayout;
    gumbi->addStretch(1);
    cxPitaj = ui::gumb(u"Kreiraj upit"_qs, u"cxPitaj"_qs, gumbi);
    btnZatvori = ui::gumb(u"Zatvori"_qs, u"btnZatvori"_qs, gumbi);
    connect(cxPitaj, &QPushButton::clicked, this, &TFGPTCustom::KreirajUpit);
    connect(btnZatvori, &QPushButton::clicked, this, &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    l->addWidget(stranice, 1);
    l->addLayout(gumbi);

    m_cekanje = new ui::OkvirCekanja(this);
}

void TFGPTCustom::KreirajUpit()
{
    if (m_radi) return;
    const QString tekst = Upit->toPlainText();
    if (tekst.size() <= 2) return;
    data::RedUpitaAI red;
    red.upit = tekst;
    red.vrsta = data::VrstaUpita::Tekst;   // a free prompt is a text request
    red.opcijeSlike = false;
    m_radi = true;
    data::OdgovorAI odgovor;
    const bool ok = posalji(m_g, m_cekanje, kPromptId, red, odgovor);
    m_radi = false;
    if (!ok) return;
    if (!odgovor.greska.isEmpty()) {
        m_g.upozorenje(odgovor.greska);
        return;
    }
    stranice->setCurrentWidget(stranicaOdgovor);
    Odgovor->setPlainText(odgovor.rezultat);
}

// ---------------------------------------------------------------- the callers' call

bool pitajGPT(ui::Kontekst& g, const ZahtjevGPT& z, QWidget* parent)
{
    TFGPT f(g, parent);
    try {
        f.ucitajPrompt(z.promptId);
    } catch (const db::DbError& e) {
        g.upozorenje(e.message());
        return false;
    }
    f.Tabela = z.tabela;
    f.Polje = z.polje;
    f.Kljuc = z.kljuc;
    f.Id = z.id;
    f.Upit->setPlainText(z.upit);
    f.cxNaslov->setText(z.naslov);
    f.vrstaUpita = QString::number(z.vrsta);
    f.PokreniUpit = z.pokreni ? 1 : 0;
    f.setWindowTitle(z.naslovProzora);
    if (z.vrsta == data::VrstaUpita::Slika || z.vrsta == data::VrstaUpita::Banner) {
        f.Naziv = z.naziv;
        f.pripremiZaSliku();
    }
    f.setWindowFlag(Qt::WindowStaysOnTopHint);
    return f.exec() == QDialog::Accepted;
}

}  // namespace taxonomy
