#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/Window.h"

#include <QObject>
#include <QPointer>

namespace ui {

class Window;

// The application's state, badge and key window, over QApplication (which must exist).
//
// On a desktop the phone's states map as: a window on screen with the focus is
// active; a window on screen without the focus (another program in front) is
// inactive, never background; a minimised or hidden key window is background.
// Tests and the desktop shell call setState() to simulate a change.
class Application : public QObject {
    Q_OBJECT
public:
    enum class State { Active, Inactive, Background };

    [[nodiscard]] static Application &sharedApplication();

    [[nodiscard]] State applicationState() const { return _state; }
    // The current state at once, then each change.
    [[nodiscard]] reactive::Signal<State> stateValue() const;
    // Each change of state (never the same state twice in a row).
    [[nodiscard]] reactive::Signal<State> stateChanges() const { return _stateChanges.signal(); }
    void setState(State state);

    [[nodiscard]] int applicationIconBadgeNumber() const { return _badge; }
    void setApplicationIconBadgeNumber(int number);

    [[nodiscard]] Window *keyWindow() const { return _keyWindow; }

    // Calls didReceiveMemoryWarning() on every screen of the key window whose view is
    // loaded: the root, its children, and the presented screens.
    void sendMemoryWarning();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Window;
    Application();
    void setKeyWindow(Window *window);
    // The state that the platform and the key window show now.
    [[nodiscard]] State platformState() const;
    [[nodiscard]] bool keyWindowIsOffScreen() const;

    State _state = State::Inactive;
    int _badge = 0;
    QPointer<Window> _keyWindow;
    // The same window seen as a widget: its events still arrive while ~QWidget runs,
    // when it is no longer a Window and must not be reached through _keyWindow.
    QPointer<QWidget> _keyWidget;
    reactive::Subject<State> _stateChanges;
};

} // namespace ui
