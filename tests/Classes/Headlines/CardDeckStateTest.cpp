// The card deck's bookkeeping: reloads at any index, swipe sequences that keep the
// deck's invariants (front card on top showing the current headline, tags matching
// the headlines shown, the reuse slot off screen, at most four cards), and swipes that
// come while a card is still flying out.
#include "Classes/Headlines/CardDeckState.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A deck with a data source that keeps the contract: the card in the reuse slot, or a
// new one when the slot is empty.
struct Deck {
    // Cards are plain ints: the factory lambda hands out 0, 1, 2, … in order, so "made" is both
    // the count of cards made so far and the next card's value.
    int made = 0;
    int asked = 0;
    QList<int> requested;
    // The second callback stands for the data source: it records each headline index the deck asks
    // for, then returns the reuse slot's card when there is one and makes a new card only when the
    // slot is empty.
    headlines::CardDeckState state{{[this] { return made++; },
                            [this](int index) {
                                ++asked;
                                requested.append(index);
                                const auto slot = state.dequeue();
                                return slot ? *slot : made++;
                            },
                            {}}};
    // Called once, before any reload. The reload cases expect "made" to be exactly 3 afterwards,
    // so every card a reload needs must already exist once this returns.
    Deck() { state.build(); }
};

// The four invariants, once no card is flying.
void expectInvariants(const headlines::CardDeckState &s)
{
    // A fatal assertion inside this void helper returns from the helper only, so the checks below
    // are skipped while the calling test goes on.
    ASSERT_FALSE(s.isFlying());
    EXPECT_LE(s.ownedCount(), 4);
    if (s.count() > 0) {
        // The front card is looked up by tag, kTagBase plus the current index. With the index at
        // 2, that is the card tagged kTagBase + 2.
        const auto front = s.cardWithTag(headlines::CardDeckState::kTagBase + s.currentIndex());
        ASSERT_TRUE(front) << "a front card";
        EXPECT_EQ(s.headlineOf(*front), s.currentIndex());
        EXPECT_TRUE(s.isOnScreen(*front));
        // Walking container() in order and keeping the last on-screen card treats the container as
        // back-to-front, so the front card must be the last visible entry.
        int top = -1;
        for (int card : s.container()) {
            if (s.isOnScreen(card))
                top = card;
        }
        EXPECT_EQ(top, *front) << "the front card is frontmost";
    }
    // Every card tagged at or above kTagBase must show the headline its tag encodes. Cards with
    // lower tags, such as spares, are not checked here.
    for (int card : s.container()) {
        const int tag = s.tagOf(card);
        if (tag >= headlines::CardDeckState::kTagBase) {
            EXPECT_EQ(s.headlineOf(card), tag - headlines::CardDeckState::kTagBase) << "card " << card;
        }
    }
    // Whatever card sits in the reuse slot must not be visible.
    if (const auto slot = s.dequeue()) {
        EXPECT_FALSE(s.isOnScreen(*slot)) << "the reuse slot holds a card off screen";
    }
    // The slots show the next headlines.
    for (const auto &[slot, card] : s.slotCards()) {
        // Slot k shows headline currentIndex + k, so with the index at 2 the slots show 2, 3 and
        // 4.
        EXPECT_EQ(s.headlineOf(card), s.currentIndex() + slot);
        EXPECT_TRUE(s.isOnScreen(card));
    }
    // There are three slots, fewer near the end. With count 5 and index 3 that is min(3, 5 - 3) =
    // 2 slots.
    EXPECT_EQ(s.slotCards().size(), qMin(3, s.count() - s.currentIndex()));
}

