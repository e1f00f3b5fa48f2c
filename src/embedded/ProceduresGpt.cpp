// The embedded procedures of the AI texts: the prompt, the service (not available here) and the
// store of an accepted answer.
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"

namespace embedded {

namespace {

// A column an accepted answer may go into, with its key column. A text depends on the language;
// a picture's file name and the synonyms of a search term do not.
struct GptCilj {
    QString tabela, polje, kljuc;
    bool poJeziku;
};

const QList<GptCilj>& gptCiljevi()
{
    static const QList<GptCilj> c{
        {u"Opisi"_qs, u"opis"_qs, u"ArtiklId"_qs, true},
        {u"SEO"_qs, u"TitleTag"_qs, u"ArtiklId"_qs, true},
        {u"SEO"_qs, u"Keywords"_qs, u"ArtiklId"_qs, true},
        {u"SEO"_qs, u"Description"_qs, u"ArtiklId"_qs, true},
        {u"Kategorije"_qs, u"SEOTitle"_qs, u"KateId"_qs, true},
        {u"Kategorije"_qs, u"SEOKeywords"_qs, u"KateId"_qs, true},
        {u"Kategorije"_qs, u"SEODescription"_qs, u"KateId"_qs, true},
        {u"Kategorije"_qs, u"Temp"_qs, u"KateId"_qs, true},
        {u"Kategorije"_qs, u"KateLogo"_qs, u"KateId"_qs, false},
        {u"Kategorije"_qs, u"KateLogo2"_qs, u"KateId"_qs, false},
        {u"KateLevel"_qs, u"SEOTitle"_qs, u"Id"_qs, true},
        {u"KateLevel"_qs, u"SEOKeywords"_qs, u"Id"_qs, true},
        {u"KateLevel"_qs, u"SEODescription"_qs, u"Id"_qs, true},
        {u"KateLevel"_qs, u"Napomena"_qs, u"Id"_qs, true},
        {u"KateLevel"_qs, u"LevelBanner"_qs, u"Id"_qs, false},
        {u"KateLevel"_qs, u"LevelBanner2"_qs, u"Id"_qs, false},
        {u"Banner"_qs, u"BannerSlika"_qs, u"id"_qs, false},
        {u"Synonym"_qs, u"Synonyms"_qs, u"Id"_qs, false},
    };
    return c;
}

const GptCilj* nadjiGptCilj(const QString& tabela, const QString& polje, const QString& kljuc)
{
    const auto isti = [](const QString& a, const QString& b) { return a.trimmed().compare(b, Qt::CaseInsensitive) == 0; };
    for (const GptCilj& c : gptCiljevi())
        if (isti(tabela, c.tabela) && isti(polje, c.polje) && isti(kljuc, c.kljuc)) return &c;
    return nullptr;
}

// A_GPT_Prompt (PromptId): the prompt with its system message.
void gptPrompt(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    result = c.query(u"SELECT p.Id, p.UserPrefix, p.MaxTokens, s.Temperature, p.Naziv, s.SysMsg, p.SysMsgId "
                     "FROM GPTPrompts p LEFT JOIN GPTSystemMsg s ON s.Id = p.SysMsgId WHERE p.Id = ?"_qs,
                     {args.in(u"PromptId"_qs)});
}

// A_GPT_API: there is no AI service behind the embedded shop.
void gptApi(db::Connection& c, db::ProcArgs&, db::ResultSet& result)
{
    result = c.query(u"SELECT CAST(NULL AS TEXT) AS Rezultat, ? AS MsgError"_qs,
                     {u"AI generiranje sadržaja nije dostupno u ugrađenoj trgovini."_qs});
}

// Writes `vrijednost` into column `polje` of an article's description or SEO row: the main row
// (read by the card through the article's sifra1) for the main language, the "_Lang" row of
// `jezik` otherwise; a missing row is made.
void gptUArtikl(db::Connection& c, const GptCilj& t, const QVariant& id, const QVariant& vrijednost, bool glavni,
                const QString& jezik)
{
    const db::ResultSet a = c.query(u"SELECT sifra, sifra1 FROM Artikli WHERE id = ?"_qs, {id});
    if (a.isEmpty()) return;
    const QString stupac = c.dialect().quoteIdent(t.polje);
    const bool seo = t.tabela == u"SEO"_qs;
    if (glavni) {
        const QVariant sifra1 = a.value(0, u"sifra1"_qs).isNull() ? a.value(0, u"sifra"_qs) : a.value(0, u"sifra1"_qs);
        if (c.execute(u"UPDATE "_qs + t.tabela + u" SET "_qs + stupac + u" = ? WHERE sifra = ?"_qs, {vrijednost, sifra1}) > 0)
            return;
        if (seo)
            c.execute(u"INSERT INTO SEO (sifra, ArtiklId, "_qs + stupac + u") VALUES (?, ?, ?)"_qs, {sifra1, id, vrijednost});
        else
            c.execute(u"INSERT INTO Opisi (sifra, "_qs + stupac + u") VALUES (?, ?)"_qs, {sifra1, vrijednost});
        return;
    }
    const QString lang = t.tabela + u"_Lang"_qs;
    const QVariant sifra = a.value(0, u"sifra"_qs);
    if (c.execute(u"UPDATE "_qs + lang + u" SET "_qs + stupac + u" = ? WHERE sifra = ? AND Jezik = ?"_qs,
                  {vrijednost, sifra, jezik})
        > 0)
        return;
    c.execute(u"INSERT INTO "_qs + lang + u" (sifra, Jezik, Prevedeno, "_qs + stupac + u") VALUES (?, ?, 0, ?)"_qs,
              {sifra, jezik, vrijednost});
}

// A_GPT_Result (Tabela, Polje, Vrijednost, Kljuc, Id, Jezik): stores an accepted answer in a
// column the AI buttons write, nowhere else. A text goes into the main row for the main language
// and into the "_Lang" row for another where the table has one (and nowhere where it has none);
// a picture's name or the synonyms go into the row itself. A missing language row is made.
void gptResult(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    const GptCilj* t = nadjiGptCilj(args.in(u"Tabela"_qs).toString(), args.in(u"Polje"_qs).toString(),
                                    args.in(u"Kljuc"_qs).toString());
    if (!t) return;
    bool broj = false;
    const qlonglong id = args.in(u"Id"_qs).toString().trimmed().toLongLong(&broj);
    if (!broj) return;
    const QString jezik = args.in(u"Jezik"_qs).toString().trimmed();
    const bool glavni = jezik.isEmpty()
                        || c.scalar(u"SELECT COUNT(*) FROM Lang WHERE GlavniJezik = 1 AND TwoLetterISOCode = ?"_qs, {jezik}).toInt() > 0;
    const bool clanak = t->kljuc == u"ArtiklId"_qs;
    // Categories and departments keep their other languages in "_Lang" rows keyed by the row's id.
    const QString langKljuc = t->tabela == u"Kategorije"_qs ? u"KateId"_qs
                              : t->tabela == u"KateLevel"_qs ? u"LevelId"_qs
                                                             : QString();
    if (!glavni && t->poJeziku && !clanak && langKljuc.isEmpty()) return;   // no per-language row for this table
    const QVariant vrijednost = args.in(u"Vrijednost"_qs);
    const auto upisi = [&] {
        if (clanak) {
            gptUArtikl(c, *t, id, vrijednost, glavni || !t->poJeziku, jezik);
            return;
        }
        const db::Dialect& d = c.dialect();
        if (!glavni && t->poJeziku) {
            const QString lang = t->tabela + u"_Lang"_qs;
            const QString stupac = d.quoteIdent(t->polje);
            // Only a row that exists in the main table gets a language row.
            if (c.scalar(u"SELECT COUNT(*) FROM "_qs + t->tabela + u" WHERE "_qs + d.quoteIdent(t->kljuc) + u" = ?"_qs, {id}).toInt() == 0)
                return;
            if (c.execute(u"UPDATE "_qs + lang + u" SET "_qs + stupac + u" = ? WHERE "_qs + langKljuc + u" = ? AND Jezik = ?"_qs,
                          {vrijednost, id, jezik})
                > 0)
                return;
            c.execute(u"INSERT INTO "_qs + lang + u" ("_qs + langKljuc + u", Jezik, Prevedeno, "_qs + stupac + u") VALUES (?, ?, 0, ?)"_qs,
                      {id, jezik, vrijednost});
            return;
        }
        c.execute(u"UPDATE "_qs + t->tabela + u" SET "_qs + d.quoteIdent(t->polje) + u" = ? WHERE "_qs + d.quoteIdent(t->kljuc)
                      + u" = ?"_qs,
                  {vrijednost, id});
    };
    if (c.inTransaction()) upisi();
    else c.transaction(upisi);
}

}  // namespace

void registerGptProcedures()
{
    db::ProcedureRegistry::add(u"A_GPT_Prompt"_qs, gptPrompt);
    db::ProcedureRegistry::add(u"A_GPT_API"_qs, gptApi);
    db::ProcedureRegistry::add(u"A_GPT_Result"_qs, gptResult);
}

}  // namespace embedded
