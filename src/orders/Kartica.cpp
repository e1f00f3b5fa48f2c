/*
 * Shows one order as a dialog card, lets the user edit it and runs its commands: delivery,
 * cancelling, mail, printing, export and invoice upload. The constructor loads the head and the
 * lines, builds the widgets bound to them, then applies the rules and fills in the amounts. Edits
 * stay pending in three datasets that live in the context's data modules and are shared with
 * whoever else uses them, so closing or destroying the card cancels what is unsaved. Delivery and
 * cancelling first save the pending edits, then act on the database, reread the row and work out
 * again what may be changed. The table of lines has its own model, which colours the rows and
 * accepts two kinds of ticks.
 */
#include "orders/Kartica.h"

#include "common/Text.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "data/Narudzbe.h"
#include "data/Pravila.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Errors.h"
#include "net/Ftp.h"
#include "orders/Dokumenti.h"
#include "orders/StatusNarudzbe.h"
#include "ui/Gumb.h"
#include "ui/Kontekst.h"
#include "ui/Pokusaj.h"
#include "ui/Vezani.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace orders {

namespace kartica {

const QString kRed = u"\n\r"_qs;   // two lines of a message
// Table names that spremiSkup checks a dataset against before posting. The customer's dataset is
// checked against OrderHead too, because its fields belong to the same order row as the head's.
const QString kOrderHead = u"OrderHead"_qs;
const QString kOrderItem = u"OrderItem"_qs;
// Used both by the model's background for the focused line and by the table's highlight palette.
// The two have to match, or the line would change colour with the selection.
const QColor kBojaTekuceg(0x31, 0x6A, 0xC5);
const QColor kCrvena(0xFF, 0x00, 0x00);
const QColor kZelena(0x00, 0x80, 0x00);

// The SQL-wait cursor while a command works, put back however it ends.
struct Cekanje {
    ui::Kontekst& g;
    // The guard's scope matters: callers put it in an inner block that ends before a result
    // message is shown, so the user doesn't face a message under the wait cursor.
    explicit Cekanje(ui::Kontekst& k) : g(k) { g.cekanje(true); }
    ~Cekanje() { g.cekanje(false); }
};

// A value that gives no valid date yields an empty string, so an unset date shows as a blank
// field. For 5 March 2024 at 14:07 the result is "05.03.2024. 14:07" with the time and
// "05.03.2024." without it.
QString datum(const QVariant& v, bool sVremenom)
{
    const QDateTime t = data::datumVrijeme(v);
    if (!t.isValid()) return {};
    return t.toString(sVremenom ? u"dd.MM.yyyy. HH:mm"_qs : u"dd.MM.yyyy."_qs);
}

// A field of the row shown as text; a click runs `klik` when one is given.
class VTekst : public QLabel, public ui::Vezano {
public:
    using Oblik = std::function<QString(const QVariant&)>;
    // Without an `oblik` a null shows as empty text and anything else through toString(). With
    // one, nulls are passed to it as well, so it has to cope with them; the amount fields turn a
    // null into a formatted zero this way.
    explicit VTekst(Oblik oblik = {}) : m_oblik(std::move(oblik))
    {
        // QLabel would otherwise guess the format, and a name or address containing tags would be
        // drawn as rich text instead of as typed.
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::NoTextInteraction);
    }
    QWidget* widget() override { return this; }
    void prikazi(const QVariant& v) override { setText(m_oblik ? m_oblik(v) : (v.isNull() ? QString() : v.toString())); }
    // A label can't be edited, so the request has nothing to change.
    void samoCitanje(bool) override {}

    // Turns the text into a link: the handler is stored and the hand cursor and underline are set.
    // Nothing undoes the look later; a second call just replaces the handler.
    void postaviKlik(std::function<void()> klik)
    {
        m_klik = std::move(klik);
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        // The release must still be over the label, so pressing and then dragging away cancels the
        // click, as on a button. A label turned off with setEnabled(false), such as the customer
        // id, ignores the click though it may have a handler.
        if (m_klik && isEnabled() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) m_klik();
    }

private:
    Oblik m_oblik;
    std::function<void()> m_klik;
};

// A label and its field in the next row of a grid.
void redak(QGridLayout* l, const QString& naslov, QWidget* w, int stupac = 0)
{
    // Read once, because adding the label already makes rowCount() grow and the field would land
    // one row lower. An empty QGridLayout reports one row, so the first pair goes to row 1 and row
    // 0 stays empty with no height.
    const int r = l->rowCount();
    l->addWidget(new QLabel(naslov), r, stupac);
    l->addWidget(w, r, stupac + 1);
}

// The button doesn't take ownership of the menu; callers create the menu with the card as its
// parent. InstantPopup opens it on a plain click, since the button has no action of its own.
QToolButton* izbornik(const QString& tekst, const QString& ime, QMenu* menu)
{
    auto* b = new QToolButton;
    b->setText(tekst);
    b->setObjectName(ime);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMenu(menu);
    return b;
}

// Fields shown by the lines table, left to right. The view finds the Artikl and Sifra columns by
// name in this list, so the order can change without touching the width code.
const QStringList kStupci = {u"Sifra"_qs,   u"NapomenaIkona"_qs, u"Artikl"_qs,  u"OpcijeNaziv"_qs,
                             u"Price"_qs,   u"Kolicina"_qs,      u"Popust"_qs,  u"Delivered"_qs,
                             u"Download"_qs, u"Gift"_qs,         u"Ukupno"_qs};

// Fields drawn as a tick instead of text. Being listed here does not make a field editable: that
// is decided by uredivo(), which leaves Download out.
bool kvacica(const QString& polje)
{
    return polje == u"Delivered"_qs || polje == u"Download"_qs || polje == u"Gift"_qs;
}

}  // namespace kartica


// The lines of the card: only "Isporučeno" (while the order's state allows it) and Gift can be
// changed; downloadable lines that are off in red, gifts in green, the focused line in white on
// blue.
class StavkeKarticeModel : public db::DatasetModel {
public:
    explicit StavkeKarticeModel(db::Dataset* ds, QObject* parent) : db::DatasetModel(ds, parent)
    {
        setVisibleFields(kartica::kStupci);
        setCaption(u"Sifra"_qs, u"Šifra"_qs);
        setCaption(u"NapomenaIkona"_qs, QString());
        setCaption(u"OpcijeNaziv"_qs, u"Opcije"_qs);
        setCaption(u"Price"_qs, u"Cijena"_qs);
        setCaption(u"Kolicina"_qs, u"Količina"_qs);
        setCaption(u"Delivered"_qs, u"Isporučeno"_qs);
        // The focused line is drawn in its own colours: the old one and the new one change.
        connect(ds, &db::Dataset::currentChanged, this, [this](int row) {
            // The old row must be repainted as well as the new one, or two lines would look
            // focused. The range check skips the initial -1 and an old row that no longer exists
            // after the set was reloaded with fewer lines.
            for (int r : {m_tekuci, row})
                if (r >= 0 && r < rowCount()) emit dataChanged(index(r, 0), index(r, columnCount() - 1));
            m_tekuci = row;
        });
    }

