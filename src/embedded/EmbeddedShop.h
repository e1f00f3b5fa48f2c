#pragma once
#include "db/Connection.h"

#include <QString>
#include <QStringList>

namespace db {
class ProcArgs;
}

// The embedded SQLite shop database: its schema, the demo shop and the procedures that
// stand in for the SQL Server stored procedures.
namespace embedded {

// Splits an SQL script into statements. A statement ends with ";" at the end of a line:
// after the ";" only blanks or a comment may follow on that line. The body of a
// CREATE TRIGGER (BEGIN ... END, with CASE ... END nested in it) is one piece: the ";" of the
// statements inside it end nothing, wherever they stand. Quoted text ('...', "...", [...])
// is kept as it is, comments ("--", "/* */") are dropped, and the returned statements are
// trimmed and carry no final ";". Throws db::DbError when a ";" is followed by more SQL on
// the same line, or a quote, comment or trigger body is never closed.
QStringList splitStatements(const QString& sqlText);

// Creates every table and index (resource ":/embedded/schema.sql") in one transaction.
void createSchema(db::Connection& c);

// Adds to an open shop made by an earlier version the tables, indexes and triggers of the
// schema it lacks, in one transaction; what it has is left as it is (columns added to an
// existing table are not added); a database that is not a shop is left alone. Returns the names
// added.
QStringList dopuniShemu(db::Connection& c);

// Loads the demo shop (resource ":/embedded/demo.sql") in one transaction.
void loadDemoData(db::Connection& c);

// Creates a new database file with the schema and the demo shop. Throws db::DbError
// (CannotOpen) when the file exists already. The shop is built in a temporary file of the same
// folder and moved to `file` when complete: a failure, or a crash, at any step leaves no `file`.
void createDemoShop(const QString& file);
// The same with its first administrator (a password hash, never the password).
void createDemoShop(const QString& file, const QString& admin, const QString& lozinkaHash);

// The tables every shop database has: a file without them is not a shop.
QStringList shopTables();
// How the shop file `file` is opened: a file that is not a shop is refused (db::DbError,
// CannotOpen, a Croatian message) before anything is written to it.
db::ConnectionParams shopConnection(const QString& file);

// Registers the embedded procedures (TraziMenu, PSifre) in db::ProcedureRegistry.
void registerProcedures();
// Registers the procedures the shell's commands call (A_CustomProc, A_Shop_Fixing); called by
// registerProcedures().
void registerShellProcedures();
// Registers the procedures of the shop's datasets: discounts and promotions (PRabati,
// PRabatiMP, P_MPRabati), vouchers (GenerateBon), orders (POrderHead, POrderItem, NewOrder),
// messages (PMessageForUsers_Delete) and the AI chat documents (A_Ai_Chat_Documents);
// called by registerProcedures().
void registerShopProcedures();
// The catalogue's procedures (translation, SEO names, pictures of an article); called by
// registerProcedures().
void registerCatalogProcedures();
// The article list's search (PSearch); called by registerProcedures().
void registerListProcedures();
// The exports' and the imports' procedures.
void registerExportProcedures();
void registerImportProcedures();
// The article card's pictures and attached files (BrisiSliku, EPREL_Label).
void registerFileProcedures();
// The picture-assignment procedures (PSliku_Pridruzi, P_PridruziSliku); called by registerProcedures().
void registerPictureProcedures();
// The dashboard's Dash_* procedures, figures computed from the shop's own rows.
void registerDashboardProcedures();
// The notification count (A_PitanjaCount) and the request log (A_LogInfo_View).
void registerToolProcedures();
// The site's AI chat: A_Ai_Chat, A_Ai_Rate, A_Ai_Chat_Document_Insert, A_AiChatDocuments_Update.
void registerAiChatProcedures();

// Adds the back-office administrator `naziv` with the password hash `lozinkaHash`
// (common::hashLozinke) and every right of every ribbon command of `Menu`, in one transaction.
// Throws db::DbError when the name is empty or taken or the text is not a password hash.
void dodajAdministratora(db::Connection& c, const QString& naziv, const QString& lozinkaHash);

// Answers for a procedure that has no embedded implementation, through the procedure's
// own error channel: sets MsgText when the caller declared it in/out, else MsgError when
// declared, else throws db::DbError (Unavailable). The answer names no procedure.
void notAvailable(db::ProcArgs& args);

}  // namespace embedded
