#include "shell/Connect.h"

#include "common/System.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

const QString kDemoNaziv = QStringLiteral("Demo trgovina");
const QString kNePamti = QStringLiteral("Lozinke se ne mogu zapamtiti na ovom računalu.");
const QString kApiKljucNaslov = QStringLiteral("API ključ za slike:");
const QString kApiKljucSpremljen = QStringLiteral("spremljen; upišite novi za promjenu");
const QString kApiKljucOblik = QStringLiteral("43 znaka: brojke 0-9 i mala slova a-f");
const QString kNesifrirano = QStringLiteral(
    "Bez šifriranja lozinka SQL prijave i svi podaci putuju mrežom čitljivi: može ih pročitati svatko tko "
    "prati promet na mreži. Isključite šifriranje samo na zaštićenoj mreži.");

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QLineEdit* edit(const char* name, bool masked = false)
{
    auto* e = named(new QLineEdit, name);
    if (masked) e->setEchoMode(QLineEdit::Password);
    return e;
}

}  // namespace

struct TFConnect::Ui {
    TFConnect* q;
    bool pamti = true;      // the secret store can remember passwords
    bool zauzet = false;    // a connection is being made
    std::function<bool()> imaInterneta = [] { return common::ImaInterneta(); };

    QGroupBox* demoPanel;
    QLineEdit *demoAdmin, *demoLozinka, *demoLozinka2;
    QCheckBox* demoZapamti;
    QPushButton* demoKreiraj;
    QLabel* demoPoruka;

    QTabWidget* tabs;
    QLineEdit *cxKorisnik, *cxLozinka;
    QCheckBox* cxZapamti;
    QLabel* lZapamti;

    QComboBox *ComboBox1, *cBaza;
    QLineEdit *cDatoteka, *cServer, *cDatabase, *cUsername, *cPass, *cPort;
    QCheckBox* cSifriranje;
    QLabel* lNesifrirano;
    QToolButton* cDatotekaOdaberi;
    QLabel* lPort;
    QPushButton *nova, *obrisi, *spremi;

    QLineEdit *FServer, *FUsername, *FPass, *FPort, *FtpRoot;
    QCheckBox *cbUseTLS, *cbPassiveMode, *cxNoop, *cbAsciiMode;
    QLineEdit* cApiKljuc;   // the picture API key: typed here, kept in the secret store only

    QPushButton *cxSpoji, *Godustani;

    explicit Ui(TFConnect* owner) : q(owner) {}

    QWidget* buildPrijava();
    QWidget* buildSql();
    QWidget* buildFtp();
    void buildDemo();

    void popisProfila();
    void procitajPodatke();
    void popuni(const Profil& p);
    void primijeniTls();
    void primijeniVrstu();
    void primijeniSifriranje();
    void primijeniPamcenje();
    void prikaziApiKljuc();
    bool spremiApiKljuc();
    void provjeriDemo();
    void pocetniFokus();
    void zadanoZa(QWidget* fokus);
    bool imaNaziv();

    void odabranProfil(int index);
    void onNova();
    void onObrisi();
    void onSpremi();
    void onSpoji();
    void onOdaberiDatoteku();
    void onKreirajDemo();
};

// --- layout -----------------------------------------------------------------------------

QWidget* TFConnect::Ui::buildPrijava()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    cxKorisnik = edit("cxKorisnik");
    cxLozinka = edit("cxLozinka", true);
    cxZapamti = named(new QCheckBox(QStringLiteral(" Zapamti lozinku")), "cxZapamti");
    lZapamti = named(new QLabel(kNePamti), "lZapamti");
    lZapamti->setWordWrap(true);
    lZapamti->setVisible(false);
    form->addRow(QStringLiteral("Korisnik:"), cxKorisnik);
    form->addRow(QStringLiteral("Lozinka:"), cxLozinka);
    form->addRow(QString(), cxZapamti);
    form->addRow(QString(), lZapamti);
    return page;
}

