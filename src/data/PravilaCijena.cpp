#include "data/PravilaCijena.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "data/Host.h"
#include "data/PravilaKataloga.h"
#include "data/Session.h"
#include "db/Dataset.h"

#include <QDateTime>

namespace data {

using db::Dataset;
using Ev = Dataset::Event;

namespace {

// The discount of the payment method that is current in `Placanje`, 0 when there is none.
QVariant popustPlacanja(const Dataset& placanje)
{
    if (!placanje.isOpen() || placanje.recNo() < 0) return 0;
    const QVariant v = placanje.value(u"PopustPosto"_qs);
    return v.isNull() ? QVariant(0) : v;
}

// A price range must not end below its start; a saved range and its head are read again.
void wireRaspon(Dataset& head, Dataset& raspon, Poruka poruka)
{
    raspon.on(Ev::NewRecord, [](Dataset& x) { postavi(x, {{"CijenaOd", 0}, {"CijenaDo", 0}, {"Postotak", 0}}); });
    raspon.on(Ev::BeforePost, [poruka](Dataset& x) {
        if (x.value(u"CijenaDo"_qs).toDouble() < x.value(u"CijenaOd"_qs).toDouble()) {
            poruka(u"Početna cijena ne smije biti veća od krajnje!"_qs);
            throw db::Abort();
        }
    });
    raspon.on(Ev::AfterPost, [&head](Dataset& x) {
        if (head.recNo() >= 0) head.refreshRecord();
        if (x.isOpen() && x.recNo() >= 0) x.refreshRecord();
    });
}

}  // namespace

void wireCijene(TFData& d, TFData2& d2, Session& s, Poruka poruka)
{
    Q_UNUSED(s);
    Host& host = d.host();

    // Customer discounts: a percentage or a fixed price.
    d.Rabati->on(Ev::NewRecord, [](Dataset& x) {
        postavi(x, {{"Postotak", 0}, {"Cijena", 0}, {"StartDate", sada()}, {"Kategorija", 0}, {"ManufactureId", 0}});
    });
    d.Rabati->onChange(u"Postotak"_qs, [poruka](Dataset& x) {
        const double postotak = x.value(u"Postotak"_qs).toDouble();
        if (postotak > 0) x.set(u"Cijena"_qs, 0);
        if (postotak > 99.99) {
            x.set(u"Postotak"_qs, 0);
            poruka(u"Postotak rabata može biti najviše 99%"_qs);
        }
    });
    d.Rabati->onChange(u"Cijena"_qs, [](Dataset& x) {
        if (x.value(u"Cijena"_qs).toDouble() > 0) x.set(u"Postotak"_qs, 0);
    });
    // A discount that stops before it starts would never apply.
    d.Rabati->on(Ev::BeforePost, [poruka](Dataset& x) {
        const QDateTime od = datumVrijeme(x.value(u"StartDate"_qs)), doo = datumVrijeme(x.value(u"StopDate"_qs));
        if (od.isValid() && doo.isValid() && doo < od) {
            poruka(u"Datum završetka rabata ne smije biti prije datuma početka!"_qs);
            throw db::Abort();
        }
    });
    d.Rabati->on(Ev::AfterPost, [&host](Dataset&) { host.showReminder(u"FRabati"_qs, PodsjetnikObrade); });

    d.RabatiMP->on(Ev::NewRecord, [](Dataset& x) {
        postavi(x, {{"Postotak", 0}, {"Cijena", 0}, {"StartDate", QDate::currentDate()}, {"Kategorija", 0}});
    });

    // Retail promotions.
    d2.MPRabati->on(Ev::NewRecord, [](Dataset& x) {
        const QDateTime t = sada();
        postavi(x, {{"Active", 1}, {"Postotak", 0}, {"Price", 0}, {"StartDate", t}, {"StopDate", t.addDays(30)},
                    {"Opcija1", 0}, {"Opcija2", 0}, {"Opcija3", 0}, {"Counter", 0}});
    });
    d2.MPRabati->on(Ev::AfterPost, [&host](Dataset&) { host.showReminder(u"FMPRabati"_qs, PodsjetnikObrade); });
    d2.MPRabatiItem->on(Ev::NewRecord, [](Dataset& x) { postavi(x, {{"Postotak", 0}, {"KolicinaGratis", 0}}); });

    // Margins and marketing discounts by price range, gift articles.
    for (Dataset* h : {d.MarzaPoCijeniHead, d2.MarPopustHead, d2.GiftHead})
        h->on(Ev::NewRecord, [](Dataset& x) { x.set(u"Active"_qs, 1); });
    wireRaspon(*d.MarzaPoCijeniHead, *d.MarzaPoCijeni, poruka);
    wireRaspon(*d2.MarPopustHead, *d2.MarPopust, poruka);

    // Vouchers: a fresh code, active, usable once, for ten days.
    d.Bonovi->on(Ev::NewRecord, [&d](Dataset& x) {
        Dataset& gen = *d.GenerateBon;
        gen.close();
        gen.setParam(u"Koliko"_qs, polje(*d.Parametri, u"BonKod"_qs));
        gen.open();
        const QVariant bon = gen.isEmpty() ? QVariant() : gen.value(u"Bon"_qs);
        gen.close();
        postavi(x, {{"BonCode", bon}, {"BonActive", 1}, {"NeDozvoliAkcije", 2}, {"ExpirationDate", sada().addDays(10)}, {"TrajePuta", 1},
                    {"VisibleToAll", 0}, {"MP", 1}, {"VP", 1}});
    });
    // An exception's discount is a percentage or an amount; any non-zero entry clears the other.
    wireIskljucivi(*d.BonoviArtikliException, u"PopustPosto"_qs, u"PopustIznos"_qs, Brise::NijeNula);

    // Payment cards and their instalments take the current payment method's discount.
    d.Kartice->on(Ev::NewRecord, [&d](Dataset& x) {
        postavi(x, {{"Active", 1}, {"MinIznos", 0}, {"MaxIznos", 0}, {"Koeficijent", 0}, {"TrosakObrade", 0},
                    {"Popust", popustPlacanja(*d.Placanje)}});
    });
    d.Rate->on(Ev::NewRecord, [&d](Dataset& x) {
        postavi(x, {{"Active", 1}, {"Kamata", 0}, {"Popust", popustPlacanja(*d.Placanje)}});
    });

    d.Vremenska->on(Ev::NewRecord, [](Dataset& x) { postavi(x, {{"Active", 1}, {"StartDate", sada()}, {"Popust", 0}}); });
}

}  // namespace data
