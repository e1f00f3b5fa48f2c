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

ServerModel::Filter& ServerModel::Filter::jednako(const QString& stupac, const QVariant& vrijednost)
{
    m_jednako.append({stupac, vrijednost});
    return *this;
}

ServerModel::Filter& ServerModel::Filter::kljucevi(const QVariantList& kljucevi)
{
    m_kljucevi = kljucevi;
    m_imaKljuceve = true;
    return *this;
}

ServerModel::Filter& ServerModel::Filter::slicno(const QString& stupac, const QString& uzorak)
{
    m_slicno.append({stupac, uzorak});
    return *this;
}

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
    for (Stupac& s : m_stupci) {
        if (s.naslov.isEmpty()) s.naslov = s.ime;
        if (s.izraz.isEmpty()) s.izraz = s.ime;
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
    m_radnik = new QObject;
    m_radnik->moveToThread(m_nit);
    m_nit->start();
}

ServerModel::~ServerModel()
{
    // Requests still queued are skipped; the one running ends first.
    m_trenutna->store(std::numeric_limits<quint64>::max());
    const auto rv = m_radnikVeza;
    QMetaObject::invokeMethod(m_radnik, [rv] { rv->zatvori(); }, Qt::BlockingQueuedConnection);
    m_nit->quit();
    m_nit->wait();
    delete m_radnik;
    // Left as it was found.
    if (m_bilaOtvorena) {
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
    if (!r) {
        trazi(stranica);
        return {};
    }
    m_stranice[stranica].koristena = ++m_sat;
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
    for (int i = 0; i < m_stupci.size(); ++i)
        if (m_stupci.at(i).ime.compare(ime, Qt::CaseInsensitive) == 0) return i;
    throw db::DbError(QStringLiteral("Stupac %1 nije na popisu.").arg(ime));
}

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
    for (const auto& j : filter.m_jednako) indeksStupca(j.first);
    for (const auto& s : filter.m_slicno) indeksStupca(s.first);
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

QString ServerModel::where(QVariantList& params) const
{
    QStringList uvjeti;
    if (m_uvjetUkljucen && !m_uvjet.isEmpty()) uvjeti << m_uvjet;
    for (const auto& j : m_filter.m_jednako) {
        const QString& izraz = m_stupci.at(indeksStupca(j.first)).izraz;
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
        params << QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(m_filter.m_kljucevi)).toJson(QJsonDocument::Compact));
    }
    for (const auto& s : m_filter.m_slicno) {
        uvjeti << m_stupci.at(indeksStupca(s.first)).izraz + u" LIKE ?"_qs;
        params << s.second;
    }
    return uvjeti.isEmpty() ? QString() : u" WHERE "_qs + uvjeti.join(u" AND "_qs);
}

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
    if (izraz == kljuc) return kljuc + smjer;
    // The key after the sort column keeps equal values in one order from page to page.
    return izraz + smjer + u", "_qs + kljuc + u" ASC"_qs;
}

void ServerModel::postaviIzvorBroja(const QString& izvor, const QString& prefiks)
{
    m_izvorBroja = izvor;
    m_prefiksBroja = prefiks;
}

bool ServerModel::samoGlavna(bool iSort) const
{
    const auto glavni = [this](const QString& stupac) { return m_stupci.at(indeksStupca(stupac)).izraz.startsWith(m_prefiksBroja); };
    bool da = !m_izvorBroja.isEmpty() && izrazKljuca().startsWith(m_prefiksBroja);
    for (const auto& j : m_filter.m_jednako) da = da && glavni(j.first);
    for (const auto& l : m_filter.m_slicno) da = da && glavni(l.first);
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
    const qint64 od = qint64(stranica) * kVelicinaStranice;
    QString sql;
    if (samoGlavna(true)) {
        // The page's keys first, on the main table alone, then the joins for those rows only:
        // a page far down the list does not join every row before it.
        const QString kljuc = izrazKljuca();
        const QString kljucevi =
            m_veza.dialect().page(u"SELECT "_qs + kljuc + u" FROM "_qs + m_izvorBroja + where(p), orderBy(), od, kVelicinaStranice, p);
        sql = u"SELECT "_qs + m_odabir + u" FROM "_qs + m_izvor + u" WHERE "_qs + kljuc + u" IN ("_qs + kljucevi + u") ORDER BY "_qs
              + orderBy();
    } else {
        sql = m_veza.dialect().page(u"SELECT "_qs + m_odabir + u" FROM "_qs + m_izvor + where(p), orderBy(), od, kVelicinaStranice, p);
    }
    if (params) *params = p;
    return sql;
}

QString ServerModel::upitKljuceva(qint64 od, qint64 broj, QVariantList* params) const
{
    QVariantList p;
    const QString kljuc = izrazKljuca();
    const QString sql =
        m_veza.dialect().page(u"SELECT "_qs + kljuc + u" FROM "_qs + (samoGlavna(true) ? m_izvorBroja : m_izvor) + where(p), orderBy(), od, int(broj), p);
    if (params) *params = p;
    return sql;
}

