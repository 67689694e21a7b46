// Every screen the app can show lives a whole life over the gateway: opened on a
// navigation stack in a shown window (a tab root as the root of its stack, every
// other screen pushed over a root), filled with its rows or chart, fed with pushes,
// tapped on its first row or a control, popped, deleted, and its deletions run.
// A crash, a sanitizer report or a Qt warning about a deleted object fails it.
#include "tests/app/AppTestSupport.h"
#include "tests/app/ListTouches.h"
#include "tests/support/FrameCuts.h"
#include "tests/support/FrameSpills.h"
#include "tests/support/HitTests.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/TestHelpers.h"

#include "Classes/Account/FeedbackScreen.h"
#include "Classes/Account/PersonalInfoScreen.h"
#include "Classes/Account/AccountTabScreen.h"
#include "Classes/Account/SavedHeadlinesScreen.h"
#include "Classes/Account/PositionScreen.h"
#include "Classes/Account/RedEnvelopeView.h"
#include "Classes/Alerts/MessageSettingsScreen.h"
#include "Classes/Alerts/AlertSettingsScreen.h"
#include "Classes/Alerts/EventMonitorScreen.h"
#include "Classes/Alerts/StockAlertScreen.h"
#include "Classes/Alerts/ThemeAlertScreen.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/NavigationStackScreen.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/BaseUI/BaseWebScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Core/Shell/WelcomeScreen.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Headlines/NativeArticleScreen.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Classes/Headlines/HeadlineSearchScreen.h"
#include "Classes/Headlines/ArticlePagerScreen.h"
#include "Classes/Headlines/HeadlinesTabScreen.h"
#include "Classes/Headlines/WatchListHeadlinesScreen.h"
#include "Classes/Market/SectorListScreen.h"
#include "Classes/Market/BlockMembersScreen.h"
#include "Classes/Market/MarketKeyListScreen.h"
#include "Classes/Market/GlobalMarketScreen.h"
#include "Classes/Market/HongKongMarketScreen.h"
#include "Classes/Market/UsMarketScreen.h"
#include "Classes/Market/AShareMarketScreen.h"
#include "Classes/Market/FiveMinuteGainersScreen.h"
#include "Classes/Market/GainersScreen.h"
#include "Classes/Market/IpoCalendarScreen.h"
#include "Classes/QuoteCharts/CandlestickChartView.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/QuoteCharts/FiveDayChartView.h"
#include "Classes/QuoteCharts/IntradayChartView.h"
#include "Classes/QuoteCharts/MarginChartView.h"
#include "Classes/QuoteCharts/MarginPopupView.h"
#include "Platform/UI/ScrollView.h"
#include "Classes/Research/AnalystRecord.h"
#include "Classes/Research/ResearchTabScreen.h"
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/ResearchSearchScreen.h"
#include "Classes/Research/LegacyAnalystScreen.h"
#include "Classes/Research/HotStockRecord.h"
#include "Classes/Research/LegacyHotStockScreen.h"
#include "Classes/Research/ReportDetailScreen.h"
#include "Classes/Research/LegacyJudgmentScreen.h"
#include "Classes/Research/StockJudgmentScreen.h"
#include "Classes/StockDetail/IndexScreen.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/WatchListNewsScreen.h"
#include "Classes/StockDetail/StockPagerScreen.h"
#include "Classes/StockDetail/StockTabSection.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Classes/StockDetail/F10FinancialsCell.h"
#include "Classes/StockDetail/F10Tab.h"
#include "Classes/StockDetail/TextReaderScreen.h"
#include "Classes/Themes/HeadlineInfluenceScreen.h"
#include "Classes/Themes/InfluenceColumnsView.h"
#include "Classes/Themes/ThemeScreen.h"
#include "Classes/Themes/ThemeEditScreen.h"
#include "Classes/Themes/ThemeSearchScreen.h"
#include "Classes/Themes/FollowedThemesScreen.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/Themes/EventArticleScreen.h"
#include "Classes/WatchList/LetterKeyboardView.h"
#include "Classes/WatchList/NumberPadView.h"
#include "Classes/WatchList/SearchBar.h"
#include "Classes/WatchList/WatchListTabScreen.h"
#include "Classes/WatchList/StockEditScreen.h"
#include "Classes/WatchList/StockSearchScreen.h"
#include "Classes/WatchList/StockListScreen.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Classes/WatchList/StockWebScreen.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PieChartView.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Web/WebView.h"
#include "Platform/UI/Window.h"
#include "tools/gateway/DocumentRoutes.h"
#include "tools/gateway/FavorStocks.h"
#include "tools/gateway/FavorThemes.h"
#include "tools/gateway/AnalystRoutes.h"
#include "tools/gateway/HeadlineRoutes.h"
#include "tools/gateway/MarketBlocks.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/WorldLists.h"

#include <QApplication>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

using qmtest::kAppWaitMs;

class ScreenLifecycleTest;

const QString kStock = QStringLiteral("SH600000");
const QString kStockName = QStringLiteral("青禾电气");
const QString kIndex = QStringLiteral("SH000001");
const QString kTheme = QStringLiteral("B$993002");
constexpr int kLongWatchList = 40;
const QStringList kThemes{QStringLiteral("B$993001"), QStringLiteral("B$993002"), QStringLiteral("B$993003")};

// Where a screen is shown: the tab shell and the welcome pages are the window's root; a
// tab root is the root of its navigation stack, as in the tab shell; every other screen
// is pushed over a plain root screen.
enum class Place { Window, Root, Pushed };

struct ScreenCase {
    const char *name;
    // The screen shows a web page (web views run the browser engine): these run in a
    // CTest case of their own (see CMakeLists.txt).
    bool web = false;
    Place place = Place::Pushed;
    // Makes the screen, after the case's data are in place.
    std::function<ui::ViewController *(ScreenLifecycleTest &)> make;
    // What the user does once it shows, before it counts as filled (types a search).
    std::function<void(ScreenLifecycleTest &, ui::ViewController *)> drive;
    // Whether its rows or chart are in; empty: a row of a list shows.
    std::function<bool(ui::ViewController *)> ready;
    // What to tap; empty: its first row on show.
    std::function<QWidget *(ui::ViewController *)> control;
    // What the user looks at once it is filled, each part checked whole (a crosshair held, a
    // chart or popup opened).
    std::function<void(ScreenLifecycleTest &, ui::ViewController *)> look;
};

