/*
 * Checks the mapping between JSON and model structs. Each model lists its members in a static
 * fields() table built with foundation::fields and foundation::field, and mapModel, mapArray and
 * toJson read and write the struct through that table. The main test feeds a table of cases to
 * mapModel<Probe>. A case either expects no result or gives a JSON object holding only the fields
 * that differ from a default Probe, and expectedProbe widens that object to the full toJson output
 * before the compact bytes are compared. Further tests cover top-level arrays, members inherited
 * from a base, a map-write-map round trip, and the QJsonValue and QJsonObject entry points.
 */
#include "Platform/Foundation/ModelMapper.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QStringList>

#include <variant>

namespace {

// An element model with one required field.
struct Item {
    // An Item object with no code, or with code null, does not map, and that failure spreads to
    // the Probe or array that holds it.
    QString code;
    std::optional<double> price;

    // Function-local static: the table is built once on first call and the returned reference
    // stays valid for all later calls.
    static const auto &fields()
    {
        static const auto table = foundation::fields<Item>(foundation::field("code", &Item::code).required(),
                                                    foundation::field("price", &Item::price));
        return table;
    }
};

// One field of every kind; it contains itself, so it spells out its table type.
struct Probe {
    QString text;
    std::optional<double> number;
    std::optional<qint64> count;
    std::optional<bool> maybeFlag;
    bool flag = false;
    double plainNumber = 0;
    int plainInt = 0;
    qint64 plainWide = 0;
    QStringList texts;
    QList<double> numbers;
    QVariantList variants;
    QVariant any;
    QJsonValue raw;
    QJsonObject rawObject;
    QJsonArray rawArray;
    // A null here leaves the optional empty, but a present object that lacks code fails the whole
    // Probe.
    std::optional<Item> item;
    QList<Item> items;
    // Being optional, this field keeps a present empty array apart from a null or absent one; `[]`
    // stays present after mapping.
    std::optional<QList<Item>> maybeItems;
    // This pointer makes Probe recursive, so a nested input can go as deep as the input allows;
    // kMaxMappingDepth bounds how deep the mapping goes.
    std::shared_ptr<Probe> child;
    int statusCode = 0;  // never mapped

    // Nineteen members are listed; statusCode is the only one left out, so an input key with that
    // name is ignored.
    static const foundation::FieldTable<Probe> &fields()
    {
        static const auto table = foundation::fields<Probe>(
            foundation::field("text", &Probe::text), foundation::field("number", &Probe::number),
            foundation::field("count", &Probe::count), foundation::field("maybeFlag", &Probe::maybeFlag),
            foundation::field("flag", &Probe::flag), foundation::field("plainNumber", &Probe::plainNumber),
            foundation::field("plainInt", &Probe::plainInt), foundation::field("plainWide", &Probe::plainWide),
            foundation::field("texts", &Probe::texts), foundation::field("numbers", &Probe::numbers),
            foundation::field("variants", &Probe::variants), foundation::field("any", &Probe::any),
            foundation::field("raw", &Probe::raw), foundation::field("rawObject", &Probe::rawObject),
            foundation::field("rawArray", &Probe::rawArray), foundation::field("item", &Probe::item),
            foundation::field("items", &Probe::items),
            foundation::field("maybeItems", &Probe::maybeItems), foundation::field("child", &Probe::child));
        return table;
    }
};

// The app's models derive from a base whose status code is never mapped.
struct BaseModel {
    // QuoteRecord's table does not list this member, so it keeps 0 whatever the input holds.
    int statusCode = 0;
    QString Obj;
};

struct QuoteRecord : BaseModel {
    QString ZuiXinJia;
    std::optional<bool> ShiFouTingPai;
    // hasAdd is not in the table either, so `"hasAdd":true` in the input leaves it false.
    bool hasAdd = false;

    static const auto &fields()
    {
        // Obj is declared in BaseModel but is named here through QuoteRecord, and the test below
        // shows that it maps.
        static const auto table = foundation::fields<QuoteRecord>(
            foundation::field("Obj", &QuoteRecord::Obj), foundation::field("ZuiXinJia", &QuoteRecord::ZuiXinJia),
            foundation::field("ShiFouTingPai", &QuoteRecord::ShiFouTingPai));
        return table;
    }
};

// Compact output turns each comparison into a check of exact bytes, so number formatting and the
// key order of QJsonObject (sorted) both count.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// What toJson gives for a Probe that maps from `expected`: an empty Probe's
// output with the listed keys replaced (null removes a key), children alike.
QJsonObject expectedProbe(const QJsonObject &expected)
{
    // Starting from the output of a default Probe puts every field's empty form in place, and the
    // entries of expected only override keys.
    QJsonObject result = foundation::toJson(Probe{});
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // A child's expected entries are themselves differences from an empty Probe, so they are
        // widened the same way: `{"child":{"count":2}}` becomes a full Probe output with count 2
        // under child.
        if (it.value().isNull())
            result.remove(it.key());
        else if (it.key() == QLatin1String("child"))
            result.insert(it.key(), expectedProbe(it.value().toObject()));
        else
            result.insert(it.key(), it.value());
    }
    return result;
}

