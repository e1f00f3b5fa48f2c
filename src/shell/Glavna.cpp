#include "shell/Glavna.h"

#include "data/Pravila.h"

#include "common/Lozinka.h"
#include "common/Secrets.h"
#include "common/System.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Data3.h"
#include "data/Data4.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "db/Dialect.h"
#include "embedded/EmbeddedShop.h"
#include "net/Ftp.h"
#include "net/Http.h"
#include "shell/Connect.h"
#include "shell/Ribbon.h"
#include "shell/Settings.h"
#include "shell/Start.h"
#include "shell/StatusIndicator.h"
#include "shell/WebBrowser.h"
#include "ui/FtpSpajanje.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <chrono>
#include <limits>

namespace shell {

namespace {

const char* const kCaption = "WebShop QEL Pro + MX Edition";
constexpr int kDesignedWidth = 1289;
constexpr int kDesignedHeight = 679;
constexpr int kPanelHeight = 149;

// FTP conversation lines: white background, what we sent ("->>  ...") in maroon, the
// server's replies in black, two pixels from the left edge.
class FtpLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->save();
        painter->fillRect(option.rect, Qt::white);
        painter->setFont(option.font);
        painter->setPen(text.indexOf(QLatin1String(">>")) >= 1 ? QColor(0x80, 0x00, 0x00) : QColor(Qt::black));
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }
};

}  // namespace

TFGlavna::TFGlavna(QWidget* parent) : QMainWindow(parent), GrafBoja(0xE3, 0xEF, 0xFF)
{
    m_session.resetModuleFlags();
    aplikacija = programskaMapa();
    NazivPrograma = common::NazivProgramaSVerzijom(QString::fromLatin1(kCaption));
    setWindowTitle(NazivPrograma);
    procitajPostavke();

    m_ribbon = new Ribbon(m_naredbe, this);
    setMenuWidget(m_ribbon);
    for (const QString& stavka : m_ribbon->stavke())
        registerCommand(stavka, m_ribbon->akcija(stavka));
    connect(m_ribbon, &Ribbon::pokreni, this, [this](const QString& stavka) { izvrsiNaredbu(stavka); });

    cxSplitter1 = new QSplitter(Qt::Vertical, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    cxSplitter1->addWidget(buildWorkspace());
    cxSplitter1->addWidget(buildBottomPanel());
    cxSplitter1->setStretchFactor(0, 1);
    cxSplitter1->setStretchFactor(1, 0);
    cxSplitter1->setCollapsible(0, false);
    cxSplitter1->setCollapsible(1, true);
    cxSplitter1->setChildrenCollapsible(true);
    cxSplitter1->setHandleWidth(6);
    cxSplitter1->setStyleSheet(QStringLiteral("QSplitter#cxSplitter1::handle { background: #c9d6e8; }"));
    // The debug panel starts collapsed; its handle stays so the user can pull it up.
    cxSplitter1->setSizes({kDesignedHeight, 0});
    setCentralWidget(cxSplitter1);

    buildStatusBar();
    restorePlacement();
    FData3 = new data::TFData3;
    postaviAlate();
    postaviFormu(QStringLiteral("GWeb"), [this](ui::Kontekst&) -> QWidget* { return new TFWebBrowser(*this); });
    postaviFtp();
    postaviTajmere();
    postaviTray();
    // Errors of the web requests, from whatever thread, are shown here.
    net::setErrorHandler([this](const QString& text) { upozorenje(text); });
}

TFGlavna::~TFGlavna()
{
    net::setErrorHandler({});
    Internet->stop();
    Memorija->stop();
    TAlarm->stop();
    // Forms go first, while the window they may talk to is still whole.
    closeAllTabs();
    m_prijava.reset();
    delete FData2;
    delete FData;
    delete FData4;
    delete FData3;
}

void TFGlavna::kreirajDataModule()
{
    if (FData) return;
    FData = new data::TFData(*this, m_session);
    FData2 = new data::TFData2(*FData, m_session);
    FData4 = new data::TFData4(*this);
    m_prijava = std::make_unique<Prijava>(*FData, *FData2, *FData4, m_session, *this, *this, *QelConfig);
    // The load-timing chart shows what the timing dataset holds.
    auto brzina = [this](db::Dataset& d) {
        QList<QList<double>> rows;
        for (int r = 0; r < d.recordCount(); ++r) {
            QList<double> row{d.valueAt(r, QStringLiteral("id")).toDouble()};
            for (const char* c : {"baza", "artikli", "kategorije", "sifre", "korisnici"})
                row << d.valueAt(r, QString::fromLatin1(c)).toDouble();
            rows << row;
        }
        setSpeedRows(rows);
    };
    FData->ThreadPitanja = [this] { emit parametriProcitani(); };
    FData->Brzina->on(db::Dataset::Event::AfterOpen, brzina);
    FData->Brzina->on(db::Dataset::Event::AfterRefresh, brzina);
    // Closing the database closes both FTP sessions.
    m_prijava->prijeZatvaranja = [this] {
        ZatvoriFTP();
        ZatvoriFTPKlijent();
    };
    // The passwords of a connection live only as long as it does.
    // So do the dialog modes of the forms, which close with it.
    connect(&FData->Baza, &db::Connection::afterDisconnect, this, [this] {
        zaboraviLozinke();
        ponistiNacineDijaloga();
    });
}

void TFGlavna::procitajPostavke()
{
    // The two settings files; a missing file reads as empty.
    QelIni = std::make_unique<QSettings>(aplikacija + QStringLiteral("QEL.ini"), QSettings::IniFormat);
    RepLogo = QelIni->value(QStringLiteral("Tvrtka/Logo")).toString();
    QelConfig = std::make_unique<QSettings>(aplikacija + QStringLiteral("QELConf.ini"), QSettings::IniFormat);

    // Interface language: the captions are Croatian in the code, so the language file is only
    // remembered; the LCID chooses the locale and Qt's own translations.
    JezikDatoteka = aplikacija + QelIni->value(QStringLiteral("Lang/Language"), QStringLiteral("Croatian.ini")).toString();
    LCID = lcidIzTeksta(QelIni->value(QStringLiteral("Lang/LCID"), QStringLiteral("1050")).toString());
    postaviJezikSucelja(LCID);

    // Local working folders live in the user's data folder, not next to the program.
    LokalnaMapa = lokalnaMapa();
    LokalneVelike = LokalnaMapa + QStringLiteral("slike/velike/");
    LokalneMale = LokalnaMapa + QStringLiteral("slike/male/");
    LokalneImages = LokalnaMapa + QStringLiteral("images/");
    kreirajRadneMape(LokalnaMapa);
}

// --- layout -----------------------------------------------------------------------------

QWidget* TFGlavna::buildWorkspace()
{
    // GPage sits in a holder so that hiding it leaves an empty workspace instead of handing
    // the whole height to the bottom panel.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("Workspace"));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);

    GPage = new QTabWidget(holder);
    GPage->setObjectName(QStringLiteral("GPage"));
    GPage->setTabsClosable(true);
    GPage->setMovable(true);
    GPage->setDocumentMode(true);
    GPage->setUsesScrollButtons(true);
    GPage->setVisible(false);
    layout->addWidget(GPage);

    // Button listing the open tabs to go to one.
    auto* list = new QToolButton(GPage);
    list->setObjectName(QStringLiteral("GPageTabList"));
    list->setAutoRaise(true);
    list->setArrowType(Qt::DownArrow);
    list->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(list);
    list->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        for (int i = 0; i < GPage->count(); ++i) {
            QAction* a = menu->addAction(GPage->tabText(i));
            a->setCheckable(true);
            a->setChecked(i == GPage->currentIndex());
            QPointer<QWidget> page = GPage->widget(i);
            connect(a, &QAction::triggered, this, [this, page] {
                if (page)
                    GPage->setCurrentWidget(page);
            });
        }
    });
    GPage->setCornerWidget(list, Qt::TopRightCorner);

    connect(GPage, &QTabWidget::tabCloseRequested, this, &TFGlavna::closeTab);
    connect(GPage, &QTabWidget::currentChanged, this, &TFGlavna::onPageChanged);
    return holder;
}

