#include "shell/Prijava.h"

#include "common/Lozinka.h"
#include "common/System.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Data4.h"
#include "data/Host.h"
#include "data/Session.h"
#include "db/Batch.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "shell/Dialogs.h"

#include <exception>

namespace shell {

namespace {

const QString kKorisnikNePostoji = QStringLiteral("Korisnik ne postoji!");
const QString kPogresno = QStringLiteral("Upisali ste pogrešno korisničko ime i/ili lozinku!");
const QString kNemaPrava = QStringLiteral("Nemate pravo pristupa! Kontaktirajte administratora.");
const QString kSpajam = QStringLiteral("Spajam se na bazu. Molim pričekajte trenutak!");
const QString kPrikupljam = QStringLiteral("Prikupljam podatke za prikaz. Molim pričekajte trenutak!");
const QString kZatvaram = QStringLiteral(" Zatvaram bazu. Molim pričekajte trenutak!");

// A text in the stored hash format, checked where there is no user's hash: only the work
// of the check counts, never its result.
const QString kLazniHash = QStringLiteral("$A1$") + QString(43, u'A') + u'=';

constexpr int kPacketSize = 32767;
constexpr int kMinPacketSize = 512;

// The SQL-wait cursor from construction until zavrsi() or the end of the scope.
class Cekanje {
public:
    explicit Cekanje(Dialogs& d) : m_d(d) { m_d.cekanje(true); }
    ~Cekanje() { zavrsi(); }
    void zavrsi()
    {
        if (!m_on) return;
        m_on = false;
        m_d.cekanje(false);
    }
    Cekanje(const Cekanje&) = delete;
    Cekanje& operator=(const Cekanje&) = delete;

private:
    Dialogs& m_d;
    bool m_on = true;
};

// Runs fn and swallows whatever it throws.
template <typename Fn>
void tiho(Fn&& fn) noexcept
{
    try {
        fn();
    } catch (...) {
    }
}

}  // namespace

Prijava::Prijava(data::TFData& d, data::TFData2& d2, data::TFData4& d4, data::Session& s, data::Host& host,
                 Dialogs& dialogs, QSettings& qelConf)
    : m_d(d), m_d2(d2), m_d4(d4), m_s(s), m_host(host), m_dialogs(dialogs), m_conf(qelConf)
{
    // Whoever closes `Baza`, the next login checks the password again.
    m_odspojeno = QObject::connect(&m_d.Baza, &db::Connection::afterDisconnect, [this] { m_prijavljen = false; });
}

Prijava::~Prijava()
{
    QObject::disconnect(m_odspojeno);
}

db::ConnectionParams Prijava::primijeniPostavke(db::ConnectionParams params, QSettings& qelConf)
{
    if (params.backend != db::Backend::SqlServer) return params;
    // "LocalFailover" and "MultipleActiveResultSets" have no FreeTDS equivalent: a failover
    // partner is not offered by the driver, and the engine never keeps two result sets open
    // on one connection (each read is fetched whole).
    // Encrypted unless "Encrypt" or the profile turns it off explicitly: otherwise the password
    // crosses the network readable.
    params.encrypt = params.encrypt && qelConf.value(QStringLiteral("Database/Encrypt"), true).toBool();
    bool ok = false;
    const int size = qelConf.value(QStringLiteral("Database/PacketSize"), kPacketSize).toInt(&ok);
    params.packetSize = ok ? qBound(kMinPacketSize, size, kPacketSize) : kPacketSize;
    return params;
}

Prijava::Okruzenje Prijava::trenutnoOkruzenje()
{
    return {common::NazivRacunala(), common::NazivKorisnikaWindows(), common::VerzijaPrograma()};
}

// ------------------------------------------------------------------------------ login

bool Prijava::SpojiSeNaBazu(const db::ConnectionParams& params, const QString& korisnik, const QString& lozinka)
{
    m_s.UcitaneSveTabele = 0;
    m_d.MyBatch.clear();
    Cekanje cekanje(m_dialogs);
    m_host.setStatusText(kSpajam);

    // A refusal: the message after the cursor is back, then both connections closed.
    auto odbij = [&](const QString& poruka) {
        m_dialogs.napredak(0, 0);
        cekanje.zavrsi();
        if (!poruka.isEmpty()) m_dialogs.upozorenje(poruka);
        zatvoriVeze();
    };

    const bool nastavak = m_prijavljen && m_d.Baza.isOpen() && lozinka.isEmpty()
                          && (korisnik.isEmpty() || korisnik == m_s.UserNaziv);
    try {
        if (!m_d.Baza.isOpen()) {
            m_prijavljen = false;
            m_d.spojiBazu(primijeniPostavke(params, m_conf));
        }

        // The user: only this one user's row is read.
        const QString odbijen = nastavak ? provjeriNastavak() : provjeriKorisnika(korisnik, lozinka);
        if (!odbijen.isEmpty()) {
            odbij(odbijen);
            return false;
        }

        // The second connection, with the parameters `Baza` was opened with; the password, which
        // `Baza` does not keep, is the caller's or comes from its source.
        if (!m_d4.ADOConn.isOpen()) {
            db::ConnectionParams drugi = m_d.Baza.params();
            drugi.password = params.password;
            m_d4.spoji(drugi);
        }
        m_prijavljen = true;

        // Shared datasets of every module.
        for (db::Dataset* d : {m_d2.KorisniciRole, m_d.UserMenu, m_d.Menu, m_d.Parametri, m_d2.GlavniJezik, m_d2.Jezik}) d->open();

        // The module's own datasets, in the connection's order; those already open stay as they are.
        const QList<db::Dataset*> skupovi = m_d.Baza.datasets();
        const int najvise = int(skupovi.size()) - 1;
        m_host.setStatusText(kPrikupljam);
        for (int i = 0; i < skupovi.size(); ++i) {
            db::Dataset* d = skupovi.at(i);
            if (d->tagValue() != m_s.KojiTag || d->isOpen()) continue;
            m_dialogs.napredak(i, najvise);
            m_host.processEvents();
            if (m_d.otvoriUPozadini && m_d.otvoriUPozadini(*d)) continue;
            d->open();
        }
        // (The server-mode article source is activated here once the article list exists.)
    } catch (const db::DbError& e) {
        odbij(e.message());
        return false;
    } catch (const db::Abort&) {
        odbij(QString());
        return false;
    } catch (const std::exception& e) {   // the password check itself failed (out of memory)
        odbij(QString::fromUtf8(e.what()));
        return false;
    }

    m_dialogs.napredak(0, 0);
    m_host.setStatusText(QStringLiteral(" "));
    ++m_s.UcitaneSveTabele;
    // The commands that once waited for the whole article list to load: the login has all they need.
    m_d.naredbeArtikala();

    // The article-code list is not read here: the code checks are indexed queries, and the
    // article list loads the list itself off the interface thread. The load-timing record is
    // written by the login that connected and checked the password, not by the next module's.
    if (!nastavak) ZapisiBrzinu();
    return true;
}

QString Prijava::provjeriKorisnika(const QString& korisnik, const QString& lozinka)
{
    const db::ResultSet rs = m_d.Baza.query(
        QStringLiteral("SELECT Id, Naziv, Lozinka, Admin, Active FROM Users WHERE Naziv = ?"), {korisnik});
    // SQL Server compares names without regard to case (and trailing blanks): the name must be
    // the stored one exactly.
    int row = -1;
    for (int i = 0; i < rs.size() && row < 0; ++i)
        if (rs.value(i, QStringLiteral("Naziv")).toString() == korisnik) row = i;
    // Every answer costs one hash check and an unknown name gets the words of a wrong password,
    // so that neither the time taken nor the message tells which names exist.
    if (row < 0) {
        common::provjeriLozinku(lozinka, kLazniHash);
        return kPogresno;
    }

    const QString stored = rs.value(row, QStringLiteral("Lozinka")).toString();
    if (!common::jeHashLozinke(stored)) common::provjeriLozinku(lozinka, kLazniHash);
    bool bioObican = false;
    const bool lozinkaOk = common::provjeriLozinku(lozinka, stored, &bioObican);
    if (!lozinkaOk || rs.value(row, QStringLiteral("Active")).toInt() != 1) return kPogresno;

    const QVariant id = rs.value(row, QStringLiteral("Id"));
    if (bioObican) {
        // A password from before hashing is replaced by its hash now. A failure leaves it for the
        // next login (the connection has logged the error).
        try {
            m_d.Baza.execute(QStringLiteral("UPDATE Users SET Lozinka = ? WHERE Id = ?"), {common::hashLozinke(lozinka), id});
        } catch (const std::exception&) {
        }
    }
    m_s.Iduser = id.toInt();
    m_s.UserNaziv = rs.value(row, QStringLiteral("Naziv")).toString();
    m_s.UserAdmin = rs.value(row, QStringLiteral("Admin")).toInt();
    return {};
}

QString Prijava::provjeriNastavak()
{
    const db::ResultSet rs =
        m_d.Baza.query(QStringLiteral("SELECT Id, Naziv, Admin, Active FROM Users WHERE Id = ?"), {m_s.Iduser});
    if (rs.isEmpty()) return kKorisnikNePostoji;
    if (rs.value(0, QStringLiteral("Active")).toInt() != 1) return kPogresno;
    m_s.UserNaziv = rs.value(0, QStringLiteral("Naziv")).toString();
    m_s.UserAdmin = rs.value(0, QStringLiteral("Admin")).toInt();
    return {};
}

void Prijava::zatvoriVeze()
{
    m_prijavljen = false;
    tiho([this] { m_d4.zatvori(); });
    tiho([this] { m_d.Baza.close(); });
}

// ------------------------------------------------------------------------------ rights

Prava Prijava::ProvjeriPravo(int helpContext, int userId)
{
    // No stale rights survive a failed check.
    m_s.VUlaz = m_s.VDodaj = m_s.VIzmjeni = m_s.VObrisi = 0;
    db::Dataset* t = m_d.TraziMenu;
    t->close();
    t->setParam(QStringLiteral("Idg"), helpContext);
    t->setParam(QStringLiteral("UserId"), userId);
    t->open();
    Prava p;
    if (!t->isEmpty()) {
        t->first();
        p.Ulaz = t->value(QStringLiteral("Ulaz")).toInt();
        p.Dodaj = t->value(QStringLiteral("Dodaj")).toInt();
        p.Izmjeni = t->value(QStringLiteral("Izmjeni")).toInt();
        p.Obrisi = t->value(QStringLiteral("Obrisi")).toInt();
    }
    m_s.VUlaz = p.Ulaz;
    m_s.VDodaj = p.Dodaj;
    m_s.VIzmjeni = p.Izmjeni;
    m_s.VObrisi = p.Obrisi;
    return p;
}

void Prijava::NemaPrava()
{
    m_dialogs.upozorenje(kNemaPrava);
    throw db::Abort();
}

// ------------------------------------------------------------------------------ closing

void Prijava::ZatvaranjeBaze()
{
    tiho([this] { m_dialogs.cekanje(true); });
    tiho([this] { m_host.setStatusText(kZatvaram); });
    tiho([this] { m_dialogs.napredak(0, 0); });
    // FTP sessions and the notification thread.
    if (prijeZatvaranja) tiho(prijeZatvaranja);

    const QList<db::Dataset*> skupovi = m_d.Baza.datasets();
    const int najvise = int(skupovi.size()) - 1;
    for (int i = 0; i < skupovi.size(); ++i) {
        tiho([&] {
            m_dialogs.napredak(i, najvise);
            m_host.processEvents();
            skupovi.at(i)->close();
        });
    }
    tiho([this] { m_host.closeAllTabs(); });
    tiho([this] { m_d.Kategorije->close(); });
    tiho([this] { m_d.KateLevel->close(); });
    tiho([this] {
        m_d.Korisnici->setParam(QStringLiteral("Koliko"), 1000);
        m_d.OrderHead->close();
        m_d.OrderHead->setParam(QStringLiteral("Id"), QVariant());
    });

    tiho([this] { m_dialogs.cekanje(false); });
    tiho([this] { m_dialogs.napredak(0, 0); });
    m_s.KojiTag = 0;
    m_s.resetModuleFlags();
    m_s.FlagSifra = 0;

    tiho([this] { m_host.setDatabaseCommandsEnabled(false, false); });
    for (const char* c : {"GumbExporti", "GumbImporti", "GSlikeUrl", "GExportTable"})
        tiho([&] { m_host.setCommandEnabled(QString::fromLatin1(c), false); });
    tiho([this] { m_host.setStatusText(QStringLiteral(" ")); });
    zatvoriVeze();
}

bool Prijava::ZatvoriBazu()
{
    bool zatvoreno = false;
    if (m_d.Baza.isOpen() && m_dialogs.pitanje(QStringLiteral("Želite li zatvoriti bazu?"))) {
        ZatvaranjeBaze();
        zatvoreno = true;
    }
    m_dialogs.cekanje(false);
    return zatvoreno;
}

// ------------------------------------------------------------------------------ refresh

void Prijava::OsvjeziSveTabele()
{
    m_s.UcitaneSveTabele = 0;
    m_d.MyBatch.clear();
    Cekanje cekanje(m_dialogs);
    m_host.setStatusText(kSpajam);
    try {
        // Reconnects a database that was connected before; never one that was not.
        const db::ConnectionParams& p = m_d.Baza.params();
        if (!m_d.Baza.isOpen() && !(p.file.isEmpty() && p.server.isEmpty())) m_d.Baza.open(p);
        m_host.setStatusText(kPrikupljam);
        for (db::Dataset* d : m_d.Baza.datasets()) {
            if (!d->isOpen()) continue;
            m_host.processEvents();
            d->refresh();
        }
    } catch (const db::DbError& e) {
        cekanje.zavrsi();
        m_host.setStatusText(QString());
        m_dialogs.upozorenje(e.message());
        return;
    }
    m_host.setStatusText(QString());
}

// ------------------------------------------------------------------------------ load timing

void Prijava::ZapisiBrzinu()
{
    if (m_s.DebugMode != 1 || m_s.UcitaneSveTabele != 1) return;
    m_d.Monitor.setActive(false);

    auto trajanje = [this](const char* pocetak, const char* kraj, const char* zapis) {
        const qint64 ms = m_s.tick(QLatin1String(kraj)) - m_s.tick(QLatin1String(pocetak));
        m_s.Ticks[QLatin1String(zapis)] = ms;
        return ms;
    };
    const qint64 baza = trajanje("BPBaza", "BBaza", "BGBaza");
    const qint64 artikli = trajanje("BPArtikli", "BArtikli", "BGArtikli");
    const qint64 kategorije = trajanje("BPKategorije", "BKategorije", "BGKategorije");
    // The login reads no article-code list: its stamps, if any, are from another load.
    const qint64 sifre = 0;
    m_s.Ticks[QStringLiteral("BGSifre")] = sifre;
    const qint64 korisnici = trajanje("BPKorisnici", "BKorisnici", "BGKorisnici");
    const Okruzenje o = okruzenje ? okruzenje() : trenutnoOkruzenje();

    try {
        m_d.MyBatch.clear();
        m_d.MyBatch.add(QStringLiteral("INSERT INTO Brzina (baza, artikli, kategorije, sifre, korisnici, Comp, CompUser, ProgVer) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {baza, artikli, kategorije, sifre, korisnici, o.racunalo, o.korisnik, o.verzija});
        m_d.MyBatch.execute();
        m_d.Brzina->close();
        m_d.Brzina->open();
    } catch (const db::DbError&) {
        // The record is a diagnostic: its failure is in the log and stops nothing.
        m_d.MyBatch.clear();
    }
    if (m_s.DebugMode == 1) m_d.Monitor.setActive(true);
}

}  // namespace shell
