#include "Platform/UI/Label.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/PixelRect.h"
#include "Platform/UI/Style.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ui {

namespace {

constexpr qreal kUnbounded = 1e6;

struct Line {
    QString text;
    qreal width = 0;
    int start = 0; // where the line starts in the text, for its style runs
    // The line shaped once, when a single line is measured or else at its first paint:
    // later paints draw the same glyphs.
    mutable std::shared_ptr<QTextLayout> glyphs;
};

struct TextBlock {
    QList<Line> lines;
    QFont font; // the lines' font: the label's own, or a size of it that fits the width
    // A one-line text with styled ranges: its runs as painted, fitted as the font is, the
    // last ending in the truncation mark when cut. Empty for plain text.
    QList<TextRun> runs;
    qreal lineHeight = 0;
    qreal lineSpacing = 0;
    [[nodiscard]] qreal height() const
    {
        return lines.isEmpty() ? 0 : lineHeight + (lines.size() - 1) * lineSpacing;
    }
    [[nodiscard]] qreal width() const
    {
        qreal w = 0;
        for (const auto &line : lines)
            w = qMax(w, line.width);
        return w;
    }
};

Qt::TextElideMode elideModeFor(Label::LineBreakMode mode)
{
    switch (mode) {
    case Label::LineBreakMode::TruncateHead:
        return Qt::ElideLeft;
    case Label::LineBreakMode::TruncateMiddle:
        return Qt::ElideMiddle;
    case Label::LineBreakMode::TruncateTail:
        return Qt::ElideRight;
    default:
        return Qt::ElideNone;
    }
}

// One line of text shaped as QPainter::drawText shapes it: no wrapping, in `direction`.
std::shared_ptr<QTextLayout> shapeLine(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    auto layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(direction);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine first = layout->createLine();
    if (first.isValid()) {
        first.setLineWidth(0x01000000);
        first.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

struct ShapedKey {
    QString text;
    QFont font;
    Qt::LayoutDirection direction;
    bool operator==(const ShapedKey &) const = default;
};

size_t qHash(const ShapedKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, int(key.direction));
}

// Short texts are kept shaped: a read-out that goes back and forth over the same values
// (a crosshair sweeping a chart) shapes each value once. One store per thread, as texts
// may be measured off the main thread; emptied when full.
constexpr qsizetype kKeptShapeLength = 40;
constexpr qsizetype kKeptShapes = 256;

std::shared_ptr<QTextLayout> shapedLine(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    if (text.size() > kKeptShapeLength)
        return shapeLine(text, font, direction);
    thread_local QHash<ShapedKey, std::shared_ptr<QTextLayout>> kept;
    ShapedKey key{text, font, direction};
    if (const auto found = kept.constFind(key); found != kept.cend())
        return found.value();
    if (kept.size() >= kKeptShapes)
        kept.clear();
    auto layout = shapeLine(text, font, direction);
    kept.insert(std::move(key), layout);
    return layout;
}

const QChar kTruncationMark(0x2026);

// The characters a text breaks its lines at, as the phone's labels do: a line feed, a
// carriage return ("\r\n" is one break) and the line and paragraph separators.
bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Where the text's first line ends: at its first line break, or at its end.
qsizetype firstLineEnd(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineBreak(text.at(i)))
            return i;
    }
    return text.size();
}

// Whether anything but line breaks comes at or after `from`: a break that only ends the
// text hides nothing.
bool textFollows(const QString &text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (!isLineBreak(text.at(i)))
            return true;
    }
    return false;
}

struct Paragraph {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The text between its line breaks; a break that ends the text starts no empty paragraph.
QList<Paragraph> paragraphsOf(const QString &text)
{
    QList<Paragraph> paragraphs;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text.at(i)))
            continue;
        paragraphs.append({start, i - start});
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size() || paragraphs.isEmpty())
        paragraphs.append({start, text.size() - start});
    return paragraphs;
}

// `text` ending in the truncation mark, cut as far as the mark needs to fit `width`: what
// the last line shown says when the text goes on below it.
QString withMarkAtEnd(QString text, const QFontMetricsF &metrics, qreal width)
{
    while (!text.isEmpty() && metrics.horizontalAdvance(text + kTruncationMark) > width)
        text.chop(text.size() > 1 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1);
    return text + kTruncationMark;
}

