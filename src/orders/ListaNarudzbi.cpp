/*
 * Shows the orders of a date window, read from the server in pages, and runs commands on the
 * focused or the selected ones. ServerModel holds the rows, PrikazNarudzbi formats them, and the
 * side panel reads the focused row through polje. A focus change starts m_smirivanje, whose
 * timeout reads that order's lines in the background into StavkeNarudzbe. Answers for the totals
 * and the lines carry a generation number and are dropped once a newer request exists. Commands
 * that write in the background hold m_radi until their answer arrives; osvjeziNa refreshes the
 * list and finds an order again by its id.
 */
#include "orders/ListaNarudzbi.h"

#include "common/System.h"
#include "data/Data.h"
#include "data/Data4.h"
#include "data/Narudzbe.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "orders/Dokumenti.h"
#include "orders/IspisiListe.h"
#include "orders/Kartica.h"
#include "orders/Kosarice.h"
#include "orders/NoviKupac.h"
#include "orders/StatusNarudzbe.h"
#include "orders/StatusPostavi.h"
#include "orders/ZoomNarudzbe.h"
#include "ui/IzgledTablice.h"
#include "ui/Kontekst.h"
#include "ui/Odabir.h"
#include "ui/OkvirCekanja.h"
#include "ui/ServerModel.h"
#include "ui/TablicaServera.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orders {

// ---------------------------------------------------------------- columns

namespace {

// The kind of a column decides its text, alignment, check box and icon, in the order grid and in
// the grid of lines alike. A new kind needs a branch in both data methods.
enum class VrstaNar { Tekst, Broj, Novac, Posto, Datum, Kvacica, Boja, Napomena, StatusIkona, Zvjezdice };

// One column of the order list. ime is the model's column name, by which polje and vrijednost find
// the value, and also the name under which the layout knows the column.
struct StupacNarudzbe {
    const char* ime;
    const char* naslov;
    const char* izraz;      // null: "o." + ime
    VrstaNar vrsta;
    bool vidljiv;           // shown by default
    bool ponudjen;          // in the column chooser
};

// The note is reduced to 1 or 0, with null and the empty text both giving 0. The alias o is the
// order table in the list's query.
const char* const kIzrazNapomene = "CASE WHEN o.Napomena IS NULL OR o.Napomena = '' THEN 0 ELSE 1 END";
const char* const kIzrazRacuna = "CASE WHEN o.Account IS NULL OR o.Account = '' THEN 0 ELSE 1 END";

// The list's columns in model order: the default ones, those the chooser offers, then the fields
// the form reads of the focused order.
const QList<StupacNarudzbe>& stupciNarudzbi()
{
    // A column's position here is its number in the model, and PrikazNarudzbi looks up the kind by
    // that number. The entries at the end are not offered to the user but are still needed: the
    // panel reads Tel and Maticni from them, and the delivery address is built from DAdresa and
    // its neighbours.
    static const QList<StupacNarudzbe> s = {
        {"id", "Id", nullptr, VrstaNar::Broj, true, true},
        {"BojaStr", "", "s.BojaStr", VrstaNar::Boja, true, true},
        {"NapomenaIkona", "", kIzrazNapomene, VrstaNar::Napomena, true, true},
        {"PuniNaziv", "Korisnik", nullptr, VrstaNar::Tekst, true, true},
        {"Datum", "Datum narudžbe", nullptr, VrstaNar::Datum, true, true},
        {"WholeSale", "Vele", nullptr, VrstaNar::Kvacica, true, true},
        {"Ukupno", "Ukupno", nullptr, VrstaNar::Novac, true, true},
        {"CustomerPopust", "Popust", nullptr, VrstaNar::Novac, true, true},
        {"PorezOsnovica", "Osnovica poreza", nullptr, VrstaNar::Novac, true, true},
        {"PorezIznos", "Iznos poreza", nullptr, VrstaNar::Novac, true, true},
        {"Bon", "Popust bon", nullptr, VrstaNar::Novac, true, true},
        {"Points", "Bodovi", nullptr, VrstaNar::Broj, true, true},
        {"Dostava", "Iznos dostave", nullptr, VrstaNar::Novac, true, true},
        {"DostavaNaziv", "Dostava", nullptr, VrstaNar::Tekst, true, true},
        {"Opcija", "Iznos opcije", nullptr, VrstaNar::Novac, true, true},
        {"OpcijaNaziv", "Opcija narudžbe", nullptr, VrstaNar::Tekst, true, true},
        {"PlacanjeNaziv", "Vrsta plaćanja", nullptr, VrstaNar::Tekst, true, true},
        {"OrderStatus", "Status narudžbe", "s.Naziv", VrstaNar::Tekst, true, true},
        {"SveUkupno", "Sveukupno", nullptr, VrstaNar::Novac, true, true},

        {"Status", "Status", nullptr, VrstaNar::StatusIkona, false, true},
        {"TrgovinaNaziv", "Trgovina", nullptr, VrstaNar::Tekst, false, true},
        {"Canceled", "Canceled", nullptr, VrstaNar::Kvacica, false, true},
        {"Shipped", "Shipped", nullptr, VrstaNar::Kvacica, false, true},
        {"Opcija1", "Opcija 1", nullptr, VrstaNar::Kvacica, false, true},
        {"Opcija2", "Opcija 2", nullptr, VrstaNar::Kvacica, false, true},
        {"Opcija3", "Opcija 3", nullptr, VrstaNar::Kvacica, false, true},
        {"Opcija4", "Opcija 4", nullptr, VrstaNar::Kvacica, false, true},
        {"Opcija5", "Opcija 5", nullptr, VrstaNar::Kvacica, false, true},
        {"PlacanjePopust", "Pl. popust", nullptr, VrstaNar::Posto, false, true},
        {"UkupnaTezina", "Težina pak.", nullptr, VrstaNar::Broj, false, true},
        {"naruceno", "Naručeno", nullptr, VrstaNar::Kvacica, false, true},
        {"TipRacuna", "R1", nullptr, VrstaNar::Kvacica, false, true},
        {"Digital", "Digital", nullptr, VrstaNar::Kvacica, false, true},
        {"KarticaNaziv", "Kartica", nullptr, VrstaNar::Tekst, false, true},
        {"Rate", "Rate", nullptr, VrstaNar::Broj, false, true},
        {"InfoIzracunKartice", "Info izračun kartice", nullptr, VrstaNar::Novac, false, true},
        {"GroupOn", "Groupon", nullptr, VrstaNar::Kvacica, false, true},
        {"Tecaj", "Tačaj", nullptr, VrstaNar::Broj, false, true},
        {"InfoIznosValuta", "Iznos Valuta", nullptr, VrstaNar::Tekst, false, true},
        {"ImaRacun", "Račun", kIzrazRacuna, VrstaNar::Kvacica, false, true},
        {"WebOrder", "Web narudžba", nullptr, VrstaNar::Kvacica, false, true},
        {"Invoice", "Faktura", nullptr, VrstaNar::Tekst, false, true},
        {"DostavaDate", "Datum dostave", nullptr, VrstaNar::Tekst, false, true},
        {"LoyaltyCardIznos", "Loyalty iznos", nullptr, VrstaNar::Novac, false, true},
        {"PlacanjeOnlineStatus", "Status online plaćanja", nullptr, VrstaNar::Tekst, false, true},
        {"InvoiceDate", "Datum fakture", nullptr, VrstaNar::Datum, false, true},
        {"Carrier", "Dostavljač", nullptr, VrstaNar::Tekst, false, true},
        {"CarrierSlip", "Broj pošiljke", nullptr, VrstaNar::Tekst, false, true},
        {"PlacanjeIznos", "Iznos plaćanja", nullptr, VrstaNar::Novac, false, true},
        {"NarudzbuNapravio", "Narudžbu napravio", nullptr, VrstaNar::Tekst, false, true},
        {"DodatnaNaknada", "Dodatna naknada", nullptr, VrstaNar::Novac, false, true},
        {"Prioritet", "Prioritet", nullptr, VrstaNar::Zvjezdice, false, true},
        {"EmailSend", "Email poslan", nullptr, VrstaNar::Kvacica, false, true},
        {"EmailSendDate", "Email poslan datuma", nullptr, VrstaNar::Datum, false, true},

        {"KorisnikId", "KorisnikId", nullptr, VrstaNar::Broj, false, false},
        {"Country", "Država", nullptr, VrstaNar::Tekst, false, false},
        {"OrderGUID", "OrderGUID", nullptr, VrstaNar::Tekst, false, false},
        {"KorisnikGUID", "KorisnikGUID", nullptr, VrstaNar::Tekst, false, false},
        {"CanceledDate", "CanceledDate", nullptr, VrstaNar::Datum, false, false},
        {"ShippedDate", "ShippedDate", nullptr, VrstaNar::Datum, false, false},
        {"DostavaId", "DostavaId", nullptr, VrstaNar::Broj, false, false},
        {"OpcijaId", "OpcijaId", nullptr, VrstaNar::Broj, false, false},
        {"PlacanjeId", "PlacanjeId", nullptr, VrstaNar::Broj, false, false},
        {"BonCode", "BonCode", nullptr, VrstaNar::Tekst, false, false},
        {"Ime", "Ime", nullptr, VrstaNar::Tekst, false, false},
        {"Prezime", "Prezime", nullptr, VrstaNar::Tekst, false, false},
        {"Tvrtka", "Tvrtka", nullptr, VrstaNar::Tekst, false, false},
        {"Adresa", "Adresa", nullptr, VrstaNar::Tekst, false, false},
        {"Posta", "Pošta", nullptr, VrstaNar::Tekst, false, false},
        {"Mjesto", "Mjesto", nullptr, VrstaNar::Tekst, false, false},
        {"Tel", "Telefon", nullptr, VrstaNar::Tekst, false, false},
        {"Email", "Email", nullptr, VrstaNar::Tekst, false, false},
        {"Maticni", "OIB", nullptr, VrstaNar::Tekst, false, false},
        {"DIme", "DIme", nullptr, VrstaNar::Tekst, false, false},
        {"DPrezime", "DPrezime", nullptr, VrstaNar::Tekst, false, false},
        {"DTvrtka", "DTvrtka", nullptr, VrstaNar::Tekst, false, false},
        {"DAdresa", "DAdresa", nullptr, VrstaNar::Tekst, false, false},
        {"DPosta", "DPosta", nullptr, VrstaNar::Tekst, false, false},
        {"DMjesto", "DMjesto", nullptr, VrstaNar::Tekst, false, false},
        {"DTel", "DTel", nullptr, VrstaNar::Tekst, false, false},
        {"DDrzava", "DDrzava", nullptr, VrstaNar::Tekst, false, false},
        {"Popust", "Popust %", nullptr, VrstaNar::Broj, false, false},
        {"NazivGrupe", "NazivGrupe", nullptr, VrstaNar::Tekst, false, false},
        {"Napomena", "Napomena", nullptr, VrstaNar::Tekst, false, false},
        {"CarrierNote", "CarrierNote", nullptr, VrstaNar::Tekst, false, false},
        {"DostavaNapomena", "DostavaNapomena", nullptr, VrstaNar::Tekst, false, false},
        {"Referral", "Referral", nullptr, VrstaNar::Tekst, false, false},
        {"Account", "Account", nullptr, VrstaNar::Tekst, false, false},
        {"OrderLink", "OrderLink", nullptr, VrstaNar::Tekst, false, false},
        {"Jezik", "Jezik", nullptr, VrstaNar::Tekst, false, false},
        {"UserOffer", "UserOffer", nullptr, VrstaNar::Broj, false, false},
        {"Kartica", "Kartica id", nullptr, VrstaNar::Broj, false, false},
        {"SlikajIPlati", "SlikajIPlati", nullptr, VrstaNar::Tekst, false, false},
        {"LoyaltyCard", "LoyaltyCard", nullptr, VrstaNar::Tekst, false, false},
        {"LoyaltyCardPopust", "LoyaltyCardPopust", nullptr, VrstaNar::Broj, false, false},
        {"PaketomatID", "PaketomatID", nullptr, VrstaNar::Tekst, false, false},
    };
    return s;
}

QList<ui::ServerModel::Stupac> stupciModelaNarudzbi()
{
    // Turns the table into the server model's columns. Without an expression the name is taken
    // from the order table: PuniNaziv becomes o.PuniNaziv, while OrderStatus keeps its own
    // s.Naziv.
    QList<ui::ServerModel::Stupac> out;
    for (const StupacNarudzbe& s : stupciNarudzbi()) {
        const QString ime = QString::fromUtf8(s.ime);
        out.append({ime, QString::fromUtf8(s.naslov), s.izraz ? QString::fromUtf8(s.izraz) : u"o."_qs + ime});
    }
    return out;
}

QList<ui::StupacIzgleda> stupciIzgledaNarudzbi()
{
    // Built from the same table as the model's columns, so the layout and the model name the same
    // columns in the same order.
    QList<ui::StupacIzgleda> out;
    for (const StupacNarudzbe& s : stupciNarudzbi()) out.append({QString::fromUtf8(s.ime), s.vidljiv, s.ponudjen, true});
    return out;
}

const QColor kTekuciNar(0x31, 0x6A, 0xC5);      // the focused row ($C56A31)
const QColor kGrupnaNar(0xC4, 0xFF, 0xC4);      // a group-buy order
const QColor kCrvenoNar(Qt::red);               // a download line not enabled
const QColor kZelenoNar(0x00, 0x80, 0x00);      // a gift line

// Accepts a date-time, a bare date (taken as midnight) or text. Text is tried in the plain form,
// then as ISO, and last by its first 19 characters, the length of yyyy-MM-dd HH:mm:ss, which drops
// any tail. An unreadable value gives an invalid time, which the callers have to test.
QDateTime kaoVrijemeNar(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString s = v.toString();
    QDateTime t = QDateTime::fromString(s, u"yyyy-MM-dd HH:mm:ss"_qs);
    if (!t.isValid()) t = QDateTime::fromString(s, Qt::ISODate);
    if (!t.isValid()) t = QDateTime::fromString(s.left(19), u"yyyy-MM-dd HH:mm:ss"_qs);
    return t;
}

// Two decimals in the program's default locale. A value that is no number counts as 0, so callers
// that want an empty cell for null test it first.
QString novacNar(const QVariant& v)
{
    return QLocale().toString(v.toDouble(), 'f', 2);
}

// Up to 12 significant digits without trailing zeros, so 2.50 is shown as 2.5 with the locale's
// decimal sign. Above 12 digits before the decimal sign the format changes to an exponent. Text
// that is no number is returned as it is.
QString brojNar(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QLocale().toString(d, 'g', 12) : v.toString();
}

// A text taken literally in a LIKE pattern with "\" as its escape.
QString doslovnoLike(const QString& t)
{
    QString out;
    out.reserve(t.size());
    for (const QChar c : t) {
        // The backslash is escaped too, or one typed by the user would swallow the character after
        // it. The bracket is included because SQL Server opens a character set with it. Typing
        // 50%_a gives 50\%\_a.
        if (c == u'\\' || c == u'%' || c == u'_' || c == u'[') out += u'\\';
        out += c;
    }
    return out;
}

// A status number without a case gets a null icon, so its cell stays empty; the cell's tooltip
// still gives the status name.
QIcon ikonaStatusaNar(int status)
{
    QStyle* st = QApplication::style();
    switch (status) {
    case 2: return st->standardIcon(QStyle::SP_DialogApplyButton);
    case 3: return st->standardIcon(QStyle::SP_BrowserReload);
    case 4: return st->standardIcon(QStyle::SP_ArrowForward);
    case 5: return st->standardIcon(QStyle::SP_DialogYesButton);
    case 7: return st->standardIcon(QStyle::SP_DialogCancelButton);
    default: return {};
    }
}

}  // namespace