QWidget* TFGlavna::buildBottomPanel()
{
    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->resize(kDesignedWidth, kPanelHeight);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);

    cxPageControl1 = new QTabWidget(Panel1);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    panelLayout->addWidget(cxPageControl1);

    // Page 0: FTP conversation and debug log.
    auto* debugPage = new QWidget;
    auto* debugLayout = new QVBoxLayout(debugPage);
    debugLayout->setContentsMargins(2, 2, 2, 2);
    auto* group = new QGroupBox(QStringLiteral("  FTP Status \\ Debug window"), debugPage);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(2, 2, 2, 2);
    debugLayout->addWidget(group);

    m_logSplitter = new QSplitter(Qt::Horizontal, group);
    groupLayout->addWidget(m_logSplitter);

    cxStatus = new QListWidget(m_logSplitter);
    cxStatus->setObjectName(QStringLiteral("cxStatus"));
    cxStatus->setItemDelegate(new FtpLineDelegate(cxStatus));
    cxStatus->setUniformItemSizes(true);
    QPalette statusPalette = cxStatus->palette();
    statusPalette.setColor(QPalette::Base, Qt::white);
    cxStatus->setPalette(statusPalette);

    cxLog = new QPlainTextEdit(m_logSplitter);
    cxLog->setObjectName(QStringLiteral("cxLog"));
    cxLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cxLog->setMaximumBlockCount(kLogLines);
    cxLog->installEventFilter(this);

    m_logSplitter->addWidget(cxStatus);
    m_logSplitter->addWidget(cxLog);
    m_logSplitter->installEventFilter(this);
    cxPageControl1->addTab(debugPage, QStringLiteral("  Debug window  "));

    // Page 1: load-timing chart.
    cxPageControl1->addTab(buildSpeedChart(), QStringLiteral("  Connection speed chart  "));

    // Page 2 and 3: import memos.
    ImportLines = new QPlainTextEdit;
    ImportLines->setObjectName(QStringLiteral("ImportLines"));
    cxPageControl1->addTab(ImportLines, QStringLiteral("  Informacije o uvozu artikla  "));
    ErrorLines = new QPlainTextEdit;
    ErrorLines->setObjectName(QStringLiteral("ErrorLines"));
    cxPageControl1->addTab(ErrorLines, QStringLiteral("  Greške  "));

    connect(cxPageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0)
            cxLog->setFocus();
    });
    return Panel1;
}

QWidget* TFGlavna::buildSpeedChart()
{
    m_chart = new QChart;
    m_chart->setBackgroundBrush(GrafBoja);
    m_chart->legend()->setAlignment(Qt::AlignRight);

    m_speedSeries = new QBarSeries;
    for (const char* name : {"Baza", "Artikli", "Kategorije", "Šifre", "Korisnici"})
        m_speedSeries->append(new QBarSet(QString::fromUtf8(name)));
    m_chart->addSeries(m_speedSeries);

    m_speedAxisX = new QBarCategoryAxis;
    m_speedAxisY = new QValueAxis;
    m_speedAxisY->setRange(0, 1);
    m_speedAxisY->setLabelFormat(QStringLiteral("%g"));
    m_chart->addAxis(m_speedAxisX, Qt::AlignBottom);
    m_chart->addAxis(m_speedAxisY, Qt::AlignLeft);
    m_speedSeries->attachAxis(m_speedAxisX);
    m_speedSeries->attachAxis(m_speedAxisY);

    auto* view = new QChartView(m_chart);
    view->setObjectName(QStringLiteral("SpeedChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setBackgroundBrush(GrafBoja);
    return view;
}

void TFGlavna::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));

    auto* text = new QLabel(QStringLiteral(" "));
    text->setObjectName(QStringLiteral("StatusText"));
    text->setMinimumWidth(1);
    bar->addPermanentWidget(text, 1);
    m_panels.append(text);

    // The lights, each with what it shows. Panel 5 is written by nothing and stays hidden.
    const QHash<int, QString> svjetla = {
        {data::Panel::Internet, QStringLiteral("Internet: zeleno kad je računalo spojeno na mrežu")},
        {data::Panel::Database, QStringLiteral("Baza trgovine: zeleno kad je program spojen na bazu")},
        {data::Panel::Ftp, QStringLiteral("FTP: zeleno kad je otvorena veza s FTP serverom trgovine")},
        {data::Panel::CodeList, QStringLiteral("Šifre artikala: žuto kad je popis šifara učitan")},
        {data::Panel::Articles, QStringLiteral("Artikli: zeleno kad je popis artikala otvoren")},
    };
    for (int panel = data::Panel::Internet; panel <= data::Panel::Articles; ++panel) {
        auto* lamp = new StatusIndicator;
        lamp->setObjectName(QStringLiteral("StatusLamp%1").arg(panel));
        lamp->setToolTip(svjetla.value(panel));
        bar->addPermanentWidget(lamp);
        lamp->setVisible(svjetla.contains(panel));
        m_panels.append(lamp);
    }

    ProgressBar = new QProgressBar;
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setFixedWidth(200);
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    ProgressBar->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #9a9a9a; background: white; max-height: 14px; }"
        "QProgressBar::chunk { background-color: #10b010; width: 6px; margin: 1px; }"));
    ProgressBar->setToolTip(QStringLiteral("Napredak obrade"));
    bar->addPermanentWidget(ProgressBar);
    m_panels.append(ProgressBar);

    auto* language = new QLabel;
    language->setObjectName(QStringLiteral("StatusLanguage"));
    language->setToolTip(QStringLiteral("Radni jezik"));
    language->setMinimumWidth(40);
    language->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(language);
    m_panels.append(language);

    // Keyboard state. Qt has no portable way to read Caps Lock, Num Lock or Scroll Lock,
    // and there is no program-wide insert mode, so the panel stays empty.
    auto* keyboard = new QLabel;
    keyboard->setObjectName(QStringLiteral("StatusKeyboard"));
    keyboard->setMinimumWidth(40);
    bar->addPermanentWidget(keyboard);
    m_panels.append(keyboard);
}

