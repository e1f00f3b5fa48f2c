// The HTML toolbar over memos: the tags around the selection, the link and colour dialogs, the
// focus rules, a memo bound to a row, and the file and picture uploads to the test web site.
#include "db/Dataset.h"
#include "net/Ftp.h"
#include "support/TestKontekst.h"
#include "support/WebTrgovina.h"
#include "ui/HtmlTraka.h"
#include "ui/LinkSelect.h"
#include "ui/Resize.h"
#include "ui/Vezani.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QProgressBar>
#include <QtTest>

#include <functional>
#include <memory>

using ui::HtmlPostavke;
using ui::HtmlTraka;

namespace {

const QString kSpajam = u"Spajam se na FTP. Pričekajte trenutak"_qs;

// A window with the bar over two memos and a line edit that can take the focus away.
struct Prozor {
    QWidget w;
    HtmlTraka* traka;
    QPlainTextEdit* memo;
    QPlainTextEdit* drugi;
    QLineEdit* polje = new QLineEdit(&w);
    int uredjivanja = 0, spremanja = 0;
    bool urediDa = true;

    Prozor(ui::Kontekst& g, const HtmlPostavke& p, QPlainTextEdit* m = nullptr)
        : traka(new HtmlTraka(g, p, &w)), memo(m ? m : new QPlainTextEdit), drugi(new QPlainTextEdit)
    {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(traka);
        l->addWidget(memo);
        l->addWidget(drugi);
        l->addWidget(polje);
        traka->dodajMemo(memo);
        traka->dodajMemo(drugi);
        traka->uredi = [this] {
            ++uredjivanja;
            return urediDa;
        };
        traka->spremi = [this] { ++spremanja; };
        w.resize(900, 500);
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) qFatal("the window is not active");
    }

    // Gives `x` the keyboard focus. A closed popup or dialog can leave no active window on the
    // offscreen platform: the window is activated again.
    void fokusNa(QWidget* x)
    {
        for (int i = 0; i < 100 && QApplication::focusWidget() == nullptr; ++i) {
            w.activateWindow();
            QTest::qWait(10);
        }
        x->setFocus();
        if (!x->hasFocus()) qFatal("%s gets no focus", x->metaObject()->className());
    }

    // `tekst` in the memo with the focus (set only when it shows another), characters od..do
    // selected (the caret at `do`).
    void odaberi(const QString& tekst, int od, int doZnaka, QPlainTextEdit* u = nullptr)
    {
        QPlainTextEdit* m = u ? u : memo;
        if (m->toPlainText() != tekst) m->setPlainText(tekst);
        fokusNa(m);
        QTextCursor c = m->textCursor();
        c.setPosition(od);
        c.setPosition(doZnaka, QTextCursor::KeepAnchor);
        m->setTextCursor(c);
    }

    // Clicks the bar's button of `a` with the mouse.
    void klik(QAction* a)
    {
        QWidget* b = traka->widgetForAction(a);
        if (!b || !b->isVisible()) qFatal("%s is not on the bar", qPrintable(a->text()));
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Opens the memo's context menu and clicks `stavka` (in the submenu `podizbornik` when given).
    void izbornik(const QString& stavka, const QString& podizbornik = {}, QPlainTextEdit* u = nullptr)
    {
        QPlainTextEdit* m = u ? u : memo;
        const QPoint p(20, 10);
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, m->viewport()->mapToGlobal(p));
        QApplication::sendEvent(m->viewport(), &e);
        QMenu* menu = m->findChild<QMenu*>(u"PopHtml"_qs);
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        if (!podizbornik.isEmpty()) {
            QMenu* sub = menu->findChild<QMenu*>(podizbornik);
            QVERIFY(sub);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(sub->menuAction()).center());
            QTRY_VERIFY(sub->isVisible());
            menu = sub;
        }
        for (QAction* a : menu->actions()) {
            if (a->text() != stavka) continue;
            QVERIFY2(a->isEnabled(), qPrintable(stavka));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return;
        }
        QFAIL(qPrintable(u"no menu item "_qs + stavka));
    }
};

// Runs `radnja` while the modal windows it opens are handled: each handler takes the first modal
// of its type once. Returns the types seen, in order.
class Modali {
public:
    template <class W>
    Modali& na(std::function<void(W*)> fn)
    {
        m_rukovatelji.append([fn](QWidget* w) {
            auto* x = qobject_cast<W*>(w);
            if (!x) return false;
            fn(x);
            return true;
        });
        return *this;
    }
    QStringList vrti(const std::function<void()>& radnja)
    {
        QStringList vidjeni;
        QTimer t;
        t.setInterval(20);
        QPointer<QWidget> zadnji;
        QObject::connect(&t, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == zadnji) return;
            zadnji = w;
            vidjeni << QString::fromLatin1(w->metaObject()->className());
            for (int i = 0; i < m_rukovatelji.size(); ++i) {
                if (m_rukovatelji[i](w)) {
                    m_rukovatelji.removeAt(i);
                    return;
                }
            }
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();   // not expected: closed
        });
        t.start();
        radnja();
        return vidjeni;
    }

private:
    QList<std::function<bool(QWidget*)>> m_rukovatelji;
};

// The cursor shape the application shows over everything; -1 when none is set.
int kursor()
{
    const QCursor* c = QApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
}

