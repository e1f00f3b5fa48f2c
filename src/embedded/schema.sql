-- Schema of the embedded shop database (SQLite).
--
-- Loader rule: every statement ends with ";" at the end of a line, and no statement
-- contains ";" anywhere else (not in a string, not in a comment, no triggers). The loader
-- splits the text at those line-end semicolons and runs the statements in one transaction.
--
-- Table and column names are those of the shop's SQL Server database.
-- Types: int -> INTEGER, float -> REAL, (n)varchar/(n)text -> TEXT,
-- datetime -> TEXT in the form "yyyy-MM-dd HH:mm:ss". Identity keys are
-- INTEGER PRIMARY KEY AUTOINCREMENT. Codes and names that SQL Server compares without
-- regard to case are COLLATE NOCASE; the login name and password are compared exactly.

-- ---------------------------------------------------------------------------
-- Back-office users and rights
-- ---------------------------------------------------------------------------

CREATE TABLE Users (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv           TEXT NOT NULL,          -- login name, compared exactly
    PuniNaziv       TEXT COLLATE NOCASE,
    Lozinka         TEXT,                   -- up to 50 characters
    Neprestaje      INTEGER,
    Datumprestanka  TEXT,
    Mjenjalozinku   INTEGER,
    Datum           TEXT,
    DatumIzm        TEXT,
    Admin           INTEGER,                -- 1 = administrator
    Active          INTEGER                 -- 1 = may log in
);
CREATE UNIQUE INDEX Users_Naziv ON Users (Naziv);

-- Rights of one user per ribbon command (Idg = help-context number of the command).
CREATE TABLE UserMenu (
    Id       INTEGER PRIMARY KEY AUTOINCREMENT,
    Idg      INTEGER NOT NULL,
    Idp      INTEGER,
    Naziv    TEXT COLLATE NOCASE,
    Ulaz     INTEGER,
    Dodaj    INTEGER,
    Izmjeni  INTEGER,
    Obrisi   INTEGER,
    UserId   INTEGER NOT NULL REFERENCES Users (Id) ON DELETE CASCADE
);
CREATE INDEX UserMenu_UserId_Idg ON UserMenu (UserId, Idg);

-- Catalogue of ribbon commands with their default rights.
CREATE TABLE Menu (
    Id       INTEGER PRIMARY KEY AUTOINCREMENT,
    Idg      INTEGER NOT NULL,
    Idp      INTEGER,
    Naziv    TEXT COLLATE NOCASE,
    Ulaz     INTEGER,
    Dodaj    INTEGER,
    Izmjeni  INTEGER,
    Obrisi   INTEGER
);
CREATE UNIQUE INDEX Menu_Idg ON Menu (Idg);

-- Load timings written at login (milliseconds).
CREATE TABLE Brzina (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    baza        INTEGER,
    artikli     INTEGER,
    kategorije  INTEGER,
    sifre       INTEGER,
    korisnici   INTEGER,
    Comp        TEXT,
    CompUser    TEXT,
    ProgVer     TEXT
);

-- ---------------------------------------------------------------------------
-- Shop settings
-- ---------------------------------------------------------------------------

