#pragma once

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/ViewTestAccess.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QRectF>
#include <QStringList>
#include <QTextItem>
#include <QTextLayout>
#include <QTransform>
#include <QWidget>

#include <climits>
#include <cmath>
#include <functional>
#include <optional>

namespace qmtest {

// What a window shows wrong against the phone, read from its views: a label's glyphs (a
// drawn label's, a button's title) or a button's image cut by a frame that the phone
// would not clip with, a character drawn without a glyph in any font, a caption or a
// number cut with "…" although it fits at the smallest size it may shrink to, a view's
// own text cut above or below by a clip of its drawing (QPainter::drawText into a
// rectangle shorter than the line). A label's lines are measured as painted, styled runs
// and all, at their whole width; and each label is painted alone to see that its pixels
// reach as far as its glyphs do.
//
// The phone clips only at views that say so: scroll views (tables, grids) clip their
// content, a view with rounded corners that clips does, and an image view crops its
// picture to its frame. What those cut is left alone, as are hidden and faded views and
// what lies outside the window.
namespace framecuts {

// Below this share of its size a caption that does not shrink on purpose would be too
// small to read: one that fits at it is given the room or shrinks, never cut.
constexpr qreal kCaptionFloor = 0.8;
// Rounding of frames to whole pixels moves an edge by less than this.
constexpr qreal kEdge = 0.05;

// Shown, not faded out, and drawn where its frame says (a turned ribbon is left alone).
inline bool shownWhole(QWidget *widget)
{
    if (!widget->isVisible())
        return false;
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *view = qobject_cast<const ui::View *>(w);
            view && (view->alpha() < 0.01 || !view->transform().isIdentity()))
            return false;
        if (w->isWindow())
            break;
    }
    return true;
}

// Where `view`'s bounds lie in its window, in the whole pixels it paints in.
inline QRectF boundsInWindow(const ui::View *view)
{
    return view->convertRect(QRectF(view->rect()), view->window());
}

// The part of the window where Qt lets `widget` paint: its widget and its ancestors'.
inline QRectF paintableArea(QWidget *widget)
{
    QRectF area(QPointF(), QSizeF(widget->window()->size()));
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        area &= QRectF(QRect(w->mapTo(w->window(), QPoint()), w->QWidget::size()));
    return area;
}

inline bool clipsAsThePhoneDoes(const ui::View *view)
{
    return qobject_cast<const ui::ScrollView *>(view)
        || (view->clipsToBounds() && (view->cornerRadius() > 0 || qobject_cast<const ui::ImageView *>(view)));
}

// The part of the window where the phone shows what `widget` draws: inside the window and
// the ancestors that clip (`widget` itself too when `self` says so).
inline QRectF phoneArea(QWidget *widget, bool self)
{
    QRectF area(QPointF(), QSizeF(widget->window()->size()));
    for (QWidget *w = self ? widget : widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (const auto *view = qobject_cast<const ui::View *>(w); view && clipsAsThePhoneDoes(view))
            area &= boundsInWindow(view);
    }
    return area;
}

inline QString where(QWidget *widget)
{
    QStringList chain;
    for (QWidget *w = widget; w && !w->isWindow() && chain.size() < 4; w = w->parentWidget())
        chain.append(QString::fromLatin1(w->metaObject()->className()));
    return chain.join(QStringLiteral(" < "));
}

// `ink` (window coordinates) drawn by `owner`: a failure's text when a frame cuts what the phone shows.
inline QString cutText(QWidget *owner, const QRectF &ink, bool ownerClips, const QString &what)
{
    const QRectF shown = ink & phoneArea(owner, ownerClips);
    if (shown.isEmpty())
        return {};
    const QRectF paintable = paintableArea(owner);
    if (paintable.adjusted(-kEdge, -kEdge, kEdge, kEdge).contains(shown))
        return {};
    return QStringLiteral("%1 in %2: drawn at %3,%4 %5x%6, shown only in %7,%8 %9x%10")
        .arg(what, where(owner))
        .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
        .arg(paintable.x()).arg(paintable.y()).arg(paintable.width()).arg(paintable.height());
}

// How many characters of `text` have no glyph in `font` or in any font Qt falls back to.
inline int missingGlyphs(const QString &text, const QFont &font)
{
    if (text.trimmed().isEmpty())
        return 0;
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes())
            missing += glyph == 0 ? 1 : 0;
    }
    return missing;
}

