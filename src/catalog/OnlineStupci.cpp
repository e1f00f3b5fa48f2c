/*
 * Describes the article list's columns in one static table and derives from it what the server
 * model, the layout and the header captions need. A row's position in that table is its column
 * number everywhere, so the model's columns, the layout entries and the proxy's cells all line up
 * by index. The proxy sits over the server model: it formats raw values for display, colours rows
 * by stock, category and variant, and decides which cells accept edits. An edit is turned into
 * text and handed to a callback together with its field name; the proxy does not store it.
 */
#include "catalog/OnlineStupci.h"

#include <QFontMetrics>

#include "data/Masovno.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSettings>
#include <algorithm>

namespace catalog {

namespace {

constexpr auto Kv = VrstaStupca::Kvacica;
constexpr auto Nv = VrstaStupca::Novac;
constexpr auto Dt = VrstaStupca::Datum;
constexpr auto Tx = VrstaStupca::Tekst;
constexpr auto Dod = Ponuda::Dodatni;
constexpr auto Adm = Ponuda::Administrator;

}  // namespace

// Built once on the first call and constant afterwards, so callers may keep references to its
// rows. Inserting or moving a row renumbers the columns after it for the model, the proxy and the
// header alike.
const QList<StupacArtikla>& stupciArtikala()
{
    // Designated initializers must follow the order in which the struct declares its fields. The
    // name Shipping stands in two rows, once as a check box and once as delivery terms; the oznaka
    // on the first keeps their layout names apart.
    static const QList<StupacArtikla> k = {
        // Shown from the start.
        {.ime = "id", .naslov = "Id", .filtrira = false},
        {.ime = "sifra1", .naslov = "Šifra", .filtrira = false, .pomicni = false},
        {.ime = "ImaVarijantu", .naslov = "Var", .vrsta = Kv},
        {.ime = "KateId", .naslov = "Kat"},
        {.ime = "PodKateId", .naslov = "Podkat"},
        {.ime = "artikl", .naslov = "Artikl", .filtrira = false},
        {.ime = "PriceMP", .naslov = "MP cijena", .vrsta = Nv},
        {.ime = "PriceVP", .naslov = "VP cijena", .vrsta = Nv},
        {.ime = "Skladiste", .naslov = "Skladište"},
        {.ime = "MinKolicina", .naslov = "Min. kol."},
        {.ime = "DModified", .naslov = "Izmjena", .vrsta = Dt},
        {.ime = "Status", .vrsta = Kv},
        {.ime = "Akcija", .vrsta = Kv},
        {.ime = "Izdvajamo", .vrsta = Kv},
        {.ime = "Rasprodaja", .vrsta = Kv},
        {.ime = "Slika", .vrsta = Kv},
        {.ime = "Seo", .vrsta = Kv},
        {.ime = "RabatNaziv", .naslov = "Vrsta popusta"},
        {.ime = "ImaTemplate", .naslov = "Teh. spec.", .vrsta = Kv},
        {.ime = "Download", .vrsta = Kv},
        // Hidden until the user shows them.
        {.ime = "RatingProsjek", .naslov = "Ocjena", .vrsta = VrstaStupca::Ocjena, .ponuda = Dod},
        {.ime = "Varijanta", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Nabavna", .vrsta = Nv, .ponuda = Dod},
        {.ime = "Marza", .naslov = "Marža %", .ponuda = Dod},
        {.ime = "IznosMarze", .naslov = "Iznos marže", .vrsta = Nv, .ponuda = Dod},
        {.ime = "Porez", .ponuda = Dod},
        {.ime = "DInsert", .naslov = "Dodano", .vrsta = Dt, .ponuda = Dod},
        {.ime = "StartDate", .naslov = "Početak", .vrsta = Dt, .ponuda = Dod},
        {.ime = "StopDate", .naslov = "Kraj", .vrsta = Dt, .ponuda = Dod},
        {.ime = "ManufactureNaziv", .naslov = "Proizvođač", .ponuda = Dod, .izraz = "m.Naziv"},
        {.ime = "ZahtjevaRegistraciju", .naslov = "Registracija", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Opcija1", .naslov = "Opcija 1", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Opcija2", .naslov = "Opcija 2", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Opcija3", .naslov = "Opcija 3", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Opcija4", .naslov = "Opcija 4", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Opcija5", .naslov = "Opcija 5", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Opcija6", .naslov = "Opcija 6", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Opcija7", .naslov = "Opcija 7", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Opcija8", .naslov = "Opcija 8", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Opcija9", .naslov = "Opcija 9", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Opcija10", .naslov = "Opcija 10", .vrsta = Kv, .ponuda = Dod},
        {.ime = "GumbKupi", .naslov = "Gumb Kupi", .vrsta = Kv, .ponuda = Dod},
        {.ime = "SakrijCijenu", .naslov = "Sakrij Cijenu", .vrsta = Kv, .ponuda = Dod},
        {.ime = "MP", .vrsta = Kv, .ponuda = Dod},
        {.ime = "VP", .vrsta = Kv, .ponuda = Dod},
        {.ime = "SKU", .ponuda = Dod},
        {.ime = "VrstaProdajeNaziv", .naslov = "Vrsta prodaje", .ponuda = Dod, .izraz = "vp.Vrsta"},
        {.ime = "BackOrder", .naslov = "Back Order", .vrsta = Kv, .ponuda = Dod},
        {.ime = "PredNarudzba", .naslov = "Prednarudžba", .vrsta = Kv, .ponuda = Dod},
        {.ime = "NazivModula", .naslov = "Modul", .ponuda = Dod, .izraz = "mo.Naziv"},
        {.ime = "ImportNew", .naslov = "Import", .vrsta = Kv, .ponuda = Dod},
        {.ime = "SupplierNaziv", .naslov = "Dobavljač", .ponuda = Dod, .izraz = "s.Naziv"},
        {.ime = "PakKol", .naslov = "Pakiranje kol.", .ponuda = Dod},
        {.ime = "Komplet", .vrsta = Kv, .ponuda = Dod},
        {.ime = "VrstaArtiklaNaziv", .naslov = "Vrsta artikla", .ponuda = Dod, .izraz = "va.Vrsta"},
        {.ime = "UserOffer", .naslov = "Ponude", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Garancija", .ponuda = Dod},
        {.ime = "Filter", .vrsta = Kv, .ponuda = Dod},
        {.ime = "ErpCode", .naslov = "ERP Šifra", .ponuda = Dod},
        {.ime = "Napomena", .ponuda = Dod},
        {.ime = "Mapping", .vrsta = Kv, .ponuda = Dod},
        {.ime = "ImaOpciju", .naslov = "Opcije artikla", .vrsta = Kv, .ponuda = Dod},
        {.ime = "MjeraNaziv", .naslov = "Mjera", .ponuda = Dod, .izraz = "mj.Mjera"},
        {.ime = "Promocija", .vrsta = Kv, .ponuda = Dod},
        {.ime = "VrijemeIsporukeNaziv", .naslov = "Vrijeme Isporuke", .ponuda = Dod, .izraz = "vi.Naziv"},
        {.ime = "MarzaVP", .naslov = "Marža VP", .ponuda = Dod},
        {.ime = "IznosMarzeVP", .naslov = "Iznos marže VP", .vrsta = Nv, .ponuda = Dod},
        {.ime = "OpcijaFloat1", .naslov = "Opcija Br 1", .ponuda = Dod},
        {.ime = "OpcijaFloat2", .naslov = "Opcija Br 2", .ponuda = Dod},
        {.ime = "VrstaPakiranja", .naslov = "Vrsta pakiranja", .ponuda = Dod, .izraz = "pak.Vrsta"},
        {.ime = "MaxBrojRata", .naslov = "Max broj rata", .ponuda = Dod},
        {.ime = "CartListOption", .naslov = "Opcije na košarici", .vrsta = Kv, .ponuda = Dod},
        {.ime = "Shipping", .naslov = "Besplatna dostava", .vrsta = Kv, .ponuda = Dod, .oznaka = "BesplatnaDostava"},
        {.ime = "CartMinKolicina", .naslov = "Košarica Min", .ponuda = Dod},
        {.ime = "CartMaxKolicina", .naslov = "Košarica Max", .ponuda = Dod},
        {.ime = "PratiSkladisteNaziv", .naslov = "Prati skladište", .ponuda = Dod, .izraz = "sv.Naziv"},
        {.ime = "ZabraniPouzece", .naslov = "Zabrani pouzeće", .vrsta = Kv, .ponuda = Dod},
        {.ime = "PakKolIzracun", .naslov = "Izračunaj pakiranu količinu", .vrsta = Kv, .ponuda = Dod},
        {.ime = "DispOrd", .naslov = "Disp Ord", .ponuda = Dod},
        {.ime = "Barcode", .ponuda = Dod},
        {.ime = "AkcijaVP", .naslov = "Akcija VP", .vrsta = Kv, .ponuda = Dod},
        {.ime = "OpcijaText1", .ponuda = Dod},
        {.ime = "OpcijaText2", .ponuda = Dod},
        {.ime = "Rezervirano", .ponuda = Dod},
        {.ime = "DostavaNaknada", .naslov = "Dostava naknada", .vrsta = Nv, .ponuda = Dod},
        {.ime = "Shipping", .naslov = "Uvjeti plaćanja i preuzimanja", .vrsta = VrstaStupca::UvjetiDostave, .ponuda = Dod},
        {.ime = "PakKolMjeraNaziv", .naslov = "Pakiranje mjera", .ponuda = Dod, .izraz = "PakKolMjera.Mjera"},
        {.ime = "Paketomat", .vrsta = Kv, .ponuda = Dod},
        {.ime = "ImaOpisDodatni", .naslov = "Dodatni opis", .vrsta = Kv, .ponuda = Dod},
        {.ime = "PakDuljina", .naslov = "Dužina", .ponuda = Dod},
        {.ime = "PakSirina", .naslov = "Širina", .ponuda = Dod},
        {.ime = "PakVisina", .naslov = "Visina", .ponuda = Dod},
        {.ime = "PakTezina", .naslov = "Težina", .ponuda = Dod},
        {.ime = "EprelCode", .naslov = "Eprel Code", .ponuda = Dod},
        {.ime = "PretvorbaMjereNaziv", .naslov = "Pretvorba Mjere", .ponuda = Dod, .izraz = "PretvorbaMjera.Mjera"},
        {.ime = "Dodao", .vrsta = Tx, .ponuda = Adm},
        {.ime = "Obnovio", .vrsta = Tx, .ponuda = Adm},
        // Never shown.
        {.ime = "ManufactureId", .skriven = true},
    };
    return k;
}

// Gives one entry per table row, in table order and hidden rows included, because the proxy looks
// up the table by the model's column number. A row without izraz reads its own field, so SKU
// becomes "a.SKU", while ManufactureNaziv uses "m.Naziv" as written.
QList<ui::ServerModel::Stupac> stupciModela()
{
    QList<ui::ServerModel::Stupac> out;
    for (const StupacArtikla& k : stupciArtikala()) {
        const QString ime = QString::fromUtf8(k.ime);
        out.append({ime, QString::fromUtf8(k.naslov), k.izraz ? QString::fromUtf8(k.izraz) : u"a."_qs + ime});
    }
    return out;
}

// The name by which the layout knows a column. It must differ between rows: the check box over
// Shipping answers "BesplatnaDostava", the delivery terms over the same field answer "Shipping".
QString oznakaStupca(const StupacArtikla& s)
{
    return QString::fromUtf8(s.oznaka ? s.oznaka : s.ime);
}

// Takes the larger of the caption's width and that of a typical value. A check box column whose
// caption measures 60 pixels gets 60 + 28 = 88, not 32.
int zadanaSirina(const StupacArtikla& s, const QFontMetrics& fm)
{
    // An empty caption falls back to the field name; the pointer itself is dereferenced, so it
    // must not be null. Captions set later through postaviNaslov are not measured here.
    const QString naslov = QString::fromUtf8(*s.naslov ? s.naslov : s.ime);
    const int zaNaslov = fm.horizontalAdvance(naslov) + 28;   // the sort arrow and the margins
    const auto uzorak = [&fm](const QString& t) { return fm.horizontalAdvance(t) + 16; };
    int sadrzaj = 0;
    // There is no default branch: a kind without a case would leave sadrzaj at 0 and get the
    // caption's width.
    switch (s.vrsta) {
    case VrstaStupca::Kvacica: sadrzaj = 32; break;
    case VrstaStupca::Novac: sadrzaj = uzorak(u"99.999,99"_qs); break;
    case VrstaStupca::Datum: sadrzaj = uzorak(u"00.00.0000."_qs); break;
    case VrstaStupca::Ocjena: sadrzaj = uzorak(u"★★★★★"_qs); break;
    case VrstaStupca::UvjetiDostave: sadrzaj = fm.averageCharWidth() * 20; break;
    case VrstaStupca::Tekst: {
        const QByteArrayView ime(s.ime);
        // Text columns are told apart by field name, as the kind alone says nothing about length:
        // 45 average characters for the article's name, a sample code for the code fields and 10
        // characters for the rest.
        if (ime == "artikl") sadrzaj = fm.averageCharWidth() * 45;
        else if (ime == "Sifra" || ime == "sifra1" || ime == "SKU" || ime == "ErpCode" || ime == "Barcode")
            sadrzaj = uzorak(u"AB-0000000000"_qs);
        else sadrzaj = fm.averageCharWidth() * 10;
        break;
    }
    }
    return std::max(zaNaslov, sadrzaj);
}

// Columns that are not offered still get an entry, so positions keep matching the table. Dodao,
// for example, starts hidden for everyone and is offered when administrator is true; ManufactureId
// is neither visible nor offered to anyone.
QList<ui::StupacIzgleda> stupciIzgleda(bool administrator)
{
    QList<ui::StupacIzgleda> out;
    for (const StupacArtikla& k : stupciArtikala()) {
        ui::StupacIzgleda s;
        s.ime = oznakaStupca(k);
        s.vidljiv = !k.skriven && k.ponuda == Ponuda::Zadani;
        s.ponudjen = !k.skriven && (k.ponuda != Ponuda::Administrator || administrator);
        s.pomicni = k.pomicni;
        out << s;
    }
    return out;
}

// A case-sensitive prefix test: it takes in Opcija1 to Opcija10 and the OpcijaFloat and OpcijaText
// fields, but not ImaOpciju, which has the word further in.
bool jeOpcija(const StupacArtikla& s)
{
    return QByteArrayView(s.ime).startsWith("Opcija");
}

// Expects a field that passes jeOpcija, since the last branch cuts six characters without checking
// them. OpcijaFloat1 reads the key "Artikli/OpcijaFloat1Titl" and defaults to "Opcija broj 1";
// Opcija10 reads "Artikli/Opcija10" and defaults to "Opcija 10".
QString naslovOpcije(QSettings* ini, const QString& polje)
{
    QString kljuc = polje, zadani;
    // The longer prefixes are tested first; in the last branch OpcijaFloat1 would lose the Titl
    // suffix of its key and be captioned "Opcija Float1".
    if (polje.startsWith(u"OpcijaFloat"_qs)) {
        kljuc += u"Titl"_qs;
        zadani = u"Opcija broj "_qs + polje.mid(11);
    } else if (polje.startsWith(u"OpcijaText"_qs)) {
        kljuc += u"Titl"_qs;
        zadani = u"Opcija text "_qs + polje.mid(10);
    } else {
        zadani = u"Opcija "_qs + polje.mid(6);
    }
    // With no settings, a missing key or an empty value the default is returned, so the result is
    // not empty and postaviNaslov will not take it as a request to drop the caption.
    if (!ini) return zadani;
    const QString v = ini->value(u"Artikli/"_qs + kljuc).toString();
    return v.isEmpty() ? zadani : v;
}

namespace {

// Accepts a date, a date with time, or text. From text it parses the first ten characters, the
// length of yyyy-MM-dd, so a time after them is ignored. Null or unreadable input gives an invalid
// QDate, which the caller must test.
QDate datum(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    const QString s = v.toString();
    return QDate::fromString(s.left(10), Qt::ISODate);
}

}  // namespace


// Stored as blue-green-red: $0000FF, $002248D0, $008AB77B, $00C56A31.
const QColor PrikazArtikala::kCrveno(0xFF, 0x00, 0x00);
// The stored $002248D0 reads as blue 22, green 48, red D0, hence D0, 48, 22 in QColor's
// red-green-blue order.
const QColor PrikazArtikala::kBezKategorije(0xD0, 0x48, 0x22);
const QColor PrikazArtikala::kVarijanta(0x7B, 0xB7, 0x8A);
const QColor PrikazArtikala::kOznaceno(0x31, 0x6A, 0xC5);

// Reads a field of the row by name straight from the server model, past this proxy's formatting,
// so the colour rules see raw values. Any other source model, or none, gives an empty QVariant.
QVariant PrikazArtikala::vrijednost(int row, const QString& stupac) const
{
    const auto* m = qobject_cast<const ui::ServerModel*>(sourceModel());
    return m ? m->vrijednost(row, stupac) : QVariant();
}

// Replaces just the horizontal display text of sections that have an entry in m_naslovi; other
// roles and sections keep what the source model answers.
QVariant PrikazArtikala::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        if (const auto it = m_naslovi.constFind(section); it != m_naslovi.cend()) return *it;
    return QIdentityProxyModel::headerData(section, orientation, role);
}

// An empty caption removes the override and brings back the source model's own. The signal is
// needed for an attached header view to pick up the change.
void PrikazArtikala::postaviNaslov(int stupac, const QString& naslov)
{
    if (naslov.isEmpty()) m_naslovi.remove(stupac);
    else m_naslovi.insert(stupac, naslov);
    emit headerDataChanged(Qt::Horizontal, stupac, stupac);
}

QVariant PrikazArtikala::data(const QModelIndex& index, int role) const
{
    // The check must come before at(), which requires an index inside the table; cells outside it
    // pass through unformatted.
    if (!index.isValid() || index.column() >= stupciArtikala().size()) return QIdentityProxyModel::data(index, role);
    const StupacArtikla& k = stupciArtikala().at(index.column());
    const auto* m = qobject_cast<const ui::ServerModel*>(sourceModel());
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = QIdentityProxyModel::data(index, role);
        // Null has to leave before the conversions below, or a missing price would be shown as
        // zero and a missing rating as five empty stars.
        if (v.isNull()) return v;
        switch (k.vrsta) {
        // A check box column shows no text; its state is given under Qt::CheckStateRole.
        case VrstaStupca::Kvacica: return {};
        case VrstaStupca::Novac: return QLocale().toString(v.toDouble(), 'f', 2);
        case VrstaStupca::Datum: {
            const QDate d = datum(v);
            // A value that cannot be read as a date is shown as it came rather than hidden.
            return d.isValid() ? QVariant(d.toString(u"dd.MM.yyyy"_qs)) : v;
        }
        case VrstaStupca::Ocjena: {
            // Clamping before rounding keeps n between 0 and 5, so neither star count can go
            // negative: 3.6 gives four full stars and one empty, 7 gives five full.
            const int n = qRound(std::clamp(v.toDouble(), 0.0, 5.0));
            return QString(n, QChar(0x2605)) + QString(5 - n, QChar(0x2606));
        }
        case VrstaStupca::UvjetiDostave: {
            // The stored number is the position in this list, so the order of the texts must not
            // change: 2 shows "Obavezno se plaća dostava".
            static const QStringList kTekstovi = {u"Plaća se dostava"_qs, u"Ne plaća se dostava"_qs,
                                                  u"Obavezno se plaća dostava"_qs, u"Preuzimanje samo u poslovnici"_qs};
            bool ok = false;
            const int i = v.toInt(&ok);
            // Text that is not a number, or a number outside the list, is shown raw.
            return ok && i >= 0 && i < kTekstovi.size() ? QVariant(kTekstovi.at(i)) : v;
        }
        case VrstaStupca::Tekst: return v;
        }
        return v;
    }
    case Qt::CheckStateRole: {
        // An empty answer draws no check box at all, which keeps a row that is not loaded distinct
        // from one whose value is 0.
        if (k.vrsta != VrstaStupca::Kvacica || !m || !m->ucitano(index.row())) return {};
        // Asks the base class for the raw number, because this class's own display text is empty
        // for check boxes. Just 1 counts as checked; null and other numbers are unchecked.
        return QIdentityProxyModel::data(index, Qt::DisplayRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        // Without a server model vrijednost returns empty values, and an empty KateId would colour
        // the row as one without a category.
        if (!m || !m->ucitano(index.row())) return {};
        const int r = index.row();
        QVariant tekst, pozadina;
        const int skladiste = vrijednost(r, u"Skladiste"_qs).toInt();
        // Either limit is enough and both are strict: stock 3 with minimum 5 is red, and so is
        // stock 8 with minimum 5 when upozoriSkladiste is 10. Empty stock counts as 0.
        if (skladiste < vrijednost(r, u"MinKolicina"_qs).toInt() || skladiste < upozoriSkladiste) tekst = kCrveno;
        // The tests run from weakest to strongest for the text colour: a missing category replaces
        // the red with white, and the variant test below replaces either. The background is set
        // here alone.
        if (vrijednost(r, u"KateId"_qs).isNull() || vrijednost(r, u"PodKateId"_qs).isNull()) {
            pozadina = kBezKategorije;
            tekst = QColor(Qt::white);
        }
        if (vrijednost(r, u"Varijanta"_qs).toInt() == 1) tekst = kVarijanta;
        // A colour that no rule has set stays an empty QVariant, which leaves the view's default
        // in place.
        return role == Qt::ForegroundRole ? tekst : pozadina;
    }
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

}  // namespace catalog

namespace catalog {

// Leaves out hidden columns, those read through an expression instead of their own field, and
// those with a separate layout name, such as the Shipping check box. For the rest
// data::smijeUrediti decides by field name.
bool PrikazArtikala::uredivStupac(const StupacArtikla& s)
{
    return !s.skriven && !s.izraz && !s.oznaka && data::smijeUrediti(QString::fromUtf8(s.ime));
}

// Adds to the base flags while uredjivanje is on and the row is loaded; setData relies on the same
// answer, so a rule changed here applies to both.
Qt::ItemFlags PrikazArtikala::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    if (!uredjivanje || !index.isValid() || index.column() >= stupciArtikala().size()) return f;
    const StupacArtikla& s = stupciArtikala().at(index.column());
    const auto* m = qobject_cast<const ui::ServerModel*>(sourceModel());
    if (!uredivStupac(s) || !m || !m->ucitano(index.row())) return f;
    // A check box is toggled in place and gets no editor, so it receives the checkable flag
    // instead of the editable one.
    return f | (s.vrsta == VrstaStupca::Kvacica ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

// True means that the edit was handed to upis, not that it was stored: nothing is written to the
// source model here and no dataChanged is emitted.
bool PrikazArtikala::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) || !upis) return false;
    const StupacArtikla& s = stupciArtikala().at(index.column());
    QString tekst;
    if (s.vrsta == VrstaStupca::Kvacica) {
        // Each kind accepts one role: check boxes take the check state, other columns the editor's
        // value. Anything else is refused before upis is called.
        if (role != Qt::CheckStateRole) return false;
        tekst = value.value<Qt::CheckState>() == Qt::Checked ? u"1"_qs : u"0"_qs;
    } else {
        if (role != Qt::EditRole) return false;
        switch (value.typeId()) {
        case QMetaType::Double:
        // QString::number writes a decimal point whatever the locale. With 15 significant digits
        // 1234567.89 stays whole, where the default six would give 1.23457e+06.
        case QMetaType::Float: tekst = QString::number(value.toDouble(), 'g', 15); break;
        default: tekst = value.toString();
        }
    }
    upis(index.row(), index.column(), QString::fromUtf8(s.ime), tekst);
    return true;
}

}  // namespace catalog
