/*
 * Keeps a table header's column order, widths, hidden columns and sort in one settings section,
 * turns a server filter into JSON text and back, and fills the dialog that ticks columns on and
 * off. The constructor records the widths it finds in the view; zadani() puts them back, and
 * vrati() starts from there before it applies what was stored. Columns are stored by name, and
 * logicki() maps a name to the header's logical index. Code that moves sections sets m_vracam
 * first, so that premjesteno() does not answer those moves.
 */
#include "ui/IzgledTablice.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {

const QString kStupci = u"stupci"_qs;
const QString kSirine = u"sirine"_qs;
const QString kSkriveni = u"skriveni"_qs;
const QString kSort = u"sort"_qs;
const QString kSmjer = u"smjer"_qs;
// Shares the section with the layout keys, so obrisi() removes the filter together with the
// layout.
const QString kFilter = u"filter"_qs;

// The widest stored width vrati() applies: 5000 is taken, 5001 leaves the column at its default.
constexpr int kNajvecaSirina = 5000;

}  // namespace

IzgledTablice::IzgledTablice(QTableView* tablica, const QList<StupacIzgleda>& stupci, const QString& sekcija, QObject* parent)
    : QObject(parent), m_tablica(tablica), m_stupci(stupci), m_sekcija(sekcija)
{
    // The view needs its model by now. A hidden or missing section reports size 0, which as a
    // default would make the column invisible, so the header's general size is recorded instead.
    QHeaderView* h = m_tablica->horizontalHeader();
    for (int l = 0; l < m_stupci.size(); ++l) {
        const int s = h->sectionSize(l);
        m_sirine << (s > 0 ? s : h->defaultSectionSize());
    }
    connect(h, &QHeaderView::sectionMoved, this, &IzgledTablice::premjesteno);
}

// Exact, case-sensitive match; -1 for a name this table does not have, which callers must check
// before indexing.
int IzgledTablice::logicki(const QString& ime) const
{
    for (int l = 0; l < m_stupci.size(); ++l)
        if (m_stupci.at(l).ime == ime) return l;
    return -1;
}

// Undoes the drag of a column that is not pomicni. A drag from position 2 to 5 arrives as stari 2,
// novi 5, and moveSection(5, 2) puts the whole order back.
void IzgledTablice::premjesteno(int logicki, int stari, int novi)
{
    if (m_vracam || logicki < 0 || logicki >= m_stupci.size() || m_stupci.at(logicki).pomicni) return;
    // moveSection() emits sectionMoved again before it returns; without the flag this slot would
    // answer its own move.
    m_vracam = true;
    m_tablica->horizontalHeader()->moveSection(novi, stari);
    m_vracam = false;
}

void IzgledTablice::zadani()
{
    QHeaderView* h = m_tablica->horizontalHeader();
    m_vracam = true;
    for (int l = 0; l < m_stupci.size(); ++l) {
        // Going left to right, the positions before l are already settled and stay so. From the
        // order 2,0,1: column 0 moves to the front (0,2,1), then column 1 moves to place 1
        // (0,1,2).
        if (h->visualIndex(l) != l) h->moveSection(h->visualIndex(l), l);
        h->resizeSection(l, m_sirine.at(l));
        m_tablica->setColumnHidden(l, !m_stupci.at(l).vidljiv);
    }
    m_vracam = false;
    // Section -1 means no sorted column. An indicator on a section outside m_stupci is left alone.
    if (h->sortIndicatorSection() >= 0 && h->sortIndicatorSection() < m_stupci.size()) h->setSortIndicator(-1, Qt::AscendingOrder);
}

