#include "common/Secrets.h"
#include "shell/Connect.h"
#include "shell/Profiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

using shell::ConnectionProfiles;
using shell::Profil;
using shell::TFConnect;

Q_DECLARE_METATYPE(Profil)

namespace {

// Answers the modal boxes that the dialog opens, in order, and records their texts.
// A box without a planned answer is closed with its escape button (an input box is cancelled).
class Modals : public QObject {
public:
    struct Answer {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        std::optional<QString> input;
    };
    QStringList texts;
    QList<Answer> answers;

    Modals()
    {
        connect(&m_timer, &QTimer::timeout, this, &Modals::poll);
        m_timer.start(5);
    }

private:
    Answer next() { return answers.isEmpty() ? Answer{} : answers.takeFirst(); }

    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            texts << box->text();
            const Answer a = next();
            QAbstractButton* b = a.button != QMessageBox::NoButton ? box->button(a.button) : nullptr;
            if (!b) b = box->escapeButton();
            if (!b) b = box->buttons().value(0);
            b->click();
        } else if (auto* in = qobject_cast<QInputDialog*>(w)) {
            texts << in->labelText();
            const Answer a = next();
            if (a.input) {
                in->setTextValue(*a.input);
                in->accept();
            } else {
                in->reject();
            }
        }
    }

    QTimer m_timer;
};

// A temporary INI settings file and a secret store in memory.
struct Fixture {
    explicit Fixture(bool storeAvailable = true)
        : path(dir.filePath(QStringLiteral("QelAdministracijaSQL.ini"))),
          settings(path, QSettings::IniFormat),
          store(storeAvailable),
          profiles(settings, store)
    {
    }

