#include "tablice/Tablica.h"

#include "tablice/Citaci.h"

#include <QDir>
#include <QFile>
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
    if (!fi.exists()) throw Greska(QStringLiteral("Datoteka \"%1\" ne postoji.").arg(detail::ime(datoteka)));
    QFile f(datoteka);
    if (fi.isDir() || !f.open(QIODevice::ReadOnly))
        throw Greska(QStringLiteral("Datoteka \"%1\" se ne može čitati.").arg(detail::ime(datoteka)));
    // The content decides, not the name: shops hand out CSV named .xls and workbooks named .xls.
    const QByteArray pocetak = f.read(4096);
    f.close();
    if (pocetak.startsWith("PK\x03\x04") || pocetak.startsWith("PK\x05\x06")) return detail::otvoriXlsx(datoteka);
    if (pocetak.startsWith("\xD0\xCF\x11\xE0")) return detail::otvoriXls(datoteka);
    // Text has no NUL byte; anything else is no table this program reads.
    if (pocetak.contains('\0'))
        throw Greska(QStringLiteral("Datoteka \"%1\" nije tablica (.xlsx, .xls ili .csv).").arg(detail::ime(datoteka)));
    return detail::otvoriCsv(datoteka);
}

}  // namespace tablice
