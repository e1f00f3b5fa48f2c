#pragma once
// The AI buttons ("GPT") of the category form: the requests for the SEO texts, notes and
// pictures of categories and departments.
#include <QString>

class QWidget;

namespace ui {
class Kontekst;
}

namespace taxonomy {

// One AI button of the categories: its name on the form and its request.
struct GumbGPTKategorije {
    const char* ime;        // the button's objectName
    bool odjel;             // a department's button (KateLevel), else a category's (Kategorije)
    int promptId;
    const char* polje;      // the column an accepted answer goes into
    bool opisUUpit;         // the row's SEO description is the request text
    int vrsta;              // 2 text, 3 picture
    const char* naslov;     // the form's caption
    const char* sufiks;     // a picture's suffix ("_1", "_2"); empty for a text
    bool ctrlF12;           // Ctrl+F12 enables it when the shop parameter GPT = 2
};
// The twelve buttons, in the order of their table.
const QList<GumbGPTKategorije>& gumbiGPTKategorija();

// Connects the AI buttons found by name inside `forma` (a missing one is skipped) to their
// requests, enables them when the shop parameter GPT = 1 or the AI buttons are shown for this
// run, and installs Ctrl+F12 on `forma`: with GPT = 2 it enables the eight SEO and department
// picture buttons and shows the AI buttons for the rest of the run.
void poveziGPTKategorija(ui::Kontekst& g, QWidget* forma);

}  // namespace taxonomy
