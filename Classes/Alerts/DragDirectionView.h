#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/TouchTracker.h"

#include <QPointer>


// Reports the direction of a finger moving over it: on each move, YES when the touch
// is now higher than where it began. No screen makes one.
class QVNDynamicMonitorView : public QVNBaseView {
    Q_OBJECT
public:
    explicit QVNDynamicMonitorView(const QRectF &frame, QWidget *parent = nullptr);
    ~QVNDynamicMonitorView() override;

    [[nodiscard]] rx::Signal<bool> touchSignal() const { return _touchSignal.signal(); }
    [[nodiscard]] ui::TouchTracker *touchTracker() const { return _tracker; }

private:
    rx::Subject<bool> _touchSignal;
    float _beganY = 0;
    QPointer<ui::TouchTracker> _tracker;
    rx::CompositeDisposable _disposables; // keep last
};
