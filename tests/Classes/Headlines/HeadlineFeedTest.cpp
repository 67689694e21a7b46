// The headlines tab's feed rules without widgets: which page a load asks, how replies
// fill the days, when more is loaded or page 1 reloaded, the read-out, and a late
// reply of an older load that must not undo a newer first page.
#include "Classes/Headlines/HeadlineFeed.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A list reply: `days` days of `perDay` headlines with ids "<tag>d<day>n<i>".
QJsonObject reply(const QString &tag, int days, int perDay, int total, bool stored = false)
{
    QJsonArray payload;
    for (int d = 0; d < days; ++d) {
        QJsonArray day;
        for (int i = 0; i < perDay; ++i)
            day.append(QJsonObject{{QStringLiteral("_id"), QStringLiteral("%1d%2n%3").arg(tag).arg(d).arg(i)}});
        payload.append(day);
    }
    QJsonObject object{{QStringLiteral("payload"), payload},
                       {QStringLiteral("pageInfo"), QJsonObject{{QStringLiteral("totalNum"), total}}}};
    if (stored)
        object.insert(QStringLiteral("IsArchiveData"), true);
    return object;
}

TEST(HeadlineFeedCases, AStoredCopyThenTheFreshReplyCountAsPageOne)
{
    headlines::HeadlineFeed feed;
    const auto load = feed.beginLoad();
    EXPECT_EQ(load.page, 1);
    EXPECT_TRUE(load.shouldArchive);
    EXPECT_FALSE(feed.bLoadFinished);
    EXPECT_EQ(feed.applyReply(load, reply(QStringLiteral("old"), 7, 2, 100, true)), headlines::HeadlineFeed::Reply::Stored);
    EXPECT_EQ(feed.dayCount(), 7);
    EXPECT_EQ(feed.iPageNum, 1);
    EXPECT_FALSE(feed.bLoadFinished) << "a stored copy does not end the load";
    EXPECT_EQ(feed.applyReply(load, reply(QStringLiteral("new"), 7, 3, 100)), headlines::HeadlineFeed::Reply::Fresh);
    EXPECT_EQ(feed.dayCount(), 7);
    EXPECT_EQ(feed.arrAllNewsModel.size(), 21);
    EXPECT_EQ(feed.arrAllNewsModel.first()._id, QStringLiteral("newd0n0"));
    EXPECT_EQ(feed.iPageNum, 2);
    EXPECT_TRUE(feed.bLoadFinished);
    EXPECT_EQ(feed.iTotalPageCount, 100);

    const auto more = feed.beginLoad();
    EXPECT_EQ(more.page, 2);
    EXPECT_FALSE(more.shouldArchive);
    feed.mapPageInfo[8] = 4;
    feed.applyReply(more, reply(QStringLiteral("p2"), 7, 1, 100));
    EXPECT_EQ(feed.dayCount(), 14);
    EXPECT_EQ(feed.arrAllNewsModel.size(), 28);
    EXPECT_EQ(feed.pageInfo(8), 0) << "a day a reply fills starts at its first card";
    EXPECT_EQ(feed.indexInAll(QStringLiteral("p2d0n0")), 21);
}

