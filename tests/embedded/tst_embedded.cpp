/*
 * Checks the embedded SQLite shop from its SQL scripts up to the finished demo file: the statement
 * splitter, the tables and rules of the schema, the demo rows, the procedures called by name, and
 * the creation and opening of shop files. Qt Test runs the private slots in the order of their
 * declaration and repeats a slot for each row its _data partner adds. freshDb chains newFile,
 * openFile and the schema and demo loaders. Slots that just read share databases built on first
 * use, while slots that change rows take a file of their own. initTestCase registers the
 * procedures before the slots that call them by name.
 */
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using embedded::splitStatements;

// One object serves the whole run, so a member filled by one slot, or by one data row, is still
// there for the next. A slot whose name ends in _data is no test: it fills the table that QFETCH
// reads in the slot of the same name without the suffix. The two names must stay in step, and so
// must the column names and types given to addColumn and QFETCH.
class TstEmbedded : public QObject {
    Q_OBJECT

private slots:
    // Qt Test knows these two by name: the first runs before the other slots, the second after
    // them. Renamed, they would become ordinary tests and the set-up would no longer come first.
    void initTestCase();
    void cleanupTestCase();

    void splitStatements_data();
    void splitStatements();
    void splitStatementsRejects_data();
    void splitStatementsRejects();
    void scriptsFollowLoaderRules();

    void schemaCreatesTables_data();
    void schemaCreatesTables();
    void schemaRunsInOneTransaction();
    void columnRules_data();
    void columnRules();
    void constraints();
    void referencedRowsStay_data();
    void referencedRowsStay();
    void articleCodeNeverNull_data();
    void articleCodeNeverNull();
    void articleChangeStampsDModified();

    // The demo slots from here to demoOrders read the one database kept by demo() and must leave
    // it as it is. A row added by one of them would still be there for the next and could upset
    // its counts, for instance the zero users that demoTableCounts expects.
    void demoTableCounts_data();
    void demoTableCounts();
    void demoData();
    void demoMenuCoversEveryCommand();
    void demoOrders();

    void traziMenu_data();
    void traziMenu();
    void pSifre();

    void notAvailable_data();
    void notAvailable();

    // The creation slots hand over a path rather than a connection. A path passed to
    // createDemoShop must not exist yet, so newFile gives out the name without making the file,
    // and the refusal test writes its own file there first.
    void createDemoShopRefusesExistingFile();
    void createDemoShopBuildsNewFile();
    void olderShopGetsMissingTables();
    void createDemoShopFailureLeavesNoFile();
    void createDemoShopCrashLeavesNoFile();
    void shopConnectionRefusesForeignFile_data();
    void shopConnectionRefusesForeignFile();

    void textLengthFromSchema_data();
    void textLengthFromSchema();

private:
    // A fresh database file in the temporary folder, open, with the schema (and the demo shop).
    std::unique_ptr<db::Connection> freshDb(bool withSchema, bool withDemo);
    // Opens the path as a SQLite database and creates the file when there is none. It serves for
    // new databases and also for looking into a shop that createDemoShop has just built.
    std::unique_ptr<db::Connection> openFile(const QString& file);
    // Gives a new name in the temporary folder at each call; nothing is created on disk.
    QString newFile();
    // The shared demo database (built once).
    db::Connection& demo();

    // Declared ahead of the connections on purpose of order: members are destroyed from the last
    // to the first, so the folder is removed after the databases in it have been closed.
    QTemporaryDir m_dir;
    // Counts file names and connection names together, so neither kind repeats within a run. The
    // first freshDb call uses 1 for the file shop-1.db and 2 for the connection tst-embedded-2,
    // which is why the numbers of a file and its connection differ.
    int m_counter = 0;
    // Empty until demo() is first called. Its readers depend on the rows being exactly those of
    // the demo script.
    std::unique_ptr<db::Connection> m_demo;
    // Built by the first data row and reused by the others, as the rows just ask for column names.
    // A new database per table would run the whole schema script again for each of them.
    std::unique_ptr<db::Connection> m_schemaOnly;   // schemaCreatesTables
    // Kept apart from m_demo because columnRules adds a user to it, while demoTableCounts wants
    // the shared demo to have none.
    std::unique_ptr<db::Connection> m_rules;        // columnRules
    std::unique_ptr<db::Connection> m_menu;         // traziMenu
    // Login name to user id, filled together with m_menu on the first data row. The data rows can
    // only give names, because the ids are assigned by the database while the test runs.
    QHash<QString, int> m_userIds;                  // traziMenu
};

// When this slot fails, Qt Test runs none of the tests, so a missing temporary folder shows up as
// one clear failure and not as many failed opens.
void TstEmbedded::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Done once for the process and not per connection. traziMenu and pSifre later ask for their
    // procedures by name on databases that did not exist at this point.
    embedded::registerProcedures();
}

// Closes the kept connections while the temporary folder still exists. Resetting a pointer that
// was never filled does nothing, so the slot also works when a single test was picked on the
// command line.
void TstEmbedded::cleanupTestCase()
{
    m_demo.reset();
    m_schemaOnly.reset();
    m_rules.reset();
    m_menu.reset();
}

// The counter goes up before it is used, so numbering starts at 1. Two calls never return the same
// path, even if the first one was not used to create a file.
QString TstEmbedded::newFile()
{
    return m_dir.filePath(QStringLiteral("shop-%1.db").arg(++m_counter));
}

std::unique_ptr<db::Connection> TstEmbedded::openFile(const QString& file)
{
    // The connection needs a name that no other live connection has, since several are open at
    // once: the shared ones stay open to the end while other slots open theirs. Taking the number
    // from the common counter ensures that.
    auto c = std::make_unique<db::Connection>(QStringLiteral("tst-embedded-%1").arg(++m_counter));
    db::ConnectionParams p;
    p.backend = db::Backend::Sqlite;
    p.file = file;
    // Lets the open succeed on a path where nothing exists yet, which is what freshDb relies on.
    // An existing file is opened with its contents, as the creation tests need when they look at a
    // finished shop.
    p.create = true;
    c->open(p);
    return c;
}

// The caller owns the returned connection, and dropping the pointer ends it; the file itself stays
// until the temporary folder goes. Errors from the loaders pass through as exceptions, so a broken
// script fails the test that asked for the database.
std::unique_ptr<db::Connection> TstEmbedded::freshDb(bool withSchema, bool withDemo)
{
    auto c = openFile(newFile());
    if (withSchema)
        embedded::createSchema(*c);
    // Must follow the schema: the demo script holds no CREATE statement, as
    // scriptsFollowLoaderRules checks, so its rows need the tables to be there. Asking for the
    // demo without the schema is therefore not a usable combination.
    if (withDemo)
        embedded::loadDemoData(*c);
    return c;
}

// Builds the demo at the first call and hands out the same connection afterwards. If building
// throws, the pointer stays empty and the next caller tries again from a new file instead of
// getting half a shop.
db::Connection& TstEmbedded::demo()
{
    if (!m_demo)
        m_demo = freshDb(true, true);
    return *m_demo;
}

// ---------------------------------------------------------------------------
// Statement splitter
// ---------------------------------------------------------------------------

void TstEmbedded::splitStatements_data()
{
    // Each row pairs a script with the exact statements expected, in order. The closing semicolon
    // and the blanks around a statement are dropped, while line breaks and indentation inside it
    // are kept as written.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("two statements") << QStringLiteral("SELECT 1;\nSELECT 2;\n")
                                    << QStringList{"SELECT 1", "SELECT 2"};
    QTest::newRow("multi-line statement") << QStringLiteral("INSERT INTO t (a)\n  VALUES (1);\n")
                                          << QStringList{"INSERT INTO t (a)\n  VALUES (1)"};
    // A semicolon within quotes is text. Here 'a;b' has to stay whole, so the first line gives one
    // statement and not a cut after the letter a.
    QTest::newRow("semicolon in string mid-line")
        << QStringLiteral("INSERT INTO t VALUES ('a;b', 'c');\nSELECT 2;")
        << QStringList{"INSERT INTO t VALUES ('a;b', 'c')", "SELECT 2"};
    // The hard case for a splitter that works by line ends: the line finishes with a semicolon,
    // yet the string is still open. The quote state must therefore carry over to the next line.
    QTest::newRow("semicolon at line end inside string")
        << QStringLiteral("INSERT INTO t VALUES ('first;\nsecond');\n")
        << QStringList{"INSERT INTO t VALUES ('first;\nsecond')"};
    // A doubled quote is an escaped quote inside the string. If it were taken as the end of the
    // string, the semicolon after s would count as a terminator.
    QTest::newRow("doubled quote") << QStringLiteral("SELECT 'it''s; fine', 'x';\n")
                                   << QStringList{"SELECT 'it''s; fine', 'x'"};
    // Names in double quotes and in square brackets are skipped like strings, so neither a;b nor
    // c;d splits the statement.
    QTest::newRow("quoted identifier") << QStringLiteral("SELECT \"a;b\", [c;d] FROM t;\n")
                                       << QStringList{"SELECT \"a;b\", [c;d] FROM t"};
    // Two dashes start a comment only outside a string. Treating them as one here would swallow
    // the closing quote and the rest of the line.
    QTest::newRow("dashes inside string") << QStringLiteral("SELECT '--not; a comment' AS x;\n")
                                          << QStringList{"SELECT '--not; a comment' AS x"};
    QTest::newRow("line comment with semicolon")
        << QStringLiteral("-- header; not a statement;\nSELECT 1;\n") << QStringList{"SELECT 1"};
    // A line comment is removed up to, but not including, the line break. That leaves the blank
    // that stood before it, hence the space after the comma in the expected text; the break keeps
    // a, and b apart.
    QTest::newRow("comment inside statement")
        << QStringLiteral("SELECT a, -- first; column\n       b\nFROM t;\n")
        << QStringList{"SELECT a, \n       b\nFROM t"};
    // After a terminator the rest of the line may hold blanks and comments. Semicolons in those
    // comments neither end a statement nor produce an empty one.
    QTest::newRow("comment after terminator")
        << QStringLiteral("SELECT 1;   -- done; really\nSELECT 2; /* also; done */\n")
        << QStringList{"SELECT 1", "SELECT 2"};
    QTest::newRow("block comment over lines")
        << QStringLiteral("/* one;\n   two;\n*/ SELECT 1;\n") << QStringList{"SELECT 1"};
    // Allowed although SELECT 2 follows a terminator, because the comment between them contains a
    // line break. The same text with the comment closed on the first line is among the rejected
    // scripts.
    QTest::newRow("block comment reaching next line after terminator")
        << QStringLiteral("SELECT 1; /* a\nb */ SELECT 2;\n") << QStringList{"SELECT 1", "SELECT 2"};
    // The end of the text closes the last statement, so a script need not finish with a semicolon.
    QTest::newRow("last statement without terminator")
        << QStringLiteral("SELECT 1;\nSELECT 2\n") << QStringList{"SELECT 1", "SELECT 2"};
    QTest::newRow("CRLF line ends") << QStringLiteral("SELECT 1;\r\nSELECT 2;\r\n")
                                    << QStringList{"SELECT 1", "SELECT 2"};
    // The mark U+FEFF at the start of a file is dropped. Left in place it would become part of the
    // first statement, and SQLite would see it in front of SELECT.
    QTest::newRow("byte order mark") << (QString(QChar(0xFEFF)) + QStringLiteral("SELECT 1;\n"))
                                     << QStringList{"SELECT 1"};
    QTest::newRow("only comments and blanks")
        << QStringLiteral("\n-- nothing;\n/* here; */\n   \n") << QStringList{};
    // A terminator with nothing but blanks before it adds no entry, so callers need not skip empty
    // strings when they run the list.
    QTest::newRow("empty statements dropped") << QStringLiteral(";\n  ;\nSELECT 1;\n")
                                              << QStringList{"SELECT 1"};
    // Semicolons inside the body belong to the trigger. The statement runs from CREATE TRIGGER to
    // the END that closes the body, and splitting goes back to normal after it, as the following
    // SELECT shows.
    QTest::newRow("trigger body is one statement")
        << QStringLiteral("CREATE TABLE t (a);\nCREATE TRIGGER tr AFTER INSERT ON t\nBEGIN\n  UPDATE t SET a = 1;\n"
                          "  DELETE FROM t WHERE a = 2;\nEND;\nSELECT 1;\n")
        << QStringList{"CREATE TABLE t (a)",
                       "CREATE TRIGGER tr AFTER INSERT ON t\nBEGIN\n  UPDATE t SET a = 1;\n  DELETE FROM t WHERE a = 2;\nEND",
                       "SELECT 1"};
    QTest::newRow("trigger on one line")
        << QStringLiteral("CREATE TRIGGER tr BEFORE DELETE ON t BEGIN SELECT RAISE(ABORT, 'no; way'); END;\nSELECT 2;\n")
        << QStringList{"CREATE TRIGGER tr BEFORE DELETE ON t BEGIN SELECT RAISE(ABORT, 'no; way'); END", "SELECT 2"};
    // The END of a CASE is followed by a semicolon just like the END of the body, so the splitter
    // has to pair it with its CASE. Stopping there would cut the trigger before its real end. The
    // lower-case keywords and the word temp show that neither letter case nor CREATE TEMP TRIGGER
    // may hide a trigger.
    QTest::newRow("CASE END inside a trigger body")
        << QStringLiteral("create temp trigger tr after update on t begin\n"
                          "  update t set a = case when a > 1 then 1 else 0 end;\nend;\nSELECT 2;\n")
        << QStringList{"create temp trigger tr after update on t begin\n"
                       "  update t set a = case when a > 1 then 1 else 0 end;\nend",
                       "SELECT 2"};
    // END counts only as a whole word in live code: not in EndDate or Ending, not in a string, not
    // in a comment. The expected text also shows what comments leave behind: the line comment
    // leaves its indentation, and the block comment becomes one space, which with the space before
    // it gives the two blanks ahead of the semicolon.
    QTest::newRow("END inside words, strings and comments of a trigger body")
        << QStringLiteral("CREATE TRIGGER tr AFTER INSERT ON t BEGIN\n  -- end; here\n  UPDATE t SET EndDate = 'END;', "
                          "Ending = 1 /* END; */;\nEND;\nSELECT 2;\n")
        << QStringList{"CREATE TRIGGER tr AFTER INSERT ON t BEGIN\n  \n  UPDATE t SET EndDate = 'END;', Ending = 1  ;\nEND",
                       "SELECT 2"};
    // BEGIN opens a body only within CREATE TRIGGER. On its own it starts a transaction and is a
    // plain statement, so the three lines give three entries.
    QTest::newRow("BEGIN outside a trigger") << QStringLiteral("BEGIN;\nSELECT 1;\nEND;\n")
                                             << QStringList{"BEGIN", "SELECT 1", "END"};
}

