-- Schema of the embedded shop database (SQLite).
--
-- Loader rule: every statement ends with ";" at the end of a line, and no statement
-- contains ";" anywhere else (not in a string, not in a comment), except the body of a
-- CREATE TRIGGER: between its BEGIN and END the statements end with ";" as SQLite wants.
-- The loader splits the text at the line-end semicolons outside trigger bodies and runs
-- the statements in one transaction.
--
-- Table and column names are those of the shop's SQL Server database.
-- Types: int -> INTEGER, float -> REAL, (n)varchar/(n)text -> TEXT,
-- datetime -> TEXT in the form "yyyy-MM-dd HH:mm:ss", uniqueidentifier -> TEXT, bit -> INTEGER.
-- Identity keys are INTEGER PRIMARY KEY AUTOINCREMENT; row versions (checktime) are left
-- out. Codes and names that SQL Server compares without regard to case are COLLATE NOCASE;
-- the login name and password are compared exactly.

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

-- ---------------------------------------------------------------------------
-- Customer discounts, retail promotions, margin and discount ranges
-- ---------------------------------------------------------------------------

-- Wholesale discounts, read through PRabati. Vrsta: 1 all wholesale customers, 2 one
-- customer (KorisnikId), 3 one discount group (GrupaRabat); the other scope columns hold 0.
-- A discount names an article, a category or a manufacturer (0 = none), with a percent
-- or a fixed price.
CREATE TABLE Rabati (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    Vrsta          INTEGER,
    KorisnikId     INTEGER,
    GrupaRabat     INTEGER,
    Sifra          TEXT COLLATE NOCASE,
    ArtiklId       INTEGER,
    Kategorija     INTEGER,
    ManufactureId  INTEGER,
    StartDate      TEXT,
    StopDate       TEXT,
    Postotak       REAL,      -- at most 99.99
    Cijena         REAL,
    DModified      TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);
CREATE INDEX Rabati_Vrsta ON Rabati (Vrsta);

CREATE TABLE RabatiGrupa (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv  TEXT COLLATE NOCASE
);

-- Retail promotions, one kind per Vrsta: 1 article offer, 10 time-limited offer, 20 flash
-- sale, 30 category (optionally of one manufacturer), 40 manufacturer, 50 quantity steps.
CREATE TABLE MPRabati (
    Id             INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv          TEXT COLLATE NOCASE,
    StartDate      TEXT,
    StopDate       TEXT,
    Vrsta          INTEGER,
    Postotak       REAL,      -- at most 99.99
    Price          REAL,      -- fixed price of kind 1
    KategorijaId   INTEGER,
    ManufactureId  INTEGER,
    Active         INTEGER,
    ArtiklId       INTEGER,
    Opcija1        INTEGER,   -- "Prikaži Flash Sale"
    Opcija2        INTEGER,
    Opcija3        INTEGER,
    Counter        INTEGER,
    Slika          TEXT,      -- flash-sale picture in the FTP folder "other/"
    StickersId     INTEGER,
    Tag            TEXT
);
CREATE INDEX MPRabati_Vrsta ON MPRabati (Vrsta);
CREATE INDEX MPRabati_ArtiklId ON MPRabati (ArtiklId);

-- Articles of a promotion of kind 10 or 20, or the quantity steps of kind 50.
CREATE TABLE MPRabatiItem (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    RabatId         INTEGER,
    ArtiklId        INTEGER,
    KolicinaOd      REAL,
    Postotak        REAL,
    Price           REAL,     -- the article's own fixed price in the promotion
    ArtiklIdGratis  INTEGER,  -- free article of a quantity step
    KolicinaGratis  REAL
);
CREATE INDEX MPRabatiItem_RabatId ON MPRabatiItem (RabatId);

-- Margin rule groups. Grupa: 1 all articles, 2 by suppliers (SupplierText), 3 by
-- subcategories (PodkateIdText, optionally of supplier SupplierPodkate); ids joined by ",".
CREATE TABLE MarzaPoCijeniHead (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv            TEXT COLLATE NOCASE,
    Grupa            INTEGER,
    Supplier         TEXT,
    SupplierText     TEXT,
    PodkateId        TEXT,
    PodkateIdText    TEXT,
    SupplierPodkate  INTEGER,
    Active           INTEGER
);

-- Price ranges of a margin group, each with its margin percent.
CREATE TABLE MarzaPoCijeni (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    CijenaOd  REAL,
    CijenaDo  REAL,
    Postotak  REAL,
    HeadId    INTEGER
);
CREATE INDEX MarzaPoCijeni_HeadId ON MarzaPoCijeni (HeadId);

-- Marketing discount tables by price range, with the same scopes as the margin groups.
CREATE TABLE MarPopustHead (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv            TEXT COLLATE NOCASE,
    Grupa            INTEGER,
    SupplierText     TEXT,
    PodkateIdText    TEXT,
    SupplierPodkate  INTEGER,
    Active           INTEGER,
    Supplier         TEXT,
    PodkateId        TEXT
);

CREATE TABLE MarPopust (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    CijenaOd  REAL,
    CijenaDo  REAL,
    Postotak  REAL,
    HeadId    INTEGER
);
CREATE INDEX MarPopust_HeadId ON MarPopust (HeadId);

-- Time-limited offers.
CREATE TABLE VremenskaPonuda (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    Active     INTEGER,
    StartDate  TEXT,
    Popust     REAL
);

-- ---------------------------------------------------------------------------
-- Vouchers and gift articles
-- ---------------------------------------------------------------------------

