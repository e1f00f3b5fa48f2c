/*
 * Serves the rows of an SQL list to Qt views page by page, with the statements run in one worker
 * thread. A change of filter, sort or condition goes through promjena to pokreni, which starts a
 * new generation and asks for the count and the first page; data asks for further pages as views
 * touch them. Answers return queued to the model's thread, and those of an older generation are
 * dropped. Selection reads, commands and searches share the worker's queue, so they run in the
 * order they were asked for. m_naCekanju counts open requests, and mirno is emitted when it falls
 * to zero.
 */
#include "ui/ServerModel.h"

#include "db/Connection.h"
#include "db/Errors.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <limits>

namespace ui {

// A null value is allowed: where turns it into IS NULL. Column names are checked later, in
// postaviFilter.
ServerModel::Filter& ServerModel::Filter::jednako(const QString& stupac, const QVariant& vrijednost)
{
    m_jednako.append({stupac, vrijednost});
    return *this;
}

// A second call replaces the first list. An empty list is still a condition: it is written as []
// and matches no row, unlike a filter on which this was not called. Keys 3, 17 and 42 become
// [3,17,42].
ServerModel::Filter& ServerModel::Filter::kljucevi(const QVariantList& kljucevi)
{
    m_kljucevi = kljucevi;
    m_imaKljuceve = true;
    // Whole numbers are written straight; any other key goes through the JSON writer.
    const bool brojevi = std::all_of(kljucevi.cbegin(), kljucevi.cend(), [](const QVariant& k) {
        const int t = k.typeId();
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong;
    });
    if (brojevi) {
        m_kljuceviJson.clear();
        m_kljuceviJson.reserve(kljucevi.size() * 8 + 2);
        m_kljuceviJson += u'[';
        for (qsizetype i = 0; i < kljucevi.size(); ++i) {
            if (i) m_kljuceviJson += u',';
            m_kljuceviJson += QString::number(kljucevi.at(i).toLongLong());
        }
        m_kljuceviJson += u']';
    } else {
        m_kljuceviJson = QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(kljucevi)).toJson(QJsonDocument::Compact));
    }
    return *this;
}

// The pattern is used as given, so % and _ in it are wildcards unless a backslash stands before
// them; pocinje escapes plain text first.
ServerModel::Filter& ServerModel::Filter::slicno(const QString& stupac, const QString& uzorak)
{
    m_slicno.append({stupac, uzorak});
    return *this;
}

// The range takes in its start but not its end, so ranges that meet at a value do not share it. A
// null bound leaves that side open.
ServerModel::Filter& ServerModel::Filter::raspon(const QString& stupac, const QVariant& od, const QVariant& doVrijednosti)
{
    m_raspon.append({stupac, od, doVrijednosti});
    return *this;
}

ServerModel::Filter& ServerModel::Filter::iliSlicno(const QList<QPair<QString, QString>>& uvjeti)
{
    // An empty group would put () into the statement, which is not valid SQL.
    if (!uvjeti.isEmpty()) m_ili.append(uvjeti);
    return *this;
}

namespace {

// A LIKE pattern (escape "\\") of the rows that start with the text, each character of it literal.
QString uzorakPocetka(const QString& tekst)
{
    QString t = tekst;
    // The backslash goes first, or those added for the other characters would be doubled. The text
    // 50%_a becomes 50\%\_a, followed by the closing %. The bracket is a wildcard in SQL Server's
    // LIKE.
    t.replace(u'\\', u"\\\\"_qs).replace(u'%', u"\\%"_qs).replace(u'_', u"\\_"_qs).replace(u'[', u"\\["_qs);
    return t + u'%';
}

}  // namespace

ServerModel::Filter& ServerModel::Filter::pocinje(const QString& stupac, const QString& tekst)
{
    return slicno(stupac, uzorakPocetka(tekst));
}

// Opens the connection at first use, and must therefore be called in the worker thread. The flag
// is set after open returns, so an open that throws is tried again by the next request.
db::Connection& ServerModel::RadnikVeza::otvorena()
{
    if (!otvorenaOvdje) {
        veza->open(params);
        otvorenaOvdje = true;
    }
    return *veza;
}

void ServerModel::RadnikVeza::zatvori()
{
    if (otvorenaOvdje) veza->close();
    otvorenaOvdje = false;
}

ServerModel::ServerModel(db::Connection& veza, const QString& odabir, const QString& izvor, const QString& kljuc,
                         const QList<Stupac>& stupci, const QString& uvjet, QObject* parent)
    : QAbstractTableModel(parent), m_veza(veza), m_odabir(odabir), m_izvor(izvor), m_kljuc(kljuc), m_stupci(stupci),
      m_uvjet(uvjet), m_trenutna(std::make_shared<std::atomic<quint64>>(0))
{
    // An empty title or expression falls back to the column's name, so the code that builds
    // statements can use izraz without checking it.
    for (int i = 0; i < m_stupci.size(); ++i) {
        Stupac& s = m_stupci[i];
        if (s.naslov.isEmpty()) s.naslov = s.ime;
        if (s.izraz.isEmpty()) s.izraz = s.ime;
        // The first of a name counts; the name as declared and in lower case.
        if (!m_poImenu.contains(s.ime.toLower())) {
            m_poImenu.insert(s.ime.toLower(), i);
            m_poImenu.insert(s.ime, i);
        }
    }
    // The connection is opened again in the worker thread, which alone uses it from then on
    // (an ODBC connection belongs to the thread that opened it).
    m_radnikVeza = std::make_shared<RadnikVeza>();
    m_radnikVeza->veza = &veza;
    m_radnikVeza->params = veza.params();
    m_bilaOtvorena = veza.isOpen();
    if (m_bilaOtvorena) veza.close();
    m_nit = new QThread(this);
    m_nit->setObjectName(QStringLiteral("ServerModel-%1").arg(veza.name()));
    // Made without a parent, since Qt does not move an object that has one to another thread; the
    // destructor deletes it.
    m_radnik = new QObject;
    m_radnik->moveToThread(m_nit);
    m_nit->start();
}

