#pragma once
#include "catalog_detail/Rjecnik.h"

class QTabWidget;
class QToolButton;

namespace catalog_detail {

// Article kinds; kinds 1 to 3 are built in.
class TFVrstaArtikla : public TFRjecnik {
    Q_OBJECT
public:
    TFVrstaArtikla(shell::TFGlavna& g, const shell::Prava& prava, QWidget* parent = nullptr);
};

// Sale kinds; kinds 1 and 2 cannot be deleted, 1 to 3 keep their names.
class TFVrstaProdaje : public TFRjecnik {
    Q_OBJECT
public:
    TFVrstaProdaje(shell::TFGlavna& g, const shell::Prava& prava, QWidget* parent = nullptr);
};

// Packaging kinds; from the article card "Spremi" takes the kind into the article.
class TFVrstaPakiranja : public TFRjecnik {
    Q_OBJECT
public:
    TFVrstaPakiranja(shell::TFGlavna& g, const shell::Prava& prava, QWidget* parent = nullptr);
};

// Units of measure.
class TFMjera : public TFRjecnik {
    Q_OBJECT
public:
    TFMjera(shell::TFGlavna& g, const shell::Prava& prava, QWidget* parent = nullptr);
    ui::VCheckBox* cxKomadna = nullptr;

protected:
    void jezikVezan() override;
};

// Delivery times.
class TFVrijemeIsporuke : public TFRjecnik {
    Q_OBJECT
public:
    TFVrijemeIsporuke(shell::TFGlavna& g, const shell::Prava& prava, QWidget* parent = nullptr);
};

// The supplier register.
class TFSupplier : public TFRjecnik {
    Q_OBJECT
public:
    TFSupplier(shell::TFGlavna& g, const shell::Prava& prava, QWidget* parent = nullptr);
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
    TFVrstaPoreza(shell::TFGlavna& g, const shell::Prava& prava, QWidget* parent = nullptr);
};

}  // namespace catalog_detail
