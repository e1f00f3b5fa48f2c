#pragma once
// What a screen needs of the program, without the main window: the demo shop in a temporary
// file with the program's data modules logged in to it, the messages recorded instead of shown
// (the questions answered from a list), folders and settings files of its own in the temporary
// folder, and the FTP sessions opened on the server a test names.
#include "common/Lozinka.h"
#include "common/Secrets.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Data3.h"
#include "data/Data4.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "db/Connection.h"
#include "db/Errors.h"
#include "embedded/EmbeddedShop.h"
#include "net/Ftp.h"
#include "net/Http.h"
#include "shell/Prijava.h"
#include "shell/Start.h"
#include "ui/Kontekst.h"
#include "support/DemoShop.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

class TestKontekst;

struct PostavkeKonteksta {
    QString lozinka = u"Kontekst-lozinka-1"_qs;
    QString korisnik = u"admin"_qs;
    QStringList priprema;        // statements run on the shop file before the login
    QString datoteka;            // a shop file made by the test; empty: a new demo shop
    // Plugs what the test needs into the context once the data modules exist, before the login.
    std::function<void(TestKontekst&)> prikljuci;
    bool prijava = true;         // log in at once (qFatal when refused)
};

class TestKontekst : public ui::Kontekst, public ui::Registar {
public:
    // --- what was shown and asked ----------------------------------------------------------
    QStringList upozorenja, obavijesti, pitanja, statusi;
    QList<QPair<QString, QString>> baloni;   // title, text
    QList<bool> odgovori;                    // answers to the questions in turn; No when none is left
    QStringList log;                         // lines of the debug log
    QStringList jezici;                      // working languages set
    QStringList naredbe;                     // commands run through izvrsiNaredbu
    QList<bool> provjere;                    // zaustaviProvjere calls
    QMap<QString, QString> podsjetnici;      // tab -> reminder text
    QMap<int, data::Indicator> svjetla;
    QMap<QString, bool> omoguceno;           // commands enabled and disabled
    int alarmi = 0, spajanja = 0, ftpKlijentSpajanja = 0;
    int dbNaredbe = -1;                      // setDatabaseCommandsEnabled: -1 never, else 0 or 1
    QPlainTextEdit* prikazanUvoz = nullptr;  // the page prikaziUvoz showed last: ImportLines or ErrorLines

    // --- folders, settings and state a screen reads ------------------------------------------
    QString aplikacija;     // program folder ("QEL.ini", "QELConf.ini", templates), ends in "/"
    QString LokalnaMapa, LokalneVelike, LokalneMale, LokalneImages;
    QString RepLogo;        // the company logo of the prints
    QColor GrafBoja;        // invalid: the charts keep their own
    ui::Prava PravaNaredbe{1, 1, 1, 1};
    bool svaPravaPomoci = true;   // hasRight: every help context, or only those in pravaPomoci
    QSet<int> pravaPomoci;
    QPlainTextEdit* ImportLines = nullptr;
    QPlainTextEdit* ErrorLines = nullptr;
    common::MemorySecretStore tajne;

    QTemporaryDir dir;
    QString file;           // the shop