QWidget* TFConnect::Ui::buildSql()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);

    ComboBox1 = named(new QComboBox, "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumContentsLength(24);
    form->addRow(QStringLiteral("Web stranica:"), ComboBox1);

    cBaza = named(new QComboBox, "cBaza");
    cBaza->addItem(QStringLiteral("SQL Server"), QStringLiteral("mssql"));
    cBaza->addItem(QStringLiteral("Datoteka trgovine (ugrađena baza)"), QStringLiteral("sqlite"));
    form->addRow(QStringLiteral("Vrsta baze:"), cBaza);

    cDatoteka = edit("cDatoteka");
    cDatotekaOdaberi = named(new QToolButton, "cDatotekaOdaberi");
    cDatotekaOdaberi->setText(QStringLiteral("..."));
    auto* datoteka = new QHBoxLayout;
    datoteka->setContentsMargins(0, 0, 0, 0);
    datoteka->addWidget(cDatoteka);
    datoteka->addWidget(cDatotekaOdaberi);
    form->addRow(QStringLiteral("Datoteka:"), datoteka);

    cServer = edit("cServer");
    cDatabase = edit("cDatabase");
    cUsername = edit("cUsername");
    cPass = edit("cPass", true);
    cPort = edit("cPort");
    cPort->setText(QStringLiteral("1443"));
    form->addRow(QStringLiteral("Server:"), cServer);
    form->addRow(QStringLiteral("Naziv baze:"), cDatabase);
    form->addRow(QStringLiteral("Korisničko ime:"), cUsername);
    form->addRow(QStringLiteral("Lozinka:"), cPass);
    lPort = new QLabel(QStringLiteral("Port:"));
    form->addRow(lPort, cPort);
    lPort->setVisible(false);
    cPort->setVisible(false);
    cSifriranje = named(new QCheckBox(QStringLiteral("Šifrirana veza")), "cSifriranje");
    cSifriranje->setChecked(true);
    lNesifrirano = named(new QLabel(kNesifrirano), "lNesifrirano");
    lNesifrirano->setWordWrap(true);
    lNesifrirano->setStyleSheet(QStringLiteral("color: #b00020;"));
    lNesifrirano->setVisible(false);
    form->addRow(QString(), cSifriranje);
    form->addRow(QString(), lNesifrirano);

    nova = named(new QPushButton(QStringLiteral("Nova")), "nova");
    obrisi = named(new QPushButton(QStringLiteral("Obriši")), "obrisi");
    spremi = named(new QPushButton(QStringLiteral("Spremi")), "spremi");
    for (QPushButton* b : {nova, obrisi, spremi}) b->setAutoDefault(false);
    spremi->setEnabled(false);
    auto* gumbi = new QHBoxLayout;
    gumbi->addStretch();
    gumbi->addWidget(nova);
    gumbi->addWidget(obrisi);
    gumbi->addWidget(spremi);
    form->addRow(gumbi);
    return page;
}

QWidget* TFConnect::Ui::buildFtp()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    FServer = edit("FServer");
    FUsername = edit("FUsername");
    FPass = edit("FPass", true);
    FPort = edit("FPort");
    FtpRoot = edit("FtpRoot");
    FtpRoot->setReadOnly(true);
    form->addRow(QStringLiteral("FTP server:"), FServer);
    form->addRow(QStringLiteral("Korisničko ime:"), FUsername);
    form->addRow(QStringLiteral("Lozinka:"), FPass);
    form->addRow(QStringLiteral("Port:"), FPort);
    form->addRow(QStringLiteral("FTP root:"), FtpRoot);
    cbUseTLS = named(new QCheckBox(QStringLiteral("SSL / TLS")), "cbUseTLS");
    cbPassiveMode = named(new QCheckBox(QStringLiteral("Passive mode")), "cbPassiveMode");
    cbPassiveMode->setChecked(true);
    cxNoop = named(new QCheckBox(QStringLiteral("Noop")), "cxNoop");
    cbAsciiMode = named(new QCheckBox(QStringLiteral("ASCII mode")), "cbAsciiMode");
    cbAsciiMode->setVisible(false);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(cbUseTLS);
    boxes->addWidget(cbPassiveMode);
    boxes->addWidget(cxNoop);
    boxes->addWidget(cbAsciiMode);
    boxes->addStretch();
    form->addRow(boxes);
    // The web application of the same site: its picture API key.
    cApiKljuc = edit("cApiKljuc", true);
    cApiKljuc->setMaxLength(64);
    form->addRow(kApiKljucNaslov, cApiKljuc);
    return page;
}

