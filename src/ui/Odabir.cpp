/*
 * Connects what is current or selected in a view with the model behind it. pratiRed ties the
 * view's current row to a dataset's record number in both directions. OdabirServera instead asks a
 * ServerModel for the keys of the selected rows at each selection change and passes that snapshot
 * to commands; odabraniRasponi gives it the ranges.
 */
#include "ui/Odabir.h"

#include "db/Dataset.h"
#include "db/DatasetModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>

namespace ui {

// Cuts from each new range the rows already covered by earlier ones. Rows 5 to 9 and then 3 to 7
// give (5, 9) and (3, 4): the second range stops before 5, and od moves to 10, past its end.
QList<QPair<int, int>> odabraniRasponi(const QItemSelection& s)
{
    QList<QPair<int, int>> out;
    QList<QPair<int, int>> pokriveno;   // sorted, disjoint
    for (const QItemSelectionRange& r : s) {
        int od = r.top();
        const int doo = r.bottom();
        for (const auto& [a, b] : pokriveno) {
            if (b < od) continue;
            if (a > doo) break;
            if (a > od) out.append({od, a - 1});
            od = std::max(od, b + 1);
            if (od > doo) break;
        }
        if (od <= doo) out.append({od, doo});
        pokriveno.append({r.top(), r.bottom()});
        std::sort(pokriveno.begin(), pokriveno.end());
        QList<QPair<int, int>> spojeno;
        for (const auto& p : pokriveno) {
            // The + 1 also joins ranges that only touch, so 3 to 4 and 5 to 9 become 3 to 9 and
            // the covered list stays short.
            if (!spojeno.isEmpty() && p.first <= spojeno.last().second + 1) spojeno.last().second = std::max(spojeno.last().second, p.second);
            else spojeno << p;
        }
        pokriveno = spojeno;
    }
    return out;
}

void pratiRed(QAbstractItemView* pogled, db::DatasetModel* model, std::function<void(const QString&)> greska)
{
    QItemSelectionModel* staro = pogled->selectionModel();
    pogled->setModel(model);
    // setModel gives the view a new selection model and does not delete the old one.
    if (staro && staro != pogled->selectionModel()) delete staro;
    const auto pokazi = [pogled, model] {
        const db::Dataset* ds = model->dataset();
        if (!ds || pogled->model() != model) return;
        const int r = ds->recNo();
        // Stopping when the row is already current ends the round trip between the two
        // currentRowChanged signals.
        if (r < 0 || r >= model->rowCount() || pogled->currentIndex().row() == r) return;
        pogled->setCurrentIndex(model->index(r, 0));
    };
    QObject::connect(model, &db::DatasetModel::currentRowChanged, pogled, pokazi);
    // Queued so that the view has handled the reset, which clears its current index, before the
    // row is set again.
    QObject::connect(model, &db::DatasetModel::modelReset, pogled, pokazi, Qt::QueuedConnection);
    QObject::connect(model, &db::DatasetModel::editFailed, pogled, std::move(greska));
    QObject::connect(pogled->selectionModel(), &QItemSelectionModel::currentRowChanged, pogled,
                     [pogled, model, pokazi](const QModelIndex& i) {
                         if (!i.isValid()) return;
                         model->setCurrentRow(i.row());
                         // The dataset stayed on another row. The view is put back after this
                         // signal has ended, not from inside its own change.
                         if (model->dataset() && model->dataset()->recNo() != i.row())
                             QMetaObject::invokeMethod(pogled, pokazi, Qt::QueuedConnection);
                     });
    pokazi();
}

OdabirServera::OdabirServera(ServerModel* model, QItemSelectionModel* odabir) : QObject(odabir), m_model(model), m_odabir(odabir)
{
    // Taken when it is made: the keys of rows not loaded are read at once, before anybody can
    // change the list between the selection and a command.
    connect(odabir, &QItemSelectionModel::selectionChanged, this, &OdabirServera::snimi);
    // The rows read again: the view's selection is gone, and its keys are not kept.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_zastario = true;
        m_trenutni.reset();
    });
}

void OdabirServera::snimi()
{
    m_zastario = false;
    if (!m_model) {
        m_trenutni = std::make_shared<ServerModel::Odabir>();
        return;
    }
    m_trenutni = m_model->snimiOdabir(odabraniRasponi(m_odabir->selection()));
}

ServerModel::OdabirPtr OdabirServera::trenutni()
{
    // After a reset the snapshot is taken again from the selection as it now stands; m_zastario
    // starts true, so the first call takes one as well.
    if (m_zastario || !m_trenutni) snimi();
    return m_trenutni;
}

void OdabirServera::izvrsi(ServerModel::Posao posao, QObject* kontekst, ServerModel::Gotovo gotovo)
{
    if (!m_model) return;
    m_model->izvrsiNadOdabirom(trenutni(), std::move(posao), kontekst, std::move(gotovo));
}

}  // namespace ui
