// The wheel over a page inside the app's views, through the window: the page takes a
// wheel where something under the pointer can scroll that way (the page itself, a box in
// it that scrolls across); a wheel it cannot use goes on up to the views around the web
// view, as any ignored wheel does. Here the page lies in a sideways pager inside a list.
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Web/WebView.h"
#include "tests/support/PageScripts.h"
#include "Platform/UI/Window.h"

#include "tests/support/AppTest.h"
#include "tests/support/ShownColours.h"
#include "tests/support/Taps.h"

#include <QTest>

#include <memory>

namespace {

constexpr int kPageReadyMs = 30000;
constexpr qreal kPageWidth = 375;
constexpr qreal kPageHeight = 400;
constexpr qreal kOuterStart = 100;
// Where the page's box that scrolls across lies, and where its plain text does.
const QPointF kOverTheBox(180, 50);
const QPointF kOverTheText(180, 250);

class WebViewWheelTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        _window = std::make_unique<ui::Window>();
        _window->setRootViewController(new ui::ViewController());
        _window->makeKeyAndVisible();
        ui::View *root = _window->rootViewController()->view();
        outer = new ui::ScrollView(root);
        outer->setFrame(0, 0, kPageWidth, 667);
        outer->setContentSize(QSizeF(kPageWidth, 1200));
        pager = new ui::ScrollView(outer);
        pager->setFrame(0, 150, kPageWidth, kPageHeight);
        pager->setPagingEnabled(true);
        pager->setContentSize(QSizeF(3 * kPageWidth, kPageHeight));
        // A web view is a plain widget, which a scroll view does not move with its
        // content: it lives in a view of the pager's, as the article pager's pages do.
        holder = new ui::View(pager);
        holder->setFrame(kPageWidth, 0, kPageWidth, kPageHeight);
        page = new ui::WebView(holder, ui::WebView::Store::Private);
        page->setGeometry(0, 0, int(kPageWidth), int(kPageHeight));
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        page->setHtml(QStringLiteral(
            "<html><body style='margin:0;font:20px sans-serif'>"
            "<div id='box' style='overflow-x:auto;height:100px;background:#ddd'>"
            "<div style='width:1200px;height:80px'>a box wider than the page</div></div>"
            "<p style='height:2000px;margin:0;padding:20px'>text that runs far down</p>"
            "</body></html>"));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const auto ready = qmtest::evaluateOnPage(*page, QStringLiteral("document.readyState === 'complete'"));
            if (!ready || !ready->toBool())
                return false;
            const qmtest::ShownColours shown = qmtest::shownColours(page, page->rect());
            return shown.ground == QColor(Qt::white) && shown.inkPixels > 0;
        }, kPageReadyMs)) << "the page is never drawn";
        pager->setContentOffset(QPointF(kPageWidth, 0));
        outer->setContentOffset(QPointF(0, kOuterStart));
    }
    void TearDown() override
    {
        _window.reset();
        AppTest::TearDown();
    }

    qreal pageScript(const QString &script) const
    {
        const auto value = qmtest::evaluateOnPage(*page, script);
        return value ? value->toReal() : -1;
    }
    qreal boxAt() const { return pageScript(QStringLiteral("document.getElementById('box').scrollLeft")); }
    qreal pageAt() const { return pageScript(QStringLiteral("window.scrollY")); }
    // The pager at rest on page `expected` after a turn.
    ::testing::AssertionResult pagerRestsAt(int expected) const
    {
        const bool rests = QTest::qWaitFor([&] {
            return !pager->isDecelerating() && pager->contentOffset().x() != kPageWidth;
        }, kPageReadyMs);
        if (!rests)
            return ::testing::AssertionFailure() << "the pager never turned";
        if (pager->contentOffset() != QPointF(expected * kPageWidth, 0))
            return ::testing::AssertionFailure() << "at rest at " << pager->contentOffset().x() / kPageWidth;
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<ui::Window> _window;
    QPointer<ui::ScrollView> outer;
    QPointer<ui::ScrollView> pager;
    QPointer<ui::View> holder;
    QPointer<ui::WebView> page;
};

