#include "data/StupciArtikla.h"

#include "db/Dataset.h"
#include "db/Errors.h"

#include <QHash>
#include <QLocale>
#include <cmath>

namespace data {

namespace {

struct Stupac {
    const char* ime;
    const char* oznaka;   // nullptr: the card does not show the column
    int vrsta;            // -1: no number; else a VrstaBroja
};

constexpr int Tekst = -1;
constexpr int Cijeli = int(VrstaBroja::Cijeli);
constexpr int Iznos = int(VrstaBroja::Iznos);
constexpr int Realni = int(VrstaBroja::Realni);

// Every column the card binds, with its label, and the other number columns of the table.
constexpr Stupac kStupci[] = {
    // "Osnovne informacije"
    {"sifra1", "Šifra", Tekst},
    {"sifra", "Šifra", Tekst},
    {"artikl", "Artikl", Tekst},
    {"SKU", "SKU", Tekst},
    {"Porez", "Porez", Realni},
    {"Nabavna", "Nabavna cijena", Iznos},
    {"Marza", "Marža MP %", Realni},
    {"IznosMarze", "Iznos marže MP", Iznos},
    {"PriceMP", "MP Cijena", Iznos},
    {"MarzaVP", "Marža VP %", Realni},
    {"IznosMarzeVP", "Iznos marže VP", Iznos},
    {"PriceVP", "VP Cijena", Iznos},
    {"KateId", "Kategorija", Cijeli},
    {"PodKateId", "Podkategorija", Cijeli},
    {"ManufactureId", "Proizvođač", Cijeli},
    {"Supplier", "Dobavljač", Cijeli},
    {"VrstaArtikla", "Vrsta artikla", Cijeli},
    {"StartDate", "Početak", Tekst},
    {"StopDate", "Kraj", Tekst},
    {"Garancija", "Garancija", Cijeli},
    {"MinKolicina", "Min. količina", Realni},
    {"Skladiste", "Skladište", Realni},
    {"PratiSkladiste", "Praćenje skladišta", Cijeli},
    {"MaxPopust", "Max popust %", Realni},
    {"DispOrd", "Disp ord.", Cijeli},
    {"Rezervirano", "Rezervirano", Realni},
    {"Status", "Status", Cijeli},
    {"Napomena", "Napomena artikla", Tekst},
    {"RabatNaziv", "Aktivan popust", Tekst},
    // "Ostale informacije"
    {"VP", "Prikaži artikl u VP", Cijeli},
    {"MP", "Prikaži artikl u MP", Cijeli},
    {"ZahtjevaRegistraciju", "Zahtjeva registraciju", Cijeli},
    {"GumbKupi", "Gumb kupi", Cijeli},
    {"SakrijCijenu", "Sakrij cijenu", Cijeli},
    {"Rasprodaja", "Rasprodaja", Cijeli},
    {"BackOrder", "Omogući backorder artikla", Cijeli},
    {"PredNarudzba", "Dodaj artikl u prednarudžbu", Cijeli},
    {"UserOffer", "Omogući postavljanje ponude kupca", Cijeli},
    {"Digital", "Artikl je certifikat, serijski broj ...", Cijeli},
    {"Promocija", "Promocija", Cijeli},
    {"Izdvajamo", "Izdvajamo iz ponude", Cijeli},
    {"CartListOption", "Omogući listu dodatnih opcija u košarici", Cijeli},
    {"Opcija1", "Opcija 1", Cijeli},
    {"Opcija2", "Opcija 2", Cijeli},
    {"Opcija3", "Opcija 3", Cijeli},
    {"Opcija4", "Opcija 4", Cijeli},
    {"Opcija5", "Opcija 5", Cijeli},
    {"Opcija6", "Opcija 6", Cijeli},
    {"Opcija7", "Opcija 7", Cijeli},
    {"Opcija8", "Opcija 8", Cijeli},
    {"Opcija9", "Opcija 9", Cijeli},
    {"Opcija10", "Opcija 10", Cijeli},
    {"ErpCode", "ERP code", Tekst},
    {"Barcode", "Bar kod", Tekst},
    {"OpcijaFloat1", "Opcija broj 1", Realni},
    {"OpcijaFloat2", "Opcija broj 2", Realni},
    {"OpcijaText1", "Opcija text", Tekst},
    {"OpcijaText2", "Opcija text 2", Tekst},
    {"MaxBrojRata", "Max broj rata", Cijeli},
    {"CartMinKolicina", "Min količina u košarici", Realni},
    {"CartMaxKolicina", "Max količina u košarici", Realni},
    {"DInsert", "Datum dodavanja", Tekst},
    // "Informacije za dostavu"
    {"PakDuljina", "Duljina", Realni},
    {"PakSirina", "Širina", Realni},
    {"PakVisina", "Visina", Realni},
    {"PakTezina", "Težina", Realni},
    {"PakKol", "Pakiranje kol.", Realni},
    {"Mjera", "Mjera", Cijeli},
    {"PakVrsta", "Vrsta pakiranja", Cijeli},
    {"VrijemeIsporuke", "Vrijeme isporuke", Cijeli},
    {"DostavaNaknada", "Dodatna naknada za dostavu", Iznos},
    {"ZabraniPouzece", "Ne dozvoli plaćanje pouzećem za ovaj artikl", Cijeli},
    {"PakKolIzracun", "Izračunaj pakiranu količinu u košarici", Cijeli},
    {"Paketomat", "Paketomat", Cijeli},
    {"PakKolMjera", "Pakiranje mjera", Cijeli},
    {"PretvorbaMjere", "Pretvorba mjere", Cijeli},
    {"Shipping", "Uvjeti plaćanja i preuzimanja", Cijeli},
    // SEO page
    {"SeoName", "SEO url naziv", Tekst},
    // Not on the card.
    {"OldMP", "Stara MP cijena", Iznos},
    {"OldVP", "Stara VP cijena", Iznos},
    {"Kartice", "Cijena kartice", Iznos},
    {"Redovna", "Redovna cijena", Iznos},
    {"kataloski", nullptr, Realni},
    {"Odstupanje", nullptr, Realni},
    {"RatingProsjek", nullptr, Realni},
    {"id", nullptr, Cijeli},
    {"Modul", nullptr, Cijeli},
    {"VrstaProdaje", nullptr, Cijeli},
    {"RabatVrsta", nullptr, Cijeli},
    {"PopustiMP", nullptr, Cijeli},
    {"EprelCode", nullptr, Cijeli},
    {"Varijanta", nullptr, Cijeli},
    {"ImaVarijantu", nullptr, Cijeli},
    {"Akcija", nullptr, Cijeli},
    {"AkcijaVP", nullptr, Cijeli},
    {"Komplet", nullptr, Cijeli},
    {"ImportNew", nullptr, Cijeli},
    {"Slika", nullptr, Cijeli},
    {"Seo", nullptr, Cijeli},
    {"Download", nullptr, Cijeli},
    {"ImaTemplate", nullptr, Cijeli},
    {"ImaOpciju", nullptr, Cijeli},
    {"ImaOpisDodatni", nullptr, Cijeli},
    {"Filter", nullptr, Cijeli},
    {"Mapping", nullptr, Cijeli},
};

const Stupac* nadji(const QString& stupac)
{
    static const QHash<QString, const Stupac*> indeks = [] {
        QHash<QString, const Stupac*> h;
        for (const Stupac& s : kStupci) h.insert(QString::fromLatin1(s.ime).toLower(), &s);
        return h;
    }();
    return indeks.value(stupac.toLower(), nullptr);
}

// The bounds of int and money, as SQL Server keeps them.
constexpr double kIntMin = -2147483648.0;
constexpr double kIntMax = 2147483647.0;
constexpr double kMoneyMin = -922337203685477.5808;
constexpr double kMoneyMax = 922337203685477.5807;

// The typed text as it was, or the number in the Croatian way: a whole number with its thousands
// grouped, another with a decimal comma (and an exponent when it is very large or small).
QString upisano(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed();
    const double d = v.toDouble();
    if (std::abs(d) < 1e15 && d == std::trunc(d)) {
        const QLocale hr(QLocale::Croatian, QLocale::Croatia);
        return hr.toString(qint64(d)).replace(hr.negativeSign(), u"-"_qs);
    }
    return QString::number(d, 'g', 15).replace(u'.', u',');
}

void provjeri(const Stupac& s, const QString& oznaka, const QVariant& v)
{
    if (s.vrsta == Tekst || v.isNull()) return;
    double d = 0;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        bool ok = false;
        d = QLocale::c().toDouble(t, &ok);
        if (t.isEmpty() || !ok) return;
    } else {
        bool ok = false;
        d = v.toDouble(&ok);
        if (!ok) return;
    }
    if (!std::isfinite(d)) throw db::DbError(u"Polje „%1“: vrijednost nije ispravan broj."_qs.arg(oznaka));
    switch (VrstaBroja(s.vrsta)) {
    case VrstaBroja::Cijeli:
        if (d != std::trunc(d))
            throw db::DbError(u"Polje „%1“ prima cijeli broj, a „%2“ nije cijeli broj."_qs.arg(oznaka, upisano(v)));
        if (d < kIntMin || d > kIntMax)
            throw db::DbError(u"Polje „%1“ prima cijeli broj od -2.147.483.648 do 2.147.483.647, a upisano je %2."_qs.arg(
                oznaka, upisano(v)));
        break;
    case VrstaBroja::Iznos:
        if (d < kMoneyMin || d > kMoneyMax)
            throw db::DbError(u"Polje „%1“ prima iznos od -922.337.203.685.477,5808 do 922.337.203.685.477,5807, a upisano je %2."_qs
                                  .arg(oznaka, upisano(v)));
        break;
    case VrstaBroja::Realni:
        break;
    }
}

}  // namespace

