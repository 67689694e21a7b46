#pragma once

#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Research/AnalystRecord.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace research {

// The research tab's analyst ranking as a table of its own: one analyst a section, each
// with the price of the stock of its latest report, and the crowns of the ranking's
// period. A tap on a row goes to `onSelect` with the row's own record.
//
// The table does not own it: the screen that installs it as a table's data source and
// delegate clears them before it goes.
class AnalystRankingList : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    QList<std::shared_ptr<AnalystRecord>> analysts;
    // The latest quote of each latest report's stock, by market code.
    QHash<QString, core::realtime::StockQuoteRecord> quotes;
    // "3", "6", or a null text for the all-time ranking.
    QString month = QStringLiteral("3");
    std::function<void(const std::shared_ptr<AnalystRecord> &)> onSelect;

    // Takes one page of the "analysts" answer; page 1 starts the list over.
    void takePage(int page, const QJsonObject &reply);
    // The codes of the latest reports' stocks, in row order.
    [[nodiscard]] QStringList reportCodes() const;
    // The prices replace those before.
    void takeQuotes(const QList<core::realtime::StockQuoteRecord> &records);

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
};

} // namespace research
