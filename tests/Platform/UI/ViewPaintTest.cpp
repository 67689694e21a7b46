// How views paint: only the dirty part, with the alpha of their ancestors, from a
// cached layer under an overlay; and animation completions that die with their owner.
#include "tests/support/ViewTestAccess.h"
#include "tests/support/RealAnimations.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/DrawText.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Upper bound for every wait on a paint or a flag. When qWaitFor times out it returns false, so
// the ASSERT or EXPECT around it fails instead of hanging.
constexpr int kPaintWaitMs = 2000;

// Records the region of each paint event and counts its own drawing.
class RecordingView : public ui::View {
public:
    using ui::View::View;
    // One entry per paint event, in arrival order, holding the exact region Qt asked this widget
    // to repaint. Tests clear it before the change they check.
    QList<QRegion> regions;
    // Counts calls to paint(), the view's own drawing. A paint event served without calling
    // paint() leaves it unchanged.
    int drawings = 0;
    // Render hint seen by the most recent paint() call, so the painter state handed in by ui::View
    // can be checked.
    bool antialiasedDrawing = false;

protected:
    // Records the region before the base class paints, so the region is kept even if the base
    // paints nothing of this view's own.
    void paintEvent(QPaintEvent *event) override
    {
        regions.append(event->region());
        ui::View::paintEvent(event);
    }
    void paint(QPainter &painter) override
    {
        ++drawings;
        antialiasedDrawing = painter.testRenderHint(QPainter::Antialiasing);
        // Fills the top-left 40x40 with blue. The pixel checks rely on this, for example window
        // point (20+10, 20+30) lying inside it.
        painter.fillRect(QRectF(0, 0, 40, 40), Qt::blue);
    }
};

class Painting : public ::testing::Test {
protected:
    // A 200x200 white window with a 100x100 child at (20,20). Waits for the first real drawing,
    // then clears the records so each test sees only the paints its own changes cause.
    void SetUp() override
    {
        window.setFrame(0, 0, 200, 200);
        window.setBackgroundColor(Qt::white);
        view = new RecordingView(&window);
        view->setFrame(20, 20, 100, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The window can be exposed before the child has drawn, so this waits on the child's own
        // counter as well.
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->drawings > 0; }, kPaintWaitMs));
        view->regions.clear();
        view->drawings = 0;
    }

    // Owns the view through Qt parenting. Both are destroyed with the fixture, so view is a
    // non-owning pointer.
    ui::View window;
    RecordingView *view = nullptr;
};

TEST_F(Painting, ADirtyRectRepaintsOnlyThatRegion)
{
    // The rect spans x 10.5 to 30.5. Grown outward to whole pixels it becomes x 10 to 31, hence
    // width 21, while y and height are already whole.
    view->setNeedsDisplayInRect(QRectF(10.5, 10, 20, 20));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->regions.isEmpty(); }, kPaintWaitMs));
    EXPECT_EQ(view->regions.first(), QRegion(10, 10, 21, 20)) << "the rect grown to whole pixels";

    view->regions.clear();
    // This rect lies wholly outside the 100x100 view. Together with the full invalidation that
    // follows, the region must still be exactly the view's bounds, so the outside rect adds
    // nothing.
    view->setNeedsDisplayInRect(QRectF(500, 500, 10, 10));
    view->setNeedsDisplay();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->regions.isEmpty(); }, kPaintWaitMs));
    EXPECT_EQ(view->regions.first(), QRegion(0, 0, 100, 100));
}

TEST_F(Painting, AntialiasingIsAPropertyOfEachView)
{
    view->setNeedsDisplay();
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->drawings > 0; }, kPaintWaitMs));
    EXPECT_TRUE(view->antialiasedDrawing) << "on by default";
    // No setNeedsDisplay follows, so turning antialiasing off must by itself request a paint, or
    // the wait below times out.
    view->setAntialiased(false);
    view->drawings = 0;
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->drawings > 0; }, kPaintWaitMs));
    EXPECT_FALSE(view->antialiasedDrawing);
}

TEST_F(Painting, AFadedViewPaintsItsSubtreeWithItsAlpha)
{
    auto *child = new ui::View(view);
    child->setFrame(50, 50, 50, 50);
    child->setBackgroundColor(Qt::red);
    auto *field = new QLineEdit(view);
    // At 0.5 the red child over white should mix to about (255,128,128), and the view's blue to
    // about (128,128,255). The tolerances below allow for rounding of 127.5.
    view->setAlpha(0.5);
    // Views take the alpha as painter opacity while painting. A plain Qt widget in the same
    // subtree instead gets a graphics effect attached.
    EXPECT_EQ(view->graphicsEffect(), nullptr) << "no offscreen pass for views";
    EXPECT_NE(field->graphicsEffect(), nullptr) << "a plain widget cannot take the alpha while painting";

    const QImage shot = window.grab().toImage();
    // Window point 95 is view point 75, inside the child that covers view points 50 to 100.
    const QColor faded = shot.pixelColor(20 + 75, 20 + 75); // the red child over white
    EXPECT_NEAR(faded.red(), 255, 2);
    EXPECT_NEAR(faded.green(), 128, 3);
    EXPECT_NEAR(faded.blue(), 128, 3);
    const QColor drawn = shot.pixelColor(20 + 10, 20 + 30); // the view's own blue
    EXPECT_NEAR(drawn.red(), 128, 3);
    EXPECT_NEAR(drawn.blue(), 255, 2);

    // Restoring full alpha must also remove the effect given to the plain widget, and the child
    // paints pure red again.
    view->setAlpha(1);
    EXPECT_EQ(field->graphicsEffect(), nullptr);
    EXPECT_EQ(window.grab().toImage().pixelColor(95, 95), QColor(Qt::red));
}

