// The Export menu: spreadsheets and XML.
#include "razmjena/Izvoz.h"

#include "data/Data.h"
#include "data/Izvozi.h"
#include "db/Errors.h"
#include "razmjena/ExportCustom.h"
#include "razmjena/ExportTable.h"
#include "razmjena/IzvozXml.h"
#include "razmjena/Razmjena.h"
#include "ui/Kontekst.h"
#include "tablice/Tablica.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>

namespace razmjena {

namespace {

SpremiKaoFn& spremiKao()
{
    static SpremiKaoFn fn;
    return fn;
}

QString standardnoSpremanje(QWidget* roditelj, const QString& filter, const QString& predlozeno)
{
    static QString mapa = QDir::homePath();
    QFileDialog d(roditelj, u"Spremi kao"_qs, mapa, filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QFileInfo(predlozeno).suffix());
    d.selectFile(predlozeno);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    const QString datoteka = d.selectedFiles().constFirst();
    mapa = QFileInfo(datoteka).absolutePath();
    return datoteka;
}

// Status text and busy cursor for the length of the work. The link check and the keep-alive wait
// meanwhile: they would run statements on the connection the export is reading from (or close it).
struct Cekanje {
    explicit Cekanje(ui::Kontekst& g) : m_g(g)
    {
        m_g.zaustaviProvjere(true);
        m_g.setStatusText(u" Exportiram podatke. Pričekajte trenutak! "_qs);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~Cekanje()
    {
        QApplication::restoreOverrideCursor();
        m_g.setStatusText(QString());
        m_g.zaustaviProvjere(false);
    }
    ui::Kontekst& m_g;
};

db::Connection& baza(ui::Kontekst& g) { return g.podaci()->Baza; }

void izvozUExcel(ui::Kontekst& g, const QString& ime, data::IzvorIzvoza (*izvor)(const db::Dialect&))
{
    izvezi(g, g.prozor(), Format::Excel, ime, [&g, izvor](const QString& datoteka, const std::function<bool(qint64)>& napredak) {
        const data::IzvorIzvoza i = izvor(baza(g).dialect());
        return tablice::izvezi(baza(g), i.sql, i.params, datoteka, napredak);
    });
}

void izvozUXml(ui::Kontekst& g, const QString& ime, int izbor, const QString& zapisi, const QString& redak)
{
    izvezi(g, g.prozor(), Format::Xml, ime, [&](const QString& datoteka, const std::function<bool(qint64)>& napredak) {
        return ExportXML(baza(g), data::izvozXml(baza(g), izbor), zapisi, redak, datoteka, napredak);
    });
}

}  // namespace

void postaviSpremiKao(SpremiKaoFn fn)
{
    spremiKao() = std::move(fn);
}

bool izvezi(ui::Kontekst& g, QWidget* roditelj, Format format, const QString& ime, const RadIzvoza& rad)
{
    const bool excel = format == Format::Excel;
    const QString nastavak = excel ? u"xlsx"_qs : u"xml"_qs;
    const QString filter = excel ? u"Excel (*.xlsx)"_qs : u"XML (*.xml)"_qs;
    const QString predlozeno = ime + u'.' + nastavak;
    QString datoteka = spremiKao() ? spremiKao()(roditelj, filter, predlozeno) : standardnoSpremanje(roditelj, filter, predlozeno);
    if (datoteka.isEmpty()) return false;
    if (QFileInfo(datoteka).suffix().isEmpty()) datoteka += u'.' + nastavak;

    qint64 redova = -1;
    {
        Cekanje cekanje(g);
        QProgressDialog napredak(u"Izvoz podataka..."_qs, u"Odustani"_qs, 0, 0, roditelj);
        napredak.setWindowTitle(u"Export podataka"_qs);
        napredak.setWindowModality(Qt::WindowModal);
        napredak.setMinimumDuration(500);
        napredak.setAutoClose(false);
        napredak.setAutoReset(false);
        try {
            redova = rad(datoteka, [&napredak](qint64 n) {
                napredak.setLabelText(u"Zapisano redaka: "_qs + QString::number(n));
                napredak.setValue(0);
                QCoreApplication::processEvents();
                return !napredak.wasCanceled();
            });
        } catch (const tablice::Greska& e) {
            g.upozorenje(e.poruka());
            return false;
        } catch (const db::DbError& e) {
            g.upozorenje(e.message());
            return false;
        } catch (const std::exception& e) {
            g.upozorenje(QString::fromLocal8Bit(e.what()));
            return false;
        }
    }
    if (redova < 0) {
        g.obavijest(u"Izvoz je prekinut. Datoteka nije kreirana."_qs);
        return false;
    }
    if (g.pitanje(u"Kreirana je datoteka\n"_qs + QDir::toNativeSeparators(datoteka) + u"\n\nŽelite li otvoriti datoteku?"_qs))
        QDesktopServices::openUrl(QUrl::fromLocalFile(datoteka));
    return true;
}

void prikljuciIzvoz(ui::Registar& g)
{
    g.postaviAkciju(u"GExportArtikliXls"_qs, [](ui::Kontekst& g) { izvozUExcel(g, u"Artikli"_qs, data::izvozArtikala); });
    g.postaviAkciju(u"GExportKorisniciXls"_qs, [](ui::Kontekst& g) { izvozUExcel(g, u"Korisnici"_qs, data::izvozKorisnika); });
    g.postaviAkciju(u"GExportKategorijeXls"_qs, [](ui::Kontekst& g) { izvozUExcel(g, u"Kategorije"_qs, data::izvozKategorija); });
    g.postaviAkciju(u"GExportArtikliXml"_qs, [](ui::Kontekst& g) {
        izvozUXml(g, u"Export_Product"_qs, 1, u"Products"_qs, u"Product"_qs);
    });
    g.postaviAkciju(u"GExportKorisniciXml"_qs, [](ui::Kontekst& g) {
        izvozUXml(g, u"Export_Customer"_qs, 2, u"Customers"_qs, u"Customer"_qs);
    });
    g.postaviAkciju(u"GExportCustom"_qs, [](ui::Kontekst& g) {
        TFExportCustom d(g, data::izvozPoMjeri(baza(g)), g.prozor());
        d.exec();
    });
    g.postaviAkciju(u"GExportTable"_qs, [](ui::Kontekst& g) {
        TFExportTable d(g, data::korisnickeTablice(baza(g)), g.prozor());
        d.exec();
    });
}

}  // namespace razmjena
