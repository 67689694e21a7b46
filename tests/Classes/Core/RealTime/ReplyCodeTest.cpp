// Where each kind of market-data reply names its security, and which replies a handler
// takes: all but those that name another code.
#include "Classes/Core/RealTime/ReplyCode.h"

#include "Platform/Foundation/ModelMapper.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

#include <gtest/gtest.h>

namespace {

using core::realtime::ReplyCode;

// QJsonDocument::object() returns an empty object when the text is not a JSON object, so a bad
// literal here shows up as a no-code outcome rather than a crash.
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
    // Each body is checked bare through ofData and wrapped as the Data of a reply with Qid "40"
    // through ofReply. Both must give the same code, and an empty string where the code is
    // missing, not text, or not inside a list.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject data = parsed(c.data);
        EXPECT_EQ(ReplyCode::ofData(data), c.code);
        EXPECT_EQ(ReplyCode::ofReply(QJsonObject{{"Qid", "40"}, {"Data", data}}), c.code);
    }
    // The lower-level readers on the first table: ofJsonTbl takes the JsonTbl object, and
    // ofSecurityTable takes the object at data[0][0], whose own data holds the row starting with
    // "SH600000".
    const QJsonObject table = parsed(cases[0].data).value("JsonTbl").toObject();
    EXPECT_EQ(ReplyCode::ofJsonTbl(table), "SH600000");
    EXPECT_EQ(ReplyCode::ofSecurityTable(table.value("data")[0][0].toObject()), "SH600000");
}

// Only the first record counts: with SH600000 then SZ000001 the code is SH600000, and a default
// reply with no Data gives an empty string.
TEST(ReplyCode, AQuoteReplyNamesTheCodeOfItsFirstRecord)
{
    const auto message = foundation::mapModel<core::realtime::MarketReplyRecord>(
        parsed(R"({"Qid": "17", "Data": {"RepDataStkData": [{"Obj": "SH600000"}, {"Obj": "SZ000001"}]}})"));
    ASSERT_TRUE(message);
    EXPECT_EQ(ReplyCode::ofQuotes(*message), "SH600000");
    EXPECT_EQ(ReplyCode::ofQuotes(core::realtime::MarketReplyRecord()), "");
}

TEST(ReplyCode, OnlyAReplyThatNamesAnotherCodeIsDropped)
{
    const struct {
        const char *name;
        const char *replyCode;
        const char *asked;
        bool taken;
    } cases[] = {
        {"names the code asked", "SH600000", "SH600000", true},
        {"names another code", "SZ000001", "SH600000", false},
        {"names no code (taken by its id)", "", "SH600000", true},
        {"a handler that has asked for nothing", "SH600000", "", false},
        {"a handler that has asked for nothing, a reply that names nothing", "", "", false},
    };
    // isFor keeps a reply when the asked code is non-empty and either equals the reply's code or
    // the reply names none. An empty asked code drops every reply, even one that names nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplyCode::isFor(c.replyCode, c.asked), c.taken);
    }
}

// quotesAmong keeps, in reply order, the records whose Obj is asked or empty. When records exist
// but none is kept it gives nullopt, while an empty record list gives a kept reply with no
// records.
TEST(ReplyCode, AQuoteListKeepsTheRecordsOfTheCodesAsked)
{
    const QStringList asked{"SH600000", "SZ000001", "SZ300750"};
    const struct {
        const char *name;
        const char *records;
        std::optional<QStringList> kept;
    } cases[] = {
        {"all asked, in the reply's order", R"([{"Obj": "SZ000001"}, {"Obj": "SH600000"}])", QStringList{"SZ000001", "SH600000"}},
        {"another list's records among them", R"([{"Obj": "SH601318"}, {"Obj": "SZ300750"}])", QStringList{"SZ300750"}},
        {"another list", R"([{"Obj": "SH601318"}, {"Obj": "SZ000002"}])", std::nullopt},
        {"records without a code", R"([{"ZuiXinJia": 1}])", QStringList{""}},
        {"another list's records and one without a code", R"([{"Obj": "SH601318"}, {"ZuiXinJia": 1}])", QStringList{""}},
        {"no records", R"([])", QStringList{}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = foundation::mapModel<core::realtime::MarketReplyRecord>(
            parsed((QByteArray(R"({"Qid": "22", "Data": {"RepDataStkData": )") + c.records + "}}").constData()));
        ASSERT_TRUE(message);
        const std::optional<core::realtime::MarketReplyRecord> kept = ReplyCode::quotesAmong(*message, asked);
        ASSERT_EQ(kept.has_value(), c.kept.has_value());
        if (!kept)
            continue;
        QStringList codes;
        for (const core::realtime::StockQuoteRecord &record : kept->data().RepDataStkData)
            codes.append(record.Obj());
        EXPECT_EQ(codes, *c.kept);
        // The kept reply carries the original envelope, not just the filtered rows.
        EXPECT_EQ(kept->Qid, "22");
    }
    const auto message = foundation::mapModel<core::realtime::MarketReplyRecord>(
        parsed(R"({"Qid": "22", "Data": {"RepDataStkData": [{"Obj": "SH600000"}]}})"));
    ASSERT_TRUE(message);
    // With no codes asked nothing is kept, whether the record has a code or, as in codeless, none.
    EXPECT_FALSE(ReplyCode::quotesAmong(*message, {})) << "a handler that has asked for nothing takes no quotes";
    const auto codeless = foundation::mapModel<core::realtime::MarketReplyRecord>(
        parsed(R"({"Qid": "22", "Data": {"RepDataStkData": [{"ZuiXinJia": 1}]}})"));
    ASSERT_TRUE(codeless);
    EXPECT_FALSE(ReplyCode::quotesAmong(*codeless, {}));
}

} // namespace
