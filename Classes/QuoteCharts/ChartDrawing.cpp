/*
 * Strokes the chart's plain drawing records with a QPainter and builds the geometry the charts
 * share. Each paint overload sets a pen from the record's colour, width and dash before drawing.
 * The polyline and frame painters clear the brush so their shapes stay unfilled. paintClipped and
 * reachesClip let a chart skip work outside the area being repainted. minuteGrid, barOutline and
 * isFinite compute numbers that the charts later hand to these painters.
 */
#include "Classes/QuoteCharts/ChartDrawing.h"

#include "Classes/QuoteCharts/QuoteChartsStyle.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quotecharts {

namespace {

// Qt counts a dash pattern in units of the pen's width, so dividing turns `dash` points into that
// unit: dash 3 at width 1.5 gives {2, 2}. A zero width skips the pattern and so avoids a division
// by zero. Flat caps keep each dash exactly its length.
QPen penFor(const QColor &color, qreal width, qreal dash)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    if (dash > 0 && width > 0)
        pen.setDashPattern({dash / width, dash / width});
    return pen;
}

} // namespace

void paint(QPainter &painter, const ChartSegment &segment)
{
    painter.setPen(penFor(segment.color, segment.width, segment.dash));
    painter.drawLine(segment.line);
}

void paint(QPainter &painter, const QList<ChartSegment> &segments)
{
    for (const ChartSegment &segment : segments)
        paint(painter, segment);
}

void paint(QPainter &painter, const ChartPolyline &polyline)
{
    if (polyline.points.size() < 2)
        return;
    painter.setPen(penFor(polyline.color, polyline.width, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(polyline.points);
}

void paint(QPainter &painter, const ChartFrame &frame)
{
    painter.setPen(penFor(frame.color, frame.width, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.rect);
}

void paint(QPainter &painter, const ChartCandle &candle)
{
    painter.setPen(penFor(candle.color, 1, 0));
    painter.setBrush(candle.filled ? QBrush(candle.color) : QBrush(Qt::NoBrush));
    painter.drawRect(candle.body);
    painter.drawLine(candle.upperWick);
    painter.drawLine(candle.lowerWick);
    // The brush is reset so a filled candle does not fill whatever the caller paints next.
    painter.setBrush(Qt::NoBrush);
}

void paint(QPainter &painter, const ChartAxis &axis)
{
    paint(painter, axis.outline);
    paint(painter, axis.lines);
}

void paintClipped(QPainter &painter, const ChartPolyline &polyline)
{
    const qsizetype n = polyline.points.size();
    if (n < 2)
        return;
    if (!painter.hasClipping()) {
        paint(painter, polyline);
        return;
    }
    const QRectF clip = painter.clipBoundingRect();
    // The scan assumes points rise in x. For example, with x = 0..9 and a clip from 3 to 5, first
    // is 3 and last is 6. Widening gives 1 to 8, so 7 points are drawn and the segments crossing
    // the clip edges stay in the stroke.
    qsizetype first = 0;
    while (first < n && polyline.points.at(first).x() < clip.left())
        ++first;
    qsizetype last = first;
    while (last < n && polyline.points.at(last).x() <= clip.right())
        ++last;
    first = std::max<qsizetype>(0, first - 2);
    last = std::min<qsizetype>(n, last + 2);
    // Fewer than two points would make no segment, so nothing is drawn.
    if (last - first < 2)
        return;
    painter.setPen(penFor(polyline.color, polyline.width, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(polyline.points.constData() + first, int(last - first));
}

bool reachesClip(const QPainter &painter, qreal left, qreal right)
{
    QRectF clip;
    if (painter.hasClipping()) {
        clip = painter.clipBoundingRect();
    } else {
        // A widget's repaint limits the painter to the part being painted again.
        const QPaintEngine *engine = painter.paintEngine();
        // With no explicit clip, the engine's system clip (the repaint region, in device pixels)
        // is mapped back to the painter's coordinates. An absent engine or an empty region counts
        // as reaching.
        const QRegion painted = engine ? engine->systemClip() : QRegion();
        if (painted.isEmpty())
            return true;
        clip = painter.deviceTransform().inverted().mapRect(QRectF(painted.boundingRect()));
    }
    // Pens and antialiasing reach a point or two past the shape.
    return right + 2 >= clip.left() && left - 2 <= clip.right();
}

QRectF barOutline(qreal x, qreal pitch, qreal y, qreal height)
{
    // Each side sits half a point inside the slot before pixelCentre places it: for x = 10 and
    // pitch 6, the sides are at pixelCentre(10.5) and pixelCentre(15.5).
    const qreal left = pixelCentre(x + 0.5);
    return QRectF(left, y, pixelCentre(x + pitch - 0.5) - left, height);
}

bool isFinite(const QPointF &point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

QList<ChartSegment> minuteGrid(const QRectF &price, const QRectF &volume, int rows, int columns)
{
    using style::kBorder;
    using style::kBorderWidth;
    using style::kDash;
    QList<ChartSegment> grid;
    {
        const qreal x = price.x(), y = price.y(), w = price.width(), h = price.height();
        // Rows run from 1 to `rows`, so the last line falls on the price area's bottom edge and
        // none on its top. Odd rows are dashed, even rows are solid.
        for (int i = 1; i <= rows; ++i) {
            const qreal gy = pixelCentre(y + h * i / rows);
            grid.append(ChartSegment{QLineF(x, gy, x + w, gy), kBorder, kBorderWidth, i % 2 == 1 ? kDash : 0});
        }
        for (int j = 1; j < columns; ++j) {
            const qreal gx = pixelCentre(x + w * j / columns);
            // Vertical price lines run one point past the area's bottom.
            grid.append(ChartSegment{QLineF(gx, y, gx, y + h + 1), kBorder, kBorderWidth, kDash});
        }
    }
    const qreal x = volume.x(), y = volume.y(), w = volume.width(), h = volume.height();
    // The volume line sits one point below the pixel centre of the area's middle.
    const qreal gy = pixelCentre(y + h / 2) + 1;
    grid.append(ChartSegment{QLineF(x, gy, x + w, gy), kBorder, kBorderWidth, kDash});
    for (int j = 1; j < columns; ++j) {
        const qreal gx = pixelCentre(x + w * j / columns);
        grid.append(ChartSegment{QLineF(gx, y, gx, y + h), kBorder, kBorderWidth, kDash});
    }
    return grid;
}

} // namespace quotecharts
