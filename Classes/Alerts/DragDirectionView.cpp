/*
 * Turns touches into a stream of drag directions: a began touch records its y, and each moved
 * touch sends whether it is now above that start.
 */
#include "Classes/Alerts/DragDirectionView.h"

#include "Platform/UI/TouchTracker.h"

namespace alerts {

DragDirectionView::DragDirectionView(const QRectF &frame, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
    , _tracker(new ui::TouchTracker(this))
{
    _disposables += _tracker->touches().subscribe([this](const ui::Touch &touch) {
        if (touch.phase == ui::Touch::Phase::Began)
            _beganY = float(touch.point.y());
        else if (touch.phase == ui::Touch::Phase::Moved)
            _touchSignal.sendNext(float(touch.point.y()) < _beganY);
    });
}

DragDirectionView::~DragDirectionView()
{
    // Ends the tracker subscription before members are torn down.
    _disposables.dispose();
}

} // namespace alerts
