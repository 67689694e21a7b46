// The two code keyboards: the pad's styles, the letter keyboard's shift, alt, return,
// pop-ups and finger drags, and the shared pair's life.
#include "Classes/WatchList/LetterKeyboardView.h"
#include "Classes/WatchList/NumberPadView.h"
#include "Classes/WatchList/SharedKeyboards.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/Taps.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

// One report from the number pad's delegate: the style code it passed and the text it sent. A test
// compares both with the key that was tapped.
struct PadPress {
    qint32 style;
    QString text;
};

// Appends every pad press in the order it arrives. Tests clear presses before each tap, so a size
// of one means exactly one report for that tap.
class RecordingPadDelegate : public watchlist::NumberPadDelegate {
public:
    void keyboardPressedWithStyle(qint32 style, const QString &text) override { presses.append({style, text}); }
    QList<PadPress> presses;
};

// Records the letter keyboard's alt, return and earth callbacks by name. On alt it also saves the
// keyboard's shift state and the shift key's selected look as they are when the callback runs.
class RecordingLetterDelegate : public watchlist::LetterKeyboardDelegate {
public:
    explicit RecordingLetterDelegate(watchlist::LetterKeyboardView *keyboard) : _keyboard(keyboard) {}
    void altPressed() override
    {
        calls.append(QStringLiteral("alt"));
        // These are read inside the callback rather than afterwards. That lets a test tell whether
        // shift was already cleared when the delegate heard of alt.
        shiftedAtAlt = _keyboard->isShifted();
        shiftSelectedAtAlt = _keyboard->shiftButton()->isSelected();
    }
    void returnPressed() override { calls.append(QStringLiteral("return")); }
    void earthPressed() override { calls.append(QStringLiteral("earth")); }
    QStringList calls;
    // Both flags start true. A false value therefore shows that altPressed ran and saw the
    // keyboard unshifted.
    bool shiftedAtAlt = true;
    bool shiftSelectedAtAlt = true;

private:
    // The keyboard is not owned here. It stays alive because the fixture holds the shared pair
    // until TearDown.
    watchlist::LetterKeyboardView *_keyboard;
};

// Fixture for the letter keyboard. It shows a window with a first-responder text field, holds the
// shared keyboard pair, and points the letter keyboard at that field.
class CodeKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qmres::init();
        _window = std::make_unique<ui::Window>();
        _field = new ui::TextField(_window.get());
        _field->setFrame(10, 80, 300, 30);
        // Holding the pair keeps both keyboards alive for the whole test. hold() can return null,
        // as it does off the main thread, hence the assert.
        _keyboards = watchlist::SharedKeyboards::hold();
        ASSERT_TRUE(_keyboards);
        _keyboard = _keyboards->letterKeyboard();
        // The shared keyboard keeps its state between users: start unshifted.
        if (_keyboard->isShifted())
            _keyboard->unShift();
        // Clears any delegate another user of the shared keyboard left behind, so no callback
        // reaches an object from elsewhere.
        _keyboard->setADelegate(nullptr);
        _keyboard->setTextView(_field);
        _window->makeKeyAndVisible();
        _field->becomeFirstResponder();
    }
    // Detaches the field and the delegate from the shared keyboard before the window and field are
    // destroyed. Releasing the hold last frees the pair only if no one else still holds it.
    void TearDown() override
    {
        _field->resignFirstResponder();
        _keyboard->setTextView(nullptr);
        _keyboard->setADelegate(nullptr);
        _window.reset();
        _keyboards.reset();
    }

    // Returns the centre of a letter key in the keyboard's own coordinates, which is where Finger
    // aims. Tags run from 100 in qwerty row order, so 100 is q and 110 is a.
    QPointF centreOf(int tag) const { return _keyboard->letterKey(tag)->frame().center(); }

    std::shared_ptr<watchlist::SharedKeyboards> _keyboards;
    std::unique_ptr<ui::Window> _window;
    ui::TextField *_field = nullptr;
    watchlist::LetterKeyboardView *_keyboard = nullptr;
};

