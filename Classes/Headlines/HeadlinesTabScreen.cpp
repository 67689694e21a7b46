/*
 * Runs the headline tab: a horizontally paging carousel with one DayPageCell per day of the feed,
 * each section holding exactly one item. Page loads go through `_feed`, whose beginLoad,
 * applyReply and applyError decide whether a reply still counts. The carousel then reloads on the
 * next main-loop turn, and the reply's influence is fetched and refreshed on the visible pages. A
 * repeating timer re-asks the influence of all loaded headlines in chunks. Signals bound per cell
 * in bindPage open articles, influence and detail screens or the next day, and drag and
 * deceleration ends drive reloads, load-more and a page read-out that fades after a delay.
 */
#include "Classes/Headlines/HeadlinesTabScreen.h"

#include "Classes/Core/AppServices/AppServices.h"
#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Component/GuidanceView.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Headlines/FlipCardDeckView.h"
#include "Classes/Headlines/CarouselLayout.h"
#include "Classes/Headlines/DayPageCell.h"
#include "Classes/Headlines/ArticlePagerScreen.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBarController.h"

#include <QJsonArray>
#include <QTimer>

namespace headlines {

namespace {

const QString kReloadAlertMessage = QStringLiteral("NotificationReloadAlertMessage");
const QColor kNavigationGrey(40, 40, 40);
constexpr qreal kPageLabelAlpha = 0.6;
constexpr qreal kHintAlpha = 0.8;

// Converts each record with foundation::toJson, in order; an empty list gives an empty array.
template <typename M>
QJsonArray recordsAsJson(const QList<M> &records)
{
    QJsonArray array;
    for (const M &record : records)
        array.append(foundation::toJson(record));
    return array;
}

} // namespace

HeadlinesTabScreen::HeadlinesTabScreen(QObject *parent)
    : core::baseui::BaseScreen(parent)
    , viewModel(HeadlineStore::shared())
{
    setNavigationColor(kNavigationGrey);
}

// The data source and delegate are cleared so a collection view still alive after this screen
// holds no pointer to it. Notification observers are removed for the same reason.
HeadlinesTabScreen::~HeadlinesTabScreen()
{
    if (_collectionView) {
        _collectionView->setDataSource(nullptr);
        _collectionView->setDelegate(nullptr);
    }
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void HeadlinesTabScreen::viewDidLoad()
{
    core::baseui::BaseScreen::viewDidLoad();
    makeTitleView();
    setRightNavigationItemBarImage(ui::Image::named(QStringLiteral("search.png")));
    setMessageImage(false);
    view()->setBackgroundColor(Qt::black);

    // The timer is parented to this screen, so it goes with it. Its first updateHeadlinesPower
    // comes one interval after start, not at once.
    _powerTimer = new QTimer(this);
    _powerTimer->setInterval(kPowerIntervalMs);
    connect(_powerTimer, &QTimer::timeout, this, &HeadlinesTabScreen::updateHeadlinesPower);
    _powerTimer->start();

    // The first size is the screen's height less 64 and 49. viewWillLayoutSubviews replaces both
    // the layout and the frame with the view's bounds once they differ.
    const QSizeF carousel(ui::Screen::width(), ui::Screen::height() - 64 - 49);
    _collectionView = new ui::CollectionView(CarouselLayout::prepareLayout(carousel), view());
    _collectionView->setFrame(QRectF(QPointF(), carousel));
    _collectionView->setPagingEnabled(true);
    _collectionView->setAlwaysBounceHorizontal(true);
    _collectionView->setBackgroundColor(Qt::black);
    // The factory lets dequeueReusableCell build a DayPageCell when no reusable one is free.
    _collectionView->registerCellFactory(QString::fromLatin1(DayPageCell::kReuseIdentifier),
                                         [](const QString &identifier) {
                                             return new DayPageCell(identifier);
                                         });
    CarouselLayout::install(_collectionView);
    _collectionView->setDataSource(this);
    _collectionView->setDelegate(this);
    // Drag ends and deceleration ends drive pull-to-reload, load-more and the page read-out.
    _disposables.add(_collectionView->didEndDragging().subscribe([this](bool) { scrollViewDidEndDragging(); }));
    _disposables.add(
        _collectionView->didEndDecelerating().subscribe([this](reactive::Unit) { scrollViewDidEndDecelerating(); }));

    auto &center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(kReloadAlertMessage, this, [this](const foundation::Notification &) { setMessageImage(true); });
    // While a card deck is being touched, carousel scrolling is off, so a card drag does not also
    // page between days.
    center.addObserver(FlipCardDeckView::kBeginTouchNotification, this, [this](const foundation::Notification &) {
        if (_collectionView)
            _collectionView->setScrollEnabled(false);
    });
    center.addObserver(FlipCardDeckView::kEndTouchNotification, this, [this](const foundation::Notification &) {
        if (_collectionView)
            _collectionView->setScrollEnabled(true);
    });

    // The label is built visible and then hidden at once by hidePageNumLabel, which fades it out
    // and restores its alpha for the next showing.
    _pageLabel = createLabelWithFont(core::baseui::adaptiveFont(16), QColor(160, 160, 160), Qt::AlignHCenter);
    view()->addSubview(_pageLabel);
    _pageLabel->setBackgroundColor(Qt::white);
    _pageLabel->setAlpha(kPageLabelAlpha);
    _pageLabel->setCornerRadius(4);
    _pageLabel->setClipsToBounds(true);
    _pageLabel->setFrame(ui::Screen::width() - 70, 40, 60, 30);
    _pageNumTimer = new QTimer(this);
    _pageNumTimer->setSingleShot(true);
    _pageNumTimer->setInterval(kPageNumHideMs);
    connect(_pageNumTimer, &QTimer::timeout, this, &HeadlinesTabScreen::hidePageNumLabel);
    hidePageNumLabel();

    // The drag hint appears only while the stored count is non-zero; pageChanged counts it down
    // and removes the hint at the last step.
    if (core::storage::SettingsStore::getHeadlineDragCount() != 0) {
        _dragHintImageView = new ui::ImageView(view());
        _dragHintImageView->setImage(ui::Image::named(QStringLiteral("headline_drag_hint.jpg")));
        _dragHintImageView->setFrame(0, 0, ui::Screen::width(), 30);
        _dragHintImageView->setAlpha(kHintAlpha);
    }
}

void HeadlinesTabScreen::makeTitleView()
{
    auto *button = new ui::Button();
    button->setFrame(0, 0, 120, 40);
    button->setTitleFont(ui::Font::systemFontOfSize(16));
    button->setTitle(QStringLiteral("头条内参 "));
    button->setTitleColor(Qt::white);
    const ui::Image help = ui::Image::named(QStringLiteral("question_hl.png"));
    button->setImage(help);
    // The picture after the title: the title moves left by the picture's width, the
    // picture right by the title's.
    const qreal titleWidth = ui::Label::widthOfText(QStringLiteral("头条内参 "), ui::Font::systemFontOfSize(16));
    // The insets swap the picture and the title. With a 12-wide picture and a 60-wide title, the
    // title shifts 12 left and the picture 60 right.
    button->setTitleEdgeInsets(QMarginsF(-help.size().width(), 0, help.size().width(), 0));
    button->setImageEdgeInsets(QMarginsF(titleWidth, 0, -titleWidth, 0));
    _disposables.add(button->clicks().subscribe([this](reactive::Unit) { openExplanation(); }));
    _titleButton = button;
    navigationItem()->setTitleView(button);
}

void HeadlinesTabScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseScreen::viewWillLayoutSubviews();
    // The layout is rebuilt only once the view has a width and the frame differs from the bounds,
    // not on every layout pass.
    if (_collectionView && view()->width() > 0 && _collectionView->frame() != view()->bounds()) {
        _collectionView->setLayout(CarouselLayout::prepareLayout(view()->bounds().size()));
        _collectionView->setFrame(view()->bounds());
    }
}

void HeadlinesTabScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseScreen::viewWillAppear(animated);
    // This relies on viewDidLoad having created `_collectionView`.
    _collectionView->reloadData();
    if (core::storage::SettingsStore::shouldRefreshHeadline()) {
        // With days loaded, the carousel first jumps back to day 0. The feed is reset to page 1
        // and reloaded, and the flag is cleared so this happens once per refresh request.
        if (_feed.dayCount() > 0)
            scrollToSection(0, ui::CollectionView::ScrollPosition::CenteredHorizontally, false);
        _feed.iPageNum = 1;
        loadDataSource();
        core::storage::SettingsStore::setHasRefreshHeadline();
    }
    // The unread icon shows only for a logged-in user with unread messages in the local database.
    setMessageImage(!core::storage::SettingsStore::getLoginToken().isEmpty()
                    && core::storage::DatabaseStore::shareManager().getUnreadMessageCount() > 0);
}