qreal sizeOf(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

QFont resized(QFont font, qreal size)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, int(size)));
    else
        font.setPointSizeF(qMax<qreal>(1, size));
    return font;
}

qreal advanceOf(const QString &line, const QFont &font)
{
    const std::shared_ptr<QTextLayout> glyphs = shapedLine(line, font, Qt::LeftToRight);
    return glyphs->lineCount() > 0 ? glyphs->lineAt(0).horizontalAdvance() : 0;
}

// The size of `font` that draws `line` within `width`: the largest in whole steps below
// the font's own that fits, and the smallest allowed when none does. Glyphs do not
// scale exactly with the size (hinting), so the size from the ratio of the widths is
// only the first one tried.
QFont fittedFont(const QString &line, const QFont &font, qreal width, qreal natural, qreal minimumScale)
{
    const qreal own = sizeOf(font);
    const qreal smallest = std::ceil(own * minimumScale);
    if (own - 1 < smallest)
        return font;
    qreal size = std::clamp(std::floor(own * width / natural), smallest, own - 1);
    while (size > smallest && advanceOf(line, resized(font, size)) > width)
        size -= 1;
    // The ratio may undershoot: a size or two larger may fit too.
    while (size + 1 < own && advanceOf(line, resized(font, size + 1)) <= width)
        size += 1;
    return resized(font, size);
}

// The one text layout: the same routine measures and paints, so a label sized with
// sizeThatFits shows exactly the lines it was measured with. The text breaks its lines at
// its line breaks, then wraps each paragraph to the width; one line shows the first line
// only. The last line allowed, when text follows it, is cut with the mark in a truncating
// mode. With `minimumScale`, a one-line text is fitted to the width by its font's size
// first, down to that share of it.
TextBlock layoutText(const QString &text, const QFont &givenFont, qreal width, int maxLines,
                     Label::LineBreakMode mode, qreal fixedLineHeight = 0,
                     std::optional<qreal> minimumScale = std::nullopt)
{
    const bool singleLine = maxLines == 1;
    const qsizetype firstEnd = singleLine ? firstLineEnd(text) : text.size();
    // The one line a one-line text shows: its first.
    const QString first = firstEnd < text.size() ? text.left(firstEnd) : text;
    QFont font = givenFont;
    if (minimumScale && singleLine && width > 0 && !first.isEmpty()) {
        const qreal natural = advanceOf(first, font);
        if (natural > width)
            font = fittedFont(first, font, width, natural, *minimumScale);
    }
    const QFontMetricsF metrics(font);
    TextBlock block;
    block.font = font;
    block.lineHeight = fixedLineHeight > 0 ? fixedLineHeight : metrics.height();
    block.lineSpacing = fixedLineHeight > 0 ? fixedLineHeight : metrics.lineSpacing();
    if (text.isEmpty())
        return block;
    if (width <= 0)
        width = kUnbounded;
    const auto elide = elideModeFor(mode);

    if (singleLine) {
        // The glyphs shaped to measure the line are the ones its paint draws: a read-out
        // whose text changes on every move is shaped once, not twice.
        std::shared_ptr<QTextLayout> glyphs = shapedLine(first, font, Qt::LeftToRight);
        const qreal natural = glyphs->lineCount() > 0 ? glyphs->lineAt(0).horizontalAdvance() : 0;
        if (natural > width && elide != Qt::ElideNone) {
            const QString shown = metrics.elidedText(first, elide, width);
            block.lines.append({shown, qMin(natural, metrics.horizontalAdvance(shown))});
        } else if (elide != Qt::ElideNone && firstEnd < text.size() && textFollows(text, firstEnd)) {
            const QString shown = withMarkAtEnd(first, metrics, width);
            block.lines.append({shown, metrics.horizontalAdvance(shown)});
        } else {
            block.lines.append({first, natural, 0, std::move(glyphs)});
        }
        return block;
    }

    QTextOption option;
    option.setWrapMode(mode == Label::LineBreakMode::CharWrap ? QTextOption::WrapAnywhere
                                                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
    const auto lastAllowed = [&] { return maxLines > 0 && block.lines.size() == maxLines - 1; };
    // The last line allowed, from `rest` (the rest of its paragraph) and the line's own text:
    // cut with the mark when more text follows, in a truncating mode.
    const auto appendLastLine = [&](const QString &rest, const QString &lineText, qsizetype start, bool textAfter) {
        QString shown = lineText;
        if (elide != Qt::ElideNone) {
            shown = metrics.elidedText(rest, elide, width);
            if (shown == rest && textAfter)
                shown = withMarkAtEnd(rest, metrics, width);
        }
        block.lines.append({shown, metrics.horizontalAdvance(shown), int(start)});
    };
    for (const Paragraph &paragraph : paragraphsOf(text)) {
        // Every line allowed is taken, and only breaks follow (else the last was cut).
        if (maxLines > 0 && block.lines.size() >= maxLines)
            break;
        const QString paragraphText = text.mid(paragraph.start, paragraph.length);
        const bool textAfter = textFollows(text, paragraph.start + paragraph.length);
        if (paragraphText.isEmpty()) {
            // An empty line between two breaks.
            if (lastAllowed() && textAfter) {
                appendLastLine(QString(), QString(), paragraph.start, true);
                break;
            }
            block.lines.append({QString(), 0, int(paragraph.start)});
            continue;
        }
        QTextLayout layout(paragraphText, font);
        layout.setTextOption(option);
        layout.beginLayout();
        bool full = false;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            const qsizetype lineStart = line.textStart();
            const QString lineText = paragraphText.mid(lineStart, line.textLength());
            const bool moreInParagraph = lineStart + line.textLength() < paragraphText.size();
            if (lastAllowed() && (moreInParagraph || textAfter)) {
                appendLastLine(paragraphText.mid(lineStart), lineText, paragraph.start + lineStart, textAfter);
                full = true;
                break;
            }
            block.lines.append({lineText, line.naturalTextWidth(), int(paragraph.start + lineStart)});
        }
        layout.endLayout();
        if (full)
            break;
    }
    return block;
}

