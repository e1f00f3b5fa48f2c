#include "izvjestaji/Predlozak.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QtTest>

using izvjestaji::Greska;
using izvjestaji::Izvor;
using izvjestaji::Predlozak;

namespace {

// Rows by band; an inner band's rows by band and the `id` of the row around it ("a/1").
using Skupovi = QHash<QString, QList<QVariantMap>>;

Izvor izvorIz(const Skupovi& s)
{
    return [s](const QString& traka, const QVariantMap& nad) {
        if (nad.contains(u"id"_qs)) return s.value(traka + u'/' + nad.value(u"id"_qs).toString());
        return s.value(traka);
    };
}

}  // namespace

class TstPredlozak : public QObject {
    Q_OBJECT
private slots:
    void popuni_data();
    void popuni();
    void oblikuj_data();
    void oblikuj();
    void neispravan_data();
    void neispravan();
};

void TstPredlozak::popuni_data()
{
    QTest::addColumn<QString>("predlozak");
    QTest::addColumn<QVariantMap>("varijable");
    QTest::addColumn<Skupovi>("skupovi");
    QTest::addColumn<QString>("ocekivano");
    QTest::addColumn<QStringList>("nepoznata");

    const QVariantMap bez;
    QTest::newRow("znakovi HTML-a") << u"<p>{{artikl}}</p>"_qs << QVariantMap{{u"artikl"_qs, u"Kabel \"HDMI\" <&> 2m"_qs}}
                                    << Skupovi{} << u"<p>Kabel &quot;HDMI&quot; &lt;&amp;&gt; 2m</p>"_qs << QStringList{};
    QTest::newRow("vrijednost se ne čita kao predložak")
        << u"<p>{{a}}</p>"_qs << QVariantMap{{u"a"_qs, u"{{b}}<!-- traka: t -->"_qs}, {u"b"_qs, u"tajna"_qs}} << Skupovi{}
        << u"<p>{{b}}&lt;!-- traka: t --&gt;</p>"_qs << QStringList{};
    QTest::newRow("polje koje ne postoji") << u"<p>{{nema}}|{{nema}}|{{a}}</p>"_qs << QVariantMap{{u"a"_qs, 1}} << Skupovi{}
                                           << u"<p>||1</p>"_qs << QStringList{u"nema"_qs};
    QTest::newRow("prazan skup") << u"<ul><!-- traka: a --><li>{{x}}</li><!-- kraj: a --></ul>"_qs << bez
                                 << Skupovi{{u"a"_qs, {}}} << u"<ul></ul>"_qs << QStringList{};
    QTest::newRow("traka po retku") << u"<ul><!--traka:a--><li>{{x}}</li><!--  kraj : a --></ul>"_qs << bez
                                    << Skupovi{{u"a"_qs, {{{u"x"_qs, u"jedan"_qs}}, {{u"x"_qs, u"dva"_qs}}}}}
                                    << u"<ul><li>jedan</li><li>dva</li></ul>"_qs << QStringList{};
    QTest::newRow("ugniježđene trake")
        << u"<!-- traka: k -->[{{naziv}}:<!-- traka: a -->{{n}} iz {{naziv}},<!-- kraj: a -->]<!-- kraj: k -->"_qs << bez
        << Skupovi{{u"k"_qs, {{{u"id"_qs, 1}, {u"naziv"_qs, u"K1"_qs}}, {{u"id"_qs, 2}, {u"naziv"_qs, u"K2"_qs}}}},
                   {u"a/1"_qs, {{{u"n"_qs, u"x"_qs}}, {{u"n"_qs, u"y"_qs}}}}}
        << u"[K1:x iz K1,y iz K1,][K2:]"_qs << QStringList{};
    QTest::newRow("polje retka prije varijable i bez obzira na velika slova")
        << u"<!-- traka: a -->{{Naziv}}/{{Naslov}} <!-- kraj: a -->{{naziv}}"_qs
        << QVariantMap{{u"naziv"_qs, u"varijabla"_qs}, {u"Naslov"_qs, u"N"_qs}}
        << Skupovi{{u"a"_qs, {{{u"NAZIV"_qs, u"redak"_qs}}}}} << u"redak/N varijabla"_qs << QStringList{};
    QTest::newRow("logo postavljen") << u"<p>{{slika:Logo|40}}{{ slika:Logo }}</p>"_qs
                                     << QVariantMap{{u"Logo"_qs, u"/tmp/moj logo&.png"_qs}} << Skupovi{}
                                     << u"<p><img src=\"file:///tmp/moj logo&amp;.png\" height=\"40\" /><img src=\"file:///tmp/moj logo&amp;.png\" /></p>"_qs
                                     << QStringList{};
    QTest::newRow("logo prazan") << u"<p>{{slika:Logo|40}}</p>"_qs << QVariantMap{{u"Logo"_qs, QString()}} << Skupovi{}
                                 << u"<p></p>"_qs << QStringList{};
    QTest::newRow("brojevi u retku") << u"<!-- traka: a -->{{c}};{{c|0}};{{k}};{{k|2}} <!-- kraj: a -->"_qs << bez
                                     << Skupovi{{u"a"_qs, {{{u"c"_qs, 1234.56}, {u"k"_qs, 7}}}}} << u"1.234,56;1.235;7;7,00 "_qs
                                     << QStringList{};
    QTest::newRow("bez oznaka") << u"<p>tekst { } [Polje] {{ }}</p>"_qs << bez << Skupovi{}
                                << u"<p>tekst { } [Polje] {{ }}</p>"_qs << QStringList{};
}

