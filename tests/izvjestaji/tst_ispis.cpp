/*
 * Checks article reports from the SQL that selects their rows up to the preview window, its
 * exports and the template editor. The tests that need a shop build a fresh Trgovina and run a
 * command by name, while the others hand HTML straight to a preview window. Such a command blocks
 * while its modal window is open, so uModalu reads and closes the window from a timer and the
 * captured results are compared after the command returns. Expected report content comes from
 * plain SQL on the same database, so a wrong selection or category walk shows up as a difference.
 */
#include "common/Lozinka.h"
#include "data/Data.h"
#include "data/Ispisi.h"
#include "db/Connection.h"
#include "embedded/EmbeddedShop.h"
#include "izvjestaji/Izvjestaji.h"
#include "izvjestaji/Pregled.h"
#include "izvjestaji/Predlozak.h"
#include "izvjestaji/Urednik.h"
#include "shell/Prijava.h"
#include "support/DataShop.h"
#include "support/TestKontekst.h"
#include "tablice/Tablica.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kAdmin = u"admin"_qs;
const QString kLozinka = u"Ispis-lozinka-1"_qs;
// Holds quotes, angle brackets and an ampersand, so it reads correctly in a report only if it was
// escaped when put into the HTML.
const QString kPosebni = u"Kabel \"HDMI\" <&> 2m"_qs;
// Name of an article that meets neither report's condition, so it must be absent from both.
const QString kNaZalihi = u"Uvijek na zalihi i aktivan"_qs;

// The demo shop in a temporary file, the test context logged in to it with the Print menu
// plugged in, and its program folder holding the shipped templates.
struct Trgovina {
    // The templates are copied, so a test can delete or overwrite one without touching the shipped
    // folder. The path is joined with no separator, so k.aplikacija has to end with one. Inside
    // the callback k is the parameter, not the member being built.
    TestKontekst k{PostavkeKonteksta{.lozinka = kLozinka, .korisnik = kAdmin, .prikljuci = [](TestKontekst& k) {
                                         izvjestaji::prikljuci(k);
                                         for (const QString& ime :
                                              QDir(QStringLiteral(PREDLOSCI_DIR)).entryList({u"*.html"_qs}, QDir::Files))
                                             QFile::copy(QStringLiteral(PREDLOSCI_DIR) + u'/' + ime, k.aplikacija + ime);
                                     }}};
    // Has to stay below k: members are initialised in the order they are declared, and this one
    // refers to a part of k.
    QTemporaryDir& dir = k.dir;

    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return k.scalar(sql, v); }
    void execute(const QString& sql, const QVariantList& v = {}) { k.execute(sql, v); }
    QStringList tekstovi(const QString& sql)
    {
        // Takes a one-column result as strings; a NULL becomes an empty string.
        QStringList out;
        for (const QVariant& v : k.stupac(sql)) out << v.toString();
        return out;
    }
};

// Runs `naredba`; the first modal window of type W it opens gets `u` and is then closed.
// Returns whether such a window opened.
template <class W>
bool uModalu(const std::function<void()>& naredba, const std::function<void(W*)>& u)
{
    bool otvoren = false;
    // The timer fires inside the event loop that the modal window runs while `naredba` is blocked.
    // The captured locals stay alive because this function can't return before the command does.
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        // A window of another type is left open, so a command that shows one blocks here until
        // something else closes it. The cast accepts subclasses, so W = QDialog matches any
        // dialog.
        if (!w || w->property("tstObraden").toBool()) return;
        // The mark is set before `u` runs and stays on the window, so a later tick that still
        // finds the same window doesn't handle it twice.
        w->setProperty("tstObraden", true);
        otvoren = true;
        u(w);
        // Closing comes after `u`, so whatever the caller wants from the window has to be read
        // inside `u`.
        w->reject();
    });
    t.start();
    naredba();
    t.stop();
    return otvoren;
}

