// What the server receives for each kind of parameter, for every verb: in the query
// of a GET, in the form body of a POST, PUT or DELETE.
#include "Classes/Core/Network/FormEncoder.h"
#include "tests/Classes/Core/Network/NetworkTest.h"
#include "tests/Classes/Core/Network/SignalRecorder.h"

#include <QVariantList>

namespace {

// Each case pairs parameters with the exact bytes expected. The same table checks the encoder and
// every verb's query or body.
struct EncodingCase {
    const char *name;
    QVariantMap parameters;
    QByteArray wire;
};

// Built once on first use and shared by all tests.
const QList<EncodingCase> &encodingCases()
{
    // Only the top level is sorted: lists keep element order, map keys are sorted. Unreserved -._~
    // stay literal. The integer exceeds 2^53, above which a double cannot hold every integer, so
    // its exact digits show it never went through a double.
    static const QList<EncodingCase> kCases{
        {"top-level names in ascending order",
         {{"b", "2"}, {"a", "1"}, {"c", "3"}},
         "a=1&b=2&c=3"},
        {"a list gives one name[] pair per element, in list order",
         {{"a", QVariantList{"z", 1, "y"}}},
         "a[]=z&a[]=1&a[]=y"},
        {"a map gives name[key] pairs in key order",
         {{"c", QVariantMap{{"k", "v"}, {"j", "w"}}}},
         "c[j]=w&c[k]=v"},
        {"every reserved character is escaped in values",
         {{"r", ":/?&=;+!@#$()',*"}},
         "r=%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A"},
        {"space, percent and brackets are escaped in values, unreserved ones are not",
         {{"s", "a b%c[d]-._~"}},
         "s=a%20b%25c%5Bd%5D-._~"},
        {"Chinese text is escaped as UTF-8",
         {{"keyword", QStringLiteral("嘉穗控股")}},
         "keyword=%E5%98%89%E7%A9%97%E6%8E%A7%E8%82%A1"},
        {"reserved characters in names are escaped, brackets and full stop kept",
         {{"a b&c.d[x]", "1"}},
         "a%20b%26c.d[x]=1"},
        {"Chinese map keys are escaped inside the brackets",
         {{"m", QVariantMap{{QStringLiteral("名"), QStringLiteral("值")}}}},
         "m[%E5%90%8D]=%E5%80%BC"},
        {"numbers in their shortest text, booleans as 1 and 0",
         {{"n", 42}, {"d", 1.5}, {"t", true}, {"f", false}, {"big", qint64(9007199254740993)}},
         "big=9007199254740993&d=1.5&f=0&n=42&t=1"},
        {"lists, maps and texts together, sorted at the top level",
         {{"page", 1}, {"codes", QVariantList{"SH600000", "SZ000001"}}, {"filter", QVariantMap{{"type", "1"}}}},
         "codes[]=SH600000&codes[]=SZ000001&filter[type]=1&page=1"},
    };
    return kCases;
}

class ParameterEncodingTest : public NetworkTest {
protected:
    // Sends the parameters with `verb` to the echo route and returns what the
    // gateway received.
    gateway::LoggedRequest sendEcho(const QByteArray &verb, const QVariantMap &parameters)
    {
        const QString method = QStringLiteral("echo");
        reactive::Signal<QJsonObject> signal;
        // Any verb other than GET, POST or PUT is sent as DELETE.
        if (verb == "GET")
            signal = client().getWithMethod(method, parameters);
        else if (verb == "POST")
            signal = client().postWithMethod(method, parameters);
        else if (verb == "PUT")
            signal = client().putWithMethod(method, parameters);
        else
            signal = client().deleteWithMethod(method, parameters);
        SignalRecorder recorder(signal);
        EXPECT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs));
        EXPECT_EQ(recorder.values.size(), 1);
        // All verbs hit the main echo route, so the newest request there is the one just sent.
        return lastRequestFor(QStringLiteral("/main/echo"));
    }
};

} // namespace