-- VrstaBona: 0 standard voucher, 1 voucher of customer CustomerId, 2 abandoned cart.
-- BonActive 0 = used. UvijetIznosNarudzbe: 0 none, 1 order amount at most, 2 at least
-- IznosNarudzbe. NeDozvoliAkcije: 1 not on already discounted articles, 2 allowed.
CREATE TABLE Bonovi (
    id                   INTEGER PRIMARY KEY AUTOINCREMENT,
    BonGUID              TEXT,
    BonCode              TEXT COLLATE NOCASE,
    Naziv                TEXT COLLATE NOCASE,
    Opis                 TEXT,
    ExpirationDate       TEXT,
    DateCreated          TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    BonActive            INTEGER DEFAULT 1,
    PopustPosto          REAL,
    PopustIznos          REAL,
    Stalni               INTEGER,
    TrajePuta            INTEGER,
    IskoristenPuta       INTEGER,
    VrstaBona            INTEGER DEFAULT 0,
    UvijetIznosNarudzbe  INTEGER,
    IznosNarudzbe        REAL,
    VisibleToAll         INTEGER,
    NeDozvoliAkcije      INTEGER,
    CustomerId           INTEGER DEFAULT 0,
    MP                   INTEGER,
    VP                   INTEGER
);
CREATE INDEX Bonovi_BonCode ON Bonovi (BonCode);

-- Restrictions of a voucher to articles, subcategories and manufacturers.
CREATE TABLE BonoviArtikli (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    BonId     INTEGER,
    ArtiklId  INTEGER,
    Sifra     TEXT COLLATE NOCASE,
    Active    INTEGER
);
CREATE INDEX BonoviArtikli_BonId ON BonoviArtikli (BonId);

CREATE TABLE BonoviCategory (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    BonId      INTEGER,
    KateId     INTEGER,
    PodKateId  INTEGER,
    Active     INTEGER
);
CREATE INDEX BonoviCategory_BonId ON BonoviCategory (BonId);

CREATE TABLE BonoviManufacture (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    BonId          INTEGER,
    ManufactureId  INTEGER,
    Active         INTEGER
);
CREATE INDEX BonoviManufacture_BonId ON BonoviManufacture (BonId);

-- Articles with their own discount under a voucher: a percent or an amount.
CREATE TABLE BonoviArtikli_Exception (
    Id           INTEGER PRIMARY KEY AUTOINCREMENT,
    BonId        INTEGER,
    ArtiklId     INTEGER,
    Sifra        TEXT COLLATE NOCASE,
    MinKol       INTEGER,
    MaxKol       INTEGER,
    PopustPosto  REAL,
    PopustIznos  REAL,
    Active       INTEGER
);
CREATE INDEX BonoviArtikli_Exception_BonId ON BonoviArtikli_Exception (BonId);

-- Gift groups: the buyer chooses a gift when the order amount lies in PriceFrom..PriceTo.
CREATE TABLE GiftHead (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    Created    TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    PriceFrom  REAL,
    PriceTo    REAL,
    Active     INTEGER
);

CREATE TABLE GiftItem (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    GiftHeadId  INTEGER,
    Sifra       TEXT COLLATE NOCASE,
    ArtiklId    INTEGER,
    Active      INTEGER
);
CREATE INDEX GiftItem_GiftHeadId ON GiftItem (GiftHeadId);

-- ---------------------------------------------------------------------------
-- Payment: methods, their rules, cards and instalments
-- ---------------------------------------------------------------------------

-- Online payment services a payment method can use (Placanje.online; 0 = none).
CREATE TABLE PlacanjeOnline (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv  TEXT COLLATE NOCASE
);

CREATE TABLE Placanje (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv             TEXT COLLATE NOCASE,
    PopustPosto       REAL,
    DodatnaNaknada    REAL,
    MinIznos          REAL,
    MaxIznos          REAL,
    online            INTEGER,
    AccountPayments   TEXT,     -- payment currency
    Kartice           INTEGER,  -- 1 = card payment
    Pouzecem          INTEGER,  -- 1 = cash on delivery
    Active            INTEGER,
    MP                INTEGER,
    VP                INTEGER,
    Ord               INTEGER,
    BarCode2D         INTEGER,
    TokenCard         INTEGER,
    Opcija1           INTEGER,
    Opcija2           INTEGER,
    Opcija3           INTEGER,
    Napomena          TEXT,
    NapomenaNarudzba  TEXT,
    Oznaka            TEXT
);

-- One rule per row: a zone where the method is not offered, or an article, category or
-- manufacturer with its coefficient.
CREATE TABLE PlacanjeItem (
    Id             INTEGER PRIMARY KEY AUTOINCREMENT,
    PlacanjeId     INTEGER,
    ZonaId         INTEGER,
    KateId         INTEGER,
    ArtiklId       INTEGER,
    ManufactureId  INTEGER,
    Koeficijent    REAL
);
CREATE INDEX PlacanjeItem_PlacanjeId ON PlacanjeItem (PlacanjeId);

-- Instalment plans of a payment method.
CREATE TABLE PlacanjeRateProduct (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv       TEXT COLLATE NOCASE,
    Popust      REAL,
    Opis        TEXT,
    OdBrojRata  INTEGER,
    BrojRata    INTEGER,
    Lista       INTEGER,
    Active      INTEGER,
    PlacanjeId  INTEGER
);

CREATE TABLE PlacanjeKartice (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv         TEXT COLLATE NOCASE,
    Active        INTEGER,
    MinIznos      REAL,
    MaxIznos      REAL,
    Koeficijent   REAL,
    TrosakObrade  REAL,
    Opis          TEXT,
    Oznaka        TEXT,
    PlacanjeId    INTEGER,
    Popust        REAL
);

-- Instalments of a card (Kartica = PlacanjeKartice.id).
CREATE TABLE PlacanjeRate (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    Kartica   INTEGER REFERENCES PlacanjeKartice (id) ON DELETE CASCADE,
    BrojRata  INTEGER,
    Active    INTEGER,
    Kamata    REAL,
    Popust    REAL
);
CREATE INDEX PlacanjeRate_Kartica ON PlacanjeRate (Kartica);

-- ---------------------------------------------------------------------------
-- Delivery
-- ---------------------------------------------------------------------------

