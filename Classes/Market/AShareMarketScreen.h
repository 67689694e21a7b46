#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Market/AShareMarketRequests.h"
#include "Classes/Market/MarketIndexButton.h"
#include "Platform/UI/Button.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace market {

// "沪深": six index tiles and the IPO button above four sections: concept sectors,
// industry sectors, the top and bottom five by change, the top five by five-minute
// change, all pushed live. Requests go out each time the page is shown and are
// cancelled when it is hidden.
class AShareMarketScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr int kIpoLabelTag = 33333;

    explicit AShareMarketScreen(QObject *parent = nullptr);
    ~AShareMarketScreen() override;

    void loadDataSource() override;
    void didReceiveMemoryWarning() override;
    void leftButtonClick(ui::View *sender) override;
    // The IPO calendar.
    void rightButtonClick(ui::View *sender) override;

    // Tiles in table order: 上证指数, 深证指数, 创业板, 沪深300, 上证50, 中证500.
    [[nodiscard]] QList<MarketIndexButton *> indexButtons() const;
    [[nodiscard]] ui::Button *stockCalendarButton() const { return _stockCalendarButton; }
    [[nodiscard]] const QList<core::realtime::StockQuoteRecord> &conceptDataSource() const { return _conceptSectors; }
    [[nodiscard]] const QList<core::realtime::StockQuoteRecord> &industryDataSource() const { return _industrySectors; }
    [[nodiscard]] const QList<core::realtime::StockQuoteRecord> &gainersDataSource() const { return _gainers; }
    [[nodiscard]] const QList<core::realtime::StockQuoteRecord> &losersDataSource() const { return _losers; }
    [[nodiscard]] const QList<core::realtime::StockQuoteRecord> &fiveMinDataSource() const { return _fiveMin; }
    // Subscriptions held for the page's own views (tiles, IPO button, section headers).
    [[nodiscard]] std::size_t viewSubscriptionCount() const { return _viewDisposables.size(); }

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    ui::View *viewForHeaderInSection(ui::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void addIndexView();
    ui::Button *addNewStockCalendarButton(const QRectF &frame, ui::View *parent);
    void bindSubscribers();
    void dispose();
    void reloadTableViewAtSectionIndex(const core::realtime::MarketReplyRecord &message);
    void updateNewStockCalendarButton();
    void indexButtonClick(const QString &code, const QString &name);
    void openMore(int section);
    [[nodiscard]] ui::View *makeSectionHeader(int section);
    void push(ui::ViewController *screen);

    std::unique_ptr<AShareMarketRequests> _viewModel;
    QList<QPointer<MarketIndexButton>> _indexButtons;
    QPointer<ui::Button> _stockCalendarButton;
    QList<core::realtime::StockQuoteRecord> _conceptSectors;
    QList<core::realtime::StockQuoteRecord> _industrySectors;
    QList<core::realtime::StockQuoteRecord> _gainers;
    QList<core::realtime::StockQuoteRecord> _losers;
    QList<core::realtime::StockQuoteRecord> _fiveMin;
    // The tiles', the IPO button's and the section headers' taps.
    reactive::CompositeDisposable _viewDisposables;
    reactive::SerialDisposable _newStocks;
    reactive::SerialDisposable _loginRequest;
    reactive::CompositeDisposable _subscriptions; // keep last
};

} // namespace market
