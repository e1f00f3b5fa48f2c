#pragma once
#include "ui/Prava.h"
#include "ui/Vezani.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTableView;

namespace db {
class Dataset;
}

namespace ui {
class Kontekst;
class Veze;
class VCheckBox;
class VDateEdit;
class VLineEdit;
}

namespace catalog {

class NapomeneModel;

// "Napomena artikla": the notes the web shop shows with articles, a list over an edit panel of
// the current note. Opened from the article card (`jezik`), it shows and edits the note texts
// of the working language: a note without a text in that language gets its row when one is
// typed or translated, and notes can be neither added nor deleted there. The other openers edit
// the notes themselves. Closing, by any means, drops pending edits and closes the language rows.
class TFNapomena : public QDialog {
    Q_OBJECT
public:
    TFNapomena(ui::Kontekst& g, const ui::Prava& prava, bool jezik, QWidget* parent = nullptr);
    ~TFNapomena() override;

    QTableView* lista() const { return m_lista; }
    QWidget* panel() const { return m_panel; }
    ui::VLineEdit* cxNaziv = nullptr;
    ui::VDateEdit* cxDatumOd = nullptr;
    ui::VDateEdit* cxDatumDo = nullptr;
    ui::VCheckBox* cxOpcija1 = nullptr;
    ui::VCheckBox* cxOpcija2 = nullptr;
    ui::VCheckBox* cxActive = nullptr;
    QPushButton* cxDodaj = nullptr;
    QPushButton* cxObrisi = nullptr;
    QPushButton* cxPrevedi = nullptr;
    QPushButton* cxSpremi = nullptr;
    QPushButton* cxZatvori = nullptr;

    // The note text edits the working language's rows (opened from the card, another language).
    bool uJeziku() const { return m_uJeziku; }

    void dodaj();
    void spremi();
    void obrisi();
    void prevedi();
    void done(int r) override;

private:
    bool glavniJezik() const;
    void otvoriJezik();
    void pratiJezik();
    void zavrsiJezik();
    void redJezika();
    void stanje();
    bool prazanNoviRed() const;

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    QPointer<db::Dataset> m_ds;
    QPointer<db::Dataset> m_lang;
    bool m_uJeziku = false;
    bool m_pratim = false;
    ui::Veze* m_veze = nullptr;
    ui::Veze* m_vezeJezika = nullptr;
    NapomeneModel* m_model = nullptr;
    QTableView* m_lista = nullptr;
    QWidget* m_panel = nullptr;
};

}  // namespace catalog
