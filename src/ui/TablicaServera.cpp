/*
 * Draws a header with filter editors under its captions, and a table whose typed search asks the
 * server model for the matching row. Typing under a column restarts a 400 ms timer, and when it
 * runs out promijenjeno() is emitted; dodajUvjete() turns the editors' contents into query
 * conditions. The editors are plain child widgets, so smjesti() has to run after whatever moves,
 * resizes or scrolls the columns. A typed search answers through a callback; a found row whose
 * page is not loaded waits on m_cekaStranicu, and a new search or a model reset drops that wait.
 */
#include "ui/TablicaServera.h"

#include "db/ResultSet.h"
#include "ui/Odabir.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>

#include <cmath>

namespace ui {

// ---------------------------------------------------------------- the filter row

ZaglavljeFiltra::ZaglavljeFiltra(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    m_odgoda = new QTimer(this);
    m_odgoda->setSingleShot(true);
    m_odgoda->setInterval(400);
    connect(m_odgoda, &QTimer::timeout, this, &ZaglavljeFiltra::promijenjeno);
    connect(this, &QHeaderView::sectionResized, this, &ZaglavljeFiltra::smjesti);
    connect(this, &QHeaderView::sectionMoved, this, &ZaglavljeFiltra::smjesti);
}

void ZaglavljeFiltra::postaviVrste(const QList<VrstaFiltra>& vrste)
{
    // Deleting a null entry does nothing. m_vrste has to be set before updateGeometry() below,
    // since sizeHint() adds the extra row only when it is not empty.
    qDeleteAll(m_urednici);
    m_urednici.clear();
    m_vrste = vrste;
    for (VrstaFiltra v : vrste) {
        QWidget* w = nullptr;
        if (v == VrstaFiltra::Tekst || v == VrstaFiltra::Broj) {
            // A child of the viewport, because sectionViewportPosition() gives coordinates in it.
            auto* e = new QLineEdit(viewport());
            e->setFrame(false);
            // textEdited reports only the user's typing, so postaviTekst() changes the field
            // without starting the timer. Letters typed 200 ms apart give one signal, 400 ms after
            // the last.
            connect(e, &QLineEdit::textEdited, m_odgoda, qOverload<>(&QTimer::start));
            connect(e, &QLineEdit::returnPressed, this, [this] {
                // Enter sends the signal at once; without the stop a running timer would send it a
                // second time.
                m_odgoda->stop();
                emit promijenjeno();
            });
            // textChanged, unlike textEdited, also fires on setText(), so clearing the row removes
            // the red text and the tip too. Blank input is not marked. The mark only warns: the
            // timer runs as usual.
            if (v == VrstaFiltra::Broj)
                connect(e, &QLineEdit::textChanged, e, [e](const QString& t) {
                    double d = 0;
                    const bool los = !t.trimmed().isEmpty() && !db::parseNumber(t.trimmed(), d);
                    e->setStyleSheet(los ? u"color: red;"_qs : QString());
                    e->setToolTip(los ? u"Upišite broj."_qs : QString());
                });
            w = e;
        } else if (v == VrstaFiltra::Kvacica) {
            auto* c = new QComboBox(viewport());
            c->addItem(QString(), QString());
            c->addItem(u"Da"_qs, u"1"_qs);
            c->addItem(u"Ne"_qs, u"0"_qs);
            connect(c, &QComboBox::activated, this, [this] {
                m_odgoda->stop();
                emit promijenjeno();
            });
            w = c;
        }
        if (w) {
            // Click only, so the Tab key does not walk into the filter row.
            w->setFocusPolicy(Qt::ClickFocus);
            w->installEventFilter(this);
            w->show();
        }
        // Null is stored too, for a column without a filter, which keeps the list index equal to
        // the model's column number.
        m_urednici << w;
    }
    updateGeometry();
    smjesti();
}

// value() gives null for an index outside the list; both casts then fail and the result is empty.
QString ZaglavljeFiltra::tekst(int stupac) const
{
    QWidget* w = m_urednici.value(stupac);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentData().toString();
    return {};
}

void ZaglavljeFiltra::postaviTekst(int stupac, const QString& tekst)
{
    QWidget* w = m_urednici.value(stupac);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(tekst);
    // A value that no entry carries, such as "5", gives -1 from findData() and falls back to entry
    // 0, the blank one.
    if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(std::max(0, c->findData(tekst)));
}

void ZaglavljeFiltra::ocisti()
{
    // A pending timer would otherwise announce the cleared row after all.
    m_odgoda->stop();
    for (int i = 0; i < m_urednici.size(); ++i) postaviTekst(i, QString());
}

bool ZaglavljeFiltra::prazno() const
{
    for (int i = 0; i < m_urednici.size(); ++i)
        if (!tekst(i).trimmed().isEmpty()) return false;
    return true;
}

int ZaglavljeFiltra::visinaNaslova() const
{
    // Calls the base class by name: this class's own sizeHint() would count the filter row in as
    // well.
    return QHeaderView::sizeHint().height();
}

QSize ZaglavljeFiltra::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (!m_vrste.isEmpty()) s.setHeight(s.height() + QLineEdit().sizeHint().height());
    return s;
}

