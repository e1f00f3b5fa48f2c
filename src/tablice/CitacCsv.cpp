#include "tablice/Citaci.h"

#include "common/Text.h"

#include <QFile>
#include <QFileInfo>

namespace tablice::detail {

namespace {

constexpr qint64 kKomad = 64 * 1024;

// The length of the UTF-8 sequence at p[0..n): 1 to 4; 0 when it is not strict UTF-8 (overlong
// forms, surrogates, above U+10FFFF); -1 when the bytes given end inside it.
int duljinaUtf8(const uchar* p, qsizetype n)
{
    const uchar b = p[0];
    if (b < 0x80) return 1;
    int duljina = 0;
    uint kod = 0, najmanji = 0;
    if ((b & 0xE0) == 0xC0) { duljina = 2; kod = b & 0x1F; najmanji = 0x80; }
    else if ((b & 0xF0) == 0xE0) { duljina = 3; kod = b & 0x0F; najmanji = 0x800; }
    else if ((b & 0xF8) == 0xF0) { duljina = 4; kod = b & 0x07; najmanji = 0x10000; }
    else return 0;
    for (int i = 1; i < duljina; ++i) {
        if (i >= n) return -1;
        if ((p[i] & 0xC0) != 0x80) return 0;
        kod = (kod << 6) | (p[i] & 0x3F);
    }
    if (kod < najmanji || kod > 0x10FFFF || (kod >= 0xD800 && kod <= 0xDFFF)) return 0;
    return duljina;
}

// Whether `b` is UTF-8 throughout, and whether it has a character beyond ASCII.
bool jeUtf8(const QByteArray& b, bool& siroki)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData());
    siroki = false;
    for (qsizetype i = 0; i < b.size();) {
        const int n = duljinaUtf8(p + i, b.size() - i);
        if (n <= 0) return false;
        siroki = siroki || n > 1;
        i += n;
    }
    return true;
}

class CitacCsv final : public Citac {
public:
    explicit CitacCsv(const QString& datoteka) : m_datoteka(datoteka), m_f(datoteka)
    {
        if (!m_f.open(QIODevice::ReadOnly)) throw Greska(QStringLiteral("Datoteka \"%1\" se ne može čitati.").arg(ime(datoteka)));
        odluciKodiranje();
        if (m_f.error() != QFileDevice::NoError) throw Greska(QStringLiteral("Datoteka \"%1\" se ne može čitati.").arg(ime(datoteka)));
        odaberiList(0);
        // The separator: the most frequent of ";", "," and tab outside quotes in the first line.
        int broj[3] = {0, 0, 0};
        bool navodnik = false;
        char c;
        while (bajt(c)) {
            if (c == '"') navodnik = !navodnik;
            else if (!navodnik && (c == '\n' || c == '\r')) break;
            else if (!navodnik && c == ';') ++broj[0];
            else if (!navodnik && c == ',') ++broj[1];
            else if (!navodnik && c == '\t') ++broj[2];
        }
        m_razdjelnik = broj[1] > broj[0] && broj[1] >= broj[2] ? ',' : broj[2] > broj[0] && broj[2] > broj[1] ? '\t' : ';';
        odaberiList(0);
    }

    QStringList listovi() const override { return {QFileInfo(m_datoteka).completeBaseName()}; }

    void odaberiList(int list) override
    {
        if (list != 0) throw Greska(QStringLiteral("Tablica \"%1\" nema list %2.").arg(ime(m_datoteka)).arg(list + 1));
        m_f.seek(0);
        m_buf.clear();
        m_poz = 0;
        m_red = 0;
        m_kraj = false;
        m_greska.clear();
        if (m_bom) m_f.seek(3);
    }

