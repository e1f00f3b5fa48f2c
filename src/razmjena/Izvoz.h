#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace ui {
class Kontekst;
}

namespace razmjena {

enum class Format { Excel, Xml };

// Asks where to save: the filter, the proposed file name; an empty answer cancels.
using SpremiKaoFn = std::function<QString(QWidget* roditelj, const QString& filter, const QString& predlozeno)>;
// Replaces the save dialog of the exports; an empty function brings the standard one back.
void postaviSpremiKao(SpremiKaoFn fn);

// Writes the chosen file, reporting rows written to `napredak`; stops when it returns false and
// then returns -1 (the file is not kept).
using RadIzvoza = std::function<qint64(const QString& datoteka, const std::function<bool(qint64)>& napredak)>;

// The steps every export shares: the save dialog with `ime` and the format's extension proposed,
// the status text and the busy cursor, a progress window that can stop the work, errors shown,
// and the offer to open the file written. True when a file was written.
bool izvezi(ui::Kontekst& g, QWidget* roditelj, Format format, const QString& ime, const RadIzvoza& rad);

}  // namespace razmjena