// How the order grid shows its values and colours.
class PrikazNarudzbi : public QIdentityProxyModel {
public:
    explicit PrikazNarudzbi(QObject* parent) : QIdentityProxyModel(parent) {}

    // The swatch and icon columns have no caption; their tooltip (and the column chooser) names them.
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && section >= 0 && section < stupciNarudzbi().size()
            && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
            const VrstaNar v = stupciNarudzbi().at(section).vrsta;
            const char* naziv = v == VrstaNar::Boja ? "Boja statusa" : v == VrstaNar::Napomena ? "Napomena" : v == VrstaNar::StatusIkona ? "Status (ikona)" : nullptr;
            // The display text is emptied so the narrow column has no cut-off caption, while the
            // tooltip role returns the name. Columns of other kinds fall through to the model's
            // own header.
            if (naziv) return role == Qt::DisplayRole ? QString() : QString::fromUtf8(naziv);
        }
        return QIdentityProxyModel::headerData(section, o, role);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Columns past the table have no kind here and go straight to the base class, which also
        // keeps the at() below within range.
        if (!index.isValid() || index.column() >= stupciNarudzbi().size()) return QIdentityProxyModel::data(index, role);
        const StupacNarudzbe& s = stupciNarudzbi().at(index.column());
        // The cast is unchecked: this proxy has to sit directly on a ServerModel, as the form's
        // constructor sets it up. Another proxy in between would break it.
        const auto* m = static_cast<const ui::ServerModel*>(sourceModel());
        // The source's display value is fetched once and serves as the raw value for the roles
        // below; the formatting happens here.
        const QVariant v = QIdentityProxyModel::data(index, Qt::DisplayRole);
        switch (role) {
        case Qt::DisplayRole:
            // Null stays an empty cell. Without this test the money kind would show it as 0.00.
            if (v.isNull()) return v;
            switch (s.vrsta) {
            case VrstaNar::Novac: return novacNar(v);
            case VrstaNar::Broj: return brojNar(v);
            case VrstaNar::Posto: return QLocale().toString(v.toDouble(), 'g', 12) + u" %"_qs;
            case VrstaNar::Datum: {
                const QDateTime t = kaoVrijemeNar(v);
                return t.isValid() ? QVariant(t.toString(u"dd.MM.yyyy HH:mm"_qs)) : v;
            }
            case VrstaNar::Zvjezdice: {
                // Values outside 0 to 3 are clamped, so both repeat counts stay at 0 or more and
                // three stars are drawn: 2 gives two full and one empty, 7 gives three full.
                const int n = std::clamp(v.toInt(), 0, 3);
                return QString(n, QChar(0x2605)) + QString(3 - n, QChar(0x2606));
            }
            case VrstaNar::Kvacica:
            case VrstaNar::Boja:
            case VrstaNar::Napomena:
            // These kinds are drawn as a box, a colour or an icon; returning the value would print
            // the number or the colour code beside it.
            case VrstaNar::StatusIkona: return {};
            case VrstaNar::Tekst: return v;
            }
            return v;
        case Qt::CheckStateRole:
            // A row whose page has not arrived gets no box at all, because an unchecked one would
            // look like a real 0.
            if (s.vrsta != VrstaNar::Kvacica || !m->ucitano(index.row())) return {};
            return v.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        case Qt::DecorationRole:
            if (s.vrsta == VrstaNar::Napomena && v.toInt() == 1) return QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
            if (s.vrsta == VrstaNar::StatusIkona && !v.isNull()) return ikonaStatusaNar(v.toInt());
            return {};
        case Qt::TextAlignmentRole:
            if (s.vrsta == VrstaNar::Novac || s.vrsta == VrstaNar::Broj || s.vrsta == VrstaNar::Posto)
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Qt::BackgroundRole: {
            if (!m->ucitano(index.row())) return {};
            if (s.vrsta == VrstaNar::Boja) {
                // The swatch takes its colour from the status text. If that is no valid colour,
                // the cell falls through to the ordinary row background, so it can still be green
                // in a group-buy order.
                const QColor c(v.toString().trimmed());
                if (c.isValid()) return c;
            }
            if (m->vrijednost(index.row(), u"GroupOn"_qs).toInt() == 1) return kGrupnaNar;
            return {};
        }
        case Qt::ForegroundRole:
            // The light green needs dark text; with a dark palette the default light text would be
            // hard to read on it.
            if (m->ucitano(index.row()) && m->vrijednost(index.row(), u"GroupOn"_qs).toInt() == 1) return QColor(Qt::black);
            return {};
        case Qt::ToolTipRole:
            // The swatch and the icon carry no text of their own, so the tooltip names the status
            // behind them.
            if (s.vrsta == VrstaNar::Boja || s.vrsta == VrstaNar::StatusIkona)
                return m->vrijednost(index.row(), u"OrderStatus"_qs);
            return {};
        default: return QIdentityProxyModel::data(index, role);
        }
    }
};

