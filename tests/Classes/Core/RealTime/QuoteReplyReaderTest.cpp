// The quote reply reader against the general path (QJsonDocument and the model
// mapper): whatever it reads, it reads exactly as they do; whatever it declines, the
// general path decides.
#include "Classes/Core/RealTime/QuoteReplyReader.h"

#include "tools/gateway/MarketData.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The reference the reader is held to: a parse error, or a top level that is not an object (as for
// "[]" or an empty input), gives nullopt before mapModel runs. Otherwise the result is whatever
// mapModel makes of the object, which may itself be nullopt.
std::optional<core::realtime::MarketReplyRecord> generalPath(const QByteArray &bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return foundation::mapModel<core::realtime::MarketReplyRecord>(document.object());
}

// Everything a reply the reader takes can hold.
void expectSame(const core::realtime::MarketReplyRecord &read, const core::realtime::MarketReplyRecord &general)
{
    // QString's == counts a null string equal to an empty one, so each text field is compared
    // twice: by value, then by isNull. This catches a reader that yields "" where the general path
    // yields a null string for a missing Qid.
    EXPECT_EQ(read.Qid, general.Qid);
    EXPECT_EQ(read.Qid.isNull(), general.Qid.isNull());
    EXPECT_EQ(read.Err, general.Err);
    EXPECT_EQ(read.Counter, general.Counter);
    // ASSERT_EQ returns from this helper on a mismatch, so general.Data is dereferenced below only
    // when both sides hold a body.
    ASSERT_EQ(read.Data.has_value(), general.Data.has_value());
    if (!read.Data)
        return;
    // Same value-then-null check as for Qid, since Id may be absent or, as in the
    // booleans-and-nulls case, null.
    EXPECT_EQ(read.Data->Id, general.Data->Id);
    EXPECT_EQ(read.Data->Id.isNull(), general.Data->Id.isNull());
    const QList<core::realtime::StockQuoteRecord> &rows = read.Data->RepDataStkData;
    ASSERT_EQ(rows.size(), general.Data->RepDataStkData.size());
    // Each row must agree both as a record (sameValues, printing both sides as indented JSON on
    // failure) and as serialized objects (equal toJson output); SCOPED_TRACE marks the failing
    // index.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rows[i].sameValues(general.Data->RepDataStkData[i]))
            << QJsonDocument(rows[i].toJson()).toJson().constData() << " vs "
            << QJsonDocument(general.Data->RepDataStkData[i].toJson()).toJson().constData();
        EXPECT_EQ(rows[i].toJson(), general.Data->RepDataStkData[i].toJson());
    }
}

// One reply text and its expected outcome; name only feeds SCOPED_TRACE, since the parameter name
// is the index.
struct Case {
    const char *name;
    QByteArray json;
    bool read; // whether the reader takes it (else the general path decides)
};

class QuoteReplyReaderCases : public testing::TestWithParam<Case> {};

// A reply the reader declines passes as soon as read is empty, and the general path is never
// consulted for it. A reply it takes must also be accepted by the general path and match it field
// by field. Taking a case marked false, or declining one marked true, fails at the first assert.
TEST_P(QuoteReplyReaderCases, ReadsExactlyAsTheGeneralPathOrDeclines)
{
    const Case &c = GetParam();
    SCOPED_TRACE(c.name);
    const std::optional<core::realtime::MarketReplyRecord> read = core::realtime::QuoteReplyReader::read(c.json);
    ASSERT_EQ(read.has_value(), c.read);
    if (!read)
        return;
    const std::optional<core::realtime::MarketReplyRecord> general = generalPath(c.json);
    ASSERT_TRUE(general) << "the reader took a reply the general path refuses";
    expectSame(*read, *general);
}

