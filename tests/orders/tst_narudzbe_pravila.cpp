#include "data/Narudzbe.h"

#include <QTest>

// The order rules that do not need a database.
class TstNarudzbePravila : public QObject {
    Q_OBJECT
private slots:
    void odabir();
};

void TstNarudzbePravila::odabir()
{
    QCOMPARE(data::tekstOdabira({12, 15, 20}), u"12,15,20"_qs);
}

QTEST_GUILESS_MAIN(TstNarudzbePravila)
#include "tst_narudzbe_pravila.moc"
