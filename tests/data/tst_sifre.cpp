#include "data/Data.h"
#include "data/Session.h"
#include "data/TQThread.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/StoredProc.h"
#include "support/DataShop.h"

#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

using data::Indicator;
namespace Panel = data::Panel;

namespace {

// What one TQThread run gave: its signal, and how often the interface thread turned meanwhile.
struct Ucitavanje {
    bool ucitano = false;
    QString greska;
    int okretaja = 0;   // timer ticks handled on the interface thread while the worker read
    bool zavrsen = false;
};

// Starts a TQThread on `skup` and waits for its end while the interface thread keeps running.
Ucitavanje ucitaj(db::Dataset& skup, const std::function<void()>& nakonPokretanja = {})
{
    Ucitavanje u;
    QTimer okret;
    QObject::connect(&okret, &QTimer::timeout, [&u] { ++u.okretaja; });
    okret.start(1);
    QPointer<data::TQThread> nit = new data::TQThread(skup);
    QObject::connect(nit, &data::TQThread::zavrseno, [&u](bool ucitano, const QString& greska) {
        u.ucitano = ucitano;
        u.greska = greska;
        u.zavrsen = true;
    });
    if (nakonPokretanja) nakonPokretanja();
    if (!QTest::qWaitFor([&u] { return u.zavrsen; }, 120000)) return u;
    // It frees itself.
    if (!QTest::qWaitFor([&nit] { return nit.isNull(); }, 5000)) u.zavrsen = false;
    return u;
}

}  // namespace

class TstSifre : public QObject {
    Q_OBJECT
private slots:
    void codeListFilledOnTheInterfaceThread();
    void databaseClosedWhileReading();
    void errorLeavesTheListClosed();
    void sqlServerLoginWithThePasswordOfItsSource_data();
    void sqlServerLoginWithThePasswordOfItsSource();
};

// A shop of 100,000 articles: the list is read by the worker while the interface thread keeps
// handling its events, and the dataset is filled and its after-open handling run on that thread.
void TstSifre::codeListFilledOnTheInterfaceThread()
{
    DataShop s;
    s.uBazu(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO Artikli (sifra, artikl) SELECT printf('T%06d', i), 'Artikl ' || i FROM n"_qs);
    const int artikala = s.izBaze(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
    QVERIFY(artikala >= 100000);

    QThread* nitOtvaranja = nullptr;
    s.data.Sifre->on(db::Dataset::Event::AfterOpen, [&](db::Dataset&) { nitOtvaranja = QThread::currentThread(); });
    int ucitanih = 0;
    s.data.onSifreUcitane = [&] { ++ucitanih; };
    qint64 pocetak = 0;
    bool otvorenaOdmah = true;

    const Ucitavanje u = ucitaj(*s.data.Sifre, [&] {
        // The before-open handling ran when the thread started; the list is not open yet.
        pocetak = s.session.tick(u"BPSifre"_qs);
        otvorenaOdmah = s.data.Sifre->isOpen();
    });

    QVERIFY(u.zavrsen);
    QCOMPARE(u.greska, QString());
    QVERIFY(u.ucitano);
    QVERIFY(!otvorenaOdmah);
    QVERIFY(pocetak > 0);
    QVERIFY(s.session.tick(u"BSifre"_qs) >= pocetak);
    QVERIFY2(u.okretaja > 0, "the interface thread was blocked");
    QCOMPARE(nitOtvaranja, QThread::currentThread());
    QCOMPARE(ucitanih, 1);
    QVERIFY(s.data.Sifre->isOpen());
    QCOMPARE(s.data.Sifre->recordCount(), artikala);
    QCOMPARE(s.host.indicators.value(Panel::CodeList), Indicator::Yellow);
    QVERIFY(s.data.Sifre->locate(u"sifra"_qs, u"T099999"_qs));
}

// Rows that arrive after the database closed are not handed to the list.
void TstSifre::databaseClosedWhileReading()
{
    DataShop s;
    int ucitanih = 0;
    s.data.onSifreUcitane = [&] { ++ucitanih; };
    const Ucitavanje u = ucitaj(*s.data.Sifre, [&] { s.data.Baza.close(); });
    QVERIFY(u.zavrsen);
    QVERIFY(!u.ucitano);
    QCOMPARE(u.greska, QString());
    QVERIFY(!s.data.Sifre->isOpen());
    QCOMPARE(ucitanih, 0);
}

// An error of the worker ends the thread; the list stays closed and the error is told.
void TstSifre::errorLeavesTheListClosed()
{
    DataShop s;
    db::Dataset nema(&s.data.Baza, u"Nema"_qs);
    nema.procedure(u"PNePostoji"_qs).readOnly();
    const Ucitavanje u = ucitaj(nema);
    QVERIFY(u.zavrsen);
    QVERIFY(!u.ucitano);
    QCOMPARE(u.greska, db::nijeDostupnoNaUgradenoj());
    QVERIFY(!nema.isOpen());

    // A database that is not open: the thread does not start.
    s.data.Baza.close();
    const Ucitavanje z = ucitaj(*s.data.Sifre);
    QVERIFY(z.zavrsen);
    QVERIFY(!z.ucitano);
    QVERIFY(!z.greska.isEmpty());
    QVERIFY(!s.data.Sifre->isOpen());
}

void TstSifre::sqlServerLoginWithThePasswordOfItsSource_data()
{
    QTest::addColumn<bool>("lozinkaDostupna");
    QTest::newRow("password from the source") << true;
    QTest::newRow("source gives none") << false;
}

// The connection keeps no password: the worker logs in with the one its source gives when the
// thread starts, on a connection of its own.
void TstSifre::sqlServerLoginWithThePasswordOfItsSource()
{
    QFETCH(bool, lozinkaDostupna);
    DataShop s(db::Backend::SqlServer);
    const QString lozinka = s.params.password;
    QString izvor = lozinka;
    db::ConnectionParams p = s.params;
    p.passwordSource = [&izvor] { return izvor; };
    s.data.Baza.close();
    s.data.spojiBazu(p);
    QVERIFY(s.data.Baza.params().password.isEmpty());
    if (!lozinkaDostupna) izvor.clear();

    // A query dataset: the same two steps as a procedure's.
    const Ucitavanje u = ucitaj(*s.data.Kategorije);
    QVERIFY(u.zavrsen);
    QCOMPARE(u.ucitano, lozinkaDostupna);
    QCOMPARE(s.data.Kategorije->isOpen(), lozinkaDostupna);
    if (lozinkaDostupna) {
        QCOMPARE(u.greska, QString());
        QCOMPARE(s.data.Kategorije->recordCount(), s.izBaze(u"SELECT COUNT(*) FROM Kategorije"_qs).toInt());
        QVERIFY(s.data.Kategorije->recordCount() > 0);
    } else {
        QVERIFY(!u.greska.isEmpty());
    }
    QVERIFY(s.data.Baza.isOpen());   // the interface thread's connection is not touched
}

QTEST_GUILESS_MAIN(TstSifre)
#include "tst_sifre.moc"
