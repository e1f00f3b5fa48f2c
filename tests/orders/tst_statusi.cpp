#include "data/Data.h"
#include "data/Data2.h"
#include "db/StoredProc.h"
#include "orders/StatusNarudzbe.h"
#include "support/TdsServer.h"
#include "support/TestKontekst.h"
#include "ui/Vezani.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

using orders::StatusModel;
using orders::TFNarudzbeStatus;
using orders::TFOrderOpcije;

namespace {

const ui::Prava kSvaPrava{1, 1, 1, 1};
const QString kNijeMoguce = u"Status nije moguće obrisati!"_qs;
const QString kPitanje = u"Jeste li sigurni da želite obrisati označeno?"_qs;

// A status of the shop's own with its English name; the option's English name not yet translated.
const QStringList kPriprema{
    u"INSERT INTO OrderStatus (id, Naziv, BojaStr, WebNaziv, ValidOrder, ValidSend, Template) "
    "VALUES (8, 'Reklamacija', '#123456', 'Reklamacija', 1, 0, '')"_qs,
    u"INSERT INTO OrderStatus_Lang (OrderStatusId, Naziv, WebNaziv, Jezik) VALUES (8, 'Complaint', 'Complaint', 'en')"_qs,
    u"UPDATE OrderOpcije_Lang SET Prevedeno = 0 WHERE Jezik = 'en'"_qs};

PostavkeKonteksta postavke(QStringList priprema, bool prijava = true)
{
    PostavkeKonteksta p;
    p.priprema = priprema;
    p.prijava = prijava;
    return p;
}

void upisi(QLineEdit* e, const QString& tekst)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, tekst);
    QTest::keyClick(e, Qt::Key_Return);
}

// Chooses a language in the form's list, as the user does.
void jezik(ui::VLookupCombo* cx, const QString& kod)
{
    const int i = cx->findData(kod);
    QVERIFY2(i >= 0, qPrintable(kod));
    cx->setCurrentIndex(i);
    emit cx->activated(i);
}

// Makes the grid row whose first column shows `id` current, as a click does.
bool izaberi(QTableView* grid, const QVariant& id)
{
    QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data(Qt::EditRole).toString() == id.toString()) {
            grid->setCurrentIndex(m->index(r, 1));
            return true;
        }
    return false;
}

QStringList redovi(TestKontekst& k, const QString& sql, const QVariantList& v = {})
{
    QStringList out;
    const db::ResultSet rs = k.baza().query(sql, v);
    for (int r = 0; r < rs.size(); ++r) {
        QStringList red;
        for (int c = 0; c < rs.columns.count(); ++c) red << rs.value(r, c).toString();
        out << red.join(u'|');
    }
    return out;
}

}  // namespace

class TstStatusi : public QObject {
    Q_OBJECT
private slots:
    void brisanjeStatusa_data();
    void brisanjeStatusa();
    void jedanJezik();
    void drugiJezik();
    void zatvaranjeOdustaje();
    void novaOpcija();
    void opcijeUDrugomJeziku();
    void prijevodOpcije();
    void naSqlServeru();
};

// Fixed statuses are refused before any question; the others go after Yes only.
void TstStatusi::brisanjeStatusa_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("odgovor");
    QTest::addColumn<QStringList>("pitanja");
    QTest::addColumn<QStringList>("upozorenja");
    QTest::addColumn<int>("ostalo");
    QTest::newRow("status 7 is fixed") << 7 << true << QStringList() << QStringList{kNijeMoguce} << 1;
    QTest::newRow("status 1 is fixed") << 1 << true << QStringList() << QStringList{kNijeMoguce} << 1;
    QTest::newRow("status 8, yes") << 8 << true << QStringList{kPitanje} << QStringList() << 0;
    QTest::newRow("status 8, no") << 8 << false << QStringList{kPitanje} << QStringList() << 1;
}

void TstStatusi::brisanjeStatusa()
{
    QFETCH(int, id);
    QFETCH(bool, odgovor);
    TestKontekst k(postavke(kPriprema));
    TFNarudzbeStatus f(k, true);
    QVERIFY(izaberi(f.grid, id));
    k.odgovori = {odgovor};
    f.cxObrisi->click();
    QTEST(k.pitanja, "pitanja");
    QTEST(k.upozorenja, "upozorenja");
    QTEST(k.scalar(u"SELECT COUNT(*) FROM OrderStatus WHERE id = ?"_qs, {id}).toInt(), "ostalo");
}

