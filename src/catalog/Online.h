#pragma once
#include "shell/Prijava.h"
#include "ui/ServerModel.h"
#include "ui/TablicaServera.h"

#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QCheckBox;
class QMenu;
class QLabel;
class QLineEdit;
class QTableView;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace data {
class TFData4;
}

namespace ui {
class IzgledTablice;
class OkvirCekanja;
class OdabirServera;
}

namespace ui {
class Kontekst;
}

namespace catalog {

class IzbornikOnline;
class PrikazArtikala;

// The article list's model over the second connection, as the list shows it: the default
// columns, the source with its lookups, the variants condition and the count on the articles alone.
ui::ServerModel* modelArtikala(data::TFData4& d4, QObject* parent = nullptr);

// The article list: the category and manufacturer trees beside a grid over every article,
// read page by page from the second connection.
class TFOnline : public QWidget {
    Q_OBJECT
public:
    TFOnline(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr);
    ~TFOnline() override;

    ui::TablicaServera* grid = nullptr;
    QTreeWidget* cxGrupe = nullptr;
    QTreeWidget* cxGManu = nullptr;
    QLineEdit* cxTrazi = nullptr;
    QCheckBox* ucitajVarijante = nullptr;
    ui::ServerModel* model() const { return m_model; }

    // The selection, named by key as the list showed it when the rows were selected.
    ui::OdabirServera* odabir() const;
    // The keys of the selected rows in selection order; empty while they are being read.
    QList<qint64> odabraniKljucevi(bool* sviUcitani = nullptr) const;
    // Reads the rows again, keeping filter and sort.
    void OsvjeziListuArtikala();

    // The tool bar's commands.
    void Dodaj();
    void Izmjena();
    void Obrisi();
    void Trazi();
    // The search is running in the background (its wait box shows; Esc stops waiting for it).
    bool trazi() const { return m_trazim; }
    void Osvjezi();
    void UcitajSve();
    // Esc: stops waiting for a search; else with a filter active, asks and clears it.
    void IskljuciFilter();

    bool filtrirano() const { return m_filtrirano; }

    // The bulk engine. Its inputs are emptied after every run, so each caller sets what it needs.
    QString KojaTabela, KojePolje, KeyField, KojaVrijednost, NoviParentVarijante;
    // Sets column KojePolje of KojaTabela (empty: "Artikli") to KojaVrijednost in every row whose
    // KeyField (empty: "Id") is a selected key, in the background; then refreshes the list and,
    // with fewer than 20 rows selected, selects the same rows again. Without articles, a selection
    // or the edit right it does nothing. `gotovo` gets the number of rows changed, -1 when nothing
    // was changed.
    void MyBatchExec(std::function<void(int)> gotovo = {});
    // Deletes the rows of KojaTabela (empty: "Artikli") whose KeyField (empty: "ArtiklId") is a
    // selected key, in the background; the list is not refreshed.
    void MyBatchDelete(std::function<void(int)> gotovo = {});
    // Ctrl+Alt+E with the edit right: the columns the set engine may change are edited in place,
    // each edit written at once.
    void UkljuciUredjivanje();
    // Application keys of administrators: Ctrl+F8 all fields of the focused article, F4 its picture.
    void PregledPolja();
    void SlikaArtikla();
    // A double click on a model of the manufacturer tree.
    void ModelOtvoren(QTreeWidgetItem* item);
    // A deletion of the selected articles' rows in `tablica` (by "ArtiklId"), after a question.
    void ObrisiPodredene(const QString& tablica);
    // There are articles and a row is selected.
    bool imaOdabir() const;
    // A bulk run is under way; the list takes no commands meanwhile.
    bool radi() const { return m_radi; }
    // The edit right at creation.
    bool izmjenaDopustena() const { return m_izmjena; }
    const ui::Prava& prava() const { return m_prava; }
    ui::Kontekst& glavna() const { return m_g; }

    // The layout: "Izgled.ini" beside the user's application folder.
    QString datotekaIzgleda() const;
    void UrediIzbor();
    void SpremiIzbor();
    void VratiIzvorniIzgled();

    // The popup menu of the grid.
    IzbornikOnline* izbornik() const { return m_izbornik; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* gradiTraku();
    QWidget* gradiStabla();
    void napuniKategorije();
    void napuniProizvodace();
    void kategorijaOdabrana(QTreeWidgetItem* item);
    void proizvodacKliknut(QTreeWidgetItem* item);
    void odabirPromijenjen();
    void brojIzmijenjen();
    void varijante(bool prikazi);
    // Runs fn once, after the next count and first page have come.
    void kadStigne(std::function<void()> fn);
    void postaviRed(int row);
    // Runs `posao` over the selected rows' keys in the background, the list disabled meanwhile.
    void masovno(const ui::ServerModel::OdabirPtr& odabir, ui::ServerModel::Posao posao,
                 std::function<void(int, const QVariantList&)> gotovo);
    void isprazniUlaze();
    // After a change of fewer than 20 rows: selects the remembered keys again where they are now.
    void ponovoOdaberi();
    // The tree's or the search's condition with the filter row's conditions.
    void primijeniFilter();
    // A tree or a search replaces the whole filter, the filter row's too.
    void zamijeniFilter(const ui::ServerModel::Filter& filter);
    void zavrsiTrazenje();
    // Restores the stored layout at creation.
    void ucitajIzgled();
    void spremiSirine();   // the columns' widths into the layout file, when the list goes
    // The captions of the option columns from the program's INI file.
    void ucitajNaslove();

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    ui::ServerModel* m_model = nullptr;
    PrikazArtikala* m_prikaz = nullptr;
    bool m_izmjena = false;      // VIzmjeni at creation
    bool m_filtrirano = false;   // a tree, search or filter-row condition is on
    ui::ServerModel::Filter m_osnovni;   // the tree's or the search's condition
    ui::OkvirCekanja* m_cekanje = nullptr;
    bool m_trazim = false;
    quint64 m_pretraga = 0;   // the search whose answer is awaited
    QToolButton* Unos = nullptr;
    QToolButton* IzmjenaBtn = nullptr;
    QToolButton* ObrisiBtn = nullptr;
    QLabel* cxBroj = nullptr;
    QLabel* cxOdabrano = nullptr;
    QLabel* cxGrupeBroj = nullptr;   // the number of categories under their tree
    QLabel* cxGManuBroj = nullptr;   // the same for manufacturers and models
    IzbornikOnline* m_izbornik = nullptr;
    ui::IzgledTablice* m_izgled = nullptr;   // made by ucitajIzgled()
    bool m_radi = false;
    QVariantList m_ponovniOdabir;   // the keys a change of fewer than kPonovniOdabir rows selects again
    static constexpr int kPonovniOdabir = 20;
public:
    // The most ids a search shows.
    static constexpr int kNajviseNadjenih = 10000;
private:
    bool m_prikazana = false;
    bool m_bezIzgleda = false;   // the layout was removed: nothing is written back
};

}  // namespace catalog
