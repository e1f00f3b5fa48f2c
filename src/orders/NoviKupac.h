#pragma once
#include <QDialog>
#include <QVariant>

namespace ui {
class Kontekst;
}

namespace orders {

// "Pregled korisnika": picks the customer of a new order typed in the back office; "Dodaj" creates
// the order (its number then in novaNarudzba()) and closes.
class TFNoKorisnici : public QDialog {
    Q_OBJECT
public:
    TFNoKorisnici(ui::Kontekst& g, QWidget* parent = nullptr);
    ~TFNoKorisnici() override;

    QVariant novaNarudzba() const { return m_nova; }

private:
    ui::Kontekst& m_g;
    QVariant m_nova;
};

}  // namespace orders
