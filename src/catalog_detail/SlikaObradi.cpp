#include "catalog_detail/SlikaObradi.h"

#include "catalog_detail/PutSlike.h"
#include "common/System.h"
#include "data/ApiSlika.h"
#include "data/Data.h"
#include "db/DatasetModel.h"
#include "net/Ftp.h"
#include "ui/Kontekst.h"

#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QRubberBand>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace catalog_detail {

// ---------------------------------------------------------------- view

PogledSlike::PogledSlike(QWidget* parent) : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
    m_item = scene()->addPixmap(QPixmap());
    m_item->setTransformationMode(Qt::SmoothTransformation);
    setAlignment(Qt::AlignCenter);
    setDragMode(QGraphicsView::NoDrag);
    setBackgroundBrush(palette().brush(QPalette::Dark));
    m_traka = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_traka->hide();
}

void PogledSlike::setSlika(const QImage& slika)
{
    // A picture of another size cannot keep the selection.
    if (slika.size() != m_velicina) ocistiIzbor();
    m_velicina = slika.size();
    m_item->setPixmap(QPixmap::fromImage(slika));
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(m_velicina)));
    primijeniZoom();
}

void PogledSlike::setZoom(Zoom z)
{
    m_zoom = z;
    primijeniZoom();
}

double PogledSlike::mjerilo() const { return transform().m11(); }

void PogledSlike::ocistiIzbor()
{
    m_izbor = QRect();
    m_imaIzbor = false;
    m_vuce = false;
    m_traka->hide();
}

void PogledSlike::primijeniZoom()
{
    const bool cijela = m_zoom == Zoom::CijelaStranica || m_zoom == Zoom::UStranicu;
    // A fitted direction never scrolls; so the fit does not depend on a scroll bar coming and going.
    setHorizontalScrollBarPolicy(cijela || m_zoom == Zoom::SirinaStranice ? Qt::ScrollBarAlwaysOff
                                                                          : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(cijela || m_zoom == Zoom::VisinaStranice ? Qt::ScrollBarAlwaysOff
                                                                        : Qt::ScrollBarAsNeeded);
    double s = 1.0;
    if (!m_velicina.isEmpty() && m_zoom != Zoom::Stvarna) {
        const QSize pov = maximumViewportSize();
        const double w = std::max(1, pov.width()), h = std::max(1, pov.height());
        const double sw = w / m_velicina.width(), sh = h / m_velicina.height();
        // room a scroll bar takes from the other direction
        int traka = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this))
            traka += style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, this);
        switch (m_zoom) {
        case Zoom::Stvarna: break;
        case Zoom::CijelaStranica: s = std::min({1.0, sw, sh}); break;
        case Zoom::UStranicu: s = std::min(sw, sh); break;
        case Zoom::SirinaStranice:
            s = sw;
            if (m_velicina.height() * s > h) s = std::max(1.0, w - traka) / m_velicina.width();
            break;
        case Zoom::VisinaStranice:
            s = sh;
            if (m_velicina.width() * s > w) s = std::max(1.0, h - traka) / m_velicina.height();
            break;
        }
    }
    setTransform(QTransform::fromScale(s, s));
    postaviTraku();
}

QPoint PogledSlike::uSliku(const QPoint& pogled) const
{
    const QPointF s = mapToScene(pogled);
    return {qBound(0, qRound(s.x()), m_velicina.width()), qBound(0, qRound(s.y()), m_velicina.height())};
}

void PogledSlike::postaviTraku()
{
    if (!m_imaIzbor || m_izbor.isEmpty()) {
        m_traka->hide();
        return;
    }
    const QPoint a = mapFromScene(QPointF(m_izbor.topLeft()));
    const QPoint b = mapFromScene(QPointF(m_izbor.x() + m_izbor.width(), m_izbor.y() + m_izbor.height()));
    m_traka->setGeometry(QRect(a, QSize(b.x() - a.x(), b.y() - a.y())));
    m_traka->show();
}

void PogledSlike::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || m_velicina.isEmpty()) {
        QGraphicsView::mousePressEvent(e);
        return;
    }
    m_vuce = true;
    m_pocetak = uSliku(e->position().toPoint());
    m_izbor = QRect(m_pocetak, QSize(0, 0));
    m_imaIzbor = true;
    postaviTraku();
    emit izborPromijenjen(m_izbor);
}

