/*
 * Turns the widget-free CardDeckState into card widgets: the state decides which ids sit in the
 * container, in what order, with which tag and whether hidden, while this view keeps the
 * id-to-widget map and creates or adopts cards through the state's hooks. Every action follows one
 * order: finish a running fly-out, let the state compute the move, sync() parents, tags and
 * stacking, then placeSlots() moves the slot cards into their frames. Swipes come from gestures on
 * the clipping scroll view, and a timer started at construction ticks the front card.
 */
#include "Classes/Headlines/CardDeckView.h"

#include "Classes/Headlines/HeadlineCardView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/SwipeGesture.h"

#include <QRandomGenerator>
#include <QTimer>

namespace headlines {

CardDeckView::CardDeckView(const QRectF &frame, QWidget *parent)
    : ui::View(parent)
    , _random([] { return QRandomGenerator::global()->generate(); })
    , _state({[this] { return makeCard(); }, [this](int index) { return requestCard(index); },
              [this](int id) { dropCard(id); }})
{
    setFrame(frame);
    _timer = new QTimer(this);
    _timer->setInterval(kTickMs);
    connect(_timer, &QTimer::timeout, this, &CardDeckView::getRandomNumber);
    _timer->start();

    // A scroll view that never scrolls (its content size stays empty): it clips, so a card
    // flying off is cut at the edge of its day page, not drawn over the carousel's margin.
    _bgView = new ui::ScrollView(this);
    _bgView->setFrame(bounds());
    // Set before build(), because makeCard() gives each new card this frame.
    _originFrame = CardDeckState::originFrame(frame.size());
    _state.build();

    auto *up = new ui::SwipeGesture(_bgView, ui::SwipeGesture::Direction::Up);
    auto *down = new ui::SwipeGesture(_bgView, ui::SwipeGesture::Direction::Down);
    // Only an ended gesture swipes, so each recognised swipe moves the stack at most once.
    _disposables.add(up->actions().subscribe([this](ui::GestureRecognizer *gesture) {
        if (gesture->state() == ui::GestureRecognizer::State::Ended)
            swipeUp();
    }));
    _disposables.add(down->actions().subscribe([this](ui::GestureRecognizer *gesture) {
        if (gesture->state() == ui::GestureRecognizer::State::Ended)
            swipeDown();
    }));
}

CardDeckView::~CardDeckView() = default;

int CardDeckView::makeCard()
{
    // Ids only grow; makeCard() and adopted cards both take the next one, so an id is never
    // reused.
    const int id = _nextId++;
    auto *card = new HeadlineCardView(QString::fromLatin1(HeadlineCardView::kReusableIdentifier), this);
    card->setFrame(_originFrame);
    card->setHidden(true);
    card->setCornerRadius(8);
    card->setClipsToBounds(true);
    // The id picks the starting alpha: ids 0, 1 and 2 get 1, 0.6 and 0.2, and any later id gets
    // the slot-2 value 0.2.
    card->setAlpha(CardDeckState::slotAlpha(qMin(id, CardDeckState::kVisibleCellsCount - 1)));
    _cards.insert(id, card);
    return id;
}

// A linear search of the owned cards; the -1 result is what makes requestCard() adopt an unknown
// card.
int CardDeckView::idOf(const HeadlineCardView *card) const
{
    for (auto it = _cards.cbegin(); it != _cards.cend(); ++it) {
        if (it.value() == card)
            return it.key();
    }
    return -1;
}

int CardDeckView::requestCard(int index)
{
    // The row is the headline index; without a data source every request falls through to the
    // reuse slot or a new card.
    HeadlineCardView *card = _dataSource ? _dataSource->viewForSlideView(this, ui::IndexPath::forRow(index, 0)) : nullptr;
    if (!card) {
        // A data source that returns nothing still gets the slot's card back on screen.
        if (auto slot = _state.dequeue())
            return *slot;
        return makeCard();
    }
    int id = idOf(card);
    // The data source built its own card: it gets a fresh id and is reparented so the deck owns
    // it.
    if (id < 0) {
        id = _nextId++;
        card->setParent(this);
        _cards.insert(id, card);
    }
    return id;
}

void CardDeckView::dropCard(int id)
{
    // take() removes the entry even when the QPointer is already null; deleteLater() leaves the
    // deletion to the event loop.
    if (HeadlineCardView *card = _cards.take(id))
        card->deleteLater();
}

HeadlineCardView *CardDeckView::dequeueReusableCellWithIdentifier(const QString &identifier) const
{
    const std::optional<int> slot = _state.dequeue();
    if (!slot)
        return nullptr;
    HeadlineCardView *card = _cards.value(*slot);
    // The slot keeps its card either way; a card under another identifier yields null.
    return card && card->reuseIdentifier() == identifier ? card : nullptr;
}

HeadlineCardView *CardDeckView::cardWithTag(int tag) const
{
    const std::optional<int> id = _state.cardWithTag(tag);
    return id ? _cards.value(*id) : nullptr;
}

void CardDeckView::sync()
{
    // Cards outside the container wait in the deck itself, hidden.
    for (auto it = _cards.cbegin(); it != _cards.cend(); ++it) {
        HeadlineCardView *card = it.value();
        if (!card)
            continue;
        // Container cards live in the clipping bgView; all others wait in the deck itself.
        QWidget *parent = _state.container().contains(it.key()) ? static_cast<QWidget *>(_bgView) : this;
        if (card->parentWidget() != parent)
            card->setParent(parent);
        card->setTag(_state.tagOf(it.key()));
        card->setHidden(_state.isHidden(it.key()));
    }
    // Raising in container order, bottom first, leaves the last container card on top, matching
    // the state's stacking.
    for (int id : _state.container()) {
        if (HeadlineCardView *card = _cards.value(id))
            card->raise();
    }
}

void CardDeckView::placeSlots(bool animated)
{
    const QSizeF size = bounds().size();
    for (const auto &[slot, id] : _state.slotCards()) {
        HeadlineCardView *card = _cards.value(id);
        if (!card)
            continue;
        // Slot i gets alpha 1 - 0.4 i: 1, 0.6 and 0.2 for slots 0 to 2.
        card->setAlpha(CardDeckState::slotAlpha(slot));
        card->setHidden(false);
        const QRectF frame = CardDeckState::slotFrame(slot, size);
        if (animated)
            ui::Animation::animate(this, kMoveSeconds, [card, frame] { card->setFrame(frame); });
        else
            card->setFrame(frame);
    }
}

void CardDeckView::reloadUIView(int index)
{
    // A reload during a fly-out first finishes the deck's animations, so none of the old stack
    // keeps moving over the rebuilt one.
    if (_state.isFlying())
        ui::Animation::finishAnimationsOf(this); // the deck's own motions only
    const int count = _dataSource ? qMax(0, _dataSource->numberOfItemsInView(this)) : 0;
    // The index is clamped into the headlines: count 5 and index 7 give 4; a count of 0 (or a
    // negative one) gives index 0.
    _state.reload(qBound(0, index, qMax(0, count - 1)), count);
    sync();
    // The slot cards start from the origin centre, and placeSlots(false) then sets their frames
    // without animation.
    for (const auto &[slot, id] : _state.slotCards()) {
        if (HeadlineCardView *card = _cards.value(id))
            card->setCenter(_originFrame.center());
    }
    placeSlots(false);
}

void CardDeckView::refreshInfluence()
{
    for (int id : _state.container()) {
        if (HeadlineCardView *card = _cards.value(id))
            card->refreshInfluence();
    }
}

void CardDeckView::swipeUp()
{
    if (_state.isFlying())
        ui::Animation::finishAnimationsOf(this);
    const CardDeckState::Move move = _state.swipeUp();
    // A swipe up on the last headline only tells the delegate; no page change is sent.
    if (move.hasScrolledEnd) {
        if (_delegate)
            _delegate->slideView(this, true);
        return;
    }
    if (!move.moved)
        return;
    // Sync comes before placement so cards are reparented and stacked before they get their
    // frames.
    sync();
    placeSlots(true);
    // Held as a QPointer, which turns null if the card is deleted.
    QPointer<HeadlineCardView> flying = _cards.value(move.flying);
    if (flying) {
        // The flying card stays above the stack until it has left.
        flying->setHidden(false);
        // sync() has just raised the container cards; raising the flying card after them puts it
        // on top.
        flying->raise();
        // One screen width right and one screen height up: off the top right corner.
        const QPointF away(ui::Screen::width(), -ui::Screen::height());
        ui::Animation::animate(
            this, kMoveSeconds,
            [flying, away] {
                flying->setCenter(away);
                flying->setAlpha(0);
            },
            [this, flight = move.flight] {
                // The flight id lets finishFlyOut() ignore this completion if another flight has
                // started since.
                _state.finishFlyOut(flight);
                sync();
            });
    } else {
        // No widget for the flying id: the fly-out ends at once so isFlying() clears.
        _state.finishFlyOut(move.flight);
        sync();
    }
    // Sent once per moved swipe, with the index the state now holds.
    _pageChange.sendNext(_state.currentIndex());
}

void CardDeckView::swipeDown()
{
    if (_state.isFlying())
        ui::Animation::finishAnimationsOf(this);
    const CardDeckState::Move move = _state.swipeDown();
    if (!move.moved)
        return;
    // The card coming back starts off the top right corner, opaque at once, and only
    // moves into the front slot.
    if (HeadlineCardView *incoming = _cards.value(move.flying)) {
        const QPointF away(ui::Screen::width(), -ui::Screen::height());
        const QRectF frame = CardDeckState::slotFrame(0, bounds().size());
        // Centres the slot-0-sized frame on `away`: a 300 x 400 frame and away (375, -667) give a
        // top-left of (225, -867).
        incoming->setFrame(QRectF(QPointF(), frame.size()).translated(away - QPointF(frame.width(), frame.height()) / 2));
    }
    sync();
    // placeSlots() then animates the incoming card from there into slot 0.
    placeSlots(true);
    _pageChange.sendNext(_state.currentIndex());
}

void CardDeckView::startTimer()
{
    _timer->start();
}

void CardDeckView::endTimer()
{
    _timer->stop();
}

bool CardDeckView::isTimerRunning() const
{
    return _timer->isActive();
}

void CardDeckView::getRandomNumber()
{
    // The front card is the one tagged 100 + currentIndex; none found means no tick. A generated
    // 1234567 ticks by 7.
    if (HeadlineCardView *front = cardWithTag(CardDeckState::kTagBase + _state.currentIndex()))
        front->setRandomNumber(int(_random() % 10));
}

} // namespace headlines