    // Set by primijeniPravila() from the order's state and read by uredivo(). Changing it sends no
    // signal, so whoever sets it must also have the view repainted.
    bool isporucenoUredivo = true;

    // Answers the view from the dataset row by row, adding the card's formatting to the base
    // model. The check for a closed dataset comes first, and boja() relies on it because it
    // dereferences the dataset without looking.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !dataset() || !dataset()->isOpen()) return {};
        const db::Dataset& d = *dataset();
        const QString polje = fieldAt(index.column());
        const int r = index.row();
        switch (role) {
        case Qt::DisplayRole:
            // Ticks and the note icon are drawn through their own roles; text here would put a raw
            // 0 or 1 beside the tick.
            if (kartica::kvacica(polje) || polje == u"NapomenaIkona"_qs) return {};
            if (polje == u"Price"_qs || polje == u"Ukupno"_qs) {
                // A null amount stays blank instead of becoming a zero. Under a Croatian locale
                // 1234.5 is shown as "1.234,50"; the sort of fixed decimals used here keeps the
                // amounts aligned on the right.
                const QVariant v = d.valueAt(r, polje);
                return v.isNull() ? QVariant() : QVariant(QLocale().toString(v.toDouble(), 'f', 2));
            }
            if (polje == u"Kolicina"_qs || polje == u"Popust"_qs) {
                // No fixed number of decimals for quantities and discounts: 2 is shown as "2" and
                // 2.5 as "2,5" under a Croatian locale.
                const QVariant v = d.valueAt(r, polje);
                return v.isNull() ? QVariant() : QVariant(QLocale().toString(v.toDouble()));
            }
            return db::DatasetModel::data(index, role);
        case Qt::EditRole: return db::DatasetModel::data(index, role);
        case Qt::CheckStateRole:
            if (!kartica::kvacica(polje)) return {};
            // Just the value 1 counts as ticked; null, text that is no number and other numbers
            // show as an empty box. setData() writes 1 or 0 to match.
            return d.valueAt(r, polje).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        case Qt::DecorationRole:
            // The icon's column has no text of its own; it looks at the Napomena field of the same
            // row. A note of spaces alone counts as no note, and a dataset without that field
            // shows no icons.
            if (polje != u"NapomenaIkona"_qs || !d.hasField(u"Napomena"_qs)) return {};
            if (d.valueAt(r, u"Napomena"_qs).toString().trimmed().isEmpty()) return {};
            return QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView);
        case Qt::TextAlignmentRole:
            if (polje == u"Price"_qs || polje == u"Ukupno"_qs || polje == u"Kolicina"_qs || polje == u"Popust"_qs)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Qt::BackgroundRole:
            // The background follows the dataset's current record and not the view's selection, so
            // the focused line stays marked even when nothing is selected.
            if (r == d.recNo()) return kartica::kBojaTekuceg;
            return {};
        case Qt::ForegroundRole: return boja(r);
        default: return {};
        }
    }

    // The colour of a line's text; invalid: the grid's own.
    QColor boja(int r) const
    {
        // The order of the tests sets the priority: focused line, then gift, then inactive
        // download. A line with Gift 1, Active 0 and Download 1 is therefore green, and white
        // while it is focused.
        const db::Dataset& d = *dataset();
        if (r == d.recNo()) return QColor(Qt::white);
        if (d.valueAt(r, u"Gift"_qs).toInt() == 1) return kartica::kZelena;
        if (d.valueAt(r, u"Active"_qs).toInt() == 0 && d.valueAt(r, u"Download"_qs).toInt() == 1) return kartica::kCrvena;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Without this flag the tick is still drawn but a click on it does nothing. ItemIsEditable
        // is left out on purpose of the ticks: no column opens a text editor.
        if (uredivo(fieldAt(index.column()))) f |= Qt::ItemIsUserCheckable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Ticks are the one kind of change accepted. The field is then checked again with
        // uredivo(), so a caller that ignores flags() can't write to a locked column.
        if (!index.isValid() || role != Qt::CheckStateRole || !dataset()) return false;
        const QString polje = fieldAt(index.column());
        if (!uredivo(polje)) return false;
        try {
            // set() writes to the current record, so the dataset has to be moved to the clicked
            // row first; otherwise the tick would change the line that had the focus before. The
            // new value stays pending until the lines are saved.
            dataset()->moveTo(index.row());
            dataset()->set(polje, value.toInt() == Qt::Checked ? 1 : 0);
            return true;
        } catch (const db::Abort&) {
        } catch (const db::DbError& e) {
            // The card shows this text as a warning. An Abort, in contrast, ends in the same
            // `false` with no message from here.
            emit editFailed(e.message());
        }
        return false;
    }

    // The single place that decides what can be ticked, shared by flags() and setData() so that
    // the two agree. Gift depends just on the dataset being writable; Delivered also needs the
    // order's state to allow it.
    bool uredivo(const QString& polje) const
    {
        if (!dataset() || dataset()->isReadOnly()) return false;
        return polje == u"Gift"_qs || (polje == u"Delivered"_qs && isporucenoUredivo);
    }

private:
    // The row last painted as focused, -1 until the first move. It is needed because the signal
    // brings only the new row.
    int m_tekuci = -1;
};

// ---------------------------------------------------------------- the card

TFNarudzbaKartica::IzborDatoteke& TFNarudzbaKartica::izborRacuna()
{
    // One function object for the whole process, handed out by reference, so assigning to it
    // replaces the file dialog for every card. A replacement must keep the contract that an empty
    // string means nothing was chosen.
    static IzborDatoteke izbor = [](QWidget* roditelj, const QString& filter) {
        QFileDialog d(roditelj, u"Račun"_qs, QString(), filter);
        d.setFileMode(QFileDialog::ExistingFile);
        d.setDefaultSuffix(u"pdf"_qs);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    };
    return izbor;
}

QString TFNarudzbaKartica::novac(double iznos)
{
    return common::Novac(iznos);
}

TFNarudzbaKartica::TFNarudzbaKartica(ui::Kontekst& g, const ui::Prava& prava, const QVariant& id, QWidget* parent)
    : QDialog(parent ? parent : g.prozor()), m_g(g), m_prava(prava), m_id(id)
{
    setObjectName(u"FNarudzbaKartica"_qs);
    // Must come before the first use of glava(), linije() or kupac(): these dereference the data
    // modules without a check.
    g.kreirajDataModule();
    {
        kartica::Cekanje c(m_g);
        ui::pokusaj(m_g, [this] {
            data::otvori(*m_g.podaci()->OrderStatus);
            // The datasets are shared and may still hold the previous order, so they are closed
            // before the new key is set. The head is opened before the lines. The customer's set
            // stays closed until its tab is shown. The result of pokusaj is not looked at: the
            // card is built even if opening failed, which is why later methods keep checking
            // isOpen() and isEmpty().
            kupac().close();
            linije().close();
            glava().close();
            glava().setParam(u"Id"_qs, m_id);
            glava().open();
            linije().open();
        });
    }
    // Has to run before primijeniPravila() and prikaziIznose(), which use the widgets and the
    // lines model created here.
    izgradi();
    setWindowTitle(glava().isOpen() && !glava().isEmpty()
                       ? glava().value(u"id"_qs).toString() + u" : "_qs + glava().value(u"PuniNaziv"_qs).toString()
                       : m_id.toString());
    primijeniPravila();
    prikaziIznose();
}

