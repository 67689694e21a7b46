/*
 * Shows a swipeable list of stocks over a paging scroll view whose content is as wide as the whole
 * list, with a StockScreen page at each position in a window of at most kMaxPages. As the offset
 * crosses half a page, scrollViewDidEndDecelerating loads the new current page, clears the old one
 * and moves a page from behind the window to in front of it. Appearance is forwarded by hand to
 * the current page only. The title view shows the current stock and opens the margin detail view,
 * and other screen actions go to the current page.
 */
#include "Classes/StockDetail/StockPagerScreen.h"

#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/StockDetail/BaseStockScreen.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

#include <QLoggingCategory>

#include <cmath>

namespace stockdetail {

Q_LOGGING_CATEGORY(lcStockPager, "qm.stockdetail.pager")

namespace {

constexpr qreal kNavigationBarHeight = 64;

// Name and code of one list element, by the list's kind; none for an element of
// another kind.
std::pair<QString, QString> nameAndCode(const QVariant &model, core::baseui::StockModelType stockModelType)
{
    switch (stockModelType) {
    case core::baseui::StockModelType::WatchedStocks:
        if (model.canConvert<core::models::WatchedStockRecord>()) {
            const auto stock = model.value<core::models::WatchedStockRecord>();
            return {stock.name, stock.eCode};
        }
        break;
    case core::baseui::StockModelType::StockQuotes:
        if (model.canConvert<core::realtime::StockQuoteRecord>()) {
            const auto stock = model.value<core::realtime::StockQuoteRecord>();
            return {stock.ZhongWenJianCheng(), stock.Obj()};
        }
        break;
    }
    return {};
}

} // namespace

StockPagerScreen::StockPagerScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
    // The pages start and stop when the pager says so, not with the pager.
    setAutomaticallyForwardsAppearanceMethods(false);
}

StockPagerScreen::~StockPagerScreen()
{
    // Subscriptions stop first, so no scroll or click reaches the pager while it and its pages are
    // torn down.
    _disposables.dispose();
    // The pages go first, while the pager they report to is whole.
    const QList<StockScreen *> pages = stockScreens();
    qDeleteAll(pages);
}

qint64 StockPagerScreen::firstPageIndex(qint64 count, qint64 currentIndex)
{
    // The window starts one before the current index, except near the ends: index 0 or 1 starts at
    // 0, and the last index starts at count - kMaxPages so the window ends with the list; in a
    // list longer than kMaxPages, index 5 starts at 4.
    if (count <= kMaxPages || currentIndex < 2)
        return 0;
    if (currentIndex == count - 1)
        return count - kMaxPages;
    return currentIndex - 1;
}

QList<StockScreen *> StockPagerScreen::stockScreens() const
{
    QList<StockScreen *> pages;
    for (const auto &page : _stockScreens) {
        if (page)
            pages.append(page);
    }
    return pages;
}

void StockPagerScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setBackNavigationItem();
    setupTitleView();
    setCanScroll(true);
    // _iCurrentPage tracks which position is loaded; starting it at _currentIndex means a scroll
    // event at the initial offset changes nothing.
    _iCurrentPage = _currentIndex;
    _stockScreens.clear();

    const qreal width = ui::Screen::width();
    const qreal height = ui::Screen::height();
    _scrollView = new ui::ScrollView();
    _scrollView->setFrame(0, 0, width, height);
    _scrollView->setPagingEnabled(true);
    _scrollView->setBounces(false);
    // One screen width per list element, though only the window's pages exist as views; the offset
    // starts at the current element.
    _scrollView->setContentSize(QSizeF(qreal(_stockModels.size()) * width, height));
    _scrollView->setScrollEnabled(_canScroll);
    _scrollView->setContentOffset(QPointF(qreal(_currentIndex) * width, 0));
    view()->addSubview(_scrollView);
    // Every offset change, not only the end of a swipe: the current page changes as
    // soon as the view has moved more than half a page, and back on a snap-back.
    _disposables += _scrollView->didScroll().subscribe(
        reactive::guard(this, [this](const QPointF &) {
            scrollViewDidEndDecelerating();
        }));
    makePages();
}

void StockPagerScreen::setupTitleView()
{
    _titleView = new StockTitleView(ui::Screen::width());
    navigationItem()->setTitleView(_titleView);
    _disposables += _titleView->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        showMarginDetailView();
    }));
}

void StockPagerScreen::makePages()
{
    const qint64 count = _stockModels.size();
    // An empty list makes no pages, so _currentStockScreen stays null and the forwarding methods
    // do nothing.
    if (count == 0)
        return;
    const qint64 first = firstPageIndex(count, _currentIndex);
    const qreal width = ui::Screen::width();
    const qreal height = ui::Screen::height() - kNavigationBarHeight;
    for (qint64 i = 0; i < qMin<qint64>(count, kMaxPages); ++i) {
        auto *page = new StockScreen();
        // Before its view is built: the header and the charts take their layout from it.
        page->setMarketType(_marketType);
        addChildViewController(page);
        ui::View *pageView = page->view();
        pageView->setFrame(qreal(first + i) * width, 0, width, height);
        _scrollView->addSubview(pageView);
        _stockScreens.append(page);
        page->setParentScreen(this);
        // Tags follow creation order, which is the order stockScreens returns; they are not
        // changed when a page is moved.
        pageView->setTag(kPageTagBase + int(i));
        // Only the page at the current position is loaded and shown; the others stay empty until
        // swiped to.
        if (first + i == _currentIndex)
            loadDetailScreen(page, _stockModels.at(first + i));
    }
}

