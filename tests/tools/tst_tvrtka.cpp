/*
 * Drives the company window the way a user does, by typing, clicking and choosing files, and then
 * compares what ended up in the database, the local pictures folder, the web folder, QEL.ini and
 * the status and warning lists. A test first builds a TrgovinaNa shop, then a Prozor that opens
 * the window on it and answers its file dialogs from a queue; Odgovori answers message boxes. The
 * tests that upload through FTP run on the main window fixture, while viewing, cancelling,
 * deleting, saving and closing run on the lighter test context. The shop must be declared before
 * the Prozor, so that the window is destroyed first. Each data row builds its own shop, so no row
 * depends on what another one wrote.
 */
#include "data/Data.h"
#include "data/Data2.h"
#include "db/Dataset.h"
#include "izvjestaji/Ispis.h"
#include "support/WebKontekst.h"
#include "support/WebTrgovina.h"
#include "tools/Alati.h"
#include "tools/Tvrtka.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using tools::TFTvrtka;
using Dijalog = TFTvrtka::Dijalog;
// Lets a QtTest data column hold a Dijalog value, as odustajanje_data() needs. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TFTvrtka::Dijalog)

namespace {

// Serves as the trace of an FTP attempt: a test looks for this text among the recorded statuses to
// tell whether the window got as far as connecting.
const QString kSpajam = u"Spajam se na FTP. Pričekajte trenutak"_qs;
// The company name in the demo database before any test edits it; finding it again proves that a
// typed name was not saved.
const QString kDemoNaziv = u"Demo trgovina d.o.o."_qs;

// What the window is given: the test context, or the main window (whose FTP folder change and
// picture upload the logo and the icons go through).
ui::Kontekst& kontekst(WebKontekst& w) { return w.k; }
// The two overloads let TrgovinaNa and Prozor be written once for both fixtures. The result is a
// reference to the fixture's own object and is valid only as long as the fixture.
ui::Kontekst& kontekst(WebTrgovina& w) { return *w.g; }

// The main window's local pictures folder, QEL.ini and program folder in the test's own folder
// (the test context has its own there already); the QEL.ini in use.
QString mapeUTestu(WebKontekst& w) { return w.k.aplikacija + u"QEL.ini"_qs; }
QString mapeUTestu(WebTrgovina& w)
{
    const QString ini = w.dir.filePath(u"QEL.ini"_qs);
    // The closing slash matters here and in aplikacija below: file names are joined to such a path
    // by plain concatenation, as logo() does with logo.html.
    w.g->LokalneImages = w.dir.filePath(u"images"_qs) + u'/';
    w.g->QelIni = std::make_unique<QSettings>(ini, QSettings::IniFormat);
    w.g->aplikacija = w.dir.filePath(u"program"_qs) + u'/';
    QDir().mkpath(w.g->aplikacija);
    return ini;
}

// The demo shop with its web site ("other/" for the logo, "img/" for the icons).
template <class Web>
struct TrgovinaNa : Web {
    using Web::baza;
    using Web::dir;
    // The base class is built before this member, so dir is ready here. The using declarations are
    // needed because unqualified names are not looked up in a base that depends on a template
    // parameter.
    QString izvor = dir.filePath(u"izvor"_qs);   // the user's files
    QString ini;

