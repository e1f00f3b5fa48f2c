#include "tools/DashBoard.h"

#include "common/Text.h"
#include "data/Data.h"
#include "data/Session.h"
#include "db/DatasetModel.h"
#include "db/Errors.h"
#include "ui/Kontekst.h"
#include "tools/DashOsvjezavanje.h"

#include <QAction>
#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace tools {

using db::Dataset;

namespace {

enum class Vrsta { Tekst, Broj, Novac, Datum, Kvacica, Ocjena };

struct Stupac {
    QString polje;
    QString naslov;
    Vrsta vrsta = Vrsta::Tekst;
};

QDateTime uVrijeme(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString t = v.toString().trimmed();
    QDateTime d = QDateTime::fromString(t, u"yyyy-MM-dd HH:mm:ss"_qs);
    if (!d.isValid()) d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(t.left(10), Qt::ISODate).startOfDay();
    return d;
}

// The rows of a dashboard dataset as a read-only grid shows them.
class DashModel : public db::DatasetModel {
public:
    DashModel(Dataset* ds, const QList<Stupac>& stupci, QObject* parent) : db::DatasetModel(ds, parent), m_stupci(stupci)
    {
        QStringList polja;
        for (const Stupac& s : stupci) {
            polja << s.polje;
            setCaption(s.polje, s.naslov);
        }
        setVisibleFields(polja);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.column() >= m_stupci.size()) return {};
        const Vrsta vrsta = m_stupci.at(index.column()).vrsta;
        const QVariant v = db::DatasetModel::data(index, Qt::EditRole);
        switch (role) {
        case Qt::DisplayRole:
            if (v.isNull()) return {};
            switch (vrsta) {
            case Vrsta::Kvacica: return {};
            case Vrsta::Novac: return QLocale().toString(v.toDouble(), 'f', 2);
            case Vrsta::Broj: return QLocale().toString(v.toDouble(), 'f', v.toDouble() == std::floor(v.toDouble()) ? 0 : 2);
            case Vrsta::Datum: {
                const QDateTime d = uVrijeme(v);
                return d.isValid() ? QVariant(d.toString(u"dd.MM.yyyy HH:mm"_qs)) : v;
            }
            case Vrsta::Ocjena: {
                const int n = qRound(std::clamp(v.toDouble(), 0.0, 5.0));
                return QString(n, QChar(0x2605)) + QString(5 - n, QChar(0x2606));
            }
            case Vrsta::Tekst: return v;
            }
            return v;
        case Qt::CheckStateRole:
            if (vrsta != Vrsta::Kvacica) return {};
            return v.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            if (vrsta == Vrsta::Novac || vrsta == Vrsta::Broj) return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Qt::EditRole: return v;
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return db::DatasetModel::flags(index) & ~Qt::ItemIsEditable;
    }

private:
    QList<Stupac> m_stupci;
};

QTableView* grid(Dataset* skup, const QList<Stupac>& stupci, const QString& ime)
{
    auto* t = new QTableView;
    t->setObjectName(ime);
    auto* m = new DashModel(skup, stupci, t);
    t->setModel(m);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setStretchLastSection(true);
    QObject::connect(t->selectionModel(), &QItemSelectionModel::currentRowChanged, m,
                     [m](const QModelIndex& i) { m->setCurrentRow(i.row()); });
    return t;
}

QWidget* naslovljeno(const QString& naslov, QWidget* w)
{
    auto* box = new QGroupBox(naslov);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(w);
    return box;
}

// Days the dated figures cover until the first "Kreni", up to today.
constexpr int kDana = 30;

QChartView* graf(const QString& naslov, QChart*& chart, const QString& ime)
{
    chart = new QChart;
    chart->setTitle(naslov);
    // Numbers on the axes and the bars as the tables write them.
    chart->setLocale(QLocale());
    chart->setLocalizeNumbers(true);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* v = new QChartView(chart);
    v->setObjectName(ime);
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumHeight(120);
    return v;
}

// Room above the highest bar: a tenth, or a quarter where the values may stand above the bars.
constexpr double kProstor = 1.1;
constexpr double kProstorNatpisa = 1.25;

// A value axis of counts: marked at whole numbers only, at most six marks in steps of 1, 2, 5,
// 10, 20, 50 ..., the top a step above `najvise`.
void cijeliBrojevi(QValueAxis* os, double najvise)
{
    double korak = 1;
    for (int i = 0; std::floor(najvise / korak) + 1 > 5; ++i) korak *= i % 3 == 1 ? 2.5 : 2;
    os->setTickType(QValueAxis::TicksDynamic);
    os->setTickAnchor(0);
    os->setTickInterval(korak);
    os->setMinorTickCount(0);
    os->setRange(0, korak * (std::floor(najvise / korak) + 1));
}

// A daily figure (DatumNarudzbe, ukupno) by day.
QMap<QDate, double> poDanima(const Dataset& s)
{
    QMap<QDate, double> out;
    if (!s.isOpen()) return out;
    for (int r = 0; r < s.recordCount(); ++r) {
        const QDate dan = uVrijeme(s.valueAt(r, u"DatumNarudzbe"_qs)).date();
        if (dan.isValid()) out[dan] += s.valueAt(r, u"ukupno"_qs).toDouble();
    }
    return out;
}

// A bar chart of one set over categories, with its axes.
struct Stupci {
    QBarSet* set;
    QBarCategoryAxis* x;
    QValueAxis* y;
};

Stupci stupci(QChart* c, const QString& ime, bool oznake)
{
    auto* serija = new QBarSeries;
    auto* set = new QBarSet(ime);
    serija->append(set);
    if (oznake) {
        serija->setLabelsVisible(true);
        serija->setLabelsFormat(u"@value"_qs);
        serija->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    }
    c->addSeries(serija);
    auto* x = new QBarCategoryAxis;
    c->addAxis(x, Qt::AlignBottom);
    serija->attachAxis(x);
    auto* y = new QValueAxis;
    y->setLabelFormat(u"%.0f"_qs);
    c->addAxis(y, Qt::AlignLeft);
    serija->attachAxis(y);
    c->legend()->hide();
    return {set, x, y};
}

void postavi(const Stupci& s, const QStringList& kategorije, const QList<qreal>& vrijednosti, double prostor)
{
    s.set->remove(0, s.set->count());
    s.x->setCategories(kategorije);
    s.set->append(vrijednosti);
    const double najvise = vrijednosti.isEmpty() ? 0 : *std::max_element(vrijednosti.cbegin(), vrijednosti.cend());
    s.y->setRange(0, najvise <= 0 ? 1 : najvise * prostor);
}

}  // namespace

