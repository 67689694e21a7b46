#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/BaseUI/ScreenRole.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Research/AnalystRankingList.h"
#include "Classes/Research/AnalystRecord.h"
#include "Classes/Research/HotStockList.h"
#include "Classes/Research/ResearchRequests.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

namespace component { class SegmentedBarView; }
namespace ui { class SegmentedControl; }

namespace research {

// The research tab's root screen (tab 2). The tab shell finds it by its role
// (core::baseui::ScreenRole::ResearchTabRoot).
//
// Two lists behind a segmented title, each a table of its own: the analyst ranking (with
// a period bar: three months, six months, all time) and the hot stocks with live quotes
// (request 42, kept subscribed for the app's life). Rows open the analyst page or the
// stock judgment.
class ResearchTabScreen : public core::baseui::BaseListScreen, public core::baseui::HasScreenRole {
    Q_OBJECT
public:
    static constexpr qreal kAnalystTableTop = 30;
    static constexpr qreal kHotTableTop = 45;

    // The list on view, by the title segment's index.
    enum class Mode { Analysts = 0, HotStocks = 1 };

    explicit ResearchTabScreen(QObject *parent = nullptr);
    ~ResearchTabScreen() override;

    [[nodiscard]] core::baseui::ScreenRole screenRole() const override { return core::baseui::ScreenRole::ResearchTabRoot; }

    [[nodiscard]] Mode mode() const { return _mode; }
    [[nodiscard]] int hotPage() const { return _hot.nextPage; }
    // "3", "6", or a null text for the all-time ranking.
    [[nodiscard]] QString month() const { return _analysts.month; }
    [[nodiscard]] const QList<std::shared_ptr<AnalystRecord>> &analysts() const { return _analysts.analysts; }
    [[nodiscard]] const QList<HotStockRecord> &hotStocks() const { return _hot.stocks; }
    [[nodiscard]] QString hotCodeText() const { return _hot.codes; }
    [[nodiscard]] const QHash<QString, core::realtime::StockQuoteRecord> &hotQuotes() const { return _hot.quotes; }
    [[nodiscard]] const QHash<QString, core::realtime::StockQuoteRecord> &analystQuotes() const { return _analysts.quotes; }
    [[nodiscard]] ui::SegmentedControl *segmentedControl() const;
    [[nodiscard]] component::SegmentedBarView *periodBar() const;

    void loadDataSource() override;
    // A new market connection: the live hot quotes are asked for again, on view or not;
    // no page is fetched.
    void reloadData() override;
    void refreshView();
    // Stores every record of a request-42 reply under its code and refreshes the hot rows.
    void applyHotQuotes(const core::realtime::MarketReplyRecord &message);

    void leftButtonClick(ui::View *sender) override;
    void rightButtonClick(ui::View *sender) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void segmentChanged(int index);
    void periodTapped(int index);
    void loadAnalysts();
    void loadHotStocks();
    void loadAnalystPrices();
    void stopIndicators();
    // Makes the mode's list the table's rows.
    void showList();

    Mode _mode = Mode::Analysts;
    ResearchRequests _client{this}; // owns the hot stocks' live quotes
    // The two lists, each the table's data source and delegate while on view.
    AnalystRankingList _analysts;
    HotStockList _hot{this};
    QPointer<ui::SegmentedControl> _segment;
    QPointer<component::SegmentedBarView> _periodBar;
    reactive::SerialDisposable _analystRequest;
    reactive::SerialDisposable _hotRequest;
    reactive::SerialDisposable _priceRequest;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace research