    explicit TestKontekst(const PostavkeKonteksta& p = {}) : m_p(p)
    {
        if (!dir.isValid()) qFatal("no temporary folder");
        embedded::registerProcedures();
        file = p.datoteka.isEmpty() ? dir.filePath(u"trgovina.db"_qs) : p.datoteka;
        if (p.datoteka.isEmpty()) testshop::demo(file, p.korisnik, p.lozinka);
        if (!p.priprema.isEmpty()) {
            db::Connection c(u"KontekstPriprema"_qs);
            db::ConnectionParams cp;
            cp.file = file;
            c.open(cp);
            for (const QString& sql : p.priprema) c.execute(sql);
            c.close();
        }

        aplikacija = dir.filePath(u"program"_qs) + u'/';
        LokalnaMapa = dir.filePath(u"lokalno"_qs) + u'/';
        QDir().mkpath(aplikacija);
        QDir().mkpath(LokalnaMapa);
        shell::kreirajRadneMape(LokalnaMapa);
        LokalneVelike = LokalnaMapa + u"slike/velike/"_qs;
        LokalneMale = LokalnaMapa + u"slike/male/"_qs;
        LokalneImages = LokalnaMapa + u"images/"_qs;
        m_qelIni = std::make_unique<QSettings>(aplikacija + u"QEL.ini"_qs, QSettings::IniFormat);
        m_qelConf = std::make_unique<QSettings>(aplikacija + u"QELConf.ini"_qs, QSettings::IniFormat);
        RepLogo = m_qelIni->value(u"Tvrtka/Logo"_qs).toString();

        m_prozor = std::make_unique<QWidget>();
        m_prozor->setObjectName(u"TestKontekst"_qs);
        ImportLines = new QPlainTextEdit(m_prozor.get());
        ImportLines->setObjectName(u"ImportLines"_qs);
        ErrorLines = new QPlainTextEdit(m_prozor.get());
        ErrorLines->setObjectName(u"ErrorLines"_qs);

        for (net::FtpSession* s : {&m_ftp, &m_ftpKlijent}) {
            QObject::connect(s, &net::FtpSession::opened, m_prozor.get(), [this] { stanjeFtpa(); });
            QObject::connect(s, &net::FtpSession::closed, m_prozor.get(), [this] { stanjeFtpa(); });
        }

        // Errors of the web requests are shown as the main window shows them.
        net::setErrorHandler([this](const QString& t) { upozorenje(t); });

        m_d3 = std::make_unique<data::TFData3>();
        kreirajDataModule();
        if (p.prikljuci) p.prikljuci(*this);
        if (p.prijava && !prijavi()) qFatal("login: %s", qPrintable(upozorenja.join(u' ')));
    }

    ~TestKontekst() override
    {
        // The forms go first, while what they talk to is still whole.
        closeAllTabs();
        m_prijava.reset();
        m_d2.reset();
        m_d.reset();
        m_d4.reset();
        m_d3.reset();
        for (net::FtpSession* s : {&m_ftp, &m_ftpKlijent}) QObject::disconnect(s, nullptr, nullptr, nullptr);
        net::setErrorHandler({});
    }

    // Logs in to the shop as the connect dialog does with a profile of the embedded shop; false
    // (with the message recorded) when refused.
    bool prijavi() { return prijavi(m_p.korisnik, m_p.lozinka); }
    bool prijavi(const QString& korisnik, const QString& lozinka)
    {
        m_session.NazivKonekcije = u"Test"_qs;
        m_session.UserNaziv = korisnik;
        const bool ok = m_prijava->SpojiSeNaBazu(embedded::shopConnection(file), korisnik, lozinka);
        if (ok) m_session.Flags[m_session.KojiTag] = 1;
        return ok;
    }
    // The login of module `tag` on the open database, as its first command does it: the user
    // logged in already passes no password; the module's datasets open.
    bool prijaviModul(int tag)
    {
        m_session.KojiTag = tag;
        const bool ok = m_prijava->SpojiSeNaBazu(baza().params(), QString(), QString());
        if (ok) m_session.Flags[tag] = 1;
        return ok;
    }
    shell::Prijava& prijava() { return *m_prijava; }
    // Closes everything and leaves the session as before login.
    void ZatvaranjeBaze() { m_prijava->ZatvaranjeBaze(); }
    bool prijavljen() const { return m_d && m_d->Baza.isOpen() && m_session.Iduser > 0; }

    // The FTP server of the shop's web site; the sessions open on it when asked.
    void postaviFtpServer(const net::FtpPostavke& p) { m_ftpPostavke = p; }