TEST_F(Painting, ACachedLayerIsNotDrawnAgainForOverlayRepaints)
{
    // With the layer cached, the view's drawing is kept and reused, so overlay-only repaints must
    // not call paint() again.
    view->setLayerCached(true);
    QPointF crosshair(30, 30);
    int overlayPaints = 0;
    ui::View *overlay = view->overlayView();
    // The handler reads crosshair by reference, so moving crosshair and invalidating is enough to
    // draw the line at its new place.
    overlay->setPaintHandler([&](QPainter &painter) {
        ++overlayPaints;
        painter.fillRect(QRectF(crosshair.x(), 0, 1, 100), Qt::black);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlayPaints > 0 && view->drawings > 0; }, kPaintWaitMs));
    // Snapshot after the first full paint. Any later increase means the view drew its content
    // again.
    const int drawings = view->drawings;

    const QRectF before(crosshair.x(), 0, 1, 100);
    crosshair = QPointF(70, 30);
    // The old line's rect is invalidated so it is erased from the layer's copy. The new rect is
    // invalidated so the line appears at x 70.
    overlay->setNeedsDisplayInRect(before);
    overlay->setNeedsDisplayInRect(QRectF(crosshair.x(), 0, 1, 100));
    const int paints = overlayPaints;
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlayPaints > paints; }, kPaintWaitMs));
    EXPECT_EQ(view->drawings, drawings) << "the content below came from the layer";
    const QImage shot = window.grab().toImage();
    // Window point 20+70 is the moved line. Window point 20+30 is where the old line was and must
    // now be the white background, since the view's blue covers only x 0 to 40.
    EXPECT_EQ(shot.pixelColor(20 + 70, 20 + 60), QColor(Qt::black)) << "the crosshair moved";
    EXPECT_EQ(shot.pixelColor(20 + 30, 20 + 60), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(20 + 10, 20 + 10), QColor(Qt::blue)) << "the layer holds the view's drawing";

    // An explicit setNeedsDisplay on a cached view still redraws its content. The resize after it
    // must redraw once more, to fill a layer of the new 120-pixel width.
    view->setNeedsDisplay();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->drawings > drawings; }, kPaintWaitMs));
    view->setFrame(20, 20, 120, 100);
    const int resized = view->drawings;
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->drawings > resized; }, kPaintWaitMs)) << "made again at the new size";
    // The overlay follows the view's new bounds rather than keeping its old 100-pixel width.
    EXPECT_EQ(overlay->frame(), QRectF(0, 0, 120, 100));
}

// Records the region of each paint event.
class RecordingLabel : public ui::Label {
public:
    using ui::Label::Label;
    QList<QRegion> regions;

protected:
    // Same recording as RecordingView, but for a Label, whose own paint is left untouched.
    void paintEvent(QPaintEvent *event) override
    {
        regions.append(event->region());
        ui::Label::paintEvent(event);
    }
};

// One parameter set: an alignment and UTF-8 text, decoded with fromUtf8 where used.
struct LabelCase {
    Qt::Alignment alignment;
    const char *text;
};

class LabelPixels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelPixels, ALabelDrawsItsTextWhereDrawTextWould)
{
    // The frame's y of 10.4 is fractional, so the label's widget geometry is rounded. The
    // reference image is sized from that geometry, not from the frame.
    const LabelCase c = GetParam();
    ui::View window;
    window.setFrame(0, 0, 160, 40);
    window.setBackgroundColor(Qt::black);
    auto *label = new ui::Label(&window);
    label->setFrame(10, 10.4, 120, 19);
    label->setBackgroundColor(Qt::black);
    label->setTextColor(Qt::white);
    label->setTextAlignment(c.alignment);
    label->setText(QString::fromUtf8(c.text));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QRect area = label->geometry();
    QImage expected(area.size(), QImage::Format_ARGB32_Premultiplied);
    // The reference is built with ui::drawText on an offscreen image of the label's size, so the
    // label must paint the same pixels drawText would.
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.setFont(label->font());
        painter.setPen(Qt::white);
        painter.setClipRect(QRect(QPoint(), area.size()));
        // The line box is the font's line height, centred vertically. For example, a 19-pixel area
        // with a 15-pixel line puts its top at 2.
        const qreal lineHeight = QFontMetricsF(label->font()).height();
        const QRectF line(0, (area.height() - lineHeight) / 2, area.width(), lineHeight);
        // Uses the lines the label actually displays, so for the over-long case the reference
        // draws the label's own elided text, not the full string.
        ui::drawText(painter, line, int(c.alignment) | Qt::AlignVCenter | Qt::TextSingleLine,
                     ui::ViewTestAccess::displayedLines(*label).first());
    }
    for (int paint = 0; paint < 2; ++paint) { // shaped at the first paint, kept for the second
        // The first grab paints after shaping; the second must reuse what was kept and still match
        // pixel for pixel.
        const QImage shot = window.grab().toImage().copy(area).convertToFormat(expected.format());
        EXPECT_EQ(shot, expected) << "paint " << paint;
    }
}

