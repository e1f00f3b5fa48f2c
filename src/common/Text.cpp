#include "common/Text.h"

#include <QLocale>
#include <QStringDecoder>
#include <QUrl>
#include <QUuid>

namespace common {

namespace {

// QString::replace scans left to right and does not look at replaced text again.
void collapseDashes(QString& s)
{
    s.replace(QStringLiteral("  "), QStringLiteral("-"));
    s.replace(QStringLiteral("---"), QStringLiteral("-"));
    s.replace(QStringLiteral("--"), QStringLiteral("-"));
}

void foldCroatian(QString& s)
{
    static const char16_t pairs[][2] = {
        {u'š', u's'}, {u'Š', u'S'}, {u'č', u'c'}, {u'Č', u'C'}, {u'ć', u'c'},
        {u'Ć', u'C'}, {u'ž', u'z'}, {u'Ž', u'Z'}, {u'đ', u'd'}, {u'Đ', u'D'},
    };
    for (const auto& p : pairs)
        s.replace(QChar(p[0]), QChar(p[1]));
}

QString newGuidText()
{
    return QUuid::createUuid().toString(QUuid::WithBraces);
}

bool isSlugChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
        || u == u'_' || u == u'-';
}

// Windows-1250 bytes 0x80 to 0xFF; 0 where the code page has no character.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

bool u1250(char32_t c)
{
    if (c < 0x80) return true;
    for (char16_t h : kCp1250High)
        if (h != 0 && h == c) return true;
    return false;
}

}  // namespace

QChar Znak1250(uchar b)
{
    if (b < 0x80) return QChar(b);
    const char16_t u = kCp1250High[b - 0x80];
    return QChar(u ? u : char16_t(0xFFFD));
}

namespace {

// Letters that have no accent to lose and no place in the code page.
QString bezNaglaska(char32_t c)
{
    switch (c) {
    case U'ø': return QStringLiteral("o");
    case U'Ø': return QStringLiteral("O");
    case U'æ': return QStringLiteral("ae");
    case U'Æ': return QStringLiteral("AE");
    case U'œ': return QStringLiteral("oe");
    case U'Œ': return QStringLiteral("OE");
    case U'ı': return QStringLiteral("i");
    case U'ð': return QStringLiteral("d");
    case U'Ð': return QStringLiteral("D");
    case U'þ': return QStringLiteral("th");
    case U'Þ': return QStringLiteral("Th");
    case U'ħ': return QStringLiteral("h");
    case U'Ħ': return QStringLiteral("H");
    case U'ŧ': return QStringLiteral("t");
    case U'Ŧ': return QStringLiteral("T");
    default: return {};
    }
}

}  // namespace

QString Jednobajtni1250(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (u1250(c)) {
            out += QString::fromUcs4(&c, 1);
            continue;
        }
        const QString zamjena = bezNaglaska(c);
        if (!zamjena.isEmpty()) {
            out += zamjena;
            continue;
        }
        // The letter without its marks ("à" -> "a" + grave), ligatures spelled out ("ﬁ" -> "fi").
        const QString rastav = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
        for (const char32_t d : rastav.toUcs4())
            if (!QChar::isMark(d) && u1250(d)) out += QString::fromUcs4(&d, 1);
    }
    return out;
}

QString SeoSlug(const QString& text)
{
    QString s = text;
    collapseDashes(s);
    foldCroatian(s);

    // Applied one after another, in this order.
    struct Step { const char16_t* from; const char16_t* to; };
    static const Step steps[] = {
        {u",", u""}, {u";", u""}, {u".", u""}, {u" ", u"-"}, {u"/", u""},
        {u"\\", u"-"}, {u"@", u"-"}, {u"\"", u"-"}, {u":", u"-"},
        {u"(", u""}, {u")", u""}, {u"%", u""}, {u"+", u""}, {u"#", u""}, {u"&", u""},
        {u"©", u""}, {u"$", u""}, {u"®", u""}, {u"€", u""}, {u"™", u""}, {u"*", u""},
        {u"~", u""}, {u"?", u""}, {u"±", u""}, {u"<>", u""}, {u"<", u""}, {u">", u""},
        {u"[", u""}, {u"]", u""}, {u"|", u""}, {u"{", u""}, {u"°", u""}, {u"}", u""},
        {u"=", u""}, {u"½", u""},
        {u"×", u"x"},
        {u"“", u""}, {u"„", u""}, {u"'", u""},
    };
    for (const Step& st : steps)
        s.replace(QString::fromUtf16(st.from), QString::fromUtf16(st.to));

    collapseDashes(s);
    return s;
}

QString SeoSlugKratki(const QString& text)
{
    QString s = text;
    collapseDashes(s);
    foldCroatian(s);
    s.remove(QLatin1Char(','));
    s.remove(QLatin1Char(';'));
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(' '), QLatin1Char('-'));
    s.replace(QLatin1Char('/'), QLatin1Char('-'));
    s.replace(QLatin1Char('\\'), QLatin1Char('-'));
    s.remove(QLatin1Char('\''));
    collapseDashes(s);
    return s;
}

QString UkloniNaglaske(const QString& text)
{
    static const QString accented = QStringLiteral("àáâãäèéêëìíîïòóôõöùúûüýÿčćšđž");
    static const QString plain = QStringLiteral("aaaaaeeeeiiiiooooouuuuyyccsdz");
    QString s = text;
    for (qsizetype i = 0; i < accented.size(); ++i)
        s.replace(accented.at(i), plain.at(i), Qt::CaseInsensitive);
    return s;
}

QString SeoSlugGuid(const QString& text)
{
    if (text.trimmed().isEmpty())
        return newGuidText();

    // Only A to Z are lowered; accented capitals are folded by UkloniNaglaske.
    QString s = text;
    for (QChar& c : s) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    s = UkloniNaglaske(s);

    s.replace(QLatin1Char(' '), QLatin1Char('-'));
    s.replace(QLatin1Char('+'), QLatin1Char('-'));
    s.replace(QStringLiteral("--"), QStringLiteral("-"));

    // Same as removing every match of [^a-zA-Z0-9_-].
    s.removeIf([](QChar c) { return !isSlugChar(c); });
    s.truncate(80);

    if (s.trimmed().isEmpty())
        return newGuidText();
    return s;
}

QString UrlEncode(const QString& text, bool spaceAsPlus)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')
            || b == '-' || b == '.' || b == '_') {
            out += QLatin1Char(ch);
        } else if (b == ' ') {
            out += spaceAsPlus ? QStringLiteral("+") : QStringLiteral("%20");
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0x0F]);
        }
    }
    return out;
}

QString UrlEncodeNet(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString ZadnjiDioPutanje(const QString& text)
{
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

QString SqlBezWhere(const QString& sql)
{
    const qsizetype pos = sql.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);
    return pos < 0 ? sql : sql.left(pos);
}

QString TekstDatoteke(const QByteArray& b)
{
    if (b.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(b.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString s = utf8(b);
    if (!utf8.hasError()) return s;
    QString t(b.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < b.size(); ++i) t[i] = Znak1250(uchar(b[i]));
    return t;
}

QString Novac(double iznos)
{
    if (iznos == 0) iznos = 0;   // no "-0,00"
    const QLocale hr(QLocale::Croatian, QLocale::Croatia);
    return QStringLiteral("%1").arg(hr.toCurrencyString(iznos, QStringLiteral("€"), 2), 9);
}

}  // namespace common
