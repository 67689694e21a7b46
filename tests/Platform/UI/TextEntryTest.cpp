// The text field, its input view docked in the window, the segmented control and the toast.
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/Window.h"
#include "tests/support/ScopedSubscription.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

class VetoingDelegate : public ui::TextFieldDelegate {
public:
    bool shouldChangeCharacters(ui::TextField *, int location, int length, const QString &replacement) override
    {
        asked.append(QStringLiteral("%1,%2,%3").arg(location).arg(length).arg(replacement));
        return replacement != QStringLiteral("x");
    }
    QStringList asked;
};

struct FieldFixture : ::testing::Test {
    void SetUp() override
    {
        field = new ui::TextField(&window);
        field->setFrame(10, 100, 200, 30);
        window.makeKeyAndVisible();
        disposable = field->editingEvents().subscribe([this](ui::TextField::Event e) { events.append(e); });
        foundation::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(ui::TextField::kTextDidChangeNotification), &owner,
            [this](const foundation::Notification &n) { notified += n.object.value<QObject *>() == field ? 1 : 0; });
    }
    void TearDown() override { disposable.dispose(); }

    ui::Window window;
    ui::TextField *field = nullptr;
    QObject owner;
    QList<ui::TextField::Event> events;
    int notified = 0;
    reactive::Disposable disposable;
};

using Event = ui::TextField::Event;

TEST_F(FieldFixture, EditsAskTheDelegateAndReportButTextByCodeDoesNot)
{
    VetoingDelegate delegate;
    field->setDelegate(&delegate);
    field->setText(QStringLiteral("ab"));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(notified, 0);
    field->insertText(QStringLiteral("c"));
    field->insertText(QStringLiteral("x"));
    field->deleteBackward();
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    EXPECT_EQ(delegate.asked, (QStringList{"2,0,c", "3,0,x", "2,1,"}));
    EXPECT_EQ(events, (QList<Event>{Event::EditingChanged, Event::EditingChanged}));
    EXPECT_EQ(notified, 2);
    field->setText(QString());
    field->deleteBackward();
    EXPECT_EQ(events.size(), 2) << "nothing to delete is no edit";
}

TEST_F(FieldFixture, OneFirstResponderAtATimeWithItsInputViewDocked)
{
    auto *keyboard = new ui::View();
    keyboard->setFrame(0, 0, 375, 200);
    field->setInputView(keyboard);
    auto *other = new ui::TextField(&window);
    other->setFrame(10, 150, 200, 30);
    field->becomeFirstResponder();
    EXPECT_EQ(window.dockedInputView(), keyboard);
    EXPECT_EQ(keyboard->frame(), QRectF(0, 467, 375, 200));
    other->becomeFirstResponder();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(window.dockedInputView(), nullptr) << "the system keyboard has no view";
    EXPECT_EQ(keyboard->parentWidget(), nullptr);
    EXPECT_EQ(events, (QList<Event>{Event::EditingBegan, Event::EditingEnded}));
    other->resignFirstResponder();
    delete keyboard;
}

TEST_F(FieldFixture, TheDockedKeyboardOutlivesTheWindowAndTheField)
{
    auto *keyboard = new ui::View();
    keyboard->setFrame(0, 0, 375, 200);
    QPointer<ui::View> alive(keyboard);
    {
        ui::Window second;
        auto *f = new ui::TextField(&second);
        f->setInputView(keyboard);
        second.makeKeyAndVisible();
        f->becomeFirstResponder();
        EXPECT_EQ(second.dockedInputView(), keyboard);
    }
    ASSERT_TRUE(alive);
    EXPECT_EQ(keyboard->parentWidget(), nullptr);
    EXPECT_EQ(ui::TextField::currentFirstResponder(), nullptr);
    delete keyboard;
}

