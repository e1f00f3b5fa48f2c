/*
 * Exercises the shop's tool commands: option captions, user procedures, outside programs,
 * maintenance, online help and the update check. A typical test fills a Shop with the demo
 * database, calls one command with a ZapisDijaloga, then compares the recorded messages and
 * questions with the calls the fake procedures left in g_pozivi. The fakes read g_msgText and
 * g_greska when they are called, so a test sets these after init() has cleared them and before it
 * runs the command. Outside programs are real shell scripts in temporary folders, and the update
 * check talks to a small HTTP server on the loopback address.
 */
#include "common/System.h"
#include "data/Data.h"
#include "data/Host.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Alati.h"
#include "shell/Dialogs.h"
#include "shell/Glavna.h"
#include "shell/Opcije.h"
#include "shell/Ribbon.h"
#include "shell/Start.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include "support/FakeHost.h"
#include "support/DemoShop.h"

#include <QtTest>

using namespace shell;

namespace {

// Records the messages and answers the questions (Yes unless told otherwise).
class ZapisDijaloga : public Dialogs {
public:
    // Warnings, notices and questions go to separate lists, so a test can prove not just that a
    // text was shown but through which kind of dialog.
    QStringList upozorenja, obavijesti, pitanja;
    // Used up from the front, one for each question: with {false} the first question gets No and a
    // second one gets Yes.
    QList<bool> odgovori;
    void upozorenje(const QString& text) override { upozorenja << text; }
    void obavijest(const QString& text) override { obavijesti << text; }
    bool pitanje(const QString& text) override
    {
        pitanja << text;
        return odgovori.isEmpty() ? true : odgovori.takeFirst();
    }
    // Leaves no record. The fakes look at the visible wait box and the cursor instead.
    void cekanje(bool) override {}
};


// A demo shop in a temporary file with TFData connected to it.
struct Shop {
    // The demo file has to exist before TFData connects to it. Administrator is the default
    // because ObrisiCacheKomponenti and ObradaPodataka refuse other users; pass false to test that
    // refusal.
    explicit Shop(bool admin = true)
    {
        testshop::demo(dir.path() + u"/shop.db"_qs);
        db::ConnectionParams p;
        p.file = dir.path() + u"/shop.db"_qs;
        d.spojiBazu(p);
        session.UserAdmin = admin ? 1 : 0;
    }
    // The table name is pasted into the SQL because a placeholder cannot stand for a table, so
    // pass fixed names and no outside text.
    int count(const QString& table) { return d.Baza.scalar(u"SELECT COUNT(*) FROM "_qs + table).toInt(); }
    // Returns the id of the new row, read back as the highest id. That holds as long as ids grow
    // and nothing else inserts between the two statements. Parameters left out are stored as NULL.
    int addCustomProc(const QString& naziv, const QString& procedura, int active, int grupa, const QVariant& program = {},
                      const QVariant& param = {}, const QVariant& frPrint = {})
    {
        d.Baza.execute(u"INSERT INTO CustomProc (Naziv, Procedura, Active, Grupa, FrPrint, Program, Param) VALUES (?, ?, ?, ?, ?, ?, ?)"_qs,
                       {naziv, procedura, active, grupa, frPrint, program, param});
        return d.Baza.scalar(u"SELECT MAX(id) FROM CustomProc"_qs).toInt();
    }
    // The order of these members matters. d is built from host and session, so both must come
    // before it, and destruction runs backwards, so d is gone before the folder with its database
    // file is deleted.
    QTemporaryDir dir;
    FakeHost host;
    data::Session session;
    data::TFData d{host, session};
};

// What a fake procedure saw when it was called.
struct Poziv {
    QString procedura;
    // Kept as QVariant, so that the test sees the value as the procedure received it, before a
    // conversion to text.
    QVariant naziv, id;
    bool waitBox = false;
    QString waitText;
    int waitWidth = 0;
    bool busyCursor = false;
};

// One entry for each call of a fake, failing calls included. Its size is how the tests prove that
// a procedure was called once or not at all.
QList<Poziv> g_pozivi;
QVariant g_msgText;   // what the fakes set MsgText to
QString g_greska;     // when set, the fakes fail with this message

// Searches the top-level windows by object name and skips hidden ones, so a box that is closed but
// not yet deleted counts as gone. Returns null when none is showing; the caller does not own the
// result.
QWidget* waitBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"TFLoading"_qs && w->isVisible())
            return w;
    return nullptr;
}

// Registers under this name a procedure that does no work on the database but records its inputs
// and the state of the screen. The name is captured by value because the lambda stays in the
// registry after this function returns.
void fake(const QString& name)
{
    db::ProcedureRegistry::add(name, [name](db::Connection&, db::ProcArgs& args, db::ResultSet&) {
        Poziv p;
        p.procedura = name;
        p.naziv = args.in(u"Naziv"_qs);
        p.id = args.in(u"Id"_qs);
        // The fake runs inside the command under test, so this is the moment when the box must be
        // up. Afterwards it must be gone, which cleanup() checks.
        if (QWidget* box = waitBox()) {
            p.waitBox = true;
            // Takes the first label found in the box, so the box must contain one, and the waiting
            // text must be in it.
            p.waitText = box->findChild<QLabel*>()->text();
            p.waitWidth = box->width();
        }
        // overrideCursor() is null when no override is set, so that is tested before the shape is
        // read.
        p.busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // Recorded before the failure below, so the rows where the procedure fails still expect
        // exactly one call.
        g_pozivi << p;
        args.setOut(u"MsgText"_qs, g_msgText);
        // Thrown from inside the procedure, so the command meets the failure in the same place as
        // a real database error. MsgText is already set by then.
        if (!g_greska.isEmpty())
            throw db::DbError(g_greska);
    });
}

// A check box bound to a field, as the shared widgets make them.
class BoundCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
};

// A kind other than label, check or bound gives a push button. The object name is what ties the
// control to its key in the ini file, and the parent deletes the control.
QWidget* makeControl(const QString& kind, const QString& name, const QString& caption, QWidget* parent)
{
    QWidget* w = nullptr;
    if (kind == u"label"_qs)
        w = new QLabel(caption, parent);
    else if (kind == u"check"_qs)
        w = new QCheckBox(caption, parent);
    else if (kind == u"bound"_qs)
        w = new BoundCheckBox(caption, parent);
    else
        w = new QPushButton(caption, parent);
    w->setObjectName(name);
    return w;
}

// QLabel and the buttons share no base class with a text(), so labels are tried first. The rest is
// cast without a check: pass only controls that makeControl() can create.
QString caption(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    return static_cast<const QAbstractButton*>(w)->text();
}

// Returns the path of the script, or an empty string when the file cannot be opened. The body runs
// under /bin/sh because the first line is put in front of it here.
QString writeScript(const QString& folder, const QString& name, const QByteArray& body)
{
    const QString path = folder + u'/' + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body);
    // Closing writes the buffered text to disk, so the script is complete before it can be
    // started.
    f.close();
    // A new file has no execute permission, and without it the start would fail as in
    // missingOrBrokenProgramIsReported().
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

// The arguments the script wrote, one per line, then the line "--".
const QByteArray kArgsScript = "sleep 0.3\n"
                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.tmp\n"
                               "echo -- >> args.tmp\n"
                               "mv args.tmp args.txt\n";

// The same, once the file "go" is there (it gives up after a minute and writes nothing).
const QByteArray kArgsOnGoScript = "i=0\n"
                                   "while [ ! -e go ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n"
                                   "[ -e go ] || exit 1\n"
                                   "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.tmp\n"
                                   "echo -- >> args.tmp\n"
                                   "mv args.tmp args.txt\n";

