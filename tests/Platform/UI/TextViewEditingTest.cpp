// An editable text view takes the keyboard from a text field and typing while it holds
// it; a read-only one takes neither.
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"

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
