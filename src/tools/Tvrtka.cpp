#include "tools/Tvrtka.h"

#include "common/System.h"
#include "common/Text.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Errors.h"
#include "net/Ftp.h"
#include "net/Http.h"
#include "shell/Dialogs.h"
#include "ui/Pokusaj.h"
#include "ui/Kontekst.h"
#include "ui/Gumb.h"
#include "ui/Odabir.h"
#include "ui/Vezani.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <memory>

namespace tools {

using db::Dataset;

namespace {

const QString kSpajam = u"Spajam se na FTP. Pričekajte trenutak"_qs;
const QString kKraj = u"  "_qs;
const QString kLogo = u"logo.jpg"_qs;
constexpr QSize kNajveciPrikaz(480, 240);   // the logo page shows a larger logo scaled down

// The networks' list: the name, and a check mark for an active one.
class MrezeModel : public db::DatasetModel {
public:
    using db::DatasetModel::DatasetModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.isValid() && fieldAt(index.column()).compare(u"Active"_qs, Qt::CaseInsensitive) == 0) {
            if (role == Qt::CheckStateRole)
                return db::DatasetModel::data(index, Qt::EditRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole) return {};
        }
        return db::DatasetModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return db::DatasetModel::flags(index) & ~Qt::ItemIsEditable;
    }
};

QString prikazDatoteke(const QString& datoteka)
{
    return QDir::toNativeSeparators(datoteka);
}

// The end of an upload, however it ends: bar empty, cursor back, status cleared, controls on.
struct KrajRada {
    ui::Kontekst& g;
    std::function<void()> zauzet;   // enables the window's controls again
    bool zatvoriFtp = true;
    ~KrajRada()
    {
        g.progress(0, 0);
        if (zatvoriFtp) g.ZatvoriFTP();
        g.cekanje(false);
        g.setStatusText(kKraj);
        zauzet();
    }
};

}  // namespace

QString ImeIkone(const QString& naziv, const QString& datoteka)
{
    const QString slug = common::SeoSlug(naziv).toLower();
    // A name of punctuation only would leave a file named by its extension alone.
    if (std::none_of(slug.begin(), slug.end(), [](QChar c) { return c.isLetterOrNumber(); })) return {};
    const QString nastavak = QFileInfo(datoteka).suffix();
    return nastavak.isEmpty() ? slug : slug + u'.' + nastavak;
}