void HeadlinesTabScreen::setMessageImage(bool unread)
{
    setLeftNavigationItemBarImage(
        ui::Image::named(unread ? QStringLiteral("message_unread.png") : QStringLiteral("message.png")));
}

void HeadlinesTabScreen::loadDataSource()
{
    showLoadingView();
    // The Load value carries the page and archive flag; it is passed back with the reply or error
    // so the feed can judge whether that answer is still current.
    const HeadlineFeed::Load load = _feed.beginLoad();
    const reactive::Signal<QJsonObject> reply = viewModel.getNewsListWithPage(load.page, load.shouldArchive);
    // Values and errors of the same reply signal are handled by two separate subscriptions, both
    // guarded by this screen.
    _disposables.add(reply.subscribe(reactive::guard(this, [this, load](const QJsonObject &value) {
        handleReply(load, value);
    })));
    _disposables.add(reply.subscribe({}, reactive::guard(this, [this, load](const reactive::Error &) {
        handleError(load);
    })));
}

void HeadlinesTabScreen::handleReply(const HeadlineFeed::Load &load, const QJsonObject &reply)
{
    // A reply the feed drops changes nothing on screen and asks for no influence.
    if (_feed.applyReply(load, reply) == HeadlineFeed::Reply::Dropped)
        return;
    // Days on screen: a load-failed overlay left from before goes.
    if (_feed.dayCount() > 0 && _failedView)
        _failedView->removeFromSuperview();
    // The redisplay waits for the next turn of the main loop.
    foundation::Dispatch::mainAsync(this, [this] {
        hideLoadingView();
        _collectionView->reloadData();
    });
    if (core::storage::SettingsStore::isFirstLaunch()) {
        // The first-launch guidance covers the tab bar controller's view if there is one,
        // otherwise the navigation controller's, otherwise this screen's own view.
        ui::View *cover = tabBarController() ? tabBarController()->view()
                          : navigationController() ? navigationController()->view()
                                                   : view();
        auto *guidance = new component::GuidanceView(ui::Screen::bounds(), cover);
        guidance->raise();
        core::storage::SettingsStore::setHasLaunch();
    }
    // Its influence values go onto the pages on screen in place: the reply's one reload
    // of the carousel is the one above, so no card is configured (and no picture
    // fetched) twice for one page reply.
    _disposables.add(viewModel.getNewsPower(reply.value(QStringLiteral("payload")).toArray())
                         .subscribe(reactive::guard(this, [this](const HeadlineStore::SharedPowerMap &) {
                             refreshVisibleInfluence();
                         })));
}