// The lines of the focused order, as read in the worker; read only.
class StavkeNarudzbe : public QAbstractTableModel {
public:
    // A column of the lines grid. ime is looked up among the names that came with the data, so the
    // order of fields in the query does not matter.
    struct Stupac {
        const char* ime;
        const char* naslov;
        VrstaNar vrsta;
    };
    static const QList<Stupac>& stupci()
    {
        // A name the query did not return leaves its cells without text. Fields that are read but
        // not listed here, such as Napomena and Active, are still available through vrijednost.
        static const QList<Stupac> s = {
            {"Sifra", "Šifra", VrstaNar::Tekst},         {"NapomenaIkona", "", VrstaNar::Napomena},
            {"Artikl", "Artikl", VrstaNar::Tekst},       {"OpcijeNaziv", "Opcije", VrstaNar::Tekst},
            {"Price", "Cijena", VrstaNar::Novac},        {"Kolicina", "Količina", VrstaNar::Broj},
            {"Popust", "Popust", VrstaNar::Broj},        {"PopustIznos", "Popust Iznos", VrstaNar::Novac},
            {"PorezPosto", "Porez %", VrstaNar::Broj},   {"PorezOsnovica", "Osnovica poreza", VrstaNar::Novac},
            {"PorezIznos", "Iznos poreza", VrstaNar::Novac}, {"IznosValuta", "Iznos u valuti", VrstaNar::Novac},
            {"Delivered", "Isporučeno", VrstaNar::Kvacica}, {"Komplet", "Komplet", VrstaNar::Kvacica},
            {"Download", "Download", VrstaNar::Kvacica}, {"Digital", "Digital", VrstaNar::Kvacica},
            {"Gift", "Gift", VrstaNar::Kvacica},         {"Ukupno", "Ukupno", VrstaNar::Novac},
        };
        return s;
    }

    explicit StavkeNarudzbe(QObject* parent) : QAbstractTableModel(parent) {}

    // The lines as the worker packed them: "stupci" the names, "redovi" a list of value lists.
    void postavi(const QVariantMap& paket)
    {
        beginResetModel();
        m_imena = paket.value(u"stupci"_qs).toStringList();
        m_redovi.clear();
        for (const QVariant& r : paket.value(u"redovi"_qs).toList()) m_redovi << r.toList();
        // The current row is forgotten inside the reset, or its highlight would land on the same
        // row number of the next order's lines.
        m_tekuci = -1;
        endResetModel();
    }
    // An empty packet has neither names nor rows, so the reset leaves a model with no lines.
    void isprazni() { postavi({}); }

    // A valid parent gives 0, since a table has no rows below its cells; columnCount follows the
    // same rule.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_redovi.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(stupci().size()); }

    QVariant vrijednost(int row, const QString& ime) const
    {
        if (row < 0 || row >= m_redovi.size()) return {};
        // The icon column is not read from the data but derived from the note, 1 when it has text,
        // so it is answered before the search through the names.
        if (ime == u"NapomenaIkona"_qs) return vrijednost(row, u"Napomena"_qs).toString().isEmpty() ? 0 : 1;
        // Names are compared without regard to case, so the spelling the database returns does not
        // matter. value(i) gives null when a row is shorter than the list of names.
        for (int i = 0; i < m_imena.size(); ++i)
            if (m_imena.at(i).compare(ime, Qt::CaseInsensitive) == 0) return m_redovi.at(row).value(i);
        return {};
    }
    // Every field of a line, for its raw view.
    QList<QPair<QString, QVariant>> polja(int row) const
    {
        QList<QPair<QString, QVariant>> out;
        if (row < 0 || row >= m_redovi.size()) return out;
        for (int i = 0; i < m_imena.size(); ++i) out.append({m_imena.at(i), m_redovi.at(row).value(i)});
        return out;
    }
    double zbroj() const
    {
        // Adds the Ukupno of the lines held here; a null adds 0 and no lines give 0.
        double z = 0;
        for (int r = 0; r < m_redovi.size(); ++r) z += vrijednost(r, u"Ukupno"_qs).toDouble();
        return z;
    }
    void postaviTekuci(int row)
    {
        // Only the row that loses the highlight and the one that gains it are repainted: a move
        // from 2 to 5 touches those two. Row -1 means no current line and is skipped by the range
        // test.
        const int bio = m_tekuci;
        m_tekuci = row;
        for (int r : {bio, row})
            if (r >= 0 && r < m_redovi.size()) emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < stupci().size())
            return QString::fromUtf8(stupci().at(section).naslov);
        return QAbstractTableModel::headerData(section, o, role);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        const Stupac& s = stupci().at(index.column());
        const QVariant v = vrijednost(index.row(), QString::fromUtf8(s.ime));
        switch (role) {
        case Qt::DisplayRole:
            // Null is shown as an empty cell, not as a zero amount.
            if (v.isNull()) return {};
            switch (s.vrsta) {
            case VrstaNar::Novac: return novacNar(v);
            case VrstaNar::Broj: return brojNar(v);
            case VrstaNar::Kvacica:
            case VrstaNar::Napomena: return {};
            default: return v;
            }
        case Qt::CheckStateRole:
            if (s.vrsta != VrstaNar::Kvacica) return {};
            return v.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        case Qt::DecorationRole:
            if (s.vrsta == VrstaNar::Napomena && v.toInt() == 1) return QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
            return {};
        case Qt::TextAlignmentRole:
            if (s.vrsta == VrstaNar::Novac || s.vrsta == VrstaNar::Broj) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Qt::BackgroundRole:
            return index.row() == m_tekuci ? QVariant(kTekuciNar) : QVariant();
        case Qt::ForegroundRole: {
            // The current line turns white before the line's own colour is asked for, because red
            // or green would be hard to read on the blue background.
            if (index.row() == m_tekuci) return QColor(Qt::white);
            return boja(index.row());
        }
        default: return {};
        }
    }

    // A gift line in green; a download line not enabled in red (green wins).
    QVariant boja(int row) const
    {
        if (vrijednost(row, u"Gift"_qs).toInt() == 1) return kZelenoNar;
        if (vrijednost(row, u"Download"_qs).toInt() == 1 && vrijednost(row, u"Active"_qs).toInt() == 0) return kCrvenoNar;
        return {};
    }

private:
    QStringList m_imena;
    QList<QVariantList> m_redovi;
    int m_tekuci = -1;
};

// ---------------------------------------------------------------- the form

namespace {

// The layout, its saved filter and the reset all use this section name. It has to stay the same,
// or layouts already saved are no longer found.
const QString kSekcijaNarudzbi = u"FNarudzbe.head"_qs;
const QString kNeMozeIzmjeneNar = u"Narudžba je u statusu u kojem nije moguće raditi izmijene!"_qs;
// Two lines of a message.
const QString kDvaRedaNarudzbi = u"\n\r"_qs;

QString popisNarudzbi(const QVariantList& ids)
{
    // Gives the ids as one text for the messages: 12 and 15 become "12, 15", and an empty list
    // becomes an empty text.
    QStringList t;
    for (const QVariant& v : ids) t << QString::number(v.toLongLong());
    return t.join(u", "_qs);
}

}  // namespace

