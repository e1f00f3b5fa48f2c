// The embedded procedures of the article catalogue.
#include "common/Text.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "db/Errors.h"
#include "embedded/EmbeddedShop.h"
#include "embedded/Masovno.h"

#include <cmath>
#include <functional>

namespace embedded {

namespace {

// SEO names of articles `ArtiklId` (ids joined by ","; every article with UpdateAll = 1) in
// language `Jezik`: the slug of the name, in the article row for the main language, in its
// translation row for another.
void seoNazivi(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    const QString jezik = args.in(u"Jezik"_qs).toString();
    const bool glavni = c.scalar(u"SELECT COUNT(*) FROM Lang WHERE GlavniJezik = 1 AND TwoLetterISOCode = ?"_qs, {jezik}).toInt() > 0
                        || jezik.isEmpty();
    QVariantList ids;
    if (args.in(u"UpdateAll"_qs).toInt() == 1) {
        const db::ResultSet rs = c.query(u"SELECT id FROM Artikli"_qs);
        for (int r = 0; r < rs.size(); ++r) ids << rs.value(r, 0);
    } else {
        for (const QString& t : args.in(u"ArtiklId"_qs).toString().split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 id = t.trimmed().toLongLong(&ok);
            if (ok) ids << id;
        }
    }
    const auto upisi = [&] {
        for (const QVariant& id : ids) {
            if (glavni) {
                const QString naziv = c.scalar(u"SELECT artikl FROM Artikli WHERE id = ?"_qs, {id}).toString();
                c.execute(u"UPDATE Artikli SET SeoName = ? WHERE id = ?"_qs, {common::SeoSlug(naziv).toLower().left(150), id});
            } else {
                const db::ResultSet rs = c.query(
                    u"SELECT l.id, l.Artikl FROM Artikli_Lang l JOIN Artikli a ON a.sifra = l.Sifra WHERE a.id = ? AND l.Jezik = ?"_qs,
                    {id, jezik});
                for (int r = 0; r < rs.size(); ++r)
                    c.execute(u"UPDATE Artikli_Lang SET SEOName = ? WHERE id = ?"_qs,
                              {common::SeoSlug(rs.value(r, 1).toString()).toLower().left(150), rs.value(r, 0)});
            }
        }
    };
    if (c.inTransaction()) upisi();
    else c.transaction(upisi);
}

// The keys of a selection as a JSON array for json_each; a refused text is an error.
QString jsonKljuceva(const QVariant& odabir)
{
    const auto kljucevi = kljuceviOdabira(odabir.toString());
    if (!kljucevi) throw db::DbError(u"Popis odabranih artikala nije ispravan."_qs);
    // Whole numbers only: written straight, a selection of a million keys does not go through a JSON tree.
    QString out;
    out.reserve(kljucevi->size() * 8 + 2);
    out += u'[';
    for (qsizetype i = 0; i < kljucevi->size(); ++i) {
        if (i) out += u',';
        out += QString::number(kljucevi->at(i));
    }
    out += u']';
    return out;
}

// The column of `tablica` named `ime` as the table spells it, with its declared type; empty
// when the table has none.
std::pair<QString, QString> stupac(db::Connection& c, const QString& tablica, const QString& ime)
{
    const db::ResultSet rs = c.query(u"SELECT name, type FROM pragma_table_info(?)"_qs, {tablica});
    for (int r = 0; r < rs.size(); ++r)
        if (rs.value(r, 0).toString().compare(ime, Qt::CaseInsensitive) == 0) return {rs.value(r, 0).toString(), rs.value(r, 1).toString()};
    return {};
}

void uTransakciji(db::Connection& c, const std::function<void()>& fn)
{
    if (c.inTransaction()) fn();
    else c.transaction(fn);
}

// Sets one column of the articles in a selection to a value given as text ("." decimals).
void azurirajTablicu(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const QString tablica = args.in(u"Table"_qs).toString();
    const QString kljuc = args.in(u"KeyField"_qs).toString();
    if (!smijePostaviti(tablica, args.in(u"Column"_qs).toString(), kljuc))
        throw db::DbError(u"Ova skupna izmjena nije dopuštena."_qs);
    const QString json = jsonKljuceva(args.in(u"ArtiklIdString"_qs));
    const auto [ime, vrsta] = stupac(c, tablica, args.in(u"Column"_qs).toString());
    if (ime.isEmpty()) throw db::DbError(u"Ova skupna izmjena nije dopuštena."_qs);
    const db::ColumnType t = db::ColumnType::fromDeclared(vrsta);
    const QString tekst = args.in(u"Value"_qs).toString();
    // An empty value is an empty text, which a number column takes as 0 (as the server converts it).
    QVariant vrijednost = t.isNumber() ? QVariant(0) : QVariant(QString());
    if (!tekst.isEmpty()) {
        if (t.isNumber()) {
            bool ok = false;
            const double d = tekst.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(d)) throw db::DbError(u"Vrijednost \"%1\" nije broj."_qs.arg(tekst));
            vrijednost = t.kind == db::ColumnType::Integer && d == std::floor(d) ? QVariant(qint64(d)) : QVariant(d);
        } else {
            if (t.length > 0 && tekst.size() > t.length)
                throw db::DbError(u"Vrijednost je predugačka: najviše %1 znakova."_qs.arg(t.length));
            vrijednost = tekst;
        }
    }
    int broj = 0;
    uTransakciji(c, [&] {
        broj = c.execute(u"UPDATE Artikli SET \"%1\" = ? WHERE id IN (SELECT value FROM json_each(?))"_qs.arg(ime), {vrijednost, json});
    });
    result = c.query(u"SELECT ? AS Broj"_qs, {broj});
}

// The rows of `tablica` that belong to the articles in the JSON list: by their ArtiklId and by
// the article's code, whichever the table keeps (some rows of a table carry only the code).
int obrisiDjecu(db::Connection& c, const QString& tablica, const QString& json)
{
    int broj = 0;
    const bool poId = !stupac(c, tablica, u"ArtiklId"_qs).first.isEmpty();
    if (poId) broj += c.execute(u"DELETE FROM \"%1\" WHERE ArtiklId IN (SELECT value FROM json_each(?))"_qs.arg(tablica), {json});
    const QString sifra = stupac(c, tablica, u"sifra"_qs).first;
    if (!sifra.isEmpty())
        broj += c.execute(
            u"DELETE FROM \"%1\" WHERE \"%2\" IN (SELECT sifra FROM Artikli WHERE id IN (SELECT value FROM json_each(?)))"_qs.arg(tablica, sifra),
            {json});
    return broj;
}

// Deletes the rows of a table that belong to the selected articles, or the articles themselves
// with every row that hangs on them, in one transaction.
void obrisiIzTablice(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const QString tablica = args.in(u"Table"_qs).toString();
    if (!smijeBrisati(tablica, args.in(u"KeyField"_qs).toString())) throw db::DbError(u"Ovo skupno brisanje nije dopušteno."_qs);
    const QString json = jsonKljuceva(args.in(u"ArtiklIdString"_qs));
    int broj = 0;
    uTransakciji(c, [&] {
        if (tablica.compare(u"Artikli"_qs, Qt::CaseInsensitive) != 0) {
            broj = obrisiDjecu(c, tablica, json);
            return;
        }
        // By code first: those rows are found through the article rows still there.
        for (const char* t : {"Opisi", "Slike", "Artikli_Combination", "Artikli_Lang", "Opisi_Lang", "SEO_Lang", "SEO", "ArtikliDownload",
                              "OpisiDodatni", "OpisiDodatni_Lang", "Mapping", "ArtikliReview", "Artikli_Pojmovi", "PopustKolicina",
                              "ArtikliTemplate", "StickersArtikli", "Modeli"})
            obrisiDjecu(c, QString::fromLatin1(t), json);
        c.execute(u"DELETE FROM Kompleti WHERE ArtiklId IN (SELECT value FROM json_each(?)) "
                  "OR GlavniArtiklId IN (SELECT value FROM json_each(?))"_qs,
                  {json, json});
        broj = c.execute(u"DELETE FROM Artikli WHERE id IN (SELECT value FROM json_each(?))"_qs, {json});
    });
    result = c.query(u"SELECT ? AS Broj"_qs, {broj});
}

}  // namespace

