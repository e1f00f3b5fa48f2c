/*
 * Controls the editing of one article over shared datasets: opening or starting it, switching the
 * translation language, saving and closing. otvori() and novi() set the new-article flag first,
 * because it decides whether translations are available, and then open the lookups. Translation
 * datasets follow the session's working language and are reopened when it changes. spremi() posts
 * the open datasets together and, if the connection breaks during commit, compares the stored rows
 * with the edits to learn the outcome. zatvori() drops what was not saved.
 */
#include "data/KarticaArtikla.h"

#include "common/Text.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Parametri.h"
#include "data/Session.h"
#include "db/Errors.h"
#include "db/StoredProc.h"

namespace data {

using db::Dataset;

KarticaArtikla::KarticaArtikla(TFData& d, TFData2& d2, Session& s) : m_d(d), m_d2(d2), m_s(s) {}

void KarticaArtikla::otvoriPopise()
{
    for (Dataset* x : {m_d.Opisi, m_d.SEO, m_d.Napomena, m_d.Supplier, m_d.VrstaPoreza, m_d.VrstaArtikla, m_d.VrstaProdaje,
                       m_d.VrstaPakiranja, m_d.Mjera, m_d.Vremenska, m_d.VrijemeIsporuke, m_d.SkladisteVrsta, m_d.Manufacture,
                       m_d.PrikazKate, m_d.PrikazPodkate})
        data::otvori(*x);
    // Manufacturers only, not their models and series.
    filtriraj(*m_d.Manufacture, u"GlavnaId = 0"_qs);
    filtrirajPodkategorije();
}

bool KarticaArtikla::otvori(const QVariant& id)
{
    // On failure nothing else has changed: flag, session and lookups stay as they were.
    if (!m_d.otvoriArtikl(id)) return false;
    // Must come before moguJezici(), which refuses languages while the flag is 1.
    m_dodajNovi = 0;
    m_s.PrijevodValue.clear();
    otvoriPopise();
    if (moguJezici()) pripremiJezike();
    return true;
}

void KarticaArtikla::novi()
{
    m_dodajNovi = 1;
    // A new article is written in the main language only.
    m_s.IzborJezika = m_s.GlavniJezik;
    m_s.IzborJezikaNaziv = polje(*m_d2.GlavniJezik, u"Name"_qs).toString();
    // insert() needs an open dataset; a null id opens it without asking for a particular article.
    if (!m_d.Artikli->isOpen()) m_d.otvoriArtikl(QVariant());
    otvoriPopise();
    m_d.Artikli->insert();
    // otvoriPopise() filtered by the row that was current before the insert, so the filter is set
    // again from the new row.
    filtrirajPodkategorije();
}

bool KarticaArtikla::jeNovi() const { return m_dodajNovi == 1; }

// Needs more than one language and an article that is not new.
bool KarticaArtikla::moguJezici() const { return !jeNovi() && langZbroj(m_d2) > 1; }

bool KarticaArtikla::glavniJezik() const { return m_s.IzborJezika.compare(m_s.GlavniJezik, Qt::CaseInsensitive) == 0; }

QList<Dataset*> KarticaArtikla::prijevodi() const { return {m_d2.ArtikliLang, m_d2.OpisiLang, m_d2.SEOLang}; }

void KarticaArtikla::pripremiJezike()
{
    // Each dataset is closed while its filter changes, so it is read once, for the right language.
    for (Dataset* x : prijevodi()) {
        x->close();
        filtrirajJezik(*x, m_s.IzborJezika);
        x->open();
    }
    const QVariant sifra = m_d.Artikli->value(u"sifra"_qs);
    for (Dataset* x : {m_d2.VarijanteLang, m_d.OpisDodatniLang}) {
        x->close();
        // These two take the article through a parameter, which has to be set before opening.
        x->setParam(u"Sifra"_qs, sifra);
        filtrirajJezik(*x, m_s.IzborJezika);
        x->open();
    }
}

void KarticaArtikla::postaviJezik(const QString& kod, const QString& naziv)
{
    m_s.IzborJezika = kod;
    m_s.IzborJezikaNaziv = naziv;
    // For a new article or a single language just the session changes; no translation dataset is
    // opened.
    if (moguJezici()) pripremiJezike();
}

void KarticaArtikla::filtrirajPodkategorije()
{
    // A category 7 gives "PodkateId = 7". A closed dataset or an empty KateId gives 0.
    filtriraj(*m_d.PrikazPodkate,
              u"PodkateId = "_qs + QString::number(m_d.Artikli->isOpen() ? m_d.Artikli->value(u"KateId"_qs).toLongLong() : 0));
}

// Call this once the new KateId is in the row, since the filter reads it. The old subcategory
// belongs to the previous category and is cleared.
void KarticaArtikla::kategorijaPromijenjena()
{
    Dataset* a = m_d.Artikli;
    a->edit();
    a->set(u"PodKateId"_qs, QVariant());
    filtrirajPodkategorije();
}

QStringList KarticaArtikla::napomene() const
{
    // Empty parts are skipped, so "3,,8" gives 3 and 8, and an empty field gives an empty list.
    return m_d.Artikli->value(u"Napomena"_qs).toString().split(u',', Qt::SkipEmptyParts);
}

// Posts at once, together with any other pending edits of the article row. An empty list is stored
// as null, not as an empty text.
void KarticaArtikla::spremiNapomene(const QStringList& ids)
{
    Dataset* a = m_d.Artikli;
    a->edit();
    a->set(u"Napomena"_qs, ids.isEmpty() ? QVariant() : QVariant(ids.join(u',')));
    a->post();
}

void KarticaArtikla::spremiArtikl()
{
    if (m_d.Artikli->isEditing()) m_d.Artikli->post();
}

// The datasets spremi() posts as one unit. VarijanteLang and OpisDodatniLang are not among them,
// and zatvori() cancels their pending edits.
QList<Dataset*> KarticaArtikla::skupoviZaSpremanje() const
{
    return {m_d.Artikli, m_d.Opisi, m_d.SEO, m_d.ArtikliPojmovi, m_d.ArtikliTemplate, m_d2.ArtikliLang, m_d2.OpisiLang, m_d2.SEOLang};
}

QString KarticaArtikla::zapisanoNakonPrekida()
{
    return u"Veza je prekinuta tijekom potvrde promjena. Provjera nakon ponovnog spajanja: promjene artikla su zapisane."_qs;
}

QString KarticaArtikla::nijeZapisanoNakonPrekida()
{
    return u"Veza je prekinuta tijekom potvrde promjena. Provjera nakon ponovnog spajanja: promjene artikla nisu zapisane. "
           "Spremite artikl ponovo."_qs;
}

namespace {

// Whether the stored rows hold the pending edits: every edit of a stored row that can be compared
// agrees (they were committed together), else no value.
std::optional<bool> zapisaneIzmjene(const QList<Dataset*>& skupovi)
{
    std::optional<bool> ishod;
    try {
        for (Dataset* x : skupovi) {
            const std::optional<bool> z = x->storedHasEdit();
            // No value means this dataset offers nothing to compare, so it has no say in the
            // outcome.
            if (!z) continue;
            // One commit stores all or nothing, so contradictory answers prove neither outcome.
            if (ishod && *ishod != *z) return std::nullopt;
            ishod = z;
        }
    } catch (const db::DbError&) {
        // If the check itself fails, the outcome stays unknown and spremi() passes on the first
        // error.
        return std::nullopt;
    }
    return ishod;
}

}  // namespace

KarticaArtikla::Spremanje KarticaArtikla::spremi()
{
    QList<Dataset*> skupovi;
    for (Dataset* x : skupoviZaSpremanje())
        if (x->isOpen()) skupovi << x;
    try {
        Dataset::postAll(skupovi);
        return Spremanje::Zapisano;
    } catch (const db::DbError& e) {
        // Other errors leave no doubt about the outcome and go straight to the caller.
        if (e.kind() != db::DbError::Kind::CommitUnknown) throw;
        const std::optional<bool> zapisano = zapisaneIzmjene(skupovi);
        if (!zapisano) throw;
        // The edits are not cancelled on this path, so the user can save them again.
        if (!*zapisano) throw db::DbError(nijeZapisanoNakonPrekida(), db::DbError::Kind::ConnectionLost, e.nativeCode(), e.detail());
    }
    // Stored: the rows are read again as the database holds them.
    for (Dataset* x : skupovi) x->cancel();
    // Runs after the pending edits are dropped; they are already stored and must not be posted a
    // second time.
    for (Dataset* x : skupovi) x->refresh();
    return Spremanje::ZapisanoNakonPrekida;
}

bool KarticaArtikla::imaPromjena() const { return m_d.Artikli->isEditing(); }

void KarticaArtikla::zatvori()
{
    for (Dataset* x : {m_d.Opisi, m_d.SEO, m_d.ArtikliPojmovi, m_d2.ArtikliLang, m_d2.SEOLang, m_d2.OpisiLang, m_d2.VarijanteLang,
                       m_d.OpisDodatniLang})
        if (x->isOpen()) x->cancel();
    // Artikli is not closed here, just cancelled below, so novi() can insert into it without
    // opening it again.
    for (Dataset* x : {m_d2.ArtikliLang, m_d2.SEOLang, m_d2.OpisiLang, m_d2.VarijanteLang, m_d.OpisDodatniLang, m_d.Opisi, m_d.SEO,
                       m_d.ArtikliPojmovi, m_d.Napomena, m_d.ArtikliTemplate})
        x->close();
    if (m_d.Artikli->isOpen()) m_d.Artikli->cancel();
    // Manufacture is shared, and the filter set in otvoriPopise() would hide models and series
    // from its other users.
    m_d.Manufacture->setFiltered(false);
    m_dodajNovi = 0;
}

void KarticaArtikla::kreirajSeoNaziv()
{
    // The procedure works on the database, so pending edits must be stored before it runs.
    spremiArtikl();
    Dataset* a = m_d.Artikli;
    db::StoredProc p(m_d.Baza, u"A_Update_Artikli_SeoName"_qs);
    p.in(u"ArtiklId"_qs, a->value(u"id"_qs).toString()).in(u"UpdateAll"_qs, 0).in(u"Jezik"_qs, m_s.IzborJezika);
    p.exec();
    // The procedure changes rows behind the datasets' backs; rereading shows its result.
    a->refreshRecord();
    if (m_d2.ArtikliLang->isOpen()) m_d2.ArtikliLang->refresh();
}

// The slug is cut to 70 characters, the id is not. Slug "Lampa" and id 15 give the path
// /lampa/15/product/ after WebUrl.
QString KarticaArtikla::adresaProizvoda() const
{
    const Dataset* a = m_d.Artikli;
    return m_s.WebUrl + u'/' + common::SeoSlug(a->value(u"artikl"_qs).toString()).left(70).toLower() + u'/'
           + a->value(u"id"_qs).toString() + u"/product/"_qs;
}

// Any value other than 1, null included, counts as off.
bool KarticaArtikla::prevodenjeUkljuceno() const { return polje(*m_d.Parametri, u"GoogleTranslate"_qs).toInt() == 1; }

bool KarticaArtikla::prevedi(Dataset& prijevod, const QString& stupac, const QString& tekst, const Poruka& poruka,
                             const Poruka& log)
{
    return prevediPolje(m_d.Baza, m_s, prijevod, stupac, tekst, poruka, log);
}

}  // namespace data
