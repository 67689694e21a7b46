/*
 * Checks the view toolkit's widgets on their own, with no window: labels measure and lay out text
 * exactly as they draw it, views keep exact frames but round them on screen, hit-testing skips
 * views that take no touches, buttons click only on a full tap while enabled, and images load from
 * search paths and draw stretched pixels as smooth scaling does. Tests without a RealAnimations
 * object in scope get instant animations, whose changes and completion run inside animate; a
 * RealAnimations makes them timed until finishAll.
 */
#include "tests/support/RealAnimations.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/ViewTestAccess.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Bounds the waits on deferred deletion and on image animation timers, far longer than the 0.02 s
// and 0.1 s durations used below.
constexpr int kWidgetsWaitMs = 2000;

// An empty proposed size means no bound, so the label lays its text out on one line.
TEST(Label, OneLineWidthIsTheTextsAdvance)
{
    const QFont font = ui::Font::systemFontOfSize(14);
    ui::Label label;
    label.setFont(font);
    label.setText("自选股 600000");
    const QSizeF size = label.sizeThatFits(QSizeF());
    // The size is whole points rounded up from the exact advance: an advance of 83.4 gives a width
    // of 84.
    EXPECT_EQ(size.width(), std::ceil(QFontMetricsF(font).horizontalAdvance("自选股 600000")));
    EXPECT_EQ(size.height(), std::ceil(QFontMetricsF(font).height()));
    // widthOfText gives the unrounded advance, unlike sizeThatFits.
    EXPECT_EQ(ui::Label::widthOfText("自选股 600000", font), QFontMetricsF(font).horizontalAdvance("自选股 600000"));
    label.setText({});
    // Empty text measures zero in both directions, not one line's height.
    EXPECT_EQ(label.sizeThatFits(QSizeF()), QSizeF(0, 0));
}

TEST(Label, WrappedHeightGrowsByLinesAndStopsAtTheLimit)
{
    const QFont font = ui::Font::systemFontOfSize(15);
    const QFontMetricsF metrics(font);
    const QString text = "one two three four five six seven eight nine ten eleven twelve";
    const qreal wordWidth = metrics.horizontalAdvance("twelve ");
    const qreal oneLine = metrics.height();
    // Two widths of the longest word make each line hold about two words, so twelve words need
    // more than three lines.
    const qreal narrow = wordWidth * 2;

    const qreal wrapped = ui::Label::heightOfText(text, font, narrow);
    // The line count is recovered from the height, which is one line's height plus lineSpacing per
    // further line: with height 18, spacing 19 and a total of 75, (75 - 18) / 19 = 3, so 4 lines.
    const int lines = qRound((wrapped - oneLine) / metrics.lineSpacing()) + 1;
    EXPECT_GT(lines, 3);
    EXPECT_DOUBLE_EQ(wrapped, oneLine + (lines - 1) * metrics.lineSpacing());
    // A width far wider than the text leaves it on one line.
    EXPECT_DOUBLE_EQ(ui::Label::heightOfText(text, font, 10000), oneLine);
    // A limit of two lines caps the height at two lines, however many the width would need.
    EXPECT_DOUBLE_EQ(ui::Label::heightOfText(text, font, narrow, 2), oneLine + metrics.lineSpacing());

    ui::Label label;
    label.setFont(font);
    label.setText(text);
    // Zero lines means no limit, as heightOfText has by default.
    label.setNumberOfLines(0);
    label.setLineBreakMode(ui::Label::LineBreakMode::WordWrap);
    // Given a width and no height, sizeThatFits wraps at that width and rounds heightOfText's
    // result up; its width never exceeds the proposed one.
    EXPECT_EQ(label.sizeThatFits(QSizeF(narrow, 0)).height(), std::ceil(wrapped));
    EXPECT_LE(label.sizeThatFits(QSizeF(narrow, 0)).width(), narrow);
}

