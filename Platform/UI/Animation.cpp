/*
 * Animates views in blocks on top of Qt animations. animate() opens a recording and runs the
 * changes, during which recordFrame, recordAlpha, recordTransform and recordOffset collect each
 * property's first old value. It then drives one QVariantAnimation from 0 to 1 that writes
 * interpolated presentation values and clears them when it ends. A track applies only while the
 * view's generation counter equals the one captured right after the changes. Every animation and
 * wait is listed in running(), so it can be finished at once or driven by a manual clock.
 */
#include "Platform/UI/Animation.h"

#include <QTransform>

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Units.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPauseAnimation>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>
#include <optional>
#include <vector>

namespace ui {

namespace {

// Also limits the zero-time rounds in advanceClock(), so a completion that keeps starting
// animations cannot loop forever.
constexpr int kMaxFinishRounds = 100; // completions may start new animations

// One property of one view, where only the pair matching kind is used. Frame, Alpha and Transform
// record their start and read their end from the view after the changes. Offset gets both ends
// from recordOffset().
struct Track {
    enum class Kind { Frame, Alpha, Offset, Transform };
    QPointer<View> view;
    Kind kind = Kind::Frame;
    QRectF fromFrame;
    QRectF toFrame;
    qreal fromAlpha = 1;
    qreal toAlpha = 1;
    QPointF fromOffset;
    QPointF toOffset;
    QTransform fromTransform;
    QTransform toTransform;
    int generation = 0;
};

using Recording = std::vector<Track>;

// A stack, so a nested animate() records into the innermost block only.
std::vector<Recording> &recordings()
{
    static std::vector<Recording> stack;
    return stack;
}

// What runs on the animation clock: animations (with the context that started them)
// and waits.
struct Running {
    QPointer<QAbstractAnimation> animation;
    QPointer<const QObject> context;
    bool wait = false;
};

std::vector<Running> &running()
{
    static std::vector<Running> list;
    return list;
}

// Drops deleted and stopped entries. Because of DeleteWhenStopped, an animation that ends turns
// its QPointer null.
std::vector<Running> &pruned()
{
    auto &list = running();
    std::erase_if(list, [](const Running &r) {
        return !r.animation || r.animation->state() == QAbstractAnimation::Stopped;
    });
    return list;
}

bool &manualFlag()
{
    static bool manual = false;
    return manual;
}

// Starts `animation` on the animation clock: under a manual clock it stands paused where
// it starts, and advanceClock() moves it.
void startRunning(QAbstractAnimation *animation, const QObject *context, bool wait)
{
    // Listed before it starts, so pruned() can drop it once it stops and is deleted.
    running().push_back({animation, context, wait});
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // Paused right after starting, so no wall time moves it until advanceClock().
    if (manualFlag() && animation->state() == QAbstractAnimation::Running)
        animation->pause();
}

// Jumps the running animations that `pick` chooses to their end; completions that start
// animations of their own are finished in the next round.
void finishWhere(const std::function<bool(const Running &)> &pick)
{
    // Waits from after() are never jumped, so their callbacks still need time to pass.
    for (int round = 0; round < kMaxFinishRounds; ++round) {
        // Collected first because jumping ends animations, and their completions change running().
        std::vector<QPointer<QAbstractAnimation>> chosen;
        for (const Running &r : pruned()) {
            if (!r.wait && pick(r))
                chosen.push_back(r.animation);
        }
        if (chosen.empty())
            return;
        for (const auto &animation : chosen) {
            // Setting the time to the total duration ends the animation, which emits finished and
            // deletes it.
            if (animation && animation->state() != QAbstractAnimation::Stopped)
                animation->setCurrentTime(animation->totalDuration());
        }
    }
}

// Stays empty until first asked, unless setInstant() set it.
std::optional<bool> &instantFlag()
{
    static std::optional<bool> flag;
    return flag;
}

// While hold is set, transition endings queue here in call order instead of running.
struct TransitionHold {
    bool hold = false;
    std::vector<std::function<void()>> pending;
};

TransitionHold &transitionHold()
{
    static TransitionHold state;
    return state;
}

Track *findTrack(Recording &recording, View *view, Track::Kind kind)
{
    for (auto &t : recording) {
        if (t.view == view && t.kind == kind)
            return &t;
    }
    return nullptr;
}

QPointF lerp(const QPointF &a, const QPointF &b, qreal t)
{
    return a + (b - a) * t;
}

// Entry by entry: exact for scales and translations, close enough for small turns.
QTransform lerp(const QTransform &a, const QTransform &b, qreal t)
{
    const auto mix = [t](qreal x, qreal y) { return x + (y - x) * t; };
    return {mix(a.m11(), b.m11()), mix(a.m12(), b.m12()), mix(a.m13(), b.m13()),
            mix(a.m21(), b.m21()), mix(a.m22(), b.m22()), mix(a.m23(), b.m23()),
            mix(a.m31(), b.m31()), mix(a.m32(), b.m32()), mix(a.m33(), b.m33())};
}

// Each of x, y, width and height moves on its own. For example, (0,0,100,50) to (100,0,200,50) at
// t 0.5 gives (50,0,150,50).
QRectF lerp(const QRectF &a, const QRectF &b, qreal t)
{
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t,
            a.width() + (b.width() - a.width()) * t, a.height() + (b.height() - a.height()) * t};
}

} // namespace

