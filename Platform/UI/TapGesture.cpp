/*
 * Recognizes a tap by keeping the point where the touch began. It fails once the touch moves
 * farther than the drag slop. A touch that ends while still Possible completes the tap.
 */
#include "Platform/UI/TapGesture.h"

#include "Platform/UI/Style.h"

#include <QLineF>

namespace ui {

TapGesture::TapGesture(View *view)
    : GestureRecognizer(view)
{
}

void TapGesture::touchBegan(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchBegan(point, time);
    _start = point;
}

void TapGesture::touchMoved(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchMoved(point, time);
    // Only a Possible gesture can fail here, so moving back within the slop does not bring back a
    // failed tap.
    if (state() == State::Possible && QLineF(_start, point).length() > style::kDragSlop)
        setState(State::Failed);
}

void TapGesture::touchEnded(const QPointF &point, qint64 time)
{
    GestureRecognizer::touchEnded(point, time);
    if (state() == State::Possible)
        setState(State::Ended);
}

} // namespace ui
