// The message list against the gateway: rows of each category, the row button's
// screens, the reader's cookie on another host, and a push arriving while on view.
#include "Classes/Alerts/MessageBubbleView.h"
#include "Classes/Alerts/MessageListCell.h"
#include "Classes/Alerts/MessageListScreen.h"
#include "Classes/Alerts/MessageSettingsScreen.h"
#include "Classes/Core/BaseUI/BaseWebScreen.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Services/PushService.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Web/WebView.h"
#include "tests/Classes/Alerts/AlertsTestSupport.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/ViewTestAccess.h"
#include "tools/gateway/AlertRoutes.h"
#include "tools/gateway/DocumentRoutes.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/Security.h"

#include <QJsonObject>

namespace {

using alerts_test::kWaitMs;

class MessageListTest : public alerts_test::AlertsTest {
protected:
    void TearDown() override
    {
        core::storage::SettingsStore::removeLoginToken();
        core::baseui::BaseWebScreen::removeTokenCookies();
        ui::WebView::deleteAllSharedCookies();
        AlertsTest::TearDown();
    }

    alerts::MessageListScreen *openList(int type, const QString &title)
    {
        auto *list = new alerts::MessageListScreen();
        list->setAlertMessageType(type);
        list->setTitle(title);
        showScreen(list);
        return list;
    }

    static alerts::MessageListCell *cellAt(alerts::MessageListScreen *list, int row)
    {
        const ui::IndexPath ip = ui::IndexPath::forRow(row, 0);
        list->tableView()->scrollToRowAtIndexPath(ip, ui::TableView::ScrollPosition::Top, false);
        return qobject_cast<alerts::MessageListCell *>(list->tableView()->cellForRowAtIndexPath(ip));
    }

    static QString coloured(ui::Label *label)
    {
        const QList<ui::TextRange> ranges = label->textRanges();
        return ranges.isEmpty() ? QString() : label->text().mid(ranges.first().start, ranges.first().length);
    }

    QString nameOf(const QString &code) { return gateway().market().find(code)->name; }
};

} // namespace

TEST_F(MessageListTest, PriceListShowsNewestFirstWithColouredRules)
{
    store(11, 1, QStringLiteral("A"), QStringLiteral("SZ000001"), QStringLiteral("12.3"));
    store(11, 7, QStringLiteral("A"), QStringLiteral("SZ000001"), QStringLiteral("-1.5"));
    store(21, 3, QStringLiteral("B"), QStringLiteral("SH600000"), QStringLiteral("9")); // another category
    alerts::MessageListScreen *list = openList(11, QStringLiteral("股价"));
    EXPECT_EQ(core::storage::DatabaseStore::shareManager().getUnreadMessageCount(), 0);
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(list->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 200);

    alerts::MessageListCell *surge = cellAt(list, 0);
    ASSERT_NE(surge, nullptr);
    EXPECT_EQ(surge->titleLabel()->text(), QStringLiteral("A(000001)盘中放量啦！"));
    EXPECT_TRUE(surge->contentLabel()->text().endsWith(QStringLiteral("放量下跌！")));
    EXPECT_EQ(coloured(surge->contentLabel()), QStringLiteral("放量下跌！"));
    EXPECT_EQ(surge->contentLabel()->textRanges().first().color, QColor(0, 238, 48));
    EXPECT_EQ(surge->contentLabel()->lineHeight(), 25);
    EXPECT_EQ(surge->nameLabel()->text(), QStringLiteral("股价"));
    EXPECT_EQ(surge->nameLabel()->textColor(), QColor(255, 0, 0));
    EXPECT_EQ(surge->checkMarketButton()->title(), QStringLiteral("查看行情"));
    EXPECT_EQ(surge->pdfIcon(), nullptr);
    EXPECT_EQ(surge->bgView()->arrowPositionPoint(), QPointF(30, 0));
    EXPECT_FALSE(surge->timeLabel()->text().isEmpty());

    alerts::MessageListCell *rise = cellAt(list, 1);
    ASSERT_NE(rise, nullptr);
    EXPECT_EQ(rise->contentLabel()->text(), QStringLiteral("您所关注的A(000001)于2016-02-18 09:41达到12.30,涨幅超过7%了!"));
    EXPECT_EQ(coloured(rise->contentLabel()), QStringLiteral("涨幅超过7%了!"));
    EXPECT_EQ(rise->contentLabel()->textRanges().first().color, QColor(255, 0, 0));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("alerts-list-price"));
}

