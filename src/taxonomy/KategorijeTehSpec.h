#pragma once
// The technical-data groups of a category: the tab of the category form, the picker of
// the subcategory to copy from and the list of groups to attach.
#include "ui/Kontekst.h"
#include "ui/Prava.h"

#include <QDialog>
#include <QWidget>

class QAction;
class QMenu;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace db {
class Dataset;
}

namespace taxonomy {

class ZastaviceModel;

// " Tehničke specifikacije ": the groups of the current category.
class KategorijaTehSpec : public QWidget {
    Q_OBJECT
public:
    KategorijaTehSpec(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent);

    void dodaj();       // the group list, for a subcategory
    void obrisi();      // the selected rows
    void kopiraj();     // "Postavi Teh. Spec. iz druge podkategorije"
    void filter(bool ukljuci);
    // Tag, Show or Filter of the focused subcategory's groups on the whole category.
    enum class Zastavica { Tag, Show, Filter };
    void zaCijeluKategoriju(Zastavica z);
    // P_TehSpec_Kate_Insert for each group, then the lists again; false when a call failed.
    bool postaviGrupe(const QList<int>& grupe);
    void obradeOtvorene();   // the enabled state of the filter items

    QTableView* grid = nullptr;
    QPushButton* Dodaj = nullptr;
    QPushButton* Obrisi = nullptr;
    QPushButton* Obrade = nullptr;
    QMenu* menu = nullptr;
    QAction* Kopiraj = nullptr;
    QAction* UkljuciFilter = nullptr;
    QAction* IskljuciFilter = nullptr;
    QAction* PostaviTag = nullptr;
    QAction* PostaviShow = nullptr;
    QAction* PostaviFilter = nullptr;

private:
    // The focused category's id when it is a subcategory; otherwise the warning (for a top
    // category) and 0.
    int podkategorija();
    ui::Kontekst& m_g;
    ui::Prava m_prava;
    db::Dataset& m_kat;
    db::Dataset& m_ds;
};

// "Kategorije": the category tree of KateTemplKate; "Prihvati" on a subcategory copies its
// groups onto `NovaKate`.
class TFKateTemplPopisKate : public QDialog {
    Q_OBJECT
public:
    TFKateTemplPopisKate(ui::Kontekst& g, int novaKate, QWidget* parent);
    void prihvati();

    int NovaKate = 0;
    QTreeWidget* tree = nullptr;
    QPushButton* Prihvati = nullptr;
    QPushButton* Odustani = nullptr;

private:
    ui::Kontekst& m_g;
};

// "Tehničke specifikacije": the groups of TehSpec, several selectable; "Postavi" attaches the
// selected ones to the category.
class TFTehSpecOdabir : public QDialog {
    Q_OBJECT
public:
    TFTehSpecOdabir(ui::Kontekst& g, KategorijaTehSpec& kartica, QWidget* parent);
    void postavi();

    QTableView* grid = nullptr;
    QPushButton* Postavi = nullptr;
    QPushButton* Zatvori = nullptr;

private:
    ui::Kontekst& m_g;
    KategorijaTehSpec& m_kartica;
    db::Dataset& m_ds;
};

}  // namespace taxonomy
