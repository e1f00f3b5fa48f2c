#include "tools/LogInfo.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Errors.h"
#include "ui/Kontekst.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostAddress>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace tools {

namespace {

const QString kIpAdrese = u"IpAddresses"_qs;

// The log's columns; the date in the Croatian way.
class LogModel : public db::DatasetModel {
public:
    explicit LogModel(db::Dataset* ds, QObject* parent) : db::DatasetModel(ds, parent)
    {
        setVisibleFields({u"Logged"_qs, u"Logger"_qs, u"RequestIp"_qs, u"RequestMethod"_qs, u"RequestUserAgent"_qs,
                          u"ResponseStatus"_qs});
        setCaption(u"Logged"_qs, u"Datum"_qs);
        setCaption(u"RequestIp"_qs, u"Request Ip"_qs);
        setCaption(u"RequestMethod"_qs, u"Method"_qs);
        setCaption(u"RequestUserAgent"_qs, u"User Agent"_qs);
        setCaption(u"ResponseStatus"_qs, u"Status"_qs);
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (i.isValid() && role == Qt::DisplayRole && fieldAt(i.column()).compare(u"Logged"_qs, Qt::CaseInsensitive) == 0) {
            const QVariant v = db::DatasetModel::data(i, Qt::EditRole);
            const QDateTime t = data::datumVrijeme(v);
            return t.isValid() ? t.toString(u"dd.MM.yyyy. HH:mm:ss"_qs) : v;
        }
        return db::DatasetModel::data(i, role);
    }
};

// A grid that says so when it has no rows.
class Mreza : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QTableView::paintEvent(e);
        if (model() && model()->rowCount() > 0) return;
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        p.drawText(viewport()->rect(), Qt::AlignCenter, u"<Nema podataka za prikaz>"_qs);
    }
};

// One entry of the list: an IPv4 address written as four decimal numbers (as the web shop sees
// a client's address, so that "127.1" or "010.0.0.1" do not pass for another address), or an
// IPv6 address without a zone.
bool ispravnaAdresa(const QString& unos)
{
    QHostAddress a;
    if (!a.setAddress(unos)) return false;
    if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString() == unos;
    return a.protocol() == QAbstractSocket::IPv6Protocol && a.scopeId().isEmpty();
}

}  // namespace

TFLogInfo::TFLogInfo(ui::Kontekst& g, QWidget* parent)
    : QWidget(parent), m_g(g), m_log(g.podaci2()->LogInfo), m_blokirane(g.podaci()->BlockedIp)
{
    db::Dataset& log = *m_log;
    db::Dataset& blokirane = *m_blokirane;
    // Each showing reads the log and the list as they are now.
    if (log.isOpen()) log.refresh();
    else log.open();
    if (blokirane.isOpen()) {
        if (blokirane.isEditing()) blokirane.cancel();
        blokirane.refresh();
    } else {
        blokirane.open();
    }

    setObjectName(u"FLogInfo"_qs);
    setWindowTitle(u"  Log Info  "_qs);

    m_model = new LogModel(&log, this);
    grid = new Mreza;
    grid->setObjectName(u"grid"_qs);
    grid->setModel(m_model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 150);
    grid->setColumnWidth(1, 180);
    grid->setColumnWidth(2, 130);
    grid->setColumnWidth(3, 70);
    grid->setColumnWidth(4, 420);
    // The grid's current row and the dataset's follow each other.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, m_model,
            [this](const QModelIndex& i) { m_model->setCurrentRow(i.row()); });
    connect(m_model, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && grid->currentIndex().row() != row)
            grid->setCurrentIndex(m_model->index(row, qMax(0, grid->currentIndex().column())));
        prikaziRedak();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        prebroji();
        prikaziRedak();
    });

    KopirajIp = new QAction(u"Kopiraj IP adresu"_qs, grid);
    KopirajIp->setObjectName(u"KopirajIp"_qs);
    connect(KopirajIp, &QAction::triggered, this, &TFLogInfo::kopirajIp);
    grid->addAction(KopirajIp);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    cxBroj = new QLabel;
    cxBroj->setObjectName(u"cxBroj"_qs);
    auto* podnozje = new QHBoxLayout;
    podnozje->setContentsMargins(4, 0, 4, 0);
    podnozje->addWidget(cxBroj);
    podnozje->addStretch();

    auto* gore = new QWidget;
    auto* gl = new QVBoxLayout(gore);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(2);
    gl->addWidget(grid, 1);
    gl->addLayout(podnozje);

    cxPoruka = new QPlainTextEdit;
    cxPoruka->setObjectName(u"cxPoruka"_qs);
    cxPoruka->setReadOnly(true);

    auto* razdjelnik = new QSplitter(Qt::Vertical);
    razdjelnik->addWidget(gore);
    razdjelnik->addWidget(cxPoruka);
    razdjelnik->setStretchFactor(0, 4);
    razdjelnik->setStretchFactor(1, 1);
    razdjelnik->setChildrenCollapsible(false);

    auto* oznaka = new QLabel(u"Blokirane IP adrese odvojene zarezom:"_qs);
    cxIpAdrese = new QLineEdit;
    cxIpAdrese->setObjectName(u"cxIpAdrese"_qs);
    oznaka->setBuddy(cxIpAdrese);
    connect(cxIpAdrese, &QLineEdit::returnPressed, this, &TFLogInfo::potvrdi);
    Potvrdi = new QPushButton(u"Potvrdi"_qs);
    Potvrdi->setObjectName(u"Potvrdi"_qs);
    Potvrdi->setAutoDefault(false);
    connect(Potvrdi, &QPushButton::clicked, this, &TFLogInfo::potvrdi);
    auto* dno = new QHBoxLayout;
    dno->setContentsMargins(4, 0, 4, 4);
    dno->addWidget(oznaka);
    dno->addWidget(cxIpAdrese, 1);
    dno->addWidget(Potvrdi);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(razdjelnik, 1);
    l->addLayout(dno);

    cxIpAdrese->setText(data::polje(blokirane, kIpAdrese).toString());
    cxIpAdrese->setCursorPosition(0);
    prebroji();
    if (!log.isEmpty()) grid->setCurrentIndex(m_model->index(qMax(0, log.recNo()), 0));
    prikaziRedak();
}

