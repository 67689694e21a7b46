#pragma once

#include "Classes/Market/SectorListRequests.h"
#include "Classes/Market/SortedListScreen.h"

#include <memory>

namespace market {

// "所有概念" (type 1) or "所有行业" (type 0): every sector of one kind with its quote.
// Every push of the sector ranking (id 15) asks for the quotes (id 16) again.
class SectorListScreen : public SortedListScreen {
    Q_OBJECT
public:
    explicit SectorListScreen(QObject *parent = nullptr);
    ~SectorListScreen() override;

    [[nodiscard]] int sectorType() const { return _sectorType; }
    // Before the view is loaded.
    void setSectorType(int type) { _sectorType = type; }

    void loadDataSource() override;
    void didReceiveMemoryWarning() override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

    // How many ranking values the sector lists have handled in this run.
    [[nodiscard]] static qint64 rankingCount();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ui::TableViewCell *makeCell(const QString &reuseIdentifier) override;
    void configureRow(ui::TableViewCell *cell, int row) override;

private:
    void bindSubscribers();
    void dispose();

    int _sectorType = 0;
    std::unique_ptr<SectorListRequests> _viewModel;
    reactive::SerialDisposable _allBanKuaiDisposable;
    reactive::SerialDisposable _hangyeZhangfuDisposable; // keep last
};

} // namespace market
