// The window shows the phone's screen and keeps it whole: a size the desktop imposes (a
// window manager's drag or maximize, an X resize request) is undone, and the screens never
// lay out for it.
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

// As the window system reports a window that the desktop resized.
void resizeByTheDesktop(QWindow *handle, const QSize &size)
{
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
        handle, QRect(handle->geometry().topLeft(), size));
}

TEST(WindowSize, TheDesktopCannotResizeThePhonesScreen)
{
    auto window = std::make_unique<ui::Window>(QSize(375, 667));
    window->setRootViewController(new ui::ViewController());
    window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ui::View *root = window->rootViewController()->view();
    EXPECT_EQ(window->minimumSize(), QSize(375, 667));
    EXPECT_EQ(window->maximumSize(), QSize(375, 667));

    resizeByTheDesktop(window->windowHandle(), QSize(600, 900));
    window->layoutIfNeeded();
    EXPECT_EQ(root->frame(), QRectF(0, 0, 375, 667)) << "the screen laid out for the desktop's size";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == QSize(375, 667); }, 5000))
        << "the window kept the desktop's size " << window->width() << "x" << window->height();
    EXPECT_EQ(window->windowHandle()->size(), QSize(375, 667));

    // A screen shown afterwards fills the phone's screen.
    auto *shown = new ui::ViewController();
    window->rootViewController()->presentViewController(shown, false, {});
    window->layoutIfNeeded();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown->view()->frame(), QRectF(0, 0, 375, 667));

    // Asked again later (a second maximize), the window is its own size again.
    resizeByTheDesktop(window->windowHandle(), QSize(600, 900));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == QSize(375, 667); }, 5000));
    window->layoutIfNeeded();
    EXPECT_EQ(shown->view()->frame(), QRectF(0, 0, 375, 667));
}

} // namespace