TFDashBoard::TFDashBoard(ui::Kontekst& g, QWidget* parent)
    : QWidget(parent), m_g(g), m_prava(g.pravaNaredbe()), m_osvjezavanje(DashOsvjezavanje::za(g))
{
    setObjectName(u"FDashBoard"_qs);
    setWindowTitle(u"  Kontrolna ploča  "_qs);
    otvoriAdresu = [](const QUrl& adresa) { QDesktopServices::openUrl(adresa); };

    // The top half: two panels side by side, each half the width; below them the charts.
    auto* vrh = new QHBoxLayout;
    vrh->addWidget(gradiLijevo(), 1);
    vrh->addWidget(gradiDesno(), 1);
    auto* sadrzaj = new QVBoxLayout;
    sadrzaj->addLayout(vrh, 1);
    sadrzaj->addWidget(gradiGrafove(), 1);
    auto* glavni = new QHBoxLayout(this);
    glavni->addWidget(gradiBocnuPlocu());
    glavni->addLayout(sadrzaj, 1);

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this, this, &TFDashBoard::osvjeziSve);
    f5->setContext(Qt::WidgetWithChildrenShortcut);

    connect(&m_osvjezavanje, &DashOsvjezavanje::osvjezeno, this, &TFDashBoard::osvjezeno);
    connect(&m_osvjezavanje, &DashOsvjezavanje::zavrseno, this, &TFDashBoard::zavrseno);

    prikaziInfo();
    prikaziRecenziju();
    prikaziPoruku();
    crtajZaradu();
    crtajZadnje();
    crtajNovo();
    omoguciRecenzije();
}

TFDashBoard::~TFDashBoard()
{
    if (m_cekam) m_g.cekanje(false);
}

