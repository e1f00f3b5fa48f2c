/*
 * Drives the manufacturer and model forms, their pickers and the logo upload as a user would, then
 * reads the result back with SQL. Tests that need a database build their own shop first, show a
 * form over it, focus a tree row or select grid rows, and call the form's commands. Answers to
 * questions are put into `odgovori` before the command runs, because the question is asked inside
 * it; what the user was told is then read from `pitanja`, `upozorenja` and `obavijesti`. Rows
 * written with direct SQL need a dataset refresh before a form can show them. The last test
 * repeats the main steps against a SQL Server connection and checks the statements sent.
 */
#include "taxonomy/Pickers.h"
#include "taxonomy/Proizvodjaci.h"
#include "taxonomy/Taksonomija.h"

#include "catalog/Online.h"
#include "catalog/OnlineIzbornik.h"
#include "catalog_detail/Slika.h"
#include "data/Data.h"
#include "data/Proizvodjaci.h"
#include "db/Dataset.h"
#include "shell/Ribbon.h"
#include "support/KadSeOtvori.h"
#include "support/ListaArtikala.h"
#include "support/Prijava.h"
#include "support/TdsServer.h"
#include "support/TestKontekst.h"
#include "support/WebTrgovina.h"
#include "ui/Vezani.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

using taxonomy::TFKateLevel;
using taxonomy::TFManufacture;
using taxonomy::TFManufacturePostavi;
using taxonomy::TFManufactureSection;
using taxonomy::TFPopisManufacture;

namespace {

// One password for the whole suite: the shop is set up with it, and naSqlServeru logs in with it
// again, so the two uses must stay the same.
const QString kLozinka = u"Proizvodjaci-lozinka-1"_qs;
// The plain question expected when nothing depends on the row: an unused manufacturer or a series.
const QString kOprez = u"Oprez! Želite li obrisati stavku?"_qs;
const QString kNastaviti = u"Jeste li sigurni da želite nastaviti?"_qs;
// Has no slash at its end; the page addresses expected below add their own leading slash.
const QString kWebUrl = u"https://trgovina.example"_qs;

// Finds the item at any depth whose id, kept in column 0 under Qt::UserRole, equals `id`; returns
// null when there is none.
QTreeWidgetItem* stavka(QTreeWidget* t, const QVariant& id)
{
    // The isNull check matters for id 0: an item without an id also converts to 0 and would be
    // taken for a match.
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toLongLong() == id.toLongLong() && !(*it)->data(0, Qt::UserRole).isNull()) return *it;
    return nullptr;
}

// Types into an edit as a user does and leaves it.
void upisi(QLineEdit* e, const QString& tekst)
{
    // Select all and Delete empty the field first, so the typed text replaces the old value
    // instead of being added to it. Return makes the line edit emit editingFinished, which setting
    // the text from code would not do.
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, tekst);
    QTest::keyClick(e, Qt::Key_Return);
}

// Selects the rows of a grid over `d` whose `polje` is one of `ids`, in that order.
void odaberi(QTableView* grid, const db::Dataset& d, const QString& polje, const QVariantList& ids)
{
    // Ids are the outer loop, so rows are selected in the order of `ids` and not in grid order.
    // Row r of the grid is taken to be record r of the dataset, so this fits only an unsorted,
    // unfiltered view of `d`. An id that is not in the dataset selects nothing and raises no
    // error.
    grid->selectionModel()->clearSelection();
    for (const QVariant& id : ids)
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.valueAt(r, polje).toLongLong() == id.toLongLong())
                grid->selectionModel()->select(grid->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The demo shop with the test context logged in and the subsystem plugged in; the shop's site
// is at kWebUrl.
struct Trgovina {
    TestKontekst k;
    // With `prijava` false nobody is logged in afterwards and the test has to connect by itself,
    // as naSqlServeru does.
    explicit Trgovina(ui::Prava prava = {1, 1, 1, 1}, bool prijava = true)
        : k(PostavkeKonteksta{.lozinka = kLozinka,
                              .priprema = {u"UPDATE Parametri SET WebUrl = '%1'"_qs.arg(kWebUrl)},
                              .prikljuci = [](TestKontekst& k) { taxonomy::prikljuci(k); },
                              .prijava = prijava})
    {
        // Has to be set before forma() is called, since the form is given these rights when it is
        // constructed.
        k.PravaNaredbe = prava;
    }
    data::TFData& d() { return *k.podaci(); }
    // The caller owns the form. Declare it after the Trgovina, so that it is destroyed first,
    // while the context it was built on still exists.
    std::unique_ptr<TFManufacture> forma()
    {
        auto f = std::make_unique<TFManufacture>(k, k.PravaNaredbe, TFManufacture::IzVrpce);
        f->show();
        return f;
    }
    // A row of `Manufacture` written directly (a model when `glavna` is not 0); the dataset reads it.
    qint64 red(const QString& naziv, qint64 glavna = 0)
    {
        k.execute(u"INSERT INTO Manufacture (GlavnaId, Naziv, Active, Otvori) VALUES (?, ?, 1, '_blank')"_qs, {glavna, naziv});
        // Takes the highest id as that of the new row, which holds as long as ids grow and nothing
        // else inserts in between.
        const qint64 id = k.scalar(u"SELECT MAX(id) FROM Manufacture"_qs).toLongLong();
        // The INSERT went past the dataset, so an open one would not show the row; a closed one is
        // left closed.
        if (d().Manufacture->isOpen()) d().Manufacture->refresh();
        return id;
    }
    // The column name is put into the SQL text because a name cannot be bound as a parameter; the
    // id is bound. Pass only column names written in the tests.
    QVariant polje(qint64 id, const QString& stupac)
    {
        return k.scalar(u"SELECT %1 FROM Manufacture WHERE id = ?"_qs.arg(stupac), {id});
    }
    // NULL and 0 both come back as 0, so a check against 0 accepts either.
    int broj(const QString& sql, const QVariantList& v = {}) { return k.scalar(sql, v).toInt(); }
};

// Makes the row with this id current in the tree, which is how the tests choose the row a form
// command works on.
bool fokus(TFManufacture* f, qint64 id)
{
    QTreeWidgetItem* i = stavka(f->cxTree, id);
    if (!i) return false;
    f->cxTree->setCurrentItem(i);
    // The answer rests on the item that is current afterwards, not on `i`, so a focus change that
    // the form turns down or redirects gives false.
    QTreeWidgetItem* tekuci = f->cxTree->currentItem();
    return tekuci && tekuci->data(0, Qt::UserRole).toLongLong() == id;
}

}  // namespace

