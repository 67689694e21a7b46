// The text field, its input view docked in the window, the segmented control and the toast.
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/Window.h"
#include "tests/support/InputMethods.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <QFontMetricsF>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextCharFormat>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Logs each question as "location,length,replacement" and refuses only a replacement that is
// exactly "x".
class VetoingDelegate : public ui::TextFieldDelegate {
public:
    bool shouldChangeCharacters(ui::TextField *, int location, int length, const QString &replacement) override
    {
        asked.append(QStringLiteral("%1,%2,%3").arg(location).arg(length).arg(replacement));
        // A deletion has an empty replacement, so it is always allowed.
        return replacement != QStringLiteral("x");
    }
    QStringList asked;
};

// A 200 × 30 field in a shown window; events collects the field's editing events, and notified
// counts text-change notifications whose object is this field.
struct FieldFixture : ::testing::Test {
    void SetUp() override
    {
        field = new ui::TextField(&window);
        field->setFrame(10, 100, 200, 30);
        window.makeKeyAndVisible();
        window.activateWindow(); // no window manager does it under Xvfb
        disposable = field->editingEvents().subscribe([this](ui::TextField::Event e) { events.append(e); });
        // A notification about any other field adds 0, so notified counts only this one.
        foundation::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(ui::TextField::kTextDidChangeNotification), &owner,
            [this](const foundation::Notification &n) { notified += n.object.value<QObject *>() == field ? 1 : 0; });
    }
    // Ends the editing subscription while the fixture's members still exist.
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
    // "ab" plus "c" at 2 gives "abc"; "x" at 3 is refused; the delete removes "c" at 2. Only the
    // two edits that went through are reported and notified.
    field->insertText(QStringLiteral("c"));
    field->insertText(QStringLiteral("x"));
    field->deleteBackward();
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    EXPECT_EQ(delegate.asked, (QStringList{"2,0,c", "3,0,x", "2,1,"}));
    EXPECT_EQ(events, (QList<Event>{Event::EditingChanged, Event::EditingChanged}));
    EXPECT_EQ(notified, 2);
    // With empty text, deleteBackward asks nothing and reports nothing.
    field->setText(QString());
    field->deleteBackward();
    EXPECT_EQ(events.size(), 2) << "nothing to delete is no edit";
}

TEST_F(FieldFixture, OneFirstResponderAtATimeWithItsInputViewDocked)
{
    // The keyboard has no parent; the test deletes it at the end.
    auto *keyboard = new ui::View();
    keyboard->setFrame(0, 0, 375, 200);
    field->setInputView(keyboard);
    auto *other = new ui::TextField(&window);
    other->setFrame(10, 150, 200, 30);
    field->becomeFirstResponder();
    EXPECT_EQ(window.dockedInputView(), keyboard);
    // Docked at the window's bottom: the window is 667 tall, so a 200-tall view starts at 467.
    EXPECT_EQ(keyboard->frame(), QRectF(0, 467, 375, 200));
    other->becomeFirstResponder();
    EXPECT_FALSE(field->isFirstResponder());
    // The other field has no input view, so the keyboard is taken out of the window and left
    // without a parent.
    EXPECT_EQ(window.dockedInputView(), nullptr) << "the system keyboard has no view";
    EXPECT_EQ(keyboard->parentWidget(), nullptr);
    // Only the first field is subscribed: it began and then ended when the other took the
    // keyboard.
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
        // The window and its field go at the end of the block while the field still holds the
        // keyboard; the QPointer shows the keyboard was not deleted with them.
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
    // With this set, Return does nothing while the field is empty.
    field->setEnablesReturnKeyAutomatically(true);
    qmtest::tap(field->lineEdit());
    ASSERT_TRUE(field->isFirstResponder());
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(field->isFirstResponder());
    // "6", "0" and Backspace are three changes, leaving "6"; the Return that follows ends editing
    // with EditingEndedOnReturn.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("60"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("6"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(events, (QList<Event>{Event::EditingBegan, Event::EditingChanged, Event::EditingChanged,
                                    Event::EditingChanged, Event::EditingEndedOnReturn}));
    EXPECT_EQ(notified, 3);
}

