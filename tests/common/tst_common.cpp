/*
 * Runs Qt Test checks on the common helpers for slugs, accent folding, URL encoding, colours,
 * passwords, folders and files. Slots whose names end in _data fill a table. Qt Test then calls
 * the slot of the same name once per row, and QFETCH reads that row's columns by name and type.
 * initTestCase runs before all of them and sets the test paths and application names. Rows are
 * independent, but the palette test changes application-wide state and has to put it back.
 */
#include <QtTest>

#include "common/Colors.h"
#include "common/Lozinka.h"
#include "common/Paths.h"
#include "common/System.h"
#include "common/Text.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

using namespace common;

namespace {

// True for a braced GUID other than the all-zero one. seoSlugGuid uses it where the result is
// random and cannot be compared with a fixed text.
bool isGuidText(const QString& s)
{
    // Static, so the pattern is compiled on the first call and reused for later rows.
    static const QRegularExpression re(
        QStringLiteral("^\\{[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}$"));
    // Both halves are needed: QUuid::fromString also takes text without braces, which the pattern
    // rejects, while the pattern would let the all-zero GUID through, which isNull() catches.
    return re.match(s).hasMatch() && !QUuid::fromString(s).isNull();
}

// Tells seoSlug which function a row is for: Full runs SeoSlug, Short runs SeoSlugKratki. One
// table can then show where the two differ.
enum class Slug { Full, Short };

}  // namespace

// addColumn<Slug> and QFETCH pass values through QMetaType, which has to know the enum. The macro
// specialises a Qt template, so it must stand at global scope, outside the unnamed namespace and
// before the first use.
Q_DECLARE_METATYPE(Slug)

class TstCommon : public QObject {
    Q_OBJECT

private slots:
    // Declared here and defined below the class. Test functions run in the order of declaration,
    // so the password checks come first, after initTestCase.
    void passwordHashes_data();
    void passwordHashes();
    void passwordHashFormat();
    // Qt Test finds this slot by its name and runs it once before the first test function,
    // wherever it is declared.
    void initTestCase()
    {
        // Test mode points the writable QStandardPaths locations at separate test folders. The
        // organisation and application names become part of the application data path, so all
        // three must be set before any test asks for a folder.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("QelTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_common"));
    }

    // ---- slugs -------------------------------------------------------------

    void seoSlug_data()
    {
        // The name and type of each column must match the QFETCH that reads it, and each row must
        // stream its values in the order the columns were added.
        QTest::addColumn<Slug>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        const auto full = Slug::Full;
        const auto kratki = Slug::Short;

        // The letters lose their accents, the two spaces end up as one dash, and brackets and
        // commas vanish without leaving a gap, so "0,5" becomes "05".
        QTest::newRow("example cup") << full << QStringLiteral("Čaša  za (vodu), 0,5 l") << QStringLiteral("Casa-za-vodu-05-l");
        QTest::newRow("example capitals") << full << QStringLiteral("ĆEVAP Žuti Đir") << QStringLiteral("CEVAP-Zuti-Dir");
        QTest::newRow("space dash space") << full << QStringLiteral("a - b") << QStringLiteral("a-b");
        QTest::newRow("slash removed") << full << QStringLiteral("a/b") << QStringLiteral("ab");
        // The slash is removed, not replaced, so two spaces are left: they become "--" and then
        // "-".
        QTest::newRow("slash between spaces") << full << QStringLiteral("a / b") << QStringLiteral("a-b");
        QTest::newRow("three spaces") << full << QStringLiteral("a   b") << QStringLiteral("a-b");
        // Five dashes after step 3: one pass of "---" then "--" leaves two, no re-scan.
        QTest::newRow("no re-scan") << full << QStringLiteral("a - - b") << QStringLiteral("a--b");
        // Backslash, @, double quote and colon each become a dash, unlike the forward slash above,
        // which disappears.
        QTest::newRow("dashing chars") << full << QStringLiteral("a\\b@c\"d:e") << QStringLiteral("a-b-c-d-e");
        QTest::newRow("removed chars") << full
            << QStringLiteral("x()%+#&©$®€™*~?±<>[]|{°}=½“„'y") << QStringLiteral("xy");
        QTest::newRow("times sign") << full << QStringLiteral("10×20 cm") << QStringLiteral("10x20-cm");
        // Full only folds the ten letters of the next row. Other accented letters, the underscore
        // and punctuation it has no rule for pass through as they are.
        QTest::newRow("untouched chars") << full << QStringLiteral("Élan_Ñ!”ü9") << QStringLiteral("Élan_Ñ!”ü9");
        QTest::newRow("all ten letters") << full << QStringLiteral("šŠčČćĆžŽđĐ") << QStringLiteral("sScCcCzZdD");
        QTest::newRow("case kept") << full << QStringLiteral("Mali Veliki") << QStringLiteral("Mali-Veliki");
        // Nothing is trimmed: the outer spaces become a leading and a trailing dash, while the
        // semicolon and the full stop are dropped.
        QTest::newRow("separators around") << full << QStringLiteral(" a; b. ") << QStringLiteral("-a-b-");
        // QString compares null and empty as equal, so this row does not fix which of the two
        // comes back.
        QTest::newRow("empty") << full << QString() << QString();

        // The main difference from Full: here the slash becomes a dash, where Full turns the same
        // input into "ab".
        QTest::newRow("short: slash to dash") << kratki << QStringLiteral("a/b") << QStringLiteral("a-b");
        QTest::newRow("short: backslash") << kratki << QStringLiteral("a\\b") << QStringLiteral("a-b");
        QTest::newRow("short: cup") << kratki << QStringLiteral("Čaša  za, 0.5 l") << QStringLiteral("Casa-za-05-l");
        // Brackets and the ampersand stay in the short form; Full removes them.
        QTest::newRow("short: punctuation kept") << kratki << QStringLiteral("a (b) & c") << QStringLiteral("a-(b)-&-c");
        QTest::newRow("short: apostrophe") << kratki << QStringLiteral("it's; ok") << QStringLiteral("its-ok");
        // Same result as Full by another route: the slash becomes a dash too, giving "a---b",
        // which collapses to "a-b".
        QTest::newRow("short: slash between spaces") << kratki << QStringLiteral("a / b") << QStringLiteral("a-b");
        QTest::newRow("short: empty") << kratki << QString() << QString();
    }

