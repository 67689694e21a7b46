// The share kit's sharing: every share is recorded, and the answer comes on a later pass
// of the event loop with the state a test or the setting picks.
#include "Platform/Services/ShareKitShare.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kit = services::ShareKitShare;

struct Answer {
    int state = -1;
    QString error;
};

class ShareKitShareTest : public ::testing::Test {
protected:
    void SetUp() override { Kit::reset(); }
    void TearDown() override
    {
        qunsetenv("QUILLMERE_SHARE_STATE");
        Kit::reset();
    }
    static Answer shareAndWait(bool editor)
    {
        Answer answer;
        const auto handler = [&](int state, const QString &error) { answer = {state, error}; };
        if (editor)
            Kit::showShareEditor(1, {{"text", "t"}}, handler);
        else
            Kit::share(23, {{"text", "t"}}, handler);
        EXPECT_EQ(answer.state, -1) << "not before the event loop runs";
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.state != -1; }, 2000));
        return answer;
    }
};

TEST_F(ShareKitShareTest, TheSettingOrATestPicksTheAnswer)
{
    struct Case {
        const char *name;
        const char *setting; // null: unset
        int picked;          // -1: none
        int state;
        bool hasError;
    };
    const Case cases[] = {
        {"success by default", nullptr, -1, Kit::StateSuccess, false},
        {"the setting picks a failure, with an error", "2", -1, Kit::StateFail, true},
        {"the setting picks a cancel", "3", -1, Kit::StateCancel, false},
        {"a setting out of range is ignored", "7", -1, Kit::StateSuccess, false},
        {"a test's pick wins over the setting", "3", Kit::StateSuccess, Kit::StateSuccess, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Kit::reset();
        if (c.setting)
            qputenv("QUILLMERE_SHARE_STATE", c.setting);
        else
            qunsetenv("QUILLMERE_SHARE_STATE");
        if (c.picked >= 0)
            Kit::setAnswer(c.picked);
        const Answer answer = shareAndWait(false);
        EXPECT_EQ(answer.state, c.state);
        EXPECT_EQ(!answer.error.isEmpty(), c.hasError);
    }
}

TEST_F(ShareKitShareTest, EveryShareIsRecordedWithItsWay)
{
    (void)shareAndWait(false);
    (void)shareAndWait(true);
    const QList<Kit::Share> shares = Kit::shares();
    ASSERT_EQ(shares.size(), 2);
    EXPECT_EQ(shares.at(0).platform, 23);
    EXPECT_FALSE(shares.at(0).throughEditor);
    EXPECT_EQ(shares.at(1).platform, 1);
    EXPECT_TRUE(shares.at(1).throughEditor);
    EXPECT_EQ(shares.at(1).parameters.value("text").toString(), QStringLiteral("t"));
}

} // namespace
