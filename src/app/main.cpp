#include "db/Errors.h"
#include "shell/Glavna.h"
#include "shell/Settings.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("WebShop QEL Pro +"));
    QApplication::setOrganizationName(QLatin1String(shell::kOrganisation));
    QApplication::setApplicationVersion(QStringLiteral(QEL_VERSION));

    shell::TFGlavna glavna;
    glavna.show();

    // Until profiles and login exist, the program works on the embedded demo shop.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    try {
        glavna.otvoriUgradenuTrgovinu(folder + QStringLiteral("/demo-trgovina.db"));
    } catch (const db::DbError& e) {
        QMessageBox::warning(&glavna, glavna.windowTitle(), e.message());
    }
    return app.exec();
}