// Every list and grid on show in `screen`'s view.
QList<QWidget *> shownLists(ui::ViewController *screen)
{
    QList<QWidget *> lists;
    if (!screen || !screen->isViewLoaded())
        return lists;
    for (QWidget *widget : screen->view()->findChildren<QWidget *>()) {
        if ((qobject_cast<ui::TableView *>(widget) || qobject_cast<ui::CollectionView *>(widget))
            && widget->isVisible())
            lists.append(widget);
    }
    return lists;
}

// The first row or item on show in `screen`: its lists in the order they were made,
// each one's rows in order. Null when none shows.
QWidget *firstRow(ui::ViewController *screen)
{
    for (QWidget *list : shownLists(screen)) {
        const QRect shown = QRect(QPoint(), list->size());
        if (auto *table = qobject_cast<ui::TableView *>(list)) {
            for (const ui::IndexPath &path : table->indexPathsForVisibleRows()) {
                ui::TableViewCell *cell = table->cellForRowAtIndexPath(path);
                if (cell && cell->isVisible() && cell->height() > 0
                    && shown.intersects(QRect(cell->mapTo(list, QPoint()), cell->size())))
                    return cell;
            }
        } else if (auto *grid = qobject_cast<ui::CollectionView *>(list)) {
            for (const ui::IndexPath &path : grid->indexPathsForVisibleItems()) {
                ui::CollectionViewCell *cell = grid->cellForItemAtIndexPath(path);
                if (cell && cell->isVisible() && cell->height() > 0
                    && shown.intersects(QRect(cell->mapTo(list, QPoint()), cell->size())))
                    return cell;
            }
        }
    }
    return nullptr;
}

// What the lists of `screen` hold, for a failure's message.
std::string describeLists(ui::ViewController *screen)
{
    if (!screen || !screen->isViewLoaded())
        return "no view";
    std::string text;
    for (QWidget *widget : screen->view()->findChildren<QWidget *>()) {
        if (auto *table = qobject_cast<ui::TableView *>(widget)) {
            text += QStringLiteral("table %1visible, %2 sections, %3 rows on show; ")
                        .arg(table->isVisible() ? "" : "not ")
                        .arg(table->numberOfSections())
                        .arg(table->indexPathsForVisibleRows().size())
                        .toStdString();
        } else if (auto *grid = qobject_cast<ui::CollectionView *>(widget)) {
            text += QStringLiteral("grid %1visible, %2 sections, %3 items on show; ")
                        .arg(grid->isVisible() ? "" : "not ")
                        .arg(grid->numberOfSections())
                        .arg(grid->indexPathsForVisibleItems().size())
                        .toStdString();
        }
    }
    return text.empty() ? "no lists" : text;
}

bool showsRows(ui::ViewController *screen)
{
    return firstRow(screen) != nullptr;
}

// What `check` finds in every window on show.
QStringList inWindowsOnShow(QStringList (*check)(QWidget *window))
{
    QStringList found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            found.append(check(window));
    }
    return found;
}

// The numbers drawn cut: a price, a change or a volume shrinks to its column, never loses digits.
QStringList numbersDrawnCut()
{
    return inWindowsOnShow([](QWidget *window) { return qmtest::elidedNumbers(window); });
}

// What frames cut that the phone shows whole, and characters without glyphs.
QStringList framesCut()
{
    return inWindowsOnShow([](QWidget *window) { return qmtest::framesCutWhatThePhoneShows(window); });
}

// What is drawn past a view that clips on the phone.
QStringList drawnPastClips()
{
    return inWindowsOnShow([](QWidget *window) { return qmtest::drawnPastWhatThePhoneClips(window); });
}

// Points inside controls on show that a press through the window would not take where the
// phone's hit test takes it.
QStringList touchesMissed()
{
    return inWindowsOnShow([](QWidget *window) { return qmtest::touchesMissingTheirControls(window); });
}

// The button of a segment bar with this title.
QWidget *segmentTitled(component::SegmentedBarView *bar, const QString &title)
{
    if (!bar)
        return nullptr;
    for (component::SegmentButton *button : bar->buttons()) {
        if (button->getTitle() == title)
            return button;
    }
    return nullptr;
}

bool minuteChartDrawn(quotecharts::ChartContainerView *chart)
{
    return chart && chart->intradayChartView() && !chart->intradayChartView()->drawing().priceLine.points.isEmpty();
}

QWidget *dailyCandles(quotecharts::ChartContainerView *chart)
{
    return chart ? segmentTitled(chart->segmentView(), QStringLiteral("日K")) : nullptr;
}

// The first text field in the screen's view.
QWidget *firstTextField(ui::ViewController *screen)
{
    const QList<ui::TextField *> fields = screen->view()->findChildren<ui::TextField *>();
    return fields.isEmpty() ? nullptr : fields.first();
}

// The button on the right of the screen's navigation bar.
QWidget *rightBarButton(ui::ViewController *screen)
{
    ui::BarButtonItem *item = screen->navigationItem()->rightBarButtonItem();
    return item ? item->customView() : nullptr;
}

template <class Screen>
Screen *as(ui::ViewController *screen)
{
    return qobject_cast<Screen *>(screen);
}

class ScreenLifecycleTest : public qmtest::WholeAppTest, public ::testing::WithParamInterface<ScreenCase> {
public:
    // For the cases' makers and drivers.
    using qmtest::WholeAppTest::gateway;
    using qmtest::WholeAppTest::tap;

