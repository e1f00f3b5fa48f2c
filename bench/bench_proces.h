#pragma once
// Figures that need the widget application run in a process of their own: the benchmark starts
// itself again with the figures' switch and waits; the child builds a QApplication (offscreen
// where there is no display).
#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

// Starts this program with `prekidac` and "--runs" `runs`, its output on ours; tells when it failed.
inline void uProcesu(const char* prekidac, int runs, const char* sto)
{
    std::fflush(stdout);
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({QString::fromLatin1(prekidac), QStringLiteral("--runs"), QString::number(runs)});
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    if (!p.waitForStarted(30000) || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        std::printf("\nThe %s figures failed (exit code %d).\n", sto, p.exitCode());
    std::fflush(stdout);
}

// The value of "--runs" (7 when not given).
inline int brojPonavljanja(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) return std::max(1, std::atoi(argv[i + 1]));
    return 7;
}

// The platform for a child without a display.
inline void bezZaslona()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace bench