// Creates an empty file, or empties one that is there. A test uses it to make the "go" file that a
// script built from kArgsOnGoScript polls for in its working folder.
bool touch(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

// The scripts build args.tmp and rename it when it is complete, so an args.txt that exists is
// whole. A missing file gives a marker line, which then shows up in the failed comparison. An
// argument that holds a line break would come back as two lines.
QStringList readArgs(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {u"<no file>"_qs};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    // The text ends with a line break, which leaves an empty piece after the split: "A 1\nB\n--\n"
    // gives "A 1", "B", "--" and "". That last piece is dropped, while an empty argument before
    // "--" would be kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Answers one HTTP request on 127.0.0.1 with a prepared reply (or never, when `answer` is false).
class LocalServer : public QObject {
public:
    // Listens on a port picked by the system, so tests do not collide over a fixed one. The server
    // lives in the test's own thread and answers while the call under test runs an event loop.
    explicit LocalServer(QByteArray reply, bool answer = true) : m_reply(std::move(reply)), m_answer(answer)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // The socket is a child of m_server and is deleted with it, so nothing here has to
            // free it.
            QTcpSocket* s = m_server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                // A request may arrive in several pieces, so they are gathered until the empty
                // line that ends the HTTP headers. The test reads the same buffer afterwards to
                // see what was asked.
                request += s->readAll();
                if (m_answer && request.contains("\r\n\r\n")) {
                    s->write(m_reply);
                    // Closes the connection once the bytes still waiting have been sent, so the
                    // reply is not cut short.
                    s->disconnectFromHost();
                }
            });
        });
    }
    // Content-Length counts the bytes of the body: "Version=99.0\n" gives 13. A status other than
    // 200 gets the text "Not Found", so use it for 200 and 404.
    static QByteArray http(int status, const QByteArray& body)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found")
               + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
               + "\r\nConnection: close\r\n\r\n" + body;
    }
    // Has no slash at the end; the tests append "/qel/qel.inf" to it and compare the result with
    // messages.
    QString site() const { return u"http://127.0.0.1:"_qs + QString::number(m_server.serverPort()); }
    QByteArray request;

private:
    QTcpServer m_server;
    QByteArray m_reply;
    bool m_answer;
};

// Takes the addresses that would go to the browser.
class Browser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Called by name, because setUrlHandler() is given the text "open". Renaming the slot or
    // changing its QUrl parameter would break the link without a compile error.
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

// A form whose class has a caption section of its own.
class TFKorisniciUnos : public QWidget {
    Q_OBJECT
};

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for its partner, which then runs once for each row, with init() before and
// cleanup() after the row.
class TstAlati : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captionsComeFromTheFormSection_data();
    void captionsComeFromTheFormSection();
    void missingIniKeepsDesignedCaptions();
    void renameRoundTrip_data();
    void renameRoundTrip();
    void rightClickOnHookedControlRenames();

    void userMenuListsActiveRowsOfGroup();
    void userProcedureCallsACustomProc_data();
    void userProcedureCallsACustomProc();
    void embeddedProceduresAnswerThroughMsgText();
    void programItemStartsProgramWithoutProcedure();
    void reportItemOnlySaysNotAvailable();

    void programNamesOutsideFolderRefused_data();
    void programNamesOutsideFolderRefused();
    void missingOrBrokenProgramIsReported();
    void programGetsSeparateArgumentsAndWindowStaysAlive();
    void runApplicationDoesNotWait();

    void cacheEmptiedOnlyForAdministrator_data();
    void cacheEmptiedOnlyForAdministrator();
    void shopFixing_data();
    void shopFixing();
    void searchIndex_data();
    void searchIndex();

    void helpAddress_data();
    void helpAddress();
    void helpOpensBrowserOrSaysWhy_data();
    void helpOpensBrowserOrSaysWhy();
    void programsStartOnlyFromTheUsersProgramFolder();

    void descriptorParsing_data();
    void descriptorParsing();
    void versionComparison_data();
    void versionComparison();
    void descriptorAddressIsHttpsOnly_data();
    void descriptorAddressIsHttpsOnly();
    void updateCheckAgainstLocalServer_data();
    void updateCheckAgainstLocalServer();
    void updateCheckNeverSendsPlainHttp();
    void updateCheckTimesOut();
    void updateCommandUsesShopWebUrl();

private:
    // Shared by the whole run, so files in it outlive a single row. A test that uses a settings
    // file here takes a name of its own or removes or empties the file first.
    QTemporaryDir m_tmp;
};

// When this fails Qt Test runs none of the tests, which would otherwise fail one by one for want
// of the folder.
void TstAlati::initTestCase()
{
    QVERIFY(m_tmp.isValid());
}

// The procedure registry is global, and some tests remove a fake or put an embedded procedure in
// its place. Registering the three fakes before each row makes the rows independent of their
// order.
void TstAlati::init()
{
    for (const char* name : {"A_CustomProc", "A_Shop_Fixing", "A_Search_Index_Postavi"})
        fake(QString::fromLatin1(name));
    g_pozivi.clear();
    g_msgText = QVariant();
    g_greska.clear();
}

// Also runs after a row that failed, so a box or cursor left behind is reported at the row that
// caused it and does not disturb the next one.
void TstAlati::cleanup()
{
    // Whatever happened, no wait box and no busy cursor are left behind.
    QVERIFY(!waitBox());
    QVERIFY(!QApplication::overrideCursor());
}

// ------------------------------------------------------------------ captions

void TstAlati::captionsComeFromTheFormSection_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("label") << "label" << "Opcija1" << "Boja";
    // Letters may stand between "Opcija" and the number; the whole object name is the key.
    QTest::newRow("check box") << "check" << "OpcijaN1" << "Akcija";
    QTest::newRow("bound check box") << "bound" << "Opcija2" << "Novo";
    // The file does have Opcija3=Gumb, so this row proves that the kind of control decides: labels
    // and check boxes take captions, push buttons do not.
    QTest::newRow("button keeps design") << "button" << "Opcija3" << "dizajn";
    QTest::newRow("name only contains Opcija") << "label" << "LabelOpcija4" << "dizajn";
    QTest::newRow("key missing") << "label" << "Opcija6" << "dizajn";
    QTest::newRow("key of another section") << "label" << "Opcija7" << "dizajn";
    // QSettings reads an unquoted value with a comma as a list, here "Boja" and "veličina". The
    // caption must still come out as the one text that was typed, not as an empty string.
    QTest::newRow("comma in a hand-written value") << "label" << "Opcija8" << "Boja, veličina";
}

void TstAlati::captionsComeFromTheFormSection()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    const QString file = m_tmp.filePath(u"captions.ini"_qs);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The rows that keep the designed caption have a key in this file too, except Opcija6. They
    // therefore test the rule on kind, name or section, and not just a key that is absent.
    f.write("[Artikli]\nOpcija1=Boja\nOpcijaN1=Akcija\nOpcija2=Novo\nOpcija3=Gumb\nLabelOpcija4=Ne\n"
            "Opcija8=Boja, veličina\n[Kategorije]\nOpcija7=Drugi\n");
    // Must be closed before QSettings opens it, or the text could still be in the buffer and the
    // section would look empty.
    f.close();
    QSettings ini(file, QSettings::IniFormat);

    QWidget form;
    auto* panel = new QFrame(&form);   // controls inside panels count too
    QWidget* control = makeControl(kind, name, u"dizajn"_qs, panel);
    UcitajNaziveOpcija(&form, ini, u"Artikli"_qs);
    QCOMPARE(caption(control), expected);
}

void TstAlati::missingIniKeepsDesignedCaptions()
{
    QSettings ini(m_tmp.filePath(u"nema.ini"_qs), QSettings::IniFormat);
    TFKorisniciUnos form;
    QWidget* label = makeControl(u"label"_qs, u"Opcija1"_qs, u"Opcija 1"_qs, &form);
    // No section is passed, so the form's class decides. TFKorisniciUnos carries Q_OBJECT, which
    // gives its meta-object that name instead of QWidget's. The file does not exist yet, and that
    // must change nothing.
    UcitajNaziveOpcija(&form, ini);
    QCOMPARE(caption(label), u"Opcija 1"_qs);

    // The form class picks its own section.
    ini.setValue(u"Korisnici/Opcija1"_qs, u"VIP kupac"_qs);
    // Loading again on the same form replaces the caption, and the value just set is seen without
    // being written to disk first.
    UcitajNaziveOpcija(&form, ini);
    QCOMPARE(caption(label), u"VIP kupac"_qs);
}

