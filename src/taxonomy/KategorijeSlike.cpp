/*
 * Edits what a category or department has besides its texts: pictures, colours, links with their
 * dates, and files to download. The widgets work on shared datasets and refresh from their
 * signals, so they follow the current row. An upload keeps a fixed order: a row still being
 * inserted is posted first because its id goes into the file name, then the file is sent, and the
 * name is stored in a row only after that succeeded. Database errors become warnings, and an Abort
 * ends the step without one.
 */
#include "taxonomy/KategorijeSlike.h"

#include "catalog_detail/Slika.h"
#include "common/Colors.h"
#include "common/System.h"
#include "common/Text.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "net/Ftp.h"
#include "taxonomy/MrezaZastavica.h"
#include "ui/Vezani.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace taxonomy {

namespace {

const QString kSpajam = QStringLiteral("Spajam se na FTP. Pričekajte trenutak");
const QString kSlikeFilter = QStringLiteral("Slike (*.jpg *.jpeg *.png *.gif *.webp *.bmp *.svg);;Sve datoteke (*)");
// Limits the slug alone; the suffix with the id is added afterwards and is not cut.
constexpr int kDuljinaImena = 40;
constexpr int kDuljinaDatoteke = 200;   // KateDatoteke.Datoteka
constexpr int kDuljinaNaziva = 100;     // KateDatoteke.Naziv

// The status text, the busy cursor and the FTP session of one upload, put back at its end.
class Prijenos {
public:
    explicit Prijenos(ui::Kontekst& g) : m_g(g)
    {
        m_g.setStatusText(kSpajam);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~Prijenos()
    {
        m_g.progress(0, 0);
        m_g.ZatvoriFTP();
        QApplication::restoreOverrideCursor();
        m_g.setStatusText(QStringLiteral("  "));
    }
    // A copy would run the destructor twice and take one override cursor too many off the
    // application's stack.
    Prijenos(const Prijenos&) = delete;
    Prijenos& operator=(const Prijenos&) = delete;

private:
    ui::Kontekst& m_g;
};

data::Poruka porukaKonteksta(ui::Kontekst& g)
{
    // The result holds a reference to g, so the context has to outlive the bindings made with it.
    return [&g](const QString& t) { g.upozorenje(t); };
}

QPushButton* gumb(const QString& tekst, const QString& ime, const QString& savjet, QWidget* parent)
{
    auto* b = new QPushButton(tekst, parent);
    b->setObjectName(ime);
    if (!savjet.isEmpty()) b->setToolTip(savjet);
    return b;
}

// Name editor, "Postavi sliku", "Pogledaj sliku" and "GPT" of one picture column, in a row of `l`.
SlikaReda slikaReda(ui::Veze& veze, const QString& stupac, const QString& gpt, QGridLayout* l, int red, QWidget* parent)
{
    SlikaReda s;
    l->addWidget(new QLabel(QStringLiteral("Slika:"), parent), red, 0);
    s.naziv = veze.veza(new ui::VLineEdit(parent), stupac);
    s.naziv->setObjectName(stupac);
    l->addWidget(s.naziv, red, 1);
    // For KateLogo the object names are PostaviKateLogo and PogledajKateLogo, beside the editor's
    // plain KateLogo. The caller connects the clicks.
    s.postavi = gumb(QStringLiteral("..."), u"Postavi"_qs + stupac, QStringLiteral("Postavi sliku"), parent);
    s.pogledaj = gumb(QStringLiteral("Pogledaj"), u"Pogledaj"_qs + stupac, QStringLiteral("Pogledaj sliku"), parent);
    s.gpt = gumb(QStringLiteral("GPT"), gpt, QString(), parent);
    s.gpt->setEnabled(false);
    l->addWidget(s.postavi, red, 2);
    l->addWidget(s.pogledaj, red, 3);
    l->addWidget(s.gpt, red, 4);
    return s;
}

// Posts a row still being inserted (its id names the picture); false when that failed.
bool spremiNovi(ui::Kontekst& g, db::Dataset& ds)
{
    // A row in another state already has its id, so it passes without a post, even with changes
    // pending.
    if (ds.state() != db::Dataset::State::Insert) return true;
    try {
        ds.post();
        return true;
    } catch (const db::DbError& e) {
        g.upozorenje(e.message());
    } catch (const db::Abort&) {
    }
    return false;
}

}  // namespace

// ------------------------------------------------------------------------------------- names

QString imeSlikeReda(const QString& naziv, const QString& sufiks)
{
    // Cutting before the suffix keeps the id whole: a slug of 55 characters with _2_15 gives its
    // first 40 plus the suffix, 45 in all.
    return common::SeoSlug(naziv).toLower().left(kDuljinaImena) + sufiks;
}

QString sufiksSlike(int broj, const QVariant& id)
{
    // For row 15 the first picture gets _15 and the second _2_15, so one does not replace the
    // other on the server.
    return (broj == 2 ? QStringLiteral("_2_") : QStringLiteral("_")) + id.toString();
}

// The id in front keeps files of the same name in two categories apart. Only the part after the
// last dot counts as the extension, and it keeps its case: for cjenik.v2.PDF the slug is made from
// cjenik.v2 and the name ends in .PDF. A file without an extension gets no dot.
QString imeDatotekeKategorije(const QVariant& kateId, const QString& datoteka)
{
    const QFileInfo fi(datoteka);
    const QString nastavak = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    return kateId.toString() + u'_' + common::SeoSlug(fi.completeBaseName()) + nastavak;
}

// One function for the whole run, handed out by reference: what is assigned here is what
// postaviSlikuReda asks from then on.
IzborDatoteke& izborSlike()
{
    static IzborDatoteke izbor = [](QWidget* roditelj, const QString& filter) {
        return QFileDialog::getOpenFileName(roditelj, QStringLiteral("Slika"), QString(), filter);
    };
    return izbor;
}

// Kept apart from the picture dialog, so replacing one leaves the other alone.
IzborDatoteke& izborDatoteke()
{
    static IzborDatoteke izbor = [](QWidget* roditelj, const QString& filter) {
        return QFileDialog::getOpenFileName(roditelj, QStringLiteral("Datoteka"), QString(), filter);
    };
    return izbor;
}

// ------------------------------------------------------------------------------------- upload

bool postaviSlikuReda(ui::Kontekst& g, db::Dataset& ds, const QString& stupac, const std::function<QString()>& ime,
                      const QString& mapa, QWidget* parent)
{
    // Checked before the dialog, so that nobody picks a picture with no row to take it. An empty
    // set still passes while its first row is being inserted.
    if (!ds.isOpen() || (ds.isEmpty() && ds.state() != db::Dataset::State::Insert)) return false;
    const QString datoteka = izborSlike()(parent, kSlikeFilter);
    if (datoteka.isEmpty()) return false;
    return posaljiSlikuReda(g, ds, stupac, datoteka, ime, mapa);
}

bool postaviSlikuReda(ui::Kontekst& g, db::Dataset& ds, const QString& stupac, const QString& ime, const QString& mapa,
                      QWidget* parent)
{
    // The name is fixed before a new row is posted, so this form suits names that do not depend on
    // the row's id.
    return postaviSlikuReda(g, ds, stupac, [ime] { return ime; }, mapa, parent);
}

// Posts a new row, sends the file into mapa and then stores its name in stupac, returning true
// only when all of that succeeded. The row is checked again here because the method can be called
// without the dialog. If the row can no longer be found after the upload, no field is changed.
bool posaljiSlikuReda(ui::Kontekst& g, db::Dataset& ds, const QString& stupac, const QString& datoteka,
                      const std::function<QString()>& ime, const QString& mapa)
{
    if (!ds.isOpen() || (ds.isEmpty() && ds.state() != db::Dataset::State::Insert)) return false;
    if (!spremiNovi(g, ds)) return false;
    const QString kljuc = ds.keyField();
    // Read after the post, when a new row has its key, so that the same row can be found again
    // after the upload.
    const QVariant id = ds.value(kljuc);
    const QFileInfo fi(datoteka);
    // ime is called only now because the names built for categories and departments contain the
    // row's id. The chosen file's extension is added unchanged: alati_15 and slika.JPG give
    // alati_15.JPG.
    const QString naziv = ime() + (fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix());
    {
        // The inner block ends the FTP session and the busy cursor before the row is written.
        Prijenos prijenos(g);
        if (!g.posaljiSlikuUMapu(datoteka, mapa, naziv)) return false;
    }
    try {
        // The row may have moved while the picture was on its way.
        if (ds.value(kljuc) != id && !ds.locate(kljuc, id)) return false;
        ds.set(stupac, naziv);
        ds.post();
        return true;
    } catch (const db::DbError& e) {
        g.upozorenje(e.message());
    } catch (const db::Abort&) {
    }
    return false;
}

// Loads the picture from the shop's web address, not over FTP. mapa comes without a closing slash
// because the address adds its own, while the upload calls pass one with it. A blank name, or a
// picture that did not arrive, ends the method without a message.
void pogledajSliku(ui::Kontekst& g, const QString& ime, const QString& mapa, QWidget* parent)
{
    if (ime.trimmed().isEmpty()) return;
    const QString adresa = g.WebUrl() + u'/' + mapa + u'/' + ime.toLower();
    QPixmap slika;
    {
        g.cekanje(true);
        // Fires at the end of the block, so the waiting state is off before the picture window
        // opens, and also when the download throws.
        const auto kraj = qScopeGuard([&g] { g.cekanje(false); });
        slika = catalog_detail::TFSlika::preuzmi(adresa);
    }
    if (slika.isNull()) return;
    catalog_detail::TFSlika::prikazi(parent, slika, ime, adresa);
}

// ------------------------------------------------------------------------------------- swatch

BojaSwatch::BojaSwatch(ui::Kontekst& g, db::Dataset& ds, const QString& stupac, ui::ColorOpcije mode, QWidget* parent)
    : QPushButton(parent), m_g(g), m_ds(ds), m_stupac(stupac), m_mode(mode)
{
    setObjectName(stupac);
    setFixedSize(60, 22);
    connect(this, &QPushButton::clicked, this, &BojaSwatch::odaberi);
    osvjezi();
}

// The swatch does not listen to the dataset itself; the page that owns it has to call this when
// the row changes.
void BojaSwatch::osvjezi()
{
    const QString tekst = m_ds.isOpen() && !m_ds.isEmpty() ? data::polje(m_ds, m_stupac).toString().trimmed() : QString();
    const common::WinColor c = common::HtmlColorToColor(tekst, common::kWinWhite);
    // WinColor keeps red in the lowest byte and blue in the third, the reverse of HTML: 0x336699
    // becomes red 0x99, green 0x66 and blue 0x33, painted as #996633.
    m_boja = QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }").arg(m_boja.name()));
}