// The widgets and the menu are built first, then the signals are connected and the rights applied,
// and the first read comes last, since its answers use all of them. podaci4() has to exist before
// this constructor runs, as it is dereferenced at once.
TFNarudzbe::TFNarudzbe(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : QWidget(parent), m_g(g), m_prava(prava), m_izmjena(prava.Izmjeni == 1)
{
    setObjectName(u"FNarudzbe"_qs);
    setWindowTitle(u"  Pregled narudžbi  "_qs);

    data::TFData4& d4 = *g.podaci4();
    const db::Dialect& dialekt = d4.ADONarudzbe.dialect();
    m_model = new ui::ServerModel(d4.ADONarudzbe, data::odabirNarudzbi(), data::izvorNarudzbi(dialekt), u"id"_qs, stupciModelaNarudzbi(), {},
                                  this);
    m_model->postaviIzvorBroja(data::glavnaNarudzbi(dialekt), u"o."_qs);
    m_model->postaviPorukuPromjene(u"Popis narudžbi se promijenio od odabira. Osvježite popis i odaberite ponovno."_qs);
    m_prikaz = new PrikazNarudzbi(this);
    // The grid sees the formatting proxy, while the code reads from m_model directly. The proxy
    // keeps rows in place, so one row number is valid in both.
    m_prikaz->setSourceModel(m_model);

    head = new ui::TablicaServera(m_model);
    head->setObjectName(u"head"_qs);
    head->setModel(m_prikaz);
    head->postaviBojuTekuceg(kTekuciNar);
    head->setSelectionMode(QAbstractItemView::ExtendedSelection);
    head->setSelectionBehavior(QAbstractItemView::SelectRows);
    head->setEditTriggers(QAbstractItemView::NoEditTriggers);
    head->verticalHeader()->setDefaultSectionSize(head->fontMetrics().height() + 6);
    // With fixed heights the header does not ask the rows for the size of their content, which
    // matters for a list whose rows are read page by page.
    head->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    head->verticalHeader()->hide();
    head->horizontalHeader()->setSectionsMovable(true);
    // Lets eventFilter open the focused order on Return or Enter while the grid has the focus.
    head->installEventFilter(this);

    m_stavke = new StavkeNarudzbe(this);
    item = new QTableView;
    item->setObjectName(u"item"_qs);
    item->setModel(m_stavke);
    item->setSelectionMode(QAbstractItemView::ExtendedSelection);
    item->setSelectionBehavior(QAbstractItemView::SelectRows);
    item->setEditTriggers(QAbstractItemView::NoEditTriggers);
    item->verticalHeader()->hide();
    item->verticalHeader()->setDefaultSectionSize(item->fontMetrics().height() + 6);
    connect(item->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        m_stavke->postaviTekuci(i.isValid() ? i.row() : -1);
        // With no current line the row is -1, for which vrijednost returns null, so the note is
        // cleared.
        NapomenaArtikl->setPlainText(m_stavke->vrijednost(i.row(), u"Napomena"_qs).toString());
    });

    cxBrojNarudzbi = new QLabel;
    cxBrojNarudzbi->setObjectName(u"cxBrojNarudzbi"_qs);
    cxBrojStavki = new QLabel;
    cxBrojStavki->setObjectName(u"cxBrojStavki"_qs);

    auto* lijevo = new QSplitter(Qt::Vertical);
    auto* gore = new QWidget;
    auto* gl = new QVBoxLayout(gore);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(head, 1);
    gl->addWidget(cxBrojNarudzbi);
    auto* dolje = new QWidget;
    auto* dlay = new QVBoxLayout(dolje);
    dlay->setContentsMargins(0, 0, 0, 0);
    dlay->addWidget(item, 1);
    dlay->addWidget(cxBrojStavki);
    lijevo->addWidget(gore);
    lijevo->addWidget(dolje);
    lijevo->setStretchFactor(0, 3);
    lijevo->setStretchFactor(1, 1);

    auto* sredina = new QSplitter(Qt::Horizontal);
    sredina->addWidget(lijevo);
    sredina->addWidget(gradiDesno());
    sredina->setStretchFactor(0, 1);

    auto* prva = new QWidget;
    auto* pl = new QVBoxLayout(prva);
    pl->setContentsMargins(2, 2, 2, 2);
    pl->addWidget(gradiTraku());
    pl->addWidget(sredina, 1);
    m_cekanje = new ui::OkvirCekanja(prva);

    Kosarice = new TabKosarica(g, prava);
    Stranice = new QTabWidget;
    Stranice->setObjectName(u"Stranice"_qs);
    Stranice->addTab(prva, u"  Pregled narudžbi  "_qs);
    Stranice->addTab(Kosarice, u"  Pregled nezavršenih narudžbi  "_qs);
    connect(Stranice, &QTabWidget::currentChanged, this, [this](int i) {
        // The carts are opened at the first visit to their tab. The flag also tells Osvjezi
        // whether they are to be read again, so F5 costs nothing for a tab nobody has looked at.
        if (Stranice->widget(i) != Kosarice || m_kosariceOtvorene) return;
        m_kosariceOtvorene = true;
        Kosarice->prikazan();
    });
    // An order made from a cart belongs in this list, so the window is read again. The focus is
    // not moved to the new order.
    connect(Kosarice, &TabKosarica::narudzbaKreirana, this, [this] { m_model->osvjezi(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Stranice);

    gradiIzbornik();

    connect(m_model, &ui::ServerModel::izbrojano, this, &TFNarudzbe::izbrojano);
    connect(m_model, &ui::ServerModel::stranicaStigla, this, [this](int prvi, int zadnji) {
        // When the first page comes and no row is focused, the first one is. Its focus change does
        // the rest, so nothing more is done here.
        if (prvi == 0 && m_model->rowCount() > 0 && !head->currentIndex().isValid()) {
            fokusirajPrvi();
            return;
        }
        const int r = tekuciRed();
        // A page without the focused row changes nothing in the panel. If it does hold that row,
        // the panel can now show values that were not there before.
        if (r < prvi || r > zadnji) return;
        prikaziTekuci();
        // The lines are read only when they belong to another order than the loaded ones, so
        // rereading the page of the same order does not fetch them again.
        if (m_model->kljuc(r) != m_idStavki) m_smirivanje->start();
    });
    connect(m_model, &ui::ServerModel::greska, this, [this](const QString& poruka) { m_g.upozorenje(poruka); });
    m_smirivanje = new QTimer(this);
    m_smirivanje->setSingleShot(true);
    // The lines of the order the focus stops on: moves within one pass of the event loop read once.
    m_smirivanje->setInterval(0);
    connect(m_smirivanje, &QTimer::timeout, this, &TFNarudzbe::ucitajStavke);
    connect(head->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFNarudzbe::tekuciPromijenjen);
    connect(head, &QAbstractItemView::doubleClicked, this, [this] { Izmjena(); });

    // The keys work while the focus is in this form or its children, so two lists open at once do
    // not answer each other's F5 or Escape.
    const auto tipka = [this](const QKeySequence& k, void (TFNarudzbe::*fn)()) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, fn);
    };
    tipka(QKeySequence(Qt::Key_F5), &TFNarudzbe::Osvjezi);
    tipka(QKeySequence(Qt::Key_Escape), &TFNarudzbe::IskljuciPretragu);
    // The raw views: keys of the whole program while the list exists, administrators only.
    if (m_g.session().UserAdmin == 1) qApp->installEventFilter(this);

    // Rights at creation.
    DodajBtn->setEnabled(prava.Dodaj == 1);
    aKreiraj->setEnabled(prava.Dodaj == 1);
    // Disabling the button is not enough for editing, which double click and Return also start, so
    // Izmjena tests m_izmjena again.
    IzmjenaBtn->setEnabled(m_izmjena);
    aOtkazi->setEnabled(m_izmjena);
    aDostavljeno->setEnabled(m_izmjena);
    mStatus->setEnabled(m_izmjena);
    aNaruci->setEnabled(m_izmjena);
    ObrisiBtn->setEnabled(prava.Obrisi == 1);
    aObrisi->setEnabled(prava.Obrisi == 1);

    // The first read: the last 30 days, newest first, once.
    m_model->pocniIzmjene();
    // A stored layout brings its sort; without one the newest orders come first.
    head->setSortingEnabled(true);
    ucitajIzgled();
    // Newest first by the order's date: the date index gives the window in that order without a sort.
    if (head->horizontalHeader()->sortIndicatorSection() < 0) {
        // The date column is found by name, so moving entries in the column table does not change
        // the default sort.
        int datum = 0;
        for (int i = 0; i < stupciNarudzbi().size(); ++i)
            if (QString::fromUtf8(stupciNarudzbi().at(i).ime) == u"Datum"_qs) datum = i;
        head->horizontalHeader()->setSortIndicator(datum, Qt::DescendingOrder);
    }
    // Today is included: on 31 March the window starts on 1 March. The fields and the two members
    // are set together, because the filter reads the members and not the fields.
    m_od = QDate::currentDate().addDays(-30);
    m_do = QDate::currentDate();
    OdDatuma->setDate(m_od);
    DoDatuma->setDate(m_do);
    primijeniFilter();
    // Sort, layout and filter are all set between pocniIzmjene and this call. A change added to
    // the setup belongs before it.
    m_model->zavrsiIzmjene();
}

TFNarudzbe::~TFNarudzbe()
{
    // The column widths are saved without asking. This has to happen here in the destructor's
    // body, while head and m_izgled still exist; child objects are destroyed afterwards.
    spremiSirine();
}

QWidget* TFNarudzbe::gradiTraku()
{
    auto* traka = new QWidget;
    auto* l = new QHBoxLayout(traka);
    l->setContentsMargins(0, 0, 0, 0);
    // Builds a button, connects it and adds it to the bar at once, so the order of the calls below
    // is the order on screen.
    const auto gumb = [&](const QString& ime, const QString& tekst, auto fn) {
        auto* b = new QToolButton;
        b->setObjectName(ime);
        b->setText(tekst);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(b, &QToolButton::clicked, this, fn);
        l->addWidget(b);
        return b;
    };
    DodajBtn = gumb(u"Dodaj"_qs, u"Dodaj"_qs, [this] { Dodaj(); });
    IzmjenaBtn = gumb(u"Izmjena"_qs, u"Izmjena"_qs, [this] { Izmjena(); });
    ObrisiBtn = gumb(u"Obrisi"_qs, u"Obriši"_qs, [this] { Obrisi(); });
    l->addSpacing(12);
    Trazi = new QLineEdit;
    Trazi->setObjectName(u"Trazi"_qs);
    Trazi->setMinimumWidth(220);
    Trazi->setPlaceholderText(u"Kupac ili broj narudžbe"_qs);
    connect(Trazi, &QLineEdit::returnPressed, this, &TFNarudzbe::Pretrazi);
    l->addWidget(Trazi);
    gumb(u"TraziBtn"_qs, u"Traži"_qs, [this] { Pretrazi(); });
    l->addSpacing(12);
    gumb(u"OsvjeziPrikaz"_qs, u"Osvježi prikaz"_qs, [this] { OsvjeziPrikaz(); });
    auto* ucitaj = new QToolButton;
    ucitaj->setObjectName(u"Ucitaj"_qs);
    ucitaj->setText(u"Učitaj narudžbe"_qs);
    ucitaj->setPopupMode(QToolButton::InstantPopup);
    auto* m = new QMenu(ucitaj);
    // n is captured by value, so each menu item keeps its own number of days after this function
    // has returned.
    const auto dana = [&](const QString& tekst, int n) { connect(m->addAction(tekst), &QAction::triggered, this, [this, n] { UcitajDana(n); }); };
    dana(u"Učitaj narudžbe stare jednu godinu"_qs, 365);
    dana(u"Učitaj narudžbe stare dvije godine"_qs, 730);
    dana(u"Učitaj narudžbe stare tri godine"_qs, 1095);
    m->addSeparator();
    // This entry uses the same date filter as the others, with a window that starts 10000 days
    // back, about 27 years.
    dana(u"Učitaj sve narudžbe"_qs, 10000);
    ucitaj->setMenu(m);
    l->addWidget(ucitaj);
    l->addStretch();
    return traka;
}

