#include "catalog_detail/Dijalozi.h"
#include "catalog_detail/Rjecnici.h"
#include "common/Lozinka.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Glavna.h"
#include "support/TestKontekst.h"
#include "support/DemoShop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using catalog_detail::Rjecnik;
using catalog_detail::TFRjecnik;

Q_DECLARE_METATYPE(Rjecnik)

namespace {

const QString kLozinka = u"Admin-Tajna-1"_qs;

// Every message in one list, in the order the user would see them; questions answered Yes.
class Kontekst : public TestKontekst {
public:
    using TestKontekst::TestKontekst;
    QStringList poruke;   // warnings and information, in order
    void upozorenje(const QString& t) override { poruke << t; }
    void obavijest(const QString& t) override { poruke << t; }
    void showMessage(const QString& t) override { poruke << t; }
    bool pitanje(const QString&) override { return true; }
};

// A demo shop in a temporary file, the test context logged in to it as the administrator.
// `priprema` runs on the file before the login.
struct Trgovina {
    explicit Trgovina(const QStringList& priprema = {})
        : k(PostavkeKonteksta{.lozinka = kLozinka, .korisnik = u"Admin"_qs, .priprema = priprema})
    {
    }
    QVariant izBaze(const QString& sql, const QVariantList& v = {}) { return k.scalar(sql, v); }

    Kontekst k;
};

// The main window with its messages recorded instead of shown, for the ribbon command.
class Glavna : public shell::TFGlavna {
public:
    QStringList poruke;   // warnings and information, in order
    void upozorenje(const QString& t) override { poruke << t; }
    void obavijest(const QString& t) override { poruke << t; }
    bool pitanje(const QString&) override { return true; }
    void cekanje(bool) override {}
};

// The demo shop with the main window logged in to it as the administrator.
struct TrgovinaSGlavnom {
    TrgovinaSGlavnom()
    {
        embedded::registerProcedures();
        file = dir.path() + u"/shop.db"_qs;
        testshop::demo(file, u"Admin"_qs, kLozinka);
        db::ConnectionParams p;
        p.file = file;
        g.kreirajDataModule();
        if (!g.prijava()->SpojiSeNaBazu(p, u"Admin"_qs, kLozinka)) qFatal("login: %s", qPrintable(g.poruke.join(u'\n')));
        g.poruke.clear();
    }

    QTemporaryDir dir;
    QString file;
    Glavna g;
};

// The table and name column of each dictionary, as the database keeps them.
struct Tablica {
    QString tablica, naziv;
};
Tablica tablica(Rjecnik r)
{
    switch (r) {
    case Rjecnik::VrstaArtikla: return {u"VrstaArtikla"_qs, u"Vrsta"_qs};
    case Rjecnik::VrstaProdaje: return {u"VrstaProdaje"_qs, u"Vrsta"_qs};
    case Rjecnik::VrstaPakiranja: return {u"VrstaPakiranja"_qs, u"Vrsta"_qs};
    case Rjecnik::Mjera: return {u"Mjera"_qs, u"Mjera"_qs};
    case Rjecnik::VrijemeIsporuke: return {u"VrijemeIsporuke"_qs, u"Naziv"_qs};
    case Rjecnik::Supplier: return {u"Supplier"_qs, u"Naziv"_qs};
    case Rjecnik::VrstaPoreza: return {u"VrstaPoreza"_qs, u"Vrsta"_qs};
    }
    return {};
}

// Drives the modal windows as a user would: each dictionary dialog that opens runs the next
// scenario (the test closes it when it is still open afterwards); each message box is
// recorded and answered Yes or No.
class Upravljac : public QObject {
public:
    using Scenarij = std::function<void(TFRjecnik*)>;
    struct Pitanje {
        QString tekst;
        QMessageBox::Icon ikona;
    };
    QList<Scenarij> scenariji;
    QList<bool> odgovori;        // No when none is left
    QList<Pitanje> pitanja;
    QList<bool> ostaoOtvoren;    // per scenario
    int neocekivanih = 0;        // dialogs that opened with no scenario left

    Upravljac()
    {
        connect(&m_timer, &QTimer::timeout, this, &Upravljac::pogledaj);
        m_timer.start(5);
    }

private:
    void pogledaj()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->property("tstVidjen").toBool()) return;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            box->setProperty("tstVidjen", true);
            pitanja << Pitanje{box->text(), box->icon()};
            const bool da = !odgovori.isEmpty() && odgovori.takeFirst();
            QAbstractButton* b = box->button(da ? QMessageBox::Yes : QMessageBox::No);
            (b ? b : box->escapeButton())->click();
            return;
        }
        auto* d = qobject_cast<TFRjecnik*>(w);
        if (!d) return;
        d->setProperty("tstVidjen", true);
        // Run outside this timer's handler, so that a dialog the scenario opens is seen too.
        QTimer::singleShot(0, d, [this, d] {
            QPointer<TFRjecnik> p(d);
            if (scenariji.isEmpty()) {
                ++neocekivanih;
            } else {
                scenariji.takeFirst()(d);
                ostaoOtvoren << (p && p->isVisible());
            }
            if (p && p->isVisible()) p->reject();
        });
    }
    QTimer m_timer;
};

// Makes the list's row whose first column shows `prvi` current, as a click does.
bool izaberi(TFRjecnik* d, const QString& prvi)
{
    QAbstractItemModel* m = d->lista()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == prvi) {
            d->lista()->setCurrentIndex(m->index(r, 0));
            return true;
        }
    }
    return false;
}

// Types `tekst` over what the field shows.
void upisi(QLineEdit* e, const QString& tekst)
{
    e->selectAll();
    QTest::keyClicks(e, tekst);
}

