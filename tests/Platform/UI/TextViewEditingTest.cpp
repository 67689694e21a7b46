// An editable text view takes the keyboard from a text field and typing while it holds
// it; a read-only one takes neither. It scrolls its text, never past the text's end.
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "tests/support/Taps.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include <functional>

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