void TstEmbedded::splitStatements()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // The leading :: is needed: inside the class the bare name means this test slot, which hides
    // the function brought in by the using declaration at file level.
    QCOMPARE(::splitStatements(text), expected);
}

void TstEmbedded::splitStatementsRejects_data()
{
    // Scripts the splitter must refuse outright. The rule behind the first two is that a
    // terminator ends its line: more code after it on the same line is an error and not a second
    // statement, even with a comment in between.
    QTest::addColumn<QString>("text");
    QTest::newRow("two statements on one line") << QStringLiteral("SELECT 1; SELECT 2;\n");
    QTest::newRow("statement after terminator and comment")
        << QStringLiteral("SELECT 1; /* c */ SELECT 2;\n");
    // The string opens before the first semicolon and runs to the end of the text. Refusing it is
    // better than returning one huge statement whose error would point far away from the missing
    // quote.
    QTest::newRow("unclosed string") << QStringLiteral("SELECT 'abc;\nSELECT 2;\n");
    QTest::newRow("unclosed identifier") << QStringLiteral("SELECT \"abc FROM t;\n");
    QTest::newRow("unclosed block comment") << QStringLiteral("SELECT 1;\n/* never closed;\n");
    // Without END the body never closes, so the last SELECT would be taken into the trigger.
    // Reaching the end of the text inside a body is an error, unlike a plain statement that merely
    // lacks its semicolon.
    QTest::newRow("trigger body without END")
        << QStringLiteral("CREATE TRIGGER tr AFTER INSERT ON t BEGIN\n  SELECT 1;\nSELECT 2;\n");
    // The semicolon after SELECT 1 is inside the body and may have code after it on the line; the
    // one after END closes the statement, and from there the one-statement-per-line rule holds
    // again.
    QTest::newRow("statement after a trigger on the same line")
        << QStringLiteral("CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; END; SELECT 2;\n");
}

void TstEmbedded::splitStatementsRejects()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(db::DbError, ::splitStatements(text));
}

// The shipped scripts: readable, splittable, tables only in the schema, no user in the demo.
void TstEmbedded::scriptsFollowLoaderRules()
{
    demo();   // makes sure the resources are registered
    for (const QString& path : {QStringLiteral(":/embedded/schema.sql"), QStringLiteral(":/embedded/demo.sql")}) {
        QFile f(path);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
        const QStringList statements = ::splitStatements(QString::fromUtf8(f.readAll()));
        QVERIFY2(!statements.isEmpty(), qPrintable(path));
        for (const QString& s : statements) {
            // Collapsing blanks first lets CREATE be followed by a line break or several spaces
            // and still match the prefix with one space. Upper case makes the test independent of
            // how the script writes its keywords; 20 characters are more than the prefix needs.
            const QString head = s.simplified().left(20).toUpper();
            if (path.endsWith(QLatin1String("schema.sql")))
                QVERIFY2(head.startsWith(QLatin1String("CREATE ")), qPrintable(s.left(60)));
            else
                QVERIFY2(!head.startsWith(QLatin1String("CREATE")), qPrintable(s.left(60)));
            // The scripts run on SQLite, which has no dbo schema and no NOLOCK hint. Either one
            // copied over from a SQL Server statement would fail there, so both are caught here
            // with the start of the statement as the message.
            QVERIFY2(!s.contains(QLatin1String("dbo.")), qPrintable(s.left(60)));
            QVERIFY2(!s.contains(QLatin1String("NOLOCK"), Qt::CaseInsensitive), qPrintable(s.left(60)));
        }
    }
}

// ---------------------------------------------------------------------------
// Schema
// ---------------------------------------------------------------------------