// --- workspace tabs ---------------------------------------------------------------------

bool TFGlavna::FormaVecOtvorena(const QString& name)
{
    ImeTaba = name;
    for (int i = GPage->count() - 1; i >= 0; --i) {
        if (GPage->widget(i)->objectName() == ImeTaba) {
            GPage->setCurrentIndex(i);
            throw db::Abort();
        }
    }
    return false;
}

void TFGlavna::OtvoriFormuUTabu(QWidget* form)
{
    GPage->setVisible(true);

    auto* page = new QWidget;
    page->setObjectName(ImeTaba);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    form->setParent(page);   // also turns a top-level form into a child
    layout->addWidget(form);
    form->setVisible(true);

    // A form that deletes itself takes its tab along.
    QPointer<QWidget> guard(page);
    connect(form, &QObject::destroyed, this, [this, guard] {
        if (guard && GPage->indexOf(guard) >= 0)
            guard->deleteLater();
    });

    const int index = GPage->addTab(page, form->windowTitle());
    GPage->setCurrentIndex(index);

    common::OslobodiMemoriju();
}

bool TFGlavna::trenutniTab(const QWidget* forma) const
{
    const QWidget* stranica = forma ? forma->parentWidget() : nullptr;
    return stranica && GPage->currentWidget() == stranica;
}

bool TFGlavna::makniTab(QWidget* forma)
{
    QWidget* stranica = forma ? forma->parentWidget() : nullptr;
    const int i = stranica ? GPage->indexOf(stranica) : -1;
    if (i < 0) return false;
    GPage->removeTab(i);
    stranica->deleteLater();
    return true;
}

void TFGlavna::prikaziUvoz(bool greske)
{
    // The panel opens for the import when it is folded away.
    constexpr int kVisinaPanela = 149;
    cxPageControl1->setCurrentWidget(greske ? ErrorLines : ImportLines);
    const QList<int> visine = cxSplitter1->sizes();
    if (visine.value(1) == 0) {
        const int ukupno = visine.value(0) + visine.value(1);
        cxSplitter1->setSizes({std::max(0, ukupno - kVisinaPanela), kVisinaPanela});
    }
}

void TFGlavna::closeTab(int index)
{
    QWidget* page = GPage->widget(index);
    if (!page)
        return;
    GPage->removeTab(index);
    delete page;
}

void TFGlavna::onPageChanged(int index)
{
    if (GPage->count() == 0) {
        GPage->setVisible(false);
        return;
    }
    if (index >= 0 && GPage->widget(index)->objectName().compare(QLatin1String("FOnline"), Qt::CaseInsensitive) == 0)
        m_stanje.FormaKategorije = 0;
}

void TFGlavna::showMessage(const QString& text)
{
    obavijest(text);
}

void TFGlavna::showReminder(const QString& tab, const QString& text)
{
    for (int i = 0; i < GPage->count(); ++i) {
        QWidget* w = GPage->widget(i);
        if (w->objectName() != tab) continue;
        if (auto* label = w->findChild<QLabel*>(QStringLiteral("cxPromjena"))) label->setText(text);
        return;
    }
}

void TFGlavna::closeAllTabs()
{
    for (int i = GPage->count() - 1; i >= 0; --i)
        closeTab(i);
}

// --- bottom panel -----------------------------------------------------------------------

void TFGlavna::FTPStatus(const QString& line)
{
    cxStatus->addItem(line);
    const int last = cxStatus->count() - 1;
    cxStatus->setCurrentRow(last);
    cxStatus->scrollToItem(cxStatus->item(last));
}

void TFGlavna::setSpeedRows(const QList<QList<double>>& rows)
{
    QList<QList<double>> sorted;
    for (const QList<double>& row : rows)
        if (!row.isEmpty())
            sorted.append(row);
    // The rows come newest first; the chart runs left to right by id.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QList<double>& a, const QList<double>& b) { return a.first() < b.first(); });

    const QList<QBarSet*> sets = m_speedSeries->barSets();
    for (QBarSet* set : sets)
        set->remove(0, set->count());

    QStringList ids;
    double top = 0;
    for (const QList<double>& row : sorted) {
        ids.append(QString::number(row.first(), 'f', 0));
        for (int s = 0; s < sets.size(); ++s) {
            const double value = s + 1 < row.size() ? row.at(s + 1) : 0.0;   // missing value: 0
            sets.at(s)->append(value);
            top = std::max(top, value);
        }
    }
    m_speedAxisX->clear();
    m_speedAxisX->append(ids);
    m_speedAxisY->setRange(0, top > 0 ? top * 1.1 : 1.0);
    m_speedAxisY->applyNiceNumbers();
}

// --- status bar -------------------------------------------------------------------------

QWidget* TFGlavna::statusPanel(int panel) const
{
    return panel >= 0 && panel < m_panels.size() ? m_panels.at(panel) : nullptr;
}

QString TFGlavna::statusText() const
{
    return static_cast<QLabel*>(m_panels.at(data::Panel::Text))->text();
}

data::Indicator TFGlavna::indicator(int panel) const
{
    if (panel < data::Panel::Internet || panel > data::Panel::Articles)
        return data::Indicator::Off;
    return static_cast<StatusIndicator*>(m_panels.at(panel))->state();
}

