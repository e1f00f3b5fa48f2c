/*
 * Ties input widgets to fields of a dataset's current row and moves values both ways. The first
 * keystroke marks a widget as changed and asks Veze to put the dataset into edit; potvrdi() later
 * hands the value to Veze::upisi(), which sets the field and redraws the bound widgets, since
 * rules may have altered other fields. In the other direction the dataset's signals lead to
 * prikazi(), which shows the stored value and clears the mark. While the mark stands, a redraw
 * that is not forced leaves the typed text alone. Check boxes and lookup combos write at once.
 */
#include "ui/Vezani.h"

#include "common/Colors.h"
#include "db/Errors.h"

#include <QKeyEvent>
#include <QLocale>
#include <cmath>

namespace ui {

using db::Dataset;

QColor bojaObaveznog()
{
    common::WinColor c = 0xA5F5FF;
    return QColor(common::ColorToHtml(c));
}

// ---------------------------------------------------------------- Vezano

bool Vezano::upisi(const QVariant& v)
{
    // A widget that is not bound writes nothing and reports false.
    return m_veze && m_veze->upisi(*this, v);
}

void Vezano::pocetakPromjene()
{
    if (m_veze) m_veze->pocetakPromjene(*this);
}

// Editors write when they lose the focus, so a save started with the cursor still in a field has
// to call this first or it misses the last typed text. Fields without a pending change return at
// once.
void potvrdiSve(QWidget* korijen)
{
    for (auto* w : korijen->findChildren<VLineEdit*>()) w->potvrdi();
    for (auto* w : korijen->findChildren<VNumberEdit*>()) w->potvrdi();
    for (auto* w : korijen->findChildren<VDateEdit*>()) w->potvrdi();
    for (auto* w : korijen->findChildren<VMemo*>()) w->potvrdi();
}

// ---------------------------------------------------------------- line edit

VLineEdit::VLineEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_promjena) return;
        // Set before the call below: entering edit can make the dataset report a new state, and
        // the redraw that follows spares only fields with a pending change. Set after it, the
        // first typed letter could be overwritten by the old value.
        m_promjena = true;
        pocetakPromjene();
    });
    connect(this, &QLineEdit::editingFinished, this, &VLineEdit::potvrdi);
}

void VLineEdit::prikazi(const QVariant& v)
{
    // The limit comes first because setText() cuts to it. A text column of length 30 allows 30
    // characters; another kind, an unknown field or no declared length gives 32767, the default of
    // QLineEdit.
    if (const Dataset* ds = m_veze ? m_veze->dataset() : nullptr) {
        const int c = ds->columns().indexOf(m_polje);
        const db::ColumnType t = c >= 0 ? ds->columns().type(c) : db::ColumnType{};
        setMaxLength(t.kind == db::ColumnType::Text && t.length > 0 ? t.length : 32767);
    }
    m_promjena = false;
    setText(v.isNull() ? QString() : v.toString());
    // Shows the beginning of a text longer than the field.
    setCursorPosition(0);
}

// An empty field is stored as null. m_promjena is not cleared here: the redraw in Veze::upisi()
// does that, and when a rule holds the text back it stays set, so a later call tries again.
void VLineEdit::potvrdi()
{
    if (!m_promjena) return;
    const QString t = text();
    upisi(t.isEmpty() ? QVariant() : QVariant(t));
}

// ---------------------------------------------------------------- number and money

VNumberEdit::VNumberEdit(int decimale, QWidget* parent) : QLineEdit(parent), m_decimale(decimale)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_promjena) return;
        m_promjena = true;
        pocetakPromjene();
    });
    connect(this, &QLineEdit::editingFinished, this, &VNumberEdit::potvrdi);
}