TEST(Label, LinesEndAtTheTextsLineBreaks)
{
    const QFont font = ui::Font::systemFontOfSize(15);
    const QFontMetricsF metrics(font);
    using Mode = ui::Label::LineBreakMode;
    // The truncation mark that a cut line ends with.
    const QString mark(QChar(0x2026));
    struct Case {
        const char *name;
        QString text;
        int lines;
        Mode mode;
        qreal width;
        QStringList shown;
    };
    const qreal wide = 300;
    // "one two" fits, "one two three" does not.
    const qreal narrow = metrics.horizontalAdvance("one two three") - 1;
    const Case cases[] = {
        {"two sentences on two lines", "第一句。\n第二句。", 0, Mode::WordWrap, wide, {"第一句。", "第二句。"}},
        {"a carriage return and line feed is one break", "a\r\nb", 0, Mode::WordWrap, wide, {"a", "b"}},
        {"a carriage return and the separators break too", QStringLiteral("a\rb\u2028c\u2029d"), 0, Mode::WordWrap, wide,
         {"a", "b", "c", "d"}},
        {"two breaks leave an empty line", "a\n\nb", 0, Mode::WordWrap, wide, {"a", "", "b"}},
        {"a break that ends the text adds no line", "a\n", 0, Mode::WordWrap, wide, {"a"}},
        {"a paragraph wraps, then breaks", "one two three\nfour", 0, Mode::WordWrap, narrow, {"one two ", "three", "four"}},
        {"the last line allowed takes the mark when text follows", "a\nb\nc", 2, Mode::TruncateTail, wide, {"a", "b" + mark}},
        {"the last line allowed, not truncating", "a\nb\nc", 2, Mode::WordWrap, wide, {"a", "b"}},
        {"the last line allowed ends the text", "a\nb\n", 2, Mode::TruncateTail, wide, {"a", "b"}},
        {"only breaks follow the last line allowed", "a\nb\n\n\n", 2, Mode::TruncateTail, wide, {"a", "b"}},
        {"one line draws its first line with the mark", "a\nb", 1, Mode::TruncateTail, wide, {"a" + mark}},
        {"one line, clipping, draws its first line", "a\nb", 1, Mode::Clip, wide, {"a"}},
        {"one line with a break only at its end", "a\n", 1, Mode::TruncateTail, wide, {"a"}},
        {"one line too wide for its first line", "one two three\nfour", 1, Mode::TruncateTail, narrow,
         {metrics.elidedText("one two three", Qt::ElideRight, narrow)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::Label label;
        label.setFont(font);
        label.setNumberOfLines(c.lines);
        label.setLineBreakMode(c.mode);
        label.setText(c.text);
        label.setFrame(0, 0, c.width, 200);
        // displayedLines reads the lines as the label lays them out for drawing; the failure
        // message shows them joined by " | ".
        EXPECT_EQ(ui::ViewTestAccess::displayedLines(label), c.shown)
            << ui::ViewTestAccess::displayedLines(label).join(" | ").toStdString();
        // Measured as drawn: the widest line (its glyphs, not a space that ends it), and
        // each line's height.
        const QSizeF fits = label.sizeThatFits(QSizeF(c.width, 0));
        qreal widest = 0;
        for (const QString &line : c.shown)
            widest = qMax(widest, metrics.horizontalAdvance(line.trimmed()));
        EXPECT_EQ(fits.width(), std::ceil(widest));
        // Height follows the same rule as heightOfText, counted over the lines actually shown.
        EXPECT_EQ(fits.height(), std::ceil(metrics.height() + (c.shown.size() - 1) * metrics.lineSpacing()));
    }
    // The measures of a text of several lines count them and take the widest.
    EXPECT_DOUBLE_EQ(ui::Label::heightOfText("第一句。\n第二句。", font, wide), metrics.height() + metrics.lineSpacing());
    // widthOfText takes the widest of the lines, here the four-letter middle one, not the sum.
    EXPECT_DOUBLE_EQ(ui::Label::widthOfText("ab\nabcd\nabc", font), metrics.horizontalAdvance("abcd"));
}

TEST(Label, StyledRunsFollowTheirTextAcrossItsLineBreaks)
{
    const QFont font = ui::Font::systemFontOfSize(15);
    const QColor green(0, 238, 48);
    const QString text = QStringLiteral("红色\n绿色");
    // The range starts at index 3 and spans 2 characters; indices 0 and 1 are the first line's
    // characters and 2 is the break, so the range covers exactly the second line.
    const QList<ui::TextRange> ranges{{3, 2, green, std::nullopt}};
    ui::Label label;
    label.setFont(font);
    label.setFrame(0, 0, 300, 100);
    label.setNumberOfLines(0);
    label.setText(text, ranges);
    EXPECT_EQ(ui::ViewTestAccess::displayedLines(label), (QStringList{"红色", "绿色"}));
    const QList<QList<ui::TextRun>> runs = ui::ViewTestAccess::displayedRuns(label);
    ASSERT_EQ(runs.size(), 2);
    ASSERT_EQ(runs.at(1).size(), 1);
    EXPECT_EQ(runs.at(1).first().text, "绿色");
    EXPECT_EQ(runs.at(1).first().color, green);
    // A run outside every range takes the label's own text colour.
    EXPECT_EQ(runs.at(0).first().color, label.textColor());

    // One line: the first line only, with the mark; measured as drawn.
    label.setNumberOfLines(1);
    label.setText(text, ranges);
    const QList<QList<ui::TextRun>> one = ui::ViewTestAccess::displayedRuns(label);
    ASSERT_EQ(one.size(), 1);
    ASSERT_EQ(one.first().size(), 1);
    EXPECT_EQ(one.first().first().text, QStringLiteral("红色\u2026"));
    // The one-line width includes the mark, since it is measured from the text as drawn.
    EXPECT_EQ(label.sizeThatFits(QSizeF()).width(), std::ceil(QFontMetricsF(font).horizontalAdvance(QStringLiteral("红色\u2026"))));

    // A drawn label is a one-line label.
    ui::View holder;
    // No line limit is set on the drawn label, yet it shows only the first line with the mark.
    ui::DrawnLabel drawn(&holder);
    drawn.setFont(font);
    drawn.setFrame(QRectF(0, 0, 300, 20));
    drawn.setText(text);
    EXPECT_EQ(ui::ViewTestAccess::displayedText(drawn), QStringLiteral("红色\u2026"));
}

TEST(View, FrameIsKeptExactlyAndRoundedOnScreen)
{
    ui::View parent;
    auto *line = new ui::View(&parent);
    // The frame keeps its fractions while the widget's geometry is whole pixels: y 49.5 floors to
    // 49 and a 0.5 height grows to 1.
    line->setFrame(10, 49.5, 100, 0.5);
    EXPECT_EQ(line->frame(), QRectF(10, 49.5, 100, 0.5));
    EXPECT_EQ(line->geometry(), QRect(10, 49, 100, 1)) << "a hairline keeps the pixel it starts in";
    line->setFrame(0, 43.5, 100, 0.5);
    // At 43.5 the hairline lands in pixel 43, so on a 44-point bar it stays inside the bar's last
    // row rather than below it.
    EXPECT_EQ(line->geometry().y(), 43) << "a hairline on a 44-point bottom edge stays inside";
    line->setTag(7);
    EXPECT_EQ(parent.viewWithTag(7), line);
    EXPECT_EQ(line->superview(), &parent);

    QPointer<ui::View> gone(line);
    // Removal detaches the view at once, but its deletion is deferred, hence the wait on the
    // QPointer.
    line->removeFromSuperview();
    EXPECT_TRUE(parent.subviews().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, kWidgetsWaitMs));
}

TEST(View, AddedSubviewsShowUnlessHiddenOnPurpose)
{
    ui::View root;
    root.setFrame(0, 0, 100, 100);
    root.show();
    auto *shown = new ui::View;
    auto *hidden = new ui::View;
    // Hidden before it is added, so addSubview leaves it hidden while showing its sibling.
    hidden->setHidden(true);
    root.addSubview(shown);
    root.addSubview(hidden);
    auto *bottom = new ui::View;
    // Index 0 puts the view first in subviews, below the others.
    root.insertSubview(bottom, 0);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(root.subviews().first(), bottom);
    // A view constructed with an already shown parent shows without addSubview.
    auto *late = new ui::View(&root);
    EXPECT_TRUE(late->isVisible()) << "a child made inside a shown view shows at once";
}

TEST(View, TransparentViewsLetTouchesThrough)
{
    ui::View root;
    root.setFrame(0, 0, 100, 100);
    auto *button = new ui::Button(&root);
    button->setFrame(0, 0, 100, 100);
    auto *cover = new ui::View(&root);
    cover->setFrame(0, 0, 100, 100);
    root.show();
    // The cover was added last, so it lies on top and takes the point.
    EXPECT_EQ(root.childAt(50, 50), cover);
    // A view with interaction disabled lets the point fall through to the button below; an alpha
    // of 0 does the same.
    cover->setUserInteractionEnabled(false);
    EXPECT_EQ(root.childAt(50, 50), button);
    cover->setUserInteractionEnabled(true);
    cover->setAlpha(0);
    EXPECT_EQ(root.childAt(50, 50), button);
}

TEST(Button, ClickSendsOnlyWhenEnabledAndReleasedInside)
{
    ui::Button button;
    button.setFrame(0, 0, 80, 40);
    button.show();
    int clicks = 0;
    qmtest::ScopedSubscription subscription = button.clicks().subscribe([&](const reactive::Unit &) { ++clicks; });
    // tapAt presses and releases at one point inside, which counts as one click.
    qmtest::tapAt(&button, QPoint(40, 20));
    EXPECT_EQ(clicks, 1);
    // Press and release come from separate Finger objects, the release well outside the 80-point
    // width.
    qmtest::Finger(&button).press(QPoint(40, 20));
    qmtest::Finger(&button).release(QPoint(200, 20));
    EXPECT_EQ(clicks, 1) << "released outside";
    button.setEnabled(false);
    qmtest::tapAt(&button, QPoint(40, 20));
    button.sendActionsForTap(); // the action itself, which an alert's tap by title also calls, ignores it too
    EXPECT_EQ(clicks, 1);
    // Disposed while the button still exists, before the lambda's captured counter goes out of
    // scope.
    subscription.dispose();
}

TEST(Button, StatesFallBackToNormalAndInsetsMoveContent)
{
    ui::Button button;
    button.setFrame(0, 0, 100, 30);
    button.setTitle("登入");
    // Only the selected colour is set; the selected title falls back to the normal one.
    button.setTitleColor(Qt::red, ui::Button::State::Selected);
    EXPECT_EQ(button.title(ui::Button::State::Selected), "登入");
    button.setSelected(true);
    EXPECT_EQ(button.titleColor(button.currentState()), QColor(Qt::red));
    const QRectF centred = button.titleRect();
    // With no insets the title is centred in the 100-point width, at 50.
    EXPECT_NEAR(centred.center().x(), 50, 0.5);
    button.setTitleEdgeInsets(QMarginsF(-20, 0, 0, 0)); // Qt's order: left, top, right, bottom
    // A centred title shifts by half the inset: -20 / 2 moves it from 50 to 40.
    EXPECT_NEAR(button.titleRect().center().x(), 40, 0.5) << "a centred title moves by half the inset";
    button.setContentHorizontalAlignment(Qt::AlignLeft);
    // Left-aligned, the title starts at the inset itself, -20.
    EXPECT_NEAR(button.titleRect().left(), -20, 0.5);
}

TEST(Animation, InstantModeRunsChangesAndCompletionAtOnce)
{
    ui::View view;
    bool done = false;
    // Without RealAnimations the 0.3 s animation applies its changes and runs its completion
    // before animate returns.
    ui::Animation::animate(&view, 0.3, [&] { view.setFrame(5, 6, 7, 8); }, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(view.frame(), QRectF(5, 6, 7, 8));
    EXPECT_EQ(ui::Animation::runningCount(), 0);
}

TEST(Animation, RealAnimationReportsTheNewFrameAndFinishesOnRequest)
{
    // Timed animations stay on while this object is in scope.
    RealAnimations real;
    ui::View view;
    view.setFrame(0, 0, 10, 10);
    bool done = false;
    ui::Animation::animate(&view, 10, [&] {
        view.setFrame(100, 0, 10, 10);
        view.setAlpha(0.5);
    }, [&] { done = true; });
    EXPECT_EQ(view.frame(), QRectF(100, 0, 10, 10)) << "the model value changes at once";
    EXPECT_EQ(view.geometry().x(), 0) << "what is drawn starts where it was";
    EXPECT_FALSE(done);
    EXPECT_EQ(ui::Animation::runningCount(), 1);
    // finishAll jumps every running animation to its end and runs its completion.
    ui::Animation::finishAll();
    EXPECT_TRUE(done);
    EXPECT_EQ(view.geometry().x(), 100);
    EXPECT_DOUBLE_EQ(view.alpha(), 0.5);
}

TEST(Animation, SettingAFrameOutsideTheBlockStopsItsAnimation)
{
    RealAnimations real;
    ui::View view;
    view.setFrame(0, 0, 10, 10);
    ui::Animation::animate(&view, 10, [&] { view.setFrame(100, 0, 10, 10); });
    // A frame set outside the block ends that animation, so the drawn geometry settles at 50, not
    // at the animated 100.
    view.setFrame(50, 0, 10, 10);
    ui::Animation::finishAll();
    EXPECT_EQ(view.frame(), QRectF(50, 0, 10, 10));
    EXPECT_EQ(view.geometry().x(), 50);
}

// A plain image of one colour, used as a saved picture and as animation frames.
QImage solid(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(Image, NamedLooksInSearchPathsWithAndWithoutSuffix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(solid({20, 10}, Qt::red).save(dir.filePath("tile_u.png")));
    // A 40 by 20 pixel @2x picture should load as 20 by 10 points.
    ASSERT_TRUE(solid({40, 20}, Qt::blue).save(dir.filePath("retina@2x.png")));
    ui::Image::addSearchPath(dir.path());

    const ui::Image plain = ui::Image::named("tile_u.png");
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain.size(), QSizeF(20, 10));
    EXPECT_EQ(plain.name(), "tile_u.png");
    // A name without a suffix finds the PNG saved under that name.
    EXPECT_FALSE(ui::Image::named("tile_u").isNull()) << "names without a suffix find the PNG";
    const ui::Image retina = ui::Image::named("retina");
    EXPECT_EQ(retina.size(), QSizeF(20, 10)) << "@2x pictures have two pixels per point";
    EXPECT_TRUE(ui::Image::named("no_such_picture.png").isNull());
}

// A one-pixel picture stretched over a rectangle (a bar's background) draws the pixels that
// Qt's smooth scaling of it draws, whichever way draw() gets there.
TEST(Image, StretchedPixelDrawsWhatSmoothScalingDraws)
{
    struct Case {
        QColor colour;
        QRectF target;
        QPointF shift;   // the painter's translation
        qreal opacity;
    };
    // The cases cover fractional targets, fractional painter translations, a translucent colour,
    // painter opacity and a target partly off the image.
    const Case cases[] = {
        {QColor(240, 240, 240), QRectF(0, 0, 375, 64), {}, 1},
        {QColor(0, 0, 0), QRectF(3, 5, 40, 20), {7, 3}, 1},
        {QColor(20, 200, 30), QRectF(0.5, 0.5, 100, 20), {}, 1},
        {QColor(20, 200, 30), QRectF(0, 0, 50, 1), {0.5, 0.25}, 1},
        {QColor(255, 0, 0, 128), QRectF(0, 0, 375, 64), {}, 1},
        {QColor(33, 66, 99), QRectF(2, 2, 60, 30), {}, 0.5},
        {QColor(33, 66, 99), QRectF(-5, -5, 20, 20), {}, 1},
    };
    for (const Case &c : cases) {
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        pixel.fill(c.colour);
        QImage drawn(120, 80, QImage::Format_ARGB32_Premultiplied);
        QImage expected(drawn.size(), drawn.format());
        // Both images start from the same opaque background, so any difference in blending shows.
        drawn.fill(QColor(20, 120, 200));
        expected.fill(QColor(20, 120, 200));
        {
            QPainter painter(&drawn);
            painter.translate(c.shift);
            painter.setOpacity(c.opacity);
            ui::Image(pixel).draw(painter, c.target);
            QPainter reference(&expected);
            reference.translate(c.shift);
            reference.setOpacity(c.opacity);
            // The reference takes Qt's smooth scaling path; draw() must match its pixels whatever
            // way it draws.
            reference.setRenderHint(QPainter::SmoothPixmapTransform);
            reference.drawImage(c.target, pixel);
        }
        EXPECT_EQ(drawn, expected) << qPrintable(c.colour.name(QColor::HexArgb)) << " over "
                                   << c.target.x() << "," << c.target.y() << " " << c.target.width() << "x"
                                   << c.target.height();
    }
}

TEST(ImageView, AnimationCyclesThroughItsImagesAndStops)
{
    ui::ImageView view;
    view.setFrame(0, 0, 10, 10);
    const ui::Image first(solid({1, 1}, Qt::red));
    const ui::Image second(solid({1, 1}, Qt::green));
    view.setAnimationImages({first, second});
    // Two frames in 0.02 s, so the second shows well within the wait.
    view.setAnimationDuration(0.02);
    view.startAnimating();
    EXPECT_TRUE(view.isAnimating());
    EXPECT_EQ(view.displayedImage(), first);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.displayedImage() == second; }, kWidgetsWaitMs));
    view.stopAnimating();
    EXPECT_FALSE(view.isAnimating());
    // No still image was set, so after stopping nothing is displayed.
    EXPECT_TRUE(view.displayedImage().isNull()) << "a stopped animation shows the still image";
}