    void seoSlug()
    {
        QFETCH(Slug, kind);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(kind == Slug::Full ? SeoSlug(input) : SeoSlugKratki(input), expected);
    }

    void ukloniNaglaske_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all lower") << QStringLiteral("àáâãäèéêëìíîïòóôõöùúûüýÿčćšđž")
                                   << QStringLiteral("aaaaaeeeeiiiiooooouuuuyyccsdz");
        // Accented capitals come out in lower case, although plain capitals keep their case in the
        // next row. Callers cannot rely on the case being preserved.
        QTest::newRow("capitals fold to lower") << QStringLiteral("ÀÉÎÕÜÝŸČĆŠĐŽ") << QStringLiteral("aeiouyyccsdz");
        QTest::newRow("plain text kept") << QStringLiteral("Kava ABC 12") << QStringLiteral("Kava ABC 12");
        // These letters are not in the folding table and come back unchanged, even Ñ, which does
        // have a base letter.
        QTest::newRow("other letters kept") << QStringLiteral("ßłøÑ") << QStringLiteral("ßłøÑ");
        QTest::newRow("empty") << QString() << QString();
    }

    void ukloniNaglaske()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(UkloniNaglaske(input), expected);
    }

    void jednobajtni1250_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // A question mark in the input is real text and must survive.
        QTest::newRow("ascii kept, question mark too") << QStringLiteral("a?b c-1_!") << QStringLiteral("a?b c-1_!");
        QTest::newRow("hungarian") << QStringLiteral("Győr Ű") << QStringLiteral("Győr Ű");
        QTest::newRow("polish, czech, slovak") << QStringLiteral("Łódź ŘĚŠČ ťľ ąęż") << QStringLiteral("Łódź ŘĚŠČ ťľ ąęż");
        QTest::newRow("code page's signs") << QStringLiteral("€‚„…†‡‰‹‘’“”•–—™›§©®°±×÷")
                                          << QStringLiteral("€‚„…†‡‰‹‘’“”•–—™›§©®°±×÷");
        // An accented letter that the code page lacks falls back to its base letter, while those
        // it has, such as ő or Ł in the rows above, keep their accents.
        QTest::newRow("accents outside it") << QStringLiteral("àèìòñåãõ ÀÑ") << QStringLiteral("aeionaao AN");
        // These letters have no Unicode decomposition into base and accent, so stripping accents
        // is not enough: they need replacements of their own, some of them two letters long, as in
        // AE.
        QTest::newRow("letters without accents") << QStringLiteral("ø Æ œ ı þ ħ") << QStringLiteral("o AE oe i th h");
        QTest::newRow("ligature, full width") << QStringLiteral("ﬁne Ａ") << QStringLiteral("fine A");
        // The first four signs have no replacement and are dropped. Then ª gives "a", ² gives "2"
        // and ½ gives "12", as its fraction slash is dropped as well: together "a212".
        QTest::newRow("latin-1 outside it") << QStringLiteral("¡¿£¥ª²½") << QStringLiteral("a212");
        QTest::newRow("cyrillic") << QStringLiteral("Москва") << QString();
        // Only the letters go. The spaces on both sides of the dropped word remain, so two stand
        // next to each other.
        QTest::newRow("mixed") << QStringLiteral("Hotel Москва 2") << QStringLiteral("Hotel  2");
        QTest::newRow("greek, cjk, emoji") << QStringLiteral("Ωμέγα 日本 \U0001F600x") << QStringLiteral("  x");
        // A high surrogate without its partner is not a character and is dropped; the letter after
        // it must not be lost with it.
        QTest::newRow("broken surrogate") << (QString(QChar(0xD800)) + QStringLiteral("a")) << QStringLiteral("a");
        QTest::newRow("empty") << QString() << QString();
    }

    void jednobajtni1250()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString out = Jednobajtni1250(input);
        QCOMPARE(out, expected);
        // Applies to the whole table: what cannot be converted is left out and never appears as
        // U+FFFD, even if a row's expected text were to contain it.
        QVERIFY(!out.contains(QChar::ReplacementCharacter));
    }

    void seoSlugGuid_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");  // empty: a GUID text is expected

        // Each outer pair of spaces becomes one dash and is not trimmed. Unlike SeoSlug, the
        // result is in lower case.
        QTest::newRow("example surrounding spaces") << QStringLiteral("  Šarena Čaša  ") << QStringLiteral("-sarena-casa-");
        QTest::newRow("plain") << QStringLiteral("Kava Espresso 250g") << QStringLiteral("kava-espresso-250g");
        // The plus becomes a dash like the space after it, so "c--vitamin" collapses to
        // "c-vitamin".
        QTest::newRow("plus") << QStringLiteral("C+ Vitamin") << QStringLiteral("c-vitamin");
        // "a + b" -> "a---b"; one pass of "--" leaves "a--b".
        QTest::newRow("no re-scan") << QStringLiteral("a + b") << QStringLiteral("a--b");
        QTest::newRow("accented capital") << QStringLiteral("ÉLAN") << QStringLiteral("elan");
        // Both forms of ñ and the ß are dropped instead of folded, which leaves "oo", the dash
        // from the space, and "_x".
        QTest::newRow("foreign letters dropped") << QStringLiteral("Ñoño ß_x") << QStringLiteral("oo-_x");
        QTest::newRow("punctuation dropped") << QStringLiteral("a.b,c!d/e") << QStringLiteral("abcde");
        QTest::newRow("100 letters cut to 80") << QString(100, QLatin1Char('a')) << QString(80, QLatin1Char('a'));
        // Fixes the order of the steps. The input has 86 characters; without the five marks 81 are
        // left, and cutting to 80 drops only the final x. Cutting first would keep just 75 of the
        // b's.
        QTest::newRow("cut after removal")
            << (QStringLiteral("!!!!!") + QString(79, QLatin1Char('b')) + QStringLiteral("Čx"))
            << (QString(79, QLatin1Char('b')) + QStringLiteral("c"));
        QTest::newRow("only symbols") << QStringLiteral("!!!") << QString();
        // Spaces alone do not give "-", as the outer spaces in the first row might suggest: the
        // input counts as having no usable text and gets a GUID.
        QTest::newRow("only spaces") << QStringLiteral("   ") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("only foreign letters") << QStringLiteral("ßøł") << QString();
    }

    void seoSlugGuid()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString result = SeoSlugGuid(input);
        // An empty expected text is a marker, not a value to compare: these inputs leave nothing
        // for a slug, so the function must return a GUID. It differs on every call, so only its
        // form can be checked.
        if (expected.isEmpty()) {
            QVERIFY2(isGuidText(result), qPrintable(result));
            QVERIFY(SeoSlugGuid(input) != result);  // a new GUID each time
        } else {
            QCOMPARE(result, expected);
        }
    }

    // ---- URL encoding ----------------------------------------------------

    void urlEncode_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QString>("expected");

        QTest::newRow("space as plus") << QStringLiteral("a b") << true << QStringLiteral("a+b");
        QTest::newRow("space as %20") << QStringLiteral("a b") << false << QStringLiteral("a%20b");
        // The tilde is escaped here, whereas UrlEncodeNet leaves it alone. The two functions are
        // not interchangeable when an exact text is needed.
        QTest::newRow("tilde") << QStringLiteral("~") << false << QStringLiteral("%7E");
        // The escapes are the UTF-8 bytes: U+010D is encoded as C4 8D.
        QTest::newRow("c caron UTF-8") << QStringLiteral("č") << false << QStringLiteral("%C4%8D");
        QTest::newRow("unreserved kept") << QStringLiteral("AZaz09-._") << true << QStringLiteral("AZaz09-._");
        // A literal plus becomes %2B even when spaces are written as plus, so a decoder can tell
        // the two apart.
        QTest::newRow("reserved ASCII") << QStringLiteral("a&b=c/d?e+f%") << true
                                        << QStringLiteral("a%26b%3Dc%2Fd%3Fe%2Bf%25");
        // Codes below 16 keep their leading zero, since an escape has two hex digits.
        QTest::newRow("control char") << QStringLiteral("\t\n") << false << QStringLiteral("%09%0A");
        QTest::newRow("euro 3 bytes") << QStringLiteral("€") << false << QStringLiteral("%E2%82%AC");
        // The emoji is two UTF-16 units but one code point, so it must be encoded as a pair into
        // four bytes. Escaping each half by itself would not give valid UTF-8.
        QTest::newRow("emoji surrogate pair") << QStringLiteral("😀") << false << QStringLiteral("%F0%9F%98%80");
        QTest::newRow("empty") << QString() << true << QString();
    }

    void urlEncode()
    {
        QFETCH(QString, input);
        QFETCH(bool, plus);
        QFETCH(QString, expected);
        QCOMPARE(UrlEncode(input, plus), expected);
    }

    void urlEncodeNet_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // There is no plus option here: a space is written as %20.
        QTest::newRow("query value") << QStringLiteral("Ilica 1, Zagreb & okolica")
                                     << QStringLiteral("Ilica%201%2C%20Zagreb%20%26%20okolica");
        QTest::newRow("UTF-8") << QStringLiteral("Čakovec") << QStringLiteral("%C4%8Cakovec");
        QTest::newRow("unreserved kept") << QStringLiteral("a-b.c_d~e") << QStringLiteral("a-b.c_d~e");
        QTest::newRow("plus and hash") << QStringLiteral("+#") << QStringLiteral("%2B%23");
        QTest::newRow("empty") << QString() << QString();
    }

    void urlEncodeNet()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString encoded = UrlEncodeNet(input);
        QCOMPARE(encoded, expected);
        // Decoding must give back the input. This works because fromPercentEncoding leaves a plus
        // alone and the encoder does not write spaces that way. The conversion to Latin-1 loses
        // nothing, as the encoded text is ASCII.
        QCOMPARE(QUrl::fromPercentEncoding(encoded.toLatin1()), input);
    }

    // ---- path and SQL text --------------------------------------------------

    void textParts_data()
    {
        QTest::addColumn<bool>("sql");  // false: ZadnjiDioPutanje, true: SqlBezWhere
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("path: last part") << false << QStringLiteral("https://x.hr/slike/velike/a.jpg") << QStringLiteral("a.jpg");
        QTest::newRow("path: no slash") << false << QStringLiteral("a.jpg") << QStringLiteral("a.jpg");
        // The part after the last slash is empty here; the function does not step back to "male".
        QTest::newRow("path: trailing slash") << false << QStringLiteral("slike/male/") << QString();
        QTest::newRow("path: backslash is not a separator") << false << QStringLiteral("c:\\x\\a.jpg") << QStringLiteral("c:\\x\\a.jpg");
        QTest::newRow("path: empty") << false << QString() << QString();

        // The cut is made right before the keyword, so the space in front of it stays. Code that
        // appends a new condition can rely on that space only if the statement had a WHERE.
        QTest::newRow("sql: lower") << true << QStringLiteral("select * from Artikli where id=1") << QStringLiteral("select * from Artikli ");
        QTest::newRow("sql: upper") << true << QStringLiteral("SELECT a FROM t WHERE x=1 AND y=2") << QStringLiteral("SELECT a FROM t ");
        // The search ignores case and stops at the first match, so everything from there on goes,
        // including the subquery with its own where.
        QTest::newRow("sql: mixed, first only") << true << QStringLiteral("select a from t Where b in (select c from u where d)")
                                                << QStringLiteral("select a from t ");
        QTest::newRow("sql: no where") << true << QStringLiteral("select * from t order by 1") << QStringLiteral("select * from t order by 1");
        QTest::newRow("sql: at start") << true << QStringLiteral("where x") << QString();
        QTest::newRow("sql: empty") << true << QString() << QString();
    }

    void textParts()
    {
        QFETCH(bool, sql);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(sql ? SqlBezWhere(input) : ZadnjiDioPutanje(input), expected);
    }

    // ---- colours ----------------------------------------------------------

    void htmlColorToColor_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<WinColor>("expected");
        // Must stay equal to the literal that htmlColorToColor passes as the default. It differs
        // from black and white, so a fallback to the default cannot be mistaken for either.
        const WinColor def = 0x00123456;  // the default passed in every row

        QTest::newRow("red") << QStringLiteral("#FF0000") << WinColor(0x0000FF);
        // HTML text is in the order red, green, blue, while WinColor keeps red in the lowest byte:
        // 00, 80, FF becomes 0xFF8000.
        QTest::newRow("byte order") << QStringLiteral("#0080FF") << WinColor(0xFF8000);
        QTest::newRow("lower-case hex") << QStringLiteral("#a1b2c3") << WinColor(0xC3B2A1);
        QTest::newRow("black") << QStringLiteral("#000000") << WinColor(0x000000);
        // Only the hash and the six digits after it are read; the rest has no effect, not even as
        // an alpha value.
        QTest::newRow("extra characters ignored") << QStringLiteral("#FF0000AA") << WinColor(0x0000FF);
        // There are two different fallbacks: text without a leading hash gives white, and text
        // with a hash but without six valid digits gives the caller's default.
        QTest::newRow("no hash gives white") << QStringLiteral("red") << WinColor(0xFFFFFF);
        QTest::newRow("hex without hash gives white") << QStringLiteral("000000") << WinColor(0xFFFFFF);
        QTest::newRow("empty gives white") << QString() << WinColor(0xFFFFFF);
        QTest::newRow("bad digits give default") << QStringLiteral("#GG0000") << def;
        QTest::newRow("bad last digit") << QStringLiteral("#00000Z") << def;
        QTest::newRow("hash only") << QStringLiteral("#") << def;
        QTest::newRow("short form") << QStringLiteral("#FFF") << def;
        QTest::newRow("space inside") << QStringLiteral("#12 456") << def;
        // QString's own base 16 conversion accepts a sign or a 0x prefix. These rows demand that
        // all six characters are hex digits.
        QTest::newRow("sign inside") << QStringLiteral("#+12345") << def;
        QTest::newRow("0x inside") << QStringLiteral("#0x1234") << def;
    }

    void htmlColorToColor()
    {
        QFETCH(QString, input);
        QFETCH(WinColor, expected);
        QCOMPARE(HtmlColorToColor(input, 0x00123456), expected);
    }

    void colorToHtml_data()
    {
        QTest::addColumn<WinColor>("colour");
        QTest::addColumn<QString>("expected");
        QTest::newRow("example orange") << WinColor(0x0080FF) << QStringLiteral("#FF8000");
        QTest::newRow("red") << WinColor(0x0000FF) << QStringLiteral("#FF0000");
        QTest::newRow("upper-case digits") << WinColor(0xEFCDAB) << QStringLiteral("#ABCDEF");
        // Each byte is padded to two digits: 0x010203 has red 03, green 02 and blue 01.
        QTest::newRow("leading zeros") << WinColor(0x010203) << QStringLiteral("#030201");
        QTest::newRow("light blue") << WinColor(0xFFEFE3) << QStringLiteral("#E3EFFF");
    }

    void colorToHtml()
    {
        QFETCH(WinColor, colour);
        QFETCH(QString, expected);
        // ColorToHtml can write to its argument, so it gets a copy and the fetched value stays
        // available for comparison.
        WinColor c = colour;
        QCOMPARE(ColorToHtml(c), expected);
        QCOMPARE(c, colour);  // a plain colour is not changed
        // Checks the way back. No row is black or white, so neither the default of 0 passed here
        // nor the white fallback could pass for a correct result.
        QCOMPARE(HtmlColorToColor(expected, 0), colour);
    }

    // The palette the program gets on a Windows 10 desktop with the default colours: the
    // platform builds it from the system colours (window and button from COLOR_BTNFACE, base
    // from COLOR_WINDOW, disabled text from COLOR_GRAYTEXT, tool tips from COLOR_INFOBK and
    // COLOR_INFOTEXT, ...).
    static QPalette windows10Palette()
    {
        // Although it stands among the slots, it is not run as a test, because Qt Test only calls
        // slots that return void and take no parameters.
        const QColor btnFace(u"#F0F0F0"_qs), black(u"#000000"_qs), white(u"#FFFFFF"_qs);
        QPalette p;
        p.setColor(QPalette::Window, btnFace);
        p.setColor(QPalette::Button, btnFace);
        p.setColor(QPalette::WindowText, black);       // COLOR_WINDOWTEXT
        p.setColor(QPalette::Text, black);             // COLOR_WINDOWTEXT
        p.setColor(QPalette::ButtonText, black);       // COLOR_BTNTEXT
        p.setColor(QPalette::Base, white);             // COLOR_WINDOW
        p.setColor(QPalette::Light, white);            // COLOR_BTNHIGHLIGHT
        p.setColor(QPalette::Dark, QColor(u"#A0A0A0"_qs));       // COLOR_BTNSHADOW
        p.setColor(QPalette::Mid, QColor(u"#A0A0A0"_qs));
        p.setColor(QPalette::Midlight, QColor(u"#E3E3E3"_qs));   // COLOR_3DLIGHT
        p.setColor(QPalette::Shadow, QColor(u"#696969"_qs));     // COLOR_3DDKSHADOW
        p.setColor(QPalette::Highlight, QColor(u"#0078D7"_qs));  // COLOR_HIGHLIGHT
        p.setColor(QPalette::HighlightedText, white);  // COLOR_HIGHLIGHTTEXT
        p.setColor(QPalette::ToolTipBase, QColor(u"#FFFFE1"_qs));  // COLOR_INFOBK
        p.setColor(QPalette::ToolTipText, black);      // COLOR_INFOTEXT
        // The calls above name no colour group and so set the role for all groups. The two
        // Disabled colours must therefore come after them, or they would be overwritten with
        // black.
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(u"#6D6D6D"_qs));   // COLOR_GRAYTEXT
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(u"#6D6D6D"_qs));
        return p;
    }

    void colorToHtmlSystem_data()
    {
        // A system colour and the value Windows 10 gives it by default.
        QTest::addColumn<WinColor>("colour");
        QTest::addColumn<QString>("expected");
        // The top byte marks a system colour and the low byte is its Windows index, so 0x80000004
        // is index 4. The expected texts match the colours in windows10Palette and must change
        // along with them.
        QTest::newRow("COLOR_MENU") << WinColor(0x80000004) << u"#F0F0F0"_qs;
        QTest::newRow("COLOR_WINDOW") << WinColor(0x80000005) << u"#FFFFFF"_qs;
        // A top byte of 0xFF marks a system colour too: index 5 gives the same result as in the
        // row above.
        QTest::newRow("COLOR_WINDOW, 0xFF form") << WinColor(0xFF000005) << u"#FFFFFF"_qs;
        QTest::newRow("COLOR_MENUTEXT") << WinColor(0x80000007) << u"#000000"_qs;
        QTest::newRow("COLOR_WINDOWTEXT") << WinColor(0x80000008) << u"#000000"_qs;
        QTest::newRow("COLOR_HIGHLIGHT") << WinColor(0x8000000D) << u"#0078D7"_qs;
        QTest::newRow("COLOR_HIGHLIGHTTEXT") << WinColor(0x8000000E) << u"#FFFFFF"_qs;
        QTest::newRow("COLOR_BTNFACE") << WinColor(0x8000000F) << u"#F0F0F0"_qs;
        QTest::newRow("COLOR_BTNSHADOW") << WinColor(0x80000010) << u"#A0A0A0"_qs;
        QTest::newRow("COLOR_GRAYTEXT") << WinColor(0x80000011) << u"#6D6D6D"_qs;
        QTest::newRow("COLOR_BTNTEXT") << WinColor(0x80000012) << u"#000000"_qs;
        QTest::newRow("COLOR_INACTIVECAPTIONTEXT") << WinColor(0x80000013) << u"#000000"_qs;
        QTest::newRow("COLOR_BTNHIGHLIGHT") << WinColor(0x80000014) << u"#FFFFFF"_qs;
        QTest::newRow("COLOR_3DDKSHADOW") << WinColor(0x80000015) << u"#696969"_qs;
        QTest::newRow("COLOR_3DLIGHT") << WinColor(0x80000016) << u"#E3E3E3"_qs;
        QTest::newRow("COLOR_INFOTEXT") << WinColor(0x80000017) << u"#000000"_qs;
        QTest::newRow("COLOR_INFOBK") << WinColor(0x80000018) << u"#FFFFE1"_qs;
        QTest::newRow("COLOR_MENUBAR") << WinColor(0x8000001E) << u"#F0F0F0"_qs;
    }

    void colorToHtmlSystem()
    {
        QFETCH(WinColor, colour);
        QFETCH(QString, expected);
        // The palette belongs to the whole application, so the old one is kept for the tests that
        // follow.
        const QPalette saved = QGuiApplication::palette();
        QGuiApplication::setPalette(windows10Palette());
        // A failing QCOMPARE returns from the function at once, so a restoring call at the end
        // would be skipped. The guard runs on each way out, and since it refers to the saved
        // palette, it must be declared after it.
        const auto restore = qScopeGuard([&saved] { QGuiApplication::setPalette(saved); });

        WinColor c = colour;
        QCOMPARE(ColorToHtml(c), expected);
        // The resolved value is written back: $BBGGRR of the expected colour.
        const QColor rgb(expected);
        // For COLOR_HIGHLIGHT, #0078D7 has red 00, green 78 and blue D7, so the value written back
        // is 0xD77800. The system marker in the top byte is gone.
        QCOMPARE(c, WinColor(rgb.red()) | WinColor(rgb.green()) << 8 | WinColor(rgb.blue()) << 16);
        // The resolved value is now a plain colour, so a second conversion must give the same text
        // and leave it unchanged.
        WinColor again = c;
        QCOMPARE(ColorToHtml(again), expected);
        QCOMPARE(again, c);
    }

    void colorToHtmlUnknownSystemIndex()
    {
        // 0xFF is not a known index. The low three bytes are then read as a plain colour,
        // 0x0000FF, which is red, and unlike with a known index the variable keeps its marker.
        WinColor c = 0x800000FF;
        QCOMPARE(ColorToHtml(c), QStringLiteral("#FF0000"));
        QCOMPARE(c, WinColor(0x800000FF));
    }

    // ---- version and names --------------------------------------------------

    void version()
    {
        // EXPECTED_VERSION must be a string literal, not a number: QStringLiteral needs one, and
        // the title below joins it to its neighbours at compile time.
        QCOMPARE(VerzijaPrograma(), QStringLiteral(EXPECTED_VERSION));
        // Requires exactly four numeric parts, whatever EXPECTED_VERSION holds.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(VerzijaPrograma()).hasMatch());
        QCOMPARE(NazivProgramaSVerzijom(QStringLiteral("WebShop QEL Pro + MX Edition")),
                 QStringLiteral("WebShop QEL Pro + MX Edition  v " EXPECTED_VERSION " - PC: ")
                     + QSysInfo::machineHostName());
    }

    void userName()
    {
        // The name depends on the machine and the account, so the test can only ask for a single
        // line that is not empty.
        const QString name = NazivKorisnikaWindows();
        QVERIFY(!name.isEmpty());
        QVERIFY(!name.contains(QLatin1Char('\n')));
    }

    // ---- folders and files ------------------------------------------------

    void folders()
    {
        const QString appData = AppDataFolder();
        QVERIFY(!appData.isEmpty());
        QVERIFY(!appData.endsWith(QLatin1Char('/')));

        const QString userDir = KorisnickaMapa();
        // AppDataFolder has no slash at the end and KorisnickaMapa adds one, so file names can be
        // appended directly to the latter but not to the former.
        QCOMPARE(userDir, appData + QLatin1Char('/'));
        // Nothing in this test creates the folder, so it must exist by the time KorisnickaMapa
        // returns.
        QVERIFY(QFileInfo(userDir).isDir());

        // Writing and removing a file shows that the folder is writable, not just present. A file
        // of this name already there would be emptied and deleted.
        QFile f(userDir + QStringLiteral("Izgled.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(f.remove());
    }

    void fileSize_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::newRow("empty") << 0;
        QTest::newRow("small") << 12345;
        // 3145735 bytes. The odd 7 would reveal a size rounded to kilobytes or blocks.
        QTest::newRow("over 1 MB") << (3 << 20) + 7;
    }

    void fileSize()
    {
        QFETCH(int, bytes);
        // The folder and its contents are deleted when the object goes out of scope, also when a
        // check fails and returns early.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(QStringLiteral("datoteka.bin"));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(QByteArray(bytes, 'x')), qint64(bytes));
        // QFile buffers what is written. Until it is closed or flushed, the size on disk may be
        // smaller than the number of bytes written.
        f.close();
        QCOMPARE(DohvatiVelicinuDatoteke(name), qint64(bytes));
    }

    void fileSizeErrors()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString missing = dir.filePath(QStringLiteral("nema.txt"));
        // Written out by hand because the contents of the exception are checked, not only its
        // type. If nothing is thrown, QFAIL records the failure and returns.
        try {
            DohvatiVelicinuDatoteke(missing);
            QFAIL("no error for a missing file");
        } catch (const FileError& e) {
            QCOMPARE(e.fileName(), missing);
            QVERIFY(e.message().contains(missing));
        }
        // A folder and an empty name are errors as well, not a size of 0. Any exception derived
        // from std::runtime_error will do here.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DohvatiVelicinuDatoteke(dir.path()));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DohvatiVelicinuDatoteke(QString()));
    }

    void deleteIfExists()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(QStringLiteral("Import-New.txt"));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();

        // An empty text means there is nothing to report; errors come back as a message.
        QCOMPARE(ObrisiAkoPostoji(name), QString());
        QVERIFY(!QFile::exists(name));
        QCOMPARE(ObrisiAkoPostoji(name), QString());  // already gone: no error

        QCOMPARE(ObrisiAkoPostoji(dir.path()), QString());  // a folder is left alone
        QVERIFY(QFileInfo(dir.path()).isDir());
    }

    void deleteFailureReportsMessage()
    {
        // Files of /proc cannot be unlinked, not even by root.
        const QString name = QStringLiteral("/proc/self/status");
        // Systems without /proc have no file that is sure to resist deletion, so the test is
        // skipped there instead of failing.
        if (!QFileInfo(name).isFile())
            QSKIP("no /proc");
        // A failed deletion is reported through the returned text and not by an exception; the
        // file must still be there afterwards.
        const QString error = ObrisiAkoPostoji(name);
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(name).exists());
    }
};

