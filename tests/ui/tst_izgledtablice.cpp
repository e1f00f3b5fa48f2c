// A table view's layout in an INI file: order, widths, hidden columns, sort and filter; the
// section reset; a damaged or missing file; the column chooser.
#include "ui/IzgledTablice.h"

#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using ui::IzgledTablice;
using ui::ServerModel;
using ui::StupacIzgleda;

// QTest passes column values by meta-type, so addColumn<ServerModel::Filter> in filter_data() and
// the QFETCH in filter() have to name exactly this type.
Q_DECLARE_METATYPE(ServerModel::Filter)

namespace {

// The INI texts below spell this group name out as [FPopis.grid]. Change it in both places
// together, or the stored layouts will no longer be found.
const QString kSekcija = u"FPopis.grid"_qs;

// Five columns: "a".."e"; "b" cannot be moved, "d" is hidden by default, "e" is never offered
// (hidden by default).
QList<StupacIzgleda> opis()
{
    // The three flags are, in order: shown by default, offered to the user, movable. "b" differs
    // in the third, "d" in the first, "e" in the first two.
    return {{u"a"_qs, true, true, true},
            {u"b"_qs, true, true, false},
            {u"c"_qs, true, true, true},
            {u"d"_qs, false, true, true},
            {u"e"_qs, false, false, true}};
}

// A small model and its view, sortable, laid out by IzgledTablice.
struct Tablica {
    // Members are destroyed in reverse order: the layout goes before the view it points to, and
    // the view before its model. Keep the model first and izgled last.
    QStandardItemModel model{4, 5};
    QTableView view;
    std::unique_ptr<IzgledTablice> izgled;

