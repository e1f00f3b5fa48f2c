#include "common/Lozinka.h"
#include "common/Secrets.h"
#include "data/Data.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Connect.h"
#include "shell/Glavna.h"
#include "shell/Naredbe.h"
#include "shell/Ribbon.h"
#include "shell/Settings.h"
#include "shell/Start.h"
#include "support/Spajanje.h"
#include "support/DemoShop.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

using shell::TFGlavna;

Q_DECLARE_METATYPE(shell::Prava)

namespace {

QWidget* makeForm(const QString& title, Qt::WindowFlags flags = {})
{
    auto* form = new QWidget(nullptr, flags);
    form->setWindowTitle(title);
    return form;
}

// What a module command does: show the tab when it exists, else open the form in a new one.
// Returns true when a new tab was opened.
bool openModule(TFGlavna& w, const QString& name, QWidget* form)
{
    try {
        if (!w.FormaVecOtvorena(name)) {
            w.OtvoriFormuUTabu(form);
            return true;
        }
    } catch (const db::Abort&) {
    }
    delete form;
    return false;
}

QString tabName(const TFGlavna& w, int index)
{
    return w.GPage->widget(index)->objectName();
}

void clickCloseButton(TFGlavna& w, int index)
{
    QTabBar* bar = w.GPage->tabBar();
    const auto side = static_cast<QTabBar::ButtonPosition>(
        bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
    auto* button = qobject_cast<QAbstractButton*>(bar->tabButton(index, side));
    QVERIFY(button);
    button->click();
}

// Pixels of one list row: how many are maroon-ish and how many are neutral dark (black text).
struct RowInk {
    int maroon = 0;
    int dark = 0;
    QColor leftEdge;
};

RowInk inkOfRow(QListWidget* list, int row)
{
    const QRect rect = list->visualItemRect(list->item(row));
    const QImage image = list->viewport()->grab(rect).toImage();
    RowInk ink;
    ink.leftEdge = image.pixelColor(0, image.height() / 2);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 90 && c.red() - c.green() > 50 && qAbs(c.green() - c.blue()) < 20)
                ++ink.maroon;
            else if (c.red() < 140 && qAbs(c.red() - c.green()) < 16 && qAbs(c.red() - c.blue()) < 16)
                ++ink.dark;
        }
    return ink;
}


// --- fixtures of the ribbon and the login ------------------------------------------------

// Chosen by the test: nothing is built into the program.
const QString kAdminLozinka = QStringLiteral("Probna-lozinka-7");
const QString kAnaLozinka = QStringLiteral("ana-Zaporka-3");
const QString kNemaPrava = QStringLiteral("Nemate pravo pristupa! Kontaktirajte administratora.");

// The main window with its messages recorded instead of shown.
class Glavna : public TFGlavna {
public:
    QStringList upozorenja, obavijesti, pitanja;
    bool odgovor = true;
    QList<int> prijave;   // module tag of every login run

    Glavna()
    {
        setSecretStore(&store);
        connect(this, &TFGlavna::prijavaPokrenuta, this, [this](int tag) { prijave.append(tag); });
    }
    void upozorenje(const QString& t) override { upozorenja << t; }
    void obavijest(const QString& t) override { obavijesti << t; }
    bool pitanje(const QString& t) override
    {
        pitanja << t;
        return odgovor;
    }
    void cekanje(bool) override {}

    bool bazaOtvorena() const { return FData && FData->Baza.isOpen(); }
    QStringList tabovi() const
    {
        QStringList out;
        for (int i = 0; i < GPage->count(); ++i)
            out << GPage->widget(i)->objectName();
        return out;
    }

    common::MemorySecretStore store;
};

// An embedded shop in a temporary file with the administrator "admin" and the user "ana",
// who has only the rights the test gives her.
struct Trgovina {
    QTemporaryDir dir;
    QString file;

    Trgovina()
    {
        file = dir.filePath(QStringLiteral("trgovina.db"));
        embedded::registerProcedures();
        testshop::demo(file, QStringLiteral("admin"), kAdminLozinka);
        izvrsi([](db::Connection& c) {
            c.execute(QStringLiteral("INSERT INTO Users (Naziv, Lozinka, Admin, Active) VALUES (?, ?, 0, 1)"),
                      {QStringLiteral("ana"), testshop::hash(kAnaLozinka)});
        });
    }

    void izvrsi(const std::function<void(db::Connection&)>& fn) const
    {
        static int n = 0;
        db::Connection c(QStringLiteral("tst-shell-%1").arg(++n));
        db::ConnectionParams p;
        p.backend = db::Backend::Sqlite;
        p.file = file;
        c.open(p);
        fn(c);
        c.close();
    }

    // Ana's rights row for a help-context number.
    void pravo(int idg, const shell::Prava& p) const
    {
        izvrsi([&](db::Connection& c) {
            c.execute(QStringLiteral("INSERT INTO UserMenu (Idg, Ulaz, Dodaj, Izmjeni, Obrisi, UserId) "
                                     "SELECT ?, ?, ?, ?, ?, Id FROM Users WHERE Naziv = 'ana'"),
                      {idg, p.Ulaz, p.Dodaj, p.Izmjeni, p.Obrisi});
        });
    }
};


// A plain form for a tab command; counts how often it was made.
shell::FormaFactory probnaForma(const QString& naslov, int* napravljeno)
{
    return [naslov, napravljeno](ui::Kontekst&) -> QWidget* {
        ++*napravljeno;
        auto* f = new QWidget;
        f->setWindowTitle(naslov);
        return f;
    };
}

// A modal form that closes itself once shown.
shell::FormaFactory probniDijalog(int* napravljeno)
{
    return [napravljeno](ui::Kontekst&) -> QWidget* {
        ++*napravljeno;
        auto* d = new QDialog;
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    };
}

// Clicks a ribbon command's button the way a user does.
void klikni(TFGlavna& w, const QString& stavka)
{
    QAction* a = w.ribbon()->akcija(stavka);
    QVERIFY2(a, qPrintable(stavka));
    for (int i = 0; i < w.ribbon()->kartice()->count(); ++i) {
        if (QWidget* button = w.ribbon()->traka(i)->widgetForAction(a)) {
            w.ribbon()->kartice()->setCurrentIndex(i);
            QVERIFY2(button->isEnabled(), qPrintable(stavka + QStringLiteral(" is disabled")));
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(stavka + QStringLiteral(" has no button")));
}

}  // namespace

class TstShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void openingTheSameTabTwiceShowsTheFirst();
    void closingTheLastTabHidesTheWorkspace();
    void formThatDeletesItselfTakesItsTab();
    void closeAllTabsDestroysLastToFirst();
    void activatingArticleListClearsFormaKategorije_data();
    void activatingArticleListClearsFormaKategorije();

    void captionCarriesVersionAndComputer();

    void bottomPanelStartsCollapsedAndSplitsInHalf();
    void ftpLineColours_data();
    void ftpLineColours();
    void ftpStatusFollowsTheLastLine();
    void debugLogKeepsTheLastLines();
    void ctrlXClearsTheDebugLog();
    void speedChartShowsRowsById();

    void hostCallsReachTheStatusBarAndCommands();
    void statusLightsSayWhatTheyShow();
    void progressBarRangeAndClearing();

    void placementWithoutStoredValuesIsTheDesignedOne();
    void placementRoundTrip_data();
    void placementRoundTrip();
    void placementReadsEachStoredValue_data();
    void placementReadsEachStoredValue();
    void closingTheDatabaseEndsDialogModes();

    void ribbonTabsGroupsAndQuickAccess();
    void ribbonPicturesOneSizeGreyWhenDisabled();
    void everyRibbonCommandHasItsOwnRightsRow();
    void commandEnabling_data();
    void commandEnabling();
    void quickAccessMenusFollowTheirCommands();
    void firstCommandConnectsAndOpensTabsOnce();
    void newUserIsOfferedTheDemoShop();
    void rightsOfCommands_data();
    void rightsOfCommands();
    void rightsAreCheckedAgainForAnOpenTab();
    void oneLoginPerModuleTag();
    void aiAssistantFollowsPregledArtikla_data();
    void aiAssistantFollowsPregledArtikla();
    void articleMenusFollowTheUsersRights_data();
    void articleMenusFollowTheUsersRights();
    void exportAndImportMenusAfterTheLogin();
    void commandsThatEndEarly();

    void singleInstance();
    void settingsLanguageAndFolders_data();
    void settingsLanguageAndFolders();
};

void TstShell::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // HOME points to a temporary folder (see main), so this never touches a real user's file.
    QVERIFY(shell::placementFilePath().startsWith(QDir::homePath() + QLatin1Char('/')));
    QVERIFY(QDir::homePath() != QDir::fromNativeSeparators(QString::fromLocal8Bit(qgetenv("QEL_TEST_REAL_HOME"))));
}

void TstShell::init()
{
    QFile::remove(shell::placementFilePath());   // also the connection profiles
    QFile::remove(TFGlavna::demoDatoteka());
    QFile::remove(shell::programskaMapa() + QStringLiteral("QEL.ini"));
}

