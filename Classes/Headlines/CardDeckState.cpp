/*
 * Tracks a stacked card deck through card ids that the hooks make and configure: the cards owned
 * (_cards), the stack order from back to top (_container), each card's tag and hidden flag, and
 * one spare (_reuse) offered to the next requestCard. Tags are kTagBase plus a headline index, so
 * each slot's card is found by tag. swipeUp flies the top card and requests the headline three
 * ahead; finishFlyOut then parks the flown card as the spare. build must come before reload, which
 * indexes its cards.
 */
#include "Classes/Headlines/CardDeckState.h"

namespace headlines {

CardDeckState::CardDeckState(Hooks hooks)
    : _hooks(std::move(hooks))
{
}

void CardDeckState::build()
{
    for (int i = 0; i < kVisibleCellsCount; ++i)
        _cards.append(newCard(kTagBase + i));
    _currentIndex = 0;
}

int CardDeckState::newCard(int tag)
{
    const int card = _hooks.makeCard();
    _tags.insert(card, tag);
    _hidden.insert(card, true);
    return card;
}

int CardDeckState::request(int headlineIndex)
{
    // Whichever card the hook returns, possibly the spare set in _reuse, is recorded as showing
    // that headline.
    const int card = _hooks.requestCard(headlineIndex);
    _shows.insert(card, headlineIndex);
    return card;
}

void CardDeckState::toBack(int card)
{
    _container.removeAll(card);
    // The front of _container is the back of the stack; cardWithTag searches from the top down.
    _container.prepend(card);
}

void CardDeckState::toTop(int card)
{
    _container.removeAll(card);
    _container.append(card);
}

void CardDeckState::moveToFront(int card)
{
    _cards.removeAll(card);
    _cards.prepend(card);
}

void CardDeckState::moveToEnd(int card)
{
    _cards.removeAll(card);
    _cards.append(card);
}

int CardDeckState::ownedCount() const
{
    return int(_cards.size()) + (_reuse && !_cards.contains(*_reuse) ? 1 : 0);
}

std::optional<int> CardDeckState::cardWithTag(int tag) const
{
    for (auto it = _container.crbegin(); it != _container.crend(); ++it) {
        if (_tags.value(*it) == tag)
            return *it;
    }
    return std::nullopt;
}

QList<std::pair<int, int>> CardDeckState::slotCards() const
{
    QList<std::pair<int, int>> placed;
    for (int i = 0; i < kVisibleCellsCount; ++i) {
        if (auto card = cardWithTag(kTagBase + _currentIndex + i))
            placed.append({i, *card});
    }
    return placed;
}

void CardDeckState::reload(int index, int count)
{
    // A card still in flight is parked first, so the reload starts from a settled deck.
    if (_flight != 0)
        finishFlyOut(_flight);
    _currentIndex = index;
    _count = count;
    if (_reuse)
        _hidden.insert(*_reuse, true);
    // Extra cards from earlier swipes are dropped from the front, except the spare, until only the
    // slot cards remain.
    while (_cards.size() > kVisibleCellsCount) {
        const int card = _cards.takeFirst();
        _container.removeAll(card);
        _hidden.insert(card, true);
        if (_reuse != card && _hooks.dropCard)
            _hooks.dropCard(card);
    }
    for (int i = 0; i < kVisibleCellsCount; ++i) {
        const int card = _cards.at(i);
        if (i >= count) {
            _hidden.insert(card, true);
            _container.removeAll(card);
        } else if (index + i < count) {
            const std::optional<int> before = _reuse;
            _reuse = card;
            const int shown = request(index + i);
            _reuse.reset();
            // The slot's previous card is no longer owned once it is replaced.
            if (before && *before != card && !_cards.contains(*before) && _hooks.dropCard)
                _hooks.dropCard(*before);
            _tags.insert(shown, kTagBase + index + i);
            // Prepending slot after slot leaves slot 0 above the later slots.
            toBack(shown);
            _hidden.insert(shown, false);
        } else {
            // A slot past the day's last headline keeps its card hidden, under the spare tag.
            moveToFront(card);
            toBack(card);
            _hidden.insert(card, true);
            _tags.insert(card, kSpareTag);
        }
    }
    // Every slot was handed out again or the day is short: what stayed in the slot
    // (hidden) may still serve a swipe.
}

CardDeckState::Move CardDeckState::swipeUp()
{
    Move move;
    if (_flight != 0)
        finishFlyOut(_flight);
    if (_count == 0)
        return move;
    const std::optional<int> front = cardWithTag(kTagBase + _currentIndex);
    if (_currentIndex >= _count - 1) {
        move.hasScrolledEnd = true;
        return move;
    }
    if (!front)
        return move;
    const int t = *front;
    // Example: with count 10 at index 2, headline 5 is requested behind the stack and the index
    // becomes 3; at index 7 no request is made.
    if (_currentIndex + 3 < _count) {
        if (!_reuse) {
            const int card = newCard(kTagBase + _currentIndex + 3);
            _reuse = card;
            _cards.append(card);
        }
        const int shown = request(_currentIndex + 3);
        _reuse.reset();
        _tags.insert(shown, kTagBase + _currentIndex + 3);
        toBack(shown);
        moveToEnd(shown);
        _reuse = t;
    }
    ++_currentIndex;
    for (const auto &[slot, card] : slotCards())
        _hidden.insert(card, false);
    _flying = t;
    _flight = ++_flights;
    move.moved = true;
    move.flying = t;
    move.flight = _flight;
    return move;
}

void CardDeckState::finishFlyOut(int flight)
{
    // A stale or zero flight number is ignored, so a late animation end cannot park a card twice.
    if (flight == 0 || flight != _flight)
        return;
    _flight = 0;
    const int t = std::exchange(_flying, -1);
    _container.removeAll(t);
    _hidden.insert(t, true);
    moveToFront(t);
    _reuse = t;
}

CardDeckState::Move CardDeckState::swipeDown()
{
    Move move;
    if (_flight != 0)
        finishFlyOut(_flight);
    if (_count == 0 || _currentIndex == 0)
        return move;
    if (!_reuse) {
        const int card = newCard(kTagBase + _currentIndex - 1);
        _reuse = card;
        _cards.append(card);
    }
    const int p = request(_currentIndex - 1);
    _reuse.reset();
    // The previous headline's card enters on top of the stack, and the move carries no flight
    // number.
    toTop(p);
    moveToEnd(p);
    --_currentIndex;
    _tags.insert(p, kTagBase + _currentIndex);
    for (const auto &[slot, card] : slotCards())
        _hidden.insert(card, false);
    // When a headline exists three ahead, the card that showed it leaves the stack and becomes the
    // spare.
    if (_currentIndex + 3 < _count) {
        if (const auto leaving = cardWithTag(kTagBase + _currentIndex + 3)) {
            _container.removeAll(*leaving);
            _hidden.insert(*leaving, true);
            moveToFront(*leaving);
            _reuse = *leaving;
        }
    } else {
        // Only a card that is off screen may wait in the slot: the next request
        // reconfigures whatever it finds there.
        for (int card : std::as_const(_cards)) {
            if (!isOnScreen(card)) {
                _reuse = card;
                break;
            }
        }
    }
    move.moved = true;
    move.flying = p;
    return move;
}

QRectF CardDeckState::originFrame(const QSizeF &size)
{
    // Example: a 375 by 667 area gives the card frame (20, 15, 340, 637).
    return {20, 15, size.width() - 35, size.height() - 30};
}

QRectF CardDeckState::slotFrame(int slot, const QSizeF &size)
{
    // Each slot shrinks by 5% and shifts 10 left, centred vertically: slot 2 in 375 by 667 gives
    // (0, 46.85, 306, 573.3).
    const qreal scale = 1 - 0.05 * slot;
    const qreal width = scale * (size.width() - 35);
    const qreal height = scale * (size.height() - 30);
    return {20.0 - 10 * slot, 15 + ((size.height() - 30) - height) / 2, width, height};
}

} // namespace headlines