TFNarudzbaKartica::~TFNarudzbaKartica()
{
    // A card freed without being closed leaves nothing pending either.
    if (!m_g.podaci() || !m_g.podaci2()) return;
    // done() has already cancelled these when the card was closed normally. The modules are tested
    // first because the accessors can't be called once they are gone.
    for (db::Dataset* d : {&glava(), &linije(), &kupac()})
        if (d->isOpen() && d->isEditing()) d->cancel();
}

// These return the shared datasets themselves, not copies: moving, closing or editing here is seen
// by everything else bound to them.
db::Dataset& TFNarudzbaKartica::glava() const { return *m_g.podaci()->OrderHead; }
db::Dataset& TFNarudzbaKartica::linije() const { return *m_g.podaci()->OrderItem; }
db::Dataset& TFNarudzbaKartica::kupac() const { return *m_g.podaci2()->NarudzbaHead; }

// Copies the current row into a map of field name to value, which the mail, address and web
// functions take. With no open order the map is empty.
QVariantMap TFNarudzbaKartica::red() const
{
    QVariantMap r;
    const db::Dataset& d = glava();
    if (!d.isOpen() || d.isEmpty()) return r;
    for (const QString& f : d.fieldNames()) r.insert(f, d.value(f));
    return r;
}

void TFNarudzbaKartica::izgradi()
{
    const data::Poruka poruka = [this](const QString& t) { m_g.upozorenje(t); };
    // One binder for each dataset. A widget handed to a binder is tied to a field by name and
    // given back, so it can go straight into a layout; picking the wrong binder would tie it to
    // another dataset's field of the same name, such as Email or Napomena.
    m_vezeGlave = new ui::Veze(glava(), poruka, this);
    m_vezeLinije = new ui::Veze(linije(), poruka, this);
    m_vezeKupca = new ui::Veze(kupac(), poruka, this);
    ui::Veze& vg = *m_vezeGlave;
    const auto tekst = [&vg](const QString& polje, kartica::VTekst::Oblik oblik = {}) {
        auto* w = vg.veza(new kartica::VTekst(std::move(oblik)), polje);
        // The name is derived from the field, for instance "cxPuniNaziv" for PuniNaziv.
        w->setObjectName(u"cx"_qs + polje);
        return w;
    };
    const auto sVremenom = [](const QVariant& v) { return kartica::datum(v, true); };

    auto* glavni = new QVBoxLayout(this);
    cxStranice = new QTabWidget;
    cxStranice->setObjectName(u"cxStranice"_qs);
    glavni->addWidget(cxStranice);

    // --- order and delivery
    TabInfo = new QWidget;
    TabInfo->setObjectName(u"TabInfo"_qs);
    auto* info = new QGridLayout(TabInfo);
    kartica::redak(info, u"Korisnik:"_qs, tekst(u"PuniNaziv"_qs));
    kartica::redak(info, u"Mjesto:"_qs, tekst(u"Mjesto"_qs));
    kartica::redak(info, u"Pošta:"_qs, tekst(u"Posta"_qs));
    kartica::redak(info, u"Telefon:"_qs, tekst(u"Tel"_qs));
    auto* email = tekst(u"Email"_qs);
    email->postaviKlik([this] { pisiMail(); });
    cxEmail = email;
    kartica::redak(info, u"Email:"_qs, email);
    kartica::redak(info, u"Adresa:"_qs, tekst(u"Adresa"_qs));
    cxKorisnikId = tekst(u"KorisnikId"_qs);
    // The customer card comes with the customers' screens: until then the link does nothing.
    cxKorisnikId->setEnabled(false);
    kartica::redak(info, u"Id korisnika:"_qs, cxKorisnikId);

    cxStatus = vg.veza(new ui::VLookupCombo(*m_g.podaci()->OrderStatus, u"id"_qs, u"Naziv"_qs), u"Status"_qs);
    cxStatus->setObjectName(u"cxStatus"_qs);
    // The combo sits in a wrapper so that the rules can lock it by disabling the parent and leave
    // the combo's own state alone. The "..." button next to it is outside the wrapper and stays
    // usable when the status is locked.
    m_statusOkvir = new QWidget;
    m_statusOkvir->setObjectName(u"StatusOkvir"_qs);
    auto* okvirL = new QHBoxLayout(m_statusOkvir);
    okvirL->setContentsMargins(0, 0, 0, 0);
    okvirL->addWidget(cxStatus);
    auto* statusRed = new QWidget;
    auto* statusL = new QHBoxLayout(statusRed);
    statusL->setContentsMargins(0, 0, 0, 0);
    statusL->addWidget(m_statusOkvir, 1);
    cxStatusUredi = new QToolButton;
    cxStatusUredi->setObjectName(u"cxStatusUredi"_qs);
    cxStatusUredi->setText(u"..."_qs);
    statusL->addWidget(cxStatusUredi);
    cxStatusMail = new QToolButton;
    cxStatusMail->setObjectName(u"cxStatusMail"_qs);
    cxStatusMail->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    cxStatusMail->setToolTip(u"Obavijesti kupca o statusu narudžbe"_qs);
    statusL->addWidget(cxStatusMail);
    kartica::redak(info, u"Status narudžbe:"_qs, statusRed);

    auto* stanje = new QWidget;
    auto* stanjeL = new QGridLayout(stanje);
    stanjeL->setContentsMargins(0, 0, 0, 0);
    cxDostavljeno = new QPushButton(u"Označi kao dostavljeno"_qs);
    cxDostavljeno->setObjectName(u"cxDostavljeno"_qs);
    // Push buttons in a QDialog react to Enter by default. Without this, pressing Enter in a field
    // could start marking the order as delivered.
    cxDostavljeno->setAutoDefault(false);
    cxOtkazi = new QPushButton(u"Otkaži narudžbu"_qs);
    cxOtkazi->setObjectName(u"cxOtkazi"_qs);
    cxOtkazi->setAutoDefault(false);
    stanjeL->addWidget(cxDostavljeno, 0, 0);
    stanjeL->addWidget(cxOtkazi, 0, 1);
    stanjeL->addWidget(tekst(u"ShippedDate"_qs, sVremenom), 1, 0);
    stanjeL->addWidget(tekst(u"CanceledDate"_qs, sVremenom), 1, 1);
    info->addWidget(stanje, info->rowCount(), 1);

    // These labels aren't bound to a field because their text is put together from several;
    // prikaziIznose() fills them.
    const auto iznos = [](const QString& ime) {
        auto* l = new QLabel;
        l->setObjectName(ime);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    cxDostava = iznos(u"cxDostava"_qs);
    cxOpcija = iznos(u"cxOpcija"_qs);
    cxPlacanje = iznos(u"cxPlacanje"_qs);
    cxBon = iznos(u"cxBon"_qs);
    cxLoyalty = iznos(u"cxLoyalty"_qs);
    kartica::redak(info, u"Dostava:"_qs, cxDostava);
    kartica::redak(info, u"Opcija narudžbe:"_qs, cxOpcija);
    kartica::redak(info, u"Vrsta plaćanja:"_qs, cxPlacanje);
    kartica::redak(info, u"Datum narudžbe:"_qs, tekst(u"Datum"_qs, sVremenom));
    kartica::redak(info, u"Sveukupno:"_qs, tekst(u"SveUkupno"_qs, [](const QVariant& v) { return novac(v.toDouble()); }));
    cxNaruceno = vg.veza(new ui::VCheckBox(u"Narudžba je naručena"_qs), u"naruceno"_qs);
    cxNaruceno->setObjectName(u"cxNaruceno"_qs);
    info->addWidget(cxNaruceno, info->rowCount(), 1);
    kartica::redak(info, u"Popust bon:"_qs, cxBon);
    kartica::redak(info, u"Loyalty card:"_qs, cxLoyalty);
    kartica::redak(info, u"Dodatna naknada:"_qs, tekst(u"DodatnaNaknada"_qs, [](const QVariant& v) { return novac(v.toDouble()); }));
    auto* poslan = tekst(u"EmailSendDate"_qs, sVremenom);
    poslan->postaviKlik([this] { pisiMail(); });
    cxEmailPoslan = poslan;
    kartica::redak(info, u"Email poslan:"_qs, poslan);
    info->setColumnStretch(1, 1);
    // The row after the last one takes the spare height, which keeps the fields packed at the top.
    info->setRowStretch(info->rowCount(), 1);
    cxStranice->addTab(TabInfo, u"  Informacije o narudžbi i dostavi  "_qs);

    // --- invoice and carrier
    TabFaktura = new QWidget;
    TabFaktura->setObjectName(u"TabFaktura"_qs);
    auto* fak = new QGridLayout(TabFaktura);
    // The invoice fields use the head's binder, so they are saved together with the order by
    // cxSpremi and not by a button of their own.
    cxInvoice = vg.veza(new ui::VLineEdit, u"Invoice"_qs);
    cxInvoice->setObjectName(u"cxInvoice"_qs);
    kartica::redak(fak, u"Faktura:"_qs, cxInvoice);
    kartica::redak(fak, u"Datum fakture:"_qs, vg.veza(new ui::VDateEdit, u"InvoiceDate"_qs));
    kartica::redak(fak, u"Dostavljač:"_qs, vg.veza(new ui::VLineEdit, u"Carrier"_qs));
    kartica::redak(fak, u"Broj pošiljke:"_qs, vg.veza(new ui::VLineEdit, u"CarrierSlip"_qs));
    auto* biljeska = vg.veza(new ui::VMemo, u"CarrierNote"_qs);
    biljeska->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    kartica::redak(fak, u"Napomena:"_qs, biljeska);
    cxAccount = vg.veza(new ui::VLineEdit, u"Account"_qs);
    cxAccount->setObjectName(u"cxAccount"_qs);
    kartica::redak(fak, u"Račun:"_qs, cxAccount);
    cxPostaviRacun = new QPushButton(u"Postavi račun"_qs);
    cxPostaviRacun->setObjectName(u"cxPostaviRacun"_qs);
    cxPostaviRacun->setAutoDefault(false);
    fak->addWidget(cxPostaviRacun, fak->rowCount(), 1, Qt::AlignLeft);
    fak->setColumnStretch(1, 1);
    cxStranice->addTab(TabFaktura, u"  Faktura i dostava  "_qs);

    // --- the order's copy of the customer's addresses
    TabKupac = new QWidget;
    TabKupac->setObjectName(u"TabKupac"_qs);
    auto* kupacL = new QVBoxLayout(TabKupac);
    auto* adrese = new QHBoxLayout;
    ui::Veze& vk = *m_vezeKupca;
    // Builds one group of address fields bound to the customer's dataset. The "cxKupac" prefix
    // keeps the object names apart from those on the first tab: "cxKupacEmail" here, "cxEmail"
    // there.
    const auto polja = [&vk](const QString& naslov, const QList<QPair<QString, QString>>& p) {
        auto* box = new QGroupBox(naslov);
        auto* l = new QGridLayout(box);
        for (const auto& [oznaka, polje] : p) {
            auto* e = vk.veza(new ui::VLineEdit, polje);
            e->setObjectName(u"cxKupac"_qs + polje);
            kartica::redak(l, oznaka, e);
        }
        l->setRowStretch(l->rowCount(), 1);
        return box;
    };
    adrese->addWidget(polja(u"Adresa dostave računa:"_qs,
                            {{u"Ime:"_qs, u"Ime"_qs}, {u"Prezime:"_qs, u"Prezime"_qs}, {u"Mjesto:"_qs, u"Mjesto"_qs},
                             {u"Adresa:"_qs, u"Adresa"_qs}, {u"Pošta:"_qs, u"Posta"_qs}, {u"Telefon:"_qs, u"Tel"_qs},
                             {u"Tvrtka:"_qs, u"Tvrtka"_qs}, {u"OIB:"_qs, u"Maticni"_qs}, {u"Email:"_qs, u"Email"_qs}}));
    adrese->addWidget(polja(u"Adresa dostave:"_qs,
                            {{u"Ime:"_qs, u"DIme"_qs}, {u"Prezime:"_qs, u"DPrezime"_qs}, {u"Mjesto:"_qs, u"DMjesto"_qs},
                             {u"Adresa:"_qs, u"DAdresa"_qs}, {u"Pošta:"_qs, u"DPosta"_qs}, {u"Telefon:"_qs, u"DTel"_qs},
                             {u"Tvrtka:"_qs, u"DTvrtka"_qs}}));
    kupacL->addLayout(adrese);
    auto* kupacGumbi = new QHBoxLayout;
    kupacGumbi->addStretch();
    cxSpremiKupca = ui::gumb(u"Spremi"_qs, u"cxSpremiKupca"_qs, kupacGumbi);
    kupacL->addLayout(kupacGumbi);
    cxStranice->addTab(TabKupac, u"  Podaci o kupcu  "_qs);

    // --- lines and notes
    cxDonje = new QTabWidget;
    cxDonje->setObjectName(u"cxDonje"_qs);
    auto* pregled = new QWidget;
    auto* pregledL = new QVBoxLayout(pregled);
    item = new QTableView;
    item->setObjectName(u"item"_qs);
    m_stavke = new StavkeKarticeModel(&linije(), this);
    item->setModel(m_stavke);
    item->setSelectionBehavior(QAbstractItemView::SelectRows);
    item->setSelectionMode(QAbstractItemView::SingleSelection);
    // The row number in the view is used directly as the record number in the dataset. Sorting in
    // between would make a tick or a selection hit another line.
    item->setSortingEnabled(false);
    // Double clicks and keys open no editor. Ticks still work, because the delegate handles a
    // click on a check box without an edit trigger.
    item->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette pl = item->palette();
    // Set for the inactive group too, so the focused line keeps its colours when the table or the
    // window loses the focus.
    for (QPalette::ColorGroup grupa : {QPalette::Active, QPalette::Inactive}) {
        pl.setColor(grupa, QPalette::Highlight, kartica::kBojaTekuceg);
        pl.setColor(grupa, QPalette::HighlightedText, Qt::white);
    }
    item->setPalette(pl);
    item->horizontalHeader()->setSectionsMovable(false);
    item->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Must follow the call for the whole header, which would reset this column to Fixed again.
    item->horizontalHeader()->setSectionResizeMode(int(kartica::kStupci.indexOf(u"Artikl"_qs)), QHeaderView::Stretch);
    // Lowered before the widths are set, so a style with a wider minimum doesn't stretch the
    // narrow columns. The icon column has an empty caption: 0 + 16 gives 16, which the limit below
    // raises to 28.
    item->horizontalHeader()->setMinimumSectionSize(24);
    // Short columns for codes, icons, amounts and ticks: the article's name takes the rest.
    for (int c = 0; c < item->model()->columnCount(); ++c)
        if (c != int(kartica::kStupci.indexOf(u"Artikl"_qs)))
            item->horizontalHeader()->resizeSection(c, c == int(kartica::kStupci.indexOf(u"Sifra"_qs)) ? 80
                                                                                                    : std::max(28, item->fontMetrics().horizontalAdvance(item->model()->headerData(c, Qt::Horizontal).toString()) + 16));
    item->setWordWrap(false);
    item->verticalHeader()->setDefaultSectionSize(item->fontMetrics().height() + 6);
    item->verticalHeader()->hide();
    // A selection made in the table goes to the model here, and a move reported by the model comes
    // back through the next connection. Both are needed to keep the table and the fields of the
    // focused line on the same record.
    connect(item->selectionModel(), &QItemSelectionModel::currentRowChanged, m_stavke,
            [this](const QModelIndex& i) { m_stavke->setCurrentRow(i.row()); });
    connect(m_stavke, &db::DatasetModel::currentRowChanged, item, [this](int r) {
        // The comparison stops the two connections from calling each other in circles. A negative
        // row means no current line and leaves the selection as it is.
        if (r >= 0 && item->currentIndex().row() != r) item->selectRow(r);
    });
    connect(m_stavke, &db::DatasetModel::editFailed, this, [this](const QString& t) { m_g.upozorenje(t); });
    pregledL->addWidget(item, 1);
    cxPodnozje = new QLabel;
    cxPodnozje->setObjectName(u"cxPodnozje"_qs);
    cxPodnozje->setAlignment(Qt::AlignRight);
    pregledL->addWidget(cxPodnozje);
    // Adds up the whole set again on each change instead of tracking differences. Two lines of
    // 10.5 and 20 give "Stavki: 2    Ukupno: 30,50" under a Croatian locale; a closed dataset
    // gives zero lines and a zero total.
    const auto podnozje = [this] {
        const db::Dataset& d = linije();
        double zbroj = 0;
        const int n = d.isOpen() ? d.recordCount() : 0;
        for (int r = 0; r < n; ++r) zbroj += d.valueAt(r, u"Ukupno"_qs).toDouble();
        cxPodnozje->setText(u"Stavki: %1    Ukupno: %2"_qs.arg(n).arg(QLocale().toString(zbroj, 'f', 2)));
    };
    // The dataset outlives the card, so the label is given as the context object: the connection
    // ends with it, and no later change of the lines reaches a deleted label.
    connect(&linije(), &db::Dataset::modelReset, cxPodnozje, podnozje);
    connect(&linije(), &db::Dataset::rowChanged, cxPodnozje, podnozje);
    podnozje();

    // The download fields of the focused line.
    ui::Veze& vl = *m_vezeLinije;
    // Bound to the lines' dataset, so these fields change with the focused row, and edits in them
    // are saved along with the ticks of the table.
    auto* preuzimanje = new QGridLayout;
    auto* kod = vl.veza(new ui::VLineEdit, u"Code"_qs, true);
    kod->setObjectName(u"cxCode"_qs);
    preuzimanje->addWidget(new QLabel(u"Code:"_qs), 0, 0);
    preuzimanje->addWidget(kod, 0, 1);
    preuzimanje->addWidget(new QLabel(u"Vrijedi do:"_qs), 0, 2);
    preuzimanje->addWidget(vl.veza(new ui::VDateEdit, u"StopDate"_qs), 0, 3);
    preuzimanje->addWidget(vl.veza(new ui::VCheckBox(u"Active"_qs), u"Active"_qs), 0, 4);
    preuzimanje->addWidget(new QLabel(u"Broj dozvoljenog preuzimanja:"_qs), 1, 0);
    preuzimanje->addWidget(vl.veza(new ui::VNumberEdit(0), u"DownNum"_qs), 1, 1);
    preuzimanje->addWidget(new QLabel(u"Preuzeto do sada:"_qs), 1, 2);
    preuzimanje->addWidget(vl.veza(new ui::VNumberEdit(0), u"Preuzeto"_qs, true), 1, 3);
    preuzimanje->setColumnStretch(1, 1);
    pregledL->addLayout(preuzimanje);
    cxDonje->addTab(pregled, u"  Pregled artikla  "_qs);

    // The memo is itself the tab page. prikaziIznose() looks it up by this pointer to hide the tab
    // when the order has no note.
    TabNapomenaNarudzbe = vg.veza(new ui::VMemo, u"Napomena"_qs, true);
    TabNapomenaNarudzbe->setObjectName(u"TabNapomenaNarudzbe"_qs);
    cxDonje->addTab(TabNapomenaNarudzbe, u"  Napomena za narudžbu  "_qs);
    auto* napomenaLinije = vl.veza(new ui::VMemo, u"Napomena"_qs, true);
    napomenaLinije->setObjectName(u"cxNapomenaLinije"_qs);
    cxDonje->addTab(napomenaLinije, u"  Napomena  "_qs);
    glavni->addWidget(cxDonje, 1);

    // --- bottom bar
    auto* dno = new QHBoxLayout;
    cxZatvori = ui::gumb(u"Zatvori"_qs, u"cxZatvori"_qs, dno);
    cxSpremi = ui::gumb(u"Spremi"_qs, u"cxSpremi"_qs, dno);
    dno->addStretch();

    // Parented to the card, which frees it; the same goes for the other two menus.
    auto* exportMenu = new QMenu(this);
    exportMenu->setObjectName(u"MenuExport"_qs);
    cxExport = kartica::izbornik(u"Export"_qs, u"cxExport"_qs, exportMenu);
    dno->addWidget(cxExport);

    MenuMail = new QMenu(this);
    MenuMail->setObjectName(u"MenuMail"_qs);
    QMenu* narudzba = MenuMail->addMenu(u"Pošalji narudžbu korisniku"_qs);
    narudzba->setObjectName(u"MenuNarudzbaMail"_qs);
    MailPotvrda = narudzba->addAction(data::vrstaMaila(data::MailNarudzbe::Potvrda).naziv);
    MailOtkaz = narudzba->addAction(data::vrstaMaila(data::MailNarudzbe::Otkaz).naziv);
    MailNeplaceno = narudzba->addAction(data::vrstaMaila(data::MailNarudzbe::Neplaceno).naziv);
    MailKorisniku = MenuMail->addAction(u"Pošalji mail korisniku"_qs);
    MenuMail->addSeparator();
    cxMail = kartica::izbornik(u"Email"_qs, u"cxMail"_qs, MenuMail);
    dno->addWidget(cxMail);

    auto* ispisMenu = new QMenu(this);
    ispisMenu->setObjectName(u"MenuIspis"_qs);
    cxIspis = kartica::izbornik(u" Ispis "_qs, u"cxIspis"_qs, ispisMenu);
    dno->addWidget(cxIspis);

    cxWebIspis = new QToolButton;
    cxWebIspis->setObjectName(u"cxWebIspis"_qs);
    cxWebIspis->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    cxWebIspis->setToolTip(u"Narudžba za ispis na web stranici"_qs);
    dno->addWidget(cxWebIspis);
    glavni->addLayout(dno);

    // --- commands
    connect(cxZatvori, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxSpremi, &QPushButton::clicked, this, &TFNarudzbaKartica::spremi);
    connect(cxSpremiKupca, &QPushButton::clicked, this, &TFNarudzbaKartica::spremiKupca);
    connect(cxDostavljeno, &QPushButton::clicked, this, &TFNarudzbaKartica::oznaciDostavljeno);
    connect(cxOtkazi, &QPushButton::clicked, this, &TFNarudzbaKartica::otkazi);
    connect(cxStatusMail, &QToolButton::clicked, this, &TFNarudzbaKartica::obavijestiOStatusu);
    connect(cxPostaviRacun, &QPushButton::clicked, this, &TFNarudzbaKartica::postaviRacun);
    connect(cxStatusUredi, &QToolButton::clicked, this, [this] {
        TFNarudzbeStatus statusi(m_g, true, this);
        statusi.exec();
    });
    // The customer's data is loaded when its tab comes up, not when the card opens.
    connect(cxStranice, &QTabWidget::currentChanged, this, [this](int i) {
        if (cxStranice->widget(i) == TabKupac) otvoriKupca();
    });

    // Evaluated just before the menu opens, because the order's state can change while the card is
    // shown.
    connect(MenuMail, &QMenu::aboutToShow, this, &TFNarudzbaKartica::osvjeziMailIzbornik);
    connect(MailPotvrda, &QAction::triggered, this, [this] { posaljiMail(int(data::MailNarudzbe::Potvrda)); });
    connect(MailOtkaz, &QAction::triggered, this, [this] { posaljiMail(int(data::MailNarudzbe::Otkaz)); });
    connect(MailNeplaceno, &QAction::triggered, this, [this] { posaljiMail(int(data::MailNarudzbe::Neplaceno)); });
    connect(MailKorisniku, &QAction::triggered, this, &TFNarudzbaKartica::pisiMail);

    // Adds a menu item whose work runs inside pokusaj, so the document commands share one way of
    // handling errors. The function is moved into the connection and lives as long as that does.
    const auto dokument = [this](QMenu* m, const QString& naziv, std::function<void()> posao) {
        QAction* a = m->addAction(naziv);
        connect(a, &QAction::triggered, this, [this, posao = std::move(posao)] { ui::pokusaj(m_g, posao); });
        return a;
    };
    dokument(ispisMenu, u"Ispiši narudžbu"_qs, [this] { ispisiNarudzbu(m_g, m_id); });
    dokument(ispisMenu, u"Ispiši adresu dostave"_qs, [this] { ispisiAdresuDostave(m_g, m_id); });
    dokument(ispisMenu, u"Kopiraj adresu u međuspremnik"_qs, [this] {
        QGuiApplication::clipboard()->setText(data::adresaKupca(red()));
        m_g.obavijest(u"Adresa je kopirana u međuspremnik!"_qs);
    });
    dokument(exportMenu, u"Export narudžbe u PDF"_qs, [this] { izveziPdf(m_g, m_id); });
    dokument(exportMenu, u"Export narudžbe u XML"_qs, [this] { izveziXml(m_g, m_id); });
    dokument(exportMenu, u"Export Web narudžbe u PDF"_qs, [this] { webPdf(m_g, red()); });
    connect(cxWebIspis, &QToolButton::clicked, this, [this] { ui::pokusaj(m_g, [this] { ispisNaWebu(m_g, red()); }); });

    // The amounts built of several fields follow the row.
    connect(&glava(), &db::Dataset::rowChanged, this, &TFNarudzbaKartica::prikaziIznose);
    connect(&glava(), &db::Dataset::modelReset, this, &TFNarudzbaKartica::prikaziIznose);
    connect(&glava(), &db::Dataset::currentChanged, this, &TFNarudzbaKartica::prikaziIznose);

    // Buttons that write, or that save before doing their work, are turned off without the right
    // to edit; cxStatusMail is among them because it saves the head first. primijeniPravila() sets
    // cxOtkazi again later, so it has to repeat the test of this right.
    if (m_prava.Izmjeni == 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{cxSpremi, cxSpremiKupca, cxDostavljeno, cxOtkazi, cxPostaviRacun, cxStatusMail})
            w->setEnabled(false);
    }
    resize(900, 760);
}