    QByteArray raw()
    {
        settings.sync();
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path;
    QSettings settings;
    common::MemorySecretStore store;
    ConnectionProfiles profiles;
};

template <class T>
T* child(QObject* parent, const char* name)
{
    T* c = parent->findChild<T*>(QLatin1String(name));
    if (!c) qFatal("no child %s", name);
    return c;
}

QLineEdit* line(QObject* d, const char* name) { return child<QLineEdit>(d, name); }
QCheckBox* box(QObject* d, const char* name) { return child<QCheckBox>(d, name); }
void click(QObject* d, const char* name) { child<QAbstractButton>(d, name)->click(); }
QPushButton* button(QObject* d, const char* name) { return child<QPushButton>(d, name); }

// Shows the dialog as the window the keyboard talks to.
bool showActive(QWidget& d)
{
    d.show();
    d.activateWindow();
    return QTest::qWaitForWindowActive(&d);
}

// Keys go where the cursor is, as the user's do.
void typeHere(QWidget& d, const QString& text) { QTest::keyClicks(d.focusWidget(), text); }
void pressHere(QWidget& d, Qt::Key key) { QTest::keyClick(d.focusWidget(), key); }

std::unique_ptr<TFConnect> openDialog(ConnectionProfiles& profiles)
{
    auto d = std::make_unique<TFConnect>(profiles);
    d->show();
    return d;
}

// Types a profile into the dialog's fields, as a user would.
void type(TFConnect& d, const Profil& p)
{
    auto* combo = child<QComboBox>(&d, "ComboBox1");
    combo->setCurrentIndex(-1);
    combo->setEditText(p.naziv);
    child<QComboBox>(&d, "cBaza")->setCurrentIndex(p.baza == db::Backend::Sqlite ? 1 : 0);
    line(&d, "cDatoteka")->setText(p.datoteka);
    line(&d, "cServer")->setText(p.host);
    line(&d, "cUsername")->setText(p.user);
    line(&d, "cPass")->setText(p.pwd);
    line(&d, "cDatabase")->setText(p.database);
    line(&d, "cPort")->setText(p.port);
    box(&d, "cSifriranje")->setChecked(p.sifriranje);
    line(&d, "FServer")->setText(p.fhost);
    line(&d, "FUsername")->setText(p.fuser);
    line(&d, "FPass")->setText(p.fpwd);
    line(&d, "FPort")->setText(p.fport);
    line(&d, "cxKorisnik")->setText(p.korisnik);
    line(&d, "cxLozinka")->setText(p.lozinka);
    box(&d, "cxZapamti")->setChecked(p.zapamti);
    box(&d, "cbUseTLS")->setChecked(p.ftls);
    if (!p.ftls) box(&d, "cbPassiveMode")->setChecked(p.fpassive);
    box(&d, "cxNoop")->setChecked(p.fnoop);
}

void choose(TFConnect& d, const QString& naziv)
{
    auto* combo = child<QComboBox>(&d, "ComboBox1");
    const int i = combo->findText(naziv);
    QVERIFY2(i >= 0, qPrintable(naziv));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

QStringList items(TFConnect& d)
{
    auto* combo = child<QComboBox>(&d, "ComboBox1");
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

QStringList dump(const Profil& p)
{
    return {p.naziv, p.baza == db::Backend::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("mssql"), p.datoteka,
            p.host, p.user, p.pwd, p.database, p.port, QString::number(p.sifriranje), p.fhost, p.fuser, p.fpwd, p.fport, p.ftproot, p.korisnik,
            p.lozinka, QString::number(p.zapamti), QString::number(p.fpassive), QString::number(p.ftls),
            QString::number(p.fnoop)};
}

QStringList dump(const std::optional<Profil>& p) { return p ? dump(*p) : QStringList{QStringLiteral("<none>")}; }

Profil withName(Profil p, const QString& naziv)
{
    p.naziv = naziv;
    return p;
}

Profil sqlProfil()
{
    Profil p;
    p.naziv = QStringLiteral("Glavna");
    p.host = QStringLiteral("sql.trgovina.test");
    p.user = QStringLiteral("sa");
    p.pwd = QStringLiteral("SqlTajna-1");
    p.database = QStringLiteral("Shop");
    p.port = QStringLiteral("1433");
    p.fhost = QStringLiteral("ftp.trgovina.test");
    p.fuser = QStringLiteral("ftpuser");
    p.fpwd = QStringLiteral("FtpTajna-2");
    p.fport = QStringLiteral("2121");
    p.korisnik = QStringLiteral("ana");
    p.lozinka = QStringLiteral("KorTajna-3");
    p.zapamti = true;
    p.fpassive = false;
    p.fnoop = true;
    return p;
}

}  // namespace

class TstConnect : public QObject {
    Q_OBJECT
private slots:
    void keychainWithoutSecretService();
    void listSkipsReservedNamesAndSorts();
    void namesWithSeparatorsStayApart();
    void profileRoundTrip_data();
    void profileRoundTrip();
    void choosingUnrememberedKeepsLastUser();
    void tlsLocksPassive();
    void encryptionOffOnlyExplicitly_data();
    void encryptionOffOnlyExplicitly();
    void unencryptedIsExplained();
    void novaResetsFieldsAndWritesNothing();
    void deleteAsksFirst();
    void emptyNameIsRefused_data();
    void emptyNameIsRefused();
    void plainPasswordMovesToStore_data();
    void plainPasswordMovesToStore();
    void noStoreRemembersNothing();
    void spojiCallsConnect_data();
    void spojiCallsConnect();
    void apiKeyGoesToTheSecretStoreOnly_data();
    void apiKeyGoesToTheSecretStoreOnly();
    void executeReportsHowItClosed_data();
    void executeReportsHowItClosed();
    void demoShopOnFirstStart_data();
    void demoShopOnFirstStart();
    void demoNotOfferedWithProfiles();
    void firstStartByKeyboard_data();
    void firstStartByKeyboard();
    void cursorStartsWhereTypingDoes_data();
    void cursorStartsWhereTypingDoes();
    void defaultButtonFollowsTheCursor();
    void rememberedUserTypesOnlyThePassword();
    void tabsAreShownWhole_data();
    void tabsAreShownWhole();
};

void TstConnect::keychainWithoutSecretService()
{
    // main() points the session bus at nothing: no Secret Service can answer.
    common::KeychainStore store(QStringLiteral("QelAdministracijaSQL-test"));
    QVERIFY(!store.available());
    QVERIFY(!store.write(QStringLiteral("Zadnji/pwd"), QStringLiteral("x")));
    QVERIFY(!store.read(QStringLiteral("Zadnji/pwd")).has_value());
    QVERIFY(!store.available());
}

void TstConnect::listSkipsReservedNamesAndSorts()
{
    Fixture f;
    for (const char* name : {"beta", "Alfa", " Prva", "Zadnji", "Dm_User"})
        f.settings.setValue(QStringLiteral("Konekcija/") + QLatin1String(name), QString());
    f.settings.setValue(QStringLiteral("Konekcija/Alfa/host"), QStringLiteral("h"));
    QCOMPARE(f.profiles.nazivi(), (QStringList{QStringLiteral(" Prva"), QStringLiteral("Alfa"), QStringLiteral("beta")}));
}

void TstConnect::namesWithSeparatorsStayApart()
{
    Fixture f;
    const QStringList names{QStringLiteral("Shop"), QStringLiteral("Shop%2FTest"), QStringLiteral("Shop/Test"),
                            QStringLiteral("Shop\\Test")};   // in list order
    for (const QString& name : names) {
        Profil p;
        p.naziv = name;
        p.host = QStringLiteral("host of ") + name;
        p.pwd = QStringLiteral("pwd of ") + name;
        f.profiles.spremi(p);
    }
    QCOMPARE(f.profiles.nazivi(), names);
    for (const QString& name : names) {
        QCOMPARE(f.profiles.ucitaj(name)->host, QStringLiteral("host of ") + name);
        QCOMPARE(f.profiles.ucitaj(name)->pwd, QStringLiteral("pwd of ") + name);
    }
    f.profiles.obrisi(QStringLiteral("Shop"));
    QCOMPARE(f.profiles.nazivi(), names.mid(1));
    for (const QString& name : names.mid(1)) QCOMPARE(f.profiles.ucitaj(name)->host, QStringLiteral("host of ") + name);
}

void TstConnect::profileRoundTrip_data()
{
    QTest::addColumn<Profil>("profil");

    QTest::newRow("SQL Server, password remembered") << sqlProfil();

    Profil spaces = sqlProfil();
    spaces.naziv = QStringLiteral("  Druga");
    spaces.zapamti = false;   // the typed password is not kept
    spaces.ftls = true;
    spaces.fpassive = true;
    spaces.fnoop = false;
    QTest::newRow("leading spaces, password not remembered") << spaces;

    Profil file;
    file.naziv = QStringLiteral("Demo");
    file.baza = db::Backend::Sqlite;
    file.datoteka = QStringLiteral("/srv/trgovina/demo.db");
    file.korisnik = QStringLiteral("admin");
    file.lozinka = QStringLiteral("KorTajna-4");
    file.zapamti = true;
    QTest::newRow("embedded shop file") << file;

    Profil separators = sqlProfil();
    separators.naziv = QStringLiteral(" a/b\\c 100% ");
    QTest::newRow("separators and % in the name") << separators;

    Profil croatian = sqlProfil();
    croatian.naziv = QStringLiteral("Trgovina Čakovec–Đakovo");
    croatian.korisnik = QStringLiteral("Željka");
    QTest::newRow("non-ASCII name") << croatian;

    Profil plain = sqlProfil();
    plain.sifriranje = false;
    QTest::newRow("SQL Server without encryption") << plain;
}

void TstConnect::profileRoundTrip()
{
    QFETCH(Profil, profil);
    Fixture f;
    const QString trimmed = profil.naziv.trimmed();
    Profil expected = profil;
    if (!expected.zapamti) expected.lozinka.clear();

    // Saved through the dialog.
    {
        Modals modals;
        auto d = openDialog(f.profiles);
        type(*d, profil);
        click(d.get(), "spremi");
        QCOMPARE(modals.texts, QStringList{QStringLiteral("Podaci su uspješno spremljeni!")});
        QCOMPARE(items(*d), QStringList{profil.naziv});
    }
    QCOMPARE(f.profiles.nazivi(), QStringList{profil.naziv});
    QCOMPARE(dump(f.profiles.ucitaj(profil.naziv)), dump(expected));
    QCOMPARE(dump(f.profiles.ucitaj(trimmed)), dump(withName(expected, trimmed)));   // stored under the trimmed name
    QCOMPARE(dump(f.profiles.zadnji()), dump(expected));
    f.settings.beginGroup(QStringLiteral("Konekcija"));
    QCOMPARE(f.settings.childGroups().size(), 1);   // one group, whatever the spaces around the name
    f.settings.endGroup();
    QCOMPARE(f.store.read(QStringLiteral("Konekcija/") + trimmed + QStringLiteral("/pwd")).value_or(QString()), profil.pwd);
    QCOMPARE(f.store.read(QStringLiteral("Zadnji/Lozinka")).value_or(QString()), expected.lozinka);

    // No password text in the settings file, and no password value names at all.
    const QByteArray raw = f.raw();
    for (const QString& secret : {profil.pwd, profil.fpwd, profil.lozinka})
        if (!secret.isEmpty()) QVERIFY2(!raw.contains(secret.toUtf8()), raw.constData());
    for (const char* key : {"\npwd=", "\nFpwd=", "\nLozinka="}) QVERIFY2(!raw.contains(key), raw.constData());

    // The next dialog opens with the last-used values.
    {
        auto d = openDialog(f.profiles);
        QCOMPARE(dump(d->trenutni()), dump(expected));
        QCOMPARE(items(*d), QStringList{profil.naziv});
        QCOMPARE(child<QComboBox>(d.get(), "ComboBox1")->currentText(), profil.naziv);
    }

    // Another profile is used, then this one is chosen from the list.
    Profil other;
    other.naziv = QStringLiteral("Ostala");
    other.host = QStringLiteral("drugi");
    f.profiles.spremi(other);
    {
        auto d = openDialog(f.profiles);
        QCOMPARE(line(d.get(), "cServer")->text(), QStringLiteral("drugi"));
        choose(*d, profil.naziv);
        QCOMPARE(dump(d->trenutni()), dump(expected));
        QCOMPARE(f.profiles.zadnji()->naziv, profil.naziv);
        QCOMPARE(f.profiles.zadnji()->host, profil.host);

        // Deleting the profile in use removes it, its passwords and the last-used values.
        Modals modals;
        modals.answers << Modals::Answer{QMessageBox::Yes, {}};
        click(d.get(), "obrisi");
        QCOMPARE(modals.texts, QStringList{QStringLiteral("Želite li obrisati konekciju?")});
        QCOMPARE(items(*d), QStringList{other.naziv});
        QCOMPARE(line(d.get(), "cServer")->text(), QString());
        QCOMPARE(line(d.get(), "cxKorisnik")->text(), QString());
    }
    QCOMPARE(f.profiles.nazivi(), QStringList{other.naziv});
    QVERIFY(!f.profiles.ucitaj(profil.naziv));
    QVERIFY(!f.profiles.zadnji());
    QVERIFY(f.profiles.ucitaj(other.naziv));
    for (const char* name : {"pwd", "Fpwd", "Lozinka"}) {
        QVERIFY(!f.store.read(QStringLiteral("Konekcija/") + trimmed + u'/' + QLatin1String(name)));
        QVERIFY(!f.store.read(QStringLiteral("Zadnji/") + QLatin1String(name)));
    }
    {
        auto d = openDialog(f.profiles);
        QCOMPARE(child<QComboBox>(d.get(), "ComboBox1")->currentText(), QString());
        QCOMPARE(line(d.get(), "cxKorisnik")->text(), QString());
        QCOMPARE(line(d.get(), "cServer")->text(), QString());
    }
}

void TstConnect::choosingUnrememberedKeepsLastUser()
{
    Fixture f;
    Profil b = sqlProfil();
    b.naziv = QStringLiteral("B");
    b.host = QStringLiteral("server-b");
    b.korisnik = QStringLiteral("ivo");
    b.zapamti = false;
    Profil a = sqlProfil();
    a.naziv = QStringLiteral("A");
    {
        Modals modals;
        auto d = openDialog(f.profiles);
        type(*d, b);
        click(d.get(), "spremi");
        type(*d, a);
        click(d.get(), "spremi");
        QCOMPARE(modals.texts.size(), 2);
    }

    auto d = openDialog(f.profiles);
    choose(*d, QStringLiteral("B"));
    QCOMPARE(line(d.get(), "cxKorisnik")->text(), QStringLiteral("ivo"));
    QCOMPARE(line(d.get(), "cxLozinka")->text(), QString());
    QVERIFY(!box(d.get(), "cxZapamti")->isChecked());
    auto zadnji = f.profiles.zadnji();
    QCOMPARE(zadnji->naziv, QStringLiteral("B"));
    QCOMPARE(zadnji->host, QStringLiteral("server-b"));
    QCOMPARE(zadnji->zapamti, false);
    QCOMPARE(zadnji->korisnik, a.korisnik);   // untouched until the next save
    QCOMPARE(zadnji->lozinka, a.lozinka);

    Modals modals;
    click(d.get(), "spremi");
    zadnji = f.profiles.zadnji();
    QCOMPARE(zadnji->korisnik, QStringLiteral("ivo"));
    QCOMPARE(zadnji->lozinka, QString());
    QVERIFY(!f.store.read(QStringLiteral("Zadnji/Lozinka")));
}

void TstConnect::tlsLocksPassive()
{
    Fixture f;
    auto d = openDialog(f.profiles);
    QCheckBox* tls = box(d.get(), "cbUseTLS");
    QCheckBox* passive = box(d.get(), "cbPassiveMode");
    QVERIFY(passive->isChecked());
    QVERIFY(passive->isEnabled());
    QVERIFY(!tls->isChecked());

    passive->click();
    QVERIFY(!passive->isChecked());
    tls->click();
    QVERIFY(tls->isChecked());
    QVERIFY(passive->isChecked());
    QVERIFY(!passive->isEnabled());
    tls->click();
    QVERIFY(!tls->isChecked());
    QVERIFY(passive->isEnabled());
    QVERIFY(passive->isChecked());

    // A stored profile with TLS but without passive mode comes back locked to passive.
    f.settings.setValue(QStringLiteral("Konekcija/T"), QString());
    f.settings.setValue(QStringLiteral("Konekcija/T/host"), QStringLiteral("h"));
    f.settings.setValue(QStringLiteral("Konekcija/T/FTls"), 1);
    f.settings.setValue(QStringLiteral("Konekcija/T/FPassive"), 0);
    auto d2 = openDialog(f.profiles);
    passive = box(d2.get(), "cbPassiveMode");
    box(d2.get(), "cbUseTLS")->click();   // TLS already on: choosing does not toggle it
    choose(*d2, QStringLiteral("T"));
    QVERIFY(box(d2.get(), "cbUseTLS")->isChecked());
    QVERIFY(passive->isChecked());
    QVERIFY(!passive->isEnabled());
}

void TstConnect::encryptionOffOnlyExplicitly_data()
{
    QTest::addColumn<QString>("stored");   // the profile's "Encrypt" as written in the file; "-": none
    QTest::addColumn<bool>("encrypted");
    QTest::newRow("saved before the value existed") << QStringLiteral("-") << true;
    QTest::newRow("1") << QStringLiteral("1") << true;
    QTest::newRow("true") << QStringLiteral("true") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("something else") << QStringLiteral("da") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("false") << QStringLiteral("false") << false;
}

void TstConnect::encryptionOffOnlyExplicitly()
{
    QFETCH(QString, stored);
    QFETCH(bool, encrypted);
    Fixture f;
    f.settings.setValue(QStringLiteral("Konekcija/S"), QString());
    f.settings.setValue(QStringLiteral("Konekcija/S/host"), QStringLiteral("sql.trgovina.test"));
    if (stored != u"-") f.settings.setValue(QStringLiteral("Konekcija/S/Encrypt"), stored);
    QCOMPARE(f.profiles.ucitaj(QStringLiteral("S"))->sifriranje, encrypted);

    // Chosen in the dialog, the box shows it and the connection gets it.
    auto d = openDialog(f.profiles);
    choose(*d, QStringLiteral("S"));
    child<QTabWidget>(d.get(), "PageControl1")->setCurrentIndex(1);
    QCOMPARE(box(d.get(), "cSifriranje")->isChecked(), encrypted);
    QCOMPARE(child<QLabel>(d.get(), "lNesifrirano")->isVisibleTo(d.get()), !encrypted);
    QCOMPARE(d->trenutni().sifriranje, encrypted);
    // Saved, it is written as 1 or 0.
    f.profiles.spremi(d->trenutni());
    QCOMPARE(f.settings.value(QStringLiteral("Konekcija/S/Encrypt")).toInt(), encrypted ? 1 : 0);
}

void TstConnect::unencryptedIsExplained()
{
    Fixture f;
    auto d = openDialog(f.profiles);
    child<QTabWidget>(d.get(), "PageControl1")->setCurrentIndex(1);
    QCheckBox* sifriranje = box(d.get(), "cSifriranje");
    QLabel* upozorenje = child<QLabel>(d.get(), "lNesifrirano");
    QCOMPARE(sifriranje->text(), QStringLiteral("Šifrirana veza"));
    QVERIFY(sifriranje->isChecked());
    QVERIFY(!upozorenje->isVisibleTo(d.get()));

    sifriranje->click();
    QVERIFY(upozorenje->isVisibleTo(d.get()));
    QCOMPARE(upozorenje->text(), QStringLiteral("Bez šifriranja lozinka SQL prijave i svi podaci putuju mrežom čitljivi: "
                                                "može ih pročitati svatko tko prati promet na mreži. Isključite "
                                                "šifriranje samo na zaštićenoj mreži."));
    // The embedded shop file has no network: nothing to say.
    child<QComboBox>(d.get(), "cBaza")->setCurrentIndex(1);
    QVERIFY(!sifriranje->isEnabled());
    QVERIFY(!upozorenje->isVisibleTo(d.get()));
    child<QComboBox>(d.get(), "cBaza")->setCurrentIndex(0);
    QVERIFY(upozorenje->isVisibleTo(d.get()));

    // A new profile starts encrypted.
    Modals modals;
    modals.answers << Modals::Answer{QMessageBox::NoButton, QStringLiteral("Nova")};
    click(d.get(), "nova");
    QVERIFY(sifriranje->isChecked());
    QVERIFY(!upozorenje->isVisibleTo(d.get()));
}

void TstConnect::novaResetsFieldsAndWritesNothing()
{
    Fixture f;
    Profil p = sqlProfil();
    p.ftls = true;
    p.fpassive = true;
    f.profiles.spremi(p);
    const QByteArray before = f.raw();

    auto d = openDialog(f.profiles);
    Modals modals;
    click(d.get(), "nova");   // cancelled: nothing changes
    QCOMPARE(modals.texts, QStringList{QStringLiteral("Naziv konekcije")});
    QCOMPARE(dump(d->trenutni()), dump(p));

    modals.answers << Modals::Answer{QMessageBox::NoButton, QStringLiteral("Treća")};
    click(d.get(), "nova");
    QCOMPARE(child<QComboBox>(d.get(), "ComboBox1")->currentText(), QStringLiteral("Treća"));
    const QList<QPair<const char*, QString>> fields = {
        {"cServer", QStringLiteral("localhost")}, {"cUsername", {}}, {"cPass", {}}, {"cDatabase", QStringLiteral("master")},
        {"FServer", QStringLiteral("localhost")}, {"FUsername", {}}, {"FPass", {}}, {"FPort", QStringLiteral("21")},
        {"cxKorisnik", {}}, {"cxLozinka", {}}};
    for (const auto& [name, value] : fields) QCOMPARE(line(d.get(), name)->text(), value);
    QVERIFY(!box(d.get(), "cbUseTLS")->isChecked());
    QVERIFY(box(d.get(), "cbPassiveMode")->isChecked());
    QVERIFY(box(d.get(), "cbPassiveMode")->isEnabled());
    QVERIFY(!box(d.get(), "cxZapamti")->isChecked());
    QVERIFY(line(d.get(), "cServer")->isEnabled());
    QCOMPARE(f.raw(), before);
    QCOMPARE(f.profiles.nazivi(), QStringList{p.naziv});
}

void TstConnect::deleteAsksFirst()
{
    Fixture f;
    f.profiles.spremi(sqlProfil());
    const QByteArray before = f.raw();
    auto d = openDialog(f.profiles);
    Modals modals;
    modals.answers << Modals::Answer{QMessageBox::No, {}};
    click(d.get(), "obrisi");
    QCOMPARE(modals.texts, QStringList{QStringLiteral("Želite li obrisati konekciju?")});
    QCOMPARE(f.raw(), before);
    QCOMPARE(dump(d->trenutni()), dump(sqlProfil()));

    // An empty list text asks nothing and deletes nothing.
    child<QComboBox>(d.get(), "ComboBox1")->setEditText(QString());
    click(d.get(), "obrisi");
    QCOMPARE(modals.texts.size(), 1);
    QCOMPARE(f.raw(), before);
}

void TstConnect::emptyNameIsRefused_data()
{
    QTest::addColumn<QString>("naziv");
    QTest::addColumn<QString>("button");
    QTest::newRow("Spremi, empty") << QString() << QStringLiteral("spremi");
    QTest::newRow("Spremi, blanks") << QStringLiteral("   ") << QStringLiteral("spremi");
    QTest::newRow("Spoji se na bazu, empty") << QString() << QStringLiteral("cxSpoji");
}

void TstConnect::emptyNameIsRefused()
{
    QFETCH(QString, naziv);
    QFETCH(QString, button);
    Fixture f;
    int spojeno = 0;
    auto d = openDialog(f.profiles);
    d->setSpoji([&](const Profil&, const QString&, const QString&) { return ++spojeno > 0; });
    d->setImaInterneta([] { return true; });
    type(*d, withName(sqlProfil(), naziv));
    Modals modals;
    click(d.get(), button.toLatin1().constData());
    QCOMPARE(modals.texts, QStringList{QStringLiteral("Upišite naziv konekcije!")});
    QCOMPARE(spojeno, 0);
    QVERIFY(d->isVisible());
    QCOMPARE(f.settings.allKeys(), QStringList());
}

void TstConnect::plainPasswordMovesToStore_data()
{
    QTest::addColumn<bool>("storeAvailable");
    QTest::newRow("store available") << true;
    QTest::newRow("no store") << false;
}

void TstConnect::plainPasswordMovesToStore()
{
    QFETCH(bool, storeAvailable);
    Fixture f(storeAvailable);
    // A settings file written before passwords moved out of it.
    const QList<QPair<QString, QVariant>> old = {
        {QStringLiteral("host"), QStringLiteral("stari-server")}, {QStringLiteral("pwd"), QStringLiteral("StaraSql-1")},
        {QStringLiteral("Fpwd"), QStringLiteral("StaraFtp-2")},  {QStringLiteral("Korisnik"), QStringLiteral("marko")},
        {QStringLiteral("Lozinka"), QStringLiteral("StaraKor-3")}, {QStringLiteral("Zapamti"), 1}};
    f.settings.setValue(QStringLiteral("Konekcija/Stara"), QString());
    f.settings.setValue(QStringLiteral("Zadnji/konekcija"), QStringLiteral("Stara"));
    for (const auto& [key, value] : old) {
        f.settings.setValue(QStringLiteral("Konekcija/Stara/") + key, value);
        f.settings.setValue(QStringLiteral("Zadnji/") + key, value);
    }
    QVERIFY(f.raw().contains("StaraSql-1"));

    {
        auto d = openDialog(f.profiles);
        QCOMPARE(line(d.get(), "cPass")->text(), QStringLiteral("StaraSql-1"));   // read once
        QCOMPARE(line(d.get(), "FPass")->text(), QStringLiteral("StaraFtp-2"));
        QCOMPARE(line(d.get(), "cxLozinka")->text(), QStringLiteral("StaraKor-3"));
        QCOMPARE(box(d.get(), "cxZapamti")->isChecked(), storeAvailable);
        Modals modals;
        click(d.get(), "spremi");
    }
    const QByteArray raw = f.raw();
    for (const char* secret : {"StaraSql-1", "StaraFtp-2", "StaraKor-3"}) QVERIFY2(!raw.contains(secret), raw.constData());
    QVERIFY(raw.contains("stari-server"));
    QVERIFY(raw.contains("marko"));

    const QString sql = storeAvailable ? QStringLiteral("StaraSql-1") : QString();
    const QString kor = storeAvailable ? QStringLiteral("StaraKor-3") : QString();
    QCOMPARE(f.profiles.ucitaj(QStringLiteral("Stara"))->pwd, sql);
    QCOMPARE(f.profiles.ucitaj(QStringLiteral("Stara"))->lozinka, kor);
    QCOMPARE(f.profiles.zadnji()->pwd, sql);
    QCOMPARE(f.store.read(QStringLiteral("Konekcija/Stara/Fpwd")).value_or(QString()),
             storeAvailable ? QStringLiteral("StaraFtp-2") : QString());
    auto d = openDialog(f.profiles);
    QCOMPARE(line(d.get(), "cPass")->text(), sql);
    QCOMPARE(line(d.get(), "cxLozinka")->text(), kor);
}

void TstConnect::noStoreRemembersNothing()
{
    Fixture f(false);
    QVERIFY(!f.profiles.pamtiLozinke());
    auto d = openDialog(f.profiles);
    QCheckBox* zapamti = box(d.get(), "cxZapamti");
    QVERIFY(!zapamti->isEnabled());
    QVERIFY(!zapamti->isChecked());
    QVERIFY(zapamti->toolTip().contains(QStringLiteral("ne mogu zapamtiti")));
    QVERIFY(child<QLabel>(d.get(), "lZapamti")->isVisibleTo(d.get()));

    Profil p = sqlProfil();
    p.zapamti = false;
    type(*d, p);
    zapamti->click();   // a disabled box does not react
    QVERIFY(!zapamti->isChecked());
    Modals modals;
    click(d.get(), "spremi");

    const auto stored = f.profiles.ucitaj(p.naziv);
    QVERIFY(stored);
    QCOMPARE(stored->pwd, QString());
    QCOMPARE(stored->fpwd, QString());
    QCOMPARE(stored->lozinka, QString());
    QCOMPARE(stored->korisnik, p.korisnik);
    const QByteArray raw = f.raw();
    for (const QString& secret : {p.pwd, p.fpwd, p.lozinka}) QVERIFY(!raw.contains(secret.toUtf8()));

    // With a keyring the box is offered again.
    Fixture g(true);
    auto d2 = openDialog(g.profiles);
    QVERIFY(box(d2.get(), "cxZapamti")->isEnabled());
    QVERIFY(!child<QLabel>(d2.get(), "lZapamti")->isVisibleTo(d2.get()));
}

void TstConnect::spojiCallsConnect_data()
{
    QTest::addColumn<bool>("sqlite");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("loginOk");
    QTest::addColumn<bool>("called");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("closed");

    const QStringList none;
    const QStringList offline{QStringLiteral("Niste povezani na mrežu! Nije se moguće spojiti na server!")};
    QTest::newRow("embedded file, login ok") << true << false << true << true << none << true;
    QTest::newRow("embedded file, login refused") << true << true << false << true << none << false;
    QTest::newRow("SQL Server online, login ok") << false << true << true << true << none << true;
    QTest::newRow("SQL Server online, login refused") << false << true << false << true << none << false;
    QTest::newRow("SQL Server offline") << false << false << true << false << offline << false;
}

void TstConnect::spojiCallsConnect()
{
    QFETCH(bool, sqlite);
    QFETCH(bool, online);
    QFETCH(bool, loginOk);
    QFETCH(bool, called);
    QFETCH(QStringList, messages);
    QFETCH(bool, closed);

    Fixture f;
    Profil p = sqlProfil();
    p.zapamti = false;
    if (sqlite) {
        p.baza = db::Backend::Sqlite;
        p.datoteka = f.dir.filePath(QStringLiteral("trgovina.db"));
    }
    QList<QStringList> calls;
    auto d = openDialog(f.profiles);
    d->setImaInterneta([online] { return online; });
    d->setSpoji([&](const Profil& profil, const QString& korisnik, const QString& lozinka) {
        calls << QStringList{profil.naziv, profil.baza == db::Backend::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("mssql"),
                             profil.datoteka, profil.host, profil.pwd, korisnik, lozinka};
        return loginOk;
    });
    type(*d, p);

    Modals modals;
    click(d.get(), "cxSpoji");
    QCOMPARE(modals.texts, messages);
    const QStringList expected{p.naziv, sqlite ? QStringLiteral("sqlite") : QStringLiteral("mssql"), p.datoteka, p.host,
                               p.pwd, p.korisnik, p.lozinka};
    QCOMPARE(calls, called ? QList<QStringList>{expected} : QList<QStringList>{});
    QCOMPARE(!d->isVisible(), closed);
    QCOMPARE(d->result() == QDialog::Accepted, closed);
    // The profile is saved before connecting, in every case.
    QCOMPARE(f.profiles.nazivi(), QStringList{p.naziv});
    QCOMPARE(f.profiles.zadnji()->korisnik, p.korisnik);
    QCOMPARE(f.profiles.zadnji()->lozinka, QString());
    if (!closed) {
        QCOMPARE(line(d.get(), "cxKorisnik")->text(), p.korisnik);
        QCOMPARE(line(d.get(), "cxLozinka")->text(), p.lozinka);
    }
    if (called && !closed) {
        // Refused: the password is selected, so that typing replaces it.
        QCOMPARE(child<QTabWidget>(d.get(), "PageControl1")->currentIndex(), 0);
        QCOMPARE(d->focusWidget(), line(d.get(), "cxLozinka"));
        QCOMPARE(line(d.get(), "cxLozinka")->selectedText(), p.lozinka);
    }
}

void TstConnect::apiKeyGoesToTheSecretStoreOnly_data()
{
    const QString kljuc = QStringLiteral("0123456789abcdef0123456789abcdef0123456789a");
    const QString stari = QStringLiteral("fedcba9876543210fedcba9876543210fedcba98765");
    const QString nijeIspravan = QStringLiteral(
        "API ključ nije ispravan: „API ključ za slike“ mora imati 43 znaka, samo brojke 0-9 i mala slova a-f.");
    QTest::addColumn<QString>("gumb");
    QTest::addColumn<bool>("spremiste");       // a keyring answers
    QTest::addColumn<QString>("prije");        // the key stored before; "" = none
    QTest::addColumn<QString>("upisano");
    QTest::addColumn<QString>("poslije");      // the key stored afterwards; "" = none
    QTest::addColumn<QString>("poruka");       // "" = accepted
    QTest::newRow("a key") << "spremi" << true << QString() << kljuc << kljuc << QString();
    QTest::newRow("a new key replaces the old") << "spremi" << true << stari << kljuc << kljuc << QString();
    QTest::newRow("spaces and capitals made plain") << "spremi" << true << QString() << u"  "_qs + kljuc.toUpper() + u" "_qs
                                                   << kljuc << QString();
    QTest::newRow("an empty field keeps the stored key") << "spremi" << true << stari << QString() << stari << QString();
    QTest::newRow("42 characters") << "spremi" << true << stari << kljuc.chopped(1) << stari << nijeIspravan;
    QTest::newRow("not hexadecimal") << "spremi" << true << QString() << kljuc.chopped(1) + u'g' << QString()
                                     << nijeIspravan;
    QTest::newRow("no keyring") << "spremi" << false << QString() << kljuc << QString()
                                << QStringLiteral("API ključ nije spremljen: na ovom računalu nema spremišta lozinki, a "
                                                  "„API ključ za slike“ se ne zapisuje u datoteke postavki.");
    QTest::newRow("Spoji se na bazu with a key") << "cxSpoji" << true << QString() << kljuc << kljuc << QString();
    QTest::newRow("Spoji se na bazu with a wrong key") << "cxSpoji" << true << QString() << u"kljuc"_qs << QString()
                                                       << nijeIspravan;
}

// The picture API key of the web application: typed masked into the FTP settings, checked, kept
// in the secret store and never shown or written to the settings file.
void TstConnect::apiKeyGoesToTheSecretStoreOnly()
{
    QFETCH(QString, gumb);
    QFETCH(bool, spremiste);
    QFETCH(QString, prije);
    QFETCH(QString, upisano);
    QFETCH(QString, poslije);
    QFETCH(QString, poruka);
    const QString ime = QStringLiteral("ApiSlikaKljuc");
    Fixture f(spremiste);
    if (!prije.isEmpty()) f.store.write(ime, prije);
    int spojeno = 0;
    auto d = openDialog(f.profiles);
    d->setSpoji([&](const Profil&, const QString&, const QString&) { return ++spojeno > 0; });
    d->setImaInterneta([] { return true; });
    QLineEdit* polje = line(d.get(), "cApiKljuc");
    QCOMPARE(polje->echoMode(), QLineEdit::Password);
    QCOMPARE(polje->text(), QString());   // a stored key is never put back into the field
    QCOMPARE(polje->placeholderText().startsWith(QStringLiteral("spremljen")), !prije.isEmpty());
    type(*d, sqlProfil());
    polje->setText(upisano);

    Modals modals;
    click(d.get(), gumb.toLatin1().constData());

    QCOMPARE(f.store.read(ime).value_or(QString()), poslije);
    QVERIFY(!f.raw().contains(QStringLiteral("0123456789abcdef").toLatin1()));
    QVERIFY(!f.raw().contains(QStringLiteral("0123456789ABCDEF").toLatin1()));
    QVERIFY(!f.raw().contains(QStringLiteral("fedcba98").toLatin1()));
    if (poruka.isEmpty()) {
        QCOMPARE(modals.texts, gumb == QLatin1String("spremi") ? QStringList{QStringLiteral("Podaci su uspješno spremljeni!")} : QStringList());
        QCOMPARE(spojeno, gumb == QLatin1String("cxSpoji") ? 1 : 0);
        QCOMPARE(f.profiles.nazivi(), QStringList{sqlProfil().naziv});
        QCOMPARE(polje->text(), QString());
        QCOMPARE(polje->placeholderText().startsWith(QStringLiteral("spremljen")), !poslije.isEmpty());
        return;
    }
    // Refused: nothing is saved or connected, and the cursor waits in the key.
    QCOMPARE(modals.texts, QStringList{poruka});
    QCOMPARE(spojeno, 0);
    QCOMPARE(f.profiles.nazivi(), QStringList());
    QVERIFY(d->isVisible());
    QCOMPARE(child<QTabWidget>(d.get(), "PageControl1")->currentIndex(), 2);
    QCOMPARE(d->focusWidget(), polje);
    QCOMPARE(polje->text(), upisano);
}

void TstConnect::executeReportsHowItClosed_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("result");
    QTest::newRow("Spoji se na bazu") << QStringLiteral("cxSpoji") << true;
    QTest::newRow("Odustani") << QStringLiteral("Godustani") << false;
}

void TstConnect::executeReportsHowItClosed()
{
    QFETCH(QString, button);
    QFETCH(bool, result);
    Fixture f;
    Profil p;
    p.naziv = QStringLiteral("Datoteka");
    p.baza = db::Backend::Sqlite;
    p.datoteka = f.dir.filePath(QStringLiteral("t.db"));
    p.korisnik = QStringLiteral("admin");
    f.profiles.spremi(p);
    int spojeno = 0;
    TFConnect d(f.profiles);
    d.setSpoji([&](const Profil&, const QString&, const QString&) { return ++spojeno > 0; });
    QTimer::singleShot(0, &d, [&] { click(&d, button.toLatin1().constData()); });
    QCOMPARE(d.Execute(), result);
    QCOMPARE(spojeno, result ? 1 : 0);
    QCOMPARE(d.trenutni().datoteka, p.datoteka);
}

void TstConnect::demoShopOnFirstStart_data()
{
    QTest::addColumn<QString>("admin");
    QTest::addColumn<QString>("lozinka");
    QTest::addColumn<QString>("ponovljena");
    QTest::addColumn<bool>("zapamti");
    QTest::addColumn<bool>("kreirana");    // what the create function answers
    QTest::addColumn<bool>("pozvana");     // the create function was called
    QTest::addColumn<QString>("poruka");

    const auto row = [](const char* name, const char* admin, const char* lozinka, const char* ponovljena, bool zapamti,
                         bool kreirana, bool pozvana, const char* poruka) {
        QTest::newRow(name) << QString::fromUtf8(admin) << QString::fromUtf8(lozinka) << QString::fromUtf8(ponovljena)
                            << zapamti << kreirana << pozvana << QString::fromUtf8(poruka);
    };
    row("different passwords", "admin", "DemoTajna-1", "DemoTajna-2", false, true, false, "Lozinke se ne podudaraju!");
    row("empty password", "admin", "", "", false, true, false, "Upišite lozinku!");
    row("empty name", "  ", "DemoTajna-1", "DemoTajna-1", false, true, false, "Upišite naziv administratora!");
    row("created, not remembered", "sef", "DemoTajna-1", "DemoTajna-1", false, true, true, "");
    row("created, remembered", "admin", "DemoTajna-1", "DemoTajna-1", true, true, true, "");
    row("creation fails", "admin", "DemoTajna-1", "DemoTajna-1", false, false, true, "Datoteka već postoji.");
}

void TstConnect::demoShopOnFirstStart()
{
    QFETCH(QString, admin);
    QFETCH(QString, lozinka);
    QFETCH(QString, ponovljena);
    QFETCH(bool, zapamti);
    QFETCH(bool, kreirana);
    QFETCH(bool, pozvana);
    QFETCH(QString, poruka);

    Fixture f;
    const QString file = f.dir.filePath(QStringLiteral("demo-trgovina.db"));
    QList<QStringList> calls, logins;
    TFConnect d(f.profiles);
    d.setKreirajDemo(
        [&](const QString& datoteka, const QString& a, const QString& l, QString* greska) {
            calls << QStringList{datoteka, a, l};
            if (!kreirana) *greska = QStringLiteral("Datoteka već postoji.");
            return kreirana;
        },
        file);
    d.setSpoji([&](const Profil& profil, const QString& korisnik, const QString& l) {
        logins << QStringList{profil.naziv, profil.datoteka, korisnik, l};
        return true;
    });
    d.show();

    auto* panel = child<QGroupBox>(&d, "demoPanel");
    QVERIFY(panel->isVisible());
    QCOMPARE(line(&d, "demoAdmin")->text(), QStringLiteral("admin"));
    line(&d, "demoAdmin")->setText(admin);
    line(&d, "demoLozinka")->setText(lozinka);
    line(&d, "demoLozinka2")->setText(ponovljena);
    box(&d, "demoZapamti")->setChecked(zapamti);
    Modals modals;
    click(&d, "demoKreiraj");
    QCOMPARE(modals.texts, QStringList());

    QCOMPARE(calls, (pozvana ? QList<QStringList>{QStringList{file, admin, lozinka}} : QList<QStringList>{}));
    QCOMPARE(child<QLabel>(&d, "demoPoruka")->text(), poruka);
    const bool created = pozvana && kreirana;
    QCOMPARE(panel->isVisible(), !created);
    // Created: the dialog connects and logs in with it, without another click.
    QCOMPARE(logins, (created ? QList<QStringList>{QStringList{QStringLiteral("Demo trgovina"), file, admin, lozinka}}
                              : QList<QStringList>{}));
    QCOMPARE(d.result() == QDialog::Accepted, created);
    if (!created) {
        QCOMPARE(f.profiles.nazivi(), QStringList());
        QCOMPARE(f.settings.allKeys(), QStringList());
        return;
    }

    Profil expected;
    expected.naziv = QStringLiteral("Demo trgovina");
    expected.baza = db::Backend::Sqlite;
    expected.datoteka = file;
    expected.korisnik = admin;
    expected.zapamti = zapamti;
    expected.lozinka = zapamti ? lozinka : QString();
    QCOMPARE(f.profiles.nazivi(), QStringList{expected.naziv});
    QCOMPARE(dump(f.profiles.ucitaj(expected.naziv)), dump(expected));
    QCOMPARE(dump(f.profiles.zadnji()), dump(expected));
    QVERIFY(!f.raw().contains(lozinka.toUtf8()));
    // Chosen: the dialog shows the new profile, ready to connect with the typed password.
    QCOMPARE(child<QComboBox>(&d, "ComboBox1")->currentText(), expected.naziv);
    QCOMPARE(child<QComboBox>(&d, "cBaza")->currentIndex(), 1);
    QCOMPARE(line(&d, "cDatoteka")->text(), file);
    QCOMPARE(line(&d, "cxKorisnik")->text(), admin);
    QCOMPARE(line(&d, "cxLozinka")->text(), lozinka);
    QVERIFY(!line(&d, "cServer")->isEnabled());
    QVERIFY(line(&d, "cDatoteka")->isEnabled());
}

void TstConnect::demoNotOfferedWithProfiles()
{
    Fixture f;
    f.profiles.spremi(sqlProfil());
    TFConnect d(f.profiles);
    d.setKreirajDemo([](const QString&, const QString&, const QString&, QString*) { return true; }, QStringLiteral("x.db"));
    d.show();
    QVERIFY(!child<QGroupBox>(&d, "demoPanel")->isVisible());

    // Without a create function there is nothing to offer, even with no profile.
    Fixture g;
    auto d2 = openDialog(g.profiles);
    QVERIFY(!child<QGroupBox>(d2.get(), "demoPanel")->isVisible());
}

void TstConnect::firstStartByKeyboard_data()
{
    QTest::addColumn<bool>("loginOk");
    QTest::newRow("logged in") << true;
    QTest::newRow("login refused") << false;
}

// A new user types the demo passwords and presses Enter: the demo shop is created, and the
// dialog connects and logs in with it.
void TstConnect::firstStartByKeyboard()
{
    QFETCH(bool, loginOk);
    Fixture f;
    const QString file = f.dir.filePath(QStringLiteral("demo-trgovina.db"));
    const QString lozinka = QStringLiteral("DemoTajna-1");
    QList<QStringList> created, logins;
    TFConnect d(f.profiles);
    d.setKreirajDemo(
        [&](const QString& datoteka, const QString& a, const QString& l, QString*) {
            created << QStringList{datoteka, a, l};
            return true;
        },
        file);
    d.setSpoji([&](const Profil& profil, const QString& korisnik, const QString& l) {
        logins << QStringList{profil.naziv, korisnik, l};
        return loginOk;
    });
    QVERIFY(showActive(d));
    const int heightWithDemo = d.height();

    Modals modals;
    QCOMPARE(d.focusWidget(), line(&d, "demoLozinka"));
    typeHere(d, lozinka);
    pressHere(d, Qt::Key_Tab);
    QCOMPARE(d.focusWidget(), line(&d, "demoLozinka2"));
    typeHere(d, lozinka);
    pressHere(d, Qt::Key_Return);

    QCOMPARE(modals.texts, QStringList());
    QCOMPARE(created, QList<QStringList>{(QStringList{file, QStringLiteral("admin"), lozinka})});
    QCOMPARE(logins, QList<QStringList>{(QStringList{QStringLiteral("Demo trgovina"), QStringLiteral("admin"), lozinka})});
    QCOMPARE(d.result() == QDialog::Accepted, loginOk);
    QCOMPARE(d.isVisible(), !loginOk);
    if (loginOk) return;

    // Still open: the demo box is gone and so is its space; the password waits, selected.
    QVERIFY(!child<QGroupBox>(&d, "demoPanel")->isVisible());
    QCOMPARE(d.height(), d.sizeHint().height());
    QVERIFY2(d.height() < heightWithDemo, qPrintable(QStringLiteral("%1 / %2").arg(d.height()).arg(heightWithDemo)));
    QCOMPARE(d.focusWidget(), line(&d, "cxLozinka"));
    QCOMPARE(line(&d, "cxLozinka")->selectedText(), lozinka);
    QVERIFY(button(&d, "cxSpoji")->isDefault());

    // Enter now logs in again with what is typed.
    typeHere(d, QStringLiteral("Druga-1"));
    pressHere(d, Qt::Key_Return);
    QCOMPARE(logins.size(), 2);
    QCOMPARE(logins.last(), (QStringList{QStringLiteral("Demo trgovina"), QStringLiteral("admin"), QStringLiteral("Druga-1")}));
    QCOMPARE(created.size(), 1);
    QCOMPARE(modals.texts, QStringList());
}

void TstConnect::cursorStartsWhereTypingDoes_data()
{
    QTest::addColumn<QString>("korisnik");    // last used; empty: no profile saved
    QTest::addColumn<QString>("lozinka");     // remembered password
    QTest::addColumn<bool>("demo");           // a demo shop can be created
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("defaultButton");

    QTest::newRow("first start: the demo password") << "" << "" << true << "demoLozinka" << "demoKreiraj";
    QTest::newRow("nothing to offer: the user name") << "" << "" << false << "cxKorisnik" << "cxSpoji";
    QTest::newRow("remembered user: the password") << "ana" << "" << true << "cxLozinka" << "cxSpoji";
    QTest::newRow("remembered password: selected") << "ana" << "KorTajna-3" << false << "cxLozinka" << "cxSpoji";
}

void TstConnect::cursorStartsWhereTypingDoes()
{
    QFETCH(QString, korisnik);
    QFETCH(QString, lozinka);
    QFETCH(bool, demo);
    QFETCH(QString, focus);
    QFETCH(QString, defaultButton);

    Fixture f;
    if (!korisnik.isEmpty()) {
        Profil p = sqlProfil();
        p.korisnik = korisnik;
        p.lozinka = lozinka;
        p.zapamti = !lozinka.isEmpty();
        f.profiles.spremi(p);
    }
    TFConnect d(f.profiles);
    if (demo)
        d.setKreirajDemo([](const QString&, const QString&, const QString&, QString*) { return true; },
                         f.dir.filePath(QStringLiteral("demo.db")));
    QVERIFY(showActive(d));
    QVERIFY(d.focusWidget());
    QCOMPARE(d.focusWidget()->objectName(), focus);
    QCOMPARE(QApplication::focusWidget(), d.focusWidget());
    QCOMPARE(line(&d, focus.toLatin1().constData())->selectedText(), line(&d, focus.toLatin1().constData())->text());
    QVERIFY(button(&d, defaultButton.toLatin1().constData())->isDefault());
    QCOMPARE(button(&d, "cxSpoji")->isDefault(), defaultButton == QLatin1String("cxSpoji"));
    QCOMPARE(button(&d, "demoKreiraj")->isDefault(), defaultButton == QLatin1String("demoKreiraj"));
}

// Enter runs the button of the part of the dialog the cursor is in.
void TstConnect::defaultButtonFollowsTheCursor()
{
    Fixture f;
    int created = 0;
    TFConnect d(f.profiles);
    d.setKreirajDemo([&](const QString&, const QString&, const QString&, QString*) { return ++created > 0; },
                     f.dir.filePath(QStringLiteral("demo.db")));
    QVERIFY(showActive(d));

    line(&d, "cxKorisnik")->setFocus(Qt::MouseFocusReason);
    QVERIFY(button(&d, "cxSpoji")->isDefault());
    QVERIFY(!button(&d, "demoKreiraj")->isDefault());
    line(&d, "demoAdmin")->setFocus(Qt::MouseFocusReason);
    QVERIFY(button(&d, "demoKreiraj")->isDefault());
    QVERIFY(!button(&d, "cxSpoji")->isDefault());

    // Enter in the login part asks for the connection's name; in the demo part it does not.
    Modals modals;
    line(&d, "cxKorisnik")->setFocus(Qt::MouseFocusReason);
    pressHere(d, Qt::Key_Return);
    QCOMPARE(modals.texts, QStringList{QStringLiteral("Upišite naziv konekcije!")});
    QVERIFY(showActive(d));   // back from the message box
    line(&d, "demoLozinka2")->setFocus(Qt::MouseFocusReason);
    pressHere(d, Qt::Key_Return);
    QCOMPARE(modals.texts.size(), 1);
    QCOMPARE(child<QLabel>(&d, "demoPoruka")->text(), QStringLiteral("Upišite lozinku!"));
    QCOMPARE(created, 0);
}

// At a restart with a remembered user, typing the password and Enter is all it takes.
void TstConnect::rememberedUserTypesOnlyThePassword()
{
    Fixture f;
    Profil p = sqlProfil();
    p.zapamti = false;
    f.profiles.spremi(p);
    QList<QStringList> logins;
    TFConnect d(f.profiles);
    d.setImaInterneta([] { return true; });
    d.setSpoji([&](const Profil& profil, const QString& korisnik, const QString& lozinka) {
        logins << QStringList{profil.naziv, korisnik, lozinka};
        return true;
    });
    QVERIFY(showActive(d));
    typeHere(d, p.lozinka);
    pressHere(d, Qt::Key_Return);
    QCOMPARE(logins, QList<QStringList>{(QStringList{p.naziv, p.korisnik, p.lozinka})});
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TstConnect::tabsAreShownWhole_data()
{
    QTest::addColumn<bool>("demo");
    QTest::newRow("with the demo box") << true;
    QTest::newRow("without") << false;
}

void TstConnect::tabsAreShownWhole()
{
    QFETCH(bool, demo);
    Fixture f;
    TFConnect d(f.profiles);
    if (demo)
        d.setKreirajDemo([](const QString&, const QString&, const QString&, QString*) { return true; },
                         f.dir.filePath(QStringLiteral("demo.db")));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTabBar* bar = child<QTabWidget>(&d, "PageControl1")->tabBar();
    QCOMPARE(bar->count(), 3);
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        QVERIFY2(bar->rect().contains(tab), qPrintable(bar->tabText(i)));
        // The caption fits its tab.
        QVERIFY2(bar->fontMetrics().horizontalAdvance(bar->tabText(i)) < tab.width(), qPrintable(bar->tabText(i)));
    }
    for (auto* scroll : bar->findChildren<QAbstractButton*>())
        QVERIFY(!scroll->isVisible());
}

int main(int argc, char** argv)
{
    // No desktop keyring can answer in this test.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qel-test-bus");
    QApplication app(argc, argv);
    TstConnect tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_connect.moc"