QByteArray procitaj(const QString& datoteka)
{
    QFile f(datoteka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void zapisi(const QString& datoteka, const QByteArray& b)
{
    QDir().mkpath(QFileInfo(datoteka).absolutePath());
    QFile f(datoteka);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size()) qFatal("cannot write %s", qPrintable(datoteka));
}

// The bar's choosers and random parts as a test sets them, put back afterwards.
struct Izbori {
    HtmlTraka::IzborDatoteke staro = HtmlTraka::izborDatoteke();
    std::function<QString()> staroSlucajno = HtmlTraka::slucajniNiz();
    QStringList naslovi;
    QStringList slucajni;
    Izbori(const QString& datoteka, const QStringList& nizovi)
    {
        slucajni = nizovi;
        HtmlTraka::izborDatoteke() = [this, datoteka](QWidget*, const QString& naslov, const QString&) {
            naslovi << naslov;
            return datoteka;
        };
        HtmlTraka::slucajniNiz() = [this] {
            if (slucajni.isEmpty()) qFatal("no random part left");
            return slucajni.takeFirst();
        };
    }
    ~Izbori()
    {
        HtmlTraka::izborDatoteke() = staro;
        HtmlTraka::slucajniNiz() = staroSlucajno;
    }
};

// The demo shop on its web site with the bar in a window of its own; the site has the folders
// of the linked files and pictures.
struct Web : WebTrgovina {
    std::unique_ptr<Prozor> p;
    QString kursorPriSpajanju = u"nije spojeno"_qs;

    // `slikeLandinga`: the pictures' addresses in the landing folder of the site.
    // `memo`: the served memo (a plain one when null).
    explicit Web(HtmlPostavke postavke = {}, bool slikeLandinga = false, QPlainTextEdit* memo = nullptr)
    {
        QDir().mkpath(naWebu(u"download"_qs));
        QDir().mkpath(naWebu(u"images/news"_qs));
        if (slikeLandinga) postavke.webSlika = webUrl + u"/promolanding/images/"_qs;
        p = std::make_unique<Prozor>(*g, postavke, memo);
        QObject::connect(&g->ftp(), &net::FtpSession::opened, p->traka,
                         [this] { kursorPriSpajanju = kursor() == Qt::WaitCursor ? u"čekanje"_qs : u"obični"_qs; });
    }
    QString lokalno(const QString& rel) const { return g->mape().lokalna + rel; }
};

}  // namespace

class TstHtmlTraka : public QObject {
    Q_OBJECT