void TFNarudzbaKartica::prikaziIznose()
{
    const db::Dataset& d = glava();
    // A closed or empty dataset and an absent field all give a null value, which then reads as
    // zero or as empty text. The labels can therefore be refreshed at any moment, even while the
    // dataset is being reopened.
    const auto v = [&d](const char* polje) {
        const QString f = QString::fromLatin1(polje);
        return d.isOpen() && !d.isEmpty() && d.hasField(f) ? d.value(f) : QVariant();
    };
    const auto par = [&](const char* iznos, const char* naziv) {
        return novac(v(iznos).toDouble()) + u"  "_qs + v(naziv).toString();
    };
    cxDostava->setText(par("Dostava", "DostavaNaziv"));
    cxOpcija->setText(par("Opcija", "OpcijaNaziv"));
    cxBon->setText(par("Bon", "BonCode"));
    cxLoyalty->setText(par("LoyaltyCardIznos", "LoyaltyCard"));
    // The payment discount is a percentage of Ukupno, shown as a negative amount: 200 with
    // PlacanjePopust 5 gives -(200 * 5 / 100) = -10.
    const double popust = -(v("Ukupno").toDouble() * v("PlacanjePopust").toDouble() / 100);
    cxPlacanje->setText(novac(popust) + u"  "_qs + v("PlacanjeNaziv").toString());
    // The index is looked up by the page each time, so the tabs can be rearranged. A note of
    // blanks alone hides the tab.
    const int napomena = cxDonje->indexOf(TabNapomenaNarudzbe);
    cxDonje->setTabVisible(napomena, !v("Napomena").toString().trimmed().isEmpty());
}

