// The account pages that nothing opens, made by the test: the saved headlines from the
// gateway and their tap, the personal-information rows, the user cell and the empty screen.
#include "Classes/Account/AccountLinkCell.h"
#include "Classes/Account/AccountUserCell.h"
#include "Classes/Account/PersonalInfoScreen.h"
#include "Classes/Account/SavedHeadlinesScreen.h"
#include "Classes/Account/PositionScreen.h"
#include "Classes/Headlines/HeadlineRowCell.h"
#include "Classes/Headlines/ArticlePagerScreen.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "tests/Classes/Account/AccountScreenTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Settle.h"
#include "tools/gateway/HeadlineRoutes.h"

#include <QJsonArray>

namespace {

using qmtest::kAccountWaitMs;

class UnreachedPagesTest : public qmtest::AccountScreenTest {
protected:
    // Saves headlines the way the article page does, oldest first.
    void save(const QStringList &ids)
    {
        for (const QString &id : ids) {
            bool done = false;
            qmtest::ScopedSubscription s = core::network::HttpClient::shareRequest()
                                               .postWithMethod(QStringLiteral("api/users/news/add"), {{"nid", id}})
                                               .subscribe([&](const QJsonObject &) { done = true; }, [&](const reactive::Error &) { done = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kAccountWaitMs));
        }
    }
    QStringList feedIds(int count)
    {
        QStringList ids;
        for (const QJsonArray &day : gateway().headlines().days()) {
            for (const QJsonValue value : day) {
                if (ids.size() < count)
                    ids.append(value.toObject().value("_id").toString());
            }
        }
        return ids;
    }
};

TEST_F(UnreachedPagesTest, FavouritesListTheSavedHeadlinesAndATapOpensOne)
{
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    const QStringList ids = feedIds(4);
    ASSERT_EQ(ids.size(), 4);
    save({ids.at(1), ids.at(3)});

    auto *favourites = new account::SavedHeadlinesScreen();
    ui::NavigationController *nav = show(favourites);
    EXPECT_EQ(favourites->title(), QStringLiteral("我的收藏"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return favourites->headlines().size() == 2; }, kAccountWaitMs));
    EXPECT_EQ(favourites->headlines().at(0)._id, ids.at(3)) << "the latest saved first";
    EXPECT_EQ(favourites->headlines().at(1)._id, ids.at(1));
    favourites->tableView()->layoutIfNeeded();
    auto *cell = qobject_cast<headlines::HeadlineRowCell *>(
        favourites->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("cell"));
    EXPECT_EQ(cell->backgroundColor(), QColor(32, 39, 65));
    EXPECT_EQ(favourites->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 130);
    EXPECT_EQ(favourites->tableView()->backgroundColor(), QColor(30, 31, 43));
    qmtest::saveScreenshot(_window.get(), "account-favourites");

    ASSERT_TRUE(qmtest::tapRow(favourites->tableView(), ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<headlines::ArticlePagerScreen *>(nav->topViewController()); },
                                kAccountWaitMs));
    auto *page = qobject_cast<headlines::ArticlePagerScreen *>(nav->topViewController());
    EXPECT_EQ(page->strNewsId, ids.at(1));
    // The title the page was given is replaced by the pager's own when its view loads.
    EXPECT_FALSE(page->title().isEmpty());
}

TEST_F(UnreachedPagesTest, DeletingTheFavouritesWithRowsShownIsClean)
{
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    const QStringList ids = feedIds(3);
    ASSERT_EQ(ids.size(), 3);
    save(ids);
    QPointer<account::SavedHeadlinesScreen> favourites = new account::SavedHeadlinesScreen();
    show(favourites);
    ASSERT_TRUE(QTest::qWaitFor([&] { return favourites->headlines().size() == 3; }, kAccountWaitMs));
    favourites->tableView()->layoutIfNeeded();
    ASSERT_FALSE(favourites->tableView()->visibleCells().isEmpty());
    _window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(favourites);
}

TEST_F(UnreachedPagesTest, FavouritesStayEmptyWhenTheRequestFails)
{
    // No login token: the gateway refuses the list.
    auto *favourites = new account::SavedHeadlinesScreen();
    show(favourites);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const gateway::LoggedRequest &r : gateway().requests()) {
                if (r.path == QLatin1String("/main/api/users/getUserNewsInfo"))
                    return true;
            }
            return false;
        },
        kAccountWaitMs));
    ASSERT_TRUE(qmtest::settleHttp()); // the refusal has been handled
    EXPECT_TRUE(favourites->headlines().isEmpty());
    EXPECT_EQ(favourites->numberOfRowsInSection(favourites->tableView(), 0), 0);
}

TEST_F(UnreachedPagesTest, PersonalInformationShowsItsThreeFixedRows)
{
    auto *info = new account::PersonalInfoScreen();
    show(info);
    info->tableView()->layoutIfNeeded();
    EXPECT_EQ(info->title(), QStringLiteral("个人信息"));
    EXPECT_EQ(info->tableView()->backgroundColor(), QColor(68, 68, 68));
    struct Row {
        QString title;
        QString info;
        qreal height;
    };
    const QList<Row> rows{{"头像", "", 60}, {"昵称", QString::fromUtf8(account::PersonalInfoScreen::kPlaceholderNickname), 50},
                          {"绑定邮箱", "暂未绑定", 50}};
    ASSERT_EQ(info->numberOfRowsInSection(info->tableView(), 0), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        auto *cell = qobject_cast<account::AccountLinkCell *>(info->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(i, 0)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->titleLabel()->text(), rows.at(i).title);
        EXPECT_EQ(cell->infoLabel()->text(), rows.at(i).info);
        EXPECT_EQ(cell->backgroundColor(), QColor(Qt::black));
        EXPECT_FALSE(cell->arrowView()->isHidden());
        EXPECT_EQ(info->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(i, 0)).height(), rows.at(i).height);
    }
    auto *avatar = qobject_cast<account::AccountLinkCell *>(info->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    EXPECT_EQ(avatar->iconView()->image().name(), QStringLiteral("mine_u.png"));
    qmtest::saveScreenshot(_window.get(), "account-personal-information");
}

TEST_F(UnreachedPagesTest, TheUserCellAndTheEmptyScreenBuildTheirViews)
{
    account::AccountUserCell cell(QStringLiteral("user"));
    cell.resize(375, 60);
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.iconView()->frame(), QRectF(10, 20, 20, 20));
    EXPECT_EQ(cell.iconView()->cornerRadius(), 10);
    EXPECT_EQ(cell.nameLabel()->text(), QStringLiteral("昵称"));
    EXPECT_EQ(cell.nameLabel()->frame().topLeft(), QPointF(40, 15));
    EXPECT_EQ(cell.accountLabel()->frame().left(), 40);
    EXPECT_EQ(cell.accountLabel()->frame().top(), cell.nameLabel()->frame().bottom() + 5);
    EXPECT_EQ(cell.arrowView()->frame().right(), 375 - 12);

    account::PositionScreen empty;
    ASSERT_NE(empty.view(), nullptr);
    EXPECT_TRUE(empty.view()->findChildren<ui::Label *>(Qt::FindDirectChildrenOnly).isEmpty());
}

} // namespace
