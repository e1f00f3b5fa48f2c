#include "tablice/Citaci.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QXmlStreamReader>
#include <cmath>
#include <zip.h>

namespace tablice::detail {

namespace {

// One part of the package, read as it is unpacked.
class DioPaketa : public QIODevice {
public:
    explicit DioPaketa(zip_file_t* f) : m_f(f) { open(QIODevice::ReadOnly); }
    ~DioPaketa() override
    {
        close();
        zip_fclose(m_f);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 koliko) override
    {
        const zip_int64_t n = zip_fread(m_f, data, zip_uint64_t(koliko));
        return n < 0 ? -1 : qint64(n);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* m_f;
};

// Excel writes a character XML cannot hold as "_xHHHH_".
QString odkodiraj(const QString& s)
{
    if (!s.contains(u"_x")) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const uint kod = QStringView(s).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(kod)));
                i += 6;
                continue;
            }
        }
        out.append(s[i]);
    }
    return out;
}

// Kinds of a cell's number format.
enum VrstaFormata : char { Broj, Datum, DatumVrijeme };

VrstaFormata vrstaFormata(int id, const QString& kod)
{
    if ((id >= 14 && id <= 17)) return Datum;
    if ((id >= 18 && id <= 22) || (id >= 45 && id <= 47)) return DatumVrijeme;
    if (id < 164 && kod.isEmpty()) return Broj;
    // The first section, without quoted text, [colours and locales], escaped and fill characters.
    bool dmy = false, hs = false;
    bool navodnik = false;
    int zagrada = 0;
    for (qsizetype i = 0; i < kod.size(); ++i) {
        const QChar c = kod[i];
        if (navodnik) {
            if (c == u'"') navodnik = false;
            continue;
        }
        if (c == u'"') { navodnik = true; continue; }
        if (c == u'[') { ++zagrada; continue; }
        if (c == u']') { if (zagrada > 0) --zagrada; continue; }
        if (zagrada) continue;
        if (c == u'\\' || c == u'_' || c == u'*') { ++i; continue; }
        if (c == u';') break;
        const QChar m = c.toLower();
        if (m == u'd' || m == u'm' || m == u'y') dmy = true;
        if (m == u'h' || m == u's') hs = true;
    }
    if (hs) return DatumVrijeme;
    return dmy ? Datum : Broj;
}

bool jeIme(const QXmlStreamReader& x, QStringView ime) { return x.name() == ime; }

class CitacXlsx final : public Citac {
public:
    explicit CitacXlsx(const QString& datoteka) : m_datoteka(datoteka)
    {
        int greska = 0;
        m_zip = zip_open(QFile::encodeName(datoteka).constData(), ZIP_RDONLY, &greska);
        if (!m_zip) throw Greska(QStringLiteral("Datoteka \"%1\" nije ispravna .xlsx tablica.").arg(ime(datoteka)));
        try {
            ucitajKnjigu();
        } catch (...) {
            zip_discard(m_zip);
            throw;
        }
    }
    ~CitacXlsx() override
    {
        m_xml.reset();
        m_dio.reset();
        zip_discard(m_zip);
    }

    QStringList listovi() const override { return m_imena; }

    void odaberiList(int list) override
    {
        if (list < 0 || list >= m_imena.size())
            throw Greska(QStringLiteral("Tablica \"%1\" nema list %2.").arg(ime(m_datoteka)).arg(list + 1));
        m_xml.reset();
        m_dio.reset();
        m_dioIme = m_putanje.at(list);
        m_dio = otvoriDio(m_dioIme);
        m_xml = std::make_unique<QXmlStreamReader>(m_dio.get());
        m_zadnjiRed = 0;
    }

    bool sljedeciRed(int& broj, QVariantList& celije) override
    {
        if (!m_xml) odaberiList(0);
        QXmlStreamReader& x = *m_xml;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement || !jeIme(x, u"row")) continue;
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            broj = ok && r > 0 ? r : m_zadnjiRed + 1;
            m_zadnjiRed = broj;
            celije.clear();
            citajRed(x, celije);
            if (!celije.isEmpty()) return true;
        }
        if (x.hasError()) ostecen(x);
        return false;
    }