inline QFont sizedAt(QFont font, qreal share)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, int(std::ceil(font.pixelSize() * share))));
    else
        font.setPointSizeF(std::ceil(font.pointSizeF() * share));
    return font;
}

// Cut with its mark although the text (its runs: a plain text is one) fits at the smallest
// size it may take.
inline bool elidedThoughItFits(const QString &text, const QString &drawn, const QList<ui::TextRun> &runs,
                               qreal width, bool shrinks, qreal minimumScale)
{
    const QChar mark(0x2026);
    if (!drawn.contains(mark) || text.contains(mark))
        return false;
    const qreal floor = shrinks ? minimumScale : (isNumberText(text) ? ui::Label::kDefaultMinimumScaleFactor : kCaptionFloor);
    qreal atFloor = 0;
    for (const ui::TextRun &run : runs)
        atFloor += ui::Label::widthOfText(run.text, sizedAt(run.font, floor));
    return atFloor <= width;
}

inline bool elidedThoughItFits(const QString &text, const QString &drawn, const QFont &font, qreal width,
                               bool shrinks, qreal minimumScale)
{
    return elidedThoughItFits(text, drawn, {ui::TextRun{text, {}, font}}, width, shrinks, minimumScale);
}

// One line as a label paints it: its runs, a plain line being one run in the label's font.
using PaintedLine = QList<ui::TextRun>;

inline qreal widthOf(const PaintedLine &line)
{
    qreal width = 0;
    for (const ui::TextRun &run : line)
        width += QFontMetricsF(run.font).horizontalAdvance(run.text);
    return width;
}

// The lines of `label` as it paints them, and the height of each.
inline QList<PaintedLine> paintedLines(const ui::Label &label, qreal *lineHeight = nullptr)
{
    QList<PaintedLine> lines = ui::ViewTestAccess::displayedRuns(label);
    const QFont font = ui::ViewTestAccess::displayedFont(label);
    qreal height = QFontMetricsF(font).height();
    if (lines.isEmpty()) {
        for (const QString &text : ui::ViewTestAccess::displayedLines(label))
            lines.append({ui::TextRun{text, {}, font}});
    } else if (label.numberOfLines() == 1 && !lines.isEmpty()) {
        qreal ascent = 0;
        qreal descent = 0;
        for (const ui::TextRun &run : lines.constFirst()) {
            ascent = qMax(ascent, QFontMetricsF(run.font).ascent());
            descent = qMax(descent, QFontMetricsF(run.font).descent());
        }
        height = ascent + descent;
    }
    if (lineHeight)
        *lineHeight = label.lineHeight() > 0 ? label.lineHeight() : height;
    return lines;
}

// Lines `width` wide at most, `lineHeight` high, as a label paints them in `area` (window
// coordinates): centred vertically, aligned across, as wide as they are drawn.
inline QRectF lineInk(const QRectF &area, qreal width, qreal lineHeight, qreal spacing, int lines,
                      Qt::Alignment alignment)
{
    const qreal height = lineHeight + (lines - 1) * spacing;
    qreal x = area.left();
    if (alignment & Qt::AlignRight)
        x = area.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    return {x, area.top() + (area.height() - height) / 2, width, height};
}

// One line of `text` in `font` as a drawn label paints it in `area`.
inline QRectF lineInk(const QRectF &area, const QString &text, const QFont &font, Qt::Alignment alignment)
{
    const QFontMetricsF metrics(font);
    return lineInk(area, metrics.horizontalAdvance(text), metrics.height(), metrics.lineSpacing(), 1, alignment);
}

// The glyphs of `text` in `font` shaped on one line whose top left is at the origin: tight
// around their outlines; and the line's ascent and descent.
inline QRectF shapedGlyphs(const QString &text, const QFont &font, qreal *ascent = nullptr, qreal *descent = nullptr)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    if (ascent)
        *ascent = line.isValid() ? line.ascent() : 0;
    if (descent)
        *descent = line.isValid() ? line.descent() : 0;
    QRectF glyphs;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const QRectF box = raw.boundingRect(indexes.at(i));
            if (!box.isEmpty())
                glyphs |= box.translated(positions.at(i));
        }
    }
    return glyphs;
}

