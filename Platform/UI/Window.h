#pragma once

#include "Platform/UI/Style.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

#include <functional>

class QTimer;

namespace ui {

class ViewController;

// The app's top-level window: a phone screen of a fixed size in points. It shows its
// root screen filling it, and presented screens above it, newest on top. Showing and
// hiding the window makes the visible screens appear and disappear. The desktop cannot
// change the screen's size: a window system's resize is undone, and until then (or for
// good, where a window manager insists) the screens keep their size in its top-left corner.
class Window : public View {
    Q_OBJECT
public:
    explicit Window(const QSize &size = style::kDefaultScreenSize, QWidget *parent = nullptr);
    ~Window() override;

    // Takes ownership. The previous root (and what it presented) disappears and is
    // deleted once control returns to the event loop, so a root may replace itself
    // from its own button handler.
    void setRootViewController(ViewController *root);
    [[nodiscard]] ViewController *rootViewController() const { return _root; }

    // Shows the window and makes it the application's key window.
    void makeKeyAndVisible();
    [[nodiscard]] bool isKeyWindow() const;
    // Shows a minimised or hidden window again, in front, with the focus (a second
    // launch of the app asks for this).
    void bringToFront();

    // The screens presented in this window, bottom first.
    [[nodiscard]] QList<ViewController *> presentedViewControllers() const;

    // The screen a user sees: the newest presented screen (alerts left out, they cover
    // no screen), else the root; then down through navigation stacks and selected tabs.
    [[nodiscard]] ViewController *visibleViewController() const;

    // The first responder's input view (a custom keyboard), docked full width at the
    // bottom above everything else; null takes the docked one away. The window never
    // owns it: keyboards are shared and outlive windows.
    void setDockedInputView(View *view);
    [[nodiscard]] View *dockedInputView() const { return _dockedInputView; }

protected:
    bool event(QEvent *event) override;
    void layoutSubviews() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class ViewController;
    void presentController(ViewController *controller, bool animated, std::function<void()> completion);
    void dismissController(ViewController *controller, bool animated, std::function<void()> completion);
    // The screens on view: the newest full-screen layer (or the root) and what lies over it.
    [[nodiscard]] QList<ViewController *> visibleLayers() const;
    void prunePresented();
    // The phone's screen, in the window's coordinates, whatever size the desktop gave the window.
    [[nodiscard]] QRectF screenRect() const { return QRectF(QPointF(), QSizeF(_screenSize)); }

    QSize _screenSize;
    // The requests for the phone's size back since the burst's start.
    QElapsedTimer _restoreBurst;
    int _restoresInBurst = 0;
    bool _restorePending = false;
    // Once the burst's requests are spent: its end, when the phone's size is asked once more.
    QTimer *_burstEnd = nullptr;

    QPointer<ViewController> _root;
    QList<QPointer<ViewController>> _presented;
    QPointer<View> _dockedInputView;
};

} // namespace ui
