#pragma once
// "AI asistent": the prompts and system messages of the AI requests and, when the site runs
// the AI chat, its conversations, the visitors' ratings and the documents the chat draws on.
#include "ui/Prava.h"

#include <QPointer>
#include <QWidget>

class QAction;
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
class VCheckBox;
class VLineEdit;
class VMemo;
}

namespace taxonomy {

class TFGPTPrompts : public QWidget {
    Q_OBJECT
public:
    // Opens the system messages and the prompts; a database error while opening is thrown
    // before the form is built.
    TFGPTPrompts(ui::Kontekst& g, ui::Prava prava, QWidget* parent = nullptr);
    ~TFGPTPrompts() override;

    QTabWidget* PageControl = nullptr;
    // The pages in order: prompts, system messages, chat, ratings, documents.
    QWidget *tsUpit = nullptr, *tsSistem = nullptr, *tsChat = nullptr, *tsRate = nullptr, *tsOdgovori = nullptr;
    QTableView *gridUpit = nullptr, *gridSistem = nullptr, *gridChat = nullptr, *gridRate = nullptr,
               *gridOdgovori = nullptr;
    ui::VMemo *cxUserPrefix = nullptr, *cxSysMsg = nullptr, *cxResponse = nullptr, *cxLastAiContent = nullptr,
              *cxContent = nullptr;
    ui::VLineEdit *cxTitle = nullptr, *cxLink = nullptr;   // "Title:", "Link:"
    ui::VCheckBox* cxActive = nullptr;                      // " Active"
    // "Potvrdi" and "Osvježi" of the prompts page and of the system messages page.
    QPushButton *PotvrdiUpit = nullptr, *OsvjeziUpit = nullptr, *PotvrdiSistem = nullptr, *OsvjeziSistem = nullptr;
    // The documents page.
    QPushButton *Potvrdi = nullptr, *Odustani = nullptr, *Dodaj = nullptr, *Obrisi = nullptr, *Osvjezi = nullptr;
    // Context menus: "Osvježi prikaz" of the chat; "Dodaj u Ai Chat odgovore", "Osvježi prikaz" of the ratings.
    QAction *OsvjeziChat = nullptr, *DodajUOdgovore = nullptr, *OsvjeziRate = nullptr;

    // "Potvrdi" of the first two pages: stores the prompt, then the system message, that is
    // being edited, and reads each again.
    void potvrdiUpit();
    void osvjeziUpit();        // "Osvježi" of the first two pages
    void osvjeziChat();        // "Osvježi prikaz" of the chat
    void osvjeziRate();        // "Osvježi prikaz" of the ratings
    void dodajUOdgovore();     // the focused rating's conversation becomes a document
    // The documents page.
    void dodaj();
    void potvrdi();
    void odustani();
    void obrisi();             // every selected document, after the question
    void osvjezi();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void stranicaPrikazana(int indeks);
    // Runs `posao`; a database error reaches the user, a silent abort ends it.
    template <class F> void naredba(F posao);

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    QPointer<db::Dataset> m_upit, m_sistem, m_chat, m_rate, m_dokumenti;
};

}  // namespace taxonomy
