-- Demo shop data for the embedded database (loaded after schema.sql).
--
-- Loader rule: every statement ends with ";" at the end of a line, and no statement
-- contains ";" anywhere else (not in a string, not in a comment). The loader splits the
-- text at those line-end semicolons and runs the statements in one transaction.
--
-- No back-office user is created here: the administrator is added later with a password
-- chosen by the person who sets the shop up.

-- ---------------------------------------------------------------------------
-- Languages and countries
-- ---------------------------------------------------------------------------

INSERT INTO Lang (id, Name, TwoLetterISOCode, ThreeLetterISOCode, Active, GlavniJezik, Language) VALUES
    (1, 'Hrvatski', 'hr', 'hrv', 1, 1, 'hr-HR'),
    (2, 'English', 'en', 'eng', 1, 0, 'en-GB');

INSERT INTO Country (CountryID, Name, TwoLetterISOCode, ThreeLetterISOCode, NumericISOCode, DispOrd, GoogleActive,
                     Active, Valuta, Naziv, Oznaka, Tecaj, AktivanTecaj, Porez, CountryPorezUse, MainCountry,
                     ZoneId, Koeficijent, MaxProdaja, CultureInfoCode, TwoLetterLangCode, ThreeLetterLangCode) VALUES
    (24, 'Hrvatska', 'HR', 'HRV', '191', 1, 0, 1, 'EUR', 'Euro', '€', 1, 1, 25, 1, 1, 0, 1, 0, 'hr-HR', 'hr', 'hrv'),
    (7, 'Austrija', 'AT', 'AUT', '040', 2, 0, 0, 'EUR', 'Euro', '€', 1, 0, 20, 0, 0, 0, 1, 0, 'de-AT', 'de', 'deu'),
    (19, 'Bosna i Hercegovina', 'BA', 'BIH', '070', 3, 0, 0, 'BAM', 'Konvertibilna marka', 'KM', 1.95583, 0, 17, 0, 0, 0, 1, 0, 'bs-Latn-BA', 'bs', 'bos'),
    (40, 'Italija', 'IT', 'ITA', '380', 4, 0, 0, 'EUR', 'Euro', '€', 1, 0, 22, 0, 0, 0, 1, 0, 'it-IT', 'it', 'ita'),
    (45, 'Mađarska', 'HU', 'HUN', '348', 5, 0, 0, 'HUF', 'Forinta', 'Ft', 395, 0, 27, 0, 0, 0, 1, 0, 'hu-HU', 'hu', 'hun'),
    (54, 'Njemačka', 'DE', 'DEU', '276', 6, 0, 0, 'EUR', 'Euro', '€', 1, 0, 19, 0, 0, 0, 1, 0, 'de-DE', 'de', 'deu'),
    (68, 'Slovenija', 'SI', 'SVN', '705', 7, 0, 0, 'EUR', 'Euro', '€', 1, 0, 22, 0, 0, 0, 1, 0, 'sl-SI', 'sl', 'slv'),
    (71, 'Srbija', 'RS', 'SRB', '688', 8, 0, 0, 'RSD', 'Dinar', 'RSD', 117.2, 0, 20, 0, 0, 0, 1, 0, 'sr-Latn-RS', 'sr', 'srp');

-- ---------------------------------------------------------------------------
-- Shop parameters, company, mail and picture settings
-- ---------------------------------------------------------------------------

INSERT INTO Parametri (
    id, WebUrl, PathRoot, PathAdminRoot, WebTitle, WebDescription, WebKeywords,
    WebArtikli, CloseShop, CloseShopText, BrisiFTPSlike, PrebaciArtikle, DebugMode, UcitajArtikle,
    IskljuciKupovinu, SamoVeleprodaja, PrikaziSkladiste, PrikaziSve, UpozoriSkladiste, SkidajSkladiste,
    NovoDana, PDV, MinOrder, Footer, WebManufacture, BonKod, ModulRelacija, ModulMailing, IndexTabRow,
    ModulUserPoints, UserPointFaktor, ModulSellOut, NewsContent, ModulNews, ModulNewsIndex,
    ModulIndexSlider, ModulIndexTab, ProductReview, BadWords, ProductHits, ModulBonCode,
    ModulIndexProduct, ModulIndexBanner, IndexProductRow, IndexCatThumb, IndexCatThumbSub,
    ModulReferral, NewUserReferralPoints, UserReferralFaktor, Skladiste, Favicon, FreeShippingPrice,
    ModulPredNarudzba, DashAutoRefresh, DashRefreshInterval, GridPromjenaCijena, IndexKoristiLevel,
    LanguageChange, ProductReviewAutoApprove, OrderDescript, FaqPage, DownNum, DownDateNum,
    NapomenaArtikl, KupiliSuArtikle, ModulTopSearch, ModulTopProduct, ModulAuction, ModulQuickInfo,
    ProvjeriPoruke, ModulMarquee, CookieCart, IzborValute, ProvjeriSkladisteCart, ServerTimeDiff,
    GroupOn, SlikeLinkWidth, SlikeLinkHeight, BirthdayGdpr, AnonymizeDays, VrstaObradePodataka,
    ModulManufactureLogo, MappingActive, WhatsNewRecNo, ArtikliHistoryDelet, LogInfoDelete,
    BestSellDays, IndexCatThumbNo, LastVisitedNo, BuyedMoreNo, BestSell, LastVisited, BlogIndexNo,
    MostFamousDays, MostFamous, IndexTabIzdvajamo, IndexTabAkcija, IndexTabBestSell, BestSellNo,
    NewsletterPopup, CrossSell, ProductCrossSell, ProductUpSell, TopBanner, FlashSaleIndex,
    FlashSaleIndexNo, ModulLoyaltyCard, ProductListVrstaPrikaza, ProductListOrderBy,
    PosaljiAlarmNaMail, PrikazPopustaPosto, IndexSliderRow, IndexProductPolje, IndexSliderPolje,
    PrikaziRabat, CartDelivery, OrderStatusSend, ModulTehSpecTag, ModulArtikliDownloadTag,
    ModulProductAlarm, IndexTabNovo, ProvjeriMinMaxCart, ChangeUserName, ModulPlacanjeRateTag,
    NeDozvoliPopusteAkcija, AkcijaObavezanPopust, FreeShippingPriceVP, GPT, PromocijeLista,
    MinOrderVP, GoogleTranslateApi, GoogleTranslate, ListaMjesta, GeneratePDFOrder, AiChat,
    ModulPoll, ModulTags,
    Cookie, WaterMark, WaterMarkText, LogoW, LogoH, ShoppingCentar, WebTimeDiff, LevelW, LevelH,
    SlikaBGColor, TecajnaUrl, ConfirmSignup, CookieDeclineButton, WebMenu, MailingListService,
    LoadMoreProductBtn, SendOrderImmediately, NewsIndex, FreeShipping, UcitajOstalo, ManuLogoW,
    ManuLogoH, LocalDB, TipRacuna, DebugWeb, PosaljiUpitNaMail, NewsIndexCategory, OrderDateExpires,
    MultiSearch, CartNapomena, SearchPageSize, ProductListSearchOrderBy, Erp, PaymentGateway,
    TopSearchFilter, PrikazModela, VrstaTrazilice, CartAddShowPopup, IndexPromo, MetaHrefLang,
    OrderStatusChange, AdminMode, ShowActiveBonCode, ExternalCouponing, TehSpecDragDrop, Eprel
) VALUES (
    1, 'https://demo.example', '/', '/', 'Demo trgovina',
    'Računala, mobiteli, kućanski aparati, alati i oprema za slobodno vrijeme uz brzu dostavu po cijeloj Hrvatskoj.',
    'webshop, računala, mobiteli, kućanski aparati, alati, sport, igračke',
    24, 0, 'Trgovina je privremeno zatvorena zbog inventure. Hvala na razumijevanju.', 0, 1, 0, 1000,
    0, 0, 1, 1, 3, 1,
    30, 25, 0, 'Demo trgovina d.o.o. · Primjerna ulica 12, 10000 Zagreb · info@demo.example', 1, 8, 1, 1, 8,
    0, 0, 1, 200, 1, 1,
    1, 1, 1, '', 1, 1,
    1, 1, 8, 1, 6,
    0, 0, 0, 0, 'favicon.ico', 70,
    0, 0, 60, 0, 0,
    1, 0, 'Narudžbe zaprimljene radnim danom do 14 sati šaljemo isti dan.', 1, 3, 30,
    '', 1, 1, 1, 0, 1,
    0, 0, 30, 0, 1, 0,
    0, 800, 600, 1, 1095, 0,
    1, 0, 12, 365, 90,
    30, 8, 8, 8, 1, 1, 3,
    30, 1, 1, 1, 1, 8,
    0, 1, 1, 1, 0, 0,
    8, 0, 'grid', 'rank_desc',
    1, 10, 8, 'Izdvajamo', 'Akcija',
    1, 1, 1, 0, 0,
    1, 1, 1, 0, 0,
    0, 0, 150, 1, 0,
    0, '', 1, 0, 0, 0,
    0, 1,
    '', 0, 0, 200, 80, 0, 0, 300, 200,
    '#FFFFFF', '', 1, 1, 0, 0,
    1, 0, 1, 0, 0, 200,
    100, '', 1, 0, 1, 0, 7,
    0, 1, 24, 'rank_desc', '', '',
    1, 0, 0, 1, 0, 1,
    1, 0, 0, 0, 0, 0
);

INSERT INTO Tvrtka (Id, Naziv, Posta, Mjesto, Adresa, Maticni, ziroracun, Tel, GSM, Fax, email, Ime, Drzava,
                    Napomena, Email1, Email2, Email3, Email4, Email5, IspisNapomena, IspisFooter, Logo, IBAN) VALUES
    (1, 'Demo trgovina d.o.o.', '10000', 'Zagreb', 'Primjerna ulica 12', '12345678901', 'Primjer banka d.d.',
     '+385 1 555 0100', '+385 91 555 0100', '+385 1 555 0101', 'info@demo.example', 'Ana Horvat', 'Hrvatska',
     'Demo podaci za ugrađenu bazu.', 'narudzbe@demo.example', 'podrska@demo.example', 'racunovodstvo@demo.example',
     'marketing@demo.example', 'reklamacije@demo.example',
     'Roba ostaje vlasništvo prodavatelja do potpune isplate. Reklamacije primamo u roku od 8 dana od primitka robe.',
     'Demo trgovina d.o.o. · Primjerna ulica 12, 10000 Zagreb · OIB 12345678901 · IBAN HR1210010051863000160',
     'logo.jpg', 'HR1210010051863000160');

INSERT INTO SocialNetworks (Id, Naziv, Icon, Url, Active) VALUES
    (1, 'Facebook', 'facebook.png', 'https://www.facebook.com/demo.example', 1),
    (2, 'Instagram', 'instagram.png', 'https://www.instagram.com/demo.example', 1),
    (3, 'YouTube', 'youtube.png', 'https://www.youtube.com/@demo.example', 0);

