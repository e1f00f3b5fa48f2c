#pragma once
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QSettings;

namespace catalog {

class TFOnline;

// The article list's popup menu over the grid's selection.
class IzbornikOnline : public QObject {
    Q_OBJECT
public:
    explicit IzbornikOnline(TFOnline& lista);

    QMenu* PopupMenu1 = nullptr;

    // The rights at creation.
    void primijeniPrava();
    // What showing the list sets: the option captions from the INI file and the items it enables.
    void prikazano(QSettings* ini);
    // "Tehničke specifikacije" is enabled while a subcategory filters the list.
    void tehnickeSpecifikacije(bool omoguceno);
    // The item at a path of captions as the menu shows them, joined by "/"
    // ("Podaci za artikl/Slike/Obriši slike izabranih artikala"); null when none.
    QAction* stavka(const QString& putanja) const;
    // The item's command is not built yet: it stays disabled whatever the rights.
    static bool nijeIzgradjeno(const QAction* a);

private:
    // Builds the item tree from the table of items.
    void gradi();
    // The submenu at this path of captions, made with its parents when missing.
    QAction* cvor(const QString& putanja);
    // A new item at the end of its submenu; the last caption of the path is its own.
    QAction* list(const QString& putanja);
    // Enables an item when `da`, unless its command is not built.
    static void omoguci(QAction* a, bool da);
    // What is tested each time the menu opens.
    void otvara();

    // The commands of the items.
    void zastava(const QString& stupac, const QString& vrijednost);
    void ocisti(const QString& stupac);

    TFOnline& m_lista;
    QList<QAction*> m_opcije;          // "Ostale opcije" › "Opcija 1" .. "Opcija 10"
    QList<QAction*> m_ostaleInfo;      // "Ostale informacije" › OpcijaFloat1, OpcijaFloat2, OpcijaText1, OpcijaText2
    QAction* m_tehSpec = nullptr;
    QAction* m_gpt = nullptr;
    QAction* m_stickers = nullptr;
    bool m_tehSpecDopusten = false;
};

}  // namespace catalog
