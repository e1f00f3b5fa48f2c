#pragma once
#include <QDialog>
#include <QVariant>

class QPushButton;
class QTableView;

namespace ui {
class Kontekst;
}

namespace taxonomy {

// "Proizvođači": links the chosen manufacturers and models to the caller's row.
class TFPopisManufacture : public QDialog {
    Q_OBJECT
public:
    // The caller: 1 a banner, 2 a payment method, 3 a voucher; `vlasnik` is the id of its row.
    enum KojaForma { Banner = 1, Placanje = 2, Bon = 3 };
    TFPopisManufacture(ui::Kontekst& g, int kojaForma, const QVariant& vlasnik, QWidget* parent = nullptr);

    QTableView* grid = nullptr;
    QPushButton *Prihvati = nullptr, *Zatvori = nullptr;

    int kojaForma() const { return m_koja; }
    // Writes a link for every selected row in one batch (links already there are skipped), then
    // tells the caller to read its list again and closes.
    void prihvati();

signals:
    // The caller's list of links is to be read again (also when nothing was written).
    void osvjezi();

private:
    ui::Kontekst& m_g;
    int m_koja;
    QVariant m_vlasnik;
};

// "Odjeli trgovine": links the chosen shop departments to a banner.
class TFKateLevel : public QDialog {
    Q_OBJECT
public:
    TFKateLevel(ui::Kontekst& g, const QVariant& banner, QWidget* parent = nullptr);

    QTableView* grid = nullptr;
    QPushButton *Prihvati = nullptr, *Zatvori = nullptr;

    // Writes a link for every selected department the banner has not got yet, then closes.
    void prihvati();

private:
    ui::Kontekst& m_g;
    QVariant m_banner;
};

}  // namespace taxonomy