void ZaglavljeFiltra::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Drawn here without asking the selection whether the whole column is selected, which walks
    // every row of the list (a second per section after Ctrl+A over a million rows).
    if (!rect.isValid() || !model()) return;
    QStyleOptionHeader o;
    initStyleOption(&o);
    o.rect = rect;
    // Only the caption strip is painted; the lower part of the section is left to the editors.
    if (!m_vrste.isEmpty()) o.rect.setHeight(visinaNaslova());
    o.section = logicalIndex;
    o.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    o.textAlignment = defaultAlignment();
    o.iconAlignment = Qt::AlignVCenter;
    // Ascending order is paired with SortDown, as in Qt's stock header.
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        o.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
    // The place is taken from the visual order, not the model's: model column 3 dragged to the
    // front gets Beginning.
    const int vidljivih = count() - hiddenSectionCount(), mjesto = visualIndex(logicalIndex);
    o.position = vidljivih == 1 ? QStyleOptionHeader::OnlyOneSection
                 : mjesto == 0 ? QStyleOptionHeader::Beginning
                 : mjesto == count() - 1 ? QStyleOptionHeader::End
                               : QStyleOptionHeader::Middle;
    if (!isEnabled()) o.state &= ~QStyle::State_Enabled;
    style()->drawControl(QStyle::CE_Header, &o, painter, this);
}

void ZaglavljeFiltra::updateGeometries()
{
    QHeaderView::updateGeometries();
    // The base lays out the header first, then the editors follow its new size.
    smjesti();
}

// Returning true swallows a press, release or double click in the filter strip, so the base class
// starts no sort, move or resize there. With captions 24 pixels high, y = 23 still belongs to the
// caption and y = 24 does not.
bool ZaglavljeFiltra::event(QEvent* e)
{
    // A click under the captions is not a sort.
    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonDblClick)
        && !m_vrste.isEmpty() && static_cast<QMouseEvent*>(e)->position().y() >= visinaNaslova())
        return true;
    const bool r = QHeaderView::event(e);
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show) smjesti();
    return r;
}

bool ZaglavljeFiltra::eventFilter(QObject* o, QEvent* e)
{
    // Enter under a column filters and goes no further: the grid's own Enter (opening the focused
    // row) is not for it. The editor itself sees the key first.
    if (e->type() == QEvent::KeyPress && m_urednici.contains(qobject_cast<QWidget*>(o))) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The editor is called directly, so returnPressed filters at once. QLineEdit leaves
            // Enter unaccepted, so both accept() and the true result are needed to keep the key
            // from going on to the parent widgets.
            o->event(e);
            e->accept();
            return true;
        }
    }
    return QHeaderView::eventFilter(o, e);
}

