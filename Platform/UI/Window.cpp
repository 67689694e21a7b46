#include "Platform/UI/Window.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/AlertController.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/InteractionHold.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"

#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

#include <memory>

namespace ui {

namespace {
// At most this many requests for the phone's size back within this time: a window
// manager that insists on its own size keeps it.
constexpr int kRestoresPerBurst = 3;
constexpr qint64 kRestoreBurstMs = 1000;
// A burst has ended when no resize came for this long.
constexpr int kBurstQuietMs = 300;
} // namespace

Window::Window(const QSize &size, QWidget *parent)
    : View(parent)
    , _screenSize(size)
{
    resize(size);
    // Minimum and maximum alike: the window manager offers no resize and no maximize.
    setFixedSize(size);
    Screen::setSize(QSizeF(size));
    setBackgroundColor(style::kWindowColor);
}

Window::~Window()
{
    // A shared keyboard docked here must not die with the window.
    setDockedInputView(nullptr);
    // Screens go first, while the window they live in is still whole.
    for (const auto &presented : std::as_const(_presented))
        delete presented.data();
    delete _root.data();
}

void Window::setRootViewController(ViewController *root)
{
    if (root == _root)
        return;
    prunePresented();
    while (!_presented.isEmpty())
        dismissController(_presented.last(), false, {});

    QPointer<ViewController> old = _root;
    _root = root;
    if (root) {
        root->removeFromParentViewController();
        root->setParent(this);
        View *view = root->view();
        addSubview(view);
        view->lower();
        view->setFrame(screenRect());
    }
    if (isVisible()) {
        if (old)
            old->beginAppearanceTransition(false, false);
        if (root)
            root->beginAppearanceTransition(true, false);
        if (old)
            old->endAppearanceTransition();
        if (root)
            root->endAppearanceTransition();
    }
    if (old) {
        if (old->isViewLoaded())
            old->view()->hide();
        old->deleteLater();
    }
}

void Window::makeKeyAndVisible()
{
    Application::sharedApplication().setKeyWindow(this);
    show();
}

void Window::bringToFront()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool Window::isKeyWindow() const
{
    return Application::sharedApplication().keyWindow() == this;
}

QList<ViewController *> Window::presentedViewControllers() const
{
    QList<ViewController *> list;
    for (const auto &p : _presented) {
        if (p)
            list.append(p);
    }
    return list;
}

ViewController *Window::visibleViewController() const
{
    ViewController *controller = _root;
    for (const auto &p : _presented) {
        if (p && !qobject_cast<AlertController *>(p.data()))
            controller = p;
    }
    while (controller) {
        ViewController *inner = nullptr;
        if (auto *navigation = qobject_cast<NavigationController *>(controller))
            inner = navigation->visibleViewController();
        else if (auto *tabs = qobject_cast<TabBarController *>(controller))
            inner = tabs->selectedViewController();
        if (!inner || inner == controller)
            break;
        controller = inner;
    }
    return controller;
}

void Window::setDockedInputView(View *view)
{
    if (_dockedInputView == view)
        return;
    if (_dockedInputView) {
        _dockedInputView->hide();
        _dockedInputView->setParent(nullptr);
    }
    _dockedInputView = view;
    if (!view)
        return;
    view->setParent(this);
    const qreal h = view->frame().height();
    const QRectF screen = screenRect();
    view->setFrame(0, screen.height() - h, screen.width(), h);
    view->show();
    view->raise();
}

void Window::layoutSubviews()
{
    const QRectF full = screenRect();
    if (_dockedInputView) {
        const qreal h = _dockedInputView->frame().height();
        _dockedInputView->setFrame(0, full.height() - h, full.width(), h);
        _dockedInputView->raise();
    }
    if (_root && _root->isViewLoaded())
        _root->view()->setFrame(full);
    for (const auto &p : std::as_const(_presented)) {
        if (p && p->isViewLoaded() && Animation::runningCount() == 0)
            p->view()->setFrame(full);
    }
}

void Window::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    if (size() == _screenSize || _restorePending)
        return;
    // A window system's resize (a window manager's drag or maximize, a program's request)
    // bypasses the fixed size: the window asks for the phone's size back. A window manager
    // that answers each request with its own size again is asked a few times, not forever:
    // once the burst's requests are spent, once more when the resizes stop, and what it
    // answers to that stays until the next burst.
    if (!_restoreBurst.isValid() || _restoreBurst.elapsed() > kRestoreBurstMs) {
        _restoreBurst.start();
        _restoresInBurst = 0;
    }
    if (_restoresInBurst < kRestoresPerBurst) {
        ++_restoresInBurst;
        _restorePending = true;
        QTimer::singleShot(0, this, [this] {
            _restorePending = false;
            if (size() != _screenSize)
                resize(_screenSize);
        });
        return;
    }
    if (_restoresInBurst > kRestoresPerBurst)
        return; // the answer to the burst's last request
    if (!_burstEnd) {
        _burstEnd = new QTimer(this);
        _burstEnd->setSingleShot(true);
        _burstEnd->setInterval(kBurstQuietMs);
        connect(_burstEnd, &QTimer::timeout, this, [this] {
            if (size() == _screenSize)
                return;
            ++_restoresInBurst;
            _restoreBurst.start();
            resize(_screenSize);
        });
    }
    _burstEnd->start(); // each resize of the burst puts its end off
}