// Where the glyphs of `label` lie in its bounds when painted as a label paints them: a plain
// line as its shaped text is drawn, the runs of a styled line on one baseline.
inline QRectF glyphsOf(const ui::Label &label)
{
    qreal lineHeight = 0;
    const QList<PaintedLine> lines = paintedLines(label, &lineHeight);
    const QFont font = ui::ViewTestAccess::displayedFont(label);
    const qreal spacing = label.lineHeight() > 0 ? label.lineHeight() : QFontMetricsF(font).lineSpacing();
    const QSizeF size(label.size()); // painted in whole pixels
    const bool styled = !ui::ViewTestAccess::displayedRuns(label).isEmpty();
    const auto alignedX = [&](qreal width) {
        if (label.textAlignment() & Qt::AlignRight)
            return size.width() - width;
        if (label.textAlignment() & Qt::AlignHCenter)
            return (size.width() - width) / 2;
        return qreal(0);
    };
    QRectF glyphs;
    qreal top = (size.height() - (lineHeight + (lines.size() - 1) * spacing)) / 2;
    for (const PaintedLine &line : lines) {
        if (!styled) {
            qreal ascent = 0;
            qreal descent = 0;
            const QRectF shaped = shapedGlyphs(line.value(0).text, line.value(0).font, &ascent, &descent);
            const qreal width = ui::Label::widthOfText(line.value(0).text, line.value(0).font);
            glyphs |= shaped.translated(alignedX(width), top + (lineHeight - ascent - descent) / 2);
        } else {
            qreal ascent = 0;
            qreal descent = 0;
            for (const ui::TextRun &run : line) {
                ascent = qMax(ascent, QFontMetricsF(run.font).ascent());
                descent = qMax(descent, QFontMetricsF(run.font).descent());
            }
            const qreal baseline = top + (lineHeight - ascent - descent) / 2 + ascent;
            qreal x = alignedX(widthOf(line));
            for (const ui::TextRun &run : line) {
                qreal runAscent = 0;
                glyphs |= shapedGlyphs(run.text, run.font, &runAscent).translated(x, baseline - runAscent);
                x += QFontMetricsF(run.font).horizontalAdvance(run.text);
            }
        }
        top += spacing;
    }
    return glyphs;
}

// A pixel further than this from where a glyph's outline reaches counts as cut.
constexpr qreal kGlyphSlack = 1.5;

// The label painted alone (no parent, no children, its own ground): where its glyphs fall
// short of where they should reach, a text for the failure; empty when whole or not read.
inline QString pixelsCut(ui::Label *label)
{
    // A rounded or bordered ground has pixels of its own where no glyph is.
    if (label->cornerRadius() > 0 || label->borderWidth() > 0 || label->textColor().alpha() == 0)
        return {};
    const QRectF glyphs = glyphsOf(*label).translated(label->inkOutsets().left(), label->inkOutsets().top());
    if (glyphs.isEmpty())
        return {};
    QImage image(label->QWidget::size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    label->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const QColor ground = label->backgroundColor();
    const QRect inside = label->rect().translated(label->inkOutsets().left(), label->inkOutsets().top());
    const QRgb groundPixel = ground.isValid() ? qPremultiply(ground.rgba()) : 0;
    const auto differs = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) > 8 || qAbs(qGreen(a) - qGreen(b)) > 8 || qAbs(qBlue(a) - qBlue(b)) > 8
            || qAbs(qAlpha(a) - qAlpha(b)) > 8;
    };
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!differs(row[x], inside.contains(x, y) ? groundPixel : 0))
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    const QRectF painted(left, top, right - left + 1, bottom - top + 1);
    if (glyphs.left() >= painted.left() - kGlyphSlack && glyphs.right() <= painted.right() + kGlyphSlack
        && glyphs.top() >= painted.top() - kGlyphSlack && glyphs.bottom() <= painted.bottom() + kGlyphSlack)
        return {};
    const QPoint corner(label->inkOutsets().left(), label->inkOutsets().top());
    return QStringLiteral("pixels of \"%1\" in %2: painted in %3,%4 %5x%6 of its bounds, its glyphs reach %7,%8 %9x%10")
        .arg(label->text(), where(label))
        .arg(painted.x() - corner.x()).arg(painted.y() - corner.y()).arg(painted.width()).arg(painted.height())
        .arg(glyphs.x() - corner.x(), 0, 'f', 1).arg(glyphs.y() - corner.y(), 0, 'f', 1)
        .arg(glyphs.width(), 0, 'f', 1).arg(glyphs.height(), 0, 'f', 1);
}