-- ZonaVrsta: 0 a zone of countries, 1 a zone of postal places.
CREATE TABLE DostavaZone (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    ZoneNaziv          TEXT COLLATE NOCASE,
    ZonaVrsta          INTEGER,
    Koeficijent        REAL,
    FreeShippingPrice  REAL,
    MinIznos           REAL
);

CREATE TABLE Dostava (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv              TEXT COLLATE NOCASE,
    Iznos              REAL,
    Tezina             REAL,      -- weight limit in kg
    TezinaCheck        INTEGER,
    Ord                INTEGER,
    MP                 INTEGER,
    VP                 INTEGER,
    Active             INTEGER,
    BesplatnaDostava   INTEGER,
    OsobnoPreuzimanje  INTEGER,
    Paketomat          INTEGER,
    Opcija1            INTEGER,
    Opcija2            INTEGER,
    Opcija3            INTEGER,
    CountryId          INTEGER,
    DostavaPlacanjeId  TEXT,      -- ids of the allowed payment methods joined by ","
    Napomena           TEXT,
    NapomenaNarudzba   TEXT
);

-- Zone coefficients of a delivery method.
CREATE TABLE DostavaItem (
    Id           INTEGER PRIMARY KEY AUTOINCREMENT,
    DostavaId    INTEGER,
    ZoneId       INTEGER,
    Koeficijent  REAL
);
CREATE INDEX DostavaItem_DostavaId ON DostavaItem (DostavaId);

-- ---------------------------------------------------------------------------
-- Customers and their web accounts
-- ---------------------------------------------------------------------------

-- Ids 1 (new customers) and 2 (wholesale) are built in.
CREATE TABLE KorisniciGrupa (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv  TEXT COLLATE NOCASE
);

-- The shop's customers. E-mail and user name are unique whatever their letter case; a
-- refused duplicate names its index, which the program looks for ("Korisnici_email",
-- "Korisnici_username"). SQLite keeps tables and indexes in one namespace without regard to
-- case, so the e-mail index cannot carry the bare name of table Korisnici_Email.
-- A customer with orders cannot be deleted (trigger OrderHead_fk below).
CREATE TABLE Korisnici (
    id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    User_Id             TEXT,      -- id of the web login
    UserName            TEXT COLLATE NOCASE,
    Email               TEXT COLLATE NOCASE,
    LockoutEnd          TEXT,
    LockoutEnabled      INTEGER,
    PuniNaziv           TEXT COLLATE NOCASE,
    Prezime             TEXT COLLATE NOCASE,
    Ime                 TEXT COLLATE NOCASE,
    Adresa              TEXT,
    Mjesto              TEXT COLLATE NOCASE,
    Posta               TEXT,
    Tel                 TEXT,
    Fax                 TEXT,
    Mobi                TEXT,
    Tvrtka              TEXT COLLATE NOCASE,
    Maticni             TEXT,
    PDVBroj             TEXT,
    Popust              REAL,      -- wholesale discount percent
    RabatnaGrupa        INTEGER,   -- RabatiGrupa.id
    Grupa               INTEGER,   -- KorisniciGrupa.id
    Active              INTEGER,   -- 1 = active wholesale customer
    Vip                 INTEGER,
    CustomerGUID        TEXT,
    RegDate             TEXT,
    CountryId           INTEGER,
    DPrezime            TEXT,
    DIme                TEXT,
    DMjesto             TEXT,
    DAdresa             TEXT,
    DPosta              TEXT,
    DTvrtka             TEXT,
    DTel                TEXT,
    Newsletter          INTEGER,
    Points              REAL,
    ReferralPoints      REAL,
    ReferralCode        TEXT,
    Quick               INTEGER,
    ErpCode             TEXT COLLATE NOCASE,
    LastLogin           TEXT,
    Logins              INTEGER,
    BirthDay            TEXT,
    PriceList           INTEGER,
    Admin               INTEGER,
    Opcija1             INTEGER,
    Opcija2             INTEGER,
    Opcija3             INTEGER,
    LoyaltyCard         TEXT,
    LoyaltyCardCreated  TEXT,
    Prioritet           INTEGER,   -- 0 to 3
    FreeShipping        REAL,
    FreeShippingCheck   INTEGER,
    MinOrder            REAL,
    MinOrderCheck       INTEGER
);
CREATE UNIQUE INDEX Korisnici_email_unique ON Korisnici (Email);
CREATE UNIQUE INDEX Korisnici_username ON Korisnici (UserName);
CREATE INDEX Korisnici_User_Id ON Korisnici (User_Id);

-- Web roles, their assignment to logins and external logins (of the web application).
CREATE TABLE Korisnici_Role (
    Id                TEXT PRIMARY KEY,
    Name              TEXT COLLATE NOCASE,
    NormalizedName    TEXT COLLATE NOCASE,
    ConcurrencyStamp  TEXT
);

CREATE TABLE Korisnici_Roles (
    UserId  TEXT NOT NULL,
    RoleId  TEXT NOT NULL,
    PRIMARY KEY (UserId, RoleId)
);

CREATE TABLE Korisnici_Logins (
    UserId         TEXT,
    LoginProvider  TEXT
);
CREATE INDEX Korisnici_Logins_UserId ON Korisnici_Logins (UserId);

-- Extra e-mail addresses of a customer.
CREATE TABLE Korisnici_Email (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Email       TEXT COLLATE NOCASE,
    Active      INTEGER,
    KorisnikId  INTEGER
);
CREATE INDEX Korisnici_Email_KorisnikId ON Korisnici_Email (KorisnikId);

-- Loyalty points booked for a customer.
CREATE TABLE UserPoints (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    KorisnikId  INTEGER,
    Grupa       INTEGER,
    GrupaNaziv  TEXT,
    Code        TEXT,
    Points      REAL,
    OrderId     INTEGER,
    DCreated    TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);