void TstEmbedded::schemaCreatesTables_data()
{
    // Each row names a table and the columns it must have. The list is a minimum: further columns
    // in the schema do not fail the test, and an empty list, as for Cache, asks just for the table
    // itself. A column dropped or renamed in the schema has to be changed here too.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");

    QTest::newRow("Users") << "Users"
                           << QStringList{"Id", "Naziv", "PuniNaziv", "Lozinka", "Neprestaje", "Datumprestanka",
                                          "Mjenjalozinku", "Datum", "DatumIzm", "Admin", "Active"};
    QTest::newRow("UserMenu") << "UserMenu"
                              << QStringList{"Id", "Idg", "Idp", "Naziv", "Ulaz", "Dodaj", "Izmjeni", "Obrisi", "UserId"};
    QTest::newRow("Menu") << "Menu" << QStringList{"Id", "Idg", "Idp", "Naziv", "Ulaz", "Dodaj", "Izmjeni", "Obrisi"};
    QTest::newRow("Brzina") << "Brzina"
                            << QStringList{"id", "baza", "artikli", "kategorije", "sifre", "korisnici", "Comp",
                                           "CompUser", "ProgVer"};
    QTest::newRow("Parametri")
        << "Parametri"
        << QStringList{"id", "WebUrl", "PathRoot", "PathAdminRoot", "PDV", "BonKod", "DebugMode", "ProvjeriPoruke",
                       "DashAutoRefresh", "DashRefreshInterval", "UpozoriSkladiste", "BrisiFTPSlike", "GoogleTranslate",
                       "GoogleTranslateApi", "GPT", "Skladiste", "ProductListOrderBy", "AiChat", "ModulPoll",
                       "ModulTags", "Cookie", "WebScriptOrderFooter", "LocalDB", "TehSpecDragDrop", "Eprel"};
    QTest::newRow("Lang") << "Lang"
                          << QStringList{"id", "Name", "TwoLetterISOCode", "ThreeLetterISOCode", "Active",
                                         "GlavniJezik", "Language"};
    QTest::newRow("Artikli")
        << "Artikli"
        << QStringList{"id", "sifra", "sifra1", "artikl", "Nabavna", "Marza", "IznosMarze", "Porez", "PriceMP",
                       "OldMP", "MarzaVP", "IznosMarzeVP", "PriceVP", "OldVP", "Kartice", "Redovna", "KateId",
                       "PodKateId", "Skladiste", "MinKolicina", "VrstaArtikla", "Varijanta", "VrijemeIsporuke",
                       "ManufactureId", "Dodao", "Obnovio", "Status", "ImportNew", "Shipping", "RabatVrsta",
                       "Akcija", "Izdvajamo", "Rasprodaja", "SKU", "Supplier", "Modul", "VrstaProdaje", "Mjera",
                       "PakKolMjera", "PretvorbaMjere", "PakVrsta", "PratiSkladiste", "DModified", "DInsert",
                       "ImaVarijantu", "Parent", "EprelCode"};
    QTest::newRow("Kategorije") << "Kategorije"
                                << QStringList{"KateId", "PodkateId", "KateNaziv", "KateLevel", "SEOName",
                                               "FilterSuggest", "Active", "DispOrd", "SEOTitle", "SEOKeywords",
                                               "KatePopust", "BojaCateStr", "BojaCateProgram"};
    QTest::newRow("KateLevel") << "KateLevel"
                               << QStringList{"Id", "Active", "DispOrd", "BojaStr", "BojaProgram", "BojaFontStr",
                                              "BojaFontProgram"};
    QTest::newRow("Manufacture") << "Manufacture"
                                 << QStringList{"id", "Sifra", "Naziv", "SEOName", "Active", "Otvori", "Opcija1",
                                                "Opcija2", "Opcija3", "GlavnaId"};
    QTest::newRow("CustomProc") << "CustomProc"
                                << QStringList{"id", "Naziv", "Procedura", "Active", "Grupa", "FrPrint", "Program",
                                               "Param"};
    QTest::newRow("Tvrtka") << "Tvrtka"
                            << QStringList{"Naziv", "Posta", "Mjesto", "Adresa", "Maticni", "ziroracun", "Tel", "GSM",
                                           "Fax", "email", "Ime", "Drzava", "Napomena", "Email1", "Email5",
                                           "IspisNapomena", "IspisFooter", "Logo", "IBAN"};
    QTest::newRow("SocialNetworks") << "SocialNetworks" << QStringList{"Id", "Naziv", "Icon", "Url", "Active"};
    QTest::newRow("BlockedIps") << "BlockedIps" << QStringList{"Id", "IpAddresses"};
    QTest::newRow("Cache") << "Cache" << QStringList{};
    QTest::newRow("Opisi") << "Opisi" << QStringList{"id", "sifra", "opis", "ostalo"};
    QTest::newRow("SEO") << "SEO"
                         << QStringList{"id", "sifra", "ArtiklId", "TitleTag", "Keywords", "Description", "Tagovi"};
    QTest::newRow("Slike") << "Slike" << QStringList{"sifra", "Slika"};
    QTest::newRow("VrstaArtikla") << "VrstaArtikla" << QStringList{"id", "Vrsta"};
    QTest::newRow("VrstaProdaje") << "VrstaProdaje" << QStringList{"id", "Vrsta", "Popust", "TrgovinaId"};
    QTest::newRow("VrstaPakiranja") << "VrstaPakiranja" << QStringList{"id", "Vrsta", "TrgovinaId"};
    QTest::newRow("Mjera") << "Mjera" << QStringList{"id", "Mjera", "KomadnaProdaja", "TrgovinaId"};
    QTest::newRow("SkladisteVrsta") << "SkladisteVrsta" << QStringList{"Id", "Naziv"};
    QTest::newRow("Moduli") << "Moduli" << QStringList{"Id", "Naziv"};
    QTest::newRow("Supplier") << "Supplier" << QStringList{"id", "Naziv", "Country", "Modul", "VrijemeIsporuke"};
    QTest::newRow("VrijemeIsporuke") << "VrijemeIsporuke" << QStringList{"id", "Naziv", "DanaOd", "DanaDo", "Active"};
    QTest::newRow("Country") << "Country" << QStringList{"CountryID", "Name", "TwoLetterISOCode", "Active"};
    QTest::newRow("Cen_Users") << "Cen_Users" << QStringList{};
    QTest::newRow("ArtikliTemplate") << "ArtikliTemplate" << QStringList{"id"};
    QTest::newRow("ArtikliDownload") << "ArtikliDownload"
                                     << QStringList{"id", "sifra", "datum", "velicina", "CompletUrl", "datoteka",
                                                    "Naziv", "ArtiklId", "TehSpecId", "TehSpecItemId", "Oznaka",
                                                    "Opcija1"};
    QTest::newRow("ParamMail") << "ParamMail"
                               << QStringList{"MailHost", "MailUser", "MailPass", "MailPort", "MailFromName",
                                              "MailOrder", "MailAddress", "EnableSsl", "MailContact", "MailUpit",
                                              "MailPovratRobe", "Spam_Email", "Spam_Domain", "Spam_Extension"};
    QTest::newRow("ParamSlike") << "ParamSlike"
                                << QStringList{"id", "Naziv", "Webp", "WatermarkColor", "WatermarkColorProgram"};
    QTest::newRow("Eprel") << "Eprel" << QStringList{"Server", "Username", "Password", "Database"};

    // Prices, promotions, vouchers
    QTest::newRow("Rabati") << "Rabati"
                            << QStringList{"id", "Vrsta", "KorisnikId", "GrupaRabat", "Sifra", "ArtiklId", "Kategorija",
                                           "ManufactureId", "StartDate", "StopDate", "Postotak", "Cijena", "DModified"};
    QTest::newRow("RabatiGrupa") << "RabatiGrupa" << QStringList{"id", "Naziv"};
    QTest::newRow("MPRabati") << "MPRabati"
                              << QStringList{"Id", "Naziv", "StartDate", "StopDate", "Vrsta", "Postotak", "Price",
                                             "KategorijaId", "ManufactureId", "Active", "ArtiklId", "Opcija1", "Opcija2",
                                             "Opcija3", "Counter", "Slika", "StickersId", "Tag"};
    QTest::newRow("MPRabatiItem") << "MPRabatiItem"
                                  << QStringList{"Id", "RabatId", "ArtiklId", "KolicinaOd", "Postotak", "Price",
                                                 "ArtiklIdGratis", "KolicinaGratis"};
    QTest::newRow("MarzaPoCijeniHead") << "MarzaPoCijeniHead"
                                       << QStringList{"id", "Naziv", "Grupa", "Supplier", "SupplierText", "PodkateId",
                                                      "PodkateIdText", "SupplierPodkate", "Active"};
    QTest::newRow("MarzaPoCijeni") << "MarzaPoCijeni" << QStringList{"id", "CijenaOd", "CijenaDo", "Postotak", "HeadId"};
    QTest::newRow("MarPopustHead") << "MarPopustHead"
                                   << QStringList{"id", "Naziv", "Grupa", "SupplierText", "PodkateIdText",
                                                  "SupplierPodkate", "Active", "Supplier", "PodkateId"};
    QTest::newRow("MarPopust") << "MarPopust" << QStringList{"id", "CijenaOd", "CijenaDo", "Postotak", "HeadId"};
    QTest::newRow("VremenskaPonuda") << "VremenskaPonuda" << QStringList{"Active", "StartDate", "Popust"};
    QTest::newRow("Bonovi") << "Bonovi"
                            << QStringList{"id", "BonGUID", "BonCode", "Naziv", "Opis", "ExpirationDate", "DateCreated",
                                           "BonActive", "PopustPosto", "PopustIznos", "Stalni", "TrajePuta",
                                           "IskoristenPuta", "VrstaBona", "UvijetIznosNarudzbe", "IznosNarudzbe",
                                           "VisibleToAll", "NeDozvoliAkcije", "CustomerId", "MP", "VP"};
    QTest::newRow("BonoviArtikli") << "BonoviArtikli" << QStringList{"id", "BonId", "ArtiklId", "Sifra", "Active"};
    QTest::newRow("BonoviCategory") << "BonoviCategory" << QStringList{"id", "BonId", "KateId", "PodKateId", "Active"};
    QTest::newRow("BonoviManufacture") << "BonoviManufacture" << QStringList{"id", "BonId", "ManufactureId", "Active"};
    QTest::newRow("BonoviArtikli_Exception")
        << "BonoviArtikli_Exception"
        << QStringList{"Id", "BonId", "ArtiklId", "Sifra", "MinKol", "MaxKol", "PopustPosto", "PopustIznos", "Active"};
    QTest::newRow("GiftHead") << "GiftHead" << QStringList{"id", "Created", "PriceFrom", "PriceTo", "Active"};
    QTest::newRow("GiftItem") << "GiftItem" << QStringList{"Id", "GiftHeadId", "Sifra", "ArtiklId", "Active"};

    // Payment and delivery
    QTest::newRow("Placanje") << "Placanje"
                              << QStringList{"id", "Naziv", "PopustPosto", "DodatnaNaknada", "MinIznos", "MaxIznos",
                                             "online", "AccountPayments", "Kartice", "Pouzecem", "Active", "MP", "VP",
                                             "Ord", "BarCode2D", "TokenCard", "Opcija1", "Opcija2", "Opcija3", "Napomena",
                                             "NapomenaNarudzba", "Oznaka"};
    QTest::newRow("PlacanjeItem") << "PlacanjeItem"
                                  << QStringList{"Id", "PlacanjeId", "ZonaId", "KateId", "ArtiklId", "ManufactureId",
                                                 "Koeficijent"};
    QTest::newRow("PlacanjeOnline") << "PlacanjeOnline" << QStringList{"id", "Naziv"};
    QTest::newRow("PlacanjeRateProduct") << "PlacanjeRateProduct"
                                         << QStringList{"id", "Naziv", "Popust", "Opis", "OdBrojRata", "BrojRata",
                                                        "Lista", "Active", "PlacanjeId"};
    QTest::newRow("PlacanjeKartice") << "PlacanjeKartice"
                                     << QStringList{"id", "Naziv", "Active", "MinIznos", "MaxIznos", "Koeficijent",
                                                    "TrosakObrade", "Opis", "Oznaka", "PlacanjeId", "Popust"};
    QTest::newRow("PlacanjeRate") << "PlacanjeRate"
                                  << QStringList{"id", "Kartica", "BrojRata", "Active", "Kamata", "Popust"};
    QTest::newRow("Dostava") << "Dostava"
                             << QStringList{"id", "Naziv", "Iznos", "Tezina", "TezinaCheck", "Ord", "MP", "VP", "Active",
                                            "BesplatnaDostava", "OsobnoPreuzimanje", "Paketomat", "Opcija1", "Opcija2",
                                            "Opcija3", "CountryId", "DostavaPlacanjeId", "Napomena", "NapomenaNarudzba"};
    QTest::newRow("DostavaItem") << "DostavaItem" << QStringList{"Id", "DostavaId", "ZoneId", "Koeficijent"};
    QTest::newRow("DostavaZone") << "DostavaZone"
                                 << QStringList{"id", "ZoneNaziv", "ZonaVrsta", "Koeficijent", "FreeShippingPrice",
                                                "MinIznos"};

    // Customers, messages, orders
    QTest::newRow("KorisniciGrupa") << "KorisniciGrupa" << QStringList{"id", "Naziv"};
    QTest::newRow("Korisnici")
        << "Korisnici"
        << QStringList{"id", "User_Id", "UserName", "Email", "LockoutEnd", "LockoutEnabled", "PuniNaziv", "Prezime",
                       "Ime", "Adresa", "Mjesto", "Posta", "Tel", "Fax", "Mobi", "Tvrtka", "Maticni", "PDVBroj", "Popust",
                       "RabatnaGrupa", "Grupa", "Active", "Vip", "CustomerGUID", "RegDate", "CountryId", "DPrezime",
                       "DIme", "DMjesto", "DAdresa", "DPosta", "DTvrtka", "DTel", "Newsletter", "Points",
                       "ReferralPoints", "ReferralCode", "Quick", "ErpCode", "LastLogin", "Logins", "BirthDay",
                       "PriceList", "Admin", "Opcija1", "Opcija2", "Opcija3", "LoyaltyCard", "LoyaltyCardCreated",
                       "Prioritet", "FreeShipping", "FreeShippingCheck", "MinOrder", "MinOrderCheck"};
    QTest::newRow("Korisnici_Role") << "Korisnici_Role" << QStringList{"Id", "Name", "NormalizedName", "ConcurrencyStamp"};
    QTest::newRow("Korisnici_Roles") << "Korisnici_Roles" << QStringList{"UserId", "RoleId"};
    QTest::newRow("Korisnici_Logins") << "Korisnici_Logins" << QStringList{"UserId", "LoginProvider"};
    QTest::newRow("Korisnici_Email") << "Korisnici_Email" << QStringList{"id", "Email", "Active", "KorisnikId"};
    QTest::newRow("UserPoints") << "UserPoints"
                                << QStringList{"id", "KorisnikId", "Grupa", "GrupaNaziv", "Code", "Points", "OrderId",
                                               "DCreated"};
    QTest::newRow("Message") << "Message"
                             << QStringList{"id", "CustomerId", "Created", "Title", "Message", "CustomerGroup",
                                            "DateStart", "DateEnd", "Active"};
    QTest::newRow("MessageForUsers") << "MessageForUsers" << QStringList{"id", "MessageId", "CustomerId"};
    QTest::newRow("MessageUser") << "MessageUser"
                                 << QStringList{"id", "CustomerId", "CustomerGUID", "Created", "Title", "Message",
                                                "Revised", "RevisedDate"};
    QTest::newRow("Upit") << "Upit"
                          << QStringList{"id", "Created", "WebDate", "Ime", "Prezime", "Email", "Telefon", "Status",
                                         "ArtiklId", "Sifra", "Artikl", "Price", "SKU", "Upit", "Odgovor"};
    QTest::newRow("OrderStatus") << "OrderStatus"
                                 << QStringList{"id", "Naziv", "BojaStr", "WebNaziv", "ValidOrder", "ValidSend", "Template"};
    QTest::newRow("OrderOpcije") << "OrderOpcije" << QStringList{"id", "Naziv", "Price", "Active"};
    QTest::newRow("OrderHead")
        << "OrderHead"
        << QStringList{"id", "OrderGUID", "KorisnikGUID", "KorisnikId", "Datum", "SveUkupno", "Ukupno", "CustomerPopust",
                       "PorezOsnovica", "PorezIznos", "Dostava", "DostavaNaziv", "DostavaId", "Opcija", "OpcijaNaziv",
                       "OpcijaId", "PlacanjeNaziv", "PlacanjeId", "PlacanjePopust", "PlacanjeIznos",
                       "PlacanjeOnlineStatus", "Bon", "BonCode", "Points", "Status", "Canceled", "CanceledDate",
                       "Shipped", "ShippedDate", "PuniNaziv", "Ime", "Prezime", "Tvrtka", "Adresa", "Posta", "Mjesto",
                       "Tel", "Email", "Maticni", "DIme", "DPrezime", "DTvrtka", "DAdresa", "DPosta", "DMjesto", "DTel",
                       "DDrzava", "Popust", "NazivGrupe", "Country", "Napomena", "CarrierNote", "DostavaNapomena",
                       "Referral", "WholeSale", "GroupOn", "Invoice", "InvoiceDate", "Carrier", "CarrierSlip", "Account",
                       "OrderLink", "Jezik", "Opcija1", "Opcija5", "UkupnaTezina", "UserOffer", "naruceno", "TipRacuna",
                       "Digital", "Rate", "Kartica", "KarticaNaziv", "InfoIzracunKartice", "TrgovinaNaziv",
                       "SlikajIPlati", "Tecaj", "InfoIznosValuta", "WebOrder", "DostavaDate", "LoyaltyCard",
                       "LoyaltyCardIznos", "LoyaltyCardPopust", "NarudzbuNapravio", "DodatnaNaknada", "Prioritet",
                       "EmailSend", "EmailSendDate", "PaketomatID"};
    QTest::newRow("OrderItem")
        << "OrderItem"
        << QStringList{"id", "OrderId", "OrderGUID", "KorisnikId", "Sifra", "Artikl", "OpcijeNaziv", "Price", "Kolicina",
                       "Popust", "PopustIznos", "PorezPosto", "PorezOsnovica", "PorezIznos", "IznosValuta", "Ukupno",
                       "Created", "WholeSale", "Delivered", "VrstaArtikla", "DModified", "RealPrice", "SumPopust",
                       "Komplet", "Download", "Code", "StopDate", "DownNum", "Preuzeto", "Active", "VremenskiPopust",
                       "Supplier", "Digital", "PakTezina", "ErpCode", "RazlikaPosto", "IznosRabataKn", "UkupnoRealPrice",
                       "Gift", "Admin", "Napomena", "MjeraId", "VrstaPlacanjaPopust", "VrstaPlacanjaIznos"};

    // Locations and files
    QTest::newRow("Lokacije") << "Lokacije"
                              << QStringList{"id", "naziv", "adresa", "mjesto", "posta", "telefon", "fax", "vrsta",
                                             "active", "lat", "long", "email", "slika", "Drzava", "napomena", "CustomUrl",
                                             "DispOrd", "radno", "Opcija1", "Opcija2", "Opcija3"};
    QTest::newRow("LokacijeSlike") << "LokacijeSlike"
                                   << QStringList{"Id", "Lokacijaid", "Naziv", "Slika", "DispOrd", "Active"};
    QTest::newRow("LokacijeVrsta") << "LokacijeVrsta" << QStringList{"id", "Naziv"};
    QTest::newRow("Datoteke") << "Datoteke"
                              << QStringList{"id", "GrupaId", "Naziv", "Opis", "Datoteka", "Slika", "Active", "DispOrd",
                                             "Opcija1", "Opcija2", "Opcija3"};
    QTest::newRow("DatotekeGrupa") << "DatotekeGrupa" << QStringList{"id", "Naziv", "Active", "DispOrd", "OrderProduct"};
    QTest::newRow("KateDatoteke") << "KateDatoteke"
                                  << QStringList{"Id", "KateId", "Naziv", "Datoteka", "Active", "Created"};

    // Site content
    QTest::newRow("Banner")
        << "Banner"
        << QStringList{"id", "Naziv", "Alt", "BannerSlika", "Link", "ActiveLink", "Target", "StartDate", "StopDate",
                       "Status", "Zone", "DispOrd", "MaxImpress", "Hits", "Clicks", "Ratio", "Width", "Height", "Text1",
                       "Text4", "Napomena", "VideoBanner", "VideoUrl", "VideoControls", "VideoAutoplay", "VideoLoop",
                       "VideoMuted", "VideoEmbed", "VideoEmbedCode", "MediaSize", "MediaSize2", "MediaOrginalBannerId",
                       "SectionId", "FlashSaleId", "MP", "VP", "Opcija1", "Opcija3", "Flash", "KateId", "Manufacture",
                       "TrgovinaId"};
    QTest::newRow("BannerLink") << "BannerLink"
                                << QStringList{"id", "BannerId", "Link", "Target", "ShapeId", "ShapeX", "ShapeY",
                                               "AltTag", "BannerWidth", "BannerHeight", "Napomena"};
    QTest::newRow("Marquee") << "Marquee"
                             << QStringList{"id", "Naziv", "ArtiklId", "Active", "StartDate", "EndDate", "DispOrd",
                                            "Link", "LinkTarget", "LinkActive", "Izdvajamo"};
    QTest::newRow("FaqCate") << "FaqCate" << QStringList{"id", "Naziv", "Active", "DispOrd"};
    QTest::newRow("Faq") << "Faq" << QStringList{"id", "FaqCateId", "Pitanje", "Odgovor", "Active", "DispOrd"};
    QTest::newRow("GalleryCate") << "GalleryCate"
                                 << QStringList{"id", "Naziv", "Active", "Opcija1", "Opcija4", "Ord"};
    QTest::newRow("Gallery") << "Gallery"
                             << QStringList{"id", "CateId", "Naziv", "Slika", "Video", "Opis", "Active", "Url", "Target",
                                            "Created", "Opcija1", "Opcija4", "Ord"};
    QTest::newRow("PromoLandingHead") << "PromoLandingHead"
                                      << QStringList{"id", "Title", "DoDatuma", "Active", "LokacijeId", "TemplateId",
                                                     "TopCategoryId", "PromoScriptHeader", "PromoScriptFooter", "Slika",
                                                     "Napomena", "Created", "Opcija1", "Opcija2", "Opcija3"};
    QTest::newRow("PromoLandingSection") << "PromoLandingSection"
                                         << QStringList{"Id", "PromoLandingId", "Naziv", "VrstaPrikazaId", "Active",
                                                        "DispOrd", "Opcija1", "Opcija3", "Opis", "Html", "Style",
                                                        "ShowTitle"};
    QTest::newRow("PromoLandingItem") << "PromoLandingItem"
                                      << QStringList{"id", "SectionId", "PromoLandingId", "ArtiklId", "Sifra", "Artikl",
                                                     "PriceMP", "Redovna", "Napomena", "Opis", "Active", "Created",
                                                     "Link", "Target", "DispOrd"};
    QTest::newRow("PromoLandingBanner") << "PromoLandingBanner"
                                        << QStringList{"Id", "SectionId", "TemplateId", "Naziv", "Slika", "Active",
                                                       "Video", "VideoEmbed", "Link", "Target", "DispOrd", "MediaSize",
                                                       "MediaOrginalBannerId", "BannerTemplate", "Napomena"};
    QTest::newRow("PromoLandingCategory") << "PromoLandingCategory"
                                          << QStringList{"Id", "SectionId", "TemplateId", "PromoLandingId", "KateId",
                                                         "Naziv", "Slika", "Active", "DispOrd", "Created", "Link",
                                                         "Target", "Napomena"};
    QTest::newRow("PromoLandingTopCategory") << "PromoLandingTopCategory" << QStringList{"Id", "Naziv", "Active"};
    QTest::newRow("PromoLandingVrstaPrikaza") << "PromoLandingVrstaPrikaza"
                                              << QStringList{"Id", "Naziv", "Template", "Vrsta"};
    QTest::newRow("PromoLandingTemplate") << "PromoLandingTemplate"
                                          << QStringList{"id", "Title", "Active", "HeadBg", "BgCover", "BojaStr",
                                                         "BojaProgram", "TemplateScriptHeader", "TemplateScriptFooter"};
    QTest::newRow("PromoLandingTemplateSection") << "PromoLandingTemplateSection"
                                                 << QStringList{"Id", "TemplateId", "VrstaPrikazaId", "Header"};
    QTest::newRow("AiChatDocuments") << "AiChatDocuments"
                                     << QStringList{"Id", "Title", "Content", "Link", "Idd", "TableName", "Odgovor",
                                                    "Rank", "EmbeddingVector", "Created", "Active"};
}

