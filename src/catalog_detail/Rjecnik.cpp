#include "catalog_detail/Rjecnik.h"
#include "ui/Popis.h"
#include "ui/Gumb.h"
#include "ui/Odabir.h"

#include "data/Data.h"
#include "data/Jezici.h"
#include "data/Pravila.h"
#include "db/Errors.h"
#include "shell/Dialogs.h"
#include "data/Session.h"
#include "ui/JezikForme.h"
#include "ui/Kontekst.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace catalog_detail {

using db::Dataset;

// ---------------------------------------------------------------- list model

RjecnikModel::RjecnikModel(Dataset* ds, const QList<Stupac>& stupci, QObject* parent)
    : db::DatasetModel(ds, parent), m_stupci(stupci)
{
    QStringList polja;
    for (const Stupac& s : stupci) {
        polja << s.polje;
        setCaption(s.polje, s.naslov);
    }
    setVisibleFields(polja);
}

QVariant RjecnikModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_stupci.size()) return {};
    const Stupac& s = m_stupci.at(index.column());
    if (s.kvacica) {
        if (role == Qt::CheckStateRole)
            return db::DatasetModel::data(index, Qt::EditRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        return role == Qt::DisplayRole ? QVariant() : db::DatasetModel::data(index, role);
    }
    if (s.izvor && role == Qt::DisplayRole) {
        const QVariant v = db::DatasetModel::data(index, Qt::EditRole);
        if (v.isNull() || !s.izvor->isOpen()) return {};
        for (int r = 0; r < s.izvor->recordCount(); ++r)
            if (s.izvor->valueAt(r, s.kljuc).toString() == v.toString()) return s.izvor->valueAt(r, s.prikaz);
        return {};
    }
    return db::DatasetModel::data(index, role);
}

Qt::ItemFlags RjecnikModel::flags(const QModelIndex& index) const
{
    return db::DatasetModel::flags(index) & ~Qt::ItemIsEditable;
}

// ---------------------------------------------------------------- dialog

TFRjecnik::TFRjecnik(ui::Kontekst& g, Dataset& ds, const ui::Prava& prava, QWidget* parent, NacinRjecnika nacin)
    : QDialog(parent), m_g(g), m_prava(prava), m_nacin(nacin), m_ds(&ds)
{
    setModal(true);
    data::otvori(ds);
    m_veze = new ui::Veze(ds, [&g](const QString& t) { g.upozorenje(t); }, this);

    auto* glavni = new QVBoxLayout(this);
    m_lista = ui::popisRedova(this);
    glavni->addWidget(m_lista, 1);

    m_panel = new QWidget(this);
    m_panel->setObjectName(u"cxPanel"_qs);
    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    m_osnovno = new QWidget(m_panel);
    m_forma = new QFormLayout(m_osnovno);
    m_panelLayout->addWidget(m_osnovno);
    glavni->addWidget(m_panel);

    auto* gumbi = new QHBoxLayout;
    const auto gumb = [gumbi](const QString& ime, const QString& tekst) { return ui::gumb(tekst, ime, gumbi); };
    cxDodaj = gumb(u"cxDodaj"_qs, u"Dodaj"_qs);
    cxObrisi = gumb(u"cxObrisi"_qs, u"Obriši"_qs);
    cxPrevedi = gumb(u"cxPrevedi"_qs, u"Prevedi"_qs);
    cxPrevedi->hide();
    gumbi->addStretch(1);
    cxSpremi = gumb(u"cxSpremi"_qs, u"Spremi"_qs);
    cxZatvori = gumb(u"cxZatvori"_qs, u"Zatvori"_qs);
    glavni->addLayout(gumbi);

    connect(cxDodaj, &QPushButton::clicked, this, &TFRjecnik::dodaj);
    connect(cxObrisi, &QPushButton::clicked, this, &TFRjecnik::obrisi);
    connect(cxSpremi, &QPushButton::clicked, this, &TFRjecnik::spremi);
    connect(cxZatvori, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxPrevedi, &QPushButton::clicked, this, &TFRjecnik::prevedi);
    connect(&ds, &Dataset::stateChanged, this, &TFRjecnik::stanje);
    connect(&ds, &Dataset::modelReset, this, &TFRjecnik::stanje);
}

TFRjecnik::~TFRjecnik() = default;

void TFRjecnik::stupci(const QList<Stupac>& s)
{
    m_stupci = s;
    m_model = new RjecnikModel(m_ds, s, this);
    pratiRed(m_model);
}

void TFRjecnik::pratiRed(db::DatasetModel* m)
{
    // A model the list showed before no longer moves it.
    if (QAbstractItemModel* prije = m_lista->model()) {
        prije->disconnect(m_lista);
        prije->disconnect(this);
    }
    ui::pratiRed(m_lista, m, [this](const QString& t) { m_g.upozorenje(t); });
}

void TFRjecnik::dodajRed(const QString& oznaka, QWidget* w)
{
    m_forma->addRow(oznaka, w);
    // Enter in a field of the panel saves.
    const QList<QLineEdit*> edits = w->findChildren<QLineEdit*>() << qobject_cast<QLineEdit*>(w);
    for (QLineEdit* e : edits)
        if (e && !qobject_cast<QComboBox*>(e->parentWidget())) connect(e, &QLineEdit::returnPressed, this, &TFRjecnik::spremi);
}

void TFRjecnik::dodajRed(QWidget* w)
{
    m_forma->addRow(w);
}