void TstShell::openingTheSameTabTwiceShowsTheFirst()
{
    TFGlavna w;
    w.resize(700, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QPointer<QWidget> narudzbe = makeForm(QStringLiteral("Narudžbe"));
    // A form built as a top-level window must still end up inside its tab.
    QPointer<QWidget> kupci = makeForm(QStringLiteral("Kupci"), Qt::Window);
    QVERIFY(openModule(w, QStringLiteral("FNarudzbe"), narudzbe));
    QVERIFY(openModule(w, QStringLiteral("FKupci"), kupci));
    QCOMPARE(w.GPage->currentIndex(), 1);

    // Second time: no new tab, the command ends silently, the existing tab is current.
    QPointer<QWidget> second = makeForm(QStringLiteral("Narudžbe"));
    QVERIFY_THROWS_EXCEPTION(db::Abort, w.FormaVecOtvorena(QStringLiteral("FNarudzbe")));
    QCOMPARE(w.GPage->count(), 2);
    QCOMPARE(w.GPage->currentIndex(), 0);
    QCOMPARE(tabName(w, 0), QStringLiteral("FNarudzbe"));
    QVERIFY(!openModule(w, QStringLiteral("FNarudzbe"), second));
    QCOMPARE(w.GPage->count(), 2);
    QVERIFY(narudzbe);

    // A name not open yet: false, and the name is kept for the tab about to be created.
    QCOMPARE(w.FormaVecOtvorena(QStringLiteral("FArtikli")), false);
    QCOMPARE(w.ImeTaba, QStringLiteral("FArtikli"));

    // Captions and placement of the forms.
    QCOMPARE(w.GPage->tabText(0), QStringLiteral("Narudžbe"));
    QCOMPARE(w.GPage->tabText(1), QStringLiteral("Kupci"));
    QVERIFY(!kupci->isWindow());
    w.GPage->setCurrentIndex(1);
    QTRY_VERIFY(kupci->isVisible());
    QCOMPARE(kupci->parentWidget(), w.GPage->widget(1));
    QCOMPARE(kupci->geometry(), w.GPage->widget(1)->rect());
}

void TstShell::closingTheLastTabHidesTheWorkspace()
{
    TFGlavna w;
    QVERIFY(w.GPage->isHidden());

    QPointer<QWidget> a = makeForm(QStringLiteral("A"));
    QPointer<QWidget> b = makeForm(QStringLiteral("B"));
    openModule(w, QStringLiteral("FA"), a);
    QVERIFY(!w.GPage->isHidden());
    openModule(w, QStringLiteral("FB"), b);

    clickCloseButton(w, 0);
    QVERIFY(!a);   // the form goes with its tab
    QVERIFY(b);
    QCOMPARE(w.GPage->count(), 1);
    QVERIFY(!w.GPage->isHidden());

    clickCloseButton(w, 0);
    QVERIFY(!b);
    QCOMPARE(w.GPage->count(), 0);
    QVERIFY(w.GPage->isHidden());

    // The next tab shows the workspace again.
    openModule(w, QStringLiteral("FA"), makeForm(QStringLiteral("A")));
    QVERIFY(!w.GPage->isHidden());
    QCOMPARE(w.GPage->count(), 1);
}

void TstShell::formThatDeletesItselfTakesItsTab()
{
    TFGlavna w;
    QWidget* a = makeForm(QStringLiteral("A"));
    openModule(w, QStringLiteral("FA"), a);
    openModule(w, QStringLiteral("FB"), makeForm(QStringLiteral("B")));

    a->deleteLater();
    QTRY_COMPARE(w.GPage->count(), 1);
    QCOMPARE(tabName(w, 0), QStringLiteral("FB"));
    // The name is free again.
    QCOMPARE(w.FormaVecOtvorena(QStringLiteral("FA")), false);
}

void TstShell::closeAllTabsDestroysLastToFirst()
{
    TFGlavna w;
    QStringList destroyed;
    for (const QString& name : {QStringLiteral("FA"), QStringLiteral("FB"), QStringLiteral("FC")}) {
        QWidget* form = makeForm(name);
        connect(form, &QObject::destroyed, this, [&destroyed, name] { destroyed.append(name); });
        openModule(w, name, form);
    }
    w.GPage->setCurrentIndex(1);

    w.closeAllTabs();
    QCOMPARE(destroyed, (QStringList{QStringLiteral("FC"), QStringLiteral("FB"), QStringLiteral("FA")}));
    QCOMPARE(w.GPage->count(), 0);
    QVERIFY(w.GPage->isHidden());

    w.closeAllTabs();   // nothing open: nothing happens
    QCOMPARE(destroyed.size(), 3);
}

void TstShell::activatingArticleListClearsFormaKategorije_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("FOnline") << QStringLiteral("FOnline") << true;
    QTest::newRow("lower case") << QStringLiteral("fonline") << true;
    QTest::newRow("upper case") << QStringLiteral("FONLINE") << true;
    QTest::newRow("other form") << QStringLiteral("FNarudzbe") << false;
    QTest::newRow("longer name") << QStringLiteral("FOnlineKat") << false;
}

void TstShell::activatingArticleListClearsFormaKategorije()
{
    QFETCH(QString, name);
    QFETCH(bool, cleared);

    TFGlavna w;
    openModule(w, name, makeForm(QStringLiteral("Artikli")));
    openModule(w, QStringLiteral("FKategorije"), makeForm(QStringLiteral("Kategorije")));
    w.stanje().FormaKategorije = 7;   // another form borrowed the category datasets

    w.GPage->setCurrentIndex(0);
    QCOMPARE(w.stanje().FormaKategorije, cleared ? 0 : 7);
}

void TstShell::captionCarriesVersionAndComputer()
{
    // The caption carries the version the program was built with, not a runtime setting.
    QCoreApplication::setApplicationVersion(QStringLiteral("9.9"));
    TFGlavna w;
    const QString expected =
        QStringLiteral("WebShop QEL Pro + MX Edition  v " QEL_VERSION " - PC: ") + QSysInfo::machineHostName();
    QCOMPARE(QStringLiteral(QEL_VERSION).count(QLatin1Char('.')), 3);
    QCOMPARE(w.NazivPrograma, expected);
    QCOMPARE(w.windowTitle(), expected);
}

void TstShell::bottomPanelStartsCollapsedAndSplitsInHalf()
{
    TFGlavna w;
    w.resize(781, 520);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Collapsed, but the handle is there to pull it up; the empty workspace keeps the space.
    QCOMPARE(w.cxSplitter1->sizes().at(1), 0);
    QVERIFY(w.cxSplitter1->handle(1)->isVisible());
    QVERIFY(w.cxSplitter1->sizes().at(0) > 300);

    w.cxSplitter1->setSizes({300, 160});
    QTRY_VERIFY(w.Panel1->height() > 100);
    QTRY_COMPARE(w.cxStatus->width(), qRound(w.Panel1->width() / 2.0));

    w.resize(640, 520);
    QTRY_COMPARE(w.cxStatus->width(), qRound(w.Panel1->width() / 2.0));
}

void TstShell::ftpLineColours_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("maroon");
    QTest::newRow("command sent") << QStringLiteral("->>  USER demo") << true;
    QTest::newRow("server reply") << QStringLiteral("230 User logged in, proceed.") << false;
    QTest::newRow(">> at the start") << QStringLiteral(">> MLSD") << false;
    QTest::newRow(">> at the second character") << QStringLiteral("x>> PWD") << true;
}

void TstShell::ftpLineColours()
{
    QFETCH(QString, line);
    QFETCH(bool, maroon);

    TFGlavna w;
    w.resize(760, 520);
    w.show();
    w.cxSplitter1->setSizes({250, 200});
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.cxStatus->viewport()->height() > 40);

    w.FTPStatus(line);
    const RowInk ink = inkOfRow(w.cxStatus, 0);
    QVERIFY2(ink.maroon + ink.dark > 20, "no text drawn");
    if (maroon) {
        QVERIFY(ink.maroon > 20);
        QCOMPARE(ink.dark, 0);
    } else {
        QCOMPARE(ink.maroon, 0);
        QVERIFY(ink.dark > 20);
    }
    // The line just added is selected, and still drawn on white.
    QCOMPARE(w.cxStatus->currentRow(), 0);
    QCOMPARE(ink.leftEdge, QColor(Qt::white));
}

void TstShell::ftpStatusFollowsTheLastLine()
{
    TFGlavna w;
    w.resize(760, 520);
    w.show();
    w.cxSplitter1->setSizes({250, 200});
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    for (int i = 0; i < 300; ++i)
        w.FTPStatus(QStringLiteral("->>  NOOP %1").arg(i));
    QCOMPARE(w.cxStatus->count(), 300);
    QCOMPARE(w.cxStatus->currentRow(), 299);
    QTRY_VERIFY(w.cxStatus->viewport()->rect().contains(w.cxStatus->visualItemRect(w.cxStatus->item(299))));
    QVERIFY(!w.cxStatus->viewport()->rect().intersects(w.cxStatus->visualItemRect(w.cxStatus->item(0))));
}

void TstShell::debugLogKeepsTheLastLines()
{
    TFGlavna w;
    const int total = TFGlavna::kLogLines + 250;
    for (int i = 0; i < total; ++i)
        w.appendLog(QStringLiteral("BazaError: line %1").arg(i));

    QTextDocument* doc = w.cxLog->document();
    QCOMPARE(doc->blockCount(), 5000);
    QCOMPARE(doc->firstBlock().text(), QStringLiteral("BazaError: line 250"));
    QCOMPARE(doc->lastBlock().text(), QStringLiteral("BazaError: line %1").arg(total - 1));
}

void TstShell::ctrlXClearsTheDebugLog()
{
    TFGlavna w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.appendLog(QStringLiteral("SQL server check ...."));
    w.appendLog(QStringLiteral("Veza izgubljena - timeout"));
    w.cxLog->setFocus();

    // With part of the text selected Ctrl+X still empties the whole memo rather than cutting.
    QTextCursor cursor(w.cxLog->document());
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 3);
    w.cxLog->setTextCursor(cursor);
    QTest::keyClick(w.cxLog, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w.cxLog->toPlainText(), QString());

    // The memo stays editable and other keys behave as usual.
    QTest::keyClicks(w.cxLog, QStringLiteral("abc"));
    QCOMPARE(w.cxLog->toPlainText(), QStringLiteral("abc"));
}

