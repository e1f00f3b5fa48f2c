#include "data/Data.h"
#include "data/Data2.h"
#include "db/Dataset.h"
#include "support/DataShop.h"

#include <QtTest>

using namespace data;

namespace {

const int kMnogo = 50000;

// Adds `kMnogo` articles "M000001".. in one statement on the shop file.
void dodajMnogoArtikala(DataShop& s)
{
    s.uBazu(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Artikli (sifra, artikl) SELECT 'M' || printf('%06d', i), 'Artikl ' || i FROM n"_qs.arg(kMnogo));
}

QStringList poruke(const DataShop& s)
{
    return s.host.messages;
}

}  // namespace

class TstArtikli : public QObject {
    Q_OBJECT
private slots:
    void loginHoldsNoArticle();
    void articleReadByKey_data();
    void articleReadByKey();
    void anyArticle_data();
    void anyArticle();
    void codeCheck_data();
    void codeCheck();
};

void TstArtikli::loginHoldsNoArticle()
{
    DataShop s;
    dodajMnogoArtikala(s);
    s.data.Baza.openByTag(0);
    QVERIFY(s.data.Artikli->isOpen());
    QCOMPARE(s.data.Artikli->recordCount(), 0);
    QCOMPARE(s.host.indicators.value(Panel::Articles), Indicator::Green);
    // The descriptions follow the one article read.
    s.data.Opisi->open();
    QCOMPARE(s.data.Opisi->recordCount(), 0);
    QVERIFY(s.data.otvoriArtiklPoSifri(u"A00001"_qs));
    QCOMPARE(s.data.Artikli->recordCount(), 1);
    QCOMPARE(s.data.Opisi->value(u"sifra"_qs).toString(), u"A00001"_qs);

    // A new article, once posted, is the one read again.
    s.data.Artikli->append();
    s.data.Artikli->set(u"sifra"_qs, u"NOVI-2"_qs);
    s.data.Artikli->post();
    s.data.Artikli->refresh();
    QCOMPARE(s.data.Artikli->recordCount(), 1);
    QCOMPARE(s.data.Artikli->value(u"sifra"_qs).toString(), u"NOVI-2"_qs);
}

void TstArtikli::articleReadByKey_data()
{
    QTest::addColumn<db::Backend>("backend");
    QTest::addColumn<QString>("sifra");
    QTest::addColumn<bool>("nadjen");
    for (const auto& [backend, naziv] : kObjeBaze) {
        QTest::addRow("%s: demo article", naziv) << backend << "A00005" << true;
        QTest::addRow("%s: one of many", naziv) << backend << "M025000" << true;
        QTest::addRow("%s: other letter case", naziv) << backend << "m049999" << true;
        QTest::addRow("%s: no such code", naziv) << backend << "M999999" << false;
        QTest::addRow("%s: empty code", naziv) << backend << "" << false;
    }
}

void TstArtikli::articleReadByKey()
{
    QFETCH(db::Backend, backend);
    QFETCH(QString, sifra);
    QFETCH(bool, nadjen);
    DataShop s(backend);
    dodajMnogoArtikala(s);
    s.data.Baza.openByTag(0);
    const QVariant id = s.izBaze(u"SELECT id FROM Artikli WHERE sifra = ?"_qs, {sifra});

    // By code: the dataset holds that article or nothing.
    QCOMPARE(s.data.otvoriArtiklPoSifri(sifra), nadjen);
    QCOMPARE(s.data.Artikli->recordCount(), nadjen ? 1 : 0);
    if (nadjen) QCOMPARE(s.data.Artikli->value(u"sifra"_qs).toString().toUpper(), sifra.toUpper());

    // By key, from a dataset that held another article.
    QVERIFY(s.data.otvoriArtiklPoSifri(u"A00001"_qs));
    QCOMPARE(s.data.otvoriArtikl(nadjen ? id : QVariant(987654321)), nadjen);
    QCOMPARE(s.data.Artikli->recordCount(), nadjen ? 1 : 0);
    if (nadjen) QCOMPARE(s.data.Artikli->value(u"id"_qs).toInt(), id.toInt());

    // Without a key: no rows.
    QVERIFY(!s.data.otvoriArtikl(QVariant()));
    QCOMPARE(s.data.Artikli->recordCount(), 0);
}

void TstArtikli::anyArticle_data()
{
    QTest::addColumn<db::Backend>("backend");
    QTest::addColumn<bool>("prazna");
    for (const auto& [backend, naziv] : kObjeBaze) {
        QTest::addRow("%s: demo articles", naziv) << backend << false;
        QTest::addRow("%s: no articles", naziv) << backend << true;
    }
}

void TstArtikli::anyArticle()
{
    QFETCH(db::Backend, backend);
    QFETCH(bool, prazna);
    DataShop s(backend);
    if (prazna) s.uBazu(u"DELETE FROM Artikli"_qs);
    QCOMPARE(s.data.imaArtikala(), !prazna);
}

void TstArtikli::codeCheck_data()
{
    QTest::addColumn<db::Backend>("backend");
    QTest::addColumn<QString>("sifra");
    QTest::addColumn<bool>("postoji");
    for (const auto& [backend, naziv] : kObjeBaze) {
        QTest::addRow("%s: existing code", naziv) << backend << "A00007" << true;
        QTest::addRow("%s: other letter case", naziv) << backend << "a00007" << true;
        QTest::addRow("%s: added after the code list was read", naziv) << backend << "NOVI-1" << true;
        QTest::addRow("%s: new code", naziv) << backend << "VAR-1" << false;
        QTest::addRow("%s: a longer code", naziv) << backend << "A000071" << false;
    }
}

void TstArtikli::codeCheck()
{
    QFETCH(db::Backend, backend);
    QFETCH(QString, sifra);
    QFETCH(bool, postoji);
    DataShop s(backend);
    // The embedded shop's code list read before the new code is stored.
    if (!s.sqlServer()) s.data.Sifre->open();
    s.uBazu(u"INSERT INTO Artikli (sifra, artikl) VALUES ('novi-1', 'Novi')"_qs);
    QCOMPARE(s.data.sifraPostoji(sifra), postoji);

    // The variant rules refuse a code an article has, and take a new one (the variants'
    // procedure is the embedded shop's).
    if (s.sqlServer()) return;
    db::Dataset& v = *s.data.Varijante;
    v.setParam(u"Sifra"_qs, u"A00001"_qs);
    v.open();
    v.append();
    if (postoji) {
        QVERIFY_THROWS_EXCEPTION(db::Abort, v.set(u"Sifra"_qs, sifra));
        QCOMPARE(poruke(s), QStringList{u"Šifra već postoji u bazi!"_qs});
        QVERIFY(v.isNull(u"Sifra"_qs));
    } else {
        v.set(u"Sifra"_qs, sifra);
        QCOMPARE(v.value(u"Sifra"_qs).toString(), sifra);
        QVERIFY(poruke(s).isEmpty());
    }
}

QTEST_GUILESS_MAIN(TstArtikli)
#include "tst_artikli.moc"
