#pragma once
#include "ui/Prava.h"

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace ui {
class Kontekst;
}

namespace orders {

// The second tab of the order list: the unfinished carts with their articles; turning a cart into
// an order, deleting it, copying the buyer's contact, and the abandoned-cart mail rules.
class TabKosarica : public QWidget {
    Q_OBJECT
public:
    TabKosarica(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr);
    ~TabKosarica() override;

    // Opens the carts the first time the tab is shown.
    void prikazan();
    // F5 of the list: the carts and their articles again.
    void osvjezi();

    // The commands of the bar and the menus.
    void kreirajNarudzbu();
    void obrisi();
    // What the copy commands put on the clipboard: a field of the focused cart.
    void kopiraj(const QString& polje);
    // "Napuštena košarica": the rules of the reminder mails, under the rights of their own command.
    void napustenaKosarica();

    // The rights of the abandoned-cart rules (help number 54), read without touching the rights
    // of any open form; all 0 when they cannot be read.
    static ui::Prava pravaNapustene(ui::Kontekst& g);
    static constexpr int kPomocNapustene = 54;

    QTableView* head = nullptr;   // the carts
    QTableView* item = nullptr;   // the articles of the focused cart
    QLabel* cxBroj = nullptr;     // footer: carts
    QLabel* cxSveukupno = nullptr;
    QLabel* cxBrojStavki = nullptr;
    QLabel* cxUkupnoStavki = nullptr;
    QPushButton* cxKreiraj = nullptr;
    QPushButton* cxObrisi = nullptr;
    QPushButton* cxOsvjezi = nullptr;
    QPushButton* cxNapustena = nullptr;
    QMenu* izbornik = nullptr;    // the grid's popup menu
    QAction* KreirajNarudzbu = nullptr;
    QAction* ObrisiNarudzbu = nullptr;

signals:
    // A cart became an order: the order list reads its window again.
    void narudzbaKreirana();

private:
    // A cart is focused and selected.
    bool imaOdabranu() const;
    void podnozje();

    ui::Kontekst& m_g;
    ui::Prava m_prava;
};

}  // namespace orders
