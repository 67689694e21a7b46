// An editable text view takes the keyboard from a text field and typing while it holds
// it; a read-only one takes neither. It scrolls its text, never past the text's end.
// Editing is Qt's: the caret goes where taps and arrow keys put it, the desktop's keys
// select, copy, cut, paste and undo, and a drag scrolls without selecting. Input goes
// through the window, as the platform hands it on.
#include "Platform/UI/Animation.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "tests/support/InputMethods.h"
#include "tests/support/Taps.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

TEST(TextViewEditing, TheKeyboardMovesBetweenAFieldAndAnEditableView)
{
    ui::View root;
    auto *field = new ui::TextField(&root);
    auto *view = new ui::TextView(&root);
    view->setFrame(0, 40, 200, 100);
    field->becomeFirstResponder();
    ASSERT_TRUE(field->isFirstResponder());

    EXPECT_TRUE(view->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder()) << "the field gave up the keyboard";
    EXPECT_EQ(ui::TextView::currentFirstResponder(), view);
    QTest::keyClicks(view, QStringLiteral("ok"));
    EXPECT_EQ(view->text(), QStringLiteral("ok"));

    view->resignFirstResponder();
    EXPECT_EQ(ui::TextView::currentFirstResponder(), nullptr);
    QTest::keyClicks(view, QStringLiteral("x"));
    EXPECT_EQ(view->text(), QStringLiteral("ok")) << "no typing without the keyboard";

    ASSERT_TRUE(view->becomeFirstResponder());
    field->becomeFirstResponder();
    EXPECT_FALSE(view->isFirstResponder()) << "the field took the keyboard, and the caret with it";
    EXPECT_EQ(ui::TextView::currentFirstResponder(), nullptr);
}

// Whatever makes the text shorter than what the view has scrolled past (deleting, a new
// text, a wider view) brings the view back to the text's end: no empty box below it.
TEST(TextViewEditing, ShorterTextNeverLeavesTheViewScrolledPastItsEnd)
{
    const QString twenty = QStringLiteral("一二三四五六七八九十\n").repeated(20);
    const struct {
        const char *name;
        std::function<void(ui::TextView &)> shorten;
    } kCases[] = {
        {"deleted back to three lines",
         [](ui::TextView &view) {
             while (view.lineCount() > 3)
                 view.deleteBackward();
         }},
        {"a short text set", [](ui::TextView &view) { view.setText(QStringLiteral("短")); }},
        {"a wider view that wraps less", [](ui::TextView &view) { view.setFrame(0, 0, 600, 100); }},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        ui::TextView view;
        view.setFrame(0, 0, 60, 100); // narrow: every line wraps
        view.setText(twenty);
        view.insertText(QStringLiteral("末"));
        ASSERT_GT(view.contentOffset().y(), 0) << "an edit shows the caret at the end";
        ASSERT_EQ(view.contentOffset().y(), view.maximumContentOffset().y());
        c.shorten(view);
        EXPECT_LE(view.contentOffset().y(), view.maximumContentOffset().y());
        EXPECT_EQ(view.contentOffset().y(), std::max<qreal>(0, view.contentSize().height() - 100));
        EXPECT_GE(view.caretRect().top(), 0);
        EXPECT_LE(view.caretRect().bottom(), 100);
    }
}

TEST(TextViewEditing, AReadOnlyViewRefusesTheKeyboardAndEdits)
{
    ui::TextView view;
    view.setFrame(0, 0, 200, 100);
    view.setEditable(false);
    view.show();
    EXPECT_FALSE(view.becomeFirstResponder());
    qmtest::tap(&view);
    EXPECT_FALSE(view.isFirstResponder());
    QTest::keyClicks(&view, QStringLiteral("x"));
    EXPECT_TRUE(view.text().isEmpty());
}

TEST(TextViewEditing, DeletingRemovesWholeCharacters)
{
    ui::TextView view;
    view.setText(QStringLiteral("a") + QString::fromUcs4(U"\U0001F600"));
    view.deleteBackward();
    EXPECT_EQ(view.text(), QStringLiteral("a")) << "a character outside the basic plane goes at once";
    view.deleteBackward();
    view.deleteBackward();
    EXPECT_TRUE(view.text().isEmpty());
}

