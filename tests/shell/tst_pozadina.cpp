#include "catalog/Artikl.h"
#include "common/Lozinka.h"
#include "common/Secrets.h"
#include "data/Data.h"
#include "data/Data4.h"
#include "data/Host.h"
#include "data/ApiSlika.h"
#include "data/Monitor.h"
#include "db/Connection.h"
#include "embedded/EmbeddedShop.h"
#include "net/Ftp.h"
#include "shell/Glavna.h"
#include "shell/Settings.h"
#include "support/Spajanje.h"
#include "support/PythonServer.h"
#include "support/TdsServer.h"
#include "support/DemoShop.h"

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
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>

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
        testshop::demo(file, kAdmin, kAdminLozinka);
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
    void serverAddressOfTheWatch_data();
    void serverAddressOfTheWatch();
    void serverProbe();
    void keepAliveWhileIdle_data();
    void keepAliveWhileIdle();
    void keepAliveLeavesACommandsBatchAlone();
    void alarmFlashesTenTimes();
    void trayClickStopsTheAlarm();
    void trayMenu();
    void ftpSessionOnTheStatusBar();
    void ftpLoginRefused();
    void profilePortReachesTheServer();
    void webDevSiteHasEveryFolder();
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
    QTest::addColumn<bool>("mreza");            // what the system says of the network
    QTest::addColumn<bool>("serverStaje");      // the SQL Server stops answering
    QTest::addColumn<int>("razmak");            // ms between knocks while the network stays; 0: the program's
    QTest::addColumn<bool>("zatvara");
    QTest::newRow("SQL Server: the network goes, the server with it: disconnected")
        << true << false << true << 0 << true;
    QTest::newRow("SQL Server stops answering, the network stays: disconnected at the next knock")
        << true << true << true << 500 << true;
    QTest::newRow("SQL Server on the local network, no default route: stays open") << true << false << false << 0 << false;
    QTest::newRow("embedded shop without network: stays open") << false << false << false << 0 << false;
}

// The watch asks the SQL Server itself: when the network goes and the server does not answer, the
// database is disconnected within a second, with the message once and every module flag at 0; a
// server that answers stays connected whatever the system says of the internet. The embedded shop
// needs no network.
void TstPozadina::connectivityWatch()
{
    QFETCH(bool, sqlServer);
    QFETCH(bool, mreza);
    QFETCH(bool, serverStaje);
    QFETCH(int, razmak);
    QFETCH(bool, zatvara);
    Trgovina t(sqlServer);
    FtpServer ftp;
    QVERIFY(ftp.port > 0);
    Glavna w;
    if (razmak) w.setRazmakProvjereServera(razmak);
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

    QCOMPARE(w.Internet->interval(), 1000);
    QSignalSpy tiki(w.Internet, &QTimer::timeout);
    w.mreza = mreza;
    if (serverStaje) t.server.stop();
    if (zatvara) {
        QTRY_VERIFY_WITH_TIMEOUT(!w.bazaOtvorena(), 10000);
        QVERIFY2(tiki.size() <= 2, qPrintable(QString::number(tiki.size())));   // the first tick's answer
        QCOMPARE(w.upozorenja, QStringList{kPrekinuta});
        QVERIFY(!w.FData4->ADOConn.isOpen());
        QVERIFY(!w.clFtp1->isOpen());
        QVERIFY(!w.clFTP->isOpen());
        QCOMPARE(w.DalijeSpojenFTP, 0);
        QCOMPARE(w.indicator(data::Panel::Ftp), data::Indicator::Off);
        for (int tag : data::Session::ModuleTags) QCOMPARE(w.session().flag(tag), 0);
        // Later ticks find nothing to close: the message stays single.
        const int tika = int(tiki.size());
        QTRY_VERIFY_WITH_TIMEOUT(tiki.size() > tika + 1, 10000);
        QCOMPARE(w.upozorenja, QStringList{kPrekinuta});
    } else {
        // Several ticks, each asking the server, and every answer back.
        QTRY_VERIFY_WITH_TIMEOUT(tiki.size() >= 3, 10000);
        QTest::qWait(200);
        QVERIFY(w.bazaOtvorena());
        QVERIFY(w.clFtp1->isOpen());
        QCOMPARE(w.upozorenja, QStringList());
        QCOMPARE(w.session().flag(0), 1);
    }
    QCOMPARE(w.indicator(data::Panel::Internet), mreza ? data::Indicator::Green : data::Indicator::Off);
    w.mreza = true;
    QTRY_COMPARE_WITH_TIMEOUT(w.indicator(data::Panel::Internet), data::Indicator::Green, 10000);
}

