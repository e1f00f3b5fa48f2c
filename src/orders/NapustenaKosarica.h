#pragma once
#include "ui/Prava.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace ui {
class Kontekst;
class VCheckBox;
class VLineEdit;
class VMemo;
class VNumberEdit;
class Veze;
}

namespace orders {

// "Napuštena košarica": the rules of the reminder mails for abandoned carts (when each goes,
// its text and the discount it offers). A rule offers a percent or an amount, not both.
class TFAbandonedCart : public QDialog {
    Q_OBJECT
public:
    // `prava`: the rights of the rules' own command.
    TFAbandonedCart(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr);
    ~TFAbandonedCart() override;

    QTableView* grid = nullptr;
    QWidget* urednici = nullptr;   // the group of editors
    ui::VLineEdit* cxNaziv = nullptr;
    ui::VNumberEdit* cxSati = nullptr;
    ui::VCheckBox* cxPopust = nullptr;
    ui::VNumberEdit* cxPopustPosto = nullptr;
    ui::VNumberEdit* cxPopustIznos = nullptr;
    ui::VNumberEdit* cxDana = nullptr;
    ui::VMemo* cxNaslov = nullptr;
    ui::VMemo* cxTekst = nullptr;
    QPushButton* cxZatvori = nullptr;
    QPushButton* cxDodaj = nullptr;
    QPushButton* cxObrisi = nullptr;
    QPushButton* cxPotvrdi = nullptr;

    void dodaj();
    void obrisi();
    void potvrdi();
    // Leaving "Popust iznos:" (or "Popust %"): an amount above zero clears the percent (or the
    // other way round).
    void napustenIznos();
    void napustenPosto();
    void done(int r) override;

private:
    void iskljuci(const QString& postavljeno, const QString& brisano);

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    ui::Veze* m_veze = nullptr;
};

}  // namespace orders
