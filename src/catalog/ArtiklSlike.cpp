// The article card's pages "  Pregled slika  ", "  Datoteke  " and "  Download product  ": the
// gallery of the article's pictures, the files attached to it and the file a downloadable
// article delivers.
#include "catalog/ArtiklSlike.h"

#include "catalog/Artikl.h"
#include "catalog_detail/Slika.h"
#include "catalog_detail/SlikaDodaj.h"
#include "common/System.h"
#include "common/Text.h"
#include "data/ApiSlika.h"
#include "data/Data.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "db/Batch.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "net/Ftp.h"
#include "net/Http.h"
#include "ui/Kontekst.h"
#include "ui/Gumb.h"
#include "ui/Vezani.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStyle>
#include <QTableView>
#include <QThreadPool>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <limits>

namespace catalog {

using db::Dataset;

// ================================================================ the gallery

// What the fetches of one build of the gallery deliver to: nothing once the gallery was built
// again or is gone.
struct GalerijaSlika::Kanal {
    // Guards primatelj. A worker reads the pointer and posts its result under the lock, and
    // zaustavi clears it under the same lock, so no worker posts to a gallery being destroyed.
    QMutex mutex;
    GalerijaSlika* primatelj = nullptr;
    // Read without the lock, so a job that is no longer wanted can skip the download or the
    // scaling. It only saves work; the pointer decides the delivery.
    std::atomic<bool> otkazan{false};
};

// Keeps a reference to the gallery, so a thumbnail must not outlive it. The gallery's canvas is
// passed as the parent.
Slicica::Slicica(GalerijaSlika& galerija, int index, const QVariant& id, const QString& ime, QWidget* parent)
    : QLabel(parent), m_galerija(galerija), m_index(index), m_id(id), m_ime(ime)
{
    setObjectName(u"Image"_qs + QString::number(index));
    setFixedSize(GalerijaSlika::kStrana, GalerijaSlika::kStrana);
    setScaledContents(true);
    // Stays visible until the picture arrives, and for good when it cannot be fetched or decoded.
    setPixmap(GalerijaSlika::zamjenska());
    setToolTip(ime);
}

QImage Slicica::umanjeno(const QImage& slika)
{
    // Pictures of one or two bits or of a palette are drawn in true colour: scaled as they are
    // they come out as noise.
    const QImage boje = slika.convertToFormat(slika.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                      : QImage::Format_RGB32);
    // Runs on the pool's threads, so it works on QImage; a QPixmap belongs to the GUI thread. The
    // aspect ratio is ignored: a picture of 800 x 600 fills the whole square.
    return boje.scaled(GalerijaSlika::kStrana, GalerijaSlika::kStrana, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void Slicica::postaviSliku(const QImage& slika, const QImage& umanjena)
{
    // The full picture is kept besides the small one, so that PrikaziSliku can show it at once.
    m_slika = slika;
    setPixmap(QPixmap::fromImage(umanjena.isNull() ? umanjeno(slika) : umanjena));
}

void Slicica::mousePressEvent(QMouseEvent* e)
{
    // A press only remembers where it happened. Whether it becomes a drag is decided in
    // mouseMoveEvent, so a click or double click moves nothing.
    m_pritisnut = e->button() == Qt::LeftButton;
    m_vucem = false;
    m_pritisak = e->position().toPoint();
    QLabel::mousePressEvent(e);
}

void Slicica::mouseMoveEvent(QMouseEvent* e)
{
    // A drag starts when the gallery is in its move mode, the left button is held and the pointer
    // has gone far enough. With a start distance of 10, a move of 6 across and 4 down starts it.
    if (!m_vucem && m_pritisnut && m_galerija.premjesti() && (e->buttons() & Qt::LeftButton)
        && (e->position().toPoint() - m_pritisak).manhattanLength() >= QApplication::startDragDistance())
        m_vucem = true;
    if (m_vucem) m_galerija.vuci(this, e->globalPosition().toPoint());
    else QLabel::mouseMoveEvent(e);
}

void Slicica::mouseReleaseEvent(QMouseEvent* e)
{
    // Read before the flags are cleared below. Only the release of the left button after a real
    // drag drops the picture.
    const bool vukao = m_vucem && e->button() == Qt::LeftButton;
    if (e->button() == Qt::LeftButton) {
        m_pritisnut = false;
        m_vucem = false;
    }
    if (vukao) m_galerija.pusti(this, e->globalPosition().toPoint());
    else QLabel::mouseReleaseEvent(e);
}

void Slicica::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The signal belongs to the gallery, so the card connects once there and not to each
    // thumbnail, which are made anew with every build.
    if (e->button() == Qt::LeftButton) emit m_galerija.dvoklik(this);
}

void Slicica::contextMenuEvent(QContextMenuEvent* e)
{
    emit m_galerija.izbornik(this, e->globalPos());
}

GalerijaSlika::GalerijaSlika(QWidget* parent) : QScrollArea(parent), m_platno(new QWidget)
{
    setObjectName(u"ScrollBox1"_qs);
    m_platno->setObjectName(u"ScrollBox1Platno"_qs);
    // Wide enough for six columns; postavi sets the height when it knows the number of rows.
    m_platno->setFixedSize(kRub + 6 * kKorak, kRub);
    setWidget(m_platno);
    // The canvas keeps the size computed for it, and the scroll area scrolls it instead of
    // stretching it.
    setWidgetResizable(false);
}

GalerijaSlika::~GalerijaSlika()
{
    // Downloads may still be running in the shared pool. This cuts them off without waiting for
    // them to end.
    zaustavi();
}

QThreadPool* GalerijaSlika::bazen()
{
    // A child of the application: it is gone, after waiting for its work, when the program ends.
    static QThreadPool* b = [] {
        auto* p = new QThreadPool(QCoreApplication::instance());
        p->setObjectName(u"GalerijaSlikaBazen"_qs);
        // One pool serves the galleries of the program, so at most four pictures are fetched at a
        // time, however many an article has.
        p->setMaxThreadCount(4);
        return p;
    }();
    return b;
}

QPixmap GalerijaSlika::zamjenska()
{
    // Drawn once, on first use, when the application object and its style must already exist.
    // Later calls return the same shared pixmap.
    static const QPixmap p = [] {
        QPixmap x(kStrana, kStrana);
        x.fill(QColor(0xee, 0xee, 0xee));
        QPainter painter(&x);
        painter.setPen(QColor(0xb0, 0xb0, 0xb0));
        painter.drawRect(0, 0, kStrana - 1, kStrana - 1);
        const QPixmap ikona = QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32);
        painter.drawPixmap((kStrana - ikona.width()) / 2, (kStrana - ikona.height()) / 2, ikona);
        return x;
    }();
    return p;
}

Slicica* GalerijaSlika::slicicaNa(const QPoint& globalno) const
{
    // Thumbnail geometry is relative to the canvas, so the point is mapped there and scrolling
    // needs no correction. A point in a gap or outside the gallery gives nullptr.
    const QPoint p = m_platno->mapFromGlobal(globalno);
    for (Slicica* s : m_slicice)
        if (s->geometry().contains(p)) return s;
    return nullptr;
}

void GalerijaSlika::vuci(Slicica* izvor, const QPoint& globalno)
{
    // The small picture that follows the pointer is made on the first drag and then hidden and
    // shown again. It is a child of the canvas and is freed with it.
    if (!m_duh) {
        m_duh = new QLabel(m_platno);
        m_duh->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_duh->setFixedSize(kStrana / 2, kStrana / 2);
        m_duh->setScaledContents(true);
    }
    // Hidden means that this is the first move of a drag, so the dragged picture and the cursor
    // are set once and not on each move.
    if (!m_duh->isVisible()) {
        m_duh->setPixmap(izvor->pixmap());
        m_duh->show();
        m_duh->raise();
        izvor->setCursor(Qt::ClosedHandCursor);
    }
    const QPoint p = m_platno->mapFromGlobal(globalno);
    // Half its size is subtracted, which centres it on the pointer.
    m_duh->move(p - QPoint(m_duh->width() / 2, m_duh->height() / 2));
    // Scrolls the gallery when the pointer nears its edge, so a target out of view can be reached.
    ensureVisible(p.x(), p.y(), kRub, kRub);
    Slicica* cilj = slicicaNa(globalno);
    // A picture is no target for itself, so it gets no frame.
    if (cilj == izvor) cilj = nullptr;
    // Most moves stay over the same target; the frames change only when the target does.
    if (cilj == m_oznacena) return;
    if (m_oznacena) m_oznacena->setFrameStyle(QFrame::NoFrame);
    m_oznacena = cilj;
    if (m_oznacena) {
        m_oznacena->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_oznacena->setLineWidth(3);
    }
}

void GalerijaSlika::pusti(Slicica* izvor, const QPoint& globalno)
{
    if (m_duh) m_duh->hide();
    izvor->unsetCursor();
    if (m_oznacena) m_oznacena->setFrameStyle(QFrame::NoFrame);
    // Forgotten before the order changes, as the rebuild deletes the thumbnail it points to.
    m_oznacena = nullptr;
    Slicica* cilj = slicicaNa(globalno);
    // A drop outside, on the picture itself or on one with the same id changes nothing. The ids
    // and the name are copied into the queued call, because the thumbnails may be gone when it
    // runs.
    if (!cilj || cilj == izvor || cilj->id().toString() == izvor->id().toString()) return;
    // The gallery is built again afterwards: that waits until the mouse event has ended.
    QMetaObject::invokeMethod(
        this, [this, izvor = izvor->id(), cilj = cilj->id(), ime = cilj->ime()] { emit sortiraj(izvor, cilj, ime); },
        Qt::QueuedConnection);
}

void GalerijaSlika::zaustavi()
{
    if (!m_kanal) return;
    // Set before taking the lock, so running jobs can already skip what is left of their work.
    m_kanal->otkazan = true;
    // Waits at most for a worker that is posting its result right now. Once the pointer is
    // cleared, no job of this build can reach the gallery.
    QMutexLocker l(&m_kanal->mutex);
    m_kanal->primatelj = nullptr;
    // Unlocked before the reset, because the reset may free the channel, and the mutex with it,
    // when no job holds it any more.
    l.unlock();
    m_kanal.reset();
}

void GalerijaSlika::postavi(const QList<Stavka>& stavke, const QString& adresa)
{
    // First of all, so that no job of the previous build can deliver into the new list by its
    // index.
    zaustavi();
    // It points to one of the thumbnails deleted below. The ghost label stays and is only hidden.
    m_oznacena = nullptr;
    if (m_duh) m_duh->hide();
    // From the last to the first, as they were made.
    for (qsizetype i = m_slicice.size() - 1; i >= 0; --i) delete m_slicice.at(i);
    m_slicice.clear();
    m_gotovih = 0;

    int x = kRub, y = kRub;
    for (int i = 0; i < int(stavke.size()); ++i) {
        auto* s = new Slicica(*this, i, stavke.at(i).id, stavke.at(i).ime, m_platno);
        s->move(x, y);
        s->show();
        m_slicice.append(s);
        x += kKorak;
        // The wrap must come after six thumbnails, because the width of the canvas and the row
        // count below both reckon with six columns.
        if (x > kDesnaGranica) {
            x = kRub;
            y += kKorak;
        }
    }
    // Rounds up: 6 pictures give 11 / 6 = 1 row, and 7 give 12 / 6 = 2 rows.
    const int redova = int((stavke.size() + 5) / 6);
    m_platno->setFixedSize(kRub + 6 * kKorak, kRub + redova * kKorak);
    // An empty list just clears the gallery and stops its downloads; zatvoriDatoteke uses it that
    // way.
    if (stavke.isEmpty()) return;

    // Shared with each job, so the channel lives until the last of them ends, even after the
    // gallery is gone. Each build gets its own channel, which also serves as its identity.
    auto kanal = std::make_shared<Kanal>();
    kanal->primatelj = this;
    m_kanal = kanal;
    for (int i = 0; i < int(stavke.size()); ++i) {
        // Joined without a separator, so the address has to end where the file name begins.
        const QString url = adresa + stavke.at(i).ime;
        bazen()->start([kanal, i, url] {
            // Fetched, decoded (within the reader's allocation limit) and made small here.
            QImage slika, umanjena;
            // A job still waiting in the pool when the gallery was rebuilt starts here and ends
            // without a download.
            if (!kanal->otkazan) {
                QByteArray tijelo;
                if (net::HttpGetStream(url, tijelo)) {
                    QBuffer izvor(&tijelo);
                    izvor.open(QIODevice::ReadOnly);
                    slika = QImageReader(&izvor).read();
                }
                // Scaled on this thread, so the GUI thread only has to turn the small picture into
                // a pixmap.
                if (!slika.isNull() && !kanal->otkazan) umanjena = Slicica::umanjeno(slika);
            }
            // Held until the result is queued: the gallery cannot finish zaustavi, and so cannot
            // be destroyed, between reading the pointer and using it. A null picture is delivered
            // too, so that it is counted.
            QMutexLocker l(&kanal->mutex);
            GalerijaSlika* g = kanal->primatelj;
            if (!g) return;
            QMetaObject::invokeMethod(
                g,
                [g, kanal, i, slika, umanjena] {
                    // A result queued before a rebuild can arrive after it. Its channel is then no
                    // longer the current one, and it is dropped instead of landing on another
                    // picture.
                    if (g->m_kanal == kanal) g->primi(i, slika, umanjena);
                },
                Qt::QueuedConnection);
        });
    }
}

void GalerijaSlika::primi(int index, const QImage& slika, const QImage& umanjena)
{
    // The index was fixed when the job was made, so it is checked against the thumbnails that
    // exist now.
    if (index < 0 || index >= m_slicice.size()) return;
    if (!slika.isNull()) m_slicice.at(index)->postaviSliku(slika, umanjena);
    // Counts failed pictures as well: with 5 of 6 fetched, the count still reaches 6 and stiglo is
    // sent six times.
    ++m_gotovih;
    emit stiglo(index);
}

// ================================================================ helpers of the pages

namespace {

const QString kNijeDostupno = u"Još nije dostupno"_qs;
const QString kEprelNije = u"EPREL baza podataka nije konfigurirana."_qs;
const QString kSpajam = u"Spajam se na FTP. Pričekajte trenutak"_qs;

// The SQL-wait cursor for as long as it lives.
struct Cekanje {
    ui::Kontekst& g;
    explicit Cekanje(ui::Kontekst& glavna) : g(glavna) { g.cekanje(true); }
    ~Cekanje() { g.cekanje(false); }
    // A copy would switch the waiting off a second time when destroyed, so copying is forbidden.
    Cekanje(const Cekanje&) = delete;
    Cekanje& operator=(const Cekanje&) = delete;
};

bool kontrolni(QChar c)
{
    // Besides control characters this covers the invisible format characters, such as the
    // right-to-left mark, which can make a name look different from what it is.
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

// A file name that names no folder: no "/" or "\", no "..", no control character.
bool imeDatoteke(const QString& ime)
{
    // Two dots are refused anywhere, so "a..b.pdf" fails as well as "../b.pdf". "slika 1.jpg"
    // passes, and a name of blanks alone does not.
    if (ime.trimmed().isEmpty() || ime.contains(u'/') || ime.contains(u'\\') || ime.contains(u".."_qs)) return false;
    return std::none_of(ime.begin(), ime.end(), kontrolni);
}

// A slug for a file name: without the control characters a slug keeps.
QString slugImena(const QString& tekst)
{
    QString s = common::SeoSlug(tekst);
    s.removeIf(kontrolni);
    return s;
}

QTableView* mreza(const QString& ime)
{
    auto* t = new QTableView;
    t->setObjectName(ime);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected, and the deletions take them all at once.
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The attachments: names and the option flag can be changed in the grid.
class DatotekeModel : public db::DatasetModel {
public:
    explicit DatotekeModel(Dataset* ds, QObject* parent) : db::DatasetModel(ds, parent)
    {
        setVisibleFields({u"Grupa"_qs, u"Naziv"_qs, u"CompletUrl"_qs, u"datum"_qs, u"Opcija1"_qs});
        setCaption(u"CompletUrl"_qs, u"Url"_qs);
        setCaption(u"datum"_qs, u"Datum"_qs);
        setCaption(u"Opcija1"_qs, u"Opcija 1"_qs);
    }
    // The fields are compared without regard to case, here and below, so the match does not depend
    // on how the database writes the column name.
    bool zastavica(const QModelIndex& i) const { return fieldAt(i.column()).compare(u"Opcija1"_qs, Qt::CaseInsensitive) == 0; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (i.isValid() && zastavica(i)) {
            // Only a stored 1 counts as ticked; 0, an empty value or another number shows an empty
            // box.
            if (role == Qt::CheckStateRole) return db::DatasetModel::data(i, Qt::EditRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
            // The cell shows its box alone, without the number beside it.
            if (role == Qt::DisplayRole || role == Qt::EditRole) return {};
        }
        if (i.isValid() && role == Qt::DisplayRole && fieldAt(i.column()).compare(u"datum"_qs, Qt::CaseInsensitive) == 0) {
            // Only the shown text is formatted; the other roles still give the value as the
            // dataset holds it.
            const QDateTime t = data::datumVrijeme(db::DatasetModel::data(i, Qt::EditRole));
            return t.isValid() ? t.toString(u"dd.MM.yyyy. hh:mm:ss"_qs) : QString();
        }
        return db::DatasetModel::data(i, role);
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override
    {
        // The view sends Qt::Checked, which is 2, while the field holds 1 or 0. The value is
        // translated and written as an ordinary edit.
        if (i.isValid() && zastavica(i) && role == Qt::CheckStateRole)
            return db::DatasetModel::setData(i, v.toInt() == Qt::Checked ? 1 : 0, Qt::EditRole);
        return db::DatasetModel::setData(i, v, role);
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        // Editing is taken from all columns first and given back only to Naziv. The flag column
        // gets a tick box instead of a text editor.
        Qt::ItemFlags f = db::DatasetModel::flags(i) & ~Qt::ItemIsEditable;
        const QString polje = fieldAt(i.column());
        if (zastavica(i)) f |= Qt::ItemIsUserCheckable;
        else if (polje.compare(u"Naziv"_qs, Qt::CaseInsensitive) == 0) f |= Qt::ItemIsEditable;
        return f;
    }
};

// The grid's selection and current row follow each other with the dataset's.
void poveziMrezu(QTableView* t, db::DatasetModel* m)
{
    // Setting the model creates a new selection model, so the connection below has to come after
    // it.
    t->setModel(m);
    QObject::connect(t->selectionModel(), &QItemSelectionModel::currentRowChanged, m,
                     [m](const QModelIndex& i) { m->setCurrentRow(i.row()); });
}

// The rows selected in a grid, in order.
QList<int> odabrani(QTableView* t)
{
    QList<int> redovi;
    for (const QModelIndex& i : t->selectionModel()->selectedRows()) redovi << i.row();
    // The selection lists rows in the order they were picked, so they are sorted: 5, 2, 3 becomes
    // 2, 3, 5.
    std::sort(redovi.begin(), redovi.end());
    return redovi;
}

// The rows of `x` selected in `t` once the user has confirmed their deletion; none otherwise.
QList<int> redoviZaBrisanje(ui::Kontekst& g, QTableView* t, Dataset* x)
{
    // A closed or empty dataset and an empty selection end without a question. The result is a
    // list of row positions, valid only until the dataset changes.
    if (!x->isOpen() || x->isEmpty()) return {};
    const QList<int> redovi = odabrani(t);
    if (redovi.isEmpty() || !g.pitanje(u"Jeste li sigurni da želite obrisati označeno?"_qs)) return {};
    return redovi;
}

// Deletes rows of `x` by their id and the article's code with one batch (`sql` takes the two),
// then re-reads `x`.
void obrisiRedove(db::Batch& b, Dataset* x, const QList<int>& redovi, const QString& sql, const QVariant& sifra)
{
    if (x->isEditing()) x->cancel();
    // The batch is shared with other actions of the card, so what they left in it is removed
    // first.
    b.clear();
    // The id alone would find the row; the code as a second condition keeps the deletion within
    // this article.
    for (int r : redovi) b.add(sql, {x->valueAt(r, u"id"_qs), sifra});
    b.execute();
    // The batch works past the dataset, which would go on showing the deleted rows without this.
    // If the batch fails, the exception skips it.
    x->refresh();
}

// Sends a chosen file as `ime` into the folder `mapa` under the FTP root, keeping a copy in the
// program's folder of the same name (a copy there already stays). Returns the file's size.
qint64 posaljiUMapu(ui::Kontekst& g, const QString& odabrana, const QString& mapa, const QString& ime)
{
    // Errors are not handled here: they leave as exceptions for uNoviRed, which runs this and
    // drops the new row.
    g.setStatusText(kSpajam);
    g.SpojiFTP();
    g.uMapuFTP(mapa);
    const QString lokalna = g.mape().lokalna + mapa + u'/';
    QDir().mkpath(lokalna);
    // QFile::copy does not overwrite, and its result is not looked at: the local copy may be
    // missing without stopping the upload.
    if (!QFile::exists(lokalna + ime)) QFile::copy(odabrana, lokalna + ime);
    // Taken before the upload, as the progress bar needs the total.
    const qint64 velicina = common::DohvatiVelicinuDatoteke(odabrana);
    ui::napredakBajtova(g, 0, velicina);
    g.ftp().upload(odabrana, ime);
    return velicina;
}

// Runs the upload of a file into a new row of `x`: on a failure the row is dropped and the user
// is told why.
void uNoviRed(ui::Kontekst& g, Dataset* x, const std::function<void()>& posao)
{
    // Cancels only a row still being edited. If an error comes after the row was posted, for
    // example while reading it back, the stored row stays.
    const auto odbaci = [x] {
        if (x->isEditing()) x->cancel();
    };
    try {
        posao();
    } catch (const net::FtpError& e) {
        odbaci();
        g.upozorenje(e.message());
    } catch (const common::FileError& e) {
        odbaci();
        g.upozorenje(e.message());
    } catch (const db::DbError& e) {
        odbaci();
        g.upozorenje(e.message());
    } catch (const db::Abort&) {
        // An Abort drops the row without a message of its own.
        odbaci();
    }
}

}  // namespace

TFArtikl::IzborDatoteke& TFArtikl::izborDatoteke()
{
    // One chooser shared by the whole program and returned by reference, so assigning to the
    // result replaces it for each later call.
    static IzborDatoteke izbor = [](QWidget* roditelj, const QString& filter) {
        return QFileDialog::getOpenFileName(roditelj, QString(), QString(), filter);
    };
    return izbor;
}

QString TFArtikl::velicinaTekst(qint64 bajtova)
{
    // At most seven significant digits, two decimals, the user's decimal separator.
    const double mb = QString::number(double(bajtova) / 1048576.0, 'g', 7).toDouble();
    QLocale l;
    // Without it, sizes from 1000 MB up would get a thousands separator.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(mb, 'f', 2) + u" MB"_qs;
}

// ================================================================ pictures page

QWidget* TFArtikl::gradiSlike()
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    ScrollBox1 = new GalerijaSlika(w);
    l->addWidget(ScrollBox1);
    connect(ScrollBox1, &GalerijaSlika::dvoklik, this, &TFArtikl::PrikaziSliku);
    connect(ScrollBox1, &GalerijaSlika::sortiraj, this, &TFArtikl::sortirajSliku);

    PopupSlike = new QMenu(this);
    PopupSlike->setObjectName(u"PopupSlike"_qs);
    connect(PopupSlike->addAction(u"Obriši označenu sliku"_qs), &QAction::triggered, this, &TFArtikl::obrisiSliku);
    connect(PopupSlike->addAction(u"Obriši sve slike odabranog artikla"_qs), &QAction::triggered, this, &TFArtikl::obrisiSveSlike);
    QAction* linkovi = PopupSlike->addAction(u"Postavi linkove na sliku"_qs);
    linkovi->setEnabled(false);
    linkovi->setToolTip(kNijeDostupno);
    connect(ScrollBox1, &GalerijaSlika::izbornik, this, [this](Slicica* s, const QPoint& gdje) {
        // The id and name are copied, because the menu acts later and the thumbnail may have been
        // deleted by a rebuild in between.
        m_desniId = s->id();
        m_desnoIme = s->ime();
        PopupSlike->popup(gdje);
    });
    return w;
}

void TFArtikl::donjaStranica(int index)
{
    QWidget* w = m_donje->widget(index);
    // Done before the guard, so the buttons follow the page even when the card has no article
    // open.
    for (QPushButton* b : {DodajSlikuBtn, PremjestiSlikuBtn, PregledSlikaBtn}) b->setVisible(w == m_slikeStranica);
    if (!m_otvoren || m_gotovo) return;
    data::TFData& d = *m_g.podaci();
    // The rows of a page are opened when the page is shown, so an article whose files nobody looks
    // at costs no query.
    if (w == m_datotekeStranica) greska([&] { data::otvori(*d.ArtikliDown); });
    else if (w == m_downloadStranica) greska([&] { data::otvori(*d.DownloadProduct); });
}

void TFArtikl::GUcitajWebClick()
{
    if (!m_otvoren || m_gotovo) return;
    Cekanje c(m_g);
    data::TFData& d = *m_g.podaci();
    QList<GalerijaSlika::Stavka> stavke;
    greska([&] {
        Dataset* s = d.Slike;
        // Closed and opened again with the current code, so that pictures added or deleted
        // meanwhile are seen. The item list copies what the gallery needs and keeps no tie to the
        // dataset.
        s->close();
        s->setParam(u"kojasifra"_qs, d.Artikli->value(u"sifra1"_qs).toString());
        s->open();
        for (int r = 0; r < s->recordCount(); ++r) stavke.append({s->valueAt(r, u"id"_qs), s->valueAt(r, u"Slika"_qs).toString()});
    });
    // Also runs after a failed query: the gallery then shows what was collected, which is nothing
    // if the opening failed.
    ScrollBox1->postavi(stavke, m_g.session().SWebVelike);
}

void TFArtikl::PrikaziSliku(Slicica* s)
{
    if (!s) return;
    const QString adresa = m_g.session().SWebVelike + s->ime();
    auto f = std::make_unique<catalog_detail::TFSlika>(this);
    {
        // The scope ends before the dialog is shown, so the waiting state does not last as long as
        // it stays open.
        Cekanje c(m_g);
        // A picture the gallery already has is put in first, before the dialog turns to the web
        // address.
        if (s->ucitana()) f->postaviSliku(QPixmap::fromImage(s->slika()));
        f->setWindowTitle(m_g.podaci()->Artikli->value(u"artikl"_qs).toString());
        f->postaviPutanju(adresa);
        m_g.setStatusText(s->ime());
    }
    f->ucitajSaWeba(adresa);
    f->exec();
}

void TFArtikl::sortirajSliku(const QVariant& izvor, const QVariant& cilj, const QString& ciljIme)
{
    if (!m_otvoren || m_gotovo || izvor.toString() == cilj.toString()) return;
    if (!m_g.pitanje(u"Želite li sortirati sliku "_qs + ciljIme + u"?"_qs)) return;
    {
        Cekanje c(m_g);
        data::TFData& d = *m_g.podaci();
        greska([&] {
            // The order as stored now; the dragged picture takes the target's place and the
            // article's pictures are numbered 1..n again, all in one transaction.
            Dataset* s = d.Slike;
            s->close();
            s->setParam(u"kojasifra"_qs, d.Artikli->value(u"sifra1"_qs).toString());
            s->open();
            QStringList ids;
            for (int r = 0; r < s->recordCount(); ++r) ids << s->valueAt(r, u"id"_qs).toString();
            const qsizetype odakle = ids.indexOf(izvor.toString()), kamo = ids.indexOf(cilj.toString());
            // Another user may have deleted either picture since the gallery was built. This
            // leaves only the lambda; the gallery is still read again below.
            if (odakle < 0 || kamo < 0) return;
            // With the ids 11, 12, 13, 14, dropping 14 on 12 moves position 3 to 1 and gives 11,
            // 14, 12, 13, which are then numbered 1 to 4.
            ids.move(odakle, kamo);
            db::Batch& b = d.MyBatch;
            b.clear();
            for (qsizetype i = 0; i < ids.size(); ++i) b.add(u"UPDATE Slike SET broj = ? WHERE id = ?"_qs, {int(i + 1), ids.at(i).toLongLong()});
            b.execute();
        });
    }
    // Reached also when the update failed: the move button is released and the gallery shows the
    // order that is stored.
    PremjestiSlikuBtn->setChecked(false);
    GUcitajWebClick();
}

void TFArtikl::obrisiSliku()
{
    // Copied, because another right click changes the members while the question or the work below
    // runs the event loop.
    const QVariant id = m_desniId;
    const QString ime = m_desnoIme;
    if (!m_otvoren || m_gotovo || !id.isValid()) return;
    if (!m_g.pitanje(u"Oprez! Želite li obrisati sliku "_qs + ime + u"?"_qs)) return;
    data::TFData& d = *m_g.podaci();
    {
        Cekanje c(m_g);
        // The files on the web server and the local copies; what fails here is left as it is.
        // A name that would reach outside the picture folders deletes no file.
        if (data::polje(*d.Parametri, u"BrisiFTPSlike"_qs).toInt() == 1 && imeDatoteke(ime)) {
            try {
                // If the connection fails, the outer catch is reached and the local copies stay as
                // well; the row is still deleted below.
                m_g.SpojiFTP();
                const QString root = m_g.PathRoot();
                for (const QString& mapa : {u"slike/velike/"_qs, u"slike/male/"_qs}) {
                    // Each folder has its own try, so a large picture already missing on the
                    // server does not keep the small one from being removed.
                    try {
                        m_g.ftp().remove(root + mapa + ime);
                    } catch (const net::FtpError&) {
                    }
                }
                // The large local copy decides for both: without it the small one is not touched.
                if (QFile::exists(m_g.mape().velike + ime)) {
                    common::ObrisiAkoPostoji(m_g.mape().male + ime);
                    common::ObrisiAkoPostoji(m_g.mape().velike + ime);
                }
            } catch (const net::FtpError&) {
            }
        }
        // Runs whatever became of the files, so a server out of reach does not keep the picture in
        // the article.
        greska([&] {
            db::StoredProc p(d.Baza, u"BrisiSliku"_qs);
            p.in(u"id"_qs, id);
            p.exec();
        });
    }
    GUcitajWebClick();
}

void TFArtikl::obrisiSveSlike()
{
    if (!m_otvoren || m_gotovo) return;
    data::TFData& d = *m_g.podaci();
    const QString sifra = d.Artikli->value(u"sifra"_qs).toString();
    bool ima = false;
    // If the query fails, ima stays false, and the user gets the error without the question.
    greska([&] { ima = d.Baza.scalar(u"SELECT COUNT(*) FROM Slike WHERE sifra = ?"_qs, {sifra}).toInt() > 0; });
    if (!ima || !m_g.pitanje(u"Jeste li sigurni da želite obrisati sve slike odabranog artikla?"_qs)) return;
    {
        Cekanje c(m_g);
        greska([&] {
            db::Batch& b = d.MyBatch;
            b.clear();
            // Only the rows go; unlike obrisiSliku, this leaves the picture files where they are.
            b.add(u"DELETE FROM Slike WHERE sifra = ?"_qs, {sifra});
            b.execute();
        });
    }
    GUcitajWebClick();
}

void TFArtikl::dodajSliku()
{
    if (!m_otvoren || m_gotovo) return;
    potvrdiUnose();
    // A picture is tied to the article's code, so without a code and a name there is nothing to
    // add it to.
    if (ESifra->text().isEmpty() || EArtikl->text().isEmpty()) return;
    data::TFData& d = *m_g.podaci();
    bool ok = false;
    greska([&] {
        // Pending edits are stored first, so that the dialog below gets the code and name as the
        // database holds them.
        if (d.Artikli->isEditing()) {
            m_kartica.spremiArtikl();
            d.Artikli->refreshRecord();
        }
        data::otvori(*d.ParamSlike);
        // greska swallows the exception, so this flag, set last, tells whether all the steps went
        // through.
        ok = true;
    });
    if (!ok) return;
    catalog_detail::TFSlikaDodaj f(m_g, catalog_detail::TFSlikaDodaj::Nacin::Artikl, d.Artikli->value(u"sifra1"_qs).toString(),
                                   d.Artikli->value(u"artikl"_qs).toString(), this);
    f.setObjectName(u"FSlikaDodaj"_qs);
    f.setWindowTitle(u"Dodavanje slika"_qs);
    // Lets the dialog have the gallery reread while it is still open. The capture is valid,
    // because exec returns before the card can go.
    f.PregledSlika = [this] { GUcitajWebClick(); };
    f.exec();
}

// ================================================================ files page

QWidget* TFArtikl::gradiDatoteke()
{
    data::TFData& d = *m_g.podaci();
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* traka = new QHBoxLayout;
    l->addLayout(traka);

    auto* dodaj = new QToolButton;
    dodaj->setObjectName(u"DodajDatotekuBtn"_qs);
    dodaj->setText(u"Dodaj"_qs);
    dodaj->setPopupMode(QToolButton::InstantPopup);
    auto* izbornik = new QMenu(dodaj);
    izbornik->setObjectName(u"PopupDatoteke"_qs);
    // The article's id is read when the entry is chosen and not when the menu is built, since the
    // page is built before an article is open.
    connect(izbornik->addAction(u"Postavi standardnu datoteku"_qs), &QAction::triggered, this, [this] {
        PostaviDatotekuArtikla(kMapaDatoteka, m_g.podaci()->Artikli->value(u"id"_qs), 0, 0, 0);
    });
    connect(izbornik->addAction(u"Postavi informacijski list proizvoda"_qs), &QAction::triggered, this, [this] {
        PostaviDatotekuArtikla(kMapaListova, m_g.podaci()->Artikli->value(u"id"_qs), 0, 0, 2);
    });
    QAction* tehSpec = izbornik->addAction(u"Postavi datoteku povezanu sa tehničkim specifikacijama"_qs);
    tehSpec->setEnabled(false);
    tehSpec->setToolTip(kNijeDostupno);
    dodaj->setMenu(izbornik);
    traka->addWidget(dodaj);
    connect(ui::gumb(u"Obriši"_qs, u"ObrisiDatotekuBtn"_qs, traka), &QPushButton::clicked, this, &TFArtikl::obrisiDatoteke);
    // Stores the names and flags changed in the grid; the article itself is not saved here.
    connect(ui::gumb(u"Spremi"_qs, u"SpremiDatotekuBtn"_qs, traka), &QPushButton::clicked, this,
            [this] { greska([this] { Dataset::postAll({m_g.podaci()->ArtikliDown}); }); });
    traka->addSpacing(20);
    traka->addWidget(new QLabel(u"EPREL Code:"_qs));
    auto* eprel = new ui::VNumberEdit(0);
    eprel->setObjectName(u"cxEprelCode"_qs);
    // Bound to the article's row like the fields of the upper pages, so the code is shown and
    // saved together with them.
    m_veze->veza(eprel, u"EprelCode"_qs);
    traka->addWidget(eprel);
    connect(ui::gumb(u"Preuzmi oznaku"_qs, u"PreuzmiOznakuBtn"_qs, traka), &QPushButton::clicked, this, &TFArtikl::preuzmiOznaku);
    QPushButton* trazi = ui::gumb(u"Pretraga EPREL baze podataka"_qs, u"EprelTraziBtn"_qs, traka);
    trazi->setEnabled(false);
    trazi->setToolTip(kNijeDostupno);
    traka->addStretch(1);

    gridDatoteke = mreza(u"gridDatoteke"_qs);
    // The grid is the model's parent, so both go with the page.
    auto* model = new DatotekeModel(d.ArtikliDown, gridDatoteke);
    poveziMrezu(gridDatoteke, model);
    connect(model, &db::DatasetModel::editFailed, this, [this](const QString& t) { m_g.upozorenje(t); });
    // A double click on the name edits it; elsewhere it downloads the file.
    gridDatoteke->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    connect(gridDatoteke, &QTableView::doubleClicked, this, &TFArtikl::preuzmiDatotekuReda);
    l->addWidget(gridDatoteke, 1);
    return w;
}

void TFArtikl::PostaviDatotekuArtikla(const QString& mapa, const QVariant& artiklId, int tehSpecId, int tehSpecItemId,
                                      int oznaka)
{
    if (!m_otvoren || m_gotovo) return;
    const QString odabrana = izborDatoteke()(this, u"Sve datoteke (*)"_qs);
    if (odabrana.isEmpty()) return;
    data::TFData& d = *m_g.podaci();
    potvrdiUnose();
    bool ok = false;
    greska([&] {
        // The file hangs on the stored article.
        if (d.Artikli->isEditing()) {
            m_kartica.spremiArtikl();
            d.Artikli->refreshRecord();
        }
        data::otvori(*d.ArtikliDown);
        ok = true;
    });
    if (!ok) return;
    Dataset* x = d.ArtikliDown;
    const QFileInfo fi(odabrana);
    // The stored name: slug of the code, "_", slug of the name, the extension as written (a
    // slug of it when it holds more than letters and digits).
    QString nastavak = fi.suffix();
    static const QRegularExpression slovaBrojke(u"^[A-Za-z0-9]*$"_qs);
    if (!slovaBrojke.match(nastavak).hasMatch()) nastavak = slugImena(nastavak);
    const QString adresaMape = m_g.session().WebUrl + u'/' + mapa + u'/';
    QString ime = slugImena(ESifra->text()) + u'_' + slugImena(fi.completeBaseName())
                  + (nastavak.isEmpty() ? QString() : u'.' + nastavak);
    uNoviRed(m_g, x, [&] {
        // The test returns true for a name already in use. It compares whole addresses, so the
        // same name in the other folder is no clash.
        ime = data::ApiSlika::SlobodnoIme(ime, [&](const QString& i) {
            return d.Baza.scalar(u"SELECT COUNT(*) FROM ArtikliDownload WHERE CompletUrl = ?"_qs, {adresaMape + i}).toInt() > 0;
        });
        Cekanje c(m_g);
        // The row is opened before the upload and posted after it, so a failed upload leaves no
        // row pointing to a file that is not there.
        x->insert();
        const qint64 velicina = posaljiUMapu(m_g, odabrana, mapa, ime);
        x->set(u"sifra"_qs, d.Artikli->value(u"sifra"_qs));
        x->set(u"datoteka"_qs, ime);
        x->set(u"Naziv"_qs, ime);
        x->set(u"ArtiklId"_qs, artiklId);
        x->set(u"TehSpecId"_qs, tehSpecId);
        x->set(u"TehSpecItemId"_qs, tehSpecItemId);
        x->set(u"Oznaka"_qs, oznaka);
        x->set(u"CompletUrl"_qs, adresaMape + ime);
        x->set(u"velicina"_qs, velicinaTekst(velicina));
        x->set(u"datum"_qs, data::sada());
        x->post();
        x->refreshRecord();
        // The article is read again too, so the card goes on with the row as the database now has
        // it.
        d.Artikli->refreshRecord();
    });
    // uNoviRed handles the expected errors itself, so these lines clean up after a failed upload
    // as well.
    m_g.ZatvoriFTP();
    m_g.setStatusText(u"  "_qs);
    m_g.progress(0, 0);
}

void TFArtikl::obrisiDatoteke()
{
    data::TFData& d = *m_g.podaci();
    if (!m_otvoren || m_gotovo) return;
    // Asked before Cekanje starts, so the question does not appear with the waiting cursor.
    const QList<int> redovi = redoviZaBrisanje(m_g, gridDatoteke, d.ArtikliDown);
    if (redovi.isEmpty()) return;
    Cekanje c(m_g);
    greska([&] {
        obrisiRedove(d.MyBatch, d.ArtikliDown, redovi, u"DELETE FROM ArtikliDownload WHERE id = ? AND sifra = ?"_qs,
                     d.Artikli->value(u"sifra"_qs));
    });
}

void TFArtikl::preuzmiDatotekuReda(const QModelIndex& index)
{
    Dataset* x = m_g.podaci()->ArtikliDown;
    // The index comes from the view and may be older than the rows, so it is checked against the
    // current count.
    if (!index.isValid() || !x->isOpen() || index.row() >= x->recordCount()) return;
    const QString adresa = x->valueAt(index.row(), u"CompletUrl"_qs).toString();
    const QString ime = x->valueAt(index.row(), u"datoteka"_qs).toString();
    m_g.setStatusText(adresa);
    // The name comes from the database and becomes part of a local path, so one that names a
    // folder is refused.
    if (!imeDatoteke(ime)) {
        m_g.upozorenje(u"Datoteka se ne može spremiti pod nazivom \""_qs + ime + u"\"."_qs);
        return;
    }
    // Saved into the program's current working folder under the stored name.
    PreuzmiDatoteku(adresa, QDir::current().filePath(ime));
}

bool TFArtikl::PreuzmiDatoteku(const QString& adresa, const QString& datoteka)
{
    // Only a web address: a stored address must not read local files or anything else.
    const QString shema = QUrl(adresa).scheme().toLower();
    if (shema != u"http" && shema != u"https") {
        m_g.upozorenje(u"Adresa datoteke \""_qs + adresa + u"\" nije web adresa (http ili https); datoteka se ne preuzima."_qs);
        return false;
    }
    // Writes to a temporary file that takes the target's place only on commit, so a broken
    // download leaves an earlier file of that name as it was.
    QSaveFile f(datoteka);
    if (!f.open(QIODevice::WriteOnly)) {
        m_g.upozorenje(u"Datoteka \""_qs + datoteka + u"\" ne može se zapisati: "_qs + f.errorString());
        return false;
    }
    QNetworkAccessManager nam;
    // Follows redirects, but not from https down to http.
    nam.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // Ends a transfer that has stopped moving; without it the loop below would wait for as long as
    // the server stays silent.
    nam.setTransferTimeout(net::kHttpStallTimeoutMs);
    QNetworkRequest zahtjev{QUrl(adresa)};
    QNetworkReply* r = nam.get(zahtjev);
    bool zapisano = true;
    QEventLoop petlja;
    connect(r, &QNetworkReply::readyRead, &petlja, [&] {
        // Written as it arrives, so a large file is not held whole in memory. A failed write is
        // remembered and reported at the end.
        if (f.write(r->readAll()) < 0) zapisano = false;
    });
    connect(r, &QNetworkReply::downloadProgress, &petlja, [this](qint64 gotovo, qint64 ukupno) {
        // The total is -1 when the server does not tell the size, and the bar then stays as it is.
        if (ukupno > 0) ui::napredakBajtova(m_g, gotovo, ukupno);
    });
    connect(r, &QNetworkReply::finished, &petlja, &QEventLoop::quit);
    // If the reply has already finished, its signal is past and the loop would never end. User
    // input is held back, because closing the card now would destroy it under this running method.
    if (!r->isFinished()) petlja.exec(QEventLoop::ExcludeUserInputEvents);
    // Takes what came between the last readyRead and the end.
    if (f.write(r->readAll()) < 0) zapisano = false;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString greskaTekst;
    // Network errors come first, then the HTTP status, then the disk. The commit is the last
    // condition, so the target is replaced only when all the others hold.
    if (r->error() != QNetworkReply::NoError) greskaTekst = r->errorString();
    else if (status < 200 || status > 299) greskaTekst = u"HTTP "_qs + QString::number(status);
    else if (!zapisano || !f.commit()) greskaTekst = f.errorString();
    r->deleteLater();
    // The bar is cleared on both paths, before a message can appear.
    m_g.progress(0, 0);
    if (!greskaTekst.isEmpty()) {
        f.cancelWriting();
        m_g.upozorenje(u"Preuzimanje datoteke nije uspjelo: "_qs + greskaTekst);
        return false;
    }
    return true;
}

void TFArtikl::preuzmiOznaku()
{
    if (!m_otvoren || m_gotovo) return;
    potvrdiUnose();
    data::TFData& d = *m_g.podaci();
    if (d.Artikli->value(u"EprelCode"_qs).toString().trimmed().isEmpty()) return;
    // Stays false when the save or the query fails, so the method also ends in those cases.
    bool konfiguriran = false;
    greska([&] {
        // The procedure below gets only the article's id, so the typed code has to be in the
        // database before it runs.
        m_kartica.spremiArtikl();
        konfiguriran = !d.Baza.scalar(u"SELECT Server FROM Eprel ORDER BY Id"_qs).toString().trimmed().isEmpty();
    });
    if (!konfiguriran) {
        m_g.upozorenje(kEprelNije);
        return;
    }
    QString poruka;
    {
        Cekanje c(m_g);
        greska([&] {
            db::StoredProc p(d.Baza, u"EPREL_Label"_qs);
            // MsgText goes in empty; a text coming back is a message for the user, shown after the
            // waiting has ended.
            p.in(u"Id"_qs, d.Artikli->value(u"id"_qs).toString()).inOut(u"MsgText"_qs, QString());
            p.exec();
            poruka = p.out(u"MsgText"_qs).toString().trimmed();
            // The list is reread even if its page was never shown, so that a label the procedure
            // added appears in it.
            if (d.ArtikliDown->isOpen()) d.ArtikliDown->refresh();
            else d.ArtikliDown->open();
        });
    }
    if (!poruka.isEmpty()) m_g.upozorenje(poruka);
}

// ================================================================ download product page

QWidget* TFArtikl::gradiDownloadProduct()
{
    data::TFData& d = *m_g.podaci();
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* traka = new QHBoxLayout;
    l->addLayout(traka);
    connect(ui::gumb(u"Dodaj"_qs, u"DodajDownloadBtn"_qs, traka), &QPushButton::clicked, this, &TFArtikl::dodajDownloadProduct);
    connect(ui::gumb(u"Obriši"_qs, u"ObrisiDownloadBtn"_qs, traka), &QPushButton::clicked, this, &TFArtikl::obrisiDownloadProduct);
    traka->addStretch(1);
    gridDownload = mreza(u"gridDownload"_qs);
    // The grid is only for looking and choosing; its rows change through the two buttons.
    gridDownload->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* model = new db::DatasetModel(d.DownloadProduct, gridDownload);
    model->setVisibleFields({u"FileName"_qs, u"Velicina"_qs});
    model->setCaption(u"FileName"_qs, u"Naziv datoteke"_qs);
    model->setCaption(u"Velicina"_qs, u"Veličina datoteke"_qs);
    poveziMrezu(gridDownload, model);
    l->addWidget(gridDownload, 1);
    return w;
}

void TFArtikl::dodajDownloadProduct()
{
    if (!m_otvoren || m_gotovo) return;
    potvrdiUnose();
    data::TFData& d = *m_g.podaci();
    Dataset* x = d.DownloadProduct;
    // Only an article of kind 3 can have a file to deliver. For others the field to change is
    // marked and no file is asked for.
    if (d.Artikli->value(u"VrstaArtikla"_qs).toInt() != 3) {
        m_g.upozorenje(u"Da bi ste dodali datoteku, prvo postavite Vrstu artikla na \"Download\""_qs);
        m_veze->oznaci(u"VrstaArtikla"_qs);
        return;
    }
    greska([&] { data::otvori(*x); });
    // greska has already told the user why the opening failed, so this ends without a second
    // message.
    if (!x->isOpen()) return;
    // One file per article: the old one must be deleted before another is added.
    if (!x->isEmpty()) {
        m_g.upozorenje(u"Datoteka za ovaj artikl već postoji.\n\rUkoliko želite dodati novu, prvo obrišite postojeću datoteku!"_qs);
        return;
    }
    const QString odabrana = izborDatoteke()(this, u"Sve datoteke (*)"_qs);
    if (odabrana.isEmpty()) return;
    // The file keeps its own name, which must name no folder.
    QString ime = QFileInfo(odabrana).fileName();
    // Checked before anything is saved or sent, as the name is used both on the server and for the
    // local copy.
    if (!imeDatoteke(ime)) {
        m_g.upozorenje(u"Datoteka se ne može postaviti pod nazivom \""_qs + ime + u"\"."_qs);
        return;
    }
    bool ok = false;
    greska([&] {
        // The article is stored first, as for the attachments, and the flag tells whether that
        // went through.
        if (d.Artikli->isEditing()) {
            m_kartica.spremiArtikl();
            d.Artikli->refreshRecord();
        }
        ok = true;
    });
    if (!ok) return;
    uNoviRed(m_g, x, [&] {
        // Another article's file of that name stays as it is.
        ime = data::ApiSlika::SlobodnoIme(ime, [&](const QString& i) {
            // Counts the name over all articles, because their files share one folder.
            return d.Baza.scalar(u"SELECT COUNT(*) FROM DownloadProduct WHERE FileName = ?"_qs, {i}).toInt() > 0;
        });
        Cekanje c(m_g);
        x->insert();
        const qint64 velicina = posaljiUMapu(m_g, odabrana, u"download"_qs, ime);
        x->set(u"FileName"_qs, ime);
        // The size is stored as finished text, with the decimal separator of the user who uploaded
        // the file.
        x->set(u"Velicina"_qs, velicinaTekst(velicina));
        x->post();
        x->refreshRecord();
    });
    // The FTP connection stays open here for a next upload; zatvoriDatoteke closes it at the
    // latest.
    m_g.setStatusText(u"  "_qs);
    m_g.progress(0, 0);
}

void TFArtikl::obrisiDownloadProduct()
{
    data::TFData& d = *m_g.podaci();
    if (!m_otvoren || m_gotovo) return;
    const QList<int> redovi = redoviZaBrisanje(m_g, gridDownload, d.DownloadProduct);
    if (redovi.isEmpty()) return;
    Cekanje c(m_g);
    greska([&] {
        // The rows are matched by id and code, as for the attachments; the uploaded file is not
        // touched.
        obrisiRedove(d.MyBatch, d.DownloadProduct, redovi, u"DELETE FROM DownloadProduct WHERE id = ? AND Sifra = ?"_qs,
                     d.Artikli->value(u"sifra"_qs));
    });
}

// ================================================================ closing

void TFArtikl::zatvoriDatoteke()
{
    // Cuts off the running downloads and deletes the thumbnails before the datasets behind them
    // are closed.
    ScrollBox1->postavi({}, QString());
    PremjestiSlikuBtn->setChecked(false);
    data::TFData& d = *m_g.podaci();
    for (Dataset* x : {d.ArtikliDown, d.Slike, d.DownloadProduct}) {
        // Each dataset has its own try, so a failure in one does not leave the others open. Edits
        // still pending are dropped and not stored.
        try {
            if (x->isEditing()) x->cancel();
            x->close();
        } catch (const db::DbError&) {
        }
    }
    // Some actions, such as deleting a picture, leave the connection open for the next one; it
    // ends with the card.
    if (m_g.ftp().isOpen()) m_g.ZatvoriFTP();
}

}  // namespace catalog
