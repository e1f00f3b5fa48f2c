// The embedded procedures of the category tree.
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"

namespace embedded {

namespace {

// Artikli_Update_Podkate (OldKate, OldPodkate, NewKate, NewPodkate): the articles of one
// subcategory go to another. The ids are the two `Kategorije` rows' own pairs: `KateId` is the
// subcategory, `PodkateId` its top category, so the articles' `PodKateId` and `KateId` take them.
void artikliUpdatePodkate(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    c.execute(u"UPDATE Artikli SET KateId = ?, PodKateId = ? WHERE KateId = ? AND PodKateId = ?"_qs,
              {args.in(u"NewPodkate"_qs), args.in(u"NewKate"_qs), args.in(u"OldPodkate"_qs), args.in(u"OldKate"_qs)});
}

}  // namespace

void registerCategoryProcedures()
{
    db::ProcedureRegistry::add(u"Artikli_Update_Podkate"_qs, artikliUpdatePodkate);
}

}  // namespace embedded