// Works out from the order's current row what may still be changed. It has to be called again
// after anything that changes the order's state, as the delivery and cancel commands do on each
// path after their reread.
void TFNarudzbaKartica::primijeniPravila()
{
    const bool promjena = data::polje(*m_g.podaci()->Parametri, u"OrderStatusChange"_qs).toInt() == 1;
    const data::DozvoleNarudzbe dz = data::dozvoleNarudzbe(data::stanjeIzSkupa(glava()), promjena);
    // Three conditions together: the state allows it, the status was not locked on this card, and
    // the user may edit. Disabling the wrapper disables the combo in it.
    m_statusOkvir->setEnabled(dz.statusKartice && !m_statusZakljucan && m_prava.Izmjeni != 0);
    m_stavke->isporucenoUredivo = dz.statusKartice;
    cxOtkazi->setEnabled(dz.otkazKartice && m_prava.Izmjeni != 0);
    // Needed because the line above sets a plain member of the model, which tells the view
    // nothing.
    item->viewport()->update();
}

bool TFNarudzbaKartica::statusOmogucen() const
{
    // Also false when a parent is disabled, so it reflects the wrapper's lock and the whole card
    // being disabled during an upload.
    return cxStatus->isEnabled();
}

// Used after a successful delivery or cancellation. Nothing here clears the flag, so the status
// stays locked for the life of the card whatever the rules would say.
void TFNarudzbaKartica::zakljucajStatus()
{
    m_statusZakljucan = true;
    primijeniPravila();
}

