// The login screen as the shell shows it: presented over a tab, wrapped in a stack.
#include "Classes/Account/QVNLoginVC.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppTest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LoginScreenTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        qmtest::AppTest::SetUp();
        qmres::init();
        _window = std::make_unique<ui::Window>();
        _window->setRootViewController(new ui::ViewController());
        _window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        _window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qmtest::AppTest::TearDown();
    }

    ui::Window &window() { return *_window; }

private:
    std::unique_ptr<ui::Window> _window;
};

} // namespace

TEST_F(LoginScreenTest, APresentedLoginScreenCanBeLeftByItsBackItem)
{
    ui::ViewController *root = window().rootViewController();
    QPointer<QVNLoginVC> login = new QVNLoginVC();
    int successes = 0;
    int ends = 0;
    auto subscription = login->loginSuccessSignal().subscribe([&](const rx::Unit &) { ++successes; }, {},
                                                               [&] { ++ends; });
    root->presentViewController(new ui::NavigationController(login), false);
    ASSERT_NE(root->presentedViewController(), nullptr);

    ui::BarButtonItem *back = login->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr) << "a user sent here is not stranded";
    auto *button = qobject_cast<ui::Button *>(back->customView());
    ASSERT_NE(button, nullptr);
    button->sendActionsForTap();

    ASSERT_TRUE(QTest::qWaitFor([&] { return root->presentedViewController() == nullptr; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(login.isNull());
    EXPECT_EQ(successes, 0) << "leaving is not a login";
    EXPECT_EQ(ends, 1);
}
