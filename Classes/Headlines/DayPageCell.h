#pragma once

#include "Classes/Headlines/HeadlineRecord.h"
#include "Classes/Headlines/CardDeckView.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/CollectionViewCell.h"

#include <QList>
#include <QPointer>

#include <memory>

// One day of the headlines carousel: the day's card deck, whose data source and
// delegate it is. It configures the cards the deck asks for and passes their taps, the
// deck's page changes and the swipe past the last card on as its own signals, each
// limited to the page's current use: preparing the page for reuse ends every
// subscription made to them and every card binding made during that use.
class QVNHeadLineCollectionCell : public ui::CollectionViewCell, public TTSlideViewDataSource, public TTSlideViewDelegate {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "QVNHeadLineCollectionCell";

    explicit QVNHeadLineCollectionCell(QWidget *parent = nullptr);
    explicit QVNHeadLineCollectionCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~QVNHeadLineCollectionCell() override;

    void reloadDataWithDatas(const QList<QVNHeadLineNewsModel> &datas, int currentPage);
    // The cards on the deck show the influence values of a new influence reply.
    void refreshInfluence();
    void startTimer();
    void endTimer();
    // Ends the current use: its subscriptions end with it.
    void prepareForReuse() override;

    [[nodiscard]] TTSlideView *slideView() const { return _slideView; }
    [[nodiscard]] const QList<QVNHeadLineNewsModel> &arrDatas() const { return _arrDatas; }

    // The card's headline record on each tap.
    [[nodiscard]] rx::Signal<QVNHeadLineNewsModel> itemsSelectedSignal() const { return limited(_selectedSubject); }
    [[nodiscard]] rx::Signal<QVNHeadLineNewsModel> powerSignal() const { return limited(_powerSubject); }
    [[nodiscard]] rx::Signal<QVNHeadLineNewsModel> relativeStock() const { return limited(_stockSubject); }
    [[nodiscard]] rx::Signal<QVNHeadLineNewsModel> relativeTopic() const { return limited(_topicSubject); }
    [[nodiscard]] rx::Signal<QVNHeadLineNewsModel> stockDetail() const { return limited(_stockDetailSubject); }
    [[nodiscard]] rx::Signal<QVNHeadLineNewsModel> topicDetail() const { return limited(_topicDetailSubject); }
    // A swipe up on the last card.
    [[nodiscard]] rx::Signal<rx::Unit> nextCellSignal() const { return limited(_nextCellSubject); }
    // The deck's new front-card index.
    [[nodiscard]] rx::Signal<int> pageChangeSignal() const { return limited(_pageChangeSubject); }

    int numberOfItemsInView(TTSlideView *slideView) override;
    TTSlideViewCell *viewForSlideView(TTSlideView *slideView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TTSlideView *slideView, const ui::IndexPath &indexPath) override;
    void slideView(TTSlideView *slideView, bool hasScrolledEnd) override;

protected:
    void layoutSubviews() override;

private:
    // `subject`'s values until the page is next prepared for reuse.
    template <typename T>
    [[nodiscard]] rx::Signal<T> limited(const rx::Subject<T> &subject) const
    {
        const rx::Signal<T> source = subject.signal();
        const rx::Signal<rx::Unit> ended = _use->signal();
        return rx::Signal<T>([source, ended](const rx::Subscriber<T> &out) {
            const rx::Disposable values = source.subscribe([out](const T &value) { out.sendNext(value); });
            const rx::Disposable end = ended.subscribe({}, {}, [out, values] {
                values.dispose();
                out.sendCompleted();
            });
            return rx::Disposable([values, end] {
                values.dispose();
                end.dispose();
            });
        });
    }

    QPointer<TTSlideView> _slideView;
    QList<QVNHeadLineNewsModel> _arrDatas;

    rx::Subject<QVNHeadLineNewsModel> _selectedSubject;
    rx::Subject<QVNHeadLineNewsModel> _powerSubject;
    rx::Subject<QVNHeadLineNewsModel> _stockSubject;
    rx::Subject<QVNHeadLineNewsModel> _topicSubject;
    rx::Subject<QVNHeadLineNewsModel> _stockDetailSubject;
    rx::Subject<QVNHeadLineNewsModel> _topicDetailSubject;
    rx::Subject<rx::Unit> _nextCellSubject;
    rx::Subject<int> _pageChangeSubject;
    // The current use; replacing it completes every limited subscription.
    std::unique_ptr<rx::Subject<rx::Unit>> _use;
    rx::CompositeDisposable _disposables; // keep last
};