void TFGlavna::setWorkingLanguage(const QString& code)
{
    static_cast<QLabel*>(m_panels.at(data::Panel::Language))->setText(code);
}

void TFGlavna::progress(int position, int maximum)
{
    // A zero range would turn the bar into a busy indicator.
    const int top = std::max(1, maximum);
    ProgressBar->setRange(0, top);
    ProgressBar->setValue(std::clamp(position, 0, top));
}

void TFGlavna::napredak(int pozicija, int najvise)
{
    progress(pozicija, najvise);
}

void TFGlavna::clearProgress()
{
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    setStatusText(QString());
}

// --- commands ---------------------------------------------------------------------------

void TFGlavna::registerCommand(const QString& name, QAction* action)
{
    m_commands.insert(name, action);
}

// --- data::Host -------------------------------------------------------------------------

void TFGlavna::appendLog(const QString& line)
{
    cxLog->appendPlainText(line);
}

void TFGlavna::appendErrorLine(const QString& line)
{
    ErrorLines->appendPlainText(line);
}

void TFGlavna::setStatusText(const QString& text)
{
    static_cast<QLabel*>(m_panels.at(data::Panel::Text))->setText(text);
}

void TFGlavna::setIndicator(int panel, data::Indicator state)
{
    if (panel >= data::Panel::Internet && panel <= data::Panel::Articles)
        static_cast<StatusIndicator*>(m_panels.at(panel))->setState(state);
}

void TFGlavna::setCommandEnabled(const QString& command, bool enabled)
{
    // Ribbon commands stay disabled while their screen does not exist.
    if (m_ribbon && m_ribbon->akcija(command) == m_commands.value(command) && m_ribbon->akcija(command))
        m_ribbon->omoguci(command, enabled);
    else if (QAction* action = m_commands.value(command))
        action->setEnabled(enabled);
}

void TFGlavna::closeFtpClientSession()
{
    ZatvoriFTPKlijent();
}

void TFGlavna::processEvents()
{
    QCoreApplication::processEvents();
}

bool TFGlavna::hasRight(int helpContext)
{
    if (!prijavljen())
        return false;
    // Only answers: the rights of the command checked last stay as they were.
    const int u = m_session.VUlaz, d = m_session.VDodaj, i = m_session.VIzmjeni, o = m_session.VObrisi;
    bool allowed = false;
    try {
        allowed = m_prijava->ProvjeriPravo(helpContext, m_session.Iduser).Ulaz == 1;
    } catch (const db::DbError&) {
        allowed = false;   // rights that cannot be read are not given
    }
    m_session.VUlaz = u;
    m_session.VDodaj = d;
    m_session.VIzmjeni = i;
    m_session.VObrisi = o;
    return allowed;
}

void TFGlavna::setDatabaseCommandsEnabled(bool enabled, bool administrator)
{
    m_ribbon->naredbeBaze(enabled, administrator);
}

// --- ribbon commands and the module prologue ---------------------------------------------

namespace {

const QString kArtikli = QStringLiteral("GArtikli");
const QString kGpt = QStringLiteral("BGPT");

// A command that sets FlagSifra resets it at its end, however it ends.
struct FlagSifraVraca {
    data::Session& s;
    bool postavljen;
    ~FlagSifraVraca()
    {
        if (postavljen)
            s.FlagSifra = 0;
    }
};

bool imaPrava(const TrazenaPrava& trazi, const Prava& p, int admin)
{
    return (!trazi.ulaz || p.Ulaz == 1) && (!trazi.izmjeni || p.Izmjeni == 1) && (!trazi.admin || admin == 1);
}

}  // namespace

bool TFGlavna::postaviFormu(const QString& stavka, FormaFactory forma)
{
    if (!m_naredbe.postaviFormu(stavka, std::move(forma)))
        return false;
    m_ribbon->osvjezi(stavka);
    return true;
}

bool TFGlavna::postaviAkciju(const QString& stavka, AkcijaFn akcija)
{
    if (!m_naredbe.postaviAkciju(stavka, std::move(akcija)))
        return false;
    m_ribbon->osvjezi(stavka);
    return true;
}

const ui::Mape TFGlavna::mape() const
{
    return {aplikacija, LokalnaMapa, LokalneVelike, LokalneMale, LokalneImages, RepLogo};
}

bool TFGlavna::postaviLogo(const QString& datoteka)
{
    RepLogo = datoteka;
    QelIni->setValue(QStringLiteral("Tvrtka/Logo"), datoteka);
    QelIni->sync();
    return QelIni->status() == QSettings::NoError;
}

void TFGlavna::otvoriWebIzMeduspremnika()
{
    m_stanje.WebClipboard = 1;
    izvrsiNaredbu(QStringLiteral("GWeb"));
}

bool TFGlavna::spojiFtpKlijent()
{
    // Only the FTP server is asked, filled from the profile used last; what is typed goes back
    // into that profile.
    QSettings registry(placementFilePath(), QSettings::IniFormat);
    registry.beginGroup(QLatin1String(kSettingsGroup));
    ConnectionProfiles profiles(registry, secretStore());
    Profil p = profiles.zadnji().value_or(Profil{});
    ui::FtpPrijava prijava{p.fhost, p.fport, p.fuser, p.fpwd, p.fpassive, p.ftls};
    bool ok = false;
    {
        struct FtpNacin {
            int& f;
            ~FtpNacin() { f = 0; }
        } ftpNacin{FTPSpajanje};
        FTPSpajanje = 1;
        ui::TFFtpSpajanje dialog(prijava, p.naziv, this);
        ok = dialog.exec() == QDialog::Accepted;
        prijava = dialog.prijava();
    }
    if (!ok)
        return false;
    p.fhost = prijava.host;
    p.fport = prijava.port;
    p.fuser = prijava.user;
    p.fpwd = prijava.password;
    p.fpassive = prijava.passive;
    p.ftls = prijava.tls;
    profiles.spremiFtp(p.naziv, p);
    try {
        SpojiFTPKlijent(p);
    } catch (const net::FtpError& e) {
        upozorenje(e.message());
    }
    return clFTP->isOpen();
}

void TFGlavna::zaustaviProvjere(bool da)
{
    // Resumed only if they ran before the pause.
    for (QTimer* t : {Internet, Memorija}) {
        if (!t) continue;
        if (da && t->isActive()) {
            t->stop();
            t->setProperty("pauziran", true);
        } else if (!da && t->property("pauziran").toBool()) {
            t->setProperty("pauziran", QVariant());
            t->start();
        }
    }
}

