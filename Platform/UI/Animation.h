#pragma once

#include <QRectF>

#include <functional>

class QAbstractAnimation;
class QObject;

namespace ui {

class View;

// Animates the frames and alphas that `changes` sets on views: every View::setFrame and
// View::setAlpha made inside `changes` moves from the old value to the new one over
// `duration` seconds. The new values are what frame() and alpha() read at once; only
// what is drawn lags behind. `completion` runs when the animation ends.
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
    // Lets finishAll() reach animations that are driven elsewhere.
    static void addRunning(QAbstractAnimation *animation);
};

} // namespace ui
