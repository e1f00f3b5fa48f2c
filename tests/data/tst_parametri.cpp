/*
 * Opens the settings row and the language sets of a test shop and checks what the opening leaves
 * in the session and at the host. Every test builds its own DataShop, prepares the table by SQL
 * where the case needs it, opens the dataset and only then reads the results. Order matters here:
 * the addresses and the tax rate are worked out at the open, so a row changed later reaches them
 * after a close and a second open, whereas the debug switch follows a post or a refresh too.
 */
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Host.h"
#include "data/Parametri.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "embedded/EmbeddedShop.h"

#include <QTemporaryDir>
#include "support/DataShop.h"

#include <QtTest>

using namespace data;

namespace {


using Shop = DataShop;

}  // namespace

// Qt Test calls the private slots by itself; a slot whose name ends in _data runs first and
// supplies the rows for the slot named without it.
class TstParametri : public QObject {
    Q_OBJECT
private slots:
    void afterOpen_data();
    void afterOpen();
    void derivedOnlyAtOpen_data();
    void derivedOnlyAtOpen();
    void glavniJezik();
    void langZbroj_data();
    void langZbroj();
};

void TstParametri::afterOpen_data()
{
    QTest::addColumn<db::Backend>("baza");
    QTest::addColumn<QVariant>("webUrl");
    QTest::addColumn<QVariant>("pdv");
    QTest::addColumn<QVariant>("debugMode");
    QTest::addColumn<int>("userAdmin");
    QTest::addColumn<QString>("web");   // the expected base of every derived address
    QTest::addColumn<double>("iznosPdv");

    for (const auto& [baza, naziv] : kObjeBaze) {
        QTest::addRow("%s, plain address", naziv) << baza << QVariant(u"https://shop.hr"_qs) << QVariant(25.0) << QVariant(0) << 0
                                                  << "https://shop.hr" << 25.0;
        QTest::addRow("%s, trailing slash", naziv) << baza << QVariant(u"https://shop.hr/"_qs) << QVariant(13.0) << QVariant(0) << 1
                                                   << "https://shop.hr" << 13.0;
        // The blanks around the address and all slashes at its end have to go, while the path
        // /trgovina stays. Otherwise the parts added later, such as "/images/", would follow a
        // double slash or a blank.
        QTest::addRow("%s, several slashes and blanks", naziv) << baza << QVariant(u"  https://shop.hr/trgovina//  "_qs)
                                                               << QVariant(5.5) << QVariant(1) << 0 << "https://shop.hr/trgovina" << 5.5;
        QTest::addRow("%s, empty address: relative", naziv) << baza << QVariant(u""_qs) << QVariant(25.0) << QVariant(1) << 1 << ""
                                                            << 25.0;
        QTest::addRow("%s, null address and rate", naziv) << baza << QVariant() << QVariant() << QVariant() << 0 << "" << 0.0;
        QTest::addRow("%s, no row", naziv) << baza << QVariant(u"<none>"_qs) << QVariant() << QVariant() << 1 << "" << 0.0;
    }
}

void TstParametri::afterOpen()
{
    QFETCH(db::Backend, baza);
    QFETCH(QVariant, webUrl);
    QFETCH(QVariant, pdv);
    QFETCH(QVariant, debugMode);
    QFETCH(int, userAdmin);
    QFETCH(QString, web);
    QFETCH(double, iznosPdv);
    Shop s(baza);
    if (webUrl == QVariant(u"<none>"_qs))
        s.uBazu(u"DELETE FROM Parametri"_qs);
    else
        s.uBazu(u"UPDATE Parametri SET WebUrl = ?, PDV = ?, DebugMode = ?"_qs, {webUrl, pdv, debugMode});
    s.session.UserAdmin = userAdmin;
    s.session.DebugMode = 1;   // from an earlier session: the row decides

    s.data.Parametri->open();

    QCOMPARE(s.session.SWebMale, web + u"/slike/male/"_qs);
    QCOMPARE(s.session.SWebVelike, web + u"/slike/velike/"_qs);
    QCOMPARE(s.session.SWebImages, web + u"/images/"_qs);
    QCOMPARE(s.session.NewsWebMale, web + u"/images/news/"_qs);
    QCOMPARE(s.session.NewsWebVelike, web + u"/images/news/"_qs);
    QCOMPARE(s.session.SBanner, web + u"/banner/"_qs);
    QCOMPARE(s.session.PromoBanner, web + u"/promolanding/banner/"_qs);
    QCOMPARE(s.session.PromoBg, web + u"/promolanding/bg/"_qs);
    QCOMPARE(s.session.SWebGallery, web + u"/gallery/"_qs);
    QCOMPARE(s.session.IznosPDV.toDouble(), iznosPdv);
    // The host gets 1 for dbCommands in all cases, even without a row, while dbAdmin depends on
    // the session's user and not on the settings.
    QCOMPARE(s.host.dbCommands, 1);
    QCOMPARE(s.host.dbAdmin, userAdmin == 1);
    // A null or a missing DebugMode converts to 0, so in those cases the 1 put into the session
    // above has to be cleared.
    const bool debug = debugMode.toInt() == 1;
    QCOMPARE(s.session.DebugMode, debug ? 1 : 0);
    QCOMPARE(s.data.Monitor.isActive(), debug);
    // With debug on, the datasets opened next are traced already.
    s.data2.Jezik->open();
    QCOMPARE(s.host.log.join(u'\n').contains(u"FROM Lang"_qs), debug);
}