// Example: nested("[", "", "]", 3) gives `[[[]]]`.
QByteArray nested(const QByteArray &open, const QByteArray &inner, const QByteArray &close, int depth)
{
    return open.repeated(depth) + inner + close.repeated(depth);
}

// The innermost `{}` is itself a Probe, so nestedChildren(2) gives `{"child":{"child":{}}}`, which
// is three Probe objects.
QByteArray nestedChildren(int depth)
{
    return nested(R"({"child":)", "{}", "}", depth);
}

// A case whose want holds Nothing expects mapModel to return no value at all.
struct Nothing {};
struct Case {
    const char *name;
    QByteArray json;
    std::variant<Nothing, QByteArray> want;  // expected JSON of the differences from an empty Probe
};

std::vector<Case> mappingCases()
{
    // A named value of type Nothing lets each brace initializer pick the Nothing alternative of
    // the variant.
    const Nothing nothing;
    // In these cases any field the mapper rejects fails the whole Probe, including a bad element
    // deep inside a list or a nested model. A null for a whole field leaves the field at its
    // default. Depth follows kMaxMappingDepth: nesting up to the limit maps and one level past it
    // fails, and 200 arrays nested inside a variant also fail.
    return {
        // Keys
        {"empty object maps with every field empty", "{}", QByteArray("{}")},
        {"unknown keys are ignored", R"({"nope":1,"text":"a","deep":{"x":[1]}})",
         QByteArray(R"({"text":"a"})")},
        {"keys match exactly, case included", R"({"Text":"a","TEXT":1})", QByteArray("{}")},
        {"a key that names no field is not mapped", R"({"statusCode":500})", QByteArray("{}")},
        // Text fields
        {"text is kept", R"({"text":"青禾电气"})", QByteArray(R"({"text":"青禾电气"})")},
        {"integer number for text keeps its digits", R"({"text":17})", QByteArray(R"({"text":"17"})")},
        {"decimal number for text keeps its decimal text", R"({"text":10.5})",
         QByteArray(R"({"text":"10.5"})")},
        {"large integer for text stays exact", R"({"text":1234567890123})",
         QByteArray(R"({"text":"1234567890123"})")},
        {"negative fraction for text", R"({"text":-0.05})", QByteArray(R"({"text":"-0.05"})")},
        {"bool for text becomes 1 or 0", R"({"text":true})", QByteArray(R"({"text":"1"})")},
        {"null text stays empty", R"({"text":null})", QByteArray("{}")},
        {"object for text maps to nothing", R"({"text":{}})", nothing},
        {"array for text maps to nothing", R"({"text":["a"]})", nothing},
        // Number fields
        {"number for number", R"({"number":12.5})", QByteArray(R"({"number":12.5})")},
        {"text for number is read as a number", R"({"number":"12.5"})",
         QByteArray(R"({"number":12.5})")},
        {"text with spaces around a number", R"({"number":" -7 "})", QByteArray(R"({"number":-7})")},
        {"text that is not a number maps to nothing", R"({"number":"12.5abc"})", nothing},
        {"empty text for number maps to nothing", R"({"number":""})", nothing},
        {"text nan for number maps to nothing", R"({"number":"nan"})", nothing},
        {"null number stays empty", R"({"number":null})", QByteArray("{}")},
        {"object for number maps to nothing", R"({"number":{"v":1}})", nothing},
        {"integer field keeps large integers exactly", R"({"count":9007199254740993})",
         QByteArray(R"({"count":9007199254740993})")},
        {"text for integer field", R"({"count":"42"})", QByteArray(R"({"count":42})")},
        {"whole decimal text for integer field", R"({"count":"42.0"})", QByteArray(R"({"count":42})")},
        {"fraction for integer field maps to nothing", R"({"count":1.5})", nothing},
        {"int field out of range maps to nothing", R"({"plainInt":3000000000})", nothing},
        {"plain numbers from numbers and texts", R"({"plainNumber":"3.25","plainInt":-7,"plainWide":1234567890123})",
         QByteArray(R"({"plainNumber":3.25,"plainInt":-7,"plainWide":1234567890123})")},
        {"null plain number and bool keep their initial value", R"({"plainNumber":null,"flag":null})",
         QByteArray("{}")},
        // Bool fields
        {"bools from true and false", R"({"flag":true,"maybeFlag":false})",
         QByteArray(R"({"flag":true,"maybeFlag":false})")},
        {"bools from numbers 1 and 0", R"({"flag":1,"maybeFlag":0})",
         QByteArray(R"({"flag":true,"maybeFlag":false})")},
        {"bool from text 1", R"({"maybeFlag":"1"})", QByteArray(R"({"maybeFlag":true})")},
        {"bool from another text maps to nothing", R"({"flag":"yes"})", nothing},
        {"array for bool maps to nothing", R"({"flag":[]})", nothing},
        // Lists of plain values
        {"text list converts numbers to text", R"({"texts":["a",1,2.5]})",
         QByteArray(R"({"texts":["a","1","2.5"]})")},
        {"text list with an object maps to nothing", R"({"texts":["a",{}]})", nothing},
        {"number list reads numbers and number texts", R"({"numbers":[1,2.5,"3"]})",
         QByteArray(R"({"numbers":[1,2.5,3]})")},
        {"number list with a null element maps to nothing", R"({"numbers":[1,null]})", nothing},
        {"object for a list maps to nothing", R"({"numbers":{"0":1}})", nothing},
        {"null list stays empty", R"({"numbers":null})", QByteArray("{}")},
        // Raw values
        {"raw values are kept as they come",
         R"({"raw":{"a":[1,null]},"rawObject":{"b":true},"rawArray":[1,"x",null]})",
         QByteArray(R"({"raw":{"a":[1,null]},"rawObject":{"b":true},"rawArray":[1,"x",null]})")},
        {"raw object given an array maps to nothing", R"({"rawObject":[]})", nothing},
        {"raw array given text maps to nothing", R"({"rawArray":"x"})", nothing},
        {"variants keep nested values and nulls", R"({"any":{"k":[1,"x",null,2.5]},"variants":[1,"two",true,null]})",
         QByteArray(R"({"any":{"k":[1,"x",null,2.5]},"variants":[1,"two",true,null]})")},
        // Nested models
        {"nested model with text converted to number", R"({"item":{"code":"SH600000","price":"10.5","x":1}})",
         QByteArray(R"({"item":{"code":"SH600000","price":10.5}})")},
        {"nested model without its required field maps to nothing", R"({"item":{"price":1}})", nothing},
        {"nested model with its required field null maps to nothing", R"({"item":{"code":null}})", nothing},
        {"nested model given an array maps to nothing", R"({"item":[]})", nothing},
        {"null nested model stays empty", R"({"item":null})", QByteArray("{}")},
        {"nested model held by pointer, twice", R"({"child":{"text":1,"child":{"count":2}}})",
         QByteArray(R"({"child":{"text":"1","child":{"count":2}}})")},
        // Arrays of models
        {"array of models maps each element", R"({"items":[{"code":"A"},{"code":"B","price":2}]})",
         QByteArray(R"({"items":[{"code":"A"},{"code":"B","price":2}]})")},
        {"one element that does not map fails the whole object",
         R"({"text":"a","items":[{"code":"A"},{"price":2}]})", nothing},
        {"null element in an array of models maps to nothing", R"({"items":[null]})", nothing},
        {"text element in an array of models maps to nothing", R"({"items":["A"]})", nothing},
        {"present empty optional array stays present", R"({"maybeItems":[]})",
         QByteArray(R"({"maybeItems":[]})")},
        {"null optional array stays empty", R"({"maybeItems":null})", QByteArray("{}")},
        // Malformed input
        {"malformed JSON maps to nothing", R"({"text":"a")", nothing},
        {"trailing garbage maps to nothing", R"({"text":"a"} x)", nothing},
        {"empty input maps to nothing", "", nothing},
        {"a top-level array is not an object", R"([{"text":"a"}])", nothing},
        {"a top-level text is not an object", R"("text")", nothing},
        // Depth
        {"10000 nested arrays map to nothing without a crash",
         "{\"any\":" + nested("[", "", "]", 10000) + "}", nothing},
        {"10000 nested children map to nothing without a crash", nestedChildren(10000), nothing},
        {"children nested past the depth limit map to nothing", nestedChildren(foundation::kMaxMappingDepth + 1),
         nothing},
        {"arrays nested past the depth limit in a variant map to nothing",
         "{\"any\":" + nested("[", "", "]", 200) + "}", nothing},
        {"children nested up to the depth limit map", nestedChildren(foundation::kMaxMappingDepth),
         nestedChildren(foundation::kMaxMappingDepth)},
    };
}

} // namespace

