#include "data/Data.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"
#include "common/Lozinka.h"
#include "support/GlavnaTest.h"
#include "support/TestKontekst.h"
#include "tools/Obavijesti.h"
#include "support/DemoShop.h"

#include <QMutex>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <atomic>

using tools::TObavijesti;

namespace {

const QString kLozinka = u"Obavijesti-lozinka-1"_qs;

// The six notices as the staff see them, in their order.
struct Ocekivano {
    QString polje, naslov, tekst;
    int ms;
};
const QList<Ocekivano> kSest = {
    {u"Akcija"_qs, u"Imate neispravno unesenih akcija!"_qs,
     u"Neki od aktivnih akcijskih artikala sadrže datum koji je istekao ili datum nije unesen."_qs, 7000},
    {u"AlarmBroj"_qs, u"Imate aktivnih obavijesti koje treba poslati korisnicima!"_qs,
     u"Otvorite karticu Dodatni alati - Alarm"_qs, 7000},
    {u"Odgovoreno"_qs, u"Imate nepročitanih upita kupaca!"_qs, u"Otvorite karticu Dodatni alati - Upiti kupaca"_qs, 5000},
    {u"Revised"_qs, u"Imate nepročitanih pitanja korisnika!"_qs, u"Otvorite karticu Pitanja korisnika"_qs, 5000},
    {u"Rijeseno"_qs, u"Imate neriješenih ponuda korisnika!"_qs, u"Otvorite karticu Dodatni alati - Ponude kupaca"_qs, 5000},
    {u"Recenzija"_qs, u"Imate neodobrenih recenzija artikla!"_qs,
     u"Recenzije odobrite ili obrišite. Otvorite Kontrolnu ploču - Recenzija artikla"_qs, 5000},
};

// One row of pending work of each kind, as the web shop leaves it.
const QHash<QString, QString> kRedak = {
    {u"Akcija"_qs, u"INSERT INTO MPRabati (Naziv, Vrsta, Active, StartDate, StopDate) "
                   "VALUES ('Ljetna akcija', 20, 1, '2020-06-01 00:00:00', '2020-07-01 00:00:00')"_qs},
    {u"AlarmBroj"_qs, u"INSERT INTO Alarm (Sifra, Email, Active, Poslano) VALUES ('A00001', 'kupac@demo.example', 1, 0)"_qs},
    {u"Odgovoreno"_qs, u"INSERT INTO Upit (Ime, Email, Status, Upit) VALUES ('Ana', 'ana@demo.example', 0, 'Ima li na stanju?')"_qs},
    {u"Revised"_qs, u"INSERT INTO MessageUser (CustomerId, Title, Revised) VALUES (1, 'Dostava', 0)"_qs},
    {u"Rijeseno"_qs, u"INSERT INTO ProductPonudaHead (Ime, Email, Rijeseno) VALUES ('Ivo', 'ivo@demo.example', 0)"_qs},
    {u"Recenzija"_qs, u"INSERT INTO ArtikliReview (Active) VALUES (0)"_qs},
};

// Stands in front of the shop's A_PitanjaCount: counts the calls and the thread they came on,
// can hold the call until released, or fail it.
class PratiBrojanje {
public:
    PratiBrojanje()
    {
        embedded::registerProcedures();
        m_izvorna = *db::ProcedureRegistry::find(kIme);
        db::ProcedureRegistry::add(kIme, [this](db::Connection& c, db::ProcArgs& args, db::ResultSet& rs) {
            {
                QMutexLocker l(&m_mutex);
                ++m_pozivi;
                m_nit = QThread::currentThread();
            }
            if (zadrzi) m_pusti.acquire();
            struct Gotovo {
                std::atomic<int>& n;
                ~Gotovo() { ++n; }
            } gotovo{m_gotovih};
            QString kvar;
            {
                QMutexLocker l(&m_mutex);
                kvar = m_kvar;
            }
            if (!kvar.isEmpty()) throw db::DbError(kvar);
            m_izvorna(c, args, rs);
        });
    }
    ~PratiBrojanje()
    {
        pusti();
        // A call still on its way finishes before the shop's own procedure comes back.
        QTest::qWaitFor([this] { return m_gotovih.load() >= pozivi(); }, 10000);
        db::ProcedureRegistry::add(kIme, m_izvorna);
    }
    int pozivi()
    {
        QMutexLocker l(&m_mutex);
        return m_pozivi;
    }
    QThread* nit()
    {
        QMutexLocker l(&m_mutex);
        return m_nit;
    }
    int gotovih() const { return m_gotovih.load(); }
    void kvar(const QString& poruka)
    {
        QMutexLocker l(&m_mutex);
        m_kvar = poruka;
    }
    void pusti() { m_pusti.release(100); }