QLabel* TFDashBoard::info(const QString& polje) const
{
    for (const auto& [ime, oznaka] : m_info)
        if (ime.compare(polje, Qt::CaseInsensitive) == 0) return oznaka;
    return nullptr;
}

QWidget* TFDashBoard::gradiBocnuPlocu()
{
    auto* ploca = new QWidget;
    ploca->setObjectName(u"BocnaPloca"_qs);
    auto* l = new QVBoxLayout(ploca);
    l->setContentsMargins(0, 0, 0, 0);

    auto datum = [this](const QString& ime) {
        auto* e = new QDateEdit;
        e->setObjectName(ime);
        e->setCalendarPopup(true);
        e->setDisplayFormat(u"dd.MM.yyyy"_qs);
        e->installEventFilter(this);
        return e;
    };
    OdDatuma = datum(u"OdDatuma"_qs);
    DoDatuma = datum(u"DoDatuma"_qs);
    Kreni = new QPushButton(u"Kreni"_qs);
    Kreni->setObjectName(u"Kreni"_qs);
    connect(Kreni, &QPushButton::clicked, this, &TFDashBoard::kreni);
    auto* raspon = new QFormLayout;
    raspon->addRow(u"Od datuma:"_qs, OdDatuma);
    raspon->addRow(u"Do datuma:"_qs, DoDatuma);
    raspon->addRow(Kreni);
    l->addLayout(raspon);

    auto* brojke = new QGroupBox;
    auto* forma = new QFormLayout(brojke);
    const QList<QPair<QString, QString>> polja{
        {u"Korisnici"_qs, u"Korisnici"_qs},       {u"Artikli"_qs, u"Artikli"_qs},
        {u"Kategorije"_qs, u"Kategorije"_qs},     {u"Podkategorije"_qs, u"Podkategorije"_qs},
        {u"Narudzbe"_qs, u"Narudžbe"_qs},         {u"NovaNarudzba"_qs, u"Nove narudžbe"_qs},
        {u"UObradi"_qs, u"U obradi"_qs},          {u"Rijeseno"_qs, u"Riješene"_qs},
        {u"KupacOdustao"_qs, u"Kupac odustao"_qs},
    };
    for (const auto& [polje, naslov] : polja) {
        auto* vrijednost = new QLabel;
        vrijednost->setObjectName(polje);
        vrijednost->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        vrijednost->setTextFormat(Qt::PlainText);
        forma->addRow(naslov, vrijednost);
        m_info.append({polje, vrijednost});
    }
    l->addWidget(brojke);
    l->addStretch();
    ploca->setFixedWidth(qMax(ploca->sizeHint().width(), 190));
    return ploca;
}