void BojaSwatch::odaberi()
{
    // The colour form takes both data modules dereferenced, so neither may be null.
    if (!m_ds.isOpen() || m_ds.isEmpty() || !m_g.podaci() || !m_g.podaci2()) return;
    {
        ui::TFColorPickForm f(*m_g.podaci(), *m_g.podaci2(), m_mode, window());
        f.exec();
    }
    osvjezi();
}

// ------------------------------------------------------------------------------------- dates

DatumPolje::DatumPolje(ui::Kontekst& g, db::Dataset& ds, const QString& stupac, QWidget* parent)
    : QWidget(parent), m_g(g), m_ds(ds), m_stupac(stupac)
{
    setObjectName(stupac);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    edit = new QDateTimeEdit(this);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    edit->setCalendarPopup(true);
    edit->setMinimumDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // The minimum date stands for no date, and at its minimum the editor shows this text instead.
    // It is a space because an empty text would switch that off.
    edit->setSpecialValueText(QStringLiteral(" "));
    brisi = new QToolButton(this);
    brisi->setText(QStringLiteral("X"));
    brisi->setToolTip(QStringLiteral("Obriši datum"));
    sada = new QToolButton(this);
    sada->setText(QStringLiteral("Sada"));
    sada->setToolTip(QStringLiteral("Sadašnji datum i vrijeme"));
    l->addWidget(edit, 1);
    l->addWidget(brisi);
    l->addWidget(sada);
    // editingFinished also comes when the editor is merely left, so the value is compared with the
    // stored one and written only if it differs.
    connect(edit, &QDateTimeEdit::editingFinished, this, [this] {
        if (m_prikazujem) return;
        const QDateTime t = edit->dateTime();
        const QDateTime staro = data::datumVrijeme(data::polje(m_ds, m_stupac));
        if (t == edit->minimumDateTime()) {
            if (staro.isValid()) upisi(QVariant());
        } else if (!staro.isValid() || staro.toSecsSinceEpoch() / 60 != t.toSecsSinceEpoch() / 60) {
            // The comparison is by whole minutes, as the editor shows no seconds: a stored
            // 10:15:42 against 10:15:00 is no change, and the row keeps its 42 seconds.
            upisi(t);
        }
    });
    connect(brisi, &QToolButton::clicked, this, [this] { upisi(QVariant()); });
    connect(sada, &QToolButton::clicked, this, [this] {
        const QDateTime t = QDateTime::currentDateTime();
        // Drops the milliseconds but keeps the seconds, although the editor does not show them.
        upisi(QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second())));
    });
    for (auto signal : {&db::Dataset::currentChanged, &db::Dataset::rowChanged})
        connect(&ds, signal, this, &DatumPolje::prikazi);
    connect(&ds, &db::Dataset::modelReset, this, &DatumPolje::prikazi);
    connect(&ds, &db::Dataset::stateChanged, this, &DatumPolje::prikazi);
    prikazi();
}