-- One row.
CREATE TABLE Parametri (
    id                        INTEGER PRIMARY KEY AUTOINCREMENT,
    WebUrl                    TEXT,   -- no trailing "/"
    WebTitle                  TEXT,
    WebDescription            TEXT,
    WebKeywords               TEXT,
    WebArtikli                INTEGER,
    PathRoot                  TEXT,   -- trailing "/"
    CloseShop                 INTEGER,
    CloseShopText             TEXT,
    BrisiFTPSlike             INTEGER,
    PrebaciArtikle            INTEGER,
    DebugMode                 INTEGER,
    UcitajArtikle             INTEGER,
    IskljuciKupovinu          INTEGER,
    SamoVeleprodaja           INTEGER,
    PrikaziSkladiste          INTEGER,
    PrikaziSve                INTEGER,
    UpozoriSkladiste          INTEGER,
    SkidajSkladiste           INTEGER,
    NovoDana                  INTEGER,
    PDV                       REAL,
    MinOrder                  REAL,
    Footer                    TEXT,
    WebManufacture            INTEGER,
    BonKod                    INTEGER,
    ModulRelacija             INTEGER,
    ModulMailing              INTEGER,
    IndexTabRow               INTEGER,
    ModulUserPoints           INTEGER,
    UserPointFaktor           REAL,
    ModulSellOut              INTEGER,
    NewsContent               INTEGER,
    ModulNews                 INTEGER,
    ModulNewsIndex            INTEGER,
    ModulIndexSlider          INTEGER,
    ModulIndexTab             INTEGER,
    ProductReview             INTEGER,
    BadWords                  TEXT,
    ProductHits               INTEGER,
    ModulBonCode              INTEGER,
    ModulIndexProduct         INTEGER,
    ModulIndexBanner          INTEGER,
    IndexProductRow           INTEGER,
    IndexCatThumb             INTEGER,
    IndexCatThumbSub          INTEGER,
    ModulReferral             INTEGER,
    NewUserReferralPoints     REAL,
    UserReferralFaktor        REAL,
    Skladiste                 INTEGER,
    Favicon                   TEXT,
    FreeShippingPrice         REAL,
    ModulPredNarudzba         INTEGER,
    DashAutoRefresh           INTEGER,
    DashRefreshInterval       INTEGER,
    GridPromjenaCijena        INTEGER,
    IndexKoristiLevel         INTEGER,
    LanguageChange            INTEGER,
    ProductReviewAutoApprove  INTEGER,
    OrderDescript             TEXT,
    FaqPage                   INTEGER,
    DownNum                   INTEGER,
    DownDateNum               INTEGER,
    NapomenaArtikl            TEXT,
    KupiliSuArtikle           INTEGER,
    ModulTopSearch            INTEGER,
    ModulTopProduct           INTEGER,
    ModulAuction              INTEGER,
    ModulQuickInfo            INTEGER,
    ProvjeriPoruke            INTEGER,
    ModulMarquee              INTEGER,
    CookieCart                INTEGER,
    IzborValute               INTEGER,
    ProvjeriSkladisteCart     INTEGER,
    ServerTimeDiff            INTEGER,
    GroupOn                   INTEGER,
    SlikeLinkWidth            INTEGER,
    SlikeLinkHeight           INTEGER,
    BirthdayGdpr              INTEGER,
    AnonymizeDays             INTEGER,
    VrstaObradePodataka       INTEGER,
    ModulManufactureLogo      INTEGER,
    PathAdminRoot             TEXT,
    MappingActive             INTEGER,
    WhatsNewRecNo             INTEGER,
    ArtikliHistoryDelet       INTEGER,
    LogInfoDelete             INTEGER,
    BestSellDays              INTEGER,
    IndexCatThumbNo           INTEGER,
    LastVisitedNo             INTEGER,
    BuyedMoreNo               INTEGER,
    BestSell                  INTEGER,
    LastVisited               INTEGER,
    BlogIndexNo               INTEGER,
    MostFamousDays            INTEGER,
    MostFamous                INTEGER,
    IndexTabIzdvajamo         INTEGER,
    IndexTabAkcija            INTEGER,
    IndexTabBestSell          INTEGER,
    BestSellNo                INTEGER,
    NewsletterPopup           INTEGER,
    CrossSell                 INTEGER,
    ProductCrossSell          INTEGER,
    ProductUpSell             INTEGER,
    TopBanner                 INTEGER,
    FlashSaleIndex            INTEGER,
    FlashSaleIndexNo          INTEGER,
    ModulLoyaltyCard          INTEGER,
    ProductListVrstaPrikaza   TEXT,   -- "grid" / "list"
    ProductListOrderBy        TEXT,   -- datum_desc, datum_asc, cijena_desc, cijena_asc, rank_desc
    PosaljiAlarmNaMail        INTEGER,
    PrikazPopustaPosto        REAL,
    IndexSliderRow            INTEGER,
    IndexProductPolje         TEXT,
    IndexSliderPolje          TEXT,
    PrikaziRabat              INTEGER,
    CartDelivery              INTEGER,
    OrderStatusSend           INTEGER,
    ModulTehSpecTag           INTEGER,
    ModulArtikliDownloadTag   INTEGER,
    ModulProductAlarm         INTEGER,
    IndexTabNovo              INTEGER,
    ProvjeriMinMaxCart        INTEGER,
    ChangeUserName            INTEGER,
    ModulPlacanjeRateTag      INTEGER,
    NeDozvoliPopusteAkcija    INTEGER,
    AkcijaObavezanPopust      INTEGER,
    FreeShippingPriceVP       REAL,
    GPT                       INTEGER,
    PromocijeLista            INTEGER,
    MinOrderVP                REAL,
    GoogleTranslateApi        TEXT,
    GoogleTranslate           INTEGER,
    ListaMjesta               INTEGER,
    GeneratePDFOrder          INTEGER,
    AiChat                    INTEGER,
    -- bound in the parameter form
    ModulPoll                 INTEGER,
    ModulTags                 INTEGER,
    -- edited only as raw values
    Cookie                    TEXT,
    WaterMark                 INTEGER,
    WaterMarkText             INTEGER,
    LogoW                     INTEGER,
    LogoH                     INTEGER,
    ShoppingCentar            INTEGER,
    WebTimeDiff               INTEGER,
    LevelW                    INTEGER,
    LevelH                    INTEGER,
    SlikaBGColor              TEXT,
    TecajnaUrl                TEXT,
    WebScriptHeader           TEXT,
    WebScriptFooter           TEXT,
    WebScriptOther            TEXT,
    ConfirmSignup             INTEGER,
    WebScripMarketingHeader   TEXT,
    WebScripMarketingFooter   TEXT,
    CookieDeclineButton       INTEGER,
    WebScriptOrderHeader      TEXT,
    WebScriptOrderFooter      TEXT,
    WebMenu                   INTEGER,
    MailingListService        INTEGER,
    LoadMoreProductBtn        INTEGER,
    SendOrderImmediately      INTEGER,
    NewsIndex                 INTEGER,
    FreeShipping              INTEGER,
    UcitajOstalo              INTEGER,
    ManuLogoW                 INTEGER,
    ManuLogoH                 INTEGER,
    LocalDB                   TEXT,
    TipRacuna                 INTEGER,
    DebugWeb                  INTEGER,
    PosaljiUpitNaMail         INTEGER,
    NewsIndexCategory         INTEGER,
    OrderDateExpires          INTEGER,
    MultiSearch               INTEGER,
    CartNapomena              INTEGER,
    SearchPageSize            INTEGER,
    ProductListSearchOrderBy  TEXT,
    Erp                       TEXT,
    PaymentGateway            TEXT,
    TopSearchFilter           INTEGER,
    PrikazModela              INTEGER,
    VrstaTrazilice            INTEGER,
    CartAddShowPopup          INTEGER,
    IndexPromo                INTEGER,
    MetaHrefLang              INTEGER,
    OrderStatusChange         INTEGER,
    AdminMode                 INTEGER,
    ShowActiveBonCode         INTEGER,
    ExternalCouponing         INTEGER,
    TehSpecDragDrop           INTEGER,
    Eprel                     INTEGER
);