// The bound widget of the dialog for `polje`.
template <class W>
W* poljeZa(TFRjecnik* d, const QString& polje)
{
    for (W* w : d->findChildren<W*>())
        if (w->polje().compare(polje, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

QStringList stupac(TFRjecnik* d, int c)
{
    QStringList s;
    QAbstractItemModel* m = d->lista()->model();
    for (int r = 0; r < m->rowCount(); ++r) s << m->index(r, c).data().toString();
    return s;
}

// Receives the addresses the desktop would open.
class Adrese : public QObject {
    Q_OBJECT
public:
    QList<QUrl> otvorene;
public slots:
    void otvori(const QUrl& u) { otvorene << u; }
};

const shell::Prava kSvaPrava{1, 1, 1, 1};

}  // namespace

class TstRjecnici : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { embedded::registerProcedures(); }
    void brisanje_data();
    void brisanje();
    void dodajIUredi_data();
    void dodajIUredi();
    void izKartice_data();
    void izKartice();
    void zatvaranje_data();
    void zatvaranje();
    void drugiOtvaracNeDiraArtikl_data();
    void drugiOtvaracNeDiraArtikl();
    void jezik_data();
    void jezik();
    void jezikOstalaPoljaSlijedeRed();
    void prevedi_data();
    void prevedi();
    void prava_data();
    void prava();
    void dobavljaciIzIzbornika();
    void dobavljacEmailIWeb();
    void dobavljacVrijemeIsporuke();
};

// ---------------------------------------------------------------------------------- delete

void TstRjecnici::brisanje_data()
{
    QTest::addColumn<Rjecnik>("rjecnik");
    QTest::addColumn<QStringList>("priprema");
    QTest::addColumn<QString>("red");          // the list row's first column
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<int>("ikona");            // of the question; -1: not asked
    QTest::addColumn<QString>("poruka");       // what the user is told (part of it); empty: nothing
    QTest::addColumn<bool>("obrisan");

    const int upoz = QMessageBox::Warning, info = QMessageBox::Information;
    const QString vrstaNe = u"Vrstu nije moguće obrisati!"_qs, greskaVrsta = u"Greška! Vrstu nije moguće obrisati."_qs;
    const QString nova = u"INSERT INTO VrstaArtikla (id, Vrsta) VALUES (4, 'Komplet')"_qs;
    QTest::newRow("article kind 3 refused before asking") << Rjecnik::VrstaArtikla << QStringList{} << "3" << 3 << true << -1 << vrstaNe << false;
    QTest::newRow("article kind 1 refused before asking") << Rjecnik::VrstaArtikla << QStringList{} << "1" << 1 << true << -1 << vrstaNe << false;
    QTest::newRow("article kind 4 asked and deleted") << Rjecnik::VrstaArtikla << QStringList{nova} << "4" << 4 << true << upoz << "" << true;
    QTest::newRow("article kind 4, answered No") << Rjecnik::VrstaArtikla << QStringList{nova} << "4" << 4 << false << upoz << "" << false;
    QTest::newRow("article kind 4 in use: the rule refuses")
        << Rjecnik::VrstaArtikla << QStringList{nova, u"UPDATE Artikli SET VrstaArtikla = 4 WHERE id = 1"_qs} << "4" << 4 << true
        << upoz << greskaVrsta << false;
    QTest::newRow("sale kind 2 refused before asking") << Rjecnik::VrstaProdaje << QStringList{} << "2" << 2 << true << -1 << vrstaNe << false;
    QTest::newRow("sale kind 3 asked and deleted")
        << Rjecnik::VrstaProdaje << QStringList{u"UPDATE Artikli SET VrstaProdaje = 1 WHERE VrstaProdaje = 3"_qs} << "3" << 3 << true
        << upoz << "" << true;
    QTest::newRow("packaging kind in use: the rule refuses")
        << Rjecnik::VrstaPakiranja << QStringList{u"UPDATE Artikli SET PakVrsta = 2 WHERE id = 1"_qs} << "2" << 2 << true << info
        << greskaVrsta << false;
    QTest::newRow("packaging kind asked and deleted")
        << Rjecnik::VrstaPakiranja << QStringList{u"UPDATE Artikli SET PakVrsta = 1 WHERE PakVrsta = 3"_qs} << "3" << 3 << true
        << info << "" << true;
    QTest::newRow("unit asked and deleted")
        << Rjecnik::Mjera << QStringList{u"UPDATE Artikli SET Mjera = 1 WHERE Mjera = 4"_qs} << "4" << 4 << true << info << "" << true;
    QTest::newRow("unit refused by the database: its error reaches the user")
        << Rjecnik::Mjera
        << QStringList{u"CREATE TRIGGER MjeraZabrana BEFORE DELETE ON Mjera BEGIN SELECT RAISE(ABORT, 'Mjera je u upotrebi'); END"_qs}
        << "4" << 4 << true << info << "Mjera je u upotrebi" << false;
    QTest::newRow("delivery time in use: the rule refuses")
        << Rjecnik::VrijemeIsporuke << QStringList{u"UPDATE Artikli SET VrijemeIsporuke = 4 WHERE id = 1"_qs} << "4" << 4 << true
        << info << "Stavku nije moguće obrisati!" << false;
    QTest::newRow("delivery time asked and deleted")
        << Rjecnik::VrijemeIsporuke << QStringList{u"UPDATE Artikli SET VrijemeIsporuke = 1 WHERE VrijemeIsporuke = 4"_qs} << "4" << 4
        << true << info << "" << true;
    QTest::newRow("supplier asked and deleted")
        << Rjecnik::Supplier << QStringList{u"UPDATE Artikli SET Supplier = 1 WHERE Supplier = 3"_qs} << "33333333337" << 3 << true
        << upoz << "" << true;
    // Still used by articles: the database refuses, the row stays, the user reads why first.
    QTest::newRow("unit in use: the database refuses")
        << Rjecnik::Mjera << QStringList{u"UPDATE Artikli SET Mjera = 4 WHERE id = 1"_qs} << "4" << 4 << true << info
        << "Stavku nije moguće obrisati jer se koristi." << false;
    QTest::newRow("supplier in use: the database refuses")
        << Rjecnik::Supplier << QStringList{} << "33333333337" << 3 << true << upoz << "Stavku nije moguće obrisati jer se koristi."
        << false;
    QTest::newRow("supplier refused by the database: its error reaches the user")
        << Rjecnik::Supplier
        << QStringList{u"CREATE TRIGGER SupplierZabrana BEFORE DELETE ON Supplier BEGIN SELECT RAISE(ABORT, 'Dobavljač ima artikle'); END"_qs}
        << "33333333337" << 3 << true << upoz << "Dobavljač ima artikle" << false;
    QTest::newRow("tax kind asked and deleted") << Rjecnik::VrstaPoreza << QStringList{} << "4" << 4 << true << info << "" << true;
}

void TstRjecnici::brisanje()
{
    QFETCH(Rjecnik, rjecnik);
    QFETCH(QStringList, priprema);
    QFETCH(QString, red);
    QFETCH(int, id);
    QFETCH(bool, odgovor);
    QFETCH(int, ikona);
    QFETCH(QString, poruka);
    QFETCH(bool, obrisan);
    Trgovina t(priprema);
    const Tablica tb = tablica(rjecnik);
    const QString broj = u"SELECT COUNT(*) FROM "_qs + tb.tablica + u" WHERE id = ?"_qs;
    QCOMPARE(t.izBaze(broj, {id}).toInt(), 1);

    Upravljac u;
    u.odgovori << odgovor;
    bool nadjen = false;
    u.scenariji << [&](TFRjecnik* d) {
        nadjen = izaberi(d, red);
        d->cxObrisi->click();
    };
    catalog_detail::otvori(t.k, rjecnik, nullptr, kSvaPrava);

    QVERIFY(nadjen);
    QCOMPARE(u.ostaoOtvoren, QList<bool>{true});
    if (ikona < 0) {
        QCOMPARE(u.pitanja.size(), 0);
    } else {
        QCOMPARE(u.pitanja.size(), 1);
        QCOMPARE(u.pitanja.at(0).tekst, u"Oprez! Želite li obrisati stavku?"_qs);
        QCOMPARE(int(u.pitanja.at(0).ikona), ikona);
    }
    if (poruka.isEmpty()) {
        QCOMPARE(t.k.poruke, QStringList());
    } else {
        QCOMPARE(t.k.poruke.size(), 1);
        QVERIFY2(t.k.poruke.at(0).contains(poruka), qPrintable(t.k.poruke.at(0)));
    }
    QCOMPARE(t.izBaze(broj, {id}).toInt(), obrisan ? 0 : 1);
}

// ---------------------------------------------------------------------------------- add and edit

void TstRjecnici::dodajIUredi_data()
{
    QTest::addColumn<Rjecnik>("rjecnik");
    QTest::addColumn<QString>("red");          // empty: "Dodaj"; else the row edited
    QTest::addColumn<int>("id");               // of the edited row
    QTest::addColumn<QString>("fokus");        // field that has the focus after "Dodaj"; empty: none of the panel
    QTest::addColumn<bool>("enter");           // saved by Enter in the name field, else by "Spremi"
    QTest::addColumn<bool>("ostajeOtvoren");
    QTest::addColumn<QString>("poruka");
    QTest::addColumn<bool>("spremljeno");

    const QString osnovni = u"Osnovne parametre nije moguće mijenjati!"_qs;
    QTest::newRow("article kind added") << Rjecnik::VrstaArtikla << "" << 0 << "" << true << false << "" << true;
    QTest::newRow("sale kind added") << Rjecnik::VrstaProdaje << "" << 0 << "" << false << false << "" << true;
    QTest::newRow("packaging kind added") << Rjecnik::VrstaPakiranja << "" << 0 << "Vrsta" << true << true << "" << true;
    QTest::newRow("unit added") << Rjecnik::Mjera << "" << 0 << "Mjera" << false << false << "" << true;
    QTest::newRow("delivery time added") << Rjecnik::VrijemeIsporuke << "" << 0 << "Naziv" << true << true << "" << true;
    QTest::newRow("supplier added") << Rjecnik::Supplier << "" << 0 << "Maticni" << false << true << "" << true;
    QTest::newRow("tax kind added") << Rjecnik::VrstaPoreza << "" << 0 << "" << true << false << "" << true;
    QTest::newRow("packaging kind renamed") << Rjecnik::VrstaPakiranja << "2" << 2 << "" << false << true << "" << true;
    QTest::newRow("unit renamed") << Rjecnik::Mjera << "5" << 5 << "" << true << false << "" << true;
    QTest::newRow("supplier renamed") << Rjecnik::Supplier << "22222222228" << 2 << "" << true << true << "" << true;
    QTest::newRow("article kind 2 keeps its name") << Rjecnik::VrstaArtikla << "2" << 2 << "" << false << false << osnovni << false;
    QTest::newRow("sale kind 3 keeps its name") << Rjecnik::VrstaProdaje << "3" << 3 << "" << true << false << osnovni << false;
}

void TstRjecnici::dodajIUredi()
{
    QFETCH(Rjecnik, rjecnik);
    QFETCH(QString, red);
    QFETCH(int, id);
    QFETCH(QString, fokus);
    QFETCH(bool, enter);
    QFETCH(bool, ostajeOtvoren);
    QFETCH(QString, poruka);
    QFETCH(bool, spremljeno);
    Trgovina t;
    const Tablica tb = tablica(rjecnik);
    const QString tekst = u"Novi naziv"_qs;
    const QString staro = red.isEmpty() ? QString() : t.izBaze(u"SELECT %1 FROM %2 WHERE id = ?"_qs.arg(tb.naziv, tb.tablica), {id}).toString();

    Upravljac u;
    QString uFokusu = u"-"_qs;
    bool nadjen = true;
    u.scenariji << [&](TFRjecnik* d) {
        if (red.isEmpty()) {
            d->cxDodaj->click();
            auto* v = dynamic_cast<ui::Vezano*>(d->focusWidget());
            uFokusu = v ? v->polje() : QString();
        } else {
            nadjen = izaberi(d, red);
        }
        upisi(d->naziv(), tekst);
        if (enter) QTest::keyClick(d->naziv(), Qt::Key_Return);
        else d->cxSpremi->click();
    };
    catalog_detail::otvori(t.k, rjecnik, nullptr, kSvaPrava);

    QVERIFY(nadjen);
    if (red.isEmpty()) QCOMPARE(uFokusu, fokus);
    QCOMPARE(u.ostaoOtvoren, QList<bool>{ostajeOtvoren});
    QCOMPARE(t.k.poruke, poruka.isEmpty() ? QStringList() : QStringList{poruka});
    if (red.isEmpty()) {
        QCOMPARE(t.izBaze(u"SELECT COUNT(*) FROM %1 WHERE %2 = ?"_qs.arg(tb.tablica, tb.naziv), {tekst}).toInt(), 1);
        if (rjecnik == Rjecnik::VrijemeIsporuke)   // a new delivery time is active
            QCOMPARE(t.izBaze(u"SELECT Active FROM VrijemeIsporuke WHERE Naziv = ?"_qs, {tekst}).toInt(), 1);
    } else {
        QCOMPARE(t.izBaze(u"SELECT %1 FROM %2 WHERE id = ?"_qs.arg(tb.naziv, tb.tablica), {id}).toString(), spremljeno ? tekst : staro);
    }
    QVERIFY(!t.k.podaci()->dataset(tb.tablica)->isEditing());
}

// ---------------------------------------------------------------------------------- from the article card

void TstRjecnici::izKartice_data()
{
    QTest::addColumn<Rjecnik>("rjecnik");
    QTest::addColumn<QString>("red");
    QTest::addColumn<bool>("ostajeOtvoren");
    QTest::addColumn<QString>("polje");        // of the article; empty: the article is not touched
    QTest::addColumn<QVariant>("vrijednost");

    QTest::newRow("packaging kind writes PakVrsta and stays open") << Rjecnik::VrstaPakiranja << "3" << true << "PakVrsta" << QVariant(3);
    QTest::newRow("unit writes nothing and closes") << Rjecnik::Mjera << "3" << false << "" << QVariant();
    QTest::newRow("delivery time writes nothing and stays open") << Rjecnik::VrijemeIsporuke << "3" << true << "" << QVariant();
    QTest::newRow("tax kind writes Porez and closes") << Rjecnik::VrstaPoreza << "2" << false << "Porez" << QVariant(13.0);
}

void TstRjecnici::izKartice()
{
    QFETCH(Rjecnik, rjecnik);
    QFETCH(QString, red);
    QFETCH(bool, ostajeOtvoren);
    QFETCH(QString, polje);
    QFETCH(QVariant, vrijednost);
    Trgovina t({u"UPDATE Artikli SET PakVrsta = 1, Mjera = 1, VrijemeIsporuke = 1, Porez = 25 WHERE id = 1"_qs});
    db::Dataset& a = *t.k.podaci()->Artikli;
    QVERIFY(t.k.podaci()->otvoriArtikl(1));

    Upravljac u;
    int kartica = -1;
    u.scenariji << [&](TFRjecnik* d) {
        kartica = d->nacin() == catalog_detail::NacinRjecnika::IzKartice ? 1 : 0;
        izaberi(d, red);
        d->cxSpremi->click();
    };
    catalog_detail::otvoriIzKartice(t.k, rjecnik, nullptr, kSvaPrava);

    QCOMPARE(kartica, 1);
    QCOMPARE(u.ostaoOtvoren, QList<bool>{ostajeOtvoren});
    QCOMPARE(t.k.poruke, QStringList());
    const QVariantList prije{1, 1, 1, 25.0};
    const QStringList polja{u"PakVrsta"_qs, u"Mjera"_qs, u"VrijemeIsporuke"_qs, u"Porez"_qs};
    QCOMPARE(a.isEditing(), !polje.isEmpty());
    for (int i = 0; i < polja.size(); ++i) {
        const QVariant ocekivano = polja.at(i) == polje ? vrijednost : prije.at(i);
        QCOMPARE(a.value(polja.at(i)).toDouble(), ocekivano.toDouble());
    }
    // The card saves the article; the dictionary did not.
    QCOMPARE(t.izBaze(u"SELECT PakVrsta + Porez FROM Artikli WHERE id = 1"_qs).toDouble(), 26.0);
}

void TstRjecnici::zatvaranje_data()
{
    QTest::addColumn<Rjecnik>("rjecnik");
    QTest::addColumn<QString>("kako");

    for (const QString& kako : {u"Zatvori"_qs, u"Esc"_qs, u"window"_qs}) {
        QTest::addRow("packaging kind, %s", qPrintable(kako)) << Rjecnik::VrstaPakiranja << kako;
        QTest::addRow("delivery time, %s", qPrintable(kako)) << Rjecnik::VrijemeIsporuke << kako;
    }
    QTest::newRow("unit, Esc") << Rjecnik::Mjera << "Esc";
    QTest::newRow("supplier, window") << Rjecnik::Supplier << "window";
    QTest::newRow("tax kind, Zatvori") << Rjecnik::VrstaPoreza << "Zatvori";
    // A new row typed in and left by Enter, then the dialog closed: the row is not saved.
    QTest::newRow("new article kind, Esc") << Rjecnik::VrstaArtikla << "novi Esc";
    QTest::newRow("new unit, Zatvori") << Rjecnik::Mjera << "novi Zatvori";
    QTest::newRow("new delivery time, window") << Rjecnik::VrijemeIsporuke << "novi window";
}

void TstRjecnici::zatvaranje()
{
    QFETCH(Rjecnik, rjecnik);
    QFETCH(QString, kako);
    Trgovina t;
    const Tablica tb = tablica(rjecnik);
    const QString upit = u"SELECT %1 FROM %2 WHERE id = 1"_qs.arg(tb.naziv, tb.tablica);
    const QString staro = t.izBaze(upit).toString();
    const QString broj = u"SELECT COUNT(*) FROM "_qs + tb.tablica;
    const int redova = t.izBaze(broj).toInt();
    QVERIFY(t.k.podaci()->otvoriArtikl(1));
    const bool novi = kako.startsWith(u"novi "_qs);
    if (novi) kako = kako.mid(5);

    Upravljac u;
    bool uredivanje = false;
    int kartica = -1;
    u.scenariji << [&](TFRjecnik* d) {
        if (novi) {
            d->cxDodaj->click();
            // Typed and handed to the row (as leaving the field does), not saved.
            QTest::keyClicks(d->naziv(), u"Nova stavka"_qs);
            d->naziv()->potvrdi();
        } else {
            d->skup().first();
            // Typed but neither saved nor left.
            QTest::keyClicks(d->naziv(), u"x"_qs);
        }
        uredivanje = d->skup().isEditing();
        kartica = d->nacin() == catalog_detail::NacinRjecnika::IzKartice ? 1 : 0;
        if (kako == u"Zatvori") d->cxZatvori->click();
        else if (kako == u"Esc") QTest::keyClick(d, Qt::Key_Escape);
        else d->close();
    };
    catalog_detail::otvoriIzKartice(t.k, rjecnik, nullptr, kSvaPrava);

    QVERIFY(uredivanje);
    QCOMPARE(kartica, 1);
    QCOMPARE(u.ostaoOtvoren, QList<bool>{false});
    QVERIFY(!t.k.podaci()->dataset(tb.tablica)->isEditing());
    QCOMPARE(t.izBaze(upit).toString(), staro);
    QCOMPARE(t.izBaze(broj).toInt(), redova);
    QVERIFY(!t.k.podaci()->Artikli->isEditing());
    // The packaging kinds also give up their language rows.
    if (rjecnik == Rjecnik::VrstaPakiranja) QVERIFY(!t.k.podaci2()->VrstaPakiranjaLang->isOpen());
}

void TstRjecnici::drugiOtvaracNeDiraArtikl_data()
{
    QTest::addColumn<Rjecnik>("rjecnik");
    QTest::newRow("article kind") << Rjecnik::VrstaArtikla;
    QTest::newRow("packaging kind") << Rjecnik::VrstaPakiranja;
    QTest::newRow("tax kind") << Rjecnik::VrstaPoreza;
}

void TstRjecnici::drugiOtvaracNeDiraArtikl()
{
    QFETCH(Rjecnik, rjecnik);
    Trgovina t({u"UPDATE Artikli SET PakVrsta = 1, Porez = 25 WHERE id = 1"_qs});
    db::Dataset& a = *t.k.podaci()->Artikli;
    QVERIFY(t.k.podaci()->otvoriArtikl(1));

    // The card chose a packaging kind and then gave its edit up.
    Upravljac u;
    u.scenariji << [](TFRjecnik* d) {
        izaberi(d, u"3"_qs);
        d->cxSpremi->click();
    };
    catalog_detail::otvoriIzKartice(t.k, Rjecnik::VrstaPakiranja, nullptr, kSvaPrava);
    QCOMPARE(a.value(u"PakVrsta"_qs).toInt(), 3);
    a.cancel();

    // Then the dictionary opened from elsewhere, a row chosen and saved.
    int kartica = -1;
    u.scenariji << [&kartica](TFRjecnik* d) {
        kartica = d->nacin() == catalog_detail::NacinRjecnika::IzKartice ? 1 : 0;
        izaberi(d, u"2"_qs);
        d->cxSpremi->click();
    };
    catalog_detail::otvori(t.k, rjecnik, nullptr, kSvaPrava);

    QCOMPARE(u.scenariji.size(), 0);
    QCOMPARE(kartica, 0);
    QVERIFY(!a.isEditing());
    QCOMPARE(a.value(u"PakVrsta"_qs).toInt(), 1);
    QCOMPARE(a.value(u"Porez"_qs).toDouble(), 25.0);
}

// ---------------------------------------------------------------------------------- languages

void TstRjecnici::jezik_data()
{
    QTest::addColumn<Rjecnik>("rjecnik");
    QTest::addColumn<QString>("jezik");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("nazivi");
    QTest::addColumn<QString>("langTablica");
    QTest::addColumn<QString>("langKljuc");
    QTest::addColumn<QStringList>("priprema");

    QTest::newRow("packaging kinds in English")
        << Rjecnik::VrstaPakiranja << "en" << QStringList{"1", "2", "3"} << QStringList{"Box", "Bag", "Pallet"} << "VrstaPakiranja_Lang"
        << "VrstaId" << QStringList{};
    QTest::newRow("units in English") << Rjecnik::Mjera << "en" << QStringList{"1", "2", "3", "4", "5"}
                                      << QStringList{"pcs", "kg", "l", "m", "pack"} << "Mjera_Lang" << "MjeraId" << QStringList{};
    QTest::newRow("delivery times in English")
        << Rjecnik::VrijemeIsporuke << "en" << QStringList{"1", "2", "3", "4"}
        << QStringList{"In stock", "Delivery in 3 to 5 days", "Delivery in 7 to 14 days", "On order"} << "VrijemeIsporuke_Lang"
        << "VrijemeId" << QStringList{};
    QTest::newRow("packaging kinds in the main language")
        << Rjecnik::VrstaPakiranja << "hr" << QStringList{"1", "2", "3"} << QStringList{"Kutija", "Vrećica", "Paleta"} << ""
        << "" << QStringList{};
    // The language list and the base list then differ row for row.
    QTest::newRow("packaging kinds in English, the first not translated")
        << Rjecnik::VrstaPakiranja << "en" << QStringList{"2", "3"} << QStringList{"Bag", "Pallet"} << "VrstaPakiranja_Lang"
        << "VrstaId" << QStringList{u"DELETE FROM VrstaPakiranja_Lang WHERE VrstaId = 1"_qs};
}

void TstRjecnici::jezik()
{
    QFETCH(Rjecnik, rjecnik);
    QFETCH(QString, jezik);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, nazivi);
    QFETCH(QString, langTablica);
    QFETCH(QString, langKljuc);
    QFETCH(QStringList, priprema);
    Trgovina t(priprema);
    const Tablica tb = tablica(rjecnik);
    const QString osnovni = t.izBaze(u"SELECT %1 FROM %2 WHERE id = 2"_qs.arg(tb.naziv, tb.tablica)).toString();
    t.k.session().IzborJezika = jezik;
    const bool drugi = !langTablica.isEmpty();

    Upravljac u;
    QStringList vidjeniIds, vidjeniNazivi;
    bool dodaj = false, obrisi = false, kvacica = false, prevedi = true;
    u.scenariji << [&](TFRjecnik* d) {
        vidjeniIds = stupac(d, 0);
        vidjeniNazivi = stupac(d, 1);
        dodaj = d->cxDodaj->isEnabled();
        obrisi = d->cxObrisi->isEnabled();
        prevedi = d->cxPrevedi->isVisibleTo(d);
        if (auto* m = qobject_cast<catalog_detail::TFMjera*>(d)) kvacica = m->cxKomadna->isVisibleTo(d);
        izaberi(d, u"2"_qs);
        upisi(d->naziv(), u"Preimenovano"_qs);
        d->cxSpremi->click();
    };
    catalog_detail::otvoriIzKartice(t.k, rjecnik, nullptr, kSvaPrava);

    QCOMPARE(t.k.poruke, QStringList());
    QCOMPARE(vidjeniIds, ids);
    QCOMPARE(vidjeniNazivi, nazivi);
    QCOMPARE(dodaj, !drugi);
    QCOMPARE(obrisi, !drugi);
    QVERIFY(prevedi);   // GoogleTranslate is 1 in the demo shop
    if (rjecnik == Rjecnik::Mjera) QCOMPARE(kvacica, !drugi);
    const QString uBazi = t.izBaze(u"SELECT %1 FROM %2 WHERE id = 2"_qs.arg(tb.naziv, tb.tablica)).toString();
    if (drugi) {
        // The translation changed, the main language's name did not.
        QCOMPARE(t.izBaze(u"SELECT %1 FROM %2 WHERE %3 = 2 AND Jezik = ?"_qs.arg(tb.naziv, langTablica, langKljuc), {jezik}).toString(),
                 u"Preimenovano"_qs);
        QCOMPARE(uBazi, osnovni);
    } else {
        QCOMPARE(uBazi, u"Preimenovano"_qs);
        QCOMPARE(t.izBaze(u"SELECT Vrsta FROM VrstaPakiranja_Lang WHERE VrstaId = 2 AND Jezik = 'en'"_qs).toString(), u"Bag"_qs);
    }
}

