#pragma once
#include <QString>
#include <QtGlobal>

// Conversion between Windows colours and "#RRGGBB" texts.
namespace common {

// A Windows colour: 0x00BBGGRR. With the top bit set (0x80000000 or 0xFF000000)
// the low byte is a system colour index (COLOR_WINDOW, COLOR_HIGHLIGHT, ...).
using WinColor = quint32;

constexpr WinColor kWinWhite = 0x00FFFFFF;

constexpr WinColor winRgb(int r, int g, int b)
{
    return WinColor(r & 0xFF) | (WinColor(g & 0xFF) << 8) | (WinColor(b & 0xFF) << 16);
}

// "#RRGGBB" to 0x00BBGGRR. A text that does not start with "#" gives white;
// one that starts with "#" but has no six hex digits after it gives defaultColor.
WinColor HtmlColorToColor(const QString& text, WinColor defaultColor);

// "#RRGGBB" of the colour. A system colour is first resolved against the current
// palette and the resolved value is written back into colour.
QString ColorToHtml(WinColor& colour);

}  // namespace common
