#pragma once
// Shared pieces of the figures that need the widget application. They run in a process of their own: the benchmark starts
// itself again with the figures' switch and waits; the child builds a QApplication (offscreen
// where there is no display).
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include "common/Secrets.h"
#include "shell/Glavna.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

// Starts this program with `prekidac`, "--runs" `runs` and `dodatno`, its output on ours; tells
// when it failed. `okolina`, when not empty, is the child's environment.
inline void uProcesu(const char* prekidac, int runs, const char* sto, const QStringList& dodatno = {},
                     const QProcessEnvironment& okolina = {})
{
    std::fflush(stdout);
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(QStringList{QString::fromLatin1(prekidac), QStringLiteral("--runs"), QString::number(runs)} + dodatno);
    if (!okolina.isEmpty()) p.setProcessEnvironment(okolina);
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

using Clock = std::chrono::steady_clock;

inline double msOd(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The longest gap between two ticks of a 5 ms timer on this thread, the interface thread.
class Otkucaji {
public:
    Otkucaji()
    {
        m_timer.setInterval(5);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { otkucaj(); });
    }
    void pocni()
    {
        m_najdulje = 0;
        m_zadnji = Clock::now();
        m_timer.start();
    }
    // The longest gap, the one up to now included.
    double stani()
    {
        otkucaj();
        m_timer.stop();
        return m_najdulje;
    }

private:
    void otkucaj()
    {
        const auto sada = Clock::now();
        m_najdulje = std::max(m_najdulje, std::chrono::duration<double, std::milli>(sada - m_zadnji).count());
        m_zadnji = sada;
    }
    QTimer m_timer;
    Clock::time_point m_zadnji;
    double m_najdulje = 0;
};

inline double medijan(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Runs the event loop until `gotovo` holds; false after `msNajvise`.
inline bool cekaj(const std::function<bool()>& gotovo, int msNajvise)
{
    QElapsedTimer t;
    t.start();
    while (!gotovo()) {
        if (t.elapsed() > msNajvise) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The main window without message boxes or notices: what it would show is kept, questions get No.
class Glavna : public shell::TFGlavna {
public:
    QStringList poruke;
    Glavna() { setSecretStore(&m_store); }
    void upozorenje(const QString& t) override { poruke << t; }
    void obavijest(const QString& t) override { poruke << t; }
    void showMessage(const QString& t) override { poruke << t; }
    bool pitanje(const QString&) override { return false; }
    void cekanje(bool) override {}
    void balon(const QString&, const QString&, int) override {}

private:
    common::MemorySecretStore m_store;
};

}  // namespace bench
