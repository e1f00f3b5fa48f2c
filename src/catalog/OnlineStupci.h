#pragma once
#include "ui/IzgledTablice.h"
#include "ui/ServerModel.h"

#include <QColor>
#include <QHash>
#include <QIdentityProxyModel>
#include <QList>
#include <functional>

class QFontMetrics;
class QSettings;

namespace catalog {

// Ocjena: 0 to 5 as stars; UvjetiDostave: the text of a Shipping value.
enum class VrstaStupca { Tekst, Kvacica, Novac, Datum, Ocjena, UvjetiDostave };

// Who may show a column through "Uredi izbor".
enum class Ponuda {
    Zadani,          // shown from the start
    Dodatni,         // hidden until the user shows it
    Administrator,   // as Dodatni, for administrators only; hidden for others
};

// A column of the article list.
struct StupacArtikla {
    const char* ime;              // the field
    const char* naslov = "";      // the name when empty
    VrstaStupca vrsta = VrstaStupca::Tekst;
    Ponuda ponuda = Ponuda::Zadani;
    bool skriven = false;         // read for the row colours and filters, never shown nor offered
    bool filtrira = true;         // the grid's filter row may filter on it
    bool pomicni = true;          // the user may move it
    const char* izraz = nullptr;  // what WHERE and ORDER BY use; "a." + the field when null
    const char* oznaka = nullptr; // its name in the layout when a field has two columns; the field when null
};

// The grid's columns in their order.
const QList<StupacArtikla>& stupciArtikala();
// The same as the server model declares them.
QList<ui::ServerModel::Stupac> stupciModela();
// A width that shows the column's caption and a usual value of it.
int zadanaSirina(const StupacArtikla& s, const QFontMetrics& fm);
// The columns' name in the layout file, each once.
QString oznakaStupca(const StupacArtikla& s);
// The columns as the layout keeps them; `administrator` is offered Dodao and Obnovio.
QList<ui::StupacIzgleda> stupciIzgleda(bool administrator);
// The columns whose caption comes from the program's INI file.
bool jeOpcija(const StupacArtikla& s);

// The caption the user gave an option field of the articles ("Opcija1".."Opcija10", "OpcijaFloat1",
// "OpcijaFloat2", "OpcijaText1", "OpcijaText2") in section "Artikli" of the program's INI file
// (keys "Opcija<n>" and "<field>Titl"); the default caption when it has none or there is no file.
QString naslovOpcije(QSettings* ini, const QString& polje);

// How the list shows the server model's values: check boxes as ticks, money with two decimals,
// the change time as a date, and the colours of a row.
class PrikazArtikala : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit PrikazArtikala(QObject* parent = nullptr) : QIdentityProxyModel(parent) {}
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A caption in place of the declared one (an empty text gives the declared one back).
    void postaviNaslov(int stupac, const QString& naslov);
    // Stock below this (and below the minimum quantity) is shown in red.
    int upozoriSkladiste = 0;

    // In-place editing: while on, the article columns the bulk engine may set can be edited, and
    // an edit goes to `upis` (the row and column, the field, the value as text, "." as the decimal
    // separator).
    bool uredjivanje = false;
    std::function<void(int row, int stupac, const QString& polje, const QString& vrijednost)> upis;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The column can be edited in place.
    static bool uredivStupac(const StupacArtikla& s);

    static const QColor kCrveno;        // low stock
    static const QColor kBezKategorije; // no category or subcategory
    static const QColor kVarijanta;     // a variant
    static const QColor kOznaceno;      // the focused row

private:
    QVariant vrijednost(int row, const QString& stupac) const;
    QHash<int, QString> m_naslovi;
};

}  // namespace catalog