void TstShell::speedChartShowsRowsById()
{
    TFGlavna w;
    auto* series = qobject_cast<QBarSeries*>(w.speedChart()->series().value(0));
    QVERIFY(series);
    QStringList names;
    for (QBarSet* set : series->barSets())
        names << set->label();
    QCOMPARE(names, (QStringList{QStringLiteral("Baza"), QStringLiteral("Artikli"), QStringLiteral("Kategorije"),
                                 QStringLiteral("Šifre"), QStringLiteral("Korisnici")}));
    QCOMPARE(w.speedChart()->backgroundBrush().color(), QColor(0xE3, 0xEF, 0xFF));

    auto* axis = qobject_cast<QBarCategoryAxis*>(w.speedChart()->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);

    // Newest first, as the query delivers them; the chart runs by id.
    w.setSpeedRows({{42, 0.5, 2.25, 1, 3, 0.125}, {40, 0.25, 2, 1.5, 2.5, 0.1}, {41, 0.75, 1.5, 1.25, 2, 0.2}});
    QCOMPARE(axis->categories(), (QStringList{QStringLiteral("40"), QStringLiteral("41"), QStringLiteral("42")}));
    const QList<QBarSet*> sets = series->barSets();
    QCOMPARE(sets.at(0)->count(), 3);
    QCOMPARE(sets.at(0)->at(0), 0.25);   // Baza of id 40
    QCOMPARE(sets.at(1)->at(2), 2.25);   // Artikli of id 42
    QCOMPARE(sets.at(4)->at(1), 0.2);    // Korisnici of id 41

    // A new load replaces the chart; a short row gives 0 for the missing columns.
    w.setSpeedRows({{43, 1.5, 4}});
    QCOMPARE(axis->categories(), QStringList{QStringLiteral("43")});
    for (int s = 0; s < sets.size(); ++s)
        QCOMPARE(sets.at(s)->count(), 1);
    QCOMPARE(sets.at(1)->at(0), 4.0);
    QCOMPARE(sets.at(2)->at(0), 0.0);

    w.setSpeedRows({});
    QVERIFY(axis->categories().isEmpty());
    QCOMPARE(sets.at(0)->count(), 0);

    // The chart follows the timing dataset: the last eight records.
    Trgovina shop;
    shop.izvrsi([](db::Connection& c) {
        for (int i = 1; i <= 9; ++i)
            c.execute(QStringLiteral("INSERT INTO Brzina (baza, artikli, kategorije, sifre, korisnici) VALUES (?, 2, 3, 4, 5)"), {i * 10});
    });
    w.kreirajDataModule();
    db::ConnectionParams p;
    p.file = shop.file;
    w.FData->spojiBazu(p);
    w.FData->Brzina->open();
    QCOMPARE(axis->categories().size(), 8);
    QCOMPARE(axis->categories().first(), QStringLiteral("2"));
    QCOMPARE(sets.at(0)->at(7), 90.0);
    QCOMPARE(sets.at(4)->at(0), 5.0);
}

void TstShell::hostCallsReachTheStatusBarAndCommands()
{
    TFGlavna w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    data::Host& host = w;

    host.setStatusText(QStringLiteral("Učitavam artikle..."));
    QCOMPARE(w.statusText(), QStringLiteral("Učitavam artikle..."));

    host.setIndicator(data::Panel::Database, data::Indicator::Green);
    host.setIndicator(data::Panel::CodeList, data::Indicator::Yellow);
    host.setIndicator(data::Panel::Progress, data::Indicator::Red);   // not a lamp: ignored
    QCOMPARE(w.indicator(data::Panel::Database), data::Indicator::Green);
    QCOMPARE(w.indicator(data::Panel::CodeList), data::Indicator::Yellow);
    QCOMPARE(w.indicator(data::Panel::Internet), data::Indicator::Off);
    // The lamp is painted in its colour.
    QWidget* lamp = w.statusPanel(data::Panel::Database);
    const QImage image = lamp->grab().toImage();
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    QVERIFY2(centre.green() > 150 && centre.red() < 60, qPrintable(centre.name()));
    QCOMPARE(w.statusPanel(data::Panel::Progress), w.ProgressBar);

    host.appendErrorLine(QStringLiteral("Greška u retku 12"));
    QCOMPARE(w.ErrorLines->toPlainText(), QStringLiteral("Greška u retku 12"));

    QAction narudzbe(QStringLiteral("Narudžbe"));
    w.registerCommand(QStringLiteral("Narudzbe"), &narudzbe);
    host.setCommandEnabled(QStringLiteral("Narudzbe"), false);
    QVERIFY(!narudzbe.isEnabled());
    host.setCommandEnabled(QStringLiteral("Narudzbe"), true);
    QVERIFY(narudzbe.isEnabled());
    host.setCommandEnabled(QStringLiteral("NemaTakve"), false);   // not registered yet: ignored
}

void TstShell::statusLightsSayWhatTheyShow()
{
    TFGlavna w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QHash<int, QString> expected = {
        {data::Panel::Internet, QStringLiteral("Internet: zeleno kad je računalo spojeno na mrežu")},
        {data::Panel::Database, QStringLiteral("Baza trgovine: zeleno kad je program spojen na bazu")},
        {data::Panel::Ftp, QStringLiteral("FTP: zeleno kad je otvorena veza s FTP serverom trgovine")},
        {data::Panel::CodeList, QStringLiteral("Šifre artikala: žuto kad je popis šifara učitan")},
        {data::Panel::Articles, QStringLiteral("Artikli: zeleno kad je popis artikala otvoren")},
    };
    for (int panel = data::Panel::Internet; panel <= data::Panel::Articles; ++panel) {
        QWidget* lamp = w.statusPanel(panel);
        QVERIFY(lamp);
        // A light nothing switches on is not shown; every other one says what it shows.
        QCOMPARE(lamp->isVisible(), expected.contains(panel));
        QCOMPARE(lamp->toolTip(), expected.value(panel));
    }
    QVERIFY(!w.ProgressBar->toolTip().isEmpty());
    QVERIFY(!w.statusPanel(data::Panel::Language)->toolTip().isEmpty());
}

void TstShell::progressBarRangeAndClearing()
{
    TFGlavna w;
    w.setStatusText(QStringLiteral("Uvoz..."));
    w.progress(3, 10);
    QCOMPARE(w.ProgressBar->maximum(), 10);
    QCOMPARE(w.ProgressBar->value(), 3);

    // An empty job must not turn the bar into a busy indicator.
    w.progress(0, 0);
    QVERIFY(w.ProgressBar->maximum() > w.ProgressBar->minimum());
    QCOMPARE(w.ProgressBar->value(), 0);

    w.progress(7, 7);
    w.clearProgress();
    QCOMPARE(w.ProgressBar->value(), 0);
    QVERIFY(w.statusText().trimmed().isEmpty());
}

void TstShell::placementWithoutStoredValuesIsTheDesignedOne()
{
    TFGlavna w;
    QCOMPARE(w.size(), QSize(1289, 679));
    QCOMPARE(w.pos(), w.screen()->availableGeometry().topLeft());
}

void TstShell::placementRoundTrip_data()
{
    QTest::addColumn<QRect>("normal");
    QTest::addColumn<int>("closed");   // the window's state when it was closed (Qt::WindowState bits)
    QTest::addColumn<int>("state");                 // stored "State": 0 normal, 1 minimised, 2 maximised
    QTest::newRow("normal") << QRect(37, 41, 612, 403) << 0 << 0;
    QTest::newRow("maximized") << QRect(52, 66, 500, 310) << int(Qt::WindowMaximized) << 2;
    QTest::newRow("minimised") << QRect(44, 58, 640, 420) << int(Qt::WindowMinimized) << 1;
    QTest::newRow("minimised from maximised")
        << QRect(61, 23, 580, 390) << int(Qt::WindowMaximized | Qt::WindowMinimized) << 1;
}

void TstShell::placementRoundTrip()
{
    QFETCH(QRect, normal);
    QFETCH(int, closed);
    QFETCH(int, state);

    {
        TFGlavna w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setGeometry(normal);
        QTRY_COMPARE(w.geometry(), normal);
        if (closed & Qt::WindowMaximized)
            w.setWindowState(Qt::WindowMaximized);
        if (closed & Qt::WindowMinimized)
            w.setWindowState(w.windowState() | Qt::WindowMinimized);
        QVERIFY(w.close());
    }
    // Under the value names of the registry key: the normal rectangle and the state.
    {
        QSettings settings = shell::placementSettings();
        settings.beginGroup(QLatin1String(shell::kSettingsGroup));
        QCOMPARE(settings.value(QStringLiteral("Width")).toInt(), normal.width());
        QCOMPARE(settings.value(QStringLiteral("Height")).toInt(), normal.height());
        QCOMPARE(settings.value(QStringLiteral("Left")).toInt(), normal.left());
        QCOMPARE(settings.value(QStringLiteral("Top")).toInt(), normal.top());
        QCOMPARE(settings.value(QStringLiteral("State")).toInt(), state);
    }

    // Several sessions in a row: the size must not creep, a minimised window stays on the task bar.
    for (int session = 0; session < 3; ++session) {
        TFGlavna w;
        QCOMPARE(w.isMinimized(), state == 1);
        QCOMPARE(w.isMaximized(), state == 2);
        QCOMPARE(w.normalGeometry(), normal);
        w.show();
        if (state != 1)
            QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.isVisible());
        QCOMPARE(w.isMinimized(), state == 1);
        QCOMPARE(w.isMaximized(), state == 2);
        QVERIFY(w.close());
    }
}

