#include "common/Lozinka.h"
#include "data/Data.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "embedded/EmbeddedShop.h"
#include "net/Ftp.h"
#include "shell/Connect.h"
#include "shell/Glavna.h"
#include "shell/Settings.h"
#include "support/GlavnaTest.h"
#include "support/PrijavaFtp.h"
#include "support/PythonServer.h"
#include "tools/Alati.h"
#include "tools/FtpKlijent.h"
#include "ui/FtpSpajanje.h"
#include "support/DemoShop.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using tools::TFFTP2;
using tools::TFileExistsDialog;

namespace {

const QString kFtpKorisnik = u"web"_qs;
const QString kFtpLozinka = u"Ftp-Klijent-lozinka-7"_qs;
const QString kKorisnik = u"admin"_qs;
const QString kLozinka = u"Klijent-lozinka-1"_qs;
const QString kFtpPitanje = u"ui::TFFtpSpajanje: Spajanje na FTP server"_qs;   // as Dijalozi records it

bool pisi(const QString& put, const QByteArray& podaci)
{
    QDir().mkpath(QFileInfo(put).absolutePath());
    QFile f(put);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(podaci) == podaci.size();
}

QByteArray citaj(const QString& put)
{
    QFile f(put);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes that differ at every position: a transfer from a wrong offset shows.
QByteArray uzorak(int velicina, int sjeme = 0)
{
    QByteArray b(velicina, Qt::Uninitialized);
    for (int i = 0; i < velicina; ++i) b[i] = char((i * 7 + i / 251 + sjeme) & 0xff);
    return b;
}

// Answers the modal dialogs in turn, as a user would; what each showed is kept.
class Dijalozi : public QObject {
public:
    using Odgovor = std::function<void(QWidget*)>;
    QList<Odgovor> odgovori;
    QStringList vidjeni;   // "<class>: <text>"

    Dijalozi()
    {
        connect(&m_t, &QTimer::timeout, this, &Dijalozi::provjeri);
        m_t.start(5);
    }

    // "OK" of an input dialog with `tekst`; the text it proposed goes to `vidjeni`.
    static Odgovor upisi(const QString& tekst)
    {
        return [tekst](QWidget* w) {
            auto* d = qobject_cast<QInputDialog*>(w);
            if (!d) qFatal("expected an input dialog, got %s", w->metaObject()->className());
            d->setTextValue(tekst);
            d->accept();
        };
    }
    static Odgovor odustani()
    {
        return [](QWidget* w) { static_cast<QDialog*>(w)->reject(); };
    }
    // A button of the file-exists question.
    static Odgovor gumb(const QString& ime)
    {
        return [ime](QWidget* w) {
            auto* d = qobject_cast<TFileExistsDialog*>(w);
            if (!d) qFatal("expected the file-exists question, got %s", w->metaObject()->className());
            d->findChild<QPushButton*>(ime)->click();
        };
    }
    // The FTP client's question: the FTP server, then "Spoji se".
    static Odgovor spoji(int port, bool tls, const QString& lozinka = kFtpLozinka)
    {
        return [=](QWidget* w) {
            auto* d = qobject_cast<ui::TFFtpSpajanje*>(w);
            if (!d) qFatal("expected the FTP connect dialog, got %s", w->metaObject()->className());
            d->FServer->setText(u"127.0.0.1"_qs);
            d->FPort->setText(QString::number(port));
            d->FUsername->setText(kFtpKorisnik);
            d->FPass->setText(lozinka);
            d->cbUseTLS->setChecked(tls);
            d->cbPassiveMode->setChecked(true);
            d->cxSpoji->click();
        };
    }

private:
    void provjeri()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->property("tstOdgovoreno").toBool()) return;
        w->setProperty("tstOdgovoreno", true);
        QString tekst;
        if (auto* d = qobject_cast<QInputDialog*>(w)) tekst = d->windowTitle() + u" | "_qs + d->labelText() + u" | "_qs + d->textValue();
        else if (auto* d = qobject_cast<TFileExistsDialog*>(w)) tekst = d->windowTitle() + u" | "_qs + d->lblCaption->text();
        else if (auto* d = qobject_cast<shell::TFConnect*>(w)) tekst = d->findChild<QPushButton*>(u"cxSpoji"_qs)->text();
        else if (auto* d = qobject_cast<ui::TFFtpSpajanje*>(w)) tekst = d->windowTitle();
        vidjeni << QString::fromLatin1(w->metaObject()->className()) + u": "_qs + tekst;
        if (odgovori.isEmpty()) {
            static_cast<QDialog*>(w)->reject();   // not expected: closed, and the test sees it in `vidjeni`
            return;
        }
        odgovori.takeFirst()(w);
    }
    QTimer m_t;
};

}  // namespace

class TstFtpKlijent : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    PythonServer m_obicni, m_tls, m_spori, m_bezSize;
    QString m_korijen, m_tlsKorijen, m_sporiKorijen, m_bezSizeKorijen, m_ca;
    QString m_trgovina;   // a logged-in shop is copied from here

    QString put(const QString& ime) const { return m_dir.filePath(ime); }

    // The logged-in main window with the FTP client opened by its ribbon command.
    struct Prozor {
        std::unique_ptr<Glavna> g;
        TFFTP2* f = nullptr;
        Dijalozi d;
        QStringList spremi;          // proposals of the save dialog
        QString spremiOdgovor;       // its answer
        QString otvoriOdgovor;       // the open dialog's answer
        QString lokalno;             // the local folder shown
        QString datoteka;            // the shop

        QStringList mape() const
        {
            QStringList out;
            for (int i = 0; i < f->Mape->topLevelItemCount(); ++i) out << f->Mape->topLevelItem(i)->text(0);
            return out;
        }
        QStringList datoteke() const
        {
            QStringList out;
            for (int i = 0; i < f->Datoteke->topLevelItemCount(); ++i) out << f->Datoteke->topLevelItem(i)->text(0);
            return out;
        }
        QTreeWidgetItem* stavka(QTreeWidget* w, const QString& tekst) const
        {
            for (int i = 0; i < w->topLevelItemCount(); ++i)
                if (w->topLevelItem(i)->text(0) == tekst) return w->topLevelItem(i);
            qFatal("no item %s", qPrintable(tekst));
        }
        QPoint gdje(QTreeWidget* w, const QString& tekst) const { return w->visualItemRect(stavka(w, tekst)).center(); }
        void klik(QTreeWidget* w, const QString& tekst, Qt::KeyboardModifiers m = {}) const
        {
            QTest::mouseClick(w->viewport(), Qt::LeftButton, m, gdje(w, tekst));
        }
        void dvoklik(QTreeWidget* w, const QString& tekst) const { dvoklik(w->viewport(), gdje(w, tekst)); }
        // A double click as the window system sends it: press, release, double click, release.
        static void dvoklik(QWidget* w, const QPoint& gdje)
        {
            QTest::mouseClick(w, Qt::LeftButton, {}, gdje);
            QTest::mouseDClick(w, Qt::LeftButton, {}, gdje);
            QTest::mouseRelease(w, Qt::LeftButton, {}, gdje);
        }
        QStringList log() const { return f->memLog->toPlainText().split(u'\n'); }
        int naredbi(const QString& naredba) const
        {
            int n = 0;
            for (const QString& l : log())
                if (l == naredba || l.startsWith(naredba + u' ')) ++n;
            return n;
        }
        // The local view's row of `ime` (it is filled in the background).
        QModelIndex lokalni(const QString& ime) const
        {
            return f->lokalniModel->index(QDir(lokalno).filePath(ime));
        }
    };

    std::unique_ptr<Prozor> otvori()
    {
        auto p = std::make_unique<Prozor>();
        p->datoteka = put(u"trgovina-%1.db"_qs.arg(++m_broj));
        if (!QFile::copy(m_trgovina, p->datoteka)) qFatal("shop copy");
        p->g = std::make_unique<Glavna>();
        if (!prijavaSFtpom(*p->g, u"Web"_qs, p->datoteka, m_obicni.port(), kFtpKorisnik, kFtpLozinka, kKorisnik, kLozinka))
            qFatal("login: %s", qPrintable(p->g->upozorenja.join(u' ')));
        p->g->clFTP->setCaFile(m_ca);
        p->g->clFTP->setTimeouts(10, 10);
        p->g->resize(1200, 800);
        p->g->show();
        p->g->activateWindow();
        if (!QTest::qWaitForWindowActive(p->g.get())) qFatal("main window not active");
        tools::prikljuci(*p->g);
        p->g->izvrsiNaredbu(u"BFtp"_qs);
        QWidget* stranica = p->g->GPage->currentWidget();
        p->f = stranica ? stranica->findChild<TFFTP2*>() : nullptr;
        if (!p->f) qFatal("the FTP client tab did not open");
        Prozor* raw = p.get();
        p->f->SaveFile = [raw](const QString& prijedlog) {
            raw->spremi << prijedlog;
            return raw->spremiOdgovor;
        };
        p->f->OpenDialog = [raw] { return raw->otvoriOdgovor; };
        p->lokalno = put(u"lokalno-%1"_qs.arg(m_broj));
        QDir().mkpath(p->lokalno);
        p->f->postaviLokalnuMapu(p->lokalno);
        return p;
    }

    // "Spoji se" answered in the connect dialog with the server on `port`.
    static void spoji(Prozor& p, int port, bool tls = false)
    {
        p.d.odgovori << Dijalozi::spoji(port, tls);
        QTest::mouseClick(p.f->BConnect, Qt::LeftButton);
        // the window system gives the window back its activation after the dialog
        p.g->activateWindow();
        if (!QTest::qWaitForWindowActive(p.g.get())) qFatal("main window not active after the dialog");
    }

    int m_broj = 0;

    static QString danas(const QString& datoteka)
    {
        // the server lists times in UTC
        return QFileInfo(datoteka).lastModified().toUTC().date().toString(u"dd.MM.yyyy."_qs);
    }