CREATE INDEX UserPoints_KorisnikId ON UserPoints (KorisnikId);

-- ---------------------------------------------------------------------------
-- Messages to customers, customer questions and product enquiries
-- ---------------------------------------------------------------------------

-- A message for a customer group (CustomerGroup = KorisniciGrupa.id) and chosen recipients.
CREATE TABLE Message (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    CustomerId     TEXT,
    Created        TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Title          TEXT,
    Message        TEXT,      -- HTML
    CustomerGroup  INTEGER,
    DateStart      TEXT,
    DateEnd        TEXT,
    Active         INTEGER
);

-- Recipients of a message; PMessageForUsers_Delete removes them before their message.
CREATE TABLE MessageForUsers (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    MessageId   INTEGER,
    CustomerId  INTEGER
);
CREATE INDEX MessageForUsers_MessageId ON MessageForUsers (MessageId);

-- Questions customers send from the web shop.
CREATE TABLE MessageUser (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    CustomerId    INTEGER,
    CustomerGUID  TEXT,
    Created       TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Title         TEXT,
    Message       TEXT,
    Revised       INTEGER,   -- 1 = read
    RevisedDate   TEXT
);

-- Product enquiries; Status 1 = answered.
CREATE TABLE Upit (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    Created   TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    WebDate   TEXT,
    Ime       TEXT COLLATE NOCASE,
    Prezime   TEXT COLLATE NOCASE,
    Email     TEXT COLLATE NOCASE,
    Telefon   TEXT,
    Status    INTEGER,
    ArtiklId  INTEGER,
    Sifra     TEXT COLLATE NOCASE,
    Artikl    TEXT COLLATE NOCASE,
    Price     REAL,
    SKU       TEXT COLLATE NOCASE,
    Upit      TEXT,
    Odgovor   TEXT
);

-- ---------------------------------------------------------------------------
-- Orders
-- ---------------------------------------------------------------------------

-- Statuses 1 to 7 are built in; orders in status 2 or 5 are not deleted.
CREATE TABLE OrderStatus (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv       TEXT COLLATE NOCASE,
    BojaStr     TEXT,      -- colour as "#RRGGBB"
    WebNaziv    TEXT COLLATE NOCASE,
    ValidOrder  INTEGER,
    ValidSend   INTEGER,   -- 1 = the customer is told of the status
    Template    TEXT       -- e-mail template of the status
);

-- Extra services a buyer can add to an order.
CREATE TABLE OrderOpcije (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv   TEXT COLLATE NOCASE,
    Price   REAL,
    Active  INTEGER
);

-- An order keeps its own copy of the customer's, delivery's and payment's data as they were
-- when it was placed. The status name and colour come from OrderStatus.
CREATE TABLE OrderHead (
    id                    INTEGER PRIMARY KEY AUTOINCREMENT,
    OrderGUID             TEXT,
    KorisnikGUID          TEXT,
    KorisnikId            INTEGER,   -- Korisnici.id
    Datum                 TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    SveUkupno             REAL,
    Ukupno                REAL,
    CustomerPopust        REAL,
    PorezOsnovica         REAL,
    PorezIznos            REAL,
    Dostava               REAL,
    DostavaNaziv          TEXT,
    DostavaId             INTEGER,
    Opcija                REAL,
    OpcijaNaziv           TEXT,
    OpcijaId              INTEGER,
    PlacanjeNaziv         TEXT,
    PlacanjeId            INTEGER,
    PlacanjePopust        REAL,
    PlacanjeIznos         REAL,
    PlacanjeOnlineStatus  TEXT,
    Bon                   REAL,
    BonCode               TEXT COLLATE NOCASE,
    Points                REAL,
    Status                INTEGER REFERENCES OrderStatus (id),
    Canceled              INTEGER,
    CanceledDate          TEXT,
    Shipped               INTEGER,
    ShippedDate           TEXT,
    PuniNaziv             TEXT COLLATE NOCASE,
    Ime                   TEXT,
    Prezime               TEXT,
    Tvrtka                TEXT,
    Adresa                TEXT,
    Posta                 TEXT,
    Mjesto                TEXT,
    Tel                   TEXT,
    Email                 TEXT COLLATE NOCASE,
    Maticni               TEXT,
    DIme                  TEXT,
    DPrezime              TEXT,
    DTvrtka               TEXT,
    DAdresa               TEXT,
    DPosta                TEXT,
    DMjesto               TEXT,
    DTel                  TEXT,
    DDrzava               TEXT,
    Popust                REAL,      -- the customer's discount percent
    NazivGrupe            TEXT,
    Country               TEXT,
    Napomena              TEXT,      -- the customer's note on the order
    CarrierNote           TEXT,      -- note on the invoice
    DostavaNapomena       TEXT,
    Referral              TEXT,
    WholeSale             INTEGER,
    GroupOn               INTEGER,
    Invoice               TEXT,
    InvoiceDate           TEXT,
    Carrier               TEXT,
    CarrierSlip           TEXT,
    Account               TEXT,      -- file name of the uploaded invoice
    OrderLink             TEXT,
    Jezik                 TEXT,
    Opcija1               INTEGER,
    Opcija2               INTEGER,
    Opcija3               INTEGER,
    Opcija4               INTEGER,
    Opcija5               INTEGER,
    UkupnaTezina          REAL,
    UserOffer             INTEGER,
    naruceno              INTEGER,
    TipRacuna             INTEGER,   -- 1 = company invoice (R1)
    Digital               INTEGER,
    Rate                  INTEGER,
    Kartica               INTEGER,
    KarticaNaziv          TEXT,
    InfoIzracunKartice    REAL,
    TrgovinaNaziv         TEXT,
    SlikajIPlati          TEXT,
    Tecaj                 REAL,
    InfoIznosValuta       TEXT,
    WebOrder              INTEGER,
    DostavaDate           TEXT,
    LoyaltyCard           TEXT,
    LoyaltyCardIznos      REAL,
    LoyaltyCardPopust     REAL,
    NarudzbuNapravio      TEXT,
    DodatnaNaknada        REAL,
    Prioritet             INTEGER,   -- 0 to 3
    EmailSend             INTEGER,
    EmailSendDate         TEXT,
    PaketomatID           TEXT
);
CREATE INDEX OrderHead_KorisnikId ON OrderHead (KorisnikId);
CREATE INDEX OrderHead_Datum ON OrderHead (Datum);

