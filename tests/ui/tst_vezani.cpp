#include "db/Dataset.h"
#include "support/DataShop.h"
#include "ui/Vezani.h"

#include <QApplication>
#include <QtTest>

using db::Dataset;

namespace {

// A form over the demo shop's articles: a widget of each kind bound to the current article.
struct Obrazac {
    DataShop s;
    // The articles of the form: the data module's dataset, or a list of the first two.
    std::unique_ptr<Dataset> lista;
    Dataset& a;
    Dataset& kategorije = s.skup(u"Kategorije"_qs);
    QWidget prozor;
    ui::VLineEdit* sifra = new ui::VLineEdit(&prozor);
    ui::VMoneyEdit* cijena = new ui::VMoneyEdit(&prozor);
    ui::VNumberEdit* marza = new ui::VNumberEdit(-1, &prozor);
    ui::VNumberEdit* nabavna = new ui::VNumberEdit(-1, &prozor);
    ui::VCheckBox* akcija = new ui::VCheckBox(u"Akcija"_qs, &prozor);
    ui::VDateEdit* pocetak = new ui::VDateEdit(&prozor);
    ui::VLookupCombo* kategorija;
    ui::VMemo* relacija = new ui::VMemo(&prozor);
    std::unique_ptr<ui::Veze> veze;

    explicit Obrazac(bool popis = false)
        : lista(popis ? std::make_unique<Dataset>(s.skup(u"Artikli"_qs).connection(), u"ArtikliPopis"_qs) : nullptr),
          a(popis ? *lista : s.skup(u"Artikli"_qs))
    {
        // Two articles that differ in every bound field.
        s.uBazu(u"UPDATE Artikli SET Akcija = 1, StartDate = '2024-03-05', KateId = 6, Relacija = 'A1;A2' WHERE id = 1"_qs);
        s.uBazu(u"UPDATE Artikli SET Akcija = 0, StartDate = NULL, KateId = 2, Relacija = NULL WHERE id = 2"_qs);
        if (lista) lista->sql(u"SELECT * FROM Artikli WHERE id <= 2 ORDER BY id"_qs).key(u"id"_qs);
        kategorije.open();
        kategorija = new ui::VLookupCombo(kategorije, u"KateId"_qs, u"KateNaziv"_qs, &prozor);
        veze = std::make_unique<ui::Veze>(a, [this](const QString& t) { s.host.showMessage(t); });
        veze->veza(sifra, u"sifra"_qs);
        veze->veza(cijena, u"PriceMP"_qs);
        veze->veza(marza, u"Marza"_qs);
        veze->veza(nabavna, u"Nabavna"_qs);
        veze->veza(akcija, u"Akcija"_qs);
        veze->veza(pocetak, u"StartDate"_qs);
        veze->veza(kategorija, u"KateId"_qs);
        veze->veza(relacija, u"Relacija"_qs);
        prozor.show();
        QApplication::setActiveWindow(&prozor);
        QVERIFY(QTest::qWaitForWindowActive(&prozor));
        idiNa(1);
    }

    // The article `id` becomes the current row, as a form opening it reads it.
    void idiNa(int id)
    {
        if (!lista) a.setParam(u"Id"_qs, id);
        if (a.isOpen())
            a.refresh();
        else
            a.open();
        QVERIFY(a.locate(u"id"_qs, id));
    }

    // Types `text` into a line edit as the user does and leaves it with Enter.
    static void upisi(QLineEdit* e, const QString& text)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    QVariant uBazi(const QString& polje)
    {
        return s.izBaze(u"SELECT %1 FROM Artikli WHERE id = ?"_qs.arg(polje), {a.value(u"id"_qs)});
    }
};

}  // namespace

class TstVezani : public QObject {
    Q_OBJECT
private slots:
    void prikazIKretanje();
    void cijenaPokreceMarzu();
    void brojevi_data();
    void brojevi();
    void odbijeno_data();
    void odbijeno();
    void predugTekst();
    void lookup();
    void kvacica();
    void datum();
    void samoCitanje();
    void oznakaObaveznog();
};

