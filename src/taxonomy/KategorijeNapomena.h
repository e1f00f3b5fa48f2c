#pragma once
// The additional HTML note of a category: its memo with the HTML toolbar, text files and the AI
// button of the note.
#include "ui/Prava.h"

#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QPushButton;

namespace ui {
class HtmlTraka;
class Kontekst;
class VMemo;
class Veze;
}

namespace taxonomy {

// The note tab of the category form: the memo cxDodatna shows and edits `Temp` of the current
// row of the shared `Kategorije`, following that row. The toolbar's commands put the row into
// edit; "GOpen" loads a text file into the note and saves the row, "GSave" writes the note to a
// file. The AI button GPTKateTemp sits on the bar, disabled until poveziGPTKategorija.
class KategorijaNapomena : public QWidget {
    Q_OBJECT
public:
    KategorijaNapomena(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr);

    ui::HtmlTraka* traka = nullptr;
    ui::VMemo* cxDodatna = nullptr;
    QAction* GOpen = nullptr;
    QAction* GSave = nullptr;
    QLabel* naslovHeading = nullptr;
    QPushButton* GPTKateTemp = nullptr;

    void otvoriTekst();
    void spremiTekst();

    // The file to save into (empty: cancelled); tests put their own here. Opening uses
    // ui::HtmlTraka::izborDatoteke().
    using IzborDatoteke = std::function<QString(QWidget* roditelj, const QString& filter)>;
    static IzborDatoteke& izborSpremanja();

private:
    bool uredi();
    void spremiRed();

    ui::Kontekst& m_g;
    ui::Veze* m_veze = nullptr;
};

}  // namespace taxonomy
