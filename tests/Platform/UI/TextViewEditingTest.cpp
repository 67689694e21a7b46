// An editable text view takes the keyboard from a text field and typing while it holds
// it; a read-only one takes neither.
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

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
}

TEST(TextViewEditing, AReadOnlyViewRefusesTheKeyboardAndEdits)
{
    ui::TextView view;
    view.setEditable(false);
    EXPECT_FALSE(view.becomeFirstResponder());
    QTest::mouseClick(&view, Qt::LeftButton);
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
