/*
 * Turns the flat rows of a category dataset into a tree model and keeps a tree view in step with
 * it. Dataset signals drive the model: a change in the set of rows rebuilds all nodes, while a
 * change in one row rebuilds them only when its parent no longer matches. After a rebuild the
 * model signals the view, which expands nodes by remembered key and selects the dataset's current
 * row again. Selection runs both ways, with a flag and an equality test stopping the echo. Edits
 * go to the dataset, and drops to callbacks the owner sets.
 */
#include "taxonomy/KateStablo.h"

#include "db/Dataset.h"
#include "db/Errors.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMimeData>

namespace taxonomy {

namespace {

// Drag data under this type is the dataset row number as decimal text, so it holds only while the
// rows keep their places.
const QString kStMime = u"application/x-qel-kategorija"_qs;
const QString kStKljuc = u"KateId"_qs;
const QString kStRoditelj = u"PodkateId"_qs;

}  // namespace

KateStabloModel::KateStabloModel(db::Dataset& ds, const QList<Stupac>& stupci, QObject* parent)
    : QAbstractItemModel(parent), m_ds(&ds), m_stupci(stupci)
{
    // Added or removed rows shift the numbers stored in the nodes, so these signals rebuild
    // everything; a change within one row takes the cheaper path.
    connect(&ds, &db::Dataset::modelReset, this, &KateStabloModel::izgradi);
    connect(&ds, &db::Dataset::rowsInserted, this, &KateStabloModel::izgradi);
    connect(&ds, &db::Dataset::rowsRemoved, this, &KateStabloModel::izgradi);
    connect(&ds, &db::Dataset::rowChanged, this, &KateStabloModel::redPromijenjen);
    izgradi();
}

// Node n stands for dataset row n. A closed dataset, or one lacking either key field, gives an
// empty tree, and listeners are still told. With key/parent pairs 10/0, 11/10 and 12/99, rows 0
// and 2 go to the top and row 1 goes under row 0, since key 99 is not among the rows.
void KateStabloModel::izgradi()
{
    beginResetModel();
    m_cvorovi.clear();
    m_vrh.clear();
    m_cvorReda.clear();
    const db::Dataset* d = m_ds.data();
    if (d && d->isOpen() && d->hasField(kStKljuc) && d->hasField(kStRoditelj)) {
        const int n = d->recordCount();
        m_cvorovi.resize(n);
        m_cvorReda.resize(n);
        QHash<qint64, int> poKljucu;
        poKljucu.reserve(n);
        QVector<qint64> roditelji(n);
        for (int r = 0; r < n; ++r) {
            m_cvorovi[r].red = r;
            m_cvorReda[r] = r;
            const QVariant k = d->valueAt(r, kStKljuc);
            // A null key would read as 0, so it is left out of the lookup. If a key occurs twice,
            // the later row receives the children.
            if (!k.isNull()) poKljucu.insert(k.toLongLong(), r);
            roditelji[r] = d->valueAt(r, kStRoditelj).toLongLong();
        }
        // The row being inserted shows its pending parent.
        if (d->state() == db::Dataset::State::Insert && d->recNo() >= 0 && d->recNo() < n)
            roditelji[d->recNo()] = d->value(kStRoditelj).toLongLong();
        // This needs a second pass because a child row may come before its parent, so all keys
        // must be known first.
        for (int r = 0; r < n; ++r) {
            const qint64 p = roditelji[r];
            const int rod = p != 0 ? poKljucu.value(p, -1) : -1;
            Cvor& c = m_cvorovi[r];
            // Two levels: a parent that is itself a subcategory still takes the row, as the data says.
            if (rod >= 0 && rod != r) {
                c.roditelj = rod;
                // The size before appending is the child's own index in the list; indeksReda() and
                // parent() rely on it as the model row.
                c.pozicija = int(m_cvorovi[rod].djeca.size());
                m_cvorovi[rod].djeca << r;
            } else {
                c.pozicija = int(m_vrh.size());
                m_vrh << r;
            }
        }
    }
    endResetModel();
    // Sent after the reset has ended, so that receivers can ask for new indexes and expand them.
    emit izgradeno();
}

// Repaints the row if its place in the tree still holds, else rebuilds. A row number outside the
// tree, or a dataset that is gone, also leads to a rebuild.
void KateStabloModel::redPromijenjen(int red)
{
    if (red < 0 || red >= m_cvorReda.size() || !m_ds) {
        izgradi();
        return;
    }
    const Cvor& c = m_cvorovi[m_cvorReda[red]];
    const db::Dataset& d = *m_ds;
    // For the current row the parent comes from value(), so a parent changed but not yet posted
    // already moves the node.
    const QVariant roditelj = red == d.recNo() ? d.value(kStRoditelj) : d.valueAt(red, kStRoditelj);
    const qint64 sada = c.roditelj < 0 ? 0 : d.valueAt(m_cvorovi[c.roditelj].red, kStKljuc).toLongLong();
    // A top node whose parent key is found in no row stays where it is: parent 99 differs from 0,
    // but a rebuild would put it at the top again.
    if (roditelj.toLongLong() != sada && !(c.roditelj < 0 && roditelj.toLongLong() != 0 && !indeksKljuca(roditelj).isValid())) {
        izgradi();
        return;
    }
    const QModelIndex i = indeksReda(red);
    emit dataChanged(i, i.siblingAtColumn(columnCount() - 1));
}

QModelIndex KateStabloModel::indeksReda(int red, int stupac) const
{
    if (red < 0 || red >= m_cvorReda.size()) return {};
    const Cvor& c = m_cvorovi[m_cvorReda[red]];
    // The internal id is the node number, not a pointer; red(), parent() and index() use it to
    // find the node again.
    return createIndex(c.pozicija, stupac, quintptr(m_cvorReda[red]));
}

int KateStabloModel::red(const QModelIndex& i) const
{
    if (!i.isValid() || int(i.internalId()) >= m_cvorovi.size()) return -1;
    return m_cvorovi[int(i.internalId())].red;
}

// Scans the rows and returns the first match. Null keys are skipped, otherwise they would match a
// search for 0.
QModelIndex KateStabloModel::indeksKljuca(const QVariant& kateId) const
{
    if (!m_ds || kateId.isNull()) return {};
    const qint64 k = kateId.toLongLong();
    for (int r = 0; r < m_cvorReda.size(); ++r)
        if (!m_ds->valueAt(r, kStKljuc).isNull() && m_ds->valueAt(r, kStKljuc).toLongLong() == k) return indeksReda(r);
    return {};
}

QModelIndex KateStabloModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= columnCount()) return {};
    const QVector<int>& lista = parent.isValid() ? m_cvorovi[int(parent.internalId())].djeca : m_vrh;
    if (row < 0 || row >= lista.size()) return {};
    return createIndex(row, column, quintptr(lista[row]));
}

