/*
 * Carries a text from the editor through the translation procedure into a language row.
 * prevediPolje() joins the steps: TranslateText() gets the answer, the session keeps it, and
 * upisiPrijevod() writes it if it is a real answer. The language filters choose which row the
 * write lands on, so a dataset must be filtered to the working language first. wireJezici() gives
 * new rows that language, which keeps them inside the filter.
 */
#include "data/Jezici.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "data/Session.h"
#include "db/Errors.h"
#include "db/StoredProc.h"

namespace data {

using db::Dataset;

Prijevod TranslateText(db::Connection& baza, const Session& s, const Poruka& poruka, const QString& izvor,
                       const QString& cilj, const QString& tekst)
{
    // The empty answer makes upisiPrijevod() write nothing, so the main language's text is never
    // translated onto itself.
    if (tekst.isEmpty() || cilj.compare(s.GlavniJezik, Qt::CaseInsensitive) == 0) return {};
    db::StoredProc p(baza, u"Lang_Translate"_qs);
    p.in(u"source"_qs, izvor).in(u"target"_qs, cilj).in(u"translateText"_qs, tekst);
    const db::ResultSet rs = p.rows();
    // No row at all is no error: the text then falls through to the source text below.
    const QString greska = rs.isEmpty() ? QString() : rs.value(0, u"MsgError"_qs).toString();
    if (!greska.isEmpty()) {
        if (poruka) poruka(greska);
        return {tekst, true};
    }
    const QString rezultat = rs.isEmpty() ? QString() : rs.value(0, u"Rezultat"_qs).toString();
    // The unchanged source counts as a translation here, so the row will be marked Prevedeno = 1.
    return {rezultat.isEmpty() ? tekst : rezultat, false};
}

QString filterJezika(const QString& kod)
{
    // A copy, since replace() changes the string in place. Doubling the quotes keeps the literal
    // whole: a'b becomes 'a''b'.
    QString k = kod;
    return u"Jezik = '"_qs + k.replace(u'\'', u"''"_qs) + u'\'';
}

void filtrirajJezik(Dataset& ds, const QString& kod)
{
    filtriraj(ds, filterJezika(kod));
}

bool upisiPrijevod(Dataset& ds, const QString& stupac, const Prijevod& p, const Poruka& log)
{
    if (p.tekst.isEmpty()) return false;
    // A failed translation changes nothing: the source is already the row's text.
    if (p.greska) return false;
    try {
        ds.edit();
        ds.set(stupac, p.tekst);
        ds.set(u"Prevedeno"_qs, 1);
        ds.post();
        return true;
    } catch (const db::DbError& e) {
        // The failure may come from edit() itself, when there is nothing to cancel.
        if (ds.isEditing()) ds.cancel();
        if (log) log(e.message());
    } catch (const db::Abort&) {
        if (ds.isEditing()) ds.cancel();
    }
    return false;
}

bool prevediPolje(db::Connection& baza, Session& s, Dataset& ds, const QString& stupac, const QString& tekst,
                  const Poruka& poruka, const Poruka& log)
{
    const Prijevod p = TranslateText(baza, s, poruka, s.GlavniJezik.toLower(), s.IzborJezika.toLower(), tekst);
    // Set before the write and whatever its outcome: the source text after a service error, empty
    // when nothing was translated.
    s.PrijevodValue = p.tekst;
    return upisiPrijevod(ds, stupac, p, log);
}

void wireJezici(TFData& d, TFData2& d2, Session& s)
{
    for (Dataset* x : {d2.ArtikliLang, d2.OpisiLang, d2.SEOLang, d2.VarijanteLang, d.OpisDodatniLang, d2.VrstaPakiranjaLang,
                       d2.MjeraLang, d2.VrijemeIsporukeLang, d2.NapomenaLang,
                       d2.KategorijeLang, d2.KateLevelLang}) {
        // The session is captured by reference, so the language is the one chosen when the row is
        // added, and the session must outlive these handlers.
        x->on(Dataset::Event::NewRecord, [&s](Dataset& r) {
            r.set(u"Jezik"_qs, s.IzborJezika);
            r.set(u"Prevedeno"_qs, 0);
        });
    }
}

}  // namespace data
