#pragma once
#include "data/KarticaArtikla.h"
#include "shell/Prijava.h"

#include <QDialog>
#include <QVariant>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace shell {
class TFGlavna;
}

namespace ui {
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

// The article card: one article of `Artikli` with its descriptions, SEO data and translations.
// It keeps no data: its controls are bound to the shared datasets, and KarticaArtikla opens,
// saves and closes them.
class TFArtikl : public QDialog {
    Q_OBJECT
public:
    TFArtikl(shell::TFGlavna& g, const shell::Prava& prava, QWidget* parent = nullptr);
    ~TFArtikl() override;

    // The card for the article with key `id`; false when there is no such article.
    bool otvori(const QVariant& id);
    // The card for a new article, in the main language.
    void novi();

    // Open the card modally for an existing / a new article and free it afterwards.
    static bool urediArtikl(shell::TFGlavna& g, const QVariant& id, QWidget* parent);
    static void dodajArtikl(shell::TFGlavna& g, QWidget* parent);

    data::KarticaArtikla& kartica() { return m_kartica; }

    // "Spremi": the mandatory fields, then the article with its satellite rows; the card closes
    // on success. False when the card stays open.
    bool spremi();

    // The dictionaries behind the "..." buttons.
    enum Rjecnik { RjecnikPorez, RjecnikPakiranje, RjecnikMjera, RjecnikIsporuka, RjecnikDobavljac };

    static QString porukaObaveznih();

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
    void zavrsi();         // the close sequence
    void prevedi(int stavka);
    void brojiZnakove(QLineEdit* izvor);
    void sifraOsvjezena();
    void seoStranica(int index);
    void greska(const std::function<void()>& fn);

    shell::TFGlavna& m_g;
    shell::Prava m_prava;
    data::KarticaArtikla m_kartica;
    bool m_gotovo = false;
    bool m_otvoren = false;
    int m_odbijeno = 0;   // refused values since the card was made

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
};

}  // namespace catalog