// Uses viewport coordinates, in which scrolling and the order of columns are already counted. With
// captions 24 high, a header 50 high and a section at x = 100 with width 80, the editor gets x =
// 101, y = 24, width 78 and height 25.
void ZaglavljeFiltra::smjesti()
{
    const int y = visinaNaslova();
    const int h = height() - y;
    for (int i = 0; i < m_urednici.size(); ++i) {
        QWidget* w = m_urednici.at(i);
        if (!w) continue;
        // There is no place for the editor when the header has fewer columns than editors, the
        // column is hidden or the header is no higher than its captions.
        if (i >= count() || isSectionHidden(i) || h <= 0) {
            w->hide();
            continue;
        }
        w->setGeometry(sectionViewportPosition(i) + 1, y, sectionSize(i) - 2, h - 1);
        w->show();
    }
}

// ---------------------------------------------------------------- the grid

namespace {

// The focused row in its own colours and a line under every row.
class Redovi : public QStyledItemDelegate {
public:
    explicit Redovi(TablicaServera* t) : QStyledItemDelegate(t), m_t(t) {}

    // The base paints the cell first, so the line lies over its background. Pen width 0 means one
    // pixel at any scale, and save() with restore() keeps the pen from reaching the next cell.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(p, option, index);
        p->save();
        p->setPen(QPen(m_t->palette().color(QPalette::Mid), 0));
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
    }

protected:
    // Compares rows only, so the whole focused row is coloured, not just its current cell. Brush
    // and Highlight are both set because a selected cell is filled with Highlight and an
    // unselected one with the brush; the two text roles pair up the same way. An invalid colour
    // leaves the usual look.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        const QColor boja = m_t->bojaTekuceg();
        if (!boja.isValid() || index.row() != m_t->currentIndex().row()) return;
        o->backgroundBrush = boja;
        o->palette.setColor(QPalette::Highlight, boja);
        o->palette.setColor(QPalette::HighlightedText, Qt::white);
        o->palette.setColor(QPalette::Text, Qt::white);
    }

private:
    TablicaServera* m_t;
};

}  // namespace

TablicaServera::TablicaServera(ServerModel* model, QWidget* parent) : QTableView(parent), m_model(model)
{
    setItemDelegate(new Redovi(this));
    setShowGrid(false);
    // The header that can hold a filter row, from the start: the columns' state lives in it.
    m_zaglavlje = new ZaglavljeFiltra(this);
    setHorizontalHeader(m_zaglavlje);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_zaglavlje, [this] {
        // Queued, so that the view has finished handling the scroll and the header has its new
        // offset when the positions are read.
        QMetaObject::invokeMethod(m_zaglavlje, [this] { m_zaglavlje->smjesti(); }, Qt::QueuedConnection);
    });
}

void TablicaServera::postaviBojuTekuceg(const QColor& boja)
{
    m_bojaTekuceg = boja;
    viewport()->update();
}

void TablicaServera::setModel(QAbstractItemModel* model)
{
    // A new model brings a new selection model, so the key selection and the repaint link below
    // are made on that one. m_model stays the model given to the constructor; the argument may be
    // a proxy over it.
    QTableView::setModel(model);
    if (!selectionModel()) return;
    m_odabir = new OdabirServera(m_model, selectionModel());
    // The focus colour covers a whole row, so a change of row repaints everything visible: the old
    // row loses the colour and the new one gains it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, viewport(), qOverload<>(&QWidget::update));
    // A found row waiting for its page belongs to the rows of before.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TablicaServera::prekiniCekanje, Qt::UniqueConnection);
}

void TablicaServera::postaviRedFiltra(const QList<VrstaFiltra>& vrste)
{
    m_zaglavlje->postaviVrste(vrste);
}