INSERT INTO ParamMail (id, MailHost, MailUser, MailPort, MailFromName, MailOrder, MailAddress, EnableSsl,
                       MailContact, MailUpit, MailPovratRobe, Spam_Email, Spam_Domain, Spam_Extension) VALUES
    (1, 'smtp.demo.example', 'shop@demo.example', 587, 'Demo trgovina', 'narudzbe@demo.example',
     'shop@demo.example', 1, 'info@demo.example', 'upiti@demo.example', 'reklamacije@demo.example', '', '', '');

INSERT INTO ParamSlike (id, Naziv, SlikaVW, SlikaVH, SlikaMW, SlikaMH, Quality, Webp, WatermarkEnable,
                        WatermarkImage, WatermarkText, WatermarkPosition, WatermarkTransparent, WatermarkColor,
                        WatermarkFontSize, WatermarkColorProgram, WatermarkImageSize) VALUES
    (1, 'Artikli', 1000, 1000, 300, 300, 80, 1, 0, '', 'demo.example', 3, 5, '#FFFFFF', 24, '16777215', 5),
    (2, 'Promo stranice', 1600, 800, 400, 200, 85, 1, 0, '', '', 5, 5, '#FFFFFF', 24, '16777215', 5);

INSERT INTO BlockedIps (Id, IpAddresses) VALUES (1, '');

-- ---------------------------------------------------------------------------
-- Dictionaries
-- ---------------------------------------------------------------------------

INSERT INTO VrstaArtikla (id, Vrsta) VALUES
    (1, 'Standardni artikl'),
    (2, 'Usluga'),
    (3, 'Digitalni proizvod');

INSERT INTO VrstaProdaje (id, Vrsta, Popust, TrgovinaId) VALUES
    (1, 'Maloprodaja i veleprodaja', 0, 0),
    (2, 'Samo maloprodaja', 0, 0),
    (3, 'Samo veleprodaja', 0, 0);

INSERT INTO VrstaPakiranja (id, Vrsta, TrgovinaId) VALUES
    (1, 'Kutija', 0),
    (2, 'Vrećica', 0),
    (3, 'Paleta', 0);

INSERT INTO Mjera (id, Mjera, KomadnaProdaja, TrgovinaId) VALUES
    (1, 'kom', 1, 0),
    (2, 'kg', 0, 0),
    (3, 'l', 0, 0),
    (4, 'm', 0, 0),
    (5, 'pak', 1, 0);

INSERT INTO VrstaPoreza (id, Vrsta, Porez) VALUES
    (1, 'PDV 25%', 25),
    (2, 'PDV 13%', 13),
    (3, 'PDV 5%', 5),
    (4, 'Oslobođeno PDV-a', 0);

INSERT INTO VrstaPakiranja_Lang (VrstaId, Vrsta, Jezik, Prevedeno) VALUES
    (1, 'Box', 'en', 1),
    (2, 'Bag', 'en', 1),
    (3, 'Pallet', 'en', 1);

INSERT INTO Mjera_Lang (MjeraId, Mjera, TrgovinaId, Jezik, Prevedeno) VALUES
    (1, 'pcs', 0, 'en', 1),
    (2, 'kg', 0, 'en', 1),
    (3, 'l', 0, 'en', 1),
    (4, 'm', 0, 'en', 1),
    (5, 'pack', 0, 'en', 1);

INSERT INTO SkladisteVrsta (Id, Naziv) VALUES
    (1, 'Ne prati skladište'),
    (2, 'Prati skladište'),
    (3, 'Prati skladište i zabrani kupnju bez zalihe');

INSERT INTO VrijemeIsporuke (id, Naziv, DanaOd, DanaDo, Active) VALUES
    (1, 'Odmah dostupno', 1, 2, 1),
    (2, 'Isporuka 3 do 5 dana', 3, 5, 1),
    (3, 'Isporuka 7 do 14 dana', 7, 14, 1),
    (4, 'Po narudžbi', 14, 30, 1);

INSERT INTO VrijemeIsporuke_Lang (VrijemeId, Naziv, Jezik, Prevedeno) VALUES
    (1, 'In stock', 'en', 1),
    (2, 'Delivery in 3 to 5 days', 'en', 1),
    (3, 'Delivery in 7 to 14 days', 'en', 1),
    (4, 'On order', 'en', 1);

INSERT INTO Moduli (Id, Naziv) VALUES
    (1, 'Trgovina');

INSERT INTO Supplier (id, Naziv, Maticni, Tel, Mjesto, Posta, Adresa, Country, Email, Modul, Link, Opis, VrijemeIsporuke) VALUES
    (1, 'Distribucija Sjever d.o.o.', '11111111119', '+385 42 555 010', 'Varaždin', '42000', 'Industrijska 5', 24,
     'nabava@sjever.demo.example', 1, 'https://sjever.demo.example', 'Računala, mobiteli i audio oprema', 2),
    (2, 'Jadran Trade d.o.o.', '22222222228', '+385 21 555 020', 'Split', '21000', 'Put Brodarice 14', 24,
     'prodaja@jadrantrade.demo.example', 1, 'https://jadrantrade.demo.example', 'Kućanski aparati i oprema za dom', 2),
    (3, 'Panonija Veleprodaja d.o.o.', '33333333337', '+385 31 555 030', 'Osijek', '31000', 'Vukovarska 101', 24,
     'info@panonija.demo.example', 1, 'https://panonija.demo.example', 'Alati, sport i igračke', 3);

-- ---------------------------------------------------------------------------
-- Departments, categories, manufacturers
-- ---------------------------------------------------------------------------

INSERT INTO KateLevel (Id, LevelNaziv, Active, DispOrd, Izdvojeno, LevelMP, LevelVP, ColumnNo, ShowMore, ShowNumber) VALUES
    (1, 'Tehnika', 1, 1, 1, 1, 1, 4, 1, 8),
    (2, 'Dom i kućanstvo', 1, 2, 0, 1, 1, 4, 1, 8),
    (3, 'Slobodno vrijeme', 1, 3, 0, 1, 1, 6, 1, 8);

-- Top categories (PodkateId 0) and their subcategories.
INSERT INTO Kategorije (KateId, PodkateId, KateNaziv, KateLevel, DispOrd, SEOName) VALUES
    (1, 0, 'Računala i oprema', 1, 1, 'racunala-i-oprema'),
    (2, 0, 'Mobiteli i tableti', 1, 2, 'mobiteli-i-tableti'),
    (3, 0, 'TV i audio', 1, 3, 'tv-i-audio'),
    (4, 0, 'Kućanski aparati', 2, 4, 'kucanski-aparati'),
    (5, 0, 'Dom i vrt', 2, 5, 'dom-i-vrt'),
    (6, 0, 'Alati', 2, 6, 'alati'),
    (7, 0, 'Sport i rekreacija', 3, 7, 'sport-i-rekreacija'),
    (8, 0, 'Igračke', 3, 8, 'igracke'),
    (9, 1, 'Prijenosna računala', 1, 1, 'prijenosna-racunala'),
    (10, 1, 'Monitori', 1, 2, 'monitori'),
    (11, 1, 'Tipkovnice i miševi', 1, 3, 'tipkovnice-i-misevi'),
    (12, 1, 'Pohrana podataka', 1, 4, 'pohrana-podataka'),
    (13, 2, 'Pametni telefoni', 1, 1, 'pametni-telefoni'),
    (14, 2, 'Tableti', 1, 2, 'tableti'),
    (15, 2, 'Punjači i kabeli', 1, 3, 'punjaci-i-kabeli'),
    (16, 2, 'Maske i zaštita', 1, 4, 'maske-i-zastita'),
    (17, 3, 'Televizori', 1, 1, 'televizori'),
    (18, 3, 'Slušalice', 1, 2, 'slusalice'),
    (19, 3, 'Zvučnici', 1, 3, 'zvucnici'),
    (20, 4, 'Mali kućanski aparati', 2, 1, 'mali-kucanski-aparati'),
    (21, 4, 'Kuhinjski aparati', 2, 2, 'kuhinjski-aparati'),
    (22, 4, 'Usisavači', 2, 3, 'usisavaci'),
    (23, 4, 'Aparati za kavu', 2, 4, 'aparati-za-kavu'),
    (24, 5, 'Vrtni alati', 2, 1, 'vrtni-alati'),
    (25, 5, 'Rasvjeta', 2, 2, 'rasvjeta'),
    (26, 5, 'Dekoracije', 2, 3, 'dekoracije'),
    (27, 6, 'Električni alati', 2, 1, 'elektricni-alati'),
    (28, 6, 'Ručni alati', 2, 2, 'rucni-alati'),
    (29, 6, 'Mjerni alati', 2, 3, 'mjerni-alati'),
    (30, 7, 'Fitness', 3, 1, 'fitness'),
    (31, 7, 'Biciklizam', 3, 2, 'biciklizam'),
    (32, 7, 'Planinarenje', 3, 3, 'planinarenje'),
    (33, 7, 'Kampiranje', 3, 4, 'kampiranje'),
    (34, 8, 'Društvene igre', 3, 1, 'drustvene-igre'),
    (35, 8, 'Slagalice', 3, 2, 'slagalice'),
    (36, 8, 'Edukativne igračke', 3, 3, 'edukativne-igracke');

UPDATE Kategorije SET
    GlavnaId = 0, Active = 1, SEOTitle = KateNaziv, KateMP = 1, KateVP = 1,
    IndexPage = CASE WHEN PodkateId = 0 THEN 1 ELSE 0 END,
    KatePopust = 0, Jacina = 0, FilterSuggest = 0, KateTehFilter = 0, Katalog = 0,
    ShowCategory = 1, ShowSubcate = 1, DisableCate = 0;

-- The English rows of the departments and categories, not yet translated.
INSERT INTO KateLevel_Lang (LevelId, LevelNaziv, SEOTitle, Jezik, Active, Prevedeno)
SELECT Id, LevelNaziv, LevelNaziv, 'en', 1, 0 FROM KateLevel;
INSERT INTO Kategorije_Lang (KateId, KateNaziv, SEOTitle, SEOName, Jezik, Active, Prevedeno)
SELECT KateId, KateNaziv, KateNaziv, SEOName, 'en', 1, 0 FROM Kategorije;

INSERT INTO Manufacture (id, GlavnaId, Sifra, Naziv, Link, Otvori, Active, DispOrd, SEOName, CountryId) VALUES
    (1, 0, 'ADT', 'Adria Tech', 'https://adriatech.demo.example', '_blank', 1, 1, 'adria-tech', 24),
    (2, 0, 'TPL', 'Tehnoplus', 'https://tehnoplus.demo.example', '_blank', 1, 2, 'tehnoplus', 68),
    (3, 0, 'NRD', 'Nordlys', 'https://nordlys.demo.example', '_blank', 1, 3, 'nordlys', 54),
    (4, 0, 'MOB', 'Mobilis', 'https://mobilis.demo.example', '_blank', 1, 4, 'mobilis', 40),
    (5, 0, 'KVH', 'Kvarner Home', 'https://kvarnerhome.demo.example', '_blank', 1, 5, 'kvarner-home', 24),
    (6, 0, 'BRK', 'Brod Kitchen', 'https://brodkitchen.demo.example', '_blank', 1, 6, 'brod-kitchen', 24),
    (7, 0, 'ZOA', 'Zelena Oaza', 'https://zelenaoaza.demo.example', '_blank', 1, 7, 'zelena-oaza', 24),
    (8, 0, 'LUM', 'Lumen', 'https://lumen.demo.example', '_blank', 1, 8, 'lumen', 7),
    (9, 0, 'SLA', 'Slavonija Alati', 'https://slavonijaalati.demo.example', '_blank', 1, 9, 'slavonija-alati', 24),
    (10, 0, 'PRC', 'Preciz', 'https://preciz.demo.example', '_blank', 1, 10, 'preciz', 45),
    (11, 0, 'VLB', 'Velebit Outdoor', 'https://velebit.demo.example', '_blank', 1, 11, 'velebit-outdoor', 24),
    (12, 0, 'IGR', 'Igralište', 'https://igraliste.demo.example', '_blank', 1, 12, 'igraliste', 24);

