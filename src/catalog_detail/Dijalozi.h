#pragma once
#include "catalog_detail/Rjecnik.h"

class QTabWidget;
class QToolButton;

namespace catalog_detail {

// Article kinds; kinds 1 to 3 are built in.
class TFVrstaArtikla : public TFRjecnik {
    Q_OBJECT
public:
    TFVrstaArtikla(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr,
        NacinRjecnika nacin = NacinRjecnika::Popis);
};

// Sale kinds; kinds 1 and 2 cannot be deleted, 1 to 3 keep their names.
class TFVrstaProdaje : public TFRjecnik {
    Q_OBJECT
public:
    TFVrstaProdaje(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr,
        NacinRjecnika nacin = NacinRjecnika::Popis);
};

// Packaging kinds; from the article card "Spremi" takes the kind into the article.
class TFVrstaPakiranja : public TFRjecnik {
    Q_OBJECT
public:
    TFVrstaPakiranja(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr,
        NacinRjecnika nacin = NacinRjecnika::Popis);
};

// Units of measure.
class TFMjera : public TFRjecnik {
    Q_OBJECT
public:
    TFMjera(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr,
        NacinRjecnika nacin = NacinRjecnika::Popis);
    ui::VCheckBox* cxKomadna = nullptr;

protected:
    void jezikVezan() override;
};

// Delivery times.
class TFVrijemeIsporuke : public TFRjecnik {
    Q_OBJECT
public:
    TFVrijemeIsporuke(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr,
        NacinRjecnika nacin = NacinRjecnika::Popis);
};

// The supplier register.
class TFSupplier : public TFRjecnik {
    Q_OBJECT
public:
    TFSupplier(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr,
        NacinRjecnika nacin = NacinRjecnika::Popis);
    QTabWidget* cxStranice = nullptr;
    QToolButton* cxEmail = nullptr;
    QToolButton* cxWeb = nullptr;
    QToolButton* cxVrijeme = nullptr;

    void posaljiEmail();
    void otvoriWeb();
};

// Tax kinds; from the article card "Spremi" takes the rate into the article.
class TFVrstaPoreza : public TFRjecnik {
    Q_OBJECT
public:
    TFVrstaPoreza(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr,
        NacinRjecnika nacin = NacinRjecnika::Popis);
};

}  // namespace catalog_detail