    // Logged in with the gateway's usual five stocks and three themes followed, both
    // loaded (as the tab roots load them at launch), a message of each kind in the inbox.
    void SetUp() override
    {
        WholeAppTest::SetUp();
        if (HasFatalFailure())
            return;
        gateway().favorStocks().setSeed(gateway::FavorStocks::defaultSeed());
        gateway().favorThemes().setSeed(kThemes);
        core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
        for (const qint64 type : {core::models::AlertMessageRecord::kTypePrice, core::models::AlertMessageRecord::kTypeStrategy,
                                  core::models::AlertMessageRecord::kTypeAnnouncement, core::models::AlertMessageRecord::kTypeMessage})
            storeMessage(type);
        bool stocks = false;
        bool themes = false;
        const qmtest::ScopedSubscription stockLoad = watchlist::WatchListStore::shared().loadDataSource().subscribe(
            [&](const QList<core::models::WatchedStockRecord> &) { stocks = true; });
        const qmtest::ScopedSubscription themeLoad = themes::FollowedThemeStore::shared().loadDataSource().subscribe(
            [&](const QList<core::models::FollowedThemeRecord> &) { themes = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return stocks && themes; }, kAppWaitMs)) << "the stores did not load";
        stockLoad.dispose();
        themeLoad.dispose();
    }

    // A market-data message in the inbox.
    void storeMessage(qint64 type)
    {
        core::models::AlertMessageRecord message;
        message.name = kStockName;
        message.sCode = kStock;
        message.price = QStringLiteral("10.00");
        message.time = 1500000000;
        message.messageType = type;
        message.policyType = 1;
        message.hasRead = 0;
        if (type == core::models::AlertMessageRecord::kTypeAnnouncement)
            message.pdfUrl = gateway::documentAddress(gateway(), gateway::DocumentKind::Notice, kStock, 1);
        core::storage::DatabaseStore::shareManager().saveAlertMessage(message);
    }

    // The gateway's headlines of the first day, as the feed maps them.
    QList<headlines::HeadlineRecord> headlines()
    {
        return headlines::HeadlineRecord::mapHeadLines(gateway().headlines().days().value(0));
    }

    core::realtime::StockNewsRecord newsItem(const QString &address) const
    {
        core::realtime::StockNewsRecord item;
        item.title = QStringLiteral("青禾电气发布公告");
        item.context = address;
        return item;
    }

    // The screen's whole life, as the test's parameter describes it.
    void live(const ScreenCase &c);

    // Nothing on show cut by a frame or with its mark while the user looks at `what`; a
    // picture of it when pictures are wanted.
    void expectWhole(const QString &what)
    {
        const QStringList cut = numbersDrawnCut();
        EXPECT_TRUE(cut.isEmpty()) << "numbers drawn cut with " << what.toStdString() << ": "
                                   << cut.join("; ").toStdString();
        const QStringList framed = framesCut();
        EXPECT_TRUE(framed.isEmpty()) << "cut by frames with " << what.toStdString() << ":\n  "
                                      << framed.join("\n  ").toStdString();
        QString name = QStringLiteral("lifecycle_%1_%2")
                           .arg(QString::fromLatin1(GetParam().name), what)
                           .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]+")), QStringLiteral("_"));
        qmtest::saveScreenshot(window(), name);
    }

    // A finger pressed on `view` at `point` (its bounds) and held, moved a little as a held finger
    // does, through the window, until `raised` (its crosshair up); then `what` is checked whole
    // and the finger lifts.
    void holdAndLook(QWidget *view, const QPointF &point, const std::function<bool()> &raised, const QString &what)
    {
        ASSERT_NE(view, nullptr);
        bringIntoView(view);
        QWindow *handle = window()->windowHandle();
        const QPoint at = inWindow(view, point).toPoint();
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        QTest::mouseMove(handle, at + QPoint(2, 0), 16);
        ASSERT_TRUE(QTest::qWaitFor(raised, kAppWaitMs)) << "no crosshair raised for " << what.toStdString();
        flushEvents();
        expectWhole(what);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at + QPoint(2, 0), 16);
        flushEvents();
    }

    // The margin popup that the stock's title opens, on both of its pages, then closed.
    void lookAtMarginPopup(stockdetail::StockScreen *stock)
    {
        tap(stock->navigationItem()->titleView());
        quotecharts::MarginPopupView *popup = nullptr;
        const auto headlined = [&](int page) {
            popup = stock->marginDetailView();
            return popup && popup->isVisible() && popup->page(page)->titleLabel()->text().contains(QStringLiteral("增长"));
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return headlined(0) && headlined(1); }, kAppWaitMs))
            << "the margin popup never showed its headlines";
        flushEvents();
        expectWhole(QStringLiteral("the margin popup"));
        ui::ScrollView *pages = popup->contentScrollView();
        const QRectF frame = pages->bounds();
        drag(inWindow(pages, QPointF(frame.width() * 0.8, frame.height() / 2)),
             inWindow(pages, QPointF(frame.width() * 0.1, frame.height() / 2)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pages->contentOffset().x() == frame.width(); }, kAppWaitMs))
            << "the popup did not page to its lending chart";
        flushEvents();
        expectWhole(QStringLiteral("the margin popup lending page"));
        tap(popup->closeButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, kAppWaitMs));
    }

    // The crosshair held on each chart of a quote screen's container: the intraday, the
    // five-day (and its scales) and the daily candles.
    void lookAtCharts(quotecharts::ChartContainerView *charts)
    {
        ASSERT_NE(charts, nullptr);
        const auto held = [charts] { return charts->showCursor(); };
        quotecharts::IntradayChartView *intraday = charts->intradayChartView();
        holdAndLook(intraday, QPointF(intraday->width() * 0.6, intraday->height() * 0.4), held,
                    QStringLiteral("the intraday crosshair held"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !charts->showCursor(); }, kAppWaitMs));

        tap(segmentTitled(charts->segmentView(), QStringLiteral("五日")));
        quotecharts::FiveDayChartView *fiveDay = charts->fiveDayChartView();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return fiveDay->isVisible() && !fiveDay->drawing().volumeTexts.isEmpty()
                && fiveDay->labelWithTag(quotecharts::FiveDayChartView::kVolumeLabelTag)->text() != QStringLiteral("--");
        }, kAppWaitMs)) << "the five-day chart never drew";
        flushEvents();
        expectWhole(QStringLiteral("the five-day chart"));
        const QRectF minutes = fiveDay->MinuteRect();
        holdAndLook(fiveDay, QPointF(minutes.right() - 5, minutes.center().y()), held,
                    QStringLiteral("the five-day crosshair held"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !charts->showCursor(); }, kAppWaitMs));

        tap(dailyCandles(charts));
        quotecharts::CandlestickChartView *candles = charts->candlestickChartView();
        ASSERT_TRUE(QTest::qWaitFor([&] { return candles->isVisible() && !candles->series().rows().isEmpty(); }, kAppWaitMs))
            << "the candles never drew";
        flushEvents();
        holdAndLook(candles, candles->clientRect.center(), held, QStringLiteral("the candle crosshair held"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !charts->showCursor(); }, kAppWaitMs));
    }