    // With mapaOther false the server has no "other/" folder, which is how logoGreska() makes the
    // FTP folder change fail.
    explicit TrgovinaNa(bool mapaOther = true)
    {
        if (mapaOther) QDir().mkpath(this->naWebu(u"other"_qs));
        QDir().mkpath(izvor);
        // The overload is chosen by the base class, so the same call sets up either fixture.
        ini = mapeUTestu(*this);
    }
    // A JPEG picture of w × h in the user's folder.
    QString slika(const QString& ime, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(20, 90, 160));
        const QString put = izvor + u'/' + ime;
        // The format is given outright, so the bytes are JPEG whatever extension the name has.
        // Helpers that return a value stop the run with qFatal, since QVERIFY can only return from
        // a void function.
        if (!img.save(put, "JPG")) qFatal("cannot write %s", qPrintable(put));
        return put;
    }
    static QString datoteka(const QString& put, const QByteArray& sadrzaj)
    {
        // Creates the parent folders first, so a test can place a file in a local or program
        // folder that does not exist yet.
        QDir().mkpath(QFileInfo(put).absolutePath());
        QFile f(put);
        // A short write counts as a failure too. The buffered bytes reach the disk when f is
        // closed by its destructor on return.
        if (!f.open(QIODevice::WriteOnly) || f.write(sadrzaj) != sadrzaj.size()) qFatal("cannot write %s", qPrintable(put));
        return put;
    }
    // A file that cannot be opened reads as empty, the same as an empty file, so the expected side
    // of a comparison should hold some bytes.
    static QByteArray bajtovi(const QString& put)
    {
        QFile f(put);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString lokalno(const QString& ime) { return QDir(kontekst(*this).mape().images).filePath(ime); }
    QStringList lokalneSlike()
    {
        // Hidden files are listed as well, so a leftover temporary copy with a dot name would
        // spoil the expected list of one logo.jpg.
        return QDir(kontekst(*this).mape().images).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Opens the file through a second QSettings. Objects on the same file in one process share
    // their values, so a change made through the main window's object is seen without a sync.
    QString iniLogo() const { return QSettings(ini, QSettings::IniFormat).value(u"Tvrtka/Logo"_qs).toString(); }
    // Sorted by Id, so the order is fixed and a newly added network comes last.
    QStringList mreze()
    {
        QStringList out;
        const db::ResultSet rs = baza().query(u"SELECT Naziv FROM SocialNetworks ORDER BY Id"_qs);
        for (int r = 0; r < rs.size(); ++r) out << rs.value(r, 0).toString();
        return out;
    }
    // Gives the columns of the single matching row as strings, so an Active flag of 1 compares as
    // "1" and a NULL as an empty string. No row, or more than one, gives an empty list, and the
    // comparison fails on a missing row as well as on a duplicate.
    QVariantList red(const QString& sql, const QVariantList& v = {})
    {
        const db::ResultSet rs = baza().query(sql, v);
        QVariantList out;
        if (rs.size() != 1) return out;
        for (int c = 0; c < rs.columns.count(); ++c) out << rs.value(0, c).toString();
        return out;
    }
};
using Trgovina = TrgovinaNa<WebKontekst>;
using TrgovinaSGlavnom = TrgovinaNa<WebTrgovina>;

// The window as the ribbon command shows it, its file dialogs answered by the test.
struct Prozor {
    // Owned here, so the window disappears with the Prozor at the end of the test.
    std::unique_ptr<TFTvrtka> f;
    // When the queue is empty the dialog returns an empty string, which stands for a cancelled
    // choice.
    QStringList izbori;               // the file each dialog returns, in turn
    QList<Dijalog> dijalozi;          // which dialog was run

    template <class Web>
    explicit Prozor(TrgovinaNa<Web>& t)
    {
        f = std::make_unique<TFTvrtka>(kontekst(t));
        // The hook captures this, so a Prozor has to stay at the address where it was built. It is
        // set before the window is shown, so no real file dialog can open.
        f->odaberiDatoteku = [this](Dijalog koji) {
            dijalozi << koji;
            return izbori.isEmpty() ? QString() : izbori.takeFirst();
        };
        // Shown without a modal loop, so the constructor returns and the test itself drives the
        // events.
        f->show();
        f->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the focus checks and
        // typed keys would have nothing to rely on.
        if (!QTest::qWaitForWindowActive(f.get())) qFatal("dialog not active");
    }
    template <class W>
    W* nadji(const char* ime) const
    {
        // Looks the child up by object name and type. A miss ends the run at once, because callers
        // use the pointer without checking it.
        W* w = f->findChild<W*>(QLatin1String(ime));
        if (!w) qFatal("no %s", ime);
        return w;
    }
    // Shows the page that holds `w`.
    void stranica(QWidget* w)
    {
        // A widget on a hidden page cannot take the focus or a mouse click. If no page holds the
        // widget, the current page stays.
        for (int i = 0; i < f->cxPageControl1->count(); ++i)
            if (f->cxPageControl1->widget(i)->isAncestorOf(w)) f->cxPageControl1->setCurrentIndex(i);
    }
    // Types over what the field shows, key by key; Enter only when asked.
    void upisi(QWidget* w, const QString& tekst, bool enter = true)
    {
        stranica(w);
        w->setFocus();
        // Selecting everything makes the first key replace the old text. With an empty tekst no
        // key is sent, so the old text stays.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->selectAll();
        // Sends each character as the text of an unknown key, because letters such as Č or đ
        // cannot be given as a plain key code to keyClick().
        for (const QChar c : tekst) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Without Enter the text is left unconfirmed in the field, which lets a test check that a
        // button picks it up by itself. In a multi-line field Enter would add a line, so callers
        // pass false there.
        if (enter) QTest::keyClick(w, Qt::Key_Return);
    }
    // Clicks the list row of the network named `naziv`.
    void odaberiMrezu(const QString& naziv)
    {
        stranica(f->cxMreze);
        QAbstractItemModel* m = f->cxMreze->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, 0);
            // Compares the first column; if two networks share a name, the first row is clicked.
            if (m->data(i).toString() != naziv) continue;
            // An item view takes mouse events on its viewport, and visualRect() is in the
            // viewport's coordinates. Nothing is scrolled, so the row has to be in view already.
            QTest::mouseClick(f->cxMreze->viewport(), Qt::LeftButton, {}, f->cxMreze->visualRect(i).center());
            return;
        }
        qFatal("no network %s", qPrintable(naziv));
    }
};

// Records every message box that opens and answers it Yes or No (No when no answer is left).
class Odgovori : public QObject {
public:
    QStringList tekstovi;
    QList<QMessageBox::Icon> ikone;
    // Answers in the order the boxes are expected, true for Yes; each new box takes one off the
    // front.
    QList<bool> odgovori;
    Odgovori()
    {
        // A modal box holds up the click that opened it until it is answered. The timer still
        // fires inside the box's own event loop, so the object must exist before that click.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box may still be the active one at the next tick. The mark set on it keeps it from
            // being recorded twice and from using up a second answer.
            if (!box || box->property("tstVidjen").toBool()) return;
            box->setProperty("tstVidjen", true);
            tekstovi << box->text();
            ikone << box->icon();
            const bool da = !odgovori.isEmpty() && odgovori.takeFirst();
            // The box has to offer both Yes and No, since button() returns null for a button it
            // does not have.
            box->button(da ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
};

}  // namespace

// QtTest runs the private slots in the order they are declared, and a slot with a matching _data
// slot once for each of its rows.
class TstTvrtka : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots and points the standard paths at test locations, so the
    // user's own settings and data are left alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void imeIkone_data();
    void imeIkone();
    void naredba();
    void logo();
    void logoGreska_data();
    void logoGreska();
    void pogledajLogo_data();
    void pogledajLogo();
    void odustajanje_data();
    void odustajanje();
    void ikona_data();
    void ikona();
    void ikonaGreska_data();
    void ikonaGreska();
    void obrisi_data();
    void obrisi();
    void spremi();
    void zatvaranje_data();
    void zatvaranje();
};