void TstShell::placementReadsEachStoredValue_data()
{
    QTest::addColumn<QString>("values");   // "name=value" pairs
    QTest::addColumn<QRect>("expected");   // x or y -1: the designed position
    QTest::addColumn<int>("state");

    QTest::newRow("every value") << "Width=700 Height=500 Left=30 Top=40 State=0" << QRect(30, 40, 700, 500) << 0;
    QTest::newRow("size only") << "Width=800 Height=600" << QRect(-1, -1, 800, 600) << 0;
    QTest::newRow("position only") << "Left=10 Top=20" << QRect(10, 20, 1289, 679) << 0;
    QTest::newRow("not numbers") << "Width=siroko Height=5x Left=a Top=b State=c" << QRect(-1, -1, 1289, 679) << 0;
    QTest::newRow("minimised") << "Width=700 Height=500 Left=30 Top=40 State=1" << QRect(30, 40, 700, 500) << 1;
    QTest::newRow("maximised") << "State=2" << QRect(-1, -1, 1289, 679) << 2;
}

void TstShell::placementReadsEachStoredValue()
{
    QFETCH(QString, values);
    QFETCH(QRect, expected);
    QFETCH(int, state);
    {
        QSettings settings = shell::placementSettings();
        settings.beginGroup(QLatin1String(shell::kSettingsGroup));
        for (const QString& pair : values.split(QLatin1Char(' ')))
            settings.setValue(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    }
    TFGlavna w;
    QRect r = expected;
    if (r.x() < 0)
        r.moveTopLeft(w.screen()->availableGeometry().topLeft());
    QCOMPARE(w.normalGeometry(), r);
    QCOMPARE(w.isMinimized(), state == 1);
    QCOMPARE(w.isMaximized(), state == 2);
}

// Closing the database leaves the program as before login: the progress bar moves over the
// datasets and ends empty, and no form's dialog mode is left behind.
void TstShell::closingTheDatabaseEndsDialogModes()
{
    Trgovina shop;
    Glavna w;
    int artikli = 0;
    w.postaviFormu(QStringLiteral("GArtikli"), probnaForma(QStringLiteral("Pregled artikla"), &artikli));
    Spajanje sp(shop.file, QStringLiteral("admin"), kAdminLozinka);
    QList<int> polozaji;
    connect(w.ProgressBar, &QProgressBar::valueChanged, &w, [&](int v) { polozaji << v; });

    w.izvrsiNaredbu(QStringLiteral("GArtikli"));
    QVERIFY(w.bazaOtvorena());
    // The login moved the bar over the datasets it opened, and emptied it.
    QVERIFY2(polozaji.size() >= 3, qPrintable(QString::number(polozaji.size())));
    QCOMPARE(w.ProgressBar->value(), 0);
    QCOMPARE(w.stanje().FormaOnline, 1);

    // What the forms set while they were open.
    w.stanje().FormaKategorije = w.stanje().OdabranoArtikla = 1;
    w.stanje().WebClipboard = w.session().PromjeneNaKategorijama = 1;

    polozaji.clear();
    const int skupova = int(w.FData->Baza.datasets().size());
    w.odgovor = true;
    w.izvrsiNaredbu(QStringLiteral("GCloseDB"));
    QVERIFY(!w.bazaOtvorena());
    QVERIFY(polozaji.contains(skupova - 1));
    QCOMPARE(w.ProgressBar->value(), 0);
    for (int v : {w.stanje().FormaOnline, w.stanje().FormaKategorije, w.stanje().OdabranoArtikla, w.stanje().WebClipboard,
                  w.session().PromjeneNaKategorijama})
        QCOMPARE(v, 0);
}

// --- ribbon -----------------------------------------------------------------------------

void TstShell::ribbonTabsGroupsAndQuickAccess()
{
    TFGlavna w;
    shell::Ribbon* r = w.ribbon();
    QCOMPARE(w.menuWidget(), r);

    auto captions = [](const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* a : actions)
            out << a->text();
        return out;
    };

    const QStringList tabs = {QStringLiteral("Parametri programa"), QStringLiteral("Internet trgovina"),
                              QStringLiteral("Dodatni alati"), QStringLiteral("  Informacije  "),
                              QStringLiteral("O programu")};
    const QStringList groups = {QStringLiteral("Parametri programa"), QStringLiteral("Online baza"),
                                QStringLiteral("Alati"), QStringLiteral("Marketing"), QStringLiteral("O programu")};
    const QList<QStringList> commands = {
        {QStringLiteral("Podaci o tvrtki"), QStringLiteral("Parametri trgovine"), QStringLiteral("Prijevod"),
         QStringLiteral("Administracija korisnika")},
        {QStringLiteral("Kontrolna ploča"), QStringLiteral("Pregled artikla"), QStringLiteral("Kategorije"),
         QStringLiteral("Stickers"), QStringLiteral("Proizvođači"), QStringLiteral("Sekcije"),
         QStringLiteral("Dobavljači"), QStringLiteral("Reklame"), QStringLiteral("Bonovi"),
         QStringLiteral("Korisnici"), QStringLiteral("Narudžbe"), QStringLiteral("Zatvori bazu")},
        {QStringLiteral("Uredi ispis"), QStringLiteral("FTP Client"), QStringLiteral("Redirekcije"),
         QStringLiteral("Web Script"), QStringLiteral("Recenzije"), QStringLiteral("Datoteke"),
         QStringLiteral("Upiti za proizvod"), QStringLiteral("Upiti za ponudu"), QStringLiteral("News ticker"),
         QStringLiteral("Rabati"), QStringLiteral("MP Popusti"), QStringLiteral("Lokacije")},
        {QStringLiteral("Informacije o artiklima"), QStringLiteral("Parametri"),
         QStringLiteral("Newsletter korisnici"), QStringLiteral("Alarm"), QStringLiteral("Pregled pretraživanja"),
         QStringLiteral("Promo Landing Page"), QStringLiteral("Poklon artikli"), QStringLiteral("Galerija"),
         QStringLiteral("Email template"), QStringLiteral("AI asistent"), QStringLiteral("Log Info"),
         QStringLiteral("Kreiranje izvještaja")},
        {QStringLiteral("Nadogradnja programa"), QStringLiteral("Pomoć")},
    };
    QCOMPARE(r->kartice()->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i) {
        QCOMPARE(r->kartice()->tabText(i), tabs.at(i));
        QToolBar* bar = r->traka(i);
        QCOMPARE(bar->objectName(), groups.at(i));
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(captions(bar->actions()), commands.at(i));
        for (QAction* a : bar->actions())
            QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
    }

    // Quick-access toolbar above the tabs, its menus and their commands.
    QToolBar* quick = r->brziPristup();
    QVERIFY(r->layout()->indexOf(quick) >= 0);
    QVERIFY(r->layout()->indexOf(quick) < r->layout()->indexOf(r->kartice()));
    QCOMPARE(captions(quick->actions()),
             (QStringList{QStringLiteral("Export artikla"), QStringLiteral("Import podataka"), QStringLiteral("Ispis"),
                          QStringLiteral("Alati"), QStringLiteral("Pomoć")}));
    const QList<QStringList> menus = {
        {u"Export artikla u Excel"_qs, u"Export korisnika u Excel"_qs, u"Export kategorija u Excel"_qs, u"Export artikla u XML"_qs,
         u"Export korisnika u XML"_qs, u"Korisnički prilagođen export"_qs, u"Export ostalih tabela"_qs},
        {u"Import artikla iz Excela"_qs, u"Import kategorija iz Excela"_qs, u"Import naziva slika iz Excela"_qs,
         u"Import opisa artikla iz Excela"_qs, u"Import SEO artikla iz Excela"_qs, u"Import Newsletter korisnika"_qs,
         QStringLiteral("Dodavanje slika putem URL-a")},
        {QStringLiteral("Ispis neaktivnih artikala"), QStringLiteral("Ispis artikala kojih nema na skladištu")},
        {QStringLiteral("Obriši cache komponenti"), QStringLiteral("Obrada podataka"),
         QStringLiteral("Kreiraj index pretrage")},
        {QStringLiteral("Pomoć")},
    };
    for (int i = 0; i < menus.size(); ++i) {
        QMenu* menu = quick->actions().at(i)->menu();
        QVERIFY(menu);
        QCOMPARE(captions(menu->actions()), menus.at(i));
    }
    // The help menu's "Pomoć" is the ribbon's command itself.
    QCOMPARE(quick->actions().at(4)->menu()->actions().at(0), r->akcija(QStringLiteral("BPomoc")));

    // Every command is registered in the window, so that the data modules can switch it;
    // "Web Browser" is reachable only as a command, never on a visible tab.
    for (const shell::Naredba& n : w.naredbe().sve()) {
        QVERIFY2(w.command(n.stavka), qPrintable(n.stavka));
        QCOMPARE(w.command(n.stavka), r->akcija(n.stavka));
    }
    for (int i = 0; i < r->kartice()->count(); ++i)
        QVERIFY(!r->traka(i)->actions().contains(r->akcija(QStringLiteral("GWeb"))));
}

void TstShell::everyRibbonCommandHasItsOwnRightsRow()
{
    // The help-context number is the key of the command's rights row: two commands sharing one
    // would share their rights, and a number missing from the menu catalogue gives nobody,
    // not even the first administrator, the right to the command.
    Trgovina shop;
    QSet<int> catalogue;
    shop.izvrsi([&](db::Connection& c) {
        const db::ResultSet rows = c.query(QStringLiteral("SELECT Idg FROM Menu"));
        for (int i = 0; i < rows.size(); ++i)
            catalogue.insert(rows.value(i, QStringLiteral("Idg")).toInt());
    });

    shell::Naredbe table;
    QHash<int, QString> seen;
    QSet<QString> tabNames;
    for (const shell::Naredba& n : table.sve()) {
        if (n.tok == shell::Tok::Modul) {
            QVERIFY2(n.pomoc > 0, qPrintable(n.stavka));
            QVERIFY2(!n.kartica.isEmpty(), qPrintable(n.stavka));
        }
        if (!n.tab.isEmpty()) {
            QVERIFY2(!tabNames.contains(n.tab), qPrintable(n.tab));
            tabNames.insert(n.tab);
        }
        if (n.pomoc < 0)
            continue;
        if (n.tok != shell::Tok::Izbornik || n.stavka == QLatin1String("GumbExporti")
            || n.stavka == QLatin1String("GumbImporti")) {
            QVERIFY2(catalogue.contains(n.pomoc), qPrintable(n.stavka));
        }
        // Only an import menu command may share the import menu's number.
        if (seen.contains(n.pomoc))
            QVERIFY2(n.izbornik == seen.value(n.pomoc), qPrintable(n.stavka + QStringLiteral(" / ") + seen.value(n.pomoc)));
        else
            seen.insert(n.pomoc, n.stavka);
    }
}