// Each widget shows the current article and follows the navigation.
void TstVezani::prikazIKretanje()
{
    Obrazac f;
    const auto provjeri = [&](int id, const QString& sifra, bool akcija, QDate pocetak, const QString& kategorija,
                              const QString& relacija) {
        QCOMPARE(f.a.value(u"id"_qs).toInt(), id);
        QCOMPARE(f.sifra->text(), sifra);
        QCOMPARE(f.cijena->text(), ui::VNumberEdit::tekst(f.a.value(u"PriceMP"_qs), 2));
        QCOMPARE(f.akcija->isChecked(), akcija);
        QCOMPARE(f.pocetak->prazan(), !pocetak.isValid());
        if (pocetak.isValid()) QCOMPARE(f.pocetak->date(), pocetak);
        QCOMPARE(f.kategorija->currentText(), kategorija);
        QCOMPARE(f.relacija->toPlainText(), relacija);
    };
    const QString sifra1 = f.uBazi(u"sifra"_qs).toString(), sifra2 = f.s.izBaze(u"SELECT sifra FROM Artikli WHERE id = 2"_qs).toString();
    QVERIFY(!sifra1.isEmpty() && sifra1 != sifra2);
    provjeri(1, sifra1, true, QDate(2024, 3, 5), u"Alati"_qs, u"A1;A2"_qs);
    f.idiNa(2);
    provjeri(2, sifra2, false, {}, u"Mobiteli i tableti"_qs, {});
    f.idiNa(1);
    provjeri(1, sifra1, true, QDate(2024, 3, 5), u"Alati"_qs, u"A1;A2"_qs);
    QVERIFY(f.s.host.messages.isEmpty());

    // Walking a list of articles row by row.
    Obrazac p(true);
    QCOMPARE(p.a.recordCount(), 2);
    const auto provjeriP = [&](int id, const QString& sifra, bool akcija, const QString& kategorija) {
        QCOMPARE(p.a.value(u"id"_qs).toInt(), id);
        QCOMPARE(p.sifra->text(), sifra);
        QCOMPARE(p.akcija->isChecked(), akcija);
        QCOMPARE(p.pocetak->prazan(), !akcija);
        QCOMPARE(p.kategorija->currentText(), kategorija);
    };
    provjeriP(1, sifra1, true, u"Alati"_qs);
    p.a.next();
    provjeriP(2, sifra2, false, u"Mobiteli i tableti"_qs);
    p.a.prior();
    provjeriP(1, sifra1, true, u"Alati"_qs);
}

// A retail price typed into the money edit goes through the rules: the margin follows it, its
// widget shows it, and the post stores both.
void TstVezani::cijenaPokreceMarzu()
{
    Obrazac f;
    f.a.edit();
    f.a.set(u"Nabavna"_qs, 100.0);
    f.a.set(u"Porez"_qs, 25.0);
    f.a.post();
    QCOMPARE(f.a.state(), Dataset::State::Browse);
    Obrazac::upisi(f.cijena, u"1.500,00"_qs);
    QCOMPARE(f.a.state(), Dataset::State::Edit);
    QCOMPARE(f.a.value(u"PriceMP"_qs).toDouble(), 1500.0);
    // 1500 without 25 % tax is 1200, 1100 % above the purchase price of 100.
    QCOMPARE(f.a.value(u"Marza"_qs).toDouble(), 1100.0);
    QCOMPARE(f.marza->text(), u"1.100"_qs);
    QCOMPARE(f.cijena->text(), u"1.500,00"_qs);
    f.a.post();
    QCOMPARE(f.uBazi(u"PriceMP"_qs).toDouble(), 1500.0);
    QCOMPARE(f.uBazi(u"Marza"_qs).toDouble(), 1100.0);
    QVERIFY(f.s.host.messages.isEmpty());

    // The purchase price typed in a number edit: both prices follow, margins kept.
    Obrazac::upisi(f.nabavna, u"200"_qs);
    QCOMPARE(f.a.value(u"PriceMP"_qs).toDouble(), 3000.0);
    QCOMPARE(f.cijena->text(), u"3.000,00"_qs);
}

void TstVezani::brojevi_data()
{
    QTest::addColumn<QString>("upisano");
    QTest::addColumn<QVariant>("vrijednost");
    QTest::addColumn<QString>("prikazano");
    QTest::newRow("decimalni zarez") << u"12,5"_qs << QVariant(12.5) << u"12,50"_qs;
    QTest::newRow("tisuće i zarez") << u"1.234,5"_qs << QVariant(1234.5) << u"1.234,50"_qs;
    QTest::newRow("razmak za tisuće") << u"1 234,5"_qs << QVariant(1234.5) << u"1.234,50"_qs;
    QTest::newRow("decimalna točka") << u"12.5"_qs << QVariant(12.5) << u"12,50"_qs;
    QTest::newRow("negativan") << u"-0,75"_qs << QVariant(-0.75) << u"-0,75"_qs;
    QTest::newRow("prazno je NULL") << QString() << QVariant() << QString();
}

