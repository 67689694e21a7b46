#pragma once

#include <QRectF>

#include <functional>

class QAbstractAnimation;
class QObject;
class QTransform;

namespace ui {

class ScrollView;
class View;
class ViewController;

// Animates the frames, alphas and transforms that `changes` sets on views: every
// View::setFrame, View::setAlpha and View::setTransform made inside `changes` moves from the old value to the new one over
// `duration` seconds. The new values are what frame() and alpha() read at once; only
// what is drawn lags behind. `completion` runs when the animation ends.
//
// A ScrollView::setContentOffset (not animated by itself) made inside `changes` scrolls
// the content there over the same time instead: contentOffset() and didScroll follow
// each step, as when the view scrolls by itself. A later offset set on that view, inside
// another block or not, takes over from the running one.
//
// In instant mode everything happens synchronously: `changes`, then `completion`,
// before animate() returns. Instant mode is on by default on the offscreen platform,
// so tests never wait for a transition.
//
// `context` owns the completion: once it is destroyed the completion never runs (the
// views still arrive where `changes` put them). A null context runs no completion.
class Animation {
public:
    [[nodiscard]] static bool instant();
    static void setInstant(bool instant);

    static void animate(QObject *context, qreal duration, const std::function<void()> &changes,
                        std::function<void()> completion = {});

    // Switches a container between two of its child screens: `to`'s view takes the
    // place (frame and parent view) of `from`'s, which is hidden when the transition
    // ends. While the container is on screen, `from` gets its disappearance and `to` its
    // appearance (will* at the start, did* at the end). `completion` runs at the end,
    // unless the container is gone by then. Instant mode ends it before returning,
    // unless transitions are held.
    static void transitionFromViewController(ViewController *from, ViewController *to, qreal duration,
                                             std::function<void()> completion = {});
    // While held, transitions that start stay mid-way (both views in place, will*
    // sent, no did* and no completion); releasing ends them in the order they began.
    // Lets a test act during a switch. finishAll() leaves held transitions alone.
    static void setHoldsTransitions(bool hold);
    [[nodiscard]] static bool holdsTransitions();
    [[nodiscard]] static int heldTransitionCount();

    // Jumps every running animation of this layer (view animations, transitions,
    // scrolling) to its end, running the completions.
    static void finishAll();
    [[nodiscard]] static int runningCount();

private:
    friend class View;
    friend class ScrollView;
    static bool isRecording();
    static void recordFrame(View *view, const QRectF &from);
    static void recordAlpha(View *view, qreal from);
    static void recordTransform(View *view, const QTransform &from);
    static void recordOffset(ScrollView *view, const QPointF &from, const QPointF &to);
    // Lets finishAll() reach animations that are driven elsewhere.
    static void addRunning(QAbstractAnimation *animation);
};

} // namespace ui