qreal widthOfRuns(const QList<TextRun> &runs)
{
    qreal width = 0;
    for (const TextRun &run : runs)
        width += advanceOf(run.text, run.font);
    return width;
}

// The runs with every font at `size` points of the base font's `own`: the ranges keep their
// sizes in proportion to the text's.
QList<TextRun> scaledRuns(QList<TextRun> runs, qreal own, qreal size)
{
    if (size == own)
        return runs;
    for (TextRun &run : runs)
        run.font = resized(run.font, std::round(sizeOf(run.font) * size / own));
    return runs;
}

// The runs cut at their end to fit `width` with the truncation mark, which takes the font
// and colour of the text it follows.
QList<TextRun> truncatedRuns(QList<TextRun> runs, qreal width)
{
    const QString mark(QChar(0x2026));
    qreal before = widthOfRuns(runs);
    while (!runs.isEmpty()) {
        TextRun &last = runs.last();
        before -= advanceOf(last.text, last.font);
        QString text = last.text;
        while (!text.isEmpty()) {
            if (before + advanceOf(text + mark, last.font) <= width) {
                last.text = text + mark;
                return runs;
            }
            text.chop(text.size() > 1 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1);
        }
        if (runs.size() == 1) {
            last.text = mark;
            return runs;
        }
        runs.removeLast();
    }
    return runs;
}