QWidget* TFNarudzbe::gradiDesno()
{
    auto* tabovi = new QTabWidget;
    tabovi->setObjectName(u"Desno"_qs);

    auto* osnovne = new QWidget;
    auto* ol = new QVBoxLayout(osnovne);
    SveUkupno = new QLabel;
    SveUkupno->setObjectName(u"SveUkupno"_qs);
    QFont velika = SveUkupno->font();
    velika.setPointSize(velika.pointSize() * 2);
    velika.setBold(true);
    SveUkupno->setFont(velika);
    SveUkupno->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ol->addWidget(SveUkupno);

    auto* podaci = new QGridLayout;
    const auto oznaka = [&](int red, const QString& tekst, const QString& ime) {
        auto* v = new QLabel;
        v->setObjectName(ime);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Customer data is shown literally: a name containing < or & appears as typed and is not
        // read as rich text.
        v->setTextFormat(Qt::PlainText);
        podaci->addWidget(new QLabel(tekst), red, 0);
        podaci->addWidget(v, red, 1);
        return v;
    };
    Korisnik = oznaka(0, u"Korisnik:"_qs, u"Korisnik"_qs);
    Mjesto = oznaka(1, u"Mjesto:"_qs, u"Mjesto"_qs);
    Posta = oznaka(2, u"Pošta:"_qs, u"Posta"_qs);
    Telefon = oznaka(3, u"Telefon:"_qs, u"Telefon"_qs);
    Email = oznaka(4, u"Email:"_qs, u"Email"_qs);
    Adresa = oznaka(5, u"Adresa:"_qs, u"Adresa"_qs);
    OIB = oznaka(6, u"OIB:"_qs, u"OIB"_qs);
    ol->addLayout(podaci);

    auto* gumbi = new QHBoxLayout;
    auto* izvoz = new QPushButton(u"Export"_qs);
    izvoz->setObjectName(u"Export"_qs);
    // Works on the focused order, not on the selection. With no order focused, or one whose key is
    // not known yet, the click does nothing.
    connect(izvoz, &QPushButton::clicked, this, [this] {
        if (const QVariant id = tekuciId(); id.isValid()) izveziPdf(m_g, id);
    });
    auto* osvjezi = new QPushButton(u"Osvježi"_qs);
    osvjezi->setObjectName(u"OsvjeziDesno"_qs);
    connect(osvjezi, &QPushButton::clicked, this, [this] { Osvjezi(); });
    gumbi->addWidget(izvoz);
    gumbi->addWidget(osvjezi);
    ol->addLayout(gumbi);

    auto* razdoblje = new QGroupBox(u"Vremenski period"_qs);
    auto* rl = new QGridLayout(razdoblje);
    OdDatuma = new QDateEdit;
    OdDatuma->setObjectName(u"OdDatuma"_qs);
    DoDatuma = new QDateEdit;
    DoDatuma->setObjectName(u"DoDatuma"_qs);
    for (QDateEdit* d : {OdDatuma, DoDatuma}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd.MM.yyyy"_qs);
    }
    auto* prikazi = new QPushButton(u"Prikaži narudžbe"_qs);
    prikazi->setObjectName(u"PrikaziNarudzbe"_qs);
    connect(prikazi, &QPushButton::clicked, this, &TFNarudzbe::PrikaziNarudzbe);
    rl->addWidget(new QLabel(u"Od datuma:"_qs), 0, 0);
    rl->addWidget(OdDatuma, 0, 1);
    rl->addWidget(new QLabel(u"Do datuma:"_qs), 1, 0);
    rl->addWidget(DoDatuma, 1, 1);
    rl->addWidget(prikazi, 2, 0, 1, 2);
    ol->addWidget(razdoblje);

    auto* ispis = new QToolButton;
    ispis->setObjectName(u"Ispis"_qs);
    ispis->setText(u"Ispis"_qs);
    ispis->setPopupMode(QToolButton::InstantPopup);
    auto* im = new QMenu(ispis);
    connect(im->addAction(u"Pregled ispisa"_qs), &QAction::triggered, this, [this] {
        if (const QVariant id = tekuciId(); id.isValid()) ispisiNarudzbu(m_g, id);
    });
    connect(im->addAction(u"Ispiši selektirano"_qs), &QAction::triggered, this, [this] {
        // The keys come from the selection, so rows chosen outside the visible part are printed
        // too; the preview item above takes the focused order alone.
        if (imaOdabir()) ispisiOdabrane(m_g, odabraniIdjevi());
    });
    ispis->setMenu(im);
    ol->addWidget(ispis, 0, Qt::AlignLeft);
    ol->addStretch();
    tabovi->addTab(osnovne, u"  Osnovne informacije  "_qs);

    auto* napomene = new QWidget;
    auto* nl = new QVBoxLayout(napomene);
    const auto memo = [&](const QString& naslov, const QString& ime) {
        nl->addWidget(new QLabel(naslov));
        auto* m = new QPlainTextEdit;
        m->setObjectName(ime);
        m->setReadOnly(true);
        nl->addWidget(m, 1);
        return m;
    };
    NapomenaFaktura = memo(u" Napomena na fakturi"_qs, u"NapomenaFaktura"_qs);
    NapomenaNarudzba = memo(u" Napomena na narudžbi"_qs, u"NapomenaNarudzba"_qs);
    NapomenaArtikl = memo(u" Napomena za artikl  "_qs, u"NapomenaArtikl"_qs);
    tabovi->addTab(napomene, u"  Napomena  "_qs);
    tabovi->setMinimumWidth(260);
    return tabovi;
}

void TFNarudzbe::gradiIzbornik()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(u"PopupMenu"_qs);
    // Adds an item and connects it in one step. The returned action is kept only where the rights
    // later have to enable or disable it.
    const auto stavka = [this](QMenu* m, const QString& tekst, auto fn) {
        QAction* a = m->addAction(tekst);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    aDostavljeno = stavka(PopupMenu, u"Označi kao dostavljeno"_qs, [this] { OznaciDostavljeno(); });
    aOtkazi = stavka(PopupMenu, u"Otkaži narudžbu"_qs, [this] { OtkaziNarudzbe(); });
    PopupMenu->addSeparator();
    aDupliciraj = stavka(PopupMenu, u"Dupliciraj narudžbu"_qs, [this] { Dupliciraj(); });
    mStatus = PopupMenu->addMenu(u"Status narudžbi"_qs);
    stavka(mStatus, u"Postavi status za selektirane narudžbe"_qs, [this] { PostaviStatus(); });
    stavka(mStatus, u"Statusi narudžbi"_qs, [this] {
        TFNarudzbeStatus d(m_g, true, this);
        d.exec();
        // Status names and colours are read with each order from the status table, so edits in the
        // dialog show in the list only after this refresh.
        m_model->osvjezi();
    });
    stavka(mStatus, u"Opcije narudžbe"_qs, [this] {
        TFOrderOpcije d(m_g, m_prava, this);
        d.exec();
    });
    QMenu* adresa = PopupMenu->addMenu(u"Kopiraj adresu korisnika"_qs);
    stavka(adresa, u"Kopiraj adresu računa"_qs, [this] { KopirajAdresuRacuna(); });
    stavka(adresa, u"Kopiraj adresu dostave"_qs, [this] { KopirajAdresuDostave(); });
    PopupMenu->addSeparator();
    stavka(PopupMenu, u"Pregled robe za naručivanje"_qs, [this] { PregledRobe(false); });
    // The same command as the item above, but with true it also marks the orders as ordered, so
    // this one depends on the right to edit.
    aNaruci = stavka(PopupMenu, u"Naruči označene narudžbe"_qs, [this] { PregledRobe(true); });
    PopupMenu->addSeparator();
    mProcedure = PopupMenu->addMenu(u"Korisničke procedure"_qs);
    mIspisi = PopupMenu->addMenu(u"Korisnički ispisi"_qs);
    aObrisi = stavka(PopupMenu, u"Obriši narudžbu"_qs, [this] { Obrisi(); });
    aKreiraj = stavka(PopupMenu, u"Kreiraj novu narudžbu"_qs, [this] { Dodaj(); });
    QMenu* izvoz = PopupMenu->addMenu(u"Export"_qs);
    stavka(izvoz, u"Export u Excel filtriranog"_qs, [this] { izvozUExcel(m_g, *m_model, *head); });
    QMenu* izbor = PopupMenu->addMenu(u"Izbor kolona"_qs);
    stavka(izbor, u"Uredi izbor"_qs, [this] { UrediIzbor(); });
    stavka(izbor, u"Spremi izbor"_qs, [this] { SpremiIzbor(); });
    stavka(izbor, u"Vrati izvorni izgled"_qs, [this] { VratiIzvorniIzgled(); });
    PopupMenu->addSeparator();
    QMenu* ispis = PopupMenu->addMenu(u"Ispis"_qs);
    stavka(ispis, u"Pregled ispisa"_qs, [this] {
        if (const QVariant id = tekuciId(); id.isValid()) ispisiNarudzbu(m_g, id);
    });
    stavka(ispis, u"Ispiši selektirano"_qs, [this] {
        if (imaOdabir()) ispisiOdabrane(m_g, odabraniIdjevi());
    });

    // The two user submenus are filled when the menu opens. The first callback fetches the
    // selected ids when they are needed, and the second reads the lines and the list again after a
    // procedure may have changed them.
    connect(PopupMenu, &QMenu::aboutToShow, this, [this] {
        napuniKorisnickeIzbornike(
            m_g, m_prava, mProcedure, mIspisi, [this] { return odabraniIdjevi(); },
            [this] {
                ucitajStavke();
                m_model->osvjezi();
            });
    });
    head->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(head, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // No menu while a background command is running, so its items cannot start a second one.
        // The point is in viewport coordinates and is mapped from there.
        if (!m_radi) PopupMenu->popup(head->viewport()->mapToGlobal(p));
    });
}

// ---------------------------------------------------------------- the window and the search

void TFNarudzbe::primijeniFilter()
{
    ui::ServerModel::Filter f;
    // The upper bound comes from the day after m_do, so orders with a time of day on the last day
    // are included: for 31 March the bound is 1 April.
    f.raspon(u"Datum"_qs, data::granicaDatuma(m_od), data::granicaDatuma(m_do.addDays(1)));
    // The search narrows the date window and does not replace it. A hit in either the name or the
    // number is enough; 12 also finds order 3124. The number is matched without outer blanks, the
    // name exactly as typed.
    if (!m_trazi.isEmpty())
        f.iliSlicno({{u"PuniNaziv"_qs, u"%"_qs + doslovnoLike(m_trazi) + u"%"_qs}, {u"id"_qs, u"%"_qs + doslovnoLike(m_trazi.trimmed()) + u"%"_qs}});
    m_model->postaviFilter(f);
}

void TFNarudzbe::prikaziRazdoblje(const QDate& od, const QDate& doDana)
{
    m_od = od;
    m_do = doDana;
    {
        // The date fields only follow the window here; with their signals blocked, the one read is
        // the one started by primijeniFilter.
        const QSignalBlocker a(OdDatuma), b(DoDatuma);
        OdDatuma->setDate(od);
        DoDatuma->setDate(doDana);
    }
    primijeniFilter();
}