TEST(HeadlineFeedCases, LoadMoreOnlyAtRestOnTheLastDayWhileHeadlinesRemain)
{
    constexpr qreal W = 375;
    struct Case {
        const char *name;
        int days;
        int total;
        qreal x;
        bool loadRunning;
        bool expected;
    };
    const Case cases[] = {
        {"14th of two pages, more remain", 14, 100, 13 * W, false, true},
        {"13th of two pages", 14, 100, 12 * W, false, false},
        {"a load is running", 14, 100, 13 * W, true, false},
        {"everything loaded", 14, 14, 13 * W, false, false},
        {"one day only", 1, 100, 0, false, false},
        {"two days, on the second", 2, 100, W, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headlines::HeadlineFeed feed;
        auto load = feed.beginLoad();
        feed.applyReply(load, reply(QStringLiteral("a"), c.days, 1, c.total));
        if (c.loadRunning)
            load = feed.beginLoad();
        EXPECT_EQ(feed.shouldLoadMore(c.x, W), c.expected);
    }
}

TEST(HeadlineFeedCases, OnlyAPullPastThirtyPointsReloadsAndNotDuringALoad)
{
    headlines::HeadlineFeed feed;
    feed.applyReply(feed.beginLoad(), reply(QStringLiteral("a"), 3, 1, 10));
    EXPECT_FALSE(feed.shouldPullReload(-30));
    EXPECT_TRUE(feed.shouldPullReload(-31));
    (void)feed.beginLoad();
    EXPECT_FALSE(feed.shouldPullReload(-31));
}

TEST(HeadlineFeedCases, TheReadOutCountsTheFrontCardOfTheDay)
{
    headlines::HeadlineFeed feed;
    feed.applyReply(feed.beginLoad(), reply(QStringLiteral("a"), 2, 5, 10));
    EXPECT_EQ(feed.readOut(1), QStringLiteral("1/5"));
    feed.mapPageInfo[1] = 1;
    EXPECT_EQ(feed.readOut(1), QStringLiteral("2/5"));
    EXPECT_EQ(headlines::HeadlineFeed::dayAt(375 * 1.9, 375), 1);
}

TEST(HeadlineFeedCases, ALateReplyOfAnOlderLoadIsDroppedOnceANewerFirstPageBegan)
{
    headlines::HeadlineFeed feed;
    feed.applyReply(feed.beginLoad(), reply(QStringLiteral("p1"), 7, 1, 100));
    const auto pageTwo = feed.beginLoad();
    EXPECT_EQ(pageTwo.page, 2);
    // Coming back from the background reloads page 1 while page 2 is still out.
    feed.iPageNum = 1;
    const auto refresh = feed.beginLoad();
    EXPECT_EQ(feed.applyReply(pageTwo, reply(QStringLiteral("late"), 7, 1, 100)), headlines::HeadlineFeed::Reply::Dropped);
    EXPECT_FALSE(feed.applyError(pageTwo));
    EXPECT_FALSE(feed.bLoadFinished);
    EXPECT_EQ(feed.applyReply(refresh, reply(QStringLiteral("fresh"), 7, 1, 100)), headlines::HeadlineFeed::Reply::Fresh);
    EXPECT_EQ(feed.dayCount(), 7);
    EXPECT_EQ(feed.arrAllNewsModel.first()._id, QStringLiteral("freshd0n0"));
    EXPECT_EQ(feed.iPageNum, 2);
}

TEST(HeadlineFeedCases, AnErrorShowsTheOverlayOnlyWithNothingLoaded)
{
    headlines::HeadlineFeed feed;
    const auto first = feed.beginLoad();
    EXPECT_TRUE(feed.applyError(first));
    EXPECT_TRUE(feed.bLoadFinished);
    EXPECT_EQ(feed.iPageNum, 1) << "the next load asks the same page";
    feed.applyReply(feed.beginLoad(), reply(QStringLiteral("a"), 7, 1, 100));
    EXPECT_FALSE(feed.applyError(feed.beginLoad()));
}

TEST(HeadlineFeedCases, AnElementThatIsNoListOfHeadlinesAddsNoDay)
{
    QJsonObject bad = reply(QStringLiteral("a"), 2, 2, 10);
    QJsonArray payload = bad.value(QStringLiteral("payload")).toArray();
    payload.prepend(QJsonObject{{QStringLiteral("_id"), QStringLiteral("x")}});
    payload.insert(2, QJsonArray{QStringLiteral("not a headline")});
    bad.insert(QStringLiteral("payload"), payload);
    headlines::HeadlineFeed feed;
    feed.applyReply(feed.beginLoad(), bad);
    EXPECT_EQ(feed.dayCount(), 2);
    EXPECT_EQ(feed.arrAllNewsModel.size(), 4);
    EXPECT_EQ(feed.mapPageInfo.size(), 2);
}

} // namespace

#include "Classes/Headlines/HeadlineDayRecord.h"

namespace {

TEST(HeadlineDayNews, TheFirstKeyIsTheDateAndItsListTheHeadlines)
{
    const QJsonObject dictionary{{QStringLiteral("2016-03-05"),
                                  QJsonArray{QJsonObject{{QStringLiteral("_id"), QStringLiteral("a")}},
                                             QJsonObject{{QStringLiteral("_id"), QStringLiteral("b")}}}}};
    const headlines::HeadlineDayRecord day = headlines::HeadlineDayRecord::fromDictionary(dictionary);
    EXPECT_EQ(day.date, QStringLiteral("2016-03-05"));
    ASSERT_EQ(day.dataList.size(), 2);
    EXPECT_EQ(day.dataList.at(1)._id, QStringLiteral("b"));
    EXPECT_TRUE(headlines::HeadlineDayRecord::fromDictionary({}).date.isNull());
}

} // namespace
