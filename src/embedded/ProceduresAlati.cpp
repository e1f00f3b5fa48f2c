// The embedded procedures of the notification count and the request log.
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

namespace embedded {

namespace {

// One row of six counts of work waiting in the shop:
//   Akcija      active retail promotions whose start or end date is missing or whose end has passed;
//   AlarmBroj   active customer alarms not sent yet;
//   Odgovoreno  product enquiries not answered yet;
//   Revised     questions from customers' accounts not read yet;
//   Rijeseno    quote requests not resolved yet;
//   Recenzija   article reviews not approved yet.
void pitanjaCount(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    result = c.query(
        u"SELECT "
        "(SELECT COUNT(*) FROM MPRabati WHERE Active = 1 AND (COALESCE(StartDate, '') = '' OR COALESCE(StopDate, '') = '' "
        "OR StopDate < strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))) AS Akcija, "
        "(SELECT COUNT(*) FROM Alarm WHERE Active = 1 AND COALESCE(Poslano, 0) <> 1) AS AlarmBroj, "
        "(SELECT COUNT(*) FROM Upit WHERE COALESCE(Status, 0) <> 1) AS Odgovoreno, "
        "(SELECT COUNT(*) FROM MessageUser WHERE COALESCE(Revised, 0) <> 1) AS Revised, "
        "(SELECT COUNT(*) FROM ProductPonudaHead WHERE COALESCE(Rijeseno, 0) <> 1) AS Rijeseno, "
        "(SELECT COUNT(*) FROM ArtikliReview WHERE COALESCE(Active, 0) <> 1) AS Recenzija"_qs);
    args.returnValue = 0;
}

// The newest rows of the request log, newest first. The log grows without end, so the screen gets
// a window of the latest kLogRedova rows rather than the whole table.
constexpr int kLogRedova = 1000;

void logInfoView(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    result = c.query(u"SELECT ID, Logged, Message, Logger, RequestIp, RequestMethod, RequestUserAgent, ResponseStatus "
                     "FROM LogInfo ORDER BY Logged DESC, ID DESC LIMIT ?"_qs,
                     {kLogRedova});
    args.returnValue = 0;
}

}  // namespace

void registerToolProcedures()
{
    db::ProcedureRegistry::add(u"A_PitanjaCount"_qs, pitanjaCount);
    db::ProcedureRegistry::add(u"A_LogInfo_View"_qs, logInfoView);
}

}  // namespace embedded