// Taps five function keys and two digits and checks one report per tap, carrying the key's title
// and the expected style. Tags 8010 to 8014 map to 1, 2, 6, 3 and 4, and digits map to 0.
TEST(NumberPadTest, EachKeyReportsItsStyleAndTitle)
{
    const auto keyboards = watchlist::SharedKeyboards::hold();
    ASSERT_TRUE(keyboards);
    watchlist::NumberPadView *pad = keyboards->numberPad();
    RecordingPadDelegate delegate;
    pad->setDelegate(&delegate);
    // Docked in a shown window, where its keys are tapped.
    ui::Window window;
    window.setDockedInputView(pad);
    // Docking makes the window the pad's parent, and Qt deletes a parent's children with it.
    // Undocking before the window goes keeps the shared pad alive.
    const auto undock = qScopeGuard([&] { window.setDockedInputView(nullptr); }); // the pair keeps its pad
    window.makeKeyAndVisible();
    // Lays out the keys so their frames are valid before the taps aim at them.
    pad->layoutIfNeeded();
    struct Case {
        const char *name;
        ui::Button *key;
        qint32 style;
    };
    const Case cases[] = {
        {"delete", pad->keyWithTag(8010), 1}, {"hide", pad->keyWithTag(8011), 2},
        {"clear", pad->keyWithTag(8012), 6},  {"search", pad->keyWithTag(8013), 3},
        {"letters", pad->keyWithTag(8014), 4}, {"digit 7", pad->digitKey(QStringLiteral("7")), 0},
        {"digit 0", pad->digitKey(QStringLiteral("0")), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.key, nullptr);
        delegate.presses.clear();
        qmtest::tap(c.key);
        ASSERT_EQ(delegate.presses.size(), 1);
        EXPECT_EQ(delegate.presses[0].style, c.style);
        EXPECT_EQ(delegate.presses[0].text, c.key->title());
    }
    // The search button accessor returns the same key as tag 8013.
    EXPECT_EQ(pad->searchButton(), pad->keyWithTag(8013));
    for (int digit = 0; digit <= 9; ++digit)
        EXPECT_NE(pad->digitKey(QString::number(digit)), nullptr) << digit;
    // Tags just outside the function-key range, 7999 and 8015, fall back to style 0, the digit
    // style.
    EXPECT_EQ(watchlist::NumberPadView::styleForTag(7999), 0);
    EXPECT_EQ(watchlist::NumberPadView::styleForTag(8015), 0);
    pad->setDelegate(nullptr);
}

// Each hold returns the same pair. The pair lives while any holder remains and is deleted, with
// both widgets, when the last hold is released. A later hold then builds a fresh pair.
TEST(SharedKeyboardsTest, OnePairLivesWhileHeldAndGoesWithTheLastHold)
{
    // exist() reports a live pair, so this needs every earlier test to have released its hold.
    ASSERT_FALSE(watchlist::SharedKeyboards::exist());
    auto first = watchlist::SharedKeyboards::hold();
    auto second = watchlist::SharedKeyboards::hold();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first, second) << "one pair for every holder";
    // A QPointer becomes null when its widget is deleted. That shows whether releasing the holds
    // destroyed the widgets.
    QPointer<watchlist::NumberPadView> pad = first->numberPad();
    QPointer<watchlist::LetterKeyboardView> letters = first->letterKeyboard();
    ASSERT_TRUE(pad && letters);
    EXPECT_EQ(pad->thread(), QThread::currentThread()) << "widgets live on the main thread";
    // No parent owns the pad, so only the pair decides when it is deleted.
    EXPECT_EQ(pad->parent(), nullptr);

    first.reset();
    EXPECT_TRUE(pad && letters) << "still held";
    second.reset();
    EXPECT_TRUE(pad.isNull());
    EXPECT_TRUE(letters.isNull());
    EXPECT_FALSE(watchlist::SharedKeyboards::exist());

    const auto again = watchlist::SharedKeyboards::hold();
    ASSERT_TRUE(again);
    EXPECT_NE(again->numberPad(), nullptr) << "a later hold makes a new pair";
    EXPECT_NE(again->letterKeyboard(), nullptr);
}

// Freeing the pair while its pad is docked deletes the pad. The window's docked view then reads
// null rather than pointing at the deleted widget.
TEST(SharedKeyboardsTest, APairFreedWhileDockedLeavesTheWindowWithoutIt)
{
    ui::Window window;
    auto keyboards = watchlist::SharedKeyboards::hold();
    ASSERT_TRUE(keyboards);
    QPointer<watchlist::NumberPadView> pad = keyboards->numberPad();
    window.setDockedInputView(pad);
    ASSERT_EQ(pad->parent(), &window);

    keyboards.reset();
    EXPECT_TRUE(pad.isNull());
    EXPECT_EQ(window.dockedInputView(), nullptr);
}

// A hold requested from another thread returns null and builds no pair.
TEST(SharedKeyboardsTest, OffTheMainThreadNoneIsMade)
{
    std::shared_ptr<watchlist::SharedKeyboards> got;
    std::thread other([&got] { got = watchlist::SharedKeyboards::hold(); });
    other.join();
    EXPECT_EQ(got, nullptr);
    EXPECT_FALSE(watchlist::SharedKeyboards::exist());
}

