// What used to be cut by a frame, or drawn without a glyph, shows whole on the real
// screens: the navigation bar's image buttons, the red envelope's line, the stock screen's
// tab bar with its underline and marker, the letter keyboard's globe key and the share
// sheet's rules icon. Read from the pixels on the window (QM_SCREENSHOTS=1 keeps them).
#include "tests/app/AppTestSupport.h"
#include "tests/support/FrameCuts.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/TestHelpers.h"

#include "Classes/Account/RedEnvelopeView.h"
#include "Classes/Component/GuidanceView.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Component/ShareSheetView.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Headlines/HeadlineCardView.h"
#include "Classes/Headlines/HeadlinesTabScreen.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Classes/StockDetail/StockTabSection.h"
#include "Classes/WatchList/LetterKeyboardView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

#include <QImage>
#include <QtMath>
#include <QTest>

namespace {

using qmtest::kAppWaitMs;

// Pixels of `area` (window coordinates) in `image` that `matches` takes.
int countPixels(const QImage &image, const QRectF &area, const std::function<bool(QColor)> &matches)
{
    const QRect pixels = area.toAlignedRect() & image.rect();
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            count += matches(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

bool near(QColor a, QColor b, int tolerance = 24)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

QImage grabbed(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The cuts the whole-app check finds in `window` that mention `what`.
QStringList cutsOf(QWidget *window, const QString &what)
{
    QStringList out;
    for (const QString &cut : qmtest::framesCutWhatThePhoneShows(window)) {
        if (cut.contains(what))
            out.append(cut);
    }
    return out;
}

class FrameCutScreens : public qmtest::WholeAppTest {
protected:
    // `view` alone in a shown window of the phone's size.
    ui::View *host(ui::View *view)
    {
        _host = std::make_unique<ui::View>();
        _host->setFrame(0, 0, 375, 667);
        _host->setBackgroundColor(QColor(40, 40, 40));
        _host->addSubview(view);
        _host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_host.get()));
        flushEvents();
        _host->layoutIfNeeded();
        return _host.get();
    }

    void TearDown() override
    {
        _host.reset();
        WholeAppTest::TearDown();
    }

    std::unique_ptr<ui::View> _host;
};

// The message icon reaches left of its button and the search magnifier right of its own,
// by their insets: both show whole on the bar, and the buttons take touches out to the bar's edges.
TEST_F(FrameCutScreens, TheBarButtonsImagesShowWholeWhereTheirInsetsPutThem)
{
    // A returning user: at a first start the headlines' guidance would cover the bar as soon
    // as the first page of headlines came in, wherever the taps below had got to.
    core::storage::SettingsStore::setHasLaunch();
    ui::NavigationController *stack =
        show(core::baseui::ScreenFactory::shared().makeTabRoot(core::baseui::ScreenFactory::TabRoot::HeadLines));
    auto *root = qobject_cast<headlines::HeadlinesTabScreen *>(stack->topViewController());
    ASSERT_NE(root, nullptr);
    QWidget *window = stack->view()->window();
    // The cards on show have their pictures, past the placeholder they load under.
    const ui::Image loading = ui::Image::named(QStringLiteral("headline_loading.png"));
    const auto picturesIn = [&] {
        for (headlines::HeadlineCardView *card : window->findChildren<headlines::HeadlineCardView *>()) {
            if (card->isVisible() && card->model() && !card->model()->imgKey.isEmpty() && card->imageView()->image() == loading)
                return false;
        }
        return true;
    };
    // The bar as it stays: its items set and the first page of headlines shown.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return root->navigationItem()->leftBarButtonItem() && root->navigationItem()->rightBarButtonItem()
            && !root->feed().arrAllNewsModel.isEmpty() && !root->loadingView() && picturesIn();
    }, kAppWaitMs));
    flushEvents();
    const QImage image = grabbed(window);
    qmtest::saveScreenshot(window, QStringLiteral("frames_navigation_bar"));
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        ui::BarButtonItem *item = left ? root->navigationItem()->leftBarButtonItem() : root->navigationItem()->rightBarButtonItem();
        auto *button = qobject_cast<ui::Button *>(item->customView());
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->currentImage().isNull());
        const QRectF frame = qmtest::framecuts::boundsInWindow(button);
        const QRectF drawn = button->imageRect().translated(frame.topLeft());
        // The part of the picture outside the frame: the icon's strokes are there.
        const QRectF outside = left ? QRectF(drawn.left(), drawn.top(), frame.left() - drawn.left(), drawn.height())
                                    : QRectF(frame.right(), drawn.top(), drawn.right() - frame.right(), drawn.height());
        ASSERT_GT(outside.width(), 1) << "the insets put the picture past the frame";
        const QColor ground = image.pixelColor(left ? qFloor(drawn.left()) - 2 : qCeil(drawn.right()) + 2, qRound(drawn.center().y()));
        EXPECT_GT(countPixels(image, outside, [&](QColor c) { return !near(c, ground); }), 4)
            << "nothing of the picture shows past the button's frame";
        EXPECT_TRUE(cutsOf(window, QStringLiteral("button image")).isEmpty())
            << cutsOf(window, QStringLiteral("button image")).join("\n").toStdString();
        // The frame takes the button's taps, and so does the picture's part outside it: a
        // bar's side item takes touches out to the bar's edge. Each tap opens a screen:
        // back to the tab's root after each.
        int taps = 0;
        const qmtest::ScopedSubscription counting = button->clicks().subscribe([&](const reactive::Unit &) { ++taps; });
        const auto backToRoot = [&] {
            flushEvents();
            for (ui::ViewController *presented : this->window()->presentedViewControllers())
                presented->dismissViewControllerAnimated(false);
            stack->popToRootViewControllerAnimated(false);
            flushEvents();
            ASSERT_EQ(stack->topViewController(), root);
            ASSERT_EQ(window->findChild<component::GuidanceView *>(), nullptr) << "a returning user sees no guide";
            ASSERT_TRUE(this->window()->presentedViewControllers().isEmpty());
        };
        tapAt(frame.center());
        backToRoot();
        EXPECT_EQ(taps, 1);
        tapAt(QPointF(outside.center().x(), frame.center().y()));
        backToRoot();
        EXPECT_EQ(taps, 2);
        counting.dispose();
    }
}

