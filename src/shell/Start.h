#pragma once
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace shell {

inline constexpr char kMutex[] = "QelWebTrgovina";
inline constexpr char kNaslovAplikacije[] = "WebShop QEL Pro +";
QString porukaVecAktivna();   // "Programska instanca QEL Pro+ Trgovine je već aktivna!"

// One interactive instance per user. The first instance holds a lock file and listens on a
// local socket, both named after the mutex and the user id; a later start finds the lock
// taken and asks the first instance through the socket to raise its window.
class JednaInstanca : public QObject {
    Q_OBJECT
public:
    // `ime` defaults to "QelWebTrgovina" + the user id.
    explicit JednaInstanca(const QString& ime = QString(), QObject* parent = nullptr);
    ~JednaInstanca() override;

    // True when this is the first instance (it now holds the lock and listens).
    bool prva();
    // A second instance: asks the first to raise its window; false when it did not answer.
    bool zatraziPodizanje(int timeoutMs = 2000);

    static QString zadanoIme();
    QString putanjaUticnice() const;

signals:
    void podizanje();   // a second start asked for the window

private:
    QString m_ime;
    QString m_mapa;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

// Shows, restores and activates a window asked for by a second start.
void podigniProzor(QWidget* prozor);

// The program's data folder for "QEL.ini" and "QELConf.ini", with a trailing "/": the folder
// of the program when it is writable, else the user's config folder for the program. Under
// QStandardPaths' test mode always the (test) config folder.
QString programskaMapa();
// The user's data folder for the local working folders, with a trailing "/".
QString lokalnaMapa();
// The folder of the outside programs that user procedures may start: "programi" in the
// user's data folder, with a trailing "/". Never the program's own folder, which may hold (or
// be) any program of the system.
QString mapaPrograma();
// The working folders in the order they are created.
const QStringList& radneMape();
// Creates each missing working folder under `korijen`, one level at a time; failures are not reported.
void kreirajRadneMape(const QString& korijen);

// [Lang] "LCID" as a number; a missing or non-numeric value gives 1050 (Croatian).
int lcidIzTeksta(const QString& tekst);
// The locale of a Windows locale number; unknown numbers give Croatian.
QLocale lokalZaLcid(int lcid);
// Sets the default locale of the LCID and loads Qt's own translations for it when present.
// Returns true when a translation was loaded.
bool postaviJezikSucelja(int lcid);

}  // namespace shell
