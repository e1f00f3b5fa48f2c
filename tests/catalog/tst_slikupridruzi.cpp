#include "catalog/Katalog.h"
#include "catalog/Online.h"
#include "catalog/OnlineIzbornik.h"
#include "catalog/SlikuPridruzi.h"
#include "catalog_detail/Slika.h"
#include "data/Data.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "support/KadSeOtvori.h"
#include "support/ListaArtikala.h"
#include "support/WebTrgovina.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>

using catalog::TFOnline;
using catalog::TFSlikuPridruzi;
using catalog_detail::TFSlika;
using namespace lista;

namespace {

const QString kStavka = u"Podaci za artikl/Slike/Pridruži sliku"_qs;
const QString kPitanje = u"Jeste li sigurni da želite nastaviti?"_qs;

// Records every call of P_PridruziSliku (SifraSa, SifraNa) and runs the shop's own procedure;
// the call for code `kvar` fails instead.
class PratiPridruzivanje {
public:
    explicit PratiPridruzivanje(const QString& kvar = {}) : m_izvorna(*db::ProcedureRegistry::find(kIme))
    {
        db::ProcedureRegistry::add(kIme, [this, kvar](db::Connection& c, db::ProcArgs& args, db::ResultSet& rs) {
            const QString sa = args.in(u"SifraSa"_qs).toString(), na = args.in(u"SifraNa"_qs).toString();
            {
                QMutexLocker l(&m_mutex);
                m_pozivi.append({sa, na});
            }
            if (!kvar.isEmpty() && na == kvar) throw db::DbError(u"Slike nije moguće pridružiti artiklu."_qs);
            m_izvorna(c, args, rs);
        });
    }
    ~PratiPridruzivanje() { db::ProcedureRegistry::add(kIme, m_izvorna); }
    QList<QPair<QString, QString>> pozivi()
    {
        QMutexLocker l(&m_mutex);
        return m_pozivi;
    }

private:
    static inline const QString kIme = u"P_PridruziSliku"_qs;
    db::EmbeddedProcedure m_izvorna;
    QMutex m_mutex;
    QList<QPair<QString, QString>> m_pozivi;
};

using Slike = QList<QStringList>;   // sifra, Slika, broj (as text), Promo

Slike slikeArtikla(db::Connection& c, const QString& sifra)
{
    Slike out;
    const db::ResultSet rs = c.query(u"SELECT sifra, Slika, broj, COALESCE(Promo, 0) FROM Slike WHERE sifra = ? ORDER BY broj, id"_qs, {sifra});
    for (int r = 0; r < rs.size(); ++r)
        out.append({rs.value(r, 0).toString(), rs.value(r, 1).toString(), rs.value(r, 2).toString(), rs.value(r, 3).toString()});
    return out;
}

// Codes of the articles the tests use: the n-th article of the list (by id) and its codes.
struct Artikl {
    qint64 id = 0;
    QString sifra, sifra1, naziv;
};

template <class T>
Artikl artikl(T& t, int n)
{
    const db::ResultSet rs = t.baza().query(
        u"SELECT id, sifra, sifra1, artikl FROM Artikli WHERE Varijanta = 0 ORDER BY id LIMIT 1 OFFSET ?"_qs, {n});
    if (rs.isEmpty()) qFatal("no article %d", n);
    return {rs.value(0, 0).toLongLong(), rs.value(0, 1).toString(), rs.value(0, 2).toString(), rs.value(0, 3).toString()};
}

template <class T>
void dodajSliku(T& t, const QString& sifra, const QString& slika, int broj)
{
    t.execute(u"INSERT INTO Slike (sifra, Slika, broj, Promo) VALUES (?, ?, ?, 0)"_qs, {sifra, slika, broj});
}

// The list rows of these articles selected one after another, in this order.
void odaberiRedom(TFOnline* f, const QList<qint64>& ids)
{
    f->grid->selectionModel()->clearSelection();
    for (qint64 id : ids) {
        const int r = f->model()->red(id);
        if (r < 0) qFatal("row %lld not loaded", id);
        f->grid->selectionModel()->select(f->grid->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// The row of the dialog's grid that shows code `sifra`; -1 when none.
int redDijaloga(TFSlikuPridruzi* d, const QString& sifra)
{
    QAbstractItemModel* m = d->grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == sifra) return r;
    return -1;
}

QStringList kodoviDijaloga(TFSlikuPridruzi* d)
{
    QStringList out;
    QAbstractItemModel* m = d->grid->model();
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
    return out;
}

// A click on the dialog's row of `sifra`, as the user makes it the focused one.
bool klikniRed(TFSlikuPridruzi* d, const QString& sifra)
{
    const int r = redDijaloga(d, sifra);
    if (r < 0) return false;
    const QModelIndex i = d->grid->model()->index(r, 0);
    d->grid->scrollTo(i);
    QTest::mouseClick(d->grid->viewport(), Qt::LeftButton, {}, d->grid->visualRect(i).center());
    return d->grid->currentIndex().row() == r;
}

void otvoriDijalog(TFOnline* f)
{
    QAction* a = f->izbornik()->stavka(kStavka);
    if (!a) qFatal("no menu item");
    a->trigger();
}

// A PNG picture of this size in the web folder.
void spremiSliku(const QString& datoteka, const QSize& velicina)
{
    QDir().mkpath(QFileInfo(datoteka).path());
    QImage img(velicina, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    if (!img.save(datoteka, "PNG")) qFatal("cannot save %s", qPrintable(datoteka));
}

// The article list of the web shop fixture, open with its first rows.
TFOnline* otvoriListu(WebTrgovina& w)
{
    catalog::prikljuci(*w.g);
    w.g->show();
    w.g->izvrsiNaredbu(u"GArtikli"_qs);
    auto* f = w.g->GPage->findChild<TFOnline*>(u"FOnline"_qs);
    if (!f) return nullptr;
    cekaj(f);
    return f;
}

}  // namespace

class TstSlikuPridruzi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void popisArtikalaSaSlikama();
    void pridruzivanjeProcedurom_data();
    void pridruzivanjeProcedurom();
    void pridruzi_data();
    void pridruzi();
    void pridruziNe();
    void pridruziGreskaNistaNeZapisuje();
    void trazi();
    void esc_data();
    void esc();
    void f4_data();
    void f4();
    void dvostrukiKlik();
    void stavkaBezPravaIzmjene();
};

// PSliku_Pridruzi: every article with pictures once, its first picture in display order, the
// name of its subcategory.
void TstSlikuPridruzi::popisArtikalaSaSlikama()
{
    Trgovina t;
    const Artikl a = artikl(t, 3), b = artikl(t, 8);
    dodajSliku(t, a.sifra, u"a-druga.jpg"_qs, 2);
    dodajSliku(t, a.sifra, u"a-prva.jpg"_qs, 1);
    dodajSliku(t, b.sifra, u"b.jpg"_qs, 5);
    dodajSliku(t, u"NEMA-TAKVOG"_qs, u"x.jpg"_qs, 1);   // a picture row of no article

    const db::ResultSet rs = db::StoredProc(t.baza(), u"PSliku_Pridruzi"_qs).rows();
    QCOMPARE(rs.columns.names(), (QStringList{u"sifra"_qs, u"KateNaziv"_qs, u"artikl"_qs, u"Slika"_qs, u"id"_qs}));
    QList<QStringList> dobiveno;
    for (int r = 0; r < rs.size(); ++r) {
        QStringList red;
        for (int c = 0; c < 5; ++c) red << rs.value(r, c).toString();
        dobiveno << red;
    }
    const auto podkategorija = [&](const Artikl& x) {
        return t.scalar(u"SELECT k.KateNaziv FROM Kategorije k JOIN Artikli a ON a.PodKateId = k.KateId WHERE a.id = ?"_qs, {x.id})
            .toString();
    };
    QList<QStringList> ocekivano{
        {a.sifra, podkategorija(a), a.naziv, u"a-prva.jpg"_qs, QString::number(a.id)},
        {b.sifra, podkategorija(b), b.naziv, u"b.jpg"_qs, QString::number(b.id)},
    };
    std::sort(ocekivano.begin(), ocekivano.end());
    QVERIFY(!ocekivano.at(0).at(1).isEmpty());
    QCOMPARE(dobiveno, ocekivano);
}

void TstSlikuPridruzi::pridruzivanjeProcedurom_data()
{
    QTest::addColumn<QString>("sa");         // "A", "B", "C" or an unknown code
    QTest::addColumn<QString>("na");
    QTest::addColumn<QStringList>("slikeNa");   // pictures of the receiver afterwards, in order
    QTest::addColumn<int>("dodano");            // picture rows added
    QTest::newRow("primatelj bez slika") << u"A"_qs << u"C"_qs << QStringList{u"a1.jpg"_qs, u"a2.jpg"_qs} << 2;
    QTest::newRow("primatelj zadržava svoje, ista datoteka jednom")
        << u"A"_qs << u"B"_qs << QStringList{u"b1.jpg"_qs, u"A2.JPG"_qs, u"a1.jpg"_qs} << 1;
    QTest::newRow("artikl sam sebi") << u"A"_qs << u"A"_qs << QStringList{u"a1.jpg"_qs, u"a2.jpg"_qs} << 0;
    QTest::newRow("davatelj bez slika") << u"C"_qs << u"B"_qs << QStringList{u"b1.jpg"_qs, u"A2.JPG"_qs} << 0;
    QTest::newRow("nepostojeći davatelj") << u"NEMA-1"_qs << u"C"_qs << QStringList{} << 0;
    QTest::newRow("nepostojeći primatelj") << u"A"_qs << u"NEMA-1"_qs << QStringList{} << 0;
}

// P_PridruziSliku: the giver's pictures are appended to the receiver's in the giver's order,
// files the receiver has already are skipped and a receiver that got one is marked as having a
// picture; unknown codes change nothing.
void TstSlikuPridruzi::pridruzivanjeProcedurom()
{
    QFETCH(QString, sa);
    QFETCH(QString, na);
    QFETCH(QStringList, slikeNa);
    QFETCH(int, dodano);
    Trgovina t;
    const QHash<QString, Artikl> art{{u"A"_qs, artikl(t, 1)}, {u"B"_qs, artikl(t, 2)}, {u"C"_qs, artikl(t, 3)}};
    t.execute(u"UPDATE Artikli SET Slika = 0"_qs);
    dodajSliku(t, art[u"A"_qs].sifra, u"a2.jpg"_qs, 7);
    dodajSliku(t, art[u"A"_qs].sifra, u"a1.jpg"_qs, 3);
    dodajSliku(t, art[u"B"_qs].sifra, u"b1.jpg"_qs, 1);
    dodajSliku(t, art[u"B"_qs].sifra, u"A2.JPG"_qs, 4);
    const auto kod = [&](const QString& k) { return art.contains(k) ? art[k].sifra : k; };
    const int prije = t.scalar(u"SELECT COUNT(*) FROM Slike"_qs).toInt();
    const Slike slikeSa = slikeArtikla(t.baza(), kod(sa));

    db::StoredProc(t.baza(), u"P_PridruziSliku"_qs).in(u"SifraSa"_qs, kod(sa)).in(u"SifraNa"_qs, kod(na)).exec();

    // The receiver's rows, numbered on from its last one; the giver unchanged.
    Slike ocekivano;
    for (const QString& ime : slikeNa) ocekivano.append({kod(na), ime, QString(), u"0"_qs});
    Slike dobiveno = slikeArtikla(t.baza(), kod(na));
    QList<int> brojevi;
    for (QStringList& s : dobiveno) brojevi << s[2].toInt(), s[2].clear();
    QCOMPARE(dobiveno, ocekivano);
    QVERIFY(std::is_sorted(brojevi.begin(), brojevi.end()));
    QCOMPARE(QSet<int>(brojevi.begin(), brojevi.end()).size(), brojevi.size());
    if (kod(sa) != kod(na)) QCOMPARE(slikeArtikla(t.baza(), kod(sa)), slikeSa);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Slike"_qs).toInt() - prije, dodano);
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Artikli WHERE Slika = 1"_qs).toInt(), dodano > 0 ? 1 : 0);
    if (dodano > 0) QCOMPARE(t.scalar(u"SELECT Slika FROM Artikli WHERE sifra = ?"_qs, {kod(na)}).toInt(), 1);
}

void TstSlikuPridruzi::pridruzi_data()
{
    QTest::addColumn<QList<int>>("odabir");   // articles selected in the list (n-th by id), in selection order
    QTest::newRow("tri artikla") << QList<int>{7, 2, 5};
    QTest::newRow("ništa odabrano") << QList<int>{};
    QTest::newRow("izvor među odabranima") << QList<int>{4, 3};
}

// "Pridruži" from the list's menu: one call per selected article in selection order, all with
// the focused article of the dialog as giver; then the list is read again and the dialog closes.
void TstSlikuPridruzi::pridruzi()
{
    QFETCH(QList<int>, odabir);
    Trgovina t;
    const Artikl izvor = artikl(t, 3), drugi = artikl(t, 9);
    dodajSliku(t, izvor.sifra, u"i2.jpg"_qs, 2);
    dodajSliku(t, izvor.sifra, u"i1.jpg"_qs, 1);
    dodajSliku(t, drugi.sifra, u"d.jpg"_qs, 1);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QList<Artikl> ciljevi;
    QList<qint64> ids;
    for (int n : odabir) ciljevi << artikl(t, n), ids << ciljevi.last().id;
    odaberiRedom(f, ids);
    QCOMPARE(t.g->stanje().OdabranoArtikla, int(ids.size()));
    PratiPridruzivanje prati;
    t.uzmiNaredbe();

    bool zatvoren = false;
    KadSeOtvori<TFSlikuPridruzi> dijalog([&](TFSlikuPridruzi* d) {
        QTRY_VERIFY_WITH_TIMEOUT(d->ucitano(), 30000);
        QCOMPARE(kodoviDijaloga(d).size(), 2);
        QCOMPARE(d->cxBroj->text(), u"2"_qs);
        QVERIFY(klikniRed(d, izvor.sifra));
        t.g->odgovori = {true};
        QTest::mouseClick(d->Pridruzi, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), 30000);
        zatvoren = d->result() == QDialog::Accepted;
    });
    otvoriDijalog(f);
    QCOMPARE(dijalog.broj, 1);
    QVERIFY(zatvoren);
    QCOMPARE(t.g->pitanja, QStringList{kPitanje});
    QCOMPARE(t.g->upozorenja, QStringList());

    QList<QPair<QString, QString>> pozivi;
    for (const Artikl& c : ciljevi) pozivi.append({izvor.sifra, c.sifra1});
    QCOMPARE(prati.pozivi(), pozivi);
    const QStringList slikeIzvora{u"i1.jpg"_qs, u"i2.jpg"_qs};
    for (const Artikl& c : ciljevi) {
        QStringList imena;
        for (const QStringList& s : slikeArtikla(t.baza(), c.sifra)) imena << s.at(1);
        QCOMPARE(imena, slikeIzvora);
    }
    // The other article with pictures gave nothing.
    QCOMPARE(t.scalar(u"SELECT COUNT(*) FROM Slike WHERE Slika = 'd.jpg'"_qs).toInt(), 1);

    // The list was read again after the calls: its count statement follows the last of them.
    cekaj(f);
    const QStringList naredbe = t.uzmiNaredbe();
    const qsizetype zadnjiPoziv = naredbe.lastIndexOf(u"EXEC P_PridruziSliku"_qs);
    QCOMPARE(naredbe.count(u"EXEC P_PridruziSliku"_qs), ciljevi.size());
    QVERIFY2(naredbe.indexOf(f->model()->upitBroja(), zadnjiPoziv + 1) > zadnjiPoziv, qPrintable(naredbe.join(u'\n')));
}

// "No" to the question: nothing is called and the dialog stays open.
void TstSlikuPridruzi::pridruziNe()
{
    Trgovina t;
    const Artikl izvor = artikl(t, 3), cilj = artikl(t, 6);
    dodajSliku(t, izvor.sifra, u"i.jpg"_qs, 1);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    odaberiRedom(f, {cilj.id});
    PratiPridruzivanje prati;
    bool otvoren = false;
    KadSeOtvori<TFSlikuPridruzi> dijalog([&](TFSlikuPridruzi* d) {
        QTRY_VERIFY_WITH_TIMEOUT(d->ucitano(), 30000);
        QVERIFY(klikniRed(d, izvor.sifra));
        t.g->odgovori = {false};
        QTest::mouseClick(d->Pridruzi, Qt::LeftButton);
        otvoren = d->isVisible() && !d->radi();
        QTest::mouseClick(d->Zatvori, Qt::LeftButton);
    });
    otvoriDijalog(f);
    QCOMPARE(dijalog.broj, 1);
    QVERIFY(otvoren);
    QCOMPARE(t.g->pitanja, QStringList{kPitanje});
    QCOMPARE(prati.pozivi(), (QList<QPair<QString, QString>>{}));
    QCOMPARE(slikeArtikla(t.baza(), cilj.sifra), Slike());
}

// A failing call ends the assignment with the database's message: the articles before it get no
// pictures either (one transaction), the list is not read again and the dialog stays open.
void TstSlikuPridruzi::pridruziGreskaNistaNeZapisuje()
{
    Trgovina t;
    const Artikl izvor = artikl(t, 3), prvi = artikl(t, 5), drugi = artikl(t, 6), treci = artikl(t, 7);
    dodajSliku(t, izvor.sifra, u"i.jpg"_qs, 1);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    odaberiRedom(f, {prvi.id, drugi.id, treci.id});
    PratiPridruzivanje prati(drugi.sifra1);
    t.uzmiNaredbe();
    bool otvoren = false;
    KadSeOtvori<TFSlikuPridruzi> dijalog([&](TFSlikuPridruzi* d) {
        QTRY_VERIFY_WITH_TIMEOUT(d->ucitano(), 30000);
        QVERIFY(klikniRed(d, izvor.sifra));
        t.g->odgovori = {true};
        QTest::mouseClick(d->Pridruzi, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!d->radi(), 30000);
        otvoren = d->isVisible() && d->isEnabled();
        QTest::mouseClick(d->Zatvori, Qt::LeftButton);
    });
    otvoriDijalog(f);
    QVERIFY(otvoren);
    QCOMPARE(t.g->upozorenja, QStringList{u"Slike nije moguće pridružiti artiklu."_qs});
    QCOMPARE(prati.pozivi(), (QList<QPair<QString, QString>>{{izvor.sifra, prvi.sifra1}, {izvor.sifra, drugi.sifra1}}));
    QCOMPARE(slikeArtikla(t.baza(), prvi.sifra), Slike());
    QVERIFY(!t.uzmiNaredbe().contains(f->model()->upitBroja()));
}

// "Traži" narrows the grid to what the shop's search finds; a search that finds nothing says
// so with the text in quotes and leaves the grid unfiltered.
void TstSlikuPridruzi::trazi()
{
    Trgovina t;
    const Artikl a = artikl(t, 3), b = artikl(t, 9);
    dodajSliku(t, a.sifra, u"a.jpg"_qs, 1);
    dodajSliku(t, b.sifra, u"b.jpg"_qs, 1);
    t.execute(u"INSERT INTO Artikli_Pojmovi (ArtiklId, Pojam) VALUES (?, 'slikovnica-xyz')"_qs, {a.id});
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QStringList sve{a.sifra, b.sifra};
    std::sort(sve.begin(), sve.end());
    QStringList poslijeNadjenog, poslijeNenadjenog, brojevi;
    bool fokus = false;
    KadSeOtvori<TFSlikuPridruzi> dijalog([&](TFSlikuPridruzi* d) {
        QTRY_VERIFY_WITH_TIMEOUT(d->ucitano(), 30000);
        QVERIFY(QTest::qWaitForWindowActive(d));
        // The window system gives the focus after the activation; on a busy machine later.
        QTRY_VERIFY(QApplication::focusWidget() == d->cxTrazi);
        fokus = true;
        QTest::keyClicks(d->cxTrazi, u"slikovnica-xyz"_qs);
        QTest::keyClick(d->cxTrazi, Qt::Key_Return);
        poslijeNadjenog = kodoviDijaloga(d);
        brojevi << d->cxBroj->text();
        d->cxTrazi->clear();
        QTest::keyClicks(d->cxTrazi, u"nema takvog artikla"_qs);
        QTest::mouseClick(d->Trazi, Qt::LeftButton);
        poslijeNenadjenog = kodoviDijaloga(d);
        brojevi << d->cxBroj->text();
        QVERIFY(!d->filtrirano());
    });
    otvoriDijalog(f);
    QVERIFY(fokus);
    QCOMPARE(poslijeNadjenog, QStringList{a.sifra});
    QCOMPARE(poslijeNenadjenog, sve);
    QCOMPARE(brojevi, (QStringList{u"1"_qs, u"2"_qs}));
    QCOMPARE(t.g->obavijesti, QStringList{u"Nije pronađen niti jedan artikl za upit \"nema takvog artikla\"!"_qs});
}

void TstSlikuPridruzi::esc_data()
{
    QTest::addColumn<bool>("filtrirano");
    QTest::addColumn<bool>("odgovor");
    QTest::newRow("bez filtra") << false << true;
    QTest::newRow("filtar, Da") << true << true;
    QTest::newRow("filtar, Ne") << true << false;
}

// Esc asks to drop the search filter only while there is one, and never closes the dialog.
void TstSlikuPridruzi::esc()
{
    QFETCH(bool, filtrirano);
    QFETCH(bool, odgovor);
    Trgovina t;
    const Artikl a = artikl(t, 3), b = artikl(t, 9);
    dodajSliku(t, a.sifra, u"a.jpg"_qs, 1);
    dodajSliku(t, b.sifra, u"b.jpg"_qs, 1);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QStringList kodovi;
    QString tekst;
    bool otvoren = false, fokus = false;
    KadSeOtvori<TFSlikuPridruzi> dijalog([&](TFSlikuPridruzi* d) {
        QTRY_VERIFY_WITH_TIMEOUT(d->ucitano(), 30000);
        // Esc goes where the focus is: the dialog must have it first.
        QVERIFY(QTest::qWaitForWindowActive(d));
        if (filtrirano) {
            QTest::keyClicks(d->cxTrazi, b.sifra1);
            QTest::keyClick(d->cxTrazi, Qt::Key_Return);
            QVERIFY(d->filtrirano());
            d->grid->setFocus();
            QTRY_VERIFY(d->grid->hasFocus());
        }
        t.g->odgovori = {odgovor};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        otvoren = d->isVisible();
        kodovi = kodoviDijaloga(d);
        tekst = d->cxTrazi->text();
        fokus = QApplication::focusWidget() == d->cxTrazi;
    });
    otvoriDijalog(f);
    QVERIFY(otvoren);
    const bool ocisceno = filtrirano && odgovor;
    QCOMPARE(t.g->pitanja, filtrirano ? QStringList{u"Želite li isključiti filtrirana polja?"_qs} : QStringList());
    if (filtrirano && !odgovor) {
        QVERIFY(kodovi.contains(b.sifra) && !kodovi.contains(a.sifra));
        QCOMPARE(tekst, b.sifra1);
    } else {
        QCOMPARE(kodovi.size(), 2);
        QCOMPARE(tekst, QString());
    }
    if (ocisceno) QVERIFY(fokus);
}

void TstSlikuPridruzi::f4_data()
{
    QTest::addColumn<QSize>("velicina");   // the picture on the web; empty: not there
    QTest::addColumn<QSize>("prozor");
    QTest::newRow("slika") << QSize(300, 200) << QSize(340, 270);
    QTest::newRow("široka slika, pola veličine") << QSize(1401, 203) << QSize(740, 172);
    QTest::newRow("slike nema na webu") << QSize() << QSize();
}

// F4 in the list: the focused article's first picture, big, from the web site, with its file
// name as caption and its address in the bottom bar.
void TstSlikuPridruzi::f4()
{
    QFETCH(QSize, velicina);
    QFETCH(QSize, prozor);
    WebTrgovina w;
    TFOnline* f = otvoriListu(w);
    QVERIFY(f);
    const Artikl a = artikl(w, 4);
    w.execute(u"INSERT INTO Slike (sifra, Slika, broj, Promo) VALUES (?, 'Druga.png', 2, 0), (?, 'Prva Slika.PNG', 1, 0)"_qs,
              {a.sifra, a.sifra});
    if (velicina.isValid()) spremiSliku(w.naWebu(u"slike/velike/prva slika.png"_qs), velicina);
    spremiSliku(w.naWebu(u"slike/velike/druga.png"_qs), QSize(10, 10));
    f->grid->setCurrentIndex(f->grid->model()->index(f->model()->red(a.id), 0));

    QString naslov, putanja;
    QSize slika, dobiveniProzor;
    KadSeOtvori<TFSlika> preglednik([&](TFSlika* s) {
        naslov = s->windowTitle();
        putanja = s->Putanja->text();
        slika = s->Image1->pixmap().size();
        dobiveniProzor = s->size();
        QTest::keyClick(s, Qt::Key_Escape);
    });
    w.g->activateWindow();
    QTest::keyClick(w.g.get(), Qt::Key_F4);
    QCOMPARE(preglednik.broj, velicina.isValid() ? 1 : 0);
    QCOMPARE(w.g->obavijesti, QStringList());
    QCOMPARE(w.g->upozorenja, QStringList());
    if (!velicina.isValid()) return;
    QCOMPARE(naslov, u"Prva Slika.PNG"_qs);
    QCOMPARE(putanja, w.webUrl + u"/slike/velike/prva slika.png"_qs);
    QCOMPARE(slika, velicina);
    QCOMPARE(dobiveniProzor, prozor);
    QVERIFY(!TFSlika::otvoren());
}

// A double click in the dialog shows that article's main picture from the web site; the dialog
// stays open.
void TstSlikuPridruzi::dvostrukiKlik()
{
    WebTrgovina w;
    TFOnline* f = otvoriListu(w);
    QVERIFY(f);
    const Artikl a = artikl(w, 4);
    w.execute(u"INSERT INTO Slike (sifra, Slika, broj, Promo) VALUES (?, 'Glavna.PNG', 1, 0)"_qs, {a.sifra});
    spremiSliku(w.naWebu(u"slike/velike/glavna.png"_qs), QSize(120, 90));

    QString naslov, putanja;
    QSize slika;
    KadSeOtvori<TFSlika> preglednik([&](TFSlika* s) {
        naslov = s->windowTitle();
        putanja = s->Putanja->text();
        slika = s->Image1->pixmap().size();
    });
    bool otvoren = false;
    KadSeOtvori<TFSlikuPridruzi> dijalog([&](TFSlikuPridruzi* d) {
        QTRY_VERIFY_WITH_TIMEOUT(d->ucitano(), 30000);
        const int r = redDijaloga(d, a.sifra);
        QVERIFY(r >= 0);
        // As the window system delivers it: a click, then the second press as a double click.
        const QPoint tocka = d->grid->visualRect(d->grid->model()->index(r, 2)).center();
        QTest::mouseClick(d->grid->viewport(), Qt::LeftButton, {}, tocka);
        QTest::mouseDClick(d->grid->viewport(), Qt::LeftButton, {}, tocka);
        otvoren = d->isVisible();
    });
    otvoriDijalog(f);
    QCOMPARE(preglednik.broj, 1);
    QVERIFY(otvoren);
    QCOMPARE(naslov, u"Glavna.PNG"_qs);
    QCOMPARE(putanja, w.webUrl + u"/slike/velike/glavna.png"_qs);
    QCOMPARE(slika, QSize(120, 90));
}

// Without the edit right the item cannot be reached and its command opens nothing.
void TstSlikuPridruzi::stavkaBezPravaIzmjene()
{
    Trgovina t;
    t.execute(u"UPDATE UserMenu SET Izmjeni = 0"_qs);
    TFOnline* f = t.otvori();
    QVERIFY(f);
    QAction* a = f->izbornik()->stavka(kStavka);
    QVERIFY(a);
    QVERIFY(!f->izbornik()->stavka(u"Podaci za artikl"_qs)->isEnabled());
    KadSeOtvori<TFSlikuPridruzi> dijalog([](TFSlikuPridruzi*) {});
    a->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(dijalog.broj, 0);
}

QTEST_MAIN(TstSlikuPridruzi)
#include "tst_slikupridruzi.moc"
