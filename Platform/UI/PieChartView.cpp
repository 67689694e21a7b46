/*
 * reloadData asks the data source for a count, values and colours, and turns each value into a
 * clockwise sector sized by its share of the sum. paint fills those sectors in the square around
 * the centre. Setting the centre or the radius only marks the view for redrawing.
 */
#include "Platform/UI/PieChartView.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

PieChartView::PieChartView(QWidget *parent)
    : View(parent)
{
}

void PieChartView::setPieCenter(const QPointF &center)
{
    _pieCenter = center;
    setNeedsDisplay();
}

void PieChartView::setPieRadius(qreal radius)
{
    _pieRadius = radius;
    setNeedsDisplay();
}

void PieChartView::reloadData()
{
    _slices.clear();
    // A negative count is treated as zero. Without a data source, no slices are made.
    const int count = _dataSource ? qMax(0, _dataSource->numberOfSlicesInPieChart()) : 0;
    QList<double> values;
    values.reserve(count);
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const double value = qMax(0.0, _dataSource->valueForSliceAtIndex(i));
        values.append(value);
        sum += value;
    }
    // With a zero sum, no slices are stored. Values 1, 1 and 2 give spans of 90, 90 and 180,
    // starting at 0, 90 and 180.
    if (sum > 0) {
        double start = 0;
        for (int i = 0; i < count; ++i) {
            const double span = values.at(i) / sum * 360.0;
            _slices.append(Slice{start, span, _dataSource->colorForSliceAtIndex(i)});
            start += span;
        }
    }
    setNeedsDisplay();
}

void PieChartView::paint(QPainter &painter)
{
    // A zero or negative radius draws nothing.
    if (_pieRadius <= 0)
        return;
    const QRectF box(_pieCenter.x() - _pieRadius, _pieCenter.y() - _pieRadius, 2 * _pieRadius, 2 * _pieRadius);
    painter.setPen(Qt::NoPen);
    for (const Slice &slice : std::as_const(_slices)) {
        if (slice.spanDegrees <= 0)
            continue;
        // Qt counts sixteenths of a degree, anticlockwise from 3 o'clock.
        const int start = qRound((90.0 - slice.startDegrees) * 16);
        // A slice starting at 90 degrees (3 o'clock) gets Qt start 0. Negating the span makes Qt
        // sweep clockwise.
        const int span = -qRound(slice.spanDegrees * 16);
        painter.setBrush(slice.color);
        painter.drawPie(box, start, span);
    }
}

} // namespace ui
