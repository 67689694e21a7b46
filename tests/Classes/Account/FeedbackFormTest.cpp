// The feedback form on a shown window against the gateway: what it sends for which
// texts, the empty text it refuses, the confirmation that pops it, and a failed send.
#include "Classes/Account/FeedbackScreen.h"
#include "Classes/Account/UserProfileStore.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "tests/Classes/Account/AccountScreenTest.h"
#include "tests/support/InputMethods.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Settle.h"
#include "tests/support/Taps.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QTextCharFormat>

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

    // Input as the platform hands it to the window: keys to whatever holds the focus,
    // touches and the wheel to what lies under the point (points of `widget`).
    QWindow *handle() { return _window->windowHandle(); }
    QPoint inWindow(const QWidget *widget, const QPointF &point) const
    {
        return widget->mapTo(_window.get(), point.toPoint());
    }
    void typeInWindow(const QString &text)
    {
        for (const QChar c : text) {
            if (c == u'\n') {
                QTest::keyClick(handle(), Qt::Key_Return);
                continue;
            }
            QTest::simulateEvent(handle(), true, 0, Qt::NoModifier, QString(c), false);
            QTest::simulateEvent(handle(), false, 0, Qt::NoModifier, QString(c), false);
        }
    }
    void tapInWindow(const QWidget *widget, const QPointF &point)
    {
        QTest::mouseClick(handle(), Qt::LeftButton, {}, inWindow(widget, point));
    }
    void dragInWindow(const QWidget *widget, const QPointF &from, const QPointF &to)
    {
        constexpr int kSteps = 8;
        constexpr int kFrameMs = 16;
        QTest::mousePress(handle(), Qt::LeftButton, {}, inWindow(widget, from), kFrameMs);
        for (int i = 1; i <= kSteps; ++i)
            QTest::mouseMove(handle(), inWindow(widget, from + (to - from) * i / kSteps), kFrameMs);
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, inWindow(widget, to), kFrameMs);
    }

    // How many pixels of the caret's colour the view shows where its caret stands.
    static int caretPixels(ui::TextView *view)
    {
        const QRect area = view->caretRect().toAlignedRect().adjusted(-1, -1, 1, 1) & view->rect();
        if (area.isEmpty())
            return 0;
        const QImage shown = view->grab(area).toImage();
        const QColor tint = view->tintColor();
        int count = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (qAbs(c.red() - tint.red()) + qAbs(c.green() - tint.green()) + qAbs(c.blue() - tint.blue()) < 60)
                    ++count;
            }
        }
        return count;
    }

    static bool inSight(ui::TextView *view, const QRectF &rect)
    {
        return !rect.isEmpty() && QRectF(view->rect()).contains(rect);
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

// The box is a scroll view that keeps its caret in sight: fifteen lines typed show the
// last one with the caret after it, a drag brings the first back, the wheel goes both
// ways, and the text stays whole throughout.
TEST_F(FeedbackFormTest, FifteenTypedLinesKeepTheCaretInSightAndScrollBackWhole)
{
    account::FeedbackScreen *form = openForm();
    ui::TextView *box = form->textView();
    box->resignFirstResponder();
    ASSERT_TRUE(qmtest::runQueuedCalls());
    EXPECT_EQ(caretPixels(box), 0) << "no caret without the keyboard";
    tapInWindow(box, QPointF(box->rect().center()));
    ASSERT_TRUE(box->isFirstResponder()) << "a tap gives the box the keyboard";
    ASSERT_TRUE(qmtest::runQueuedCalls());
    EXPECT_GT(caretPixels(box), 0) << "the caret stands where the text goes";

    QString typed;
    for (int i = 1; i <= 15; ++i)
        typed += QStringLiteral("第%1行 line %1%2").arg(i).arg(i < 15 ? QStringLiteral("\n") : QString());
    typeInWindow(typed);
    ASSERT_EQ(box->text(), typed) << "every key arrived";
    ASSERT_EQ(box->lineCount(), 15);
    ASSERT_TRUE(qmtest::runQueuedCalls());
    EXPECT_TRUE(inSight(box, box->lineRect(14))) << "the last line shows whole";
    EXPECT_TRUE(inSight(box, box->caretRect()));
    EXPECT_GT(caretPixels(box), 0) << "the caret shows after the last line";
    EXPECT_LT(box->lineRect(0).bottom(), 0) << "the first line has scrolled out at the top";
    EXPECT_GT(box->contentOffset().y(), 0);
    qmtest::saveScreenshot(_window.get(), "account-feedback-fifteen-lines");

    // A finger drags the text down until its first line shows.
    const QRectF inside = box->rect();
    for (int stroke = 0; stroke < 4 && !inSight(box, box->lineRect(0)); ++stroke)
        dragInWindow(box, QPointF(inside.center().x(), inside.top() + 20), QPointF(inside.center().x(), inside.bottom() - 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->isDragging() && !box->isDecelerating(); }, kAccountWaitMs));
    EXPECT_TRUE(inSight(box, box->lineRect(0))) << "dragged back to the first line";
    EXPECT_EQ(box->contentOffset().y(), 0) << "settled at the top after the drag";
    EXPECT_TRUE(box->isFirstResponder()) << "a drag does not take the keyboard away";
    EXPECT_EQ(box->text(), typed);
    ASSERT_TRUE(qmtest::runQueuedCalls());
    qmtest::saveScreenshot(_window.get(), "account-feedback-scrolled-to-first");

    // The wheel goes down to the end and stops there, then back up to the top.
    for (int notch = 0; notch < 20; ++notch)
        qmtest::wheelAt(box, inside.center(), -1);
    EXPECT_TRUE(inSight(box, box->lineRect(14)));
    EXPECT_EQ(box->contentOffset().y(), box->maximumContentOffset().y());
    for (int notch = 0; notch < 20; ++notch)
        qmtest::wheelAt(box, inside.center(), 1);
    EXPECT_EQ(box->contentOffset().y(), 0);

    // Typing while the caret is out of sight brings it back.
    typeInWindow(QStringLiteral("完"));
    EXPECT_EQ(box->text(), typed + QStringLiteral("完"));
    EXPECT_TRUE(inSight(box, box->caretRect()));
    EXPECT_TRUE(inSight(box, box->lineRect(box->lineCount() - 1)));
}

