#pragma once
// The picture of the local editor and its changes: crop, brightness, contrast and one level of
// undo. No widgets; the editor shows what this holds.
#include <QImage>
#include <QRect>

namespace catalog_detail {

class ObradaSlike {
public:
    // A new picture; the undo copy is dropped. Pictures with transparency keep it.
    void postavi(const QImage& slika);
    const QImage& slika() const { return m_slika; }
    bool imaSliku() const { return !m_slika.isNull(); }
    bool imaPonistavanje() const { return !m_undo.isNull(); }

    // Crops to `izbor` (picture coordinates) cut to the picture. False, with nothing changed,
    // when that leaves no pixel.
    bool izrezi(const QRect& izbor);
    // Brightness by a signed percentage -100..100 of the full channel range.
    void svjetlina(int postotak);
    // Contrast: a position >= 0 increases it by factor = position, a negative one decreases it
    // by factor = -position (0..100).
    void kontrast(int pozicija);
    // Back to the picture before the last change; false when there is nothing to undo.
    bool ponisti();

    // The transforms themselves, on a copy.
    static QImage primijeniSvjetlinu(const QImage& slika, int postotak);
    static QImage primijeniKontrast(const QImage& slika, bool povecaj, int faktor);
    // The picture as a JPEG holds it: transparent parts on white, 24-bit colour.
    static QImage zaJpeg(const QImage& slika);

private:
    QImage m_slika;
    QImage m_undo;   // null when there is nothing to undo
};

}  // namespace catalog_detail
