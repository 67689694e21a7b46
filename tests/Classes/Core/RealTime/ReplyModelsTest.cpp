// The gateway's reply envelope and body, mapped by the app's mapper.
#include "Classes/Core/RealTime/MarketReplyRecord.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Maps the raw bytes straight through mapModel's QByteArray overload; an empty optional stands for
// a reply the mapper could not map.
std::optional<core::realtime::MarketReplyRecord> mapReply(const char *json)
{
    return foundation::mapModel<core::realtime::MarketReplyRecord>(QByteArray(json));
}

} // namespace

TEST(ReplyModels, EnvelopeAndQuoteRows)
{
    const auto message = mapReply(R"({"Qid":17,"Err":0,"Counter":3,"Data":{"Id":1,
        "RepDataStkData":[{"Obj":"SH600000","ZuiXinJia":10.5,"Unknown":1},{"Obj":"SZ000001","ShiFouTingPai":1}]}})");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Qid, QStringLiteral("17"));
    // Err and Counter are held as numbers, so they compare against 0.0 and 3.0.
    EXPECT_EQ(message->Err, 0.0);
    EXPECT_EQ(message->Counter, 3.0);
    ASSERT_EQ(message->data().RepDataStkData.size(), 2);
    EXPECT_EQ(message->data().RepDataStkData[0].ZuiXinJia(), QStringLiteral("10.5"));
    EXPECT_TRUE(message->data().RepDataStkData[1].ShiFouTingPai());
    EXPECT_TRUE(message->data().RepDataQuoteDynaSingle.isEmpty());
    EXPECT_TRUE(message->data().RepDataXinWenXinXiOutput.isEmpty());
}

// Without Data the optional body is empty, yet data() still yields a body whose lists read empty,
// so those lists can be read without a check. An absent Counter stays empty too.
TEST(ReplyModels, ReplyWithoutDataReadsEmpty)
{
    const auto message = mapReply(R"({"Qid":"5","Err":1})");
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->Data);
    EXPECT_TRUE(message->data().RepDataStkData.isEmpty());
    EXPECT_TRUE(message->data().RepDataJianPanBaoShuChu.isEmpty());
    EXPECT_FALSE(message->Counter);
}

// Element types nest several levels. ZuiXinJia 3100 inside a RepDataQuoteDynaSingle row reads as
// "3100", and LeiXing 1 as 1.0. hasAdd, absent from the ShuJu row, reads false.
TEST(ReplyModels, NestedElementTypes)
{
    const auto message = mapReply(R"({"Qid":"1","Data":{
        "RepDataQuoteDynaSingle":[{"Obj":"SH000001","Data":{"Id":1,"ZhangFu":0.5,"ZhangDie":"15.2","ZuiXinJia":3100}}],
        "RepDataJianPanBaoShuChu":[{"GuanJianZi":"600","JieGuo":[{"LeiXing":1,"ShuJu":[
            {"DaiMa":"SH600000","MingCheng":"青禾电气","ShuXing":"1"}]}]}],
        "RepDataBlockObjOutput":[{"obj":["SH600000","SZ000001"]}],
        "RepDataF10GdjcSdgdOutput":[{"GuDongMingCheng":"x"}]}})");
    ASSERT_TRUE(message);
    const core::realtime::MarketReplyDataRecord &data = message->data();
    ASSERT_EQ(data.RepDataQuoteDynaSingle.size(), 1);
    EXPECT_EQ(data.RepDataQuoteDynaSingle[0].Obj, QStringLiteral("SH000001"));
    EXPECT_EQ(data.RepDataQuoteDynaSingle[0].Data.ZuiXinJia(), QStringLiteral("3100"));
    EXPECT_EQ(data.RepDataQuoteDynaSingle[0].Data.ZhangDie(), QStringLiteral("15.2"));
    ASSERT_EQ(data.RepDataJianPanBaoShuChu.size(), 1);
    const auto &lookup = data.RepDataJianPanBaoShuChu[0];
    EXPECT_EQ(lookup.GuanJianZi, QStringLiteral("600"));
    ASSERT_EQ(lookup.JieGuo.size(), 1);
    EXPECT_EQ(lookup.JieGuo[0].LeiXing, 1.0);
    ASSERT_EQ(lookup.JieGuo[0].ShuJu.size(), 1);
    EXPECT_EQ(lookup.JieGuo[0].ShuJu[0].DaiMa, QStringLiteral("SH600000"));
    EXPECT_FALSE(lookup.JieGuo[0].ShuJu[0].hasAdd);
    ASSERT_EQ(data.RepDataBlockObjOutput.size(), 1);
    // obj is a plain list of texts, mapped in order to a QStringList.
    EXPECT_EQ(data.RepDataBlockObjOutput[0].obj, (QStringList{QStringLiteral("SH600000"), QStringLiteral("SZ000001")}));
    EXPECT_EQ(data.RepDataF10GdjcSdgdOutput.size(), 1);
}