    std::atomic<bool> zadrzi{false};

private:
    static inline const QString kIme = u"A_PitanjaCount"_qs;
    db::EmbeddedProcedure m_izvorna;
    QMutex m_mutex;
    int m_pozivi = 0;
    QThread* m_nit = nullptr;
    QString m_kvar;
    QSemaphore m_pusti;
    std::atomic<int> m_gotovih{0};
};

// The demo shop with the test context logged in and the pass plugged in; the waits run a hundred
// times faster. Records what the pass shows and waits for.
struct Trgovina {
    QList<QPair<QString, int>> prikazano;   // title, stated time
    QList<int> cekanja;                     // every wait, stated
    int zavrsenih = 0;
    TObavijesti* o = nullptr;
    TestKontekst k;

    Trgovina()
        : k(PostavkeKonteksta{.lozinka = kLozinka, .prikljuci = [this](TestKontekst& g) {
              tools::prikljuciObavijesti(g);
              o = TObavijesti::od(g);
              if (!o) qFatal("the pass is not plugged in");
              o->setMjerilo(0.01);
              QObject::connect(o, &TObavijesti::prikazano, [this](const QString& n, int ms) { prikazano.append({n, ms}); });
              QObject::connect(o, &TObavijesti::cekanje, [this](int ms) { cekanja.append(ms); });
              QObject::connect(o, &TObavijesti::zavrseno, [this] { ++zavrsenih; });
          }})
    {
    }
    // The staff's pending work of `vrste`, nothing else: the shop's own rows of those tables go.
    void samoPosao(const QStringList& vrste)
    {
        for (const char* tablica : {"MPRabati", "Alarm", "Upit", "MessageUser", "ProductPonudaHead", "ArtikliReview"})
            k.execute(u"DELETE FROM "_qs + QString::fromLatin1(tablica));
        for (const QString& v : vrste) k.execute(kRedak.value(v));
    }
    void provjeriPoruke(int da) { k.execute(u"UPDATE Parametri SET ProvjeriPoruke = ?"_qs, {da}); }
    // The database closed and the user logged in again; true when the login succeeded.
    bool ponovnaPrijava()
    {
        k.ZatvaranjeBaze();
        return prijava();
    }
    bool prijava() { return k.prijavi(u"admin"_qs, kLozinka); }
    QStringList naslovi() const
    {
        QStringList out;
        for (const auto& [naslov, tekst] : k.baloni) out << naslov;
        return out;
    }
};

QStringList naslovi(const QStringList& vrste)
{
    QStringList out;
    for (const Ocekivano& o : kSest)
        if (vrste.contains(o.polje)) out << o.naslov;
    return out;
}

}  // namespace

class TstObavijesti : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void countsOfTheShop();
    void balloonsForNonZeroCounts_data();
    void balloonsForNonZeroCounts();
    void loginDoesNotWaitForThePass();
    void closingTheDatabaseEndsThePass_data();
    void closingTheDatabaseEndsThePass();
    void newLoginStartsAgain();
    void failedCountShowsNothing();
    void withoutTrayTheStatusBarCarriesIt();
};

void TstObavijesti::initTestCase()
{
    embedded::registerProcedures();
}

