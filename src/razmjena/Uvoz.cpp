// The Import menu: spreadsheets into the shop's tables.
#include "razmjena/ImportExcel.h"
#include "razmjena/Razmjena.h"
#include "shell/Glavna.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>

namespace razmjena {

namespace {

struct Predlozak {
    const char* stavka;
    const char* tablica;
    const char* kljuc;          // nullptr: the dialog's own
    QStringList mapiranje;      // empty: the dialog's own
    const char* sufiks;
};

const QList<Predlozak>& predlosci()
{
    static const QList<Predlozak> p{
        {"GImportArtikli", "Artikli", nullptr, {}, " - Artikli"},
        {"GImportKategorije", "Kategorije", "KateId",
         {u"PodkateId=A"_qs, u"KateNaziv=B"_qs, u"Active=C"_qs, u"DispOrd=D"_qs, u"KateLevel=E"_qs, u"SEOTitle=F"_qs,
          u"SEOKeywords=G"_qs, u"KatePopust=H"_qs},
         " - Kategorije"},
        {"GImportSlike", "Slike", "Sifra", {u"sifra=A"_qs, u"slika=B"_qs}, " - Slike"},
        {"GImportOpisi", "Opisi", "Sifra", {u"sifra=A"_qs, u"opis=B"_qs, u"ostalo=C"_qs}, " - Opisi"},
        {"GImportSEO", "SEO", "Sifra",
         {u"sifra=A"_qs, u"TitleTag=B"_qs, u"Keywords=C"_qs, u"Description=D"_qs, u"Tagovi=E"_qs}, " - SEO"},
        {"GImportNewsletter", "Newsletter", "Email", {u"Email=A"_qs, u"Active=B"_qs}, " - Newsletter"},
    };
    return p;
}

constexpr int kVisinaPanela = 149;

}  // namespace

std::unique_ptr<TFImportExcel> pripremiUvoz(shell::TFGlavna& g, const QString& stavka)
{
    for (const Predlozak& p : predlosci()) {
        if (stavka != QLatin1String(p.stavka)) continue;
        auto d = std::make_unique<TFImportExcel>(g);
        // The statements of the import show in the bottom panel, opened for them.
        g.cxPageControl1->setCurrentIndex(2);
        const QList<int> visine = g.cxSplitter1->sizes();
        if (visine.value(1) == 0) {
            const int ukupno = visine.value(0) + visine.value(1);
            g.cxSplitter1->setSizes({std::max(0, ukupno - kVisinaPanela), kVisinaPanela});
        }
        d->TablicaUvoza = QString::fromLatin1(p.tablica);
        if (p.kljuc) d->cxSifra->setText(QString::fromLatin1(p.kljuc));
        if (!p.mapiranje.isEmpty()) d->Mapiranje->setPlainText(p.mapiranje.join(u'\n'));
        d->setWindowTitle(d->windowTitle() + QString::fromLatin1(p.sufiks));
        if (stavka == u"GImportArtikli") g.ImportArtikli = 1;
        if (stavka == u"GImportKategorije") g.ImportKategorije = 1;
        if (stavka == u"GImportSEO") g.ImportXlsAfter = 1;
        return d;
    }
    return nullptr;
}

void prikljuciUvoz(shell::TFGlavna& g)
{
    for (const Predlozak& p : predlosci()) {
        const QString stavka = QString::fromLatin1(p.stavka);
        g.postaviAkciju(stavka, [stavka](shell::TFGlavna& g) {
            if (auto d = pripremiUvoz(g, stavka)) d->exec();
        });
    }
}

}  // namespace razmjena
