#pragma once

#include "Platform/UI/View.h"

#include <QColor>
#include <QList>
#include <QPointF>

namespace ui {

// What a pie chart draws: how many slices, each slice's value and colour.
class PieChartDataSource {
public:
    virtual ~PieChartDataSource() = default;
    virtual int numberOfSlicesInPieChart() = 0;
    virtual double valueForSliceAtIndex(int index) = 0;
    virtual QColor colorForSliceAtIndex(int index) = 0;
};

// A pie of filled sectors at a given centre and radius (points, in the view), asked of
// its data source at reloadData(). Slices go clockwise from straight up, each taking
// its value's part of the sum of the values; values below 0 count 0, a sum of 0 draws
// nothing. It shows no percentages or labels.
class PieChartView : public View {
    Q_OBJECT
public:
    // One sector as drawn: start angle and span in degrees, clockwise from 12 o'clock.
    struct Slice {
        double startDegrees = 0;
        double spanDegrees = 0;
        QColor color;
    };

    explicit PieChartView(QWidget *parent = nullptr);

    [[nodiscard]] QPointF pieCenter() const { return _pieCenter; }
    void setPieCenter(const QPointF &center);
    [[nodiscard]] qreal pieRadius() const { return _pieRadius; }
    void setPieRadius(qreal radius);

    // Not owned; must outlive the view or be reset.
    void setDataSource(PieChartDataSource *dataSource) { _dataSource = dataSource; }
    [[nodiscard]] PieChartDataSource *dataSource() const { return _dataSource; }

    // Asks the data source again and redraws.
    void reloadData();
    [[nodiscard]] const QList<Slice> &slices() const { return _slices; }

protected:
    void paint(QPainter &painter) override;

private:
    PieChartDataSource *_dataSource = nullptr;
    QPointF _pieCenter;
    qreal _pieRadius = 0;
    QList<Slice> _slices;
};

} // namespace ui
