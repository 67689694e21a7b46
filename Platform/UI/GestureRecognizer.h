#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QObject>
#include <QPointF>

#include <functional>

namespace ui {

class View;

// Recognises a gesture from the touches that land on a view or anything inside it.
// The recogniser belongs to the view (`new ui::TapGesture(view)`).
//
// actions() sends the recogniser on each step the gesture reports: a tap once when it
// is recognised (state Ended); continuous gestures on Began, Changed, Ended and
// Cancelled. A filter set with setShouldReceiveTouch() is asked at touch-down, with
// the point in the view's coordinates; false keeps the recogniser out of that touch.
//
// Rules between recognisers: of several taps the innermost view's wins; a tap on an
// enabled Button inside the view leaves the tap to the button; once a drag moves past
// a few points, the innermost pan recogniser or scroll view that can move that way
// takes the touch and the view under the finger gets a cancelling release.
class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };

    ~GestureRecognizer() override;

    [[nodiscard]] View *view() const;
    [[nodiscard]] State state() const { return _state; }
    [[nodiscard]] bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    // Where the touch is (or last was), in the view's coordinates.
    [[nodiscard]] QPointF locationInView() const { return _location; }
    void setShouldReceiveTouch(std::function<bool(const QPointF &pointInView)> filter);

    [[nodiscard]] reactive::Signal<GestureRecognizer *> actions() const { return _actions.signal(); }

protected:
    explicit GestureRecognizer(View *view);

    void setState(State state);
    void setLocation(const QPointF &point) { _location = point; }
    [[nodiscard]] bool isActive() const { return _state == State::Began || _state == State::Changed; }

    // The touch stream, in the view's coordinates, with times in milliseconds.
    virtual void touchBegan(const QPointF &point, qint64 time);
    virtual void touchMoved(const QPointF &point, qint64 time);
    virtual void touchEnded(const QPointF &point, qint64 time);
    virtual void touchCancelled();

private:
    friend class TouchDispatcher;
    [[nodiscard]] bool receivesTouchAt(const QPointF &point) const;

    State _state = State::Possible;
    bool _enabled = true;
    QPointF _location;
    std::function<bool(const QPointF &)> _filter;
    reactive::Subject<GestureRecognizer *> _actions;
};

} // namespace ui