void TstEmbedded::schemaCreatesTables()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);

    if (!m_schemaOnly)
        m_schemaOnly = freshDb(true, false);

    const db::ResultSet info = m_schemaOnly->query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    QVERIFY2(!info.isEmpty(), qPrintable(table + QStringLiteral(" is missing")));
    QSet<QString> have;
    // SQLite ignores letter case in column names, so both sides are lowered before comparing. The
    // set then finds id whether the schema writes id or Id.
    for (int r = 0; r < info.size(); ++r)
        have.insert(info.value(r, 0).toString().toLower());
    for (const QString& col : columns)
        QVERIFY2(have.contains(col.toLower()), qPrintable(table + QLatin1Char('.') + col));
}

// A failing schema leaves nothing half-created.
void TstEmbedded::schemaRunsInOneTransaction()
{
    // Starts from a database with nothing in it, so that the clash made on the next line is the
    // sole reason for createSchema to fail.
    auto c = freshDb(false, false);
    c->execute(QStringLiteral("CREATE TABLE Cache (x INTEGER)"));   // clashes with a table of the schema
    QVERIFY_THROWS_EXCEPTION(db::DbError, embedded::createSchema(*c));
    // Looks for three tables of the schema by name instead of counting everything, since the
    // clashing Cache table is rightly still there. Any hit would mean that statements run before
    // the failure were kept.
    QCOMPARE(c->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('Users', 'Artikli', 'Parametri')"))
                 .toInt(),
             0);
    // A transaction left open after the error would swallow the later statements on this
    // connection, so the failing call must have closed its own.
    QVERIFY(!c->inTransaction());
    // The connection still works and the schema can be created once the clash is gone.
    c->execute(QStringLiteral("DROP TABLE Cache"));
    // The second attempt runs on the same connection, which shows that the failure left neither a
    // lock nor leftover tables in the way. Counting Users proves the table now exists; it has no
    // rows because the schema alone adds no user.
    embedded::createSchema(*c);
    QCOMPARE(c->scalar(QStringLiteral("SELECT count(*) FROM Users")).toInt(), 0);
}

// Which comparisons ignore case: codes and names do, the login name and password do not.
void TstEmbedded::columnRules_data()
{
    // Each row is a count query and its result on the demo shop plus one user, Admin with the
    // password Tajna. A literal in another letter case than the stored value shows the rule of the
    // column: 1 means case is ignored, 0 means it matters.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("expected");

    QTest::newRow("login name exact") << "SELECT count(*) FROM Users WHERE Naziv = 'Admin'" << 1;
    QTest::newRow("login name case differs") << "SELECT count(*) FROM Users WHERE Naziv = 'admin'" << 0;
    QTest::newRow("password case differs") << "SELECT count(*) FROM Users WHERE Lozinka = 'tajna'" << 0;
    QTest::newRow("article code") << "SELECT count(*) FROM Artikli WHERE sifra = 'a00001'" << 1;
    // The case rule must hold for IN lists as well as for the equals sign. One code is lower case
    // and one upper case, and both articles have to be found.
    QTest::newRow("article code in IN") << "SELECT count(*) FROM Artikli WHERE sifra IN ('a00001', 'A00002')" << 2;
    QTest::newRow("category web name") << "SELECT count(*) FROM Kategorije WHERE SEOName = 'MONITORI'" << 1;
    QTest::newRow("manufacturer web name") << "SELECT count(*) FROM Manufacture WHERE SEOName = 'Adria-Tech'" << 1;
    QTest::newRow("category name") << "SELECT count(*) FROM Kategorije WHERE KateNaziv = 'mobiteli i tableti'" << 1;
    QTest::newRow("manufacturer name") << "SELECT count(*) FROM Manufacture WHERE Naziv = 'NORDLYS'" << 1;
    QTest::newRow("language code") << "SELECT count(*) FROM Lang WHERE TwoLetterISOCode = 'HR'" << 1;
    QTest::newRow("customer e-mail") << "SELECT count(*) FROM Korisnici WHERE Email = 'Ivana.Kovacevic@DEMO.example'" << 1;
    QTest::newRow("voucher code") << "SELECT count(*) FROM Bonovi WHERE BonCode = 'popust10'" << 1;
}

void TstEmbedded::columnRules()
{
    QFETCH(QString, sql);
    QFETCH(int, expected);

    if (!m_rules) {
        // The user is added once, with the first data row. Adding it for each row would break on
        // the second one, because login names are unique.
        m_rules = freshDb(true, true);
        m_rules->execute(QStringLiteral("INSERT INTO Users (Naziv, PuniNaziv, Lozinka, Admin, Active) VALUES (?, ?, ?, 1, 1)"),
                   {QStringLiteral("Admin"), QStringLiteral("Administrator"), QStringLiteral("Tajna")});
    }
    // A scalar query returns the single count, so a wrong rule shows as 0 against 1 in the test
    // output.
    QCOMPARE(m_rules->scalar(sql).toInt(), expected);
}

void TstEmbedded::constraints()
{
    // Schema without demo rows, so each insert below meets just the defaults and constraints and
    // no code or name already taken.
    auto c = freshDb(true, false);

    // The password column takes a 50-character value unchanged.
    const QString longSecret = QString(QLatin1Char('x')).repeated(25) + QStringLiteral("ČćŽžŠšĐđYy") +
                               QString(QLatin1Char('z')).repeated(15);
    // Guards the test value itself: 25 x, 10 letters and 15 z make 50. Eight of the ten letters
    // take two bytes in UTF-8, so the text is 58 bytes long, and a limit that counted bytes would
    // already refuse it.
    QCOMPARE(longSecret.size(), 50);
    c->execute(QStringLiteral("INSERT INTO Users (Naziv, Lozinka) VALUES ('ana', ?)"), {longSecret});
    QCOMPARE(c->scalar(QStringLiteral("SELECT Lozinka FROM Users WHERE Naziv = 'ana'")).toString(), longSecret);

    // Login names are unique exactly: another letter case is another user.
    c->execute(QStringLiteral("INSERT INTO Users (Naziv) VALUES ('Ana')"));
    // Ana went in beside ana, so the refusal here comes from the exact repeat of the first name
    // and not from a match that ignores case.
    QVERIFY_THROWS_EXCEPTION(db::DbError, c->execute(QStringLiteral("INSERT INTO Users (Naziv) VALUES ('ana')")));

    // Article codes are unique whatever their letter case.
    c->execute(QStringLiteral("INSERT INTO Artikli (sifra) VALUES ('X-1')"));
    // The opposite of the login names: X-1 and x-1 are the same article code, so the second insert
    // must fail.
    QVERIFY_THROWS_EXCEPTION(db::DbError, c->execute(QStringLiteral("INSERT INTO Artikli (sifra) VALUES ('x-1')")));

    // A new article without the flag is not a variant, so the list's "Varijanta = 0" shows it.
    QCOMPARE(c->scalar(QStringLiteral("SELECT Varijanta FROM Artikli WHERE sifra = 'X-1'")).toInt(), 0);
    QCOMPARE(c->scalar(QStringLiteral("SELECT ManufactureId FROM Artikli WHERE sifra = 'X-1'")).toInt(), 0);
    // The insert gave no date, so a value here comes from the schema. New articles therefore carry
    // their creation time even when the caller does not send one.
    QVERIFY(!c->scalar(QStringLiteral("SELECT DInsert FROM Artikli WHERE sifra = 'X-1'")).toString().isEmpty());

    // Blocked addresses hold at most 1000 characters.
    c->execute(QStringLiteral("INSERT INTO BlockedIps (IpAddresses) VALUES (?)"), {QString(1000, QLatin1Char('1'))});
    // Tests both sides of the limit: 1000 characters were taken just before, and a single one more
    // is refused. SQLite itself does not enforce a declared text length, so the refusal has to
    // come from a rule in the schema.
    QVERIFY_THROWS_EXCEPTION(db::DbError, c->execute(QStringLiteral("INSERT INTO BlockedIps (IpAddresses) VALUES (?)"),
                                                     {QString(1001, QLatin1Char('1'))}));

    // Dictionary rows listed with "TrgovinaId = 0" include new rows that do not set it.
    c->execute(QStringLiteral("INSERT INTO Mjera (Mjera) VALUES ('kom')"));
    // The count is done in SQL because that is how the lists select: a NULL would not match
    // TrgovinaId = 0, and the new unit would be invisible although reading the column as a number
    // gives 0.
    QCOMPARE(c->scalar(QStringLiteral("SELECT count(*) FROM Mjera WHERE TrgovinaId = 0")).toInt(), 1);
}