    std::unique_ptr<TestKontekst> k;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        k = std::make_unique<TestKontekst>();
    }
    void cleanupTestCase() { k.reset(); }

    // Every wrapping command, from the bar, the heading combo and the context menu, in both
    // alignment forms, over a selection or at the caret; one undo step takes it back.
    void omotavanje_data()
    {
        QTest::addColumn<QString>("naredba");   // an action's name, "h<n>", "meni:<item>" or "stil:<tag>"
        QTest::addColumn<bool>("klasom");
        QTest::addColumn<int>("od");
        QTest::addColumn<int>("doZnaka");
        QTest::addColumn<QString>("ocekivano");
        // Every row starts from "ab cd ef".
        QTest::newRow("podebljano") << u"GBold"_qs << false << 3 << 5 << u"ab <strong>cd</strong> ef"_qs;
        QTest::newRow("podebljano, unatrag") << u"GBold"_qs << false << 5 << 3 << u"ab <strong>cd</strong> ef"_qs;
        QTest::newRow("podebljano na mjestu") << u"GBold"_qs << false << 2 << 2 << u"ab<strong></strong> cd ef"_qs;
        QTest::newRow("nakoso") << u"GItalic"_qs << false << 0 << 2 << u"<i>ab</i> cd ef"_qs;
        QTest::newRow("podcrtano") << u"GUnderline"_qs << false << 6 << 8 << u"ab cd <u>ef</u>"_qs;
        QTest::newRow("citat na kraju") << u"GQuote"_qs << false << 8 << 8 << u"ab cd ef<blockquote></blockquote>"_qs;
        QTest::newRow("lijevo") << u"GALeft"_qs << false << 0 << 8 << u"<p align=\"left\">ab cd ef</p>"_qs;
        QTest::newRow("centar") << u"GACenter"_qs << false << 3 << 5 << u"ab <p align=\"center\">cd</p> ef"_qs;
        QTest::newRow("desno") << u"GARight"_qs << false << 3 << 5 << u"ab <p align=\"right\">cd</p> ef"_qs;
        QTest::newRow("lijevo klasom") << u"GALeft"_qs << true << 3 << 5 << u"ab <p class=\"left\">cd</p> ef"_qs;
        QTest::newRow("centar klasom") << u"GACenter"_qs << true << 3 << 3 << u"ab <p class=\"center\"></p>cd ef"_qs;
        QTest::newRow("desno klasom") << u"GARight"_qs << true << 3 << 5 << u"ab <p class=\"right\">cd</p> ef"_qs;
        QTest::newRow("naslov h2") << u"h2"_qs << false << 0 << 5 << u"<h2>ab cd</h2> ef"_qs;
        QTest::newRow("naslov h6") << u"h6"_qs << false << 6 << 6 << u"ab cd <h6></h6>ef"_qs;
        QTest::newRow("izbornik lijevo") << u"meni:Pozicioniraj lijevo označeno"_qs << false << 3 << 5
                                         << u"ab <p align=\"left\">cd</p> ef"_qs;
        QTest::newRow("izbornik desno klasom") << u"meni:Pozicioniraj desno označeno"_qs << true << 3 << 5
                                               << u"ab <p class=\"right\">cd</p> ef"_qs;
        QTest::newRow("izbornik centar") << u"meni:Centriraj označeno"_qs << false << 0 << 2
                                         << u"<p align=\"center\">ab</p> cd ef"_qs;
        QTest::newRow("stil") << u"stil:em"_qs << false << 3 << 5 << u"ab <em>cd</em> ef"_qs;
    }
    void omotavanje()
    {
        QFETCH(QString, naredba);
        QFETCH(bool, klasom);
        QFETCH(int, od);
        QFETCH(int, doZnaka);
        QFETCH(QString, ocekivano);
        HtmlPostavke p;
        p.poravnanjeKlasom = klasom;
        p.naslovi = true;
        Prozor w(*k, p);
        w.traka->stilovi = [] { return QStringList{u"em"_qs, u"small"_qs}; };
        const QString tekst = u"ab cd ef"_qs;
        w.odaberi(tekst, od, doZnaka);

        if (naredba.startsWith(u"meni:"_qs)) {
            w.izbornik(naredba.mid(5));
        } else if (naredba.startsWith(u"stil:"_qs)) {
            w.izbornik(naredba.mid(5), u"Stilovi"_qs);
        } else if (naredba.startsWith(u'h')) {
            QComboBox* c = w.traka->CHeading;
            QVERIFY(c && c->isVisible());
            QCOMPARE(c->itemText(0), u"Bez naslova"_qs);
            const int i = naredba.mid(1).toInt();
            QTest::mouseClick(c, Qt::LeftButton);
            QTRY_VERIFY(c->view()->isVisible());
            // The list ignores a release right after it opened.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            QTest::mouseClick(c->view()->viewport(), Qt::LeftButton, {},
                              c->view()->visualRect(c->model()->index(i, 0)).center());
            QTRY_VERIFY(!c->view()->isVisible());
            QCOMPARE(c->currentIndex(), 0);
        } else {
            QAction* a = w.traka->findChild<QAction*>(naredba);
            QVERIFY(a);
            w.klik(a);
        }
        QTRY_COMPARE(w.memo->toPlainText(), ocekivano);
        QCOMPARE(w.drugi->toPlainText(), QString());
        QCOMPARE(w.uredjivanja, 1);
        QCOMPARE(w.spremanja, 0);
        QTRY_VERIFY(w.memo->hasFocus());
        w.memo->undo();
        QCOMPARE(w.memo->toPlainText(), tekst);
    }

    // Lines of the selection stay lines inside the tags.
    void visered()
    {
        Prozor w(*k, {});
        w.odaberi(u"x\nprvi\ndrugi\ny"_qs, 2, 12);
        w.klik(w.traka->GQuote);
        QCOMPARE(w.memo->toPlainText(), u"x\n<blockquote>prvi\ndrugi</blockquote>\ny"_qs);
    }

    // The bar's buttons take no focus: the memo typed in stays the target; with no served memo in
    // focus nothing happens (no dialog, no edit); a refused edit stops the command.
    void fokus()
    {
        HtmlPostavke p;
        p.meduspremnik = true;
        p.naslovi = true;
        Prozor w(*k, p);
        w.memo->setPlainText(u"prvi"_qs);
        w.odaberi(u"drugi"_qs, 0, 5, w.drugi);
        w.klik(w.traka->GBold);
        QCOMPARE(w.drugi->toPlainText(), u"<strong>drugi</strong>"_qs);
        QVERIFY(w.drugi->hasFocus());
        QCOMPARE(w.traka->GetMemo(), w.drugi);
        // Another click goes to the same memo.
        w.drugi->selectAll();
        w.klik(w.traka->GItalic);
        QCOMPARE(w.drugi->toPlainText(), u"<i><strong>drugi</strong></i>"_qs);
        QCOMPARE(w.memo->toPlainText(), u"prvi"_qs);
        for (QWidget* b : w.traka->findChildren<QWidget*>())
            if (qobject_cast<QAbstractButton*>(b) || qobject_cast<QComboBox*>(b))
                QVERIFY2(b->focusPolicy() == Qt::NoFocus, qPrintable(b->objectName()));
        // A button the caller adds takes no focus either.
        auto* svoj = new QToolButton;
        w.traka->addWidget(svoj);
        QCOMPARE(svoj->focusPolicy(), Qt::NoFocus);

        // No served memo has the focus.
        w.polje->setFocus();
        QVERIFY(w.polje->hasFocus());
        QCOMPARE(w.traka->GetMemo(), nullptr);
        w.uredjivanja = 0;
        const QStringList modali = Modali().vrti([&] {
            for (QAction* a : {w.traka->GBold, w.traka->GQuote, w.traka->GALeft, w.traka->GColor, w.traka->GCut,
                               w.traka->GPaste})
                w.klik(a);
            w.traka->GLink->trigger();
            w.traka->GSlika->trigger();
            w.traka->GDatoteka->trigger();
            QTest::qWait(100);
        });
        QCOMPARE(modali, QStringList());
        QCOMPARE(w.uredjivanja, 0);
        QCOMPARE(k->pitanja, QStringList());
        QCOMPARE(w.memo->toPlainText(), u"prvi"_qs);
        QCOMPARE(w.drugi->toPlainText(), u"<i><strong>drugi</strong></i>"_qs);

        // The caller refuses the edit.
        w.odaberi(u"abc"_qs, 0, 3);
        w.urediDa = false;
        w.klik(w.traka->GBold);
        w.izbornik(u"Centriraj označeno"_qs);
        QTest::qWait(50);
        QCOMPARE(w.memo->toPlainText(), u"abc"_qs);
        QCOMPARE(w.uredjivanja, 2);

        // A read-only memo is left as it is.
        w.urediDa = true;
        w.odaberi(u"abc"_qs, 0, 3);
        w.memo->setReadOnly(true);
        w.klik(w.traka->GBold);
        QCOMPARE(w.memo->toPlainText(), u"abc"_qs);
    }

    void stiloviBezStavki()
    {
        Prozor w(*k, {});
        w.odaberi(u"ab"_qs, 0, 2);
        const QPoint p(10, 10);
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, w.memo->viewport()->mapToGlobal(p));
        // Without a list there is no submenu; with an empty one it has no items.
        for (bool lista : {false, true}) {
            if (lista) w.traka->stilovi = [] { return QStringList(); };
            QApplication::sendEvent(w.memo->viewport(), &e);
            QMenu* menu = w.memo->findChild<QMenu*>(u"PopHtml"_qs);
            QVERIFY(menu);
            QTRY_VERIFY(menu->isVisible());
            QMenu* sub = menu->findChild<QMenu*>(u"Stilovi"_qs);
            QCOMPARE(sub != nullptr, lista);
            if (sub) {
                QCOMPARE(sub->actions().size(), 0);
                QVERIFY(!sub->isEnabled());
            }
            QStringList stavke;
            for (QAction* a : menu->actions()) stavke << (a->isSeparator() ? u"-"_qs : a->text());
            QStringList ocekivano{u"Kopiraj"_qs, u"Izreži"_qs, u"Zalijepi"_qs, u"Odaberi sve"_qs, u"Poništi"_qs, u"-"_qs};
            if (lista) ocekivano << u"Stilovi"_qs;
            ocekivano << u"Dodaj Link na označeno"_qs << u"Postavi datoteku na označeno"_qs << u"Postavi sliku"_qs << u"-"_qs
                      << u"Pozicioniraj lijevo označeno"_qs << u"Pozicioniraj desno označeno"_qs << u"Centriraj označeno"_qs;
            QCOMPARE(stavke, ocekivano);
            menu->close();
            QTRY_VERIFY(!w.memo->findChild<QMenu*>(u"PopHtml"_qs));
        }
    }

    // The link dialog starts with the selection as its title; what it gives is escaped, except
    // the selection kept as the link text.
    void link_data()
    {
        QTest::addColumn<QString>("odabrano");
        QTest::addColumn<QString>("naslov");    // typed into the title; empty: left as it is
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<int>("gdje");
        QTest::addColumn<bool>("potvrdi");
        QTest::addColumn<QString>("ocekivano");   // replaces the selection "[S]" of "x [S] y"
        QTest::newRow("naslov je odabrano") << u"Katalog"_qs << QString() << u"https://a.hr/k?x=1&y=2"_qs << 1 << true
                                            << u"<a href=\"https://a.hr/k?x=1&amp;y=2\" target=\"_blank\" title=\"Katalog\">Katalog</a>"_qs;
        QTest::newRow("upisani naslov") << u"Katalog"_qs << u"Rekli \"da\" <odmah> & sad"_qs << u"/o-nama"_qs << 0 << true
                                        << u"<a href=\"/o-nama\" target=\"_self\" title=\"Rekli &quot;da&quot; &lt;odmah&gt; &amp; sad\">"
                                           "Rekli &quot;da&quot; &lt;odmah&gt; &amp; sad</a>"_qs;
        QTest::newRow("odabrani HTML") << u"<b>Novo</b>"_qs << QString() << u"https://a.hr/\" onclick=\"x"_qs << 0 << true
                                       << u"<a href=\"https://a.hr/&quot; onclick=&quot;x\" target=\"_self\" "
                                          "title=\"&lt;b&gt;Novo&lt;/b&gt;\"><b>Novo</b></a>"_qs;
        QTest::newRow("bez odabira") << QString() << u"Tu"_qs << u"https://a.hr"_qs << 0 << true
                                     << u"<a href=\"https://a.hr\" target=\"_self\" title=\"Tu\">Tu</a>"_qs;
        QTest::newRow("zatvoren") << u"Katalog"_qs << u"Drugo"_qs << u"https://a.hr"_qs << 0 << false << u"Katalog"_qs;
    }
    void link()
    {
        QFETCH(QString, odabrano);
        QFETCH(QString, naslov);
        QFETCH(QString, adresa);
        QFETCH(int, gdje);
        QFETCH(bool, potvrdi);
        QFETCH(QString, ocekivano);
        Prozor w(*k, {});
        w.odaberi(u"x "_qs + odabrano + u" y"_qs, 2, 2 + odabrano.size());
        QString pocetni;
        const QStringList modali = Modali()
                                       .na<ui::TFLinkSelect>([&](ui::TFLinkSelect* d) {
                                           pocetni = d->naslov->text();
                                           if (!naslov.isEmpty()) d->naslov->setText(naslov);
                                           d->linkurl->setText(adresa);
                                           d->gdje->setCurrentIndex(gdje);
                                           if (potvrdi) QTest::mouseClick(d->BPotvrdi, Qt::LeftButton);
                                           else d->reject();
                                       })
                                       .vrti([&] { w.izbornik(u"Dodaj Link na označeno"_qs); QTest::qWait(50); });
        QCOMPARE(modali, QStringList{u"ui::TFLinkSelect"_qs});
        QCOMPARE(pocetni, odabrano);
        QCOMPARE(w.memo->toPlainText(), u"x "_qs + ocekivano + u" y"_qs);
        QCOMPARE(w.uredjivanja, 1);
        QCOMPARE(w.w.focusWidget(), w.memo);
    }

    // The colour dialog: the chosen colour in upper-case hex, black when cancelled.
    void boja_data()
    {
        QTest::addColumn<bool>("prihvati");
        QTest::addColumn<QString>("ocekivano");
        QTest::newRow("odabrana") << true << u"a <span style=\"color:#12ABCD\">bc</span>"_qs;
        QTest::newRow("odustao") << false << u"a <span style=\"color:#000000\">bc</span>"_qs;
    }
    void boja()
    {
        QFETCH(bool, prihvati);
        QFETCH(QString, ocekivano);
        Prozor w(*k, {});
        w.odaberi(u"a bc"_qs, 2, 4);
        const QStringList modali = Modali()
                                       .na<QColorDialog>([&](QColorDialog* d) {
                                           d->setCurrentColor(QColor(0x12, 0xab, 0xcd));
                                           if (prihvati) d->accept();
                                           else d->reject();
                                       })
                                       .vrti([&] { w.klik(w.traka->GColor); QTest::qWait(50); });
        QCOMPARE(modali, QStringList{u"QColorDialog"_qs});
        QCOMPARE(w.memo->toPlainText(), ocekivano);
        QCOMPARE(w.w.focusWidget(), w.memo);
    }

    // A memo bound to a row: the change reaches the row when the memo is left, as typing does; a
    // context menu or a dialog on the way (the memo loses the focus for it) keeps the selection.
    void vezaniMemo_data()
    {
        QTest::addColumn<QString>("put");
        QTest::addColumn<QString>("ocekivano");
        QTest::newRow("traka") << u"traka"_qs << u"ab <strong>cd</strong>"_qs;
        QTest::newRow("izbornik") << u"izbornik"_qs << u"ab <p align=\"center\">cd</p>"_qs;
        QTest::newRow("boja") << u"boja"_qs << u"ab <span style=\"color:#000000\">cd</span>"_qs;
    }
    void vezaniMemo()
    {
        QFETCH(QString, put);
        QFETCH(QString, ocekivano);
        k->execute(u"INSERT INTO Tekstovi (Naziv, Tekst) VALUES ('Vezani', 'ab c')"_qs);
        const QVariant id = k->scalar(u"SELECT MAX(id) FROM Tekstovi"_qs);
        db::Dataset ds(&k->baza(), u"TekstoviTest"_qs);
        ds.sql(u"SELECT id, Naziv, Tekst FROM Tekstovi WHERE id = :Id"_qs).updateTable(u"Tekstovi"_qs).key(u"id"_qs);
        ds.setParam(u"Id"_qs, id);
        ds.open();
        QCOMPARE(ds.value(u"Tekst"_qs).toString(), u"ab c"_qs);
        auto* memo = new ui::VMemo;
        Prozor w(*k, {}, memo);
        ui::Veze veze(ds, [this](const QString& t) { k->upozorenje(t); });
        veze.veza(memo, u"Tekst"_qs);
        // Typed first, then selected: what is typed has not reached the row yet.
        w.odaberi(u"ab c"_qs, 4, 4);
        QTest::keyClick(memo, Qt::Key_D);
        QVERIFY(ds.isEditing());
        w.odaberi(u"ab cd"_qs, 3, 5);
        if (put == u"traka"_qs) {
            w.klik(w.traka->GBold);
        } else if (put == u"izbornik"_qs) {
            w.izbornik(u"Centriraj označeno"_qs);
        } else {
            Modali().na<QColorDialog>([](QColorDialog* d) { d->reject(); }).vrti([&] {
                w.klik(w.traka->GColor);
                QTest::qWait(50);
            });
        }
        QTRY_COMPARE(memo->toPlainText(), ocekivano);
        QVERIFY(ds.isEditing());
        w.fokusNa(w.polje);
        QCOMPARE(ds.value(u"Tekst"_qs).toString(), ocekivano);
        ds.post();
        QCOMPARE(k->scalar(u"SELECT Tekst FROM Tekstovi WHERE id = ?"_qs, {id}).toString(), ocekivano);
    }

    void imeSlike_data()
    {
        QTest::addColumn<QString>("naslov");
        QTest::addColumn<QString>("ocekivano");
        QTest::newRow("obični") << u"Ljetna Akcija"_qs << u"ljetna-akcija_0a1b2c3d"_qs;
        QTest::newRow("znakovi") << u"Čaša \"A\" <1>/2"_qs << u"casa-a-12_0a1b2c3d"_qs;
        QTest::newRow("dugi") << QString(50, u'x') << QString(40, u'x') + u"_0a1b2c3d"_qs;
        QTest::newRow("prazan slug") << u"?!"_qs << u"0a1b2c3d"_qs;
    }
    void imeSlike()
    {
        QFETCH(QString, naslov);
        QFETCH(QString, ocekivano);
        QCOMPARE(HtmlTraka::imeSlike(naslov, u"0a1b2c3d"_qs), ocekivano);
    }

    // "Postavi datoteku na označeno": a copy in the local "download" folder (one there is kept),
    // the upload under its own name or, when the server has that name, under name_random.ext; the
    // link with the selection as its text; the caller saves; the session stays open.
    void datoteka_data()
    {
        QTest::addColumn<bool>("promoLanding");   // the landing editors' folders, given with backslashes
        QTest::addColumn<bool>("naServeru");      // the server has a file of that name already
        QTest::newRow("nova") << false << false;
        QTest::newRow("ime zauzeto") << false << true;
        QTest::newRow("mapa s obrnutim kosim crtama") << true << false;
    }
    void datoteka()
    {
        QFETCH(bool, promoLanding);
        QFETCH(bool, naServeru);
        HtmlPostavke p;
        if (promoLanding) {
            p.mapaDatoteka = u"promolanding\\download\\"_qs;
            p.webDatoteka = u"/promolanding/download/"_qs;
        }
        Web t(p);
        const QString mapa = promoLanding ? u"promolanding/download/"_qs : u"download/"_qs;
        QDir().mkpath(t.naWebu(mapa));
        const QString izvor = t.dir.filePath(u"Cjenik \"A\" 2024.pdf"_qs);
        zapisi(izvor, "novi cjenik");
        if (naServeru) zapisi(t.naWebu(mapa + u"Cjenik \"A\" 2024.pdf"_qs), "tudji cjenik");
        const QString ime = naServeru ? u"Cjenik \"A\" 2024_0badf00d.pdf"_qs : u"Cjenik \"A\" 2024.pdf"_qs;
        // A local copy of that name stays as it is.
        const QString lokalna = t.lokalno(u"download/"_qs + ime);
        zapisi(lokalna, "lokalna kopija");
        Izbori izbori(izvor, {u"0badf00d"_qs});

        // The progress bar follows the transfer and is emptied afterwards.
        QList<int> napredak;
        connect(t.g->ProgressBar, &QProgressBar::valueChanged, t.g.get(), [&](int v) { napredak << v; });
        t.p->odaberi(u"Vidi cjenik ovdje"_qs, 5, 11);
        t.p->izbornik(u"Postavi datoteku na označeno"_qs);
        const QString adresa = t.webUrl + u'/' + mapa + ime;
        QTRY_COMPARE(t.p->memo->toPlainText(), u"Vidi <a href=\""_qs + adresa.toHtmlEscaped() + u"\" target=\"_blank\" title=\""_qs
                                                   + ime.toHtmlEscaped() + u"\">cjenik</a> ovdje"_qs);
        QCOMPARE(t.g->upozorenja, QStringList());
        QCOMPARE(procitaj(t.naWebu(mapa + ime)), QByteArray("novi cjenik"));
        if (naServeru) QCOMPARE(procitaj(t.naWebu(mapa + u"Cjenik \"A\" 2024.pdf"_qs)), QByteArray("tudji cjenik"));
        QCOMPARE(procitaj(lokalna), QByteArray("lokalna kopija"));
        QVERIFY2(napredak.contains(11), qPrintable(u"%1"_qs.arg(napredak.size())));
        QCOMPARE(t.g->ProgressBar->value(), 0);
        QCOMPARE(t.p->uredjivanja, 1);
        QCOMPARE(t.p->spremanja, 1);
        QVERIFY(t.g->clFtp1->isOpen());
        QCOMPARE(t.kursorPriSpajanju, u"čekanje"_qs);
        QCOMPARE(kursor(), -1);
        QVERIFY(t.g->statusi.contains(kSpajam));
        QCOMPARE(t.g->statusi.last(), u"  "_qs);
        // Undone in one step.
        t.p->memo->undo();
        QCOMPARE(t.p->memo->toPlainText(), u"Vidi cjenik ovdje"_qs);
    }

    // A new local copy is made when there is none.
    void datotekaLokalnaKopija()
    {
        Web t;
        const QString izvor = t.dir.filePath(u"upute.zip"_qs);
        zapisi(izvor, "upute");
        QFile::remove(t.lokalno(u"download/upute.zip"_qs));
        Izbori izbori(izvor, {});
        t.p->odaberi(u"x"_qs, 0, 1);
        t.p->izbornik(u"Postavi datoteku na označeno"_qs);
        QTRY_COMPARE(t.p->spremanja, 1);
        QCOMPARE(procitaj(t.lokalno(u"download/upute.zip"_qs)), QByteArray("upute"));
        QCOMPARE(procitaj(t.naWebu(u"download/upute.zip"_qs)), QByteArray("upute"));
    }

    // The caller's save after the upload finds the link in the bound memo's row.
    void datotekaUVezaniMemo()
    {
        auto* memo = new ui::VMemo;
        Web t({}, false, memo);
        t.execute(u"INSERT INTO Tekstovi (Naziv, Tekst) VALUES ('Vezani', 'Cjenik')"_qs);
        const QVariant id = t.scalar(u"SELECT MAX(id) FROM Tekstovi"_qs);
        db::Dataset ds(&t.baza(), u"TekstoviTest"_qs);
        ds.sql(u"SELECT id, Naziv, Tekst FROM Tekstovi WHERE id = :Id"_qs).updateTable(u"Tekstovi"_qs).key(u"id"_qs);
        ds.setParam(u"Id"_qs, id);
        ds.open();
        ui::Veze veze(ds, [&t](const QString& x) { t.g->upozorenje(x); });
        veze.veza(memo, u"Tekst"_qs);
        t.p->traka->spremi = [&ds] { ds.post(); };
        const QString izvor = t.dir.filePath(u"cjenik.pdf"_qs);
        zapisi(izvor, "cjenik");
        Izbori izbori(izvor, {});
        t.p->odaberi(u"Cjenik"_qs, 0, 6);
        t.p->izbornik(u"Postavi datoteku na označeno"_qs);
        const QString link = u"<a href=\""_qs + t.webUrl + u"/download/cjenik.pdf\" target=\"_blank\" title=\"cjenik.pdf\">Cjenik</a>"_qs;
        QTRY_COMPARE(memo->toPlainText(), link);
        QCOMPARE(t.g->upozorenja, QStringList());
        QVERIFY(!ds.isEditing());
        QCOMPARE(t.scalar(u"SELECT Tekst FROM Tekstovi WHERE id = ?"_qs, {id}).toString(), link);
    }

    // "Postavi sliku": the question, the title, the JPEG, the size; the picture fitted onto a
    // white background under a new name (drawn again when the server has it), the local file of
    // that name asked about, the snippet in the configured form, the caller saves, the session
    // closes.
    void slika_data()
    {
        QTest::addColumn<int>("poravnanje");     // TFResize's item
        QTest::addColumn<bool>("promoLanding");   // the landing editors' form
        QTest::addColumn<int>("lokalno");        // -1: no local file; else the answer about it
        QTest::addColumn<QString>("ocekivano");  // %1: the address, %2: the escaped title
        QTest::newRow("lijevo, ime zauzeto, lokalna obrisana")
            << 0 << false << 1
            << u"<div style=\"float:left; padding-right:10px\" ><img class=\"img-fluid\" loading=\"lazy\" src=\"%1\" alt=\"%2\"></div>"_qs;
        QTest::newRow("bez poravnanja") << 3 << false << -1 << u"<img class=\"img-fluid\" loading=\"lazy\" src=\"%1\" alt=\"%2\">"_qs;
        QTest::newRow("landing, bez poravnanja, lokalna ostaje")
            << 3 << true << 0 << u"<div  ><img class=\"img-fluid\" src=\"%1\" alt=\"%2\"></div>"_qs;
        QTest::newRow("landing, desno") << 1 << true << -1
                                        << u"<div style=\"float:right; padding-left: 10px\" ><img class=\"img-fluid\" src=\"%1\" alt=\"%2\"></div>"_qs;
    }
    void slika()
    {
        QFETCH(int, poravnanje);
        QFETCH(bool, promoLanding);
        QFETCH(int, lokalno);
        QFETCH(QString, ocekivano);
        HtmlPostavke p;
        if (promoLanding) {
            p.mapaSlika = u"\\promolanding\\images\\"_qs;
            p.lijeneSlike = false;
            p.divUvijek = true;
        }
        Web t(p, promoLanding);
        const QString mapa = promoLanding ? u"promolanding/images/"_qs : u"images/news/"_qs;
        QDir().mkpath(t.naWebu(mapa));
        const QString prvo = u"moja-slika-1_aaaa0001.jpg"_qs;
        const QString ime = u"moja-slika-1_aaaa0002.jpg"_qs;
        zapisi(t.naWebu(mapa + prvo), "tudja slika");
        // The local files of that name.
        const ui::Mape mape = t.g->mape();
        QFile::remove(mape.velike + ime);
        QFile::remove(mape.male + ime);
        if (lokalno >= 0) {
            zapisi(mape.velike + ime, "stara velika");
            zapisi(mape.male + ime, "stara mala");
        }
        t.g->odgovori = {true, lokalno == 1};
        // A red picture of 40 × 20.
        const QString izvor = t.dir.filePath(u"crvena.jpg"_qs);
        QImage crvena(40, 20, QImage::Format_RGB32);
        crvena.fill(Qt::red);
        QVERIFY(crvena.save(izvor, "JPG"));
        Izbori izbori(izvor, {u"aaaa0001"_qs, u"aaaa0002"_qs});
        const QString naslov = u"Moja \"slika\" <1>"_qs;

        t.p->odaberi(u"a b"_qs, 1, 2);
        QSize ponudjeno;
        const QStringList modali =
            Modali()
                .na<QInputDialog>([&](QInputDialog* d) {
                    QCOMPARE(d->windowTitle(), u"Naziv slike"_qs);
                    QCOMPARE(d->labelText(), u"Naziv slike"_qs);
                    QCOMPARE(d->textValue(), u"Naziv slike"_qs);
                    d->setTextValue(naslov);
                    d->accept();
                })
                .na<ui::TFResize>([&](ui::TFResize* d) {
                    ponudjeno = QSize(d->EWidth->text().toInt(), d->EHeight->text().toInt());
                    // 20 × 20 without the proportions: white above and below.
                    d->CCons->setChecked(false);
                    d->EWidth->setText(u"20"_qs);
                    d->EHeight->setText(u"20"_qs);
                    d->kud->setCurrentIndex(poravnanje);
                    QTest::mouseClick(d->BPotvrdi, Qt::LeftButton);
                })
                .vrti([&] {
                    t.p->izbornik(u"Postavi sliku"_qs);
                    QTRY_VERIFY_WITH_TIMEOUT(t.p->spremanja == 1 || !t.g->upozorenja.isEmpty(), 20000);
                });
        QCOMPARE(t.g->upozorenja, QStringList());
        QCOMPARE(modali, (QStringList{u"QInputDialog"_qs, u"ui::TFResize"_qs}));
        QCOMPARE(ponudjeno, QSize(40, 20));
        QStringList pitanja{u"Oprez! Želite li postaviti sliku?"_qs};
        if (lokalno >= 0) pitanja << u"Datoteka "_qs + ime + u" već postoji. Želite li je obrisati?"_qs;
        QCOMPARE(t.g->pitanja, pitanja);
        QCOMPARE(izbori.naslovi, QStringList{u"Slika artikla"_qs});

        const QString prefiks = promoLanding ? t.webUrl + u"/promolanding/images/"_qs : t.g->session().NewsWebVelike;
        QCOMPARE(t.p->memo->toPlainText(), u"a"_qs + ocekivano.arg(prefiks + ime, naslov.toHtmlEscaped()) + u"b"_qs);
        QCOMPARE(procitaj(t.naWebu(mapa + prvo)), QByteArray("tudja slika"));
        const QImage naWebu(t.naWebu(mapa + ime));
        QCOMPARE(naWebu.size(), QSize(20, 20));
        const auto blizu = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
        };
        QVERIFY(blizu(naWebu.pixelColor(10, 1), Qt::white));
        QVERIFY(blizu(naWebu.pixelColor(10, 10), Qt::red));
        QVERIFY(blizu(naWebu.pixelColor(10, 18), Qt::white));
        QCOMPARE(procitaj(mape.velike + ime), procitaj(t.naWebu(mapa + ime)));
        QCOMPARE(QFile::exists(mape.male + ime), lokalno == 0);
        QCOMPARE(t.p->spremanja, 1);
        QCOMPARE(t.p->uredjivanja, 1);
        QVERIFY(!t.g->clFtp1->isOpen());
        QCOMPARE(t.kursorPriSpajanju, u"čekanje"_qs);
        QCOMPARE(kursor(), -1);
        QVERIFY(t.g->statusi.contains(kSpajam));
        QCOMPARE(t.g->statusi.last(), u"  "_qs);
    }

    // An FTP failure is told in Croatian; the memo is unchanged, the caller does not save, the
    // cursor and the status come back and the bar works on.
    void ftpGreska_data()
    {
        QTest::addColumn<bool>("slikom");
        QTest::addColumn<bool>("bezPosluzitelja");   // else: the folder is missing on the server
        QTest::addColumn<QString>("pocetak");        // the message starts with it
        QTest::newRow("datoteka, nema mape") << false << false << u"Mapa „/download/“ na FTP serveru nije dostupna"_qs;
        QTest::newRow("datoteka, nema poslužitelja") << false << true << u"Spajanje na FTP server nije uspjelo.\n"_qs;
        QTest::newRow("slika, nema mape") << true << false << u"Mapa „/images/news/“ na FTP serveru nije dostupna"_qs;
        QTest::newRow("slika, nema poslužitelja") << true << true << u"Spajanje na FTP server nije uspjelo.\n"_qs;
    }
    void ftpGreska()
    {
        QFETCH(bool, slikom);
        QFETCH(bool, bezPosluzitelja);
        QFETCH(QString, pocetak);
        Web t;
        if (bezPosluzitelja) t.ftp.stop();
        else QDir(t.naWebu(slikom ? u"images"_qs : u"download"_qs)).removeRecursively();
        const QString izvor = t.dir.filePath(slikom ? u"s.jpg"_qs : u"d.pdf"_qs);
        QImage s(10, 10, QImage::Format_RGB32);
        s.fill(Qt::blue);
        QVERIFY(s.save(izvor, "JPG"));
        Izbori izbori(izvor, {u"bbbb0001"_qs});
        t.g->odgovori = {true};
        t.p->odaberi(u"a b c"_qs, 2, 3);
        Modali()
            .na<QInputDialog>([](QInputDialog* d) { d->accept(); })
            .na<ui::TFResize>([](ui::TFResize* d) { QTest::mouseClick(d->BPotvrdi, Qt::LeftButton); })
            .vrti([&] {
                t.p->izbornik(slikom ? u"Postavi sliku"_qs : u"Postavi datoteku na označeno"_qs);
                QTRY_VERIFY_WITH_TIMEOUT(!t.g->upozorenja.isEmpty(), 30000);
            });
        QCOMPARE(t.g->upozorenja.size(), 1);
        QVERIFY2(t.g->upozorenja.first().startsWith(pocetak), qPrintable(t.g->upozorenja.first()));
        QCOMPARE(t.p->memo->toPlainText(), u"a b c"_qs);
        QCOMPARE(t.p->spremanja, 0);
        QCOMPARE(kursor(), -1);
        QCOMPARE(t.g->statusi.last(), u"  "_qs);
        // Nothing stays busy.
        t.p->odaberi(u"a b c"_qs, 2, 3);
        t.p->klik(t.p->traka->GBold);
        QCOMPARE(t.p->memo->toPlainText(), u"a <strong>b</strong> c"_qs);
    }
};

QTEST_MAIN(TstHtmlTraka)
#include "tst_htmltraka.moc"
