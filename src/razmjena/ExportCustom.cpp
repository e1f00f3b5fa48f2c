/*
 * Shows a query result in a grid and writes what the grid shows to a spreadsheet. The rows pass
 * from ModelRezultata, which holds the result, through a sorting and filtering proxy to the view,
 * and the export reads from that proxy and not from the result. Filter text and header clicks
 * therefore shape the file as well as the screen. Column order and hidden columns are known only
 * to the view's header, so izvezi() asks it for them first.
 */
#include "razmjena/ExportCustom.h"

#include "razmjena/Izvoz.h"
#include "ui/Kontekst.h"
#include "tablice/Tablica.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace razmjena {

namespace {

// The rows of a result, read only; sorting compares the values as they are (numbers as numbers).
class ModelRezultata : public QAbstractTableModel {
public:
    ModelRezultata(db::ResultSet r, QObject* parent) : QAbstractTableModel(parent), m_r(std::move(r)) {}
    // A valid parent is a cell, and cells have no children in a flat table.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_r.size(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_r.columns.count(); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid()) return {};
        const QVariant v = m_r.value(i.row(), i.column());
        if (role == Qt::DisplayRole || role == Qt::EditRole) return v;
        if (role == Qt::TextAlignmentRole && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                                              || v.typeId() == QMetaType::Int))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s < m_r.columns.count()) return m_r.columns.name(s);
        return QAbstractTableModel::headerData(s, o, role);
    }

private:
    db::ResultSet m_r;
};

}  // namespace

TFExportCustom::TFExportCustom(ui::Kontekst& g, db::ResultSet rezultat, QWidget* parent) : QDialog(parent), m_g(g)
{
    setObjectName(u"TFExportCustom"_qs);
    setWindowTitle(u"Export podataka"_qs);
    resize(900, 560);
    auto* model = new ModelRezultata(std::move(rezultat), this);
    m_filtar = new QSortFilterProxyModel(this);
    m_filtar->setSourceModel(model);
    // Column -1 makes the filter look in every column: a row stays when at least one of its cells
    // contains the text.
    m_filtar->setFilterKeyColumn(-1);
    m_filtar->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_filtar->setSortCaseSensitivity(Qt::CaseInsensitive);

    cxFilter = new QLineEdit(this);
    cxFilter->setObjectName(u"cxFilter"_qs);
    cxFilter->setPlaceholderText(u"Filter"_qs);
    cxFilter->setClearButtonEnabled(true);
    // A fixed string is matched as typed, so characters such as . and * have no special meaning.
    connect(cxFilter, &QLineEdit::textChanged, m_filtar, &QSortFilterProxyModel::setFilterFixedString);

    Grid = new QTableView(this);
    Grid->setObjectName(u"Grid"_qs);
    Grid->setModel(m_filtar);
    Grid->setSortingEnabled(true);
    // Has to follow setSortingEnabled(true), which sorts at once by the header's current section;
    // column -1 takes the proxy back to the source order.
    Grid->sortByColumn(-1, Qt::AscendingOrder);   // the procedure's order until a header is clicked
    Grid->horizontalHeader()->setSectionsMovable(true);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);

    bExport = new QPushButton(u"Export filtriranih artikala"_qs, this);
    bExport->setObjectName(u"bExport"_qs);
    bZatvori = new QPushButton(u"Zatvori"_qs, this);
    bZatvori->setObjectName(u"bZatvori"_qs);
    connect(bExport, &QPushButton::clicked, this, &TFExportCustom::izvezi);
    connect(bZatvori, &QPushButton::clicked, this, &QDialog::reject);

    auto* gumbi = new QHBoxLayout;
    gumbi->addStretch();
    gumbi->addWidget(bExport);
    gumbi->addWidget(bZatvori);
    auto* l = new QVBoxLayout(this);
    l->addWidget(cxFilter);
    l->addWidget(Grid, 1);
    l->addLayout(gumbi);
}

void TFExportCustom::izvezi()
{
    QHeaderView* zaglavlje = Grid->horizontalHeader();
    QList<int> stupci;
    // Walks the positions on screen and maps each to its model column. With the third of three
    // columns dragged to the front, stupci becomes 2, 0, 1.
    for (int v = 0; v < zaglavlje->count(); ++v) {
        const int s = zaglavlje->logicalIndex(v);
        if (!zaglavlje->isSectionHidden(s)) stupci << s;
    }
    // While disabled, the dialog takes no filter text or header clicks, which would change the
    // rows under the loop below.
    setEnabled(false);
    // The namespace is spelled out because a plain izvezi would find this member. The lambda holds
    // locals by reference, so it must not be kept after this call.
    razmjena::izvezi(m_g, this, Format::Excel, u"Export"_qs,
                     [&](const QString& datoteka, const std::function<bool(qint64)>& napredak) -> qint64 {
                         tablice::Pisac pisac(datoteka);
                         QVariantList naslovi;
                         for (int s : stupci) naslovi << m_filtar->headerData(s, Qt::Horizontal, Qt::DisplayRole);
                         pisac.red(naslovi);
                         const int redova = m_filtar->rowCount();
                         for (int r = 0; r < redova; ++r) {
                             QVariantList celije;
                             for (int s : stupci) celije << m_filtar->data(m_filtar->index(r, s), Qt::DisplayRole);
                             pisac.red(celije);
                             // Progress is reported after each 1000 rows: 2500 rows give calls at
                             // 1000 and 2000. When the callback answers false the file is given up
                             // and -1 is returned in place of the row count.
                             if ((r + 1) % 1000 == 0 && napredak && !napredak(r + 1)) {
                                 pisac.odustani();
                                 return -1;
                             }
                         }
                         pisac.zatvori();
                         return redova;
                     });
    setEnabled(true);
}

}  // namespace razmjena