namespace {

// Builds the text of a refused delete in the wording of SQL Server. With FK_Artikli_Mjera, Artikli
// and Mjera it ends in: table "Artikli", column 'Mjera'. The table and column are those that hold
// the reference, not those of the row being deleted. The comparison is exact, so the quotes and
// the final full stop count.
QString refused(const char* constraint, const char* table, const char* column)
{
    return QStringLiteral("The DELETE statement conflicted with the REFERENCE constraint \"%1\". The conflict occurred in "
                          "table \"%2\", column '%3'.")
        .arg(QLatin1String(constraint), QLatin1String(table), QLatin1String(column));
}

}  // namespace

// The rows articles and suppliers point at stay, with the server's words; rows no one uses go.
void TstEmbedded::referencedRowsStay_data()
{
    QTest::addColumn<QString>("setup");    // run before the delete; empty: nothing
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("message");  // empty: the row goes

    // Turns the plain literals of a row into the three QString columns. The message is already a
    // QString, because it comes from refused() or is empty.
    const auto row = [](const char* name, const char* setup, const char* remove, const QString& message) {
        QTest::newRow(name) << QString::fromUtf8(setup) << QString::fromUtf8(remove) << message;
    };
    // The demo's 336 articles all have unit 1; unit 4 has none.
    row("unit of articles", "", "DELETE FROM Mjera WHERE id = 1", refused("FK_Artikli_Mjera", "Artikli", "Mjera"));
    // Unit 4 is free in the demo, so pointing one column of one article at it makes that column
    // the single reference. The message then has to name PakKolMjera and not the more common
    // Mjera.
    row("unit of packaging", "UPDATE Artikli SET PakKolMjera = 4 WHERE id = 7", "DELETE FROM Mjera WHERE id = 4",
        refused("FK_Artikli_PakKolMjera", "Artikli", "PakKolMjera"));
    row("unit of conversion", "UPDATE Artikli SET PretvorbaMjere = 4 WHERE id = 7", "DELETE FROM Mjera WHERE id = 4",
        refused("FK_Artikli_PretvorbaMjere", "Artikli", "PretvorbaMjere"));
    row("unit no one uses", "", "DELETE FROM Mjera WHERE id = 4", QString());
    row("supplier of articles", "", "DELETE FROM Supplier WHERE id = 1", refused("FK_Artikli_Supplier", "Artikli", "Supplier"));
    // Moving the articles of supplier 3 to 0 removes the references to it, and the delete must
    // then go through. It is the counterpart of the row above, where supplier 1 is still in use.
    row("supplier no one uses", "UPDATE Artikli SET Supplier = 0 WHERE Supplier = 3", "DELETE FROM Supplier WHERE id = 3", QString());
    row("delivery time of articles", "", "DELETE FROM VrijemeIsporuke WHERE id = 1",
        refused("FK_Artikli_VrijemeIsporuke", "Artikli", "VrijemeIsporuke"));
    // No article uses delivery time 4, as the free delete two rows further on shows, so after the
    // update the reference comes from the supplier alone and the message has to name the Supplier
    // table.
    row("delivery time of a supplier only", "UPDATE Supplier SET VrijemeIsporuke = 4 WHERE id = 1",
        "DELETE FROM VrijemeIsporuke WHERE id = 4", refused("FK_Supplier_VrijemeIsporuke", "Supplier", "VrijemeIsporuke"));
    row("delivery time no one uses", "", "DELETE FROM VrijemeIsporuke WHERE id = 4", QString());
    row("packaging kind", "", "DELETE FROM VrstaPakiranja WHERE id = 1",
        refused("FK_Artikli_VrstaPakiranja", "Artikli", "PakVrsta"));
    row("article kind", "", "DELETE FROM VrstaArtikla WHERE id = 1", refused("FK_Artikli_VrstaArtikla", "Artikli", "VrstaArtikla"));
    row("sale kind", "", "DELETE FROM VrstaProdaje WHERE id = 1", refused("FK_Artikli_VrstaProdaje", "Artikli", "VrstaProdaje"));
    row("manufacturer", "", "DELETE FROM Manufacture WHERE id = 1", refused("FK_Artikli_Manufacture", "Artikli", "ManufactureId"));
    row("module of articles", "", "DELETE FROM Moduli WHERE Id = 1", refused("FK_Artikli_Moduli", "Artikli", "Modul"));
    // Both articles and suppliers point at modules. Setting the articles to 0 takes them out, so
    // the remaining refusal must come from the supplier's reference.
    row("module of a supplier only", "UPDATE Artikli SET Modul = 0", "DELETE FROM Moduli WHERE Id = 1",
        refused("FK_Supplier_Moduli", "Supplier", "Modul"));
    row("stock tracking kind", "", "DELETE FROM SkladisteVrsta WHERE Id = 2",
        refused("FK_Artikli_SkladisteVrsta", "Artikli", "PratiSkladiste"));
    row("stock tracking kind no one uses", "", "DELETE FROM SkladisteVrsta WHERE Id = 3", QString());
    // Takes the country from supplier 1 instead of writing its number, so the row does not depend
    // on how the demo numbers countries.
    row("country of a supplier", "", "DELETE FROM Country WHERE CountryID = (SELECT Country FROM Supplier WHERE id = 1)",
        refused("FK_Supplier_Country", "Supplier", "Country"));
}

void TstEmbedded::referencedRowsStay()
{
    QFETCH(QString, setup);
    QFETCH(QString, remove);
    QFETCH(QString, message);
    // Each row changes and deletes rows, so each gets a shop of its own; on a shared one a row
    // deleted earlier would be missing for a later case.
    auto c = freshDb(true, true);
    // An empty set-up gives an empty list and nothing is run. The split is by bare semicolons, so
    // a set-up statement must not have one inside a string.
    for (const QString& s : setup.split(u';', Qt::SkipEmptyParts)) c->execute(s.trimmed());
    // Takes the table from the delete statement, whose words are counted from 0: in DELETE FROM
    // Mjera WHERE id = 1 the word at 2 is Mjera. The statements must keep that form with single
    // spaces.
    const QString table = remove.section(u' ', 2, 2);
    // Everything after the first WHERE, including later ones: the country row gives CountryID =
    // (SELECT Country FROM Supplier WHERE id = 1) with its inner condition intact. The count below
    // thus looks at exactly the rows the delete aims at.
    const QString where = remove.section(u" WHERE "_qs, 1);
    const QString count = u"SELECT COUNT(*) FROM %1 WHERE %2"_qs.arg(table, where);
    // The row must be there before the delete. Without this check a wrong id would delete nothing,
    // and the cases that expect the row to go would pass without testing anything.
    QCOMPARE(c->scalar(count).toInt(), 1);
    if (message.isEmpty()) {
        c->execute(remove);
        QCOMPARE(c->scalar(count).toInt(), 0);
        return;
    }
    try {
        c->execute(remove);
        // Reached when the delete raised no error although a reference should have held the row.
        // Without it, the test would go on as if the refusal had happened.
        QFAIL("deleted");
    } catch (const db::DbError& e) {
        QCOMPARE(e.detail(), message);   // the engine's own text
    }
    // The error alone is not enough: the row must also still be there after the refused statement.
    QCOMPARE(c->scalar(count).toInt(), 1);
}

// The code of an article is never NULL: a new row without one takes sifra1, and with neither it
// is refused as the server refuses a NULL in a NOT NULL column.
void TstEmbedded::articleCodeNeverNull_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");   // empty: taken
    QTest::addColumn<QString>("code");      // the code of article 'Novi' afterwards
    // The two texts differ in the last sentence, INSERT or UPDATE, so the test also sees which
    // kind of statement was refused.
    const QString insert = u"Cannot insert the value NULL into column 'sifra', table 'Artikli'; column does not allow nulls. INSERT fails."_qs;
    const QString update = u"Cannot insert the value NULL into column 'sifra', table 'Artikli'; column does not allow nulls. UPDATE fails."_qs;
    QTest::newRow("code given") << u"INSERT INTO Artikli (sifra, artikl) VALUES ('N-1', 'Novi')"_qs << QString() << u"N-1"_qs;
    // Gives just sifra1, and the row must come out with N-2 in sifra as well. Code that reads the
    // article back by sifra finds it even though the insert never named that column.
    QTest::newRow("only the typed code") << u"INSERT INTO Artikli (sifra1, artikl) VALUES ('N-2', 'Novi')"_qs << QString() << u"N-2"_qs;
    QTest::newRow("no code") << u"INSERT INTO Artikli (artikl) VALUES ('Novi')"_qs << insert << QString();
    QTest::newRow("both codes NULL") << u"INSERT INTO Artikli (sifra, sifra1, artikl) VALUES (NULL, NULL, 'Novi')"_qs << insert
                                     << QString();
    // The statement also renames the article. As the code is refused, the whole update must fail,
    // and article 1 keeps its code A00001.
    QTest::newRow("code set to NULL") << u"UPDATE Artikli SET sifra = NULL, artikl = 'Novi' WHERE id = 1"_qs << update << u"A00001"_qs;
}

void TstEmbedded::articleCodeNeverNull()
{
    QFETCH(QString, statement);
    QFETCH(QString, message);
    QFETCH(QString, code);
    auto c = freshDb(true, true);
    // Taken before the statement so the check does not depend on the number of articles in the
    // demo: plus one when the insert is taken, unchanged when it is refused.
    const int before = c->scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
    if (message.isEmpty()) {
        c->execute(statement);
        QCOMPARE(c->scalar(u"SELECT sifra FROM Artikli WHERE artikl = 'Novi'"_qs).toString(), code);
        QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), before + 1);
        return;
    }
    try {
        c->execute(statement);
        QFAIL("taken");
    } catch (const db::DbError& e) {
        QCOMPARE(e.detail(), message);   // the engine's own text
    }
    // After a refusal three things must hold: no article without a code, no row added, and article
    // 1 with its old code. The last one matters for the UPDATE case, where the number of rows
    // would not change anyway.
    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra IS NULL"_qs).toInt(), 0);
    QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), before);
    QCOMPARE(c->scalar(u"SELECT sifra FROM Artikli WHERE id = 1"_qs).toString(), u"A00001"_qs);
}