void TFConnect::Ui::buildDemo()
{
    demoPanel = named(new QGroupBox(kDemoNaziv), "demoPanel");
    auto* form = new QFormLayout(demoPanel);
    auto* info = new QLabel(QStringLiteral(
        "Na ovom računalu nema spremljenih konekcija. Možete kreirati demo trgovinu i njenog administratora."));
    info->setWordWrap(true);
    form->addRow(info);
    demoAdmin = edit("demoAdmin");
    demoAdmin->setText(QStringLiteral("admin"));
    demoLozinka = edit("demoLozinka", true);
    demoLozinka2 = edit("demoLozinka2", true);
    demoZapamti = named(new QCheckBox(QStringLiteral(" Zapamti lozinku")), "demoZapamti");
    demoKreiraj = named(new QPushButton(QStringLiteral("Kreiraj demo trgovinu")), "demoKreiraj");
    demoKreiraj->setAutoDefault(false);
    demoPoruka = named(new QLabel, "demoPoruka");
    demoPoruka->setWordWrap(true);
    demoPoruka->setStyleSheet(QStringLiteral("color: #b00020;"));
    form->addRow(QStringLiteral("Administrator:"), demoAdmin);
    form->addRow(QStringLiteral("Lozinka:"), demoLozinka);
    form->addRow(QStringLiteral("Ponovi lozinku:"), demoLozinka2);
    form->addRow(QString(), demoZapamti);
    form->addRow(demoPoruka, demoKreiraj);
    demoPanel->setVisible(false);
}

TFConnect::TFConnect(ConnectionProfiles& profiles, QWidget* parent)
    : QDialog(parent), m_ui(new Ui(this)), m_profiles(profiles)
{
    setObjectName(QStringLiteral("FConnect"));
    setWindowTitle(QStringLiteral("Spajanje na web trgovinu"));
    setProperty("HelpContext", 135);

    Ui& u = *m_ui;
    u.buildDemo();
    u.tabs = named(new QTabWidget, "PageControl1");
    // Every tab caption is shown whole: the dialog is as wide as the tab bar needs.
    u.tabs->setUsesScrollButtons(false);
    u.tabs->setElideMode(Qt::ElideNone);
    u.tabs->addTab(u.buildPrijava(), QStringLiteral(" Prijava korisnika "));
    u.tabs->addTab(u.buildSql(), QStringLiteral("  SQL postavke  "));
    u.tabs->addTab(u.buildFtp(), QStringLiteral("  FTP postavke  "));

    u.cxSpoji = named(new QPushButton(QStringLiteral("Spoji se na bazu")), "cxSpoji");
    u.cxSpoji->setDefault(true);
    u.Godustani = named(new QPushButton(QStringLiteral("Odustani")), "Godustani");
    u.Godustani->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(u.cxSpoji);
    bottom->addWidget(u.Godustani);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(u.demoPanel);
    layout->addWidget(u.tabs);
    layout->addLayout(bottom);

    connect(u.ComboBox1, &QComboBox::activated, this, [this](int i) { m_ui->odabranProfil(i); });
    connect(u.cBaza, &QComboBox::currentIndexChanged, this, [this] { m_ui->primijeniVrstu(); });
    connect(u.cDatotekaOdaberi, &QToolButton::clicked, this, [this] { m_ui->onOdaberiDatoteku(); });
    connect(u.cbUseTLS, &QCheckBox::toggled, this, [this] { m_ui->primijeniTls(); });
    connect(u.cSifriranje, &QCheckBox::toggled, this, [this] { m_ui->primijeniSifriranje(); });
    connect(u.nova, &QPushButton::clicked, this, [this] { m_ui->onNova(); });
    connect(u.obrisi, &QPushButton::clicked, this, [this] { m_ui->onObrisi(); });
    connect(u.spremi, &QPushButton::clicked, this, [this] { m_ui->onSpremi(); });
    connect(u.cxSpoji, &QPushButton::clicked, this, [this] { m_ui->onSpoji(); });
    connect(u.Godustani, &QPushButton::clicked, this, &QDialog::reject);
    connect(u.demoKreiraj, &QPushButton::clicked, this, [this] { m_ui->onKreirajDemo(); });
    // Enter runs the button of the part the cursor is in.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now)) m_ui->zadanoZa(now);
    });
    u.primijeniVrstu();
}

