/*
 * Declares a second group of shop datasets on the connection owned by `TFData` and attaches the
 * business rules to them. Each dataset is described once, by table, SQL text or stored procedure,
 * together with its key, its order and the table its edits go to. Many are details that follow the
 * current row of a master, which may be in this module or in `TFData`. Once the datasets are
 * declared, the `wire...` functions receive the modules and connect parameters, articles,
 * catalogue, languages, prices and orders. The `TFData` object therefore has to be complete before
 * this one is built, and has to outlive its use.
 */
#include "data/Data2.h"

#include "data/Data.h"
#include "data/Host.h"
#include "data/Jezici.h"
#include "data/Parametri.h"
#include "data/PravilaArtikla.h"
#include "data/PravilaCijena.h"
#include "data/PravilaKataloga.h"
#include "data/PravilaNarudzbi.h"
#include "data/Session.h"

namespace data {

// The body runs in two phases: declare, then wire. `master()` is handed a pointer at the moment of
// the call, so a master must be assigned above its details, and the masters taken from `data` must
// already be set by the `TFData` constructor. A new dataset belongs above the first `wire...`
// call, because those functions may read any member through `*this`.
TFData2::TFData2(TFData& data, Session& session, QObject* parent) : DataModule(parent), m_session(session)
{
    db::Connection& baza = data.Baza;
    // The parameter starts as a null value, and in SQL `id = NULL` is true for no row, so an order
    // appears only after `Id` has been set. Fields outside the column list are not available
    // through this dataset; one that a form needs has to be added to the SELECT.
    NarudzbaHead = &add(baza, u"NarudzbaHead"_qs)
                        .sql(u"SELECT KorisnikId, id, Email, Ime, Prezime, Mjesto, Adresa, Posta, Tel, Tvrtka, Maticni, DIme, DPrezime, "
                             "DMjesto, DAdresa, DPosta, DDrzava, DTvrtka, DTel FROM OrderHead WHERE id = :Id"_qs)
                        .param(u"Id"_qs, QVariant())
                        .updateTable(u"OrderHead"_qs)
                        .key(u"id"_qs);
    // Sorted by the status it translates and not by its own key, so the translations of one status
    // stand together whatever order they were entered in. The other `_Lang` tables with an
    // `orderBy` follow the same pattern.
    OrderStatusLang = &add(baza, u"OrderStatusLang"_qs).table(u"OrderStatus_Lang"_qs).key(u"Id"_qs).orderBy(u"OrderStatusId"_qs);
    OrderOpcijeLang = &add(baza, u"OrderOpcijeLang"_qs).table(u"OrderOpcije_Lang"_qs).key(u"id"_qs).orderBy(u"OrderOpcijeId"_qs);
    AbandonedCart = &add(baza, u"AbandonedCart"_qs).table(u"CartAbandoned"_qs).key(u"Id"_qs).orderBy(u"Id"_qs);
    // Every language with the number of all of them; the list then shows the active ones.
    Jezik = &add(baza, u"Jezik"_qs)
                 .sql(u"SELECT l.*, (SELECT COUNT(*) FROM Lang) AS LangZbroj FROM Lang l ORDER BY l.GlavniJezik DESC, l.Name"_qs)
                 .key(u"id"_qs)
                 .tag(0);
    // The flag alone selects the row: if no language has `GlavniJezik` = 1 the dataset is empty,
    // and if two have it both come back, in no defined order. Being read-only, it cannot be used
    // to change which language is the main one.
    GlavniJezik = &add(baza, u"GlavniJezik"_qs)
                       .sql(u"SELECT id, Name, TwoLetterISOCode, ThreeLetterISOCode, Active, GlavniJezik FROM Lang WHERE GlavniJezik = 1"_qs)
                       .key(u"id"_qs)
                       .tag(0)
                       .readOnly();
    // Translations of the article being edited, all its languages; forms filter them to one.
    ArtikliLang = &add(baza, u"ArtikliLang"_qs).table(u"Artikli_Lang"_qs).key(u"id"_qs)
                       .master(data.Artikli, {{u"sifra"_qs, u"Sifra"_qs}});
    // Tied to the article by its code, not by its numeric key, as `SEOLang` is too. The link has
    // no language condition, so the current article brings its rows in every language.
    OpisiLang = &add(baza, u"OpisiLang"_qs).table(u"Opisi_Lang"_qs).key(u"id"_qs)
                     .master(data.Artikli, {{u"sifra"_qs, u"sifra"_qs}});
    SEOLang = &add(baza, u"SEOLang"_qs).table(u"SEO_Lang"_qs).key(u"id"_qs)
                   .master(data.Artikli, {{u"sifra"_qs, u"sifra"_qs}});
    // Translated names of the variants of article `Sifra`, with their prices and flags.
    VarijanteLang = &add(baza, u"VarijanteLang"_qs)
                         .sql(u"SELECT l.*, a.PriceMP, a.PriceVP, a.Status, a.Skladiste FROM Artikli_Lang l "
                              "JOIN Artikli a ON a.sifra = l.Sifra WHERE a.Varijanta = 1 AND l.Parent = :Sifra ORDER BY l.Sifra"_qs)
                         .param(u"Sifra"_qs, QString())
                         .updateTable(u"Artikli_Lang"_qs)
                         .key(u"id"_qs);
    VrstaPakiranjaLang = &add(baza, u"VrstaPakiranjaLang"_qs).table(u"VrstaPakiranja_Lang"_qs).key(u"id"_qs).orderBy(u"VrstaId"_qs);
    MjeraLang = &add(baza, u"MjeraLang"_qs).table(u"Mjera_Lang"_qs).key(u"id"_qs).orderBy(u"MjeraId"_qs);
    VrijemeIsporukeLang = &add(baza, u"VrijemeIsporukeLang"_qs).table(u"VrijemeIsporuke_Lang"_qs).key(u"id"_qs).orderBy(u"VrijemeId"_qs);
    NapomenaLang = &add(baza, u"NapomenaLang"_qs).table(u"Napomena_Lang"_qs).key(u"id"_qs).orderBy(u"NapomenaId"_qs);
    // Every language's rows of the categories (with the tree's parent) and of the departments;
    // the translation form filters them to one.
    KategorijeLang = &add(baza, u"KategorijeLang"_qs)
                          .sql(u"SELECT l.Id, l.KateId, k.PodkateId, l.KateNaziv, l.SEOTitle, l.SEOKeywords, l.SEODescription, "
                               "l.SEOName, l.Temp, l.Temp1, l.Jezik, l.Active, j.TwoLetterISOCode, l.Prevedeno "
                               "FROM Kategorije_Lang l JOIN Kategorije k ON k.KateId = l.KateId "
                               "LEFT JOIN Lang j ON j.TwoLetterISOCode = l.Jezik "
                               "ORDER BY k.PodkateId, k.DispOrd, k.KateNaziv, l.Id"_qs)
                          .updateTable(u"Kategorije_Lang"_qs)
                          .key(u"Id"_qs);
    // The inner join drops translations whose department no longer exists, while the left join
    // keeps those whose language is not in `Lang`. A row with `Jezik` = 'de' and no such language
    // is still listed, with `TwoLetterISOCode` null. `l.id` as the last sort column keeps the
    // order stable when departments share a `DispOrd`.
    KateLevelLang = &add(baza, u"KateLevelLang"_qs)
                         .sql(u"SELECT l.id, l.LevelNaziv, l.LevelId, l.Jezik, l.Active, j.TwoLetterISOCode, l.SEOTitle, "
                              "l.SEOKeywords, l.SEODescription, l.Napomena, l.Prevedeno "
                              "FROM KateLevel_Lang l JOIN KateLevel k ON k.Id = l.LevelId "
                              "LEFT JOIN Lang j ON j.TwoLetterISOCode = l.Jezik ORDER BY k.DispOrd, l.id"_qs)
                         .updateTable(u"KateLevel_Lang"_qs)
                         .key(u"id"_qs);
    SocialNetworks = &add(baza, u"SocialNetworks"_qs).table(u"SocialNetworks"_qs).key(u"Id"_qs);
    KorisniciRole = &add(baza, u"KorisniciRole"_qs).table(u"Korisnici_Role"_qs).key(u"Id"_qs).orderBy(u"Name"_qs).tag(777);

    // Product options, technical data, stickers, picture links and search synonyms.
    Opcije = &add(baza, u"Opcije"_qs).table(u"Opcije"_qs).key(u"id"_qs).orderBy(u"DispOrd"_qs);
    // In each link pair the master's field comes first and the detail's second: with the option
    // whose `id` is 7 current, the rows with `OpcijaId` = 7 are shown.
    OpcijeItem = &add(baza, u"OpcijeItem"_qs).table(u"OpcijeItem"_qs).key(u"id"_qs).orderBy(u"DispOrd"_qs)
                      .master(Opcije, {{u"id"_qs, u"OpcijaId"_qs}});
    OpcijeSimpleHead = &add(baza, u"OpcijeSimpleHead"_qs).table(u"OpcijeSimpleHead"_qs).key(u"id"_qs).orderBy(u"DispOrd"_qs);
    OpcijeSimpleItem = &add(baza, u"OpcijeSimpleItem"_qs).table(u"OpcijeSimpleItem"_qs).key(u"id"_qs).orderBy(u"DispOrd"_qs)
                            .master(OpcijeSimpleHead, {{u"id"_qs, u"HeadId"_qs}});
    // The rows come from a procedure, so the table that takes the edits has to be named
    // separately. `Sifra` must be set to an article's code before the dataset is opened for that
    // article.
    OpcijeSimpleValue = &add(baza, u"OpcijeSimpleValue"_qs).procedure(u"P_OpcijeSimpleValue"_qs).param(u"Sifra"_qs, QString())
                             .updateTable(u"OpcijeSimpleValue"_qs).key(u"id"_qs);
    // No master is declared here, so moving to another article does not by itself narrow these
    // rows. The dataset is in turn the master of `ArtikliOpcijeItem` below.
    ArtikliOpcije = &add(baza, u"ArtikliOpcije"_qs).table(u"ArtikliOpcije"_qs).key(u"id"_qs).orderBy(u"DispOrd"_qs);
    // An article's option values with the value's name and the picture they show.
    ArtikliOpcijeItem = &add(baza, u"ArtikliOpcijeItem"_qs)
                             .sql(u"SELECT i.*, o.Naziv, s.Slika AS SlikaNaziv FROM ArtikliOpcijeItem i "
                                  "LEFT JOIN OpcijeItem o ON o.id = i.OpcijaItemId LEFT JOIN Slike s ON s.id = i.SlikaId "
                                  "ORDER BY i.DispOrd"_qs)
                             .updateTable(u"ArtikliOpcijeItem"_qs).key(u"id"_qs)
                             .master(ArtikliOpcije, {{u"id"_qs, u"ArtikliOpcijaId"_qs}});
    TehSpecQuery = &add(baza, u"TehSpecQuery"_qs).table(u"TehSpec"_qs).key(u"id"_qs).orderBy(u"Naziv"_qs).tag(75);
    // Unlike `OpcijeItem`, this has no link to its group: the declaration covers the items of all
    // groups, sorted by name.
    TehSpecItem = &add(baza, u"TehSpecItem"_qs).table(u"TehSpecItem"_qs).key(u"id"_qs).orderBy(u"Naziv"_qs).tag(777);
    // The technical-data groups of the current category, with the group's name.
    TehSpecKate = &add(baza, u"TehSpecKate"_qs)
                       .sql(u"SELECT k.id, k.KateId, k.TehSpecId, k.Active, k.DispOrd, k.Filter, k.Show, k.Tag, k.Opcija1, "
                            "k.Opcija2, t.Naziv FROM TehSpecKate k LEFT JOIN TehSpec t ON t.id = k.TehSpecId "
                            "ORDER BY DispOrd, Naziv"_qs)
                       .updateTable(u"TehSpecKate"_qs).key(u"id"_qs)
                       .master(data.Kategorije, {{u"KateId"_qs, u"KateId"_qs}});
    Stickers = &add(baza, u"Stickers"_qs).table(u"Stickers"_qs).key(u"Id"_qs).orderBy(u"DispOrd"_qs).tag(75);
    SlikeLink = &add(baza, u"SlikeLink"_qs).table(u"SlikeLink"_qs).key(u"id"_qs);
    // `ArtiklId` is null where the imported code matches no article, which tells such rows apart
    // from the ones that can be assigned. Rows without a picture are left out altogether.
    SlikeImport = &add(baza, u"SlikeImport"_qs)
                       .sql(u"SELECT s.*, a.id AS ArtiklId FROM SlikeImport s LEFT JOIN Artikli a ON a.sifra = s.Sifra "
                            "WHERE s.Slika IS NOT NULL ORDER BY s.id"_qs)
                       .updateTable(u"SlikeImport"_qs).key(u"id"_qs);
    Synonym = &add(baza, u"Synonym"_qs).table(u"Synonym"_qs).key(u"Id"_qs);

    // Retail promotions of one kind (`Vrsta`); `Active` = 1 lists the active ones only.
    MPRabati = &add(baza, u"MPRabati"_qs).procedure(u"P_MPRabati;1"_qs).param(u"Vrsta"_qs, 1).param(u"Active"_qs, 1)
                    .updateTable(u"MPRabati"_qs).key(u"Id"_qs).tag(70);
    // Follows the promotion that is current in `MPRabati`. That list starts with `Vrsta` = 1 and
    // `Active` = 1, so the items of other kinds or of inactive promotions are reached only after
    // its parameters are changed and it is read again.
    MPRabatiItem = &add(baza, u"MPRabatiItem"_qs).table(u"MPRabatiItem"_qs).key(u"Id"_qs).tag(70)
                        .master(MPRabati, {{u"Id"_qs, u"RabatId"_qs}});
    MarPopustHead = &add(baza, u"MarPopustHead"_qs).table(u"MarPopustHead"_qs).key(u"id"_qs);
    // Sorted by `CijenaOd`, so the rows of one head come in ascending order of that value and not
    // in the order they were typed.
    MarPopust = &add(baza, u"MarPopust"_qs).table(u"MarPopust"_qs).key(u"id"_qs).orderBy(u"CijenaOd"_qs)
                     .master(MarPopustHead, {{u"id"_qs, u"HeadId"_qs}});
    GiftHead = &add(baza, u"GiftHead"_qs).table(u"GiftHead"_qs).key(u"id"_qs);
    PlacanjeRateProduct = &add(baza, u"PlacanjeRateProduct"_qs).table(u"PlacanjeRateProduct"_qs).key(u"id"_qs).tag(777);

    // The master lives in the other module: the links shown are those of the banner current in
    // `TFData::Banner`.
    BannerLink = &add(baza, u"BannerLink"_qs).table(u"BannerLink"_qs).key(u"id"_qs)
                      .master(data.Banner, {{u"id"_qs, u"BannerId"_qs}});
    GalleryCate = &add(baza, u"GalleryCate"_qs).table(u"GalleryCate"_qs).key(u"id"_qs).orderBy(u"Ord"_qs).tag(80);
    Gallery = &add(baza, u"Gallery"_qs).table(u"Gallery"_qs).key(u"id"_qs).orderBy(u"Ord"_qs).tag(80)
                   .master(GalleryCate, {{u"id"_qs, u"CateId"_qs}});
    // `Url` is a calculated field and not a column of the table, so it is not stored with the row.
    // Descending `id` puts the page with the highest key first.
    PromoLandingHead = &add(baza, u"PromoLandingHead"_qs).table(u"PromoLandingHead"_qs).key(u"id"_qs).orderBy(u"id DESC"_qs)
                            .calcField(u"Url"_qs).tag(90);
    PromoLandingSection = &add(baza, u"PromoLandingSection"_qs).table(u"PromoLandingSection"_qs).key(u"Id"_qs).orderBy(u"DispOrd"_qs)
                               .tag(90).master(PromoLandingHead, {{u"id"_qs, u"PromoLandingId"_qs}});
    // Third level of a chain: with page 4 current, `PromoLandingSection` holds the rows with
    // `PromoLandingId` = 4, and with its section 9 current, items and banners hold those with
    // `SectionId` = 9. Moving the page therefore changes all three. The two details hang from the
    // section, not from the page.
    PromoLandingItem = &add(baza, u"PromoLandingItem"_qs).table(u"PromoLandingItem"_qs).key(u"id"_qs).orderBy(u"DispOrd"_qs)
                            .tag(90).master(PromoLandingSection, {{u"Id"_qs, u"SectionId"_qs}});
    PromoLandingBanner = &add(baza, u"PromoLandingBanner"_qs).table(u"PromoLandingBanner"_qs).key(u"Id"_qs)
                              .tag(90).master(PromoLandingSection, {{u"Id"_qs, u"SectionId"_qs}});
    // Has no master, so it does not move with the current page or section as the datasets above
    // do.
    PromoLandingTopCategory = &add(baza, u"PromoLandingTopCategory"_qs).table(u"PromoLandingTopCategory"_qs).key(u"Id"_qs).tag(90);
    PromoLandingTemplate = &add(baza, u"PromoLandingTemplate"_qs).table(u"PromoLandingTemplate"_qs).key(u"id"_qs);
    // This and `GPTPromptsTable` write to the same table: here the rows are chosen by the
    // procedure from `PromptId`, there the whole table is listed by key.
    GPTPrompts = &add(baza, u"GPTPrompts"_qs).procedure(u"A_GPT_Prompt"_qs).param(u"PromptId"_qs, 0)
                      .updateTable(u"GPTPrompts"_qs).key(u"Id"_qs);
    GPTPromptsTable = &add(baza, u"GPTPromptsTable"_qs).table(u"GPTPrompts"_qs).key(u"Id"_qs).orderBy(u"Id"_qs);
    GPTSystemMsg = &add(baza, u"GPTSystemMsg"_qs).table(u"GPTSystemMsg"_qs).key(u"Id"_qs).orderBy(u"Id"_qs);
    AiChatDocuments = &add(baza, u"AiChatDocuments"_qs).procedure(u"A_Ai_Chat_Documents;1"_qs)
                           .updateTable(u"AiChatDocuments"_qs).key(u"Id"_qs);
    // No update table is named for this or for `AiRate`; both are read-only views of what their
    // procedures return.
    AiChat = &add(baza, u"AiChat"_qs).procedure(u"A_Ai_Chat"_qs).key(u"Id"_qs).readOnly();
    AiRate = &add(baza, u"AiRate"_qs).procedure(u"A_Ai_Rate"_qs).key(u"Id"_qs).readOnly();
    // The web shop's request log, newest first.
    LogInfo = &add(baza, u"LogInfo"_qs).procedure(u"A_LogInfo_View"_qs).key(u"ID"_qs).readOnly();

    // From here on every dataset pointer of this module is set, which is what makes it sound to
    // pass `*this` before the constructor has returned.
    wireParametri(data, *this, session, data.host());
    // The rules tell the user through the main window's message box.
    Host& host = data.host();
    // The capture refers to the `Host` object itself and not to the local name `host`, so the
    // rules may keep the function after the constructor returns, for as long as the main window
    // exists.
    const Poruka poruka = [&host](const QString& text) { host.showMessage(text); };
    // Receives only `data`, not this module, so the captions of `ArtikliLang` are set separately
    // right after it.
    wireArtikli(data, session, poruka);
    // The card's labels of the translated name.
    ArtikliLang->caption(u"Artikl"_qs, u"Artikl"_qs).caption(u"SEOName"_qs, u"SEO url naziv"_qs);
    wireKatalog(data, *this, session, poruka);
    wireJezici(data, *this, session);
    wireCijene(data, *this, session, poruka);
    wireNarudzbe(data, *this, session, poruka);
}

}  // namespace data