bool Window::event(QEvent *event)
{
    // Activated, the window gives the keyboard focus to the first responder shown in it,
    // however early that became first responder. With none, and no widget of its own
    // holding the focus, the window keeps it itself: Qt would give it to the first widget
    // that takes focus (a field, a page), and on the phone only a tap (or code) makes a
    // field the first responder.
    if (event->type() == QEvent::WindowActivate) {
        if (TextField *field = TextField::currentFirstResponder(); field && isAncestorOf(field))
            field->holdKeyboardFocus();
        if (TextView *view = TextView::currentFirstResponder(); view && isAncestorOf(view))
            view->holdKeyboardFocus();
        if (!focusWidget())
            setFocus(Qt::ActiveWindowFocusReason);
    }
    return View::event(event);
}

void Window::showEvent(QShowEvent *event)
{
    View::showEvent(event);
    if (event->spontaneous())
        return;
    const QList<ViewController *> layers = visibleLayers();
    for (ViewController *layer : layers)
        layer->beginAppearanceTransition(true, false);
    for (ViewController *layer : layers)
        layer->endAppearanceTransition();
}

void Window::hideEvent(QHideEvent *event)
{
    View::hideEvent(event);
    if (event->spontaneous())
        return;
    const QList<ViewController *> layers = visibleLayers();
    for (ViewController *layer : layers)
        layer->beginAppearanceTransition(false, false);
    for (ViewController *layer : layers)
        layer->endAppearanceTransition();
}