TEST_F(FieldFixture, PhysicalKeysTypeAndReturnWorksOnlyWithText)
{
    field->setEnablesReturnKeyAutomatically(true);
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(field->isFirstResponder());
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(field->isFirstResponder());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("60"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("6"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(events, (QList<Event>{Event::EditingBegan, Event::EditingChanged, Event::EditingChanged,
                                    Event::EditingChanged, Event::EditingEndedOnReturn}));
    EXPECT_EQ(notified, 3);
}

TEST(SegmentedControlTest, TapsReportChangesAndCodeDoesNot)
{
    ui::SegmentedControl control({QStringLiteral("研究员"), QStringLiteral("股票")});
    control.setFrame(0, 0, 120, 30);
    QList<int> changes;
    qmtest::ScopedSubscription d = control.valueChanges().subscribe([&](int i) { changes.append(i); });
    control.setSelectedSegmentIndex(0);
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(1).center().toPoint());
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(1).center().toPoint());
    control.setSelectedSegmentIndex(0);
    EXPECT_EQ(changes, QList<int>{1});
    EXPECT_EQ(control.selectedSegmentIndex(), 0);
    d.dispose();
}

// The line between two segments fills one column of pixels at the full tint, on an odd and an
// even width alike.
TEST(SegmentedControlTest, TheLineBetweenSegmentsIsOneCrispPixel)
{
    for (const int width : {120, 121}) {
        SCOPED_TRACE(width);
        ui::SegmentedControl control({QStringLiteral("研究员"), QStringLiteral("股票")});
        control.setFrame(0, 0, width, 30);
        control.setBackgroundColor(Qt::white);
        control.show();
        const QImage image = control.grab().toImage();
        ASSERT_EQ(image.devicePixelRatio(), 1);
        const int line = int(std::floor(width / 2.0));
        constexpr int y = 6; // between the outline and the titles
        EXPECT_EQ(image.pixelColor(line, y).name().toStdString(), control.tintColor().name().toStdString());
        EXPECT_EQ(image.pixelColor(line - 1, y).name().toStdString(), QColor(Qt::white).name().toStdString());
        EXPECT_EQ(image.pixelColor(line + 1, y).name().toStdString(), QColor(Qt::white).name().toStdString());
    }
}

TEST(ToastTest, ShowsCentredThenGoesByItself)
{
    ui::Window window;
    window.makeKeyAndVisible();
    ui::Toast *toast = ui::Toast::show(&window, QStringLiteral("加载失败"), 0.2);
    EXPECT_EQ(ui::Toast::visibleTexts(), QStringList{QStringLiteral("加载失败")});
    EXPECT_NEAR(toast->frame().center().x(), 375 / 2.0, 0.5);
    EXPECT_NEAR(toast->frame().center().y(), 667 / 2.0, 0.5);
    EXPECT_TRUE(QTest::qWaitFor([] { return ui::Toast::visibleTexts().isEmpty(); }, 3000));
}

TEST(ToastTest, StandsOutOnBlackAndOnWhiteGrounds)
{
    for (const QColor ground : {QColor(Qt::black), QColor(Qt::white)}) {
        SCOPED_TRACE(ground.name().toStdString());
        ui::View list;
        list.setFrame(0, 0, 375, 667);
        list.setBackgroundColor(ground);
        list.show();
        ui::Toast *toast = ui::Toast::show(&list, QStringLiteral("保存失败"));
        ASSERT_NE(toast, nullptr);
        const QImage image = list.grab().toImage();
        const QRect box = toast->geometry();
        const int middle = box.center().y();
        const auto grey = [&](int x, int y) { return qGray(image.pixel(x, y)); };
        // The box's ground, between its edge and its text, against the list beside it.
        const int outside = grey(box.left() - 4, middle);
        const int inside = grey(box.left() + 5, middle);
        EXPECT_EQ(outside, qGray(ground.rgb()));
        EXPECT_GE(std::abs(inside - outside), 40) << "box " << inside << " on " << outside;
        // Its edge is lighter than its ground, so a black ground shows its outline too.
        EXPECT_GE(grey(box.left(), middle) - inside, 40);
        // The text is white on it.
        int brightest = 0;
        for (int x = box.left() + 10; x < box.right() - 10; ++x)
            brightest = qMax(brightest, grey(x, middle));
        EXPECT_GE(brightest, 230);
        delete toast;
    }
}

} // namespace