// One line of runs, laid out as a one-line label lays out its text: with `minimumScale`,
// every font shrinks by the same whole steps of the base font's size until the line fits,
// down to that share; a line that does not fit even then is cut at its end with the mark,
// in any truncating mode.
TextBlock layoutRuns(const QString &text, const QFont &font, const QColor &color, const QList<TextRange> &ranges,
                     qreal width, Label::LineBreakMode mode, qreal fixedLineHeight, std::optional<qreal> minimumScale)
{
    // One line shows the text's first line, cut with the mark when more follows.
    const qsizetype firstEnd = firstLineEnd(text);
    const QString flat = firstEnd < text.size() ? text.left(firstEnd) : text;
    const bool textAfter = firstEnd < text.size() && textFollows(text, firstEnd);
    const QList<TextRun> natural = textRuns(flat, font, color, ranges);
    QList<TextRun> runs = natural;
    qreal size = sizeOf(font);
    if (width <= 0)
        width = kUnbounded;
    if (minimumScale && widthOfRuns(runs) > width) {
        const qreal own = sizeOf(font);
        const qreal smallest = std::ceil(own * *minimumScale);
        while (size - 1 >= smallest && widthOfRuns(runs) > width) {
            size -= 1;
            runs = scaledRuns(natural, own, size);
        }
    }
    // Runs that fit take the mark after their last character.
    if ((textAfter || widthOfRuns(runs) > width) && elideModeFor(mode) != Qt::ElideNone)
        runs = truncatedRuns(runs, width);
    TextBlock block;
    block.font = resized(font, size);
    qreal ascent = 0;
    qreal descent = 0;
    QString shown;
    for (const TextRun &run : std::as_const(runs)) {
        const QFontMetricsF metrics(run.font);
        ascent = qMax(ascent, metrics.ascent());
        descent = qMax(descent, metrics.descent());
        shown += run.text;
    }
    block.lineHeight = fixedLineHeight > 0 ? fixedLineHeight : ascent + descent;
    block.lineSpacing = block.lineHeight;
    block.runs = runs;
    if (!flat.isEmpty())
        block.lines.append({shown, widthOfRuns(runs)});
    return block;
}

// The runs of one line of a wrapped text with ranges: the ranges moved to the line's start.
QList<TextRun> runsOfLine(const Line &line, const QFont &font, const QColor &color, const QList<TextRange> &ranges)
{
    QList<TextRange> shifted;
    for (TextRange range : ranges) {
        range.start -= line.start;
        shifted.append(range);
    }
    return textRuns(line.text, font, color, shifted);
}

constexpr qsizetype kKeptLayouts = 3;

// Draws the line where QPainter::drawText would put it in `lineRect` (one line, centred
// vertically, aligned across), from glyphs shaped at its first paint: the layout is made
// and placed as drawText makes it, so the pixels are the same.
void drawLine(QPainter &painter, const QRectF &lineRect, const Line &line, Qt::Alignment alignment)
{
    if (!line.glyphs || line.glyphs->font() != painter.font()
        || line.glyphs->textOption().textDirection() != painter.layoutDirection())
        line.glyphs = shapedLine(line.text, painter.font(), painter.layoutDirection());
    if (line.glyphs->lineCount() == 0)
        return;
    const QTextLine shaped = line.glyphs->lineAt(0);
    const qreal height = shaped.ascent() + shaped.descent();
    // Where a run of this width starts in the line's rectangle.
    const auto alignedX = [&](qreal runWidth) -> qreal {
        if (alignment & Qt::AlignRight)
            return lineRect.width() - runWidth;
        if (alignment & Qt::AlignHCenter)
            return (lineRect.width() - runWidth) / 2;
        return 0;
    };
    const qreal x = alignedX(shaped.horizontalAdvance());
    const qreal y = (lineRect.height() - height) / 2;
    // Like drawText, a line wider than its rectangle is cut at the rectangle's sides; one taller
    // than it (glyphs of a fallback font with a larger ascent and descent than the label's
    // font) is drawn whole, as ui::drawText draws it.
    const qreal width = shaped.naturalTextWidth();
    const qreal boundsX = alignedX(width);
    const bool cut = boundsX < 0 || boundsX + width > lineRect.width();
    if (cut) {
        painter.save();
        painter.setClipRect(lineRect.adjusted(0, qMin<qreal>(0, y) - height, 0, height), Qt::IntersectClip);
    }
    shaped.draw(&painter, QPointF(lineRect.x() + x, lineRect.y() + y));
    if (cut)
        painter.restore();
}

