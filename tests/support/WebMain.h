#pragma once
// The main of a test program whose screens show web pages: a private home for the settings
// files, the offscreen platform unless told otherwise, and the browser prepared before the
// application object exists.
#include "shell/Settings.h"
#include "ui/HtmlPregled.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

template <class Test>
int webTestMain(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::pripremiPreglednik();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QLatin1String(shell::kOrganisation));
    Test test;
    return QTest::qExec(&test, argc, argv);
}