void ServerModel::ucitajRedove(const QList<int>& redovi) const
{
    for (int row : redovi)
        if (row >= 0 && row < m_broj && !redak(row)) trazi(row / kVelicinaStranice);
}

void ServerModel::izvrsiNadRedovima(const QList<QPair<int, int>>& rasponi, Posao posao, QObject* kontekst, Gotovo gotovo)
{
    // Each range is taken from the pages when they hold it whole, else read as one statement.
    struct Dio {
        QVariantList kljucevi;   // loaded
        QString sql;             // else this reads them
        QVariantList params;
    };
    QList<Dio> dijelovi;
    for (const auto& [prvi, zadnji] : rasponi) {
        const int a = std::max(prvi, 0), b = std::min(zadnji, m_broj - 1);
        if (a > b) continue;
        Dio d;
        bool sve = m_indeksKljuca >= 0;
        for (int row = a; sve && row <= b; ++row) {
            const db::Row* r = redak(row);
            if (!r) sve = false;
            else d.kljucevi << r->value(m_indeksKljuca);
        }
        if (!sve) {
            d.kljucevi.clear();
            d.sql = upitKljuceva(a, qint64(b) - a + 1, &d.params);
        }
        dijelovi << d;
    }
    ++m_naCekanju;
    const auto veza = m_radnikVeza;
    QPointer<QObject> ctx(kontekst);
    QMetaObject::invokeMethod(m_radnik, [this, veza, dijelovi, posao = std::move(posao), ctx, gotovo = std::move(gotovo)] {
        auto kljucevi = std::make_shared<QVariantList>();
        QVariant rezultat;
        QString greska;
        try {
            db::Connection& c = veza->otvorena();
            for (const Dio& d : dijelovi) {
                if (d.sql.isEmpty()) {
                    *kljucevi << d.kljucevi;
                    continue;
                }
                const db::ResultSet rs = c.query(d.sql, d.params);
                kljucevi->reserve(kljucevi->size() + rs.size());
                for (int r = 0; r < rs.size(); ++r) kljucevi->append(rs.value(r, 0));
            }
            rezultat = posao(c, *kljucevi);
        } catch (const db::DbError& e) {
            greska = e.message();
        } catch (const std::exception& e) {
            greska = QString::fromLocal8Bit(e.what());
        }
        if (!greska.isEmpty()) rezultat = QVariant();
        QMetaObject::invokeMethod(this, [this, ctx, gotovo, rezultat, kljucevi, greska] {
            if (ctx && gotovo) gotovo(rezultat, *kljucevi, greska);
            gotovZahtjev();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void ServerModel::pokreni()
{
    m_promijenjeno = false;
    const quint64 gen = ++m_gen;
    m_trenutna->store(gen);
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

void ServerModel::stigaoBroj(quint64 gen, qint64 broj, const QString& poruka)
{
    if (gen == m_gen) {
        beginResetModel();
        m_stranice.clear();
        m_genBroja = gen;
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
            for (const Stupac& s : std::as_const(m_stupci)) m_indeksi << rs.columns.indexOf(s.ime);
            m_indeksKljuca = rs.columns.indexOf(m_kljuc);
            while (m_stranice.size() >= kNajviseStranica) {
                auto najstarija = m_stranice.begin();
                for (auto it = m_stranice.begin(); it != m_stranice.end(); ++it)
                    if (it->koristena < najstarija->koristena) najstarija = it;
                m_trazene.remove(najstarija.key());
                m_stranice.erase(najstarija);
            }
            Stranica& s = m_stranice[stranica];
            s.redovi = rs.rows;
            s.koristena = ++m_sat;
            const int prvi = stranica * kVelicinaStranice;
            const int zadnji = qMin(m_broj, prvi + int(rs.rows.size())) - 1;
            if (zadnji >= prvi && !m_stupci.isEmpty()) {
                emit dataChanged(index(prvi, 0), index(zadnji, int(m_stupci.size()) - 1));
                emit stranicaStigla(prvi, zadnji);
            }
        }
    }
    gotovZahtjev();
}

void ServerModel::gotovZahtjev()
{
    if (--m_naCekanju == 0) emit mirno();
}

QVariant ServerModel::kljuc(int row) const
{
    const db::Row* r = redak(row);
    return r && m_indeksKljuca >= 0 ? r->value(m_indeksKljuca) : QVariant();
}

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

QVariant ServerModel::vrijednost(int row, const QString& stupac) const
{
    const db::Row* r = redak(row);
    if (!r) return {};
    const int i = m_indeksi.value(indeksStupca(stupac), -1);
    return i >= 0 ? r->value(i) : QVariant();
}

bool ServerModel::cekaj(int ms)
{
    if (!naCekanju()) return true;
    QEventLoop petlja;
    connect(this, &ServerModel::mirno, &petlja, &QEventLoop::quit);
    QTimer::singleShot(ms, &petlja, &QEventLoop::quit);
    petlja.exec();
    return !naCekanju();
}

}  // namespace ui