// An input method's composition, as the platform sends it, shows in the field at the caret
// (the placeholder goes) and is no text until committed; the commit is typed text, asked of
// the delegate, and the platform reads the caret after the composition.
TEST_F(FieldFixture, AnInputMethodsCompositionShowsInTheFieldAndItsCommitIsTyped)
{
    // Distinct colours let inkOf tell the placeholder's pixels from the text's.
    const QColor textColour(200, 0, 0);
    const QColor placeholderColour(0, 0, 200);
    field->setBackgroundColor(Qt::white);
    field->setTextColor(textColour);
    field->setPlaceholder(QStringLiteral("非必填"));
    field->setPlaceholderColor(placeholderColour);
    VetoingDelegate delegate;
    field->setDelegate(&delegate);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    qmtest::InputMethodCaret platform;
    field->becomeFirstResponder();
    ASSERT_GT(qmtest::inkOf(field, placeholderColour).width(), 0);
    const QRectF caretBefore = qmtest::InputMethodCaret::read();
    ASSERT_TRUE(caretBefore.isValid());
    const QFontMetricsF metrics(field->font());
    // The composition is underlined over its whole length, with its cursor after its last
    // character.
    const auto preedit = [](const QString &text) {
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        return QInputMethodEvent(text, {{QInputMethodEvent::TextFormat, 0, int(text.size()), underline},
                                        {QInputMethodEvent::Cursor, int(text.size()), 1, QVariant()}});
    };

    QInputMethodEvent nihao = preedit(QStringLiteral("nihao"));
    ASSERT_TRUE(qmtest::sendAsInputMethod(nihao));
    EXPECT_EQ(qmtest::inkOf(field, placeholderColour).width(), 0) << "the placeholder goes while composing";
    // Its letters' ink, whether the blinking caret shows beside them or not.
    EXPECT_GE(qmtest::inkOf(field, textColour).width(), metrics.horizontalAdvance(QStringLiteral("nihao")) / 2)
        << "the composition shows";
    EXPECT_EQ(field->text(), QString()) << "a composition is no text yet";
    EXPECT_TRUE(delegate.asked.isEmpty());
    EXPECT_EQ(events, QList<Event>{Event::EditingBegan});
    const QRectF fieldInWindow = qmtest::rectInWindow(field, field->rect());
    // Within 2 pixels of the caret before composing plus the composition's width.
    EXPECT_NEAR(platform.lastTold().left(), caretBefore.left() + metrics.horizontalAdvance(QStringLiteral("nihao")), 2)
        << "the candidate list goes after the composition";
    EXPECT_TRUE(fieldInWindow.contains(platform.lastTold()))
        << qmtest::describe(platform.lastTold()) << " in " << qmtest::describe(fieldInWindow);
    qmtest::saveScreenshot(&window, "text-field-composing");

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你好"));
    ASSERT_TRUE(qmtest::sendAsInputMethod(commit));
    EXPECT_EQ(field->text(), QStringLiteral("你好"));
    // The composition was no text, so the commit is asked as an insert at 0 replacing nothing.
    EXPECT_EQ(delegate.asked, QStringList{QStringLiteral("0,0,你好")});
    EXPECT_EQ(events, (QList<Event>{Event::EditingBegan, Event::EditingChanged}));
    const qreal committedWidth = metrics.horizontalAdvance(QStringLiteral("你好"));
    // 3 pixels of slack; more ink would mean the composition was left drawn beside the commit.
    EXPECT_LE(qmtest::inkOf(field, textColour).width(), committedWidth + 3) << "the composition went with its commit";

    // A commit the delegate refuses leaves the text, and the composition goes all the same.
    QInputMethodEvent x = preedit(QStringLiteral("x"));
    // The delegate refuses "x", so this commit must change nothing.
    ASSERT_TRUE(qmtest::sendAsInputMethod(x));
    QInputMethodEvent refused;
    refused.setCommitString(QStringLiteral("x"));
    ASSERT_TRUE(qmtest::sendAsInputMethod(refused));
    EXPECT_EQ(field->text(), QStringLiteral("你好"));
    EXPECT_LE(qmtest::inkOf(field, textColour).width(), committedWidth + 3);
}

