#include "tools/FtpKlijent.h"

#include "data/Data.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "net/Ftp.h"
#include "data/Session.h"
#include "ui/Kontekst.h"
#include "shell/Profiles.h"
#include "shell/Settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tools {

// ---- the file-exists question -----------------------------------------------------------------

TFileExistsDialog::TFileExistsDialog(const QString& datoteka, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"TFileExistsDialog"_qs);
    setWindowTitle(u"File Exists Dialog"_qs);
    auto* l = new QVBoxLayout(this);
    lblCaption = new QLabel(u"File already exists %1"_qs.arg(datoteka), this);
    lblCaption->setObjectName(u"lblCaption"_qs);
    lblCaption->setTextFormat(Qt::PlainText);
    l->addWidget(lblCaption);
    auto* gumbi = new QHBoxLayout;
    const auto gumb = [&](const QString& tekst, const QString& ime, int rezultat) {
        auto* b = new QPushButton(tekst, this);
        b->setObjectName(ime);
        connect(b, &QPushButton::clicked, this, [this, rezultat] { done(rezultat); });
        gumbi->addWidget(b);
        return b;
    };
    BReplace = gumb(u"Replace"_qs, u"BReplace"_qs, Replace);
    BResume = gumb(u"Resume"_qs, u"BResume"_qs, Resume);
    BCancel = gumb(u"Cancel"_qs, u"BCancel"_qs, Cancel);
    BReplace->setDefault(true);
    l->addLayout(gumbi);
    l->setSizeConstraint(QLayout::SetFixedSize);
}

void TFileExistsDialog::reject() { done(Cancel); }

int ShowFileDialog(const QString& datoteka, QWidget* parent)
{
    TFileExistsDialog d(datoteka, parent);
    return d.exec();
}

bool dopustenNaziv(const QString& naziv)
{
    if (naziv.isEmpty()) return false;
    bool samoTocke = true;
    for (const QChar c : naziv) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) return false;
        if (c != u'.') samoTocke = false;
    }
    return !samoTocke;
}

namespace {

// A name as a message can show it: control characters as "?".
QString prikaz(const QString& naziv)
{
    QString out = naziv;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control) c = u'?';
    return out;
}

QString saKosomCrtom(const QString& mapa) { return mapa.endsWith(u'/') ? mapa : mapa + u'/'; }

// The sub-folder `naziv` of the current remote folder `mapa`. A folder the server did not name
// ("" is its login folder, and what lies under it is relative) is left out: the session is in it.
QString podmapa(const QString& mapa, const QString& naziv)
{
    return mapa.startsWith(u'/') ? saKosomCrtom(mapa) + naziv : naziv;
}

// A row of the file list: sizes and dates sort by value.
class Redak : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& o) const override
    {
        const int stupac = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (stupac == 1) return data(1, Qt::UserRole).toLongLong() < o.data(1, Qt::UserRole).toLongLong();
        if (stupac == 2) return data(2, Qt::UserRole).toDateTime() < o.data(2, Qt::UserRole).toDateTime();
        return text(0).compare(o.text(0), Qt::CaseInsensitive) < 0;
    }
};

// The drag-and-drop ends of the two panes, told to the form.
struct Povlacenje {
    std::function<void()> poceo;                      // a drag starts here
    std::function<bool(QDropEvent*)> prihvaca;        // what may be dropped here
    std::function<void(const QPoint&)> iznad;         // an accepted drag over it
    std::function<void(const QPoint&)> spusteno;      // an accepted drop
};

template <class Pogled>
class SPovlacenjem : public Pogled {
public:
    using Pogled::Pogled;
    Povlacenje p;

protected:
    void startDrag(Qt::DropActions akcije) override
    {
        if (p.poceo) p.poceo();
        Pogled::startDrag(akcije);
    }
    void dragEnterEvent(QDragEnterEvent* e) override { primi(e, false); }
    void dragMoveEvent(QDragMoveEvent* e) override { primi(e, false); }
    void dragLeaveEvent(QDragLeaveEvent* e) override { e->accept(); }
    void dropEvent(QDropEvent* e) override { primi(e, true); }

private:
    void primi(QDropEvent* e, bool spusti)
    {
        if (!p.prihvaca || !p.prihvaca(e)) {
            e->ignore();
            return;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        const QPoint gdje = e->position().toPoint();
        if (spusti) {
            if (p.spusteno) p.spusteno(gdje);
        } else if (p.iznad) {
            p.iznad(gdje);
        }
    }
};

// The remote file list: drags the names of its selected files.
class UdaljeniPopis : public SPovlacenjem<QTreeWidget> {
public:
    using SPovlacenjem<QTreeWidget>::SPovlacenjem;

protected:
    QStringList mimeTypes() const override { return {TFFTP2::kMimeDatoteke}; }
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        QStringList nazivi;
        for (const QTreeWidgetItem* i : items) nazivi << i->data(0, Qt::UserRole).toString();
        auto* m = new QMimeData;
        m->setData(TFFTP2::kMimeDatoteke, nazivi.join(u'\n').toUtf8());
        return m;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
};

// The local folder's contents; the pointer's item is reported as it moves.
class LokalniPogled : public SPovlacenjem<QTreeView> {
public:
    using SPovlacenjem<QTreeView>::SPovlacenjem;
    std::function<void(const QPoint&)> pokazivac;

protected:
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (pokazivac) pokazivac(e->position().toPoint());
        SPovlacenjem<QTreeView>::mouseMoveEvent(e);
    }
};