// Qt Test runs the private slots in the order declared, initTestCase once before the others. A
// slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row.
class TstProizvodjaci : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void krozVrpcuIPrijavu();
    void dodavanje();
    void fokusOdredujePolja();
    void brisanje_data();
    void brisanje();
    void spustanje_data();
    void spustanje();
    void premjestanjeModela();
    void serije();
    void prava();
    void adrese();
    void imeLogotipa_data();
    void imeLogotipa();
    void logoNaFtp();
    void postaviNaOdabrane_data();
    void postaviNaOdabrane();
    void biracProizvodjaca_data();
    void biracProizvodjaca();
    void greskaBiracaSePrikazuje();
    void biracOdjela();
    void naSqlServeru();
};

void TstProizvodjaci::initTestCase()
{
    // Sends the standard paths to test locations. It has to happen before the first shop is built,
    // so that no test reads or writes the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

// "Proizvođači" of the ribbon opens the tree of the shop's manufacturers with the lists its
// editor looks up.
void TstProizvodjaci::krozVrpcuIPrijavu()
{
    PrijavljenaTrgovina t(kLozinka, [](Glavna& g) { taxonomy::prikljuci(g); });
    QAction* a = t.g->ribbon()->akcija(u"GManufacture"_qs);
    QVERIFY(a && a->isEnabled());
    QString naslov;
    int vrhova = -1, modova = -1;
    QStringList stranice, otvoreni;
    // The watcher must exist before the action is triggered, because the values it gathers are
    // compared right after trigger() returns. It only gathers them: a QCOMPARE failing inside the
    // lambda would leave the lambda, not the test.
    KadSeOtvori<TFManufacture> dijalog([&](TFManufacture* f) {
        naslov = f->windowTitle();
        vrhova = f->cxTree->topLevelItemCount();
        modova = f->mod();
        for (int i = 0; i < f->PageControl->count(); ++i) stranice << f->PageControl->tabText(i);
        // Names are added in the order of this list, and the comparison below expects that order.
        // A dataset that was not opened is simply missing from the result.
        for (db::Dataset* d : {t.g->FData->SeoNazivi, t.g->FData->Country, t.g->FData->ManufactureSection})
            if (d->isOpen()) otvoreni << d->name();
    });
    a->trigger();
    QCOMPARE(dijalog.broj, 1);
    QCOMPARE(naslov, u"Proizvođači i modeli"_qs);
    // Only rows with GlavnaId 0 are top-level items; models hang below their manufacturer.
    QCOMPARE(vrhova, t.scalar(u"SELECT COUNT(*) FROM Manufacture WHERE GlavnaId = 0"_qs).toInt());
    QCOMPARE(modova, int(TFManufacture::IzVrpce));
    QCOMPARE(stranice, (QStringList{u"  Osnovne informacije  "_qs, u"  Napomena  "_qs, u"  SEO  "_qs}));
    QCOMPARE(otvoreni, (QStringList{u"SeoNazivi"_qs, u"Country"_qs, u"ManufactureSection"_qs}));
    QCOMPARE(t.g->upozorenja, QStringList());
}

// "Model" needs a manufacturer focused before; a model goes under the manufacturer focused last,
// even when a model of another manufacturer is focused; a manufacturer gets the new-row values.
void TstProizvodjaci::dodavanje()
{
    Trgovina t;
    // Written before the form is made, so that its tree already holds the model when it opens.
    const qint64 tpPro = t.red(u"TP Pro"_qs, 2);
    auto f = t.forma();
    db::Dataset& m = *t.d().Manufacture;
    const int redova = m.recordCount();

    // No manufacturer has been focused yet, so the command must give its notice and start no new
    // row.
    f->DodajModel->trigger();
    QCOMPARE(t.k.obavijesti, QStringList{u"Model možete dodati samo na proizvođača!"_qs});
    QCOMPARE(m.recordCount(), redova);

    // Manufacturer 3 is focused first, then a model of manufacturer 2. The new model must get
    // GlavnaId 3, the manufacturer remembered, and not 2, the parent of the row in focus.
    QVERIFY(fokus(f.get(), 3));
    QVERIFY(fokus(f.get(), tpPro));
    // Focusing a tree item also moves the dataset to that row.
    QCOMPARE(m.value(u"id"_qs).toLongLong(), tpPro);
    f->DodajModel->trigger();
    upisi(f->cxNaziv, u"AT Mini"_qs);
    f->spremi();
    QCOMPARE(t.k.upozorenja, QStringList());
    const qint64 mini = t.k.scalar(u"SELECT id FROM Manufacture WHERE Naziv = 'AT Mini'"_qs).toLongLong();
    QCOMPARE(t.polje(mini, u"GlavnaId"_qs).toLongLong(), 3);
    // The tree must show the new model under its manufacturer after saving, without the form being
    // opened again.
    QTreeWidgetItem* i = stavka(f->cxTree, mini);
    QVERIFY(i && i->parent());
    QCOMPARE(i->parent()->data(0, Qt::UserRole).toLongLong(), 3);

    f->DodajProizvodjaca->trigger();
    upisi(f->cxNaziv, u"Nova Tvrtka"_qs);
    f->spremi();
    QCOMPARE(t.k.upozorenja, QStringList());
    const db::ResultSet rs = t.k.baza().query(
        u"SELECT GlavnaId, Active, Otvori, Opcija1, Opcija2, Opcija3, SEOName FROM Manufacture WHERE Naziv = 'Nova Tvrtka'"_qs);
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs.value(0, 0).toInt(), 0);
    QCOMPARE(rs.value(0, 1).toInt(), 1);
    QCOMPARE(rs.value(0, 2).toString(), u"_blank"_qs);
    for (int c = 3; c <= 5; ++c) QCOMPARE(rs.value(0, c).toInt(), 0);
    // Nobody typed this name: saving made it from Naziv, "Nova Tvrtka" giving "nova-tvrtka".
    QCOMPARE(rs.value(0, 6).toString(), u"nova-tvrtka"_qs);
    i = stavka(f->cxTree, t.k.scalar(u"SELECT id FROM Manufacture WHERE Naziv = 'Nova Tvrtka'"_qs));
    QVERIFY(i && !i->parent());
}

