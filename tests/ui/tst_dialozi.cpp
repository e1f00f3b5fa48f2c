/*
 * Drives the colour, picture size and link dialogs through their widgets and checks what they
 * leave in the database or in their own fields. In the colour tests mjesto names the table and
 * columns of a mode, Boje prepares a shop with a current row there, and stupac reads that row back
 * past the dataset. A message box blocks the call that raises it, so Poruke has to exist before
 * that call. The size tests need an active window, because their checks hang on an edit losing
 * focus. The link tests queue their input before exec, which blocks.
 */
#include "db/Dataset.h"
#include "support/DataShop.h"
#include "ui/ColorPick.h"
#include "ui/LinkSelect.h"
#include "ui/Resize.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using db::Dataset;
using ui::ColorOpcije;

// The test tables keep the mode in a column of this type, and QtTest stores and fetches column
// values through Qt's meta type system.
Q_DECLARE_METATYPE(ui::ColorOpcije)

namespace {

// Message boxes that come up while a test runs: their texts are kept and each is closed.
struct Poruke {
    QStringList tekstovi;
    QTimer timer;
    Poruke()
    {
        // The timer keeps firing inside the nested event loop of a box, which is how a box is
        // closed while the test itself is still waiting in click() or setFocus().
        timer.setInterval(10);
        // The lambda holds this, so the object must stay where it was built. The timer is a
        // member, so the connection ends together with it.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // The cast lets other modal windows pass untouched; a box is read before it is closed,
            // so its text is kept once.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                tekstovi << box->text();
                box->done(QMessageBox::Close);
            }
        });
        timer.start();
    }
};

// Where a mode keeps its colour in the database.
struct Mjesto {
    // Table name, key column, column of the #RRGGBB text and column of the decimal colour number,
    // in this order for the brace initialisers below.
    QString tablica, kljuc, tekst, broj;
};

Mjesto mjesto(ColorOpcije m)
{
    switch (m) {
    case ColorOpcije::TehSpecItem: return {u"TehSpecItem"_qs, u"id"_qs, u"BojaStr"_qs, u"BojaProgram"_qs};
    case ColorOpcije::OpcijeItem: return {u"OpcijeItem"_qs, u"id"_qs, u"BojaStr"_qs, u"BojaProgram"_qs};
    // The next two modes share table and key and differ in the column pair, so one row can hold
    // both colours.
    case ColorOpcije::KateLevelPozadina: return {u"KateLevel"_qs, u"Id"_qs, u"BojaStr"_qs, u"BojaProgram"_qs};
    case ColorOpcije::KateLevelFont: return {u"KateLevel"_qs, u"Id"_qs, u"BojaFontStr"_qs, u"BojaFontProgram"_qs};
    case ColorOpcije::PromoLandingTemplate:
        return {u"PromoLandingTemplate"_qs, u"id"_qs, u"BojaStr"_qs, u"BojaProgram"_qs};
    case ColorOpcije::KategorijaLink: return {u"Kategorije"_qs, u"KateId"_qs, u"BojaCateStr"_qs, u"BojaCateProgram"_qs};
    case ColorOpcije::Sticker: return {u"Stickers"_qs, u"Id"_qs, u"BojaStr"_qs, u"BojaProgram"_qs};
    case ColorOpcije::Watermark:
        return {u"ParamSlike"_qs, u"Id"_qs, u"WatermarkColor"_qs, u"WatermarkColorProgram"_qs};
    }
    // Reached for a value that matches no case; all four names are then empty.
    return {};
}

// A shop whose dataset of the mode stands on a row; the row's key. Tables the demo shop leaves
// empty get a row first. `osvjezeno` counts the dataset's refreshes from here on.
struct Boje {
    DataShop s;
    // Borrowed from one of the two data modules of the shop, which owns it.
    Dataset* d = nullptr;
    // Kept apart from the dataset so that the row can still be found after a refresh or a move.
    QVariant kljuc;
    int osvjezeno = 0;

