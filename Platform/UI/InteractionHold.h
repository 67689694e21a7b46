#pragma once

#include <QMetaObject>

class QObject;

namespace ui {

// While a standard transition slides in (a navigation push or pop, a presentation or a
// dismissal), no new touch reaches the views, as on the phone, where the screen being
// left is covered by then: the second click of a double click lands nowhere. A press that
// begins while any hold lives (a mouse press, a touch screen's first finger) reaches no
// view, nor do its moves and release (TouchRouter); a press already under way goes on.
//
// A hold lives from its construction until end(), its destruction or the destruction of
// its owner, whichever comes first, so a transition whose container goes mid-way never
// leaves the touches held.
class InteractionHold {
public:
    explicit InteractionHold(QObject *owner);
    ~InteractionHold();
    InteractionHold(const InteractionHold &) = delete;
    InteractionHold &operator=(const InteractionHold &) = delete;

    void end();

    // Whether any hold lives.
    [[nodiscard]] static bool isHeld();

private:
    bool _held = true;
    QMetaObject::Connection _ownerGone;
};

} // namespace ui
