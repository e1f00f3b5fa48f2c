#pragma once
#include "ui/Prava.h"

#include <QDialog>

namespace ui {
class Kontekst;
}

namespace orders {

// "Status narudžbe": the order statuses with their names per language, colour, whether the customer
// is told of them, and their mail template. `sJezikom`: the editor opens on the main language and
// filters the per-language names on it (the card and the shop parameters); without it the
// language choice is left as it was (the bulk status dialog).
class TFNarudzbeStatus : public QDialog {
    Q_OBJECT
public:
    TFNarudzbeStatus(ui::Kontekst& g, bool sJezikom, QWidget* parent = nullptr);
    ~TFNarudzbeStatus() override;

private:
    ui::Kontekst& m_g;
};

// "Opcije narudžbe": the order options (extra services with a price) with their names per language.
class TFOrderOpcije : public QDialog {
    Q_OBJECT
public:
    TFOrderOpcije(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr);
    ~TFOrderOpcije() override;

private:
    ui::Kontekst& m_g;
    ui::Prava m_prava;
};

}  // namespace orders