void TFNarudzbaKartica::osvjeziMailIzbornik()
{
    const data::StanjeNarudzbe s = data::stanjeIzSkupa(glava());
    // An item once disabled stays so while the card is open.
    const QList<QPair<QAction*, data::MailNarudzbe>> stavke = {{MailPotvrda, data::MailNarudzbe::Potvrda},
                                                               {MailOtkaz, data::MailNarudzbe::Otkaz},
                                                               {MailNeplaceno, data::MailNarudzbe::Neplaceno}};
    for (const auto& [a, vrsta] : stavke)
        if (!data::mailDozvoljen(vrsta, s)) a->setEnabled(false);
}

void TFNarudzbaKartica::posaljiMail(int vrsta)
{
    const auto v = static_cast<data::MailNarudzbe>(vrsta);
    bool ok = false;
    {
        kartica::Cekanje c(m_g);
        // The result is kept in `ok` and the message shown after the block, once the normal cursor
        // is back. On failure no success message follows.
        ok = ui::pokusaj(m_g, [&] { data::posaljiMailNarudzbe(m_g.podaci()->Baza, red(), v); });
    }
    if (ok) m_g.obavijest(data::vrstaMaila(v).poruka);
}

void TFNarudzbaKartica::pisiMail()
{
    // An order without a row or with a blank address ends quietly. This is also the handler behind
    // the sent date and the menu item, so the check belongs here and not in the links.
    const QString email = glava().isOpen() && !glava().isEmpty() ? glava().value(u"Email"_qs).toString().trimmed() : QString();
    if (email.isEmpty()) return;
    if (!QDesktopServices::openUrl(QUrl(u"mailto:"_qs + email)))
        m_g.upozorenje(u"Program za e-poštu nije otvoren za adresu "_qs + email + u"."_qs);
}