bool Animation::instant()
{
    auto &flag = instantFlag();
    if (!flag) {
        // Headless runs on the offscreen platform make every animation instant unless set
        // otherwise.
        flag = QGuiApplication::platformName() == QLatin1String("offscreen");
    }
    return *flag;
}

void Animation::setInstant(bool instant)
{
    instantFlag() = instant;
}

void Animation::animate(QObject *context, qreal duration, const std::function<void()> &changes,
                        std::function<void()> completion)
{
    Q_ASSERT(context);
    const QPointer<QObject> owner(context);
    // Here no recording is opened, so the changes take effect directly.
    if (instant() || duration <= 0) {
        if (changes)
            changes();
        if (completion && owner) // `changes` may have destroyed it
            completion();
        return;
    }
    // Lambdas inside a member share its access to View's presentation state.
    const auto applyAt = [](const std::vector<Track> &tracks, qreal t) {
        for (const auto &track : tracks) {
            if (!track.view)
                continue;
            switch (track.kind) {
            case Track::Kind::Frame:
                // Skipped when the view's frame generation has moved on since this animation
                // captured it.
                if (track.view->_frameGeneration == track.generation)
                    track.view->setPresentationFrame(lerp(track.fromFrame, track.toFrame, t));
                break;
            case Track::Kind::Alpha:
                if (track.view->_alphaGeneration == track.generation)
                    track.view->setPresentationAlpha(track.fromAlpha + (track.toAlpha - track.fromAlpha) * t);
                break;
            case Track::Kind::Transform:
                if (track.view->_transformGeneration == track.generation)
                    track.view->setPresentationTransform(lerp(track.fromTransform, track.toTransform, t));
                break;
            case Track::Kind::Offset:
                // Offset tracks come only from recordOffset(), which takes a ScrollView, so the
                // downcast holds.
                if (auto *scroll = static_cast<ScrollView *>(track.view.data());
                    scroll->_offsetGeneration == track.generation)
                    scroll->applyOffset(lerp(track.fromOffset, track.toOffset, t), false);
                break;
            }
        }
    };
    const auto finish = [](const std::vector<Track> &tracks) {
        for (const auto &track : tracks) {
            if (!track.view)
                continue;
            switch (track.kind) {
            case Track::Kind::Frame:
                if (track.view->_frameGeneration == track.generation)
                    track.view->clearPresentationFrame();
                break;
            case Track::Kind::Alpha:
                if (track.view->_alphaGeneration == track.generation)
                    track.view->clearPresentationAlpha();
                break;
            case Track::Kind::Transform:
                if (track.view->_transformGeneration == track.generation)
                    track.view->clearPresentationTransform();
                break;
            case Track::Kind::Offset:
                if (auto *scroll = static_cast<ScrollView *>(track.view.data());
                    scroll->_offsetGeneration == track.generation) {
                    scroll->_modelOffset.reset();
                    scroll->applyOffset(track.toOffset, false);
                }
                break;
            }
        }
    };

    // Opens this block's recording; the changes add one track per view and property.
    recordings().emplace_back();
    if (changes)
        changes();
    // Moved out and popped before anything else runs, so a nested animate() gets its own entry.
    std::vector<Track> tracks = std::move(recordings().back());
    recordings().pop_back();

    for (auto &track : tracks) {
        if (!track.view)
            continue;
        switch (track.kind) {
        case Track::Kind::Frame:
            // The end value is what the changes left in the view's model, and the generation read
            // now becomes this animation's own.
            track.toFrame = track.view->_frame;
            track.generation = track.view->_frameGeneration;
            break;
        case Track::Kind::Alpha:
            track.toAlpha = track.view->_alpha;
            track.generation = track.view->_alphaGeneration;
            break;
        case Track::Kind::Transform:
            track.toTransform = track.view->_transform;
            track.generation = track.view->_transformGeneration;
            break;
        case Track::Kind::Offset:
            track.generation = static_cast<ScrollView *>(track.view.data())->_offsetGeneration;
            break;
        }
    }
    // Shows the start values at once, so the new values are not seen before the first tick.
    applyAt(tracks, 0);

    // Parented to the application, not to the context, so it runs on if the context goes and
    // `owner` then skips the completion.
    auto *animation = new QVariantAnimation(qApp);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Converts seconds to milliseconds with a minimum of 1. For example, 0.25 s gives 250 ms, and
    // 0.0004 s rounds to 0 and is raised to 1.
    animation->setDuration(qMax(1, qRound(duration * kMsPerSecond)));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // Each lambda gets its own copy of the tracks. Their QPointer views let a deleted view be
    // skipped.
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
                     [tracks, applyAt](const QVariant &value) { applyAt(tracks, value.toReal()); });
    QObject::connect(animation, &QVariantAnimation::finished, animation,
                     [tracks, finish, owner, completion = std::move(completion)] {
                         finish(tracks);
                         if (completion && owner)
                             completion();
                     });
    // The context is recorded for finishAnimationsOf().
    startRunning(animation, context, false);
}

