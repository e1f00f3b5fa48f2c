#pragma once
#include "db/DatasetModel.h"
#include "ui/Prava.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTabWidget;
class QTableView;

namespace db {
class Dataset;
}

namespace ui {
class JezikForme;
class Kontekst;
class VCheckBox;
class VLineEdit;
class VLookupCombo;
class VMemo;
class VNumberEdit;
class Veze;
}

namespace orders {

// The status grid in either language: Id, the two names, the colour and "Šalji status". The
// colour and the flag are the base row's, edited in the grid only in the main language.
class StatusModel : public db::DatasetModel {
    Q_OBJECT
public:
    enum Stupac { Id, Naziv, WebNaziv, Boja, SaljiStatus };
    // `osnova` the statuses; `ds` the statuses themselves or their rows of one language.
    StatusModel(db::Dataset* ds, db::Dataset* osnova, QObject* parent = nullptr);

    bool uJeziku() const { return m_ds != m_osnova; }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant izOsnove(int row, const QString& polje) const;

    QPointer<db::Dataset> m_ds, m_osnova;
};

// "Status narudžbe": the order statuses with their names per language, colour, whether the customer
// is told of them, and their mail template. `sJezikom`: the editor opens on the main language and
// filters the per-language names on it (the card and the shop parameters); without it the
// language choice is left as it was (the bulk status dialog).
class TFNarudzbeStatus : public QDialog {
    Q_OBJECT
public:
    TFNarudzbeStatus(ui::Kontekst& g, bool sJezikom, QWidget* parent = nullptr);
    ~TFNarudzbeStatus() override;

    ui::VLookupCombo* cxJezik = nullptr;
    QTabWidget* stranice = nullptr;
    QTableView* grid = nullptr;
    ui::VLineEdit* cxNaziv = nullptr;
    ui::VLineEdit* cxWebNaziv = nullptr;
    ui::VMemo* cxTemplate = nullptr;
    QPushButton* cxZatvori = nullptr;
    QPushButton* cxSpremi = nullptr;
    QPushButton* cxDodaj = nullptr;
    QPushButton* cxObrisi = nullptr;

    StatusModel* model() const { return m_model; }
    bool uJeziku() const { return m_uJeziku; }

    // The working language becomes the code `kod` of the language list ("cxJezik" closing up).
    void odaberiJezik(const QString& kod);
    void dodaj();
    void spremi();
    void obrisi();
    void done(int r) override;

private:
    void jezikPovezan(bool glavni);
    void slijediJezik();

    ui::Kontekst& m_g;
    ui::Veze* m_veze = nullptr;
    ui::Veze* m_vezeJezika = nullptr;
    ui::JezikForme* m_jezik = nullptr;
    StatusModel* m_model = nullptr;
    bool m_uJeziku = false;
};

// "Opcije narudžbe": the order options (extra services with a price) with their names per language.
class TFOrderOpcije : public QDialog {
    Q_OBJECT
public:
    TFOrderOpcije(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr);
    ~TFOrderOpcije() override;

    ui::VLookupCombo* cxJezik = nullptr;
    QTableView* grid = nullptr;
    ui::VLineEdit* cxNaziv = nullptr;
    ui::VNumberEdit* cxCijena = nullptr;
    ui::VCheckBox* cxAktivno = nullptr;
    QPushButton* cxZatvori = nullptr;
    QPushButton* cxObrisi = nullptr;
    QPushButton* cxDodaj = nullptr;
    QPushButton* cxSpremi = nullptr;
    QPushButton* cxPrevedi = nullptr;

    bool uJeziku() const { return m_uJeziku; }

    void odaberiJezik(const QString& kod);
    void dodaj();
    void spremi();
    void obrisi();
    void prevedi();
    void done(int r) override;

private:
    void jezikPovezan(bool glavni);
    void stanje();

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    ui::Veze* m_veze = nullptr;
    ui::Veze* m_vezeJezika = nullptr;
    ui::JezikForme* m_jezik = nullptr;
    QWidget* m_urednici = nullptr;
    bool m_uJeziku = false;
};

}  // namespace orders