// A view's own drawing (background, paint(), paint handler, border) read as it is made:
// every run of text with where it stands and the clip it is drawn under. The view draws
// into a device that paints nothing, with no clip of its own, so a clip at a text is one
// the drawing set: QPainter::drawText's cut at its rectangle or the view's setClipRect.
struct DrawnText {
    QString text;
    QFont font;
    QPointF baseline; // the run's start on its baseline
    std::optional<QRectF> clip;
    QTransform toBounds; // from the coordinates above to the view's bounds
};

class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QWidget *like)
        : _like(like)
    {
    }
    ~TextRecorder() override = default;
    QPaintEngine *paintEngine() const override { return &_engine; }
    [[nodiscard]] const QList<DrawnText> &texts() const { return _engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1 << 16;
        case PdmWidthMM:
        case PdmHeightMM:
            return (1 << 16) * 254 / 960;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return _like->logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return _like->logicalDpiY();
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawRects(const QRectF *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // Positions and the clip come in the painter's coordinates: the view's bounds as
            // moved by its drawing's own transform.
            const QPainter *painter = this->painter();
            DrawnText text{item.text(), item.font(), p, std::nullopt, painter->transform()};
            if (painter->hasClipping())
                text.clip = painter->clipBoundingRect();
            texts.append(text);
        }
        Type type() const override { return QPaintEngine::User; }

        QList<DrawnText> texts;
    };

    QWidget *_like;
    mutable Engine _engine;
};

inline QList<DrawnText> textDrawnBy(ui::View *view)
{
    TextRecorder recorder(view);
    QPainter painter(&recorder);
    ui::ViewTestAccess::paintOwnDrawing(*view, painter);
    painter.end();
    return recorder.texts();
}

// The glyphs of `text` a view's own drawing cuts above or below where the phone shows
// them: a failure's text, empty when none is cut.
inline QString ownTextCut(ui::View *view, const DrawnText &text, const QRectF &bounds)
{
    if (!text.clip || text.text.trimmed().isEmpty())
        return {};
    qreal ascent = 0;
    const QRectF glyphs = shapedGlyphs(text.text, text.font, &ascent);
    if (glyphs.isEmpty())
        return {};
    const QRectF ink = text.toBounds.mapRect(glyphs.translated(text.baseline.x(), text.baseline.y() - ascent));
    const QRectF clip = text.toBounds.mapRect(*text.clip);
    // What the clip takes off above and below, where the phone would show it.
    const QRectF above(ink.left(), ink.top(), ink.width(), qMax<qreal>(0, clip.top() - ink.top()));
    const QRectF below(ink.left(), qMax(clip.bottom(), ink.top()), ink.width(),
                       qMax<qreal>(0, ink.bottom() - clip.bottom()));
    const QRectF shown = phoneArea(view, clipsAsThePhoneDoes(view));
    const auto lost = [&](const QRectF &part) {
        return part.height() > 0 ? (part.translated(bounds.topLeft()) & shown).height() : 0;
    };
    if (lost(above) <= kGlyphSlack && lost(below) <= kGlyphSlack)
        return {};
    return QStringLiteral("text \"%1\" drawn by %2: its glyphs reach %3 to %4, cut at %5 to %6")
        .arg(text.text, where(view))
        .arg(ink.top(), 0, 'f', 1).arg(ink.bottom(), 0, 'f', 1)
        .arg(clip.top(), 0, 'f', 1).arg(clip.bottom(), 0, 'f', 1);
}

} // namespace framecuts