void PogledSlike::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_vuce) {
        QGraphicsView::mouseMoveEvent(e);
        return;
    }
    const QPoint k = uSliku(e->position().toPoint());
    const int l = std::min(m_pocetak.x(), k.x()), t = std::min(m_pocetak.y(), k.y());
    const QRect r(l, t, std::max(m_pocetak.x(), k.x()) - l, std::max(m_pocetak.y(), k.y()) - t);
    if (r == m_izbor) return;
    m_izbor = r;
    postaviTraku();
    emit izborPromijenjen(m_izbor);
}

void PogledSlike::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_vuce && e->button() == Qt::LeftButton) {
        mouseMoveEvent(e);
        m_vuce = false;
        return;
    }
    QGraphicsView::mouseReleaseEvent(e);
}

void PogledSlike::resizeEvent(QResizeEvent* e)
{
    QGraphicsView::resizeEvent(e);
    primijeniZoom();
}

void PogledSlike::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    postaviTraku();
}

// ---------------------------------------------------------------- editor

namespace {

// The value of a brightness or contrast box, when it holds a whole one the track bar can take.
std::optional<int> vrijednost(const QLineEdit* e)
{
    QString t = e->text();
    int pos = 0;
    if (e->validator() && e->validator()->validate(t, pos) != QValidator::Acceptable) return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < -100 || v > 100) return std::nullopt;
    return v;
}

struct Cekanje {
    ui::Kontekst& g;
    explicit Cekanje(ui::Kontekst& glavna) : g(glavna) { g.cekanje(true); }
    ~Cekanje() { g.cekanje(false); }
};

}  // namespace

TFSlikaObradi::TFSlikaObradi(ui::Kontekst& glavna, QWidget* parent) : QDialog(parent), m_g(glavna)
{
    setObjectName(u"FSlikaObradi"_qs);
    setWindowTitle(u"Obradi sliku"_qs);
    resize(1000, 720);

    auto* glavni = new QVBoxLayout(this);
    glavni->setContentsMargins(4, 0, 4, 4);

    auto* paneli = new QHBoxLayout;
    m_cxBright = napraviPanel(u"cxBright"_qs, u"Brightness"_qs, m_trackBright, m_cxBr, &TFSlikaObradi::primijeniSvjetlinu);
    m_trackBright->setObjectName(u"TrackBright"_qs);
    m_cxBr->setObjectName(u"cxBr"_qs);
    m_cxContr = napraviPanel(u"cxContr"_qs, u"Contrast"_qs, m_trackContr, m_cxBr2, &TFSlikaObradi::primijeniKontrast);
    m_trackContr->setObjectName(u"TrackContr"_qs);
    m_cxBr2->setObjectName(u"cxBr2"_qs);
    paneli->addWidget(m_cxBright);
    paneli->addWidget(m_cxContr);
    glavni->addLayout(paneli);

    // Moving the brightness bar writes its position into the box; a whole number in the box
    // moves the bar. The contrast box moves its bar, the bar leaves the box alone.
    connect(m_trackBright, &QSlider::valueChanged, this, [this](int v) {
        if (vrijednost(m_cxBr) != v) m_cxBr->setText(QString::number(v));
    });
    connect(m_cxBr, &QLineEdit::textChanged, this, [this] {
        if (const auto v = vrijednost(m_cxBr)) m_trackBright->setValue(*v);
    });
    connect(m_cxBr2, &QLineEdit::textChanged, this, [this] {
        if (const auto v = vrijednost(m_cxBr2)) m_trackContr->setValue(*v);
    });

    m_pogled = new PogledSlike(this);
    m_pogled->setObjectName(u"ImageScrollBox"_qs);
    connect(m_pogled, &PogledSlike::izborPromijenjen, this, &TFSlikaObradi::izborPromijenjen);
    glavni->addWidget(m_pogled, 1);

    // Bottom bar: the parameter sets and the commands.
    auto* dno = new QHBoxLayout;
    m_gridParam = new QTableView(this);
    m_gridParam->setObjectName(u"cxGridParamSlike"_qs);
    m_gridParam->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridParam->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridParam->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridParam->verticalHeader()->hide();
    m_gridParam->setMaximumHeight(110);
    dno->addWidget(m_gridParam, 1);
    auto* gumbi = new QVBoxLayout;
    m_izrezi = new QPushButton(u"Izreži sliku"_qs, this);
    m_izrezi->setObjectName(u"Obradisliku2"_qs);
    m_izrezi->setEnabled(false);
    m_postavi = new QPushButton(u"Postavi sliku"_qs, this);
    m_postavi->setObjectName(u"cxPostavi"_qs);
    auto* odustani = new QPushButton(u"Odustani"_qs, this);
    odustani->setObjectName(u"Odustani"_qs);
    for (QPushButton* b : {m_izrezi, m_postavi, odustani}) {
        b->setAutoDefault(false);
        gumbi->addWidget(b);
    }
    gumbi->addStretch();
    dno->addLayout(gumbi);
    glavni->addLayout(dno);
    connect(m_izrezi, &QPushButton::clicked, this, &TFSlikaObradi::izrezi);
    connect(m_postavi, &QPushButton::clicked, this, &TFSlikaObradi::postaviSliku);
    connect(odustani, &QPushButton::clicked, this, &QDialog::reject);

    auto* status = new QHBoxLayout;
    m_cxSlika = new QLabel(this);
    m_cxSlika->setObjectName(u"cxSlika"_qs);
    m_cxCrop = new QLabel(this);
    m_cxCrop->setObjectName(u"cxCrop"_qs);
    for (QLabel* l : {m_cxSlika, m_cxCrop}) {
        l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        status->addWidget(l, 1);
    }
    glavni->addLayout(status);

    napraviIzbornik();

    // The parameter sets; the focused one goes with the picture.
    if (m_g.podaci()) {
        db::Dataset* ps = m_g.podaci()->ParamSlike;
        try {
            if (!ps->isOpen()) ps->open();
        } catch (const db::DbError& e) {
            m_g.upozorenje(e.message());
        }
        m_modelParam = new db::DatasetModel(ps, this);
        m_modelParam->setVisibleFields({u"SlikaVW"_qs, u"SlikaVH"_qs, u"SlikaMW"_qs, u"SlikaMH"_qs});
        m_modelParam->setCaption(u"SlikaVW"_qs, u"Slika VW"_qs);
        m_modelParam->setCaption(u"SlikaVH"_qs, u"Slika VH"_qs);
        m_modelParam->setCaption(u"SlikaMW"_qs, u"Slika MW"_qs);
        m_modelParam->setCaption(u"SlikaMH"_qs, u"Slika MH"_qs);
        m_gridParam->setModel(m_modelParam);
        const auto pokazi = [this, ps] {
            const int r = ps->recNo();
            if (r < 0 || r >= m_modelParam->rowCount() || m_gridParam->currentIndex().row() == r) return;
            m_gridParam->setCurrentIndex(m_modelParam->index(r, 0));
        };
        connect(m_modelParam, &db::DatasetModel::currentRowChanged, m_gridParam, pokazi);
        connect(m_modelParam, &QAbstractItemModel::modelReset, m_gridParam, pokazi, Qt::QueuedConnection);
        connect(m_gridParam->selectionModel(), &QItemSelectionModel::currentRowChanged, m_modelParam,
                [this](const QModelIndex& i) {
                    if (i.isValid()) m_modelParam->setCurrentRow(i.row());
                });
        pokazi();
    }
}

