#pragma once
#include "data/DataModule.h"
#include "data/Monitor.h"
#include "db/Batch.h"
#include "db/Connection.h"

#include <functional>

namespace data {

class Host;
struct Session;

// Help-context numbers of the rights that enable the export and import menus.
constexpr int PravoExport = 45;
constexpr int PravoImport = 46;

// The main data module: the shop connection `Baza`, the shared command and script runner,
// the SQL trace and most shared datasets.
class TFData : public DataModule {
    Q_OBJECT
public:
    TFData(Host& host, Session& session, QObject* parent = nullptr);
    ~TFData() override;

    db::Connection Baza;
    db::Batch MyBatch;
    db::Script UpdateScript;
    SqlMonitor Monitor;

    // Connects `Baza` (the application name carries the computer name).
    void spojiBazu(db::ConnectionParams params);
    // Runs `UpdateScript`; each failing statement's message goes to the import error memo.
    QVector<db::Script::Failure> izvrsiUpdateScript();
    // The text a lost connection is logged with.
    static QString uzrokPrekida(db::LossStage stage);
    // The main window, as the data modules see it.
    Host& host() const { return m_host; }
    // The export, import and print commands that need the articles, by the user's rights.
    void naredbeArtikala();

    // `Artikli` reads the article with key `id` (none: no rows); a pending edit is posted first.
    // False when there is no such article.
    bool otvoriArtikl(const QVariant& id);
    // The same for the article with code `sifra`, found through the code index (case is not
    // significant, as on the server).
    bool otvoriArtiklPoSifri(const QString& sifra);
    // Whether the shop has any article at all.
    bool imaArtikala();
    // Whether an article has code `sifra` (case not significant).
    bool sifraPostoji(const QString& sifra);
    // A small read through MyBatch that keeps the link to the server alive; throws DbError.
    void provjeriVezu();

    // P_PridruziSliku: gives the pictures of article `sifraSa` to article `sifraNa`, on `veza`
    // inside the caller's transaction when one is open. Throws DbError.
    static void PridruziSliku(db::Connection& veza, const QString& sifraSa, const QString& sifraNa);

    // Called after the article-code list has loaded.
    std::function<void()> onSifreUcitane;
    // Starts the notification pass; called when the shop parameters have been read at a login.
    std::function<void()> ThreadPitanja;
    // Offered each dataset the login of a module is about to open: true when it has taken the
    // opening on itself (the rows are read off the interface thread and the dataset opens when
    // they come), and the login goes on without waiting for it.
    std::function<bool(db::Dataset&)> otvoriUPozadini;
    // What a rule found missing in a new article: its code, or any of its mandatory fields.
    enum class Nedostaje { Sifra, ObaveznaPolja };
    // Set by an open article card: shows the user what a rule found missing (the rule has
    // already said it): the code edit gets the focus, or the mandatory fields are marked.
    std::function<void(Nedostaje)> nepotpunArtikl;

    // Public state other modules read and write.
    int FParentValue = 0;       // parent of the next new category
    int FKategorijeLevel = 0;   // department of the next new category
    int NarudzbaPrije = 0;      // highest order number before and after a dashboard refresh
    int NarudzbaPoslije = 0;