// Covers left, centre and right alignment with digit-only text, mixed CJK and Latin text, text too
// long for its 120-pixel label, and leading or trailing spaces.
INSTANTIATE_TEST_SUITE_P(
    Alignments, LabelPixels,
    ::testing::Values(LabelCase{Qt::AlignLeft, "20250517"}, LabelCase{Qt::AlignHCenter, "20250517"},
                      LabelCase{Qt::AlignRight, "18.99万"}, LabelCase{Qt::AlignLeft, "成交量1790手"},
                      LabelCase{Qt::AlignHCenter, "成交量1790手"},
                      LabelCase{Qt::AlignLeft, "A long read-out that cannot fit in its label at all"},
                      LabelCase{Qt::AlignRight, "涨幅 "}, LabelCase{Qt::AlignHCenter, " 12.50 "}));

// A line with glyphs of a fallback font (Chinese beside Latin) is taller than the label
// font's line; in a label with room for it, it is drawn whole: its descenders reach below
// the font's line, where drawText into that line's rectangle would cut them.
TEST(LabelPixels, ALineTallerThanTheFontsLineShowsWholeInsideTheFrame)
{
    ui::View window;
    window.setFrame(0, 0, 300, 80);
    window.setBackgroundColor(Qt::black);
    auto *label = new ui::Label(&window);
    QFont font = label->font();
    font.setPixelSize(18);
    // An 18-pixel font in a 60-pixel-high label leaves room above and below the font's line for
    // taller fallback glyphs.
    label->setFont(font);
    label->setFrame(10, 10, 280, 60);
    label->setBackgroundColor(Qt::black);
    label->setTextColor(Qt::white);
    label->setText(QStringLiteral("港股通 gjpqy"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QRect area = label->geometry();
    const qreal lineHeight = QFontMetricsF(font).height();
    const QRectF line(0, (area.height() - lineHeight) / 2, area.width(), lineHeight);
    QImage expected(area.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The expected image uses the same line rect, so it matches the label only if ui::drawText
        // draws past the rect's bottom instead of clipping there.
        ui::drawText(painter, line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label->text());
    }
    const QImage shot = window.grab().toImage().copy(area).convertToFormat(expected.format());
    EXPECT_EQ(shot, expected);
    // Text is white on black, so any row with red above zero holds part of a glyph. Rows are
    // scanned top to bottom, so the last row found is the lowest one lit.
    int lowest = -1;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (qRed(shot.pixel(x, y)) > 0)
                lowest = y;
        }
    }
    // The glyphs must reach below the font's line rectangle, so equality with the expected image
    // is not met by text clipped to that line.
    EXPECT_GT(lowest, line.bottom()) << "no glyph reaches below the font's line";
}

