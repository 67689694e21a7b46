// The quote record: its field names, the mapper's rules on it and its sparse storage.
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include <QFile>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The directory comes from the QM_REALTIME_FIXTURES macro. A missing file or invalid JSON gives an
// empty object, which the caller's size assertion then rejects.
QJsonObject readFixture(const QString &name)
{
    QFile file(QStringLiteral(QM_REALTIME_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// These three keys are not text fields: two are read as bools and LingZhangGu as an object, so the
// loop skips them and the checks after it cover them.
const QSet<QString> kNotTexts{QStringLiteral("ShiFouTingPai"), QStringLiteral("RongZiRongQuanBiaoJi"),
                              QStringLiteral("LingZhangGu")};

// Invalid JSON, or a top level that is not an object, yields an empty object.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(QuoteRecord, FixtureWithEveryVendorKeyMapsEveryField)
{
    const QJsonObject fixture = readFixture(QStringLiteral("quote_record_all_fields.json"));
    // The fixture must hold exactly one key per field: the count equals kFieldCount, and the key
    // set equals fieldNames().
    ASSERT_EQ(fixture.size(), core::StockQuoteRecord::kFieldCount);

    const QStringList names = core::StockQuoteRecord::fieldNames();
    const QStringList keys = fixture.keys();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()), QSet<QString>(keys.begin(), keys.end()));

    const auto record = core::StockQuoteRecord::fromJson(fixture);
    ASSERT_TRUE(record);
    // A misspelt field would leave its key unmapped and this count short.
    EXPECT_EQ(record->textCount(), core::StockQuoteRecord::kTextFieldCount);
    for (auto it = fixture.constBegin(); it != fixture.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const auto field = core::StockQuoteRecord::fieldForName(it.key());
        if (kNotTexts.contains(it.key()))
            continue; // checked below
        ASSERT_TRUE(field);
        // Numbers are expected in 'g' format with 10 significant digits; for example, 0.1 + 0.2
        // gives "0.3".
        const QString expected = it.value().isString() ? it.value().toString()
                                                       : QString::number(it.value().toDouble(), 'g', 10);
        EXPECT_EQ(record->text(*field), expected);
    }
    EXPECT_EQ(record->Id(), QStringLiteral("t0-Id"));
    EXPECT_EQ(record->Obj(), QStringLiteral("1001.25"));
    EXPECT_EQ(record->ZuiXinJia(), QStringLiteral("1009.25"));
    EXPECT_FALSE(record->QiTaChengJiaoE().isEmpty());
    EXPECT_FALSE(record->WeiTuoMaiChuLiang5().isEmpty());
    EXPECT_TRUE(record->ShiFouTingPai());
    EXPECT_TRUE(record->RongZiRongQuanBiaoJi());
    EXPECT_EQ(record->LingZhangGu().value(QStringLiteral("ZhongWenJianCheng")).toString(), QStringLiteral("领涨股"));
    // selected and hasAdd are not read from JSON, so they keep their false defaults.
    EXPECT_FALSE(record->selected);
    EXPECT_FALSE(record->hasAdd);

    // Writing back gives the same record.
    const auto again = core::StockQuoteRecord::fromJson(record->toJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toJson(), record->toJson());
}

TEST(QuoteRecord, DynaReplyFillsOnlyTheRequestedFields)
{
    // Five known keys are kept and "Extra" is dropped, so textCount is 5. The numeric Id 7 becomes
    // the text "7".
    const auto record = core::StockQuoteRecord::fromJson(
        parse(R"({"Id":7,"Obj":"SH000001","ZhangFu":"-0.52","ZhangDie":-16.3,"ZuiXinJia":10.5,"Extra":"x"})"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->textCount(), 5);
    EXPECT_EQ(record->Id(), QStringLiteral("7"));
    EXPECT_EQ(record->ZuiXinJia(), QStringLiteral("10.5"));
    EXPECT_EQ(record->ZhangDie(), QStringLiteral("-16.3"));
    EXPECT_EQ(record->ZhangFu(), QStringLiteral("-0.52"));
    // Absent fields read as null texts, so numeric conversions give 0, the flags are false and
    // LingZhangGu is empty.
    EXPECT_TRUE(record->KaiPanJia().isNull());
    EXPECT_EQ(record->ChengJiaoLiang().toLongLong(), 0);
    EXPECT_EQ(record->ZuoShou().toDouble(), 0.0);
    EXPECT_FALSE(record->ShiFouTingPai());
    EXPECT_FALSE(record->RongZiRongQuanBiaoJi());
    EXPECT_TRUE(record->LingZhangGu().isEmpty());
}

TEST(QuoteRecord, MappingRules)
{
    // maps says whether fromJson returns a record. Null is allowed for any field, numbers and
    // bools for texts, and numbers or "1" for flags. Objects or arrays for texts, other text for
    // flags, and text for LingZhangGu reject the whole record. Unknown keys are ignored whatever
    // their shape.
    struct Case {
        const char *name;
        const char *json;
        bool maps;
    };
    const Case cases[] = {
        {"texts and numbers", R"({"Obj":"SZ000001","ZuiXinJia":12})", true},
        {"null leaves a field empty", R"({"ZuiXinJia":null,"ShiFouTingPai":null,"LingZhangGu":null})", true},
        {"bool for a text", R"({"ZuiXinJia":true})", true},
        {"flag as text", R"({"ShiFouTingPai":"1"})", true},
        {"object for a text", R"({"ZuiXinJia":{"a":1}})", false},
        {"array for a text", R"({"Obj":["SH600000"]})", false},
        {"text for a flag", R"({"ShiFouTingPai":"yes"})", false},
        {"text for the leader", R"({"LingZhangGu":"x"})", false},
        {"unknown keys ignored", R"({"NotAField":{"deep":[1]}})", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::StockQuoteRecord::fromJson(parse(c.json)).has_value(), c.maps);
    }
    // true is stored as the text "1"; a numeric flag is true when nonzero, so 0 gives false and 2
    // gives true.
    EXPECT_EQ(core::StockQuoteRecord::fromJson(parse(R"({"ZuiXinJia":true})"))->ZuiXinJia(), QStringLiteral("1"));
    EXPECT_TRUE(core::StockQuoteRecord::fromJson(parse(R"({"ShiFouTingPai":"1"})"))->ShiFouTingPai());
    EXPECT_FALSE(core::StockQuoteRecord::fromJson(parse(R"({"ShiFouTingPai":0})"))->ShiFouTingPai());
    EXPECT_TRUE(core::StockQuoteRecord::fromJson(parse(R"({"ShiFouTingPai":2})"))->ShiFouTingPai());
}

TEST(QuoteRecord, SettersKeepOneSortedEntryPerField)
{
    core::StockQuoteRecord record;
    record.setZuiXinJia(QStringLiteral("1"));
    record.setObj(QStringLiteral("SH600000"));
    record.setQiTaChengJiaoE(QStringLiteral("3"));
    record.setZuiXinJia(QStringLiteral("2"));
    // Setting ZuiXinJia a second time replaces its entry, so three setters on distinct fields give
    // a count of 3, not 4.
    EXPECT_EQ(record.textCount(), 3);
    EXPECT_EQ(record.ZuiXinJia(), QStringLiteral("2"));
    EXPECT_EQ(record.Obj(), QStringLiteral("SH600000"));
    // The global-market list renames records in place.
    record.setZhongWenJianCheng(QStringLiteral("恒生指数"));
    EXPECT_EQ(record.ZhongWenJianCheng(), QStringLiteral("恒生指数"));
    // A null text removes the entry. ZhongWenJianCheng raised the count to 4, and clearing
    // ZuiXinJia brings it back to 3.
    record.setZuiXinJia(QString());
    EXPECT_TRUE(record.ZuiXinJia().isNull());
    EXPECT_EQ(record.textCount(), 3);
    const QStringList keys = record.toJson().keys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{QStringLiteral("Obj"), QStringLiteral("QiTaChengJiaoE"),
                             QStringLiteral("ZhongWenJianCheng")}));
}

