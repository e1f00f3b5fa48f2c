#pragma once
// The local picture editor: crop, brightness, contrast, zoom and undo, then the edited picture
// goes the upload road.
#include "catalog_detail/ObradaSlike.h"

#include <QDialog>
#include <QGraphicsView>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QGraphicsPixmapItem;
class QLabel;
class QLineEdit;
class QPushButton;
class QRubberBand;
class QSlider;
class QTableView;
class QTemporaryDir;

namespace db {
class DatasetModel;
}

namespace ui {
class Kontekst;
}

namespace catalog_detail {

// The picture view: zoom modes and a rubber-band selection kept in picture coordinates.
class PogledSlike : public QGraphicsView {
    Q_OBJECT
public:
    enum class Zoom {
        Stvarna,          // 1:1
        CijelaStranica,   // the whole picture, never enlarged
        SirinaStranice,   // the width fills the view
        VisinaStranice,   // the height fills the view
        UStranicu,        // the whole picture, enlarged or reduced to fill the view
    };

    explicit PogledSlike(QWidget* parent = nullptr);

    // Shows a new picture; the selection is dropped.
    void setSlika(const QImage& slika);
    void setZoom(Zoom z);
    Zoom zoom() const { return m_zoom; }
    double mjerilo() const;   // view pixels per picture pixel

    // The selection; right and bottom are one past the last pixel (left + width, top + height).
    QRect izbor() const { return m_izbor; }
    bool imaIzbor() const { return m_imaIzbor; }
    void ocistiIzbor();

signals:
    void izborPromijenjen(const QRect& izbor);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QPoint uSliku(const QPoint& pogled) const;   // a view point as a pixel edge of the picture
    void primijeniZoom();
    void postaviTraku();   // the rubber band over the selection

    QGraphicsPixmapItem* m_item = nullptr;
    QRubberBand* m_traka = nullptr;
    QSize m_velicina;
    Zoom m_zoom = Zoom::CijelaStranica;
    QRect m_izbor;
    bool m_imaIzbor = false;
    QPoint m_pocetak;
    bool m_vuce = false;
};

class TFSlikaObradi : public QDialog {
    Q_OBJECT
public:
    explicit TFSlikaObradi(ui::Kontekst& glavna, QWidget* parent = nullptr);
    ~TFSlikaObradi() override;

    // Loads `datoteka` into the picture view and keeps its path in UcitanaSlika; false (with a
    // message to the user) when it is no picture.
    bool ucitajSliku(const QString& datoteka);
    QString UcitanaSlika;
    // The edited picture as last saved for upload (it stays only when the upload failed).
    QString SpremljenaSlika;
    // "Otvori novu sliku": the add-picture dialog's own picture choice (empty = cancelled).
    std::function<QString()> OdaberiSliku;

    // The picture as edited so far.
    const QImage& slika() const { return m_obrada.slika(); }
    PogledSlike* pogled() const { return m_pogled; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* napraviPanel(const QString& naziv, const QString& oznaka, QSlider*& traka, QLineEdit*& tekst,
                          void (TFSlikaObradi::*primjeni)());
    void napraviIzbornik();
    void otvoriNovu();
    void izrezi();
    void prikaziPanel(QWidget* panel);
    void primijeniSvjetlinu();
    void primijeniKontrast();
    void ponisti();
    void postaviSliku();
    void osvjezi();   // the view and the size text after a change of the picture
    void izborPromijenjen(const QRect& r);
    void ponistiKontrole();   // both track bars 0, both text boxes "0"

    ui::Kontekst& m_g;
    ObradaSlike m_obrada;
    std::unique_ptr<QTemporaryDir> m_privremena;
    db::DatasetModel* m_modelParam = nullptr;

    PogledSlike* m_pogled = nullptr;
    QWidget* m_cxBright = nullptr;
    QWidget* m_cxContr = nullptr;
    QSlider* m_trackBright = nullptr;
    QSlider* m_trackContr = nullptr;
    QLineEdit* m_cxBr = nullptr;
    QLineEdit* m_cxBr2 = nullptr;
    QTableView* m_gridParam = nullptr;
    QPushButton* m_izrezi = nullptr;
    QPushButton* m_postavi = nullptr;
    QLabel* m_cxSlika = nullptr;
    QLabel* m_cxCrop = nullptr;
    QAction* m_akcijaIzrezi = nullptr;
};

}  // namespace catalog_detail