void TstAlati::renameRoundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expectedPrompt");   // empty: no question
    QTest::addColumn<QString>("expectedCaption");
    QTest::addColumn<bool>("stored");

    QTest::newRow("label") << "label" << int(Qt::RightButton) << true << "Težina" << "Unesi novi naziv za Opcija 1"
                           << "Težina" << true;
    // Check boxes get the question with a colon at the end and labels get it without one. The rows
    // fix both texts.
    QTest::newRow("check box has colon") << "check" << int(Qt::RightButton) << true << "Izdvojeno"
                                         << "Unesi novi naziv za Opcija 1:" << "Izdvojeno" << true;
    QTest::newRow("bound check box has colon") << "bound" << int(Qt::RightButton) << true << "Izdvojeno"
                                               << "Unesi novi naziv za Opcija 1:" << "Izdvojeno" << true;
    // Commas, quotes, semicolons and equals signs have a meaning in ini files. The row proves that
    // writing and reading them back gives the same text.
    QTest::newRow("commas and quotes") << "label" << int(Qt::RightButton) << true << "Boja, \"veličina\"; x=1"
                                       << "Unesi novi naziv za Opcija 1" << "Boja, \"veličina\"; x=1" << true;
    QTest::newRow("left button") << "label" << int(Qt::LeftButton) << true << "X" << "" << "Opcija 1" << false;
    // An empty name that was accepted is treated like a cancelled one: the caption stays and no
    // key is written. The next row says the same of a name made of spaces.
    QTest::newRow("cleared") << "check" << int(Qt::RightButton) << true << "" << "Unesi novi naziv za Opcija 1:"
                             << "Opcija 1" << false;
    QTest::newRow("blank") << "label" << int(Qt::RightButton) << true << "   " << "Unesi novi naziv za Opcija 1"
                           << "Opcija 1" << false;
    QTest::newRow("cancelled") << "label" << int(Qt::RightButton) << false << "X" << "Unesi novi naziv za Opcija 1"
                               << "Opcija 1" << false;
}

void TstAlati::renameRoundTrip()
{
    QFETCH(QString, kind);
    QFETCH(int, button);
    QFETCH(bool, accept);
    QFETCH(QString, answer);
    QFETCH(QString, expectedPrompt);
    QFETCH(QString, expectedCaption);
    QFETCH(bool, stored);

    // Each row has a file named after its tag, and a leftover from earlier is removed, so the
    // check for a stored key sees this row's work alone.
    const QString file = m_tmp.filePath(u"rename-%1.ini"_qs.arg(QTest::currentDataTag()));
    QFile::remove(file);
    QWidget form;
    QWidget* control = makeControl(kind, u"Opcija1"_qs, u"Opcija 1"_qs, &form);

    QStringList prompts;
    QString preset, title;
    // Takes the place of the input box. The text arrives with the current caption and leaves with
    // the answer, and the result says whether the user accepted. It changes the text even when it
    // returns false, so a caller that ignored the result would be caught by the "cancelled" row.
    auto unos = [&](QWidget*, const QString& t, const QString& prompt, QString& text) {
        title = t;
        prompts << prompt;
        preset = text;
        text = answer;
        return accept;
    };
    {
        // The settings object ends with this block, and its destructor writes what is pending. The
        // check below then reads a finished file.
        QSettings ini(file, QSettings::IniFormat);
        PromijeniNazivOpcije(control, Qt::MouseButton(button), ini, u"Dostava"_qs, unos);
    }
    QCOMPARE(prompts, expectedPrompt.isEmpty() ? QStringList() : QStringList{expectedPrompt});
    if (!prompts.isEmpty()) {
        QCOMPARE(title, u"Promijeni naziv"_qs);
        QCOMPARE(preset, u"Opcija 1"_qs);
    }
    QCOMPARE(caption(control), expectedCaption);

    // A new settings object on the file and a new form see what was written.
    QSettings reread(file, QSettings::IniFormat);
    // A refused name must leave no key at all; an empty one would blank the caption or hide the
    // designed one later.
    QCOMPARE(reread.contains(u"Dostava/Opcija1"_qs), stored);
    QWidget fresh;
    QWidget* again = makeControl(kind, u"Opcija1"_qs, u"Opcija 1"_qs, &fresh);
    UcitajNaziveOpcija(&fresh, reread, u"Dostava"_qs);
    QCOMPARE(caption(again), expectedCaption);
}

void TstAlati::rightClickOnHookedControlRenames()
{
    const QString file = m_tmp.filePath(u"hook.ini"_qs);
    QFile::remove(file);
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* label = static_cast<QLabel*>(makeControl(u"label"_qs, u"Opcija1"_qs, u"Opcija 1"_qs, &form));
    auto* button = makeControl(u"button"_qs, u"Opcija2"_qs, u"Gumb"_qs, &form);
    layout->addWidget(label);
    layout->addWidget(button);
    int asked = 0;
    {
        QSettings ini(file, QSettings::IniFormat);
        // Ends with this block as well, so the hook has to hold its own copy. The counter it
        // changes is outside the block and is still there when the clicks come.
        const UnosNaziva unos = [&](QWidget*, const QString&, const QString&, QString& text) {
            ++asked;
            text = u"Skladište"_qs;
            return true;
        };
        PoveziNaziveOpcija(&form, ini, u"Lokacije"_qs, unos);
        PoveziNaziveOpcija(&form, ini, u"Lokacije"_qs, unos);   // a form hooked twice still asks once
    }   // the hook keeps working after the caller's settings object is gone
    form.show();
    // The clicks are aimed at the middle of each control, so the window has to be shown and laid
    // out first.
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(label, Qt::LeftButton);
    // The button's name also starts with "Opcija", but its kind excludes it from renaming, just as
    // it does from loading.
    QTest::mouseClick(button, Qt::RightButton);
    QCOMPARE(asked, 0);
    QTest::mouseClick(label, Qt::RightButton);
    QCOMPARE(asked, 1);
    QCOMPARE(label->text(), u"Skladište"_qs);
    // Read through a new settings object, so it proves that the name reached the same file and
    // section the form was hooked with.
    QCOMPARE(QSettings(file, QSettings::IniFormat).value(u"Lokacije/Opcija1"_qs).toString(), u"Skladište"_qs);
}

// ------------------------------------------------------------------ user procedures

void TstAlati::userMenuListsActiveRowsOfGroup()
{
    Shop s;
    s.d.Baza.execute(u"DELETE FROM CustomProc"_qs);   // only the rows below
    // B is added before A, so B has the lower id. The menu must list A first, which shows that it
    // sorts by caption and not by id.
    const int b = s.addCustomProc(u"B obrada"_qs, u"P_B"_qs, 1, 2);
    const int a = s.addCustomProc(u"A & obrada"_qs, u"P_A"_qs, 1, 2);
    s.addCustomProc(u"C neaktivna"_qs, u"P_C"_qs, 0, 2);
    s.addCustomProc(u"D druga grupa"_qs, u"P_D"_qs, 1, 3);
    s.addCustomProc(u"E ispis"_qs, u"P_E"_qs, 1, 4, {}, {}, u"narudzba.html"_qs);
    s.d.CustomProc->open();
    // A filter that another form left on the shared dataset must not hide rows.
    s.d.CustomProc->setFilter(u"Grupa = 3"_qs);
    s.d.CustomProc->setFiltered(true);

    QMenu menu;
    QList<int> chosen;
    // Five rows exist and two qualify: C is not active, D is in group 3 and E in group 4. The
    // returned number is that of the entries added.
    QCOMPARE(NapuniKorisnickiIzbornik(&menu, s.d, 2, false, [&](int id) { chosen << id; }), 2);
    const QList<QAction*> actions = menu.actions();
    QCOMPARE(actions.size(), 2);
    // A single & in a menu text marks the shortcut letter and disappears, so it has to be doubled
    // to be shown.
    QCOMPARE(actions[0]->text(), u"A && obrada"_qs);
    QCOMPARE(actions[1]->text(), u"B obrada"_qs);
    QVERIFY(menu.menuAction()->isVisible());
    // Triggered in reverse order, so the chosen ids prove that each entry carries the id of its
    // own row.
    actions[1]->trigger();
    actions[0]->trigger();
    QCOMPARE(chosen, (QList<int>{b, a}));

    // Filling the same menu again replaces its entries. With true as the fourth argument the text
    // is the report file from FrPrint, not the caption "E ispis". The empty callback is fine here,
    // as nothing is triggered.
    QCOMPARE(NapuniKorisnickiIzbornik(&menu, s.d, 4, true, {}), 1);
    QCOMPARE(menu.actions().at(0)->text(), u"narudzba.html"_qs);

    // With no rows in the group the menu's own entry is hidden too, so the user does not see an
    // empty submenu. The first fill above shows that it is visible again when there are rows.
    QCOMPARE(NapuniKorisnickiIzbornik(&menu, s.d, 9, false, {}), 0);
    QVERIFY(menu.actions().isEmpty());
    QVERIFY(!menu.menuAction()->isVisible());
}

