#pragma once

#include <QRectF>

#include <functional>

class QAbstractAnimation;
class QObject;

namespace ui {

class ScrollView;
class View;

// Animates the frames and alphas that `changes` sets on views: every View::setFrame and
// View::setAlpha made inside `changes` moves from the old value to the new one over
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
    static void recordOffset(ScrollView *view, const QPointF &from, const QPointF &to);
    // Lets finishAll() reach animations that are driven elsewhere.
    static void addRunning(QAbstractAnimation *animation);
};

} // namespace ui
