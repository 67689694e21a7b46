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
#include <QEvent>
#include <QWindow>

#include <cstdio>

namespace {

// For bench/StartupBench: prints "mapped" once the window's first expose has been
// handled (its first frame painted), then quits. The expose is handled here, inside the
// filter, so that the line follows the frame and nothing queued behind it.
class StartupProbe : public QObject {
public:
    explicit StartupProbe(QWindow *window)
        : QObject(window)
    {
        window->installEventFilter(this);
        if (window->isExposed())
            QMetaObject::invokeMethod(this, &StartupProbe::report, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !static_cast<QWindow *>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
        watched->event(event);
        report();
        return true;
    }

private:
    void report()
    {
        std::fputs("mapped\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    }
};

} // namespace

int main(int argc, char **argv)
{
    // No Qt::AA_ShareOpenGLContexts: the web engine is loaded with the first web view
    // and composites its pages in software, so launching sets up no GL at all.
    // Everything the app writes stays in QUILLMERE_HOME when it is set: Qt's own shader cache
    // (the web engine's renderer fills it) would otherwise go to the desktop's cache folder.
    if (!foundation::Config::homePath().isEmpty())
        QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));

    // One copy per home folder, before anything reads the settings or the database.
    const QString settingsFolder = foundation::Config::settingsPath();
    foundation::SingleInstance instance(settingsFolder);
    if (!instance.tryLock()) {
        const QByteArray folder = QFile::encodeName(settingsFolder);
        if (const QString problem = instance.folderProblem(); !problem.isEmpty()) {
            std::fprintf(stderr, "Quillmere cannot start: %s. Set QUILLMERE_HOME to a folder it can write in.\n",
                         problem.toLocal8Bit().constData());
            return 1;
        }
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
    core::shell::AppDelegate delegate(&window);
    delegate.didFinishLaunchingWithOptions({});
    window.makeKeyAndVisible();
    if (qEnvironmentVariableIsSet("QUILLMERE_STARTUP_PROBE") && window.windowHandle())
        new StartupProbe(window.windowHandle());

    // The app starts in the foreground; activation runs once whether or not the
    // platform has already reported the window active.
    auto &state = ui::Application::sharedApplication();
    if (state.applicationState() == ui::Application::State::Active)
        delegate.applicationDidBecomeActive();
    else
        state.setState(ui::Application::State::Active);

    return application.exec();
}