private:
    [[noreturn]] void ostecen(const QString& dio) const
    {
        throw Greska(QStringLiteral("Tablica \"%1\" je oštećena (dio \"%2\").").arg(ime(m_datoteka), dio));
    }
    [[noreturn]] void ostecen(const QXmlStreamReader& x) const
    {
        throw Greska(QStringLiteral("Tablica \"%1\" je oštećena (dio \"%2\", redak %3).")
                         .arg(ime(m_datoteka), m_dioIme).arg(x.lineNumber()));
    }

    std::unique_ptr<DioPaketa> otvoriDio(const QString& dio, bool obavezan = true) const
    {
        const QByteArray n = dio.toUtf8();
        zip_int64_t idx = zip_name_locate(m_zip, n.constData(), ZIP_FL_ENC_GUESS);
        if (idx < 0) idx = zip_name_locate(m_zip, n.constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
        zip_file_t* f = idx < 0 ? nullptr : zip_fopen_index(m_zip, zip_uint64_t(idx), 0);
        if (!f) {
            if (!obavezan) return {};
            throw Greska(QStringLiteral("Datoteka \"%1\" nije ispravna .xlsx tablica (nema dijela \"%2\").").arg(ime(m_datoteka), dio));
        }
        return std::make_unique<DioPaketa>(f);
    }

    // A relationship's target as a part's name in the package.
    static QString cilj(const QString& izvor, const QString& target)
    {
        if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
        const qsizetype kosa = izvor.lastIndexOf(u'/');
        return QDir::cleanPath((kosa < 0 ? QString() : izvor.left(kosa + 1)) + target);
    }

    // Id -> (type, part) of a part's relationships.
    QHash<QString, QPair<QString, QString>> veze(const QString& izvor, bool obavezne)
    {
        QHash<QString, QPair<QString, QString>> out;
        const qsizetype kosa = izvor.lastIndexOf(u'/');
        const QString rels = (kosa < 0 ? QString() : izvor.left(kosa + 1)) + QStringLiteral("_rels/") + izvor.mid(kosa + 1) + QStringLiteral(".rels");
        auto dio = otvoriDio(rels, obavezne);
        if (!dio) return out;
        m_dioIme = rels;
        QXmlStreamReader x(dio.get());
        while (!x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && jeIme(x, u"Relationship")) {
                const auto a = x.attributes();
                out.insert(a.value(QLatin1String("Id")).toString(), {a.value(QLatin1String("Type")).toString(), cilj(izvor, a.value(QLatin1String("Target")).toString())});
            }
        }
        if (x.hasError()) ostecen(x);
        return out;
    }

    static QString poVrsti(const QHash<QString, QPair<QString, QString>>& v, QStringView vrsta)
    {
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            if (it->first.endsWith(vrsta)) return it->second;
        return {};
    }

    void ucitajKnjigu()
    {
        QString knjiga = poVrsti(veze(u""_qs, false), u"/officeDocument");
        if (knjiga.isEmpty()) knjiga = u"xl/workbook.xml"_qs;
        const auto v = veze(knjiga, false);
        {
            auto dio = otvoriDio(knjiga);
            m_dioIme = knjiga;
            QXmlStreamReader x(dio.get());
            while (!x.atEnd()) {
                if (x.readNext() != QXmlStreamReader::StartElement) continue;
                if (jeIme(x, u"workbookPr")) {
                    const auto d = x.attributes().value(QLatin1String("date1904"));
                    m_1904 = d == u"1" || d == u"true";
                } else if (jeIme(x, u"sheet")) {
                    QString id;
                    for (const auto& a : x.attributes())
                        if (a.name() == u"id" && !a.namespaceUri().isEmpty()) id = a.value().toString();
                    const QString dio = v.value(id).second;
                    if (dio.isEmpty()) ostecen(knjiga);
                    m_imena.append(x.attributes().value(QLatin1String("name")).toString());
                    m_putanje.append(dio);
                }
            }
            if (x.hasError()) ostecen(x);
        }
        if (m_imena.isEmpty()) ostecen(knjiga);
        const QString nizovi = poVrsti(v, u"/sharedStrings");
        if (!nizovi.isEmpty()) ucitajNizove(nizovi);
        const QString stilovi = poVrsti(v, u"/styles");
        if (!stilovi.isEmpty()) ucitajStilove(stilovi);
    }

    // The text of an <si> or <is>: its <t> elements, without the phonetic runs.
    static QString tekstElementa(QXmlStreamReader& x, QStringView kraj)
    {
        QString out;
        int fonetski = 0;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (jeIme(x, u"rPh")) ++fonetski;
                else if (jeIme(x, u"t") && !fonetski) out += x.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (t == QXmlStreamReader::EndElement) {
                if (jeIme(x, u"rPh")) --fonetski;
                else if (jeIme(x, kraj)) break;
            }
        }
        return odkodiraj(out);
    }

    void ucitajNizove(const QString& dio)
    {
        auto f = otvoriDio(dio, false);
        if (!f) return;
        m_dioIme = dio;
        QXmlStreamReader x(f.get());
        while (!x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && jeIme(x, u"si")) m_nizovi.append(tekstElementa(x, u"si"));
        }
        if (x.hasError()) ostecen(x);
    }

    void ucitajStilove(const QString& dio)
    {
        auto f = otvoriDio(dio, false);
        if (!f) return;
        m_dioIme = dio;
        QHash<int, QString> kodovi;
        QXmlStreamReader x(f.get());
        bool xf = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (jeIme(x, u"numFmt"))
                    kodovi.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(), x.attributes().value(QLatin1String("formatCode")).toString());
                else if (jeIme(x, u"cellXfs"))
                    xf = true;
                else if (xf && jeIme(x, u"xf")) {
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    m_formati.append(vrstaFormata(id, kodovi.value(id)));
                }
            } else if (t == QXmlStreamReader::EndElement && jeIme(x, u"cellXfs")) {
                xf = false;
            }
        }
        if (x.hasError()) ostecen(x);
    }

    QVariant datum(double broj, VrstaFormata vrsta) const
    {
        if (!std::isfinite(broj) || broj < 0 || broj >= 2958466) return broj;
        double dani = std::floor(broj);
        qint64 sekunde = std::llround((broj - dani) * 86400.0);
        if (sekunde >= 86400) { dani += 1; sekunde -= 86400; }
        // Day 60 of the 1900 calendar is its 29.2.1900; days 1 to 59 start a day later. A time
        // alone (day 0) is a moment of 30.12.1899, as the .xls reader gives it.
        const QDate nula = m_1904 ? QDate(1904, 1, 1) : (broj >= 1 && broj < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
        const QDate d = nula.addDays(qint64(dani));
        if (vrsta == Datum) return d;
        return QDateTime(d, QTime(0, 0).addSecs(int(sekunde)));
    }

    void citajRed(QXmlStreamReader& x, QVariantList& celije)
    {
        int stupac = -1;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::EndElement && jeIme(x, u"row")) break;
            if (t != QXmlStreamReader::StartElement || !jeIme(x, u"c")) continue;
            const auto a = x.attributes();
            const QStringView ref = a.value(QLatin1String("r"));
            qsizetype slova = 0;
            while (slova < ref.size() && ref[slova].isLetter()) ++slova;
            const int c = slova ? stupacIzSlova(ref.left(slova).toString()) : -1;
            stupac = c >= 0 ? c : stupac + 1;
            const QString vrsta = a.value(QLatin1String("t")).toString();
            const int stil = a.value(QLatin1String("s")).toInt();
            QString v;
            bool imaV = false, imaTekst = false;
            QString tekst;
            while (!x.atEnd()) {
                const auto tt = x.readNext();
                if (tt == QXmlStreamReader::EndElement && jeIme(x, u"c")) break;
                if (tt != QXmlStreamReader::StartElement) continue;
                if (jeIme(x, u"v")) {
                    v = x.readElementText();
                    imaV = true;
                } else if (jeIme(x, u"is")) {
                    tekst = tekstElementa(x, u"is");
                    imaTekst = true;
                } else {
                    x.skipCurrentElement();
                }
            }
            if (x.hasError()) ostecen(x);
            QVariant vrijednost;
            if (vrsta == u"inlineStr") {
                if (imaTekst) vrijednost = tekst;
            } else if (!imaV) {
                continue;
            } else if (vrsta == u"s") {
                bool ok = false;
                const int i = v.toInt(&ok);
                if (!ok || i < 0 || i >= m_nizovi.size()) ostecen(m_dioIme);
                vrijednost = m_nizovi.at(i);
            } else if (vrsta == u"str" || vrsta == u"e") {
                vrijednost = odkodiraj(v);
            } else if (vrsta == u"b") {
                vrijednost = v.trimmed() == u"1" || v.trimmed() == u"true";
            } else if (vrsta == u"d") {
                const QDateTime dt = QDateTime::fromString(v.trimmed(), Qt::ISODateWithMs);
                if (dt.isValid()) vrijednost = dt.time() == QTime(0, 0) && v.trimmed().size() <= 10 ? QVariant(dt.date()) : QVariant(QDateTime(dt.date(), dt.time()));
                else vrijednost = v;
            } else {
                bool ok = false;
                const double broj = QLocale::c().toDouble(v.trimmed(), &ok);
                if (!ok) ostecen(m_dioIme);
                const VrstaFormata f = stil >= 0 && stil < m_formati.size() ? VrstaFormata(m_formati.at(stil)) : Broj;
                vrijednost = f == Broj ? QVariant(broj) : datum(broj, f);
            }
            if (!vrijednost.isValid()) continue;
            if (celije.size() <= stupac) celije.resize(stupac + 1);
            celije[stupac] = vrijednost;
        }
        if (x.hasError()) ostecen(x);
    }

    QString m_datoteka;
    zip_t* m_zip = nullptr;
    QStringList m_imena, m_putanje, m_nizovi;
    QVector<char> m_formati;
    bool m_1904 = false;
    std::unique_ptr<DioPaketa> m_dio;
    std::unique_ptr<QXmlStreamReader> m_xml;
    mutable QString m_dioIme;
    int m_zadnjiRed = 0;
};

}  // namespace

std::unique_ptr<Citac> otvoriXlsx(const QString& datoteka)
{
    return std::make_unique<CitacXlsx>(datoteka);
}

}  // namespace tablice::detail
