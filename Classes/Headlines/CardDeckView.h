#pragma once

#include "Classes/Headlines/CardDeckState.h"
#include "Classes/Headlines/HeadlineCardView.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace headlines {

class CardDeckView;

// What a deck asks of its owner. viewForSlideView must take the card from
// dequeueReusableCellWithIdentifier() (creating one only when the slot is empty),
// configure it for the headline at `indexPath.row` and return that same card.
class CardDeckDataSource {
public:
    virtual ~CardDeckDataSource() = default;
    virtual int numberOfItemsInView(CardDeckView *slideView) = 0;
    virtual HeadlineCardView *viewForSlideView(CardDeckView *slideView, const ui::IndexPath &indexPath) = 0;
    virtual qreal heightForRowAtIndexPath(CardDeckView *slideView, const ui::IndexPath &indexPath) = 0;
};

class CardDeckDelegate {
public:
    virtual ~CardDeckDelegate() = default;
    // A swipe up while the last headline is in front.
    virtual void slideView(CardDeckView *slideView, bool hasScrolledEnd)
    {
        Q_UNUSED(slideView);
        Q_UNUSED(hasScrolledEnd);
    }
};

// A day's headlines as a stack of cards: the current one in front, the next two
// behind it, smaller and fainter. A swipe up flies the front card off to the top
// right and brings the next forward; a swipe down brings the previous one back. At
// most four cards exist; they are recycled through a one-card reuse slot. Every 3 s
// the front card ticks its influence value.
class CardDeckView : public ui::View {
    Q_OBJECT
public:
    static constexpr int kTickMs = 3000;
    static constexpr qreal kMoveSeconds = 0.3;

    explicit CardDeckView(const QRectF &frame, QWidget *parent = nullptr);
    ~CardDeckView() override;

    void setDataSource(CardDeckDataSource *dataSource) { _dataSource = dataSource; }
    void setDelegate(CardDeckDelegate *delegate) { _delegate = delegate; }

    // Makes headline `index` the front one and asks for the cards again.
    void reloadUIView(int index);
    // The cards in the stack show their influence read-outs again (a new influence
    // reply); the stack and its cards stay as they are.
    void refreshInfluence();
    // The card in the reuse slot under that key, or null; the slot keeps it.
    [[nodiscard]] HeadlineCardView *dequeueReusableCellWithIdentifier(const QString &identifier) const;
    void startTimer();
    void endTimer();
    [[nodiscard]] bool isTimerRunning() const;
    // What the timer does at each firing: the front card ticks by a random 0 to 9.
    void getRandomNumber();
    // The random source of the ticks (a uniform 32-bit value); tests fix it.
    void setRandomSource(std::function<quint32()> source) { _random = std::move(source); }

    // The new front index after each swipe that moved the stack.
    [[nodiscard]] reactive::Signal<int> pageChangeSignal() const { return _pageChange.signal(); }

    void swipeUp();
    void swipeDown();

    [[nodiscard]] int currentIndex() const { return _state.currentIndex(); }
    [[nodiscard]] const CardDeckState &state() const { return _state; }
    [[nodiscard]] HeadlineCardView *card(int id) const { return _cards.value(id); }
    // The id of a card (-1 for a card the deck does not own).
    [[nodiscard]] int idOf(const HeadlineCardView *card) const;
    // The card showing headline i (tag 100 + i) in the container, or null.
    [[nodiscard]] HeadlineCardView *cardWithTag(int tag) const;
    // The container of the cards on screen, which carries the swipes.
    [[nodiscard]] ui::ScrollView *bgView() const { return _bgView; }

private:
    int makeCard();
    int requestCard(int index);
    void dropCard(int id);
    void sync();
    void placeSlots(bool animated);

    CardDeckDataSource *_dataSource = nullptr;
    CardDeckDelegate *_delegate = nullptr;
    QPointer<ui::ScrollView> _bgView;
    QPointer<QTimer> _timer;
    QHash<int, QPointer<HeadlineCardView>> _cards;
    int _nextId = 0;
    QRectF _originFrame;
    std::function<quint32()> _random;
    CardDeckState _state;
    reactive::Subject<int> _pageChange;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace headlines
