// Headline records mapped from the maker's JSON: every key optional, related stocks
// and themes as records, and a list that survives one bad entry.
#include "Classes/Headlines/HeadlineRecord.h"
#include "Classes/Headlines/RelatedStockRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(HeadlineRecords, AFullHeadlineMapsItsTextsAndItsRelatedRecordsInOrder)
{
    // The literal mixes strings, numbers, arrays, nested records and an unknown key, so one
    // mapping checks type conversion, record lists kept in order, and that extra keys are ignored
    // rather than failing the map.
    const auto model = foundation::mapModel<headlines::HeadlineRecord>(parse(R"({
        "_id": "h1", "title": "标题", "content": "<p>x</p>", "summary": "s", "imgKey": "k",
        "smallImgKey": "sk", "sortIdx": 7, "publishTime": "2016-05-06 09:30", "publishedAt": "2016-05-06T01:30:00.000Z",
        "source": "来源", "author": "作者", "fans": [1, 2], "power": 88.5,
        "themes": [{"_id": "t1", "name": "锂电池", "iCode": "T1"}, {"name": "稀土"}],
        "stocks": [{"_id": "s1", "code": "600000", "name": "青禾电气", "eCode": "SH600000",
                    "preRiseS": ["a"], "status": "on"}, {"name": "嘉穗控股", "eCode": "SZ000001"}],
        "unknownKey": {"ignored": true}})"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->_id, "h1");
    EXPECT_EQ(model->title, QStringLiteral("标题"));
    // A JSON number lands in a string field as its text: sortIdx 7 becomes "7" and power 88.5
    // becomes "88.5".
    EXPECT_EQ(model->sortIdx, "7");  // numbers read as their text
    EXPECT_EQ(model->power, "88.5");
    EXPECT_EQ(model->publishTime, "2016-05-06 09:30");
    EXPECT_EQ(model->fans.size(), 2);
    // ASSERT rather than EXPECT, so the indexing below never reads past a short list.
    ASSERT_EQ(model->themes.size(), 2);
    EXPECT_EQ(model->themes[0].name, QStringLiteral("锂电池"));
    EXPECT_EQ(model->themes[1].name, QStringLiteral("稀土"));
    ASSERT_EQ(model->stocks.size(), 2);
    EXPECT_EQ(model->stocks[0].name, QStringLiteral("青禾电气"));
    EXPECT_EQ(model->stocks[0].eCode, "SH600000");
    EXPECT_EQ(model->stocks[0].preRiseS.size(), 1);
    EXPECT_EQ(model->stocks[1].eCode, "SZ000001");
    // Neither stock in the literal has "selected", so this is the record's default value.
    EXPECT_FALSE(model->stocks[0].selected);
}

TEST(HeadlineRecords, MissingKeysLeaveEmptyFieldsAndSelectedIsNeverMapped)
{
    // An empty object still maps; absent string keys give null strings, not just empty ones, and
    // absent lists stay empty.
    const auto empty = foundation::mapModel<headlines::HeadlineRecord>(QJsonObject{});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->title.isNull());
    EXPECT_TRUE(empty->stocks.isEmpty());
    EXPECT_TRUE(empty->themes.isEmpty());

    // Even when the JSON carries "selected": true, the mapped record keeps false, so that field is
    // never filled from a reply.
    const auto stock = foundation::mapModel<headlines::RelatedStockRecord>(parse(R"({"name": "x", "selected": true})"));
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->name, "x");
    EXPECT_FALSE(stock->selected);
    EXPECT_TRUE(stock->eCode.isNull());
}

TEST(HeadlineRecords, AReplyArrayKeepsItsGoodHeadlinesWhenOneEntryIsMalformed)
{
    // Four entries: "b" has stocks as a string and 42 is not an object, so only "a" and "c" can
    // map.
    const QJsonArray array = QJsonDocument::fromJson(R"([
        {"_id": "a", "title": "A"},
        {"_id": "b", "stocks": "not a list"},
        42,
        {"_id": "c", "title": "C", "stocks": []}
    ])").array();
    // mapHeadLines drops each entry that fails to map and keeps the rest in their original order,
    // so "a" then "c" remain.
    const QList<headlines::HeadlineRecord> list = headlines::HeadlineRecord::mapHeadLines(array);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]._id, "a");
    EXPECT_EQ(list[1]._id, "c");
    // An empty array gives an empty list, not a failure.
    EXPECT_TRUE(headlines::HeadlineRecord::mapHeadLines(QJsonArray{}).isEmpty());
}

} // namespace
