// The pages and the bottom bar of the article card, and what their controls are bound to.
#include "catalog/Artikl.h"
#include "catalog/ArtiklSlike.h"
#include "catalog/Kontrole.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "taxonomy/Proizvodjaci.h"
#include "ui/Kontekst.h"
#include "ui/JezikForme.h"
#include "ui/Vezani.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace catalog {

using db::Dataset;

namespace {

const QString kNijeDostupno = u"Još nije dostupno"_qs;

template <class W>
W* ime(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// Rows of label, field and an optional button, in side-by-side column groups.
class Mreza {
public:
    explicit Mreza(QWidget* w, int grupa = 2) : m_l(new QGridLayout(w)), m_redovi(grupa, 0) {}
    QLabel* red(int grupa, const QString& oznaka, QWidget* polje, QWidget* gumb = nullptr)
    {
        const int r = m_redovi[grupa]++, c = grupa * 3;
        QLabel* l = nullptr;
        if (!oznaka.isEmpty()) {
            l = new QLabel(oznaka);
            l->setBuddy(polje);
            m_l->addWidget(l, r, c);
        }
        m_l->addWidget(polje, r, c + 1, 1, gumb ? 1 : 2);
        if (gumb) m_l->addWidget(gumb, r, c + 2);
        return l;
    }
    void zavrsi()
    {
        int n = 0;
        for (int x : m_redovi) n = std::max(n, x);
        m_l->setRowStretch(n, 1);
        for (int g = 0; g < int(m_redovi.size()); ++g) m_l->setColumnStretch(g * 3 + 1, 1);
    }
    QGridLayout* layout() const { return m_l; }

private:
    QGridLayout* m_l;
    std::vector<int> m_redovi;
};

QPushButton* tri(const QString& name, bool dostupan = true)
{
    auto* b = ime(new QPushButton(u"..."_qs), name);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(u"..."_qs) + 16);
    if (!dostupan) {
        b->setEnabled(false);
        b->setToolTip(kNijeDostupno);
    }
    return b;
}

QWidget* nedostupno()
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* t = new QLabel(kNijeDostupno);
    t->setAlignment(Qt::AlignCenter);
    l->addWidget(t);
    return w;
}

}  // namespace

