#include "tablice/Tablica.h"

#include "tablice/Citaci.h"

#include <QDir>
#include <QFileInfo>

namespace tablice {

int stupacIzSlova(const QString& slova)
{
    if (slova.isEmpty() || slova.size() > 3) return -1;
    int n = 0;
    for (const QChar c : slova) {
        const QChar u = c.toUpper();
        if (u < u'A' || u > u'Z') return -1;
        n = n * 26 + (u.unicode() - u'A' + 1);
    }
    return n - 1;
}

QString slovaStupca(int stupac)
{
    QString s;
    for (int n = stupac + 1; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

QString detail::ime(const QString& datoteka)
{
    return QDir::toNativeSeparators(datoteka);
}

std::unique_ptr<Citac> otvori(const QString& datoteka)
{
    const QFileInfo fi(datoteka);
    const QString nastavak = fi.suffix().toLower();
    if (nastavak != u"xlsx" && nastavak != u"xls" && nastavak != u"csv")
        throw Greska(QStringLiteral("Datoteka \"%1\" nije tablica (.xlsx, .xls ili .csv).").arg(detail::ime(datoteka)));
    if (!fi.exists()) throw Greska(QStringLiteral("Datoteka \"%1\" ne postoji.").arg(detail::ime(datoteka)));
    if (fi.isDir() || !fi.isReadable())
        throw Greska(QStringLiteral("Datoteka \"%1\" se ne može čitati.").arg(detail::ime(datoteka)));
    if (nastavak == u"xlsx") return detail::otvoriXlsx(datoteka);
    if (nastavak == u"xls") return detail::otvoriXls(datoteka);
    return detail::otvoriCsv(datoteka);
}

}  // namespace tablice
