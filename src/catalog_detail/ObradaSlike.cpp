#include "catalog_detail/ObradaSlike.h"

#include <QPainter>
#include <QtGlobal>
#include <array>

namespace catalog_detail {

namespace {

using Tablica = std::array<uchar, 256>;

// Every channel value through `t`; alpha stays as it is.
QImage kroz(const QImage& slika, const Tablica& t)
{
    QImage out = slika.convertToFormat(slika.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* red = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = red[x];
            red[x] = qRgba(t[qRed(p)], t[qGreen(p)], t[qBlue(p)], qAlpha(p));
        }
    }
    return out;
}

uchar stegni(double v) { return uchar(qBound(0, qRound(v), 255)); }

}  // namespace

void ObradaSlike::postavi(const QImage& slika)
{
    m_slika = slika.convertToFormat(slika.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    m_undo = QImage();
}

bool ObradaSlike::izrezi(const QRect& izbor)
{
    const QRect r = izbor.normalized() & m_slika.rect();
    if (r.isEmpty()) return false;
    m_undo = m_slika;
    m_slika = m_slika.copy(r);
    return true;
}

void ObradaSlike::svjetlina(int postotak)
{
    m_undo = m_slika;
    m_slika = primijeniSvjetlinu(m_undo, postotak);
}

void ObradaSlike::kontrast(int pozicija)
{
    m_undo = m_slika;
    m_slika = primijeniKontrast(m_undo, pozicija >= 0, qAbs(pozicija));
}

bool ObradaSlike::ponisti()
{
    if (m_undo.isNull()) return false;
    m_slika = m_undo;
    m_undo = QImage();
    return true;
}

// c' = c + p% of 255, cut to 0..255.
QImage ObradaSlike::primijeniSvjetlinu(const QImage& slika, int postotak)
{
    const double pomak = qBound(-100, postotak, 100) * 255.0 / 100.0;
    Tablica t;
    for (int c = 0; c < 256; ++c) t[c] = stegni(c + pomak);
    return kroz(slika, t);
}

// c' = 128 + (c - 128) * k, cut to 0..255, with k = 1 + f/100 to increase (up to twice the
// distance from mid-grey) and k = 1 - f/100 to decrease (f = 100 gives plain mid-grey).
QImage ObradaSlike::primijeniKontrast(const QImage& slika, bool povecaj, int faktor)
{
    const double f = qBound(0, faktor, 100) / 100.0;
    const double k = povecaj ? 1.0 + f : 1.0 - f;
    Tablica t;
    for (int c = 0; c < 256; ++c) t[c] = stegni(128.0 + (c - 128) * k);
    return kroz(slika, t);
}

QImage ObradaSlike::zaJpeg(const QImage& slika)
{
    if (!slika.hasAlphaChannel()) return slika.convertToFormat(QImage::Format_RGB32);
    QImage out(slika.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, slika);
    p.end();
    return out;
}

}  // namespace catalog_detail
