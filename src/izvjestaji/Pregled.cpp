#include "izvjestaji/Pregled.h"

#include "izvjestaji/Predlozak.h"
#include "tablice/Tablica.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QToolBar>
#include <QVBoxLayout>

namespace izvjestaji {

int rasporedi(QTextDocument& doc, QPaintDevice* uredaj, const QSizeF& stranica)
{
    doc.documentLayout()->setPaintDevice(uredaj);
    doc.setPageSize(stranica);
    return doc.pageCount();
}

void crtajStranicu(QTextDocument& doc, QPainter& p, int i)
{
    const QSizeF s = doc.pageSize();
    const QRectF okvir(0, i * s.height(), s.width(), s.height());
    p.save();
    p.translate(0, -okvir.top());
    p.setClipRect(okvir);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = okvir;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
}

namespace {

// Every page of `doc` on a paged device that has just been laid out for it.
void crtajSve(QTextDocument& doc, QPagedPaintDevice& uredaj, QPainter& p)
{
    const int stranica = doc.pageCount();
    for (int i = 0; i < stranica; ++i) {
        if (i > 0) uredaj.newPage();
        crtajStranicu(doc, p, i);
    }
}

QSizeF povrsina(const QPageLayout& l, int dpi)
{
    return l.paintRectPixels(dpi).size();
}

// A cell's text as a number when it is written as the report writes numbers ("1.234,56");
// anything else (a code such as "00123" too) stays text.
QVariant celija(const QString& tekst)
{
    static const QRegularExpression broj(u"^-?\\d{1,3}(\\.\\d{3})*,\\d+$|^-?\\d+,\\d+$"_qs);
    const QString t = tekst.trimmed();
    if (broj.match(t).hasMatch()) {
        QString s = t;
        s.remove(u'.').replace(u',', u'.');
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok) return d;
    }
    return t.isEmpty() ? QVariant() : QVariant(t);
}

}  // namespace

TFPregled::TFPregled(const QString& html, const QString& naslov, QWidget* parent)
    : QDialog(parent), m_html(html), m_doc(std::make_unique<QTextDocument>()), m_naslov(naslov)
{
    setObjectName(u"TFPregled"_qs);
    setWindowTitle(naslov.isEmpty() ? u"Pregled ispisa"_qs : u"Pregled ispisa - "_qs + naslov);
    resize(900, 700);
    m_doc->setHtml(m_html);
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    m_printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    m_printer.setDocName(naslov);

    // Two rows, so that every command shows at the size the preview opens with: the report's
    // commands first (print, the exports, page setup, close), then paging through it.
    auto* alati = new QToolBar(this);
    alati->setObjectName(u"Alati"_qs);
    auto* stranice = new QToolBar(this);
    stranice->setObjectName(u"Stranice"_qs);
    auto akcija = [this](QToolBar* traka, const QString& tekst, const char* ime, auto fn) {
        QAction* a = traka->addAction(tekst, this, fn);
        a->setObjectName(QLatin1String(ime));
        return a;
    };
    m_pregled = new QPrintPreviewWidget(&m_printer, this);
    m_pregled->setObjectName(u"Pregled"_qs);
    connect(m_pregled, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        rasporedi(*m_doc, p, p->pageRect(QPrinter::DevicePixel).size());
        QPainter painter(p);
        crtajSve(*m_doc, *p, painter);
    });

    akcija(alati, u"Ispiši…"_qs, "Ispisi", [this] { ispisi(); })->setShortcut(QKeySequence::Print);
    alati->addSeparator();
    akcija(alati, u"PDF…"_qs, "IzvozPdf", [this] { izvozPdf(); });
    akcija(alati, u"Excel…"_qs, "IzvozTablice", [this] { izvozTablice(); });
    akcija(alati, u"Slike…"_qs, "IzvozSlika", [this] { izvozSlika(); });
    alati->addSeparator();
    akcija(alati, u"Postavke stranice…"_qs, "PostavkeStranice", [this] { postavkeStranice(); });
    alati->addSeparator();
    akcija(alati, u"Zatvori"_qs, "Zatvori", [this] { reject(); });

    akcija(stranice, u"Povećaj"_qs, "Povecaj", [this] { m_pregled->zoomIn(); })->setShortcut(QKeySequence::ZoomIn);
    akcija(stranice, u"Smanji"_qs, "Smanji", [this] { m_pregled->zoomOut(); })->setShortcut(QKeySequence::ZoomOut);
    akcija(stranice, u"Cijela stranica"_qs, "CijelaStranica", [this] { m_pregled->fitInView(); });
    akcija(stranice, u"Širina stranice"_qs, "SirinaStranice", [this] { m_pregled->fitToWidth(); });
    stranice->addSeparator();
    akcija(stranice, u"Prva"_qs, "Prva", [this] { m_pregled->setCurrentPage(1); });
    akcija(stranice, u"Prethodna"_qs, "Prethodna", [this] { m_pregled->setCurrentPage(m_pregled->currentPage() - 1); });
    akcija(stranice, u"Sljedeća"_qs, "Sljedeca", [this] { m_pregled->setCurrentPage(m_pregled->currentPage() + 1); });
    akcija(stranice, u"Zadnja"_qs, "Zadnja", [this] { m_pregled->setCurrentPage(m_pregled->pageCount()); });
    stranice->addSeparator();
    m_trazi = new QLineEdit(stranice);
    m_trazi->setObjectName(u"TraziTekst"_qs);
    m_trazi->setPlaceholderText(u"Traži"_qs);
    m_trazi->setMaximumWidth(180);
    stranice->addWidget(m_trazi);
    connect(m_trazi, &QLineEdit::returnPressed, this, [this] { traziIzPolja(); });
    akcija(stranice, u"Traži"_qs, "Trazi", [this] { traziIzPolja(); });

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(alati);
    l->addWidget(stranice);
    l->addWidget(m_pregled, 1);
    m_pregled->updatePreview();
}