    explicit Boje(ColorOpcije m)
    {
        const Mjesto t = mjesto(m);
        // An item needs a parent option, so the option goes in first and the item takes the
        // highest id as its OpcijaId.
        if (m == ColorOpcije::OpcijeItem) {
            s.uBazu(u"INSERT INTO Opcije (Naziv, Active, DispOrd) VALUES ('Boja', 1, 1)"_qs);
            s.uBazu(u"INSERT INTO OpcijeItem (OpcijaId, Naziv, DispOrd) VALUES ((SELECT MAX(id) FROM Opcije), 'Crvena', 1)"_qs);
        } else if (s.izBaze(u"SELECT COUNT(*) FROM %1"_qs.arg(t.tablica)).toInt() == 0) {
            s.uBazu(u"INSERT INTO %1 DEFAULT VALUES"_qs.arg(t.tablica));
        }
        // The table may belong to either module; the first is asked before the second.
        d = s.data.dataset(t.tablica) ? s.data.dataset(t.tablica) : s.data2.dataset(t.tablica);
        QVERIFY(d);
        // The parent dataset is opened and placed on a row before its items are opened below.
        if (m == ColorOpcije::OpcijeItem) {
            s.data2.Opcije->open();
            s.data2.Opcije->last();
        }
        d->open();
        d->last();
        QVERIFY(d->recNo() >= 0);
        kljuc = d->value(t.kljuc);
        // Hooked up after the opening. A test that refreshes the dataset itself must set the
        // counter back to 0 before it measures.
        d->on(Dataset::Event::AfterRefresh, [this](Dataset&) { ++osvjezeno; });
    }
};

// Asks the database and not the dataset, so a value still waiting in an edit is not mistaken for a
// saved one. Table and column names are put into the SQL text because they cannot be bound; the
// key is bound.
QVariant stupac(Boje& b, ColorOpcije m, const QString& ime)
{
    const Mjesto t = mjesto(m);
    return b.s.izBaze(u"SELECT %1 FROM %2 WHERE %3 = ?"_qs.arg(ime, t.tablica, t.kljuc), {b.kljuc});
}

void sviNacini()
{
    QTest::addColumn<ColorOpcije>("nacin");
    QTest::addColumn<bool>("osvjezava");
    // Indexed by the numeric value of the mode: 0 and 1 expect no refresh, 2 to 7 expect one. A
    // new mode needs an entry here and a higher loop bound.
    const bool osvjezava[] = {false, false, true, true, true, true, true, true};
    // The row name joins number, table and text column, which keeps the two KateLevel modes apart
    // in the test output.
    for (int i = 0; i < 8; ++i)
        QTest::addRow("%d %s", i, qPrintable(mjesto(ColorOpcije(i)).tablica + u"."_qs + mjesto(ColorOpcije(i)).tekst))
            << ColorOpcije(i) << osvjezava[i];
}

}  // namespace

// QtTest runs the private slots as tests; a slot ending in _data runs first and fills the table
// over which its namesake is repeated.
class TstDialozi : public QObject {
    Q_OBJECT
private slots:
    void bojaPostavi_data();
    void bojaPostavi();
    void bojaObrisi_data();
    void bojaObrisi();
    void bojaPocetnaBoja();
    void bojaPozadinaIFontIstogReda();
    void bojaZatvori();
    void bojaNeuspjeliPost();
    void bojaBezReda();
    void bojaNepoznatNacin();

    void razmjerno_data();
    void razmjerno();
    void resizeCuvaOmjer_data();
    void resizeCuvaOmjer();
    void resizeBezOmjera();
    void resizeNijeBroj();
    void resizePoravnanje_data();
    void resizePoravnanje();

    void linkZatvorenOkvirom();
    void linkPotvrda();
};

void TstDialozi::bojaPostavi_data()
{
    sviNacini();
}

