#pragma once
#include "ui/ServerModel.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QListWidget;
class QSettings;
class QTableView;

namespace ui {

// A column of a table as its layout knows it.
struct StupacIzgleda {
    QString ime;            // the column's name in the layout file, unique in the table
    bool vidljiv = true;    // shown in the default layout
    bool ponudjen = true;   // the user may show or hide it; otherwise it keeps its default
    bool pomicni = true;    // the user may drag it to another place
};

// The layout of a table view (column order, widths, hidden columns, sort) kept in one section of
// an INI file, by column names, so that a column added to the program later takes its default.
// A layout that cannot be read gives the default layout.
class IzgledTablice : public QObject {
    Q_OBJECT
public:
    // `stupci` in the model's column order; the view's current widths are the default ones.
    IzgledTablice(QTableView* tablica, const QList<StupacIzgleda>& stupci, const QString& sekcija, QObject* parent = nullptr);

    const QString& sekcija() const { return m_sekcija; }
    const QList<StupacIzgleda>& stupci() const { return m_stupci; }
    QTableView* tablica() const { return m_tablica; }

    // Columns in model order, default widths, the default columns shown, no sort.
    void zadani();
    void spremi(QSettings& ini) const;
    // Only the columns' widths as the user left them: into the stored layout when there is one,
    // otherwise beside the default order and columns, which stay as they are.
    void spremiSirine(QSettings& ini) const;
    // The default layout, then what the section holds; false when it holds no layout.
    bool vrati(QSettings& ini);
    // Removes the table's section and nothing else.
    static void obrisi(QSettings& ini, const QString& sekcija);

    // The filter beside the layout; an empty filter removes it.
    static void spremiFilter(QSettings& ini, const QString& sekcija, const ServerModel::Filter& filter);
    // Nothing when the section holds no filter or one that cannot be read.
    static std::optional<ServerModel::Filter> ucitajFilter(QSettings& ini, const QString& sekcija);
    // The filter as the file holds it, and back.
    static QString filterUTekst(const ServerModel::Filter& filter);
    static std::optional<ServerModel::Filter> filterIzTeksta(const QString& tekst);

private:
    void premjesteno(int logicki, int stari, int novi);
    int logicki(const QString& ime) const;

    QTableView* m_tablica;
    QList<StupacIzgleda> m_stupci;
    QString m_sekcija;
    QList<int> m_sirine;   // the default widths
    bool m_vracam = false;
};

// "Uredi izbor": the offered columns with their captions in their current order, ticked while
// shown; OK shows and hides them as ticked.
class IzborStupaca : public QDialog {
    Q_OBJECT
public:
    explicit IzborStupaca(const IzgledTablice& izgled, QWidget* parent = nullptr);

    QListWidget* popis = nullptr;
    // Shows and hides the columns as ticked (what OK does).
    void primijeni();

private:
    const IzgledTablice& m_izgled;
};

}  // namespace ui