TEST_F(ParameterEncodingTest, EncoderWritesEachCase)
{
    for (const EncodingCase &c : encodingCases()) {
        SCOPED_TRACE(c.name);
        // The encoder alone, without the network, must write each case's bytes.
        EXPECT_EQ(core::network::FormEncoder::queryString(c.parameters), c.wire);
    }
}

TEST_F(ParameterEncodingTest, GetCarriesParametersInTheQuery)
{
    for (const EncodingCase &c : encodingCases()) {
        SCOPED_TRACE(c.name);
        const gateway::LoggedRequest seen = sendEcho("GET", c.parameters);
        EXPECT_EQ(seen.method, "GET");
        // FullyEncoded compares the escaped bytes as sent rather than a decoded form.
        EXPECT_EQ(seen.query.query(QUrl::FullyEncoded).toUtf8(), c.wire);
        EXPECT_TRUE(seen.body.isEmpty());
    }
}

TEST_F(ParameterEncodingTest, PostPutAndDeleteCarryParametersInAFormBody)
{
    // All three non-GET verbs must put the same bytes in a form body with an empty query.
    for (const QByteArray verb : {"POST", "PUT", "DELETE"}) {
        for (const EncodingCase &c : encodingCases()) {
            SCOPED_TRACE(verb.toStdString() + ": " + c.name);
            const gateway::LoggedRequest seen = sendEcho(verb, c.parameters);
            EXPECT_EQ(seen.method, verb);
            EXPECT_EQ(seen.body, c.wire);
            EXPECT_TRUE(seen.query.isEmpty()) << "parameters leaked into the address";
            EXPECT_EQ(seen.header("Content-Type"), "application/x-www-form-urlencoded");
        }
    }
}

TEST_F(ParameterEncodingTest, ServerDecodesChineseAndReservedValuesBack)
{
    // The value holds a space, & and =, which must come back as one value. The list must come back
    // as two a[] values in order.
    const QVariantMap parameters{{"keyword", QStringLiteral("汀岚 银行&x=1")}, {"a", QVariantList{"1", "2"}}};
    const gateway::LoggedRequest get = sendEcho("GET", parameters);
    EXPECT_EQ(get.queryValue(QStringLiteral("keyword")), QStringLiteral("汀岚 银行&x=1"));
    const gateway::LoggedRequest post = sendEcho("POST", parameters);
    EXPECT_EQ(post.formValue(QStringLiteral("keyword")), QStringLiteral("汀岚 银行&x=1"));
    EXPECT_EQ(post.formValues(QStringLiteral("a[]")), (QStringList{"1", "2"}));
}

TEST_F(ParameterEncodingTest, ChineseTextInAGetPathQueryIsEscapedAndParametersFollowIt)
{
    // A query written into the method name is escaped as UTF-8, with the space as %20. The
    // parameters follow it after an &.
    SignalRecorder recorder(client().getWithMethod(QStringLiteral("echo?keyword=银行 A"), {{"page", 2}}));
    ASSERT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs));
    ASSERT_EQ(recorder.values.size(), 1);
    const gateway::LoggedRequest seen = lastRequestFor(QStringLiteral("/main/echo"));
    EXPECT_EQ(seen.query.query(QUrl::FullyEncoded), QStringLiteral("keyword=%E9%93%B6%E8%A1%8C%20A&page=2"));
    EXPECT_EQ(seen.queryValue(QStringLiteral("keyword")), QStringLiteral("银行 A"));
}

TEST_F(ParameterEncodingTest, NoParametersLeaveTheAddressAndBodyBare)
{
    // With no parameters, a GET carries no query and a DELETE no body.
    const gateway::LoggedRequest get = sendEcho("GET", {});
    EXPECT_TRUE(get.query.isEmpty());
    const gateway::LoggedRequest del = sendEcho("DELETE", {});
    EXPECT_TRUE(del.body.isEmpty());
}
