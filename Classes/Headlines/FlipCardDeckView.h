#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/View.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QTransform>
#include <QVariantList>

namespace ui {
struct Touch;
class TouchTracker;
}

namespace headlines {

class FlipCardView; // namespace ui

// Four stacked cards, each behind one squeezed a little more and shifted a little
// less to the right; a vertical drag of the front card flips it away up and to the
// right and the next one comes forward. It posts "PageViewsBeginTouch" when a touch
// begins and "PageViewsEndTouch" when it ends, so a scrolling container can hold still
// meanwhile.
class FlipCardDeckView : public ui::View {
    Q_OBJECT
public:
    static inline const QString kBeginTouchNotification = QStringLiteral("PageViewsBeginTouch");
    static inline const QString kEndTouchNotification = QStringLiteral("PageViewsEndTouch");
    static constexpr int kItemCount = 4;
    static constexpr qreal kFlipDistance = 50;
    static constexpr qreal kDragThreshold = 10;
    static constexpr qreal kFlipSeconds = 0.5;
    static constexpr qreal kRestackSeconds = 0.3;

    // `items` is not used: the cards show placeholders.
    FlipCardDeckView(const QRectF &frame, const QVariantList &items, ui::View *parent = nullptr);
    ~FlipCardDeckView() override;

    // Does nothing: the hook for real data on the cards.
    void configureViewItemsWithDatas(const QVariantList &datas);

    // Flips the front card away; the others move forward once it has gone.
    void nextPage();

    // The cards from back (first) to front (last).
    [[nodiscard]] const QList<FlipCardView *> &cards() const { return _cards; }
    [[nodiscard]] FlipCardView *frontItem() const { return _cards.isEmpty() ? nullptr : _cards.last(); }
    [[nodiscard]] ui::TouchTracker *touchTracker() const { return _tracker; }

    // The resting transform of the card at `position` (0 = back): a vertical squeeze of
    // 1 - 0.05 x (count - position) and a shift right of 10 x (position - 1), none at 0.
    [[nodiscard]] static QTransform restingTransform(int position);
    // Applies the resting transforms of positions 1 to 3 and shows those cards.
    void reLayoutSubViews();

protected:
    void layoutSubviews() override;

private:
    void handleTouch(const ui::Touch &touch);
    void flipDidStop(FlipCardView *item, bool finished);

    QList<FlipCardView *> _cards;
    ui::TouchTracker *_tracker = nullptr; // owned by this view
    QPointF _beginTouchPoint;
    QPointF _lastTouchPoint;
    bool _bAnimation = false;
    // Bumped whenever a touch moves the front card, so a flip that a later drag
    // interrupted knows it did not finish.
    int _transformGeneration = 0;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace headlines
