#pragma once

#include "Platform/UI/View.h"

#include <QColor>
#include <QRectF>

#include <array>

namespace quotecharts {

// One line of a crosshair: its frame in the chart's coordinates (one point wide or
// high) and whether it shows.
class CrosshairLine {
public:
    [[nodiscard]] QRectF frame() const { return _frame; }
    [[nodiscard]] bool isHidden() const { return _hidden; }

private:
    friend class CrosshairView;
    QRectF _frame;
    bool _hidden = true;
};

// The lines of a chart's crosshair, drawn by one transparent view that covers the
// chart and takes no touches. Moving a line repaints only the pixels it leaves and
// enters; the chart's own drawing under them is copied from its cached layer, never
// drawn again. The view stays where the chart made it among its children: views made
// after it (labels, buttons) stay above the lines, as the charts have always shown them.
class CrosshairView : public ui::View {
    Q_OBJECT
public:
    enum Line { Vertical, Horizontal };

    CrosshairView(ui::View *chart, const QColor &color);

    [[nodiscard]] const CrosshairLine *line(Line which) const { return &_lines.at(which); }
    void setLineFrame(Line which, const QRectF &frame);
    void setLineHidden(Line which, bool hidden);
    // Every line shown or hidden.
    void setLinesHidden(bool hidden);
    // Moves a line, keeping its length: the vertical one to x, the horizontal one to y.
    void moveLine(Line which, qreal position);

protected:
    void paint(QPainter &painter) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The pixels the line covers, as a child view of its frame would.
    [[nodiscard]] QRect pixels(Line which) const;
    void repaintLine(Line which);

    QColor _color;
    std::array<CrosshairLine, 2> _lines;
};

} // namespace quotecharts