void TstVezani::brojevi()
{
    QFETCH(QString, upisano);
    QFETCH(QVariant, vrijednost);
    QFETCH(QString, prikazano);
    Obrazac f;
    Obrazac::upisi(f.cijena, upisano);
    QVERIFY2(f.s.host.messages.isEmpty(), qPrintable(f.s.host.messages.join(u'\n')));
    QCOMPARE(f.a.value(u"PriceMP"_qs).isNull(), vrijednost.isNull());
    if (!vrijednost.isNull()) QCOMPARE(f.a.value(u"PriceMP"_qs).toDouble(), vrijednost.toDouble());
    QCOMPARE(f.cijena->text(), prikazano);
}

// What the column cannot take is refused with a message naming the field; the row keeps its
// value and the widget shows it again.
void TstVezani::odbijeno_data()
{
    QTest::addColumn<QString>("polje");
    QTest::addColumn<QString>("upisano");
    QTest::newRow("slova u cijeni") << u"PriceMP"_qs << u"12a"_qs;
    QTest::newRow("samo slova") << u"PriceMP"_qs << u"abc"_qs;
    QTest::newRow("dva zareza") << u"Nabavna"_qs << u"1,2,3"_qs;
}

void TstVezani::odbijeno()
{
    QFETCH(QString, polje);
    QFETCH(QString, upisano);
    Obrazac f;
    auto* edit = qobject_cast<QLineEdit*>(f.veze->za(polje)->widget());
    QVERIFY(edit);
    const QVariant prije = f.a.value(polje);
    const QString prikaz = edit->text();
    const double marza = f.a.value(u"Marza"_qs).toDouble();
    Obrazac::upisi(edit, upisano);
    QCOMPARE(f.s.host.messages.size(), 1);
    QVERIFY2(f.s.host.messages.first().contains(f.a.fieldCaption(polje)), qPrintable(f.s.host.messages.first()));
    QVERIFY2(f.s.host.messages.first().contains(upisano), qPrintable(f.s.host.messages.first()));
    QCOMPARE(f.a.value(polje), prije);
    QCOMPARE(f.a.value(u"Marza"_qs).toDouble(), marza);
    QCOMPARE(edit->text(), prikaz);
    QVERIFY(!f.a.isModified(polje));
}

// A text longer than its column: typing stops at the column's length; a memo's text is refused.
void TstVezani::predugTekst()
{
    Obrazac f;
    QCOMPARE(f.sifra->maxLength(), 30);
    Obrazac::upisi(f.sifra, QString(40, u'X'));
    QCOMPARE(f.sifra->text(), QString(30, u'X'));
    QCOMPARE(f.a.value(u"sifra"_qs).toString(), QString(30, u'X'));
    QVERIFY(f.s.host.messages.isEmpty());

    f.relacija->setFocus();
    f.relacija->setPlainText(QString(601, u'r'));
    f.sifra->setFocus();   // leaving the memo hands its text over
    QApplication::processEvents();
    QCOMPARE(f.s.host.messages.size(), 1);
    QVERIFY2(f.s.host.messages.first().contains(f.a.fieldCaption(u"Relacija"_qs)), qPrintable(f.s.host.messages.first()));
    QCOMPARE(f.a.value(u"Relacija"_qs).toString(), u"A1;A2"_qs);
    QCOMPARE(f.relacija->toPlainText(), u"A1;A2"_qs);

    // A text the column takes goes in when the memo is left.
    f.relacija->setFocus();
    f.relacija->setPlainText(u"B7"_qs);
    f.sifra->setFocus();
    QApplication::processEvents();
    QCOMPARE(f.a.value(u"Relacija"_qs).toString(), u"B7"_qs);
}

// The lookup combo shows the name of the row's key, writes the key and offers only what its
// filter takes.
void TstVezani::lookup()
{
    Obrazac f;
    QCOMPARE(f.kategorija->currentText(), u"Alati"_qs);
    const int i = f.kategorija->findText(u"TV i audio"_qs);
    QVERIFY(i >= 0);
    f.kategorija->setCurrentIndex(i);
    emit f.kategorija->activated(i);
    QCOMPARE(f.a.value(u"KateId"_qs).toInt(), 3);
    QCOMPARE(f.a.state(), Dataset::State::Edit);
    f.a.post();
    QCOMPARE(f.uBazi(u"KateId"_qs).toInt(), 3);
    QCOMPARE(f.kategorija->currentText(), u"TV i audio"_qs);

    // A key no offered row has shows nothing.
    f.kategorija->setFilter([](const Dataset& d, int row) { return d.valueAt(row, u"KateId"_qs).toInt() != 3; });
    QCOMPARE(f.kategorija->findText(u"TV i audio"_qs), -1);
    QCOMPARE(f.kategorija->currentIndex(), -1);
    f.kategorija->setFilter({});
    QCOMPARE(f.kategorija->currentText(), u"TV i audio"_qs);
}

