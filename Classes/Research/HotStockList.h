#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Research/HotStockRecord.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

namespace ui {
class ViewController;
}

namespace research {

// The hot stocks ("hotStocks") as a table of their own, shown by the research tab and by
// the first-version hot list: the stocks loaded page by page, the code text of the one
// live request that covers them all, their latest quotes by code, and the rows. A row's
// buttons show the six-month target range over its screen and push the stock screen; a
// tap on the row goes to `onSelect`.
//
// The table does not own it: the screen that installs it as a table's data source and
// delegate clears them before it goes.
class HotStockList : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit HotStockList(ui::ViewController *screen);

    QList<HotStockRecord> stocks;
    QString codes;
    QHash<QString, core::realtime::StockQuoteRecord> quotes;
    // The 1-based number of the next page to ask for.
    int nextPage = 1;
    std::function<void(const HotStockRecord &)> onSelect;

    // Takes one page of the "hotStocks" answer; page 1 starts the list over. A payload that
    // does not map adds nothing.
    void takePage(int page, const QJsonObject &reply);
    // Stores every record of a live-quote reply under its code.
    void takeQuotes(const core::realtime::MarketReplyRecord &message);

    void showTargetRange(const HotStockRecord &hot);
    void openStock(const HotStockRecord &hot);

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    QPointer<ui::ViewController> _screen;
};

} // namespace research
