#pragma once
#include "data/KarticaArtikla.h"
#include "shell/Prijava.h"

#include <QDialog>
#include <QVariant>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace ui {
class Kontekst;
}

namespace ui {
class HtmlTraka;
class JezikForme;
class VLineEdit;
class VLookupCombo;
class VMemo;
class VNumberEdit;
class Vezano;
class Veze;
}

namespace catalog {

class NapomeneCombo;
class GalerijaSlika;
class Slicica;

// The article card: one article of `Artikli` with its descriptions, SEO data and translations.
// It keeps no data: its controls are bound to the shared datasets, and KarticaArtikla opens,
// saves and closes them.
class TFArtikl : public QDialog {
    Q_OBJECT
public:
    TFArtikl(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr);
    ~TFArtikl() override;

    // The card for the article with key `id`; false when there is no such article.
    bool otvori(const QVariant& id);
    // The card for a new article, in the main language.
    void novi();

    // Open the card modally for an existing / a new article and free it afterwards.
    static bool urediArtikl(ui::Kontekst& g, const QVariant& id, QWidget* parent);
    static void dodajArtikl(ui::Kontekst& g, QWidget* parent);

    data::KarticaArtikla& kartica() { return m_kartica; }
    bool noviArtikl() const { return m_novi; }   // open for a new article

    // "Spremi": the mandatory fields, then the article with its satellite rows; the card closes
    // on success. False when the card stays open.
    bool spremi();

    // The dictionaries behind the "..." buttons.
    enum Rjecnik { RjecnikPorez, RjecnikPakiranje, RjecnikMjera, RjecnikIsporuka, RjecnikDobavljac };

    static QString porukaObaveznih();
    // "Osvježi" while the article has unsaved changes asks this; for a new article not yet
    // saved it says the other.
    static QString pitanjeOsvjezi();
    static QString porukaNijeSpremljen();
    // "Osvježi": the article row read again from the database, unsaved changes dropped when the
    // user agrees.
    void osvjezi();

    // --- pictures, attached files and the downloadable product (ArtiklSlike.cpp)
    // "Pregled slika": the gallery of the article's pictures, read again.
    void GUcitajWebClick();
    // Uploads a file the user chooses as an attachment of the article into the FTP folder
    // `mapa` under PathRoot and adds its row to `ArtikliDown`.
    void PostaviDatotekuArtikla(const QString& mapa, const QVariant& artiklId, int tehSpecId, int tehSpecItemId, int oznaka);
    // Downloads `adresa` into the file `datoteka` while the main window's progress bar shows
    // how far it got; false (after a message) when it failed.
    bool PreuzmiDatoteku(const QString& adresa, const QString& datoteka);
    GalerijaSlika* galerija() const { return ScrollBox1; }
    // How the card's open dialogs choose a file (empty: cancelled); tests put their own here.
    using IzborDatoteke = std::function<QString(QWidget* roditelj, const QString& filter)>;
    static IzborDatoteke& izborDatoteke();
    static IzborDatoteke& izborSpremanja();   // the same for the file a text is saved to
    // The size text of a file: megabytes with two decimals, then " MB".
    static QString velicinaTekst(qint64 bajtova);
    // Folders under the web site's FTP root of the attached files: the standard files and the
    // product information sheets (names the web shop serves them from).
    static inline const QString kMapaDatoteka = QStringLiteral("Download");
    static inline const QString kMapaListova = QStringLiteral("Specification");

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // "Zatvori" and Esc: the edits are dropped without asking
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void otvoriRjecnik(int koji);

private:
    QWidget* gradiOsnovne();
    QWidget* gradiOstale();
    QWidget* gradiDostavu();
    QWidget* gradiSeo();
    void gradiDonjeStranice(QTabWidget* t);
    QWidget* gradiTraku();
    void povezi();

    void pripremi();   // after the article is open: caption, language, notes
    void naslov();
    void odaberiJezik(int index);
    void provjeriSifru();
    bool potvrdiUnose();   // hands typed values to the rows; false when one was refused
    bool provjeriObavezna();
    void oznaciObavezna();   // the six mandatory fields marked
    void pratiPravila();     // the article's rules reach this card while it is open
    void pustiPravila();
    void zavrsi();         // the close sequence
    void prevedi(int stavka);
    void brojiZnakove(QLineEdit* izvor);
    void sifraOsvjezena();
    void seoStranica(int index);
    void greska(const std::function<void()>& fn);

