// Screens that send requests of one id, against the gateway: a screen pushed over
// another, then popped and destroyed, leaves the screen it revealed its requests and
// their pushes. The headline influence screen shares 25 with the theme page, the theme
// detail screen 21 and 22 with the block list.
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Market/BlockMembersScreen.h"
#include "Classes/Themes/FollowedThemesScreen.h"
#include "Classes/Themes/HeadlineInfluenceScreen.h"
#include "Classes/Themes/ThemeScreen.h"
#include "Platform/UI/NavigationController.h"
#include "tests/Classes/Themes/ThemeScreenTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/InfluenceRoutes.h"
#include "tools/gateway/MarketBlocks.h"

#include <QJsonArray>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using qmtest::kThemeWaitMs;

// The request id of a frame ("qid" of its query), or -1.
int qidOf(const QString &frame)
{
    const qsizetype mark = frame.indexOf(QLatin1Char('?'));
    if (mark < 0)
        return -1;
    bool ok = false;
    const int qid = QUrlQuery(frame.mid(mark + 1)).queryItemValue(QStringLiteral("qid")).toInt(&ok);
    return ok ? qid : -1;
}

class RequestOwnersScreenTest : public qmtest::ThemeScreenTest {
protected:
    void SetUp() override
    {
        ThemeScreenTest::SetUp();
        for (const gateway::Sector &sector : gateway::MarketBlocks::sectors()) {
            if (sector.code.startsWith(QLatin1String("B$993")) && !sector.members.isEmpty())
                _concepts.append(&sector);
        }
        ASSERT_GE(_concepts.size(), 4);
    }
    void TearDown() override
    {
        _pushes.dispose();
        ThemeScreenTest::TearDown();
    }

    static core::realtime::MarketDataStore &client() { return core::realtime::MarketDataStore::shareManager(); }

    // Counts the replies on `channel` whose records are all of `codes`.
    void countPushes(const reactive::Signal<core::realtime::MarketReplyRecord> &channel, const QStringList &codes)
    {
        _count = 0;
        const QSet<QString> wanted(codes.begin(), codes.end());
        _pushes.dispose();
        _pushes = channel.subscribe([this, wanted](const core::realtime::MarketReplyRecord &message) {
            const auto &records = message.data().RepDataStkData;
            for (const core::realtime::StockQuoteRecord &record : records) {
                if (!wanted.contains(record.Obj()))
                    return;
            }
            if (!records.isEmpty())
                ++_count;
        });
    }

    // Waits until every reply and push the gateway wrote so far has been delivered: it
    // answers in order, after the pushes of a tick.
    void settleReplies()
    {
        bool answered = false;
        const qmtest::ScopedSubscription probe = client().callBackSubject().subscribe([&](const core::realtime::MarketReplyRecord &m) {
            answered = answered || m.Qid == QLatin1String("98");
        });
        client().sendData(QStringLiteral("/stkdata?obj=SH600000&field=ZuiXinJia&qid=98"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, kThemeWaitMs));
        probe.dispose();
    }

    // Whether the last frame of request id `qid` is a request matching `request`
    // (not a cancel): the request then still stands at the gateway.
    bool stands(int qid, const QString &request)
    {
        settleReplies();
        const QStringList frames = gateway().wsFrames();
        for (qsizetype i = frames.size() - 1; i >= 0; --i) {
            if (qidOf(frames.at(i)) == qid)
                return !frames.at(i).startsWith(QLatin1String("/cancel")) && frames.at(i).contains(request);
        }
        return false;
    }

    // Ticks twice and returns how many pushes were counted meanwhile.
    int pushesOfTwoTicks()
    {
        settleReplies();
        _count = 0;
        gateway().tick();
        gateway().tick();
        settleReplies();
        return _count;
    }

    // Pushes the influence screen of the made-up themes `first` and `second` (by their
    // place among the concepts) on `nav`, as a headline's related themes open it.
    QPointer<themes::HeadlineInfluenceScreen> pushInfluenceOfThemes(ui::NavigationController *nav, int first, int second)
    {
        QPointer<themes::HeadlineInfluenceScreen> influence = new themes::HeadlineInfluenceScreen();
        influence->newsId = QStringLiteral("t00n0");
        influence->powerType = core::baseui::HeadlinePowerType::RelatedThemes;
        influence->dataSource = QJsonArray{gateway::InfluenceRoutes::quotedTheme(first),
                                           gateway::InfluenceRoutes::quotedTheme(second)};
        nav->pushViewController(influence, false);
        return influence;
    }

    QList<const gateway::Sector *> _concepts;
    reactive::Disposable _pushes;
    int _count = 0;
};

TEST_F(RequestOwnersScreenTest, TheInfluenceScreenLeavesTheThemePageItsQuotes)
{
    // The theme page, logged out with two saved themes, asks their quotes as it appears.
    const QStringList pageCodes{_concepts.at(0)->code, _concepts.at(1)->code};
    saveLocally(pageCodes);
    auto *page = new themes::FollowedThemesScreen();
    ui::NavigationController *nav = show(page);
    const QString pageQuotes = QStringLiteral("obj=%1,%2,").arg(pageCodes.at(0), pageCodes.at(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stands(25, pageQuotes); }, kThemeWaitMs));

    // The influence screen of two other themes asks 25 as it loads, before the page
    // disappears: the page no longer owns the id and leaves it alone.
    const QStringList influenceCodes{_concepts.at(2)->code, _concepts.at(3)->code};
    QPointer<themes::HeadlineInfluenceScreen> influence = pushInfluenceOfThemes(nav, 2, 3);
    const QString influenceQuotes = QStringLiteral("obj=%1,%2,").arg(influenceCodes.at(0), influenceCodes.at(1));
    EXPECT_TRUE(stands(25, influenceQuotes)) << gateway().wsFrames().join('\n').toStdString();
    countPushes(client().callBackPortfolioThemeAmong(core::realtime::MarketDataStore::anyOwner), influenceCodes);
    EXPECT_EQ(pushesOfTwoTicks(), 2) << "the influence screen's quotes are pushed";

    // Back: the page asks again as it shows, then the influence screen goes.
    gateway().clearLog();
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return influence.isNull(); }, kThemeWaitMs));
    EXPECT_TRUE(stands(25, pageQuotes)) << gateway().wsFrames().join('\n').toStdString();
    EXPECT_FALSE(gateway().wsFrames().contains(QStringLiteral("/cancel?qid=0"))) << "0 was never the influence screen's";
    countPushes(client().callBackPortfolioThemeAmong(core::realtime::MarketDataStore::anyOwner), pageCodes);
    EXPECT_EQ(pushesOfTwoTicks(), 2) << "the page's quotes are still pushed";
    EXPECT_EQ(client().ownerOf(core::realtime::MarketRequestId::PortfolioTheme), page);
}

