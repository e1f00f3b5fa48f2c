// The embedded procedures that the shell's commands call, and the first administrator.
#include "common/Lozinka.h"
#include "db/Connection.h"
#include "db/Errors.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

#include <QDateTime>

#include <functional>

namespace embedded {

namespace {

using db::DbError;

const QString kMsgText = QStringLiteral("MsgText");

// Runs fn in one transaction, or in the caller's when one is open.
void uTransakciji(db::Connection& c, const std::function<void()>& fn)
{
    if (c.inTransaction())
        fn();
    else
        c.transaction(fn);
}

// A_CustomProc (Naziv, Id, MsgText in/out): runs the user procedure `Naziv` for the ids in `Id`.
// Only a procedure of an active `CustomProc` row that the embedded database implements runs;
// any other answers through MsgText.
void customProc(db::Connection& c, db::ProcArgs& args, db::ResultSet& result)
{
    const QString naziv = args.in(QStringLiteral("Naziv")).toString().trimmed();
    const QString ime = db::ProcedureRegistry::normalise(naziv);
    bool naPopisu = false;
    if (!ime.isEmpty() && ime != u"a_customproc") {
        const db::ResultSet rows = c.query(QStringLiteral("SELECT Procedura FROM CustomProc WHERE Active = 1"));
        for (int i = 0; i < rows.size() && !naPopisu; ++i)
            naPopisu = db::ProcedureRegistry::normalise(rows.value(i, 0).toString()) == ime;
    }
    const db::EmbeddedProcedure* proc = naPopisu ? db::ProcedureRegistry::find(ime) : nullptr;
    if (!proc) {
        notAvailable(args);
        return;
    }
    db::ProcArgs inner;
    inner.setIn(QStringLiteral("Id"), args.in(QStringLiteral("Id")));
    inner.setInOut(kMsgText, QVariant());
    (*proc)(c, inner, result);
    args.returnValue = inner.returnValue;
    if (args.hasOut(kMsgText)) args.setOut(kMsgText, inner.out(kMsgText));
}

// A_Shop_Fixing: puts back the variant links the lists rely on. A variant whose main article
// is gone becomes an article of its own (as "Postavi varijantu kao samostalni artikl" does);
// a main article with variants is marked as having them.
void shopFixing(db::Connection& c, db::ProcArgs&, db::ResultSet&)
{
    uTransakciji(c, [&c] {
        c.execute(QStringLiteral(
            "UPDATE Artikli SET Parent = NULL, Varijanta = 0, ImaVarijantu = 0 "
            "WHERE Varijanta = 1 AND (Parent IS NULL OR Parent = '' "
            "OR NOT EXISTS (SELECT 1 FROM Artikli m WHERE m.sifra = Artikli.Parent AND m.Varijanta = 0))"));
        c.execute(QStringLiteral(
            "UPDATE Artikli SET ImaVarijantu = 1 "
            "WHERE Varijanta = 0 AND COALESCE(ImaVarijantu, 0) <> 1 "
            "AND EXISTS (SELECT 1 FROM Artikli v WHERE v.Varijanta = 1 AND v.Parent = Artikli.sifra)"));
    });
}

}  // namespace

void registerGptProcedures();        // ProceduresGpt.cpp
void registerCategoryProcedures();   // ProceduresKategorije.cpp
void registerTehSpecKateProcedures();   // ProceduresTehSpecKate.cpp
void registerOrderProcedures();   // ProceduresNarudzbe.cpp

void registerShellProcedures()
{
    registerGptProcedures();
    registerCategoryProcedures();
    db::ProcedureRegistry::add(QStringLiteral("A_CustomProc"), customProc);
    db::ProcedureRegistry::add(QStringLiteral("A_Shop_Fixing"), shopFixing);
    registerAiChatProcedures();
    registerTehSpecKateProcedures();
    registerOrderProcedures();
    // No A_Search_Index_Postavi: the search index is the web site's, which the embedded shop
    // does not have, and the command that builds it says so before it asks.
}

void dodajAdministratora(db::Connection& c, const QString& naziv, const QString& lozinkaHash)
{
    if (naziv.trimmed().isEmpty()) throw DbError(QStringLiteral("Korisničko ime administratora nije upisano."));
    if (!common::jeHashLozinke(lozinkaHash))
        throw DbError(QStringLiteral("Lozinka administratora mora biti spremljena kao sažetak."));
    const QString sada = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    uTransakciji(c, [&] {
        c.execute(QStringLiteral("INSERT INTO Users (Naziv, PuniNaziv, Lozinka, Admin, Active, Datum) VALUES (?, ?, ?, 1, 1, ?)"),
                  {naziv, naziv, lozinkaHash, sada});
        const QVariant id = c.scalar(QStringLiteral("SELECT Id FROM Users WHERE Naziv = ?"), {naziv});
        c.execute(QStringLiteral("INSERT INTO UserMenu (Idg, Idp, Naziv, Ulaz, Dodaj, Izmjeni, Obrisi, UserId) "
                                 "SELECT Idg, Idp, Naziv, ?, ?, ?, ?, ? FROM Menu ORDER BY Id"),
                  {1, 1, 1, 1, id});
    });
}

}  // namespace embedded
