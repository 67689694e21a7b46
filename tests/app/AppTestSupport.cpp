/*
 * Gives the whole-app tests a fixture and a collector of Qt's warnings about deleted objects. The
 * collector swaps in a process-wide message handler that keeps the matching messages in shared
 * state and passes every message on. SetUp creates the collector first and TearDown reads it last,
 * so warnings raised anywhere in between fail the test. Between those two points the fixture
 * resets the shared stores, installs the screen makers and stubs outside links. The input helpers
 * map widget geometry into window coordinates and send QTest mouse events to the window's platform
 * handle.
 */
#include "tests/app/AppTestSupport.h"

#include "app/AppScreens.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/AppUrlOpener.h"
#include "Platform/Services/ExternalBrowser.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/OverlayView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/Gateway.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

namespace qmtest {

namespace {

// State shared by the free handler, which has no object of its own, and the collector; the mutex
// guards `seen` and the install fields.
struct WarningState {
    QMutex mutex;
    QtMessageHandler previous = nullptr;
    QStringList seen;
    bool installed = false;
};

WarningState &warningState()
{
    // A function-local static, built on first use and then kept for the whole process.
    static WarningState state;
    return state;
}

// Records only the matching messages, then forwards every message to the handler that was
// installed before, so output still appears.
void collectWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    WarningState &state = warningState();
    if (DeletedObjectWarnings::isAboutADeletedObject(type, message)) {
        QMutexLocker lock(&state.mutex);
        state.seen.append(message);
    }
    if (state.previous)
        state.previous(type, context, message);
}

} // namespace

DeletedObjectWarnings::DeletedObjectWarnings()
{
    WarningState &state = warningState();
    // The check runs only in debug builds; a second live collector would record its own handler as
    // the previous one and chain to itself.
    Q_ASSERT(!state.installed);
    QMutexLocker lock(&state.mutex);
    state.seen.clear();
    state.installed = true;
    // Installed after `seen` is cleared, so warnings from before this collector existed never
    // count.
    state.previous = qInstallMessageHandler(collectWarning);
}

DeletedObjectWarnings::~DeletedObjectWarnings()
{
    WarningState &state = warningState();
    // Restores the earlier handler first, so no message reaches collectWarning after the state is
    // reset.
    qInstallMessageHandler(state.previous);
    QMutexLocker lock(&state.mutex);
    state.previous = nullptr;
    state.installed = false;
}

QStringList DeletedObjectWarnings::seen() const
{
    WarningState &state = warningState();
    QMutexLocker lock(&state.mutex);
    return state.seen;
}

bool DeletedObjectWarnings::isAboutADeletedObject(QtMsgType type, const QString &message)
{
    // Debug and info messages never count, even when their text contains "deleted".
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    // Qt's own wordings: "... was deleted directly", "... is being destroyed", "(deleted)"
    // receivers in connection warnings, "Unexpected null receiver" of posted events,
    // "invalid nullptr parameter" of connections to objects already gone.
    static const QRegularExpression pattern(
        QStringLiteral("\\bdelet(ed|ing)\\b|\\bdestroy(ed|ing)\\b|null receiver|nullptr parameter|dangling"),
        QRegularExpression::CaseInsensitiveOption);
    // The `\b` boundaries keep the words whole: "was deleted directly" matches, but "Undeleted"
    // does not, because no boundary comes before its "d".
    return pattern.match(message).hasMatch();
}

WholeAppTest::WholeAppTest() = default;
WholeAppTest::~WholeAppTest() = default;

void WholeAppTest::SetUp()
{
    // Created before anything else, so warnings raised during the rest of SetUp are caught too.
    _deletedObjectWarnings = std::make_unique<DeletedObjectWarnings>();
    // The process's stores start empty, before the fixture stores the gateway's token.
    core::storage::DatabaseStore::resetShared();
    foundation::UserDefaults::resetStandard();
    MarketClientTest::SetUp();
    // A fatal failure in the base setup leaves the app half prepared, so nothing more is
    // installed.
    if (HasFatalFailure())
        return;
    qmres::init();
    // Fails the test at once if animations do not complete instantly.
    ASSERT_TRUE(ui::Animation::instant());
    watchlist::WatchListStore::resetShared();
    themes::FollowedThemeStore::resetShared();
    // The makers are the same for every test; installing them again replaces them.
    installAppScreens();
    // No outside program is started: links to the web and to other apps are recorded.
    services::ExternalBrowser::setOpener([](const QUrl &) { return true; });
    services::AppUrlOpener::reset();
    gateway().clearLog();
}

void WholeAppTest::TearDown()
{
    // Waits first, so that no request is still running while the delegate and stores are torn
    // down.
    waitForIdleNetwork();
    for (ui::OverlayView *overlay : ui::OverlayView::visibleOverlays())
        overlay->dismiss();
    // The delegate is destroyed before the window it was given, so it never holds a pointer to a
    // window that is gone.
    _delegate.reset();
    _window.reset();
    // Runs the deletions the two resets posted, so those objects are gone before the stores are
    // reset and the warnings are read.
    flushEvents();
    core::storage::SettingsStore::removeLoginToken();
    services::ExternalBrowser::reset();
    services::AppUrlOpener::reset();
    watchlist::WatchListStore::resetShared();
    themes::FollowedThemeStore::resetShared();
    MarketClientTest::TearDown();
    core::storage::DatabaseStore::resetShared();
    foundation::UserDefaults::resetStandard();
    // Read after every tear-down step, so warnings raised while tearing down also fail the test.
    const QStringList warnings = _deletedObjectWarnings->seen();
    EXPECT_TRUE(warnings.isEmpty()) << "Qt warned about deleted objects:\n"
                                    << warnings.join(QLatin1Char('\n')).toStdString();
    _deletedObjectWarnings.reset();
}