private slots:
    void initTestCase();
    void browsing_data();
    void browsing();
    void connectAsksOnlyForTheFtpServer();
    void serverWithoutLoginFolder();
    void download_data();
    void download();
    void upload_data();
    void upload();
    void foldersFilesAndRename();
    void refusedRemoteName_data();
    void refusedRemoteName();
    void refusedTypedName_data();
    void refusedTypedName();
    void lostConnectionThenResume();
    void stopTransfer();
    void stopListing();
    void dragAndDrop();
    void putanja_data();
    void putanja();
    void mainSessionDecidesWhatConnectDoes();
    void closingTheTabClosesTheSession();
    void cancelledConnectDialog();
    void fileExistsDialog_data();
    void fileExistsDialog();
    void localFolderInCroatian();
};

void TstFtpKlijent::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(shell::placementFilePath());
    QVERIFY(m_dir.isValid());
    embedded::registerProcedures();
    m_trgovina = put(u"izvor.db"_qs);
    testshop::demo(m_trgovina, kKorisnik, kLozinka);

    QString greska;
    m_ca = put(u"ca.crt"_qs);
    QVERIFY(pisi(put(u"srv.ext"_qs), "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1\n"));
    QVERIFY2(runOpenssl({u"req"_qs, u"-x509"_qs, u"-newkey"_qs, u"ec"_qs, u"-pkeyopt"_qs, u"ec_paramgen_curve:prime256v1"_qs,
                         u"-nodes"_qs, u"-subj"_qs, u"/CN=Test CA"_qs, u"-days"_qs, u"2"_qs, u"-keyout"_qs, put(u"ca.key"_qs),
                         u"-out"_qs, m_ca},
                        greska),
             qPrintable(greska));
    QVERIFY2(runOpenssl({u"req"_qs, u"-newkey"_qs, u"ec"_qs, u"-pkeyopt"_qs, u"ec_paramgen_curve:prime256v1"_qs, u"-nodes"_qs,
                         u"-subj"_qs, u"/CN=127.0.0.1"_qs, u"-keyout"_qs, put(u"srv.key"_qs), u"-out"_qs, put(u"srv.csr"_qs)},
                        greska)
                 && runOpenssl({u"x509"_qs, u"-req"_qs, u"-in"_qs, put(u"srv.csr"_qs), u"-CA"_qs, m_ca, u"-CAkey"_qs,
                                put(u"ca.key"_qs), u"-CAcreateserial"_qs, u"-days"_qs, u"2"_qs, u"-extfile"_qs,
                                put(u"srv.ext"_qs), u"-out"_qs, put(u"srv.crt"_qs)},
                               greska),
             qPrintable(greska));

    m_korijen = put(u"web"_qs);
    m_tlsKorijen = put(u"web-tls"_qs);
    m_sporiKorijen = put(u"web-spori"_qs);
    m_bezSizeKorijen = put(u"web-bez-size"_qs);
    for (const QString& k : {m_korijen, m_tlsKorijen, m_sporiKorijen, m_bezSizeKorijen}) QVERIFY(QDir().mkpath(k));
    const QStringList prijava{u"--user"_qs, kFtpKorisnik, u"--password"_qs, kFtpLozinka};
    QVERIFY2(m_obicni.start(QStringLiteral(FTP_SERVER_SCRIPT), QStringList{u"--root"_qs, m_korijen} + prijava, greska),
             qPrintable(greska));
    QVERIFY2(m_tls.start(QStringLiteral(FTP_SERVER_SCRIPT),
                         QStringList{u"--root"_qs, m_tlsKorijen, u"--cert"_qs, put(u"srv.crt"_qs), u"--key"_qs,
                                     put(u"srv.key"_qs)}
                             + prijava,
                         greska),
             qPrintable(greska));
    QVERIFY2(m_spori.start(QStringLiteral(FTP_SERVER_SCRIPT),
                           QStringList{u"--root"_qs, m_sporiKorijen, u"--send-delay"_qs, u"10"_qs} + prijava, greska),
             qPrintable(greska));
    QVERIFY2(m_bezSize.start(QStringLiteral(FTP_SERVER_SCRIPT),
                             QStringList{u"--root"_qs, m_bezSizeKorijen, u"--no-size"_qs} + prijava, greska),
             qPrintable(greska));
}

// ---- connecting and moving about ------------------------------------------------------------------

void TstFtpKlijent::browsing_data()
{
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << false;
    QTest::newRow("explicit TLS") << true;
}

void TstFtpKlijent::browsing()
{
    QFETCH(bool, tls);
    const QString korijen = tls ? m_tlsKorijen : m_korijen;
    QVERIFY(QDir().mkpath(korijen + u"/www/slike"_qs));
    QVERIFY(QDir().mkpath(korijen + u"/site/wwwroot"_qs));
    QVERIFY(pisi(korijen + u"/index.html"_qs, uzorak(900)));
    QVERIFY(pisi(korijen + u"/b.txt"_qs, "b"));
    QVERIFY(pisi(korijen + u"/www/w.txt"_qs, "w"));

    auto p = otvori();
    TFFTP2& f = *p->f;
    QCOMPARE(f.windowTitle(), u"  FTP Client  "_qs);
    QCOMPARE(p->g->GPage->tabText(p->g->GPage->currentIndex()), u"  FTP Client  "_qs);
    QCOMPARE(QApplication::focusWidget(), f.BConnect);
    QVERIFY(!f.BDown->isEnabled());
    QVERIFY(!f.BRoot->isEnabled());

    spoji(*p, tls ? m_tls.port() : m_obicni.port(), tls);
    QCOMPARE(p->d.vidjeni, QStringList{kFtpPitanje});
    QVERIFY(p->g->clFTP->isOpen());
    QCOMPARE(p->g->clFTP->certificateVerified(), tls);
    QCOMPARE(f.BConnect->text(), u"Prekini"_qs);
    QCOMPARE(p->g->DalijeSpojenFTP, 1);
    QCOMPARE(p->g->FTPSpajanje, 0);
    QCOMPARE(f.edfolder->text(), u"/"_qs);
    QCOMPARE(f.FtpRoot, u"/"_qs);
    QCOMPARE(p->mape(), (QStringList{u"/site"_qs, u"/www"_qs}));
    QCOMPARE(p->datoteke(), (QStringList{u"b.txt"_qs, u"index.html"_qs}));
    QTreeWidgetItem* index = p->stavka(f.Datoteke, u"index.html"_qs);
    QCOMPARE(index->text(1), u"900"_qs);
    QCOMPARE(index->text(2), danas(korijen + u"/index.html"_qs));
    QVERIFY(f.BDown->isEnabled());
    QVERIFY(f.BRoot->isEnabled());
    QVERIFY(!f.BStop->isEnabled());

    // The conversation, in the form and in the main window, without the password.
    QVERIFY(p->log().contains(u"USER web"_qs));
    QVERIFY(p->log().contains(u"PASS ***"_qs));
    QCOMPARE(p->naredbi(u"AUTH"_qs), tls ? 1 : 0);
    QVERIFY(!f.memLog->toPlainText().contains(kFtpLozinka));
    for (int i = 0; i < p->g->cxStatus->count(); ++i) QVERIFY(!p->g->cxStatus->item(i)->text().contains(kFtpLozinka));
    QVERIFY(p->g->cxStatus->count() > 0);

    // At the root, the node "/www" leads to /www, not //www.
    p->dvoklik(f.Mape, u"/www"_qs);
    QCOMPARE(f.edfolder->text(), u"/www"_qs);
    QCOMPARE(p->mape(), QStringList{u"/slike"_qs});
    QCOMPARE(p->datoteke(), QStringList{u"w.txt"_qs});
    p->dvoklik(f.Mape, u"/slike"_qs);
    QCOMPARE(f.edfolder->text(), u"/www/slike"_qs);
    QVERIFY(p->mape().isEmpty());

    // A double click beside the nodes goes up, as does "Iznad".
    Prozor::dvoklik(f.Mape->viewport(), QPoint(10, f.Mape->viewport()->height() - 5));
    QCOMPARE(f.edfolder->text(), u"/www"_qs);
    QTest::mouseClick(f.BUp, Qt::LeftButton);
    QCOMPARE(f.edfolder->text(), u"/"_qs);
    QTest::mouseClick(f.BUp, Qt::LeftButton);   // nothing above the root
    QCOMPARE(f.edfolder->text(), u"/"_qs);
    p->dvoklik(f.Mape, u"/site"_qs);
    p->dvoklik(f.Mape, u"/wwwroot"_qs);
    QCOMPARE(f.edfolder->text(), u"/site/wwwroot"_qs);
    QTest::mouseClick(f.BHome, Qt::LeftButton);
    QCOMPARE(f.edfolder->text(), u"/"_qs);
    QCOMPARE(p->datoteke(), (QStringList{u"b.txt"_qs, u"index.html"_qs}));
    QVERIFY(p->g->upozorenja.isEmpty());

    // "Prekini"
    QTest::mouseClick(f.BConnect, Qt::LeftButton);
    QVERIFY(!p->g->clFTP->isOpen());
    QCOMPARE(f.BConnect->text(), u"Spoji se"_qs);
    QCOMPARE(p->g->DalijeSpojenFTP, 0);
    QVERIFY(f.edfolder->text().isEmpty());
    QVERIFY(p->mape().isEmpty());
    QVERIFY(p->datoteke().isEmpty());
    QVERIFY(!f.BDown->isEnabled());
    QCOMPARE(p->d.vidjeni.size(), 1);
}

