// The digits-only number pad docked under a field, and the progress indicator with a label.
#include "Platform/UI/Button.h"
#include "Platform/UI/NumberPad.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DigitsOnly : public ui::TextFieldDelegate {
public:
    bool shouldChangeCharacters(ui::TextField *, int, int, const QString &replacement) override
    {
        return ui::NumberPad::isDigits(replacement);
    }
};

struct PadFixture : ::testing::Test {
    void SetUp() override
    {
        field = new ui::TextField(&window);
        field->setFrame(10, 100, 200, 30);
        field->setInputView(&pad);
        window.makeKeyAndVisible();
    }
    void TearDown() override
    {
        if (field->isFirstResponder())
            field->resignFirstResponder();
    }
    void tap(ui::Button *key)
    {
        pad.layoutIfNeeded();
        qmtest::tap(key);
    }

    ui::NumberPad pad;
    ui::Window window;
    ui::TextField *field = nullptr;
};

TEST_F(PadFixture, KeysAreTheTenDigitsAndDeleteInPhoneOrder)
{
    QStringList titles;
    for (ui::Button *key : pad.keys())
        titles.append(key->title());
    EXPECT_EQ(titles, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "⌫"}));

    field->becomeFirstResponder();
    ASSERT_EQ(window.dockedInputView(), &pad);
    EXPECT_EQ(pad.frame(), QRectF(0, 667 - ui::NumberPad::kHeight, 375, ui::NumberPad::kHeight));
    pad.layoutIfNeeded();
    // Four rows of three across the full width; the blank slot sits left of "0".
    const QRectF one = pad.keyForDigit(1)->frame();
    const QRectF zero = pad.keyForDigit(0)->frame();
    const QRectF del = pad.deleteKey()->frame();
    EXPECT_NEAR(one.left(), 0, 0.01);
    EXPECT_NEAR(del.right(), 375, 0.01);
    EXPECT_NEAR(zero.center().x(), 375.0 / 2, 0.5);
    EXPECT_NEAR(zero.top(), pad.keyForDigit(8)->frame().bottom() + 0.5, 0.01);
    EXPECT_NEAR(del.bottom(), ui::NumberPad::kHeight, 0.5);
}

TEST_F(PadFixture, TapsTypeIntoTheFirstResponderThroughItsDelegate)
{
    int changes = 0;
    qmtest::ScopedSubscription d = field->editingEvents().subscribe([&](ui::TextField::Event e) {
        changes += e == ui::TextField::Event::EditingChanged ? 1 : 0;
    });
    // The pad on show with no field first responder: its key takes the tap and types nothing.
    window.setDockedInputView(&pad);
    pad.layoutIfNeeded();
    EXPECT_TRUE(qmtest::tapTakenBy(pad.keyForDigit(1)));
    EXPECT_EQ(field->text(), QString()) << "no first responder, nothing typed";

    field->becomeFirstResponder();
    tap(pad.keyForDigit(1));
    tap(pad.keyForDigit(3));
    tap(pad.keyForDigit(0));
    tap(pad.deleteKey());
    tap(pad.keyForDigit(9));
    EXPECT_EQ(field->text(), QStringLiteral("139"));
    EXPECT_EQ(changes, 5);

    // The physical keyboard is held to digits by the field's delegate.
    DigitsOnly digits;
    field->setDelegate(&digits);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("a8-"));
    EXPECT_EQ(field->text(), QStringLiteral("1398"));
    field->setDelegate(nullptr);
    d.dispose();
}

TEST(NumberPadTest, DigitsAreOnlyTheTenArabicDigits)
{
    EXPECT_TRUE(ui::NumberPad::isDigits(QStringLiteral("13800138000")));
    EXPECT_TRUE(ui::NumberPad::isDigits(QString()));
    EXPECT_FALSE(ui::NumberPad::isDigits(QStringLiteral("138 0")));
    EXPECT_FALSE(ui::NumberPad::isDigits(QStringLiteral("１")));
    EXPECT_FALSE(ui::NumberPad::isDigits(QStringLiteral("+86")));
}

TEST(ProgressHUDTest, CoversItsViewWithLabelAndHidesNewestFirst)
{
    ui::Window window;
    auto *screen = new ui::View(&window);
    screen->setFrame(0, 64, 375, 603);
    window.makeKeyAndVisible();
    EXPECT_FALSE(ui::ProgressHUD::hideHUDForView(screen)) << "nothing to hide";

    QPointer<ui::ProgressHUD> first = ui::ProgressHUD::showHUDAddedTo(screen);
    ASSERT_TRUE(first);
    first->setLabelText(QStringLiteral("正在登录..."));
    EXPECT_EQ(first->frame(), QRectF(0, 0, 375, 603));
    EXPECT_TRUE(first->boxFrame().contains(QPointF(375.0 / 2, 603.0 / 2)));
    EXPECT_GT(first->boxFrame().height(), 37 + 40) << "the label sits under the ring";
    EXPECT_EQ(first->labelText(), QStringLiteral("正在登录..."));

    // It takes the touches meant for what lies under it.
    auto *button = new ui::Button(screen);
    button->setFrame(0, 0, 100, 40);
    button->show();
    first->raise();
    int taps = 0;
    qmtest::ScopedSubscription d = button->clicks().subscribe([&](const reactive::Unit &) { ++taps; });
    qmtest::tapAt(&window, QPoint(50, 84));
    EXPECT_EQ(taps, 0);

    screen->setFrame(0, 64, 375, 300);
    EXPECT_EQ(first->frame(), QRectF(0, 0, 375, 300)) << "follows its view's size";

    QPointer<ui::ProgressHUD> second = ui::ProgressHUD::showHUDAddedTo(screen);
    EXPECT_EQ(ui::ProgressHUD::visibleHUDs(), (QList<ui::ProgressHUD *>{first, second}));
    EXPECT_EQ(ui::ProgressHUD::HUDForView(screen), second);
    EXPECT_TRUE(ui::ProgressHUD::hideHUDForView(screen));
    EXPECT_EQ(ui::ProgressHUD::visibleHUDs(), (QList<ui::ProgressHUD *>{first}));
    EXPECT_TRUE(ui::ProgressHUD::hideHUDForView(screen));
    EXPECT_TRUE(ui::ProgressHUD::visibleHUDs().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    qmtest::tapAt(&window, QPoint(50, 84));
    EXPECT_EQ(taps, 1) << "touches reach the screen again";
    d.dispose();
}

} // namespace
