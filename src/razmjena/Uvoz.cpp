// The Import menu: spreadsheets into the shop's tables.
#include "razmjena/ImportExcel.h"
#include "razmjena/Razmjena.h"
#include "ui/Kontekst.h"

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


}  // namespace

std::unique_ptr<TFImportExcel> pripremiUvoz(ui::Kontekst& g, const QString& stavka)
{
    for (const Predlozak& p : predlosci()) {
        if (stavka != QLatin1String(p.stavka)) continue;
        const TFImportExcel::Vrsta vrsta = stavka == u"GImportArtikli"      ? TFImportExcel::Vrsta::Artikli
                                           : stavka == u"GImportKategorije" ? TFImportExcel::Vrsta::Kategorije
                                           : stavka == u"GImportSEO"        ? TFImportExcel::Vrsta::Seo
                                                                            : TFImportExcel::Vrsta::Ostalo;
        auto d = std::make_unique<TFImportExcel>(g, vrsta);
        // The statements of the import show in the bottom panel, opened for them.
        g.prikaziUvoz(false);
        d->TablicaUvoza = QString::fromLatin1(p.tablica);
        if (p.kljuc) d->cxSifra->setText(QString::fromLatin1(p.kljuc));
        if (!p.mapiranje.isEmpty()) d->Mapiranje->setPlainText(p.mapiranje.join(u'\n'));
        d->setWindowTitle(d->windowTitle() + QString::fromLatin1(p.sufiks));
        return d;
    }
    return nullptr;
}

void prikljuciUvoz(ui::Registar& g)
{
    for (const Predlozak& p : predlosci()) {
        const QString stavka = QString::fromLatin1(p.stavka);
        g.postaviAkciju(stavka, [stavka](ui::Kontekst& g) {
            if (auto d = pripremiUvoz(g, stavka)) d->exec();
        });
    }
}

}  // namespace razmjena