TEST(CardDeckStateCases, AReloadShowsTheHeadlinesFromItsIndexInTheSlots)
{
    struct Case {
        int count;
        int index;
        QList<int> shown; // the headline in slot 0, 1, 2
    };
    // Each row is a count, a start index and the headlines expected in the slots. For example, {5,
    // 3, {3, 4}} leaves slot 2 empty because headline 5 does not exist.
    const Case cases[] = {
        {0, 0, {}}, {1, 0, {0}}, {2, 0, {0, 1}}, {5, 0, {0, 1, 2}}, {5, 2, {2, 3, 4}}, {5, 3, {3, 4}}, {5, 4, {4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.count << " k " << c.index);
        Deck deck;
        deck.state.reload(c.index, c.count);
        QList<int> shown;
        for (const auto &[slot, card] : deck.state.slotCards())
            shown.append(deck.state.headlineOf(card));
        EXPECT_EQ(shown, c.shown);
        // Three cards after build and reload, for every count from 0 to 5.
        EXPECT_EQ(deck.made, 3) << "reloads make no card";
        // A fresh reload leaves nothing in the reuse slot.
        EXPECT_FALSE(deck.state.dequeue());
        expectInvariants(deck.state);
        // A spare card answers no lookup.
        for (int card : deck.state.container()) {
            // A hidden card carries kSpareTag, so cardWithTag never returns it for a headline.
            if (deck.state.isHidden(card)) {
                EXPECT_EQ(deck.state.tagOf(card), headlines::CardDeckState::kSpareTag);
            }
        }
    }
}

TEST(CardDeckStateCases, SwipeUpFromTheFirstOfFiveBringsTheFourthBehindAndParksTheFlyingCard)
{
    Deck deck;
    deck.state.reload(0, 5);
    // Starting at index 0, the front card is tagged 100.
    const int front = *deck.state.cardWithTag(100);
    // Cleared so that only what the swipe itself asks for is counted.
    deck.requested.clear();
    const auto move = deck.state.swipeUp();
    EXPECT_TRUE(move.moved);
    EXPECT_EQ(move.flying, front);
    EXPECT_EQ(deck.state.currentIndex(), 1);
    // The swipe moves the index from 0 to 1. Slots 0 and 1 now show headlines 1 and 2, which
    // already had cards, so only headline 3, for slot 2, is requested.
    EXPECT_EQ(deck.requested, QList<int>{3});
    EXPECT_EQ(deck.state.headlineOf(deck.state.slotCards().at(2).second), 3);
    // Only after the flight is finished is the flown card parked. It becomes the reuse slot's card
    // and the first, backmost entry of cards().
    deck.state.finishFlyOut(move.flight);
    EXPECT_EQ(deck.state.dequeue(), front);
    EXPECT_EQ(deck.state.cards().first(), front);
    expectInvariants(deck.state);
}

TEST(CardDeckStateCases, TheEndsOfTheDay)
{
    Deck deck;
    deck.state.reload(0, 1);
    // With a single headline, index 0 is already the last one. Swiping up reports the end of the
    // day and does not move; swiping down at index 0 also does not move.
    const auto atEnd = deck.state.swipeUp();
    EXPECT_TRUE(atEnd.hasScrolledEnd);
    EXPECT_FALSE(atEnd.moved);
    EXPECT_FALSE(deck.state.swipeDown().moved);
    expectInvariants(deck.state);

    // From the second-to-last headline nothing is asked and only the last one shows.
    deck.state.reload(3, 5);
    // After reload(3, 5) the swipe moves the index from 3 to 4. Slot 2 would need headline 6,
    // which does not exist, so nothing is requested, and min(3, 5 - 4) leaves one slot.
    deck.requested.clear();
    const auto move = deck.state.swipeUp();
    deck.state.finishFlyOut(move.flight);
    EXPECT_TRUE(deck.requested.isEmpty());
    EXPECT_EQ(deck.state.slotCards().size(), 1);
    expectInvariants(deck.state);

    // A day without headlines ignores swipes.
    deck.state.reload(0, 0);
    // With no headlines there is no last headline to pass, so even swiping up reports no end.
    EXPECT_FALSE(deck.state.swipeUp().moved);
    EXPECT_FALSE(deck.state.swipeUp().hasScrolledEnd);
    EXPECT_FALSE(deck.state.swipeDown().moved);
}

TEST(CardDeckStateCases, SwipeDownBringsThePreviousHeadlineBackOnTop)
{
    Deck deck;
    deck.state.reload(1, 5);
    // From index 1, swiping down brings headline 0's card back.
    const auto move = deck.state.swipeDown();
    EXPECT_TRUE(move.moved);
    EXPECT_EQ(deck.state.currentIndex(), 0);
    EXPECT_EQ(deck.state.headlineOf(move.flying), 0);
    // The returning card must be the last entry of container(), which expectInvariants reads as
    // frontmost.
    EXPECT_EQ(deck.state.container().last(), move.flying);
    expectInvariants(deck.state);
}

TEST(CardDeckStateCases, RandomSwipeSequencesKeepTheInvariants)
{
    for (const int count : {2, 3, 4, 5, 8}) {
        // Each seed makes QRandomGenerator repeat the same swipe sequence, so a failure can be
        // replayed from the N and seed in the trace.
        for (quint32 seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << "N " << count << " seed " << seed);
            QRandomGenerator random(seed);
            Deck deck;
            // The start index is random within 0 … count-1.
            deck.state.reload(random.bounded(count), count);
            expectInvariants(deck.state);
            for (int step = 0; step < 40; ++step) {
                const int before = deck.state.currentIndex();
                const bool up = random.bounded(2) == 0;
                const auto move = up ? deck.state.swipeUp() : deck.state.swipeDown();
                if (move.moved)
                    EXPECT_EQ(deck.state.currentIndex(), before + (up ? 1 : -1));
                else
                    EXPECT_EQ(deck.state.currentIndex(), before);
                // hasScrolledEnd is set exactly when swiping up from the last headline. A swipe
                // down never sets it, and neither does a swipe up from anywhere else.
                EXPECT_EQ(move.hasScrolledEnd, up && before == count - 1);
                // The flight is finished at once, and only when the move produced one, so every
                // step ends with nothing flying, as expectInvariants requires.
                if (move.flight)
                    deck.state.finishFlyOut(move.flight);
                // Returning at the first failure keeps one bad sequence from flooding the output
                // across the 100 seed and count runs.
                if (HasFailure())
                    return;
                expectInvariants(deck.state);
                // At steps 12, 25 and 38 the deck is reloaded at its current index in
                // mid-sequence, and the invariants must still hold on the next step.
                if (step % 13 == 12)
                    deck.state.reload(deck.state.currentIndex(), count);
            }
        }
    }
}