// Lines are laid out again only at the end of the text as it is typed: what the view holds
// after any mix of typing, new lines and deleting is laid out as the same text set whole.
TEST(TextViewEditing, TypedTextIsLaidOutAsTheSameTextSetWhole)
{
    const QString words = QStringLiteral("沪指午后震荡走高 brokerages led the rally 北向资金 inflows supercalifragilistic ");
    ui::TextView typed;
    typed.setFrame(0, 0, 180, 100);
    QString expected;
    for (int i = 0; i < 600; ++i) {
        const QChar c = words.at((i * 7) % words.size());
        if (i % 97 == 96) {
            typed.insertText(QStringLiteral("\n"));
            expected += u'\n';
        } else if (i % 13 == 12) {
            typed.deleteBackward();
            expected.chop(1);
        } else {
            typed.insertText(QString(c));
            expected += c;
        }
        if (i % 50 != 49)
            continue;
        ui::TextView whole;
        whole.setFrame(0, 0, 180, 100);
        whole.setText(expected);
        ASSERT_EQ(typed.text(), expected);
        ASSERT_EQ(typed.lineCount(), whole.lineCount()) << "after " << i + 1 << " keys";
        ASSERT_EQ(typed.contentSize(), whole.contentSize()) << "after " << i + 1 << " keys";
    }
    EXPECT_GT(typed.lineCount(), 10);
}

// A paste goes in whole, however long, and so does a character outside the basic plane.
TEST(TextViewEditing, PastingAndEmojiGoInWhole)
{
    ui::View root;
    auto *view = new ui::TextView(&root);
    view->setFrame(0, 0, 300, 200);
    ASSERT_TRUE(view->becomeFirstResponder());
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
    QCoreApplication::sendEvent(view, &key);
    EXPECT_EQ(view->text(), emoji);

    const QString megabyte = QString(1 << 20, u'字');
    QApplication::clipboard()->setText(megabyte);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view->text().size(), emoji.size() + megabyte.size());
    EXPECT_TRUE(view->text().endsWith(megabyte));
    EXPECT_GT(view->contentSize().height(), 200) << "the whole text is measured";
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(view->text().size(), emoji.size() + megabyte.size() - 1);
}

// A read-only text placed at its text's height inside a page that scrolls (a report's
// abstract) has nothing to scroll itself: a drag over it moves the page.
TEST(TextViewEditing, AViewAsTallAsItsTextLeavesTheDragToThePageAroundIt)
{
    ui::ScrollView page;
    page.setFrame(0, 0, 200, 300);
    page.setContentSize(QSizeF(200, 1000));
    auto *abstract = new ui::TextView(&page);
    abstract->setEditable(false);
    abstract->setFrame(0, 50, 200, 100);
    abstract->setText(QStringLiteral("摘要 ").repeated(60));
    abstract->setFrame(0, 50, 200, abstract->contentSize().height());
    ASSERT_GT(abstract->frame().height(), 100);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    QWindow *window = page.windowHandle();
    const QPoint from = abstract->mapTo(&page, QPoint(100, 60));
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(window, from - QPoint(0, 10 * i));
    QTest::mouseRelease(window, Qt::LeftButton, {}, from - QPoint(0, 60));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.isDragging() && !page.isDecelerating(); }, 2000));
    EXPECT_GE(page.contentOffset().y(), 50) << "the page moved under the finger";
    EXPECT_EQ(abstract->contentOffset().y(), 0);
}

namespace {

// An editable text view of a few lines' height on a shown, active window.
class TextViewInWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A drag leaves no momentum, on every platform (instant is the default only offscreen).
        ui::Animation::setInstant(true);
        _window.setRootViewController(new ui::ViewController());
        _window.makeKeyAndVisible();
        _view = new ui::TextView(_window.rootViewController()->view());
        _view->setFrame(10, 40, 300, 120);
        _view->setFont(ui::Font::systemFontOfSize(15));
        _window.activateWindow(); // no window manager does it under Xvfb
        ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
    }
    void TearDown() override { ui::Animation::setInstant(_wasInstant); }

    QWindow *handle() { return _window.windowHandle(); }
    // Characters as a keyboard types them, to whatever holds the focus.
    void type(const QString &text)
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
    void keys(const QKeySequence &sequence) { QTest::keySequence(handle(), sequence); }
    // The window point on the first line at the end of `head`, a start of its text.
    QPoint inWord(const QString &head) const
    {
        const QRectF line = _view->lineRect(0);
        const qreal x = line.left() + QFontMetricsF(_view->font()).horizontalAdvance(head);
        return qmtest::windowPointOf(_view, QPointF(x, line.center().y()));
    }
    // Whether the caret shows whole inside the bounds.
    bool caretInSight() const { return QRectF(_view->rect()).contains(_view->caretRect()); }
    // The text of `lines` numbered lines, one per line.
    static QString numberedLines(int lines)
    {
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("第%1行 line %1").arg(i);
        return text.join(u'\n');
    }

    const bool _wasInstant = ui::Animation::instant();
    ui::Window _window;
    ui::TextView *_view = nullptr;
};

