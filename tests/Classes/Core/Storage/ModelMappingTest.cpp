/*
 * Tests that foundation::mapModel turns JSON into each core::models record, covering field values,
 * number-to-text and text-to-number coercion, keys that are never read, and payloads that must
 * fail. A table of named cases pairs each payload with a runner. The runner from maps expects a
 * model with statusCode 0, runs the case's checks, then maps the model's toJson output again and
 * requires the same JSON. The runner from fails only expects mapping to yield no value. A second
 * test checks BaseRecord::propertyIsIgnored on three names.
 */
#include "tests/Classes/Core/Storage/StorageTest.h"

#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Classes/Core/Models/IpoRecord.h"
#include "Classes/Core/Models/ThemeLeaderRecord.h"
#include "Classes/Core/Models/ThemeRecord.h"
#include "Classes/Core/Models/UserProfileRecord.h"
#include "Classes/Core/Models/WatchedStockRecord.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Maps `json` as model M; `check` runs on the result when one is expected.
template <typename M>
std::function<void(const QByteArray &)> maps(std::function<void(const M &)> check)
{
    // The check is captured by value, so the returned runner stays usable after maps returns.
    return [check](const QByteArray &json) {
        const auto model = foundation::mapModel<M>(json);
        // ASSERT_TRUE inside this void lambda returns from the lambda only, so a failed mapping
        // skips the check and round trip instead of dereferencing an empty optional.
        ASSERT_TRUE(model.has_value());
        // statusCode stays 0 even when the payload carries 7, 1 or 200.
        EXPECT_EQ(model->statusCode, 0);
        check(*model);
        // Written back and mapped again, it is the same model.
        const auto again = foundation::mapModel<M>(foundation::toJson(*model));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(foundation::toJson(*again), foundation::toJson(*model));
    };
}

// Builds a runner whose only expectation is that mapModel returns no value for the payload.
template <typename M>
std::function<void(const QByteArray &)> fails()
{
    return [](const QByteArray &json) { EXPECT_FALSE(foundation::mapModel<M>(json).has_value()); };
}

} // namespace