QWidget* TFArtikl::gradiOsnovne()
{
    data::TFData& d = *m_g.podaci();
    ui::Veze& v = *m_veze;
    auto* w = new QWidget;
    Mreza m(w);
    const auto broj = [&](const QString& name, const QString& polje, bool ro = false) {
        return v.veza(ime(new ui::VNumberEdit, name), polje, ro);
    };
    const auto novac = [&](const QString& name, const QString& polje, bool ro = false) {
        return v.veza(ime(new ui::VMoneyEdit, name), polje, ro);
    };
    const auto izbor = [&](Dataset* izvor, const QString& kljuc, const QString& prikaz, const QString& name, const QString& polje) {
        return v.veza(ime(new ui::VLookupCombo(*izvor, kljuc, prikaz), name), polje);
    };

    ESifra = v.veza(ime(new ui::VLineEdit, u"ESifra"_qs), u"sifra1"_qs);
    m.red(0, u"Šifra:"_qs, ESifra);
    EArtikl = ime(new ui::VLineEdit, u"EArtikl"_qs);   // bound by language
    m.red(0, u"Artikl:"_qs, EArtikl);
    m.red(0, u"SKU:"_qs, v.veza(ime(new ui::VLineEdit, u"ESKU"_qs), u"SKU"_qs));
    EPdv = broj(u"EPdv"_qs, u"Porez"_qs);
    auto* porez = tri(u"btnPorez"_qs);
    connect(porez, &QPushButton::clicked, this, [this] { otvoriRjecnik(RjecnikPorez); });
    m.red(0, u"Porez:"_qs, EPdv, porez);
    m.red(0, u"Nabavna cijena:"_qs, novac(u"ENabavna"_qs, u"Nabavna"_qs));
    m.red(0, u"Marža MP %:"_qs, v.veza(ime(new VPostotak, u"EMarza"_qs), u"Marza"_qs));
    m.red(0, u"Iznos marže MP:"_qs, novac(u"EIznosMarze"_qs, u"IznosMarze"_qs, true));
    EMPCijena = novac(u"EMPCijena"_qs, u"PriceMP"_qs);
    m.red(0, u"MP Cijena:"_qs, EMPCijena);
    m.red(0, u"Marža VP %:"_qs, v.veza(ime(new VPostotak, u"EMarzaVP"_qs), u"MarzaVP"_qs));
    m.red(0, u"Iznos marže VP:"_qs, novac(u"EIznosMarzeVP"_qs, u"IznosMarzeVP"_qs, true));
    m.red(0, u"VP Cijena:"_qs, novac(u"EVPCijena"_qs, u"PriceVP"_qs));
    EKategorije = izbor(d.PrikazKate, u"KateId"_qs, u"KateNaziv"_qs, u"EKategorije"_qs, u"KateId"_qs);
    m.red(0, u"Kategorija:"_qs, EKategorije);
    EPodkategorije = izbor(d.PrikazPodkate, u"KateId"_qs, u"KateNaziv"_qs, u"EPodkategorije"_qs, u"PodKateId"_qs);
    m.red(0, u"Podkategorija:"_qs, EPodkategorije);

    auto* proizvodjac = izbor(d.Manufacture, u"id"_qs, u"Naziv"_qs, u"EManufacture"_qs, u"ManufactureId"_qs);
    auto* proizvodjaci = tri(u"btnManufacture"_qs);
    connect(proizvodjaci, &QPushButton::clicked, this, [this, proizvodjac] {
        potvrdiUnose();
        {
            taxonomy::TFManufacture f(m_g, m_prava, taxonomy::TFManufacture::IzKartice, this);
            f.exec();
        }
        // What was added or renamed is offered at once.
        proizvodjac->napuni();
    });
    m.red(1, u"Proizvođač:"_qs, proizvodjac, proizvodjaci);
    auto* dobavljac = tri(u"btnSupplier"_qs);
    connect(dobavljac, &QPushButton::clicked, this, [this] { otvoriRjecnik(RjecnikDobavljac); });
    m.red(1, u"Dobavljač:"_qs, izbor(d.Supplier, u"id"_qs, u"Naziv"_qs, u"cxSupplier"_qs, u"Supplier"_qs), dobavljac);
    m.red(1, u"Vrsta artikla:"_qs, izbor(d.VrstaArtikla, u"id"_qs, u"Vrsta"_qs, u"cxVrstaArtikla"_qs, u"VrstaArtikla"_qs));
    m.red(1, u"Početak:"_qs, v.veza(ime(new ui::VDateEdit, u"EStartDate"_qs), u"StartDate"_qs));
    m.red(1, u"Kraj:"_qs, v.veza(ime(new ui::VDateEdit, u"EStopDate"_qs), u"StopDate"_qs));
    m.red(1, u"Garancija:"_qs, v.veza(ime(new ui::VNumberEdit(0), u"EKataloski"_qs), u"Garancija"_qs));
    m.red(1, u"Min. količina"_qs, broj(u"EMinKol"_qs, u"MinKolicina"_qs));
    m.red(1, u"Skladište:"_qs, broj(u"ESkladiste"_qs, u"Skladiste"_qs));
    m.red(1, u"Praćenje skladišta:"_qs,
          izbor(d.SkladisteVrsta, u"Id"_qs, u"Naziv"_qs, u"cxPratiSkladiste"_qs, u"PratiSkladiste"_qs));
    m.red(1, u"Max popust %"_qs, broj(u"EMaxPopust"_qs, u"MaxPopust"_qs));
    m.red(1, u"Disp ord."_qs, v.veza(ime(new ui::VNumberEdit(0), u"EDispOrd"_qs), u"DispOrd"_qs));
    m.red(1, u"Rezervirano:"_qs, broj(u"ERezervirano"_qs, u"Rezervirano"_qs, true), tri(u"btnRezervirano"_qs, false));
    m.red(1, QString(), v.veza(ime(new ui::VCheckBox(u"Status"_qs), u"cxStatus"_qs), u"Status"_qs));
    ENapomena = ime(new NapomeneCombo, u"ENapomena"_qs);
    auto* napomene = tri(u"btnNapomena"_qs);
    connect(napomene, &QPushButton::clicked, this, &TFArtikl::urediNapomene);
    m.red(1, u"Napomena artikla:"_qs, ENapomena, napomene);
    cxRabatNaziv = v.veza(ime(new ui::VLineEdit, u"cxRabatNaziv"_qs), u"RabatNaziv"_qs, true);
    cxRabatBtn = ime(new QPushButton(u"Pregled popusta"_qs), u"cxRabatBtn"_qs);
    cxRabatBtn->setEnabled(false);
    cxRabatBtn->setToolTip(kNijeDostupno);
    cxRabatLabel = m.red(1, u"Aktivan popust:"_qs, cxRabatNaziv, cxRabatBtn);
    cxRabatLabel->setObjectName(u"cxRabatLabel"_qs);
    for (QWidget* x : {static_cast<QWidget*>(cxRabatLabel), cxRabatNaziv, static_cast<QWidget*>(cxRabatBtn)}) x->hide();
    m.zavrsi();
    return w;
}