// Dates and sizes as the rest of the program writes them, whatever the system's language.
const QLocale& hrvatski()
{
    static const QLocale l(QLocale::Croatian, QLocale::Croatia);
    return l;
}

QString datumIzmjene(const QDateTime& t)
{
    return t.isValid() ? t.toString(u"dd.MM.yyyy. HH:mm"_qs) : QString();
}

QString datum(const QDateTime& t)
{
    return t.isValid() ? t.toString(u"dd.MM.yyyy."_qs) : QString();
}

// The computer's folders with Croatian captions, dates and sizes.
class LokalneDatoteke : public QFileSystemModel {
public:
    using QFileSystemModel::QFileSystemModel;
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) {
            switch (section) {
            case 0: return u"Naziv"_qs;
            case 1: return u"Veličina"_qs;
            case 2: return u"Vrsta"_qs;
            case 3: return u"Izmijenjeno"_qs;
            }
        }
        return QFileSystemModel::headerData(section, o, role);
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole || !i.isValid()) return QFileSystemModel::data(i, role);
        switch (i.column()) {
        case 1: return isDir(i) ? QString() : hrvatski().formattedDataSize(size(i));
        case 2: return isDir(i) ? u"Mapa"_qs : fileInfo(i).suffix().isEmpty() ? u"Datoteka"_qs : fileInfo(i).suffix().toUpper() + u" datoteka"_qs;
        case 3: return datumIzmjene(lastModified(i));
        }
        return QFileSystemModel::data(i, role);
    }
};

}  // namespace

const QString TFFTP2::kMimeDatoteke = u"application/x-qel-ftp-datoteke"_qs;

// ---- the form -----------------------------------------------------------------------------------

// Busy while it lives: the waiting cursor, the commands off (a transfer can be stopped); afterwards
// the progress bar is empty and the focus back where it was.
struct TFFTP2::Zauzeto {
    QPointer<TFFTP2> f;
    ui::Kontekst& g;
    QPointer<QWidget> fokus;
    bool prijenos;
    explicit Zauzeto(TFFTP2* forma, bool prijenosDatoteka = false)
        : f(forma), g(forma->m_g), fokus(QApplication::focusWidget()), prijenos(prijenosDatoteka)
    {
        ++f->m_zauzet;
        if (prijenos) ++f->m_prijenos;
        f->osvjeziGumbe();
        g.cekanje(true);
    }
    ~Zauzeto()
    {
        g.cekanje(false);
        g.napredak(0, 0);
        if (!f) return;
        --f->m_zauzet;
        if (prijenos) --f->m_prijenos;
        f->osvjeziGumbe();
        // Disabling the focused list moved the focus on: it goes back, unless it left the form.
        QWidget* sada = QApplication::focusWidget();
        if (f->m_zauzet == 0 && fokus && fokus->isEnabled() && f->isAncestorOf(fokus) && (!sada || f->isAncestorOf(sada)))
            fokus->setFocus();
    }
};