// Where a block's glyphs reach when painted in `area` (its own coordinates): the lines
// centred vertically, each glyph up to a line height past its advances; no further than
// `reach` past the area, where the painting is cut.
QRect inkOf(const TextBlock &block, const QRect &area, Qt::Alignment alignment, const QMargins &reach = {})
{
    const qreal overhang = block.lineHeight;
    qreal y = (area.height() - block.height()) / 2;
    QRectF ink;
    for (const Line &line : block.lines) {
        qreal left = 0;
        if (alignment & Qt::AlignRight)
            left = area.width() - line.width;
        else if (alignment & Qt::AlignHCenter)
            left = (area.width() - line.width) / 2;
        ink |= QRectF(left - overhang, y - overhang, line.width + 2 * overhang, block.lineHeight + 2 * overhang);
        y += block.lineSpacing;
    }
    return ink.toAlignedRect() & area.marginsAdded(reach);
}

// How far one line of `lineHeight` reaches past a frame `height` high, centred on it.
QMarginsF lineOverhang(qreal lineHeight, qreal height)
{
    const qreal excess = (lineHeight - height) / 2;
    return excess > 0 ? QMarginsF(0, excess, 0, excess) : QMarginsF();
}

} // namespace

struct Label::Layout {
    qreal width = 0;
    int maxLines = 0;
    TextBlock block;
};

const Label::Layout &Label::layoutFor(qreal width, int maxLines) const
{
    if (width <= 0)
        width = kUnbounded;
    if (maxLines < 0)
        maxLines = _numberOfLines;
    for (qsizetype i = 0; i < _layouts.size(); ++i) {
        if (_layouts.at(i)->width == width && _layouts.at(i)->maxLines == maxLines) {
            if (i > 0)
                _layouts.move(i, 0);
            return *_layouts.constFirst();
        }
    }
    auto layout = std::make_shared<Layout>();
    layout->width = width;
    layout->maxLines = maxLines;
    layout->block = maxLines == 1 && !_textRanges.isEmpty()
        ? layoutRuns(_text, _font, _textColor, _textRanges, width, _lineBreakMode, _lineHeight, fitScale())
        : layoutText(_text, _font, width, maxLines, _lineBreakMode, _lineHeight, fitScale());
    _layouts.prepend(std::move(layout));
    if (_layouts.size() > kKeptLayouts)
        _layouts.removeLast();
    return *_layouts.constFirst();
}

void Label::dropLayouts()
{
    _layouts.clear();
}

Label::Label(QWidget *parent)
    : View(parent)
    , _font(Font::systemFontOfSize(style::kLabelFontSize))
{
    setUserInteractionEnabled(false);
}

Label::Label(const QString &text, QWidget *parent)
    : Label(parent)
{
    _text = text;
}

void Label::setText(const QString &text)
{
    if (_text == text && _textRanges.isEmpty())
        return;
    // Only the pixels the old and the new text can reach are painted again: a read-out
    // whose number changes repaints its glyphs, not the whole width of its label.
    const std::optional<QRect> before = _textRanges.isEmpty() ? inkRect() : std::nullopt;
    const bool wasEmpty = _text.isEmpty();
    _text = text;
    _textRanges.clear();
    dropLayouts();
    if (wasEmpty != _text.isEmpty() || _numberOfLines != 1)
        setNeedsInkUpdate();
    const std::optional<QRect> after = before ? inkRect() : std::nullopt;
    if (before && after)
        setNeedsDisplayInRect(before->united(*after));
    else
        setNeedsDisplay();
}

std::optional<QRect> Label::inkRect() const
{
    // A label not on screen paints nothing now; its next paint draws it whole.
    if (!isVisible() || (_alignment & Qt::AlignJustify))
        return std::nullopt;
    const TextBlock &block = layoutFor(width(), linesThatFit(height())).block;
    return inkOf(block, rect(), _alignment, QMargins(0, inkOutsets().top(), 0, inkOutsets().bottom()));
}

QMarginsF Label::inkOverhang() const
{
    // A line taller than the label is drawn whole, centred on it, as on the phone; a text
    // of more lines than fit is cut at the frame.
    if (_text.isEmpty())
        return {};
    if (_numberOfLines == 1 && _textRanges.isEmpty())
        return lineOverhang(_lineHeight > 0 ? _lineHeight : QFontMetricsF(_font).height(), height());
    const TextBlock &block = layoutFor(width(), linesThatFit(height())).block;
    return block.lines.size() == 1 ? lineOverhang(block.lineHeight, height()) : QMarginsF();
}