QWidget* TFArtikl::gradiOstale()
{
    ui::Veze& v = *m_veze;
    auto* w = new QWidget;
    Mreza m(w, 3);
    const QList<std::pair<const char*, QString>> zastavice{
        {"VP", u"Prikaži artikl u VP"_qs},
        {"MP", u"Prikaži artikl u MP"_qs},
        {"ZahtjevaRegistraciju", u"Zahtjeva registraciju"_qs},
        {"GumbKupi", u"Gumb kupi"_qs},
        {"SakrijCijenu", u"Sakrij cijenu"_qs},
        {"Rasprodaja", u"Rasprodaja"_qs},
        {"BackOrder", u"Omogući backorder artikla"_qs},
        {"PredNarudzba", u"Dodaj artikl u prednarudžbu"_qs},
        {"UserOffer", u"Omogući postavljanje ponude kupca"_qs},
        {"Digital", u"Artikl je certifikat, serijski broj ..."_qs},
        {"Promocija", u"Promocija"_qs},
        {"Izdvajamo", u"Izdvajamo iz ponude"_qs},
        {"CartListOption", u"Omogući listu dodatnih opcija u košarici"_qs},
    };
    for (const auto& [polje, tekst] : zastavice) {
        const QString p = QString::fromLatin1(polje);
        m.red(0, QString(), v.veza(ime(new ui::VCheckBox(tekst), u"cx"_qs + p), p));
    }
    // The "Opcija" flags: their captions can be renamed with a right click.
    for (int i = 1; i <= 10; ++i) {
        const QString p = u"Opcija"_qs + QString::number(i);
        m.red(1, QString(), v.veza(ime(new ui::VCheckBox(u"Opcija "_qs + QString::number(i)), p), p));
    }
    const auto tekst = [&](const QString& name, const QString& polje) { return v.veza(ime(new ui::VLineEdit, name), polje); };
    const auto broj = [&](const QString& name, const QString& polje, int dec = -1) {
        return v.veza(ime(new ui::VNumberEdit(dec), name), polje);
    };
    m.red(2, u"ERP code:"_qs, tekst(u"EErpCode"_qs, u"ErpCode"_qs));
    m.red(2, u"Bar kod:"_qs, tekst(u"EBarcode"_qs, u"Barcode"_qs));
    m.red(2, u"Opcija broj 1:"_qs, broj(u"EOpcijaFloat1"_qs, u"OpcijaFloat1"_qs))->setObjectName(u"OpcijaFloat1Titl"_qs);
    m.red(2, u"Opcija broj 2:"_qs, broj(u"EOpcijaFloat2"_qs, u"OpcijaFloat2"_qs))->setObjectName(u"OpcijaFloat2Titl"_qs);
    m.red(2, u"Opcija text:"_qs, tekst(u"EOpcijaText1"_qs, u"OpcijaText1"_qs))->setObjectName(u"OpcijaText1Titl"_qs);
    m.red(2, u"Opcija text 2:"_qs, tekst(u"EOpcijaText2"_qs, u"OpcijaText2"_qs))->setObjectName(u"OpcijaText2Titl"_qs);
    m.red(2, u"Max broj rata:"_qs, broj(u"EMaxBrojRata"_qs, u"MaxBrojRata"_qs, 0));
    m.red(2, u"Min količina u košarici:"_qs, broj(u"ECartMinKolicina"_qs, u"CartMinKolicina"_qs));
    m.red(2, u"Max količina u košarici:"_qs, broj(u"ECartMaxKolicina"_qs, u"CartMaxKolicina"_qs));
    m.red(2, u"Datum dodavanja:"_qs, v.veza(ime(new ui::VDateEdit, u"EDInsert"_qs), u"DInsert"_qs, true));
    m.zavrsi();
    return w;
}

