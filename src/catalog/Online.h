#pragma once
#include "shell/Prijava.h"

#include <QColor>
#include <QIdentityProxyModel>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QCheckBox;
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

namespace shell {
class TFGlavna;
}

namespace ui {
class ServerModel;
}

namespace catalog {

// How the list shows the server model's values: check boxes as ticks, money with two decimals,
// the change time as a date, and the colours of a row.
class PrikazArtikala : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit PrikazArtikala(QObject* parent = nullptr) : QIdentityProxyModel(parent) {}
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Stock below this (and below the minimum quantity) is shown in red.
    int upozoriSkladiste = 0;

    static const QColor kCrveno;        // low stock
    static const QColor kBezKategorije; // no category or subcategory
    static const QColor kVarijanta;     // a variant
    static const QColor kOznaceno;      // the focused row

private:
    QVariant vrijednost(int row, const QString& stupac) const;
};

// The article list's model over the second connection, as the list shows it: the default
// columns, the source with its lookups, the variants condition and the count on the articles alone.
ui::ServerModel* modelArtikala(data::TFData4& d4, QObject* parent = nullptr);

// The article list: the category and manufacturer trees beside a grid over every article,
// read page by page from the second connection.
class TFOnline : public QWidget {
    Q_OBJECT
public:
    TFOnline(shell::TFGlavna& g, const shell::Prava& prava, QWidget* parent = nullptr);
    ~TFOnline() override;

    QTableView* grid = nullptr;
    QTreeWidget* cxGrupe = nullptr;
    QTreeWidget* cxGManu = nullptr;
    QLineEdit* cxTrazi = nullptr;
    QCheckBox* ucitajVarijante = nullptr;
    ui::ServerModel* model() const { return m_model; }

    // Rows selected in the grid, as the footer shows them.
    int OdabranoArtikla = 0;

    // The keys of the selected rows in selection order; empty when some selected row is not read.
    QList<qint64> odabraniKljucevi(bool* sviUcitani = nullptr) const;
    // Reads the rows again, keeping filter and sort.
    void OsvjeziListuArtikala();

    // The tool bar's commands.
    void Dodaj();
    void Izmjena();
    void Obrisi();
    void Trazi();
    void Osvjezi();
    void UcitajSve();
    // Esc: with a filter active, asks and clears it.
    void IskljuciFilter();

    bool filtrirano() const { return m_filtrirano; }

protected:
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

    shell::TFGlavna& m_g;
    shell::Prava m_prava;
    ui::ServerModel* m_model = nullptr;
    PrikazArtikala* m_prikaz = nullptr;
    bool m_izmjena = false;      // VIzmjeni at creation
    bool m_filtrirano = false;   // a tree or search filter is on
    QToolButton* Unos = nullptr;
    QToolButton* IzmjenaBtn = nullptr;
    QToolButton* ObrisiBtn = nullptr;
    QLabel* cxBroj = nullptr;
    QLabel* cxOdabrano = nullptr;
};

}  // namespace catalog
