#include "db/Errors.h"

#include <QList>
#include <QRegularExpression>

namespace db {

namespace {

// Classes of engine errors, each with its sentence.
enum class Class {
    Other,
    LinkLost,
    CannotConnect,
    Timeout,
    Deadlock,
    LockTimeout,
    Busy,
    DuplicateArticleCode,
    Duplicate,
    InUse,
    MissingReference,
    Reference,
    Rule,
    Required,
    TooLong,
    Conversion,
    DivideByZero,
    Permission,
    MissingObject,
    PatternTooComplex,
    ReadOnly,
    DiskFull,
    FileFault,
    TooBig,
    Interrupted,
    UserError,
};

QString sentence(Class c)
{
    switch (c) {
    case Class::LinkLost:
        return QStringLiteral("Veza s bazom je prekinuta. Provjerite mrežnu vezu pa ponovite radnju.");
    case Class::CannotConnect:
        return QStringLiteral("Spajanje na SQL Server nije uspjelo. Provjerite adresu servera i mrežnu vezu pa pokušajte ponovo.");
    case Class::Timeout:
        return QStringLiteral("SQL Server nije odgovorio na vrijeme. Pokušajte ponovo za nekoliko trenutaka.");
    case Class::Deadlock:
        return QStringLiteral("Baza je prekinula radnju jer se sudarila s radom drugog korisnika; ništa od nje nije zapisano. "
                              "Ponovite radnju.");
    case Class::LockTimeout:
        return QStringLiteral("Podaci su zauzeti radom drugog korisnika. Pokušajte ponovo za nekoliko trenutaka.");
    case Class::Busy:
        return QStringLiteral("Baza je zauzeta: drugi program upravo radi s njom. Pokušajte ponovo za nekoliko trenutaka.");
    case Class::DuplicateArticleCode:
        return QStringLiteral("Šifra već postoji u bazi! Upišite drugu šifru pa pokušajte ponovo.");
    case Class::Duplicate:
        return QStringLiteral("Zapis s istom vrijednošću već postoji u bazi. Promijenite vrijednost koja se ponavlja pa spremite ponovo.");
    case Class::InUse:
        return QStringLiteral("Zapis se ne može obrisati jer ga koriste drugi podaci. Najprije uklonite ili promijenite te podatke.");
    case Class::MissingReference:
        return QStringLiteral("Zapis se poziva na podatak koji ne postoji u bazi. Odaberite postojeću vrijednost pa spremite ponovo.");
    case Class::Reference:
        return QStringLiteral("Promjena bi prekinula vezu s drugim podacima u bazi. Provjerite povezane podatke pa pokušajte ponovo.");
    case Class::Rule:
        return QStringLiteral("Baza je odbila promjenu jer krši njezino pravilo. Ispravite podatke pa pokušajte ponovo.");
    case Class::Required:
        return QStringLiteral("Obavezno polje nije popunjeno. Popunite ga pa spremite ponovo.");
    case Class::TooLong:
        return QStringLiteral("Upisani tekst je predug za polje u bazi. Skratite ga pa spremite ponovo.");
    case Class::Conversion:
        return QStringLiteral("Vrijednost nije u obliku ili rasponu koji polje u bazi prima. Ispravite je pa pokušajte ponovo.");
    case Class::DivideByZero:
        return QStringLiteral("Izračun u bazi dijeli s nulom. Provjerite upisane vrijednosti pa pokušajte ponovo.");
    case Class::Permission:
        return QStringLiteral("Korisnik baze nema dopuštenje za ovu radnju. Obratite se administratoru baze.");
    case Class::MissingObject:
        return QStringLiteral("U bazi nema tablice, stupca ili procedure koju program traži. "
                              "Provjerite je li baza nadograđena za ovu verziju programa.");
    case Class::PatternTooComplex:
        return QStringLiteral("Tekst pretrage je predug ili presložen. Skratite ga pa pokušajte ponovo.");
    case Class::ReadOnly:
        return QStringLiteral("Baza je otvorena samo za čitanje pa se promjene ne mogu zapisati. "
                              "Provjerite dopuštenja nad datotekom baze.");
    case Class::DiskFull:
        return QStringLiteral("Na disku nema mjesta pa promjene nisu zapisane. Oslobodite prostor pa pokušajte ponovo.");
    case Class::FileFault:
        return QStringLiteral("Datoteka baze ne može se čitati ili pisati. Provjerite disk i datoteku baze pa pokušajte ponovo.");
    case Class::TooBig:
        return QStringLiteral("Vrijednost je prevelika za bazu. Smanjite je pa pokušajte ponovo.");
    case Class::Interrupted:
        return QStringLiteral("Radnja u bazi je prekinuta prije kraja. Pokušajte ponovo.");
    case Class::UserError:
        return QStringLiteral("Baza je odbila radnju; razlog je naveden ispod. Ispravite podatke pa pokušajte ponovo.");
    case Class::Other:
        break;
    }
    return QStringLiteral("Baza nije izvršila radnju. Pokušajte ponovo; ako se greška ponavlja, "
                          "javite je administratoru s tekstom ispod.");
}

bool has(const QString& text, const char* part) { return text.contains(QLatin1String(part), Qt::CaseInsensitive); }

// Texts that say more than their number.
Class byText(const QString& t)
{
    // A second article with the same code: the only unique key of the articles is their code.
    static const QRegularExpression articleDuplicate(u"duplicate key (row )?in object 'dbo\\.Artikli'"_qs,
                                                     QRegularExpression::CaseInsensitiveOption);
    if (articleDuplicate.match(t).hasMatch()) return Class::DuplicateArticleCode;
    if (has(t, "LIKE or GLOB pattern too complex")) return Class::PatternTooComplex;
    if (has(t, "chosen as the deadlock victim")) return Class::Deadlock;
    if (has(t, "Unexpected EOF from the server") || has(t, "Communication link failure")
        || has(t, "DBPROCESS is dead") || has(t, "Read from the server failed") || has(t, "Write to the server failed"))
        return Class::LinkLost;
    if (has(t, "Adaptive Server connection timed out")) return Class::Timeout;
    if (has(t, "Unable to connect")) return Class::CannotConnect;
    if (has(t, "DELETE statement conflicted with the REFERENCE constraint")) return Class::InUse;
    if (has(t, "conflicted with the FOREIGN KEY constraint")) return Class::MissingReference;
    if (has(t, "conflicted with the CHECK constraint")) return Class::Rule;
    if (has(t, "Cannot insert duplicate key") || has(t, "UNIQUE constraint failed")) return Class::Duplicate;
    if (has(t, "Cannot insert the value NULL") || has(t, "NOT NULL constraint failed")) return Class::Required;
    if (has(t, "would be truncated") || has(t, "String or binary data")) return Class::TooLong;
    if (has(t, "no such table") || has(t, "no such column") || has(t, "no such function") || has(t, "Invalid object name")
        || has(t, "Invalid column name") || has(t, "Could not find stored procedure"))
        return Class::MissingObject;
    if (has(t, "permission was denied")) return Class::Permission;
    return Class::Other;
}

Class bySqlServerNumber(int n)
{
    switch (n) {
    // FreeTDS's own: the link is gone.
    case 20002: case 20004: case 20006: case 20017: case 20047:
        return Class::LinkLost;
    case 20009: return Class::CannotConnect;
    case 20003: return Class::Timeout;
    case 1205: return Class::Deadlock;
    case 1222: return Class::LockTimeout;
    case 2601: case 2627: return Class::Duplicate;
    case 547: return Class::Reference;
    case 515: return Class::Required;
    case 8152: case 2628: return Class::TooLong;
    case 220: case 232: case 241: case 242: case 245: case 248: case 8114: case 8115: case 296: case 517:
        return Class::Conversion;
    case 8134: return Class::DivideByZero;
    case 229: case 230: case 262: case 297: case 300: case 916:
        return Class::Permission;
    case 207: case 208: case 2812: case 4121:
        return Class::MissingObject;
    default:
        break;
    }
    return n >= 50000 ? Class::UserError : Class::Other;
}

Class bySqlState(const QString& s)
{
    if (s.startsWith(u"08001")) return Class::CannotConnect;
    if (s.startsWith(u"08") || s == u"HYT01") return Class::LinkLost;
    if (s == u"HYT00") return Class::Timeout;
    if (s == u"40001") return Class::Deadlock;
    if (s == u"22001") return Class::TooLong;
    if (s == u"22012") return Class::DivideByZero;
    if (s.startsWith(u"22")) return Class::Conversion;
    if (s == u"42S02" || s == u"42S22") return Class::MissingObject;
    if (s == u"28000") return Class::Permission;
    if (s.startsWith(u"23")) return Class::Rule;
    return Class::Other;
}

// SQLite's result codes: the low byte is the primary code, the rest says which kind.
Class bySqliteCode(int code)
{
    switch (code) {
    case 1555: case 2067: return Class::Duplicate;   // PRIMARYKEY, UNIQUE
    case 1299: return Class::Required;                // NOTNULL
    case 787: return Class::Reference;                // FOREIGNKEY
    default: break;
    }
    switch (code & 0xff) {
    case 5: case 6: return Class::Busy;               // BUSY, LOCKED
    case 8: return Class::ReadOnly;
    case 9: return Class::Interrupted;
    case 10: case 11: case 14: case 26: return Class::FileFault;   // IOERR, CORRUPT, CANTOPEN, NOTADB
    case 13: return Class::DiskFull;
    case 18: return Class::TooBig;
    case 19: return Class::Rule;                       // CONSTRAINT of another kind (CHECK, a trigger's RAISE)
    case 20: return Class::Conversion;                 // MISMATCH
    default: break;
    }
    return Class::Other;
}

}  // namespace

QString errorSentence(const EngineError& e)
{
    Class c = byText(e.text);
    if (c == Class::Other) {
        if (e.engine == EngineError::Engine::Sqlite) {
            c = bySqliteCode(e.native);
        } else {
            c = bySqlServerNumber(e.native);
            // Qt gives FreeTDS's link errors with SQLSTATE 01000 and the number: the number first.
            if (c == Class::Other || c == Class::UserError) {
                const Class s = bySqlState(e.sqlState);
                if (s != Class::Other) c = s;
            }
        }
    }
    return sentence(c);
}

DbError engineError(const EngineError& e, DbError::Kind kind, const QString& nativeCode)
{
    // A link the driver found gone is said to be gone, whatever the text.
    const QString first = kind == DbError::Kind::ConnectionLost ? sentence(Class::LinkLost) : errorSentence(e);
    return DbError(first, kind, nativeCode, e.text.trimmed());
}

QString linkLostSentence() { return sentence(Class::LinkLost); }

QString commitUnknownSentence()
{
    return QStringLiteral("Veza je prekinuta tijekom potvrde promjena; nije poznato jesu li promjene zapisane. "
                          "Provjerite podatke prije ponavljanja.");
}

DbError commitUnknown(const DbError& lost)
{
    return DbError(commitUnknownSentence(), DbError::Kind::CommitUnknown, lost.nativeCode(), lost.detail());
}

}  // namespace db
