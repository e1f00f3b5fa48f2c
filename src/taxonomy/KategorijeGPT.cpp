/*
 * Connects a form's AI buttons to their requests from one table, whose entries give the row,
 * prompt, target column and kind of answer. poveziGPTKategorija finds the buttons by name and
 * hands a click to pitaj, which posts the current row, fills a ZahtjevGPT from it, passes that to
 * pitajGPT and then rereads the dataset. The shop parameter GPT and the session's PrikaziGPT
 * together decide whether the buttons start enabled. With GPT at 2, Ctrl+F12 sets PrikaziGPT,
 * which also counts for forms connected afterwards.
 */
#include "taxonomy/KategorijeGPT.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "taxonomy/GPT.h"
#include "ui/Kontekst.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace taxonomy {

using db::Dataset;

const QList<GumbGPTKategorije>& gumbiGPTKategorija()
{
    // Entries are positional and must follow the order of the struct's fields. SEOTitle and its
    // like occur in both tables, and the odjel flag decides which one is meant.
    static const QList<GumbGPTKategorije> g{
        {"GPTKateSEOTitle", false, 3, "SEOTitle", true, 2, "Generiraj SEO Title", "", true},
        {"GPTKateSEOKeywords", false, 2, "SEOKeywords", true, 2, "Generiraj SEO ključne riječi", "", true},
        {"GPTKateSEODescription", false, 4, "SEODescription", true, 2, "Generiraj SEO opis", "", true},
        {"GPTKateTemp", false, 24, "Temp", false, 2, "Generiraj SEO opis", "", false},
        {"GPTKateLogo", false, 3, "KateLogo", false, 3, "Generiraj sliku", "_1", false},
        {"GPTKateLogo2", false, 3, "KateLogo2", false, 3, "Generiraj sliku", "_2", false},
        {"GPTLevelSEOTitle", true, 3, "SEOTitle", true, 2, "Generiraj SEO Title", "", true},
        {"GPTLevelSEOKeywords", true, 2, "SEOKeywords", true, 2, "Generiraj SEO ključne riječi", "", true},
        {"GPTLevelSEODescription", true, 4, "SEODescription", true, 2, "Generiraj SEO opis", "", true},
        {"GPTLevelNapomena", true, 24, "Napomena", false, 2, "Generiraj SEO opis", "", false},
        {"GPTLevelBanner", true, 3, "LevelBanner", false, 3, "Generiraj sliku", "_1", true},
        {"GPTLevelBanner2", true, 3, "LevelBanner2", false, 3, "Generiraj sliku", "_2", true},
    };
    return g;
}

namespace {

int parametarGPT(ui::Kontekst& g)
{
    return data::polje(*g.podaci()->Parametri, u"GPT"_qs).toInt();
}

// One request: the row posted, the form for its column, the row's data read again afterwards.
void pitaj(ui::Kontekst& g, const GumbGPTKategorije& b, QWidget* roditelj)
{
    g.kreirajDataModule();
    data::TFData& d = *g.podaci();
    data::TFData2& d2 = *g.podaci2();
    Dataset& red = b.odjel ? *d.KateLevel : *d.Kategorije;
    const QString kljuc = b.odjel ? u"Id"_qs : u"KateId"_qs;
    try {
        // Posting first makes the row's saved values the source of the request; if the post is
        // aborted or fails, no request is made.
        if (red.isEditing()) red.post();
    } catch (const db::Abort&) {
        return;
    } catch (const db::DbError& e) {
        g.upozorenje(e.message());
        return;
    }
    if (!red.isOpen() || red.isEmpty() || red.recNo() < 0) return;

    const QString naziv = red.value(b.odjel ? u"LevelNaziv"_qs : u"KateNaziv"_qs).toString();
    ZahtjevGPT z;
    z.promptId = b.promptId;
    z.tabela = b.odjel ? u"KateLevel"_qs : u"Kategorije"_qs;
    z.polje = QString::fromLatin1(b.polje);
    z.kljuc = kljuc;
    z.id = red.value(kljuc).toString();
    z.vrsta = b.vrsta;
    z.naslov = naziv;
    if (b.opisUUpit) z.upit = red.value(u"SEODescription"_qs).toString();
    z.naslovProzora = QString::fromUtf8(b.naslov);
    // The empty suffix of the text buttons leaves naziv at its default; "_1" has it built from the
    // row's name.
    if (*b.sufiks) z.naziv = nazivSlikeAI(naziv, QString::fromLatin1(b.sufiks));
    pitajGPT(g, z, roditelj);

    // What the service may have written, in the language the form shows.
    const data::Session& s = g.session();
    const bool glavni = s.IzborJezika.isEmpty() || s.IzborJezika.compare(s.GlavniJezik, Qt::CaseInsensitive) == 0;
    // The request is built from the main-language row whatever the chosen language, but in another
    // language the form shows the Lang dataset, so that one is reread.
    Dataset& osvjezi = glavni ? red : (b.odjel ? *d2.KateLevelLang : *d2.KategorijeLang);
    try {
        if (osvjezi.isOpen()) osvjezi.refresh();
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        g.upozorenje(e.message());
    }
}

}  // namespace

void poveziGPTKategorija(ui::Kontekst& g, QWidget* forma)
{
    g.kreirajDataModule();
    // With GPT at 2 and PrikaziGPT still 0 this is false, and the buttons wait for Ctrl+F12.
    const bool ukljuceni = parametarGPT(g) == 1 || g.session().PrikaziGPT == 1;
    QList<QPointer<QAbstractButton>> otkljucavanje;
    for (const GumbGPTKategorije& b : gumbiGPTKategorija()) {
        auto* gumb = forma->findChild<QAbstractButton*>(QString::fromLatin1(b.ime));
        if (!gumb) continue;
        gumb->setEnabled(ukljuceni);
        // The table entry is copied into the handler, while g is held by reference and must
        // outlive the form.
        QObject::connect(gumb, &QAbstractButton::clicked, forma, [&g, b, forma] { pitaj(g, b, forma); });
        if (b.ctrlF12) otkljucavanje << gumb;
    }
    auto* ctrlF12 = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), forma);
    ctrlF12->setObjectName(u"GPTCtrlF12"_qs);
    ctrlF12->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(ctrlF12, &QShortcut::activated, forma, [&g, otkljucavanje] {
        if (parametarGPT(g) != 2) return;
        for (const QPointer<QAbstractButton>& b : otkljucavanje)
            if (b) b->setEnabled(true);
        g.session().PrikaziGPT = 1;
    });
}

}  // namespace taxonomy