QModelIndex KateStabloModel::parent(const QModelIndex& child) const
{
    if (!child.isValid()) return {};
    const int rod = m_cvorovi[int(child.internalId())].roditelj;
    if (rod < 0) return {};
    return createIndex(m_cvorovi[rod].pozicija, 0, quintptr(rod));
}

int KateStabloModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) return int(m_vrh.size());
    // By Qt convention only column 0 has children, which is also why parent() answers with column
    // 0.
    if (parent.column() != 0) return 0;
    return int(m_cvorovi[int(parent.internalId())].djeca.size());
}

int KateStabloModel::columnCount(const QModelIndex&) const
{
    return int(m_stupci.size());
}

QVariant KateStabloModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_ds || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const int r = red(index);
    const db::Dataset& d = *m_ds;
    const QString& polje = m_stupci.at(index.column()).polje;
    // While the current row is being edited, its unposted values are shown in place of the stored
    // ones.
    if (r == d.recNo() && d.isEditing()) return d.value(polje);
    return d.valueAt(r, polje);
}

bool KateStabloModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !m_ds || role != Qt::EditRole || !m_stupci.at(index.column()).uredivo) return false;
    db::Dataset& d = *m_ds;
    try {
        const int r = red(index);
        // set() writes to the current row, so the dataset must stand on the edited row first. The
        // move can itself throw, and is therefore inside the try.
        if (d.recNo() != r) d.moveTo(r);
        d.set(m_stupci.at(index.column()).polje, value);
        // An Abort ends the edit silently, while a database error is passed on through greska();
        // both return false.
        return true;
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        emit greska(e.message());
    }
    return false;
}

QVariant KateStabloModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_stupci.size()) return {};
    return m_stupci.at(section).naslov;
}

Qt::ItemFlags KateStabloModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (m_stupci.at(index.column()).uredivo) f |= Qt::ItemIsEditable;
    return f;
}

QStringList KateStabloModel::mimeTypes() const
{
    return {kStMime};
}

QMimeData* KateStabloModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty()) return nullptr;
    auto* m = new QMimeData;
    // A selected row supplies one index per column, and they all lead to the same dataset row, so
    // the first is enough.
    m->setData(kStMime, QByteArray::number(red(indexes.first())));
    return m;
}

int KateStabloModel::izvorniRed(const QMimeData* data) const
{
    if (!data || !data->hasFormat(kStMime)) return -1;
    bool ok = false;
    const int r = data->data(kStMime).toInt(&ok);
    return ok ? r : -1;
}

bool KateStabloModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) const
{
    // Only onto a node, never between nodes.
    const int izvor = izvorniRed(data);
    // Qt passes row -1 for a drop directly on a node. Without a mozeSpustiti callback all drops
    // are refused.
    return izvor >= 0 && row < 0 && parent.isValid() && mozeSpustiti && mozeSpustiti(izvor, red(parent));
}

bool KateStabloModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent) || !spusti) return false;
    // Both row numbers are worked out before the callback starts, so it may change the dataset and
    // cause a rebuild.
    spusti(izvorniRed(data), red(parent));
    // The rows were read again; nothing is for the view to remove.
    return false;
}