ServerModel::~ServerModel()
{
    // Requests still queued are skipped; the one running ends first.
    m_trenutna->store(std::numeric_limits<quint64>::max());
    const auto rv = m_radnikVeza;
    // This waits behind everything already queued, so no worker step that uses this model is left
    // when its members go. Work given to izvrsiNadOdabirom and uPozadini does not look at
    // m_trenutna and still runs before the call returns. The connection is closed in the thread
    // that opened it.
    QMetaObject::invokeMethod(m_radnik, [rv] { rv->zatvori(); }, Qt::BlockingQueuedConnection);
    m_nit->quit();
    m_nit->wait();
    // Deleted after the thread has ended, when nothing can be running in it.
    delete m_radnik;
    // Left as it was found.
    if (m_bilaOtvorena) {
        // A failed reopening stays quiet, because an exception leaving a destructor would end the
        // program.
        try {
            m_veza.open(m_radnikVeza->params);
        } catch (const db::DbError&) {
        }
    }
}

int ServerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_broj;
}

int ServerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_stupci.size());
}

// Gives null for a row outside the list, on a page not held, or past the end of a short page. If a
// page held 100 rows, row 250 would be place 50 of page 2. The pointer leads into the page cache,
// so it must not be kept past a reset or the arrival of another page.
const db::Row* ServerModel::redak(int row) const
{
    if (row < 0 || row >= m_broj) return nullptr;
    const auto it = m_stranice.find(row / kVelicinaStranice);
    if (it == m_stranice.end()) return nullptr;
    const int i = row % kVelicinaStranice;
    return i < it->redovi.size() ? &it->redovi.at(i) : nullptr;
}

QVariant ServerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const int stranica = index.row() / kVelicinaStranice;
    const db::Row* r = redak(index.row());
    // A row not held yet shows empty and its page is asked for; dataChanged from stiglaStranica
    // makes the view ask again.
    if (!r) {
        trazi(stranica);
        return {};
    }
    // The stamp marks the page as just used, so that stiglaStranica throws out pages that have
    // gone unread for longer.
    m_stranice[stranica].koristena = ++m_sat;
    // The result's columns may stand in another order than the model's; -1 means the result has no
    // such column.
    const int i = m_indeksi.value(index.column(), -1);
    return i >= 0 ? r->value(i) : QVariant();
}

QVariant ServerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_stupci.size())
        return m_stupci.at(section).naslov;
    return QAbstractTableModel::headerData(section, orientation, role);
}

int ServerModel::indeksStupca(const QString& ime) const
{
    // Asked for every cell a view paints (its colours read other columns): a look-up, not a search.
    if (const auto it = m_poImenu.constFind(ime); it != m_poImenu.cend()) return *it;
    if (const auto it = m_poImenu.constFind(ime.toLower()); it != m_poImenu.cend()) return *it;
    throw db::DbError(QStringLiteral("Stupac %1 nije na popisu.").arg(ime));
}

// A negative column returns to the order by key, where orderBy ignores the direction. A column
// past the end is ignored without a reload.
void ServerModel::sort(int column, Qt::SortOrder order)
{
    if (column >= int(m_stupci.size())) return;
    m_sortStupac = column < 0 ? -1 : column;
    m_sortSmjer = order;
    promjena();
}

void ServerModel::postaviSort(const QString& stupac, Qt::SortOrder order)
{
    sort(indeksStupca(stupac), order);
}

void ServerModel::postaviFilter(const Filter& filter)
{
    // An unknown column throws here, before m_filter is replaced, so the old filter stays in force
    // and where can later look up each name.
    for (const auto& j : filter.m_jednako) indeksStupca(j.first);
    for (const auto& s : filter.m_slicno) indeksStupca(s.first);
    for (const auto& r : filter.m_raspon) indeksStupca(r.stupac);
    for (const auto& g : filter.m_ili)
        for (const auto& s : g) indeksStupca(s.first);
    m_filter = filter;
    promjena();
}

void ServerModel::ocistiFilter()
{
    m_filter = Filter();
    promjena();
}

void ServerModel::ukljuciUvjet(bool ukljucen)
{
    if (m_uvjetUkljucen == ukljucen) return;
    m_uvjetUkljucen = ukljucen;
    promjena();
}

// Groups changes into one reload. Calls may nest: a filter and a sort set between the outermost
// pocniIzmjene and zavrsiIzmjene cause one count, started when the counter is back at 0, and none
// if nothing was changed.
void ServerModel::pocniIzmjene()
{
    ++m_izmjene;
}

void ServerModel::zavrsiIzmjene()
{
    if (m_izmjene > 0 && --m_izmjene == 0 && m_promijenjeno) pokreni();
}

void ServerModel::osvjezi()
{
    promjena();
}

void ServerModel::promjena()
{
    if (m_izmjene > 0) {
        m_promijenjeno = true;
        return;
    }
    pokreni();
}

// Builds the conditions and appends their values in the same order, because the question marks are
// matched by position. An equality of A with 5 and a range of B from 10 give WHERE A = ? AND B >=
// ? with the values 5 and 10. With no condition it returns an empty string, which callers test
// before adding their own.
QString ServerModel::where(QVariantList& params) const
{
    QStringList uvjeti;
    // The fixed condition goes in without parentheses, so one with an OR at its top level must
    // bring its own.
    if (m_uvjetUkljucen && !m_uvjet.isEmpty()) uvjeti << m_uvjet;
    for (const auto& j : m_filter.m_jednako) {
        const QString& izraz = m_stupci.at(indeksStupca(j.first)).izraz;
        // In SQL a comparison with = NULL is not true for any row.
        if (j.second.isNull()) {
            uvjeti << izraz + u" IS NULL"_qs;
        } else {
            uvjeti << izraz + u" = ?"_qs;
            params << j.second;
        }
    }
    if (m_filter.m_imaKljuceve) {
        // The whole list as one bound JSON array, however long it is.
        const QString kljuc = izrazKljuca();
        uvjeti << kljuc
                      + (m_veza.dialect().isSqlServer() ? u" IN (SELECT [value] FROM OPENJSON(?))"_qs
                                                        : u" IN (SELECT value FROM json_each(?))"_qs);
        params << m_filter.m_kljuceviJson;
    }
    for (const auto& s : m_filter.m_slicno) {
        uvjeti << m_stupci.at(indeksStupca(s.first)).izraz + u" LIKE ? ESCAPE '\\'"_qs;
        params << s.second;
    }
    for (const auto& r : m_filter.m_raspon) {
        const QString& izraz = m_stupci.at(indeksStupca(r.stupac)).izraz;
        if (!r.od.isNull()) {
            uvjeti << izraz + u" >= ?"_qs;
            params << r.od;
        }
        if (!r.doVrijednosti.isNull()) {
            uvjeti << izraz + u" < ?"_qs;
            params << r.doVrijednosti;
        }
    }
    for (const auto& g : m_filter.m_ili) {
        QStringList ili;
        for (const auto& s : g) {
            ili << m_stupci.at(indeksStupca(s.first)).izraz + u" LIKE ? ESCAPE '\\'"_qs;
            params << s.second;
        }
        // AND binds tighter than OR, so without the parentheses the group would mix with the other
        // conditions.
        uvjeti << u"("_qs + ili.join(u" OR "_qs) + u")"_qs;
    }
    return uvjeti.isEmpty() ? QString() : u" WHERE "_qs + uvjeti.join(u" AND "_qs);
}

