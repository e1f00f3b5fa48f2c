/*
 * Attaches the catalogue's rules to datasets as event handlers, so the code here runs once at
 * wiring and the handlers run later, when a row is created, changed or deleted. The handlers hold
 * references to the data modules, which must outlive them. A changed name goes through
 * seoNazivReda, which takes a slug from slugSeoNaziva and tests it against the database and the
 * dataset's own rows before it is set as the web name. The refusing handlers mostly show a message
 * first and then throw db::Abort, which stops the operation without a second message.
 */
#include "data/PravilaKataloga.h"

#include "common/Colors.h"
#include "common/Text.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "db/ResultSet.h"

#include <QSet>
#include <climits>

namespace data {

using db::Dataset;
using Ev = Dataset::Event;

namespace {

const QString NeMoguObrisatVrstu = u"Greška! Vrstu nije moguće obrisati."_qs;

// A row the database keeps because another row points at it: SQL Server's error 547, and the
// same words from the embedded shop's triggers.
bool uUpotrebi(const db::DbError& e)
{
    return e.nativeCode() == u"547"_qs || e.message().contains(u"REFERENCE constraint"_qs, Qt::CaseInsensitive);
}

}  // namespace

QString slugSeoNaziva(const QString& naziv)
{
    // The column is single-byte and SeoNazivDuljina long. Letters left out of it may leave
    // dashes side by side, which are joined as the slug joins them.
    const QString izvorni = common::SeoSlug(naziv);
    // A letter dropped between two dashes leaves them adjacent. One replace pass may not be
    // enough, because matches do not overlap: "a---b" becomes "a--b" and only the next pass gives
    // "a-b". A slug the conversion left alone skips this.
    QString slug = common::Jednobajtni1250(izvorni);
    if (slug != izvorni)
        while (slug.contains(u"--"_qs)) slug.replace(u"--"_qs, u"-"_qs);
    // Lower case matters to seoNazivReda, which compares the slug with names it has lowered
    // itself.
    return slug.toLower().left(SeoNazivDuljina);
}

QString seoNazivReda(db::Connection& c, const QString& naziv, const Dataset& edited, const QString& tablica)
{
    const QString slug = slugSeoNaziva(naziv);
    // A name that leaves no slug gets an empty web name. Going on would make the search pattern a
    // bare "%", which matches every stored name, and a suffix would give "-2".
    if (slug.isEmpty()) return slug;
    // Every web name that could collide: those starting as the slug (a suffix may cut its end).
    QString prefiks = slug.left(SeoNazivDuljina - 12);
    // The 12 characters left off leave room for a dash and the digits of any int, so suffixed
    // forms of a full-length slug still match the prefix. Escaping comes after the cut, so no
    // escape pair is split, and the backslash is escaped first, or it would double the ones added
    // for the other signs: "a_b" becomes "a\_b%".
    for (const QChar z : {u'\\', u'%', u'_', u'['}) prefiks.replace(z, u"\\"_qs + z);
    prefiks += u'%';
    // The edited row's own stored name is not another's.
    const bool kategorija = tablica == u"Kategorije"_qs;
    // Only a row in Edit state has a stored name to leave out. For a new row the key stays null,
    // COALESCE turns it into -1, and the stored names all count.
    const QVariant kljuc = edited.isOpen() && edited.state() == Dataset::State::Edit
                               ? edited.value(kategorija ? u"KateId"_qs : u"id"_qs)
                               : QVariant();
    // A null for the table that is not being edited. The ids of the two tables are independent:
    // while category 7 is edited, the name of manufacturer 7 must still count as taken, so the key
    // goes to one branch of the query only.
    const QVariant bez = QVariant(QMetaType::fromType<qlonglong>());
    const db::ResultSet rs = c.query(
        u"SELECT SEOName FROM Kategorije WHERE SEOName LIKE ? ESCAPE '\\' AND KateId <> COALESCE(?, -1) "
        "UNION ALL SELECT SEOName FROM Pages WHERE SEOName LIKE ? ESCAPE '\\' "
        "UNION ALL SELECT SEOName FROM Manufacture WHERE SEOName LIKE ? ESCAPE '\\' AND id <> COALESCE(?, -1)"_qs,
        {prefiks, kategorija ? kljuc : bez, prefiks, prefiks, kategorija ? bez : kljuc});
    QSet<QString> zauzeti;
    // Stored names may hold capitals, so they are lowered to compare without regard to case.
    for (int r = 0; r < rs.size(); ++r) zauzeti.insert(rs.value(r, 0).toString().toLower());
    // Rows of the dataset not stored yet, or stored by it after it read the others.
    for (int i = 0; i < edited.recordCount(); ++i)
        if (i != edited.recNo()) zauzeti.insert(edited.valueAt(i, u"SEOName"_qs).toString().toLower());
    if (!zauzeti.contains(slug)) return slug;
    // Counts up until a name is free; the set is finite, so this ends. With "sat" and "sat-2"
    // taken the result is "sat-3".
    for (int n = 2;; ++n) {
        const QString sufiks = u'-' + QString::number(n);
        // The slug gives way to the suffix: a slug of 100 characters keeps 98 before "-2" and 97
        // before "-10", so the result never exceeds the column.
        const QString ime = slug.left(SeoNazivDuljina - sufiks.size()) + sufiks;
        if (!zauzeti.contains(ime)) return ime;
    }
}

void wireSifraVarijante(Dataset& varijante, const QString& sifraField, std::function<bool(const QString&)> postoji,
                        Poruka poruka)
{
    // Validation sees the value before the row takes it, so a refused code does not reach the
    // field. The lambda owns its copy of the lookup and can outlive the caller's.
    varijante.onValidate(sifraField, [postoji = std::move(postoji), poruka](Dataset&, QVariant& v) {
        if (postoji(v.toString())) {
            poruka(u"Šifra već postoji u bazi!"_qs);
            throw db::Abort();
        }
    });
}

void wireBoja(Dataset& ds, const QString& programField, const QString& strField)
{
    ds.onChange(programField, [programField, strField](Dataset& x) {
        const QString tekst = x.value(programField).toString().trimmed();
        if (tekst.isEmpty()) {
            x.set(strField, QString(u""_qs));
            return;
        }
        bool ok = false;
        // The range covers both ways of writing a 32-bit number, signed and unsigned. The cast
        // below keeps the bits, so -1 and 4294967295 give the same colour. A number outside it is
        // refused, as the cast would otherwise cut it to another colour.
        const qlonglong broj = tekst.toLongLong(&ok);
        if (!ok || broj < INT_MIN || broj > UINT_MAX)
            throw db::DbError(u"'%1' nije ispravan cijeli broj."_qs.arg(tekst));
        common::WinColor boja = common::WinColor(quint32(broj));
        x.set(strField, common::ColorToHtml(boja));
    });
}

void wireIskljucivi(Dataset& ds, const QString& a, const QString& b, Brise kada)
{
    // Clearing writes 0, and 0 passes neither test, so the two validators cannot go on clearing
    // each other. With Pozitivan a -5 leaves the other field as it is, with NijeNula it clears it.
    // Null and text that is not a number read as 0 and clear nothing.
    const auto brise = [kada](const QVariant& v) { return kada == Brise::NijeNula ? v.toDouble() != 0 : v.toDouble() > 0; };
    ds.onValidate(a, [b, brise](Dataset& x, QVariant& v) {
        if (brise(v)) x.set(b, 0);
    });
    ds.onValidate(b, [a, brise](Dataset& x, QVariant& v) {
        if (brise(v)) x.set(a, 0);
    });
}

void wireBrisanje(Dataset& ds, const QString& tekst, Poruka poruka, const QString& koristiSql)
{
    if (!koristiSql.isEmpty()) {
        ds.on(Ev::BeforeDelete, [tekst, poruka, koristiSql](Dataset& x) {
            // The count runs before the delete is sent, so a row in use is refused even where the
            // database itself would let it go. The statement must hold exactly one placeholder,
            // for the key.
            if (x.connection()->scalar(koristiSql, {x.value(x.keyField())}).toInt() > 0) {
                poruka(tekst);
                throw db::Abort();
            }
        });
    }
    // The error itself is not looked at: whatever the reason, the user sees the same text. Where
    // the reason should be told, wireBrisanjeUzRazlog is used.
    ds.onDeleteError([tekst, poruka](Dataset&, const db::DbError&) {
        poruka(tekst);
        throw db::Abort();
    });
}

void wireBrisanjeUzRazlog(Dataset& ds, Poruka poruka)
{
    ds.onDeleteError([poruka](Dataset&, const db::DbError& e) {
        // The database's own text follows as the detail.
        poruka((uUpotrebi(e) ? u"Stavku nije moguće obrisati jer se koristi."_qs : u"Stavku nije moguće obrisati."_qs) + u'\n'
               + (e.detail().isEmpty() ? e.message() : e.detail()));
        throw db::Abort();
    });
}

void wireKatalog(TFData& d, TFData2& d2, Session& s, Poruka poruka)
{
    Q_UNUSED(s);

    // Web names (both category queries hold the rows of the same table).
    for (Dataset* k : {d.Kategorije, d.KateTemplKate}) {
        // Each change of the name replaces the web name, also one that was set by hand. The
        // dataset is passed along so that its current row is left out of the comparison.
        k->onChange(u"KateNaziv"_qs, [](Dataset& x) {
            x.set(u"SEOName"_qs, seoNazivReda(*x.connection(), x.value(u"KateNaziv"_qs).toString(), x, u"Kategorije"_qs));
        });
        k->on(Ev::NewRecord, [&d](Dataset& x) {
            // Level and parent are read when the row is created, not at wiring, so they must be
            // set before a category is added.
            postavi(x, {{"KateLevel", d.FKategorijeLevel}, {"PodkateId", d.FParentValue}, {"FilterSuggest", 0}});
        });
    }
    d.Manufacture->onChange(u"Naziv"_qs, [](Dataset& x) {
        x.set(u"SEOName"_qs, seoNazivReda(*x.connection(), x.value(u"Naziv"_qs).toString(), x, u"Manufacture"_qs));
    });
    d.Manufacture->on(Ev::NewRecord, [](Dataset& x) {
        postavi(x, {{"Active", 1}, {"Otvori", u"_blank"_qs}, {"Opcija1", 0}, {"Opcija2", 0}, {"Opcija3", 0}});
    });

    d.KateLevel->on(Ev::NewRecord, [](Dataset& x) { postavi(x, {{"Active", 0}, {"DispOrd", 1}}); });
    // A department that three categories point at gives a count of 3 and is refused before the
    // delete.
    wireBrisanje(*d.KateLevel, u"Greška! Stavka se koristi i nije ju moguće obrisat!"_qs, poruka,
                 u"SELECT COUNT(*) FROM Kategorije WHERE KateLevel = ?"_qs);

    // Built-in kinds keep their names.
    for (Dataset* v : {d.VrstaArtikla, d.VrstaProdaje}) {
        v->onChange(u"Vrsta"_qs, [poruka](Dataset& x) {
            // The state test is needed because a new row may have no id yet, which reads as 0 and
            // would pass for a built-in kind. Cancelling drops the row's other pending changes
            // too.
            if (x.state() == Dataset::State::Edit && x.value(u"id"_qs).toInt() < 4) {
                poruka(u"Osnovne parametre nije moguće mijenjati!"_qs);
                x.cancel();
                throw db::Abort();
            }
        });
    }
    // The database keeps the rows that articles and suppliers point at (the server by its
    // foreign keys, the embedded shop by its triggers); its refusal is told in the table's words.
    for (Dataset* x : {d.VrstaArtikla, d.VrstaProdaje, d.VrstaPakiranja, d.VrstaPoreza, d.Vremenska})
        wireBrisanje(*x, NeMoguObrisatVrstu, poruka);

    d.VrijemeIsporuke->on(Ev::NewRecord, [](Dataset& x) { x.set(u"Active"_qs, 1); });
    wireBrisanje(*d.VrijemeIsporuke, u"Stavku nije moguće obrisati!"_qs, poruka);
    for (Dataset* x : {d.Mjera, d.Supplier, d.Manufacture, d.Moduli, d.SkladisteVrsta, d.Country}) wireBrisanjeUzRazlog(*x, poruka);

    // A new variant's code must be free.
    wireSifraVarijante(*d.Varijante, u"Sifra"_qs, [&d](const QString& sifra) { return d.sifraPostoji(sifra); }, poruka);

    // Options and their values.
    for (Dataset* x : {d2.Opcije, d2.OpcijeItem, d2.OpcijeSimpleHead, d2.OpcijeSimpleItem, d2.OpcijeSimpleValue})
        x->on(Ev::NewRecord, [](Dataset& r) { postavi(r, {{"Active", 1}, {"DispOrd", 1}}); });
    // The option's values are read again as soon as the field changes; a closed dataset stays
    // closed.
    d2.Opcije->onChange(u"Boja"_qs, [&d2](Dataset&) {
        if (d2.OpcijeItem->isOpen()) d2.OpcijeItem->refresh();
    });
    wireBoja(*d2.OpcijeItem, u"BojaProgram"_qs, u"BojaStr"_qs);
    wireBoja(*d2.TehSpecItem, u"BojaProgram"_qs, u"BojaStr"_qs);
    // Uses the default Pozitivan, so a negative value in one field leaves the other standing.
    wireIskljucivi(*d2.ArtikliOpcijeItem, u"Postotak"_qs, u"PrilagodbaCijene"_qs);

    d2.TehSpecQuery->on(Ev::NewRecord, [](Dataset& x) {
        postavi(x, {{"Boja", 0}, {"Datoteka", 0}, {"Opcija1", 0}, {"Opcija2", 0}});
    });
    d2.Stickers->on(Ev::NewRecord, [](Dataset& x) {
        postavi(x, {{"Active", 1}, {"StartDate", sada()}, {"UrlActive", 0}, {"Target", u"_self"_qs}});
    });
    d2.SlikeLink->on(Ev::NewRecord, [&d](Dataset& x) {
        // Each new row asks for a shape id of its own. The article code is that of the current
        // article, or null while the articles are closed.
        postavi(x, {{"ShapeId", novaOblikId()}, {"Sifra", d.Artikli->isOpen() ? d.Artikli->value(u"sifra"_qs) : QVariant()},
                    {"Link", u"http://"_qs}, {"Target", u"_blank"_qs}});
    });
    d2.SlikeImport->on(Ev::NewRecord, [](Dataset& x) { postavi(x, {{"New", 1}, {"NotFound", 0}}); });
    d2.Synonym->on(Ev::NewRecord, [](Dataset& x) { x.set(u"Active"_qs, 1); });
}

}  // namespace data
