// Spreadsheet imports: the Import menu's dialog on a temporary demo shop, and the engine on both
// databases. The spreadsheets are written by openpyxl, not by this program.
#include "common/Lozinka.h"
#include "data/Data.h"
#include "data/Uvozi.h"
#include "db/Dataset.h"
#include "embedded/EmbeddedShop.h"
#include "razmjena/ImportExcel.h"
#include "razmjena/Razmjena.h"
#include "razmjena/Uvoznik.h"
#include "shell/Prijava.h"
#include "support/DataShop.h"
#include "support/TestKontekst.h"
#include "tablice/Tablica.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using razmjena::Nacin;
using razmjena::TFImportExcel;

Q_DECLARE_METATYPE(razmjena::Nacin)

namespace {

const QString kAdmin = u"admin"_qs;
const QString kLozinka = u"Uvoz-lozinka-1"_qs;

// An .xlsx file with `redovi` from its first row (null: an empty cell), written by openpyxl.
void napraviXlsx(const QString& datoteka, const QList<QJsonArray>& redovi)
{
    QJsonArray sve;
    for (const QJsonArray& r : redovi) sve.append(r);
    static const char* kSkripta =
        "import sys, json, openpyxl\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active\n"
        "for r in json.loads(sys.argv[2]): ws.append(r)\n"
        "wb.save(sys.argv[1])\n";
    QProcess p;
    // Debian's own interpreter, which has python3-openpyxl.
    p.start(u"/usr/bin/python3"_qs, {u"-c"_qs, QString::fromLatin1(kSkripta), datoteka,
                            QString::fromUtf8(QJsonDocument(sve).toJson(QJsonDocument::Compact))});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) qFatal("openpyxl: %s", p.readAllStandardError().constData());
}

QString procitaj(const QString& datoteka)
{
    QFile f(datoteka);
    if (!f.open(QIODevice::ReadOnly)) return u"<nema>"_qs;
    return QString::fromUtf8(f.readAll());
}

void zapisi(const QString& datoteka, const QString& tekst)
{
    QFile f(datoteka);
    if (!f.open(QIODevice::WriteOnly) || f.write(tekst.toUtf8()) < 0) qFatal("cannot write %s", qPrintable(datoteka));
}

// The test context logged in to a demo shop with the Import menu plugged in.
struct Trgovina {
    TestKontekst k{PostavkeKonteksta{
        .lozinka = kLozinka, .korisnik = kAdmin, .prikljuci = [](TestKontekst& k) { razmjena::prikljuci(k); }}};
    QTemporaryDir& dir = k.dir;

    db::Connection& baza() { return k.baza(); }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return k.scalar(sql, v); }
    void execute(const QString& sql, const QVariantList& v = {}) { k.execute(sql, v); }
    void artikl(const QString& sifra, const QString& naziv, double cijena, int importNew = 0)
    {
        execute(u"INSERT INTO Artikli (sifra, sifra1, artikl, PriceMP, ImportNew) VALUES (?, ?, ?, ?, ?)"_qs,
                {sifra, sifra, naziv, cijena, importNew});
    }
    QString xlsx(const QList<QJsonArray>& redovi)
    {
        const QString f = dir.filePath(QStringLiteral("uvoz%1.xlsx").arg(++m_broj));
        napraviXlsx(f, redovi);
        return f;
    }
    // The dialog of an Import menu item, answered Yes, with `datoteka` chosen.
    std::unique_ptr<TFImportExcel> dijalog(const QString& stavka)
    {
        auto d = razmjena::pripremiUvoz(k, stavka);
        if (!d) qFatal("no preset %s", qPrintable(stavka));
        return d;
    }
    void pokreni(TFImportExcel& d, const QString& datoteka)
    {
        k.odgovori = {true};
        TFImportExcel::izborDatoteke() = [datoteka](QWidget*, const QString&, bool) { return datoteka; };
        d.BPokreni->click();
    }
    QStringList importLines() const
    {
        const QString t = k.ImportLines->toPlainText();
        return t.isEmpty() ? QStringList() : t.split(u'\n');
    }
    QStringList errorLines() const
    {
        const QString t = k.ErrorLines->toPlainText();
        return t.isEmpty() ? QStringList() : t.split(u'\n');
    }
    int m_broj = 0;
};

}  // namespace

class TestUvoz : public QObject {
    Q_OBJECT

    void logoviStaro()
    {
        zapisi(TFImportExcel::logDatoteka(Nacin::Dodavanje), u"staro\n"_qs);
        zapisi(TFImportExcel::logDatoteka(Nacin::Obnavljanje), u"staro\n"_qs);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QDir().mkpath(QFileInfo(TFImportExcel::logDatoteka(Nacin::Dodavanje)).absolutePath());
    }