TEST(CardDeckStateCases, ASwipeDuringAFlyOutFinishesItFirst)
{
    Deck deck;
    deck.state.reload(0, 6);
    const auto first = deck.state.swipeUp();
    // The second swipe must still move the deck and must send a different card flying.
    const auto second = deck.state.swipeUp(); // before the first card has left
    EXPECT_TRUE(second.moved);
    EXPECT_NE(first.flying, second.flying);
    deck.state.finishFlyOut(first.flight); // its late end changes nothing
    // Still flying, because the second card's flight has not been finished yet.
    EXPECT_TRUE(deck.state.isFlying());
    deck.state.finishFlyOut(second.flight);
    // Both swipes count: the index goes from 0 to 1 to 2.
    EXPECT_EQ(deck.state.currentIndex(), 2);
    expectInvariants(deck.state);
    // Swipe up, swipe down before that flight is finished, then end the up flight late. The down
    // swipe's result is not kept, yet afterwards no card may be left flying.
    const auto down = deck.state.swipeUp();
    deck.state.swipeDown();
    deck.state.finishFlyOut(down.flight);
    expectInvariants(deck.state);
}

TEST(CardDeckStateCases, SlotGeometry)
{
    const QSizeF size(375, 500);
    // For a 375 × 500 deck, slot 0 is 340 × 470 at (20, 15).
    EXPECT_EQ(headlines::CardDeckState::slotFrame(0, size), QRectF(20, 15, 340, 470));
    // Each step back shrinks width and height by a further 5% of slot 0, moves 10 to the left and
    // moves down by 2.5% of slot 0's height, 11.75 here.
    EXPECT_EQ(headlines::CardDeckState::slotFrame(1, size), QRectF(10, 15 + 0.025 * 470, 0.95 * 340, 0.95 * 470));
    EXPECT_EQ(headlines::CardDeckState::slotFrame(2, size), QRectF(0, 15 + 0.05 * 470, 0.9 * 340, 0.9 * 470));
    EXPECT_DOUBLE_EQ(headlines::CardDeckState::slotAlpha(2), 0.2);
}

} // namespace