// Every picture of a group has the group's size, and a disabled command's picture is grey.
void TstShell::ribbonPicturesOneSizeGreyWhenDisabled()
{
    TFGlavna w;
    shell::Ribbon* r = w.ribbon();
    QList<QToolBar*> bars{r->brziPristup()};
    for (int i = 0; i < r->kartice()->count(); ++i)
        bars << r->traka(i);

    // Light grey: no colour and no dark ink.
    auto grey = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() >= 64 && (c.red() != c.green() || c.green() != c.blue() || c.red() < 140))
                    return false;
            }
        return true;
    };
    for (QToolBar* bar : bars) {
        const QSize size = bar->iconSize();
        for (QAction* a : bar->actions()) {
            const QString what = bar->objectName() + QStringLiteral(" / ") + a->text();
            // What the tool button paints: the picture at the bar's size, in its mode.
            const QPixmap normal = a->icon().pixmap(size, 1.0, QIcon::Normal);
            const QPixmap disabled = a->icon().pixmap(size, 1.0, QIcon::Disabled);
            QVERIFY2(normal.size() == size, qPrintable(what));
            QVERIFY2(disabled.size() == size, qPrintable(what));
            QVERIFY2(grey(disabled.toImage()), qPrintable(what));
            QVERIFY2(disabled.toImage() != normal.toImage(), qPrintable(what));
        }
    }

    // A disabled command's button has no dark ink, neither in its text nor in its picture.
    auto ink = [](QWidget* button) {
        const QImage image = button->grab().toImage();
        qint64 dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    r->kartice()->setCurrentIndex(1);
    QAction* sekcije = r->akcija(QStringLiteral("GSekcije"));
    QVERIFY(!sekcije->isEnabled());
    QWidget* button = r->traka(1)->widgetForAction(sekcije);
    const qint64 disabledInk = ink(button);
    w.postaviAkciju(QStringLiteral("GSekcije"), [](ui::Kontekst&) {});
    w.setDatabaseCommandsEnabled(true, false);
    QVERIFY(sekcije->isEnabled());
    const qint64 enabledInk = ink(button);
    QVERIFY2(disabledInk * 20 < enabledInk, qPrintable(QStringLiteral("%1 / %2").arg(disabledInk).arg(enabledInk)));
}

void TstShell::commandEnabling_data()
{
    // plug: 0 nothing built, 1 a form, 2 a work. Enabled at start, after login, after the
    // database closed; shown after login.
    QTest::addColumn<QString>("stavka");
    QTest::addColumn<int>("plug");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("login");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("shown");

    QTest::newRow("Pregled artikla") << "GArtikli" << 1 << false << true << true << true << true;
    QTest::newRow("Kategorije not built") << "GKategorije" << 0 << false << false << false << false << true;
    QTest::newRow("Kontrolna ploča") << "GKontrolna" << 1 << false << false << true << false << true;
    QTest::newRow("Narudžbe not built") << "dxNarudzbe" << 0 << false << false << false << false << true;
    QTest::newRow("Podaci o tvrtki (modal)") << "GTvrtka" << 1 << false << false << true << false << true;
    QTest::newRow("Zatvori bazu only with a database") << "GCloseDB" << 0 << false << false << true << false << true;
    QTest::newRow("Pomoć") << "BPomoc" << 2 << false << true << true << true << true;
    QTest::newRow("Nadogradnja programa") << "BNadogradnja" << 2 << false << false << true << false << true;
    QTest::newRow("Log Info for a user") << "BLogInfo" << 1 << false << false << false << false << false;
    QTest::newRow("Log Info for an administrator") << "BLogInfo" << 1 << true << false << true << false << true;
    QTest::newRow("AI asistent waits for Pregled artikla") << "BGPT" << 1 << true << false << false << false << false;
    QTest::newRow("Obriši cache komponenti") << "BObrisiCache" << 2 << false << false << true << false << true;
    QTest::newRow("Dodavanje slika waits for the articles") << "GSlikeUrl" << 2 << false << false << false << false
                                                             << true;
}

void TstShell::commandEnabling()
{
    QFETCH(QString, stavka);
    QFETCH(int, plug);
    QFETCH(bool, admin);
    QFETCH(bool, start);
    QFETCH(bool, login);
    QFETCH(bool, closed);
    QFETCH(bool, shown);

    TFGlavna w;
    QAction* a = w.ribbon()->akcija(stavka);
    QVERIFY(a);
    if (plug == 1)
        QVERIFY(w.postaviFormu(stavka, [](ui::Kontekst&) { return new QWidget; }));
    else if (plug == 2)
        QVERIFY(w.postaviAkciju(stavka, [](ui::Kontekst&) {}));
    if (plug == 0 && stavka != QLatin1String("GCloseDB"))
        QCOMPARE(a->toolTip(), QStringLiteral("Još nije dostupno"));
    else
        QVERIFY(a->toolTip() != QStringLiteral("Još nije dostupno"));

    QCOMPARE(a->isEnabled(), start);
    w.setDatabaseCommandsEnabled(true, admin);
    QCOMPARE(a->isEnabled(), login);
    QCOMPARE(a->isVisible(), shown);
    // The data modules' own switch cannot enable a command that is not built.
    if (plug == 0) {
        w.setCommandEnabled(stavka, true);
        QCOMPARE(a->isEnabled(), stavka == QLatin1String("GCloseDB"));
    }
    w.setDatabaseCommandsEnabled(false, false);
    QCOMPARE(a->isEnabled(), closed);
    if (stavka == QLatin1String("BLogInfo") || stavka == QLatin1String("BGPT"))
        QVERIFY(!a->isVisible());
}

void TstShell::quickAccessMenusFollowTheirCommands()
{
    TFGlavna w;
    QAction* help = w.ribbon()->akcija(QStringLiteral("GumbPomoc"));
    QAction* import = w.ribbon()->akcija(QStringLiteral("GumbImporti"));
    QAction* exportMenu = w.ribbon()->akcija(QStringLiteral("GumbExporti"));
    QAction* slike = w.ribbon()->akcija(QStringLiteral("GSlikeUrl"));

    // A menu whose commands are not built stays disabled, also after login; the tools and
    // help menus have their commands.
    w.setDatabaseCommandsEnabled(true, true);
    w.setCommandEnabled(QStringLiteral("IspisNeaktivnih"), true);
    QVERIFY(!w.ribbon()->akcija(QStringLiteral("GumbIspis"))->isEnabled());
    QVERIFY(w.ribbon()->akcija(QStringLiteral("GumbAlati"))->isEnabled());
    QVERIFY(w.ribbon()->akcija(QStringLiteral("GumbPomoc"))->isEnabled());

    // The help menu is enabled from the start once "Pomoć" can do something, and runs it.
    w.setDatabaseCommandsEnabled(false, false);
    int pomoc = 0;
    w.postaviAkciju(QStringLiteral("BPomoc"), [&pomoc](ui::Kontekst&) { ++pomoc; });
    QVERIFY(help->isEnabled());
    help->menu()->actions().at(0)->trigger();
    QCOMPARE(pomoc, 1);

    // Import: the menu needs the import right (set by the data modules) and a command in it.
    w.postaviAkciju(QStringLiteral("GSlikeUrl"), [](ui::Kontekst&) {});
    w.setCommandEnabled(QStringLiteral("GumbImporti"), true);
    QVERIFY(!import->isEnabled());
    w.setCommandEnabled(QStringLiteral("GSlikeUrl"), true);
    QVERIFY(slike->isEnabled());
    QVERIFY(import->isEnabled());
    w.setCommandEnabled(QStringLiteral("GumbImporti"), false);
    QVERIFY(!import->isEnabled());
    w.setCommandEnabled(QStringLiteral("GumbImporti"), true);
    w.setDatabaseCommandsEnabled(false, false);
    QVERIFY(!slike->isEnabled());
    QVERIFY(!import->isEnabled());

    // Export holds no command yet: the right alone does not enable it.
    w.setCommandEnabled(QStringLiteral("GumbExporti"), true);
    QVERIFY(!exportMenu->isEnabled());
    QCOMPARE(exportMenu->toolTip(), QStringLiteral("Još nije dostupno"));
}

// --- connecting, login, rights ------------------------------------------------------------