TFConnect::~TFConnect() { delete m_ui; }

void TFConnect::setKreirajDemo(KreirajDemo fn, const QString& demoFile)
{
    m_kreirajDemo = std::move(fn);
    m_demoFile = demoFile;
    m_ui->provjeriDemo();   // sized with the demo box before it is placed on the screen
}

void TFConnect::setImaInterneta(std::function<bool()> fn) { m_ui->imaInterneta = std::move(fn); }

bool TFConnect::Execute() { return exec() == QDialog::Accepted; }

void TFConnect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    Ui& u = *m_ui;
    u.nova->setEnabled(true);
    u.obrisi->setEnabled(true);
    u.spremi->setEnabled(true);
    u.primijeniPamcenje();
    u.prikaziApiKljuc();
    u.procitajPodatke();
    u.tabs->setCurrentIndex(0);
    u.pocetniFokus();
}

Profil TFConnect::trenutni() const
{
    const Ui& u = *m_ui;
    Profil p;
    p.naziv = u.ComboBox1->currentText();
    p.baza = u.cBaza->currentData().toString() == QLatin1String("sqlite") ? db::Backend::Sqlite : db::Backend::SqlServer;
    p.datoteka = u.cDatoteka->text();
    p.host = u.cServer->text();
    p.user = u.cUsername->text();
    p.pwd = u.cPass->text();
    p.database = u.cDatabase->text();
    p.port = u.cPort->text();
    p.sifriranje = u.cSifriranje->isChecked();
    p.fhost = u.FServer->text();
    p.fuser = u.FUsername->text();
    p.fpwd = u.FPass->text();
    p.fport = u.FPort->text();
    p.ftproot = u.FtpRoot->text();
    p.korisnik = u.cxKorisnik->text();
    p.lozinka = u.cxLozinka->text();
    p.zapamti = u.pamti && u.cxZapamti->isChecked();
    p.fpassive = u.cbPassiveMode->isChecked();
    p.ftls = u.cbUseTLS->isChecked();
    p.fnoop = u.cxNoop->isChecked();
    return p;
}

// --- reading and filling ----------------------------------------------------------------

void TFConnect::Ui::popisProfila()
{
    const QString text = ComboBox1->currentText();
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(q->m_profiles.nazivi());
    const int i = ComboBox1->findText(text);
    ComboBox1->setCurrentIndex(i);
    if (i < 0) ComboBox1->setEditText(text);
}

void TFConnect::Ui::procitajPodatke()
{
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItems(q->m_profiles.nazivi());
        ComboBox1->setCurrentIndex(-1);
    }
    if (const auto zadnji = q->m_profiles.zadnji()) {
        const QSignalBlocker block(ComboBox1);
        const int i = ComboBox1->findText(zadnji->naziv);
        ComboBox1->setCurrentIndex(i);
        if (i < 0) ComboBox1->setEditText(zadnji->naziv);
        popuni(*zadnji);
    }
    provjeriDemo();
}