    // The presets of the Import menu: caption, table, key and mapping, and the commands plugged.
    void predlosci_data()
    {
        QTest::addColumn<QString>("stavka");
        QTest::addColumn<QString>("naslov");
        QTest::addColumn<QString>("tablica");
        QTest::addColumn<QString>("kljuc");
        QTest::addColumn<QString>("mapiranje");
        QTest::newRow("artikli") << u"GImportArtikli"_qs << u"Import podataka iz Excela - Artikli"_qs << u"Artikli"_qs
                                 << u"Sifra1"_qs
                                 << u"Sifra1=B\nKateId=D\nPodkateId=E\nArtikl=F\nPriceMP=G\nPriceVP=H\nNabavna=L\nKartice=M\n"
                                    "Porez=P\nSkladiste=Q\nStatus=S\nAkcija=T\nIzdvajamo=U\nRasprodaja=V\nSKU=AO"_qs;
        QTest::newRow("kategorije") << u"GImportKategorije"_qs << u"Import podataka iz Excela - Kategorije"_qs
                                    << u"Kategorije"_qs << u"KateId"_qs
                                    << u"PodkateId=A\nKateNaziv=B\nActive=C\nDispOrd=D\nKateLevel=E\nSEOTitle=F\nSEOKeywords=G\nKatePopust=H"_qs;
        QTest::newRow("slike") << u"GImportSlike"_qs << u"Import podataka iz Excela - Slike"_qs << u"Slike"_qs << u"Sifra"_qs
                               << u"sifra=A\nslika=B"_qs;
        QTest::newRow("opisi") << u"GImportOpisi"_qs << u"Import podataka iz Excela - Opisi"_qs << u"Opisi"_qs << u"Sifra"_qs
                               << u"sifra=A\nopis=B\nostalo=C"_qs;
        QTest::newRow("seo") << u"GImportSEO"_qs << u"Import podataka iz Excela - SEO"_qs << u"SEO"_qs << u"Sifra"_qs
                             << u"sifra=A\nTitleTag=B\nKeywords=C\nDescription=D\nTagovi=E"_qs;
        QTest::newRow("newsletter") << u"GImportNewsletter"_qs << u"Import podataka iz Excela - Newsletter"_qs
                                    << u"Newsletter"_qs << u"Email"_qs << u"Email=A\nActive=B"_qs;
    }
    void predlosci()
    {
        QFETCH(QString, stavka);
        QFETCH(QString, naslov);
        QFETCH(QString, tablica);
        QFETCH(QString, kljuc);
        QFETCH(QString, mapiranje);
        Trgovina t;
        QVERIFY(t.k.forma(stavka) || t.k.akcija(stavka));   // plugged into its command
        auto d = t.dijalog(stavka);
        QCOMPARE(d->windowTitle(), naslov);
        QCOMPARE(d->TablicaUvoza, tablica);
        QCOMPARE(d->cxSifra->text(), kljuc);
        QCOMPARE(d->Mapiranje->toPlainText(), mapiranje);
        QVERIFY(d->cxDodavanje->isChecked());
        QCOMPARE(d->Red->value(), 1);
        QCOMPARE(d->Red->minimum(), 0);
        QVERIFY(!d->Proba->isChecked());
        QCOMPARE(t.k.prikazanUvoz, t.k.ImportLines);
        const auto vrsta = stavka == u"GImportArtikli"      ? TFImportExcel::Vrsta::Artikli
                           : stavka == u"GImportKategorije" ? TFImportExcel::Vrsta::Kategorije
                           : stavka == u"GImportSEO"        ? TFImportExcel::Vrsta::Seo
                                                            : TFImportExcel::Vrsta::Ostalo;
        QCOMPARE(d->vrsta(), vrsta);
        // Every mapped field and the key are columns of the table.
        const db::Columns stupci = [&] {
            db::Columns c;
            t.baza().read(u"SELECT * FROM \""_qs + tablica + u"\" WHERE 1 = 0"_qs, {}, [&c](const db::Columns& s) { c = s; },
                          [](db::Row&&) {});
            return c;
        }();
        QVERIFY2(stupci.contains(kljuc), qPrintable(kljuc));
        for (const QString& l : mapiranje.split(u'\n')) QVERIFY2(stupci.contains(l.section(u'=', 0, 0)), qPrintable(l));
        d->BZatvori->click();
    }

    void spremiUcitaj()
    {
        Trgovina t;
        auto d = t.dijalog(u"GImportOpisi"_qs);
        const QString f = t.dir.filePath(u"mapiranje.txt"_qs);
        QString filter;
        bool spremanje = false;
        TFImportExcel::izborDatoteke() = [&](QWidget*, const QString& fl, bool spremi) {
            filter = fl;
            spremanje = spremi;
            return f;
        };
        const QString linije = u"sifra=A\nopis=C\nostalo=AB"_qs;
        d->Mapiranje->setPlainText(linije);
        d->BSpremi->click();
        QCOMPARE(filter, u"Tekst (*.txt)"_qs);
        QVERIFY(spremanje);
        QCOMPARE(procitaj(f), linije + u'\n');
        d->Mapiranje->setPlainText(u"nešto drugo"_qs);
        d->BUcitaj->click();
        QVERIFY(!spremanje);
        QCOMPARE(d->Mapiranje->toPlainText(), linije);
    }