void TstRjecnici::jezikOstalaPoljaSlijedeRed()
{
    Trgovina t;
    t.k.session().IzborJezika = u"en"_qs;

    Upravljac u;
    u.scenariji << [&](TFRjecnik* d) {
        izaberi(d, u"3"_qs);
        upisi(poljeZa<ui::VNumberEdit>(d, u"DanaOd"_qs), u"6"_qs);
        d->cxSpremi->click();
    };
    catalog_detail::otvoriIzKartice(t.k, Rjecnik::VrijemeIsporuke, nullptr, kSvaPrava);

    QCOMPARE(t.k.poruke, QStringList());
    QCOMPARE(t.izBaze(u"SELECT group_concat(DanaOd, ',') FROM (SELECT DanaOd FROM VrijemeIsporuke ORDER BY id)"_qs).toString(),
             u"1,3,6,14"_qs);
}

void TstRjecnici::prevedi_data()
{
    QTest::addColumn<QString>("rezultat");
    QTest::addColumn<QString>("greska");      // of the service
    QTest::addColumn<QStringList>("priprema");
    QTest::addColumn<QString>("upisano");     // the English name afterwards
    QTest::addColumn<int>("prevedeno");
    QTest::addColumn<QStringList>("poruke");
    QTest::addColumn<QString>("log");         // in the debug log; empty: nothing

    const QString zabrana =
        u"CREATE TRIGGER LangZabrana BEFORE UPDATE ON VrstaPakiranja_Lang BEGIN SELECT RAISE(ABORT, 'Zapis jezika zaključan'); END"_qs;
    QTest::newRow("translated") << "Crate" << "" << QStringList{} << "Crate" << 1 << QStringList{} << "";
    QTest::newRow("the service refuses: shown, nothing stored")
        << "" << "Kvota prijevoda je potrošena" << QStringList{} << "Bag" << 1 << QStringList{u"Kvota prijevoda je potrošena"_qs} << "";
    QTest::newRow("storing fails: logged, not shown")
        << "Crate" << "" << QStringList{zabrana} << "Bag" << 1 << QStringList{} << "Zapis jezika zaključan";
}

