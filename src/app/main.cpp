#include "catalog/Katalog.h"
#include "taxonomy/Taksonomija.h"
#include "orders/Narudzbe.h"
#include "catalog_detail/Rjecnici.h"
#include "tools/Alati.h"
#include "izvjestaji/Izvjestaji.h"
#include "razmjena/Razmjena.h"
#include "shell/Glavna.h"
#include "shell/Settings.h"
#include "shell/Start.h"
#include "ui/HtmlPregled.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

int main(int argc, char** argv)
{
    ui::pripremiPreglednik();   // before the application object: the browser reads it at start
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QLatin1String(shell::kOrganisation));
    // No application display name: Qt would append it to every caption, and the main window's
    // caption carries the program's name already.
    QApplication::setApplicationVersion(QStringLiteral(QEL_VERSION));

    // The interface language before the first box, so that its buttons speak it too.
    {
        const QSettings qelIni(shell::programskaMapa() + QStringLiteral("QEL.ini"), QSettings::IniFormat);
        shell::postaviJezikSucelja(
            shell::lcidIzTeksta(qelIni.value(QStringLiteral("Lang/LCID"), QStringLiteral("1050")).toString()));
    }

    // One instance per user: a second start tells the user, asks the first to come to the
    // front and ends before any form exists.
    shell::JednaInstanca instanca;
    if (!instanca.prva()) {
        QMessageBox::information(nullptr, QLatin1String(shell::kNaslovAplikacije), shell::porukaVecAktivna(),
                                 QMessageBox::Ok);
        instanca.zatraziPodizanje();
        return 0;
    }

    // The program starts with the ribbon; the first database command shows the connect dialog.
    shell::TFGlavna glavna;
    catalog_detail::prikljuci(glavna);
    catalog::prikljuci(glavna);
    taxonomy::prikljuci(glavna);
    orders::prikljuci(glavna);
    razmjena::prikljuci(glavna);
    izvjestaji::prikljuci(glavna);
    tools::prikljuci(glavna);
    QObject::connect(&instanca, &shell::JednaInstanca::podizanje, &glavna, [&glavna] { shell::podigniProzor(&glavna); });
    glavna.show();
    return app.exec();
}