TFFTP2::TFFTP2(ui::Kontekst& g, QWidget* parent) : QWidget(parent), m_g(g)
{
    setObjectName(u"TFFTP2"_qs);
    setWindowTitle(u"  FTP Client  "_qs);
    setProperty("HelpContext", 110);

    SaveFile = [this](const QString& prijedlog) {
        return QFileDialog::getSaveFileName(this, u"Spremi datoteku"_qs, prijedlog, u"Sve datoteke (*)"_qs, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    OpenDialog = [this] {
        return QFileDialog::getOpenFileName(this, u"Postavi datoteku"_qs, lokalnaMapa(), u"Sve datoteke (*)"_qs);
    };

    auto* glavni = new QVBoxLayout(this);

    // --- toolbar
    auto* alati = new QHBoxLayout;
    const auto gumb = [&](const QString& tekst, const QString& ime, void (TFFTP2::*klik)()) {
        auto* b = new QPushButton(tekst, this);
        b->setObjectName(ime);
        b->setAutoDefault(true);   // Enter presses the focused button
        connect(b, &QPushButton::clicked, this, klik);
        alati->addWidget(b);
        return b;
    };
    BConnect = gumb(u"Spoji se"_qs, u"BConnect"_qs, &TFFTP2::BConnectClick);
    BHome = gumb(u"Početak"_qs, u"BHome"_qs, &TFFTP2::BHomeClick);
    BUp = gumb(u"Iznad"_qs, u"BUp"_qs, &TFFTP2::BUpClick);
    BCreate = gumb(u"Kreiraj"_qs, u"BCreate"_qs, &TFFTP2::BCreateClick);
    BDelete = gumb(u"Obriši"_qs, u"BDelete"_qs, &TFFTP2::BDeleteClick);
    BDown = gumb(u"Skini"_qs, u"BDown"_qs, &TFFTP2::BDownClick);
    BUpload = gumb(u"Postavi"_qs, u"BUpload"_qs, &TFFTP2::BUploadClick);
    BRoot = gumb(u"Putanja"_qs, u"BRoot"_qs, &TFFTP2::BRootClick);
    alati->addStretch(1);
    BStop = new QPushButton(u"Zaustavi"_qs, this);
    BStop->setObjectName(u"BStop"_qs);
    BStop->setToolTip(u"Zaustavlja prijenos datoteke ili čitanje sadržaja mape"_qs);
    BStop->setAutoDefault(true);
    connect(BStop, &QPushButton::clicked, this, [this] {
        if (m_prijenos) m_g.ftpKlijent().cancel();
    });
    alati->addWidget(BStop);
    glavni->addLayout(alati);
    auto* stani = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(stani, &QShortcut::activated, this, [this] {
        if (m_prijenos) m_g.ftpKlijent().cancel();
    });

    auto* okomito = new QSplitter(Qt::Vertical, this);
    auto* vodoravno = new QSplitter(Qt::Horizontal, okomito);

    // --- this computer
    auto* lokalno = new QWidget(vodoravno);
    auto* ll = new QVBoxLayout(lokalno);
    ll->setContentsMargins(0, 0, 0, 0);
    cxShellComboBox1 = new QComboBox(lokalno);
    cxShellComboBox1->setObjectName(u"cxShellComboBox1"_qs);
    cxShellComboBox1->setEditable(true);
    cxShellComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ll->addWidget(cxShellComboBox1);
    lokalniModel = new LokalneDatoteke(this);
    lokalniModel->setReadOnly(true);
    lokalniModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::System);
    auto* lokalni = new LokalniPogled(lokalno);
    cxShellListView1 = lokalni;
    cxShellListView1->setObjectName(u"cxShellListView1"_qs);
    cxShellListView1->setModel(lokalniModel);
    cxShellListView1->setRootIsDecorated(false);
    cxShellListView1->setItemsExpandable(false);
    cxShellListView1->setSortingEnabled(true);
    cxShellListView1->sortByColumn(0, Qt::AscendingOrder);
    cxShellListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cxShellListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxShellListView1->setDragEnabled(true);
    cxShellListView1->setAcceptDrops(true);
    cxShellListView1->setDragDropMode(QAbstractItemView::DragDrop);
    cxShellListView1->setDropIndicatorShown(false);
    cxShellListView1->viewport()->setAcceptDrops(true);
    cxShellListView1->setMouseTracking(true);
    cxShellListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    cxShellListView1->header()->setStretchLastSection(false);
    ll->addWidget(cxShellListView1, 1);

    // --- the server
    auto* udaljeno = new QWidget(vodoravno);
    auto* ul = new QVBoxLayout(udaljeno);
    ul->setContentsMargins(0, 0, 0, 0);
    edfolder = new QLineEdit(udaljeno);
    edfolder->setObjectName(u"edfolder"_qs);
    edfolder->setReadOnly(true);
    ul->addWidget(edfolder);
    auto* udaljeniDijelovi = new QSplitter(Qt::Horizontal, udaljeno);
    Mape = new QTreeWidget(udaljeniDijelovi);
    Mape->setObjectName(u"Mape"_qs);
    Mape->setColumnCount(1);
    Mape->setHeaderHidden(true);
    Mape->setRootIsDecorated(false);
    Mape->setSelectionMode(QAbstractItemView::SingleSelection);
    Mape->setSortingEnabled(true);
    Mape->sortByColumn(0, Qt::AscendingOrder);
    Mape->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* popis = new UdaljeniPopis(udaljeniDijelovi);
    Datoteke = popis;
    Datoteke->setObjectName(u"Datoteke"_qs);
    Datoteke->setColumnCount(3);
    Datoteke->setHeaderLabels({u"Datoteka"_qs, u"Veličina"_qs, u"Datum promjene"_qs});
    Datoteke->setRootIsDecorated(false);
    Datoteke->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Datoteke->setSortingEnabled(true);
    Datoteke->sortByColumn(0, Qt::AscendingOrder);
    Datoteke->setDragEnabled(true);
    Datoteke->setAcceptDrops(true);
    Datoteke->setDragDropMode(QAbstractItemView::DragDrop);
    Datoteke->setDropIndicatorShown(false);
    Datoteke->viewport()->setAcceptDrops(true);
    Datoteke->setContextMenuPolicy(Qt::ActionsContextMenu);
    Datoteke->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Datoteke->header()->setStretchLastSection(false);
    udaljeniDijelovi->setStretchFactor(0, 1);
    udaljeniDijelovi->setStretchFactor(1, 2);
    ul->addWidget(udaljeniDijelovi, 1);
    vodoravno->setStretchFactor(0, 1);
    vodoravno->setStretchFactor(1, 1);

    for (QTreeWidget* w : {Mape, Datoteke}) {
        auto* a = new QAction(u"Preimenuj"_qs, w);
        a->setObjectName(u"Preimenuj"_qs);
        a->setShortcut(QKeySequence(Qt::Key_F2));
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, w] {
            SelektiranaMapa = w == Mape ? 1 : 0;
            preimenuj();
        });
        w->addAction(a);
    }

    memLog = new QPlainTextEdit(okomito);
    memLog->setObjectName(u"memLog"_qs);
    memLog->setReadOnly(true);
    memLog->setMaximumBlockCount(ui::Kontekst::kLogLines);
    okomito->setStretchFactor(0, 4);
    okomito->setStretchFactor(1, 1);
    glavni->addWidget(okomito, 1);

    // --- events
    connect(Mape, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) { mapaDvoklik(i); });
    connect(Datoteke, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) { skini(i); });
    connect(cxShellListView1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { lokalniDvoklik(i); });
    connect(cxShellComboBox1, &QComboBox::activated, this,
            [this](int i) { postaviLokalnuMapu(cxShellComboBox1->itemData(i).toString()); });
    connect(cxShellComboBox1->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString mapa = QDir::fromNativeSeparators(cxShellComboBox1->currentText().trimmed());
        if (QFileInfo(mapa).isDir()) postaviLokalnuMapu(mapa);
        else m_g.setStatusText(u"Mapa \"%1\" ne postoji."_qs.arg(prikaz(mapa)));
    });
    for (QWidget* w : {static_cast<QWidget*>(Mape), static_cast<QWidget*>(Datoteke), static_cast<QWidget*>(cxShellListView1)})
        w->installEventFilter(this);
    Mape->viewport()->installEventFilter(this);
    Datoteke->viewport()->installEventFilter(this);

    lokalni->pokazivac = [this](const QPoint& p) { pokazivacLokalno(p); };
    lokalni->p.poceo = [this] { MozeDrag = true; };
    lokalni->p.prihvaca = [this](QDropEvent* e) {
        return m_zauzet == 0 && spojen() && e->mimeData()->hasFormat(kMimeDatoteke)
               && (!e->source() || e->source() == Datoteke);
    };
    lokalni->p.iznad = [this](const QPoint& p) { pokazivacLokalno(p); };
    lokalni->p.spusteno = [this](const QPoint& p) {
        pokazivacLokalno(p);
        QTimer::singleShot(0, this, [this] { spustenoLokalno(); });
    };
    popis->p.poceo = [this] { MozeDrag = false; };
    popis->p.prihvaca = [this](QDropEvent* e) {
        return MozeDrag && m_zauzet == 0 && spojen() && e->mimeData()->hasUrls()
               && (!e->source() || e->source() == cxShellListView1);
    };
    popis->p.iznad = [this](const QPoint&) { povlacenjePrekoPopisa(); };
    popis->p.spusteno = [this](const QPoint&) { QTimer::singleShot(0, this, [this] { spustenoNaPopis(); }); };

    connect(&m_g.ftpKlijent(), &net::FtpSession::commandSent, this, [this](const QString& l) { memLog->appendPlainText(l.trimmed()); });
    connect(&m_g.ftpKlijent(), &net::FtpSession::responseReceived, this, [this](const QStringList& linije) {
        for (const QString& l : linije) memLog->appendPlainText(l);
    });
    connect(&m_g.ftpKlijent(), &net::FtpSession::opened, this, &TFFTP2::osvjeziGumbe);
    connect(&m_g.ftpKlijent(), &net::FtpSession::closed, this, &TFFTP2::nakonZatvaranja);

    postaviLokalnuMapu(QDir::homePath());
    osvjeziGumbe();
}

