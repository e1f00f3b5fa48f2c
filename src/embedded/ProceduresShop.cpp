// The embedded procedures behind the shop's datasets: discounts, promotions, vouchers,
// orders, messages and the AI chat documents.
#include "db/Connection.h"
#include "db/Errors.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

#include <QHash>
#include <QRandomGenerator>

namespace embedded {

namespace {

using db::DbError;

// The select list "alias.column, ..." of every column of `table` (one of our own tables),
// with some columns replaced by an expression under the column's own name.
QString stupci(db::Connection& c, const QString& table, const QString& alias,
               const QHash<QString, QString>& zamjene = {})
{
    const db::ResultSet info = c.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    QStringList list;
    for (int r = 0; r < info.size(); ++r) {
        const QString name = info.value(r, 0).toString();
        const QString zamjena = zamjene.value(name.toLower());
        list << (zamjena.isEmpty() ? alias + u'.' + name : zamjena + QStringLiteral(" AS ") + name);
    }
    if (list.isEmpty())
        throw DbError(QStringLiteral("Tablica %1 ne postoji.").arg(table));
    return list.join(QStringLiteral(", "));
}

// The customer discounts with the names the discount list shows; `cijenaMP` adds the
// article's retail price.
QString rabatiSql(bool cijenaMP)
{
    return QStringLiteral(
               "SELECT r.*, k.KateNaziv AS NazivKate, u.PuniNaziv AS NazivKorisnika, g.Naziv AS NazivGrupe, "
               "m.Naziv AS ManufactureNaziv, a.artikl AS NazivArtikla, a.PriceVP AS PriceVP%1 "
               "FROM Rabati r "
               "LEFT JOIN Kategorije k ON k.KateId = r.Kategorija "
               "LEFT JOIN Korisnici u ON u.id = r.KorisnikId "
               "LEFT JOIN RabatiGrupa g ON g.id = r.GrupaRabat "
               "LEFT JOIN Manufacture m ON m.id = r.ManufactureId "
               "LEFT JOIN Artikli a ON a.id = r.ArtiklId "
               "ORDER BY r.id DESC")
        .arg(cijenaMP ? QStringLiteral(", a.PriceMP AS PriceMP") : QString());
}

// P_MPRabati (Vrsta, Active): the promotions of one kind with the names of their article,
// category and manufacturer. Active = 1 lists the active promotions only, 0 all of them.
void mpRabati(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const bool samoAktivni = args.in(QStringLiteral("Active")).toInt() == 1;
    result = c.query(QStringLiteral(
                         "SELECT p.*, a.artikl AS artikl, k.KateNaziv AS KateNaziv, m.Naziv AS ManufactureNaziv, "
                         "a.sifra AS Sifra, a.PriceMP AS PriceMP, a.MaxPopust AS MaxPopust "
                         "FROM MPRabati p "
                         "LEFT JOIN Artikli a ON a.id = p.ArtiklId "
                         "LEFT JOIN Kategorije k ON k.KateId = p.KategorijaId "
                         "LEFT JOIN Manufacture m ON m.id = p.ManufactureId "
                         "WHERE p.Vrsta = ? AND (? = 0 OR p.Active = 1) "
                         "ORDER BY p.Id"),
                     {args.in(QStringLiteral("Vrsta")), samoAktivni ? 1 : 0});
}

// GenerateBon (Koliko): a voucher code of Koliko upper-case letters and digits (8 when Koliko
// is missing or below 4, at most 50) that no voucher holds yet.
void generateBon(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    static const QString znakovi = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    const QVariant koliko = args.in(QStringLiteral("Koliko"));
    int duljina = koliko.isNull() ? 0 : koliko.toInt();
    if (duljina < 4)
        duljina = 8;
    duljina = qMin(duljina, 50);

    QRandomGenerator* rng = QRandomGenerator::system();
    for (int pokusaj = 0; pokusaj < 100; ++pokusaj) {
        QString kod;
        kod.reserve(duljina);
        for (int i = 0; i < duljina; ++i)
            kod += znakovi.at(int(rng->bounded(quint32(znakovi.size()))));
        if (c.scalar(QStringLiteral("SELECT count(*) FROM Bonovi WHERE BonCode = ?"), {kod}).toInt() == 0) {
            result = c.query(QStringLiteral("SELECT ? AS Bon"), {kod});
            return;
        }
    }
    throw DbError(QStringLiteral("Nije pronađen slobodan kod bona duljine %1.").arg(duljina));
}

// POrderHead (StartDate, EndDate): the orders placed from StartDate to the end of the day of
// EndDate, newest first; a missing date sets no limit. Each row carries the order's columns,
// the customer's name when the order has none of its own, and its status name and colour.
void orderHead(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const QString lista = stupci(c, QStringLiteral("OrderHead"), QStringLiteral("h"),
                                 {{QStringLiteral("puninaziv"), QStringLiteral("COALESCE(NULLIF(h.PuniNaziv, ''), k.PuniNaziv)")}});
    const QVariant od = args.in(QStringLiteral("StartDate"));
    const QVariant doDatuma = args.in(QStringLiteral("EndDate"));
    result = c.query(QStringLiteral(
                         "SELECT %1, s.Naziv AS OrderStatus, s.BojaStr AS BojaStr "
                         "FROM OrderHead h "
                         "LEFT JOIN Korisnici k ON k.id = h.KorisnikId "
                         "LEFT JOIN OrderStatus s ON s.id = h.Status "
                         "WHERE (? IS NULL OR h.Datum >= datetime(?)) "
                         "AND (? IS NULL OR date(h.Datum) <= date(?)) "
                         "ORDER BY h.Datum DESC, h.id DESC")
                         .arg(lista),
                     {od, od, doDatuma, doDatuma});
}

}  // namespace

void registerShopProcedures()
{
    using db::ProcedureRegistry;

    // Customer discounts; every column of Rabati comes out under its own name, so that
    // edits are written back by id.
    ProcedureRegistry::add(QStringLiteral("PRabati"), [](db::Connection& c, db::ProcArgs&, db::ResultSet& result) {
        result = c.query(rabatiSql(false));
    });
    ProcedureRegistry::add(QStringLiteral("PRabatiMP"), [](db::Connection& c, db::ProcArgs&, db::ResultSet& result) {
        result = c.query(rabatiSql(true));
    });
    ProcedureRegistry::add(QStringLiteral("P_MPRabati"), mpRabati);
    ProcedureRegistry::add(QStringLiteral("GenerateBon"), generateBon);

    // The recipients of a message, removed before the message itself.
    ProcedureRegistry::add(QStringLiteral("PMessageForUsers_Delete"),
                           [](db::Connection& c, db::ProcArgs& args, db::ResultSet&) {
        c.execute(QStringLiteral("DELETE FROM MessageForUsers WHERE MessageId = ?"), {args.in(QStringLiteral("MessageId"))});
    });

    ProcedureRegistry::add(QStringLiteral("POrderHead"), orderHead);

    // The unfinished carts, newest first, with the buyer's name: the customer's, else the one
    // typed for delivery.
    ProcedureRegistry::add(QStringLiteral("PCartHead"), [](db::Connection& c, db::ProcArgs&, db::ResultSet& result) {
        result = c.query(QStringLiteral(
            "SELECT h.*, COALESCE(NULLIF(k.PuniNaziv, ''), trim(COALESCE(h.DIme, '') || ' ' || COALESCE(h.DPrezime, ''))) AS Korisnik, "
            "'' AS TrgovinaNaziv FROM CartHead h LEFT JOIN Korisnici k ON k.id = h.CustomerId AND h.CustomerId > 0 "
            "ORDER BY h.Created DESC, h.id DESC"));
    });

    // The lines of order Id with the name of their unit.
    ProcedureRegistry::add(QStringLiteral("POrderItem"), [](db::Connection& c, db::ProcArgs& args, db::ResultSet& result) {
        result = c.query(QStringLiteral("SELECT i.*, m.Mjera AS Mjera FROM OrderItem i "
                                        "LEFT JOIN Mjera m ON m.id = i.MjeraId WHERE i.OrderId = ? ORDER BY i.id"),
                         {args.in(QStringLiteral("Id"))});
    });

    // The head of order OrderId, for an order typed in the back office.
    ProcedureRegistry::add(QStringLiteral("NewOrder"), [](db::Connection& c, db::ProcArgs& args, db::ResultSet& result) {
        result = c.query(QStringLiteral("SELECT * FROM OrderHead WHERE id = ?"), {args.in(QStringLiteral("OrderId"))});
    });

    // The simple options of article Sifra with the name of their heading.
    ProcedureRegistry::add(QStringLiteral("P_OpcijeSimpleValue"),
                           [](db::Connection& c, db::ProcArgs& args, db::ResultSet& result) {
        result = c.query(QStringLiteral("SELECT v.*, h.Naziv FROM OpcijeSimpleValue v "
                                        "LEFT JOIN OpcijeSimpleHead h ON h.id = v.HeadId WHERE v.Sifra = ? ORDER BY v.DispOrd, v.id"),
                         {args.in(QStringLiteral("Sifra"))});
    });

    // The variants of main article Sifra.
    ProcedureRegistry::add(QStringLiteral("PVarijante"), [](db::Connection& c, db::ProcArgs& args, db::ResultSet& result) {
        result = c.query(QStringLiteral("SELECT * FROM Artikli WHERE Varijanta = 1 AND Parent = ? ORDER BY sifra"),
                         {args.in(QStringLiteral("Sifra"))});
    });

    ProcedureRegistry::add(QStringLiteral("A_Ai_Chat_Documents"),
                           [](db::Connection& c, db::ProcArgs&, db::ResultSet& result) {
        result = c.query(QStringLiteral("SELECT * FROM AiChatDocuments ORDER BY Id DESC"));
    });
}

}  // namespace embedded
