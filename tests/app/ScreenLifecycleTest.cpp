// Every screen the app can show lives a whole life over the gateway: opened on a
// navigation stack in a shown window (a tab root as the root of its stack, every
// other screen pushed over a root), filled with its rows or chart, fed with pushes,
// tapped on its first row or a control, popped, deleted, and its deletions run.
// A crash, a sanitizer report or a Qt warning about a deleted object fails it.
#include "tests/app/AppTestSupport.h"

#include "Classes/Account/FeedbackScreen.h"
#include "Classes/Account/PersonalInfoScreen.h"
#include "Classes/Account/AccountTabScreen.h"
#include "Classes/Account/SavedHeadlinesScreen.h"
#include "Classes/Account/PositionScreen.h"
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
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/QuoteCharts/IntradayChartView.h"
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
#include "Classes/StockDetail/TextReaderScreen.h"
#include "Classes/Themes/HeadlineInfluenceScreen.h"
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

#include <QJsonArray>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

using qmtest::kAppWaitMs;

class ScreenLifecycleTest;

const QString kStock = QStringLiteral("SH600000");
const QString kStockName = QStringLiteral("浦发银行");
const QString kIndex = QStringLiteral("SH000001");
const QString kTheme = QStringLiteral("B$993002");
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

// The button of a segment bar with this title.
QWidget *segmentTitled(QVNSegmentView *bar, const QString &title)
{
    if (!bar)
        return nullptr;
    for (QVNSegmentButton *button : bar->arrButtons()) {
        if (button->getTitle() == title)
            return button;
    }
    return nullptr;
}

bool minuteChartDrawn(QVNAllLineView *chart)
{
    return chart && chart->mLineView() && !chart->mLineView()->drawing().priceLine.points.isEmpty();
}

QWidget *dailyCandles(QVNAllLineView *chart)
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
        gateway().favorStocks().setSeed(gw::FavorStocks::defaultSeed());
        gateway().favorThemes().setSeed(kThemes);
        CustomUserDefault::setLoginToken(gateway().issueLoginToken());
        for (const qint64 type : {QVNAlertMessageModel::kTypePrice, QVNAlertMessageModel::kTypeStrategy,
                                  QVNAlertMessageModel::kTypeAnnouncement, QVNAlertMessageModel::kTypeMessage})
            storeMessage(type);
        bool stocks = false;
        bool themes = false;
        const rx::Disposable stockLoad = QVNPortifolioViewModel::shareViewmodel().loadDataSource().subscribe(
            [&](const QList<QVNUserPortifolioModel> &) { stocks = true; });
        const rx::Disposable themeLoad = QVNThemeViewModel::shareViewmodel().loadDataSource().subscribe(
            [&](const QList<QVNPortifolioThemeModel> &) { themes = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return stocks && themes; }, kAppWaitMs)) << "the stores did not load";
        stockLoad.dispose();
        themeLoad.dispose();
    }

    // A market-data message in the inbox.
    void storeMessage(qint64 type)
    {
        QVNAlertMessageModel message;
        message.name = kStockName;
        message.sCode = kStock;
        message.price = QStringLiteral("10.00");
        message.time = 1500000000;
        message.messageType = type;
        message.policyType = 1;
        message.hasRead = 0;
        if (type == QVNAlertMessageModel::kTypeAnnouncement)
            message.pdfUrl = gw::documentAddress(gateway(), gw::DocumentKind::Notice, kStock, 1);
        SqlManager::shareManager().saveAlertMessage(message);
    }

    // The gateway's headlines of the first day, as the feed maps them.
    QList<QVNHeadLineNewsModel> headlines()
    {
        return QVNHeadLineNewsModel::mapHeadLines(gateway().headlines().days().value(0));
    }

    QVNGatewayStockNewsModel newsItem(const QString &address) const
    {
        QVNGatewayStockNewsModel item;
        item.title = QStringLiteral("浦发银行发布公告");
        item.context = address;
        return item;
    }

    // The screen's whole life, as the test's parameter describes it.
    void live(const ScreenCase &c);