TEST_F(MessageListTest, LimitOpeningRowsStartTheirSecondSentenceOnANewLine)
{
    store(11, 5, QStringLiteral("A"), QStringLiteral("SZ000001"), QStringLiteral("12.3"));
    store(11, 6, QStringLiteral("B"), QStringLiteral("SH600000"), QStringLiteral("9"));
    alerts::MessageListScreen *list = openList(11, QStringLiteral("股价"));
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    const QStringList firstSentences{QStringLiteral("B(600000)跌停即将打开咯!"), QStringLiteral("A(000001)涨停即将打开咯!")};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        alerts::MessageListCell *cell = cellAt(list, row);
        ASSERT_NE(cell, nullptr);
        const QStringList lines = ui::ViewTestAccess::displayedLines(*cell->contentLabel());
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.first(), firstSentences.at(row));
        EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("您所关注的"))) << lines.join(" | ").toStdString();
    }
    list->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableView::ScrollPosition::Top, false);
    qmtest::saveScreenshot(_window.get(), QStringLiteral("alerts-list-limit-opening"));
}

TEST_F(MessageListTest, PriceAndStrategyButtonsOpenAStandAloneStockScreen)
{
    for (int type : {11, 21}) {
        SCOPED_TRACE(type);
        store(type, 2, nameOf("SZ000001"), QStringLiteral("SZ000001"), QStringLiteral("8.5"));
        alerts::MessageListScreen *list = openList(type, type == 11 ? QStringLiteral("股价") : QStringLiteral("策略"));
        if (type == 21)
            qmtest::saveScreenshot(_window.get(), QStringLiteral("alerts-list-strategy"));
        alerts::MessageListCell *cell = cellAt(list, 0);
        ASSERT_NE(cell, nullptr);
        qmtest::tap(cell->checkMarketButton());
        auto *stock = qobject_cast<stockdetail::StockScreen *>(waitForTopOver(list));
        ASSERT_NE(stock, nullptr);
        EXPECT_EQ(stock->sCode(), QStringLiteral("SZ000001")) << "the market prefix is kept";
        EXPECT_EQ(stock->parentScreen(), nullptr);
    }
}