// Chinese typed through an input method, as the platform hands it to the focus object: the
// composition (preedit) shows at the caret before it is text, and what the method commits
// goes in there. Then a tap puts the caret back in the text and the next commit goes there.
TEST_F(FeedbackFormTest, AnInputMethodsCompositionShowsAtTheCaretAndItsCommitGoesInThere)
{
    account::FeedbackScreen *form = openForm();
    ui::TextView *box = form->textView();
    _window->activateWindow(); // no window manager does it under Xvfb
    ASSERT_TRUE(QTest::qWaitForWindowActive(_window.get()));
    typeInWindow(QStringLiteral("行情ab"));
    QTest::keyClick(handle(), Qt::Key_Left);
    const QRectF caretBefore = box->caretRect();

    const QString composing = QStringLiteral("zhong'wen");
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    QInputMethodEvent preedit(composing, {{QInputMethodEvent::TextFormat, 0, int(composing.size()), underline},
                                          {QInputMethodEvent::Cursor, int(composing.size()), 1, QVariant()}});
    QObject *focus = QGuiApplication::focusObject();
    ASSERT_NE(focus, nullptr);
    // The platform's input context sends the method's events only to a focus object that
    // answers that it takes them.
    QInputMethodQueryEvent takesInputMethods(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &takesInputMethods);
    ASSERT_TRUE(takesInputMethods.value(Qt::ImEnabled).toBool());
    QCoreApplication::sendEvent(focus, &preedit);
    EXPECT_EQ(box->text(), QStringLiteral("行情ab")) << "a composition is not text yet";
    const qreal composed = QFontMetricsF(box->font()).horizontalAdvance(composing);
    EXPECT_NEAR(box->caretRect().left(), caretBefore.left() + composed, 2) << "the caret stands after the composition";
    EXPECT_EQ(box->caretRect().top(), caretBefore.top());
    ASSERT_TRUE(qmtest::runQueuedCalls());
    EXPECT_GT(caretPixels(box), 0);
    qmtest::saveScreenshot(_window.get(), "account-feedback-composing");

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中文"));
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    EXPECT_EQ(box->text(), QStringLiteral("行情a中文b"));
    ASSERT_TRUE(qmtest::runQueuedCalls());
    EXPECT_GT(caretPixels(box), 0);
    qmtest::saveScreenshot(_window.get(), "account-feedback-committed");

    // A tap at the text's start, then another commit.
    const QRectF line = box->lineRect(0);
    tapInWindow(box, QPointF(line.left() + 1, line.center().y()));
    QInputMethodEvent second;
    second.setCommitString(QStringLiteral("刷新"));
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &second);
    EXPECT_EQ(box->text(), QStringLiteral("刷新行情a中文b"));
}