// Editor i and entry i of m_model->stupci() must mean the same column. Blanks around the text do
// not count, and a column past the list of kinds reads as Nema.
void TablicaServera::dodajUvjete(ServerModel::Filter& filter) const
{
    const QList<ServerModel::Stupac>& stupci = m_model->stupci();
    for (int i = 0; i < stupci.size(); ++i) {
        const QString t = m_zaglavlje->tekst(i).trimmed();
        if (t.isEmpty()) continue;
        switch (m_zaglavlje->vrsta(i)) {
        case VrstaFiltra::Tekst:
            filter.pocinje(stupci.at(i).ime, t);
            break;
        case VrstaFiltra::Broj: {
            double d = 0;
            // A whole number under 1e15 goes in as an integer, another as a double: 12 becomes
            // qint64 12, while 12.5 stays 12.5. Below that limit a double holds whole numbers
            // exactly, so the conversion loses nothing.
            if (db::parseNumber(t, d)) filter.jednako(stupci.at(i).ime, d == std::floor(d) && std::abs(d) < 1e15 ? QVariant(qint64(d)) : QVariant(d));
            break;
        }
        case VrstaFiltra::Kvacica:
            filter.jednako(stupci.at(i).ime, t.toInt());
            break;
        case VrstaFiltra::Nema:
            break;
        }
    }
}

void TablicaServera::keyboardSearch(const QString& search)
{
    if (search.isEmpty() || !model() || model()->rowCount() == 0) return;
    // Measured from the previous keystroke, not from the start of the search. The very first one
    // finds no valid timer and so begins a new text.
    const bool nastavak = m_zadnjiUpis.isValid() && m_zadnjiUpis.elapsed() < QApplication::keyboardInputInterval();
    m_zadnjiUpis.start();
    // A new letter starts a new search; the same single letter again goes on to the next row.
    bool iza = false;
    if (nastavak) {
        m_upisano += search;
    } else {
        // "m" and a quick "a" search for "ma"; "m", a pause and "M" search for "M" past the
        // focused row. After "ma" and a pause, "m" differs from the stored text, so the search
        // begins at the focused row again.
        iza = m_upisano.compare(search, Qt::CaseInsensitive) == 0;
        m_upisano = search;
    }
    QModelIndex tekuci = currentIndex();
    int stupac = tekuci.isValid() ? tekuci.column() : -1;
    // Without a focused cell the search runs in the first visible column, counted in the order on
    // screen. If every column is hidden, there is no search.
    if (stupac < 0)
        for (int i = 0; i < model()->columnCount() && stupac < 0; ++i)
            if (!isColumnHidden(horizontalHeader()->logicalIndex(i))) stupac = horizontalHeader()->logicalIndex(i);
    if (stupac < 0) return;
    // An earlier result still waiting for its page must not take the focus after newer typing.
    prekiniCekanje();
    m_model->traziPocetak(stupac, m_upisano, tekuci.isValid() ? tekuci.row() : -1, iza, this, [this, stupac](int red) {
        // The answer can come after the list has shrunk, so the row is checked against the present
        // count before use.
        if (red < 0 || red >= model()->rowCount()) {
            emit pretrazeno(-1);
            return;
        }
        if (m_model->ucitano(red)) {
            fokusiraj(red, stupac);
            return;
        }
        // Shown at once; focused when its page is there, unless the list or the focus changed meanwhile.
        const int prije = currentIndex().row();
        // Connected before the rows are asked for, so a page that comes at once is not missed.
        // Pages without the row are passed over; the first one with it ends the wait.
        m_cekaStranicu = connect(m_model, &ServerModel::stranicaStigla, this, [this, red, stupac, prije](int prvi, int zadnji) {
            if (red < prvi || red > zadnji) return;
            prekiniCekanje();
            if (currentIndex().row() == prije) fokusiraj(red, stupac);
        });
        m_model->ucitajRedove({red});
        scrollTo(model()->index(red, stupac));
    });
}

void TablicaServera::fokusiraj(int red, int stupac)
{
    const QModelIndex i = model()->index(red, stupac);
    // Makes the row current and the sole selection in one step.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
    emit pretrazeno(red);
}

void TablicaServera::prekiniCekanje()
{
    // Disconnecting an empty connection does nothing, so this may be called with no wait pending.
    disconnect(m_cekaStranicu);
    m_cekaStranicu = {};
}

}  // namespace ui