// The six counts from the shop's rows: what is waiting counts, what is done or switched off does
// not; each kind has a different number, so that no count can stand in for another.
void TstObavijesti::countsOfTheShop()
{
    Trgovina s;
    s.samoPosao({});
    const auto x = [&s](const QString& sql) { s.k.execute(sql); };
    // Promotions: an expired one, one without an end, one without a start, an empty end text;
    // a running one, an expired one switched off.
    x(u"INSERT INTO MPRabati (Naziv, Active, StartDate, StopDate) VALUES ('istekla', 1, '2020-01-01 00:00:00', '2020-02-01 00:00:00')"_qs);
    x(u"INSERT INTO MPRabati (Naziv, Active, StartDate, StopDate) VALUES ('bez kraja', 1, '2020-01-01 00:00:00', NULL)"_qs);
    x(u"INSERT INTO MPRabati (Naziv, Active, StartDate, StopDate) VALUES ('bez početka', 1, NULL, '2999-01-01 00:00:00')"_qs);
    x(u"INSERT INTO MPRabati (Naziv, Active, StartDate, StopDate) VALUES ('prazan kraj', 1, '2020-01-01 00:00:00', '')"_qs);
    x(u"INSERT INTO MPRabati (Naziv, Active, StartDate, StopDate) VALUES ('traje', 1, '2020-01-01 00:00:00', '2999-01-01 00:00:00')"_qs);
    x(u"INSERT INTO MPRabati (Naziv, Active, StartDate, StopDate) VALUES ('ugašena', 0, '2020-01-01 00:00:00', '2020-02-01 00:00:00')"_qs);
    // Alarms: to send (sent flag empty or 0), sent, switched off.
    x(u"INSERT INTO Alarm (Sifra, Active, Poslano) VALUES ('A1', 1, 0), ('A2', 1, NULL), ('A3', 1, 1), ('A4', 0, 0)"_qs);
    // Enquiries: unanswered (0, empty), answered.
    x(u"INSERT INTO Upit (Ime, Status) VALUES ('a', 0), ('b', NULL), ('c', NULL), ('d', 1)"_qs);
    // Customers' questions: unread, read.
    x(u"INSERT INTO MessageUser (Title, Revised) VALUES ('a', 0), ('b', 1), ('c', 1)"_qs);
    // Quote requests: unresolved (0, empty), resolved.
    x(u"INSERT INTO ProductPonudaHead (Ime, Rijeseno) VALUES ('a', 0), ('b', NULL), ('c', NULL), ('d', NULL), ('e', 1)"_qs);
    // Reviews: waiting (0, empty), approved.
    x(u"INSERT INTO ArtikliReview (Active) VALUES (0), (0), (0), (0), (NULL), (NULL), (1)"_qs);

    const db::ResultSet rs = db::StoredProc(s.k.baza(), u"A_PitanjaCount"_qs).rows();
    QCOMPARE(rs.size(), 1);
    QStringList stupci;
    QList<int> brojevi;
    for (int c = 0; c < rs.columns.count(); ++c) {
        stupci << rs.columns.name(c);
        brojevi << rs.value(0, c).toInt();
    }
    QCOMPARE(stupci, (QStringList{u"Akcija"_qs, u"AlarmBroj"_qs, u"Odgovoreno"_qs, u"Revised"_qs, u"Rijeseno"_qs, u"Recenzija"_qs}));
    QCOMPARE(brojevi, (QList<int>{4, 2, 3, 1, 4, 6}));
}

void TstObavijesti::balloonsForNonZeroCounts_data()
{
    QTest::addColumn<int>("provjeri");      // ProvjeriPoruke
    QTest::addColumn<QStringList>("vrste");  // kinds with pending work
    QTest::addColumn<bool>("broji");         // the count is read

    QTest::newRow("nothing waiting") << 1 << QStringList{} << true;
    QTest::newRow("only reviews") << 1 << QStringList{u"Recenzija"_qs} << true;
    QTest::newRow("alarms and questions") << 1 << QStringList{u"AlarmBroj"_qs, u"Revised"_qs} << true;
    QTest::newRow("all six") << 1
                             << QStringList{u"Recenzija"_qs, u"Rijeseno"_qs, u"Revised"_qs, u"Odgovoreno"_qs,
                                            u"AlarmBroj"_qs, u"Akcija"_qs}
                             << true;
    QTest::newRow("switched off") << 0 << QStringList{u"Akcija"_qs, u"Recenzija"_qs} << false;
}

