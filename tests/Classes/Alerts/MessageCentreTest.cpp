// The message centre against the gateway: the push switch, marking read, the category
// rows and the lists they open; the gateway's switch route itself.
#include "Classes/Alerts/MessageCategoryCell.h"
#include "Classes/Alerts/MessageCentreScreen.h"
#include "Classes/Alerts/MessageListScreen.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"
#include "tests/Classes/Alerts/AlertsTestSupport.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/AlertRoutes.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

using alerts_test::kWaitMs;

constexpr int kKey = core::storage::SettingsStore::kAlertPushEnabledKey;

class MessageCentreTest : public alerts_test::AlertsTest {
protected:
    QList<gateway::LoggedRequest> switchRequests()
    {
        QList<gateway::LoggedRequest> found;
        for (const gateway::LoggedRequest &request : gateway().requests()) {
            if (request.method == "PUT" && request.path == QString::fromLatin1(gateway::AlertRoutes::kUsersPath))
                found.append(request);
        }
        return found;
    }

    static bool requestsDone()
    {
        return QTest::qWaitFor([] { return core::network::HttpClient::shareRequest().requestQueue().inFlightCount() == 0; },
                               kWaitMs);
    }
};

} // namespace

TEST_F(MessageCentreTest, PushSwitchSendsTheCurrentStateAndStoresItsOppositeOnlyOnAReply)
{
    enum class Stored { Unset, Yes, No };
    struct Case {
        const char *name;
        Stored stored;
        bool fails;
        QString titleBefore;
        QString sent;          // "alarmDisabled"
        std::optional<bool> keyAfter;
        QString titleAfter;
    };
    const Case cases[] = {
        {"fresh install, ok", Stored::Unset, false, "关闭提醒", "1", false, "打开提醒"},
        {"on, ok", Stored::Yes, false, "关闭提醒", "1", false, "打开提醒"},
        {"off, ok", Stored::No, false, "打开提醒", "0", true, "关闭提醒"},
        {"fresh install, error", Stored::Unset, true, "关闭提醒", "1", std::nullopt, "关闭提醒"},
        {"on, error", Stored::Yes, true, "关闭提醒", "1", true, "关闭提醒"},
        {"off, error", Stored::No, true, "打开提醒", "0", false, "打开提醒"},
    };
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::storage::SettingsStore::removeValueForKey(kKey);
        if (c.stored != Stored::Unset)
            core::storage::SettingsStore::setBool(c.stored == Stored::Yes, kKey);
        if (c.fails)
            gateway().setNextReply(QString::fromLatin1(gateway::AlertRoutes::kUsersPath), 500, "application/json",
                                   R"({"message":"serverError"})");
        gateway().clearLog();
        auto *centre = new alerts::MessageCentreScreen();
        showScreen(centre);
        ui::Button *button = rightButton(centre);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->title(), c.titleBefore);
        EXPECT_EQ(button->titleColor(), QColor(90, 150, 255));

        qmtest::tap(button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return switchRequests().size() == 1; }, kWaitMs));
        ASSERT_TRUE(requestsDone());
        QCoreApplication::processEvents();
        const gateway::LoggedRequest sent = switchRequests().first();
        EXPECT_EQ(sent.formValue(QStringLiteral("alarmDisabled")), c.sent);
        const QVariant key = core::storage::SettingsStore::valueForKey(kKey);
        if (c.keyAfter) {
            ASSERT_TRUE(key.isValid());
            EXPECT_EQ(key.toBool(), *c.keyAfter);
        } else {
            EXPECT_FALSE(key.isValid()) << "an error stores nothing";
        }
        EXPECT_EQ(rightButton(centre)->title(), c.titleAfter);
        if (!c.fails) {
            EXPECT_EQ(gateway().alerts().alarmDisabled(), c.sent == QStringLiteral("1"));
        }
    }
}

TEST_F(MessageCentreTest, OpeningMarksEveryCategoryReadAndShowsThreeRows)
{
    for (qint64 type : {11, 21, 31, 41})
        store(type, 1, QStringLiteral("青禾电气"), QStringLiteral("SH600000"), QStringLiteral("10"));
    ASSERT_EQ(core::storage::DatabaseStore::shareManager().getUnreadMessageCount(), 4);

    auto *centre = new alerts::MessageCentreScreen();
    showScreen(centre);
    EXPECT_EQ(core::storage::DatabaseStore::shareManager().getUnreadMessageCount(), 0) << "categories never opened too";
    EXPECT_EQ(centre->title(), QStringLiteral("消息"));
    EXPECT_NE(centre->viewModel(), nullptr);

    ui::TableView *table = centre->tableView();
    EXPECT_EQ(table->frame(), QRectF(centre->view()->bounds())) << "the table fills the screen";
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    const QStringList titles{"公司公告", "股价", "策略"};
    const QStringList icons{"announcement_am_icon.png", "stockPrice_am_icon.png", "strategy_am_icon.png"};
    for (int row = 0; row < 3; ++row) {
        const ui::IndexPath ip = ui::IndexPath::forRow(row, 0);
        EXPECT_EQ(table->rectForRowAtIndexPath(ip).height(), 50);
        auto *cell = qobject_cast<alerts::MessageCategoryCell *>(table->cellForRowAtIndexPath(ip));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->titleLabel()->text(), titles.at(row));
        EXPECT_FALSE(cell->iconImageView()->image().isNull()) << icons.at(row).toStdString();
        EXPECT_EQ(centre->dataSource().at(row).toMap().value("icon").toString(), icons.at(row));
    }
    qmtest::saveScreenshot(_window.get(), QStringLiteral("alerts-message-centre"));
}