void TstRjecnici::prevedi()
{
    QFETCH(QString, rezultat);
    QFETCH(QString, greska);
    QFETCH(QStringList, priprema);
    QFETCH(QString, upisano);
    QFETCH(int, prevedeno);
    QFETCH(QStringList, poruke);
    QFETCH(QString, log);
    Trgovina t(QStringList{u"UPDATE Parametri SET GoogleTranslate = 1"_qs, u"UPDATE VrstaPakiranja_Lang SET Prevedeno = 1"_qs} + priprema);
    QVariantList poziv;
    db::ProcedureRegistry::add(u"Lang_Translate"_qs, [&](db::Connection& c, db::ProcArgs& args, db::ResultSet& result) {
        poziv = {args.in(u"source"_qs), args.in(u"target"_qs), args.in(u"translateText"_qs)};
        result = c.query(u"SELECT ? AS Rezultat, ? AS MsgError"_qs,
                         {rezultat.isEmpty() ? QVariant() : QVariant(rezultat), greska.isEmpty() ? QVariant() : QVariant(greska)});
    });
    t.k.session().IzborJezika = u"en"_qs;

    Upravljac u;
    bool vidljiv = false;
    u.scenariji << [&](TFRjecnik* d) {
        vidljiv = d->cxPrevedi->isVisibleTo(d);
        izaberi(d, u"2"_qs);
        d->cxPrevedi->click();
    };
    catalog_detail::otvoriIzKartice(t.k, Rjecnik::VrstaPakiranja, nullptr, kSvaPrava);

    QVERIFY(vidljiv);
    QCOMPARE(poziv, (QVariantList{u"hr"_qs, u"en"_qs, u"Vrećica"_qs}));
    QCOMPARE(t.k.poruke, poruke);
    QCOMPARE(t.izBaze(u"SELECT Vrsta FROM VrstaPakiranja_Lang WHERE VrstaId = 2 AND Jezik = 'en'"_qs).toString(), upisano);
    QCOMPARE(t.izBaze(u"SELECT Prevedeno FROM VrstaPakiranja_Lang WHERE VrstaId = 2 AND Jezik = 'en'"_qs).toInt(), prevedeno);
    QCOMPARE(t.izBaze(u"SELECT Vrsta FROM VrstaPakiranja WHERE id = 2"_qs).toString(), u"Vrećica"_qs);
    const QString zapis = t.k.log.join(u'\n');
    if (log.isEmpty()) QVERIFY2(!zapis.contains(u"Zapis jezika"_qs), qPrintable(zapis));
    else QVERIFY2(zapis.contains(log), qPrintable(zapis));
}

