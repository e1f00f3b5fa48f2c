#include "izvjestaji/Predlozak.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

namespace izvjestaji {

struct Predlozak::Cvor {
    QString traka;                 // empty: text
    QString tekst;                 // text with its placeholders
    std::vector<std::unique_ptr<Cvor>> djeca;
};

namespace {

const QRegularExpression& oznakaTrake()
{
    static const QRegularExpression re(u"<!--\\s*(traka|kraj)\\s*:\\s*([A-Za-z0-9_]+)\\s*-->"_qs);
    return re;
}

const QRegularExpression& oznakaPolja()
{
    static const QRegularExpression re(u"\\{\\{\\s*(slika:)?\\s*([A-Za-z0-9_]+)\\s*(?:\\|\\s*(\\d{1,2})\\s*)?\\}\\}"_qs);
    return re;
}

QString broj(double d, int decimala)
{
    static const QLocale hr(QLocale::Croatian, QLocale::Croatia);
    QString s = hr.toString(d, 'f', decimala);
    // The plain minus sign: the locale's own one is not in every printer font.
    const QString minus = hr.negativeSign();
    if (minus != u"-"_qs) s.replace(minus, u"-"_qs);
    return s;
}

struct Popunjavanje {
    const QVariantMap& varijable;
    const Izvor& izvor;
    QStringList* nepoznata;
    QList<const QVariantMap*> redci;   // innermost last

    QVariant vrijednost(const QString& ime, bool& nadjeno) const
    {
        nadjeno = true;
        auto trazi = [&](const QVariantMap& m, QVariant& out) {
            auto it = m.constFind(ime);
            if (it == m.cend()) {
                // Column names as the databases treat them: without regard to case.
                for (it = m.cbegin(); it != m.cend(); ++it)
                    if (it.key().compare(ime, Qt::CaseInsensitive) == 0) break;
            }
            if (it == m.cend()) return false;
            out = it.value();
            return true;
        };
        QVariant v;
        for (auto it = redci.crbegin(); it != redci.crend(); ++it)
            if (trazi(**it, v)) return v;
        if (trazi(varijable, v)) return v;
        nadjeno = false;
        return {};
    }

    QString tekst(const QString& t) const
    {
        QString out;
        qsizetype od = 0;
        auto it = oznakaPolja().globalMatch(t);
        while (it.hasNext()) {
            const auto m = it.next();
            out += QStringView(t).mid(od, m.capturedStart() - od);
            od = m.capturedEnd();
            const QString ime = m.captured(2);
            const int decimala = m.captured(3).isEmpty() ? -1 : m.captured(3).toInt();
            bool nadjeno = false;
            const QVariant v = vrijednost(ime, nadjeno);
            if (!nadjeno && nepoznata && !nepoznata->contains(ime)) *nepoznata << ime;
            if (m.captured(1).isEmpty()) {
                out += oblikuj(v, decimala).toHtmlEscaped();
                continue;
            }
            const QString put = v.toString().trimmed();
            if (put.isEmpty()) continue;
            const QString src = put.contains(u"://"_qs) ? put : QUrl::fromLocalFile(put).toString();
            out += u"<img src=\""_qs + src.toHtmlEscaped() + u'"';
            if (decimala > 0) out += u" height=\""_qs + QString::number(decimala) + u'"';
            out += u" />"_qs;
        }
        out += QStringView(t).mid(od);
        return out;
    }

    void cvor(const Predlozak::Cvor& c, QString& out)
    {
        if (c.traka.isEmpty() && c.djeca.empty()) {
            out += tekst(c.tekst);
            return;
        }
        if (c.traka.isEmpty()) {   // the root
            for (const auto& d : c.djeca) cvor(*d, out);
            return;
        }
        if (!izvor) return;
        static const QVariantMap prazan;
        const QList<QVariantMap> rows = izvor(c.traka, redci.isEmpty() ? prazan : *redci.last());
        for (const QVariantMap& r : rows) {
            redci << &r;
            for (const auto& d : c.djeca) cvor(*d, out);
            redci.removeLast();
        }
    }
};

}  // namespace

QString oblikuj(const QVariant& v, int decimala)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? u"Da"_qs : u"Ne"_qs;
    case QMetaType::QDate:
        return v.toDate().toString(u"dd.MM.yyyy"_qs);
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return t.time() == QTime(0, 0) ? t.toString(u"dd.MM.yyyy"_qs) : t.toString(u"dd.MM.yyyy HH:mm"_qs);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return broj(v.toDouble(), decimala < 0 ? 2 : decimala);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return decimala < 0 ? v.toString() : broj(v.toDouble(), decimala);
    default:
        break;
    }
    if (decimala >= 0) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        if (ok) return broj(d, decimala);
    }
    return v.toString();
}

Predlozak::Predlozak(const QString& tekst) : m_korijen(std::make_unique<Cvor>())
{
    QList<Cvor*> otvorene{m_korijen.get()};
    auto dodajTekst = [&](QStringView t) {
        if (t.isEmpty()) return;
        auto c = std::make_unique<Cvor>();
        c->tekst = t.toString();
        otvorene.last()->djeca.push_back(std::move(c));
    };
    qsizetype od = 0;
    auto it = oznakaTrake().globalMatch(tekst);
    while (it.hasNext()) {
        const auto m = it.next();
        dodajTekst(QStringView(tekst).mid(od, m.capturedStart() - od));
        od = m.capturedEnd();
        const QString ime = m.captured(2);
        if (m.captured(1) == u"traka"_qs) {
            auto c = std::make_unique<Cvor>();
            c->traka = ime;
            Cvor* p = c.get();
            otvorene.last()->djeca.push_back(std::move(c));
            otvorene << p;
            continue;
        }
        if (otvorene.size() == 1 || otvorene.last()->traka != ime)
            throw Greska(u"Predložak ispisa nije ispravan: kraj trake \"%1\" ne odgovara nijednoj otvorenoj traci."_qs.arg(ime));
        otvorene.removeLast();
    }
    if (otvorene.size() > 1)
        throw Greska(u"Predložak ispisa nije ispravan: traka \"%1\" nije zatvorena."_qs.arg(otvorene.last()->traka));
    dodajTekst(QStringView(tekst).mid(od));
}

Predlozak::~Predlozak() = default;
Predlozak::Predlozak(Predlozak&&) noexcept = default;
Predlozak& Predlozak::operator=(Predlozak&&) noexcept = default;

QString Predlozak::popuni(const QVariantMap& varijable, const Izvor& izvor, QStringList* nepoznata) const
{
    Popunjavanje p{varijable, izvor, nepoznata, {}};
    QString out;
    p.cvor(*m_korijen, out);
    return out;
}

}  // namespace izvjestaji