// Every change of an article stamps DModified with the time of the change, unless the statement
// sets it itself; the other articles keep theirs.
void TstEmbedded::articleChangeStampsDModified()
{
    auto c = freshDb(true, true);
    const QString staro = u"2001-02-03 04:05:06"_qs;
    // Sets the column directly on two articles. The check after it shows that an explicit value is
    // kept and not overwritten by the stamp; article 2 then serves as the untouched neighbour.
    c->execute(u"UPDATE Artikli SET DModified = ? WHERE id IN (1, 2)"_qs, {staro});
    QCOMPARE(c->scalar(u"SELECT DModified FROM Artikli WHERE id = 1"_qs).toString(), staro);

    // One second of slack, because the stored time has whole seconds. A change at 10:00:00.700 is
    // stored as 10:00:00, which lies before the moment the test started but after 09:59:59.700.
    const QDateTime prije = QDateTime::currentDateTime().addSecs(-1);
    c->execute(u"UPDATE Artikli SET PriceMP = 12.5 WHERE id = 1"_qs);
    // The text has no time zone, so it is read as local time and compared with the local clock. A
    // stamp written in UTC would fail wherever the two differ by more than the slack.
    const QDateTime t = QDateTime::fromString(c->scalar(u"SELECT DModified FROM Artikli WHERE id = 1"_qs).toString(),
                                              u"yyyy-MM-dd HH:mm:ss"_qs);
    QVERIFY2(t.isValid() && t >= prije && t <= QDateTime::currentDateTime().addSecs(1), qPrintable(t.toString()));
    QCOMPARE(c->scalar(u"SELECT DModified FROM Artikli WHERE id = 2"_qs).toString(), staro);
}

// ---------------------------------------------------------------------------
// Demo shop
// ---------------------------------------------------------------------------

void TstEmbedded::demoTableCounts_data()
{
    // Rows give an inclusive range of row counts. Equal bounds mean an exact number, used where
    // other code or tests rely on it; the wider ranges leave room to extend the demo script
    // without touching the test.
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("minRows");
    QTest::addColumn<int>("maxRows");

    // The shop is delivered without users and rights. A test that adds a user to the shared demo
    // would make this row fail.
    QTest::newRow("no back-office user") << "Users" << 0 << 0;
    QTest::newRow("no user rights") << "UserMenu" << 0 << 0;
    QTest::newRow("one parameter row") << "Parametri" << 1 << 1;
    QTest::newRow("one company row") << "Tvrtka" << 1 << 1;
    QTest::newRow("two languages") << "Lang" << 2 << 2;
    QTest::newRow("manufacturers") << "Manufacture" << 10 << 14;
    QTest::newRow("articles") << "Artikli" << 200 << 500;
    QTest::newRow("descriptions") << "Opisi" << 200 << 500;
    QTest::newRow("article kinds") << "VrstaArtikla" << 3 << 10;
    QTest::newRow("sale kinds") << "VrstaProdaje" << 3 << 10;
    QTest::newRow("units") << "Mjera" << 1 << 10;
    QTest::newRow("delivery times") << "VrijemeIsporuke" << 1 << 10;
    QTest::newRow("departments") << "KateLevel" << 1 << 10;
    QTest::newRow("order statuses 1 to 7") << "OrderStatus" << 7 << 7;
    QTest::newRow("payment methods") << "Placanje" << 2 << 3;
    QTest::newRow("delivery methods") << "Dostava" << 2 << 3;
    QTest::newRow("customers") << "Korisnici" << 3 << 10;
    QTest::newRow("orders") << "OrderHead" << 12 << 16;
    QTest::newRow("order lines") << "OrderItem" << 20 << 40;
    QTest::newRow("one voucher") << "Bonovi" << 1 << 1;
    QTest::newRow("one retail promotion") << "MPRabati" << 1 << 1;
    QTest::newRow("customer groups 1 and 2") << "KorisniciGrupa" << 2 << 2;
}

void TstEmbedded::demoTableCounts()
{
    QFETCH(QString, table);
    QFETCH(int, minRows);
    QFETCH(int, maxRows);
    // The table name is joined into the text because SQL parameters can stand for values but not
    // for names. The names come from the rows above, so no quoting is needed.
    const int n = demo().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    QVERIFY2(n >= minRows && n <= maxRows, qPrintable(QStringLiteral("%1 rows").arg(n)));
}

void TstEmbedded::demoData()
{
    // One reference to the shared demo for the whole slot; all queries below just read.
    db::Connection& c = demo();

    const db::ResultSet p = c.query(QStringLiteral("SELECT WebUrl, PathRoot, PDV, BonKod, DebugMode FROM Parametri"));
    QCOMPARE(p.value(0, "WebUrl").toString(), QStringLiteral("https://demo.example"));
    QCOMPARE(p.value(0, "PathRoot").toString(), QStringLiteral("/"));
    QCOMPARE(p.value(0, "PDV").toDouble(), 25.0);
    QCOMPARE(p.value(0, "BonKod").toInt(), 8);
    QCOMPARE(p.value(0, "DebugMode").toInt(), 0);

    // Exactly one main language, Croatian.
    QCOMPARE(c.scalar(QStringLiteral("SELECT group_concat(TwoLetterISOCode) FROM Lang WHERE GlavniJezik = 1")).toString(),
             QStringLiteral("hr"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Lang WHERE TwoLetterISOCode = 'en' AND Active = 1")).toInt(), 1);

    // Category tree: about eight tops at root 0, each with 3 or 4 subcategories; web names are slugs.
    const int tops = c.scalar(QStringLiteral("SELECT count(*) FROM Kategorije WHERE PodkateId = 0")).toInt();
    QVERIFY(tops >= 7 && tops <= 9);
    QCOMPARE(c.scalar(QStringLiteral(
                          "SELECT count(*) FROM Kategorije t WHERE t.PodkateId = 0 AND "
                          "(SELECT count(*) FROM Kategorije s WHERE s.PodkateId = t.KateId) NOT BETWEEN 3 AND 4"))
                 .toInt(),
             0);
    // Looks at the tree from below: each subcategory needs a parent that exists and is itself a
    // top. Together with the check above this fixes the tree at two levels.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Kategorije s LEFT JOIN Kategorije t ON t.KateId = s.PodkateId "
                                     "WHERE s.PodkateId <> 0 AND (t.KateId IS NULL OR t.PodkateId <> 0)"))
                 .toInt(),
             0);
    // The pattern finds any character outside small letters, digits and the hyphen, so
    // racunala-i-oprema passes, while a capital letter, a blank or a č would be counted.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Kategorije WHERE SEOName IS NULL OR SEOName GLOB '*[^a-z0-9-]*'"))
                 .toInt(),
             0);
    // Fewer distinct names than rows means a repeated web name. Lowering them first matches the
    // column, which ignores letter case, and missing names were already ruled out by the check
    // before.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(DISTINCT lower(SEOName)) FROM Kategorije")).toInt(),
             c.scalar(QStringLiteral("SELECT count(*) FROM Kategorije")).toInt());

    // Articles: codes, state, place in the tree, manufacturer and prices.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Artikli WHERE NOT (sifra GLOB 'A[0-9][0-9][0-9][0-9][0-9]') "
                                     "OR sifra1 <> sifra OR Varijanta <> 0"))
                 .toInt(),
             0);
    // A working shop: most articles on sale, a few withdrawn to show how they look.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Artikli WHERE Status = 1")).toInt(), 308);
    // Together with the 308 above these are the 336 articles of the demo. The numbers are exact,
    // so adding or withdrawing an article in the script means changing them here.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Artikli WHERE Status = 0")).toInt(), 28);
    // An article stores both its category and its subcategory. The join goes by subcategory and
    // then checks that its parent is the stored category, so the two cannot name different
    // branches of the tree.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Artikli a LEFT JOIN Kategorije s ON s.KateId = a.PodKateId "
                                     "WHERE s.KateId IS NULL OR s.PodkateId <> a.KateId"))
                 .toInt(),
             0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Artikli a LEFT JOIN Manufacture m ON m.id = a.ManufactureId "
                                     "WHERE m.id IS NULL"))
                 .toInt(),
             0);
    // Recomputes the prices from cost, margin and tax. With Nabavna 100, Marza 20, MarzaVP 10 and
    // Porez 25 the retail price must be 100 * 1.2 * 1.25 = 150.00 and the wholesale price 110.00,
    // which carries no tax. Dividing by 100.0 avoids the whole-number division SQLite would do on
    // integers, and the small tolerance absorbs binary rounding. The last condition wants retail
    // prices in whole cents.
    QCOMPARE(c.scalar(QStringLiteral(
                          "SELECT count(*) FROM Artikli WHERE Nabavna <= 0 OR Porez <> 25 "
                          "OR abs(PriceMP - round(Nabavna * (1 + Marza / 100.0) * (1 + Porez / 100.0), 2)) > 0.0001 "
                          "OR abs(PriceVP - round(Nabavna * (1 + MarzaVP / 100.0), 2)) > 0.0001 "
                          "OR abs(PriceMP * 100 - round(PriceMP * 100)) > 0.0001"))
                 .toInt(),
             0);
    // Distinct names against all rows finds two articles with one name, and also an article
    // without a name, since count(DISTINCT) leaves out NULL.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(DISTINCT artikl) FROM Artikli")).toInt(),
             c.scalar(QStringLiteral("SELECT count(*) FROM Artikli")).toInt());

    // Croatian text survives the trip through the resource and the loader.
    QCOMPARE(c.scalar(QStringLiteral("SELECT KateNaziv FROM Kategorije WHERE SEOName = 'racunala-i-oprema'")).toString(),
             QStringLiteral("Računala i oprema"));
}

// One Menu row per ribbon command with a help-context number, plus the export and import menus.
void TstEmbedded::demoMenuCoversEveryCommand()
{
    // The 40 command numbers in rising order; the gaps are part of the list. A command added to or
    // removed from the Menu rows of the demo has to be entered here as well.
    const QList<int> expected{1,  2,  3,  4,  5,  7,  8,  9,  11, 12, 15, 18, 23, 24, 25, 26, 28, 29, 30, 31,
                              32, 34, 35, 36, 38, 40, 41, 42, 43, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 56};
    // Sorted by Idg so the list can be compared place by place. A number that occurs twice makes
    // the list longer and fails just like a missing one.
    const db::ResultSet rs = demo().query(QStringLiteral("SELECT Idg, Naziv, Ulaz FROM Menu ORDER BY Idg"));
    QList<int> have;
    for (int r = 0; r < rs.size(); ++r) {
        have << rs.value(r, "Idg").toInt();
        QVERIFY(!rs.value(r, "Naziv").toString().trimmed().isEmpty());
    }
    QCOMPARE(have, expected);
    // A new user may open the article list unless an administrator says otherwise.
    QCOMPARE(demo().scalar(QStringLiteral("SELECT Ulaz FROM Menu WHERE Idg = 28")).toInt(), 1);
}

// Orders, customers and their references agree with each other and with the articles.
void TstEmbedded::demoOrders()
{
    db::Connection& c = demo();
    // Shortens the count queries below. Nearly all of them count rows that break a rule, so 0 is
    // the good result.
    const auto broj = [&](const char* sql) { return c.scalar(QString::fromUtf8(sql)).toInt(); };

    // Lines name existing articles as the catalogue does and add up to their order.
    QCOMPARE(broj("SELECT count(*) FROM OrderItem i LEFT JOIN Artikli a ON a.sifra = i.Sifra "
                  "WHERE a.id IS NULL OR a.artikl <> i.Artikl"), 0);
    // A line of 3 pieces at 20.00 with 10 percent off must store 3 * 20 * 0.9 = 54.00. The
    // tolerance is half a cent, enough for binary rounding but not for a wrong cent.
    QCOMPARE(broj("SELECT count(*) FROM OrderItem WHERE abs(Ukupno - round(Price * Kolicina * (1 - Popust / 100.0), 2)) > 0.005"), 0);
    // Compares the order with the sum of its lines. For an order without lines the sum is NULL and
    // so is the comparison, which means such an order is not counted here; the separate check for
    // orders without lines further down catches it.
    QCOMPARE(broj("SELECT count(*) FROM OrderHead h WHERE abs(h.Ukupno - "
                  "(SELECT sum(i.Ukupno) FROM OrderItem i WHERE i.OrderId = h.id)) > 0.005"), 0);
    // The final amount takes off the customer discount, the payment discount and the voucher, and
    // adds delivery, option and surcharge. For example 100 - 5 - 2 - 10 + 4 + 0 + 1 gives 88.
    QCOMPARE(broj("SELECT count(*) FROM OrderHead h WHERE abs(h.SveUkupno - (h.Ukupno - h.CustomerPopust - h.PlacanjeIznos - h.Bon "
                  "+ h.Dostava + h.Opcija + h.DodatnaNaknada)) > 0.005"), 0);
    QCOMPARE(broj("SELECT count(*) FROM OrderHead h WHERE NOT EXISTS (SELECT 1 FROM OrderItem i WHERE i.OrderId = h.id)"), 0);

    // Every order points at its customer, status, delivery and payment; its copy of the
    // customer's name and e-mail matches the customer.
    QCOMPARE(broj("SELECT count(*) FROM OrderHead h LEFT JOIN Korisnici k ON k.id = h.KorisnikId "
                  "WHERE k.id IS NULL OR k.CustomerGUID <> h.KorisnikGUID OR k.PuniNaziv <> h.PuniNaziv OR k.Email <> h.Email"), 0);
    // For delivery and payment the id alone is not enough: the name copied into the order has to
    // belong to that id, otherwise the order would show one method and refer to another.
    QCOMPARE(broj("SELECT count(*) FROM OrderHead h WHERE NOT EXISTS (SELECT 1 FROM OrderStatus s WHERE s.id = h.Status) "
                  "OR NOT EXISTS (SELECT 1 FROM Dostava d WHERE d.id = h.DostavaId AND d.Naziv = h.DostavaNaziv) "
                  "OR NOT EXISTS (SELECT 1 FROM Placanje p WHERE p.id = h.PlacanjeId AND p.Naziv = h.PlacanjeNaziv)"), 0);
    // A back-office order gets delivery method 1.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Dostava WHERE id = 1 AND Active = 1")).toInt(), 1);

    // Cancelled and delivered orders carry their flag and date.
    QCOMPARE(broj("SELECT count(*) FROM OrderHead WHERE (Canceled = 1) <> (CanceledDate IS NOT NULL) "
                  "OR (Shipped = 1) <> (ShippedDate IS NOT NULL)"), 0);

    // Customers belong to known groups, some to wholesale (2).
    QCOMPARE(broj("SELECT count(*) FROM Korisnici WHERE Grupa NOT IN (SELECT id FROM KorisniciGrupa)"), 0);
    QVERIFY(c.scalar(QStringLiteral("SELECT count(*) FROM Korisnici WHERE Grupa = 2 AND Active = 1")).toInt() >= 1);

    // The voucher code has the shop's code length; the promotion names an existing article.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Bonovi b, Parametri p WHERE length(b.BonCode) = p.BonKod")).toInt(),
             1);
    QCOMPARE(broj("SELECT count(*) FROM MPRabati m LEFT JOIN Artikli a ON a.id = m.ArtiklId WHERE a.id IS NULL OR m.Naziv <> a.artikl"), 0);
}