void TFGlavna::nakonParametara(QObject* primatelj, std::function<void()> posao)
{
    connect(this, &TFGlavna::parametriProcitani, primatelj, std::move(posao));
}

void TFGlavna::izvrsiNaredbu(const QString& stavka)
{
    if (const Naredba* n = m_naredbe.nadji(stavka))
        izvrsiNaredbu(*n);
}

void TFGlavna::izvrsiNaredbu(const Naredba& naredba)
{
    // While a command connects or logs in, the window keeps repainting: a second click must
    // not start another login in the middle of it.
    if (m_uPrologu)
        return;
    const Naredba n = naredba;   // the table may change while the command runs
    try {
        pokreni(n);
    } catch (const db::Abort&) {
        // Ended without a message: the user has been told already.
    } catch (const db::DbError& e) {
        upozorenje(e.message());
    } catch (const std::exception& e) {
        upozorenje(QString::fromLocal8Bit(e.what()));
    }
    m_uPrologu = false;
}

void TFGlavna::pokreni(const Naredba& n)
{
    switch (n.tok) {
    case Tok::Izbornik:
        return;
    case Tok::ZatvoriBazu:
        if (m_prijava)
            m_prijava->ZatvoriBazu();
        return;
    default:
        break;
    }
    if (!m_naredbe.dostupna(n.stavka)) {
        obavijest(Ribbon::nijeDostupno());
        return;
    }

    if (n.tok == Tok::BezProvjere) {
        PravaNaredbe = Prava{1, 1, 1, 1};
        izvedi(n);
        return;
    }
    if (n.tok == Tok::SamoPrava) {
        // Works on the open session only.
        if (!prijavljen())
            return;
        provjeriPrava(n);
        izvedi(n);
        return;
    }

    // The module prologue.
    m_uPrologu = true;
    if (n.tag)
        m_session.KojiTag = *n.tag;
    FlagSifraVraca flagSifra{m_session, n.flagSifra};
    if (n.flagSifra)
        m_session.FlagSifra = 1;

    kreirajDataModule();
    m_spojenUDijalogu = false;
    if (!FData->Baza.isOpen())
        PrikaziSpajanje();
    if (!FData->Baza.isOpen())
        return;

    // The connect dialog has just logged in with this command's tag; no second login.
    if (!m_spojenUDijalogu) {
        if (n.prijavaUvijek) {
            if (!prijavi())
                return;
        } else if (m_session.flag(m_session.KojiTag) == 0) {
            const int tag = m_session.KojiTag;
            m_session.Flags[tag] = 1;
            if (!prijavi()) {
                m_session.Flags[tag] = 0;
                return;
            }
        }
    }
    provjeriPrava(n);
    m_uPrologu = false;
    izvedi(n);
}

void TFGlavna::provjeriPrava(const Naredba& n)
{
    // A command without a rights row is governed by its administrator requirement alone.
    Prava p{1, 1, 1, 1};
    if (n.pomoc >= 0)
        p = m_prijava->ProvjeriPravo(n.pomoc, m_session.Iduser);
    if (!imaPrava(n.prava, p, m_session.UserAdmin)) {
        m_uPrologu = false;
        if (n.stavka == kArtikli)
            m_prijava->ZatvaranjeBaze();
        m_prijava->NemaPrava();
    }
    PravaNaredbe = p;
}

void TFGlavna::izvedi(const Naredba& n)
{
    if (!n.tab.isEmpty())
        FormaVecOtvorena(n.tab);   // shows an open tab and ends the command
    if (n.formaKategorije)
        m_stanje.FormaKategorije = *n.formaKategorije;

    if (!n.forma) {
        n.akcija(*this);
        return;
    }
    QWidget* form = n.forma(*this);
    if (!form)
        return;
    if (n.tab.isEmpty()) {
        prikaziModalno(form);
        return;
    }
    ImeTaba = n.tab;
    OtvoriFormuUTabu(form);

    if (n.stavka == kArtikli) {
        m_stanje.FormaOnline = 1;
        const db::Dataset* par = FData ? FData->Parametri : nullptr;
        const bool gpt = par && par->isOpen() && par->hasField(QStringLiteral("GPT"))
                         && par->value(QStringLiteral("GPT")).toInt() == 1;
        if (gpt && m_session.UserAdmin == 1) {
            m_ribbon->omoguci(kGpt, true);
            m_ribbon->prikazi(kGpt, true);
        }
    }
}

void TFGlavna::prikaziModalno(QWidget* form)
{
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        QPointer<QDialog> guard(dialog);
        if (!dialog->parentWidget())
            dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
        dialog->exec();
        delete guard.data();   // freed when it closes
        return;
    }
    // A plain widget is shown in a dialog of its own and goes with it.
    QDialog box(this);
    box.setWindowTitle(form->windowTitle());
    auto* layout = new QVBoxLayout(&box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    form->show();
    box.exec();
}

bool TFGlavna::prijavi()
{
    // The user logged in on the open database: no password is kept, none is passed.
    emit prijavaPokrenuta(m_session.KojiTag);
    return m_prijava->SpojiSeNaBazu(FData->Baza.params(), QString(), QString());
}

// --- FTP sessions -------------------------------------------------------------------------

void TFGlavna::postaviFtp()
{
    clFtp1 = new net::FtpSession(this);
    clFtp1->setObjectName(QStringLiteral("clFtp1"));
    clFTP = new net::FtpSession(this);
    clFTP->setObjectName(QStringLiteral("clFTP"));
    for (net::FtpSession* sesija : {clFtp1, clFTP}) {
        connect(sesija, &net::FtpSession::opened, this, &TFGlavna::stanjeFtpa);
        connect(sesija, &net::FtpSession::closed, this, &TFGlavna::stanjeFtpa);
        connect(sesija, &net::FtpSession::progress, this,
                [this](qint64 gotovo, qint64 ukupno) { ui::napredakBajtova(*this, gotovo, ukupno); });
        connect(sesija, &net::FtpSession::commandSent, this,
                [this](const QString& naredba) { FTPStatus(QStringLiteral("->>  ") + naredba); });
        connect(sesija, &net::FtpSession::responseReceived, this, [this](const QStringList& linije) {
            for (const QString& l : linije)
                FTPStatus(l);
        });
    }
}

void TFGlavna::stanjeFtpa()
{
    const bool otvoren = clFtp1->isOpen() || clFTP->isOpen();
    setIndicator(data::Panel::Ftp, otvoren ? data::Indicator::Green : data::Indicator::Off);
    DalijeSpojenFTP = otvoren ? 1 : 0;
}