void registerCatalogProcedures()
{
    using db::ProcedureRegistry;

    // There is no translation service behind the embedded shop.
    ProcedureRegistry::add(u"Lang_Translate"_qs, [](db::Connection& c, db::ProcArgs&, db::ResultSet& result) {
        result = c.query(u"SELECT CAST(NULL AS TEXT) AS Rezultat, ? AS MsgError"_qs,
                         {u"Strojno prevođenje nije dostupno u ugrađenoj trgovini."_qs});
    });
    ProcedureRegistry::add(u"A_Update_Artikli_SeoName"_qs, seoNazivi);
    ProcedureRegistry::add(u"A_Update_Table"_qs, azurirajTablicu);
    ProcedureRegistry::add(u"A_Delete_Table"_qs, obrisiIzTablice);
    // The articles tied to a model (`ManufactureId` names the model), one row per tie.
    ProcedureRegistry::add(u"P_Modeli"_qs, [](db::Connection& c, db::ProcArgs& args, db::ResultSet& result) {
        result = c.query(u"SELECT a.id, a.sifra1, a.artikl, a.PriceMP, a.PriceVP, a.Redovna, a.Nabavna, a.Status, a.Akcija, "
                         "a.Izdvajamo, a.sifra, a.Skladiste, m.id AS ModelId FROM Modeli m JOIN Artikli a ON a.id = m.ArtiklId "
                         "WHERE m.ManufactureId = ? ORDER BY a.artikl, m.id"_qs,
                         {args.in(u"ManufactureId"_qs)});
    });
    // The pictures of article `kojasifra`, in display order.
    ProcedureRegistry::add(u"PSlike"_qs, [](db::Connection& c, db::ProcArgs& args, db::ResultSet& result) {
        result = c.query(u"SELECT id, sifra, Slika, broj, Promo FROM Slike WHERE sifra = ? ORDER BY broj, id"_qs,
                         {args.in(u"kojasifra"_qs)});
    });
}

}  // namespace embedded