TEST_F(RequestOwnersScreenTest, ThePageQuotesStillOnTheirWayAreNotTakenByTheInfluenceScreen)
{
    const QStringList pageCodes{_concepts.at(0)->code, _concepts.at(1)->code};
    saveLocally(pageCodes);
    auto *page = new themes::FollowedThemesScreen();
    ui::NavigationController *nav = show(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stands(25, QStringLiteral("obj=%1,%2,").arg(pageCodes.at(0), pageCodes.at(1))); },
                                kThemeWaitMs));

    // The influence screen takes 25 as it loads; the gateway pushes the page's standing quotes
    // before it reads the new request, so they reach the client after the id changed owner.
    const QStringList influenceCodes{_concepts.at(2)->code, _concepts.at(3)->code};
    QPointer<themes::HeadlineInfluenceScreen> influence = pushInfluenceOfThemes(nav, 2, 3);
    ASSERT_EQ(client().ownerOf(core::realtime::MarketRequestId::HeadLineThemes), influence.data());
    gateway().tick();
    // The codes the influence screen holds quotes of each time an answer of id 25 has been
    // handed out.
    QList<QStringList> held;
    const qmtest::ScopedSubscription watch = client()
                                                 .callBackPortfolioThemeAmong(core::realtime::MarketDataStore::anyOwner)
                                                 .subscribe([&](const core::realtime::MarketReplyRecord &) {
                                                     QStringList codes = influence->viewModel()->codeToModelMap().keys();
                                                     codes.sort();
                                                     held.append(codes);
                                                 });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto &quotes = influence->viewModel()->codeToModelMap();
            return quotes.contains(influenceCodes.at(0)) && quotes.contains(influenceCodes.at(1));
        },
        kThemeWaitMs));
    settleReplies();
    ASSERT_FALSE(held.isEmpty());
    for (const QStringList &codes : held) {
        EXPECT_FALSE(codes.contains(pageCodes.at(0)) || codes.contains(pageCodes.at(1)))
            << "the page's quotes were taken: " << codes.join(',').toStdString();
    }
}

TEST_F(RequestOwnersScreenTest, TheThemeDetailScreenLeavesTheBlockListItsMembers)
{
    // The block list of one concept: its members (21), then their quotes, pushed (22).
    const gateway::Sector *block = _concepts.at(0);
    auto *list = new market::BlockMembersScreen();
    list->setBlockName(block->name);
    ui::NavigationController *nav = show(list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->rows().size() == block->members.size(); }, kThemeWaitMs));
    const QString listMembers = QStringLiteral("block=") + gateway::MarketBlocks::indexBlockFolder() + block->name;

    // The theme detail screen of another concept asks 21 as it loads, before the list
    // disappears.
    const gateway::Sector *theme = _concepts.at(1);
    QPointer<themes::ThemeScreen> detail = new themes::ThemeScreen();
    detail->setSCode(theme->code);
    detail->setSName(theme->name);
    nav->pushViewController(detail, false);
    const QString themeMembers = QStringLiteral("block=") + gateway::MarketBlocks::indexBlockFolder() + theme->name;
    EXPECT_TRUE(stands(21, themeMembers)) << gateway().wsFrames().join('\n').toStdString();
    const QString themeQuotes = QStringLiteral("obj=") + theme->members.join(QLatin1Char(',')) + QLatin1Char(',');
    ASSERT_TRUE(QTest::qWaitFor([&] { return stands(22, themeQuotes); }, kThemeWaitMs));
    EXPECT_TRUE(stands(43, theme->name)) << "the capital flow too";

    // Back: the list asks again as it shows, then the detail screen goes.
    gateway().clearLog();
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail.isNull(); }, kThemeWaitMs));
    EXPECT_TRUE(stands(21, listMembers)) << gateway().wsFrames().join('\n').toStdString();
    const QString listQuotes = QStringLiteral("obj=") + block->members.join(QLatin1Char(',')) + QLatin1Char(',');
    ASSERT_TRUE(QTest::qWaitFor([&] { return stands(22, listQuotes); }, kThemeWaitMs))
        << gateway().wsFrames().join('\n').toStdString();
    countPushes(client().callBackBlockStockDetailAmong(core::realtime::MarketDataStore::anyOwner), block->members);
    EXPECT_EQ(pushesOfTwoTicks(), 2) << "the list's quotes are still pushed";
    EXPECT_EQ(client().ownerOf(core::realtime::MarketRequestId::BlockStockDetail), list);
    EXPECT_EQ(gateway().wsFrames().filter(QStringLiteral("/cancel?qid=43")).size(), 1)
        << "the detail screen cancelled its capital flow once, as it disappeared";
}

} // namespace