void TstAlati::userProcedureCallsACustomProc_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QVariant>("msgText");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("expectedId");   // null: not called
    QTest::addColumn<QStringList>("expectedInfos");
    QTest::addColumn<bool>("expectedResult");

    const QStringList sel{u"12"_qs, u"15"_qs, u"20"_qs};
    // The selected ids travel as one text joined with commas: 12, 15 and 20 become "12,15,20". A
    // message returned in MsgText is shown as a notice.
    QTest::newRow("selected ids and message") << "" << sel << true << QVariant(u"Obrađeno 3 narudžbe."_qs) << ""
                                              << "12,15,20" << QStringList{u"Obrađeno 3 narudžbe."_qs} << true;
    // Param "1" replaces the selection by -1, even though three ids are selected.
    QTest::newRow("param 1 means all") << "1" << sel << true << QVariant() << "" << "-1" << QStringList() << true;
    // An empty expected id is not the same as a null one. Here the procedure is called with an
    // empty Id, while QString() in the "answered no" row means no call.
    QTest::newRow("nothing selected") << "" << QStringList() << true << QVariant() << "" << "" << QStringList() << true;
    QTest::newRow("empty message not shown") << "" << sel << true << QVariant(u""_qs) << "" << "12,15,20"
                                             << QStringList() << true;
    QTest::newRow("answered no") << "" << sel << false << QVariant(u"x"_qs) << "" << QString() << QStringList()
                                 << false;
    QTest::newRow("procedure fails") << "" << sel << true << QVariant() << "Nema procedure P_Oznaci" << "12,15,20"
                                     << QStringList() << false;
}

void TstAlati::userProcedureCallsACustomProc()
{
    QFETCH(QString, param);
    QFETCH(QStringList, ids);
    QFETCH(bool, answer);
    QFETCH(QVariant, msgText);
    QFETCH(QString, error);
    QFETCH(QString, expectedId);
    QFETCH(QStringList, expectedInfos);
    QFETCH(bool, expectedResult);

    Shop s;
    const int id = s.addCustomProc(u"Označi poslano"_qs, u"P_Oznaci"_qs, 1, 3, {}, param);
    g_msgText = msgText;
    g_greska = error;
    ZapisDijaloga dlg;
    dlg.odgovori << answer;

    // The row has no Program, so the command takes the path of the procedure and the program
    // folder is just an argument it needs.
    QCOMPARE(KorisnickaProcedura(s.d, s.host, dlg, nullptr, m_tmp.path(), id, ids), expectedResult);

    QCOMPARE(dlg.pitanja, QStringList{u"Želite li pokrenuti obradu podataka?"_qs});
    if (expectedId.isNull()) {
        QVERIFY(g_pozivi.isEmpty());
    } else {
        QCOMPARE(g_pozivi.size(), 1);
        // The user's procedure is not called directly. A_CustomProc gets its name in Naziv and the
        // ids in Id, and is the one the fake records.
        const Poziv p = g_pozivi.first();
        QCOMPARE(p.procedura, u"A_CustomProc"_qs);
        QCOMPARE(p.naziv.toString(), u"P_Oznaci"_qs);   // the row's procedure, not its caption
        QCOMPARE(p.id.toString(), expectedId);
        QVERIFY(p.waitBox);
        QCOMPARE(p.waitText, u"Obrada podataka. Pričekajte trenutak!"_qs);
        QVERIFY(p.busyCursor);
    }
    QCOMPARE(dlg.obavijesti, expectedInfos);
    QCOMPARE(dlg.upozorenja, error.isEmpty() ? QStringList() : QStringList{error});
    // Checked in each row, the one answered No and the failing one included: the status text
    // appears, and the last text set is an empty one that clears it.
    QCOMPARE(s.host.statusTexts.value(0), u"Molim pričekajte trenutak! Obrada podataka u tijeku."_qs);
    QCOMPARE(s.host.statusTexts.last(), QString());
}

void TstAlati::embeddedProceduresAnswerThroughMsgText()
{
    Shop s;
    embedded::registerProcedures();   // the embedded A_CustomProc and A_Search_Index_Postavi
    QString seen;
    db::ProcedureRegistry::add(u"P_Oznaci"_qs, [&seen](db::Connection&, db::ProcArgs& args, db::ResultSet&) {
        seen = args.in(u"Id"_qs).toString();
        args.setOut(u"MsgText"_qs, u"Označeno: "_qs + seen);
    });
    const int id = s.addCustomProc(u"Označi poslano"_qs, u"P_Oznaci"_qs, 1, 3);
    ZapisDijaloga dlg;
    // The ids pass through A_CustomProc to P_Oznaci as "3,5", and its MsgText comes back the same
    // way to be shown as a notice.
    QVERIFY(KorisnickaProcedura(s.d, s.host, dlg, nullptr, m_tmp.path(), id, {u"3"_qs, u"5"_qs}));
    QCOMPARE(seen, u"3,5"_qs);
    QCOMPARE(dlg.obavijesti, QStringList{u"Označeno: 3,5"_qs});

    // The embedded shop has no search index: the command says so before it asks, and names
    // no procedure.
    db::ProcedureRegistry::remove(u"A_Search_Index_Postavi"_qs);   // the fake of init()
    embedded::registerProcedures();
    dlg.obavijesti.clear();
    dlg.pitanja.clear();
    // Needed for the refusal below to be the one under test: without loaded articles the command
    // stops earlier and says nothing, as the "no articles loaded" row of searchIndex shows.
    s.d.Artikli->open();
    QVERIFY(!KreirajIndexPretrage(s.d, s.session, dlg, nullptr));
    QVERIFY(dlg.pitanja.isEmpty());
    QCOMPARE(dlg.obavijesti, QStringList{u"Index pretrage nije moguće kreirati na ovoj bazi podataka."_qs});
    QVERIFY(dlg.upozorenja.isEmpty());
}

void TstAlati::programItemStartsProgramWithoutProcedure()
{
    QTemporaryDir folder;
    writeScript(folder.path(), u"izvoz.sh"_qs, kArgsScript);
    Shop s;
    // The row has both a procedure and a program. The program wins, and the procedure must not be
    // called.
    const int id = s.addCustomProc(u"Izvoz"_qs, u"P_Izvoz"_qs, 1, 3, u"izvoz.sh"_qs, u"--narudzbe \"zadnji tjedan\""_qs);
    ZapisDijaloga dlg;

    // False although the program ran, because no procedure did. A caller cannot read the result as
    // a failure of the program.
    QVERIFY(!KorisnickaProcedura(s.d, s.host, dlg, nullptr, folder.path(), id, {u"7"_qs}));
    QVERIFY(g_pozivi.isEmpty());
    QVERIFY(dlg.pitanja.isEmpty());
    QVERIFY(dlg.upozorenja.isEmpty());
    // Three things are shown at once. The script writes to its working folder, so that is the
    // program folder. It sleeps first, so the command waited for it. The quoted words arrive as
    // one argument, and the selected id 7 is not passed on.
    QCOMPARE(readArgs(folder.filePath(u"args.txt"_qs)),
             (QStringList{u"--narudzbe"_qs, u"zadnji tjedan"_qs, u"--"_qs}));
}

void TstAlati::reportItemOnlySaysNotAvailable()
{
    ZapisDijaloga dlg;
    KorisnickiIspis(u"narudzba.html"_qs, dlg);
    QCOMPARE(dlg.obavijesti.size(), 1);
    QVERIFY(dlg.obavijesti.first().contains(u"narudzba.html"_qs));
    QVERIFY(dlg.obavijesti.first().contains(u"nije dostupan"_qs));
    QVERIFY(g_pozivi.isEmpty());
}

// ------------------------------------------------------------------ outside programs

void TstAlati::programNamesOutsideFolderRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../izvan.sh";
    QTest::newRow("sub folder") << "sub/izvan.sh";
    // On Unix a backslash is an ordinary letter in a file name, so it needs its own refusal beside
    // the slash.
    QTest::newRow("backslash") << "sub\\izvan.sh";
    QTest::newRow("dots only") << "..";
    QTest::newRow("absolute path") << "/bin/sh";
    QTest::newRow("empty") << "";
    QTest::newRow("line break") << "izvan.sh\nx";
}

