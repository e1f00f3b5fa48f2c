// The article list's layout: "Izgled.ini", the column chooser and the option captions.
#include "catalog/Online.h"

#include "catalog/OnlineStupci.h"
#include "common/System.h"
#include "db/Errors.h"
#include "data/Session.h"
#include "ui/Kontekst.h"
#include "ui/IzgledTablice.h"
#include "ui/ServerModel.h"
#include "ui/TablicaServera.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QFileInfo>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>

namespace catalog {

namespace {

// The grid's section in "Izgled.ini"; the file's other sections belong to other lists and uses.
const QString kSekcija = u"FOnline.grid"_qs;

}  // namespace

QString TFOnline::datotekaIzgleda() const
{
    return QFileInfo(common::AppDataFolder()).dir().filePath(u"Izgled.ini"_qs);
}

void TFOnline::ucitajIzgled()
{
    // The default widths show the captions and a usual value; the layout file may hold the user's.
    const QFontMetrics fm(grid->font());
    for (int i = 0; i < stupciArtikala().size(); ++i)
        grid->horizontalHeader()->resizeSection(i, zadanaSirina(stupciArtikala().at(i), fm));
    m_izgled = new ui::IzgledTablice(grid, stupciIzgleda(m_g.session().UserAdmin == 1), kSekcija, this);
    QSettings ini(datotekaIzgleda(), QSettings::IniFormat);
    m_izgled->vrati(ini);
    // The filter stored beside the layout is not applied: showing the list clears the filter.
}

void TFOnline::spremiSirine()
{
    if (!m_izgled || m_bezIzgleda) return;
    const QString datoteka = datotekaIzgleda();
    QDir().mkpath(QFileInfo(datoteka).absolutePath());
    QSettings ini(datoteka, QSettings::IniFormat);
    m_izgled->spremiSirine(ini);
}

void TFOnline::ucitajNaslove()
{
    QSettings* ini = &m_g.postavke();
    for (int i = 0; i < stupciArtikala().size(); ++i) {
        const StupacArtikla& s = stupciArtikala().at(i);
        if (jeOpcija(s)) m_prikaz->postaviNaslov(i, naslovOpcije(ini, QString::fromUtf8(s.ime)));
    }
}

void TFOnline::UrediIzbor()
{
    if (!m_izgled) return;
    ui::IzborStupaca d(*m_izgled, this);
    d.exec();
}

void TFOnline::SpremiIzbor()
{
    if (!m_izgled) return;
    const QString datoteka = datotekaIzgleda();
    QDir().mkpath(QFileInfo(datoteka).absolutePath());
    QSettings ini(datoteka, QSettings::IniFormat);
    m_izgled->spremi(ini);
    ui::IzgledTablice::spremiFilter(ini, kSekcija, m_model->filter());
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        m_g.upozorenje(u"Izgled nije spremljen: datoteku \""_qs + QDir::toNativeSeparators(datoteka) + u"\" nije moguće zapisati."_qs);
        return;
    }
    m_g.obavijest(u"Korisnički prilagođeni izgled je uspješno spremljen!"_qs);
}

void TFOnline::VratiIzvorniIzgled()
{
    if (!m_g.pitanje(u"Oprez! Želite li vratiti izvorni izgled popisa artikala? Izmjene izgleda ovog popisa bit će obrisane, a popis zatvoren."_qs))
        return;
    // Only this list's section: the other lists' layouts and "Data" stay.
    m_bezIzgleda = true;   // the widths go with the rest
    QSettings ini(datotekaIzgleda(), QSettings::IniFormat);
    ui::IzgledTablice::obrisi(ini, kSekcija);
    ini.sync();
    if (m_izgled) {
        m_model->pocniIzmjene();
        m_izgled->zadani();
        m_model->zavrsiIzmjene();
    }
    // The list's tab goes at once (the list can be opened again straight away), the list with it
    // once this command has returned; the database stays open.
    if (!m_g.makniTab(this)) deleteLater();
}

}  // namespace catalog