// "Spoji se" asks only for the FTP server, filled from the profile used last, with the cursor in
// the password; what is typed becomes that profile's FTP server, and the shop's login stays.
void TstFtpKlijent::connectAsksOnlyForTheFtpServer()
{
    auto p = otvori();
    TFFTP2& f = *p->f;
    {
        QSettings s = shell::placementSettings();
        s.beginGroup(QLatin1String(shell::kSettingsGroup));
        shell::ConnectionProfiles profili(s, p->g->store);
        shell::Profil web;
        web.naziv = u"Web"_qs;
        web.baza = db::Backend::Sqlite;
        web.datoteka = p->datoteka;
        web.korisnik = kKorisnik;
        web.lozinka = kLozinka;
        web.zapamti = true;
        web.fhost = u"127.0.0.1"_qs;
        web.fport = QString::number(m_obicni.port());
        web.fuser = kFtpKorisnik;
        web.fpwd = u"stara-lozinka"_qs;
        web.fpassive = false;
        profili.spremi(web);
    }

    QStringList polja;
    QString fokus, profil;
    bool skrivena = false, pasivno = true;
    p->d.odgovori << [&](QWidget* w) {
        auto* d = qobject_cast<ui::TFFtpSpajanje*>(w);
        QVERIFY(d);
        for (const QLineEdit* e : d->findChildren<QLineEdit*>()) polja << e->objectName() + u'=' + e->text();
        fokus = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        profil = d->lProfil->text();
        skrivena = d->FPass->echoMode() == QLineEdit::Password;
        pasivno = d->cbPassiveMode->isChecked();
        QTest::keyClicks(d->FPass, kFtpLozinka);   // the selected old password is typed over
        d->cbPassiveMode->setChecked(true);
        QTest::keyClick(d->FPass, Qt::Key_Return);
    };
    QTest::mouseClick(f.BConnect, Qt::LeftButton);

    QCOMPARE(p->d.vidjeni, QStringList{kFtpPitanje});
    polja.sort();
    QCOMPARE(polja, (QStringList{u"FPass=stara-lozinka"_qs, u"FPort="_qs + QString::number(m_obicni.port()),
                                 u"FServer=127.0.0.1"_qs, u"FUsername=web"_qs}));
    QCOMPARE(fokus, u"FPass"_qs);
    QCOMPARE(profil, u"Web"_qs);
    QVERIFY(skrivena);
    QVERIFY(!pasivno);
    QVERIFY(p->g->clFTP->isOpen());
    QCOMPARE(f.BConnect->text(), u"Prekini"_qs);
    QVERIFY(p->g->upozorenja.isEmpty());

    QSettings s = shell::placementSettings();
    s.beginGroup(QLatin1String(shell::kSettingsGroup));
    shell::ConnectionProfiles profili(s, p->g->store);
    for (const auto& procitan : {profili.ucitaj(u"Web"_qs), profili.zadnji()}) {
        QVERIFY(procitan);
        QCOMPARE(procitan->fpwd, kFtpLozinka);
        QVERIFY(procitan->fpassive);
        QCOMPARE(procitan->korisnik, kKorisnik);
        QCOMPARE(procitan->lozinka, kLozinka);
        QCOMPARE(procitan->datoteka, p->datoteka);
    }
    QVERIFY(!QString::fromUtf8(citaj(shell::placementFilePath())).contains(kFtpLozinka));
}

// A server that names no login folder (PWD refused): the client moves relative to the folder it
// logged in to, never to the server's top.
void TstFtpKlijent::serverWithoutLoginFolder()
{
    const QString korijen = put(u"web-bez-pwd"_qs);
    QVERIFY(pisi(korijen + u"/www/vrh.txt"_qs, "vrh"));
    QVERIFY(QDir().mkpath(korijen + u"/www/prazna"_qs));
    QVERIFY(pisi(korijen + u"/prijava/www/unutra.txt"_qs, "unutra"));
    QVERIFY(QDir().mkpath(korijen + u"/prijava/www/aaa"_qs));   // the first node, which is not deleted
    QVERIFY(QDir().mkpath(korijen + u"/prijava/www/prazna"_qs));
    PythonServer server;
    QString greska;
    QVERIFY2(server.start(QStringLiteral(FTP_SERVER_SCRIPT),
                          {u"--root"_qs, korijen, u"--user"_qs, kFtpKorisnik, u"--password"_qs, kFtpLozinka,
                           u"--no-pwd"_qs, u"--login-dir"_qs, u"prijava"_qs},
                          greska),
             qPrintable(greska));

    auto p = otvori();
    TFFTP2& f = *p->f;
    spoji(*p, server.port());
    QVERIFY(p->g->clFTP->isOpen());
    QCOMPARE(p->g->clFTP->entryDir(), QString());
    QCOMPARE(f.edfolder->text(), QString());
    QCOMPARE(p->mape(), QStringList{u"/www"_qs});

    p->dvoklik(f.Mape, u"/www"_qs);
    QCOMPARE(p->datoteke(), QStringList{u"unutra.txt"_qs});
    QCOMPARE(f.edfolder->text(), u"www"_qs);

    // Deleting a folder deletes the one shown.
    p->klik(f.Mape, u"/prazna"_qs);
    p->g->odgovori = {true};
    QTest::mouseClick(f.BDelete, Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(korijen + u"/prijava/www/prazna"_qs));
    QVERIFY(QFileInfo(korijen + u"/www/prazna"_qs).isDir());

    QTest::mouseClick(f.BUp, Qt::LeftButton);
    QCOMPARE(f.edfolder->text(), QString());
    QCOMPARE(p->mape(), QStringList{u"/www"_qs});
    p->dvoklik(f.Mape, u"/www"_qs);
    QTest::mouseClick(f.BHome, Qt::LeftButton);
    QCOMPARE(f.edfolder->text(), QString());
    QCOMPARE(p->mape(), QStringList{u"/www"_qs});
    QVERIFY(p->g->upozorenja.isEmpty());
}

// ---- transfers ------------------------------------------------------------------------------------

