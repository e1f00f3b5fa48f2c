#pragma once
// The picture viewer: one picture at its natural size, its web address in the bottom bar and a
// button that opens the address in the browser. Esc closes it.
#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;
class QToolButton;

namespace catalog_detail {

class TFSlika : public QDialog {
    Q_OBJECT
public:
    explicit TFSlika(QWidget* parent = nullptr);
    ~TFSlika() override;

    // The picture shown (already decoded). Showing the window sizes it to the picture: width + 40
    // by height + 70, half of each (rounded to even) when the picture is wider than 1200; the
    // picture is never scaled, a wide one is cut at the edges.
    void postaviSliku(const QPixmap& slika);
    // Downloads the picture at `adresa` off the interface thread and shows it when it arrives,
    // the window then sized to width + 40 by height + 70. A failed download shows nothing.
    void ucitajSaWeba(const QString& adresa);
    // The full web address shown in the bottom bar.
    void postaviPutanju(const QString& adresa);
    // A web load is under way.
    bool ucitava() const { return m_ucitava; }

    // Downloads and decodes the picture at `adresa`, the window repainting meanwhile; a null
    // picture when the download failed or did not give one.
    static QPixmap preuzmi(const QString& adresa);
    // Shows `slika` modally with `naslov` as caption and `adresa` in the bottom bar.
    static void prikazi(QWidget* parent, const QPixmap& slika, const QString& naslov, const QString& adresa);
    // Some viewer is on screen.
    static bool otvoren();

    QLabel* Image1 = nullptr;
    QLabel* Putanja = nullptr;
    QToolButton* web = nullptr;

    // The size of the window for a picture of this size when it is shown.
    static QSize velicinaZa(const QSize& slika);

signals:
    // A web load ended: with the picture, or with a null one when it failed.
    void ucitano(const QPixmap& slika);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void otvoriWeb();

    quint64 m_zahtjev = 0;   // the latest web load; older answers are dropped
    bool m_ucitava = false;
};

}  // namespace catalog_detail