// Each mode writes its own pair: the #RRGGBB text and the decimal colour number with red in the
// lowest byte; the modes that say so read the dataset again.
void TstDialozi::bojaPostavi()
{
    QFETCH(ColorOpcije, nacin);
    QFETCH(bool, osvjezava);
    Boje b(nacin);
    const Mjesto t = mjesto(nacin);
    // White is written first, so both columns have to change for the checks to pass.
    b.s.uBazu(u"UPDATE %1 SET %2 = '#FFFFFF', %3 = '16777215' WHERE %4 = ?"_qs.arg(t.tablica, t.tekst, t.broj, t.kljuc), {b.kljuc});
    // The update went past the dataset, which has to read it in; that refresh is counted too,
    // hence the reset after it.
    b.d->refresh();
    b.osvjezeno = 0;

    ui::TFColorPickForm f(b.s.data, b.s.data2, nacin);
    f.show();
    f.postaviBoju(QColor(0x12, 0x34, 0x56));
    // The edit shows the bytes as blue, green, red after a dollar sign: 12 34 56 becomes $563412.
    QCOMPARE(f.hex->text(), u"$563412"_qs);
    f.BPostavi->click();

    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(!f.isVisible());
    QCOMPARE(stupac(b, nacin, t.tekst).toString(), u"#123456"_qs);
    // Red counts once, green 256 times and blue 65536 times: 18 + 52 * 256 + 86 * 65536 = 5649426.
    QCOMPARE(stupac(b, nacin, t.broj).toString(), QString::number(0x563412));
    QCOMPARE(b.d->state(), Dataset::State::Browse);
    // The dataset must show the new text in the modes without a refresh as well.
    QCOMPARE(b.d->value(t.tekst).toString(), u"#123456"_qs);
    QCOMPARE(b.osvjezeno, osvjezava ? 1 : 0);

    // Pure red is "255".
    ui::TFColorPickForm crvena(b.s.data, b.s.data2, nacin);
    crvena.show();
    crvena.postaviBoju(Qt::red);
    crvena.BPostavi->click();
    QCOMPARE(stupac(b, nacin, t.tekst).toString(), u"#FF0000"_qs);
    QCOMPARE(stupac(b, nacin, t.broj).toString(), u"255"_qs);
}

void TstDialozi::bojaObrisi_data()
{
    sviNacini();
}

// "Obriši boju" leaves both columns without a value (also where the number rule fills the
// text) and refreshes per mode.
void TstDialozi::bojaObrisi()
{
    QFETCH(ColorOpcije, nacin);
    QFETCH(bool, osvjezava);
    Boje b(nacin);
    const Mjesto t = mjesto(nacin);
    // Blue in both columns, 255 * 65536 = 16711680, so that clearing has something to remove.
    b.s.uBazu(u"UPDATE %1 SET %2 = '#0000FF', %3 = '16711680' WHERE %4 = ?"_qs.arg(t.tablica, t.tekst, t.broj, t.kljuc), {b.kljuc});
    b.d->refresh();
    b.osvjezeno = 0;

    Poruke poruke;
    ui::TFColorPickForm f(b.s.data, b.s.data2, nacin);
    f.show();
    f.BObrisi->click();

    QCOMPARE(poruke.tekstovi, QStringList());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    // Tested for NULL, since an empty string would also look like no colour when compared as text.
    QVERIFY(stupac(b, nacin, t.tekst).isNull());
    QVERIFY(stupac(b, nacin, t.broj).isNull());
    QCOMPARE(b.osvjezeno, osvjezava ? 1 : 0);
}

// Confirmed without touching the colour: the picker's own default goes into the row.
void TstDialozi::bojaPocetnaBoja()
{
    Boje b(ColorOpcije::Sticker);
    ui::TFColorPickForm f(b.s.data, b.s.data2, ColorOpcije::Sticker);
    f.show();
    QCOMPARE(f.boja(), QColor(Qt::black));
    QCOMPARE(f.hex->text(), u"$000000"_qs);
    f.BPostavi->click();
    QCOMPARE(stupac(b, ColorOpcije::Sticker, u"BojaStr"_qs).toString(), u"#000000"_qs);
    // Black is stored as the value 0, which differs from the NULL that clearing leaves.
    QCOMPARE(stupac(b, ColorOpcije::Sticker, u"BojaProgram"_qs).toString(), u"0"_qs);
}

