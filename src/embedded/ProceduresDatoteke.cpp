// The embedded procedures of the article card's pictures and attached files.
#include "db/Connection.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

namespace embedded {

void registerFileProcedures()
{
    using db::ProcedureRegistry;

    // One picture row of an article; the files on the web server are the caller's business.
    ProcedureRegistry::add(u"BrisiSliku"_qs, [](db::Connection& c, db::ProcArgs& args, db::ResultSet&) {
        c.execute(u"DELETE FROM Slike WHERE id = ?"_qs, {args.in(u"id"_qs)});
    });
    // The energy labels come from the EPREL database, which the embedded shop has no link to:
    // the caller is told so and nothing changes.
    ProcedureRegistry::add(u"EPREL_Label"_qs, [](db::Connection&, db::ProcArgs& args, db::ResultSet&) {
        const QString poruka = u"EPREL baza podataka nije konfigurirana."_qs;
        if (args.hasOut(u"MsgText"_qs)) args.setOut(u"MsgText"_qs, poruka);
        else throw db::DbError(poruka, db::DbError::Kind::Unavailable);
    });
}

}  // namespace embedded