// "加微信 qelvor 即可领取红包" is 16 points in a label 14 high: its descenders show below the
// frame, so the id reads "qelvor".
TEST_F(FrameCutScreens, TheRedEnvelopeLineShowsItsDescendersBelowItsFrame)
{
    auto *envelope = new account::RedEnvelopeView();
    ui::View *window = host(envelope);
    envelope->setFrame(window->bounds());
    envelope->layoutIfNeeded();
    flushEvents();
    ui::Label *line = envelope->messageLabel();
    ASSERT_LT(line->frame().height(), QFontMetricsF(line->font()).height()) << "the case needs a font taller than its frame";
    const QImage image = grabbed(window);
    qmtest::saveScreenshot(window, QStringLiteral("frames_red_envelope"));
    const QRectF frame = qmtest::framecuts::boundsInWindow(line);
    const qreal reach = (QFontMetricsF(line->font()).height() - frame.height()) / 2;
    const QRectF below(frame.left(), frame.bottom(), frame.width(), reach);
    EXPECT_GT(countPixels(image, below, [&](QColor c) { return near(c, line->textColor(), 80); }), 3)
        << "no glyph reaches below the frame";
    EXPECT_TRUE(cutsOf(window, QStringLiteral("即可领取红包")).isEmpty())
        << cutsOf(window, QStringLiteral("即可领取红包")).join("\n").toStdString();
}