TFFTP2::~TFFTP2()
{
    ui::Kontekst& g = m_g;
    disconnect(&g.ftpKlijent(), nullptr, this, nullptr);
    if (m_prijenos) g.ftpKlijent().cancel();
    if (g.ftpSpojen()) {
        g.ZatvoriFTPKlijent();
        g.postaviFtpSpojen(false);
    }
}

void TFFTP2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!BConnect->hasFocus() && !isAncestorOf(QApplication::focusWidget())) BConnect->setFocus();
}

bool TFFTP2::spojen() const { return m_g.ftpKlijent().isOpen(); }

void TFFTP2::osvjeziGumbe()
{
    const bool slobodan = m_zauzet == 0;
    const bool otvoren = spojen();
    BConnect->setEnabled(slobodan);
    for (QPushButton* b : {BHome, BUp, BCreate, BDelete, BDown, BUpload, BRoot}) b->setEnabled(slobodan && otvoren);
    BStop->setEnabled(m_prijenos > 0);
    for (QWidget* w : {static_cast<QWidget*>(Mape), static_cast<QWidget*>(Datoteke),
                       static_cast<QWidget*>(cxShellListView1), static_cast<QWidget*>(cxShellComboBox1)})
        w->setEnabled(slobodan);
}

bool TFFTP2::ftp(const std::function<void()>& posao)
{
    QPointer<TFFTP2> zivi(this);
    ui::Kontekst& g = m_g;
    try {
        posao();
    } catch (const net::FtpError& e) {
        if (e.cancelled()) g.setStatusText(e.message());
        else g.upozorenje(e.message());
        return false;
    }
    return !zivi.isNull();
}

