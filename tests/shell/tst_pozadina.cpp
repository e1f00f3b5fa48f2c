#include "common/Lozinka.h"
#include "common/Secrets.h"
#include "data/Data.h"
#include "data/Data4.h"
#include "data/Host.h"
#include "db/Connection.h"
#include "embedded/EmbeddedShop.h"
#include "net/Ftp.h"
#include "shell/Glavna.h"
#include "shell/Settings.h"
#include "support/Spajanje.h"
#include "support/PythonServer.h"
#include "support/TdsServer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using shell::TFGlavna;

namespace {

const QString kAdmin = QStringLiteral("admin");
const QString kAdminLozinka = QStringLiteral("Pozadina-lozinka-4");
const QString kSqlKorisnik = QStringLiteral("qel");
const QString kSqlLozinka = QStringLiteral("Test-lozinka-1");
const QString kFtpKorisnik = QStringLiteral("web");
const QString kFtpLozinka = QStringLiteral("Ftp-tajna-9");
const QString kPrekinuta = QStringLiteral("Konekcija sa serverom je prekinuta!");

// The main window with its messages recorded, a clock and a connectivity source of the test,
// and its flashes counted.
class Glavna : public TFGlavna {
public:
    QStringList upozorenja, obavijesti;
    qint64 sat = 1'000'000;
    bool mreza = true;
    int bljeskova = 0;

    Glavna()
    {
        setSecretStore(&store);
        setSat([this] { return sat; });
        setIzvorVeze([this] { return mreza; });
    }
    void upozorenje(const QString& t) override { upozorenja << t; }
    void obavijest(const QString& t) override { obavijesti << t; }
    bool pitanje(const QString&) override { return true; }
    void cekanje(bool) override {}
    bool bazaOtvorena() const { return FData && FData->Baza.isOpen(); }
    QAction* stavkaTraya(const QString& tekst) const
    {
        for (QAction* a : TrayMenu->actions())
            if (a->text() == tekst) return a;
        return nullptr;
    }
    common::MemorySecretStore store;

protected:
    void bljesni() override { ++bljeskova; }
};

// An embedded shop in a temporary file, reached straight or through the TDS test server
// (SQL Server) on the same file.
struct Trgovina {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("trgovina.db"));
    TdsServer server;

    explicit Trgovina(bool sqlServer = false)
    {
        embedded::registerProcedures();
        embedded::createDemoShop(file, kAdmin, common::hashLozinke(kAdminLozinka));
        if (!sqlServer) return;
        QString error;
        if (!server.start(file, kSqlKorisnik, kSqlLozinka, dir.filePath(QStringLiteral("server.log")), {}, error))
            qFatal("test server: %s", qPrintable(error));
    }
    ~Trgovina()
    {
        if (server.port() && QTest::currentTestFailed()) qWarning().noquote() << server.log();
    }
};

// The FTP test server (tests/net/ftpserver.py) over a temporary folder.
struct FtpServer {
    QTemporaryDir root;
    PythonServer process;
    int port = 0;

    FtpServer()
    {
        QString error;
        if (process.start(QStringLiteral(FTP_SERVER_SCRIPT),
                          {QStringLiteral("--root"), root.path(), QStringLiteral("--user"), kFtpKorisnik,
                           QStringLiteral("--password"), kFtpLozinka},
                          error))
            port = process.port();
    }
};

