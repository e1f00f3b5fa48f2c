#include "data/PravilaArtikla.h"

#include "data/Data.h"
#include "data/Session.h"
#include "data/StupciArtikla.h"
#include "db/Dataset.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace data {

using db::Dataset;
using Ev = Dataset::Event;

namespace {

// Resets a guard flag when a rule ends, also when it fails.
struct Spusti {
    int& flag;
    ~Spusti() { flag = 0; }
};

double broj(const Dataset& a, const QString& field) { return a.value(field).toDouble(); }   // null reads as 0

// A computed value the row may take. A division by zero (`Porez` -100, a base too close to 0)
// or an overflow is a failure of the rule: it ends in the rule's failure path.
double konacno(double v)
{
    if (!std::isfinite(v)) throw std::domain_error("not a finite number");
    return v;
}

// Stores zeros without running the fields' rules (the failure path of a rule).
void nule(Dataset& a, std::initializer_list<const char*> fields)
{
    for (const char* f : fields) a.setRaw(QString::fromLatin1(f), 0.0);
}

struct PravilaCijena {
    Session& s;
    // The purchase price being validated: the rules it sets off see it before it is stored.
    std::optional<double> novaNabavna;

    double nabavna(const Dataset& a) const { return novaNabavna ? *novaNabavna : broj(a, u"Nabavna"_qs); }

    // Rule 1: both prices follow the purchase price, margins kept.
    void nabavnaUnesena(Dataset& a, const QVariant& v)
    {
        const double n = v.toDouble();
        const double p = broj(a, u"Porez"_qs);
        novaNabavna = n;
        try {
            const double m = broj(a, u"Marza"_qs);
            const double mvp = broj(a, u"MarzaVP"_qs);
            const double mp = konacno((n * m / 100 + n) * (p / 100 + 1));
            const double iznos = konacno(n * m / 100);
            const double vp = konacno(n * mvp / 100 + n);
            a.set(u"PriceMP"_qs, mp);
            a.set(u"IznosMarze"_qs, iznos);
            a.set(u"PriceVP"_qs, vp);
            a.set(u"IznosMarzeVP"_qs, konacno(broj(a, u"PriceVP"_qs) - n));
        } catch (const std::exception&) {
            nule(a, {"Marza", "IznosMarze", "IznosMarzeVP", "MarzaVP"});
        }
        novaNabavna.reset();
        s.MijenjamMPCijenu = 0;
        s.MijenjamVPCijenu = 0;
    }

    // Rule 2: the retail price follows the retail margin.
    void marzaUnesena(Dataset& a, const QVariant& v)
    {
        if (s.MijenjamMPCijenu == 1) return;
        try {
            const double n = nabavna(a);
            if (n > 0) {
                const double m = v.toDouble();
                const double iznos = konacno(n * m / 100);
                a.set(u"PriceMP"_qs, konacno((n * m / 100 + n) * (broj(a, u"Porez"_qs) / 100 + 1)));
                a.set(u"IznosMarze"_qs, iznos);
            }
        } catch (const std::exception&) {
            nule(a, {"Marza", "IznosMarze"});
        }
        s.MijenjamMPCijenu = 0;
    }

    // Rule 3: the retail margin follows the retail price of a posted article.
    void cijenaMPPromijenjena(Dataset& a)
    {
        Spusti spusti{s.MijenjamMPCijenu};
        if (a.state() == Dataset::State::Insert) return;
        try {
            const double n = nabavna(a);
            if (n <= 0) return;
            s.MijenjamMPCijenu = 1;
            const double p = broj(a, u"Porez"_qs);
            const double mp = broj(a, u"PriceMP"_qs);
            const double neto = konacno(mp - mp * p / (p + 100));
            a.set(u"Marza"_qs, konacno(neto * 100 / n - 100));
            a.set(u"IznosMarze"_qs, konacno(neto - n));
        } catch (const std::exception&) {
            nule(a, {"Marza", "IznosMarze"});
        }
    }