void TstFtpKlijent::download_data()
{
    QTest::addColumn<QByteArray>("prije");      // null: no local file
    QTest::addColumn<QString>("odgovor");       // button of the file-exists question; "" = not asked
    QTest::addColumn<QByteArray>("poslije");
    QTest::addColumn<QString>("rest");          // the REST sent; "" = none
    QTest::addColumn<int>("retr");

    const QByteArray udaljena = uzorak(900);
    QTest::newRow("new local file") << QByteArray() << QString() << udaljena << QString() << 1;
    QTest::newRow("Replace") << QByteArray(2000, 'x') << u"BReplace"_qs << udaljena << QString() << 1;
    QTest::newRow("Resume after 300 bytes") << udaljena.left(300) << u"BResume"_qs << udaljena << u"REST 300"_qs << 1;
    QTest::newRow("Resume of a complete file fetches it again") << udaljena << u"BResume"_qs << udaljena << QString() << 1;
    QTest::newRow("Resume of a longer file fetches it again") << QByteArray(1200, 'y') << u"BResume"_qs << udaljena
                                                              << QString() << 1;
    QTest::newRow("Cancel") << QByteArray("ostaje") << u"BCancel"_qs << QByteArray("ostaje") << QString() << 0;
}

void TstFtpKlijent::download()
{
    QFETCH(QByteArray, prije);
    QFETCH(QString, odgovor);
    QFETCH(QByteArray, poslije);
    QFETCH(QString, rest);
    QFETCH(int, retr);
    QVERIFY(pisi(m_korijen + u"/preuzmi.bin"_qs, uzorak(900)));

    auto p = otvori();
    TFFTP2& f = *p->f;
    spoji(*p, m_obicni.port());
    const QString lokalna = QDir(p->lokalno).filePath(u"spremljeno.bin"_qs);
    if (!prije.isNull()) QVERIFY(pisi(lokalna, prije));
    p->spremiOdgovor = lokalna;
    if (!odgovor.isEmpty()) p->d.odgovori << Dijalozi::gumb(odgovor);
    QList<QPair<qint64, qint64>> napredak;
    connect(p->g->clFTP, &net::FtpSession::progress, this, [&](qint64 d, qint64 t) { napredak.append({d, t}); });

    p->klik(f.Datoteke, u"preuzmi.bin"_qs);
    QTest::mouseClick(f.BDown, Qt::LeftButton);

    QCOMPARE(p->spremi, QStringList{QDir(p->lokalno).filePath(u"preuzmi.bin"_qs)});
    QCOMPARE(p->d.vidjeni.size(), odgovor.isEmpty() ? 1 : 2);
    if (!odgovor.isEmpty())
        QCOMPARE(p->d.vidjeni.last(), u"tools::TFileExistsDialog: File Exists Dialog | File already exists spremljeno.bin"_qs);
    QCOMPARE(citaj(lokalna), poslije);
    QCOMPARE(p->naredbi(u"RETR"_qs), retr);
    // (SIZE goes with "REST 0")
    QStringList pomaci = p->log().filter(QRegularExpression(u"^REST [1-9]"_qs));
    QCOMPARE(pomaci, rest.isEmpty() ? QStringList() : QStringList{rest});
    if (retr) {
        QVERIFY(!napredak.isEmpty());
        QCOMPARE(napredak.last(), (QPair<qint64, qint64>(900, 900)));
    }
    QCOMPARE(p->g->ProgressBar->value(), 0);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(p->g->upozorenja.isEmpty());
    QVERIFY(f.BDown->isEnabled());
}

void TstFtpKlijent::upload_data()
{
    QTest::addColumn<bool>("bezSize");         // the server does not answer SIZE: the listing knows
    QTest::addColumn<QByteArray>("prije");     // null: no remote file
    QTest::addColumn<QString>("odgovor");
    QTest::addColumn<QByteArray>("poslije");
    QTest::addColumn<QString>("naredba");      // the transfer command; "" = none

    const QByteArray lokalna = uzorak(900, 3);
    for (const bool bez : {false, true}) {
        const auto red = [bez](const char* ime) -> QTestData& {
            return QTest::newRow(qPrintable((bez ? u"no SIZE: "_qs : QString()) + QLatin1String(ime))) << bez;
        };
        red("new remote file") << QByteArray() << QString() << lokalna << u"STOR"_qs;
        red("Replace") << QByteArray(2000, 'x') << u"BReplace"_qs << lokalna << u"STOR"_qs;
        red("Resume with 300 of 900 bytes there") << lokalna.left(300) << u"BResume"_qs << lokalna << u"APPE"_qs;
        red("Resume of a complete file sends it again") << lokalna << u"BResume"_qs << lokalna << u"STOR"_qs;
        red("Cancel") << QByteArray("ostaje") << u"BCancel"_qs << QByteArray("ostaje") << QString();
    }
}

void TstFtpKlijent::upload()
{
    QFETCH(bool, bezSize);
    QFETCH(QByteArray, prije);
    QFETCH(QString, odgovor);
    QFETCH(QByteArray, poslije);
    QFETCH(QString, naredba);
    const QString udaljena = (bezSize ? m_bezSizeKorijen : m_korijen) + u"/postavljena.bin"_qs;
    QFile::remove(udaljena);
    if (!prije.isNull()) QVERIFY(pisi(udaljena, prije));

    auto p = otvori();
    TFFTP2& f = *p->f;
    spoji(*p, bezSize ? m_bezSize.port() : m_obicni.port());
    if (!prije.isNull()) QCOMPARE(p->stavka(f.Datoteke, u"postavljena.bin"_qs)->text(1), QString::number(prije.size()));
    const QString lokalna = QDir(p->lokalno).filePath(u"postavljena.bin"_qs);
    QVERIFY(pisi(lokalna, uzorak(900, 3)));
    p->otvoriOdgovor = lokalna;
    if (!odgovor.isEmpty()) p->d.odgovori << Dijalozi::gumb(odgovor);
    qint64 najvise = 0, prvi = -1;
    connect(p->g->clFTP, &net::FtpSession::progress, this, [&](qint64 d, qint64 t) {
        if (prvi < 0) prvi = d;
        najvise = t;
    });

    QTest::mouseClick(f.BUpload, Qt::LeftButton);

    QCOMPARE(p->naredbi(u"SIZE"_qs), 1);
    QCOMPARE(p->log().contains(u"500 Command \"SIZE\" not understood."_qs), bezSize);
    QCOMPARE(p->d.vidjeni.size(), odgovor.isEmpty() ? 1 : 2);
    if (!odgovor.isEmpty())
        QCOMPARE(p->d.vidjeni.last(), u"tools::TFileExistsDialog: File Exists Dialog | File already exists postavljena.bin"_qs);
    QCOMPARE(citaj(udaljena), poslije);
    QCOMPARE(p->naredbi(u"STOR"_qs), naredba == u"STOR"_qs ? 1 : 0);
    QCOMPARE(p->naredbi(u"APPE"_qs), naredba == u"APPE"_qs ? 1 : 0);
    if (naredba == u"APPE"_qs) {
        QVERIFY(p->log().contains(u"APPE postavljena.bin"_qs));
        QCOMPARE(prvi, qint64(300));   // counted from the part already there
    }
    if (!naredba.isEmpty()) {
        QCOMPARE(najvise, qint64(900));
        QVERIFY(p->datoteke().contains(u"postavljena.bin"_qs));   // listed again
        QCOMPARE(p->stavka(f.Datoteke, u"postavljena.bin"_qs)->text(1), u"900"_qs);
    }
    QCOMPARE(p->g->ProgressBar->value(), 0);
    QVERIFY(p->g->upozorenja.isEmpty());
}

