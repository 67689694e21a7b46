// Start-up: the time from launching a program to its first mapped (exposed) window,
// for the app and for a bare Qt window with one label, launched in turn in the same run
// so that both see the same machine. Each launch is a new process; the time runs from
// the start of the process to the "mapped" line it prints (QUILLMERE_STARTUP_PROBE)
// once its window's first expose has been handled (the first frame painted).
//
//   TimeToFirstMappedWindow/returning:0   a new user: the welcome pages
//   TimeToFirstMappedWindow/returning:1   a returning user: the tab shell and its headlines
//       manual time = the app's launch; counters: the medians of both launches in ms
//       and their ratio (app / bare window)
//
// The app runs against an in-process gateway with a home folder that one untimed launch
// has already set up (its database and settings made); a returning user's home has been
// past the welcome pages. The platform is the caller's: a display when there is one, else
// offscreen (where "mapped" is the window's first expose).
// QUILLMERE_BENCH_APP runs another build of the app in place of this build's.
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tools/gateway/Gateway.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr char kBareWindowArgument[] = "--bare-window";
constexpr int kLaunchTimeoutMs = 60000;
constexpr int kExitTimeoutMs = 3000;

// Prints "mapped" once the window's first expose has been handled, then quits.
class FirstFrameProbe : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !static_cast<QWindow *>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
        watched->event(event);
        std::fputs("mapped\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
        return true;
    }
};

// The child of a bare-window launch: what the app's start-up is held against.
int runBareWindow(int argc, char **argv)
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Quillmere"));
    label.resize(375, 667);
    label.show();
    // The same probe as the app's (app/main.cpp).
    FirstFrameProbe probe;
    label.windowHandle()->installEventFilter(&probe);
    return application.exec();
}

struct Launcher {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;

    // Milliseconds to the "mapped" line, or a negative number when none came.
    double timeToMapped() const
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(QProcess::nullDevice());
        QEventLoop loop;
        QElapsedTimer clock;
        double elapsedMs = -1;
        QByteArray output;
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
            output += process.readAllStandardOutput();
            if (elapsedMs < 0 && output.contains("mapped\n")) {
                elapsedMs = double(clock.nsecsElapsed()) / 1e6;
                loop.quit();
            }
        });
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(kLaunchTimeoutMs, &loop, &QEventLoop::quit);
        clock.start();
        process.start(program, arguments);
        // The event loop keeps serving the gateway while the child starts.
        loop.exec();
        // Only the time to "mapped" counts: a program that does not end soon after is killed.
        if (!process.waitForFinished(elapsedMs < 0 ? kLaunchTimeoutMs : kExitTimeoutMs)) {
            process.kill();
            process.waitForFinished();
        }
        return elapsedMs;
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

gw::Gateway *gateway = nullptr;
QString benchProgram;

// Marks the home as past the welcome pages, with the app's own settings store.
void makeReturningUser(const QString &home)
{
    const QByteArray previous = qgetenv("QUILLMERE_HOME");
    qputenv("QUILLMERE_HOME", home.toUtf8());
    fnd::UserDefaults::resetStandard();
    core::SettingsStore::setHasLaunch();
    fnd::UserDefaults::standard().synchronize();
    fnd::UserDefaults::resetStandard();
    qputenv("QUILLMERE_HOME", previous);
}

void TimeToFirstMappedWindow(benchmark::State &state)
{
    QTemporaryDir home;
    if (state.range(0) == 1)
        makeReturningUser(home.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) && !environment.contains(QStringLiteral("DISPLAY"))
        && !environment.contains(QStringLiteral("WAYLAND_DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUILLMERE_STARTUP_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QUILLMERE_HOME"), home.path());
    environment.insert(QStringLiteral("QUILLMERE_SERVER"), QStringLiteral("127.0.0.1:%1").arg(gateway->port()));

    const Launcher bare{benchProgram, {QString::fromLatin1(kBareWindowArgument)}, environment};
    // QUILLMERE_BENCH_APP holds another build of the app up against this one's.
    const QString appProgram = qEnvironmentVariable("QUILLMERE_BENCH_APP", QStringLiteral(QM_APP_PATH));
    const Launcher app{appProgram, {}, environment};
    // Untimed: the app's first launch sets up its home; both get their files cached.
    if (bare.timeToMapped() < 0 || app.timeToMapped() < 0) {
        state.SkipWithError("a launch mapped no window");
        return;
    }

    std::vector<double> bareMs;
    std::vector<double> appMs;
    for (auto _ : state) {
        const double b = bare.timeToMapped();
        const double a = app.timeToMapped();
        if (b < 0 || a < 0) {
            state.SkipWithError("a launch mapped no window");
            return;
        }
        bareMs.push_back(b);
        appMs.push_back(a);
        state.SetIterationTime(a / 1000.0);
    }
    const double bareMedian = median(bareMs);
    const double appMedian = median(appMs);
    state.counters["bare_ms"] = bareMedian;
    state.counters["app_ms"] = appMedian;
    state.counters["ratio"] = bareMedian > 0 ? appMedian / bareMedian : 0;
}
BENCHMARK(TimeToFirstMappedWindow)
    ->ArgName("returning")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kBareWindowArgument) == 0)
            return runBareWindow(argc, argv);
    }
    QCoreApplication application(argc, argv);
    benchProgram = QCoreApplication::applicationFilePath();
    gw::Gateway server;
    if (!server.listen()) {
        std::fputs("startup bench: the gateway cannot listen on loopback\n", stderr);
        return 1;
    }
    gateway = &server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