UPDATE Manufacture SET Opcija1 = 0, Opcija2 = 0, Opcija3 = 0, SEOTitle = Naziv;

-- ---------------------------------------------------------------------------
-- Articles
--
-- 336 articles, twelve per subcategory. Per subcategory: the article noun, the base
-- purchase price and two manufacturers. Prices follow the card's rules:
-- PriceMP = Nabavna * (1 + Marza/100) * (1 + Porez/100), PriceVP = Nabavna * (1 + MarzaVP/100).
-- ---------------------------------------------------------------------------

INSERT INTO Artikli (
    sifra, sifra1, artikl, SKU, SeoName, Nabavna, Marza, IznosMarze, Porez, PriceMP, OldMP,
    MarzaVP, IznosMarzeVP, PriceVP, OldVP, Kartice, Redovna, MaxPopust, DostavaNaknada,
    KateId, PodKateId, ManufactureId, Manufacture, Supplier, Modul, VrstaArtikla, VrstaProdaje,
    Skladiste, MinKolicina, Rezervirano, PratiSkladiste, VrijemeIsporuke, Mjera, PakVrsta, PakKol,
    Shipping, DispOrd, Garancija, Status, Varijanta, ImaVarijantu, VP, MP, Akcija, AkcijaVP,
    Izdvajamo, Rasprodaja, Promocija, ZahtjevaRegistraciju, GumbKupi, SakrijCijenu, BackOrder,
    PredNarudzba, UserOffer, Digital, CartListOption, Komplet, ImportNew, Slika, Seo, Download,
    ImaTemplate, ImaOpciju, ImaOpisDodatni, Opcija1, Opcija2, Opcija3, Opcija4, Opcija5, Opcija6,
    Opcija7, Opcija8, Opcija9, Opcija10
)
WITH RECURSIVE
    broj(i) AS (
        SELECT 1
        UNION ALL
        SELECT i + 1 FROM broj WHERE i < 336
    ),
    podkategorija(idx, PodKateId, KateId, Imenica, Osnovica, ManA, ManB, Dostava) AS (
        VALUES
            (1, 9, 1, 'Prijenosno računalo', 520, 1, 2, 2),
            (2, 10, 1, 'Monitor', 140, 2, 1, 2),
            (3, 11, 1, 'Bežična tipkovnica', 22, 1, 2, 1),
            (4, 12, 1, 'Vanjski SSD disk', 60, 2, 1, 1),
            (5, 13, 2, 'Pametni telefon', 230, 4, 1, 1),
            (6, 14, 2, 'Tablet', 160, 4, 2, 2),
            (7, 15, 2, 'Brzi punjač USB-C', 9, 4, 1, 1),
            (8, 16, 2, 'Zaštitna maska', 5, 4, 1, 1),
            (9, 17, 3, 'LED televizor', 330, 3, 2, 3),
            (10, 18, 3, 'Bežične slušalice', 35, 3, 1, 1),
            (11, 19, 3, 'Bluetooth zvučnik', 28, 3, 2, 1),
            (12, 20, 4, 'Električno kuhalo za vodu', 18, 5, 6, 1),
            (13, 21, 4, 'Štapni mikser', 25, 6, 5, 1),
            (14, 22, 4, 'Usisavač bez vrećice', 95, 5, 6, 2),
            (15, 23, 4, 'Aparat za espresso', 120, 6, 5, 2),
            (16, 24, 5, 'Vrtne škare', 12, 7, 9, 1),
            (17, 25, 5, 'LED stolna svjetiljka', 15, 8, 7, 1),
            (18, 26, 5, 'Ukrasna vaza', 9, 8, 7, 2),
            (19, 27, 6, 'Aku bušilica', 65, 9, 10, 1),
            (20, 28, 6, 'Set odvijača', 11, 10, 9, 1),
            (21, 29, 6, 'Laserski daljinomjer', 30, 10, 9, 2),
            (22, 30, 7, 'Podloga za vježbanje', 10, 11, 11, 1),
            (23, 31, 7, 'Biciklistička kaciga', 28, 11, 11, 1),
            (24, 32, 7, 'Planinarski ruksak', 35, 11, 11, 2),
            (25, 33, 7, 'Šator za dvije osobe', 55, 11, 11, 3),
            (26, 34, 8, 'Društvena igra', 14, 12, 12, 1),
            (27, 35, 8, 'Slagalica 1000 dijelova', 8, 12, 12, 1),
            (28, 36, 8, 'Edukativni set', 16, 12, 12, 2)
    ),
    model(idx, Oznaka) AS (
        VALUES (0, 'Classic'), (1, 'Pro'), (2, 'Lite'), (3, 'Max'), (4, 'Plus'), (5, 'Eco'),
               (6, 'Smart'), (7, 'Mini'), (8, 'Ultra'), (9, 'Studio'), (10, 'Sport'), (11, 'Prime')
    ),
    stavka AS (
        SELECT
            b.i,
            p.PodKateId, p.KateId, p.Dostava,
            m.id AS ManId, m.Sifra AS ManSifra,
            p.Imenica || ' ' || m.Naziv || ' ' || mo.Oznaka || ' ' || (100 + (b.i * 37) % 900) AS Naziv,
            round(p.Osnovica * (0.7 + ((b.i * 37) % 61) / 100.0), 2) AS Nabavna,
            20 + (b.i % 4) * 5 AS Marza,
            10 + (b.i % 3) * 5 AS MarzaVP,
            25 AS Porez
        FROM broj b
        JOIN podkategorija p ON p.idx = (b.i - 1) % 28 + 1
        JOIN model mo ON mo.idx = (b.i - 1) / 28
        JOIN Manufacture m ON m.id = CASE WHEN ((b.i - 1) / 28) % 2 = 0 THEN p.ManA ELSE p.ManB END
    ),
    cijena AS (
        SELECT s.*,
               round(s.Nabavna * (1 + s.Marza / 100.0) * (1 + s.Porez / 100.0), 2) AS PriceMP,
               round(s.Nabavna * (1 + s.MarzaVP / 100.0), 2) AS PriceVP
        FROM stavka s
    )
SELECT
    'A' || printf('%05d', i), 'A' || printf('%05d', i), Naziv, ManSifra || '-' || printf('%05d', i),
    lower(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(
        Naziv, 'š', 's'), 'Š', 's'), 'č', 'c'), 'Č', 'c'), 'ć', 'c'), 'Ć', 'c'), 'ž', 'z'), 'Ž', 'z'),
        'đ', 'd'), 'Đ', 'd'), ' ', '-')),
    Nabavna, Marza, round(Nabavna * Marza / 100.0, 2), Porez, PriceMP, 0,
    MarzaVP, round(PriceVP - Nabavna, 2), PriceVP, 0, PriceMP, PriceMP, 0, 0,
    KateId, PodKateId, ManId, ManSifra, CASE WHEN KateId <= 3 THEN 1 WHEN KateId <= 5 THEN 2 ELSE 3 END, 1, 1, 1,
    CASE WHEN i % 9 = 0 THEN 0 ELSE (i * 17) % 48 + 1 END,
    CASE WHEN i % 5 = 0 THEN 2 ELSE 0 END, 0, 2, Dostava, 1, 1, 1,
    0, i, CASE WHEN KateId <= 4 THEN 24 ELSE 12 END,
    CASE WHEN i % 12 = 0 THEN 0 ELSE 1 END, 0, 0, 1, 1,   -- Status: most articles are on sale
    CASE WHEN i % 15 = 0 THEN 1 ELSE 0 END, 0,
    CASE WHEN i % 11 = 0 THEN 1 ELSE 0 END, CASE WHEN i % 23 = 0 THEN 1 ELSE 0 END, 0, 0, 1, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0
FROM cijena
ORDER BY i;

INSERT INTO Opisi (sifra, opis, ostalo)
SELECT a.sifra,
       '<p><strong>' || a.artikl || '</strong></p><p>Kvalitetan izbor iz kategorije ' || k.KateNaziv
           || '. Jamstvo ' || a.Garancija || ' mjeseci, isporuka iz vlastitog skladišta.</p>',
       ''
FROM Artikli a
JOIN Kategorije k ON k.KateId = a.PodKateId
ORDER BY a.id;

INSERT INTO SEO (sifra, ArtiklId, TitleTag, Keywords, Description, Tagovi)
SELECT a.sifra, a.id, a.artikl, lower(k.KateNaziv) || ', ' || lower(m.Naziv),
       a.artikl || ' po cijeni od ' || printf('%.2f', a.PriceMP) || ' EUR u Demo trgovini.', ''
FROM Artikli a
JOIN Kategorije k ON k.KateId = a.PodKateId
JOIN Manufacture m ON m.id = a.ManufactureId
ORDER BY a.id;

-- English names, descriptions and SEO data of the articles.
INSERT INTO Artikli_Lang (Sifra, Jezik, Prevedeno, Artikl, SEOName)
WITH imenica(idx, Hr, En) AS (
        VALUES
            (1, 'Prijenosno računalo', 'Laptop'),
            (2, 'Monitor', 'Monitor'),
            (3, 'Bežična tipkovnica', 'Wireless keyboard'),
            (4, 'Vanjski SSD disk', 'External SSD'),
            (5, 'Pametni telefon', 'Smartphone'),
            (6, 'Tablet', 'Tablet'),
            (7, 'Brzi punjač USB-C', 'USB-C fast charger'),
            (8, 'Zaštitna maska', 'Protective case'),
            (9, 'LED televizor', 'LED TV'),
            (10, 'Bežične slušalice', 'Wireless headphones'),
            (11, 'Bluetooth zvučnik', 'Bluetooth speaker'),
            (12, 'Električno kuhalo za vodu', 'Electric kettle'),
            (13, 'Štapni mikser', 'Hand blender'),
            (14, 'Usisavač bez vrećice', 'Bagless vacuum cleaner'),
            (15, 'Aparat za espresso', 'Espresso machine'),
            (16, 'Vrtne škare', 'Garden shears'),
            (17, 'LED stolna svjetiljka', 'LED desk lamp'),
            (18, 'Ukrasna vaza', 'Decorative vase'),
            (19, 'Aku bušilica', 'Cordless drill'),
            (20, 'Set odvijača', 'Screwdriver set'),
            (21, 'Laserski daljinomjer', 'Laser distance meter'),
            (22, 'Podloga za vježbanje', 'Exercise mat'),
            (23, 'Biciklistička kaciga', 'Bicycle helmet'),
            (24, 'Planinarski ruksak', 'Hiking backpack'),
            (25, 'Šator za dvije osobe', 'Two-person tent'),
            (26, 'Društvena igra', 'Board game'),
            (27, 'Slagalica 1000 dijelova', '1000-piece puzzle'),
            (28, 'Edukativni set', 'Educational set')
    ),
    prijevod AS (
        SELECT a.sifra, a.id, i.En || substr(a.artikl, length(i.Hr) + 1) AS Naziv
        FROM Artikli a
        JOIN imenica i ON i.idx = (CAST(substr(a.sifra, 2) AS INTEGER) - 1) % 28 + 1
    )
