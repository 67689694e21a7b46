// A text field or text view that is first responder holds the keyboard focus whenever its
// window is shown and active, however early it became first responder: keys sent to the
// window reach it without a click, and its caret shows. No other view takes the focus
// unasked.
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "tests/support/InputMethods.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr int kFocusWaitMs = 5000;
const QColor kFocusTint(230, 0, 0);

enum class InputKind { Field, View };

// A text field or a text view, used alike.
struct FocusInput {
    ui::TextField *field = nullptr;
    ui::TextView *view = nullptr;

    static FocusInput make(InputKind kind, QWidget *parent)
    {
        FocusInput input;
        if (kind == InputKind::Field) {
            input.field = new ui::TextField(parent);
        } else {
            input.view = new ui::TextView(parent);
            input.view->setTintColor(kFocusTint);
        }
        input.widget()->setFrame(10, 100, 200, 60);
        return input;
    }
    [[nodiscard]] ui::View *widget() const { return field ? static_cast<ui::View *>(field) : view; }
    bool becomeFirstResponder() const { return field ? field->becomeFirstResponder() : view->becomeFirstResponder(); }
    // A field's caret is its line edit's, which inverts what lies below (the black window); a
    // text view draws its own in the tint colour.
    [[nodiscard]] QColor caretColour() const { return field ? QColor(Qt::white) : kFocusTint; }
    [[nodiscard]] QString text() const { return field ? field->text() : view->text(); }
    [[nodiscard]] bool holdsFocus() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && widget()->isAncestorOf(focus);
    }
};

// A screen that makes its input first responder as it loads, as a search screen does.
class ScreenWithInput : public ui::ViewController {
public:
    explicit ScreenWithInput(InputKind kind)
        : _kind(kind)
    {
    }
    FocusInput input;

protected:
    void viewDidLoad() override
    {
        ui::ViewController::viewDidLoad();
        input = FocusInput::make(_kind, view());
        EXPECT_TRUE(input.becomeFirstResponder());
    }

private:
    InputKind _kind;
};