    // Append adds only new keys, update changes only existing ones; each writes its own log.
    void nacini_data()
    {
        QTest::addColumn<bool>("obnavljanje");
        QTest::addColumn<QStringList>("linije");
        QTest::addColumn<QString>("status");
        QTest::newRow("Dodavanje") << false
                                   << QStringList{u"INSERT INTO Artikli (sifra1, artikl, PriceMP, ImportNew) VALUES ('T-NOVI', 'Novi', '30', '1');"_qs}
                                   << u" Dodano stavaka: 1 -- Obnovljeno stavaka: 0"_qs;
        QTest::newRow("Obnavljanje") << true
                                     << QStringList{u"UPDATE Artikli SET artikl = 'Stari promijenjen', PriceMP = '20.5' WHERE sifra1 = 'T-1';"_qs}
                                     << u" Dodano stavaka: 0 -- Obnovljeno stavaka: 1"_qs;
    }
    void nacini()
    {
        QFETCH(bool, obnavljanje);
        QFETCH(QStringList, linije);
        QFETCH(QString, status);
        Trgovina t;
        t.artikl(u"T-1"_qs, u"Stari"_qs, 10);
        const int prije = t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
        logoviStaro();
        const QString f = t.xlsx({QJsonArray{u"Šifra"_qs, u"Naziv"_qs, u"Cijena"_qs},
                                  QJsonArray{u"T-1"_qs, u"Stari promijenjen"_qs, 20.5},
                                  QJsonArray{u"T-NOVI"_qs, u"Novi"_qs, 30}});
        auto d = t.dijalog(u"GImportArtikli"_qs);
        d->Mapiranje->setPlainText(u"Sifra1=A\nArtikl=B\nPriceMP=C"_qs);
        d->Red->setValue(2);
        (obnavljanje ? d->cxObnavljanje : d->cxDodavanje)->setChecked(true);
        t.pokreni(*d, f);

        QCOMPARE(t.k.pitanja, QStringList{u"Želite li pokrenuti obradu podataka?"_qs});
        QCOMPARE(t.errorLines(), QStringList());
        QCOMPARE(t.importLines(), linije);
        QCOMPARE(t.k.statusi.last(), status);
        QCOMPARE(t.k.obavijesti, QStringList{u"Obrada podataka završena!"_qs});
        QCOMPARE(t.scalar(u"SELECT artikl FROM Artikli WHERE sifra1 = 'T-1'"_qs).toString(),
                 obnavljanje ? u"Stari promijenjen"_qs : u"Stari"_qs);
        QCOMPARE(t.scalar(u"SELECT PriceMP FROM Artikli WHERE sifra1 = 'T-1'"_qs).toDouble(), obnavljanje ? 20.5 : 10.0);
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije + (obnavljanje ? 0 : 1));
        if (!obnavljanje) {
            QCOMPARE(t.scalar(u"SELECT PriceMP FROM Artikli WHERE sifra1 = 'T-NOVI'"_qs).toDouble(), 30.0);
            QCOMPARE(t.scalar(u"SELECT ImportNew FROM Artikli WHERE sifra1 = 'T-NOVI'"_qs).toInt(), 1);
            QCOMPARE(t.scalar(u"SELECT sifra FROM Artikli WHERE sifra1 = 'T-NOVI'"_qs).toString(), u"T-NOVI"_qs);
        }
        const Nacin nacin = obnavljanje ? Nacin::Obnavljanje : Nacin::Dodavanje;
        const Nacin drugi = obnavljanje ? Nacin::Dodavanje : Nacin::Obnavljanje;
        QCOMPARE(procitaj(TFImportExcel::logDatoteka(nacin)), linije.join(u'\n') + u'\n');
        QCOMPARE(procitaj(TFImportExcel::logDatoteka(drugi)), u"staro\n"_qs);
        QCOMPARE(t.k.prikazanUvoz, t.k.ImportLines);
    }

    // A trial run shows the statements and writes nothing: no rows, no logs.
    void proba()
    {
        Trgovina t;
        t.artikl(u"T-1"_qs, u"Stari"_qs, 10);
        const int prije = t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
        logoviStaro();
        const QString f = t.xlsx({QJsonArray{u"T-1"_qs, 99}, QJsonArray{u"T-2"_qs, 5}});
        auto d = t.dijalog(u"GImportArtikli"_qs);
        d->Mapiranje->setPlainText(u"Sifra1=A\nPriceMP=B"_qs);
        d->cxObnavljanje->setChecked(true);
        d->Proba->setChecked(true);
        t.pokreni(*d, f);
        QCOMPARE(t.importLines(), QStringList{u"UPDATE Artikli SET PriceMP = '99' WHERE sifra1 = 'T-1';"_qs});
        QCOMPARE(t.scalar(u"SELECT PriceMP FROM Artikli WHERE sifra1 = 'T-1'"_qs).toDouble(), 10.0);
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije);
        QCOMPARE(procitaj(TFImportExcel::logDatoteka(Nacin::Dodavanje)), u"staro\n"_qs);
        QCOMPARE(procitaj(TFImportExcel::logDatoteka(Nacin::Obnavljanje)), u"staro\n"_qs);
        QCOMPARE(t.k.obavijesti, QStringList());
        QCOMPARE(t.k.statusi.last(), u" Dodano stavaka: 0 -- Obnovljeno stavaka: 1"_qs);
    }

    // Text arrives as it stands, quotes and SQL included; the readable line doubles the quotes.
    void tekstKakavJest_data()
    {
        QTest::addColumn<QString>("naziv");
        QTest::newRow("navodnik") << u"Kuća 'Sunce' d.o.o."_qs;
        QTest::newRow("umetanje") << u"x'); DELETE FROM Artikli; --"_qs;
        QTest::newRow("razmaci") << u"  dva  razmaka  "_qs;
    }
    void tekstKakavJest()
    {
        QFETCH(QString, naziv);
        Trgovina t;
        const int prije = t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
        const QString f = t.xlsx({QJsonArray{u"T-TXT"_qs, naziv}});
        auto d = t.dijalog(u"GImportArtikli"_qs);
        d->Mapiranje->setPlainText(u"Sifra1=A\nArtikl=B"_qs);
        t.pokreni(*d, f);
        QCOMPARE(t.errorLines(), QStringList());
        QCOMPARE(t.scalar(u"SELECT artikl FROM Artikli WHERE sifra1 = 'T-TXT'"_qs).toString(), naziv);
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije + 1);
        QCOMPARE(t.importLines(), QStringList{u"INSERT INTO Artikli (sifra1, artikl, ImportNew) VALUES ('T-TXT', '"_qs
                                              + QString(naziv).replace(u"'"_qs, u"''"_qs) + u"', '1');"_qs});
    }

    // A cell that is not a number for a number column skips its row; the others are converted
    // by the rules (decimal comma, thousands dot, True/False) and written.
    void preskoceniRed()
    {
        Trgovina t;
        const QString f = t.xlsx({QJsonArray{u"T-A"_qs, u"abc"_qs, u"True"_qs},
                                  QJsonArray{u"T-B"_qs, u"1.234,5"_qs, u"True"_qs},
                                  QJsonArray{u"T-C"_qs, 7, false},
                                  QJsonArray{QJsonValue(), 3, true}});
        auto d = t.dijalog(u"GImportArtikli"_qs);
        d->Mapiranje->setPlainText(u"Sifra1=A\nPriceMP=B\nStatus=C"_qs);
        t.pokreni(*d, f);
        QCOMPARE(t.errorLines(), (QStringList{u"Red 1: vrijednost \"abc\" u stupcu B (PriceMP) nije broj. Red je preskočen."_qs,
                                              u"Red 4: ključno polje sifra1 (stupac A) je prazno. Red je preskočen."_qs}));
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra1 = 'T-A'"_qs).toInt(), 0);
        QCOMPARE(t.scalar(u"SELECT PriceMP FROM Artikli WHERE sifra1 = 'T-B'"_qs).toDouble(), 1234.5);
        QCOMPARE(t.scalar(u"SELECT Status FROM Artikli WHERE sifra1 = 'T-B'"_qs).toInt(), 1);
        QCOMPARE(t.scalar(u"SELECT Status FROM Artikli WHERE sifra1 = 'T-C'"_qs).toInt(), 0);
        QCOMPARE(t.k.obavijesti, QStringList{u"Obrada podataka završena!"_qs});
        QCOMPARE(t.k.prikazanUvoz, t.k.ErrorLines);
        QCOMPARE(t.k.statusi.last(), u" Dodano stavaka: 2 -- Obnovljeno stavaka: 0"_qs);
    }

    // A row the database refuses is logged; the rows before and after it are written.
    void odbijeniRed()
    {
        Trgovina t;
        // An article whose code is DUP under another first code: a new DUP takes its code.
        t.execute(u"INSERT INTO Artikli (sifra, sifra1, artikl) VALUES ('DUP', 'DRUGI', 'x')"_qs);
        const QString f = t.xlsx({QJsonArray{u"OK-1"_qs, u"Prvi"_qs}, QJsonArray{u"DUP"_qs, u"Dupli"_qs},
                                  QJsonArray{u"OK-2"_qs, u"Drugi"_qs}});
        auto d = t.dijalog(u"GImportArtikli"_qs);
        d->Mapiranje->setPlainText(u"Sifra1=A\nArtikl=B"_qs);
        t.pokreni(*d, f);
        // The database's reason in Croatian, its own text on the next line.
        QCOMPARE(t.errorLines(), (QStringList{u"Red 2 nije zapisan: Šifra već postoji u bazi! Upišite drugu šifru pa pokušajte ponovo."_qs,
                                              u"Cannot insert duplicate key row in object 'dbo.Artikli' with unique index "
                                              "'Artikli_sifra'. (UNIQUE constraint failed: Artikli.sifra)"_qs}));
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra1 IN ('OK-1', 'OK-2')"_qs).toInt(), 2);
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra1 = 'DUP'"_qs).toInt(), 0);
        QCOMPARE(t.importLines().size(), 3);
        QCOMPARE(t.k.statusi.last(), u" Dodano stavaka: 2 -- Obnovljeno stavaka: 0"_qs);
        QCOMPARE(t.k.obavijesti, QStringList{u"Obrada podataka završena!"_qs});
        QCOMPARE(t.k.prikazanUvoz, t.k.ErrorLines);
    }

    // A mapping or key the table does not have is refused before anything is read or written.
    void odbijenoMapiranje_data()
    {
        QTest::addColumn<QString>("mapiranje");
        QTest::addColumn<QString>("kljuc");
        QTest::addColumn<bool>("obnavljanje");
        QTest::addColumn<QString>("poruka");
        QTest::newRow("nepoznato polje") << u"Sifra1=A\nNepostoji=B"_qs << u"Sifra1"_qs << false
                                         << u"Polje \"Nepostoji\" (red specifikacije \"Nepostoji=B\") ne postoji u tablici Artikli. Ništa nije uvezeno."_qs;
        QTest::newRow("umetanje u ime") << u"Sifra1=A\nartikl) VALUES ('x'); DELETE FROM Artikli; --=B"_qs << u"Sifra1"_qs << false
                                        << u"Polje \"artikl) VALUES ('x'); DELETE FROM Artikli; --\" (red specifikacije \"artikl) VALUES ('x'); DELETE FROM Artikli; --=B\") ne postoji u tablici Artikli. Ništa nije uvezeno."_qs;
        QTest::newRow("nije stupac") << u"Sifra1=A\nPriceMP=1"_qs << u"Sifra1"_qs << false
                                     << u"Red specifikacije \"PriceMP=1\" nije oblika Polje=Stupac (npr. Sifra1=B). Ništa nije uvezeno."_qs;
        QTest::newRow("nepoznat ključ") << u"Sifra1=A\nArtikl=B"_qs << u"Nema"_qs << false
                                        << u"Ključno polje \"Nema\" ne postoji u tablici Artikli. Ništa nije uvezeno."_qs;
        QTest::newRow("ključ nije mapiran") << u"Artikl=B"_qs << u"Sifra1"_qs << true
                                            << u"Za obnavljanje ključno polje \"sifra1\" mora biti u specifikaciji polja. Ništa nije uvezeno."_qs;
        QTest::newRow("dvaput") << u"Sifra1=A\nartikl=B\nArtikl=C"_qs << u"Sifra1"_qs << false
                                << u"Polje \"artikl\" je u specifikaciji polja više puta. Ništa nije uvezeno."_qs;
    }
    void odbijenoMapiranje()
    {
        QFETCH(QString, mapiranje);
        QFETCH(QString, kljuc);
        QFETCH(bool, obnavljanje);
        QFETCH(QString, poruka);
        Trgovina t;
        const int prije = t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
        logoviStaro();
        // The file is never read: the mapping is checked first.
        const QString f = t.dir.filePath(u"nepostoji.xlsx"_qs);
        auto d = t.dijalog(u"GImportArtikli"_qs);
        d->Mapiranje->setPlainText(mapiranje);
        d->cxSifra->setText(kljuc);
        d->cxObnavljanje->setChecked(obnavljanje);
        t.pokreni(*d, f);
        QCOMPARE(t.k.upozorenja, QStringList{poruka});
        QCOMPARE(t.importLines(), QStringList());
        QCOMPARE(t.k.obavijesti, QStringList());
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije);
        QCOMPARE(procitaj(TFImportExcel::logDatoteka(Nacin::Dodavanje)), u"staro\n"_qs);
        QVERIFY(d->BPokreni->isEnabled());
    }

    // An append of articles clears the earlier "new" marks only when it gives more than one statement.
    void importNew_data()
    {
        QTest::addColumn<int>("novih");
        QTest::addColumn<int>("staraOznaka");
        QTest::newRow("jedan") << 1 << 1;
        QTest::newRow("dva") << 2 << 0;
    }
    void importNew()
    {
        QFETCH(int, novih);
        QFETCH(int, staraOznaka);
        Trgovina t;
        t.artikl(u"STARI-NOVI"_qs, u"Od prije"_qs, 1, 1);
        QList<QJsonArray> redovi{QJsonArray{u"STARI-NOVI"_qs, u"ostaje"_qs}};
        for (int i = 0; i < novih; ++i) redovi.append(QJsonArray{QStringLiteral("N-%1").arg(i), u"novi"_qs});
        auto d = t.dijalog(u"GImportArtikli"_qs);
        d->Mapiranje->setPlainText(u"Sifra1=A\nArtikl=B"_qs);
        t.pokreni(*d, t.xlsx(redovi));
        QCOMPARE(t.importLines().size(), novih);
        QCOMPARE(t.scalar(u"SELECT ImportNew FROM Artikli WHERE sifra1 = 'STARI-NOVI'"_qs).toInt(), staraOznaka);
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra1 LIKE 'N-%' AND ImportNew = 1"_qs).toInt(), novih);
    }

    // The SEO preset runs the after-import procedure once: imported rows get their article.
    void seoNakonUvoza()
    {
        Trgovina t;
        t.artikl(u"SEO-1"_qs, u"Za SEO"_qs, 1);
        const qint64 id = t.scalar(u"SELECT id FROM Artikli WHERE sifra = 'SEO-1'"_qs).toLongLong();
        auto d = t.dijalog(u"GImportSEO"_qs);
        t.pokreni(*d, t.xlsx({QJsonArray{u"SEO-1"_qs, u"Naslov"_qs, u"k1, k2"_qs, u"Opis"_qs, u"t"_qs}}));
        QCOMPARE(t.errorLines(), QStringList());
        QCOMPARE(t.scalar(u"SELECT TitleTag FROM SEO WHERE sifra = 'SEO-1'"_qs).toString(), u"Naslov"_qs);
        QCOMPARE(t.scalar(u"SELECT ArtiklId FROM SEO WHERE sifra = 'SEO-1'"_qs).toLongLong(), id);
    }

    // Newsletter subscribers: a known address is not added twice.
    void newsletter()
    {
        Trgovina t;
        t.execute(u"INSERT INTO Newsletter (Email, Active) VALUES ('a@b.hr', 0)"_qs);
        auto d = t.dijalog(u"GImportNewsletter"_qs);
        t.pokreni(*d, t.xlsx({QJsonArray{u"A@B.hr"_qs, 1}, QJsonArray{u"novi@b.hr"_qs, 1}}));
        QCOMPARE(t.errorLines(), QStringList());
        QCOMPARE(t.importLines(), QStringList{u"INSERT INTO Newsletter (Email, Active) VALUES ('novi@b.hr', '1');"_qs});
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Newsletter"_qs).toInt(), 2);
        QCOMPARE(t.scalar(u"SELECT Active FROM Newsletter WHERE Email = 'a@b.hr'"_qs).toInt(), 0);
    }

    // "Prekini" while the rows are read stops the run: nothing written, no log, said so.
    void prekid()
    {
        Trgovina t;
        logoviStaro();
        QList<QJsonArray> redovi;
        for (int i = 0; i < 250; ++i) redovi.append(QJsonArray{QStringLiteral("P-%1").arg(i), u"x"_qs});
        const QString f = t.xlsx(redovi);
        auto d = t.dijalog(u"GImportArtikli"_qs);
        d->Mapiranje->setPlainText(u"Sifra1=A\nArtikl=B"_qs);
        QTimer::singleShot(0, d.get(), [&] { d->BPrekini->click(); });
        t.pokreni(*d, f);
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE sifra1 LIKE 'P-%'"_qs).toInt(), 0);
        QCOMPARE(t.k.upozorenja, QStringList{u"Uvoz je prekinut; ništa nije zapisano."_qs});
        QCOMPARE(t.errorLines(), QStringList{u"Uvoz je prekinut; ništa nije zapisano."_qs});
        QCOMPARE(procitaj(TFImportExcel::logDatoteka(Nacin::Dodavanje)), u"staro\n"_qs);
        QVERIFY(!d->radi());
        QVERIFY(d->BPokreni->isEnabled());
    }

    // The engine on both databases: one transaction, a refused row logged and the rest written;
    // stopping while writing rolls everything back.
    void motor_data()
    {
        QTest::addColumn<db::Backend>("backend");
        QTest::addColumn<bool>("prekini");
        for (const auto& [b, ime] : kObjeBaze) {
            QTest::newRow(ime) << b << false;
            QTest::newRow((QByteArray(ime) + " prekid").constData()) << b << true;
        }
    }
    void motor()
    {
        QFETCH(db::Backend, backend);
        QFETCH(bool, prekini);
        DataShop shop(backend);
        shop.uBazu(u"INSERT INTO Newsletter (Email, Active) VALUES ('stari@x.hr', 1)"_qs);
        const QString f = shop.dir.filePath(u"pretplatnici.xlsx"_qs);
        napraviXlsx(f, {QJsonArray{u"stari@x.hr"_qs, 0}, QJsonArray{u"nema@x.hr"_qs, 1}, QJsonArray{u"los@x.hr"_qs, u"x"_qs}});
        razmjena::Uvoznik u(shop.data.Baza);
        u.tablica = u"Newsletter"_qs;
        u.datoteka = f;
        u.mapiranje = {u"Email=A"_qs, u"Active=B"_qs};
        u.kljuc = u"Email"_qs;
        QStringList redovi, greske;
        u.naRedak = [&](const QString& r) { redovi << r; };
        u.naGresku = [&](const QString& r) { greske << r; };
        u.korakNapretka = 1;
        u.napredak = [&](int broj, int ukupno) { return !(prekini && ukupno > 0 && broj >= 1); };

        u.nacin = Nacin::Obnavljanje;
        QVERIFY(u.pripremi());
        QCOMPARE(redovi, QStringList{u"UPDATE Newsletter SET Active = '0' WHERE Email = 'stari@x.hr';"_qs});
        QCOMPARE(greske, QStringList{u"Red 3: vrijednost \"x\" u stupcu B (Active) nije broj. Red je preskočen."_qs});
        greske.clear();
        u.izvrsi();
        QCOMPARE(u.rezultat().prekinuto, false);
        QCOMPARE(u.rezultat().obnovljeno, 1);
        QCOMPARE(shop.izBaze(u"SELECT Active FROM Newsletter WHERE Email = 'stari@x.hr'"_qs).toInt(), 0);
        QCOMPARE(shop.izBaze(u"SELECT COUNT(*) FROM Newsletter"_qs).toInt(), 1);

        // Append: a known address in other letters is left alone; the second o'neil is refused by
        // the key, the rows around it are written.
        napraviXlsx(f, {QJsonArray{u"STARI@x.hr"_qs, 1}, QJsonArray{u"o'neil@x.hr"_qs, 1}, QJsonArray{u"o'neil@x.hr"_qs, 0},
                        QJsonArray{u"treci@x.hr"_qs, 1}});
        redovi.clear();
        u.nacin = Nacin::Dodavanje;
        QVERIFY(u.pripremi());
        QCOMPARE(redovi.size(), 3);
        QCOMPARE(redovi.first(), u"INSERT INTO Newsletter (Email, Active) VALUES ('o''neil@x.hr', '1');"_qs);
        u.izvrsi();
        if (prekini) {
            QCOMPARE(u.rezultat().prekinuto, true);
            QCOMPARE(greske, QStringList{u"Uvoz je prekinut; ništa nije zapisano."_qs});
            QCOMPARE(shop.izBaze(u"SELECT COUNT(*) FROM Newsletter"_qs).toInt(), 1);
        } else {
            QCOMPARE(greske.size(), 1);
            QVERIFY2(greske.first().startsWith(u"Red 3 nije zapisan: "_qs), qPrintable(greske.first()));
            QCOMPARE(u.rezultat().dodano, 2);
            QCOMPARE(u.rezultat().odbijeno, 1);
            QCOMPARE(shop.izBaze(u"SELECT Active FROM Newsletter WHERE Email = 'o''neil@x.hr'"_qs).toInt(), 1);
            QCOMPARE(shop.izBaze(u"SELECT COUNT(*) FROM Newsletter WHERE Email = 'treci@x.hr'"_qs).toInt(), 1);
            QCOMPARE(shop.izBaze(u"SELECT COUNT(*) FROM Newsletter"_qs).toInt(), 3);
        }
    }

    // SQL Server ends the transaction on some errors (a deadlock victim): the run stops and says
    // that nothing was written, the statement run before the rows included.
    void serverZavrsavaTransakciju()
    {
        DataShop shop(db::Backend::SqlServer);
        shop.uBazu(u"INSERT INTO Artikli (sifra, sifra1, artikl, ImportNew) VALUES ('STARI', 'STARI', 'x', 1)"_qs);
        const int prije = shop.izBaze(u"SELECT COUNT(*) FROM Artikli"_qs).toInt();
        const QString f = shop.dir.filePath(u"artikli.xlsx"_qs);
        napraviXlsx(f, {QJsonArray{u"D-1"_qs, u"a"_qs}, QJsonArray{u"D-2"_qs, u"b"_qs}});
        razmjena::Uvoznik u(shop.data.Baza);
        u.tablica = u"Artikli"_qs;
        u.datoteka = f;
        u.mapiranje = {u"Sifra1=A"_qs, u"Artikl=B"_qs};
        u.kljuc = u"Sifra1"_qs;
        u.stalne = {{u"ImportNew"_qs, 1}};
        QStringList greske;
        u.naGresku = [&](const QString& r) { greske << r; };
        QVERIFY(u.pripremi());
        QCOMPARE(u.brojNaredbi(), 2);
        shop.server->control(u"deadlock INSERT INTO dbo.[Artikli]"_qs);
        u.izvrsi({{data::sqlPonistiImportNew(shop.data.Baza.dialect()), {}}});
        QVERIFY(u.rezultat().prekinuto);
        QCOMPARE(greske.size(), 2);
        QVERIFY2(greske.first().startsWith(u"Red 1 nije zapisan: "_qs), qPrintable(greske.first()));
        QCOMPARE(greske.last(), u"Baza je prekinula uvoz kod reda 1. Uvoz je prekinut; ništa nije zapisano."_qs);
        QCOMPARE(shop.izBaze(u"SELECT ImportNew FROM Artikli WHERE sifra = 'STARI'"_qs).toInt(), 1);
        QCOMPARE(shop.izBaze(u"SELECT COUNT(*) FROM Artikli"_qs).toInt(), prije);
        QVERIFY(!shop.data.Baza.inTransaction());
    }

    // SQL Server: the link breaks while the import's rows are being committed. The rows are looked
    // for again after reconnecting and the run says what it found.
    void prekidPriPotvrdi_data()
    {
        QTest::addColumn<Nacin>("nacin");
        QTest::addColumn<QString>("kvar");      // for the test server's control file
        QTest::addColumn<bool>("zapisano");     // the server committed before the link went
        QTest::addColumn<QString>("poruka");
        const QString prekid = u"Veza je prekinuta tijekom potvrde promjena. Provjera nakon ponovnog spajanja: "_qs;
        QTest::newRow("added, lost after the commit")
            << Nacin::Dodavanje << u"drop COMMIT"_qs << true << prekid + u"u bazi je 200 od 200 redova uvoza; uvoz je zapisan."_qs;
        QTest::newRow("added, lost as the commit arrives")
            << Nacin::Dodavanje << u"cut COMMIT"_qs << false
            << prekid + u"u bazi nije nijedan od 200 redova uvoza. Uvoz je prekinut; ništa nije zapisano."_qs;
        QTest::newRow("changed, lost after the commit")
            << Nacin::Obnavljanje << u"drop COMMIT"_qs << true << prekid + u"u bazi je 200 od 200 redova uvoza; uvoz je zapisan."_qs;
        QTest::newRow("changed, lost as the commit arrives")
            << Nacin::Obnavljanje << u"cut COMMIT"_qs << false
            << prekid + u"u bazi nije nijedan od 200 redova uvoza. Uvoz je prekinut; ništa nije zapisano."_qs;
    }
    void prekidPriPotvrdi()
    {
        QFETCH(Nacin, nacin);
        QFETCH(QString, kvar);
        QFETCH(bool, zapisano);
        QFETCH(QString, poruka);
        DataShop shop(db::Backend::SqlServer);
        QList<QJsonArray> redovi;
        for (int i = 0; i < 200; ++i) {
            const QString email = QStringLiteral("kupac%1@x.hr").arg(i);
            // A change needs the rows there already, active.
            if (nacin == Nacin::Obnavljanje) shop.uBazu(u"INSERT INTO Newsletter (Email, Active) VALUES (?, 1)"_qs, {email});
            redovi.append(QJsonArray{email, 0});
        }
        const int prije = shop.izBaze(u"SELECT COUNT(*) FROM Newsletter"_qs).toInt();
        const QString f = shop.dir.filePath(u"pretplatnici.xlsx"_qs);
        napraviXlsx(f, redovi);
        razmjena::Uvoznik u(shop.data.Baza);
        u.tablica = u"Newsletter"_qs;
        u.datoteka = f;
        u.mapiranje = {u"Email=A"_qs, u"Active=B"_qs};
        u.kljuc = u"Email"_qs;
        u.nacin = nacin;
        QStringList greske;
        u.naGresku = [&](const QString& r) { greske << r; };
        QVERIFY(u.pripremi());
        QCOMPARE(u.brojNaredbi(), 200);
        shop.server->control(kvar);
        u.izvrsi();
        QCOMPARE(u.rezultat().poruka, poruka);
        QCOMPARE(greske, QStringList{poruka});
        QCOMPARE(u.rezultat().prekinuto, !zapisano);
        const int dodano = nacin == Nacin::Dodavanje && zapisano ? 200 : 0;
        QCOMPARE(u.rezultat().dodano, dodano);
        QCOMPARE(u.rezultat().obnovljeno, nacin == Nacin::Obnavljanje && zapisano ? 200 : 0);
        QCOMPARE(shop.izBaze(u"SELECT COUNT(*) FROM Newsletter"_qs).toInt(), prije + dodano);
        QCOMPARE(shop.izBaze(u"SELECT COUNT(*) FROM Newsletter WHERE Email LIKE 'kupac%' AND Active = 0"_qs).toInt(), zapisano ? 200 : 0);
        QVERIFY(shop.server->log().contains(u"CONTROL "_qs + kvar));
        QVERIFY(!shop.data.Baza.inTransaction());
    }

    // The conversion rules, without a spreadsheet.
    void pretvori_data()
    {
        QTest::addColumn<QVariant>("celija");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("dobro");
        QTest::addColumn<QVariant>("ocekivano");
        QTest::newRow("zarez") << QVariant(u"12,5"_qs) << u"REAL"_qs << true << QVariant(12.5);
        QTest::newRow("tisuće") << QVariant(u"1.234.567,25"_qs) << u"float"_qs << true << QVariant(1234567.25);
        // "." groups thousands and "," is the decimal separator; what that rule cannot read is refused.
        QTest::newRow("točka su tisuće") << QVariant(u"1.234"_qs) << u"REAL"_qs << true << QVariant(1234.0);
        QTest::newRow("tisuće u cijelom") << QVariant(u"-1.000"_qs) << u"INTEGER"_qs << true << QVariant(qint64(-1000));
        QTest::newRow("decimalna točka") << QVariant(u"12.5"_qs) << u"REAL"_qs << false << QVariant();
        QTest::newRow("skupina od dvije znamenke") << QVariant(u"1.23"_qs) << u"money"_qs << false << QVariant();
        QTest::newRow("engleski zapis") << QVariant(u"1,234.5"_qs) << u"REAL"_qs << false << QVariant();
        QTest::newRow("razmak") << QVariant(u"1 234,5"_qs) << u"REAL"_qs << false << QVariant();
        QTest::newRow("eksponent") << QVariant(u"1,5e3"_qs) << u"REAL"_qs << true << QVariant(1500.0);
        QTest::newRow("samo decimale") << QVariant(u",5"_qs) << u"REAL"_qs << true << QVariant(0.5);
        QTest::newRow("beskonačno") << QVariant(u"1e999"_qs) << u"REAL"_qs << false << QVariant();
        QTest::newRow("kune") << QVariant(u"15,00 kn"_qs) << u"money"_qs << true << QVariant(15.0);
        QTest::newRow("True") << QVariant(u"True"_qs) << u"INTEGER"_qs << true << QVariant(qint64(1));
        QTest::newRow("False") << QVariant(u"false"_qs) << u"bit"_qs << true << QVariant(qint64(0));
        QTest::newRow("nije broj") << QVariant(u"12a"_qs) << u"REAL"_qs << false << QVariant();
        QTest::newRow("nije cijeli") << QVariant(2.5) << u"INTEGER"_qs << false << QVariant();
        QTest::newRow("datum u broj") << QVariant(QDate(2024, 1, 2)) << u"REAL"_qs << false << QVariant();
        QTest::newRow("prazno") << QVariant(u"  "_qs) << u"REAL"_qs << true << QVariant();
        QTest::newRow("broj u tekst") << QVariant(1001.0) << u"VARCHAR(30)"_qs << true << QVariant(u"1001"_qs);
        QTest::newRow("predugo") << QVariant(u"abcd"_qs) << u"VARCHAR(3)"_qs << false << QVariant();
        QTest::newRow("datum tekstom") << QVariant(u"2.1.2024"_qs) << u"datetime"_qs << true << QVariant(QDate(2024, 1, 2));
        QTest::newRow("tekst ostaje") << QVariant(u" a'b "_qs) << u"NVARCHAR(10)"_qs << true << QVariant(u" a'b "_qs);
    }
    void pretvori()
    {
        QFETCH(QVariant, celija);
        QFETCH(QString, tip);
        QFETCH(bool, dobro);
        QFETCH(QVariant, ocekivano);
        QVariant out;
        QString zasto;
        QCOMPARE(razmjena::Uvoznik::pretvori(celija, db::ColumnType::fromDeclared(tip), out, zasto), dobro);
        if (dobro) {
            QCOMPARE(out, ocekivano);
        } else {
            QVERIFY(!zasto.isEmpty());
        }
    }

    // A date column takes a date or nothing.
    void pretvoriDatum_data()
    {
        QTest::addColumn<QVariant>("celija");
        QTest::addColumn<bool>("dobro");
        QTest::addColumn<QVariant>("ocekivano");
        QTest::newRow("datum") << QVariant(QDate(2024, 2, 29)) << true << QVariant(QDate(2024, 2, 29));
        QTest::newRow("datum i vrijeme") << QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, 5))) << true
                                         << QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, 5)));
        QTest::newRow("tekst") << QVariant(u" 1.3.2024 "_qs) << true << QVariant(QDate(2024, 3, 1));
        QTest::newRow("tekst s vremenom") << QVariant(u"01.03.2024 13:45"_qs) << true
                                          << QVariant(QDateTime(QDate(2024, 3, 1), QTime(13, 45)));
        QTest::newRow("prazno") << QVariant(u"  "_qs) << true << QVariant();
        QTest::newRow("nije datum") << QVariant(u"abc"_qs) << false << QVariant();
        QTest::newRow("nema toga dana") << QVariant(u"31.2.2024"_qs) << false << QVariant();
        QTest::newRow("ISO zapis") << QVariant(u"2024-03-01"_qs) << false << QVariant();
        QTest::newRow("broj") << QVariant(45000.0) << false << QVariant();
        QTest::newRow("istina") << QVariant(true) << false << QVariant();
    }
    void pretvoriDatum()
    {
        QFETCH(QVariant, celija);
        QFETCH(bool, dobro);
        QFETCH(QVariant, ocekivano);
        QVariant out;
        QString zasto;
        QCOMPARE(razmjena::Uvoznik::pretvoriDatum(celija, out, zasto), dobro);
        QCOMPARE(out, ocekivano);
        QCOMPARE(zasto, dobro ? QString() : u"nije datum (dan.mjesec.godina, npr. 31.1.2024)"_qs);
    }

    // Values the shop's columns cannot hold are refused by row, with the reason and the field's
    // label, on either database; the good row is written.
    void provjereVrijednosti_data()
    {
        QTest::addColumn<db::Backend>("backend");
        for (const auto& [b, ime] : kObjeBaze) QTest::newRow(ime) << b;
    }
    void provjereVrijednosti()
    {
        QFETCH(db::Backend, backend);
        DataShop shop(backend);
        const QString f = shop.dir.filePath(u"artikli.xlsx"_qs);
        napraviXlsx(f, {QJsonArray{u"V-1"_qs, 1e308, 1, u"1.3.2024"_qs},
                        QJsonArray{u"V-2"_qs, 5, 99999999999999.0, u"1.3.2024"_qs},
                        QJsonArray{u"V-3"_qs, 5, 1, u"31.2.2024"_qs},
                        QJsonArray{u"V-4"_qs, u"1.234"_qs, 1, u"1.3.2024"_qs},
                        QJsonArray{u"V-5"_qs, u"12.5"_qs, 1, QJsonValue()},
                        QJsonArray{u"V-6"_qs, 5, u"99.999.999.999.999"_qs, u"abc"_qs}});
        razmjena::Uvoznik u(shop.data.Baza);
        u.tablica = u"Artikli"_qs;
        u.datoteka = f;
        u.mapiranje = {u"Sifra1=A"_qs, u"PriceMP=B"_qs, u"Status=C"_qs, u"StartDate=D"_qs};
        u.kljuc = u"Sifra1"_qs;
        QStringList greske;
        u.naGresku = [&](const QString& r) { greske << r; };
        QVERIFY(u.pripremi());
        QCOMPARE(greske, (QStringList{
                             u"Red 1: Polje „MP Cijena“ prima iznos od -922.337.203.685.477,5808 do 922.337.203.685.477,5807, "
                             "a upisano je 1e+308. Red je preskočen."_qs,
                             u"Red 2: Polje „Status“ prima cijeli broj od -2.147.483.648 do 2.147.483.647, "
                             "a upisano je 99.999.999.999.999. Red je preskočen."_qs,
                             u"Red 3: vrijednost \"31.2.2024\" u stupcu D (StartDate) nije datum (dan.mjesec.godina, npr. 31.1.2024). "
                             "Red je preskočen."_qs,
                             u"Red 5: vrijednost \"12.5\" u stupcu B (PriceMP) nije broj. Red je preskočen."_qs,
                             u"Red 6: Polje „Status“ prima cijeli broj od -2.147.483.648 do 2.147.483.647, "
                             "a upisano je 99.999.999.999.999. Red je preskočen."_qs,
                         }));
        QCOMPARE(u.rezultat().preskoceno, 5);
        u.izvrsi();
        QCOMPARE(u.rezultat().dodano, 1);
        QCOMPARE(shop.izBaze(u"SELECT COUNT(*) FROM Artikli WHERE sifra1 LIKE 'V-%'"_qs).toInt(), 1);
        QCOMPARE(shop.izBaze(u"SELECT PriceMP FROM Artikli WHERE sifra1 = 'V-4'"_qs).toDouble(), 1234.0);
        QCOMPARE(shop.izBaze(u"SELECT StartDate FROM Artikli WHERE sifra1 = 'V-4'"_qs).toString().left(10), u"2024-03-01"_qs);
    }

    // A CSV file in UTF-8 with one row that is not: that row is refused by its number, the others
    // keep their letters.
    void csvSNeispravnimRetkom()
    {
        Trgovina t;
        const QString f = t.dir.filePath(u"opisi.csv"_qs);
        {
            QFile d(f);
            QVERIFY(d.open(QIODevice::WriteOnly));
            d.write("O-1;\xC4\x8C" "a\xC5\xA1" "a \xC5\xBEuta\nO-2;lo\xA9\nO-3;\xC5\xA1\xC4\x91\n");
        }
        auto d = t.dijalog(u"GImportOpisi"_qs);
        t.pokreni(*d, f);
        QCOMPARE(t.errorLines(), QStringList{u"Red 2: redak ima bajtove koji nisu ispravan UTF-8, a ostatak datoteke je u UTF-8. "
                                             "Red je preskočen."_qs});
        QCOMPARE(t.scalar(u"SELECT opis FROM Opisi WHERE sifra = 'O-1'"_qs).toString(), u"Čaša žuta"_qs);
        QCOMPARE(t.scalar(u"SELECT opis FROM Opisi WHERE sifra = 'O-3'"_qs).toString(), u"šđ"_qs);
        QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Opisi WHERE sifra = 'O-2'"_qs).toInt(), 0);
        QCOMPARE(t.k.prikazanUvoz, t.k.ErrorLines);
    }
};

QTEST_MAIN(TestUvoz)
#include "tst_uvoz.moc"
