/*
 * Builds three field editors: a combo over fixed integer values, a number box that rounds what it
 * shows, and a combo whose popup is a check list. The first two are told what to show through
 * prikazi. The check list sends otvara before its popup appears, which is the moment to tick
 * stored ids with oznaci, and sends zatvoren with the ticked ids after it closes.
 */
#include "catalog/Kontrole.h"

#include "db/Dataset.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>
#include <cmath>

namespace catalog {

// ---------------------------------------------------------------- fixed values

VIzbor::VIzbor(const QList<std::pair<int, QString>>& stavke, QWidget* parent) : QComboBox(parent)
{
    for (const auto& [v, t] : stavke) addItem(t, v);
    // Qt sends activated for a choice of the user, not for setCurrentIndex, so showing a value
    // does not write it back.
    connect(this, &QComboBox::activated, this, [this](int i) {
        pocetakPromjene();
        upisi(itemData(i));
    });
}

void VIzbor::prikazi(const QVariant& v)
{
    const QSignalBlocker tiho(this);
    // findData gives -1 for a value outside the list, which leaves the combo without a choice, as
    // null does.
    setCurrentIndex(v.isNull() ? -1 : findData(v.toInt()));
}

// ---------------------------------------------------------------- percentage

void VPostotak::prikazi(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // 12.346 becomes 1234.6, rounds to 1235 and is shown as 12.35. Null and text that is no number
    // pass unrounded.
    ui::VNumberEdit::prikazi(v.isNull() || !ok ? v : QVariant(std::round(d * 100.0) / 100.0));
}

// ---------------------------------------------------------------- notes

NapomeneCombo::NapomeneCombo(QWidget* parent) : QComboBox(parent)
{
    setModel(new QStandardItemModel(this));
    setMaxVisibleItems(18);
    view()->viewport()->installEventFilter(this);
}

void NapomeneCombo::napuni(db::Dataset& napomene)
{
    auto* m = static_cast<QStandardItemModel*>(model());
    const QSignalBlocker tiho(this);
    m->clear();
    if (!napomene.isOpen()) napomene.open();
    for (int r = 0; r < napomene.recordCount(); ++r) {
        auto* it = new QStandardItem(napomene.valueAt(r, u"Napomena"_qs).toString().left(100));
        it->setData(napomene.valueAt(r, u"id"_qs).toString(), Qt::UserRole);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        m->appendRow(it);
    }
    setCurrentIndex(-1);
}

void NapomeneCombo::setTekst(const QString& t)
{
    m_tekst = t;
    setToolTip(t);
    update();
}

QStringList NapomeneCombo::oznaceni() const
{
    QStringList ids;
    const auto* m = static_cast<const QStandardItemModel*>(model());
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->item(r)->checkState() == Qt::Checked) ids << m->item(r)->data(Qt::UserRole).toString();
    return ids;
}

void NapomeneCombo::oznaci(const QStringList& ids)
{
    auto* m = static_cast<QStandardItemModel*>(model());
    for (int r = 0; r < m->rowCount(); ++r) {
        QStandardItem* it = m->item(r);
        it->setCheckState(ids.contains(it->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
}

void NapomeneCombo::showPopup()
{
    if (!m_otvoren) {
        m_otvoren = true;
        emit otvara();
    }
    QComboBox::showPopup();
}

void NapomeneCombo::hidePopup()
{
    QComboBox::hidePopup();
    // hidePopup can be called with no popup open; without this check the ids would be handed over
    // again.
    if (!m_otvoren) return;
    m_otvoren = false;
    emit zatvoren(oznaceni());
}

void NapomeneCombo::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The stored text replaces that of the current item, which stays unset here.
    opt.currentText = m_tekst;
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

bool NapomeneCombo::eventFilter(QObject* o, QEvent* e)
{
    // A click checks or unchecks a note and leaves the list open.
    if (o == view()->viewport() && e->type() == QEvent::MouseButtonRelease) {
        const QModelIndex i = view()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (auto* it = static_cast<QStandardItemModel*>(model())->itemFromIndex(i))
            it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // Swallowing the release keeps the combo from choosing the row and closing.
        return true;
    }
    return QComboBox::eventFilter(o, e);
}

}  // namespace catalog
