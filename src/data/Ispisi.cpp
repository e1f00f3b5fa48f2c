/*
 * Builds and runs the reads behind the printed article lists and flattens the category table into
 * a tree walk. The tree is read with one query and assembled in memory, while articles are read
 * separately for one category at a time.
 */
#include "data/Ispisi.h"

#include "db/Connection.h"

#include <QHash>
#include <QSet>

namespace data {

QString upitIspisaArtikala(const db::Dialect& dialekt, IspisArtikala vrsta)
{
    // The parentheses matter: AND binds tighter than OR, so without them inactive variants would
    // get into the list. The second list has no condition on variants.
    const QString uvjet = vrsta == IspisArtikala::Neaktivni ? u"(Status = 0 OR PriceMP = 0) AND Varijanta = 0"_qs
                                                            : u"Skladiste <= 0"_qs;
    return u"SELECT sifra, artikl, PriceMP AS pricemp, Skladiste AS skladiste, Status AS status FROM "_qs
           + dialekt.readTable(u"Artikli"_qs) + u" WHERE PodKateId = :kateid AND "_qs + uvjet + u" ORDER BY id"_qs;
}

QList<RedakKategorije> stabloKategorija(db::Connection& baza)
{
    const db::ResultSet rs = baza.query(u"SELECT KateId, PodkateId, KateNaziv FROM "_qs + baza.dialect().readTable(u"Kategorije"_qs)
                                        + u" ORDER BY PodkateId, DispOrd, KateNaziv, KateId"_qs);
    QHash<qint64, QList<int>> djeca;   // parent -> rows, in the list's order
    // A null parent converts to 0, so such a category counts as a top one. Appending in query
    // order keeps siblings sorted.
    for (int i = 0; i < rs.size(); ++i) djeca[rs.value(i, 1).toLongLong()] << i;

    QList<RedakKategorije> out;
    QSet<qint64> vidjene;
    // Depth first with an explicit stack: a deep tree does not exhaust the call stack.
    struct Korak {
        int red;
        int razina;
    };
    QList<Korak> stog;
    const QList<int> vrh = djeca.value(0);
    // Pushed in reverse because the stack gives back the last entry first. With top categories 1
    // and 2 and category 3 under 1, the walk yields 1, 3, 2 with Razina 0, 1, 0.
    for (auto it = vrh.crbegin(); it != vrh.crend(); ++it) stog << Korak{*it, 0};
    while (!stog.isEmpty()) {
        const Korak k = stog.takeLast();
        const qint64 id = rs.value(k.red, 0).toLongLong();
        // Id 0 is the root itself and would start the walk again. A repeated id is output once,
        // which also ends a loop of categories.
        if (id == 0 || vidjene.contains(id)) continue;
        vidjene.insert(id);
        const QList<int> podredjene = djeca.value(id);
        RedakKategorije r;
        r.insert(u"RecId"_qs, int(out.size()) + 1);
        r.insert(u"KateId"_qs, id);
        r.insert(u"PodkateId"_qs, rs.value(k.red, 1).toLongLong());
        r.insert(u"KateNaziv"_qs, rs.value(k.red, 2));
        r.insert(u"Razina"_qs, k.razina);
        r.insert(u"ImaPodkategorije"_qs, !podredjene.isEmpty());
        out << r;
        for (auto it = podredjene.crbegin(); it != podredjene.crend(); ++it) stog << Korak{*it, k.razina + 1};
    }
    return out;
}

QList<QVariantMap> artikliZaIspis(db::Connection& baza, IspisArtikala vrsta, qint64 kateId)
{
    return baza.query(upitIspisaArtikala(baza.dialect(), vrsta), QVariantMap{{u"kateid"_qs, kateId}}).mape();
}

}  // namespace data
