#include "orders/IspisiListe.h"

#include "data/Data.h"
#include "data/Narudzbe.h"
#include "data/Pravila.h"
#include "db/Connection.h"
#include "db/Errors.h"
#include "izvjestaji/Ispis.h"
#include "orders/Dokumenti.h"
#include "shell/Opcije.h"
#include "tablice/Tablica.h"
#include "ui/Kontekst.h"
#include "ui/Pokusaj.h"
#include "ui/ServerModel.h"

#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTableView>
#include <optional>

namespace orders {

namespace {

db::Connection& bazaListe(ui::Kontekst& g)
{
    return g.podaci()->Baza;
}

// A date the embedded database gives as text goes into the spreadsheet as a date.
QVariant celijaIzvoza(const QVariant& v)
{
    static const QRegularExpression datum(u"^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2}(\\.\\d+)?)?$"_qs);
    if (v.typeId() == QMetaType::QString && datum.match(v.toString()).hasMatch()) {
        const QDateTime t = data::datumVrijeme(v);
        if (t.isValid()) return t;
    }
    return v;
}

// The busy cursor for the length of a step.
struct CekanjeIspisa {
    ui::Kontekst& g;
    explicit CekanjeIspisa(ui::Kontekst& k) : g(k) { g.cekanje(true); }
    ~CekanjeIspisa() { g.cekanje(false); }
};

// The active row `id` of CustomProc in `grupa`; none after a message when it is gone.
std::optional<shell::KorisnickaStavka> stavkaIzbornika(ui::Kontekst& g, int id, int grupa)
{
    QList<shell::KorisnickaStavka> stavke;
    if (!ui::pokusaj(g, [&] { stavke = shell::KorisnickeStavke(*g.podaci(), grupa); })) return std::nullopt;
    for (const shell::KorisnickaStavka& s : stavke)
        if (s.id == id) return s;
    g.upozorenje(u"Stavka korisničkog izbornika više ne postoji ili nije aktivna. Otvorite izbornik ponovno."_qs);
    return std::nullopt;
}

QString nedopustenNazivProcedure(const QString& stavka, const QString& naziv)
{
    return u"\"%1\" nije pokrenuto: naziv procedure \"%2\" nije dopušten.\nNaziv procedure smije sadržavati samo slova, "
           "brojke, \"_\" i \".\", a počinje slovom ili \"_\"."_qs.arg(stavka, naziv);
}

QStringList tekstoviOdabira(const QVariantList& ids)
{
    QStringList out;
    for (const QVariant& id : ids) out << QString::number(id.toLongLong());
    return out;
}

}  // namespace

// ---------------------------------------------------------------- prints

void ispisiOdabrane(ui::Kontekst& g, const QVariantList& ids)
{
    if (ids.isEmpty()) return;
    std::unique_ptr<QPrinter> pisac;
    try {
        pisac = izvjestaji::zadaniPisac();
    } catch (const izvjestaji::Greska& e) {
        g.upozorenje(e.poruka());
        return;
    }
    ispisiOdabrane(g, ids, *pisac);
}

bool ispisiOdabrane(ui::Kontekst& g, const QVariantList& ids, QPrinter& pisac)
{
    if (ids.isEmpty()) return false;
    CekanjeIspisa c(g);
    const int n = int(ids.size());
    QStringList html;
    try {
        for (int i = 0; i < n; ++i) {
            g.setStatusText(u"Pripremam ispis narudžbe %1 (%2 od %3)."_qs.arg(ids.at(i).toLongLong()).arg(i + 1).arg(n));
            g.progress(i, n);
            g.processEvents();
            html << izvjestaji::popuniIzvjestaj(g, QString::fromLatin1(kPredlozakNarudzbe), izvorNarudzbe(bazaListe(g), ids.at(i)));
        }
        g.setStatusText(u"Šaljem narudžbe na pisač."_qs);
        g.progress(n, n);
        g.processEvents();
        izvjestaji::ispisiNaPisac(pisac, html);
    } catch (const izvjestaji::Greska& e) {
        g.clearProgress();
        g.upozorenje(e.poruka());
        return false;
    } catch (const db::Abort&) {
        g.clearProgress();
        return false;
    } catch (const db::DbError& e) {
        g.clearProgress();
        g.upozorenje(u"Narudžbe nisu ispisane.\n"_qs + e.message());
        return false;
    }
    g.clearProgress();
    return true;
}

// ---------------------------------------------------------------- goods to order

izvjestaji::Izvor izvorNarucivanja(const QList<QVariantMap>& roba)
{
    QList<QVariantMap> dobavljaci;
    QHash<QString, QList<QVariantMap>> poDobavljacu;
    for (const QVariantMap& r : roba) {
        const QString kljuc = r.value(u"Supplier"_qs).toString();
        if (!poDobavljacu.contains(kljuc))
            dobavljaci << QVariantMap{{u"Supplier"_qs, r.value(u"Supplier"_qs)}, {u"Naziv"_qs, r.value(u"Naziv"_qs)}};
        poDobavljacu[kljuc] << r;
    }
    return [dobavljaci, poDobavljacu](const QString& traka, const QVariantMap& nad) -> QList<QVariantMap> {
        if (traka == u"Dobavljaci"_qs) return dobavljaci;
        if (traka == u"frxOrderNaruci"_qs) return poDobavljacu.value(nad.value(u"Supplier"_qs).toString());
        return {};
    };
}

bool pregledRobe(ui::Kontekst& g, const QVariantList& ids, bool naruci)
{
    if (ids.isEmpty()) return false;
    const QString tekst = data::tekstOdabira(ids);
    QList<QVariantMap> roba;
    {
        CekanjeIspisa c(g);
        if (!ui::pokusaj(g, [&] { roba = data::robaZaNarucivanje(bazaListe(g), tekst, naruci); })) return false;
    }
    izvjestaji::prikaziIzvjestaj(g, QString::fromLatin1(kPredlozakNarucivanja), izvorNarucivanja(roba),
                                 {{u"Narudzbe"_qs, u"'"_qs + tekst + u"'"_qs}, {u"Naslov"_qs, u"Roba za naručivanje"_qs}});
    return true;
}

// ---------------------------------------------------------------- export of the list

void izvozUExcel(ui::Kontekst& g, ui::ServerModel& model, QTableView& grid)
{
    const QString datoteka = spremiKao(g.prozor(), u"Excel (*.xlsx)"_qs, u"Narudzbe.xlsx"_qs);
    if (datoteka.isEmpty()) return;
    izvozUExcel(g, model, grid, datoteka);
}

void izvozUExcel(ui::Kontekst& g, ui::ServerModel& model, QTableView& grid, const QString& datoteka)
{
    // The columns the grid shows, in its order, with its captions.
    QStringList imena;
    QVariantList naslovi;
    const QHeaderView* h = grid.horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int l = h->logicalIndex(v);
        if (h->isSectionHidden(l) || l < 0 || l >= model.stupci().size()) continue;
        imena << model.stupci().at(l).ime;
        naslovi << model.headerData(l, Qt::Horizontal).toString();
    }
    if (imena.isEmpty()) {
        g.upozorenje(u"Izvoz u Excel nije napravljen: popis narudžbi ne prikazuje nijedan stupac."_qs);
        return;
    }
    QVariantList params;
    const QString sql = model.upitSvih(&params);

