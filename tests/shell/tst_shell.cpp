#include "db/Errors.h"
#include "shell/Glavna.h"
#include "shell/Settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFile>
#include <QLabel>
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
    void progressBarRangeAndClearing();

    void placementWithoutStoredValuesIsTheDesignedOne();
    void placementRoundTrip_data();
    void placementRoundTrip();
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
    QFile::remove(shell::placementFilePath());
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
    w.FormaKategorije = 7;   // another form borrowed the category datasets

    w.GPage->setCurrentIndex(0);
    QCOMPARE(w.FormaKategorije, cleared ? 0 : 7);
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
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal") << QRect(37, 41, 612, 403) << false;
    QTest::newRow("maximized") << QRect(52, 66, 500, 310) << true;
}

void TstShell::placementRoundTrip()
{
    QFETCH(QRect, normal);
    QFETCH(bool, maximized);

    {
        TFGlavna w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setGeometry(normal);
        QTRY_COMPARE(w.geometry(), normal);
        if (maximized)
            w.setWindowState(Qt::WindowMaximized);
        QVERIFY(w.close());
    }
    QVERIFY(QFile::exists(shell::placementFilePath()));

    // Several sessions in a row: the size must not creep.
    for (int session = 0; session < 3; ++session) {
        TFGlavna w;
        QCOMPARE(w.isMaximized(), maximized);
        QCOMPARE(w.normalGeometry(), normal);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.isMaximized(), maximized);
        QVERIFY(w.close());
    }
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
