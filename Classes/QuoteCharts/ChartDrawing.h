#pragma once

#include "Platform/UI/PixelRect.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>

class QPainter;

namespace quotecharts {

// What a chart draws, as plain numbers: each chart computes these from its rows and
// rectangle, and its paint pass only strokes them. Tests read them.

// A straight line; dashed with `dash` points on and off when dash > 0.
struct ChartSegment {
    QLineF line;
    QColor color;
    qreal width = 1;
    qreal dash = 0;
    bool operator==(const ChartSegment &) const = default;
};

struct ChartPolyline {
    QPolygonF points;
    QColor color;
    qreal width = 1;
    bool operator==(const ChartPolyline &) const = default;
};

// A stroked rectangle.
struct ChartFrame {
    QRectF rect;
    QColor color;
    qreal width = 1;
    bool operator==(const ChartFrame &) const = default;
};

// One candle: the body (filled or only outlined) and its two wicks.
struct ChartCandle {
    QRectF body;
    bool filled = false;
    QLineF upperWick;
    QLineF lowerWick;
    QColor color;
    bool operator==(const ChartCandle &) const = default;
};

// A rectangle's outline and the dashed grid lines across it.
struct ChartAxis {
    ChartFrame outline;
    QList<ChartSegment> lines;
    bool operator==(const ChartAxis &) const = default;
};

void paint(QPainter &painter, const ChartSegment &segment);
void paint(QPainter &painter, const QList<ChartSegment> &segments);
void paint(QPainter &painter, const ChartPolyline &polyline);
void paint(QPainter &painter, const ChartFrame &frame);
void paint(QPainter &painter, const ChartCandle &candle);
void paint(QPainter &painter, const ChartAxis &axis);
// Strokes only the part of a polyline (points in rising x) that reaches the painter's
// clip, from two points before it to two after: the pixels inside the clip are those of
// the whole line, at a cost that follows the clip's width.
void paintClipped(QPainter &painter, const ChartPolyline &polyline);
// Whether something drawn between x = left and x = right reaches the painter's clip
// (true without a clip).
[[nodiscard]] bool reachesClip(const QPainter &painter, qreal left, qreal right);

// The grid of a minute chart (intraday, five days): `rows` lines across the price area,
// every other one dashed from the first, and `columns` − 1 dashed lines down it to a point
// below its bottom; one dashed line across the middle of the volume area and the same
// columns down it. Each on a pixel's middle, in the border's colour and width.
[[nodiscard]] QList<ChartSegment> minuteGrid(const QRectF &price, const QRectF &volume, int rows, int columns);

// The charts stroke their one-point lines on pixels' middles with the UI layer's helper.
using ui::pixelCentre;

// The outline of a bar (a candle's body, a volume bar) in the slot from x to x + pitch:
// its sides half a point inside the slot, each on a pixel's middle; from y, `height` down.
[[nodiscard]] QRectF barOutline(qreal x, qreal pitch, qreal y, qreal height);

// Whether every coordinate is a finite number.
[[nodiscard]] bool isFinite(const QPointF &point);

} // namespace quotecharts