net::FtpPostavke TFGlavna::ftpPostavke() const
{
    return ftpPostavke(m_profil);
}

net::FtpPostavke TFGlavna::ftpPostavke(const Profil& profil) const
{
    net::FtpPostavke p;
    p.host = profil.fhost;
    p.user = profil.fuser;
    p.password = profil.fpwd;
    p.port = profil.fport;
    // Passive mode and TLS only when the last-used values say 1.
    QSettings registry(placementFilePath(), QSettings::IniFormat);
    registry.beginGroup(QLatin1String(kSettingsGroup));
    registry.beginGroup(QStringLiteral("Zadnji"));
    p.passive = registry.value(QStringLiteral("FPassive")).toInt() == 1;
    p.tls = registry.value(QStringLiteral("FTls")).toInt() == 1;
    return p;
}

void TFGlavna::spojiSesiju(net::FtpSession& sesija)
{
    if (sesija.isOpen())
        return;
    spojiSesiju(sesija, ftpPostavke());
}

void TFGlavna::spojiSesiju(net::FtpSession& sesija, const net::FtpPostavke& postavke)
{
    if (sesija.isOpen())
        return;
    FCertificateVerified = false;
    net::SpojiFTP(sesija, postavke, [this] { cxStatus->clear(); });
    FCertificateVerified = sesija.certificateVerified();
    stanjeFtpa();
}

void TFGlavna::zatvoriSesiju(net::FtpSession& sesija) noexcept
{
    try {
        net::ZatvoriFTP(sesija);
    } catch (...) {
    }
    try {
        stanjeFtpa();
        napredak(0, 0);
        setStatusText(QStringLiteral(" "));
    } catch (...) {
    }
}

void TFGlavna::SpojiFTP()
{
    spojiSesiju(*clFtp1);
}

void TFGlavna::ZatvoriFTP() noexcept
{
    zatvoriSesiju(*clFtp1);
}

bool TFGlavna::posaljiSlikuUMapu(const QString& datoteka, const QString& podmapa, const QString& ime)
{
    try {
        SpojiFTP();
        uMapuFTP(podmapa);
    } catch (const net::FtpError& e) {
        upozorenje(e.message());
        return false;
    }
    QDir().mkpath(LokalneImages);
    const QString lokalna = QDir(LokalneImages).filePath(ime);
    if (QFileInfo(datoteka).absoluteFilePath() != QFileInfo(lokalna).absoluteFilePath()) {
        common::ObrisiAkoPostoji(lokalna);
        if (!QFile::copy(datoteka, lokalna)) {
            upozorenje(QStringLiteral("Slika „%1“ ne može se spremiti u mapu „%2“.")
                           .arg(QDir::toNativeSeparators(datoteka), QDir::toNativeSeparators(LokalneImages)));
            return false;
        }
    }
    try {
        progress(0, int(std::min<qint64>(common::DohvatiVelicinuDatoteke(lokalna), std::numeric_limits<int>::max())));
        clFtp1->upload(lokalna, ime);
    } catch (const net::FtpError& e) {
        upozorenje(QStringLiteral("Slanje slike „%1“ na FTP server nije uspjelo:\n%2").arg(ime, e.message()));
        return false;
    } catch (const common::FileError& e) {
        upozorenje(e.message());
        return false;
    }
    return true;
}

QString TFGlavna::WebUrl() const
{
    QString url = FData ? data::polje(*FData->Parametri, QStringLiteral("WebUrl")).toString().trimmed() : QString();
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

QString TFGlavna::PathRoot() const
{
    QString root = FData ? data::polje(*FData->Parametri, QStringLiteral("PathRoot")).toString().trimmed() : QString();
    if (!root.endsWith(u'/'))
        root += u'/';
    return root;
}

void TFGlavna::uMapuFTP(const QString& podmapa)
{
    QString mapa = PathRoot() + podmapa;
    if (!mapa.endsWith(u'/'))
        mapa += u'/';
    static const QRegularExpression dvostruke(QStringLiteral("/{2,}"));
    mapa.replace(dvostruke, QStringLiteral("/"));
    try {
        clFtp1->cd(mapa);
    } catch (const net::FtpError& e) {
        throw net::FtpError(QStringLiteral("Mapa „%1“ na FTP serveru nije dostupna:\n%2").arg(mapa, e.message()));
    }
}

void TFGlavna::SpojiFTPKlijent()
{
    spojiSesiju(*clFTP);
}

void TFGlavna::SpojiFTPKlijent(const Profil& p)
{
    spojiSesiju(*clFTP, ftpPostavke(p));
}

void TFGlavna::ZatvoriFTPKlijent() noexcept
{
    zatvoriSesiju(*clFTP);
}

// --- timers, connectivity and the tray ----------------------------------------------------

void TFGlavna::postaviTajmere()
{
    m_imaVeze = &common::ImaInterneta;
    m_sat = [] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    };
    auto tajmer = [this](const char* ime, int ms) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(ime));
        t->setInterval(ms);
        return t;
    };
    Internet = tajmer("Internet", 1000);
    m_provjeraServera = new data::ProvjeraServera(this);
    Memorija = tajmer("Memorija", 30000);
    TAlarm = tajmer("TAlarm", 2000);
    connect(Internet, &QTimer::timeout, this, &TFGlavna::provjeriVezu);
    connect(Memorija, &QTimer::timeout, this, &TFGlavna::provjeriMemoriju);
    connect(TAlarm, &QTimer::timeout, this, &TFGlavna::alarm);
    Internet->start();
    Memorija->start();
    // Every key press and mouse click anywhere in the program.
    qApp->installEventFilter(this);
}

void TFGlavna::provjeriVezu()
{
    if (m_provjeraVeze)
        return;   // the previous tick is still closing the database
    m_provjeraVeze = true;
    try {
        const bool mreza = m_imaVeze();
        setIndicator(data::Panel::Internet, mreza ? data::Indicator::Green : data::Indicator::Off);
        // SQL Server: the server itself is asked, not the internet; a shop server on the local
        // network answers without a default route. It is asked at once when the system's network
        // changes, otherwise now and then: a knock every second would fill the server's log.
        // The embedded shop needs no network.
        if (FData && FData->Baza.isOpen() && FData->Baza.backend() == db::Backend::SqlServer
            && (mreza != m_mrezaPriProvjeri || !m_odProvjereServera.isValid()
                || m_odProvjereServera.elapsed() >= m_razmakProvjereServeraMs)) {
            const auto [host, port] = data::ProvjeraServera::adresa(FData->Baza.params());
            const bool pokrenuta = m_provjeraServera->pokreni(host, port, [this, host, port](bool odgovara) {
                if (!odgovara)
                    serverNeOdgovara(host, port);
            });
            if (pokrenuta) {
                m_mrezaPriProvjeri = mreza;
                m_odProvjereServera.start();
            }
        }
    } catch (...) {
        while (m_cekanje > 0)
            cekanje(false);
    }
    m_provjeraVeze = false;
}