// The connect dialog answered like a user: the shop (its file, or the SQL Server of the test
// server), the FTP server of the profile, then "Spoji se na bazu".
std::unique_ptr<Spajanje> spajanje(const Trgovina& t, int ftpPort = 0, const QString& ftpLozinka = kFtpLozinka)
{
    auto sp = std::make_unique<Spajanje>(t.file, kAdmin, kAdminLozinka);
    const bool sqlServer = t.server.port() > 0;
    const int sqlPort = t.server.port();
    const QString file = t.file;
    sp->radnja = [=](shell::TFConnect* dlg) {
        Spajanje::polje<QComboBox>(dlg, "ComboBox1")->setEditText(QStringLiteral("Pozadina"));
        auto* vrsta = Spajanje::polje<QComboBox>(dlg, "cBaza");
        vrsta->setCurrentIndex(vrsta->findData(sqlServer ? QStringLiteral("mssql") : QStringLiteral("sqlite")));
        if (sqlServer) {
            Spajanje::polje<QLineEdit>(dlg, "cServer")->setText(QStringLiteral("127.0.0.1"));
            Spajanje::polje<QLineEdit>(dlg, "cPort")->setText(QString::number(sqlPort));
            Spajanje::polje<QLineEdit>(dlg, "cDatabase")->setText(QStringLiteral("shop"));
            Spajanje::polje<QLineEdit>(dlg, "cUsername")->setText(kSqlKorisnik);
            Spajanje::polje<QLineEdit>(dlg, "cPass")->setText(kSqlLozinka);
            Spajanje::polje<QCheckBox>(dlg, "cSifriranje")->setChecked(false);   // the plain test server
        } else {
            Spajanje::polje<QLineEdit>(dlg, "cDatoteka")->setText(file);
        }
        Spajanje::polje<QLineEdit>(dlg, "FServer")->setText(QStringLiteral("127.0.0.1"));
        Spajanje::polje<QLineEdit>(dlg, "FUsername")->setText(kFtpKorisnik);
        Spajanje::polje<QLineEdit>(dlg, "FPass")->setText(ftpLozinka);
        Spajanje::polje<QLineEdit>(dlg, "FPort")->setText(QString::number(ftpPort ? ftpPort : 21));
        Spajanje::polje<QCheckBox>(dlg, "cbPassiveMode")->setChecked(true);
        Spajanje::polje<QCheckBox>(dlg, "cbUseTLS")->setChecked(false);
        Spajanje::polje<QLineEdit>(dlg, "cxKorisnik")->setText(kAdmin);
        Spajanje::polje<QLineEdit>(dlg, "cxLozinka")->setText(kAdminLozinka);
        Spajanje::polje<QPushButton>(dlg, "cxSpoji")->click();
    };
    return sp;
}

QStringList razgovor(const TFGlavna& w)
{
    QStringList out;
    for (int i = 0; i < w.cxStatus->count(); ++i) out << w.cxStatus->item(i)->text();
    return out;
}

int redovaULogu(const TFGlavna& w, const QString& tekst)
{
    return int(w.cxLog->toPlainText().split(QLatin1Char('\n')).count(tekst));
}

}  // namespace

class TstPozadina : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void timersAndTrayAtStart();
    void lastTickFollowsKeysAndClicks_data();
    void lastTickFollowsKeysAndClicks();
    void connectivityWatch_data();
    void connectivityWatch();
    void keepAliveWhileIdle_data();
    void keepAliveWhileIdle();
    void keepAliveLeavesACommandsBatchAlone();
    void alarmFlashesTenTimes();
    void trayClickStopsTheAlarm();
    void trayMenu();
    void ftpSessionOnTheStatusBar();
    void ftpLoginRefused();
    void profilePortReachesTheServer();
};

void TstPozadina::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(shell::placementFilePath().startsWith(QDir::homePath() + QLatin1Char('/')));
}

void TstPozadina::init()
{
    QFile::remove(shell::placementFilePath());   // also the connection profiles
}

