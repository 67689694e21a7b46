// Bare JSON arrays: accepted by the one request that asks for them, refused elsewhere.
#include "tests/Classes/Core/Network/NetworkTest.h"
#include "tests/Classes/Core/Network/SignalRecorder.h"
#include "tests/support/ScopedSubscription.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kListPath = QStringLiteral("/main/list");

class ArrayReplyTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        gateway().route("GET", kListPath, [this](const gateway::Request &) {
            gateway::Reply reply;
            reply.body = _body;
            return reply;
        });
    }

    // Everything an array request's subscriber sees.
    struct Seen {
        QList<QJsonArray> values;
        QList<reactive::Error> errors;
    };
    Seen getArray()
    {
        Seen seen;
        qmtest::ScopedSubscription d = client().getArrayWithMethod(QStringLiteral("list"), {}).subscribe(
            [&](const QJsonArray &a) { seen.values.append(a); }, [&](const reactive::Error &e) { seen.errors.append(e); });
        EXPECT_TRUE(qmtest::waitFor([&] { return !seen.values.isEmpty() || !seen.errors.isEmpty(); }, kWaitMs));
        return seen;
    }

    QByteArray _body;
};

TEST_F(ArrayReplyTest, TheArrayRequestGetsTheArrayAndAnObjectReadsAsEmpty)
{
    _body = R"([{"_id":"a"},{"_id":"b"}])";
    Seen seen = getArray();
    ASSERT_EQ(seen.values.size(), 1);
    EXPECT_EQ(seen.values.first().size(), 2);
    EXPECT_EQ(seen.values.first().at(1).toObject().value("_id").toString(), "b");

    _body = R"({"message":"ok","payload":[1]})";
    seen = getArray();
    ASSERT_EQ(seen.values.size(), 1);
    EXPECT_TRUE(seen.values.first().isEmpty());

    _body = "[1, 2";
    seen = getArray();
    EXPECT_EQ(seen.values.size(), 0);
    EXPECT_EQ(seen.errors.size(), 1) << "broken JSON stays an error";
}

TEST_F(ArrayReplyTest, OtherRequestsStillRefuseAnArray)
{
    _body = R"([{"_id":"a"}])";
    SignalRecorder recorder(client().getWithMethod(QStringLiteral("list"), {}));
    ASSERT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs));
    EXPECT_TRUE(recorder.values.isEmpty());
    ASSERT_EQ(recorder.errors.size(), 1);
}

} // namespace