// Null gives an empty text, and a value that cannot be read as a number comes back as its own
// text. With 2 decimals 1234.5 becomes "1.234,50"; a negative count means as many as needed,
// rounded to six at most.
QString VNumberEdit::tekst(const QVariant& v, int decimale)
{
    if (v.isNull()) return {};
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok) {
        if (!db::parseNumber(v.toString(), d)) return v.toString();
    }
    // The locale writes a typographic minus, which no one types: a plain one, as it is read back.
    const QLocale hr(QLocale::Croatian, QLocale::Croatia);
    QString s = hr.toString(d, 'f', decimale >= 0 ? decimale : 6).replace(hr.negativeSign(), u"-"_qs);
    // "12,500000" loses its zeros and becomes "12,5"; "100,000000" stops at the comma, loses that
    // as well and becomes "100". The comma thus protects the zeros of the whole part.
    if (decimale < 0 && s.contains(hr.decimalPoint())) {
        // As many decimals as the value has.
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(hr.decimalPoint())) s.chop(hr.decimalPoint().size());
    }
    return s;
}

void VNumberEdit::prikazi(const QVariant& v)
{
    m_promjena = false;
    setText(tekst(v, m_decimale));
    setCursorPosition(0);
}

void VNumberEdit::potvrdi()
{
    if (!m_promjena || !m_veze || !m_veze->dataset()) return;
    const QString t = text().trimmed();
    if (t.isEmpty()) {
        upisi(QVariant());
        return;
    }
    const Dataset& ds = *m_veze->dataset();
    const int c = ds.columns().indexOf(m_polje);
    if (c >= 0 && ds.columns().type(c).isNumber()) {
        // The engine reads the Croatian number, or refuses it naming the field.
        upisi(t);
        return;
    }
    // A field the dataset has no column for comes this way too. Text that parseNumber() reads is
    // stored as a double.
    double d = 0;
    if (db::parseNumber(t, d)) {
        upisi(d);
        return;
    }
    // A column of no declared number type: refused here in the engine's words.
    m_veze->odbij(*this, QStringLiteral("Polje „%1“ prima broj, a „%2“ nije broj.").arg(ds.fieldCaption(m_polje), t));
}

// ---------------------------------------------------------------- check box

VCheckBox::VCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    // clicked is not raised by setChecked(), so showing a value writes nothing. The state comes
    // from the argument, because entering edit may redraw the box with the old value before
    // upisi() runs.
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        pocetakPromjene();
        upisi(on ? 1 : 0);
    });
}

void VCheckBox::prikazi(const QVariant& v)
{
    // A nonzero number counts as ticked, -1 as well as 1; null and text that is not a number show
    // unticked.
    setChecked(!v.isNull() && v.toDouble() != 0);
}

void VCheckBox::samoCitanje(bool ro)
{
    // QCheckBox has no read-only mode, so the box is disabled instead.
    setEnabled(!ro);
}

// ---------------------------------------------------------------- date

VDateEdit::VDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(u"dd.MM.yyyy"_qs);
    setCalendarPopup(true);
    // The lowest date stands for "no date".
    setMinimumDate(QDate(1900, 1, 1));
    // A space, because an empty special text would switch the feature off and the lowest date
    // itself would be shown.
    setSpecialValueText(u" "_qs);
    setDate(minimumDate());
    // dateChanged also follows setDate(), so m_prikazujem is what tells a value being shown from
    // one the user entered.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (m_prikazujem || m_promjena) return;
        m_promjena = true;
        pocetakPromjene();
    });
    connect(this, &QDateEdit::editingFinished, this, &VDateEdit::potvrdi);
}

void VDateEdit::prikazi(const QVariant& v)
{
    m_prikazujem = true;
    const QDateTime t = data::datumVrijeme(v);
    // A stored date of 1 January 1900 or earlier appears as no date, like an invalid one; showing
    // it does not change the row.
    setDate(t.isValid() && t.date() > minimumDate() ? t.date() : minimumDate());
    m_prikazujem = false;
    m_promjena = false;
}

void VDateEdit::potvrdi()
{
    if (!m_promjena) return;
    upisi(prazan() ? QVariant() : QVariant(date()));
}