// "Kreiraj", "Preimenuj" and "Obriši" on folders and files; the first folder node stays.
void TstFtpKlijent::foldersFilesAndRename()
{
    const QString k = m_korijen + u"/mape"_qs;
    QVERIFY(QDir().mkpath(k + u"/aaa"_qs));
    QVERIFY(pisi(k + u"/jedan.txt"_qs, "1"));
    QVERIFY(pisi(k + u"/dva.txt"_qs, "2"));
    QVERIFY(pisi(k + u"/tri.txt"_qs, "3"));

    auto p = otvori();
    TFFTP2& f = *p->f;
    spoji(*p, m_obicni.port());
    p->dvoklik(f.Mape, u"/mape"_qs);
    QCOMPARE(f.edfolder->text(), u"/mape"_qs);

    p->d.odgovori << Dijalozi::upisi(u"Nova mapa"_qs);
    QTest::mouseClick(f.BCreate, Qt::LeftButton);
    QCOMPARE(p->d.vidjeni.last(), u"QInputDialog: New folder | New folder name: | New Folder"_qs);
    QVERIFY(QFileInfo(k + u"/Nova mapa"_qs).isDir());
    QCOMPARE(p->mape(), (QStringList{u"/aaa"_qs, u"/Nova mapa"_qs}));

    // F2 on a file, and the menu item on the folder tree
    p->klik(f.Datoteke, u"jedan.txt"_qs);
    p->d.odgovori << Dijalozi::upisi(u"prvi.txt"_qs);
    QTest::keyClick(f.Datoteke, Qt::Key_F2);
    QCOMPARE(p->d.vidjeni.last(), u"QInputDialog: Preimenuj | Novi naziv: | jedan.txt"_qs);
    QVERIFY(!QFile::exists(k + u"/jedan.txt"_qs));
    QCOMPARE(citaj(k + u"/prvi.txt"_qs), QByteArray("1"));
    QCOMPARE(p->datoteke(), (QStringList{u"dva.txt"_qs, u"prvi.txt"_qs, u"tri.txt"_qs}));
    p->klik(f.Mape, u"/Nova mapa"_qs);
    QAction* preimenuj = f.Mape->findChild<QAction*>(u"Preimenuj"_qs);
    QVERIFY(preimenuj && f.Mape->actions().contains(preimenuj));
    QCOMPARE(preimenuj->text(), u"Preimenuj"_qs);
    p->d.odgovori << Dijalozi::upisi(u"Stara mapa"_qs);
    preimenuj->trigger();
    QVERIFY(QFileInfo(k + u"/Stara mapa"_qs).isDir());
    QCOMPARE(p->mape(), (QStringList{u"/aaa"_qs, u"/Stara mapa"_qs}));

    // Files: No keeps them, Yes deletes every selected one.
    p->klik(f.Datoteke, u"dva.txt"_qs);
    p->klik(f.Datoteke, u"tri.txt"_qs, Qt::ControlModifier);
    p->g->odgovori = {false};
    QTest::mouseClick(f.BDelete, Qt::LeftButton);
    QCOMPARE(p->g->pitanja.last(), u"Želite li obrisati označene datoteke?"_qs);
    QVERIFY(QFile::exists(k + u"/dva.txt"_qs));
    p->klik(f.Datoteke, u"dva.txt"_qs);
    p->klik(f.Datoteke, u"tri.txt"_qs, Qt::ControlModifier);
    p->g->odgovori = {true};
    QTest::mouseClick(f.BDelete, Qt::LeftButton);
    QVERIFY(!QFile::exists(k + u"/dva.txt"_qs));
    QVERIFY(!QFile::exists(k + u"/tri.txt"_qs));
    QCOMPARE(p->datoteke(), QStringList{u"prvi.txt"_qs});

    // Folders: the first node of the tree is not offered; another one is, after the question.
    const int pitanja = p->g->pitanja.size();
    p->klik(f.Mape, u"/aaa"_qs);
    QTest::mouseClick(f.BDelete, Qt::LeftButton);
    QCOMPARE(p->g->pitanja.size(), pitanja);
    QVERIFY(QFileInfo(k + u"/aaa"_qs).isDir());
    p->klik(f.Mape, u"/Stara mapa"_qs);
    p->g->odgovori = {true};
    QTest::mouseClick(f.BDelete, Qt::LeftButton);
    QCOMPARE(p->g->pitanja.last(), u"Do you wish to delete the /Stara mapa directory ?"_qs);
    QVERIFY(!QFileInfo::exists(k + u"/Stara mapa"_qs));
    QCOMPARE(p->mape(), QStringList{u"/aaa"_qs});

    // A folder that is not empty: the server's refusal is shown, the listing stays.
    QVERIFY(QDir().mkpath(k + u"/zzz/unutra"_qs));
    QTest::mouseClick(f.BUp, Qt::LeftButton);
    p->dvoklik(f.Mape, u"/mape"_qs);
    p->klik(f.Mape, u"/zzz"_qs);
    p->g->odgovori = {true};
    QTest::keyClick(f.Mape, Qt::Key_Delete);
    QCOMPARE(p->g->upozorenja.size(), 1);
    QVERIFY2(p->g->upozorenja.first().startsWith(u"Mapa \"/mape/zzz\" se ne može obrisati na poslužitelju."_qs),
             qPrintable(p->g->upozorenja.first()));
    QCOMPARE(p->mape(), (QStringList{u"/aaa"_qs, u"/zzz"_qs}));
}

// ---- names that are refused before anything is written --------------------------------------------

void TstFtpKlijent::refusedRemoteName_data()
{
    QTest::addColumn<QString>("naziv");
    QTest::newRow("backslash") << u"..\\izvan.txt"_qs;
    QTest::newRow("only dots") << u"..."_qs;
    QTest::newRow("control character") << u"zvono\u0007.txt"_qs;
    QTest::newRow("escape character") << u"esc\u001b[2J.txt"_qs;
}

void TstFtpKlijent::refusedRemoteName()
{
    QFETCH(QString, naziv);
    const QString k = m_korijen + u"/cudno"_qs;
    QDir(k).removeRecursively();
    QVERIFY(pisi(k + u'/' + naziv, "server"));
    QVERIFY(pisi(k + u"/ok.txt"_qs, "ok"));

    auto p = otvori();
    TFFTP2& f = *p->f;
    spoji(*p, m_obicni.port());
    p->dvoklik(f.Mape, u"/cudno"_qs);
    QCOMPARE(p->datoteke().size(), 2);
    QTreeWidgetItem* cudna = nullptr;
    for (int i = 0; i < 2; ++i)
        if (f.Datoteke->topLevelItem(i)->text(0) == naziv) cudna = f.Datoteke->topLevelItem(i);
    QVERIFY(cudna);
    p->spremiOdgovor = QDir(p->lokalno).filePath(u"x.txt"_qs);

    // "Skini", a double click and a drop onto the local view
    f.Datoteke->setCurrentItem(cudna);
    QTest::mouseClick(f.BDown, Qt::LeftButton);
    Prozor::dvoklik(f.Datoteke->viewport(), f.Datoteke->visualItemRect(cudna).center());
    f.Datoteke->setCurrentItem(cudna);
    p->g->odgovori = {true};
    f.IzabranaMapa = p->lokalno;
    QMimeData mime;
    mime.setData(TFFTP2::kMimeDatoteke, naziv.toUtf8());
    QDragEnterEvent ulaz(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.cxShellListView1->viewport(), &ulaz);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.cxShellListView1->viewport(), &drop);
    QTRY_COMPARE(p->g->upozorenja.size(), 3);

    QVERIFY(p->spremi.isEmpty());   // refused before the save dialog
    for (int i = 0; i < 2; ++i) QVERIFY2(p->g->upozorenja[i].contains(u"nije dopušten"_qs), qPrintable(p->g->upozorenja[i]));
    QVERIFY2(p->g->upozorenja[2].startsWith(u"Ove datoteke nisu preuzete jer im naziv nije dopušten:\n"_qs),
             qPrintable(p->g->upozorenja[2]));
    QCOMPARE(QDir(p->lokalno).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), QStringList());
    QCOMPARE(p->naredbi(u"RETR"_qs), 0);
    QCOMPARE(p->naredbi(u"SIZE"_qs), 0);

    // Deleting it is refused as well; the file on the server stays.
    f.Datoteke->clearSelection();
    f.Datoteke->setCurrentItem(cudna);
    p->g->odgovori = {true};
    QTest::keyClick(f.Datoteke, Qt::Key_Delete);
    QCOMPARE(p->naredbi(u"DELE"_qs), 0);
    QVERIFY(QFile::exists(k + u'/' + naziv));
}

void TstFtpKlijent::refusedTypedName_data()
{
    QTest::addColumn<QString>("naziv");
    QTest::newRow("parent folder") << u".."_qs;
    QTest::newRow("slash") << u"../gore"_qs;
    QTest::newRow("backslash") << u"a\\b"_qs;
    QTest::newRow("tab") << u"a\tb"_qs;
    QTest::newRow("line break") << u"a\r\nDELE ok.txt"_qs;
}