QWidget* TFArtikl::gradiDostavu()
{
    data::TFData& d = *m_g.podaci();
    ui::Veze& v = *m_veze;
    auto* w = new QWidget;
    Mreza m(w);
    const auto broj = [&](const QString& name, const QString& polje) { return v.veza(ime(new ui::VNumberEdit, name), polje); };
    const auto izbor = [&](Dataset* izvor, const QString& prikaz, const QString& name, const QString& polje) {
        return v.veza(ime(new ui::VLookupCombo(*izvor, u"id"_qs, prikaz), name), polje);
    };
    const auto rjecnik = [this](const QString& name, int koji) {
        QPushButton* b = tri(name);
        connect(b, &QPushButton::clicked, this, [this, koji] { otvoriRjecnik(koji); });
        return b;
    };
    m.red(0, u"Duljina:"_qs, broj(u"EPakDuljina"_qs, u"PakDuljina"_qs));
    m.red(0, u"Širina:"_qs, broj(u"EPakSirina"_qs, u"PakSirina"_qs));
    m.red(0, u"Visina:"_qs, broj(u"EPakVisina"_qs, u"PakVisina"_qs));
    m.red(0, u"Težina:"_qs, broj(u"EPakTezina"_qs, u"PakTezina"_qs));
    m.red(0, u"Pakiranje kol."_qs, broj(u"EPakKol"_qs, u"PakKol"_qs));
    m.red(0, u"Mjera:"_qs, izbor(d.Mjera, u"Mjera"_qs, u"cxMjera"_qs, u"Mjera"_qs), rjecnik(u"btnMjera"_qs, RjecnikMjera));
    m.red(0, u"Vrsta pakiranja:"_qs, izbor(d.VrstaPakiranja, u"Vrsta"_qs, u"cxPakVrsta"_qs, u"PakVrsta"_qs),
          rjecnik(u"btnPakVrsta"_qs, RjecnikPakiranje));
    m.red(0, u"Vrijeme isporuke"_qs, izbor(d.VrijemeIsporuke, u"Naziv"_qs, u"cxVrijemeIsporuke"_qs, u"VrijemeIsporuke"_qs),
          rjecnik(u"btnVrijemeIsporuke"_qs, RjecnikIsporuka));
    m.red(1, u"Dodatna naknada za dostavu:"_qs, v.veza(ime(new ui::VMoneyEdit, u"EDostavaNaknada"_qs), u"DostavaNaknada"_qs));
    m.red(1, QString(),
          v.veza(ime(new ui::VCheckBox(u"Ne dozvoli plaćanje pouzećem za ovaj artikl"_qs), u"cxZabraniPouzece"_qs), u"ZabraniPouzece"_qs));
    m.red(1, QString(),
          v.veza(ime(new ui::VCheckBox(u"Izračunaj pakiranu količinu u košarici"_qs), u"cxPakKolIzracun"_qs), u"PakKolIzracun"_qs));
    m.red(1, QString(), v.veza(ime(new ui::VCheckBox(u"Paketomat"_qs), u"cxPaketomat"_qs), u"Paketomat"_qs));
    m.red(1, u"Pakiranje mjera:"_qs, izbor(d.Mjera, u"Mjera"_qs, u"cxPakKolMjera"_qs, u"PakKolMjera"_qs));
    m.red(1, u"Pretvorba mjere:"_qs, izbor(d.Mjera, u"Mjera"_qs, u"cxPretvorbaMjere"_qs, u"PretvorbaMjere"_qs));
    auto* shipping = new VIzbor({{0, u"Plaća se dostava"_qs},
                                 {1, u"Ne plaća se dostava"_qs},
                                 {2, u"Obavezno se plaća dostava"_qs},
                                 {3, u"Preuzimanje samo u poslovnici"_qs}});
    m.red(1, u"Uvjeti plaćanja i preuzimanja:"_qs, v.veza(ime(shipping, u"cxShipping"_qs), u"Shipping"_qs));
    m.zavrsi();
    return w;
}

