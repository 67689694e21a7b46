/*
 * Builds and draws single-line styled text. textRuns walks the text one code unit at a time,
 * applies every range that covers each index, and merges neighbouring units with equal colour and
 * font into runs. sizeOfTextRuns and drawTextRuns both measure through extentOf, so the drawn runs
 * fill the same width and height that sizeOfTextRuns returns.
 */
#include "Platform/UI/TextRange.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ui {

TextRange TextRange::of(const QString &text, const QString &part)
{
    // An empty part, or one not found, gives an empty range. For "abcabc" and "bc", the range is
    // start 1, length 2.
    const qsizetype at = part.isEmpty() ? -1 : text.indexOf(part);
    return at < 0 ? TextRange{} : TextRange{int(at), int(part.size()), std::nullopt, std::nullopt};
}

QList<TextRun> textRuns(const QString &text, const QFont &font, const QColor &color, const QList<TextRange> &ranges)
{
    QList<TextRun> runs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QColor c = color;
        QFont f = font;
        // Ranges are applied in list order, so a later range overrides an earlier one. A range
        // with only a colour keeps the font an earlier range set.
        for (const TextRange &range : ranges) {
            if (i < range.start || i >= range.start + range.length)
                continue;
            if (range.color)
                c = *range.color;
            if (range.font)
                f = *range.font;
        }
        // For "hello" with a red range at 1 of length 2, the runs are "h", "el" in red, and "lo".
        if (!runs.isEmpty() && runs.last().color == c && runs.last().font == f)
            runs.last().text += text.at(i);
        else
            runs.append(TextRun{QString(text.at(i)), c, f});
    }
    return runs;
}

namespace {

struct RunsExtent {
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;
};

RunsExtent extentOf(const QList<TextRun> &runs)
{
    RunsExtent extent;
    for (const TextRun &run : runs) {
        const QFontMetricsF metrics(run.font);
        extent.width += metrics.horizontalAdvance(run.text);
        // The ascent and descent maxima may come from different runs' fonts.
        extent.ascent = std::max(extent.ascent, metrics.ascent());
        extent.descent = std::max(extent.descent, metrics.descent());
    }
    return extent;
}

} // namespace

QSizeF sizeOfTextRuns(const QList<TextRun> &runs)
{
    const RunsExtent extent = extentOf(runs);
    return {extent.width, extent.ascent + extent.descent};
}

void drawTextRuns(QPainter &painter, const QRectF &area, const QList<TextRun> &runs, Qt::Alignment alignment)
{
    const RunsExtent extent = extentOf(runs);
    const qreal width = extent.width;
    const qreal ascent = extent.ascent;
    const qreal descent = extent.descent;
    qreal x = area.left();
    // AlignHCenter is checked before AlignRight; any other alignment draws from the left edge.
    if (alignment & Qt::AlignHCenter)
        x += (area.width() - width) / 2;
    else if (alignment & Qt::AlignRight)
        x += area.width() - width;
    // The baseline centres the box of the tallest ascent plus descent. For an area at top 0 and 30
    // high, with ascent 12 and descent 4, the baseline is 7 + 12 = 19.
    const qreal baseline = area.top() + (area.height() - ascent - descent) / 2 + ascent;
    // save and restore keep the painter's font and pen as the caller left them.
    painter.save();
    for (const TextRun &run : runs) {
        painter.setFont(run.font);
        painter.setPen(run.color);
        painter.drawText(QPointF(x, baseline), run.text);
        x += QFontMetricsF(run.font).horizontalAdvance(run.text);
    }
    painter.restore();
}

} // namespace ui