// Saves one dataset and returns whether the caller may go on. Nothing pending counts as success.
// It returns false in two different cases: after an error the edits stay pending and can be saved
// again, while after another user's change they are dropped and the row is reread.
bool TFNarudzbaKartica::spremiSkup(db::Dataset& ds, const QString& tablica)
{
    if (!ds.isOpen() || !ds.isEditing()) return true;
    QStringList tudje;
    {
        kartica::Cekanje c(m_g);
        const bool ok = ui::pokusaj(m_g, [&] {
            // The comparison with the database comes before the post and inside the same attempt:
            // if it fails, or finds a foreign change, nothing is written.
            tudje = data::promijenjenoUMedjuvremenu(m_g.podaci()->Baza, ds, tablica);
            if (tudje.isEmpty()) db::Dataset::postAll({&ds});
        });
        if (!ok) return false;
    }
    // The row as the database holds it now: after a post what it filled in, after someone
    // else's change that change.
    if (!tudje.isEmpty()) {
        m_g.upozorenje(data::porukaPromjene(tudje));
        ds.cancel();
    }
    // Runs after a post as well as after a cancel, and must follow the cancel so that no edit is
    // pending when the row is read. A failure here doesn't change the return value, since the save
    // itself is already decided.
    ui::pokusaj(m_g, [&] {
        if (&ds == &kupac()) ds.refresh();
        else ds.refreshRecord();
    });
    // With even one foreign change the result is false, so spremi() leaves the card open and the
    // delivery and cancel commands stop before touching the order.
    return tudje.isEmpty();
}

bool TFNarudzbaKartica::spremiNarudzbu()
{
    // Comes first because spremiSkup() skips a dataset that isn't being edited; a value still
    // sitting in a widget has to reach its dataset before that test.
    ui::potvrdiSve(this);
    // The head goes first and the lines are tried only if it succeeded. These are two separate
    // posts, so a head that was saved stays saved when the lines fail.
    return spremiSkup(glava(), kartica::kOrderHead) && spremiSkup(linije(), kartica::kOrderItem);
}

void TFNarudzbaKartica::spremi()
{
    if (!spremiNarudzbu()) return;
    // The customer's fields are saved after the order, and the head is reread because both
    // datasets show the same OrderHead row. Any failure before that returns early, leaving the
    // card open with the message on screen.
    if (kupac().isOpen() && kupac().isEditing()) {
        if (!spremiSkup(kupac(), kartica::kOrderHead)) return;
        ui::pokusaj(m_g, [this] { glava().refreshRecord(); });
    }
    accept();
}

void TFNarudzbaKartica::spremiKupca()
{
    // Limited to this tab's widgets: the order's own fields are confirmed by spremiNarudzbu().
    ui::potvrdiSve(TabKupac);
    if (!spremiSkup(kupac(), kartica::kOrderHead)) return;
    ui::pokusaj(m_g, [this] { glava().refreshRecord(); });
}

void TFNarudzbaKartica::otvoriKupca()
{
    // What is being typed in the customer's fields stays until it is saved or the card closes.
    if (kupac().isOpen() && kupac().isEditing()) return;
    // Each visit to the tab loads the row afresh, so it shows what was saved elsewhere on the
    // card. The set is closed before its key is changed. If the head could not be opened, the id
    // the card was created with is used.
    kartica::Cekanje c(m_g);
    ui::pokusaj(m_g, [this] {
        kupac().close();
        kupac().setParam(u"Id"_qs, glava().isOpen() && !glava().isEmpty() ? glava().value(u"id"_qs) : m_id);
        kupac().open();
    });
}