SELECT sifra, 'en', 1, Naziv, lower(replace(Naziv, ' ', '-'))
FROM prijevod
ORDER BY id;

INSERT INTO Opisi_Lang (sifra, Jezik, Prevedeno, opis, ostalo)
SELECT l.Sifra, 'en', 1,
       '<p><strong>' || l.Artikl || '</strong></p><p>A quality choice with a ' || a.Garancija
           || '-month warranty, shipped from our own warehouse.</p>',
       ''
FROM Artikli_Lang l
JOIN Artikli a ON a.sifra = l.Sifra
ORDER BY a.id;

INSERT INTO SEO_Lang (sifra, Jezik, Prevedeno, TitleTag, Keywords, Description, Tagovi)
SELECT l.Sifra, 'en', 1, l.Artikl, '', l.Artikl || ' for ' || printf('%.2f', a.PriceMP) || ' EUR in the Demo shop.', ''
FROM Artikli_Lang l
JOIN Artikli a ON a.sifra = l.Sifra
ORDER BY a.id;

-- ---------------------------------------------------------------------------
-- Ribbon commands with their default rights (Idg = help-context number).
-- Idp: 1 "Parametri programa", 2 "Internet trgovina", 3 "Dodatni alati", 4 "Informacije",
-- 0 the menus of the quick-access toolbar. Commands that also need an administrator
-- get no rights by default, the others entry, add and change.
-- ---------------------------------------------------------------------------

INSERT INTO Menu (Idg, Idp, Naziv, Ulaz, Dodaj, Izmjeni, Obrisi) VALUES
    (43, 1, 'Podaci o tvrtki', 0, 0, 0, 0),
    (4, 1, 'Parametri trgovine', 0, 0, 0, 0),
    (15, 1, 'Prijevod', 1, 1, 1, 0),
    (1, 1, 'Administracija korisnika', 0, 0, 0, 0),
    (5, 2, 'Kontrolna ploča', 1, 1, 1, 0),
    (28, 2, 'Pregled artikla', 1, 1, 1, 0),
    (29, 2, 'Kategorije', 1, 1, 1, 0),
    (51, 2, 'Stickers', 1, 1, 1, 0),
    (30, 2, 'Proizvođači', 1, 1, 1, 0),
    (55, 2, 'Sekcije', 1, 1, 1, 0),
    (31, 2, 'Dobavljači', 1, 1, 1, 0),
    (32, 2, 'Reklame', 1, 1, 1, 0),
    (18, 2, 'Bonovi', 1, 1, 1, 0),
    (3, 2, 'Korisnici', 1, 1, 1, 0),
    (2, 2, 'Narudžbe', 1, 1, 1, 0),
    (34, 3, 'Uredi ispis', 0, 0, 0, 0),
    (12, 3, 'FTP Client', 0, 0, 0, 0),
    (35, 3, 'Redirekcije', 1, 1, 1, 0),
    (36, 3, 'Web Script', 1, 1, 1, 0),
    (11, 3, 'Recenzije', 1, 1, 1, 0),
    (38, 3, 'Datoteke', 1, 1, 1, 0),
    (9, 3, 'Upiti za proizvod', 1, 1, 1, 0),
    (50, 3, 'Upiti za ponudu', 1, 1, 1, 0),
    (40, 3, 'News ticker', 1, 1, 1, 0),
    (7, 3, 'Rabati', 1, 1, 1, 0),
    (8, 3, 'MP Popusti', 1, 1, 1, 0),
    (41, 3, 'Lokacije', 1, 1, 1, 0),
    (52, 4, 'Informacije o artiklima', 1, 1, 1, 0),
    (23, 4, 'Parametri', 1, 1, 1, 0),
    (24, 4, 'Newsletter korisnici', 1, 1, 1, 0),
    (42, 4, 'Alarm', 1, 1, 1, 0),
    (25, 4, 'Pregled pretraživanja', 1, 1, 1, 0),
    (47, 4, 'Promo Landing Page', 1, 1, 1, 0),
    (48, 4, 'Poklon artikli', 1, 1, 1, 0),
    (49, 4, 'Galerija', 1, 1, 1, 0),
    (53, 4, 'Email template', 1, 1, 1, 0),
    (56, 4, 'AI asistent', 1, 1, 1, 0),
    (26, 4, 'Kreiranje izvještaja', 1, 1, 1, 0),
    (45, 0, 'Export artikla', 1, 1, 1, 0),
    (46, 0, 'Import podataka', 1, 1, 1, 0);

-- ---------------------------------------------------------------------------
-- Payment and delivery
-- ---------------------------------------------------------------------------

INSERT INTO PlacanjeOnline (id, Naziv) VALUES
    (1, 'Internetska naplata karticama');

INSERT INTO Placanje (id, Naziv, PopustPosto, DodatnaNaknada, MinIznos, MaxIznos, online, AccountPayments, Kartice,
                      Pouzecem, Active, MP, VP, Ord, BarCode2D, TokenCard, Opcija1, Opcija2, Opcija3, Napomena,
                      NapomenaNarudzba, Oznaka) VALUES
    (1, 'Virmansko plaćanje', 3, 0, 0, 0, 0, 'EUR', 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0,
     'Uplatu izvršite prema podacima s ponude. Narudžbu šaljemo po primitku uplate.',
     'Molimo uplatite iznos narudžbe na IBAN HR1210010051863000160, poziv na broj: broj narudžbe.', 'VIR'),
    (2, 'Kartično plaćanje', 0, 0, 0, 0, 1, 'EUR', 1, 0, 1, 1, 0, 2, 0, 0, 0, 0, 0,
     'Plaćanje karticom na sigurnoj stranici banke.', 'Narudžba je plaćena karticom.', 'KAR'),
    (3, 'Plaćanje pouzećem', 0, 1.5, 0, 1000, 0, 'EUR', 0, 1, 1, 1, 0, 3, 0, 0, 0, 0, 0,
     'Iznos narudžbe plaćate dostavljaču pri preuzimanju paketa.', 'Plaćanje pouzećem.', 'POU');

INSERT INTO PlacanjeKartice (id, Naziv, Active, MinIznos, MaxIznos, Koeficijent, TrosakObrade, Opis, Oznaka, PlacanjeId, Popust) VALUES
    (1, 'Visa', 1, 0, 0, 0, 0, 'Jednokratno ili na rate.', 'VISA', 2, 0),
    (2, 'Mastercard', 1, 0, 0, 0, 0, 'Jednokratno ili na rate.', 'MC', 2, 0);

INSERT INTO PlacanjeRate (Kartica, BrojRata, Active, Kamata, Popust) VALUES
    (1, 3, 1, 0, 0),
    (1, 6, 1, 0, 0),
    (2, 12, 1, 0, 0);

INSERT INTO Dostava (id, Naziv, Iznos, Tezina, TezinaCheck, Ord, MP, VP, Active, BesplatnaDostava, OsobnoPreuzimanje,
                     Paketomat, Opcija1, Opcija2, Opcija3, CountryId, DostavaPlacanjeId, Napomena, NapomenaNarudzba) VALUES
    (1, 'Dostava kurirskom službom', 4.99, 30, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 24, '1,2,3',
     'Dostava na kućnu adresu u roku od 1 do 3 radna dana.', 'Paket šaljemo kurirskom službom.'),
    (2, 'Osobno preuzimanje', 0, 0, 0, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 24, '1,2',
     'Preuzimanje u poslovnici, Primjerna ulica 12, Zagreb.', 'Narudžbu preuzimate u poslovnici.'),
    (3, 'Dostava u paketomat', 3.49, 20, 1, 3, 1, 0, 1, 0, 0, 1, 0, 0, 0, 24, '1,2',
     'Paket preuzimate u odabranom paketomatu.', 'Paket šaljemo u paketomat.');

INSERT INTO OrderOpcije (id, Naziv, Price, Active) VALUES
    (1, 'Poklon pakiranje', 2, 1);

-- ---------------------------------------------------------------------------
-- Customers and their orders
-- ---------------------------------------------------------------------------

INSERT INTO KorisniciGrupa (id, Naziv) VALUES
    (1, 'Novi korisnici'),
    (2, 'Veleprodaja');

INSERT INTO RabatiGrupa (id, Naziv) VALUES
    (1, 'Partneri');

INSERT INTO OrderStatus (id, Naziv, BojaStr, WebNaziv, ValidOrder, ValidSend, Template) VALUES
    (1, 'Nova narudžba', '#2E86DE', 'Zaprimljena', 1, 1, ''),
    (2, 'Plaćena', '#27AE60', 'Plaćena', 1, 1, ''),
    (3, 'U obradi', '#F39C12', 'U obradi', 1, 0, ''),
    (4, 'Poslana', '#8E44AD', 'Poslana', 1, 1, ''),
    (5, 'Isporučena', '#16A085', 'Isporučena', 1, 1, ''),
    (6, 'Na čekanju', '#7F8C8D', 'Na čekanju', 1, 0, ''),
    (7, 'Otkazana', '#C0392B', 'Otkazana', 0, 1, '');