-- The lines of an order go with it.
CREATE TABLE OrderItem (
    id                   INTEGER PRIMARY KEY AUTOINCREMENT,
    OrderId              INTEGER REFERENCES OrderHead (id) ON DELETE CASCADE,
    OrderGUID            TEXT,
    KorisnikId           INTEGER,
    Sifra                TEXT COLLATE NOCASE,
    Artikl               TEXT COLLATE NOCASE,
    OpcijeNaziv          TEXT,
    Price                REAL,
    Kolicina             REAL,
    Popust               REAL,
    PopustIznos          REAL,
    PorezPosto           REAL,
    PorezOsnovica        REAL,
    PorezIznos           REAL,
    IznosValuta          REAL,
    Ukupno               REAL,
    Created              TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    WholeSale            INTEGER,
    Delivered            INTEGER,
    VrstaArtikla         INTEGER,
    DModified            TEXT,
    RealPrice            REAL,
    SumPopust            REAL,
    Komplet              INTEGER,
    Download             INTEGER,
    Code                 TEXT,      -- download code
    StopDate             TEXT,      -- download valid until
    DownNum              INTEGER,
    Preuzeto             INTEGER,
    Active               INTEGER,
    VremenskiPopust      REAL,
    Supplier             INTEGER,
    Digital              INTEGER,
    PakTezina            REAL,
    ErpCode              TEXT COLLATE NOCASE,
    RazlikaPosto         REAL,
    IznosRabataKn        REAL,
    UkupnoRealPrice      REAL,
    Gift                 INTEGER,
    Admin                INTEGER,
    Napomena             TEXT,
    MjeraId              INTEGER,
    VrstaPlacanjaPopust  REAL,
    VrstaPlacanjaIznos   REAL
);
CREATE INDEX OrderItem_OrderId ON OrderItem (OrderId);

-- A customer with orders stays; the message names the constraint as the server does.
CREATE TRIGGER OrderHead_fk BEFORE DELETE ON Korisnici
WHEN EXISTS (SELECT 1 FROM OrderHead WHERE KorisnikId = OLD.id)
BEGIN
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "OrderHead_fk". The conflict occurred in table "OrderHead", column ''KorisnikId''.');
END;

-- ---------------------------------------------------------------------------
-- Shop locations and downloadable files
-- ---------------------------------------------------------------------------

-- Ids 1 and 2 are built in.
CREATE TABLE LokacijeVrsta (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv  TEXT COLLATE NOCASE
);

CREATE TABLE Lokacije (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    naziv      TEXT COLLATE NOCASE,
    adresa     TEXT,
    mjesto     TEXT COLLATE NOCASE,
    posta      TEXT,
    telefon    TEXT,
    fax        TEXT,
    vrsta      INTEGER,   -- LokacijeVrsta.id
    active     INTEGER,
    lat        TEXT,      -- decimal text
    long       TEXT,
    email      TEXT,
    slika      TEXT,
    Drzava     INTEGER,   -- Country.CountryID
    napomena   TEXT,
    CustomUrl  TEXT,
    DispOrd    INTEGER,
    radno      TEXT,      -- working hours
    Opcija1    INTEGER,
    Opcija2    INTEGER,
    Opcija3    INTEGER
);

CREATE TABLE LokacijeSlike (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Lokacijaid  INTEGER,
    Naziv       TEXT,
    Slika       TEXT,
    DispOrd     INTEGER,
    Active      INTEGER
);
CREATE INDEX LokacijeSlike_Lokacijaid ON LokacijeSlike (Lokacijaid);

-- Files offered for download under WebUrl + "/download/", sorted into groups.
CREATE TABLE DatotekeGrupa (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv         TEXT COLLATE NOCASE,
    Active        INTEGER,
    DispOrd       INTEGER,
    OrderProduct  INTEGER   -- 1 = offered with the order confirmation
);

CREATE TABLE Datoteke (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    GrupaId   INTEGER,
    Naziv     TEXT COLLATE NOCASE,
    Opis      TEXT,       -- HTML
    Datoteka  TEXT,
    Slika     TEXT,
    Active    INTEGER,
    DispOrd   INTEGER,
    Opcija1   INTEGER,
    Opcija2   INTEGER,
    Opcija3   INTEGER
);
CREATE INDEX Datoteke_GrupaId ON Datoteke (GrupaId);

-- Files of a category.
CREATE TABLE KateDatoteke (
    Id        INTEGER PRIMARY KEY AUTOINCREMENT,
    KateId    INTEGER,
    Naziv     TEXT COLLATE NOCASE,
    Datoteka  TEXT,
    Active    INTEGER,
    Created   TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);
CREATE INDEX KateDatoteke_KateId ON KateDatoteke (KateId);

-- ---------------------------------------------------------------------------
-- Site content: banners, news ticker, FAQ, galleries
-- ---------------------------------------------------------------------------

