#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>

class QPainter;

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
};

// A rectangle's outline and the dashed grid lines across it.
struct ChartAxis {
    ChartFrame outline;
    QList<ChartSegment> lines;
};

namespace charts {

void paint(QPainter &painter, const ChartSegment &segment);
void paint(QPainter &painter, const QList<ChartSegment> &segments);
void paint(QPainter &painter, const ChartPolyline &polyline);
void paint(QPainter &painter, const ChartFrame &frame);
void paint(QPainter &painter, const ChartCandle &candle);
void paint(QPainter &painter, const ChartAxis &axis);

// Whether every coordinate is a finite number.
[[nodiscard]] bool isFinite(const QPointF &point);

} // namespace charts