TFSlikaObradi::~TFSlikaObradi() = default;

QWidget* TFSlikaObradi::napraviPanel(const QString& naziv, const QString& oznaka, QSlider*& traka, QLineEdit*& tekst,
                                     void (TFSlikaObradi::*primjeni)())
{
    auto* panel = new QFrame(this);
    panel->setObjectName(naziv);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* l = new QHBoxLayout(panel);
    l->addWidget(new QLabel(oznaka, panel));
    traka = new QSlider(Qt::Horizontal, panel);
    traka->setRange(-100, 100);
    traka->setTickInterval(5);
    traka->setTickPosition(QSlider::TicksBelow);
    traka->setPageStep(5);
    traka->setMinimumWidth(260);
    QSlider* t = traka;
    connect(traka, &QSlider::sliderMoved, panel, [t](int v) {
        QToolTip::showText(QCursor::pos(), QString::number(v), t);
    });
    l->addWidget(traka, 1);
    tekst = new QLineEdit(u"0"_qs, panel);
    // An optional sign and a whole number the track bar can hold.
    tekst->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[-+]?(100|[0-9]{1,2})"_qs), tekst));
    tekst->setMaximumWidth(60);
    l->addWidget(tekst);
    auto* gumb = new QPushButton(u"Primjeni"_qs, panel);
    gumb->setObjectName(naziv + u"Primjeni"_qs);
    gumb->setAutoDefault(false);
    connect(gumb, &QPushButton::clicked, this, primjeni);
    l->addWidget(gumb);
    panel->hide();
    return panel;
}