private:
    ui::NavigationController *open(ui::ViewController *screen, Place place)
    {
        if (place != Place::Pushed) {
            if (!_window)
                _window = std::make_unique<ui::Window>();
            auto *stack = place == Place::Root ? new QVNBaseNavigationController(screen) : nullptr;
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
    QWidget *target = c.control ? c.control(screen) : firstRow(screen);
    ASSERT_NE(target, nullptr) << "nothing to tap";
    ASSERT_TRUE(target->isVisible());
    bringIntoView(target);
    tap(target);
    flushEvents();
    // Whatever the tap opened starts its requests and takes pushes too.
    letPushesFlow(2);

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

const ScreenFactory &factory()
{
    return ScreenFactory::shared();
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
        const auto root = [&](const char *name, ScreenFactory::TabRoot tab) {
            ScreenCase *screen = pushed(name, [tab](ScreenLifecycleTest &) { return factory().makeTabRoot(tab); });
            screen->place = Place::Root;
            return screen;
        };

        // The tab roots.
        {
            ScreenCase *s = root("HeadlinesTab", ScreenFactory::TabRoot::HeadLines);
            // A card opens the article pager, a web page; the search button does not.
            s->control = rightBarButton;
        }
        root("WatchListTab", ScreenFactory::TabRoot::Portifolio)->ready = [](ui::ViewController *screen) {
            QVNPortifolioVC *page = as<QVNPortifolioBackVC>(screen)->portifolioVC();
            return page && !page->rows().isEmpty() && showsRows(page);
        };
        root("ResearchTab", ScreenFactory::TabRoot::Analyst);
        root("MarketTab", ScreenFactory::TabRoot::Market);
        root("MineTab", ScreenFactory::TabRoot::Mine);
        {
            ScreenCase *s = pushed("TabShell", [](ScreenLifecycleTest &) { return new MainTabBarController(); });
            s->place = Place::Window;
            s->control = [](ui::ViewController *screen) -> QWidget * {
                // The watch-list tab's item.
                return as<MainTabBarController>(screen)->tabBar();
            };
            s->ready = [](ui::ViewController *screen) {
                auto *tabs = as<MainTabBarController>(screen);
                auto *stack = tabs ? qobject_cast<ui::NavigationController *>(tabs->selectedViewController()) : nullptr;
                return stack && showsRows(stack->topViewController());
            };
        }
        {
            ScreenCase *s = pushed("WelcomePages", [](ScreenLifecycleTest &) { return new QVNStartViewController(); });
            s->place = Place::Window;
            s->ready = [](ui::ViewController *screen) { return screen->isViewLoaded() && screen->view()->isVisible(); };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<QVNStartViewController>(screen)->contentScrollView();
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
            return factory().makeAlertMessageList(int(QVNAlertMessageModel::kTypePrice));
        });
        pushed("StrategyMessages", [](ScreenLifecycleTest &) {
            return factory().makeAlertMessageList(int(QVNAlertMessageModel::kTypeStrategy));
        });
        pushed("AnnouncementMessages", [](ScreenLifecycleTest &) {
            return factory().makeAlertMessageList(int(QVNAlertMessageModel::kTypeAnnouncement));
        })->web = true; // a row opens the announcement
        pushed("OtherMessages", [](ScreenLifecycleTest &) {
            return factory().makeAlertMessageList(int(QVNAlertMessageModel::kTypeMessage));
        });
        {
            ScreenCase *s = pushed("StockScreen", [](ScreenLifecycleTest &) {
                return factory().makeStockDetail(kStockName, kStock);
            });
            s->ready = [](ui::ViewController *screen) {
                return minuteChartDrawn(as<QVNStockDetailViewController>(screen)->allLineView());
            };
            s->control = [](ui::ViewController *screen) {
                return dailyCandles(as<QVNStockDetailViewController>(screen)->allLineView());
            };
        }
        {
            ScreenCase *s = pushed("EventMonitor", [](ScreenLifecycleTest &) {
                return factory().makeStockDetail(kStockName, kStock);
            });
            s->ready = [](ui::ViewController *screen) {
                auto *stock = as<QVNStockDetailViewController>(screen);
                auto *monitor = qobject_cast<QVNDynamicMonitorVC *>(stock->tabSection()->dynamicMonitorVC());
                return monitor && !stock->isRefreshPending() && monitor->hasList(0)
                    && stock->tableView()->numberOfRowsInSection(0) > 1;
            };
            // Another medium of the monitor's bar.
            s->control = [](ui::ViewController *screen) -> QWidget * {
                auto *stock = as<QVNStockDetailViewController>(screen);
                auto *monitor = qobject_cast<QVNDynamicMonitorVC *>(stock->tabSection()->dynamicMonitorVC());
                const QList<QVNSegmentButton *> media = monitor->segmentView()->arrButtons();
                return media.size() < 2 ? nullptr : media.at(1);
            };
        }
        {
            ScreenCase *s = pushed("StockPager", [](ScreenLifecycleTest &) {
                // As the watch list opens it: its entries, at the second.
                QVariantList entries;
                for (const QVNUserPortifolioModel &entry : QVNPortifolioViewModel::shareViewmodel().dataSource())
                    entries.append(QVariant::fromValue(entry));
                return factory().makeStockPager(entries, 1, 0);
            });
            s->ready = [](ui::ViewController *screen) {
                QVNStockDetailViewController *page = as<QVNScrollStocksDetailVC>(screen)->currentStockDetailVC();
                return page && minuteChartDrawn(page->allLineView());
            };
            s->control = [](ui::ViewController *screen) {
                return dailyCandles(as<QVNScrollStocksDetailVC>(screen)->currentStockDetailVC()->allLineView());
            };
        }
        {
            ScreenCase *s = pushed("IndexScreen", [](ScreenLifecycleTest &) {
                return factory().makeIndexDetail(QStringLiteral("上证指数"), kIndex);
            });
            s->ready = [](ui::ViewController *screen) {
                return minuteChartDrawn(as<QVNIndexDetailVC>(screen)->allLineView());
            };
            s->control = [](ui::ViewController *screen) {
                return dailyCandles(as<QVNIndexDetailVC>(screen)->allLineView());
            };
        }
        pushed("StockSearch", [](ScreenLifecycleTest &) { return factory().makeStockSearch(); })->drive =
            [](ScreenLifecycleTest &t, ui::ViewController *screen) {
                CustomNumberPadView *pad = as<QVNPortifolioSearchVC>(screen)->numberPadView();
                ASSERT_NE(pad, nullptr);
                for (const char *digit : {"6", "0", "0"})
                    t.tap(pad->digitKey(QString::fromLatin1(digit)));
            };
        pushed("ThemeSearch", [](ScreenLifecycleTest &) { return factory().makeThemeSearch(); });
        pushed("ThemeList", [](ScreenLifecycleTest &) { return factory().makeThemePage(); });
        {
            ScreenCase *s = pushed("ThemeScreen", [](ScreenLifecycleTest &) {
                return factory().makeThemeDetail(QStringLiteral("光伏"), kTheme);
            });
            // The chart fills the first screen; the theme's stocks are below it.
            s->ready = [](ui::ViewController *screen) {
                auto *theme = as<QVNThemeDetailVC>(screen);
                return theme->tableView()->numberOfRowsInSection(0) > 0 && !theme->capitalDataSource().isEmpty();
            };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                ui::TableView *table = as<QVNThemeDetailVC>(screen)->tableView();
                table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableView::ScrollPosition::Middle, false);
                return table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
            };
        }
        {
            ScreenCase *s = pushed("HeadlineInfluence", [](ScreenLifecycleTest &t) {
                ScreenFactory::HeadlinePower power;
                const QVNHeadLineNewsModel headline = t.headlines().value(0);
                power.newsId = headline._id;
                power.headlineTitle = headline.title;
                power.effectSum = 0.5;
                power.powerType = 0;
                power.title = QStringLiteral("全网影响力");
                return factory().makeHeadlinePower(power);
            });
            s->ready = [](ui::ViewController *screen) {
                return !as<QVNHeadLinePowerVC>(screen)->sliceDataSource().isEmpty();
            };
            // The other page of the influence: the sources' pie.
            s->control = [](ui::ViewController *screen) -> QWidget * {
                QVNSegmentView *pages = as<QVNHeadLinePowerVC>(screen)->segmentView();
                return pages && pages->arrButtons().size() > 1 ? pages->arrButtons().at(1) : nullptr;
            };
        }
        pushed("HeadlineThemes", [](ScreenLifecycleTest &t) {
            ScreenFactory::HeadlinePower power;
            const QVNHeadLineNewsModel headline = t.headlines().value(0);
            power.newsId = headline._id;
            power.powerType = 1;
            for (const QString &code : kThemes)
                power.dataSource.append(t.gateway().favorThemes().themeOf(code));
            power.title = QStringLiteral("相关题材");
            return factory().makeHeadlinePower(power);
        });
        pushed("HeadlineStocks", [](ScreenLifecycleTest &t) {
            ScreenFactory::HeadlinePower power;
            const QVNHeadLineNewsModel headline = t.headlines().value(0);
            power.newsId = headline._id;
            power.powerType = 2;
            for (const QString &code : {kStock, QStringLiteral("SZ000001")}) {
                const gw::Security *security = t.gateway().market().find(code);
                power.dataSource.append(QJsonObject{{"sCode", code}, {"sName", security->name}});
            }
            power.title = QStringLiteral("相关个股");
            return factory().makeHeadlinePower(power);
        });

        // The watch list's pages.
        pushed("WatchListEdit", [](ScreenLifecycleTest &) { return new QVNPortifolioEditVC(); });
        pushed("WatchListHeadlines", [](ScreenLifecycleTest &) { return new QVNPortifolioHeadLineVC(); });
        pushed("WatchListNews", [](ScreenLifecycleTest &) { return new QVNPortifolioNewsVC(); })->web = true;
        {
            ScreenCase *s = pushed("StockWebPage", [](ScreenLifecycleTest &) {
                auto *page = new QVNPortifolioWebVC();
                page->setStockCode(kStock);
                return page;
            });
            s->web = true;
            s->ready = [](ui::ViewController *screen) { return screen->isViewLoaded() && screen->view()->isVisible(); };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<QVNBaseWebViewController>(screen)->webView();
            };
        }
        pushed("ThemeEdit", [](ScreenLifecycleTest &) { return new QVNThemeEditVC(); });

        // Headlines.
        {
            ScreenCase *s = pushed("HeadlineSearch", [](ScreenLifecycleTest &) { return new QVNHeadLineSearchVC(); });
            s->web = true; // a row opens the article
            s->drive = [](ScreenLifecycleTest &, ui::ViewController *screen) {
                ui::TextField *field = as<QVNHeadLineSearchVC>(screen)->searchBar()->searchTextField();
                field->becomeFirstResponder();
                field->insertText(QStringLiteral("芯片"));
                field->pressReturn();
            };
        }
        {
            ScreenCase *s = pushed("ArticlePager", [](ScreenLifecycleTest &t) {
                auto *pager = new QVNHeadLineWebVC();
                pager->arrNewsModels = t.headlines().mid(0, 3);
                pager->curIndex = 1;
                pager->strNewsId = pager->arrNewsModels.value(1)._id;
                return pager;
            });
            s->web = true;
            s->ready = [](ui::ViewController *screen) { return !as<QVNHeadLineWebVC>(screen)->pageViews().isEmpty(); };
            s->control = [](ui::ViewController *screen) -> QWidget * { return as<QVNHeadLineWebVC>(screen)->shareBtn(); };
        }
        {
            ScreenCase *s = pushed("Article", [](ScreenLifecycleTest &t) {
                auto *article = new QVNHeadLineNewsContentVC();
                article->newsModel = t.headlines().value(0);
                return article;
            });
            s->ready = [](ui::ViewController *screen) {
                return !as<QVNHeadLineNewsContentVC>(screen)->titleLabel()->text().isEmpty();
            };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<QVNHeadLineNewsContentVC>(screen)->contentLabel();
            };
        }

        // The readers.
        {
            ScreenCase *s = pushed("PdfReader", [](ScreenLifecycleTest &t) {
                auto *reader = new QVNPdfReaderViewController();
                const QString address = gw::documentAddress(t.gateway(), gw::DocumentKind::Report, kStock, 1);
                reader->loadRequestWithUrl(address);
                reader->setTitle(QStringLiteral("研报"));
                reader->setKeyWordStr(kStockName);
                reader->setModel(t.newsItem(address));
                reader->setIndexTage(1);
                return reader;
            });
            s->web = true;
            s->ready = [](ui::ViewController *screen) {
                return as<QVNPdfReaderViewController>(screen)->keywordCount().has_value();
            };
            s->control = rightBarButton; // share
        }
        {
            ScreenCase *s = pushed("TextReader", [](ScreenLifecycleTest &t) {
                auto *reader = new QVNTxtFileReaderVC();
                const QString address = gw::textFileAddress(t.gateway(), gw::TextFileKind::Gzip, kStock, 1);
                reader->setLoadUrl(address);
                reader->setNewsModel(t.newsItem(address));
                return reader;
            });
            s->web = true;
            s->ready = [](ui::ViewController *screen) { return !as<QVNTxtFileReaderVC>(screen)->pageHtml().isNull(); };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<QVNTxtFileReaderVC>(screen)->webView();
            };
        }
        {
            ScreenCase *s = pushed("WebReader", [](ScreenLifecycleTest &t) {
                auto *reader = new QVNBaseWebViewController();
                reader->loadRequestWithUrl(gw::documentAddress(t.gateway(), gw::DocumentKind::Page, kStock, 1));
                return reader;
            });
            s->web = true;
            s->ready = [](ui::ViewController *screen) { return screen->isViewLoaded() && screen->view()->isVisible(); };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<QVNBaseWebViewController>(screen)->webView();
            };
        }
        {
            ScreenCase *s = pushed("ThemeEventPage", [](ScreenLifecycleTest &) {
                auto *page = new QVNThemeWebVC();
                page->setThemeId(kTheme);
                return page;
            });
            s->web = true;
            s->ready = [](ui::ViewController *screen) { return screen->isViewLoaded() && screen->view()->isVisible(); };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<QVNBaseWebViewController>(screen)->webView();
            };
        }

        // The market tab's pages and lists.
        pushed("MarketPage", [](ScreenLifecycleTest &) { return new QVNMarketViewController(); });
        pushed("HongKongPage", [](ScreenLifecycleTest &) { return new QVNMarketHKVC(); });
        pushed("UsPage", [](ScreenLifecycleTest &) { return new QVNMarketUSVC(); });
        pushed("WorldPage", [](ScreenLifecycleTest &) { return new QVNMarketGlobalVC(); });
        pushed("Rankings", [](ScreenLifecycleTest &) { return new QVNMoreZhangFuVC(); });
        pushed("FiveMinuteRankings", [](ScreenLifecycleTest &) { return new QVNMore5MinZhangFuVC(); });
        pushed("IndustrySectors", [](ScreenLifecycleTest &) {
            auto *list = new QVNBanKuaiViewController();
            list->setBanKuaiType(1);
            return list;
        });
        pushed("ConceptSectors", [](ScreenLifecycleTest &) {
            auto *list = new QVNBanKuaiViewController();
            list->setBanKuaiType(2);
            return list;
        });
        pushed("BlockComponents", [](ScreenLifecycleTest &) {
            const gw::Sector *sector = gw::MarketBlocks::findSector(kTheme);
            auto *list = new QVNBlockComponentVC();
            list->setBlockName(sector ? sector->name : QString());
            list->setTitle(sector ? sector->name : QString());
            return list;
        });
        pushed("HongKongBlock", [](ScreenLifecycleTest &t) {
            // The lists as the Hong Kong page stores them before it opens one.
            CustomUserDefault::updateGlobalMarketInfo(t.gateway().worldLists().lists(QStringLiteral("HK")).toVariantMap(),
                                                      CustomUserDefault::kGlobalMarketOtherKey);
            auto *list = new QVNGlobalMarketBlockVC();
            list->setKey(QStringLiteral("HSI"));
            return list;
        });
        pushed("IpoCalendar", [](ScreenLifecycleTest &) { return new QVNNewStockCalendarVC(); });

        // Research.
        pushed("Analysts", [](ScreenLifecycleTest &) { return new QVNAnalystViewController(); });
        pushed("AnalystDetail", [](ScreenLifecycleTest &) {
            auto analyst = std::make_shared<QVNAnalyst2Model>();
            analyst->_id = QStringLiteral("a001");
            analyst->name = QStringLiteral("张明远");
            auto *page = new QVNAnalystDetailViewController();
            page->setAnalystModel(analyst);
            return page;
        });
        pushed("AnalystSearch", [](ScreenLifecycleTest &) { return new QVNAnalystSearchController(); })->drive =
            [](ScreenLifecycleTest &, ui::ViewController *screen) {
                auto *search = as<QVNAnalystSearchController>(screen);
                search->searchText()->insertText(QStringLiteral("张"));
                // The search waits a second after the last edit; here it runs at once.
                search->searchTimer()->start(0);
            };
        pushed("HotStocks", [](ScreenLifecycleTest &) { return new QVNHotStockViewController(); });
        pushed("HotStockReports", [](ScreenLifecycleTest &t) {
            auto *read = new QVNReadViewController();
            QVNHotStockModel hot;
            hot._id = t.gateway().analysts().hotStocks().value(0).id;
            read->setHotModel(hot);
            return read;
        });
        {
            ScreenCase *s = pushed("Report", [](ScreenLifecycleTest &t) {
                auto *page = new QVNQmxReporController();
                page->setQmxReportId(t.gateway().analysts().reports().value(0).id);
                return page;
            });
            s->ready = [](ui::ViewController *screen) {
                return !as<QVNQmxReporController>(screen)->titleLabel()->text().isEmpty();
            };
            s->control = [](ui::ViewController *screen) -> QWidget * {
                return as<QVNQmxReporController>(screen)->titleLabel();
            };
        }
        pushed("StockJudgment", [](ScreenLifecycleTest &) {
            auto *page = new QVNStockJudgmentVC();
            page->setCode(kStock);
            return page;
        });

        // The account's pages.
        pushed("PersonalInformation", [](ScreenLifecycleTest &) { return new QVNMineUserInfoVC(); });
        pushed("SavedHeadlines", [](ScreenLifecycleTest &) { return new QVNMyFavoriesVC(); })->web = true;
        {
            ScreenCase *s = pushed("Position", [](ScreenLifecycleTest &) { return new QVNPositionVC(); });
            s->ready = [](ui::ViewController *screen) { return screen->isViewLoaded() && screen->view()->isVisible(); };
            s->control = [](ui::ViewController *screen) -> QWidget * { return screen->view(); };
        }
        {
            ScreenCase *s = pushed("Feedback", [](ScreenLifecycleTest &) { return new QVNFeedBackVC(); });
            s->ready = [](ui::ViewController *screen) { return firstTextField(screen) != nullptr; };
            s->control = firstTextField;
        }

        // The alert settings.
        pushed("AlertMessageSettings", [](ScreenLifecycleTest &) { return new QVNAlertMessageSettingVC(); });
        {
            // Its grouped table holds no rows; "保存" has nothing to save.
            ScreenCase *s = pushed("AlertSettings", [](ScreenLifecycleTest &) { return new QVNAlertSettingVC(); });
            s->ready = [](ui::ViewController *screen) { return screen->isViewLoaded() && screen->view()->isVisible(); };
            s->control = rightBarButton;
        }
        pushed("StockAlert", [](ScreenLifecycleTest &) { return new QVNTallowmereVC(); });
        pushed("ThemeAlert", [](ScreenLifecycleTest &) { return new QVNThemeAlertVC(); });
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