// Gives the key column's expression when the key is among the columns, for example t.id for a
// column named id, and otherwise the key's name itself.
QString ServerModel::izrazKljuca() const
{
    for (const Stupac& s : m_stupci)
        if (s.ime.compare(m_kljuc, Qt::CaseInsensitive) == 0) return s.izraz;
    return m_kljuc;
}

QString ServerModel::orderBy() const
{
    const QString kljuc = izrazKljuca();
    const QString smjer = m_sortSmjer == Qt::DescendingOrder ? u" DESC"_qs : u" ASC"_qs;
    if (m_sortStupac < 0) return kljuc + u" ASC"_qs;
    const QString& izraz = m_stupci.at(m_sortStupac).izraz;
    // The key must not be named twice: SQL Server refuses a column repeated in ORDER BY.
    if (izraz == kljuc) return kljuc + smjer;
    // The key after the sort column keeps equal values in one order from page to page.
    return izraz + smjer + u", "_qs + kljuc + u" ASC"_qs;
}

// Sets a smaller source for statements that need the main table alone, and starts no reload. Joins
// in m_izvor must neither drop nor repeat main rows, or counts would differ between the two
// sources. The fixed condition is used on both, so it must be valid on both.
void ServerModel::postaviIzvorBroja(const QString& izvor, const QString& prefiks)
{
    m_izvorBroja = izvor;
    m_prefiksBroja = prefiks;
}

// True when the key and every filtered column have expressions that start with the prefix. With
// the prefix a. the expression a.naziv passes and b.naziv does not. The sort column matters where
// rows are ordered, so the plain count passes false.
bool ServerModel::samoGlavna(bool iSort) const
{
    const auto glavni = [this](const QString& stupac) { return m_stupci.at(indeksStupca(stupac)).izraz.startsWith(m_prefiksBroja); };
    bool da = !m_izvorBroja.isEmpty() && izrazKljuca().startsWith(m_prefiksBroja);
    for (const auto& j : m_filter.m_jednako) da = da && glavni(j.first);
    for (const auto& l : m_filter.m_slicno) da = da && glavni(l.first);
    for (const auto& r : m_filter.m_raspon) da = da && glavni(r.stupac);
    for (const auto& g : m_filter.m_ili)
        for (const auto& l : g) da = da && glavni(l.first);
    if (iSort && m_sortStupac >= 0) da = da && m_stupci.at(m_sortStupac).izraz.startsWith(m_prefiksBroja);
    return da;
}

QString ServerModel::upitBroja(QVariantList* params) const
{
    QVariantList p;
    const QString sql = u"SELECT COUNT(*) FROM "_qs + (samoGlavna(false) ? m_izvorBroja : m_izvor) + where(p);
    if (params) *params = p;
    return sql;
}

QString ServerModel::upitStranice(int stranica, QVariantList* params) const
{
    QVariantList p;
    // Multiplied in 64 bits, since a page far down could overflow an int.
    const qint64 od = qint64(stranica) * kVelicinaStranice;
    QString sql;
    if (samoGlavna(true)) {
        // The page's keys first, on the main table alone, then the joins for those rows only:
        // a page far down the list does not join every row before it.
        const QString kljuc = izrazKljuca();
        const QString kljucevi =
            m_veza.dialect().page(u"SELECT "_qs + kljuc + u" FROM "_qs + m_izvorBroja + where(p), orderBy(), od, kVelicinaStranice, p);
        // The order is given again outside, because IN does not keep the order of the inner
        // statement. The filter stays inside, so its values are bound once.
        sql = u"SELECT "_qs + m_odabir + u" FROM "_qs + m_izvor + u" WHERE "_qs + kljuc + u" IN ("_qs + kljucevi + u") ORDER BY "_qs
              + orderBy();
    } else {
        sql = m_veza.dialect().page(u"SELECT "_qs + m_odabir + u" FROM "_qs + m_izvor + where(p), orderBy(), od, kVelicinaStranice, p);
    }
    if (params) *params = p;
    return sql;
}

// Uses the conditions and order of the pages, so place n of the result is row od + n of the list.
// snimiOdabir relies on this when it compares keys by place.
QString ServerModel::upitKljuceva(qint64 od, qint64 broj, QVariantList* params) const
{
    QVariantList p;
    const QString kljuc = izrazKljuca();
    const QString sql =
        m_veza.dialect().page(u"SELECT "_qs + kljuc + u" FROM "_qs + (samoGlavna(true) ? m_izvorBroja : m_izvor) + where(p), orderBy(), od, int(broj), p);
    if (params) *params = p;
    return sql;
}

// Rows that share a page cause one request, because trazi remembers what it asked for.
void ServerModel::ucitajRedove(const QList<int>& redovi) const
{
    for (int row : redovi)
        if (row >= 0 && row < m_broj && !redak(row)) trazi(row / kVelicinaStranice);
}

// poznati is false both while the worker is still reading and after a failure; greska tells the
// two apart. An empty list with poznati true means that nothing was selected. The lock is needed
// because the worker fills these members.
QVariantList ServerModel::Odabir::kljucevi(bool* poznati) const
{
    QMutexLocker l(&m_mutex);
    const bool da = m_poznati && m_greska.isEmpty();
    if (poznati) *poznati = da;
    return da ? m_kljucevi : QVariantList();
}

QString ServerModel::Odabir::greska() const
{
    QMutexLocker l(&m_mutex);
    return m_greska;
}

// Called in the model's thread, which owns the counter. The given function must end by posting
// gotovZahtjev back, or mirno would not come and cekaj would run to its time limit; it must also
// catch its own exceptions.
void ServerModel::uRadnika(std::function<void()> fn)
{
    ++m_naCekanju;
    QMetaObject::invokeMethod(m_radnik, std::move(fn), Qt::QueuedConnection);
}