void IzgledTablice::spremi(QSettings& ini) const
{
    const QHeaderView* h = m_tablica->horizontalHeader();
    QStringList imena, sirine, skriveni;
    // Walks the visual positions, so the names come out in screen order and each width has the
    // index of its name. Columns A (80) and B (120) with B dragged first give B,A and 120,80.
    for (int v = 0; v < h->count(); ++v) {
        const int l = h->logicalIndex(v);
        if (l < 0 || l >= m_stupci.size()) continue;
        const StupacIzgleda& s = m_stupci.at(l);
        imena << s.ime;
        // A hidden column gives no width: it comes back with its default one.
        sirine << QString::number(h->isSectionHidden(l) ? 0 : h->sectionSize(l));
        // Columns the user cannot switch are not listed, and vrati() does not touch their
        // visibility either.
        if (s.ponudjen && h->isSectionHidden(l)) skriveni << s.ime;
    }
    ini.beginGroup(m_sekcija);
    ini.setValue(kStupci, imena);
    ini.setValue(kSirine, sirine);
    ini.setValue(kSkriveni, skriveni);
    const int sort = h->sortIndicatorSection();
    if (m_tablica->isSortingEnabled() && sort >= 0 && sort < m_stupci.size()) {
        ini.setValue(kSort, m_stupci.at(sort).ime);
        ini.setValue(kSmjer, h->sortIndicatorOrder() == Qt::DescendingOrder ? u"desc"_qs : u"asc"_qs);
    } else {
        // Removed so that a sort from an earlier save does not come back with this layout.
        ini.remove(kSort);
        ini.remove(kSmjer);
    }
    ini.endGroup();
}

void IzgledTablice::spremiSirine(QSettings& ini) const
{
    const QHeaderView* h = m_tablica->horizontalHeader();
    ini.beginGroup(m_sekcija);
    QStringList imena = ini.value(kStupci).toStringList();
    const QStringList stare = ini.value(kSirine).toStringList();
    const bool spremljen = !imena.isEmpty();
    if (!spremljen) {
        QStringList skriveni;
        // Taken from the declared columns, not from the header, so that an order or a hiding the
        // user has only tried out is not stored along with the widths.
        for (const StupacIzgleda& s : m_stupci) {
            imena << s.ime;
            if (s.ponudjen && !s.vidljiv) skriveni << s.ime;
        }
        ini.setValue(kStupci, imena);
        ini.setValue(kSkriveni, skriveni);
    }
    QStringList sirine;
    for (int i = 0; i < imena.size(); ++i) {
        const int l = logicki(imena.at(i));
        // A hidden column keeps what the file had for it.
        if (l < 0 || h->isSectionHidden(l)) sirine << (spremljen ? stare.value(i, u"0"_qs) : u"0"_qs);
        else sirine << QString::number(h->sectionSize(l));
    }
    ini.setValue(kSirine, sirine);
    ini.endGroup();
}

bool IzgledTablice::vrati(QSettings& ini)
{
    // Comes before every check, so the table stands in its default layout whenever false is
    // returned.
    zadani();
    if (ini.status() != QSettings::NoError) return false;
    ini.beginGroup(m_sekcija);
    const QStringList imena = ini.value(kStupci).toStringList();
    const QStringList sirine = ini.value(kSirine).toStringList();
    const QStringList skriveni = ini.value(kSkriveni).toStringList();
    const QString sort = ini.value(kSort).toString();
    const QString smjer = ini.value(kSmjer).toString();
    ini.endGroup();

    QHeaderView* h = m_tablica->horizontalHeader();
    QList<int> poredak;
    for (const QString& ime : imena) {
        const int l = logicki(ime);
        // Unknown and repeated names drop out: A,X,B,A gives A,B.
        if (l >= 0 && !poredak.contains(l)) poredak << l;
    }
    if (poredak.isEmpty()) return false;

    m_vracam = true;
    // Stored columns fill the places from the left; the others are pushed behind them in model
    // order. Model A,B,C,D with C,A stored becomes C,A,B,D.
    for (int v = 0; v < poredak.size(); ++v) {
        const int l = poredak.at(v);
        if (h->visualIndex(l) != v) h->moveSection(h->visualIndex(l), v);
    }
    // Runs over the stored names and not over poredak, because the widths pair with the unfiltered
    // list. Zero, text that is no number and too large values leave the default.
    for (int i = 0; i < imena.size() && i < sirine.size(); ++i) {
        const int l = logicki(imena.at(i));
        bool ok = false;
        const int w = sirine.at(i).toInt(&ok);
        if (l >= 0 && ok && w > 0 && w <= kNajvecaSirina) h->resizeSection(l, w);
    }
    // A column the file does not know keeps its default.
    for (const int l : poredak)
        if (m_stupci.at(l).ponudjen) m_tablica->setColumnHidden(l, skriveni.contains(m_stupci.at(l).ime));
    m_vracam = false;

    const int s = logicki(sort);
    // The caller must enable sorting before vrati(), otherwise the stored sort is ignored. Any
    // direction other than "desc" counts as ascending.
    if (s >= 0 && m_tablica->isSortingEnabled()) {
        const Qt::SortOrder red = smjer == u"desc"_qs ? Qt::DescendingOrder : Qt::AscendingOrder;
        if (h->sortIndicatorSection() != s || h->sortIndicatorOrder() != red) h->setSortIndicator(s, red);
    }
    return true;
}

