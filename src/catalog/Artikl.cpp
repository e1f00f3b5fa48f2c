/*
 * Runs the modal article card from opening to closing. urediArtikl and dodajArtikl build it, open
 * a stored or a new row through m_kartica and let pripremi fill the controls from the shared
 * datasets. Typed values reach the rows through potvrdiUnose, which has to run before anything
 * that saves, translates or rereads them. Saving, cancelling and closing the window all end in
 * zavrsi, and m_otvoren with m_gotovo keeps actions from running before the opening or after the
 * end.
 */
#include "catalog/Artikl.h"

#include "catalog/Kontrole.h"
#include "catalog_detail/Rjecnici.h"
#include "common/Text.h"
#include "data/Data.h"
#include "data/Data2.h"
#include "data/PravilaArtikla.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "ui/Kontekst.h"
#include "shell/Opcije.h"
#include "ui/JezikForme.h"
#include "ui/Vezani.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace catalog {

using db::Dataset;

namespace {

// The busy cursor while the card opens.
struct Zauzet {
    // Override cursors stack in Qt, so each one set must be restored; the destructor does it on
    // early returns and exceptions too. spremi uses this as well.
    Zauzet() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Zauzet() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TFArtikl::TFArtikl(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent)
    : QDialog(parent), m_g(g), m_prava(prava), m_kartica(*g.podaci(), *g.podaci2(), g.session())
{
    setObjectName(u"TFArtikl"_qs);
    setWindowTitle(u"Artikl"_qs);
    setModal(true);

    // Each refused value raises m_odbijeno. potvrdiUnose compares the count before and after, so a
    // message shown here also stops the action that asked for the values.
    const data::Poruka poruka = [this](const QString& t) {
        ++m_odbijeno;
        m_g.upozorenje(t);
    };
    data::TFData& d = *g.podaci();
    data::TFData2& d2 = *g.podaci2();
    // One binding set for each dataset, with the card as parent, so they are freed with it.
    m_veze = new ui::Veze(*d.Artikli, poruka, this);
    m_vezeOpisi = new ui::Veze(*d.Opisi, poruka, this);
    m_vezeSeo = new ui::Veze(*d.SEO, poruka, this);
    m_vezePojmovi = new ui::Veze(*d.ArtikliPojmovi, poruka, this);
    m_vezeArtikliLang = new ui::Veze(*d2.ArtikliLang, poruka, this);
    m_vezeOpisiLang = new ui::Veze(*d2.OpisiLang, poruka, this);
    m_vezeSeoLang = new ui::Veze(*d2.SEOLang, poruka, this);
    m_jezik = new ui::JezikForme(g.session(), this);

    auto* glavni = new QVBoxLayout(this);
    m_gornje = new QTabWidget(this);
    m_gornje->setObjectName(u"PageGornji"_qs);
    m_gornje->addTab(gradiOsnovne(), u"  Osnovne informacije  "_qs);
    m_gornje->addTab(gradiOstale(), u"  Ostale informacije  "_qs);
    m_gornje->addTab(gradiDostavu(), u"  Informacije za dostavu  "_qs);
    glavni->addWidget(m_gornje);
    m_donje = new QTabWidget(this);
    m_donje->setObjectName(u"PageDonji"_qs);
    gradiDonjeStranice(m_donje);
    glavni->addWidget(m_donje, 1);
    glavni->addWidget(gradiTraku());
    povezi();

    // Enter in an edit does not close the card.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // QDialog makes its push buttons auto-default, and Enter would press one of them. The loop
        // must come after the pages are built, as it reaches only the buttons that exist by now.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    pripremiGPT();
    shell::PoveziNaziveOpcija(this, g.postavke(), u"Artikli"_qs);
    resize(sizeHint().expandedTo(QSize(980, 720)));
}

TFArtikl::~TFArtikl()
{
    // A card freed while still open leaves nothing pending in the shared datasets.
    if (m_otvoren && !m_gotovo) {
        // An exception must not leave a destructor, so whatever the close sequence throws ends
        // here.
        try {
            zavrsi();
        } catch (...) {
        }
    }
    // The callback captures this card, so it has to be gone before the card is. A second call does
    // nothing.
    pustiPravila();
}

QString TFArtikl::porukaObaveznih() { return data::PorukaObaveznihPolja; }

QString TFArtikl::pitanjeOsvjezi()
{
    return u"Promjene artikla koje niste spremili bit će odbačene. Želite li ponovo učitati artikl?"_qs;
}

QString TFArtikl::porukaNijeSpremljen() { return u"Novi artikl još nije spremljen, pa ga nije moguće ponovo učitati."_qs; }

void TFArtikl::pratiPravila()
{
    // The article's rules put the user on what they found missing in this card.
    m_pratim = true;
    // Counting here makes potvrdiUnose return false when a rule of the article objects while the
    // values are handed over. A missing code gets the focus; for other gaps the mandatory fields
    // are marked.
    m_g.podaci()->nepotpunArtikl = [this](data::TFData::Nedostaje sto) {
        ++m_odbijeno;
        if (sto == data::TFData::Nedostaje::Sifra) ESifra->setFocus();
        else oznaciObavezna();
    };
}

void TFArtikl::pustiPravila()
{
    // Cleared only by a card that set it, so a card that was never opened does not remove the
    // callback of another one.
    if (m_pratim && m_g.podaci()) m_g.podaci()->nepotpunArtikl = nullptr;
    m_pratim = false;
}

// ---------------------------------------------------------------- opening

bool TFArtikl::otvori(const QVariant& id)
{
    // On failure m_otvoren stays false, so the destructor does not run the close sequence for a
    // card that opened nothing.
    if (!m_kartica.otvori(id)) return false;
    m_novi = false;
    // Set before pripremi: if that throws, the destructor still closes what m_kartica has opened.
    m_otvoren = true;
    pripremi();
    return true;
}

void TFArtikl::novi()
{
    m_kartica.novi();
    m_novi = true;
    m_otvoren = true;
    pripremi();
}

void TFArtikl::pripremi()
{
    data::Session& s = m_g.session();
    // The code is typed only for a new article.
    m_veze->odvezi(ESifra);
    m_veze->veza(ESifra, u"sifra1"_qs, !m_kartica.jeNovi());
    cxJezik->prikazi(s.IzborJezika);
    cxJezik->setEnabled(m_kartica.moguJezici());
    m_jezik->povezi();
    EPodkategorije->napuni();
    for (ui::Veze* v : {m_veze, m_vezeOpisi, m_vezeSeo, m_vezePojmovi, m_vezeArtikliLang, m_vezeOpisiLang, m_vezeSeoLang})
        v->prikazi();
    ENapomena->napuni(*m_g.podaci()->Napomena);
    sifraOsvjezena();
    napuniPredloske();
    // The discount controls show only for a name longer than two characters: "10%" shows them, "-"
    // hides them.
    const bool popust = m_g.podaci()->Artikli->value(u"RabatNaziv"_qs).toString().size() > 2;
    for (QWidget* w : {static_cast<QWidget*>(cxRabatLabel), cxRabatNaziv, static_cast<QWidget*>(cxRabatBtn)}) w->setVisible(popust);
    PrijevodBtn->setEnabled(m_kartica.prevodenjeUkljuceno());
    // Found by the object name "Spremi", so a button of that name follows the right to add for a
    // new article and the right to change for a stored one.
    for (QPushButton* b : findChildren<QPushButton*>(u"Spremi"_qs))
        b->setEnabled((m_kartica.jeNovi() ? m_prava.Dodaj : m_prava.Izmjeni) != 0);
    naslov();
    pratiPravila();
    ESifra->setFocus();
}

void TFArtikl::naslov()
{
    const Dataset* a = m_g.podaci()->Artikli;
    const QString naziv = a->value(u"artikl"_qs).toString();
    if (m_kartica.jeNovi()) {
        setWindowTitle(naziv + u" - "_qs + QDate::currentDate().toString(u"dd.MM.yyyy."_qs));
        return;
    }
    // A missing or unreadable change time leaves the caption ending after "Obnova: ".
    const QDateTime t = data::datumVrijeme(a->value(u"DModified"_qs));
    setWindowTitle(naziv + u" - Obnova: "_qs + (t.isValid() ? t.toString(u"dd.MM.yyyy. hh:mm:ss"_qs) : QString()));
}

// The stored note ids, as the closed combo shows them.
void TFArtikl::sifraOsvjezena()
{
    const Dataset* a = m_g.podaci()->Artikli;
    // With the dataset closed the combo shows an empty text instead of reading a row.
    ENapomena->setTekst(a->isOpen() ? a->value(u"Napomena"_qs).toString() : QString());
}

bool TFArtikl::urediArtikl(ui::Kontekst& g, const QVariant& id, QWidget* parent)
{
    std::unique_ptr<TFArtikl> f;
    {
        // The scope ends before exec, so the wait cursor covers only building and opening, not the
        // time the user works in the card.
        Zauzet z;
        f = std::make_unique<TFArtikl>(g, g.pravaNaredbe(), parent);
        if (!f->otvori(id)) return false;
    }
    f->exec();
    return true;
}

void TFArtikl::dodajArtikl(ui::Kontekst& g, QWidget* parent)
{
    std::unique_ptr<TFArtikl> f;
    {
        Zauzet z;
        f = std::make_unique<TFArtikl>(g, g.pravaNaredbe(), parent);
        f->novi();
    }
    f->exec();
}

// ---------------------------------------------------------------- language

void TFArtikl::odaberiJezik(int index)
{
    const QString kod = cxJezik->itemData(index).toString();
    const QString naziv = cxJezik->itemText(index);
    if (kod.isEmpty()) return;
    // What was typed in the language being left is kept, as the filter change of the
    // translations would post it.
    if (!potvrdiUnose()) {
        // The combo has already moved to the new entry; it goes back to the language still in use,
        // as it does in the failure branches below.
        cxJezik->prikazi(m_g.session().IzborJezika);
        return;
    }
    try {
        Dataset::postAll(m_kartica.prijevodi());
        m_kartica.postaviJezik(kod, naziv);
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
        cxJezik->prikazi(m_g.session().IzborJezika);
        return;
    } catch (const db::Abort&) {
        cxJezik->prikazi(m_g.session().IzborJezika);
        return;
    }
    // Reached only after the translations were posted and the card switched, so the program's
    // language does not change on a failure.
    m_g.setWorkingLanguage(kod);
    m_jezik->povezi();
}

void TFArtikl::prevedi(int stavka)
{
    data::TFData2& d2 = *m_g.podaci2();
    const data::Poruka poruka = [this](const QString& t) { m_g.upozorenje(t); };
    const data::Poruka log = [this](const QString& t) { m_g.appendLog(t); };
    // The texts below are read from the controls, so a refused value stops the translation.
    if (!potvrdiUnose()) return;
    switch (stavka) {
    case 0:
        m_kartica.prevedi(*d2.ArtikliLang, u"Artikl"_qs, EArtikl->text(), poruka, log);
        break;
    case 1:
        m_kartica.prevedi(*d2.OpisiLang, u"opis"_qs, Opis->toPlainText(), poruka, log);
        break;
    case 2:
        m_kartica.prevedi(*d2.OpisiLang, u"ostalo"_qs, Ostalo->toPlainText(), poruka, log);
        break;
    default: {
        m_kartica.prevedi(*d2.SEOLang, u"TitleTag"_qs, SeoTitle->text(), poruka, log);
        m_kartica.prevedi(*d2.SEOLang, u"Keywords"_qs, SeoKey->text(), poruka, log);
        m_kartica.prevedi(*d2.SEOLang, u"Description"_qs, SeoOpis->text(), poruka, log);
        // The SEO name of the translated article; in the main language there is no translation row.
        if (m_kartica.glavniJezik()) break;
        greska([&] {
            Dataset* l = d2.ArtikliLang;
            // An article has no row in this language until its first translation, so the row is
            // inserted then and edited later.
            if (l->isEmpty()) l->insert();
            else l->edit();
            l->set(u"SEOName"_qs, common::SeoSlugGuid(EArtikl->text()));
            l->set(u"Prevedeno"_qs, 1);
            l->post();
        });
        break;
    }
    }
}

// ---------------------------------------------------------------- checks and saving

void TFArtikl::greska(const std::function<void()>& fn)
{
    // A database error is shown and an Abort ends quietly; other exceptions pass on. The caller
    // gets no result, so one that must know whether fn ran through sets a flag as the last step of
    // fn.
    try {
        fn();
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    } catch (const db::Abort&) {
    }
}

void TFArtikl::provjeriSifru()
{
    if (!m_otvoren || m_gotovo || ESifra->isReadOnly()) return;
    const QString t = ESifra->text();
    if (t.isEmpty()) {
        m_g.upozorenje(u"Upišite šifru"_qs);
        ESifra->setFocus();
        return;
    }
    // Only a row not yet posted is looked up; once it is stored, the query would find the
    // article's own code.
    if (!m_kartica.jeNovi() || m_g.podaci()->Artikli->state() != Dataset::State::Insert) return;
    try {
        if (m_g.podaci()->sifraPostoji(t)) {
            m_g.upozorenje(u"Šifra već postoji u bazi!"_qs);
            ESifra->setFocus();
        }
    } catch (const db::DbError& e) {
        m_g.upozorenje(e.message());
    }
}

bool TFArtikl::potvrdiUnose()
{
    // Compares counts instead of resetting them: with 3 refusals before and 4 after, one value was
    // refused now and the result is false.
    const int prije = m_odbijeno;
    ui::potvrdiSve(this);
    return m_odbijeno == prije;
}

bool TFArtikl::provjeriObavezna()
{
    const QStringList tekstovi{ESifra->text(),    EArtikl->text(),           EPdv->text(),
                               EMPCijena->text(), EKategorije->currentText(), EPodkategorije->currentText()};
    // Marks from an earlier attempt are cleared first, so a field filled in since then does not
    // stay marked.
    for (ui::Veze* v : {m_veze, m_vezeArtikliLang}) v->ocistiOznake();
    // A null QString equals an empty one, so this finds a control whose text is empty.
    if (!tekstovi.contains(QString())) return true;
    m_g.upozorenje(porukaObaveznih());
    oznaciObavezna();
    return false;
}

void TFArtikl::oznaciObavezna()
{
    // A field can be bound in the article's set or in the translation's. The set whose control for
    // that field is this very widget gets the mark.
    for (ui::Vezano* w : std::initializer_list<ui::Vezano*>{ESifra, EArtikl, EPdv, EMPCijena, EKategorije, EPodkategorije})
        for (ui::Veze* v : {m_veze, m_vezeArtikliLang})
            if (v->za(w->polje()) == w) v->oznaci(w->polje());
}

bool TFArtikl::spremi()
{
    if (!m_otvoren || m_gotovo) return false;
    // Typed values go to the rows before the check and the save; on a refusal the card stays open
    // with its edits.
    if (!potvrdiUnose()) return false;
    if (!provjeriObavezna()) return false;
    data::KarticaArtikla::Spremanje ishod = data::KarticaArtikla::Spremanje::Zapisano;
    {
        Zauzet z;
        try {
            ishod = m_kartica.spremi();
        } catch (const db::DbError& e) {
            // Every dataset holds the user's edits again: show them.
            for (ui::Veze* v : {m_veze, m_vezeOpisi, m_vezeSeo, m_vezePojmovi, m_vezeArtikliLang, m_vezeOpisiLang, m_vezeSeoLang})
                v->prikazi();
            m_g.upozorenje(e.message());
            return false;
        } catch (const db::Abort&) {
            return false;
        }
    }
    // The link broke during the commit and the stored article holds the edits: saved.
    if (ishod == data::KarticaArtikla::Spremanje::ZapisanoNakonPrekida)
        m_g.obavijest(data::KarticaArtikla::zapisanoNakonPrekida());
    // Ends the card before accept, so that the destructor and a later close event find m_gotovo
    // set and close nothing twice.
    zavrsi();
    QDialog::accept();
    return true;
}

// ---------------------------------------------------------------- closing

void TFArtikl::zavrsi()
{
    if (m_gotovo) return;
    // Set before the steps below, so a failure or a nested call among them does not start the
    // sequence again.
    m_gotovo = true;
    pustiPravila();
    // The picture and file datasets are closed while the article they hang on is still open.
    zatvoriDatoteke();
    m_kartica.zatvori();
    m_novi = false;
    m_g.setStatusText(QString());
}

void TFArtikl::osvjezi()
{
    if (!m_otvoren || m_gotovo) return;
    Dataset* a = m_g.podaci()->Artikli;
    // A new row has nothing stored to read again.
    if (a->state() == Dataset::State::Insert) {
        m_g.upozorenje(porukaNijeSpremljen());
        return;
    }
    // What is being typed counts as a change of the row.
    potvrdiUnose();
    if (a->isEditing()) {
        if (!m_g.pitanje(pitanjeOsvjezi())) return;
        a->cancel();
    }
    greska([a] {
        // recNo is below zero when there is no current row, and then there is nothing to read
        // again.
        if (a->recNo() >= 0) a->refreshRecord();
    });
    // The reread row can carry another name or change time.
    naslov();
}

void TFArtikl::reject()
{
    // QDialog::closeEvent calls reject too. By then closeEvent has run zavrsi, and m_gotovo keeps
    // it from running twice.
    if (m_otvoren && !m_gotovo) zavrsi();
    QDialog::reject();
}

void TFArtikl::closeEvent(QCloseEvent* e)
{
    if (m_otvoren && !m_gotovo) {
        // The widget being typed in counts as a change of the row.
        potvrdiUnose();
        // Asks only when something changed. "No" falls through to zavrsi, which drops the edits.
        if (m_kartica.imaPromjena() && m_g.pitanje(u"Želite li potvrditi promjene koje ste napravili?"_qs)) {
            m_g.setStatusText(u"Molim pričekajte trenutak!"_qs);
            if (!spremi()) {
                m_g.setStatusText(QString());
                // The save was refused or failed, so the window stays open with the user's edits.
                e->ignore();
                return;
            }
        }
        zavrsi();
    }
    QDialog::closeEvent(e);
}

bool TFArtikl::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the code for another control of the card, not the window losing its focus to a
    // message, a list or another window.
    if (o == ESifra && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // provjeriSifru can show a message box, which itself takes the focus; without these tests
        // that loss of focus would start the check again.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && !QApplication::activePopupWidget()) provjeriSifru();
    }
    return QDialog::eventFilter(o, e);
}

void TFArtikl::otvoriRjecnik(int koji)
{
    using catalog_detail::Rjecnik;
    // The order must match the enum Rjecnik in the header: RjecnikMjera is 2 and picks
    // Rjecnik::Mjera.
    static const Rjecnik rjecnici[] = {Rjecnik::VrstaPoreza, Rjecnik::VrstaPakiranja, Rjecnik::Mjera, Rjecnik::VrijemeIsporuke,
                                       Rjecnik::Supplier};
    if (koji < 0 || koji >= int(std::size(rjecnici))) return;
    greska([&] { catalog_detail::otvoriIzKartice(m_g, rjecnici[koji], this, m_prava); });
    // The dictionary may have added, renamed or chosen a row.
    for (ui::VLookupCombo* c : findChildren<ui::VLookupCombo*>())
        if (c != cxJezik) c->napuni();
    // The refilled lists get the row's values shown again.
    m_veze->prikazi();
}

// ---------------------------------------------------------------- lower pages

void TFArtikl::seoStranica(int index)
{
    data::TFData& d = *m_g.podaci();
    // The signal brings only the new index, so the page being left is taken from m_zadnjaDonja
    // before it is overwritten.
    QWidget* prije = m_donje->widget(m_zadnjaDonja);
    m_zadnjaDonja = index;
    if (prije == m_seoStranica && m_donje->widget(index) != m_seoStranica) {
        // Leaving the SEO page keeps what was typed there.
        potvrdiUnose();
        greska([&] { Dataset::postAll({d.SEO, d.ArtikliPojmovi}); });
    }
    if (m_donje->widget(index) != m_seoStranica || !m_otvoren || m_gotovo) return;
    greska([&] {
        // The SEO rows hang on the stored article.
        if (d.Artikli->state() == Dataset::State::Insert) {
            // If a value or rule refuses the post, the exception skips the two openings below and
            // greska reports it.
            potvrdiUnose();
            d.Artikli->post();
            d.Artikli->refreshRecord();
        }
        data::otvori(*d.SEO);
        data::otvori(*d.ArtikliPojmovi);
    });
}

void TFArtikl::brojiZnakove(QLineEdit* izvor)
{
    QLineEdit* mjeri = izvor;
    // Two fields show the length of another one: the SEO name counts the title, and the terms
    // count the description. A title of 58 characters shows "Characters: 58" from either the title
    // or the name.
    if (izvor == cxSeoName) mjeri = SeoTitle;
    else if (izvor == EPojmovi) mjeri = SeoOpis;
    cxCount->setText(u"Characters: "_qs + QString::number(mjeri->text().size()));
}

}  // namespace catalog