TEST(QuoteRecord, NumbersReadAsTheMapperWritesThem)
{
    // The record writes plain numbers itself; every text must be the mapper's.
    const double numbers[] = {0,       12,     -7,      10.5,    -0.13,         0.001,   -0.0015,
                              1e-5,    0.1 + 0.2,       1234.5678,       99999999.99, 1e15 - 0.5,
                              1e15,    1e21,   -3.5e-7, 9007199254740993.0, 4503599627370495.5,
                              123456789012345678.0,     1.0 / 3.0,       -2.0 / 3.0};
    for (const double number : numbers) {
        SCOPED_TRACE(number);
        QString expected;
        // The converter's output for the same double is the expected text, so record and converter
        // must format every listed value alike.
        ASSERT_TRUE(fnd::JsonConverter<QString>::read(QJsonValue(number), expected, 0));
        const auto record = core::StockQuoteRecord::fromJson(QJsonObject{{QStringLiteral("ZuiXinJia"), number}});
        ASSERT_TRUE(record);
        EXPECT_EQ(record->ZuiXinJia(), expected);
    }
    // Integers beyond a double's exact range keep their digits.
    const auto big = core::StockQuoteRecord::fromJson(parse(R"({"ChengJiaoLiang":9007199254740993})"));
    QString expected;
    ASSERT_TRUE(fnd::JsonConverter<QString>::read(parse(R"({"v":9007199254740993})").value(QStringLiteral("v")),
                                                  expected, 0));
    EXPECT_EQ(big->ChengJiaoLiang(), expected);
}

