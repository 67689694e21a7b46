#pragma once

#include "Classes/Headlines/CardDeckView.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/CollectionViewCell.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace headlines {

// One day of the headlines carousel: the day's card deck, whose data source and
// delegate it is. It configures the cards the deck asks for and passes their taps, the
// deck's page changes and the swipe past the last card on as its own signals, each
// limited to the page's current use: preparing the page for reuse ends every
// subscription made to them and every card binding made during that use.
class DayPageCell : public ui::CollectionViewCell, public CardDeckDataSource, public CardDeckDelegate {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "DayPageCell";

    explicit DayPageCell(QWidget *parent = nullptr);
    explicit DayPageCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~DayPageCell() override;

    void reloadDataWithDatas(const QList<HeadlineRecord> &datas, int currentPage);
    // The cards on the deck show the influence values of a new influence reply.
    void refreshInfluence();
    void startTimer();
    void endTimer();
    // Ends the current use: its subscriptions end with it.
    void prepareForReuse() override;

    [[nodiscard]] CardDeckView *slideView() const { return _slideView; }
    [[nodiscard]] const QList<HeadlineRecord> &records() const { return _records; }

    // The card's headline record on each tap.
    [[nodiscard]] reactive::Signal<HeadlineRecord> itemsSelectedSignal() const { return limited(_selectedSubject); }
    [[nodiscard]] reactive::Signal<HeadlineRecord> powerSignal() const { return limited(_powerSubject); }
    [[nodiscard]] reactive::Signal<HeadlineRecord> relativeStock() const { return limited(_stockSubject); }
    [[nodiscard]] reactive::Signal<HeadlineRecord> relativeTopic() const { return limited(_topicSubject); }
    [[nodiscard]] reactive::Signal<HeadlineRecord> stockDetail() const { return limited(_stockDetailSubject); }
    [[nodiscard]] reactive::Signal<HeadlineRecord> topicDetail() const { return limited(_topicDetailSubject); }
    // A swipe up on the last card.
    [[nodiscard]] reactive::Signal<reactive::Unit> nextCellSignal() const { return limited(_nextCellSubject); }
    // The deck's new front-card index.
    [[nodiscard]] reactive::Signal<int> pageChangeSignal() const { return limited(_pageChangeSubject); }

    int numberOfItemsInView(CardDeckView *slideView) override;
    HeadlineCardView *viewForSlideView(CardDeckView *slideView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(CardDeckView *slideView, const ui::IndexPath &indexPath) override;
    void slideView(CardDeckView *slideView, bool hasScrolledEnd) override;

protected:
    void layoutSubviews() override;

private:
    // `subject`'s values until the page is next prepared for reuse.
    template <typename T>
    [[nodiscard]] reactive::Signal<T> limited(const reactive::Subject<T> &subject) const
    {
        const reactive::Signal<T> source = subject.signal();
        const reactive::Signal<reactive::Unit> ended = _use->signal();
        return reactive::Signal<T>([source, ended](const reactive::Subscriber<T> &out) {
            const reactive::Disposable values = source.subscribe([out](const T &value) { out.sendNext(value); });
            const reactive::Disposable end = ended.subscribe({}, {}, [out, values] {
                values.dispose();
                out.sendCompleted();
            });
            return reactive::Disposable([values, end] {
                values.dispose();
                end.dispose();
            });
        });
    }

    QPointer<CardDeckView> _slideView;
    QList<HeadlineRecord> _records;

    reactive::Subject<HeadlineRecord> _selectedSubject;
    reactive::Subject<HeadlineRecord> _powerSubject;
    reactive::Subject<HeadlineRecord> _stockSubject;
    reactive::Subject<HeadlineRecord> _topicSubject;
    reactive::Subject<HeadlineRecord> _stockDetailSubject;
    reactive::Subject<HeadlineRecord> _topicDetailSubject;
    reactive::Subject<reactive::Unit> _nextCellSubject;
    reactive::Subject<int> _pageChangeSubject;
    // The current use; replacing it completes every limited subscription.
    std::unique_ptr<reactive::Subject<reactive::Unit>> _use;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace headlines
