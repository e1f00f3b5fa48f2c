#include "shell/Glavna.h"
#include "shell/Settings.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("WebShop QEL Pro +"));
    QApplication::setOrganizationName(QLatin1String(shell::kOrganisation));
    QApplication::setApplicationVersion(QStringLiteral(QEL_VERSION));

    shell::TFGlavna glavna;
    glavna.show();
    return app.exec();
}