// Background and font colour of a department are two pairs of the same row.
void TstDialozi::bojaPozadinaIFontIstogReda()
{
    Boje b(ColorOpcije::KateLevelPozadina);
    {
        ui::TFColorPickForm f(b.s.data, b.s.data2, ColorOpcije::KateLevelPozadina);
        f.show();
        f.postaviBoju(QColor(0x00, 0x80, 0x00));
        f.BPostavi->click();
    }
    // The background mode refreshes the dataset, so the row is located again by key; otherwise the
    // font colour could land on another row.
    QVERIFY(b.d->locate(u"Id"_qs, b.kljuc));
    {
        ui::TFColorPickForm f(b.s.data, b.s.data2, ColorOpcije::KateLevelFont);
        f.show();
        f.postaviBoju(QColor(0xAB, 0xCD, 0xEF));
        f.BPostavi->click();
    }
    // Read after both dialogs have closed, so a second write that disturbed the first pair would
    // show.
    const QVariantList red{stupac(b, ColorOpcije::KateLevelPozadina, u"BojaStr"_qs),
                           stupac(b, ColorOpcije::KateLevelPozadina, u"BojaProgram"_qs),
                           stupac(b, ColorOpcije::KateLevelFont, u"BojaFontStr"_qs),
                           stupac(b, ColorOpcije::KateLevelFont, u"BojaFontProgram"_qs)};
    // Green alone gives the same digits in both orders, 0x008000 = 32768, while ABCDEF turns into
    // EFCDAB.
    QCOMPARE(red, (QVariantList{u"#008000"_qs, QString::number(0x008000), u"#ABCDEF"_qs, QString::number(0xEFCDAB)}));
}

// "Zatvori" writes nothing.
void TstDialozi::bojaZatvori()
{
    Boje b(ColorOpcije::TehSpecItem);
    ui::TFColorPickForm f(b.s.data, b.s.data2, ColorOpcije::TehSpecItem);
    f.show();
    // A colour is picked first, so that there is a choice to throw away.
    f.postaviBoju(Qt::red);
    f.BZatvori->click();
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QVERIFY(stupac(b, ColorOpcije::TehSpecItem, u"BojaStr"_qs).isNull());
    QCOMPARE(b.d->state(), Dataset::State::Browse);
}

// A post the database refuses is shown; the dialog stays open with the row in edit.
void TstDialozi::bojaNeuspjeliPost()
{
    Boje b(ColorOpcije::Sticker);
    // The trigger aborts any update of the table, so the failure comes from the database at the
    // post and not from the dialog. It is created after Boje has prepared its row.
    b.s.uBazu(u"CREATE TRIGGER odbij BEFORE UPDATE ON Stickers BEGIN SELECT RAISE(ABORT, 'Boja se ne smije mijenjati'); END"_qs);
    Poruke poruke;
    ui::TFColorPickForm f(b.s.data, b.s.data2, ColorOpcije::Sticker);
    f.show();
    f.postaviBoju(Qt::red);
    f.BPostavi->click();

    QCOMPARE(poruke.tekstovi.size(), 1);
    QVERIFY2(poruke.tekstovi.first().contains(u"Boja se ne smije mijenjati"_qs), qPrintable(poruke.tekstovi.first()));
    QVERIFY(f.isVisible());
    // Rejected is 0 as well, so this check means something only together with the visible dialog
    // above.
    QCOMPARE(f.result(), 0);
    QCOMPARE(b.d->state(), Dataset::State::Edit);
    QCOMPARE(b.d->value(u"BojaStr"_qs).toString(), u"#FF0000"_qs);
    // The mode normally refreshes once; after a failed post that step must not be reached, as it
    // could drop the pending edit.
    QCOMPARE(b.osvjezeno, 0);
}