void TFRjecnik::gotovo()
{
    m_lista->resizeColumnsToContents();
    int sirina = 0;
    for (int c = 0; c < m_lista->model()->columnCount(); ++c) sirina += m_lista->columnWidth(c);
    m_lista->setMinimumWidth(qMin(sirina + 40, 900));
    // Room for a few rows above however tall a panel.
    m_lista->setMinimumHeight(m_lista->horizontalHeader()->sizeHint().height() + 6 * m_lista->verticalHeader()->defaultSectionSize()
                              + 2 * m_lista->frameWidth());
    stanje();
    adjustSize();
}

void TFRjecnik::stanje()
{
    if (!m_ds) return;
    const bool uNovom = m_ds->state() == Dataset::State::Insert;
    cxDodaj->setEnabled(m_prava.Dodaj == 1 && !m_uJeziku);
    cxObrisi->setEnabled(m_prava.Obrisi == 1 && !m_uJeziku);
    m_panel->setEnabled(m_prava.Izmjeni == 1 || (uNovom && m_prava.Dodaj == 1));
}

void TFRjecnik::prikaziGreske(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const db::Abort&) {
        // The rule has told the user.
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
}

void TFRjecnik::potvrdiUpisano()
{
    ui::potvrdiSve(m_panel);
}

void TFRjecnik::dodaj()
{
    if (!cxDodaj->isEnabled()) return;
    prikaziGreske([this] { m_ds->append(); });
    if (m_prvoPolje && m_ds->state() == Dataset::State::Insert) m_prvoPolje->setFocus();
}

void TFRjecnik::obrisi()
{
    if (!cxObrisi->isEnabled() || m_ds->isEmpty()) return;
    if (m_zasticenDo > 0 && m_ds->state() != Dataset::State::Insert
        && m_ds->value(m_ds->keyField()).toInt() < m_zasticenDo) {
        m_g.upozorenje(u"Vrstu nije moguće obrisati!"_qs);
        return;
    }
    const QString naslov = m_ikonaBrisanja == QMessageBox::Warning ? u"Upozorenje"_qs : u"Informacija"_qs;
    if (shell::porukaKaoTekst(this, m_ikonaBrisanja, naslov, u"Oprez! Želite li obrisati stavku?"_qs,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    prikaziGreske([this] {
        // A row not yet saved only goes; an edit is dropped before the row is deleted.
        if (m_ds->state() == Dataset::State::Insert) {
            m_ds->cancel();
            return;
        }
        if (m_ds->isEditing()) m_ds->cancel();
        m_ds->remove();
    });
}

void TFRjecnik::spremi()
{
    potvrdiUpisano();
    try {
        QList<Dataset*> skupovi;
        if (m_ds->isEditing()) skupovi << m_ds.data();
        if (m_lang && m_lang->isEditing()) skupovi << m_lang.data();
        if (!skupovi.isEmpty()) Dataset::postAll(skupovi);
        if (m_nacin == NacinRjecnika::IzKartice && m_izKartice) m_izKartice();
    } catch (const db::Abort&) {
        return;
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
        return;
    }
    if (!m_ostajeOtvoren) accept();
}

void TFRjecnik::prevedi()
{
    if (!m_lang || !m_uJeziku) return;
    // The main language's name of the row, into the working language.
    const QString tekst = m_ds->value(m_poljeNaziva).toString();
    try {
        data::prevediPolje(m_g.podaci()->Baza, m_g.session(), *m_lang, m_poljeNaziva, tekst,
                           [this](const QString& t) { m_g.upozorenje(t); }, [this](const QString& t) { m_g.appendLog(t); });
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
}

void TFRjecnik::vezaJezika(Dataset& lang, const QString& kljuc)
{
    m_lang = &lang;
    m_langKljuc = kljuc;
    const QVariant google = data::polje(*m_g.podaci()->Parametri, u"GoogleTranslate"_qs);
    cxPrevedi->setVisible(google.toInt() == 1);
    if (!m_naziv || m_jezik) return;

    m_vezeJezika = new ui::Veze(lang, [this](const QString& t) { m_g.upozorenje(t); }, this);
    m_jezik = new ui::JezikForme(m_g.session(), this);
    m_jezik->dodaj(m_naziv, *m_veze, m_poljeNaziva, *m_vezeJezika, m_poljeNaziva);
    m_jezik->poslije([this](bool glavni) { jezikPovezan(glavni); });
    // The base row follows the language row, for the fields that have no translation.
    connect(&lang, &Dataset::currentChanged, this, &TFRjecnik::slijediJezik);
    m_jezik->povezi();
}

void TFRjecnik::jezikPovezan(bool glavni)
{
    m_uJeziku = !glavni;
    if (glavni || !m_lang) {
        stanje();
        return;
    }
    QString naslov = m_poljeNaziva;
    for (const Stupac& st : m_stupci)
        if (st.polje.compare(m_poljeNaziva, Qt::CaseInsensitive) == 0) naslov = st.naslov;
    pratiRed(new RjecnikModel(m_lang, {{m_langKljuc, u"Id"_qs}, {m_poljeNaziva, naslov}}, this));
    slijediJezik();
    jezikVezan();
    stanje();
    m_lista->resizeColumnsToContents();
}

void TFRjecnik::slijediJezik()
{
    if (!m_uJeziku || !m_lang || !m_ds || m_lang->isEmpty() || m_lang->recNo() < 0) return;
    const QVariant id = m_lang->value(m_langKljuc);
    if (m_ds->value(m_ds->keyField()) == id) return;
    prikaziGreske([this, id] { m_ds->locate(m_ds->keyField(), id); });
}

void TFRjecnik::done(int r)
{
    try {
        if (m_ds && m_ds->isEditing()) m_ds->cancel();
        if (m_lang && m_lang->isEditing()) m_lang->cancel();
        if (m_zatvoriJezik && m_lang) m_lang->close();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        m_g.appendLog(e.message());
    }
    QDialog::done(r);
}

}  // namespace catalog_detail