// The derived values follow the row read at login; a saved or refreshed row changes only the
// debug switch.
void TstParametri::derivedOnlyAtOpen_data()
{
    QTest::addColumn<db::Backend>("baza");
    for (const auto& [baza, naziv] : kObjeBaze) QTest::newRow(naziv) << baza;
}

void TstParametri::derivedOnlyAtOpen()
{
    QFETCH(db::Backend, baza);
    Shop s(baza);
    s.data.Parametri->open();
    const QString male = s.session.SWebMale;
    QCOMPARE(male, u"https://demo.example/slike/male/"_qs);
    QCOMPARE(s.host.dbCommands, 1);
    // Overwrites the 1 reported by the open with a value of the test's own; if the post or the
    // refresh reported to the host again, the -1 checked below would be gone.
    s.host.dbCommands = -1;

    s.data.Parametri->set(u"WebUrl"_qs, u"https://drugi.hr"_qs);
    s.data.Parametri->set(u"PDV"_qs, 5.0);
    s.data.Parametri->set(u"DebugMode"_qs, 1);
    s.data.Parametri->post();
    QCOMPARE(s.session.SWebMale, male);
    QCOMPARE(s.session.IznosPDV.toDouble(), 25.0);
    QCOMPARE(s.session.DebugMode, 1);
    QVERIFY(s.data.Monitor.isActive());

    QCOMPARE(s.izBaze(u"SELECT WebUrl FROM Parametri"_qs).toString(), u"https://drugi.hr"_qs);
    // Written past the dataset, so the switch can fall back to 0 only when refresh() really reads
    // the row again.
    s.uBazu(u"UPDATE Parametri SET DebugMode = ?"_qs, {0});
    s.data.Parametri->refresh();
    QCOMPARE(s.session.DebugMode, 0);
    QCOMPARE(s.session.SWebMale, male);
    QCOMPARE(s.host.dbCommands, -1);

    // The next login reads the new address.
    s.data.Parametri->close();
    s.data.Parametri->open();
    QCOMPARE(s.session.SWebMale, u"https://drugi.hr/slike/male/"_qs);
    QCOMPARE(s.session.IznosPDV.toDouble(), 5.0);
}

// The working language starts as the main one at every opening, whatever was chosen before.
void TstParametri::glavniJezik()
{
    Shop s;
    s.session.IzborJezika = u"en"_qs;
    s.session.IzborJezikaNaziv = u"English"_qs;
    s.data2.GlavniJezik->open();
    QCOMPARE(s.session.GlavniJezik, u"hr"_qs);
    QCOMPARE(s.session.IzborJezika, u"hr"_qs);
    QCOMPARE(s.session.IzborJezikaNaziv, u"Hrvatski"_qs);
    // Comparing the whole list also shows that one opening reports the language once and not
    // twice.
    QCOMPARE(s.host.languages, QStringList{u"hr"_qs});

    // Another main language shows after a refresh.
    s.data.Baza.execute(u"UPDATE Lang SET GlavniJezik = CASE WHEN TwoLetterISOCode = ? THEN 1 ELSE 0 END"_qs, {u"en"_qs});
    s.data2.GlavniJezik->refresh();
    QCOMPARE(s.session.GlavniJezik, u"en"_qs);
    QCOMPARE(s.session.IzborJezikaNaziv, u"English"_qs);
    QCOMPARE(s.host.languages.last(), u"en"_qs);
}

// The total and the number of rows shown are different things: with hr active and de inactive the
// total is 2 but one row is shown, and with no active language both are 0.
void TstParametri::langZbroj_data()
{
    QTest::addColumn<QStringList>("jezici");   // "code active" rows of Lang
    QTest::addColumn<int>("zbroj");
    QTest::addColumn<int>("prikazano");

    QTest::newRow("one language") << QStringList{u"hr 1"_qs} << 1 << 1;
    QTest::newRow("two, one inactive") << QStringList{u"hr 1"_qs, u"de 0"_qs} << 2 << 1;
    QTest::newRow("three active") << QStringList{u"hr 1"_qs, u"en 1"_qs, u"de 1"_qs} << 3 << 3;
    QTest::newRow("none active") << QStringList{u"hr 0"_qs, u"en 0"_qs} << 0 << 0;
}

// Empties Lang first, because the shop's own languages would change both numbers. An entry such as
// "de 0" splits into code and active flag; the code doubles as the name, and hr, where present,
// becomes the main language.
void TstParametri::langZbroj()
{
    QFETCH(QStringList, jezici);
    QFETCH(int, zbroj);
    QFETCH(int, prikazano);
    Shop s;
    s.data.Baza.execute(u"DELETE FROM Lang"_qs);
    for (const QString& j : jezici) {
        const QStringList f = j.split(u' ');
        s.data.Baza.execute(u"INSERT INTO Lang (Name, TwoLetterISOCode, Active, GlavniJezik) VALUES (?, ?, ?, ?)"_qs,
                            {f.at(0), f.at(0), f.at(1).toInt(), f.at(0) == u"hr" ? 1 : 0});
    }
    s.data2.Jezik->open();
    QCOMPARE(data::langZbroj(s.data2), zbroj);
    QCOMPARE(s.data2.Jezik->recordCount(), prikazano);
}

QTEST_GUILESS_MAIN(TstParametri)
#include "tst_parametri.moc"
