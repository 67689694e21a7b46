// What the walk does at one event: the finger's press, moves and release through the
// window, and the moves with the finger up (a control, back, a tab, typing, a deep link,
// a tick, a step of the clock, a dropped socket, an alert push, the background, a route).
#include "tests/app/monkey/Walk.h"

#include "tests/app/monkey/Screens.h"

#include "Classes/Core/Shell/TabShellScreen.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "tools/gateway/AlertRoutes.h"
#include "tools/gateway/Gateway.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace qmtest::monkey {
namespace {

// A finger held longer than this many events comes up.
constexpr int kMaxHeldEvents = 8;

} // namespace

// A new touch: held-event count and long-press flag restart, and the press reaches the window's
// native handle after kFrameMs.
void Walk::press(const QPointF &point)
{
    _finger = point;
    _fingerDown = true;
    _heldEvents = 0;
    _longPressed = false;
    QTest::mousePress(window()->windowHandle(), Qt::LeftButton, {}, point.toPoint(), kFrameMs);
}

void Walk::moveFinger(const QPointF &to, int steps)
{
    const QPointF from = _finger;
    // Linear steps that end exactly on `to`: from 0,0 to 100,40 in 4 steps the finger passes
    // 25,10, 50,20, 75,30 and 100,40. With zero steps nothing moves.
    for (int i = 1; i <= steps; ++i) {
        _finger = from + (to - from) * i / steps;
        QTest::mouseMove(window()->windowHandle(), _finger.toPoint(), kFrameMs);
    }
}

void Walk::release()
{
    _fingerDown = false;
    // Released where the last move left the finger, not where it was pressed.
    QTest::mouseRelease(window()->windowHandle(), Qt::LeftButton, {}, _finger.toPoint(), kFrameMs);
}

QString Walk::pressControl()
{
    const QList<QWidget *> controls = _onShow.controlsOnShow();
    // With nothing to press, the finger still goes down, at a random point.
    if (controls.isEmpty()) {
        press(randomPoint());
        return QStringLiteral("press (no control) at %1,%2").arg(_finger.x()).arg(_finger.y());
    }
    // Untried controls first: a control pressed n times weighs 16 / 2^n (at least 1).
    const QString screen = _onShow.screenName();
    QList<QString> keys;
    QList<int> weights;
    for (QWidget *control : controls) {
        QString title;
        if (auto *button = qobject_cast<ui::Button *>(control))
            title = button->title(ui::Button::State::Normal);
        // controlsOnShow kept only widgets that have a reachable point, so this dereference finds
        // one.
        const QPointF at = *_onShow.reachablePoint(control);
        // Positions fall into 40-pixel cells, so a control that shifts a little stays one key: a
        // button at 85,130 ends its key in "2,3".
        const QString key = QStringLiteral("%1|%2|%3|%4,%5")
                                .arg(screen, QString::fromLatin1(control->metaObject()->className()), title)
                                .arg(int(at.x()) / 40)
                                .arg(int(at.y()) / 40);
        // The min caps the shift at 4, so the weight falls 16, 8, 4, 2 and then stays at 1.
        const int weight = std::max(1, 16 >> std::min(4, _tries.value(key)));
        keys.append(key);
        weights.append(weight);
    }
    const qsizetype index = pickIndex(weights);
    QWidget *control = controls.at(index);
    // The try is counted before the press, so it weighs on the next pick even if the press changes
    // the screen.
    ++_tries[keys.at(index)];
    press(*_onShow.reachablePoint(control));
    QString title;
    if (auto *button = qobject_cast<ui::Button *>(control))
        title = button->title(ui::Button::State::Normal);
    return QStringLiteral("press %1 \"%2\" at %3,%4")
        .arg(QString::fromLatin1(control->metaObject()->className()), title)
        .arg(_finger.x())
        .arg(_finger.y());
}