namespace {

QString porukaIznimke(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const db::DbError*>(&e)) return d->message();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

// Names the selected rows by key. When the pages hold everything the result is ready on return;
// otherwise it is filled later by the worker, and a command queued after it finds it done. Ranges
// are cut to the rows of the list, and those wholly outside are skipped.
ServerModel::OdabirPtr ServerModel::snimiOdabir(const QList<QPair<int, int>>& rasponi)
{
    // Each range is taken from the pages when they hold it whole, else read as one statement and
    // checked against the rows that were loaded.
    struct Dio {
        QVariantList kljucevi;                    // loaded
        QString sql;                              // else this reads them
        QVariantList params;
        QList<QPair<int, QVariant>> vidjeni;      // (place in the range, key) of its loaded rows
    };
    auto odabir = std::make_shared<Odabir>();
    QList<Dio> dijelovi;
    bool citati = false;
    for (const auto& [prvi, zadnji] : rasponi) {
        const int a = std::max(prvi, 0), b = std::min(zadnji, m_broj - 1);
        if (a > b) continue;
        odabir->m_brojRedova += b - a + 1;
        Dio d;
        // Until a page has arrived the key's place in a row is unknown, so the keys must be read.
        bool sve = m_indeksKljuca >= 0;
        // Page by page: a range of a million rows is not walked row by row here.
        for (int st = a / kVelicinaStranice; st <= b / kVelicinaStranice; ++st) {
            const auto it = m_stranice.constFind(st);
            // The part of the range on this page. With pages of 100 rows, 150 to 320 would split
            // into 150 to 199, 200 to 299 and 300 to 320.
            const int od = std::max(a, st * kVelicinaStranice), doo = std::min(b, (st + 1) * kVelicinaStranice - 1);
            if (it == m_stranice.cend() || m_indeksKljuca < 0 || it->redovi.size() <= doo - st * kVelicinaStranice) {
                sve = false;
                continue;
            }
            for (int row = od; row <= doo; ++row) {
                const QVariant k = it->redovi.at(row - st * kVelicinaStranice).value(m_indeksKljuca);
                d.kljucevi << k;
                // The place is counted from the start of the range, where the key must turn up
                // again if the range is read from the database.
                d.vidjeni.append({row - a, k});
            }
        }
        if (!sve) {
            // One statement reads the range whole, so the keys gathered from its loaded pages
            // would come twice. They stay in vidjeni for the comparison.
            d.kljucevi.clear();
            d.sql = upitKljuceva(a, qint64(b) - a + 1, &d.params);
            citati = true;
        } else {
            d.vidjeni.clear();
        }
        dijelovi << d;
    }
    if (!citati) {
        // No lock is taken, as no other thread knows this object yet.
        for (const Dio& d : std::as_const(dijelovi)) odabir->m_kljucevi << d.kljucevi;
        odabir->m_poznati = true;
        return odabir;
    }
    QVariantList pb;
    const QString brojSql = upitBroja(&pb);
    const int broj = m_broj;
    const QString promjena = m_porukaPromjene;
    // A weak pointer, so a selection already replaced and released by its holders is not read for
    // nothing.
    std::weak_ptr<Odabir> slab = odabir;
    const auto veza = m_radnikVeza;
    uRadnika([this, veza, slab, dijelovi, brojSql, pb, broj, promjena] {
        if (auto o = slab.lock()) {
            QVariantList kljucevi;
            QString greska;
            try {
                db::Connection& c = veza->otvorena();
                for (const Dio& d : dijelovi) {
                    if (d.sql.isEmpty()) {
                        kljucevi << d.kljucevi;
                        continue;
                    }
                    const qsizetype pocetak = kljucevi.size();
                    const db::ResultSet rs = c.query(d.sql, d.params);
                    kljucevi.reserve(kljucevi.size() + rs.size());
                    for (int r = 0; r < rs.size(); ++r) kljucevi.append(rs.value(r, 0));
                    // A loaded row must still have its key at its place. If a row was inserted
                    // above it on the server, a different key stands there and the snapshot fails
                    // instead of naming rows the user did not see.
                    for (const auto& [mjesto, k] : d.vidjeni)
                        if (pocetak + mjesto >= kljucevi.size() || kljucevi.at(pocetak + mjesto) != k) greska = promjena;
                }
                // Comparing the count as well catches rows added to or removed from the list where
                // no loaded row shows it.
                if (greska.isEmpty() && c.scalar(brojSql, pb).toLongLong() != broj) greska = promjena;
            } catch (const std::exception& e) {
                greska = porukaIznimke(e);
            }
            QMutexLocker l(&o->m_mutex);
            o->m_greska = greska;
            if (greska.isEmpty()) o->m_kljucevi = std::move(kljucevi);
            // Set after a failure too, so a waiting reader can tell a failed read from one still
            // to come. The keys then stay empty.
            o->m_poznati = true;
        }
        // Posted even when the selection was gone, since the request was counted.
        QMetaObject::invokeMethod(this, [this] { gotovZahtjev(); }, Qt::QueuedConnection);
    });
    return odabir;
}

// Runs posao in the worker thread with the selection's keys, then gotovo in the model's thread
// with the result and an error text. posao must not touch widgets or the model. It is not called
// when the selection's read failed; gotovo then gets that message.
void ServerModel::izvrsiNadOdabirom(const OdabirPtr& odabir, Posao posao, QObject* kontekst, Gotovo gotovo)
{
    const auto veza = m_radnikVeza;
    QPointer<QObject> ctx(kontekst);
    const OdabirPtr o = odabir ? odabir : std::make_shared<Odabir>();
    // A null selection counts as known and empty; otherwise the worker would take it for one whose
    // read is missing and report a change.
    if (!odabir) o->m_poznati = true;
    uRadnika([this, veza, o, posao = std::move(posao), ctx, gotovo = std::move(gotovo), promjena = m_porukaPromjene] {
        QVariantList kljucevi;
        QVariant rezultat;
        QString greska;
        {
            // The read was queued before this: it is done.
            QMutexLocker l(&o->m_mutex);
            greska = o->m_poznati ? o->m_greska : promjena;
            if (greska.isEmpty()) kljucevi = o->m_kljucevi;
        }
        if (greska.isEmpty()) {
            try {
                rezultat = posao(veza->otvorena(), kljucevi);
            } catch (const std::exception& e) {
                greska = porukaIznimke(e);
            }
        }
        if (!greska.isEmpty()) rezultat = QVariant();
        QMetaObject::invokeMethod(this, [this, ctx, gotovo, rezultat, kljucevi = std::move(kljucevi), greska] {
            // With a null context, or one destroyed meanwhile, gotovo is not called although the
            // work was done. The request is counted off afterwards, so mirno does not come before
            // gotovo has finished, nor between it and a request it starts.
            if (ctx && gotovo) gotovo(rezultat, kljucevi, greska);
            gotovZahtjev();
        }, Qt::QueuedConnection);
    });
}

// Like izvrsiNadOdabirom but without keys: posao runs in the worker, gotovo in the model's thread
// while kontekst exists.
void ServerModel::uPozadini(std::function<QVariant(db::Connection&)> posao, QObject* kontekst,
                            std::function<void(const QVariant&, const QString&)> gotovo)
{
    const auto veza = m_radnikVeza;
    QPointer<QObject> ctx(kontekst);
    uRadnika([this, veza, posao = std::move(posao), ctx, gotovo = std::move(gotovo)] {
        QVariant rezultat;
        QString greska;
        try {
            rezultat = posao(veza->otvorena());
        } catch (const std::exception& e) {
            greska = porukaIznimke(e);
        }
        QMetaObject::invokeMethod(this, [this, ctx, gotovo, rezultat, greska] {
            if (ctx && gotovo) gotovo(rezultat, greska);
            gotovZahtjev();
        }, Qt::QueuedConnection);
    });
}

QString ServerModel::izrazSorta() const
{
    return m_sortStupac < 0 ? izrazKljuca() : m_stupci.at(m_sortStupac).izraz;
}

// Splits the rows before or after a given row into conditions that do not overlap. For a row with
// sort value 20 and key 7, sorted upwards, the rows before it are those with a null value, those
// below 20, and those equal to 20 with a key below 7. nula says that the row's own sort value is
// null; ukljucivo adds the row itself to those after it.
QList<ServerModel::Predlozak> ServerModel::dijeloviPolozaja(bool prije, bool nula, bool ukljucivo) const
{
    const QString kljuc = izrazKljuca();
    const QString sort = izrazSorta();
    const bool silazno = m_sortStupac >= 0 && m_sortSmjer == Qt::DescendingOrder;
    // A condition and its values: 'v' the row's sort value, 'k' its key.
    const auto dio = [](const QString& uvjet, const char* vrijednosti) {
        Predlozak d;
        d.sql = uvjet;
        // The letters stand in the order of the question marks: vk notes place 0 for the sort
        // value and place 1 for the key. The values themselves are put in later by postavi.
        for (const char* c = vrijednosti; *c; ++c) {
            (*c == 'v' ? d.v : d.k) << int(d.params.size());
            d.params << QVariant();
        }
        return d;
    };
    const QString kljucPoslije = ukljucivo ? u" >= ?"_qs : u" > ?"_qs;
    // Keys alone decide the order here, so one comparison does it and no nulls need a part of
    // their own.
    if (sort == kljuc) {
        if (!silazno) return {dio(kljuc + (prije ? u" < ?"_qs : kljucPoslije), "k")};
        return {dio(kljuc + (prije ? u" > ?"_qs : (ukljucivo ? u" <= ?"_qs : u" < ?"_qs)), "k")};
    }
    // Each part reads one range of an index on the sort column; the parts follow the list's order.
    // Nulls come first going up and last going down, on both databases; the key goes up after.
    const QString nule = sort + u" IS NULL"_qs, nisuNule = sort + u" IS NOT NULL"_qs;
    const QString nuleDoKljuca = nule + u" AND "_qs + kljuc + u" < ?"_qs;
    const QString nuleOdKljuca = nule + u" AND "_qs + kljuc + kljucPoslije;
    // A row's place among equal sort values is its key's; each part counts or finds by one range.
    const QString manje = sort + (silazno ? u" > ?"_qs : u" < ?"_qs), vece = sort + (silazno ? u" < ?"_qs : u" > ?"_qs);
    const QString jednakoDoKljuca = sort + u" = ? AND "_qs + kljuc + u" < ?"_qs;
    const QString jednakoOdKljuca = sort + u" = ? AND "_qs + kljuc + kljucPoslije;
    if (!silazno) {
        // Going up, a null row has before it just the nulls with smaller keys; after it come the
        // remaining nulls and then the rows that have a value.
        if (nula) return prije ? QList<Predlozak>{dio(nuleDoKljuca, "k")} : QList<Predlozak>{dio(nuleOdKljuca, "k"), dio(nisuNule, "")};
        return prije ? QList<Predlozak>{dio(nule, ""), dio(manje, "v"), dio(jednakoDoKljuca, "vk")}
                     : QList<Predlozak>{dio(jednakoOdKljuca, "vk"), dio(vece, "v")};
    }
    // Going down, the rows with a value come before the nulls, so here they belong to the part
    // before a null row.
    if (nula) return prije ? QList<Predlozak>{dio(nisuNule, ""), dio(nuleDoKljuca, "k")} : QList<Predlozak>{dio(nuleOdKljuca, "k")};
    return prije ? QList<Predlozak>{dio(manje, "v"), dio(jednakoDoKljuca, "vk")}
                 : QList<Predlozak>{dio(jednakoOdKljuca, "vk"), dio(vece, "v"), dio(nule, "")};
}

// One value may fill several places, as the same row is compared in more than one part. This needs
// nothing from the model, so the worker can do it on its own copy.
void ServerModel::Predlozak::postavi(const QVariant& vrijednost, const QVariant& kljuc)
{
    for (int i : std::as_const(v)) params[i] = vrijednost;
    for (int i : std::as_const(k)) params[i] = kljuc;
}

// Appends `d` (its values after `params`), the places of its values moved with it.
void ServerModel::Predlozak::dodaj(const Predlozak& d)
{
    // If three values are already held, place 0 of d becomes place 3.
    const int pomak = int(params.size());
    params << d.params;
    for (int i : d.v) v << pomak + i;
    for (int i : d.k) k << pomak + i;
}

// Builds a search for the text at the start of a column that begins at the current row and goes
// round to the top. Each branch finds one row at most, and n ranks the branches. The statement
// returns the found row's key and sort value, from which predlozakPolozaja can count its row
// number.
ServerModel::Predlozak ServerModel::predlozakPocetka(int stupac, const QString& tekst, bool odTekuceg, bool nula, bool ukljucivo) const
{
    const QString uzorak = uzorakPocetka(tekst);
    const bool glavna = samoGlavna(true) && m_stupci.at(stupac).izraz.startsWith(m_prefiksBroja);
    const QString izvor = glavna ? m_izvorBroja : m_izvor;
    // The first match in each part after the current row (n = 0, 1), else the first from the top
    // (the last n): one statement, each part one range of an index.
    Predlozak out;
    QStringList grane;
    const auto grana = [&](int n, const Predlozak* dio) {
        Predlozak g;
        QString w = where(g.params);
        w += (w.isEmpty() ? u" WHERE "_qs : u" AND "_qs) + m_stupci.at(stupac).izraz + u" LIKE ? ESCAPE '\\'"_qs;
        g.params << uzorak;
        if (dio) {
            w += u" AND "_qs + dio->sql;
            g.dodaj(*dio);
        }
        // The bounds given by page are added after the conditions' values, which keeps the values
        // in the order of their question marks.
        QVariantList granice;
        const QString upit = m_veza.dialect().page(u"SELECT %1 AS n, "_qs.arg(n) + izrazKljuca() + u" AS k, "_qs + izrazSorta()
                                                       + u" AS s FROM "_qs + izvor + w,
                                                   orderBy(), 0, 1, granice);
        g.params << granice;
        // The wrapping is needed because a branch of UNION ALL cannot carry its own ORDER BY and
        // limit directly.
        grane << u"SELECT * FROM ("_qs + upit + u") g%1"_qs.arg(n);
        out.dodaj(g);
    };
    if (!odTekuceg) {
        grana(0, nullptr);
        // Without a current row there is a single branch, so its SELECT * FROM is cut off and
        // replaced by one that names k and s.
        out.sql = u"SELECT k, s FROM "_qs + grane.first().mid(QStringLiteral("SELECT * FROM ").size());
        return out;
    }
    const QList<Predlozak> dijelovi = dijeloviPolozaja(false, nula, ukljucivo);
    for (int i = 0; i < dijelovi.size(); ++i) grana(i, &dijelovi.at(i));
    // The last branch has no position condition and covers the whole list. It counts only when
    // nothing matches further down: with two parts the branches are 0, 1 and 2, and the lowest
    // that found a row wins.
    grana(int(dijelovi.size()), nullptr);
    const QString sve = grane.join(u" UNION ALL "_qs);
    out.sql = m_veza.dialect().isSqlServer() ? u"SELECT TOP 1 k, s FROM ("_qs + sve + u") u ORDER BY n"_qs
                                             : u"SELECT k, s FROM ("_qs + sve + u") u ORDER BY n LIMIT 1"_qs;
    return out;
}

// Counts the rows before a given one, which is its row number from 0. Going up, with 3 nulls, 10
// smaller values and 2 equal values with smaller keys, the parts add up to 15, so the row is
// number 15.
ServerModel::Predlozak ServerModel::predlozakPolozaja(bool nula) const
{
    // One count per part, added up: each counts one range of an index.
    const QString izvor = samoGlavna(true) ? m_izvorBroja : m_izvor;
    Predlozak out;
    QStringList brojevi;
    for (const Predlozak& d : dijeloviPolozaja(true, nula, true)) {
        Predlozak b;
        QString w = where(b.params);
        w += (w.isEmpty() ? u" WHERE "_qs : u" AND "_qs) + d.sql;
        b.dodaj(d);
        brojevi << u"SELECT COUNT(*) FROM "_qs + izvor + w;
        out.dodaj(b);
    }
    out.sql = brojevi.size() == 1 ? brojevi.first() : u"SELECT ("_qs + brojevi.join(u") + ("_qs) + u") AS Broj"_qs;
    return out;
}

QString ServerModel::upitPocetka(int stupac, const QString& tekst, const QVariant& vrijednost, const QVariant& kljuc,
                                 bool ukljucivo, QVariantList* params) const
{
    // An invalid key means no current row, so the search starts at the top. A null value needs the
    // null conditions only when the list is not sorted by key alone.
    Predlozak p = predlozakPocetka(stupac, tekst, kljuc.isValid(), vrijednost.isNull() && izrazSorta() != izrazKljuca(), ukljucivo);
    p.postavi(vrijednost, kljuc);
    if (params) *params = p.params;
    return p.sql;
}

// The given expressions are not examined by samoGlavna, so they must be valid on both sources.
QString ServerModel::upitZbirova(const QStringList& izrazi, QVariantList* params) const
{
    QVariantList p;
    // On the main table alone when the conditions allow it, as the count.
    const QString sql = u"SELECT "_qs + izrazi.join(u", "_qs) + u" FROM "_qs + (samoGlavna(false) ? m_izvorBroja : m_izvor) + where(p);
    if (params) *params = p;
    return sql;
}

QString ServerModel::upitSvih(QVariantList* params) const
{
    QVariantList p;
    const QString sql = u"SELECT "_qs + m_odabir + u" FROM "_qs + m_izvor + where(p) + u" ORDER BY "_qs + orderBy();
    if (params) *params = p;
    return sql;
}

QString ServerModel::upitPolozaja(const QVariant& vrijednost, const QVariant& kljuc, QVariantList* params) const
{
    Predlozak p = predlozakPolozaja(vrijednost.isNull() && izrazSorta() != izrazKljuca());
    p.postavi(vrijednost, kljuc);
    if (params) *params = p.params;
    return p.sql;
}

// Reads the sort value of the row with this key under the present filter. No result means that the
// row is not on the list, which differs from a row whose sort value is null.
QString ServerModel::upitReda(const QVariant& kljuc, QVariantList* params) const
{
    QVariantList p;
    QString w = where(p);
    w += (w.isEmpty() ? u" WHERE "_qs : u" AND "_qs) + izrazKljuca() + u" = ?"_qs;
    p << kljuc;
    const QString sql = u"SELECT "_qs + izrazSorta() + u" FROM "_qs + (samoGlavna(true) ? m_izvorBroja : m_izvor) + w;
    if (params) *params = p;
    return sql;
}

// Finds row numbers by key, also for rows on pages that were not read. The numbers come in the
// order of kljucevi, with -1 for a key not on the list. gotovo is not called for an empty list,
// after a database error, or when the list was reloaded meanwhile.
void ServerModel::nadjiRedove(const QVariantList& kljucevi, QObject* kontekst, std::function<void(const QList<int>&)> gotovo)
{
    struct Upit {
        QString red;   // the row's sort value, when it is listed
        QVariantList pr;
    };
    QList<Upit> upiti;
    for (const QVariant& k : kljucevi) {
        Upit u;
        u.red = upitReda(k, &u.pr);
        upiti << u;
    }
    // The counts are made here (the model's state belongs to this thread) for a null and a non-null
    // sort value; the worker takes the one the row's value needs and puts the row's values in.
    const Predlozak saNulom = predlozakPolozaja(true), bezNule = predlozakPolozaja(false);
    const quint64 gen = m_gen;
    const auto veza = m_radnikVeza;
    QPointer<QObject> ctx(kontekst);
    uRadnika([this, veza, upiti, kljucevi, saNulom, bezNule, ctx, gotovo = std::move(gotovo), gen,
              poKljucu = (izrazKljuca() == izrazSorta())] {
        QList<int> redovi;
        try {
            db::Connection& c = veza->otvorena();
            for (int i = 0; i < upiti.size(); ++i) {
                const db::ResultSet rs = c.query(upiti.at(i).red, upiti.at(i).pr);
                if (rs.isEmpty()) {
                    redovi << -1;
                    continue;
                }
                const QVariant v = rs.value(0, 0);
                // The conditions differ for a null, and the value is known only now; this is why
                // both forms were prepared.
                Predlozak p = (v.isNull() && !poKljucu) ? saNulom : bezNule;
                p.postavi(v, kljucevi.at(i));
                redovi << int(c.scalar(p.sql, p.params).toLongLong());
            }
        } catch (const std::exception&) {
            // One failure drops the numbers already found, so a shorter list is not matched to the
            // wrong keys.
            redovi.clear();
        }
        QMetaObject::invokeMethod(this, [this, ctx, gotovo, redovi, gen] {
            // Row numbers counted under an older filter or order would point to other rows now.
            if (ctx && gotovo && gen == m_gen && !redovi.isEmpty()) gotovo(redovi);
            gotovZahtjev();
        }, Qt::QueuedConnection);
    });
}

// Finds the next row whose column starts with the text and reports its number, or -1 when there is
// none or the search failed. An invalid column or an empty text is ignored without calling gotovo.
void ServerModel::traziPocetak(int stupac, const QString& tekst, int odReda, bool iza, QObject* kontekst,
                               std::function<void(int)> gotovo)
{
    if (stupac < 0 || stupac >= m_stupci.size() || tekst.isEmpty()) return;
    const quint64 pretraga = ++m_pretraga;
    QVariant kljuc, vrijednost;
    // If the starting row is not loaded, the key stays invalid and the search begins at the top.
    if (const db::Row* r = redak(odReda); r && m_indeksKljuca >= 0) {
        kljuc = r->value(m_indeksKljuca);
        vrijednost = m_sortStupac < 0 ? kljuc : r->value(m_indeksi.value(m_sortStupac, -1));
    }
    // "After" is at or after when the current row may itself be the match.
    const bool poKljucu = izrazSorta() == izrazKljuca();
    // Without iza the current row is included, so typing one more letter can stay on a row that
    // still matches; with iza the search moves on to the next.
    Predlozak nadji = predlozakPocetka(stupac, tekst, kljuc.isValid(), vrijednost.isNull() && !poKljucu, !iza);
    nadji.postavi(vrijednost, kljuc);
    // The rows before the found one, for a null and for a non-null sort value (put in by the worker).
    const Predlozak saNulom = predlozakPolozaja(true), bezNule = predlozakPolozaja(false);
    const quint64 gen = m_gen;
    const auto veza = m_radnikVeza;
    QPointer<QObject> ctx(kontekst);
    m_pretragaRadnik->store(pretraga);
    uRadnika([this, veza, trenutnaPretraga = m_pretragaRadnik, nadji, saNulom, bezNule, poKljucu, ctx, gotovo = std::move(gotovo), gen,
              pretraga] {
        int red = -1;
        // A search overtaken by a newer one skips the database, so fast typing does not build up a
        // line of slow statements.
        if (pretraga == trenutnaPretraga->load()) {
            try {
                db::Connection& c = veza->otvorena();
                const db::ResultSet rs = c.query(nadji.sql, nadji.params);
                if (!rs.isEmpty()) {
                    const QVariant k = rs.value(0, 0), v = rs.value(0, 1);
                    Predlozak p = (v.isNull() && !poKljucu) ? saNulom : bezNule;
                    p.postavi(v, k);
                    red = int(c.scalar(p.sql, p.params).toLongLong());
                }
            } catch (const std::exception&) {
                red = -1;
            }
        }
        QMetaObject::invokeMethod(this, [this, ctx, gotovo, red, gen, pretraga] {
            // The number is checked again here, since a newer search may have started while this
            // one was in the database.
            if (ctx && gotovo && gen == m_gen && pretraga == m_pretraga) gotovo(red);
            gotovZahtjev();
        }, Qt::QueuedConnection);
    });
}

// Starts a new generation of the list. The rows already shown stay until the new count arrives, so
// a view is not emptied while waiting.
void ServerModel::pokreni()
{
    m_promijenjeno = false;
    const quint64 gen = ++m_gen;
    // The worker compares this with the number its request carries and skips outdated ones. Their
    // empty answers still come back and are dropped by generation.
    m_trenutna->store(gen);
    // Pages asked for earlier belong to the old list and must be free to be asked for again.
    m_trazene.clear();

    QVariantList params;
    const QString sql = upitBroja(&params);
    ++m_naCekanju;
    const auto veza = m_radnikVeza;
    const auto trenutna = m_trenutna;
    QMetaObject::invokeMethod(m_radnik, [this, veza, trenutna, gen, sql, params] {
        qint64 broj = 0;
        QString greska;
        if (trenutna->load() == gen) {
            try {
                broj = veza->otvorena().scalar(sql, params).toLongLong();
            } catch (const db::DbError& e) {
                greska = e.message();
            } catch (const std::exception& e) {
                greska = QString::fromLocal8Bit(e.what());
            }
        }
        QMetaObject::invokeMethod(this, [this, gen, broj, greska] { stigaoBroj(gen, broj, greska); }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    // The first page follows the count at once.
    trazi(0);
}

// Asks for a page once, however many of its cells a view paints. The page stays marked after a
// failure, so a repaint does not repeat a failing statement.
void ServerModel::trazi(int stranica) const
{
    if (m_trazene.contains(stranica)) return;
    // Before the count of this generation the rows shown are the earlier ones.
    if (m_genBroja != m_gen && stranica != 0) return;
    m_trazene.insert(stranica);

    QVariantList params;
    const QString sql = upitStranice(stranica, &params);
    ++m_naCekanju;
    const auto veza = m_radnikVeza;
    const auto trenutna = m_trenutna;
    const quint64 gen = m_gen;
    // data is const and leads here, but the answer must change the model; it does so later, in the
    // model's thread.
    auto* model = const_cast<ServerModel*>(this);
    QMetaObject::invokeMethod(m_radnik, [model, veza, trenutna, gen, stranica, sql, params] {
        auto rs = std::make_shared<db::ResultSet>();
        QString greska;
        if (trenutna->load() == gen) {
            try {
                *rs = veza->otvorena().query(sql, params);
            } catch (const db::DbError& e) {
                greska = e.message();
            } catch (const std::exception& e) {
                greska = QString::fromLocal8Bit(e.what());
            }
        }
        QMetaObject::invokeMethod(model, [model, gen, stranica, rs, greska] { model->stiglaStranica(gen, stranica, *rs, greska); },
                                  Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

// Takes the new count and resets the model. A failed count leaves an empty list and emits greska
// instead of izbrojano.
void ServerModel::stigaoBroj(quint64 gen, qint64 broj, const QString& poruka)
{
    if (gen == m_gen) {
        beginResetModel();
        // The first page of this generation was queued behind the count and cannot have arrived
        // yet, so just old rows are dropped here.
        m_stranice.clear();
        // Set before the reset ends, because views may ask for data at once and trazi refuses
        // later pages until the numbers agree.
        m_genBroja = gen;
        // A count above the largest int is cut to it, since Qt numbers rows by int.
        m_broj = poruka.isEmpty() ? int(std::clamp<qint64>(broj, 0, std::numeric_limits<int>::max())) : 0;
        m_brojNeuspio = !poruka.isEmpty();
        endResetModel();
        if (!poruka.isEmpty()) emit greska(poruka);
        else emit izbrojano(m_broj);
    }
    gotovZahtjev();
}

void ServerModel::stiglaStranica(quint64 gen, int stranica, const db::ResultSet& rs, const QString& poruka)
{
    if (gen == m_gen) {
        if (!poruka.isEmpty()) {
            // Not asked again before the next refresh or change; after a failed count the
            // message was given once already.
            if (!m_brojNeuspio) emit greska(poruka);
        } else {
            m_indeksi.clear();
            // Places are looked up by column name in the result that came, so the select list may
            // have another order or extra columns.
            for (const Stupac& s : std::as_const(m_stupci)) m_indeksi << rs.columns.indexOf(s.ime);
            m_indeksKljuca = rs.columns.indexOf(m_kljuc);
            // Room is made before the new page goes in, so at most kNajviseStranica are held. The
            // page with the lowest stamp, the longest unused, goes first.
            while (m_stranice.size() >= kNajviseStranica) {
                auto najstarija = m_stranice.begin();
                for (auto it = m_stranice.begin(); it != m_stranice.end(); ++it)
                    if (it->koristena < najstarija->koristena) najstarija = it;
                // Without this the dropped page could not be asked for again when the user scrolls
                // back to it.
                m_trazene.remove(najstarija.key());
                m_stranice.erase(najstarija);
            }
            Stranica& s = m_stranice[stranica];
            s.redovi = rs.rows;
            s.koristena = ++m_sat;
            const int prvi = stranica * kVelicinaStranice;
            // Rows past the count are not announced. With pages of 100 rows and a count of 240,
            // page 2 arriving with 50 rows would end at 239, not 249.
            const int zadnji = qMin(m_broj, prvi + int(rs.rows.size())) - 1;
            if (zadnji >= prvi && !m_stupci.isEmpty()) {
                emit dataChanged(index(prvi, 0), index(zadnji, int(m_stupci.size()) - 1));
                emit stranicaStigla(prvi, zadnji);
            }
        }
    }
    // Outdated answers are counted off too, since their requests were counted when sent.
    gotovZahtjev();
}

void ServerModel::gotovZahtjev()
{
    if (--m_naCekanju == 0) emit mirno();
}

// Gives an invalid value for a row that is not loaded, and does not ask for its page.
QVariant ServerModel::kljuc(int row) const
{
    const db::Row* r = redak(row);
    return r && m_indeksKljuca >= 0 ? r->value(m_indeksKljuca) : QVariant();
}

// Searches just the pages held, so -1 can also mean that the row is not loaded; nadjiRedove asks
// the database. With pages of 100 rows, place 4 of page 3 would be row 304.
int ServerModel::red(const QVariant& kljuc) const
{
    if (m_indeksKljuca < 0 || !kljuc.isValid()) return -1;
    for (auto it = m_stranice.cbegin(); it != m_stranice.cend(); ++it)
        for (int i = 0; i < it->redovi.size(); ++i)
            if (it->redovi.at(i).value(m_indeksKljuca) == kljuc) {
                const int row = it.key() * kVelicinaStranice + i;
                return row < m_broj ? row : -1;
            }
    return -1;
}

bool ServerModel::ucitano(int row) const
{
    return redak(row) != nullptr;
}

// Reads from the loaded pages without asking for more. For a loaded row an unknown column name
// throws.
QVariant ServerModel::vrijednost(int row, const QString& stupac) const
{
    const db::Row* r = redak(row);
    if (!r) return {};
    const int i = m_indeksi.value(indeksStupca(stupac), -1);
    return i >= 0 ? r->value(i) : QVariant();
}

// Runs a nested event loop, because the answers arrive as queued calls in this thread and blocking
// it would keep them out. Other events are handled meanwhile, so the caller's state can change.
// Returns false when requests are still open after ms milliseconds.
bool ServerModel::cekaj(int ms)
{
    if (!naCekanju()) return true;
    QEventLoop petlja;
    connect(this, &ServerModel::mirno, &petlja, &QEventLoop::quit);
    // Bound to the loop, so a timer still running when the loop goes away has no effect.
    QTimer::singleShot(ms, &petlja, &QEventLoop::quit);
    petlja.exec();
    return !naCekanju();
}

}  // namespace ui