// The text of a PDF file as poppler's pdftotext reads it.
QString tekstPdfa(const QString& pdf)
{
    QProcess p;
    // The final dash sends the text to standard output instead of a file next to the PDF.
    p.start(u"pdftotext"_qs, {u"-enc"_qs, u"UTF-8"_qs, pdf, u"-"_qs});
    // QVERIFY returns without a value and can't be used in a function that returns a string, so a
    // missing tool, a timeout of 30 seconds or an error code ends the whole run.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) qFatal("pdftotext: %s", p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Trims each line and collapses runs of spaces, so column padding in PDF text doesn't matter.
// Empty lines stay in the list as empty strings.
QStringList redci(const QString& tekst)
{
    QStringList out;
    for (const QString& r : tekst.split(u'\n')) out << r.simplified();
    return out;
}

// A long report: `n` numbered paragraphs, the last one saying `kraj`.
QString dugacak(int n, const QString& kraj)
{
    // The numbered paragraphs stop at n - 1: dugacak(300, kraj) gives "Redak 1" to "Redak 299" and
    // then `kraj`. That last text goes in unescaped, so it may carry markup.
    QString html = u"<html><body>"_qs;
    for (int i = 1; i < n; ++i) html += u"<p>Redak %1</p>"_qs.arg(i);
    return html + u"<p>"_qs + kraj + u"</p></body></html>"_qs;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name.
class TstIspis : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests and moves the standard settings and data locations to test ones,
    // so the user's own files are not used.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void upit_data();
    void upit();
    void stablo_data();
    void stablo();
    void ispisArtikala_data();
    void ispisArtikala();
    void nemaPredloska();
    void escZatvara_data();
    void escZatvara();
    void izvozNaAlatima_data();
    void izvozNaAlatima();
    void traziSkaceNaStranicu();
    void slikeStranica();
    void tablica();
    void urediIspis();
};

void TstIspis::upit_data()
{
    QTest::addColumn<db::Backend>("backend");
    QTest::addColumn<data::IspisArtikala>("vrsta");
    QTest::addColumn<QString>("sql");
    // A zero price counts as inactive even when Status is not 0, and rows with a non-zero
    // Varijanta are left out. The lower-case aliases become the keys that stablo checks in the
    // article maps.
    QTest::newRow("ugrađena: neaktivni")
        << db::Backend::Sqlite << data::IspisArtikala::Neaktivni
        << u"SELECT sifra, artikl, PriceMP AS pricemp, Skladiste AS skladiste, Status AS status FROM \"Artikli\" "
           "WHERE PodKateId = :kateid AND (Status = 0 OR PriceMP = 0) AND Varijanta = 0 ORDER BY id"_qs;
    // This dialect puts the table in brackets behind its schema. Negative stock is listed along
    // with zero, and Varijanta is not looked at.
    QTest::newRow("SQL Server: nema na skladištu")
        << db::Backend::SqlServer << data::IspisArtikala::NemaNaSkladistu
        << u"SELECT sifra, artikl, PriceMP AS pricemp, Skladiste AS skladiste, Status AS status FROM dbo.[Artikli] "
           "WHERE PodKateId = :kateid AND Skladiste <= 0 ORDER BY id"_qs;
}

void TstIspis::upit()
{
    QFETCH(db::Backend, backend);
    QFETCH(data::IspisArtikala, vrsta);
    QFETCH(QString, sql);
    // The whole text is compared and no database is opened, so even a changed space in the
    // generated SQL fails here.
    QCOMPARE(data::upitIspisaArtikala(db::Dialect::of(backend), vrsta), sql);
}

void TstIspis::stablo_data()
{
    QTest::addColumn<db::Backend>("backend");
    for (const auto& [backend, naziv] : kObjeBaze) QTest::addRow("%s", naziv) << backend;
}

// The walk on both databases: every category reached from the root once, parents before their
// subcategories, siblings in the list's order; a category without a parent is left out.
void TstIspis::stablo()
{
    QFETCH(db::Backend, backend);
    DataShop s(backend);
    // The parent id matches no category, so the walk from the root can't reach this row. That is
    // the one missing from the expected count below.
    s.uBazu(u"INSERT INTO Kategorije (PodkateId, KateNaziv, DispOrd) VALUES (987654, 'Bez roditelja', 1)"_qs);
    // Picks a category that has a parent, to query its articles at the end.
    const qint64 list = s.izBaze(u"SELECT MIN(KateId) FROM Kategorije WHERE PodkateId <> 0"_qs).toLongLong();
    // The lowest id is changed because the report query sorts by id, which makes this the first
    // article returned. Status 0 and Varijanta 0 make it match the inactive condition.
    s.uBazu(u"UPDATE Artikli SET Status = 0, Varijanta = 0, artikl = ? WHERE id = (SELECT MIN(id) FROM Artikli WHERE PodKateId = ?)"_qs,
            {kPosebni, list});

    const QList<data::RedakKategorije> stablo = data::stabloKategorija(s.data.Baza);
    QCOMPARE(stablo.size(), s.izBaze(u"SELECT COUNT(*) FROM Kategorije"_qs).toInt() - 1);
    // Both maps are filled at the end of each pass, so finding a parent in them proves that it
    // came earlier in the list.
    QHash<qint64, int> mjesto;
    QHash<qint64, QVariantMap> poId;
    for (int i = 0; i < stablo.size(); ++i) {
        const QVariantMap& k = stablo.at(i);
        const qint64 id = k.value(u"KateId"_qs).toLongLong();
        // RecId counts from 1 in walk order: the row at index 0 has RecId 1.
        QCOMPARE(k.value(u"RecId"_qs).toInt(), i + 1);
        QVERIFY(k.value(u"KateNaziv"_qs).toString() != u"Bez roditelja"_qs);
        QVERIFY2(!mjesto.contains(id), qPrintable(QString::number(id)));
        const qint64 roditelj = k.value(u"PodkateId"_qs).toLongLong();
        // Parent id 0 marks a top category, at level 0; any other row must be exactly one level
        // below its parent.
        if (roditelj == 0) {
            QCOMPARE(k.value(u"Razina"_qs).toInt(), 0);
        } else {
            QVERIFY(mjesto.contains(roditelj));
            QCOMPARE(k.value(u"Razina"_qs).toInt(), poId[roditelj].value(u"Razina"_qs).toInt() + 1);
        }
        // The flag is compared with a direct count in the database, not with the rows of the walk
        // itself.
        const bool ima = s.izBaze(u"SELECT COUNT(*) FROM Kategorije WHERE PodkateId = ?"_qs, {id}).toInt() > 0;
        QCOMPARE(k.value(u"ImaPodkategorije"_qs).toBool(), ima);
        mjesto[id] = i;
        poId[id] = k;
    }
    // Siblings follow DispOrd.
    const db::ResultSet vrh = s.data.Baza.query(u"SELECT KateId FROM Kategorije WHERE PodkateId = 0 ORDER BY DispOrd, KateNaziv"_qs);
    // Comparing neighbours is enough to prove the order of the whole list. Only the top categories
    // are checked this way, with KateNaziv deciding between equal DispOrd values.
    for (int r = 1; r < vrh.size(); ++r) QVERIFY(mjesto[vrh.value(r - 1, 0).toLongLong()] < mjesto[vrh.value(r, 0).toLongLong()]);

    const QList<QVariantMap> artikli = data::artikliZaIspis(s.data.Baza, data::IspisArtikala::Neaktivni, list);
    QVERIFY(!artikli.isEmpty());
    QCOMPARE(artikli.first().value(u"artikl"_qs).toString(), kPosebni);
    // A QVariantMap keeps its keys sorted, so the expected names are alphabetical and not in
    // SELECT order.
    QCOMPARE(QStringList(artikli.first().keys()),
             (QStringList{u"artikl"_qs, u"pricemp"_qs, u"sifra"_qs, u"skladiste"_qs, u"status"_qs}));
}

void TstIspis::ispisArtikala_data()
{
    QTest::addColumn<QString>("naredba");
    QTest::addColumn<QString>("uvjet");   // the plain query's WHERE
    QTest::addColumn<QString>("naslov");
    QTest::addColumn<double>("skladiste");   // of the article whose row is read
    QTest::addColumn<QString>("kolicina");   // as the row shows it
    QTest::newRow("neaktivni") << u"IspisNeaktivnih"_qs << u"(Status = 0 OR PriceMP = 0) AND Varijanta = 0"_qs
                               << u"Neaktivni artikli"_qs << 18.0 << u"18"_qs;
    // Stock of -3 meets the condition and also shows that the minus sign is kept.
    QTest::newRow("nema na skladištu") << u"IspisNemaSkladista"_qs << u"Skladiste <= 0"_qs
                                       << u"Artikli kojih nema na skladištu"_qs << -3.0 << u"-3"_qs;
}

// The command from the Print menu: its preview holds the categories and articles a plain query
// names, each article with its price, its stock as a whole number and its state in words, and
// its PDF says the same.
void TstIspis::ispisArtikala()
{
    QFETCH(QString, naredba);
    QFETCH(QString, uvjet);
    QFETCH(QString, naslov);
    QFETCH(double, skladiste);
    QFETCH(QString, kolicina);
    Trgovina t;
    // The two lowest ids play opposite parts: the first is made to match both reports, the second
    // to match neither.
    const qint64 prvi = t.scalar(u"SELECT MIN(id) FROM Artikli WHERE Varijanta = 0"_qs).toLongLong();
    const qint64 drugi = t.scalar(u"SELECT MIN(id) FROM Artikli WHERE Varijanta = 0 AND id > ?"_qs, {prvi}).toLongLong();
    // Status 0 satisfies the first report and the row's stock of -3 the second. The price needs
    // both a thousands separator and padded decimals: 1234.5 must read 1.234,50.
    t.execute(u"UPDATE Artikli SET artikl = ?, Status = 0, PriceMP = 1234.5, Skladiste = ? WHERE id = ?"_qs,
              {kPosebni, skladiste, prvi});
    t.execute(u"UPDATE Artikli SET artikl = ?, Status = 1, PriceMP = 10, Skladiste = 5 WHERE id = ?"_qs, {kNaZalihi, drugi});
    // The last top category and its subcategories have nothing to list.
    t.execute(u"UPDATE Artikli SET Status = 1, PriceMP = 5, Skladiste = 10 WHERE id <> ? AND PodKateId IN ("
              "WITH RECURSIVE dolje(id) AS (SELECT MAX(KateId) FROM Kategorije WHERE PodkateId = 0 "
              "UNION SELECT k.KateId FROM Kategorije k JOIN dolje ON k.PodkateId = dolje.id) SELECT id FROM dolje)"_qs,
              {prvi});

    const QStringList artikli = t.tekstovi(u"SELECT artikl FROM Artikli WHERE "_qs + uvjet);
    // Climbs from the categories of the matching articles to the top, since a heading is expected
    // for every ancestor too. UNION drops ids already seen, so a shared parent is followed once.
    const QStringList kategorije = t.tekstovi(
        u"WITH RECURSIVE gore(id) AS (SELECT PodKateId FROM Artikli WHERE "_qs + uvjet
        + u" UNION SELECT k.PodkateId FROM Kategorije k JOIN gore ON k.KateId = gore.id) "
          "SELECT KateNaziv FROM Kategorije WHERE KateId IN (SELECT id FROM gore)"_qs);
    // The complement: categories with no matching article anywhere below them, which must not get
    // a heading.
    const QStringList ostale = t.tekstovi(
        u"WITH RECURSIVE gore(id) AS (SELECT PodKateId FROM Artikli WHERE "_qs + uvjet
        + u" UNION SELECT k.PodkateId FROM Kategorije k JOIN gore ON k.KateId = gore.id) "
          "SELECT KateNaziv FROM Kategorije WHERE KateId NOT IN (SELECT id FROM gore)"_qs);
    QVERIFY(artikli.contains(kPosebni));
    QVERIFY(!artikli.contains(kNaZalihi));
    // With an empty list the loop that looks for unwanted headings would pass without checking
    // anything.
    QVERIFY(!ostale.isEmpty());
    const QString kategorijaPosebnog = t.scalar(
        u"SELECT k.KateNaziv FROM Artikli a JOIN Kategorije k ON k.KateId = a.PodKateId WHERE a.id = ?"_qs, {prvi}).toString();
    // The inner join gives no row when the article sits directly in a top category; the check
    // below stops the test then, because the heading order needs two levels.
    const QString roditeljPosebnog = t.scalar(
        u"SELECT p.KateNaziv FROM Artikli a JOIN Kategorije k ON k.KateId = a.PodKateId JOIN Kategorije p ON p.KateId = k.PodkateId "
        "WHERE a.id = ?"_qs, {prvi}).toString();
    QVERIFY(!roditeljPosebnog.isEmpty());

    // The company logo goes in as a picture.
    const QString logo = t.dir.filePath(u"moj logo.png"_qs);
    QImage crveno(8, 8, QImage::Format_RGB32);
    crveno.fill(Qt::red);
    QVERIFY(crveno.save(logo));
    t.k.RepLogo = logo;

    const QString pdf = t.dir.filePath(u"ispis.pdf"_qs);
    QString tekstPregleda;
    QString naslovProzora;
    QString htmlPregleda;
    // The window's text, title, HTML and PDF are all taken while it is open, because uModalu
    // closes it right after the callback.
    const bool otvoren = uModalu<izvjestaji::TFPregled>([&] { t.k.izvrsiNaredbu(naredba); },
                                                       [&](izvjestaji::TFPregled* p) {
                                                           tekstPregleda = p->dokument()->toPlainText();
                                                           naslovProzora = p->windowTitle();
                                                           htmlPregleda = p->dokument()->toHtml();
                                                           p->izveziPdf(pdf);
                                                       });
    // If no preview opened, the collected warnings become the failure message and tell why.
    QVERIFY2(otvoren, qPrintable(t.k.upozorenja.join(u'|')));
    QVERIFY(t.k.upozorenja.isEmpty());
    QCOMPARE(naslovProzora, u"Pregled ispisa - "_qs + naslov);
    QVERIFY(htmlPregleda.contains(u"<img src=\""_qs + QUrl::fromLocalFile(logo).toString() + u"\" height=\"48\""_qs));
    // The article's row, a cell a line: code, name, price, stock, state.
    const QStringList retci = redci(tekstPregleda);
    const int red = retci.indexOf(kPosebni);
    // Index 0 is not enough: the code cell comes before the name in the row.
    QVERIFY(red > 0);
    QCOMPARE(retci.mid(red + 1, 3), (QStringList{u"1.234,50"_qs, kolicina, u"Artikl nije aktivan"_qs}));

    // The preview puts each cell on its own line, while the PDF text can put a row on one line or
    // wrap a name. Article names are therefore searched in the joined text, but headings must be
    // whole lines.
    for (const QString& izvor : {tekstPregleda, tekstPdfa(pdf)}) {
        const QStringList r = redci(izvor);
        const QString sve = r.join(u' ');
        QVERIFY(r.contains(naslov));
        for (const QString& a : artikli) QVERIFY2(sve.contains(a.simplified()), qPrintable(a));
        QVERIFY(!sve.contains(kNaZalihi));
        QVERIFY(sve.contains(u"1.234,50"_qs));
        QVERIFY(sve.contains(u"Artikl nije aktivan"_qs));
        // Stock must not be formatted like a price: 18 may not appear as 18,00, nor -3 as -3,00.
        QVERIFY(!sve.contains(kolicina + u",00"_qs));
        for (const QString& k : kategorije) QVERIFY2(r.contains(k), qPrintable(k));
        // This compares whole lines, so a category name that merely occurs inside an article's
        // name doesn't count as a heading.
        for (const QString& k : ostale) QVERIFY2(!r.contains(k), qPrintable(k));
        // The parent's heading, then its subcategory's, then the article.
        const int iRoditelj = r.indexOf(roditeljPosebnog);
        // The search starts below the parent's heading, so an earlier line with the same text is
        // not taken for the subcategory.
        const int iKategorija = r.indexOf(kategorijaPosebnog, iRoditelj + 1);
        QVERIFY(iRoditelj >= 0);
        QVERIFY(iKategorija > iRoditelj);
        // A list search by regular expression must match the whole line, hence the wildcards
        // around the name for PDF lines that hold the other cells too. The name is escaped so that
        // it is matched literally.
        QVERIFY(r.indexOf(QRegularExpression(u".*"_qs + QRegularExpression::escape(kPosebni) + u".*"_qs), iKategorija) > iKategorija);
    }
}

void TstIspis::nemaPredloska()
{
    Trgovina t;
    QVERIFY(QFile::remove(t.k.aplikacija + u"artikli.html"_qs));
    // Asking for any QDialog shows that the command opens neither a preview nor another dialog
    // when its template is missing.
    const bool otvoren = uModalu<QDialog>([&] { t.k.izvrsiNaredbu(u"IspisNeaktivnih"_qs); }, [](QDialog*) {});
    QVERIFY(!otvoren);
    // Exactly one warning is expected, naming both the file and the folder searched.
    QCOMPARE(t.k.upozorenja,
             QStringList{u"Predložak ispisa \"artikli.html\" nije pronađen.\nTraži se u mapi programa: "_qs + t.k.aplikacija});
}

void TstIspis::escZatvara_data()
{
    // Object name of the child widget that gets the focus.
    QTest::addColumn<QString>("fokus");
    QTest::newRow("on the pages") << u"Pregled"_qs;
    QTest::newRow("in the search box") << u"TraziTekst"_qs;
}

// Esc closes the preview wherever the focus is in it.
void TstIspis::escZatvara()
{
    QFETCH(QString, fokus);
    izvjestaji::TFPregled p(dugacak(60, u"kraj"_qs), u"Esc"_qs);
    p.show();
    // Focus can be given only in an active window, so this wait has to come first.
    QVERIFY(QTest::qWaitForWindowActive(&p));
    auto* w = p.findChild<QWidget*>(fokus);
    QVERIFY(w);
    w->setFocus();
    // The pages widget may pass the focus on to a widget inside it, so a focused descendant counts
    // as well.
    QTRY_VERIFY(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
    // The key goes to the widget that really holds the focus, so Esc has to get from there to the
    // dialog as it would for a user.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!p.isVisible());
    QCOMPARE(p.result(), int(QDialog::Rejected));
}

void TstIspis::izvozNaAlatima_data()
{
    QTest::addColumn<int>("sirina");   // 0: the size the preview opens with
    QTest::addColumn<bool>("sveStane");
    QTest::newRow("as it opens") << 0 << true;
    QTest::newRow("a narrow window") << 560 << false;
}

// The exports are on the preview's toolbars, not in an overflow behind them: at the size the
// preview opens with every command shows, and in a narrow window the exports still do.
void TstIspis::izvozNaAlatima()
{
    QFETCH(int, sirina);
    QFETCH(bool, sveStane);
    izvjestaji::TFPregled p(u"<p>Izvještaj</p>"_qs, u"Alati"_qs);
    if (sirina > 0) p.resize(sirina, p.height());
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    const QList<QToolBar*> trake = p.findChildren<QToolBar*>();
    QVERIFY(!trake.isEmpty());
    // An action pushed into the overflow can have a button that is hidden or lies outside the bar,
    // so both are tested. The button's geometry is in the toolbar's coordinates, the same as
    // rect().
    auto vidljiva = [&](QAction* a) {
        for (QToolBar* t : trake)
            if (const QWidget* w = t->widgetForAction(a)) return w->isVisible() && t->rect().contains(w->geometry());
        return false;
    };
    for (const char* ime : {"IzvozPdf", "IzvozTablice"}) {
        auto* a = p.findChild<QAction*>(QLatin1String(ime));
        QVERIFY2(a, ime);
        // Retried because the toolbars may finish their layout only after more events are
        // processed.
        QTRY_VERIFY2(vidljiva(a), ime);
    }
    // In the narrow window other commands may overflow; only the two exports must stay visible.
    if (!sveStane) return;
    for (QToolBar* t : trake)
        for (QAction* a : t->actions())
            if (!a->isSeparator()) QVERIFY2(vidljiva(a), qPrintable(a->objectName()));
}

void TstIspis::traziSkaceNaStranicu()
{
    // The searched word is bold inside an otherwise plain paragraph and sits at the very end, so
    // finding it has to change the page.
    izvjestaji::TFPregled p(dugacak(300, u"Traženi <b>završni</b> redak"_qs), u"Dugačak"_qs);
    const int stranica = p.pregled()->pageCount();
    QVERIFY(stranica > 3);
    QCOMPARE(p.trenutnaStranica(), 1);
    QCOMPARE(p.trazi(u"završni"_qs), 1);
    // trazi returns the number of matches and also moves the view, here from page 1 to the last.
    QCOMPARE(p.trenutnaStranica(), stranica);
    // The mark is in the document: the found word's background.
    QTextCursor c = p.dokument()->find(u"završni"_qs);
    QVERIFY(!c.isNull());
    QCOMPARE(c.charFormat().background().color(), QColor(255, 235, 0));
    QCOMPARE(p.trazi(u"Redak 29"_qs), 11);   // "Redak 29", "Redak 290" ... "Redak 299"
    // With several matches the view goes to the first one, so the search also jumps backwards.
    QCOMPARE(p.trenutnaStranica(), 1);
    QCOMPARE(p.trazi(u"nema ga nigdje"_qs), 0);
    // After the later searches, the last with no match, the word marked first has no background
    // left.
    QVERIFY(p.dokument()->find(u"završni"_qs).charFormat().background().style() == Qt::NoBrush);
}

void TstIspis::slikeStranica()
{
    QTemporaryDir dir;
    izvjestaji::TFPregled p(dugacak(80, u"kraj"_qs), u"Slike"_qs);
    const int stranica = p.pregled()->pageCount();
    QVERIFY(stranica >= 2);
    // The second argument is the resolution in dots per inch: at 100, an A4 page 210 mm wide comes
    // to some 830 pixels.
    const QStringList png = p.izveziSlike(dir.filePath(u"izvjestaj.png"_qs), 100);
    QCOMPARE(png.size(), stranica);
    // With several pages the number goes before the suffix, counted from 1.
    QCOMPARE(png.first(), dir.filePath(u"izvjestaj-1.png"_qs));
    const QImage prva(png.first());
    QCOMPARE(prva.size(), QPageSize(QPageSize::A4).sizePixels(100));
    // Something is painted on the white page.
    bool tinta = false;
    // Stops at the first pixel darker than middle grey; a blank page would be scanned to the end
    // and fail.
    for (int y = 0; y < prva.height() && !tinta; ++y)
        for (int x = 0; x < prva.width() && !tinta; ++x) tinta = qGray(prva.pixel(x, y)) < 128;
    QVERIFY(tinta);

    izvjestaji::TFPregled jedna(u"<p>jedna stranica</p>"_qs, u"Jedna"_qs);
    const QString jpg = dir.filePath(u"jedna.jpg"_qs);
    // A single page keeps the given name with no number added.
    QCOMPARE(jedna.izveziSlike(jpg), QStringList{jpg});
    QCOMPARE(QImageReader(jpg).format(), QByteArray("jpeg"));

    try {
        // The folder doesn't exist, so the save has to throw. If it returns, QFAIL ends the test
        // as failed.
        jedna.izveziSlike(dir.filePath(u"nema/mape.png"_qs));
        QFAIL("written");
    } catch (const izvjestaji::Greska& e) {
        QVERIFY(e.poruka().startsWith(u"Datoteku \""_qs));
    }
}

void TstIspis::tablica()
{
    QTemporaryDir dir;
    // Covers a code with leading zeros, escaped characters, formatted numbers and an empty cell,
    // with a paragraph before and after the table.
    izvjestaji::TFPregled p(u"<p>Naslov</p><table><tr><td>00123</td><td>Kabel &lt;&amp;&gt;</td><td>1.234,50</td></tr>"
                            "<tr><td>A2</td><td></td><td>-3,00</td></tr></table><p>Kraj</p>"_qs,
                            u"Tablica"_qs);
    const QString xlsx = dir.filePath(u"ispis.xlsx"_qs);
    p.izveziTablicu(xlsx);
    auto c = tablice::otvori(xlsx);
    QList<QVariantList> procitano;
    int broj = 0;
    QVariantList celije;
    while (c->sljedeciRed(broj, celije)) procitano << celije;
    // One row for each paragraph and each table row: 1 + 2 + 1.
    QCOMPARE(procitano.size(), 4);
    QCOMPARE(procitano.at(0), QVariantList{u"Naslov"_qs});
    // The code must stay text, since as a number it would turn into 123.
    QCOMPARE(procitano.at(1).value(0).toString(), u"00123"_qs);
    QCOMPARE(procitano.at(1).value(1).toString(), u"Kabel <&>"_qs);
    // A cell in the report's number format is written as a real number: the point is dropped and
    // the comma becomes the decimal mark, so 1.234,50 gives 1234.5.
    QCOMPARE(procitano.at(1).value(2).typeId(), QMetaType::Double);
    QCOMPARE(procitano.at(1).value(2).toDouble(), 1234.5);
    // Still in the third column, so the empty cell before it kept its place.
    QCOMPARE(procitano.at(2).value(2).toDouble(), -3.0);
    QCOMPARE(procitano.at(3), QVariantList{u"Kraj"_qs});
}

// "Uredi ispis" opens the template of the last report, previews the edited text on that
// report's data and saves it.
void TstIspis::urediIspis()
{
    Trgovina t;
    const qint64 prvi = t.scalar(u"SELECT MIN(id) FROM Artikli WHERE Varijanta = 0"_qs).toLongLong();
    t.execute(u"UPDATE Artikli SET artikl = ?, Status = 0 WHERE id = ?"_qs, {kPosebni, prvi});
    // This name sorts before artikli.html, so the editor can't pass by simply selecting the first
    // template in the list.
    QFile::copy(t.k.aplikacija + u"artikli.html"_qs, t.k.aplikacija + u"aaa.html"_qs);
    // The report has to run first, because the editor opens on the template and data of the last
    // one.
    QVERIFY(uModalu<izvjestaji::TFPregled>([&] { t.k.izvrsiNaredbu(u"IspisNeaktivnih"_qs); }, [](auto*) {}));

    QString pregledano;
    bool spremljeno = false;
    const bool otvoren = uModalu<izvjestaji::TFUrediIspis>([&] { t.k.izvrsiNaredbu(u"GReport"_qs); },
                                                           [&](izvjestaji::TFUrediIspis* u) {
        auto* izbor = u->findChild<QComboBox*>(u"Predlozak"_qs);
        // A failed check in here leaves only the callback; uModalu still closes the editor, and
        // spremljeno stays false.
        QCOMPARE(izbor->currentText(), u"artikli.html"_qs);
        // The shipped templates and the copy.
        QCOMPARE(izbor->count(), QDir(QStringLiteral(PREDLOSCI_DIR)).entryList({u"*.html"_qs}, QDir::Files).size() + 1);
        auto* tekst = u->findChild<QPlainTextEdit*>(u"Tekst"_qs);
        QString s = tekst->toPlainText();
        // Without this text the replacement below would change nothing and the later checks would
        // have no edit to find.
        QVERIFY(s.contains(u"Naziv artikla"_qs));
        tekst->setPlainText(s.replace(u"Naziv artikla"_qs, u"Naziv artikla IZMJENA"_qs));
        // A second uModalu inside the first: the preview opens on top of the editor. It is clicked
        // before saving, so the text it shows comes from the edit box and not from the file.
        uModalu<izvjestaji::TFPregled>([&] { u->findChild<QPushButton*>(u"Pregled"_qs)->click(); },
                                       [&](izvjestaji::TFPregled* p) { pregledano = p->dokument()->toPlainText(); });
        u->findChild<QPushButton*>(u"Spremi"_qs)->click();
        // Read before the callback ends, because the reject() that follows in uModalu would
        // replace the accepted result.
        spremljeno = u->result() == QDialog::Accepted;
    });
    QVERIFY(otvoren);
    QVERIFY(spremljeno);
    QVERIFY(pregledano.contains(u"Naziv artikla IZMJENA"_qs));
    // The article's name shows that the edited template was filled with the report's data and not
    // shown bare.
    QVERIFY(pregledano.contains(kPosebni));
    // The saved text is read from the shop's own program folder, where the templates were copied.
    QFile f(t.k.aplikacija + u"artikli.html"_qs);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(f.readAll()).contains(u"Naziv artikla IZMJENA"_qs));
    QVERIFY(t.k.upozorenja.isEmpty());
}

// Creates the QApplication that the windows need and runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstIspis)
#include "tst_ispis.moc"
