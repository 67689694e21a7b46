#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/TouchTracker.h"

#include <QPointer>

namespace alerts {


// Reports the direction of a finger moving over it: on each move, YES when the touch
// is now higher than where it began. No screen makes one.
class DragDirectionView : public core::baseui::BaseView {
    Q_OBJECT
public:
    explicit DragDirectionView(const QRectF &frame, QWidget *parent = nullptr);
    ~DragDirectionView() override;

    [[nodiscard]] reactive::Signal<bool> touchSignal() const { return _touchSignal.signal(); }
    [[nodiscard]] ui::TouchTracker *touchTracker() const { return _tracker; }

private:
    reactive::Subject<bool> _touchSignal;
    float _beganY = 0;
    QPointer<ui::TouchTracker> _tracker;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace alerts