// ---------------------------------------------------------------------------
// Procedures
// ---------------------------------------------------------------------------

void TstEmbedded::traziMenu_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("idg");
    QTest::addColumn<int>("rows");
    // The four rights are compared for the first returned row only. Rows that expect no result
    // carry an empty list, which is then not looked at.
    QTest::addColumn<QList<int>>("rights");   // Ulaz, Dodaj, Izmjeni, Obrisi of the first row

    QTest::newRow("all rights") << "ana" << 28 << 1 << QList<int>{1, 1, 1, 1};
    QTest::newRow("enter only") << "ana" << 29 << 1 << QList<int>{1, 0, 0, 0};
    QTest::newRow("null rights read as none") << "ana" << 5 << 1 << QList<int>{0, 0, 0, 0};
    // Two rows for one command: the first has enter and add, the second has nothing. Both must
    // come back, and in that order, because the rights are taken from row 0.
    QTest::newRow("several rows: first counts") << "ana" << 30 << 2 << QList<int>{1, 1, 0, 0};
    QTest::newRow("no row for command") << "ana" << 43 << 0 << QList<int>{};
    // Command 29 has a row, but it belongs to ana. Asking as marko must give nothing, which shows
    // that the procedure filters by user as well as by command.
    QTest::newRow("row of another user") << "marko" << 29 << 0 << QList<int>{};
    QTest::newRow("row without rights") << "marko" << 28 << 1 << QList<int>{0, 0, 0, 0};
    QTest::newRow("unknown user") << "nobody" << 28 << 0 << QList<int>{};
}

void TstEmbedded::traziMenu()
{
    QFETCH(QString, user);
    QFETCH(int, idg);
    QFETCH(int, rows);
    QFETCH(QList<int>, rights);

    auto& ids = m_userIds;
    // Set up by the first data row and kept for the others, together with the ids. The rows after
    // it only read, so their order does not matter.
    if (!m_menu) {
        m_menu = freshDb(true, false);
        db::Connection* c = m_menu.get();
        for (const QString& name : {QStringLiteral("ana"), QStringLiteral("marko")}) {
            c->execute(QStringLiteral("INSERT INTO Users (Naziv, Active) VALUES (?, 1)"), {name});
            ids.insert(name, c->scalar(QStringLiteral("SELECT Id FROM Users WHERE Naziv = ?"), {name}).toInt());
        }
        // An id that none of the two users gets, so the question about an unknown user runs with a
        // real number and finds no rows.
        ids.insert(QStringLiteral("nobody"), 999);
        const QString ins = QStringLiteral(
            "INSERT INTO UserMenu (Idg, Naziv, Ulaz, Dodaj, Izmjeni, Obrisi, UserId) VALUES (?, ?, ?, ?, ?, ?, ?)");
        const int ana = ids.value(QStringLiteral("ana"));
        const int marko = ids.value(QStringLiteral("marko"));
        c->execute(ins, {28, QStringLiteral("Pregled artikla"), 1, 1, 1, 1, ana});
        c->execute(ins, {29, QStringLiteral("Kategorije"), 1, 0, 0, 0, ana});
        // The order of this insert and the next one matters: the row with rights has to go in
        // first for the case with several rows.
        c->execute(ins, {30, QStringLiteral("Proizvođači"), 1, 1, 0, 0, ana});
        c->execute(ins, {30, QStringLiteral("Proizvođači"), 0, 0, 0, 0, ana});
        c->execute(ins, {28, QStringLiteral("Pregled artikla"), 0, 0, 0, 0, marko});
        c->execute(QStringLiteral("INSERT INTO UserMenu (Idg, Naziv, UserId) VALUES (5, 'Kontrolna ploča', ?)"), {ana});
        // Sets the rights to NULL explicitly, because leaving them out of the insert would give
        // whatever default the schema has. The condition by command is enough, since one row alone
        // has number 5.
        c->execute(QStringLiteral("UPDATE UserMenu SET Ulaz = NULL, Dodaj = NULL, Izmjeni = NULL, Obrisi = NULL "
                                  "WHERE Idg = 5"));
    }

    db::StoredProc proc(*m_menu, QStringLiteral("TraziMenu"));
    // in() can be chained, and the names are given without a leading @. The id is looked up from
    // the login name of the data row.
    proc.in(QStringLiteral("Idg"), idg).in(QStringLiteral("UserId"), ids.value(user));
    const db::ResultSet rs = proc.rows();

    QCOMPARE(rs.size(), rows);
    // The columns must be present even when no row comes back, so a caller can ask for them by
    // name without first checking for an empty result. That is why the loop stands before the row
    // check.
    for (const char* col : {"Idg", "Ulaz", "Dodaj", "Izmjeni", "Obrisi"})
        QVERIFY2(rs.columns.contains(QLatin1String(col)), col);
    if (rows > 0) {
        QCOMPARE(rs.value(0, "Idg").toInt(), idg);
        const QList<int> got{rs.value(0, "Ulaz").toInt(), rs.value(0, "Dodaj").toInt(), rs.value(0, "Izmjeni").toInt(),
                             rs.value(0, "Obrisi").toInt()};
        QCOMPARE(got, rights);
        // The comparison of rights cannot tell NULL from 0, since toInt() gives 0 for both. This
        // line adds that the procedure itself turns a missing right into a value.
        QVERIFY(!rs.value(0, "Ulaz").isNull());
    }
}

void TstEmbedded::pSifre()
{
    // A database of its own, because the variant added below breaks the rules demoData checks on
    // the shared one: its code has a suffix and its Varijanta is 1.
    auto c = freshDb(true, true);
    c->execute(QStringLiteral("INSERT INTO Artikli (sifra, sifra1, Parent, artikl, Varijanta) "
                              "VALUES ('A00001-CRV', 'A00001-CRV', 'A00001', 'Varijanta crvena', 1)"));

    const db::ResultSet rs = db::StoredProc(*c, QStringLiteral("PSifre")).rows();
    QVERIFY(rs.columns.contains(QStringLiteral("sifra")));

    // Both lists are sorted before the comparison, so the procedure may return the codes in any
    // order. Equal lists still mean that no code is missing, added or repeated.
    QStringList got;
    for (int r = 0; r < rs.size(); ++r)
        got << rs.value(r, "sifra").toString();
    QStringList expected;
    const db::ResultSet all = c->query(QStringLiteral("SELECT sifra FROM Artikli"));
    for (int r = 0; r < all.size(); ++r)
        expected << all.value(r, 0).toString();
    got.sort();
    expected.sort();
    QCOMPARE(got, expected);
    // The variant must be in the list too: the procedure gives the codes of all articles and not
    // just those shown as main articles. The size check after it makes sure that two empty lists
    // cannot pass as equal.
    QVERIFY(got.contains(QStringLiteral("A00001-CRV")));
    QVERIFY(got.size() > 200);
}

void TstEmbedded::notAvailable_data()
{
    // The rows show where the message goes: into MsgText if the caller declared it as in/out,
    // otherwise into MsgError, otherwise out as an exception. The order of declaration plays no
    // part, as the row with both names shows.
    QTest::addColumn<QStringList>("inOut");    // names declared in/out
    QTest::addColumn<QStringList>("inputs");   // names declared as inputs only
    QTest::addColumn<QString>("channel");      // the in/out value set, or "throw"

    QTest::newRow("MsgText declared") << QStringList{"MsgText"} << QStringList{"Id"} << "MsgText";
    QTest::newRow("MsgError declared") << QStringList{"MsgError"} << QStringList{} << "MsgError";
    QTest::newRow("both: MsgText wins") << QStringList{"MsgError", "MsgText"} << QStringList{} << "MsgText";
    // Declared as msgtext but read back as MsgText, so the match ignores letter case both when the
    // message is written and when the test reads it.
    QTest::newRow("name case ignored") << QStringList{"msgtext"} << QStringList{} << "MsgText";
    QTest::newRow("neither declared") << QStringList{} << QStringList{"Naziv"} << "throw";
    // A parameter declared as input alone cannot carry a text back to the caller, so it does not
    // count as a channel and the message has to come as an exception.
    QTest::newRow("MsgText only as input") << QStringList{} << QStringList{"MsgText"} << "throw";
}

void TstEmbedded::notAvailable()
{
    QFETCH(QStringList, inOut);
    QFETCH(QStringList, inputs);
    QFETCH(QString, channel);

    db::ProcArgs args;
    for (const QString& n : inputs)
        args.setIn(n, QStringLiteral("ulaz"));
    // Starts as a null value, so anything found there after the call was put there by
    // notAvailable.
    for (const QString& n : inOut)
        args.setInOut(n, QVariant());

    if (channel == QLatin1String("throw")) {
        try {
            embedded::notAvailable(args);
            QFAIL("no error raised");
        } catch (const db::DbError& e) {
            // Callers can tell an action that is not offered here from a failed statement by the
            // kind, without reading the text. The text must be the same on all three ways out.
            QCOMPARE(e.kind(), db::DbError::Kind::Unavailable);
            QCOMPARE(e.message(), QStringLiteral("Ova radnja nije dostupna na ugrađenoj bazi trgovine."));
        }
        return;
    }

    embedded::notAvailable(args);
    QCOMPARE(args.out(channel).toString(), QStringLiteral("Ova radnja nije dostupna na ugrađenoj bazi trgovine."));
    // When both parameters were declared, just the chosen one may be filled; otherwise a caller
    // that shows both would show the message twice. hasOut leaves out parameters that were not
    // declared.
    for (const QString& other : {QStringLiteral("MsgText"), QStringLiteral("MsgError")}) {
        if (other.compare(channel, Qt::CaseInsensitive) != 0 && args.hasOut(other))
            QVERIFY2(args.out(other).isNull(), qPrintable(other));
    }
}

// ---------------------------------------------------------------------------
// New demo shop file
// ---------------------------------------------------------------------------

void TstEmbedded::createDemoShopRefusesExistingFile()
{
    const QString file = newFile();
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    try {
        embedded::createDemoShop(file);
        QFAIL("an existing file was accepted");
    } catch (const db::DbError& e) {
        // The kind and the bytes are both checked: the call has to report that the file cannot be
        // used and must not have touched what was in it.
        QCOMPARE(e.kind(), db::DbError::Kind::CannotOpen);
    }
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));
}

