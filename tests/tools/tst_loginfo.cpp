#include "data/Data.h"
#include "data/Data2.h"
#include "db/Dataset.h"
#include "support/TestKontekst.h"
#include "tools/Alati.h"
#include "tools/LogInfo.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using tools::TFLogInfo;

namespace {

const QString kLozinka = u"LogInfo-lozinka-1"_qs;
const QString kLosaAdresa = u"\"%1\" nije ispravna IPv4 ni IPv6 adresa. Popis nije spremljen."_qs;
const QString kPrazanUnos = u"Popis blokiranih IP adresa sadrži prazan unos između zareza. Popis nije spremljen."_qs;

// The demo shop with the test context logged in as the administrator and the tools plugged in;
// "Log Info" opens the form in a tab, a window of its own here.
struct Trgovina {
    TestKontekst k{PostavkeKonteksta{.lozinka = kLozinka, .prikljuci = [](TestKontekst& k) { tools::prikljuci(k); }}};

    // The log holds only these rows: Logged, Message, Logger, RequestIp, RequestMethod, ResponseStatus.
    void log(const QList<QVariantList>& redovi)
    {
        k.execute(u"DELETE FROM LogInfo"_qs);
        for (const QVariantList& r : redovi)
            k.execute(u"INSERT INTO LogInfo (Logged, Message, Logger, RequestIp, RequestMethod, RequestUserAgent, ResponseStatus) "
                      "VALUES (?, ?, ?, ?, ?, 'curl/8.5.0', ?)"_qs,
                      r);
    }
    // "Log Info" as the command runs it; the form of the tab it opened.
    TFLogInfo* otvori()
    {
        const int prije = k.tabovi().size();
        k.izvrsiNaredbu(u"BLogInfo"_qs);
        if (k.tabovi().size() != prije + 1) return nullptr;
        QWidget* tab = k.tabovi().last();
        tab->activateWindow();
        if (!QTest::qWaitForWindowActive(tab)) qFatal("the tab's window is not active");
        return tab->findChild<TFLogInfo*>();
    }
    QString blokirane() { return k.scalar(u"SELECT IpAddresses FROM BlockedIps WHERE Id = 1"_qs).toString(); }
};

QStringList stupac(const QTableView* grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, c).data().toString();
    return out;
}

// `tekst` typed into the edit in place of what it shows, then "Potvrdi" clicked or Enter pressed.
void upisi(TFLogInfo* f, const QString& tekst, bool enter)
{
    f->cxIpAdrese->setFocus();
    f->cxIpAdrese->selectAll();
    QTest::keyClick(f->cxIpAdrese, Qt::Key_Delete);
    QTest::keyClicks(f->cxIpAdrese, tekst);
    if (enter) QTest::keyClick(f->cxIpAdrese, Qt::Key_Return);
    else QTest::mouseClick(f->Potvrdi, Qt::LeftButton);
}

// A valid list of exactly n characters: addresses, the last one padded with spaces.
QString popisDuljine(int n)
{
    QString s = u"10.0.0.1"_qs;
    while (s.size() + 9 <= n) s += u",10.0.0.1"_qs;
    return s + QString(n - s.size(), u' ');
}

}  // namespace

class TstLogInfo : public QObject {
    Q_OBJECT
private slots:
    void logNewestFirst();
    void emptyLog();
    void newestThousandRowsOnly();
    void copyAddress_data();
    void copyAddress();
    void blockedAddresses_data();
    void blockedAddresses();
    void failedSaveKeepsTheEdit();
    void emptyTableGetsItsRow();
};

// The log, newest first, in its columns; the count under the grid; the message of the focused
// row below it, following the row.
void TstLogInfo::logNewestFirst()
{
    Trgovina s;
    s.log({{u"2024-03-01 08:00:00"_qs, u"prva poruka"_qs, u"Shop.Web"_qs, u"10.0.0.1"_qs, u"GET"_qs, 200},
           {u"2024-03-03 09:30:15"_qs, u"treća poruka"_qs, u"Shop.Cart"_qs, u"2001:db8::7"_qs, u"POST"_qs, 500},
           {u"2024-03-02 12:00:00"_qs, u"druga poruka"_qs, u"Shop.Web"_qs, QVariant(), QVariant(), QVariant()}});
    TFLogInfo* f = s.otvori();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), u"  Log Info  "_qs);   // the tab's caption

    QStringList naslovi;
    for (int c = 0; c < f->grid->model()->columnCount(); ++c)
        naslovi << f->grid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(naslovi, (QStringList{u"Datum"_qs, u"Logger"_qs, u"Request Ip"_qs, u"Method"_qs, u"User Agent"_qs, u"Status"_qs}));
    QCOMPARE(stupac(f->grid, 0), (QStringList{u"03.03.2024. 09:30:15"_qs, u"02.03.2024. 12:00:00"_qs, u"01.03.2024. 08:00:00"_qs}));
    QCOMPARE(stupac(f->grid, 2), (QStringList{u"2001:db8::7"_qs, QString(), u"10.0.0.1"_qs}));
    QCOMPARE(f->cxBroj->text(), u"3"_qs);
    QVERIFY(f->cxPoruka->isReadOnly());
    QCOMPARE(f->cxPoruka->toPlainText(), u"treća poruka"_qs);
    QVERIFY(f->grid->hasFocus());

    // The grid is read-only.
    QVERIFY(!(f->grid->model()->flags(f->grid->model()->index(0, 1)) & Qt::ItemIsEditable));

    QTest::keyClick(f->grid, Qt::Key_Down);
    QCOMPARE(f->cxPoruka->toPlainText(), u"druga poruka"_qs);
    f->grid->setCurrentIndex(f->grid->model()->index(2, 1));
    QCOMPARE(f->cxPoruka->toPlainText(), u"prva poruka"_qs);
}

