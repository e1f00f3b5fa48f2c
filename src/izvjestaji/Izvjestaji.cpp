#include "izvjestaji/Izvjestaji.h"

#include "data/Data.h"
#include "izvjestaji/Ispis.h"
#include "izvjestaji/Pregled.h"
#include "izvjestaji/Urednik.h"
#include "ui/Kontekst.h"

#include <QDate>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace izvjestaji {

namespace {

// The last report shown in a main window, for "Uredi ispis".
class ZadnjiIspis : public QObject {
public:
    using QObject::QObject;
    QString predlozak;
    Izvor izvor;
    QVariantMap varijable;
};

ZadnjiIspis* zadnji(ui::Kontekst& g, bool stvori)
{
    auto* z = dynamic_cast<ZadnjiIspis*>(g.prozor()->findChild<QObject*>(u"ZadnjiIspis"_qs, Qt::FindDirectChildrenOnly));
    if (!z && stvori) {
        z = new ZadnjiIspis(g.prozor());
        z->setObjectName(u"ZadnjiIspis"_qs);
    }
    return z;
}

// The busy cursor while a report is filled; back also after an error.
struct Cekanje {
    ui::Kontekst& g;
    explicit Cekanje(ui::Kontekst& glavna) : g(glavna) { g.cekanje(true); }
    ~Cekanje() { g.cekanje(false); }
};

// An article's state in the words of the article list's "Status artikla" menu.
QString nazivStatusa(const QVariant& status)
{
    return status.toInt() == 1 ? u"Artikl je aktivan"_qs : u"Artikl nije aktivan"_qs;
}

void ispisArtikala(ui::Kontekst& g, data::IspisArtikala vrsta)
{
    const QString naslov = vrsta == data::IspisArtikala::Neaktivni ? u"Neaktivni artikli"_qs
                                                                   : u"Artikli kojih nema na skladištu"_qs;
    prikaziIzvjestaj(g, QString::fromLatin1(kPredlozakArtikala), izvorIspisaArtikala(g.podaci()->Baza, vrsta),
                     {{u"Naslov"_qs, naslov}, {u"Datum"_qs, QDate::currentDate()}});
}

}  // namespace

bool zadnjiIzvjestaj(ui::Kontekst& g, const QString& predlozak, Izvor& izvor, QVariantMap& varijable)
{
    const ZadnjiIspis* z = zadnji(g, false);
    if (!z || z->predlozak != predlozak) return false;
    izvor = z->izvor;
    varijable = z->varijable;
    return true;
}

QString popuniIzvjestaj(ui::Kontekst& g, const QString& predlozak, const Izvor& izvor, const QVariantMap& varijable)
{
    const QString put = g.mape().aplikacija + predlozak;
    QFile f(put);
    if (!QFileInfo(put).isFile() || !f.open(QIODevice::ReadOnly))
        throw Greska(u"Predložak ispisa \"%1\" nije pronađen.\nTraži se u mapi programa: %2"_qs.arg(predlozak, g.mape().aplikacija));
    const Predlozak p(QString::fromUtf8(f.readAll()));
    QVariantMap v = varijable;
    v.insert(u"Logo"_qs, g.mape().logo);
    Cekanje c(g);
    return p.popuni(v, izvor);
}

void prikaziIzvjestaj(ui::Kontekst& g, const QString& predlozak, const Izvor& izvor, const QVariantMap& varijable)
{
    QString html;
    try {
        html = popuniIzvjestaj(g, predlozak, izvor, varijable);
    } catch (const Greska& e) {
        g.upozorenje(e.poruka());
        return;
    }
    ZadnjiIspis* z = zadnji(g, true);
    z->predlozak = predlozak;
    z->izvor = izvor;
    z->varijable = varijable;
    const QString naslov = varijable.value(u"Naslov"_qs).toString();
    TFPregled pregled(html, naslov.isEmpty() ? QFileInfo(predlozak).completeBaseName() : naslov, g.prozor());
    pregled.exec();
}

namespace {

// A4 with the margins of the preview.
QPageLayout stranicaIspisa()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

// Paints every page of each report on a paged device, each report from a new page.
void crtajIzvjestaje(QPagedPaintDevice& uredaj, const QStringList& html, const QString& datoteka)
{
    const QSizeF povrsina = uredaj.pageLayout().paintRectPixels(uredaj.logicalDpiX()).size();
    QPainter p;
    if (!p.begin(&uredaj)) throw Greska(u"Ispis nije moguć: \"%1\" nije dostupan za pisanje."_qs.arg(datoteka));
    bool prva = true;
    for (const QString& h : html) {
        QTextDocument doc;
        doc.setHtml(h);
        const int stranica = rasporedi(doc, &uredaj, povrsina);
        for (int i = 0; i < stranica; ++i) {
            if (!prva) uredaj.newPage();
            prva = false;
            crtajStranicu(doc, p, i);
        }
    }
    if (!p.end()) throw Greska(u"Ispis nije moguć: \"%1\" se ne može zapisati."_qs.arg(datoteka));
}

}  // namespace

