#pragma once

#include "Classes/Market/MarketKeyListViewModel.h"
#include "Classes/Market/SortedListScreen.h"

#include <memory>

namespace market {

// Every code of one Hong Kong or US market list ("AH", "HSI", "CN", "TECH", "DJ") with
// a snapshot of its quotes over the gateway's HTTP form, fetched again on each column
// tap; the list's own names replace the gateway's.
class MarketKeyListScreen : public SortedListScreen {
    Q_OBJECT
public:
    explicit MarketKeyListScreen(QObject *parent = nullptr);

    [[nodiscard]] QString key() const { return _key; }
    void setKey(const QString &key) { _key = key; }
    [[nodiscard]] MarketKeyListViewModel *viewModel() const { return _viewModel.get(); }

    void loadDataSource() override;

protected:
    void viewDidLoad() override;
    void sortChanged() override;
    void configureRow(ui::TableViewCell *cell, int row) override;
    [[nodiscard]] core::baseui::MarketType pagerMarketType() const override { return core::baseui::MarketType::Global; }

private:
    QString _key;
    std::unique_ptr<MarketKeyListViewModel> _viewModel;
    // One load at a time: a newer one (a sort tap, a pull) gives up the one under way.
    reactive::SerialDisposable _load; // keep last
};

} // namespace market