void TFSlikaObradi::napraviIzbornik()
{
    auto* mb = new QMenuBar(this);
    layout()->setMenuBar(mb);

    QMenu* slika = mb->addMenu(u"Slika"_qs);
    slika->addAction(u"Otvori novu sliku"_qs, this, &TFSlikaObradi::otvoriNovu);

    QMenu* obradi = mb->addMenu(u"Obradi sliku"_qs);
    m_akcijaIzrezi = obradi->addAction(u"Izreži sliku na izabranu veličinu"_qs, this, &TFSlikaObradi::izrezi);
    m_akcijaIzrezi->setEnabled(false);
    obradi->addAction(u"Postavi sliku"_qs, this, &TFSlikaObradi::postaviSliku);
    obradi->addSeparator();
    obradi->addAction(u"Brightness"_qs, this, [this] { prikaziPanel(m_cxBright); });
    obradi->addAction(u"Contrast"_qs, this, [this] { prikaziPanel(m_cxContr); });

    QMenu* edit = mb->addMenu(u"Edit"_qs);
    QAction* undo = edit->addAction(u"Undo"_qs, this, &TFSlikaObradi::ponisti);
    undo->setShortcut(QKeySequence::Undo);

    QMenu* zoom = mb->addMenu(u"Zoom"_qs);
    auto* grupa = new QActionGroup(this);
    const std::pair<const char16_t*, PogledSlike::Zoom> nacini[] = {
        {u"Actual size", PogledSlike::Zoom::Stvarna},
        {u"Full page", PogledSlike::Zoom::CijelaStranica},
        {u"Fit width", PogledSlike::Zoom::SirinaStranice},
        {u"Fit height", PogledSlike::Zoom::VisinaStranice},
        {u"Fit to page", PogledSlike::Zoom::UStranicu},
    };
    for (const auto& [naziv, nacin] : nacini) {
        QAction* a = zoom->addAction(QString::fromUtf16(naziv));
        a->setCheckable(true);
        a->setChecked(nacin == m_pogled->zoom());
        grupa->addAction(a);
        const PogledSlike::Zoom z = nacin;
        connect(a, &QAction::triggered, this, [this, z] { m_pogled->setZoom(z); });
    }

    QMenu* zatvori = mb->addMenu(u"Zatvori"_qs);
    zatvori->addAction(u"Zatvori prozor"_qs, this, &QDialog::reject);
}

void TFSlikaObradi::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    osvjezi();
}