private:
    ui::NavigationController *open(ui::ViewController *screen, Place place)
    {
        if (place != Place::Pushed) {
            if (!_window)
                _window = std::make_unique<ui::Window>();
            auto *stack = place == Place::Root ? new core::baseui::NavigationStackScreen(screen) : nullptr;
            _window->setRootViewController(stack ? stack : screen);
            _window->makeKeyAndVisible();
            return stack;
        }
        ui::NavigationController *stack = show(new ui::ViewController());
        stack->pushViewController(screen, false);
        return stack;
    }

    // Whatever the taps presented goes, then every screen above the root.
    void close(ui::NavigationController *stack, Place place)
    {
        for (ui::AlertController *alert : ui::AlertController::visibleAlerts())
            alert->dismissViewControllerAnimated(false);
        const QList<ui::ViewController *> presented = _window->presentedViewControllers();
        if (!presented.isEmpty())
            presented.first()->dismissViewControllerAnimated(false);
        flushEvents();
        if (place != Place::Pushed) {
            // A tab root goes with its stack, when the shell goes.
            _window->setRootViewController(new ui::ViewController());
        } else if (stack) {
            stack->popToRootViewControllerAnimated(false);
        }
    }
};

void ScreenLifecycleTest::live(const ScreenCase &c)
{
    QPointer<ui::ViewController> screen = c.make(*this);
    ASSERT_TRUE(screen) << "no screen made";
    const QPointer<ui::NavigationController> stack = open(screen, c.place);
    flushEvents();
    ASSERT_TRUE(screen) << "the screen went as it opened";
    if (c.drive)
        c.drive(*this, screen);
    const auto filled = [&] { return screen && (c.ready ? c.ready(screen) : showsRows(screen)); };
    ASSERT_TRUE(QTest::qWaitFor(filled, kAppWaitMs)) << "its rows or chart never showed: " << describeLists(screen);

    letPushesFlow();
    ASSERT_TRUE(screen) << "a push took the screen away";
    const QStringList cut = numbersDrawnCut();
    EXPECT_TRUE(cut.isEmpty()) << "numbers drawn cut on the screen: " << cut.join("; ").toStdString();
    const QStringList framed = framesCut();
    EXPECT_TRUE(framed.isEmpty()) << "cut by frames on the screen:\n  " << framed.join("\n  ").toStdString();
    const QStringList spilled = drawnPastClips();
    EXPECT_TRUE(spilled.isEmpty()) << "drawn past views that clip on the screen:\n  " << spilled.join("\n  ").toStdString();
    const QStringList missed = touchesMissed();
    EXPECT_TRUE(missed.isEmpty()) << "touches that miss their controls on the screen:\n  " << missed.join("\n  ").toStdString();
    if (c.look) {
        c.look(*this, screen);
        ASSERT_TRUE(screen) << "the screen went while it was looked at";
    }
    // The wheel moves each list over whatever it holds, and a pinned header's taps stay with
    // the header, whatever rows lie under it.
    const QStringList unmoved = qmtest::wheelsNotMovingTheirLists(screen->view());
    EXPECT_TRUE(unmoved.isEmpty()) << "lists the wheel did not move on the screen:\n  " << unmoved.join("\n  ").toStdString();
    const QStringList throughHeaders = qmtest::pinnedHeaderTapsReachingRows(screen->view(), [this] {
        waitForIdleNetwork();
        letPushesFlow(0);
        flushEvents();
    });
    EXPECT_TRUE(throughHeaders.isEmpty()) << "taps on pinned headers that reached what lies under them:\n  "
                                          << throughHeaders.join("\n  ").toStdString();
    ASSERT_TRUE(screen) << "the screen went while its lists were checked";
    QWidget *target = c.control ? c.control(screen) : firstRow(screen);
    ASSERT_NE(target, nullptr) << "nothing to tap";
    ASSERT_TRUE(target->isVisible());
    bringIntoView(target);
    tap(target);
    flushEvents();
    // Whatever the tap opened starts its requests and takes pushes too.
    letPushesFlow(2);
    const QStringList cutAfterTap = numbersDrawnCut();
    EXPECT_TRUE(cutAfterTap.isEmpty()) << "numbers drawn cut on what the tap opened: "
                                       << cutAfterTap.join("; ").toStdString();
    const QStringList framedAfterTap = framesCut();
    EXPECT_TRUE(framedAfterTap.isEmpty()) << "cut by frames on what the tap opened:\n  "
                                          << framedAfterTap.join("\n  ").toStdString();
    const QStringList spilledAfterTap = drawnPastClips();
    EXPECT_TRUE(spilledAfterTap.isEmpty()) << "drawn past views that clip on what the tap opened:\n  "
                                           << spilledAfterTap.join("\n  ").toStdString();
    const QStringList missedAfterTap = touchesMissed();
    EXPECT_TRUE(missedAfterTap.isEmpty()) << "touches that miss their controls on what the tap opened:\n  "
                                          << missedAfterTap.join("\n  ").toStdString();

    close(stack, c.place);
    flushEvents();
    EXPECT_TRUE(screen.isNull()) << "the screen outlived its place on the stack";
    // The window and everything left in it go too.
    _window.reset();
    flushEvents();
    letPushesFlow(1);
    if (!c.web) {
        EXPECT_FALSE(ui::WebView::isEngineLoaded()) << "a screen of this case showed a web page: mark it web";
    }
}

const core::baseui::ScreenFactory &factory()
{
    return core::baseui::ScreenFactory::shared();
}