void TstPredlozak::popuni()
{
    QFETCH(QString, predlozak);
    QFETCH(QVariantMap, varijable);
    QFETCH(Skupovi, skupovi);
    QFETCH(QString, ocekivano);
    QFETCH(QStringList, nepoznata);
    QStringList nadjena;
    QCOMPARE(Predlozak(predlozak).popuni(varijable, izvorIz(skupovi), &nadjena), ocekivano);
    QCOMPARE(nadjena, nepoznata);
}

void TstPredlozak::oblikuj_data()
{
    QTest::addColumn<QVariant>("v");
    QTest::addColumn<int>("decimala");
    QTest::addColumn<QString>("ocekivano");
    QTest::newRow("novac") << QVariant(1234.5) << -1 << u"1.234,50"_qs;
    QTest::newRow("milijun") << QVariant(1234567.891) << 2 << u"1.234.567,89"_qs;
    QTest::newRow("negativan") << QVariant(-3.0) << -1 << u"-3,00"_qs;
    QTest::newRow("cijeli broj") << QVariant(qlonglong(12345)) << -1 << u"12345"_qs;
    QTest::newRow("cijeli broj s decimalama") << QVariant(12345) << 1 << u"12.345,0"_qs;
    QTest::newRow("tekst kao broj") << QVariant(u"12.5"_qs) << 2 << u"12,50"_qs;
    QTest::newRow("šifra ostaje tekst") << QVariant(u"00123"_qs) << -1 << u"00123"_qs;
    QTest::newRow("datum") << QVariant(QDate(2024, 3, 5)) << -1 << u"05.03.2024"_qs;
    QTest::newRow("datum i vrijeme") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7))) << -1 << u"05.03.2024 14:07"_qs;
    QTest::newRow("ponoć") << QVariant(QDateTime(QDate(2024, 12, 31), QTime(0, 0))) << -1 << u"31.12.2024"_qs;
    QTest::newRow("da") << QVariant(true) << -1 << u"Da"_qs;
    QTest::newRow("ne") << QVariant(false) << -1 << u"Ne"_qs;
    QTest::newRow("prazno") << QVariant() << -1 << QString();
    QTest::newRow("NULL") << QVariant(QMetaType::fromType<double>()) << -1 << QString();
}

void TstPredlozak::oblikuj()
{
    QFETCH(QVariant, v);
    QFETCH(int, decimala);
    QFETCH(QString, ocekivano);
    QCOMPARE(izvjestaji::oblikuj(v, decimala), ocekivano);
}

void TstPredlozak::neispravan_data()
{
    QTest::addColumn<QString>("predlozak");
    QTest::addColumn<QString>("poruka");
    QTest::newRow("nije zatvorena") << u"<!-- traka: a --><!-- traka: b --><!-- kraj: b -->"_qs
                                    << u"Predložak ispisa nije ispravan: traka \"a\" nije zatvorena."_qs;
    QTest::newRow("zatvorena pod drugim imenom")
        << u"<!-- traka: a --><!-- traka: b --><!-- kraj: a --><!-- kraj: b -->"_qs
        << u"Predložak ispisa nije ispravan: kraj trake \"a\" ne odgovara nijednoj otvorenoj traci."_qs;
    QTest::newRow("kraj bez početka") << u"x<!-- kraj: a -->"_qs
                                      << u"Predložak ispisa nije ispravan: kraj trake \"a\" ne odgovara nijednoj otvorenoj traci."_qs;
}

void TstPredlozak::neispravan()
{
    QFETCH(QString, predlozak);
    QFETCH(QString, poruka);
    try {
        Predlozak p(predlozak);
        QFAIL("accepted");
    } catch (const Greska& e) {
        QCOMPARE(e.poruka(), poruka);
    }
}

QTEST_GUILESS_MAIN(TstPredlozak)
#include "tst_predlozak.moc"