QWidget* TFArtikl::gradiSeo()
{
    auto* w = new QWidget;
    Mreza m(w, 1);
    SeoTitle = ime(new ui::VLineEdit, u"SeoTitle"_qs);
    SeoKey = ime(new ui::VLineEdit, u"SeoKey"_qs);
    SeoOpis = ime(new ui::VLineEdit, u"SeoOpis"_qs);
    SeoTag = ime(new ui::VLineEdit, u"SeoTag"_qs);
    cxSeoName = ime(new ui::VLineEdit, u"cxSeoName"_qs);
    KreirajBtn = ime(new QPushButton(u"Kreiraj"_qs), u"KreirajBtn"_qs);
    EPojmovi = m_vezePojmovi->veza(ime(new ui::VLineEdit, u"EPojmovi"_qs), u"Pojam"_qs);
    m.red(0, u"Naslov:"_qs, SeoTitle, gumbGPT(2));
    m.red(0, u"Ključne riječi (odvojeni zarezom):"_qs, SeoKey, gumbGPT(1));
    m.red(0, u"Opis:"_qs, SeoOpis, gumbGPT(3));
    m.red(0, u"Tagovi:"_qs, SeoTag);
    m.red(0, u"SEO url naziv:"_qs, cxSeoName, KreirajBtn);
    m.red(0, u"Pojmovi pretrage:"_qs, EPojmovi);
    cxCount = ime(new QLabel(u"Characters: "_qs), u"cxCount"_qs);
    m.red(0, QString(), cxCount);
    m.zavrsi();
    return w;
}

void TFArtikl::gradiDonjeStranice(QTabWidget* t)
{
    m_opisStranica = gradiOpis();
    t->addTab(m_opisStranica, u"  Opis  "_qs);
    m_seoStranica = gradiSeo();
    t->addTab(m_seoStranica, u"  SEO  "_qs);
    m_slikeStranica = gradiSlike();
    t->addTab(m_slikeStranica, u"  Pregled slika  "_qs);
    m_datotekeStranica = gradiDatoteke();
    t->addTab(m_datotekeStranica, u"  Datoteke  "_qs);
    m_downloadStranica = gradiDownloadProduct();
    t->addTab(m_downloadStranica, u"  Download product  "_qs);
    for (const QString& naziv : {u"  Varijante i opcije  "_qs, u"  Kompleti i relacije  "_qs,
                                 u"  Tehničke specifikacije  "_qs, u"  Naljepnice  "_qs, u"  Stavke opisa  "_qs}) {
        const int i = t->addTab(nedostupno(), naziv);
        t->setTabEnabled(i, false);
        t->setTabToolTip(i, kNijeDostupno);
    }
}

QWidget* TFArtikl::gradiTraku()
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    const auto gumb = [&](const QString& tekst, const QString& name, bool dostupan = true) {
        auto* b = ime(new QPushButton(tekst), name);
        if (!dostupan) {
            b->setEnabled(false);
            b->setToolTip(kNijeDostupno);
        }
        l->addWidget(b);
        return b;
    };
    connect(gumb(u"Spremi"_qs, u"Spremi"_qs), &QPushButton::clicked, this, [this] { spremi(); });
    connect(gumb(u"Zatvori"_qs, u"Zatvori"_qs), &QPushButton::clicked, this, &TFArtikl::reject);
    connect(gumb(u"Osvježi"_qs, u"Osvjezi"_qs), &QPushButton::clicked, this, &TFArtikl::osvjezi);
    auto* web = ime(new QToolButton, u"web"_qs);
    web->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    web->setToolTip(u"Stranica proizvoda"_qs);
    l->addWidget(web);
    connect(web, &QToolButton::clicked, this, [this] { QDesktopServices::openUrl(QUrl(m_kartica.adresaProizvoda())); });
    gumb(u"Tehničke specifikacije"_qs, u"TehSpecBtn"_qs, false);
    l->addWidget(gumbGPT(0));
    // Shown while the pictures page is.
    DodajSlikuBtn = gumb(u"Dodaj sliku"_qs, u"DodajSlikuBtn"_qs);
    PremjestiSlikuBtn = gumb(u"Premjesti sliku"_qs, u"PremjestiSlikuBtn"_qs);
    PremjestiSlikuBtn->setCheckable(true);
    PregledSlikaBtn = gumb(u"Pregled slika"_qs, u"PregledSlikaBtn"_qs);
    for (QPushButton* b : {DodajSlikuBtn, PremjestiSlikuBtn, PregledSlikaBtn}) b->hide();
    connect(DodajSlikuBtn, &QPushButton::clicked, this, &TFArtikl::dodajSliku);
    connect(PregledSlikaBtn, &QPushButton::clicked, this, &TFArtikl::GUcitajWebClick);
    connect(PremjestiSlikuBtn, &QPushButton::toggled, ScrollBox1, &GalerijaSlika::setPremjesti);
    l->addStretch(1);
    l->addWidget(new QLabel(u"Jezik:"_qs));
    cxJezik = ime(new ui::VLookupCombo(*m_g.podaci2()->Jezik, u"TwoLetterISOCode"_qs, u"Name"_qs), u"cxJezik"_qs);
    cxJezik->setEnabled(false);
    l->addWidget(cxJezik);
    PrijevodBtn = ime(new QToolButton, u"PrijevodBtn"_qs);
    PrijevodBtn->setText(u"Prevedi"_qs);
    PrijevodBtn->setPopupMode(QToolButton::InstantPopup);
    PrijevodBtn->setEnabled(false);
    auto* menu = new QMenu(PrijevodBtn);
    const QStringList stavke{u"Prevedi naziv artikla"_qs, u"Prevedi opis"_qs, u"Prevedi dodatni opis"_qs, u"Prevedi SEO podatke"_qs};
    for (int i = 0; i < stavke.size(); ++i)
        connect(menu->addAction(stavke.at(i)), &QAction::triggered, this, [this, i] { prevedi(i); });
    PrijevodBtn->setMenu(menu);
    l->addWidget(PrijevodBtn);
    return w;
}