TFLogInfo::~TFLogInfo()
{
    // Closing the form drops an edit that was not stored; the log is read again next time.
    if (m_blokirane && m_blokirane->isEditing()) m_blokirane->cancel();
    if (m_log) m_log->close();
}

void TFLogInfo::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    grid->setFocus();
}

void TFLogInfo::prikaziRedak()
{
    const db::Dataset* log = m_log;
    const bool red = log && log->isOpen() && log->recNo() >= 0;
    cxPoruka->setPlainText(red ? log->value(u"Message"_qs).toString() : QString());
    KopirajIp->setEnabled(red);
}

void TFLogInfo::prebroji()
{
    int n = 0;
    const db::Dataset* log = m_log;
    if (log && log->isOpen() && log->hasField(u"Logged"_qs))
        for (int r = 0; r < log->recordCount(); ++r)
            if (!log->valueAt(r, u"Logged"_qs).isNull()) ++n;
    cxBroj->setText(QLocale().toString(n));
    grid->viewport()->update();
}

QString TFLogInfo::provjeriIpAdrese(const QString& popis)
{
    if (popis.size() > kNajviseZnakova)
        return u"Popis blokiranih IP adresa ima %1 znakova, a može imati najviše %2. Popis nije spremljen."_qs
            .arg(popis.size())
            .arg(kNajviseZnakova);
    if (popis.trimmed().isEmpty()) return {};
    const QStringList unosi = popis.split(u',');
    for (const QString& u : unosi) {
        const QString adresa = u.trimmed();
        if (adresa.isEmpty())
            return u"Popis blokiranih IP adresa sadrži prazan unos između zareza. Popis nije spremljen."_qs;
        if (!ispravnaAdresa(adresa))
            return u"\"%1\" nije ispravna IPv4 ni IPv6 adresa. Popis nije spremljen."_qs.arg(adresa);
    }
    return {};
}

void TFLogInfo::potvrdi()
{
    if (!m_blokirane || !m_blokirane->isOpen()) return;
    db::Dataset& b = *m_blokirane;
    const QString tekst = cxIpAdrese->text();
    const QString greska = provjeriIpAdrese(tekst);
    if (!greska.isEmpty()) {
        m_g.upozorenje(greska);
        cxIpAdrese->setFocus();
        return;
    }
    // Nothing typed and nothing pending: nothing to store.
    if (!b.isEditing() && tekst == data::polje(b, kIpAdrese).toString()) return;
    try {
        if (!b.isEditing()) {
            if (b.isEmpty()) b.append();
            else b.edit();
        }
        b.set(kIpAdrese, tekst);
        b.post();
    } catch (const db::Abort&) {
        return;
    } catch (const db::DbError& e) {
        // The edit stays pending and the text stays in the edit.
        m_g.upozorenje(e.message());
        cxIpAdrese->setFocus();
        return;
    }
}

void TFLogInfo::kopirajIp()
{
    const db::Dataset* log = m_log;
    if (!log || !log->isOpen() || log->recNo() < 0) return;
    QGuiApplication::clipboard()->setText(log->value(u"RequestIp"_qs).toString());
    m_g.obavijest(u"Adresa je kopirana u međuspremnik!"_qs);
}

}  // namespace tools