TEST_F(TextViewInWindow, ArrowAndLineKeysMoveTheCaretWhereTypingGoes)
{
    const struct {
        const char *name;
        std::vector<QKeySequence> moves;
        QString expected;
    } kCases[] = {
        {"one left", {QKeySequence(Qt::Key_Left)}, QStringLiteral("hello worlXd")},
        {"two lefts", {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Left)}, QStringLiteral("hello worXld")},
        {"to the line's start", {QKeySequence::MoveToStartOfLine}, QStringLiteral("Xhello world")},
        {"a word back", {QKeySequence::MoveToPreviousWord}, QStringLiteral("hello Xworld")},
        {"left, left, right", {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right)},
         QStringLiteral("hello worlXd")},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        _view->setText(QString());
        ASSERT_TRUE(_view->becomeFirstResponder());
        type(QStringLiteral("hello world"));
        for (const QKeySequence &move : c.moves)
            keys(move);
        type(QStringLiteral("X"));
        EXPECT_EQ(_view->text(), c.expected);
    }
}

// A tap puts the caret under the finger (and gives an editable view the keyboard).
TEST_F(TextViewInWindow, ATapPutsTheCaretWhereItLands)
{
    _view->setText(QStringLiteral("hello world\nsecond line"));
    _view->resignFirstResponder();
    qmtest::Finger finger(_view);
    finger.tap(QPointF(_view->lineRect(1).left() + 1, _view->lineRect(1).center().y()));
    ASSERT_TRUE(_view->isFirstResponder()) << "the tap gave the view the keyboard";
    type(QStringLiteral("X"));
    EXPECT_EQ(_view->text(), QStringLiteral("hello world\nXsecond line"));

    finger.tap(QPointF(_view->lineRect(0).right() - 1, _view->lineRect(0).center().y()));
    type(QStringLiteral("!"));
    EXPECT_EQ(_view->text(), QStringLiteral("hello world!\nXsecond line")) << "past the line's last letter: its end";
}

TEST_F(TextViewInWindow, TheDesktopsKeysSelectCopyCutPasteAndUndo)
{
    ASSERT_TRUE(_view->becomeFirstResponder());
    type(QStringLiteral("行情 quotes"));
    QApplication::clipboard()->setText(QStringLiteral("before"));

    keys(QKeySequence::SelectAll);
    keys(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("行情 quotes"));
    EXPECT_EQ(_view->text(), QStringLiteral("行情 quotes")) << "copying leaves the text";

    keys(QKeySequence::Cut);
    EXPECT_TRUE(_view->text().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("行情 quotes"));

    keys(QKeySequence::Undo);
    EXPECT_EQ(_view->text(), QStringLiteral("行情 quotes")) << "undo brings the cut text back";

    keys(QKeySequence::MoveToEndOfLine);
    for (int i = 0; i < 6; ++i)
        keys(QKeySequence(Qt::Key_Left));
    QApplication::clipboard()->setText(QStringLiteral("[粘贴]"));
    keys(QKeySequence::Paste);
    EXPECT_EQ(_view->text(), QStringLiteral("行情 [粘贴]quotes")) << "pasted at the caret";
    keys(QKeySequence::Undo);
    EXPECT_EQ(_view->text(), QStringLiteral("行情 quotes"));
}