// The expected names show the rule: lower case, Croatian letters turned into plain ones, each run
// of other characters into a single dash, no dash at either end. The extension is what follows the
// file's last dot, with its case kept.
void TstTvrtka::imeIkone_data()
{
    QTest::addColumn<QString>("naziv");
    QTest::addColumn<QString>("datoteka");
    QTest::addColumn<QString>("ime");
    QTest::newRow("extension keeps its case") << u"Facebook"_qs << u"/home/a/fb.PNG"_qs << u"facebook.PNG"_qs;
    // The two spaces give one dash and Đ becomes d, hence "carobna-mreza-d" and then ".svg".
    QTest::newRow("Croatian letters, spaces") << u"Čarobna  Mreža Đ"_qs << u"x.y/ikona.svg"_qs << u"carobna-mreza-d.svg"_qs;
    // The space and the opening bracket together give one dash; the closing bracket at the end
    // gives none.
    QTest::newRow("no extension") << u"X (Twitter)"_qs << u"/tmp/ikona"_qs << u"x-twitter"_qs;
    QTest::newRow("last extension only") << u"Pinterest"_qs << u"ikona.tar.Gz"_qs << u"pinterest.Gz"_qs;
    QTest::newRow("empty name") << QString() << u"a.png"_qs << QString();
    QTest::newRow("punctuation only") << u"???"_qs << u"a.png"_qs << QString();
    QTest::newRow("dashes only") << u" - / - "_qs << u"a.png"_qs << QString();
}

// The function works on the two texts alone, so the paths in the rows need not exist and no shop
// or window is built.
void TstTvrtka::imeIkone()
{
    QFETCH(QString, naziv);
    QFETCH(QString, datoteka);
    QFETCH(QString, ime);
    QCOMPARE(tools::ImeIkone(naziv, datoteka), ime);
}

void TstTvrtka::naredba()
{
    TrgovinaSGlavnom t;
    // Both tables are closed beforehand, so finding them open later proves that running the
    // command opened them.
    t.g->FData->Tvrtka->close();
    t.g->FData2->SocialNetworks->close();
    tools::prikljuci(*t.g);
    QVERIFY(t.g->naredbe().dostupna(u"GTvrtka"_qs));
    // What the modal window shows, taken while it is open.
    struct Vidjeno {
        QString naslov, naziv;
        bool tvrtka = false, mreze = false, aktivan = false;
        int redova = -1;
        QWidget* fokus = nullptr;
        QLineEdit* polje = nullptr;
    };
    // Stays empty if the window never opens, so the check after the command fails instead of
    // comparing default values.
    std::optional<Vidjeno> vidjeno;
    auto* tajmer = new QTimer;
    tajmer->setInterval(10);
    QObject::connect(tajmer, &QTimer::timeout, tajmer, [&] {
        // Ticks that find no modal window, or one of another type, do nothing and the polling goes
        // on.
        auto* f = qobject_cast<TFTvrtka*>(QApplication::activeModalWidget());
        if (!f) return;
        // Stopped before the wait below, which runs the event loop and would otherwise let the
        // timer enter this lambda again.
        tajmer->stop();
        Vidjeno v;
        v.naslov = f->windowTitle();
        v.tvrtka = t.g->FData->Tvrtka->isOpen();
        v.mreze = t.g->FData2->SocialNetworks->isOpen();
        v.naziv = f->Naziv->text();
        v.redova = f->cxMreze->model()->rowCount();
        v.aktivan = QTest::qWaitForWindowActive(f);
        v.fokus = QApplication::focusWidget();
        // Kept only as an address to compare with the focused widget; it is not dereferenced after
        // the window has closed.
        v.polje = f->Naziv;
        vidjeno = v;
        // Ends the modal loop, so that izvrsiNaredbu() below can return.
        f->cxZatvori->click();
    });
    tajmer->start();
    t.g->izvrsiNaredbu(u"GTvrtka"_qs);
    // The lambda refers to locals of this test, so the timer must not outlive them.
    delete tajmer;
    QVERIFY(vidjeno);
    QCOMPARE(vidjeno->naslov, u"Informacije o tvrtki"_qs);
    QVERIFY(vidjeno->tvrtka);
    QVERIFY(vidjeno->mreze);
    QCOMPARE(vidjeno->naziv, kDemoNaziv);
    QCOMPARE(vidjeno->redova, 3);
    QVERIFY(vidjeno->aktivan);
    QCOMPARE(vidjeno->fokus, static_cast<QWidget*>(vidjeno->polje));
    QCOMPARE(t.g->upozorenja, QStringList());
}

