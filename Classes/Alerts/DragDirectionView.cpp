#include "Classes/Alerts/DragDirectionView.h"

#include "Platform/UI/TouchTracker.h"

QVNDynamicMonitorView::QVNDynamicMonitorView(const QRectF &frame, QWidget *parent)
    : QVNBaseView(frame, parent)
    , _tracker(new ui::TouchTracker(this))
{
    _disposables += _tracker->touches().subscribe([this](const ui::Touch &touch) {
        if (touch.phase == ui::Touch::Phase::Began)
            _beganY = float(touch.point.y());
        else if (touch.phase == ui::Touch::Phase::Moved)
            _touchSignal.sendNext(float(touch.point.y()) < _beganY);
    });
}

QVNDynamicMonitorView::~QVNDynamicMonitorView()
{
    _disposables.dispose();
}