void Window::presentController(ViewController *controller, bool animated, std::function<void()> completion)
{
    prunePresented();
    const bool fullScreen =
        controller->modalPresentationStyle() == ViewController::ModalPresentationStyle::FullScreen;
    controller->_covered.clear();
    if (fullScreen) {
        for (ViewController *layer : visibleLayers())
            controller->_covered.append(layer);
    }
    _presented.append(controller);

    View *view = controller->view();
    addSubview(view);
    view->raise();
    const QRectF full = screenRect();
    const bool shown = isVisible();
    const bool animate = animated && shown && !Animation::instant();

    QPointer<ViewController> weak(controller);
    // No new touch reaches the views while the screen comes in (gone with the window at the latest).
    const auto hold = animate ? std::make_shared<InteractionHold>(this) : nullptr;
    const auto finish = [weak, shown, hold, completion = std::move(completion)] {
        if (hold)
            hold->end();
        if (weak && shown) {
            for (const auto &covered : std::as_const(weak->_covered)) {
                if (covered)
                    covered->endAppearanceTransition();
            }
            weak->endAppearanceTransition();
        }
        if (completion)
            completion();
    };
    if (shown) {
        for (const auto &covered : std::as_const(controller->_covered)) {
            if (covered)
                covered->beginAppearanceTransition(false, animate);
        }
        controller->beginAppearanceTransition(true, animate);
    }
    if (animate) {
        // Full-screen screens slide up; overlays such as alerts fade in.
        view->setFrame(fullScreen ? full.translated(0, full.height()) : full);
        if (!fullScreen)
            view->setAlpha(0);
        QPointer<View> weakView(view);
        Animation::animate(this, style::kPresentDuration, reactive::guard(weakView, [weakView, full, fullScreen] {
            if (fullScreen)
                weakView->setFrame(full);
            else
                weakView->setAlpha(1);
        }), finish);
    } else {
        view->setFrame(full);
        view->setAlpha(1);
        finish();
    }
}

void Window::dismissController(ViewController *controller, bool animated, std::function<void()> completion)
{
    prunePresented();
    const qsizetype index = _presented.indexOf(controller);
    if (index < 0)
        return;
    while (_presented.size() > index + 1)
        dismissController(_presented.last(), false, {});

    const bool shown = isVisible()
        && (controller->appearanceState() == ViewController::AppearanceState::Appeared
            || controller->appearanceState() == ViewController::AppearanceState::Appearing);
    const bool animate = animated && shown && !Animation::instant();
    const QList<QPointer<ViewController>> uncovered = std::exchange(controller->_covered, {});
    _presented.removeAt(index);
    if (controller->_presenting)
        controller->_presenting->_presented = nullptr;
    controller->_presenting = nullptr;

    if (shown) {
        controller->beginAppearanceTransition(false, animate);
        for (const auto &screen : uncovered) {
            if (screen)
                screen->beginAppearanceTransition(true, animate);
        }
    }
    QPointer<ViewController> weak(controller);
    const auto hold = animate && controller->isViewLoaded() ? std::make_shared<InteractionHold>(this) : nullptr;
    const auto finish = [weak, uncovered, shown, hold, completion = std::move(completion)] {
        if (hold)
            hold->end();
        if (weak) {
            if (shown)
                weak->endAppearanceTransition();
            if (weak->isViewLoaded())
                weak->view()->hide();
            weak->deleteLater();
        }
        if (shown) {
            for (const auto &screen : uncovered) {
                if (screen)
                    screen->endAppearanceTransition();
            }
        }
        if (completion)
            completion();
    };
    if (animate && controller->isViewLoaded()) {
        QPointer<View> weakView(controller->view());
        const bool fullScreen =
            controller->modalPresentationStyle() == ViewController::ModalPresentationStyle::FullScreen;
        const QRectF below = screenRect().translated(0, screenRect().height());
        Animation::animate(this, style::kPresentDuration, reactive::guard(weakView, [weakView, below, fullScreen] {
            if (fullScreen)
                weakView->setFrame(below);
            else
                weakView->setAlpha(0);
        }), finish);
    } else {
        finish();
    }
}

QList<ViewController *> Window::visibleLayers() const
{
    QList<ViewController *> layers;
    for (qsizetype i = _presented.size() - 1; i >= 0; --i) {
        ViewController *layer = _presented.at(i);
        if (!layer)
            continue;
        layers.prepend(layer);
        if (layer->modalPresentationStyle() == ViewController::ModalPresentationStyle::FullScreen)
            return layers;
    }
    if (_root)
        layers.prepend(_root);
    return layers;
}

void Window::prunePresented()
{
    _presented.removeIf([](const QPointer<ViewController> &p) { return p.isNull(); });
}

} // namespace ui