void Animation::transitionFromViewController(ViewController *from, ViewController *to, qreal duration,
                                             std::function<void()> completion)
{
    // Both controllers must be distinct children of the same container.
    Q_ASSERT(from && to && from != to);
    ViewController *container = from->parentViewController();
    Q_ASSERT(container && to->parentViewController() == container);
    View *fromView = from->view();
    View *toView = to->view();
    View *host = fromView->superview();
    if (!host)
        host = container->view();
    // The incoming view takes the outgoing view's frame in the same superview and goes on top.
    toView->setFrame(fromView->frame());
    host->addSubview(toView);
    toView->setHidden(false);
    toView->raise();

    // Appearance callbacks happen only when the container is shown or being shown.
    const bool onScreen = container->appearanceState() == ViewController::AppearanceState::Appeared ||
                          container->appearanceState() == ViewController::AppearanceState::Appearing;
    const bool animated = duration > 0;
    if (onScreen) {
        from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    auto finish = [owner = QPointer<ViewController>(container), fromPtr = QPointer<ViewController>(from),
                   toPtr = QPointer<ViewController>(to), onScreen, completion = std::move(completion)] {
        // The outgoing view is hidden, not removed, when the transition ends.
        if (fromPtr && fromPtr->viewIfLoaded() && fromPtr != toPtr)
            fromPtr->viewIfLoaded()->setHidden(true);
        if (onScreen) {
            if (fromPtr)
                fromPtr->endAppearanceTransition();
            if (toPtr)
                toPtr->endAppearanceTransition();
        }
        if (completion && owner)
            completion();
    };
    // A held transition leaves both views shown. Hiding, the appearance ends and the completion
    // wait for setHoldsTransitions(false).
    if (transitionHold().hold) {
        transitionHold().pending.push_back(std::move(finish));
        return;
    }
    if (instant() || duration <= 0) {
        finish();
        return;
    }
    // No value is animated here; the animation only times when `finish` runs.
    auto *animation = new QVariantAnimation(qApp);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(qMax(1, qRound(duration * kMsPerSecond)));
    QObject::connect(animation, &QVariantAnimation::finished, animation, std::move(finish));
    startRunning(animation, container, false);
}

void Animation::setHoldsTransitions(bool hold)
{
    auto &state = transitionHold();
    state.hold = hold;
    if (hold)
        return;
    // A completion may start (and, held again, keep) another transition.
    while (!state.hold && !state.pending.empty()) {
        // Taken off the queue before it runs, so a completion that queues another transition only
        // appends to it.
        auto next = std::move(state.pending.front());
        state.pending.erase(state.pending.begin());
        next();
    }
}

bool Animation::holdsTransitions()
{
    return transitionHold().hold;
}

int Animation::heldTransitionCount()
{
    return int(transitionHold().pending.size());
}

void Animation::finishAll()
{
    finishWhere([](const Running &) { return true; });
}

void Animation::finishAnimationsOf(const QObject *context)
{
    if (!context)
        return;
    // Finishes animations started with this context; waits are left running.
    finishWhere([context](const Running &r) { return r.context == context; });
}

int Animation::runningCount()
{
    const auto &list = pruned();
    // Waits from after() are not counted.
    return int(std::count_if(list.begin(), list.end(), [](const Running &r) { return !r.wait; }));
}

void Animation::after(QObject *context, qreal seconds, std::function<void()> fn)
{
    Q_ASSERT(context);
    // A child of the context: it goes with it, and `fn` never runs.
    auto *wait = new QPauseAnimation(qMax(1, qRound(seconds * kMsPerSecond)), context);
    // The context is the receiver, so destroying it also drops this connection.
    QObject::connect(wait, &QAbstractAnimation::finished, context, std::move(fn));
    startRunning(wait, context, true);
}

void Animation::setManualClock(bool manual)
{
    if (manualFlag() == manual)
        return;
    manualFlag() = manual;
    // Animations already listed switch with the clock: running ones pause under a manual clock,
    // and paused ones resume without it.
    const std::vector<Running> list = pruned();
    for (const Running &r : list) {
        if (!r.animation)
            continue;
        if (manual && r.animation->state() == QAbstractAnimation::Running)
            r.animation->pause();
        else if (!manual && r.animation->state() == QAbstractAnimation::Paused)
            r.animation->resume();
    }
}

bool Animation::manualClock()
{
    return manualFlag();
}

void Animation::advanceClock(qreal seconds)
{
    Q_ASSERT(manualFlag());
    if (!manualFlag())
        return;
    // For example, two animations with 100 ms and 300 ms left and advanceClock(0.25) first step
    // 100 ms, which ends the first. Any animation its completion starts moves only in the next
    // step, which is 150 ms for the rest, and then left reaches 0.
    qint64 left = qRound64(seconds * kMsPerSecond);
    int standing = 0; // rounds in a row that moved no time (only ends at this moment)
    while (left > 0 && standing < kMaxFinishRounds) {
        // Up to the next moment something ends; what that starts moves from there on.
        std::vector<QPointer<QAbstractAnimation>> moving;
        qint64 step = left;
        for (const Running &r : pruned()) {
            moving.push_back(r.animation);
            // Waits take part too, so after() callbacks fire under the manual clock.
            step = qMin<qint64>(step, qMax(0, r.animation->totalDuration() - r.animation->currentTime()));
        }
        if (moving.empty())
            return;
        for (const auto &animation : moving) {
            if (animation && animation->state() != QAbstractAnimation::Stopped)
                animation->setCurrentTime(int(qMin<qint64>(animation->totalDuration(), animation->currentTime() + step)));
        }
        left -= step;
        // A zero step means something ends right now. Only kMaxFinishRounds such rounds in a row
        // are allowed.
        standing = step == 0 ? standing + 1 : 0;
    }
}

bool Animation::isRecording()
{
    return !recordings().empty();
}

void Animation::recordFrame(View *view, const QRectF &from)
{
    // Precondition: a recording is open, as isRecording() reports.
    auto &recording = recordings().back();
    if (findTrack(recording, view, Track::Kind::Frame))
        return; // the first value set in this block is where the animation starts
    Track track;
    track.view = view;
    track.kind = Track::Kind::Frame;
    track.fromFrame = from;
    recording.push_back(track);
}

void Animation::recordAlpha(View *view, qreal from)
{
    auto &recording = recordings().back();
    if (findTrack(recording, view, Track::Kind::Alpha))
        return;
    Track track;
    track.view = view;
    track.kind = Track::Kind::Alpha;
    track.fromAlpha = from;
    recording.push_back(track);
}

void Animation::recordTransform(View *view, const QTransform &from)
{
    auto &recording = recordings().back();
    if (findTrack(recording, view, Track::Kind::Transform))
        return;
    Track track;
    track.view = view;
    track.kind = Track::Kind::Transform;
    track.fromTransform = from;
    recording.push_back(track);
}

void Animation::recordOffset(ScrollView *view, const QPointF &from, const QPointF &to)
{
    auto &recording = recordings().back();
    if (Track *track = findTrack(recording, view, Track::Kind::Offset)) {
        track->toOffset = to; // the last offset set in this block is where it ends
        return;
    }
    Track track;
    track.view = view;
    track.kind = Track::Kind::Offset;
    track.fromOffset = from;
    track.toOffset = to;
    recording.push_back(track);
}

void Animation::start(QAbstractAnimation *animation, const QObject *context)
{
    // For animations built elsewhere: they join the list, follow the manual clock and can be
    // finished by context.
    startRunning(animation, context, false);
}

} // namespace ui