void HeadlinesTabScreen::refreshVisibleInfluence()
{
    if (!_collectionView)
        return;
    // Only pages on screen are refreshed here.
    for (ui::CollectionViewCell *cell : _collectionView->visibleCells()) {
        if (auto *page = qobject_cast<DayPageCell *>(cell))
            page->refreshInfluence();
    }
}

void HeadlinesTabScreen::handleError(const HeadlineFeed::Load &load)
{
    // applyError runs even for a stale load, so the feed's state stays in step. Only the current
    // load hides the spinner and may raise the overlay.
    const bool overlay = _feed.applyError(load);
    if (!_feed.isCurrent(load))
        return;
    hideLoadingView();
    // At most one overlay: none is added when the feed asks for none or one is already shown.
    if (!overlay || _failedView)
        return;
    _failedView = new LoadFailedView(view()->bounds(), view());
    _failedView->raise();
    // The overlay's refresh retries through loadDataSource, which asks the feed for the next load.
    _disposables.add(_failedView->refreshSignal().subscribe([this](reactive::Unit) { loadDataSource(); }));
}

void HeadlinesTabScreen::scrollViewDidEndDragging()
{
    // The feed decides from the horizontal offset whether the drag was a pull to reload; a reload
    // always restarts at page 1.
    if (_feed.shouldPullReload(_collectionView->contentOffset().x())) {
        _feed.iPageNum = 1;
        loadDataSource();
    }
}

