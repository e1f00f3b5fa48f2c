// The embedded procedures of the imports.
#include "db/Connection.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

namespace embedded {

void registerImportProcedures()
{
    // A_Update_After_Import_XLS: imported SEO rows get the article their code names.
    db::ProcedureRegistry::add(QStringLiteral("A_Update_After_Import_XLS"), [](db::Connection& c, db::ProcArgs&, db::ResultSet&) {
        c.execute(QStringLiteral("UPDATE SEO SET ArtiklId = (SELECT a.id FROM Artikli a WHERE a.sifra = SEO.sifra) "
                                 "WHERE (ArtiklId IS NULL OR ArtiklId = 0) AND sifra IS NOT NULL"));
    });
}

}  // namespace embedded