core::shell::AppDelegate *WholeAppTest::startApp(bool firstLaunch)
{
    // Marks a launch as already done, so the delegate treats the user as returning.
    if (!firstLaunch)
        core::storage::SettingsStore::setHasLaunch();
    _window = std::make_unique<ui::Window>();
    _delegate = std::make_unique<core::shell::AppDelegate>(_window.get());
    _delegate->didFinishLaunchingWithOptions({});
    _window->makeKeyAndVisible();
    // The fixture made the application active before the delegate was there.
    _delegate->applicationDidBecomeActive();
    flushEvents();
    return _delegate.get();
}

QPointF WholeAppTest::inWindow(const QWidget *widget, const QPointF &point) const
{
    // A view's points are in its bounds, which its widget may reach past.
    if (const auto *view = qobject_cast<const ui::View *>(widget))
        return view->convertPoint(point, _window.get());
    // mapTo works in whole pixels, so any fraction in `point` is dropped.
    return QPointF(widget->mapTo(_window.get(), point.toPoint()));
}

void WholeAppTest::tapAt(const QPointF &windowPoint)
{
    QTest::mouseClick(_window->windowHandle(), Qt::LeftButton, {}, windowPoint.toPoint());
}

void WholeAppTest::tap(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    const auto *view = qobject_cast<const ui::View *>(widget);
    const QRect place = view ? view->convertRect(view->bounds(), _window.get()).toAlignedRect()
                             : QRect(widget->mapTo(_window.get(), QPoint()), widget->size());
    // Clipped to the window. For example, a widget spanning y 600 to 700 in a 667-high window is
    // tapped at y 633.5.
    const QRect inside = place & _window->rect();
    ASSERT_FALSE(inside.isEmpty()) << "nothing of the widget is in the window";
    tapAt(QRectF(inside).center());
}

void WholeAppTest::bringIntoView(QWidget *widget)
{
    const auto shownRect = [&] { return QRect(widget->mapTo(_window.get(), QPoint()), widget->size()); };
    // Climbs the ancestors until the widget lies wholly in the window. Ancestors that are not
    // scroll views are skipped.
    for (QWidget *up = widget->parentWidget(); up && !_window->rect().contains(shownRect()); up = up->parentWidget()) {
        auto *scroll = qobject_cast<ui::ScrollView *>(up);
        if (!scroll)
            continue;
        const QPoint inScroll = widget->mapTo(scroll, QPoint());
        // The distance that puts the widget's top a third of the way down. With a 667-high window
        // and the widget at y 800 in the scroll view, the offset grows by about 577.7; offsets are
        // never below 0.
        const qreal wanted = inScroll.y() - _window->height() / 3.0;
        scroll->setContentOffset(QPointF(scroll->contentOffset().x(), std::max<qreal>(0, scroll->contentOffset().y() + wanted)));
        // Lets the new offset take effect, so the next shownRect() check sees where the widget has
        // moved to.
        flushEvents();
    }
}

void WholeAppTest::drag(const QPointF &from, const QPointF &to, int steps)
{
    // Moves a frame apart, as a finger reports them.
    constexpr int kFrameMs = 16;
    QWindow *handle = _window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, from.toPoint(), kFrameMs);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(handle, (from + (to - from) * i / steps).toPoint(), kFrameMs);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to.toPoint(), kFrameMs);
}

void WholeAppTest::letPushesFlow(int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        gateway().tick();
        QCoreApplication::processEvents();
    }
    // The gateway wrote the pushes before it answers this request, on the same socket.
    static int probe = 0;
    // Each call takes the next of 90 ids, 901 to 989 and then 900, so a late reply to an earlier
    // probe only matches when the ids wrap around.
    const QString qid = QString::number(900 + (++probe % 90));
    bool answered = false;
    // Subscribed before the request is sent, so a reply that comes quickly is not missed.
    const qmtest::ScopedSubscription waiting = core::realtime::MarketDataStore::shareManager().callBackSubject().subscribe(
        [&answered, qid](const core::realtime::MarketReplyRecord &message) {
            if (message.Qid == qid)
                answered = true;
        });
    core::realtime::MarketDataStore::shareManager().sendData(
        QStringLiteral("/stkdata?obj=SH600000&field=ZuiXinJia&qid=") + qid);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, kAppWaitMs)) << "the market socket did not answer";
    waiting.dispose();
}

void WholeAppTest::flushEvents()
{
    QCoreApplication::processEvents();
    // Deferred deletions are sent explicitly rather than left to processEvents; the second pass
    // then runs any events those deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void WholeAppTest::waitForIdleNetwork()
{
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            const core::network::RequestQueue &queue = core::network::HttpClient::shareRequest().requestQueue();
            // Both counts must be zero, because a request that is queued but not yet sent is still
            // pending.
            return queue.inFlightCount() == 0 && queue.waitingCount() == 0;
        },
        kAppWaitMs))
        << "HTTP requests still in flight";
}

ui::ViewController *WholeAppTest::visibleScreen() const
{
    // Null before show() or startApp() has created a window.
    return _window ? _window->visibleViewController() : nullptr;
}

} // namespace qmtest