// A label drawn by the view that holds it shows the pixels a Label of the same frame,
// font, colour and alignment shows, after its first text and after a new one.
TEST_P(LabelPixels, ADrawnLabelShowsWhatALabelShows)
{
    const LabelCase c = GetParam();
    ui::View window;
    window.setFrame(0, 0, 160, 80);
    window.setBackgroundColor(Qt::black);
    auto *label = new ui::Label(&window);
    // The holder sits directly below the label's 40 rows. A drawn label at the same frame inside
    // it lands at the same offset in the lower half of the window.
    auto *holder = new ui::View(&window);
    holder->setFrame(0, 40, 160, 40);
    ui::DrawnLabel drawn(holder);
    // The holder has no drawing of its own. Its paint handler delegates to the drawn label, which
    // paints into the holder's painter.
    holder->setPaintHandler([&drawn](QPainter &painter) { drawn.draw(painter); });
    const QRectF frame(10, 10.4, 120, 19);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFrame(frame);
    drawn.setFrame(frame);
    label->setFont(bold);
    label->setTextColor(Qt::white);
    label->setTextAlignment(c.alignment);
    drawn.setFont(bold);
    drawn.setTextColor(Qt::white);
    drawn.setTextAlignment(c.alignment);
    // Both start from the same first text, so step 0 compares their first paint and step 1
    // compares them after a new text.
    label->setText(QStringLiteral("0.00"));
    drawn.setText(QStringLiteral("0.00"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const auto shown = [&](int top) {
        // Compares two 160x40 bands of the window. Both are converted to RGB32 so only colour
        // matters, not alpha format.
        return window.grab().toImage().copy(QRect(0, top, 160, 40)).convertToFormat(QImage::Format_RGB32);
    };
    for (int step = 0; step < 2; ++step) {
        if (step == 1) {
            label->setText(QString::fromUtf8(c.text));
            drawn.setText(QString::fromUtf8(c.text));
        }
        EXPECT_EQ(drawn.text(), label->text());
        EXPECT_EQ(shown(40), shown(0)) << "step " << step;
    }
    // The handler captures drawn by reference, and drawn is destroyed before the window and its
    // holder. Clearing the handler keeps the holder from calling into it afterwards.
    holder->setPaintHandler({});
}

// A one-line label measures with the glyphs it paints; the measure stays the font's own.
TEST(LabelMeasure, AOneLineTextIsAsWideAsTheFontMeasuresIt)
{
    const QFont font = ui::Label().font();
    const QFontMetricsF metrics(font);
    for (const char *text : {"20250517", "18.99万", "成交量1790手", "涨幅 ", " 12.50 ", "MA5:10.02  MA10:9.87"}) {
        const QString shown = QString::fromUtf8(text);
        // Exact equality, not a tolerance: widthOfText must give the font metrics' own advance for
        // every listed text, including mixed scripts and surrounding spaces.
        EXPECT_DOUBLE_EQ(ui::Label::widthOfText(shown, font), metrics.horizontalAdvance(shown)) << text;
    }
}

// A button's title as the layer draws text in the title's rectangle (a line taller than it
// whole): whole when it fits, elided in the middle when not, and measured again after its
// title or font changes.
TEST(ButtonTitle, PaintsItsTitleWholeOrElidedAfterEveryChange)
{
    ui::View window;
    window.setFrame(0, 0, 200, 40);
    window.setBackgroundColor(Qt::black);
    auto *button = new ui::Button(&window);
    // A 90x20 button, so the long title below cannot fit and must be elided.
    button->setFrame(10, 10, 90, 20);
    button->setTitleColor(Qt::white);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto expected = [&] {
        QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setFont(button->titleFont());
        painter.setPen(Qt::white);
        const QRectF title = button->titleRect();
        // The reference elides in the middle to the title rect's width plus one pixel, then draws
        // centred in that rect. The button must shorten its title by the same rule.
        const QString shown = QFontMetricsF(button->titleFont()).elidedText(button->currentTitle(), Qt::ElideMiddle, title.width() + 1);
        ui::drawText(painter, title, Qt::AlignCenter | Qt::TextSingleLine, shown);
        return image;
    };
    const auto shot = [&] {
        return window.grab().toImage().copy(button->frame().toRect()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    QFont larger = button->titleFont();
    larger.setPixelSize(20);
    // Run in order, each on the state left by the previous one. The last step keeps the short
    // title but enlarges the font, so stale measurements from the earlier font would show.
    const std::function<void()> steps[] = {
        [&] { button->setTitle(QStringLiteral("成交量")); },
        [&] { button->setTitle(QStringLiteral("资金流向 and a title far too long to fit")); },
        [&] { button->setTitle(QStringLiteral("MACD")); },
        [&] { button->setTitleFont(larger); },
    };
    for (int i = 0; i < int(std::size(steps)); ++i) {
        steps[i]();
        // Two grabs per step: the first after the change, the second from whatever the button
        // kept.
        for (int paint = 0; paint < 2; ++paint)
            EXPECT_EQ(shot(), expected()) << "step " << i << ", paint " << paint;
    }
}

TEST(LabelRepaint, ANewTextRepaintsOnlyWhereTheOldAndNewGlyphsReach)
{
    ui::View window;
    window.setFrame(0, 0, 400, 40);
    auto *label = new RecordingLabel(&window);
    label->setFrame(0, 10, 360, 20);
    label->setText(QStringLiteral("成交量12手"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label->regions.isEmpty(); }, kPaintWaitMs));

    label->regions.clear();
    // The old and new texts share their leading glyphs, but the repaint still starts at x 0. It
    // has to cover both the old glyphs and the wider new ones, yet not the label's full 360
    // pixels.
    label->setText(QStringLiteral("成交量1790手"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label->regions.isEmpty(); }, kPaintWaitMs));
    const QRect repainted = label->regions.first().boundingRect();
    const qreal glyphs = ui::Label::widthOfText(label->text(), label->font());
    EXPECT_LT(repainted.width(), 200) << "not the whole width of the label";
    EXPECT_EQ(repainted.left(), 0);
    EXPECT_GE(repainted.right(), int(glyphs)) << "the new text's glyphs are inside";

    // A right-aligned label repaints at its right end; the same text repaints nothing.
    label->setTextAlignment(Qt::AlignRight);
    // The records were not cleared after the text change, so a second entry shows the alignment
    // change itself repainted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->regions.size() > 1; }, kPaintWaitMs));
    label->regions.clear();
    label->setText(QStringLiteral("成交量2手"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label->regions.isEmpty(); }, kPaintWaitMs));
    // Right-aligned in a 360-pixel label, the repaint ends at its last column, 359, and starts
    // past 160 since the short text sits at the right end.
    EXPECT_EQ(label->regions.first().boundingRect().right(), 359);
    EXPECT_GT(label->regions.first().boundingRect().left(), 160);
    label->regions.clear();
    label->setText(QStringLiteral("成交量2手"));
    // Flushing posted events delivers any pending update, and processEvents runs the paint. An
    // empty record then shows that setting the same text requested nothing.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(label->regions.isEmpty());
}

// A cell sets its label's font, colour and alignment on every update: the same values
// paint nothing, a changed one paints the label again.
TEST(LabelRepaint, ASetterRepaintsOnlyWhenItsValueChanges)
{
    ui::View window;
    window.setFrame(0, 0, 400, 40);
    auto *label = new RecordingLabel(&window);
    label->setFrame(0, 10, 360, 20);
    label->setText(QStringLiteral("12.50"));
    label->setTextColor(Qt::red);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label->regions.isEmpty(); }, kPaintWaitMs));
    QFont larger = label->font();
    // pixelSize() is -1 for a font sized in points, so 20 is used then. Otherwise the larger font
    // is 4 pixels above the current size.
    larger.setPixelSize(larger.pixelSize() > 0 ? larger.pixelSize() + 4 : 20);
    struct Setter {
        const char *name;
        std::function<void()> same;
        std::function<void()> changed;
    };
    // Each changed value stays set for the following setters. Each same value reads the label's
    // current state, so it repeats whatever is in force at that moment.
    const Setter setters[] = {
        {"font", [&] { label->setFont(QFont(label->font())); }, [&] { label->setFont(larger); }},
        {"text colour", [&] { label->setTextColor(QColor(Qt::red)); }, [&] { label->setTextColor(Qt::green); }},
        {"alignment", [&] { label->setTextAlignment(label->textAlignment()); },
         [&] { label->setTextAlignment(Qt::AlignRight); }},
        {"number of lines", [&] { label->setNumberOfLines(label->numberOfLines()); },
         [&] { label->setNumberOfLines(2); }},
        // A table fills its cells with their colour on every reload.
        {"background colour", [&] { label->setBackgroundColor(label->backgroundColor()); },
         [&] { label->setBackgroundColor(Qt::yellow); }},
        {"border colour", [&] { label->setBorderColor(label->borderColor()); },
         [&] {
             // The border width is raised first so the new border colour has a border to appear
             // on.
             label->setBorderWidth(1);
             label->setBorderColor(Qt::blue);
         }},
    };
    for (const Setter &setter : setters) {
        label->regions.clear();
        // Flushed and processed right away. Any region recorded now came from setting an unchanged
        // value.
        setter.same();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(label->regions.isEmpty()) << setter.name << ": the same value repainted";
        setter.changed();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !label->regions.isEmpty(); }, kPaintWaitMs))
            << setter.name << ": a new value did not repaint";
    }
}

