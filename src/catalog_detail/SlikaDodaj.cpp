#include "catalog_detail/SlikaDodaj.h"

#include "catalog_detail/PutSlike.h"
#include "catalog_detail/Rjecnik.h"
#include "catalog_detail/SlikaObradi.h"
#include "common/Colors.h"
#include "common/System.h"
#include "common/Text.h"
#include "data/ApiSlika.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "net/Ftp.h"
#include "net/Http.h"
#include "ui/Pokusaj.h"
#include "ui/Kontekst.h"
#include "ui/ColorPick.h"
#include "ui/Gumb.h"
#include "ui/Odabir.h"
#include "ui/Vezani.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace catalog_detail {

using db::Dataset;

namespace {

// A whole number in a fixed range. A row without a value shows the lowest number, and that is
// what a save writes, so that what is seen is what is stored.
class VSpin : public QSpinBox, public ui::Vezano {
public:
    VSpin(int od, int doBroja, QWidget* parent) : QSpinBox(parent)
    {
        setRange(od, doBroja);
        connect(this, &QSpinBox::valueChanged, this, [this] {
            if (m_prikazujem || m_promjena) return;
            m_promjena = true;
            pocetakPromjene();
        });
        connect(this, &QSpinBox::editingFinished, this, [this] { potvrdi(false); });
    }
    QWidget* widget() override { return this; }
    void prikazi(const QVariant& v) override
    {
        m_prikazujem = true;
        m_prazno = v.isNull();
        setValue(m_prazno ? minimum() : v.toInt());
        m_prikazujem = false;
        m_promjena = false;
    }
    void samoCitanje(bool ro) override { setReadOnly(ro); }
    bool imaPromjenu() const override { return m_promjena; }
    // `iPrazno`: a row being edited that has no value takes the one shown.
    void potvrdi(bool iPrazno)
    {
        const bool uredujem = m_veze && m_veze->dataset() && m_veze->dataset()->isEditing();
        if (m_promjena || (iPrazno && m_prazno && uredujem)) upisi(value());
    }

private:
    bool m_prikazujem = false;
    bool m_promjena = false;
    bool m_prazno = true;
};

// One of a few values, each shown by its own text.
class VIzbor : public QComboBox, public ui::Vezano {
public:
    VIzbor(const QList<QPair<QString, int>>& stavke, QWidget* parent) : QComboBox(parent)
    {
        for (const auto& [tekst, vrijednost] : stavke) addItem(tekst, vrijednost);
        connect(this, &QComboBox::activated, this, [this](int i) {
            pocetakPromjene();
            upisi(itemData(i));
        });
    }
    QWidget* widget() override { return this; }
    void prikazi(const QVariant& v) override
    {
        const QSignalBlocker tiho(this);
        setCurrentIndex(v.isNull() ? -1 : findData(v.toInt()));
    }
    void samoCitanje(bool ro) override { setEnabled(!ro); }
};

QColor uBoju(common::WinColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

constexpr int kPauzaSObradom = 300;   // the web application's extra time per processed picture

const QString kSpajam = u"Spajam se na FTP. Pričekajte trenutak"_qs;
const QString kKraj = u"  "_qs;

}  // namespace

TFSlikaDodaj::TFSlikaDodaj(ui::Kontekst& glavna, Nacin nacin, const QString& sifraArtikla, const QString& nazivArtikla,
                           QWidget* parent)
    : QDialog(parent), m_g(glavna), m_nacin(nacin), m_sifra(sifraArtikla), m_naziv(nazivArtikla)
{
    setObjectName(u"TFSlikaDodaj"_qs);
    setWindowTitle(u"Dodavanje slika"_qs);
    setWindowFlag(Qt::Tool);

    Dataset& ds = skup();
    try {
        data::otvori(ds);
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
    m_veze = new ui::Veze(ds, [this](const QString& t) { m_g.upozorenje(t); }, this);

    auto* glavni = new QVBoxLayout(this);
    auto* sadrzaj = new QWidget(this);
    sadrzaj->setObjectName(u"cxSadrzaj"_qs);
    auto* sadrzajLayout = new QHBoxLayout(sadrzaj);
    sadrzajLayout->setContentsMargins(0, 0, 0, 0);
    glavni->addWidget(sadrzaj, 1);
    m_kontrole << sadrzaj;

    // --- the parameter sets
    auto* lijevo = new QVBoxLayout;
    cxGrid = new QTableView(sadrzaj);
    cxGrid->setObjectName(u"cxGrid"_qs);
    cxGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid->verticalHeader()->hide();
    cxGrid->horizontalHeader()->setStretchLastSection(true);
    m_model = new RjecnikModel(&ds,
                               {{u"Naziv"_qs, u"Naziv"_qs},
                                {u"SlikaVW"_qs, u"Slika VW"_qs},
                                {u"SlikaVH"_qs, u"Slika VH"_qs},
                                {u"SlikaMW"_qs, u"Slika MW"_qs},
                                {u"SlikaMH"_qs, u"Slika MH"_qs}},
                               this);
    cxGrid->setModel(m_model);
    lijevo->addWidget(cxGrid, 1);

    auto* gumbi = new QHBoxLayout;
    const auto gumb = [&](const QString& ime, const QString& tekst) { return ui::gumb(tekst, ime, gumbi); };
    cxDodaj = gumb(u"cxDodaj"_qs, u"Dodaj"_qs);
    cxObrisi = gumb(u"cxObrisi"_qs, u"Obriši"_qs);
    gumbi->addStretch(1);
    cxOdustani = gumb(u"cxOdustani"_qs, u"Odustani"_qs);
    cxSpremi = gumb(u"cxSpremi"_qs, u"Spremi"_qs);
    lijevo->addLayout(gumbi);
    sadrzajLayout->addLayout(lijevo, 1);

    auto* desno = new QVBoxLayout;
    cxPageControl1 = new QTabWidget(sadrzaj);
    cxPageControl1->setObjectName(u"cxPageControl1"_qs);
    desno->addWidget(cxPageControl1);

    const auto spin = [&](const QString& polje, int od, int doBroja, QWidget* roditelj) {
        auto* s = new VSpin(od, doBroja, roditelj);
        s->setObjectName(polje);
        m_veze->veza(s, polje);
        m_spinovi << s;
        return s;
    };

    auto* parametri = new QWidget;
    auto* fp = new QFormLayout(parametri);
    auto* naziv = m_veze->veza(new ui::VLineEdit(parametri), u"Naziv"_qs);
    naziv->setObjectName(u"Naziv"_qs);
    Naziv = naziv;
    fp->addRow(u"Naziv:"_qs, naziv);
    auto* webp = m_veze->veza(new ui::VCheckBox(u"Snimi sliku sa webp ekstenzijom"_qs, parametri), u"Webp"_qs);
    webp->setObjectName(u"Webp"_qs);
    fp->addRow(webp);
    fp->addRow(u"Širina velike slike:"_qs, spin(u"SlikaVW"_qs, 300, 1600, parametri));
    fp->addRow(u"Visina velike slike:"_qs, spin(u"SlikaVH"_qs, 300, 1600, parametri));
    fp->addRow(u"Širina male slike:"_qs, spin(u"SlikaMW"_qs, 60, 1600, parametri));
    fp->addRow(u"Visina male slike:"_qs, spin(u"SlikaMH"_qs, 60, 1600, parametri));
    cxPageControl1->addTab(parametri, u"  Parametri slika  "_qs);

    auto* watermark = new QWidget;
    auto* fw = new QFormLayout(watermark);
    auto* ukljuci = m_veze->veza(new ui::VCheckBox(u"Uključi watermark"_qs, watermark), u"WatermarkEnable"_qs);
    ukljuci->setObjectName(u"WatermarkEnable"_qs);
    fw->addRow(ukljuci);
    auto* slikaRed = new QHBoxLayout;
    auto* slika = m_veze->veza(new ui::VLineEdit(watermark), u"WatermarkImage"_qs);
    slika->setObjectName(u"WatermarkImage"_qs);
    slikaRed->addWidget(slika, 1);
    cxWatermarkSlika = new QToolButton(watermark);
    cxWatermarkSlika->setObjectName(u"cxWatermarkSlika"_qs);
    cxWatermarkSlika->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    cxWatermarkSlika->setToolTip(u"Postavi sliku"_qs);
    slikaRed->addWidget(cxWatermarkSlika);
    fw->addRow(u"Slika:"_qs, slikaRed);
    QList<QPair<QString, int>> velicine;
    for (int prikaz = 1; prikaz <= 9; ++prikaz) velicine.append({QString::number(prikaz), 10 - prikaz});
    auto* velicina = m_veze->veza(new VIzbor(velicine, watermark), u"WatermarkImageSize"_qs);
    velicina->setObjectName(u"WatermarkImageSize"_qs);
    fw->addRow(u"Veličina:"_qs, velicina);
    auto* pozicija = m_veze->veza(new VIzbor({{u"Gore lijevo"_qs, 1},
                                              {u"Gore desno"_qs, 2},
                                              {u"Dolje desno"_qs, 3},
                                              {u"Dolje lijevo"_qs, 4},
                                              {u"Sredina"_qs, 5}},
                                             watermark),
                                  u"WatermarkPosition"_qs);
    pozicija->setObjectName(u"WatermarkPosition"_qs);
    fw->addRow(u"Pozicija slike:"_qs, pozicija);
    QList<QPair<QString, int>> postotci;
    for (int p = 10; p <= 90; p += 10) postotci.append({QString::number(p) + u'%', 10 - p / 10});
    auto* transparentnost = m_veze->veza(new VIzbor(postotci, watermark), u"WatermarkTransparent"_qs);
    transparentnost->setObjectName(u"WatermarkTransparent"_qs);
    fw->addRow(u"Transparentnost:"_qs, transparentnost);
    auto* tekst = m_veze->veza(new ui::VLineEdit(watermark), u"WatermarkText"_qs);
    tekst->setObjectName(u"WatermarkText"_qs);
    fw->addRow(u"Watermark text:"_qs, tekst);
    auto* font = m_veze->veza(new ui::VNumberEdit(0, watermark), u"WatermarkFontSize"_qs);
    font->setObjectName(u"WatermarkFontSize"_qs);
    fw->addRow(u"Veličina fonta:"_qs, font);
    BFont = new QPushButton(watermark);
    BFont->setObjectName(u"BFont"_qs);
    BFont->setAutoDefault(false);
    BFont->setFixedWidth(60);
    fw->addRow(u"Boja fonta:"_qs, BFont);
    cxPageControl1->addTab(watermark, u"  Watermark  "_qs);

    // --- the upload roads
    auto* racunalo = new QGroupBox(u"Izaberite sliku sa računala"_qs, sadrzaj);
    racunalo->setObjectName(u"cxGroupRacunalo"_qs);
    auto* rl = new QHBoxLayout(racunalo);
    cxButton6 = new QToolButton(racunalo);
    cxButton6->setObjectName(u"cxButton6"_qs);
    cxButton6->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cxButton6->setToolTip(u"Izaberite slike"_qs);
    rl->addWidget(cxButton6);
    cxBezObrade = new QPushButton(u"Bez obrade"_qs, racunalo);
    cxBezObrade->setObjectName(u"cxBezObrade"_qs);
    cxBezObrade->setAutoDefault(false);
    rl->addWidget(cxBezObrade);
    cxButton5 = new QToolButton(racunalo);
    cxButton5->setObjectName(u"cxButton5"_qs);
    cxButton5->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cxButton5->setToolTip(u"Obradi i postavi sliku"_qs);
    rl->addWidget(cxButton5);
    rl->addStretch(1);
    desno->addWidget(racunalo);

    auto* web = new QGroupBox(u"Unesite direktan URL do slike"_qs, sadrzaj);
    web->setObjectName(u"cxGroupUrl"_qs);
    auto* wl = new QHBoxLayout(web);
    cxUrl = new QLineEdit(web);
    cxUrl->setObjectName(u"cxUrl"_qs);
    wl->addWidget(cxUrl, 1);
    cxWebImg = new QToolButton(web);
    cxWebImg->setObjectName(u"cxWebImg"_qs);
    cxWebImg->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cxWebImg->setToolTip(u"Postavi sliku"_qs);
    wl->addWidget(cxWebImg);
    desno->addWidget(web);
    desno->addStretch(1);
    sadrzajLayout->addLayout(desno);

    // --- a batch of files under way
    auto* napredak = new QWidget(this);
    napredak->setObjectName(u"cxPanelNapredak"_qs);
    auto* nl = new QHBoxLayout(napredak);
    nl->setContentsMargins(0, 0, 0, 0);
    cxNapredak = new QLabel(napredak);
    cxNapredak->setObjectName(u"cxNapredak"_qs);
    nl->addWidget(cxNapredak, 1);
    cxPrekini = new QPushButton(u"Prekini"_qs, napredak);
    cxPrekini->setObjectName(u"cxPrekini"_qs);
    cxPrekini->setAutoDefault(false);
    cxPrekini->setToolTip(u"Zaustavi slanje nakon slike koja se upravo šalje"_qs);
    nl->addWidget(cxPrekini);
    napredak->hide();
    glavni->addWidget(napredak);

    connect(cxDodaj, &QPushButton::clicked, this, &TFSlikaDodaj::dodaj);
    connect(cxObrisi, &QPushButton::clicked, this, &TFSlikaDodaj::obrisi);
    connect(cxOdustani, &QPushButton::clicked, this, &TFSlikaDodaj::odustani);
    connect(cxSpremi, &QPushButton::clicked, this, &TFSlikaDodaj::spremi);
    connect(BFont, &QPushButton::clicked, this, &TFSlikaDodaj::bojaKlik);
    connect(cxWatermarkSlika, &QToolButton::clicked, this, &TFSlikaDodaj::watermarkSlika);
    connect(cxButton6, &QToolButton::clicked, this, &TFSlikaDodaj::sObradom);
    connect(cxBezObrade, &QPushButton::clicked, this, &TFSlikaDodaj::bezObrade);
    connect(cxButton5, &QToolButton::clicked, this, &TFSlikaDodaj::uredivac);
    connect(cxWebImg, &QToolButton::clicked, this, &TFSlikaDodaj::saWeba);
    connect(cxPrekini, &QPushButton::clicked, this, &TFSlikaDodaj::prekini);

    ui::pratiRed(cxGrid, m_model, [this](const QString& t) { m_g.upozorenje(t); });
    // The swatch follows the set shown.
    connect(&ds, &Dataset::currentChanged, this, [this] { obojiUzorak(true); });
    connect(&ds, &Dataset::modelReset, this, [this] { obojiUzorak(true); });
    cxGrid->resizeColumnsToContents();
}

TFSlikaDodaj::~TFSlikaDodaj() = default;

Dataset& TFSlikaDodaj::skup() const
{
    return *m_g.podaci()->ParamSlike;
}

void TFSlikaDodaj::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        const QWidget* prozor = m_g.prozor();
        const QRect okvir = prozor ? prozor->frameGeometry() : QRect();
        if (prozor && prozor->isVisible() && okvir.isValid()) move(okvir.center() - rect().center());
        // A promotional item takes a picture from the computer only.
        if (m_nacin == Nacin::Promo) {
            cxButton5->setEnabled(false);
            cxWebImg->setEnabled(false);
        }
        obojiUzorak(true);
    }
}