// After a login the pass shows a balloon for each count above 0, in the stated order, each
// staying its time and followed by a second; switched off, it does not even count.
void TstObavijesti::balloonsForNonZeroCounts()
{
    QFETCH(int, provjeri);
    QFETCH(QStringList, vrste);
    QFETCH(bool, broji);

    Trgovina s;
    PratiBrojanje brojanje;
    s.samoPosao(vrste);
    s.provjeriPoruke(provjeri);
    const int prije = s.zavrsenih;
    QVERIFY(s.ponovnaPrijava());
    QTRY_COMPARE(s.zavrsenih, prije + 1);

    QCOMPARE(brojanje.pozivi(), broji ? 1 : 0);
    QList<QPair<QString, QString>> baloni;
    QList<QPair<QString, int>> prikazano;
    QList<int> cekanja, trajanja;
    int ukupno = 0;
    if (provjeri == 1) {
        for (const Ocekivano& o : kSest) {
            if (!vrste.contains(o.polje)) continue;
            baloni.append({o.naslov, o.tekst});
            trajanja << qRound(o.ms * s.o->mjerilo());   // each balloon goes when its wait is over
            prikazano.append({o.naslov, o.ms});
            cekanja << o.ms << 1000;
            ukupno += o.ms + 1000;
        }
    }
    QCOMPARE(s.k.baloni, baloni);
    QCOMPARE(s.k.trajanjaBalona, trajanja);
    QCOMPARE(s.prikazano, prikazano);
    QCOMPARE(s.cekanja, cekanja);
    if (vrste.size() == 6 && provjeri == 1) QCOMPARE(ukupno, 40000);   // a full pass lasts 40 s
    QVERIFY(!s.o->radi());
    QVERIFY(!s.k.podaci()->PitanjaCount->isOpen());
}

// The count runs on a connection of another thread: the login has ended, and the window works,
// while the count is still being read; the balloons follow once it is read.
void TstObavijesti::loginDoesNotWaitForThePass()
{
    Trgovina s;
    PratiBrojanje brojanje;
    s.samoPosao({u"Odgovoreno"_qs});
    s.provjeriPoruke(1);
    brojanje.zadrzi = true;
    s.k.ZatvaranjeBaze();
    QVERIFY(s.prijava());

    QTRY_COMPARE(brojanje.pozivi(), 1);
    QVERIFY(s.k.prijavljen());
    QVERIFY(brojanje.nit() != QThread::currentThread());
    QVERIFY(s.o->radi());
    QVERIFY(s.k.baloni.isEmpty());
    // The interface thread answers meanwhile.
    QCOMPARE(s.k.scalar(u"SELECT COUNT(*) FROM Upit"_qs).toInt(), 1);

    brojanje.pusti();
    QTRY_COMPARE(s.naslovi(), naslovi({u"Odgovoreno"_qs}));
    QTRY_VERIFY(!s.o->radi());
}

void TstObavijesti::closingTheDatabaseEndsThePass_data()
{
    QTest::addColumn<bool>("dokBroji");   // closed while counting, else after the first balloon
    QTest::newRow("while counting") << true;
    QTest::newRow("while showing") << false;
}

// Closing the database ends the pass: nothing more is shown and the counts are not kept.
void TstObavijesti::closingTheDatabaseEndsThePass()
{
    QFETCH(bool, dokBroji);
    Trgovina s;
    PratiBrojanje brojanje;
    s.samoPosao({u"Akcija"_qs, u"Rijeseno"_qs, u"Recenzija"_qs});
    s.provjeriPoruke(1);
    // The count is held until the login has returned: the login lets events through while it
    // opens the datasets, and a balloon shown then would close the database under the login.
    brojanje.zadrzi = true;
    if (!dokBroji) {
        // The database closes the moment the first balloon is shown.
        QObject::connect(s.o, &TObavijesti::prikazano, s.k.prozor(), [&s](const QString&, int) {
            if (s.prikazano.size() == 1) s.k.ZatvaranjeBaze();
        });
    }
    s.k.ZatvaranjeBaze();
    const int prije = s.zavrsenih;
    QVERIFY(s.prijava());
    QTRY_COMPARE(brojanje.pozivi(), 1);
    if (dokBroji) {
        s.k.ZatvaranjeBaze();
        QCOMPARE(s.zavrsenih, prije + 1);
        brojanje.pusti();
        QTRY_COMPARE(brojanje.gotovih(), 1);
    } else {
        QCOMPARE(s.zavrsenih, prije);
        brojanje.pusti();
        QTRY_COMPARE(s.zavrsenih, prije + 1);
    }
    QVERIFY(!s.o->radi());
    // Longer than the rest of the pass would take.
    QTest::qWait(300);
    QCOMPARE(s.naslovi(), dokBroji ? QStringList{} : naslovi({u"Akcija"_qs}));
    QCOMPARE(s.zavrsenih, prije + 1);
    QVERIFY(!s.k.podaci()->PitanjaCount->isOpen());
}