// A double click selects the word under it, which the copy key then copies.
TEST_F(TextViewInWindow, ADoubleClickSelectsAWord)
{
    _view->setText(QStringLiteral("hello world"));
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, inWord(QStringLiteral("hello wo")));
    ASSERT_TRUE(_view->isFirstResponder());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    keys(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("world"));
    type(QStringLiteral("there"));
    EXPECT_EQ(_view->text(), QStringLiteral("hello there")) << "typing replaces the selected word";
}

// A finger on a touch screen does what the mouse does: a tap puts the caret, a drag scrolls.
TEST_F(TextViewInWindow, ATouchScreensFingerTapsAndDragsAsTheMouseDoes)
{
    _view->setText(numberedLines(20));
    _view->resignFirstResponder();
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice *screen = device.get();
    const auto at = [&](const QPointF &point) { return qmtest::windowPointOf(_view, point); };

    const QPointF start(_view->lineRect(2).left() + 1, _view->lineRect(2).center().y());
    QTest::touchEvent(handle(), screen).press(0, at(start), handle());
    QTest::touchEvent(handle(), screen).release(0, at(start), handle());
    ASSERT_TRUE(_view->isFirstResponder()) << "the tap gave the view the keyboard";
    type(QStringLiteral("X"));
    EXPECT_TRUE(_view->text().contains(QStringLiteral("\nX第3行"))) << "typed where the finger put the caret";

    QTest::touchEvent(handle(), screen).press(0, at(QPointF(150, 100)), handle());
    for (int y = 90; y >= 20; y -= 10)
        QTest::touchEvent(handle(), screen).move(0, at(QPointF(150, y)), handle());
    QTest::touchEvent(handle(), screen).release(0, at(QPointF(150, 20)), handle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !_view->isDragging() && !_view->isDecelerating(); }, 2000));
    EXPECT_GT(_view->contentOffset().y(), 40) << "the text moved with the finger";
}

// As on the phone, a drag over the text scrolls it: it neither selects, nor moves the
// caret, nor begins editing.
TEST_F(TextViewInWindow, ADragScrollsAndSelectsNothing)
{
    _view->setText(numberedLines(20));
    _view->resignFirstResponder();
    ASSERT_EQ(_view->contentOffset().y(), 0);
    qmtest::Finger finger(_view);
    finger.drag(QPointF(150, 100), QPointF(150, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !_view->isDragging() && !_view->isDecelerating(); }, 2000));
    EXPECT_GT(_view->contentOffset().y(), 40) << "the text moved with the finger";
    EXPECT_FALSE(_view->isFirstResponder()) << "a drag does not begin editing";

    // With the keyboard and the caret at the start of a line that shows, a drag back leaves both.
    const int line = 5;
    finger.tap(QPointF(_view->lineRect(line).left() + 1, _view->lineRect(line).center().y()));
    ASSERT_TRUE(_view->isFirstResponder());
    const qreal before = _view->contentOffset().y();
    finger.drag(QPointF(150, 20), QPointF(150, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !_view->isDragging() && !_view->isDecelerating(); }, 2000));
    EXPECT_LT(_view->contentOffset().y(), before);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    keys(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before")) << "nothing was selected";
    type(QStringLiteral("X"));
    EXPECT_TRUE(_view->text().contains(QStringLiteral("\nX第6行"))) << "typed where the tap put the caret";
}

// Wherever the caret is, the arrow keys and typing keep it in sight: moving down past the
// bottom, and new lines typed in the middle of the text pushing it down.
TEST_F(TextViewInWindow, TheCaretStaysInSightWhereverItGoes)
{
    _view->setText(numberedLines(20));
    ASSERT_TRUE(_view->becomeFirstResponder());
    ASSERT_FALSE(caretInSight()) << "set by code, the text shows from its start; the caret is at its end";
    keys(QKeySequence::MoveToStartOfDocument);
    ASSERT_TRUE(caretInSight());
    EXPECT_EQ(_view->contentOffset().y(), 0);

    for (int i = 0; i < 12; ++i) {
        keys(QKeySequence(Qt::Key_Down));
        ASSERT_TRUE(caretInSight()) << "after " << i + 1 << " lines down";
    }
    EXPECT_GT(_view->contentOffset().y(), 0);

    keys(QKeySequence::MoveToStartOfDocument);
    keys(QKeySequence(Qt::Key_Down));
    for (int i = 0; i < 8; ++i) {
        type(QStringLiteral("\n新"));
        ASSERT_TRUE(caretInSight()) << "after " << i + 1 << " new lines";
    }
    EXPECT_TRUE(_view->text().startsWith(QStringLiteral("第1行 line 1\n\n新\n新"))) << "typed at the caret";
    EXPECT_GT(_view->contentOffset().y(), 0);
}

