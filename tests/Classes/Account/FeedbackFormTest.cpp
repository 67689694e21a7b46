// The feedback form on a shown window against the gateway: what it sends for which
// texts, the empty text it refuses, the confirmation that pops it, and a failed send.
#include "Classes/Account/FeedbackScreen.h"
#include "Classes/Account/UserProfileStore.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "tests/Classes/Account/AccountScreenTest.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Settle.h"

#include <QApplication>
#include <QClipboard>

namespace {

using qmtest::kAccountWaitMs;

class FeedbackFormTest : public qmtest::AccountScreenTest {
protected:
    // The form pushed over a root screen, on view.
    account::FeedbackScreen *openForm()
    {
        auto *root = new ui::ViewController();
        _nav = show(root);
        auto *form = new account::FeedbackScreen();
        _nav->pushViewController(form, false);
        form->view()->layoutIfNeeded();
        return form;
    }

    static ui::AlertController *alertWith(const QString &message)
    {
        for (ui::AlertController *alert : ui::AlertController::visibleAlerts()) {
            if (alert->message() == message)
                return alert;
        }
        return nullptr;
    }

    QList<gateway::LoggedRequest> feedbacks()
    {
        QList<gateway::LoggedRequest> out;
        for (const gateway::LoggedRequest &r : gateway().requests()) {
            if (r.path == QLatin1String("/main/feedbacks"))
                out.append(r);
        }
        return out;
    }

    ui::NavigationController *_nav = nullptr;
};

TEST_F(FeedbackFormTest, TheFormTakesTheKeyboardAndTyping)
{
    account::FeedbackScreen *form = openForm();
    EXPECT_EQ(form->title(), QStringLiteral("意见反馈"));
    EXPECT_TRUE(form->textView()->isFirstResponder()) << "the text view takes the keyboard when the form shows";
    EXPECT_EQ(form->nameTextField()->placeholder(), QStringLiteral("非必填"));
    EXPECT_EQ(form->numberTextField()->placeholder(), QStringLiteral("非必填"));
    EXPECT_EQ(form->nameLabel()->text(), QStringLiteral("联系人: "));
    EXPECT_EQ(form->numberLabel()->text(), QStringLiteral("联系方式: "));
    QTest::keyClicks(form->textView(), QStringLiteral("abc"));
    QTest::keyClick(form->textView(), Qt::Key_Backspace);
    QTest::keyClick(form->textView(), Qt::Key_Return);
    EXPECT_EQ(form->textView()->text(), QStringLiteral("ab\n"));
    qmtest::saveScreenshot(_window.get(), "account-feedback");
}

// A long message pasted into the form goes in whole, takes more typing, and is sent whole.
TEST_F(FeedbackFormTest, APastedMegabyteIsTakenWholeAndSent)
{
    account::FeedbackScreen *form = openForm();
    ASSERT_TRUE(form->textView()->isFirstResponder());
    QString pasted;
    while (pasted.size() < (1 << 20))
        pasted += QStringLiteral("行情刷新太慢，the list lags behind the quotes.\n");
    pasted.truncate(1 << 20);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(form->textView(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(form->textView(), QStringLiteral("ok"));
    EXPECT_EQ(form->textView()->text(), pasted + QStringLiteral("ok"));
    qmtest::saveScreenshot(_window.get(), "account-feedback-pasted");

    form->rightButtonClick(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alertWith(QStringLiteral("提交成功！")) != nullptr; }, kAccountWaitMs));
    const QList<gateway::LoggedRequest> sent = feedbacks();
    ASSERT_EQ(sent.size(), 1);
    QString content;
    for (const auto &field : sent.first().form) {
        if (field.first == QLatin1String("content"))
            content = field.second;
    }
    EXPECT_EQ(content.size(), pasted.size() + 2);
    EXPECT_TRUE(content == pasted + QStringLiteral("ok")) << "the text arrives as it was pasted and typed";
}

TEST_F(FeedbackFormTest, AnEmptyTextIsRefusedAndNothingIsSent)
{
    account::FeedbackScreen *form = openForm();
    form->nameTextField()->setText(QStringLiteral("张三"));
    form->rightButtonClick(nullptr);
    ui::AlertController *alert = alertWith(QStringLiteral("反馈内容不能为空！"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->title().isEmpty());
    EXPECT_EQ(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
    EXPECT_EQ(form->loadingView(), nullptr);
    ASSERT_TRUE(qmtest::settleHttp());
    EXPECT_TRUE(feedbacks().isEmpty());
}

TEST_F(FeedbackFormTest, ASubmissionSendsTheThreeFieldsAndPopsAfterTheConfirmation)
{
    struct Case {
        const char *name;
        QString content;
        QString name_;
        QString contact;
    };
    const Case cases[] = {
        {"whitespace alone counts as text; empty name and contact go as empty texts", QStringLiteral("  "), QString(),
         QString()},
        {"every field filled", QStringLiteral("行情刷新太慢"), QStringLiteral("李四"), QStringLiteral("13800000000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().clearLog();
        account::FeedbackScreen *form = openForm();
        const QPointer<account::FeedbackScreen> guarded = form;
        form->textView()->setText(c.content);
        form->nameTextField()->setText(c.name_);
        form->numberTextField()->setText(c.contact);
        form->rightButtonClick(nullptr);
        ASSERT_NE(form->loadingView(), nullptr);
        EXPECT_EQ(form->loadingView()->text(), QStringLiteral("正在提交中..."));
        EXPECT_FALSE(form->textView()->isFirstResponder());

        ASSERT_TRUE(QTest::qWaitFor([&] { return alertWith(QStringLiteral("提交成功！")) != nullptr; }, kAccountWaitMs));
        EXPECT_EQ(form->loadingView(), nullptr);
        const QList<gateway::LoggedRequest> sent = feedbacks();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(QString::fromLatin1(sent.first().method), QStringLiteral("POST"));
        const QList<QPair<QString, QString>> expected{
            {"content", c.content}, {"mobile", c.contact}, {"name", c.name_}};
        QList<QPair<QString, QString>> form_ = sent.first().form;
        std::sort(form_.begin(), form_.end());
        EXPECT_EQ(form_, expected);

        ASSERT_TRUE(alertWith(QStringLiteral("提交成功！"))->tapButtonWithTitle(QStringLiteral("确定")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return _nav->topViewController() != guarded; }, kAccountWaitMs));
        EXPECT_EQ(_nav->viewControllers().size(), 1);
        _window.reset();
    }
}

TEST_F(FeedbackFormTest, AFailedSubmissionRemovesTheLoadingViewAndKeepsTheTextsForAnotherTry)
{
    account::FeedbackScreen *form = openForm();
    form->textView()->setText(QStringLiteral("闪退"));
    form->nameTextField()->setText(QStringLiteral("王五"));
    gateway().setNextReply(QStringLiteral("/main/feedbacks"), 500, "application/json", R"({"message":"serverError"})");
    form->rightButtonClick(nullptr);
    ASSERT_NE(form->loadingView(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->loadingView() == nullptr; }, kAccountWaitMs));
    EXPECT_EQ(alertWith(QStringLiteral("提交成功！")), nullptr);
    EXPECT_EQ(form->textView()->text(), QStringLiteral("闪退"));
    EXPECT_EQ(form->nameTextField()->text(), QStringLiteral("王五"));
    EXPECT_EQ(_nav->topViewController(), form);

    form->rightButtonClick(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alertWith(QStringLiteral("提交成功！")) != nullptr; }, kAccountWaitMs));
    EXPECT_EQ(feedbacks().size(), 2);
}

} // namespace
