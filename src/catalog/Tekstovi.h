#pragma once
#include "ui/Prava.h"
#include "ui/Vezani.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace db {
class Dataset;
class DatasetModel;
}

namespace ui {
class Kontekst;
class Veze;
class VLineEdit;
class VMemo;
}

namespace catalog {

// "Tekstovi": the description templates, a list of their names over the editors of the current
// one. "Spremi" stores and closes; closing otherwise drops what was not stored.
class TFTekstovi : public QDialog {
    Q_OBJECT
public:
    TFTekstovi(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr);
    ~TFTekstovi() override;

    QTableView* lista() const { return m_lista; }
    QTabWidget* stranice() const { return m_stranice; }
    ui::VLineEdit* cxNaziv = nullptr;
    ui::VMemo* cxTekst = nullptr;
    QPushButton* cxDodaj = nullptr;
    QPushButton* cxObrisi = nullptr;
    QPushButton* cxSpremi = nullptr;
    QPushButton* cxZatvori = nullptr;

    void dodaj();
    void obrisi();
    void spremi();
    void done(int r) override;

private:
    void stanje();

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    QPointer<db::Dataset> m_ds;
    ui::Veze* m_veze = nullptr;
    QTableView* m_lista = nullptr;
    QTabWidget* m_stranice = nullptr;
    QWidget* m_stranica = nullptr;
};

// "Naslov teksta": stores a description as a new template under the title typed in "Naslov:"
// (it starts as the title the caller proposes). "Potvrdi" stores it and closes; closing
// otherwise stores nothing.
class TFNaslovTeksta : public QDialog {
    Q_OBJECT
public:
    TFNaslovTeksta(ui::Kontekst& g, const QString& naslov, const QString& tekst, QWidget* parent = nullptr);
    ~TFNaslovTeksta() override;

    QLineEdit* cxNaziv = nullptr;
    QPlainTextEdit* cxOpis = nullptr;   // the description, not shown
    QPushButton* cxPotvrdi = nullptr;

    void potvrdi();
    void done(int r) override;

private:
    ui::Kontekst& m_g;
    QPointer<db::Dataset> m_ds;
};

}  // namespace catalog
