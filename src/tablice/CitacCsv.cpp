#include "tablice/Citaci.h"

#include "common/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace tablice::detail {

namespace {

constexpr qint64 kKomad = 64 * 1024;

// Strict UTF-8, fed in pieces: no overlong forms, no surrogates, nothing above U+10FFFF.
struct Utf8Provjera {
    bool ispravno = true;
    int preostalo = 0;   // continuation bytes still expected
    uint kod = 0, najmanji = 0;

    void dodaj(const QByteArray& bajtovi)
    {
        for (const char z : bajtovi) {
            const auto b = uchar(z);
            if (preostalo) {
                if ((b & 0xC0) != 0x80) { ispravno = false; return; }
                kod = (kod << 6) | (b & 0x3F);
                if (--preostalo == 0 && (kod < najmanji || kod > 0x10FFFF || (kod >= 0xD800 && kod <= 0xDFFF))) {
                    ispravno = false;
                    return;
                }
            } else if (b >= 0x80) {
                if ((b & 0xE0) == 0xC0) { preostalo = 1; kod = b & 0x1F; najmanji = 0x80; }
                else if ((b & 0xF0) == 0xE0) { preostalo = 2; kod = b & 0x0F; najmanji = 0x800; }
                else if ((b & 0xF8) == 0xF0) { preostalo = 3; kod = b & 0x07; najmanji = 0x10000; }
                else { ispravno = false; return; }
            }
        }
    }
};

class CitacCsv final : public Citac {
public:
    explicit CitacCsv(const QString& datoteka) : m_datoteka(datoteka), m_f(datoteka)
    {
        if (!m_f.open(QIODevice::ReadOnly)) throw Greska(QStringLiteral("Datoteka \"%1\" se ne može čitati.").arg(ime(datoteka)));
        // One pass decides the encoding: UTF-8 when every byte is valid UTF-8, else Windows-1250.
        Utf8Provjera provjera;
        while (!m_f.atEnd() && provjera.ispravno) {
            const QByteArray komad = m_f.read(kKomad);
            if (komad.isEmpty()) break;
            provjera.dodaj(komad);
        }
        m_utf8 = provjera.ispravno && provjera.preostalo == 0;
        if (m_f.error() != QFileDevice::NoError) throw Greska(QStringLiteral("Datoteka \"%1\" se ne može čitati.").arg(ime(datoteka)));
        odaberiList(0);
        // The separator: the most frequent of ";", "," and tab outside quotes in the first line.
        int broj[3] = {0, 0, 0};
        bool navodnik = false;
        QChar c;
        while (znak(c)) {
            if (c == u'"') navodnik = !navodnik;
            else if (!navodnik && (c == u'\n' || c == u'\r')) break;
            else if (!navodnik && c == u';') ++broj[0];
            else if (!navodnik && c == u',') ++broj[1];
            else if (!navodnik && c == u'\t') ++broj[2];
        }
        m_razdjelnik = broj[1] > broj[0] && broj[1] >= broj[2] ? QChar(u',') : broj[2] > broj[0] && broj[2] > broj[1] ? QChar(u'\t') : QChar(u';');
        odaberiList(0);
    }

    QStringList listovi() const override { return {QFileInfo(m_datoteka).completeBaseName()}; }

    void odaberiList(int list) override
    {
        if (list != 0) throw Greska(QStringLiteral("Tablica \"%1\" nema list %2.").arg(ime(m_datoteka)).arg(list + 1));
        m_f.seek(0);
        m_dekoder = QStringDecoder(QStringDecoder::Utf8);
        m_buf.clear();
        m_poz = 0;
        m_red = 0;
        m_kraj = false;
        QChar c;
        if (znak(c) && c != QChar(0xFEFF)) --m_poz;
    }

    bool sljedeciRed(int& broj, QVariantList& celije) override
    {
        QChar c;
        while (!m_kraj) {
            celije.clear();
            QString polje;
            bool navodnik = false, uNavodniku = false;
            auto zavrsiPolje = [&] {
                celije.append(polje.isEmpty() ? QVariant() : QVariant(polje));
                polje.clear();
                uNavodniku = false;
            };
            bool kraj = true;
            while (znak(c)) {
                kraj = false;
                if (navodnik) {
                    if (c != u'"') { polje += c; continue; }
                    QChar d;
                    if (znak(d)) {
                        if (d == u'"') { polje += u'"'; continue; }
                        --m_poz;
                    }
                    navodnik = false;
                    continue;
                }
                if (c == u'"' && polje.isEmpty() && !uNavodniku) { navodnik = uNavodniku = true; continue; }
                if (c == m_razdjelnik) { zavrsiPolje(); continue; }
                if (c == u'\r') {
                    QChar d;
                    if (znak(d) && d != u'\n') --m_poz;
                    break;
                }
                if (c == u'\n') break;
                polje += c;
            }
            if (kraj) { m_kraj = true; break; }
            zavrsiPolje();
            ++m_red;
            while (!celije.isEmpty() && !celije.constLast().isValid()) celije.removeLast();
            if (celije.isEmpty()) continue;
            broj = m_red;
            return true;
        }
        return false;
    }

private:
    // The next character of the text; the one before can always be taken back with --m_poz.
    bool znak(QChar& c)
    {
        if (m_poz >= m_buf.size()) {
            if (m_f.atEnd()) return false;
            const QChar zadnji = m_buf.isEmpty() ? QChar() : m_buf.back();
            const QByteArray komad = m_f.read(kKomad);
            if (komad.isEmpty()) return false;
            QString novi;
            if (m_utf8) {
                novi = m_dekoder(komad);
            } else {
                novi.resize(komad.size());
                for (qsizetype i = 0; i < komad.size(); ++i) {
                    const auto b = uchar(komad[i]);
                    novi[i] = common::Znak1250(b);
                }
            }
            m_buf = zadnji.isNull() ? novi : QString(zadnji) + novi;
            m_poz = zadnji.isNull() ? 0 : 1;
            if (m_poz >= m_buf.size()) return znak(c);
        }
        c = m_buf.at(m_poz++);
        return true;
    }

    QString m_datoteka;
    QFile m_f;
    bool m_utf8 = true;
    QChar m_razdjelnik = u';';
    QStringDecoder m_dekoder;
    QString m_buf;
    qsizetype m_poz = 0;
    int m_red = 0;
    bool m_kraj = false;
};

}  // namespace

std::unique_ptr<Citac> otvoriCsv(const QString& datoteka)
{
    return std::make_unique<CitacCsv>(datoteka);
}

}  // namespace tablice::detail
