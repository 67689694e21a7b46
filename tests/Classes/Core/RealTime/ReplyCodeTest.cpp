// Where each kind of market-data reply names its security, and what a reply that names
// none is for.
#include "Classes/Core/RealTime/ReplyCode.h"

#include "Platform/Foundation/ModelMapper.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using core::realtime::ReplyCode;

QJsonObject parsed(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(ReplyCode, EachKindOfReplyNamesItsCodeWhereItKeepsIt)
{
    const struct {
        const char *name;
        const char *data;
        const char *code;
    } cases[] = {
        {"a table", R"({"JsonTbl": {"data": [[{"data": [["SH600000", {"data": [[1, 2]]}]]}]]}})", "SH600000"},
        {"indicator outputs", R"({"RepDataZhiBiaoShuChu": [{"Obj": "SZ000001", "ShuJu": []}]})", "SZ000001"},
        {"block statistics", R"({"RepDataTongJiApp": [{"Obj": "B$993002", "ZiJinLiuXiang": []}]})", "B$993002"},
        {"a table without rows", R"({"JsonTbl": {"data": []}})", ""},
        {"a table whose security row is not a list", R"({"JsonTbl": {"data": [[{"data": ["SH600000"]}]]}})", ""},
        {"a code that is not text", R"({"JsonTbl": {"data": [[{"data": [[600000, {}]]}]]}})", ""},
        {"indicator outputs without a code", R"({"RepDataZhiBiaoShuChu": [{"ShuJu": []}]})", ""},
        {"an error reply", R"({})", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject data = parsed(c.data);
        EXPECT_EQ(ReplyCode::ofData(data), c.code);
        EXPECT_EQ(ReplyCode::ofReply(QJsonObject{{"Qid", "40"}, {"Data", data}}), c.code);
    }
    const QJsonObject table = parsed(cases[0].data).value("JsonTbl").toObject();
    EXPECT_EQ(ReplyCode::ofJsonTbl(table), "SH600000");
    EXPECT_EQ(ReplyCode::ofSecurityTable(table.value("data")[0][0].toObject()), "SH600000");
}

TEST(ReplyCode, AQuoteReplyNamesTheCodeOfItsFirstRecord)
{
    const auto message = foundation::mapModel<core::realtime::MarketReplyRecord>(
        parsed(R"({"Qid": "17", "Data": {"RepDataStkData": [{"Obj": "SH600000"}, {"Obj": "SZ000001"}]}})"));
    ASSERT_TRUE(message);
    EXPECT_EQ(ReplyCode::ofQuotes(*message), "SH600000");
    EXPECT_EQ(ReplyCode::ofQuotes(core::realtime::MarketReplyRecord()), "");
}

TEST(ReplyCode, AReplyThatNamesNoCodeIsForNoOne)
{
    EXPECT_TRUE(ReplyCode::isFor("SH600000", "SH600000"));
    EXPECT_FALSE(ReplyCode::isFor("SZ000001", "SH600000"));
    EXPECT_FALSE(ReplyCode::isFor("", "SH600000"));
    EXPECT_FALSE(ReplyCode::isFor("", "")) << "a handler that has asked for nothing takes nothing";
}

} // namespace
