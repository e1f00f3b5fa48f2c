#include "common/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace common {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// Two hex digits at text[pos], or -1.
int hexByte(const QString& text, qsizetype pos)
{
    const int hi = hexDigit(text.at(pos));
    const int lo = hexDigit(text.at(pos + 1));
    return (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
}

constexpr WinColor kSystemFlag = 0x80000000u;

struct SysRole {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Windows COLOR_* indexes and their nearest palette colours.
constexpr SysRole kSysRoles[] = {
    {0, QPalette::Active, QPalette::Button},                 // COLOR_SCROLLBAR
    {1, QPalette::Active, QPalette::Dark},                   // COLOR_BACKGROUND (desktop)
    {2, QPalette::Active, QPalette::Highlight},              // COLOR_ACTIVECAPTION
    {3, QPalette::Inactive, QPalette::Button},               // COLOR_INACTIVECAPTION
    {4, QPalette::Active, QPalette::Window},                 // COLOR_MENU
    {5, QPalette::Active, QPalette::Base},                   // COLOR_WINDOW
    {6, QPalette::Active, QPalette::Shadow},                 // COLOR_WINDOWFRAME
    {7, QPalette::Active, QPalette::WindowText},             // COLOR_MENUTEXT
    {8, QPalette::Active, QPalette::Text},                   // COLOR_WINDOWTEXT
    {9, QPalette::Active, QPalette::HighlightedText},        // COLOR_CAPTIONTEXT
    {10, QPalette::Active, QPalette::Mid},                   // COLOR_ACTIVEBORDER
    {11, QPalette::Inactive, QPalette::Mid},                 // COLOR_INACTIVEBORDER
    {12, QPalette::Active, QPalette::Mid},                   // COLOR_APPWORKSPACE
    {13, QPalette::Active, QPalette::Highlight},             // COLOR_HIGHLIGHT
    {14, QPalette::Active, QPalette::HighlightedText},       // COLOR_HIGHLIGHTTEXT
    {15, QPalette::Active, QPalette::Button},                // COLOR_BTNFACE
    {16, QPalette::Active, QPalette::Dark},                  // COLOR_BTNSHADOW
    {17, QPalette::Disabled, QPalette::Text},                // COLOR_GRAYTEXT
    {18, QPalette::Active, QPalette::ButtonText},            // COLOR_BTNTEXT
    {19, QPalette::Inactive, QPalette::WindowText},          // COLOR_INACTIVECAPTIONTEXT
    {20, QPalette::Active, QPalette::Light},                 // COLOR_BTNHIGHLIGHT
    {21, QPalette::Active, QPalette::Shadow},                // COLOR_3DDKSHADOW
    {22, QPalette::Active, QPalette::Midlight},              // COLOR_3DLIGHT
    {23, QPalette::Active, QPalette::ToolTipText},           // COLOR_INFOTEXT
    {24, QPalette::Active, QPalette::ToolTipBase},           // COLOR_INFOBK
    {26, QPalette::Active, QPalette::Link},                  // COLOR_HOTLIGHT
    {27, QPalette::Active, QPalette::Highlight},             // COLOR_GRADIENTACTIVECAPTION
    {28, QPalette::Inactive, QPalette::Button},              // COLOR_GRADIENTINACTIVECAPTION
    {29, QPalette::Active, QPalette::Highlight},             // COLOR_MENUHILIGHT
    {30, QPalette::Active, QPalette::Window},                // COLOR_MENUBAR
};

QPalette currentPalette()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::palette();
    // No GUI application: a light palette built from a classic button face.
    return QPalette(QColor(0xF0, 0xF0, 0xF0));
}

WinColor resolve(WinColor colour)
{
    if (!(colour & kSystemFlag))
        return colour;
    const int index = int(colour & 0xFF);
    for (const SysRole& r : kSysRoles) {
        if (r.index == index) {
            const QColor c = currentPalette().color(r.group, r.role);
            return winRgb(c.red(), c.green(), c.blue());
        }
    }
    return colour;  // unknown index: left as it is
}

}  // namespace

WinColor HtmlColorToColor(const QString& text, WinColor defaultColor)
{
    if (!text.startsWith(QLatin1Char('#')))
        return kWinWhite;
    if (text.size() < 7)
        return defaultColor;
    const int r = hexByte(text, 1);
    const int g = hexByte(text, 3);
    const int b = hexByte(text, 5);
    if (r < 0 || g < 0 || b < 0)
        return defaultColor;
    return winRgb(r, g, b);
}

QString ColorToHtml(WinColor& colour)
{
    colour = resolve(colour);
    return QStringLiteral("#%1%2%3")
        .arg(colour & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

}  // namespace common