void HeadlinesTabScreen::scrollViewDidEndDecelerating()
{
    const qreal x = _collectionView->contentOffset().x();
    const qreal w = _collectionView->width();
    // Load-more and the read-out both come from the resting offset and page width.
    if (_feed.shouldLoadMore(x, w))
        loadDataSource();
    showReadOut(HeadlineFeed::dayAt(x, w));
    restartPageNumTimer();
}

void HeadlinesTabScreen::showReadOut(int day)
{
    _pageLabel->setHidden(false);
    _pageLabel->setText(_feed.readOut(day));
}

void HeadlinesTabScreen::restartPageNumTimer()
{
    // start() on a running single-shot timer restarts it, so the label hides one kPageNumHideMs
    // after the last page change.
    _pageNumTimer->start();
}

void HeadlinesTabScreen::hidePageNumLabel()
{
    _pageNumTimer->stop();
    // The completion is guarded by the label's QPointer, so a label destroyed mid-fade is not
    // touched.
    const QPointer<ui::Label> label = _pageLabel;
    ui::Animation::animate(
        this, kFadeSeconds, [label] { label->setAlpha(0); },
        reactive::guard(label, [label] {
            label->setHidden(true);
            label->setAlpha(kPageLabelAlpha);
        }));
}

void HeadlinesTabScreen::pageChanged(int section, int index)
{
    const int previous = _feed.pageInfo(section);
    // Only a forward move within a day counts down the hint. When the count read was 1, this step
    // uses it up, so the hint fades and is removed. The pointer is nulled first so later page
    // changes skip this.
    if (index > previous && _dragHintImageView) {
        const qint64 count = core::storage::SettingsStore::getHeadlineDragCount();
        if (count != 0) {
            core::storage::SettingsStore::reduceHeadlineDragCount();
            if (count == 1) {
                const QPointer<ui::ImageView> hint = _dragHintImageView;
                _dragHintImageView = nullptr;
                ui::Animation::animate(
                    this, kFadeSeconds, [hint] { hint->setAlpha(0); },
                    reactive::guard(hint, [hint] {
                        hint->removeFromSuperview();
                    }));
            }
        }
    }
    _pageLabel->setHidden(false);
    // The page index is stored per day, so willDisplayCell restores it when the page is shown
    // again.
    _feed.mapPageInfo.insert(section, index);
    _pageLabel->setText(_feed.readOut(section));
    restartPageNumTimer();
}

void HeadlinesTabScreen::nextDay(int section)
{
    // On the last day there is no next day to scroll to.
    if (section + 1 >= _feed.dayCount())
        return;
    // The whole day comes to rest: its item centred is its page aligned with the view.
    scrollToSection(section + 1, ui::CollectionView::ScrollPosition::CenteredHorizontally, true);
    _pageLabel->setHidden(false);
    _pageLabel->setText(_feed.readOut(section + 1));
}

