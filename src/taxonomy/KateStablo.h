#pragma once
// The category tree over the rows of a category dataset: top categories (`PodkateId` = 0) with
// their subcategories under them, built in one pass over the rows the dataset holds.
#include <QAbstractItemModel>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTreeView>
#include <QVector>

#include <functional>

namespace db {
class Dataset;
}

namespace taxonomy {

class KateStabloModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct Stupac {
        QString polje, naslov;
        bool uredivo = false;
    };
    KateStabloModel(db::Dataset& ds, const QList<Stupac>& stupci, QObject* parent = nullptr);

    db::Dataset* dataset() const { return m_ds.data(); }
    // The node of a dataset row (its position among the rows), and the row of a node.
    QModelIndex indeksReda(int red, int stupac = 0) const;
    int red(const QModelIndex& i) const;
    QModelIndex indeksKljuca(const QVariant& kateId) const;

    // A subcategory dragged onto a node: whether it may be dropped there, and what a drop does.
    std::function<bool(int izvorRed, int ciljRed)> mozeSpustiti;
    std::function<void(int izvorRed, int ciljRed)> spusti;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // Reads the tree again from the dataset's rows.
    void izgradi();

signals:
    // Emitted after the tree was built again: views put back what they had expanded.
    void izgradeno();
    // An edit in the tree was refused: why.
    void greska(const QString& poruka);

private:
    struct Cvor {
        int red;            // the dataset row
        int roditelj = -1;  // node index, -1 at the top
        int pozicija = 0;   // among its parent's children
        QVector<int> djeca;
    };
    void redPromijenjen(int red);
    int izvorniRed(const QMimeData* data) const;

    QPointer<db::Dataset> m_ds;
    QList<Stupac> m_stupci;
    QVector<Cvor> m_cvorovi;
    QVector<int> m_vrh;
    QVector<int> m_cvorReda;   // dataset row -> node
};

// The tree view of the categories: its current node and the dataset's current row follow each
// other; typing finds the next node whose name starts with (else contains) what was typed;
// what was expanded stays expanded when the tree is built again.
class KateStablo : public QTreeView {
    Q_OBJECT
public:
    KateStablo(KateStabloModel* model, QWidget* parent = nullptr);
    KateStabloModel* stablo() const { return m_model; }
    void keyboardSearch(const QString& search) override;
    // Makes the node of the dataset's current row the current one.
    void pratiDataset();

signals:
    // The current node changed, by the user or by the dataset.
    void fokusPromijenjen();

private:
    void izgradeno();
    KateStabloModel* m_model;
    QSet<qint64> m_otvoreni;   // keys of expanded top categories
    bool m_pratim = false;
    QString m_trazeno;
    qint64 m_zadnjiZnak = 0;
};

}  // namespace taxonomy
