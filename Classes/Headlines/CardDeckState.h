#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

namespace headlines {

// The card deck's bookkeeping without widgets: which card (by id) is in the card list,
// in the reuse slot and in the container, in what stacking order, with which tag and
// which headline. The deck view turns it into frames and animations.
//
// Cards are plain ids; `makeCard` creates one (hidden, outside the container) and
// `requestCard` asks the data source for a headline, which by contract returns the
// card it finds in the reuse slot (see dequeue()), or a new one when the slot is empty.
class CardDeckState {
public:
    static constexpr int kVisibleCellsCount = 3;
    static constexpr int kTagBase = 100;
    // The tag of a spare card that shows no headline: no lookup of 100 + i finds it.
    static constexpr int kSpareTag = -1;

    struct Hooks {
        std::function<int()> makeCard;
        std::function<int(int headlineIndex)> requestCard;
        // A card the deck no longer owns (trimmed by a reload).
        std::function<void(int card)> dropCard;
    };
    // What a swipe did, for the view's animations.
    struct Move {
        bool moved = false;        // the stack moved; the page-change value is `currentIndex`
        bool hasScrolledEnd = false;
        int flying = -1;           // swipe up: the card flying out; swipe down: the card flying in
        int flight = 0;            // the id of the fly-out, for finishFlyOut()
    };

    explicit CardDeckState(Hooks hooks);

    // The three cards of construction (ids from makeCard), tagged 100 + i.
    void build();

    void reload(int index, int count);
    Move swipeUp();
    Move swipeDown();
    // The end of a fly-out: the card leaves the container, goes first in the card list
    // and into the reuse slot. Ignored for any but the running flight.
    void finishFlyOut(int flight);
    [[nodiscard]] bool isFlying() const { return _flight != 0; }

    // The card in the reuse slot, without emptying it.
    [[nodiscard]] std::optional<int> dequeue() const { return _reuse; }
    // The card tagged `tag` in the container, searching from the top.
    [[nodiscard]] std::optional<int> cardWithTag(int tag) const;
    // The cards that the re-layout places: slot i -> card tagged 100 + currentIndex + i.
    [[nodiscard]] QList<std::pair<int, int>> slotCards() const;

    [[nodiscard]] int currentIndex() const { return _currentIndex; }
    [[nodiscard]] int count() const { return _count; }
    [[nodiscard]] const QList<int> &cards() const { return _cards; }
    // The container's cards, bottom first.
    [[nodiscard]] const QList<int> &container() const { return _container; }
    [[nodiscard]] int tagOf(int card) const { return _tags.value(card, 0); }
    [[nodiscard]] bool isHidden(int card) const { return _hidden.value(card, true); }
    [[nodiscard]] bool isOnScreen(int card) const { return _container.contains(card) && !isHidden(card); }
    // The headline a card was last configured for (-1: none).
    [[nodiscard]] int headlineOf(int card) const { return _shows.value(card, -1); }
    // Every card the deck owns: the card list and the reuse slot.
    [[nodiscard]] int ownedCount() const;

    // Slot geometry for a deck of `size`: slot i frame and alpha.
    [[nodiscard]] static QRectF originFrame(const QSizeF &size);
    [[nodiscard]] static QRectF slotFrame(int slot, const QSizeF &size);
    [[nodiscard]] static qreal slotAlpha(int slot) { return 1 - 0.4 * slot; }

private:
    int newCard(int tag);
    int request(int headlineIndex);
    void toBack(int card);
    void toTop(int card);
    void moveToFront(int card);
    void moveToEnd(int card);

    Hooks _hooks;
    QList<int> _cards;
    QList<int> _container;
    std::optional<int> _reuse;
    QHash<int, int> _tags;
    QHash<int, bool> _hidden;
    QHash<int, int> _shows;
    int _currentIndex = 0;
    int _count = 0;
    int _flight = 0;
    int _flying = -1;
    int _flights = 0;
};

} // namespace headlines