TEST_F(MessageListTest, AMessageWithoutNameOrCodeLeavesItsButtonInert)
{
    // Missing (stored and read back as the inbox keeps them) and empty texts.
    store(11, 1, QString(), QStringLiteral("SZ000001"), QStringLiteral("1"));
    store(11, 1, QStringLiteral("A"), QString(), QStringLiteral("1"));
    store(11, 1, QStringLiteral(""), QStringLiteral("SZ000001"), QStringLiteral("1"));
    alerts::MessageListScreen *list = openList(11, QStringLiteral("股价"));
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    for (int row = 0; row < 3; ++row) {
        alerts::MessageListCell *cell = cellAt(list, row);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(qmtest::tapTakenBy(cell->checkMarketButton()));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(_nav->topViewController(), list);
}

TEST_F(MessageListTest, AnnouncementOpensItsDocumentTitledWithItsTextAndNoLoginCookie)
{
    core::storage::SettingsStore::setLoginToken(QStringLiteral("tok-alerts"));
    const QJsonObject pushed = gateway().alerts().alertMessage(31, 0, QStringLiteral("SH600000"), QString(), 1455759660);
    const QString pdfUrl = pushed.value("pdfUrl").toString();
    ASSERT_TRUE(pdfUrl.contains(QLatin1String(gateway::AlertRoutes::kDocumentHost))) << "on another host";
    const QString text = pushed.value("name").toString();
    store(31, 0, text, QStringLiteral("SH600000"), QString(), pdfUrl);

    alerts::MessageListScreen *list = openList(31, QStringLiteral("公司公告"));
    alerts::MessageListCell *cell = cellAt(list, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("公司公告"));
    EXPECT_EQ(cell->contentLabel()->text(), text);
    EXPECT_TRUE(cell->contentLabel()->textRanges().isEmpty());
    EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("公告"));
    EXPECT_EQ(cell->nameLabel()->textColor(), QColor(0, 255, 255));
    EXPECT_EQ(cell->checkMarketButton()->title(), QStringLiteral("查看全文"));
    ASSERT_NE(cell->pdfIcon(), nullptr);
    EXPECT_LT(cell->checkMarketButton()->frame().right(), cell->pdfIcon()->frame().left());
    qmtest::saveScreenshot(_window.get(), QStringLiteral("alerts-list-announcement"));

    gateway().clearLog();
    qmtest::tap(cell->checkMarketButton());
    auto *reader = qobject_cast<stockdetail::DocumentReaderScreen *>(waitForTopOver(list));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->title(), text);
    const QString path = QUrl(pdfUrl).path();
    QList<gateway::LoggedRequest> asked;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            asked.clear();
            for (const gateway::LoggedRequest &request : gateway().requests()) {
                if (request.path == path)
                    asked.append(request);
            }
            return !asked.isEmpty();
        },
        alerts_test::kWaitMs * 3));
    EXPECT_TRUE(asked.first().header("Cookie").isEmpty()) << "no login cookie for another host";
}

TEST_F(MessageListTest, GeneralMessageListIsGreyAndOpensTheStockScreen)
{
    // A list of category 41, as a push opens it: not 31, so the button opens the stock.
    store(41, 1, nameOf("SH600000"), QStringLiteral("SH600000"), QStringLiteral("3"));
    alerts::MessageListScreen *list = openList(41, QString());
    alerts::MessageListCell *row = cellAt(list, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nameLabel()->text(), QStringLiteral("消息"));
    EXPECT_EQ(row->nameLabel()->textColor(), QColor(160, 160, 160));
    EXPECT_EQ(row->checkMarketButton()->title(), QStringLiteral("查看全文"));
    ASSERT_NE(row->pdfIcon(), nullptr);
    qmtest::saveScreenshot(_window.get(), QStringLiteral("alerts-list-general"));
    qmtest::tap(row->checkMarketButton());
    auto *stock = qobject_cast<stockdetail::StockScreen *>(waitForTopOver(list));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->sCode(), QStringLiteral("SH600000"));
}

TEST_F(MessageListTest, EmptyCategoryShowsAnEmptyTableAndNoRightItem)
{
    alerts::MessageListScreen *list = openList(21, QStringLiteral("策略"));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(list->navigationItem()->rightBarButtonItem(), nullptr);
    // Its settings action still pushes the message alert settings.
    list->rightButtonClick(nullptr);
    EXPECT_NE(qobject_cast<alerts::MessageSettingsScreen *>(waitForTopOver(list)), nullptr);
}

