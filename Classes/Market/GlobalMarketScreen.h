#pragma once

#include "Classes/Market/MarketPageScreen.h"
#include "Classes/Market/MarketSecurityRecord.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace market {

// "环球": "常用", "全球股指", "大宗商品", "人民币" and "外汇市场", every listed security in
// the server's order with a fixed icon per row, priced by one gateway reply per list.
// No tiles, no "more", rows open nothing.
class GlobalMarketScreen : public MarketPageScreen {
    Q_OBJECT
public:
    explicit GlobalMarketScreen(QObject *parent = nullptr);

    // A section's elements of the latest list reply (empty before the first).
    [[nodiscard]] const QList<MarketSecurityRecord> &sectionList(int section) const;
    // The icons of a section's rows, first row first.
    [[nodiscard]] static const QStringList &sectionIcons(int section);
    // The price decimals of a row.
    [[nodiscard]] static int decimalsAt(int section, int row);
    [[nodiscard]] const QHash<QString, core::realtime::StockQuoteRecord> &codeStockMap() const { return _codeStockMap; }

    void loadDataSource() override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void willDisplayCell(ui::TableView *tableView, ui::TableViewCell *cell, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void bindSubscribers() override;
    [[nodiscard]] bool hasMoreButton() const override { return false; }

private:
    QList<QList<MarketSecurityRecord>> _lists;
    QHash<QString, core::realtime::StockQuoteRecord> _codeStockMap;
};

} // namespace market