    bool sljedeciRed(int& broj, QVariantList& celije) override
    {
        // Quotes, separators and line ends are ASCII, which neither encoding uses inside a
        // character: the row is split as bytes and each field decoded after.
        char c;
        QList<QByteArray> polja;
        while (!m_kraj) {
            polja.clear();
            QByteArray polje;
            bool navodnik = false, uNavodniku = false;
            auto zavrsiPolje = [&] {
                polja.append(polje);
                polje.clear();
                uNavodniku = false;
            };
            bool kraj = true;
            while (bajt(c)) {
                kraj = false;
                if (navodnik) {
                    if (c != '"') { polje += c; continue; }
                    char d;
                    if (bajt(d)) {
                        if (d == '"') { polje += '"'; continue; }
                        --m_poz;
                    }
                    navodnik = false;
                    continue;
                }
                if (c == '"' && polje.isEmpty() && !uNavodniku) { navodnik = uNavodniku = true; continue; }
                if (c == m_razdjelnik) { zavrsiPolje(); continue; }
                if (c == '\r') {
                    char d;
                    if (bajt(d) && d != '\n') --m_poz;
                    break;
                }
                if (c == '\n') break;
                polje += c;
            }
            if (kraj) { m_kraj = true; break; }
            zavrsiPolje();
            ++m_red;
            while (!polja.isEmpty() && polja.constLast().isEmpty()) polja.removeLast();
            if (polja.isEmpty()) continue;
            m_greska.clear();
            celije.clear();
            celije.reserve(polja.size());
            for (const QByteArray& p : std::as_const(polja)) celije.append(p.isEmpty() ? QVariant() : QVariant(tekst(p)));
            broj = m_red;
            return true;
        }
        return false;
    }

    QString greskaReda() const override { return m_greska; }

private:
    // One pass over the file decides its encoding: UTF-8 with a byte-order mark or when its text is
    // UTF-8 throughout; UTF-8 too when its UTF-8 characters beyond ASCII outnumber the bytes that
    // are not UTF-8 (a UTF-8 file with a few stray bytes); else Windows-1250.
    void odluciKodiranje()
    {
        qint64 valjanih = 0, neispravnih = 0;
        QByteArray ostatak;
        bool prvi = true;
        while (!m_f.atEnd()) {
            const QByteArray komad = m_f.read(kKomad);
            if (komad.isEmpty()) break;
            QByteArray b = ostatak + komad;
            if (prvi && b.size() >= 3 && b.startsWith("\xEF\xBB\xBF")) m_bom = true;
            prvi = false;
            const auto* p = reinterpret_cast<const uchar*>(b.constData());
            qsizetype i = 0;
            while (i < b.size()) {
                const int n = duljinaUtf8(p + i, b.size() - i);
                if (n < 0) break;   // the rest comes with the next piece
                if (n == 0) { ++neispravnih; ++i; continue; }
                if (n > 1) ++valjanih;
                i += n;
            }
            ostatak = b.mid(i);
        }
        if (!ostatak.isEmpty()) ++neispravnih;   // cut off by the end of the file
        m_utf8 = m_bom || neispravnih == 0 || valjanih > neispravnih;
    }

    // A field's text in the file's encoding; a field that does not fit it marks the row.
    QString tekst(const QByteArray& b)
    {
        bool siroki = false;
        const bool utf8 = jeUtf8(b, siroki);
        if (m_utf8) {
            if (!utf8) m_greska = u"redak ima bajtove koji nisu ispravan UTF-8, a ostatak datoteke je u UTF-8."_qs;
            return QString::fromUtf8(b);
        }
        QString s(b.size(), Qt::Uninitialized);
        bool nepoznat = false;
        for (qsizetype i = 0; i < b.size(); ++i) {
            s[i] = common::Znak1250(uchar(b[i]));
            nepoznat = nepoznat || s[i] == QChar(0xFFFD);
        }
        // Read as Windows-1250, a UTF-8 field would silently become other letters.
        if (utf8 && siroki)
            m_greska = u"redak je zapisan u UTF-8, a ostatak datoteke u kodnoj stranici Windows-1250."_qs;
        else if (nepoznat)
            m_greska = u"redak ima bajtove kojih nema u kodnoj stranici Windows-1250 u kojoj je datoteka."_qs;
        return s;
    }

    // The next byte of the file; the one before can always be taken back with --m_poz.
    bool bajt(char& c)
    {
        if (m_poz >= m_buf.size()) {
            if (m_f.atEnd()) return false;
            const QByteArray komad = m_f.read(kKomad);
            if (komad.isEmpty()) return false;
            if (m_buf.isEmpty()) {
                m_buf = komad;
                m_poz = 0;
            } else {
                const char zadnji = m_buf.back();
                m_buf = zadnji + komad;
                m_poz = 1;
            }
        }
        c = m_buf.at(m_poz++);
        return true;
    }

    QString m_datoteka;
    QFile m_f;
    bool m_utf8 = true;
    bool m_bom = false;
    char m_razdjelnik = ';';
    QByteArray m_buf;
    qsizetype m_poz = 0;
    int m_red = 0;
    bool m_kraj = false;
    QString m_greska;
};

}  // namespace

std::unique_ptr<Citac> otvoriCsv(const QString& datoteka)
{
    return std::make_unique<CitacCsv>(datoteka);
}

}  // namespace tablice::detail
