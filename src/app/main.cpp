#include "shell/Glavna.h"
#include "shell/Settings.h"
#include "shell/Start.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QLatin1String(shell::kOrganisation));
    QApplication::setApplicationDisplayName(QLatin1String(shell::kNaslovAplikacije));
    QApplication::setApplicationVersion(QStringLiteral(QEL_VERSION));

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
    QObject::connect(&instanca, &shell::JednaInstanca::podizanje, &glavna, [&glavna] { shell::podigniProzor(&glavna); });
    glavna.show();
    return app.exec();
}