// Pinyin typed into the box once it has scrolled, then into the contact's name: the platform
// reads the caret in the window where each draws it, so the input method's candidate list
// stands right under it; the name's field shows its composition in place of the placeholder.
TEST_F(FeedbackFormTest, TheInputMethodsCandidatesStandUnderTheCaretInTheBoxAndTheFields)
{
    account::FeedbackScreen *form = openForm();
    ui::TextView *box = form->textView();
    _window->activateWindow(); // no window manager does it under Xvfb
    ASSERT_TRUE(QTest::qWaitForWindowActive(_window.get()));
    qmtest::InputMethodCaret platform;
    for (int i = 1; i <= 12; ++i)
        typeInWindow(QStringLiteral("第%1行\n").arg(i));
    ASSERT_GT(box->contentOffset().y(), 0) << "the box scrolled to keep the caret in sight";
    QInputMethodEvent nihao(QStringLiteral("nihao"), {{QInputMethodEvent::Cursor, 5, 1, QVariant()}});
    ASSERT_TRUE(qmtest::sendAsInputMethod(nihao));
    const QRectF caret = qmtest::rectInWindow(box, box->caretRect());
    ASSERT_TRUE(inSight(box, box->caretRect()));
    for (const QRectF &read : {platform.lastTold(), qmtest::InputMethodCaret::read()}) {
        const std::string seen = qmtest::describe(read) + " for the caret at " + qmtest::describe(caret);
        EXPECT_NEAR(read.left(), caret.left(), 1) << seen;
        EXPECT_NEAR(read.bottom(), caret.bottom(), 1) << seen;
        EXPECT_GT(read.width(), 0);
    }
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你好"));
    ASSERT_TRUE(qmtest::sendAsInputMethod(commit));
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("第12行\n你好")));

    ui::TextField *name = form->nameTextField();
    tapInWindow(name, name->rect().center());
    ASSERT_TRUE(name->isFirstResponder());
    const QColor placeholder(211, 211, 211);
    ASSERT_GT(qmtest::inkOf(name, placeholder).width(), 0);
    ASSERT_TRUE(qmtest::sendAsInputMethod(nihao));
    EXPECT_EQ(qmtest::inkOf(name, placeholder).width(), 0) << "the placeholder goes while composing";
    const qreal composed = QFontMetricsF(name->font()).horizontalAdvance(QStringLiteral("nihao"));
    // Its letters' ink, whether the blinking caret shows beside them or not.
    EXPECT_GE(qmtest::inkOf(name, name->textColor()).width(), composed / 2) << "the composition shows in the field";
    const QRectF field = qmtest::rectInWindow(name, name->rect());
    EXPECT_TRUE(field.contains(platform.lastTold()))
        << qmtest::describe(platform.lastTold()) << " in " << qmtest::describe(field);
    EXPECT_GT(platform.lastTold().center().x(), field.left() + composed) << "after the composition";
    qmtest::saveScreenshot(_window.get(), "account-feedback-name-composing");
    ASSERT_TRUE(qmtest::sendAsInputMethod(commit));
    EXPECT_EQ(name->text(), QStringLiteral("你好"));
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

    tapBarItem(form->navigationItem()->rightBarButtonItem());
    // A megabyte's trip through the gateway's form parser takes seconds in a sanitized build
    // on a busy machine: the bound is the trip's, not the app's.
    constexpr int kMegabyteTripMs = 30000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return alertWith(QStringLiteral("提交成功！")) != nullptr; }, kMegabyteTripMs));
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
    tapBarItem(form->navigationItem()->rightBarButtonItem());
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
        tapBarItem(form->navigationItem()->rightBarButtonItem());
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

        ASSERT_TRUE(qmtest::tapAlertButton(alertWith(QStringLiteral("提交成功！")), QStringLiteral("确定")));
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
    tapBarItem(form->navigationItem()->rightBarButtonItem());
    ASSERT_NE(form->loadingView(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->loadingView() == nullptr; }, kAccountWaitMs));
    EXPECT_EQ(alertWith(QStringLiteral("提交成功！")), nullptr);
    EXPECT_EQ(form->textView()->text(), QStringLiteral("闪退"));
    EXPECT_EQ(form->nameTextField()->text(), QStringLiteral("王五"));
    EXPECT_EQ(_nav->topViewController(), form);

    tapBarItem(form->navigationItem()->rightBarButtonItem());
    // A megabyte's trip through the gateway's form parser takes seconds in a sanitized build
    // on a busy machine: the bound is the trip's, not the app's.
    constexpr int kMegabyteTripMs = 30000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return alertWith(QStringLiteral("提交成功！")) != nullptr; }, kMegabyteTripMs));
    EXPECT_EQ(feedbacks().size(), 2);
}

} // namespace
