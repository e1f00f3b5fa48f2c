/*
 * Builds, extends and describes a shop database kept in one SQLite file, and supplies C++
 * procedures that take the place of stored ones. The SQL comes from scripts in the Qt resources:
 * readScript loads the text, splitStatements cuts it into statements, and runScript executes them
 * in a transaction. createDemoShop applies the schema, then the demo data, then an optional
 * administrator to a temporary file, and renames it only at the end. dopuniShemu reuses the schema
 * script to add what an existing shop lacks. registerProcedures fills the registry in which
 * db::StoredProc finds its procedures.
 */
#include "embedded/EmbeddedShop.h"

#include "db/Connection.h"
#include "db/Errors.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"

#include <QSet>
#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <atomic>
#include <mutex>

// The resources live in a static library: make sure they are linked and registered.
static void initEmbeddedResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this wrapper stands outside
    // embedded.
    Q_INIT_RESOURCE(embedded);
}

namespace embedded {

namespace {

using db::DbError;

bool isBlank(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\f' || ch == u'\v';
}

// True when nothing but blanks and comments follows position `from` up to the end of its line.
bool onlyCommentsToLineEnd(const QString& text, int from)
{
    const int n = int(text.size());
    int j = from;
    while (j < n) {
        const QChar ch = text.at(j);
        if (ch == u'\n')
            return true;
        if (isBlank(ch)) {
            ++j;
            continue;
        }
        if (ch == u'-' && j + 1 < n && text.at(j + 1) == u'-')
            return true;
        if (ch == u'/' && j + 1 < n && text.at(j + 1) == u'*') {
            const int end = int(text.indexOf(QLatin1String("*/"), j + 2));
            if (end < 0)
                return true;   // the unclosed comment is reported by the splitter
            if (text.mid(j, end - j).contains(u'\n'))
                return true;   // the comment runs into the next line
            j = end + 2;
            continue;
        }
        return false;
    }
    return true;
}

// Keywords are compared as whole runs of these characters, so END_DATE or LEGEND does not count as
// END.
bool isWordChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u'_' || ch == u'$';
}

// True when the first words of a statement are CREATE [TEMP|TEMPORARY] TRIGGER.
bool isCreateTrigger(const QStringList& head)
{
    if (head.size() < 2 || head.at(0) != u"CREATE")
        return false;
    if (head.at(1) == u"TRIGGER")
        return true;
    return head.size() >= 3 && (head.at(1) == u"TEMP" || head.at(1) == u"TEMPORARY") && head.at(2) == u"TRIGGER";
}

QString readScript(const QString& path)
{
    initEmbeddedResources();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Skripta %1 nije dostupna.").arg(path), DbError::Kind::CannotOpen);
    return QString::fromUtf8(f.readAll());
}

// Runs every statement of the script in one transaction (or in the caller's transaction).
void runScript(db::Connection& c, const QString& path)
{
    // The whole script is split before the first statement runs, so a script that cannot be split
    // changes nothing in the database.
    const QStringList statements = splitStatements(readScript(path));
    const QString name = QFileInfo(path).fileName();
    auto runAll = [&] {
        for (int k = 0; k < statements.size(); ++k) {
            try {
                c.execute(statements.at(k));
            } catch (const DbError& e) {
                // The message gains the script name and the statement's number counted from 1,
                // while kind and native code stay those of the original error, so callers can
                // still tell errors apart by them.
                throw DbError(QStringLiteral("%1, naredba %2: %3").arg(name).arg(k + 1).arg(e.message()),
                              e.kind(), e.nativeCode());
            }
        }
    };
    if (c.inTransaction())
        runAll();
    else
        c.transaction(runAll);
}

void removeDatabaseFiles(const QString& file)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
}