bool TFSlikaObradi::ucitajSliku(const QString& datoteka)
{
    // Decoded off the interface thread, within the reader's allocation limit.
    QImage slika;
    QString greska;
    uPozadini([&] {
        QImageReader citac(datoteka);
        citac.setAutoTransform(true);   // the JPEG written later carries no orientation of its own
        slika = citac.read();
        if (slika.isNull()) greska = citac.errorString();
        else slika = slika.convertToFormat(slika.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    });
    if (slika.isNull()) {
        m_g.upozorenje(u"Slika \"%1\" ne može se otvoriti:\n%2"_qs.arg(QDir::toNativeSeparators(datoteka), greska));
        return false;
    }
    m_obrada.postavi(slika);
    UcitanaSlika = datoteka;
    m_pogled->ocistiIzbor();
    osvjezi();
    return true;
}

void TFSlikaObradi::osvjezi()
{
    m_pogled->setSlika(m_obrada.slika());
    const QImage& s = m_obrada.slika();
    m_cxSlika->setText(s.isNull() ? QString()
                                  : u"Širina: %1 px  Visina: %2 px"_qs.arg(s.width()).arg(s.height()));
    if (!m_pogled->imaIzbor()) {
        m_cxCrop->clear();
        m_akcijaIzrezi->setEnabled(false);
        m_izrezi->setEnabled(false);
    }
}

void TFSlikaObradi::izborPromijenjen(const QRect& r)
{
    const int desno = r.x() + r.width(), dolje = r.y() + r.height();
    m_cxCrop->setText(u"Left: %1 px   Top: %2 px   Right: %3 px   Bottom: %4 px"_qs.arg(r.x())
                          .arg(r.y())
                          .arg(desno)
                          .arg(dolje));
    m_akcijaIzrezi->setEnabled(r.x() != 0 || r.y() != 0 || desno != 0 || dolje != 0);
    m_izrezi->setEnabled(true);
}

void TFSlikaObradi::izrezi()
{
    // A selection without a pixel leaves the picture as it is.
    if (!m_pogled->imaIzbor() || !m_obrada.izrezi(m_pogled->izbor())) return;
    m_pogled->ocistiIzbor();
    osvjezi();
}

void TFSlikaObradi::ponistiKontrole()
{
    m_trackBright->setValue(0);
    m_trackContr->setValue(0);
    m_cxBr->setText(u"0"_qs);
    m_cxBr2->setText(u"0"_qs);
}

void TFSlikaObradi::prikaziPanel(QWidget* panel)
{
    ponistiKontrole();
    m_cxBright->setVisible(panel == m_cxBright);
    m_cxContr->setVisible(panel == m_cxContr);
}

void TFSlikaObradi::otvoriNovu()
{
    if (!OdaberiSliku) return;
    const QString datoteka = OdaberiSliku();
    if (datoteka.isEmpty()) return;
    ponistiKontrole();
    m_cxBright->hide();
    m_cxContr->hide();
    ucitajSliku(datoteka);
}

void TFSlikaObradi::primijeniSvjetlinu()
{
    if (!m_obrada.imaSliku()) return;
    m_obrada.svjetlina(m_trackBright->value());
    osvjezi();
}

void TFSlikaObradi::primijeniKontrast()
{
    if (!m_obrada.imaSliku()) return;
    m_obrada.kontrast(m_trackContr->value());
    osvjezi();
}

void TFSlikaObradi::ponisti()
{
    if (!m_obrada.ponisti()) return;
    osvjezi();
    ponistiKontrole();
}

void TFSlikaObradi::postaviSliku()
{
    if (!m_obrada.imaSliku() || !m_g.podaci()) return;
    // The picture kept by a failed attempt goes; this attempt saves it afresh.
    if (!SpremljenaSlika.isEmpty()) common::ObrisiAkoPostoji(SpremljenaSlika);
    SpremljenaSlika.clear();
    PutSlike put(m_g);
    QString ime;
    try {
        // The web name of the loaded file, as a JPEG, that no other picture of the shop has.
        ime = put.imeZa(QFileInfo(UcitanaSlika).completeBaseName() + u".jpg"_qs);
    } catch (const PutSlikeGreska& e) {
        m_g.upozorenje(e.poruka());
        return;
    }
    if (!m_privremena) m_privremena = std::make_unique<QTemporaryDir>();
    if (!m_privremena->isValid()) {
        m_g.upozorenje(u"Privremena mapa za spremanje slike ne može se napraviti:\n%1"_qs.arg(m_privremena->errorString()));
        m_privremena.reset();
        return;
    }
    const QString spremljena = m_privremena->filePath(ime);
    // Encoded off the interface thread: a large picture takes a while.
    const QImage slika = m_obrada.slika();
    QString greskaPisanja;
    uPozadini([&] {
        QImageWriter pisac(spremljena, "jpeg");
        pisac.setQuality(70);
        if (!pisac.write(ObradaSlike::zaJpeg(slika))) greskaPisanja = pisac.errorString();
    });
    if (!greskaPisanja.isEmpty()) {
        m_g.upozorenje(u"Slika se ne može spremiti u \"%1\":\n%2"_qs.arg(QDir::toNativeSeparators(spremljena),
                                                                          greskaPisanja));
        return;
    }
    SpremljenaSlika = spremljena;

    // The article and the focused parameter set as they are now.
    db::Dataset* artikli = m_g.podaci()->Artikli;
    const qint64 artiklId = artikli->isOpen() && artikli->recNo() >= 0 ? artikli->value(u"id"_qs).toLongLong() : 0;
    db::Dataset* ps = m_g.podaci()->ParamSlike;
    const bool imaSet = ps->isOpen() && ps->recNo() >= 0;
    const qint64 setId = imaSet ? ps->value(u"id"_qs).toLongLong() : 0;
    const int webp = imaSet ? ps->value(u"Webp"_qs).toInt() : 0;

    const QString staged = QDir(m_g.mape().velike).filePath(ime);
    // Every way out: the session closed, the bar and the status text cleared (before a message).
    const auto zavrsi = [this] {
        m_g.progress(0, 0);
        m_g.ZatvoriFTP();
        m_g.setStatusText(u"  "_qs);
    };
    QString greska;
    try {
        Cekanje c(m_g);
        m_g.setStatusText(u"Spajam se na FTP. Pričekajte trenutak"_qs);
        m_g.SpojiFTP();
        const QString webUrl = put.webUrl();
        put.posalji(
            spremljena,
            [&](const QString& n) { return data::ApiSlika::Obrada(webUrl, artiklId, n, setId, 1, webp); }, 0, ime);
    } catch (const PutSlikeGreska& e) {
        greska = e.poruka();
    } catch (const net::FtpError& e) {
        greska = e.message();
    }
    zavrsi();
    if (!greska.isEmpty()) {
        common::ObrisiAkoPostoji(staged);
        m_g.upozorenje(greska);
        return;
    }
    common::ObrisiAkoPostoji(spremljena);
    SpremljenaSlika.clear();
    accept();
}

}  // namespace catalog_detail