// Every fault of the kinds above in `window`, one line each.
inline QStringList framesCutWhatThePhoneShows(QWidget *window)
{
    using namespace framecuts;
    QStringList out;
    const auto add = [&](const QString &line) {
        if (!line.isEmpty())
            out.append(line);
    };
    const auto glyphs = [&](QWidget *owner, const QString &text, const QFont &font) {
        if (const int missing = missingGlyphs(text, font))
            add(QStringLiteral("\"%1\" in %2: %3 character(s) without a glyph").arg(text, where(owner)).arg(missing));
    };
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        auto *view = qobject_cast<ui::View *>(widget);
        if (!view || !shownWhole(view))
            continue;
        const QRectF bounds = boundsInWindow(view);
        if (auto *label = qobject_cast<ui::Label *>(view); label && !label->text().trimmed().isEmpty()
            && !(label->textAlignment() & Qt::AlignJustify)) {
            const QStringList lines = ui::ViewTestAccess::displayedLines(*label);
            qreal lineHeight = 0;
            const QList<PaintedLine> painted = paintedLines(*label, &lineHeight);
            const QFont font = ui::ViewTestAccess::displayedFont(*label);
            qreal widest = 0;
            for (const PaintedLine &line : painted)
                widest = qMax(widest, widthOf(line));
            const qreal spacing = label->lineHeight() > 0 ? label->lineHeight() : QFontMetricsF(font).lineSpacing();
            const QRectF ink = lineInk(bounds, widest, lineHeight, spacing, int(painted.size()), label->textAlignment());
            add(cutText(label, ink, clipsAsThePhoneDoes(label),
                        QStringLiteral("label \"%1\"").arg(lines.join(QStringLiteral(" / ")))));
            for (const PaintedLine &line : painted) {
                for (const ui::TextRun &run : line)
                    glyphs(label, run.text, run.font);
            }
            if (label->numberOfLines() == 1
                && elidedThoughItFits(label->text(), lines.value(0),
                                      ui::textRuns(label->text(), label->font(), label->textColor(), label->textRanges()),
                                      label->width(), label->adjustsFontSizeToFitWidth(), label->minimumScaleFactor()))
                add(QStringLiteral("label \"%1\" in %2 drawn \"%3\": it fits at its smallest size")
                        .arg(label->text(), where(label), lines.value(0)));
            add(pixelsCut(label));
        }
        for (const ui::DrawnLabel *drawn : ui::ViewTestAccess::drawnLabels(*view)) {
            const QString shown = ui::ViewTestAccess::displayedText(*drawn);
            if (shown.trimmed().isEmpty())
                continue;
            const QFont font = ui::ViewTestAccess::displayedFont(*drawn);
            const QRectF area = drawn->frame().translated(bounds.topLeft());
            add(cutText(view, lineInk(area, shown, font, drawn->textAlignment()), false,
                        QStringLiteral("drawn label \"%1\"").arg(shown)));
            glyphs(view, shown, font);
            if (elidedThoughItFits(drawn->text(), shown, drawn->font(), drawn->frame().width(),
                                   drawn->adjustsFontSizeToFitWidth(), drawn->minimumScaleFactor()))
                add(QStringLiteral("drawn label \"%1\" in %2 drawn \"%3\": it fits at its smallest size")
                        .arg(drawn->text(), where(view), shown));
        }
        if (auto *button = qobject_cast<ui::Button *>(view)) {
            if (!button->currentImage().isNull())
                add(cutText(button, button->imageRect().translated(bounds.topLeft()), clipsAsThePhoneDoes(button),
                            QStringLiteral("button image")));
            const QString title = button->currentTitle();
            if (!title.trimmed().isEmpty()) {
                add(cutText(button, button->titleRect().translated(bounds.topLeft()), clipsAsThePhoneDoes(button),
                            QStringLiteral("button title \"%1\"").arg(title)));
                glyphs(button, title, button->titleFont());
            }
        }
        // Text the view draws itself, cut above or below by its drawing (a label's own clip
        // cuts only what does not fit its frame, which the checks above read).
        if (!qobject_cast<ui::Label *>(view)) {
            for (const DrawnText &text : textDrawnBy(view))
                add(ownTextCut(view, text, bounds));
        }
        // A view that paints its own ground (a bar, a card) cut by an ancestor that does not clip.
        const bool ground = (view->backgroundColor().isValid() && view->backgroundColor().alpha() > 0)
            || (view->borderWidth() > 0 && view->borderColor().isValid());
        if (ground && view->parentWidget()) {
            const QRectF shown = bounds & phoneArea(view, false);
            if (!shown.isEmpty() && !paintableArea(view->parentWidget()).adjusted(-kEdge, -kEdge, kEdge, kEdge).contains(shown))
                add(QStringLiteral("the ground of %1 cut by a view that does not clip").arg(where(view)));
        }
    }
    out.removeDuplicates();
    return out;
}

} // namespace qmtest
