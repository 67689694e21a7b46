#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/QuoteCharts/TradeTicksView.h"
#include "Platform/Reactive/Signal.h"

#include <QList>

namespace quotecharts {

class OrderBookRowView;

// The five-level order book: five asks over the latest trade over five bids.
class OrderBookView : public core::baseui::BaseView {
    Q_OBJECT
public:
    static constexpr int kRowCount = 11;
    static constexpr int kFirstLevelTag = 888999;  // + j, j = 0 (卖5) … 9 (买5)
    static constexpr int kNewestTradeTag = 1111111;

    explicit OrderBookView(const QRectF &frame, QWidget *parent);

    // Fills the ten levels from the first record; nothing for none.
    void setupViewWithDatas(const QList<core::realtime::StockQuoteRecord> &records, double lastClose);
    // Fills the middle row ("成交").
    void setupNewestTradeWithInfo(const NewestTrade &info, double lastClose);
    // The same from a price and a volume text; the volume keeps its colour.
    void setupNewestTradeWithPrice(const QString &price, const QString &volume, double lastClose);
    void resetLabels();

    // Level j (0 … 9) and the middle row.
    [[nodiscard]] OrderBookRowView *levelRow(int j) const;
    [[nodiscard]] OrderBookRowView *newestTradeRow() const;
    [[nodiscard]] reactive::Signal<reactive::Unit> tapSignal() const { return _tapSignal; }

private:
    reactive::Signal<reactive::Unit> _tapSignal;
};

} // namespace quotecharts
