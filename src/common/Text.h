#pragma once
#include <QByteArray>
#include <QString>

// Slugs, accent folding, URL encoding and small text helpers.
namespace common {

// Slug for addresses and file names: Croatian letters folded, punctuation dropped
// or turned into dashes, spaces become dashes. Letter case is kept.
QString SeoSlug(const QString& text);

// Shorter variant for picture file names: only , ; . ' are dropped and
// space, "/" and "\" become dashes.
QString SeoSlugKratki(const QString& text);

// Lower-case slug of [a-z0-9_-] cut to 80 characters; a new GUID text
// ("{xxxxxxxx-...}") when the text or the slug is empty.
QString SeoSlugGuid(const QString& text);

// Folds "àáâãäèéêëìíîïòóôõöùúûüýÿčćšđž" (either case) to plain lower-case ASCII.
QString UkloniNaglaske(const QString& text);

// The text as the Central-European single-byte code page (Windows-1250) holds it: a letter
// that is not in it loses its accents ("à" -> "a", "ø" -> "o"), and what still has no place
// in it (Cyrillic, Greek, CJK, emoji, ...) is left out. Never writes "?" for a character.
QString Jednobajtni1250(const QString& text);
// The character of one Windows-1250 byte; U+FFFD for the bytes the code page leaves unused.
QChar Znak1250(uchar b);
// A text file's bytes as it was written: UTF-8 (with or without a byte-order mark), else
// Windows-1250.
QString TekstDatoteke(const QByteArray& b);

// Percent-encodes everything except A-Z a-z 0-9 - . _ ; non-ASCII characters as
// their UTF-8 bytes. A space becomes "+" when spaceAsPlus is set, else "%20".
QString UrlEncode(const QString& text, bool spaceAsPlus);

// Standard URL encoding for query values (UTF-8, RFC 3986 unreserved kept).
QString UrlEncodeNet(const QString& text);

// An amount of money as the shop shows it: Croatian separators, two decimals, the euro sign,
// at least nine characters wide ("   5,00 €").
QString Novac(double iznos);

// The part after the last "/"; the whole text when there is none.
QString ZadnjiDioPutanje(const QString& text);

// The text before the first "where" (any case); the whole text when there is none.
QString SqlBezWhere(const QString& sql);

}  // namespace common