void TstAlati::programNamesOutsideFolderRefused()
{
    QFETCH(QString, name);
    // root/izvan.sh would leave a marker; the program folder is root/prog.
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(u"prog/sub"_qs));
    // Both scripts would create the same file in root if they ran, so one check at the end covers
    // a way up and a way down out of the program folder.
    const QByteArray marker = "touch '" + root.filePath(u"ran"_qs).toUtf8() + "'\n";
    writeScript(root.path(), u"izvan.sh"_qs, marker);
    writeScript(root.filePath(u"prog/sub"_qs), u"izvan.sh"_qs, marker);
    const QString folder = root.filePath(u"prog"_qs);

    ZapisDijaloga dlg;
    QVERIFY(!DopustenNazivPrograma(name));
    QVERIFY(!OtvoriCustomProc(dlg, folder, name, QString()));
    // Zero means that nothing was started; a started program gives its process id, as in
    // runApplicationDoesNotWait().
    QCOMPARE(RunApplication(dlg, folder, name, QString()), qint64(0));
    // DopustenNazivPrograma() just judges the name. The two warnings come from the two calls that
    // would start a program.
    QCOMPARE(dlg.upozorenja.size(), 2);
    for (const QString& w : dlg.upozorenja)
        QVERIFY2(w.contains(u"nije dopušten"_qs), qPrintable(w));
    QVERIFY(!QFile::exists(root.filePath(u"ran"_qs)));
}

void TstAlati::missingOrBrokenProgramIsReported()
{
    QTemporaryDir folder;
    QFile plain(folder.filePath(u"bez prava.sh"_qs));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\n");
    plain.close();
    plain.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A folder exists under the name that is asked for, so looking for mere existence would not
    // do: it must be reported as not found, like a missing file.
    QVERIFY(QDir(folder.path()).mkdir(u"mapa"_qs));

    ZapisDijaloga dlg;
    QVERIFY(!OtvoriCustomProc(dlg, folder.path(), u"nema.sh"_qs, QString()));
    QCOMPARE(RunApplication(dlg, folder.path(), u"mapa"_qs, QString()), qint64(0));
    // The spaces at both ends belong to the message text and are compared with it.
    QCOMPARE(dlg.upozorenja,
             (QStringList{u" Modul nema.sh nije pronađen! "_qs, u" Modul mapa nije pronađen! "_qs}));

    dlg.upozorenja.clear();
    // The file is found but lacks execute permission, so the start itself fails and the message
    // differs from the one for a missing file. Just the beginning is compared, because the reason
    // after the colon depends on the system.
    QVERIFY(!OtvoriCustomProc(dlg, folder.path(), u"bez prava.sh"_qs, QString()));
    QCOMPARE(RunApplication(dlg, folder.path(), u"bez prava.sh"_qs, QString()), qint64(0));
    QCOMPARE(dlg.upozorenja.size(), 2);
    for (const QString& w : dlg.upozorenja)
        QVERIFY2(w.startsWith(u"Program \"bez prava.sh\" nije moguće pokrenuti: "_qs), qPrintable(w));
}

void TstAlati::programGetsSeparateArgumentsAndWindowStaysAlive()
{
    QTemporaryDir folder;
    writeScript(folder.path(), u"moj program.sh"_qs, kArgsOnGoScript);
    // Double quotes group words, and three in a row give one literal quote, so "s
    // """navodnicima"""" becomes s "navodnicima". Single quotes, $( ) and ; have no meaning here
    // because no shell reads the text, and they must arrive unchanged.
    const QString param = u"prvi \"drugi s razmakom\" \"s \"\"\"navodnicima\"\"\"\" 'jednostruki' \"$(touch pwned)\" ;ls"_qs;

    // The window keeps its event loop while the program runs: the program goes on only after
    // the fifth tick of a timer of the window.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // With 20 ms between ticks the fifth comes after about 100 ms. If the call froze the event
        // loop there would be no "go", the script would stop after 600 rounds of 0.1 s without
        // writing, and the comparison below would find no file.
        if (++ticks == 5) touch(folder.filePath(u"go"_qs));
    });
    timer.start(20);

    ZapisDijaloga dlg;
    QVERIFY(OtvoriCustomProc(dlg, folder.path(), u"moj program.sh"_qs, param));
    QVERIFY(dlg.upozorenja.isEmpty());
    // It returned after the program ended: the arguments are written.
    QCOMPARE(readArgs(folder.filePath(u"args.txt"_qs)),
             (QStringList{u"prvi"_qs, u"drugi s razmakom"_qs, u"s \"navodnicima\""_qs, u"'jednostruki'"_qs,
                          u"$(touch pwned)"_qs, u";ls"_qs, u"--"_qs}));
    // The script runs in this folder, so this file would be here if a shell had carried out the
    // $(touch pwned) in the argument.
    QVERIFY(!QFile::exists(folder.filePath(u"pwned"_qs)));
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
}

void TstAlati::runApplicationDoesNotWait()
{
    QTemporaryDir folder;
    // The program writes only once the test lets it, which it does after the call returned: a
    // call that waited for the program to end would find nothing written, ever.
    writeScript(folder.path(), u"oznake.sh"_qs, kArgsOnGoScript);
    ZapisDijaloga dlg;
    const qint64 pid = RunApplication(dlg, folder.path(), u"oznake.sh"_qs, u"\"A 1\" B"_qs);
    QVERIFY(pid > 0);
    // The script cannot have written yet, as "go" does not exist. The check proves that the order
    // is real: first the call returned, then the program went on.
    QVERIFY(!QFile::exists(folder.filePath(u"args.txt"_qs)));
    QVERIFY(touch(folder.filePath(u"go"_qs)));
    // The program is on its own now, so the test polls for its file and keeps the event loop
    // going, for at most 30 seconds. The file appears by renaming, so it is complete as soon as it
    // is seen.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(u"args.txt"_qs)), 30000);
    QCOMPARE(readArgs(folder.filePath(u"args.txt"_qs)), (QStringList{u"A 1"_qs, u"B"_qs, u"--"_qs}));
    QVERIFY(dlg.upozorenja.isEmpty());
}

// ------------------------------------------------------------------ maintenance

void TstAlati::cacheEmptiedOnlyForAdministrator_data()
{
    QTest::addColumn<bool>("admin");
    QTest::newRow("administrator") << true;
    QTest::newRow("other user") << false;
}

void TstAlati::cacheEmptiedOnlyForAdministrator()
{
    QFETCH(bool, admin);
    Shop s(admin);
    for (int i = 0; i < 3; ++i)
        s.d.Baza.execute(u"INSERT INTO Cache (CacheKey, CacheValue) VALUES (?, ?)"_qs, {u"k%1"_qs.arg(i), u"v"_qs});
    ZapisDijaloga dlg;

    // The result, the rows left in Cache and the kind of message must all follow from the same
    // flag: an administrator empties the table and gets a notice, another user changes nothing and
    // gets a warning.
    QCOMPARE(ObrisiCacheKomponenti(s.d, s.session, dlg), admin);
    QCOMPARE(s.count(u"Cache"_qs), admin ? 0 : 3);
    QCOMPARE(dlg.obavijesti, admin ? QStringList{u"Obrada završena!"_qs} : QStringList());
    QCOMPARE(dlg.upozorenja, admin ? QStringList() : QStringList{NemaPravaTekst()});
}

void TstAlati::shopFixing_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("present");   // the database has the procedure
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("called");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("infos");

    const QStringList none;
    const QStringList done{u"Obrada završena!"_qs};
    QTest::newRow("runs and says it is done") << true << true << true << "" << true << true << none << done;
    QTest::newRow("answered no") << true << true << false << "" << true << false << none << none;
    // Here the message of the failure gets the prefix "Greška (DbError): ", unlike the user
    // procedures and the search index, which show the bare text.
    QTest::newRow("fails") << true << true << true << "Deadlock" << true << true
                           << QStringList{u"Greška (DbError): Deadlock"_qs} << none;
    // Neither asked nor called: the right is checked before the question, so a user is not asked
    // about something that would then be refused.
    QTest::newRow("not administrator") << false << true << true << "" << false << false << QStringList{NemaPravaTekst()}
                                       << none;
    // A missing procedure is reported as a notice, not a warning, and before the question, so the
    // prepared answer stays unused.
    QTest::newRow("procedure missing: said before asking") << true << false << true << "" << false << false << none
                                                           << QStringList{u"Obrada podataka nije dostupna na ovoj bazi podataka."_qs};
}