// A Nothing case only needs mapModel to return no value. Any other case compares the compact
// toJson of the result with the widened expectation. SCOPED_TRACE names the case in every failure
// message.
TEST(ModelMapper, MappingRules)
{
    for (const Case &c : mappingCases()) {
        SCOPED_TRACE(c.name);
        const std::optional<Probe> got = foundation::mapModel<Probe>(c.json);
        if (std::holds_alternative<Nothing>(c.want)) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        ASSERT_TRUE(got.has_value());
        const QJsonObject expected =
            expectedProbe(QJsonDocument::fromJson(std::get<QByteArray>(c.want)).object());
        // Converting to std::string makes gtest print both sides readably when they differ.
        EXPECT_EQ(compact(foundation::toJson(*got)).toStdString(), compact(expected).toStdString());
    }
}

TEST(ModelMapper, ArraysOfModels)
{
    struct ArrayCase {
        const char *name;
        QByteArray json;
        // nullopt means mapArray must fail. Otherwise this holds each element's code in order, and
        // a number code such as 600001 arrives as the text "600001".
        std::optional<QStringList> codes;
    };
    const ArrayCase cases[] = {
        {"every element maps", R"([{"code":"SH600000"},{"code":600001}])", QStringList{"SH600000", "600001"}},
        {"empty array", "[]", QStringList{}},
        {"one element missing its required field", R"([{"code":"A"},{}])", std::nullopt},
        {"an element that is not an object", R"([{"code":"A"},1])", std::nullopt},
        {"an object instead of an array", R"({"code":"A"})", std::nullopt},
        {"malformed", "[{", std::nullopt},
    };
    for (const ArrayCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto items = foundation::mapArray<Item>(c.json);
        // An ASSERT failure ends the whole test at the first case whose success does not match,
        // before the result would be dereferenced.
        ASSERT_EQ(items.has_value(), c.codes.has_value());
        if (!items)
            continue;
        QStringList codes;
        for (const Item &item : *items)
            codes << item.code;
        EXPECT_EQ(codes, *c.codes);
    }
}

