#pragma once

#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/BaseUI/MarketType.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Market/SortHeaderState.h"

#include <QPointer>

namespace market {

// The base of the market's full lists (rankings, sector lists, constituents, market
// lists): a 30-point sort header at the top, the table under it, one row per quote
// record in the order received, and a row tap that opens the stock pager on all rows.
class SortedListScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kHeaderHeight = 30;

    struct SortHeader {
        QStringList titles;
        QStringList images;
        QColor background;
        SortHeaderState::Variant variant = SortHeaderState::Variant::Ranking;
        QList<int> columns;  // column code per item
        int selectedIndex = 3;
        int mainSortType = 3;
        int sortType = 1;
    };
    // "名称", "最新", "涨跌", "涨幅%", sorted by change in percent, descending.
    [[nodiscard]] static SortHeader rankingHeader();

    [[nodiscard]] component::SegmentedBarView *segmentView() const { return _segmentView; }
    [[nodiscard]] int curMainSortType() const { return _header.curMainSortType(); }
    [[nodiscard]] int curSortType() const { return _header.curSortType(); }
    [[nodiscard]] const QList<core::realtime::StockQuoteRecord> &rows() const { return _rows; }

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    SortedListScreen(const SortHeader &header, const QString &reuseIdentifier, QObject *parent);

    // Builds the header once and handles its taps.
    void createSegmentView();
    // After a tap that asks again: loadDataSource(), then the loading view.
    virtual void sortChanged();
    // The rows become `rows` and the table reloads. With `changes` found against the
    // very list shown, only its visible changed rows are drawn again (rows scrolled in
    // later are filled from the new list as they come).
    void setRows(const QList<core::realtime::StockQuoteRecord> &rows, const core::realtime::StockRowChanges *changes = nullptr);
    [[nodiscard]] QList<core::realtime::StockQuoteRecord> &mutableRows() { return _rows; }
    virtual ui::TableViewCell *makeCell(const QString &reuseIdentifier);
    virtual void configureRow(ui::TableViewCell *cell, int row);
    // Form of the stock screens the pager shows.
    [[nodiscard]] virtual core::baseui::MarketType pagerMarketType() const { return core::baseui::MarketType::AShare; }
    void push(ui::ViewController *screen);

    void viewWillLayoutSubviews() override;

private:
    void headerTapped(int item);

    SortHeader _bar;
    SortHeaderState _header;
    QString _reuseIdentifier;
    QList<core::realtime::StockQuoteRecord> _rows;
    QPointer<component::SegmentedBarView> _segmentView;
    reactive::CompositeDisposable _headerDisposables; // keep last
};

} // namespace market