TEST(ModelMapping, EachModelMapsItsFieldsAndIgnoresStatusCode)
{
    // Each case has a label for SCOPED_TRACE, a payload, and a runner from maps or fails.
    struct Case {
        const char *name;
        QByteArray json;
        std::function<void(const QByteArray &)> run;
    };
    const Case cases[] = {
        {"code-lookup row; app flag and statusCode are never read",
         R"({"DaiMa":"SH600000","MingCheng":"青禾电气","ShuXing":1,"hasAdd":true,"statusCode":7})",
         maps<core::models::CodeMatchRecord>([](const core::models::CodeMatchRecord &m) {
             EXPECT_EQ(m.DaiMa, QStringLiteral("SH600000"));
             EXPECT_EQ(m.MingCheng, QStringLiteral("青禾电气"));
             // A numeric ShuXing of 1 is stored as the text "1".
             EXPECT_EQ(m.ShuXing, QStringLiteral("1"));
             // hasAdd is true in the payload but stays false.
             EXPECT_FALSE(m.hasAdd);
         })},
        {"code-lookup row with nothing in it", "{}",
         maps<core::models::CodeMatchRecord>(
             [](const core::models::CodeMatchRecord &m) { EXPECT_TRUE(m.DaiMa.isNull()); })},
        {"watch-list stock; selected is never read",
         R"({"eCode":"SZ000001","iCode":"57f1","name":"嘉穗控股","selected":true,"extra":[1]})",
         maps<core::models::WatchedStockRecord>([](const core::models::WatchedStockRecord &m) {
             EXPECT_EQ(m.eCode, QStringLiteral("SZ000001"));
             EXPECT_EQ(m.iCode, QStringLiteral("57f1"));
             EXPECT_EQ(m.name, QStringLiteral("嘉穗控股"));
             EXPECT_FALSE(m.selected);
         })},
        {"IPO record; a numeric price becomes text",
         R"({"eCode":"SH732001","iCode":"x","ipoCode":"732001","ipoPrice":9.87,)"
         R"("ipoPurchaseDate":"2016-05-03T16:30:00.000Z","name":"新股"})",
         maps<core::models::IpoRecord>([](const core::models::IpoRecord &m) {
             // The number 9.87 is stored as the text "9.87".
             EXPECT_EQ(m.ipoPrice, QStringLiteral("9.87"));
             EXPECT_EQ(m.ipoCode, QStringLiteral("732001"));
             EXPECT_EQ(m.ipoPurchaseDate, QStringLiteral("2016-05-03T16:30:00.000Z"));
             EXPECT_EQ(m.name, QStringLiteral("新股"));
         })},
        {"theme record keeps its market array; hasAdd is never read",
         R"({"_id":"t1","name":"锂电池","pinyin":"lidianchi","pinyinF":"ldc","iCode":"991001",)"
         R"("eCode":"B$991001","topicIndex":12,"market":["SH","SZ"],"hasAdd":true})",
         maps<core::models::ThemeRecord>([](const core::models::ThemeRecord &m) {
             EXPECT_EQ(m._id, QStringLiteral("t1"));
             EXPECT_EQ(m.pinyinF, QStringLiteral("ldc"));
             EXPECT_EQ(m.eCode, QStringLiteral("B$991001"));
             // The number 12 is stored as the text "12".
             EXPECT_EQ(m.topicIndex, QStringLiteral("12"));
             // The market array is kept as a QJsonArray with its order unchanged.
             EXPECT_EQ(m.market, (QJsonArray{"SH", "SZ"}));
             EXPECT_FALSE(m.hasAdd);
         })},
        {"leading stock", R"({"iCode":"a","eCode":"SZ002460","name":"赣锋锂业","statusCode":1})",
         maps<core::models::ThemeLeaderRecord>([](const core::models::ThemeLeaderRecord &m) {
             EXPECT_EQ(m.eCode, QStringLiteral("SZ002460"));
             EXPECT_EQ(m.name, QStringLiteral("赣锋锂业"));
         })},
        {"followed theme with its theme and leading stock",
         R"({"theme":{"name":"锂电池","iCode":"991001","eCode":"B$991001","statusCode":3},)"
         R"("stock":{"name":"赣锋锂业","eCode":"SZ002460"},"selected":true})",
         maps<core::models::FollowedThemeRecord>([](const core::models::FollowedThemeRecord &m) {
             ASSERT_TRUE(m.theme.has_value());
             EXPECT_EQ(m.theme->iCode, QStringLiteral("991001"));
             // A statusCode inside the nested theme object is ignored too, so 3 becomes 0.
             EXPECT_EQ(m.theme->statusCode, 0);
             ASSERT_TRUE(m.stock.has_value());
             EXPECT_EQ(m.stock->name, QStringLiteral("赣锋锂业"));
             EXPECT_FALSE(m.selected);
         })},
        {"followed theme whose leading stock is null has none",
         R"({"theme":{"name":"无人机"},"stock":null})",
         maps<core::models::FollowedThemeRecord>([](const core::models::FollowedThemeRecord &m) {
             ASSERT_TRUE(m.theme.has_value());
             EXPECT_EQ(m.theme->name, QStringLiteral("无人机"));
             // A null stock yields an empty optional and does not fail the whole record.
             EXPECT_FALSE(m.stock.has_value());
         })},
        {"followed theme whose theme is not an object fails", R"({"theme":"B$991001"})",
         fails<core::models::FollowedThemeRecord>()},
        {"alert message from a push; numbers may come as texts; hasRead never read",
         R"({"name":"青禾电气","sCode":"SH600000","price":10.5,"pdfUrl":"http://h/a.pdf",)"
         R"("time":"1462293000","insertTime":1462293000.5,"messageType":11,"policyType":"7",)"
         R"("hasRead":1,"statusCode":200})",
         maps<core::models::AlertMessageRecord>([](const core::models::AlertMessageRecord &m) {
             EXPECT_EQ(m.price, QStringLiteral("10.5"));
             // The text "1462293000" becomes the double 1462293000.0, and the text "7" for
             // policyType becomes 7.
             EXPECT_EQ(m.time, 1462293000.0);
             EXPECT_EQ(m.insertTime, 1462293000.5);
             EXPECT_EQ(m.messageType, 11);
             EXPECT_EQ(m.policyType, 7);
             // hasRead is 1 in the payload, but the optional stays empty.
             EXPECT_FALSE(m.hasRead.has_value());
         })},
        {"alert message with missing fields leaves them empty", R"({"messageType":31})",
         maps<core::models::AlertMessageRecord>([](const core::models::AlertMessageRecord &m) {
             EXPECT_TRUE(m.name.isNull());
             EXPECT_TRUE(m.pdfUrl.isNull());
             // A missing numeric field leaves its optional empty.
             EXPECT_FALSE(m.time.has_value());
             EXPECT_EQ(m.messageType, 31);
         })},
        {"alert message whose type is no number fails", R"({"messageType":"price"})",
         fails<core::models::AlertMessageRecord>()},
        {"user profile",
         R"({"_id":"u1","mobile":"13800000000","createdAt":"2016-01-01T00:00:00Z",)"
         R"("updatedAt":"2016-02-01T00:00:00Z","alarmDisabled":false,"validAt":"x"})",
         maps<core::models::UserProfileRecord>([](const core::models::UserProfileRecord &m) {
             EXPECT_EQ(m._id, QStringLiteral("u1"));
             EXPECT_EQ(m.mobile, QStringLiteral("13800000000"));
             EXPECT_EQ(m.updatedAt, QStringLiteral("2016-02-01T00:00:00Z"));
             // alarmDisabled is false in the payload; the extra validAt key is not checked.
             EXPECT_EQ(m.alarmDisabled, false);
         })},
        {"user profile with an object for a text fails", R"({"mobile":{"n":1}})",
         fails<core::models::UserProfileRecord>()},
    };
    // SCOPED_TRACE adds the case label to any failure, and a failed ASSERT in one runner ends only
    // that case, so the rest still run.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.run(c.json);
    }
}

// Checks propertyIsIgnored for statusCode, name and StatusCode.
TEST(ModelMapping, OnlyStatusCodeIsIgnoredByName)
{
    EXPECT_TRUE(core::models::BaseRecord::propertyIsIgnored(QStringLiteral("statusCode")));
    EXPECT_FALSE(core::models::BaseRecord::propertyIsIgnored(QStringLiteral("name")));
    // The match is case-sensitive: StatusCode is not ignored.
    EXPECT_FALSE(core::models::BaseRecord::propertyIsIgnored(QStringLiteral("StatusCode")));
}