// A manufacturer's row edits its link, target and logo; a model's its series.
void TstProizvodjaci::fokusOdredujePolja()
{
    Trgovina t;
    const qint64 model = t.red(u"TP Pro"_qs, 2);
    auto f = t.forma();
    // Manufacturer, model, manufacturer: the fields have to switch off for the model and come back
    // on afterwards.
    for (const auto& [id, jeModel] : {std::pair{qint64(2), false}, std::pair{model, true}, std::pair{qint64(3), false}}) {
        QVERIFY(fokus(f.get(), id));
        // The list type is spelled out because the widgets are of different classes and auto could
        // not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{f->cxLink, f->cxOtvori, f->cxLogo, f->PostaviSliku, f->WebBtn, f->StranicaBtn})
            QVERIFY2(w->isEnabled() == !jeModel, qPrintable(w->objectName()));
        QCOMPARE(f->cxSerija->isEnabled(), jeModel);
        QCOMPARE(f->SerijaBtn->isEnabled(), jeModel);
    }
    // The model did not replace the manufacturer remembered.
    QCOMPARE(f->zapamceniProizvodjac().toLongLong(), 3);
}

void TstProizvodjaci::brisanje_data()
{
    QTest::addColumn<bool>("koristen");
    QTest::addColumn<bool>("odgovor");
    QTest::newRow("unused, yes") << false << true;
    QTest::newRow("unused, no") << false << false;
    QTest::newRow("used, yes") << true << true;
    QTest::newRow("used, no") << true << false;
}

// An unused row is deleted after the plain question. A manufacturer that articles or models use
// is deleted only after a question naming how many; then its models go with it and its
// articles keep no manufacturer.
void TstProizvodjaci::brisanje()
{
    QFETCH(bool, koristen);
    QFETCH(bool, odgovor);
    Trgovina t;
    // Has neither articles nor models, so it gets the plain question.
    const qint64 prazan = t.red(u"Prazan"_qs);
    const qint64 model = t.red(u"AT Mini"_qs, 1);
    // One article of manufacturer 1 is moved to its model, so that the deletion also has to clear
    // an article that reaches the manufacturer only through the model.
    const qint64 artiklModela = t.k.scalar(u"SELECT MAX(id) FROM Artikli WHERE ManufactureId = 1"_qs).toLongLong();
    t.k.execute(u"UPDATE Artikli SET ManufactureId = ? WHERE id = ?"_qs, {model, artiklModela});
    const qint64 drugi = t.k.scalar(u"SELECT MIN(id) FROM Artikli WHERE ManufactureId = 2"_qs).toLongLong();
    // Ties an article of manufacturer 2 to the model through Modeli. The question must count it,
    // yet deleting must not take its own manufacturer away.
    t.k.execute(u"INSERT INTO Modeli (ManufactureId, Sifra, ArtiklId) VALUES (?, 'X', ?)"_qs, {model, drugi});
    // The 1 added is the article tied through Modeli, which ManufactureId does not show. If
    // manufacturer 1 starts with 10 articles, 9 stay on it and 1 is on the model, so the question
    // must say 11.
    const int artikala = t.broj(u"SELECT COUNT(*) FROM Artikli WHERE ManufactureId IN (1, ?)"_qs, {model}) + 1;
    const int ukupno = t.broj(u"SELECT COUNT(*) FROM Manufacture"_qs);

    auto f = t.forma();
    const qint64 id = koristen ? 1 : prazan;
    QVERIFY(fokus(f.get(), id));
    t.k.odgovori = {odgovor};
    f->obrisi();
    QCOMPARE(t.k.upozorenja, QStringList());
    const QString pitanje = koristen ? u"Proizvođač „Adria Tech“ se koristi: artikala %1, modela 1.\n\r"
                                       "Njegovi modeli se brišu, a artikli ostaju bez proizvođača.\n\rŽelite li ga ipak obrisati?"_qs.arg(artikala)
                                     : kOprez;
    // Comparing the whole list also proves that a manufacturer in use is not asked about a second
    // time with the plain question.
    QCOMPARE(t.k.pitanja, QStringList{pitanje});
    if (!odgovor) {
        QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Manufacture"_qs), ukupno);
        // After No, even the article on the model keeps the model it had.
        QCOMPARE(t.broj(u"SELECT ManufactureId FROM Artikli WHERE id = ?"_qs, {artiklModela}), int(model));
        return;
    }
    QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Manufacture WHERE id = ?"_qs, {id}), 0);
    QVERIFY(!stavka(f->cxTree, id));
    if (koristen) {
        // Two rows fewer: manufacturer 1 and its one model.
        QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Manufacture"_qs), ukupno - 2);
        QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Artikli WHERE ManufactureId IN (1, ?)"_qs, {model}), 0);
        // The article must not be left pointing at the deleted model; NULL would read as 0 here
        // too.
        QCOMPARE(t.broj(u"SELECT ManufactureId FROM Artikli WHERE id = ?"_qs, {artiklModela}), 0);
        QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Modeli WHERE ManufactureId = ?"_qs, {model}), 0);
        // Another manufacturer's article tied to the model keeps its own manufacturer.
        QCOMPARE(t.broj(u"SELECT ManufactureId FROM Artikli WHERE id = ?"_qs, {drugi}), 2);
    } else {
        QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Manufacture"_qs), ukupno - 1);
    }
}

