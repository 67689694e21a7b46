#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/Window.h"

#include <QObject>
#include <QPointer>

namespace ui {

class Window;

// The application's state, badge and key window, over QApplication (which must exist).
// The state follows the platform's application state; tests and the desktop shell call
// setState() to simulate going to the background or coming back.
class Application : public QObject {
    Q_OBJECT
public:
    enum class State { Active, Inactive, Background };

    [[nodiscard]] static Application &sharedApplication();

    [[nodiscard]] State applicationState() const { return _state; }
    // The current state at once, then each change.
    [[nodiscard]] rx::Signal<State> stateValue() const;
    // Each change of state (never the same state twice in a row).
    [[nodiscard]] rx::Signal<State> stateChanges() const { return _stateChanges.signal(); }
    void setState(State state);

    [[nodiscard]] int applicationIconBadgeNumber() const { return _badge; }
    void setApplicationIconBadgeNumber(int number);

    [[nodiscard]] Window *keyWindow() const { return _keyWindow; }

    // Calls didReceiveMemoryWarning() on every screen of the key window whose view is
    // loaded: the root, its children, and the presented screens.
    void sendMemoryWarning();

private:
    friend class Window;
    Application();
    void setKeyWindow(Window *window);

    State _state = State::Inactive;
    int _badge = 0;
    QPointer<Window> _keyWindow;
    rx::Subject<State> _stateChanges;
};

} // namespace ui