// On a full disk the messages stay unread (the tab's unread mark with them) and the user
// is told, by the centre and by each list, which both mark every message read as they open.
TEST_F(MessageCentreTest, OpeningOnAFullDiskLeavesTheMessagesUnreadAndTellsTheUser)
{
    qmtest::FullDiskScope disk;
    for (qint64 type : {11, 31})
        store(type, 1, QStringLiteral("青禾电气"), QStringLiteral("SH600000"), QStringLiteral("10"));
    disk.setFull(true);
    const std::pair<const char *, std::function<ui::ViewController *()>> screens[] = {
        {"the message centre", [] { return new alerts::MessageCentreScreen(); }},
        {"a message list",
         [] {
             auto *list = new alerts::MessageListScreen();
             list->setAlertMessageType(31);
             return list;
         }},
    };
    for (const auto &[name, make] : screens) {
        SCOPED_TRACE(name);
        ui::ViewController *screen = make();
        showScreen(screen);
        EXPECT_EQ(core::storage::DatabaseStore::shareManager().getUnreadMessageCount(), 2);
        EXPECT_EQ(ui::Toast::visibleTexts(), QStringList{QString::fromUtf8(core::storage::DatabaseStore::kWriteFailedText)});
        qDeleteAll(_window->findChildren<ui::Toast *>());
    }
    disk.setFull(false);
    showScreen(new alerts::MessageCentreScreen());
    EXPECT_EQ(core::storage::DatabaseStore::shareManager().getUnreadMessageCount(), 0);
    EXPECT_TRUE(ui::Toast::visibleTexts().isEmpty());
}

TEST_F(MessageCentreTest, CategoryRowsOpenTheirListsSoTitled)
{
    const std::pair<int, QString> expected[] = {{31, "公司公告"}, {11, "股价"}, {21, "策略"}};
    auto *centre = new alerts::MessageCentreScreen();
    showScreen(centre);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(qmtest::tapRow(centre->tableView(), ui::IndexPath::forRow(row, 0)));
        auto *list = qobject_cast<alerts::MessageListScreen *>(waitForTopOver(centre));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->alertMessageType(), expected[row].first);
        EXPECT_EQ(list->title(), expected[row].second);
        EXPECT_FALSE(centre->tableView()->indexPathForSelectedRow().has_value()) << "the row is deselected";
        _nav->popViewControllerAnimated(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return _nav->topViewController() == centre; }, kWaitMs));
    }
    EXPECT_EQ(rightButton(centre)->title(), QStringLiteral("关闭提醒")) << "returning leaves the centre as it was";
}

TEST_F(MessageCentreTest, GatewaySwitchNeedsALoginAndShowsInTheProfile)
{
    QNetworkAccessManager network;
    auto call = [&](const QByteArray &method, const QString &path, const QByteArray &body, const QString &token) {
        QNetworkRequest request(QUrl(gateway().baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply *reply = network.sendCustomRequest(request, method, body);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, kWaitMs));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return std::make_pair(status, json);
    };
    const QString token = gateway().issueLoginToken();

    auto [status, json] = call("PUT", "/main/users", "alarmDisabled=1", QString());
    EXPECT_EQ(status, 401);
    EXPECT_EQ(json.value("message").toString(), QStringLiteral("unauthorized"));
    EXPECT_FALSE(gateway().alerts().alarmDisabled());

    std::tie(status, json) = call("PUT", "/main/users", "alarmDisabled=1", token);
    EXPECT_EQ(status, 200);
    std::tie(status, json) = call("GET", "/main/users/me", {}, token);
    EXPECT_TRUE(json.value("payload").toObject().value("alarmDisabled").toBool());

    std::tie(status, json) = call("PUT", "/main/users", "alarmDisabled=0", token);
    std::tie(status, json) = call("GET", "/main/users/me", {}, token);
    EXPECT_FALSE(json.value("payload").toObject().value("alarmDisabled").toBool());
    EXPECT_EQ(gateway().alerts().alarmSettings(), 2);
}