void Label::setText(const QString &text, const QList<TextRange> &ranges)
{
    _text = text;
    _textRanges = ranges;
    dropLayouts();
    setNeedsInkUpdate();
    setNeedsDisplay();
}

void Label::setFont(const QFont &font)
{
    // Cells and tiles set their font and colour on every update: only a change repaints.
    if (_font == font)
        return;
    _font = font;
    dropLayouts();
    setNeedsInkUpdate();
    setNeedsDisplay();
}

void Label::setTextColor(const QColor &color)
{
    if (_textColor == color)
        return;
    _textColor = color;
    // The runs of a text with ranges carry their colours.
    if (!_textRanges.isEmpty())
        dropLayouts();
    setNeedsDisplay();
}

void Label::setTextAlignment(Qt::Alignment alignment)
{
    if (_alignment == (alignment & Qt::AlignHorizontal_Mask))
        return;
    _alignment = alignment & Qt::AlignHorizontal_Mask;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    if (_numberOfLines == qMax(0, lines))
        return;
    _numberOfLines = qMax(0, lines);
    dropLayouts();
    setNeedsInkUpdate();
    setNeedsDisplay();
}

void Label::setLineHeight(qreal height)
{
    _lineHeight = qMax<qreal>(0, height);
    dropLayouts();
    setNeedsInkUpdate();
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    if (_adjustsFontSizeToFitWidth == adjusts)
        return;
    _adjustsFontSizeToFitWidth = adjusts;
    dropLayouts();
    setNeedsDisplay();
}

void Label::setMinimumScaleFactor(qreal factor)
{
    factor = std::clamp<qreal>(factor, 0, 1);
    if (_minimumScaleFactor == factor)
        return;
    _minimumScaleFactor = factor;
    dropLayouts();
    setNeedsDisplay();
}

std::optional<qreal> Label::fitScale() const
{
    return _adjustsFontSizeToFitWidth ? std::optional(_minimumScaleFactor) : std::nullopt;
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    _lineBreakMode = mode;
    dropLayouts();
    setNeedsDisplay();
}

QSizeF Label::sizeThatFits(const QSizeF &size) const
{
    if (!_textRanges.isEmpty() && _numberOfLines == 1) {
        // Measured as paint draws it: each run in its own font, the first line with its mark.
        const TextBlock block = layoutRuns(_text, _font, _textColor, _textRanges, 0, _lineBreakMode, 0, std::nullopt);
        const QSizeF runs = sizeOfTextRuns(block.runs);
        return {std::ceil(runs.width()), std::ceil(runs.height())};
    }
    const TextBlock &block = layoutFor(size.width()).block;
    return {std::ceil(block.width()), std::ceil(block.height())};
}

qreal Label::widthOfText(const QString &text, const QFont &font)
{
    // A text without breaks is one line, measured from its kept shape.
    const int lines = firstLineEnd(text) < text.size() ? 0 : 1;
    return layoutText(text, font, 0, lines, LineBreakMode::Clip).width();
}

qreal Label::heightOfText(const QString &text, const QFont &font, qreal width, int numberOfLines)
{
    return layoutText(text, font, width, numberOfLines, LineBreakMode::WordWrap).height();
}

int Label::linesThatFit(qreal height) const
{
    // Text of any length, cut with its truncation mark on the last line that fits.
    const bool truncates = _lineBreakMode == LineBreakMode::TruncateTail || _lineBreakMode == LineBreakMode::TruncateHead
        || _lineBreakMode == LineBreakMode::TruncateMiddle;
    if (_numberOfLines != 0 || !truncates || _lineHeight <= 0)
        return _numberOfLines;
    return qMax(1, int(std::floor((height + 0.5) / _lineHeight)));
}

QStringList Label::displayedLines() const
{
    QStringList lines;
    for (const Line &line : layoutFor(width(), linesThatFit(height())).block.lines)
        lines.append(line.text);
    return lines;
}

QFont Label::displayedFont() const
{
    return layoutFor(width(), linesThatFit(height())).block.font;
}