-- No passwords: web logins are created through the web shop.
INSERT INTO Korisnici (id, User_Id, UserName, Email, LockoutEnabled, PuniNaziv, Prezime, Ime, Adresa, Mjesto, Posta,
                       Tel, Mobi, Tvrtka, Maticni, Popust, RabatnaGrupa, Grupa, Active, Vip, CustomerGUID, RegDate,
                       CountryId, Newsletter, Points, ReferralPoints, ReferralCode, Quick, LastLogin, Logins,
                       PriceList, Admin, Opcija1, Opcija2, Opcija3, Prioritet, FreeShipping, FreeShippingCheck,
                       MinOrder, MinOrderCheck) VALUES
    (1, '0b6f3c7e-5a41-4d2b-9c1e-3f1a2b7d9e01', 'ivana.kovacevic@demo.example', 'ivana.kovacevic@demo.example', 1,
     'Kovačević Ivana', 'Kovačević', 'Ivana', 'Ilica 45', 'Zagreb', '10000', '+385 1 555 0201', '+385 91 555 0201', '',
     '', 0, 0, 1, 0, 0, '8d2e4f10-1b3c-4a5d-8e6f-7a8b9c0d1e01', strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-200 days'),
     24, 1, 12, 0, 'IVKO2041', 0, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-2 days'), 14, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0),
    (2, '1c7a4d8f-6b52-4e3c-8d2f-4a2b3c8e0f02', 'marko.babic@demo.example', 'marko.babic@demo.example', 1,
     'Babić Marko', 'Babić', 'Marko', 'Poljička cesta 18', 'Split', '21000', '+385 21 555 0302', '+385 98 555 0302', '',
     '', 0, 0, 1, 0, 1, '9e3f5a21-2c4d-4b6e-9f7a-8b9c0d1e2f02', strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-120 days'),
     24, 0, 30, 5, 'MABA7310', 0, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-10 days'), 6, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0),
    (3, '2d8b5e9a-7c63-4f4d-9e3a-5b3c4d9f1a03', 'petra.novak@demo.example', 'petra.novak@demo.example', 1,
     'Novak Petra', 'Novak', 'Petra', 'Europska avenija 7', 'Osijek', '31000', '+385 31 555 0403', '+385 95 555 0403', '',
     '', 0, 0, 1, 0, 0, 'af4a6b32-3d5e-4c7f-8a8b-9c0d1e2f3a03', strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-30 days'),
     24, 1, 0, 0, 'PENO5521', 0, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-30 days'), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    (4, '3e9c6f0b-8d74-4a5e-8f4b-6c4d5e0a2b04', 'nabava@tehnoservis.demo.example', 'nabava@tehnoservis.demo.example', 1,
     'Tehno servis d.o.o.', 'Horvat', 'Luka', 'Zagrebačka 120', 'Varaždin', '42000', '+385 42 555 0504', '+385 99 555 0504',
     'Tehno servis d.o.o.', '44444444446', 5, 1, 2, 1, 0, 'b05b7c43-4e6f-4d80-9b9c-0d1e2f3a4b04',
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-400 days'), 24, 0, 0, 0, 'TESE9034', 0,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-5 days'), 42, 1, 0, 0, 0, 0, 3, 0, 0, 100, 1);

UPDATE Korisnici SET PDVBroj = 'HR' || Maticni WHERE Maticni <> '';
UPDATE Korisnici SET DIme = Ime, DPrezime = Prezime, DAdresa = Adresa, DMjesto = Mjesto, DPosta = Posta, DTel = Tel,
                     DTvrtka = Tvrtka;

INSERT INTO Korisnici_Email (Email, Active, KorisnikId) VALUES
    ('racunovodstvo@tehnoservis.demo.example', 1, 4);

-- Fourteen orders of the last year, every status among them; the lines take the articles'
-- current retail prices.
INSERT INTO OrderHead (id, OrderGUID, KorisnikGUID, KorisnikId, Datum, Status, Canceled, CanceledDate, Shipped,
                       ShippedDate, DostavaId, DostavaNaziv, Dostava, PlacanjeId, PlacanjeNaziv, PlacanjePopust,
                       OpcijaId, OpcijaNaziv, Opcija, Bon, BonCode, Points, CustomerPopust, Napomena, CarrierNote,
                       WholeSale, GroupOn, TipRacuna, Digital, Rate, Kartica, KarticaNaziv, Tecaj, WebOrder, Jezik,
                       OrderLink, Carrier, CarrierSlip, Opcija1, Opcija2, Opcija3, Opcija4, Opcija5, naruceno,
                       Prioritet, EmailSend, EmailSendDate, DodatnaNaknada, TrgovinaNaziv) VALUES
    (1, 'c16c8d54-5f70-4e91-8cad-1e2f3a4b5c01', '8d2e4f10-1b3c-4a5d-8e6f-7a8b9c0d1e01', 1,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-1 days'), 1, 0, NULL, 0, NULL,
     1, 'Dostava kurirskom službom', 4.99, 2, 'Kartično plaćanje', 0, 0, '', 0, 0, '', 0, 0,
     'Molim dostavu nakon 16 sati.', '', 0, 0, 0, 0, 0, 1, 'Visa', 1, 1, 'hr',
     'k7Qm2xP9aR', '', '', 0, 0, 0, 0, 0, 0, 0, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-1 days'), 0,
     'Demo trgovina'),
    (2, 'd27d9e65-6a81-4fa2-9dbe-2f3a4b5c6d02', '9e3f5a21-2c4d-4b6e-9f7a-8b9c0d1e2f02', 2,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-6 days'), 3, 0, NULL, 0, NULL,
     3, 'Dostava u paketomat', 3.49, 1, 'Virmansko plaćanje', 3, 1, 'Poklon pakiranje', 2, 0, '', 0, 0,
     '', '', 0, 0, 0, 0, 0, 0, '', 1, 1, 'hr',
     'B4nT8vL2wE', '', '', 0, 0, 0, 0, 0, 0, 1, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-6 days'), 0,
     'Demo trgovina'),
    (3, 'e38eaf76-7b92-40b3-8ecf-3a4b5c6d7e03', 'b05b7c43-4e6f-4d80-9b9c-0d1e2f3a4b04', 4,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-20 days'), 5, 0, NULL, 1,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-17 days'),
     1, 'Dostava kurirskom službom', 0, 1, 'Virmansko plaćanje', 0, 0, '', 0, 0, '', 0, 0,
     '', 'Plaćanje u roku od 15 dana.', 1, 0, 1, 0, 0, 0, '', 1, 1, 'hr',
     'Xr5Nc3Hq7Z', 'Brza pošta d.o.o.', 'BP1234567HR', 0, 0, 0, 0, 0, 1, 2, 1,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-20 days'), 0, 'Demo trgovina'),
    (4, 'f49fb087-8ca3-41c4-9fd0-4b5c6d7e8f04', '8d2e4f10-1b3c-4a5d-8e6f-7a8b9c0d1e01', 1,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-45 days'), 7, 1,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-44 days'), 0, NULL,
     2, 'Osobno preuzimanje', 0, 3, 'Plaćanje pouzećem', 0, 0, '', 0, 0, '', 0, 0,
     'Predomislila sam se, molim otkazivanje.', '', 0, 0, 0, 0, 0, 0, '', 1, 1, 'hr',
     'Jw6Ds9Fk1M', '', '', 0, 0, 0, 0, 0, 0, 0, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-45 days'), 1.5,
     'Demo trgovina'),
    (5, '0a1b2c3d-9e8f-4a01-8b02-5c6d7e8f9005', 'af4a6b32-3d5e-4c7f-8a8b-9c0d1e2f3a03', 3,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-2 days'), 2, 0, NULL, 0, NULL,
     1, 'Dostava kurirskom službom', 0, 2, 'Kartično plaćanje', 0, 0, '', 0, 0, '', 0, 0,
     '', '', 0, 0, 0, 1, 0, 1, 'Mastercard', 1, 1, '',
     'Pq4Zt7Wm2C', '', '', 0, 0, 0, 0, 0, 0, 0, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-2 days'), 0,
     'Demo trgovina'),
    (6, '1b2c3d4e-0f9a-4b12-9c13-6d7e8f9a0106', '9e3f5a21-2c4d-4b6e-9f7a-8b9c0d1e2f02', 2,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-9 days'), 4, 0, NULL, 0, NULL,
     1, 'Dostava kurirskom službom', 4.99, 1, 'Virmansko plaćanje', 3, 0, '', 0, 0, '', 0, 0,
     '', '', 0, 0, 0, 0, 0, 0, '', 1, 1, 'hr',
     'Hd8Rk3Ny6V', 'Brza pošta d.o.o.', 'BP7654321HR', 0, 0, 0, 0, 0, 0, 0, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-9 days'), 0,
     'Demo trgovina'),
    (7, '2c3d4e5f-1a0b-4c23-8d24-7e8f9a0b1207', '8d2e4f10-1b3c-4a5d-8e6f-7a8b9c0d1e01', 1,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-14 days'), 6, 0, NULL, 0, NULL,
     2, 'Osobno preuzimanje', 0, 3, 'Plaćanje pouzećem', 0, 0, '', 0, 0, '', 0, 0,
     'Poklon za rođendan, molim ne stavljati račun u paket.', '', 0, 0, 0, 0, 0, 0, '', 1, 1, 'hr',
     'Vn2Ge9Lc4T', '', '', 0, 0, 0, 0, 0, 0, 1, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-14 days'), 0,
     'Demo trgovina'),
    (8, '3d4e5f6a-2b1c-4d34-9e35-8f9a0b1c2308', 'af4a6b32-3d5e-4c7f-8a8b-9c0d1e2f3a03', 3,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-3 days'), 1, 0, NULL, 0, NULL,
     1, 'Dostava kurirskom službom', 4.99, 2, 'Kartično plaćanje', 0, 0, '', 0, 5, 'GRUPNA5', 0, 0,
     '', '', 0, 1, 0, 0, 0, 1, 'Visa', 1, 1, 'hr',
     'Tf5Yb8Qs1K', '', '', 0, 0, 0, 0, 0, 0, 0, 0, NULL, 0,
     'Demo trgovina'),
    (9, '4e5f6a7b-3c2d-4e45-8f46-9a0b1c2d3409', '8d2e4f10-1b3c-4a5d-8e6f-7a8b9c0d1e01', 1,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-75 days'), 5, 0, NULL, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-72 days'),
     1, 'Dostava kurirskom službom', 4.99, 2, 'Kartično plaćanje', 0, 0, '', 0, 0, '', 0, 0,
     '', '', 0, 0, 0, 1, 0, 1, 'Visa', 1, 1, 'hr',
     'Mx3Jd6Rw9P', 'Brza pošta d.o.o.', 'BP1122334HR', 0, 0, 0, 0, 0, 0, 0, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-75 days'), 0,
     'Demo trgovina'),
    (10, '5f6a7b8c-4d3e-4f56-9a57-0b1c2d3e4510', 'b05b7c43-4e6f-4d80-9b9c-0d1e2f3a4b04', 4,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-100 days'), 2, 0, NULL, 0, NULL,
     1, 'Dostava kurirskom službom', 0, 1, 'Virmansko plaćanje', 0, 0, '', 0, 0, '', 0, 0,
     '', 'Plaćanje u roku od 15 dana.', 1, 0, 1, 0, 0, 0, '', 1, 1, 'hr',
     'Cs7Uh2Fz5N', '', '', 0, 0, 0, 0, 0, 1, 2, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-100 days'), 0,
     'Demo trgovina'),
    (11, '6a7b8c9d-5e4f-4a67-8b68-1c2d3e4f5611', '9e3f5a21-2c4d-4b6e-9f7a-8b9c0d1e2f02', 2,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-160 days'), 7, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-159 days'), 0, NULL,
     3, 'Dostava u paketomat', 3.49, 3, 'Plaćanje pouzećem', 0, 0, '', 0, 0, '', 0, 0,
     'Ipak ne trebam, hvala.', '', 0, 0, 0, 0, 0, 0, '', 1, 1, 'hr',
     'Lw9Ea4Gp7B', '', '', 0, 0, 0, 0, 0, 0, 0, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-160 days'), 0,
     'Demo trgovina'),
    (12, '7b8c9d0e-6f5a-4b78-9c79-2d3e4f5a6712', '9e3f5a21-2c4d-4b6e-9f7a-8b9c0d1e2f02', 2,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-240 days'), 5, 0, NULL, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-236 days'),
     1, 'Dostava kurirskom službom', 4.99, 2, 'Kartično plaćanje', 0, 1, 'Poklon pakiranje', 2, 0, '', 0, 0,
     '', '', 0, 0, 0, 0, 0, 1, 'Maestro', 1, 1, 'en',
     'Rk6Wc1Hv3S', 'Brza pošta d.o.o.', 'BP9988776HR', 0, 0, 0, 0, 0, 0, 0, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-240 days'), 0,
     'Demo trgovina'),
    (13, '8c9d0e1f-7a6b-4c89-8d8a-3e4f5a6b7813', 'af4a6b32-3d5e-4c7f-8a8b-9c0d1e2f3a03', 3,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-320 days'), 5, 0, NULL, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-316 days'),
     3, 'Dostava u paketomat', 3.49, 1, 'Virmansko plaćanje', 3, 0, '', 0, 0, '', 0, 0,
     '', '', 0, 0, 0, 0, 0, 0, '', 1, 1, 'hr',
     'Yq8Nf5Ta2J', '', '', 0, 0, 0, 0, 0, 0, 0, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-320 days'), 0,
     'Demo trgovina'),
    (14, '9d0e1f2a-8b7c-4d9a-9e9b-4f5a6b7c8914', '8d2e4f10-1b3c-4a5d-8e6f-7a8b9c0d1e01', 1,
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-4 days'), 3, 0, NULL, 0, NULL,
     1, 'Dostava kurirskom službom', 4.99, 2, 'Kartično plaćanje', 0, 0, '', 0, 0, '', 0, 0,
     '', '', 0, 0, 0, 0, 0, 1, 'Visa', 1, 1, 'hr',
     'Gb1Xm7Kr4D', '', '', 0, 0, 0, 0, 0, 0, 2, 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-4 days'), 0,
     'Demo trgovina');