TEST_F(MessageListTest, APushWhileTheListIsOnViewShowsOnTopAlreadyRead)
{
    // The app's road: the push channel of the gateway, the push service, the delegate.
    _window = std::make_unique<ui::Window>();
    auto delegate = std::make_unique<core::shell::AppDelegate>(_window.get());
    delegate->goMainController();
    auto *tabs = qobject_cast<ui::TabBarController *>(_window->rootViewController());
    ASSERT_NE(tabs, nullptr);
    (void)tabs->view();
    _window->makeKeyAndVisible();
    auto *nav = qobject_cast<ui::NavigationController *>(tabs->selectedViewController());
    ASSERT_NE(nav, nullptr);
    store(11, 1, QStringLiteral("旧"), QStringLiteral("SZ000001"), QStringLiteral("1"));
    auto *list = new alerts::MessageListScreen();
    list->setAlertMessageType(11);
    nav->pushViewController(list, false);
    QCoreApplication::processEvents();
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 1);

    services::PushService push;
    push.setHandlers({[](const QByteArray &) {}, [](const reactive::Error &) {},
                      [&](const QVariantMap &userInfo, const services::PushService::CompletionHandler &completion) {
                          delegate->didReceiveRemoteNotification(userInfo, completion);
                      }});
    push.registerForRemoteNotifications(7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway().pushClientCount() == 1; }, kWaitMs));

    EXPECT_EQ(gateway().alerts().pushAlert(11, 3, QStringLiteral("SH600000"), QStringLiteral("10.50"), 1455759660), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->tableView()->numberOfRowsInSection(0) == 2; }, kWaitMs));
    EXPECT_EQ(list->messages().first().sCode, QStringLiteral("SH600000")) << "newest on top";
    EXPECT_EQ(core::storage::DatabaseStore::shareManager().getUnreadMessageCount(), 0) << "stored already read";
    alerts::MessageListCell *top = cellAt(list, 0);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->contentLabel()->text().startsWith(QStringLiteral("[涨停了]")));

    // A message of another category is stored unread and leaves the rows.
    EXPECT_EQ(gateway().alerts().pushAlert(21, 1, QStringLiteral("SH600000"), QStringLiteral("10.50"), 1455759660), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return core::storage::DatabaseStore::shareManager().getUnreadMessageCount() == 1; }, kWaitMs));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    for (ui::AlertController *alert : ui::AlertController::visibleAlerts())
        alert->dismissViewControllerAnimated(false);
    delegate.reset();
}

TEST_F(MessageListTest, AThousandReloadsLeaveEachRowOneTapThatOpensOneScreen)
{
    for (int i = 0; i < 3; ++i)
        store(11, 2, nameOf("SZ000001"), QStringLiteral("SZ000001"), QString::number(8 + i));
    alerts::MessageListScreen *list = openList(11, QStringLiteral("股价"));
    ui::TableView *table = list->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    for (int i = 0; i < 1000; ++i) {
        foundation::NotificationCenter::defaultCenter().post(QString::fromLatin1(alerts::MessageListScreen::kReloadNotification));
        table->layoutIfNeeded();
    }
    const QList<ui::TableViewCell *> shown = table->visibleCells();
    ASSERT_FALSE(shown.isEmpty());
    for (ui::TableViewCell *cell : shown)
        EXPECT_EQ(cell->reuseDisposables().size(), 1u);

    const qsizetype depth = _nav->viewControllers().size();
    alerts::MessageListCell *cell = cellAt(list, 0);
    ASSERT_NE(cell, nullptr);
    qmtest::tap(cell->checkMarketButton());
    ASSERT_NE(qobject_cast<stockdetail::StockScreen *>(waitForTopOver(list)), nullptr);
    EXPECT_EQ(_nav->viewControllers().size(), depth + 1) << "one screen per tap";
}

TEST_F(MessageListTest, DeletingTheListWithRowsShownIsClean)
{
    for (int i = 0; i < 3; ++i)
        store(31, 0, nameOf("SH600000"), QStringLiteral("SH600000"), QString(), QStringLiteral("http://localhost/a.pdf"));
    QPointer<alerts::MessageListScreen> list = openList(31, QStringLiteral("公司公告"));
    list->tableView()->layoutIfNeeded();
    ASSERT_FALSE(list->tableView()->visibleCells().isEmpty());
    _window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list);
    // A reload asked for afterwards reaches no list.
    foundation::NotificationCenter::defaultCenter().post(QString::fromLatin1(alerts::MessageListScreen::kReloadNotification));
}