// ---------------------------------------------------------------------------------- rights

void TstRjecnici::prava_data()
{
    QTest::addColumn<Rjecnik>("rjecnik");
    QTest::addColumn<int>("dodaj");
    QTest::addColumn<int>("izmjeni");
    QTest::addColumn<int>("obrisi");

    for (Rjecnik r : {Rjecnik::VrstaPakiranja, Rjecnik::Supplier}) {
        const char* ime = r == Rjecnik::Supplier ? "supplier" : "packaging kind";
        QTest::addRow("%s, every right", ime) << r << 1 << 1 << 1;
        QTest::addRow("%s, view only", ime) << r << 0 << 0 << 0;
        QTest::addRow("%s, add only", ime) << r << 1 << 0 << 0;
        QTest::addRow("%s, edit only", ime) << r << 0 << 1 << 0;
        QTest::addRow("%s, delete only", ime) << r << 0 << 0 << 1;
    }
}

void TstRjecnici::prava()
{
    QFETCH(Rjecnik, rjecnik);
    QFETCH(int, dodaj);
    QFETCH(int, izmjeni);
    QFETCH(int, obrisi);
    Trgovina t;
    const Tablica tb = tablica(rjecnik);
    const int prije = t.izBaze(u"SELECT COUNT(*) FROM "_qs + tb.tablica).toInt();

    Upravljac u;
    bool cxDodaj = false, cxObrisi = false, panel = false, panelUNovom = false;
    u.scenariji << [&](TFRjecnik* d) {
        cxDodaj = d->cxDodaj->isEnabled();
        cxObrisi = d->cxObrisi->isEnabled();
        panel = d->panel()->isEnabled();
        d->cxDodaj->click();
        panelUNovom = d->panel()->isEnabled();
        upisi(d->naziv(), u"Novi"_qs);
        d->cxSpremi->click();
    };
    catalog_detail::otvori(t.k, rjecnik, nullptr, shell::Prava{1, dodaj, izmjeni, obrisi});

    QCOMPARE(cxDodaj, dodaj == 1);
    QCOMPARE(cxObrisi, obrisi == 1);
    QCOMPARE(panel, izmjeni == 1);
    // A new row can be filled in with the right to add.
    QCOMPARE(panelUNovom, izmjeni == 1 || dodaj == 1);
    QCOMPARE(t.izBaze(u"SELECT COUNT(*) FROM "_qs + tb.tablica).toInt(), prije + (dodaj == 1 ? 1 : 0));
}

