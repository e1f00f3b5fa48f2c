#pragma once
#include "ui/Prava.h"

#include <QDialog>
#include <QPointer>
#include <QTreeWidget>
#include <QVariant>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QUrl;

namespace db {
class Dataset;
}

namespace ui {
class Kontekst;
class OdabirServera;
class Veze;
class VCheckBox;
class VLineEdit;
class VLookupCombo;
}

namespace taxonomy {

// The file name of a manufacturer's logo: the lower-case slug of the name cut to 40 characters,
// "_", the manufacturer's id and the chosen file's extension as it was chosen.
QString imeLogotipa(const QString& naziv, const QVariant& id, const QString& datoteka);
// The manufacturer's page on the shop's site.
QString adresaProizvodjaca(const QString& webUrl, const QString& naziv, const QVariant& id);

// The tree of manufacturers with their models; a model dragged onto a manufacturer moves there.
class StabloProizvodjaca : public QTreeWidget {
    Q_OBJECT
public:
    explicit StabloProizvodjaca(QWidget* parent = nullptr);
    // Rows (id, GlavnaId) of the row dragged and of the row under the cursor; a drop is taken only
    // of a model onto a manufacturer.
    static bool mozeSpustiti(const QVariant& vuceniGlavna, const QVariant& ciljGlavna);
    // A model dropped onto a manufacturer: `model`, `cilj` are their items.
    std::function<void(QTreeWidgetItem* model, QTreeWidgetItem* cilj)> spusteno;

protected:
    void startDrag(Qt::DropActions akcije) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QPointer<QTreeWidget> m_izvor;
    QTreeWidgetItem* m_vuceni = nullptr;
};

// "Proizvođači i modeli": the manufacturers and their models with the editor of the focused row.
class TFManufacture : public QDialog {
    Q_OBJECT
public:
    // Who opens the form: the ribbon, the article card's "..." or the "..." of TFManufacturePostavi.
    enum Poziv { IzVrpce = 0, IzKartice = 1, IzPostavljanja = 2 };
    TFManufacture(ui::Kontekst& g, const ui::Prava& prava, int mod, QWidget* parent = nullptr);
    ~TFManufacture() override;

    // The chosen picture file of "Postavi sliku"; an empty text is a cancelled dialog.
    std::function<QString()> odaberiSliku;
    // Opens an address in the user's browser.
    std::function<void(const QUrl&)> otvoriAdresu;

    StabloProizvodjaca* cxTree = nullptr;
    QTabWidget* PageControl = nullptr;
    ui::VLineEdit *cxNaziv = nullptr, *cxLink = nullptr, *cxLogo = nullptr;
    QComboBox* cxOtvori = nullptr;
    ui::VLookupCombo *cxSerija = nullptr, *cxDrzava = nullptr;
    QToolButton *WebBtn = nullptr, *SerijaBtn = nullptr;
    QPushButton *PostaviSliku = nullptr, *PogledajSliku = nullptr, *StranicaBtn = nullptr;
    QPushButton *Zatvori = nullptr, *Spremi = nullptr, *Dodaj = nullptr, *Obrisi = nullptr, *Osvjezi = nullptr;
    QAction *DodajProizvodjaca = nullptr, *DodajModel = nullptr;
    QWidget* Uredivanje = nullptr;   // the editor under the tree
    ui::VCheckBox* Opcije[3] = {};

    int mod() const { return m_mod; }
    QVariant zapamceniProizvodjac() const { return m_proizvodjac; }

    // The commands of the buttons.
    void dodajProizvodjaca();
    void dodajModel();
    void spremi();
    void obrisi();
    void osvjezi();
    void postaviSliku();
    void pogledajSliku();
    void otvoriStranicu();
    void otvoriWeb();
    void otvoriSerije();
    // The drop of model `model` onto manufacturer `cilj` (ids), after the question.
    void premjesti(const QVariant& model, const QVariant& cilj);

    void reject() override;

private:
    db::Dataset& d() const;
    void gradiStablo();
    QTreeWidgetItem* stavkaReda(int red) const;
    void osvjeziStavku(int red);
    void oznaciTekuci();
    void stabloUDataset();
    void fokusPromijenjen();
    bool pokusaj(const std::function<void()>& fn);
    void preimenujOpciju(int i);

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    int m_mod;
    ui::Veze* m_veze = nullptr;
    QVariant m_proizvodjac;   // the manufacturer focused last
    bool m_gradim = false;
};

// "Serija": the series of models.
class TFManufactureSection : public QDialog {
    Q_OBJECT
public:
    TFManufactureSection(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr);

    QTableView* grid = nullptr;
    ui::VLineEdit* cxNaziv = nullptr;
    QPushButton *Dodaj = nullptr, *Obrisi = nullptr, *Osvjezi = nullptr, *Zatvori = nullptr, *Spremi = nullptr;

    void dodaj();
    void obrisi();
    void osvjezi();
    void spremi();

    void reject() override;

private:
    bool pokusaj(const std::function<void()>& fn);
    ui::Kontekst& m_g;
};

// "Proizvođači": sets one manufacturer or model on every article selected in the article list.
class TFManufacturePostavi : public QDialog {
    Q_OBJECT
public:
    // `odabir`: the list's selection by key; `osvjezi` refreshes the list afterwards.
    TFManufacturePostavi(ui::Kontekst& g, const ui::Prava& prava, ui::OdabirServera* odabir, std::function<void()> osvjezi,
                         QWidget* parent = nullptr);

    QComboBox* cxProizvodjac = nullptr;
    QToolButton* DodajBtn = nullptr;
    QPushButton* Potvrdi = nullptr;

    void potvrdi();
    void otvoriProizvodjace();
    bool radi() const { return m_radi; }
    // The choices: manufacturers, and models after their manufacturer's name (and series).
    void napuni();

    void reject() override;

private:
    ui::Kontekst& m_g;
    ui::Prava m_prava;
    QPointer<ui::OdabirServera> m_odabir;
    std::function<void()> m_osvjezi;
    bool m_radi = false;
};

}  // namespace taxonomy