-- Only rows with TrgovinaId 0 are the shop's own.
CREATE TABLE Banner (
    id                    INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv                 TEXT COLLATE NOCASE,
    Alt                   TEXT,
    BannerSlika           TEXT,
    Link                  TEXT,
    ActiveLink            INTEGER,
    Target                TEXT,
    StartDate             TEXT,
    StopDate              TEXT,
    Status                INTEGER,   -- 1 = active
    Zone                  INTEGER,
    DispOrd               INTEGER,
    MaxImpress            INTEGER,
    Hits                  INTEGER,
    Clicks                INTEGER,
    Ratio                 REAL,
    Width                 INTEGER,
    Height                INTEGER,
    Text1                 TEXT,
    Text2                 TEXT,
    Text3                 TEXT,
    Text4                 TEXT,
    Napomena              TEXT,
    VideoBanner           INTEGER,
    VideoUrl              TEXT,
    VideoControls         INTEGER,
    VideoAutoplay         INTEGER,
    VideoLoop             INTEGER,
    VideoMuted            INTEGER,
    VideoEmbed            INTEGER,
    VideoEmbedCode        TEXT,
    MediaSize             INTEGER,   -- 0 for an ordinary banner
    MediaSize2            INTEGER,
    MediaOrginalBannerId  INTEGER,
    SectionId             INTEGER,
    FlashSaleId           INTEGER,   -- MPRabati.Id
    MP                    INTEGER,
    VP                    INTEGER,
    Opcija1               INTEGER,
    Opcija2               INTEGER,
    Opcija3               INTEGER,
    Flash                 INTEGER,
    KateId                INTEGER,
    Manufacture           INTEGER,
    TrgovinaId            INTEGER NOT NULL DEFAULT 0
);

-- Clickable spots of a banner picture.
CREATE TABLE BannerLink (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    BannerId      INTEGER,
    Link          TEXT,
    Target        TEXT,
    ShapeId       INTEGER,
    ShapeX        INTEGER,
    ShapeY        INTEGER,
    AltTag        TEXT,
    BannerWidth   INTEGER,
    BannerHeight  INTEGER,
    Napomena      TEXT
);
CREATE INDEX BannerLink_BannerId ON BannerLink (BannerId);

-- News ticker; ArtiklId 0 for a free text.
CREATE TABLE Marquee (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv       TEXT,
    ArtiklId    INTEGER,
    Active      INTEGER,
    StartDate   TEXT,
    EndDate     TEXT,
    DispOrd     INTEGER,
    Link        TEXT,
    LinkTarget  TEXT,
    LinkActive  INTEGER,
    Izdvajamo   INTEGER
);

CREATE TABLE FaqCate (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv    TEXT COLLATE NOCASE,
    Active   INTEGER,
    DispOrd  INTEGER
);

CREATE TABLE Faq (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    FaqCateId  INTEGER,
    Pitanje    TEXT,
    Odgovor    TEXT,      -- HTML
    Active     INTEGER,
    DispOrd    INTEGER
);
CREATE INDEX Faq_FaqCateId ON Faq (FaqCateId);

CREATE TABLE GalleryCate (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv    TEXT COLLATE NOCASE,
    Active   INTEGER,
    Opcija1  INTEGER,
    Opcija2  INTEGER,
    Opcija3  INTEGER,
    Opcija4  INTEGER,
    Ord      INTEGER
);

-- Pictures of a gallery category, served under WebUrl + "/gallery/".
CREATE TABLE Gallery (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    CateId   INTEGER,
    Naziv    TEXT COLLATE NOCASE,
    Slika    TEXT,
    Video    TEXT,      -- embed code
    Opis     TEXT,      -- HTML
    Active   INTEGER,
    Url      TEXT,
    Target   TEXT,
    Created  TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Opcija1  INTEGER,
    Opcija2  INTEGER,
    Opcija3  INTEGER,
    Opcija4  INTEGER,
    Ord      INTEGER
);
CREATE INDEX Gallery_CateId ON Gallery (CateId);

-- ---------------------------------------------------------------------------
-- Landing pages (addressed as WebUrl + "/promo/" + id + "/")
-- ---------------------------------------------------------------------------

CREATE TABLE PromoLandingHead (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    Title              TEXT COLLATE NOCASE,
    DoDatuma           TEXT,
    Active             INTEGER,
    LokacijeId         INTEGER,
    TemplateId         INTEGER,
    TopCategoryId      INTEGER,
    PromoScriptHeader  TEXT,
    PromoScriptFooter  TEXT,
    Slika              TEXT,
    Napomena           TEXT,
    Created            TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Opcija1            INTEGER,
    Opcija2            INTEGER,
    Opcija3            INTEGER
);

-- Display kinds of a section, maintained by the shop. Vrsta: 1 article tiles, 2 banners,
-- 3 HTML text, 4 nothing of its own, 5 category tiles, 6 raw HTML.
CREATE TABLE PromoLandingVrstaPrikaza (
    Id        INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv     TEXT COLLATE NOCASE,
    Template  INTEGER,   -- 1 = usable in template sections
    Vrsta     INTEGER
);

CREATE TABLE PromoLandingPanelStyle (
    Id      INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv   TEXT COLLATE NOCASE,
    Style   TEXT,        -- class name on the site
    Active  INTEGER
);

-- Tag names offered by the text editor's "Stilovi" menu.
CREATE TABLE PromoLandingTextStyle (
    Id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv  TEXT
);

CREATE TABLE PromoLandingTopCategory (
    Id      INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv   TEXT COLLATE NOCASE,
    Active  INTEGER
);

CREATE TABLE PromoLandingSection (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    PromoLandingId  INTEGER,
    Naziv           TEXT COLLATE NOCASE,
    VrstaPrikazaId  INTEGER,
    Active          INTEGER,
    DispOrd         INTEGER,
    Opcija1         INTEGER,
    Opcija2         INTEGER,
    Opcija3         INTEGER,
    Opis            TEXT,      -- HTML text of a text section
    Html            TEXT,      -- raw HTML of an HTML section
    Style           INTEGER,   -- PromoLandingPanelStyle.Id
    ShowTitle       INTEGER
);
CREATE INDEX PromoLandingSection_PromoLandingId ON PromoLandingSection (PromoLandingId);