void TstLogInfo::emptyLog()
{
    Trgovina s;
    s.log({});
    TFLogInfo* f = s.otvori();
    QVERIFY(f);
    QCOMPARE(f->grid->model()->rowCount(), 0);
    QCOMPARE(f->cxBroj->text(), u"0"_qs);
    QCOMPARE(f->cxPoruka->toPlainText(), QString());
    QVERIFY(!f->KopirajIp->isEnabled());
}

// A log that has grown large: the newest thousand rows are shown, newest first.
void TstLogInfo::newestThousandRowsOnly()
{
    Trgovina s;
    s.log({});
    s.k.execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                "INSERT INTO LogInfo (Logged, Message) "
                "SELECT strftime('%Y-%m-%d %H:%M:%S', '2024-01-01 00:00:00', '+' || i || ' minutes'), 'zapis ' || i FROM n"_qs);
    TFLogInfo* f = s.otvori();
    QVERIFY(f);
    db::Dataset& log = *s.k.podaci2()->LogInfo;
    QCOMPARE(log.recordCount(), 1000);
    QCOMPARE(log.valueAt(0, u"Message"_qs).toString(), u"zapis 1500"_qs);
    QCOMPARE(log.valueAt(999, u"Message"_qs).toString(), u"zapis 501"_qs);
    QCOMPARE(f->cxBroj->text(), QLocale().toString(1000));
}

void TstLogInfo::copyAddress_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<QString>("adresa");
    QTest::newRow("row with an address") << 1 << u"93.142.17.4"_qs;
    QTest::newRow("row without an address") << 0 << QString();
}

// "Kopiraj IP adresu": the focused row's address on the clipboard, and the message; a row
// without an address puts an empty text there.
void TstLogInfo::copyAddress()
{
    QFETCH(int, red);
    QFETCH(QString, adresa);
    Trgovina s;
    s.log({{u"2024-03-02 10:00:00"_qs, u"bez adrese"_qs, u"Shop.Scheduler"_qs, QVariant(), QVariant(), QVariant()},
           {u"2024-03-01 10:00:00"_qs, u"zahtjev"_qs, u"Shop.Web"_qs, u"93.142.17.4"_qs, u"GET"_qs, 404}});
    TFLogInfo* f = s.otvori();
    QVERIFY(f);
    QVERIFY(f->grid->actions().contains(f->KopirajIp));
    QCOMPARE(f->KopirajIp->text(), u"Kopiraj IP adresu"_qs);
    f->grid->setCurrentIndex(f->grid->model()->index(red, 0));
    QGuiApplication::clipboard()->setText(u"prije"_qs);

    QVERIFY(f->KopirajIp->isEnabled());
    f->KopirajIp->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), adresa);
    QCOMPARE(s.k.obavijesti, QStringList{u"Adresa je kopirana u međuspremnik!"_qs});
}

void TstLogInfo::blockedAddresses_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("spremljeno");
    QTest::addColumn<QString>("poruka");   // the whole message, or empty

    QTest::newRow("IPv4 addresses with spaces") << u"93.142.17.4, 10.0.0.1"_qs << false << true << QString();
    QTest::newRow("IPv6 addresses, Enter") << u"2001:db8::1,::1,::ffff:10.0.0.1"_qs << true << true << QString();
    QTest::newRow("empty list") << QString() << false << true << QString();
    QTest::newRow("exactly 1000 characters") << popisDuljine(1000) << false << true << QString();
    QTest::newRow("a word") << u"93.142.17.4, zlocko"_qs << false << false << kLosaAdresa.arg(u"zlocko"_qs);
    QTest::newRow("short form") << u"127.1"_qs << true << false << kLosaAdresa.arg(u"127.1"_qs);
    QTest::newRow("leading zero") << u"10.0.0.010"_qs << false << false << kLosaAdresa.arg(u"10.0.0.010"_qs);
    QTest::newRow("out of range") << u"10.0.0.1,256.1.1.1"_qs << false << false << kLosaAdresa.arg(u"256.1.1.1"_qs);
    QTest::newRow("a range") << u"10.0.0.0/24"_qs << false << false << kLosaAdresa.arg(u"10.0.0.0/24"_qs);
    QTest::newRow("IPv6 with a zone") << u"fe80::1%eth0"_qs << false << false << kLosaAdresa.arg(u"fe80::1%eth0"_qs);
    QTest::newRow("two commas") << u"10.0.0.1,,10.0.0.2"_qs << false << false << kPrazanUnos;
    QTest::newRow("comma at the end") << u"10.0.0.1,"_qs << true << false << kPrazanUnos;
    QTest::newRow("1001 characters")
        << popisDuljine(1001) << false << false
        << u"Popis blokiranih IP adresa ima 1001 znakova, a može imati najviše 1000. Popis nije spremljen."_qs;
}