CREATE TABLE ParamMail (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    MailHost        TEXT,
    MailUser        TEXT,
    MailPass        TEXT,
    MailPort        INTEGER,
    MailFromName    TEXT,
    MailOrder       TEXT,
    MailAddress     TEXT,
    EnableSsl       INTEGER,
    MailContact     TEXT,
    MailUpit        TEXT,
    MailPovratRobe  TEXT,
    Spam_Email      TEXT,
    Spam_Domain     TEXT,
    Spam_Extension  TEXT
);

-- Picture parameter sets; id is the picture API's imgparam.
CREATE TABLE ParamSlike (
    id                     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv                  TEXT COLLATE NOCASE,
    SlikaVW                INTEGER,
    SlikaVH                INTEGER,
    SlikaMW                INTEGER,
    SlikaMH                INTEGER,
    Quality                INTEGER,
    Webp                   INTEGER,
    WatermarkEnable        INTEGER,
    WatermarkImage         TEXT,
    WatermarkText          TEXT,
    WatermarkPosition      INTEGER,
    WatermarkTransparent   INTEGER,
    WatermarkColor         TEXT,   -- #RRGGBB
    WatermarkFontSize      INTEGER,
    WatermarkColorProgram  TEXT,   -- decimal colour number, blue in the high byte
    WatermarkImageSize     INTEGER
);

