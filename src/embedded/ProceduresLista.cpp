// The embedded procedures of the article list.
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

namespace embedded {

namespace {

// The most hits the list shows; one more is read so that it can tell the user they were cut.
constexpr int kNajviseNadjenih = 10000;

// The text as a LIKE pattern that matches it anywhere, its own "%" and "_" taken literally.
QString uzorakSadrzi(const QString& tekst)
{
    QString t = tekst;
    t.replace(u'\\', u"\\\\"_qs).replace(u'%', u"\\%"_qs).replace(u'_', u"\\_"_qs);
    return u'%' + t + u'%';
}

// The ids of the articles whose code or name holds `Upit`, or one of whose search terms does.
void trazi(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const QString upit = args.in(u"Upit"_qs).toString().trimmed();
    if (upit.isEmpty()) {
        result = c.query(u"SELECT id AS Id FROM Artikli WHERE 0 = 1"_qs);
        return;
    }
    const QString u = uzorakSadrzi(upit);
    result = c.query(u"SELECT id AS Id FROM Artikli WHERE sifra1 LIKE ? ESCAPE '\\' OR sifra LIKE ? ESCAPE '\\' "
                     "OR artikl LIKE ? ESCAPE '\\' "
                     "OR id IN (SELECT ArtiklId FROM Artikli_Pojmovi WHERE Pojam LIKE ? ESCAPE '\\') "
                     "ORDER BY id LIMIT ?"_qs,
                     {u, u, u, u, kNajviseNadjenih + 1});
}

}  // namespace

void registerListProcedures()
{
    db::ProcedureRegistry::add(u"PSearch"_qs, trazi);
}

}  // namespace embedded