void TstTvrtka::logo()
{
    TrgovinaSGlavnom t;
    // Starts from another name, so the later "logo.jpg" can only come from the upload.
    t.execute(u"UPDATE Tvrtka SET Logo = 'stari.jpg'"_qs);
    // A one-line report template for the end of the test, where {{Logo}} has to be filled in.
    Trgovina::datoteka(t.g->aplikacija + u"logo.html"_qs, "<p>{{Logo}}</p>");
    Prozor p(t);
    // A pending edit of the company goes with the logo.
    p.upisi(p.f->Naziv, u"Nova tvrtka d.o.o."_qs, false);

    // The chosen name differs from logo.jpg and has a space in it, which shows that the stored
    // name does not follow the chosen file.
    const QString prva = t.slika(u"Prvi logo.jpg"_qs, 120, 90);
    p.izbori = {prva};
    // click() returns only after the slot has finished, so the database, files and settings can be
    // checked at once, without waiting.
    p.f->cxPostaviLogo->click();

    const QString lokalni = t.lokalno(u"logo.jpg"_qs);
    const QString adresa = t.webUrl + u"/other/logo.jpg"_qs;
    QVERIFY2(t.g->upozorenja.isEmpty(), qPrintable(t.g->upozorenja.join(u'\n')));
    QCOMPARE(p.dijalozi, QList<Dijalog>{Dijalog::Logo});
    QCOMPARE(t.red(u"SELECT Naziv, Logo FROM Tvrtka"_qs), (QVariantList{u"Nova tvrtka d.o.o."_qs, u"logo.jpg"_qs}));
    QVERIFY(!t.g->FData->Tvrtka->isEditing());
    QCOMPARE(Trgovina::bajtovi(t.naWebu(u"other/logo.jpg"_qs)), Trgovina::bajtovi(prva));
    QCOMPARE(Trgovina::bajtovi(lokalni), Trgovina::bajtovi(prva));
    QCOMPARE(t.lokalneSlike(), QStringList{u"logo.jpg"_qs});
    // QEL.ini and RepLogo hold the full path of the local copy, while the table above holds only
    // the file name.
    QCOMPARE(t.iniLogo(), lokalni);
    QCOMPARE(t.g->RepLogo, lokalni);
    QVERIFY(t.g->statusi.contains(kSpajam));
    QCOMPARE(t.g->statusi.mid(t.g->statusi.size() - 2), (QStringList{adresa, u"  "_qs}));
    QCOMPARE(t.g->DalijeSpojenFTP, 1);   // the session stays open
    QCOMPARE(t.g->ProgressBar->value(), 0);
    QVERIFY(p.f->cxPostaviLogo->isEnabled());
    // The picture in the window arrives later through the event loop, so this check retries. The
    // 120 × 90 size identifies the chosen file.
    QTRY_COMPARE(p.f->logotip().size(), QSize(120, 90));
    QVERIFY(!p.f->WebImage1->pixmap().isNull());

    // The second logo replaces both copies under the same name.
    const QString druga = t.slika(u"drugi.jpg"_qs, 60, 40);
    // The second picture is 60 × 40, so a stale copy of the 120 × 90 one would be noticed in the
    // window.
    p.izbori = {druga};
    p.f->cxPostaviLogo->click();
    QCOMPARE(t.g->upozorenja, QStringList());
    QCOMPARE(t.red(u"SELECT Logo FROM Tvrtka"_qs), QVariantList{u"logo.jpg"_qs});
    QCOMPARE(Trgovina::bajtovi(t.naWebu(u"other/logo.jpg"_qs)), Trgovina::bajtovi(druga));
    QCOMPARE(Trgovina::bajtovi(lokalni), Trgovina::bajtovi(druga));
    QCOMPARE(t.lokalneSlike(), QStringList{u"logo.jpg"_qs});
    QTRY_COMPARE(p.f->logotip().size(), QSize(60, 40));

    // Every report gets the local logo.
    const QString html = izvjestaji::popuniIzvjestaj(*t.g, u"logo.html"_qs, [](const QString&, const QVariantMap&) {
        return QList<QVariantMap>();
    });
    // The path is compared in its escaped form, since the report is HTML and a folder name could
    // hold a character such as &.
    QVERIFY2(html.contains(u"<p>"_qs + lokalni.toHtmlEscaped() + u"</p>"_qs), qPrintable(html));
}

void TstTvrtka::logoGreska_data()
{
    QTest::addColumn<QString>("slucaj");
    QTest::addColumn<QString>("poruka");    // the message's first line; %1 = the chosen file, %P = the FTP port
    QTest::addColumn<bool>("spajanje");     // the FTP road started
    // The slucaj text tells logoGreska() which single thing to break; everything else is set up as
    // for a successful upload.
    QTest::newRow("no folder on the server") << u"bez mape"_qs
                                             << u"Mapa „/other/“ na FTP serveru nije dostupna:"_qs << true;
    QTest::newRow("upload refused") << u"odbijeno"_qs << u"Slanje logotipa na FTP server nije uspjelo:"_qs << true;
    QTest::newRow("FTP server down") << u"bez servera"_qs << u"FTP poslužitelj 127.0.0.1 nije dostupan na vratima %P."_qs
                                     << true;
    // The picture is checked before any connection is made, so the FTP status text must not appear
    // in this case.
    QTest::newRow("not a picture") << u"nije slika"_qs << u"Datoteka „%1“ nije slika koju program može učitati."_qs
                                   << false;
}