CREATE TABLE Lang (
    id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    Name                TEXT COLLATE NOCASE,
    TwoLetterISOCode    TEXT COLLATE NOCASE,
    ThreeLetterISOCode  TEXT COLLATE NOCASE,
    Active              INTEGER,
    GlavniJezik         INTEGER,
    Language            TEXT
);
CREATE UNIQUE INDEX Lang_TwoLetterISOCode ON Lang (TwoLetterISOCode);

-- One row: the company that runs the shop.
CREATE TABLE Tvrtka (
    Id             INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv          TEXT COLLATE NOCASE,
    Posta          TEXT,
    Mjesto         TEXT,
    Adresa         TEXT,
    Maticni        TEXT,
    ziroracun      TEXT,
    Tel            TEXT,
    GSM            TEXT,
    Fax            TEXT,
    email          TEXT,
    Ime            TEXT,
    Drzava         TEXT,
    Napomena       TEXT,
    Email1         TEXT,
    Email2         TEXT,
    Email3         TEXT,
    Email4         TEXT,
    Email5         TEXT,
    IspisNapomena  TEXT,
    IspisFooter    TEXT,
    Logo           TEXT,
    IBAN           TEXT
);

CREATE TABLE SocialNetworks (
    Id      INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv   TEXT COLLATE NOCASE,
    Icon    TEXT,
    Url     TEXT,
    Active  INTEGER
);

-- Addresses the web shop refuses, separated by commas.
CREATE TABLE BlockedIps (
    Id           INTEGER PRIMARY KEY AUTOINCREMENT,
    IpAddresses  TEXT CHECK (IpAddresses IS NULL OR length(IpAddresses) <= 1000)
);

-- User procedures, programs and reports listed in the menus of the forms of group Grupa.
CREATE TABLE CustomProc (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv      TEXT COLLATE NOCASE,
    Procedura  TEXT COLLATE NOCASE,
    Active     INTEGER,
    Grupa      INTEGER,
    FrPrint    TEXT,
    Program    TEXT,
    Param      TEXT
);

-- Written by the web shop, emptied by the back office.
CREATE TABLE Cache (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    CacheKey    TEXT COLLATE NOCASE,
    CacheValue  TEXT,
    Expires     TEXT
);