QString Walk::pressBack()
{
    // An alert on show is left by one of its buttons.
    const QList<ui::AlertController *> alerts = ui::AlertController::visibleAlerts();
    if (!alerts.isEmpty()) {
        QList<QWidget *> buttons;
        for (ui::Button *button : alerts.last()->view()->findChildren<ui::Button *>()) {
            if (_onShow.reachablePoint(button))
                buttons.append(button);
        }
        if (buttons.isEmpty())
            return QStringLiteral("back: an alert without a button on show");
        // byPlace orders the buttons by where they lie on the window, so the same seed picks the
        // same button whatever the child order.
        auto *button = static_cast<ui::Button *>(_onShow.byPlace(buttons).at(randomInt(0, int(buttons.size()) - 1)));
        press(*_onShow.reachablePoint(button));
        return QStringLiteral("press \"%1\" on the alert").arg(button->title(ui::Button::State::Normal));
    }
    // A layer over the whole window (a popup, a hint): one of its buttons, or the layer
    // itself beside its card.
    if (QWidget *layer = _onShow.overlayOnShow()) {
        QList<QWidget *> buttons;
        for (ui::Button *button : layer->findChildren<ui::Button *>()) {
            if (_onShow.reachablePoint(button))
                buttons.append(button);
        }
        const QString name = QString::fromLatin1(layer->metaObject()->className());
        if (!buttons.isEmpty()) {
            auto *button = static_cast<ui::Button *>(_onShow.byPlace(buttons).at(randomInt(0, int(buttons.size()) - 1)));
            press(*_onShow.reachablePoint(button));
            return QStringLiteral("press \"%1\" on the %2").arg(button->title(ui::Button::State::Normal), name);
        }
        // No button in the layer: the press goes near the window's corner, taken as beside the
        // layer's card.
        press(QPointF(5, 5));
        return QStringLiteral("press the %1 beside its card").arg(name);
    }
    ui::NavigationController *stack = _onShow.topStack();
    if (!stack || !stack->topViewController())
        return QStringLiteral("back: no stack");
    // A stack with a single screen is pursued only when it is presented; a tab's root has nothing
    // to go back to.
    const bool presentedStack = window()->presentedViewControllers().contains(stack);
    if (stack->viewControllers().size() < 2 && !presentedStack)
        return QStringLiteral("back: at the root, nothing");
    // A screen opened as a link from outside that made itself no back button (a legacy list
    // meant as a tab's root): the system's back leaves it.
    ui::ViewController *shown = stack->topViewController();
    QWidget *barBack = stack->navigationBar() ? stack->navigationBar()->backButton() : nullptr;
    // A linked screen is popped directly only when no back button on the bar can be reached;
    // otherwise the finger presses that button as on any other screen.
    if (_linked.contains(QPointer<ui::ViewController>(shown)) && !(barBack && _onShow.reachablePoint(barBack))) {
        const QString from = QString::fromLatin1(shown->metaObject()->className());
        stack->popViewControllerAnimated(true);
        _noWayBack = 0;
        return QStringLiteral("the system's back on %1, opened as a link").arg(from);
    }
    ui::BarButtonItem *left = stack->topViewController()->navigationItem()->leftBarButtonItem();
    // A visible custom left item replaces the bar's back button, since that is what the user sees
    // there.
    QWidget *button = left && left->customView() && left->customView()->isVisible() ? left->customView()
                                                                                    : stack->navigationBar()->backButton();
    if (stack->isNavigationBarHidden()) {
        // A screen that hides the bar has its own way out at the top (a close button).
        QList<QWidget *> top;
        for (ui::Button *candidate : stack->topViewController()->view()->findChildren<ui::Button *>()) {
            const QRect at(candidate->mapTo(window(), QPoint()), candidate->size());
            // Only buttons lying wholly above kTopStrip on the window count as a way out.
            if (at.bottom() < kTopStrip && _onShow.reachablePoint(candidate))
                top.append(candidate);
        }
        // A null button makes reachablePoint return none, so the case falls to the no-button
        // branch below.
        button = top.isEmpty() ? nullptr : _onShow.byPlace(top).at(randomInt(0, int(top.size()) - 1));
    }
    const std::optional<QPointF> at = _onShow.reachablePoint(button);
    if (!at) {
        // Counts backs in a row that found nothing to press; each back that presses, or pops a
        // linked screen, resets it.
        ++_noWayBack;
        return QStringLiteral("back: no button on show");
    }
    _noWayBack = 0;
    const QString from = QString::fromLatin1(stack->topViewController()->metaObject()->className());
    press(*at);
    return QStringLiteral("press back on %1 at %2,%3").arg(from).arg(at->x()).arg(at->y());
}

