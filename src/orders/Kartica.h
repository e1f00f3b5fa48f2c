#pragma once
#include "ui/Prava.h"

#include <QDialog>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace db {
class Dataset;
}

namespace ui {
class Kontekst;
class Veze;
class VLookupCombo;
}

namespace orders {

class StavkeKarticeModel;

// The order card: one order with its lines, read by its number into the shared one-order
// dataset (OrderHead and OrderItem); state changes, invoice and carrier data, the invoice file,
// addresses, download codes, documents and mails.
class TFNarudzbaKartica : public QDialog {
    Q_OBJECT
public:
    TFNarudzbaKartica(ui::Kontekst& g, const ui::Prava& prava, const QVariant& id, QWidget* parent = nullptr);
    ~TFNarudzbaKartica() override;

    // 1 when opened from the customer card: the customer link does not open that card again.
    int KorisniciForma = 0;

    // Where the invoice file is chosen (a file dialog; tests answer it).
    using IzborDatoteke = std::function<QString(QWidget* roditelj, const QString& filter)>;
    static IzborDatoteke& izborRacuna();

    // The money texts of the card: two decimals in the currency format, nine characters wide.
    static QString novac(double iznos);

    // The order's row as it is shown (the fields of OrderHead).
    QVariantMap red() const;

    // Commands, as their buttons and menu items run them.
    void spremi();                // "Spremi": saves and closes
    void spremiKupca();           // "Spremi" of the customer tab
    void oznaciDostavljeno();     // "Označi kao dostavljeno"
    void otkazi();                // "Otkaži narudžbu"
    void obavijestiOStatusu();    // the icon button beside the status
    void postaviRacun();          // "Postavi račun"
    void pisiMail();              // "mailto:" + Email in the desktop's mail program

    // Top tabs and their widgets.
    QTabWidget* cxStranice = nullptr;
    QWidget* TabInfo = nullptr;
    QWidget* TabFaktura = nullptr;
    QWidget* TabKupac = nullptr;
    ui::VLookupCombo* cxStatus = nullptr;
    QToolButton* cxStatusUredi = nullptr;     // "..."
    QToolButton* cxStatusMail = nullptr;      // tells the customer of the status
    QPushButton* cxDostavljeno = nullptr;
    QPushButton* cxOtkazi = nullptr;
    QLabel* cxEmail = nullptr;
    QLabel* cxEmailPoslan = nullptr;
    QLabel* cxKorisnikId = nullptr;
    QLabel* cxDostava = nullptr;
    QLabel* cxOpcija = nullptr;
    QLabel* cxPlacanje = nullptr;
    QLabel* cxBon = nullptr;
    QLabel* cxLoyalty = nullptr;
    QCheckBox* cxNaruceno = nullptr;
    QLineEdit* cxInvoice = nullptr;
    QLineEdit* cxAccount = nullptr;
    QPushButton* cxPostaviRacun = nullptr;
    QPushButton* cxSpremiKupca = nullptr;

    // Lower tabs: the lines, the order's note, the line's note.
    QTabWidget* cxDonje = nullptr;
    QWidget* TabNapomenaNarudzbe = nullptr;
    QTableView* item = nullptr;
    QLabel* cxPodnozje = nullptr;             // count of lines and sum of Ukupno
    StavkeKarticeModel* stavke() const { return m_stavke; }

    // Bottom bar.
    QPushButton* cxZatvori = nullptr;
    QPushButton* cxSpremi = nullptr;
    QToolButton* cxExport = nullptr;
    QToolButton* cxMail = nullptr;
    QToolButton* cxIspis = nullptr;
    QToolButton* cxWebIspis = nullptr;
    QMenu* MenuMail = nullptr;
    QAction* MailPotvrda = nullptr;
    QAction* MailOtkaz = nullptr;
    QAction* MailNeplaceno = nullptr;
    QAction* MailKorisniku = nullptr;

    bool statusOmogucen() const;              // the status lookup can be used
    void osvjeziMailIzbornik();               // what the "Email" menu does when it opens

public slots:
    void done(int r) override;

private:
    db::Dataset& glava() const;
    db::Dataset& linije() const;
    db::Dataset& kupac() const;
    void izgradi();
    void prikaziIznose();
    void primijeniPravila();
    void otvoriKupca();
    // Posts a pending edit of `ds` (a row of `tablica`) unless someone else changed the same
    // fields meanwhile: then nothing is posted, the user is told and the row is read again.
    bool spremiSkup(db::Dataset& ds, const QString& tablica);
    bool spremiNarudzbu();   // OrderHead and the focused line
    void zakljucajStatus();
    void posaljiMail(int vrsta);

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    QVariant m_id;
    ui::Veze* m_vezeGlave = nullptr;
    ui::Veze* m_vezeLinije = nullptr;
    ui::Veze* m_vezeKupca = nullptr;
    StavkeKarticeModel* m_stavke = nullptr;
    QWidget* m_statusOkvir = nullptr;
    bool m_statusZakljucan = false;
    bool m_salje = false;   // the invoice is being uploaded: the card waits for it
};

}  // namespace orders