// A drawn label asks its holder to paint again only where its old and new glyphs reach,
// and only when a value changed.
TEST(DrawnLabelRepaint, ANewTextRepaintsOnlyWhereItsGlyphsReach)
{
    ui::View window;
    window.setFrame(0, 0, 400, 40);
    auto *holder = new RecordingView(&window);
    // The holder covers the whole window. Regions it records show which part of it the drawn label
    // asked to repaint.
    holder->setFrame(0, 0, 400, 40);
    ui::DrawnLabel drawn(holder);
    drawn.setFrame(QRectF(20, 10, 360, 20));
    drawn.setText(QStringLiteral("成交量12手"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !holder->regions.isEmpty(); }, kPaintWaitMs));

    holder->regions.clear();
    drawn.setText(QStringLiteral("成交量1790手"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !holder->regions.isEmpty(); }, kPaintWaitMs));
    const QRect repainted = holder->regions.first().boundingRect();
    // The repaint starts at the drawn label's left edge, x 20, not at the holder's left edge.
    EXPECT_EQ(repainted.left(), 20) << "from the label's left edge";
    EXPECT_LT(repainted.width(), 200) << "not the whole width of the label";
    // The repaint must reach the new text's end, 20 plus its measured width, while staying under
    // 200 pixels wide.
    EXPECT_GE(repainted.right(), 20 + int(ui::Label::widthOfText(drawn.text(), drawn.font())));
    EXPECT_GE(repainted.top(), 10);
    // The frame spans y 10 to 30, so its last pixel row is 29.
    EXPECT_LE(repainted.bottom(), 29) << "inside the label";

    // Each call sets the value already in force, including the text just set. None may ask the
    // holder to repaint.
    const std::function<void()> same[] = {
        [&] { drawn.setText(QStringLiteral("成交量1790手")); },
        [&] { drawn.setFont(QFont(drawn.font())); },
        [&] { drawn.setTextColor(drawn.textColor()); },
        [&] { drawn.setTextAlignment(drawn.textAlignment()); },
        [&] { drawn.setFrame(drawn.frame()); },
    };
    for (int i = 0; i < int(std::size(same)); ++i) {
        holder->regions.clear();
        same[i]();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(holder->regions.isEmpty()) << "setter " << i << " repainted the same value";
    }
    drawn.setTextColor(Qt::red);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !holder->regions.isEmpty(); }, kPaintWaitMs));
    // A colour change repaints within the frame, whose last column is 20 + 360 - 1 = 379, never
    // out to the holder's width of 400.
    EXPECT_LE(holder->regions.first().boundingRect().right(), 379);
}