// With no row to colour nothing is added: the edit of an empty dataset would insert one.
void TstDialozi::bojaBezReda()
{
    // A plain shop is used because Boje would add the row whose absence is tested here.
    DataShop s;
    s.data2.PromoLandingTemplate->open();
    QVERIFY(s.data2.PromoLandingTemplate->isEmpty());
    Poruke poruke;
    ui::TFColorPickForm f(s.data, s.data2, ColorOpcije::PromoLandingTemplate);
    f.show();
    f.BPostavi->click();
    QCOMPARE(poruke.tekstovi, QStringList{u"Nema odabranog zapisa kojem bi se postavila boja."_qs});
    QVERIFY(f.isVisible());
    QCOMPARE(s.izBaze(u"SELECT COUNT(*) FROM PromoLandingTemplate"_qs).toInt(), 0);
    // Still browsing, so neither an edit nor an insert was left open.
    QCOMPARE(s.data2.PromoLandingTemplate->state(), Dataset::State::Browse);
}

// A mode outside the table writes nothing and leaves the dialog open.
void TstDialozi::bojaNepoznatNacin()
{
    Boje b(ColorOpcije::Sticker);
    // The known modes are 0 to 7, which makes 8 the first value outside. The Sticker row serves as
    // a witness that nothing was written.
    ui::TFColorPickForm f(b.s.data, b.s.data2, ColorOpcije(8));
    f.show();
    f.BPostavi->click();
    f.BObrisi->click();
    QVERIFY(f.isVisible());
    QCOMPARE(b.d->state(), Dataset::State::Browse);
    QVERIFY(stupac(b, ColorOpcije::Sticker, u"BojaStr"_qs).isNull());
}

// The expected value is vrijednost * brojnik / nazivnik rounded to the nearest whole number,
// halves upwards. For a width the numerator is the picture's height, for a height its width.
void TstDialozi::razmjerno_data()
{
    QTest::addColumn<int>("vrijednost");
    QTest::addColumn<int>("brojnik");
    QTest::addColumn<int>("nazivnik");
    QTest::addColumn<int>("ocekivano");   // -1: no result
    QTest::newRow("1000x750, širina 400") << 400 << 750 << 1000 << 300;
    QTest::newRow("1000x750, širina 333 (249,75)") << 333 << 750 << 1000 << 250;
    QTest::newRow("1000x750, visina 300") << 300 << 1000 << 750 << 400;
    QTest::newRow("polovina prema gore (1,5)") << 3 << 1 << 2 << 2;
    // 2.5 must give 3; rounding halves to the even number would give 2, which the 1.5 row cannot
    // reveal.
    QTest::newRow("polovina prema gore (2,5)") << 5 << 1 << 2 << 3;
    QTest::newRow("ispod polovine (2,4999...)") << 4999 << 1 << 2000 << 2;
    // The product is 6000000000, beyond a 32-bit int, although the result fits; the multiplication
    // needs a wider type.
    QTest::newRow("velike vrijednosti") << 2000000000 << 3 << 4 << 1500000000;
    // About 2666666667, above the largest int 2147483647, so there is no result instead of a
    // wrapped one.
    QTest::newRow("preveliko za int") << 2000000000 << 4 << 3 << -1;
    QTest::newRow("slika bez širine") << 400 << 750 << 0 << -1;
}

void TstDialozi::razmjerno()
{
    QFETCH(int, vrijednost);
    QFETCH(int, brojnik);
    QFETCH(int, nazivnik);
    QFETCH(int, ocekivano);
    const std::optional<int> r = ui::razmjerno(vrijednost, brojnik, nazivnik);
    // A negative expectation stands for an empty optional. In the other branch value_or(-1) turns
    // a missing result into a failed comparison.
    if (ocekivano < 0)
        QVERIFY(!r);
    else
        QCOMPARE(r.value_or(-1), ocekivano);
}

