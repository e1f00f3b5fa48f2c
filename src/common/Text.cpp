#include "common/Text.h"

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

}  // namespace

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

}  // namespace common