// Work files of creations that were stopped (killed, power lost): "<name>.XXXXXX.tmp" with what
// SQLite left beside them, untouched for an hour. A creation running now writes its file all
// the time, so it is never taken for one of them.
void ukloniZaostale(const QDir& mapa)
{
    // Six letters or digits must stand before .tmp: "shop.db.a1B2c3.tmp-wal" matches, "notes.tmp"
    // does not. The start of the name is free, so old leftovers of other databases in the folder
    // go too.
    static const QRegularExpression ime(QStringLiteral(R"(^.+\.[A-Za-z0-9]{6}\.tmp(-journal|-wal|-shm)?$)"));
    const QDateTime granica = QDateTime::currentDateTime().addSecs(-3600);
    const QFileInfoList datoteke = mapa.entryInfoList({QStringLiteral("*.tmp"), QStringLiteral("*.tmp-journal"),
                                                       QStringLiteral("*.tmp-wal"), QStringLiteral("*.tmp-shm")},
                                                      QDir::Files | QDir::Hidden);
    for (const QFileInfo& f : datoteke)
        if (ime.match(f.fileName()).hasMatch() && f.lastModified() < granica) QFile::remove(f.absoluteFilePath());
}

}  // namespace

// Walks the text once, testing for quoted text first, then comments, then words, then ";", so that
// a semicolon or keyword in quotes or in a comment has no effect. Statements come back trimmed,
// without their closing ";" and without comments; empty ones are left out. "SELECT 'a;b'; -- x"
// followed by "SELECT 2" on the next line gives "SELECT 'a;b'" and "SELECT 2". Input that cannot
// be split throws DbError with the line number.
QStringList splitStatements(const QString& sqlText)
{
    QStringList statements;
    QString current;
    const QString& text = sqlText;
    const int n = int(text.size());
    int i = (n > 0 && text.at(0) == QChar(0xFEFF)) ? 1 : 0;
    int line = 1;

    auto fail = [](int atLine, const QString& why) {
        throw DbError(QStringLiteral("SQL skripta, redak %1: %2").arg(atLine).arg(why));
    };
    // A trigger's body (BEGIN ... END) holds statements of its own: their ";" do not end the
    // CREATE TRIGGER. CASE ... END inside the body nests.
    QStringList head;        // first words of the current statement, upper case
    int bodyDepth = 0;       // > 0 inside a trigger body
    int bodyLine = 0;
    auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements.append(s);
        current.clear();
        // The first words must be collected anew for the next statement; with those of a CREATE
        // TRIGGER left over, a later plain BEGIN would be taken for a trigger body.
        head.clear();
    };

    while (i < n) {
        const QChar ch = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();

        if (ch == u'\'' || ch == u'"' || ch == u'[') {
            const QChar close = ch == u'[' ? QChar(u']') : ch;
            const int startLine = line;
            int j = i + 1;
            for (;;) {
                if (j >= n)
                    fail(startLine, QStringLiteral("navodnik nije zatvoren."));
                const QChar c = text.at(j);
                if (c == close) {
                    // 'it''s' goes on at the doubled quote and ends at the last one. Brackets have
                    // no such form here: the first "]" closes them.
                    if (close != u']' && j + 1 < n && text.at(j + 1) == close) {
                        j += 2;   // doubled quote inside the quoted text
                        continue;
                    }
                    break;
                }
                if (c == u'\n')
                    ++line;
                ++j;
            }
            current += QStringView(text).mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (ch == u'-' && next == u'-') {
            while (i < n && text.at(i) != u'\n')
                ++i;
            continue;
        }
        if (ch == u'/' && next == u'*') {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            if (end < 0)
                fail(line, QStringLiteral("komentar nije zatvoren."));
            line += int(QStringView(text).mid(i, end - i).count(u'\n'));
            current += u' ';
            i = end + 2;
            continue;
        }
        if (isWordChar(ch)) {
            int j = i + 1;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            const QStringView word = QStringView(text).mid(i, j - i);
            const QString upper = word.toString().toUpper();
            if (head.size() < 3)
                head.append(upper);
            // For BEGIN ... CASE ... END ... END the depth goes 1, 2, 1, 0, and only at 0 does a
            // ";" end the statement again. A BEGIN outside a CREATE TRIGGER, as in BEGIN
            // TRANSACTION, leaves the depth at 0.
            if (bodyDepth > 0) {
                if (upper == u"CASE")
                    ++bodyDepth;
                else if (upper == u"END")
                    --bodyDepth;
            } else if (upper == u"BEGIN" && isCreateTrigger(head)) {
                bodyDepth = 1;
                bodyLine = line;
            }
            current += word;
            i = j;
            continue;
        }
        if (ch == u';' && bodyDepth > 0) {
            current += ch;
            ++i;
            continue;
        }
        if (ch == u';') {
            // "SELECT 1; SELECT 2" on one line is refused: the next statement must start on a new
            // line. Trigger bodies are free of this rule, since their semicolons are taken by the
            // branch above.
            if (!onlyCommentsToLineEnd(text, i + 1))
                fail(line, QStringLiteral("iza znaka ';' slijedi nova naredba u istom retku."));
            flush();
            ++i;
            continue;
        }
        if (ch == u'\n')
            ++line;
        current += ch;
        ++i;
    }
    if (bodyDepth > 0)
        fail(bodyLine, QStringLiteral("tijelo okidača (BEGIN) nije zatvoreno s END."));
    flush();
    return statements;
}