// The bindings that follow the language, and the actions of the controls.
void TFArtikl::povezi()
{
    data::TFData& d = *m_g.podaci();
    m_jezik->dodaj(EArtikl, *m_veze, u"artikl"_qs, *m_vezeArtikliLang, u"Artikl"_qs);
    m_jezik->dodaj(cxSeoName, *m_veze, u"SeoName"_qs, *m_vezeArtikliLang, u"SEOName"_qs);
    m_jezik->dodaj(Opis, *m_vezeOpisi, u"opis"_qs, *m_vezeOpisiLang, u"opis"_qs);
    m_jezik->dodaj(Ostalo, *m_vezeOpisi, u"ostalo"_qs, *m_vezeOpisiLang, u"ostalo"_qs);
    m_jezik->dodaj(SeoTitle, *m_vezeSeo, u"TitleTag"_qs, *m_vezeSeoLang, u"TitleTag"_qs);
    m_jezik->dodaj(SeoKey, *m_vezeSeo, u"Keywords"_qs, *m_vezeSeoLang, u"Keywords"_qs);
    m_jezik->dodaj(SeoTag, *m_vezeSeo, u"Tagovi"_qs, *m_vezeSeoLang, u"Tagovi"_qs);
    m_jezik->dodaj(SeoOpis, *m_vezeSeo, u"Description"_qs, *m_vezeSeoLang, u"Description"_qs);
    m_jezik->povezi();

    ESifra->installEventFilter(this);
    connect(EKategorije, &QComboBox::activated, this, [this] {
        greska([this] { m_kartica.kategorijaPromijenjena(); });
        EPodkategorije->napuni();
    });
    connect(ENapomena, &NapomeneCombo::otvara, this, [this] { ENapomena->oznaci(m_kartica.napomene()); });
    connect(ENapomena, &NapomeneCombo::zatvoren, this, [this](const QStringList& ids) {
        potvrdiUnose();
        greska([&] { m_kartica.spremiNapomene(ids); });
        sifraOsvjezena();
    });
    for (auto sig : {&Dataset::currentChanged, &Dataset::rowChanged})
        connect(d.Artikli, sig, this, &TFArtikl::sifraOsvjezena);
    connect(d.Artikli, &Dataset::modelReset, this, &TFArtikl::sifraOsvjezena);
    connect(d.Artikli, &Dataset::stateChanged, this, &TFArtikl::sifraOsvjezena);
    connect(cxJezik, &QComboBox::activated, this, &TFArtikl::odaberiJezik);
    connect(m_donje, &QTabWidget::currentChanged, this, &TFArtikl::seoStranica);
    connect(m_donje, &QTabWidget::currentChanged, this, &TFArtikl::donjaStranica);
    connect(m_donje, &QTabWidget::currentChanged, this, &TFArtikl::stranicaOpisa);
    for (QLineEdit* e : {static_cast<QLineEdit*>(SeoTitle), static_cast<QLineEdit*>(cxSeoName), static_cast<QLineEdit*>(SeoKey),
                         static_cast<QLineEdit*>(SeoTag), static_cast<QLineEdit*>(SeoOpis), static_cast<QLineEdit*>(EPojmovi)})
        connect(e, &QLineEdit::textEdited, this, [this, e] { brojiZnakove(e); });
    connect(KreirajBtn, &QPushButton::clicked, this, [this] {
        if (!potvrdiUnose()) return;
        greska([this] { m_kartica.kreirajSeoNaziv(); });
    });
}

}  // namespace catalog