bool activateWindow(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Characters as a keyboard types them, to whatever in the window holds the focus.
void typeIntoWindow(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

struct EarlyFirstResponder {
    const char *name;
    // Makes the input first responder before it can hold the focus, then brings it on
    // screen in the shown and active window; returns the input.
    std::function<FocusInput(ui::Window &, QWidget &other, InputKind)> arrange;
};

const EarlyFirstResponder kEarlyFirstResponders[] = {
    {"as its screen loads, before the screen is in the window",
     [](ui::Window &window, QWidget &, InputKind kind) {
         auto *stack = new ui::NavigationController(new ui::ViewController());
         window.setRootViewController(stack);
         window.makeKeyAndVisible();
         EXPECT_TRUE(activateWindow(&window));
         auto *screen = new ScreenWithInput(kind);
         stack->pushViewController(screen, false);
         return screen->input;
     }},
    {"as a presented screen loads",
     [](ui::Window &window, QWidget &, InputKind kind) {
         window.setRootViewController(new ui::ViewController());
         window.makeKeyAndVisible();
         EXPECT_TRUE(activateWindow(&window));
         auto *screen = new ScreenWithInput(kind);
         window.rootViewController()->presentViewController(screen, false);
         return screen->input;
     }},
    {"in a view before it is added to the window",
     [](ui::Window &window, QWidget &, InputKind kind) {
         window.setRootViewController(new ui::ViewController());
         window.makeKeyAndVisible();
         EXPECT_TRUE(activateWindow(&window));
         auto *holder = new ui::View();
         holder->setFrame(0, 0, 375, 300);
         const FocusInput input = FocusInput::make(kind, holder);
         EXPECT_TRUE(input.becomeFirstResponder());
         window.rootViewController()->view()->addSubview(holder);
         return input;
     }},
    {"as its screen loads in a window not shown yet",
     [](ui::Window &window, QWidget &, InputKind kind) {
         auto *stack = new ui::NavigationController(new ui::ViewController());
         window.setRootViewController(stack);
         auto *screen = new ScreenWithInput(kind);
         stack->pushViewController(screen, false);
         EXPECT_TRUE(screen->isViewLoaded());
         window.makeKeyAndVisible();
         EXPECT_TRUE(activateWindow(&window));
         return screen->input;
     }},
    {"in a window not shown yet",
     [](ui::Window &window, QWidget &, InputKind kind) {
         window.setRootViewController(new ui::ViewController());
         const FocusInput input = FocusInput::make(kind, window.rootViewController()->view());
         EXPECT_TRUE(input.becomeFirstResponder());
         window.makeKeyAndVisible();
         EXPECT_TRUE(activateWindow(&window));
         return input;
     }},
    {"in a hidden view of the active window",
     [](ui::Window &window, QWidget &, InputKind kind) {
         window.setRootViewController(new ui::ViewController());
         auto *holder = new ui::View(window.rootViewController()->view());
         holder->setFrame(0, 0, 375, 300);
         holder->hide();
         const FocusInput input = FocusInput::make(kind, holder);
         window.makeKeyAndVisible();
         EXPECT_TRUE(activateWindow(&window));
         EXPECT_TRUE(input.becomeFirstResponder());
         holder->show();
         return input;
     }},
    {"while another window was active",
     [](ui::Window &window, QWidget &other, InputKind kind) {
         window.setRootViewController(new ui::ViewController());
         const FocusInput input = FocusInput::make(kind, window.rootViewController()->view());
         window.makeKeyAndVisible();
         EXPECT_TRUE(activateWindow(&window));
         other.show();
         EXPECT_TRUE(activateWindow(&other));
         EXPECT_TRUE(input.becomeFirstResponder());
         EXPECT_TRUE(activateWindow(&window));
         return input;
     }},
};

class FirstResponderFocus : public ::testing::TestWithParam<InputKind> {};

TEST_P(FirstResponderFocus, TakesTheWindowsKeysWithoutAClickHoweverEarlyItBecameFirstResponder)
{
    for (const EarlyFirstResponder &c : kEarlyFirstResponders) {
        SCOPED_TRACE(c.name);
        ui::Window window;
        QWidget other;
        other.resize(100, 100);
        const FocusInput input = c.arrange(window, other, GetParam());
        ASSERT_NE(input.widget(), nullptr);
        ASSERT_TRUE(input.widget()->isVisible());
        ASSERT_TRUE(window.isActiveWindow());
        EXPECT_TRUE(QTest::qWaitFor([&] { return input.holdsFocus(); }, kFocusWaitMs)) << "the first responder holds the focus";
        EXPECT_TRUE(QTest::qWaitFor([&] { return qmtest::inkOf(input.widget(), input.caretColour()).width() > 0; }, kFocusWaitMs))
            << "its caret shows";
        typeIntoWindow(window.windowHandle(), QStringLiteral("600"));
        EXPECT_EQ(input.text(), QStringLiteral("600")) << "the window's keys reach it";
    }
}

// Only the first responder gets the focus as the window is activated: a field or text view
// that is not first responder (or no longer) stays without it.
TEST_P(FirstResponderFocus, ActivationGivesTheFocusToNoOtherView)
{
    ui::Window window;
    window.setRootViewController(new ui::ViewController());
    const FocusInput first = FocusInput::make(GetParam(), window.rootViewController()->view());
    const FocusInput second = FocusInput::make(GetParam(), window.rootViewController()->view());
    second.widget()->setFrame(10, 200, 200, 60);
    QWidget other;
    other.resize(100, 100);
    other.show();
    window.makeKeyAndVisible();
    ASSERT_TRUE(activateWindow(&window));
    EXPECT_FALSE(first.holdsFocus());
    EXPECT_FALSE(second.holdsFocus());

    ASSERT_TRUE(activateWindow(&other));
    ASSERT_TRUE(second.becomeFirstResponder());
    ASSERT_TRUE(first.becomeFirstResponder()); // the second resigned while the window was not active
    ASSERT_TRUE(activateWindow(&window));
    EXPECT_TRUE(first.holdsFocus());
    EXPECT_FALSE(second.holdsFocus());
    typeIntoWindow(window.windowHandle(), QStringLiteral("6"));
    EXPECT_EQ(first.text(), QStringLiteral("6"));
    EXPECT_EQ(second.text(), QString());
    if (first.field)
        first.field->resignFirstResponder();
    else
        first.view->resignFirstResponder();
    ASSERT_TRUE(activateWindow(&other));
    ASSERT_TRUE(activateWindow(&window));
    EXPECT_FALSE(first.holdsFocus()) << "a view that resigned takes no focus again";
    EXPECT_FALSE(second.holdsFocus());
}

INSTANTIATE_TEST_SUITE_P(Inputs, FirstResponderFocus, ::testing::Values(InputKind::Field, InputKind::View),
                         [](const ::testing::TestParamInfo<InputKind> &info) {
                             return info.param == InputKind::Field ? "TextField" : "TextView";
                         });

} // namespace
