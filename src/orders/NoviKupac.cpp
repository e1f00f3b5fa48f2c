/*
 * A modal picker that pages customers from the database and turns the chosen row into a new order.
 * The constructor opens a separate connection, builds the model on it and then the grid, the count
 * and the sort. trazi() and ocisti() set or drop the model's filter, while dodaj() reads the
 * focused row's key, creates the order and accepts the dialog. The result is kept in m_nova, so it
 * is read after acceptance. When the connection fails, m_model stays null, and the methods that
 * work on it check for that first.
 */
#include "orders/NoviKupac.h"

#include "data/Data.h"
#include "data/Data4.h"
#include "data/Narudzbe.h"
#include "db/Connection.h"
#include "db/Errors.h"
#include "ui/Gumb.h"
#include "ui/Kontekst.h"
#include "ui/Pokusaj.h"
#include "ui/ServerModel.h"
#include "ui/TablicaServera.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orders {

namespace {

// The order must match the column list given to the model in the constructor, because these values
// serve as its column indexes: KupacNaziv to focus a cell, KupacGuid to hide a column.
enum StupacKupca { KupacId, KupacNaziv, KupacGrupa, KupacGuid };

// A LIKE pattern (escape "\\") of the names holding the text, each character of it literal.
QString uzorakSadrzi(const QString& tekst)
{
    QString t = tekst;
    // The backslash is doubled first, since the later replacements add backslashes of their own
    // that must stay single. The text 10% becomes 10\% and, with the outer wildcards, %10\%%.
    t.replace(u'\\', u"\\\\"_qs).replace(u'%', u"\\%"_qs).replace(u'_', u"\\_"_qs).replace(u'[', u"\\["_qs);
    return u'%' + t + u'%';
}

}  // namespace

