/*
 * Keeps a process-wide list of every OverlayView built, each a layer whose tap recognizer fires
 * only on the layer itself. dismiss() marks the layer, optionally fades it, removes it and reports
 * once on dismissals().
 */
#include "Platform/UI/OverlayView.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/TapGesture.h"
#include "Platform/UI/Window.h"

#include <QPointer>

namespace ui {
namespace {
QList<QPointer<OverlayView>> &shown()
{
    // Weak pointers, so a deleted layer leaves a null entry until a later destructor prunes it.
    static QList<QPointer<OverlayView>> list;
    return list;
}
} // namespace

OverlayView *OverlayView::showOnKeyWindow(const QColor &color)
{
    Window *window = Application::sharedApplication().keyWindow();
    if (!window)
        return nullptr;
    auto *overlay = new OverlayView(window);
    // Covers the window and sits above its other children.
    overlay->setFrame(window->bounds());
    overlay->setBackgroundColor(color);
    overlay->raise();
    overlay->show();
    return overlay;
}

QList<OverlayView *> OverlayView::visibleOverlays()
{
    QList<OverlayView *> list;
    for (const QPointer<OverlayView> &overlay : std::as_const(shown())) {
        // Dismissed layers drop out at once, before they are deleted.
        if (overlay && !overlay->_dismissed)
            list.append(overlay);
    }
    return list;
}

OverlayView::OverlayView(QWidget *parent)
    : View(parent)
{
    shown().append(QPointer(this));
    auto *tap = new TapGesture(this);
    // Touches that land on a child card are refused, so only taps on the bare layer dismiss.
    tap->setShouldReceiveTouch([this](const QPointF &point) { return hitTest(point) == this; });
    _disposables.add(tap->actions().subscribe([this](GestureRecognizer *) {
        if (_tapToDismiss)
            dismiss();
    }));
}

OverlayView::~OverlayView()
{
    shown().removeAll(QPointer(this));
    // Also prunes entries left null by earlier deletions.
    shown().removeAll(QPointer<OverlayView>());
}

void OverlayView::fadeTo(qreal alpha, qreal seconds)
{
    Animation::animate(this, seconds, [this, alpha] { setAlpha(alpha); });
}

void OverlayView::dismiss(qreal fadeSeconds)
{
    // Repeat calls do nothing, so dismissals() sends one value at most.
    if (_dismissed)
        return;
    _dismissed = true;
    if (fadeSeconds > 0)
        fadeTo(0, fadeSeconds);
    // Removed at once (hidden, deleted later): a tap that is being delivered may come
    // from inside the layer.
    removeFromSuperview();
    _dismissals.sendNext(reactive::Unit{});
}

} // namespace ui
