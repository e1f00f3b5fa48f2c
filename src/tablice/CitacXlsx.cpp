#include "tablice/Citaci.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>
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

// A number as the sheet stores it ("12.5", "1E-3"): straight from its characters; anything
// unusual goes through QLocale.
bool broj(QStringView s, double& out)
{
    s = s.trimmed();
    char b[64];
    if (s.size() < qsizetype(sizeof b)) {
        for (qsizetype i = 0; i < s.size(); ++i) b[i] = s[i].unicode() < 0x80 ? char(s[i].unicode()) : '?';
        const auto [kraj, greska] = std::from_chars(b, b + s.size(), out, std::chars_format::general);
        if (greska == std::errc() && kraj == b + s.size()) return true;
    }
    bool ok = false;
    out = QLocale::c().toDouble(s, &ok);
    return ok;
}

bool hex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// Excel writes a character XML cannot hold as "_xHHHH_", and a "_" that begins such a text as
// "_x005F_".
QString odkodiraj(const QString& s)
{
    if (!s.contains(u"_x"_qs, Qt::CaseInsensitive)) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'_' && i + 6 < s.size() && (s[i + 1] == u'x' || s[i + 1] == u'X') && s[i + 6] == u'_') {
            const QStringView znamenke = QStringView(s).mid(i + 2, 4);
            if (std::all_of(znamenke.begin(), znamenke.end(), hex)) {
                const uint kod = znamenke.toUInt(nullptr, 16);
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

// A cell's kind by its "t" attribute; anything else is a number.
enum class VrstaCelije : char { Broj, Umetnut, Dijeljen, Tekst, Logicka, Datum };

VrstaCelije vrstaCelije(QStringView t)
{
    if (t == u"inlineStr") return VrstaCelije::Umetnut;
    if (t == u"s") return VrstaCelije::Dijeljen;
    if (t == u"str" || t == u"e") return VrstaCelije::Tekst;
    if (t == u"b") return VrstaCelije::Logicka;
    if (t == u"d") return VrstaCelije::Datum;
    return VrstaCelije::Broj;
}

VrstaCelije vrstaCelije(QByteArrayView t)
{
    if (t == "inlineStr") return VrstaCelije::Umetnut;
    if (t == "s") return VrstaCelije::Dijeljen;
    if (t == "str" || t == "e") return VrstaCelije::Tekst;
    if (t == "b") return VrstaCelije::Logicka;
    if (t == "d") return VrstaCelije::Datum;
    return VrstaCelije::Broj;
}

// A cell as the sheet holds it, before its value is made.
struct SirovaCelija {
    int stupac = 0;
    VrstaCelije vrsta = VrstaCelije::Broj;
    int stil = 0;
    QString v, tekst;
    bool imaV = false, imaTekst = false;
};

// The rows of a sheet's XML read straight from its bytes, for sheets written the plain way
// programs write them. Anything else (another encoding, a DTD or CDATA, an entity not of XML
// itself, a reference or number in an unusual form, and any error) ends it with NijeZaBrzi: the
// sheet is then read again by QXmlStreamReader, which gives the same rows and the exact error.
class BrziList {
public:
    struct NijeZaBrzi {};

    explicit BrziList(QIODevice& d) : m_d(d) {}

    // The next row that has cells, as CitacXlsx::sljedeciRed numbers them; false at the end.
    bool red(int& broj, int& zadnji, std::vector<SirovaCelija>& celije)
    {
        while (true) {
            const Oznaka o = sljedeca();
            if (o == Kraj) return false;
            if (o != Pocetak || m_ime != "row") continue;
            const QByteArrayView r = atribut("r");
            broj = r.isNull() ? zadnji + 1 : pozitivan(r);
            zadnji = broj;
            celije.clear();
            if (!m_zatvoren) citajRed(celije);
            if (!celije.empty()) return true;
        }
    }

private:
    enum Oznaka { Pocetak, Zavrsetak, Tekst, Kraj };

    [[noreturn]] static void nije() { throw NijeZaBrzi{}; }

    // Bytes from m_p on: at least n more, false at the end of the part.
    bool ima(qsizetype n)
    {
        constexpr qsizetype kKomad = 256 * 1024;
        while (m_b.size() - m_p < n) {
            if (m_kraj) return false;
            const qsizetype bilo = m_b.size();
            m_b.resize(bilo + kKomad);
            const qint64 k = m_d.read(m_b.data() + bilo, kKomad);
            m_b.resize(bilo + std::max<qint64>(k, 0));
            if (k < 0) nije();
            if (k == 0) m_kraj = true;
        }
        return true;
    }

    // The index of `niz` at or after `od`, reading on as needed.
    qsizetype nadji(const char* niz, qsizetype od)
    {
        const qsizetype n = qsizetype(strlen(niz));
        while (true) {
            const qsizetype i = m_b.indexOf(niz, od);
            if (i >= 0) return i;
            od = std::max(od, m_b.size() - n + 1);
            if (!ima(m_b.size() - m_p + 1)) nije();
        }
    }

    static bool razmak(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // The next mark of the document. A start's name (without a prefix) and its attributes, or an
    // end's name, are kept until the next call; a text is m_tekst..m_tekstKraj.
    Oznaka sljedeca()
    {
        if (m_p > (1 << 20)) {   // what was read is dropped now and then
            m_b.remove(0, m_p);
            m_p = 0;
        }
        if (!m_pocelo) {
            m_pocelo = true;
            if (ima(3) && m_b.startsWith("\xEF\xBB\xBF")) m_p = 3;
        }
        while (true) {
            if (!ima(1)) {
                if (!m_stog.isEmpty() || !m_korijen) nije();
                return Kraj;
            }
            if (m_b.at(m_p) != '<') {
                // The text up to the next mark; it may go on in the next piece, or to the end.
                qsizetype kraj = m_b.indexOf('<', m_p);
                while (kraj < 0) {
                    const qsizetype bilo = m_b.size();
                    if (!ima(bilo - m_p + 1)) break;
                    kraj = m_b.indexOf('<', bilo);
                }
                m_tekst = m_p;
                m_tekstKraj = kraj >= 0 ? kraj : m_b.size();
                m_p = m_tekstKraj;
                if (m_stog.isEmpty()) {
                    for (qsizetype i = m_tekst; i < m_tekstKraj; ++i)
                        if (!razmak(m_b.at(i))) nije();
                    continue;
                }
                return Tekst;
            }
            if (!ima(2)) nije();
            const char d = m_b.at(m_p + 1);
            if (d == '?') {
                const qsizetype kraj = nadji("?>", m_p + 2);
                const QByteArrayView pi(m_b.constData() + m_p + 2, kraj - m_p - 2);
                if (pi.startsWith("xml") && pi.size() > 3 && razmak(pi[3])) {
                    const QByteArray izjava = pi.toByteArray().toLower();
                    const qsizetype e = izjava.indexOf("encoding");
                    if (e >= 0 && !izjava.sliced(e).contains("utf-8")) nije();
                }
                m_p = kraj + 2;
                continue;
            }
            if (d == '!') {
                if (!ima(4) || QByteArrayView(m_b.constData() + m_p, 4) != "<!--") nije();
                m_p = nadji("-->", m_p + 4) + 3;
                continue;
            }
            const qsizetype kraj = nadjiKrajOznake();
            if (d == '/') {
                qsizetype k = kraj;
                while (k > m_p + 2 && razmak(m_b.at(k - 1))) --k;
                const QByteArrayView puno(m_b.constData() + m_p + 2, k - m_p - 2);
                if (m_stog.isEmpty() || m_stog.constLast() != puno) nije();
                m_stog.removeLast();
                m_ime = lokalno(puno);
                m_p = kraj + 1;
                return Zavrsetak;
            }
            pocetak(kraj);
            m_p = kraj + 1;
            return Pocetak;
        }
    }

    // The ">" that ends the tag at m_p, outside attribute values.
    qsizetype nadjiKrajOznake()
    {
        qsizetype i = m_p + 1;
        char navodnik = 0;
        const char* b = m_b.constData();
        while (true) {
            if (i >= m_b.size()) {
                if (!ima(i - m_p + 1)) nije();
                b = m_b.constData();
            }
            const char c = b[i];
            if (navodnik) {
                if (c == navodnik) navodnik = 0;
                else if (c == '<') nije();
            } else if (c == '"' || c == '\'') {
                navodnik = c;
            } else if (c == '>') {
                return i;
            } else if (c == '<') {
                nije();
            }
            ++i;
        }
    }

    static QByteArrayView lokalno(QByteArrayView ime)
    {
        const qsizetype dvotocka = ime.indexOf(':');
        return dvotocka >= 0 ? ime.sliced(dvotocka + 1) : ime;
    }

    // The start tag m_p..kraj: its name and attributes.
    void pocetak(qsizetype kraj)
    {
        const char* b = m_b.constData();
        qsizetype i = m_p + 1, k = kraj;
        m_zatvoren = b[k - 1] == '/';
        if (m_zatvoren) --k;
        const qsizetype imeOd = i;
        while (i < k && !razmak(b[i])) ++i;
        const QByteArrayView puno(b + imeOd, i - imeOd);
        if (puno.isEmpty()) nije();
        if (m_stog.isEmpty()) {
            if (m_korijen) nije();   // a second root
            m_korijen = true;
        }
        if (!m_zatvoren) m_stog.append(puno.toByteArray());
        m_ime = lokalno(puno);
        m_atributi.clear();
        while (true) {
            while (i < k && razmak(b[i])) ++i;
            if (i >= k) break;
            const qsizetype imeA = i;
            while (i < k && b[i] != '=' && !razmak(b[i])) ++i;
            const QByteArrayView ime(b + imeA, i - imeA);
            while (i < k && razmak(b[i])) ++i;
            if (i >= k || b[i] != '=') nije();
            ++i;
            while (i < k && razmak(b[i])) ++i;
            if (i >= k || (b[i] != '"' && b[i] != '\'')) nije();
            const char q = b[i++];
            const qsizetype od = i;
            while (i < k && b[i] != q) ++i;
            if (i >= k) nije();
            m_atributi.append({ime, QByteArrayView(b + od, i - od)});
            ++i;
        }
    }

    // An attribute's value as written, or null. A value with an entity is not read here.
    QByteArrayView atribut(QByteArrayView ime) const
    {
        for (const auto& [a, v] : m_atributi)
            if (a == ime) {
                if (v.contains('&')) nije();
                return v;
            }
        return {};
    }

    // Digits only, a positive int; anything else is left to the other reader.
    static int pozitivan(QByteArrayView v)
    {
        if (v.isEmpty() || v.size() > 9) nije();
        int n = 0;
        for (const char c : v) {
            if (c < '0' || c > '9') nije();
            n = n * 10 + (c - '0');
        }
        if (n <= 0) nije();
        return n;
    }

    // The text m_tekst..m_tekstKraj appended: entities of XML itself, line ends as "\n".
    void dodajTekst(QString& out)
    {
        const QByteArrayView t(m_b.constData() + m_tekst, m_tekstKraj - m_tekst);
        if (!t.contains('&') && !t.contains('\r')) {
            dekodiraj(out, t);
            return;
        }
        QByteArray b;
        b.reserve(t.size());
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char c = t[i];
            if (c == '\r') {
                b += '\n';
                if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
            } else if (c != '&') {
                b += c;
            } else {
                const qsizetype kraj = t.indexOf(';', i);
                if (kraj < 0) nije();
                const QByteArrayView e = t.sliced(i + 1, kraj - i - 1);
                if (e == "lt") b += '<';
                else if (e == "gt") b += '>';
                else if (e == "amp") b += '&';
                else if (e == "quot") b += '"';
                else if (e == "apos") b += '\'';
                else if (e.startsWith('#')) {
                    bool ok = false;
                    const uint kod = e.startsWith("#x") ? QByteArrayView(e.sliced(2)).toUInt(&ok, 16) : QByteArrayView(e.sliced(1)).toUInt(&ok, 10);
                    if (!ok || kod == 0 || kod > 0x10FFFF || (kod >= 0xD800 && kod <= 0xDFFF)) nije();
                    const char32_t z = char32_t(kod);
                    b += QString::fromUcs4(&z, 1).toUtf8();
                } else {
                    nije();
                }
                i = kraj;
            }
        }
        dekodiraj(out, b);
    }

    void dekodiraj(QString& out, QByteArrayView b)
    {
        m_dekoder.resetState();
        out += m_dekoder(b);
        if (m_dekoder.hasError()) nije();
    }

    // Skips the element just started, with what it holds.
    void preskoci()
    {
        if (m_zatvoren) return;
        for (int dubina = 1; dubina > 0;) {
            const Oznaka o = sljedeca();
            if (o == Kraj) nije();
            if (o == Pocetak && !m_zatvoren) ++dubina;
            else if (o == Zavrsetak) --dubina;
        }
    }

    // The text of the element just started; an element inside it is not expected.
    QString tekstElementa()
    {
        QString out;
        if (m_zatvoren) return out;
        while (true) {
            const Oznaka o = sljedeca();
            if (o == Tekst) dodajTekst(out);
            else if (o == Zavrsetak) return out;
            else nije();
        }
    }

    // The text of an <is>: its <t> elements (with what they hold), not the phonetic runs.
    QString umetnutTekst()
    {
        QString out;
        if (m_zatvoren) return out;
        int fonetski = 0;
        int uT = 0;   // depth inside a <t> whose text counts
        for (int dubina = 1; dubina > 0;) {
            const Oznaka o = sljedeca();
            if (o == Kraj) nije();
            if (o == Tekst) {
                if (uT) dodajTekst(out);
            } else if (o == Pocetak) {
                if (m_zatvoren) continue;
                ++dubina;
                if (uT) ++uT;
                else if (m_ime == "rPh") ++fonetski;
                else if (m_ime == "t" && !fonetski) uT = 1;
            } else {
                --dubina;
                if (uT) --uT;
                else if (m_ime == "rPh") --fonetski;
            }
        }
        return out;
    }

    void citajRed(std::vector<SirovaCelija>& celije)
    {
        int stupac = -1;
        while (true) {
            const Oznaka o = sljedeca();
            if (o == Kraj) nije();
            if (o == Zavrsetak && m_ime == "row") return;
            if (o != Pocetak || m_ime != "c") continue;
            SirovaCelija c;
            const QByteArrayView ref = atribut("r");
            stupac = ref.isNull() ? stupac + 1 : stupacReference(ref);
            c.stupac = stupac;
            const QByteArrayView t = atribut("t");
            c.vrsta = t.isNull() ? VrstaCelije::Broj : vrstaCelije(t);
            const QByteArrayView s = atribut("s");
            c.stil = s.isNull() ? 0 : (s == "0" ? 0 : pozitivan(s));
            if (!m_zatvoren) {
                while (true) {
                    const Oznaka u = sljedeca();
                    if (u == Kraj) nije();
                    if (u == Zavrsetak) break;   // </c>: the marks inside are balanced
                    if (u != Pocetak) continue;
                    if (m_ime == "v") {
                        c.v = tekstElementa();
                        c.imaV = true;
                    } else if (m_ime == "is") {
                        c.tekst = odkodiraj(umetnutTekst());
                        c.imaTekst = true;
                    } else {
                        preskoci();
                    }
                }
            }
            celije.push_back(std::move(c));
        }
    }

    // "AB12" -> 27; the plain form only.
    static int stupacReference(QByteArrayView ref)
    {
        int n = 0;
        qsizetype i = 0;
        for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) n = n * 26 + (ref[i] - 'A' + 1);
        if (i == 0 || i > 3) nije();
        pozitivan(ref.sliced(i));
        return n - 1;
    }

    QIODevice& m_d;
    QByteArray m_b;
    qsizetype m_p = 0;
    bool m_kraj = false;
    QList<QByteArray> m_stog;   // the open elements' names
    bool m_korijen = false;
    bool m_pocelo = false;
    QByteArrayView m_ime;
    bool m_zatvoren = false;    // the start just read ends in "/>"
    QList<QPair<QByteArrayView, QByteArrayView>> m_atributi;
    qsizetype m_tekst = 0, m_tekstKraj = 0;
    QStringDecoder m_dekoder{QStringDecoder::Utf8};
};

class CitacXlsx final : public Citac {
public:
    CitacXlsx(const QString& datoteka, CitanjeListova nacin) : m_datoteka(datoteka), m_nacin(nacin)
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
        m_brzi.reset();
        m_xml.reset();
        m_dio.reset();
        zip_discard(m_zip);
    }

    QStringList listovi() const override { return m_imena; }

    void odaberiList(int list) override
    {
        if (list < 0 || list >= m_imena.size())
            throw Greska(QStringLiteral("Tablica \"%1\" nema list %2.").arg(ime(m_datoteka)).arg(list + 1));
        m_dioIme = m_putanje.at(list);
        otvoriList(m_nacin != CitanjeListova::SamoXml);
    }

    bool sljedeciRed(int& broj, QVariantList& celije) override
    {
        if (!m_dio) odaberiList(0);
        if (m_brzi) {
            try {
                while (m_brzi->red(broj, m_zadnjiRed, m_sirove)) {
                    celije.clear();
                    for (const SirovaCelija& c : m_sirove) postavi(celije, c);
                    if (celije.isEmpty()) continue;
                    ++m_dano;
                    return true;
                }
                return false;
            } catch (const BrziList::NijeZaBrzi&) {
                if (m_nacin == CitanjeListova::SamoBrzo)
                    throw Greska(QStringLiteral("List \"%1\" nije čitljiv izravno.").arg(m_dioIme));
                // The sheet again from its top through QXmlStreamReader, past the rows given.
                const int dano = m_dano;
                otvoriList(false);
                QVariantList preskoceni;
                while (m_dano < dano && sljedeciRedXml(broj, preskoceni)) {
                }
            }
        }
        return sljedeciRedXml(broj, celije);
    }

private:
    // The sheet m_dioIme from its top: read straight from its bytes, or by QXmlStreamReader.
    void otvoriList(bool brzo)
    {
        m_brzi.reset();
        m_xml.reset();
        m_dio.reset();
        m_dio = otvoriDio(m_dioIme);
        if (brzo) m_brzi = std::make_unique<BrziList>(*m_dio);
        else m_xml = std::make_unique<QXmlStreamReader>(m_dio.get());
        m_zadnjiRed = 0;
        m_dano = 0;
    }

    bool sljedeciRedXml(int& broj, QVariantList& celije)
    {
        QXmlStreamReader& x = *m_xml;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement || !jeIme(x, u"row")) continue;
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            broj = ok && r > 0 ? r : m_zadnjiRed + 1;
            m_zadnjiRed = broj;
            celije.clear();
            citajRed(x, celije);
            if (!celije.isEmpty()) {
                ++m_dano;
                return true;
            }
        }
        if (x.hasError()) ostecen(x);
        return false;
    }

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
            const int iz = slova ? stupacIzSlova(ref.left(slova).toString()) : -1;
            stupac = iz >= 0 ? iz : stupac + 1;
            SirovaCelija c;
            c.stupac = stupac;
            c.vrsta = vrstaCelije(a.value(QLatin1String("t")));
            c.stil = a.value(QLatin1String("s")).toInt();
            while (!x.atEnd()) {
                const auto tt = x.readNext();
                if (tt == QXmlStreamReader::EndElement && jeIme(x, u"c")) break;
                if (tt != QXmlStreamReader::StartElement) continue;
                if (jeIme(x, u"v")) {
                    c.v = x.readElementText();
                    c.imaV = true;
                } else if (jeIme(x, u"is")) {
                    c.tekst = tekstElementa(x, u"is");
                    c.imaTekst = true;
                } else {
                    x.skipCurrentElement();
                }
            }
            if (x.hasError()) ostecen(x);
            postavi(celije, c);
        }
        if (x.hasError()) ostecen(x);
    }

    // A cell's value into its column; an empty cell leaves it.
    void postavi(QVariantList& celije, const SirovaCelija& c) const
    {
        const QString& v = c.v;
        QVariant vrijednost;
        if (c.vrsta == VrstaCelije::Umetnut) {
            if (c.imaTekst) vrijednost = c.tekst;
        } else if (!c.imaV || v.isEmpty()) {
            // No stored value, or an empty one: a formula never calculated (as many programs
            // write them) is an empty cell.
            return;
        } else if (c.vrsta == VrstaCelije::Dijeljen) {
            bool ok = false;
            const int i = v.toInt(&ok);
            if (!ok || i < 0 || i >= m_nizovi.size()) ostecen(m_dioIme);
            vrijednost = m_nizovi.at(i);
        } else if (c.vrsta == VrstaCelije::Tekst) {
            vrijednost = odkodiraj(v);
        } else if (c.vrsta == VrstaCelije::Logicka) {
            vrijednost = v.trimmed() == u"1" || v.trimmed() == u"true";
        } else if (c.vrsta == VrstaCelije::Datum) {
            const QDateTime dt = QDateTime::fromString(v.trimmed(), Qt::ISODateWithMs);
            if (dt.isValid()) vrijednost = dt.time() == QTime(0, 0) && v.trimmed().size() <= 10 ? QVariant(dt.date()) : QVariant(QDateTime(dt.date(), dt.time()));
            else vrijednost = v;
        } else {
            double x = 0;
            if (!broj(v, x)) ostecen(m_dioIme);
            const VrstaFormata f = c.stil >= 0 && c.stil < m_formati.size() ? VrstaFormata(m_formati.at(c.stil)) : Broj;
            vrijednost = f == Broj ? QVariant(x) : datum(x, f);
        }
        if (!vrijednost.isValid()) return;
        if (celije.size() <= c.stupac) celije.resize(c.stupac + 1);
        celije[c.stupac] = vrijednost;
    }

    QString m_datoteka;
    zip_t* m_zip = nullptr;
    QStringList m_imena, m_putanje, m_nizovi;
    QVector<char> m_formati;
    bool m_1904 = false;
    const CitanjeListova m_nacin;
    std::unique_ptr<DioPaketa> m_dio;
    std::unique_ptr<BrziList> m_brzi;   // while the sheet is read straight from its bytes
    std::unique_ptr<QXmlStreamReader> m_xml;
    std::vector<SirovaCelija> m_sirove;
    mutable QString m_dioIme;
    int m_zadnjiRed = 0;
    int m_dano = 0;   // rows given from the sheet's top
};

}  // namespace

std::unique_ptr<Citac> otvoriXlsx(const QString& datoteka, CitanjeListova nacin)
{
    return std::make_unique<CitacXlsx>(datoteka, nacin);
}

}  // namespace tablice::detail