TEST(QuoteRecord, TextsOfAnyLengthAndScriptSurviveEveryChange)
{
    const QString longName = QString(600, QChar(u'股'));
    // 70000 characters is more than an unsigned 16-bit count holds.
    const QString huge = QString(70000, QChar(u'9'));
    core::StockQuoteRecord record;
    record.setZhongWenJianCheng(longName);
    // An empty but non-null text counts as present, so textCount reaches 4.
    record.setObj(QStringLiteral(""));
    record.setQiTaChengJiaoE(huge);
    record.setId(QStringLiteral("7"));
    EXPECT_EQ(record.textCount(), 4);
    EXPECT_EQ(record.ZhongWenJianCheng(), longName);
    EXPECT_EQ(record.QiTaChengJiaoE(), huge);
    EXPECT_EQ(record.Id(), QStringLiteral("7"));
    // An empty text is present and not null; an absent one is null.
    EXPECT_TRUE(record.hasText(core::StockQuoteRecord::Field::Obj));
    EXPECT_FALSE(record.Obj().isNull());
    EXPECT_TRUE(record.Obj().isEmpty());
    EXPECT_TRUE(record.ZuiXinJia().isNull());

    // A copy shares the texts until one side changes.
    core::StockQuoteRecord copy = record;
    EXPECT_TRUE(copy.sameValues(record));
    copy.setZhongWenJianCheng(QStringLiteral("浦发银行"));
    EXPECT_FALSE(copy.sameValues(record));
    EXPECT_EQ(record.ZhongWenJianCheng(), longName);
    EXPECT_EQ(copy.ZhongWenJianCheng(), QStringLiteral("浦发银行"));
    EXPECT_EQ(copy.QiTaChengJiaoE(), huge);
    copy.setQiTaChengJiaoE(QString());
    copy.setObj(QString());
    // Clearing two of the copy's four texts leaves Id and ZhongWenJianCheng, a count of 2.
    EXPECT_EQ(copy.textCount(), 2);
    EXPECT_EQ(copy.Id(), QStringLiteral("7"));
    EXPECT_EQ(copy.ZhongWenJianCheng(), QStringLiteral("浦发银行"));

    // Mapping a long text, and writing it back.
    const auto mapped = core::StockQuoteRecord::fromJson(record.toJson());
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(mapped->sameValues(record));
}

TEST(QuoteRecord, SameValuesComparesTheVendorsValuesOnly)
{
    const auto a = core::StockQuoteRecord::fromJson(parse(R"({"Obj":"SH600000","ZuiXinJia":10.5,"ShiFouTingPai":0})"));
    // The number 10.5 and the string "10.5" map to the same text, and key order plays no part, so
    // a and b compare equal.
    const auto b = core::StockQuoteRecord::fromJson(parse(R"({"ZuiXinJia":"10.5","Obj":"SH600000","ShiFouTingPai":0})"));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->sameValues(*b));
    core::StockQuoteRecord flagged = *b;
    // selected is not compared. Changing a flag, or adding LingZhangGu, does make the records
    // differ.
    flagged.selected = true;
    EXPECT_TRUE(a->sameValues(flagged));
    flagged.setShiFouTingPai(true);
    EXPECT_FALSE(a->sameValues(flagged));
    const auto led = core::StockQuoteRecord::fromJson(
        parse(R"({"Obj":"SH600000","ZuiXinJia":10.5,"ShiFouTingPai":0,"LingZhangGu":{"ZhangFu":1}})"));
    EXPECT_FALSE(a->sameValues(*led));
}