void TstAlati::shopFixing()
{
    QFETCH(bool, admin);
    QFETCH(bool, present);
    QFETCH(bool, answer);
    QFETCH(QString, error);
    QFETCH(bool, asked);
    QFETCH(bool, called);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, infos);

    Shop s(admin);
    // Takes away the fake that init() registered. init() puts it back before the next row.
    if (!present)
        db::ProcedureRegistry::remove(u"A_Shop_Fixing"_qs);
    g_greska = error;
    ZapisDijaloga dlg;
    dlg.odgovori << answer;
    // True needs both a call that took place and no error, so No, a refusal, a missing procedure
    // and a failure all give false.
    QCOMPARE(ObradaPodataka(s.d, s.session, dlg, nullptr), called && error.isEmpty());
    QCOMPARE(dlg.pitanja, asked ? QStringList{u"Želite li pokrenuti obradu podataka?\nVrijeme obrade ovisi o količini "
                                              u"povezanih podataka u bazi!"_qs}
                                : QStringList());
    QCOMPARE(g_pozivi.size(), called ? 1 : 0);
    if (called) {
        QCOMPARE(g_pozivi.first().procedura, u"A_Shop_Fixing"_qs);
        QVERIFY(g_pozivi.first().waitBox);
        QCOMPARE(g_pozivi.first().waitText, u"Obrada podataka. Pričekajte trenutak!"_qs);
        QVERIFY(g_pozivi.first().busyCursor);
    }
    QCOMPARE(dlg.upozorenja, warnings);
    QCOMPARE(dlg.obavijesti, infos);
}

void TstAlati::searchIndex_data()
{
    QTest::addColumn<bool>("articles");
    QTest::addColumn<bool>("present");   // the database has the procedure
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QVariant>("msgText");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("called");
    QTest::addColumn<QStringList>("infos");

    // The spaces at the ends and the line break are there on purpose for the comparison: the text
    // from the procedure has to be shown unchanged, without trimming.
    const QString msg = u" Index postavljen:\n1234 artikala. "_qs;
    QTest::newRow("message shown as returned") << true << true << true << QVariant(msg) << "" << true << true
                                               << QStringList{msg};
    QTest::newRow("null message") << true << true << true << QVariant() << "" << true << true << QStringList();
    QTest::newRow("answered no") << true << true << false << QVariant(msg) << "" << true << false << QStringList();
    // The command ends silently here: no question, no call, no notice and no warning.
    QTest::newRow("no articles loaded") << false << true << true << QVariant(msg) << "" << false << false << QStringList();
    QTest::newRow("fails") << true << true << true << QVariant() << "Timeout expired" << true << true << QStringList();
    QTest::newRow("procedure missing: said before asking")
        << true << false << true << QVariant(msg) << "" << false << false
        << QStringList{u"Index pretrage nije moguće kreirati na ovoj bazi podataka."_qs};
}

void TstAlati::searchIndex()
{
    QFETCH(bool, articles);
    QFETCH(bool, present);
    QFETCH(bool, answer);
    QFETCH(QVariant, msgText);
    QFETCH(QString, error);
    QFETCH(bool, asked);
    QFETCH(bool, called);
    QFETCH(QStringList, infos);

    Shop s;
    // A new Shop has not opened the articles, and the command needs them loaded. The check on
    // imaArtikala() makes sure that the demo data really gives it some.
    if (articles) {
        s.d.Artikli->open();
        QVERIFY(s.d.imaArtikala());
    }
    if (!present)
        db::ProcedureRegistry::remove(u"A_Search_Index_Postavi"_qs);
    g_msgText = msgText;
    g_greska = error;
    ZapisDijaloga dlg;
    dlg.odgovori << answer;
    QCOMPARE(KreirajIndexPretrage(s.d, s.session, dlg, nullptr), called && error.isEmpty());
    QCOMPARE(dlg.pitanja, asked ? QStringList{u"Oprez! Želite li postaviti index pretrage?"_qs} : QStringList());
    QCOMPARE(g_pozivi.size(), called ? 1 : 0);
    if (called) {
        const Poziv p = g_pozivi.first();
        QCOMPARE(p.procedura, u"A_Search_Index_Postavi"_qs);
        QVERIFY(p.waitBox);
        QCOMPARE(p.waitText, u"Kreiram index pretrage. Pričekajte trenutak!"_qs);
        // This is the one command whose box width is checked; change the number here together with
        // the command.
        QCOMPARE(p.waitWidth, 350);
        QVERIFY(p.busyCursor);
    }
    QCOMPARE(dlg.obavijesti, infos);
    QCOMPARE(dlg.upozorenja, error.isEmpty() ? QStringList() : QStringList{error});
}

// ------------------------------------------------------------------ help

void TstAlati::helpAddress_data()
{
    QTest::addColumn<QString>("helpUrl");
    QTest::addColumn<QString>("iniWebUrl");
    QTest::addColumn<QString>("shopWebUrl");
    QTest::addColumn<QString>("expected");   // empty: no address

    // The order of preference is HelpUrl, used as it stands, then the shop's own WebUrl, then
    // WebUrl from the ini file. The last two get "/help" appended.
    QTest::newRow("own setting wins") << "https://pomoc.primjer.hr/upute" << "https://a.hr" << "https://b.hr"
                                      << "https://pomoc.primjer.hr/upute";
    QTest::newRow("shop site") << "" << "https://a.hr" << "https://b.hr/" << "https://b.hr/help";
    QTest::newRow("site from QEL.ini") << "" << "https://a.hr" << "" << "https://a.hr/help";
    // An address without a scheme is taken as https.
    QTest::newRow("site without scheme") << "" << "www.a.hr" << "" << "https://www.a.hr/help";
    QTest::newRow("nothing set") << "" << "" << "" << "";
    // An address that is not of the web gives no address at all, so nothing on the local disk is
    // opened from a setting.
    QTest::newRow("other scheme refused") << "file:///etc/passwd" << "" << "" << "";
}

void TstAlati::helpAddress()
{
    QFETCH(QString, helpUrl);
    QFETCH(QString, iniWebUrl);
    QFETCH(QString, shopWebUrl);
    QFETCH(QString, expected);

    // The rows share this file name, so it is removed first. Otherwise a HelpUrl from an earlier
    // row would win in the later ones.
    const QString file = m_tmp.filePath(u"help.ini"_qs);
    QFile::remove(file);
    QSettings ini(file, QSettings::IniFormat);
    if (!helpUrl.isEmpty())
        ini.setValue(u"Cfg/HelpUrl"_qs, helpUrl);
    if (!iniWebUrl.isEmpty())
        ini.setValue(u"Cfg/WebUrl"_qs, iniWebUrl);
    QCOMPARE(AdresaPomoci(ini, shopWebUrl).toString(), expected);
}

namespace {

// A private home for a test that builds the main window or uses the user's folders: its
// settings, working folders and program folder go there, and the real home is back afterwards.
struct PrivatniDom {
    QTemporaryDir dir;
    // Member initialisers run before the body of the constructor, so this holds the real home,
    // read before HOME is changed. The destructor puts it back from here.
    QByteArray home = qgetenv("HOME");
    PrivatniDom()
    {
        qputenv("HOME", QFile::encodeName(dir.path()));
        // In test mode QStandardPaths gives separate test folders, so together with the changed
        // HOME the user's real settings are not touched. Create this object before anything that
        // looks up those folders.
        QStandardPaths::setTestModeEnabled(true);
    }
    ~PrivatniDom()
    {
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", home);
    }
};

// The main window with its messages recorded instead of shown.
class GlavnaZaPomoc : public TFGlavna {
public:
    QStringList upozorenja;
    void upozorenje(const QString& text) override { upozorenja << text; }
};

}  // namespace

// "Pomoć" as the user runs it, with the ribbon's command or F1: the online help address
// opens in the browser, or the user is told why it does not.
void TstAlati::helpOpensBrowserOrSaysWhy_data()
{
    QTest::addColumn<QString>("helpUrl");   // QEL.ini [Cfg] HelpUrl
    QTest::addColumn<QString>("webUrl");    // QEL.ini [Cfg] WebUrl
    QTest::addColumn<bool>("f1");           // F1 instead of the command
    QTest::addColumn<QString>("opened");    // empty: nothing opened, a message instead

    QTest::newRow("help address") << "https://pomoc.primjer.hr/qel" << "https://trgovina.primjer.hr" << false
                                  << "https://pomoc.primjer.hr/qel";
    QTest::newRow("shop site") << "" << "https://trgovina.primjer.hr/" << false << "https://trgovina.primjer.hr/help";
    QTest::newRow("shop site, F1") << "" << "https://trgovina.primjer.hr" << true << "https://trgovina.primjer.hr/help";
    QTest::newRow("no address") << "" << "" << false << "";
    QTest::newRow("no address, F1") << "" << "" << true << "";
    QTest::newRow("not a web address") << "file:///etc/passwd" << "" << false << "";
}