void VDateEdit::keyPressEvent(QKeyEvent* e)
{
    // Delete empties the date whatever is selected; Backspace does so only when the whole text is
    // selected and otherwise edits as usual. The change is written at once, without waiting for
    // the focus to leave.
    if (!isReadOnly() && (e->key() == Qt::Key_Delete || (e->key() == Qt::Key_Backspace && lineEdit()->selectedText() == lineEdit()->text()))) {
        isprazni();
        potvrdi();
        return;
    }
    QDateEdit::keyPressEvent(e);
}

// ---------------------------------------------------------------- lookup combo

VLookupCombo::VLookupCombo(Dataset& izvor, const QString& kljuc, const QString& prikaz, QWidget* parent)
    : QComboBox(parent), m_izvor(&izvor), m_kljuc(kljuc), m_prikaz(prikaz)
{
    setEditable(false);
    // The items are copies of the source's rows, so changes there rebuild the list. An edited
    // source row counts once the source is back in Browse.
    connect(&izvor, &Dataset::modelReset, this, &VLookupCombo::napuni);
    connect(&izvor, &Dataset::rowsInserted, this, &VLookupCombo::napuni);
    connect(&izvor, &Dataset::rowsRemoved, this, &VLookupCombo::napuni);
    connect(&izvor, &Dataset::stateChanged, this, [this](Dataset::State s) {
        if (s == Dataset::State::Browse) napuni();
    });
    // activated comes only from the user's choice, so refilling the list or showing a value writes
    // nothing.
    connect(this, &QComboBox::activated, this, [this](int i) {
        pocetakPromjene();
        upisi(itemData(i));
    });
    napuni();
}

void VLookupCombo::setFilter(Filter f)
{
    m_filter = std::move(f);
    napuni();
}

void VLookupCombo::napuni()
{
    // clear() and addItem() move the current index; the blocker keeps those passing states from
    // listeners.
    const QSignalBlocker tiho(this);
    clear();
    if (m_izvor) {
        data::otvori(*m_izvor);
        const Dataset& d = *m_izvor;
        for (int r = 0; r < d.recordCount(); ++r) {
            if (m_filter && !m_filter(d, r)) continue;
            addItem(d.valueAt(r, m_prikaz).toString(), d.valueAt(r, m_kljuc));
        }
    }
    // clear() has dropped the selection; the remembered value finds its item again, perhaps at
    // another index.
    prikazi(m_vrijednost);
}

void VLookupCombo::prikazi(const QVariant& v)
{
    // Kept even when no item matches, so that a later refill can select it once its row appears.
    m_vrijednost = v;
    int i = -1;
    if (!v.isNull()) {
        for (int k = 0; k < count() && i < 0; ++k) {
            const QVariant d = itemData(k);
            bool a = false, b = false;
            // Numbers compare as numbers, so a key 5 matches both "5" and 5.0. If either side is
            // not a number, the texts are compared without regard to case. The first match wins;
            // none leaves the combo without a choice.
            const double x = d.toDouble(&a), y = v.toDouble(&b);
            if (a && b ? x == y : d.toString().compare(v.toString(), Qt::CaseInsensitive) == 0) i = k;
        }
    }
    const QSignalBlocker tiho(this);
    setCurrentIndex(i);
}

// ---------------------------------------------------------------- memo

VMemo::VMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    // textChanged fires for setPlainText() as well, so m_prikazujem has to keep a shown value from
    // passing for typing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_prikazujem || m_promjena) return;
        m_promjena = true;
        pocetakPromjene();
    });
}

void VMemo::prikazi(const QVariant& v)
{
    // Showing a value ends the holding back, so leaving the field writes again.
    m_odgodeno = false;
    // The text shown already keeps its caret, selection and undo steps (the row took what was typed).
    const QString tekst = v.isNull() ? QString() : v.toString();
    if (tekst != toPlainText()) {
        m_prikazujem = true;
        setPlainText(tekst);
        m_prikazujem = false;
    }
    m_promjena = false;
}

void VMemo::potvrdi()
{
    if (!m_promjena) return;
    const QString t = toPlainText();
    upisi(t.isEmpty() ? QVariant() : QVariant(t));
}

