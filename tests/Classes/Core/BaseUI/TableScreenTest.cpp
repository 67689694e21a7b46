// The base list screen in a real tab shell: its table, the market-data connection's
// notices (reload on view only, stop refreshing everywhere, nothing once gone), and the
// pull-to-refresh paging rule against the gateway's paged list.
#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/Core/BaseUI/LoadingCell.h"
#include "Classes/Core/BaseUI/NavigationStackScreen.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/TabBarController.h"
#include "ScreenTest.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Taps.h"

#include <QJsonArray>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

using baseui_test::ScreenTest;

constexpr int kWaitMs = 10000;
constexpr int kPageSize = 15;
const QString kConnected = QString::fromLatin1(core::realtime::MarketDataStore::kNotificationWebSocketConnected);
const QString kFailed = QString::fromLatin1(core::realtime::MarketDataStore::kNotificationWebSocketFailed);

class NameCell : public core::baseui::BaseListCell {
public:
    explicit NameCell(const QString &identifier)
        : core::baseui::BaseListCell(identifier)
    {
        setBackgroundColor(Qt::black);
        createSubviews();
    }
    void createSubviews() override
    {
        name = createLabelWithFont(ui::Font::systemFontOfSize(15), Qt::white, Qt::AlignLeft);
        name->setFrame(15, 0, 300, 44);
    }
    void configureCell(const QVariant &model) override { name->setText(model.toMap().value("name").toString()); }

    ui::Label *name = nullptr;
};

// A paged list of analysts, as the research lists page: rows come from the gateway by
// page, a first page replaces the rows, later ones are appended.
class AnalystList : public core::baseui::BaseListScreen {
public:
    int loads = 0;

    void loadDataSource() override
    {
        ++loads;
        const int requested = page();
        _request.set(core::network::HttpClient::shareRequest()
                         .getWithMethod(QStringLiteral("analysts"), {{QStringLiteral("page"), requested}},
                                        core::network::HttpClient::RequestTypeAnalyst)
                         .subscribe(
                             [this, requested](const QJsonObject &reply) {
                                 const QVariantList rows = reply.value("payload").toArray().toVariantList();
                                 if (requested == 1)
                                     setDataSource(rows);
                                 else
                                     dataSource().append(rows);
                                 setPage(requested + 1);
                                 tableView()->reloadData();
                                 endRefresh();
                                 hideLoadingView();
                             },
                             [this](const reactive::Error &) {
                                 endRefresh();
                                 hideLoadingView();
                             }));
    }

    int numberOfRowsInSection(ui::TableView *, int) override { return int(dataSource().size()); }
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath) override
    {
        auto *cell = static_cast<NameCell *>(table->dequeueReusableCell(QStringLiteral("name")));
        if (!cell)
            cell = new NameCell(QStringLiteral("name"));
        cell->configureCell(dataSource().value(indexPath.row));
        return cell;
    }

protected:
    void viewDidLoad() override
    {
        core::baseui::BaseListScreen::viewDidLoad();
        setTitle(QStringLiteral("研究员"));
        addHeaderRefreshView();
        addFootRefreshView();
    }

private:
    reactive::SerialDisposable _request;
};

// A list that only counts its reloads.
class CountingList : public core::baseui::BaseListScreen {
public:
    int loads = 0;
    void loadDataSource() override { ++loads; }

protected:
    void viewDidLoad() override
    {
        core::baseui::BaseListScreen::viewDidLoad();
        addHeaderRefreshView();
    }
};

void post(const QString &name)
{
    foundation::NotificationCenter::defaultCenter().post(name);
}

class TableScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        gateway().route("GET", QStringLiteral("/analyst/analysts"), [](const gateway::Request &request) {
            const int page = request.queryValue(QStringLiteral("page")).toInt();
            QJsonArray rows;
            for (int i = 1; i <= kPageSize; ++i)
                rows.append(QJsonObject{{"name", QStringLiteral("分析师 %1-%2").arg(page).arg(i)}});
            return gateway::Reply::envelope(rows);
        });
        first = new CountingList();
        second = new CountingList();
        tabs = new ui::TabBarController();
        tabs->setViewControllers({new core::baseui::NavigationStackScreen(first), new core::baseui::NavigationStackScreen(second)});
        window().setRootViewController(tabs);
        tabs->setSelectedIndex(0);
        second->view(); // loaded, as a tab that was shown before
        settle();
    }

    // The page numbers that the gateway was asked for, in order.
    QList<int> requestedPages()
    {
        QList<int> pages;
        for (const auto &request : gateway().requests()) {
            if (request.path == QLatin1String("/analyst/analysts"))
                pages.append(request.queryValue(QStringLiteral("page")).toInt());
        }
        return pages;
    }

    QPointer<CountingList> first;
    QPointer<CountingList> second;
    QPointer<ui::TabBarController> tabs;
};

} // namespace

