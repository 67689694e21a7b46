#pragma once

#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/StockDetail/StockDetailRequests.h"
#include "Platform/Reactive/Disposable.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace quotecharts { class ChartContainerView; }

namespace ui {
class NavigationController;
class View;
class ViewController;
}

namespace stockdetail {

class QuotePanelView;
class QuoteHeaderView;

// The top of the stock and index screens at work: the quote header over the chart
// container (one clipping view, the screen's table header), the full-screen quote
// panel, and the live quote (request id 17) that fills header and panel.
//
// The owning screen makes it when its view loads and says when to bind, load and stop:
// there the two screens differ on purpose. The index screen binds and loads as soon as
// it appears and ends its charts when it leaves; the stock screen waits half a second
// after appearing, and a covered one only pauses its charts (they keep what they show
// and ask again on its return).
class QuoteSection {
public:
    // `screen` owns the section and the requests it sends; `marketHost` is the stock
    // screen whose market type header and charts take (none, the index screen's case,
    // reads as A-share). `code` is read at each quote: only quotes of that code show.
    QuoteSection(ui::ViewController &screen, ui::ViewController *marketHost, std::function<QString()> code);
    // Stops as stopQuote() does, ends the charts and takes the panel away.
    ~QuoteSection();
    QuoteSection(const QuoteSection &) = delete;
    QuoteSection &operator=(const QuoteSection &) = delete;

    // Header and charts in their container, sized for the screen, and the quote panel,
    // hidden. `headOnTop` puts the header above the charts (their cursor read-out would
    // otherwise cover it). The container is for the screen's table header.
    [[nodiscard]] ui::View *build(const QColor &background, bool headOnTop);

    // Subscribes to the live quote, dropping an earlier subscription first. A quote of
    // the code goes to `onQuote` (may be empty), then to the header and the panel.
    void bindQuote(std::function<void(const core::realtime::StockQuoteRecord &)> onQuote);
    [[nodiscard]] bool isQuoteBound() const { return _quoteDisposable.has_value(); }
    void disposeQuote();
    // Asks for the quote of `code` again (cancelling request 17 first, whoever asked for
    // it) and for the charts of `code`. Given a `chartName`, the charts keep it for
    // every later refresh (an index's capital flow is asked for by name).
    void load(const QString &code, const std::optional<QString> &chartName = std::nullopt);
    // Leaving: cancels request 17 while the screen still owns it, and drops the quote
    // subscription; a screen off view takes no quotes.
    void stopQuote();

    // The quote panel over `navigation`'s stack, or over the screen's own view without one.
    void showMoreView(ui::NavigationController *navigation);

    [[nodiscard]] QuoteHeaderView *headView() const { return _headView; }
    [[nodiscard]] quotecharts::ChartContainerView *chartContainerView() const { return _chartContainerView; }
    // Null after the panel was closed for good, until it is shown again.
    [[nodiscard]] QuotePanelView *moreView() const { return _moreView; }

private:
    QuotePanelView *ensureMoreView();
    void showQuote(const core::realtime::MarketReplyRecord &message);

    ui::ViewController &_screen;
    QPointer<ui::ViewController> _marketHost;
    std::function<QString()> _code;
    StockDetailRequests _requests;
    std::function<void(const core::realtime::StockQuoteRecord &)> _onQuote;
    QPointer<QuoteHeaderView> _headView;
    QPointer<quotecharts::ChartContainerView> _chartContainerView;
    QPointer<QuotePanelView> _moreView;
    std::optional<core::realtime::StockQuoteRecord> _lastQuote;
    std::optional<reactive::Disposable> _quoteDisposable; // keep last: stops callbacks first
};

} // namespace stockdetail
