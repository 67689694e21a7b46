/*
 * Builds a stack of kItemCount placeholder cards and turns vertical drags on it into flips. The
 * constructor creates the cards in _cards from back to front, hides the back one and sends every
 * touch from its TouchTracker to handleTouch(). While a mostly vertical drag lasts, handleTouch()
 * tilts the front card and moves it with the finger. On release it either calls nextPage() or puts
 * the card back at rest. nextPage() animates the front card away, then flipDidStop() moves it to
 * the back, hides it and lays out the others again; _transformGeneration tells flipDidStop()
 * whether a later touch moved the card in the meantime.
 */
#include "Classes/Headlines/FlipCardDeckView.h"

#include "Classes/Headlines/FlipCardView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TouchTracker.h"

#include <QtMath>

#include <cmath>

namespace headlines {

namespace {

const QColor kItemBackground(32, 39, 65);
// The small rotation, π/48 radians, that the front card takes while it is dragged.
constexpr qreal kTilt = M_PI / 48;
constexpr qreal kFlipScale = 0.3;

} // namespace

FlipCardDeckView::FlipCardDeckView(const QRectF &frame, const QVariantList &items, ui::View *parent)
    : ui::View(parent)
{
    Q_UNUSED(items);
    setFrame(frame);
    for (int i = 0; i < kItemCount; ++i) {
        auto *item = new FlipCardView(this);
        // Each card is 30 narrower and 20 shorter than the deck and starts 10 down: a 320 x 400
        // deck gives 290 x 380 cards at (0, 10).
        item->setFrame(0, 10, frame.width() - 30, frame.height() - 20);
        item->setBackgroundColor(kItemBackground);
        item->setNeedsLayout();
        // Lays out the card's contents now rather than waiting for a later layout pass.
        item->layoutIfNeeded();
        _cards.append(item);
    }
    // The card at index 0 is the back card; reLayoutSubViews() never shows it again.
    _cards.first()->setHidden(true);
    _tracker = new ui::TouchTracker(this);
    _disposables += _tracker->touches().subscribe([this](const ui::Touch &touch) { handleTouch(touch); });
    layoutSubviews();
}

FlipCardDeckView::~FlipCardDeckView() = default;

void FlipCardDeckView::configureViewItemsWithDatas(const QVariantList &datas)
{
    Q_UNUSED(datas);
}

QTransform FlipCardDeckView::restingTransform(int position)
{
    // With kItemCount 4, position 3 (the front) gets a squeeze of 0.95 and a shift of 30, position
    // 1 gets 0.85 and 10, and position 0 gets 0.80 and no shift.
    const qreal scale = 1 - 0.05 * (kItemCount - position);
    const qreal shift = position == 0 ? 0 : 10.0 * position;
    return QTransform().translate(shift, 0).scale(1, scale);
}

void FlipCardDeckView::layoutSubviews()
{
    ui::View::layoutSubviews();
    reLayoutSubViews();
    // reLayoutSubViews() skips index 0, so the back card's transform is set here.
    _cards.first()->setTransform(restingTransform(0));
}

void FlipCardDeckView::reLayoutSubViews()
{
    for (int i = 1; i < _cards.size(); ++i) {
        _cards.at(i)->setHidden(false);
        _cards.at(i)->setTransform(restingTransform(i));
    }
}

void FlipCardDeckView::handleTouch(const ui::Touch &touch)
{
    auto &center = foundation::NotificationCenter::defaultCenter();
    switch (touch.phase) {
    case ui::Touch::Phase::Began:
        _beginTouchPoint = touch.point;
        _lastTouchPoint = touch.point;
        _bAnimation = false;
        center.post(kBeginTouchNotification);
        return;
    case ui::Touch::Phase::Moved: {
        _lastTouchPoint = touch.point;
        _bAnimation = false;
        const qreal dx = touch.point.x() - _beginTouchPoint.x();
        const qreal dy = touch.point.y() - _beginTouchPoint.y();
        // A move counts as a drag only once it is at least kDragThreshold vertically and at least
        // as vertical as it is horizontal: dx 5, dy -12 tilts the card, but dx 15, dy -12 does
        // not.
        if (std::abs(dy) >= kDragThreshold && std::abs(dx) <= std::abs(dy)) {
            _bAnimation = true;
            // Bumping the generation marks any flip still animating as interrupted.
            ++_transformGeneration;
            // The transform is rebuilt from scratch on each move, so the card follows dy from the
            // touch's start instead of adding up moves.
            frontItem()->setTransform(QTransform().rotateRadians(kTilt).translate(0, dy));
        }
        return;
    }
    case ui::Touch::Phase::Ended:
    case ui::Touch::Phase::Cancelled: {
        center.post(kEndTouchNotification);
        // A touch that never became a drag ends here without moving any card.
        if (!_bAnimation)
            return;
        _bAnimation = false;
        // A cancelled touch is judged by its last moved point, not by its own point.
        const QPointF end = touch.phase == ui::Touch::Phase::Ended ? touch.point : _lastTouchPoint;
        const qreal dy = end.y() - _beginTouchPoint.y();
        // Only an upward drag of more than kFlipDistance flips the card: dy -60 flips it, while dy
        // -40 or any downward drag goes back to rest.
        if (dy < -kFlipDistance) {
            nextPage();
        } else {
            // A long drag downwards also goes back to rest rather than leaving the card
            // tilted and moved until the next touch.
            ++_transformGeneration;
            frontItem()->setTransform(restingTransform(kItemCount - 1));
        }
        return;
    }
    }
}

void FlipCardDeckView::nextPage()
{
    FlipCardView *item = frontItem();
    if (!item)
        return;
    // The completion compares this captured value with the current one, to learn whether a drag or
    // another flip touched the card before the animation ended.
    const int generation = ++_transformGeneration;
    const QTransform away = QTransform().scale(kFlipScale, kFlipScale).translate(ui::Screen::width(), -frame().height());
    QPointer<FlipCardView> card(item);
    ui::Animation::animate(this, kFlipSeconds, [item, away] { item->setTransform(away); },
                           reactive::guard(card, [this, card, generation] {
                               flipDidStop(card, generation == _transformGeneration);
                           }));
}

void FlipCardDeckView::flipDidStop(FlipCardView *item, bool finished)
{
    if (!finished || frontItem() != item)
        return;
    QPointer<FlipCardView> card(item);
    ui::Animation::animate(this, kRestackSeconds,
                           [this, item] {
                               // At index 0 the card becomes the back card; lower() matches the
                               // stacking order, and reLayoutSubViews() animates positions 1 to 3
                               // forward.
                               _cards.removeOne(item);
                               _cards.prepend(item);
                               item->setHidden(true);
                               item->lower();
                               reLayoutSubViews();
                           },
                           reactive::guard(card, [card] {
                               // Only after the restack does the hidden back card drop its
                               // flip-away transform.
                               card->setTransform(restingTransform(0));
                           }));
}

} // namespace headlines