TFTvrtka::TFTvrtka(ui::Kontekst& g, QWidget* parent) : QDialog(parent), m_g(g)
{
    setObjectName(u"TFTvrtka"_qs);
    setWindowTitle(u"Informacije o tvrtki"_qs);

    for (Dataset* d : {&tvrtka(), &mreze()}) prikaziGreske([d] { data::otvori(*d); });
    const auto poruka = [this](const QString& t) { m_g.upozorenje(t); };
    m_veze = new ui::Veze(tvrtka(), poruka, this);
    m_vezeMreza = new ui::Veze(mreze(), poruka, this);

    auto* glavni = new QVBoxLayout(this);
    m_sadrzaj = new QWidget(this);
    auto* sadrzajLayout = new QVBoxLayout(m_sadrzaj);
    sadrzajLayout->setContentsMargins(0, 0, 0, 0);
    glavni->addWidget(m_sadrzaj, 1);
    cxPageControl1 = new QTabWidget(m_sadrzaj);
    cxPageControl1->setObjectName(u"cxPageControl1"_qs);
    cxPageControl1->setUsesScrollButtons(false);   // every page's tab in view
    sadrzajLayout->addWidget(cxPageControl1, 1);

    const auto tekst = [this](QWidget* roditelj, const QString& polje) {
        auto* e = m_veze->veza(new ui::VLineEdit(roditelj), polje);
        e->setObjectName(polje);
        return e;
    };

    // --- the company
    auto* podaci = new QWidget;
    auto* fp = new QFormLayout(podaci);
    Naziv = tekst(podaci, u"Naziv"_qs);
    fp->addRow(u"Naziv tvrtke:"_qs, Naziv);
    fp->addRow(u"Pošta:"_qs, tekst(podaci, u"Posta"_qs));
    fp->addRow(u"Mjesto:"_qs, tekst(podaci, u"Mjesto"_qs));
    fp->addRow(u"Adresa:"_qs, tekst(podaci, u"Adresa"_qs));
    fp->addRow(u"Država:"_qs, tekst(podaci, u"Drzava"_qs));
    fp->addRow(u"Matični broj (OIB):"_qs, tekst(podaci, u"Maticni"_qs));
    fp->addRow(u"Žiro račun:"_qs, tekst(podaci, u"ziroracun"_qs));
    fp->addRow(u"IBAN:"_qs, tekst(podaci, u"IBAN"_qs));
    fp->addRow(u"Telefon: +385 xxx-xxx"_qs, tekst(podaci, u"Tel"_qs));
    fp->addRow(u"Fax: +385 xxx-xxx"_qs, tekst(podaci, u"Fax"_qs));
    fp->addRow(u"GSM: +385 xxx-xxx"_qs, tekst(podaci, u"GSM"_qs));
    fp->addRow(u"Email:"_qs, tekst(podaci, u"email"_qs));
    fp->addRow(u"Odgovorna osoba:"_qs, tekst(podaci, u"Ime"_qs));
    cxPageControl1->addTab(podaci, u"  Informacije o tvrtki  "_qs);

    // --- more e-mail addresses
    auto* adrese = new QWidget;
    auto* fa = new QFormLayout(adrese);
    auto* objasnjenje = new QLabel(u"Web trgovina ove adrese koristi za različite namjene, "
                                   "npr. za primanje narudžbi, upita kupaca ili reklamacija."_qs,
                                   adrese);
    objasnjenje->setWordWrap(true);
    fa->addRow(objasnjenje);
    for (int i = 1; i <= 5; ++i)
        fa->addRow(u"Email %1:"_qs.arg(i), tekst(adrese, u"Email%1"_qs.arg(i)));
    cxPageControl1->addTab(adrese, u"  Dodatne email adrese  "_qs);

    // --- the logo
    auto* logo = new QWidget;
    auto* fl = new QVBoxLayout(logo);
    auto* logoGumbi = new QHBoxLayout;
    cxPostaviLogo = ui::gumb(u"Postavi logotip"_qs, u"cxPostaviLogo"_qs, logoGumbi);
    cxPogledajLogo = ui::gumb(u"Pogledaj logotip"_qs, u"cxPogledajLogo"_qs, logoGumbi);
    logoGumbi->addStretch(1);
    fl->addLayout(logoGumbi);
    WebImage1 = new QLabel(logo);
    WebImage1->setObjectName(u"WebImage1"_qs);
    WebImage1->setAlignment(Qt::AlignCenter);
    WebImage1->setFrameShape(QFrame::StyledPanel);
    WebImage1->setMinimumSize(kNajveciPrikaz);
    fl->addWidget(WebImage1, 1);
    fl->addWidget(new QLabel(u"Logotip se prikazuje na ispisu narudžbe"_qs, logo));
    cxPageControl1->addTab(logo, u"  Logotip  "_qs);

    // --- the texts of printed orders
    auto* ispis = new QWidget;
    auto* fi = new QVBoxLayout(ispis);
    const auto memo = [this, ispis, fi](const QString& oznaka, const QString& polje) {
        fi->addWidget(new QLabel(oznaka, ispis));
        auto* m = m_veze->veza(new ui::VMemo(ispis), polje);
        m->setObjectName(polje);
        fi->addWidget(m, 1);
    };
    memo(u"Napomena na ispisu narudžbe:"_qs, u"IspisNapomena"_qs);
    memo(u"Tekst u dnu stranice ispisa narudžbe:"_qs, u"IspisFooter"_qs);
    cxPageControl1->addTab(ispis, u"  Napomena za ispis  "_qs);

    // --- the social networks
    auto* mrezeStr = new QWidget;
    auto* fm = new QHBoxLayout(mrezeStr);
    auto* lijevo = new QVBoxLayout;
    cxMreze = new QTableView(mrezeStr);
    cxMreze->setObjectName(u"cxMreze"_qs);
    cxMreze->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxMreze->setSelectionMode(QAbstractItemView::SingleSelection);
    cxMreze->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxMreze->verticalHeader()->hide();
    cxMreze->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_model = new MrezeModel(&mreze(), this);
    m_model->setVisibleFields({u"Naziv"_qs, u"Active"_qs});
    cxMreze->setModel(m_model);
    cxMreze->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    cxMreze->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lijevo->addWidget(cxMreze, 1);
    auto* mrezeGumbi = new QHBoxLayout;
    cxDodaj = ui::gumb(u"Dodaj"_qs, u"cxDodaj"_qs, mrezeGumbi);
    cxObrisi = ui::gumb(u"Obriši"_qs, u"cxObrisi"_qs, mrezeGumbi);
    mrezeGumbi->addStretch(1);
    lijevo->addLayout(mrezeGumbi);
    fm->addLayout(lijevo, 1);

    auto* urednik = new QFormLayout;
    MrezaNaziv = m_vezeMreza->veza(new ui::VLineEdit(mrezeStr), u"Naziv"_qs);
    MrezaNaziv->setObjectName(u"MrezaNaziv"_qs);
    urednik->addRow(u"Naziv:"_qs, MrezaNaziv);
    auto* url = m_vezeMreza->veza(new ui::VLineEdit(mrezeStr), u"Url"_qs);
    url->setObjectName(u"MrezaUrl"_qs);
    urednik->addRow(u"Url:"_qs, url);
    auto* ikonaRed = new QHBoxLayout;
    MrezaIcon = m_vezeMreza->veza(new ui::VLineEdit(mrezeStr), u"Icon"_qs);
    MrezaIcon->setObjectName(u"MrezaIcon"_qs);
    ikonaRed->addWidget(MrezaIcon, 1);
    cxPostaviSliku = ui::gumb(u"Postavi sliku"_qs, u"cxPostaviSliku"_qs, ikonaRed);
    urednik->addRow(u"Icon:"_qs, ikonaRed);
    auto* aktivna = m_vezeMreza->veza(new ui::VCheckBox(u" Active"_qs, mrezeStr), u"Active"_qs);
    aktivna->setObjectName(u"MrezaActive"_qs);
    urednik->addRow(aktivna);
    fm->addLayout(urednik, 2);
    cxPageControl1->addTab(mrezeStr, u"  Društvene mreže  "_qs);

    auto* dno = new QHBoxLayout;
    dno->addStretch(1);
    cxSpremi = ui::gumb(u"Spremi"_qs, u"cxSpremi"_qs, dno);
    cxZatvori = ui::gumb(u"Zatvori"_qs, u"cxZatvori"_qs, dno);
    sadrzajLayout->addLayout(dno);

    connect(cxPostaviLogo, &QPushButton::clicked, this, &TFTvrtka::postaviLogo);
    connect(cxPogledajLogo, &QPushButton::clicked, this, &TFTvrtka::pogledajLogo);
    connect(cxDodaj, &QPushButton::clicked, this, &TFTvrtka::dodaj);
    connect(cxObrisi, &QPushButton::clicked, this, &TFTvrtka::obrisi);
    connect(cxPostaviSliku, &QPushButton::clicked, this, &TFTvrtka::postaviSliku);
    connect(cxSpremi, &QPushButton::clicked, this, &TFTvrtka::spremi);
    connect(cxZatvori, &QPushButton::clicked, this, &QDialog::reject);

    ui::pratiRed(cxMreze, m_model, poruka);
    adjustSize();
}