const Case kCases[] = {
    {"a watch-list reply",
     R"({"Qid":"0","Err":0,"Counter":3,"Data":{"Id":1,"RepDataStkData":[{"Obj":"SH600000","ZhongWenJianCheng":"青禾电气","ZuiXinJia":10.5,"ZhangFu":-1.25,"ShiFouTingPai":0}]}})",
     true},
    {"keys in another order, spaces everywhere",
     " \n{ \"Data\" : { \"RepDataStkData\" : [ { \"ZuiXinJia\" : \"9.99\" } , { } ] , \"Id\" : \"x\" } ,\t\"Qid\" : 17 }\r\n",
     true},
    {"a number as the request id, fractions and exponents",
     R"({"Qid":11,"Data":{"RepDataStkData":[{"ZuiXinJia":1e2,"ZhangFu":0.001,"ZhangDie":-0.0001,"ChengJiaoE":123456789012345678,"HuanShou":1.5E-3,"ZongShiZhi":1e21}]}})",
     true},
    {"whole doubles and big integers", R"({"Data":{"RepDataStkData":[{"ZuiXinJia":2.0,"ZhangFu":9007199254740993,"ZhangDie":-9223372036854775808}]}})", true},
    {"booleans and nulls", R"({"Qid":null,"Err":null,"Data":{"Id":null,"RepDataStkData":[{"ZuiXinJia":true,"ZhangFu":false,"ZhangDie":null,"ShiFouTingPai":true,"RongZiRongQuanBiaoJi":"1","LingZhangGu":null}]}})", true},
    {"flags as texts and numbers", R"({"Data":{"RepDataStkData":[{"ShiFouTingPai":"true","RongZiRongQuanBiaoJi":2}]}})", true},
    {"simple escapes and empty texts", R"({"Qid":"a\"b\\c\/d","Data":{"RepDataStkData":[{"ZhongWenJianCheng":"x\ny\tz","Obj":""}]}})", true},
    {"unknown keys of any shape", R"({"Extra":{"a":[1,{"b":null}],"c":"d"},"Qid":"5","Data":{"RepDataStkData":[{"NoSuchField":[[[]]],"Obj":"SZ000001","Other":{"x":1}}]}})", true},
    {"an empty object", "{}", true},
    {"no Data", R"({"Qid":"1"})", true},
    {"Data null", R"({"Qid":"1","Data":null})", true},
    {"rows null", R"({"Qid":"1","Data":{"RepDataStkData":null}})", true},
    {"an empty list", R"({"Qid":"1","Data":{"RepDataStkData":[]}})", true},
    {"four-byte UTF-8", "{\"Data\":{\"RepDataStkData\":[{\"ZhongWenJianCheng\":\"\xF0\x9F\x93\x88 \xE4\xB8\xAD\"}]}}", true},
    {"an Err the gateway sends as text", R"({"Qid":"3","Err":"-1"})", true},

    {"another kind of Data", R"({"Qid":"27","Data":{"Id":1,"JsonTbl":[[1,2]]}})", false},
    {"a record field holding an object", R"({"Data":{"RepDataStkData":[{"ZuiXinJia":{"x":1}}]}})", false},
    {"the leading stock as an object", R"({"Data":{"RepDataStkData":[{"LingZhangGu":{"ZhangFu":"1"}}]}})", false},
    {"a record field twice", R"({"Data":{"RepDataStkData":[{"ZuiXinJia":1,"ZuiXinJia":2}]}})", false},
    {"a top-level key twice", R"({"Qid":"1","Qid":"2"})", false},
    {"a unicode escape", R"({"Qid":"\u0031"})", false},
    {"a bad escape", R"({"Qid":"\q"})", false},
    {"a raw control character", "{\"Qid\":\"a\tb\"}", false},
    {"invalid UTF-8", "{\"Qid\":\"\xC3\x28\"}", false},
    {"an overlong form", "{\"Qid\":\"\xC0\xAF\"}", false},
    {"a surrogate in UTF-8", "{\"Qid\":\"\xED\xA0\x80\"}", false},
    {"an integer beyond 64 bits", R"({"Data":{"RepDataStkData":[{"ZuiXinJia":18446744073709551616}]}})", false},
    {"minus zero", R"({"Data":{"RepDataStkData":[{"ZuiXinJia":-0}]}})", false},
    {"an infinite number", R"({"Data":{"RepDataStkData":[{"ZuiXinJia":1e400}]}})", false},
    {"a number too small to hold", R"({"Data":{"RepDataStkData":[{"ZuiXinJia":1e-400}]}})", false},
    {"a leading zero", R"({"Qid":01})", false},
    {"garbage after the object", R"({"Qid":"1"} x)", false},
    {"a byte-order mark", "\xEF\xBB\xBF{\"Qid\":\"1\"}", false},
    {"a truncated reply", R"({"Qid":"1","Data":{"RepDataStkData":[{"Obj":"SH6)", false},
    {"a null row", R"({"Data":{"RepDataStkData":[null]}})", false},
    {"a row that is a number", R"({"Data":{"RepDataStkData":[1]}})", false},
    {"a request id that is an object", R"({"Qid":{}})", false},
    {"an array at the top", "[]", false},
    {"nothing", "", false},
    {"unknown keys nested too deep", "{\"x\":" + QByteArray(100, '[') + QByteArray(100, ']') + "}", false},
};

// Parameter names are the case index because gtest allows only letters, digits and underscores
// there, which the spaced case names would break.
INSTANTIATE_TEST_SUITE_P(Replies, QuoteReplyReaderCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) { return std::to_string(info.index); });

// Every field the gateway can send, for a whole market, compact and indented.
TEST(QuoteReplyReader, ReadsTheGatewaysWholeMarketExactlyAsTheGeneralPath)
{
    // Rows come from the test gateway's market data, built from fixed arguments and advanced once
    // before any record is read.
    const QDateTime closed(QDate(2026, 12, 14), QTime(20, 0), gateway::MarketData::beijing());
    gateway::MarketData market(7, closed);
    market.advance();
    QJsonArray rows;
    for (const gateway::Security &security : market.securities())
        rows.append(market.record(security, core::realtime::StockQuoteRecord::fieldNames()));
    // Requires more than 100 rows, so an empty or tiny market cannot make the comparison pass
    // trivially.
    ASSERT_GT(rows.size(), 100);
    const QJsonObject reply{{QStringLiteral("Qid"), QStringLiteral("11")},
                            {QStringLiteral("Err"), 0},
                            {QStringLiteral("Counter"), 9},
                            {QStringLiteral("Data"), QJsonObject{{QStringLiteral("Id"), 4},
                                                                 {QStringLiteral("RepDataStkData"), rows}}}};
    // Compact output has no whitespace and Indented adds newlines and indentation throughout, so
    // both byte shapes of the same reply must read and match.
    for (const auto format : {QJsonDocument::Compact, QJsonDocument::Indented}) {
        const QByteArray bytes = QJsonDocument(reply).toJson(format);
        const std::optional<core::realtime::MarketReplyRecord> read = core::realtime::QuoteReplyReader::read(bytes);
        ASSERT_TRUE(read);
        const std::optional<core::realtime::MarketReplyRecord> general = generalPath(bytes);
        ASSERT_TRUE(general);
        expectSame(*read, *general);
    }
}

} // namespace