void TFConnect::Ui::popuni(const Profil& p)
{
    cBaza->setCurrentIndex(p.baza == db::Backend::Sqlite ? 1 : 0);
    cDatoteka->setText(p.datoteka);
    cServer->setText(p.host);
    cUsername->setText(p.user);
    cPass->setText(p.pwd);
    cDatabase->setText(p.database);
    cPort->setText(p.port);
    cSifriranje->setChecked(p.sifriranje);
    FServer->setText(p.fhost);
    FUsername->setText(p.fuser);
    FPass->setText(p.fpwd);
    FPort->setText(p.fport);
    FtpRoot->setText(p.ftproot);
    cxKorisnik->setText(p.korisnik);
    cxLozinka->setText(p.lozinka);
    cxZapamti->setChecked(pamti && p.zapamti);
    cbPassiveMode->setChecked(p.fpassive);
    cxNoop->setChecked(p.fnoop);
    cbUseTLS->setChecked(p.ftls);
    primijeniTls();
    primijeniVrstu();
}

// TLS needs passive mode: checking TLS checks and locks it; clearing TLS only unlocks it.
void TFConnect::Ui::primijeniTls()
{
    if (cbUseTLS->isChecked()) cbPassiveMode->setChecked(true);
    cbPassiveMode->setEnabled(!cbUseTLS->isChecked());
}

void TFConnect::Ui::primijeniVrstu()
{
    const bool sql = cBaza->currentData().toString() != QLatin1String("sqlite");
    for (QWidget* w : {static_cast<QWidget*>(cServer), static_cast<QWidget*>(cDatabase),
                       static_cast<QWidget*>(cUsername), static_cast<QWidget*>(cPass), static_cast<QWidget*>(cPort)})
        w->setEnabled(sql);
    cDatoteka->setEnabled(!sql);
    cDatotekaOdaberi->setEnabled(!sql);
    cSifriranje->setEnabled(sql);
    primijeniSifriranje();
}

// Without encryption the dialog says what crosses the network readable.
void TFConnect::Ui::primijeniSifriranje()
{
    const bool sql = cBaza->currentData().toString() != QLatin1String("sqlite");
    const bool upozori = sql && !cSifriranje->isChecked();
    if (lNesifrirano->isHidden() != upozori) return;
    lNesifrirano->setVisible(upozori);
    q->layout()->activate();
    q->adjustSize();
}

void TFConnect::Ui::primijeniPamcenje()
{
    pamti = q->m_profiles.pamtiLozinke();
    for (QCheckBox* box : {cxZapamti, demoZapamti}) {
        box->setEnabled(pamti);
        box->setToolTip(pamti ? QString() : kNePamti);
        if (!pamti) box->setChecked(false);
    }
    lZapamti->setVisible(!pamti);
}

// The key is never shown: the field stays empty and says whether one is stored.
void TFConnect::Ui::prikaziApiKljuc()
{
    cApiKljuc->clear();
    cApiKljuc->setPlaceholderText(q->m_profiles.imaApiKljuc() ? kApiKljucSpremljen : kApiKljucOblik);
}

// A key typed into the field goes to the secret store; an empty field keeps the stored one.
// False (the user told, the cursor in the field) when it is not a key or cannot be kept.
bool TFConnect::Ui::spremiApiKljuc()
{
    if (cApiKljuc->text().trimmed().isEmpty()) return true;
    const QString kljuc = ConnectionProfiles::ispravanApiKljuc(cApiKljuc->text());
    QString greska;
    if (kljuc.isEmpty())
        greska = QStringLiteral("API ključ nije ispravan: „%1“ mora imati 43 znaka, samo brojke 0-9 i mala slova a-f.")
                     .arg(kApiKljucNaslov.chopped(1));
    else if (!q->m_profiles.spremiApiKljuc(kljuc))
        greska = QStringLiteral("API ključ nije spremljen: na ovom računalu nema spremišta lozinki, a „%1“ se ne "
                                "zapisuje u datoteke postavki.")
                     .arg(kApiKljucNaslov.chopped(1));
    if (greska.isEmpty()) {
        prikaziApiKljuc();
        return true;
    }
    QMessageBox::warning(q, q->windowTitle(), greska);
    tabs->setCurrentIndex(2);
    cApiKljuc->selectAll();
    cApiKljuc->setFocus();
    return false;
}

