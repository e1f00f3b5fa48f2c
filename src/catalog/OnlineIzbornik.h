#pragma once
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
    // The item at a path of captions joined by "/" ("Slike/Obriši slike izabranih artikala"); null when none.
    QAction* stavka(const QString& putanja) const;

private:
    TFOnline& m_lista;
};

}  // namespace catalog