// Shift lasts for one letter. Pressing only selects the key, releasing shifts, the next letter
// comes out upper case, and shift then clears itself.
TEST_F(CodeKeyboardTest, ShiftedLetterIsUpperCaseOnceThenLowerCase)
{
    ui::Button *shift = _keyboard->shiftButton();
    qmtest::Finger finger(_keyboard);
    finger.press(shift->frame().center());
    EXPECT_TRUE(shift->isSelected()) << "touch-down shows the shift key selected";
    EXPECT_FALSE(_keyboard->isShifted()) << "touch-down does not shift yet";
    finger.release(shift->frame().center());
    EXPECT_TRUE(_keyboard->isShifted());

    // Tag 110 is a, the first key of the second row.
    const QPointF a = centreOf(110);
    finger.tap(a);
    EXPECT_EQ(_field->text(), QStringLiteral("A"));
    EXPECT_FALSE(_keyboard->isShifted());
    EXPECT_FALSE(shift->isSelected());
    finger.tap(a);
    EXPECT_EQ(_field->text(), QStringLiteral("Aa"));
}

// Alt must clear shift before the delegate is told. Return and earth then reach the delegate in
// tap order.
TEST_F(CodeKeyboardTest, AltClearsShiftBeforeTellingTheDelegate)
{
    RecordingLetterDelegate delegate(_keyboard);
    _keyboard->setADelegate(&delegate);
    qmtest::tap(_keyboard->shiftButton());
    ASSERT_TRUE(_keyboard->isShifted());
    qmtest::tap(_keyboard->altButton());
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("alt")});
    EXPECT_FALSE(delegate.shiftedAtAlt);
    EXPECT_FALSE(delegate.shiftSelectedAtAlt);
    // Return is disabled over an empty field, so it is enabled by hand to get its callback.
    _keyboard->returnButton()->setEnabled(true);
    qmtest::tap(_keyboard->returnButton());
    qmtest::tap(_keyboard->earthButton());
    EXPECT_EQ(delegate.calls, (QStringList{"alt", "return", "earth"}));
}

// Return is enabled whenever the field holds any text, even a lone space, and disabled when it is
// empty. Insert, delete and space each re-check it.
TEST_F(CodeKeyboardTest, ReturnKeyIsEnabledOnlyWhileTheFieldHoldsText)
{
    _keyboard->checkShouldEnableReturnButton();
    EXPECT_FALSE(_keyboard->returnButton()->isEnabled());
    _field->insertText(QStringLiteral("p"));
    EXPECT_TRUE(_keyboard->returnButton()->isEnabled());
    qmtest::tap(_keyboard->deleteButton());
    EXPECT_EQ(_field->text(), QString());
    EXPECT_FALSE(_keyboard->returnButton()->isEnabled());
    qmtest::tap(_keyboard->spaceButton());
    EXPECT_EQ(_field->text(), QStringLiteral(" "));
    EXPECT_TRUE(_keyboard->returnButton()->isEnabled());
}

// Where the pop-up sits by key: q at the left edge opens rightward at x 0, p opens leftward at
// -26, and middle keys are centred at -13. Every pop-up sits 64 above its key and shows that
// letter's image.
TEST_F(CodeKeyboardTest, PopupSitsAboveTheKeyAtItsOffset)
{
    struct Case {
        const char *name;
        int tag;
        qreal x;
    };
    const Case cases[] = {{"q opens right", 100, 0}, {"p opens left", 109, -26}, {"g is centred", 114, -13},
                          {"m is centred", 125, -13}};
    qmtest::Finger finger(_keyboard);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        finger.press(centreOf(c.tag));
        ui::ImageView *popup = _keyboard->popupOf(_keyboard->letterKey(c.tag));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->frame().x(), c.x);
        EXPECT_EQ(popup->frame().y(), -64);
        EXPECT_FALSE(popup->image().isNull());
        EXPECT_EQ(popup->image().name(),
                  QStringLiteral("common_stock_customKeyboard_us_%1_down").arg(watchlist::LetterKeyboardView::letterForTag(c.tag)));
        // (-50, -50) lies on no key. Releasing there closes the pop-up and types nothing.
        finger.release(QPointF(-50, -50));
        EXPECT_EQ(_keyboard->popupOf(_keyboard->letterKey(c.tag)), nullptr);
    }
    EXPECT_EQ(_field->text(), QString()) << "touches ending off the keys type nothing";
}

// During a drag only the key under the finger shows a pop-up and nothing is typed. On release, the
// key under the finger is typed once.
TEST_F(CodeKeyboardTest, DragTypesTheKeyUnderTheFingerOnceOnRelease)
{
    ASSERT_EQ(_window->dockedInputView(), _keyboard);
    // Through the window: press on q, drag over w, lift on e.
    qmtest::Finger finger(_keyboard);
    finger.press(centreOf(100));
    EXPECT_NE(_keyboard->popupOf(_keyboard->letterKey(100)), nullptr);
    finger.move(centreOf(101));
    EXPECT_EQ(_keyboard->popupOf(_keyboard->letterKey(100)), nullptr);
    EXPECT_NE(_keyboard->popupOf(_keyboard->letterKey(101)), nullptr) << "the pop-up follows the finger";
    EXPECT_EQ(_field->text(), QString()) << "nothing is typed before the finger lifts";
    finger.release(centreOf(102));
    EXPECT_EQ(_field->text(), QStringLiteral("e"));

    // Lifting between the rows types nothing.
    const QPointF gap(centreOf(100).x(), (_keyboard->letterKey(100)->frame().bottom()
                                          + _keyboard->letterKey(110)->frame().top()) / 2);
    finger.press(centreOf(100));
    finger.release(gap);
    EXPECT_EQ(_field->text(), QStringLiteral("e"));
}