// The keyboard focus comes from a tap or from code, never by itself: a window activated
// again gives it back to the view that held the keyboard, and to no view that had resigned.
TEST_F(TextViewInWindow, WindowActivationGivesTheFocusBackOnlyToTheViewHoldingTheKeyboard)
{
    QWidget other;
    other.resize(100, 100);
    const auto activateOtherAndBack = [&] {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        _window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
    };
    const auto focusInView = [&] {
        QWidget *focus = QApplication::focusWidget();
        return focus && _view->isAncestorOf(focus);
    };

    ASSERT_TRUE(_view->becomeFirstResponder());
    ASSERT_TRUE(focusInView());
    activateOtherAndBack();
    EXPECT_TRUE(focusInView()) << "given back to the view that held the keyboard";
    type(QStringLiteral("a"));
    EXPECT_EQ(_view->text(), QStringLiteral("a"));

    _view->resignFirstResponder();
    activateOtherAndBack();
    EXPECT_FALSE(focusInView()) << "a view that resigned does not take the focus again unasked";
    type(QStringLiteral("b"));
    EXPECT_EQ(_view->text(), QStringLiteral("a"));
}

// A read-only text takes no typing, but its text can be selected and copied.
TEST_F(TextViewInWindow, AReadOnlyTextIsSelectedAndCopiedButNotTyped)
{
    _view->setEditable(false);
    _view->setText(QStringLiteral("摘要 summary\n第二行"));
    auto *field = new ui::TextField(_window.rootViewController()->view());
    field->setFrame(10, 200, 200, 30);
    ASSERT_TRUE(field->becomeFirstResponder());

    QTest::mouseDClick(handle(), Qt::LeftButton, {}, inWord(QStringLiteral("摘要 summ")));
    EXPECT_FALSE(_view->isFirstResponder());
    EXPECT_FALSE(field->isFirstResponder()) << "selecting took the keyboard from the field";
    QApplication::clipboard()->setText(QStringLiteral("before"));
    keys(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("summary"));

    keys(QKeySequence::SelectAll);
    keys(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("摘要 summary\n第二行"));
    type(QStringLiteral("x"));
    keys(QKeySequence::Paste);
    keys(QKeySequence(Qt::Key_Backspace));
    keys(QKeySequence::Cut);
    EXPECT_EQ(_view->text(), QStringLiteral("摘要 summary\n第二行")) << "nothing typed, pasted, deleted or cut";
    EXPECT_EQ(field->text(), QString());
}

// A read-only text takes no input method: it answers the platform that it takes none, so no
// composition starts over it, and a composition or commit sent to it all the same changes
// nothing, neither the text nor what shows; its selection and copy stay.
TEST_F(TextViewInWindow, AReadOnlyTextTakesNoInputMethod)
{
    const QColor ink(230, 0, 0);
    const QString text = QStringLiteral("摘要 summary");
    _view->setTextColor(ink);
    _view->setEditable(false);
    _view->setText(text);
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, inWord(QStringLiteral("摘要 summ")));
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && _view->isAncestorOf(focus)) << "the double click gave the text the focus for its selection";
    EXPECT_FALSE(qmtest::focusTakesInputMethods()) << "the platform is told: no input method here";
    EXPECT_FALSE(focus->testAttribute(Qt::WA_InputMethodEnabled));
    const qmtest::InkSpan before = qmtest::inkOf(_view, ink);
    ASSERT_GT(before.width(), 0);

    // The caret of the selection stands at the line's end: a composition shown there would
    // reach further right.
    QInputMethodEvent composing(QStringLiteral("nihao"), {{QInputMethodEvent::Cursor, 5, 1, QVariant()}});
    ASSERT_TRUE(qmtest::sendToFocusObjectRegardless(composing));
    EXPECT_EQ(qmtest::inkOf(_view, ink).right, before.right) << "no composition shows";
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你好"));
    ASSERT_TRUE(qmtest::sendToFocusObjectRegardless(commit));
    EXPECT_EQ(_view->text(), text) << "nothing committed";
    EXPECT_EQ(qmtest::inkOf(_view, ink).right, before.right);

    QApplication::clipboard()->setText(QStringLiteral("before"));
    keys(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("summary")) << "the selection stays";

    // Made editable and given the keyboard, the same view takes the input method again.
    _view->setEditable(true);
    ASSERT_TRUE(_view->becomeFirstResponder());
    EXPECT_TRUE(qmtest::focusTakesInputMethods());
    ASSERT_TRUE(qmtest::sendAsInputMethod(commit));
    EXPECT_EQ(_view->text(), QStringLiteral("摘要 你好")) << "the commit replaced the selected word";
}

