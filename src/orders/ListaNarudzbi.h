#pragma once
#include "ui/Prava.h"
#include "ui/ServerModel.h"

#include <QDate>
#include <QVariant>
#include <QWidget>
#include <functional>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace ui {
class IzgledTablice;
class Kontekst;
class OkvirCekanja;
class ServerModel;
class TablicaServera;
}

namespace orders {

class PrikazNarudzbi;
class StavkeNarudzbe;
class TabKosarica;

// "  Pregled narudžbi  ": the orders of a window of days, paged from the database, with the lines,
// customer data and notes of the focused order; the card, delivery, cancellation, bulk status,
// deletion, prints, exports and user procedures; the unfinished carts on the second tab.
class TFNarudzbe : public QWidget {
    Q_OBJECT
public:
    TFNarudzbe(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr);
    ~TFNarudzbe() override;

    ui::ServerModel* model() const { return m_model; }

    // Reads the orders of the days from `od` to `doDana`, both whole days included.
    void prikaziRazdoblje(const QDate& od, const QDate& doDana);

    ui::TablicaServera* head = nullptr;   // the orders
    QTableView* item = nullptr;           // the lines of the focused order
    QDateEdit* OdDatuma = nullptr;
    QDateEdit* DoDatuma = nullptr;
    QLineEdit* Trazi = nullptr;
    QMenu* PopupMenu = nullptr;           // the order grid's popup menu
    QTabWidget* Stranice = nullptr;       // the orders, the unfinished carts
    TabKosarica* Kosarice = nullptr;

    // The tool bar, the right panel and the popup menu.
    void PrikaziNarudzbe();               // "Prikaži narudžbe": the dates of the two editors
    void UcitajDana(int dana);            // the "Učitaj narudžbe ..." items: the last `dana` days
    void Pretrazi();                      // "Traži" and Enter in the search box
    void IskljuciPretragu();              // Esc
    void OsvjeziPrikaz();                 // "Osvježi prikaz"
    void Osvjezi();                       // "Osvježi" and F5
    void Izmjena();                       // the card of the focused order
    void Obrisi();
    void OznaciDostavljeno();
    void OtkaziNarudzbe();
    void PostaviStatus();
    void KopirajAdresuRacuna();
    void KopirajAdresuDostave();
    void Dodaj();
    void Dupliciraj();
    void PregledRobe(bool naruci);
    void ZoomNarudzba();                  // Ctrl+F8: every field of the focused order
    void ZoomStavka();                    // Ctrl+F7: every field of the focused line
    void UrediIzbor();
    void SpremiIzbor();
    void VratiIzvorniIzgled();

    // The focused order's row (-1 none) and its number.
    int tekuciRed() const;
    QVariant tekuciId() const;
    // The focused order's values by column name (invalid when not loaded).
    QVariant polje(const QString& stupac) const;
    // A command is at work in the background; the list takes no other meanwhile.
    bool radi() const { return m_radi; }
    bool pretrazeno() const { return m_trazeno; }
    // The footers: orders listed and their total; lines of the focused order and their total.
    QString podnozjeNarudzbi() const;
    QString podnozjeStavki() const;
    StavkeNarudzbe* stavke() const { return m_stavke; }
    QString datotekaIzgleda() const;

signals:
    // The lines of the focused order arrived (or the focus left every order).
    void stavkeUcitane();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* gradiTraku();
    QWidget* gradiDesno();
    void gradiIzbornik();
    void primijeniFilter();
    void fokusirajPrvi();
    void tekuciPromijenjen();
    void ucitajStavke();
    void prikaziTekuci();
    void izbrojano();
    void kadStigne(std::function<void()> fn);
    void fokusiraj(const QVariant& id);
    // Re-reads the list and focuses `id` again when it is still listed.
    void osvjeziNa(const QVariant& id);
    bool imaOdabir() const;
    QVariantList odabraniIdjevi() const;
    // Runs `posao` over every selected order in selection order in the worker; stops at the
    // first that fails. `naslov` names what was done in the messages.
    void nadOdabranima(std::function<int(db::Connection&, const QVariant&)> posao, const QString& gotovo,
                       const QString& preskoceno);
    bool ucitajIzgled();   // false: no stored layout
    void spremiSirine();

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    bool m_izmjena = false;   // the card may be opened (edit right)
    ui::ServerModel* m_model = nullptr;
    PrikazNarudzbi* m_prikaz = nullptr;
    StavkeNarudzbe* m_stavke = nullptr;
    ui::IzgledTablice* m_izgled = nullptr;
    ui::OkvirCekanja* m_cekanje = nullptr;
    QTimer* m_smirivanje = nullptr;   // the focus settles before its lines are read
    QDate m_od, m_do;
    QString m_trazi;                  // the search applied; empty: none
    bool m_trazeno = false;
    bool m_radi = false;
    bool m_prikazana = false;
    bool m_bezIzgleda = false;
    bool m_kosariceOtvorene = false;
    quint64 m_genStavki = 0, m_genZbira = 0;
    QVariant m_idStavki;              // the order whose lines are shown
    int m_brojNarudzbi = 0;
    double m_zbrojNarudzbi = 0;

    QToolButton* DodajBtn = nullptr;
    QToolButton* IzmjenaBtn = nullptr;
    QToolButton* ObrisiBtn = nullptr;
    QLabel* cxBrojNarudzbi = nullptr;
    QLabel* cxBrojStavki = nullptr;
    QLabel* SveUkupno = nullptr;
    QLabel *Korisnik = nullptr, *Mjesto = nullptr, *Posta = nullptr, *Telefon = nullptr, *Email = nullptr,
           *Adresa = nullptr, *OIB = nullptr;
    QPlainTextEdit *NapomenaFaktura = nullptr, *NapomenaNarudzba = nullptr, *NapomenaArtikl = nullptr;
    QAction *aDostavljeno = nullptr, *aOtkazi = nullptr, *aDupliciraj = nullptr, *aNaruci = nullptr, *aObrisi = nullptr,
            *aKreiraj = nullptr;
    QMenu* mStatus = nullptr;
    QMenu* mProcedure = nullptr;
    QMenu* mIspisi = nullptr;
};

}  // namespace orders
