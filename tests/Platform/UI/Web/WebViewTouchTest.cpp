// A page inside the app's views takes the mouse and a touch screen's finger where the
// finger is: the window's router hands the mouse to the page's widget in its coordinates,
// and leaves a touch screen's touch to Qt's delivery, which maps it into the page.
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Web/WebView.h"
#include "tests/support/PageScripts.h"
#include "Platform/UI/Window.h"

#include "tests/support/AppTest.h"
#include "tests/support/Taps.h"
#include "tests/support/Waits.h"

#include <QPointingDevice>
#include <QTest>

#include <memory>
#include <optional>

namespace {


class WebViewTouchTest : public qmtest::AppTest {
protected:
    static std::optional<QVariant> evaluate(ui::WebView &view, const QString &script)
    {
        return qmtest::evaluateOnPage(view, script, qmtest::kPageScriptWaitMs);
    }

    // The last point of `kind` ("mouse" or "touch") the page saw, as "kind x,y" in its own
    // coordinates, once there is one; a failure when the page saw none of that kind. Each kind
    // is kept apart: a tap's touch is followed by the mouse events a page gets after it.
    static QString waitForPoint(ui::WebView &view, const QString &kind)
    {
        QString seen;
        const bool arrived = QTest::qWaitFor([&] {
            const auto value = evaluate(view, QStringLiteral("window.seen['%1'] || ''").arg(kind));
            seen = value ? value->toString() : QString();
            return !seen.isEmpty();
        }, qmtest::kPageLoadWaitMs);
        const auto all = evaluate(view, QStringLiteral("JSON.stringify(window.seen)"));
        EXPECT_TRUE(arrived) << "no " << kind.toStdString() << " reached the page; it saw "
                             << (all ? all->toString().toStdString() : std::string("nothing"));
        return kind + u' ' + seen;
    }
};

TEST_F(WebViewTouchTest, APageTakesTheMouseAndATouchWhereTheFingerIs)
{
    ui::Window window;
    window.setRootViewController(new ui::ViewController());
    window.makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ui::View *root = window.rootViewController()->view();
    auto *holder = new ui::View(root);
    holder->setFrame(0, 100, 375, 400);
    auto *page = new ui::WebView(holder, ui::WebView::Store::Private);
    page->setGeometry(0, 0, 375, 400);
    page->show();
    page->setHtml(QStringLiteral(
        "<html><body style='margin:0;height:400px'><script>"
        "window.seen = {};"
        "document.addEventListener('mousedown', e => window.seen.mouse = e.clientX + ',' + e.clientY);"
        "document.addEventListener('touchstart', e => window.seen.touch = Math.round(e.touches[0].clientX)"
        " + ',' + Math.round(e.touches[0].clientY));"
        "window.ready = true;</script></body></html>"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto ready = evaluate(*page, QStringLiteral("window.ready === true"));
        return ready && ready->toBool();
    }, qmtest::kPageLoadWaitMs));
    // The page takes input where the finger goes: the engine's input widget is there, and the
    // page has painted.
    const QPoint mouseAt = qmtest::windowPointOf(root, QPointF(50, 160));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qmtest::pageTakesInputAt(&window, *page, mouseAt); }, qmtest::kPageLoadWaitMs))
        << "the window hands a press there to " << (ui::hitTest(&window, mouseAt) ? ui::hitTest(&window, mouseAt)->metaObject()->className() : "nothing");

    QWindow *handle = window.windowHandle();
    QTest::mouseClick(handle, Qt::LeftButton, {}, mouseAt);
    EXPECT_EQ(waitForPoint(*page, QStringLiteral("mouse")).toStdString(), "mouse 50,60");

    const std::unique_ptr<QPointingDevice> screenDevice(QTest::createTouchDevice());
    QPointingDevice *screen = screenDevice.get();
    const QPoint at = qmtest::windowPointOf(root, QPointF(120, 300));
    QTest::touchEvent(handle, screen).press(0, at, handle);
    QTest::touchEvent(handle, screen).release(0, at, handle);
    EXPECT_EQ(waitForPoint(*page, QStringLiteral("touch")).toStdString(), "touch 120,200");
}

} // namespace
