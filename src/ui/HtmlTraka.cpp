#include "ui/HtmlTraka.h"

#include "common/Colors.h"
#include "common/System.h"
#include "common/Text.h"
#include "data/Session.h"
#include "net/Ftp.h"
#include "ui/Kontekst.h"
#include "ui/LinkSelect.h"
#include "ui/Resize.h"
#include "ui/Vezani.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QScopeGuard>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QThread>

#include <algorithm>

namespace ui {

// Named apart from the other files' helpers that share a combined unit.
namespace {
namespace traka {

const QString kSpajam = QStringLiteral("Spajam se na FTP. Pričekajte trenutak");
const QString kNazivSlike = QStringLiteral("Naziv slike");

// Text as it stands in HTML text and attributes.
QString izbjegni(const QString& tekst) { return tekst.toHtmlEscaped(); }

// The selection as the text holds it (the cursor gives line ends as paragraph separators).
QString odabrano(const QTextCursor& c)
{
    QString s = c.selectedText();
    s.replace(QChar::ParagraphSeparator, u'\n');
    s.replace(QChar::LineSeparator, u'\n');
    return s;
}

bool kontrolni(QChar c)
{
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

// A name that names no folder: no "/" or "\", no "..", no control character.
bool imeDatoteke(const QString& ime)
{
    if (ime.trimmed().isEmpty() || ime.contains(u'/') || ime.contains(u'\\') || ime.contains(QStringLiteral("..")))
        return false;
    return std::none_of(ime.begin(), ime.end(), kontrolni);
}

// A folder under PathRoot as the FTP server takes it: "/" separators, one "/" at the end.
QString ftpMapa(QString mapa)
{
    mapa.replace(u'\\', u'/');
    if (!mapa.isEmpty() && !mapa.endsWith(u'/')) mapa += u'/';
    return mapa;
}

// The status text and the busy cursor while the FTP road runs; both go back in any case.
class Put {
public:
    Put(Kontekst& g, bool& zauzeto) : m_g(g), m_zauzeto(zauzeto) { m_zauzeto = true; }
    ~Put()
    {
        if (m_kursor) QApplication::restoreOverrideCursor();
        if (m_status) m_g.setStatusText(QStringLiteral("  "));
        m_zauzeto = false;
    }
    Put(const Put&) = delete;
    Put& operator=(const Put&) = delete;

    void spajam()
    {
        m_g.setStatusText(kSpajam);
        m_status = true;
        if (!m_kursor) QApplication::setOverrideCursor(Qt::WaitCursor);
        m_kursor = true;
    }

private:
    Kontekst& m_g;
    bool& m_zauzeto;
    bool m_kursor = false;
    bool m_status = false;
};

// Scales the picture to fit `velicina` on a white background and writes it as a 24-bit JPEG;
// the error text, or empty.
QString napraviSliku(const QString& izvor, const QSize& velicina, const QString& cilj)
{
    QImageReader r(izvor);
    r.setAutoTransform(true);
    const QImage slika = r.read();
    if (slika.isNull())
        return QStringLiteral("Slika „%1“ ne može se učitati: %2").arg(QDir::toNativeSeparators(izvor), r.errorString());
    QImage platno(velicina, QImage::Format_RGB32);
    if (platno.isNull())
        return QStringLiteral("Slika veličine %1 × %2 ne može se napraviti.").arg(velicina.width()).arg(velicina.height());
    platno.fill(Qt::white);
    const QImage umanjena = slika.scaled(velicina, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    {
        QPainter p(&platno);
        p.drawImage((velicina.width() - umanjena.width()) / 2, (velicina.height() - umanjena.height()) / 2, umanjena);
    }
    QImageWriter w(cilj, "jpeg");
    w.setQuality(90);
    if (!w.write(platno.convertToFormat(QImage::Format_RGB888)))
        return QStringLiteral("Slika se ne može spremiti u „%1“: %2").arg(QDir::toNativeSeparators(cilj), w.errorString());
    return {};
}

// Runs `posao` on a worker thread while the window stays responsive.
void uPozadini(const std::function<void()>& posao)
{
    QThread* nit = QThread::create(posao);
    QEventLoop petlja;
    QObject::connect(nit, &QThread::finished, &petlja, &QEventLoop::quit);
    nit->start();
    petlja.exec();
    nit->wait();
    delete nit;
}

}  // namespace traka
}  // namespace


HtmlTraka::IzborDatoteke& HtmlTraka::izborDatoteke()
{
    static IzborDatoteke izbor = [](QWidget* roditelj, const QString& naslov, const QString& filter) {
        return QFileDialog::getOpenFileName(roditelj, naslov, QString(), filter);
    };
    return izbor;
}

std::function<QString()>& HtmlTraka::slucajniNiz()
{
    static std::function<QString()> niz = [] {
        return QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    };
    return niz;
}

QString HtmlTraka::imeSlike(const QString& naslov, const QString& slucajno)
{
    // Only what is safe in a file name and an address is kept of the slug.
    QString slug = common::SeoSlug(naslov).toLower();
    slug.removeIf([](QChar c) {
        return !((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_');
    });
    slug.truncate(40);
    return slug.isEmpty() ? slucajno : slug + u'_' + slucajno;
}

QString HtmlTraka::linkHtml(const QString& adresa, const QString& cilj, const QString& naslov, bool naslovJeHtml)
{
    // The link text is the selection as it stands when the title was left as it; a title typed
    // in the dialog is plain text.
    return QStringLiteral("<a href=\"%1\" target=\"%2\" title=\"%3\">%4</a>")
        .arg(traka::izbjegni(adresa), traka::izbjegni(cilj), traka::izbjegni(naslov), naslovJeHtml ? naslov : traka::izbjegni(naslov));
}

QString HtmlTraka::datotekaHtml(const QString& adresa, const QString& ime, const QString& odabrano)
{
    return QStringLiteral("<a href=\"%1\" target=\"_blank\" title=\"%2\">%3</a>").arg(traka::izbjegni(adresa), traka::izbjegni(ime), odabrano);
}

QString HtmlTraka::slikaHtml(const QString& adresa, const QString& alt, const QString& poravnanje, bool lijena,
                             bool divUvijek)
{
    const QString img = QStringLiteral("<img class=\"img-fluid\"%1 src=\"%2\" alt=\"%3\">")
                            .arg(lijena ? QStringLiteral(" loading=\"lazy\"") : QString(), traka::izbjegni(adresa), traka::izbjegni(alt));
    if (poravnanje.isEmpty() && !divUvijek) return img;
    return QStringLiteral("<div ") + poravnanje + QStringLiteral(" >") + img + QStringLiteral("</div>");
}

HtmlTraka::HtmlTraka(Kontekst& g, const HtmlPostavke& p, QWidget* parent) : QToolBar(parent), m_g(g), m_p(p)
{
    setObjectName(QStringLiteral("HtmlTraka"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_p.mapaDatoteka = traka::ftpMapa(m_p.mapaDatoteka);
    m_p.mapaSlika = traka::ftpMapa(m_p.mapaSlika);

    const auto gumb = [this](const QString& ime, const QString& tekst, const QString& savjet, const char* ikona,
                             const std::function<void()>& posao) {
        QAction* a = addAction(QIcon::fromTheme(QLatin1String(ikona)), tekst);
        a->setObjectName(ime);
        a->setToolTip(savjet);
        connect(a, &QAction::triggered, this, posao);
        return a;
    };
    GBold = gumb(QStringLiteral("GBold"), QStringLiteral("Podebljano"), QStringLiteral("Podebljaj označeni tekst"),
                 "format-text-bold", [this] { omotaj(QStringLiteral("<strong>"), QStringLiteral("</strong>")); });
    GItalic = gumb(QStringLiteral("GItalic"), QStringLiteral("Nakoso"), QStringLiteral("Nakosi označeni tekst"),
                   "format-text-italic", [this] { omotaj(QStringLiteral("<i>"), QStringLiteral("</i>")); });
    GUnderline = gumb(QStringLiteral("GUnderline"), QStringLiteral("Podcrtano"), QStringLiteral("Podcrtaj označeni tekst"),
                      "format-text-underline", [this] { omotaj(QStringLiteral("<u>"), QStringLiteral("</u>")); });
    GQuote = gumb(QStringLiteral("GQuote"), QStringLiteral("Citat"), QStringLiteral("Označeni tekst kao citat"),
                  "format-text-blockquote",
                  [this] { omotaj(QStringLiteral("<blockquote>"), QStringLiteral("</blockquote>")); });
    addSeparator();
    GALeft = gumb(QStringLiteral("GALeft"), QStringLiteral("Poravnaj lijevo"), QStringLiteral("Poravnaj označeni tekst lijevo"),
                  "format-justify-left", [this] { poravnaj(QStringLiteral("left")); });
    GACenter = gumb(QStringLiteral("GACenter"), QStringLiteral("Centriraj"), QStringLiteral("Centriraj označeni tekst"),
                    "format-justify-center", [this] { poravnaj(QStringLiteral("center")); });
    GARight = gumb(QStringLiteral("GARight"), QStringLiteral("Poravnaj desno"), QStringLiteral("Poravnaj označeni tekst desno"),
                   "format-justify-right", [this] { poravnaj(QStringLiteral("right")); });
    addSeparator();
    if (m_p.meduspremnik) {
        GCut = gumb(QStringLiteral("GCut"), QStringLiteral("Izreži"), QStringLiteral("Izreži označeni tekst"), "edit-cut", [this] {
            if (QPlainTextEdit* m = cilj(GetMemo()); m && zapocni()) m->cut();
        });
        GCopy = gumb(QStringLiteral("GCopy"), QStringLiteral("Kopiraj"), QStringLiteral("Kopiraj označeni tekst"), "edit-copy",
                     [this] {
                         if (QPlainTextEdit* m = GetMemo()) m->copy();
                     });
        GPaste = gumb(QStringLiteral("GPaste"), QStringLiteral("Zalijepi"), QStringLiteral("Zalijepi tekst iz međuspremnika"),
                      "edit-paste", [this] {
                          if (QPlainTextEdit* m = cilj(GetMemo()); m && zapocni()) m->paste();
                      });
        addSeparator();
    }
    GColor = gumb(QStringLiteral("GColor"), QStringLiteral("Boja fonta"), QStringLiteral("Boja označenog teksta"),
                  "format-text-color", [this] { bojaFonta(); });
    if (m_p.naslovi) {
        CHeading = new QComboBox(this);
        CHeading->setObjectName(QStringLiteral("CHeading"));
        CHeading->setToolTip(QStringLiteral("Naslov od označenog teksta"));
        CHeading->addItem(QStringLiteral("Bez naslova"));
        for (int i = 1; i <= 6; ++i) CHeading->addItem(QStringLiteral("h%1").arg(i));
        connect(CHeading, &QComboBox::activated, this, [this](int i) {
            CHeading->setCurrentIndex(0);
            if (i <= 0) return;
            const QString h = QStringLiteral("h%1").arg(i);
            omotaj(u'<' + h + u'>', QStringLiteral("</") + h + u'>');
        });
        addWidget(CHeading);
    }

    // Not on the bar: the context menu's snippet commands, for callers that want them elsewhere.
    GLink = new QAction(QStringLiteral("Dodaj Link na označeno"), this);
    GLink->setObjectName(QStringLiteral("GLink"));
    connect(GLink, &QAction::triggered, this, [this] { dodajLink(); });
    GDatoteka = new QAction(QStringLiteral("Postavi datoteku na označeno"), this);
    GDatoteka->setObjectName(QStringLiteral("GDatoteka"));
    connect(GDatoteka, &QAction::triggered, this, [this] { postaviDatoteku(); });
    GSlika = new QAction(QStringLiteral("Postavi sliku"), this);
    GSlika->setObjectName(QStringLiteral("GSlika"));
    connect(GSlika, &QAction::triggered, this, [this] { postaviSliku(); });
}

// The buttons, also those the caller adds, leave the focus in the memo.
void HtmlTraka::actionEvent(QActionEvent* event)
{
    QToolBar::actionEvent(event);
    if (event->type() != QEvent::ActionAdded) return;
    QWidget* w = widgetForAction(event->action());
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) w->setFocusPolicy(Qt::NoFocus);
}

void HtmlTraka::dodajMemo(QPlainTextEdit* memo)
{
    if (!memo || m_memo.contains(memo)) return;
    m_memo << memo;
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<QPlainTextEdit> m(memo);
    connect(memo, &QWidget::customContextMenuRequested, this, [this, m](const QPoint& pos) {
        if (m) izbornik(m, pos);
    });
}

QPlainTextEdit* HtmlTraka::GetMemo() const
{
    for (const QPointer<QPlainTextEdit>& m : m_memo)
        if (m && m->hasFocus()) return m;
    return nullptr;
}

QPlainTextEdit* HtmlTraka::cilj(QPlainTextEdit* memo) const
{
    return memo && !memo->isReadOnly() && m_memo.contains(memo) ? memo : nullptr;
}

bool HtmlTraka::zapocni()
{
    if (m_zauzeto) return false;
    return !uredi || uredi();
}

void HtmlTraka::zamijeni(QPlainTextEdit* memo, const std::function<QString(const QString&)>& tekst)
{
    QTextCursor c = memo->textCursor();
    const QString novi = tekst(traka::odabrano(c));
    c.beginEditBlock();
    c.insertText(novi);
    c.endEditBlock();
    memo->setTextCursor(c);
    memo->setFocus(Qt::OtherFocusReason);
}

void HtmlTraka::predaj(QPlainTextEdit* memo)
{
    if (auto* v = qobject_cast<VMemo*>(memo)) v->potvrdi();
    if (spremi) spremi();
}

// ---------------------------------------------------------------- wrapping

void HtmlTraka::omotaj(const QString& otvori, const QString& zatvori) { omotaj(GetMemo(), otvori, zatvori); }
void HtmlTraka::poravnaj(const QString& kako) { poravnaj(GetMemo(), kako); }
void HtmlTraka::bojaFonta() { bojaFonta(GetMemo()); }
void HtmlTraka::dodajLink() { dodajLink(GetMemo()); }
void HtmlTraka::postaviDatoteku() { postaviDatoteku(GetMemo()); }
void HtmlTraka::postaviSliku() { postaviSliku(GetMemo()); }

void HtmlTraka::omotaj(QPlainTextEdit* memo, const QString& otvori, const QString& zatvori)
{
    memo = cilj(memo);
    if (!memo || !zapocni()) return;
    zamijeni(memo, [&](const QString& s) { return otvori + s + zatvori; });
}

void HtmlTraka::poravnaj(QPlainTextEdit* memo, const QString& kako)
{
    const QString p = m_p.poravnanjeKlasom ? QStringLiteral("<p class=\"%1\">").arg(kako)
                                           : QStringLiteral("<p align=\"%1\">").arg(kako);
    omotaj(memo, p, QStringLiteral("</p>"));
}

void HtmlTraka::bojaFonta(QPlainTextEdit* memo)
{
    QPointer<QPlainTextEdit> m = cilj(memo);
    if (!m || m_zauzeto) return;
    QColorDialog d(Qt::black, window());
    d.setObjectName(QStringLiteral("ColorDialog"));
    d.setWindowTitle(QStringLiteral("Boja fonta"));
    d.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelled: black.
    const QColor c = d.exec() == QDialog::Accepted ? d.selectedColor() : QColor(Qt::black);
    common::WinColor broj = common::winRgb(c.red(), c.green(), c.blue());
    const QString html = common::ColorToHtml(broj);
    if (m) omotaj(m, QStringLiteral("<span style=\"color:%1\">").arg(html), QStringLiteral("</span>"));
}

// ---------------------------------------------------------------- context menu

void HtmlTraka::izbornik(QPlainTextEdit* memo, const QPoint& pos)
{
    auto* menu = new QMenu(memo);
    menu->setObjectName(QStringLiteral("PopHtml"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool pise = cilj(memo) != nullptr;
    QPointer<QPlainTextEdit> m(memo);
    const auto stavka = [&](const QString& tekst, const QKeySequence& tipke, bool omoguci, std::function<void()> posao) {
        QAction* a = menu->addAction(tekst);
        if (!tipke.isEmpty()) a->setShortcut(tipke);
        a->setEnabled(omoguci);
        connect(a, &QAction::triggered, this, [m, posao = std::move(posao)] {
            if (m) posao();
        });
        return a;
    };
    const bool odabrano = memo->textCursor().hasSelection();
    stavka(QStringLiteral("Kopiraj"), QKeySequence::Copy, odabrano, [m] { m->copy(); });
    stavka(QStringLiteral("Izreži"), QKeySequence::Cut, pise && odabrano, [this, m] {
        if (zapocni()) m->cut();
    });
    stavka(QStringLiteral("Zalijepi"), QKeySequence::Paste, pise && m->canPaste(), [this, m] {
        if (zapocni()) m->paste();
    });
    stavka(QStringLiteral("Odaberi sve"), QKeySequence::SelectAll, true, [m] { m->selectAll(); });
    stavka(QStringLiteral("Poništi"), QKeySequence::Undo, pise && m->document()->isUndoAvailable(), [this, m] {
        if (zapocni()) m->undo();
    });
    menu->addSeparator();
    if (stilovi) {
        QMenu* s = menu->addMenu(QStringLiteral("Stilovi"));
        s->setObjectName(QStringLiteral("Stilovi"));
        const QStringList imena = stilovi();
        for (const QString& ime : imena) {
            QAction* a = s->addAction(ime);
            a->setToolTip(ime);
            a->setEnabled(pise);
            connect(a, &QAction::triggered, this, [this, m, ime] {
                if (m) omotaj(m, u'<' + ime + u'>', QStringLiteral("</") + ime + u'>');
            });
        }
        s->setEnabled(!imena.isEmpty());
    }
    stavka(GLink->text(), {}, pise, [this, m] { dodajLink(m); });
    stavka(GDatoteka->text(), {}, pise, [this, m] { postaviDatoteku(m); });
    stavka(GSlika->text(), {}, pise, [this, m] { postaviSliku(m); });
    menu->addSeparator();
    stavka(QStringLiteral("Pozicioniraj lijevo označeno"), {}, pise, [this, m] { poravnaj(m, QStringLiteral("left")); });
    stavka(QStringLiteral("Pozicioniraj desno označeno"), {}, pise, [this, m] { poravnaj(m, QStringLiteral("right")); });
    stavka(QStringLiteral("Centriraj označeno"), {}, pise, [this, m] { poravnaj(m, QStringLiteral("center")); });
    menu->popup(memo->viewport()->mapToGlobal(pos));
}

// ---------------------------------------------------------------- link

void HtmlTraka::dodajLink(QPlainTextEdit* memo)
{
    QPointer<QPlainTextEdit> m = cilj(memo);
    if (!m || !zapocni()) return;
    const QString s = traka::odabrano(m->textCursor());
    TFLinkSelect d(window());
    d.naslov->setText(s);
    d.exec();
    if (d.Prihvati != 1 || !m) return;
    const QString html = linkHtml(d.link1, d.gdje1, d.naslov1, d.naslov1 == s);
    zamijeni(m, [&](const QString&) { return html; });
}

// ---------------------------------------------------------------- files on the web server

QString HtmlTraka::slobodnoIme(const std::function<QString(int)>& ime)
{
    constexpr int kPokusaja = 10;
    for (int i = 0; i < kPokusaja; ++i) {
        const QString kandidat = ime(i);
        bool nema = false;
        qint64 velicina = -1;
        try {
            velicina = m_g.ftp().size(kandidat, &nema);
        } catch (const net::FtpError&) {
        }
        if (nema) return kandidat;
        // The server does not say: a name with a new random part, taken as it is.
        if (velicina < 0) return ime(i + 1);
    }
    throw net::FtpError(QStringLiteral("Na FTP serveru nema slobodnog naziva za „%1“.").arg(ime(0)));
}

void HtmlTraka::postaviDatoteku(QPlainTextEdit* memo)
{
    QPointer<QPlainTextEdit> m = cilj(memo);
    if (!m || m_zauzeto) return;
    const QString odabrana = izborDatoteke()(
        window(), QStringLiteral("Datoteka"),
        QStringLiteral("Pdf (*.pdf);;Rar (*.rar);;Zip (*.zip);;Xls (*.xls);;Sve datoteke (*)"));
    if (odabrana.isEmpty()) return;
    const QFileInfo fi(odabrana);
    const QString vlastito = fi.fileName();
    if (!traka::imeDatoteke(vlastito)) {
        m_g.upozorenje(QStringLiteral("Datoteka se ne može postaviti pod nazivom „%1“.").arg(vlastito));
        return;
    }
    if (!zapocni() || !m) return;

    traka::Put put(m_g, m_zauzeto);
    QString faza = QStringLiteral("Spajanje na FTP server nije uspjelo.");
    try {
        put.spajam();
        m_g.SpojiFTP();
        faza.clear();   // the folder's message says it all
        m_g.uMapuFTP(m_p.mapaDatoteka);
        faza = QStringLiteral("Provjera datoteka na FTP serveru nije uspjela.");
        const QString ime = slobodnoIme([&](int i) {
            if (i == 0) return vlastito;
            const QString nastavak = fi.suffix();
            return fi.completeBaseName() + u'_' + slucajniNiz()() + (nastavak.isEmpty() ? QString() : u'.' + nastavak);
        });

        // A copy stays in the user's "download" folder; one already there is kept.
        const QString lokalna = m_g.mape().lokalna + QStringLiteral("download/");
        QDir().mkpath(lokalna);
        if (!QFile::exists(lokalna + ime) && !QFile::copy(odabrana, lokalna + ime))
            throw common::FileError(odabrana, QStringLiteral("Datoteka „%1“ ne može se kopirati u mapu „%2“.")
                                                  .arg(QDir::toNativeSeparators(odabrana), QDir::toNativeSeparators(lokalna)));
        faza = QStringLiteral("Slanje datoteke „%1“ na FTP server nije uspjelo.").arg(ime);
        posalji(odabrana, ime);
        if (!m) return;
        const QString adresa = m_g.WebUrl() + traka::ftpMapa(m_p.webDatoteka) + ime;
        zamijeni(m, [&](const QString& s) { return datotekaHtml(adresa, ime, s); });
        predaj(m);
    } catch (const net::FtpError& ex) {
        m_g.upozorenje(faza.isEmpty() ? ex.message() : faza + u'\n' + ex.message());
    } catch (const common::FileError& ex) {
        m_g.upozorenje(ex.message());
    }
}

void HtmlTraka::postaviSliku(QPlainTextEdit* memo)
{
    QPointer<QPlainTextEdit> m = cilj(memo);
    if (!m || m_zauzeto) return;
    if (!m_g.pitanje(QStringLiteral("Oprez! Želite li postaviti sliku?"))) return;
    bool ok = false;
    QString naslov = QInputDialog::getText(window(), traka::kNazivSlike, traka::kNazivSlike, QLineEdit::Normal, traka::kNazivSlike, &ok);
    if (!ok) naslov = traka::kNazivSlike;   // a cancelled question gives the default
    if (!m) return;
    const QString odabrana =
        izborDatoteke()(window(), QStringLiteral("Slika artikla"), QStringLiteral("JPEG slika (*.jpg *.jpeg)"));
    if (odabrana.isEmpty() || !m) return;
    QImageReader citac(odabrana);
    citac.setAutoTransform(true);
    QSize izvorna = citac.size();
    if (citac.transformation() & QImageIOHandler::TransformationRotate90) izvorna.transpose();
    if (!izvorna.isValid()) {
        m_g.upozorenje(QStringLiteral("Slika „%1“ ne može se učitati.").arg(QDir::toNativeSeparators(odabrana)));
        return;
    }
    if (!zapocni() || !m) return;

    TFResize velicina(izvorna, window());
    velicina.setWindowTitle(QDir::toNativeSeparators(odabrana));
    velicina.EWidth->setText(QString::number(izvorna.width()));
    velicina.EHeight->setText(QString::number(izvorna.height()));
    velicina.exec();
    bool sirinaOk = false, visinaOk = false;
    const QSize nova(velicina.EWidth->text().trimmed().toInt(&sirinaOk), velicina.EHeight->text().trimmed().toInt(&visinaOk));
    if (!sirinaOk || !visinaOk || nova.isEmpty()) {
        m_g.upozorenje(QStringLiteral("Veličina slike nije ispravna: širina i visina moraju biti cijeli brojevi veći od nule."));
        return;
    }
    const QString poravnanje = velicina.Poravnanje;
    if (!m) return;

    traka::Put put(m_g, m_zauzeto);
    QString faza = QStringLiteral("Spajanje na FTP server nije uspjelo.");
    try {
        put.spajam();
        m_g.SpojiFTP();
        faza.clear();
        m_g.uMapuFTP(m_p.mapaSlika);
        faza = QStringLiteral("Provjera slika na FTP serveru nije uspjela.");
        const QString ime = slobodnoIme([&](int) { return imeSlike(naslov, slucajniNiz()()) + QStringLiteral(".jpg"); });

        const Mape mape = m_g.mape();
        QDir().mkpath(mape.velike);
        const QString velika = mape.velike + ime;
        if (QFile::exists(velika)
            && m_g.pitanje(QStringLiteral("Datoteka %1 već postoji. Želite li je obrisati?").arg(ime)))
            common::ObrisiAkoPostoji(mape.male + ime);
        if (const QString greska = common::ObrisiAkoPostoji(velika); !greska.isEmpty())
            throw common::FileError(velika, greska);
        QString greska;
        traka::uPozadini([&] { greska = traka::napraviSliku(odabrana, nova, velika); });
        if (!greska.isEmpty()) throw common::FileError(odabrana, greska);
        faza = QStringLiteral("Slanje slike „%1“ na FTP server nije uspjelo.").arg(ime);
        posalji(velika, ime);
        if (m) {
            const QString prefiks = m_p.webSlika.isEmpty() ? m_g.session().NewsWebVelike : m_p.webSlika;
            const QString html = slikaHtml(prefiks + ime, naslov, poravnanje, m_p.lijeneSlike, m_p.divUvijek);
            zamijeni(m, [&](const QString&) { return html; });
            predaj(m);
        }
    } catch (const net::FtpError& ex) {
        m_g.upozorenje(faza.isEmpty() ? ex.message() : faza + u'\n' + ex.message());
    } catch (const common::FileError& ex) {
        m_g.upozorenje(ex.message());
    }
    m_g.ZatvoriFTP();
}

void HtmlTraka::posalji(const QString& datoteka, const QString& ime)
{
    // The main window's bar follows the session's transfer; it is emptied when it ends.
    const auto kraj = qScopeGuard([this] { m_g.progress(0, 0); });
    m_g.ftp().upload(datoteka, ime);
}

}  // namespace ui