    grid.setEnabled(false);
    g.setStatusText(u" Exportiram podatke. Pričekajte trenutak! "_qs);
    QPointer<QTableView> mreza(&grid);
    ui::Kontekst* k = &g;
    // Progress goes to the window through the application object, which outlives the worker's
    // statement; it is shown only while the grid is there.
    auto napredak = [k, mreza](int gotovo, int ukupno) {
        QMetaObject::invokeMethod(qApp, [k, mreza, gotovo, ukupno] {
            if (mreza) k->progress(gotovo, ukupno);
        }, Qt::QueuedConnection);
    };
    model.uPozadini(
        [sql, params, imena, naslovi, datoteka, napredak](db::Connection& veza) -> QVariant {
            const db::ResultSet rs = veza.query(sql, params);
            QList<int> indeksi;
            for (const QString& ime : imena) indeksi << rs.columns.indexOf(ime);
            tablice::Pisac pisac(datoteka, u"Narudzbe"_qs);
            pisac.red(naslovi);
            const int n = rs.size();
            for (int r = 0; r < n; ++r) {
                QVariantList red;
                red.reserve(indeksi.size());
                for (int i : indeksi) red << (i < 0 ? QVariant() : celijaIzvoza(rs.value(r, i)));
                pisac.red(red);
                if (r % 500 == 0) napredak(r, n);
            }
            pisac.zatvori();
            napredak(n, n);
            return n;
        },
        &grid,
        [k, mreza, datoteka](const QVariant&, const QString& greska) {
            if (mreza) mreza->setEnabled(true);
            k->clearProgress();
            if (!greska.isEmpty()) {
                k->upozorenje(u"Izvoz u Excel nije uspio.\n"_qs + greska);
                return;
            }
            ponudiOtvaranje(*k, datoteka);
        });
}