// ---------------------------------------------------------------------------------- suppliers

void TstRjecnici::dobavljaciIzIzbornika()
{
    TrgovinaSGlavnom t;
    catalog_detail::prikljuci(t.g);
    data::TFData& d = *t.g.FData;
    for (db::Dataset* x : {d.Country, d.Supplier, d.Moduli, d.VrijemeIsporuke}) x->close();

    Upravljac u;
    QString naslov;
    QStringList stranice, naslovi, vrijeme, dobavljaci;
    bool otvoreni = false;
    u.scenariji << [&](TFRjecnik* dlg) {
        naslov = dlg->windowTitle();
        auto* s = static_cast<catalog_detail::TFSupplier*>(dlg);
        for (int i = 0; i < s->cxStranice->count(); ++i) stranice << s->cxStranice->tabText(i);
        QAbstractItemModel* m = dlg->lista()->model();
        for (int c = 0; c < m->columnCount(); ++c) naslovi << m->headerData(c, Qt::Horizontal).toString();
        dobavljaci = stupac(dlg, 1);
        vrijeme = stupac(dlg, 3);
        otvoreni = d.Country->isOpen() && d.Supplier->isOpen() && d.Moduli->isOpen();
    };
    t.g.izvrsiNaredbu(u"GDobavljaci"_qs);

    QCOMPARE(t.g.poruke, QStringList());
    QCOMPARE(u.ostaoOtvoren, QList<bool>{true});
    QCOMPARE(naslov, u"Dobavljači"_qs);
    QVERIFY(otvoreni);
    QCOMPARE(stranice, (QStringList{u"  Osnovne informacije  "_qs, u"  Napomena  "_qs}));
    QCOMPARE(naslovi, (QStringList{u"Porezni broj"_qs, u"Dobavljač"_qs, u"Mjesto"_qs, u"Vrijeme Isporuke"_qs}));
    QCOMPARE(dobavljaci, (QStringList{u"Distribucija Sjever d.o.o."_qs, u"Jadran Trade d.o.o."_qs, u"Panonija Veleprodaja d.o.o."_qs}));
    QCOMPARE(vrijeme, (QStringList{u"Isporuka 3 do 5 dana"_qs, u"Isporuka 3 do 5 dana"_qs, u"Isporuka 7 do 14 dana"_qs}));
    const shell::Prava& p = t.g.PravaNaredbe;
    QCOMPARE((QList<int>{p.Ulaz, p.Dodaj, p.Izmjeni, p.Obrisi}), (QList<int>{1, 1, 1, 1}));
}

