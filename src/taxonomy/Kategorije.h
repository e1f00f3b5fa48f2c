#pragma once
// "Kategorije": the category tree with its two levels, the category editor, the shop's
// departments, moving subcategories and their articles, and the mapping codes.
#include "ui/Prava.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace db {
class Dataset;
}

namespace ui {
class Kontekst;
class Veze;
class VCheckBox;
class VLineEdit;
class VLookupCombo;
class VMemo;
class VNumberEdit;
}

namespace taxonomy {

class KateStablo;
class KateStabloModel;


class TFKategorije : public QWidget {
    Q_OBJECT
public:
    // Opens the datasets the form works on; a database error while opening is thrown before the
    // form is built.
    TFKategorije(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr);
    ~TFKategorije() override;

    // Left: departments, the category tree, the note; right: the category editor and the
    // technical data.
    QTabWidget *PageControlLijevo = nullptr, *PageControlDesno = nullptr;
    QWidget *tsOdjeli = nullptr, *tsKategorije = nullptr, *tsNapomena = nullptr;
    QWidget *tsOsnovne = nullptr, *tsTehSpec = nullptr;
    KateStablo* cxGrupe = nullptr;
    QTreeView* cxOdjeli = nullptr;

    // The category editor.
    QWidget* editorKategorije = nullptr;
    ui::VLineEdit *cxKateId = nullptr, *cxNaziv = nullptr, *cxSEOTitle = nullptr, *cxSEOKeywords = nullptr,
                  *cxSEODescription = nullptr, *cxSEOName = nullptr, *cxTemp1 = nullptr, *cxErpCode = nullptr;
    ui::VNumberEdit *cxDispOrd = nullptr, *cxJacina = nullptr, *cxSliderStep = nullptr;
    ui::VLookupCombo* cxOdjel = nullptr;   // "Odjel trgovine:"
    ui::VCheckBox *cxActive = nullptr, *cxKateMP = nullptr, *cxKateVP = nullptr, *cxIndexPage = nullptr, *cxKatalog = nullptr,
                  *cxSliderCustomInput = nullptr, *cxDisableCate = nullptr, *cxShowCategory = nullptr, *cxShowSubcate = nullptr;
    QPushButton *Unos = nullptr, *Obrisi = nullptr, *Potvrdi = nullptr, *Stranica = nullptr;
    QAction *UnosKategorija = nullptr, *UnosPodkategorija = nullptr;
    // The tree's pop-up menu.
    QAction *PrikaziSve = nullptr, *SamoGlavne = nullptr, *PrebaciArtikle = nullptr, *OsvjeziPrikaz = nullptr;

    // The department editor.
    QTabWidget* PageControlOdjel = nullptr;
    ui::VLineEdit *cxLevelNaziv = nullptr, *cxOpcijaText = nullptr, *cxLevelErpCode = nullptr, *cxLevelSEOTitle = nullptr,
                  *cxLevelSEOKeywords = nullptr;
    ui::VNumberEdit *cxLevelDispOrd = nullptr, *cxVrstaIzbornika = nullptr, *cxShowNumber = nullptr;
    QComboBox* cxColumnNo = nullptr;   // number of menu columns shown, 12-unit width stored
    ui::VMemo *cxLevelNapomena = nullptr, *cxLevelSEODescription = nullptr;
    QWidget* komandeOdjela = nullptr;
    QPushButton *DodajOdjel = nullptr, *PotvrdiOdjel = nullptr, *ObrisiOdjel = nullptr;

    // The bottom row.
    QPushButton *Spremi = nullptr, *OsvjeziPodatke = nullptr, *Prijevodi = nullptr, *Zatvori = nullptr, *Mapiranje = nullptr;

    // Commands, as their buttons and menu items run them.
    void unosKategorije();
    void unosPodkategorije();
    void potvrdi();
    void obrisi();
    void spremi();
    void osvjeziPodatke();
    void osvjeziPrikaz();
    void otvoriStranicu();
    QString adresaStranice() const;   // the focused category's page on the shop's site
    void dodajOdjel();
    void potvrdiOdjel();
    void obrisiOdjel();
    void prebaciArtikle();            // opens TFPrebaciArtiklePodkate
    void mapiranje();                 // opens TFKategorijeMap
    void zatvori();                   // the hidden "Zatvori"
    void prijevodi();                 // opens TFKategorijeLang

    // Drag and drop: whether the row at dataset position `izvor` may be dropped onto `cilj`, and
    // the drop itself (asks, then moves the subcategory, and its articles when the shop moves
    // them, in one transaction).
    bool mozeSpustiti(int izvor, int cilj) const;
    void spusti(int izvor, int cilj);

    // The department the next subcategory gets (that of the last focused top category).
    int zapamceniOdjel() const { return m_odjel; }

    // The source of "Prebaci sva artikle ...", kept while the dialog is open.
    int StaraKate = 0, StaraPodkate = 0;
    QString StaraPodkateNaziv;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fokusPromijenjen();
    void stranicaLijevo(int indeks);
    void boost(db::Dataset& d, QVariant& v);
    void nastaviCrtanje();
    void primijeniPrava();
    template <class F> bool naredba(F posao);

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    QPointer<db::Dataset> m_kate, m_odjeli;
    KateStabloModel* m_model = nullptr;
    ui::Veze *m_vezeKate = nullptr, *m_vezeOdjela = nullptr;
    int m_odjel = 1;
    bool m_crtanjeStoji = false;   // repainting of the tree suspended by an add
};

// "Izaberite podkategoriju u koju želite prebacit artikle": the tree over the same categories;
// "Prihvati" moves every article of the form's source subcategory into the chosen one.
class TFPrebaciArtiklePodkate : public QDialog {
    Q_OBJECT
public:
    TFPrebaciArtiklePodkate(ui::Kontekst& g, TFKategorije& forma, QWidget* parent = nullptr);
    KateStablo* cxGrupe = nullptr;
    QPushButton *Prihvati = nullptr, *Odustani = nullptr;
    void prihvati();

private:
    ui::Kontekst& m_g;
    TFKategorije& m_forma;
};

// "Mapiranje kategorija": the tree with the five mapping codes editable.
class TFKategorijeMap : public QDialog {
    Q_OBJECT
public:
    TFKategorijeMap(ui::Kontekst& g, QWidget* parent = nullptr);
    ~TFKategorijeMap() override;
    KateStablo* cxGrupe = nullptr;
    QPushButton *Spremi = nullptr, *Zatvori = nullptr;
    void spremi();

private:
    ui::Kontekst& m_g;
    QPointer<db::Dataset> m_kate;
};

}  // namespace taxonomy