void TstProizvodjaci::spustanje_data()
{
    // Both columns hold GlavnaId values, not ids: 4 stands for a model of manufacturer 4, and 0
    // for a manufacturer.
    QTest::addColumn<QVariant>("vuceni");
    QTest::addColumn<QVariant>("cilj");
    QTest::addColumn<bool>("prima");
    QTest::newRow("model onto manufacturer") << QVariant(4) << QVariant(0) << true;
    QTest::newRow("model onto model") << QVariant(4) << QVariant(2) << false;
    QTest::newRow("manufacturer onto manufacturer") << QVariant(0) << QVariant(0) << false;
    QTest::newRow("manufacturer onto model") << QVariant(0) << QVariant(3) << false;
}

// A drop is taken only of a model (GlavnaId > 0) onto a manufacturer (GlavnaId = 0).
void TstProizvodjaci::spustanje()
{
    QFETCH(QVariant, vuceni);
    QFETCH(QVariant, cilj);
    QFETCH(bool, prima);
    // The rule is a static function of the two values, so it is tested without a form or a
    // database.
    QCOMPARE(taxonomy::StabloProizvodjaca::mozeSpustiti(vuceni, cilj), prima);
}

// A model dropped onto a manufacturer moves there after the question; No moves nothing.
void TstProizvodjaci::premjestanjeModela()
{
    Trgovina t;
    const qint64 model = t.red(u"TP Pro"_qs, 2);
    auto f = t.forma();
    const QString pitanje = u"Želite li prebaciti model TP Pro u  \n\r\n\rKategoriju: Adria Tech"_qs;
    // No comes first: it must leave the model under 2, which is also the state the Yes pass starts
    // from before it moves the model to 1.
    for (const bool odgovor : {false, true}) {
        t.k.odgovori = {odgovor};
        // Calls spusteno directly instead of dragging with the mouse. The items are looked up
        // again in each pass, so no item pointer is held across a move.
        f->cxTree->spusteno(stavka(f->cxTree, model), stavka(f->cxTree, 1));
        // takeFirst empties the list, so the second pass sees only its own question.
        QCOMPARE(t.k.pitanja.takeFirst(), pitanje);
        QCOMPARE(t.polje(model, u"GlavnaId"_qs).toLongLong(), odgovor ? 1 : 2);
    }
    QCOMPARE(stavka(f->cxTree, model)->parent(), stavka(f->cxTree, 1));
    QCOMPARE(t.k.upozorenja, QStringList());
}

// Series are added and deleted in their own form; a model's series name shows in the tree once
// it is saved.
void TstProizvodjaci::serije()
{
    Trgovina t;
    const qint64 model = t.red(u"TP Pro"_qs, 2);
    auto f = t.forma();
    {
        // The inner block closes the series form before the model is edited, and destroys it
        // before `f`, its parent.
        TFManufactureSection s(t.k, t.k.PravaNaredbe, f.get());
        s.show();
        QCOMPARE(s.windowTitle(), u"Serija"_qs);
        for (const QString& naziv : {u"Serija A"_qs, u"Serija B"_qs}) {
            s.dodaj();
            upisi(s.cxNaziv, naziv);
            s.spremi();
        }
        QCOMPARE(t.broj(u"SELECT COUNT(*) FROM ManufactureSerija"_qs), 2);
        db::Dataset& ms = *t.d().ManufactureSection;
        // obrisi() takes the current record, so the dataset has to stand on "Serija B" first;
        // "Serija A" must be the one left.
        QVERIFY(ms.locate(u"Naziv"_qs, u"Serija B"_qs));
        t.k.odgovori = {true};
        s.obrisi();
        QCOMPARE(t.k.pitanja, QStringList{kOprez});
        QCOMPARE(t.k.stupac(u"SELECT Naziv FROM ManufactureSerija"_qs), QVariantList{u"Serija A"_qs});
    }
    const qint64 serija = t.k.scalar(u"SELECT Id FROM ManufactureSerija"_qs).toLongLong();
    QVERIFY(fokus(f.get(), model));
    // The series were added after the form was made, so the lookup is filled again before its text
    // is searched.
    f->cxSerija->napuni();
    const int i = f->cxSerija->findText(u"Serija A"_qs);
    QVERIFY(i >= 0);
    f->cxSerija->setCurrentIndex(i);
    // QComboBox emits activated only when a user chooses, not on setCurrentIndex, so the signal is
    // sent by hand for the form to take the choice.
    emit f->cxSerija->activated(i);
    f->spremi();
    QCOMPARE(t.k.upozorenja, QStringList());
    QCOMPARE(t.polje(model, u"SerijaId"_qs).toLongLong(), serija);
    // Column 3 of the tree shows the series name.
    QCOMPARE(stavka(f->cxTree, model)->text(3), u"Serija A"_qs);
}