void TstPozadina::serverAddressOfTheWatch_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("naPortu");
    QTest::newRow("a host") << "sql.trgovina.lan" << 1433 << "sql.trgovina.lan" << 1433;
    QTest::newRow("the profile's port") << " 10.0.0.5 " << 14330 << "10.0.0.5" << 14330;
    QTest::newRow("a named instance") << "SRV\\SQLEXPRESS" << 1433 << "SRV" << 1433;
    QTest::newRow("a port after a comma") << "10.0.0.5,1500" << 1433 << "10.0.0.5" << 1500;
    QTest::newRow("a comma without a port") << "10.0.0.5,x" << 1433 << "10.0.0.5" << 1433;
}

// The watch knocks where the driver connects.
void TstPozadina::serverAddressOfTheWatch()
{
    QFETCH(QString, server);
    QFETCH(int, port);
    db::ConnectionParams p;
    p.backend = db::Backend::SqlServer;
    p.server = server;
    p.port = port;
    const auto [host, naPortu] = data::ProvjeraServera::adresa(p);
    QTEST(host, "host");
    QTEST(naPortu, "naPortu");
}

// A probe answers yes for a listening port, no for a closed one or a host that is not found.
void TstPozadina::serverProbe()
{
    QTcpServer slusa;
    QVERIFY(slusa.listen(QHostAddress::LocalHost));
    QTcpServer zatvoren;
    QVERIFY(zatvoren.listen(QHostAddress::LocalHost));
    const int zatvorenPort = zatvoren.serverPort();
    zatvoren.close();

    data::ProvjeraServera probe;
    const auto pitaj = [&](const QString& host, int port) {
        std::optional<bool> odgovor;
        if (!probe.pokreni(host, port, [&](bool da) { odgovor = da; })) return QStringLiteral("busy");
        if (!QTest::qWaitFor([&] { return odgovor.has_value(); }, 10000)) return QStringLiteral("no answer");
        return *odgovor ? QStringLiteral("yes") : QStringLiteral("no");
    };
    QCOMPARE(pitaj(QStringLiteral("127.0.0.1"), slusa.serverPort()), QStringLiteral("yes"));
    QCOMPARE(pitaj(QStringLiteral("127.0.0.1"), zatvorenPort), QStringLiteral("no"));
    QCOMPARE(pitaj(QStringLiteral("nema-ga.invalid"), 1433), QStringLiteral("no"));
    QCOMPARE(pitaj(QString(), 1433), QStringLiteral("no"));

    // One at a time: a second probe waits for the first one's answer.
    bool prva = false;
    QVERIFY(probe.pokreni(QStringLiteral("127.0.0.1"), slusa.serverPort(), [&](bool da) { prva = da; }));
    QVERIFY(!probe.pokreni(QStringLiteral("127.0.0.1"), slusa.serverPort(), [](bool) {}));
    QTRY_VERIFY(prva);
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

// The development site that scripts/webdev.sh makes has every folder the program changes into on
// the main FTP session, under PathRoot "/" as the script sets it.
void TstPozadina::webDevSiteHasEveryFolder()
{
    QTemporaryDir web;
    QProcess skripta;
    skripta.setProcessChannelMode(QProcess::MergedChannels);
    skripta.start(QStringLiteral("bash"), {QStringLiteral(WEBDEV_SCRIPT), QStringLiteral("--mape"), web.path()});
    QVERIFY(skripta.waitForFinished(30000));
    QVERIFY2(skripta.exitStatus() == QProcess::NormalExit && skripta.exitCode() == 0, skripta.readAll().constData());
    PythonServer ftp;
    QString greska;
    QVERIFY2(ftp.start(QStringLiteral(FTP_SERVER_SCRIPT),
                       {QStringLiteral("--root"), web.path(), QStringLiteral("--user"), kFtpKorisnik,
                        QStringLiteral("--password"), kFtpLozinka},
                       greska),
             qPrintable(greska));

    Trgovina t;
    Glavna w;
    auto sp = spajanje(t, ftp.port());
    QVERIFY(w.PrikaziSpajanje());
    w.FData->Baza.execute(QStringLiteral("UPDATE Parametri SET PathRoot = ?"), {QStringLiteral("/")});
    if (w.FData->Parametri->isOpen()) w.FData->Parametri->refresh();
    QCOMPARE(w.PathRoot(), QStringLiteral("/"));
    w.SpojiFTP();
    // Pictures on their way to processing and the processed ones, the company logo, social icons
    // and pictures of HTML texts, download products and the two folders of attached files.
    const QStringList mape{data::ApiSlika::MapaObrade(QString()), QStringLiteral("slike/velike/"),
                           QStringLiteral("slike/male/"), QStringLiteral("other/"), QStringLiteral("img/"),
                           QStringLiteral("download"), catalog::TFArtikl::kMapaDatoteka, catalog::TFArtikl::kMapaListova};
    for (const QString& mapa : mape) {
        try {
            w.uMapuFTP(mapa);
        } catch (const net::FtpError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }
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