void TstPozadina::timersAndTrayAtStart()
{
    Glavna w;
    QCOMPARE(w.Internet->interval(), 1000);
    QVERIFY(w.Internet->isActive());
    QCOMPARE(w.Memorija->interval(), 30000);
    QVERIFY(w.Memorija->isActive());
    QCOMPARE(w.TAlarm->interval(), 2000);
    QVERIFY(!w.TAlarm->isActive());
    QCOMPARE(w.LastTick, 0);
    QCOMPARE(w.AlarmCount, 0);

    QStringList menu;
    for (QAction* a : w.TrayMenu->actions()) menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(menu, (QStringList{QStringLiteral("Prikaži QEL Trgovinu"), QStringLiteral("Sakrij QEL Trgovinu"),
                                QStringLiteral("-"), QStringLiteral("Zatvori program")}));
    QCOMPARE(w.TrayIcon1->contextMenu(), w.TrayMenu);
    // Shown only where the desktop has a tray.
    QCOMPARE(w.TrayIcon1->isVisible(), QSystemTrayIcon::isSystemTrayAvailable());

    // The connectivity light follows the source each second.
    QTRY_COMPARE_WITH_TIMEOUT(w.indicator(data::Panel::Internet), data::Indicator::Green, 10000);
    w.mreza = false;
    QTRY_COMPARE_WITH_TIMEOUT(w.indicator(data::Panel::Internet), data::Indicator::Off, 10000);
    QCOMPARE(w.upozorenja, QStringList());   // not connected: only the light

    // The watch stops with the window.
    w.show();
    QVERIFY(w.close());
    QVERIFY(!w.Internet->isActive());
}

void TstPozadina::lastTickFollowsKeysAndClicks_data()
{
    QTest::addColumn<QString>("unos");
    QTest::addColumn<bool>("broji");
    QTest::newRow("key press") << "key" << true;
    QTest::newRow("left click") << "left" << true;
    QTest::newRow("right click") << "right" << true;
    QTest::newRow("double click") << "double" << true;
    QTest::newRow("middle click") << "middle" << false;
    QTest::newRow("mouse move") << "move" << false;
}

void TstPozadina::lastTickFollowsKeysAndClicks()
{
    QFETCH(QString, unos);
    QFETCH(bool, broji);
    Glavna w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.sat = 5'000'000;
    // Anywhere in the program: here the debug memo of the bottom panel.
    QWidget* cilj = w.cxLog->viewport();
    if (unos == u"key") QTest::keyClick(w.cxLog, Qt::Key_A);
    else if (unos == u"left") QTest::mouseClick(cilj, Qt::LeftButton);
    else if (unos == u"right") QTest::mouseClick(cilj, Qt::RightButton);
    else if (unos == u"double") {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), cilj->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cilj, &e);
    } else if (unos == u"middle") QTest::mouseClick(cilj, Qt::MiddleButton);
    else QTest::mouseMove(cilj, QPoint(10, 10));
    QCOMPARE(w.LastTick, broji ? qint64(5'000'000) : qint64(0));
}

void TstPozadina::connectivityWatch_data()
{
    QTest::addColumn<bool>("sqlServer");
    QTest::addColumn<bool>("zatvara");
    QTest::newRow("SQL Server: disconnected") << true << true;
    QTest::newRow("embedded shop: stays open") << false << false;
}

// The network goes while logged in: SQL Server is disconnected within a second, with the message
// once and every module flag at 0; the embedded shop needs no network and stays open.
void TstPozadina::connectivityWatch()
{
    QFETCH(bool, sqlServer);
    QFETCH(bool, zatvara);
    Trgovina t(sqlServer);
    FtpServer ftp;
    QVERIFY(ftp.port > 0);
    Glavna w;
    auto sp = spajanje(t, ftp.port);
    QVERIFY(w.PrikaziSpajanje());
    QCOMPARE(sp->poruke, QStringList());
    QVERIFY(w.prijavljen());
    QCOMPARE(w.FData->Baza.backend(), sqlServer ? db::Backend::SqlServer : db::Backend::Sqlite);
    QTRY_COMPARE_WITH_TIMEOUT(w.indicator(data::Panel::Internet), data::Indicator::Green, 10000);
    w.SpojiFTP();
    w.SpojiFTPKlijent();
    QVERIFY(w.clFtp1->isOpen() && w.clFTP->isOpen());
    QCOMPARE(w.session().flag(0), 1);

    // The watch ticks each second; its ticks are counted here after its own handling of each,
    // so that "within a second" reads as "at the first tick", however busy the machine.
    QCOMPARE(w.Internet->interval(), 1000);
    QSignalSpy tiki(w.Internet, &QTimer::timeout);
    w.mreza = false;
    QTRY_VERIFY_WITH_TIMEOUT(!tiki.isEmpty(), 10000);
    QCOMPARE(w.indicator(data::Panel::Internet), data::Indicator::Off);
    if (zatvara) {
        QVERIFY(!w.bazaOtvorena());
        QCOMPARE(w.upozorenja, QStringList{kPrekinuta});
        QVERIFY(!w.FData4->ADOConn.isOpen());
        QVERIFY(!w.clFtp1->isOpen());
        QVERIFY(!w.clFTP->isOpen());
        QCOMPARE(w.DalijeSpojenFTP, 0);
        QCOMPARE(w.indicator(data::Panel::Ftp), data::Indicator::Off);
        for (int tag : data::Session::ModuleTags) QCOMPARE(w.session().flag(tag), 0);
        // Later ticks find nothing to close: the message stays single.
        const int tika = int(tiki.size());
        QTRY_VERIFY_WITH_TIMEOUT(tiki.size() > tika, 10000);
        QCOMPARE(w.upozorenja, QStringList{kPrekinuta});
    } else {
        const int tika = int(tiki.size());
        QTRY_VERIFY_WITH_TIMEOUT(tiki.size() > tika, 10000);   // another tick of the watch
        QVERIFY(w.bazaOtvorena());
        QVERIFY(w.clFtp1->isOpen());
        QCOMPARE(w.upozorenja, QStringList());
        QCOMPARE(w.session().flag(0), 1);
    }
    w.mreza = true;
    QTRY_COMPARE_WITH_TIMEOUT(w.indicator(data::Panel::Internet), data::Indicator::Green, 10000);
}