void TFFTP2::odbij(const QString& naziv)
{
    m_g.upozorenje(u"Naziv \"%1\" nije dopušten: ne smije biti prazan ni sadržavati samo točke, znakove \"/\" i \"\\\""
                   " ni kontrolne znakove."_qs.arg(prikaz(naziv)));
}

QString TFFTP2::trenutnaMapa() const
{
    const QString cwd = m_g.ftpKlijent().currentDir();
    return cwd.isEmpty() ? m_g.ftpKlijent().entryDir() : cwd;
}

// ---- connecting ---------------------------------------------------------------------------------

void TFFTP2::BConnectClick()
{
    if (m_zauzet) return;
    ui::Kontekst& g = m_g;
    if (g.ftpSpojen()) {
        odspoji();
        return;
    }
    QPointer<TFFTP2> zivi(this);
    if (!g.spojiFtpKlijent() || !zivi) return;

    if (edfolder->text().isEmpty()) edfolder->setText(g.ftpKlijent().entryDir());
    if (edfolder->text().startsWith(u'/')) promijeniMapu(edfolder->text());
    else listaj();
    if (!zivi || !g.ftpKlijent().isOpen()) return;
    FtpRoot = trenutnaMapa();
    BConnect->setText(u"Prekini"_qs);
    g.postaviFtpSpojen(true);
    osvjeziGumbe();
}

void TFFTP2::odspoji()
{
    m_g.ZatvoriFTPKlijent();
    Mape->clear();
    Datoteke->clear();
    m_g.postaviFtpSpojen(false);
    edfolder->clear();
    BConnect->setText(u"Spoji se"_qs);
    osvjeziGumbe();
}

// The session closed (here, by the database closing, ...): nothing of the server is shown.
void TFFTP2::nakonZatvaranja()
{
    Mape->clear();
    Datoteke->clear();
    m_g.postaviFtpSpojen(false);
    edfolder->clear();
    BConnect->setText(u"Spoji se"_qs);
    osvjeziGumbe();
}

// ---- navigation ---------------------------------------------------------------------------------

bool TFFTP2::promijeniMapu(const QString& putanja)
{
    QString p = putanja;
    if (p.startsWith(u"//"_qs)) p.remove(0, 1);
    return idiNa(p);
}

bool TFFTP2::idiNa(const QString& putanja)
{
    if (!spojen()) return false;
    ui::Kontekst& g = m_g;
    {
        Zauzeto z(this);
        if (!ftp([&] { g.ftpKlijent().cd(putanja); })) return false;
    }
    edfolder->setText(trenutnaMapa());
    QPointer<TFFTP2> zivi(this);
    if (!listaj() && zivi) {
        // What the panes show belongs to the folder left.
        Mape->clear();
        Datoteke->clear();
    }
    return true;
}