void TstAlati::helpOpensBrowserOrSaysWhy()
{
    QFETCH(QString, helpUrl);
    QFETCH(QString, webUrl);
    QFETCH(bool, f1);
    QFETCH(QString, opened);
    PrivatniDom dom;
    // A default-constructed QLocale is a copy of the current default, so it must be taken before
    // the window is built. It is set again at the end for the tests that follow.
    const QLocale locale;   // the window sets the interface language's locale
    Browser browser;
    // "file" is caught too. If a refused address got through after all, it would land in
    // browser.opened and fail the comparison instead of opening something on the desktop.
    for (const char* scheme : {"https", "http", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "open");
    {
        // The window lives in this block, so it is gone before the handlers are removed and the
        // home is restored.
        GlavnaZaPomoc w;
        // Set after the window has been built, so the command has to read the address when it runs
        // and not when the window starts.
        if (!helpUrl.isEmpty()) w.QelIni->setValue(u"Cfg/HelpUrl"_qs, helpUrl);
        if (!webUrl.isEmpty()) w.QelIni->setValue(u"Cfg/WebUrl"_qs, webUrl);
        if (f1) {
            // A key reaches a window's shortcuts when the window is active, so the test waits for
            // that before it presses F1.
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(&w, Qt::Key_F1);
        } else {
            QAction* pomoc = w.ribbon()->akcija(u"BPomoc"_qs);
            QVERIFY(pomoc && pomoc->isEnabled());
            pomoc->trigger();
        }
        // The two comparisons exclude each other: either one address is opened and there is no
        // warning, or nothing is opened and exactly one warning tells where to write the address.
        QCOMPARE(browser.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
        QCOMPARE(w.upozorenja,
                 opened.isEmpty()
                     ? QStringList{u"Adresa online pomoći nije postavljena! Upišite je u QEL.ini, odjeljak [Cfg], ključ HelpUrl."_qs}
                     : QStringList());
    }
    // The handlers point to the local browser object, so they have to be removed before it is
    // destroyed.
    for (const char* scheme : {"https", "http", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    QLocale::setDefault(locale);
}

// Outside programs of the user procedures start only from the program folder of the user's
// own data folder, never from the folder of the program, which may be a system folder.
void TstAlati::programsStartOnlyFromTheUsersProgramFolder()
{
    PrivatniDom dom;
    // The folder must lie inside the user's data folder, and kreirajRadneMape() must create it;
    // the checks below fix both.
    const QString mapa = mapaPrograma();
    QVERIFY(mapa.startsWith(lokalnaMapa()));
    QVERIFY(QDir(mapa) != QDir(QCoreApplication::applicationDirPath()));
    kreirajRadneMape(lokalnaMapa());
    QVERIFY(QFileInfo(mapa).isDir());

    // This program's own file and a system program are not found there.
    ZapisDijaloga dlg;
    // The test program's own file name is a good probe: the file surely exists beside the program,
    // so finding it would mean that the wrong folder was searched.
    const QString vlastiti = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QVERIFY(QFileInfo::exists(QCoreApplication::applicationDirPath() + u'/' + vlastiti));
    // The calls without a folder argument use the program folder of the user, which is what this
    // test is about. "sh" stands for a program that a search of PATH would find.
    QVERIFY(!OtvoriCustomProc(dlg, vlastiti, QString()));
    QCOMPARE(RunApplication(dlg, u"sh"_qs, u"-c true"_qs), qint64(0));
    QCOMPARE(dlg.upozorenja, (QStringList{u" Modul "_qs + vlastiti + u" nije pronađen! "_qs, u" Modul sh nije pronađen! "_qs}));

    // A program put there runs from a user-procedure row.
    dlg.upozorenja.clear();
    QVERIFY(!writeScript(mapa, u"oznaka.sh"_qs, kArgsScript).isEmpty());
    Shop s;
    // The row has no procedure name at all, just a program, and that is enough for it to run.
    const int id = s.addCustomProc(u"Oznaka"_qs, QString(), 1, 1, u"oznaka.sh"_qs, u"prvi drugi"_qs);
    QVERIFY(!KorisnickaProcedura(s.d, s.host, dlg, nullptr, id, {u"4"_qs}));
    QCOMPARE(dlg.upozorenja, QStringList());
    // The file name is appended directly, so mapaPrograma() has to end with a separator.
    QCOMPARE(readArgs(mapa + u"args.txt"_qs), (QStringList{u"prvi"_qs, u"drugi"_qs, u"--"_qs}));
}

// ------------------------------------------------------------------ update check

void TstAlati::descriptorParsing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("address");

    QTest::newRow("section, comments, CRLF") << QByteArray("; opis\r\n[QEL]\r\nVersion=2.1.0.7\r\nUrl=https://a.hr/qel/setup.exe\r\n")
                                             << true << "2.1.0.7" << "https://a.hr/qel/setup.exe";
    // Fixes what a hand-written file may contain: a byte order mark, "verzija" and "download" as
    // key names, spaces around the equals sign, quotes around the value and # for a comment.
    QTest::newRow("BOM, other key names, quotes") << QByteArray("\xEF\xBB\xBFverzija = \"3.0\"\n# x\ndownload= https://a.hr/d\n")
                                                  << true << "3.0" << "https://a.hr/d";
    QTest::newRow("no address") << QByteArray("Version=1.0.0.2\n") << true << "1.0.0.2" << "";
    // Repeating the same version is accepted. The next row has two different ones, and since
    // neither can be preferred the whole text is invalid.
    QTest::newRow("same version twice") << QByteArray("Version=1.2\nVersion=1.2\n") << true << "1.2" << "";
    QTest::newRow("two versions") << QByteArray("Version=1.2\nVersion=1.3\n") << false << "" << "";
    QTest::newRow("no version") << QByteArray("Url=https://a.hr\n") << false << "" << "";
    QTest::newRow("letters") << QByteArray("Version=2.0-beta\n") << false << "" << "";
    // Four parts are accepted in the first row, so five is one too many.
    QTest::newRow("five parts") << QByteArray("Version=1.2.3.4.5\n") << false << "" << "";
    QTest::newRow("empty version") << QByteArray("Version=\n") << false << "" << "";
    QTest::newRow("html page") << QByteArray("<html><body>Not here</body></html>") << false << "" << "";
    // The length is given because the text would otherwise end at its first zero byte. The good
    // version line has 12 bytes; a zero, a one and the zero that closes the literal make 15. The
    // control bytes spoil the text although its version line is valid.
    QTest::newRow("binary") << QByteArray("Version=9.9\n\0\x01", 15) << false << "" << "";
    QTest::newRow("empty") << QByteArray() << false << "" << "";
}

void TstAlati::descriptorParsing()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(QString, version);
    QFETCH(QString, address);

    // An invalid text gives an empty optional, so version and address are compared just when there
    // is something to read.
    const auto opis = ProcitajOpisNadogradnje(text);
    QCOMPARE(opis.has_value(), valid);
    if (valid) {
        QCOMPARE(opis->verzija, version);
        QCOMPARE(opis->adresa, address);
    }
}

void TstAlati::versionComparison_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    QTest::newRow("last part") << "1.0.0.2" << "1.0.0.1" << 1;
    // The parts are compared as numbers from left to right: 10 is greater than 9, and the rest no
    // longer counts. As text "1.10" would come before "1.9".
    QTest::newRow("numbers, not text") << "1.10.0.0" << "1.9.9.9" << 1;
    // Missing parts count as zero, so 1.2 is the same version as 1.2.0.0.
    QTest::newRow("short equals padded") << "1.2" << "1.2.0.0" << 0;
    QTest::newRow("older") << "0.9.9" << "1.0.0.1" << -1;
    // An empty version is older than a real one, so a program that does not know its own version
    // is offered the update.
    QTest::newRow("unknown own version") << "1.0" << "" << 1;
}

void TstAlati::versionComparison()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int r = UsporediVerzije(a, b);
    // Reduces the result to 1, 0 or -1, so the function may return other positive or negative
    // numbers. The next line swaps the versions and expects the opposite sign.
    QCOMPARE((r > 0) - (r < 0), sign);
    QCOMPARE((UsporediVerzije(b, a) > 0) - (UsporediVerzije(b, a) < 0), -sign);
}

