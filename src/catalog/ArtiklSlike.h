#pragma once
// The gallery of the article card: one thumbnail per picture of the article, placed six to a
// row. The pictures are fetched from the web site, decoded and made small in the background; a
// thumbnail shows a placeholder until its picture has arrived, and keeps it when the picture
// cannot be had.
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QScrollArea>
#include <QString>
#include <QVariant>
#include <memory>

class QThreadPool;

namespace catalog {

class GalerijaSlika;

// One thumbnail: the picture's id and file name (shown as its tooltip).
class Slicica : public QLabel {
    Q_OBJECT
public:
    Slicica(GalerijaSlika& galerija, int index, const QVariant& id, const QString& ime, QWidget* parent);

    int index() const { return m_index; }
    const QVariant& id() const { return m_id; }
    const QString& ime() const { return m_ime; }
    bool ucitana() const { return !m_slika.isNull(); }   // its picture has arrived
    const QImage& slika() const { return m_slika; }      // the picture as it came from the site
    // Shows `slika`, drawn from `umanjena` (umanjeno(slika) when that is null).
    void postaviSliku(const QImage& slika, const QImage& umanjena = {});
    // The picture made thumbnail-sized, in true colour. Safe on any thread.
    static QImage umanjeno(const QImage& slika);

protected:
    // A drag is followed by the thumbnail it started on (the mouse stays with it until the
    // button is released): it ends on the thumbnail under the cursor.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    GalerijaSlika& m_galerija;
    int m_index;
    QVariant m_id;
    QString m_ime;
    QImage m_slika;
    QPoint m_pritisak;
    bool m_pritisnut = false;
    bool m_vucem = false;
};

class GalerijaSlika : public QScrollArea {
    Q_OBJECT
public:
    struct Stavka {
        QVariant id;
        QString ime;   // file name on the site
    };
    static constexpr int kStrana = 110;     // a thumbnail is kStrana x kStrana pixels
    static constexpr int kKorak = 120;      // from one thumbnail to the next
    static constexpr int kRub = 10;         // the first one's left and top
    static constexpr int kDesnaGranica = 700;   // past this x a new row starts

    explicit GalerijaSlika(QWidget* parent = nullptr);
    ~GalerijaSlika() override;

    // Drops every thumbnail (what is still being fetched for them is forgotten) and makes one
    // per picture, in order; their pictures are fetched from `adresa` + file name.
    void postavi(const QList<Stavka>& stavke, const QString& adresa);
    const QList<Slicica*>& slicice() const { return m_slicice; }
    // The thumbnail under a point of the screen; nullptr when there is none.
    Slicica* slicicaNa(const QPoint& globalno) const;
    int gotovih() const { return m_gotovih; }   // fetches finished, with or without a picture
    bool premjesti() const { return m_premjesti; }

    // Where the pictures are fetched: a few at a time, off the interface thread.
    static QThreadPool* bazen();
    static QPixmap zamjenska();   // the placeholder

public slots:
    // While on, a thumbnail can be dragged onto another to move it there.
    void setPremjesti(bool on) { m_premjesti = on; }

signals:
    void dvoklik(catalog::Slicica* s);
    void izbornik(catalog::Slicica* s, const QPoint& globalno);
    // After the drop has ended: move picture `izvor` to the place of `cilj`.
    void sortiraj(const QVariant& izvor, const QVariant& cilj, const QString& ciljIme);
    void stiglo(int index);   // a fetch finished

private:
    friend class Slicica;
    struct Kanal;
    void primi(int index, const QImage& slika, const QImage& umanjena);
    void zaustavi();
    // The drag of a thumbnail: its picture follows the cursor, the thumbnail it would land on
    // is framed.
    void vuci(Slicica* izvor, const QPoint& globalno);
    void pusti(Slicica* izvor, const QPoint& globalno);

    QLabel* m_duh = nullptr;        // the dragged picture under the cursor
    Slicica* m_oznacena = nullptr;  // the thumbnail it would land on

    QWidget* m_platno;
    QList<Slicica*> m_slicice;
    std::shared_ptr<Kanal> m_kanal;
    int m_gotovih = 0;
    bool m_premjesti = false;
};

}  // namespace catalog