void HeadlinesTabScreen::bindPage(DayPageCell *page, int section)
{
    // The page's bag is emptied each time the collection hands the page out again.
    reactive::CompositeDisposable *bag = &page->reuseDisposables();
    // `on` wraps an action taking the screen and a record into a subscriber guarded by this
    // screen, so cell signals call it only while the screen exists.
    const auto on = [this](auto action) {
        return reactive::guard(this, [this, action](const HeadlineRecord &model) {
            action(this, model);
        });
    };
    bag->add(page->itemsSelectedSignal().subscribe(
        on([](HeadlinesTabScreen *self, const HeadlineRecord &m) { self->openArticle(m); })));
    bag->add(page->powerSignal().subscribe(on([](HeadlinesTabScreen *self, const HeadlineRecord &m) {
        // A logged-in user gets the web-wide influence page. Otherwise the app's login flow, when
        // one is provided, is started and held in `_loginRequest`.
        if (!core::storage::SettingsStore::getLoginToken().isEmpty())
            self->goHeadlinePowerVCWithType(core::baseui::HeadlinePowerType::WebWideInfluence, m);
        else if (const auto &login = core::appservices::AppServices::shared().login)
            self->_loginRequest.set(login().subscribe([](reactive::Unit) {}));
    })));
    bag->add(page->relativeStock().subscribe(
        on([](HeadlinesTabScreen *self, const HeadlineRecord &m) {
            self->goHeadlinePowerVCWithType(core::baseui::HeadlinePowerType::RelatedStocks, m);
        })));
    bag->add(page->relativeTopic().subscribe(
        on([](HeadlinesTabScreen *self, const HeadlineRecord &m) {
            self->goHeadlinePowerVCWithType(core::baseui::HeadlinePowerType::RelatedThemes, m);
        })));
    // Only the first related stock or theme is opened; an empty list does nothing.
    bag->add(page->stockDetail().subscribe(on([](HeadlinesTabScreen *self, const HeadlineRecord &m) {
        if (!m.stocks.isEmpty())
            self->push(core::baseui::ScreenFactory::shared().makeStockDetail(m.stocks.first().name, m.stocks.first().eCode));
    })));
    bag->add(page->topicDetail().subscribe(on([](HeadlinesTabScreen *self, const HeadlineRecord &m) {
        if (!m.themes.isEmpty())
            self->push(core::baseui::ScreenFactory::shared().makeThemeDetail(m.themes.first().name, m.themes.first().eCode));
    })));
    // The section is captured at bind time, which is why the bag is emptied before each rebind in
    // cellForItemAtIndexPath.
    bag->add(page->nextCellSignal().subscribe(reactive::guard(this, [this, section](reactive::Unit) {
        nextDay(section);
    })));
    bag->add(page->pageChangeSignal().subscribe(reactive::guard(this, [this, section](int index) {
        pageChanged(section, index);
    })));
}

int HeadlinesTabScreen::numberOfSectionsInCollectionView(ui::CollectionView *)
{
    return _feed.dayCount();
}

int HeadlinesTabScreen::numberOfItemsInSection(ui::CollectionView *, int)
{
    // Each day is its own section with a single item, so paging moves a whole day.
    return 1;
}

ui::CollectionViewCell *HeadlinesTabScreen::cellForItemAtIndexPath(ui::CollectionView *collectionView,
                                                               const ui::IndexPath &indexPath)
{
    auto *page = qobject_cast<DayPageCell *>(
        collectionView->dequeueReusableCell(QString::fromLatin1(DayPageCell::kReuseIdentifier)));
    if (!page)
        page = new DayPageCell();
    // Without this, a page handed out again for another section would keep subscriptions bound to
    // its old section.
    page->reuseDisposables().dispose(); // a page handed back without a reuse
    bindPage(page, indexPath.section);
    return page;
}

void HeadlinesTabScreen::willDisplayCell(ui::CollectionView *, ui::CollectionViewCell *cell, const ui::IndexPath &indexPath)
{
    auto *page = qobject_cast<DayPageCell *>(cell);
    const int section = indexPath.section;
    // The index is checked against the feed, since a page can be displayed for a section the feed
    // no longer has.
    if (!page || section < 0 || section >= _feed.dayCount())
        return;
    // The page gets its day's data and the page index it last showed.
    page->reloadDataWithDatas(_feed.dataSource.at(section), _feed.pageInfo(section));
    _currentDisplaySection = section;
    page->startTimer();
    // For day 0, the read-out text is set without showing the label.
    if (section == 0)
        _pageLabel->setText(_feed.readOut(0));
}