void createSchema(db::Connection& c)
{
    runScript(c, QStringLiteral(":/embedded/schema.sql"));
}

// Adds the tables, indexes, triggers and views of the schema script whose names are missing from
// the file, and returns the added names in script order. Objects are compared by lower-case name
// alone: one that exists is skipped even when its definition in the script differs, so a new
// column in an old table is not brought in here.
QStringList dopuniShemu(db::Connection& c)
{
    static const QRegularExpression kreira(
        QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(TABLE|INDEX|TRIGGER|VIEW)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression komentari(QStringLiteral("^(?:\\s*--[^\\n]*\\n)*\\s*"));
    QSet<QString> postoji;
    const db::ResultSet rs = c.query(QStringLiteral("SELECT lower(name) FROM sqlite_master"));
    for (int r = 0; r < rs.size(); ++r) postoji.insert(rs.value(r, 0).toString());
    QStringList dodano;
    // Only a shop: another database file is left as it is.
    if (!postoji.contains(QStringLiteral("parametri")) || !postoji.contains(QStringLiteral("artikli"))) return dodano;
    c.transaction([&] {
        for (const QString& naredba : splitStatements(readScript(QStringLiteral(":/embedded/schema.sql")))) {
            const QString tekst = QString(naredba).remove(komentari);
            const QRegularExpressionMatch m = kreira.match(tekst);
            // Statements that are not a CREATE of these kinds, such as an INSERT, are skipped too.
            if (!m.hasMatch() || postoji.contains(m.captured(2).toLower())) continue;
            c.execute(naredba);
            postoji.insert(m.captured(2).toLower());
            dodano << m.captured(2);
        }
    });
    return dodano;
}

void loadDemoData(db::Connection& c)
{
    runScript(c, QStringLiteral(":/embedded/demo.sql"));
}

void createDemoShop(const QString& file) { createDemoShop(file, QString(), QString()); }

void createDemoShop(const QString& file, const QString& admin, const QString& lozinkaHash)
{
    if (file.trimmed().isEmpty())
        throw DbError(QStringLiteral("Nije zadana datoteka ugrađene baze."), DbError::Kind::CannotOpen);
    if (QFileInfo::exists(file))
        throw DbError(QStringLiteral("Datoteka %1 već postoji. Odaberite novo ime datoteke.")
                          .arg(QDir::toNativeSeparators(file)),
                      DbError::Kind::CannotOpen);

    // Built in a temporary file of the same folder and moved into place when complete: the
    // name never stands for half a shop, whatever stops the work.
    const QFileInfo target(file);
    ukloniZaostale(target.absoluteDir());
    QTemporaryFile tmp(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX.tmp")));
    // Removal is done by hand through removeDatabaseFiles, which also takes the journal files that
    // QTemporaryFile knows nothing about.
    tmp.setAutoRemove(false);
    if (!tmp.open())
        throw DbError(QStringLiteral("Datoteka %1 ne može se stvoriti: %2")
                          .arg(QDir::toNativeSeparators(file), tmp.errorString()),
                      DbError::Kind::CannotOpen);
    const QString work = tmp.fileName();
    tmp.close();

    static std::atomic<int> counter{0};
    db::Connection c(QStringLiteral("embedded-create-%1").arg(++counter));
    db::ConnectionParams p;
    p.backend = db::Backend::Sqlite;
    p.file = work;
    p.create = true;
    try {
        c.open(p);
        createSchema(c);
        loadDemoData(c);
        if (!admin.isEmpty()) dodajAdministratora(c, admin, lozinkaHash);
        // Everything in the one file before it is moved.
        c.execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        // The database must be closed before the rename, as Windows can refuse to move a file that
        // is still open.
        c.close();
        // QFile::rename does not overwrite. If the target has appeared since the check at the top,
        // the rename fails and the first message is chosen; other failures get the second.
        if (!QFile::rename(work, file))
            throw DbError(QFileInfo::exists(file) ? QStringLiteral("Datoteka %1 već postoji. Odaberite novo ime datoteke.")
                                                         .arg(QDir::toNativeSeparators(file))
                                                  : QStringLiteral("Datoteka %1 ne može se spremiti.")
                                                         .arg(QDir::toNativeSeparators(file)),
                          DbError::Kind::CannotOpen);
    } catch (...) {
        // An error from close() is swallowed so that the throw below passes on the one that
        // stopped the creation. Closing comes before the deletion because Windows can refuse to
        // delete an open file.
        try {
            c.close();
        } catch (...) {
        }
        removeDatabaseFiles(work);
        throw;
    }
    removeDatabaseFiles(work);   // what SQLite might have left next to it
}

QStringList shopTables()
{
    return {QStringLiteral("Users"), QStringLiteral("UserMenu"), QStringLiteral("Menu"), QStringLiteral("Parametri")};
}

db::ConnectionParams shopConnection(const QString& file)
{
    db::ConnectionParams p;
    p.backend = db::Backend::Sqlite;
    p.file = file;
    p.requiredTables = shopTables();
    return p;
}

// Reports through an output value when the caller declared one, so the call itself ends normally;
// MsgText wins when both are declared. Only with neither of them does it throw.
void notAvailable(db::ProcArgs& args)
{
    const QString text = db::nijeDostupnoNaUgradenoj();
    if (args.hasOut(QStringLiteral("MsgText")))
        args.setOut(QStringLiteral("MsgText"), text);
    else if (args.hasOut(QStringLiteral("MsgError")))
        args.setOut(QStringLiteral("MsgError"), text);
    else
        throw DbError(text, DbError::Kind::Unavailable);
}

void registerProcedures()
{
    static std::once_flag once;
    // Once this has succeeded, later calls do nothing. If a registration throws, call_once leaves
    // the flag unset and the next call runs the list from the start, with add() replacing the
    // entries already there. For the same reason a name registered twice ends up with the later
    // procedure.
    std::call_once(once, [] {
        // Rights of one user for one ribbon command; no row means no rights.
        db::ProcedureRegistry::add(QStringLiteral("TraziMenu"),
                                   [](db::Connection& c, db::ProcArgs& args, db::ResultSet& result) {
            // The values follow the order of the placeholders, Idg before UserId, and a NULL right
            // reads as 0.
            result = c.query(QStringLiteral(
                                 "SELECT Idg, COALESCE(Ulaz, 0) AS Ulaz, COALESCE(Dodaj, 0) AS Dodaj, "
                                 "COALESCE(Izmjeni, 0) AS Izmjeni, COALESCE(Obrisi, 0) AS Obrisi "
                                 "FROM UserMenu WHERE Idg = ? AND UserId = ? ORDER BY Id"),
                             {args.in(QStringLiteral("Idg")), args.in(QStringLiteral("UserId"))});
        });

        // Every article code, variants included.
        db::ProcedureRegistry::add(QStringLiteral("PSifre"),
                                   [](db::Connection& c, db::ProcArgs&, db::ResultSet& result) {
            result = c.query(QStringLiteral("SELECT sifra FROM Artikli ORDER BY sifra"));
        });

        registerShellProcedures();
        registerShopProcedures();
        registerCatalogProcedures();
        registerListProcedures();
        registerExportProcedures();
        registerImportProcedures();
        registerFileProcedures();
        registerPictureProcedures();
        registerDashboardProcedures();
        registerToolProcedures();
    });
}

}  // namespace embedded
