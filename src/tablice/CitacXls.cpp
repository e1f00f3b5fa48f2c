#include "tablice/Citaci.h"

#include <QDateTime>
#include <QFile>
#include <freexl.h>

namespace tablice::detail {

namespace {

class CitacXls final : public Citac {
public:
    explicit CitacXls(const QString& datoteka) : m_datoteka(datoteka)
    {
        const int rc = freexl_open(QFile::encodeName(datoteka).constData(), &m_h);
        if (rc != FREEXL_OK) {
            if (m_h) freexl_close(m_h);
            m_h = nullptr;
            if (rc == FREEXL_BIFF_PASSWORD)
                throw Greska(QStringLiteral("Tablica \"%1\" zaštićena je lozinkom.").arg(ime(datoteka)));
            throw Greska(QStringLiteral("Datoteka \"%1\" nije ispravna .xls tablica.").arg(ime(datoteka)));
        }
        unsigned int listova = 0;
        if (freexl_get_info(m_h, FREEXL_BIFF_SHEET_COUNT, &listova) != FREEXL_OK) listova = 0;
        for (unsigned int i = 0; i < listova && i < 65535; ++i) {
            const char* naziv = nullptr;
            freexl_get_worksheet_name(m_h, (unsigned short)i, &naziv);
            m_imena.append(naziv ? QString::fromUtf8(naziv) : QStringLiteral("List%1").arg(i + 1));
        }
        if (m_imena.isEmpty()) {
            freexl_close(m_h);
            throw Greska(QStringLiteral("Datoteka \"%1\" nije ispravna .xls tablica.").arg(ime(datoteka)));
        }
    }
    ~CitacXls() override
    {
        if (m_h) freexl_close(m_h);
    }

    QStringList listovi() const override { return m_imena; }

    void odaberiList(int list) override
    {
        if (list < 0 || list >= m_imena.size())
            throw Greska(QStringLiteral("Tablica \"%1\" nema list %2.").arg(ime(m_datoteka)).arg(list + 1));
        if (freexl_select_active_worksheet(m_h, (unsigned short)list) != FREEXL_OK
            || freexl_worksheet_dimensions(m_h, &m_redova, &m_stupaca) != FREEXL_OK)
            throw Greska(QStringLiteral("Tablica \"%1\" je oštećena (list %2).").arg(ime(m_datoteka)).arg(list + 1));
        m_red = 0;
        m_odabran = true;
    }

    bool sljedeciRed(int& broj, QVariantList& celije) override
    {
        if (!m_odabran) odaberiList(0);
        while (m_red < m_redova) {
            const unsigned int r = m_red++;
            celije.clear();
            for (unsigned short c = 0; c < m_stupaca; ++c) {
                FreeXL_CellValue v{};
                if (freexl_get_cell_value(m_h, r, c, &v) != FREEXL_OK) continue;
                const QVariant x = vrijednost(v);
                if (!x.isValid()) continue;
                if (celije.size() <= c) celije.resize(c + 1);
                celije[c] = x;
            }
            if (celije.isEmpty()) continue;
            broj = int(r) + 1;
            return true;
        }
        return false;
    }

private:
    static QVariant vrijednost(const FreeXL_CellValue& v)
    {
        switch (v.type) {
        case FREEXL_CELL_INT:
            return double(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return v.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return v.value.text_value ? QVariant(QString::fromUtf8(v.value.text_value)) : QVariant();
        case FREEXL_CELL_DATE: {
            const QDate d = QDate::fromString(QString::fromLatin1(v.value.text_value), u"yyyy-MM-dd"_qs);
            return d.isValid() ? QVariant(d) : QVariant();
        }
        case FREEXL_CELL_DATETIME: {
            const QDateTime dt = QDateTime::fromString(QString::fromLatin1(v.value.text_value), u"yyyy-MM-dd HH:mm:ss"_qs);
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
        case FREEXL_CELL_TIME: {
            // A time alone is a moment of Excel's day 0, as the .xlsx reader gives it.
            const QTime t = QTime::fromString(QString::fromLatin1(v.value.text_value), u"HH:mm:ss"_qs);
            return t.isValid() ? QVariant(QDateTime(QDate(1899, 12, 30), t)) : QVariant();
        }
        default:
            return {};
        }
    }

    QString m_datoteka;
    const void* m_h = nullptr;
    QStringList m_imena;
    unsigned int m_redova = 0, m_red = 0;
    unsigned short m_stupaca = 0;
    bool m_odabran = false;
};

}  // namespace

std::unique_ptr<Citac> otvoriXls(const QString& datoteka)
{
    return std::make_unique<CitacXls>(datoteka);
}

}  // namespace tablice::detail