void HeadlinesTabScreen::didEndDisplayingCell(ui::CollectionView *, ui::CollectionViewCell *cell, const ui::IndexPath &)
{
    // Pairs with startTimer in willDisplayCell, so only pages on screen run their timers.
    if (auto *page = qobject_cast<DayPageCell *>(cell))
        page->endTimer();
}

DayPageCell *HeadlinesTabScreen::pageForSection(int section) const
{
    // Null when there is no collection view or the cell found is not a DayPageCell.
    return _collectionView ? qobject_cast<DayPageCell *>(
                                 _collectionView->cellForItemAtIndexPath(ui::IndexPath::forRow(0, section)))
                           : nullptr;
}

void HeadlinesTabScreen::scrollToSection(int section, ui::CollectionView::ScrollPosition position, bool animated)
{
    _collectionView->scrollToItemAtIndexPath(ui::IndexPath::forRow(0, section), position, animated);
}

void HeadlinesTabScreen::updateHeadlinesPower()
{
    // A new refresh replaces the one before; nothing loaded still asks once, with no ids.
    _powerRefresh.dispose();
    const QList<HeadlineRecord> &all = _feed.arrAllNewsModel;
    // The do/while sends at least one request. With 45 headlines and a chunk size of 20, mid gives
    // 20, 20 and 5 records, so three requests go out.
    qsizetype from = 0;
    do {
        const QList<HeadlineRecord> part = all.mid(from, kPowerIdsPerRequest);
        // The store merges each reply into its map itself, so the value sent is not used here.
        _powerRefresh.add(viewModel.getNewsPower(part).subscribe([](const auto &) {}));
        from += kPowerIdsPerRequest;
    } while (from < all.size());
}

void HeadlinesTabScreen::goHeadlinePowerVCWithType(core::baseui::HeadlinePowerType type, const HeadlineRecord &model)
{
    core::baseui::ScreenFactory::HeadlinePower power;
    power.newsId = model._id;
    power.headlineTitle = model.title;
    power.time = model.publishedAt;
    power.powerType = type;
    // Stocks and themes pass their records as JSON. Web-wide influence passes the map's effect for
    // this id when present; otherwise effectSum keeps its default.
    switch (type) {
    case core::baseui::HeadlinePowerType::RelatedStocks:
        power.dataSource = recordsAsJson(model.stocks);
        power.title = QStringLiteral("相关个股");
        break;
    case core::baseui::HeadlinePowerType::RelatedThemes:
        power.dataSource = recordsAsJson(model.themes);
        power.title = QStringLiteral("相关题材");
        break;
    case core::baseui::HeadlinePowerType::WebWideInfluence:
        power.title = QStringLiteral("全网影响力");
        if (const auto it = viewModel.powerMap().constFind(model._id); it != viewModel.powerMap().cend())
            power.effectSum = it->effect;
        break;
    }
    push(core::baseui::ScreenFactory::shared().makeHeadlinePower(power));
}

void HeadlinesTabScreen::openArticle(const HeadlineRecord &model)
{
    auto *pager = new ArticlePagerScreen();
    pager->arrNewsModels = _feed.arrAllNewsModel;
    // The pager gets the whole feed and this headline's position in it, so it can page across
    // days.
    pager->curIndex = _feed.indexInAll(model._id);
    pager->webRequestType = 0;
    pager->setTitle(model.title);
    pager->strNewsId = model._id;
    push(pager);
}

void HeadlinesTabScreen::openExplanation()
{
    auto *page = new stockdetail::DocumentReaderScreen();
    page->setTitle(QStringLiteral("头条内参说明"));
    page->loadRequestWithUrl(core::network::UrlTable::at(core::network::UrlTable::ExplainEffectPage));
    push(page);
}

void HeadlinesTabScreen::leftButtonClick(ui::View *)
{
    core::baseui::openMessageCentre(this, _loginRequest);
}

void HeadlinesTabScreen::rightButtonClick(ui::View *)
{
    push(core::baseui::ScreenFactory::shared().makeStockSearch());
}

void HeadlinesTabScreen::push(ui::ViewController *screen)
{
    // A null screen is ignored.
    if (screen)
        core::baseui::pushHidingBottomBar(this, screen);
}

} // namespace headlines