// Each letter is tapped at its centre and at two points 2 inside opposite corners. That checks the
// whole key area hits the key, not just its middle.
TEST_F(CodeKeyboardTest, EveryLetterTypesFromATapThroughTheWindow)
{
    // The top row's pop-ups reach above the keyboard while the finger is down.
    qmtest::Finger finger(_keyboard);
    QString typed;
    for (int tag = watchlist::LetterKeyboardView::kFirstLetterTag;
         tag < watchlist::LetterKeyboardView::kFirstLetterTag + watchlist::LetterKeyboardView::kLetterCount; ++tag) {
        const QString letter = watchlist::LetterKeyboardView::letterForTag(tag);
        SCOPED_TRACE(letter.toStdString());
        const QRectF key = _keyboard->letterKey(tag)->frame();
        // The middle and near the corners a finger covers.
        for (const QPointF &point : {key.center(), key.topLeft() + QPointF(2, 2), key.bottomRight() - QPointF(2, 2)}) {
            finger.tap(point);
            typed += letter;
            EXPECT_EQ(_field->text().toStdString(), typed.toStdString()) << "at " << point.x() << "," << point.y();
            // Resyncs the expected text to the field, so one miss does not fail every later
            // comparison.
            typed = _field->text();
        }
        EXPECT_EQ(_keyboard->popupOf(_keyboard->letterKey(tag)), nullptr) << "the pop-up goes when the finger lifts";
    }
}

TEST_F(CodeKeyboardTest, FunctionKeysWorkFromTapsThroughTheWindow)
{
    RecordingLetterDelegate delegate(_keyboard);
    _keyboard->setADelegate(&delegate);
    qmtest::Finger finger(_keyboard);
    const auto centre = [](ui::Button *key) { return key->frame().center(); };

    finger.tap(centre(_keyboard->shiftButton()));
    ASSERT_TRUE(_keyboard->isShifted());
    finger.tap(centreOf(110));
    // The first tap on a types A and uses up shift, so the second types a.
    finger.tap(centreOf(110));
    EXPECT_EQ(_field->text().toStdString(), "Aa") << "shift holds for one letter";
    finger.tap(centre(_keyboard->spaceButton()));
    EXPECT_EQ(_field->text().toStdString(), "Aa ");
    // Two deletes remove the space and the a, leaving "A" in the field, so return stays enabled.
    finger.tap(centre(_keyboard->deleteButton()));
    finger.tap(centre(_keyboard->deleteButton()));
    EXPECT_EQ(_field->text().toStdString(), "A");
    ASSERT_TRUE(_keyboard->returnButton()->isEnabled());
    finger.tap(centre(_keyboard->returnButton()));
    finger.tap(centre(_keyboard->earthButton()));
    finger.tap(centre(_keyboard->altButton()));
    EXPECT_EQ(delegate.calls, (QStringList{"return", "earth", "alt"}));
    // Cleared before the local delegate goes out of scope. TearDown clears it too, but only
    // afterwards.
    _keyboard->setADelegate(nullptr);
}

// characterKeys holds 26 keys in qwerty row order with tags 100 to 125. Each is a direct child of
// the keyboard with one subview, and letterForTag returns an empty string outside that range.
TEST_F(CodeKeyboardTest, LetterKeysHaveTheirTagsAndOneSubviewEach)
{
    ASSERT_EQ(_keyboard->characterKeys().size(), 26);
    const QString letters = QStringLiteral("qwertyuiopasdfghjklzxcvbnm");
    for (int i = 0; i < 26; ++i) {
        ui::Button *key = _keyboard->characterKeys().at(i);
        EXPECT_EQ(key->tag(), 100 + i);
        EXPECT_EQ(watchlist::LetterKeyboardView::letterForTag(key->tag()), letters.mid(i, 1));
        EXPECT_EQ(key->subviews().size(), 1);
        EXPECT_EQ(key->superview(), _keyboard);
    }
    EXPECT_EQ(watchlist::LetterKeyboardView::letterForTag(99), QString());
    EXPECT_EQ(watchlist::LetterKeyboardView::letterForTag(126), QString());
}

} // namespace