// A one-line label that adjusts its font to fit its width: at its own size when the text
// fits, else at the largest whole size that fits, and cut only below the floor of its
// scale. A drawn label of the same frame and font shows the same text at the same size.
TEST(LabelFit, AWideNumberShrinksToItsWidthAndIsCutOnlyPastTheFloor)
{
    QFont bold = ui::Label().font();
    bold.setPixelSize(18);
    bold.setBold(true);
    const QString number = QStringLiteral("38498.1234");
    // Width at 18 pixels, the size that fits when there is room.
    const qreal natural = ui::Label::widthOfText(number, bold);
    // Width at 9 pixels, which is 18 times the 0.5 scale floor. The narrowest case is 0.8 of this,
    // so even the floor cannot fit.
    const qreal atFloor = ui::Label::widthOfText(number, [&] {
        QFont f = bold;
        f.setPixelSize(9);
        return f;
    }());
    struct Case {
        const char *name;
        qreal width;
        bool adjusts;
        qreal minimumScale;
        bool shrinks;
        bool cut;
    };
    // Columns are name, frame width, adjusts, minimum scale, then whether the text shrinks and
    // whether it is cut. A 1.0 floor or no adjusting keeps 18 pixels, so the text is cut instead.
    const Case cases[] = {
        {"fits at its own size", std::ceil(natural) + 1, true, 0.5, false, false},
        {"a little too wide", std::floor(natural * 0.9), true, 0.5, true, false},
        {"narrower than at the floor", std::floor(atFloor * 0.8), true, 0.5, true, true},
        {"a floor of its own size", std::floor(natural * 0.9), true, 1.0, false, true},
        {"not adjusting", std::floor(natural * 0.9), false, 0.5, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh holder per case, so the drawn-label list checked at the end holds only this
        // case's label.
        ui::View holder;
        holder.setFrame(0, 0, 300, 40);
        auto *label = new ui::Label(&holder);
        label->setFont(bold);
        label->setFrame(0, 0, c.width, 22);
        label->setTextAlignment(Qt::AlignRight);
        label->setAdjustsFontSizeToFitWidth(c.adjusts);
        label->setMinimumScaleFactor(c.minimumScale);
        label->setText(number);
        ui::DrawnLabel drawn(&holder);
        drawn.setFont(bold);
        drawn.setFrame(QRectF(0, 0, c.width, 22));
        drawn.setAdjustsFontSizeToFitWidth(c.adjusts);
        drawn.setMinimumScaleFactor(c.minimumScale);
        drawn.setText(number);

        const QString shown = ui::ViewTestAccess::displayedLines(*label).value(0);
        const int size = ui::ViewTestAccess::displayedFont(*label).pixelSize();
        // A cut line ends with the ellipsis character, and only cut lines do.
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.cut) << shown.toStdString();
        EXPECT_EQ(size < 18, c.shrinks) << size;
        // For example, a 0.5 floor allows 9 pixels and a 1.0 floor allows 18, so a 1.0 floor
        // cannot shrink at all.
        EXPECT_GE(size, int(std::ceil(18 * c.minimumScale)));
        EXPECT_TRUE(ui::ViewTestAccess::displayedFont(*label).bold());
        if (!c.cut) {
            EXPECT_EQ(shown, number);
            EXPECT_LE(ui::Label::widthOfText(shown, ui::ViewTestAccess::displayedFont(*label)), c.width);
        }
        // One pixel more must overflow the frame, so the chosen size is the largest whole size
        // that fits, not merely one that fits.
        if (c.shrinks && !c.cut) {
            QFont larger = ui::ViewTestAccess::displayedFont(*label);
            larger.setPixelSize(size + 1);
            EXPECT_GT(ui::Label::widthOfText(number, larger), c.width) << "the largest size that fits";
        }
        EXPECT_EQ(ui::ViewTestAccess::displayedText(drawn), shown);
        EXPECT_EQ(ui::ViewTestAccess::displayedFont(drawn), ui::ViewTestAccess::displayedFont(*label));
        // Making a DrawnLabel on the holder registers it there; exactly that one entry is
        // expected.
        EXPECT_EQ(ui::ViewTestAccess::drawnLabels(holder), (QList<const ui::DrawnLabel *>{&drawn}));
    }
}

// A shrunk label paints its text at the size it was fitted to, as drawText would, and a
// new text that fits again is painted at the label's own size.
TEST(LabelFit, AShrunkLabelPaintsAtItsFittedSize)
{
    ui::View window;
    window.setFrame(0, 0, 160, 40);
    window.setBackgroundColor(Qt::black);
    auto *label = new ui::Label(&window);
    QFont bold = label->font();
    bold.setPixelSize(18);
    bold.setBold(true);
    label->setFont(bold);
    label->setTextColor(Qt::white);
    label->setBackgroundColor(Qt::black);
    label->setTextAlignment(Qt::AlignRight);
    label->setAdjustsFontSizeToFitWidth(true);
    // An 80-pixel frame with an 18-pixel bold font: the ten-character number must shrink, while
    // the four-character one fits at full size.
    label->setFrame(10, 10, 80, 22);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    for (const char *text : {"20109.1234", "7.12"}) {
        SCOPED_TRACE(text);
        label->setText(QString::fromLatin1(text));
        const QFont font = ui::ViewTestAccess::displayedFont(*label);
        // True only for the longer of the two texts, so the label returns to 18 pixels once a
        // fitting text replaces a shrunk one.
        EXPECT_EQ(font.pixelSize() < 18, QByteArray(text).size() > 4);
        const QRect area = label->geometry();
        QImage expected(area.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::black);
        {
            QPainter painter(&expected);
            painter.setFont(font);
            painter.setPen(Qt::white);
            const qreal lineHeight = QFontMetricsF(font).height();
            const QRectF line(0, (area.height() - lineHeight) / 2, area.width(), lineHeight);
            // Drawn with QPainter::drawText and the fitted font, centred on the font's line, as
            // the label should paint it.
            painter.drawText(line, int(Qt::AlignRight) | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromLatin1(text));
        }
        const QImage shot = window.grab().toImage().copy(area).convertToFormat(expected.format());
        EXPECT_EQ(shot, expected);
    }
}

