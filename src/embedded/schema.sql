-- Schema of the embedded shop database (SQLite).
--
-- Loader rule: every statement ends with ";" at the end of a line, and no statement
-- contains ";" anywhere else (not in a string, not in a comment), except the body of a
-- CREATE TRIGGER: between its BEGIN and END the statements end with ";" as SQLite wants.
-- The loader splits the text at the line-end semicolons outside trigger bodies and runs
-- the statements in one transaction.
--
-- Table and column names are those of the shop's SQL Server database.
-- Types: int -> INTEGER, float -> REAL, bit -> INTEGER, datetime -> TEXT in the form
-- "yyyy-MM-dd HH:mm:ss", uniqueidentifier -> TEXT. (n)varchar(n) keeps its declared type and
-- length (SQLite stores it as text and does not enforce the length: the datasets refuse a longer
-- value); where only a length is known the column is NVARCHAR(n). (n)varchar(max), (n)text and
-- text of unknown length -> TEXT, without a limit.
-- Identity keys are INTEGER PRIMARY KEY AUTOINCREMENT; row versions (checktime) are left
-- out. Codes and names that SQL Server compares without regard to case are COLLATE NOCASE;
-- the login name and password are compared exactly.

-- ---------------------------------------------------------------------------
-- Back-office users and rights
-- ---------------------------------------------------------------------------

CREATE TABLE Users (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv           NVARCHAR(100) NOT NULL, -- login name, compared exactly
    PuniNaziv       NVARCHAR(100) COLLATE NOCASE,
    Lozinka         NVARCHAR(50),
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
    Naziv    NVARCHAR(100) COLLATE NOCASE,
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
    WebUrl                    VARCHAR(100), -- no trailing "/"
    WebTitle                  NVARCHAR(255),
    WebDescription            NVARCHAR(255),
    WebKeywords               NVARCHAR(255),
    WebArtikli                INTEGER,
    PathRoot                  VARCHAR(100), -- trailing "/"
    CloseShop                 INTEGER,
    CloseShopText             NVARCHAR(255),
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
    Footer                    NVARCHAR(2000),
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
    BadWords                  NVARCHAR(2000),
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
    Favicon                   VARCHAR(30),
    FreeShippingPrice         REAL,
    ModulPredNarudzba         INTEGER,
    DashAutoRefresh           INTEGER,
    DashRefreshInterval       INTEGER,
    GridPromjenaCijena        INTEGER,
    IndexKoristiLevel         INTEGER,
    LanguageChange            INTEGER,
    ProductReviewAutoApprove  INTEGER,
    OrderDescript             NVARCHAR(3000),
    FaqPage                   INTEGER,
    DownNum                   INTEGER,
    DownDateNum               INTEGER,
    NapomenaArtikl            NVARCHAR(1000),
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
    PathAdminRoot             VARCHAR(200),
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
    ProductListVrstaPrikaza   VARCHAR(10), -- "grid" / "list"
    ProductListOrderBy        VARCHAR(15), -- datum_desc, datum_asc, cijena_desc, cijena_asc, rank_desc
    PosaljiAlarmNaMail        INTEGER,
    PrikazPopustaPosto        REAL,
    IndexSliderRow            INTEGER,
    IndexProductPolje         VARCHAR(200),
    IndexSliderPolje          VARCHAR(200),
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
    GoogleTranslateApi        NVARCHAR(120),
    GoogleTranslate           INTEGER,
    ListaMjesta               INTEGER,
    GeneratePDFOrder          INTEGER,
    AiChat                    INTEGER,
    -- bound in the parameter form
    ModulPoll                 INTEGER,
    ModulTags                 INTEGER,
    -- edited only as raw values
    Cookie                    VARCHAR(20),
    WaterMark                 INTEGER,
    WaterMarkText             INTEGER,
    LogoW                     INTEGER,
    LogoH                     INTEGER,
    ShoppingCentar            INTEGER,
    WebTimeDiff               INTEGER,
    LevelW                    INTEGER,
    LevelH                    INTEGER,
    SlikaBGColor              VARCHAR(10),
    TecajnaUrl                NVARCHAR(255),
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
    LocalDB                   VARCHAR(25),
    TipRacuna                 INTEGER,
    DebugWeb                  INTEGER,
    PosaljiUpitNaMail         INTEGER,
    NewsIndexCategory         INTEGER,
    OrderDateExpires          INTEGER,
    MultiSearch               INTEGER,
    CartNapomena              INTEGER,
    SearchPageSize            INTEGER,
    ProductListSearchOrderBy  VARCHAR(10),
    Erp                       VARCHAR(10),
    PaymentGateway            VARCHAR(10),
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
    MailHost        VARCHAR(100),
    MailUser        VARCHAR(100),
    MailPass        VARCHAR(100),
    MailPort        INTEGER,
    MailFromName    NVARCHAR(50),
    MailOrder       VARCHAR(100),
    MailAddress     VARCHAR(120),
    EnableSsl       INTEGER,
    MailContact     VARCHAR(100),
    MailUpit        VARCHAR(100),
    MailPovratRobe  VARCHAR(100),
    Spam_Email      VARCHAR(800),
    Spam_Domain     VARCHAR(800),
    Spam_Extension  VARCHAR(100)
);

-- Picture parameter sets; id is the picture API's imgparam.
CREATE TABLE ParamSlike (
    id                     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv                  NVARCHAR(100) COLLATE NOCASE,
    SlikaVW                INTEGER,
    SlikaVH                INTEGER,
    SlikaMW                INTEGER,
    SlikaMH                INTEGER,
    Quality                INTEGER,
    Webp                   INTEGER,
    WatermarkEnable        INTEGER,
    WatermarkImage         VARCHAR(200),
    WatermarkText          NVARCHAR(200),
    WatermarkPosition      INTEGER,
    WatermarkTransparent   INTEGER,
    WatermarkColor         VARCHAR(10), -- #RRGGBB
    WatermarkFontSize      INTEGER,
    WatermarkColorProgram  VARCHAR(10), -- decimal colour number, blue in the high byte
    WatermarkImageSize     INTEGER
);

CREATE TABLE Lang (
    id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    Name                NVARCHAR(100) COLLATE NOCASE,
    TwoLetterISOCode    NVARCHAR(2) COLLATE NOCASE,
    ThreeLetterISOCode  NVARCHAR(3) COLLATE NOCASE,
    Active              INTEGER,
    GlavniJezik         INTEGER,
    Language            VARCHAR(30)
);
CREATE UNIQUE INDEX Lang_TwoLetterISOCode ON Lang (TwoLetterISOCode);

-- One row: the company that runs the shop.
CREATE TABLE Tvrtka (
    Id             INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv          NVARCHAR(150) COLLATE NOCASE,
    Posta          TEXT,
    Mjesto         NVARCHAR(50),
    Adresa         NVARCHAR(150),
    Maticni        NVARCHAR(50),
    ziroracun      NVARCHAR(100),
    Tel            NVARCHAR(50),
    GSM            NVARCHAR(50),
    Fax            NVARCHAR(50),
    email          NVARCHAR(100),
    Ime            NVARCHAR(100),
    Drzava         NVARCHAR(100),
    Napomena       NVARCHAR(255),
    Email1         NVARCHAR(100),
    Email2         NVARCHAR(100),
    Email3         NVARCHAR(100),
    Email4         NVARCHAR(100),
    Email5         NVARCHAR(100),
    IspisNapomena  NVARCHAR(3000),
    IspisFooter    NVARCHAR(2000),
    Logo           NVARCHAR(10),
    IBAN           NVARCHAR(50)
);

CREATE TABLE SocialNetworks (
    Id      INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv   NVARCHAR(250) COLLATE NOCASE,
    Icon    NVARCHAR(100),
    Url     NVARCHAR(600),
    Active  INTEGER
);

-- Addresses the web shop refuses, separated by commas.
CREATE TABLE BlockedIps (
    Id           INTEGER PRIMARY KEY AUTOINCREMENT,
    IpAddresses  NVARCHAR(1000) CHECK (IpAddresses IS NULL OR length(IpAddresses) <= 1000)
);

-- User procedures, programs and reports listed in the menus of the forms of group Grupa.
CREATE TABLE CustomProc (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv      NVARCHAR(100) COLLATE NOCASE,
    Procedura  VARCHAR(100) COLLATE NOCASE,
    Active     INTEGER,
    Grupa      INTEGER,
    FrPrint    VARCHAR(50),
    Program    NVARCHAR(30),
    Param      NVARCHAR(250)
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
    Server    VARCHAR(100),
    Username  VARCHAR(50),
    Password  VARCHAR(50),
    Database  VARCHAR(50)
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
    Vrsta  NVARCHAR(100) COLLATE NOCASE
);