    // The shop database of the session.
    db::Connection& baza() { return m_d->Baza; }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return baza().scalar(sql, v); }
    void execute(const QString& sql, const QVariantList& v = {}) { baza().execute(sql, v); }
    // The first column of a read.
    QVariantList stupac(const QString& sql, const QVariantList& v = {})
    {
        QVariantList out;
        const db::ResultSet rs = baza().query(sql, v);
        for (int r = 0; r < rs.size(); ++r) out << rs.value(r, 0);
        return out;
    }

    // The progress bar's position as the status bar would show it.
    int pozicijaNapretka() const { return m_napredak; }
    int cekanja() const { return m_cekanje; }   // wait cursors still on
    // The forms put into tabs, oldest first (their pages are top-level windows here).
    QList<QWidget*> tabovi() const
    {
        QList<QWidget*> out;
        for (const QPointer<QWidget>& t : m_tabovi)
            if (t) out << t;
        return out;
    }
    // The screen or work a module plugged into a command.
    ui::FormaFactory forma(const QString& stavka) const { return m_forme.value(stavka); }
    ui::AkcijaFn akcija(const QString& stavka) const { return m_akcije.value(stavka); }

    // --- ui::Dialogs -------------------------------------------------------------------------
    void upozorenje(const QString& t) override { upozorenja << t; }
    void obavijest(const QString& t) override { obavijesti << t; }
    bool pitanje(const QString& t) override
    {
        pitanja << t;
        return !odgovori.isEmpty() && odgovori.takeFirst();
    }
    void cekanje(bool on) override
    {
        if (on) ++m_cekanje;
        else if (m_cekanje > 0) --m_cekanje;
    }
    void napredak(int pozicija, int najvise) override { progress(pozicija, najvise); }

    // --- data::Host --------------------------------------------------------------------------
    void appendLog(const QString& line) override { log << line; }
    void appendErrorLine(const QString& line) override { ErrorLines->appendPlainText(line); }
    void setStatusText(const QString& t) override
    {
        statusi << t;
        m_status = t;
    }
    void setIndicator(int panel, data::Indicator state) override { svjetla[panel] = state; }
    void setCommandEnabled(const QString& command, bool enabled) override { omoguceno[command] = enabled; }
    void closeAllTabs() override
    {
        for (QWidget* t : tabovi()) delete t;
        m_tabovi.clear();
    }
    void closeFtpClientSession() override { ZatvoriFTPKlijent(); }
    void processEvents() override { QCoreApplication::processEvents(); }
    bool hasRight(int helpContext) override { return svaPravaPomoci || pravaPomoci.contains(helpContext); }
    void setDatabaseCommandsEnabled(bool enabled, bool) override { dbNaredbe = enabled ? 1 : 0; }
    void setWorkingLanguage(const QString& code) override { jezici << code; }
    void showMessage(const QString& t) override { upozorenja << t; }
    void showReminder(const QString& tab, const QString& text) override { podsjetnici[tab] = text; }

    // --- ui::Kontekst: session ------------------------------------------------------------------
    data::Session& session() override { return m_session; }
    ui::ZajednickoStanje& stanje() override { return m_stanje; }
    ui::Prava pravaNaredbe() const override { return PravaNaredbe; }
    data::TFData* podaci() const override { return m_d.get(); }
    data::TFData2* podaci2() const override { return m_d2.get(); }
    data::TFData3* podaci3() const override { return m_d3.get(); }
    data::TFData4* podaci4() const override { return m_d4.get(); }
    void kreirajDataModule() override
    {
        if (m_d) return;
        m_d = std::make_unique<data::TFData>(*this, m_session);
        m_d2 = std::make_unique<data::TFData2>(*m_d, m_session);
        m_d4 = std::make_unique<data::TFData4>(*this);
        m_prijava = std::make_unique<shell::Prijava>(*m_d, *m_d2, *m_d4, m_session, *this, *this, *m_qelConf);
        m_d->ThreadPitanja = [this] { parametriProcitani(); };
        // Closing the database closes both FTP sessions.
        m_prijava->prijeZatvaranja = [this] {
            ZatvoriFTP();
            ZatvoriFTPKlijent();
        };
    }

    // --- status bar and notices -----------------------------------------------------------------
    QString statusText() const override { return m_status; }
    void progress(int pozicija, int najvise) override { m_napredak = std::clamp(pozicija, 0, std::max(1, najvise)); }
    void clearProgress() override
    {
        m_napredak = 0;
        setStatusText(QString());
    }
    void balon(const QString& naslov, const QString& tekst, int trajanjeMs) override
    {
        baloni.append({naslov, tekst});
        trajanjaBalona.append(trajanjeMs);
    }
    QList<int> trajanjaBalona;
    void pokreniAlarm() override { ++alarmi; }
    void zaustaviProvjere(bool da) override { provjere << da; }

    // --- windows and tabs -----------------------------------------------------------------------
    QWidget* prozor() override { return m_prozor.get(); }
    bool FormaVecOtvorena(const QString& ime) override
    {
        for (QWidget* t : tabovi()) {
            if (t->objectName() != ime) continue;
            m_trenutni = t;
            throw db::Abort();
        }
        m_imeTaba = ime;
        return false;
    }
    void OtvoriFormuUTabu(QWidget* forma) override
    {
        auto* stranica = new QWidget;
        stranica->setObjectName(m_imeTaba);
        stranica->setWindowTitle(forma->windowTitle());
        auto* l = new QVBoxLayout(stranica);
        l->setContentsMargins(0, 0, 0, 0);
        forma->setParent(stranica);
        l->addWidget(forma);
        forma->setVisible(true);
        QPointer<QWidget> s(stranica);
        QObject::connect(forma, &QObject::destroyed, stranica, [s] {
            if (s) s->deleteLater();
        });
        m_tabovi << stranica;
        m_trenutni = stranica;
        stranica->show();
    }
    bool trenutniTab(const QWidget* forma) const override
    {
        return forma && m_trenutni && forma->parentWidget() == m_trenutni.data();
    }
    bool makniTab(QWidget* forma) override
    {
        QWidget* stranica = forma ? forma->parentWidget() : nullptr;
        if (!stranica || !m_tabovi.contains(stranica)) return false;
        m_tabovi.removeAll(stranica);
        stranica->hide();
        stranica->deleteLater();
        return true;
    }
    // Runs the screen or work plugged into the command: a dialog is shown modally and freed
    // when it closes, any other screen goes into a tab named after the command.
    void izvrsiNaredbu(const QString& stavka) override
    {
        naredbe << stavka;
        if (const ui::AkcijaFn a = m_akcije.value(stavka)) {
            a(*this);
            return;
        }
        const ui::FormaFactory f = m_forme.value(stavka);
        QWidget* w = f ? f(*this) : nullptr;
        if (!w) return;
        if (auto* d = qobject_cast<QDialog*>(w)) {
            std::unique_ptr<QDialog> dijalog(d);
            dijalog->exec();
            return;
        }
        m_imeTaba = stavka;
        OtvoriFormuUTabu(w);
    }
    void otvoriWebIzMeduspremnika() override
    {
        m_stanje.WebClipboard = 1;
        izvrsiNaredbu(u"GWeb"_qs);
    }
    // The connect dialog is the main window's: here nobody answers it.
    bool PrikaziSpajanje() override
    {
        ++spajanja;
        return false;
    }

    // --- the bottom panel -------------------------------------------------------------------------
    QPlainTextEdit* redoviUvoza() override { return ImportLines; }
    QPlainTextEdit* greskeUvoza() override { return ErrorLines; }
    void prikaziUvoz(bool greske) override { prikazanUvoz = greske ? ErrorLines : ImportLines; }

    // --- folders and settings ---------------------------------------------------------------------
    const ui::Mape mape() const override
    {
        return {aplikacija, LokalnaMapa, LokalneVelike, LokalneMale, LokalneImages, RepLogo};
    }
    QSettings& postavke() override { return *m_qelIni; }
    bool postaviLogo(const QString& datoteka) override
    {
        RepLogo = datoteka;
        m_qelIni->setValue(u"Tvrtka/Logo"_qs, datoteka);
        m_qelIni->sync();
        return m_qelIni->status() == QSettings::NoError;
    }
    QColor bojaGrafa() const override { return GrafBoja; }
    common::SecretStore& secretStore() override { return tajne; }

    // --- the main FTP session -----------------------------------------------------------------------
    net::FtpSession& ftp() override { return m_ftp; }
    bool ftpSpojen() const override { return m_ftpSpojen; }
    void postaviFtpSpojen(bool da) override { m_ftpSpojen = da; }
    void SpojiFTP() override
    {
        if (!m_ftpPostavke) throw net::FtpError(u"the test context names no FTP server (postaviFtpServer)"_qs);
        net::SpojiFTP(m_ftp, *m_ftpPostavke, {});
        stanjeFtpa();
    }
    void ZatvoriFTP() noexcept override { zatvori(m_ftp); }
    QString WebUrl() const override { return m_session.WebUrl; }   // read with the shop parameters
    QString PathRoot() const override
    {
        QString root = m_d ? data::polje(*m_d->Parametri, u"PathRoot"_qs).toString().trimmed() : QString();
        if (!root.endsWith(u'/')) root += u'/';
        return root;
    }
    // Changing the FTP folder and sending a picture, with their messages, are done by the main
    // window alone: a test of a screen that needs them fails here and belongs on the main window.
    void uMapuFTP(const QString& podmapa) override
    {
        const QString poruka = u"uMapuFTP(\"%1\") is done by the main window only: test this on the main window"_qs.arg(podmapa);
        QTest::qFail(qPrintable(poruka), __FILE__, __LINE__);
        throw net::FtpError(poruka);
    }
    bool posaljiSlikuUMapu(const QString& datoteka, const QString& podmapa, const QString& ime) override
    {
        const QString poruka =
            u"posaljiSlikuUMapu(\"%1\", \"%2\", \"%3\") is done by the main window only: test this on the main window"_qs.arg(
                datoteka, podmapa, ime);
        QTest::qFail(qPrintable(poruka), __FILE__, __LINE__);
        return false;
    }

    // --- the FTP client's session ------------------------------------------------------------------
    net::FtpSession& ftpKlijent() override { return m_ftpKlijent; }
    // The FTP question (ui::TFFtpSpajanje) is the main window's: here the user cancels it.
    bool spojiFtpKlijent() override
    {
        ++ftpKlijentSpajanja;
        return m_ftpKlijent.isOpen();
    }
    void ZatvoriFTPKlijent() noexcept override { zatvori(m_ftpKlijent); }

    // --- ui::Registar -----------------------------------------------------------------------------
    ui::Kontekst& kontekst() override { return *this; }
    bool postaviFormu(const QString& stavka, ui::FormaFactory forma) override
    {
        m_forme.insert(stavka, std::move(forma));
        return true;
    }
    bool postaviAkciju(const QString& stavka, ui::AkcijaFn akcija) override
    {
        m_akcije.insert(stavka, std::move(akcija));
        return true;
    }
    void nakonParametara(QObject* primatelj, std::function<void()> posao) override
    {
        m_nakonParametara.append({QPointer<QObject>(primatelj), std::move(posao)});
    }