void TstCommon::passwordHashes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("plain");
    // Made at run time, because the salt gives a different text on each call and no fixed value
    // could be compared. The first four rows share this one hash.
    const QString hash = common::hashLozinke(QStringLiteral("Tajna-123"));
    // Plain string literals are stored in the table as QString, decoded from UTF-8, so they fit
    // the QString columns. The last row depends on this for its accented letters.
    QTest::newRow("hash, right") << hash << "Tajna-123" << true << false;
    QTest::newRow("hash, other case") << hash << "tajna-123" << false << false;
    QTest::newRow("hash, empty") << hash << "" << false << false;
    // The stored hash is not a password itself: comparing the texts directly is not allowed once
    // the stored value is a hash.
    QTest::newRow("hash typed as the password") << hash << hash << false << false;
    // A stored value that is not a hash is compared exactly, and the flag then tells the caller
    // that the match was with plain text.
    QTest::newRow("plain, right") << "stara" << "stara" << true << true;
    // On a refusal the flag is false even though the stored value is plain, so it describes an
    // accepted match, not the kind of storage.
    QTest::newRow("plain, other case") << "stara" << "Stara" << false << false;
    QTest::newRow("plain, longer") << "stara" << "stara1" << false << false;
    // An empty stored value admits nobody, even though the two texts are equal.
    QTest::newRow("nothing stored") << "" << "" << false << false;
    QTest::newRow("unicode") << common::hashLozinke(QStringLiteral("Šifra Čćž")) << "Šifra Čćž" << true << false;
}

void TstCommon::passwordHashes()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(bool, plain);
    // Starts out as the opposite of the expected value, so the test fails if provjeriLozinku does
    // not set the flag.
    bool wasPlain = !plain;
    QCOMPARE(common::provjeriLozinku(typed, stored, &wasPlain), accepted);
    QCOMPARE(wasPlain, plain);
}

void TstCommon::passwordHashFormat()
{
    const QString a = common::hashLozinke(QStringLiteral("x"));
    const QString b = common::hashLozinke(QStringLiteral("x"));
    // Stored hashes must fit into 50 characters, so a longer salt or digest would break this
    // limit.
    QVERIFY(a.size() <= 50);
    QVERIFY(common::jeHashLozinke(a));
    QVERIFY(a != b);   // salted
    // Starting with "$A1$" is not enough to be recognised as a hash; the rest of the text counts
    // too.
    QVERIFY(!common::jeHashLozinke(QStringLiteral("$A1$kratko")));
    QVERIFY(!common::jeHashLozinke(QStringLiteral("lozinka")));
}

// Creates the application object before the tests run, which the palette and the application names
// need. The moc output is included after the class because it needs the full definition.
QTEST_MAIN(TstCommon)
#include "tst_common.moc"