void TFNarudzbe::PrikaziNarudzbe()
{
    // The dates typed by the user take effect here, on the button, and not while they are being
    // edited.
    prikaziRazdoblje(OdDatuma->date(), DoDatuma->date());
}

void TFNarudzbe::UcitajDana(int dana)
{
    m_cekanje->prikazi(u"Učitavam narudžbe. Pričekajte trenutak!"_qs);
    // Registered before the window is changed, so a signal that comes during that change still
    // hides the waiting frame.
    kadStigne([this] {
        m_cekanje->sakrij();
        common::OslobodiMemoriju();
    });
    prikaziRazdoblje(QDate::currentDate().addDays(-dana), QDate::currentDate());
}

void TFNarudzbe::Pretrazi()
{
    const QString tekst = Trazi->text();
    // A blank search field does nothing: it neither starts a search nor ends the current one,
    // which is what IskljuciPretragu is for.
    if (tekst.trimmed().isEmpty()) return;
    m_trazi = tekst;
    m_trazeno = true;
    primijeniFilter();
}

void TFNarudzbe::IskljuciPretragu()
{
    // Escape without an active search costs no read. Otherwise the condition is dropped and the
    // list is read again for the same dates; the text stays in the search field.
    if (!m_trazeno) return;
    m_trazi.clear();
    m_trazeno = false;
    primijeniFilter();
}

void TFNarudzbe::OsvjeziPrikaz()
{
    m_cekanje->prikazi(u"Osvježavam podatke. Pričekajte trenutak!"_qs);
    // The frame hides on the model's next mirno signal, so this has to be connected before osvjezi
    // below starts the work.
    kadStigne([this] { m_cekanje->sakrij(); });
    ucitajStavke();
    m_model->osvjezi();
}

void TFNarudzbe::Osvjezi()
{
    ucitajStavke();
    // The id is taken before the refresh, because the order may be on another row afterwards.
    osvjeziNa(tekuciId());
    if (m_kosariceOtvorene) Kosarice->osvjezi();
}

// ---------------------------------------------------------------- the focused order

int TFNarudzbe::tekuciRed() const
{
    // The view can still point at a row past the end after the count has shrunk; such a row counts
    // as none. The result is -1 without a usable focus.
    const QModelIndex i = head->currentIndex();
    return i.isValid() && i.row() < m_model->rowCount() ? i.row() : -1;
}

QVariant TFNarudzbe::tekuciId() const
{
    // Invalid both without a focused row and, because kljuc then has nothing to give, for a row
    // whose page is not here yet. Callers test isValid before using it.
    const int r = tekuciRed();
    return r >= 0 ? m_model->kljuc(r) : QVariant();
}

QVariant TFNarudzbe::polje(const QString& stupac) const
{
    const int r = tekuciRed();
    return r >= 0 ? m_model->vrijednost(r, stupac) : QVariant();
}

bool TFNarudzbe::imaOdabir() const
{
    // Focus and selection are separate: a row can be focused with nothing selected. Commands on
    // several orders need the selection.
    return m_model->rowCount() > 0 && head->selectionModel()->hasSelection();
}

QVariantList TFNarudzbe::odabraniIdjevi() const
{
    return head->odabir()->trenutni()->kljucevi();
}

void TFNarudzbe::izbrojano()
{
    // The orders and their total over the whole window, read apart from the pages.
    const quint64 gen = ++m_genZbira;
    QVariantList p;
    // The condition values are written into p here, so this call has to come before the lambda
    // below copies p. The query uses the model's current filter and so counts the same window as
    // the list.
    const QString sql = m_model->upitZbirova({u"COUNT(*)"_qs, u"SUM(o.SveUkupno)"_qs}, &p);
    m_model->uPozadini(
        [sql, p](db::Connection& c) -> QVariant {
            const db::ResultSet rs = c.query(sql, p);
            return rs.isEmpty() ? QVariantList{0, 0.0} : QVariantList{rs.value(0, 0), rs.value(0, 1)};
        },
        this,
        [this, gen](const QVariant& r, const QString& greska) {
            // An answer to an older count is dropped, or a slow query for a wide window could
            // overwrite the totals of a newer, narrower one. After an error the old footer stays.
            if (gen != m_genZbira || !greska.isEmpty()) return;
            m_brojNarudzbi = r.toList().value(0).toInt();
            m_zbrojNarudzbi = r.toList().value(1).toDouble();
            cxBrojNarudzbi->setText(podnozjeNarudzbi());
        });
    // A new count leaves no row focused: the first one is, once its page is here (so that the
    // selection knows its key without reading it apart).
    if (m_model->rowCount() > 0 && !head->currentIndex().isValid() && m_model->ucitano(0)) fokusirajPrvi();
    // Called even if the row number is unchanged, since after a new count the same row may hold
    // another order, or none.
    tekuciPromijenjen();
}

QString TFNarudzbe::podnozjeNarudzbi() const
{
    // Both numbers come from the server's totals, not from the rows loaded so far, so the text is
    // right while most pages are still unread.
    return u"Narudžbi: %1   Sveukupno: %2"_qs.arg(QLocale().toString(m_brojNarudzbi), novacNar(m_zbrojNarudzbi));
}

QString TFNarudzbe::podnozjeStavki() const
{
    // Counts and sums the lines held in the model, which are always one whole order.
    return u"Stavki: %1   Ukupno: %2"_qs.arg(QLocale().toString(m_stavke->rowCount()), novacNar(m_stavke->zbroj()));
}