-- The order's copy of the customer's data and the customer's discount.
UPDATE OrderHead SET
    PuniNaziv = (SELECT k.PuniNaziv FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    Ime = (SELECT k.Ime FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    Prezime = (SELECT k.Prezime FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    Tvrtka = (SELECT k.Tvrtka FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    Adresa = (SELECT k.Adresa FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    Posta = (SELECT k.Posta FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    Mjesto = (SELECT k.Mjesto FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    Tel = (SELECT k.Tel FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    Email = (SELECT k.Email FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    Maticni = (SELECT k.Maticni FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    DIme = (SELECT k.DIme FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    DPrezime = (SELECT k.DPrezime FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    DTvrtka = (SELECT k.DTvrtka FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    DAdresa = (SELECT k.DAdresa FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    DPosta = (SELECT k.DPosta FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    DMjesto = (SELECT k.DMjesto FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    DTel = (SELECT k.DTel FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    DDrzava = 'Hrvatska',
    Country = 'Hrvatska',
    Popust = (SELECT k.Popust FROM Korisnici k WHERE k.id = OrderHead.KorisnikId),
    NazivGrupe = (SELECT g.Naziv FROM Korisnici k JOIN KorisniciGrupa g ON g.id = k.Grupa WHERE k.id = OrderHead.KorisnikId);

-- Order lines: (order, article code, quantity, discount percent).
INSERT INTO OrderItem (OrderId, OrderGUID, KorisnikId, Sifra, Artikl, OpcijeNaziv, Price, Kolicina, Popust, PopustIznos,
                       PorezPosto, PorezOsnovica, PorezIznos, IznosValuta, Ukupno, Created, WholeSale, Delivered,
                       VrstaArtikla, RealPrice, SumPopust, Komplet, Download, Active, Supplier, Digital, PakTezina,
                       RazlikaPosto, IznosRabataKn, UkupnoRealPrice, Gift, Admin, Napomena, MjeraId,
                       VrstaPlacanjaPopust, VrstaPlacanjaIznos)
WITH stavka(OrderId, Sifra, Kolicina, Popust) AS (
    VALUES (1, 'A00005', 1, 0), (1, 'A00008', 2, 0), (1, 'A00007', 1, 0),
           (2, 'A00012', 1, 0), (2, 'A00023', 1, 0),
           (3, 'A00019', 4, 5), (3, 'A00020', 6, 5), (3, 'A00021', 2, 5),
           (4, 'A00010', 1, 0),
           (5, 'A00041', 1, 0), (5, 'A00030', 1, 0),
           (6, 'A00002', 1, 0), (6, 'A00015', 2, 0),
           (7, 'A00050', 1, 0), (7, 'A00026', 1, 100),
           (8, 'A00060', 2, 0),
           (9, 'A00070', 1, 0), (9, 'A00031', 1, 0),
           (10, 'A00100', 10, 5), (10, 'A00101', 5, 5), (10, 'A00120', 3, 5),
           (11, 'A00130', 1, 0),
           (12, 'A00140', 1, 0), (12, 'A00150', 2, 0),
           (13, 'A00160', 1, 0),
           (14, 'A00170', 1, 0), (14, 'A00008', 1, 0)
),
cijena AS (
    SELECT s.OrderId, s.Kolicina, s.Popust, a.*,
           a.PriceMP AS Cijena,
           h.OrderGUID AS OrderGUID, h.KorisnikId AS KorisnikId, h.WholeSale AS Vele, h.Datum AS Datum
    FROM stavka s
    JOIN Artikli a ON a.sifra = s.Sifra
    JOIN OrderHead h ON h.id = s.OrderId
),
iznos AS (
    SELECT c.*, round(c.Cijena * c.Kolicina * (1 - c.Popust / 100.0), 2) AS Iznos FROM cijena c
)
SELECT OrderId, OrderGUID, KorisnikId, sifra, artikl, '', Cijena, Kolicina, Popust,
       round(Cijena * Kolicina - Iznos, 2), Porez, round(Iznos / (1 + Porez / 100.0), 2),
       round(Iznos - Iznos / (1 + Porez / 100.0), 2), Iznos, Iznos, Datum, Vele, 0,
       VrstaArtikla, Cijena, round(Cijena * Kolicina - Iznos, 2), 0, 0, 1, Supplier, 0, 0,
       0, 0, round(Cijena * Kolicina, 2), 0, 0,
       CASE WHEN sifra = 'A00008' THEN 'Molim crnu boju.' ELSE '' END, Mjera, 0, 0
FROM iznos
ORDER BY OrderId, sifra;

-- A gift line (free of charge), downloadable lines of an open and of a delivered order (the
-- delivered one has its code) and the delivered orders' lines delivered.
UPDATE OrderItem SET Gift = 1 WHERE OrderId = 7 AND Sifra = 'A00026';
UPDATE OrderItem SET Download = 1, Digital = 1, Active = 1, DownNum = 5, Preuzeto = 0,
    StopDate = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '+28 days')
WHERE OrderId = 5 AND Sifra = 'A00030';
UPDATE OrderItem SET Download = 1, Digital = 1, Active = 1, DownNum = 5, Preuzeto = 2,
    StopDate = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '+20 days'),
    Code = 'Q7K2M9X4T1B8R5W3N6C0J2H7D4F9L1P8S5V3Z6G0'
WHERE OrderId = 9 AND Sifra = 'A00031';
UPDATE OrderItem SET Delivered = 1 WHERE OrderId IN (SELECT id FROM OrderHead WHERE Shipped = 1);

UPDATE OrderHead SET
    Ukupno = (SELECT round(sum(i.Ukupno), 2) FROM OrderItem i WHERE i.OrderId = OrderHead.id),
    PorezOsnovica = (SELECT round(sum(i.PorezOsnovica), 2) FROM OrderItem i WHERE i.OrderId = OrderHead.id),
    PorezIznos = (SELECT round(sum(i.PorezIznos), 2) FROM OrderItem i WHERE i.OrderId = OrderHead.id),
    UkupnaTezina = 0;

-- The payment method's discount.
UPDATE OrderHead SET PlacanjeIznos = round(Ukupno * PlacanjePopust / 100.0, 2);

UPDATE OrderHead SET
    SveUkupno = round(Ukupno - CustomerPopust - PlacanjeIznos - Bon + Dostava + Opcija + DodatnaNaknada, 2),
    InfoIznosValuta = printf('%.2f EUR', Ukupno - CustomerPopust - PlacanjeIznos - Bon + Dostava + Opcija + DodatnaNaknada);

INSERT INTO UserPoints (KorisnikId, Grupa, GrupaNaziv, Code, Points, OrderId, DCreated) VALUES
    (4, 1, 'Narudžba', '', 0, 3, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-17 days'));
-- Delivered retail orders earned a point per whole 10 of their total.
INSERT INTO UserPoints (KorisnikId, Grupa, GrupaNaziv, Code, Points, OrderId, DCreated)
SELECT KorisnikId, 1, 'Narudžba', '', CAST(SveUkupno / 10 AS INTEGER), id, ShippedDate
FROM OrderHead WHERE Shipped = 1 AND WholeSale = 0 ORDER BY id;

-- An invoice issued and uploaded; an invoice of a delivered order not uploaded yet.
UPDATE OrderHead SET Invoice = 'WEB-6', InvoiceDate = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-8 days'),
    Account = '{' || upper(OrderGUID) || '}.pdf'
WHERE id = 6;
UPDATE OrderHead SET Invoice = 'WEB-9', InvoiceDate = ShippedDate WHERE id = 9;

-- The statuses' and the option's names in both languages of the shop.
INSERT INTO OrderStatus_Lang (OrderStatusId, Naziv, WebNaziv, Jezik)
SELECT id, Naziv, WebNaziv, 'hr' FROM OrderStatus ORDER BY id;
INSERT INTO OrderStatus_Lang (OrderStatusId, Naziv, WebNaziv, Jezik) VALUES
    (1, 'New order', 'Received', 'en'),
    (2, 'Paid', 'Paid', 'en'),
    (3, 'Processing', 'Processing', 'en'),
    (4, 'Sent', 'Sent', 'en'),
    (5, 'Delivered', 'Delivered', 'en'),
    (6, 'On hold', 'On hold', 'en'),
    (7, 'Cancelled', 'Cancelled', 'en');
INSERT INTO OrderOpcije_Lang (Naziv, Price, Active, OrderOpcijeId, Jezik, Prevedeno) VALUES
    ('Poklon pakiranje', 2, 1, 1, 'hr', 0),
    ('Gift wrapping', 2, 1, 1, 'en', 1);

-- The order list's own procedure and report.
INSERT INTO CustomProc (Naziv, Procedura, Active, Grupa, FrPrint, Program, Param) VALUES
    ('Označi kao hitne', 'A_Narudzbe_Hitno', 1, 3, '', '', ''),
    ('Pregled odabranih narudžbi', 'A_Narudzbe_Ispis', 1, 4, 'narudzbe-pregled.html', '', '');

-- Two unfinished carts: a visitor's and a registered customer's.
INSERT INTO CartHead (id, CartHaedGuid, CustomerId, CartCustomerId, Created, SveUkupno, Ukupno, DostavaId, Dostava,
                      DostavaNaziv, PlacanjeId, PlacanjeNaziv, PlacanjePopust, WholeSale, IpAddress, TipRacuna, Digital,
                      Kartica, Rate, DIme, DPrezime, DMjesto, DAdresa, DPosta, DDrzava, TrgovinaId, Valuta, Tecaj,
                      WebKorisnikId, User_Id, Email, DTel) VALUES
    (1, '5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c01', 0, 0, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-3 hours'),
     0, 0, 1, 4.99, 'Dostava kurirskom službom', 2, 'Kartično plaćanje', 0, 0, '192.0.2.15', 0, 0, 0, 0,
     'Tomislav', 'Jurić', 'Rijeka', 'Korzo 3', '51000', 'Hrvatska', 1, 'EUR', 1,
     'w-7f3a9c21e4b8', NULL, 'tomislav.juric@demo.example', '+385 51 555 0605'),
    (2, '6b2c3d4e-5f6a-4b7c-9d8e-0f1a2b3c4d02', 3, 3, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-2 days'),
     0, 0, 3, 3.49, 'Dostava u paketomat', 1, 'Virmansko plaćanje', 0, 0, '198.51.100.7', 0, 0, 0, 0,
     'Petra', 'Novak', 'Osijek', 'Europska avenija 7', '31000', 'Hrvatska', 1, 'EUR', 1,
     NULL, '2d8b5e9a-7c63-4f4d-9e3a-5b3c4d9f1a03', 'petra.novak@demo.example', '+385 31 555 0403');

INSERT INTO Cart (CartGuid, CustomerId, WebKorisnikId, User_Id, Sifra, Artikl, Price, Kolicina, Popust, Ukupno, PorezPosto,
                  PorezIznos, PorezOsnovica, Created, WholeSale, VrstaArtikla, Supplier, RealPrice, Komplet, Download,
                  PakTezina, ErpCode, Digital)
SELECT h.CartHaedGuid, h.CustomerId, h.WebKorisnikId, h.User_Id, a.sifra, a.artikl, a.PriceMP, s.Kolicina, 0,
       round(a.PriceMP * s.Kolicina, 2), a.Porez,
       round(a.PriceMP * s.Kolicina - a.PriceMP * s.Kolicina / (1 + a.Porez / 100.0), 2),
       round(a.PriceMP * s.Kolicina / (1 + a.Porez / 100.0), 2), h.Created, 0, a.VrstaArtikla, a.Supplier, a.PriceMP, 0, 0,
       0, '', 0
FROM (SELECT 1 AS CartId, 'A00003' AS Sifra, 1 AS Kolicina UNION ALL SELECT 1, 'A00011', 2
      UNION ALL SELECT 2, 'A00016', 1) s
JOIN CartHead h ON h.id = s.CartId
JOIN Artikli a ON a.sifra = s.Sifra;

UPDATE CartHead SET
    Ukupno = (SELECT round(sum(c.Ukupno), 2) FROM Cart c WHERE c.WebKorisnikId = CartHead.WebKorisnikId OR c.User_Id = CartHead.User_Id),
    PorezIznos = (SELECT round(sum(c.PorezIznos), 2) FROM Cart c WHERE c.WebKorisnikId = CartHead.WebKorisnikId OR c.User_Id = CartHead.User_Id),
    PorezOsnovica = (SELECT round(sum(c.PorezOsnovica), 2) FROM Cart c WHERE c.WebKorisnikId = CartHead.WebKorisnikId OR c.User_Id = CartHead.User_Id);
UPDATE CartHead SET SveUkupno = round(Ukupno + Dostava, 2);

-- The reminder of an abandoned cart after a day, with a 10 % discount for a week.
INSERT INTO CartAbandoned (Naziv, Naslov, Content, Hour, Popust, PopustPosto, PopustIznos, PopustDana) VALUES
    ('Podsjetnik nakon 24 sata', 'Zaboravili ste nešto u košarici?',
     'Poštovani, u vašoj košarici čekaju artikli. Dovršite kupnju uz 10 % popusta.', 24, 1, 10, 0, 7);

-- The prefix of the order numbers on the site's documents.
INSERT INTO Prijevod (Parent, Node, Naziv, ParentNode) VALUES (0, 'Narudzba', NULL, NULL);
INSERT INTO Prijevod (Parent, Node, Naziv, ParentNode) VALUES (1, 'OrderPrefix', 'WEB-', 'Narudzba');

-- ---------------------------------------------------------------------------
-- Site activity: reviews, article views and searches
-- ---------------------------------------------------------------------------

-- Reviews of the last weeks; the two newest wait for approval.
INSERT INTO ArtikliReview (ArtiklId, Sifra, KorisnikId, CustomerId, Ocjena, Rating, ReviewTitle, Komentar, Review,
                           Datum, Created, Active)
WITH recenzija(Sifra, Kupac, Ocjena, Naslov, Tekst, Dana, Active) AS (
    VALUES ('A00012', 2, 5, 'Odličan monitor', 'Slika je oštra, boje vjerne, a postolje stabilno. Preporučujem.', 25, 1),
           ('A00019', 4, 4, 'Dobra tipkovnica', 'Tipke su ugodne za pisanje, samo je kabel mogao biti duži.', 16, 1),
           ('A00023', 2, 3, 'Solidno za tu cijenu', 'Radi kako treba, ali zvuk je slabiji od očekivanog.', 9, 1),
           ('A00040', 1, 5, 'Brza dostava i kvaliteta', 'Stiglo za dva dana, sve uredno zapakirano.', 3, 0),
           ('A00101', 3, 2, 'Nije ono što sam očekivala', 'Boja se razlikuje od one na slici.', 1, 0)
)
SELECT a.id, r.Sifra, r.Kupac, r.Kupac, r.Ocjena, r.Ocjena, r.Naslov, r.Tekst, r.Tekst,
       strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-' || r.Dana || ' days'),
       strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-' || r.Dana || ' days'), r.Active
FROM recenzija r
JOIN Artikli a ON a.sifra = r.Sifra
ORDER BY r.Dana DESC;

-- Views of article pages over the last four weeks: a few articles much more than others.
INSERT INTO ArtikliClick (ArtiklId, KorisnikId, Created)
WITH RECURSIVE pregled(i) AS (
    SELECT 1
    UNION ALL
    SELECT i + 1 FROM pregled WHERE i < 150
)
SELECT a.id, CASE WHEN p.i % 4 = 0 THEN 1 + p.i % 3 END,
       strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-' || (p.i % 28) || ' days', '-' || (p.i % 11) || ' hours')
FROM pregled p
JOIN Artikli a ON a.sifra = printf('A%05d', 10 + (p.i * p.i) % 13 * (p.i % 3 + 1))
ORDER BY p.i;

-- Searches on the site.
INSERT INTO SearchLog (Term, Created, IpAddress, ProductResult, NewsResult, Suggestion)
WITH pretraga(Term, Dana, Ip, Artikala, Novosti, Prijedlog) AS (
    VALUES ('monitor', 27, '192.0.2.14', 24, 1, ''),
           ('tipkovnica', 26, '198.51.100.7', 12, 0, ''),
           ('monitor', 22, '203.0.113.40', 24, 1, ''),
           ('slusalice', 20, '192.0.2.14', 0, 0, 'slušalice'),
           ('slušalice', 20, '192.0.2.14', 12, 0, ''),
           ('prijenosno računalo', 18, '198.51.100.23', 12, 2, ''),
           ('monitor 27', 15, '203.0.113.5', 6, 0, ''),
           ('miš', 13, '192.0.2.88', 12, 0, ''),
           ('tipkovnica', 11, '203.0.113.40', 12, 0, ''),
           ('monitor', 9, '198.51.100.7', 24, 1, ''),
           ('usb kabel', 8, '192.0.2.61', 0, 0, 'usb-c kabel'),
           ('miš', 6, '198.51.100.23', 12, 0, ''),
           ('monitor', 4, '192.0.2.88', 24, 1, ''),
           ('prijenosno računalo', 3, '203.0.113.5', 12, 2, ''),
           ('tipkovnica', 2, '192.0.2.14', 12, 0, ''),
           ('monitor', 1, '203.0.113.77', 24, 1, ''),
           ('printer', 0, '198.51.100.90', 12, 0, '')
)
SELECT Term, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-' || Dana || ' days', '-2 hours'), Ip, Artikala,
       Novosti, Prijedlog
FROM pretraga
ORDER BY Dana DESC;

-- ---------------------------------------------------------------------------
-- Vouchers and promotions
-- ---------------------------------------------------------------------------

INSERT INTO Bonovi (id, BonGUID, BonCode, Naziv, Opis, ExpirationDate, BonActive, PopustPosto, PopustIznos, Stalni,
                    TrajePuta, IskoristenPuta, VrstaBona, UvijetIznosNarudzbe, IznosNarudzbe, VisibleToAll,
                    NeDozvoliAkcije, CustomerId, MP, VP) VALUES
    (1, '5c1d2e3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f', 'POPUST10', 'Popust 10 % za prvu kupnju',
     'Vrijedi za narudžbe od 50 EUR naviše, jednom po korisniku.',
     strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '+60 days'), 1, 10, 0, 0, 100, 0, 0, 2, 50, 1, 2, 0, 1, 1);

-- A special offer on one article, 10 % off for a month.
INSERT INTO MPRabati (Id, Naziv, StartDate, StopDate, Vrsta, Postotak, Price, KategorijaId, ManufactureId, Active,
                      ArtiklId, Opcija1, Opcija2, Opcija3, Counter, Slika, StickersId, Tag)
SELECT 1, substr(a.artikl, 1, 149), strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-3 days'),
       strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '+27 days'), 1, 10, 0, 0, 0, 1, a.id, 0, 0, 0, 0, '', 0, ''
FROM Artikli a
WHERE a.sifra = 'A00013';

-- ---------------------------------------------------------------------------
-- Locations and landing-page dictionaries
-- ---------------------------------------------------------------------------

INSERT INTO LokacijeVrsta (id, Naziv) VALUES
    (1, 'Poslovnica'),
    (2, 'Mjesto preuzimanja');

INSERT INTO Lokacije (id, naziv, adresa, mjesto, posta, telefon, vrsta, active, lat, long, email, slika, Drzava,
                      napomena, DispOrd, radno, Opcija1, Opcija2, Opcija3) VALUES
    (1, 'Demo trgovina Zagreb', 'Primjerna ulica 12', 'Zagreb', '10000', '+385 1 555 0100', 1, 1, '45.8150', '15.9819',
     'info@demo.example', '', 24, 'Glavna poslovnica i mjesto osobnog preuzimanja.', 1,
     'Pon - Pet 8 - 20, Sub 8 - 14', 0, 0, 0);

INSERT INTO PromoLandingVrstaPrikaza (Id, Naziv, Template, Vrsta) VALUES
    (1, 'Artikli', 0, 1),
    (2, 'Banneri', 1, 2),
    (3, 'Tekst', 1, 3),
    (4, 'Razdjelnik', 1, 4),
    (5, 'Kategorije', 1, 5),
    (6, 'HTML', 1, 6);

INSERT INTO PromoLandingPanelStyle (Id, Naziv, Style, Active) VALUES
    (1, 'Osnovni', 'panel-default', 1),
    (2, 'Istaknuti', 'panel-highlight', 1);

INSERT INTO PromoLandingTextStyle (Id, Naziv) VALUES
    (1, 'h2'),
    (2, 'h3'),
    (3, 'strong'),
    (4, 'small');

INSERT INTO DatotekeGrupa (id, Naziv, Active, DispOrd, OrderProduct) VALUES
    (1, 'Upute i dokumenti', 1, 1, 0);

-- ---------------------------------------------------------------------------
-- Request log, alarms, quote requests, enquiries and customer questions
-- ---------------------------------------------------------------------------

-- The user agents hold semicolons, written as char(59) because of the loader rule.
INSERT INTO LogInfo (Logged, Message, Logger, RequestIp, RequestMethod, RequestUserAgent, ResponseStatus) VALUES
    (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-3 days'), 'Request finished in 412 ms: /product/bezicne-slusalice-zvuk-pro-12',
     'Shop.Web.RequestLog', '93.142.17.4', 'GET',
     'Mozilla/5.0 (Windows NT 10.0' || char(59) || ' Win64' || char(59) || ' x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Safari/537.36', 200),
    (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-2 days', '-5 hours'), 'Page not found: /wp-login.php',
     'Shop.Web.RequestLog', '185.220.101.33', 'GET', 'python-requests/2.31.0', 404),
    (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-2 days', '-4 hours'), 'Page not found: /.env',
     'Shop.Web.RequestLog', '185.220.101.33', 'GET', 'python-requests/2.31.0', 404),
    (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-1 days', '-7 hours'),
     'Unhandled exception while saving the cart: the article A00021 is no longer for sale.',
     'Shop.Web.Cart', '78.0.215.96', 'POST',
     'Mozilla/5.0 (iPhone' || char(59) || ' CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1', 500),
    (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-1 days'), 'Too many login attempts for ivana.kovacevic@demo.example',
     'Shop.Web.Account', '46.188.140.12', 'POST',
     'Mozilla/5.0 (X11' || char(59) || ' Linux x86_64' || char(59) || ' rv:128.0) Gecko/20100101 Firefox/128.0', 429),
    (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-6 hours'), 'Scheduled price update finished: 214 articles.',
     'Shop.Web.Scheduler', NULL, NULL, NULL, NULL),
    (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-2 hours'), 'Request finished in 96 ms: /api/images/process',
     'Shop.Web.RequestLog', '2a05:4f8:0:1::25', 'GET', 'curl/8.5.0', 200),
    (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-20 minutes'), 'Request finished in 233 ms: /search/?term=kaciga',
     'Shop.Web.RequestLog', '93.142.17.4', 'GET',
     'Mozilla/5.0 (Windows NT 10.0' || char(59) || ' Win64' || char(59) || ' x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Safari/537.36', 200);

-- One alarm still to be sent, one sent.
INSERT INTO Alarm (Sifra, Artikl, Email, Active, Poslano, UserPrice, Url, Created, PoslanoDate, AlarmBroj, AlarmUID)
SELECT a.sifra, a.artikl, 'petra.novak@demo.example', 1, 0, 50, '/product/' || a.sifra,
       strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-4 days'), NULL, 1, '3f2a1c4e-5b6d-4e7f-8a9b-0c1d2e3f4a51'
FROM Artikli a WHERE a.sifra = 'A00023';
INSERT INTO Alarm (Sifra, Artikl, Email, Active, Poslano, UserPrice, Url, Created, PoslanoDate, AlarmBroj, AlarmUID)
SELECT a.sifra, a.artikl, 'marko.babic@demo.example', 0, 1, 60, '/product/' || a.sifra,
       strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-20 days'),
       strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-12 days'), 1, '4a3b2d5f-6c7e-4f80-9bac-1d2e3f4a5b62'
FROM Artikli a WHERE a.sifra = 'A00025';

-- One quote request waiting, one resolved.
INSERT INTO ProductPonudaHead (Created, WebKorisnikId, User_Id, KorisnikId, Ime, Prezime, Email, Telefon, Poruka, Tvrtka,
                               Maticni, Mjesto, Adresa, Posta, Rijeseno) VALUES
    (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-2 days'), '', '', 4, 'Tomislav', 'Jurić',
     'nabava@tehnoservis.demo.example', '+385 1 555 0199', 'Molimo ponudu za 10 komada uz dostavu u Zagreb.',
     'Tehno servis d.o.o.', '98765432109', 'Zagreb', 'Radnička cesta 80', '10000', 0),
    (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-15 days'), '', '', 0, 'Iva', 'Perić', 'iva.peric@demo.example',
     '+385 91 555 0142', 'Zanima me cijena za 3 komada.', '', '', 'Split', 'Put Brodarice 6', '21000', 1);

-- Product enquiries: one waiting for an answer, one answered.
INSERT INTO Upit (Created, WebDate, Ime, Prezime, Email, Telefon, Status, ArtiklId, Sifra, Artikl, Price, SKU, Upit, Odgovor)
SELECT strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-1 days'), strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-1 days'),
       'Ivana', 'Kovačević', 'ivana.kovacevic@demo.example', '+385 98 555 0110', 0, a.id, a.sifra, a.artikl, a.PriceMP, a.SKU,
       'Je li kaciga dostupna u veličini L?', ''
FROM Artikli a WHERE a.sifra = 'A00023';
INSERT INTO Upit (Created, WebDate, Ime, Prezime, Email, Telefon, Status, ArtiklId, Sifra, Artikl, Price, SKU, Upit, Odgovor)
SELECT strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-9 days'), strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-9 days'),
       'Marko', 'Babić', 'marko.babic@demo.example', '', 1, a.id, a.sifra, a.artikl, a.PriceMP, a.SKU,
       'Koliko je šator težak?', 'Odgovoreno e-poštom.'
FROM Artikli a WHERE a.sifra = 'A00025';

-- Questions from customers' accounts: one unread, one read.
INSERT INTO MessageUser (CustomerId, CustomerGUID, Created, Title, Message, Revised, RevisedDate)
SELECT k.id, k.CustomerGUID, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-5 hours'), 'Promjena adrese dostave',
       'Molim promjenu adrese dostave za moju zadnju narudžbu na Ilica 100, Zagreb.', 0, NULL
FROM Korisnici k WHERE k.id = 3;
INSERT INTO MessageUser (CustomerId, CustomerGUID, Created, Title, Message, Revised, RevisedDate)
SELECT k.id, k.CustomerGUID, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-10 days'), 'Račun za tvrtku',
       'Trebamo R1 račun za narudžbu.', 1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-9 days')
FROM Korisnici k WHERE k.id = 4;

-- Notes shown with articles, and description templates.
INSERT INTO Napomena (Napomena, TrgovinaId, DatumOd, DatumDo, Opcija1, Opcija2, Active) VALUES
    ('Besplatna dostava za narudžbe iznad 50 EUR.', 0, NULL, NULL, 0, 0, 1),
    ('Artikl se isporučuje u originalnom pakiranju proizvođača.', 0, NULL, NULL, 0, 0, 1);
INSERT INTO Tekstovi (Naziv, Tekst) VALUES
    ('Jamstvo', '<p><strong>Jamstvo:</strong> 2 godine od datuma kupnje.</p>'),
    ('Održavanje', '<p>Čistiti vlažnom krpom, bez agresivnih sredstava.</p>');

-- AI texts: the system messages and the prompts the AI buttons ask for by number.
INSERT INTO GPTSystemMsg (Id, Naziv, SysMsg, Temperature) VALUES
    (1, 'Tekstovi web trgovine', 'Ti si stručnjak za opise proizvoda web trgovine. Piši jasno, na hrvatskom jeziku.', 0.7),
    (2, 'SEO', 'Ti si SEO stručnjak web trgovine. Odgovaraj kratko, bez uvoda.', 0.3);
INSERT INTO GPTPrompts (Id, Naziv, UserPrefix, SysMsgId, MaxTokens) VALUES
    (1, 'Opis artikla', 'Napiši opis proizvoda u HTML obliku za:', 1, 1000),
    (2, 'SEO ključne riječi', 'Predloži SEO ključne riječi odvojene zarezom za:', 2, 200),
    (3, 'SEO naslov', 'Napiši SEO naslov do 60 znakova za:', 2, 100),
    (4, 'SEO opis', 'Napiši SEO opis do 155 znakova za:', 2, 200),
    (8, 'Slobodni upit', '', 1, 1000),
    (10, 'Sinonimi pretrage', 'Predloži sinonime pojma pretrage, odvojene zarezom:', 2, 200),
    (23, 'Slika bannera', 'Izradi sliku bannera:', 1, 0),
    (24, 'Napomena kategorije', 'Napiši kratki tekst kategorije za:', 1, 500);

-- The site's AI chat: a few conversations and the visitors' ratings of answers (0 = bad).
INSERT INTO AiChat (VrstaDokumenta, ConversationId, Term, Response, SearchResult, UserAgent, IpAddress, DCreated) VALUES
    (1, 'c-1001', 'Imate li perilicu rublja do 400 EUR?', 'Da, u ponudi su perilice rublja od 329 EUR. Pogledajte kategoriju Kućanski aparati.', 4, 'Mozilla/5.0 (X11; Linux x86_64)', '192.0.2.10', '2025-01-14 09:12:00'),
    (1, 'c-1002', 'Koliko traje dostava na otoke?', 'Dostava na otoke traje 3 do 5 radnih dana.', 0, 'Mozilla/5.0 (Windows NT 10.0)', '192.0.2.24', '2025-01-14 10:40:00'),
    (2, 'c-1003', 'Kako vratiti proizvod?', 'Proizvod možete vratiti u roku od 14 dana uz račun.', 0, 'Mozilla/5.0 (iPhone)', '198.51.100.7', '2025-01-15 16:05:00');
INSERT INTO AiRate (Rating, ConversationId, LastUserContent, LastAiContent, Razlog, UserAgent, IpAddress, DCreated) VALUES
    (1, 'c-1001', 'Imate li perilicu rublja do 400 EUR?', 'Da, u ponudi su perilice rublja od 329 EUR. Pogledajte kategoriju Kućanski aparati.', 'Brz i točan odgovor.', 'Mozilla/5.0 (X11; Linux x86_64)', '192.0.2.10', '2025-01-14 09:13:00'),
    (0, 'c-1002', 'Koliko traje dostava na otoke?', 'Dostava na otoke traje 3 do 5 radnih dana.', 'Dostava je trajala 8 dana.', 'Mozilla/5.0 (Windows NT 10.0)', '192.0.2.24', '2025-01-14 10:42:00'),
    (1, 'c-1003', 'Kako vratiti proizvod?', 'Proizvod možete vratiti u roku od 14 dana uz račun.', '', 'Mozilla/5.0 (iPhone)', '198.51.100.7', '2025-01-15 16:06:00');