void TFNarudzbaKartica::oznaciDostavljeno()
{
    // The state is checked before asking, so an order already closed ends without a question.
    if (!glava().isOpen() || glava().isEmpty() || !data::stanjeIzSkupa(glava()).otvorena()) return;
    if (!m_g.pitanje(u"Oprez! Želite li označiti narudžbu kao dostavljenu?"_qs)) return;
    // Delivery works on the database, so edits on the card must be there first. If they can't be
    // saved, the order isn't delivered.
    if (!spremiNarudzbu()) return;
    data::IshodDostave ishod;
    bool ok = false;
    {
        kartica::Cekanje c(m_g);
        ok = ui::pokusaj(m_g, [&] { ishod = data::dostaviNarudzbu(m_g.podaci()->Baza, glava().value(u"id"_qs)); });
        // A separate attempt, made whether or not the delivery succeeded, so that the card shows
        // what the database holds now. It has to precede primijeniPravila(), which reads the state
        // from this row.
        ui::pokusaj(m_g, [this] {
            glava().refreshRecord();
            linije().refresh();
        });
    }
    if (!ok) {
        primijeniPravila();
        return;
    }
    // The call succeeded but found the order already handled by someone else. The status isn't
    // locked by the card; the rules applied to the reread row decide.
    if (ishod.preskoceno) {
        primijeniPravila();
        m_g.obavijest(u"Narudžba nije označena kao dostavljena: u međuvremenu ju je drugi korisnik dostavio ili otkazao."_qs);
        return;
    }
    zakljucajStatus();
    // Told only when points were really added and the order isn't wholesale. With DodanIznos 15
    // and UkupanIznos 120 the message gives 15 as added and 120 as the new balance.
    if (ishod.DodanIznos > 0 && glava().value(u"WholeSale"_qs).toInt() == 0)
        m_g.obavijest(u"Na račun korisnika "_qs + glava().value(u"PuniNaziv"_qs).toString() + u" dodano je "_qs
                      + QString::number(ishod.DodanIznos) + u" bodova"_qs + kartica::kRed + u"Ukupan iznos bodova na računu je: "_qs
                      + QString::number(ishod.UkupanIznos));
}

void TFNarudzbaKartica::otkazi()
{
    if (!glava().isOpen() || glava().isEmpty() || !data::stanjeIzSkupa(glava()).otvorena()) return;
    if (!m_g.pitanje(u"Oprez! Želite li otkazati narudžbu?"_qs)) return;
    // As with delivery, pending edits are saved first and a failed save stops the command.
    if (!spremiNarudzbu()) return;
    bool otkazana = false;
    bool ok = false;
    {
        kartica::Cekanje c(m_g);
        ok = ui::pokusaj(m_g, [&] { otkazana = data::otkaziNarudzbu(m_g.podaci()->Baza, glava().value(u"id"_qs)); });
        ui::pokusaj(m_g, [this] { glava().refreshRecord(); });
    }
    // Success locks the status and ends without a message. The lines below handle both an error
    // and an order that another user closed first; only the second gets the notice, since `ok` is
    // false after an error.
    if (ok && otkazana) {
        zakljucajStatus();
        return;
    }
    primijeniPravila();
    if (ok) m_g.obavijest(u"Narudžba nije otkazana: u međuvremenu ju je drugi korisnik dostavio ili otkazao."_qs);
}

void TFNarudzbaKartica::obavijestiOStatusu()
{
    if (!glava().isOpen() || glava().isEmpty()) return;
    // The new status is saved whatever the answer.
    ui::potvrdiSve(this);
    // Only the head is saved, as the status belongs to it; pending changes to the lines wait for
    // cxSpremi.
    if (!spremiSkup(glava(), kartica::kOrderHead)) return;
    if (!m_g.pitanje(u"Želite li obavijestiti kupca o promjeni statusa narudžbe?"_qs)) return;
    QVariant poruka;
    bool ok = false;
    {
        kartica::Cekanje c(m_g);
        ok = ui::pokusaj(m_g, [&] {
            poruka = data::posaljiMailNarudzbe(m_g.podaci()->Baza, red(), data::MailNarudzbe::Status);
        });
    }
    // The text comes from the mail function. A null means it has nothing to report, so no box
    // appears.
    if (ok && !poruka.isNull()) m_g.obavijest(poruka.toString());
}

void TFNarudzbaKartica::postaviRacun()
{
    // Events are still processed during the transfer, so the flag keeps a second upload from
    // starting inside the first.
    if (m_salje || !glava().isOpen() || glava().isEmpty()) return;
    const QString datoteka = izborRacuna()(this, u"PDF (*.pdf)"_qs);
    if (datoteka.isEmpty()) return;
    // Built from the order's GUID and the chosen file before the transfer starts; the same name is
    // used on the server and later stored in Account.
    const QString ime = data::imeRacuna(glava().value(u"OrderGUID"_qs).toString(), datoteka);

    bool poslano = false;
    m_g.setStatusText(u"Spajam se na FTP. Pričekajte trenutak"_qs);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The window keeps drawing while the file travels; the card takes no command until it is done.
    m_salje = true;
    setEnabled(false);
    {
        // Undoes everything set up above on every way out, including an exception other than
        // FtpError. It runs after the catch below, so the card is still disabled while the failure
        // warning is shown. The cursor calls must stay paired, as Qt stacks them.
        const auto kraj = qScopeGuard([this] {
            m_salje = false;
            setEnabled(true);
            m_g.ZatvoriFTP();
            QApplication::restoreOverrideCursor();
            m_g.progress(0, 0);
            m_g.setStatusText(u"  "_qs);
        });
        try {
            m_g.SpojiFTP();
            m_g.uMapuFTP(u"accounts/"_qs);
            // A copy stays in the user's "accounts" folder; one of that name already there is kept,
            // and a copy that fails does not stop the upload.
            const QString mapa = m_g.mape().lokalna + u"accounts/"_qs;
            QDir().mkpath(mapa);
            const QString kopija = mapa + QFileInfo(datoteka).fileName();
            if (!QFile::exists(kopija)) QFile::copy(datoteka, kopija);
            // The FTP session belongs to the context and outlives this call. The guard after it
            // breaks the connection even when the upload throws; without it, a second upload would
            // report its progress twice.
            const auto napredak = connect(&m_g.ftp(), &net::FtpSession::progress, this,
                                          [this](qint64 gotovo, qint64 ukupno) { ui::napredakBajtova(m_g, gotovo, ukupno); });
            const auto odspoji = qScopeGuard([napredak] { QObject::disconnect(napredak); });
            m_g.ftp().upload(datoteka, ime);
            // Reached only if nothing threw, so a failed transfer never changes Account.
            poslano = true;
        } catch (const net::FtpError& e) {
            m_g.upozorenje(u"Račun nije postavljen na FTP server."_qs + kartica::kRed + e.message());
        }
    }
    if (!poslano) return;
    // Account names the file only once it is on the server.
    ui::potvrdiSve(this);
    // If the field can't be set, nothing is saved. Otherwise only the head is posted, and
    // spremiSkup() reports its own failures, so its result isn't needed.
    if (!ui::pokusaj(m_g, [&] { glava().set(u"Account"_qs, ime); })) return;
    spremiSkup(glava(), kartica::kOrderHead);
}

void TFNarudzbaKartica::done(int r)
{
    // postaviRacun() is still on the stack and will use the card when the transfer ends, so
    // closing is ignored until then.
    if (m_salje) return;
    // Nothing the card did not save outlives it.
    for (db::Dataset* d : {&glava(), &linije(), &kupac()})
        if (d->isOpen() && d->isEditing()) d->cancel();
    // Leaves the customer's set closed, so its rows don't outlast the card. The head and the lines
    // stay open; the next card closes them before loading its own order.
    kupac().close();
    QDialog::done(r);
}

}  // namespace orders
