#pragma once
#include <QDialog>
#include <QVariant>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace ui {
class Kontekst;
class ServerModel;
class TablicaServera;
}

namespace orders {

// "Pregled korisnika": picks the customer of a new order typed in the back office; "Dodaj" creates
// the order (its number then in novaNarudzba()) and closes. The customers are paged from the
// database on a connection of the picker's own.
class TFNoKorisnici : public QDialog {
    Q_OBJECT
public:
    TFNoKorisnici(ui::Kontekst& g, QWidget* parent = nullptr);
    ~TFNoKorisnici() override;

    QVariant novaNarudzba() const { return m_nova; }
    ui::ServerModel* model() const { return m_model; }

    // "Traži" or Enter: the customers whose name holds the typed text; nothing with an empty box.
    void trazi();
    // Esc: every customer again.
    void ocisti();
    // "Dodaj" or a double click: a new order of the focused customer.
    void dodaj();

    QLineEdit* cxTrazi = nullptr;
    QPushButton* cxTraziGumb = nullptr;
    ui::TablicaServera* grid = nullptr;
    QLabel* cxBroj = nullptr;
    QPushButton* cxZatvori = nullptr;
    QPushButton* cxDodaj = nullptr;
    QPushButton* cxNoviKorisnik = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    ui::Kontekst& m_g;
    QVariant m_nova;
    std::unique_ptr<db::Connection> m_veza;
    ui::ServerModel* m_model = nullptr;
};

}  // namespace orders