void TFGlavna::serverNeOdgovara(const QString& host, int port)
{
    // Only while the watch runs, for the server still connected; a dialog still open waits for
    // its own end before the forms under it go.
    if (m_provjeraVeze || !Internet->isActive() || !FData || !FData->Baza.isOpen()
        || FData->Baza.backend() != db::Backend::SqlServer
        || data::ProvjeraServera::adresa(FData->Baza.params()) != std::pair(host, port)
        || QApplication::activeModalWidget())
        return;
    m_provjeraVeze = true;
    try {
        setStatusText(QStringLiteral(" Prekinuta konekcija!"));
        ZatvaranjeBaze();   // Baza and the second connection, FTP sessions, tabs, module flags
        DalijeSpojenFTP = 0;
        while (m_cekanje > 0)
            cekanje(false);
        upozorenje(QStringLiteral("Konekcija sa serverom je prekinuta!"));
    } catch (...) {
        while (m_cekanje > 0)
            cekanje(false);
    }
    m_provjeraVeze = false;
}

void TFGlavna::provjeriMemoriju()
{
    const qint64 mirujeSekundi = (sada() - LastTick) / 1000;
    if (mirujeSekundi > kIdleTrimSeconds || isMinimized())
        common::OslobodiMemoriju();
    // Keeps the link to the server alive while the user is away. A batch being collected by a
    // command is not disturbed.
    if (FData && mirujeSekundi > kIdleKeepAliveSeconds && FData->Baza.isOpen() && FData->MyBatch.isEmpty()) {
        try {
            FData->provjeriVezu();
            appendLog(QStringLiteral("SQL server check ...."));
        } catch (const db::DbError&) {
            // The connection has logged it ("BazaError: ...").
        }
    }
}

void TFGlavna::PokreniAlarm()
{
    AlarmCount = 0;
    TAlarm->start();
}

void TFGlavna::alarm()
{
    bljesni();
    if (++AlarmCount >= kAlarmFlashes) {
        TAlarm->stop();
        AlarmCount = 0;
    }
}

void TFGlavna::bljesni()
{
    QApplication::alert(this, 1000);
}

void TFGlavna::postaviTray()
{
    TrayMenu = new QMenu(this);
    TrayMenu->setObjectName(QStringLiteral("TrayMenu"));
    connect(TrayMenu->addAction(QStringLiteral("Prikaži QEL Trgovinu")), &QAction::triggered, this, &TFGlavna::prikaziIzTraya);
    connect(TrayMenu->addAction(QStringLiteral("Sakrij QEL Trgovinu")), &QAction::triggered, this, &TFGlavna::sakrijUTray);
    TrayMenu->addSeparator();
    connect(TrayMenu->addAction(QStringLiteral("Zatvori program")), &QAction::triggered, this, &QWidget::close);

    QIcon ikona = QApplication::windowIcon();
    if (ikona.isNull())
        ikona = style()->standardIcon(QStyle::SP_ComputerIcon);
    TrayIcon1 = new QSystemTrayIcon(ikona, this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(NazivPrograma);
    TrayIcon1->setContextMenu(TrayMenu);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason razlog) {
        if (razlog == QSystemTrayIcon::Trigger || razlog == QSystemTrayIcon::DoubleClick)
            klikNaTray();
    });
    if (QSystemTrayIcon::isSystemTrayAvailable())
        TrayIcon1->show();
}

void TFGlavna::balon(const QString& naslov, const QString& tekst, int trajanjeMs)
{
    if (TrayIcon1 && TrayIcon1->isVisible() && QSystemTrayIcon::supportsMessages()) {
        TrayIcon1->showMessage(naslov, tekst, QSystemTrayIcon::Information, trajanjeMs);
        return;
    }
    // No tray on this desktop: the status bar carries it.
    QString redak = tekst;
    redak.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    setStatusText(naslov + QStringLiteral("  ") + redak);
}

void TFGlavna::klikNaTray()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    TAlarm->stop();
    AlarmCount = 0;
}

void TFGlavna::prikaziIzTraya()
{
    showMaximized();   // the screen's work area
    raise();
    activateWindow();
}

void TFGlavna::sakrijUTray()
{
    showMinimized();
    // Without a tray there would be no way back to a hidden window.
    if (TrayIcon1->isVisible())
        hide();
}

void TFGlavna::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimised with a tray: the window goes to the tray.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayIcon1 && TrayIcon1->isVisible())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized())
                hide();
        });
}

// --- connecting -------------------------------------------------------------------------

QString TFGlavna::demoDatoteka()
{
    return lokalnaMapa() + QStringLiteral("demo-trgovina.db");
}

common::SecretStore& TFGlavna::secretStore()
{
    if (m_secretStore)
        return *m_secretStore;
    if (!m_keychain)
        m_keychain = std::make_unique<common::KeychainStore>();
    return *m_keychain;
}

bool TFGlavna::PrikaziSpajanje()
{
    kreirajDataModule();
    // The profiles live where the old registry key was, next to the window placement.
    QSettings registry(placementFilePath(), QSettings::IniFormat);
    registry.beginGroup(QLatin1String(kSettingsGroup));
    ConnectionProfiles profiles(registry, secretStore());

    TFConnect dialog(profiles, this);
    dialog.setSpoji([this](const Profil& p, const QString& korisnik, const QString& lozinka) {
        return spojiProfil(p, korisnik, lozinka);
    });
    dialog.setKreirajDemo(
        [](const QString& file, const QString& admin, const QString& lozinka, QString* greska) {
            try {
                embedded::createDemoShop(file, admin, common::hashLozinke(lozinka));
            } catch (const db::DbError& e) {
                if (greska)
                    *greska = e.message();
                return false;
            }
            return true;
        },
        demoDatoteka());
    return dialog.Execute();
}