void TstAlati::descriptorAddressIsHttpsOnly_data()
{
    QTest::addColumn<QString>("webUrl");
    QTest::addColumn<bool>("allowHttp");
    QTest::addColumn<QString>("expected");   // empty: refused

    QTest::newRow("https") << "https://trgovina.hr" << false << "https://trgovina.hr/qel/qel.inf";
    // Without permission for http the address is not refused but changed to https, and the slash
    // at the end does not double.
    QTest::newRow("http upgraded") << "http://trgovina.hr/" << false << "https://trgovina.hr/qel/qel.inf";
    QTest::newRow("upper-case http upgraded") << "HTTP://trgovina.hr" << false << "https://trgovina.hr/qel/qel.inf";
    QTest::newRow("no scheme") << "trgovina.hr" << false << "https://trgovina.hr/qel/qel.inf";
    QTest::newRow("http kept when allowed") << "http://127.0.0.1:8080" << true << "http://127.0.0.1:8080/qel/qel.inf";
    QTest::newRow("ftp refused") << "ftp://trgovina.hr" << false << "";
    // Allowing http opens the door to http alone; other schemes stay refused.
    QTest::newRow("file refused") << "file:///etc" << true << "";
    // Two spaces count as an empty address.
    QTest::newRow("empty refused") << "  " << false << "";
}

void TstAlati::descriptorAddressIsHttpsOnly()
{
    QFETCH(QString, webUrl);
    QFETCH(bool, allowHttp);
    QFETCH(QString, expected);
    PravilaNadogradnje p;
    p.dopustiHttp = allowHttp;
    QString why;
    const QUrl url = AdresaOpisaNadogradnje(webUrl, p, &why);
    QCOMPARE(url.toString(), expected);
    // A reason must be given exactly when there is no address, so a caller can show it as it is.
    QCOMPARE(why.isEmpty(), !expected.isEmpty());
}

void TstAlati::updateCheckAgainstLocalServer_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("address");   // "<site>" = the local server's root

    // The "same" row must follow the version of the build, or it would fail with the next release.
    const QByteArray own = common::VerzijaPrograma().toLatin1();
    QTest::newRow("newer with address")
        << LocalServer::http(200, "[QEL]\nVersion=99.0.0.1\nUrl=http://127.0.0.1/preuzimanje\n")
        << int(RezultatNadogradnje::Nova) << "99.0.0.1" << "http://127.0.0.1/preuzimanje";
    // The version is still good news when its address is not of the web. The address is then
    // replaced by the shop's site, which "<site>" stands for, since the port is not known until
    // the server runs.
    QTest::newRow("newer, address not web") << LocalServer::http(200, "Version=99.0\nUrl=file:///tmp/x\n")
                                            << int(RezultatNadogradnje::Nova) << "99.0" << "<site>";
    QTest::newRow("same") << LocalServer::http(200, "Version=" + own + "\n") << int(RezultatNadogradnje::NemaNove)
                          << QString::fromLatin1(own) << "";
    QTest::newRow("older") << LocalServer::http(200, "Version=0.9\n") << int(RezultatNadogradnje::NemaNove) << "0.9"
                           << "";
    QTest::newRow("malformed") << LocalServer::http(200, "<html>Dobrodošli</html>")
                               << int(RezultatNadogradnje::Neispravan) << "" << "";
    // The filler is 70 * 1024 = 71680 semicolons, which would pass as a comment after a valid
    // version line. Size alone is therefore what makes this reply invalid.
    QTest::newRow("too large") << LocalServer::http(200, "Version=99.0\n" + QByteArray(70 * 1024, ';'))
                               << int(RezultatNadogradnje::Neispravan) << "" << "";
    // The body is a valid description of a newer version, so the row proves that the HTTP status
    // is looked at before the text.
    QTest::newRow("not found") << LocalServer::http(404, "Version=99.0\n") << int(RezultatNadogradnje::Greska) << ""
                               << "";
}

void TstAlati::updateCheckAgainstLocalServer()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, state);
    QFETCH(QString, version);
    QFETCH(QString, address);

    LocalServer server(reply);
    PravilaNadogradnje p;
    // The local server speaks plain HTTP, so the check has to be allowed to use it. Without this
    // the request would go out as https, as the next test shows.
    p.dopustiHttp = true;
    const RezultatNadogradnje r = ProvjeriNadogradnju(server.site(), common::VerzijaPrograma(), p);
    QVERIFY(server.request.startsWith("GET /qel/qel.inf HTTP/1.1\r\n"));
    QCOMPARE(int(r.stanje), state);
    QCOMPARE(r.verzija, version);
    QCOMPARE(r.adresa, address == u"<site>"_qs ? server.site() : address);
    // Each state has its own message. For a new version the text must hold both version numbers
    // and end with the address, and for an invalid description it names the full address that was
    // read.
    switch (r.stanje) {
    case RezultatNadogradnje::Nova:
        QVERIFY(r.poruka.contains(version));
        QVERIFY(r.poruka.contains(common::VerzijaPrograma()));
        QVERIFY(r.poruka.endsWith(r.adresa));
        break;
    case RezultatNadogradnje::NemaNove:
        QCOMPARE(r.poruka, u"Trenutno nema nadogradnje za program!"_qs);
        break;
    case RezultatNadogradnje::Neispravan:
        QCOMPARE(r.poruka, u"Opis nadogradnje na adresi "_qs + server.site() + u"/qel/qel.inf nije ispravan!"_qs);
        break;
    case RezultatNadogradnje::Greska:
        QVERIFY2(r.poruka.startsWith(u"Provjera nadogradnje nije uspjela"_qs), qPrintable(r.poruka));
        break;
    }
}

void TstAlati::updateCheckNeverSendsPlainHttp()
{
    LocalServer server(LocalServer::http(200, "Version=99.0\n"));
    // Leaves dopustiHttp at its default, which is the point of the test: the http address of the
    // server has to become https.
    PravilaNadogradnje p;
    // The server answers after a complete HTTP request, and a TLS greeting is not one, so the
    // limit keeps the test from waiting long for the failure.
    p.timeoutMs = 3000;
    const RezultatNadogradnje r = ProvjeriNadogradnju(server.site(), common::VerzijaPrograma(), p);
    QCOMPARE(int(r.stanje), int(RezultatNadogradnje::Greska));
    QVERIFY(r.poruka.contains(u"https://127.0.0.1:"_qs));
    // The server may have received bytes of the TLS greeting, so the buffer need not be empty.
    // What must not be in it is a readable request.
    QVERIFY(!server.request.contains("GET "));
}

void TstAlati::updateCheckTimesOut()
{
    // Accepts the connection and reads, but does not reply, so the time limit is what ends the
    // check.
    LocalServer server(QByteArray(), false);
    PravilaNadogradnje p;
    p.dopustiHttp = true;
    p.timeoutMs = 300;
    QElapsedTimer clock;
    clock.start();
    const RezultatNadogradnje r = ProvjeriNadogradnju(server.site(), common::VerzijaPrograma(), p);
    // The limit is 300 ms; the wide margin up to 5 seconds allows for a slow machine and still
    // shows that the limit works.
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(int(r.stanje), int(RezultatNadogradnje::Greska));
    QVERIFY2(r.poruka.contains(u"nije odgovorila"_qs), qPrintable(r.poruka));
}

void TstAlati::updateCommandUsesShopWebUrl()
{
    LocalServer server(LocalServer::http(200, "Version=99.1\n"));
    Shop s;
    s.d.Baza.execute(u"UPDATE Parametri SET WebUrl = ?"_qs, {server.site()});
    PravilaNadogradnje p;
    p.dopustiHttp = true;
    ZapisDijaloga dlg;
    const RezultatNadogradnje r = NadogradnjaPrograma(s.d, dlg, p);
    QCOMPARE(int(r.stanje), int(RezultatNadogradnje::Nova));
    QCOMPARE(dlg.obavijesti, QStringList{r.poruka});
    QVERIFY(dlg.obavijesti.first().contains(u"99.1"_qs));
    QVERIFY(dlg.upozorenja.isEmpty());

    s.d.Baza.execute(u"UPDATE Parametri SET WebUrl = NULL"_qs);
    // The UPDATE went past the dataset, which may still hold the row it has read, so it has to be
    // read again before the next call.
    s.d.Parametri->refresh();
    dlg.obavijesti.clear();
    // A shop without an address is a warning to the user and not a notice, while the result has
    // the same state as a failed connection.
    QCOMPARE(int(NadogradnjaPrograma(s.d, dlg, p).stanje), int(RezultatNadogradnje::Greska));
    QCOMPARE(dlg.upozorenja, QStringList{u"Adresa web trgovine (WebUrl) nije upisana u parametrima trgovine!"_qs});
    QVERIFY(dlg.obavijesti.isEmpty());
}

// Creates the application object and runs the tests. The classes with Q_OBJECT are defined in a
// .cpp file, so their generated code has to be included after them.
QTEST_MAIN(TstAlati)
#include "tst_alati.moc"