void TstEmbedded::createDemoShopBuildsNewFile()
{
    const QString file = newFile();
    QVERIFY(!QFile::exists(file));
    embedded::createDemoShop(file);
    QVERIFY(QFile::exists(file));

    // Opened with an ordinary connection, so the test sees the finished file and not the state of
    // the connection that built it. It stays open during the second attempt below.
    auto c = openFile(file);
    QVERIFY(c->scalar(QStringLiteral("SELECT count(*) FROM Artikli")).toInt() > 200);
    QCOMPARE(c->scalar(QStringLiteral("SELECT count(*) FROM Parametri")).toInt(), 1);
    // Called with the path alone, createDemoShop adds no user, in agreement with the count that
    // demoTableCounts expects.
    QCOMPARE(c->scalar(QStringLiteral("SELECT count(*) FROM Users")).toInt(), 0);

    // A second run on the same file is refused and leaves the shop as it was.
    QVERIFY_THROWS_EXCEPTION(db::DbError, embedded::createDemoShop(file));
    QCOMPARE(c->scalar(QStringLiteral("SELECT count(*) FROM Parametri")).toInt(), 1);
}

// A shop of an earlier version lacks tables, an index and a trigger of today's schema: they are
// added, its rows stay; a second run adds nothing; a database that is not a shop is left alone.
void TstEmbedded::olderShopGetsMissingTables()
{
    const QString file = newFile();
    embedded::createDemoShop(file);
    auto c = openFile(file);
    const int kategorija = c->scalar(QStringLiteral("SELECT count(*) FROM Kategorije")).toInt();
    // SQLite drops the indexes of a table together with the table. The two tables therefore take
    // their KateId indexes with them, while Slike_Slika and the trigger are removed singly from
    // tables that remain.
    for (const char* sql : {"DROP TABLE TehSpecKate", "DROP TABLE Kategorije_Lang", "DROP INDEX Slike_Slika",
                            "DROP TRIGGER Napomena_u_upotrebi"})
        c->execute(QString::fromLatin1(sql));
    QStringList dodano = embedded::dopuniShemu(*c);
    // Sorted so that the test does not depend on the order in which the objects are added again.
    dodano.sort();
    // The tables come with their indexes.
    const QStringList ocekivano{QStringLiteral("Kategorije_Lang"), QStringLiteral("Kategorije_Lang_KateId"),
                                QStringLiteral("Napomena_u_upotrebi"), QStringLiteral("Slike_Slika"), QStringLiteral("TehSpecKate"),
                                QStringLiteral("TehSpecKate_KateId")};
    QCOMPARE(dodano, ocekivano);
    // The same number of categories as before the drops shows that filling the gaps did not load
    // or remove any rows.
    QCOMPARE(c->scalar(QStringLiteral("SELECT count(*) FROM Kategorije")).toInt(), kategorija);
    // Writes to a restored table to show that it can be used with its columns, not just that its
    // name is back.
    c->execute(QStringLiteral("INSERT INTO TehSpecKate (KateId, TehSpecId) VALUES (1, 1)"));
    QCOMPARE(embedded::dopuniShemu(*c), QStringList());

    const QString drugi = newFile();
    auto d = openFile(drugi);
    d->execute(QStringLiteral("CREATE TABLE Biljeske (id INTEGER)"));
    QCOMPARE(embedded::dopuniShemu(*d), QStringList());
    // The one entry is the table Biljeske created above. No shop table may be added to a database
    // that has none, because it belongs to some other program.
    QCOMPARE(d->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt(), 1);
}

void TstEmbedded::createDemoShopFailureLeavesNoFile()
{
    // The administrator's password is no hash: the last step fails.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, embedded::createDemoShop(file, QStringLiteral("admin"), QStringLiteral("lozinka")));
    // Hidden files are included, so a work file or a journal with a leading dot would also be
    // seen. Nothing at all may remain, neither the shop nor its helper files.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // A later try builds the shop, and leaves nothing else in the folder.
    embedded::createDemoShop(file);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("demo.db")});
}

void TstEmbedded::createDemoShopCrashLeavesNoFile()
{
    // The program dies while the shop is being built: no half shop under the name blocks the
    // next try. The work is killed as soon as anything of it shows in the folder; a run that
    // finished before it could be stopped is tried again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("demo.db"));
        // The work runs in a child process, because only a process can be killed halfway without a
        // chance to tidy up. An exception or an early return in this one would let destructors and
        // handlers clean the folder.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        // The child must never return into the test run. Exceptions are caught for that reason,
        // and _exit ends it without exit handlers or flushing buffers copied from the parent,
        // which would print test output twice.
        if (child == 0) {
            try {
                embedded::createDemoShop(file);
            } catch (...) {
            }
            _exit(0);
        }
        QElapsedTimer waited;
        waited.start();
        // Looks every 100 microseconds for the first file, to stop the child as early as possible.
        // The limit of 20 seconds keeps the loop from running forever if the child ends without
        // writing anything.
        while (QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty() && waited.elapsed() < 20000)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        // SIGKILL cannot be caught, so no cleanup code runs in the child. If it has already ended,
        // its process number stays reserved until waitpid collects it, so the signal cannot hit
        // another process.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A normal exit means the work was finished before the signal came, so there is nothing to
        // test in this folder. The next attempt starts with a new one.
        if (!WIFSIGNALED(status))
            continue;
        // The name asked for must not exist although work had begun: it appears only with a
        // complete shop, so whatever the child wrote stands under other names.
        QVERIFY(!QFile::exists(file));
        // What the stopped work left is an hour old at the next creation, which clears it; the
        // work file of a creation running beside it (written just now) stays.
        const QStringList ostalo = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(!ostalo.isEmpty());
        for (const QString& ime : ostalo) {
            QFile f(dir.filePath(ime));
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Moves the modification time 7200 seconds, two hours, back, as waiting is no option
            // in a test. The file has to be open for the change of time, and ReadWrite opens it
            // without emptying it.
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
        }
        // A work file for another shop name with the present time. It stands for a creation still
        // running in the same folder, which must not lose its file.
        QFile radi(dir.filePath(QStringLiteral("drugi.db.Ab12Cd.tmp")));
        QVERIFY(radi.open(QIODevice::WriteOnly));
        radi.close();
        embedded::createDemoShop(file);
        // Old leftovers are gone, the new shop and the recent work file remain. QDir lists by name
        // by default, so demo.db comes before drugi.db.Ab12Cd.tmp.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("demo.db"), QStringLiteral("drugi.db.Ab12Cd.tmp")}));
        auto c = openFile(file);
        QVERIFY(c->scalar(QStringLiteral("SELECT count(*) FROM Artikli")).toInt() > 200);
        return;
    }
    // Five runs that all ended before the signal prove nothing in either direction, so the test is
    // marked as skipped and not as passed.
    QSKIP("the shop was built each time before it could be stopped");
}

void TstEmbedded::shopConnectionRefusesForeignFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("another program's database") << "foreign";
    // An empty file deserves its own case, because SQLite opens one without complaint as a new
    // database.
    QTest::newRow("empty file") << "empty";
    QTest::newRow("the demo shop") << "shop";
}

void TstEmbedded::shopConnectionRefusesForeignFile()
{
    QFETCH(QString, kind);
    const QString file = newFile();
    if (kind == u"foreign") {
        auto other = openFile(file);
        // Sets the rollback journal, so the file is not in write-ahead mode when the shop
        // connection tries it. A -wal file found beside it at the end could then only come from
        // the refused open.
        other->execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        other->execute(QStringLiteral("CREATE TABLE Biljeske (id INTEGER PRIMARY KEY, tekst TEXT)"));
        other->execute(QStringLiteral("INSERT INTO Biljeske (tekst) VALUES ('moje')"));
    } else if (kind == u"empty") {
        QFile f(file);
        // Opening for writing creates the file with no bytes, and it is closed at the end of the
        // block.
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        embedded::createDemoShop(file);
    }
    // Reads the whole file each time it is called, so the contents before and after the refused
    // open can be compared byte for byte. The connection that wrote the foreign database is closed
    // by then, as its block has ended.
    auto bytes = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    db::Connection c(QStringLiteral("shop-%1").arg(++m_counter));
    const db::ConnectionParams p = embedded::shopConnection(file);
    QCOMPARE(p.backend, db::Backend::Sqlite);
    QCOMPARE(p.file, file);
    // The counterpart of the refusals: the same parameters must open a real shop. The case ends
    // here, since the checks below are about a file left untouched.
    if (kind == u"shop") {
        c.open(p);
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Parametri")).toInt(), 1);
        return;
    }
    try {
        c.open(p);
        QFAIL("a file that is no shop was opened");
    } catch (const db::DbError& e) {
        QCOMPARE(e.kind(), db::DbError::Kind::CannotOpen);
        QVERIFY2(e.message().contains(QStringLiteral("nije baza ovog programa")), qPrintable(e.message()));
        // The message is meant for the user, so it must say that the file does not belong to this
        // program and must not mention the name of a table looked for in the check.
        QVERIFY2(!e.message().contains(QStringLiteral("Users")), qPrintable(e.message()));
    }
    // Refusing is not enough if the attempt already wrote to the file: even a changed journal mode
    // would alter its header, and an empty file must stay empty.
    QCOMPARE(bytes(), before);
    QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
}

// A text column keeps its declared length, so a dataset refuses a longer value as SQL Server would.
void TstEmbedded::textLengthFromSchema_data()
{
    // Each row names a table, its key, a text column and the length the schema gives it. The
    // messages are written out in full because their wording changes with the number: 2 takes
    // znaka, while 30 and 100 take znakova.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");   // -1: no limit
    QTest::addColumn<QString>("message");

    QTest::newRow("category name") << "Kategorije" << "KateId" << "KateNaziv" << 100
                                   << "Polje „KateNaziv“ prima najviše 100 znakova, a upisano je 101.";
    QTest::newRow("category web name") << "Kategorije" << "KateId" << "SEOName" << 100
                                       << "Polje „SEOName“ prima najviše 100 znakova, a upisano je 101.";
    // A column without a declared length has -1 and no message. The test then leaves out the
    // refusal and stores a long text instead.
    QTest::newRow("category note, no limit") << "Kategorije" << "KateId" << "Temp" << -1 << QString();
    QTest::newRow("article code") << "Artikli" << "id" << "sifra1" << 30
                                  << "Polje „sifra1“ prima najviše 30 znakova, a upisano je 31.";
    QTest::newRow("language code") << "Lang" << "id" << "TwoLetterISOCode" << 2
                                   << "Polje „TwoLetterISOCode“ prima najviše 2 znaka, a upisano je 3.";
    QTest::newRow("shop address") << "Parametri" << "id" << "WebUrl" << 100
                                  << "Polje „WebUrl“ prima najviše 100 znakova, a upisano je 101.";
}

void TstEmbedded::textLengthFromSchema()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, field);
    QFETCH(int, length);
    QFETCH(QString, message);

    // A new shop per row, since the test overwrites a value in the first record of the table.
    auto c = freshDb(true, true);
    db::Dataset ds(c.get(), table);
    ds.table(table).key(key).orderBy(key);
    ds.open();
    QVERIFY(!ds.isEmpty());
    // The first record in key order is used for all checks. Its key is kept in id, so the stored
    // value can be read past the dataset with a query of its own.
    ds.first();
    const QVariant id = ds.value(key);
    const QVariant before = ds.value(field);
    const QString stored = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(field, table, key);

    if (length > 0) {
        // One character over the limit, for example 101 for a column of 100. The letter ž takes
        // two bytes in UTF-8, so the number in the message also shows that characters are counted
        // and not bytes.
        const QString tooLong(length + 1, u'ž');
        try {
            ds.set(field, tooLong);
            QFAIL("a text longer than its column was taken");
        } catch (const db::DbError& e) {
            QCOMPARE(e.message(), message);
        }
        // The refusal must come before anything changes: the dataset is not left in edit mode, the
        // field shows its old value, and the row in the database is the same.
        QCOMPARE(ds.state(), db::Dataset::State::Browse);
        QCOMPARE(ds.value(field), before);
        QCOMPARE(c->scalar(stored, {id}), before);
    }

    // Exactly the permitted length, or 5000 characters where there is no limit. At a limit of 100
    // these are 200 bytes, so a check by bytes would wrongly refuse the text.
    const QString fits(length > 0 ? length : 5000, u'ž');
    ds.set(field, fits);
    ds.post();
    // Read back through the connection and not from the dataset, so the comparison shows what
    // post() has written to the table.
    QCOMPARE(c->scalar(stored, {id}).toString(), fits);
}

// Provides main() with a QCoreApplication, so the test runs without a display. The class is
// declared in this source file and not in a header, which is why the code that moc generates for
// it has to be included at the very end.
QTEST_GUILESS_MAIN(TstEmbedded)
#include "tst_embedded.moc"