// ---------------------------------------------------------------- user procedures and reports

bool dopustenNazivProcedure(const QString& naziv)
{
    static const QRegularExpression re(u"^[A-Za-z_][A-Za-z0-9_.]*$"_qs);
    return re.match(naziv).hasMatch();
}

QList<QVariantMap> podaciKorisnickogIspisa(db::Connection& c, const QString& procedura, const QString& tekstOdabira)
{
    if (!dopustenNazivProcedure(procedura)) throw db::DbError(nedopustenNazivProcedure(u"Korisnički ispis"_qs, procedura));
    return data::podaciIspisa(c, procedura, tekstOdabira);
}

void pokreniKorisnickuProceduru(ui::Kontekst& g, int id, const QVariantList& ids, const std::function<void()>& nakonProcedure)
{
    const std::optional<shell::KorisnickaStavka> s = stavkaIzbornika(g, id, 3);
    if (!s) return;
    if (s->Program.trimmed().isEmpty() && !dopustenNazivProcedure(s->Procedura)) {
        g.upozorenje(nedopustenNazivProcedure(s->Naziv, s->Procedura));
        return;
    }
    if (shell::KorisnickaProcedura(*g.podaci(), g, g, g.prozor(), id, tekstoviOdabira(ids)) && nakonProcedure) nakonProcedure();
}

void pokreniKorisnickiIspis(ui::Kontekst& g, int id, const QVariantList& ids)
{
    const std::optional<shell::KorisnickaStavka> s = stavkaIzbornika(g, id, 4);
    if (!s) return;
    if (!dopustenNazivProcedure(s->Procedura)) {
        g.upozorenje(nedopustenNazivProcedure(s->FrPrint, s->Procedura));
        return;
    }
    if (!shell::DopustenNazivPrograma(s->FrPrint)) {
        g.upozorenje(u"Ispis nije napravljen: predložak \"%1\" mora biti datoteka u mapi programa, navedena samo nazivom."_qs.arg(s->FrPrint));
        return;
    }
    const QString tekst = data::tekstOdabira(ids);
    QList<QVariantMap> rows;
    {
        CekanjeIspisa c(g);
        if (!ui::pokusaj(g, [&] { rows = podaciKorisnickogIspisa(bazaListe(g), s->Procedura, tekst); })) return;
    }
    const izvjestaji::Izvor izvor = [rows](const QString& traka, const QVariantMap&) -> QList<QVariantMap> {
        return traka == u"frxKorisnickiIspisi"_qs ? rows : QList<QVariantMap>();
    };
    izvjestaji::prikaziIzvjestaj(g, s->FrPrint, izvor, {{u"Narudzbe"_qs, tekst}});
}

void napuniKorisnickeIzbornike(ui::Kontekst& g, const ui::Prava& prava, QMenu* procedure, QMenu* ispisi,
                               std::function<QVariantList()> odabir, std::function<void()> nakonProcedure)
{
    ui::Kontekst* k = &g;
    auto sakrij = [](QMenu* m) {
        if (!m) return;
        m->clear();
        m->menuAction()->setVisible(false);
    };
    const bool ok = ui::pokusaj(g, [&] {
        if (prava.Izmjeni == 1)
            shell::NapuniKorisnickiIzbornik(procedure, *g.podaci(), 3, false, [k, odabir, nakonProcedure](int id) {
                pokreniKorisnickuProceduru(*k, id, odabir ? odabir() : QVariantList(), nakonProcedure);
            });
        else
            sakrij(procedure);
        shell::NapuniKorisnickiIzbornik(ispisi, *g.podaci(), 4, true, [k, odabir](int id) {
            pokreniKorisnickiIspis(*k, id, odabir ? odabir() : QVariantList());
        });
    });
    if (!ok) {
        sakrij(procedure);
        sakrij(ispisi);
    }
}

}  // namespace orders