// A one-line label with styled ranges fits its width as a plain one does: every run's font
// shrinks by the same whole steps of the label's size (a larger run stays larger), down to
// the floor; only past it is the line cut at its end with the mark, in the colour and font
// of the text before it. A label that does not adjust keeps its sizes and is cut with the mark.
TEST(LabelFit, AStyledLineShrinksAllItsRunsAndIsCutOnlyPastTheFloor)
{
    QFont base = ui::Label().font();
    base.setPixelSize(16);
    base.setBold(true);
    QFont word = base;
    word.setPixelSize(17);
    const QString text = QStringLiteral("01月03日 融资余额 1012.00亿 增长：+0.84%");
    // The change range is coloured red. The page range is orange and uses a 17-pixel font, one
    // pixel above the 16-pixel base.
    ui::TextRange change = ui::TextRange::of(text, QStringLiteral("+0.84%"));
    change.color = Qt::red;
    ui::TextRange page = ui::TextRange::of(text, QStringLiteral("融资"));
    page.color = QColor(255, 148, 46);
    page.font = word;
    // Sums the run widths with every run scaled by size/16 and rounded. At size 8 the 16-pixel
    // runs become 8 and the 17-pixel word becomes qRound(8.5) = 9.
    const auto widthAt = [&](int size) {
        qreal width = 0;
        for (const ui::TextRun &run : ui::textRuns(text, base, Qt::black, {change, page})) {
            QFont font = run.font;
            font.setPixelSize(qRound(run.font.pixelSize() * size / 16.0));
            width += ui::Label::widthOfText(run.text, font);
        }
        return width;
    };
    const qreal natural = widthAt(16);
    struct Case {
        const char *name;
        qreal width;
        bool adjusts;
        bool shrinks;
        bool cut;
    };
    const Case cases[] = {
        {"fits at its own size", std::ceil(natural) + 1, true, false, false},
        {"a little too wide", std::floor(natural * 0.92), true, true, false},
        {"narrower than at the floor", std::floor(widthAt(8) * 0.8), true, true, true},
        {"not adjusting", std::floor(natural * 0.92), false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::Label label;
        label.setFont(base);
        label.setFrame(0, 0, c.width, 40);
        label.setAdjustsFontSizeToFitWidth(c.adjusts);
        label.setText(text, {change, page});
        const QList<QList<ui::TextRun>> lines = ui::ViewTestAccess::displayedRuns(label);
        // The fitted label still has one line.
        ASSERT_EQ(lines.size(), 1);
        const QList<ui::TextRun> &runs = lines.first();
        QString shown;
        qreal width = 0;
        // Joins the displayed runs and measures each with its own font, so the width check covers
        // what is actually drawn, including any ellipsis.
        for (const ui::TextRun &run : runs) {
            shown += run.text;
            width += ui::Label::widthOfText(run.text, run.font);
        }
        EXPECT_EQ(ui::ViewTestAccess::displayedLines(label), QStringList{shown});
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.cut) << shown.toStdString();
        EXPECT_LE(width, c.width) << "drawn wider than its frame";
        const int size = ui::ViewTestAccess::displayedFont(label).pixelSize();
        EXPECT_EQ(size < 16, c.shrinks) << size;
        EXPECT_GE(size, 8);
        // The page word keeps its larger size in proportion, and its colour.
        const auto wordRun = std::find_if(runs.begin(), runs.end(), [](const ui::TextRun &run) { return run.text == "融资"; });
        ASSERT_NE(wordRun, runs.end());
        // The word is scaled with the base. For example, a base of 14 gives qRound(17 * 14 / 16) =
        // qRound(14.875) = 15.
        EXPECT_EQ(wordRun->font.pixelSize(), qRound(17 * size / 16.0));
        EXPECT_EQ(wordRun->color, QColor(255, 148, 46));
        if (!c.cut) {
            EXPECT_EQ(shown, text);
            // Only when uncut is the last run the red change. A cut line ends in the mark instead.
            EXPECT_EQ(runs.last().color, QColor(Qt::red)) << "the change keeps its colour";
        }
        if (c.shrinks && !c.cut) {
            EXPECT_GT(widthAt(size + 1), c.width) << "the largest size that fits";
        }
    }
}

// A styled line is painted at its fitted sizes, as drawText draws each run on one baseline,
// and whole: nothing of it cut at the frame's edge.
TEST(LabelFit, AShrunkStyledLinePaintsItsRunsAtTheirFittedSizes)
{
    ui::View window;
    window.setFrame(0, 0, 400, 60);
    window.setBackgroundColor(Qt::black);
    auto *label = new ui::Label(&window);
    QFont base = label->font();
    base.setPixelSize(16);
    label->setFont(base);
    label->setTextColor(Qt::white);
    label->setBackgroundColor(Qt::black);
    label->setAdjustsFontSizeToFitWidth(true);
    const QString text = QStringLiteral("01月03日 融资余额 1012.00亿 增长：+0.84%");
    ui::TextRange change = ui::TextRange::of(text, QStringLiteral("+0.84%"));
    change.color = Qt::red;
    const qreal natural = ui::Label::widthOfText(text, base);
    // 0.9 of the plain text's natural width, narrow enough that the label must shrink to fit.
    label->setFrame(10, 10, std::floor(natural * 0.9), 40);
    label->setText(text, {change});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QList<ui::TextRun> runs = ui::ViewTestAccess::displayedRuns(*label).value(0);
    // The text splits into the uncoloured part and the red change, which ends the text.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_LT(runs.first().font.pixelSize(), 16);
    const QRect area = label->geometry();
    QImage expected(area.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        // The common baseline uses the largest ascent and descent of all runs. For example, a
        // 40-pixel area with ascent 15 and descent 4 puts it at (40 - 15 - 4) / 2 + 15 = 25.5.
        qreal ascent = 0;
        qreal descent = 0;
        for (const ui::TextRun &run : runs) {
            ascent = std::max(ascent, QFontMetricsF(run.font).ascent());
            descent = std::max(descent, QFontMetricsF(run.font).descent());
        }
        QPointF at(0, (area.height() - ascent - descent) / 2 + ascent);
        for (const ui::TextRun &run : runs) {
            painter.setFont(run.font);
            painter.setPen(run.color);
            // Each run is drawn on the shared baseline, and x advances by its own font's advance,
            // so the runs sit end to end.
            painter.drawText(at, run.text);
            at.rx() += QFontMetricsF(run.font).horizontalAdvance(run.text);
        }
        // Checked on the reference itself: the fitted runs must end within the frame, so nothing
        // is clipped at its edge.
        EXPECT_LE(at.x(), area.width()) << "wider than its frame";
    }
    EXPECT_EQ(window.grab().toImage().copy(area).convertToFormat(QImage::Format_RGB32), expected);
}