// Named frames are read as the animation reaches them: a picture put in place after the
// animation started is still shown, and every frame can be asked for.
TEST(ImageView, NamedFramesAreReadWhenFirstShown)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(solid({4, 4}, Qt::red).save(dir.filePath("lazy_frame_1.png")));
    ui::Image::addSearchPath(dir.path());
    ui::ImageView view;
    view.setFrame(0, 0, 10, 10);
    // Only the first named frame exists on disk when the animation starts.
    view.setAnimationImageNames({QStringLiteral("lazy_frame_1.png"), QStringLiteral("lazy_frame_2.png")});
    view.setAnimationDuration(0.1);
    view.startAnimating();
    EXPECT_EQ(view.displayedImage(), ui::Image::named(QStringLiteral("lazy_frame_1.png")));
    // Written after the start; the green pixel later shows the frame was read when reached, not at
    // setup.
    ASSERT_TRUE(solid({4, 4}, Qt::green).save(dir.filePath("lazy_frame_2.png"))); // not read yet
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.displayedImage().toImage().pixelColor(0, 0) == QColor(Qt::green); },
                                kWidgetsWaitMs));
    // Asking for the frames reads every named one.
    const QList<ui::Image> frames = view.animationImages();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames.at(0), ui::Image::named(QStringLiteral("lazy_frame_1.png")));
    EXPECT_EQ(frames.at(1), ui::Image::named(QStringLiteral("lazy_frame_2.png")));

    // Setting plain images drops the named frames in favour of the new list.
    view.setAnimationImages({ui::Image(solid({1, 1}, Qt::blue))});
    EXPECT_EQ(view.animationImages().size(), 1) << "plain images replace the named ones";
}

} // namespace