void IzgledTablice::obrisi(QSettings& ini, const QString& sekcija)
{
    // `sekcija` must not be empty: QSettings::remove() with an empty key clears the whole current
    // group.
    ini.remove(sekcija);
}

// ---------------------------------------------------------------- the filter

QString IzgledTablice::filterUTekst(const ServerModel::Filter& filter)
{
    // Kinds without entries are left out, so an empty filter gives {}. Example:
    // {"jednako":[["status",1]],"raspon":[["cijena",10,null]]}.
    QJsonObject o;
    QJsonArray jednako;
    for (const auto& [stupac, vrijednost] : filter.jednakosti())
        jednako.append(QJsonArray{stupac, vrijednost.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue::fromVariant(vrijednost)});
    if (!jednako.isEmpty()) o.insert(u"jednako"_qs, jednako);
    QJsonArray slicno;
    for (const auto& [stupac, uzorak] : filter.slicnosti()) slicno.append(QJsonArray{stupac, uzorak});
    if (!slicno.isEmpty()) o.insert(u"slicno"_qs, slicno);
    if (filter.imaKljuceve()) o.insert(u"kljucevi"_qs, QJsonArray::fromVariantList(filter.kljuceviFiltra()));
    QJsonArray ili;
    for (const auto& g : filter.iliGrupe()) {
        QJsonArray grupa;
        for (const auto& [stupac, uzorak] : g) grupa.append(QJsonArray{stupac, uzorak});
        ili.append(grupa);
    }
    if (!ili.isEmpty()) o.insert(u"ili"_qs, ili);
    QJsonArray rasponi;
    for (const auto& r : filter.rasponi())
        rasponi.append(QJsonArray{r.stupac, QJsonValue::fromVariant(r.od), QJsonValue::fromVariant(r.doVrijednosti)});
    if (!rasponi.isEmpty()) o.insert(u"raspon"_qs, rasponi);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<ServerModel::Filter> IzgledTablice::filterIzTeksta(const QString& tekst)
{
    // All or nothing: one malformed part rejects the whole text, since a partly read filter would
    // select other rows than the stored one. Absent kinds are fine, so {} gives an empty filter,
    // while empty text is a parse error.
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(tekst.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError || !d.isObject()) return std::nullopt;
    const QJsonObject o = d.object();
    ServerModel::Filter f;
    // Pairs of a column name and a value of the kind given.
    const auto parovi = [&o](const QString& kljuc, auto&& dodaj) {
        const QJsonValue v = o.value(kljuc);
        if (v.isUndefined()) return true;
        if (!v.isArray()) return false;
        for (const QJsonValue& par : v.toArray()) {
            const QJsonArray a = par.toArray();
            // toArray() gives an empty array for anything else, so reading `a` before the
            // isArray() check does no harm.
            if (!par.isArray() || a.size() != 2 || !a.at(0).isString() || a.at(0).toString().isEmpty()) return false;
            if (!dodaj(a.at(0).toString(), a.at(1))) return false;
        }
        return true;
    };
    const bool ok =
        parovi(u"jednako"_qs,
               [&f](const QString& s, const QJsonValue& v) {
                   if (v.isArray() || v.isObject()) return false;
                   // toVariant() would turn a JSON null into a variant holding nullptr; an empty
                   // QVariant is passed instead.
                   f.jednako(s, v.isNull() ? QVariant() : v.toVariant());
                   return true;
               })
        && parovi(u"slicno"_qs, [&f](const QString& s, const QJsonValue& v) {
               if (!v.isString()) return false;
               f.slicno(s, v.toString());
               return true;
           });
    if (!ok) return std::nullopt;
    if (const QJsonValue k = o.value(u"kljucevi"_qs); !k.isUndefined()) {
        if (!k.isArray()) return std::nullopt;
        QVariantList kljucevi;
        for (const QJsonValue& x : k.toArray()) {
            if (!x.isDouble() && !x.isString()) return std::nullopt;
            kljucevi << x.toVariant();
        }
        f.kljucevi(kljucevi);
    }
    if (const QJsonValue v = o.value(u"ili"_qs); !v.isUndefined()) {
        if (!v.isArray()) return std::nullopt;
        for (const QJsonValue& g : v.toArray()) {
            if (!g.isArray()) return std::nullopt;
            QList<QPair<QString, QString>> grupa;
            for (const QJsonValue& par : g.toArray()) {
                const QJsonArray a = par.toArray();
                if (a.size() != 2 || !a.at(0).isString() || a.at(0).toString().isEmpty() || !a.at(1).isString()) return std::nullopt;
                grupa.append({a.at(0).toString(), a.at(1).toString()});
            }
            f.iliSlicno(grupa);
        }
    }
    if (const QJsonValue v = o.value(u"raspon"_qs); !v.isUndefined()) {
        if (!v.isArray()) return std::nullopt;
        for (const QJsonValue& r : v.toArray()) {
            const QJsonArray a = r.toArray();
            if (a.size() != 3 || !a.at(0).isString() || a.at(0).toString().isEmpty()) return std::nullopt;
            // The limits are not checked for type; a null limit arrives as a null variant.
            f.raspon(a.at(0).toString(), a.at(1).toVariant(), a.at(2).toVariant());
        }
    }
    return f;
}

void IzgledTablice::spremiFilter(QSettings& ini, const QString& sekcija, const ServerModel::Filter& filter)
{
    ini.beginGroup(sekcija);
    // Without the key ucitajFilter() reports no filter, where a stored {} would come back as an
    // empty one.
    if (filter.isEmpty()) ini.remove(kFilter);
    else ini.setValue(kFilter, filterUTekst(filter));
    ini.endGroup();
}

std::optional<ServerModel::Filter> IzgledTablice::ucitajFilter(QSettings& ini, const QString& sekcija)
{
    if (ini.status() != QSettings::NoError) return std::nullopt;
    const QVariant v = ini.value(sekcija + u"/"_qs + kFilter);
    if (!v.isValid()) return std::nullopt;
    return filterIzTeksta(v.toString());
}

// ---------------------------------------------------------------- the chooser

IzborStupaca::IzborStupaca(const IzgledTablice& izgled, QWidget* parent) : QDialog(parent), m_izgled(izgled)
{
    setObjectName(u"IzborStupaca"_qs);
    setWindowTitle(u"Uredi izbor"_qs);
    popis = new QListWidget;
    popis->setObjectName(u"popis"_qs);
    const QTableView* t = izgled.tablica();
    const QHeaderView* h = t->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int l = h->logicalIndex(v);
        if (l < 0 || l >= izgled.stupci().size() || !izgled.stupci().at(l).ponudjen) continue;
        // A column without a caption goes by its tooltip.
        QString naslov = t->model()->headerData(l, Qt::Horizontal).toString();
        if (naslov.isEmpty()) naslov = t->model()->headerData(l, Qt::Horizontal, Qt::ToolTipRole).toString();
        auto* item = new QListWidgetItem(naslov, popis);
        // Rows follow the screen order and skip columns that are not offered, so a row number says
        // nothing about the column; the logical index travels with the item.
        item->setData(Qt::UserRole, l);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(h->isSectionHidden(l) ? Qt::Unchecked : Qt::Checked);
    }
    auto* gumbi = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    gumbi->button(QDialogButtonBox::Ok)->setText(u"U redu"_qs);
    gumbi->button(QDialogButtonBox::Cancel)->setText(u"Odustani"_qs);
    connect(gumbi, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(gumbi, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this, &IzborStupaca::primijeni);
    auto* l = new QVBoxLayout(this);
    l->addWidget(popis, 1);
    l->addWidget(gumbi);
    resize(320, 480);
}

// Changes only the view; storing the choice takes a call of spremi(). The dialog holds `izgled` by
// reference, so that object must outlive it.
void IzborStupaca::primijeni()
{
    QTableView* t = m_izgled.tablica();
    for (int i = 0; i < popis->count(); ++i) {
        const QListWidgetItem* item = popis->item(i);
        t->setColumnHidden(item->data(Qt::UserRole).toInt(), item->checkState() != Qt::Checked);
    }
}

}  // namespace ui