// A notch sideways over text that does not scroll across turns the pager one page either
// way; Shift with a vertical notch turns it too.
TEST_F(WebViewWheelTest, ASidewaysWheelThePageCannotUseTurnsThePager)
{
    qmtest::sidewaysWheelAt(holder, kOverTheText, -1);
    EXPECT_TRUE(pagerRestsAt(2));

    pager->setContentOffset(QPointF(kPageWidth, 0));
    QTest::lastMouseTimestamp += 1000;
    qmtest::sidewaysWheelAt(holder, kOverTheText, 1);
    EXPECT_TRUE(pagerRestsAt(0));

    pager->setContentOffset(QPointF(kPageWidth, 0));
    QTest::lastMouseTimestamp += 1000;
    qmtest::wheelAt(holder, kOverTheText, -1, Qt::ShiftModifier);
    EXPECT_TRUE(pagerRestsAt(2));
    EXPECT_EQ(pageAt(), 0) << "the page moved down";
    EXPECT_EQ(outer->contentOffset().y(), kOuterStart);
}

// Over the box that scrolls across, the box takes the sideways wheel and the pager keeps
// its page; back at the box's start, the wheel towards it turns the pager back.
TEST_F(WebViewWheelTest, ABoxThatScrollsAcrossTakesTheSidewaysWheel)
{
    qmtest::sidewaysWheelAt(holder, kOverTheBox, -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxAt() > 0; }, kPageReadyMs)) << "the box never moved";
    EXPECT_EQ(pager->contentOffset(), QPointF(kPageWidth, 0));
    EXPECT_FALSE(pager->isDecelerating());

    ASSERT_TRUE(qmtest::evaluateOnPage(*page, QStringLiteral("document.getElementById('box').scrollLeft = 0")).has_value());
    QTest::lastMouseTimestamp += 1000;
    qmtest::sidewaysWheelAt(holder, kOverTheBox, 1);
    EXPECT_TRUE(pagerRestsAt(0));
    EXPECT_EQ(boxAt(), 0);
}

// Down, the page scrolls and the list around the pager stays; up at the page's top, the
// wheel goes on up past the pager, which keeps its page, to the list; down again at once,
// the page takes it.
TEST_F(WebViewWheelTest, AVerticalWheelMovesThePageThenTheListAroundIt)
{
    qmtest::wheelAt(holder, kOverTheText, -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageAt() > 0; }, kPageReadyMs)) << "the page never moved";
    EXPECT_EQ(outer->contentOffset().y(), kOuterStart);

    ASSERT_TRUE(qmtest::evaluateOnPage(*page, QStringLiteral("window.scrollTo(0, 0)")).has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageAt() == 0; }, kPageReadyMs));
    QTest::lastMouseTimestamp += 1000;
    qmtest::wheelAt(holder, kOverTheText, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outer->contentOffset().y() < kOuterStart; }, kPageReadyMs))
        << "the list never moved";
    EXPECT_EQ(pager->contentOffset(), QPointF(kPageWidth, 0));
    EXPECT_FALSE(pager->isDecelerating());
    EXPECT_EQ(pageAt(), 0);

    // Straight back down, with no pause: the wheel has turned, and the page takes it.
    const qreal listAt = outer->contentOffset().y();
    qmtest::wheelAt(holder, kOverTheText, -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageAt() > 0; }, kPageReadyMs)) << "the page never moved";
    EXPECT_EQ(outer->contentOffset().y(), listAt);
}

// A touchpad's sideways swipe as X11 sends it (many small wheel events without phases)
// over the text: the page is asked once, and the pager turns one page.
TEST_F(WebViewWheelTest, ATouchpadSwipeOverThePageTurnsOnePage)
{
    qmtest::wheelStrokeAt(holder, kOverTheText, QList<QPoint>(25, QPoint(-24, 0)), 8);
    EXPECT_TRUE(pagerRestsAt(2));
    // Anything still held for the page would arrive by now: the page answers in order.
    EXPECT_EQ(pageScript(QStringLiteral("1")), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(pager->contentOffset(), QPointF(2 * kPageWidth, 0));
    EXPECT_FALSE(pager->isDecelerating());
}

} // namespace
