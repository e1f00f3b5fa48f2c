#include "data/Data.h"

#include "common/System.h"
#include "data/Host.h"
#include "data/Session.h"
#include "db/StoredProc.h"

namespace data {

using db::Dataset;
using Ev = db::Dataset::Event;

TFData::TFData(Host& host, Session& session, QObject* parent)
    : DataModule(parent),
      Baza(QStringLiteral("Baza")),
      MyBatch(Baza),
      UpdateScript(Baza),
      Monitor(Baza, host, [&session] { return session.DebugMode == 1; }),
      m_host(host),
      m_session(session)
{
    declare();
    wireConnection();
    wireEvents();
}

TFData::~TFData()
{
    // Datasets go before the connection they are attached to.
    qDeleteAll(findChildren<Dataset*>(Qt::FindDirectChildrenOnly));
}

void TFData::declare()
{
    // Tag 0: opened at login and with the article list.
    Kategorije = &add(Baza, u"Kategorije"_qs).sql(u"SELECT * FROM Kategorije ORDER BY PodkateId, DispOrd, KateNaziv"_qs).key(u"KateId"_qs).tag(0);
    // With the name of the series of a model.
    Manufacture = &add(Baza, u"Manufacture"_qs)
                       .sql(u"SELECT m.*, s.Naziv AS NazivSection FROM Manufacture m "
                            "LEFT JOIN ManufactureSerija s ON s.Id = m.SerijaId ORDER BY m.Naziv"_qs)
                       .updateTable(u"Manufacture"_qs).key(u"id"_qs).tag(0);
    PrikazKate = &add(Baza, u"PrikazKate"_qs)
                      .sql(u"SELECT KateId, KateNaziv, PodkateId, KateLevel FROM Kategorije WHERE PodkateId = 0 ORDER BY KateNaziv"_qs)
                      .key(u"KateId"_qs).tag(0).readOnly();
    PrikazPodkate = &add(Baza, u"PrikazPodkate"_qs)
                         .sql(u"SELECT KateId, KateNaziv, PodkateId, KateLevel FROM Kategorije WHERE PodkateId <> 0 ORDER BY KateNaziv"_qs)
                         .key(u"KateId"_qs).readOnly();
    // One article, read by its key: opened without one (at login) it holds no rows.
    Artikli = &add(Baza, u"Artikli"_qs).sql(u"SELECT * FROM Artikli WHERE Id = :Id"_qs).param(u"Id"_qs, QVariant())
                  .refreshSql(u"SELECT * FROM Artikli WHERE Id = ?"_qs).key(u"Id"_qs).tag(0);
    // Without the password hashes: only the routines that check or set a password read them, one row at a time.
    Users = &add(Baza, u"Users"_qs)
                 .sql(u"SELECT Id, Naziv, PuniNaziv, Neprestaje, Datumprestanka, Mjenjalozinku, Datum, DatumIzm, Admin, Active "
                      "FROM Users ORDER BY Naziv"_qs)
                 .updateTable(u"Users"_qs).key(u"Id"_qs).tag(0);
    UserMenu = &add(Baza, u"UserMenu"_qs).table(u"UserMenu"_qs).key(u"Id"_qs).orderBy(u"Naziv"_qs).tag(0)
                    .master(Users, {{u"Id"_qs, u"UserId"_qs}});
    KategorijeLista = &add(Baza, u"KategorijeLista"_qs)
                           .sql(u"SELECT KateId, KateNaziv, PodkateId, KateLevel, Active FROM Kategorije ORDER BY KateNaziv"_qs)
                           .key(u"KateId"_qs).tag(0).readOnly();

    // Tag 44: the article-code list.
    Sifre = &add(Baza, u"Sifre"_qs).procedure(u"PSifre"_qs).tag(44).readOnly();

    // Tag 75: opened by the forms that need them.
    Moduli = &add(Baza, u"Moduli"_qs).table(u"Moduli"_qs).key(u"Id"_qs).tag(75);
    Supplier = &add(Baza, u"Supplier"_qs).sql(u"SELECT * FROM Supplier ORDER BY Naziv"_qs).key(u"Id"_qs).tag(75);
    KateLevel = &add(Baza, u"KateLevel"_qs).sql(u"SELECT * FROM KateLevel ORDER BY DispOrd"_qs).key(u"Id"_qs).tag(75);
    Menu = &add(Baza, u"Menu"_qs).table(u"Menu"_qs).key(u"Id"_qs).orderBy(u"Idg"_qs).tag(75);
    SeoNazivi = &add(Baza, u"SeoNazivi"_qs)
                     .sql(u"SELECT SEOName AS Naziv FROM Kategorije UNION ALL SELECT SEOName FROM Pages "
                          "UNION ALL SELECT SEOName FROM Manufacture"_qs)
                     .tag(75).readOnly();

    // Tag 777: lists and dictionaries, opened by their forms.
    Tvrtka = &add(Baza, u"Tvrtka"_qs).sql(u"SELECT * FROM Tvrtka"_qs).key(u"Id"_qs).tag(777);
    VrstaPoreza = &add(Baza, u"VrstaPoreza"_qs).sql(u"SELECT * FROM VrstaPoreza ORDER BY Id"_qs).key(u"Id"_qs).tag(777);
    VrstaArtikla = &add(Baza, u"VrstaArtikla"_qs).sql(u"SELECT * FROM VrstaArtikla ORDER BY id"_qs).key(u"id"_qs).tag(777);
    VrstaProdaje = &add(Baza, u"VrstaProdaje"_qs).sql(u"SELECT * FROM VrstaProdaje WHERE TrgovinaId = 0 ORDER BY id"_qs).key(u"id"_qs).tag(777);
    VrstaPakiranja = &add(Baza, u"VrstaPakiranja"_qs).sql(u"SELECT * FROM VrstaPakiranja WHERE TrgovinaId = 0 ORDER BY Id"_qs).key(u"Id"_qs).tag(777);
    Mjera = &add(Baza, u"Mjera"_qs).sql(u"SELECT * FROM Mjera WHERE TrgovinaId = 0 ORDER BY Id"_qs).key(u"Id"_qs).tag(777);
    Country = &add(Baza, u"Country"_qs).sql(u"SELECT * FROM Country ORDER BY Name"_qs).key(u"CountryID"_qs).tag(777);
    CustomProc = &add(Baza, u"CustomProc"_qs).sql(u"SELECT * FROM CustomProc WHERE Active = 1 ORDER BY Naziv"_qs).key(u"id"_qs).tag(777);
    ParamMail = &add(Baza, u"ParamMail"_qs).table(u"ParamMail"_qs).key(u"Id"_qs).tag(777);
    ParamSlike = &add(Baza, u"ParamSlike"_qs).table(u"ParamSlike"_qs).key(u"Id"_qs).tag(777);
    VrijemeIsporuke = &add(Baza, u"VrijemeIsporuke"_qs).table(u"VrijemeIsporuke"_qs).key(u"Id"_qs).tag(777);
    Napomena = &add(Baza, u"Napomena"_qs).sql(u"SELECT * FROM Napomena"_qs).key(u"id"_qs).tag(777);
    Tekstovi = &add(Baza, u"Tekstovi"_qs).table(u"Tekstovi"_qs).key(u"id"_qs).orderBy(u"Naziv"_qs).tag(777);
    SkladisteVrsta = &add(Baza, u"SkladisteVrsta"_qs).table(u"SkladisteVrsta"_qs).key(u"Id"_qs).tag(777);

    // Tag 99: opened by the code that needs them.
    ManufactureSection = &add(Baza, u"ManufactureSection"_qs).table(u"ManufactureSerija"_qs).key(u"Id"_qs).orderBy(u"DispOrd, Naziv"_qs);
    Parametri = &add(Baza, u"Parametri"_qs).sql(u"SELECT * FROM Parametri"_qs).key(u"id"_qs);
    // One article's pictures (the table holds every article's): `kojasifra` is the article's code.
    Slike = &add(Baza, u"Slike"_qs).procedure(u"PSlike"_qs).param(u"kojasifra"_qs, QString()).updateTable(u"Slike"_qs)
                 .key(u"id"_qs);
    Opisi = &add(Baza, u"Opisi"_qs).sql(u"SELECT * FROM Opisi"_qs).key(u"id"_qs).master(Artikli, {{u"sifra1"_qs, u"sifra"_qs}});
    SEO = &add(Baza, u"SEO"_qs).sql(u"SELECT * FROM SEO"_qs).key(u"id"_qs).master(Artikli, {{u"sifra1"_qs, u"sifra"_qs}});
    ArtikliPojmovi = &add(Baza, u"ArtikliPojmovi"_qs).table(u"Artikli_Pojmovi"_qs).key(u"id"_qs)
                         .master(Artikli, {{u"id"_qs, u"ArtiklId"_qs}});
    Brzina = &add(Baza, u"Brzina"_qs).key(u"id"_qs).readOnly();
    ArtikliDown = &add(Baza, u"ArtikliDown"_qs).table(u"ArtikliDownload"_qs).key(u"id"_qs).orderBy(u"id"_qs).calcField(u"Grupa"_qs)
                       .master(Artikli, {{u"sifra"_qs, u"sifra"_qs}});
    ArtikliDown->onCalc([](Dataset& x) {
        static const QString grupe[] = {u"Standardna datoteka"_qs, u"Tehnička specifikacija"_qs, u"Informacijski list"_qs};
        const QVariant o = x.value(u"Oznaka"_qs);
        const int i = o.isNull() ? -1 : o.toInt();
        x.setRaw(u"Grupa"_qs, i >= 0 && i < 3 ? grupe[i] : QString());
    });
    DownloadProduct = &add(Baza, u"DownloadProduct"_qs).table(u"DownloadProduct"_qs).key(u"id"_qs).orderBy(u"id"_qs)
                           .master(Artikli, {{u"sifra"_qs, u"Sifra"_qs}});
    ArtikliTemplate = &add(Baza, u"ArtikliTemplate"_qs).sql(u"SELECT * FROM ArtikliTemplate"_qs).updateTable(u"ArtikliTemplate"_qs).key(u"id"_qs);
    TraziMenu = &add(Baza, u"TraziMenu"_qs).procedure(u"TraziMenu"_qs).param(u"Idg"_qs, 0).param(u"UserId"_qs, 0).readOnly();
    CustomProcedura = &add(Baza, u"CustomProcedura"_qs).procedure(u"A_CustomProc"_qs).readOnly();
    BlockedIp = &add(Baza, u"BlockedIp"_qs).sql(u"SELECT * FROM BlockedIps"_qs).key(u"Id"_qs);
    Eprel = &add(Baza, u"Eprel"_qs).sql(u"SELECT * FROM Eprel"_qs).key(u"Id"_qs);
    KateTemplKate = &add(Baza, u"KateTemplKate"_qs).sql(u"SELECT * FROM Kategorije ORDER BY PodkateId, DispOrd, KateNaziv"_qs).key(u"KateId"_qs);
    OpisDodatni = &add(Baza, u"OpisDodatni"_qs).sql(u"SELECT * FROM OpisiDodatni ORDER BY DispOrd"_qs).updateTable(u"OpisiDodatni"_qs).key(u"id"_qs);
    OpisDodatniLang = &add(Baza, u"OpisDodatniLang"_qs)
                          .sql(u"SELECT * FROM OpisiDodatni_Lang WHERE Sifra = :Sifra ORDER BY DispOrd"_qs)
                          .param(u"Sifra"_qs, QString())
                          .updateTable(u"OpisiDodatni_Lang"_qs)
                          .key(u"id"_qs);
    PopustKolicina = &add(Baza, u"PopustKolicina"_qs).sql(u"SELECT * FROM PopustKolicina ORDER BY KolicinaOd"_qs).key(u"id"_qs);
    // Kit lines with the component's name, state, stock and retail price.
    Kompleti = &add(Baza, u"Kompleti"_qs)
                    .sql(u"SELECT k.*, a.artikl AS Naziv, a.Status, a.Skladiste, a.PriceMP AS MPCijena "
                         "FROM Kompleti k LEFT JOIN Artikli a ON a.id = k.ArtiklId"_qs)
                    .updateTable(u"Kompleti"_qs).key(u"id"_qs).calcField(u"Ukupno"_qs);
    Varijante = &add(Baza, u"Varijante"_qs).procedure(u"PVarijante"_qs).param(u"Sifra"_qs, QString())
                     .updateTable(u"Artikli"_qs).key(u"sifra"_qs);
    SlikuPridruzi = &add(Baza, u"SlikuPridruzi"_qs).procedure(u"PSliku_Pridruzi"_qs).key(u"id"_qs).readOnly();
    PitanjaCount = &add(Baza, u"PitanjaCount"_qs).procedure(u"A_PitanjaCount"_qs).readOnly();
    const auto dash = [this](const char* ime, const char* procedura) -> Dataset& {
        return add(Baza, QString::fromLatin1(ime)).procedure(QString::fromLatin1(procedura)).readOnly().tag(60);
    };
    DashMostViewed = &dash("DashMostViewed", "Dash_MostViewed");
    DashOrder = &dash("DashOrder", "Dash_Order");
    DashSearch = &dash("DashSearch", "Dash_Search").param(u"OdDatuma"_qs, QVariant()).param(u"DoDatuma"_qs, QVariant());
    DashLastRegistered = &dash("DashLastRegistered", "Dash_LastRegistered");
    DashOrderLast = &dash("DashOrderLast", "Dash_OrderLast");
    DashInfo = &dash("DashInfo", "Dash_Info");
    DashBrojNarudzbi = &dash("DashBrojNarudzbi", "Dash_BrojNarudzbi").param(u"StartDate"_qs, QVariant()).param(u"EndDate"_qs, QVariant());
    DashBrojKorisnika = &dash("DashBrojKorisnika", "Dash_BrojKorisnika").param(u"StartDate"_qs, QVariant()).param(u"EndDate"_qs, QVariant());
    DashZaradaPoDanima =
        &dash("DashZaradaPoDanima", "Dash_ZaradaPoDanima").param(u"StartDate"_qs, QVariant()).param(u"EndDate"_qs, QVariant());
    DashNajKupac = &dash("DashNajKupac", "Dash_NajKupac");
    // A moderated review is read again by its id.
    DashReview = &dash("DashReview", "Dash_Review").param(u"OdDatuma"_qs, QVariant()).param(u"DoDatuma"_qs, QVariant())
                      .key(u"id"_qs)
                      .refreshSql(u"SELECT k.PuniNaziv, a.artikl, r.Rating, r.Created, r.Active, r.Sifra AS sifra, r.id, "
                                  "r.ReviewTitle, r.Review FROM ArtikliReview r "
                                  "LEFT JOIN Korisnici k ON k.id = r.CustomerId LEFT JOIN Artikli a ON a.sifra = r.Sifra "
                                  "WHERE r.id = ?"_qs);
    DashMessage = &dash("DashMessage", "Dash_Message");
    DashProdajaPoArtiklu = &dash("DashProdajaPoArtiklu", "Dash_ProdajaPoArtiklu");
    DashRezultatSearch = &dash("DashRezultatSearch", "Dash_RezultatSearch");
    declareShop();
}

void TFData::declareShop()
{
    // Prices, discounts, vouchers and payment cards.
    Rabati = &add(Baza, u"Rabati"_qs).procedure(u"PRabati"_qs).updateTable(u"Rabati"_qs).key(u"id"_qs).tag(72);
    RabatiMP = &add(Baza, u"RabatiMP"_qs).procedure(u"PRabatiMP;1"_qs).updateTable(u"Rabati"_qs).key(u"id"_qs).tag(707);
    MarzaPoCijeniHead = &add(Baza, u"MarzaPoCijeniHead"_qs).table(u"MarzaPoCijeniHead"_qs).key(u"id"_qs).tag(777);
    MarzaPoCijeni = &add(Baza, u"MarzaPoCijeni"_qs).table(u"MarzaPoCijeni"_qs).key(u"id"_qs).orderBy(u"CijenaOd"_qs)
                         .master(MarzaPoCijeniHead, {{u"id"_qs, u"HeadId"_qs}});
    Bonovi = &add(Baza, u"Bonovi"_qs).table(u"Bonovi"_qs).key(u"id"_qs).orderBy(u"id DESC"_qs).tag(30);
    GenerateBon = &add(Baza, u"GenerateBon"_qs).procedure(u"GenerateBon"_qs).param(u"Koliko"_qs, 8).readOnly();
    BonoviArtikliException = &add(Baza, u"BonoviArtikliException"_qs).table(u"BonoviArtikli_Exception"_qs).key(u"id"_qs)
                                  .master(Bonovi, {{u"id"_qs, u"BonId"_qs}});
    Placanje = &add(Baza, u"Placanje"_qs).table(u"Placanje"_qs).key(u"id"_qs).orderBy(u"Ord"_qs).tag(777);
    Kartice = &add(Baza, u"Kartice"_qs).table(u"PlacanjeKartice"_qs).key(u"id"_qs);
    Rate = &add(Baza, u"Rate"_qs).table(u"PlacanjeRate"_qs).key(u"id"_qs).master(Kartice, {{u"id"_qs, u"Kartica"_qs}});
    Vremenska = &add(Baza, u"Vremenska"_qs).table(u"VremenskaPonuda"_qs).key(u"id"_qs).tag(777);

    // Customers, messages, orders and delivery. The customer list holds the first `Koliko` rows.
    Korisnici = &add(Baza, u"Korisnici"_qs).key(u"id"_qs).updateTable(u"Korisnici"_qs)
                    .refreshSql(u"SELECT * FROM Korisnici WHERE id = ?"_qs).param(u"Koliko"_qs, 1000).tag(50);
    Korisnici_Email = &add(Baza, u"Korisnici_Email"_qs).table(u"Korisnici_Email"_qs).key(u"id"_qs).tag(50)
                           .master(Korisnici, {{u"id"_qs, u"KorisnikId"_qs}});
    Message = &add(Baza, u"Message"_qs).table(u"Message"_qs).key(u"id"_qs).orderBy(u"DateStart DESC"_qs).tag(50);
    MessageUsers = &add(Baza, u"MessageUsers"_qs).table(u"MessageForUsers"_qs).key(u"id"_qs).tag(50)
                        .master(Message, {{u"id"_qs, u"MessageId"_qs}});
    MessageUsersDelete = &add(Baza, u"MessageUsersDelete"_qs).procedure(u"PMessageForUsers_Delete;1"_qs).param(u"MessageId"_qs, 0).readOnly();
    Upit = &add(Baza, u"Upit"_qs).table(u"Upit"_qs).key(u"id"_qs).orderBy(u"id DESC"_qs).calcField(u"Naziv"_qs).tag(50);
    OrderStatus = &add(Baza, u"OrderStatus"_qs).table(u"OrderStatus"_qs).key(u"id"_qs).orderBy(u"id"_qs).tag(55);
    // One order: the list pages through the orders itself; the card and the commands work on
    // the order it names.
    OrderHead = &add(Baza, u"OrderHead"_qs)
                     .sql(u"SELECT o.*, s.Naziv AS OrderStatus, s.BojaStr AS BojaStr FROM OrderHead o "
                          "LEFT JOIN OrderStatus s ON s.id = o.Status WHERE o.id = :Id"_qs)
                     .param(u"Id"_qs, QVariant())
                     .updateTable(u"OrderHead"_qs).key(u"id"_qs)
                     .refreshSql(u"SELECT o.*, s.Naziv AS OrderStatus, s.BojaStr AS BojaStr FROM OrderHead o "
                                 "LEFT JOIN OrderStatus s ON s.id = o.Status WHERE o.id = ?"_qs)
                     .calcField(u"NapomenaIkona"_qs).calcField(u"ImaRacun"_qs);
    OrderItem = &add(Baza, u"OrderItem"_qs).procedure(u"dbo.POrderItem;1"_qs).updateTable(u"OrderItem"_qs).key(u"id"_qs)
                     .master(OrderHead, {{u"id"_qs, u"Id"_qs}}, true).linkOnInsert(u"id"_qs, u"OrderId"_qs)
                     .calcField(u"NapomenaIkona"_qs);
    CartHead = &add(Baza, u"CartHead"_qs).procedure(u"PCartHead"_qs).updateTable(u"CartHead"_qs).key(u"id"_qs).readOnly();
    CartItem = &add(Baza, u"CartItem"_qs)
                    .sql(u"SELECT id, CartGuid, CustomerId, WebKorisnikId, User_Id, Sifra, Artikl, Price, Kolicina, Popust, Ukupno, "
                         "PorezPosto, PorezIznos, PorezOsnovica, Created, Slika, WholeSale, VrstaArtikla, Shipping, Supplier, "
                         "PoljeXML, RealPrice, VremenskiPopust, SumPopust, Komplet, Download, PakTezina, CartPakTezina, ErpCode, "
                         "Digital, ShopUserId FROM Cart WHERE WebKorisnikId = :WebKorisnikId OR User_Id = :User_Id"_qs)
                    .master(CartHead, {{u"WebKorisnikId"_qs, u"WebKorisnikId"_qs}, {u"User_Id"_qs, u"User_Id"_qs}}, true)
                    .key(u"id"_qs).readOnly();
    OrderMessage = &add(Baza, u"OrderMessage"_qs).table(u"OrderMessage"_qs).key(u"id"_qs);
    OrderOpcije = &add(Baza, u"OrderOpcije"_qs).table(u"OrderOpcije"_qs).key(u"id"_qs).tag(55);
    NewOrder = &add(Baza, u"NewOrder"_qs).procedure(u"NewOrder"_qs).param(u"OrderId"_qs, 0).updateTable(u"OrderHead"_qs).key(u"id"_qs);
    NewOrderItem = &add(Baza, u"NewOrderItem"_qs).table(u"OrderItem"_qs).key(u"id"_qs)
                        .master(NewOrder, {{u"id"_qs, u"OrderId"_qs}});
    Dostava = &add(Baza, u"Dostava"_qs).table(u"Dostava"_qs).key(u"id"_qs).orderBy(u"Ord"_qs).tag(50);
    DostavaItem = &add(Baza, u"DostavaItem"_qs).table(u"DostavaItem"_qs).key(u"id"_qs).tag(50)
                       .master(Dostava, {{u"id"_qs, u"DostavaId"_qs}});
    DostavaZone = &add(Baza, u"DostavaZone"_qs).table(u"DostavaZone"_qs).key(u"id"_qs).tag(50);
    Lokacije = &add(Baza, u"Lokacije"_qs).table(u"Lokacije"_qs).key(u"id"_qs).tag(30);
    LokacijeSlike = &add(Baza, u"LokacijeSlike"_qs).table(u"LokacijeSlike"_qs).key(u"id"_qs).orderBy(u"DispOrd"_qs).tag(30)
                         .master(Lokacije, {{u"id"_qs, u"Lokacijaid"_qs}});

    // Site content and downloadable files.
    Datoteke = &add(Baza, u"Datoteke"_qs).table(u"Datoteke"_qs).key(u"id"_qs).orderBy(u"DispOrd"_qs).tag(50);
    DatotekeGrupa = &add(Baza, u"DatotekeGrupa"_qs).table(u"DatotekeGrupa"_qs).key(u"id"_qs).orderBy(u"DispOrd"_qs).tag(50);
    KateDatoteke = &add(Baza, u"KateDatoteke"_qs).table(u"KateDatoteke"_qs).key(u"id"_qs)
                        .master(Kategorije, {{u"KateId"_qs, u"KateId"_qs}});
    Banner = &add(Baza, u"Banner"_qs).table(u"Banner"_qs).key(u"id"_qs).orderBy(u"id DESC"_qs).tag(30);
    Marquee = &add(Baza, u"Marquee"_qs).table(u"Marquee"_qs).key(u"Id"_qs).orderBy(u"DispOrd"_qs).tag(777);
    Faq = &add(Baza, u"Faq"_qs).table(u"Faq"_qs).key(u"id"_qs).orderBy(u"DispOrd"_qs);
    FaqCate = &add(Baza, u"FaqCate"_qs).table(u"FaqCate"_qs).key(u"id"_qs).orderBy(u"DispOrd"_qs);
}

QString TFData::uzrokPrekida(db::LossStage stage)
{
    switch (stage) {
    case db::LossStage::Unknown: return QStringLiteral("zbog razloga koji nije poznat");
    case db::LossStage::Execute: return QStringLiteral("tijekom SQL izvršenja");
    case db::LossStage::Open: return QStringLiteral("tijekom otvaranja upita");
    case db::LossStage::ApplyUpdates: return QStringLiteral("tijekom ažuriranja podataka");
    case db::LossStage::ServiceInfo: return QStringLiteral("tijekom zahtjeva servisne informacije");
    case db::LossStage::Transaction: return QStringLiteral("tijekom transakcije");
    case db::LossStage::ApplySettings: return QStringLiteral("tijekom ažuriranja veze");
    case db::LossStage::Connect: return QStringLiteral("tijekom uspostavljanja veze");
    case db::LossStage::Refresh: return QString();
    }
    return QStringLiteral("zbog razloga koji nije poznat");
}

void TFData::spojiBazu(db::ConnectionParams params)
{
    params.appName = u"QEL Pro+ "_qs + common::NazivRacunala();
    Baza.open(params);
}

QVector<db::Script::Failure> TFData::izvrsiUpdateScript()
{
    return UpdateScript.execute([this](const db::Script::Failure& f) { m_host.appendErrorLine(f.message); });
}

bool TFData::otvoriArtikl(const QVariant& id)
{
    Artikli->setParam(u"Id"_qs, id);
    if (Artikli->isOpen())
        Artikli->refresh();
    else
        Artikli->open();
    return !Artikli->isEmpty();
}

bool TFData::otvoriArtiklPoSifri(const QString& sifra)
{
    const QVariant id = Baza.scalar(u"SELECT Id FROM Artikli WHERE sifra = ?"_qs, {sifra});
    return !id.isNull() && otvoriArtikl(id);
}

void TFData::PridruziSliku(db::Connection& veza, const QString& sifraSa, const QString& sifraNa)
{
    db::StoredProc(veza, u"P_PridruziSliku"_qs).in(u"SifraSa"_qs, sifraSa).in(u"SifraNa"_qs, sifraNa).exec();
}

QList<db::Dataset*> TFData::dashboard() const
{
    return {DashMostViewed, DashOrder, DashSearch, DashLastRegistered, DashOrderLast, DashInfo, DashBrojNarudzbi,
            DashBrojKorisnika, DashZaradaPoDanima, DashNajKupac, DashReview, DashMessage, DashProdajaPoArtiklu,
            DashRezultatSearch};
}

bool TFData::imaArtikala()
{
    return Baza.scalar(u"SELECT CASE WHEN EXISTS (SELECT 1 FROM Artikli) THEN 1 ELSE 0 END"_qs).toInt() == 1;
}

bool TFData::sifraPostoji(const QString& sifra)
{
    return Baza.scalar(u"SELECT CASE WHEN EXISTS (SELECT 1 FROM Artikli WHERE sifra = ?) THEN 1 ELSE 0 END"_qs, {sifra}).toInt() == 1;
}

void TFData::provjeriVezu()
{
    MyBatch.add(u"SELECT COUNT(*) FROM "_qs + Baza.dialect().table(u"Kategorije"_qs));
    MyBatch.execute();
}

void TFData::wireConnection()
{
    connect(&Baza, &db::Connection::beforeConnect, this, [this] { m_session.stamp(u"BPBaza"_qs); });
    connect(&Baza, &db::Connection::afterConnect, this, [this] {
        m_session.stamp(u"BBaza"_qs);
        m_host.setIndicator(Panel::Database, Indicator::Green);
        m_host.setCommandEnabled(u"GExportTable"_qs, true);
        m_host.setCommandEnabled(u"BNadogradnja"_qs, true);
    });
    connect(&Baza, &db::Connection::error, this, [this](const QString& message) {
        m_host.setStatusText(QString());
        m_host.appendLog(u"BazaError: "_qs + message);
    });
    connect(&Baza, &db::Connection::connectionLost, this,
            [this](db::LossStage stage) { m_host.appendLog(u"Veza izgubljena - "_qs + uzrokPrekida(stage)); });
    connect(&Baza, &db::Connection::afterDisconnect, this, [this] { afterDisconnect(); });
}

void TFData::afterDisconnect()
{
    m_host.setIndicator(Panel::Database, Indicator::Off);
    m_host.setIndicator(Panel::CodeList, Indicator::Off);
    m_host.closeFtpClientSession();
    for (Dataset* d : Baza.datasets()) {
        m_host.processEvents();
        // A closing master makes an open detail read again, which fails on the closed link;
        // the detail is closed in its own turn.
        try {
            d->close();
        } catch (const db::DbError&) {
        }
    }
    m_host.closeAllTabs();
    if (Baza.isOpen()) Baza.close();
    m_session.resetModuleFlags();
    for (const char* c : {"GAuction", "BBonovi", "BPoklonKartice", "GPitanjaKorisnika", "GVodeni", "GSql"})
        m_host.setCommandEnabled(QString::fromLatin1(c), false);
    m_host.setStatusText(u" "_qs);
}

void TFData::naredbeArtikala()
{
    const bool exp = m_host.hasRight(PravoExport);
    m_host.setCommandEnabled(u"GumbExporti"_qs, exp);
    m_host.setCommandEnabled(u"GumbCjenik"_qs, exp);
    m_host.setCommandEnabled(u"GumbImporti"_qs, m_host.hasRight(PravoImport));
    for (const char* c : {"GSlikeUrl", "IspisNeaktivnih", "IspisNemaSkladista"})
        m_host.setCommandEnabled(QString::fromLatin1(c), true);
}

void TFData::wireEvents()
{
    // Articles: timing, indicator, menus that depend on rights, the article counter.
    Artikli->on(Ev::BeforeOpen, [this](Dataset&) { m_session.stamp(u"BPArtikli"_qs); });
    Artikli->on(Ev::AfterOpen, [this](Dataset&) {
        m_session.stamp(u"BArtikli"_qs);
        m_host.setIndicator(Panel::Articles, Indicator::Green);
        naredbeArtikala();
        m_session.ZbrojArtikala = 1;
    });
    Artikli->on(Ev::AfterClose, [this](Dataset&) { m_host.setIndicator(Panel::Articles, Indicator::Off); });
    // A posted new article stays the one the dataset reads.
    Artikli->on(Ev::AfterPost, [](Dataset& a) { a.setParam(u"Id"_qs, a.value(u"Id"_qs)); });
    Artikli->on(Ev::AfterInsert, [this](Dataset&) { ++m_session.ZbrojArtikala; });
    Artikli->on(Ev::AfterDelete, [this](Dataset&) { --m_session.ZbrojArtikala; });

    // Categories, and the second query over them.
    for (Dataset* k : {Kategorije, KateTemplKate}) {
        k->on(Ev::BeforeOpen, [this](Dataset&) { m_session.stamp(u"BPKategorije"_qs); });
        k->on(Ev::AfterOpen, [this](Dataset&) {
            m_session.stamp(u"BKategorije"_qs);
            m_host.setCommandEnabled(u"GExportKategorijaXLS"_qs, true);
            m_host.setCommandEnabled(u"GImportKategorijaXLS"_qs, true);
        });
        k->on(Ev::AfterPost, [this](Dataset&) { m_session.PromjeneNaKategorijama = 1; });
        k->on(Ev::AfterDelete, [this](Dataset&) { m_session.PromjeneNaKategorijama = 1; });
    }

    // Article-code list.
    Sifre->on(Ev::BeforeOpen, [this](Dataset&) { m_session.stamp(u"BPSifre"_qs); });
    Sifre->on(Ev::AfterOpen, [this](Dataset&) {
        m_session.stamp(u"BSifre"_qs);
        m_host.setIndicator(Panel::CodeList, Indicator::Yellow);
        ++m_session.UcitaneSveTabele;
        if (onSifreUcitane) onSifreUcitane();
    });

    // Users: their menu rights follow a saved user.
    Users->on(Ev::AfterPost, [this](Dataset&) {
        if (UserMenu->isOpen()) UserMenu->refresh();
    });

    // Customers: the first `Koliko` rows; timing and the export command.
    Korisnici->on(Ev::BeforeOpen, [this](Dataset& d) {
        m_session.stamp(u"BPKorisnici"_qs);
        const int koliko = d.paramValue(u"Koliko"_qs).toInt();
        d.sql(d.connection()->dialect().selectTop(koliko > 0 ? koliko : 1000, u"* FROM "_qs
                  + d.connection()->dialect().readTable(u"Korisnici"_qs) + u" ORDER BY id"_qs));
    });
    Korisnici->on(Ev::AfterOpen, [this](Dataset&) {
        m_session.stamp(u"BKorisnici"_qs);
        m_host.setCommandEnabled(u"GExportKorisnikaXLS"_qs, true);
    });

    // The load-timing chart reads the last eight records.
    Brzina->on(Ev::BeforeOpen, [](Dataset& d) {
        d.sql(d.connection()->dialect().selectTop(8, u"* FROM Brzina ORDER BY id DESC"_qs));
    });
    // The shop parameters' rules (debug switch included) are hung by wireParametri (Parametri.cpp).
}

}  // namespace data
