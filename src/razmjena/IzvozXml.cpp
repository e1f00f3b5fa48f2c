#include "razmjena/IzvozXml.h"

#include "db/Connection.h"
#include "tablice/Tablica.h"

#include <QDir>
#include <QLocale>
#include <QSaveFile>

namespace razmjena {

namespace {

constexpr qint64 kKorakNapretka = 1000;

struct Prekinuto {};

// Numbers in full, never in exponent form (1000000, not 1e+06), with "." as decimal separator.
QString kaoTekst(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QLocale::c().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    return v.toString();
}

}  // namespace

PisacXml::PisacXml(QIODevice& izlaz, const QString& oznakaZapisa, const QString& oznakaRetka)
    : m_izlaz(izlaz), m_zapisi(oznakaZapisa.toUtf8()), m_redak(oznakaRetka.toUtf8())
{
}

void PisacXml::pisi(const QByteArray& b)
{
    if (m_izlaz.write(b) != b.size()) throw tablice::Greska(u"Datoteku nije moguće zapisati: "_qs + m_izlaz.errorString());
}

void PisacXml::pocni(const db::Columns& stupci)
{
    m_otvori.clear();
    m_zatvori.clear();
    for (const QString& s : stupci.names()) {
        const QByteArray ime = s.toLower().toUtf8();
        m_otvori << "   <" + ime + "><![CDATA[";
        m_zatvori << "]]></" + ime + ">\r\n";
    }
    pisi("\xEF\xBB\xBF<" + m_zapisi + ">\r\n");
}

QByteArray PisacXml::cdata(const QString& vrijednost)
{
    QByteArray b = vrijednost.toUtf8();
    b.replace("]]>", "]]]]><![CDATA[>");
    return b;
}

void PisacXml::red(const db::Row& red)
{
    QByteArray b = " <" + m_redak + ">\r\n";
    for (qsizetype i = 0; i < m_otvori.size(); ++i) b += m_otvori.at(i) + cdata(kaoTekst(red.value(i))) + m_zatvori.at(i);
    b += " </" + m_redak + ">\r\n";
    pisi(b);
}

void PisacXml::zavrsi()
{
    pisi("</" + m_zapisi + ">\r\n");
}

qint64 ExportXML(db::Connection& veza, const data::IzvorIzvoza& izvor, const QString& oznakaZapisa,
                 const QString& oznakaRetka, const QString& datoteka, const std::function<bool(qint64)>& napredak)
{
    QSaveFile f(datoteka);
    if (!f.open(QIODevice::WriteOnly))
        throw tablice::Greska(u"Datoteku nije moguće zapisati:\n"_qs + QDir::toNativeSeparators(datoteka) + u"\n"_qs + f.errorString());
    PisacXml pisac(f, oznakaZapisa, oznakaRetka);
    qint64 n = 0;
    bool pocelo = false;
    try {
        veza.read(
            izvor.sql, izvor.params,
            [&](const db::Columns& stupci) {
                // A read run again after a lost link starts the file again.
                if (pocelo && (!f.seek(0) || !f.resize(0)))
                    throw tablice::Greska(u"Datoteku nije moguće zapisati: "_qs + f.errorString());
                pocelo = true;
                n = 0;
                pisac.pocni(stupci);
            },
            [&](db::Row&& r) {
                pisac.red(r);
                if (++n % kKorakNapretka == 0 && napredak && !napredak(n)) throw Prekinuto{};
            });
        if (!pocelo) pisac.pocni(db::Columns());
        pisac.zavrsi();
    } catch (const Prekinuto&) {
        f.cancelWriting();
        return -1;
    } catch (...) {
        f.cancelWriting();
        throw;
    }
    if (!f.commit()) throw tablice::Greska(u"Datoteku nije moguće zapisati:\n"_qs + QDir::toNativeSeparators(datoteka) + u"\n"_qs + f.errorString());
    if (napredak) napredak(n);
    return n;
}

}  // namespace razmjena