// Typed names (new folder, rename) and local file names (upload) with a path or a control character.
void TstFtpKlijent::refusedTypedName()
{
    QFETCH(QString, naziv);
    const QString k = m_korijen + u"/upisano"_qs;
    QDir(k).removeRecursively();
    QVERIFY(pisi(k + u"/ok.txt"_qs, "ok"));

    auto p = otvori();
    TFFTP2& f = *p->f;
    spoji(*p, m_obicni.port());
    p->dvoklik(f.Mape, u"/upisano"_qs);

    // The refused name is offered again, as typed; "Cancel" then ends.
    p->d.odgovori << Dijalozi::upisi(naziv) << Dijalozi::odustani();
    QTest::mouseClick(f.BCreate, Qt::LeftButton);
    QCOMPARE(p->d.vidjeni.size(), 3);
    QCOMPARE(p->d.vidjeni.last(), u"QInputDialog: New folder | New folder name: | "_qs + naziv);
    QCOMPARE(p->g->upozorenja.size(), 1);
    QVERIFY(p->g->upozorenja.last().contains(u"nije dopušten"_qs));
    QCOMPARE(p->naredbi(u"MKD"_qs), 0);

    p->klik(f.Datoteke, u"ok.txt"_qs);
    p->d.odgovori << Dijalozi::upisi(naziv) << Dijalozi::odustani();
    QTest::keyClick(f.Datoteke, Qt::Key_F2);
    QCOMPARE(p->g->upozorenja.size(), 2);
    QCOMPARE(p->naredbi(u"RNFR"_qs), 0);
    QCOMPARE(p->naredbi(u"DELE"_qs), 0);

    // A local file of that name (where this system allows one) is not sent.
    if (!naziv.contains(u'/') && naziv != u".."_qs) {
        const QString lokalna = QDir(p->lokalno).filePath(naziv);
        QVERIFY(pisi(lokalna, "lokalno"));
        p->otvoriOdgovor = lokalna;
        QTest::mouseClick(f.BUpload, Qt::LeftButton);
        QCOMPARE(p->g->upozorenja.size(), 3);
        QCOMPARE(p->naredbi(u"STOR"_qs), 0);
        QCOMPARE(p->naredbi(u"SIZE"_qs), 0);
    }
    QCOMPARE(QDir(k).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"ok.txt"_qs});
    QCOMPARE(QDir(m_korijen).entryList({u"gore"_qs}), QStringList());
}

// ---- failures during a transfer ----------------------------------------------------------------------

// The link breaks in the middle of "Skini": the message, the bytes that arrived kept for "Resume",
// and the next transfer finishes the file.
void TstFtpKlijent::lostConnectionThenResume()
{
    const QString korijen = put(u"web-prekid"_qs);
    QVERIFY(QDir().mkpath(korijen));
    PythonServer server;
    QString greska;
    QVERIFY2(server.start(QStringLiteral(FTP_SERVER_SCRIPT),
                          {u"--root"_qs, korijen, u"--user"_qs, kFtpKorisnik, u"--password"_qs, kFtpLozinka,
                           u"--drop-after"_qs, u"100000"_qs},
                          greska),
             qPrintable(greska));
    const QByteArray podaci = uzorak(400000, 8);
    QVERIFY(pisi(korijen + u"/velika.bin"_qs, podaci));

    auto p = otvori();
    TFFTP2& f = *p->f;
    spoji(*p, server.port());
    const QString lokalna = QDir(p->lokalno).filePath(u"velika.bin"_qs);
    p->spremiOdgovor = lokalna;
    p->klik(f.Datoteke, u"velika.bin"_qs);
    QTest::mouseClick(f.BDown, Qt::LeftButton);

    QCOMPARE(p->g->upozorenja.size(), 1);
    const QString poruka = p->g->upozorenja.first();
    QVERIFY2(poruka == u"Prijenos datoteke \"/velika.bin\" nije dovršen."_qs
                 || poruka == u"Veza s FTP poslužiteljem 127.0.0.1 je prekinuta."_qs,
             qPrintable(poruka));
    const qint64 dobiveno = QFileInfo(lokalna).size();
    QVERIFY2(dobiveno <= 100000, qPrintable(QString::number(dobiveno)));
    QCOMPARE(citaj(lokalna), podaci.left(dobiveno));
    QCOMPARE(p->g->ProgressBar->value(), 0);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(f.BDown->isEnabled());
    QCOMPARE(f.BConnect->text(), u"Prekini"_qs);

    p->d.odgovori << Dijalozi::gumb(u"BResume"_qs);
    QTest::mouseClick(f.BDown, Qt::LeftButton);
    QCOMPARE(citaj(lokalna), podaci);
    if (dobiveno > 0) QVERIFY(p->log().contains(u"REST "_qs + QString::number(dobiveno)));
    QCOMPARE(p->naredbi(u"USER"_qs), 2);   // logged in again
    QCOMPARE(p->g->upozorenja.size(), 1);
}