void TstShell::firstCommandConnectsAndOpensTabsOnce()
{
    Trgovina shop;
    Glavna w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    int artikli = 0, kontrolna = 0;
    w.postaviFormu(QStringLiteral("GArtikli"), probnaForma(QStringLiteral("Pregled artikla"), &artikli));
    w.postaviFormu(QStringLiteral("GKontrolna"), probnaForma(QStringLiteral("Kontrolna ploča"), &kontrolna));
    QVERIFY(!w.ribbon()->akcija(QStringLiteral("GKontrolna"))->isEnabled());
    QVERIFY(!w.ribbon()->akcija(QStringLiteral("GCloseDB"))->isEnabled());
    QVERIFY(!w.bazaOtvorena());

    // The first database command shows the connect dialog, which logs in once.
    Spajanje sp(shop.file, QStringLiteral("admin"), kAdminLozinka);
    klikni(w, QStringLiteral("GArtikli"));
    QCOMPARE(sp.prikazan, 1);
    QCOMPARE(sp.poruke, QStringList());
    QCOMPARE(w.upozorenja, QStringList());
    QVERIFY(w.bazaOtvorena());
    QCOMPARE(w.session().UserNaziv, QStringLiteral("admin"));
    QCOMPARE(w.session().UserAdmin, 1);
    QCOMPARE(w.session().NazivKonekcije, QStringLiteral("Test trgovina"));
    QCOMPARE(w.prijave, QList<int>{0});
    QCOMPARE(w.session().flag(0), 1);
    QVERIFY(!w.FData->Sifre->isOpen());       // the login reads no article-code list
    QCOMPARE(w.session().FlagSifra, 0);       // the command's flag is reset at its end
    QCOMPARE(w.tabovi(), QStringList{QStringLiteral("FOnline")});
    QCOMPARE(w.GPage->tabText(0), QStringLiteral("Pregled artikla"));
    QCOMPARE(artikli, 1);
    QCOMPARE(w.stanje().FormaOnline, 1);

    // Reading the shop parameters enabled the database commands; "Log Info" is shown to an administrator.
    QVERIFY(w.ribbon()->akcija(QStringLiteral("GKontrolna"))->isEnabled());
    QVERIFY(w.ribbon()->akcija(QStringLiteral("BLogInfo"))->isVisible());

    // The next module: no dialog, one login for its tag, its own tab.
    klikni(w, QStringLiteral("GKontrolna"));
    QCOMPARE(sp.prikazan, 1);
    QCOMPARE(w.prijave, (QList<int>{0, 60}));
    QCOMPARE(w.tabovi(), (QStringList{QStringLiteral("FOnline"), QStringLiteral("FDashBoard")}));
    QCOMPARE(w.GPage->currentIndex(), 1);

    // A second click brings the open tab to the front: no new form, tab or login.
    w.GPage->setCurrentIndex(0);
    klikni(w, QStringLiteral("GKontrolna"));
    QCOMPARE(kontrolna, 1);
    QCOMPARE(w.GPage->count(), 2);
    QCOMPARE(w.GPage->currentIndex(), 1);
    QCOMPARE(w.prijave, (QList<int>{0, 60}));
    QCOMPARE(w.upozorenja, QStringList());

    if (qEnvironmentVariableIsSet("QEL_TEST_SHOT"))
        w.grab().save(qEnvironmentVariable("QEL_TEST_SHOT"));

    // "Zatvori bazu" asks first; No keeps everything.
    w.odgovor = false;
    klikni(w, QStringLiteral("GCloseDB"));
    QCOMPARE(w.pitanja, QStringList{QStringLiteral("Želite li zatvoriti bazu?")});
    QVERIFY(w.bazaOtvorena());
    QCOMPARE(w.GPage->count(), 2);

    // Yes: the program is as before login.
    w.odgovor = true;
    klikni(w, QStringLiteral("GCloseDB"));
    QVERIFY(!w.bazaOtvorena());
    QCOMPARE(w.GPage->count(), 0);
    QVERIFY(w.GPage->isHidden());
    for (int tag : data::Session::ModuleTags)
        QCOMPARE(w.session().flag(tag), 0);
    QCOMPARE(w.session().KojiTag, 0);
    QCOMPARE(w.session().FlagSifra, 0);
    QVERIFY(!w.ribbon()->akcija(QStringLiteral("GKontrolna"))->isEnabled());
    QVERIFY(!w.ribbon()->akcija(QStringLiteral("BLogInfo"))->isVisible());
    QVERIFY(w.ribbon()->akcija(QStringLiteral("GArtikli"))->isEnabled());
    QVERIFY(!w.ribbon()->akcija(QStringLiteral("GCloseDB"))->isEnabled());

    // The next command connects and logs in again.
    klikni(w, QStringLiteral("GArtikli"));
    QCOMPARE(sp.prikazan, 2);
    QCOMPARE(w.prijave, (QList<int>{0, 60, 0}));
    QCOMPARE(w.tabovi(), QStringList{QStringLiteral("FOnline")});

    // Closing the main window closes the database.
    QVERIFY(w.close());
    QVERIFY(!w.bazaOtvorena());
    QCOMPARE(w.GPage->count(), 0);
}

