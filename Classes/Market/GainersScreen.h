#pragma once

#include "Classes/Market/GainersRequests.h"
#include "Classes/Market/SortedListScreen.h"

#include <memory>

namespace market {

// "涨跌幅": every A-share ranked by a chosen column (id 11, pushed), sortable in its
// header. FiveMinuteGainersScreen is its five-minute twin (id 12).
class GainersScreen : public SortedListScreen {
    Q_OBJECT
public:
    explicit GainersScreen(QObject *parent = nullptr);
    ~GainersScreen() override;

    void loadDataSource() override;
    void didReceiveMemoryWarning() override;

protected:
    GainersScreen(bool fiveMinutes, QObject *parent);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ui::TableViewCell *makeCell(const QString &reuseIdentifier) override;
    void configureRow(ui::TableViewCell *cell, int row) override;

private:
    void bindSubscribers();
    void dispose();

    bool _fiveMinutes;
    std::unique_ptr<GainersRequests> _viewModel;
    reactive::SerialDisposable _allZhangfuDisposable; // keep last
};

} // namespace market