void TstTvrtka::logoGreska()
{
    QFETCH(QString, slucaj);
    QFETCH(QString, poruka);
    QFETCH(bool, spajanje);
    TrgovinaSGlavnom t(slucaj != u"bez mape"_qs);
    // A folder that already has the target's name keeps the server from storing a file there. This
    // is why the later check asks isFile() and not whether the path exists.
    if (slucaj == u"odbijeno"_qs) QVERIFY(QDir().mkpath(t.naWebu(u"other/logo.jpg"_qs)));
    // Read while the server still runs, so the number does not depend on what stop() leaves
    // behind.
    poruka.replace(u"%P"_qs, QString::number(t.ftp.port()));
    if (slucaj == u"bez servera"_qs) t.ftp.stop();
    t.execute(u"UPDATE Tvrtka SET Logo = 'stari.jpg'"_qs);
    const QString stariPut = u"/stari/logo.jpg"_qs;
    // The table, QEL.ini, RepLogo and the local file all start with a recognisable old value, so a
    // change to any of them after the failure would show.
    t.g->QelIni->setValue(u"Tvrtka/Logo"_qs, stariPut);
    t.g->QelIni->sync();
    t.g->RepLogo = stariPut;
    const QString lokalni = Trgovina::datoteka(t.lokalno(u"logo.jpg"_qs), "stari logo");
    // The extension is right but the content is plain text, so the refusal has to come from
    // reading the file.
    const QString datoteka = slucaj == u"nije slika"_qs ? Trgovina::datoteka(t.izvor + u"/logo.jpg"_qs, "tekst")
                                                          : t.slika(u"novi.jpg"_qs, 50, 50);
    Prozor p(t);
    p.upisi(p.f->Naziv, u"Upisano"_qs);
    p.izbori = {datoteka};
    p.f->cxPostaviLogo->click();

    QCOMPARE(t.g->upozorenja.size(), 1);
    // arg() is called only when the text has a %1, because Qt prints a warning when there is
    // nothing to replace.
    if (poruka.contains(u"%1"_qs)) poruka = poruka.arg(QDir::toNativeSeparators(datoteka));
    // Only the first line is fixed text; the lines after it are left out of the comparison.
    QCOMPARE(t.g->upozorenja.first().section(u'\n', 0, 0), poruka);
    // Nothing changed, and what was typed is still there, unsaved.
    QCOMPARE(t.red(u"SELECT Naziv, Logo FROM Tvrtka"_qs), (QVariantList{kDemoNaziv, u"stari.jpg"_qs}));
    // A failed upload must neither save nor cancel the pending edit. Edit state with "Upisano" in
    // the dataset, next to the old name in the table, shows both.
    QCOMPARE(t.g->FData->Tvrtka->state(), db::Dataset::State::Edit);
    QCOMPARE(t.g->FData->Tvrtka->value(u"Naziv"_qs).toString(), u"Upisano"_qs);
    QCOMPARE(p.f->Naziv->text(), u"Upisano"_qs);
    QCOMPARE(t.iniLogo(), stariPut);
    QCOMPARE(t.g->RepLogo, stariPut);
    QCOMPARE(Trgovina::bajtovi(lokalni), QByteArray("stari logo"));
    QCOMPARE(t.lokalneSlike(), QStringList{u"logo.jpg"_qs});
    QVERIFY(!QFileInfo(t.naWebu(u"other/logo.jpg"_qs)).isFile());
    QCOMPARE(t.g->statusi.contains(kSpajam), spajanje);
    if (spajanje) QCOMPARE(t.g->statusi.last(), u"  "_qs);
    QCOMPARE(t.g->DalijeSpojenFTP, 0);
    QVERIFY(!p.f->radi());
    QVERIFY(p.f->cxPostaviLogo->isEnabled());
    // A null pointer means that no override cursor is left on the application's stack after the
    // failure.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TstTvrtka::pogledajLogo_data()
{
    QTest::addColumn<bool>("naWebu");
    QTest::newRow("logo on the web site") << true;
    QTest::newRow("no logo on the web site") << false;
}

void TstTvrtka::pogledajLogo()
{
    QFETCH(bool, naWebu);
    Trgovina t;
    // Put straight into the web folder, so viewing is tested without any FTP upload.
    if (naWebu) QVERIFY(QFile::copy(t.slika(u"l.jpg"_qs, 80, 50), t.naWebu(u"other/logo.jpg"_qs)));
    Prozor p(t);
    // Connected before the click, so the signal cannot be missed however early it comes.
    QSignalSpy ucitano(p.f.get(), &TFTvrtka::logoUcitan);
    p.f->cxPogledajLogo->click();
    // The signal is expected once in both cases; without a logo on the site it carries a null
    // picture.
    QTRY_COMPARE(ucitano.count(), 1);
    const QPixmap slika = ucitano.first().first().value<QPixmap>();
    QCOMPARE(slika.isNull(), !naWebu);
    if (naWebu) QCOMPARE(slika.size(), QSize(80, 50));
    QCOMPARE(p.f->WebImage1->pixmap().isNull(), !naWebu);
    QCOMPARE(t.k.statusi.last(), t.webUrl + u"/other/logo.jpg"_qs);
    QCOMPARE(t.k.upozorenja, QStringList());
}

void TstTvrtka::odustajanje_data()
{
    QTest::addColumn<QByteArray>("gumb");
    QTest::addColumn<Dijalog>("dijalog");
    QTest::newRow("logo") << QByteArray("cxPostaviLogo") << Dijalog::Logo;
    QTest::newRow("icon") << QByteArray("cxPostaviSliku") << Dijalog::OpenPic;
}

void TstTvrtka::odustajanje()
{
    QFETCH(QByteArray, gumb);
    QFETCH(Dijalog, dijalog);
    Trgovina t;
    Prozor p(t);
    // No file was queued, so the dialog returns an empty name. After that no connection, warning
    // or started edit may be left behind.
    p.nadji<QPushButton>(gumb.constData())->click();
    QCOMPARE(p.dijalozi, QList<Dijalog>{dijalog});
    QVERIFY(!t.k.statusi.contains(kSpajam));
    QCOMPARE(t.k.upozorenja, QStringList());
    QVERIFY(!t.k.podaci()->Tvrtka->isEditing());
    QVERIFY(!t.k.podaci2()->SocialNetworks->isEditing());
    QVERIFY(!t.k.ftpSpojen());
}

void TstTvrtka::ikona_data()
{
    QTest::addColumn<bool>("nova");          // a new network, its name typed and not confirmed
    QTest::addColumn<QString>("naziv");
    QTest::addColumn<QString>("datoteka");
    QTest::addColumn<QString>("ime");
    // The name comes from the network and the extension from the chosen file: "Facebook" and
    // "fb.PNG" give "facebook.PNG".
    QTest::newRow("existing network") << false << u"Facebook"_qs << u"fb.PNG"_qs << u"facebook.PNG"_qs;
    QTest::newRow("new network") << true << u"Čarobna Mreža"_qs << u"ikona.svg"_qs << u"carobna-mreza.svg"_qs;
}

void TstTvrtka::ikona()
{
    QFETCH(bool, nova);
    QFETCH(QString, naziv);
    QFETCH(QString, datoteka);
    QFETCH(QString, ime);
    TrgovinaSGlavnom t;
    // Plain text that includes the file name. Unlike the logo, an icon is sent byte for byte
    // without having to load as a picture.
    const QByteArray sadrzaj = "ikona " + datoteka.toUtf8();
    const QString izabrana = Trgovina::datoteka(t.izvor + u'/' + datoteka, sadrzaj);
    // A file of the local folder under the chosen file's own name is not touched.
    const QString stranac = Trgovina::datoteka(t.lokalno(datoteka), "druga slika");
    Prozor p(t);
    if (nova) {
        p.stranica(p.f->cxMreze);
        p.f->cxDodaj->click();
        QCOMPARE(QApplication::focusWidget(), p.f->MrezaNaziv);
        p.upisi(p.nadji<QLineEdit>("MrezaUrl"), u"https://carobna.example/demo"_qs);
        // The name is left unconfirmed, so the icon button itself has to take it from the field
        // before it can derive the file name.
        p.upisi(p.f->MrezaNaziv, naziv, false);
    } else {
        // Going to another row first makes the next click a real change of row, even if the wanted
        // network was already current.
        p.odaberiMrezu(u"Instagram"_qs);
        p.odaberiMrezu(naziv);
    }
    p.izbori = {izabrana};
    p.f->cxPostaviSliku->click();

    QCOMPARE(t.g->upozorenja, QStringList());
    QCOMPARE(p.dijalozi, QList<Dijalog>{Dijalog::OpenPic});
    QCOMPARE(t.red(u"SELECT Icon FROM SocialNetworks WHERE Naziv = ?"_qs, {naziv}), QVariantList{ime});
    if (nova)
        QCOMPARE(t.red(u"SELECT Url FROM SocialNetworks WHERE Naziv = ?"_qs, {naziv}),
                 QVariantList{u"https://carobna.example/demo"_qs});
    QCOMPARE(t.mreze().size(), nova ? 4 : 3);
    // Browse state means that the button also saved the row, including the typed name and address
    // of a new network.
    QCOMPARE(t.g->FData2->SocialNetworks->state(), db::Dataset::State::Browse);
    QCOMPARE(p.f->MrezaIcon->text(), ime);
    QCOMPARE(Trgovina::bajtovi(t.naWebu(u"img/"_qs + ime)), sadrzaj);
    QCOMPARE(Trgovina::bajtovi(t.lokalno(ime)), sadrzaj);
    QCOMPARE(Trgovina::bajtovi(stranac), QByteArray("druga slika"));
    QVERIFY(t.g->statusi.contains(kSpajam));
    QCOMPARE(t.g->statusi.last(), u"  "_qs);
    // The icon upload closes its FTP session, whereas logo() finds the count at 1 after its own
    // upload.
    QCOMPARE(t.g->DalijeSpojenFTP, 0);
    QCOMPARE(t.g->ProgressBar->value(), 0);
    QVERIFY(p.f->cxPostaviSliku->isEnabled());
}

void TstTvrtka::ikonaGreska_data()
{
    QTest::addColumn<QString>("naziv");      // typed over Facebook's name; empty: left as it is
    QTest::addColumn<QString>("slucaj");
    QTest::addColumn<QString>("poruka");     // the message's first line; %P = the FTP port
    QTest::addColumn<bool>("spajanje");
    // The derived name would be empty, so the refusal comes before any connection.
    QTest::newRow("name of punctuation only")
        << u"???"_qs << QString()
        << u"Ikona dobiva ime po nazivu mreže. Upišite naziv koji ima barem jedno slovo ili broj."_qs << false;
    QTest::newRow("no folder on the server") << QString() << u"bez mape"_qs
                                             << u"Mapa „/img/“ na FTP serveru nije dostupna:"_qs << true;
    QTest::newRow("upload refused") << QString() << u"odbijeno"_qs
                                    << u"Slanje slike „facebook.png“ na FTP server nije uspjelo:"_qs << true;
    QTest::newRow("FTP server down") << QString() << u"bez servera"_qs
                                     << u"FTP poslužitelj 127.0.0.1 nije dostupan na vratima %P."_qs << true;
}

void TstTvrtka::ikonaGreska()
{
    QFETCH(QString, naziv);
    QFETCH(QString, slucaj);
    QFETCH(QString, poruka);
    QFETCH(bool, spajanje);
    TrgovinaSGlavnom t;
    if (slucaj == u"bez mape"_qs) QVERIFY(QDir(t.naWebu(u"img"_qs)).removeRecursively());
    // A folder in place of facebook.png, the name built from "Facebook" and "f.png", makes the
    // server refuse the file.
    if (slucaj == u"odbijeno"_qs) QVERIFY(QDir().mkpath(t.naWebu(u"img/facebook.png"_qs)));
    poruka.replace(u"%P"_qs, QString::number(t.ftp.port()));
    if (slucaj == u"bez servera"_qs) t.ftp.stop();
    const QString izabrana = Trgovina::datoteka(t.izvor + u"/f.png"_qs, "ikona");
    Prozor p(t);
    p.odaberiMrezu(u"Facebook"_qs);
    if (!naziv.isEmpty()) p.upisi(p.f->MrezaNaziv, naziv);
    p.izbori = {izabrana};
    p.f->cxPostaviSliku->click();

    QCOMPARE(t.g->upozorenja.size(), 1);
    QCOMPARE(t.g->upozorenja.first().section(u'\n', 0, 0), poruka);
    // Found by Id, because the name is the field that one of the rows types over.
    QCOMPARE(t.red(u"SELECT Naziv, Icon FROM SocialNetworks WHERE Id = 1"_qs),
             (QVariantList{u"Facebook"_qs, u"facebook.png"_qs}));
    // The row stays in edit, with what was typed.
    QCOMPARE(t.g->FData2->SocialNetworks->state(), db::Dataset::State::Edit);
    QCOMPARE(p.f->MrezaNaziv->text(), naziv.isEmpty() ? u"Facebook"_qs : naziv);
    QCOMPARE(p.f->MrezaIcon->text(), u"facebook.png"_qs);
    QCOMPARE(t.g->statusi.contains(kSpajam), spajanje);
    if (spajanje) QCOMPARE(t.g->statusi.last(), u"  "_qs);
    QCOMPARE(t.g->DalijeSpojenFTP, 0);
    QVERIFY(!p.f->radi());
    QVERIFY(p.f->cxPostaviSliku->isEnabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TstTvrtka::obrisi_data()
{
    QTest::addColumn<bool>("prazno");
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<QStringList>("ostaje");
    // Yes is queued here too, but with nothing to delete no question may be asked.
    QTest::newRow("empty list") << true << true << QStringList();
    QTest::newRow("no") << false << false << QStringList{u"Facebook"_qs, u"Instagram"_qs, u"YouTube"_qs};
    QTest::newRow("yes") << false << true << QStringList{u"Facebook"_qs, u"YouTube"_qs};
}

void TstTvrtka::obrisi()
{
    QFETCH(bool, prazno);
    QFETCH(bool, odgovor);
    QFETCH(QStringList, ostaje);
    Trgovina t;
    if (prazno) t.execute(u"DELETE FROM SocialNetworks"_qs);
    // Closed first, so the list can be filled only if opening the window opens the table.
    t.k.podaci2()->SocialNetworks->close();
    Prozor p(t);
    if (!prazno) p.odaberiMrezu(u"Instagram"_qs);
    // Has to be running before the delete button is clicked, since that click does not return
    // until the question is answered.
    Odgovori o;
    o.odgovori = {odgovor};
    p.stranica(p.f->cxMreze);
    p.f->cxObrisi->click();
    QCOMPARE(o.tekstovi, prazno ? QStringList() : QStringList{u"Oprez! Želite li obrisati odabrane stavke?"_qs});
    if (!prazno) QCOMPARE(o.ikone, QList<QMessageBox::Icon>{QMessageBox::Warning});
    QCOMPARE(t.mreze(), ostaje);
    QCOMPARE(p.f->cxMreze->model()->rowCount(), ostaje.size());
    QCOMPARE(t.k.upozorenja, QStringList());
}

void TstTvrtka::spremi()
{
    Trgovina t;
    Prozor p(t);
    // Some fields are confirmed with Enter and some are not; one click on save has to write both
    // kinds, in both tables.
    p.upisi(p.f->Naziv, u"Nova Tvrtka j.d.o.o."_qs);
    p.upisi(p.nadji<QLineEdit>("Email3"), u"racuni@nova.example"_qs);
    p.upisi(p.nadji<QLineEdit>("IBAN"), u"HR0000000000000000001"_qs, false);
    p.upisi(p.nadji<QPlainTextEdit>("IspisFooter"), u"Hvala na kupnji!"_qs, false);
    p.odaberiMrezu(u"YouTube"_qs);
    p.upisi(p.nadji<QLineEdit>("MrezaUrl"), u"https://www.youtube.com/@nova"_qs);
    p.nadji<QCheckBox>("MrezaActive")->click();
    p.f->cxSpremi->click();

    QCOMPARE(t.k.upozorenja, QStringList());
    // Mjesto was not typed into, so its demo value "Zagreb" shows that saving leaves other columns
    // alone.
    QCOMPARE(t.red(u"SELECT Naziv, Email3, IBAN, IspisFooter, Mjesto FROM Tvrtka"_qs),
             (QVariantList{u"Nova Tvrtka j.d.o.o."_qs, u"racuni@nova.example"_qs, u"HR0000000000000000001"_qs,
                           u"Hvala na kupnji!"_qs, u"Zagreb"_qs}));
    QCOMPARE(t.red(u"SELECT Url, Active FROM SocialNetworks WHERE Naziv = 'YouTube'"_qs),
             (QVariantList{u"https://www.youtube.com/@nova"_qs, u"1"_qs}));
    QVERIFY(!t.k.podaci()->Tvrtka->isEditing());
    QVERIFY(!t.k.podaci2()->SocialNetworks->isEditing());
    QVERIFY(p.f->isVisible());

    // A new network.
    p.f->cxDodaj->click();
    QCOMPARE(QApplication::focusWidget(), p.f->MrezaNaziv);
    p.upisi(p.f->MrezaNaziv, u"TikTok"_qs);
    p.upisi(p.nadji<QLineEdit>("MrezaUrl"), u"https://www.tiktok.com/@nova"_qs, false);
    p.f->cxSpremi->click();
    QCOMPARE(t.k.upozorenja, QStringList());
    // The list is sorted by Id, so the new network is expected at the end.
    QCOMPARE(t.mreze(), (QStringList{u"Facebook"_qs, u"Instagram"_qs, u"YouTube"_qs, u"TikTok"_qs}));
    QCOMPARE(t.red(u"SELECT Url FROM SocialNetworks WHERE Naziv = 'TikTok'"_qs),
             QVariantList{u"https://www.tiktok.com/@nova"_qs});
    QCOMPARE(p.f->cxMreze->model()->rowCount(), 4);
}

void TstTvrtka::zatvaranje_data()
{
    QTest::addColumn<QString>("nacin");
    QTest::newRow("Zatvori") << u"Zatvori"_qs;
    QTest::newRow("Esc") << u"Esc"_qs;
    QTest::newRow("window closed") << u"close"_qs;
}

void TstTvrtka::zatvaranje()
{
    QFETCH(QString, nacin);
    Trgovina t;
    Prozor p(t);
    p.upisi(p.f->Naziv, u"Neće se spremiti"_qs);
    p.odaberiMrezu(u"Instagram"_qs);
    p.upisi(p.nadji<QLineEdit>("MrezaUrl"), u"https://neće.example"_qs);
    // The datasets belong to the context and not to the window, so these references can still be
    // used after it closes.
    db::Dataset& tvrtka = *t.k.podaci()->Tvrtka;
    db::Dataset& mreze = *t.k.podaci2()->SocialNetworks;
    // Both edits must really be pending here, or the checks after closing would prove nothing.
    QVERIFY(tvrtka.isEditing());
    QVERIFY(mreze.isEditing());
    if (nacin == u"Zatvori"_qs) p.f->cxZatvori->click();
    else if (nacin == u"Esc"_qs) QTest::keyClick(p.f->MrezaNaziv, Qt::Key_Escape);
    else p.f->close();

    QVERIFY(!p.f->isVisible());
    // Each way of closing has to cancel both edits, so the datasets return to Browse and show the
    // stored values again.
    QCOMPARE(tvrtka.state(), db::Dataset::State::Browse);
    QCOMPARE(mreze.state(), db::Dataset::State::Browse);
    QCOMPARE(tvrtka.value(u"Naziv"_qs).toString(), kDemoNaziv);
    // The current row is still Instagram, so this reads the address that was typed over.
    QCOMPARE(mreze.value(u"Url"_qs).toString(), u"https://www.instagram.com/demo.example"_qs);
    // Nothing is left for a later save to write.
    db::Dataset::postAll({&tvrtka, &mreze});
    QCOMPARE(t.red(u"SELECT Naziv FROM Tvrtka"_qs), QVariantList{kDemoNaziv});
    QCOMPARE(t.red(u"SELECT Url FROM SocialNetworks WHERE Naziv = 'Instagram'"_qs),
             QVariantList{u"https://www.instagram.com/demo.example"_qs});
    QCOMPARE(t.k.upozorenja, QStringList());
}

// Supplies main() with a QApplication. The class is declared in a source file, so its moc output
// has to be included below it.
QTEST_MAIN(TstTvrtka)
#include "tst_tvrtka.moc"