// The screens, by what opens them.
const QList<ScreenCase> &allCases()
{
    static const QList<ScreenCase> cases = [] {
        QList<ScreenCase> c;
        const auto pushed = [&c](const char *name, auto make) {
            ScreenCase screen;
            screen.name = name;
            screen.make = make;
            c.append(screen);
            return &c.last();
        };
        const auto root = [&](const char *name, core::baseui::ScreenFactory::TabRoot tab) {
            ScreenCase *screen = pushed(name, [tab](ScreenLifecycleTest &) { return factory().makeTabRoot(tab); });
            screen->place = Place::Root;
            return screen;
        };

        // The tab roots.
        {
            ScreenCase *s = root("HeadlinesTab", core::baseui::ScreenFactory::TabRoot::HeadLines);
            // A card opens the article pager, a web page; the search button does not.
            s->control = rightBarButton;
        }
        {
            // Forty stocks followed, more than the screen holds: the sort bar stays pinned over rows.
            ScreenCase *s = root("WatchListTab", core::baseui::ScreenFactory::TabRoot::Portfolio);
            s->make = [](ScreenLifecycleTest &t) {
                t.gateway().favorStocks().setCodes(t.gateway().market().stockCodes(kLongWatchList));
                return factory().makeTabRoot(core::baseui::ScreenFactory::TabRoot::Portfolio);
            };
            s->ready = [](ui::ViewController *screen) {
                watchlist::StockListScreen *page = as<watchlist::WatchListTabScreen>(screen)->portfolioScreen();
                return page && page->rows().size() == kLongWatchList && showsRows(page);
            };
        }
        root("ResearchTab", core::baseui::ScreenFactory::TabRoot::Analyst);
        root("MarketTab", core::baseui::ScreenFactory::TabRoot::Market);
        root("MineTab", core::baseui::ScreenFactory::TabRoot::Mine);
        {
            ScreenCase *s = pushed("TabShell", [](ScreenLifecycleTest &) { return new core::shell::TabShellScreen(); });
            s->place = Place::Window;
            s->control = [](ui::ViewController *screen) -> QWidget * {
                // The watch-list tab's item.
                return as<core::shell::TabShellScreen>(screen)->tabBar();
            };
            s->ready = [](ui::ViewController *screen) {
                auto *tabs = as<core::shell::TabShellScreen>(screen);
                auto *stack = tabs ? qobject_cast<ui::NavigationController *>(tabs->selectedViewController()) : nullptr;
                return stack && showsRows(stack->topViewController());
            };
        }
        {
            ScreenCase *s = pushed("WelcomePages", [](ScreenLifecycleTest &) { return new core::shell::WelcomeScreen(); });
            s->place = Place::Window;
            s->ready = [](ui::ViewController *screen) { return screen->isViewLoaded() && screen->view()->isVisible(); };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<core::shell::WelcomeScreen>(screen)->contentScrollView();
            };
        }

        // The roles of the screen factory.
        {
            ScreenCase *s = pushed("Login", [](ScreenLifecycleTest &) { return factory().makeLoginScreen().screen; });
            s->ready = [](ui::ViewController *screen) { return firstTextField(screen) != nullptr; };
            s->control = firstTextField;
        }
        pushed("MessageCenter", [](ScreenLifecycleTest &) { return factory().makeMessageCenter(); });
        pushed("PriceMessages", [](ScreenLifecycleTest &) {
            return factory().makeAlertMessageList(int(core::models::AlertMessageRecord::kTypePrice));
        });
        pushed("StrategyMessages", [](ScreenLifecycleTest &) {
            return factory().makeAlertMessageList(int(core::models::AlertMessageRecord::kTypeStrategy));
        });
        pushed("AnnouncementMessages", [](ScreenLifecycleTest &) {
            return factory().makeAlertMessageList(int(core::models::AlertMessageRecord::kTypeAnnouncement));
        })->web = true; // a row opens the announcement
        pushed("OtherMessages", [](ScreenLifecycleTest &) {
            return factory().makeAlertMessageList(int(core::models::AlertMessageRecord::kTypeMessage));
        });
        {
            ScreenCase *s = pushed("StockScreen", [](ScreenLifecycleTest &) {
                return factory().makeStockDetail(kStockName, kStock);
            });
            s->ready = [](ui::ViewController *screen) {
                return minuteChartDrawn(as<stockdetail::StockScreen>(screen)->chartContainerView());
            };
            s->control = [](ui::ViewController *screen) {
                return dailyCandles(as<stockdetail::StockScreen>(screen)->chartContainerView());
            };
            // Each chart's crosshair; the title opens the margin popup, both of its pages looked at.
            s->look = [](ScreenLifecycleTest &t, ui::ViewController *screen) {
                auto *stock = as<stockdetail::StockScreen>(screen);
                t.lookAtCharts(stock->chartContainerView());
                t.lookAtMarginPopup(stock);
            };
        }
        {
            // The F10 tab's financial statements; the tap brings the cash-flow captions into view.
            ScreenCase *s = pushed("StockF10Financials", [](ScreenLifecycleTest &) {
                return factory().makeStockDetail(kStockName, kStock);
            });

            const auto caption = [](ui::ViewController *screen) -> QWidget * {
                for (auto *cell : screen->view()->findChildren<stockdetail::F10FinancialsCell *>()) {
                    for (auto *label : cell->findChildren<ui::Label *>()) {
                        if (cell->isVisible() && label->text().startsWith(QStringLiteral("现金及现金等价物")))
                            return label;
                    }
                }
                return nullptr;
            };
            s->ready = [caption](ui::ViewController *screen) {
                // Once the screen shows, the F10 tab's statements page; they lie below the chart,
                // and the table makes their row once it is in view.
                if (!minuteChartDrawn(as<stockdetail::StockScreen>(screen)->chartContainerView()))
                    return false;
                stockdetail::StockTabSection *tabs = as<stockdetail::StockScreen>(screen)->tabSection();
                if (tabs->selectedIndex() != 4) {
                    tabs->selectTab(4);
                    tabs->f10Tab().upDataTableView(2);
                }
                ui::TableView *table = as<stockdetail::StockScreen>(screen)->tableView();
                table->setContentOffset(table->maximumContentOffset());
                return caption(screen) != nullptr;
            };
            s->control = caption;
        }
        {
            // The red envelope's popup over a screen; the tap gives it up.
            ScreenCase *s = pushed("RedEnvelope", [](ScreenLifecycleTest &) { return new ui::ViewController(); });
            s->drive = [](ScreenLifecycleTest &, ui::ViewController *screen) {
                auto *popup = new account::RedEnvelopeView();
                screen->view()->addSubview(popup);
                popup->setFrame(screen->view()->bounds());
            };
            s->ready = [](ui::ViewController *screen) {
                const auto popups = screen->view()->findChildren<account::RedEnvelopeView *>();
                return !popups.isEmpty() && popups.first()->isVisible();
            };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return screen->view()->findChildren<account::RedEnvelopeView *>().first()->abandonButton();
            };
        }
        {
            ScreenCase *s = pushed("EventMonitor", [](ScreenLifecycleTest &) {
                return factory().makeStockDetail(kStockName, kStock);
            });
            s->ready = [](ui::ViewController *screen) {
                auto *stock = as<stockdetail::StockScreen>(screen);
                auto *monitor = qobject_cast<alerts::EventMonitorScreen *>(stock->tabSection()->eventMonitorScreen());
                return monitor && !stock->isRefreshPending() && monitor->hasList(0)
                    && stock->tableView()->numberOfRowsInSection(0) > 1;
            };
            s->look = [](ScreenLifecycleTest &t, ui::ViewController *screen) {
                auto *stock = as<stockdetail::StockScreen>(screen);
                auto *monitor = qobject_cast<alerts::EventMonitorScreen *>(stock->tabSection()->eventMonitorScreen());
                themes::InfluenceColumnsView *columns = monitor->powerColumnarView();
                ASSERT_NE(columns, nullptr);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !columns->dataSource().isEmpty(); }, kAppWaitMs));
                t.holdAndLook(columns, columns->getPowerRect().center(), [columns] { return columns->showCursor(); },
                              QStringLiteral("the monitor's influence columns crosshair held"));
            };
            // Another medium of the monitor's bar.
            s->control = [](ui::ViewController *screen) -> QWidget * {
                auto *stock = as<stockdetail::StockScreen>(screen);
                auto *monitor = qobject_cast<alerts::EventMonitorScreen *>(stock->tabSection()->eventMonitorScreen());
                const QList<component::SegmentButton *> media = monitor->segmentView()->buttons();
                return media.size() < 2 ? nullptr : media.at(1);
            };
        }
        {
            ScreenCase *s = pushed("StockPager", [](ScreenLifecycleTest &) {
                // As the watch list opens it: its entries, at the second.
                QVariantList entries;
                for (const core::models::WatchedStockRecord &entry : watchlist::WatchListStore::shared().dataSource())
                    entries.append(QVariant::fromValue(entry));
                return factory().makeStockPager(entries, 1, core::baseui::StockModelType::WatchedStocks);
            });
            s->ready = [](ui::ViewController *screen) {
                stockdetail::StockScreen *page = as<stockdetail::StockPagerScreen>(screen)->currentStockScreen();
                return page && minuteChartDrawn(page->chartContainerView());
            };
            s->control = [](ui::ViewController *screen) {
                return dailyCandles(as<stockdetail::StockPagerScreen>(screen)->currentStockScreen()->chartContainerView());
            };
        }
        {
            ScreenCase *s = pushed("IndexScreen", [](ScreenLifecycleTest &) {
                return factory().makeIndexDetail(QStringLiteral("上证指数"), kIndex);
            });
            s->ready = [](ui::ViewController *screen) {
                return minuteChartDrawn(as<stockdetail::IndexScreen>(screen)->chartContainerView());
            };
            s->control = [](ui::ViewController *screen) {
                return dailyCandles(as<stockdetail::IndexScreen>(screen)->chartContainerView());
            };
            s->look = [](ScreenLifecycleTest &t, ui::ViewController *screen) {
                t.lookAtCharts(as<stockdetail::IndexScreen>(screen)->chartContainerView());
            };
        }
        pushed("StockSearch", [](ScreenLifecycleTest &) { return factory().makeStockSearch(); })->drive =
            [](ScreenLifecycleTest &t, ui::ViewController *screen) {
                watchlist::NumberPadView *pad = as<watchlist::StockSearchScreen>(screen)->numberPadView();
                ASSERT_NE(pad, nullptr);
                for (const char *digit : {"6", "0", "0"})
                    t.tap(pad->digitKey(QString::fromLatin1(digit)));
            };
        {
            // The letter keyboard, from the number pad's "ABC".
            ScreenCase *s = pushed("StockSearchLetters", [](ScreenLifecycleTest &) { return factory().makeStockSearch(); });
            s->drive = [](ScreenLifecycleTest &t, ui::ViewController *screen) {
                watchlist::NumberPadView *pad = as<watchlist::StockSearchScreen>(screen)->numberPadView();
                ASSERT_NE(pad, nullptr);
                t.tap(pad->keyWithTag(watchlist::NumberPadView::kLettersTag));
            };
            s->ready = [](ui::ViewController *screen) {
                watchlist::LetterKeyboardView *letters = as<watchlist::StockSearchScreen>(screen)->abcKeyBoard();
                return letters && letters->isVisible();
            };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<watchlist::StockSearchScreen>(screen)->abcKeyBoard()->shiftButton();
            };
        }
        pushed("ThemeSearch", [](ScreenLifecycleTest &) { return factory().makeThemeSearch(); });
        pushed("ThemeList", [](ScreenLifecycleTest &) { return factory().makeThemePage(); });
        {
            ScreenCase *s = pushed("ThemeScreen", [](ScreenLifecycleTest &) {
                return factory().makeThemeDetail(QStringLiteral("光伏"), kTheme);
            });
            // The chart fills the first screen; the theme's stocks are below it.
            s->ready = [](ui::ViewController *screen) {
                auto *theme = as<themes::ThemeScreen>(screen);
                return theme->tableView()->numberOfRowsInSection(0) > 0 && !theme->capitalDataSource().isEmpty();
            };
            s->look = [](ScreenLifecycleTest &t, ui::ViewController *screen) {
                themes::ThemeChartView *chart = as<themes::ThemeScreen>(screen)->powerLineView();
                t.holdAndLook(chart, chart->layout().rClientRect().center(), [chart] { return chart->cursorIsShow(); },
                              QStringLiteral("the theme chart crosshair held"));
            };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                ui::TableView *table = as<themes::ThemeScreen>(screen)->tableView();
                table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableView::ScrollPosition::Middle, false);
                return table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
            };
        }
        {
            ScreenCase *s = pushed("HeadlineInfluence", [](ScreenLifecycleTest &t) {
                core::baseui::ScreenFactory::HeadlinePower power;
                const headlines::HeadlineRecord headline = t.headlines().value(0);
                power.newsId = headline._id;
                power.headlineTitle = headline.title;
                power.effectSum = 0.5;
                power.powerType = core::baseui::HeadlinePowerType::WebWideInfluence;
                power.title = QStringLiteral("全网影响力");
                return factory().makeHeadlinePower(power);
            });
            s->ready = [](ui::ViewController *screen) {
                return !as<themes::HeadlineInfluenceScreen>(screen)->sliceDataSource().isEmpty();
            };
            // The other page of the influence: the sources' pie.
            s->control = [](ui::ViewController *screen) -> QWidget * {
                component::SegmentedBarView *pages = as<themes::HeadlineInfluenceScreen>(screen)->segmentView();
                return pages && pages->buttons().size() > 1 ? pages->buttons().at(1) : nullptr;
            };
        }
        pushed("HeadlineThemes", [](ScreenLifecycleTest &t) {
            core::baseui::ScreenFactory::HeadlinePower power;
            const headlines::HeadlineRecord headline = t.headlines().value(0);
            power.newsId = headline._id;
            power.powerType = core::baseui::HeadlinePowerType::RelatedThemes;
            for (const QString &code : kThemes)
                power.dataSource.append(t.gateway().favorThemes().themeOf(code));
            power.title = QStringLiteral("相关题材");
            return factory().makeHeadlinePower(power);
        });
        pushed("HeadlineStocks", [](ScreenLifecycleTest &t) {
            core::baseui::ScreenFactory::HeadlinePower power;
            const headlines::HeadlineRecord headline = t.headlines().value(0);
            power.newsId = headline._id;
            power.powerType = core::baseui::HeadlinePowerType::RelatedStocks;
            for (const QString &code : {kStock, QStringLiteral("SZ000001")}) {
                const gateway::Security *security = t.gateway().market().find(code);
                power.dataSource.append(QJsonObject{{"sCode", code}, {"sName", security->name}});
            }
            power.title = QStringLiteral("相关个股");
            return factory().makeHeadlinePower(power);
        });

        // The watch list's pages.
        pushed("WatchListEdit", [](ScreenLifecycleTest &) { return new watchlist::StockEditScreen(); });
        pushed("WatchListHeadlines", [](ScreenLifecycleTest &) { return new headlines::WatchListHeadlinesScreen(); });
        pushed("WatchListNews", [](ScreenLifecycleTest &) { return new stockdetail::WatchListNewsScreen(); })->web = true;
        {
            ScreenCase *s = pushed("StockWebPage", [](ScreenLifecycleTest &) {
                auto *page = new watchlist::StockWebScreen();
                page->setStockCode(kStock);
                return page;
            });
            s->web = true;
            s->ready = [](ui::ViewController *screen) { return screen->isViewLoaded() && screen->view()->isVisible(); };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<core::baseui::BaseWebScreen>(screen)->webView();
            };
        }
        pushed("ThemeEdit", [](ScreenLifecycleTest &) { return new themes::ThemeEditScreen(); });

        // Headlines.
        {
            ScreenCase *s = pushed("HeadlineSearch", [](ScreenLifecycleTest &) { return new headlines::HeadlineSearchScreen(); });
            s->web = true; // a row opens the article
            s->drive = [](ScreenLifecycleTest &, ui::ViewController *screen) {
                ui::TextField *field = as<headlines::HeadlineSearchScreen>(screen)->searchBar()->searchTextField();
                field->becomeFirstResponder();
                field->insertText(QStringLiteral("芯片"));
                field->pressReturn();
            };
        }
        {
            ScreenCase *s = pushed("ArticlePager", [](ScreenLifecycleTest &t) {
                auto *pager = new headlines::ArticlePagerScreen();
                pager->arrNewsModels = t.headlines().mid(0, 3);
                pager->curIndex = 1;
                pager->strNewsId = pager->arrNewsModels.value(1)._id;
                return pager;
            });
            s->web = true;
            s->ready = [](ui::ViewController *screen) { return !as<headlines::ArticlePagerScreen>(screen)->pageViews().isEmpty(); };
            s->control = [](ui::ViewController *screen) -> QWidget * { return as<headlines::ArticlePagerScreen>(screen)->shareBtn(); };
        }
        {
            ScreenCase *s = pushed("Article", [](ScreenLifecycleTest &t) {
                auto *article = new headlines::NativeArticleScreen();
                article->newsModel = t.headlines().value(0);
                return article;
            });
            s->ready = [](ui::ViewController *screen) {
                return !as<headlines::NativeArticleScreen>(screen)->titleLabel()->text().isEmpty();
            };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<headlines::NativeArticleScreen>(screen)->contentLabel();
            };
        }

        // The readers.
        {
            ScreenCase *s = pushed("PdfReader", [](ScreenLifecycleTest &t) {
                auto *reader = new stockdetail::DocumentReaderScreen();
                const QString address = gateway::documentAddress(t.gateway(), gateway::DocumentKind::Report, kStock, 1);
                reader->loadRequestWithUrl(address);
                reader->setTitle(QStringLiteral("研报"));
                reader->setKeyWordStr(kStockName);
                reader->setModel(t.newsItem(address));
                reader->setIndexTag(1);
                return reader;
            });
            // Not web: a PDF is shown without the browser engine.
            s->ready = [](ui::ViewController *screen) {
                return as<stockdetail::DocumentReaderScreen>(screen)->keywordCount().has_value();
            };
            s->control = rightBarButton; // share
        }
        {
            ScreenCase *s = pushed("TextReader", [](ScreenLifecycleTest &t) {
                auto *reader = new stockdetail::TextReaderScreen();
                const QString address = gateway::textFileAddress(t.gateway(), gateway::TextFileKind::Gzip, kStock, 1);
                reader->setLoadUrl(address);
                reader->setNewsModel(t.newsItem(address));
                return reader;
            });
            s->web = true;
            s->ready = [](ui::ViewController *screen) { return !as<stockdetail::TextReaderScreen>(screen)->pageHtml().isNull(); };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<stockdetail::TextReaderScreen>(screen)->webView();
            };
        }
        {
            ScreenCase *s = pushed("WebReader", [](ScreenLifecycleTest &t) {
                auto *reader = new core::baseui::BaseWebScreen();
                reader->loadRequestWithUrl(gateway::documentAddress(t.gateway(), gateway::DocumentKind::Page, kStock, 1));
                return reader;
            });
            s->web = true;
            s->ready = [](ui::ViewController *screen) { return screen->isViewLoaded() && screen->view()->isVisible(); };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<core::baseui::BaseWebScreen>(screen)->webView();
            };
        }
        {
            ScreenCase *s = pushed("ThemeEventPage", [](ScreenLifecycleTest &) {
                auto *page = new themes::EventArticleScreen();
                page->setThemeId(kTheme);
                return page;
            });
            s->web = true;
            s->ready = [](ui::ViewController *screen) { return screen->isViewLoaded() && screen->view()->isVisible(); };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<core::baseui::BaseWebScreen>(screen)->webView();
            };
        }

        // The market tab's pages and lists.
        pushed("MarketPage", [](ScreenLifecycleTest &) { return new market::AShareMarketScreen(); });
        pushed("HongKongPage", [](ScreenLifecycleTest &) { return new market::HongKongMarketScreen(); });
        pushed("UsPage", [](ScreenLifecycleTest &) { return new market::UsMarketScreen(); });
        pushed("WorldPage", [](ScreenLifecycleTest &) { return new market::GlobalMarketScreen(); });
        pushed("Rankings", [](ScreenLifecycleTest &) { return new market::GainersScreen(); });
        pushed("FiveMinuteRankings", [](ScreenLifecycleTest &) { return new market::FiveMinuteGainersScreen(); });
        pushed("IndustrySectors", [](ScreenLifecycleTest &) {
            auto *list = new market::SectorListScreen();
            list->setSectorType(1);
            return list;
        });
        pushed("ConceptSectors", [](ScreenLifecycleTest &) {
            auto *list = new market::SectorListScreen();
            list->setSectorType(2);
            return list;
        });
        pushed("BlockComponents", [](ScreenLifecycleTest &) {
            const gateway::Sector *sector = gateway::MarketBlocks::findSector(kTheme);
            auto *list = new market::BlockMembersScreen();
            list->setBlockName(sector ? sector->name : QString());
            list->setTitle(sector ? sector->name : QString());
            return list;
        });
        pushed("HongKongBlock", [](ScreenLifecycleTest &t) {
            // The lists as the Hong Kong page stores them before it opens one.
            core::storage::SettingsStore::updateGlobalMarketInfo(t.gateway().worldLists().lists(QStringLiteral("HK")).toVariantMap(),
                                                      core::storage::SettingsStore::kGlobalMarketOtherKey);
            auto *list = new market::MarketKeyListScreen();
            list->setKey(QStringLiteral("HSI"));
            return list;
        });
        pushed("IpoCalendar", [](ScreenLifecycleTest &) { return new market::IpoCalendarScreen(); });

        // Research.
        pushed("Analysts", [](ScreenLifecycleTest &) { return new research::LegacyAnalystScreen(); });
        pushed("AnalystDetail", [](ScreenLifecycleTest &) {
            auto analyst = std::make_shared<research::AnalystRecord>();
            analyst->_id = QStringLiteral("a001");
            analyst->name = QStringLiteral("黄明琪");
            auto *page = new research::AnalystScreen();
            page->setAnalystModel(analyst);
            return page;
        });
        pushed("AnalystSearch", [](ScreenLifecycleTest &) { return new research::ResearchSearchScreen(); })->drive =
            [](ScreenLifecycleTest &, ui::ViewController *screen) {
                auto *search = as<research::ResearchSearchScreen>(screen);
                search->searchText()->insertText(QStringLiteral("王"));
                // The search waits a second after the last edit; here it runs at once.
                search->searchTimer()->start(0);
            };
        pushed("HotStocks", [](ScreenLifecycleTest &) { return new research::LegacyHotStockScreen(); });
        pushed("HotStockReports", [](ScreenLifecycleTest &t) {
            auto *read = new research::LegacyJudgmentScreen();
            research::HotStockRecord hot;
            hot._id = t.gateway().analysts().hotStocks().value(0).id;
            read->setHotModel(hot);
            return read;
        });
        {
            ScreenCase *s = pushed("Report", [](ScreenLifecycleTest &t) {
                auto *page = new research::ReportDetailScreen();
                page->setQmxReportId(t.gateway().analysts().reports().value(0).id);
                return page;
            });
            s->ready = [](ui::ViewController *screen) {
                return !as<research::ReportDetailScreen>(screen)->titleLabel()->text().isEmpty();
            };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<research::ReportDetailScreen>(screen)->titleLabel();
            };
        }
        pushed("StockJudgment", [](ScreenLifecycleTest &) {
            auto *page = new research::StockJudgmentScreen();
            page->setCode(kStock);
            return page;
        });

        // The account's pages.
        pushed("PersonalInformation", [](ScreenLifecycleTest &) { return new account::PersonalInfoScreen(); });
        pushed("SavedHeadlines", [](ScreenLifecycleTest &) { return new account::SavedHeadlinesScreen(); })->web = true;
        {
            ScreenCase *s = pushed("Position", [](ScreenLifecycleTest &) { return new account::PositionScreen(); });
            s->ready = [](ui::ViewController *screen) { return screen->isViewLoaded() && screen->view()->isVisible(); };
            s->control = [](ui::ViewController *screen) -> QWidget * { return screen->view(); };
        }
        {
            ScreenCase *s = pushed("Feedback", [](ScreenLifecycleTest &) { return new account::FeedbackScreen(); });
            s->ready = [](ui::ViewController *screen) { return firstTextField(screen) != nullptr; };
            s->control = firstTextField;
        }

        // The alert settings.
        pushed("AlertMessageSettings", [](ScreenLifecycleTest &) { return new alerts::MessageSettingsScreen(); });
        {
            // Its grouped table holds no rows; "保存" has nothing to save.
            ScreenCase *s = pushed("AlertSettings", [](ScreenLifecycleTest &) { return new alerts::AlertSettingsScreen(); });
            s->ready = [](ui::ViewController *screen) { return screen->isViewLoaded() && screen->view()->isVisible(); };
            s->control = rightBarButton;
        }
        pushed("StockAlert", [](ScreenLifecycleTest &) { return new alerts::StockAlertScreen(); });
        pushed("ThemeAlert", [](ScreenLifecycleTest &) { return new alerts::ThemeAlertScreen(); });
        return c;
    }();
    return cases;
}

QList<ScreenCase> casesShowingWebPages(bool web)
{
    QList<ScreenCase> picked;
    for (const ScreenCase &c : allCases()) {
        if (c.web == web)
            picked.append(c);
    }
    return picked;
}

void PrintTo(const ScreenCase &c, std::ostream *out)
{
    *out << c.name;
}

std::string caseName(const ::testing::TestParamInfo<ScreenCase> &info)
{
    return info.param.name;
}

TEST_P(ScreenLifecycleTest, OpensFillsTakesATapAndGoes)
{
    live(GetParam());
}

// Screens without web pages; those with them need the browser engine, whose own
// library trips AddressSanitizer's new/delete size check.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLifecycleTest, ::testing::ValuesIn(casesShowingWebPages(false)), caseName);
INSTANTIATE_TEST_SUITE_P(WebScreens, ScreenLifecycleTest, ::testing::ValuesIn(casesShowingWebPages(true)), caseName);

} // namespace
