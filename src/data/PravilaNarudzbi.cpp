/*
 * Attaches defaults, calculated fields, checks and error messages for customers, orders, delivery
 * and site content to their datasets. Nothing but the wiring happens here; the handlers run when
 * the datasets raise their events and keep references to the data modules and the session, which
 * must outlive them. Most handlers only fill a new row, some of them from the current row of a
 * parent dataset, which must be positioned first. An order item passes two steps: validation tests
 * the total that would result, then the change handler stores it.
 */
#include "data/PravilaNarudzbi.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "db/Errors.h"

#include <QDateTime>
#include <cmath>

namespace data {

using db::Dataset;
using Ev = Dataset::Event;

namespace {

// 1 when the text field holds something, else 0.
int ima(const Dataset& x, const QString& field)
{
    // Null reads as empty and gives 0. Nothing is trimmed, so a text of spaces alone gives 1.
    return x.value(field).toString().isEmpty() ? 0 : 1;
}

// For datasets whose only default is `Active`. The handler works on the row's dataset it is given
// and captures nothing, so the list may end with the call.
void aktivan(std::initializer_list<Dataset*> list)
{
    for (Dataset* x : list) x->on(Ev::NewRecord, [](Dataset& r) { r.set(u"Active"_qs, 1); });
}

const QString Greska = u"Greška:\r\n"_qs;

}  // namespace

double ukupnoStavke(double price, double kolicina, double popust)
{
    // A price of 10, a quantity of 3 and a discount of 20 give 30 - 6 = 24. Nothing is rounded. If
    // the product overflows, the subtraction can give infinity or not-a-number, so callers have to
    // test for both.
    return price * kolicina - price * kolicina * popust / 100.0;
}

void wireNarudzbe(TFData& d, TFData2& d2, Session& s, Poruka poruka)
{
    // Customers.
    d.Korisnici->on(Ev::NewRecord, [](Dataset& x) { postavi(x, {{"CountryId", 24}, {"Grupa", 1}}); });
    d.Korisnici->onDeleteError([poruka](Dataset&, const db::DbError& e) {
        // The refusal is recognised by the constraint's name in the database's text, with exact
        // case. Any other error is shown as the database words it, without the prefix.
        poruka(e.message().contains(u"OrderHead_fk"_qs)
                   ? Greska + u"Korisniku je pridružena narudžba i nije ga moguće obrisati!"_qs
                   : e.message());
        throw db::Abort();
    });
    // The e-mail and the user name are each unique; each is told by its own message.
    d.Korisnici->onPostError([poruka](Dataset&, const db::DbError& e) {
        const QString& m = e.message();
        // The name of the broken constraint tells which field is taken. If it is renamed in the
        // database, the user gets the raw text instead, so the names here must follow.
        if (m.contains(u"Korisnici_email"_qs, Qt::CaseInsensitive))
            poruka(Greska + u"E-mail adresa se već koristi u bazi!"_qs);
        else if (m.contains(u"Korisnici_username"_qs, Qt::CaseInsensitive))
            poruka(Greska + u"Korisničko ime se već koristi u bazi!"_qs);
        else
            poruka(m);
        throw db::Abort();
    });
    aktivan({d.Korisnici_Email, d.OrderOpcije, d.KateDatoteke, d2.PlacanjeRateProduct, d2.PromoLandingTopCategory});

    // Messages to customers and their recipients.
    d.Message->on(Ev::NewRecord, [](Dataset& x) {
        // Both dates come from one reading of the clock, so the span is exactly 90 days.
        const QDateTime t = sada();
        postavi(x, {{"DateStart", t}, {"DateEnd", t.addDays(90)}, {"Active", 1}, {"CustomerGroup", 1}});
    });
    // The recipients go first (the dataset deletes them and the message as one unit).
    d.Message->on(Ev::BeforeDelete, [&d](Dataset& x) {
        Dataset& brisi = *d.MessageUsersDelete;
        // Opening the query is what runs it. It is closed first so that the new parameter takes
        // effect, and closed again because no rows are wanted from it.
        brisi.close();
        brisi.setParam(u"MessageId"_qs, x.value(u"id"_qs));
        brisi.open();
        brisi.close();
    });
    // The recipient belongs to the message that is current when the row is created, so that
    // message must already have its id.
    d.MessageUsers->on(Ev::NewRecord, [&d](Dataset& x) { x.set(u"MessageId"_qs, d.Message->value(u"id"_qs)); });

    d.Upit->onCalc([](Dataset& x) {
        x.setRaw(u"Naziv"_qs, x.value(u"Prezime"_qs).toString() + u' ' + x.value(u"Ime"_qs).toString());
    });

    // Orders.
    d.OrderHead->onCalc([](Dataset& x) {
        // Calculated again from the row's own text, so the marks follow the note and the account
        // without being stored separately.
        x.setRaw(u"NapomenaIkona"_qs, ima(x, u"Napomena"_qs));
        x.setRaw(u"ImaRacun"_qs, ima(x, u"Account"_qs));
    });
    d.OrderItem->onCalc([](Dataset& x) { x.setRaw(u"NapomenaIkona"_qs, ima(x, u"Napomena"_qs)); });
    d.NewOrder->on(Ev::NewRecord, [](Dataset& x) { x.set(u"DostavaId"_qs, 1); });
    // The line total follows the price, the quantity and the discount. A value that would make
    // the total too large for a number is refused before it is stored.
    for (const char* f : {"Price", "Kolicina", "Popust"}) {
        // Copied into both handlers, since they run long after the loop variable is gone. Inside
        // the loop this name hides the function `polje`.
        const QString polje = QString::fromLatin1(f);
        d.NewOrderItem->onValidate(polje, [polje](Dataset& x, QVariant& v) {
            // During validation the row still holds the old value, so the incoming one is used for
            // the field being checked and the row's values for the other two. With a price of 10
            // and no discount, typing a quantity of 3 tests 30; a price and a quantity of 1e200
            // each overflow and are refused.
            const auto uz = [&](const QString& g) { return g == polje ? v.toDouble() : x.value(g).toDouble(); };
            if (!std::isfinite(ukupnoStavke(uz(u"Price"_qs), uz(u"Kolicina"_qs), uz(u"Popust"_qs))))
                throw db::DbError(u"Ukupan iznos stavke bio bi prevelik."_qs);
        });
        d.NewOrderItem->onChange(polje, [](Dataset& x) {
            // All three fields lead here, so the order of entry does not matter. A missing value
            // reads as 0, which keeps the total at 0 until both price and quantity are there.
            // `Ukupno` is not one of the three, so setting it does not start this again.
            x.set(u"Ukupno"_qs, ukupnoStavke(x.value(u"Price"_qs).toDouble(), x.value(u"Kolicina"_qs).toDouble(),
                                             x.value(u"Popust"_qs).toDouble()));
        });
    }

    // Delivery, payment and shop locations.
    d.Dostava->on(Ev::NewRecord, [](Dataset& x) {
        // The country number is a literal repeated in the defaults of `Korisnici` and `Lokacije`;
        // a change of the default has to be made in each.
        postavi(x, {{"Iznos", 0}, {"CountryId", 24}, {"Active", 1}, {"MP", 1}, {"VP", 1}, {"TezinaCheck", 0}, {"Ord", 1}});
    });
    d.DostavaItem->on(Ev::NewRecord, [](Dataset& x) { x.set(u"Koeficijent"_qs, 1.0); });
    d.DostavaZone->on(Ev::NewRecord, [](Dataset& x) { postavi(x, {{"Koeficijent", 1.0}, {"ZonaVrsta", 0}}); });
    d.Placanje->on(Ev::NewRecord, [](Dataset& x) {
        postavi(x, {{"PopustPosto", 0}, {"online", 0}, {"Active", 1}, {"MP", 1}, {"VP", 1}, {"Ord", 1}, {"Kartice", 0},
                    {"MinIznos", 0}, {"Pouzecem", 0}});
    });
    d.Lokacije->on(Ev::NewRecord, [](Dataset& x) {
        // The coordinates start as the text "0", while the other defaults of this row are numbers.
        postavi(x, {{"active", 1}, {"lat", u"0"_qs}, {"long", u"0"_qs}, {"vrsta", 1}, {"Drzava", 24}, {"Opcija1", 0},
                    {"Opcija2", 0}, {"Opcija3", 0}});
    });
    for (Dataset* x : {d.LokacijeSlike, d.Datoteke, d.DatotekeGrupa, d.Faq, d.FaqCate})
        x->on(Ev::NewRecord, [](Dataset& r) { postavi(r, {{"Active", 1}, {"DispOrd", 1}}); });

    // Banners, the news ticker, galleries.
    d.Banner->on(Ev::NewRecord, [](Dataset& x) {
        // Dates without a time here, unlike the ticker below, which starts at the current moment.
        // One reading serves both ends, so midnight cannot fall between them.
        const QDate danas = QDate::currentDate();
        postavi(x, {{"Target", u"_blank"_qs}, {"StartDate", danas}, {"StopDate", danas.addDays(30)}, {"Flash", 0},
                    {"Status", 1}, {"ActiveLink", 0}, {"VideoBanner", 0}, {"VideoAutoplay", 1}, {"VideoLoop", 1},
                    {"VideoMuted", 1}, {"VideoControls", 0}, {"VideoEmbed", 0}, {"SectionId", 0}, {"Opcija1", 0},
                    {"Opcija2", 0}, {"Opcija3", 0}, {"MediaSize2", 0}, {"Naziv", u""_qs}, {"MP", 1}, {"VP", 1}});
    });
    d2.BannerLink->on(Ev::NewRecord, [&d](Dataset& x) {
        // The banner's id is read without a test that `Banner` is open, so it must be open and on
        // the owning row when a link is added.
        postavi(x, {{"ShapeId", novaOblikId()}, {"BannerId", d.Banner->value(u"id"_qs)},
                    {"Link", u"http://"_qs}, {"Target", u"_blank"_qs}});
    });
    d.Marquee->on(Ev::NewRecord, [](Dataset& x) {
        const QDateTime t = sada();
        postavi(x, {{"Active", 1}, {"StartDate", t}, {"EndDate", t.addDays(60)}, {"LinkActive", 0},
                    {"LinkTarget", u"_self"_qs}, {"DispOrd", 0}, {"Izdvajamo", 0}});
    });
    d2.GalleryCate->on(Ev::NewRecord, [](Dataset& x) {
        postavi(x, {{"Active", 1}, {"Opcija1", 0}, {"Opcija2", 0}, {"Opcija3", 0}, {"Opcija4", 0}, {"Ord", 1}});
    });
    d2.Gallery->on(Ev::NewRecord, [](Dataset& x) {
        postavi(x, {{"Active", 1}, {"Target", u"_self"_qs}, {"Opcija1", 0}, {"Opcija2", 0}, {"Opcija3", 0}, {"Opcija4", 0},
                    {"Ord", 1}});
    });

    // Landing pages.
    d2.PromoLandingHead->on(Ev::NewRecord, [](Dataset& x) {
        postavi(x, {{"Active", 1}, {"DoDatuma", sada().addDays(30)}, {"Opcija1", 0}, {"Opcija2", 0}, {"Opcija3", 0}});
    });
    // The page's public address; none before it has an id.
    d2.PromoLandingHead->onCalc([&s](Dataset& x) {
        const QVariant id = x.value(u"id"_qs);
        // Id 7 gives the session's address followed by "/promo/7/". The address is read at each
        // calculation, so a later change of it shows the next time, and it should not end in a
        // slash, as one is added here.
        x.setRaw(u"Url"_qs, id.isNull() ? QString() : s.WebUrl + u"/promo/"_qs + id.toString() + u'/');
    });
    d2.PromoLandingSection->on(Ev::NewRecord, [](Dataset& x) {
        postavi(x, {{"Active", 1}, {"DispOrd", 1}, {"Opcija1", 0}, {"Opcija2", 0}, {"Opcija3", 0}, {"ShowTitle", 0}});
    });
    d2.PromoLandingItem->on(Ev::NewRecord, [](Dataset& x) { postavi(x, {{"Active", 1}, {"DispOrd", 1}}); });
    d2.PromoLandingBanner->on(Ev::NewRecord, [](Dataset& x) { postavi(x, {{"MediaSize", 0}, {"BannerTemplate", 0}}); });

    // The one default here set after the insert and not while the new row is being filled.
    d2.AiChatDocuments->on(Ev::AfterInsert, [](Dataset& x) { x.set(u"Active"_qs, 1); });
}

}  // namespace data
