/*
 * Hosts one day's CardDeckView as its data source and delegate: reloadDataWithDatas() stores the
 * records, and the deck then pulls the count and cards back through numberOfItemsInView() and
 * viewForSlideView(). Each time a card is configured, its tap signals are rebound to the cell's
 * subjects, and each binding, like each outward signal, ends when prepareForReuse() replaces the
 * _use subject.
 */
#include "Classes/Headlines/DayPageCell.h"

#include "Classes/Headlines/HeadlineCardView.h"

namespace headlines {

DayPageCell::DayPageCell(QWidget *parent)
    : DayPageCell(QString::fromLatin1(kReuseIdentifier), parent)
{
}

DayPageCell::DayPageCell(const QString &reuseIdentifier, QWidget *parent)
    : ui::CollectionViewCell(reuseIdentifier, parent)
    , _use(std::make_unique<reactive::Subject<reactive::Unit>>())
{
    // Sized to the bounds at construction; layoutSubviews() resizes it later.
    _slideView = new CardDeckView(bounds(), this);
    _slideView->setDelegate(this);
    _slideView->setDataSource(this);
    _disposables.add(_slideView->pageChangeSignal().subscribe([this](int index) { _pageChangeSubject.sendNext(index); }));
}

DayPageCell::~DayPageCell()
{
    // The deck is a child widget; clearing the pointers keeps it from calling back into this cell
    // while the cell is being destroyed.
    if (_slideView) {
        _slideView->setDataSource(nullptr);
        _slideView->setDelegate(nullptr);
    }
}

void DayPageCell::layoutSubviews()
{
    // The deck fills the page; its cards keep the frames of its last reload.
    if (_slideView && _slideView->frame() != bounds()) {
        // Only on a size change: reloading at the current index lays the cards out again for the
        // new size.
        _slideView->setFrame(bounds());
        _slideView->bgView()->setFrame(bounds());
        _slideView->reloadUIView(_slideView->currentIndex());
    }
}

void DayPageCell::prepareForReuse()
{
    ui::CollectionViewCell::prepareForReuse();
    // A page handed out again starts flat; the layout gives it its depth.
    setTransform(QTransform());
    // The new subject ends every limited subscription and card binding of the old use.
    _use = std::make_unique<reactive::Subject<reactive::Unit>>();
}

void DayPageCell::reloadDataWithDatas(const QList<HeadlineRecord> &datas, int currentPage)
{
    // Stored first, because the reload calls back into numberOfItemsInView() and
    // viewForSlideView(), which read _records.
    _records = datas;
    _slideView->reloadUIView(currentPage);
}

void DayPageCell::refreshInfluence()
{
    _slideView->refreshInfluence();
}

void DayPageCell::startTimer()
{
    _slideView->startTimer();
}

void DayPageCell::endTimer()
{
    _slideView->endTimer();
}

int DayPageCell::numberOfItemsInView(CardDeckView *)
{
    return int(_records.size());
}

qreal DayPageCell::heightForRowAtIndexPath(CardDeckView *, const ui::IndexPath &)
{
    return 0;
}

HeadlineCardView *DayPageCell::viewForSlideView(CardDeckView *slideView, const ui::IndexPath &indexPath)
{
    const QString key = QString::fromLatin1(HeadlineCardView::kReusableIdentifier);
    HeadlineCardView *card = slideView->dequeueReusableCellWithIdentifier(key);
    // Parented to the deck, which adopts it under a new id in requestCard().
    if (!card)
        card = new HeadlineCardView(key, slideView);
    // A row outside the records gets the card back unconfigured.
    if (indexPath.row < 0 || indexPath.row >= _records.size())
        return card;
    const HeadlineRecord *record = &_records.at(indexPath.row);
    card->configureCell(record);

    // A card handed out for another headline forwards only the new one.
    const auto bind = [this, record](reactive::Disposable &slot, const reactive::Signal<reactive::Unit> &signal,
                                     reactive::Subject<HeadlineRecord> &subject) {
        // Dropping the card's earlier binding stops a recycled card forwarding its previous
        // headline.
        slot.dispose();
        // Copied now: `record` points into _records, which a later reload replaces.
        const HeadlineRecord value = *record;
        const reactive::Signal<reactive::Unit> ended = _use->signal();
        const reactive::Disposable forward = signal.subscribe([&subject, value](reactive::Unit) { subject.sendNext(value); });
        // When the current use ends, the forwarding subscription is disposed.
        const reactive::Disposable end = ended.subscribe({}, {}, [forward] { forward.dispose(); });
        slot = reactive::Disposable([forward, end] {
            forward.dispose();
            end.dispose();
        });
    };
    bind(card->stockDispose, card->relativeStock(), _stockSubject);
    bind(card->powerDispose, card->powerSignal(), _powerSubject);
    bind(card->topicDispose, card->relativeTopic(), _topicSubject);
    bind(card->selectedDispose, card->selectCellSignal(), _selectedSubject);
    bind(card->stockDetailDispose, card->stockDetailSignal(), _stockDetailSubject);
    bind(card->topicDetailDispose, card->topicDetailSignal(), _topicDetailSubject);
    return card;
}

void DayPageCell::slideView(CardDeckView *, bool)
{
    // Reached on a swipe up while the last headline is in front.
    _nextCellSubject.sendNext({});
}

} // namespace headlines