void TFConnect::Ui::provjeriDemo()
{
    const bool ponudi = q->m_kreirajDemo && q->m_profiles.nazivi().isEmpty();
    if (demoPanel->isVisibleTo(q) == ponudi) return;
    demoPanel->setVisible(ponudi);
    // The dialog takes the size of what it now shows.
    q->layout()->activate();
    q->adjustSize();
}

// Where typing starts: the demo shop's password on a first start, the password of a
// remembered user, else the user name.
void TFConnect::Ui::pocetniFokus()
{
    QLineEdit* polje = cxKorisnik;
    if (demoPanel->isVisibleTo(q))
        polje = demoAdmin->text().trimmed().isEmpty() ? demoAdmin : demoLozinka;
    else if (!cxKorisnik->text().isEmpty())
        polje = cxLozinka;
    polje->selectAll();
    polje->setFocus();
    zadanoZa(polje);
}

// The default button belongs to the part of the dialog the cursor is in.
void TFConnect::Ui::zadanoZa(QWidget* fokus)
{
    QPushButton* zadani = demoPanel->isAncestorOf(fokus) ? demoKreiraj : cxSpoji;
    if (!zadani->isDefault()) zadani->setDefault(true);
}

bool TFConnect::Ui::imaNaziv()
{
    if (!ComboBox1->currentText().trimmed().isEmpty()) return true;
    QMessageBox::warning(q, q->windowTitle(), QStringLiteral("Upišite naziv konekcije!"));
    tabs->setCurrentIndex(1);
    ComboBox1->setFocus();
    return false;
}

// --- commands ---------------------------------------------------------------------------

void TFConnect::Ui::odabranProfil(int index)
{
    const auto p = q->m_profiles.ucitaj(ComboBox1->itemText(index));
    if (!p) return;
    popuni(*p);
    q->m_profiles.odabran(q->trenutni());
}

void TFConnect::Ui::onNova()
{
    bool ok = false;
    const QString naziv = QInputDialog::getText(q, QStringLiteral("Naziv konekcije"), QStringLiteral("Naziv konekcije"),
                                                QLineEdit::Normal, QStringLiteral("Nova konekcija"), &ok);
    if (!ok) return;
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(naziv);
    }
    cBaza->setCurrentIndex(0);
    cDatoteka->clear();
    cServer->setText(QStringLiteral("localhost"));
    cUsername->clear();
    cPass->clear();
    cDatabase->setText(QStringLiteral("master"));
    cSifriranje->setChecked(true);
    FServer->setText(QStringLiteral("localhost"));
    FUsername->clear();
    FPass->clear();
    FPort->setText(QStringLiteral("21"));
    cbUseTLS->setChecked(false);
    cbPassiveMode->setChecked(true);
    primijeniTls();
    cxKorisnik->clear();
    cxLozinka->clear();
    cxZapamti->setChecked(false);
    tabs->setCurrentIndex(1);
    cServer->setFocus();
}