    // Shared datasets.
    db::Dataset* Artikli;
    db::Dataset* Kategorije;
    db::Dataset* Manufacture;
    db::Dataset* ManufactureSection;   // the series of models
    db::Dataset* PrikazKate;
    db::Dataset* PrikazPodkate;
    db::Dataset* KategorijeLista;
    db::Dataset* Users;   // every user without the password column
    db::Dataset* UserMenu;
    db::Dataset* Menu;
    db::Dataset* TraziMenu;
    db::Dataset* Sifre;
    db::Dataset* Parametri;
    db::Dataset* Brzina;
    db::Dataset* Opisi;
    db::Dataset* SEO;
    db::Dataset* Slike;               // the pictures of one article (PSlike, `kojasifra`)
    db::Dataset* ArtikliDown;         // files attached to the article, with their group `Grupa`
    db::Dataset* DownloadProduct;     // the file a downloadable article delivers
    db::Dataset* ArtikliTemplate;
    db::Dataset* KateLevel;
    db::Dataset* Supplier;
    db::Dataset* Moduli;
    db::Dataset* VrstaArtikla;
    db::Dataset* VrstaProdaje;
    db::Dataset* VrstaPakiranja;
    db::Dataset* VrstaPoreza;
    db::Dataset* Mjera;
    db::Dataset* SkladisteVrsta;
    db::Dataset* VrijemeIsporuke;
    db::Dataset* Country;
    db::Dataset* Tvrtka;
    db::Dataset* ParamMail;
    db::Dataset* ParamSlike;
    db::Dataset* CustomProc;
    db::Dataset* CustomProcedura;
    db::Dataset* BlockedIp;
    db::Dataset* Eprel;
    db::Dataset* SeoNazivi;       // every SEOName of categories, pages and manufacturers
    db::Dataset* KateTemplKate;   // a second query over the categories
    db::Dataset* OpisDodatni;
    db::Dataset* OpisDodatniLang;     // translations of the items of article `Sifra`
    db::Dataset* ArtikliPojmovi;      // search terms of the article being edited
    db::Dataset* PopustKolicina;
    db::Dataset* Kompleti;
    db::Dataset* Napomena;
    db::Dataset* Tekstovi;            // description templates
    db::Dataset* Varijante;           // the variants of one article (`Sifra`)
    db::Dataset* SlikuPridruzi;       // the articles whose pictures can be given to others

    // Pending work counted after each login (A_PitanjaCount, one row of six counts).
    db::Dataset* PitanjaCount;
    // The dashboard (tag 60): one procedure each.
    db::Dataset* DashMostViewed;
    db::Dataset* DashOrder;             // the latest orders, newest first
    db::Dataset* DashSearch;            // OdDatuma, DoDatuma
    db::Dataset* DashLastRegistered;
    db::Dataset* DashOrderLast;
    db::Dataset* DashInfo;
    db::Dataset* DashBrojNarudzbi;      // StartDate, EndDate
    db::Dataset* DashBrojKorisnika;     // StartDate, EndDate
    db::Dataset* DashZaradaPoDanima;    // StartDate, EndDate
    db::Dataset* DashNajKupac;
    db::Dataset* DashReview;            // OdDatuma, DoDatuma
    db::Dataset* DashMessage;
    db::Dataset* DashProdajaPoArtiklu;
    db::Dataset* DashRezultatSearch;
    // The fourteen dashboard datasets in the order above.
    QList<db::Dataset*> dashboard() const;

    // Prices, discounts, vouchers and payment cards.
    db::Dataset* Rabati;              // customer discounts
    db::Dataset* RabatiMP;            // the same with the retail price
    db::Dataset* MarzaPoCijeniHead;   // margins by price range
    db::Dataset* MarzaPoCijeni;
    db::Dataset* Bonovi;
    db::Dataset* GenerateBon;         // a new voucher code
    db::Dataset* BonoviArtikliException;
    db::Dataset* Placanje;            // payment methods
    db::Dataset* Kartice;             // payment cards
    db::Dataset* Rate;                // instalments of a card
    db::Dataset* Vremenska;           // time-limited offers

    // Customers, messages, orders and delivery.
    db::Dataset* Korisnici;
    db::Dataset* Korisnici_Email;
    db::Dataset* Message;
    db::Dataset* MessageUsers;
    db::Dataset* MessageUsersDelete;
    db::Dataset* Upit;
    db::Dataset* OrderStatus;
    db::Dataset* OrderHead;           // one order, by its parameter Id
    db::Dataset* OrderItem;           // its lines
    db::Dataset* CartHead;            // unfinished carts
    db::Dataset* CartItem;            // the articles of the focused cart
    db::Dataset* OrderMessage;        // the partial-delivery message
    db::Dataset* OrderOpcije;
    db::Dataset* NewOrder;            // an order typed in the back office
    db::Dataset* NewOrderItem;
    db::Dataset* Dostava;
    db::Dataset* DostavaItem;
    db::Dataset* DostavaZone;
    db::Dataset* Lokacije;
    db::Dataset* LokacijeSlike;

    // Site content and downloadable files.
    db::Dataset* Datoteke;
    db::Dataset* DatotekeGrupa;
    db::Dataset* KateDatoteke;
    db::Dataset* Banner;
    db::Dataset* Marquee;
    db::Dataset* Faq;
    db::Dataset* FaqCate;

private:
    void declare();
    void declareShop();
    void wireConnection();
    void wireEvents();
    void afterDisconnect();

    Host& m_host;
    Session& m_session;
};

}  // namespace data