// ---------------------------------------------------------------- parameter sets

bool TFSlikaDodaj::prikaziGreske(const std::function<void()>& fn)
{
    return ui::pokusaj(m_g, fn);
}

void TFSlikaDodaj::potvrdiUpisano()
{
    ui::potvrdiSve(this);
    for (QSpinBox* s : std::as_const(m_spinovi)) static_cast<VSpin*>(s)->potvrdi(true);
}

void TFSlikaDodaj::dodaj()
{
    prikaziGreske([this] { skup().append(); });
    if (skup().state() == Dataset::State::Insert) {
        cxPageControl1->setCurrentIndex(0);
        Naziv->setFocus();
    }
}

void TFSlikaDodaj::obrisi()
{
    Dataset& d = skup();
    if (!d.isOpen() || d.isEmpty() || !cxGrid->selectionModel()->hasSelection()) return;
    if (!m_g.pitanje(u"Oprez! Želite li obrisati stavku?"_qs)) return;
    prikaziGreske([&d] {
        // A row not yet saved only goes; an edit is dropped before the row is deleted.
        if (d.state() == Dataset::State::Insert) {
            d.cancel();
            return;
        }
        if (d.isEditing()) d.cancel();
        d.remove();
    });
    prikaziGreske([&d] { d.refresh(); });
}