void VMemo::focusOutEvent(QFocusEvent* e)
{
    // Text a rule has held back is not offered again on every leave: the form's save hands it over.
    if (!m_odgodeno) potvrdi();
    QPlainTextEdit::focusOutEvent(e);
}

// ---------------------------------------------------------------- Veze

Veze::Veze(Dataset& ds, data::Poruka poruka, QObject* parent) : QObject(parent), m_ds(&ds), m_poruka(std::move(poruka))
{
    // Navigation and reading show every field anew; a change of the row keeps what is being typed.
    connect(&ds, &Dataset::currentChanged, this, [this] { prikazi(); });
    connect(&ds, &Dataset::modelReset, this, [this] { prikazi(); });
    // A set() in upisi() can raise this too; m_pisem passes over it because upisi() redraws the
    // fields itself once the outcome is known.
    connect(&ds, &Dataset::rowChanged, this, [this] {
        if (m_pisem) return;
        for (Veza& x : m_veze) prikazi(x, false);
    });
    connect(&ds, &Dataset::stateChanged, this, [this](Dataset::State s) {
        // Back in Browse, or closed, the edit is over and unfinished typing gives way to the
        // stored value. On entering edit, the text whose first letter caused it has to stay.
        const bool sve = s == Dataset::State::Browse || s == Dataset::State::Inactive;
        for (Veza& x : m_veze) prikazi(x, sve);
    });
}

Veze::~Veze()
{
    // Widgets that outlive the form's bindings no longer write anywhere.
    for (Veza& x : m_veze)
        if (x.w) x.v->m_veze = nullptr;
}

void Veze::dodaj(Vezano* v, const QString& polje, bool samoCitanje)
{
    // Both links are set before prikazi(), which asks the widget for its field.
    v->m_veze = this;
    v->m_polje = polje;
    m_veze.push_back(Veza{v, v->widget(), samoCitanje, false, {}});
    prikazi(m_veze.back(), true);
}

void Veze::odvezi(Vezano* w)
{
    for (auto it = m_veze.begin(); it != m_veze.end(); ++it) {
        if (it->v != w) continue;
        // The original palette is kept in the entry, so it is put back before the entry is erased.
        if (it->w && it->oznaceno) {
            it->w->setPalette(it->paleta);
            it->w->setAutoFillBackground(false);
        }
        // A widget bound to another Veze in the meantime keeps that link.
        if (w->m_veze == this) w->m_veze = nullptr;
        m_veze.erase(it);
        return;
    }
}

// Both pocetakPromjene() and upisi() ask here before they touch the row, and prikazi() sets the
// widget's read-only state from the same answer, so a new ground for refusing edits belongs here.
bool Veze::mozeUredivati(const Veza& x) const
{
    return m_ds && m_ds->isOpen() && !m_ds->isReadOnly() && !x.samoCitanje && !m_ds->isCalcField(x.v->polje());
}

void Veze::prikazi(Veza& x, bool iPromijenjene)
{
    // An entry can outlast its widget, so this is tested before the bound object is used.
    if (!x.w) return;
    // Refreshed even when typed text is kept, since the right to edit changes with the dataset's
    // state.
    x.v->samoCitanje(!mozeUredivati(x));
    if (!iPromijenjene && x.v->imaPromjenu()) return;
    // A closed dataset or an unknown field is shown as null, which empties the widget.
    const bool ima = m_ds && m_ds->isOpen() && m_ds->hasField(x.v->polje());
    x.v->prikazi(ima ? m_ds->value(x.v->polje()) : QVariant());
}

void Veze::prikazi()
{
    for (Veza& x : m_veze) prikazi(x, true);
}

// The first live match wins, ignoring case. Writing goes through this lookup too, so the code
// counts on one widget per field: a second one would be taken for the first.
Veze::Veza* Veze::nadji(const QString& polje)
{
    for (Veza& x : m_veze)
        if (x.w && x.v->polje().compare(polje, Qt::CaseInsensitive) == 0) return &x;
    return nullptr;
}