void TstShell::newUserIsOfferedTheDemoShop()
{
    const QString file = TFGlavna::demoDatoteka();
    QVERIFY(file.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')));
    QVERIFY(!QFile::exists(file));
    const QString lozinka = QStringLiteral("Moja-demo-lozinka-9");

    Glavna w;
    int artikli = 0;
    w.postaviFormu(QStringLiteral("GArtikli"), probnaForma(QStringLiteral("Pregled artikla"), &artikli));

    // The user types as the cursor goes: the administrator's name, the password twice, the
    // "remember" box, Enter.
    bool ponuden = false;
    QStringList fokus;
    Spajanje sp({}, {}, {});
    sp.radnja = [&](shell::TFConnect* dlg) {
        ponuden = Spajanje::polje<QGroupBox>(dlg, "demoPanel")->isVisible();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        auto here = [dlg] { return dlg->focusWidget(); };
        fokus << here()->objectName();
        QTest::keyClick(here(), Qt::Key_Backtab);
        fokus << here()->objectName();
        QTest::keyClicks(here(), QStringLiteral("vlasnik"));
        QTest::keyClick(here(), Qt::Key_Tab);
        QTest::keyClicks(here(), lozinka);
        QTest::keyClick(here(), Qt::Key_Tab);
        QTest::keyClicks(here(), lozinka);
        QTest::keyClick(here(), Qt::Key_Tab);
        fokus << here()->objectName();
        QTest::keyClick(here(), Qt::Key_Space);
        QTest::keyClick(here(), Qt::Key_Return);
    };
    w.izvrsiNaredbu(QStringLiteral("GArtikli"));

    QVERIFY(ponuden);
    QCOMPARE(fokus, (QStringList{QStringLiteral("demoLozinka"), QStringLiteral("demoAdmin"), QStringLiteral("demoZapamti")}));
    QCOMPARE(sp.prikazan, 1);
    QCOMPARE(sp.poruke, QStringList());
    QCOMPARE(w.upozorenja, QStringList());
    QVERIFY(QFile::exists(file));
    QVERIFY(w.bazaOtvorena());
    // Created, connected and logged in once, without another click.
    QCOMPARE(w.prijave, QList<int>{0});
    QCOMPARE(w.session().UserNaziv, QStringLiteral("vlasnik"));
    QCOMPARE(w.session().UserAdmin, 1);
    QCOMPARE(w.tabovi(), QStringList{QStringLiteral("FOnline")});

    // The chosen password is stored as a salted hash, and not in the settings file.
    const QString stored =
        w.FData->Baza.scalar(QStringLiteral("SELECT Lozinka FROM Users WHERE Naziv = ?"), {QStringLiteral("vlasnik")})
            .toString();
    QVERIFY(common::jeHashLozinke(stored));
    QVERIFY(!stored.contains(lozinka));
    QFile settings(shell::placementFilePath());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll();
    QVERIFY(text.contains("Demo trgovina"));
    QVERIFY(!text.contains(lozinka.toUtf8()));
}

void TstShell::rightsOfCommands_data()
{
    QTest::addColumn<QString>("stavka");
    QTest::addColumn<QString>("korisnik");
    QTest::addColumn<int>("pomoc");          // ana's rights row for this number; -1: none
    QTest::addColumn<shell::Prava>("prava");
    QTest::addColumn<bool>("otvara");
    QTest::addColumn<bool>("bazaOstaje");

    const shell::Prava ulaz{1, 0, 0, 0};
    const shell::Prava ulazIzmjena{1, 0, 1, 0};
    const shell::Prava sve{1, 1, 1, 1};
    const QString ana = QStringLiteral("ana");
    const QString admin = QStringLiteral("admin");
    QTest::newRow("Reklame with the enter right") << "GBanneri" << ana << 32 << ulaz << true << true;
    QTest::newRow("Kategorije needs the change right") << "GKategorije" << ana << 29 << ulaz << false << true;
    QTest::newRow("Kategorije with enter and change") << "GKategorije" << ana << 29 << ulazIzmjena << true << true;
    QTest::newRow("Parametri (marketing) needs the change right") << "GMarParametri" << ana << 23 << ulaz << false << true;
    QTest::newRow("Korisnici without a rights row") << "dxKorisnici" << ana << -1 << shell::Prava{} << false << true;
    QTest::newRow("enter right of another command") << "dxKorisnici" << ana << 2 << sve << false << true;
    QTest::newRow("Parametri trgovine is for administrators") << "GParametri" << ana << 4 << sve << false << true;
    QTest::newRow("Parametri trgovine for an administrator") << "GParametri" << admin << -1 << shell::Prava{} << true << true;
    QTest::newRow("Uredi ispis for a user with the enter right") << "GReport" << ana << 34 << ulaz << false << true;
    QTest::newRow("FTP Client for an administrator") << "BFtp" << admin << -1 << shell::Prava{} << true << true;
    QTest::newRow("Log Info for a user") << "BLogInfo" << ana << -1 << shell::Prava{} << false << true;
    QTest::newRow("Log Info for an administrator") << "BLogInfo" << admin << -1 << shell::Prava{} << true << true;
    QTest::newRow("Obrada podataka for a user") << "BObradaPodataka" << ana << -1 << shell::Prava{} << false << true;
    QTest::newRow("Pregled artikla refused closes the database") << "GArtikli" << ana << -1 << shell::Prava{} << false
                                                                 << false;
    QTest::newRow("Pregled artikla with the enter right") << "GArtikli" << ana << 28 << ulaz << true << true;
}

void TstShell::rightsOfCommands()
{
    QFETCH(QString, stavka);
    QFETCH(QString, korisnik);
    QFETCH(int, pomoc);
    QFETCH(shell::Prava, prava);
    QFETCH(bool, otvara);
    QFETCH(bool, bazaOstaje);

    Trgovina shop;
    if (pomoc >= 0)
        shop.pravo(pomoc, prava);
    Glavna w;
    const shell::Naredba* n = w.naredbe().nadji(stavka);
    QVERIFY(n);
    int napravljeno = 0;
    if (n->tok == shell::Tok::Modul || !n->klasa.isEmpty())
        w.postaviFormu(stavka, n->tab.isEmpty() ? probniDijalog(&napravljeno)
                                                : probnaForma(QStringLiteral("Probna forma"), &napravljeno));
    else
        w.postaviAkciju(stavka, [&napravljeno](ui::Kontekst&) { ++napravljeno; });

    // Logged in first (also what the commands without the prologue need).
    Spajanje sp(shop.file, korisnik, korisnik == QLatin1String("admin") ? kAdminLozinka : kAnaLozinka);
    w.PrikaziSpajanje();
    QVERIFY(w.bazaOtvorena());
    QCOMPARE(w.upozorenja, QStringList());

    w.izvrsiNaredbu(stavka);
    QCOMPARE(napravljeno, otvara ? 1 : 0);
    QCOMPARE(w.upozorenja, otvara ? QStringList() : QStringList{kNemaPrava});
    QCOMPARE(w.bazaOtvorena(), bazaOstaje);
    QCOMPARE(w.GPage->count(), otvara && !n->tab.isEmpty() ? 1 : 0);
    if (otvara && korisnik == QLatin1String("ana")) {
        // The form gets the rights of its own command.
        QCOMPARE(w.PravaNaredbe.Ulaz, prava.Ulaz);
        QCOMPARE(w.PravaNaredbe.Izmjeni, prava.Izmjeni);
        QCOMPARE(w.PravaNaredbe.Dodaj, prava.Dodaj);
    }
    QCOMPARE(sp.prikazan, 1);
}

void TstShell::rightsAreCheckedAgainForAnOpenTab()
{
    Trgovina shop;
    shop.pravo(29, shell::Prava{1, 0, 1, 0});
    Glavna w;
    int napravljeno = 0;
    w.postaviFormu(QStringLiteral("GKategorije"), probnaForma(QStringLiteral("Kategorije"), &napravljeno));
    Spajanje sp(shop.file, QStringLiteral("ana"), kAnaLozinka);
    w.izvrsiNaredbu(QStringLiteral("GKategorije"));
    QCOMPARE(w.tabovi(), QStringList{QStringLiteral("FKategorije")});

    // The administrator takes the right away while the tab is open: the command refuses.
    shop.izvrsi([](db::Connection& c) {
        c.execute(QStringLiteral("UPDATE UserMenu SET Izmjeni = 0 WHERE UserId = (SELECT Id FROM Users WHERE Naziv = 'ana')"));
    });
    w.izvrsiNaredbu(QStringLiteral("GKategorije"));
    QCOMPARE(w.upozorenja, QStringList{kNemaPrava});
    QCOMPARE(napravljeno, 1);
    QCOMPARE(w.GPage->count(), 1);
}

void TstShell::oneLoginPerModuleTag()
{
    Trgovina shop;
    Glavna w;
    w.kreirajDataModule();
    // One dataset of each module, opened by that module's login.
    db::Dataset korisnici(&w.FData->Baza, QStringLiteral("TstKorisnici"));
    korisnici.sql(QStringLiteral("SELECT 1 AS x")).tag(50);
    db::Dataset narudzbe(&w.FData->Baza, QStringLiteral("TstNarudzbe"));
    narudzbe.sql(QStringLiteral("SELECT 2 AS x")).tag(55);
    int n = 0;
    for (const char* s : {"dxKorisnici", "dxNarudzbe", "GMarNewsletter"})
        w.postaviFormu(QLatin1String(s), probnaForma(QLatin1String(s), &n));

    Spajanje sp(shop.file, QStringLiteral("admin"), kAdminLozinka);
    w.izvrsiNaredbu(QStringLiteral("dxKorisnici"));
    QCOMPARE(w.prijave, QList<int>{50});   // the connect dialog's login, none after it
    QVERIFY(korisnici.isOpen());
    QVERIFY(!narudzbe.isOpen());

    w.izvrsiNaredbu(QStringLiteral("dxNarudzbe"));
    QCOMPARE(w.prijave, (QList<int>{50, 55}));
    QVERIFY(narudzbe.isOpen());

    // "Newsletter korisnici" logs in on every use, with the tag of the command before it.
    narudzbe.close();
    w.izvrsiNaredbu(QStringLiteral("GMarNewsletter"));
    QCOMPARE(w.prijave, (QList<int>{50, 55, 55}));
    QVERIFY(narudzbe.isOpen());
    QCOMPARE(w.session().KojiTag, 55);

    // A module used before: its tab comes to the front, no login.
    w.izvrsiNaredbu(QStringLiteral("dxKorisnici"));
    QCOMPARE(w.prijave, (QList<int>{50, 55, 55}));
    QCOMPARE(w.GPage->currentIndex(), 0);

    korisnici.close();
    w.izvrsiNaredbu(QStringLiteral("GMarNewsletter"));
    QCOMPARE(w.prijave, (QList<int>{50, 55, 55, 50}));
    QVERIFY(korisnici.isOpen());
    QCOMPARE(w.GPage->count(), 3);
    QCOMPARE(w.upozorenja, QStringList());
    QCOMPARE(sp.prikazan, 1);
}

void TstShell::aiAssistantFollowsPregledArtikla_data()
{
    QTest::addColumn<int>("gpt");
    QTest::addColumn<QString>("korisnik");
    QTest::addColumn<bool>("shown");
    QTest::newRow("AI on, administrator") << 1 << "admin" << true;
    QTest::newRow("AI on, user") << 1 << "ana" << false;
    QTest::newRow("AI off, administrator") << 0 << "admin" << false;
}

void TstShell::aiAssistantFollowsPregledArtikla()
{
    QFETCH(int, gpt);
    QFETCH(QString, korisnik);
    QFETCH(bool, shown);

    Trgovina shop;
    shop.pravo(28, shell::Prava{1, 0, 0, 0});
    shop.izvrsi([gpt](db::Connection& c) { c.execute(QStringLiteral("UPDATE Parametri SET GPT = ?"), {gpt}); });
    Glavna w;
    int n = 0;
    w.postaviFormu(QStringLiteral("GArtikli"), probnaForma(QStringLiteral("Pregled artikla"), &n));
    w.postaviFormu(QStringLiteral("BGPT"), probnaForma(QStringLiteral("AI asistent"), &n));
    QAction* ai = w.ribbon()->akcija(QStringLiteral("BGPT"));

    Spajanje sp(shop.file, korisnik, korisnik == QLatin1String("admin") ? kAdminLozinka : kAnaLozinka);
    w.izvrsiNaredbu(QStringLiteral("GArtikli"));
    QCOMPARE(w.tabovi(), QStringList{QStringLiteral("FOnline")});
    QCOMPARE(ai->isVisible(), shown);
    QCOMPARE(ai->isEnabled(), shown);

    w.ZatvaranjeBaze();
    QVERIFY(!ai->isVisible());
    QVERIFY(!ai->isEnabled());
}

void TstShell::articleMenusFollowTheUsersRights_data()
{
    QTest::addColumn<bool>("importRight");
    QTest::newRow("import right") << true;
    QTest::newRow("no import right") << false;
}

void TstShell::articleMenusFollowTheUsersRights()
{
    QFETCH(bool, importRight);
    Trgovina shop;
    shop.pravo(17, shell::Prava{1, 1, 1, 1});   // some other command's row
    if (importRight)
        shop.pravo(46, shell::Prava{1, 0, 0, 0});
    Glavna w;
    w.postaviAkciju(QStringLiteral("GSlikeUrl"), [](ui::Kontekst&) {});
    QVERIFY(!w.hasRight(46));   // nobody logged in

    // The login opens the articles, whose opening asks for the import right.
    Spajanje sp(shop.file, QStringLiteral("ana"), kAnaLozinka);
    w.PrikaziSpajanje();
    QVERIFY(w.bazaOtvorena());
    QVERIFY(w.ribbon()->akcija(QStringLiteral("GSlikeUrl"))->isEnabled());
    QCOMPARE(w.ribbon()->akcija(QStringLiteral("GumbImporti"))->isEnabled(), importRight);

    // Asking leaves the rights of the command checked last as they were.
    w.prijava()->ProvjeriPravo(17, w.session().Iduser);
    QCOMPARE(w.hasRight(46), importRight);
    QCOMPARE(w.hasRight(45), false);
    QCOMPARE(w.session().VUlaz, 1);
    QCOMPARE(w.session().VObrisi, 1);
}

// The administrator logs in through "Pregled artikla": the export and import menus and
// "Export ostalih tabela" are there at once, and go when the database closes.
void TstShell::exportAndImportMenusAfterTheLogin()
{
    Trgovina shop;
    Glavna w;
    int artikli = 0;
    w.postaviFormu(QStringLiteral("GArtikli"), probnaForma(QStringLiteral("Pregled artikla"), &artikli));
    Spajanje sp(shop.file, QStringLiteral("admin"), kAdminLozinka);
    // The exchange screens plugged in as the program plugs its own.
    for (const QString& n : {u"GExportArtikliXls"_qs, u"GImportArtikli"_qs, u"GExportTable"_qs, u"GSlikeUrl"_qs})
        QVERIFY(w.postaviAkciju(n, [](ui::Kontekst&) {}));
    const QStringList naredbe{u"GumbExporti"_qs, u"GumbImporti"_qs, u"GExportTable"_qs, u"GSlikeUrl"_qs};
    for (const QString& n : naredbe) QVERIFY2(!w.ribbon()->akcija(n)->isEnabled(), qPrintable(n));

    w.izvrsiNaredbu(QStringLiteral("GArtikli"));
    QVERIFY(w.bazaOtvorena());
    QCOMPARE(artikli, 1);
    for (const QString& n : naredbe) QVERIFY2(w.ribbon()->akcija(n)->isEnabled(), qPrintable(n));

    w.odgovor = true;
    w.izvrsiNaredbu(QStringLiteral("GCloseDB"));
    QVERIFY(!w.bazaOtvorena());
    for (const QString& n : naredbe) QVERIFY2(!w.ribbon()->akcija(n)->isEnabled(), qPrintable(n));
}

void TstShell::commandsThatEndEarly()
{
    Trgovina shop;
    Glavna w;
    int kontrolna = 0;
    w.postaviFormu(QStringLiteral("GKontrolna"), probnaForma(QStringLiteral("Kontrolna ploča"), &kontrolna));

    // "Odustani" in the connect dialog: the command ends without a word.
    {
        Spajanje sp(shop.file, QStringLiteral("admin"), kAdminLozinka);
        sp.odustani = true;
        w.izvrsiNaredbu(QStringLiteral("GKontrolna"));
        QCOMPARE(sp.prikazan, 1);
        QCOMPARE(kontrolna, 0);
        QVERIFY(!w.bazaOtvorena());
        QCOMPARE(w.upozorenja + w.obavijesti + sp.poruke, QStringList());
    }
    // A wrong password: the login says so, the dialog stays for another try, the command ends.
    {
        Spajanje sp(shop.file, QStringLiteral("admin"), QStringLiteral("pogresna"));
        w.izvrsiNaredbu(QStringLiteral("GKontrolna"));
        QCOMPARE(w.upozorenja, QStringList{QStringLiteral("Upisali ste pogrešno korisničko ime i/ili lozinku!")});
        QCOMPARE(kontrolna, 0);
        QVERIFY(!w.bazaOtvorena());
        QCOMPARE(w.GPage->count(), 0);
        w.upozorenja.clear();
    }
    // A file that is not a shop database is refused with a word, and left as it was.
    {
        const QString tudja = shop.dir.filePath(QStringLiteral("tudja.db"));
        {
            db::Connection c(QStringLiteral("tst-shell-tudja"));
            db::ConnectionParams p;
            p.file = tudja;
            p.create = true;
            c.open(p);
            c.execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
            c.execute(QStringLiteral("CREATE TABLE Biljeske (Tekst TEXT)"));
            c.close();
        }
        QFile f(tudja);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray prije = f.readAll();
        f.close();

        Spajanje sp(tudja, QStringLiteral("admin"), kAdminLozinka);
        w.izvrsiNaredbu(QStringLiteral("GKontrolna"));
        QCOMPARE(w.upozorenja, QStringList{QStringLiteral("Datoteka %1 nije baza ovog programa. Odaberite datoteku baze trgovine.")
                                               .arg(QDir::toNativeSeparators(tudja))});
        QCOMPARE(kontrolna, 0);
        QVERIFY(!w.bazaOtvorena());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), prije);
        QVERIFY(!QFile::exists(tudja + QStringLiteral("-wal")));
        w.upozorenja.clear();
    }
    // The entry command without its list still connects and logs in, then says the list is not there.
    {
        Spajanje sp(shop.file, QStringLiteral("admin"), kAdminLozinka);
        w.izvrsiNaredbu(QStringLiteral("GArtikli"));
        QCOMPARE(sp.prikazan, 1);
        QVERIFY(w.bazaOtvorena());
        QCOMPARE(w.obavijesti.size(), 1);
        QVERIFY(w.obavijesti.first().contains(QStringLiteral("Pregled artikala još nije dostupan")));
        QCOMPARE(w.upozorenja, QStringList());
        w.obavijesti.clear();
        w.ZatvaranjeBaze();
    }
    // A command whose screen is not built says so and connects to nothing.
    {
        Spajanje sp(shop.file, QStringLiteral("admin"), kAdminLozinka);
        w.izvrsiNaredbu(QStringLiteral("dxNarudzbe"));
        QCOMPARE(w.obavijesti, QStringList{QStringLiteral("Još nije dostupno")});
        QCOMPARE(sp.prikazan, 0);
        w.obavijesti.clear();
    }
    // A database error while the form is made is shown with its message; a silent abort is not.
    // Either way the command's FlagSifra is reset.
    Spajanje sp(shop.file, QStringLiteral("admin"), kAdminLozinka);
    w.postaviFormu(QStringLiteral("GArtikli"), [](ui::Kontekst&) -> QWidget* {
        throw db::DbError(QStringLiteral("Tablica Artikli nije dostupna."));
    });
    w.izvrsiNaredbu(QStringLiteral("GArtikli"));
    QVERIFY(w.bazaOtvorena());
    QCOMPARE(w.upozorenja, QStringList{QStringLiteral("Tablica Artikli nije dostupna.")});
    QCOMPARE(w.session().FlagSifra, 0);

    w.upozorenja.clear();
    w.postaviFormu(QStringLiteral("GArtikli"), [](ui::Kontekst& g) -> QWidget* {
        g.session().FlagSifra = 1;   // as if the login wanted it again
        throw db::Abort();
    });
    w.izvrsiNaredbu(QStringLiteral("GArtikli"));
    QCOMPARE(w.upozorenja + w.obavijesti, QStringList());
    QCOMPARE(w.session().FlagSifra, 0);
    QCOMPARE(w.GPage->count(), 0);
    QCOMPARE(sp.prikazan, 1);
}

