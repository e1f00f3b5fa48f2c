#include "tools/Obavijesti.h"

#include "data/Data.h"
#include "data/Pravila.h"
#include "data/TQThread.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "ui/Kontekst.h"

#include <QTimer>
#include <array>

namespace tools {

namespace {

struct Obavijest {
    const char16_t* polje;
    const char16_t* naslov;
    const char16_t* tekst;
    int ms;   // how long it stays
};

// In the order they are shown.
constexpr std::array<Obavijest, 6> kObavijesti{{
    {u"Akcija", u"Imate neispravno unesenih akcija!",
     u"Neki od aktivnih akcijskih artikala sadrže datum koji je istekao ili datum nije unesen.", 7000},
    {u"AlarmBroj", u"Imate aktivnih obavijesti koje treba poslati korisnicima!",
     u"Otvorite karticu Dodatni alati - Alarm", 7000},
    {u"Odgovoreno", u"Imate nepročitanih upita kupaca!", u"Otvorite karticu Dodatni alati - Upiti kupaca", 5000},
    {u"Revised", u"Imate nepročitanih pitanja korisnika!", u"Otvorite karticu Pitanja korisnika", 5000},
    {u"Rijeseno", u"Imate neriješenih ponuda korisnika!", u"Otvorite karticu Dodatni alati - Ponude kupaca", 5000},
    {u"Recenzija", u"Imate neodobrenih recenzija artikla!",
     u"Recenzije odobrite ili obrišite. Otvorite Kontrolnu ploču - Recenzija artikla", 5000},
}};

// The pause after a balloon is taken away.
constexpr int kRazmak = 1000;

}  // namespace

TObavijesti::TObavijesti(ui::Kontekst& g) : QObject(g.prozor()), m_g(g)
{
    setObjectName(u"Obavijesti"_qs);
    m_sat = new QTimer(this);
    m_sat->setSingleShot(true);
    connect(m_sat, &QTimer::timeout, this, [this] {
        // The step may start the next wait: it is taken out first.
        auto dalje = std::move(m_dalje);
        m_dalje = nullptr;
        if (dalje) dalje();
    });
}

TObavijesti::~TObavijesti() = default;

TObavijesti* TObavijesti::od(ui::Kontekst& g)
{
    return g.prozor()->findChild<TObavijesti*>(QString(), Qt::FindDirectChildrenOnly);
}

void TObavijesti::pokreni()
{
    zaustavi();
    data::TFData* d = m_g.podaci();
    if (!d) return;
    if (m_baza != &d->Baza) {
        m_baza = &d->Baza;
        connect(m_baza, &db::Connection::afterDisconnect, this, &TObavijesti::zaustavi);
    }
    if (data::polje(*d->Parametri, u"ProvjeriPoruke"_qs).toInt() != 1) {
        emit zavrseno();
        return;
    }

    // The count runs on a connection of its own; the login goes on meanwhile.
    db::Dataset& brojevi = *d->PitanjaCount;
    brojevi.close();
    m_stanje = Stanje::Broji;
    const int prolaz = m_prolaz;
    auto* nit = new data::TQThread(brojevi);
    connect(nit, &data::TQThread::zavrseno, this,
            [this, prolaz](bool ucitano, const QString& greska) { procitano(prolaz, ucitano, greska); });
}

void TObavijesti::procitano(int prolaz, bool ucitano, const QString& greska)
{
    db::Dataset& brojevi = *m_g.podaci()->PitanjaCount;
    if (prolaz != m_prolaz) {
        // The counts of a pass that has ended.
        if (ucitano) brojevi.close();
        return;
    }
    if (!ucitano) {
        if (!greska.isEmpty()) m_g.appendLog(u"BazaError: "_qs + greska);
        kraj();
        return;
    }
    m_redom.clear();
    for (int i = 0; i < int(kObavijesti.size()); ++i)
        if (data::polje(brojevi, QString::fromUtf16(kObavijesti[i].polje)).toLongLong() > 0) m_redom.append(i);
    brojevi.close();
    if (m_redom.isEmpty()) {
        kraj();
        return;
    }
    m_stanje = Stanje::Prikazuje;
    prikaziSljedeci();
}

void TObavijesti::prikaziSljedeci()
{
    const Obavijest& o = kObavijesti[m_redom.takeFirst()];
    const QString naslov = QString::fromUtf16(o.naslov);
    // Without a tray the balloon goes to the status bar; what it put there is taken away later.
    const QString prije = m_g.statusText();
    // The balloon goes when its wait is over.
    m_g.balon(naslov, QString::fromUtf16(o.tekst), qMax(0, qRound(o.ms * m_mjerilo)));
    const QString poslije = m_g.statusText();
    m_statusBalona = poslije != prije ? poslije : QString();
    cekaj(o.ms, [this] {
        skloni();
        cekaj(kRazmak, [this] {
            if (m_redom.isEmpty()) kraj();
            else prikaziSljedeci();
        });
    });
    // Told last: whoever listens may end the pass.
    emit prikazano(naslov, o.ms);
}

void TObavijesti::skloni()
{
    if (!m_statusBalona.isEmpty() && m_g.statusText() == m_statusBalona) m_g.setStatusText(QString());
    m_statusBalona.clear();
}

void TObavijesti::cekaj(int ms, std::function<void()> dalje)
{
    m_dalje = std::move(dalje);
    m_sat->start(qMax(0, qRound(ms * m_mjerilo)));
    emit cekanje(ms);
}

void TObavijesti::kraj()
{
    m_stanje = Stanje::Miruje;
    m_redom.clear();
    emit zavrseno();
}

void TObavijesti::zaustavi()
{
    // A count still running is dropped when it arrives.
    ++m_prolaz;
    if (!radi()) return;
    m_sat->stop();
    m_dalje = nullptr;
    skloni();
    kraj();
}

void prikljuciObavijesti(ui::Registar& g)
{
    ui::Kontekst& k = g.kontekst();
    if (TObavijesti::od(k)) return;
    auto* o = new TObavijesti(k);
    g.nakonParametara(o, [o] { o->pokreni(); });
}

}  // namespace tools