    // --- the description page, AI texts and notes (ArtiklTekstovi.cpp)
    QWidget* gradiOpis();
    ui::VMemo* prikazaniOpis() const;   // the memo of the description sub-page shown
    void spremiOpise();
    void otvoriTekst();
    void spremiTekst();
    void napuniPredloske();
    void prenesiPredlozak();
    void spremiPredlozak();
    void otvoriPredloske();
    void pregledOpisa();
    QWidget* gumbGPT(int koji);
    int parametarGPT() const;
    void pripremiGPT();
    void stranicaOpisa(int index);
    void pitajAI(int koji);
    void urediNapomene();

    QWidget* gradiSlike();
    QWidget* gradiDatoteke();
    QWidget* gradiDownloadProduct();
    void donjaStranica(int index);   // the pictures' buttons follow the page; a page opens its rows
    void dodajSliku();
    void PrikaziSliku(Slicica* s);
    void sortirajSliku(const QVariant& izvor, const QVariant& cilj, const QString& ciljIme);
    void obrisiSliku();
    void obrisiSveSlike();
    void obrisiDatoteke();
    void preuzmiDatotekuReda(const QModelIndex& index);
    void preuzmiOznaku();
    void dodajDownloadProduct();
    void obrisiDownloadProduct();
    void zatvoriDatoteke();   // part of the close sequence

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    data::KarticaArtikla m_kartica;
    bool m_gotovo = false;
    bool m_otvoren = false;
    bool m_novi = false;   // open for a new article
    int m_odbijeno = 0;   // refused values since the card was made
    bool m_pratim = false;   // the article's rules reach this card

    ui::Veze* m_veze = nullptr;        // Artikli
    ui::Veze* m_vezeOpisi = nullptr;
    ui::Veze* m_vezeSeo = nullptr;
    ui::Veze* m_vezePojmovi = nullptr;
    ui::Veze* m_vezeArtikliLang = nullptr;
    ui::Veze* m_vezeOpisiLang = nullptr;
    ui::Veze* m_vezeSeoLang = nullptr;
    ui::JezikForme* m_jezik = nullptr;

    ui::VLineEdit* ESifra = nullptr;
    ui::VLineEdit* EArtikl = nullptr;
    ui::VNumberEdit* EPdv = nullptr;
    ui::VNumberEdit* EMPCijena = nullptr;
    ui::VLookupCombo* EKategorije = nullptr;
    ui::VLookupCombo* EPodkategorije = nullptr;
    ui::VLookupCombo* cxJezik = nullptr;
    NapomeneCombo* ENapomena = nullptr;
    ui::VLineEdit* cxSeoName = nullptr;
    ui::VLineEdit* SeoTitle = nullptr;
    ui::VLineEdit* SeoKey = nullptr;
    ui::VLineEdit* SeoTag = nullptr;
    ui::VLineEdit* SeoOpis = nullptr;
    ui::VLineEdit* EPojmovi = nullptr;
    ui::VMemo* Opis = nullptr;
    ui::VMemo* Ostalo = nullptr;
    QLabel* cxCount = nullptr;
    QLabel* cxRabatLabel = nullptr;
    QWidget* cxRabatNaziv = nullptr;
    QPushButton* cxRabatBtn = nullptr;
    QPushButton* KreirajBtn = nullptr;
    QToolButton* PrijevodBtn = nullptr;
    QTabWidget* m_gornje = nullptr;
    QTabWidget* m_donje = nullptr;
    QWidget* m_seoStranica = nullptr;
    int m_zadnjaDonja = 0;

    ui::HtmlTraka* m_traka = nullptr;
    QTabWidget* m_opisi = nullptr;      // "  Opis artikla  ", "  Dodatni opis  "
    QWidget* m_opisStranica = nullptr;
    QComboBox* LTekstovi = nullptr;
    QPushButton* m_gpt[4] = {};         // GPTOpis, GPTKeywords, GPTTitle, GPTDescription

    GalerijaSlika* ScrollBox1 = nullptr;
    QWidget* m_slikeStranica = nullptr;
    QWidget* m_datotekeStranica = nullptr;
    QWidget* m_downloadStranica = nullptr;
    QPushButton* DodajSlikuBtn = nullptr;
    QPushButton* PremjestiSlikuBtn = nullptr;
    QPushButton* PregledSlikaBtn = nullptr;
    QMenu* PopupSlike = nullptr;
    QTableView* gridDatoteke = nullptr;
    QTableView* gridDownload = nullptr;
    QVariant m_desniId;    // the right-clicked thumbnail
    QString m_desnoIme;
};

}  // namespace catalog