TFTvrtka::~TFTvrtka() = default;

Dataset& TFTvrtka::tvrtka() const
{
    return *m_g.podaci()->Tvrtka;
}

Dataset& TFTvrtka::mreze() const
{
    return *m_g.podaci2()->SocialNetworks;
}

void TFTvrtka::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        cxPageControl1->setCurrentIndex(0);
        Naziv->setFocus();
    }
}

bool TFTvrtka::prikaziGreske(const std::function<void()>& fn)
{
    return ui::pokusaj(m_g, fn);
}

void TFTvrtka::zauzet(bool da)
{
    m_radi = da;
    m_sadrzaj->setEnabled(!da);
}

QString TFTvrtka::logoAdresa() const
{
    return m_g.WebUrl() + u"/other/"_qs + data::polje(tvrtka(), u"Logo"_qs).toString();
}

QString TFTvrtka::odaberi(Dijalog koji)
{
    if (odaberiDatoteku) return odaberiDatoteku(koji);
    QFileDialog d(this);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    if (koji == Dijalog::Logo) {
        d.setWindowTitle(u"Izaberite logotip"_qs);
        d.setNameFilter(u"Jpg (*.jpg)"_qs);
    } else {
        d.setWindowTitle(u"Izaberite sliku"_qs);
        d.setNameFilters({u"Slike (*.jpg *.jpeg *.png *.gif *.bmp *.webp *.svg *.ico)"_qs, u"Sve datoteke (*)"_qs});
    }
    if (d.exec() != QDialog::Accepted) return {};
    return d.selectedFiles().value(0);
}