QWidget* TFDashBoard::gradiLijevo()
{
    data::TFData& d = *m_g.podaci();
    lijevo = new QTabWidget;
    lijevo->setObjectName(u"lijevo"_qs);

    gridSearch = grid(d.DashSearch, {{u"Id"_qs, u"Id"_qs}, {u"term"_qs, u"Pojam"_qs}, {u"zbroj"_qs, u"Broj"_qs, Vrsta::Broj}},
                      u"gridSearch"_qs);
    gridMostViewed = grid(d.DashMostViewed,
                          {{u"Id"_qs, u"Id"_qs}, {u"artikl"_qs, u"Artikl"_qs}, {u"hits"_qs, u"Pregleda"_qs, Vrsta::Broj}},
                          u"gridMostViewed"_qs);
    auto* pregled = new QWidget;
    auto* pl = new QHBoxLayout(pregled);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(naslovljeno(u"Najtraženiji pojmovi"_qs, gridSearch), 1);
    pl->addWidget(naslovljeno(u"Najpregledavaniji artikli"_qs, gridMostViewed), 1);
    lijevo->addTab(pregled, u"  Najpregledavaniji artikli  "_qs);

    gridReview = grid(d.DashReview,
                      {{u"PuniNaziv"_qs, u"Korisnik"_qs}, {u"artikl"_qs, u"Artikl"_qs}, {u"Rating"_qs, u"Ocjena"_qs, Vrsta::Ocjena},
                       {u"Created"_qs, u"Datum"_qs, Vrsta::Datum}, {u"Active"_qs, u"Aktivna"_qs, Vrsta::Kvacica}},
                      u"gridReview"_qs);
    Odobri = new QAction(u"Odobri prikazivanje recenzije artikla"_qs, gridReview);
    Zabrani = new QAction(u"Zabrani prikazivanje recenzije artikla"_qs, gridReview);
    Obrisi = new QAction(u"Obriši recenziju"_qs, gridReview);
    connect(Odobri, &QAction::triggered, this, &TFDashBoard::odobri);
    connect(Zabrani, &QAction::triggered, this, &TFDashBoard::zabrani);
    connect(Obrisi, &QAction::triggered, this, &TFDashBoard::obrisiRecenziju);
    gridReview->addActions({Odobri, Zabrani, Obrisi});
    gridReview->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(gridReview->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TFDashBoard::omoguciRecenzije);
    connect(gridReview->model(), &QAbstractItemModel::modelReset, this, &TFDashBoard::omoguciRecenzije);
    connect(static_cast<db::DatasetModel*>(gridReview->model()), &db::DatasetModel::currentRowChanged, this,
            &TFDashBoard::prikaziRecenziju);
    ReviewTitle = new QLabel;
    ReviewTitle->setObjectName(u"ReviewTitle"_qs);
    ReviewTitle->setTextFormat(Qt::PlainText);
    QFont podebljano = ReviewTitle->font();
    podebljano.setBold(true);
    ReviewTitle->setFont(podebljano);
    Review = new QPlainTextEdit;
    Review->setObjectName(u"Review"_qs);
    Review->setReadOnly(true);
    Review->setMaximumHeight(90);
    auto* recenzije = new QWidget;
    auto* rl = new QVBoxLayout(recenzije);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(gridReview, 1);
    rl->addWidget(ReviewTitle);
    rl->addWidget(Review);
    lijevo->addTab(recenzije, u"  Recenzije artikla  "_qs);

    gridProdaja = grid(d.DashProdajaPoArtiklu,
                       {{u"sifra"_qs, u"Šifra"_qs}, {u"artikl"_qs, u"Artikl"_qs}, {u"Kolicina"_qs, u"Količina"_qs, Vrsta::Broj},
                        {u"UkupnaSuma"_qs, u"Ukupno"_qs, Vrsta::Novac}},
                       u"gridProdaja"_qs);
    lijevo->addTab(gridProdaja, u"  Prodaja po artiklu  "_qs);

    gridRezultatSearch = grid(d.DashRezultatSearch,
                              {{u"id"_qs, u"Id"_qs}, {u"Term"_qs, u"Upit"_qs}, {u"Created"_qs, u"Datum"_qs, Vrsta::Datum},
                               {u"ipaddress"_qs, u"IP adresa"_qs}, {u"ProductResult"_qs, u"Artikli"_qs, Vrsta::Broj},
                               {u"NewsResult"_qs, u"Novosti"_qs, Vrsta::Broj}, {u"Suggestion"_qs, u"Prijedlog"_qs}},
                              u"gridRezultatSearch"_qs);
    connect(gridRezultatSearch, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { otvoriPretragu(i.row()); });
    lijevo->addTab(gridRezultatSearch, u"  Rezultat pretraživanja  "_qs);
    return lijevo;
}

