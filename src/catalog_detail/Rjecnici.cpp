#include "catalog_detail/Rjecnici.h"

#include "catalog_detail/Dijalozi.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Jezici.h"
#include "data/Parametri.h"
#include "db/Errors.h"
#include "ui/Kontekst.h"

#include "data/Session.h"

#include <QPointer>

namespace catalog_detail {

namespace {

TFRjecnik* napravi(ui::Kontekst& g, Rjecnik r, QWidget* parent, const ui::Prava& prava, NacinRjecnika n)
{
    switch (r) {
    case Rjecnik::VrstaArtikla: return new TFVrstaArtikla(g, prava, parent, n);
    case Rjecnik::VrstaProdaje: return new TFVrstaProdaje(g, prava, parent, n);
    case Rjecnik::VrstaPakiranja: return new TFVrstaPakiranja(g, prava, parent, n);
    case Rjecnik::Mjera: return new TFMjera(g, prava, parent, n);
    case Rjecnik::VrijemeIsporuke: return new TFVrijemeIsporuke(g, prava, parent, n);
    case Rjecnik::Supplier: return new TFSupplier(g, prava, parent, n);
    case Rjecnik::VrstaPoreza: return new TFVrstaPoreza(g, prava, parent, n);
    }
    return nullptr;
}

db::Dataset* skupZa(data::TFData& d, Rjecnik r)
{
    switch (r) {
    case Rjecnik::VrstaArtikla: return d.VrstaArtikla;
    case Rjecnik::VrstaProdaje: return d.VrstaProdaje;
    case Rjecnik::VrstaPakiranja: return d.VrstaPakiranja;
    case Rjecnik::Mjera: return d.Mjera;
    case Rjecnik::VrijemeIsporuke: return d.VrijemeIsporuke;
    case Rjecnik::Supplier: return d.Supplier;
    case Rjecnik::VrstaPoreza: return d.VrstaPoreza;
    }
    return nullptr;
}

// The names per language of a dictionary, and their field of the base row's id.
struct Jezik {
    db::Dataset* skup = nullptr;
    QString kljuc;
};

Jezik jezikZa(data::TFData2& d2, Rjecnik r)
{
    switch (r) {
    case Rjecnik::VrstaPakiranja: return {d2.VrstaPakiranjaLang, u"VrstaId"_qs};
    case Rjecnik::Mjera: return {d2.MjeraLang, u"MjeraId"_qs};
    case Rjecnik::VrijemeIsporuke: return {d2.VrijemeIsporukeLang, u"VrijemeId"_qs};
    default: return {};
    }
}

// Modal, freed when it closes.
void prikazi(TFRjecnik* d)
{
    QPointer<TFRjecnik> dijalog(d);
    d->exec();
    delete dijalog.data();
}

// Runs an opener; a database error is shown, an abort ends it quietly.
template <class Fn>
void sGreskama(ui::Kontekst& g, Fn&& fn)
{
    try {
        fn();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        g.upozorenje(e.message());
    }
}

}  // namespace

void otvoriIzKartice(ui::Kontekst& g, Rjecnik r, QWidget* parent, const ui::Prava& prava)
{
    sGreskama(g, [&] {
        data::TFData& d = *g.podaci();
        db::Dataset& skup = *skupZa(d, r);
        switch (r) {
        case Rjecnik::VrstaPakiranja:
        case Rjecnik::Mjera:
        case Rjecnik::VrijemeIsporuke:
            // The card shows what the others may have changed.
            if (skup.isOpen()) skup.refresh();
            else skup.open();
            break;
        case Rjecnik::Supplier:
            data::otvori(*d.Country);
            data::otvori(skup);
            break;
        default:
            data::otvori(skup);
        }
        const Jezik jezik = jezikZa(*g.podaci2(), r);
        const bool jezici = jezik.skup && data::langZbroj(*g.podaci2()) > 1;
        if (jezici) {
            if (r == Rjecnik::Mjera) jezik.skup->close();
            data::otvori(*jezik.skup);
            data::filtrirajJezik(*jezik.skup, g.session().IzborJezika);
        }
        TFRjecnik* dijalog = napravi(g, r, parent, prava, NacinRjecnika::IzKartice);
        if (jezici) dijalog->vezaJezika(*jezik.skup, jezik.kljuc);
        prikazi(dijalog);
    });
}

void otvori(ui::Kontekst& g, Rjecnik r, QWidget* parent, const ui::Prava& prava)
{
    // Not the card's dictionary: nothing is taken into an article.
    sGreskama(g, [&] {
        data::otvori(*skupZa(*g.podaci(), r));
        prikazi(napravi(g, r, parent, prava, NacinRjecnika::Popis));
    });
}

void prikljuci(ui::Registar& g)
{
    g.postaviFormu(u"GDobavljaci"_qs, [](ui::Kontekst& glavna) -> QWidget* {
        data::TFData& d = *glavna.podaci();
        for (db::Dataset* x : {d.Country, d.Supplier, d.Moduli}) data::otvori(*x);
        return new TFSupplier(glavna, glavna.pravaNaredbe());
    });
}

}  // namespace catalog_detail
