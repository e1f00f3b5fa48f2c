#pragma once
#include "ui/Prava.h"

#include <QWidget>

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

signals:
    // A cart became an order: the order list reads its window again.
    void narudzbaKreirana();

private:
    ui::Kontekst& m_g;
    ui::Prava m_prava;
};

}  // namespace orders