void TstVezani::kvacica()
{
    Obrazac f;
    QVERIFY(f.akcija->isChecked());
    f.akcija->click();
    QCOMPARE(f.a.value(u"Akcija"_qs).toInt(), 0);
    QVERIFY(!f.a.value(u"Akcija"_qs).isNull());
    f.a.post();
    QCOMPARE(f.uBazi(u"Akcija"_qs).toInt(), 0);
    f.idiNa(2);
    QVERIFY(!f.akcija->isChecked());
    f.akcija->click();
    QCOMPARE(f.a.value(u"Akcija"_qs).toInt(), 1);
}

// A date is stored and read back; deleting it stores NULL and shows an empty field.
void TstVezani::datum()
{
    Obrazac f;
    f.idiNa(2);
    QVERIFY(f.pocetak->prazan());
    QCOMPARE(f.pocetak->text().trimmed(), QString());
    f.pocetak->setDate(QDate(2025, 1, 31));
    emit f.pocetak->editingFinished();
    QCOMPARE(data::datumVrijeme(f.a.value(u"StartDate"_qs)).date(), QDate(2025, 1, 31));
    f.a.post();
    QCOMPARE(data::datumVrijeme(f.uBazi(u"StartDate"_qs)).date(), QDate(2025, 1, 31));
    QCOMPARE(f.pocetak->date(), QDate(2025, 1, 31));

    QTest::keyClick(f.pocetak, Qt::Key_Delete);
    QVERIFY(f.a.value(u"StartDate"_qs).isNull());
    QVERIFY(f.pocetak->prazan());
    f.a.post();
    QVERIFY(f.uBazi(u"StartDate"_qs).isNull());
    QVERIFY(f.pocetak->prazan());
}

// The first keystroke puts the dataset into edit; a dataset that cannot be edited shows every
// field read-only; cancelling shows the row as it was.
void TstVezani::samoCitanje()
{
    Obrazac f;
    QVERIFY(!f.sifra->isReadOnly());
    QTest::keyClick(f.sifra, Qt::Key_End);
    QTest::keyClicks(f.sifra, u"Z"_qs);
    QCOMPARE(f.a.state(), Dataset::State::Edit);
    const QString sifra = f.uBazi(u"sifra"_qs).toString();
    QCOMPARE(f.sifra->text(), sifra + u"Z"_qs);
    QCOMPARE(f.a.value(u"sifra"_qs).toString(), sifra);   // not yet handed over
    f.a.cancel();
    QCOMPARE(f.sifra->text(), sifra);

    f.a.readOnly(true);
    f.veze->prikazi();
    QVERIFY(f.sifra->isReadOnly());
    QVERIFY(f.cijena->isReadOnly());
    QVERIFY(!f.akcija->isEnabled());
    QVERIFY(f.pocetak->isReadOnly());
    QVERIFY(!f.kategorija->isEnabled());
    QVERIFY(f.relacija->isReadOnly());
    QTest::keyClicks(f.cijena, u"5"_qs);
    QCOMPARE(f.a.state(), Dataset::State::Browse);

    f.a.readOnly(false);
    f.a.close();
    QVERIFY(f.sifra->isReadOnly());
    QCOMPARE(f.sifra->text(), QString());
    f.a.open();
    QVERIFY(!f.sifra->isReadOnly());
    QVERIFY(!f.sifra->text().isEmpty());
}

void TstVezani::oznakaObaveznog()
{
    Obrazac f;
    QCOMPARE(ui::bojaObaveznog(), QColor(0xFF, 0xF5, 0xA5));
    const QColor prije = f.sifra->palette().color(QPalette::Base);
    QVERIFY(prije != ui::bojaObaveznog());
    f.veze->oznaci(u"sifra"_qs);
    f.veze->oznaci(u"KateId"_qs);
    QVERIFY(f.veze->oznaceno(u"sifra"_qs));
    QCOMPARE(f.sifra->palette().color(QPalette::Base), ui::bojaObaveznog());
    QCOMPARE(f.kategorija->palette().color(QPalette::Button), ui::bojaObaveznog());
    QCOMPARE(f.cijena->palette().color(QPalette::Base), prije);
    f.veze->oznaci(u"sifra"_qs, false);
    QVERIFY(!f.veze->oznaceno(u"sifra"_qs));
    QCOMPARE(f.sifra->palette().color(QPalette::Base), prije);
    f.veze->ocistiOznake();
    QVERIFY(f.kategorija->palette().color(QPalette::Button) != ui::bojaObaveznog());
}

QTEST_MAIN(TstVezani)
#include "tst_vezani.moc"