-- Article tiles of a section.
CREATE TABLE PromoLandingItem (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    SectionId       INTEGER,
    PromoLandingId  INTEGER,
    ArtiklId        INTEGER,
    Sifra           TEXT COLLATE NOCASE,
    Artikl          TEXT COLLATE NOCASE,
    PriceMP         REAL,
    Redovna         REAL,
    Napomena        TEXT,
    Opis            TEXT,
    Active          INTEGER,
    Created         TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Link            TEXT,
    Target          TEXT,
    DispOrd         INTEGER
);
CREATE INDEX PromoLandingItem_SectionId ON PromoLandingItem (SectionId);

-- Banners of a page section or of a template section (TemplateId set).
CREATE TABLE PromoLandingBanner (
    Id                    INTEGER PRIMARY KEY AUTOINCREMENT,
    SectionId             INTEGER,
    TemplateId            INTEGER,
    Naziv                 TEXT COLLATE NOCASE,
    Slika                 TEXT,
    Active                INTEGER,
    Video                 INTEGER,
    VideoEmbed            TEXT,
    Link                  TEXT,
    Target                TEXT,
    DispOrd               INTEGER,
    MediaSize             INTEGER,   -- 0 for a main banner
    MediaOrginalBannerId  INTEGER,
    BannerTemplate        INTEGER,   -- 0 box, 1 full width
    Napomena              TEXT
);
CREATE INDEX PromoLandingBanner_SectionId ON PromoLandingBanner (SectionId);

-- Category tiles of a page section or of a template section.
CREATE TABLE PromoLandingCategory (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    SectionId       INTEGER,
    TemplateId      INTEGER,
    PromoLandingId  INTEGER,
    KateId          INTEGER,
    Naziv           TEXT COLLATE NOCASE,
    Slika           TEXT,
    Active          INTEGER,
    DispOrd         INTEGER,
    Created         TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Link            TEXT,
    Target          TEXT,
    Napomena        TEXT
);
CREATE INDEX PromoLandingCategory_SectionId ON PromoLandingCategory (SectionId);

CREATE TABLE PromoLandingTemplate (
    id                    INTEGER PRIMARY KEY AUTOINCREMENT,
    Title                 TEXT COLLATE NOCASE,
    Active                INTEGER,
    HeadBg                TEXT,
    BgCover               INTEGER,
    BojaStr               TEXT,      -- "#RRGGBB"
    BojaProgram           TEXT,      -- decimal colour number, blue in the high byte
    TemplateScriptHeader  TEXT,
    TemplateScriptFooter  TEXT
);

-- Header = 1 for the top of the pages, 0 for the bottom.
CREATE TABLE PromoLandingTemplateSection (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    TemplateId      INTEGER,
    Naziv           TEXT COLLATE NOCASE,
    VrstaPrikazaId  INTEGER,
    Active          INTEGER,
    DispOrd         INTEGER,
    Opcija1         INTEGER,
    Opcija2         INTEGER,
    Opcija3         INTEGER,
    Opis            TEXT,
    Html            TEXT,
    Style           INTEGER,
    ShowTitle       INTEGER,
    Header          INTEGER
);
CREATE INDEX PromoLandingTemplateSection_TemplateId ON PromoLandingTemplateSection (TemplateId);

-- ---------------------------------------------------------------------------
-- AI chat documents (read through A_Ai_Chat_Documents)
-- ---------------------------------------------------------------------------

-- Idd and TableName name the row the document was made from.
CREATE TABLE AiChatDocuments (
    Id               INTEGER PRIMARY KEY AUTOINCREMENT,
    Title            TEXT COLLATE NOCASE,
    Content          TEXT,
    Link             TEXT,
    Idd              INTEGER,
    TableName        TEXT,
    Odgovor          INTEGER,
    Rank             INTEGER,
    EmbeddingVector  TEXT,
    Created          TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Active           INTEGER
);

-- ---------------------------------------------------------------------------
-- Product options, technical data, stickers, picture links, search synonyms
-- ---------------------------------------------------------------------------

-- Option groups (a colour, a size). Boja = 1: the group's values carry a colour.
CREATE TABLE Opcije (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv    TEXT COLLATE NOCASE,
    Active   INTEGER,   -- smallint, 1 = active
    DispOrd  INTEGER,
    Boja     INTEGER,
    Slika    TEXT       -- picture file name in the FTP folder "other/"
);

-- Values of an option group.
CREATE TABLE OpcijeItem (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    OpcijaId     INTEGER,
    Naziv        TEXT COLLATE NOCASE,
    Active       INTEGER,
    DispOrd      INTEGER,
    BojaStr      TEXT,      -- "#RRGGBB"
    BojaProgram  TEXT,      -- decimal colour number, blue in the high byte
    Slika        TEXT
);
CREATE INDEX OpcijeItem_OpcijaId ON OpcijeItem (OpcijaId);

-- Group names per language.
CREATE TABLE Opcije_Lang (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    OpcijaId   INTEGER,
    Naziv      TEXT COLLATE NOCASE,
    Active     INTEGER,   -- smallint
    Jezik      TEXT COLLATE NOCASE,
    Prevedeno  INTEGER
);
CREATE INDEX Opcije_Lang_OpcijaId ON Opcije_Lang (OpcijaId);

-- Value names per language.
CREATE TABLE OpcijeItem_Lang (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    OpcijaItemId  INTEGER,
    OpcijaId      INTEGER,
    Naziv         TEXT COLLATE NOCASE,
    Active        INTEGER,
    Jezik         TEXT COLLATE NOCASE,
    Prevedeno     INTEGER
);
CREATE INDEX OpcijeItem_Lang_OpcijaId ON OpcijeItem_Lang (OpcijaId);