void TstRjecnici::dobavljacEmailIWeb()
{
    Trgovina t;
    Adrese adrese;
    QDesktopServices::setUrlHandler(u"mailto"_qs, &adrese, "otvori");
    int web = 0, clipboard = 0;
    bool dijalogZiv = true;
    QString uClipboardu;
    t.k.postaviFormu(u"GWeb"_qs, [&](ui::Kontekst& g) -> QWidget* {
        ++web;
        clipboard = g.stanje().WebClipboard;
        uClipboardu = QGuiApplication::clipboard()->text();
        // The browser opens once the dialog (and its button) is gone.
        dijalogZiv = false;
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<catalog_detail::TFSupplier*>(w)) dijalogZiv = true;
        return nullptr;
    });

    Upravljac u;
    bool otvorenKodWeba = true;
    u.scenariji << [&](TFRjecnik* d) {
        auto* s = static_cast<catalog_detail::TFSupplier*>(d);
        izaberi(d, u"22222222228"_qs);
        s->cxEmail->click();
        QCOMPARE(web, 0);
        s->cxWeb->click();
        otvorenKodWeba = d->isVisible();
    };
    catalog_detail::otvori(t.k, Rjecnik::Supplier, nullptr, kSvaPrava);
    QDesktopServices::unsetUrlHandler(u"mailto"_qs);

    QCOMPARE(adrese.otvorene, QList<QUrl>{QUrl(u"mailto:prodaja@jadrantrade.demo.example"_qs)});
    QCOMPARE(u.ostaoOtvoren, QList<bool>{false});
    QVERIFY(!otvorenKodWeba);   // closed before the browser opens
    QTRY_COMPARE(web, 1);
    QVERIFY(!dijalogZiv);
    QCOMPARE(clipboard, 1);
    QCOMPARE(uClipboardu, u"https://jadrantrade.demo.example"_qs);
    QCOMPARE(t.k.poruke, QStringList());
}