// One language: no choice, and what is typed goes to the base rows.
void TstStatusi::jedanJezik()
{
    TestKontekst k(postavke({u"DELETE FROM Lang WHERE TwoLetterISOCode <> 'hr'"_qs}));
    TFNarudzbeStatus f(k, true);
    QVERIFY(!f.cxJezik->isEnabled());
    QVERIFY(!f.uJeziku());
    QVERIFY(izaberi(f.grid, 3));
    upisi(f.cxNaziv, u"Obradjuje se"_qs);
    f.cxSpremi->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(k.scalar(u"SELECT Naziv FROM OrderStatus WHERE id = 3"_qs).toString(), u"Obradjuje se"_qs);
    QCOMPARE(k.upozorenja, QStringList());

    TFOrderOpcije o(k, kSvaPrava);
    QVERIFY(!o.cxJezik->isEnabled());
}

// Another language: the names are its rows, the colour cannot be edited and no status can be
// added or deleted, until the main language comes back.
void TstStatusi::drugiJezik()
{
    TestKontekst k(postavke(kPriprema));
    TFNarudzbeStatus f(k, true);
    QVERIFY(f.cxJezik->isEnabled());
    QCOMPARE(k.session().IzborJezika, u"hr"_qs);
    const QModelIndex boja = f.model()->index(0, StatusModel::Boja);
    QVERIFY(f.model()->flags(boja) & Qt::ItemIsEditable);

    jezik(f.cxJezik, u"en"_qs);
    QVERIFY(f.uJeziku());
    QCOMPARE(k.session().IzborJezika, u"en"_qs);
    QCOMPARE(f.grid->model()->rowCount(), 8);
    QVERIFY(!(f.model()->flags(f.model()->index(0, StatusModel::Boja)) & Qt::ItemIsEditable));
    QVERIFY(!f.model()->setData(f.model()->index(0, StatusModel::Boja), u"#000000"_qs));
    QVERIFY(!f.cxDodaj->isEnabled());
    QVERIFY(!f.cxObrisi->isEnabled());
    // The colour shown is the status's own.
    QVERIFY(izaberi(f.grid, 2));
    QCOMPARE(f.grid->currentIndex().siblingAtColumn(StatusModel::Boja).data().toString(), u"#27AE60"_qs);
    QCOMPARE(f.cxNaziv->text(), u"Paid"_qs);

    // A name typed for English goes to the English row when the grid leaves the row.
    upisi(f.cxNaziv, u"Paid"_qs);
    upisi(f.cxWebNaziv, u"Paid online"_qs);
    QVERIFY(izaberi(f.grid, 3));
    QCOMPARE(redovi(k, u"SELECT Naziv, WebNaziv FROM OrderStatus_Lang WHERE OrderStatusId = 2 AND Jezik = 'en'"_qs),
             QStringList{u"Paid|Paid online"_qs});
    QCOMPARE(redovi(k, u"SELECT Naziv, WebNaziv FROM OrderStatus WHERE id = 2"_qs), QStringList{u"Plaćena|Plaćena"_qs});

    jezik(f.cxJezik, u"hr"_qs);
    QVERIFY(!f.uJeziku());
    QVERIFY(f.cxDodaj->isEnabled());
    QVERIFY(f.cxObrisi->isEnabled());
    QVERIFY(f.model()->flags(f.model()->index(0, StatusModel::Boja)) & Qt::ItemIsEditable);
    QCOMPARE(f.grid->model()->rowCount(), 8);
    QVERIFY(izaberi(f.grid, 2));
    QCOMPARE(f.cxNaziv->text(), u"Plaćena"_qs);
    // In the main language the colour and the flag are edited in the grid.
    QVERIFY(f.model()->setData(f.grid->currentIndex().siblingAtColumn(StatusModel::Boja), u"#ABCDEF"_qs));
    QVERIFY(f.model()->setData(f.grid->currentIndex().siblingAtColumn(StatusModel::SaljiStatus), int(Qt::Unchecked),
                               Qt::CheckStateRole));
    f.cxSpremi->click();
    QCOMPARE(redovi(k, u"SELECT BojaStr, ValidSend FROM OrderStatus WHERE id = 2"_qs), QStringList{u"#ABCDEF|0"_qs});
    QCOMPARE(k.upozorenja, QStringList());
}