private:
    void parametriProcitani()
    {
        const auto poslovi = m_nakonParametara;
        for (const auto& [primatelj, posao] : poslovi)
            if (primatelj) posao();
    }
    void stanjeFtpa() { m_ftpSpojen = m_ftp.isOpen() || m_ftpKlijent.isOpen(); }
    void zatvori(net::FtpSession& s) noexcept
    {
        try {
            net::ZatvoriFTP(s);
        } catch (...) {
        }
        stanjeFtpa();
    }

    PostavkeKonteksta m_p;
    data::Session m_session;
    ui::ZajednickoStanje m_stanje;
    std::unique_ptr<QSettings> m_qelIni, m_qelConf;
    std::unique_ptr<QWidget> m_prozor;
    QString m_status;
    int m_napredak = 0;
    int m_cekanje = 0;
    QList<QPointer<QWidget>> m_tabovi;
    QPointer<QWidget> m_trenutni;
    QString m_imeTaba;
    QHash<QString, ui::FormaFactory> m_forme;
    QHash<QString, ui::AkcijaFn> m_akcije;
    QList<QPair<QPointer<QObject>, std::function<void()>>> m_nakonParametara;
    std::optional<net::FtpPostavke> m_ftpPostavke;
    bool m_ftpSpojen = false;
    // The sessions outlive the login, which closes them with the database.
    net::FtpSession m_ftp, m_ftpKlijent;
    std::unique_ptr<data::TFData3> m_d3;
    std::unique_ptr<data::TFData> m_d;
    std::unique_ptr<data::TFData2> m_d2;
    std::unique_ptr<data::TFData4> m_d4;
    std::unique_ptr<shell::Prijava> m_prijava;
};
