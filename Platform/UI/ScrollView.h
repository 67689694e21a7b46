#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/View.h"

#include <QMarginsF>
#include <QPointer>

#include <optional>

class QVariantAnimation;

namespace ui {

class RefreshFooter;
class RefreshHeader;

// A view whose children live in a larger content area that the user drags around with
// the mouse (or a finger), or that code scrolls. Children's frames are in content
// coordinates; the content offset is the content point shown at the top-left corner.
//
// Dragging past the edges is allowed when `bounces` is on (up to half the view), and
// the content settles back when the drag ends. With paging, it settles on a multiple
// of the view's size, at most one page away from where the drag started. In instant
// animation mode a drag carries no momentum and the content settles at once.
//
// The wheel moves the content as a drag does, along its own axis only (Shift turns it
// sideways; the larger component decides a wheel's way): a mostly vertical wheel never
// moves a view that scrolls only across. A paging view turns at most one page per notch
// of a mouse or per touchpad gesture (phased, or a run of partial notches until the wheel
// pauses), and the turn ends as a flick's does (didEndDecelerating with the new page at
// rest).
//
// The events carry the system's names: didScroll (every offset change, also from
// code), willBeginDragging, didEndDragging (with whether the content will move on; the
// offset is still where the drag ended), didEndDecelerating, didEndScrollingAnimation.
class ScrollView : public View {
    Q_OBJECT
public:
    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    [[nodiscard]] QSizeF contentSize() const
    {
        settlePendingChanges();
        return _contentSize;
    }
    void setContentSize(const QSizeF &size);
    // The offset last set: inside an animation block (ui::Animation) the new one at once,
    // while the content is still drawn on its way there.
    [[nodiscard]] QPointF contentOffset() const
    {
        settlePendingChanges();
        return _modelOffset.value_or(_offset);
    }
    // Where the content is drawn now: contentOffset(), except while an animation block
    // moves the content to it.
    [[nodiscard]] QPointF presentationContentOffset() const
    {
        settlePendingChanges();
        return _offset;
    }
    void setContentOffset(const QPointF &offset, bool animated = false);
    // Extra room around the content (Qt order: left, top, right, bottom).
    [[nodiscard]] QMarginsF contentInset() const { return _inset; }
    void setContentInset(const QMarginsF &inset);
    [[nodiscard]] QPointF minimumContentOffset() const;
    [[nodiscard]] QPointF maximumContentOffset() const;

    [[nodiscard]] bool isPagingEnabled() const { return _paging; }
    void setPagingEnabled(bool enabled) { _paging = enabled; }
    [[nodiscard]] bool bounces() const { return _bounces; }
    void setBounces(bool bounces) { _bounces = bounces; }
    [[nodiscard]] bool alwaysBounceVertical() const { return _alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { _alwaysBounceVertical = bounce; }
    [[nodiscard]] bool alwaysBounceHorizontal() const { return _alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) { _alwaysBounceHorizontal = bounce; }
    [[nodiscard]] bool isScrollEnabled() const { return _scrollEnabled; }
    void setScrollEnabled(bool enabled);

    [[nodiscard]] bool isDragging() const { return _dragging; }
    [[nodiscard]] bool isDecelerating() const;
    // Whether the user moves the content now: a drag, the motion it leaves, or the wheel
    // (its step, the page it turns). An offset set by code (a reload's) is not.
    [[nodiscard]] bool isMovedByUser() const { return _dragging || _decelerating || _wheelStepping; }

    [[nodiscard]] reactive::Signal<QPointF> didScroll() const { return _didScroll.signal(); }
    [[nodiscard]] reactive::Signal<reactive::Unit> willBeginDragging() const { return _willBeginDragging.signal(); }
    [[nodiscard]] reactive::Signal<bool> didEndDragging() const { return _didEndDragging.signal(); }
    [[nodiscard]] reactive::Signal<reactive::Unit> didEndDecelerating() const { return _didEndDecelerating.signal(); }
    [[nodiscard]] reactive::Signal<reactive::Unit> didEndScrollingAnimation() const
    {
        return _didEndScrollingAnimation.signal();
    }
    [[nodiscard]] reactive::Signal<QSizeF> contentSizeChanges() const { return _contentSizeChanges.signal(); }

    // The pull-to-refresh controls attached to this view, if any.
    [[nodiscard]] RefreshHeader *refreshHeader() const;
    [[nodiscard]] RefreshFooter *refreshFooter() const;

    [[nodiscard]] bool canScrollHorizontally() const;
    [[nodiscard]] bool canScrollVertically() const;

protected:
    [[nodiscard]] QPointF boundsOrigin() const override { return _offset; }
    // Brings in what a subclass has put off (a table's coalesced reloads) before the
    // content's size or offset is read.
    virtual void settlePendingChanges() const {}
    // After each offset change, before didScroll is sent.
    virtual void contentOffsetDidChange() {}
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class Animation;
    friend class TouchDispatcher;
    void beginDrag(const QPointF &globalPos, qint64 timestamp);
    void dragTo(const QPointF &globalPos, qint64 timestamp);
    void endDrag();
    // Stops a deceleration or scrolling animation where it is; true if one was running.
    bool stopMotion();
    // Moves the drawn content; `notify` tells didScroll (not while an animation block
    // draws the way to an offset already told).
    void applyOffset(const QPointF &offset, bool notify = true);
    // `along` the wheel's way (`sideways` or down), in points; `notch` a mouse's whole notches.
    void turnPageByWheel(QWheelEvent *event, qreal along, bool sideways, bool notch);
    void moveTo(const QPointF &target, qreal duration, bool decelerating);
    [[nodiscard]] QPointF restingOffset(const QPointF &velocity) const;
    [[nodiscard]] QPointF clampDuringDrag(const QPointF &offset) const;

    QSizeF _contentSize{0, 0};
    QPointF _offset; // drawn
    std::optional<QPointF> _modelOffset; // set while an animation block draws the way to it
    int _offsetGeneration = 0; // ends an offset animation of ui::Animation that a later change overtakes
    QMarginsF _inset;
    bool _paging = false;
    bool _bounces = true;
    bool _alwaysBounceVertical = false;
    bool _alwaysBounceHorizontal = false;
    bool _scrollEnabled = true;
    bool _dragging = false;
    bool _decelerating = false;
    bool _wheelStepping = false;
    // The wheel's way towards its next page turn.
    struct WheelTurn {
        qreal travelled = 0;  // along the paging axis, since the last turn
        bool gesture = false; // a touchpad's: phased, or partial notches
        bool turned = false;  // this gesture (or notch) has turned its page
        qint64 lastTimestamp = 0;
    };
    WheelTurn _wheelTurn;
    QPointF _dragStartGlobal;
    QPointF _dragStartOffset;
    struct Sample {
        qint64 time;
        QPointF offset;
    };
    QList<Sample> _samples;
    QPointer<QVariantAnimation> _motion;
    reactive::Subject<QPointF> _didScroll;
    reactive::Subject<reactive::Unit> _willBeginDragging;
    reactive::Subject<bool> _didEndDragging;
    reactive::Subject<reactive::Unit> _didEndDecelerating;
    reactive::Subject<reactive::Unit> _didEndScrollingAnimation;
    reactive::Subject<QSizeF> _contentSizeChanges;
};

} // namespace ui