void zapisiPdf(ui::Kontekst& g, const QString& predlozak, const Izvor& izvor, const QVariantMap& varijable,
               const QString& datoteka)
{
    const QString html = popuniIzvjestaj(g, predlozak, izvor, varijable);
    QPdfWriter pdf(datoteka);
    pdf.setPageLayout(stranicaIspisa());
    pdf.setTitle(QFileInfo(datoteka).completeBaseName());
    crtajIzvjestaje(pdf, {html}, datoteka);
}

std::unique_ptr<QPrinter> zadaniPisac()
{
    const QPrinterInfo zadani = QPrinterInfo::defaultPrinter();
    if (zadani.isNull())
        throw Greska(u"Ispis nije moguć: na ovom računalu nije postavljen zadani pisač.\nPostavite zadani pisač u postavkama sustava."_qs);
    auto pisac = std::make_unique<QPrinter>(zadani, QPrinter::HighResolution);
    pisac->setPageLayout(stranicaIspisa());
    return pisac;
}

void ispisiNaPisac(QPrinter& pisac, const QStringList& html)
{
    if (html.isEmpty()) return;
    const QString ime = pisac.outputFileName().isEmpty() ? pisac.printerName() : pisac.outputFileName();
    crtajIzvjestaje(pisac, html, ime);
}

Izvor izvorIspisaArtikala(db::Connection& baza, data::IspisArtikala vrsta)
{
    struct Podaci {
        bool procitano = false;
        QList<QVariantMap> stablo;
        QHash<qint64, QList<QVariantMap>> artikli;
    };
    auto p = std::make_shared<Podaci>();
    db::Connection* veza = &baza;
    // Read on the first band asked for: a template that is missing costs no query.
    auto procitaj = [p, veza, vrsta] {
        if (p->procitano) return;
        const QList<data::RedakKategorije> stablo = data::stabloKategorija(*veza);
        QHash<qint64, bool> ima;
        for (const auto& k : stablo) {
            const qint64 id = k.value(u"KateId"_qs).toLongLong();
            QList<QVariantMap> rows = data::artikliZaIspis(*veza, vrsta, id);
            for (QVariantMap& r : rows) r.insert(u"StatusNaziv"_qs, nazivStatusa(r.value(u"status"_qs)));
            ima[id] = !rows.isEmpty();
            if (!rows.isEmpty()) p->artikli.insert(id, std::move(rows));
        }
        // Each category comes before its subcategories: walked backwards, a category hears
        // from all of its subcategories before it tells its parent.
        for (auto it = stablo.crbegin(); it != stablo.crend(); ++it) {
            const qint64 id = it->value(u"KateId"_qs).toLongLong();
            if (ima.value(id)) ima[it->value(u"PodkateId"_qs).toLongLong()] = true;
        }
        for (const auto& k : stablo)
            if (ima.value(k.value(u"KateId"_qs).toLongLong())) p->stablo << k;
        p->procitano = true;
    };
    return [p, procitaj](const QString& traka, const QVariantMap& nadredjeni) -> QList<QVariantMap> {
        procitaj();
        if (traka == u"frxIspisi"_qs) return p->stablo;
        if (traka == u"frxIspisArtikli"_qs) return p->artikli.value(nadredjeni.value(u"KateId"_qs).toLongLong());
        return {};
    };
}

void prikljuci(ui::Registar& g)
{
    g.postaviAkciju(u"IspisNeaktivnih"_qs, [](ui::Kontekst& gl) { ispisArtikala(gl, data::IspisArtikala::Neaktivni); });
    g.postaviAkciju(u"IspisNemaSkladista"_qs,
                    [](ui::Kontekst& gl) { ispisArtikala(gl, data::IspisArtikala::NemaNaSkladistu); });
    g.postaviFormu(u"GReport"_qs, [](ui::Kontekst& gl) -> QWidget* {
        if (TFUrediIspis::predlosci(gl.mape().aplikacija).isEmpty()) {
            gl.obavijest(u"U mapi programa nema predložaka ispisa.\n%1"_qs.arg(gl.mape().aplikacija));
            return nullptr;
        }
        return new TFUrediIspis(gl);
    });
}

}  // namespace izvjestaji