QWidget* TFDashBoard::gradiDesno()
{
    data::TFData& d = *m_g.podaci();
    desno = new QTabWidget;
    desno->setObjectName(u"desno"_qs);

    gridOrderLast = grid(d.DashOrderLast,
                         {{u"Id"_qs, u"Id"_qs}, {u"PuniNaziv"_qs, u"Naziv"_qs}, {u"Datum"_qs, u"Datum"_qs, Vrsta::Datum},
                          {u"Mjesto"_qs, u"Mjesto"_qs}, {u"Naziv"_qs, u"Grupa korisnika"_qs}, {u"StatusNaziv"_qs, u"Status"_qs},
                          {u"SveUkupno"_qs, u"Ukupno"_qs, Vrsta::Novac}},
                         u"gridOrderLast"_qs);
    desno->addTab(gridOrderLast, u"  Zadnje narudžbe  "_qs);

    gridNajKupac = grid(d.DashNajKupac,
                        {{u"Id"_qs, u"Id"_qs}, {u"PuniNaziv"_qs, u"Naziv"_qs}, {u"Mjesto"_qs, u"Mjesto"_qs},
                         {u"Tel"_qs, u"Telefon"_qs}, {u"Naziv"_qs, u"Grupa korisnika"_qs},
                         {u"OrderTotal"_qs, u"Ukupno"_qs, Vrsta::Novac}, {u"OrderCount"_qs, u"Br. nar."_qs, Vrsta::Broj}},
                        u"gridNajKupac"_qs);
    desno->addTab(gridNajKupac, u"  Zarada po korisnicima  "_qs);

    gridLastRegistered = grid(d.DashLastRegistered,
                              {{u"Id"_qs, u"Id"_qs}, {u"PuniNaziv"_qs, u"Naziv"_qs},
                               {u"RegDate"_qs, u"Datum registracije"_qs, Vrsta::Datum}, {u"Mjesto"_qs, u"Mjesto"_qs},
                               {u"Tel"_qs, u"Telefon"_qs}, {u"Naziv"_qs, u"Grupa korisnika"_qs},
                               {u"SumOrder"_qs, u"Ukupno"_qs, Vrsta::Novac}},
                              u"gridLastRegistered"_qs);
    desno->addTab(gridLastRegistered, u"  Zadnje registrirani korisnici  "_qs);

    gridMessage = grid(d.DashMessage,
                       {{u"id"_qs, u"Id"_qs}, {u"PuniNaziv"_qs, u"Korisnik"_qs}, {u"Title"_qs, u"Naslov"_qs},
                        {u"Naziv"_qs, u"Grupa korisnika"_qs}, {u"Created"_qs, u"Datum"_qs, Vrsta::Datum},
                        {u"Revised"_qs, u"Pregledano"_qs, Vrsta::Kvacica}},
                       u"gridMessage"_qs);
    connect(static_cast<db::DatasetModel*>(gridMessage->model()), &db::DatasetModel::currentRowChanged, this,
            &TFDashBoard::prikaziPoruku);
    MessageText = new QPlainTextEdit;
    MessageText->setObjectName(u"MessageText"_qs);
    MessageText->setReadOnly(true);
    MessageText->setMaximumHeight(90);
    auto* poruke = new QWidget;
    auto* pl = new QVBoxLayout(poruke);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(gridMessage, 1);
    pl->addWidget(MessageText);
    const int p = desno->addTab(poruke, u"  Poruke korisnika  "_qs);
    desno->setTabVisible(p, false);
    return desno;
}

QWidget* TFDashBoard::gradiGrafove()
{
    auto* dno = new QWidget;
    auto* l = new QVBoxLayout(dno);
    l->setContentsMargins(0, 0, 0, 0);
    auto* gore = new QHBoxLayout;
    gore->addWidget(graf(u"Zarada po danima"_qs, ChartOrder, u"ChartOrder"_qs), 1);
    gore->addWidget(graf(u"Zadnje narudžbe"_qs, ChartLastOrder, u"ChartLastOrder"_qs), 1);
    l->addLayout(gore, 1);
    // The line chart takes half of the bottom part's height.
    l->addWidget(
        graf(u"Zbroj narudžbi po danu (crveno) i zbroj registriranih korisnika po danu (plavo)"_qs, ChartNew, u"ChartNew"_qs), 1);

    // Series and axes are made once; a refresh gives them new values.
    const Stupci zarada = stupci(ChartOrder, u"Zarada"_qs, false);
    m_zarada = zarada.set;
    m_daniZarade = zarada.x;
    m_osZarade = zarada.y;
    const Stupci zadnje = stupci(ChartLastOrder, u"Sveukupno"_qs, true);
    m_zadnje = zadnje.set;
    m_brojevi = zadnje.x;
    m_osZadnjih = zadnje.y;
    // After the layout that changed the plot, not within it.
    connect(ChartLastOrder, &QChart::plotAreaChanged, this, &TFDashBoard::smjestiNatpise, Qt::QueuedConnection);
    m_dani = new QDateTimeAxis;
    m_dani->setFormat(u"dd.MM."_qs);
    ChartNew->addAxis(m_dani, Qt::AlignBottom);
    m_osNovih = new QValueAxis;
    m_osNovih->setLabelFormat(u"%.0f"_qs);
    ChartNew->addAxis(m_osNovih, Qt::AlignLeft);
    const auto linija = [this](const QString& ime, const QColor& boja) {
        auto* l = new QLineSeries;
        l->setName(ime);
        l->setColor(boja);
        l->setPointsVisible(true);
        ChartNew->addSeries(l);
        l->attachAxis(m_dani);
        l->attachAxis(m_osNovih);
        return l;
    };
    m_narudzbe = linija(u"Narudzbe"_qs, Qt::red);
    m_korisnici = linija(u"Korisnici"_qs, Qt::blue);
    ChartNew->legend()->hide();
    return dno;
}