-- The first row holds the login of the EPREL database (the user's own data).
CREATE TABLE Eprel (
    Id        INTEGER PRIMARY KEY AUTOINCREMENT,
    Server    TEXT,
    Username  TEXT,
    Password  TEXT,
    Database  TEXT
);

CREATE TABLE Country (
    CountryID            INTEGER PRIMARY KEY AUTOINCREMENT,
    Name                 TEXT COLLATE NOCASE,
    TwoLetterISOCode     TEXT COLLATE NOCASE,
    ThreeLetterISOCode   TEXT COLLATE NOCASE,
    NumericISOCode       TEXT,
    DispOrd              INTEGER,
    GoogleCode           TEXT,
    GoogleActive         INTEGER,
    Active               INTEGER,
    Valuta               TEXT COLLATE NOCASE,
    Naziv                TEXT COLLATE NOCASE,
    Oznaka               TEXT,
    Tecaj                REAL,
    AktivanTecaj         INTEGER,
    Porez                REAL,
    CountryPorezUse      INTEGER,
    MainCountry          INTEGER,
    ZoneId               INTEGER,
    Koeficijent          REAL,
    MaxProdaja           REAL,
    CultureInfoCode      TEXT,
    TwoLetterLangCode    TEXT,
    ThreeLetterLangCode  TEXT
);

-- ---------------------------------------------------------------------------
-- Catalogue dictionaries
-- ---------------------------------------------------------------------------

-- Rows 1 to 3 are built in.
CREATE TABLE VrstaArtikla (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Vrsta  TEXT COLLATE NOCASE
);

CREATE TABLE VrstaProdaje (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Vrsta       TEXT COLLATE NOCASE,
    Popust      REAL,
    TrgovinaId  INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE VrstaPakiranja (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Vrsta       TEXT COLLATE NOCASE,
    TrgovinaId  INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Mjera (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    Mjera           TEXT COLLATE NOCASE,
    KomadnaProdaja  INTEGER,
    TrgovinaId      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE VrstaPoreza (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Vrsta  TEXT COLLATE NOCASE,
    Porez  REAL
);

CREATE TABLE SkladisteVrsta (
    Id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv  TEXT COLLATE NOCASE
);

CREATE TABLE VrijemeIsporuke (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv   TEXT COLLATE NOCASE,
    DanaOd  INTEGER,
    DanaDo  INTEGER,
    Active  INTEGER
);

CREATE TABLE Moduli (
    Id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv  TEXT COLLATE NOCASE
);

CREATE TABLE Cen_Users (
    Id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv  TEXT COLLATE NOCASE
);

CREATE TABLE Supplier (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv            TEXT COLLATE NOCASE,
    Maticni          TEXT,
    Tel              TEXT,
    Mobi             TEXT,
    Fax              TEXT,
    Mjesto           TEXT COLLATE NOCASE,
    Posta            TEXT,
    Adresa           TEXT,
    Country          INTEGER,
    Email            TEXT,
    Modul            INTEGER,
    Logo             TEXT,
    Link             TEXT,
    Opis             TEXT,
    ZiroRacun        TEXT,
    VrijemeIsporuke  INTEGER
);

-- ---------------------------------------------------------------------------
-- Categories, departments, manufacturers
-- ---------------------------------------------------------------------------

-- Shop departments.
CREATE TABLE KateLevel (
    Id                INTEGER PRIMARY KEY AUTOINCREMENT,
    LevelNaziv        TEXT COLLATE NOCASE,
    Active            INTEGER,
    DispOrd           INTEGER,
    Izdvojeno         INTEGER,
    LevelMP           INTEGER,
    LevelVP           INTEGER,
    ErpCode           TEXT COLLATE NOCASE,
    Opcija1           INTEGER,
    Opcija2           INTEGER,
    Opcija3           INTEGER,
    VrstaIzbornika    INTEGER,
    ColumnNo          INTEGER,
    IzbornikPosition  INTEGER,
    OpcijaText        TEXT,
    SEOTitle          TEXT,
    SEOKeywords       TEXT,
    SEODescription    TEXT,
    ShowMore          INTEGER,
    ShowNumber        INTEGER,
    Napomena          TEXT,
    LevelBanner       TEXT,
    LevelBanner2      TEXT,
    BojaStr           TEXT,
    BojaProgram       TEXT,
    BojaFontStr       TEXT,
    BojaFontProgram   TEXT,
    CustomLink        TEXT,
    StartDate         TEXT,
    StopDate          TEXT
);

-- Two-level tree: PodkateId = 0 for a top category, else the parent's KateId.
CREATE TABLE Kategorije (
    KateId             INTEGER PRIMARY KEY AUTOINCREMENT,
    PodkateId          INTEGER NOT NULL DEFAULT 0,
    KateNaziv          TEXT COLLATE NOCASE,
    GlavnaId           INTEGER,
    Active             INTEGER,
    DispOrd            INTEGER,
    KateLevel          INTEGER,
    SEOTitle           TEXT,
    SEOKeywords        TEXT,
    SEODescription     TEXT,
    SEOName            TEXT COLLATE NOCASE,
    KateMP             INTEGER,
    KateVP             INTEGER,
    IndexPage          INTEGER,
    KatePopust         REAL,
    Jacina             INTEGER,
    Temp               TEXT,
    Temp1              TEXT,
    FilterSuggest      INTEGER,
    KateTehFilter      INTEGER,
    Katalog            INTEGER,
    Opcija1            INTEGER,
    Opcija2            INTEGER,
    Opcija3            INTEGER,
    Opcija4            INTEGER,
    Opcija5            INTEGER,
    Opcija6            INTEGER,
    Opcija7            INTEGER,
    Opcija8            INTEGER,
    Opcija9            INTEGER,
    Opcija10           INTEGER,
    SliderStep         INTEGER,
    SliderCustomInput  INTEGER,
    DisableCate        INTEGER,
    ShowCategory       INTEGER,
    ShowSubcate        INTEGER,
    ErpCode            TEXT COLLATE NOCASE,
    Map1               TEXT COLLATE NOCASE,
    Map2               TEXT COLLATE NOCASE,
    Map3               TEXT COLLATE NOCASE,
    Map4               TEXT COLLATE NOCASE,
    Map5               TEXT COLLATE NOCASE,
    VorkKata           TEXT COLLATE NOCASE,
    VorkPodkata        TEXT COLLATE NOCASE,
    KateLogo           TEXT,
    KateLogo2          TEXT,
    BojaCateStr        TEXT,
    BojaCateProgram    TEXT,
    CustomLink         TEXT,
    StartDate          TEXT,
    StopDate           TEXT
);
CREATE INDEX Kategorije_PodkateId ON Kategorije (PodkateId);
CREATE INDEX Kategorije_SEOName ON Kategorije (SEOName);

-- Manufacturers (GlavnaId = 0) and their models (GlavnaId = the manufacturer's id).
CREATE TABLE Manufacture (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    GlavnaId        INTEGER NOT NULL DEFAULT 0,
    Sifra           TEXT COLLATE NOCASE,
    Naziv           TEXT COLLATE NOCASE,
    Link            TEXT,
    Otvori          TEXT,
    Logo            TEXT,
    Active          INTEGER,
    DispOrd         INTEGER,
    Opis            TEXT,
    SEOName         TEXT COLLATE NOCASE,
    SEOTitle        TEXT,
    SEOKeywords     TEXT,
    SEODescription  TEXT,
    Opcija1         INTEGER,
    Opcija2         INTEGER,
    Opcija3         INTEGER,
    SerijaId        INTEGER,
    CountryId       INTEGER
);
CREATE INDEX Manufacture_GlavnaId ON Manufacture (GlavnaId);
CREATE INDEX Manufacture_SEOName ON Manufacture (SEOName);

-- Content pages of the web shop.
CREATE TABLE Pages (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv    TEXT COLLATE NOCASE,
    SEOName  TEXT COLLATE NOCASE
);
CREATE INDEX Pages_SEOName ON Pages (SEOName);

-- Notes shown with articles in their display period; Artikli.Napomena lists their ids.
CREATE TABLE Napomena (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Napomena    TEXT,
    TrgovinaId  INTEGER NOT NULL DEFAULT 0,
    DatumOd     TEXT,
    DatumDo     TEXT,
    Opcija1     INTEGER,
    Opcija2     INTEGER,
    Active      INTEGER
);

-- ---------------------------------------------------------------------------
-- Articles and their satellites
-- ---------------------------------------------------------------------------

-- Variants are rows with Varijanta = 1 whose Parent holds the main article's code.
CREATE TABLE Artikli (
    id                    INTEGER PRIMARY KEY AUTOINCREMENT,
    sifra                 TEXT NOT NULL COLLATE NOCASE,
    sifra1                TEXT COLLATE NOCASE,
    Parent                TEXT COLLATE NOCASE,
    artikl                TEXT COLLATE NOCASE,
    SKU                   TEXT COLLATE NOCASE,
    ErpCode               TEXT COLLATE NOCASE,
    Barcode               TEXT COLLATE NOCASE,
    SeoName               TEXT COLLATE NOCASE,
    -- prices and margins
    Nabavna               REAL,
    Marza                 REAL,
    IznosMarze            REAL,
    Porez                 REAL,
    PriceMP               REAL,
    OldMP                 REAL,
    MarzaVP               REAL,
    IznosMarzeVP          REAL,
    PriceVP               REAL,
    OldVP                 REAL,
    Kartice               REAL,
    Redovna               REAL,
    kataloski             REAL,
    MaxPopust             REAL,
    DostavaNaknada        REAL,
    RabatNaziv            TEXT,
    RabatVrsta            INTEGER,
    PopustiMP             INTEGER,
    -- classification
    KateId                INTEGER,
    PodKateId             INTEGER,
    ManufactureId         INTEGER NOT NULL DEFAULT 0,
    Manufacture           TEXT COLLATE NOCASE,
    Supplier              INTEGER,
    Modul                 INTEGER,
    VrstaArtikla          INTEGER,
    VrstaProdaje          INTEGER,
    -- stock
    Skladiste             REAL,
    MinKolicina           REAL,
    Rezervirano           REAL,
    PratiSkladiste        INTEGER,
    CartMinKolicina       REAL,
    CartMaxKolicina       REAL,
    -- delivery and packaging
    VrijemeIsporuke       INTEGER,
    Mjera                 INTEGER,
    PakVrsta              INTEGER,
    PakKol                REAL,
    PakKolMjera           INTEGER,
    PretvorbaMjere        INTEGER,
    PakKolIzracun         INTEGER,
    PakDuljina            REAL,
    PakSirina             REAL,
    PakVisina             REAL,
    PakTezina             REAL,
    Paketomat             INTEGER,
    ZabraniPouzece        INTEGER,
    Shipping              INTEGER,   -- 0 to 3
    -- display period and order
    StartDate             TEXT,
    StopDate              TEXT,
    DispOrd               INTEGER,
    Garancija             INTEGER,
    MaxBrojRata           INTEGER,
    Napomena              TEXT,      -- ids of notes joined by ","
    Relacija              TEXT,
    EprelCode             INTEGER,
    -- flags (1 = on)
    Status                INTEGER,
    Varijanta             INTEGER NOT NULL DEFAULT 0,
    ImaVarijantu          INTEGER,
    VP                    INTEGER,
    MP                    INTEGER,
    Akcija                INTEGER,
    AkcijaVP              INTEGER,
    Izdvajamo             INTEGER,
    Rasprodaja            INTEGER,
    Promocija             INTEGER,
    ZahtjevaRegistraciju  INTEGER,
    GumbKupi              INTEGER,
    SakrijCijenu          INTEGER,
    BackOrder             INTEGER,
    PredNarudzba          INTEGER,
    UserOffer             INTEGER,
    Digital               INTEGER,
    CartListOption        INTEGER,
    Komplet               INTEGER,
    Odstupanje            REAL,
    ImportNew             INTEGER,
    Slika                 INTEGER,
    Seo                   INTEGER,
    Download              INTEGER,
    ImaTemplate           INTEGER,
    ImaOpciju             INTEGER,
    ImaOpisDodatni        INTEGER,
    Filter                INTEGER,
    Mapping               INTEGER,
    RatingProsjek         REAL,
    -- free fields
    Opcija1               INTEGER,
    Opcija2               INTEGER,
    Opcija3               INTEGER,
    Opcija4               INTEGER,
    Opcija5               INTEGER,
    Opcija6               INTEGER,
    Opcija7               INTEGER,
    Opcija8               INTEGER,
    Opcija9               INTEGER,
    Opcija10              INTEGER,
    OpcijaFloat1          REAL,
    OpcijaFloat2          REAL,
    OpcijaText1           TEXT,
    OpcijaText2           TEXT,
    -- stamps
    DInsert               TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    DModified             TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Dodao                 TEXT,
    Obnovio               TEXT
);
CREATE UNIQUE INDEX Artikli_sifra ON Artikli (sifra);
CREATE INDEX Artikli_sifra1 ON Artikli (sifra1);
CREATE INDEX Artikli_Parent ON Artikli (Parent);
CREATE INDEX Artikli_KateId ON Artikli (KateId);
CREATE INDEX Artikli_PodKateId ON Artikli (PodKateId);
CREATE INDEX Artikli_ManufactureId ON Artikli (ManufactureId);
CREATE INDEX Artikli_Varijanta ON Artikli (Varijanta);

-- Descriptions (HTML fragments) of an article.
CREATE TABLE Opisi (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    sifra   TEXT COLLATE NOCASE,
    opis    TEXT,
    ostalo  TEXT
);
CREATE INDEX Opisi_sifra ON Opisi (sifra);

CREATE TABLE SEO (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    sifra        TEXT COLLATE NOCASE,
    ArtiklId     INTEGER,
    TitleTag     TEXT,
    Keywords     TEXT,
    Description  TEXT,
    Tagovi       TEXT
);
CREATE INDEX SEO_sifra ON SEO (sifra);
CREATE INDEX SEO_ArtiklId ON SEO (ArtiklId);

-- Pictures of an article; broj is the display order.
CREATE TABLE Slike (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    sifra  TEXT COLLATE NOCASE,
    Slika  TEXT COLLATE NOCASE,
    broj   INTEGER,
    Promo  INTEGER
);
CREATE INDEX Slike_sifra ON Slike (sifra);

-- Files attached to an article (read through the dataset ArtikliDown).
CREATE TABLE ArtikliDownload (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    sifra          TEXT COLLATE NOCASE,
    datum          TEXT,
    velicina       TEXT,
    CompletUrl     TEXT,
    datoteka       TEXT,
    Naziv          TEXT COLLATE NOCASE,
    ArtiklId       INTEGER,
    TehSpecId      INTEGER,
    TehSpecItemId  INTEGER,
    Oznaka         INTEGER,   -- 0 file, 1 technical data sheet, 2 information sheet
    Opcija1        INTEGER
);
CREATE INDEX ArtikliDownload_sifra ON ArtikliDownload (sifra);

-- Technical-data template rows of an article.
CREATE TABLE ArtikliTemplate (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    ArtiklId  INTEGER,
    sifra     TEXT COLLATE NOCASE
);
CREATE INDEX ArtikliTemplate_ArtiklId ON ArtikliTemplate (ArtiklId);

-- Additional description items of an article.
CREATE TABLE OpisiDodatni (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    ArtiklId     INTEGER,
    Sifra        TEXT COLLATE NOCASE,
    Naziv        TEXT,
    DodatniOpis  TEXT,
    Slika        TEXT,
    Active       INTEGER,
    Created      TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    DispOrd      INTEGER,
    Opcija1      INTEGER,
    Opcija2      INTEGER,
    Opcija3      INTEGER
);
CREATE INDEX OpisiDodatni_ArtiklId ON OpisiDodatni (ArtiklId);

-- Quantity discounts: PopustKol percent from KolicinaOd pieces on.
CREATE TABLE PopustKolicina (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Sifra       TEXT COLLATE NOCASE,
    KolicinaOd  REAL,
    PopustKol   REAL,
    ArtiklId    INTEGER
);
CREATE INDEX PopustKolicina_ArtiklId ON PopustKolicina (ArtiklId);

-- Kit lines: component Sifra of kit GlavnaSifra.
CREATE TABLE Kompleti (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    GlavnaSifra     TEXT COLLATE NOCASE,
    Sifra           TEXT COLLATE NOCASE,
    Kolicina        REAL,
    GlavniArtiklId  INTEGER,
    ArtiklId        INTEGER
);
CREATE INDEX Kompleti_GlavniArtiklId ON Kompleti (GlavniArtiklId);