void TFConnect::Ui::onObrisi()
{
    const QString naziv = ComboBox1->currentText();
    if (naziv.isEmpty()) return;
    if (QMessageBox::warning(q, q->windowTitle(), QStringLiteral("Želite li obrisati konekciju?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes) {
        q->m_profiles.obrisi(naziv);
        {
            const QSignalBlocker block(ComboBox1);
            ComboBox1->clear();
            ComboBox1->setCurrentIndex(-1);
        }
        for (QLineEdit* e : {cDatoteka, cServer, cDatabase, cUsername, cPass, cPort, FServer, FUsername, FPass, FPort,
                             FtpRoot, cxKorisnik, cxLozinka})
            e->clear();
        cSifriranje->setChecked(true);
    }
    procitajPodatke();
}

void TFConnect::Ui::onSpremi()
{
    if (!imaNaziv() || !spremiApiKljuc()) return;
    q->m_profiles.spremi(q->trenutni());
    popisProfila();
    provjeriDemo();
    QMessageBox::information(q, q->windowTitle(), QStringLiteral("Podaci su uspješno spremljeni!"));
}

void TFConnect::Ui::onSpoji()
{
    if (zauzet || !imaNaziv() || !spremiApiKljuc()) return;
    const Profil p = q->trenutni();
    q->m_profiles.spremi(p);
    popisProfila();
    provjeriDemo();

    if (p.baza == db::Backend::Sqlite) {
        if (p.datoteka.trimmed().isEmpty()) {
            QMessageBox::warning(q, q->windowTitle(), QStringLiteral("Odaberite datoteku trgovine!"));
            tabs->setCurrentIndex(1);
            cDatoteka->setFocus();
            return;
        }
    } else if (!imaInterneta()) {
        QMessageBox::warning(q, q->windowTitle(), QStringLiteral("Niste povezani na mrežu! Nije se moguće spojiti na server!"));
        return;
    }
    if (!q->m_spoji) {
        q->accept();
        return;
    }
    zauzet = true;
    const bool ok = q->m_spoji(p, p.korisnik, p.lozinka);
    zauzet = false;
    if (ok) {
        q->accept();
        return;
    }
    // Refused: the user types the password again.
    tabs->setCurrentIndex(0);
    cxLozinka->selectAll();
    cxLozinka->setFocus();
}

void TFConnect::Ui::onOdaberiDatoteku()
{
    const QString start = cDatoteka->text().isEmpty() ? q->m_demoFile : cDatoteka->text();
    const QString file = QFileDialog::getOpenFileName(q, QStringLiteral("Datoteka trgovine"), QFileInfo(start).absolutePath(),
                                                      QStringLiteral("Trgovina (*.db *.sqlite *.sqlite3);;Sve datoteke (*)"));
    if (!file.isEmpty()) cDatoteka->setText(file);
}

void TFConnect::Ui::onKreirajDemo()
{
    const QString admin = demoAdmin->text().trimmed();
    const QString lozinka = demoLozinka->text();
    if (admin.isEmpty()) {
        demoPoruka->setText(QStringLiteral("Upišite naziv administratora!"));
        demoAdmin->setFocus();
        return;
    }
    if (lozinka.isEmpty()) {
        demoPoruka->setText(QStringLiteral("Upišite lozinku!"));
        demoLozinka->setFocus();
        return;
    }
    if (lozinka != demoLozinka2->text()) {
        demoPoruka->setText(QStringLiteral("Lozinke se ne podudaraju!"));
        demoLozinka2->clear();
        demoLozinka2->setFocus();
        return;
    }
    demoPoruka->clear();
    QString greska;
    if (!q->m_kreirajDemo(q->m_demoFile, admin, lozinka, &greska)) {
        demoPoruka->setText(greska.isEmpty() ? QStringLiteral("Demo trgovina nije kreirana!") : greska);
        return;
    }

    Profil p;
    p.naziv = kDemoNaziv;
    p.baza = db::Backend::Sqlite;
    p.datoteka = q->m_demoFile;
    p.korisnik = admin;
    p.zapamti = pamti && demoZapamti->isChecked();
    p.lozinka = lozinka;   // kept only when zapamti
    q->m_profiles.spremi(p);
    demoLozinka->clear();
    demoLozinka2->clear();
    popisProfila();
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(ComboBox1->findText(kDemoNaziv));
    }
    popuni(p);
    provjeriDemo();
    tabs->setCurrentIndex(0);
    // Created: connect and log in with it straight away.
    onSpoji();
}

}  // namespace shell
