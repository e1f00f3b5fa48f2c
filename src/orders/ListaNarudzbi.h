#pragma once
#include "ui/Prava.h"

#include <QDate>
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QTableView;

namespace ui {
class Kontekst;
class ServerModel;
class TablicaServera;
}

namespace orders {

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

signals:
    // The lines of the focused order arrived (or the focus left every order).
    void stavkeUcitane();

private:
    ui::Kontekst& m_g;
    ui::Prava m_prava;
    ui::ServerModel* m_model = nullptr;
};

}  // namespace orders