TFPregled::~TFPregled()
{
    // The preview and the layout must not outlive the printer they paint on, which goes first.
    delete m_pregled;
    m_doc->documentLayout()->setPaintDevice(nullptr);
}

int TFPregled::trenutnaStranica() const
{
    return m_pregled->currentPage();
}

std::unique_ptr<QTextDocument> TFPregled::cistDokument() const
{
    auto d = std::make_unique<QTextDocument>();
    d->setHtml(m_html);
    return d;
}

int TFPregled::trazi(const QString& tekst)
{
    m_doc->setHtml(m_html);   // the marks of the last search go
    if (tekst.isEmpty()) {
        m_pregled->updatePreview();
        return 0;
    }
    QTextCharFormat oznaka;
    oznaka.setBackground(QColor(255, 235, 0));
    QList<QTextCursor> nadjeni;
    QTextCursor c(m_doc.get());
    while (true) {
        c = m_doc->find(tekst, c);
        if (c.isNull()) break;
        nadjeni << c;
    }
    for (QTextCursor k : nadjeni) k.mergeCharFormat(oznaka);
    m_pregled->updatePreview();
    if (nadjeni.isEmpty()) return 0;
    // The page of the first: its line's place in the document laid out for the printer.
    const QTextCursor& prvi = nadjeni.first();
    const QTextBlock b = prvi.block();
    qreal y = m_doc->documentLayout()->blockBoundingRect(b).top();
    if (const QTextLayout* tl = b.layout()) {
        const QTextLine red = tl->lineForTextPosition(prvi.selectionStart() - b.position());
        if (red.isValid()) y += red.y();
    }
    const qreal visina = m_doc->pageSize().height();
    if (visina > 0) m_pregled->setCurrentPage(int(y / visina) + 1);
    return int(nadjeni.size());
}

void TFPregled::traziIzPolja()
{
    const QString t = m_trazi->text();
    if (trazi(t) == 0 && !t.isEmpty()) QMessageBox::information(this, windowTitle(), u"Traženi tekst nije pronađen."_qs);
}

void TFPregled::izveziPdf(const QString& datoteka) const
{
    QPdfWriter pdf(datoteka);
    pdf.setPageLayout(const_cast<QPrinter&>(m_printer).pageLayout());
    pdf.setTitle(m_naslov);
    auto d = cistDokument();
    rasporedi(*d, &pdf, povrsina(pdf.pageLayout(), pdf.resolution()));
    QPainter p;
    if (!p.begin(&pdf)) throw Greska(u"Datoteku \"%1\" nije moguće zapisati."_qs.arg(datoteka));
    crtajSve(*d, pdf, p);
    if (!p.end()) throw Greska(u"Datoteku \"%1\" nije moguće zapisati."_qs.arg(datoteka));
}