TEST_F(TableScreenTest, BaseListIsABlackTableBelowTheTopWithOneEmptySection)
{
    auto *list = new core::baseui::BaseListScreen();
    auto *navigation = qobject_cast<ui::NavigationController *>(tabs->selectedViewController());
    navigation->pushViewController(list, false);
    settle();
    ui::TableView *table = list->tableView();
    EXPECT_EQ(table->parentWidget(), list->view());
    EXPECT_EQ(table->dataSource(), list);
    EXPECT_EQ(table->delegate(), list);
    EXPECT_EQ(table->style(), ui::TableView::Style::Plain);
    EXPECT_EQ(table->separatorStyle(), ui::TableView::SeparatorStyle::None);
    EXPECT_EQ(table->backgroundColor(), QColor(0, 0, 0));
    list->view()->layoutIfNeeded();
    EXPECT_EQ(table->frame(), QRectF(0, 40, list->width(), list->height() - 40));
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(list->page(), 1);
    EXPECT_TRUE(list->dataSource().isEmpty());
    list->endRefresh(); // no refresh controls: harmless

    // Grouped screens choose their style before the table is made.
    auto *grouped = new core::baseui::BaseListScreen();
    grouped->setTableViewStyle(core::baseui::BaseListScreen::kTableViewStyleGrouped);
    navigation->pushViewController(grouped, false);
    settle();
    EXPECT_EQ(grouped->tableView()->style(), ui::TableView::Style::Grouped);
}

TEST_F(TableScreenTest, ConnectionReloadsOnlyTheListOnView)
{
    post(kConnected);
    EXPECT_EQ(first->loads, 1);
    EXPECT_EQ(second->loads, 0);

    tabs->setSelectedIndex(1);
    post(kConnected);
    EXPECT_EQ(first->loads, 1);
    EXPECT_EQ(second->loads, 1);

    // A list pushed over the tab's root is the one on view.
    auto *pushed = new CountingList();
    qobject_cast<ui::NavigationController *>(tabs->selectedViewController())->pushViewController(pushed, false);
    settle();
    post(kConnected);
    EXPECT_EQ(pushed->loads, 1);
    EXPECT_EQ(second->loads, 1);

    // So is a list presented over the tab.
    auto *presented = new CountingList();
    pushed->presentViewController(new core::baseui::NavigationStackScreen(presented), false);
    settle();
    post(kConnected);
    EXPECT_EQ(presented->loads, 1);
    EXPECT_EQ(pushed->loads, 1);
}

TEST_F(TableScreenTest, FailureStopsRefreshingOnEveryList)
{
    for (CountingList *list : {first.data(), second.data()}) {
        list->tableView()->refreshHeader()->beginRefreshing();
        list->showLoadingView();
    }
    settle();
    ASSERT_TRUE(second->tableView()->refreshHeader()->isRefreshing());
    qmtest::saveScreenshot(&window(), "baseui_list_refreshing_with_loading_view");

    post(kFailed);
    for (CountingList *list : {first.data(), second.data()}) {
        EXPECT_FALSE(list->tableView()->refreshHeader()->isRefreshing());
        EXPECT_EQ(list->loadingView(), nullptr);
    }
    EXPECT_EQ(first->loads, 1) << "the pull-down that was begun asked once";
}

TEST_F(TableScreenTest, NoticesAfterAListIsGoneReachNothing)
{
    auto *navigation = qobject_cast<ui::NavigationController *>(tabs->selectedViewController());
    QPointer<CountingList> gone = new CountingList();
    navigation->pushViewController(gone, false);
    settle();
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        flushDeletes();
        return gone.isNull();
    }));

    post(kFailed);
    post(kConnected);
    EXPECT_EQ(first->loads, 1) << "the remaining list still answers";
}