QString oznakaStupcaArtikla(const QString& stupac)
{
    const Stupac* s = nadji(stupac);
    return s && s->oznaka ? QString::fromUtf8(s->oznaka) : stupac;
}

bool vrstaStupcaArtikla(const QString& stupac, VrstaBroja& vrsta)
{
    const Stupac* s = nadji(stupac);
    if (!s || s->vrsta == Tekst) return false;
    vrsta = VrstaBroja(s->vrsta);
    return true;
}

void provjeriBroj(const QString& tablica, const QString& stupac, const QVariant& vrijednost)
{
    if (tablica.compare(u"Artikli"_qs, Qt::CaseInsensitive) != 0) return;
    if (const Stupac* s = nadji(stupac)) provjeri(*s, oznakaStupcaArtikla(stupac), vrijednost);
}

void pratiStupceArtikla(db::Dataset& ds)
{
    for (const Stupac& s : kStupci) {
        const QString ime = QString::fromLatin1(s.ime);
        if (s.oznaka) ds.caption(ime, QString::fromUtf8(s.oznaka));
        if (s.vrsta == Tekst) continue;
        ds.onValidate(ime, [&s](db::Dataset& x, QVariant& v) { provjeri(s, x.fieldCaption(QString::fromLatin1(s.ime)), v); });
    }
}

}  // namespace data