QStringList TFPregled::izveziSlike(const QString& datoteka, int dpi) const
{
    const QPageLayout l = const_cast<QPrinter&>(m_printer).pageLayout();
    const QRect cijela = l.fullRectPixels(dpi);
    const QRect povrsinaStr = l.paintRectPixels(dpi);
    QImage uzorak(1, 1, QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    uzorak.setDotsPerMeterX(dpm);
    uzorak.setDotsPerMeterY(dpm);
    auto d = cistDokument();
    const int stranica = rasporedi(*d, &uzorak, povrsinaStr.size());

    const QFileInfo fi(datoteka);
    QStringList out;
    for (int i = 0; i < stranica; ++i) {
        const QString ime = stranica == 1 ? datoteka
                                          : fi.dir().filePath(fi.completeBaseName() + u'-' + QString::number(i + 1) + u'.' + fi.suffix());
        QImage slika(cijela.size(), QImage::Format_RGB32);
        slika.setDotsPerMeterX(dpm);
        slika.setDotsPerMeterY(dpm);
        slika.fill(Qt::white);
        {
            QPainter p(&slika);
            p.translate(povrsinaStr.topLeft());
            crtajStranicu(*d, p, i);
        }
        QImageWriter w(ime);
        if (fi.suffix().compare(u"jpg"_qs, Qt::CaseInsensitive) == 0 || fi.suffix().compare(u"jpeg"_qs, Qt::CaseInsensitive) == 0)
            w.setQuality(90);
        if (!w.write(slika)) throw Greska(u"Datoteku \"%1\" nije moguće zapisati: %2"_qs.arg(ime, w.errorString()));
        out << ime;
    }
    d->documentLayout()->setPaintDevice(nullptr);
    return out;
}

void TFPregled::izveziTablicu(const QString& datoteka) const
{
    auto d = cistDokument();
    try {
        tablice::Pisac pisac(datoteka, u"Ispis"_qs);
        auto tekstCelije = [](const QTextTableCell& c) {
            QTextCursor k = c.firstCursorPosition();
            k.setPosition(c.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            return k.selectedText().replace(QChar::ParagraphSeparator, u' ');
        };
        // The document in order: a paragraph outside the tables is a row of one cell, a table
        // gives its rows.
        for (auto it = d->rootFrame()->begin(); !it.atEnd(); ++it) {
            if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) {
                for (int r = 0; r < t->rows(); ++r) {
                    QVariantList red;
                    for (int s = 0; s < t->columns(); ++s) red << celija(tekstCelije(t->cellAt(r, s)));
                    pisac.red(red);
                }
                continue;
            }
            const QString t = it.currentBlock().text().trimmed();
            if (it.currentBlock().isValid() && !t.isEmpty()) pisac.red({t});
        }
        pisac.zatvori();
    } catch (const tablice::Greska& e) {
        throw Greska(e.poruka());
    }
}

void TFPregled::ispisi()
{
    QPrintDialog dlg(&m_printer, this);
    dlg.setWindowTitle(u"Ispis"_qs);
    if (dlg.exec() != QDialog::Accepted) return;
    m_pregled->print();
}

void TFPregled::postavkeStranice()
{
    QPageSetupDialog dlg(&m_printer, this);
    if (dlg.exec() == QDialog::Accepted) m_pregled->updatePreview();
}

void TFPregled::greska(const QString& poruka)
{
    QMessageBox::warning(this, windowTitle(), poruka);
}

void TFPregled::izvozPdf()
{
    const QString f = QFileDialog::getSaveFileName(this, u"Izvoz u PDF"_qs, m_naslov + u".pdf"_qs, u"PDF (*.pdf)"_qs);
    if (f.isEmpty()) return;
    try {
        izveziPdf(f);
    } catch (const Greska& e) {
        greska(e.poruka());
    }
}

void TFPregled::izvozSlika()
{
    QString filter;
    QString f = QFileDialog::getSaveFileName(this, u"Izvoz u slike"_qs, m_naslov + u".png"_qs,
                                             u"PNG (*.png);;JPEG (*.jpg *.jpeg)"_qs, &filter);
    if (f.isEmpty()) return;
    const QString nastavak = QFileInfo(f).suffix().toLower();
    if (nastavak != u"png"_qs && nastavak != u"jpg"_qs && nastavak != u"jpeg"_qs)
        f += filter.startsWith(u"JPEG"_qs) ? u".jpg"_qs : u".png"_qs;
    try {
        izveziSlike(f);
    } catch (const Greska& e) {
        greska(e.poruka());
    }
}

void TFPregled::izvozTablice()
{
    QString f = QFileDialog::getSaveFileName(this, u"Izvoz u Excel"_qs, m_naslov + u".xlsx"_qs, u"Excel (*.xlsx)"_qs);
    if (f.isEmpty()) return;
    if (QFileInfo(f).suffix().compare(u"xlsx"_qs, Qt::CaseInsensitive) != 0) f += u".xlsx"_qs;
    try {
        izveziTablicu(f);
    } catch (const Greska& e) {
        greska(e.poruka());
    }
}

}  // namespace izvjestaji
