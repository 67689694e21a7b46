#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/View.h"

#include <QColor>

namespace ui {

// A dimming layer over the whole key window, for popups that sit above every screen
// and the bars: add the popup's card as its child. A tap on the layer itself (not on a
// child) removes it at once when tapToDismiss is on. Removing it removes its children.
class OverlayView : public View {
    Q_OBJECT
public:
    // A new layer of `color`, the size of the key window and on top of it; null when
    // there is no key window.
    [[nodiscard]] static OverlayView *showOnKeyWindow(const QColor &color);
    // The layers on show, oldest first (tests).
    [[nodiscard]] static QList<OverlayView *> visibleOverlays();

    explicit OverlayView(QWidget *parent = nullptr);
    ~OverlayView() override;

    [[nodiscard]] bool tapToDismiss() const { return _tapToDismiss; }
    void setTapToDismiss(bool on) { _tapToDismiss = on; }
    // Animates the layer's alpha to `alpha` over `seconds`.
    void fadeTo(qreal alpha, qreal seconds);
    // Starts a fade to 0 over `seconds` and removes the layer at once: it is gone for
    // touches and tests right away.
    void dismiss(qreal fadeSeconds = 0);
    [[nodiscard]] bool isDismissed() const { return _dismissed; }
    // One value when the layer goes away.
    [[nodiscard]] reactive::Signal<reactive::Unit> dismissals() const { return _dismissals.signal(); }

private:
    bool _tapToDismiss = true;
    bool _dismissed = false;
    reactive::Subject<reactive::Unit> _dismissals;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace ui