void TFNarudzbe::fokusirajPrvi()
{
    // The row is made current and selected in one step, and any older selection is cleared, so
    // focus and selection start out on the same order.
    head->selectionModel()->setCurrentIndex(m_prikaz->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFNarudzbe::tekuciPromijenjen()
{
    // The panel uses values already in memory and changes at once. The lines need a query, so they
    // wait for the timer, and holding an arrow key does not ask for every order passed.
    prikaziTekuci();
    m_smirivanje->start();
}

void TFNarudzbe::prikaziTekuci()
{
    const auto tekst = [this](const char* ime) { return polje(QString::fromLatin1(ime)).toString(); };
    const QVariant sve = polje(u"SveUkupno"_qs);
    // Without a focused order the total is empty instead of 0.00; the text fields become empty in
    // the same way, through the invalid value that polje returns.
    SveUkupno->setText(sve.isValid() ? novacNar(sve) : QString());
    Korisnik->setText(tekst("PuniNaziv"));
    Mjesto->setText(tekst("Mjesto"));
    Posta->setText(tekst("Posta"));
    Telefon->setText(tekst("Tel"));
    Email->setText(tekst("Email"));
    Adresa->setText(tekst("Adresa"));
    OIB->setText(tekst("Maticni"));
    NapomenaFaktura->setPlainText(tekst("CarrierNote"));
    NapomenaNarudzba->setPlainText(tekst("Napomena"));
}

void TFNarudzbe::ucitajStavke()
{
    // A direct call replaces a read that was still waiting on the timer, so the same lines are not
    // fetched twice.
    m_smirivanje->stop();
    const QVariant id = tekuciId();
    const quint64 gen = ++m_genStavki;
    // The generation was raised before this test, so an answer still on its way for the previous
    // order is ignored even if nothing new is asked for.
    if (!id.isValid()) {
        // A focused row not read yet gets its lines when its page comes.
        if (tekuciRed() >= 0) return;
        // With no order focused the lines, the note and the footer are emptied together, and
        // stavkeUcitane still reports that this is finished.
        m_idStavki = {};
        m_stavke->isprazni();
        NapomenaArtikl->clear();
        cxBrojStavki->setText(podnozjeStavki());
        emit stavkeUcitane();
        return;
    }
    // The worker gets the id by value and returns plain lists, because the model and the widgets
    // belong to the interface thread; they are filled in the second callback.
    m_model->uPozadini(
        [id](db::Connection& c) -> QVariant {
            const db::ResultSet rs = data::stavkeNarudzbe(c, id);
            QVariantList redovi;
            redovi.reserve(rs.size());
            for (int r = 0; r < rs.size(); ++r) {
                QVariantList red;
                for (int c2 = 0; c2 < rs.columns.count(); ++c2) red << rs.value(r, c2);
                // The explicit QVariant keeps the row as one element. Appending a list to a list
                // directly would join their values, and the row borders would be lost.
                redovi << QVariant(red);
            }
            return QVariantMap{{u"stupci"_qs, rs.columns.names()}, {u"redovi"_qs, redovi}};
        },
        this,
        [this, gen, id](const QVariant& r, const QString& greska) {
            // The focus has moved on or a newer read has started, so these lines would belong to
            // the wrong order.
            if (gen != m_genStavki) return;
            // Remembered even when the read failed, so later pages with this row do not repeat the
            // failing query by themselves; moving the focus or F5 tries again.
            m_idStavki = id;
            if (!greska.isEmpty()) {
                m_stavke->isprazni();
                m_g.setStatusText(u"Stavke narudžbe %1 nisu učitane: %2"_qs.arg(id.toLongLong()).arg(greska));
            } else {
                m_stavke->postavi(r.toMap());
            }
            // The first line's note is set directly, so it is right even if the current line does
            // not change. With no lines the value is null and the field is cleared.
            NapomenaArtikl->setPlainText(m_stavke->vrijednost(0, u"Napomena"_qs).toString());
            // NoUpdate makes the first line current without selecting it.
            if (m_stavke->rowCount() > 0) item->selectionModel()->setCurrentIndex(m_stavke->index(0, 0), QItemSelectionModel::NoUpdate);
            cxBrojStavki->setText(podnozjeStavki());
            emit stavkeUcitane();
        });
}

void TFNarudzbe::kadStigne(std::function<void()> fn)
{
    // The lambda has to disconnect its own connection, which is known only after connect returns,
    // so the handle lives on the heap until then.
    auto* veza = new QMetaObject::Connection;
    *veza = connect(m_model, &ui::ServerModel::mirno, this, [veza, fn = std::move(fn)] {
        // Disconnected before fn runs: fn may start another read, and its signal must not call
        // this again. The handle is freed here, once.
        QObject::disconnect(*veza);
        delete veza;
        fn();
    });
}

void TFNarudzbe::fokusiraj(const QVariant& id)
{
    if (!id.isValid()) return;
    // The position is looked up from the id, since a refresh may have moved the order. The answer
    // comes through a callback, so the focus moves some time after this function returns.
    m_model->nadjiRedove({id}, this, [this](const QList<int>& redovi) {
        const int r = redovi.value(0, -1);
        // -1 means the order is no longer in the window, for instance after its date or the search
        // excluded it. The second test covers a list that has become shorter since the question
        // was asked.
        if (r < 0 || r >= m_model->rowCount()) return;
        const QModelIndex i = m_prikaz->index(r, 0);
        head->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        head->scrollTo(i);
    });
}

void TFNarudzbe::osvjeziNa(const QVariant& id)
{
    // The callback is connected first and the refresh started after it. An invalid id is allowed:
    // the list is still refreshed and the focus is left alone.
    kadStigne([this, id] { fokusiraj(id); });
    m_model->osvjezi();
}

// ---------------------------------------------------------------- commands

void TFNarudzbe::Izmjena()
{
    // Double click and Return come here without passing the button, so the right is tested here as
    // well, and the card does not open while a command is running.
    if (!m_izmjena || m_radi) return;
    // Kept for the whole command: the list can change while the card is open, and the refresh
    // afterwards has to return to the order that was edited.
    const QVariant id = tekuciId();
    if (!id.isValid()) return;
    {
        TFNarudzbaKartica k(m_g, m_prava, id, this);
        k.setWindowTitle(QString::number(id.toLongLong()) + u" : "_qs + polje(u"PuniNaziv"_qs).toString());
        k.exec();
    }
    // The card has been destroyed by the end of the block above, and the lines and the row are
    // read again whether or not it was saved.
    ucitajStavke();
    osvjeziNa(id);
}

void TFNarudzbe::Obrisi()
{
    if (m_radi || m_prava.Obrisi != 1 || !imaOdabir()) return;
    // Deletes the focused order alone, although a selection is required as well.
    const QVariant id = tekuciId();
    if (!id.isValid()) return;
    // The check uses the status shown in the list and comes before the question, so the user is
    // not asked about an order that is then refused.
    if (!data::dozvoleNarudzbe(data::stanjeIzReda({{u"Status"_qs, polje(u"Status"_qs)}}), false).brisanje) {
        m_g.upozorenje(QString::fromUtf8(data::kNeMozeBrisati));
        return;
    }
    if (!m_g.pitanje(u"Želite li obrisati narudžbu "_qs + QString::number(id.toLongLong()) + u" kupca "_qs + polje(u"PuniNaziv"_qs).toString()
                     + u"?"_qs))
        return;
    // The interface stays alive during the background work, so this flag is what stops a second
    // command. The callback has to clear it on success and on failure alike.
    m_radi = true;
    m_g.cekanje(true);
    m_model->uPozadini(
        [id](db::Connection& c) -> QVariant {
            data::obrisiNarudzbu(c, id);
            return true;
        },
        this,
        [this](const QVariant&, const QString& greska) {
            m_g.cekanje(false);
            m_radi = false;
            if (!greska.isEmpty()) m_g.upozorenje(greska);
            // Refreshed after an error too, because the list may have been out of date when the
            // deletion was tried.
            m_model->osvjezi();
        });
}

// Runs posao on the selected orders one by one in the worker. A result other than 0 counts as done
// and 0 as skipped; a database error stops the run, and the orders before it keep their result.
// gotovo and preskoceno are the headings for these two groups in the message.
void TFNarudzbe::nadOdabranima(std::function<int(db::Connection&, const QVariant&)> posao, const QString& gotovo,
                               const QString& preskoceno)
{
    m_radi = true;
    m_g.cekanje(true);
    head->odabir()->izvrsi(
        [posao](db::Connection& c, const QVariantList& kljucevi) -> QVariant {
            QVariantList gotove, preskocene;
            QVariantMap out;
            for (const QVariant& k : kljucevi) {
                // The error is caught per order so that the lists of finished and skipped ones
                // survive; thrown further, it would leave only an error text.
                try {
                    if (posao(c, k)) gotove << k;
                    else preskocene << k;
                } catch (const db::DbError& e) {
                    out.insert(u"neuspjela"_qs, k);
                    out.insert(u"greska"_qs, e.message());
                    break;
                }
                // Not reached for the order that failed, so the focus later goes to the last one
                // that went through. If the very first fails, the key is missing and the focus is
                // not moved.
                out.insert(u"zadnja"_qs, k);
            }
            out.insert(u"gotove"_qs, gotove);
            out.insert(u"preskocene"_qs, preskocene);
            return out;
        },
        this,
        [this, gotovo, preskoceno](const QVariant& rezultat, const QVariantList& kljucevi, const QString& greska) {
            m_g.cekanje(false);
            m_radi = false;
            // An error here concerns the run as a whole, for instance the selection could not be
            // resolved, so there is no result per order to report.
            if (!greska.isEmpty()) {
                m_g.upozorenje(greska);
                return;
            }
            const QVariantMap r = rezultat.toMap();
            const QVariantList gotove = r.value(u"gotove"_qs).toList();
            const QVariantList preskocene = r.value(u"preskocene"_qs).toList();
            if (r.contains(u"neuspjela"_qs)) {
                const QVariant neuspjela = r.value(u"neuspjela"_qs);
                // The rest starts with the failed order itself. With keys 10, 11 and 12 and an
                // error at 11, the message lists 10 as done and 11, 12 as not processed.
                const QVariantList ostale = kljucevi.mid(kljucevi.indexOf(neuspjela));
                QString poruka = u"Narudžba %1 nije obrađena: %2"_qs.arg(neuspjela.toLongLong()).arg(r.value(u"greska"_qs).toString());
                poruka += kDvaRedaNarudzbi + gotovo + u": "_qs + (gotove.isEmpty() ? u"nijedna"_qs : popisNarudzbi(gotove)) + u"."_qs;
                poruka += kDvaRedaNarudzbi + u"Neobrađene narudžbe: "_qs + popisNarudzbi(ostale) + u"."_qs;
                if (!preskocene.isEmpty()) poruka += kDvaRedaNarudzbi + preskoceno + u": "_qs + popisNarudzbi(preskocene) + u"."_qs;
                m_g.upozorenje(poruka);
            } else if (!preskocene.isEmpty()) {
                // Skipped orders are no error and get an ordinary notice. If all went through, no
                // message is shown.
                m_g.obavijest(preskoceno + u": "_qs + popisNarudzbi(preskocene) + u"."_qs);
            }
            // The last order processed is focused, with its lines.
            ucitajStavke();
            osvjeziNa(r.value(u"zadnja"_qs));
        });
}

void TFNarudzbe::OznaciDostavljeno()
{
    if (m_radi || !m_izmjena || !imaOdabir()) return;
    if (!m_g.pitanje(u"Oprez! Želite li označiti izabrane narudžbe kao dostavljene?"_qs)) return;
    // dostaviNarudzbu decides by itself whether an order is left alone; its preskoceno becomes the
    // 0 that nadOdabranima lists as skipped.
    nadOdabranima([](db::Connection& c, const QVariant& id) { return data::dostaviNarudzbu(c, id).preskoceno ? 0 : 1; },
                  u"Označene kao dostavljene"_qs, u"Nisu mijenjane jer su već otkazane ili dostavljene"_qs);
}

void TFNarudzbe::OtkaziNarudzbe()
{
    if (m_radi || !m_izmjena || !imaOdabir()) return;
    if (!m_g.pitanje(u"Oprez! Želite li otkazati označene narudžbe?"_qs)) return;
    // Here true means cancelled and false means left as it was, so the mapping to 1 and 0 is the
    // other way round than for delivery.
    nadOdabranima([](db::Connection& c, const QVariant& id) { return data::otkaziNarudzbu(c, id) ? 1 : 0; }, u"Otkazane"_qs,
                  u"Nisu mijenjane jer su već otkazane ili dostavljene"_qs);
}

void TFNarudzbe::PostaviStatus()
{
    if (m_radi || !m_izmjena) return;
    // Unlike the other commands this one answers with a message when nothing is selected or
    // focused, instead of staying silent.
    if (!imaOdabir() || tekuciRed() < 0) {
        m_g.upozorenje(kNeMozeIzmjeneNar);
        return;
    }
    // Only the focused order is tested.
    bool promjena = false;
    if (db::Dataset* p = m_g.podaci()->Parametri; p && p->isOpen() && p->hasField(u"OrderStatusChange"_qs))
        promjena = p->value(u"OrderStatusChange"_qs).toInt() == 1;
    const data::StanjeNarudzbe stanje =
        data::stanjeIzReda({{u"Canceled"_qs, polje(u"Canceled"_qs)}, {u"Shipped"_qs, polje(u"Shipped"_qs)}, {u"Status"_qs, polje(u"Status"_qs)}});
    if (!data::dozvoleNarudzbe(stanje, promjena).skupniStatus) {
        m_g.upozorenje(kNeMozeIzmjeneNar);
        return;
    }
    // -1 stands for no status chosen. Accepting the dialog without a choice therefore changes
    // nothing.
    int status = -1;
    {
        TFNarudzbeStatusPostavi d(m_g, this);
        if (d.exec() != QDialog::Accepted) return;
        status = d.status();
    }
    if (status < 0) return;
    m_radi = true;
    m_g.cekanje(true);
    // The selected keys go to postaviStatus in one call, not order by order as in nadOdabranima,
    // so there is one result for them together.
    head->odabir()->izvrsi(
        [status](db::Connection& c, const QVariantList& kljucevi) -> QVariant { return data::postaviStatus(c, status, kljucevi); }, this,
        [this, status](const QVariant&, const QVariantList& kljucevi, const QString& greska) {
            m_g.cekanje(false);
            m_radi = false;
            // The text of the status statements for these keys replaces what was on the clipboard.
            // This comes before the error test and so does not depend on the outcome.
            if (!kljucevi.isEmpty()) QGuiApplication::clipboard()->setText(data::tekstNaredbiStatusa(status, kljucevi));
            if (!greska.isEmpty()) m_g.upozorenje(greska);
            ucitajStavke();
            osvjeziNa(tekuciId());
        });
}

namespace {

QVariantMap adresaReda(const TFNarudzbe& f, const QStringList& polja)
{
    // Collects just the named fields of the focused row into the map that the address functions
    // expect.
    QVariantMap red;
    for (const QString& p : polja) red.insert(p, f.polje(p));
    return red;
}

}  // namespace

void TFNarudzbe::KopirajAdresuRacuna()
{
    // A focused row whose page has not arrived has no key yet and would give an empty address, so
    // nothing is copied and no message appears.
    if (tekuciRed() < 0 || !tekuciId().isValid()) return;
    QGuiApplication::clipboard()->setText(
        data::adresaRacuna(adresaReda(*this, {u"Tvrtka"_qs, u"Ime"_qs, u"Prezime"_qs, u"Adresa"_qs, u"Posta"_qs, u"Mjesto"_qs, u"Tel"_qs})));
    m_g.obavijest(u"Adresa je kopirana u međuspremnik!"_qs);
}

void TFNarudzbe::KopirajAdresuDostave()
{
    if (tekuciRed() < 0 || !tekuciId().isValid()) return;
    // Takes the fields with the D prefix; those without it belong to the invoice address above.
    QGuiApplication::clipboard()->setText(data::adresaDostave(
        adresaReda(*this, {u"DTvrtka"_qs, u"DIme"_qs, u"DPrezime"_qs, u"DAdresa"_qs, u"DPosta"_qs, u"DMjesto"_qs, u"DTel"_qs})));
    m_g.obavijest(u"Adresa je kopirana u međuspremnik!"_qs);
}

void TFNarudzbe::Dodaj()
{
    if (m_radi || m_prava.Dodaj != 1) return;
    QVariant nova;
    {
        TFNoKorisnici d(m_g, this);
        if (d.exec() != QDialog::Accepted) return;
        // The number of the new order is read while the dialog still exists; after the block it is
        // gone.
        nova = d.novaNarudzba();
    }
    // The new order is focused if it falls inside the current window and search. Otherwise the
    // list is just refreshed.
    osvjeziNa(nova);
}

void TFNarudzbe::Dupliciraj()
{
    if (m_radi || !imaOdabir()) return;
    const QVariant id = tekuciId();
    if (!id.isValid()) return;
    m_radi = true;
    m_g.cekanje(true);
    // The clone is made in the worker and its id comes back as the result, which is then used for
    // the focus and for the message.
    m_model->uPozadini([id](db::Connection& c) -> QVariant { return data::klonirajNarudzbu(c, id); }, this,
                       [this](const QVariant& nova, const QString& greska) {
                           m_g.cekanje(false);
                           m_radi = false;
                           if (!greska.isEmpty()) {
                               m_g.upozorenje(greska);
                               return;
                           }
                           osvjeziNa(nova);
                           m_g.obavijest(u"Kreirana je nova narudžba pod brojem "_qs + nova.toString());
                       });
}

void TFNarudzbe::PregledRobe(bool naruci)
{
    if (m_radi || !imaOdabir()) return;
    // Marking needs the right to edit and a confirmation; the plain overview needs neither. The
    // order of the tests matters: without the right the question is not asked.
    if (naruci && (!m_izmjena || !m_g.pitanje(u"Izabrane narudžbe biti će označene kao naručene."_qs + kDvaRedaNarudzbi + u"Želite li nastaviti?"_qs)))
        return;
    const QVariantList ids = odabraniIdjevi();
    // The selection can hold no keys although rows are marked, and then there is nothing to show.
    if (ids.isEmpty()) return;
    pregledRobe(m_g, ids, naruci);
    osvjeziNa(tekuciId());
}

void TFNarudzbe::ZoomNarudzba()
{
    const int r = tekuciRed();
    // A row that is not loaded would give a window full of empty fields.
    if (r < 0 || !m_model->ucitano(r)) return;
    QList<QPair<QString, QVariant>> polja;
    // Takes the model's columns, not the grid's, so fields the user has hidden are shown as well.
    for (const ui::ServerModel::Stupac& s : m_model->stupci()) polja.append({s.ime, m_model->vrijednost(r, s.ime)});
    TFZoomNarudzbe z(u" "_qs + polje(u"PuniNaziv"_qs).toString(), polja, this);
    z.exec();
}

void TFNarudzbe::ZoomStavka()
{
    const QModelIndex i = item->currentIndex();
    if (!i.isValid()) return;
    // The fields come from the names the query returned, including those without a column in the
    // grid.
    TFZoomNarudzbe z(u" "_qs + m_stavke->vrijednost(i.row(), u"Artikl"_qs).toString(), m_stavke->polja(i.row()), this);
    z.exec();
}

// ---------------------------------------------------------------- layout

QString TFNarudzbe::datotekaIzgleda() const
{
    // dir() of a path without a closing slash is its parent, so the file lies beside the data
    // folder: for /x/App it is /x/Izgled.ini.
    return QFileInfo(common::AppDataFolder()).dir().filePath(u"Izgled.ini"_qs);
}

bool TFNarudzbe::ucitajIzgled()
{
    const QFontMetrics fm(head->font());
    for (int i = 0; i < stupciNarudzbi().size(); ++i) {
        const StupacNarudzbe& s = stupciNarudzbi().at(i);
        // Default width: caption plus 24 pixels. Icon columns get 26, the name 180, dates at least
        // the width of a full date, the rest at least 70; a caption of 40 pixels gives 64 and is
        // raised to 70.
        int w = fm.horizontalAdvance(QString::fromUtf8(s.naslov)) + 24;
        if (s.vrsta == VrstaNar::Boja || s.vrsta == VrstaNar::Napomena || s.vrsta == VrstaNar::StatusIkona) w = 26;
        else if (QLatin1String(s.ime) == QLatin1String("PuniNaziv")) w = 180;
        else if (s.vrsta == VrstaNar::Datum) w = std::max(w, fm.horizontalAdvance(u"00.00.0000 00:00"_qs) + 16);
        else w = std::max(w, 70);
        head->horizontalHeader()->resizeSection(i, w);
    }
    // Created after the default widths are set, so a stored layout is applied over them and
    // columns without a stored width keep the default.
    m_izgled = new ui::IzgledTablice(head, stupciIzgledaNarudzbi(), kSekcijaNarudzbi, this);
    QSettings ini(datotekaIzgleda(), QSettings::IniFormat);
    return m_izgled->vrati(ini);
}

void TFNarudzbe::spremiSirine()
{
    // After a reset to the original look nothing may be written, or the destructor would put
    // widths back into the section just deleted. m_izgled is null if the layout was not loaded.
    if (!m_izgled || m_bezIzgleda) return;
    const QString datoteka = datotekaIzgleda();
    // QSettings does not report a missing folder at this point, so it is created first; mkpath
    // does nothing if it exists.
    QDir().mkpath(QFileInfo(datoteka).absolutePath());
    QSettings ini(datoteka, QSettings::IniFormat);
    m_izgled->spremiSirine(ini);
}

void TFNarudzbe::UrediIzbor()
{
    if (!m_izgled) return;
    // The dialog works on the layout object itself. Its changes reach the file only through
    // SpremiIzbor, apart from the widths that are saved on closing.
    ui::IzborStupaca d(*m_izgled, this);
    d.exec();
}

void TFNarudzbe::SpremiIzbor()
{
    if (!m_izgled) return;
    const QString datoteka = datotekaIzgleda();
    QDir().mkpath(QFileInfo(datoteka).absolutePath());
    QSettings ini(datoteka, QSettings::IniFormat);
    m_izgled->spremi(ini);
    // The current filter is stored in the same section as the layout.
    ui::IzgledTablice::spremiFilter(ini, kSekcijaNarudzbi, m_model->filter());
    // QSettings writes later by default, so status() would not yet show a failed write. sync
    // forces it, and the success message is true only after that.
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        m_g.upozorenje(u"Izgled nije spremljen: datoteku \""_qs + QDir::toNativeSeparators(datoteka) + u"\" nije moguće zapisati."_qs);
        return;
    }
    m_g.obavijest(u"Korisnički prilagođeni izgled je uspješno spremljen!"_qs);
}

void TFNarudzbe::VratiIzvorniIzgled()
{
    if (!m_g.pitanje(u"Oprez! Želite li obrisati izmjene izgleda popisa narudžbi? Popis će se zatvoriti."_qs)) return;
    // Only this grid's section: the other lists' layouts stay.
    m_bezIzgleda = true;
    QSettings ini(datotekaIzgleda(), QSettings::IniFormat);
    ui::IzgledTablice::obrisi(ini, kSekcijaNarudzbi);
    ini.sync();
    // The list has to be closed, because the grid on screen still has the changed layout; the
    // original one appears when it is opened again. If the form is not in a tab, it deletes itself
    // once control is back in the event loop.
    if (!m_g.makniTab(this)) deleteLater();
}

// ---------------------------------------------------------------- events

void TFNarudzbe::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The focus goes to the search field at the first showing only; later returns to this tab
    // leave it where the user had it.
    if (m_prikazana) return;
    m_prikazana = true;
    Trazi->setFocus();
}

bool TFNarudzbe::eventFilter(QObject* o, QEvent* e)
{
    // Return and Enter are consumed here, so the view does not handle them as well. This branch
    // serves all users, because the filter is installed on head in any case.
    if (o == head && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Izmjena();
            return true;
        }
    }
    // Ctrl+F8 and Ctrl+F7 anywhere in the program while this list's tab is the current one.
    if ((e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) && o->isWidgetType()) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool f8 = k->key() == Qt::Key_F8, f7 = k->key() == Qt::Key_F7;
        // The filter sees the keys of the whole program, so the conditions narrow it: exactly
        // Ctrl, the right to edit, this list in front, an event from the same window and no modal
        // dialog, which also stops a second raw view over the first.
        if ((f8 || f7) && k->modifiers() == Qt::ControlModifier && m_izmjena && m_g.trenutniTab(this)
            && static_cast<QWidget*>(o)->window() == window() && !QApplication::activeModalWidget()) {
            // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary press instead
            // of a shortcut. The view is opened on that press only, so one keystroke opens it
            // once.
            e->accept();
            if (e->type() == QEvent::KeyPress) {
                if (f8) ZoomNarudzba();
                else ZoomStavka();
            }
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace orders