QList<QList<TextRun>> Label::displayedRuns() const
{
    if (_textRanges.isEmpty())
        return {};
    const TextBlock &block = layoutFor(width(), linesThatFit(height())).block;
    if (!block.runs.isEmpty())
        return {block.runs};
    QList<QList<TextRun>> lines;
    for (const Line &line : block.lines)
        lines.append(runsOfLine(line, _font, _textColor, _textRanges));
    return lines;
}

void Label::paint(QPainter &painter)
{
    const QRectF area = QRectF(rect());
    const TextBlock &block = layoutFor(area.width(), linesThatFit(area.height())).block;
    if (block.lines.isEmpty())
        return;
    painter.setFont(block.font);
    painter.setPen(_textColor);
    // Cut across at the frame; a line taller than the frame shows whole.
    painter.setClipRect(area.adjusted(0, -inkOutsets().top(), 0, inkOutsets().bottom()));
    // The part of the window being painted: a repaint of a strip beside the text (a
    // line moving across the label) draws no glyphs that would all be clipped away.
    const QPaintEngine *engine = painter.paintEngine();
    const QRect painted = engine ? engine->systemClip().boundingRect() : QRect();
    const qreal overhang = block.lineHeight; // glyphs may reach past their advances
    qreal y = (area.height() - block.height()) / 2;
    for (const Line &line : block.lines) {
        const QRectF lineRect(0, y, area.width(), block.lineHeight);
        if (!block.runs.isEmpty()) {
            drawTextRuns(painter, lineRect, block.runs, _alignment);
        } else if (_textRanges.isEmpty()) {
            qreal left = 0;
            if (_alignment & Qt::AlignRight)
                left = area.width() - line.width;
            else if (_alignment & Qt::AlignHCenter)
                left = (area.width() - line.width) / 2;
            const QRectF ink(left - overhang, y - overhang, line.width + 2 * overhang, block.lineHeight + 2 * overhang);
            if (!painted.isEmpty() && !(_alignment & Qt::AlignJustify)
                && !painted.intersects(painter.deviceTransform().mapRect(ink).toAlignedRect())) {
                y += block.lineSpacing;
                continue;
            }
            drawLine(painter, lineRect, line, _alignment);
        } else {
            drawTextRuns(painter, lineRect, runsOfLine(line, _font, _textColor, _textRanges), _alignment);
        }
        y += block.lineSpacing;
    }
}

struct DrawnLabel::Layout {
    TextBlock block;
};

DrawnLabel::DrawnLabel(View *holder)
    : _holder(holder)
    , _font(Font::systemFontOfSize(style::kLabelFontSize))
{
    _holder->_drawnLabels.append(this);
}

DrawnLabel::~DrawnLabel()
{
    _holder->_drawnLabels.removeOne(this);
}

const DrawnLabel::Layout &DrawnLabel::layout() const
{
    if (!_layout) {
        _layout = std::make_unique<Layout>();
        _layout->block = _adjustsFontSizeToFitWidth
            ? layoutText(_text, _font, _rect.width(), 1, Label::LineBreakMode::TruncateTail, 0, _minimumScaleFactor)
            : layoutText(_text, _font, _rect.width(), 1, Label::LineBreakMode::TruncateTail);
    }
    return *_layout;
}

std::optional<QRect> DrawnLabel::inkRect() const
{
    // A holder not on screen paints nothing now; its next paint draws the label whole.
    if (!_holder->isVisible())
        return std::nullopt;
    const QMarginsF over = overhang();
    const QMargins reach(0, qCeil(over.top()), 0, qCeil(over.bottom()));
    return inkOf(layout().block, QRect(QPoint(), _rect.size()), _alignment, reach).translated(_rect.topLeft());
}

QMarginsF DrawnLabel::overhang() const
{
    if (_text.isEmpty() || _rect.isEmpty())
        return {};
    if (_fontHeight < 0)
        _fontHeight = QFontMetricsF(_font).height();
    return lineOverhang(_fontHeight, _rect.height());
}