bool TFFTP2::listaj()
{
    if (!spojen()) return false;
    ui::Kontekst& g = m_g;
    QStringList linije;
    {
        Zauzeto z(this, true);   // a long listing can be stopped as a transfer can
        if (!ftp([&] { linije = g.ftpKlijent().list(); })) return false;
    }
    const QList<net::FtpStavka> stavke = net::parseListing(linije);
    Mape->setSortingEnabled(false);
    Datoteke->setSortingEnabled(false);
    Mape->clear();
    Datoteke->clear();
    for (const net::FtpStavka& s : stavke) {
        if (s.vrsta != net::FtpStavka::Vrsta::Datoteka) {
            auto* i = new Redak(Mape, {u'/' + s.naziv});
            i->setData(0, Qt::UserRole, s.naziv);
            continue;
        }
        auto* r = new Redak(Datoteke, {s.naziv, QString::number(s.velicina),
                                       datum(s.promjena)});
        r->setData(0, Qt::UserRole, s.naziv);
        r->setData(1, Qt::UserRole, s.velicina);
        r->setData(2, Qt::UserRole, s.promjena);
        r->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    Mape->setSortingEnabled(true);
    Datoteke->setSortingEnabled(true);
    g.napredak(0, 0);
    return true;
}

void TFFTP2::mapaDvoklik(QTreeWidgetItem* item)
{
    if (m_zauzet || !spojen()) return;
    if (!item) {
        BUpClick();
        return;
    }
    const QString naziv = item->data(0, Qt::UserRole).toString();
    if (!dopustenNaziv(naziv)) {
        odbij(naziv);
        return;
    }
    promijeniMapu(podmapa(trenutnaMapa(), naziv));
}

void TFFTP2::BUpClick()
{
    if (m_zauzet || !spojen()) return;
    const QString mapa = trenutnaMapa();
    idiNa(mapa.startsWith(u'/') ? saKosomCrtom(mapa) + u".."_qs : u".."_qs);
}

void TFFTP2::BHomeClick()
{
    if (m_zauzet || !m_g.ftpSpojen() || !spojen()) return;
    idiNa(FtpRoot);
}

// ---- folders and files --------------------------------------------------------------------------

void TFFTP2::BCreateClick()
{
    if (m_zauzet || !m_g.ftpSpojen() || !spojen()) return;
    QPointer<TFFTP2> zivi(this);
    ui::Kontekst& g = m_g;
    QString naziv = u"New Folder"_qs;
    for (;;) {
        bool ok = false;
        naziv = QInputDialog::getText(this, u"New folder"_qs, u"New folder name:"_qs, QLineEdit::Normal, naziv, &ok);
        if (!zivi || !ok) return;
        if (dopustenNaziv(naziv)) break;
        odbij(naziv);
        if (!zivi) return;
    }
    bool ok = false;
    {
        Zauzeto z(this);
        ok = ftp([&] { g.ftpKlijent().mkdir(naziv); });
    }
    if (ok && zivi) listaj();
}

void TFFTP2::BDeleteClick()
{
    if (m_zauzet || !spojen()) return;
    QPointer<TFFTP2> zivi(this);
    ui::Kontekst& g = m_g;
    if (SelektiranaMapa == 1) {
        QTreeWidgetItem* i = Mape->currentItem();
        if (!i || !i->isSelected() || Mape->indexOfTopLevelItem(i) == 0) return;
        const QString naziv = i->data(0, Qt::UserRole).toString();
        const QString mapa = podmapa(trenutnaMapa(), naziv);
        if (!dopustenNaziv(naziv)) {
            odbij(naziv);
            return;
        }
        if (!g.pitanje(u"Do you wish to delete the "_qs + i->text(0) + u" directory ?"_qs) || !zivi) return;
        bool ok = false;
        {
            Zauzeto z(this);
            ok = ftp([&] { g.ftpKlijent().rmdir(mapa); });
        }
        if (ok && zivi) listaj();
        return;
    }
    if (!Datoteke->currentItem()) return;
    QStringList nazivi;
    for (const QTreeWidgetItem* i : Datoteke->selectedItems()) nazivi << i->data(0, Qt::UserRole).toString();
    for (const QString& n : nazivi) {
        if (!dopustenNaziv(n)) {
            odbij(n);
            return;
        }
    }
    if (!g.pitanje(u"Želite li obrisati označene datoteke?"_qs) || !zivi) return;
    {
        Zauzeto z(this);
        for (const QString& n : nazivi)
            if (!ftp([&] { g.ftpKlijent().remove(n); })) break;
    }
    if (!zivi) return;
    listaj();
    g.napredak(0, 0);
}

void TFFTP2::preimenuj()
{
    if (m_zauzet || !spojen()) return;
    QTreeWidgetItem* i = SelektiranaMapa == 1 ? Mape->currentItem() : Datoteke->currentItem();
    if (!i) return;
    QPointer<TFFTP2> zivi(this);
    ui::Kontekst& g = m_g;
    const QString stari = i->data(0, Qt::UserRole).toString();
    if (!dopustenNaziv(stari)) {
        odbij(stari);
        return;
    }
    QString novi = stari;
    for (;;) {
        bool ok = false;
        novi = QInputDialog::getText(this, u"Preimenuj"_qs, u"Novi naziv:"_qs, QLineEdit::Normal, novi, &ok);
        if (!zivi || !ok || novi == stari) return;
        if (dopustenNaziv(novi)) break;
        odbij(novi);
        if (!zivi) return;
    }
    bool ok = false;
    {
        Zauzeto z(this);
        ok = ftp([&] { g.ftpKlijent().rename(stari, novi); });
    }
    if (ok && zivi) listaj();
}

void TFFTP2::BDownClick() { skini(Datoteke->currentItem()); }

void TFFTP2::skini(QTreeWidgetItem* item)
{
    if (!item || m_zauzet || !spojen()) return;
    QPointer<TFFTP2> zivi(this);
    ui::Kontekst& g = m_g;
    const QString naziv = item->data(0, Qt::UserRole).toString();
    if (!dopustenNaziv(naziv)) {
        odbij(naziv);
        return;
    }
    const QString lokalna = SaveFile(QDir(lokalnaMapa()).filePath(naziv));
    if (!zivi || lokalna.isEmpty()) return;
    qint64 udaljena = -1;
    if (!velicinaUdaljene(naziv, udaljena)) return;
    qint64 od = 0;
    const QFileInfo lokalno(lokalna);
    if (lokalno.exists()) {
        const int odgovor = ShowFileDialog(lokalno.fileName(), this);
        if (!zivi || odgovor == TFileExistsDialog::Cancel) return;
        if (odgovor == TFileExistsDialog::Resume && lokalno.size() < udaljena) od = lokalno.size();
    }
    Zauzeto z(this, true);
    ftp([&] { g.ftpKlijent().download(naziv, lokalna, od); });
}

bool TFFTP2::velicinaUdaljene(const QString& naziv, qint64& velicina)
{
    ui::Kontekst& g = m_g;
    bool nema = false;
    {
        Zauzeto z(this);
        if (!ftp([&] { velicina = g.ftpKlijent().size(naziv, &nema); })) return false;
    }
    if (velicina >= 0 || nema) return true;
    // A server that does not answer SIZE: the listing of the folder knows the file.
    for (int i = 0; i < Datoteke->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* r = Datoteke->topLevelItem(i);
        if (r->data(0, Qt::UserRole).toString() == naziv) {
            velicina = r->data(1, Qt::UserRole).toLongLong();
            break;
        }
    }
    return true;
}

void TFFTP2::BUploadClick()
{
    if (m_zauzet || !spojen()) return;
    QPointer<TFFTP2> zivi(this);
    ui::Kontekst& g = m_g;
    const QString lokalna = OpenDialog();
    if (!zivi || lokalna.isEmpty()) return;
    const QFileInfo lokalno(lokalna);
    const QString naziv = lokalno.fileName();
    if (!dopustenNaziv(naziv)) {
        odbij(naziv);
        return;
    }
    qint64 udaljena = -1;
    if (!velicinaUdaljene(naziv, udaljena)) return;
    qint64 od = 0;
    if (udaljena >= 0) {
        const int odgovor = ShowFileDialog(naziv, this);
        if (!zivi || odgovor == TFileExistsDialog::Cancel) return;
        if (odgovor == TFileExistsDialog::Resume && udaljena < lokalno.size()) od = udaljena;
    }
    bool ok = false;
    {
        Zauzeto z(this, true);
        ok = ftp([&] { g.ftpKlijent().upload(lokalna, naziv, od); });
    }
    if (ok && zivi) listaj();
}

// ---- the FTP root parameters --------------------------------------------------------------------

void TFFTP2::BRootClick()
{
    if (m_zauzet || !m_g.ftpSpojen() || !spojen()) return;
    QPointer<TFFTP2> zivi(this);
    ui::Kontekst& g = m_g;
    if (!g.podaci() || !g.podaci()->Baza.isOpen()) {
        g.PrikaziSpajanje();
        if (!zivi || !g.podaci() || !g.podaci()->Baza.isOpen()) return;
    }
    if (!g.pitanje(u"Oprez! Želite li postaviti parametre za putanje do mapa?"_qs) || !zivi) return;

    // The folder once with its closing "/", also at the server's root.
    QString mapa = edfolder->text();
    while (mapa.endsWith(u'/')) mapa.chop(1);
    const QString root = mapa + u'/';
    db::Dataset& par = *g.podaci()->Parametri;
    try {
        if (!par.isOpen()) par.open();
        par.edit();
        par.set(u"PathAdminRoot"_qs, root);
        par.set(u"PathRoot"_qs, mapa + u"/wwwroot/"_qs);
        par.post();
    } catch (const db::DbError& e) {
        if (par.isEditing()) par.cancel();
        g.upozorenje(e.message());
        return;
    } catch (const db::Abort&) {
        if (par.isEditing()) par.cancel();
        return;
    }
    QSettings registry = shell::placementSettings();
    registry.beginGroup(QLatin1String(shell::kSettingsGroup));
    shell::ConnectionProfiles(registry, g.secretStore()).spremiFtproot(g.session().NazivKonekcije, root);
    g.obavijest(u"Putanja je postavljena na "_qs + root);
}

// ---- this computer ------------------------------------------------------------------------------

void TFFTP2::postaviLokalnuMapu(const QString& mapa)
{
    const QString put = QDir(mapa).absolutePath();
    if (!QFileInfo(put).isDir()) return;
    lokalniModel->setRootPath(put);
    cxShellListView1->setRootIndex(lokalniModel->index(put));
    const QSignalBlocker tiho(cxShellComboBox1);
    cxShellComboBox1->clear();
    QStringList iznad;
    for (QDir d(put);; ) {
        iznad.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    for (const QString& m : iznad) cxShellComboBox1->addItem(QDir::toNativeSeparators(m), m);
    cxShellComboBox1->setCurrentIndex(cxShellComboBox1->count() - 1);
}

QString TFFTP2::lokalnaMapa() const { return lokalniModel->rootPath(); }

void TFFTP2::lokalniDvoklik(const QModelIndex& index)
{
    if (index.isValid() && lokalniModel->isDir(index)) postaviLokalnuMapu(lokalniModel->filePath(index));
}

void TFFTP2::pokazivacLokalno(const QPoint& pos)
{
    const QModelIndex i = cxShellListView1->indexAt(pos);
    const QString put = i.isValid() ? lokalniModel->filePath(i) : lokalnaMapa();
    if (put == IzabranaMapa) return;
    IzabranaMapa = put;
    m_g.setStatusText(QDir::toNativeSeparators(put));
}

// ---- drag and drop --------------------------------------------------------------------------------

void TFFTP2::povlacenjePrekoPopisa()
{
    const QModelIndexList odabrani = cxShellListView1->selectionModel()->selectedRows(0);
    if (odabrani.isEmpty()) return;
    const QString ime = lokalniModel->fileName(odabrani.first());
    if (m_g.statusText() != ime) m_g.setStatusText(ime);
}

void TFFTP2::spustenoNaPopis()
{
    if (m_zauzet || !spojen()) return;
    QPointer<TFFTP2> zivi(this);
    ui::Kontekst& g = m_g;
    QList<QPersistentModelIndex> odabrani;
    for (const QModelIndex& i : cxShellListView1->selectionModel()->selectedRows(0)) odabrani << i;
    QStringList nisu;
    {
        Zauzeto z(this, true);
        for (const QPersistentModelIndex& i : odabrani) {
            if (!i.isValid()) continue;
            const QString put = lokalniModel->filePath(i);
            const QString naziv = lokalniModel->fileName(i);
            if (lokalniModel->isDir(i) || !dopustenNaziv(naziv)) {
                nisu << prikaz(naziv);
                continue;
            }
            try {
                g.ftpKlijent().upload(put, naziv);
            } catch (const net::FtpError& e) {
                if (!zivi) return;
                if (e.cancelled()) {
                    g.setStatusText(e.message());
                    break;
                }
                nisu << prikaz(naziv);
                continue;
            }
            if (!zivi) return;
            cxShellListView1->selectionModel()->select(i, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
    }
    if (!zivi) return;
    if (!nisu.isEmpty()) {
        g.upozorenje(u"Ove datoteke nisu postavljene na poslužitelj:\n"_qs + nisu.join(u'\n'));
        if (!zivi) return;
    }
    listaj();
}

void TFFTP2::spustenoLokalno()
{
    if (m_zauzet || !spojen()) return;
    QPointer<TFFTP2> zivi(this);
    ui::Kontekst& g = m_g;
    const QString cilj = QFileInfo(IzabranaMapa).isDir() ? IzabranaMapa : lokalnaMapa();
    QStringList nazivi;
    for (const QTreeWidgetItem* i : Datoteke->selectedItems()) nazivi << i->data(0, Qt::UserRole).toString();
    if (nazivi.isEmpty()) return;
    if (!g.pitanje(u"Želite li prebaciti datoteke u "_qs + saKosomCrtom(QDir::toNativeSeparators(cilj))) || !zivi) return;
    QStringList odbijeni;
    {
        Zauzeto z(this, true);
        for (const QString& n : nazivi) {
            if (!dopustenNaziv(n)) {
                odbijeni << prikaz(n);
                continue;
            }
            if (!ftp([&] { g.ftpKlijent().download(n, QDir(cilj).filePath(n)); })) break;
        }
    }
    if (zivi && !odbijeni.isEmpty())
        g.upozorenje(u"Ove datoteke nisu preuzete jer im naziv nije dopušten:\n"_qs + odbijeni.join(u'\n'));
}

// ---- keys and pointers ----------------------------------------------------------------------------

bool TFFTP2::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::FocusIn || t == QEvent::MouseButtonPress) {
        if (watched == Mape || watched == Mape->viewport()) SelektiranaMapa = 1;
        else if (watched == Datoteke || watched == Datoteke->viewport()) SelektiranaMapa = 0;
    }
    if (t == QEvent::MouseButtonDblClick && watched == Mape->viewport()) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!Mape->itemAt(e->position().toPoint())) {
            mapaDvoklik(nullptr);
            return true;
        }
    }
    if (t == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        const int k = e->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        if ((watched == Mape || watched == Datoteke) && k == Qt::Key_F2) {
            SelektiranaMapa = watched == Mape ? 1 : 0;
            preimenuj();
            return true;
        }
        if (watched == Mape) {
            if (enter && Mape->currentItem()) mapaDvoklik(Mape->currentItem());
            else if (k == Qt::Key_Backspace) BUpClick();
            else if (k == Qt::Key_Delete) BDeleteClick();
            else return false;
            return true;
        }
        if (watched == Datoteke) {
            if (enter) skini(Datoteke->currentItem());
            else if (k == Qt::Key_Backspace) BUpClick();
            else if (k == Qt::Key_Delete) BDeleteClick();
            else return false;
            return true;
        }
        if (watched == cxShellListView1) {
            if (enter) lokalniDvoklik(cxShellListView1->currentIndex());
            else if (k == Qt::Key_Backspace) postaviLokalnuMapu(QFileInfo(lokalnaMapa()).absolutePath());
            else return false;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tools
