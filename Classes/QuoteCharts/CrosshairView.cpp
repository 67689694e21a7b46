#include "Classes/QuoteCharts/CrosshairView.h"

#include "Platform/UI/PixelRect.h"

#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>

namespace quotecharts {

CrosshairView::CrosshairView(ui::View *chart, const QColor &color)
    : ui::View(chart)
    , _color(color)
{
    setUserInteractionEnabled(false);
    if (chart) {
        setFrame(chart->bounds());
        chart->installEventFilter(this);
    }
}

void CrosshairView::setLineFrame(Line which, const QRectF &frame)
{
    CrosshairLine &line = _lines.at(which);
    if (line._frame == frame)
        return;
    repaintLine(which);
    line._frame = frame;
    repaintLine(which);
}

void CrosshairView::setLineHidden(Line which, bool hidden)
{
    CrosshairLine &line = _lines.at(which);
    if (line._hidden == hidden)
        return;
    line._hidden = hidden;
    if (hidden)
        update(pixels(which));
    else
        repaintLine(which);
}

void CrosshairView::setLinesHidden(bool hidden)
{
    setLineHidden(Vertical, hidden);
    setLineHidden(Horizontal, hidden);
}

void CrosshairView::moveLine(Line which, qreal position)
{
    QRectF frame = _lines.at(which)._frame;
    if (which == Vertical)
        frame.moveLeft(position);
    else
        frame.moveTop(position);
    setLineFrame(which, frame);
}

QRect CrosshairView::pixels(Line which) const
{
    const QRectF frame = _lines.at(which)._frame;
    if (frame.isEmpty())
        return {};
    // The line's frame is given in the chart's coordinates, like a child view's.
    return ui::pixelRect(frame).translated(-ui::pixelRect(this->frame()).topLeft());
}

void CrosshairView::repaintLine(Line which)
{
    if (!_lines.at(which)._hidden)
        update(pixels(which));
}

void CrosshairView::paint(QPainter &painter)
{
    // The view covers the chart, so it is asked to paint wherever anything under it
    // changed; a line outside that part is left alone. Whole-pixel rectangles fill the
    // same pixels with or without antialiasing. A line is filled one rectangle of the
    // painted region at a time, each its own clip: a fill clipped to the whole region
    // goes span by span, one span for each pixel row of a vertical line.
    const QPaintEngine *engine = painter.paintEngine();
    const QRegion painted = engine ? engine->systemClip() : QRegion();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QTransform toDevice = painter.deviceTransform();
    for (int which = Vertical; which <= Horizontal; ++which) {
        if (_lines.at(which)._hidden)
            continue;
        const QRect line = pixels(Line(which));
        if (painted.isEmpty() || toDevice.type() > QTransform::TxTranslate) {
            painter.fillRect(line, _color);
            continue;
        }
        const QRect onDevice = toDevice.mapRect(line);
        for (const QRect &area : painted) {
            const QRect part = area.intersected(onDevice);
            if (part.isEmpty())
                continue;
            const QRect local = toDevice.inverted().mapRect(part);
            painter.setClipRect(local);
            painter.fillRect(local, _color);
        }
    }
}

bool CrosshairView::eventFilter(QObject *watched, QEvent *event)
{
    // The view covers the chart at every size.
    if (event->type() == QEvent::Resize && watched == parentWidget())
        setFrame(static_cast<ui::View *>(parentWidget())->bounds());
    return ui::View::eventFilter(watched, event);
}

} // namespace quotecharts