TEST(ModelMapper, BaseClassMembersMapAndStatusCodeNeverDoes)
{
    // This call uses the QJsonObject overload of mapModel rather than raw bytes.
    const auto record = foundation::mapModel<QuoteRecord>(QJsonDocument::fromJson(
        R"({"Obj":"SH600000","ZuiXinJia":10.5,"ShiFouTingPai":1,"statusCode":500,"hasAdd":true})").object());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Obj, "SH600000");
    // The number 10.5 becomes the text "10.5", and the 1 given for ShiFouTingPai becomes true.
    EXPECT_EQ(record->ZuiXinJia, "10.5");
    EXPECT_EQ(record->ShiFouTingPai, true);
    EXPECT_EQ(record->statusCode, 0);
    EXPECT_FALSE(record->hasAdd);
}

// Maps the JSON, writes the model back with toJson and maps that output again; the two toJson
// outputs must match byte for byte.
TEST(ModelMapper, ModelWrittenBackMapsToTheSameModel)
{
    // The null inside texts maps to a null QString, whereas a null inside the number list makes a
    // Probe fail.
    const QByteArray json = R"({"text":"a","number":1.25,"count":1234567890123,"maybeFlag":true,
        "flag":true,"plainNumber":2,"plainInt":3,"plainWide":4,"texts":["x",null],"numbers":[1.5],
        "variants":[1,"v"],"any":{"k":"v"},"raw":[1],"rawObject":{"o":1},"rawArray":[2],
        "item":{"code":"I","price":1},"items":[{"code":"L"}],
        "maybeItems":[],"child":{"text":"c"}})";
    const auto first = foundation::mapModel<Probe>(json);
    ASSERT_TRUE(first.has_value());
    const auto second = foundation::mapModel<Probe>(foundation::toJson(*first));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(compact(foundation::toJson(*second)), compact(foundation::toJson(*first)));
    EXPECT_EQ(second->texts, (QStringList{"x", QString()}));
    // A 13-digit count passes through toJson and back and stays an exact integer.
    EXPECT_EQ(second->count, 1234567890123);
    ASSERT_TRUE(second->child);
    EXPECT_EQ(second->child->text, "c");
}

// Through a QJsonValue, mapModel accepts only an object and mapArray only an array. Text and an
// undefined value both give nothing.
TEST(ModelMapper, ValueAndObjectEntryPointsAgree)
{
    const QJsonObject object{{"code", "SH600000"}};
    EXPECT_EQ(foundation::mapModel<Item>(object)->code, "SH600000");
    EXPECT_EQ(foundation::mapModel<Item>(QJsonValue(object))->code, "SH600000");
    EXPECT_FALSE(foundation::mapModel<Item>(QJsonValue("SH600000")).has_value());
    EXPECT_FALSE(foundation::mapModel<Item>(QJsonValue()).has_value());
    EXPECT_EQ(foundation::mapArray<Item>(QJsonValue(QJsonArray{object}))->size(), 1);
    EXPECT_FALSE(foundation::mapArray<Item>(QJsonValue(object)).has_value());
}