void TstDialozi::resizeCuvaOmjer_data()
{
    QTest::addColumn<bool>("sirina");
    QTest::addColumn<QString>("upisano");
    QTest::addColumn<QString>("drugo");
    QTest::newRow("širina 400") << true << u"400"_qs << u"300"_qs;
    QTest::newRow("širina 333") << true << u"333"_qs << u"250"_qs;
    QTest::newRow("visina 150") << false << u"150"_qs << u"200"_qs;
    // Spaces around the number are accepted: 75 * 1000 / 750 = 100.
    QTest::newRow("visina s razmacima") << false << u" 75 "_qs << u"100"_qs;
}

// Leaving one edit with "Constrain proportions" checked sets the other from the picture's size.
void TstDialozi::resizeCuvaOmjer()
{
    QFETCH(bool, sirina);
    QFETCH(QString, upisano);
    QFETCH(QString, drugo);
    ui::TFResize f(QSize(1000, 750));
    f.EWidth->setText(u"1000"_qs);
    f.EHeight->setText(u"750"_qs);
    f.show();
    // Without an active window the edits get no real focus, and the leaving that starts the
    // calculation would not happen.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QVERIFY(f.CCons->isChecked());
    QLineEdit* edit = sirina ? f.EWidth : f.EHeight;
    QLineEdit* druga = sirina ? f.EHeight : f.EWidth;
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    edit->setText(upisano);
    QCOMPARE(druga->text(), sirina ? u"750"_qs : u"1000"_qs);   // nothing until the edit is left
    f.kud->setFocus(Qt::MouseFocusReason);
    QCOMPARE(druga->text(), drugo);

    // Potvrdi closes; the caller reads the values shown.
    f.BPotvrdi->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
}

void TstDialozi::resizeBezOmjera()
{
    ui::TFResize f(QSize(1000, 750));
    f.EWidth->setText(u"1000"_qs);
    f.EHeight->setText(u"750"_qs);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.CCons->setChecked(false);
    f.EWidth->setFocus();
    f.EWidth->setText(u"400"_qs);
    f.EHeight->setFocus();
    f.EHeight->setText(u"100"_qs);
    // Both edits have now been left once. With the proportions kept, 400 would have set the height
    // to 300 and 100 would have set the width to 133.
    f.kud->setFocus();
    QCOMPARE(f.EWidth->text(), u"400"_qs);
    QCOMPARE(f.EHeight->text(), u"100"_qs);
}

// A width that is not a whole number above zero: a message, the height keeps its value and the
// dialog stays open, also when "Potvrdi" is pressed with it.
void TstDialozi::resizeNijeBroj()
{
    // Letters, a fraction, nothing, a negative number and zero all have to be refused with the
    // same message.
    for (const QString& upisano : {u"abc"_qs, u"12.5"_qs, u""_qs, u"-400"_qs, u"0"_qs}) {
        ui::TFResize f(QSize(1000, 750));
        f.EWidth->setText(u"1000"_qs);
        f.EHeight->setText(u"750"_qs);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Created anew for each input, so the counts below start from nothing.
        Poruke poruke;
        f.EWidth->setFocus();
        f.EWidth->setText(upisano);
        f.kud->setFocus(Qt::MouseFocusReason);
        QCOMPARE(poruke.tekstovi, QStringList{u"Širina slike mora biti cijeli broj veći od nule."_qs});
        QCOMPARE(f.EHeight->text(), u"750"_qs);
        // The focus comes back through the event loop, hence the retry. focusWidget() names the
        // child that holds focus within the dialog, even while the dialog is not the active
        // window.
        QTRY_COMPARE(f.focusWidget(), f.EWidth);
        // The window system gives the dialog back its activation once the box is gone.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QVERIFY(f.EWidth->hasFocus());
        // click() does not move the focus, so the second message comes from the button's own check
        // and not from leaving the edit.
        f.BPotvrdi->click();
        QCOMPARE(poruke.tekstovi.size(), 2);
        QVERIFY(f.isVisible());
        QCOMPARE(f.result(), 0);
    }
}

