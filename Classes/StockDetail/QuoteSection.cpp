/*
 * Builds the header-and-chart container, keeps one quote panel and routes the live quote to both.
 * A message that passes showQuote's code filter is kept as _lastQuote, goes to the optional
 * callback, and then to the header and the panel. A panel made later starts from _lastQuote. load
 * and stopQuote drive the requests through _requests, which are sent under the screen, and the
 * destructor stops the quote, ends the charts and disposes of the panel.
 */
#include "Classes/StockDetail/QuoteSection.h"

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/QuotePanelView.h"
#include "Classes/StockDetail/StockScreenStyle.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"

namespace stockdetail {

QuoteSection::QuoteSection(ui::ViewController &screen, ui::ViewController *marketHost, std::function<QString()> code)
    : _screen(screen)
    , _marketHost(marketHost)
    , _code(std::move(code))
    , _requests(&screen)
{
}

QuoteSection::~QuoteSection()
{
    // Stopping first means no quote reaches the header or the panel while they are being torn
    // down.
    stopQuote();
    if (_chartContainerView)
        _chartContainerView->endRefreshData();
    // Laid over a navigation stack, the panel belongs to the stack's view; unplaced, to nobody.
    if (_moreView) {
        if (_moreView->parentWidget())
            _moreView->removeFromSuperview();
        else
            delete _moreView.data();
    }
}

ui::View *QuoteSection::build(const QColor &background, bool headOnTop)
{
    const qreal width = ui::Screen::width();
    const qreal height = ui::Screen::height();
    const qreal headHeight = screen_style::scaled(screen_style::kHeadHeight, height);
    const qreal chartHeight = screen_style::scaled(screen_style::kChartHeight, height);

    auto *container = new ui::View();
    container->setFrame(0, 0, width, chartHeight + headHeight);
    container->setBackgroundColor(background);
    container->setClipsToBounds(true);
    _headView = new QuoteHeaderView(QRectF(0, 0, width, headHeight), _marketHost.data());
    _headView->setBackgroundColor(screen_style::kHeadViewColor);
    _chartContainerView =
        new quotecharts::ChartContainerView(QRectF(0, headHeight, width, chartHeight), _marketHost.data(), nullptr);
    // Views added later draw above earlier ones, so headOnTop adds the header last.
    if (headOnTop) {
        container->addSubview(_chartContainerView);
        container->addSubview(_headView);
    } else {
        container->addSubview(_headView);
        container->addSubview(_chartContainerView);
    }
    // The panel exists from build onwards and stays hidden until showMoreView.
    ensureMoreView()->setHidden(true);
    return container;
}

QuotePanelView *QuoteSection::ensureMoreView()
{
    // A closed panel is on its way out: the next one is new.
    if (!_moreView || _moreView->isClosed()) {
        _moreView = new QuotePanelView(QRectF(QPointF(), ui::Screen::bounds().size()), nullptr);
        // A replacement panel starts from the last quote rather than from empty labels.
        if (_lastQuote)
            _moreView->configViewWithData(*_lastQuote);
    }
    return _moreView;
}

void QuoteSection::showMoreView(ui::NavigationController *navigation)
{
    QuotePanelView *panel = ensureMoreView();
    if (navigation)
        navigation->addOverlayView(panel);
    else
        _screen.view()->addSubview(panel);
    panel->setHidden(false);
}

void QuoteSection::bindQuote(std::function<void(const core::realtime::StockQuoteRecord &)> onQuote)
{
    disposeQuote();
    _onQuote = std::move(onQuote);
    _quoteDisposable = _requests.getAllStockInfoSignal().subscribe(
        reactive::guard(&_screen, [this](const core::realtime::MarketReplyRecord &message) {
            showQuote(message);
        }));
}

void QuoteSection::showQuote(const core::realtime::MarketReplyRecord &message)
{
    // The code is read per message, so a quote for any other code is dropped.
    const std::optional<core::realtime::StockQuoteRecord> quote = StockDetailRequests::quoteOf(message, _code());
    if (!quote)
        return;
    const core::realtime::StockQuoteRecord &record = *quote;
    _lastQuote = record;
    if (_onQuote)
        _onQuote(record);
    _headView->configHeadView(record);
    // The current panel, hidden or closed, is refilled with each quote.
    if (_moreView)
        _moreView->configViewWithData(record);
}

void QuoteSection::disposeQuote()
{
    if (_quoteDisposable) {
        _quoteDisposable->dispose();
        _quoteDisposable.reset();
    }
}

void QuoteSection::load(const QString &code, const std::optional<QString> &chartName)
{
    _requests.cancelAllSubscribe();
    _requests.getAllStockInfoByCode(code);
    if (chartName)
        _chartContainerView->refreshDataWithCode(code, *chartName);
    else
        _chartContainerView->refreshDataWithCode(code);
}

void QuoteSection::stopQuote()
{
    // Unlike load, this cancels the request only if this screen still owns it. A screen that has
    // left therefore does not cut off the one now showing.
    _requests.cancelOwnedSubscribes();
    disposeQuote();
}

} // namespace stockdetail
