#pragma once
#include "ui/Prava.h"

#include <QDialog>
#include <QVariant>

namespace ui {
class Kontekst;
}

namespace orders {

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

private:
    ui::Kontekst& m_g;
    ui::Prava m_prava;
    QVariant m_id;
};

}  // namespace orders