void TstDialozi::resizePoravnanje_data()
{
    QTest::addColumn<int>("stavka");
    QTest::addColumn<QString>("naziv");
    QTest::addColumn<QString>("poravnanje");
    QTest::newRow("Lijevo") << 0 << u"Lijevo"_qs << u"style=\"float:left; padding-right:10px\""_qs;
    QTest::newRow("Desno") << 1 << u"Desno"_qs << u"style=\"float:right; padding-left: 10px\""_qs;
    QTest::newRow("Sredina") << 2 << u"Sredina"_qs << u"style=\"text-align:center\""_qs;
    QTest::newRow("Bez poravnanja") << 3 << u"Bez poravnanja"_qs << QString();
}

void TstDialozi::resizePoravnanje()
{
    QFETCH(int, stavka);
    QFETCH(QString, naziv);
    QFETCH(QString, poravnanje);
    ui::TFResize f(QSize(10, 10));
    f.show();
    QCOMPARE(f.kud->currentText(), u"Lijevo"_qs);
    QCOMPARE(f.Poravnanje, u"style=\"float:left; padding-right:10px\""_qs);
    // Selecting the current item again gives no change signal, so the box is moved away first;
    // otherwise the row for item 0 would test nothing but the initial state.
    f.kud->setCurrentIndex(3);
    f.kud->setCurrentIndex(stavka);
    QCOMPARE(f.kud->currentText(), naziv);
    QCOMPARE(f.Poravnanje, poravnanje);
}

// Closed by its frame: not accepted, nothing copied.
void TstDialozi::linkZatvorenOkvirom()
{
    ui::TFLinkSelect f;
    f.naslov->setText(u"Označeni tekst"_qs);
    // A leftover from an earlier confirmation, which exec must set back to 0 before the dialog is
    // shown.
    f.Prihvati = 1;
    QStringList prikazano;
    QWidget* fokus = nullptr;
    // Runs once exec has started its event loop. The captured locals stay valid because exec
    // returns only after the dialog is closed.
    QTimer::singleShot(0, &f, [&] {
        prikazano << f.linkurl->text() << f.gdje->currentText() << QString::number(f.Prihvati);
        fokus = f.focusWidget();
        f.linkurl->setText(u"http://primjer.hr"_qs);
        f.close();
    });
    QCOMPARE(f.exec(), int(QDialog::Rejected));
    QCOMPARE(prikazano, (QStringList{u"http://"_qs, u"_self"_qs, u"0"_qs}));
    QCOMPARE(fokus, f.linkurl);
    QCOMPARE(f.Prihvati, 0);
    // These two fields carry the result to the caller and stay empty although an address was
    // typed.
    QVERIFY(f.link1.isEmpty());
    QVERIFY(f.naslov1.isEmpty());
}

void TstDialozi::linkPotvrda()
{
    ui::TFLinkSelect f;
    f.naslov->setText(u"Naša ponuda"_qs);
    QTimer::singleShot(0, &f, [&f] {
        f.linkurl->setText(u"https://primjer.hr/ponuda"_qs);
        f.gdje->setCurrentText(u"_blank"_qs);
        f.BPotvrdi->click();
    });
    QCOMPARE(f.exec(), int(QDialog::Accepted));
    // On confirmation the flag is set and the contents of the widgets are copied into the result
    // fields, which are read after exec has returned.
    QCOMPARE(f.Prihvati, 1);
    QCOMPARE(f.link1, u"https://primjer.hr/ponuda"_qs);
    QCOMPARE(f.naslov1, u"Naša ponuda"_qs);
    QCOMPARE(f.gdje1, u"_blank"_qs);
}

// Builds the QApplication that widgets need and runs the slots. The include after it is required
// because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstDialozi)
#include "tst_dialozi.moc"