bool TFGlavna::spojiProfil(const Profil& p, const QString& korisnik, const QString& lozinka)
{
    db::ConnectionParams params;
    params.backend = p.baza;
    if (p.baza == db::Backend::Sqlite) {
        embedded::registerProcedures();
        params = embedded::shopConnection(p.datoteka);
        // A shop made by an earlier version gets the tables it lacks before anything reads them.
        if (QFileInfo::exists(p.datoteka)) {
            db::Connection dopuna(QStringLiteral("DopunaSheme"));
            try {
                dopuna.open(params);
            } catch (const db::DbError&) {
                // Not a shop, or not readable: the login says why.
            }
            try {
                if (dopuna.isOpen()) embedded::dopuniShemu(dopuna);
                dopuna.close();
            } catch (const db::DbError& e) {
                upozorenje(QStringLiteral("Ugrađenu bazu „%1“ nije moguće pripremiti za ovu verziju programa:\n%2")
                               .arg(QDir::toNativeSeparators(p.datoteka), e.message()));
                return false;
            }
        }
    } else {
        params.server = p.host;
        bool brojPorta = false;
        const int port = p.port.trimmed().toInt(&brojPorta);
        if (brojPorta && port > 0 && port <= 65535)
            params.port = port;   // an empty or unreadable port keeps the server's default
        params.database = p.database;
        params.user = p.user;
        params.password = p.pwd;
        params.encrypt = p.sifriranje;
        // The connection keeps no password: a new login (the link made again, the second
        // connection) asks for the profile's, which lives as long as the connection does.
        params.passwordSource = [this] { return m_profil.pwd; };
    }
    m_profil = p;
    m_profil.lozinka.clear();
    m_session.NazivKonekcije = p.naziv.trimmed();
    m_session.UserNaziv = korisnik;

    emit prijavaPokrenuta(m_session.KojiTag);
    const bool ok = m_prijava->SpojiSeNaBazu(params, korisnik, lozinka);
    if (ok) {
        m_session.Flags[m_session.KojiTag] = 1;
        m_spojenUDijalogu = true;
    } else {
        zaboraviLozinke();
    }
    return ok;
}

void TFGlavna::zaboraviLozinke()
{
    m_profil.pwd.clear();
    m_profil.fpwd.clear();
    m_profil.lozinka.clear();
}

void TFGlavna::ZatvaranjeBaze()
{
    if (m_prijava)
        m_prijava->ZatvaranjeBaze();
    ponistiNacineDijaloga();
}

void TFGlavna::ponistiNacineDijaloga()
{
    m_stanje = {};
    m_session.PromjeneNaKategorijama = 0;
}

bool TFGlavna::prijavljen() const
{
    return m_prijava && FData && FData->Baza.isOpen() && m_session.Iduser > 0;
}

// --- Dialogs ----------------------------------------------------------------------------

// The texts may come from the database: shown as plain text, never as markup.
void TFGlavna::upozorenje(const QString& text)
{
    porukaKaoTekst(this, QMessageBox::Warning, QStringLiteral("Upozorenje"), text, QMessageBox::Close);
}

void TFGlavna::obavijest(const QString& text)
{
    porukaKaoTekst(this, QMessageBox::Information, QStringLiteral("Informacija"), text, QMessageBox::Ok);
}

bool TFGlavna::pitanje(const QString& text)
{
    return porukaKaoTekst(this, QMessageBox::Question, QStringLiteral("Potvrda"), text,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

void TFGlavna::cekanje(bool on)
{
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_cekanje;
    } else if (m_cekanje > 0) {
        QApplication::restoreOverrideCursor();
        --m_cekanje;
    }
}

// --- events and placement ---------------------------------------------------------------

bool TFGlavna::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        LastTick = sada();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
        if (b == Qt::LeftButton || b == Qt::RightButton)
            LastTick = sada();
        break;
    }
    default:
        break;
    }
    if (watched == cxLog && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_X && mods == Qt::ControlModifier) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();   // ours, not an application shortcut's
                return false;
            }
            cxLog->clear();
            return true;
        }
    } else if (watched == m_logSplitter && event->type() == QEvent::Resize) {
        // The FTP list takes half of the bottom panel's width.
        const int total = m_logSplitter->width() - m_logSplitter->handleWidth();
        const int half = std::min(total, qRound(Panel1->width() / 2.0));
        m_logSplitter->setSizes({half, total - half});
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFGlavna::closeEvent(QCloseEvent* event)
{
    Internet->stop();
    savePlacement();
    ZatvaranjeBaze();
    QMainWindow::closeEvent(event);
}

void TFGlavna::restorePlacement()
{
    resize(kDesignedWidth, kDesignedHeight);
    const QScreen* s = screen();
    move(s ? s->availableGeometry().topLeft() : QPoint(0, 0));

    // Each stored value replaces the designed one; a missing or unreadable value keeps it.
    QSettings settings = placementSettings();
    settings.beginGroup(QLatin1String(kSettingsGroup));
    auto broj = [&settings](const char* name, int* out) {
        bool ok = false;
        const int v = settings.value(QLatin1String(name)).toInt(&ok);
        if (ok)
            *out = v;
        return ok;
    };
    QRect r = geometry();
    int v = 0;
    if (broj("Width", &v) && v > 0)
        r.setWidth(v);
    if (broj("Height", &v) && v > 0)
        r.setHeight(v);
    if (broj("Left", &v))
        r.moveLeft(v);
    if (broj("Top", &v))
        r.moveTop(v);
    setGeometry(r);

    // "State": 0 normal, 1 minimised, 2 maximised. A window closed minimised starts minimised
    // (shown on the task bar); the normal rectangle above is where it opens again.
    int stanje = 0;
    broj("State", &stanje);
    if (stanje == 1)
        setWindowState(Qt::WindowMinimized);
    else if (stanje == 2)
        setWindowState(Qt::WindowMaximized);
    else
        setWindowState(Qt::WindowNoState);
}

void TFGlavna::savePlacement() const
{
    // The normal (restored) rectangle, whatever the window's state.
    QRect r = normalGeometry();
    if (!r.isValid())
        r = geometry();
    const Qt::WindowStates s = windowState();
    QSettings settings = placementSettings();
    settings.beginGroup(QLatin1String(kSettingsGroup));
    settings.setValue(QStringLiteral("Width"), r.width());
    settings.setValue(QStringLiteral("Height"), r.height());
    settings.setValue(QStringLiteral("Left"), r.left());
    settings.setValue(QStringLiteral("Top"), r.top());
    settings.setValue(QStringLiteral("State"), s & Qt::WindowMinimized ? 1 : s & Qt::WindowMaximized ? 2 : 0);
}

}  // namespace shell
