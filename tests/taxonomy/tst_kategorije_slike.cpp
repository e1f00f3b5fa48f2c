// Pictures, colours, links and files of categories and departments, and the category's
// technical-data tab: names, uploads to the test web site, the colour pairs, the file
// rows, the group procedures on the embedded shop and on the SQL Server stand-in.
#include "catalog_detail/Slika.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "db/Dataset.h"
#include "db/StoredProc.h"
#include "support/KadSeOtvori.h"
#include "support/TdsServer.h"
#include "support/TestKontekst.h"
#include "support/WebTrgovina.h"
#include "taxonomy/KategorijeSlike.h"
#include "taxonomy/KategorijeTehSpec.h"
#include "ui/ColorPick.h"
#include "ui/Vezani.h"

#include <QDateTimeEdit>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace taxonomy;

namespace {

// Runs `fn` on each modal dialog of type T that opens, then closes it if still open.
// The open dialogs answer with the given files while it lives.
struct Izbori {
    // These members are initialised before the constructor body runs, so they hold the functions
    // that were in force earlier. The three accessors return references to shared function
    // objects: a replacement stays in force for whatever runs next until the destructor puts the
    // old one back.
    IzborDatoteke staraSlika = izborSlike(), staraDatoteka = izborDatoteke();
    std::function<QString()> staroSlucajno = KategorijaDatoteke::slucajniNiz();
    // The file name and the random string are captured by value, so the lambdas stay valid after
    // the arguments are gone. Both pickers answer with the same file whatever parent or title they
    // are asked with.
    Izbori(const QString& datoteka, const QString& slucajno = u"a1b2c3"_qs)
    {
        izborSlike() = [datoteka](QWidget*, const QString&) { return datoteka; };
        izborDatoteke() = [datoteka](QWidget*, const QString&) { return datoteka; };
        KategorijaDatoteke::slucajniNiz() = [slucajno] { return slucajno; };
    }
    // Restoring in the destructor also covers a test that leaves early, because QVERIFY and
    // QCOMPARE return from the function on failure.
    ~Izbori()
    {
        izborSlike() = staraSlika;
        izborDatoteke() = staraDatoteka;
        KategorijaDatoteke::slucajniNiz() = staroSlucajno;
    }
};

// A file that cannot be opened reads as empty. Comparing the result with non-empty expected bytes
// therefore also proves that the file exists.
QByteArray procitaj(const QString& datoteka)
{
    QFile f(datoteka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Missing parent folders are created first, and an existing file is truncated. Failure ends the
// whole program through qFatal, since a test that went on with missing input would report a
// misleading error.
void zapisi(const QString& datoteka, const QByteArray& sadrzaj)
{
    QDir().mkpath(QFileInfo(datoteka).absolutePath());
    QFile f(datoteka);
    if (!f.open(QIODevice::WriteOnly) || f.write(sadrzaj) != sadrzaj.size()) qFatal("cannot write %s", qPrintable(datoteka));
}

// The format is passed explicitly, so the extension in the name does not choose the encoding:
// "Slika.JPG" is written with PNG data. The 12 x 8 size is the one slike() later expects from the
// viewer's pixmap.
QString slika(const QString& datoteka, const QColor& boja, const char* format = "PNG")
{
    QImage s(12, 8, QImage::Format_RGB32);
    s.fill(boja);
    if (!s.save(datoteka, format)) qFatal("cannot save %s", qPrintable(datoteka));
    return datoteka;
}

// Categories and groups of the tests: department 9000, top category 9001 with the subcategories
// 9002 and 9003, another top category 9004 with 9005, and three technical-data groups.
const QStringList kPriprema{
    u"INSERT INTO KateLevel (Id, LevelNaziv, Active, DispOrd) VALUES (9000, 'Računala', 1, 1), (9010, 'Računala', 1, 2)"_qs,
    u"INSERT INTO Kategorije (KateId, PodkateId, KateNaziv, Active, KateLevel) VALUES "
    "(9001, 0, 'Računala i oprema', 1, 9000), (9002, 9001, 'Prijenosnici', 1, 9000), (9003, 9001, 'Stolna računala', 1, 9000), "
    "(9004, 0, 'Uređaji 9004', 1, 9000), (9005, 9004, 'Satovi 9005', 1, 9000)"_qs,
    u"INSERT INTO TehSpec (id, Naziv) VALUES (9101, 'Procesor'), (9102, 'Memorija'), (9103, 'Zaslon')"_qs,
};

void pripremi(db::Connection& c)
{
    for (const QString& s : kPriprema) c.execute(s);
}

// The row `id` of `ds`, read anew.
bool na(db::Dataset& ds, int id)
{
    // Rows changed by direct SQL are not seen by a dataset that is already open, hence the refresh
    // before the search. The result is false when no row has that key.
    if (ds.isOpen()) ds.refresh();
    else ds.open();
    return ds.locate(ds.keyField(), id);
}

// The groups of a category as "TehSpecId:Tag/Show/Filter" in group order.
template <class K>
QStringList grupe(K& k, int kateId)
{
    // Reads the table itself and not the grid's dataset, so it shows what was stored. A row with
    // Tag 1, Show 0 and Filter 1 for group 9101 gives "9101:1/0/1".
    QStringList out;
    const db::ResultSet rs = k.baza().query(
        u"SELECT TehSpecId, Tag, Show, Filter FROM TehSpecKate WHERE KateId = ? ORDER BY TehSpecId"_qs, {kateId});
    for (int r = 0; r < rs.size(); ++r)
        out << u"%1:%2/%3/%4"_qs.arg(rs.value(r, 0).toInt()).arg(rs.value(r, 1).toInt()).arg(rs.value(r, 2).toInt()).arg(rs.value(r, 3).toInt());
    return out;
}

// Rows are matched by the text of their first column. A name that is not in the grid is passed
// over silently, so a misspelt one shows up only in the checks that follow.
void odaberiRedove(QTableView* t, const QStringList& nazivi)
{
    // The Select flag below adds to the current selection, so rows chosen by an earlier call would
    // stay selected without this.
    t->selectionModel()->clearSelection();
    QAbstractItemModel* m = t->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (nazivi.contains(m->index(r, 0).data().toString()))
            t->selectionModel()->select(m->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The demo shop with its web site, the test categories and the main window logged in.
struct Web : WebTrgovina {
    // The rows go in before the datasets are refreshed or opened, otherwise an open dataset would
    // not contain them. The folders "other" and "Download" are the targets of the picture and file
    // uploads; the failure tests delete them again.
    Web()
    {
        pripremi(baza());
        QDir().mkpath(naWebu(u"other"_qs));
        QDir().mkpath(naWebu(u"Download"_qs));
        for (db::Dataset* ds : {g->FData->Kategorije, g->FData->KateLevel}) {
            if (ds->isOpen()) ds->refresh();
            else ds->open();
        }
    }
};

// The technical-data tab on the embedded demo shop with the test categories.
struct Tab {
    // The context is declared before the widget, so the widget is destroyed first, while the
    // datasets it works on still exist.
    TestKontekst k;
    std::unique_ptr<KategorijaTehSpec> w;
    // `prijava`: logged in to the embedded shop at once; otherwise the test logs in.
    explicit Tab(bool prijava = true) : k({.priprema = kPriprema, .prijava = prijava})
    {
        if (prijava) otvori();
    }
    // Needs a finished login, because it opens datasets on the current connection. With `prijava`
    // false the caller must log in first and then call this, as naSqlServeru() does.
    void otvori()
    {
        k.podaci()->Kategorije->open();
        k.podaci2()->TehSpecKate->open();
        w = std::make_unique<KategorijaTehSpec>(k, ui::Prava{1, 1, 1, 1}, nullptr);
    }
    // Goes through the real dialog: it moves to the category, selects the named groups in the
    // dialog's grid and clicks the button. The category stays current afterwards, so the caller
    // can check the tab's grid at once.
    void dodajGrupe(int kateId, const QStringList& nazivi)
    {
        QVERIFY(na(*k.podaci()->Kategorije, kateId));
        // The watcher has to exist before dodaj() is called, because the modal dialog holds up
        // that call until it is closed. `broj` counts the dialogs that opened, so the check for 1
        // catches both a missing and a repeated one.
        KadSeOtvori<TFTehSpecOdabir> dijalog([&](TFTehSpecOdabir* d) {
            odaberiRedove(d->grid, nazivi);
            d->Postavi->click();
        });
        w->dodaj();
        QCOMPARE(dijalog.broj, 1);
    }
};

}  // namespace

// Each test that needs a shop builds its own context, so rows, warnings and answers do not carry
// over from one test or data row to the next. A slot ending in _data fills the table for the slot
// of the same name, which then runs once per row.
class TstKategorijeSlike : public QObject {
    Q_OBJECT

private slots:
    // Test mode sends QStandardPaths to separate locations, so the run does not touch the real
    // user's settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The names of the pictures and files.
    void imena_data()
    {
        // The names are computed while the table is being filled; imena() only compares the two
        // finished strings.
        QTest::addColumn<QString>("ime");
        QTest::addColumn<QString>("ocekivano");
        const QString dugi = u"Vrlo dugačak naziv kategorije koji ima više od četrdeset znakova"_qs;
        QTest::newRow("kategorija, prva") << imeSlikeReda(u"Računala i oprema"_qs, sufiksSlike(1, 12)) << u"racunala-i-oprema_12"_qs;
        QTest::newRow("kategorija, druga") << imeSlikeReda(u"Računala i oprema"_qs, sufiksSlike(2, 12)) << u"racunala-i-oprema_2_12"_qs;
        // The slug is cut before the suffix: a long name keeps its id.
        QTest::newRow("dugi naziv, prva") << imeSlikeReda(dugi, sufiksSlike(1, 7)) << u"vrlo-dugacak-naziv-kategorije-koji-ima-v_7"_qs;
        // The slug part is exactly 40 characters, ending in the first letter of "više", and is the
        // same as for the first picture. The suffix "_2_8" is added after the cut, giving 44
        // characters in all.
        QTest::newRow("dugi naziv, druga") << imeSlikeReda(dugi, sufiksSlike(2, 8)) << u"vrlo-dugacak-naziv-kategorije-koji-ima-v_2_8"_qs;
        // The boundary case: 40 letters are lower-cased but not cut, and the suffix still follows
        // in full.
        QTest::newRow("točno 40") << imeSlikeReda(u"A"_qs.repeated(40), u"_1"_qs) << u"a"_qs.repeated(40) + u"_1"_qs;
        QTest::newRow("bez sufiksa") << imeSlikeReda(u"Škoda Đakovo"_qs) << u"skoda-dakovo"_qs;
        // File names follow other rules than pictures: the folder is dropped, the id goes in front
        // and the letter case stays. Each run of spaces and brackets becomes one hyphen, and none
        // is left before the extension, so "Upute (verzija 2).pdf" gives "Upute-verzija-2.pdf"
        // behind "7_".
        QTest::newRow("datoteka") << imeDatotekeKategorije(7, u"/tmp/x/Upute (verzija 2).pdf"_qs) << u"7_Upute-verzija-2.pdf"_qs;
        QTest::newRow("datoteka, nastavak velikim") << imeDatotekeKategorije(7, u"Cjenik.PDF"_qs) << u"7_Cjenik.PDF"_qs;
        QTest::newRow("datoteka bez nastavka") << imeDatotekeKategorije(3, u"README"_qs) << u"3_README"_qs;
        // There is no cut at 40 characters here, unlike the picture names built from the same long
        // text.
        QTest::newRow("datoteka, dugi naziv ostaje") << imeDatotekeKategorije(3, dugi + u".zip"_qs)
                                                     << u"3_Vrlo-dugacak-naziv-kategorije-koji-ima-vise-od-cetrdeset-znakova.zip"_qs;
    }
    void imena()
    {
        QFETCH(QString, ime);
        QFETCH(QString, ocekivano);
        QCOMPARE(ime, ocekivano);
    }

    // "Postavi sliku" of each picture: the file on the server under the row's name (the
    // extension's case kept, departments with their id), the name stored after the upload; a
    // new row is posted first so that its id names the picture. "Pogledaj sliku" shows it back.
    void slike_data()
    {
        // `odjel` chooses the department widget and its table, `broj` the first or second picture,
        // and `stupac` the column that must hold the stored name.
        QTest::addColumn<bool>("odjel");
        QTest::addColumn<int>("broj");
        QTest::addColumn<QString>("izvor");
        QTest::addColumn<int>("id");          // 0: a new row
        QTest::addColumn<QString>("ocekivano");   // %1: the row's id
        QTest::addColumn<QString>("stupac");
        QTest::newRow("kategorija, prva") << false << 1 << u"Slika.JPG"_qs << 9001 << u"racunala-i-oprema_%1.JPG"_qs << u"KateLogo"_qs;
        QTest::newRow("kategorija, druga") << false << 2 << u"druga.png"_qs << 9001 << u"racunala-i-oprema_2_%1.png"_qs << u"KateLogo2"_qs;
        QTest::newRow("nova kategorija") << false << 1 << u"nova.png"_qs << 0 << u"nova-kategorija_%1.png"_qs << u"KateLogo"_qs;
        QTest::newRow("odjel, prva") << true << 1 << u"Banner.Png"_qs << 9000 << u"racunala_%1.Png"_qs << u"LevelBanner"_qs;
        // Departments 9000 and 9010 share the name "Računala", so only the id keeps one
        // department's picture from overwriting the other's.
        QTest::newRow("isti naziv, drugi odjel") << true << 1 << u"b.png"_qs << 9010 << u"racunala_%1.png"_qs << u"LevelBanner"_qs;
        QTest::newRow("odjel, druga") << true << 2 << u"b2.png"_qs << 9000 << u"racunala_2_%1.png"_qs << u"LevelBanner2"_qs;
    }
    void slike()
    {
        QFETCH(bool, odjel);
        QFETCH(int, broj);
        QFETCH(QString, izvor);
        QFETCH(int, id);
        QFETCH(QString, ocekivano);
        QFETCH(QString, stupac);
        Web t;
        // The widget works on the current row of this shared dataset, so moving `ds` is what
        // chooses the category or department for postavi() and pogledaj().
        db::Dataset& ds = odjel ? *t.g->FData->KateLevel : *t.g->FData->Kategorije;
        std::unique_ptr<KategorijaSlike> kat;
        std::unique_ptr<OdjelSlike> odj;
        if (odjel) odj = std::make_unique<OdjelSlike>(*t.g, ui::Prava{1, 1, 1, 1}, nullptr);
        else kat = std::make_unique<KategorijaSlike>(*t.g, ui::Prava{1, 1, 1, 1}, nullptr);
        if (id > 0) {
            QVERIFY(na(ds, id));
        } else {
            // The row is filled but left unposted, so it has no stored key yet. postavi() has to
            // post it before it can build a name such as "nova-kategorija_<id>.png".
            ds.insert();
            ds.set(u"KateNaziv"_qs, u"Nova kategorija"_qs);
            ds.set(u"PodkateId"_qs, 0);
        }
        const QString datoteka = slika(t.dir.filePath(izvor), Qt::red);
        Izbori izbori(datoteka);
        // Logging in may have left status texts behind; clearing them makes first() below the
        // first text of this upload.
        t.g->statusi.clear();
        if (odjel) odj->postavi(broj);
        else kat->postavi(broj);

        QVERIFY2(t.g->upozorenja.isEmpty(), qPrintable(t.g->upozorenja.join(u'\n')));
        // The key is read only after the upload, since a new row has none before it is posted. For
        // an existing row it must still be the row the test moved to.
        const int red = ds.value(ds.keyField()).toInt();
        if (id > 0) QCOMPARE(red, id);
        const QString ime = ocekivano.arg(red);
        // Compares bytes, so the picture must arrive unconverted. This has to come before the
        // lower-case copy is written below: a name already in lower case, such as
        // "racunala_2_9000.png", is the same file and gets overwritten there.
        QCOMPARE(procitaj(t.naWebu(u"other/"_qs + ime)), procitaj(datoteka));
        // Browse state means the stored name was posted and is not waiting as an edit; the query
        // below confirms it from the table.
        QCOMPARE(ds.state(), db::Dataset::State::Browse);
        QCOMPARE(t.scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_qs.arg(stupac, odjel ? u"KateLevel"_qs : u"Kategorije"_qs, ds.keyField()),
                          {red}).toString(),
                 ime);
        // The upload announces the connection first and ends by blanking the status line with two
        // spaces.
        QCOMPARE(t.g->statusi.first(), u"Spajam se na FTP. Pričekajte trenutak"_qs);
        QCOMPARE(t.g->statusi.last(), u"  "_qs);
        // The connection and the wait cursor must both be released once postavi() returns; a
        // leftover override cursor would stay over the whole application.
        QVERIFY(!t.g->ftp().isOpen());
        QVERIFY(!QApplication::overrideCursor());

        // The view asks for the whole name in lower case: the site's copy is served under it.
        zapisi(t.naWebu(u"other/"_qs + ime.toLower()), procitaj(slika(t.dir.filePath(u"web.png"_qs), Qt::green)));
        QString naslov, putanja;
        QSize velicina;
        // The values are copied out while the viewer is open and checked later, because the window
        // is closed by the time pogledaj() returns.
        KadSeOtvori<catalog_detail::TFSlika> preglednik([&](catalog_detail::TFSlika* s) {
            naslov = s->windowTitle();
            putanja = s->Putanja->text();
            velicina = s->Image1->pixmap().size();
        });
        if (odjel) odj->pogledaj(broj);
        else kat->pogledaj(broj);
        QCOMPARE(preglednik.broj, 1);
        // The title keeps the stored name and the path uses it in lower case. For "Slika.JPG" on
        // 9001 the title is "racunala-i-oprema_9001.JPG", while the path ends in
        // "racunala-i-oprema_9001.jpg".
        QCOMPARE(naslov, ime);
        QCOMPARE(putanja, t.webUrl + u"/other/"_qs + ime.toLower());
        QCOMPARE(velicina, QSize(12, 8));
    }

    // An upload that fails (the folder is missing, or no FTP server) stores no name; the user is
    // told, and a picture that is not on the site is not shown.
    void slikaNeUspije_data()
    {
        QTest::addColumn<bool>("bezPosluzitelja");
        QTest::newRow("nema mape") << false;
        QTest::newRow("nema poslužitelja") << true;
    }
    void slikaNeUspije()
    {
        QFETCH(bool, bezPosluzitelja);
        Web t;
        // The old name gives the check something to lose: an upload that failed but still cleared
        // or replaced the column would show up. The refresh is needed because this update bypasses
        // the dataset.
        t.execute(u"UPDATE Kategorije SET KateLogo = 'staro.png' WHERE KateId = 9002"_qs);
        t.g->FData->Kategorije->refresh();
        KategorijaSlike w(*t.g, ui::Prava{1, 1, 1, 1}, nullptr);
        QVERIFY(na(*t.g->FData->Kategorije, 9002));
        // Two different points of failure: either there is nothing to connect to, or the server
        // answers but the target folder is gone.
        if (bezPosluzitelja) t.ftp.stop();
        else QDir(t.naWebu(u"other"_qs)).removeRecursively();
        Izbori izbori(slika(t.dir.filePath(u"s.png"_qs), Qt::blue));
        w.postavi(1);
        QCOMPARE(t.g->upozorenja.size(), 1);
        // Both the table and the dataset are checked, because a new name left only in the edited
        // row would be posted by a later save.
        QCOMPARE(t.scalar(u"SELECT KateLogo FROM Kategorije WHERE KateId = 9002"_qs).toString(), u"staro.png"_qs);
        QCOMPARE(t.g->FData->Kategorije->value(u"KateLogo"_qs).toString(), u"staro.png"_qs);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(t.g->statusi.last(), u"  "_qs);

        KadSeOtvori<catalog_detail::TFSlika> preglednik([](catalog_detail::TFSlika*) {});
        // The row still names "staro.png", which was never put on the site, so the viewer must not
        // open at all.
        w.pogledaj(1);
        QCOMPARE(preglednik.broj, 0);
    }

    // The files of a category: the file on the server under id + slug, a second one of the same
    // name beside it (the first stays), a failed upload adds no row, "Obriši" removes the row only.
    void datoteke()
    {
        Web t;
        KategorijaDatoteke w(*t.g, ui::Prava{1, 1, 1, 1}, nullptr);
        // Web itself opens only Kategorije and KateLevel. The file rows have to be open once this
        // widget exists and is shown, which the check below requires.
        w.show();
        db::Dataset& ds = *t.g->FData->KateDatoteke;
        QVERIFY(ds.isOpen());
        QVERIFY(na(*t.g->FData->Kategorije, 9003));
        const QString izvor = t.dir.filePath(u"Upute (verzija 2).pdf"_qs);
        zapisi(izvor, "upute v2");
        {
            // The fixed random string makes the second file's name predictable. The first upload
            // finds its name free and does not use it; the second becomes
            // "9003_Upute-verzija-2_0f0f0f.pdf".
            Izbori izbori(izvor, u"0f0f0f"_qs);
            w.dodaj();
            // The same source path gets new content, so the two uploads can be told apart: "upute
            // v2" must survive under the first name and "upute v3" must be under the second.
            zapisi(izvor, "upute v3");
            w.dodaj();
        }
        QVERIFY2(t.g->upozorenja.isEmpty(), qPrintable(t.g->upozorenja.join(u'\n')));
        QCOMPARE(procitaj(t.naWebu(u"Download/9003_Upute-verzija-2.pdf"_qs)), QByteArray("upute v2"));
        QCOMPARE(procitaj(t.naWebu(u"Download/9003_Upute-verzija-2_0f0f0f.pdf"_qs)), QByteArray("upute v3"));
        // A copy is also kept in the application's own Download folder under the same name as on
        // the server.
        QCOMPARE(procitaj(t.g->mape().aplikacija + u"Download/9003_Upute-verzija-2.pdf"_qs), QByteArray("upute v2"));
        // Reads the table and not the dataset, ordered by Id and so in order of insertion. The
        // display name and the file name both start out as the name on the server, with Active set
        // to 1.
        const auto redovi = [&t] {
            QStringList out;
            const db::ResultSet rs = t.baza().query(u"SELECT KateId, Naziv, Datoteka, Active FROM KateDatoteke ORDER BY Id"_qs);
            for (int r = 0; r < rs.size(); ++r)
                out << u"%1|%2|%3|%4"_qs.arg(rs.value(r, 0).toString(), rs.value(r, 1).toString(), rs.value(r, 2).toString(),
                                             rs.value(r, 3).toString());
            return out;
        };
        const QStringList dva{u"9003|9003_Upute-verzija-2.pdf|9003_Upute-verzija-2.pdf|1"_qs,
                              u"9003|9003_Upute-verzija-2_0f0f0f.pdf|9003_Upute-verzija-2_0f0f0f.pdf|1"_qs};
        QCOMPARE(redovi(), dva);
        QCOMPARE(w.grid->model()->rowCount(), 2);

        // No folder on the server: nothing stored.
        QDir(t.naWebu(u"Download"_qs)).removeRecursively();
        {
            Izbori izbori(t.dir.filePath(u"Upute (verzija 2).pdf"_qs));
            w.dodaj();
        }
        QCOMPARE(t.g->upozorenja.size(), 1);
        QVERIFY2(t.g->upozorenja.first().startsWith(u"Mapa „/Download/“ na FTP serveru nije dostupna"_qs), qPrintable(t.g->upozorenja.first()));
        // A failed upload must not leave a half-filled new row waiting in the dataset, where the
        // next post would store it.
        QCOMPARE(ds.state(), db::Dataset::State::Browse);
        QCOMPARE(redovi(), dva);

        // "Obriši" after No and after Yes.
        QVERIFY(ds.locate(u"Datoteka"_qs, u"9003_Upute-verzija-2.pdf"_qs));
        // The answers are used up in order, one per question: the first obrisi() gets No and the
        // second Yes.
        t.g->odgovori = {false, true};
        w.obrisi();
        QCOMPARE(redovi(), dva);
        w.obrisi();
        QCOMPARE(t.g->pitanja, QStringList(2, u"Oprez! Želite li obrisati stavku?"_qs));
        QCOMPARE(redovi(), QStringList{dva.at(1)});
    }

    // Each swatch: the picker stores the colour in both columns of its pair and the swatch shows
    // it; another row shows its own colour, a text that is no colour shows white.
    void boje_data()
    {
        // `prvi` is the row that gets its colour from the picker; `drugi` is given green
        // beforehand to show that the swatch follows the current row. `tekst` and `broj` name the
        // text and the number column of one pair.
        QTest::addColumn<QString>("swatch");
        QTest::addColumn<QString>("tablica");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("broj");
        QTest::addColumn<int>("prvi");
        QTest::addColumn<int>("drugi");
        QTest::newRow("link kategorije") << u"link"_qs << u"Kategorije"_qs << u"BojaCateStr"_qs << u"BojaCateProgram"_qs << 9002 << 9003;
        QTest::newRow("boja odjela") << u"odjel"_qs << u"KateLevel"_qs << u"BojaStr"_qs << u"BojaProgram"_qs << 9000 << 9010;
        QTest::newRow("font odjela") << u"font"_qs << u"KateLevel"_qs << u"BojaFontStr"_qs << u"BojaFontProgram"_qs << 9000 << 9010;
    }
    void boje()
    {
        QFETCH(QString, swatch);
        QFETCH(QString, tablica);
        QFETCH(QString, tekst);
        QFETCH(QString, broj);
        QFETCH(int, prvi);
        QFETCH(int, drugi);
        TestKontekst k({.priprema = kPriprema});
        db::Dataset& ds = tablica == u"Kategorije"_qs ? *k.podaci()->Kategorije : *k.podaci()->KateLevel;
        // Written before na() opens or refreshes the dataset, so that the green of the second row
        // is already in it when locate() moves there later.
        k.execute(u"UPDATE %1 SET %2 = '#00FF00' WHERE %3 = ?"_qs.arg(tablica, tekst, ds.keyField()), {drugi});
        QVERIFY(na(ds, prvi));
        KategorijaLink link(k, ui::Prava{1, 1, 1, 1}, nullptr);
        OdjelSlike odjel(k, ui::Prava{1, 1, 1, 1}, nullptr);
        BojaSwatch* s = swatch == u"link"_qs ? link.boja : swatch == u"odjel"_qs ? odjel.BojaOdjela : odjel.BojaFonta;
        // The first row was inserted without a colour, and an empty colour shows as white.
        QCOMPARE(s->boja(), QColor(Qt::white));

        KadSeOtvori<ui::TFColorPickForm> picker([](ui::TFColorPickForm* f) {
            f->postaviBoju(QColor(0x12, 0x34, 0x56));
            f->BPostavi->click();
        });
        s->click();
        QCOMPARE(picker.broj, 1);
        const db::ResultSet rs = k.baza().query(u"SELECT %1, %2 FROM %3 WHERE %4 = ?"_qs.arg(tekst, broj, tablica, ds.keyField()), {prvi});
        QCOMPARE(rs.value(0, 0).toString(), u"#123456"_qs);
        // The number column holds the colour with red in the lowest byte, the reverse of the text.
        // #123456 has red 0x12, green 0x34 and blue 0x56, so the number is 0x563412, or 5649426 in
        // decimal.
        QCOMPARE(rs.value(0, 1).toString(), QString::number(0x563412));
        QCOMPARE(s->boja(), QColor(0x12, 0x34, 0x56));

        // Only the current row moves here; the swatch has to repaint from that change alone,
        // without the widget being rebuilt.
        QVERIFY(ds.locate(ds.keyField(), drugi));
        QCOMPARE(s->boja(), QColor(0, 0xFF, 0));
        k.execute(u"UPDATE %1 SET %2 = 'zelena' WHERE %3 = ?"_qs.arg(tablica, tekst, ds.keyField()), {drugi});
        // Rereads just the current row after the direct update. The swatch must react to this as
        // it does to a move.
        ds.refreshRecord();
        QCOMPARE(s->boja(), QColor(Qt::white));
    }

    // The link's url and dates are the current row's; the clear and now buttons write the row.
    void link()
    {
        TestKontekst k({.priprema = kPriprema});
        k.execute(u"UPDATE Kategorije SET CustomLink = 'https://primjer.hr/akcija', StartDate = '2026-03-01 08:30:00' WHERE KateId = 9002"_qs);
        db::Dataset& ds = *k.podaci()->Kategorije;
        KategorijaLink w(k, ui::Prava{1, 1, 1, 1}, nullptr);
        QVERIFY(na(ds, 9002));
        QCOMPARE(w.CustomLink->text(), u"https://primjer.hr/akcija"_qs);
        QCOMPARE(w.StartDate->edit->dateTime(), QDateTime(QDate(2026, 3, 1), QTime(8, 30)));
        // A date that is NULL in the row is shown as the editor's minimum, so the minimum stands
        // for "no date" on screen.
        QCOMPARE(w.StopDate->edit->dateTime(), w.StopDate->edit->minimumDateTime());
        // One second is taken off so that a stored time without its milliseconds does not appear
        // to lie before the click.
        const QDateTime prije = QDateTime::currentDateTime().addSecs(-1);
        w.StopDate->sada->click();
        w.StartDate->brisi->click();
        // The two buttons change the row in the dataset; without this post the query below would
        // still read the old dates.
        ds.post();
        const db::ResultSet rs = k.baza().query(u"SELECT StartDate, StopDate FROM Kategorije WHERE KateId = 9002"_qs);
        // Clearing must store NULL and not the minimum date that the editor shows for it.
        QVERIFY(rs.value(0, 0).isNull());
        const QDateTime stop = data::datumVrijeme(rs.value(0, 1));
        QVERIFY2(stop >= prije && stop <= QDateTime::currentDateTime(), qPrintable(stop.toString()));
        // Moving to a row without a link or dates must empty the fields, so nothing of 9002
        // remains on screen where it could be saved into 9003.
        QVERIFY(na(ds, 9003));
        QVERIFY(w.CustomLink->text().isEmpty());
        QCOMPARE(w.StopDate->edit->dateTime(), w.StopDate->edit->minimumDateTime());
    }

    // "Dodaj" and the copy refuse a top category and change nothing.
    void glavnaKategorijaOdbijena()
    {
        Tab t;
        QVERIFY(na(*t.k.podaci()->Kategorije, 9001));
        // The text is compared character for character, including the "\n\r\n\r" between its two
        // sentences.
        const QString poruka =
            u"Greška! Tehničku specifikaciju možete dodati jedino na podkategoriju!\n\r\n\rIzaberite podkategoriju sa lijeve strane."_qs;
        // Watching for plain QDialog catches either dialog, the group list or the category picker,
        // so a count of 0 shows that the refusal comes before both.
        KadSeOtvori<QDialog> dijalog([](QDialog*) {});
        t.w->dodaj();
        t.w->kopiraj();
        QCOMPARE(t.k.upozorenja, QStringList(2, poruka));
        QCOMPARE(dijalog.broj, 0);
        QCOMPARE(t.k.scalar(u"SELECT COUNT(*) FROM TehSpecKate"_qs).toInt(), 0);
    }

    // Groups attached from the list, once each; the grid follows the category.
    void dodajGrupe()
    {
        Tab t;
        t.dodajGrupe(9002, {u"Procesor"_qs, u"Zaslon"_qs});
        // "Zaslon" is already attached from the call above. It must be skipped without a warning
        // while "Memorija" is added, leaving three groups and not four.
        t.dodajGrupe(9002, {u"Zaslon"_qs, u"Memorija"_qs});
        QVERIFY2(t.k.upozorenja.isEmpty(), qPrintable(t.k.upozorenja.join(u'\n')));
        QCOMPARE(grupe(t.k, 9002), (QStringList{u"9101:0/0/0"_qs, u"9102:0/0/0"_qs, u"9103:0/0/0"_qs}));
        QCOMPARE(t.w->grid->model()->rowCount(), 3);
        QCOMPARE(t.w->grid->model()->index(0, 0).data().toString(), u"Procesor"_qs);
        QVERIFY(na(*t.k.podaci()->Kategorije, 9003));
        QCOMPARE(t.w->grid->model()->rowCount(), 0);
    }

    // The copy from another subcategory: the picker's top category does nothing, a subcategory
    // replaces the groups; the shared state is put back afterwards.
    void kopiraj()
    {
        Tab t;
        // The source 9005 has two groups with different flags, so a copy that lost or mixed up
        // flags would be seen. The target 9003 starts with group 9102, which the source does not
        // have and which must therefore disappear.
        t.k.execute(u"INSERT INTO TehSpecKate (KateId, TehSpecId, Active, DispOrd, Filter, Show, Tag) VALUES "
                    "(9005, 9101, 1, 1, 1, 0, 1), (9005, 9103, 1, 2, 0, 1, 0), (9003, 9102, 1, 1, 0, 0, 0)"_qs);
        QVERIFY(na(*t.k.podaci()->Kategorije, 9003));
        int forma = -1;
        QStringList koraci;
        KadSeOtvori<TFKateTemplPopisKate> picker([&](TFKateTemplPopisKate* d) {
            // Read while the picker is open: FormaKategorije is 1 only for that time and must be 0
            // again after kopiraj(), as it is state shared through the context.
            forma = t.k.stanje().FormaKategorije;
            QCOMPARE(d->NovaKate, 9003);
            // The order matters, because accepting a subcategory closes the picker. The top
            // category is tried first and must leave it open; the visibility is noted right after
            // each click.
            for (const QString& naziv : {u"Uređaji 9004"_qs, u"Satovi 9005"_qs}) {
                const auto nadjeni = d->tree->findItems(naziv, Qt::MatchExactly | Qt::MatchRecursive);
                QCOMPARE(nadjeni.size(), 1);
                d->tree->setCurrentItem(nadjeni.first());
                d->Prihvati->click();
                koraci << (d->isVisible() ? u"otvoren"_qs : u"zatvoren"_qs);
            }
        });
        t.w->kopiraj();
        QCOMPARE(picker.broj, 1);
        QCOMPARE(koraci, (QStringList{u"otvoren"_qs, u"zatvoren"_qs}));
        QCOMPARE(forma, 1);
        QCOMPARE(t.k.stanje().FormaKategorije, 0);
        QVERIFY(!t.k.podaci()->KateTemplKate->isOpen());
        QCOMPARE(grupe(t.k, 9003), (QStringList{u"9101:1/0/1"_qs, u"9103:0/1/0"_qs}));
        // The source must keep its own groups: the operation copies and does not move.
        QCOMPARE(grupe(t.k, 9005), (QStringList{u"9101:1/0/1"_qs, u"9103:0/1/0"_qs}));
        QCOMPARE(t.w->grid->model()->rowCount(), 2);
    }

    // The filter items of "Obrade": enabled for a top category only; on, after Yes, and off.
    void filterKategorije()
    {
        Tab t;
        db::Dataset& kat = *t.k.podaci()->Kategorije;
        QVERIFY(na(kat, 9002));
        // The items are enabled or disabled in answer to this signal. The menu is never popped up
        // here, so the signal is sent by hand after each change of category.
        emit t.w->menu->aboutToShow();
        QVERIFY(!t.w->UkljuciFilter->isEnabled());
        QVERIFY(!t.w->IskljuciFilter->isEnabled());
        QVERIFY(t.w->Kopiraj->isEnabled());
        QVERIFY(t.w->PostaviTag->isEnabled());
        QVERIFY(na(kat, 9001));
        // Without this the items would still be disabled from the subcategory, and a disabled
        // QAction ignores trigger(), so the steps below would do nothing.
        emit t.w->menu->aboutToShow();
        QVERIFY(t.w->UkljuciFilter->isEnabled());
        QVERIFY(t.w->IskljuciFilter->isEnabled());

        const auto filter = [&t] { return t.k.scalar(u"SELECT KateTehFilter FROM Kategorije WHERE KateId = 9001"_qs).toInt(); };
        t.k.odgovori = {false};
        t.w->UkljuciFilter->trigger();
        QCOMPARE(filter(), 0);
        t.k.odgovori = {true};
        t.w->UkljuciFilter->trigger();
        QCOMPARE(filter(), 1);
        // The dataset must show the new value as well as the table, without the test refreshing
        // it.
        QCOMPARE(kat.value(u"KateTehFilter"_qs).toInt(), 1);
        t.w->IskljuciFilter->trigger();
        QCOMPARE(filter(), 0);
        // Only the two attempts to switch on asked anything; switching off goes ahead without a
        // question, so the list has two entries and not three.
        QCOMPARE(t.k.pitanja, QStringList(2, u"Oprez! Želite li uključiti filter tehničkih specifikacija na kategoriji?"_qs));
    }

    // "Obriši" removes every selected row, after one question naming how many.
    void obrisiOdabrane()
    {
        Tab t;
        t.dodajGrupe(9002, {u"Procesor"_qs, u"Memorija"_qs, u"Zaslon"_qs});
        odaberiRedove(t.w->grid, {u"Procesor"_qs, u"Zaslon"_qs});
        // After the No, the second obrisi() runs without selecting again, so a refusal must also
        // leave the selection as it was.
        t.k.odgovori = {false, true};
        t.w->obrisi();
        QCOMPARE(grupe(t.k, 9002).size(), 3);
        t.w->obrisi();
        QCOMPARE(t.k.pitanja, QStringList(2, u"Oprez! Želite li obrisati odabrane stavke (2)?"_qs));
        QCOMPARE(grupe(t.k, 9002), QStringList{u"9102:0/0/0"_qs});
        QCOMPARE(t.w->grid->model()->rowCount(), 1);
        // With a single row selected the question has the wording without a count.
        odaberiRedove(t.w->grid, {u"Memorija"_qs});
        t.k.odgovori = {true};
        t.w->obrisi();
        QCOMPARE(t.k.pitanja.last(), u"Oprez! Želite li obrisati stavku?"_qs);
        QVERIFY(grupe(t.k, 9002).isEmpty());
    }

    // Tag, Show and Filter of the focused subcategory's groups copied to the other
    // subcategories' same groups; other categories and flags stay.
    void zaCijeluKategoriju_data()
    {
        // `koja` is the position in the action list built in the test: 0 for Tag, 1 for Show, 2
        // for Filter. Group 9103 stays at 0/0/0 in each case because the source 9002 does not have
        // that group.
        QTest::addColumn<int>("koja");
        QTest::addColumn<QString>("pitanje");
        QTest::addColumn<QStringList>("ocekivano");   // groups of 9003 afterwards
        QTest::newRow("Tag") << 0 << u"Želite li postaviti Tag sa odabrane potkategorije, na kompletnu kategoriju?"_qs
                             << QStringList{u"9101:1/0/0"_qs, u"9103:0/0/0"_qs};
        QTest::newRow("Show") << 1 << u"Želite li postaviti Show sa odabrane potkategorije, na kompletnu kategoriju?"_qs
                              << QStringList{u"9101:0/1/0"_qs, u"9103:0/0/0"_qs};
        QTest::newRow("Filter") << 2 << u"Želite li postaviti Filtere Teh. spec sa odabrane potkategorije, na kompletnu kategoriju?"_qs
                                << QStringList{u"9101:0/0/1"_qs, u"9103:0/0/0"_qs};
    }
    void zaCijeluKategoriju()
    {
        QFETCH(int, koja);
        QFETCH(QString, pitanje);
        QFETCH(QStringList, ocekivano);
        Tab t;
        // The source 9101 has all three flags set, so an action that copied more than its own flag
        // would be noticed. 9005 has the same group but lies under the other top category, and
        // must stay untouched.
        t.k.execute(u"INSERT INTO TehSpecKate (KateId, TehSpecId, Active, DispOrd, Filter, Show, Tag) VALUES "
                    "(9002, 9101, 1, 1, 1, 1, 1), (9003, 9101, 1, 1, 0, 0, 0), (9003, 9103, 1, 2, 0, 0, 0), "
                    "(9005, 9101, 1, 1, 0, 0, 0)"_qs);
        QVERIFY(na(*t.k.podaci()->Kategorije, 9002));
        QAction* a = QList<QAction*>{t.w->PostaviTag, t.w->PostaviShow, t.w->PostaviFilter}.at(koja);
        // No answer has been queued yet, and the expected result is that of a No: the question is
        // asked but 9003 does not change. The same action is then repeated with Yes.
        a->trigger();
        QCOMPARE(grupe(t.k, 9003), (QStringList{u"9101:0/0/0"_qs, u"9103:0/0/0"_qs}));
        t.k.odgovori = {true};
        a->trigger();
        QCOMPARE(t.k.pitanja, QStringList(2, pitanje));
        QCOMPARE(grupe(t.k, 9003), ocekivano);
        QCOMPARE(grupe(t.k, 9002), QStringList{u"9101:1/1/1"_qs});
        QCOMPARE(grupe(t.k, 9005), QStringList{u"9101:0/0/0"_qs});
    }

    // The tab on SQL Server (the TDS stand-in over the same shop, the procedures declared): the
    // calls and statements as the server receives them.
    void naSqlServeru()
    {
        const QString lozinka = u"Kontekst-lozinka-1"_qs;
        // Built without the embedded login, so that the datasets and the widget are first opened
        // on the SQL Server connection made below.
        Tab t(false);
        // The bodies run on the shop's tables, with :name standing for a call's parameter. The
        // insert skips a group that is already attached, and the clone does nothing when source
        // and target are the same category. The flag procedure here covers just Tag on category
        // 9003, the one case this test triggers; its IN condition keeps groups that the source
        // lacks from being set to NULL.
        const char* const procedure = R"json([
          {"name": "P_TehSpec_Kate_Insert", "parameters": [{"name": "KateId"}, {"name": "TehSpecId"}],
           "body": ["INSERT INTO TehSpecKate (KateId, TehSpecId, Active, DispOrd, Filter, Show, Tag, Opcija1, Opcija2) SELECT :KateId, :TehSpecId, 1, 1, 0, 0, 0, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM TehSpecKate WHERE KateId = :KateId AND TehSpecId = :TehSpecId)"]},
          {"name": "P_TehSpec_Kate_Clone", "parameters": [{"name": "KateIdNew"}, {"name": "KateIdOld"}],
           "body": ["DELETE FROM TehSpecKate WHERE KateId = :KateIdNew AND :KateIdNew <> :KateIdOld",
                    "INSERT INTO TehSpecKate (KateId, TehSpecId, Active, DispOrd, Filter, Show, Tag) SELECT :KateIdNew, TehSpecId, Active, DispOrd, Filter, Show, Tag FROM TehSpecKate WHERE KateId = :KateIdOld AND :KateIdNew <> :KateIdOld"]},
          {"name": "A_Category_Tag_Show_Filter", "parameters": [{"name": "KateId"}, {"name": "Tag"}, {"name": "Show"}, {"name": "Filter"}],
           "body": ["UPDATE TehSpecKate SET Tag = (SELECT z.Tag FROM TehSpecKate z WHERE z.KateId = :KateId AND z.TehSpecId = TehSpecKate.TehSpecId) WHERE :Tag = 1 AND KateId = 9003 AND TehSpecId IN (SELECT TehSpecId FROM TehSpecKate WHERE KateId = :KateId)"]}
        ])json";
        const QString json = t.k.dir.filePath(u"procedure.json"_qs);
        // The file has to be complete before the server starts, because its path is handed over in
        // the start arguments.
        zapisi(json, procedure);
        TdsServer server;
        QString error;
        QVERIFY2(server.start(t.k.file, u"qel"_qs, u"Tds-lozinka-1"_qs, t.k.dir.filePath(u"server.log"_qs), {u"--procedures"_qs, json}, error),
                 qPrintable(error));
        t.k.session().NazivKonekcije = u"Test"_qs;
        t.k.session().UserNaziv = u"admin"_qs;
        QVERIFY2(t.k.prijava().SpojiSeNaBazu(server.params(), u"admin"_qs, lozinka), qPrintable(t.k.upozorenja.join(u'\n')));
        // Without this check, a session that stayed on the embedded shop could go through the
        // following steps without testing the server path.
        QCOMPARE(t.k.baza().backend(), db::Backend::SqlServer);
        t.otvori();
        // Marks the end of the log after login and opening, so the later checks see only what the
        // tab and the test's own statements sent.
        const qsizetype od = server.log().size();

        t.dodajGrupe(9002, {u"Procesor"_qs, u"Zaslon"_qs});
        // One flag is set on the source so that the clone has something other than zeros to carry
        // over.
        t.k.execute(u"UPDATE TehSpecKate SET Tag = 1 WHERE KateId = 9002 AND TehSpecId = 9101"_qs);
        QVERIFY(na(*t.k.podaci()->Kategorije, 9003));
        KadSeOtvori<TFKateTemplPopisKate> picker([](TFKateTemplPopisKate* d) {
            d->tree->setCurrentItem(d->tree->findItems(u"Prijenosnici"_qs, Qt::MatchExactly | Qt::MatchRecursive).value(0));
            d->Prihvati->click();
        });
        t.w->kopiraj();
        QCOMPARE(picker.broj, 1);
        QVERIFY(na(*t.k.podaci()->Kategorije, 9002));
        // The clone has already brought Tag 1 to 9003. It is cleared here so that the 1 expected
        // at the end can only come from the PostaviTag action.
        t.k.execute(u"UPDATE TehSpecKate SET Tag = 0 WHERE KateId = 9003"_qs);
        // One answer is for the Tag question and one for the deletion, in that order.
        t.k.odgovori = {true, true};
        t.w->PostaviTag->trigger();
        // Rereads the groups before any rows are selected; the selection is made on the grid's
        // rows as they are after the refresh.
        t.k.podaci2()->TehSpecKate->refresh();
        odaberiRedove(t.w->grid, {u"Procesor"_qs, u"Zaslon"_qs});
        t.w->obrisi();
        QVERIFY2(t.k.upozorenja.isEmpty(), qPrintable(t.k.upozorenja.join(u'\n') + u'\n' + server.log().mid(od)));
        QVERIFY(grupe(t.k, 9002).isEmpty());
        // Deleting the groups of 9002 must not touch the copies in 9003. 9101 has its Tag back
        // from the action, and 9103 had none to copy.
        QCOMPARE(grupe(t.k, 9003), (QStringList{u"9101:1/0/0"_qs, u"9103:0/0/0"_qs}));

        const QString log = server.log().mid(od);
        QVERIFY2(!log.contains(u"REFUSED"_qs), qPrintable(log));
        const QStringList poslano = server.naredbe(od, true);
        // Builds the exact batch expected for a procedure call: the values travel as parameters
        // @P1, @P2 and so on, not inside the text, and the return value is selected at the end.
        const auto poziv = [](const QString& ime, const QString& argumenti) {
            return u"SET NOCOUNT ON; DECLARE @RETURN_VALUE int; EXEC @RETURN_VALUE = dbo.[%1]%2; SELECT @RETURN_VALUE AS RETURN_VALUE"_qs
                .arg(ime, argumenti);
        };
        // Each call is looked for twice: as the batch text with its parameters, and as an EXEC
        // line with the values received. In those lines the names are in alphabetical order, so
        // Filter comes first although the call passes KateId first. Only presence is checked, not
        // the order of the calls. The deletion must go by the row's own id.
        for (const QString& s : {poziv(u"P_TehSpec_Kate_Insert"_qs, u" @KateId = @P1, @TehSpecId = @P2"_qs),
                                 u"EXEC P_TehSpec_Kate_Insert {\"KateId\": 9002, \"TehSpecId\": 9101}"_qs,
                                 u"EXEC P_TehSpec_Kate_Insert {\"KateId\": 9002, \"TehSpecId\": 9103}"_qs,
                                 poziv(u"P_TehSpec_Kate_Clone"_qs, u" @KateIdNew = @P1, @KateIdOld = @P2"_qs),
                                 u"EXEC P_TehSpec_Kate_Clone {\"KateIdNew\": 9003, \"KateIdOld\": 9002}"_qs,
                                 poziv(u"A_Category_Tag_Show_Filter"_qs, u" @KateId = @P1, @Tag = @P2, @Show = @P3, @Filter = @P4"_qs),
                                 u"EXEC A_Category_Tag_Show_Filter {\"Filter\": 0, \"KateId\": 9002, \"Show\": 0, \"Tag\": 1}"_qs,
                                 u"DELETE FROM dbo.[TehSpecKate] WHERE [id] = @P1"_qs})
            if (!poslano.contains(s)) {
                // The failure message names only the missing statement, so everything that was
                // sent is printed first for comparison.
                qWarning().noquote() << poslano.join(u'\n');
                QFAIL(qPrintable(u"not sent: "_qs + s));
            }
        server.stop();
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// generates for it has to be included after it.
QTEST_MAIN(TstKategorijeSlike)
#include "tst_kategorije_slike.moc"