void StockPagerScreen::loadDetailScreen(StockScreen *page, const QVariant &model)
{
    const auto [name, code] = nameAndCode(model, _stockModelType);
    page->setSName(name);
    page->setSCode(code);
    // The name shows "--" until setTitleName is called; the code is shown at once.
    _titleView->setName(QStringLiteral("--"));
    _titleView->setCode(code);
    // Forwarding is off, so the page is told here that it appeared; _currentStockScreen then
    // routes clicks and data loads to it.
    page->beginAppearanceTransition(true, true);
    page->endAppearanceTransition();
    _currentStockScreen = page;
}

qint64 StockPagerScreen::pageIndexOf(StockScreen *page) const
{
    const qreal width = _scrollView->frame().width();
    // A page's position is its x divided by the width, rounded: x 750 at width 375 is position 2.
    return width > 0 ? qRound64(page->view()->frame().x() / width) : 0;
}

void StockPagerScreen::scrollViewDidEndDecelerating()
{
    const qreal width = _scrollView->frame().width();
    if (width <= 0)
        return;
    // Adding half a width before flooring switches at the halfway point: at width 375 an offset of
    // 560 stays on position 1, while 563 gives position 2.
    const qint64 page = qint64(std::floor((_scrollView->contentOffset().x() + width / 2) / width));
    if (page == _iCurrentPage)
        return;
    qCDebug(lcStockPager, "page:%lld ,currentPage:%lld", page, _iCurrentPage);
    const qint64 old = _iCurrentPage;
    const qint64 count = _stockModels.size();
    const QList<StockScreen *> pages = stockScreens(); // in tag order
    for (StockScreen *detail : pages) {
        const qint64 at = pageIndexOf(detail);
        if (at == page && page >= 0 && page < count) {
            loadDetailScreen(detail, _stockModels.at(page));
        } else if (at == old) {
            // The page left behind drops its data and is sent a disappearance.
            detail->clearAllData();
            detail->beginAppearanceTransition(false, true);
            detail->endAppearanceTransition();
        }
        // Pages are moved only in lists of four or more and away from both ends: in a list of ten
        // with pages at 2, 3 and 4, a swipe from 3 to 4 moves the page at 2 to 5; swiping back
        // from 4 to 3 then moves the page at 5 to 2.
        const bool inner = count >= 4 && page >= 1 && page + 1 < count;
        QRectF frame = detail->view()->frame();
        if (page > old && at == page - 2 && inner) {
            frame.moveLeft(qreal(page + 1) * width);
            detail->view()->setFrame(frame);
        } else if (page < old && at == page + 2 && inner) {
            frame.moveLeft(qreal(page - 1) * width);
            detail->view()->setFrame(frame);
        }
    }
    _iCurrentPage = page;
}

void StockPagerScreen::setCanScroll(bool canScroll)
{
    _canScroll = canScroll;
    // The flag is kept so viewDidLoad applies it when the scroll view does not exist yet.
    if (_scrollView)
        _scrollView->setScrollEnabled(canScroll);
}

void StockPagerScreen::setTitleScrollViewOffset(const QPointF &offset)
{
    // The title view is made in viewDidLoad; before that these setters do nothing.
    if (_titleView)
        _titleView->titleScrollView()->setContentOffset(offset);
}

void StockPagerScreen::setTitleName(const QString &name)
{
    if (_titleView)
        _titleView->setName(name);
}

void StockPagerScreen::setTitleLatestValue(const QString &text, const QColor &color)
{
    if (_titleView)
        _titleView->setPriceLine(text, color);
}

void StockPagerScreen::setShouldShowMarginButton(bool show)
{
    if (_titleView)
        _titleView->setShouldShowMarginButton(show);
}

void StockPagerScreen::showMarginDetailView()
{
    // Nothing opens unless the title view shows the margin button and a page is current.
    if (!_titleView || !_titleView->showsMarginButton() || !_currentStockScreen)
        return;
    BaseStockScreen::showMarginDetailView(_marginDetailView, view(), _currentStockScreen->sName(),
                                             _currentStockScreen->sCode());
}

void StockPagerScreen::rightButtonClick(ui::View *sender)
{
    if (_currentStockScreen)
        _currentStockScreen->rightButtonClick(sender);
}

void StockPagerScreen::loadDataSource()
{
    if (_currentStockScreen)
        _currentStockScreen->loadDataSource();
}

void StockPagerScreen::viewDidAppear(bool animated)
{
    core::baseui::BaseListScreen::viewDidAppear(animated);
    // Shown again (another screen popped off it): the current page asks again, since
    // that screen may have taken the live quote over.
    if (_shownBefore && _currentStockScreen) {
        _currentStockScreen->beginAppearanceTransition(true, animated);
        _currentStockScreen->endAppearanceTransition();
    }
    // Set after the check: on the first appearance the page has already appeared through
    // loadDetailScreen in makePages.
    _shownBefore = true;
}

void StockPagerScreen::viewWillDisappear(bool animated)
{
    core::baseui::BaseListScreen::viewWillDisappear(animated);
    // Only the current page is told; the other pages never appeared.
    if (_currentStockScreen) {
        _currentStockScreen->beginAppearanceTransition(false, animated);
        _currentStockScreen->endAppearanceTransition();
    }
}

} // namespace stockdetail