// A new login ends the running pass and starts one of its own, from the first balloon.
void TstObavijesti::newLoginStartsAgain()
{
    Trgovina s;
    s.samoPosao({u"Akcija"_qs, u"AlarmBroj"_qs});
    s.provjeriPoruke(1);
    s.o->setMjerilo(1);   // the first balloon stays 7 s
    QVERIFY(s.ponovnaPrijava());
    QTRY_COMPARE(s.naslovi(), naslovi({u"Akcija"_qs}));

    s.o->setMjerilo(0.01);
    const int prije = s.zavrsenih;
    QVERIFY(s.ponovnaPrijava());
    QTRY_COMPARE(s.zavrsenih, prije + 2);   // the old pass ended, the new one ran through
    QCOMPARE(s.naslovi(), naslovi({u"Akcija"_qs}) + naslovi({u"Akcija"_qs, u"AlarmBroj"_qs}));
}

// A count that fails shows nothing; the error is written to the debug log.
void TstObavijesti::failedCountShowsNothing()
{
    Trgovina s;
    PratiBrojanje brojanje;
    s.samoPosao({u"Akcija"_qs});
    s.provjeriPoruke(1);
    brojanje.kvar(u"Procedura nije dostupna."_qs);
    const int prije = s.zavrsenih;
    QVERIFY(s.ponovnaPrijava());
    QTRY_COMPARE(s.zavrsenih, prije + 1);
    QCOMPARE(brojanje.pozivi(), 1);
    QVERIFY(s.k.baloni.isEmpty());
    QVERIFY(s.k.log.join(u'\n').contains(u"BazaError: Procedura nije dostupna."_qs));
    QVERIFY(!s.k.podaci()->PitanjaCount->isOpen());
}

// The main window's own balloon: where the desktop has no tray it is the status text, which the
// pass takes away when the balloon's time is up.
class GlavnaBezTraya : public Glavna {
public:
    void balon(const QString& naslov, const QString& tekst, int trajanjeMs) override
    {
        Glavna::balon(naslov, tekst, trajanjeMs);
        shell::TFGlavna::balon(naslov, tekst, trajanjeMs);
    }
};

void TstObavijesti::withoutTrayTheStatusBarCarriesIt()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"trgovina.db"_qs);
    testshop::demo(file, u"admin"_qs, kLozinka);
    {
        db::Connection c(u"priprema"_qs);
        db::ConnectionParams p;
        p.file = file;
        c.open(p);
        c.execute(u"UPDATE Parametri SET ProvjeriPoruke = 1"_qs);
        for (const char* tablica : {"MPRabati", "Alarm", "Upit", "MessageUser", "ProductPonudaHead", "ArtikliReview"})
            c.execute(u"DELETE FROM "_qs + QString::fromLatin1(tablica));
        c.execute(kRedak.value(u"Odgovoreno"_qs));
        c.close();
    }
    GlavnaBezTraya g;
    if (g.TrayIcon1 && g.TrayIcon1->isVisible()) QSKIP("this desktop has a tray");
    g.kreirajDataModule();
    tools::prikljuciObavijesti(g);
    TObavijesti* o = TObavijesti::od(g);
    QVERIFY(o);
    o->setMjerilo(0.05);
    QSignalSpy kraj(o, &TObavijesti::zavrseno);
    db::ConnectionParams p;
    p.file = file;
    // The count is held until the login has written its last status text.
    PratiBrojanje brojanje;
    brojanje.zadrzi = true;
    QVERIFY(g.prijava()->SpojiSeNaBazu(p, u"admin"_qs, kLozinka));
    brojanje.pusti();

    const QString redak = u"Imate nepročitanih upita kupaca!  Otvorite karticu Dodatni alati - Upiti kupaca"_qs;
    // Read from the record: the text stays only a short while, which a busy machine may miss.
    QTRY_VERIFY(g.statusi.contains(redak));
    QTRY_COMPARE(kraj.size(), 1);
    QCOMPARE(g.statusi.mid(g.statusi.indexOf(redak)), (QStringList{redak, QString()}));
    QCOMPARE(g.statusText(), QString());
    g.ZatvaranjeBaze();
}

QTEST_MAIN(TstObavijesti)
#include "tst_obavijesti.moc"