CREATE TABLE VrstaProdaje (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Vrsta       NVARCHAR(100) COLLATE NOCASE,
    Popust      REAL,
    TrgovinaId  INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE VrstaPakiranja (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Vrsta       NVARCHAR(100) COLLATE NOCASE,
    TrgovinaId  INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Mjera (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    Mjera           VARCHAR(30) COLLATE NOCASE,
    KomadnaProdaja  INTEGER,
    TrgovinaId      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE VrstaPoreza (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Vrsta  TEXT COLLATE NOCASE,
    Porez  REAL
);

-- Names of packaging kinds, units and delivery times per language.
CREATE TABLE VrstaPakiranja_Lang (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    VrstaId    INTEGER,
    Vrsta      NVARCHAR(100) COLLATE NOCASE,
    Jezik      NVARCHAR(3) COLLATE NOCASE,
    Prevedeno  INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX VrstaPakiranja_Lang_VrstaId ON VrstaPakiranja_Lang (VrstaId, Jezik);

CREATE TABLE Mjera_Lang (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    MjeraId     INTEGER,
    Mjera       VARCHAR(30) COLLATE NOCASE,
    TrgovinaId  INTEGER NOT NULL DEFAULT 0,
    Jezik       NVARCHAR(3) COLLATE NOCASE,
    Prevedeno   INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Mjera_Lang_MjeraId ON Mjera_Lang (MjeraId, Jezik);

CREATE TABLE SkladisteVrsta (
    Id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv  NVARCHAR(50) COLLATE NOCASE
);

CREATE TABLE VrijemeIsporuke (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv   NVARCHAR(50) COLLATE NOCASE,
    DanaOd  INTEGER,
    DanaDo  INTEGER,
    Active  INTEGER
);

CREATE TABLE VrijemeIsporuke_Lang (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    VrijemeId  INTEGER,
    Naziv      NVARCHAR(50) COLLATE NOCASE,
    Jezik      NVARCHAR(3) COLLATE NOCASE,
    Prevedeno  INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX VrijemeIsporuke_Lang_VrijemeId ON VrijemeIsporuke_Lang (VrijemeId, Jezik);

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
    Naziv            NVARCHAR(100) COLLATE NOCASE,
    Maticni          VARCHAR(30),
    Tel              VARCHAR(30),
    Mobi             VARCHAR(30),
    Fax              VARCHAR(30),
    Mjesto           NVARCHAR(50) COLLATE NOCASE,
    Posta            VARCHAR(20),
    Adresa           NVARCHAR(100),
    Country          INTEGER,
    Email            NVARCHAR(100),
    Modul            INTEGER,
    Logo             VARCHAR(100),
    Link             VARCHAR(100),
    Opis             NVARCHAR(250),
    ZiroRacun        VARCHAR(100),
    VrijemeIsporuke  INTEGER
);

-- ---------------------------------------------------------------------------
-- Categories, departments, manufacturers
-- ---------------------------------------------------------------------------

-- Shop departments.
CREATE TABLE KateLevel (
    Id                INTEGER PRIMARY KEY AUTOINCREMENT,
    LevelNaziv        NVARCHAR(100) COLLATE NOCASE,
    Active            INTEGER,
    DispOrd           INTEGER,
    Izdvojeno         INTEGER,
    LevelMP           INTEGER,
    LevelVP           INTEGER,
    ErpCode           NVARCHAR(50) COLLATE NOCASE,
    Opcija1           INTEGER,
    Opcija2           INTEGER,
    Opcija3           INTEGER,
    VrstaIzbornika    INTEGER,
    ColumnNo          INTEGER,
    IzbornikPosition  INTEGER,
    OpcijaText        NVARCHAR(250),
    SEOTitle          NVARCHAR(150),
    SEOKeywords       NVARCHAR(150),
    SEODescription    NVARCHAR(250),
    ShowMore          INTEGER,
    ShowNumber        INTEGER,
    Napomena          TEXT,
    LevelBanner       VARCHAR(100),
    LevelBanner2      VARCHAR(150),
    BojaStr           NVARCHAR(10),
    BojaProgram       NVARCHAR(14),
    BojaFontStr       NVARCHAR(10),
    BojaFontProgram   NVARCHAR(14),
    CustomLink        NVARCHAR(250),
    StartDate         TEXT,
    StopDate          TEXT
);

-- Two-level tree: PodkateId = 0 for a top category, else the parent's KateId.
CREATE TABLE Kategorije (
    KateId             INTEGER PRIMARY KEY AUTOINCREMENT,
    PodkateId          INTEGER NOT NULL DEFAULT 0,
    KateNaziv          NVARCHAR(100) COLLATE NOCASE,
    GlavnaId           INTEGER,
    Active             INTEGER,
    DispOrd            INTEGER,
    KateLevel          INTEGER,
    SEOTitle           NVARCHAR(150),
    SEOKeywords        NVARCHAR(150),
    SEODescription     NVARCHAR(255),
    SEOName            VARCHAR(100) COLLATE NOCASE,
    KateMP             INTEGER,
    KateVP             INTEGER,
    IndexPage          INTEGER,
    KatePopust         REAL,
    Jacina             INTEGER,
    Temp               TEXT,
    Temp1              NVARCHAR(250),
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
    ErpCode            VARCHAR(50) COLLATE NOCASE,
    Map1               VARCHAR(50) COLLATE NOCASE,
    Map2               VARCHAR(50) COLLATE NOCASE,
    Map3               VARCHAR(50) COLLATE NOCASE,
    Map4               VARCHAR(50) COLLATE NOCASE,
    Map5               VARCHAR(50) COLLATE NOCASE,
    VorkKata           VARCHAR(50) COLLATE NOCASE,
    VorkPodkata        VARCHAR(50) COLLATE NOCASE,
    KateLogo           VARCHAR(100),
    KateLogo2          VARCHAR(100),
    BojaCateStr        VARCHAR(10),
    BojaCateProgram    VARCHAR(14),
    CustomLink         VARCHAR(250),
    StartDate          TEXT,
    StopDate           TEXT
);
CREATE INDEX Kategorije_PodkateId ON Kategorije (PodkateId);
CREATE INDEX Kategorije_SEOName ON Kategorije (SEOName);

-- Names, SEO texts and notes of categories and departments per language.
CREATE TABLE Kategorije_Lang (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    KateId          INTEGER NOT NULL,
    KateNaziv       NVARCHAR(100) COLLATE NOCASE,
    SEOTitle        NVARCHAR(150),
    SEOKeywords     NVARCHAR(150),
    SEODescription  NVARCHAR(255),
    SEOName         VARCHAR(100) COLLATE NOCASE,
    Temp            TEXT,
    Temp1           NVARCHAR(250),
    Jezik           NVARCHAR(3) COLLATE NOCASE,
    Active          INTEGER,
    Prevedeno       INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Kategorije_Lang_KateId ON Kategorije_Lang (KateId, Jezik);

CREATE TABLE KateLevel_Lang (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    LevelId         INTEGER NOT NULL,
    LevelNaziv      NVARCHAR(100) COLLATE NOCASE,
    SEOTitle        NVARCHAR(150),
    SEOKeywords     NVARCHAR(150),
    SEODescription  NVARCHAR(250),
    Napomena        NVARCHAR(600),
    Jezik           NVARCHAR(3) COLLATE NOCASE,
    Active          INTEGER,
    Prevedeno       INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX KateLevel_Lang_LevelId ON KateLevel_Lang (LevelId, Jezik);

-- Manufacturers (GlavnaId = 0) and their models (GlavnaId = the manufacturer's id).
CREATE TABLE Manufacture (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    GlavnaId        INTEGER NOT NULL DEFAULT 0,
    Sifra           TEXT COLLATE NOCASE,
    Naziv           NVARCHAR(100) COLLATE NOCASE,
    Link            VARCHAR(100),
    Otvori          VARCHAR(10),
    Logo            VARCHAR(100),
    Active          INTEGER,
    DispOrd         INTEGER,
    Opis            NVARCHAR(500),
    SEOName         VARCHAR(100) COLLATE NOCASE,
    SEOTitle        NVARCHAR(150),
    SEOKeywords     NVARCHAR(150),
    SEODescription  NVARCHAR(255),
    Opcija1         INTEGER,
    Opcija2         INTEGER,
    Opcija3         INTEGER,
    SerijaId        INTEGER,
    CountryId       INTEGER
);
CREATE INDEX Manufacture_GlavnaId ON Manufacture (GlavnaId);
CREATE INDEX Manufacture_SEOName ON Manufacture (SEOName);
-- Series that models of manufacturers are grouped into (Manufacture.SerijaId).
CREATE TABLE ManufactureSerija (
    Id       INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv    NVARCHAR(120) COLLATE NOCASE,
    DispOrd  INTEGER
);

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
    Napomena    NVARCHAR(900),
    TrgovinaId  INTEGER NOT NULL DEFAULT 0,
    DatumOd     TEXT,
    DatumDo     TEXT,
    Opcija1     INTEGER,
    Opcija2     INTEGER,
    Active      INTEGER
);

CREATE TABLE Napomena_Lang (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    NapomenaId  INTEGER,
    Jezik       NVARCHAR(3) COLLATE NOCASE,
    Napomena    NVARCHAR(900),
    DatumOd     TEXT,
    DatumDo     TEXT,
    Opcija1     INTEGER,
    Opcija2     INTEGER,
    Active      INTEGER,
    Prevedeno   INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Napomena_Lang_NapomenaId ON Napomena_Lang (NapomenaId, Jezik);
-- A note stays while an article's comma list Artikli.Napomena names it (spaces around the ids
-- allowed); its texts in the other languages go with it.
CREATE TRIGGER Napomena_u_upotrebi BEFORE DELETE ON Napomena
BEGIN
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with a rule: the note is named in Artikli.Napomena.')
    WHERE EXISTS (SELECT 1 FROM Artikli
                  WHERE ',' || REPLACE(Napomena, ' ', '') || ',' LIKE '%,' || OLD.id || ',%');
END;
CREATE TRIGGER Napomena_jezici AFTER DELETE ON Napomena
BEGIN
    DELETE FROM Napomena_Lang WHERE NapomenaId = OLD.id;
END;

-- Named blocks of description text copied into descriptions.
CREATE TABLE Tekstovi (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv  NVARCHAR(200) COLLATE NOCASE,
    Tekst  TEXT
);

-- ---------------------------------------------------------------------------
-- AI texts: prompts, system messages and the pending request of each user
-- ---------------------------------------------------------------------------

CREATE TABLE GPTSystemMsg (
    Id           INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv        NVARCHAR(100),
    SysMsg       TEXT,
    Temperature  REAL
);

-- Id is the number the AI buttons ask for.
CREATE TABLE GPTPrompts (
    Id          INTEGER PRIMARY KEY,
    Naziv       NVARCHAR(100),
    UserPrefix  TEXT,
    SysMsgId    INTEGER,
    MaxTokens   INTEGER
);

-- One pending request per user and computer (UserId); the AI procedure reads it.
CREATE TABLE GPTTrans (
    Id               INTEGER PRIMARY KEY AUTOINCREMENT,
    UpitId           NVARCHAR(30),
    Upit             TEXT,
    CustomUpit       TEXT,
    UserId           NVARCHAR(50),
    Title            NVARCHAR(200),
    VrstaUpita       NVARCHAR(10),
    OdabirDimenzije  NVARCHAR(10),
    Width            NVARCHAR(10),
    Height           NVARCHAR(10),
    ImageStyle       NVARCHAR(10),
    resize           NVARCHAR(10),
    position         NVARCHAR(10)
);
CREATE INDEX GPTTrans_UserId ON GPTTrans (UserId);

-- ---------------------------------------------------------------------------
-- Articles and their satellites
-- ---------------------------------------------------------------------------

-- Variants are rows with Varijanta = 1 whose Parent holds the main article's code.
CREATE TABLE Artikli (
    id                    INTEGER PRIMARY KEY AUTOINCREMENT,
    sifra                 VARCHAR(30) COLLATE NOCASE,   -- never NULL: taken from sifra1 when a new row has none
    sifra1                VARCHAR(30) COLLATE NOCASE,
    Parent                VARCHAR(30) COLLATE NOCASE,
    artikl                NVARCHAR(200) COLLATE NOCASE,
    SKU                   NVARCHAR(120) COLLATE NOCASE,
    ErpCode               NVARCHAR(50) COLLATE NOCASE,
    Barcode               NVARCHAR(30) COLLATE NOCASE,
    SeoName               NVARCHAR(150) COLLATE NOCASE,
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
    RabatNaziv            NVARCHAR(150),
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
    Napomena              NVARCHAR(100), -- ids of notes joined by ","
    Relacija              NVARCHAR(600),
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
    OpcijaText1           NVARCHAR(250),
    OpcijaText2           NVARCHAR(250),
    -- stamps
    DInsert               TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    DModified             TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Dodao                 TEXT,
    Obnovio               TEXT
);
CREATE UNIQUE INDEX Artikli_sifra ON Artikli (sifra);
CREATE INDEX Artikli_sifra1 ON Artikli (sifra1);
-- Only variants have a parent: the index holds them alone, so that it stays selective.
CREATE INDEX Artikli_Parent ON Artikli (Parent) WHERE Parent IS NOT NULL;
-- The article list's tree filters, with the variants shown or not: the count and a page's keys
-- (ordered by the key, which follows in the index) come from the index alone.
CREATE INDEX Artikli_KateId ON Artikli (KateId, Varijanta);
CREATE INDEX Artikli_PodKateId ON Artikli (PodKateId, Varijanta);
CREATE INDEX Artikli_ManufactureId ON Artikli (ManufactureId, Varijanta);
CREATE INDEX Artikli_Varijanta ON Artikli (Varijanta);
-- The article list's sort by name, with the variants shown and hidden: a page far down, the count
-- that places a row found by typing and the search itself read the index alone; the key follows in it.
CREATE INDEX Artikli_artikl ON Artikli (artikl);
CREATE INDEX Artikli_Varijanta_artikl ON Artikli (Varijanta, artikl);
CREATE TRIGGER Artikli_nova_sifra AFTER INSERT ON Artikli WHEN NEW.sifra IS NULL
BEGIN
    UPDATE Artikli SET sifra = NEW.sifra1 WHERE id = NEW.id;
END;
-- The code is NOT NULL on the server: a row with neither code, or a code set to NULL, is refused
-- with the server's words. (A column constraint would refuse the row before the trigger above
-- could take sifra1.)
CREATE TRIGGER Artikli_sifra_null BEFORE INSERT ON Artikli WHEN NEW.sifra IS NULL AND NEW.sifra1 IS NULL
BEGIN
    SELECT RAISE(ABORT, 'Cannot insert the value NULL into column ''sifra'', table ''Artikli''; column does not allow nulls. INSERT fails.');
END;
CREATE TRIGGER Artikli_sifra_null_izmjena BEFORE UPDATE OF sifra ON Artikli WHEN NEW.sifra IS NULL
BEGIN
    SELECT RAISE(ABORT, 'Cannot insert the value NULL into column ''sifra'', table ''Artikli''; column does not allow nulls. UPDATE fails.');
END;
-- Every change of an article stamps DModified, unless the statement sets it itself.
CREATE TRIGGER Artikli_DModified AFTER UPDATE ON Artikli WHEN NEW.DModified IS OLD.DModified
BEGIN
    UPDATE Artikli SET DModified = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') WHERE id = NEW.id;
END;

-- The dictionaries and registers the articles and suppliers point at stay while a row uses
-- them, as the server's foreign keys keep them; each message names the constraint as the
-- server does.
CREATE TRIGGER Mjera_fk BEFORE DELETE ON Mjera
BEGIN
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Artikli_Mjera". The conflict occurred in table "Artikli", column ''Mjera''.')
    WHERE EXISTS (SELECT 1 FROM Artikli WHERE Mjera = OLD.id);
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Artikli_PakKolMjera". The conflict occurred in table "Artikli", column ''PakKolMjera''.')
    WHERE EXISTS (SELECT 1 FROM Artikli WHERE PakKolMjera = OLD.id);
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Artikli_PretvorbaMjere". The conflict occurred in table "Artikli", column ''PretvorbaMjere''.')
    WHERE EXISTS (SELECT 1 FROM Artikli WHERE PretvorbaMjere = OLD.id);
END;
CREATE TRIGGER Supplier_fk BEFORE DELETE ON Supplier
BEGIN
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Artikli_Supplier". The conflict occurred in table "Artikli", column ''Supplier''.')
    WHERE EXISTS (SELECT 1 FROM Artikli WHERE Supplier = OLD.id);
END;
CREATE TRIGGER VrijemeIsporuke_fk BEFORE DELETE ON VrijemeIsporuke
BEGIN
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Artikli_VrijemeIsporuke". The conflict occurred in table "Artikli", column ''VrijemeIsporuke''.')
    WHERE EXISTS (SELECT 1 FROM Artikli WHERE VrijemeIsporuke = OLD.id);
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Supplier_VrijemeIsporuke". The conflict occurred in table "Supplier", column ''VrijemeIsporuke''.')
    WHERE EXISTS (SELECT 1 FROM Supplier WHERE VrijemeIsporuke = OLD.id);
END;
CREATE TRIGGER VrstaPakiranja_fk BEFORE DELETE ON VrstaPakiranja
BEGIN
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Artikli_VrstaPakiranja". The conflict occurred in table "Artikli", column ''PakVrsta''.')
    WHERE EXISTS (SELECT 1 FROM Artikli WHERE PakVrsta = OLD.id);
END;
CREATE TRIGGER VrstaArtikla_fk BEFORE DELETE ON VrstaArtikla
BEGIN
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Artikli_VrstaArtikla". The conflict occurred in table "Artikli", column ''VrstaArtikla''.')
    WHERE EXISTS (SELECT 1 FROM Artikli WHERE VrstaArtikla = OLD.id);
END;
CREATE TRIGGER VrstaProdaje_fk BEFORE DELETE ON VrstaProdaje
BEGIN
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Artikli_VrstaProdaje". The conflict occurred in table "Artikli", column ''VrstaProdaje''.')
    WHERE EXISTS (SELECT 1 FROM Artikli WHERE VrstaProdaje = OLD.id);
END;
CREATE TRIGGER Manufacture_fk BEFORE DELETE ON Manufacture
BEGIN
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Artikli_Manufacture". The conflict occurred in table "Artikli", column ''ManufactureId''.')
    WHERE EXISTS (SELECT 1 FROM Artikli WHERE ManufactureId = OLD.id);
END;
CREATE TRIGGER Moduli_fk BEFORE DELETE ON Moduli
BEGIN
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Artikli_Moduli". The conflict occurred in table "Artikli", column ''Modul''.')
    WHERE EXISTS (SELECT 1 FROM Artikli WHERE Modul = OLD.Id);
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Supplier_Moduli". The conflict occurred in table "Supplier", column ''Modul''.')
    WHERE EXISTS (SELECT 1 FROM Supplier WHERE Modul = OLD.Id);
END;
CREATE TRIGGER SkladisteVrsta_fk BEFORE DELETE ON SkladisteVrsta
BEGIN
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Artikli_SkladisteVrsta". The conflict occurred in table "Artikli", column ''PratiSkladiste''.')
    WHERE EXISTS (SELECT 1 FROM Artikli WHERE PratiSkladiste = OLD.Id);
END;
CREATE TRIGGER Country_fk BEFORE DELETE ON Country
BEGIN
    SELECT RAISE(ABORT, 'The DELETE statement conflicted with the REFERENCE constraint "FK_Supplier_Country". The conflict occurred in table "Supplier", column ''Country''.')
    WHERE EXISTS (SELECT 1 FROM Supplier WHERE Country = OLD.CountryID);
END;

-- Names per language; Parent is the main article's code of a variant.
CREATE TABLE Artikli_Lang (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    Sifra      VARCHAR(30) COLLATE NOCASE,
    Jezik      NVARCHAR(3) COLLATE NOCASE,
    Prevedeno  INTEGER NOT NULL DEFAULT 0,
    Artikl     NVARCHAR(200) COLLATE NOCASE,
    SEOName    NVARCHAR(150) COLLATE NOCASE,
    Parent     VARCHAR(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX Artikli_Lang_Sifra ON Artikli_Lang (Sifra, Jezik);
CREATE INDEX Artikli_Lang_Parent ON Artikli_Lang (Parent) WHERE Parent IS NOT NULL;

-- Search terms of an article, joined by ", ".
CREATE TABLE Artikli_Pojmovi (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    ArtiklId  INTEGER,
    Pojam     NVARCHAR(250)
);
CREATE INDEX Artikli_Pojmovi_ArtiklId ON Artikli_Pojmovi (ArtiklId);

-- Descriptions (HTML fragments) of an article.
CREATE TABLE Opisi (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    sifra   VARCHAR(30) COLLATE NOCASE,
    opis    TEXT,
    ostalo  TEXT
);
CREATE INDEX Opisi_sifra ON Opisi (sifra);

CREATE TABLE SEO (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    sifra        TEXT COLLATE NOCASE,
    ArtiklId     INTEGER,
    TitleTag     NVARCHAR(150),
    Keywords     NVARCHAR(150),
    Description  NVARCHAR(255),
    Tagovi       NVARCHAR(255)
);
CREATE INDEX SEO_sifra ON SEO (sifra);
CREATE INDEX SEO_ArtiklId ON SEO (ArtiklId);

CREATE TABLE Opisi_Lang (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    sifra      VARCHAR(30) COLLATE NOCASE,
    Jezik      NVARCHAR(3) COLLATE NOCASE,
    Prevedeno  INTEGER NOT NULL DEFAULT 0,
    opis       TEXT,
    ostalo     TEXT
);
CREATE UNIQUE INDEX Opisi_Lang_sifra ON Opisi_Lang (sifra, Jezik);

CREATE TABLE SEO_Lang (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    sifra        VARCHAR(30) COLLATE NOCASE,
    Jezik        NVARCHAR(3) COLLATE NOCASE,
    Prevedeno    INTEGER NOT NULL DEFAULT 0,
    TitleTag     NVARCHAR(150),
    Keywords     NVARCHAR(150),
    Description  NVARCHAR(255),
    Tagovi       NVARCHAR(255)
);
CREATE UNIQUE INDEX SEO_Lang_sifra ON SEO_Lang (sifra, Jezik);

-- Pictures of an article; broj is the display order.
CREATE TABLE Slike (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    sifra  VARCHAR(30) COLLATE NOCASE,
    Slika  VARCHAR(200) COLLATE NOCASE,
    broj   INTEGER,
    Promo  INTEGER
);
CREATE INDEX Slike_sifra ON Slike (sifra);
-- A new picture's name is checked against the shop's pictures.
CREATE INDEX Slike_Slika ON Slike (Slika);

-- Files attached to an article (read through the dataset ArtikliDown).
CREATE TABLE ArtikliDownload (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    sifra          VARCHAR(30) COLLATE NOCASE,
    datum          TEXT,
    velicina       VARCHAR(30),
    CompletUrl     VARCHAR(255),
    datoteka       NVARCHAR(150),
    Naziv          NVARCHAR(200) COLLATE NOCASE,
    ArtiklId       INTEGER,
    TehSpecId      INTEGER,
    TehSpecItemId  INTEGER,
    Oznaka         INTEGER,   -- 0 file, 1 technical data sheet, 2 information sheet
    Opcija1        INTEGER
);
CREATE INDEX ArtikliDownload_sifra ON ArtikliDownload (sifra);

-- The file a downloadable article (VrstaArtikla 3) delivers to its buyer, from the FTP folder
-- "download" under PathRoot; at most one per article.
CREATE TABLE DownloadProduct (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    Sifra     VARCHAR(30) COLLATE NOCASE,
    FileName  NVARCHAR(255),
    DInsert   TEXT DEFAULT (datetime('now', 'localtime')),
    Velicina  VARCHAR(30)
);
CREATE INDEX DownloadProduct_Sifra ON DownloadProduct (Sifra);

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
    Sifra        VARCHAR(30) COLLATE NOCASE,
    Naziv        NVARCHAR(250),
    DodatniOpis  TEXT,
    Slika        VARCHAR(100),
    Active       INTEGER,
    Created      TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    DispOrd      INTEGER,
    Opcija1      INTEGER,
    Opcija2      INTEGER,
    Opcija3      INTEGER
);
CREATE INDEX OpisiDodatni_ArtiklId ON OpisiDodatni (ArtiklId);

CREATE TABLE OpisiDodatni_Lang (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    OpisiDodatniId   INTEGER,
    ArtiklId         INTEGER,
    Sifra            VARCHAR(30) COLLATE NOCASE,
    Naziv            NVARCHAR(250),
    DodatniOpis      TEXT,
    Slika            VARCHAR(100),
    Active           INTEGER,
    DispOrd          INTEGER,
    Jezik            NVARCHAR(3) COLLATE NOCASE,
    Prevedeno        INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX OpisiDodatni_Lang_Sifra ON OpisiDodatni_Lang (Sifra, Jezik);

-- Quantity discounts: PopustKol percent from KolicinaOd pieces on.
CREATE TABLE PopustKolicina (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Sifra       TEXT COLLATE NOCASE,
    KolicinaOd  REAL,
    PopustKol   REAL,
    ArtiklId    INTEGER
);
CREATE INDEX PopustKolicina_ArtiklId ON PopustKolicina (ArtiklId);

-- Extra categories of an article.
CREATE TABLE Mapping (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    Sifra      VARCHAR(30) COLLATE NOCASE,
    KateId     INTEGER,
    PodkateId  INTEGER,
    ArtiklId   INTEGER
);
CREATE INDEX Mapping_ArtiklId ON Mapping (ArtiklId);

-- Customers' reviews of an article.
-- An article tied to a model (a manufacturer's child row).
CREATE TABLE Modeli (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    ManufactureId   INTEGER NOT NULL,
    Sifra           NVARCHAR(30),
    ArtiklId        INTEGER NOT NULL
);
CREATE INDEX Modeli_ManufactureId ON Modeli (ManufactureId);
CREATE INDEX Modeli_ArtiklId ON Modeli (ArtiklId);
-- Reviews of articles written on the site: the article by its code (Sifra), the author by
-- CustomerId, 0 to 5 stars in Rating; Active = 1 once approved.
CREATE TABLE ArtikliReview (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    ArtiklId     INTEGER,
    KorisnikId   INTEGER,
    Ocjena       INTEGER,
    Komentar     NVARCHAR(1000),
    Datum        TEXT,
    Active       INTEGER,
    Sifra        VARCHAR(30) COLLATE NOCASE,
    ReviewTitle  NVARCHAR(200),
    Review       NVARCHAR(4000),
    Rating       INTEGER,
    CustomerId   INTEGER,
    Created      TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);
CREATE INDEX ArtikliReview_ArtiklId ON ArtikliReview (ArtiklId);
CREATE INDEX ArtikliReview_Created ON ArtikliReview (Created);

-- Views of article pages on the site, one row per view.
CREATE TABLE ArtikliClick (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    ArtiklId    INTEGER,
    KorisnikId  INTEGER,
    Created     TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);
CREATE INDEX ArtikliClick_ArtiklId ON ArtikliClick (ArtiklId);

-- Searches made on the site, one row per search, with the number of articles and news found
-- and the suggestion offered.
CREATE TABLE SearchLog (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    Term           NVARCHAR(100) COLLATE NOCASE,
    Created        TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    IpAddress      VARCHAR(30),
    ProductResult  INTEGER,
    NewsResult     INTEGER,
    Suggestion     NVARCHAR(100)
);
CREATE INDEX SearchLog_Created ON SearchLog (Created, Term);

-- Option combinations of article Sifra.
CREATE TABLE Artikli_Combination (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Sifra       VARCHAR(30) COLLATE NOCASE,
    Kombinacija NVARCHAR(50),
    ERPCode     VARCHAR(30),
    Naziv       NVARCHAR(100),
    Niz         VARCHAR(250),
    Price       REAL,
    PriceVP     REAL,
    PriceMP     REAL,
    StartDate   TEXT,
    StopDate    TEXT,
    Weight      REAL,
    Skladiste   REAL,
    Active      INTEGER,
    Slika       INTEGER
);
CREATE INDEX Artikli_Combination_Sifra ON Artikli_Combination (Sifra);

-- Kit lines: component Sifra of kit GlavnaSifra.
CREATE TABLE Kompleti (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    GlavnaSifra     VARCHAR(30) COLLATE NOCASE,
    Sifra           VARCHAR(30) COLLATE NOCASE,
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
    Naziv  NVARCHAR(100) COLLATE NOCASE
);

-- Retail promotions, one kind per Vrsta: 1 article offer, 10 time-limited offer, 20 flash
-- sale, 30 category (optionally of one manufacturer), 40 manufacturer, 50 quantity steps.
CREATE TABLE MPRabati (
    Id             INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv          NVARCHAR(250) COLLATE NOCASE,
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
    Tag            NVARCHAR(50)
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
    Naziv            NVARCHAR(50) COLLATE NOCASE,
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
    BonCode              NVARCHAR(50) COLLATE NOCASE,
    Naziv                NVARCHAR(100) COLLATE NOCASE,
    Opis                 NVARCHAR(300),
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
    Sifra     VARCHAR(30) COLLATE NOCASE,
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
    Sifra       VARCHAR(30) COLLATE NOCASE,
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
    Naziv  VARCHAR(100) COLLATE NOCASE
);

-- The shop's customers. E-mail and user name are unique whatever their letter case; a
-- refused duplicate names its index, which the program looks for ("Korisnici_email",
-- "Korisnici_username"). SQLite keeps tables and indexes in one namespace without regard to
-- case, so the e-mail index cannot carry the bare name of table Korisnici_Email.
-- A customer with orders cannot be deleted (trigger OrderHead_fk below).
CREATE TABLE Korisnici (
    id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    User_Id             NVARCHAR(450), -- id of the web login
    UserName            NVARCHAR(50) COLLATE NOCASE,
    Email               VARCHAR(120) COLLATE NOCASE,
    LockoutEnd          TEXT,
    LockoutEnabled      INTEGER,
    PuniNaziv           NVARCHAR(100) COLLATE NOCASE,
    Prezime             NVARCHAR(50) COLLATE NOCASE,
    Ime                 NVARCHAR(50) COLLATE NOCASE,
    Adresa              NVARCHAR(100),
    Mjesto              NVARCHAR(50) COLLATE NOCASE,
    Posta               NVARCHAR(20),
    Tel                 VARCHAR(30),
    Fax                 VARCHAR(30),
    Mobi                VARCHAR(30),
    Tvrtka              NVARCHAR(100) COLLATE NOCASE,
    Maticni             VARCHAR(30),
    PDVBroj             VARCHAR(20),
    Popust              REAL,      -- wholesale discount percent
    RabatnaGrupa        INTEGER,   -- RabatiGrupa.id
    Grupa               INTEGER,   -- KorisniciGrupa.id
    Active              INTEGER,   -- 1 = active wholesale customer
    Vip                 INTEGER,
    CustomerGUID        TEXT,
    RegDate             TEXT,
    CountryId           INTEGER,
    DPrezime            NVARCHAR(50),
    DIme                NVARCHAR(50),
    DMjesto             NVARCHAR(50),
    DAdresa             NVARCHAR(100),
    DPosta              NVARCHAR(20),
    DTvrtka             NVARCHAR(100),
    DTel                VARCHAR(30),
    Newsletter          INTEGER,
    Points              REAL,
    ReferralPoints      REAL,
    ReferralCode        VARCHAR(20),
    Quick               INTEGER,
    ErpCode             VARCHAR(100) COLLATE NOCASE,
    LastLogin           TEXT,
    Logins              INTEGER,
    BirthDay            VARCHAR(30),
    PriceList           INTEGER,
    Admin               INTEGER,
    Opcija1             INTEGER,
    Opcija2             INTEGER,
    Opcija3             INTEGER,
    LoyaltyCard         VARCHAR(30),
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
CREATE INDEX Korisnici_RegDate ON Korisnici (RegDate);

-- Web roles, their assignment to logins and external logins (of the web application).
CREATE TABLE Korisnici_Role (
    Id                NVARCHAR(450) PRIMARY KEY,
    Name              NVARCHAR(256) COLLATE NOCASE,
    NormalizedName    NVARCHAR(256) COLLATE NOCASE,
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
    Email       NVARCHAR(100) COLLATE NOCASE,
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
    CustomerId     VARCHAR(300),
    Created        TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Title          NVARCHAR(300),
    Message        NVARCHAR(3000), -- HTML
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
    Title         NVARCHAR(300),
    Message       NVARCHAR(4000),
    Revised       INTEGER,   -- 1 = read
    RevisedDate   TEXT
);

-- Product enquiries; Status 1 = answered.
CREATE TABLE Upit (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    Created   TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    WebDate   TEXT,
    Ime       NVARCHAR(50) COLLATE NOCASE,
    Prezime   NVARCHAR(50) COLLATE NOCASE,
    Email     NVARCHAR(120) COLLATE NOCASE,
    Telefon   NVARCHAR(30),
    Status    INTEGER,
    ArtiklId  INTEGER,
    Sifra     VARCHAR(30) COLLATE NOCASE,
    Artikl    NVARCHAR(250) COLLATE NOCASE,
    Price     REAL,
    SKU       VARCHAR(120) COLLATE NOCASE,
    Upit      TEXT,
    Odgovor   TEXT
);

-- ---------------------------------------------------------------------------
-- Orders
-- ---------------------------------------------------------------------------

-- Statuses 1 to 7 are built in; orders in status 2 or 5 are not deleted.
CREATE TABLE OrderStatus (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv       NVARCHAR(30) COLLATE NOCASE,
    BojaStr     VARCHAR(10), -- colour as "#RRGGBB"
    WebNaziv    NVARCHAR(30) COLLATE NOCASE,
    ValidOrder  INTEGER,
    ValidSend   INTEGER,   -- 1 = the customer is told of the status
    Template    TEXT       -- e-mail template of the status
);

-- Extra services a buyer can add to an order.
CREATE TABLE OrderOpcije (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv   NVARCHAR(200) COLLATE NOCASE,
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
    DostavaNaziv          NVARCHAR(100),
    DostavaId             INTEGER,
    Opcija                REAL,
    OpcijaNaziv           NVARCHAR(100),
    OpcijaId              INTEGER,
    PlacanjeNaziv         NVARCHAR(100),
    PlacanjeId            INTEGER,
    PlacanjePopust        REAL,
    PlacanjeIznos         REAL,
    PlacanjeOnlineStatus  NVARCHAR(100),
    Bon                   REAL,
    BonCode               NVARCHAR(50) COLLATE NOCASE,
    Points                REAL,
    Status                INTEGER REFERENCES OrderStatus (id),
    Canceled              INTEGER,
    CanceledDate          TEXT,
    Shipped               INTEGER,
    ShippedDate           TEXT,
    PuniNaziv             NVARCHAR(100) COLLATE NOCASE,
    Ime                   NVARCHAR(50),
    Prezime               NVARCHAR(50),
    Tvrtka                NVARCHAR(100),
    Adresa                NVARCHAR(100),
    Posta                 NVARCHAR(20),
    Mjesto                NVARCHAR(50),
    Tel                   VARCHAR(30),
    Email                 VARCHAR(120) COLLATE NOCASE,
    Maticni               VARCHAR(30),
    DIme                  NVARCHAR(50),
    DPrezime              NVARCHAR(50),
    DTvrtka               NVARCHAR(100),
    DAdresa               NVARCHAR(100),
    DPosta                NVARCHAR(20),
    DMjesto               NVARCHAR(50),
    DTel                  VARCHAR(30),
    DDrzava               NVARCHAR(100),
    Popust                REAL,      -- the customer's discount percent
    NazivGrupe            VARCHAR(100),
    Country               NVARCHAR(100),
    Napomena              NVARCHAR(400), -- the customer's note on the order
    CarrierNote           TEXT,      -- note on the invoice
    DostavaNapomena       TEXT,
    Referral              NVARCHAR(100),
    WholeSale             INTEGER,
    GroupOn               INTEGER,
    Invoice               NVARCHAR(50),
    InvoiceDate           TEXT,
    Carrier               NVARCHAR(100),
    CarrierSlip           NVARCHAR(50),
    Account               NVARCHAR(100), -- file name of the uploaded invoice
    OrderLink             VARCHAR(100),
    Jezik                 NVARCHAR(3),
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
    KarticaNaziv          NVARCHAR(100),
    InfoIzracunKartice    REAL,
    TrgovinaNaziv         NVARCHAR(150),
    SlikajIPlati          NVARCHAR(500),
    Tecaj                 REAL,
    InfoIznosValuta       VARCHAR(61),
    WebOrder              INTEGER,
    DostavaDate           TEXT,
    LoyaltyCard           VARCHAR(30),
    LoyaltyCardIznos      REAL,
    LoyaltyCardPopust     REAL,
    NarudzbuNapravio      NVARCHAR(100),
    DodatnaNaknada        REAL,
    Prioritet             INTEGER,   -- 0 to 3
    EmailSend             INTEGER,
    EmailSendDate         TEXT,
    PaketomatID           VARCHAR(30)
);
-- A customer's orders with what the dashboard sums of them, read from the index alone.
CREATE INDEX OrderHead_KorisnikId ON OrderHead (KorisnikId, Status, SveUkupno);
-- The orders of a range of days with what the daily figures and sales per article read of them,
-- from the index alone.
CREATE INDEX OrderHead_Datum ON OrderHead (Datum, Status, SveUkupno);
CREATE INDEX OrderHead_Status ON OrderHead (Status);

-- The lines of an order go with it.
CREATE TABLE OrderItem (
    id                   INTEGER PRIMARY KEY AUTOINCREMENT,
    OrderId              INTEGER REFERENCES OrderHead (id) ON DELETE CASCADE,
    OrderGUID            TEXT,
    KorisnikId           INTEGER,
    Sifra                VARCHAR(30) COLLATE NOCASE,
    Artikl               NVARCHAR(200) COLLATE NOCASE,
    OpcijeNaziv          NVARCHAR(250),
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
    Code                 VARCHAR(40), -- download code
    StopDate             TEXT,      -- download valid until
    DownNum              INTEGER,
    Preuzeto             INTEGER,
    Active               INTEGER,
    VremenskiPopust      REAL,
    Supplier             INTEGER,
    Digital              INTEGER,
    PakTezina            REAL,
    ErpCode              VARCHAR(50) COLLATE NOCASE,
    RazlikaPosto         REAL,
    IznosRabataKn        REAL,
    UkupnoRealPrice      REAL,
    Gift                 INTEGER,
    Admin                INTEGER,
    Napomena             NVARCHAR(600),
    MjeraId              INTEGER,
    VrstaPlacanjaPopust  REAL,
    VrstaPlacanjaIznos   REAL
);
-- An order's lines with what sales per article read of them, from the index alone.
CREATE INDEX OrderItem_OrderId ON OrderItem (OrderId, Sifra, Kolicina, Ukupno);
-- Sales per article, read from the index alone.
CREATE INDEX OrderItem_Sifra ON OrderItem (Sifra, OrderId, Kolicina, Ukupno);

-- The names of a status per language, made by the database for every language.
CREATE TABLE OrderStatus_Lang (
    Id             INTEGER PRIMARY KEY AUTOINCREMENT,
    OrderStatusId  INTEGER REFERENCES OrderStatus (id) ON DELETE CASCADE,
    Naziv          NVARCHAR(30),
    WebNaziv       NVARCHAR(30),
    Jezik          VARCHAR(3)
);
CREATE UNIQUE INDEX OrderStatus_Lang_StatusId ON OrderStatus_Lang (OrderStatusId, Jezik);

CREATE TABLE OrderOpcije_Lang (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv          NVARCHAR(200),
    Price          REAL,
    Active         INTEGER,
    OrderOpcijeId  INTEGER REFERENCES OrderOpcije (id) ON DELETE CASCADE,
    Jezik          NVARCHAR(3),
    Prevedeno      INTEGER
);
CREATE UNIQUE INDEX OrderOpcije_Lang_OpcijaId ON OrderOpcije_Lang (OrderOpcijeId, Jezik);

-- The orders of a window of days, newest first, from the index alone.
CREATE INDEX OrderHead_DatumId ON OrderHead (Datum, id);
-- The search of the order list in a window of days (customer's name or number) and its total,
-- from the index alone.
CREATE INDEX OrderHead_DatumKupac ON OrderHead (Datum, id, PuniNaziv, SveUkupno);

-- Unfinished carts: one head per visitor (WebKorisnikId) or logged-in user (User_Id), their
-- articles in Cart.
CREATE TABLE CartHead (
    id                   INTEGER PRIMARY KEY AUTOINCREMENT,
    CartHaedGuid         TEXT,
    CustomerId           INTEGER,
    CartCustomerId       INTEGER,
    Created              TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    SveUkupno            REAL,
    Ukupno               REAL,
    DostavaId            INTEGER,
    Dostava              REAL,
    DostavaNaziv         NVARCHAR(100),
    OpcijaId             INTEGER,
    Opcija               REAL,
    OpcijaNaziv          NVARCHAR(100),
    PorezIznos           REAL,
    PorezOsnovica        REAL,
    UkupnaTezina         REAL,
    Bon                  REAL,
    BonCode              NVARCHAR(50),
    Points               REAL,
    CustomerPopust       REAL,
    CustomerPopustPosto  REAL,
    PlacanjeId           INTEGER,
    PlacanjeNaziv        NVARCHAR(100),
    PlacanjePopust       REAL,
    Referral             NVARCHAR(100),
    WholeSale            INTEGER,
    IpAddress            VARCHAR(50),
    TipRacuna            INTEGER,
    Digital              INTEGER,
    Kartica              INTEGER,
    Rate                 INTEGER,
    DPrezime             NVARCHAR(50),
    DIme                 NVARCHAR(50),
    DMjesto              NVARCHAR(50),
    DAdresa              NVARCHAR(100),
    DTvrtka              NVARCHAR(100),
    DDrzava              NVARCHAR(100),
    DPosta               NVARCHAR(20),
    TrgovinaId           INTEGER,
    Valuta               VARCHAR(10),
    Tecaj                REAL,
    WebKorisnikId        VARCHAR(40),
    User_Id              VARCHAR(40),
    Email                VARCHAR(120),
    DTel                 VARCHAR(30)
);
CREATE INDEX CartHead_WebKorisnikId ON CartHead (WebKorisnikId);
CREATE INDEX CartHead_User_Id ON CartHead (User_Id);

CREATE TABLE Cart (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    CartGuid         TEXT,
    CustomerId       INTEGER,
    WebKorisnikId    VARCHAR(40),
    User_Id          VARCHAR(40),
    Sifra            VARCHAR(30),
    Artikl           NVARCHAR(200),
    Price            REAL,
    Kolicina         REAL,
    Popust           REAL,
    Ukupno           REAL,
    PorezPosto       REAL,
    PorezIznos       REAL,
    PorezOsnovica    REAL,
    Created          TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Slika            NVARCHAR(200),
    WholeSale        INTEGER,
    VrstaArtikla     INTEGER,
    Shipping         INTEGER,
    Supplier         INTEGER,
    PoljeXML         TEXT,
    RealPrice        REAL,
    VremenskiPopust  REAL,
    SumPopust        REAL,
    Komplet          INTEGER,
    Download         INTEGER,
    PakTezina        REAL,
    CartPakTezina    REAL,
    ErpCode          VARCHAR(50),
    Digital          INTEGER,
    ShopUserId       VARCHAR(40)
);
CREATE INDEX Cart_WebKorisnikId ON Cart (WebKorisnikId);
CREATE INDEX Cart_User_Id ON Cart (User_Id);

-- The rules of the reminder mails of abandoned carts: a percent or an amount, not both.
CREATE TABLE CartAbandoned (
    Id           INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv        NVARCHAR(100),
    Naslov       TEXT,
    Content      TEXT,
    Hour         INTEGER,
    Popust       INTEGER,
    PopustPosto  REAL,
    PopustIznos  REAL,
    PopustDana   INTEGER,
    Created      TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);

-- The text of the partial-delivery message (one row).
CREATE TABLE OrderMessage (
    id                       INTEGER PRIMARY KEY AUTOINCREMENT,
    ParcijalnaIsporukaNaziv  NVARCHAR(200),
    ParcijalnaIsporukaText   TEXT
);

-- The order mails sent (A_Order_Send_Mail): the web application sends them, the shop keeps
-- what went to whom.
CREATE TABLE OrderMail (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    OrderId     INTEGER,
    Email       VARCHAR(120),
    OrderLink   VARCHAR(100),
    Status      INTEGER,
    Jezik       NVARCHAR(3),
    VrstaMaila  INTEGER,   -- 0 confirmation, cancellation or unpaid (by Status), 1 status
    Poslano     TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);
CREATE INDEX OrderMail_OrderId ON OrderMail (OrderId);

-- The site's own texts: groups (Parent = 0) and their strings by key (Node).
CREATE TABLE Prijevod (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Parent      INTEGER,
    Node        VARCHAR(50),
    Naziv       TEXT,
    Grupa       INTEGER,
    ParentNode  VARCHAR(50)
);
CREATE INDEX Prijevod_Node ON Prijevod (Node);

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
    Naziv  NVARCHAR(100) COLLATE NOCASE
);

CREATE TABLE Lokacije (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    naziv      NVARCHAR(200) COLLATE NOCASE,
    adresa     NVARCHAR(250),
    mjesto     NVARCHAR(100) COLLATE NOCASE,
    posta      NVARCHAR(30),
    telefon    NVARCHAR(30),
    fax        NVARCHAR(30),
    vrsta      INTEGER,   -- LokacijeVrsta.id
    active     INTEGER,
    lat        NVARCHAR(30), -- decimal text
    long       NVARCHAR(30),
    email      NVARCHAR(100),
    slika      VARCHAR(150),
    Drzava     INTEGER,   -- Country.CountryID
    napomena   TEXT,
    CustomUrl  VARCHAR(600),
    DispOrd    INTEGER,
    radno      NVARCHAR(500), -- working hours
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
    Naziv     NVARCHAR(250) COLLATE NOCASE,
    Opis      TEXT,       -- HTML
    Datoteka  NVARCHAR(250),
    Slika     NVARCHAR(100),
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
    Naziv     NVARCHAR(100) COLLATE NOCASE,
    Datoteka  VARCHAR(200),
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
    Naziv                 NVARCHAR(150) COLLATE NOCASE,
    Alt                   NVARCHAR(150),
    BannerSlika           VARCHAR(150),
    Link                  VARCHAR(200),
    ActiveLink            INTEGER,
    Target                VARCHAR(10),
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
    Text1                 NVARCHAR(500),
    Text2                 NVARCHAR(500),
    Text3                 NVARCHAR(500),
    Text4                 NVARCHAR(500),
    Napomena              NVARCHAR(300),
    VideoBanner           INTEGER,
    VideoUrl              NVARCHAR(500),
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
    Link          VARCHAR(255),
    Target        VARCHAR(10),
    ShapeId       INTEGER,
    ShapeX        INTEGER,
    ShapeY        INTEGER,
    AltTag        NVARCHAR(250),
    BannerWidth   INTEGER,
    BannerHeight  INTEGER,
    Napomena      NVARCHAR(250)
);
CREATE INDEX BannerLink_BannerId ON BannerLink (BannerId);
-- The manufacturers and the shop departments a banner is limited to.
CREATE TABLE BannerManufacture (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    BannerId       INTEGER,
    ManufactureId  INTEGER
);
CREATE INDEX BannerManufacture_BannerId ON BannerManufacture (BannerId);
CREATE TABLE BannerLevel (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    BannerId  INTEGER,
    LevelId   INTEGER
);
CREATE INDEX BannerLevel_BannerId ON BannerLevel (BannerId);

-- News ticker; ArtiklId 0 for a free text.
CREATE TABLE Marquee (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv       NVARCHAR(600),
    ArtiklId    INTEGER,
    Active      INTEGER,
    StartDate   TEXT,
    EndDate     TEXT,
    DispOrd     INTEGER,
    Link        VARCHAR(300),
    LinkTarget  VARCHAR(10),
    LinkActive  INTEGER,
    Izdvajamo   INTEGER
);

CREATE TABLE FaqCate (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv    NVARCHAR(200) COLLATE NOCASE,
    Active   INTEGER,
    DispOrd  INTEGER
);

CREATE TABLE Faq (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    FaqCateId  INTEGER,
    Pitanje    NVARCHAR(1000),
    Odgovor    TEXT,      -- HTML
    Active     INTEGER,
    DispOrd    INTEGER
);
CREATE INDEX Faq_FaqCateId ON Faq (FaqCateId);

CREATE TABLE GalleryCate (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv    NVARCHAR(255) COLLATE NOCASE,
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
    Naziv    NVARCHAR(255) COLLATE NOCASE,
    Slika    VARCHAR(255),
    Video    TEXT,      -- embed code
    Opis     TEXT,      -- HTML
    Active   INTEGER,
    Url      VARCHAR(250),
    Target   VARCHAR(10),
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
    Title              NVARCHAR(300) COLLATE NOCASE,
    DoDatuma           TEXT,
    Active             INTEGER,
    LokacijeId         INTEGER,
    TemplateId         INTEGER,
    TopCategoryId      INTEGER,
    PromoScriptHeader  TEXT,
    PromoScriptFooter  TEXT,
    Slika              VARCHAR(100),
    Napomena           NVARCHAR(600),
    Created            TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Opcija1            INTEGER,
    Opcija2            INTEGER,
    Opcija3            INTEGER
);

-- Display kinds of a section, maintained by the shop. Vrsta: 1 article tiles, 2 banners,
-- 3 HTML text, 4 nothing of its own, 5 category tiles, 6 raw HTML.
CREATE TABLE PromoLandingVrstaPrikaza (
    Id        INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv     NVARCHAR(50) COLLATE NOCASE,
    Template  INTEGER,   -- 1 = usable in template sections
    Vrsta     INTEGER
);

CREATE TABLE PromoLandingPanelStyle (
    Id      INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv   NVARCHAR(100) COLLATE NOCASE,
    Style   VARCHAR(30), -- class name on the site
    Active  INTEGER
);

-- Tag names offered by the text editor's "Stilovi" menu.
CREATE TABLE PromoLandingTextStyle (
    Id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv  VARCHAR(30)
);

CREATE TABLE PromoLandingTopCategory (
    Id      INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv   NVARCHAR(300) COLLATE NOCASE,
    Active  INTEGER
);

CREATE TABLE PromoLandingSection (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    PromoLandingId  INTEGER,
    Naziv           NVARCHAR(100) COLLATE NOCASE,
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
    Sifra           VARCHAR(30) COLLATE NOCASE,
    Artikl          NVARCHAR(255) COLLATE NOCASE,
    PriceMP         REAL,
    Redovna         REAL,
    Napomena        NVARCHAR(600),
    Opis            TEXT,
    Active          INTEGER,
    Created         TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Link            VARCHAR(300),
    Target          VARCHAR(10),
    DispOrd         INTEGER
);
CREATE INDEX PromoLandingItem_SectionId ON PromoLandingItem (SectionId);

-- Banners of a page section or of a template section (TemplateId set).
CREATE TABLE PromoLandingBanner (
    Id                    INTEGER PRIMARY KEY AUTOINCREMENT,
    SectionId             INTEGER,
    TemplateId            INTEGER,
    Naziv                 NVARCHAR(200) COLLATE NOCASE,
    Slika                 VARCHAR(200),
    Active                INTEGER,
    Video                 INTEGER,
    VideoEmbed            TEXT,
    Link                  VARCHAR(250),
    Target                VARCHAR(10),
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
    Naziv           NVARCHAR(200) COLLATE NOCASE,
    Slika           VARCHAR(200),
    Active          INTEGER,
    DispOrd         INTEGER,
    Created         TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    Link            VARCHAR(300),
    Target          VARCHAR(10),
    Napomena        TEXT
);
CREATE INDEX PromoLandingCategory_SectionId ON PromoLandingCategory (SectionId);

CREATE TABLE PromoLandingTemplate (
    id                    INTEGER PRIMARY KEY AUTOINCREMENT,
    Title                 NVARCHAR(300) COLLATE NOCASE,
    Active                INTEGER,
    HeadBg                VARCHAR(300),
    BgCover               INTEGER,
    BojaStr               VARCHAR(10), -- "#RRGGBB"
    BojaProgram           VARCHAR(14), -- decimal colour number, blue in the high byte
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
-- AI chat of the web shop: the conversations, the visitors' ratings of answers
-- (read through A_Ai_Chat and A_Ai_Rate) and the documents the chat draws on
-- (read through A_Ai_Chat_Documents). The web shop fills the first two.
-- ---------------------------------------------------------------------------

CREATE TABLE AiChat (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    VrstaDokumenta  INTEGER,
    ConversationId  VARCHAR(100),
    Term            TEXT,
    Response        TEXT,
    SearchResult    INTEGER,
    UserAgent       TEXT,
    IpAddress       VARCHAR(30),
    ResultJson      TEXT,
    JsonDebug       TEXT,
    DCreated        TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);

-- Rating 0 is a bad rating.
CREATE TABLE AiRate (
    Id               INTEGER PRIMARY KEY AUTOINCREMENT,
    Rating           INTEGER,
    ConversationId   VARCHAR(100),
    LastUserContent  TEXT,
    LastAiContent    TEXT,
    Razlog           TEXT,
    UserAgent        TEXT,
    IpAddress        VARCHAR(30),
    DCreated         TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);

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
    Naziv    NVARCHAR(100) COLLATE NOCASE,
    Active   INTEGER,   -- smallint, 1 = active
    DispOrd  INTEGER,
    Boja     INTEGER,
    Slika    VARCHAR(255) -- picture file name in the FTP folder "other/"
);

-- Values of an option group.
CREATE TABLE OpcijeItem (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    OpcijaId     INTEGER,
    Naziv        NVARCHAR(100) COLLATE NOCASE,
    Active       INTEGER,
    DispOrd      INTEGER,
    BojaStr      VARCHAR(10), -- "#RRGGBB"
    BojaProgram  VARCHAR(10), -- decimal colour number, blue in the high byte
    Slika        VARCHAR(255)
);
CREATE INDEX OpcijeItem_OpcijaId ON OpcijeItem (OpcijaId);

-- Group names per language.
CREATE TABLE Opcije_Lang (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    OpcijaId   INTEGER,
    Naziv      NVARCHAR(100) COLLATE NOCASE,
    Active     INTEGER,   -- smallint
    Jezik      NVARCHAR(3) COLLATE NOCASE,
    Prevedeno  INTEGER
);
CREATE INDEX Opcije_Lang_OpcijaId ON Opcije_Lang (OpcijaId);

-- Value names per language.
CREATE TABLE OpcijeItem_Lang (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    OpcijaItemId  INTEGER,
    OpcijaId      INTEGER,
    Naziv         NVARCHAR(100) COLLATE NOCASE,
    Active        INTEGER,
    Jezik         TEXT COLLATE NOCASE,
    Prevedeno     INTEGER
);
CREATE INDEX OpcijeItem_Lang_OpcijaId ON OpcijeItem_Lang (OpcijaId);

-- Option groups attached to an article, ordered by DispOrd. IsRequired = 1: the buyer must choose.
CREATE TABLE ArtikliOpcije (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    ArtiklId     INTEGER,
    Sifra        NVARCHAR(30) COLLATE NOCASE,
    OpcijaId     INTEGER,
    Active       INTEGER,
    Boja         INTEGER,
    DispOrd      INTEGER,
    IsRequired   INTEGER,
    Vrsta        INTEGER,   -- ArtikliOpcijeVrsta
    NazivTxt     NVARCHAR(100),
    Description  NVARCHAR(250)
);
CREATE INDEX ArtikliOpcije_Sifra ON ArtikliOpcije (Sifra);
CREATE INDEX ArtikliOpcije_ArtiklId ON ArtikliOpcije (ArtiklId);

-- Values of an article's option group. A price adjustment is Postotak or PrilagodbaCijene, not both.
CREATE TABLE ArtikliOpcijeItem (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    ArtiklId          INTEGER,
    Sifra             NVARCHAR(30) COLLATE NOCASE,
    ArtikliOpcijaId   INTEGER,
    OpcijaItemId      INTEGER,
    Active            INTEGER,
    BojaProgram       VARCHAR(10), -- decimal colour number, blue in the high byte
    BojaStr           VARCHAR(10), -- "#RRGGBB"
    DispOrd           INTEGER,
    PrilagodbaCijene  REAL,      -- amount
    Postotak          REAL,      -- percent
    Slika             VARCHAR(500),
    SlikaId           INTEGER    -- Slike.id, 0 = none
);
CREATE INDEX ArtikliOpcijeItem_ArtikliOpcijaId ON ArtikliOpcijeItem (ArtikliOpcijaId);
CREATE INDEX ArtikliOpcijeItem_Sifra ON ArtikliOpcijeItem (Sifra);

-- Headings of the simple options (no price, no picture).
CREATE TABLE OpcijeSimpleHead (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv    NVARCHAR(100) COLLATE NOCASE,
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
    Sifra    VARCHAR(30) COLLATE NOCASE,
    HeadId   INTEGER,
    Podaci   NVARCHAR(800),
    Active   INTEGER,
    DispOrd  INTEGER,
    ArtiklId INTEGER
);
CREATE INDEX OpcijeSimpleValue_Sifra ON OpcijeSimpleValue (Sifra);

-- Groups of technical data. Boja / Datoteka = 1: the values carry a colour / a file.
CREATE TABLE TehSpec (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv       NVARCHAR(200) COLLATE NOCASE,
    Vrijednost  INTEGER,   -- id of the value chosen in the bulk dialog
    Boja        INTEGER,
    Datoteka    INTEGER,
    Opcija1     INTEGER,
    Opcija2     INTEGER,
    Slika       VARCHAR(250)
);

-- Technical-data groups attached to a (sub)category; the flags say how the site uses them.
CREATE TABLE TehSpecKate (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    KateId     INTEGER,
    TehSpecId  INTEGER,
    Active     INTEGER,
    DispOrd    INTEGER,
    Filter     INTEGER,
    Show       INTEGER,
    Tag        INTEGER,
    Opcija1    INTEGER,
    Opcija2    INTEGER
);
CREATE INDEX TehSpecKate_KateId ON TehSpecKate (KateId);

-- Values of a group of technical data.
CREATE TABLE TehSpecItem (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    TehSpecId      INTEGER,
    Naziv          NVARCHAR(150) COLLATE NOCASE,
    BojaProgram    VARCHAR(14), -- decimal colour number, blue in the high byte
    BojaStr        VARCHAR(10), -- "#RRGGBB"
    DatotekaNaziv  VARCHAR(200), -- file name in the FTP folder "TehSpec"
    Slika          VARCHAR(250)
);
CREATE INDEX TehSpecItem_TehSpecId ON TehSpecItem (TehSpecId);

-- Badges shown with articles. OpcijaPozicija 1 to 4, Target "_blank" or "_self".
CREATE TABLE Stickers (
    Id              INTEGER PRIMARY KEY AUTOINCREMENT,
    Naziv           NVARCHAR(200) COLLATE NOCASE,
    Slika           VARCHAR(120),
    SEOTitle        NVARCHAR(30),
    SEOKeywords     NVARCHAR(30),
    SEODescription  NVARCHAR(240),
    Opis            TEXT,
    Active          INTEGER,
    StartDate       TEXT,
    EndDate         TEXT,
    Url             VARCHAR(250),
    UrlActive       INTEGER,   -- 1 = the link is used
    Target          VARCHAR(10),
    DispOrd         INTEGER,
    OpcijaPozicija  INTEGER,
    IsFilter        INTEGER,
    BojaProgram     VARCHAR(14), -- filter colour, decimal colour number
    BojaStr         VARCHAR(10) -- filter colour, "#RRGGBB"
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
    Sifra     VARCHAR(30) COLLATE NOCASE,
    Link      VARCHAR(255),
    Target    VARCHAR(10), -- "_blank" or "_self"
    ShapeId   INTEGER,   -- 10000 to 41999
    ShapeX    INTEGER,
    ShapeY    INTEGER,
    AltTag    NVARCHAR(250),
    Code      VARCHAR(30) COLLATE NOCASE, -- code of the article the spot leads to
    ArtiklId  INTEGER                -- id of that article
);
CREATE INDEX SlikeLink_Sifra ON SlikeLink (Sifra);

-- Work table of the picture import from addresses, refilled by each spreadsheet import.
CREATE TABLE SlikeImport (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    Sifra           VARCHAR(30) COLLATE NOCASE,
    Slika           VARCHAR(400), -- web address or local file path
    Broj            INTEGER,
    New             INTEGER,   -- 1 = still to be fetched
    ErpCode         VARCHAR(50) COLLATE NOCASE,
    OrginalniNaziv  VARCHAR(500),
    NotFound        INTEGER
);

-- Search synonyms: one group of words per row, separated by commas.
CREATE TABLE Synonym (
    Id        INTEGER PRIMARY KEY AUTOINCREMENT,
    Synonyms  NVARCHAR(800),
    Active    INTEGER
);

-- Newsletter subscribers; Email is the key the subscriber import finds them by.
CREATE TABLE Newsletter (
    Email   NVARCHAR(150) COLLATE NOCASE NOT NULL PRIMARY KEY,
    Active  INTEGER
);

-- ---------------------------------------------------------------------------
-- Request log, customer alarms and quote requests
-- ---------------------------------------------------------------------------

-- The web shop's request log, one row per logged request (A_LogInfo_View reads the newest).
CREATE TABLE LogInfo (
    ID                INTEGER PRIMARY KEY AUTOINCREMENT,
    Logged            TEXT,
    Message           TEXT,
    Logger            NVARCHAR(250),
    RequestIp         NVARCHAR(50),
    RequestMethod     NVARCHAR(10),
    RequestUserAgent  TEXT,
    ResponseStatus    INTEGER
);
CREATE INDEX LogInfo_Logged ON LogInfo (Logged);

-- Customers' requests to be told about an article, with the price they wish to pay.
CREATE TABLE Alarm (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    Sifra        VARCHAR(30) COLLATE NOCASE,
    Artikl       NVARCHAR(200),
    Email        VARCHAR(100) COLLATE NOCASE,
    Active       INTEGER,   -- 1 = active
    Poslano      INTEGER,   -- 1 = sent
    UserPrice    REAL,
    Url          NVARCHAR(255),
    Created      TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    PoslanoDate  TEXT,
    AlarmBroj    INTEGER,   -- the kind
    AlarmUID     TEXT
);
CREATE INDEX Alarm_Sifra ON Alarm (Sifra);

-- Quote requests sent from the site.
CREATE TABLE ProductPonudaHead (
    Id             INTEGER PRIMARY KEY AUTOINCREMENT,
    Created        TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    WebKorisnikId  VARCHAR(40),
    User_Id        VARCHAR(40),
    KorisnikId     INTEGER,
    Ime            NVARCHAR(50) COLLATE NOCASE,
    Prezime        NVARCHAR(50) COLLATE NOCASE,
    Email          VARCHAR(120) COLLATE NOCASE,
    Telefon        VARCHAR(30),
    Poruka         TEXT,
    Tvrtka         NVARCHAR(100),
    Maticni        VARCHAR(30),
    Mjesto         NVARCHAR(50),
    Adresa         NVARCHAR(100),
    Posta          NVARCHAR(30),
    Rijeseno       INTEGER    -- 1 = resolved
);
