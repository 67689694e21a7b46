/*
 * Draws the switch as a rounded track with a round knob and flips it when a left-button press is
 * followed by a release inside its rect. setOn() and setOnTintColor() only store the value and
 * request a repaint. Only the tap path sends on _valueChanges.
 */
#include "Platform/UI/Switch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {
namespace {

const QColor kOffTrack(229, 229, 234);
const QColor kKnob(255, 255, 255);
const QColor kKnobEdge(0, 0, 0, 40);
constexpr qreal kKnobInset = 1.5;

} // namespace

Switch::Switch(QWidget *parent)
    : View(parent)
{
}

void Switch::setOn(bool on)
{
    // Setting the value it already has skips the repaint.
    if (_on == on)
        return;
    _on = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(const QColor &color)
{
    _onTint = color;
    setNeedsDisplay();
}

void Switch::paint(QPainter &painter)
{
    const QRectF track = bounds();
    if (track.isEmpty())
        return;
    // A radius of half the height makes both ends of the track full semicircles.
    const qreal radius = track.height() / 2;
    QPainterPath path;
    path.addRoundedRect(track, radius, radius);
    painter.fillPath(path, _on ? _onTint : kOffTrack);

    // The knob is a circle inset kKnobInset on every side. For a 31-high track it is 28 across and
    // sits at x = left + 1.5 when off, or right - 29.5 when on.
    const qreal knobSide = track.height() - 2 * kKnobInset;
    const qreal knobX = _on ? track.right() - kKnobInset - knobSide : track.left() + kKnobInset;
    const QRectF knob(knobX, track.top() + kKnobInset, knobSide, knobSide);
    painter.setPen(QPen(kKnobEdge, 0.5));
    painter.setBrush(kKnob);
    painter.drawEllipse(knob);
}

void Switch::mousePressEvent(QMouseEvent *event)
{
    // Other buttons and a disabled switch leave the press to the parent and record no press, so
    // the release that follows cannot flip the switch.
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    _pressed = true;
    event->accept();
}

void Switch::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A release outside the rect, or one with no press recorded here, only clears the flag, so
    // dragging off before releasing cancels the tap.
    const bool inside = rect().contains(event->position().toPoint());
    const bool wasPressed = _pressed;
    _pressed = false;
    event->accept();
    if (!inside || !wasPressed)
        return;
    // The state and repaint come before the signal, so a subscriber that reads isOn() sees the new
    // value.
    _on = !_on;
    setNeedsDisplay();
    _valueChanges.sendNext(_on);
}

} // namespace ui