// The tab bar is a point taller than its slot in the table: its grey underline and the
// blue marker under the chosen tab lie on its last row, and show.
TEST_F(FrameCutScreens, TheStockTabBarShowsItsUnderlineAndMarker)
{
    auto *screen = qobject_cast<stockdetail::StockScreen *>(
        core::baseui::ScreenFactory::shared().makeStockDetail(QStringLiteral("青禾电气"), QStringLiteral("SH600000")));
    ASSERT_NE(screen, nullptr);
    show(screen);
    component::SegmentedBarView *bar = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        bar = screen->tabSection() ? screen->tabSection()->segmentView() : nullptr;
        return bar && bar->isVisible();
    }, kAppWaitMs));
    bringIntoView(bar);
    flushEvents();
    QWidget *window = bar->window();
    const QImage image = grabbed(window);
    qmtest::saveScreenshot(window, QStringLiteral("frames_stock_tab_bar"));
    const QRectF frame = qmtest::framecuts::boundsInWindow(bar);
    const QRectF lastRow(frame.left(), frame.bottom() - 1, frame.width(), 1);
    EXPECT_GT(countPixels(image, lastRow, [](QColor c) { return near(c, QColor(160, 160, 160), 12); }), 100)
        << "the underline does not show";
    EXPECT_GT(countPixels(image, lastRow, [](QColor c) { return near(c, QColor(90, 150, 255), 12); }), 20)
        << "the marker does not show";
    EXPECT_TRUE(cutsOf(window, QStringLiteral("SegmentedBarView")).isEmpty())
        << cutsOf(window, QStringLiteral("SegmentedBarView")).join("\n").toStdString();
}

// The globe key shows a globe, not the box of a character no installed font has.
TEST_F(FrameCutScreens, TheGlobeKeyShowsAPictureAndEveryKeyHasItsGlyphs)
{
    auto *keyboard = new watchlist::LetterKeyboardView();
    keyboard->setFrame(0, 0, 375, 216);
    ui::View *window = host(keyboard);
    keyboard->setFrame(0, window->height() - 216, 375, 216);
    keyboard->layoutIfNeeded();
    flushEvents();
    const QImage image = grabbed(window);
    qmtest::saveScreenshot(window, QStringLiteral("frames_letter_keyboard"));
    ui::Button *globe = keyboard->earthButton();
    ASSERT_NE(globe, nullptr);
    const QRectF key = qmtest::framecuts::boundsInWindow(globe);
    EXPECT_GT(countPixels(image, key, [](QColor c) { return near(c, Qt::white, 40); }), 20) << "the key shows nothing";
    QStringList missing;
    for (const QString &cut : qmtest::framesCutWhatThePhoneShows(window)) {
        if (cut.contains(QStringLiteral("without a glyph")))
            missing.append(cut);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}

// The share sheet is white: its rules icon is dark on it.
TEST_F(FrameCutScreens, TheShareSheetsRulesIconStandsOutFromTheSheet)
{
    auto *sheet = new component::ShareSheetView(QRectF(0, 367, 375, 300));
    ui::View *window = host(sheet);
    sheet->layoutIfNeeded();
    flushEvents();
    const QImage image = grabbed(window);
    qmtest::saveScreenshot(window, QStringLiteral("frames_share_sheet"));
    ui::Button *rules = nullptr;
    const QList<ui::Button *> targets = sheet->targetButtons();
    for (ui::Button *button : sheet->findChildren<ui::Button *>()) {
        if (!targets.contains(button) && !button->currentImage().isNull() && button->currentTitle().isEmpty())
            rules = button;
    }
    ASSERT_NE(rules, nullptr);
    const QRectF icon = rules->imageRect().translated(qmtest::framecuts::boundsInWindow(rules).topLeft());
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_GT(countPixels(image, icon, [](QColor c) { return qGray(c.rgb()) < 180; }), 20)
        << "the icon does not stand out from the white sheet";
}

} // namespace
