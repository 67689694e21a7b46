/*
 * Keeps one application-wide state, icon badge and key window on top of the running Qt
 * application. The state is the platform's own state, mapped by fromQt, except that a minimised or
 * hidden key window forces Background. Two paths feed it: the constructor follows the platform's
 * state changes, and the event filter on the key window follows it being shown or hidden. setState
 * drops repeats and pushes each real change through the subject that stateValue and stateChanges
 * read. Memory warnings walk the key window's screen trees depth-first.
 */
#include "Platform/UI/Application.h"

#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace ui {

namespace {

// Hidden and suspended both become Background; the phone has no separate suspended state.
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
    // Reached only for a value outside the four cases, which then counts as Inactive.
    return Application::State::Inactive;
}

// Parent before children, recursively; a screen whose view is not loaded gets no call, but its
// children are still visited.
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
    // Guarded, so if the instance has been destroyed along with its parent qApp, the next call
    // builds a fresh one instead of returning a dangling reference.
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
    // With only a core application there is no platform state to follow: the state stays Inactive
    // until setState is called.
    if (auto *gui = qobject_cast<QGuiApplication *>(qApp)) {
        _state = fromQt(QGuiApplication::applicationState());
        // Qt's "inactive" is only a lost focus: the window is still on screen and the
        // app stays in the foreground. Only the key window going off screen (or the
        // platform hiding the app) is the background.
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState) { setState(platformState()); });
    }
}

reactive::Signal<Application::State> Application::stateValue() const
{
    const QPointer<const Application> self(this);
    const auto changes = _stateChanges.signal();
    return reactive::Signal<State>([self, changes](const reactive::Subscriber<State> &out) {
        // Subscribing after the application is gone completes at once, with no value.
        if (!self) {
            out.sendCompleted();
            return reactive::Disposable();
        }
        // The current state goes out first, then each later change and the subject's completion
        // are forwarded.
        out.sendNext(self->_state);
        return changes.subscribe([out](const State &state) { out.sendNext(state); }, {},
                                 [out] { out.sendCompleted(); });
    });
}

void Application::setState(State state)
{
    // A repeated state sends nothing, so subscribers never see the same state twice in a row.
    if (_state == state)
        return;
    _state = state;
    _stateChanges.sendNext(state);
}

void Application::setApplicationIconBadgeNumber(int number)
{
    // Negative numbers clamp to zero, e.g. -3 gives 0.
    _badge = qMax(0, number);
}

void Application::sendMemoryWarning()
{
    // With no key window there is no screen to warn.
    if (!_keyWindow)
        return;
    warnMemory(_keyWindow->rootViewController());
    const QList<ViewController *> presented = _keyWindow->presentedViewControllers();
    for (ViewController *controller : presented)
        warnMemory(controller);
}

void Application::setKeyWindow(Window *window)
{
    if (_keyWindow == window)
        return;
    // The filter moves from the old key window to the new one, so only one window's show and hide
    // events are ever watched.
    if (_keyWindow)
        _keyWindow->removeEventFilter(this);
    _keyWindow = window;
    _keyWidget = window;
    if (_keyWindow)
        _keyWindow->installEventFilter(this);
}

bool Application::keyWindowIsOffScreen() const
{
    // With no key window, nothing is off screen.
    return _keyWidget && (_keyWidget->isMinimized() || _keyWidget->isHidden());
}

Application::State Application::platformState() const
{
    if (keyWindowIsOffScreen())
        return State::Background;
    return fromQt(QGuiApplication::applicationState());
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _keyWidget) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
        case QEvent::Hide:
        case QEvent::Show:
            // Only going off screen and coming back change the state here; the focus
            // is followed through the platform's own state.
            if (keyWindowIsOffScreen())
                setState(State::Background);
            else if (_state == State::Background)
                setState(fromQt(QGuiApplication::applicationState()));
            break;
        default:
            break;
        }
    }
    // Events are only observed, never consumed: the window still receives them.
    return QObject::eventFilter(watched, event);
}

} // namespace ui
