// Quillmere: builds the application object, the window and the application
// delegate, installs the feature screens the shell opens, launches, and runs.
#include "app/AppScreens.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/SingleInstance.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// For bench/StartupBench: prints "mapped" once the window is first exposed, then quits.
void probeStartup(ui::Window &window)
{
    auto *probe = new QTimer(&window);
    probe->setInterval(1);
    QObject::connect(probe, &QTimer::timeout, &window, [probe, &window] {
        if (window.windowHandle() && window.windowHandle()->isExposed()) {
            probe->stop();
            std::fputs("mapped\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        }
    });
    probe->start();
}

} // namespace

int main(int argc, char **argv)
{
    // No Qt::AA_ShareOpenGLContexts: the web engine is loaded with the first web view
    // and composites its pages in software, so launching sets up no GL at all.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));

    // One copy per home folder, before anything reads the settings or the database.
    const QString settingsFolder = fnd::Config::settingsPath();
    fnd::SingleInstance instance(settingsFolder);
    if (!instance.tryLock()) {
        const QByteArray folder = QFile::encodeName(settingsFolder);
        if (instance.raisedTheHolder()) {
            std::fprintf(stderr, "Quillmere is already running for %s; its window was brought to the front.\n",
                         folder.constData());
            return 0;
        }
        std::fprintf(stderr, "Quillmere is already running for %s but does not answer; not starting a second copy.\n",
                     folder.constData());
        return 1;
    }

    qmres::init();
    installAppScreens();

    ui::Window window;
    instance.setRaiseHandler([&window] { window.bringToFront(); });
    AppDelegate delegate(&window);
    delegate.didFinishLaunchingWithOptions({});
    window.makeKeyAndVisible();
    if (qEnvironmentVariableIsSet("QUILLMERE_STARTUP_PROBE"))
        probeStartup(window);

    // The app starts in the foreground; activation runs once whether or not the
    // platform has already reported the window active.
    auto &state = ui::Application::sharedApplication();
    if (state.applicationState() == ui::Application::State::Active)
        delegate.applicationDidBecomeActive();
    else
        state.setState(ui::Application::State::Active);

    return application.exec();
}