// ------------------------------------------------------------------------------------------------

KateStablo::KateStablo(KateStabloModel* model, QWidget* parent) : QTreeView(parent), m_model(model)
{
    // Must come before the connection to selectionModel() below, because setModel() gives the view
    // a new selection model.
    setModel(model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    connect(model, &KateStabloModel::izgradeno, this, &KateStablo::izgradeno);
    // Keys are remembered instead of indexes or rows, since those do not survive a rebuild.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        if (m_model->dataset()) m_otvoreni.insert(m_model->dataset()->valueAt(m_model->red(i), kStKljuc).toLongLong());
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
        if (m_model->dataset()) m_otvoreni.remove(m_model->dataset()->valueAt(m_model->red(i), kStKljuc).toLongLong());
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // When pratiDataset() moves the selection, it emits fokusPromijenjen() itself; returning
        // here avoids a second signal and a move back into the dataset.
        if (m_pratim || !i.isValid()) return;
        db::Dataset* d = m_model->dataset();
        const int r = m_model->red(i);
        if (d && d->isOpen() && d->recNo() != r) {
            // Moving off a row posts its pending edit, as the grids do; a refused post keeps the row.
            try {
                d->moveTo(r);
            } catch (const db::Abort&) {
            } catch (const db::DbError&) {
            }
            // Success is judged by where the dataset ended up, not by the exception. If it did not
            // reach the row, the selection returns to the dataset's row.
            if (d->recNo() != r) {
                pratiDataset();
                return;
            }
        }
        emit fokusPromijenjen();
    });
    if (db::Dataset* d = model->dataset()) connect(d, &db::Dataset::currentChanged, this, [this] { pratiDataset(); });
    pratiDataset();
}

void KateStablo::pratiDataset()
{
    db::Dataset* d = m_model->dataset();
    if (!d || !d->isOpen() || d->recNo() < 0) return;
    // The current column is kept; with no current index it is -1, which qMax turns into 0.
    const QModelIndex i = m_model->indeksReda(d->recNo(), qMax(0, currentIndex().column()));
    if (!i.isValid()) return;
    // Ends the exchange between the two sides: after a user's click the node already matches, so
    // nothing is selected or emitted again.
    if (currentIndex().isValid() && m_model->red(currentIndex()) == d->recNo()) return;
    m_pratim = true;
    setCurrentIndex(i);
    m_pratim = false;
    emit fokusPromijenjen();
}

void KateStablo::izgradeno()
{
    db::Dataset* d = m_model->dataset();
    if (!d) return;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QModelIndex i = m_model->index(r, 0);
        if (m_otvoreni.contains(d->valueAt(m_model->red(i), kStKljuc).toLongLong())) setExpanded(i, true);
    }
    pratiDataset();
}

void KateStablo::keyboardSearch(const QString& search)
{
    // Letters typed within a second make one text.
    const qint64 sada = QDateTime::currentMSecsSinceEpoch();
    // The pause is measured from the previous key, not the first. "a" and then "b" 400 ms later
    // search for "ab"; after 1000 ms or more, "b" starts afresh.
    m_trazeno = sada - m_zadnjiZnak < 1000 ? m_trazeno + search : search;
    m_zadnjiZnak = sada;
    db::Dataset* d = m_model->dataset();
    if (!d || m_trazeno.isEmpty()) return;
    // Every node in the order shown, from the current one on.
    QVector<QModelIndex> svi;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QModelIndex v = m_model->index(r, 0);
        svi << v;
        for (int c = 0; c < m_model->rowCount(v); ++c) svi << m_model->index(c, 0, v);
    }
    if (svi.isEmpty()) return;
    int od = 0;
    const int tren = m_model->red(currentIndex());
    // Equal sizes mean a new text was begun, so the search starts after the current node and
    // repeating a letter steps through the matches. A text being continued starts at the current
    // node, which may still match.
    for (int i = 0; i < svi.size(); ++i)
        if (m_model->red(svi[i]) == tren) od = m_trazeno.size() == search.size() ? i + 1 : i;
    // The whole list is tried for a name beginning with the text before any name merely containing
    // it. For "ka", a later "Kamere" wins over a nearer "Skaut".
    for (const bool pocetak : {true, false}) {
        for (int n = 0; n < svi.size(); ++n) {
            // The remainder wraps the search past the end; when the current node is last, od
            // equals the list size and the search begins at 0. Without a match the selection
            // stays.
            const QModelIndex i = svi[(od + n) % svi.size()];
            const QString naziv = m_model->data(i).toString();
            if (pocetak ? naziv.startsWith(m_trazeno, Qt::CaseInsensitive) : naziv.contains(m_trazeno, Qt::CaseInsensitive)) {
                if (i.parent().isValid()) expand(i.parent());
                setCurrentIndex(i);
                scrollTo(i);
                return;
            }
        }
    }
}

}  // namespace taxonomy
