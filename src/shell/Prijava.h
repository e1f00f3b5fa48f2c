#pragma once
#include "db/Connection.h"
#include "ui/Prava.h"

#include <QSettings>
#include <functional>

namespace data {
class Host;
class TFData;
class TFData2;
class TFData4;
struct Session;
}

namespace ui {
class Dialogs;
}

namespace shell {

using Dialogs = ui::Dialogs;

using Prava = ui::Prava;

// The routines that turn an open connection into a working session: the login, the rights
// check, closing and refreshing the database, and the load-timing record.
class Prijava {
public:
    Prijava(data::TFData& d, data::TFData2& d2, data::TFData4& d4, data::Session& s, data::Host& host, Dialogs& dialogs,
            QSettings& qelConf);
    ~Prijava();
    Prijava(const Prijava&) = delete;
    Prijava& operator=(const Prijava&) = delete;

    // Connects `Baza` with the profile's parameters when it is closed, checks the user, opens
    // the shared datasets and those of the session's KojiTag. False (database closed, message
    // shown) when the user is refused or the connection fails.
    // While the user who logged in on the open database stays logged in, the next module's
    // login passes an empty password (none is kept): it then checks only that this user still
    // exists and is active.
    bool SpojiSeNaBazu(const db::ConnectionParams& params, const QString& korisnik, const QString& lozinka);
    // The rights of a command for a user; also left in the session's VUlaz ... VObrisi.
    Prava ProvjeriPravo(int helpContext, int userId);
    // "Nemate pravo pristupa! Kontaktirajte administratora." then a silent abort.
    [[noreturn]] void NemaPrava();
    // Closes everything and leaves the program as before login. Never reports errors.
    void ZatvaranjeBaze();
    // "Zatvori bazu": asks first; true when the database was closed.
    bool ZatvoriBazu();
    void OsvjeziSveTabele();
    void ZapisiBrzinu();

    // Work of other parts done while the database closes (FTP sessions, notification thread).
    std::function<void()> prijeZatvaranja;

    // The options of "QELConf.ini" [Database] applied to the parameters of a SQL Server connection.
    static db::ConnectionParams primijeniPostavke(db::ConnectionParams params, QSettings& qelConf);

    // Computer name, user name and program version written with the load-timing record.
    struct Okruzenje {
        QString racunalo, korisnik, verzija;
    };
    static Okruzenje trenutnoOkruzenje();
    std::function<Okruzenje()> okruzenje = &Prijava::trenutnoOkruzenje;

private:
    // The refusal message, or an empty text when the user may log in (session fields set).
    QString provjeriKorisnika(const QString& korisnik, const QString& lozinka);
    QString provjeriNastavak();
    void zatvoriVeze();

    data::TFData& m_d;
    data::TFData2& m_d2;
    data::TFData4& m_d4;
    data::Session& m_s;
    data::Host& m_host;
    Dialogs& m_dialogs;
    QSettings& m_conf;
    bool m_prijavljen = false;   // a user logged in on the open `Baza`
    QMetaObject::Connection m_odspojeno;
};

}  // namespace shell