// "Zaustavi prijenos" during a slow download: the window answers, the transfer stops quietly, the
// part fetched stays, and the client goes on.
void TstFtpKlijent::stopTransfer()
{
    const QByteArray podaci = uzorak(300000, 2);
    QVERIFY(pisi(m_sporiKorijen + u"/spora.bin"_qs, podaci));

    auto p = otvori();
    TFFTP2& f = *p->f;
    spoji(*p, m_spori.port());
    const QString lokalna = QDir(p->lokalno).filePath(u"spora.bin"_qs);
    p->spremiOdgovor = lokalna;
    bool zaustavljeno = false, gumbTijekom = false;
    QTimer pratitelj;
    connect(&pratitelj, &QTimer::timeout, this, [&] {
        if (zaustavljeno || p->g->ProgressBar->value() <= 0) return;
        zaustavljeno = true;
        gumbTijekom = f.BStop->isEnabled() && !f.BDown->isEnabled() && !f.Datoteke->isEnabled();
        QTest::mouseClick(f.BStop, Qt::LeftButton);
    });
    pratitelj.start(5);
    p->klik(f.Datoteke, u"spora.bin"_qs);
    QTest::mouseClick(f.BDown, Qt::LeftButton);
    pratitelj.stop();

    QVERIFY(zaustavljeno);
    QVERIFY(gumbTijekom);
    QVERIFY(p->g->upozorenja.isEmpty());
    QVERIFY(p->g->statusi.contains(u"Prijenos datoteke \"/spora.bin\" je prekinut."_qs));
    const qint64 dobiveno = QFileInfo(lokalna).size();
    QVERIFY2(dobiveno < podaci.size(), qPrintable(QString::number(dobiveno)));
    QCOMPARE(citaj(lokalna), podaci.left(dobiveno));
    QCOMPARE(p->g->ProgressBar->value(), 0);
    QVERIFY(!f.BStop->isEnabled());
    QVERIFY(f.BDown->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(QApplication::focusWidget(), f.BDown);   // back where it was

    QVERIFY(pisi(m_sporiKorijen + u"/nova.txt"_qs, "n"));
    QTest::mouseClick(f.BHome, Qt::LeftButton);
    QVERIFY(p->datoteke().contains(u"nova.txt"_qs));
}

// "Zaustavi" while a listing hangs: it stops, the window is usable again and the session stays.
void TstFtpKlijent::stopListing()
{
    const QString korijen = put(u"web-zastoj"_qs);
    QVERIFY(pisi(korijen + u"/a.txt"_qs, "a"));
    PythonServer server;
    QString greska;
    QVERIFY2(server.start(QStringLiteral(FTP_SERVER_SCRIPT),
                          {u"--root"_qs, korijen, u"--user"_qs, kFtpKorisnik, u"--password"_qs, kFtpLozinka,
                           u"--stall-after"_qs, u"0"_qs},
                          greska),
             qPrintable(greska));

    auto p = otvori();
    TFFTP2& f = *p->f;
    p->g->clFTP->setTimeouts(10, 10, 5);   // a listing that is not stopped fails here after 5 s
    bool zaustavljeno = false, tijekom = false;
    QTimer pratitelj;
    connect(&pratitelj, &QTimer::timeout, this, [&] {
        // the listing that follows the login, once it waits for its data
        if (zaustavljeno || p->naredbi(u"LIST"_qs) == 0) return;
        zaustavljeno = true;
        tijekom = f.BStop->isEnabled() && !f.BUp->isEnabled() && !f.BConnect->isEnabled() && !f.Mape->isEnabled();
        QTest::mouseClick(f.BStop, Qt::LeftButton);
    });
    pratitelj.start(50);
    spoji(*p, server.port());
    pratitelj.stop();

    QVERIFY(zaustavljeno);
    QVERIFY(tijekom);
    QVERIFY(p->g->upozorenja.isEmpty());
    QVERIFY2(p->g->statusi.contains(u"Čitanje sadržaja mape \"/\" je prekinuto."_qs), qPrintable(p->g->statusi.join(u" | "_qs)));
    QVERIFY(p->g->clFTP->isOpen());
    QCOMPARE(f.BConnect->text(), u"Prekini"_qs);
    for (QWidget* w : {static_cast<QWidget*>(f.BConnect), static_cast<QWidget*>(f.BUp), static_cast<QWidget*>(f.BHome),
                       static_cast<QWidget*>(f.Mape), static_cast<QWidget*>(f.Datoteke)})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(!f.BStop->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(p->datoteke().isEmpty());
}

// ---- drag and drop ------------------------------------------------------------------------------------

void TstFtpKlijent::dragAndDrop()
{
    const QString k = m_korijen + u"/povuci"_qs;
    QDir(k).removeRecursively();
    QVERIFY(pisi(k + u"/s1.txt"_qs, "s1"));
    QVERIFY(pisi(k + u"/s2.txt"_qs, "s2"));
    QVERIFY(pisi(k + u"/s3.txt"_qs, "s3"));

    auto p = otvori();
    TFFTP2& f = *p->f;
    QVERIFY(pisi(QDir(p->lokalno).filePath(u"l1.txt"_qs), "l1"));
    QVERIFY(pisi(QDir(p->lokalno).filePath(u"l2.txt"_qs), "l2"));
    QVERIFY(pisi(QDir(p->lokalno).filePath(u"l3.txt"_qs), "l3"));
    QVERIFY(QDir().mkpath(QDir(p->lokalno).filePath(u"dolje"_qs)));
    spoji(*p, m_obicni.port());
    p->dvoklik(f.Mape, u"/povuci"_qs);
    QTreeView* lv = f.cxShellListView1;
    QTRY_VERIFY(p->lokalni(u"l3.txt"_qs).isValid() && lv->visualRect(p->lokalni(u"l3.txt"_qs)).isValid());
    QTRY_COMPARE(f.lokalniModel->rowCount(lv->rootIndex()), 4);

    // The pointer over the local view names what is under it.
    const QPoint nadDolje = lv->visualRect(p->lokalni(u"dolje"_qs)).center();
    QMouseEvent pomak(QEvent::MouseMove, nadDolje, lv->viewport()->mapToGlobal(nadDolje), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(lv->viewport(), &pomak);
    QTRY_COMPARE(f.IzabranaMapa, QDir(p->lokalno).filePath(u"dolje"_qs));
    QCOMPARE(p->g->statusText(), QDir(p->lokalno).filePath(u"dolje"_qs));

    // Local files dragged onto the remote list are uploaded and unselected.
    const QPoint l1 = lv->visualRect(p->lokalni(u"l1.txt"_qs)).center();
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, l1);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::ControlModifier, lv->visualRect(p->lokalni(u"l2.txt"_qs)).center());
    QTest::mousePress(lv->viewport(), Qt::LeftButton, {}, l1);
    QTest::mouseMove(lv->viewport(), l1 + QPoint(0, 10));
    QTest::mouseMove(lv->viewport(), l1 + QPoint(0, 40));
    QTest::mouseRelease(f.Datoteke->viewport(), Qt::LeftButton, {}, QPoint(25, 25));   // where the drop goes
    QVERIFY(f.MozeDrag);
    const QModelIndexList odabrani = lv->selectionModel()->selectedRows(0);
    QCOMPARE(odabrani.size(), 2);
    std::unique_ptr<QMimeData> lokalniMime(f.lokalniModel->mimeData(odabrani));
    QWidget* popis = f.Datoteke->viewport();
    QDragEnterEvent ulaz(QPoint(20, 20), Qt::CopyAction, lokalniMime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(popis, &ulaz);
    QVERIFY(ulaz.isAccepted());
    QDragMoveEvent iznad(QPoint(25, 25), Qt::CopyAction, lokalniMime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(popis, &iznad);
    QVERIFY(iznad.isAccepted());
    QCOMPARE(p->g->statusText(), f.lokalniModel->fileName(odabrani.first()));
    QDropEvent spusti(QPointF(25, 25), Qt::CopyAction, lokalniMime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(popis, &spusti);
    QVERIFY(spusti.isAccepted());
    QTRY_COMPARE(p->datoteke(), (QStringList{u"l1.txt"_qs, u"l2.txt"_qs, u"s1.txt"_qs, u"s2.txt"_qs, u"s3.txt"_qs}));
    QCOMPARE(citaj(k + u"/l1.txt"_qs), QByteArray("l1"));
    QCOMPARE(citaj(k + u"/l2.txt"_qs), QByteArray("l2"));
    QVERIFY(!QFile::exists(k + u"/l3.txt"_qs));
    QVERIFY(lv->selectionModel()->selectedRows(0).isEmpty());
    QVERIFY(p->g->upozorenja.isEmpty());

    // A drag from the remote list clears the flag: the remote list then takes no local drop.
    p->klik(f.Datoteke, u"s1.txt"_qs);
    p->klik(f.Datoteke, u"s3.txt"_qs, Qt::ControlModifier);
    const QPoint s1 = p->gdje(f.Datoteke, u"s1.txt"_qs);
    QTest::mousePress(popis, Qt::LeftButton, {}, s1);
    QTest::mouseMove(popis, s1 + QPoint(0, 10));
    QTest::mouseMove(popis, s1 + QPoint(0, 40));
    QTest::mouseRelease(lv->viewport(), Qt::LeftButton, {}, nadDolje);
    QVERIFY(!f.MozeDrag);
    QDragEnterEvent odbijen(QPoint(20, 20), Qt::CopyAction, lokalniMime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(popis, &odbijen);
    QVERIFY(!odbijen.isAccepted());

    // Remote files dropped onto a local folder are downloaded into it after the question.
    QMimeData udaljeniMime;
    udaljeniMime.setData(TFFTP2::kMimeDatoteke, "s1.txt\ns3.txt");
    QDragEnterEvent ulazLokalno(nadDolje, Qt::CopyAction, &udaljeniMime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(lv->viewport(), &ulazLokalno);
    QVERIFY(ulazLokalno.isAccepted());
    QDragMoveEvent nadMapom(nadDolje, Qt::CopyAction, &udaljeniMime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(lv->viewport(), &nadMapom);
    QVERIFY(nadMapom.isAccepted());
    p->g->odgovori = {true};
    QDropEvent naMapu(QPointF(nadDolje), Qt::CopyAction, &udaljeniMime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(lv->viewport(), &naMapu);
    QVERIFY(naMapu.isAccepted());
    const QString dolje = QDir(p->lokalno).filePath(u"dolje"_qs);
    QTRY_COMPARE(p->g->pitanja.size(), 1);
    QCOMPARE(p->g->pitanja.first(), u"Želite li prebaciti datoteke u "_qs + dolje + u'/');
    QTRY_COMPARE(QDir(dolje).entryList(QDir::Files), (QStringList{u"s1.txt"_qs, u"s3.txt"_qs}));
    QCOMPARE(citaj(dolje + u"/s3.txt"_qs), QByteArray("s3"));

    // "No" fetches nothing.
    p->klik(f.Datoteke, u"s2.txt"_qs);
    p->g->odgovori = {false};
    QDragEnterEvent ulazNe(nadDolje, Qt::CopyAction, &udaljeniMime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(lv->viewport(), &ulazNe);
    QDropEvent ne(QPointF(nadDolje), Qt::CopyAction, &udaljeniMime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(lv->viewport(), &ne);
    QTRY_COMPARE(p->g->pitanja.size(), 2);
    QTest::qWait(50);
    QVERIFY(!QFile::exists(dolje + u"/s2.txt"_qs));
    QVERIFY(p->g->upozorenja.isEmpty());
}

// ---- the FTP root parameters --------------------------------------------------------------------------

void TstFtpKlijent::putanja_data()
{
    QTest::addColumn<QString>("mapa");        // remote folder to go to
    QTest::addColumn<bool>("da");
    QTest::addColumn<QString>("admin");       // PathAdminRoot afterwards
    QTest::addColumn<QString>("root");        // PathRoot afterwards

    QTest::newRow("a folder") << u"/site"_qs << true << u"/site/"_qs << u"/site/wwwroot/"_qs;
    QTest::newRow("the server's root") << u"/"_qs << true << u"/"_qs << u"/wwwroot/"_qs;
    QTest::newRow("No changes nothing") << u"/site"_qs << false << QString() << QString();
}

void TstFtpKlijent::putanja()
{
    QFETCH(QString, mapa);
    QFETCH(bool, da);
    QFETCH(QString, admin);
    QFETCH(QString, root);
    QVERIFY(QDir().mkpath(m_korijen + u"/site/wwwroot"_qs));

    auto p = otvori();
    TFFTP2& f = *p->f;
    db::Connection& baza = p->g->FData->Baza;
    baza.execute(u"UPDATE Parametri SET PathAdminRoot = ?, PathRoot = ?"_qs, {u"/staro/"_qs, u"/staro/wwwroot/"_qs});
    p->g->FData->Parametri->refresh();
    const QVariant adminPrije = baza.scalar(u"SELECT PathAdminRoot FROM Parametri"_qs);
    const QVariant rootPrije = baza.scalar(u"SELECT PathRoot FROM Parametri"_qs);
    spoji(*p, m_obicni.port());
    if (mapa != u"/"_qs) p->dvoklik(f.Mape, mapa);
    QCOMPARE(f.edfolder->text(), mapa);

    QStringList izvrseno;
    baza.setTrace([&](db::TraceKind k, const QString& s) {
        if (k == db::TraceKind::Execute && !s.startsWith(u"SELECT"_qs)) izvrseno << s;
    });
    p->g->odgovori = {da};
    QTest::mouseClick(f.BRoot, Qt::LeftButton);
    baza.setTrace({});

    QCOMPARE(p->g->pitanja, QStringList{u"Oprez! Želite li postaviti parametre za putanje do mapa?"_qs});
    QSettings s = shell::placementSettings();
    s.beginGroup(QLatin1String(shell::kSettingsGroup));
    if (!da) {
        QCOMPARE(izvrseno, QStringList());
        QCOMPARE(baza.scalar(u"SELECT PathAdminRoot FROM Parametri"_qs), adminPrije);
        QCOMPARE(baza.scalar(u"SELECT PathRoot FROM Parametri"_qs), rootPrije);
        QCOMPARE(adminPrije.toString(), u"/staro/"_qs);
        QVERIFY(p->g->obavijesti.isEmpty());
        return;
    }
    QCOMPARE(izvrseno, QStringList{u"UPDATE \"Parametri\" SET \"PathRoot\" = ?, \"PathAdminRoot\" = ? WHERE \"id\" = ?"_qs});
    QCOMPARE(baza.scalar(u"SELECT PathAdminRoot FROM Parametri"_qs).toString(), admin);
    QCOMPARE(baza.scalar(u"SELECT PathRoot FROM Parametri"_qs).toString(), root);
    QCOMPARE(p->g->FData->Parametri->value(u"PathRoot"_qs).toString(), root);
    QCOMPARE(s.value(u"Konekcija/Web/Ftproot"_qs).toString(), admin);
    QCOMPARE(s.value(u"Zadnji/Ftproot"_qs).toString(), admin);
    QCOMPARE(p->g->obavijesti, QStringList{u"Putanja je postavljena na "_qs + admin});
    QVERIFY(p->g->upozorenja.isEmpty());
}

// ---- the session's state ----------------------------------------------------------------------------

// The main session, opened and closed by other screens, sets DalijeSpojenFTP and with it what
// "Spoji se" does next.
void TstFtpKlijent::mainSessionDecidesWhatConnectDoes()
{
    auto p = otvori();
    TFFTP2& f = *p->f;
    p->g->SpojiFTP();
    QCOMPARE(p->g->DalijeSpojenFTP, 1);

    QTest::mouseClick(f.BConnect, Qt::LeftButton);   // taken as "Prekini"
    QVERIFY(p->d.vidjeni.isEmpty());
    QCOMPARE(p->g->DalijeSpojenFTP, 0);
    QVERIFY(!p->g->clFTP->isOpen());
    QCOMPARE(f.BConnect->text(), u"Spoji se"_qs);

    spoji(*p, m_obicni.port());
    QCOMPARE(p->d.vidjeni.size(), 1);
    QVERIFY(p->g->clFTP->isOpen());
    QCOMPARE(p->g->DalijeSpojenFTP, 1);
    p->g->ZatvoriFTP();
    QCOMPARE(p->g->DalijeSpojenFTP, 1);   // the client's session is still open
    QVERIFY(f.BDown->isEnabled());

    // Closing the database closes the client's session: the form shows nothing of the server.
    p->g->ZatvoriFTPKlijent();
    QCOMPARE(p->g->DalijeSpojenFTP, 0);
    QCOMPARE(f.BConnect->text(), u"Spoji se"_qs);
    QVERIFY(p->mape().isEmpty() && p->datoteke().isEmpty() && f.edfolder->text().isEmpty());
    QVERIFY(!f.BDown->isEnabled());
}

void TstFtpKlijent::closingTheTabClosesTheSession()
{
    auto p = otvori();
    spoji(*p, m_obicni.port());
    QVERIFY(p->g->clFTP->isOpen());
    QTabWidget* tabovi = p->g->GPage;
    emit tabovi->tabCloseRequested(tabovi->currentIndex());
    QCOMPARE(tabovi->count(), 0);
    QVERIFY(!p->g->clFTP->isOpen());
    QCOMPARE(p->g->DalijeSpojenFTP, 0);
    QCOMPARE(p->g->ProgressBar->value(), 0);
}

// "Odustani" in the FTP question: no session, and the database's connect dialog is its own again.
void TstFtpKlijent::cancelledConnectDialog()
{
    auto p = otvori();
    TFFTP2& f = *p->f;
    p->d.odgovori << [](QWidget* w) { w->findChild<QPushButton*>(u"Godustani"_qs)->click(); };
    QTest::mouseClick(f.BConnect, Qt::LeftButton);
    QCOMPARE(p->d.vidjeni, QStringList{kFtpPitanje});
    QVERIFY(!p->g->clFTP->isOpen());
    QCOMPARE(p->g->FTPSpajanje, 0);
    QCOMPARE(f.BConnect->text(), u"Spoji se"_qs);

    // A refused login: the message of the connecting routine, no session.
    p->d.odgovori << Dijalozi::spoji(m_obicni.port(), false, u"kriva"_qs);
    QTest::mouseClick(f.BConnect, Qt::LeftButton);
    QCOMPARE(p->g->upozorenja, QStringList{u"FTP poslužitelj je odbio prijavu korisnika \"web\"."_qs});
    QVERIFY(!p->g->clFTP->isOpen());
    QCOMPARE(f.BConnect->text(), u"Spoji se"_qs);

    p->d.odgovori << Dijalozi::odustani();
    p->g->PrikaziSpajanje();
    QCOMPARE(p->d.vidjeni.last(), u"shell::TFConnect: Spoji se na bazu"_qs);
}

// ---- the file-exists question ---------------------------------------------------------------------------

void TstFtpKlijent::fileExistsDialog_data()
{
    QTest::addColumn<QString>("gumb");   // "" = the window closed
    QTest::addColumn<int>("rezultat");
    QTest::newRow("Replace") << u"BReplace"_qs << 6;
    QTest::newRow("Resume") << u"BResume"_qs << 7;
    QTest::newRow("Cancel") << u"BCancel"_qs << 2;
    QTest::newRow("closed with Escape") << QString() << 2;
}

void TstFtpKlijent::fileExistsDialog()
{
    QFETCH(QString, gumb);
    QFETCH(int, rezultat);
    Dijalozi d;
    QString tekst;
    d.odgovori << [&](QWidget* w) {
        auto* dlg = qobject_cast<TFileExistsDialog*>(w);
        tekst = dlg->lblCaption->text();
        if (gumb.isEmpty()) {
            QTest::keyClick(dlg, Qt::Key_Escape);
            return;
        }
        dlg->findChild<QPushButton*>(gumb)->click();
    };
    QCOMPARE(tools::ShowFileDialog(u"<b>slika.jpg</b>"_qs), rezultat);
    QCOMPARE(tekst, u"File already exists <b>slika.jpg</b>"_qs);
    QCOMPARE(d.vidjeni.size(), 1);
}

QTEST_MAIN(TstFtpKlijent)
// The computer's side speaks as the rest of the program: Croatian captions, day.month.year.
void TstFtpKlijent::localFolderInCroatian()
{
    QTemporaryDir mapa;
    const QString datoteka = mapa.filePath(u"opis.txt"_qs);
    QVERIFY(pisi(datoteka, uzorak(2048)));
    QVERIFY(QDir(mapa.path()).mkdir(u"slike"_qs));
    auto p = otvori();
    TFFTP2& f = *p->f;
    f.postaviLokalnuMapu(mapa.path());
    QFileSystemModel* m = f.lokalniModel;
    QTRY_VERIFY(m->index(datoteka).isValid() && m->rowCount(m->index(mapa.path())) == 2);
    QStringList naslovi;
    for (int i = 0; i < 4; ++i) naslovi << m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(naslovi, (QStringList{u"Naziv"_qs, u"Veličina"_qs, u"Vrsta"_qs, u"Izmijenjeno"_qs}));
    const QModelIndex d = m->index(datoteka);
    QCOMPARE(m->index(d.row(), 1, d.parent()).data().toString(), QLocale(QLocale::Croatian).formattedDataSize(2048));
    QCOMPARE(m->index(d.row(), 2, d.parent()).data().toString(), u"TXT datoteka"_qs);
    QCOMPARE(m->index(d.row(), 3, d.parent()).data().toString(),
             QFileInfo(datoteka).lastModified().toString(u"dd.MM.yyyy. HH:mm"_qs));
    const QModelIndex s = m->index(mapa.filePath(u"slike"_qs));
    QCOMPARE(m->index(s.row(), 2, s.parent()).data().toString(), u"Mapa"_qs);
}

#include "tst_ftpklijent.moc"