// Closing drops what was not saved, in both editors.
void TstStatusi::zatvaranjeOdustaje()
{
    TestKontekst k(postavke(kPriprema));
    {
        TFNarudzbeStatus f(k, true);
        QVERIFY(izaberi(f.grid, 4));
        upisi(f.cxNaziv, u"Nece ostati"_qs);
        f.cxZatvori->click();
        QVERIFY(!k.podaci()->OrderStatus->isEditing());
    }
    {
        TFOrderOpcije o(k, kSvaPrava);
        o.cxDodaj->click();
        upisi(o.cxNaziv, u"Nece ostati"_qs);
        o.reject();
        QVERIFY(!k.podaci()->OrderOpcije->isEditing());
    }
    QCOMPARE(k.scalar(u"SELECT Naziv FROM OrderStatus WHERE id = 4"_qs).toString(), u"Poslana"_qs);
    QCOMPARE(k.scalar(u"SELECT COUNT(*) FROM OrderOpcije"_qs).toInt(), 1);
}

// A new option is offered at once; the options editor stays open after saving; deleting asks.
void TstStatusi::novaOpcija()
{
    TestKontekst k(postavke(kPriprema + QStringList{u"UPDATE Parametri SET GoogleTranslate = 0"_qs}));
    TFOrderOpcije o(k, kSvaPrava);
    QVERIFY(!o.cxPrevedi->isVisible() && o.cxPrevedi->isHidden());
    o.cxDodaj->click();
    QVERIFY(o.cxAktivno->isChecked());
    upisi(o.cxNaziv, u"Dostava na kat"_qs);
    upisi(o.cxCijena, u"7,5"_qs);
    o.cxSpremi->click();
    QCOMPARE(o.result(), 0);
    QCOMPARE(redovi(k, u"SELECT Naziv, Price, Active FROM OrderOpcije WHERE Naziv = 'Dostava na kat'"_qs),
             QStringList{u"Dostava na kat|7.5|1"_qs});

    k.odgovori = {false};
    o.cxObrisi->click();
    QCOMPARE(k.pitanja, QStringList{u"Oprez! Želite li obrisati stavku?"_qs});
    QCOMPARE(k.scalar(u"SELECT COUNT(*) FROM OrderOpcije"_qs).toInt(), 2);
    k.odgovori = {true};
    o.cxObrisi->click();
    QCOMPARE(k.scalar(u"SELECT COUNT(*) FROM OrderOpcije WHERE Naziv = 'Dostava na kat'"_qs).toInt(), 0);

    // Without the rights to add and delete, neither button works.
    TFOrderOpcije bez(k, {1, 0, 1, 0});
    QVERIFY(!bez.cxDodaj->isEnabled());
    QVERIFY(!bez.cxObrisi->isEnabled());
    QCOMPARE(k.upozorenja, QStringList());
}

// The options in English: the name, price and flag are the English row's.
void TstStatusi::opcijeUDrugomJeziku()
{
    TestKontekst k(postavke(kPriprema));
    TFOrderOpcije o(k, kSvaPrava);
    jezik(o.cxJezik, u"en"_qs);
    QVERIFY(o.uJeziku());
    QVERIFY(!o.cxDodaj->isEnabled());
    QCOMPARE(o.cxNaziv->text(), u"Gift wrapping"_qs);
    upisi(o.cxCijena, u"3"_qs);
    o.cxSpremi->click();
    QCOMPARE(redovi(k, u"SELECT Naziv, Price FROM OrderOpcije_Lang WHERE OrderOpcijeId = 1 AND Jezik = 'en'"_qs),
             QStringList{u"Gift wrapping|3"_qs});
    QCOMPARE(redovi(k, u"SELECT Naziv, Price FROM OrderOpcije WHERE id = 1"_qs), QStringList{u"Poklon pakiranje|2"_qs});
    jezik(o.cxJezik, u"hr"_qs);
    QCOMPARE(o.cxNaziv->text(), u"Poklon pakiranje"_qs);
    QVERIFY(o.cxDodaj->isEnabled());
}