TEST_F(TableScreenTest, PullDownAsksForPageOneAndPullUpForTheNextPage)
{
    auto *list = new AnalystList();
    auto *navigation = qobject_cast<ui::NavigationController *>(tabs->selectedViewController());
    navigation->pushViewController(list, false);
    settle();
    list->loadDataSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->dataSource().size() == kPageSize; }, kWaitMs));
    EXPECT_EQ(list->page(), 2);
    ui::TableView *table = list->tableView();
    const QPoint middle(int(table->width() / 2), int(table->height() / 2));

    // Dragging past the end asks for the next page, twice.
    for (int pages = 2; pages <= 3; ++pages) {
        table->setContentOffset(table->maximumContentOffset());
        qmtest::Finger(table).press(middle);
        for (int step = 1; step <= 10; ++step)
            qmtest::Finger(table).move(middle - QPoint(0, 20 * step));
        qmtest::Finger(table).release(middle - QPoint(0, 200));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->dataSource().size() == pages * kPageSize; }, kWaitMs));
        EXPECT_FALSE(table->refreshFooter()->isRefreshing());
    }
    EXPECT_EQ(list->page(), 4);
    EXPECT_EQ(dynamic_cast<NameCell *>(table->visibleCells().last())->name->text().left(6), QStringLiteral("分析师 3-"));

    // Pulling down from page 3 asks for page 1 again and replaces the rows.
    table->setContentOffset(table->minimumContentOffset());
    qmtest::Finger(table).press(middle);
    for (int step = 1; step <= 10; ++step)
        qmtest::Finger(table).move(middle + QPoint(0, 15 * step));
    qmtest::Finger(table).release(middle + QPoint(0, 150));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->dataSource().size() == kPageSize; }, kWaitMs));
    EXPECT_FALSE(table->refreshHeader()->isRefreshing());
    EXPECT_EQ(list->page(), 2);
    EXPECT_EQ(requestedPages(), (QList<int>{1, 2, 3, 1}));
    settle();
    qmtest::saveScreenshot(&window(), "baseui_paged_analyst_list");
}

TEST_F(TableScreenTest, RealConnectionReloadsTheListOnViewAndAFailureStopsIt)
{
    ui::Application::sharedApplication().setState(ui::Application::State::Active);
    core::storage::SettingsStore::setValue(gateway().issueAccessToken(), core::storage::SettingsStore::kGatewayAccessTokenKey);
    core::realtime::MarketDataStore::shareManager();
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->loads == 1; }, kWaitMs));
    EXPECT_EQ(second->loads, 0);

    // A gateway host where nobody listens: the connection fails.
    core::realtime::MarketDataStore::resetShareManager();
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QByteArray deadHost = QByteArrayLiteral("127.0.0.1:") + QByteArray::number(closed.serverPort());
    closed.close();
    qputenv("QUILLMERE_GATEWAY_HOST", deadHost);
    second->tableView()->refreshHeader()->beginRefreshing();
    core::realtime::MarketDataStore::shareManager();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !second->tableView()->refreshHeader()->isRefreshing(); }, kWaitMs));

    core::realtime::MarketDataStore::resetShareManager();
    qunsetenv("QUILLMERE_GATEWAY_HOST");
    ui::Application::sharedApplication().setState(ui::Application::State::Inactive);
}

TEST(BaseCellsAndViews, FactoriesAndPlaceholders)
{
    core::baseui::BaseListCell plain(QStringLiteral("plain"));
    EXPECT_TRUE(plain.findChildren<ui::Label *>().isEmpty()) << "no subviews until a subclass builds them";
    ui::Label *cellLabel = plain.createLabelWithFont(ui::Font::systemFontOfSize(12), Qt::red, Qt::AlignRight);
    EXPECT_EQ(cellLabel->parentWidget(), &plain);
    EXPECT_TRUE(cellLabel->text().isEmpty());

    core::baseui::BaseView view(QRectF(10, 20, 100, 50), nullptr);
    ui::Label *viewLabel = view.createLabelWithFont(ui::Font::systemFontOfSize(12), Qt::red, Qt::AlignLeft);
    EXPECT_EQ(viewLabel->parentWidget(), &view);
    EXPECT_EQ(viewLabel->text(), QStringLiteral("--"));

    core::baseui::LoadingCell loading(QStringLiteral("loading"));
    loading.setFrame(0, 0, 375, 80);
    loading.layoutIfNeeded();
    EXPECT_EQ(loading.backgroundColor(), QColor(255, 255, 255));
    EXPECT_EQ(loading.loadingLabel()->text(), QStringLiteral("数据载入中..."));
    EXPECT_EQ(loading.loadingLabel()->parentWidget(), &loading);
    EXPECT_EQ(loading.loadingLabel()->frame().top(), 30);
    EXPECT_DOUBLE_EQ(loading.loadingLabel()->frame().center().x(), 187.5);
    loading.setCellText(QStringLiteral("该条目为空"));
    loading.layoutIfNeeded();
    EXPECT_EQ(loading.loadingLabel()->text(), QStringLiteral("该条目为空"));
    EXPECT_DOUBLE_EQ(loading.loadingLabel()->frame().center().x(), 187.5);
}