// A view with an opaque square background hides what lies below: repainting it does not
// paint its parent. Faded (its own alpha or an ancestor's), the parent shows through again.
TEST_F(Painting, AnOpaqueViewHidesWhatLiesBelowUntilItFades)
{
    auto *child = new RecordingView(view);
    child->setFrame(50, 50, 50, 50);
    child->setBackgroundColor(Qt::red);
    ASSERT_TRUE(QTest::qWaitFor([&] { return child->drawings > 0; }, kPaintWaitMs));
    // Flushes what earlier changes asked for, clears the records, and repaints only the child. It
    // returns whether the parent also painted under it.
    const auto repaintChild = [&] {
        QCoreApplication::sendPostedEvents(); // what an earlier change asked for
        QCoreApplication::processEvents();
        view->regions.clear();
        child->regions.clear();
        child->setNeedsDisplay();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !child->regions.isEmpty(); }, kPaintWaitMs));
        return !view->regions.isEmpty(); // the parent painted under it
    };
    // An opaque, square red background covers its whole frame, so the parent need not paint
    // beneath it.
    EXPECT_FALSE(repaintChild());
    child->setBackgroundColor(QColor(255, 0, 0, 128));
    EXPECT_TRUE(repaintChild()) << "a translucent background";
    child->setBackgroundColor(Qt::red);
    // Rounded corners leave the corner pixels showing the parent, so the parent must paint again.
    child->setCornerRadius(8);
    EXPECT_TRUE(repaintChild()) << "rounded corners";
    child->setCornerRadius(0);
    EXPECT_FALSE(repaintChild());

    // Fading the top window makes the child translucent too, even though its own background and
    // alpha are unchanged.
    window.setAlpha(0.5);
    EXPECT_TRUE(repaintChild()) << "an ancestor faded";
    window.setAlpha(1);
    EXPECT_FALSE(repaintChild());

    // Moved under a faded view, it lets that view show through.
    auto *faded = new RecordingView(&window);
    faded->setFrame(0, 0, 200, 200);
    faded->setAlpha(0.5);
    // Reparenting moves the child into the half-faded view. Its own background stays opaque red.
    child->setParent(faded);
    // Qt hides a widget whenever its parent changes, so it must be shown again before it can
    // paint.
    child->show();
    faded->regions.clear();
    child->regions.clear();
    child->setNeedsDisplay();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !child->regions.isEmpty(); }, kPaintWaitMs));
    EXPECT_FALSE(faded->regions.isEmpty());
}

TEST_F(Painting, TheOverlayStaysAboveLaterChildren)
{
    ui::View *overlay = view->overlayView();
    auto *made = new ui::View(view);
    auto *added = new ui::View();
    view->addSubview(added);
    auto *inserted = new ui::View();
    // Index 5 is past the current subviews; the overlay must still end up last.
    view->insertSubview(inserted, 5);
    // Whether added through the constructor's parent, addSubview or insertSubview, each new child
    // lands below the overlay.
    EXPECT_EQ(view->subviews().last(), overlay);
    EXPECT_TRUE(view->subviews().contains(made));
    // The overlay takes no input, so events reach the view and its children under it.
    EXPECT_FALSE(overlay->isUserInteractionEnabled());
}

TEST(Animation, ACompletionDoesNotRunAfterItsOwnerIsGone)
{
    RealAnimations real;
    ui::View view;
    view.setFrame(0, 0, 10, 10);
    auto owner = std::make_unique<QObject>();
    bool done = false;
    // A 10-unit animation owned by owner. The changes move the view to x 100, and the completion
    // would set done.
    ui::Animation::animate(owner.get(), 10, [&] { view.setFrame(100, 0, 10, 10); }, [&] { done = true; });
    owner.reset();
    // Ends every running animation at once. The owner was destroyed before this, so only the
    // changes apply, never the completion.
    ui::Animation::finishAll();
    EXPECT_FALSE(done);
    EXPECT_EQ(view.geometry().x(), 100) << "the view still arrives";

    auto kept = std::make_unique<QObject>();
    // Same call with an owner that is still alive, so finishing it must run the completion.
    ui::Animation::animate(kept.get(), 10, [&] { view.setFrame(0, 0, 10, 10); }, [&] { done = true; });
    ui::Animation::finishAll();
    EXPECT_TRUE(done);
}

TEST(Animation, AnInstantCompletionDoesNotRunWhenTheChangesDestroyedItsOwner)
{
    auto *owner = new QObject();
    bool done = false;
    // The changes destroy the owner while animate is running. done is checked right after animate
    // returns, without finishAll, and must stay false.
    ui::Animation::animate(owner, 0.3, [&] { delete owner; }, [&] { done = true; });
    EXPECT_FALSE(done);
}

} // namespace
