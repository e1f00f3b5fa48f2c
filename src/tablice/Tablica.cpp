#include "tablice/Tablica.h"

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

std::unique_ptr<Citac> otvori(const QString&)
{
    throw Greska(u"Čitanje tablica još nije dostupno."_qs);
}

qint64 izvezi(db::Connection&, const QString&, const QVariantMap&, const QString&, const std::function<bool(qint64)>&)
{
    throw Greska(u"Izvoz u tablice još nije dostupan."_qs);
}

}  // namespace tablice