// ---------------------------------------------------------------- the logo

void TFTvrtka::ucitajLogo(const QString& adresa)
{
    const quint64 zahtjev = ++m_zahtjev;
    // The worker only downloads and decodes; the answer is taken here, and dropped with the window.
    auto slika = std::make_shared<QImage>();
    QThread* nit = QThread::create([adresa, slika] {
        QByteArray tijelo;
        if (net::HttpGetStream(adresa, tijelo)) *slika = QImage::fromData(tijelo);
    });
    connect(nit, &QThread::finished, nit, &QObject::deleteLater);
    connect(nit, &QThread::finished, this, [this, zahtjev, slika] {
        if (zahtjev != m_zahtjev) return;
        QPixmap p;
        if (!slika->isNull()) p = QPixmap::fromImage(*slika);
        m_logo = p;
        if (p.isNull()) WebImage1->clear();
        else if (p.width() > kNajveciPrikaz.width() || p.height() > kNajveciPrikaz.height())
            WebImage1->setPixmap(p.scaled(kNajveciPrikaz, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else WebImage1->setPixmap(p);
        emit logoUcitan(p);
    });
    nit->start();
}

void TFTvrtka::pogledajLogo()
{
    const QString adresa = logoAdresa();
    m_g.setStatusText(adresa);
    ucitajLogo(adresa);
}

void TFTvrtka::postaviLogo()
{
    if (m_radi) return;
    const QString datoteka = odaberi(Dijalog::Logo);
    if (datoteka.isEmpty()) return;
    {
        QImageReader citac(datoteka);
        citac.setDecideFormatFromContent(true);
        if (citac.read().isNull()) {
            m_g.upozorenje(u"Datoteka „%1“ nije slika koju program može učitati."_qs.arg(prikazDatoteke(datoteka)));
            return;
        }
    }
    ui::potvrdiSve(this);
    m_g.setStatusText(kSpajam);
    zauzet(true);
    m_g.cekanje(true);
    KrajRada kraj{m_g, [this] { zauzet(false); }};
    try {
        m_g.SpojiFTP();
    } catch (const net::FtpError& e) {
        m_g.upozorenje(e.message());
        return;
    }
    try {
        m_g.uMapuFTP(u"other/"_qs);
    } catch (const net::FtpError& e) {
        m_g.upozorenje(e.message());
        return;
    }

    // The new logo is staged beside the local copy and takes its place only once the web site
    // has it: a failed upload leaves the reports' logo as it was.
    QDir().mkpath(m_g.mape().images);
    const QDir slike(m_g.mape().images);
    const QString lokalni = slike.filePath(kLogo);
    const QString pripremljeni =
        slike.filePath(u"logo-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".jpg.novi"_qs);
    struct Pocisti {
        QString datoteka;
        ~Pocisti() { QFile::remove(datoteka); }
    } pocisti{pripremljeni};
    if (!QFile::copy(datoteka, pripremljeni)) {
        m_g.upozorenje(u"Logotip „%1“ ne može se spremiti u mapu „%2“."_qs.arg(prikazDatoteke(datoteka),
                                                                              prikazDatoteke(m_g.mape().images)));
        return;
    }
    try {
        m_g.progress(0, int(std::min<qint64>(common::DohvatiVelicinuDatoteke(pripremljeni), std::numeric_limits<int>::max())));
        m_g.ftp().upload(pripremljeni, kLogo);
    } catch (const net::FtpError& e) {
        m_g.upozorenje(u"Slanje logotipa na FTP server nije uspjelo:\n%1"_qs.arg(e.message()));
        return;
    } catch (const common::FileError& e) {
        m_g.upozorenje(e.message());
        return;
    }
    // The session stays open for what the user sends next.
    kraj.zatvoriFtp = false;

    const QString greska = common::ObrisiAkoPostoji(lokalni);
    const bool lokalnoSpremljen = greska.isEmpty() && QFile::rename(pripremljeni, lokalni);
    if (!lokalnoSpremljen)
        m_g.upozorenje(u"Logotip je poslan na web, ali lokalna kopija za ispise ne može se spremiti u „%1“."_qs.arg(
            prikazDatoteke(lokalni)));

    Dataset& t = tvrtka();
    const bool spremljen = prikaziGreske([&t] {
        t.edit();
        t.set(u"Logo"_qs, kLogo);
        t.post();
    });
    m_g.progress(0, 0);
    if (!spremljen) return;

    if (lokalnoSpremljen) {
        if (!m_g.postaviLogo(lokalni))
            m_g.upozorenje(u"Putanja logotipa ne može se zapisati u „%1“."_qs.arg(prikazDatoteke(m_g.postavke().fileName())));
    }

    const QString adresa = logoAdresa();
    m_g.setStatusText(adresa);
    ucitajLogo(adresa);
}

// ---------------------------------------------------------------- the social networks

void TFTvrtka::dodaj()
{
    Dataset& d = mreze();
    prikaziGreske([&d] { d.append(); });
    if (d.state() == Dataset::State::Insert) MrezaNaziv->setFocus();
}

void TFTvrtka::obrisi()
{
    Dataset& d = mreze();
    if (!d.isOpen() || d.isEmpty() || !cxMreze->selectionModel()->hasSelection()) return;
    if (shell::porukaKaoTekst(this, QMessageBox::Warning, u"Upozorenje"_qs, u"Oprez! Želite li obrisati odabrane stavke?"_qs,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    prikaziGreske([&d] {
        // A row not yet saved only goes; an edit is dropped before the row is deleted.
        if (d.state() == Dataset::State::Insert) {
            d.cancel();
            return;
        }
        if (d.isEditing()) d.cancel();
        d.remove();
    });
}

void TFTvrtka::postaviSliku()
{
    if (m_radi) return;
    const QString datoteka = odaberi(Dijalog::OpenPic);
    if (datoteka.isEmpty()) return;
    ui::potvrdiSve(this);
    Dataset& d = mreze();
    const bool imaRed = d.isOpen() && (d.isEditing() || !d.isEmpty());
    const QString ime = ImeIkone(imaRed ? d.value(u"Naziv"_qs).toString() : QString(), datoteka);
    if (ime.isEmpty()) {
        m_g.upozorenje(u"Ikona dobiva ime po nazivu mreže. Upišite naziv koji ima barem jedno slovo ili broj."_qs);
        return;
    }
    if (!prikaziGreske([&d] { d.edit(); })) return;
    m_g.setStatusText(kSpajam);
    zauzet(true);
    m_g.cekanje(true);
    KrajRada kraj{m_g, [this] { zauzet(false); }};
    if (!m_g.posaljiSlikuUMapu(datoteka, u"img/"_qs, ime)) return;
    if (prikaziGreske([&d, &ime] {
            d.set(u"Icon"_qs, ime);
            d.post();
        }))
        prikaziGreske([&d] { d.refreshRecord(); });
}

// ---------------------------------------------------------------- saving and closing

void TFTvrtka::spremi()
{
    if (m_radi) return;
    ui::potvrdiSve(this);
    m_g.cekanje(true);
    prikaziGreske([this] { Dataset::postAll({&tvrtka(), &mreze()}); });
    m_g.cekanje(false);
}

void TFTvrtka::done(int r)
{
    // An upload under way finishes first; its end enables the window again.
    if (m_radi) return;
    for (Dataset* d : {&tvrtka(), &mreze()})
        if (d->isEditing()) prikaziGreske([d] { d->cancel(); });
    QDialog::done(r);
}

}  // namespace tools
