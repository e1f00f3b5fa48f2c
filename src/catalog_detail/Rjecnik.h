#pragma once
#include "db/DatasetModel.h"
#include "shell/Prijava.h"
#include "ui/Vezani.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <functional>

class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace ui {
class JezikForme;
class Kontekst;
}

namespace catalog_detail {

// A list column: a field of the dataset with its caption; a lookup shows `prikaz` of the row
// of `izvor` whose `kljuc` is the field's value; a flag shows a check mark for 1.
struct Stupac {
    QString polje, naslov;
    db::Dataset* izvor = nullptr;
    QString kljuc = {}, prikaz = {};
    bool kvacica = false;
};

// The list of a dictionary: the dataset's fields as columns, with lookups and check marks.
class RjecnikModel : public db::DatasetModel {
    Q_OBJECT
public:
    RjecnikModel(db::Dataset* ds, const QList<Stupac>& stupci, QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<Stupac> m_stupci;
};

// How a dictionary dialog was opened: from the menu, or from the article card, where "Spremi"
// also takes the row into the card's article.
enum class NacinRjecnika { Popis, IzKartice };

// One dictionary dialog: a read-only list of the rows over an edit panel for the current
// row, and "Dodaj", "Obriši", "Spremi", "Zatvori". The opener's rights gate adding,
// deleting and editing. Closing, by any means, cancels a pending edit and ends the article
// card's mode.
class TFRjecnik : public QDialog {
    Q_OBJECT
public:
    ~TFRjecnik() override;

    db::Dataset& skup() const { return *m_ds; }
    QTableView* lista() const { return m_lista; }
    QPushButton* cxDodaj = nullptr;
    QPushButton* cxObrisi = nullptr;
    QPushButton* cxSpremi = nullptr;
    QPushButton* cxZatvori = nullptr;
    QPushButton* cxPrevedi = nullptr;   // only where the names are translated
    QWidget* panel() const { return m_panel; }
    ui::VLineEdit* naziv() const { return m_naziv; }

    // The card's language binding: `lang` holds the names per language (filtered to the
    // working language by the caller); `kljuc` is its field of the base row's id. In another
    // language than the main one the name edit and the list show `lang`, and rows can be
    // neither added nor deleted.
    void vezaJezika(db::Dataset& lang, const QString& kljuc);
    bool uJeziku() const { return m_uJeziku; }

    void dodaj();
    void obrisi();
    void spremi();
    void prevedi();

    void done(int r) override;
    NacinRjecnika nacin() const { return m_nacin; }

protected:
    TFRjecnik(ui::Kontekst& g, db::Dataset& ds, const ui::Prava& prava, QWidget* parent, NacinRjecnika nacin);

    // Building, in the derived constructor: the list's columns, the panel's fields (each a
    // bound widget), then gotovo().
    void stupci(const QList<Stupac>& s);
    template <class W>
    W* polje(const QString& oznaka, W* w, const QString& field)
    {
        m_veze->veza(w, field);
        dodajRed(oznaka, w);
        return w;
    }
    void dodajRed(const QString& oznaka, QWidget* w);
    void dodajRed(QWidget* w);
    void gotovo();
    // The panel's form on its own page `osnovno` (a derived dialog may move the page into tabs
    // of the panel's layout).
    QFormLayout* forma() const { return m_forma; }
    QWidget* osnovno() const { return m_osnovno; }
    QVBoxLayout* panelLayout() const { return m_panelLayout; }
    ui::Veze& veze() const { return *m_veze; }
    // Bound to the language rows: the base-only widgets to hide, or nothing to change.
    virtual void jezikVezan() {}

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    NacinRjecnika m_nacin;
    // Set by the derived dialog.
    int m_zasticenDo = 0;   // rows with an id below this cannot be deleted
    QMessageBox::Icon m_ikonaBrisanja = QMessageBox::Information;
    bool m_ostajeOtvoren = false;           // after "Spremi"
    QWidget* m_prvoPolje = nullptr;         // takes the focus after "Dodaj"
    ui::VLineEdit* m_naziv = nullptr;       // the name edit (translated names)
    QString m_poljeNaziva;                  // its field
    std::function<void()> m_izKartice;      // what "Spremi" does to the card's article
    bool m_zatvoriJezik = false;            // closing also closes the language rows

private:
    void prikaziGreske(const std::function<void()>& fn);
    void potvrdiUpisano();
    void stanje();
    void pratiRed(db::DatasetModel* m);
    void jezikPovezan(bool glavni);
    void slijediJezik();

    QPointer<db::Dataset> m_ds;
    QPointer<db::Dataset> m_lang;
    QString m_langKljuc;
    bool m_uJeziku = false;
    ui::Veze* m_veze = nullptr;
    ui::Veze* m_vezeJezika = nullptr;
    ui::JezikForme* m_jezik = nullptr;   // the name edit on the base or the language rows
    RjecnikModel* m_model = nullptr;
    QList<Stupac> m_stupci;
    QTableView* m_lista = nullptr;
    QWidget* m_panel = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    QWidget* m_osnovno = nullptr;
    QFormLayout* m_forma = nullptr;
    bool m_zatvoren = false;
};

}  // namespace catalog_detail
