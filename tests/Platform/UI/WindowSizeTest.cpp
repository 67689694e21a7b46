// The window shows the phone's screen and keeps it whole: a size the desktop imposes (a
// window manager's drag or maximize, an X resize request, a burst of them) is undone, and
// the screens never lay out for it.
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QResizeEvent>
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

// The sizes the window's widget is given, in order.
class ResizeLog : public QObject {
public:
    explicit ResizeLog(QWidget *window) { window->installEventFilter(this); }
    QList<QSize> sizes;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            sizes.append(static_cast<QResizeEvent *>(event)->size());
        return false;
    }
};

// A burst of resizes (a window manager's drag, a program resizing the window again and
// again) uses up the requests for the phone's size a burst may make; the window asks once
// more when the burst ends, and ends at the phone's size. The window's platform window is
// resized as another program resizes it (xdotool's windowsize): under X the server really
// resizes it and reports each size, so no report of the phone's size is left to come.
TEST(WindowSize, ABurstOfResizesEndsAtThePhonesSize)
{
    auto window = std::make_unique<ui::Window>(QSize(375, 667));
    window->setRootViewController(new ui::ViewController());
    window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWindow *handle = window->windowHandle();
    ResizeLog log(window.get());
    const auto seen = [&](const QSize &size) { return log.sizes.contains(size); };

    // The first resizes are undone one by one, each before the next comes.
    for (const QSize size : {QSize(600, 900), QSize(601, 901), QSize(602, 902)}) {
        handle->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen(size) && window->size() == QSize(375, 667); }, 5000))
            << "resize to " << size.width() << "x" << size.height();
    }
    // The last ones come after the burst's requests are spent.
    handle->resize(QSize(603, 903));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen(QSize(603, 903)); }, 5000));
    handle->resize(QSize(604, 904));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen(QSize(604, 904)); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == QSize(375, 667); }, 5000))
        << "the window kept the burst's last size " << window->width() << "x" << window->height();
    EXPECT_EQ(handle->size(), QSize(375, 667));
    window->layoutIfNeeded();
    EXPECT_EQ(window->rootViewController()->view()->frame(), QRectF(0, 0, 375, 667));
}

} // namespace