// The input method's candidate list stands under the caret: the platform, told that the caret
// moved, reads it where the view draws it, in the window, whatever moved it: typing, the arrow
// keys, a composition, an edit that scrolls the view, a drag or the wheel that scrolls the text
// under it.
TEST_F(TextViewInWindow, ThePlatformReadsTheCaretWhereTheViewDrawsIt)
{
    qmtest::InputMethodCaret platform;
    _view->setText(numberedLines(20));
    ASSERT_TRUE(_view->becomeFirstResponder());
    const auto composing = [](const QString &text) {
        QInputMethodEvent preedit(text, {{QInputMethodEvent::Cursor, int(text.size()), 1, QVariant()}});
        return qmtest::sendAsInputMethod(preedit);
    };
    const struct {
        const char *name;
        std::function<void()> move;
        bool scrolls;
    } kSteps[] = {
        {"to the text's start", [&] { keys(QKeySequence::MoveToStartOfDocument); }, false},
        {"three lines down, two right",
         [&] {
             for (int i = 0; i < 3; ++i)
                 keys(QKeySequence(Qt::Key_Down));
             keys(QKeySequence(Qt::Key_Right));
             keys(QKeySequence(Qt::Key_Right));
         },
         false},
        {"typed", [&] { type(QStringLiteral("行情")); }, false},
        {"composing", [&] { ASSERT_TRUE(composing(QStringLiteral("nihao"))); }, false},
        {"the composition committed",
         [&] {
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("你好"));
             ASSERT_TRUE(qmtest::sendAsInputMethod(commit));
         },
         false},
        {"the text dragged up under the caret",
         [&] {
             qmtest::Finger(_view).drag(QPointF(150, 100), QPointF(150, 70));
             ASSERT_TRUE(QTest::qWaitFor([&] { return !_view->isDragging() && !_view->isDecelerating(); }, 2000));
         },
         true},
        {"the wheel turned back to the text's start",
         [&] {
             qmtest::wheelAt(_view, QPointF(150, 60), 1);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !_view->isDecelerating(); }, 2000));
         },
         true},
        {"new lines typed past the bottom", [&] { type(QStringLiteral("\n\n\n\n\n\n")); }, true},
        {"composing in the scrolled view", [&] { ASSERT_TRUE(composing(QStringLiteral("zhong"))); }, false},
    };
    for (const auto &step : kSteps) {
        SCOPED_TRACE(step.name);
        const qreal offsetBefore = _view->contentOffset().y();
        step.move();
        if (step.scrolls) {
            ASSERT_NE(_view->contentOffset().y(), offsetBefore) << "the view scrolled";
        }
        const QRectF drawn = qmtest::rectInWindow(_view, _view->caretRect());
        ASSERT_TRUE(caretInSight());
        const auto near = [&](const QRectF &read) {
            return read.isValid() && std::abs(read.left() - drawn.left()) <= 1
                && std::abs(read.top() - drawn.top()) <= 1 && std::abs(read.width() - drawn.width()) <= 1
                && std::abs(read.height() - drawn.height()) <= 1;
        };
        EXPECT_TRUE(near(platform.lastTold()))
            << "told " << qmtest::describe(platform.lastTold()) << ", drawn " << qmtest::describe(drawn);
        EXPECT_TRUE(near(qmtest::InputMethodCaret::read()))
            << "read " << qmtest::describe(qmtest::InputMethodCaret::read()) << ", drawn " << qmtest::describe(drawn);
    }
}

} // namespace