    explicit Tablica(const QList<StupacIzgleda>& stupci = opis())
    {
        const QStringList naslovi = {u"Prvi"_qs, u"Drugi"_qs, u"Treći"_qs, u"Četvrti"_qs, u"Peti"_qs};
        model.setHorizontalHeaderLabels(naslovi);
        // Column 2 sorts the rows in another order than column 0.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) model.setItem(r, c, new QStandardItem(QString::number(c == 2 ? 3 - r : r)));
        view.setModel(&model);
        view.horizontalHeader()->setSectionsMovable(true);
        // This is the 70 that provjeriZadani() and the width checks expect wherever no width was
        // set or stored.
        view.horizontalHeader()->setDefaultSectionSize(70);
        // setSortingEnabled(true) sorts at once by the current indicator section. Clearing the
        // indicator first keeps the rows in model order and lets the default mean "no sort".
        view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        view.setSortingEnabled(true);
        izgled = std::make_unique<IzgledTablice>(&view, stupci, kSekcija);
        izgled->zadani();
    }
    QHeaderView* h() const { return view.horizontalHeader(); }
    // Position in this list is the place on screen and the value is the model column: {2, 0, 1, 3,
    // 4} means "c" is drawn first, then "a", "b", "d", "e".
    QList<int> poredak() const
    {
        QList<int> out;
        for (int v = 0; v < h()->count(); ++v) out << h()->logicalIndex(v);
        return out;
    }
    // Indexed by model column, unlike poredak(), so moving a section does not shift these entries.
    QList<bool> skriveni() const
    {
        QList<bool> out;
        for (int l = 0; l < h()->count(); ++l) out << view.isColumnHidden(l);
        return out;
    }
    // Also by model column. A hidden section reports size 0, so -1 marks it and keeps it apart
    // from a shown column that has a width.
    QList<int> sirine() const
    {
        QList<int> out;
        for (int l = 0; l < h()->count(); ++l) out << (view.isColumnHidden(l) ? -1 : h()->sectionSize(l));
        return out;
    }
    // The default: model order, default widths, "d" and "e" hidden, no sort.
    void provjeriZadani() const
    {
        QCOMPARE(poredak(), (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(skriveni(), (QList<bool>{false, false, false, true, true}));
        QCOMPARE(sirine(), (QList<int>{70, 70, 70, -1, -1}));
        QCOMPARE(h()->sortIndicatorSection(), -1);
    }
};

// The file is closed when `f` goes out of scope, so a QSettings opened after this call reads the
// complete content. Old content is dropped by Truncate.
void zapisi(const QString& datoteka, const QByteArray& sadrzaj)
{
    QFile f(datoteka);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(sadrzaj);
}

}  // namespace

class TstIzgledTablice : public QObject {
    Q_OBJECT
private slots:
    void povratak();
    void stupacIzvanDatoteke();
    void nepomicniStupac();
    void brisanjeSekcije();
    void ostecenaDatoteka_data();
    void ostecenaDatoteka();
    void filter_data();
    void filter();
    void ostecenFilter_data();
    void ostecenFilter();
    void izborStupaca();

private:
    // Shared by all tests of the run and removed with the object. The tests keep apart by file
    // name; the rows of ostecenFilter() share one file and overwrite its single key.
    QTemporaryDir m_dir;
};

// The layout is saved from one Tablica and restored into a fresh one, so nothing can survive in
// the view itself. The inner scope ends the first QSettings, which writes its changes out before
// the second one reads.
void TstIzgledTablice::povratak()
{
    const QString ini = m_dir.filePath(u"povratak.ini"_qs);
    {
        Tablica t;
        t.h()->moveSection(t.h()->visualIndex(3), 0);   // d first
        t.view.setColumnHidden(3, false);
        t.view.setColumnHidden(0, true);
        // Every setting differs from the default in some column, while "b" is left alone to show
        // that an untouched column comes back with its default width.
        t.h()->resizeSection(2, 150);
        t.h()->resizeSection(3, 40);
        t.h()->setSortIndicator(2, Qt::DescendingOrder);
        QSettings s(ini, QSettings::IniFormat);
        t.izgled->spremi(s);
    }
    Tablica t;
    QSettings s(ini, QSettings::IniFormat);
    QVERIFY(t.izgled->vrati(s));
    // Moving column 3 from place 3 to place 0 pushes 0, 1 and 2 one to the right. Column 0 is
    // hidden but still keeps its place in the order.
    QCOMPARE(t.poredak(), (QList<int>{3, 0, 1, 2, 4}));
    QCOMPARE(t.skriveni(), (QList<bool>{true, false, false, false, true}));
    QCOMPARE(t.sirine(), (QList<int>{-1, 70, 150, 40, -1}));
    QCOMPARE(t.h()->sortIndicatorSection(), 2);
    QCOMPARE(t.h()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The sort reached the model: column 2 descending puts its 3 first.
    QCOMPARE(t.model.item(0, 2)->text(), u"3"_qs);
    // Column 2 was filled with 3 - r, so a descending sort gives 3, 2, 1, 0 from top to bottom.
    QCOMPARE(t.model.item(3, 2)->text(), u"0"_qs);

    // Back to the default: order, widths, hidden columns and no sort.
    t.izgled->zadani();
    t.provjeriZadani();
}

void TstIzgledTablice::stupacIzvanDatoteke()
{
    // Written by a program that had only "c", "a" and "e" (shown), and a column since renamed.
    const QString ini = m_dir.filePath(u"stariji.ini"_qs);
    zapisi(ini, "[FPopis.grid]\nstupci=c, a, staro, e\nsirine=90, 80, 30, 60\nskriveni=\n");
    Tablica t;
    QSettings s(ini, QSettings::IniFormat);
    QVERIFY(t.izgled->vrati(s));
    // The known ones first in the file's order, then the others in model order.
    QCOMPARE(t.poredak(), (QList<int>{2, 0, 4, 1, 3}));
    // "b" and "d" keep their defaults; "e" is not offered and stays hidden though the file shows it.
    QCOMPARE(t.skriveni(), (QList<bool>{false, false, false, true, true}));
    // Widths go with names and not with positions: "c" gets 90, "a" gets 80, the 30 of the unknown
    // "staro" is dropped, and "b", which the file lacks, keeps 70.
    QCOMPARE(t.sirine(), (QList<int>{80, 70, 90, -1, -1}));
}

void TstIzgledTablice::nepomicniStupac()
{
    Tablica t;
    // Trying to drag "b" to place 3 has to leave the order as it was, although the header as a
    // whole has movable sections.
    t.h()->moveSection(t.h()->visualIndex(1), 3);
    QCOMPARE(t.poredak(), (QList<int>{0, 1, 2, 3, 4}));
    // Others move, also past it.
    t.h()->moveSection(t.h()->visualIndex(2), 0);
    // "c" jumps from place 2 to 0, so "b" slides from place 1 to 2. The rule stops "b" from being
    // moved itself, not from being pushed aside by others.
    QCOMPARE(t.poredak(), (QList<int>{2, 0, 1, 3, 4}));
}

void TstIzgledTablice::brisanjeSekcije()
{
    const QString ini = m_dir.filePath(u"brisanje.ini"_qs);
    zapisi(ini, "[Data]\nPutanja=/srv/podaci\n\n[FNarudzbe.grid]\nstupci=x, y\nsirine=10, 20\n");
    {
        Tablica t;
        t.view.setColumnHidden(0, true);
        QSettings s(ini, QSettings::IniFormat);
        t.izgled->spremi(s);
        // With both a layout and a filter stored in the section, obrisi() has two kinds of entries
        // to take away.
        IzgledTablice::spremiFilter(s, kSekcija, ServerModel::Filter().jednako(u"a"_qs, 1));
    }
    {
        QSettings s(ini, QSettings::IniFormat);
        QVERIFY(s.childGroups().contains(kSekcija));
        IzgledTablice::obrisi(s, kSekcija);
    }
    QSettings s(ini, QSettings::IniFormat);
    // Only the named section is gone. The values of the other two groups are read back as well,
    // since the settings object rewrites the whole file when it saves.
    QCOMPARE(s.childGroups(), (QStringList{u"Data"_qs, u"FNarudzbe.grid"_qs}));
    QCOMPARE(s.value(u"Data/Putanja"_qs).toString(), u"/srv/podaci"_qs);
    QCOMPARE(s.value(u"FNarudzbe.grid/stupci"_qs).toStringList(), (QStringList{u"x"_qs, u"y"_qs}));
    QCOMPARE(s.value(u"FNarudzbe.grid/sirine"_qs).toStringList(), (QStringList{u"10"_qs, u"20"_qs}));
    QVERIFY(!IzgledTablice::ucitajFilter(s, kSekcija));
    Tablica t;
    QVERIFY(!t.izgled->vrati(s));
    t.provjeriZadani();
}

void TstIzgledTablice::ostecenaDatoteka_data()
{
    QTest::addColumn<QByteArray>("sadrzaj");   // null: no file
    QTest::newRow("nema datoteke") << QByteArray();
    // An empty but non-null array: ostecenaDatoteka() does write a file for it, of zero bytes,
    // unlike the row above.
    QTest::newRow("prazna") << QByteArray("");
    QTest::newRow("bez sekcije") << QByteArray("[Data]\nx=1\n");
    QTest::newRow("nepoznati stupci") << QByteArray("[FPopis.grid]\nstupci=x, y, z\nsirine=1, 2, 3\nsort=x\n");
    // A word, a negative number and a huge one stand as widths for "a", "b" and "c", and each has
    // to end at 70. The sort names no known column, so there must be no sort.
    QTest::newRow("kriva sirina i sort")
        << QByteArray("[FPopis.grid]\nstupci=a, b, c, d, e\nsirine=abc, -5, 99999999, , 1e3\nskriveni=d, e\nsort=zzz\nsmjer=gore\n");
    QTest::newRow("smece") << QByteArray("\x00\xff\xfe[[[==\n]]\x01stupci\n=\n", 24);
}

void TstIzgledTablice::ostecenaDatoteka()
{
    QFETCH(QByteArray, sadrzaj);
    const QString ini = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".ini"_qs);
    if (!sadrzaj.isNull()) zapisi(ini, sadrzaj);
    Tablica t;
    // Another layout first: the damaged one must not leave it in place.
    t.h()->moveSection(t.h()->visualIndex(2), 0);
    t.h()->resizeSection(0, 33);
    t.view.setColumnHidden(3, false);
    t.h()->setSortIndicator(0, Qt::DescendingOrder);
    QSettings s(ini, QSettings::IniFormat);
    // The return value is not compared, as the rows differ in how much of a layout they hold. What
    // counts is that the view ends in the default state.
    t.izgled->vrati(s);
    t.provjeriZadani();
    QVERIFY(!IzgledTablice::ucitajFilter(s, kSekcija));
}

void TstIzgledTablice::filter_data()
{
    QTest::addColumn<ServerModel::Filter>("filter");
    QTest::newRow("jednako broj") << ServerModel::Filter().jednako(u"KateId"_qs, qlonglong(12));
    QTest::newRow("jednako null") << ServerModel::Filter().jednako(u"PodKateId"_qs, QVariant());
    QTest::newRow("jednako tekst") << ServerModel::Filter().jednako(u"ManufactureNaziv"_qs, u"Proizvođač \"A\", d.o.o."_qs);
    QTest::newRow("slicno") << ServerModel::Filter().slicno(u"artikl"_qs, u"%čaj; 50%%_"_qs);
    // 3000000000 does not fit a signed 32-bit integer, so this row fails if keys are narrowed on
    // the way to the text or back.
    QTest::newRow("kljucevi") << ServerModel::Filter().kljucevi({qlonglong(5), qlonglong(3000000000), qlonglong(7)});
    // An empty key list is a condition that lets nothing through, while no key list is no
    // condition. The imaKljuceve() comparison in filter() keeps the two apart.
    QTest::newRow("prazan popis kljuceva") << ServerModel::Filter().kljucevi({});
    QTest::newRow("sve zajedno") << ServerModel::Filter()
                                        .jednako(u"KateId"_qs, qlonglong(3))
                                        .jednako(u"Status"_qs, qlonglong(1))
                                        .slicno(u"sifra1"_qs, u"AB%"_qs)
                                        .kljucevi({qlonglong(1), qlonglong(2)});
    QTest::newRow("skupina uzoraka") << ServerModel::Filter().iliSlicno({{u"PuniNaziv"_qs, u"%12%"_qs}, {u"id"_qs, u"%12%"_qs}});
    QTest::newRow("raspon") << ServerModel::Filter().raspon(u"Datum"_qs, u"2026-01-01 00:00:00"_qs, QVariant());
}

void TstIzgledTablice::filter()
{
    QFETCH(ServerModel::Filter, filter);
    const QString ini = m_dir.filePath(u"filter-"_qs + QString::fromLatin1(QTest::currentDataTag()) + u".ini"_qs);
    {
        QSettings s(ini, QSettings::IniFormat);
        IzgledTablice::spremiFilter(s, kSekcija, filter);
    }
    QSettings s(ini, QSettings::IniFormat);
    const std::optional<ServerModel::Filter> f = IzgledTablice::ucitajFilter(s, kSekcija);
    QVERIFY(f);
    QCOMPARE(f->jednakosti(), filter.jednakosti());
    // Nullness is compared on its own because a null value asks for rows without a value; a 0 or
    // an empty text in its place would select other rows.
    for (int i = 0; i < f->jednakosti().size(); ++i)
        QCOMPARE(f->jednakosti().at(i).second.isNull(), filter.jednakosti().at(i).second.isNull());
    QCOMPARE(f->slicnosti(), filter.slicnosti());
    QCOMPARE(f->imaKljuceve(), filter.imaKljuceve());
    QCOMPARE(f->kljuceviFiltra(), filter.kljuceviFiltra());
    QCOMPARE(f->iliGrupe(), filter.iliGrupe());
    // The sizes must agree before the loop, which indexes both lists with the same `i`.
    QCOMPARE(f->rasponi().size(), filter.rasponi().size());
    for (int i = 0; i < f->rasponi().size(); ++i) {
        QCOMPARE(f->rasponi().at(i).stupac, filter.rasponi().at(i).stupac);
        QCOMPARE(f->rasponi().at(i).od, filter.rasponi().at(i).od);
        QCOMPARE(f->rasponi().at(i).doVrijednosti.isNull(), filter.rasponi().at(i).doVrijednosti.isNull());
    }

    // An empty filter takes the stored one away.
    IzgledTablice::spremiFilter(s, kSekcija, ServerModel::Filter());
    QVERIFY(!IzgledTablice::ucitajFilter(s, kSekcija));
}

void TstIzgledTablice::ostecenFilter_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::newRow("nije json") << u"KateId=3"_qs;
    // Valid JSON, but with an array at the root where the rows below have an object with named
    // conditions.
    QTest::newRow("niz") << u"[1,2]"_qs;
    QTest::newRow("jednako bez vrijednosti") << u"{\"jednako\":[[\"KateId\"]]}"_qs;
    QTest::newRow("jednako s brojem za stupac") << u"{\"jednako\":[[1,2]]}"_qs;
    QTest::newRow("jednako s nizom") << u"{\"jednako\":[[\"KateId\",[1]]]}"_qs;
    QTest::newRow("slicno s brojem") << u"{\"slicno\":[[\"artikl\",5]]}"_qs;
    QTest::newRow("kljucevi kao objekt") << u"{\"kljucevi\":{\"a\":1}}"_qs;
    QTest::newRow("kljuc kao niz") << u"{\"kljucevi\":[[1]]}"_qs;
}

void TstIzgledTablice::ostecenFilter()
{
    QFETCH(QString, tekst);
    // The same text is refused twice: by the parser directly, and below when it is read from the
    // section's "filter" key.
    QVERIFY(!IzgledTablice::filterIzTeksta(tekst));
    const QString ini = m_dir.filePath(u"ostecen.ini"_qs);
    QSettings s(ini, QSettings::IniFormat);
    s.setValue(kSekcija + u"/filter"_qs, tekst);
    QVERIFY(!IzgledTablice::ucitajFilter(s, kSekcija));
}

void TstIzgledTablice::izborStupaca()
{
    Tablica t;
    t.h()->moveSection(t.h()->visualIndex(2), 0);
    // The dialog is built after the move because its list is filled from the view's order at that
    // moment.
    ui::IzborStupaca d(*t.izgled);
    // The offered columns in their current order, with captions, ticked while shown; "e" is not offered.
    QStringList naslovi;
    QList<Qt::CheckState> kvacice;
    for (int i = 0; i < d.popis->count(); ++i) {
        naslovi << d.popis->item(i)->text();
        kvacice << d.popis->item(i)->checkState();
    }
    QCOMPARE(naslovi, (QStringList{u"Treći"_qs, u"Prvi"_qs, u"Drugi"_qs, u"Četvrti"_qs}));
    QCOMPARE(kvacice, (QList<Qt::CheckState>{Qt::Checked, Qt::Checked, Qt::Checked, Qt::Unchecked}));

    // Cancel changes nothing; OK shows and hides as ticked.
    d.popis->item(3)->setCheckState(Qt::Checked);
    // The index is a row of the dialog's list and not a model column: row 1 is "a" and row 3 is
    // "d", because "c" was moved to the front.
    d.popis->item(1)->setCheckState(Qt::Unchecked);
    d.reject();
    QCOMPARE(t.skriveni(), (QList<bool>{false, false, false, true, true}));
    // The ticks survive reject(), so accepting the same object applies them: "a" is hidden and "d"
    // shown, while "e", which has no row in the list, stays hidden.
    d.accept();
    QCOMPARE(t.skriveni(), (QList<bool>{true, false, false, false, true}));
}

// The test class with Q_OBJECT is defined in a source file and not in a header, so its moc output
// has to be included here, after the class.
QTEST_MAIN(TstIzgledTablice)
#include "tst_izgledtablice.moc"