QString Walk::typeText()
{
    ui::TextField *field = nullptr;
    for (ui::TextField *candidate : window()->findChildren<ui::TextField *>()) {
        // When several fields qualify, the last one in findChildren order wins.
        if (candidate->isVisible() && candidate->isFirstResponder())
            field = candidate;
    }
    if (!field)
        return QStringLiteral("type: no field is being edited");
    static const std::array<const char *, 6> kTexts{"600", "0000", "zg", "芯片", "张", "银行"};
    const QString text = QString::fromUtf8(kTexts[size_t(randomInt(0, int(kTexts.size()) - 1))]);
    field->insertText(text);
    // Return is pressed on one of the three values that randomInt draws here.
    const bool enter = randomInt(0, 2) == 0;
    if (enter)
        field->pressReturn();
    return QStringLiteral("type \"%1\"%2").arg(text, enter ? QStringLiteral(" and return") : QString());
}

QString Walk::deepLink()
{
    ui::NavigationController *stack = _onShow.topStack();
    if (!stack)
        return QStringLiteral("deep link: no stack");
    // The screens not opened yet first.
    QList<int> weights;
    for (const DeepLink &link : deepLinks()) {
        // Links not yet reached weigh eight times as much: with three links and one reached, the
        // weights are 1, 8, 8.
        const int weight = _reachedCases.contains(QString::fromLatin1(link.name)) ? 1 : 8;
        weights.append(weight);
    }
    const qsizetype index = pickIndex(weights);
    const DeepLink &link = deepLinks().at(index);
    ++_deepLinksOpened[QString::fromLatin1(link.name)];
    ui::ViewController *screen = link.make(gateway());
    // Remembered so that pressBack can leave this screen with the system's back if it shows no
    // back button.
    _linked.append(screen);
    stack->pushViewController(screen, true);
    return QStringLiteral("deep link to %1").arg(QString::fromLatin1(link.name));
}

QString Walk::backDuringLoad()
{
    // The world outside waits until the walk settles: whatever the tap starts is still
    // loading when back comes.
    const QList<QWidget *> controls = _onShow.controlsOnShow();
    if (controls.isEmpty())
        return QStringLiteral("back during a load: no control");
    QWidget *control = controls.at(randomInt(0, int(controls.size()) - 1));
    const QPointF at = *_onShow.reachablePoint(control);
    const QString name = QString::fromLatin1(control->metaObject()->className());
    // A full click, press and release, so the tap's action starts before back comes.
    QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, {}, at.toPoint(), kFrameMs);
    drainPosted();
    // Only 0.1 of the walk's time passes; held transitions count as seconds here, as the hold
    // below shows.
    stepClock(0.1);
    QString back = pressBack();
    // pressBack may leave the finger down; releasing it completes the back's tap and ends the move
    // with the finger up.
    if (_fingerDown)
        release();
    return QStringLiteral("tap %1 at %2,%3, then %4 during the load").arg(name).arg(at.x()).arg(at.y()).arg(back);
}