void DatumPolje::prikazi()
{
    // Keeps the editingFinished handler from taking the value set here for the user's input.
    m_prikazujem = true;
    const QDateTime t = m_ds.isOpen() && (!m_ds.isEmpty() || m_ds.isEditing())
                            ? data::datumVrijeme(data::polje(m_ds, m_stupac))
                            : QDateTime();
    // A stored date at or before the minimum shows as blank, just like a missing one.
    edit->setDateTime(t.isValid() && t > edit->minimumDateTime() ? t : edit->minimumDateTime());
    m_prikazujem = false;
}

void DatumPolje::upisi(const QVariant& v)
{
    if (!m_ds.isOpen() || (m_ds.isEmpty() && !m_ds.isEditing())) return;
    try {
        m_ds.set(m_stupac, v);
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    } catch (const db::Abort&) {
    }
    // Reached after a failed set too, so the editor returns to what the row holds.
    prikazi();
}

// ------------------------------------------------------------------------------------- category pictures

KategorijaSlike::KategorijaSlike(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : QWidget(parent), m_g(g), m_ds(*g.podaci()->Kategorije), m_veze(new ui::Veze(m_ds, porukaKonteksta(g), this)),
      m_pravo(prava.Izmjeni == 1)
{
    // The initializers already dereference g.podaci(), so the data module has to exist before this
    // page is built.
    setObjectName(QStringLiteral("KategorijaSlike"));
    auto* l = new QGridLayout(this);
    IndexPage = m_veze->veza(new ui::VCheckBox(QStringLiteral("Prikaži na glavnoj stranici"), this), QStringLiteral("IndexPage"));
    IndexPage->setObjectName(QStringLiteral("IndexPage"));
    l->addWidget(IndexPage, 0, 1, 1, 4);
    slika1 = slikaReda(*m_veze, QStringLiteral("KateLogo"), QStringLiteral("GPTKateLogo"), l, 1, this);
    slika2 = slikaReda(*m_veze, QStringLiteral("KateLogo2"), QStringLiteral("GPTKateLogo2"), l, 2, this);
    l->setRowStretch(3, 1);
    l->setColumnStretch(1, 1);
    connect(slika1.postavi, &QPushButton::clicked, this, [this] { postavi(1); });
    connect(slika2.postavi, &QPushButton::clicked, this, [this] { postavi(2); });
    connect(slika1.pogledaj, &QPushButton::clicked, this, [this] { pogledaj(1); });
    connect(slika2.pogledaj, &QPushButton::clicked, this, [this] { pogledaj(2); });
    // The home-page flag belongs to top categories only.
    connect(&m_ds, &db::Dataset::currentChanged, this, &KategorijaSlike::stanje);
    connect(&m_ds, &db::Dataset::modelReset, this, &KategorijaSlike::stanje);
    connect(&m_ds, &db::Dataset::rowChanged, this, &KategorijaSlike::stanje);
    setEnabled(m_pravo);
    stanje();
}

void KategorijaSlike::stanje()
{
    const bool ima = m_ds.isOpen() && (!m_ds.isEmpty() || m_ds.isEditing());
    // A null PodkateId reads as 0 through toInt, so it counts as a top category too.
    IndexPage->setEnabled(ima && data::polje(m_ds, QStringLiteral("PodkateId")).toInt() == 0);
}

void KategorijaSlike::postavi(int broj)
{
    if (!m_pravo) return;
    db::Dataset& ds = m_ds;
    // The lambda runs after a new row was posted, when KateId is known: category 15 with the slug
    // alati gives alati_15, or alati_2_15 for the second picture.
    postaviSlikuReda(
        m_g, ds, broj == 2 ? QStringLiteral("KateLogo2") : QStringLiteral("KateLogo"),
        [&ds, broj] {
            return imeSlikeReda(ds.value(QStringLiteral("KateNaziv")).toString(), sufiksSlike(broj, ds.value(QStringLiteral("KateId"))));
        },
        QStringLiteral("other/"), window());
}

void KategorijaSlike::pogledaj(int broj)
{
    if (!m_ds.isOpen() || m_ds.isEmpty()) return;
    pogledajSliku(m_g, data::polje(m_ds, broj == 2 ? QStringLiteral("KateLogo2") : QStringLiteral("KateLogo")).toString(),
                  QStringLiteral("other"), window());
}

// ------------------------------------------------------------------------------------- department pictures

OdjelSlike::OdjelSlike(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : QWidget(parent), m_g(g), m_ds(*g.podaci()->KateLevel), m_veze(new ui::Veze(m_ds, porukaKonteksta(g), this))
{
    setObjectName(QStringLiteral("OdjelSlike"));
    auto* l = new QGridLayout(this);
    slika1 = slikaReda(*m_veze, QStringLiteral("LevelBanner"), QStringLiteral("GPTLevelBanner"), l, 0, this);
    slika2 = slikaReda(*m_veze, QStringLiteral("LevelBanner2"), QStringLiteral("GPTLevelBanner2"), l, 1, this);
    BojaOdjela = new BojaSwatch(g, m_ds, QStringLiteral("BojaStr"), ui::ColorOpcije::KateLevelPozadina, this);
    BojaFonta = new BojaSwatch(g, m_ds, QStringLiteral("BojaFontStr"), ui::ColorOpcije::KateLevelFont, this);
    l->addWidget(new QLabel(QStringLiteral("Boja odjela:"), this), 2, 0);
    l->addWidget(BojaOdjela, 2, 1, Qt::AlignLeft);
    l->addWidget(new QLabel(QStringLiteral("Boja fonta:"), this), 3, 0);
    l->addWidget(BojaFonta, 3, 1, Qt::AlignLeft);
    l->setRowStretch(4, 1);
    l->setColumnStretch(1, 1);
    connect(slika1.postavi, &QPushButton::clicked, this, [this] { postavi(1); });
    connect(slika2.postavi, &QPushButton::clicked, this, [this] { postavi(2); });
    connect(slika1.pogledaj, &QPushButton::clicked, this, [this] { pogledaj(1); });
    connect(slika2.pogledaj, &QPushButton::clicked, this, [this] { pogledaj(2); });
    // One handler repaints both swatches; the name editors follow the row through m_veze.
    const auto boje = [this] {
        BojaOdjela->osvjezi();
        BojaFonta->osvjezi();
    };
    connect(&m_ds, &db::Dataset::currentChanged, this, boje);
    connect(&m_ds, &db::Dataset::modelReset, this, boje);
    connect(&m_ds, &db::Dataset::rowChanged, this, boje);
    setEnabled(prava.Izmjeni == 1);
}

void OdjelSlike::postavi(int broj)
{
    // The constructor disables the page when the right is missing, and that is what stops the
    // upload here; a disabled parent stops it as well.
    if (!isEnabled()) return;
    db::Dataset& ds = m_ds;
    // The department's id keeps two departments of one name apart.
    postaviSlikuReda(
        m_g, ds, broj == 2 ? QStringLiteral("LevelBanner2") : QStringLiteral("LevelBanner"),
        [&ds, broj] {
            return imeSlikeReda(ds.value(QStringLiteral("LevelNaziv")).toString(), sufiksSlike(broj, ds.value(QStringLiteral("Id"))));
        },
        QStringLiteral("other/"), window());
}

void OdjelSlike::pogledaj(int broj)
{
    if (!m_ds.isOpen() || m_ds.isEmpty()) return;
    pogledajSliku(m_g, data::polje(m_ds, broj == 2 ? QStringLiteral("LevelBanner2") : QStringLiteral("LevelBanner")).toString(),
                  QStringLiteral("other"), window());
}

// ------------------------------------------------------------------------------------- links

LinkReda::LinkReda(ui::Kontekst& g, db::Dataset& ds, const ui::Prava& prava, std::optional<ui::ColorOpcije> mode,
                   QWidget* parent)
    : QWidget(parent), m_veze(new ui::Veze(ds, porukaKonteksta(g), this))
{
    // The dataset passed in must have the columns CustomLink, StartDate and StopDate, and
    // BojaCateStr too when a mode is given.
    auto* l = new QFormLayout(this);
    CustomLink = m_veze->veza(new ui::VLineEdit(this), QStringLiteral("CustomLink"));
    CustomLink->setObjectName(QStringLiteral("CustomLink"));
    l->addRow(QStringLiteral("Upišite url:"), CustomLink);
    if (mode) {
        boja = new BojaSwatch(g, ds, QStringLiteral("BojaCateStr"), *mode, this);
        l->addRow(QStringLiteral("Boja fonta:"), boja);
        const auto oboji = [this] { boja->osvjezi(); };
        connect(&ds, &db::Dataset::currentChanged, this, oboji);
        connect(&ds, &db::Dataset::modelReset, this, oboji);
        connect(&ds, &db::Dataset::rowChanged, this, oboji);
    }
    // The date fields connect themselves to the dataset, unlike the swatch, which needs the
    // connections above.
    StartDate = new DatumPolje(g, ds, QStringLiteral("StartDate"), this);
    StopDate = new DatumPolje(g, ds, QStringLiteral("StopDate"), this);
    l->addRow(QStringLiteral("Datum početka:"), StartDate);
    l->addRow(QStringLiteral("Datum završetka:"), StopDate);
    setEnabled(prava.Izmjeni == 1);
}

void LinkReda::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A page built without a mode has no swatch, so boja is tested first.
    if (boja) boja->osvjezi();
}

KategorijaLink::KategorijaLink(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : LinkReda(g, *g.podaci()->Kategorije, prava, ui::ColorOpcije::KategorijaLink, parent)
{
    setObjectName(QStringLiteral("KategorijaLink"));
}

OdjelLink::OdjelLink(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : LinkReda(g, *g.podaci()->KateLevel, prava, std::nullopt, parent)
{
    setObjectName(QStringLiteral("OdjelLink"));
}

// ------------------------------------------------------------------------------------- files

std::function<QString()>& KategorijaDatoteke::slucajniNiz()
{
    // Gives six hex digits padded with zeros, from 000000 to ffffff; 255 becomes 0000ff. A
    // replacement has to stay within six characters, because dodajDatoteku leaves room for seven,
    // the underscore included.
    static std::function<QString()> niz = [] {
        return QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(0x1000000u), 6, 16, QLatin1Char('0'));
    };
    return niz;
}

// Takes KateDatoteke without opening it: showEvent does that when the page is seen, and
// dodajDatoteku when a file is added before that.
KategorijaDatoteke::KategorijaDatoteke(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : QWidget(parent), m_g(g), m_ds(*g.podaci()->KateDatoteke)
{
    setObjectName(QStringLiteral("KategorijaDatoteke"));
    auto* l = new QVBoxLayout(this);
    auto* model = new ZastaviceModel(&m_ds, {{QStringLiteral("Naziv"), QStringLiteral("Naziv")}, {QStringLiteral("Active"), QStringLiteral("Active")}},
                                     {QStringLiteral("Active")}, {QStringLiteral("Naziv")}, this);
    m_model = model;
    grid = mrezaZastavica(QStringLiteral("KateDatoteke"), model, this);
    connect(model, &db::DatasetModel::editFailed, this, [this](const QString& t) { m_g.upozorenje(t); });
    l->addWidget(grid, 1);
    auto* gumbi = new QHBoxLayout;
    Dodaj = gumb(QStringLiteral("Dodaj"), QStringLiteral("Dodaj"), QString(), this);
    Obrisi = gumb(QStringLiteral("Obriši"), QStringLiteral("Obrisi"), QString(), this);
    gumbi->addWidget(Dodaj);
    gumbi->addWidget(Obrisi);
    gumbi->addStretch(1);
    l->addLayout(gumbi);
    connect(Dodaj, &QPushButton::clicked, this, &KategorijaDatoteke::dodaj);
    connect(Obrisi, &QPushButton::clicked, this, &KategorijaDatoteke::obrisi);
    setEnabled(prava.Izmjeni == 1);
}

void KategorijaDatoteke::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // An open that failed leaves the set closed, so the next show tries again.
    if (m_ds.isOpen()) return;
    try {
        m_ds.open();
    } catch (const db::DbError& ex) {
        m_g.upozorenje(ex.message());
    }
}

void KategorijaDatoteke::dodaj()
{
    if (!isEnabled()) return;
    db::Dataset& kat = *m_g.podaci()->Kategorije;
    if (!kat.isOpen() || (kat.isEmpty() && !kat.isEditing())) return;
    const QString datoteka = izborDatoteke()(window(), QStringLiteral("Sve datoteke (*)"));
    if (datoteka.isEmpty()) return;
    dodajDatoteku(datoteka);
}

// Sends one file for the current category and adds its row to KateDatoteke; true means that both
// are done. The stages run from the cheapest check to the row: category posted, name length, table
// open, free name on the server, local copy, upload, insert. A failure at one stage stops the
// later ones.
bool KategorijaDatoteke::dodajDatoteku(const QString& datoteka)
{
    db::Dataset& kat = *m_g.podaci()->Kategorije;
    if (!kat.isOpen() || (kat.isEmpty() && !kat.isEditing()) || !spremiNovi(m_g, kat)) return false;
    // Taken once and used for both the file name and the new row, so moving to another category
    // during the upload does not change where the file belongs.
    const QVariant kateId = kat.value(QStringLiteral("KateId"));
    QString ime = imeDatotekeKategorije(kateId, datoteka);
    // Room for the random part a clash adds.
    if (ime.size() + 7 > kDuljinaDatoteke) {
        // A name of 193 characters still fits the column of 200 after a clash; one of 194 is
        // refused.
        m_g.upozorenje(QStringLiteral("Naziv datoteke „%1“ je predug: naziv na serveru može imati najviše %2 znakova.")
                           .arg(ime)
                           .arg(kDuljinaDatoteke - 7));
        return false;
    }
    try {
        // Done before the transfer, so a table that cannot be opened stops the work before
        // anything is sent.
        if (!m_ds.isOpen()) m_ds.open();
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
        return false;
    }
    const QFileInfo fi(ime);
    const QString nastavak = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    // For 7_cjenik.pdf the base is 7_cjenik, so a clash gives a name such as 7_cjenik_0000ff.pdf
    // and the extension stays last.
    const QString osnova = fi.suffix().isEmpty() ? ime : ime.chopped(nastavak.size());
    {
        Prijenos prijenos(m_g);
        // Names the step in progress, and the handler below puts it above the server's message.
        // When it is empty, that message stands alone.
        QString faza = QStringLiteral("Spajanje na FTP server nije uspjelo.");
        try {
            m_g.SpojiFTP();
            faza.clear();   // the folder's message says it all
            // The size and upload calls below pass bare names, so the session has to be in this
            // folder first.
            m_g.uMapuFTP(QStringLiteral("Download/"));
            // Another file of that name on the server stays: the new one gets a short random part.
            faza = QStringLiteral("Provjera datoteka na FTP serveru nije uspjela.");
            bool slobodno = false;
            // Tries the plain name first, then up to nine with a random part. ime changes only
            // when a candidate is accepted, so the error after ten tries shows the plain name.
            for (int i = 0; i < 10 && !slobodno; ++i) {
                const QString kandidat = i == 0 ? ime : osnova + u'_' + slucajniNiz()() + nastavak;
                bool nema = false;
                const qint64 velicina = m_g.ftp().size(kandidat, &nema);
                if (nema || velicina < 0) {
                    ime = kandidat;
                    slobodno = true;
                }
            }
            if (!slobodno)
                throw net::FtpError(QStringLiteral("Na FTP serveru nema slobodnog naziva za „%1“.").arg(ime));
            // A copy stays in the program's "Download" folder; one already there is kept.
            const QString lokalna = m_g.mape().aplikacija + QStringLiteral("Download/");
            QDir().mkpath(lokalna);
            // QFile::copy does not overwrite, so a file already there is checked for first and not
            // taken for a failure. The copy comes before the upload, so if it fails nothing is
            // sent.
            if (!QFile::exists(lokalna + ime) && !QFile::copy(datoteka, lokalna + ime))
                throw common::FileError(datoteka, QStringLiteral("Datoteka „%1“ ne može se kopirati u mapu „%2“.")
                                                      .arg(QDir::toNativeSeparators(datoteka), QDir::toNativeSeparators(lokalna)));
            faza = QStringLiteral("Slanje datoteke „%1“ na FTP server nije uspjelo.").arg(ime);
            m_g.ftp().upload(datoteka, ime);
        } catch (const net::FtpError& e) {
            m_g.upozorenje(faza.isEmpty() ? e.message() : faza + u'\n' + e.message());
            return false;
        } catch (const common::FileError& e) {
            m_g.upozorenje(e.message());
            return false;
        }
    }
    // The row is made once the file is on the server.
    try {
        m_ds.insert();
        m_ds.set(QStringLiteral("Datoteka"), ime);
        // The title starts as the server's name cut to 100 characters; Datoteka keeps the whole
        // name.
        m_ds.set(QStringLiteral("Naziv"), ime.left(kDuljinaNaziva));
        m_ds.set(QStringLiteral("KateId"), kateId);
        m_ds.post();
        return true;
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    } catch (const db::Abort&) {
    }
    return false;
}

void KategorijaDatoteke::obrisi()
{
    if (!isEnabled() || !m_ds.isOpen() || m_ds.isEmpty()) return;
    if (!m_g.pitanje(QStringLiteral("Oprez! Želite li obrisati stavku?"))) return;
    try {
        // A row not yet posted is dropped with cancel, as there is no stored row to remove.
        if (m_ds.state() == db::Dataset::State::Insert) m_ds.cancel();
        else m_ds.remove();
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    } catch (const db::Abort&) {
    }
}

}  // namespace taxonomy