// "Prevedi" translates the shown name from the main language and marks the row translated.
void TstStatusi::prijevodOpcije()
{
    TestKontekst k(postavke(kPriprema + QStringList{u"UPDATE Parametri SET GoogleTranslate = 1"_qs}));
    const db::EmbeddedProcedure izvorni = *db::ProcedureRegistry::find(u"Lang_Translate"_qs);
    QStringList pozivi;
    db::ProcedureRegistry::add(u"Lang_Translate"_qs, [&](db::Connection& c, db::ProcArgs& args, db::ResultSet& result) {
        pozivi << args.in(u"source"_qs).toString() + u'>' + args.in(u"target"_qs).toString() + u':' + args.in(u"translateText"_qs).toString();
        result = c.query(u"SELECT ? AS Rezultat, '' AS MsgError"_qs, {u"Gift box"_qs});
    });
    struct Vrati {
        db::EmbeddedProcedure p;
        ~Vrati() { db::ProcedureRegistry::add(u"Lang_Translate"_qs, p); }
    } vrati{izvorni};

    TFOrderOpcije o(k, kSvaPrava);
    QVERIFY(!o.cxPrevedi->isHidden());
    QVERIFY(!o.cxPrevedi->isEnabled());   // nothing to translate into in the main language
    jezik(o.cxJezik, u"en"_qs);
    QVERIFY(o.cxPrevedi->isEnabled());
    o.cxPrevedi->click();
    QCOMPARE(pozivi, QStringList{u"hr>en:Gift wrapping"_qs});
    QCOMPARE(redovi(k, u"SELECT Naziv, Prevedeno FROM OrderOpcije_Lang WHERE OrderOpcijeId = 1 AND Jezik = 'en'"_qs),
             QStringList{u"Gift box|1"_qs});
    QCOMPARE(o.cxNaziv->text(), u"Gift box"_qs);
    QCOMPARE(k.session().PrijevodValue, u"Gift box"_qs);
    QCOMPARE(k.upozorenja, QStringList());
}

// The editors' statements on SQL Server, through the real client stack.
void TstStatusi::naSqlServeru()
{
    TestKontekst k(postavke(kPriprema, false));
    TdsServer server;
    QString error;
    QVERIFY2(server.start(k.file, u"qel"_qs, u"Tds-lozinka-1"_qs, k.dir.filePath(u"server.log"_qs), {}, error), qPrintable(error));
    k.session().NazivKonekcije = u"Test"_qs;
    k.session().UserNaziv = u"admin"_qs;
    QVERIFY2(k.prijava().SpojiSeNaBazu(server.params(), u"admin"_qs, PostavkeKonteksta().lozinka), qPrintable(k.upozorenja.join(u'\n')));
    QCOMPARE(k.baza().backend(), db::Backend::SqlServer);
    const qsizetype od = server.log().size();

    {
        TFNarudzbeStatus f(k, true);
        jezik(f.cxJezik, u"en"_qs);
        QVERIFY(izaberi(f.grid, 5));
        upisi(f.cxNaziv, u"Handed over"_qs);
        QVERIFY(izaberi(f.grid, 6));
        jezik(f.cxJezik, u"hr"_qs);
        QVERIFY(izaberi(f.grid, 8));
        k.odgovori = {true};
        f.cxObrisi->click();
        f.cxDodaj->click();
        upisi(f.cxNaziv, u"Vracena"_qs);
        f.cxSpremi->click();
    }
    {
        TFOrderOpcije o(k, kSvaPrava);
        o.cxDodaj->click();
        upisi(o.cxNaziv, u"Osiguranje"_qs);
        o.cxSpremi->click();
    }
    QCOMPARE(k.upozorenja, QStringList());
    QCOMPARE(k.scalar(u"SELECT Naziv FROM OrderStatus_Lang WHERE OrderStatusId = 5 AND Jezik = 'en'"_qs).toString(), u"Handed over"_qs);
    QCOMPARE(k.scalar(u"SELECT COUNT(*) FROM OrderStatus WHERE id = 8"_qs).toInt(), 0);
    QCOMPARE(k.scalar(u"SELECT COUNT(*) FROM OrderStatus WHERE Naziv = N'Vracena'"_qs).toInt(), 1);
    QCOMPARE(k.scalar(u"SELECT Active FROM OrderOpcije WHERE Naziv = 'Osiguranje'"_qs).toInt(), 1);

    const QStringList s = server.naredbe(od);
    QVERIFY2(!server.log().mid(od).contains(u"REFUSED"_qs), qPrintable(server.log().mid(od)));
    for (const QString& ocekivano :
         {u"UPDATE dbo.[OrderStatus_Lang] SET [Naziv] = @P1 WHERE [Id] = @P2"_qs, u"DELETE FROM dbo.[OrderStatus] WHERE [id] = @P1"_qs})
        QVERIFY2(s.contains(ocekivano), qPrintable(s.join(u'\n')));
}

QTEST_MAIN(TstStatusi)
#include "tst_statusi.moc"
