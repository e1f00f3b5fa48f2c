#pragma once
#include "data/DataModule.h"

namespace data {

class TFData;
struct Session;

// The second set of shared datasets, all on the shop connection of TFData.
class TFData2 : public DataModule {
    Q_OBJECT
public:
    TFData2(TFData& data, Session& session, QObject* parent = nullptr);

    db::Dataset* Jezik;
    db::Dataset* GlavniJezik;
    // Translations ("_Lang" rows) of the article being edited and of three dictionaries.
    db::Dataset* ArtikliLang;
    db::Dataset* OpisiLang;
    db::Dataset* SEOLang;
    db::Dataset* VarijanteLang;
    db::Dataset* VrstaPakiranjaLang;
    db::Dataset* MjeraLang;
    db::Dataset* VrijemeIsporukeLang;
    db::Dataset* NapomenaLang;        // translations of the notes
    db::Dataset* KategorijeLang;      // names, SEO texts and notes of categories per language
    db::Dataset* KateLevelLang;       // the same of the departments
    db::Dataset* SocialNetworks;
    db::Dataset* KorisniciRole;      // roles of the web shop's customers

    // Product options, technical data, stickers, picture links and search synonyms.
    db::Dataset* Opcije;
    db::Dataset* OpcijeItem;
    db::Dataset* OpcijeSimpleHead;
    db::Dataset* OpcijeSimpleItem;
    db::Dataset* OpcijeSimpleValue;   // simple options of one article (`Sifra`)
    db::Dataset* ArtikliOpcije;       // option groups of articles
    db::Dataset* ArtikliOpcijeItem;
    db::Dataset* TehSpecQuery;        // groups of technical data
    db::Dataset* TehSpecItem;
    db::Dataset* TehSpecKate;         // groups of the current category (Kategorije)
    db::Dataset* Stickers;
    db::Dataset* SlikeLink;           // clickable spots on article pictures
    db::Dataset* SlikeImport;         // pictures to fetch from addresses
    db::Dataset* Synonym;

    // Retail promotions and marketing discounts.
    db::Dataset* MPRabati;
    db::Dataset* MPRabatiItem;
    db::Dataset* MarPopustHead;      // marketing discounts by price range
    db::Dataset* MarPopust;
    db::Dataset* GiftHead;           // gift articles by price range
    db::Dataset* PlacanjeRateProduct;

    // Site content.
    db::Dataset* BannerLink;         // clickable areas of a banner
    db::Dataset* GalleryCate;
    db::Dataset* Gallery;
    db::Dataset* PromoLandingHead;
    db::Dataset* PromoLandingSection;
    db::Dataset* PromoLandingItem;
    db::Dataset* PromoLandingBanner;
    db::Dataset* PromoLandingTopCategory;
    db::Dataset* PromoLandingTemplate;   // page templates with their background colour
    // AI texts: the prompt a request loads (procedure), the prompts and system messages kept.
    db::Dataset* GPTPrompts;
    db::Dataset* GPTPromptsTable;
    db::Dataset* GPTSystemMsg;
    db::Dataset* AiChatDocuments;
    db::Dataset* AiChat;   // the site's AI chat conversations (A_Ai_Chat)
    db::Dataset* AiRate;   // the visitors' ratings of its answers (A_Ai_Rate)
    db::Dataset* LogInfo;   // A_LogInfo_View
    // Orders: the order's own copy of the addresses, status and option names per language, the
    // reminder rules of abandoned carts.
    db::Dataset* NarudzbaHead;
    db::Dataset* OrderStatusLang;
    db::Dataset* OrderOpcijeLang;
    db::Dataset* AbandonedCart;

private:
    Session& m_session;
};

}  // namespace data