// One bad part anywhere fails the whole reply. In the first case the first row is fine but the
// second holds an object for ZuiXinJia, and the result is still empty rather than a partial list.
// Text for Err is refused here as "bad", while the "-1" text in the reader test maps.
TEST(ReplyModels, AnyUnmappablePartMapsTheWholeReplyToNothing)
{
    struct Case {
        const char *name;
        const char *json;
    };
    const Case cases[] = {
        {"object for a quote text", R"({"Qid":"0","Data":{"RepDataStkData":[{"Obj":"SH600000"},{"ZuiXinJia":{}}]}})"},
        {"null quote row", R"({"Qid":"0","Data":{"RepDataStkData":[null]}})"},
        {"quote rows not an array", R"({"Qid":"0","Data":{"RepDataStkData":{"Obj":"SH600000"}}})"},
        {"text for the error number", R"({"Qid":"0","Err":"bad"})"},
        {"Data not an object", R"({"Qid":"0","Data":[1]})"},
        {"bad lookup match", R"({"Qid":"5","Data":{"RepDataJianPanBaoShuChu":[{"JieGuo":[{"ShuJu":[7]}]}]}})"},
        {"index element Data not an object", R"({"Qid":"1","Data":{"RepDataQuoteDynaSingle":[{"Data":"x"}]}})"},
        {"one news item with an object for its title",
         R"({"Qid":"19","Data":{"RepDataXinWenXinXiOutput":[{"Obj":"SH600000","Data":[{"title":"a"},{"title":{}}]}]}})"},
        {"news items not an array", R"({"Qid":"19","Data":{"RepDataXinWenXinXiOutput":[{"Data":{"title":"a"}}]}})"},
        {"a report with a list for its date",
         R"({"Qid":"18","Data":{"RepDataGeGuTouZiYanBaoOutPut":[{"Data":[{"baoGaoRiQi":[1]}]}]}})"},
        {"an announcement block that is a bare text", R"({"Qid":"20","Data":{"RepDataGongGaoXinXiOutput":["x"]}})"},
        {"an F10 element that is not an object", R"({"Qid":"0","Data":{"RepDataF10GsgkOutput":[{"Obj":"SH600000"},7]}})"},
        {"an F10 field holding an object", R"({"Qid":"0","Data":{"RepDataF10GlcOutPut":[{"data":[{"xm":{"a":1}}]}]}})"},
        {"an F10 list of bare values", R"({"Qid":"0","Data":{"RepDataF10ZygcOutput":[{"Data":[{"data":[1,2]}]}]}})"},
        {"a shareholder row that is not an object", R"({"Qid":"0","Data":{"RepDataF10GdjcSdgdOutput":[[1]]}})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(mapReply(c.json));
    }
}

// Lists of news, announcements, reports and F10 blocks map every element, and each element's
// fields map by name.
TEST(ReplyModels, ListsMapEveryElement)
{
    const auto message = mapReply(R"({"Qid":"19","Data":{
        "RepDataXinWenXinXiOutput":[{"Obj":"SH600000","TotalCount":2,"Data":[
            {"title":"业绩预增","date":"20261211093000","source":"澄岳财经报","context":"http://t/1.txt"},
            {"title":"回购进展","date":20261210150000}]}],
        "RepDataGongGaoXinXiOutput":[{"Obj":"SH600000","Data":[{"title":"年报","context":"http://d/1.pdf"}]}],
        "RepDataGeGuTouZiYanBaoOutPut":[{"Data":[{"yanBaoBiaoTi":"首次覆盖","pinJiLeiBie":"买入"}]}],
        "RepDataF10ZygcOutput":[{"Obj":"SH600000","Data":[{"date":"2026-06-30 00:00:00",
            "data":[{"hy":"银行业","zysr":12.5,"zysrzb":"98.1"}]}]}]}})");
    ASSERT_TRUE(message);
    const core::realtime::MarketReplyDataRecord &data = message->data();
    ASSERT_EQ(data.RepDataXinWenXinXiOutput.size(), 1);
    const core::realtime::StockNewsListRecord &news = data.RepDataXinWenXinXiOutput.first();
    EXPECT_EQ(news.Obj, QStringLiteral("SH600000"));
    EXPECT_EQ(news.TotalCount, 2.0);
    ASSERT_EQ(news.Data.size(), 2);
    EXPECT_EQ(news.Data[0].title, QStringLiteral("业绩预增"));
    EXPECT_EQ(news.Data[0].source, QStringLiteral("澄岳财经报"));
    // A numeric date is kept as its digits, matching the text form used in the first item.
    EXPECT_EQ(news.Data[1].date, QStringLiteral("20261210150000")) << "a number is kept as its text";
    // The second item has no context key, so the field stays a null string, not an empty one.
    EXPECT_TRUE(news.Data[1].context.isNull());
    ASSERT_EQ(data.RepDataGongGaoXinXiOutput.size(), 1);
    // value(0) gives a default element on an empty list, so a mapping that dropped items fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(data.RepDataGongGaoXinXiOutput[0].Data.value(0).context, QStringLiteral("http://d/1.pdf"));
    ASSERT_EQ(data.RepDataGeGuTouZiYanBaoOutPut.size(), 1);
    EXPECT_EQ(data.RepDataGeGuTouZiYanBaoOutPut[0].Data.value(0).pinJiLeiBie, QStringLiteral("买入"));
    ASSERT_EQ(data.RepDataF10ZygcOutput.size(), 1);
    // F10 rows keep their raw JSON in fields, read here by key rather than through typed members.
    EXPECT_EQ(data.RepDataF10ZygcOutput[0].fields.value("Obj").toString(), QStringLiteral("SH600000"));
}