// "Potvrdi" stores the list as typed when every entry is an address; otherwise it names what is
// wrong, stores nothing and leaves the text in the edit.
void TstLogInfo::blockedAddresses()
{
    QFETCH(QString, tekst);
    QFETCH(bool, enter);
    QFETCH(bool, spremljeno);
    QFETCH(QString, poruka);

    Trgovina s;
    const QString prije = u"192.168.1.50"_qs;
    s.k.execute(u"UPDATE BlockedIps SET IpAddresses = ? WHERE Id = 1"_qs, {prije});
    TFLogInfo* f = s.otvori();
    QVERIFY(f);
    QCOMPARE(f->cxIpAdrese->text(), prije);

    upisi(f, tekst, enter);
    QCOMPARE(s.blokirane(), spremljeno ? tekst : prije);
    QCOMPARE(s.k.upozorenja, poruka.isEmpty() ? QStringList{} : QStringList{poruka});
    QCOMPARE(f->cxIpAdrese->text(), tekst);
    QCOMPARE(s.k.scalar(u"SELECT COUNT(*) FROM BlockedIps"_qs).toInt(), 1);
    QVERIFY(!s.k.podaci()->BlockedIp->isEditing());
}

// A save the database refuses: the message, and the edit stays pending with the text; once the
// database takes it again "Potvrdi" stores it. Closing the tab drops a pending edit.
void TstLogInfo::failedSaveKeepsTheEdit()
{
    Trgovina s;
    s.k.execute(u"CREATE TRIGGER BlockedIps_zakljucano BEFORE UPDATE ON BlockedIps "
                "BEGIN SELECT RAISE(ABORT, 'Zapis je zaključan.'); END"_qs);
    TFLogInfo* f = s.otvori();
    QVERIFY(f);
    upisi(f, u"10.0.0.7"_qs, false);
    QCOMPARE(s.k.upozorenja.size(), 1);
    QVERIFY2(s.k.upozorenja.first().contains(u"Zapis je zaključan."_qs), qPrintable(s.k.upozorenja.first()));
    QCOMPARE(s.blokirane(), QString());
    QVERIFY(s.k.podaci()->BlockedIp->isEditing());
    QCOMPARE(f->cxIpAdrese->text(), u"10.0.0.7"_qs);

    s.k.execute(u"DROP TRIGGER BlockedIps_zakljucano"_qs);
    QTest::mouseClick(f->Potvrdi, Qt::LeftButton);
    QCOMPARE(s.blokirane(), u"10.0.0.7"_qs);
    QVERIFY(!s.k.podaci()->BlockedIp->isEditing());

    // Refused again, then the tab is closed: nothing is left pending.
    s.k.execute(u"CREATE TRIGGER BlockedIps_zakljucano BEFORE UPDATE ON BlockedIps "
                "BEGIN SELECT RAISE(ABORT, 'Zapis je zaključan.'); END"_qs);
    upisi(f, u"10.0.0.8"_qs, true);
    QVERIFY(s.k.podaci()->BlockedIp->isEditing());
    QPointer<TFLogInfo> forma(f);
    QVERIFY(s.k.makniTab(f));
    QTRY_VERIFY(forma.isNull());
    QVERIFY(!s.k.podaci()->BlockedIp->isEditing());
    QCOMPARE(s.blokirane(), u"10.0.0.7"_qs);
}

// A shop without the row: the first list stored makes it.
void TstLogInfo::emptyTableGetsItsRow()
{
    Trgovina s;
    s.k.execute(u"DELETE FROM BlockedIps"_qs);
    TFLogInfo* f = s.otvori();
    QVERIFY(f);
    QCOMPARE(f->cxIpAdrese->text(), QString());
    upisi(f, u"10.0.0.9"_qs, false);
    QCOMPARE(s.k.stupac(u"SELECT IpAddresses FROM BlockedIps"_qs), QVariantList{u"10.0.0.9"_qs});
    QVERIFY(s.k.upozorenja.isEmpty());
}

QTEST_MAIN(TstLogInfo)
#include "tst_loginfo.moc"