void TFSlikaDodaj::odustani()
{
    Dataset& d = skup();
    if (d.isEditing()) prikaziGreske([&d] { d.cancel(); });
}

void TFSlikaDodaj::spremi()
{
    potvrdiUpisano();
    Dataset& d = skup();
    if (!d.isEditing()) return;
    if (prikaziGreske([&d] { d.post(); })) prikaziGreske([&d] { d.refresh(); });
}

void TFSlikaDodaj::obojiUzorak(bool lokalnoPravilo)
{
    const QString tekst = data::polje(skup(), u"WatermarkColor"_qs).toString();
    // On show a text that is no colour paints nothing; after the picker it paints white.
    if (lokalnoPravilo && !tekst.startsWith(u'#')) m_bojaFonta = QColor();
    else m_bojaFonta = uBoju(common::HtmlColorToColor(tekst, common::kWinWhite));
    BFont->setStyleSheet(m_bojaFonta.isValid() ? u"background-color: %1;"_qs.arg(m_bojaFonta.name()) : QString());
}

void TFSlikaDodaj::bojaKlik()
{
    ui::TFColorPickForm f(*m_g.podaci(), *m_g.podaci2(), ui::ColorOpcije::Watermark, this);
    f.exec();
    obojiUzorak(false);
}

// ---------------------------------------------------------------- the roads