    // Rule 4: the wholesale price follows the wholesale margin.
    void marzaVPUnesena(Dataset& a, const QVariant& v)
    {
        if (s.MijenjamVPCijenu == 1) return;
        try {
            const double n = nabavna(a);
            if (n > 0) {
                a.set(u"PriceVP"_qs, konacno(n * v.toDouble() / 100 + n));
                a.set(u"IznosMarzeVP"_qs, konacno(broj(a, u"PriceVP"_qs) - n));
            }
        } catch (const std::exception&) {
            nule(a, {"MarzaVP", "IznosMarzeVP"});
        }
        s.MijenjamVPCijenu = 0;
    }

    // Rule 5: the wholesale margin follows the wholesale price, new articles included.
    void cijenaVPPromijenjena(Dataset& a)
    {
        Spusti spusti{s.MijenjamVPCijenu};
        try {
            const double n = nabavna(a);
            if (n <= 0) return;
            s.MijenjamVPCijenu = 1;
            const double vp = broj(a, u"PriceVP"_qs);
            a.set(u"IznosMarzeVP"_qs, konacno(vp - n));
            a.set(u"MarzaVP"_qs, konacno(vp * 100 / n - 100));
        } catch (const std::exception&) {
            nule(a, {"MarzaVP", "IznosMarzeVP"});
        }
    }
};

bool prazno(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// A new article has only the code typed (sifra1) until the database fills sifra from it.
bool imaSifru(const Dataset& a) { return !prazno(a.value(u"sifra1"_qs)) || !prazno(a.value(u"sifra"_qs)); }

// The fields an article needs before it gets a description row.
bool artiklPopunjen(const Dataset& a)
{
    if (!imaSifru(a)) return false;
    for (const char* f : {"artikl", "Porez", "PriceMP"})
        if (prazno(a.value(QString::fromLatin1(f)))) return false;
    for (const char* f : {"KateId", "PodKateId"}) {
        const QVariant v = a.value(QString::fromLatin1(f));
        if (prazno(v) || v.toInt() == 0) return false;
    }
    return true;
}

QVariant parametar(const Dataset& p, const QString& field)
{
    if (!p.isOpen() || p.isEmpty() || !p.hasField(field)) return {};
    return p.valueAt(p.recNo() >= 0 ? p.recNo() : 0, field);
}

}  // namespace

void wireArtikli(TFData& d, Session& s, Poruka poruka)
{
    Dataset* a = d.Artikli;
    auto pc = std::make_shared<PravilaCijena>(PravilaCijena{s, std::nullopt});
    // The labels and the ranges of the columns come first: a value no column can hold never
    // reaches the price rules.
    pratiStupceArtikla(*a);
    // The card's labels of its lower pages.
    d.Opisi->caption(u"opis"_qs, u"Opis artikla"_qs).caption(u"ostalo"_qs, u"Dodatni opis"_qs);
    d.SEO->caption(u"TitleTag"_qs, u"Naslov"_qs)
        .caption(u"Keywords"_qs, u"Ključne riječi"_qs)
        .caption(u"Description"_qs, u"Opis"_qs)
        .caption(u"Tagovi"_qs, u"Tagovi"_qs);
    d.ArtikliPojmovi->caption(u"Pojam"_qs, u"Pojmovi pretrage"_qs);

    a->on(Ev::BeforeEdit, [&s](Dataset& x) {
        s.OldMP = broj(x, u"PriceMP"_qs);
        s.OldVP = broj(x, u"PriceVP"_qs);
    });
    a->on(Ev::NewRecord, [&s, &d](Dataset& x) {
        // Reset first, so that the prices set below do not carry the last article's old prices.
        s.OldMP = 0;
        s.OldVP = 0;
        x.set(u"Nabavna"_qs, 0);
        x.set(u"PriceVP"_qs, 0);
        x.set(u"MarzaVP"_qs, 0);
        x.set(u"Porez"_qs, s.IznosPDV);
        x.set(u"PriceMP"_qs, 0);
        x.set(u"Marza"_qs, 0);
        x.set(u"Kartice"_qs, 0);
        x.set(u"Redovna"_qs, 0);
        x.set(u"KateId"_qs, 0);
        x.set(u"PodKateId"_qs, 0);
        x.set(u"Skladiste"_qs, parametar(*d.Parametri, u"Skladiste"_qs));
        x.set(u"MinKolicina"_qs, 0);
        x.set(u"VrstaArtikla"_qs, 1);
        x.set(u"Dodao"_qs, s.UserNaziv);
        x.set(u"Varijanta"_qs, 0);
        x.set(u"VrijemeIsporuke"_qs, 1);
    });
    a->on(Ev::BeforePost, [&s, &d, poruka](Dataset& x) {
        // No article is stored without its code, whatever posts it.
        if (x.state() == Dataset::State::Insert && !imaSifru(x)) {
            poruka(u"Upišite šifru"_qs);
            if (d.nepotpunArtikl) d.nepotpunArtikl(TFData::Nedostaje::Sifra);
            throw db::Abort();
        }
        x.set(u"Obnovio"_qs, s.UserNaziv);
        if (x.isNull(u"ManufactureId"_qs)) x.set(u"ManufactureId"_qs, 0);
    });

    a->onValidate(u"Nabavna"_qs, [pc](Dataset& x, QVariant& v) { pc->nabavnaUnesena(x, v); });
    a->onValidate(u"Marza"_qs, [pc](Dataset& x, QVariant& v) { pc->marzaUnesena(x, v); });
    a->onValidate(u"PriceMP"_qs, [&s](Dataset& x, QVariant&) { x.set(u"OldMP"_qs, s.OldMP); });
    a->onChange(u"PriceMP"_qs, [pc](Dataset& x) { pc->cijenaMPPromijenjena(x); });
    a->onValidate(u"MarzaVP"_qs, [pc](Dataset& x, QVariant& v) { pc->marzaVPUnesena(x, v); });
    a->onValidate(u"PriceVP"_qs, [&s](Dataset& x, QVariant&) { x.set(u"OldVP"_qs, s.OldVP); });
    a->onChange(u"PriceVP"_qs, [pc](Dataset& x) { pc->cijenaVPPromijenjena(x); });

    // Descriptions: only for a complete article; a new article is posted first. An incomplete
    // one is said once and its mandatory fields are marked on the open card; what was typed into
    // the description waits in its field.
    d.Opisi->on(Ev::BeforeInsert, [a, poruka, &d](Dataset&) {
        if (!artiklPopunjen(*a)) {
            poruka(PorukaObaveznihPolja);
            if (d.nepotpunArtikl) d.nepotpunArtikl(TFData::Nedostaje::ObaveznaPolja);
            throw ZadrziUpisano();
        }
        // The new article is saved first, so that its descriptions have a key to hang on.
        if (a->state() == Dataset::State::Insert) a->post();
    });
    d.SEO->on(Ev::NewRecord, [a](Dataset& x) { x.set(u"ArtiklId"_qs, a->value(u"id"_qs)); });

    d.OpisDodatni->on(Ev::NewRecord, [a](Dataset& x) {
        x.set(u"Active"_qs, 1);
        x.set(u"ArtiklId"_qs, a->value(u"id"_qs));
        x.set(u"DispOrd"_qs, 1);
        for (const char* f : {"Opcija1", "Opcija2", "Opcija3"}) x.set(QString::fromLatin1(f), 0);
    });
    d.PopustKolicina->on(Ev::NewRecord, [a](Dataset& x) {
        x.set(u"Sifra"_qs, a->value(u"sifra"_qs));
        x.set(u"KolicinaOd"_qs, 0);
        x.set(u"PopustKol"_qs, 0);
        x.set(u"ArtiklId"_qs, a->value(u"id"_qs));
    });
    d.PopustKolicina->onPostError([poruka](Dataset&, const db::DbError& e) {
        poruka(e.message());
        throw db::Abort();
    });
    // A total too large for a number is shown empty.
    d.Kompleti->onCalc([](Dataset& x) {
        const double ukupno = broj(x, u"Kolicina"_qs) * broj(x, u"MPCijena"_qs);
        x.setRaw(u"Ukupno"_qs, std::isfinite(ukupno) ? QVariant(ukupno) : QVariant());
    });
    d.Napomena->on(Ev::NewRecord, [](Dataset& x) {
        x.set(u"Opcija1"_qs, 0);
        x.set(u"Opcija2"_qs, 0);
        x.set(u"Active"_qs, 1);
    });
}

}  // namespace data