-- Option groups attached to an article, ordered by DispOrd. IsRequired = 1: the buyer must choose.
CREATE TABLE ArtikliOpcije (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    ArtiklId     INTEGER,
    Sifra        TEXT COLLATE NOCASE,
    OpcijaId     INTEGER,
    Active       INTEGER,
    Boja         INTEGER,
    DispOrd      INTEGER,
    IsRequired   INTEGER,
    Vrsta        INTEGER,   -- ArtikliOpcijeVrsta
    NazivTxt     TEXT,
    Description  TEXT
);
CREATE INDEX ArtikliOpcije_Sifra ON ArtikliOpcije (Sifra);
CREATE INDEX ArtikliOpcije_ArtiklId ON ArtikliOpcije (ArtiklId);

-- Values of an article's option group. A price adjustment is Postotak or PrilagodbaCijene, not both.
CREATE TABLE ArtikliOpcijeItem (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    ArtiklId          INTEGER,
    Sifra             TEXT COLLATE NOCASE,
    ArtikliOpcijaId   INTEGER,
    OpcijaItemId      INTEGER,
    Active            INTEGER,
    BojaProgram       TEXT,      -- decimal colour number, blue in the high byte
    BojaStr           TEXT,      -- "#RRGGBB"
    DispOrd           INTEGER,
    PrilagodbaCijene  REAL,      -- amount
    Postotak          REAL,      -- percent
    Slika             TEXT,
    SlikaId           INTEGER    -- Slike.id, 0 = none
);
CREATE INDEX ArtikliOpcijeItem_ArtikliOpcijaId ON ArtikliOpcijeItem (ArtikliOpcijaId);
CREATE INDEX ArtikliOpcijeItem_Sifra ON ArtikliOpcijeItem (Sifra);

-- Headings of the simple options (no price, no picture).
CREATE TABLE OpcijeSimpleHead (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv    TEXT COLLATE NOCASE,
    Active   INTEGER,
    DispOrd  INTEGER
);

-- Values of a simple-option heading.
CREATE TABLE OpcijeSimpleItem (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    HeadId   INTEGER,
    Naziv    TEXT COLLATE NOCASE,
    Active   INTEGER,
    DispOrd  INTEGER
);
CREATE INDEX OpcijeSimpleItem_HeadId ON OpcijeSimpleItem (HeadId);

-- Simple options of an article: one heading with its values joined by "," in Podaci.
CREATE TABLE OpcijeSimpleValue (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    Sifra    TEXT COLLATE NOCASE,
    HeadId   INTEGER,
    Podaci   TEXT,
    Active   INTEGER,
    DispOrd  INTEGER,
    ArtiklId INTEGER
);
CREATE INDEX OpcijeSimpleValue_Sifra ON OpcijeSimpleValue (Sifra);

-- Groups of technical data. Boja / Datoteka = 1: the values carry a colour / a file.
CREATE TABLE TehSpec (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv       TEXT COLLATE NOCASE,
    Vrijednost  INTEGER,   -- id of the value chosen in the bulk dialog
    Boja        INTEGER,
    Datoteka    INTEGER,
    Opcija1     INTEGER,
    Opcija2     INTEGER,
    Slika       TEXT
);

-- Values of a group of technical data.
CREATE TABLE TehSpecItem (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    TehSpecId      INTEGER,
    Naziv          TEXT COLLATE NOCASE,
    BojaProgram    TEXT,      -- decimal colour number, blue in the high byte
    BojaStr        TEXT,      -- "#RRGGBB"
    DatotekaNaziv  TEXT,      -- file name in the FTP folder "TehSpec"
    Slika          TEXT
);
CREATE INDEX TehSpecItem_TehSpecId ON TehSpecItem (TehSpecId);

-- Badges shown with articles. OpcijaPozicija 1 to 4, Target "_blank" or "_self".
CREATE TABLE Stickers (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv           TEXT COLLATE NOCASE,
    Slika           TEXT,
    SEOTitle        TEXT,
    SEOKeywords     TEXT,
    SEODescription  TEXT,
    Opis            TEXT,
    Active          INTEGER,
    StartDate       TEXT,
    EndDate         TEXT,
    Url             TEXT,
    UrlActive       INTEGER,   -- 1 = the link is used
    Target          TEXT,
    DispOrd         INTEGER,
    OpcijaPozicija  INTEGER,
    IsFilter        INTEGER,
    BojaProgram     TEXT,      -- filter colour, decimal colour number
    BojaStr         TEXT       -- filter colour, "#RRGGBB"
);

-- Articles carrying a sticker.
CREATE TABLE StickersArtikli (
    Id          INTEGER PRIMARY KEY AUTOINCREMENT,
    StickersId  INTEGER,
    ArtiklId    INTEGER
);
CREATE INDEX StickersArtikli_StickersId ON StickersArtikli (StickersId);
CREATE INDEX StickersArtikli_ArtiklId ON StickersArtikli (ArtiklId);

-- Clickable spots on the pictures of article Sifra, in pixels of the editor's box.
CREATE TABLE SlikeLink (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    Sifra     TEXT COLLATE NOCASE,
    Link      TEXT,
    Target    TEXT,      -- "_blank" or "_self"
    ShapeId   INTEGER,   -- 10000 to 41999
    ShapeX    INTEGER,
    ShapeY    INTEGER,
    AltTag    TEXT,
    Code      TEXT COLLATE NOCASE,   -- code of the article the spot leads to
    ArtiklId  INTEGER                -- id of that article
);
CREATE INDEX SlikeLink_Sifra ON SlikeLink (Sifra);

-- Work table of the picture import from addresses, refilled by each spreadsheet import.
CREATE TABLE SlikeImport (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    Sifra           TEXT COLLATE NOCASE,
    Slika           TEXT,      -- web address or local file path
    Broj            INTEGER,
    New             INTEGER,   -- 1 = still to be fetched
    ErpCode         TEXT COLLATE NOCASE,
    OrginalniNaziv  TEXT,
    NotFound        INTEGER
);

-- Search synonyms: one group of words per row, separated by commas.
CREATE TABLE Synonym (
    Id        INTEGER PRIMARY KEY AUTOINCREMENT,
    Synonyms  TEXT,
    Active    INTEGER
);