void TstRjecnici::dobavljacVrijemeIsporuke()
{
    Trgovina t;
    Upravljac u;
    QStringList ponudjeno;
    // The register opens the delivery times, where a new one is added.
    u.scenariji << [&](TFRjecnik* d) {
        izaberi(d, u"11111111119"_qs);
        static_cast<catalog_detail::TFSupplier*>(d)->cxVrijeme->click();
        auto* combo = poljeZa<ui::VLookupCombo>(d, u"VrijemeIsporuke"_qs);
        for (int i = 0; i < combo->count(); ++i) ponudjeno << combo->itemText(i);
    };
    u.scenariji << [&](TFRjecnik* d) {
        d->cxDodaj->click();
        upisi(d->naziv(), u"Isporuka sutra"_qs);
        d->cxSpremi->click();
        d->cxZatvori->click();
    };
    catalog_detail::otvori(t.k, Rjecnik::Supplier, nullptr, kSvaPrava);

    QCOMPARE(u.ostaoOtvoren, (QList<bool>{false, true}));   // the inner one closed itself; the register stayed
    QCOMPARE(t.k.poruke, QStringList());
    QVERIFY2(ponudjeno.contains(u"Isporuka sutra"_qs), qPrintable(ponudjeno.join(u", "_qs)));
    QCOMPARE(t.izBaze(u"SELECT COUNT(*) FROM VrijemeIsporuke WHERE Naziv = 'Isporuka sutra' AND Active = 1"_qs).toInt(), 1);
}

QTEST_MAIN(TstRjecnici)
#include "tst_rjecnici.moc"