// Without a right its commands are off, and the commands themselves do nothing.
void TstProizvodjaci::prava()
{
    Trgovina t(ui::Prava{1, 0, 0, 0});
    auto f = t.forma();
    QVERIFY(!f->Dodaj->isEnabled());
    QVERIFY(!f->Obrisi->isEnabled());
    QVERIFY(!f->Uredivanje->isEnabled());
    const int redova = t.broj(u"SELECT COUNT(*) FROM Manufacture"_qs);
    QVERIFY(fokus(f.get(), 1));
    // Calls the methods directly, past the disabled buttons, to prove that the commands check the
    // rights themselves.
    f->dodajProizvodjaca();
    // Yes is ready in advance, so if obrisi() did ask, the deletion would go ahead and the checks
    // below would catch it.
    t.k.odgovori = {true, true};
    f->obrisi();
    QCOMPARE(t.k.pitanja, QStringList());
    // Browse means that dodajProizvodjaca() did not leave a new row open for editing.
    QCOMPARE(t.d().Manufacture->state(), db::Dataset::State::Browse);
    QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Manufacture"_qs), redova);
}

// The manufacturer's page on the site, and its own web address in the program's browser.
void TstProizvodjaci::adrese()
{
    Trgovina t;
    // The name has an "&" between two spaces, and the page address must turn all three characters
    // into a single dash: "brod-kitchen-bar".
    t.k.execute(u"UPDATE Manufacture SET Naziv = 'Brod Kitchen & Bar' WHERE id = 6"_qs);
    t.d().Manufacture->refresh();
    auto f = t.forma();
    QList<QUrl> otvorene;
    // Takes the place of opening the address, so the test records it and no browser starts.
    f->otvoriAdresu = [&](const QUrl& u) { otvorene << u; };
    QVERIFY(fokus(f.get(), 6));
    f->otvoriStranicu();
    QCOMPARE(otvorene, QList<QUrl>{QUrl(kWebUrl + u"/brod-kitchen-bar/6/manufacture/"_qs)});

    QSignalSpy zatvoren(f.get(), &QDialog::rejected);
    // The address is handed over through the clipboard: the text is put there, WebClipboard
    // becomes 1, the command GWeb is run and the form closes itself as rejected.
    f->otvoriWeb();
    QCOMPARE(QApplication::clipboard()->text(), u"https://brodkitchen.demo.example"_qs);
    QCOMPARE(zatvoren.count(), 1);
    QCOMPARE(t.k.naredbe, QStringList{u"GWeb"_qs});
    QCOMPARE(t.k.stanje().WebClipboard, 1);
}

void TstProizvodjaci::imeLogotipa_data()
{
    QTest::addColumn<QString>("naziv");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("datoteka");
    QTest::addColumn<QString>("ime");
    QTest::newRow("plain") << u"Adria Tech"_qs << 1 << u"/tmp/logo.png"_qs << u"adria-tech_1.png"_qs;
    // Here "č" becomes "c", letters become small and spaces become dashes, then the id follows
    // after "_". Only the extension keeps its case, giving "racunala-i-oprema_12.JPG".
    QTest::newRow("Croatian letters, extension case kept")
        << u"Računala i Oprema"_qs << 12 << u"/tmp/Slika.JPG"_qs << u"racunala-i-oprema_12.JPG"_qs;
    // The cut comes before the id, and a dash left at the cut goes.
    QTest::newRow("long name keeps the id") << u"Vrlo dugacak naziv proizvodaca koji ima vise od cetrdeset znakova"_qs << 77
                                            << u"a.webp"_qs << u"vrlo-dugacak-naziv-proizvodaca-koji-ima_77.webp"_qs;
    // Both long names are cut to the same 39 characters, ending in "ima"; the 40th would be the
    // dash before "vise" or "nesto". Only the ids 77 and 78 keep the two files from overwriting
    // each other.
    QTest::newRow("same start, other id") << u"Vrlo dugacak naziv proizvodaca koji ima nesto drugo"_qs << 78 << u"a.webp"_qs
                                          << u"vrlo-dugacak-naziv-proizvodaca-koji-ima_78.webp"_qs;
    // Without an extension the name ends at the id, with no dot left over.
    QTest::newRow("no extension") << u"Lumen"_qs << 8 << u"/tmp/logo"_qs << u"lumen_8"_qs;
}

void TstProizvodjaci::imeLogotipa()
{
    QFETCH(QString, naziv);
    QFETCH(int, id);
    QFETCH(QString, datoteka);
    QFETCH(QString, ime);
    QCOMPARE(taxonomy::imeLogotipa(naziv, id, datoteka), ime);
}