QString Walk::perform(Move move)
{
    switch (move) {
    case Move::PressControl:
        return pressControl();
    case Move::PressAnywhere:
        press(randomPoint());
        return QStringLiteral("press at %1,%2").arg(_finger.x()).arg(_finger.y());
    case Move::PressBack:
        return pressBack();
    case Move::PressTab: {
        auto *tabs = qobject_cast<ui::TabBarController *>(window()->rootViewController());
        if (!tabs)
            return QStringLiteral("tab: no tabs");
        // Any tab index from 0 to kTabCount - 1, the selected one included.
        const int index = randomInt(0, core::shell::TabShellScreen::kTabCount - 1);
        ui::TabBar *bar = tabs->tabBar();
        // A pushed screen hides the tab bar: the user goes back towards it.
        if (!_onShow.reachablePoint(bar))
            return pressBack();
        // The item's centre in the bar's coordinates, turned into window coordinates for the
        // press.
        press(inWindow(bar, bar->itemRect(index).center()));
        return QStringLiteral("press tab %1").arg(index);
    }
    case Move::Type:
        return typeText();
    case Move::BackDuringLoad:
        return backDuringLoad();
    case Move::DeepLink:
        return deepLink();
    case Move::Tick:
        return QStringLiteral("tick x%1").arg(tickGateway(3));
    case Move::ClockStep:
        return QStringLiteral("clock +%1 ms").arg(stepClockBetween(100, 3000));
    case Move::DropSocket:
        // During the faults the market socket is left alone, and the move only logs that.
        if (_faulty)
            return QStringLiteral("drop the market socket: not during the faults");
        gateway().dropMarketSockets();
        return QStringLiteral("drop the market socket");
    case Move::AlertPush: {
        static const std::array<qint64, 4> kTypes{11, 21, 31, 41};
        const qint64 type = kTypes[size_t(randomInt(0, 3))];
        // The push's result is the number of clients it reached, shown in the log line.
        const int got = gateway().alerts().pushAlert(type, 1, QStringLiteral("SH600000"), QStringLiteral("10.00"),
                                                     1500000000);
        return QStringLiteral("alert push of type %1 (%2 clients)").arg(type).arg(got);
    }
    case Move::Route:
        return followRoute();
    case Move::Background:
        _backgroundFor = randomInt(1, 4);
        // Inactive first, then Background, in the order a real app passes through them.
        ui::Application::sharedApplication().setState(ui::Application::State::Inactive);
        ui::Application::sharedApplication().setState(ui::Application::State::Background);
        return QStringLiteral("to the background for %1 events").arg(_backgroundFor);
    }
    return QStringLiteral("?");
}

QString Walk::performHeld(Held held)
{
    ++_heldEvents;
    // The ninth held event always releases, whatever was drawn for it.
    if (_heldEvents > kMaxHeldEvents)
        held = Held::Release;
    switch (held) {
    case Held::Release:
        release();
        return QStringLiteral("release at %1,%2").arg(_finger.x()).arg(_finger.y());
    case Held::MoveBy: {
        const QSize size = window()->size();
        // Mostly along one axis, as fingers scroll, swipe and pull.
        QPointF by;
        // Four directed cases and a small wander as the default.
        switch (randomInt(0, 4)) {
        case 0: by = QPointF(0, randomInt(150, 400)); break;        // down: a pull or a scroll back
        case 1: by = QPointF(0, -randomInt(100, 400)); break;       // up: a scroll
        case 2: by = QPointF(-randomInt(80, 300), randomInt(-10, 10)); break; // left: a swipe
        case 3: by = QPointF(randomInt(80, 300), randomInt(-10, 10)); break;  // right
        default: by = QPointF(randomInt(-40, 40), randomInt(-10, 10)); break; // small: a crosshair's walk
        }
        // Kept one pixel inside each edge: on a 375-wide window a finger at x 300 moved right by
        // 300 stops at 373.
        const QPointF to(std::clamp<qreal>(_finger.x() + by.x(), 1, size.width() - 2),
                         std::clamp<qreal>(_finger.y() + by.y(), 1, size.height() - 2));
        const int steps = randomInt(2, 8);
        moveFinger(to, steps);
        return QStringLiteral("move to %1,%2 in %3 steps").arg(to.x()).arg(to.y()).arg(steps);
    }
    case Held::Hold: {
        const int ms = randomInt(600, 1500);
        // Only the walk's clock moves, between 0.6 and 1.5 seconds, enough to count as a long
        // press.
        stepClock(ms / 1000.0);
        _longPressed = true;
        return QStringLiteral("hold %1 ms").arg(ms);
    }
    case Held::Tick:
        return QStringLiteral("tick x%1 under the finger").arg(tickGateway(2));
    case Held::ClockStep:
        return QStringLiteral("clock +%1 ms under the finger").arg(stepClockBetween(10, 300));
    }
    return QStringLiteral("?");
}

} // namespace qmtest::monkey
