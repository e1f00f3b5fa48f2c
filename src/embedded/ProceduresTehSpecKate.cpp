// The embedded procedures of the technical-data groups attached to categories.
#include "db/Connection.h"
#include "db/Errors.h"
#include "db/StoredProc.h"

namespace embedded {

namespace {

void uTransakcijiTehSpec(db::Connection& c, const std::function<void()>& fn)
{
    if (c.inTransaction()) fn();
    else c.transaction(fn);
}

}  // namespace

void registerTehSpecKateProcedures()
{
    using db::ProcedureRegistry;

    // P_TehSpec_Kate_Insert (KateId, TehSpecId): attaches the group to the category once; it goes
    // last, active, with every flag off.
    ProcedureRegistry::add(u"P_TehSpec_Kate_Insert"_qs, [](db::Connection& c, db::ProcArgs& args, db::ResultSet&) {
        const QVariant kate = args.in(u"KateId"_qs), grupa = args.in(u"TehSpecId"_qs);
        c.execute(u"INSERT INTO TehSpecKate (KateId, TehSpecId, Active, DispOrd, Filter, Show, Tag, Opcija1, Opcija2) "
                  "SELECT ?, ?, 1, COALESCE((SELECT MAX(DispOrd) FROM TehSpecKate WHERE KateId = ?), 0) + 1, 0, 0, 0, 0, 0 "
                  "WHERE NOT EXISTS (SELECT 1 FROM TehSpecKate WHERE KateId = ? AND TehSpecId = ?)"_qs,
                  {kate, grupa, kate, kate, grupa});
    });
    // P_TehSpec_Kate_Clone (KateIdNew, KateIdOld): the new category's groups become a copy of the
    // old one's, flags and order included. The same id twice changes nothing.
    ProcedureRegistry::add(u"P_TehSpec_Kate_Clone"_qs, [](db::Connection& c, db::ProcArgs& args, db::ResultSet&) {
        const QVariant nova = args.in(u"KateIdNew"_qs), stara = args.in(u"KateIdOld"_qs);
        if (nova.toInt() == stara.toInt()) return;
        uTransakcijiTehSpec(c, [&] {
            c.execute(u"DELETE FROM TehSpecKate WHERE KateId = ?"_qs, {nova});
            c.execute(u"INSERT INTO TehSpecKate (KateId, TehSpecId, Active, DispOrd, Filter, Show, Tag, Opcija1, Opcija2) "
                      "SELECT ?, TehSpecId, Active, DispOrd, Filter, Show, Tag, Opcija1, Opcija2 FROM TehSpecKate "
                      "WHERE KateId = ? ORDER BY id"_qs,
                      {nova, stara});
        });
    });
    // A_Category_Tag_Show_Filter (KateId, Tag, Show, Filter): each flag passed as 1 is copied from
    // the subcategory's groups to the same groups of the other subcategories of its category.
    ProcedureRegistry::add(u"A_Category_Tag_Show_Filter"_qs, [](db::Connection& c, db::ProcArgs& args, db::ResultSet&) {
        const QVariant kate = args.in(u"KateId"_qs);
        QStringList stupci;
        for (const QString& s : {u"Tag"_qs, u"Show"_qs, u"Filter"_qs})
            if (args.in(s).toInt() == 1) stupci << s;
        if (stupci.isEmpty()) return;
        uTransakcijiTehSpec(c, [&] {
            for (const QString& s : stupci)
                c.execute(u"UPDATE TehSpecKate SET %1 = (SELECT z.%1 FROM TehSpecKate z WHERE z.KateId = ? "
                          "AND z.TehSpecId = TehSpecKate.TehSpecId) "
                          "WHERE KateId IN (SELECT k.KateId FROM Kategorije k JOIN Kategorije p ON p.PodkateId = k.PodkateId "
                          "WHERE p.KateId = ? AND p.PodkateId > 0 AND k.KateId <> p.KateId) "
                          "AND EXISTS (SELECT 1 FROM TehSpecKate z WHERE z.KateId = ? AND z.TehSpecId = TehSpecKate.TehSpecId)"_qs.arg(s),
                          {kate, kate, kate});
        });
    });
}

}  // namespace embedded