// --- program start ------------------------------------------------------------------------

void TstShell::singleInstance()
{
    const QString ime = QStringLiteral("QelWebTrgovinaTest%1").arg(QCoreApplication::applicationPid());
    auto prva = std::make_unique<shell::JednaInstanca>(ime);
    QVERIFY(prva->prva());
    QSignalSpy podizanje(prva.get(), &shell::JednaInstanca::podizanje);

    // A second start finds the first and asks it for its window.
    {
        shell::JednaInstanca druga(ime);
        QVERIFY(!druga.prva());
        QVERIFY(druga.zatraziPodizanje());
        QTRY_COMPARE(podizanje.count(), 1);
    }
    // The first instance's window comes back from the task bar.
    QWidget prozor;
    prozor.showMinimized();
    QTRY_VERIFY(prozor.isMinimized());
    shell::podigniProzor(&prozor);
    QVERIFY(!prozor.isMinimized());
    QVERIFY(prozor.isVisible());

    // When the first instance ends, the next start is a first one again.
    prva.reset();
    shell::JednaInstanca treca(ime);
    QVERIFY(treca.prva());
    shell::JednaInstanca cetvrta(ime);
    QVERIFY(!cetvrta.prva());
}

void TstShell::settingsLanguageAndFolders_data()
{
    QTest::addColumn<QByteArray>("ini");   // QEL.ini; empty: no file
    QTest::addColumn<int>("lcid");
    QTest::addColumn<QLocale::Language>("jezik");
    QTest::addColumn<QString>("datoteka");
    QTest::addColumn<QString>("logo");

    QTest::newRow("no QEL.ini") << QByteArray() << 1050 << QLocale::Croatian << "Croatian.ini" << "";
    QTest::newRow("LCID and logo") << QByteArray("[Tvrtka]\nLogo=/srv/qel/logo.png\n[Lang]\nLanguage=English.ini\nLCID=1033\n")
                                   << 1033 << QLocale::English << "English.ini" << "/srv/qel/logo.png";
    QTest::newRow("LCID that is not a number") << QByteArray("[Lang]\nLCID=hr-HR\n") << 1050 << QLocale::Croatian
                                               << "Croatian.ini" << "";
}

void TstShell::settingsLanguageAndFolders()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, lcid);
    QFETCH(QLocale::Language, jezik);
    QFETCH(QString, datoteka);
    QFETCH(QString, logo);

    const QString program = shell::programskaMapa();
    if (!ini.isEmpty()) {
        QFile f(program + QStringLiteral("QEL.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    {
        TFGlavna w;
        QCOMPARE(w.aplikacija, program);
        QCOMPARE(w.RepLogo, logo);
        QCOMPARE(w.LCID, lcid);
        QCOMPARE(w.JezikDatoteka, program + datoteka);
        QCOMPARE(QLocale().language(), jezik);
        QCOMPARE(w.QelIni->fileName(), program + QStringLiteral("QEL.ini"));
        QCOMPARE(w.QelConfig->fileName(), program + QStringLiteral("QELConf.ini"));

        // Qt's own texts follow the locale when the system has the translation.
        const QString close = QCoreApplication::translate("QPlatformTheme", "Close");
        if (jezik == QLocale::Croatian
            && QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_hr.qm")))
            QCOMPARE(close, QStringLiteral("Zatvori"));
        else if (jezik == QLocale::English)
            QCOMPARE(close, QStringLiteral("Close"));

        // The working folders live in the user's data folder, none in the program's.
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
        QCOMPARE(w.LokalnaMapa, data);
        for (const QString& folder : shell::radneMape())
            QVERIFY2(QFileInfo(data + folder).isDir(), qPrintable(folder));
        QCOMPARE(w.LokalneVelike, data + QStringLiteral("slike/velike/"));
        QCOMPARE(w.LokalneMale, data + QStringLiteral("slike/male/"));
        QCOMPARE(w.LokalneImages, data + QStringLiteral("images/"));
        QVERIFY(!QFileInfo::exists(program + QStringLiteral("slike")));
        QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/slike")));
    }
    shell::postaviJezikSucelja(1050);
}

int main(int argc, char** argv)
{
    // A private home for the settings files and the offscreen platform unless told otherwise.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("QEL_TEST_REAL_HOME", qgetenv("HOME"));
    qputenv("HOME", QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QLatin1String(shell::kOrganisation));
    TstShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell.moc"