QStringList TFSlikaDodaj::odaberi(Dijalog koji, bool vise)
{
    if (odaberiDatoteke) return odaberiDatoteke(koji, vise);
    QFileDialog d(this);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(vise ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (koji == Dijalog::OPD) {
        d.setWindowTitle(u"Izaberite slike"_qs);
        d.setNameFilters({u"Jpg, Png, Webp (*.jpg *.png *.jpeg *.webp)"_qs, u"Jpg (*.jpg *.jpeg)"_qs, u"Png (*.png)"_qs,
                          u"Webp (*.webp)"_qs});
    } else {
        d.setWindowTitle(u"Izaberite sliku"_qs);
        d.setNameFilters({u"Slike (*.jpg *.jpeg *.png *.gif *.bmp *.webp)"_qs, u"Sve datoteke (*)"_qs});
    }
    if (d.exec() != QDialog::Accepted) return {};
    return d.selectedFiles();
}

bool TFSlikaDodaj::pocetakRoda()
{
    potvrdiUpisano();
    Dataset& d = skup();
    if (d.isEditing() && !prikaziGreske([&d] { d.post(); })) return false;
    Dataset& p = *m_g.podaci()->Parametri;
    if (p.isEditing() && !prikaziGreske([&p] { p.post(); })) return false;
    if (p.isOpen() && !prikaziGreske([&p] { p.refresh(); })) return false;
    return true;
}

QStringList TFSlikaDodaj::samoSlike(const QStringList& datoteke)
{
    // Each file read whole off the interface thread, one after another: large pictures read at
    // once would hold their memory together.
    QList<ProvjeraSlike> provjere;
    zauzet(true);
    m_g.cekanje(true);
    uPozadini([&] {
        for (const QString& f : datoteke) provjere << ProvjeriSliku(f);
    });
    m_g.cekanje(false);
    zauzet(false);
    QStringList slike, poruke;
    for (qsizetype i = 0; i < datoteke.size(); ++i) {
        if (provjere.at(i).slika) slike << datoteke.at(i);
        else poruke << provjere.at(i).poruka;
    }
    if (!poruke.isEmpty()) m_g.upozorenje(poruke.join(u'\n'));
    return slike;
}

bool TFSlikaDodaj::spojiFtp()
{
    try {
        m_g.SpojiFTP();
        return true;
    } catch (const net::FtpError& e) {
        m_g.setStatusText(kKraj);
        m_g.upozorenje(e.message());
        return false;
    }
}

void TFSlikaDodaj::zauzet(bool da)
{
    for (QWidget* w : std::as_const(m_kontrole)) w->setEnabled(!da);
}

void TFSlikaDodaj::zatvori()
{
    m_zatvaram = true;
    done(QDialog::Accepted);
    m_zatvaram = false;
}

void TFSlikaDodaj::pregledSlika()
{
    if (m_nacin == Nacin::Artikl && PregledSlika) PregledSlika();
}

void TFSlikaDodaj::sObradom()
{
    if (m_serija.aktivna) return;
    QStringList datoteke = odaberi(Dijalog::OPD, true);
    if (datoteke.isEmpty()) {
        krajRoda();
        return;
    }
    if (!pocetakRoda()) return;
    datoteke = samoSlike(datoteke);
    if (datoteke.isEmpty() || !spojiFtp()) return;
    pokreniSeriju(Rod::SObradom, datoteke);
}

void TFSlikaDodaj::bezObrade()
{
    if (m_serija.aktivna) return;
    QStringList datoteke = odaberi(Dijalog::OpenPic, true);
    if (datoteke.isEmpty()) return;
    if (!pocetakRoda()) return;
    datoteke = samoSlike(datoteke);
    if (datoteke.isEmpty() || !spojiFtp()) return;
    pokreniSeriju(Rod::BezObrade, datoteke);
}

void TFSlikaDodaj::pokreniSeriju(Rod rod, const QStringList& datoteke)
{
    Serija s;
    s.aktivna = true;
    s.rod = rod;
    s.promo = m_nacin == Nacin::Promo;
    // A promotional item keeps one picture: the first one chosen.
    s.datoteke = s.promo ? QStringList{datoteke.first()} : datoteke;
    // One set and one article for the whole batch.
    s.artiklId = data::polje(*m_g.podaci()->Artikli, u"id"_qs).toLongLong();
    s.imgparam = rod == Rod::BezObrade ? 0 : data::polje(skup(), u"id"_qs).toLongLong();
    s.webp = data::polje(skup(), u"Webp"_qs).toInt();
    s.artikl = m_naziv;
    s.sifra = m_sifra;
    s.put = std::make_shared<PutSlike>(m_g);
    if (s.promo && rod == Rod::SObradom) {
        try {
            s.stariNajveciId = m_g.podaci()->Baza.scalar(u"SELECT MAX(Id) FROM Slike WHERE Sifra = ?"_qs, {s.sifra});
        } catch (const db::DbError& e) {
            m_g.ZatvoriFTP();
            m_g.upozorenje(e.message());
            return;
        }
    }
    s.razina = QThread::currentThread()->loopLevel();
    m_serija = s;
    zauzet(true);
    cxNapredak->parentWidget()->show();
    cxPrekini->setEnabled(true);
    korak();
}

void TFSlikaDodaj::korak()
{
    if (!m_serija.aktivna) return;
    // Reached from a wait inside other work (an FTP call's own loop): the next picture waits
    // until that work is done, so the session is never used by two callers at once.
    if (QThread::currentThread()->loopLevel() > m_serija.razina) {
        QTimer::singleShot(20, this, &TFSlikaDodaj::korak);
        return;
    }
    if (m_serija.prekid) {
        krajRoda();
        return;
    }
    const Serija& s = m_serija;
    const int i = s.sljedeca;
    cxNapredak->setText(u"Slanje slika: %1 / %2"_qs.arg(i + 1).arg(s.datoteke.size()));
    const std::shared_ptr<PutSlike> put = s.put;
    const QString web = put->webUrl();
    const auto adresa = [&s, &web](const QString& ime) {
        if (s.promo)
            return data::ApiSlika::Promo(web, s.artikl, s.sifra, ime, s.imgparam, s.rod == Rod::SObradom ? 1 : 0, s.webp);
        if (s.rod == Rod::SObradom) return data::ApiSlika::Obrada(web, s.artiklId, ime, s.imgparam, -1, s.webp);
        return data::ApiSlika::Obrada(web, s.artiklId, ime, 0, 0, s.webp);
    };
    const int pauza = s.rod == Rod::SObradom && !s.promo ? kPauzaSObradom : 0;
    PutSlike::Poslana poslana;
    try {
        // Something may have closed the session between two pictures.
        m_g.SpojiFTP();
        poslana = put->posalji(s.datoteke.at(i), adresa, pauza);
    } catch (const net::FtpError& e) {
        prekidGreskom(e.message());
        return;
    } catch (const PutSlikeGreska& e) {
        prekidGreskom(e.poruka());
        return;
    }
    if (m_serija.promo) posliPromo(poslana.prihvacena);
    ++m_serija.sljedeca;
    if (m_serija.sljedeca >= m_serija.datoteke.size() || m_serija.prekid) krajRoda();
    else QTimer::singleShot(0, this, &TFSlikaDodaj::korak);
}

void TFSlikaDodaj::posliPromo(bool prihvacena)
{
    // The item keeps only the new picture: the old rows go once the web application has taken
    // it. A call that failed (its message shown) leaves the item as it was.
    if (!prihvacena) return;
    if (m_serija.rod == Rod::SObradom && !m_serija.stariNajveciId.isNull()) {
        try {
            m_g.podaci()->Baza.execute(u"DELETE FROM Slike WHERE Sifra = ? AND Id <= ?"_qs,
                                    {m_serija.sifra, m_serija.stariNajveciId});
        } catch (const db::DbError& e) {
            m_g.upozorenje(e.message());
        }
    }
    m_promoPoslana = true;
}

void TFSlikaDodaj::prekini()
{
    if (!m_serija.aktivna) return;
    m_serija.prekid = true;
    cxPrekini->setEnabled(false);
    cxNapredak->setText(cxNapredak->text() + u" - zaustavljam nakon ove slike"_qs);
}

void TFSlikaDodaj::krajRoda()
{
    const bool bilaSerija = m_serija.aktivna;
    m_serija = {};
    m_g.progress(0, 0);
    m_g.ZatvoriFTP();
    if (bilaSerija) {
        cxNapredak->parentWidget()->hide();
        zauzet(false);
    }
    zatvori();
    m_g.setStatusText(kKraj);
    pregledSlika();
}

void TFSlikaDodaj::prekidGreskom(const QString& poruka)
{
    const bool nestoPoslano = m_serija.sljedeca > 0;
    m_serija = {};
    m_g.progress(0, 0);
    m_g.ZatvoriFTP();
    cxNapredak->parentWidget()->hide();
    zauzet(false);
    m_g.setStatusText(kKraj);
    m_g.upozorenje(poruka);
    // The pictures sent before the failure are on the site.
    if (nestoPoslano) pregledSlika();
}

void TFSlikaDodaj::uredivac()
{
    if (m_serija.aktivna) return;
    const QStringList datoteke = odaberi(Dijalog::OPD, true);
    if (datoteke.isEmpty()) return;
    TFSlikaObradi urednik(m_g, this);
    urednik.OdaberiSliku = [this] { return odaberi(Dijalog::OPD, false).value(0); };
    // The editor tells the user why a file is not loaded.
    if (!urednik.ucitajSliku(datoteke.first())) return;
    urednik.exec();
    zatvori();
    pregledSlika();
}

void TFSlikaDodaj::saWeba()
{
    if (m_serija.aktivna) return;
    const QString adresa = cxUrl->text().trimmed();
    if (adresa.isEmpty()) return;
    const QString ime = data::ApiSlika::ImeSlikeIzAdrese(adresa);
    // The name must name a file, never a folder.
    if (ime.isEmpty() || ime == u"." || ime == u"..") {
        m_g.upozorenje(u"Adresa „%1“ ne završava imenom slike."_qs.arg(adresa));
        return;
    }
    zauzet(true);
    struct Cekanje {
        ui::Kontekst& g;
        ~Cekanje() { g.cekanje(false); }
    } cekanje{m_g};
    m_g.cekanje(true);
    if (!spojiFtp()) {
        zauzet(false);
        return;
    }
    QDir().mkpath(m_g.mape().velike);
    const QString lokalna = QDir(m_g.mape().velike).filePath(ime);
    if (net::HttpGetFile(adresa, lokalna)) {
        ProvjeraSlike provjera;
        uPozadini([&] { provjera = ProvjeriSliku(lokalna, adresa); });
        if (!provjera.slika) {
            m_g.upozorenje(provjera.prepoznata ? provjera.poruka : u"Na adresi „%1“ nije slika."_qs.arg(adresa));
        } else {
            PutSlike put(m_g);
            const QString web = put.webUrl();
            const qint64 artiklId = data::polje(*m_g.podaci()->Artikli, u"id"_qs).toLongLong();
            const qint64 imgparam = data::polje(skup(), u"id"_qs).toLongLong();
            const int webp = data::polje(skup(), u"Webp"_qs).toInt();
            try {
                put.posalji(lokalna,
                            [&](const QString& n) { return data::ApiSlika::Obrada(web, artiklId, n, imgparam, 1, webp); },
                            0, put.slobodno(ime));
            } catch (const PutSlikeGreska& e) {
                m_g.progress(0, 0);
                m_g.ZatvoriFTP();
                zauzet(false);
                m_g.setStatusText(kKraj);
                m_g.upozorenje(e.poruka());
                return;
            }
        }
    }
    const QString greska = common::ObrisiAkoPostoji(lokalna);
    if (!greska.isEmpty()) m_g.upozorenje(greska);
    m_g.ZatvoriFTP();
    zauzet(false);
    zatvori();
    m_g.setStatusText(kKraj);
    pregledSlika();
}

void TFSlikaDodaj::watermarkSlika()
{
    if (m_serija.aktivna) return;
    const QString datoteka = odaberi(Dijalog::OpenPic, false).value(0);
    if (datoteka.isEmpty()) return;
    if (samoSlike({datoteka}).isEmpty()) return;
    Dataset& d = skup();
    // The name carries the set's id: a new set is saved first.
    potvrdiUpisano();
    if (d.state() == Dataset::State::Insert && !prikaziGreske([&d] { d.post(); })) return;
    if (!d.isOpen() || d.isEmpty()) return;
    m_g.setStatusText(kSpajam);

    const QString baza = (common::SeoSlug(d.value(u"Naziv"_qs).toString()).left(40) + u'_'
                          + QString::number(d.value(u"id"_qs).toLongLong()))
                             .toLower();
    const QString nastavak = QFileInfo(datoteka).suffix();
    const QString ime = nastavak.isEmpty() ? baza : baza + u'.' + nastavak;

    zauzet(true);
    struct Kraj {
        TFSlikaDodaj& f;
        ~Kraj()
        {
            f.m_g.progress(0, 0);
            f.m_g.ZatvoriFTP();
            f.m_g.cekanje(false);
            f.m_g.setStatusText(kKraj);
            f.zauzet(false);
        }
    } kraj{*this};
    m_g.cekanje(true);
    if (!m_g.posaljiSlikuUMapu(datoteka, u"img/"_qs, ime)) return;
    prikaziGreske([&d, &ime] {
        d.edit();
        d.set(u"WatermarkImage"_qs, ime);
        d.post();
    });
}

void TFSlikaDodaj::done(int r)
{
    // A batch under way stops after the picture being sent; the road then closes the dialog.
    if (m_serija.aktivna && !m_zatvaram) {
        prekini();
        return;
    }
    if (!m_zatvaram && !m_kontrole.isEmpty() && !m_kontrole.first()->isEnabled()) return;   // a road is running
    Dataset* slike = m_g.podaci() ? m_g.podaci()->Slike : nullptr;
    if (slike && slike->isEditing()) prikaziGreske([slike] { slike->cancel(); });
    QDialog::done(r);
}

}  // namespace catalog_detail