bool TFDashBoard::eventFilter(QObject* o, QEvent* e)
{
    // Enter in a date starts the search for the range.
    if ((o == OdDatuma || o == DoDatuma) && e->type() == QEvent::KeyPress) {
        const int tipka = static_cast<QKeyEvent*>(e)->key();
        if (tipka == Qt::Key_Return || tipka == Qt::Key_Enter) {
            kreni();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFDashBoard::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_prikazan) return;
    m_prikazan = true;
    const QDate danas = QDate::currentDate();
    OdDatuma->setDate(danas.addDays(-kDana));
    DoDatuma->setDate(danas);
    if (m_g.bojaGrafa().isValid())
        for (QChart* c : {ChartOrder, ChartLastOrder, ChartNew}) c->setBackgroundBrush(m_g.bojaGrafa());
    OdDatuma->setFocus();
}

// ---------------------------------------------------------------- refreshing

bool TFDashBoard::radi() const
{
    return m_osvjezavanje.radi();
}

void TFDashBoard::pokreni(const QList<Dataset*>& skupovi)
{
    if (!m_cekam) {
        m_cekam = true;
        m_g.cekanje(true);
    }
    m_osvjezavanje.osvjezi(skupovi);
}

void TFDashBoard::zavrseno()
{
    if (!m_cekam) return;
    m_cekam = false;
    m_g.cekanje(false);
}

void TFDashBoard::kreni()
{
    data::TFData& d = *m_g.podaci();
    // Whole days: from the first day's start to the last day's end.
    const QDateTime od(OdDatuma->date(), QTime(0, 0));
    const QDateTime doDatuma(DoDatuma->date(), QTime(23, 59, 59));
    d.DashSearch->setParam(u"OdDatuma"_qs, od);
    d.DashSearch->setParam(u"DoDatuma"_qs, doDatuma);
    for (Dataset* s : {d.DashBrojNarudzbi, d.DashBrojKorisnika, d.DashZaradaPoDanima}) {
        s->setParam(u"StartDate"_qs, od);
        s->setParam(u"EndDate"_qs, doDatuma);
    }
    d.DashReview->setParam(u"OdDatuma"_qs, od);
    d.DashReview->setParam(u"DoDatuma"_qs, doDatuma);
    pokreni({d.DashSearch, d.DashBrojNarudzbi, d.DashBrojKorisnika, d.DashZaradaPoDanima, d.DashReview});
}

void TFDashBoard::osvjeziSve()
{
    pokreni(m_g.podaci()->dashboard());
}

void TFDashBoard::osvjezeno(Dataset* skup)
{
    const data::TFData& d = *m_g.podaci();
    if (skup == d.DashBrojNarudzbi || skup == d.DashBrojKorisnika) crtajNovo();
    else if (skup == d.DashZaradaPoDanima) crtajZaradu();
    else if (skup == d.DashOrder) crtajZadnje();
    else if (skup == d.DashInfo) prikaziInfo();
    else if (skup == d.DashReview) prikaziRecenziju();
    else if (skup == d.DashMessage) prikaziPoruku();
}

// ---------------------------------------------------------------- panels

void TFDashBoard::prikaziInfo()
{
    const Dataset& s = *m_g.podaci()->DashInfo;
    for (int i = 0; i < m_info.size(); ++i) {
        const auto& [polje, oznaka] = m_info.at(i);
        QVariant v;
        if (s.isOpen() && !s.isEmpty()) {
            // A server that names the totals otherwise gives them in the same order.
            const int stupac = s.columns().indexOf(polje);
            v = s.valueAt(0, stupac >= 0 ? stupac : i);
        }
        oznaka->setText(v.isNull() ? QString() : QLocale().toString(v.toLongLong()));
    }
}

void TFDashBoard::prikaziRecenziju()
{
    const Dataset& s = *m_g.podaci()->DashReview;
    const bool red = s.isOpen() && s.recNo() >= 0;
    ReviewTitle->setText(red ? s.value(u"ReviewTitle"_qs).toString() : QString());
    Review->setPlainText(red ? s.value(u"Review"_qs).toString() : QString());
}

void TFDashBoard::prikaziPoruku()
{
    const Dataset& s = *m_g.podaci()->DashMessage;
    const bool red = s.isOpen() && s.recNo() >= 0 && s.hasField(u"Message"_qs);
    MessageText->setPlainText(red ? s.value(u"Message"_qs).toString() : QString());
}

// ---------------------------------------------------------------- charts

void TFDashBoard::crtajZaradu()
{
    const Dataset& s = *m_g.podaci()->DashZaradaPoDanima;
    QStringList dani;
    QList<qreal> iznosi;
    if (s.isOpen())
        for (int r = 0; r < s.recordCount(); ++r) {
            dani << uVrijeme(s.valueAt(r, u"DatumNarudzbe"_qs)).toString(u"dd.MM."_qs);
            iznosi << s.valueAt(r, u"ukupno"_qs).toDouble();
        }
    postavi({m_zarada, m_daniZarade, m_osZarade}, dani, iznosi, kProstor);
}

void TFDashBoard::crtajZadnje()
{
    const Dataset& s = *m_g.podaci()->DashOrder;
    // Oldest on the left.
    QList<QPair<qint64, double>> narudzbe;
    if (s.isOpen())
        for (int r = 0; r < s.recordCount(); ++r)
            narudzbe.append({s.valueAt(r, u"Id"_qs).toLongLong(), s.valueAt(r, u"Sveukupno"_qs).toDouble()});
    std::sort(narudzbe.begin(), narudzbe.end());
    QStringList brojevi;
    QList<qreal> iznosi;
    for (const auto& [id, iznos] : narudzbe) {
        brojevi << QString::number(id);
        iznosi << iznos;
    }
    postavi({m_zadnje, m_brojevi, m_osZadnjih}, brojevi, iznosi, kProstorNatpisa);
    smjestiNatpise();
}

void TFDashBoard::smjestiNatpise()
{
    // White inside the top of each bar while every bar is wide and tall enough for its value;
    // otherwise above the bars, in the axes' colour.
    auto* serija = static_cast<QAbstractBarSeries*>(ChartLastOrder->series().constFirst());
    const QRectF ploha = ChartLastOrder->plotArea();
    const int n = m_zadnje->count();
    const QFontMetricsF fm(m_zadnje->labelFont());
    const qreal rub = 4;   // around the text and between it and the bar's end
    bool stane = ploha.height() > 0 && ploha.width() > 0;
    for (int i = 0; stane && i < n; ++i) {
        const double v = m_zadnje->at(i);
        if (v == 0) continue;   // a zero shows no value
        const QString tekst = ChartLastOrder->locale().toString(v, 'g', serija->labelsPrecision());
        stane = fm.horizontalAdvance(tekst) + 2 * rub <= ploha.width() / n * serija->barWidth()
                && fm.height() + 2 * rub <= v / m_osZadnjih->max() * ploha.height();
    }
    serija->setLabelsPosition(stane ? QAbstractBarSeries::LabelsInsideEnd : QAbstractBarSeries::LabelsOutsideEnd);
    m_zadnje->setLabelColor(stane ? QColor(Qt::white) : m_osZadnjih->labelsColor());
}

void TFDashBoard::crtajNovo()
{
    const data::TFData& d = *m_g.podaci();
    const QMap<QDate, double> narudzbe = poDanima(*d.DashBrojNarudzbi);
    const QMap<QDate, double> korisnici = poDanima(*d.DashBrojKorisnika);
    // Every day of the range the figures were read for (none given: the days the window opens
    // with), widened to the days they hold; a day without any counts 0.
    QDate prvi = uVrijeme(d.DashBrojNarudzbi->paramValue(u"StartDate"_qs)).date();
    QDate zadnji = uVrijeme(d.DashBrojNarudzbi->paramValue(u"EndDate"_qs)).date();
    if (!zadnji.isValid()) zadnji = QDate::currentDate();
    if (!prvi.isValid()) prvi = zadnji.addDays(-kDana);
    for (const QMap<QDate, double>* m : {&narudzbe, &korisnici})
        if (!m->isEmpty()) {
            prvi = qMin(prvi, m->firstKey());
            zadnji = qMax(zadnji, m->lastKey());
        }
    QList<QPointF> n, k;
    double najvise = 0;
    for (QDate dan = prvi; dan <= zadnji; dan = dan.addDays(1)) {
        const double x = double(dan.startOfDay().toMSecsSinceEpoch());
        n.append({x, narudzbe.value(dan)});
        k.append({x, korisnici.value(dan)});
        najvise = qMax(najvise, qMax(n.last().y(), k.last().y()));
    }
    m_narudzbe->replace(n);
    m_korisnici->replace(k);
    QDateTime od = prvi.startOfDay(), doDana = zadnji.startOfDay();
    if (prvi == zadnji) {
        od = od.addDays(-1);
        doDana = doDana.addDays(1);
    }
    m_dani->setRange(od, doDana);
    cijeliBrojevi(m_osNovih, najvise);
}

// ---------------------------------------------------------------- search page

void TFDashBoard::otvoriPretragu(int red)
{
    const Dataset& s = *m_g.podaci()->DashRezultatSearch;
    if (!s.isOpen() || red < 0 || red >= s.recordCount()) return;
    const QString upit = s.valueAt(red, u"Term"_qs).toString();
    // The term is encoded: whatever it holds stays the value of "upit".
    otvoriAdresu(QUrl(m_g.session().WebUrl + u"/search.asp?upit="_qs + common::UrlEncodeNet(upit)));
}

// ---------------------------------------------------------------- reviews

bool TFDashBoard::odabranaRecenzija() const
{
    const Dataset& s = *m_g.podaci()->DashReview;
    return s.isOpen() && !s.isEmpty() && s.recNo() >= 0 && gridReview->selectionModel()->hasSelection();
}

void TFDashBoard::omoguciRecenzije()
{
    const bool red = odabranaRecenzija();
    Odobri->setEnabled(m_prava.Izmjeni == 1 && red);
    Zabrani->setEnabled(m_prava.Izmjeni == 1 && red);
    Obrisi->setEnabled(m_prava.Obrisi == 1 && red);
}

void TFDashBoard::postaviAktivnu(int aktivna)
{
    if (m_prava.Izmjeni != 1 || !odabranaRecenzija()) return;
    data::TFData& d = *m_g.podaci();
    Dataset& s = *d.DashReview;
    m_g.cekanje(true);
    try {
        d.MyBatch.add(aktivna == 1 ? u"UPDATE ArtikliReview SET Active = 1 WHERE sifra = ? AND Id = ?"_qs
                                   : u"UPDATE ArtikliReview SET Active = 0 WHERE sifra = ? AND Id = ?"_qs,
                      {s.value(u"sifra"_qs), s.value(u"id"_qs)});
        d.MyBatch.execute();
        s.refreshRecord();
    } catch (const db::DbError& e) {
        m_g.cekanje(false);
        m_g.upozorenje(e.message());
        return;
    }
    m_g.cekanje(false);
    prikaziRecenziju();
}

void TFDashBoard::odobri()
{
    postaviAktivnu(1);
}

void TFDashBoard::zabrani()
{
    postaviAktivnu(0);
}

void TFDashBoard::obrisiRecenziju()
{
    if (m_prava.Obrisi != 1 || !odabranaRecenzija()) return;
    if (!m_g.pitanje(u"Jeste li sigurni da želite obrisati označeno?"_qs)) return;
    data::TFData& d = *m_g.podaci();
    m_g.cekanje(true);
    try {
        d.MyBatch.add(u"DELETE FROM ArtikliReview WHERE id = ?"_qs, {d.DashReview->value(u"id"_qs)});
        d.MyBatch.execute();
    } catch (const db::DbError& e) {
        m_g.cekanje(false);
        m_g.upozorenje(e.message());
        return;
    }
    m_g.cekanje(false);
    pokreni({d.DashReview});
}

}  // namespace tools