QMarginsF DrawnLabel::reachPast(const QSize &bounds) const
{
    const QMarginsF over = overhang();
    if (over.isNull())
        return {};
    const QRectF ink = QRectF(_rect).marginsAdded(over);
    return {qMax<qreal>(0, -ink.left()), qMax<qreal>(0, -ink.top()), qMax<qreal>(0, ink.right() - bounds.width()),
            qMax<qreal>(0, ink.bottom() - bounds.height())};
}

template<typename Change>
void DrawnLabel::changing(Change &&change)
{
    const std::optional<QRect> before = inkRect();
    const bool wasEmpty = _text.isEmpty();
    const QFont font = _font;
    change();
    _layout.reset();
    if (font != _font)
        _fontHeight = -1;
    if (wasEmpty != _text.isEmpty() || font != _font)
        _holder->setNeedsInkUpdate();
    const std::optional<QRect> after = before ? inkRect() : std::nullopt;
    _holder->setNeedsDisplayInRect(before && after ? QRectF(before->united(*after)) : QRectF(_rect));
}

void DrawnLabel::setText(const QString &text)
{
    if (_text == text)
        return;
    changing([&] { _text = text; });
}

void DrawnLabel::setFont(const QFont &font)
{
    if (_font == font)
        return;
    changing([&] { _font = font; });
}

void DrawnLabel::setTextColor(const QColor &color)
{
    if (_textColor == color)
        return;
    _textColor = color;
    const std::optional<QRect> ink = inkRect();
    _holder->setNeedsDisplayInRect(QRectF(ink ? *ink : _rect));
}

void DrawnLabel::setTextAlignment(Qt::Alignment alignment)
{
    if (_alignment == (alignment & Qt::AlignHorizontal_Mask))
        return;
    changing([&] { _alignment = alignment & Qt::AlignHorizontal_Mask; });
}

void DrawnLabel::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    if (_adjustsFontSizeToFitWidth == adjusts)
        return;
    changing([&] { _adjustsFontSizeToFitWidth = adjusts; });
}

void DrawnLabel::setMinimumScaleFactor(qreal factor)
{
    factor = std::clamp<qreal>(factor, 0, 1);
    if (_minimumScaleFactor == factor)
        return;
    changing([&] { _minimumScaleFactor = factor; });
}

QString DrawnLabel::displayedText() const
{
    const TextBlock &block = layout().block;
    return block.lines.isEmpty() ? QString() : block.lines.constFirst().text;
}

QFont DrawnLabel::displayedFont() const
{
    return layout().block.font;
}

void DrawnLabel::setFrame(const QRectF &frame)
{
    _frame = frame;
    const QRect rect = pixelRect(frame);
    if (rect == _rect)
        return;
    const QRect before = _rect;
    if (rect.width() != _rect.width())
        _layout.reset();
    _rect = rect;
    _holder->setNeedsInkUpdate();
    const QMarginsF over = overhang();
    _holder->setNeedsDisplayInRect(QRectF(before.united(_rect)).marginsAdded(over));
}

void DrawnLabel::draw(QPainter &painter) const
{
    if (_rect.isEmpty())
        return;
    // The part of the holder being painted: a repaint beside the label draws nothing of it.
    const QPaintEngine *engine = painter.paintEngine();
    const QRect painted = engine ? engine->systemClip().boundingRect() : QRect();
    if (!painted.isEmpty() && !painted.intersects(painter.deviceTransform().mapRect(QRectF(_rect)).toAlignedRect()))
        return;
    const TextBlock &block = layout().block;
    if (block.lines.isEmpty())
        return;
    // As a Label paints itself: its own origin, antialiased, clipped to its rectangle.
    painter.save();
    painter.translate(_rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(block.font);
    painter.setPen(_textColor);
    const QRectF area(QPointF(), QSizeF(_rect.size()));
    // Cut across at the frame; a line taller than the frame shows whole, to the whole pixels
    // it reaches, as a label's widget grows to them.
    const QMarginsF over = overhang();
    painter.setClipRect(area.adjusted(0, -qCeil(over.top()), 0, qCeil(over.bottom())), Qt::IntersectClip);
    const qreal y = (area.height() - block.height()) / 2;
    drawLine(painter, QRectF(0, y, area.width(), block.lineHeight), block.lines.constFirst(), _alignment);
    painter.restore();
}

} // namespace ui
