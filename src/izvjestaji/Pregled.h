#pragma once
#include <QDialog>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <memory>

class QLineEdit;
class QPagedPaintDevice;
class QPrintPreviewWidget;
class QTextDocument;

namespace izvjestaji {

// Lays `doc` out on pages of `stranica` (device units of `uredaj`) and returns the page count.
int rasporedi(QTextDocument& doc, QPaintDevice* uredaj, const QSizeF& stranica);
// Paints page `i` (from 0) of a laid-out document at the painter's origin.
void crtajStranicu(QTextDocument& doc, QPainter& p, int i);

// The preview of a filled report: print, page setup, zoom, pages, find, and export to PDF,
// page pictures (PNG, JPEG) and a spreadsheet.
class TFPregled : public QDialog {
    Q_OBJECT
public:
    TFPregled(const QString& html, const QString& naslov, QWidget* parent = nullptr);
    ~TFPregled() override;

    QTextDocument* dokument() const { return m_doc.get(); }
    QPrintPreviewWidget* pregled() const { return m_pregled; }
    QPrinter& pisac() { return m_printer; }

    // Marks every occurrence of `tekst` and shows the page of the first; returns how many.
    int trazi(const QString& tekst);
    // The page (from 1) the preview shows.
    int trenutnaStranica() const;

    // The report as a PDF file with the preview's page layout; throws Greska.
    void izveziPdf(const QString& datoteka) const;
    // Each page as a picture (by the extension: .png, .jpg); one page goes to `datoteka`, more to
    // "ime-1.png", "ime-2.png" ... Returns the files written; throws Greska.
    QStringList izveziSlike(const QString& datoteka, int dpi = 150) const;
    // The report's tables as a spreadsheet, one row per table row; throws Greska.
    void izveziTablicu(const QString& datoteka) const;

private:
    void ispisi();
    void postavkeStranice();
    void traziIzPolja();
    void izvozPdf();
    void izvozSlika();
    void izvozTablice();
    void greska(const QString& poruka);
    std::unique_ptr<QTextDocument> cistDokument() const;

    QString m_html;
    std::unique_ptr<QTextDocument> m_doc;
    QPrinter m_printer{QPrinter::HighResolution};
    QPrintPreviewWidget* m_pregled = nullptr;
    QLineEdit* m_trazi = nullptr;
    QString m_naslov;
};

}  // namespace izvjestaji
