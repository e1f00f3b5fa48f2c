#pragma once
#include "ui/ServerModel.h"

#include <QItemSelection>
#include <QObject>
#include <QPointer>
#include <QList>
#include <QPair>
#include <functional>

class QAbstractItemView;
class QItemSelectionModel;

namespace db {
class DatasetModel;
}

namespace ui {

// The rows selected in a grid as ranges in the order they were selected, each row once.
QList<QPair<int, int>> odabraniRasponi(const QItemSelection& s);

// Shows `model` in `pogled` with the view's current row and the dataset's kept together: a row
// chosen in the view becomes the dataset's current row, and a move the dataset refused goes
// back. `greska` shows what a failed edit in the view says. Every connection is made on
// `pogled`, so disconnecting the model from it undoes them.
void pratiRed(QAbstractItemView* pogled, db::DatasetModel* model, std::function<void(const QString&)> greska);

// What the user selected in a view over a server model (the view's rows being the model's),
// named by key as the list showed it when the selection was made: never by rows read when a
// command runs, when the list may have changed on the server.
class OdabirServera : public QObject {
    Q_OBJECT
public:
    OdabirServera(ServerModel* model, QItemSelectionModel* odabir);
    // The selection as it is now.
    ServerModel::OdabirPtr trenutni();
    // Work over the selection's keys in the model's worker (see ServerModel::izvrsiNadOdabirom).
    void izvrsi(ServerModel::Posao posao, QObject* kontekst, ServerModel::Gotovo gotovo);

private:
    void snimi();

    QPointer<ServerModel> m_model;   // may go before the view's selection
    QItemSelectionModel* m_odabir;
    ServerModel::OdabirPtr m_trenutni;
    bool m_zastario = true;   // the model was reset since
};

}  // namespace ui