TFNoKorisnici::TFNoKorisnici(ui::Kontekst& g, QWidget* parent) : QDialog(parent), m_g(g)
{
    setObjectName(u"FNoKorisnici"_qs);
    setWindowTitle(u"Pregled korisnika"_qs);
    setModal(true);
    resize(720, 560);
    g.kreirajDataModule();

    auto* vrh = new QHBoxLayout;
    cxTrazi = new QLineEdit(this);
    cxTrazi->setObjectName(u"cxTrazi"_qs);
    cxTrazi->setClearButtonEnabled(true);
    vrh->addWidget(cxTrazi, 1);
    cxTraziGumb = ui::gumb(u"Traži"_qs, u"cxTraziGumb"_qs, vrh);
    connect(cxTrazi, &QLineEdit::returnPressed, this, &TFNoKorisnici::trazi);
    connect(cxTraziGumb, &QPushButton::clicked, this, &TFNoKorisnici::trazi);

    // A failure here leaves m_veza and m_model null; the dialog still opens, with a grid that has
    // no model and the count at 0.
    ui::pokusaj(g, [&] { m_veza = g.podaci4()->novaVeza(u"NoKorisnici"_qs); });
    if (m_veza) {
        const db::Dialect& d = m_veza->dialect();
        // The model's worker opens it for itself; closed now, it is not opened again when the picker goes.
        m_veza->close();
        m_model = new ui::ServerModel(*m_veza, data::odabirKupaca(), data::izvorKupaca(d), u"id"_qs,
                                      {{u"id"_qs, u"Id"_qs, u"k.id"_qs},
                                       {u"PuniNaziv"_qs, u"Naziv"_qs, u"k.PuniNaziv"_qs},
                                       {u"NazivGrupe"_qs, u"Grupa korisnika"_qs, u"g.Naziv"_qs},
                                       {u"CustomerGUID"_qs, u"CustomerGUID"_qs, u"k.CustomerGUID"_qs}});
        m_model->postaviIzvorBroja(data::glavnaKupaca(d), u"k."_qs);
        connect(m_model, &ui::ServerModel::greska, this, [this](const QString& t) { m_g.upozorenje(t); });
    }
    grid = new ui::TablicaServera(m_model, this);
    grid->setObjectName(u"grid"_qs);
    if (m_model) grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSortingEnabled(false);
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    if (m_model) grid->setColumnHidden(KupacGuid, true);
    connect(grid, &QAbstractItemView::doubleClicked, this, &TFNoKorisnici::dodaj);

    auto* podnozje = new QHBoxLayout;
    podnozje->addWidget(new QLabel(u"Broj korisnika:"_qs, this));
    cxBroj = new QLabel(u"0"_qs, this);
    cxBroj->setObjectName(u"cxBroj"_qs);
    podnozje->addWidget(cxBroj);
    podnozje->addStretch(1);
    if (m_model)
        connect(m_model, &ui::ServerModel::izbrojano, this, [this](int broj) {
            cxBroj->setText(QString::number(broj));
            // Once the rows are counted, the first one gets the focus unless a row already has it,
            // so "Dodaj" works without a click. An empty result focuses nothing.
            if (broj > 0 && !grid->currentIndex().isValid()) grid->setCurrentIndex(m_model->index(0, KupacNaziv));
        });

    auto* dno = new QHBoxLayout;
    cxNoviKorisnik = ui::gumb(u"Dodaj novog korisnika"_qs, u"cxNoviKorisnik"_qs, dno);
    // The customer card comes with the customers' forms.
    cxNoviKorisnik->setEnabled(false);
    dno->addStretch(1);
    cxDodaj = ui::gumb(u"Dodaj"_qs, u"cxDodaj"_qs, dno);
    cxZatvori = ui::gumb(u"Zatvori"_qs, u"cxZatvori"_qs, dno);
    connect(cxDodaj, &QPushButton::clicked, this, &TFNoKorisnici::dodaj);
    connect(cxZatvori, &QPushButton::clicked, this, &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    l->addLayout(vrh);
    l->addWidget(grid, 1);
    l->addLayout(podnozje);
    l->addLayout(dno);

    if (m_model) {
        // The newest customers first.
        m_model->pocniIzmjene();
        ui::pokusaj(g, [&] { m_model->postaviSort(u"id"_qs, Qt::DescendingOrder); });
        m_model->zavrsiIzmjene();
    }
}

TFNoKorisnici::~TFNoKorisnici()
{
    // The view and the model go while their connection is still here.
    delete grid;
    // The grid is a child of the dialog, so without the explicit delete above it would go in the
    // QWidget destructor, which runs after m_veza is destroyed. Both deletes accept null.
    delete m_model;
}

void TFNoKorisnici::trazi()
{
    const QString tekst = cxTrazi->text();
    if (tekst.isEmpty() || !m_model) return;
    // Each search starts from a fresh Filter, so it replaces the previous search instead of
    // narrowing it.
    ui::pokusaj(m_g, [&] { m_model->postaviFilter(ui::ServerModel::Filter().slicno(u"PuniNaziv"_qs, uzorakSadrzi(tekst))); });
}

void TFNoKorisnici::ocisti()
{
    if (m_model && !m_model->filter().isEmpty()) m_model->ocistiFilter();
}

void TFNoKorisnici::keyPressEvent(QKeyEvent* e)
{
    // Esc clears an active search; the dialog closes only by its buttons then.
    if (e->key() == Qt::Key_Escape && m_model && !m_model->filter().isEmpty()) {
        ocisti();
        e->accept();
        return;
    }
    // Enter in the search box searches; elsewhere it does not close the dialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFNoKorisnici::dodaj()
{
    if (!m_model) return;
    const QModelIndex i = grid->currentIndex();
    // The focused row may belong to a page that is not loaded yet; its key and GUID cannot be read
    // then, so nothing happens.
    if (!i.isValid() || !m_model->ucitano(i.row())) return;
    const QVariant id = m_model->kljuc(i.row());
    const QString guid = m_model->vrijednost(i.row(), u"CustomerGUID"_qs).toString();
    QVariant nova;
    m_g.cekanje(true);
    const bool ok = ui::pokusaj(m_g, [&] { nova = data::novaNarudzba(m_g.podaci()->Baza, id, guid); });
    m_g.cekanje(false);
    if (!ok) return;
    // Set only on success: after a failure novaNarudzba() stays null and the dialog remains open
    // for another try.
    m_nova = nova;
    accept();
}

}  // namespace orders