// "Postavi sliku" sends the logo into "manufacture/" of the site, keeps a local copy and stores
// the name; "Pogledaj sliku" shows it from the site.
void TstProizvodjaci::logoNaFtp()
{
    WebTrgovina t;
    // The folder is made on the site's side before the form sends anything into it.
    QDir().mkpath(t.naWebu(u"manufacture"_qs));
    QTemporaryDir izvor;
    // The space and capitals in the source name must not reach the stored name, which takes only
    // the extension from it.
    const QString png = izvor.filePath(u"Logo Novi.PNG"_qs);
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QVERIFY(img.save(png, "PNG"));

    TFManufacture f(*t.g, ui::Prava{1, 1, 1, 1}, TFManufacture::IzVrpce);
    f.show();
    // Stands in for the file dialog and returns the picture just drawn.
    f.odaberiSliku = [&] { return png; };
    QVERIFY(fokus(&f, 5));
    f.postaviSliku();
    QCOMPARE(t.g->upozorenja, QStringList());
    // Built from the name of manufacturer 5, its id and the extension of the chosen file.
    const QString ime = u"kvarner-home_5.PNG"_qs;
    QCOMPARE(t.scalar(u"SELECT Logo FROM Manufacture WHERE id = 5"_qs).toString(), ime);
    QFile naWebu(t.naWebu(u"manufacture/"_qs + ime)), original(png);
    QVERIFY(naWebu.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    // Compared byte by byte, so a transfer that altered the picture, such as one in text mode,
    // would fail here.
    QCOMPARE(naWebu.readAll(), original.readAll());
    QVERIFY(QFile::exists(QDir(t.g->LokalneImages).filePath(ime)));
    // The FTP connection must not stay open after the upload.
    QVERIFY(!t.g->clFtp1->isOpen());
    QVERIFY(t.g->statusi.contains(u"Spajam se na FTP. Pričekajte trenutak"_qs));

    QString naslov, putanja;
    KadSeOtvori<catalog_detail::TFSlika> slika([&](catalog_detail::TFSlika* s) {
        naslov = s->windowTitle();
        putanja = s->Putanja->text();
    });
    f.pogledajSliku();
    QCOMPARE(slika.broj, 1);
    QCOMPARE(naslov, ime);
    QCOMPARE(putanja, t.webUrl + u"/manufacture/"_qs + ime);

    // A cancelled choice does nothing.
    f.odaberiSliku = [] { return QString(); };
    // Row 6 has no logo yet, so a name stored in spite of the cancelled choice would show as a
    // value that is not NULL.
    QVERIFY(fokus(&f, 6));
    f.postaviSliku();
    QVERIFY(t.scalar(u"SELECT Logo FROM Manufacture WHERE id = 6"_qs).isNull());
}

void TstProizvodjaci::postaviNaOdabrane_data()
{
    QTest::addColumn<QString>("izbor");   // the text chosen in the lookup; empty: none
    QTest::addColumn<bool>("odgovor");
    QTest::newRow("manufacturer, yes") << u"Lumen"_qs << true;
    QTest::newRow("model, yes") << u"Lumen / LX"_qs << true;
    QTest::newRow("manufacturer, no") << u"Lumen"_qs << false;
    QTest::newRow("nothing chosen") << QString() << true;
}

// "Postavi proizvođače" of the article list sets the chosen manufacturer or model on the
// selected articles, by key, after the question; the others keep theirs.
void TstProizvodjaci::postaviNaOdabrane()
{
    QFETCH(QString, izbor);
    QFETCH(bool, odgovor);
    lista::Trgovina t;
    // A model of manufacturer 8, which the lookup shows as "Lumen / LX".
    t.execute(u"INSERT INTO Manufacture (GlavnaId, Naziv, Active) VALUES (8, 'LX', 1)"_qs);
    const qint64 lx = t.scalar(u"SELECT id FROM Manufacture WHERE Naziv = 'LX'"_qs).toLongLong();
    // The shop is already logged in here, so the dataset must read the new model again before the
    // lookup can offer it.
    t.g->FData->Manufacture->refresh();
    catalog::TFOnline* f = t.otvori();
    QVERIFY(f);
    const QList<qint64> ids = t.ids(u"SELECT id FROM Artikli WHERE ManufactureId = 1 ORDER BY id LIMIT 3"_qs);
    QCOMPARE(ids.size(), 3);
    f->grid->selectionModel()->clearSelection();
    // The grid need not be in id order, so the row of each article is asked from the model.
    for (qint64 id : ids)
        f->grid->selectionModel()->select(f->grid->model()->index(f->model()->red(id), 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // A picture of all articles, taken in the same id order as `poslije` and `svi`, so that the
    // three lists can be compared by index.
    const QVariantList prije = t.stupac(u"SELECT ManufactureId FROM Artikli ORDER BY id"_qs);

    bool otvoren = false, ostao = false;
    KadSeOtvori<TFManufacturePostavi> dijalog([&](TFManufacturePostavi* d) {
        otvoren = true;
        // Index -1 leaves the lookup with no choice.
        d->cxProizvodjac->setCurrentIndex(izbor.isEmpty() ? -1 : d->cxProizvodjac->findText(izbor));
        // Set before the click, since the question comes up while the click is handled.
        t.g->odgovori = {odgovor};
        QTest::mouseClick(d->Potvrdi, Qt::LeftButton);
        // The articles may still be being written after the click returns, so wait until the
        // dialog reports it has finished; only then does its visibility mean anything.
        QTRY_VERIFY_WITH_TIMEOUT(!d->radi(), 30000);
        ostao = d->isVisible();
    });
    QAction* a = f->izbornik()->stavka(u"Proizvođači/Postavi proizvođače"_qs);
    QVERIFY(a && a->isEnabled());
    a->trigger();
    QVERIFY(otvoren);
    QCOMPARE(t.g->upozorenja, QStringList());
    // The dialog stays open only when nothing was chosen; it closes after No as well as after Yes.
    QCOMPARE(ostao, izbor.isEmpty());
    QCOMPARE(t.g->pitanja, izbor.isEmpty() ? QStringList() : QStringList{kNastaviti});
    // Only a model's text contains a slash, so the slash tells whether the model's id or 8 is
    // expected.
    const qint64 novi = izbor.contains(u'/') ? lx : 8;
    const QVariantList poslije = t.stupac(u"SELECT ManufactureId FROM Artikli ORDER BY id"_qs);
    const QList<qint64> svi = t.ids(u"SELECT id FROM Artikli ORDER BY id"_qs);
    for (int i = 0; i < svi.size(); ++i) {
        // An article changes only if it was selected, something was chosen and the answer was Yes;
        // all others must equal their earlier value.
        const bool mijenja = odgovor && !izbor.isEmpty() && ids.contains(svi.at(i));
        QCOMPARE(poslije.at(i).toLongLong(), mijenja ? novi : prije.at(i).toLongLong());
    }
}

void TstProizvodjaci::biracProizvodjaca_data()
{
    // The number is passed to the picker and, cast to data::VezaProizvodjaca, to the statement
    // that writes the first link, so both must use the same numbering.
    QTest::addColumn<int>("koja");
    QTest::addColumn<QString>("upit");   // the links of owner ? to manufacturer ?
    QTest::newRow("banner") << 1 << u"SELECT COUNT(*) FROM BannerManufacture WHERE BannerId = ? AND ManufactureId = ?"_qs;
    // The query also asks for the other columns of the link, so a row written with different
    // values there counts as 0.
    QTest::newRow("payment method")
        << 2
        << u"SELECT COUNT(*) FROM PlacanjeItem WHERE PlacanjeId = ? AND ManufactureId = ? AND ZonaId = 0 AND KateId = 0 "
           "AND ArtiklId = 0 AND Koeficijent = 1"_qs;
    QTest::newRow("voucher") << 3 << u"SELECT COUNT(*) FROM BonoviManufacture WHERE BonId = ? AND ManufactureId = ?"_qs;
}

// The chosen manufacturers and models are linked to the caller's row once each; a link the row
// has already is not written again; with nothing chosen nothing is written; the caller is told
// to read its list again either way.
void TstProizvodjaci::biracProizvodjaca()
{
    QFETCH(int, koja);
    QFETCH(QString, upit);
    Trgovina t;
    const qint64 model = t.red(u"TP Pro"_qs, 2);
    const qint64 vlasnik = 5;
    // The row has manufacturer 2 already.
    {
        // The batch belongs to the shared data object, so it is cleared first to keep earlier
        // statements from being run along with this one.
        db::Batch& b = t.d().MyBatch;
        b.clear();
        data::dodajVezuProizvodjaca(b, static_cast<data::VezaProizvodjaca>(koja), vlasnik, 2);
        b.execute();
    }
    // The pass with nothing chosen has to come first: its expected count of 0 would no longer hold
    // once the other pass has written the links.
    for (const bool nista : {true, false}) {
        TFPopisManufacture p(t.k, koja, vlasnik);
        p.show();
        QCOMPARE(p.windowTitle(), u"Proizvođači"_qs);
        QSignalSpy osvjezi(&p, &TFPopisManufacture::osvjezi);
        // Manufacturer 2 is chosen again although it is linked already; its count must stay 1 and
        // not become 2.
        if (!nista) odaberi(p.grid, *t.d().Manufacture, u"id"_qs, {3, model, 2});
        p.prihvati();
        QCOMPARE(osvjezi.count(), 1);
        QCOMPARE(p.result(), int(QDialog::Accepted));
        for (const qint64 id : {qint64(3), model})
            QCOMPARE(t.broj(upit, {vlasnik, id}), nista ? 0 : 1);
        QCOMPARE(t.broj(upit, {vlasnik, 2}), 1);
    }
    QCOMPARE(t.k.upozorenja, QStringList());
}

// A link the database refuses is told to the user, and the caller still reads its list again.
void TstProizvodjaci::greskaBiracaSePrikazuje()
{
    Trgovina t;
    // With the table gone the insert for a voucher must fail, which is the simplest way to get an
    // error from the database.
    t.k.execute(u"DROP TABLE BonoviManufacture"_qs);
    TFPopisManufacture p(t.k, TFPopisManufacture::Bon, 5);
    QSignalSpy osvjezi(&p, &TFPopisManufacture::osvjezi);
    odaberi(p.grid, *t.d().Manufacture, u"id"_qs, {3});
    p.prihvati();
    QCOMPARE(t.k.upozorenja.size(), 1);
    // Only the first line is compared, since the text after it may vary.
    QVERIFY2(t.k.upozorenja.first().startsWith(u"Veze nisu upisane.\n"_qs), qPrintable(t.k.upozorenja.first()));
    QCOMPARE(osvjezi.count(), 1);
}

// The chosen departments are linked to the banner, each once; "Zatvori" writes nothing.
void TstProizvodjaci::biracOdjela()
{
    Trgovina t;
    // Sorted, so the result does not depend on the order in which the departments were selected.
    const QString upit = u"SELECT LevelId FROM BannerLevel WHERE BannerId = 7 ORDER BY LevelId"_qs;
    t.k.execute(u"INSERT INTO BannerLevel (BannerId, LevelId) VALUES (7, 2)"_qs);
    {
        TFKateLevel p(t.k, 7);
        p.show();
        QCOMPARE(p.windowTitle(), u"Odjeli trgovine"_qs);
        // Department 1 is selected but not accepted, so after "Zatvori" the banner must still have
        // only department 2.
        odaberi(p.grid, *t.d().KateLevel, u"Id"_qs, {1});
        QTest::mouseClick(p.Zatvori, Qt::LeftButton);
        QCOMPARE(t.k.stupac(upit), QVariantList{2});
    }
    TFKateLevel p(t.k, 7);
    p.show();
    // Department 2 is linked already and 3 is new, so the banner ends with 2 and 3, once each.
    odaberi(p.grid, *t.d().KateLevel, u"Id"_qs, {3, 2});
    p.prihvati();
    QCOMPARE(t.k.stupac(upit), (QVariantList{2, 3}));
    QCOMPARE(t.k.upozorenja, QStringList());
}

// The forms' statements on SQL Server, through the real client stack.
void TstProizvodjaci::naSqlServeru()
{
    // Not logged in by the fixture, because this test has to log in through the server started
    // below.
    Trgovina t({1, 1, 1, 1}, false);
    TdsServer server;
    QString error;
    // The server works on the shop's own database file, so the demo rows the other tests rely on
    // are there too.
    QVERIFY2(server.start(t.k.file, u"qel"_qs, u"Tds-lozinka-1"_qs, t.k.dir.filePath(u"server.log"_qs), {}, error),
             qPrintable(error));
    t.k.session().NazivKonekcije = u"Test"_qs;
    t.k.session().UserNaziv = u"admin"_qs;
    QVERIFY2(t.k.prijava().SpojiSeNaBazu(server.params(), u"admin"_qs, kLozinka), qPrintable(t.k.upozorenja.join(u'\n')));
    // Without this check the test could pass on another backend and prove nothing about SQL
    // Server.
    QCOMPARE(t.k.baza().backend(), db::Backend::SqlServer);
    const qint64 model = t.red(u"TP Pro"_qs, 2);
    // Remembers the end of the log after login and setup, so that only statements sent from here
    // on are judged.
    const qsizetype od = server.log().size();

    auto f = t.forma();
    f->DodajProizvodjaca->trigger();
    upisi(f->cxNaziv, u"Nova Tvrtka"_qs);
    f->spremi();
    const qint64 nova = t.k.scalar(u"SELECT id FROM Manufacture WHERE Naziv = 'Nova Tvrtka'"_qs).toLongLong();
    QVERIFY(nova > 0);
    t.k.odgovori = {true};
    f->cxTree->spusteno(stavka(f->cxTree, model), stavka(f->cxTree, nova));
    QCOMPARE(t.polje(model, u"GlavnaId"_qs).toLongLong(), nova);
    {
        TFPopisManufacture p(t.k, TFPopisManufacture::Banner, 9);
        odaberi(p.grid, *t.d().Manufacture, u"id"_qs, {nova});
        p.prihvati();
    }
    QCOMPARE(t.broj(u"SELECT COUNT(*) FROM BannerManufacture WHERE BannerId = 9 AND ManufactureId = ?"_qs, {nova}), 1);
    const QList<QVariant> artikli{t.k.scalar(u"SELECT MIN(id) FROM Artikli"_qs)};
    // One article goes to the new manufacturer. With the model moved above, this gives the
    // "artikala 1, modela 1" of the question below.
    QCOMPARE(data::postaviProizvodjaca(t.k.baza(), artikli, nova), 1);
    QVERIFY(fokus(f.get(), nova));
    t.k.odgovori = {true};
    f->obrisi();
    QCOMPARE(t.k.pitanja.last(), u"Proizvođač „Nova Tvrtka“ se koristi: artikala 1, modela 1.\n\r"
                                  "Njegovi modeli se brišu, a artikli ostaju bez proizvođača.\n\rŽelite li ga ipak obrisati?"_qs);
    QCOMPARE(t.broj(u"SELECT COUNT(*) FROM Manufacture WHERE id IN (?, ?)"_qs, {nova, model}), 0);
    QCOMPARE(t.broj(u"SELECT ManufactureId FROM Artikli WHERE id = ?"_qs, {artikli.first()}), 0);
    QCOMPARE(t.k.upozorenja, QStringList());

    const QString log = server.log().mid(od);
    QVERIFY2(!log.contains(u"REFUSED"_qs), qPrintable(log));
    const QStringList poslano = server.naredbe(od);
    // The link values are bound twice, as @P1, @P2 for the insert and @P3, @P4 for the NOT EXISTS
    // test that keeps a link from being written again. The texts must match exactly what is sent,
    // so rewording a statement means changing it here too.
    for (const QString& s : {u"UPDATE Manufacture SET GlavnaId = @P1 WHERE id = @P2"_qs,
                             u"INSERT INTO BannerManufacture (BannerId, ManufactureId) SELECT @P1, @P2 WHERE NOT EXISTS "
                             "(SELECT 1 FROM BannerManufacture WHERE BannerId = @P3 AND ManufactureId = @P4)"_qs,
                             u"UPDATE Artikli SET ManufactureId = @P1 WHERE id = @P2"_qs,
                             u"DELETE FROM Manufacture WHERE id = @P1"_qs})
        if (!poslano.contains(s)) {
            // Prints everything that was sent before failing, so the statement that differs can be
            // found.
            qWarning().noquote() << poslano.join(u'\n');
            QFAIL(qPrintable(u"not sent: "_qs + s));
        }
    server.stop();
}

// Supplies main() with the application object that widgets need. The moc file is included at the
// end because the Q_OBJECT class is declared in this source and must be complete by then.
QTEST_MAIN(TstProizvodjaci)
#include "tst_proizvodjaci.moc"
