#include "Platform/UI/Application.h"

#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace ui {

namespace {

Application::State fromQt(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return Application::State::Active;
    case Qt::ApplicationInactive:
        return Application::State::Inactive;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        return Application::State::Background;
    }
    return Application::State::Inactive;
}

void warnMemory(ViewController *controller)
{
    if (!controller)
        return;
    if (controller->isViewLoaded())
        controller->didReceiveMemoryWarning();
    const QList<ViewController *> children = controller->childViewControllers();
    for (ViewController *child : children)
        warnMemory(child);
}

} // namespace

Application &Application::sharedApplication()
{
    static QPointer<Application> instance;
    if (!instance) {
        Q_ASSERT_X(qApp, "ui::Application", "needs a QApplication");
        instance = new Application();
    }
    return *instance;
}

Application::Application()
    : QObject(qApp)
{
    if (auto *gui = qobject_cast<QGuiApplication *>(qApp)) {
        _state = fromQt(QGuiApplication::applicationState());
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { setState(fromQt(state)); });
    }
}

rx::Signal<Application::State> Application::stateValue() const
{
    const QPointer<const Application> self(this);
    const auto changes = _stateChanges.signal();
    return rx::Signal<State>([self, changes](const rx::Subscriber<State> &out) {
        if (!self) {
            out.sendCompleted();
            return rx::Disposable();
        }
        out.sendNext(self->_state);
        return changes.subscribe([out](const State &state) { out.sendNext(state); }, {},
                                 [out] { out.sendCompleted(); });
    });
}

void Application::setState(State state)
{
    if (_state == state)
        return;
    _state = state;
    _stateChanges.sendNext(state);
}

void Application::setApplicationIconBadgeNumber(int number)
{
    _badge = qMax(0, number);
}

void Application::sendMemoryWarning()
{
    if (!_keyWindow)
        return;
    warnMemory(_keyWindow->rootViewController());
    const QList<ViewController *> presented = _keyWindow->presentedViewControllers();
    for (ViewController *controller : presented)
        warnMemory(controller);
}

void Application::setKeyWindow(Window *window)
{
    _keyWindow = window;
}

} // namespace ui
