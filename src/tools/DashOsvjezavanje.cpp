#include "tools/DashOsvjezavanje.h"

#include "common/Text.h"

#include "data/Data.h"
#include "data/Pravila.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "ui/Kontekst.h"

#include <QAtomicInt>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <utility>

namespace tools {

using db::Dataset;
using Ev = Dataset::Event;

namespace {

QAtomicInt g_brojVeza;

int brojNarudzbe(const Dataset& s)
{
    return s.isOpen() && !s.isEmpty() ? s.valueAt(0, u"BrojNarudzbe"_qs).toInt() : 0;
}

// The connection's parameters for a connection of another thread, with the password its source
// gives now.
db::ConnectionParams zaDrugiNit(const db::Connection& c)
{
    db::ConnectionParams p = c.params();
    if (p.passwordSource) {
        const QString lozinka = p.passwordSource();
        p.password = lozinka;
        p.passwordSource = [lozinka] { return lozinka; };
    }
    return p;
}

}  // namespace

// What the worker thread alone touches.
struct DashOsvjezavanje::Radnik {
    std::unique_ptr<db::Connection> veza;
    std::atomic<bool> odustani{false};   // set when the refresher goes: reads still waiting are not run
};

DashOsvjezavanje& DashOsvjezavanje::za(ui::Kontekst& g)
{
    g.kreirajDataModule();
    if (auto* o = g.podaci()->findChild<DashOsvjezavanje*>(QString(), Qt::FindDirectChildrenOnly)) return *o;
    return *new DashOsvjezavanje(g);
}

DashOsvjezavanje::DashOsvjezavanje(ui::Kontekst& g)
    : QObject(g.podaci()), m_g(g), m_stanje(std::make_shared<Radnik>())
{
    m_nit = new QThread(this);
    m_nit->setObjectName(u"DashOsvjezavanje"_qs);
    m_radnik = new QObject;
    m_radnik->moveToThread(m_nit);
    m_nit->start();

    data::TFData& d = *g.podaci();
    for (Dataset* s : d.dashboard()) {
        prikljuci(s);
        // Opened before this existed.
        if (s->isOpen()) prijeOtvaranja(s);
    }
    if (d.DashOrder->isOpen()) d.NarudzbaPrije = brojNarudzbe(*d.DashOrder);
    connect(&d.Baza, &db::Connection::afterDisconnect, this, &DashOsvjezavanje::prekiniCitanje);

    // The login of the dashboard's module leaves the opening of its datasets to the reads here.
    d.otvoriUPozadini = [ja = QPointer<DashOsvjezavanje>(this)](Dataset& s) {
        if (!ja || !ja->m_g.podaci()->dashboard().contains(&s)) return false;
        // The figures of one login are one pass: an error is told once, however the reads fall
        // between the login's steps.
        ja->dodaj({&s});
        return true;
    };
}

DashOsvjezavanje::~DashOsvjezavanje()
{
    m_stanje->odustani = true;
    std::shared_ptr<Radnik> stanje = m_stanje;
    QMetaObject::invokeMethod(
        m_radnik,
        [stanje] {
            stanje->veza.reset();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_nit->wait();
    delete m_radnik;
}

void DashOsvjezavanje::prikljuci(Dataset* skup)
{
    data::TFData& d = *m_g.podaci();
    skup->on(Ev::BeforeOpen, [this](Dataset& s) { prijeOtvaranja(&s); });
    skup->on(Ev::AfterClose, [this](Dataset& s) { zatvoren(&s); });
    skup->on(Ev::AfterRefresh, [this](Dataset& s) {
        if (&s == m_g.podaci()->DashOrder) nakonNarudzbe(s);
        emit osvjezeno(&s);
    });
    if (skup == d.DashOrder)
        skup->on(Ev::AfterOpen, [this](Dataset& s) { m_g.podaci()->NarudzbaPrije = brojNarudzbe(s); });
    skup->on(Ev::AfterOpen, [this](Dataset& s) { emit osvjezeno(&s); });
}

void DashOsvjezavanje::prijeOtvaranja(Dataset* skup)
{
    const Dataset& p = *m_g.podaci()->Parametri;
    const bool ukljuceno = data::polje(p, u"DashAutoRefresh"_qs).toInt() == 1;
    const int sekundi = data::polje(p, u"DashRefreshInterval"_qs).toInt();
    QTimer* t = m_timeri.value(skup);
    if (!ukljuceno || sekundi <= 0) {
        if (t) t->stop();
        return;
    }
    if (!t) {
        t = new QTimer(this);
        QPointer<Dataset> s(skup);
        // A dataset still waiting or being read is not asked for again: a slow figure does not
        // pile up reads.
        connect(t, &QTimer::timeout, this, [this, s] {
            if (s && s->isOpen() && s != m_tekuci && !m_red.contains(s)) osvjezi({s.data()});
        });
        m_timeri.insert(skup, t);
    }
    t->start(qMin(sekundi, INT_MAX / 1000) * 1000);
}

void DashOsvjezavanje::zatvoren(Dataset* skup)
{
    if (QTimer* t = m_timeri.value(skup)) t->stop();
    m_red.removeAll(skup);
}

int DashOsvjezavanje::interval(const Dataset* skup) const
{
    const QTimer* t = m_timeri.value(skup);
    return t && t->isActive() ? t->interval() : 0;
}

void DashOsvjezavanje::osvjezi(const QList<Dataset*>& skupovi)
{
    if (!radi()) m_javljeno = false;   // a new pass
    dodaj(skupovi);
}

void DashOsvjezavanje::dodaj(const QList<Dataset*>& skupovi)
{
    for (Dataset* s : skupovi)
        if (s && !m_red.contains(s)) m_red.append(s);
    dalje();
}

void DashOsvjezavanje::citajOdmah(Dataset& s)
{
    try {
        if (s.isOpen()) s.refresh();
        else s.open();
    } catch (const db::DbError& e) {
        if (!s.isOpen()) zatvoren(&s);
        javi(e.message());
    } catch (const db::Abort&) {
    }
}

void DashOsvjezavanje::dalje()
{
    if (m_uTijeku || m_javljam) return;
    while (!m_red.isEmpty()) {
        const QPointer<Dataset> s = m_red.takeFirst();
        if (!s || !s->connection() || !s->connection()->isOpen()) continue;
        const db::ConnectionParams& veza = s->connection()->params();
        if (veza.backend == db::Backend::Sqlite && (veza.file.isEmpty() || veza.file == u":memory:"_qs)) {
            // A database in memory is seen by its own connection only.
            citajOdmah(*s);
            continue;
        }
        const bool otvori = !s->isOpen();
        Dataset::Read citaj;
        db::ConnectionParams params;
        try {
            citaj = otvori ? s->beginOpen() : s->beginRefresh();
            params = zaDrugiNit(*s->connection());
        } catch (const db::DbError& e) {
            if (otvori) zatvoren(s);
            javi(e.message());
            continue;
        } catch (const db::Abort&) {
            continue;
        }
        m_uTijeku = true;
        m_tekuci = s;
        m_otvaram = otvori;
        const quint64 narastaj = m_narastaj;
        std::shared_ptr<Radnik> stanje = m_stanje;
        DashOsvjezavanje* ja = this;   // waits in its destructor until the worker is done
        QMetaObject::invokeMethod(
            m_radnik,
            [stanje, citaj, params, narastaj, ja] {
                if (stanje->odustani) return;
                db::ResultSet redovi;
                QString greska;
                try {
                    if (!stanje->veza || !stanje->veza->isOpen()) {
                        stanje->veza.reset();
                        auto v = std::make_unique<db::Connection>(u"Dash-nit-%1"_qs.arg(g_brojVeza.fetchAndAddRelaxed(1) + 1));
                        v->open(params);
                        stanje->veza = std::move(v);
                    }
                    redovi = citaj.run(*stanje->veza);
                } catch (const db::DbError& e) {
                    greska = e.message();
                    stanje->veza.reset();
                } catch (const std::exception& e) {
                    greska = QString::fromLocal8Bit(e.what());
                    stanje->veza.reset();
                }
                QMetaObject::invokeMethod(
                    ja,
                    [ja, narastaj, redovi = std::move(redovi), greska]() mutable { ja->primi(narastaj, std::move(redovi), greska); },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        return;
    }
    emit zavrseno();
}

void DashOsvjezavanje::primi(quint64 narastaj, db::ResultSet redovi, const QString& greska)
{
    m_uTijeku = false;
    const QPointer<Dataset> s = std::exchange(m_tekuci, nullptr);
    if (narastaj == m_narastaj && s) {
        QString poruka = greska;
        try {
            // Rows of a dataset that opened or closed meanwhile are not its rows any more.
            if (poruka.isEmpty() && m_otvaram && !s->isOpen()) s->finishOpen(std::move(redovi));
            else if (poruka.isEmpty() && !m_otvaram && s->isOpen()) s->finishRefresh(std::move(redovi));
        } catch (const db::DbError& e) {
            poruka = e.message();
        } catch (const db::Abort&) {
        }
        if (!poruka.isEmpty()) {
            if (!s->isOpen()) zatvoren(s);
            javi(poruka);
        }
    }
    dalje();
}

void DashOsvjezavanje::javi(const QString& poruka)
{
    // The window stays as it was; the refreshes that waited behind the failed read are not
    // read, the datasets still to open are.
    m_red.erase(std::remove_if(m_red.begin(), m_red.end(), [](const QPointer<Dataset>& s) { return s && s->isOpen(); }),
                m_red.end());
    if (m_javljeno) return;
    m_javljeno = true;
    m_javljam = true;
    m_g.upozorenje(poruka);
    m_javljam = false;
}

void DashOsvjezavanje::prekiniCitanje()
{
    ++m_narastaj;
    m_javljeno = false;
    m_red.clear();
    std::shared_ptr<Radnik> stanje = m_stanje;
    QMetaObject::invokeMethod(m_radnik, [stanje] { stanje->veza.reset(); }, Qt::QueuedConnection);
}

void DashOsvjezavanje::nakonNarudzbe(Dataset& skup)
{
    data::TFData& d = *m_g.podaci();
    const int broj = brojNarudzbe(skup);
    d.NarudzbaPoslije = broj;
    // The newest order becomes the current row once the refresh has placed its cursor.
    QTimer::singleShot(0, &skup, [s = &skup] {
        if (s->isOpen() && !s->isEmpty()) s->first();
    });
    if (d.NarudzbaPrije >= d.NarudzbaPoslije) return;
    m_g.pokreniAlarm();
    m_g.balon(u"Nova narudžba!"_qs, tekstNoveNarudzbe(broj, skup.valueAt(0, u"Ime"_qs).toString(),
                                                      skup.valueAt(0, u"Sveukupno"_qs).toDouble()),
              ui::Kontekst::kTrajanjeBalona);
    d.NarudzbaPrije = broj;
}

QString DashOsvjezavanje::novac(double iznos)
{
    return common::Novac(iznos);
}

QString DashOsvjezavanje::tekstNoveNarudzbe(int broj, const QString& ime, double iznos)
{
    return u"Broj narudžbe: "_qs + QString::number(broj) + u"\r\n"_qs + u"Korisnik: "_qs + ime + u"\r\n"_qs
           + u"Iznos narudžbe : "_qs + novac(iznos);
}

}  // namespace tools