const Veze::Veza* Veze::nadji(const QString& polje) const
{
    // Casting const away only reuses the search above, which changes nothing.
    return const_cast<Veze*>(this)->nadji(polje);
}

Vezano* Veze::za(const QString& polje) const
{
    const Veza* x = nadji(polje);
    return x ? x->v : nullptr;
}

void Veze::pocetakPromjene(Vezano& v)
{
    Veza* x = nadji(v.polje());
    // Once the dataset is in edit, typing in further fields needs no new start.
    if (!x || !mozeUredivati(*x) || m_ds->isEditing()) return;
    try {
        m_ds->edit();
        return;
    } catch (const data::ZadrziUpisano&) {
        // The rule has told the user; what is being typed stays.
        v.m_odgodeno = true;
        return;
    } catch (const db::DbError& e) {
        m_poruka(e.message());
    } catch (const db::Abort&) {
    }
    // Reached when edit was refused: the row's value replaces the typed letter and clears the
    // mark, which leaves potvrdi() nothing to write.
    prikazi(*x, true);
}

// True only when set() took the value. For a field that may not be edited nothing is written, and
// the redraw at the end brings the stored value back.
bool Veze::upisi(Vezano& v, const QVariant& vrijednost)
{
    Veza* x = nadji(v.polje());
    if (!x) return false;
    bool ok = false;
    if (mozeUredivati(*x)) {
        m_pisem = true;
        try {
            m_ds->set(v.polje(), vrijednost);
            ok = true;
        } catch (const data::ZadrziUpisano&) {
            // The rule has told the user; the field keeps what was typed, the others are shown anew.
            m_pisem = false;
            // This field is not redrawn, so its pending mark survives and potvrdi() can offer the
            // text again.
            v.m_odgodeno = true;
            for (Veza& y : m_veze)
                if (&y != x) prikazi(y, false);
            return false;
        } catch (const db::DbError& e) {
            m_pisem = false;
            // Redrawn before the message: if showing it takes the focus away, editingFinished
            // finds no pending change to write again.
            prikazi(*x, true);
            m_poruka(e.message());
        } catch (const db::Abort&) {
            // The rule has told the user.
        }
        m_pisem = false;
    }
    // The written field shows what the row took; the others what the rules made of them.
    prikazi(*x, true);
    for (Veza& y : m_veze)
        if (&y != x) prikazi(y, false);
    return ok;
}

void Veze::odbij(Vezano& v, const QString& poruka)
{
    // The refused text gives way to the row's value, so it is not offered again.
    if (Veza* x = nadji(v.polje())) prikazi(*x, true);
    m_poruka(poruka);
}

void Veze::oznaci(const QString& polje, bool obavezno)
{
    Veza* x = nadji(polje);
    // Marking twice must not reach the lines below: the second pass would save the coloured
    // palette as the original, and unmarking would restore the colour.
    if (!x || x->oznaceno == obavezno) return;
    if (obavezno) {
        x->paleta = x->w->palette();
        QPalette p = x->paleta;
        // Widgets paint their background from different roles: text fields from Base, combos from
        // Button, a check box from Window.
        p.setColor(QPalette::Base, bojaObaveznog());
        p.setColor(QPalette::Button, bojaObaveznog());
        p.setColor(QPalette::Window, bojaObaveznog());
        x->w->setPalette(p);
        // A check box does not fill its own background, so without this the Window colour would
        // not show.
        x->w->setAutoFillBackground(qobject_cast<QCheckBox*>(x->w.data()) != nullptr);
    } else {
        x->w->setPalette(x->paleta);
        x->w->setAutoFillBackground(false);
    }
    x->oznaceno = obavezno;
}

void Veze::ocistiOznake()
{
    // oznaci() returns at once for a field that is not marked, so this can run at any time.
    for (Veza& x : m_veze)
        if (x.w) oznaci(x.v->polje(), false);
}

bool Veze::oznaceno(const QString& polje) const
{
    const Veza* x = nadji(polje);
    return x && x->oznaceno;
}

}  // namespace ui