void TstPozadina::keepAliveWhileIdle_data()
{
    QTest::addColumn<bool>("sqlServer");
    QTest::addColumn<int>("mirujeSekundi");
    QTest::addColumn<QString>("naredba");   // empty: none runs
    QTest::newRow("embedded, 13 minutes idle") << false << 780 << "SELECT COUNT(*) FROM \"Kategorije\"";
    QTest::newRow("SQL Server, 13 minutes idle") << true << 780 << "SELECT COUNT(*) FROM dbo.[Kategorije]";
    QTest::newRow("SQL Server, just under 12 minutes") << true << 720 << "";
    QTest::newRow("embedded, 5 minutes idle") << false << 300 << "";
}

// With no input for longer than 12 minutes while connected, every tick of the memory timer runs
// the keep-alive query and logs it; a user who is back stops it.
void TstPozadina::keepAliveWhileIdle()
{
    QFETCH(bool, sqlServer);
    QFETCH(int, mirujeSekundi);
    QFETCH(QString, naredba);
    Trgovina t(sqlServer);
    Glavna w;
    auto sp = spajanje(t);
    QVERIFY(w.PrikaziSpajanje());
    QVERIFY(w.prijavljen());
    QStringList izvrseno;
    w.FData->Baza.setTrace([&](db::TraceKind k, const QString& s) {
        if (k == db::TraceKind::Execute) izvrseno << s;
    });
    w.LastTick = w.sat;
    w.sat += qint64(mirujeSekundi) * 1000;

    w.Memorija->setInterval(20);
    const QString linija = QStringLiteral("SQL server check ....");
    if (naredba.isEmpty()) {
        QTest::qWait(200);   // several ticks
        QCOMPARE(redovaULogu(w, linija), 0);
        QCOMPARE(izvrseno, QStringList());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(redovaULogu(w, linija) >= 3, 5000);
    w.Memorija->stop();
    const int redova = redovaULogu(w, linija);
    QCOMPARE(izvrseno.count(naredba), redova);
    for (const QString& s : izvrseno) QVERIFY2(s == naredba || s.startsWith(QLatin1String("BEGIN")) || s.startsWith(QLatin1String("COMMIT")), qPrintable(s));

    // The user is back: a key press, and the next ticks run nothing.
    QTest::keyClick(w.ProgressBar, Qt::Key_B);
    QCOMPARE(w.LastTick, w.sat);
    w.Memorija->start();
    QTest::qWait(200);
    QCOMPARE(redovaULogu(w, linija), redova);
}

// A command that is collecting statements in MyBatch keeps them: the keep-alive waits.
void TstPozadina::keepAliveLeavesACommandsBatchAlone()
{
    Trgovina t;
    Glavna w;
    auto sp = spajanje(t);
    QVERIFY(w.PrikaziSpajanje());
    w.LastTick = w.sat - 800'000;
    w.FData->MyBatch.add(QStringLiteral("UPDATE Kategorije SET KateNaziv = KateNaziv WHERE KateId = ?"), {1});
    w.Memorija->setInterval(20);
    QTest::qWait(200);
    QCOMPARE(w.FData->MyBatch.size(), 1);
    QCOMPARE(redovaULogu(w, QStringLiteral("SQL server check ....")), 0);
    w.FData->MyBatch.clear();
    QTRY_VERIFY_WITH_TIMEOUT(redovaULogu(w, QStringLiteral("SQL server check ....")) >= 1, 5000);
}

void TstPozadina::alarmFlashesTenTimes()
{
    Glavna w;
    w.TAlarm->setInterval(10);
    w.PokreniAlarm();
    QVERIFY(w.TAlarm->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!w.TAlarm->isActive(), 5000);
    QCOMPARE(w.bljeskova, 10);
    QCOMPARE(w.AlarmCount, 0);

    // The next new order flashes ten times again.
    w.PokreniAlarm();
    QTRY_VERIFY_WITH_TIMEOUT(!w.TAlarm->isActive(), 5000);
    QCOMPARE(w.bljeskova, 20);
}

void TstPozadina::trayClickStopsTheAlarm()
{
    Glavna w;
    w.showMinimized();
    w.TAlarm->setInterval(10);
    w.PokreniAlarm();
    QTRY_VERIFY_WITH_TIMEOUT(w.bljeskova >= 3, 5000);
    emit w.TrayIcon1->activated(QSystemTrayIcon::Trigger);
    QVERIFY(!w.TAlarm->isActive());
    const int bilo = w.bljeskova;
    QVERIFY(bilo < 10);
    QTest::qWait(100);
    QCOMPARE(w.bljeskova, bilo);
    QVERIFY(w.isVisible());
    QVERIFY(!w.isMinimized());

    // A new alarm after the click flashes ten times.
    w.PokreniAlarm();
    QTRY_VERIFY_WITH_TIMEOUT(!w.TAlarm->isActive(), 5000);
    QCOMPARE(w.bljeskova, bilo + 10);
}

void TstPozadina::trayMenu()
{
    Trgovina t;
    Glavna w;
    auto sp = spajanje(t);
    QVERIFY(w.PrikaziSpajanje());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    w.stavkaTraya(QStringLiteral("Sakrij QEL Trgovinu"))->trigger();
    QVERIFY(w.isMinimized());
    // Hidden only where the tray can bring it back.
    QCOMPARE(w.isVisible(), !w.TrayIcon1->isVisible());

    w.stavkaTraya(QStringLiteral("Prikaži QEL Trgovinu"))->trigger();
    QVERIFY(w.isVisible());
    QVERIFY(w.isMaximized());   // the screen's work area

    w.stavkaTraya(QStringLiteral("Zatvori program"))->trigger();
    QVERIFY(!w.isVisible());
    QVERIFY(!w.bazaOtvorena());
    QVERIFY(!w.Internet->isActive());
}

// The main session through a real FTP server: the light, the conversation without the password,
// the progress of an upload, and closing with the database.
void TstPozadina::ftpSessionOnTheStatusBar()
{
    Trgovina t;
    FtpServer ftp;
    QVERIFY(ftp.port > 0);
    Glavna w;
    auto sp = spajanje(t, ftp.port);
    QVERIFY(w.PrikaziSpajanje());
    QCOMPARE(w.indicator(data::Panel::Ftp), data::Indicator::Off);
    w.cxStatus->addItem(QStringLiteral("stari red"));

    w.SpojiFTP();
    QVERIFY(w.clFtp1->isOpen());
    QCOMPARE(w.DalijeSpojenFTP, 1);
    QCOMPARE(w.indicator(data::Panel::Ftp), data::Indicator::Green);
    QVERIFY(!w.FCertificateVerified);   // plain FTP
    const QStringList linije = razgovor(w);
    QVERIFY(!linije.contains(QStringLiteral("stari red")));   // cleared for the new session
    QVERIFY2(linije.contains(QStringLiteral("->>  USER ") + kFtpKorisnik), qPrintable(linije.join(u'\n')));
    QVERIFY2(linije.contains(QStringLiteral("->>  PASS ***")), qPrintable(linije.join(u'\n')));
    QVERIFY(!linije.join(u'\n').contains(kFtpLozinka));
    QVERIFY(linije.size() > 2 && !linije.last().startsWith(QLatin1String("->>")));   // a reply is last
    QCOMPARE(w.cxStatus->currentRow(), w.cxStatus->count() - 1);

    // A second call keeps the session and its conversation.
    const int redova = w.cxStatus->count();
    w.SpojiFTP();
    QCOMPARE(w.cxStatus->count(), redova);

    // An upload moves the progress bar to the file's size.
    QTemporaryDir lokalno;
    const QString datoteka = lokalno.filePath(QStringLiteral("slika.jpg"));
    {
        QFile f(datoteka);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(300'000, 'x'));
    }
    int najvise = 0, polozaj = 0;
    connect(w.ProgressBar, &QProgressBar::valueChanged, &w, [&](int v) {
        polozaj = std::max(polozaj, v);
        najvise = std::max(najvise, w.ProgressBar->maximum());
    });
    w.clFtp1->upload(datoteka, QStringLiteral("slika.jpg"));
    QCOMPARE(QFileInfo(ftp.root.filePath(QStringLiteral("slika.jpg"))).size(), qint64(300'000));
    QCOMPARE(najvise, 300'000);
    QCOMPARE(polozaj, 300'000);

    w.ZatvoriFTP();
    QVERIFY(!w.clFtp1->isOpen());
    QCOMPARE(w.DalijeSpojenFTP, 0);
    QCOMPARE(w.indicator(data::Panel::Ftp), data::Indicator::Off);
    QCOMPARE(w.ProgressBar->value(), 0);
    QCOMPARE(w.statusText(), QStringLiteral(" "));

    // Closing the database closes both sessions.
    w.SpojiFTP();
    w.SpojiFTPKlijent();
    QVERIFY(w.clFTP->isOpen());
    w.ZatvaranjeBaze();
    QVERIFY(!w.clFtp1->isOpen());
    QVERIFY(!w.clFTP->isOpen());
    QCOMPARE(w.indicator(data::Panel::Ftp), data::Indicator::Off);
}

// A refused login leaves the session closed and the light off; the error reaches the caller.
void TstPozadina::ftpLoginRefused()
{
    Trgovina t;
    FtpServer ftp;
    QVERIFY(ftp.port > 0);
    Glavna w;
    auto sp = spajanje(t, ftp.port, QStringLiteral("kriva-lozinka"));
    QVERIFY(w.PrikaziSpajanje());
    QVERIFY_THROWS_EXCEPTION(net::FtpError, w.SpojiFTP());
    QVERIFY(!w.clFtp1->isOpen());
    QCOMPARE(w.DalijeSpojenFTP, 0);
    QCOMPARE(w.indicator(data::Panel::Ftp), data::Indicator::Off);
    QVERIFY(razgovor(w).contains(QStringLiteral("->>  PASS ***")));
}

// The port typed in the profile is the one the SQL Server connection uses.
void TstPozadina::profilePortReachesTheServer()
{
    Trgovina t(true);
    QVERIFY(t.server.port() != 1433);
    Glavna w;
    auto sp = spajanje(t);
    QVERIFY(w.PrikaziSpajanje());
    QCOMPARE(sp->poruke, QStringList());
    QVERIFY(w.prijavljen());
    QCOMPARE(w.FData->Baza.params().port, t.server.port());
}

int main(int argc, char** argv)
{
    // A private home for the settings files; offscreen unless told otherwise.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QLatin1String(shell::kOrganisation));
    TstPozadina test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pozadina.moc"
