// The embedded procedures of the site's AI chat: the conversations, the ratings of answers and
// the documents the chat draws on.
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

namespace embedded {

namespace {

// The conversations, newest first.
void aiChatPopis(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    result = c.query(u"SELECT Id, VrstaDokumenta, ConversationId, Term, Response, SearchResult, UserAgent, IpAddress, "
                     "ResultJson, JsonDebug, DCreated FROM AiChat ORDER BY DCreated DESC, Id DESC"_qs);
    args.returnValue = 0;
}

// The visitors' ratings of answers, newest first.
void aiRatePopis(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    result = c.query(u"SELECT Id, Rating, ConversationId, LastUserContent, LastAiContent, Razlog, UserAgent, IpAddress, "
                     "DCreated FROM AiRate ORDER BY DCreated DESC, Id DESC"_qs);
    args.returnValue = 0;
}

// RateId: the rated conversation becomes an active document (the question its title, the answer
// its content), once: a rating that is a document already adds nothing.
void aiDokumentIzOcjene(db::Connection& c, db::ProcArgs& args, db::ResultSet&)
{
    const QVariant id = args.in(u"RateId"_qs);
    c.execute(u"INSERT INTO AiChatDocuments (Title, Content, Idd, TableName, Active) "
              "SELECT substr(COALESCE(r.LastUserContent, ''), 1, 200), r.LastAiContent, r.Id, 'AiRate', 1 FROM AiRate r "
              "WHERE r.Id = ? AND NOT EXISTS (SELECT 1 FROM AiChatDocuments d WHERE d.TableName = 'AiRate' AND d.Idd = r.Id)"_qs,
              {id});
    args.returnValue = 0;
}

// Id: on the shop's server this computes the document's embedding; the embedded shop keeps none.
void aiDokumentOsvjezi(db::Connection&, db::ProcArgs& args, db::ResultSet&)
{
    args.returnValue = 0;
}

}  // namespace

void registerAiChatProcedures()
{
    db::ProcedureRegistry::add(u"A_Ai_Chat"_qs, aiChatPopis);
    db::ProcedureRegistry::add(u"A_Ai_Rate"_qs, aiRatePopis);
    db::ProcedureRegistry::add(u"A_Ai_Chat_Document_Insert"_qs, aiDokumentIzOcjene);
    db::ProcedureRegistry::add(u"A_AiChatDocuments_Update"_qs, aiDokumentOsvjezi);
}

}  // namespace embedded
