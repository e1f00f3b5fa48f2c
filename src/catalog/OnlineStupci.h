#pragma once
#include "ui/ServerModel.h"

#include <QColor>
#include <QIdentityProxyModel>
#include <QList>

class QSettings;

namespace catalog {

enum class VrstaStupca { Tekst, Kvacica, Novac, Datum };

// A column of the article list.
struct StupacArtikla {
    const char* ime;
    const char* naslov;   // the name when empty
    VrstaStupca vrsta = VrstaStupca::Tekst;
    bool skriven = false;   // read for the row colours and filters, never shown
};

// The grid's columns in their order.
const QList<StupacArtikla>& stupciArtikala();
// The same as the server model declares them ("a." before each name).
QList<ui::ServerModel::Stupac> stupciModela();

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
    // Stock below this (and below the minimum quantity) is shown in red.
    int upozoriSkladiste = 0;

    static const QColor kCrveno;        // low stock
    static const QColor kBezKategorije; // no category or subcategory
    static const QColor kVarijanta;     // a variant
    static const QColor kOznaceno;      // the focused row

private:
    QVariant vrijednost(int row, const QString& stupac) const;
};

}  // namespace catalog
