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
// A ScrollView::setContentOffset (not animated by itself) made inside `changes` is the
// same: contentOffset() reads the new offset at once and didScroll tells of it once, while
// the content is drawn on its way there (presentationContentOffset()). A later offset set
// on that view, inside another block or not, or a drag, takes over from where the content
// is drawn.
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
    // scrolling) to its end, running the completions. Waits (after()) keep their time.
    static void finishAll();
    // Jumps the running animations whose context is `context` to their end, as
    // finishAll() does, and leaves every other animation where it is: a view that ends
    // its own motions does not snap a navigation push or another view's fade.
    static void finishAnimationsOf(const QObject *context);
    // The animations that run (waits not counted).
    [[nodiscard]] static int runningCount();

    // Runs `fn` once `seconds` have passed on the animation clock, unless `context` is
    // destroyed first: the wait before a view's fade. Instant mode does not shorten it,
    // and finishAll() leaves it alone.
    static void after(QObject *context, qreal seconds, std::function<void()> fn);

    // The animation clock: the system's time, unless a test makes it manual. A manual
    // clock stands still; what runs (animations, transitions, scrolling, waits) moves
    // only when advanceClock() steps it, so a test reaches the middle or the end of a
    // motion by stepping time, never by waiting for it. Back to the system's time, what
    // still runs goes on from where it stands.
    static void setManualClock(bool manual);
    [[nodiscard]] static bool manualClock();
    // Moves a manual clock on by `seconds`. Everything ends at its own moment within the
    // step, in order, and what a completion starts runs from that moment on: a wait of
    // 1 s with a 0.3 s fade after it has ended both after a step of 1.3 s.
    static void advanceClock(qreal seconds);

private:
    friend class View;
    friend class ScrollView;
    static bool isRecording();
    static void recordFrame(View *view, const QRectF &from);
    static void recordAlpha(View *view, qreal from);
    static void recordTransform(View *view, const QTransform &from);
    static void recordOffset(ScrollView *view, const QPointF &from, const QPointF &to);
    // Starts `animation` (deleted when it stops) on the animation clock, known to
    // finishAll() and to finishAnimationsOf(context).
    static void start(QAbstractAnimation *animation, const QObject *context);
};

} // namespace ui