// Qt's edit deletes a selection as a composition begins; here that is the user's edit, asked
// of the delegate and reported, and one the delegate refuses leaves the text whole.
TEST_F(FieldFixture, ACompositionOverASelectionDeletesItOnlyAsTheDelegateAllows)
{
    // Refuses only deletions, those with an empty replacement, and only when refuseDeleting is
    // set.
    struct Refusing : ui::TextFieldDelegate {
        bool refuseDeleting = false;
        bool shouldChangeCharacters(ui::TextField *, int, int, const QString &replacement) override
        {
            return !(refuseDeleting && replacement.isEmpty());
        }
    };
    // Allowed: the selection is deleted as composing begins, one change, and the commit is a
    // second. Refused: "138" stays through the composition and the commit is added after it, one
    // change.
    const struct {
        const char *name;
        bool refuseDeleting;
        QString composing, committed;
        QList<Event> edits;
    } kCases[] = {
        {"allowed", false, QString(), QStringLiteral("啊"), {Event::EditingChanged, Event::EditingChanged}},
        {"refused", true, QStringLiteral("138"), QStringLiteral("138啊"), {Event::EditingChanged}},
    };
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        Refusing delegate;
        delegate.refuseDeleting = c.refuseDeleting;
        field->setDelegate(&delegate);
        field->setText(QStringLiteral("138"));
        field->becomeFirstResponder();
        field->lineEdit()->selectAll();
        // Cleared after setup, so only the composition's edits are counted.
        events.clear();
        QInputMethodEvent preedit(QStringLiteral("a"), {});
        ASSERT_TRUE(qmtest::sendAsInputMethod(preedit));
        EXPECT_EQ(field->text(), c.composing);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("啊"));
        ASSERT_TRUE(qmtest::sendAsInputMethod(commit));
        EXPECT_EQ(field->text(), c.committed);
        EXPECT_EQ(events, c.edits);
        // Resigned and detached before this pass's delegate goes out of scope.
        field->resignFirstResponder();
        field->setDelegate(nullptr);
    }
}

TEST(SegmentedControlTest, TapsReportChangesAndCodeDoesNot)
{
    ui::SegmentedControl control({QStringLiteral("研究员"), QStringLiteral("股票")});
    control.setFrame(0, 0, 120, 30);
    control.show();
    QList<int> changes;
    qmtest::ScopedSubscription d = control.valueChanges().subscribe([&](int i) { changes.append(i); });
    // Set from code, reported nowhere; the first tap on segment 1 reports 1, the second finds it
    // already selected, and the last set goes back to 0 without a report.
    control.setSelectedSegmentIndex(0);
    qmtest::tapAt(&control, control.segmentRect(1).center().toPoint());
    qmtest::tapAt(&control, control.segmentRect(1).center().toPoint());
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
        // At ratio 1 the image's pixels are the control's points.
        ASSERT_EQ(image.devicePixelRatio(), 1);
        // 120 gives 60, and 121 gives floor(60.5) = 60.
        const int line = int(std::floor(width / 2.0));
        constexpr int y = 6; // between the outline and the titles
        EXPECT_EQ(image.pixelColor(line, y).name().toStdString(), control.tintColor().name().toStdString());
        // Both neighbours white: the line is one pixel wide.
        EXPECT_EQ(image.pixelColor(line - 1, y).name().toStdString(), QColor(Qt::white).name().toStdString());
        EXPECT_EQ(image.pixelColor(line + 1, y).name().toStdString(), QColor(Qt::white).name().toStdString());
    }
}

TEST(ToastTest, ShowsCentredThenGoesByItself)
{
    ui::Window window;
    window.makeKeyAndVisible();
    // A short duration, which the wait below gives up to 3000 ms to run out.
    ui::Toast *toast = ui::Toast::show(&window, QStringLiteral("加载失败"), 0.2);
    EXPECT_EQ(ui::Toast::visibleTexts(), QStringList{QStringLiteral("加载失败")});
    // The centre of the 375 × 667 window, within half a pixel.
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
        // At least 40 grey levels apart, on either ground.
        EXPECT_GE(std::abs(inside - outside), 40) << "box " << inside << " on " << outside;
        // Its edge is lighter than its ground, so a black ground shows its outline too.
        EXPECT_GE(grey(box.left(), middle) - inside, 40);
        // The text is white on it.
        int brightest = 0;
        // Scans the middle row, 10 pixels in from each side, for the text's brightest pixel.
        for (int x = box.left() + 10; x < box.right() - 10; ++x)
            brightest = qMax(brightest, grey(x, middle));
        EXPECT_GE(brightest, 230);
        // Deleted before the next pass builds a new list.
        delete toast;
    }
}

} // namespace
